/*
 * Shows an image whose pixels are rendered elsewhere on request, either alone or as a base with a
 * second picture laid over its top left part up to a movable divider. Size and zoom messages
 * change the state and mark the pictures stale; the next paint works out the visible part, sends
 * the address of a buffer for its pixels and draws them through a cairo surface. The buffer has to
 * be filled by the time that send returns, because it is read straight after. Scrolling, resizing
 * and the timer do not draw: they set the shared flags Stale, RefetchOwed and RepaintAgain and ask
 * for a repaint, and Draw settles the flags.
 */
#include "graph/VDwxImagePane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <cairo.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDUtilities.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxUtilities.h"

namespace
{
#if defined(__x86_64__) || defined(__i386__)
// Pixels of the library's packed RGB become the native 32-bit x-RGB of a cairo surface, four
// pixels a step from in (three bytes each) to out (four bytes each). Each step reads 16
// bytes for 12: the source has room for the last step's extra 4.
__attribute__((target("ssse3"))) void WidenCopyBlocksSSSE3(const unsigned char* in, unsigned char* out,
                                                           size_t blocks)
{
    // Little-endian x-RGB lies in memory as blue, green, red, x, so each pixel's three bytes are
    // taken in reverse: 2, 1, 0 for the first, 5, 4, 3 for the next. An index of -128 has its top
    // bit set, which makes the shuffle write zero there; the OR with opaque then turns that byte
    // into 0xFF.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (size_t b = 0; b < blocks; ++b)
    {
        // The step moves 12 bytes but loads 16: for b = 1 it reads bytes 12 to 27 and uses 12 to
        // 23. The unaligned load is needed because 12-byte steps do not stay on 16-byte
        // boundaries.
        const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12 * b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b), _mm_or_si128(_mm_shuffle_epi8(rgb, order), opaque));
    }
}
#endif

// The library's pixels [first, last) of the buffer in become the surface's four-byte pixels of
// the same index in out. The buffer in has 16 bytes to spare after its last pixel.
void WidenCopy(const unsigned char* in, unsigned char* out, size_t first, size_t last)
{
    // The counts are unsigned, so a reversed range would wrap to a huge number of blocks if it
    // went on.
    if (last <= first)
        return;
    size_t done = first;
#if defined(__x86_64__) || defined(__i386__)
    // Asked at run time because only the block function is compiled for SSSE3; a processor without
    // it does the whole range in the plain loop below.
    if (__builtin_cpu_supports("ssse3"))
    {
        // Whole groups of four go through the block function and the loop below takes the rest:
        // for the range 0 to 10, two blocks cover pixels 0 to 7, done becomes 8, and pixels 8 and
        // 9 are left.
        const size_t blocks = (last - first) / 4;
        WidenCopyBlocksSSSE3(in + 3 * first, out + 4 * first, blocks);
        done = first + 4 * blocks;
    }
#endif
    for (size_t i = done; i < last; ++i)
    {
        const unsigned char* p = in + 3 * i;
        // Built as a number and copied in native byte order, which is how cairo defines its 32-bit
        // pixels, so this loop is right on any byte order.
        const uint32_t value = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
        std::memcpy(out + 4 * i, &value, 4);
    }
}

// Rows of a new picture widened and drawn together: about 256 KiB of surface, which the
// widening leaves in the cache for the blit to read.
int BandRows(int width)
{
    // 64 * 1024 pixels of four bytes make the 256 KiB. A width of 1000 gives 65 rows; a width
    // above 65536 still gives one, so the drawing loop that steps by this number always moves on.
    return std::max(1, (64 * 1024) / std::max(width, 1));
}

int ClampSide(double value)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up as 0.
    if (!(value > 0))
        return 0;
    // Compared while still a double: converting a value that does not fit an int is undefined, so
    // the limit has to come before the cast.
    if (value >= double(VDwxImagePane::kMaxDisplaySide))
        return VDwxImagePane::kMaxDisplaySide;
    return int(value);
}

// Units that cover every pixel of the side: a partial last unit still counts.
int UnitsFor(int pixels, int unit)
{
    if (pixels <= 0 || unit <= 0)
        return 0;
    // Rounds up: 101 pixels in units of 10 give (101 + 9) / 10 = 11. The sum is 64-bit so that a
    // side near the int limit does not overflow.
    return int((int64_t(pixels) + unit - 1) / unit);
}
} // namespace

// Works in doubles and truncates, then clamps each side to 0 through kMaxDisplaySide. Fitting both
// sides is looked at first, then a single side; with none of the fit flags the natural size is
// kept. A target of 0 gives a display side of 0, for which Draw paints nothing.
wxSize VDImagePaneDisplaySize(int naturalWidth, int naturalHeight, int targetWidth, int targetHeight,
                              int viewFlags)
{
    const double W = naturalWidth, H = naturalHeight;
    const double tw = targetWidth, th = targetHeight;
    double w = W, h = H;
    if (viewFlags & VDwxImagePane::ViewFitBoth)
    {
        // Tries the full target width first and falls back to the full height if the result is too
        // tall. A 400 x 200 image in a 300 x 100 target first gets 300 x 150; 100 is less than
        // 150, so it becomes 200 x 100.
        w = tw;
        h = std::trunc(tw * H / std::max(W, 1.0));
        if (th < h)
        {
            w = std::trunc(th * W / std::max(H, 1.0));
            h = th;
        }
    }
    else if (viewFlags & (VDwxImagePane::ViewFitWidth | VDwxImagePane::ViewFitHeight))
    {
        // One scale for both sides keeps the proportions, and the other side may run past the
        // target: 400 x 200 fitted to a width of 300 gives 300 x 150 whatever the target height.
        // Width wins when both bits are set, and the lower bound of 1 avoids a division by zero.
        const double s =
            (viewFlags & VDwxImagePane::ViewFitWidth) ? tw / std::max(W, 1.0) : th / std::max(H, 1.0);
        w = std::trunc(W * s);
        h = std::trunc(H * s);
    }
    return wxSize(ClampSide(w), ClampSide(h));
}

