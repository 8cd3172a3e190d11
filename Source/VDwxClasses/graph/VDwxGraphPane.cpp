#include "graph/VDwxGraphPane.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/log.h>

#include "VDError.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxGraphCanvas.h"
#include "graph/VDwxImageFile.h"

namespace
{
wxSize NonNegative(const wxSize& size)
{
    return wxSize(size.x > 0 ? size.x : 0, size.y > 0 ? size.y : 0);
}
} // namespace

VDwxGraphPane::VDwxGraphPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t endpointId)
    : wxWindow(parent, id, wxDefaultPosition, size, 0, "panel"), VDCommObject(endpointId, true),
      VDGraphPainter(NonNegative(size).x, NonNegative(size).y)
{
    SetMinSize(size);
    // Every paint covers the whole window from the off-screen bitmap.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCompositedStyle(this, true);
    Bind(wxEVT_PAINT, &VDwxGraphPane::OnPaint, this);
    Bind(wxEVT_SIZE, &VDwxGraphPane::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &VDwxGraphPane::OnLeftDown, this);
    // A graph is read and clicked, never typed into: the keyboard passes it by.
    SetCanFocus(false);
}

VDwxGraphPane::~VDwxGraphPane()
{
    // The endpoint leaves the registry before the window goes.
    VDCommUnregister(this);
}

VDCastBase* VDwxGraphPane::Cast(const char* className)
{
    return IsClassName(className, "VDwxGraphPane") ? this : VDCommObject::Cast(className);
}

const char* VDwxGraphPane::ClassName() const
{
    return "VDwxGraphPane";
}

void VDwxGraphPane::AddCommand(const VDString& text)
{
    Script += ' ';
    Script += text;
    if (text == "show")
        Redraw();
    else if (text == "clear")
        Clear();
}

void VDwxGraphPane::Clear()
{
    ResetRanges();
    Script = VDString();
}

void VDwxGraphPane::Redraw()
{
    Refresh(false);
    Update();
}

void VDwxGraphPane::SetRange(double x0, double y0, double x1, double y1)
{
    VDGraphPainter::SetRange(x0, y0, x1, y1);
    AddCommand(VDString::Format("r %f %f %f %f", x0, y0, x1, y1));
}

void VDwxGraphPane::MoveTo(double x, double y)
{
    AddCommand(VDString::Format("m %f %f", x, y));
}

void VDwxGraphPane::LineTo(double x, double y)
{
    AddCommand(VDString::Format("l %f %f", x, y));
}

void VDwxGraphPane::FillRect(double x0, double y0, double x1, double y1)
{
    AddCommand(VDString::Format("f %f %f %f %f", x0, y0, x1, y1));
}

void VDwxGraphPane::SetColour(int red, int green, int blue)
{
    AddCommand(VDString::Format("c %d %d %d", red, green, blue));
}

void VDwxGraphPane::SetBackground(int red, int green, int blue, int alpha)
{
    AddCommand(VDString::Format("bo %d", alpha));
    AddCommand(VDString::Format("bc %d %d %d", red, green, blue));
}

void VDwxGraphPane::DrawText(const VDString& text, double x, double y)
{
    VDString command("t \"");
    command += text;
    command += "\" ";
    command += VDString::Format("%f %f", x, y);
    AddCommand(command);
}

void VDwxGraphPane::ShowGrid(bool shown)
{
    SetGridShown(shown);
}

void VDwxGraphPane::SetImage(const VDString& path)
{
    const wxSize size = GetSize();
    const double anchorX = PixelToGraphX(0);
    const double anchorY = PixelToGraphY(0);
    const double farX = PixelToGraphX(size.x);
    const double farY = PixelToGraphY(size.y);
    BackgroundImage.reset();
    const wxString file = wxString::FromUTF8(path.c_str(), path.Length());
    if (file.empty() || !wxFileExists(file))
        VDTHROW(VDPtrInvalid);
    std::unique_ptr<GraphImageRecord> record(new GraphImageRecord);
    record->AnchorX = anchorX;
    record->AnchorY = anchorY;
    record->FarX = farX;
    record->FarY = farY;
    record->Width = size.x;
    record->Height = size.y;
    // A file that cannot be decoded, or declares more than it may, leaves an empty picture,
    // drawn as nothing.
    record->Image = VDwxLoadPictureBounded(file);
    BackgroundImage = std::move(record);
}

