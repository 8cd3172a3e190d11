/*
 * Turns mouse, wheel and menu input on colour patches into messages, and applies incoming messages
 * to the highlight, the marks and the scroll position. The input handlers find a patch with
 * HitTest and report it through Send, while HandleMessage works in the other direction and sends
 * nothing back. Marks live in two parallel vectors plus a map from patch index to slot, which
 * SetMarks keeps in step and GetMark reads. DrawPatch lays the outline chosen by GetMarkColour
 * over the base class's fill. OnRightDown keeps the click position, from which OnMenuCommand later
 * finds the patch.
 */
#include "graph/VDwxColorPatchesExPane.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <wx/menu.h>
#include <wx/textdlg.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"

// The menu range runs from IdEdit to IdAppend; a new id has to lie between them to reach
// OnMenuCommand.
wxBEGIN_EVENT_TABLE(VDwxColorPatchesExPane, VDwxColorPatchesPane)
    EVT_LEFT_DCLICK(VDwxColorPatchesExPane::OnLeftDClick) EVT_LEFT_DOWN(VDwxColorPatchesExPane::OnLeftDown)
        EVT_MENU_RANGE(VDwxColorPatchesExPane::IdEdit, VDwxColorPatchesExPane::IdAppend,
                       VDwxColorPatchesExPane::OnMenuCommand)
            EVT_MOUSEWHEEL(VDwxColorPatchesExPane::OnMouseWheel)
                EVT_MOTION(VDwxColorPatchesExPane::OnMouseMove)
                    EVT_RIGHT_DOWN(VDwxColorPatchesExPane::OnRightDown) wxEND_EVENT_TABLE()

                        namespace
{
    // Command code sent as value2 of MsgPatchData for each positional menu command.
    int MenuCommandCode(int id)
    {
        switch (id)
        {
        case VDwxColorPatchesExPane::IdEdit:
            return 3;
        case VDwxColorPatchesExPane::IdDelete:
            return 4;
        case VDwxColorPatchesExPane::IdAdd:
            return 5;
        case VDwxColorPatchesExPane::IdCut:
            return 6;
        case VDwxColorPatchesExPane::IdCopy:
            return 7;
        case VDwxColorPatchesExPane::IdPaste:
            return 8;
        case VDwxColorPatchesExPane::IdSpectrum:
            return 9;
        case VDwxColorPatchesExPane::IdClearSelection:
            return 11;
        case VDwxColorPatchesExPane::IdInvertSelection:
            return 12;
        case VDwxColorPatchesExPane::IdSetReference:
            return 13;
        case VDwxColorPatchesExPane::IdSetSample:
            return 14;
        default:
            // Tells OnMenuCommand to ignore the id. IdFind and IdAppend have no code here because
            // they are handled before the lookup.
            return -1;
        }
    }

