// The base of a preferences dialog: the order in which it is set up
// (controls, texts, values, layout, centring), a section prefix for all of
// its keys, and single preferences read and written through the library.
// The derived dialog makes the controls and decides when to save.
#pragma once

#include <cstdint>

#include "VDString.h"
#include "shell/VDwxDialog.h"
#include "shell/VDwxPrefs.h"

class VDwxPrefsBaseDlg : public VDwxModalDialog
{
public:
    // Calls none of the operations below: the derived constructor calls Init.
    VDwxPrefsBaseDlg(int64_t endpointId, wxWindow* parent, const VDString& section, long style);

    // The close box ends the dialog at once instead of asking the library.
    void OnClose(wxCloseEvent& event) override;

    // CreateControls, TranslateControls, LoadValues, then layout and centring.
    virtual void Init();
    // Ends with "/" unless empty.
    virtual void SetPrefsSection(const VDString& section);
    virtual VDString GetPrefsSection();
    // The section followed by the group name with one "/" after it.
    virtual VDString MakeSectionKey(const VDString& group);
    // The names under which the preferences dialogs read and write their section.
    void SetPrefsPrefix(const VDString& prefix) { SetPrefsSection(prefix); }
    VDString GetPrefsPrefix() { return GetPrefsSection(); }
    VDString GetSectionKey(const VDString& section) { return MakeSectionKey(section); }
    virtual void Save();
    virtual void Load();
    // Nothing for an empty key.
    virtual void WritePref(const VDString& key, const VDString& value);
    // Empty for an empty key, whatever the default.
    virtual VDString ReadPref(const VDString& key, const VDString& defaultValue);
    virtual void SaveValues() = 0;
    virtual void LoadValues() = 0;
    virtual void CreateControls() = 0;
    virtual void TranslateControls() = 0;
    // The steps of a preferences dialog by the names its OK button and its construction use.
    void DoSave() { SaveValues(); }
    void DoLoad() { LoadValues(); }
    void DoCreate() { CreateControls(); }
    void DoBuild() { TranslateControls(); }

protected:
    VDString mSection;
    VDwxPrefs mPrefs;
};
