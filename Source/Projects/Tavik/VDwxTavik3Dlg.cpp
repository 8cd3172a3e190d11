#include "VDwxTavik3Dlg.h"

#include <wx/panel.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDwxTavikSplashDlg.h"
#include "VDwxUpdateCheck.h"
#include "VDwxUtilities.h"

namespace
{
const char* const kBuildText = "47144";
} // namespace

VDwxTavik3Dlg::VDwxTavik3Dlg(wxWindow* parent, wxWindowID id, const wxString& title, bool)
    : VDwxFrame(0, parent, id, title, wxDefaultPosition, wxSize(1200, 900), wxDEFAULT_FRAME_STYLE,
                "VDwxTavik3Dlg")
{
    auto* body = new wxPanel(this, wxID_ANY);
    body->SetBackgroundColour(LookupColour("MainBackColor", "242 242 242"));
    // Where the user left it; a window without stored geometry starts centred.
    MakeUniqueName("TavikDlg");
    RestoreGeometry(VDString());
}

VDwxTavik3Dlg::~VDwxTavik3Dlg() = default;

void VDwxTavik3Dlg::OnClose(wxCloseEvent& event)
{
    try
    {
        SendToApp(VDCommMessage(MsgCloseApp, 0, 0, VDString(), 0));
    }
    catch (...)
    {
        // The window closes all the same; nothing passes into the toolkit.
    }
    // A second close, when the library's MsgCloseApp has closed the window
    // during the call already, changes nothing.
    Close();
    if (event.CanVeto())
        event.Veto();
}

void VDwxTavik3Dlg::RunUpdateCheck(bool forced)
{
    if (VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance())
        splash->Close(true);
    VDLanguage* language = VDLanguage::Get();
    const VDString key = language->GetText("AppNameInternal", "Tavik", false);
    const VDString version = language->GetText("AppVersion", "0.0.0", false);
    StartUpdateCheck(key, version, kBuildText, forced);
}

void VDwxTavik3Dlg::StartUpdateCheck(const VDString& key, const VDString& version, const VDString& build,
                                     bool forced)
{
    ::RunUpdateCheck(key, version, build, forced, this);
}
