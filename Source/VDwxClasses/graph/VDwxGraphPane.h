// The chart window: it keeps a graph script, replays the whole of it on every
// paint into an off-screen bitmap, accepts script text from the application
// library (MsgGraphCommand) and reports the graph position of a left click
// back to it (MsgGraphCursor). Callers build scripts through its operations or
// send them whole.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include "VDCommObject.h"
#include "VDString.h"
#include "graph/VDGraphPainter.h"

class wxMemoryDC;
class VDwxGraphCanvas;

class VDwxGraphPane : public wxWindow, public VDCommObject, public VDGraphPainter
{
public:
    // A plain child window of the size (also its minimum size), registered as
    // a message endpoint under endpointId.
    VDwxGraphPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t endpointId);
    ~VDwxGraphPane() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Appends a blank and the text. "show" repaints at once; "clear" empties the
    // script and resets range and grid range.
    void AddCommand(const VDString& text);
    // Empties the script and resets range and grid range; no repaint.
    void Clear();
    // Repaints before returning.
    void Redraw();
    // The range takes effect at once (for clicks) and is added as a command.
    void SetRange(double x0, double y0, double x1, double y1);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void FillRect(double x0, double y0, double x1, double y1);
    void SetColour(int red, int green, int blue);
    void SetBackground(int red, int green, int blue, int alpha);
    // The text goes between double quotes as it is.
    void DrawText(const VDString& text, double x, double y);
    // Takes effect at the next paint; the script is unchanged.
    void ShowGrid(bool shown);
    // Keeps the picture of the file as the background of the graph rectangle
    // now under the window (its upper-left and lower-right pixels): every
    // paint draws it over that rectangle as the range of the moment maps it,
    // inside the grid area. VDError 20 when no file exists at the path; the
    // previous picture is gone either way.
    void SetImage(const VDString& path);
    void ClearImage();

    const VDString& GetScript() const { return Script; }
    int64_t GetEndpointId() const { return VDCommObject::GetId(); }
    // The size of the surface the last paint drew on.
    wxSize GetSurfaceSize() const { return wxSize(GetSurfaceWidth(), GetSurfaceHeight()); }
    // The drawn size of the background picture; (0, 0) when there is none.
    wxSize GetImageSize() const;

    // Takes MsgGraphCommand; every other code is ignored.
    void HandleMessage(const VDCommMessage& message) override;

    // One paint of the window at w x h onto the bitmap selected into dc, as the
    // paint handler does before copying it to the screen.
    void PaintInto(wxMemoryDC& dc, int width, int height);

    void DrawBackground(VDGraphCanvas& canvas) override;
    bool AcceptsFocus() const override { return false; }

protected:
    bool HasBackgroundImage() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

private:
    // The pixel rectangle of the client size, or of the minimum size while the
    // client area is empty in both directions.
    void UpdatePixelRectFromWindow();

    struct GraphImageRecord
    {
        wxImage Image;
        // The graph points under the window's upper-left and lower-right pixels when it was set.
        double AnchorX = 0;
        double AnchorY = 0;
        double FarX = 0;
        double FarY = 0;
        // The window's size, followed by its later changes: the drawn size while the graph
        // rectangle gives none (a range of no width).
        int Width = 0;
        int Height = 0;
        // The part of the picture last drawn, scaled, and the rectangles it was made for.
        wxBitmap Scaled;
        wxRect ScaledPicture;
        wxRect ScaledVisible;
        wxPoint ScaledAt;
    };
    // Draws the part of the picture that lies inside the grid area and the surface.
    void DrawVisiblePicture(VDwxGraphCanvas& surface, GraphImageRecord& record, const wxRect& picture);

    VDString Script;
    std::unique_ptr<GraphImageRecord> BackgroundImage;
};
