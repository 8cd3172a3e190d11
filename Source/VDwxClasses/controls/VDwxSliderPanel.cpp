// Sliding and info panels.
#include "controls/VDwxSliderPanel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/region.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include "VDError.h"
#include "controls/VDwxTakeKeyboard.h"

namespace
{
// Sliding is a small state machine run by one timer. Slide only picks the state Opening or Closing
// and starts the timer; each tick reaches Step through OnTimer, and Step changes currentSize and
// then brings size, shape, opacity and position into line with it. Setup has to run before the
// first Slide, because it builds the content, settles fullSize and the step and makes the panel
// the timer's owner. The base class holds the state and the shaping and moving helpers that both
// kinds of panel use. The info panel runs no timer; its paint handler keeps it in place.
VDwxSliderClock gClock = nullptr;

long Now()
{
    return gClock ? gClock() : wxGetLocalTime();
}

const int kCornerRadius = 5;
// The colour outside the shape in the mask picture.
const wxColour kOutside(1, 1, 1);
// Distance between an info panel and the window it stands beside.
const int kInfoPanelGap = 9;

// wxFRAME_SHAPED is more than a look here: SetupSizes, ApplyShape and SetRoundedShape test for it
// and leave the shape alone without it.
const long kPanelStyle = wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxFRAME_SHAPED | wxBORDER_NONE;
void RefreshLabels(wxWindow* window)
{
    // Walks down the window tree, so labels inside nested panels are reached too. Child windows
    // that are top-level themselves, such as dialogs, are left out.
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            label->Refresh();
        else
            RefreshLabels(child);
    }
}
} // namespace

void VDwxSetSliderClock(VDwxSliderClock clock)
{
    gClock = clock;
}

// With a width of 300, a duration of 200 and an interval of 10 there are 20 ticks of 15 pixels.
// Both divisions round down, so a motion can take a tick more than planned: width 100 over 12
// ticks gives 8 pixels and needs 13 ticks, the last one cut short by Step.
int VDwxSliderStep(int fullWidth, int duration, int interval)
{
    int ticks = interval > 0 ? duration / interval : 1;
    if (ticks < 1)
        ticks = 1;
    // The lower limit of one pixel matters to Step: with a step of 0 a closing panel would stay at
    // full width and be taken for open again.
    return std::max(1, fullWidth / ticks);
}

wxRegion VDwxSliderRoundedRegion(const wxSize& size, int radius, wxBitmap& shapeBitmap)
{
    // An empty size gives an empty region and leaves shapeBitmap as it was.
    if (size.x <= 0 || size.y <= 0)
        return wxRegion();
    shapeBitmap = wxBitmap(size.x, size.y, 24);
    {
        // The inner block ends the life of the DC, which releases the bitmap before the region is
        // read from it. The black outline differs from kOutside by one in each channel, so the
        // outline counts as part of the shape.
        wxMemoryDC dc(shapeBitmap);
        dc.SetBackground(wxBrush(kOutside));
        dc.Clear();
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.DrawRoundedRectangle(0, 0, size.x, size.y, radius);
        // The left edge meets the parent's edge: square corners there.
        dc.DrawRectangle(0, 0, std::min(radius, size.x), size.y);
    }
    return wxRegion(shapeBitmap, kOutside);
}

// ---- VDwxSliderPanelBase ---------------------------------------------------

VDwxSliderPanelBase::VDwxSliderPanelBase()
{
    InitMembers();
}

VDwxSliderPanelBase::VDwxSliderPanelBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style,
                                         const wxString& name)
{
    InitMembers();
    CreatePanel(parent, id, title, pos, size, style, name);
}

void VDwxSliderPanelBase::InitMembers()
{
    // These values stand until the owner changes them. A fullSize of -1 means "not chosen yet" and
    // makes SetupSizes work it out; idleTimeout is in seconds, like the clock that lastActivity is
    // read from.
    anchor = nullptr;
    autoClose = false;
    idleTimeout = 3;
    closeOnCommand = true;
    lastActivity = 0;
    state = Hidden;
    closedSize = wxSize(0, 0);
    fullSize = wxSize(-1, -1);
    currentSize = wxSize(0, 0);
    anchorRect = wxRect(0, 0, 0, 0);
}

void VDwxSliderPanelBase::CreatePanel(wxWindow* parent, wxWindowID id, const wxString& title,
                                      const wxPoint& pos, const wxSize& size, long style,
                                      const wxString& name)
{
    // Creation is a step of its own because a derived constructor may have to set the background
    // style first. The parent serves as the anchor until SetAnchor names another window.
    Create(parent, id, title, pos, size, style, name);
    anchor = parent;
    SetDoubleBuffered(true);
    SetBackgroundColour(wxColour(240, 240, 240));
}

