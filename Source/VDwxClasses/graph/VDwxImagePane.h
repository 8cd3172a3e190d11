// A scrolled window that shows an image living in the application library. The pane
// tells the library at which size the image is shown and asks it for the pixels of
// exactly the visible part. In the compare view a second image covers the top-left
// part of the visible area up to a divider the user drags.
//
// Sizes that come from outside are bounded here: display sizes are kept within
// kMaxDisplaySide, and no pixel buffer above kMaxBufferBytes is ever allocated (the
// picture stays empty instead).
#pragma once

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "VDCommObject.h"
#include "VDString.h"
#include "graph/Drawer.h"

class wxDC;
typedef struct _cairo_surface cairo_surface_t;

// The display size of a natural size in a target area under the fit flags of the
// image pane's view flags; every product is clamped to 0 ... kMaxDisplaySide.
wxSize VDImagePaneDisplaySize(int naturalWidth, int naturalHeight, int targetWidth, int targetHeight,
                              int viewFlags);
// Bytes of an RGB buffer of width x height, 0 when either side is not positive or the
// buffer would exceed kMaxBufferBytes.
int64_t VDImagePaneBufferBytes(int width, int height);
// Zoom percent after a wheel rotation in wheel-zoom mode: rotation / 24 rounded half
// away from zero, kept within 1 ... 1000.
int VDImagePaneWheelZoom(int percent, int rotation);

class VDwxImagePane : public wxScrolledWindow, public VDCommObject, public Drawer
{
public:
    enum ViewFlags
    {
        ViewCompare = 4,
        ViewFitBoth = 8,
        ViewFitWidth = 16,
        ViewFitHeight = 32,
        ViewCentre = 64,
    };
    enum MouseModes
    {
        MouseMenu = 1,
        MouseZoomTool = 2,
        MouseWheelZoom = 4,
        MouseHand = 8,
    };
    enum Selectors
    {
        SelectSingle = 0,
        SelectOverlay = 1,
        SelectBase = 2,
    };
    static constexpr int IdCopy = 20004;
    static constexpr int kMaxDisplaySide = 1 << 30;
    static constexpr int64_t kMaxBufferBytes = int64_t(256) << 20;
    static constexpr int kHandleLength = 25;

    VDwxImagePane(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                  int64_t commId, long style);
    ~VDwxImagePane() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    void HandleMessage(const VDCommMessage& message) override;

    // Drawer: the whole image at natural size, the display size.
    void DrawContent(wxDC& dc) override { Draw(dc, true); }
    wxSize GetDrawingSize() const override { return wxSize(DisplayWidth, DisplayHeight); }
    bool CanDraw() const override { return true; }

    virtual void Draw(wxDC& dc, bool whole);

    int GetViewFlags() const { return ViewFlagBits; }
    void SetViewFlags(int flags) { ViewFlagBits = flags; }
    int GetMouseModes() const { return MouseModeBits; }
    void SetMouseModes(int modes) { MouseModeBits = modes; }
    void SetSourceLabel(const VDString& text) { SourceLabel = text; }
    void SetTargetLabel(const VDString& text) { TargetLabel = text; }
    void SetMouseToolActive(bool on);
    void ResetMarks();
    void UpdateScaledSize(bool force);

    // State, for owners and tests.
    wxSize GetDisplaySize() const { return wxSize(DisplayWidth, DisplayHeight); }
    wxSize GetNaturalSize() const { return wxSize(NaturalWidth, NaturalHeight); }
    int GetZoomPercent() const { return ZoomPercent; }
    int GetZoomFactor() const { return ZoomFactor; }
    bool IsStale() const { return Stale; }
    bool IsToolActive() const { return ToolActive; }
    bool IsZoomInMode() const { return ZoomInMode; }
    wxRect GetOverlayRect() const { return OverlayRect; }
    wxRect GetVisibleOverlayRect() const { return VisibleOverlayRect; }
    wxRect GetVisibleRect() const;
    wxSize GetScrollUnits() const;
    // The timer's work, callable without waiting for the timer.
    void Tick();

