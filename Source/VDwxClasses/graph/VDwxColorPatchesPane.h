// A grid of colour patches in a scrolled window: a test chart, a set of measurements, the
// colours of a profile. The colours arrive as one patch list (hexadecimal text of the 3D
// view's 24-byte point records, of which only red, green and blue are used) and are laid
// out by a number of rows (positive layout value, filled down the columns) or of columns
// (negative, filled along the rows). Patches fit the window or take a zoomable virtual
// size; row and column labels are optional.
//
// Sizes that come from outside are bounded here: a layout value beyond a million rows or
// columns empties the pane as 0 does, and no virtual size beyond 2^30 pixels is ever set.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/colour.h>
#include <wx/scrolwin.h>

#include "VDString.h"
#include "graph/Drawer.h"

class wxDC;

class VDwxColorPatchesPane : public wxScrolledWindow, public Drawer
{
public:
    enum StyleFlags
    {
        RowLetters = 0x01,
        RowNumbers = 0x02,
        ColumnNumbers = 0x04,
        ColumnLetters = 0x08,
        ScrollVertical = 0x10,
        ScrollHorizontal = 0x20,
        FillColumns = 0x40,
        Centred = 0x80,
        Framed = 0x100,
    };
    // Largest number of rows or columns a layout value may ask for.
    static constexpr int kMaxLayout = 1000000;
    // Largest virtual size, in pixels, in either direction.
    static constexpr int64_t kMaxVirtualSize = int64_t(1) << 30;

    VDwxColorPatchesPane(wxWindow* parent, wxWindowID id, const wxSize& size, int styleFlags);
    ~VDwxColorPatchesPane() override;

    virtual int GetPatchCount() const;
    virtual void SetStyle(int flags);
    virtual int GetStyle() const { return Style; }
    // VDError 3 "Undefined display mode!" outside 0..3, changing nothing.
    virtual void SetDisplayMode(int mode);
    virtual int GetDisplayMode() const { return DisplayMode; }
    // VDError 44 for 0 and for values beyond kMaxLayout either way; nothing is redrawn.
    virtual void SetLayout(int layout);
    // A list that cannot be used (or a layout value that cannot) empties the pane.
    virtual void SetPatchData(const VDString& list, int layout);
    virtual void ClearPatchData();
    // White for an index outside the patches.
    virtual wxColour GetPatchColour(int index) const;
    virtual wxSize GetRequiredSize(int patchWidth, int patchHeight) const;
    virtual void GetPatchSize(int* width, int* height, const wxSize& areaSize) const;
    virtual int GetAspectMode() const { return AspectMode; }
    virtual void SetAspectMode(int mode);
    virtual int GetColumnCount() const { return Columns; }
    virtual int GetRowCount() const { return Rows; }
    virtual void UpdateScrolling();
    virtual void SetupScrollbars(const wxSize& size);
    virtual void UpdateVirtualSize();
    virtual void DrawPatches(wxDC& dc);
    // Index of the patch under the unscrolled point, or -1.
    virtual int HitTest(const wxPoint& point, const wxSize& areaSize) const;
    virtual int GetPatchUnderMouse() const;
    virtual void Zoom(int step);
    // True when it scrolled.
    virtual bool ScrollToPatch(int index);
    virtual void GetMargins(int* left, int* top, wxSize* areaSize) const;
    virtual void GetCentringOffset(int* x, int* y) const;
    virtual bool IsPatchVisible(int index, wxPoint* position) const;
    virtual wxRect GetPatchArea(const wxSize& areaSize) const;
    virtual void CalcPatchPosition(int index, int patchWidth, int patchHeight, int* x, int* y,
                                   const wxSize& areaSize) const;
    virtual void GetPatchPosition(int index, int* x, int* y) const;
    // Three bytes per patch; empty (count 0) for an empty text, an odd number of digits or a
    // character that is no hexadecimal digit.
    static std::vector<unsigned char> ParsePatchData(const VDString& list, int* count);

    int GetLayout() const { return LayoutValue; }
    int GetCurrentPatch() const { return CurrentPatch; }

    // Drawer
    void DrawContent(wxDC& dc) override;
    wxSize GetDrawingSize() const override { return wxSize(0, 0); }
    bool CanDraw() const override { return true; }

protected:
    virtual void DrawPatch(wxDC& dc, int index, const wxRect& rect);
    virtual void DrawPatchFrame(wxDC& dc, int index, const wxRect& rect);
    virtual void DrawLabels(wxDC& dc);
    // One row or column label at the position.
    virtual void DrawLabel(wxDC& dc, const wxString& text, int x, int y);
    virtual void DrawEmpty(wxDC& dc);
    virtual void DrawBackground(wxDC& dc);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    // The focus ring comes and goes with the focus.
    void OnFocusChange(wxFocusEvent& event);

    // The line-or-rectangle rule of a patch and its frame.
    static void DrawPatchShape(wxDC& dc, const wxRect& rect);
    // The patch's rectangle in unscrolled coordinates, with the patch size of the virtual size.
    wxRect PatchRect(int index) const;
    // The top left corner of patch 0: the area's corner plus the centring offset.
    wxPoint GridOrigin(const wxSize& areaSize) const;
    void PositionFromOrigin(int index, int patchWidth, int patchHeight, const wxPoint& origin, int* x,
                            int* y) const;
    // Redraws one patch at once through a client context (no repaint of the window).
    void RedrawPatchNow(int index);

    int PatchCount = 0;
    std::vector<unsigned char> PatchColours;
    int LayoutValue = 3;
    int Rows = -1;
    int Columns = -1;
    int CurrentPatch = -1;
    int AspectMode = 0;
    int Style;
    int DisplayMode = 0;

    wxDECLARE_EVENT_TABLE();
};