bool VDwxSliderPanelBase::Destroy()
{
    timer.Stop();
    return wxFrame::Destroy();
}

void VDwxSliderPanelBase::SetMaxSize(const wxSize& size)
{
    fullSize = size;
}

wxSize VDwxSliderPanelBase::GetMaxSize() const
{
    return fullSize;
}

void VDwxSliderPanelBase::Iconize(bool iconize)
{
    if (!iconize)
        Refresh(false);
    // Passes false whatever was asked, so a request to minimise turns into a restore.
    wxFrame::Iconize(false);
}

bool VDwxSliderPanelBase::Setup()
{
    SetupSizes();
    return true;
}

void VDwxSliderPanelBase::SetupSizes()
{
    if (HasFlag(wxFRAME_SHAPED))
        ApplyShape(wxRegion());
    // One open dimension is enough to have both worked out anew. A size given through SetMaxSize
    // beforehand is kept.
    if (fullSize.x == -1 || fullSize.y == -1)
    {
        wxSizer* sizer = GetSizer();
        fullSize =
            HasFlag(wxFRAME_SHAPED) && sizer ? sizer->ComputeFittingWindowSize(this) : GetEffectiveMinSize();
    }
    // The panel starts at its closed width but at full height, since a slide changes the width
    // alone.
    currentSize = wxSize(closedSize.x, fullSize.y);
    // The toolkit takes no window of zero width: the closed size then only
    // serves as the lower limit.
    const wxSize initial(std::max(1, closedSize.x), std::max(1, closedSize.y));
    SetInitialSize(initial);
    // The toolkit's size hints, past the overridden maximum-size setter.
    SetSizeHints(closedSize, wxSize(std::max(closedSize.x, fullSize.x), std::max(closedSize.y, fullSize.y)));
}

void VDwxSliderPanelBase::SetAnchor(wxWindow* window)
{
    if (window)
        anchor = window;
}

void VDwxSliderPanelBase::SetBackgroundBitmap(const wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        backgroundBitmap = bitmap;
    // The window takes the size of the picture, and its shape becomes the picture's whole
    // rectangle.
    const wxSize size = bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
    SetInitialSize(wxSize(std::max(1, size.x), std::max(1, size.y)));
    if (size.x > 0 && size.y > 0)
        ApplyShape(wxRegion(0, 0, size.x, size.y));
    else
        ApplyShape(wxRegion());
    Refresh(true);
    Update();
}

void VDwxSliderPanelBase::SetCloseOnCommand(bool close)
{
    closeOnCommand = close;
}

bool VDwxSliderPanelBase::GetCloseOnCommand()
{
    return closeOnCommand;
}

void VDwxSliderPanelBase::ApplyShape(const wxRegion& region)
{
    if (!HasFlag(wxFRAME_SHAPED))
        return;
    SetShape(region);
}

void VDwxSliderPanelBase::SetRoundedShape(const wxSize& size, int radius)
{
    if (!HasFlag(wxFRAME_SHAPED))
        return;
    // An empty region is not passed on, because ApplyShape would take it as an order to clear the
    // shape. The panel keeps its last shape instead.
    const wxRegion region = VDwxSliderRoundedRegion(size, radius, shapeBitmap);
    if (!region.IsEmpty())
        ApplyShape(region);
}

void VDwxSliderPanelBase::MoveIfElsewhere(const wxPoint& position)
{
    // Callers run this on each tick or paint, so a window already in place must not be moved
    // again.
    if (GetPosition() != position)
        Move(position);
}

// ---- VDwxSliderPanel -------------------------------------------------------

wxPoint VDwxSliderPanel::lastPosition(0, 0);

VDwxSliderPanel::VDwxSliderPanel(wxWindow* parent, wxWindowID id, int intervalMs, int durationMs)
    : content(nullptr), maxAlpha(240), duration(durationMs), interval(intervalMs), step(0),
      slidingEnabled(true), requestedVisible(false), parentFocusPending(false), appliedAlpha(255)
{
    // The background style can only be chosen before the window exists, and
    // the toolkit can only tell about an existing one: the parent answers.
    const bool transparent = parent && parent->IsTransparentBackgroundSupported();
    SetBackgroundStyle(transparent ? wxBG_STYLE_TRANSPARENT : wxBG_STYLE_SYSTEM);
    CreatePanel(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, kPanelStyle, wxEmptyString);
}