// Bytes of a packed RGB buffer with no padding between rows: 100 x 50 needs 15000. A result of 0
// stands both for an empty size and for one above kMaxBufferBytes, so callers must take 0 as a
// refusal and allocate nothing.
int64_t VDImagePaneBufferBytes(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t bytes = int64_t(width) * int64_t(height) * 3;
    return bytes > VDwxImagePane::kMaxBufferBytes ? 0 : bytes;
}

int VDImagePaneWheelZoom(int percent, int rotation)
{
    // A usual wheel notch of 120 changes the zoom by 5 points, so 98 becomes 103. Halves round
    // away from zero: a rotation of 12 counts as one point, 11 as none.
    const long step = std::lround(rotation / 24.0);
    const long zoom = long(percent) + step;
    // Never reaches 0, which matters because the percentage is applied repeatedly and sent on.
    return int(std::min(1000L, std::max(1L, zoom)));
}

VDwxImagePane::VDwxImagePane(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             int64_t commId, long style)
    : wxScrolledWindow(parent, id, position, size, style, "VDwxImagePane"), VDCommObject(commId, true),
      Timer(this)
{
    // Every paint covers the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Both pictures are kept as images, not cursors, so that ShowZoomCursor can set the hotspot on
    // a copy before it makes the cursor.
    ZoomInCursorImage = VDwxZoomCursorImage(true);
    ZoomOutCursorImage = VDwxZoomCursorImage(false);
    // Only the units are set here. The range stays empty until UpdateScaledSize knows the image's
    // size.
    if (HasScrollBars())
        SetScrollbars(UnitWidth, UnitHeight, 0, 0, 0, 0, true);
    // The pane scrolls its own content through the pixel requests.
    EnableScrolling(true, true);

    // A handler that does not skip ends the event, so nothing is erased ahead of a paint and the
    // picture does not flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_ENTER_WINDOW, [](wxMouseEvent&) {});
    Bind(wxEVT_PAINT, &VDwxImagePane::OnPaint, this);
    Bind(wxEVT_MOTION, &VDwxImagePane::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &VDwxImagePane::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &VDwxImagePane::OnMouseDown, this);
    // Handlers bound later run first, so on a right press the menu comes before OnMouseDown.
    // OnContextMenu skips the event; without that OnMouseDown would not see right presses at all.
    Bind(wxEVT_RIGHT_DOWN, &VDwxImagePane::OnContextMenu, this);
    Bind(wxEVT_LEFT_DCLICK, &VDwxImagePane::OnLeftDoubleClick, this);
    Bind(wxEVT_MOUSEWHEEL, &VDwxImagePane::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &VDwxImagePane::OnKey, this);
    // The focus ring is drawn in OnPaint, so gaining or losing the focus needs a repaint. The skip
    // leaves the toolkit's own focus handling in place.
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
        Bind(type,
             [this](wxFocusEvent& event)
             {
                 Refresh(false);
                 event.Skip();
             });
    // Releasing Ctrl changes the zoom direction as much as pressing it, so both key events go to
    // the same handler.
    Bind(wxEVT_KEY_UP, &VDwxImagePane::OnKey, this);
    Bind(wxEVT_SIZE, &VDwxImagePane::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &VDwxImagePane::OnScroll, this);
    Bind(wxEVT_MENU, &VDwxImagePane::OnMenuCommand, this, 20000, 20006);
    Bind(wxEVT_TIMER, &VDwxImagePane::OnTimer, this, Timer.GetId());
    // One tick a second picks up changes that marked the pictures stale without asking for a
    // repaint, such as a zoom message.
    Timer.Start(1000);
}

VDwxImagePane::~VDwxImagePane()
{
    // Stopped first, so that no tick reaches an object that is being taken apart.
    Timer.Stop();
    // The endpoint leaves the registry before the window goes.
    VDCommUnregister(this);
    // The surfaces are plain cairo pointers that the pictures own, so they have to be released by
    // hand.
    DropSurface(BaseImage);
    DropSurface(OverlayImage);
}

VDCastBase* VDwxImagePane::Cast(const char* className)
{
    // Answers for its own class name and leaves other names to the communication base.
    return IsClassName(className, "VDwxImagePane") ? this : VDCommObject::Cast(className);
}

const char* VDwxImagePane::ClassName() const
{
    return "VDwxImagePane";
}

// Outgoing messages pass through here so that each one carries this pane's id. The order differs
// from the message's own: here the text comes before both numbers.
void VDwxImagePane::Send(int32_t code, const VDString& text, int64_t value, int64_t value2)
{
    SendToApp(VDCommMessage(code, VDCommObject::GetId(), value, text, value2));
}

void VDwxImagePane::HandleMessage(const VDCommMessage& message)
{
    switch (message.GetCode())
    {
    case MsgImagePaneSize:
    {
        int w = 0, h = 0;
        const VDString text = message.GetText();
        // Text that does not start with two numbers counts as 0 x 0, the size at which Draw shows
        // no image and asks for no pixels.
        if (std::sscanf(text.c_str(), "%d %d", &w, &h) != 2)
            w = h = 0;
        NaturalWidth = w;
        NaturalHeight = h;
        // Forced, because a new image of the same size leaves the display size unchanged and would
        // otherwise not be fetched.
        UpdateScaledSize(true);
        break;
    }
    case MsgImagePaneZoomPercent:
    {
        // One code carries two settings. A nonzero value sets the factor, in whole hundreds (250
        // gives 2); a value of 0 means that the second value holds the percentage.
        const int value = message.GetValueInt();
        if (value != 0)
        {
            const int factor = value / 100;
            if (factor != ZoomFactor)
                Stale = true;
            ZoomFactor = factor;
        }
        else if (message.GetValue2() != ZoomPercent)
        {
            // Only marks the pictures stale. No repaint is asked for here, so the change shows
            // with the next paint or the next tick, whichever comes first.
            ZoomPercent = message.GetValue2();
            Stale = true;
        }
        break;
    }
    default:
        VDCommObject::HandleMessage(message);
    }
}