    // The position of the divider's right and bottom pixel, limited to the displayed image.
    void MoveDivider(int dx, int dy);
    // Scrolls by pixels, each axis kept within the scrollable range.
    void ScrollByPixels(int dx, int dy);

protected:
    wxBitmap FetchImage(int width, int height, int x, int y, int selector);
    // A picture of the view: a cairo image surface kept from paint to paint.
    struct Picture
    {
        cairo_surface_t* Surface = nullptr;
        wxSize Size;
        // The library's three-byte pixels are in Rgb, not yet widened to the surface's four.
        bool Packed = false;
        // The library's buffer, kept between fetches. Every row is set back to the ground
        // colour right after it is widened, while it is still in the cache, so that the next
        // fetch finds the buffer ready without a pass over all of it.
        std::vector<unsigned char> Rgb;
        // Rgb holds the ground colour GroundOf in every byte.
        bool RgbClear = false;
        unsigned char GroundOf = 0;
    };
    // The library fills the picture's kept buffer; its pixels are widened into the kept surface
    // (made anew only for a new size) as they are first drawn. False (and no surface) when the
    // part is empty or too large.
    bool FetchIntoSurface(Picture& picture, const wxRect& rect, int selector);
    void DrawSurface(wxDC& dc, Picture& picture, const wxPoint& at);
    static void DropSurface(Picture& picture);
    void DrawLabel(wxDC& dc, const VDString& text, const wxRect& box);
    void SetupScrolling(int x, int y, bool refresh);
    // The toolkit hides a bar while nothing overflows, so the style decides.
    bool HasScrollBars() const { return HasFlag(wxHSCROLL) || HasFlag(wxVSCROLL); }
    void HitTestDivider(const wxPoint& scrolled, bool pressing);
    void ShowZoomCursor(bool zoomIn);
    void SetCursorSafely(const wxCursor& cursor);
    // The modifier that passes motion on: Alt, or Shift where the window manager takes Alt.
    static bool HasPassModifier(const wxMouseState& state) { return state.AltDown() || state.ShiftDown(); }

    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnContextMenu(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    void Send(int32_t code, const VDString& text, int64_t value = 0, int64_t value2 = 0);

private:
    bool RepaintAgain = false;
    // The single view's picture or the compare view's base, of the visible part's size.
    Picture BaseImage;
    int BaseSelector = -1; // what BaseImage holds: SelectSingle or SelectBase
    wxImage ZoomInCursorImage;
    wxImage ZoomOutCursorImage;
    bool ToolActive = false;
    bool ZoomInMode = true;
    bool Stale = true;
    // The view's pictures still to be fetched after the stale flag was cleared without fetching
    // them: by the timer, or by a drawing of the whole image for another device context.
    bool RefetchOwed = false;
    int DisplayWidth = 0;
    int DisplayHeight = 0;
    int NaturalHeight = -1;
    int NaturalWidth = -1;
    int ViewFlagBits = 0;
    int ZoomFactor = 1;
    int ZoomPercent = 100;
    unsigned char Background = 0;
    wxPoint DragAnchor;
    int UnitWidth = 20;
    int UnitHeight = 20;
    wxPoint MenuPosition;
    wxSize RememberedDivider = wxSize(-1, -1);
    wxRect LastVisible;
    wxRect VisibleOverlayRect;
    VDString SourceLabel;
    VDString TargetLabel;
    int MouseModeBits = MouseMenu | MouseZoomTool | MouseHand;
    Picture OverlayImage;
    bool CornerGrabbed = false;
    bool BottomGrabbed = false;
    bool RightGrabbed = false;
    wxRect OverlayRect;
    wxTimer Timer;
    wxSize LastEventSize;
    // The client size of the last paint: the first paint at another size covers the whole pane.
    wxSize PaintedSize;
};
