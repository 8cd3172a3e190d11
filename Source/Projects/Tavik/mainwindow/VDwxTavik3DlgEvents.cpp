// The main window's window events: activation, closing, moving and sizing, fitting to the
// monitor, the mouse, lists, idle time, the shared timer and window creation.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>
#include <exception>

#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include "VDMessageCodes.h"
#include "VDMonitorMgr.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxScaling.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDProfilerwxApp.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxHomePanel.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "pages/VDwxWorkflowPageLogic.h"
#include "shell/VDwxApp.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{
// The display the window was last fitted to.
int gLastDisplay = -1;

const int kMinimumWidth = 1200;
const int kMinimumHeight = 900;
} // namespace

void VDwxTavik3Dlg::OnCloseWindow(wxCloseEvent& event)
{
    // Changes to the profile shown in the profile manager are written only when the user says so
    // and never dropped without a question; Cancel keeps the program open. A close on a signal
    // has nobody to answer.
    const auto* app = dynamic_cast<VDProfilerwxApp*>(wxTheApp);
    if (!closing && event.CanVeto() && !(app && app->IsStoppingOnSignal()) &&
        !profileManager.MayLeaveProfile())
    {
        event.Veto();
        return;
    }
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
        // The preferences are written while the window still stands, its place, the profile
        // manager's layout and the 3D views' settings in them: a save that fails is told over it
        // (on a stop from outside, on standard error), not lost in the library's own close, when
        // nothing hears it any longer.
        profileManager.SaveLayout();
        VDwx3DColorPane::SaveAllPreferences();
        SaveGeometryUnlessEnding();
        SendToApp(VDCommMessage(MsgPrefsSave, 0, 0, VDString(), 0));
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

namespace
{
// The window's size before any the preferences keep: the content's at the desktop's text size,
// within the work area that FitToMonitor set as the window's largest size.
wxSize FirstSize(wxWindow* window)
{
    // The layout's size was drawn for text of 96 dots an inch: larger text asks for a window as
    // much larger, and the content for at least its best size; the work area bounds both (the
    // page area scrolls what does not fit then).
    const double scale = VDwxTextScale();
    wxSize size = window->GetMinSize();
    size.IncTo(wxSize(int(size.x * scale + 0.5), int(size.y * scale + 0.5)));
    size.IncTo(window->GetBestSize());
    const wxSize room = window->GetMaxSize();
    if (room.x > 0)
        size.x = std::min(size.x, room.x);
    if (room.y > 0)
        size.y = std::min(size.y, room.y);
    return size;
}
} // namespace

void VDwxTavik3Dlg::FitToMonitor(bool force)
{
    int display = wxDisplay::GetFromWindow(this);
    // A window not placed yet (while it is made) lies on no display: it opens on the first.
    if (display == wxNOT_FOUND)
        display = 0;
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
    // The window never outgrows the part of the monitor that panels leave free: its pages
    // scroll inside, and the navigation row below them stays on the screen.
    const VDRect work = monitors->GetWorkRect(display);
    const wxSize room(std::max(1, int(work.GetWidth())), std::max(1, int(work.GetHeight())));
    minimum.x = std::min(minimum.x, room.x);
    minimum.y = std::min(minimum.y, room.y);
    size.x = std::min(size.x, room.x);
    size.y = std::min(size.y, room.y);
    SetSizeHints(minimum, room);
    // The first fit, while the window is made, gives it the size its content asks for; the
    // others keep the size the user left it at, within the monitor.
    SetSize(force ? FirstSize(this) : size);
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

void VDwxTavik3Dlg::OnActivate(wxActivateEvent& event)
{
    if (!event.GetActive())
    {
        if (slidePanel && !IsShownOnScreen())
            slidePanel->Slide(false);
    }
    else
    {
        if (slidePanel && GetCurrentPage() != MainPages::Home && slidePanel->IsShownOnScreen())
            slidePanel->Slide(false);
        try
        {
            if (VDwxApp::GetIdleBlockCount() == 0)
                SendToApp(VDCommMessage(MsgActivate, VDCommObject::GetId(), 0, VDString()));
        }
        catch (...)
        {
            // Nothing passes into the toolkit.
        }
    }
    event.Skip();
}

void VDwxTavik3Dlg::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
    try
    {
        if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown() || !slidePanel ||
            slidePanel->state != VDwxSliderPanelBase::Open || !slidePanel->IsShownOnScreen())
            return;
        const bool forward = !event.ShiftDown();
        wxWindow* focus = wxWindow::FindFocus();
        if (focus && wxGetTopLevelParent(focus) != this)
            return;
        if (VDwxKeyboardReach::LeavesWindow(focus ? focus : this, forward) &&
            slidePanel->TakeKeyboard(forward))
            event.Skip(false);
    }
    catch (const std::exception&)
    {
        // The toolkit's own Tab goes on.
    }
}

