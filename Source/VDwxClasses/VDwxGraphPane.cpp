/*
 * Records drawing calls as text commands and replays them at each paint. The drawing methods and
 * library messages both append to Script through AddCommand; OnPaint has the painter run the whole
 * script into an off-screen bitmap and then copies that to the window. Nothing new is visible
 * until a "show" command or another repaint. A background picture is kept apart from the script,
 * tied to a graph position, and a left click is reported to the library in graph coordinates.
 */
#include "VDwxGraphPane.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/log.h>

#include "VDError.h"
#include "VDMessageCodes.h"
#include "VDwxGraphCanvas.h"
#include "VDwxImageFile.h"
#include "VDwxUtilities.h"

namespace
{
// Negative extents, as in wxDefaultSize, become 0 for the painter: (-1, 200) gives (0, 200).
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
    // Each command is appended with a leading space as separator, and the script grows until it is
    // cleared. "show" and "clear" act only when they are the whole text; inside a longer text they
    // are merely recorded.
    Script += ' ';
    Script += text;
    if (text == "show")
        Redraw();
    else if (text == "clear")
        Clear();
}

// Empties the script, including the "clear" that may have led here, and resets the ranges. The
// background picture stays, and no repaint is requested.
void VDwxGraphPane::Clear()
{
    ResetRanges();
    Script = VDString();
}

void VDwxGraphPane::Redraw()
{
    // No erase is needed because a paint covers the window; Update() makes the paint happen now
    // instead of at the next event loop turn.
    Refresh(false);
    Update();
}

void VDwxGraphPane::SetRange(double x0, double y0, double x1, double y1)
{
    // The range is applied at once, so that pixel and graph conversions made before the next paint
    // already use it, and is also recorded for the replay.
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
    // One call records two commands, alpha first and then the colour.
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
    // The anchor is the graph position of the window's top left pixel under the present range, so
    // set the range before the picture.
    const wxSize size = GetSize();
    const double anchorX = PixelToGraphX(0);
    const double anchorY = PixelToGraphY(0);
    // The old picture goes before the path is checked: a call that throws leaves the pane without
    // one. A path that is not valid UTF-8 converts to an empty string and throws as well.
    BackgroundImage.reset();
    const wxString file = wxString::FromUTF8(path.c_str(), path.Length());
    if (file.empty() || !wxFileExists(file))
        VDTHROW(VDPtrInvalid);
    std::unique_ptr<GraphImageRecord> record(new GraphImageRecord);
    record->AnchorX = anchorX;
    record->AnchorY = anchorY;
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
    // The size the picture is drawn at, which follows the window, not the pixel size of the file.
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
    // Other codes are dropped here, not passed to the base class.
    if (message.GetCode() == MsgGraphCommand)
        AddCommand(message.GetText());
}

void VDwxGraphPane::DrawBackground(VDGraphCanvas& canvas)
{
    VDGraphPainter::DrawBackground(canvas);
    if (!HasBackgroundImage())
        return;
    GraphImageRecord& record = *BackgroundImage;
    int x, y;
    // Only this canvas type can draw a bitmap; on another one the picture is left out. It is also
    // left out when the anchor has no pixel position under the current range.
    VDwxGraphCanvas* surface = dynamic_cast<VDwxGraphCanvas*>(&canvas);
    if (!surface || !GraphToPixelX(record.AnchorX, x) || !GraphToPixelY(record.AnchorY, y))
        return;
    // The scaled copy is kept between paints and made again only when the drawn size has changed,
    // since high quality scaling is costly.
    if (!record.Scaled.IsOk() || record.Scaled.GetWidth() != record.Width ||
        record.Scaled.GetHeight() != record.Height)
        record.Scaled = wxBitmap(record.Image.Scale(record.Width, record.Height, wxIMAGE_QUALITY_HIGH));
    surface->DrawBitmap(record.Scaled, x, y);
}

void VDwxGraphPane::PaintInto(wxMemoryDC& dc, int width, int height)
{
    wxFont font = dc.GetFont();
    if (!font.IsOk())
        font = *wxNORMAL_FONT;
    font.SetPointSize(6);
    dc.SetFont(font);
    // The context may buffer its drawing and is flushed when destroyed, so it must end with this
    // method, before OnPaint copies the bitmap.
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(dc));
    if (!context)
        return;
    context->SetFont(font, *wxBLACK);
    VDwxGraphCanvas canvas(*context, font, width, height);
    Paint(canvas, Script);
}

void VDwxGraphPane::OnPaint(wxPaintEvent&)
{
    // Created ahead of the early return: a paint handler must make a wxPaintDC even when it draws
    // nothing, or some platforms keep sending the event.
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
    // Before layout the client area can be 0 by 0; the minimum size, set from the constructor's
    // size, stands in. If only one side is 0 the client size is used as it is.
    if (size.x == 0 && size.y == 0)
        size = NonNegative(GetMinSize());
    UpdatePixelRect(size.x, size.y);
}

void VDwxGraphPane::OnSize(wxSizeEvent& event)
{
    // The pixel rectangle must be current before Update() paints, or the graph would be mapped to
    // the old size.
    UpdatePixelRectFromWindow();
    Refresh(true);
    Update();
    event.Skip();
}

void VDwxGraphPane::OnLeftDown(wxMouseEvent& event)
{
    // Skipped first, so the toolkit's default click handling follows even when the report fails or
    // is not sent.
    event.Skip();
    try
    {
        const wxPoint point = event.GetPosition();
        const wxSize size = GetClientSize();
        if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
            return;
        const VDString text = VDString::Format("%f %f", PixelToGraphX(point.x), PixelToGraphY(point.y));
        // GetId() is qualified because wxWindow has one too: the message needs the endpoint id,
        // not the control id.
        SendToApp(VDCommMessage(MsgGraphCursor, VDCommObject::GetId(), 0, text, 0));
    }
    catch (...)
    {
        // A failed report is lost; the click does nothing else.
    }
}

void VDwxGraphPane::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // The picture grows by the difference between the sizes, not to the new size itself: from 400
    // to 500 wide, a picture 400 wide becomes 500. Shrinking can bring a side below 1, and
    // HasBackgroundImage() then keeps it from being scaled or drawn.
    const wxSize before = GetSize();
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
    if (!BackgroundImage)
        return;
    // A picture set at the window's size keeps filling the window.
    const wxSize after = GetSize();
    BackgroundImage->Width += after.x - before.x;
    BackgroundImage->Height += after.y - before.y;
}
