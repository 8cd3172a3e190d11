/*
 * Turns a hexadecimal list of patch records into a grid of coloured patches in a scrolled window,
 * and draws, hit-tests, scrolls and zooms that grid. The data becomes three bytes per patch, and
 * the layout number together with the patch count gives Rows and Columns. Patch size is not
 * stored: GetPatchSize works it out from an area size, the label margins and the aspect mode, so
 * the area a caller passes decides the result. Changes of style, mode, data or window size run
 * UpdateScrolling, which brings scroll units and virtual size back in step with the patches.
 * Layout must follow the patch count, because it divides that count.
 */
#include "graph/VDwxColorPatchesPane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "VDError.h"
#include "VDTextHelpers.h"
#include "VDUnits.h"

wxBEGIN_EVENT_TABLE(VDwxColorPatchesPane, wxScrolledWindow) EVT_PAINT(VDwxColorPatchesPane::OnPaint)
    EVT_SIZE(VDwxColorPatchesPane::OnSize) wxEND_EVENT_TABLE()

        namespace
{
    // Bytes per patch record, or 48 hexadecimal digits. ParsePatchData reads the first twelve
    // bytes as three floats and steps over the rest.
    constexpr int kRecordSize = 24;

    // A colour value of the scale 0 to 255 as a byte, truncated toward zero; a value that is
    // not a number gives 0.
    unsigned char ColourByte(float value)
    {
        // Written as a negation because every comparison with NaN is false: NaN takes this branch
        // and never reaches the cast, which would be undefined for it.
        if (!(value > 0.0f))
            return 0;
        if (value >= 255.0f)
            return 255;
        return static_cast<unsigned char>(value);
    }

    // Saturates at the int limits. Pixel geometry is computed in 64 bits and narrowed here, so a
    // huge grid ends at the limit instead of wrapping to the other side.
    int ClampToInt(int64_t value)
    {
        return static_cast<int>(std::max<int64_t>(std::numeric_limits<int>::min(),
                                                  std::min<int64_t>(std::numeric_limits<int>::max(), value)));
    }

    // The callers pass a product of two ints less an int, which stays well inside 64 bits, so the
    // negation cannot overflow.
    int64_t Abs64(int64_t value)
    {
        return value < 0 ? -value : value;
    }
} // namespace

VDwxColorPatchesPane::VDwxColorPatchesPane(wxWindow* parent, wxWindowID id, const wxSize& size,
                                           int styleFlags)
    : wxScrolledWindow(parent, id, wxDefaultPosition, size, wxHSCROLL | wxVSCROLL, "panel"), Style(styleFlags)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the toolkit from erasing
    // the window before painting, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    EnableScrolling((Style & ScrollHorizontal) != 0, (Style & ScrollVertical) != 0);
    // Starts with no scroll range and no repaint; the real units follow from the first
    // UpdateScrolling.
    SetScrollbars(0, 0, 0, 0, 0, 0, true);
    Bind(wxEVT_KEY_DOWN, &VDwxColorPatchesPane::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &VDwxColorPatchesPane::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &VDwxColorPatchesPane::OnFocusChange, this);
}

void VDwxColorPatchesPane::OnFocusChange(wxFocusEvent& event)
{
    // OnPaint draws the focus ring from HasFocus, so gaining or losing the focus needs a repaint.
    // Skipping the event afterwards lets the toolkit do its own focus handling.
    Refresh(false);
    event.Skip();
}

VDwxColorPatchesPane::~VDwxColorPatchesPane()
{
    // Each Unbind must name the same event, method and handler as its Bind in the constructor, or
    // it finds nothing to remove.
    Unbind(wxEVT_KEY_DOWN, &VDwxColorPatchesPane::OnKeyDown, this);
    Unbind(wxEVT_SET_FOCUS, &VDwxColorPatchesPane::OnFocusChange, this);
    Unbind(wxEVT_KILL_FOCUS, &VDwxColorPatchesPane::OnFocusChange, this);
}

int VDwxColorPatchesPane::GetPatchCount() const
{
    return PatchCount;
}