void VDwxImagePane::SetCursorSafely(const wxCursor& cursor)
{
    // Kept because a cursor that could not be made would leave the window with an invalid one; the
    // earlier cursor is then put back.
    const wxCursor previous = GetCursor();
    SetCursor(cursor);
    if (!GetCursor().IsOk())
        SetCursor(previous);
}

void VDwxImagePane::ShowZoomCursor(bool zoomIn)
{
    // A copy, so the stored image keeps its own options. The hotspot has to be set before the
    // cursor is built, since the constructor reads it from the image; 0, 0 makes the top left
    // corner the active point.
    wxImage image = zoomIn ? ZoomInCursorImage : ZoomOutCursorImage;
    if (!image.IsOk())
        return;
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    SetCursorSafely(wxCursor(image));
}

// Turning the tool on shows a zoom cursor only when the mouse mode includes zooming; otherwise the
// arrow is set.
void VDwxImagePane::SetMouseToolActive(bool on)
{
    ToolActive = on;
    if ((MouseModeBits & MouseZoomTool) && on)
        ShowZoomCursor(ZoomInMode);
    else
        SetCursorSafely(wxCursor(wxCURSOR_ARROW));
    Refresh(false);
}

// The negative remembered size tells the next overlay fetch in Draw to put the divider back at
// half of the visible part.
void VDwxImagePane::ResetMarks()
{
    OverlayRect = wxRect(-1, -1, -1, -1);
    RememberedDivider = wxSize(-1, -1);
    Refresh(false);
}

wxSize VDwxImagePane::GetScrollUnits() const
{
    return wxSize(UnitsFor(DisplayWidth, UnitWidth), UnitsFor(DisplayHeight, UnitHeight));
}

// Positions are in scroll units, not pixels. A -1 in either coordinate keeps the current position
// in both.
void VDwxImagePane::SetupScrolling(int x, int y, bool refresh)
{
    if (!HasScrollBars())
        return;
    if (x == -1 || y == -1)
        GetViewStart(&x, &y);
    const wxSize units = GetScrollUnits();
    // The last argument of SetScrollbars means "no refresh", hence the negation.
    SetScrollbars(UnitWidth, UnitHeight, units.x, units.y, x, y, !refresh);
    if (refresh)
        Refresh(false);
}

// Recomputes the display size from the natural size, the client area and the view flags, then
// announces it to the app and marks the pictures stale. Without force an unchanged size ends
// early, so a window resize that does not alter the picture costs no message and no fetch.
void VDwxImagePane::UpdateScaledSize(bool force)
{
    if (NaturalWidth < 1 || NaturalHeight < 1)
        return;
    const wxSize target = GetClientSize();
    const wxSize size = VDImagePaneDisplaySize(NaturalWidth, NaturalHeight, target.x, target.y, ViewFlagBits);
    if (size.x == DisplayWidth && size.y == DisplayHeight && !force)
        return;
    DisplayWidth = size.x;
    DisplayHeight = size.y;
    if (!(ViewFlagBits & ViewFitBoth) && OverlayRect.width > 0 && OverlayRect.height > 0)
    {
        // Keeps the divider inside the new display size: with an overlay at x = 50, 180 wide, and
        // a display width of 200, the width becomes min(180, 150) = 150.
        OverlayRect.width = std::min(OverlayRect.width, std::max(DisplayWidth - OverlayRect.x, 0));
        OverlayRect.height = std::min(OverlayRect.height, std::max(DisplayHeight - OverlayRect.y, 0));
    }
    // An image fitted on both sides lies inside the client area, so there is nothing to scroll.
    if (!(ViewFlagBits & ViewFitBoth))
        SetupScrolling(-1, -1, false);
    Send(MsgImagePaneSize, VDString::Format("%d %d", DisplayWidth, DisplayHeight));
    Stale = true;
    Refresh(false);
}

// The part of the scaled image now in view, in image pixels. With units of 10, a view start of 30,
// a client width of 400 and a display width of 600, x is 300 and the width is cut to 300. Scrolled
// past the end, a side can come out zero or negative, so callers have to check before using it.
wxRect VDwxImagePane::GetVisibleRect() const
{
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (UnitWidth > 0)
        x *= UnitWidth;
    if (UnitHeight > 0)
        y *= UnitHeight;
    const wxSize client = GetClientSize();
    int w = client.x, h = client.y;
    if (x + w > DisplayWidth)
        w = DisplayWidth - x;
    if (y + h > DisplayHeight)
        h = DisplayHeight - y;
    return wxRect(x, y, w, h);
}

// Fetches pixels into a bitmap of their own without touching BaseImage or OverlayImage. The result
// is invalid when the size is refused or memory runs out.
wxBitmap VDwxImagePane::FetchImage(int width, int height, int x, int y, int selector)
{
    const int64_t bytes = VDImagePaneBufferBytes(width, height);
    if (bytes == 0)
        return wxBitmap();
    // Has to come from malloc, because wxImage releases the data it is given with free.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size_t(bytes)));
    if (!buffer)
        return wxBitmap();
    // Gives a defined colour to pixels that the receiver leaves unpainted.
    std::memset(buffer, Background, size_t(bytes));
    Send(MsgImagePanePixels, VDString::Format(" %d %d %d %d", x, y, width, height),
         int64_t(reinterpret_cast<intptr_t>(buffer)), selector);
    // The image takes the buffer and frees it with itself.
    wxImage image(width, height, buffer, false);
    return wxBitmap(image);
}