    // The next integer of a blank-separated list, held within the int range; a word that is
    // no number reads as 0. False at the end of the text.
    bool NextInteger(const char*& cursor, long long* value)
    {
        while (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r')
            ++cursor;
        if (!*cursor)
            return false;
        char* end = nullptr;
        errno = 0;
        // A number that is too large stops at the end of the long long range; the callers narrow
        // it further themselves.
        const long long number = std::strtoll(cursor, &end, 10);
        // The word is skipped as a whole, or the caller's loop would stay on it for ever. "12abc x
        // 7" reads as 12, 0, 7.
        if (end == cursor)
        {
            *value = 0;
            while (*cursor && *cursor != ' ' && *cursor != '\t' && *cursor != '\n' && *cursor != '\r')
                ++cursor;
            return true;
        }
        *value = number;
        cursor = end;
        // Trailing characters of a word belong to it.
        while (*cursor && *cursor != ' ' && *cursor != '\t' && *cursor != '\n' && *cursor != '\r')
            ++cursor;
        return true;
    }

    int HeldInt(long long value)
    {
        // 3000000000 becomes 2147483647 instead of wrapping to a negative index.
        return int(std::max<long long>(std::numeric_limits<int>::min(),
                                       std::min<long long>(std::numeric_limits<int>::max(), value)));
    }

    wxString MenuText(const char* text)
    {
        const VDString translated = VDLanguage::Get()->GetText(text, text);
        return wxString::FromUTF8(translated.c_str());
    }

    int ColourSum(const wxColour& colour)
    {
        // The channels are promoted to int before the addition, so the sum reaches 765 without
        // wrapping.
        return colour.Red() + colour.Green() + colour.Blue();
    }
} // namespace

VDwxColorPatchesExPane::VDwxColorPatchesExPane(wxWindow* parent, wxWindowID id, const wxSize& size,
                                               int64_t endpointId, int styleFlags)
    : VDwxColorPatchesPane(parent, id, size, styleFlags), VDCommObject(endpointId, true)
{
}

VDwxColorPatchesExPane::~VDwxColorPatchesExPane()
{
    MarkIndexes.clear();
    MarkColours.clear();
    MarkPosition.clear();
    // The endpoint leaves the registry before the window goes.
    VDCommUnregister(this);
}

VDCastBase* VDwxColorPatchesExPane::Cast(const char* className)
{
    // Unknown names go on through VDCommObject, the messaging base, not through the window base.
    return IsClassName(className, "VDwxColorPatchesExPane") ? this : VDCommObject::Cast(className);
}

const char* VDwxColorPatchesExPane::ClassName() const
{
    return "VDwxColorPatchesExPane";
}

void VDwxColorPatchesExPane::SetHighlight(int index)
{
    // Moving within one patch, or a message repeating the present highlight, costs no redraw.
    if (index == Highlight)
        return;
    const int previous = Highlight;
    // Set before the redraw, since GetMarkColour reads it to decide which patch gets the highlight
    // outline.
    Highlight = index;
    RedrawHighlightChange(previous, index);
}

void VDwxColorPatchesExPane::RedrawHighlightChange(int previous, int next)
{
    // Both are bounded by the patches shown: a highlight past them has nothing to draw.
    const int count = GetPatchCount();
    // GetPatchCount is virtual, so a derived pane may allow fewer patches here than the data
    // holds. -1 stands for no highlight and fails the first test.
    if (previous >= 0 && previous < count)
        RedrawPatchNow(previous);
    if (next >= 0 && next < count)
        RedrawPatchNow(next);
}

// The text holds red, green and blue, then patch indexes. "255 0 0 3 7" leaves 3 and 7 as the only
// red marks, "255 0 0" alone removes the red ones, and an empty text removes the marks of all
// colours.
void VDwxColorPatchesExPane::SetMarks(const VDString& text)
{
    const char* cursor = text.c_str();
    if (text.IsEmpty())
    {
        MarkIndexes.clear();
        MarkColours.clear();
        MarkPosition.clear();
    }
    else
    {
        int rgb[3] = {0, 0, 0};
        for (int& channel : rgb)
        {
            long long value = 0;
            // Channels missing from the text stay 0, and -1 reads as 255.
            if (NextInteger(cursor, &value))
                channel = int(static_cast<unsigned long long>(value) & 0xFF);
        }
        const wxColour colour(rgb[0], rgb[1], rgb[2], 255);
        // Every mark of this colour goes first; the order of the others is kept.
        size_t kept = 0;
        for (size_t i = 0; i < MarkIndexes.size(); ++i)
        {
            // Packs in place: with marks 3 red, 5 blue and 7 red and a new red list, 5 moves to
            // slot 0 and kept ends at 1. kept never passes i, so no unread entry is overwritten.
            if (MarkColours[i] == colour)
                continue;
            MarkIndexes[kept] = MarkIndexes[i];
            MarkColours[kept] = MarkColours[i];
            ++kept;
        }
        if (kept != MarkIndexes.size())
        {
            MarkIndexes.resize(kept);
            MarkColours.resize(kept);
            // The remaining marks have moved to other slots, so the old positions no longer hold
            // and the map is rebuilt.
            MarkPosition.clear();
            for (size_t i = 0; i < kept; ++i)
                MarkPosition[MarkIndexes[i]] = i;
        }
        long long value = 0;
        while (NextInteger(cursor, &value))
        {
            const int index = HeldInt(value);
            // The slot offered is the one the push_back below will fill. If the index already has
            // a mark, emplace leaves the map alone and the mark just changes colour, so an index
            // has one mark at most.
            const auto found = MarkPosition.emplace(index, MarkIndexes.size());
            if (!found.second)
            {
                MarkColours[found.first->second] = colour;
                continue;
            }
            // Both vectors must grow together, since one slot number serves both. The index is not
            // checked against the patch count.
            MarkIndexes.push_back(index);
            MarkColours.push_back(colour);
        }
    }
    Refresh(false);
}

bool VDwxColorPatchesExPane::GetMark(int index, wxColour* colour) const
{
    const auto found = MarkPosition.find(index);
    if (found == MarkPosition.end())
        return false;
    // A null colour is allowed for callers that merely ask whether the patch is marked.
    if (colour)
        *colour = MarkColours[found->second];
    return true;
}

// Moves a mark away from a colour it would blend into. Red 255, 0, 0 on 250, 10, 10 differs by 25
// and has a sum of 255, so it is lightened to 255, 127, 127; a light mark is halved instead.
void VDwxColorPatchesExPane::AdjustMarkContrast(wxColour* mark, const wxColour& reference) const
{
    const int difference = std::abs(mark->Red() - reference.Red()) +
                           std::abs(mark->Green() - reference.Green()) +
                           std::abs(mark->Blue() - reference.Blue());
    if (difference >= 128)
        return;
    if (ColourSum(*mark) > 383)
        *mark = wxColour(mark->Red() / 2, mark->Green() / 2, mark->Blue() / 2, 255);
    else
        *mark = wxColour((mark->Red() + 255) / 2, (mark->Green() + 255) / 2, (mark->Blue() + 255) / 2, 255);
}

// The highlight comes before a mark, and a mark before the plain patch colour. *outline is set in
// each case, so it needs no preset.
void VDwxColorPatchesExPane::GetMarkColour(int index, wxColour* outline) const
{
    const wxColour base = GetPatchColour(index);
    if (index == Highlight)
    {
        *outline = ColourSum(base) > 383 ? *wxBLACK : *wxWHITE;
        return;
    }
    wxColour mark;
    if (!GetMark(index, &mark))
    {
        *outline = base;
        return;
    }
    AdjustMarkContrast(&mark, base);
    *outline = mark;
}

void VDwxColorPatchesExPane::GetPatchColours(int index, wxColour* colour, wxColour* outline) const
{
    *colour = GetPatchColour(index);
    GetMarkColour(index, outline);
}

void VDwxColorPatchesExPane::DrawPatch(wxDC& dc, int index, const wxRect& rect)
{
    VDwxColorPatchesPane::DrawPatch(dc, index, rect);
    wxColour outline;
    GetMarkColour(index, &outline);
    // Style 2 doubles the outline at all times, style 0 as soon as any mark exists. Unmarked
    // patches are then doubled too, but in their own colour.
    const bool doubled = MarkStyle == 2 || (MarkStyle == 0 && !MarkIndexes.empty());
    // The fill's own pen already drew an outline in the patch colour.
    if (!doubled && outline == GetPatchColour(index))
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(outline, 1));
    dc.DrawRectangle(rect);
    if (doubled)
        dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
}