VDwxSliderPanel::~VDwxSliderPanel()
{
    timer.Stop();
    slidingEnabled = false;
}

bool VDwxSliderPanel::Destroy()
{
    // Switched off before the timer stops, so that a later call of Slide changes the state but
    // starts no new ticks.
    slidingEnabled = false;
    return VDwxSliderPanelBase::Destroy();
}

bool VDwxSliderPanel::Show(bool show)
{
    requestedVisible = show;
    return VDwxSliderPanelBase::Show(show);
}

void VDwxSliderPanel::DeleteContent()
{
    if (!content)
        return;
    // The sizer is detached without being deleted, which leaves the delete below as the only one.
    if (GetSizer() == content)
        SetSizer(nullptr, false);
    // A rebuilt content replaces the old controls as well as their sizer.
    content->Clear(true);
    delete content;
    content = nullptr;
}

bool VDwxSliderPanel::Setup()
{
    // Setup can run again to rebuild the panel; the former controls go first. A sizer that
    // CreateContent has already set on the panel is kept.
    DeleteContent();
    content = CreateContent(this);
    if (content && !GetSizer())
        SetSizer(content, false);
    InitContent();
    Layout();
    // The order counts: sizers leave hidden items out of their minimum size, so the fitting size
    // has to be taken before the content is hidden below. The step in turn needs the fullSize
    // found here.
    SetupSizes();
    step = VDwxSliderStep(fullSize.x, duration, interval);
    state = Hidden;
    timer.SetOwner(this);
    if (content)
        content->ShowItems(false);
    return true;
}

wxSizer* VDwxSliderPanel::CreateContent(wxWindow*)
{
    return nullptr;
}

void VDwxSliderPanel::InitContent()
{
}

void VDwxSliderPanel::Slide(bool open)
{
    // Set for closing too: the panel counts as visible until Step hides it through Show, which
    // clears the flag.
    requestedVisible = true;
    const int period = std::max(1, interval);
    if (open && state == Open)
    {
        // An open panel is only raised, and its timer runs on just for the idle check. The idle
        // time still counts from lastActivity, which this call does not renew.
        RaiseLeavingTheKeyboard(this);
        if (autoClose)
            timer.Start(period, wxTIMER_CONTINUOUS);
        else
            timer.Stop();
        return;
    }
    if (!open && state == Hidden)
    {
        requestedVisible = false;
        return;
    }
    if (state == Hidden || state == Open)
    {
        // Raised before the first tick; the window itself is shown by Step.
        if (open)
            RaiseLeavingTheKeyboard(this);
        state = open ? Opening : Closing;
        // While sliding is off the motion waits for EnableSliding: a timer that ticks for
        // nothing wakes the program a hundred times a second (under a modal dialog, say).
        if (slidingEnabled)
            timer.Start(period, wxTIMER_CONTINUOUS);
        return;
    }
    // A running motion reverses from where it is, on the same timer.
    state = open ? Opening : Closing;
}

void VDwxSliderPanel::EnableSliding(bool enable)
{
    // Switching off freezes a motion where it is, with its state kept. Switching on resumes it, or
    // resumes the idle check of an open panel that closes by itself.
    slidingEnabled = enable;
    if (!enable)
        timer.Stop();
    else if (state == Opening || state == Closing || (state == Open && autoClose))
        timer.Start(std::max(1, interval), wxTIMER_CONTINUOUS);
}

bool VDwxSliderPanel::IsOpenOrSliding()
{
    return timer.IsRunning() || requestedVisible;
}

void VDwxSliderPanel::OnAnchorMoved(wxMoveEvent&)
{
    FollowAnchor();
}

void VDwxSliderPanel::OnAnchorResized(wxSizeEvent&)
{
    FollowAnchor();
}

wxPoint VDwxSliderPanel::GetSlidePosition()
{
    // Without an anchor the last known anchorRect goes on being used.
    if (anchor)
        anchorRect = wxRect(anchor->GetScreenPosition(), anchor->GetSize());
    const int height = GetSize().y;
    int y = anchorRect.y + (anchorRect.height - height) / 2;
    wxWindow* parent = GetParent();
    if (!parent)
        return wxPoint(GetScreenPosition().x, y);
    // The panel floats over its parent's client area and never over its title bar or menus:
    // a panel taller than the anchor, or an anchor that a move has not placed yet, keeps it
    // inside.
    const wxRect room = GetRoomInParent();
    // The inner limit is the bottom edge and the outer one the top, so the top wins when the panel
    // does not fit. With room from y 120 and 350 high, a panel 500 high gets min(50, -30) = -30
    // and then 120.
    y = std::max(room.y, std::min(y, room.y + room.height - height));
    return wxPoint(room.x, y);
}