void VDwxGraphPane::ClearImage()
{
    BackgroundImage.reset();
}

wxSize VDwxGraphPane::GetImageSize() const
{
    return BackgroundImage ? wxSize(BackgroundImage->Width, BackgroundImage->Height) : wxSize(0, 0);
}

bool VDwxGraphPane::HasBackgroundImage() const
{
    // A file that could not be decoded shows nothing, so the grid area is filled as without one.
    return BackgroundImage && BackgroundImage->Image.IsOk() && BackgroundImage->Width >= 1 &&
           BackgroundImage->Height >= 1;
}

void VDwxGraphPane::HandleMessage(const VDCommMessage& message)
{
    if (message.GetCode() == MsgGraphCommand)
        AddCommand(message.GetText());
}

void VDwxGraphPane::DrawBackground(VDGraphCanvas& canvas)
{
    VDGraphPainter::DrawBackground(canvas);
    if (!HasBackgroundImage())
        return;
    GraphImageRecord& record = *BackgroundImage;
    int left, top;
    VDwxGraphCanvas* surface = dynamic_cast<VDwxGraphCanvas*>(&canvas);
    if (!surface || !GraphToPixelX(record.AnchorX, left) || !GraphToPixelY(record.AnchorY, top))
        return;
    // The picture belongs to the graph rectangle it was set over, so a script that draws under
    // another range (margins for its labels and legend) finds it where its own graph units say.
    int right = left + record.Width, bottom = top + record.Height;
    int farX, farY;
    if (record.FarX != record.AnchorX && record.FarY != record.AnchorY && GraphToPixelX(record.FarX, farX) &&
        GraphToPixelY(record.FarY, farY) && farX > left && farY > top)
    {
        right = farX;
        bottom = farY;
    }
    const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
    if (width < 1 || height < 1 || width > kPixelReach || height > kPixelReach)
        return;
    DrawVisiblePicture(*surface, record, wxRect(left, top, int(width), int(height)));
}

