// The main window's commands: the home button, the launcher's buttons and links, and the
// update check.
#include "VDwxTavik3Dlg.h"

#include <wx/hyperlink.h>

#include "VDLanguage.h"
#include "VDwxTavik3SlidePanel.h"
#include "VDwxTavikSplashDlg.h"
#include "VDwxTavik_wdr_LauncherIds.h"
#include "VDwxTavik_wdr_MainIds.h"
#include "VDwxUpdateCheck.h"

using namespace LauncherIds;

namespace
{
const int kHomeLink = 25007;
const int kPreferencesLink = 25008;

// The first page of each workflow the launcher starts, with the mode it runs in.
const struct
{
    int command;
    int page;
    int mode;
} kLauncherPages[] = {
    {NewPrinterProfileButton, 7, 0},
    {UpdateProfileButton, 7, VDwxTavik3Dlg::kReprofilingMode},
    {DeviceLinkButton, 1, 0},
    {EditingButton, 4, 0},
    {SaveInkButton, 12, 0},
    {IterationButton, 22, 0},
    {LinearizationButton, 16, 0},
    {RecalculateButton, 21, 0},
    {ColorMatchButton, 15, 0},
    {ProfileManagerButton, 20, 0},
    {BatchButton, 19, 0},
    {kHomeLink, 0, 0},
};
} // namespace

void VDwxTavik3Dlg::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == MainIds::HomeButton)
    {
        EnsureSlidePanel();
        if (slidePanel)
            slidePanel->Slide(true);
        return;
    }
    for (const auto& entry : kLauncherPages)
    {
        if (entry.command != id)
            continue;
        // The printer workflows keep the other mode bits; the others start afresh.
        const int mode = (id == NewPrinterProfileButton || id == UpdateProfileButton)
                             ? (modeFlags & ~kReprofilingMode) | entry.mode
                             : entry.mode;
        ShowPage(entry.page, mode);
        return;
    }
    event.Skip();
}

void VDwxTavik3Dlg::OnHyperlink(wxHyperlinkEvent& event)
{
    switch (event.GetId())
    {
    case ColorMatchButton:
    case ProfileManagerButton:
    case BatchButton:
    case kHomeLink:
    case kPreferencesLink:
        OnCommand(event);
        break;
    default:
        event.Skip();
        break;
    }
}

void VDwxTavik3Dlg::RunUpdateCheck(bool forced)
{
    if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
        splash->Close(true);
    // The check may show a dialog: the launcher stays out of its way meanwhile.
    const bool panelActive = slidePanel && slidePanel->IsOpenOrSliding();
    if (slidePanel)
    {
        slidePanel->EnableSliding(false);
        slidePanel->Slide(false);
        slidePanel->Show(false);
    }
    VDLanguage* language = VDLanguage::Get();
    const VDString key = language->GetText("AppNameInternal", "Tavik");
    const VDString version = language->GetText("AppVersion", "0.0.0");
    const VDString build = language->GetText("AppVersionRelease", "47144");
    StartUpdateCheck(key, version, build, forced);
    if (slidePanel)
    {
        slidePanel->Slide(panelActive);
        slidePanel->Show(panelActive);
        slidePanel->EnableSliding(true);
    }
}

void VDwxTavik3Dlg::StartUpdateCheck(const VDString& key, const VDString& version, const VDString& build,
                                     bool forced)
{
    ::RunUpdateCheck(key, version, build, forced, this);
}
