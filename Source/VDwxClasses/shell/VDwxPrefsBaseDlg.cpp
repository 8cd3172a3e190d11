// Preferences dialog base.
#include "shell/VDwxPrefsBaseDlg.h"

#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"

namespace
{
// Empty text stays empty, so a missing section or group adds no stray "/" to a key.
VDString WithSlash(const VDString& text)
{
    if (text.IsEmpty() || text.c_str()[text.Length() - 1] == '/')
        return text;
    return text + "/";
}
} // namespace

VDwxPrefsBaseDlg::VDwxPrefsBaseDlg(int64_t endpointId, wxWindow* parent, const VDString& section, long style)
    : VDwxModalDialog(endpointId, parent, wxID_ANY,
                      ToWxString(VDLanguage::Get()->GetText("Preferences", "Preferences", false)),
                      wxDefaultPosition, wxDefaultSize, style, "dialog"),
      mSection(section)
{
}

void VDwxPrefsBaseDlg::OnClose(wxCloseEvent&)
{
    Close();
}

// The order matters: controls must exist before they get texts and values, and the layout is
// computed after both, so that centring uses the final size.
void VDwxPrefsBaseDlg::Init()
{
    CreateControls();
    TranslateControls();
    LoadValues();
    Layout();
    Centre(wxBOTH);
}

void VDwxPrefsBaseDlg::SetPrefsSection(const VDString& section)
{
    mSection = WithSlash(section);
}

VDString VDwxPrefsBaseDlg::GetPrefsSection()
{
    return mSection;
}

VDString VDwxPrefsBaseDlg::MakeSectionKey(const VDString& group)
{
    // With section "Printer/" and group "Inks" this gives "Printer/Inks/". The section is already
    // in it, whereas WritePref and ReadPref add the section themselves.
    return mSection + WithSlash(group);
}

void VDwxPrefsBaseDlg::Save()
{
    SaveValues();
}

void VDwxPrefsBaseDlg::Load()
{
    LoadValues();
}

void VDwxPrefsBaseDlg::WritePref(const VDString& key, const VDString& value)
{
    // Without a key the value would be stored under the bare section name.
    if (key.IsEmpty())
        return;
    mPrefs.SetString(mSection + key, value);
}

VDString VDwxPrefsBaseDlg::ReadPref(const VDString& key, const VDString& defaultValue)
{
    if (key.IsEmpty())
        return VDString();
    return mPrefs.GetString(mSection + key, defaultValue);
}