void VDwxGraphPane::DrawVisiblePicture(VDwxGraphCanvas& surface, GraphImageRecord& record,
                                       const wxRect& picture)
{
    // What shows: the picture inside the grid area (its frame) and the surface.
    wxRect visible = picture.Intersect(wxRect(0, 0, surface.GetWidth(), surface.GetHeight()));
    double gx0, gy0, gx1, gy1;
    GetGridArea(gx0, gy0, gx1, gy1);
    int gridLeft, gridRight, gridTop, gridBottom;
    if (GraphToPixelX(gx0, gridLeft) && GraphToPixelX(gx1, gridRight) && GraphToPixelY(gy1, gridTop) &&
        GraphToPixelY(gy0, gridBottom) && gridRight > gridLeft && gridBottom > gridTop)
        visible.Intersect(wxRect(gridLeft, gridTop, gridRight - gridLeft, gridBottom - gridTop));
    if (visible.IsEmpty())
        return;
    if (!record.Scaled.IsOk() || record.ScaledPicture != picture || record.ScaledVisible != visible)
    {
        record.Scaled = wxBitmap();
        // Only the source pixels under the visible part are scaled, so a picture that a range
        // blows up to many times the window costs no more than one the window's size.
        const int imageWidth = record.Image.GetWidth(), imageHeight = record.Image.GetHeight();
        const double perPixelX = double(picture.width) / imageWidth;
        const double perPixelY = double(picture.height) / imageHeight;
        const int x0 = std::clamp(int(std::floor((visible.x - picture.x) / perPixelX)), 0, imageWidth - 1);
        const int y0 = std::clamp(int(std::floor((visible.y - picture.y) / perPixelY)), 0, imageHeight - 1);
        const int x1 =
            std::clamp(int(std::ceil((visible.GetRight() + 1 - picture.x) / perPixelX)), x0 + 1, imageWidth);
        const int y1 = std::clamp(int(std::ceil((visible.GetBottom() + 1 - picture.y) / perPixelY)), y0 + 1,
                                  imageHeight);
        // Where the source part lands, and how much of it the visible rectangle takes.
        const int partX = picture.x + int(std::lround(x0 * perPixelX));
        const int partY = picture.y + int(std::lround(y0 * perPixelY));
        const int partWidth = int(std::lround(x1 * perPixelX)) - int(std::lround(x0 * perPixelX));
        const int partHeight = int(std::lround(y1 * perPixelY)) - int(std::lround(y0 * perPixelY));
        const wxRect part(partX, partY, partWidth, partHeight);
        const wxRect shown = part.Intersect(visible);
        // A single source pixel spread over more than a few windows is not worth a bitmap.
        const int64_t most = 4 * (int64_t(surface.GetWidth()) + 1024) * (int64_t(surface.GetHeight()) + 1024);
        if (partWidth >= 1 && partHeight >= 1 && !shown.IsEmpty() && int64_t(partWidth) * partHeight <= most)
        {
            const wxImage scaled = record.Image.GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0))
                                       .Scale(partWidth, partHeight, wxIMAGE_QUALITY_HIGH);
            const wxImage cut =
                scaled.GetSubImage(wxRect(shown.x - part.x, shown.y - part.y, shown.width, shown.height));
            if (cut.IsOk())
                record.Scaled = wxBitmap(cut);
        }
        record.ScaledPicture = picture;
        record.ScaledVisible = visible;
        record.ScaledAt = shown.GetTopLeft();
    }
    if (record.Scaled.IsOk())
        surface.DrawBitmap(record.Scaled, record.ScaledAt.x, record.ScaledAt.y);
}

void VDwxGraphPane::PaintInto(wxMemoryDC& dc, int width, int height)
{
    wxFont font = dc.GetFont();
    if (!font.IsOk())
        font = *wxNORMAL_FONT;
    font.SetPointSize(6);
    dc.SetFont(font);
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(dc));
    if (!context)
        return;
    context->SetFont(font, *wxBLACK);
    VDwxGraphCanvas canvas(*context, font, width, height);
    Paint(canvas, Script);
}

void VDwxGraphPane::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    try
    {
        const wxSize size = GetClientSize();
        if (size.x <= 0 || size.y <= 0)
            return;
        wxBitmap bitmap(size.x, size.y);
        wxMemoryDC memory(bitmap);
        PaintInto(memory, size.x, size.y);
        dc.Blit(0, 0, size.x, size.y, &memory, 0, 0);
    }
    catch (...)
    {
        // Nothing leaves a paint handler; the window keeps what it showed.
    }
}

void VDwxGraphPane::UpdatePixelRectFromWindow()
{
    wxSize size = GetClientSize();
    if (size.x == 0 && size.y == 0)
        size = NonNegative(GetMinSize());
    UpdatePixelRect(size.x, size.y);
}

void VDwxGraphPane::OnSize(wxSizeEvent& event)
{
    UpdatePixelRectFromWindow();
    Refresh(true);
    Update();
    event.Skip();
}

void VDwxGraphPane::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    try
    {
        const wxPoint point = event.GetPosition();
        const wxSize size = GetClientSize();
        if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
            return;
        const VDString text = VDString::Format("%f %f", PixelToGraphX(point.x), PixelToGraphY(point.y));
        SendToApp(VDCommMessage(MsgGraphCursor, VDCommObject::GetId(), 0, text, 0));
    }
    catch (...)
    {
        // A failed report is lost; the click does nothing else.
    }
}

void VDwxGraphPane::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetSize();
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
    if (!BackgroundImage)
        return;
    // A picture set at the window's size keeps filling the window.
    const wxSize after = GetSize();
    BackgroundImage->Width += after.x - before.x;
    BackgroundImage->Height += after.y - before.y;
}
