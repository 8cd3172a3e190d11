// The main window's window events: closing, moving, fitting to the monitor, the shared timer
// and window creation.
#include "VDwxTavik3Dlg.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/display.h>

#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "VDwxBannerPanes.h"
#include "VDwxHomePanel.h"
#include "VDwxTavik3SlidePanel.h"
#include "VDwxTavik_wdr_MainIds.h"

namespace
{
// The display the window was last fitted to.
int gLastDisplay = -1;

const int kMinimumWidth = 1200;
const int kMinimumHeight = 900;
} // namespace

void VDwxTavik3Dlg::OnClose(wxCloseEvent& event)
{
    deferredTimer.Stop();
    closing = true;
    if (slidePanel)
    {
        // The home button lets go of the panel before it goes, so that no late move or size
        // event of the button reaches it.
        if (auto* homeButton = dynamic_cast<VDwxSliderHomeButton*>(FindWindow(MainIds::HomeButton)))
            homeButton->SetSlidePanel(nullptr);
        VDwxTavik3SlidePanel* panel = slidePanel;
        slidePanel = nullptr;
        panel->Hide();
        RemoveChild(panel);
        panel->Destroy();
    }
    try
    {
        SendToApp(VDCommMessage(MsgCloseApp, 0, 0, VDString(), 0));
    }
    catch (...)
    {
        // The window closes all the same; nothing passes into the toolkit.
    }
    // A second close, when the library's MsgCloseApp has closed the window during the call
    // already, changes nothing.
    Close();
    if (event.CanVeto())
        event.Veto();
}

void VDwxTavik3Dlg::OnMove(wxMoveEvent& event)
{
    FitToMonitor(false);
    if (slidePanel)
        slidePanel->OnAnchorMoved(event);
    // Saves the geometry and lets the event go on.
    VDwxFrame::OnMove(event);
}

void VDwxTavik3Dlg::FitToMonitor(bool force)
{
    const int display = wxDisplay::GetFromWindow(this);
    if (!force && display == gLastDisplay)
        return;
    gLastDisplay = display;
    MonitorMgr* monitors = MonitorMgr::Get();
    if (display < 0 || display >= monitors->GetCount())
        return;

    wxSize minimum(kMinimumWidth, kMinimumHeight);
    wxSize size = GetSize();
    wxWindow* banner = FindWindow(MainIds::TopBanner);
    const int bannerHeight = banner ? banner->GetSize().y : 0;
    // On a low monitor the top banner gives up its room.
    if (monitors->GetWorkRect(display).GetHeight() < kMinimumHeight)
    {
        minimum.y = kMinimumHeight - bannerHeight;
        if (banner && banner->IsShown())
        {
            banner->Hide();
            size.y -= bannerHeight;
        }
    }
    else if (banner && !banner->IsShown())
    {
        banner->Show();
        size.y += bannerHeight;
    }
    const VDRect full = monitors->GetMonitorRect(display);
    minimum.x = std::min(minimum.x, int(full.GetWidth()));
    minimum.y = std::min(minimum.y, int(full.GetHeight()));
    size.x = std::min(size.x, int(full.GetWidth()));
    size.y = std::min(size.y, int(full.GetHeight()));
    SetMinSize(minimum);
    SetSize(size);
    Layout();
    Refresh();
}

void VDwxTavik3Dlg::BindTimerEvents(bool bind)
{
    for (wxTimer* timer : {&deferredTimer, &colorMatch.GetRefreshTimer(), &colorMatch.GetZoomTimer()})
    {
        if (bind)
            Bind(wxEVT_TIMER, &VDwxTavik3Dlg::OnTimer, this, timer->GetId());
        else
            Unbind(wxEVT_TIMER, &VDwxTavik3Dlg::OnTimer, this, timer->GetId());
    }
}

void VDwxTavik3Dlg::OnTimer(wxTimerEvent& event)
{
    // Each start of the deferred-update timer gives one tick.
    if (event.GetId() == deferredTimer.GetId())
        deferredTimer.Stop();
    else if (event.GetId() == colorMatch.GetRefreshTimer().GetId())
        colorMatch.OnRefreshTimer(event);
    else if (event.GetId() == colorMatch.GetZoomTimer().GetId())
        colorMatch.OnZoomTimer(event);
    OnDeferredTick();
}

void VDwxTavik3Dlg::OnCreate(wxWindowCreateEvent& event)
{
    if (!created && book && book->GetPageCount() >= size_t(kPageCount))
        created = 1;
    event.Skip();
}