// Sets all flags at once and rebuilds the scroll bars, but does not repaint; a caller that changes
// something visible has to refresh.
void VDwxColorPatchesPane::SetStyle(int flags)
{
    if (flags == Style)
        return;
    Style = flags;
    EnableScrolling((Style & ScrollHorizontal) != 0, (Style & ScrollVertical) != 0);
    UpdateScrolling();
}

void VDwxColorPatchesPane::SetDisplayMode(int mode)
{
    struct ModeRow
    {
        int aspect;
        int clear;
        int set;
    };
    // One row per display mode. Modes 0 and 2 fit the grid into the window without scrolling, 0
    // centred and 2 leaving Centred as it was. Mode 1 takes the patch size from the width and
    // scrolls vertically; mode 3 scrolls both ways and is the one Zoom uses. Flags named in
    // neither column, such as those for labels, survive a change of mode.
    static const ModeRow kModes[] = {
        {0, ScrollVertical | ScrollHorizontal, Centred},
        {4, ScrollHorizontal | Centred, ScrollVertical},
        {0, ScrollVertical | ScrollHorizontal, 0},
        {4, Centred, ScrollVertical | ScrollHorizontal},
    };
    // The mode indexes the table, so it is checked before anything changes; a refused mode leaves
    // the pane as it was.
    if (mode < 0 || mode > 3)
        VDTHROWMSG(3, "Undefined display mode!");
    AspectMode = kModes[mode].aspect;
    SetStyle((Style & ~kModes[mode].clear) | kModes[mode].set);
    DisplayMode = mode;
    // Needed although SetStyle may already have done it: SetStyle ran while DisplayMode still held
    // the previous mode, and it does nothing at all when the flags are equal.
    UpdateScrolling();
    Refresh(true);
}

// A positive layout is the number of rows, with patches running down the columns; a negative one
// is the number of columns, with patches running along the rows. The other dimension is the patch
// count divided and rounded up. Scroll bars are not updated here.
void VDwxColorPatchesPane::SetLayout(int layout)
{
    // Beyond a million rows or columns no grid fits any screen, and the sums below would
    // leave the int range near its ends.
    if (layout == 0 || layout > kMaxLayout || layout < -kMaxLayout)
        VDTHROW(44);
    LayoutValue = layout;
    const int64_t count = PatchCount;
    const int64_t v = layout;
    if (v > 0)
    {
        Rows = layout;
        // Rounds up so that a partly filled last column counts: 10 patches in 4 rows give (10 + 3)
        // / 4 = 3 columns.
        Columns = static_cast<int>((count + v - 1) / v);
        Style |= FillColumns;
    }
    else
    {
        Columns = -layout;
        // The same rounding with a negative v: 10 patches and layout -4 give (10 + 4 - 1) / 4 = 3
        // rows.
        Rows = static_cast<int>((count - v - 1) / -v);
        Style &= ~FillColumns;
    }
}

// Replaces patches and layout, and skips the scroll bar update and the repaint when neither
// differs. Text that cannot be parsed yields no patches, and so empties the pane.
void VDwxColorPatchesPane::SetPatchData(const VDString& list, int layout)
{
    bool dataChanged = false;
    bool layoutChanged = true;
    try
    {
        int count = 0;
        std::vector<unsigned char> colours = ParsePatchData(list, &count);
        // Must be evaluated before PatchCount and LayoutValue are overwritten below.
        layoutChanged = !(count == PatchCount && layout == LayoutValue);
        // The bytes are compared only when the counts agree, so both buffers then hold count * 3
        // bytes; the empty checks keep null pointers away from memcmp.
        if (count != PatchCount || (!colours.empty() && !PatchColours.empty() &&
                                    std::memcmp(colours.data(), PatchColours.data(), size_t(count) * 3) != 0))
        {
            ClearPatchData();
            PatchColours.swap(colours);
            PatchCount = count;
            dataChanged = true;
        }
        // Comes after the new count is stored, since Rows and Columns are derived from PatchCount.
        SetLayout(layout);
    }
    catch (const VDError&)
    {
        // A refused layout ends with no patches, while Rows, Columns and LayoutValue keep their
        // former values.
        ClearPatchData();
    }
    if (dataChanged || layoutChanged)
    {
        UpdateScrolling();
        Refresh(layoutChanged);
    }
}

