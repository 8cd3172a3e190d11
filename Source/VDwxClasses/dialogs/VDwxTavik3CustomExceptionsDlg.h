// "Custom Exceptions": the modal editor of a list of named colour exceptions,
// each a name, a value of four numbers and an enabled flag. The caller keeps
// the list as one text of tab-separated lines; the dialog writes it back on OK.
#pragma once

#include <cstdint>

#include <wx/dialog.h>

#include "VDString.h"

class wxListCtrl;
class wxListEvent;

class VDwxTavik3CustomExceptionsDlg : public wxDialog
{
public:
    // text must stay alive while the dialog runs; it is replaced on OK.
    VDwxTavik3CustomExceptionsDlg(wxWindow* parent, VDString* text, bool showHelp);

    virtual void ShowHelp(const VDString& key);

    VDString* ExceptionsText;
    wxListCtrl* List;
    int32_t Selection;
    bool Updating;

protected:
    void FillList();
    void OnCommand(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnItemSelected(wxListEvent& event);
    void UpdateSelectedRow();
    // Row r becomes the only selected row (none for anything but a row).
    void SelectRow(int row);
    // The edit fields show the row, without their change events counting.
    void ShowRow(int row);
    void WriteBack();
    void AppendRow(const VDString& state, const VDString& name, const VDString& value);
    VDString Cell(int row, int column) const;

private:
    wxDECLARE_EVENT_TABLE();
};

// A name or value as it may be stored: tabs and line breaks would split the
// stored line, so each becomes a blank.
VDString VDwxCleanExceptionField(const VDString& text);
// A value of four numbers as four integers cut toward zero ("1.5 2 3 4.9"
// becomes "1 2 3 4"); any other value unchanged.
VDString VDwxIntegerExceptionValue(const VDString& value);