void VDwxImagePane::DropSurface(Picture& picture)
{
    if (picture.Surface)
        cairo_surface_destroy(picture.Surface);
    picture.Surface = nullptr;
    picture.Size = wxSize();
    picture.Packed = false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(picture.Rgb);
    picture.RgbClear = false;
}

// Gets the pixels of rect into the picture's packed buffer and leaves the surface's own pixels to
// DrawSurface. After false the picture has no surface, so callers can test Surface alone.
bool VDwxImagePane::FetchIntoSurface(Picture& picture, const wxRect& rect, int selector)
{
    // Sized for three bytes a pixel; the check below scales it to the surface's four, so 15000
    // bytes here count as 20000.
    const int64_t bytes = VDImagePaneBufferBytes(rect.width, rect.height);
    // The surface holds four bytes a pixel: it too stays within the bound.
    if (bytes == 0 || bytes / 3 * 4 > kMaxBufferBytes)
    {
        DropSurface(picture);
        return false;
    }
    // A repeated fetch of the same size, as in scrolling, reuses the surface and the buffer
    // instead of allocating both again.
    if (!picture.Surface || picture.Size != rect.GetSize())
    {
        DropSurface(picture);
        // cairo hands back an error surface rather than null on failure, so the status tells, and
        // even a failed one can be destroyed.
        cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rect.width, rect.height);
        // Rows of exactly four bytes a pixel: the library's rows are widened straight into it.
        if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS ||
            cairo_image_surface_get_stride(made) != rect.width * 4)
        {
            cairo_surface_destroy(made);
            return false;
        }
        picture.Surface = made;
        picture.Size = rect.GetSize();
    }
    // cairo asks for pending drawing to be finished before a surface's memory is written directly,
    // which DrawSurface does.
    cairo_surface_flush(picture.Surface);
    // The library is handed the ground colour wherever it does not paint. The buffer was set
    // back to it row by row as its last picture was drawn; only a buffer that is new, or whose
    // picture was never drawn, is filled here. 16 bytes to spare for the widening's reads.
    const size_t kept = size_t(bytes) + 16;
    // DropSurface leaves the buffer empty, so a picture with a new surface always comes this way.
    if (picture.Rgb.size() != kept)
    {
        picture.Rgb.assign(kept, Background);
        picture.RgbClear = true;
        picture.GroundOf = Background;
    }
    else if (!picture.RgbClear || picture.GroundOf != Background)
    {
        // The spare 16 bytes are left out: they are read but never shown.
        std::memset(picture.Rgb.data(), Background, size_t(bytes));
        picture.GroundOf = Background;
    }
    // Cleared before the request, as the buffer is about to be written. If the picture is never
    // drawn, the flag stays false and the next fetch fills the buffer again.
    picture.RgbClear = false;
    Send(MsgImagePanePixels, VDString::Format(" %d %d %d %d", rect.x, rect.y, rect.width, rect.height),
         int64_t(reinterpret_cast<intptr_t>(picture.Rgb.data())), selector);
    // Widened where it is drawn, band by band.
    picture.Packed = true;
    return true;
}

// Draws the picture with its top left corner at the given point. Needs a surface, which the
// callers check. A freshly fetched picture is widened on the way; afterwards Packed is false and
// later repaints copy the surface as it is.
void VDwxImagePane::DrawSurface(wxDC& dc, Picture& picture, const wxPoint& at)
{
    unsigned char* data = cairo_image_surface_get_data(picture.Surface);
    const int width = picture.Size.x, height = picture.Size.y;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer())
    {
        // Drawn as it is: the context's transform and clip are the device context's. Bands abut
        // exactly: no edge is blended.
        cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
        cairo_save(cr);
        // Copies the pixels instead of blending them over the ground.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The pattern is anchored once at the picture's corner, so each band's rectangle below
        // picks up its own rows without the source being moved.
        cairo_set_source_surface(cr, picture.Surface, at.x, at.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        // A new picture is widened from its last band up, each band drawn while it is warm.
        const int band = picture.Packed ? BandRows(width) : height;
        // With 150 rows and bands of 65, this draws rows 85 to 149, then 20 to 84, then 0 to 19. A
        // picture that is already widened takes a single pass, as band is then the full height.
        for (int bottom = height; bottom > 0; bottom -= band)
        {
            const int top = std::max(0, bottom - band);
            if (picture.Packed)
            {
                const size_t first = size_t(top) * size_t(width), last = size_t(bottom) * size_t(width);
                WidenCopy(picture.Rgb.data(), data, first, last);
                // Only after the widening, which still needs the old bytes. Setting the ground
                // back here, while the rows are in the cache, spares the next fetch a separate
                // pass over the buffer.
                std::memset(picture.Rgb.data() + 3 * first, picture.GroundOf, 3 * (last - first));
                // Tells cairo that these rows changed behind its back; without it, cairo might
                // draw from something it had kept.
                cairo_surface_mark_dirty_rectangle(picture.Surface, 0, top, width, bottom - top);
            }
            cairo_rectangle(cr, at.x, at.y + top, width, bottom - top);
            cairo_fill(cr);
        }
        if (picture.Packed)
            picture.RgbClear = true;
        picture.Packed = false;
        cairo_restore(cr);
        return;
    }
    if (picture.Packed)
    {
        // The same widening and reset as above, in one piece, since no drawing comes between the
        // bands here.
        const size_t pixels = size_t(width) * size_t(height);
        WidenCopy(picture.Rgb.data(), data, 0, pixels);
        std::memset(picture.Rgb.data(), picture.GroundOf, 3 * pixels);
        picture.RgbClear = true;
        cairo_surface_mark_dirty(picture.Surface);
        picture.Packed = false;
    }
    // A device context that does not draw through cairo gets a bitmap of the same pixels.
    wxImage image(width, height, false);
    // The image was made without clearing, because the loop writes every one of its pixels.
    unsigned char* out = image.GetData();
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i)
    {
        uint32_t value;
        // Read back in native byte order, as it was written, so the shifts find red, green and
        // blue on any machine; the top byte is dropped.
        std::memcpy(&value, data + 4 * i, 4);
        out[3 * i] = (value >> 16) & 0xFF;
        out[3 * i + 1] = (value >> 8) & 0xFF;
        out[3 * i + 2] = value & 0xFF;
    }
    dc.DrawBitmap(wxBitmap(image), at);
}