void VDwxColorPatchesPane::ClearPatchData()
{
    // Swapping with a temporary frees the memory; clear() would keep the capacity.
    std::vector<unsigned char>().swap(PatchColours);
    PatchCount = 0;
}

wxColour VDwxColorPatchesPane::GetPatchColour(int index) const
{
    // An index outside the data gives opaque white, so drawing code need not check it first.
    if (index < 0 || index >= PatchCount || PatchColours.size() < size_t(index + 1) * 3)
        return wxColour(255, 255, 255, 255);
    const unsigned char* rgb = &PatchColours[size_t(index) * 3];
    return wxColour(rgb[0], rgb[1], rgb[2], 255);
}

// Space for the whole grid at the given patch size plus the left and top margins, limited to
// kMaxVirtualSize. With no extent in either direction the present virtual size is returned, so
// that UpdateVirtualSize then changes nothing.
wxSize VDwxColorPatchesPane::GetRequiredSize(int patchWidth, int patchHeight) const
{
    const int64_t width = int64_t(patchWidth) * Columns;
    const int64_t height = int64_t(patchHeight) * Rows;
    if (width < 1 && height < 1)
        return GetVirtualSize();
    int left = 0, top = 0;
    wxSize area;
    // Only left and top are wanted; area is a dummy that GetMargins shrinks in place.
    GetMargins(&left, &top, &area);
    const int64_t needX = std::min(width + left, kMaxVirtualSize);
    const int64_t needY = std::min(height + top, kMaxVirtualSize);
    return wxSize(int(std::max<int64_t>(needX, 0)), int(std::max<int64_t>(needY, 0)));
}

// Divides the area inside the margins by the grid, dropping the remainder, and then applies the
// aspect mode. Without a grid the result is 1 by 1; an area smaller than its margins gives 0,
// which callers must not divide by.
void VDwxColorPatchesPane::GetPatchSize(int* width, int* height, const wxSize& areaSize) const
{
    const wxRect area = GetPatchArea(areaSize);
    int w = 1, h = 1;
    if (Columns != 0 && Rows != 0)
    {
        w = area.width / Columns;
        h = area.height / Rows;
        switch (AspectMode)
        {
        case 1:
            w = h = std::max(w, h);
            break;
        case 3:
            // Fits a 4:3 patch into the cell. A cell of 100 by 60 is too wide (240 < 300) and
            // becomes 80 by 60; one of 100 by 90 becomes 100 by 75.
            if (4 * int64_t(h) < 3 * int64_t(w))
                w = int(4 * int64_t(h) / 3);
            else
                h = int(3 * int64_t(w) / 4);
            break;
        case 4:
            // The height follows the width alone, so the grid may become taller than the area and
            // is then reached by scrolling.
            h = w;
            break;
        case 5:
            break;
        default:
            w = h = std::min(w, h);
            break;
        }
    }
    *width = std::max(w, 0);
    *height = std::max(h, 0);
}

// Modes GetPatchSize does not list give squares of the smaller side. SetDisplayMode overwrites
// this value, so a special aspect has to be set after it.
void VDwxColorPatchesPane::SetAspectMode(int mode)
{
    AspectMode = mode;
    UpdateScrolling();
}

void VDwxColorPatchesPane::UpdateScrolling()
{
    // In modes 1 and 3 the content may exceed the window, so patches are measured from the virtual
    // size; otherwise they must fit the client area.
    const bool virtualArea = DisplayMode == 1 || DisplayMode == 3;
    SetupScrollbars(virtualArea ? GetVirtualSize() : GetClientSize());
}

