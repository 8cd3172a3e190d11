// The gamut comparison dialog of the profile manager: the volumes of the sample's and the
// reference's gamuts, of their intersection and union, as the library computed them, each also in
// per cent of both, and a verdict in words. It is created for one reply, filled once, run modally
// and destroyed.
#pragma once

#include <wx/dialog.h>

#include "VDString.h"

class wxSizer;

class VDwxProfileCompareDlg : public wxDialog
{
public:
    explicit VDwxProfileCompareDlg(wxWindow* parent);

    // Fills the dialog from the library's reply: tab-separated pairs of key and value.
    void SetComparison(const VDString& text);

    // The verdict key for the volumes (empty unless all four are above 0).
    static VDString Verdict(double sample, double reference, double intersection, double unionVolume);
    // The value of a key of the reply: keys are read at key positions only (0, 2, 4, ...), so a
    // value that spells a key is never taken for one. Empty when the key is missing or last.
    static VDString FindValue(const VDStringArray& pairs, const char* key);
};

// The dialog's layout: names, the grid of numbers and the verdict line above the OK button.
wxSizer* GamutCompareInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