void VDwxImagePane::DrawLabel(wxDC& dc, const VDString& text, const wxRect& box)
{
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(box, 5.0);
    // A context without a usable font falls back to the window's.
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetFamily(wxFONTFAMILY_DEFAULT);
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(31, 31, 31));
    const wxString label = wxString::FromUTF8(text.c_str());
    const wxSize extent = dc.GetTextExtent(label);
    // Centres the text: a label 50 wide in a box of 60 starts 5 pixels in.
    dc.DrawText(label, box.x + (box.width - extent.x) / 2, box.y + (box.height - extent.y) / 2);
}

// Paints the current view, or with whole set and no compare view, the entire image for another
// device context. Pixels are requested only when something makes the kept pictures outdated;
// otherwise the surfaces are drawn again.
void VDwxImagePane::Draw(wxDC& dc, bool whole)
{
    // Without an image (the engine announced none, 0 x 0) nothing is shown or asked for.
    if (DisplayWidth >= 1 && DisplayHeight >= 1 && NaturalWidth >= 1 && NaturalHeight >= 1)
    {
        const wxSize client = GetClientSize();
        // Stale marks a change since the last paint; RefetchOwed is a change that a tick or a
        // whole drawing has already taken note of without fetching for the window. Either one
        // calls for new pixels.
        const bool stale = Stale || RefetchOwed;
        if (!(ViewFlagBits & ViewCompare))
        {
            if (whole)
            {
                // The whole image for another device context: fetched apart from what the window shows.
                const wxBitmap wholeImage = FetchImage(NaturalWidth, NaturalHeight, 0, 0, SelectSingle);
                if (wholeImage.IsOk())
                {
                    wxPoint at(0, 0);
                    if (ViewFlagBits & ViewCentre)
                        at = wxPoint((client.x - wholeImage.GetWidth()) / 2,
                                     (client.y - wholeImage.GetHeight()) / 2);
                    dc.DrawBitmap(wholeImage, at);
                }
            }
            else
            {
                const wxRect rect = GetVisibleRect();
                // An empty rectangle does not replace LastVisible, so a moment without room does
                // not by itself cause a fetch when the old view returns.
                const bool changed = rect != LastVisible && rect.width > 0 && rect.height > 0;
                if (changed)
                    LastVisible = rect;
                // As in the compare view, the pixels are asked for again only when the library's
                // image or the visible part changed: a repaint of an unchanged view (another
                // window uncovering it) is a blit.
                if (rect.width > 0 && rect.height > 0 &&
                    (!BaseImage.Surface || stale || changed || BaseSelector != SelectSingle))
                    BaseSelector = FetchIntoSurface(BaseImage, rect, SelectSingle) ? SelectSingle : -1;
                // BaseImage serves both the single and the compare view, and BaseSelector says
                // whose pixels it holds. Checking it keeps one view from showing the other's
                // picture; -1 after a failure makes the next paint try again.
                if (rect.width > 0 && rect.height > 0 && BaseImage.Surface && BaseSelector == SelectSingle)
                {
                    wxPoint at = rect.GetPosition();
                    if (ViewFlagBits & ViewCentre)
                        at = wxPoint((client.x - BaseImage.Size.x) / 2, (client.y - BaseImage.Size.y) / 2);
                    DrawSurface(dc, BaseImage, at);
                }
            }
        }
        else
        {
            dc.DestroyClippingRegion();
            const wxRect rect = GetVisibleRect();
            const bool changed = rect != LastVisible && rect.width > 0 && rect.height > 0;
            if (changed)
                LastVisible = rect;
            // The rectangle may be empty here; FetchIntoSurface then refuses it and drops the
            // surface, and hasBase below becomes false.
            if (!BaseImage.Surface || stale || changed || BaseSelector != SelectBase)
                BaseSelector = FetchIntoSurface(BaseImage, rect, SelectBase) ? SelectBase : -1;
            const bool hasBase = BaseImage.Surface && BaseSelector == SelectBase;
            wxPoint p = rect.GetPosition();
            if ((ViewFlagBits & ViewCentre) && hasBase)
                p = wxPoint((client.x - BaseImage.Size.x) / 2, (client.y - BaseImage.Size.y) / 2);
            if (hasBase)
            {
                DrawSurface(dc, BaseImage, p);
                if (!SourceLabel.IsEmpty())
                {
                    const wxSize text = dc.GetTextExtent(wxString::FromUTF8(SourceLabel.c_str()));
                    const wxSize box(text.x + 10, text.y + 2);
                    // The source label sits in the bottom right corner, the part of the base that
                    // the overlay covers last; the target's goes to the top left corner of the
                    // overlay.
                    DrawLabel(dc, SourceLabel,
                              wxRect(wxPoint(p.x + rect.width - box.x, p.y + rect.height - box.y), box));
                }
            }
            if (!OverlayImage.Surface || stale || changed)
            {
                FetchIntoSurface(OverlayImage, rect, SelectOverlay);
                OverlayRect.SetPosition(p);
                // A fetch moves the overlay to the new view but keeps the divider where the user
                // left it, limited to the display size.
                if (RememberedDivider.x >= 0 && RememberedDivider.y >= 0)
                    OverlayRect.SetSize(wxSize(std::min(RememberedDivider.x, DisplayWidth),
                                               std::min(RememberedDivider.y, DisplayHeight)));
                else
                {
                    // With no remembered divider the overlay starts at half the visible part, 200
                    // x 150 for 400 x 300, and that size is then remembered.
                    OverlayRect.SetSize(wxSize(rect.width / 2, rect.height / 2));
                    RememberedDivider = OverlayRect.GetSize();
                }
            }
            const int width = std::min(OverlayRect.width, DisplayWidth - rect.x);
            const int height = std::min(OverlayRect.height, DisplayHeight - rect.y);
            if (width > 0 && height > 0)
            {
                // The overlay's surface is as large as the base's; the clip alone makes the split.
                // Moving the divider therefore needs a repaint but no new pixels.
                dc.SetClippingRegion(p, wxSize(width, height));
                if (OverlayImage.Surface)
                {
                    DrawSurface(dc, OverlayImage, p);
                    if (!TargetLabel.IsEmpty())
                    {
                        const wxSize text = dc.GetTextExtent(wxString::FromUTF8(TargetLabel.c_str()));
                        DrawLabel(dc, TargetLabel, wxRect(p, wxSize(text.x + 10, text.y + 2)));
                    }
                }
            }
            // Lifted before the edges are drawn, since the white lines and the handles lie outside
            // the overlay.
            dc.DestroyClippingRegion();
            const wxSize dcSize = dc.GetSize();
            // This constructor takes the two corner pixels, both included, hence the - 1: from x =
            // 0 with a width of 200 the right corner is 199.
            wxRect visible(rect.GetPosition(),
                           wxPoint(OverlayRect.x + width - 1, OverlayRect.y + height - 1));
            visible.width = std::min(visible.width, dcSize.x);
            visible.height = std::min(visible.height, dcSize.y);
            // Kept for HitTestDivider, which tests a hovering mouse against the edge as it was
            // drawn.
            VisibleOverlayRect = visible;
            if (width > 0 && height > 0)
            {
                const wxRect& R = VisibleOverlayRect;
                const int L = kHandleLength;
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.SetPen(wxPen(*wxBLACK, 1));
                // Black runs along the last row and column inside the overlay and white along the
                // first ones outside, so the edge shows on dark and light pictures alike. Running
                // L pixels past the corner gives the handles.
                dc.DrawLine(R.x, R.y + R.height - 1, R.x + R.width - 1 + L, R.y + R.height - 1);
                dc.DrawLine(R.x + R.width - 1, R.y, R.x + R.width - 1, R.y + R.height - 1 + L);
                dc.SetPen(wxPen(*wxWHITE, 1));
                dc.DrawLine(R.x, R.y + R.height, R.x + R.width - 1 + L, R.y + R.height);
                dc.DrawLine(R.x + R.width, R.y, R.x + R.width, R.y + R.height - 1 + L);
            }
        }
        // A whole image drawn elsewhere leaves the view's pictures as they were.
        if (whole && !(ViewFlagBits & ViewCompare))
            RefetchOwed = RefetchOwed || Stale;
        else
            RefetchOwed = false;
        // Cleared even after a whole drawing, which is why that case first saves the need for a
        // fetch in RefetchOwed.
        Stale = false;
    }
    if (RepaintAgain)
    {
        // Set by OnScroll, which runs before the view has moved; this extra paint fetches at the
        // final position. The flag is cleared so that it happens once.
        Stale = true;
        Refresh(false);
        RepaintAgain = false;
    }
}