void VDwxColorPatchesPane::SetupScrollbars(const wxSize& size)
{
    int w = 0, h = 0;
    GetPatchSize(&w, &h, size);
    int x = 0, y = 0;
    // The present scroll position is read first and handed back to SetScrollbars, which would
    // otherwise jump to the start.
    GetViewStart(&x, &y);
    const bool horizontal = (Style & ScrollHorizontal) != 0;
    const bool vertical = (Style & ScrollVertical) != 0;
    EnableScrolling(horizontal, vertical);
    // One scroll unit per patch. The virtual size that follows may give another patch size
    // (a scroll bar took its width from the window): the units are then set once more, so
    // that a unit stays one patch.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The toolkit multiplies units by pixels per unit in int: both are bounded so that
        // the product stays within the largest virtual size.
        int unitsX = horizontal ? std::max(0, Columns) : 0;
        int unitsY = vertical ? std::max(0, Rows) : 0;
        const int pixelsX = horizontal ? w : 0;
        const int pixelsY = vertical ? h : 0;
        // Fewer units are set when the product would be too large. A patch size of zero gives zero
        // units and avoids the division.
        if (int64_t(unitsX) * pixelsX > kMaxVirtualSize)
            unitsX = pixelsX > 0 ? int(kMaxVirtualSize / pixelsX) : 0;
        if (int64_t(unitsY) * pixelsY > kMaxVirtualSize)
            unitsY = pixelsY > 0 ? int(kMaxVirtualSize / pixelsY) : 0;
        SetScrollbars(pixelsX, pixelsY, unitsX, unitsY, x, y, true);
        UpdateVirtualSize();
        if (DisplayMode != 1 && DisplayMode != 3)
            break;
        int nextW = 0, nextH = 0;
        GetPatchSize(&nextW, &nextH, GetVirtualSize());
        // The patch size did not move, so the units already match it.
        if (nextW == w && nextH == h)
            break;
        w = nextW;
        h = nextH;
    }
}

// In modes 1 and 3 the virtual size only grows here, to the larger of its present value and what
// the grid needs. A smaller size has to be set beforehand, as Zoom does.
void VDwxColorPatchesPane::UpdateVirtualSize()
{
    if (DisplayMode == 1 || DisplayMode == 3)
    {
        const wxSize current = GetVirtualSize();
        int w = 0, h = 0;
        GetPatchSize(&w, &h, current);
        const wxSize need = GetRequiredSize(w, h);
        SetVirtualSize(std::max(current.x, need.x), std::max(current.y, need.y));
    }
    else
    {
        SetVirtualSize(GetClientSize());
    }
}

void VDwxColorPatchesPane::DrawContent(wxDC& dc)
{
    DrawPatches(dc);
}

void VDwxColorPatchesPane::DrawPatches(wxDC& dc)
{
    DrawBackground(dc);
    const int count = GetPatchCount();
    if (count < 1)
    {
        DrawEmpty(dc);
        return;
    }
    const wxSize size = GetVirtualSize();
    int w = 0, h = 0;
    GetPatchSize(&w, &h, size);
    // Only patches that meet the part being painted are drawn; a context without clipping
    // (a bitmap) gets all of them.
    wxRect clip;
    dc.GetClippingBox(clip);
    const bool clipped = !clip.IsEmpty();
    // Computed once for all patches: with Centred set it measures the patch size again, which
    // would be repeated for each patch inside the loop.
    const wxPoint origin = GridOrigin(size);
    for (int i = 0; i < count; ++i)
    {
        int x = 0, y = 0;
        PositionFromOrigin(i, w, h, origin, &x, &y);
        const wxRect rect(x, y, w, h);
        // The test rectangle is at least one pixel in size and one pixel larger than the patch,
        // because an empty rectangle intersects nothing and lines may reach the far edge.
        if (clipped && !clip.Intersects(wxRect(x, y, std::max(w, 1) + 1, std::max(h, 1) + 1)))
            continue;
        DrawPatch(dc, i, rect);
        DrawPatchFrame(dc, i, rect);
    }
    DrawLabels(dc);
}