void VDwxColorPatchesExPane::Send(int32_t code, int64_t value, int64_t value2, const VDString& text)
{
    // GetId is qualified because wxWindow has one as well; the message must carry the endpoint id,
    // not the window id. Note that the text goes before value2.
    SendToApp(VDCommMessage(code, VDCommObject::GetId(), value, text, value2));
}

void VDwxColorPatchesExPane::OnMouseMove(wxMouseEvent& event)
{
    if (!Interactive || event.AltDown())
    {
        event.Skip();
        return;
    }
    // Mouse positions are relative to the visible part, so the scroll offset is added before the
    // hit test against the whole virtual area.
    const int index = HitTest(CalcUnscrolledPosition(event.GetPosition()), GetVirtualSize());
    // A message goes out when the patch changes, not for each mouse move.
    if (index == Highlight)
        return;
    // Highlighted here before reporting, so an answer naming the same patch finds nothing left to
    // do.
    SetHighlight(index);
    const bool buttonHeld = event.ButtonIsDown(wxMOUSE_BTN_ANY);
    Send(MsgPatchData, index, buttonHeld ? 1 : 0);
}

void VDwxColorPatchesExPane::OnMouseWheel(wxMouseEvent& event)
{
    if (!Interactive || event.AltDown())
    {
        event.Skip();
        return;
    }
    int step = event.GetLinesPerAction();
    // Turning the wheel forward gives a positive rotation and must lead towards the top: three
    // lines take row 5 to row 2.
    if (event.GetWheelRotation() >= 0)
        step = -step;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    int pixelsX = 0, pixelsY = 0;
    GetScrollPixelsPerUnit(&pixelsX, &pixelsY);
    // The part that does not fit in the window. With 1000 pixels in all, 400 visible and 10 per
    // unit, the last start position is 60.
    const wxSize room = GetVirtualSize() - GetClientSize();
    if (event.ControlDown())
    {
        // A unit of 0 means this direction does not scroll; the test also avoids a division by
        // zero.
        const int limit = pixelsX > 0 ? std::max(0, room.x / pixelsX) : 0;
        x = std::max(0, std::min(limit, x + step));
    }
    else
    {
        const int limit = pixelsY > 0 ? std::max(0, room.y / pixelsY) : 0;
        y = std::max(0, std::min(limit, y + step));
    }
    Scroll(x, y);
}