void VDwxImagePane::OnPaint(wxPaintEvent&)
{
    // The first paint at a new size may be one the toolkit asked for in part only (the strip a
    // closing window uncovered) while the size change's own repaint never came: what the pane
    // showed at its old size, its label boxes and edge, would stay beside the new picture.
    const wxSize client = GetClientSize();
    if (client != PaintedSize)
    {
        // Remembered before the refresh, so one size causes at most one extra repaint.
        PaintedSize = client;
        if (GetUpdateRegion().Contains(wxRect(client)) != wxInRegion)
            Refresh(false);
    }
    wxAutoBufferedPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(250, 250, 250)));
    // Drawn before DoPrepareDC, so these are window coordinates and the ground fills the client
    // area however far the image is scrolled.
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    DoPrepareDC(dc);
    Draw(dc, false);
    // The pane takes keys (zoom, scroll): the user sees when the keyboard is here, also over a
    // dark or busy image.
    if (HasFocus())
    {
        // The ring belongs to the window, so the scroll offset is taken off again.
        dc.SetDeviceOrigin(0, 0);
        DrawFocusRing(dc, GetClientSize());
    }
}

// Marks which edges of the divider the point is on. It only sets flags; OnMotion clears them once
// the left button is up. A hovering mouse is tested against the edge as drawn, a press against
// OverlayRect with the zones 5 pixels longer at the ends. For an overlay of 200 x 150 at 0, 0 the
// bottom zone covers y 144 to 154, with x 0 to 199 when hovering and -5 to 204 when pressing.
void VDwxImagePane::HitTestDivider(const wxPoint& point, bool pressing)
{
    const wxRect& r = pressing ? OverlayRect : VisibleOverlayRect;
    wxRect bottom, right;
    if (pressing)
    {
        bottom = wxRect(wxPoint(r.x - 5, r.y + r.height - 6), wxPoint(r.x + r.width + 4, r.y + r.height + 4));
        right = wxRect(wxPoint(r.x + r.width - 6, r.y - 5), wxPoint(r.x + r.width + 4, r.y + r.height + 4));
    }
    else
    {
        bottom = wxRect(wxPoint(r.x, r.y + r.height - 6), wxPoint(r.x + r.width - 1, r.y + r.height + 4));
        right = wxRect(wxPoint(r.x + r.width - 6, r.y), wxPoint(r.x + r.width + 4, r.y + r.height - 1));
    }
    if (bottom.Contains(point))
        BottomGrabbed = true;
    if (right.Contains(point))
        RightGrabbed = true;
    if (BottomGrabbed && RightGrabbed)
        CornerGrabbed = true;
}

