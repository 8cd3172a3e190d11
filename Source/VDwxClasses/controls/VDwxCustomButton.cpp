// Owner-drawn push and toggle button.
#include "controls/VDwxCustomButton.h"

#include <wx/dcclient.h>

#include "VDError.h"
#include "controls/VDwxUtilities.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDwxCustomButton, wxControl);

// The label point size of -1 means "not set": LabelFont applies only sizes above 0 and otherwise
// keeps the size of the font it is given.
VDwxCustomButton::VDwxCustomButton()
    : State(StateNormal), Value(0), ButtonStyle(0), Active(true), LabelPointSize(-1), MarginX(2), MarginY(2)
{
}

VDwxCustomButton::VDwxCustomButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size, int buttonStyle, long style, const wxString& name)
    : VDwxCustomButton()
{
    ButtonStyle = buttonStyle;
    Create(parent, id, label, pos, size, style, name);
}

VDwxCustomButton::~VDwxCustomButton() = default;

bool VDwxCustomButton::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                              const wxSize& size, long style, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name))
        return false;
    // SetLabel resizes the control to fit its label, so a size from the caller has to be applied
    // after it. A part left at -1 keeps what the label gave: (80, -1) sets the width and leaves
    // the height.
    SetLabel(label);
    if (size != wxDefaultSize)
        SetSize(size);
    return true;
}

void VDwxCustomButton::SetValue(int value)
{
    Value = value;
    // The resting look follows from Value, by the same rule as in OnLeftUp and OnLeaveWindow. No
    // button command is sent from here.
    State = value != 0 ? StatePressed : StateNormal;
    Refresh(false);
    Update();
}

void VDwxCustomButton::Redraw()
{
    // Painting through a client DC is not reliable on every toolkit port; an
    // immediate repaint of the invalidated area shows the new state at once.
    Refresh(true);
    Update();
}

void VDwxCustomButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    InvalidateBestSize();
    // GetBestSize does not go below the minimum size, so the minimum of the previous label is
    // lifted first; otherwise a shorter label could not shrink the button. With an empty label the
    // best size is (-1, -1), which sets no minimum and keeps the current size.
    SetMinSize(wxDefaultSize);
    const wxSize best = GetBestSize();
    SetMinSize(best);
    SetSize(best);
    Refresh(true);
}

// State changes only when the button crosses between enabled and disabled. A pressed or hovering
// button that is told it is enabled keeps its state.
void VDwxCustomButton::SyncDisabledState(bool enabled)
{
    if (!enabled && State != StateDisabled)
        State = StateDisabled;
    else if (enabled && State == StateDisabled)
        State = StateNormal;
}

bool VDwxCustomButton::Enable(bool enable)
{
    // State is brought in line before the base class acts, so a repaint that the base call causes
    // already shows the new look.
    SyncDisabledState(enable);
    Refresh(false);
    const bool result = wxControl::Enable(enable);
    Refresh(false);
    return result;
}

wxSize VDwxCustomButton::DoGetBestSize() const
{
    const wxString label = GetLabel();
    if (label.empty())
        return wxSize(-1, -1);
    const wxSize text = LabelExtent();
    // A text of 40 by 12 with margins of 2 gives 44 by 16.
    return wxSize(text.x + 2 * MarginX, text.y + 2 * MarginY);
}

void VDwxCustomButton::OnPaint(wxPaintEvent&)
{
    // The paint DC lives outside the try block, so the focus ring can still be drawn with it after
    // Draw has failed.
    wxPaintDC dc(this);
    PrepareDC(dc);
    try
    {
        Draw(dc);
    }
    catch (const VDError&)
    {
        // Already logged by the error itself; the control stays as painted so far.
    }
    // Whatever a button draws, the keyboard's place is ringed in the selection colour.
    if (HasFocus())
        DrawFocusRing(dc, GetClientSize());
}

void VDwxCustomButton::OnFocusChange(wxFocusEvent& event)
{
    Refresh();
    // Skipping lets the toolkit do its own focus handling as well.
    event.Skip();
}

