/*
 * Paints patches from two packed RGB buffers kept beside the base class's patch data, one for
 * references and one for an optional overlay. SetReferenceData and SetOverlayData parse a text
 * list and refill their buffer, and DrawPatch reads the result: an overlay hides both triangles,
 * otherwise the pair is drawn. Highlight changes redraw the two patches concerned and push the
 * colour pair to the linked swatch. Menu entries come from one table, and a chosen entry leaves as
 * a text command through Send.
 */
#include "graph/VDwxCmpColorPatchesPane.h"

#include <algorithm>
#include <cstring>

#include <wx/menu.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "graph/VDwxColorPane.h"

// OnMenuCommand is virtual, so the base table's id range lands in this class's override too; ids
// without a row in kCopyCommands are ignored there.
wxBEGIN_EVENT_TABLE(VDwxCmpColorPatchesPane, VDwxColorPatchesExPane)
    EVT_MENU_RANGE(VDwxCmpColorPatchesPane::IdCopyMarkedReference,
                   VDwxCmpColorPatchesPane::IdCopyUnmarkedSample, VDwxCmpColorPatchesPane::OnMenuCommand)
        wxEND_EVENT_TABLE()

            namespace
{
    // Three bytes per patch: index 2 reads bytes 6, 7 and 8. There is no range check here, so
    // callers must bound the index first.
    wxColour ColourAt(const std::vector<unsigned char>& colours, int index)
    {
        const unsigned char* rgb = &colours[size_t(index) * 3];
        return wxColour(rgb[0], rgb[1], rgb[2], 255);
    }

    wxColour HighlightOutline(const wxColour& base)
    {
        // The channel sum runs from 0 to 765, so 384 is the middle: grey 128, 128, 128 just
        // reaches it and gets a black outline.
        return base.Red() + base.Green() + base.Blue() >= 384 ? *wxBLACK : *wxWHITE;
    }

    wxString MenuText(const char* text)
    {
        const VDString translated = VDLanguage::Get()->GetText(text, text);
        return wxString::FromUTF8(translated.c_str());
    }

    // One row per menu entry: flag must be set in MenuFlagBits for the entry to appear, entry is
    // the label before translation, and command is the text that is sent.
    struct CopyCommand
    {
        int id;
        int flag;
        const char* entry;
        const char* command;
    };
    const CopyCommand kCopyCommands[] = {
        {VDwxCmpColorPatchesPane::IdCopyMarkedReference, VDwxCmpColorPatchesPane::MenuReferenceEntries,
         "Copy Marked Reference Data", "CopyMarkedReferenceData"},
        {VDwxCmpColorPatchesPane::IdCopyMarkedSample, VDwxCmpColorPatchesPane::MenuSampleEntries,
         "Copy Marked Sample Data", "CopyMarkedSampleData"},
        {VDwxCmpColorPatchesPane::IdCopyUnmarkedReference, VDwxCmpColorPatchesPane::MenuReferenceEntries,
         "Copy Unmarked Reference Data", "CopyUnmarkedReferenceData"},
        {VDwxCmpColorPatchesPane::IdCopyUnmarkedSample, VDwxCmpColorPatchesPane::MenuSampleEntries,
         "Copy Unmarked Sample Data", "CopyUnmarkedSampleData"},
    };
} // namespace

VDwxCmpColorPatchesPane::VDwxCmpColorPatchesPane(wxWindow* parent, wxWindowID id, const wxSize& size,
                                                 int64_t endpointId)
    : VDwxColorPatchesExPane(parent, id, size, endpointId, 0)
{
}

VDwxCmpColorPatchesPane::~VDwxCmpColorPatchesPane() = default;

VDCastBase* VDwxCmpColorPatchesPane::Cast(const char* className)
{
    return IsClassName(className, "VDwxCmpColorPatchesPane") ? this : VDwxColorPatchesExPane::Cast(className);
}

const char* VDwxCmpColorPatchesPane::ClassName() const
{
    return "VDwxCmpColorPatchesPane";
}

int VDwxCmpColorPatchesPane::GetPatchCount() const
{
    // Without references this is 0, which makes the pane count as empty; 24 patches with 20
    // references give 20.
    return std::min(PatchCount, ReferenceCount);
}

void VDwxCmpColorPatchesPane::SetOverlayData(const VDString& list)
{
    int count = 0;
    std::vector<unsigned char> colours = ParsePatchData(list, &count);
    // The old overlay goes even when the new list is refused, which brings the triangles back.
    ClearOverlayData();
    // Compared with PatchCount, not with the pairs: 24 patches and 20 references still need 24
    // overlay colours.
    if (count == PatchCount && count > 0)
    {
        OverlayColours.swap(colours);
        OverlayCount = count;
    }
    Refresh(true);
    Update();
}