void VDwxImagePane::OnMouseDown(wxMouseEvent& event)
{
    const wxPoint scrolled = CalcUnscrolledPosition(event.GetPosition());
    HitTestDivider(scrolled, true);
    const bool left = event.GetEventType() == wxEVT_LEFT_DOWN;
    bool skipAnchor = false;
    if ((MouseModeBits & MouseZoomTool) && ToolActive && left && !BottomGrabbed && !RightGrabbed)
    {
        // Ctrl is read at the click itself, since the mode may be up to a tick old.
        const bool zoomIn = !VDIsKeyDown(kVDKeyControl);
        if (zoomIn != ZoomInMode)
        {
            ZoomInMode = zoomIn;
            ShowZoomCursor(zoomIn);
        }
        Send(ZoomInMode ? MsgImagePaneZoomIn : MsgImagePaneZoomOut, VDString());
        skipAnchor = true;
    }
    else if (!left && ToolActive)
        skipAnchor = true;
    // The point from which OnMotion measures a drag, in window coordinates. A click that zooms
    // leaves it alone.
    if (!skipAnchor && left)
        DragAnchor = event.GetPosition();
    if ((MouseModeBits & MouseHand) && !left)
    {
        SetCursorSafely(wxCursor(wxCURSOR_HAND));
        // Set here as well, because with the tool active a right press has skipped the anchor, and
        // panning needs it.
        DragAnchor = event.GetPosition();
    }
    event.Skip();
}

void VDwxImagePane::OnContextMenu(wxMouseEvent& event)
{
    // Before the early return, so that OnMouseDown also gets the press when the menu is off.
    event.Skip();
    if (!(MouseModeBits & MouseMenu))
        return;
    // Kept until the command arrives: the copy is meant for the point where the menu was opened,
    // not for where the mouse is by then.
    MenuPosition = event.GetPosition();
    wxMenu menu;
    menu.Append(IdCopy, wxString::FromUTF8(VDLanguage::Get()->GetText("Copy", "Copy").c_str()));
    PopupMenu(&menu, MenuPosition);
}

void VDwxImagePane::OnMenuCommand(wxCommandEvent& event)
{
    if (event.GetId() != IdCopy)
        return;
    if (MenuPosition.x >= 0 && MenuPosition.y >= 0)
    {
        const wxPoint at = CalcUnscrolledPosition(MenuPosition);
        // The last argument tells pointer messages apart: 0 for a move, 2 for a double click, 7
        // for this copy.
        Send(MsgImagePanePointer, VDString::Format("%d %d", at.x, at.y), 0, 7);
        MenuPosition = wxPoint(-1, -1);
    }
}

// The deltas are old position minus new, so a move of 10 to the right comes in as -10: an overlay
// at 0 with a width of 200 gets its right edge at 209 and a width of 210. The edges stay within
// the display, and the new size is remembered for the next fetch.
void VDwxImagePane::MoveDivider(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    const int right = std::max(0, std::min(OverlayRect.x + OverlayRect.width - 1 - dx, DisplayWidth - 1));
    const int bottom = std::max(0, std::min(OverlayRect.y + OverlayRect.height - 1 - dy, DisplayHeight - 1));
    OverlayRect.width = right - OverlayRect.x + 1;
    OverlayRect.height = bottom - OverlayRect.y + 1;
    RememberedDivider = OverlayRect.GetSize();
    Refresh(false);
}

// Adds the deltas to the current position, limits the result to the image and rounds to the
// nearest scroll unit. With units of 10 and a position of 30, a delta of 16 gives 46 and lands on
// unit 5, while 14 gives 44 and lands on unit 4.
void VDwxImagePane::ScrollByPixels(int dx, int dy)
{
    int ux = 0, uy = 0;
    GetViewStart(&ux, &uy);
    const wxSize client = GetClientSize();
    const int64_t maxX = std::max(DisplayWidth - client.x, 0);
    const int64_t maxY = std::max(DisplayHeight - client.y, 0);
    const int64_t x = std::max<int64_t>(0, std::min<int64_t>(int64_t(ux) * UnitWidth + dx, maxX));
    const int64_t y = std::max<int64_t>(0, std::min<int64_t>(int64_t(uy) * UnitHeight + dy, maxY));
    // Set before the refresh that SetupScrolling asks for, so that paint fetches the new part.
    Stale = true;
    SetupScrolling(int(x / double(UnitWidth) + 0.5), int(y / double(UnitHeight) + 0.5), true);
}

