// The home page's two small windows: the panel that shows the home background picture
// centred, and the home button at the left of the page book, which reopens the launcher's
// slide panel and keeps it beside itself when the main window moves or is resized.
#pragma once

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxSliderPanel.h"

class VDwxHomePanel : public wxWindow
{
public:
    VDwxHomePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                  const wxString& name, const wxBitmap& bitmap);

    // An invalid bitmap leaves the panel without a picture.
    void SetBitmap(const wxBitmap& picture) { bitmap = picture; }
    // The PNG picture of the file, loaded when the panel is first drawn (or asked for it): the
    // window can appear before it is read. A missing or invalid file leaves no picture.
    void SetPictureFile(const wxString& file);
    const wxBitmap& GetBitmap();

    // Where the picture's top left corner goes in a client area of the size: centred, with
    // negative offsets when the picture is larger (it is cut on both sides).
    static wxPoint PicturePosition(const wxSize& client, const wxSize& picture);

    // The line under the picture, drawn in the panel's font so that it follows the text size.
    void SetCaption(const wxString& text);
    const wxString& GetCaption() const { return caption; }
    // Where a caption of the text size goes: centred, at its place under the picture's diagram,
    // or higher where a small client area cuts the picture there, so that it stays whole.
    static wxPoint CaptionPosition(const wxSize& client, const wxSize& picture, const wxSize& text);

    bool AcceptsFocus() const override { return false; }

protected:
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

    wxBitmap bitmap;
    wxString pictureFile;
    wxString caption;

private:
    wxDECLARE_EVENT_TABLE();
};

class VDwxSliderHomeButton : public VDwxBitmapButton
{
public:
    // The picture is "HomeButton.png" of the working folder; a missing file leaves the button
    // without one.
    VDwxSliderHomeButton(wxWindow* parent, wxWindowID id, const wxSize& size);

    // The panel that follows the button; null detaches it. A destroyed panel detaches itself.
    void SetSlidePanel(VDwxSliderPanel* panel) { slidePanel = panel; }
    VDwxSliderPanel* GetSlidePanel() const { return slidePanel.get(); }

protected:
    // GTK tells child windows of no moves: the button reports its own.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    // Both keep the open panel beside the button.
    void OnMoveOrSize(wxMoveEvent& event);
    void OnMoveOrSize(wxSizeEvent& event);
    void FollowButton();

    wxWeakRef<VDwxSliderPanel> slidePanel;

private:
    wxDECLARE_EVENT_TABLE();
};