wxRect VDwxSliderPanel::GetRoomInParent()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return wxRect(GetScreenPosition(), GetSize());
    return wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
}

void VDwxSliderPanel::SetOpenSize(const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0 || size == fullSize)
        return;
    // The new size is stored in every state, but a hidden panel's window is left alone: the next
    // slide applies it. A panel in motion at width 200 whose open width becomes 150 is cut to 150
    // at once.
    fullSize = size;
    SetSizeHints(closedSize, wxSize(std::max(closedSize.x, fullSize.x), std::max(closedSize.y, fullSize.y)));
    step = VDwxSliderStep(fullSize.x, duration, interval);
    currentSize.y = fullSize.y;
    if (state == Open)
        currentSize.x = fullSize.x;
    else
        currentSize.x = std::min(currentSize.x, fullSize.x);
    if (state == Hidden)
        return;
    SetSize(wxSize(std::max(1, currentSize.x), std::max(1, currentSize.y)));
    SetRoundedShape(GetSize(), kCornerRadius);
    Layout();
    MoveIfElsewhere(GetSlidePosition());
}

void VDwxSliderPanel::RequestParentFocus()
{
    // Only a note for the next Step, which hands over the keyboard after its other work.
    parentFocusPending = true;
}

void VDwxSliderPanel::FollowAnchor()
{
    // Asked for even when the panel is hidden, because the call also refreshes anchorRect.
    const wxPoint position = GetSlidePosition();
    if (!IsShownOnScreen())
        return;
    if (position != lastPosition)
    {
        Move(position);
        lastPosition = position;
    }
}

void VDwxSliderPanel::PassToParent(wxEvent& event)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Slide only starts the motion, so the parent handles the event while the panel is still on
    // the screen.
    if (closeOnCommand)
        Slide(false);
    parent->GetEventHandler()->ProcessEvent(event);
}

void VDwxSliderPanel::OnCommand(wxCommandEvent& event)
{
    try
    {
        PassToParent(event);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the toolkit must not see it.
    }
}

void VDwxSliderPanel::OnHyperlink(wxHyperlinkEvent& event)
{
    try
    {
        PassToParent(event);
    }
    catch (const VDError&)
    {
    }
}

void VDwxSliderPanel::OnActivate(wxActivateEvent& event)
{
    if (!event.GetActive() && closeOnCommand)
        Slide(false);
}

void VDwxSliderPanel::OnMouse(wxMouseEvent&)
{
    // Restarts the idle time that Step measures.
    lastActivity = Now();
}

void VDwxSliderPanel::OnTimer(wxTimerEvent&)
{
    try
    {
        Step();
    }
    catch (const VDError&)
    {
    }
}

void VDwxSliderPanel::Step()
{
    if (!slidingEnabled)
    {
        timer.Stop();
        return;
    }
    const long now = Now();
    if (state == Open)
    {
        if (!autoClose)
        {
            timer.Stop();
            TakePendingParentFocus();
            return;
        }
        // With an idleTimeout of 3 and the last activity at second 100, the panel stays through
        // second 103 and begins to close at 104. The first narrowing happens in that same tick.
        if (now <= lastActivity + idleTimeout)
        {
            TakePendingParentFocus();
            return;
        }
        state = Closing;
    }
    // Renewed on each moving tick, so the idle time begins when the panel has finished opening and
    // not when it started.
    lastActivity = now;
    if (state == Closing)
        currentSize.x -= step;
    else if (state == Opening)
        currentSize.x += step;
    else
    {
        // A finished motion leaves the timer running for one more tick, which ends here for a
        // hidden panel and in the branch above for an open one without autoClose.
        timer.Stop();
        TakePendingParentFocus();
        return;
    }

    // Overshoot is cut off at both ends: at width 96 with a step of 8, the sum 104 becomes the
    // full 100 and the state Open.
    if (currentSize.x >= fullSize.x)
    {
        currentSize.x = fullSize.x;
        state = Open;
    }
    else if (currentSize.x <= closedSize.x)
    {
        currentSize.x = closedSize.x;
        state = Hidden;
    }

    if (state != Hidden)
    {
        if (content)
        {
            // Setup hid the controls, so each step shows them again.
            SetRoundedShape(currentSize, kCornerRadius);
            SetSize(wxSize(std::max(1, currentSize.x), std::max(1, currentSize.y)));
            // Labels repaint over the panel's new background instead of keeping
            // what they showed at the old size.
            RefreshLabels(this);
            content->ShowItems(true);
        }
        // Opacity grows with the width: at 150 of 300 pixels and a maxAlpha of 240 it is 120. A
        // zero full width takes maxAlpha instead of dividing by it.
        appliedAlpha = fullSize.x > 0 ? currentSize.x * maxAlpha / fullSize.x : maxAlpha;
        appliedAlpha = std::max(0, std::min(255, appliedAlpha));
        // Without a compositing window manager there is no transparency to set.
        if (CanSetTransparent())
            SetTransparent(static_cast<wxByte>(appliedAlpha));
        Layout();
        // The last shape is cut from the size the window really has, which the toolkit may have
        // set differently from currentSize.
        if (state == Open)
            SetRoundedShape(GetSize(), kCornerRadius);
        MoveIfElsewhere(GetSlidePosition());
    }

    // Goes through the override, so requestedVisible becomes false once the panel has closed.
    Show(state != Hidden);
    TakePendingParentFocus();
}