void VDwxImagePane::OnMotion(wxMouseEvent& event)
{
    if (HasPassModifier(event))
    {
        event.Skip();
        return;
    }
    const wxPoint scrolled = CalcUnscrolledPosition(event.GetPosition());
    HitTestDivider(scrolled, false);
    Send(MsgImagePanePointer, VDString::Format("%d %d", scrolled.x, scrolled.y), 0, 0);

    if ((MouseModeBits & MouseZoomTool) && ToolActive)
    {
        ZoomInMode = !event.ControlDown();
        ShowZoomCursor(ZoomInMode);
    }
    else
        SetCursorSafely(wxCursor(wxCURSOR_ARROW));
    // The corner goes first, because it implies both edges and would otherwise show the cursor of
    // one.
    if (CornerGrabbed)
        SetCursorSafely(wxCursor(wxCURSOR_SIZENWSE));
    else if (BottomGrabbed)
        SetCursorSafely(wxCursor(wxCURSOR_SIZENS));
    else if (RightGrabbed)
        SetCursorSafely(wxCursor(wxCURSOR_SIZEWE));

    if (BottomGrabbed || RightGrabbed || CornerGrabbed)
    {
        // Without the button this was only a hover: the flags have chosen the cursor and are
        // dropped, so the next move tests afresh.
        if (!event.LeftIsDown())
            CornerGrabbed = BottomGrabbed = RightGrabbed = false;
        else
        {
            const wxPoint at = event.GetPosition();
            // An edge that is not held contributes 0, so dragging one side leaves the other where
            // it is.
            const int dx = RightGrabbed ? DragAnchor.x - at.x : 0;
            const int dy = BottomGrabbed ? DragAnchor.y - at.y : 0;
            DragAnchor = at;
            MoveDivider(dx, dy);
        }
    }
    if (event.RightIsDown())
    {
        SetCursorSafely(wxCursor(wxCURSOR_HAND));
        const wxPoint at = event.GetPosition();
        const wxSize client = GetClientSize();
        // A direction in which the whole image fits has nothing to scroll.
        const int dx = client.x >= DisplayWidth ? 0 : DragAnchor.x - at.x;
        const int dy = client.y >= DisplayHeight ? 0 : DragAnchor.y - at.y;
        DragAnchor = at;
        if (dx != 0 || dy != 0)
        {
            ScrollByPixels(dx, dy);
            Refresh(false);
        }
    }
    event.Skip();
}

void VDwxImagePane::OnLeftDoubleClick(wxMouseEvent& event)
{
    const wxPoint scrolled = CalcUnscrolledPosition(event.GetPosition());
    Send(MsgImagePanePointer, VDString::Format("%d %d", scrolled.x, scrolled.y), 0, 2);
}

void VDwxImagePane::OnMouseWheel(wxMouseEvent& event)
{
    const int r = event.GetWheelRotation();
    // Pixels for one wheel event, the same for both directions: units 10 wide and 3 lines give 30.
    const int amount = UnitWidth * std::max(event.GetLinesPerAction(), 1);
    // Touchpads and tilt wheels scroll sideways; forward (positive) goes right.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
    {
        ScrollByPixels(r > 0 ? amount : r < 0 ? -amount : 0, 0);
        Refresh(false);
        return;
    }
    // Turning the wheel forward moves towards the top or the left, hence the negative step.
    // Modifiers are looked at before the zoom modes, so Ctrl or Shift scrolls even when the plain
    // wheel zooms.
    const int step = r >= 0 ? -amount : amount;
    if (event.ControlDown())
    {
        // Shift stands beside Alt, which many window managers keep for themselves.
        if (event.AltDown() || event.ShiftDown())
            ScrollByPixels(step, 0);
        else
            ScrollByPixels(0, step);
        Refresh(false);
    }
    else if (event.ShiftDown())
    {
        ScrollByPixels(step, 0);
        Refresh(false);
    }
    else if (MouseModeBits & MouseWheelZoom)
    {
        // The pane's own value changes before the message goes out, so the same percentage sent
        // back is no change to HandleMessage.
        ZoomPercent = VDImagePaneWheelZoom(ZoomPercent, r);
        Send(MsgImagePaneZoomPercent, VDString(), 0, ZoomPercent);
        Refresh(false);
    }
    else if (MouseModeBits & MouseZoomTool)
    {
        Send(r > 0 ? MsgImagePaneZoomIn : MsgImagePaneZoomOut, VDString());
        Refresh(false);
        Stale = true;
    }
}

void VDwxImagePane::OnKey(wxKeyEvent& event)
{
    if ((MouseModeBits & MouseZoomTool) && ToolActive)
    {
        ZoomInMode = !event.ControlDown();
        ShowZoomCursor(ZoomInMode);
    }
    event.Skip();
}

void VDwxImagePane::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Setting scrollbars can itself bring a size event; a size already seen ends the round here.
    if (event.GetSize() == LastEventSize)
        return;
    LastEventSize = event.GetSize();
    UpdateScaledSize(false);
    Refresh(false);
}

void VDwxImagePane::OnScroll(wxScrollWinEvent& event)
{
    // The toolkit moves the view only after the skip below, so a paint may still use the old
    // position. RepaintAgain has Draw ask for one more.
    Stale = true;
    Refresh(false);
    RepaintAgain = true;
    event.Skip();
}

void VDwxImagePane::Tick()
{
    if (Stale)
    {
        // Sends the size again and sets Stale itself, so the flag can only be cleared afterwards.
        // Left set, it would repeat the message on each tick until a paint came.
        UpdateScaledSize(true);
        Refresh(false);
        // The timer's turn ends here, but the pictures are fetched by the paint it asked for: a
        // tick between an announce and its paint must not leave the old pictures on show.
        Stale = false;
        RefetchOwed = true;
    }
    if ((MouseModeBits & MouseZoomTool) && ToolActive)
    {
        // Polled because key events reach the pane only while it has the focus.
        const bool zoomIn = !VDIsKeyDown(kVDKeyControl);
        if (zoomIn != ZoomInMode)
        {
            ZoomInMode = zoomIn;
            ShowZoomCursor(zoomIn);
        }
    }
}

void VDwxImagePane::OnTimer(wxTimerEvent&)
{
    Tick();
}