void VDwxCustomButton::SetKeyboardStop(bool stop)
{
    KeyboardStop = stop;
    // The toolkit's own Tab order asks the widget.
    SetCanFocus(stop);
}

void VDwxCustomButton::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Keys that do not press the button are skipped, so that Tab and shortcuts keep working. Shift
    // counts as a modifier here too.
    if (event.HasAnyModifiers() || State == StateDisabled || !IsEnabled() ||
        (code != WXK_RETURN && code != WXK_NUMPAD_ENTER && code != WXK_SPACE))
    {
        event.Skip();
        return;
    }
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    // The command is queued, so its receiver runs only after this key handler has returned.
    GetEventHandler()->AddPendingEvent(command);
}

// Each guard runs one virtual handler; a VDError stays on this side of the
// toolkit's callbacks (the error has logged itself).
#define VDWX_GUARDED_HANDLER(Guard, Handler)                                                                 \
    void VDwxCustomButton::Guard(wxMouseEvent& event)                                                        \
    {                                                                                                        \
        try                                                                                                  \
        {                                                                                                    \
            Handler(event);                                                                                  \
        }                                                                                                    \
        catch (const VDError&)                                                                               \
        {                                                                                                    \
        }                                                                                                    \
    }

// A handler that throws before it skips its event leaves the event marked as handled, so it goes
// no further.
VDWX_GUARDED_HANDLER(OnLeftDownGuard, OnLeftDown)
VDWX_GUARDED_HANDLER(OnLeftUpGuard, OnLeftUp)
VDWX_GUARDED_HANDLER(OnLeaveWindowGuard, OnLeaveWindow)
VDWX_GUARDED_HANDLER(OnEnterWindowGuard, OnEnterWindow)
VDWX_GUARDED_HANDLER(OnMouseEventGuard, OnMouseEvent)
#undef VDWX_GUARDED_HANDLER

void VDwxCustomButton::Draw(wxDC& dc)
{
    // The normal and disabled states keep both transparent tools, so nothing is painted behind
    // their label. Pressed fills without an outline, hover fills with one.
    wxBrush brush = *wxTRANSPARENT_BRUSH;
    wxPen pen = *wxTRANSPARENT_PEN;
    if (State == StatePressed)
        brush = *wxRED_BRUSH;
    else if (State == StateHover)
    {
        brush = *wxLIGHT_GREY_BRUSH;
        pen = *wxGREY_PEN;
    }
    dc.SetBrush(brush);
    dc.SetPen(pen);
    const wxSize size = dc.GetSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!GetLabel().empty())
        DrawLabel(dc);
}

wxFont VDwxCustomButton::LabelFont(const wxFont& base) const
{
    // The changes below are made to a copy; the caller's font stays as it is. A DC without a valid
    // font falls back to the control's own.
    wxFont font = base.IsOk() ? base : GetFont();
    if (LabelPointSize > 0)
        font.SetPointSize(LabelPointSize);
    font.MakeBold();
    return font;
}

void VDwxCustomButton::SelectLabelFont(wxDC& dc) const
{
    dc.SetFont(LabelFont(dc.GetFont()));
}

wxSize VDwxCustomButton::LabelExtent() const
{
    // Measured as drawn: a label measured in the plain font is cut off when
    // it is drawn bold.
    const wxFont font = LabelFont(GetFont());
    int width = 0, height = 0;
    GetTextExtent(GetLabel(), &width, &height, nullptr, nullptr, &font);
    return wxSize(width, height);
}

void VDwxCustomButton::DrawLabel(wxDC& dc)
{
    // The font must be selected before GetLabelPosition runs, because that measures the text with
    // whatever font the DC holds.
    SelectLabelFont(dc);
    dc.DrawText(GetLabel(), GetLabelPosition(dc));
}