// A step that finds the panel still (open or hidden) carries out the request too: it would wait
// for good otherwise, the timer stopping there.
void VDwxSliderPanel::TakePendingParentFocus()
{
    if (parentFocusPending)
    {
        // Cleared first, so one request is served once.
        parentFocusPending = false;
        // The request waits for a step of the timer, which a busy program holds back: a control of
        // the parent that took the keyboard meanwhile (the user's Tab) keeps it. Focusing the parent
        // window itself would put the keyboard on no control, where Tab leads nowhere.
        wxWindow* parent = GetParent();
        // When the focus is inside this panel, its top-level parent is the panel and not the
        // parent, so the parent does get the keyboard.
        wxWindow* focus = wxWindow::FindFocus();
        if (parent && (!focus || wxGetTopLevelParent(focus) != parent))
            parent->SetFocus();
    }
}

// ---- VDwxSliderInfoPanel ---------------------------------------------------

VDwxSliderInfoPanel::VDwxSliderInfoPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size)
    : VDwxSliderPanelBase(parent, id, wxEmptyString, pos, size, kPanelStyle, wxEmptyString)
{
}

// The base Setup is not called: the size comes from the constructor or from the picture, not from
// a sizer.
bool VDwxSliderInfoPanel::Setup()
{
    if (CanSetTransparent())
        SetTransparent(254);
    return true;
}

void VDwxSliderInfoPanel::PlaceBeside(wxWindow* window)
{
    if (!window)
        return;
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    const int height = GetSize().y;
    // Beside a window at (100, 50) of 200 by 300, a panel 100 high goes to x 100 + 200 + 9 = 309
    // and y 50 + 200 / 2 = 150, centred on the window's height.
    MoveIfElsewhere(wxPoint(origin.x + size.x + kInfoPanelGap, origin.y + (size.y - height) / 2));
}

void VDwxSliderInfoPanel::OnPaint(wxPaintEvent&)
{
    // Made outside the try block because the toolkit needs a paint DC in each paint handler, even
    // when the drawing fails.
    wxPaintDC dc(this);
    try
    {
        // Placing on each paint also corrects the height used by CreateAndShow, which places the
        // panel before the picture gives it its size.
        PlaceBeside(GetParent());
        DrawBackground(dc);
    }
    catch (const VDError&)
    {
    }
}

void VDwxSliderInfoPanel::OnSize(wxSizeEvent& event)
{
    Refresh(true);
    event.Skip();
}

void VDwxSliderInfoPanel::DrawBackground(wxDC& dc)
{
    if (backgroundBitmap.IsOk())
        dc.DrawBitmap(backgroundBitmap, 0, 0, true);
}

void VDwxSliderInfoPanel::CreateAndShow(bool show, const wxBitmap& background)
{
    PlaceBeside(GetParent());
    SetBackgroundBitmap(background);
    Show(show);
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxSliderPanel, VDwxSliderPanelBase)
    EVT_TIMER(wxID_ANY, VDwxSliderPanel::OnSlideTimer)
    EVT_BUTTON(wxID_ANY, VDwxSliderPanel::OnCommand)
    EVT_MENU(wxID_ANY, VDwxSliderPanel::OnCommand)
    EVT_HYPERLINK(wxID_ANY, VDwxSliderPanel::OnHyperlink)
    EVT_MOUSE_EVENTS(VDwxSliderPanel::OnMouse)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VDwxSliderInfoPanel, VDwxSliderPanelBase)
    EVT_PAINT(VDwxSliderInfoPanel::OnPaint)
wxEND_EVENT_TABLE()