// Takes a point in unscrolled coordinates and returns the patch index, or -1 for none. The area
// size must be the one the patches were drawn with, or the patch size differs.
int VDwxColorPatchesPane::HitTest(const wxPoint& point, const wxSize& areaSize) const
{
    if (GetPatchCount() < 1)
        return -1;
    int w = 0, h = 0;
    GetPatchSize(&w, &h, areaSize);
    if (w == 0 || h == 0)
        return -1;
    int64_t column = -1, row = -1;
    if (Style & Centred)
    {
        int cx = 0, cy = 0;
        GetCentringOffset(&cx, &cy);
        // Points before the origin are caught explicitly because integer division truncates toward
        // zero: 5 pixels left of it with patches 20 wide, -5 / 20 would give column 0.
        column = point.x < cx ? -1 : (int64_t(point.x) - cx) / w;
        row = point.y < cy ? -1 : (int64_t(point.y) - cy) / h;
    }
    else
    {
        const wxRect area = GetPatchArea(areaSize);
        column = point.x < area.x ? -1 : (int64_t(point.x) - area.x) / w;
        row = point.y < area.y ? -1 : (int64_t(point.y) - area.y) / h;
    }
    int64_t index = -1;
    if (Style & FillColumns)
    {
        // A row outside the grid would run into another column: with 4 rows, column 1 and row 5
        // give index 9, which is column 2, row 1. The column needs no such check, as its excess is
        // caught by the index range below.
        if (row < 0 || row >= Rows)
            return -1;
        index = int64_t(Rows) * column + row;
    }
    else
    {
        if (column < 0 || column >= Columns)
            return -1;
        index = int64_t(Columns) * row + column;
    }
    return index >= 0 && index < GetPatchCount() ? int(index) : -1;
}

int VDwxColorPatchesPane::GetPatchUnderMouse() const
{
    // Screen position less the window's own position gives a point in the window;
    // CalcUnscrolledPosition then adds the scroll offset that HitTest expects.
    const wxPoint client = wxGetMousePosition() - GetScreenPosition();
    return HitTest(CalcUnscrolledPosition(client), GetVirtualSize());
}

// Changes the patch size by step pixels through the virtual size, since the patch size itself is
// not stored. The pane enters display mode 3 even when step is 0 or the zoom is refused.
void VDwxColorPatchesPane::Zoom(int step)
{
    SetDisplayMode(3);
    if (step == 0)
        return;
    int w = 0, h = 0;
    GetPatchSize(&w, &h, GetVirtualSize());
    // With patches 20 wide in 10 columns, step 1 asks for a width of 210, which GetPatchSize
    // divides back to 21.
    const int64_t width = (int64_t(w) + step) * std::max(Columns, 0);
    const int64_t height = (int64_t(h) + step) * std::max(Rows, 0);
    // A zoom that would leave the largest virtual size (or go below nothing) is not made.
    if (width > kMaxVirtualSize || height > kMaxVirtualSize || width < 0 || height < 0)
        return;
    SetVirtualSize(int(width), int(height));
    UpdateScrolling();
    Refresh(true);
}

// Returns true only when it scrolled; false also means that the patch was fully in view already or
// that the pane does not scroll.
bool VDwxColorPatchesPane::ScrollToPatch(int index)
{
    if (!(Style & (ScrollVertical | ScrollHorizontal)) || index < 0)
        return false;
    int w = 0, h = 0;
    GetPatchSize(&w, &h, GetSize());
    wxPoint position;
    if (IsPatchVisible(index, &position))
        return false;
    int pixelsX = 0, pixelsY = 0;
    GetScrollPixelsPerUnit(&pixelsX, &pixelsY);
    // A direction that does not scroll has 0 pixels per unit, which must not become a divisor.
    pixelsX = std::max(pixelsX, 1);
    pixelsY = std::max(pixelsY, 1);
    // Stops one patch short so that the preceding one stays in view. With patch and unit both 20
    // wide, position 200 gives 180 / 20 + 0.5 = 9.5, cut to unit 9, which starts at 180.
    const double unitX = (double(position.x) - w) / pixelsX + 0.5;
    const double unitY = (double(position.y) - h) / pixelsY + 0.5;
    Scroll(unitX > 0 ? ClampToInt(int64_t(unitX)) : 0, unitY > 0 ? ClampToInt(int64_t(unitY)) : 0);
    return true;
}