wxColour VDwxCmpColorPatchesPane::GetOverlayColour(int index) const
{
    // OverlayCount is tested as well, because it was matched with PatchCount only when the overlay
    // was set.
    if (OverlayColours.empty() || index < 0 || index >= GetPatchCount() || index >= OverlayCount)
        return wxColour(0, 0, 0, 255);
    return ColourAt(OverlayColours, index);
}

// Leaves *outline alone when the patch is neither highlighted nor marked, so the caller must
// preset it. The highlight wins over a mark.
void VDwxCmpColorPatchesPane::GetOverlayMarkColour(int index, wxColour* outline) const
{
    const wxColour base = GetOverlayColour(index);
    wxColour mark;
    if (index == Highlight)
        *outline = HighlightOutline(base);
    else if (GetMark(index, &mark))
    {
        AdjustMarkContrast(&mark, base);
        *outline = mark;
    }
}

void VDwxCmpColorPatchesPane::ClearOverlayData()
{
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<unsigned char>().swap(OverlayColours);
    OverlayCount = 0;
}

void VDwxCmpColorPatchesPane::SetReferenceData(const VDString& list)
{
    bool changed = false;
    try
    {
        int count = 0;
        std::vector<unsigned char> colours = ParsePatchData(list, &count);
        // Equal counts let one length serve both buffers in memcmp. An identical list changes
        // nothing and causes no full repaint.
        if (count != ReferenceCount ||
            (!colours.empty() && !ReferenceColours.empty() &&
             std::memcmp(colours.data(), ReferenceColours.data(), size_t(count) * 3) != 0))
        {
            ClearReferenceData();
            ReferenceColours.swap(colours);
            ReferenceCount = count;
            changed = true;
        }
    }
    catch (const std::exception&)
    {
        // A list that fails to parse counts as no references, so the code below greys the swatch.
        ClearReferenceData();
        changed = true;
    }
    if (ReferenceCount > 0)
    {
        if (Highlight >= 0 && ColourPaneId > 0)
        {
            const int highlighted = Highlight;
            // SetHighlight ignores an index that is already highlighted. Going through -1 first
            // makes it pass the new reference colour to the swatch.
            SetHighlight(-1);
            SetHighlight(highlighted);
        }
    }
    else if (ColourPaneId > 0)
    {
        if (VDwxColorPane* swatch = LinkedSwatch())
            swatch->SetColours(wxColour(128, 128, 128), wxColour(128, 128, 128), 10);
    }
    if (changed)
    {
        // The number of pairs may have changed with the references, so scrolling is updated before
        // the repaint.
        UpdateScrolling();
        Refresh(true);
    }
}

wxColour VDwxCmpColorPatchesPane::GetReferenceColour(int index) const
{
    // GetPatchCount is at most ReferenceCount, so this bound also covers the buffer. White stands
    // in for a colour that does not exist.
    if (ReferenceColours.empty() || index < 0 || index >= GetPatchCount())
        return wxColour(255, 255, 255, 255);
    return ColourAt(ReferenceColours, index);
}

// Follows the same rule as GetOverlayMarkColour: *outline must be preset. Contrast is measured
// against the reference colour, so one mark may look different in the two halves.
void VDwxCmpColorPatchesPane::GetReferenceMarkColour(int index, wxColour* outline) const
{
    const wxColour base = GetReferenceColour(index);
    wxColour mark;
    if (index == Highlight)
        *outline = HighlightOutline(base);
    else if (GetMark(index, &mark))
    {
        AdjustMarkContrast(&mark, base);
        *outline = mark;
    }
}

void VDwxCmpColorPatchesPane::ClearReferenceData()
{
    std::vector<unsigned char>().swap(ReferenceColours);
    ReferenceCount = 0;
}

VDwxColorPane* VDwxCmpColorPatchesPane::LinkedSwatch() const
{
    wxWindow* parent = GetParent();
    if (ColourPaneId <= 0 || !parent)
        return nullptr;
    // Looked up on each call instead of being kept, so no pointer outlives the swatch. The cast
    // yields null for a window of another class.
    return dynamic_cast<VDwxColorPane*>(parent->FindWindow(ColourPaneId));
}

void VDwxCmpColorPatchesPane::SetHighlight(int index)
{
    // With neither overlay nor references on show, the plain highlight is enough and the swatch is
    // left alone.
    if (OverlayColours.empty() && !ShowReference)
    {
        VDwxColorPatchesExPane::SetHighlight(index);
        return;
    }
    if (ReferenceColours.empty() || index == Highlight)
        return;
    const int previous = Highlight;
    // Stored before the redraw, because the outline code compares each index with this member.
    Highlight = index;
    RedrawHighlightChange(previous, index);
    if (index < 0)
        return;
    if (VDwxColorPane* swatch = LinkedSwatch())
    {
        // SetDisplayMode does not repaint but SetColours does at once, so the mode goes first.
        swatch->SetDisplayMode(1);
        swatch->SetColours(GetPatchColour(index), GetReferenceColour(index), 10);
        swatch->Refresh(false);
        swatch->Update();
    }
}

