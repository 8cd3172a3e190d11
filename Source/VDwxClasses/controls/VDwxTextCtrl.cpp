/*
 * Treats each "$[...]" run in a text field as one unit for the caret, the mouse and deletion. The
 * key and mouse handlers read the current text, ask FindPlaceholder for the range around a
 * position, and then either set the selection themselves or skip the event to the native control.
 * No placeholder positions are stored, so text changed by typing, pasting or InsertText needs no
 * bookkeeping.
 */
#include "controls/VDwxTextCtrl.h"

#include "controls/VDwxGuardedCall.h"

namespace
{
long Clamp(long value, long low, long high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

VDwxTextCtrl::VDwxTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                           const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, position, size, style, validator, name)
{
    wxFont font = GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    DefaultAttr.SetFont(font);
    DefaultAttr.SetTextColour(wxColour(0, 0, 0));
    DefaultAttr.SetBackgroundColour(wxColour(255, 255, 255));
    SetDefaultStyle(DefaultAttr);
    Bind(wxEVT_KEY_UP, &VDwxTextCtrl::OnKeyUp, this);
    Bind(wxEVT_KEY_DOWN, &VDwxTextCtrl::OnKeyDown, this);
    Bind(wxEVT_LEFT_UP, &VDwxTextCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &VDwxTextCtrl::OnMouse, this);
    Bind(wxEVT_MOTION, &VDwxTextCtrl::OnMouse, this);
    Bind(wxEVT_TEXT, &VDwxTextCtrl::OnTextEvent, this);
    Bind(wxEVT_TEXT_PASTE, &VDwxTextCtrl::OnTextEvent, this);
}

VDwxTextCtrl::~VDwxTextCtrl()
{
    Unbind(wxEVT_KEY_UP, &VDwxTextCtrl::OnKeyUp, this);
    Unbind(wxEVT_KEY_DOWN, &VDwxTextCtrl::OnKeyDown, this);
    Unbind(wxEVT_LEFT_UP, &VDwxTextCtrl::OnMouse, this);
    Unbind(wxEVT_LEFT_DOWN, &VDwxTextCtrl::OnMouse, this);
    Unbind(wxEVT_MOTION, &VDwxTextCtrl::OnMouse, this);
    Unbind(wxEVT_TEXT, &VDwxTextCtrl::OnTextEvent, this);
    Unbind(wxEVT_TEXT_PASTE, &VDwxTextCtrl::OnTextEvent, this);
}

// One pass from the left: s holds the latest opening not yet closed, and inside is settled when i
// reaches t. In "a$[b]c" the positions 2 to 4 give [1, 5), while 1 and 5 lie outside. The loop
// covers 1 to n - 1, so t at or below 0, or at n and beyond, is outside.
VDwxPlaceholderRange VDwxTextCtrl::FindPlaceholder(const wxString& text, long t)
{
    VDwxPlaceholderRange range;
    const long n = static_cast<long>(text.length());
    long s = -1;
    bool inside = false;
    for (long i = 1; i < n; ++i)
    {
        if (text[i - 1] == '$' && text[i] == '[')
            s = i - 1; // a later opening replaces an unclosed one
        // Tested before the closing bracket resets s, so the position just before that bracket
        // still counts as inside.
        if (i == t)
            inside = s != -1;
        if (text[i] == ']')
        {
            if (inside)
            {
                range.inside = true;
                range.start = s;
                range.end = i + 1;
                return range;
            }
            s = -1;
        }
    }
    if (inside)
    {
        range.inside = true;
        range.start = s;
        range.end = n;
    }
    return range;
}

void VDwxTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            const wxString text = GetValue();
            const long n = static_cast<long>(text.length());
            const long p = Clamp(GetInsertionPoint(), 0, n);
            const int key = event.GetKeyCode();
            // The position the key would reach, not the caret's own. In "a$[b]c" with the caret at
            // 5, Left gives t = 4, which is inside, so the caret goes to 1; Right from 1 gives t =
            // 2 and goes to 5. The event is then not skipped, or the native control would move the
            // caret one further.
            long t = p;
            if (key == WXK_BACK || key == WXK_LEFT)
                t = p - 1;
            else if (key == WXK_DELETE || key == WXK_RIGHT)
                t = p + 1;
            const VDwxPlaceholderRange range = FindPlaceholder(text, t);
            if (key == WXK_BACK || key == WXK_DELETE)
            {
                // The default handling then removes the selection: the placeholder as a whole.
                if (range.inside)
                    SetSelection(range.start, range.end);
                event.Skip();
            }
            else if ((key == WXK_LEFT || key == WXK_RIGHT) && range.inside)
            {
                const long to = Clamp(key == WXK_LEFT ? range.start : range.end, 0, n);
                SetSelection(to, to);
            }
            else
                event.Skip();
        });
}

void VDwxTextCtrl::OnKeyUp(wxKeyEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            const wxString text = GetValue();
            const long p = Clamp(GetInsertionPoint(), 0, static_cast<long>(text.length()));
            const int key = event.GetKeyCode();
            // Looks at the caret where it now stands, without the step to a neighbour that
            // OnKeyDown makes.
            const VDwxPlaceholderRange range = FindPlaceholder(text, p);
            if ((key == WXK_LEFT || key == WXK_RIGHT) && range.inside)
                SetSelection(range.start, range.end);
            else
                event.Skip();
        });
}

void VDwxTextCtrl::OnMouse(wxMouseEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            long from = 0;
            long to = 0;
            GetSelection(&from, &to);
            // A press while text is selected is left to the native control.
            if (event.LeftDown() && from < to)
            {
                event.Skip();
                return;
            }
            // Dragging never extends a selection across part of a placeholder.
            if (event.GetEventType() == wxEVT_MOTION)
                return;
            // A click on a placeholder is not skipped below, so the native control would not take
            // the focus by itself.
            if (!HasFocus())
                SetFocus();
            long column = 0;
            long row = 0;
            if (HitTest(event.GetPosition(), &column, &row) == wxTE_HT_UNKNOWN)
            {
                event.Skip();
                return;
            }
            const VDwxPlaceholderRange range = FindPlaceholder(GetValue(), column);
            if (range.inside)
                SetSelection(range.start, range.end);
            else
                event.Skip();
        });
}

void VDwxTextCtrl::OnTextEvent(wxCommandEvent& event)
{
    // The bindings name a virtual member, so an override in a derived class receives these events
    // and must skip them too if others are to see them.
    event.Skip();
}

void VDwxTextCtrl::InsertText(const wxString& text)
{
    const wxString value = GetValue();
    const long n = static_cast<long>(value.length());
    long a = 0;
    long b = 0;
    GetSelection(&a, &b);
    if (a >= b)
        a = b = GetInsertionPoint();
    // The end is clamped from a upwards, which keeps the range ordered. Inserting "X" over [1, 3)
    // of "abcd" gives "aXd" with the caret at 2.
    a = Clamp(a, 0, n);
    b = Clamp(b, a, n);
    ChangeValue(value.Mid(0, a) + text + value.Mid(b));
    const long caret = a + static_cast<long>(text.length());
    SetSelection(caret, caret);
}
