/*
 * Draws the home page's picture and caption, and keeps the slider panel in place next to its
 * button. The panel paints from its erase handler: GetBitmap first loads any file still pending,
 * PicturePosition centres the result, and the caption is broken into lines and placed by
 * CaptionPosition. The setters only store a value and request a repaint, so file reading waits for
 * the first drawing. The button turns its own moves and size changes into a placement update of
 * the panel it refers to weakly.
 */
#include "mainwindow/VDwxHomePanel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dcclient.h>

#include "VDError.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxScaling.h"

// ---- Home panel ------------------------------------------------------------

VDwxHomePanel::VDwxHomePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name, const wxBitmap& picture)
    : wxWindow(parent, id, position, size, style, name), bitmap(picture)
{
    // A picture to look at: the keyboard passes it by.
    SetCanFocus(false);
}

// Only the name is kept here; the bitmap already held stays until GetBitmap replaces it.
void VDwxHomePanel::SetPictureFile(const wxString& file)
{
    pictureFile = file;
    Refresh(true);
}

const wxBitmap& VDwxHomePanel::GetBitmap()
{
    if (!pictureFile.empty())
    {
        const wxImage picture = VDwxLoadPngQuietly(pictureFile);
        // Cleared before the result is checked, so a file that fails to load is tried once, not at
        // every repaint; the earlier bitmap then stays.
        pictureFile.clear();
        if (picture.IsOk())
            bitmap = wxBitmap(picture);
    }
    return bitmap;
}

wxPoint VDwxHomePanel::PicturePosition(const wxSize& client, const wxSize& picture)
{
    return wxPoint((client.x - picture.x) / 2, (client.y - picture.y) / 2);
}

void VDwxHomePanel::SetCaption(const wxString& text)
{
    if (text == caption)
        return;
    caption = text;
    Refresh(true);
}

wxPoint VDwxHomePanel::CaptionPosition(const wxSize& client, const wxSize& picture, const wxSize& text)
{
    // The picture leaves its lowest eighth free for the line, under the diagram.
    const int pictureTop = PicturePosition(client, picture).y;
    // For a client height of 600 and a picture height of 480 the picture starts at 60 and the line
    // goes to 60 + 420 = 480. With a client height of 400 the picture starts at -40, which gives
    // 380; a text 20 high may start no lower than 400 - 20 - 10 = 370, so 370 is used.
    const int underDiagram = pictureTop + picture.y * 7 / 8;
    const int lowest = client.y - text.y - text.y / 2;
    return wxPoint((client.x - text.x) / 2, std::max(0, std::min(underDiagram, lowest)));
}

void VDwxHomePanel::OnEraseBackground(wxEraseEvent& event)
{
    // The toolkit hands the drawing context of the paint in progress; outside a paint a
    // client context serves.
    wxDC* dc = event.GetDC();
    std::unique_ptr<wxClientDC> own;
    if (!dc)
    {
        own.reset(new wxClientDC(this));
        dc = own.get();
    }
    const wxBitmap& picture = GetBitmap();
    if (picture.IsOk())
        dc->DrawBitmap(picture, PicturePosition(GetClientSize(), picture.GetSize()), true);
    if (caption.empty())
        return;
    dc->SetFont(GetFont());
    // The diagram's ink, a little lighter than the page's text: a hint, not a heading.
    dc->SetTextForeground(wxColour(109, 133, 148));
    // Wider than the page, the line breaks between words rather than run off both sides.
    const int lineHeight = dc->GetCharHeight();
    const int room = std::max(1, GetClientSize().x - 2 * lineHeight);
    std::vector<wxString> lines(1);
    int widest = 0;
    // The '\0' turns off wxSplit's escape character, so a backslash in the caption is kept as
    // text.
    for (const wxString& word : wxSplit(caption, ' ', '\0'))
    {
        const wxString longer = lines.back().empty() ? word : lines.back() + " " + word;
        // A word too wide for the room still gets a line of its own: an empty line takes whatever
        // comes, so no blank line is pushed before it.
        if (!lines.back().empty() && dc->GetTextExtent(longer).x > room)
            lines.push_back(word);
        else
            lines.back() = longer;
    }
    for (const wxString& line : lines)
        widest = std::max(widest, dc->GetTextExtent(line).x);
    const wxSize block(widest, lineHeight * int(lines.size()));
    // Without a picture the client area stands in for it, which puts the caption at seven eighths
    // of the panel's height.
    const wxSize area = picture.IsOk() ? picture.GetSize() : GetClientSize();
    const wxPoint at = CaptionPosition(GetClientSize(), area, block);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const int width = dc->GetTextExtent(lines[i]).x;
        dc->DrawText(lines[i], at.x + (widest - width) / 2, at.y + lineHeight * int(i));
    }
}

void VDwxHomePanel::OnSize(wxSizeEvent& event)
{
    // Picture and caption positions both derive from the client size, so a resize moves them.
    Refresh(false);
    Layout();
    event.Skip();
}

// ---- Home button -----------------------------------------------------------

VDwxSliderHomeButton::VDwxSliderHomeButton(wxWindow* parent, wxWindowID id, const wxSize& size)
    : VDwxBitmapButton(parent, id, size, VDwxLoadPictureFor(parent, "HomeButton.png"))
{
}

void VDwxSliderHomeButton::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Taken before the base class moves the window, as the comparison below needs the old
    // position; a change of size alone sends no move event from here.
    const wxPoint before = GetPosition();
    VDwxBitmapButton::DoSetSize(x, y, width, height, sizeFlags);
#ifdef __WXGTK__
    if (GetPosition() != before)
    {
        wxMoveEvent moved(GetPosition(), GetId());
        moved.SetEventObject(this);
        HandleWindowEvent(moved);
    }
#endif
}

void VDwxSliderHomeButton::FollowButton()
{
    try
    {
        // The weak reference gives null once the panel is destroyed or when none was set, and then
        // nothing happens.
        if (VDwxSliderPanel* panel = slidePanel.get())
            panel->UpdatePlacement();
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the toolkit must not see it.
    }
}

void VDwxSliderHomeButton::OnMoveOrSize(wxMoveEvent& event)
{
    FollowButton();
    event.Skip();
}

void VDwxSliderHomeButton::OnMoveOrSize(wxSizeEvent& event)
{
    FollowButton();
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxHomePanel, wxWindow)
    EVT_ERASE_BACKGROUND(VDwxHomePanel::OnEraseBackground)
    EVT_SIZE(VDwxHomePanel::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(VDwxSliderHomeButton, VDwxBitmapButton)
    EVT_MOVE(VDwxSliderHomeButton::OnMoveOrSize)
    EVT_SIZE(VDwxSliderHomeButton::OnMoveOrSize)
wxEND_EVENT_TABLE()