// Reserves 25 pixels on the left for row labels and 20 at the top for column labels. areaSize goes
// in as the full area and comes out reduced, so callers pass a copy.
void VDwxColorPatchesPane::GetMargins(int* left, int* top, wxSize* areaSize) const
{
    *left = (Style & (RowLetters | RowNumbers)) ? 25 : 0;
    *top = (Style & (ColumnNumbers | ColumnLetters)) ? 20 : 0;
    if (DisplayMode == 1)
        *left += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // Mode 3 keeps the full area so that a virtual size of columns times patch width divides back
    // to exactly that patch width.
    if (DisplayMode != 3)
    {
        areaSize->x = ClampToInt(int64_t(areaSize->x) - *left);
        areaSize->y = ClampToInt(int64_t(areaSize->y) - *top);
    }
}

// Adds to x and y instead of setting them, so both must be initialised; GridOrigin puts the offset
// on top of the margins this way. It measures the window, not a given area: 10 columns of 30 in a
// width of 320 give 10.
void VDwxColorPatchesPane::GetCentringOffset(int* x, int* y) const
{
    const wxSize size = GetSize();
    int w = 0, h = 0;
    GetPatchSize(&w, &h, size);
    *x += ClampToInt(Abs64(int64_t(Columns) * w - size.x) / 2);
    *y += ClampToInt(Abs64(int64_t(Rows) * h - size.y) / 2);
}

// True only when the whole patch lies inside the area without the margins; a partly shown patch
// counts as not visible. The unscrolled position is filled in either way, and ScrollToPatch relies
// on that.
bool VDwxColorPatchesPane::IsPatchVisible(int index, wxPoint* position) const
{
    int w = 0, h = 0;
    GetPatchSize(&w, &h, GetVirtualSize());
    int x = 0, y = 0;
    CalcPatchPosition(index, w, h, &x, &y, GetSize());
    if (position)
        *position = wxPoint(x, y);
    wxSize visible = GetSize();
    int left = 0, top = 0;
    GetMargins(&left, &top, &visible);
    const wxRect view(left, top, visible.x, visible.y);
    // The view rectangle is in window coordinates, so the patch has to be moved by the scroll
    // offset before the two are compared.
    const wxPoint scrolled = CalcScrolledPosition(wxPoint(x, y));
    return view.Contains(wxRect(scrolled.x, scrolled.y, w, h));
}

wxRect VDwxColorPatchesPane::GetPatchArea(const wxSize& areaSize) const
{
    int left = 0, top = 0;
    wxSize area = areaSize;
    GetMargins(&left, &top, &area);
    return wxRect(left, top, area.x, area.y);
}

wxPoint VDwxColorPatchesPane::GridOrigin(const wxSize& areaSize) const
{
    const wxRect area = GetPatchArea(areaSize);
    wxPoint origin(area.x, area.y);
    if (Style & Centred)
        GetCentringOffset(&origin.x, &origin.y);
    return origin;
}

// Splits the index into column and row by the fill direction. With 3 rows filled by columns, index
// 7 is column 2, row 1; with patches of 20 by 20 and origin (25, 20) that is (65, 40). A grid
// without extent puts every index on the origin, which also avoids dividing by zero.
void VDwxColorPatchesPane::PositionFromOrigin(int index, int patchWidth, int patchHeight,
                                              const wxPoint& origin, int* x, int* y) const
{
    int64_t column = 0, row = 0;
    if (Style & FillColumns)
    {
        if (Rows > 0)
        {
            column = index / Rows;
            row = index % Rows;
        }
    }
    else if (Columns > 0)
    {
        column = index % Columns;
        row = index / Columns;
    }
    *x = ClampToInt(column * patchWidth + origin.x);
    *y = ClampToInt(row * patchHeight + origin.y);
}

void VDwxColorPatchesPane::CalcPatchPosition(int index, int patchWidth, int patchHeight, int* x, int* y,
                                             const wxSize& areaSize) const
{
    PositionFromOrigin(index, patchWidth, patchHeight, GridOrigin(areaSize), x, y);
}

void VDwxColorPatchesPane::GetPatchPosition(int index, int* x, int* y) const
{
    const wxSize size = GetVirtualSize();
    int w = 0, h = 0;
    GetPatchSize(&w, &h, size);
    CalcPatchPosition(index, w, h, x, y, size);
}