void VDwxTavik3Dlg::OnSize(wxSizeEvent& event)
{
    switch (GetCurrentPage())
    {
    case MainPages::Home:
    case MainPages::ELSettings:
        Layout();
        break;
    case MainPages::ELSelectMode:
        if (!IsMaximized())
            Layout();
        break;
    default:
        ResizePageTool(event);
        break;
    }
    deferredTimer.StartOnce(50);
    statusPending = true;
    VDwxFrame::OnSize(event);
}

void VDwxTavik3Dlg::OnMaximize(wxMaximizeEvent& event)
{
    Layout();
    if (GetCurrentPage() == MainPages::ColorMatch)
    {
        wxSizeEvent size(wxDefaultSize, event.GetId());
        colorMatch.ScheduleRefresh(size);
    }
    event.Skip();
}

void VDwxTavik3Dlg::OnIconize(wxIconizeEvent& event)
{
    // The window follows the event; asking for the state it already has would only make the
    // desktop send it again.
    if (IsIconized() != event.IsIconized())
        Iconize(event.IsIconized());
    const int page = GetCurrentPage();
    if (page == MainPages::ELSelectMode)
    {
        PageLogic(EditLink).OnWindowIconized();
    }
    else if (page == MainPages::ColorMatch)
    {
        wxSizeEvent size(wxDefaultSize, event.GetId());
        colorMatch.ScheduleRefresh(size);
    }
    event.Skip();
}

void VDwxTavik3Dlg::OnSashPosition(wxSplitterEvent& event)
{
    ResizePageTool(event);
    deferredTimer.StartOnce(200);
    event.Skip();
}

void VDwxTavik3Dlg::ResizePageTool(wxEvent& event)
{
    const int page = GetCurrentPage();
    if (page == MainPages::ColorMatch)
        colorMatch.ScheduleRefresh(event);
    else if (page == MainPages::ProfileManager)
        profileManager.OnSize(event);
}

void VDwxTavik3Dlg::OnGridCellLeftClick(wxGridEvent& event)
{
    // Only the updater's own grid: the grids of other pages keep their clicks.
    if (updater.GetGrid() && event.GetEventObject() == updater.GetGrid())
        updater.OnGridCellClick(event);
    else
        event.Skip();
}

void VDwxTavik3Dlg::OnGridCellRightClick(wxGridEvent& event)
{
    if (updater.GetGrid() && event.GetEventObject() == updater.GetGrid())
        updater.OnGridContextMenu(event);
    else
        event.Skip();
}

void VDwxTavik3Dlg::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    if (GetCurrentPage() == MainPages::ProfileManager)
        profileManager.Forward3DPaneEvent(event);
    else
        event.Skip();
}

void VDwxTavik3Dlg::On3DViewMenu(wxCommandEvent& event)
{
    if (auto* view = dynamic_cast<VDwx3DColorPane*>(FindWindow(ProfileMgrIds::Gamut3DPane)))
        view->OnUpdateMenu(event);
}