// Places the label inside the margins; without a centre, bottom or right flag it stays at the top
// left, and centring wins over the other two. With width 100, margin 2 and text 40, centring gives
// (100 - 4 - 40 + 1) / 2 = 28, plus the margin 30; right alignment gives 56 + 2 = 58, so the text
// ends at 98.
wxPoint VDwxCustomButton::GetLabelPosition(wxDC& dc)
{
    const wxSize size = dc.GetSize();
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(GetLabel(), &tw, &th);
    int y = 0;
    if (ButtonStyle & VDCB_LABEL_VCENTER)
        y = (size.y - 2 * MarginY - th + 1) / 2;
    else if (ButtonStyle & VDCB_LABEL_BOTTOM)
        y = size.y - 2 * MarginY - th;
    int x = 0;
    if (ButtonStyle & VDCB_LABEL_HCENTER)
        x = (size.x - 2 * MarginX - tw + 1) / 2;
    else if (ButtonStyle & VDCB_LABEL_RIGHT)
        x = size.x - 2 * MarginX - tw;
    return wxPoint(x + MarginX, y + MarginY);
}

void VDwxCustomButton::OnLeftDown(wxMouseEvent&)
{
    if (State == StateDisabled)
        return;
    // Only the look changes here. The command waits for the release, and Value stays untouched so
    // that leaving the button can restore the resting state.
    State = StatePressed;
    Redraw();
}

void VDwxCustomButton::OnLeftUp(wxMouseEvent&)
{
    // Hover counts as well as pressed: dragging out and back in with the button held turns pressed
    // into hover, and the release still clicks.
    if (State != StatePressed && State != StateHover)
        return;
    // Value is read, not flipped; changing a toggle is left to SetValue.
    State = Value != 0 ? StatePressed : StateNormal;
    Redraw();
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    GetEventHandler()->AddPendingEvent(command);
}

void VDwxCustomButton::OnLeaveWindow(wxMouseEvent& event)
{
    if (ButtonStyle & VDCB_FORWARD_LEAVE)
        ForwardToParent(event);
    if (State == StatePressed || State == StateHover)
    {
        State = Value != 0 ? StatePressed : StateNormal;
        Redraw();
    }
}

void VDwxCustomButton::OnEnterWindow(wxMouseEvent& event)
{
    if (ButtonStyle & VDCB_FORWARD_ENTER)
        ForwardToParent(event);
    // IsEnabled also reports a disabled parent, a change that does not pass through Enable of this
    // control, so the state is checked again on entry.
    SyncDisabledState(IsEnabled());
    Refresh(false);
    if (State != StateDisabled)
    {
        State = StateHover;
        Redraw();
    }
}

void VDwxCustomButton::OnMouseEvent(wxMouseEvent& event)
{
    if (ButtonStyle & VDCB_FORWARD_MOUSE)
        ForwardToParent(event);
    event.Skip();
}

void VDwxCustomButton::ForwardToParent(const wxMouseEvent& event)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxMouseEvent copy(event);
    // The parent expects its own client coordinates, so the position goes through screen
    // coordinates: for a button at (50, 20) in its parent, (5, 5) becomes (55, 25).
    copy.SetPosition(parent->ScreenToClient(ClientToScreen(event.GetPosition())));
    parent->GetEventHandler()->AddPendingEvent(copy);
}

// The four specific mouse handlers come first and do not skip, so the generic
// mouse handler only sees the other mouse events. The table calls guards that
// dispatch to the virtual handlers, so that derived classes replace a handler
// without touching the table and no error escapes into the toolkit.
// clang-format off
wxBEGIN_EVENT_TABLE(VDwxCustomButton, wxControl)
    EVT_PAINT(VDwxCustomButton::OnPaint)
    EVT_SET_FOCUS(VDwxCustomButton::OnFocusChange)
    EVT_KILL_FOCUS(VDwxCustomButton::OnFocusChange)
    EVT_KEY_DOWN(VDwxCustomButton::OnKeyDown)
    EVT_LEFT_DOWN(VDwxCustomButton::OnLeftDownGuard)
    EVT_LEFT_UP(VDwxCustomButton::OnLeftUpGuard)
    EVT_LEAVE_WINDOW(VDwxCustomButton::OnLeaveWindowGuard)
    EVT_ENTER_WINDOW(VDwxCustomButton::OnEnterWindowGuard)
    EVT_MOUSE_EVENTS(VDwxCustomButton::OnMouseEventGuard)
wxEND_EVENT_TABLE()