// Gives red, green and blue bytes per record. Empty text, an odd number of digits or a bad digit
// yields no patches at all, never a partial list.
std::vector<unsigned char> VDwxColorPatchesPane::ParsePatchData(const VDString& list, int* count)
{
    *count = 0;
    const int digits = list.Length();
    if (digits == 0 || digits % 2 != 0)
        return {};
    std::vector<unsigned char> bytes(size_t(digits / 2));
    try
    {
        // An odd length or a character that is no hexadecimal digit raises.
        list.HexToBytes(bytes.data(), int(bytes.size()));
    }
    catch (const VDError&)
    {
        return {};
    }
    // An incomplete record at the end is dropped: 30 bytes make one patch.
    const size_t records = bytes.size() / kRecordSize;
    std::vector<unsigned char> colours(records * 3);
    for (size_t r = 0; r < records; ++r)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const unsigned char* at = &bytes[r * kRecordSize + size_t(channel) * 4];
            // Assembled as little endian by shifts, so the result does not depend on the byte
            // order of the machine.
            const uint32_t bits =
                uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
            float value = 0;
            // Copying the bits is the defined way to read them as a float; a pointer cast would
            // break the aliasing rules.
            std::memcpy(&value, &bits, sizeof value);
            colours[r * 3 + size_t(channel)] = ColourByte(value);
        }
    }
    *count = int(records);
    return colours;
}

// In unscrolled coordinates, so a device context must be prepared with DoPrepareDC before drawing
// with it.
wxRect VDwxColorPatchesPane::PatchRect(int index) const
{
    int w = 0, h = 0;
    GetPatchSize(&w, &h, GetVirtualSize());
    int x = 0, y = 0;
    GetPatchPosition(index, &x, &y);
    return wxRect(x, y, w, h);
}

// Draws one patch at once, outside a paint event. DrawPatch is overridden by the derived pane, so
// its version is used there.
void VDwxColorPatchesPane::RedrawPatchNow(int index)
{
    if (!IsShownOnScreen())
        return;
    wxClientDC dc(this);
    DoPrepareDC(dc);
    DrawPatch(dc, index, PatchRect(index));
}