void VDwxColorPatchesExPane::OnLeftDown(wxMouseEvent& event)
{
    if (!Interactive)
    {
        event.Skip();
        return;
    }
    const int index = HitTest(CalcUnscrolledPosition(event.GetPosition()), GetVirtualSize());
    CurrentPatch = index;
    // Value 1 is also what OnMouseMove sends while a button is held, so a press and a drag report
    // patches alike.
    Send(MsgPatchData, index, 1);
    Send(MsgPatchSpectrum, index, 0);
    SetFocus();
}

void VDwxColorPatchesExPane::OnLeftDClick(wxMouseEvent& event)
{
    if (!Interactive)
    {
        event.Skip();
        return;
    }
    const int index = HitTest(CalcUnscrolledPosition(event.GetPosition()), GetVirtualSize());
    // CurrentPatch is not set here, because the press that begins a double click has already gone
    // through OnLeftDown.
    Send(MsgPatchData, index, 2);
    SetFocus();
}

// The flag is unnamed because this menu has no alternative form. The table order is the menu
// order, and the caller deletes the result.
wxMenu* VDwxColorPatchesExPane::BuildContextMenu(bool) const
{
    struct Entry
    {
        int flag;
        int id;
        const char* text;
    };
    static const Entry kEdits[] = {
        {MenuEdit, IdEdit, "Edit..."}, {MenuAdd, IdAdd, "Add"},    {MenuDelete, IdDelete, "Delete"},
        {MenuCut, IdCut, "Cut"},       {MenuCopy, IdCopy, "Copy"}, {MenuPaste, IdPaste, "Paste"},
    };
    wxMenu* menu = new wxMenu;
    for (const Entry& entry : kEdits)
    {
        if (MenuFlagBits & entry.flag)
            menu->Append(entry.id, MenuText(entry.text));
    }
    // Needs both the menu flag and the state that HandleMessage last received for it.
    if ((MenuFlagBits & MenuSpectrum) && SpectrumAvailable)
    {
        menu->AppendSeparator();
        menu->Append(IdSpectrum, MenuText("Spectrum Dialog"));
    }
    if (MenuFlagBits & (MenuSetReference | MenuSetSample))
        menu->AppendSeparator();
    if (MenuFlagBits & MenuSetReference)
        menu->Append(IdSetReference, MenuText("Set Reference"));
    if (MenuFlagBits & MenuSetSample)
        menu->Append(IdSetSample, MenuText("Set Sample"));
    if (MenuFlagBits & (MenuFindAndClear | MenuInvert | 0x1000 | MenuAppend))
        menu->AppendSeparator();
    if (MenuFlagBits & MenuAppend)
        menu->Append(IdAppend, MenuText("Append..."));
    if (MenuFlagBits & MenuFindAndClear)
    {
        menu->Append(IdFind, MenuText("Find..."));
        menu->Append(IdClearSelection, MenuText("Clear Selection"));
    }
    if (MenuFlagBits & MenuInvert)
        menu->Append(IdInvertSelection, MenuText("Invert Selection"));
    return menu;
}

