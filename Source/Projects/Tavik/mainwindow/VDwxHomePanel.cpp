#include "mainwindow/VDwxHomePanel.h"

#include <memory>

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
}

void VDwxHomePanel::OnSize(wxSizeEvent& event)
{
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