// Draws with the pen and brush already in the context, which callers must set first. A patch one
// pixel wide or high is drawn as a line.
void VDwxColorPatchesPane::DrawPatchShape(wxDC& dc, const wxRect& rect)
{
    if (rect.width == 1 || rect.height == 1)
        dc.DrawLine(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    else
        dc.DrawRectangle(rect);
}

void VDwxColorPatchesPane::DrawPatch(wxDC& dc, int index, const wxRect& rect)
{
    const wxColour colour = GetPatchColour(index);
    dc.SetBrush(wxBrush(colour));
    // The pen has the patch colour too, so the outline that DrawRectangle adds does not show as a
    // border.
    dc.SetPen(wxPen(colour, 1));
    DrawPatchShape(dc, rect);
}

void VDwxColorPatchesPane::DrawPatchFrame(wxDC& dc, int, const wxRect& rect)
{
    if (!(Style & Framed))
        return;
    // The transparent brush keeps the frame from covering the patch just drawn.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1));
    DrawPatchShape(dc, rect);
}

void VDwxColorPatchesPane::DrawLabels(wxDC& dc)
{
    const bool rowLabels = (Style & (RowLetters | RowNumbers)) != 0;
    const bool columnLabels = (Style & (ColumnNumbers | ColumnLetters)) != 0;
    if (!rowLabels && !columnLabels)
        return;
    const wxSize size = GetVirtualSize();
    int w = 0, h = 0;
    GetPatchSize(&w, &h, size);
    int x0 = 0, y0 = 0;
    // Patch 0 lies at the grid origin, so labels follow the margins and the centring of the
    // patches.
    CalcPatchPosition(0, w, h, &x0, &y0, size);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Labels thin out as patches shrink: 31 pixels or more label each patch, 15 pixels every
    // second one, 3 pixels every eighth, and never more than ten apart.
    auto step = [](int patchSize)
    { return std::max(1, std::min(10, int(VDRound(32.0 / (double(patchSize) + 1.0))))); };
    auto label = [](int index, bool letters)
    {
        VDString text;
        VDPatchLabel(index, &text, letters ? 1 : 0, "%02d");
        return wxString::FromUTF8(text.c_str());
    };
    if (rowLabels)
    {
        const int rowStep = step(h);
        // Centres a text band 16 pixels high in the patch: a height of 40 gives an offset of 12.
        const int top = y0 + (h - 16) / 2;
        for (int64_t row = 0; row < Rows; row += rowStep)
        {
            const wxString text = label(int(row), (Style & RowLetters) != 0);
            const int width = dc.GetTextExtent(text).x;
            DrawLabel(dc, text, std::max(0, int((x0 - width) * 0.5)), ClampToInt(h * row + top));
        }
    }
    if (columnLabels)
    {
        const int columnStep = step(w);
        for (int64_t column = 0; column < Columns; column += columnStep)
        {
            const wxString text = label(int(column), (Style & ColumnLetters) != 0);
            const int width = dc.GetTextExtent(text).x;
            // Centred over the column; a label wider than its patch starts at the left edge of the
            // patch instead.
            DrawLabel(dc, text, ClampToInt(w * column + std::max(0, int((w - width) * 0.5)) + x0), 0);
        }
    }
}

void VDwxColorPatchesPane::DrawLabel(wxDC& dc, const wxString& text, int x, int y)
{
    dc.DrawText(text, x, y);
}

void VDwxColorPatchesPane::DrawEmpty(wxDC& dc)
{
    const wxSize size = GetVirtualSize();
    const int right = size.x - 1;
    const int bottom = size.y - 1;
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
    dc.DrawLine(0, 0, right, 0);
    dc.DrawLine(right, 0, right, bottom);
    dc.DrawLine(right, bottom, 0, bottom);
    dc.DrawLine(0, bottom, 0, 0);
    dc.DrawLine(0, 0, right, bottom);
    dc.DrawLine(right, 0, 0, bottom);
}

void VDwxColorPatchesPane::DrawBackground(wxDC& dc)
{
    const wxColour background = GetBackgroundColour();
    // Without a usable background colour the surface is left as it is.
    if (!background.IsOk() || background.Alpha() == wxALPHA_TRANSPARENT)
        return;
    dc.SetBackground(wxBrush(background));
    dc.Clear();
}

void VDwxColorPatchesPane::OnPaint(wxPaintEvent&)
{
    // Created before the try block so that each paint event gets its paint context; on Windows the
    // area would otherwise stay invalid and be painted again and again.
    wxAutoBufferedPaintDC dc(this);
    // Exceptions end in this handler because they must not pass through the toolkit's event loop;
    // what was drawn up to then stays.
    try
    {
        DoPrepareDC(dc);
        DrawPatches(dc);
        // The keys move through the patches: while they reach the pane it is ringed in the
        // selection colour, wherever it is scrolled to.
        if (HasFocus())
        {
            // Undoes the scroll shift of DoPrepareDC, so that the ring follows the window edge and
            // not the content.
            dc.SetDeviceOrigin(0, 0);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
            const wxSize size = GetClientSize();
            dc.DrawRectangle(1, 1, size.x - 1, size.y - 1);
        }
    }
    catch (const std::exception&)
    {
    }
    catch (const VDError&)
    {
    }
}

void VDwxColorPatchesPane::OnSize(wxSizeEvent& event)
{
    // Patch sizes depend on the window size, so units and virtual size are rebuilt before the full
    // repaint.
    UpdateScrolling();
    Refresh(true);
    event.Skip();
}

void VDwxColorPatchesPane::OnKeyDown(wxKeyEvent& event)
{
    // Keys that produce no character report WXK_NONE here and are identified by their key code
    // instead.
    const int key = event.GetUnicodeKey() != WXK_NONE ? int(event.GetUnicodeKey()) : event.GetKeyCode();
    if (event.ControlDown())
    {
        switch (key)
        {
        case '+':
        case '=':
        case '0':
        case WXK_ADD:
        case WXK_NUMPAD_ADD:
            Zoom(1);
            return;
        case '-':
        case WXK_SUBTRACT:
        case WXK_NUMPAD_SUBTRACT:
            Zoom(-1);
            return;
        default:
            break;
        }
    }
    // Reached by all keys except the zoom keys held with Control; skipping passes them on to the
    // toolkit and other handlers.
    event.Skip();
}