void VDwxColorPatchesExPane::OnRightDown(wxMouseEvent& event)
{
    if (!Interactive || !(MenuFlagBits & MenuOn))
    {
        event.Skip();
        return;
    }
    // Kept for OnMenuCommand: by the time an entry is chosen, the pointer is over the menu and no
    // longer on the patch.
    MenuPosition = event.GetPosition();
    wxMenu* menu = BuildContextMenu(event.AltDown() || event.ShiftDown());
    PopupContextMenu(*menu, MenuPosition);
    // PopupMenu does not take the menu over, so it is deleted here after the popup has ended.
    delete menu;
}

void VDwxColorPatchesExPane::PopupContextMenu(wxMenu& menu, const wxPoint& position)
{
    PopupMenu(&menu, position);
}

wxString VDwxColorPatchesExPane::AskFindText()
{
    return wxGetTextFromUser("Enter search text:", "Find", wxEmptyString, this);
}

void VDwxColorPatchesExPane::OnMenuCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == IdFind)
    {
        const wxString answer = AskFindText();
        // wxGetTextFromUser returns an empty string for Cancel too, so both cases send nothing.
        if (!answer.empty())
            Send(MsgPatchFind, 0, 0, VDString(answer.utf8_str().data()));
        return;
    }
    if (id == IdAppend)
    {
        // Code 10 goes first, then 3, the code of IdEdit, for the last patch. If the count has
        // grown from 24 to 25 by then, that is index 24.
        Send(MsgPatchData, 0, 10);
        // The library may have added the patch during the first call.
        Send(MsgPatchData, GetPatchCount() - 1, 3);
        return;
    }
    const int code = MenuCommandCode(id);
    // A negative position means there is no right click left to act on, so the command has no
    // patch.
    if (code < 0 || MenuPosition.x < 0 || MenuPosition.y < 0)
        return;
    const int index = HitTest(CalcUnscrolledPosition(MenuPosition), GetVirtualSize());
    Send(MsgPatchData, index, code);
    SetFocus();
    // Uses up the position, so a later command cannot act on the patch of an old click.
    MenuPosition = wxPoint(-1, -1);
}

void VDwxColorPatchesExPane::HandleMessage(const VDCommMessage& message)
{
    switch (message.GetCode())
    {
    case MsgCommandState:
        // Other command states are ignored here. A change shows in the next menu that is built,
        // not in one already open.
        if (message.GetValue() == 4690)
            SpectrumAvailable = message.GetText().ToBool();
        break;
    case MsgWindowCommand:
    {
        const VDString text = message.GetText();
        if (text.GetToken(0, false) == "ScrollToPatch")
        {
            // "ScrollToPatch 12" makes 12 the current patch and then scrolls to it; the highlight
            // stays where it is.
            CurrentPatch = text.GetToken(1, false).ToInt();
            ScrollToPatch(CurrentPatch);
        }
        break;
    }
    case MsgPatchData:
        // Calls SetHighlight without Send, so a highlight coming from outside is not reported back
        // and cannot circle.
        SetHighlight(HeldInt(message.GetValue()));
        break;
    case MsgPatchUpdate:
        SetMarks(message.GetText());
        break;
    default:
        break;
    }
}