void VDwxCmpColorPatchesPane::DrawTriangle(wxDC& dc, const wxRect& rect, const wxPoint (&outer)[3],
                                           const wxPoint (&inner)[3], const wxColour& fill,
                                           const wxColour& outline)
{
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(outline, 1));
    // The points are relative to the patch; rect.x and rect.y move them into place.
    dc.DrawPolygon(3, outer, rect.x, rect.y, wxODDEVEN_RULE);
    if (MarkStyle == 2)
    {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawPolygon(3, inner, rect.x, rect.y, wxODDEVEN_RULE);
    }
}

void VDwxCmpColorPatchesPane::DrawUpperTriangle(wxDC& dc, const wxRect& rect, const wxColour& fill,
                                                const wxColour& outline)
{
    const int w = rect.width, h = rect.height;
    // The last pixel is at w - 1: a 10 by 10 patch has corners (0,0), (9,0), (0,9), and the inner
    // outline lies one pixel further in.
    const wxPoint outer[3] = {wxPoint(0, 0), wxPoint(w - 1, 0), wxPoint(0, h - 1)};
    const wxPoint inner[3] = {wxPoint(1, 1), wxPoint(w - 2, 1), wxPoint(1, h - 2)};
    DrawTriangle(dc, rect, outer, inner, fill, outline);
}

void VDwxCmpColorPatchesPane::DrawLowerTriangle(wxDC& dc, const wxRect& rect, const wxColour& fill,
                                                const wxColour& outline)
{
    const int w = rect.width, h = rect.height;
    const wxPoint outer[3] = {wxPoint(w - 1, 0), wxPoint(0, h - 1), wxPoint(w - 1, h - 1)};
    const wxPoint inner[3] = {wxPoint(w - 2, 1), wxPoint(1, h - 2), wxPoint(w - 2, h - 2)};
    DrawTriangle(dc, rect, outer, inner, fill, outline);
}

void VDwxCmpColorPatchesPane::DrawPatch(wxDC& dc, int index, const wxRect& rect)
{
    if (!OverlayColours.empty())
    {
        const wxColour fill = GetOverlayColour(index);
        wxColour outline = fill;
        GetOverlayMarkColour(index, &outline);
        dc.SetBrush(wxBrush(fill));
        dc.SetPen(wxPen(outline, 1));
        dc.DrawRectangle(rect);
        return;
    }
    const wxColour upper = GetPatchColour(index);
    wxColour upperOutline;
    GetMarkColour(index, &upperOutline);
    // The upper half goes first; the lower one shares its diagonal and draws over it.
    DrawUpperTriangle(dc, rect, upper, upperOutline);
    if (ShowReference)
    {
        // For a patch without highlight or mark this preset stays, so the lower half is then
        // outlined in the measured colour.
        wxColour lowerOutline = upperOutline;
        GetReferenceMarkColour(index, &lowerOutline);
        DrawLowerTriangle(dc, rect, GetReferenceColour(index), lowerOutline);
    }
    else
    {
        DrawLowerTriangle(dc, rect, upper, upperOutline);
    }
}

wxMenu* VDwxCmpColorPatchesPane::BuildContextMenu(bool alternative) const
{
    wxMenu* menu = new wxMenu;
    for (const CopyCommand& command : kCopyCommands)
    {
        const bool unmarked = command.id == IdCopyUnmarkedReference || command.id == IdCopyUnmarkedSample;
        // The alternative menu, opened with Alt or Shift held, lists the unmarked entries and the
        // normal one the marked entries. The caller deletes the menu.
        if (unmarked == alternative && (MenuFlagBits & command.flag))
            menu->Append(command.id, MenuText(command.entry));
    }
    return menu;
}

void VDwxCmpColorPatchesPane::OnMenuCommand(wxCommandEvent& event)
{
    for (const CopyCommand& command : kCopyCommands)
    {
        if (command.id == event.GetId())
            Send(MsgWindowCommand, 0, 0, command.command);
    }
}

void VDwxCmpColorPatchesPane::HandleMessage(const VDCommMessage& message)
{
    // MenuOn is set too, since OnRightDown opens no menu without it. The base class still gets the
    // message afterwards.
    if (message.GetCode() == MsgCommandState && message.GetValue() == MsgWindowCommand &&
        message.GetText() == "CopyMarkedData")
        MenuFlagBits |= MenuOn | MenuReferenceEntries | MenuSampleEntries;
    VDwxColorPatchesExPane::HandleMessage(message);
}