void VDwxTavik3Dlg::BindStatusTextEvents()
{
    if (auto* status = dynamic_cast<wxStaticText*>(FindWindow(MainIds::StatusText)))
    {
        status->Bind(wxEVT_MOTION, &VDwxTavik3Dlg::OnMouse, this);
        status->Bind(wxEVT_LEFT_DOWN, &VDwxTavik3Dlg::OnMouse, this);
    }
}

void VDwxTavik3Dlg::BindToolPageEvents(int page, wxWindow* panel)
{
    if (page == MainPages::ProfileManager)
    {
        Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &VDwxTavik3Dlg::OnNotebookPageChanged, this);
        if (auto* view = dynamic_cast<VDwx3DColorPane*>(panel->FindWindow(ProfileMgrIds::Gamut3DPane)))
        {
            view->Bind(wxEVT_MENU, &VDwxTavik3Dlg::On3DViewMenu, this);
            view->Bind(wxEVT_MOTION, &VDwxTavik3Dlg::OnMouse, this);
            view->Bind(wxEVT_MOUSEWHEEL, &VDwxTavik3Dlg::OnMouse, this);
        }
    }
    else if (page == MainPages::DLUpdater)
    {
        // The template field is a command of the updater as its buttons are: the window's event
        // table takes no text events.
        panel->Bind(wxEVT_TEXT, &VDwxTavik3Dlg::OnCommand, this);
        panel->Bind(wxEVT_TEXT_ENTER, &VDwxTavik3Dlg::OnCommand, this);
        if (wxGrid* grid = updater.GetGrid())
        {
            grid->GetGridWindow()->Bind(wxEVT_MOTION, &VDwxTavik3Dlg::OnMouse, this);
            grid->GetGridWindow()->Bind(wxEVT_LEAVE_WINDOW, &VDwxTavik3Dlg::OnMouse, this);
        }
    }
}

void VDwxTavik3Dlg::UnbindToolPageEvents()
{
    if (!(builtToolPages & (1u << (MainPages::ProfileManager - kFirstToolPage))))
        return;
    if (auto* view = dynamic_cast<VDwx3DColorPane*>(FindWindow(ProfileMgrIds::Gamut3DPane)))
    {
        view->Unbind(wxEVT_MENU, &VDwxTavik3Dlg::On3DViewMenu, this);
        view->Unbind(wxEVT_MOTION, &VDwxTavik3Dlg::OnMouse, this);
        view->Unbind(wxEVT_MOUSEWHEEL, &VDwxTavik3Dlg::OnMouse, this);
    }
}

void VDwxTavik3Dlg::OnMouse(wxMouseEvent& event)
{
    const int page = GetCurrentPage();
    if (page == MainPages::ProfileManager)
        profileManager.On3DPaneEvent(event);
    else if (page == MainPages::DLUpdater)
        updater.OnGridMouseMotion(event);
    // A command is given on the press only: the drag that follows with the button held
    // repeats nothing.
    if (event.LeftDown())
    {
        wxWindow* source = dynamic_cast<wxWindow*>(event.GetEventObject());
        const wxPoint screen = source ? source->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
        if (bottomBanner && bottomBanner->GetScreenRect().Contains(screen) &&
            bottomBanner->GetStatusRect().Contains(bottomBanner->ScreenToClient(screen)))
        {
            wxCommandEvent command(wxEVT_NULL, LauncherIds::BatchButton);
            OnCommand(command);
        }
        else if (auto* status = dynamic_cast<wxStaticText*>(FindWindow(MainIds::StatusText)))
        {
            if (status->GetScreenRect().Contains(screen))
            {
                wxCommandEvent command(wxEVT_NULL, MainIds::StatusIcon);
                OnCommand(command);
            }
        }
    }
    event.Skip();
}

void VDwxTavik3Dlg::OnListEvent(wxListEvent& event)
{
    const int page = GetCurrentPage();
    if (page == MainPages::Batch)
        batch.OnListEvent(event);
    else if (page == MainPages::ProfileManager)
        profileManager.OnListEvent(event);
}

void VDwxTavik3Dlg::OnInternalIdle()
{
    VDwxFrame::OnInternalIdle();
    batch.OnIdle();
    profileManager.OnIdle();
}
