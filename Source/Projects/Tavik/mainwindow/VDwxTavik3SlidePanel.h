// The workflow launcher of the main window: a borderless frame that slides open from the
// left edge of the main window's client area, with eleven icon buttons in three groups, a
// header strip above each group, a footer strip with two links and a shadow strip along its
// right edge. Beside it an info panel shows a picture with two lines of text for the button
// under the pointer.
#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "VDString.h"
#include "controls/VDwxSliderPanel.h"
#include "controls/VDwxSliderPanelHeader.h"

class VDwxTavik3SliderInfoPanel;
class wxHyperlinkEvent;
class wxScrolledWindow;

class VDwxTavik3SlidePanel : public VDwxSliderPanel
{
public:
    VDwxTavik3SlidePanel(wxWindow* parent, wxWindowID id);
    ~VDwxTavik3SlidePanel() override;

    // Hiding hides the info panel first.
    bool Show(bool show = true) override;
    // Headers, footer, the launcher's layout, the buttons' icons and the footer links.
    wxSizer* CreateContent(wxWindow* parent) override;
    // Fonts and texts of the captions and links.
    void InitContent() override;
    // Sliding out hides the info panel first.
    void Slide(bool open) override;
    // Follows the anchor and repaints the info panel beside the new place (the panel's own
    // moves and the main window's).
    void OnAnchorMoved(wxMoveEvent& event) override;
    // Links go to the main window; the panel stays open.
    void OnHyperlink(wxHyperlinkEvent& event) override;
    // Shows the info of the button under the pointer while the panel is open.
    void OnMouse(wxMouseEvent& event) override;

    // Gives the open launcher the keyboard on its first stop (or its last), as Tab from the main
    // window's last stop (or Shift+Tab from its first) does; false while it is not open.
    bool TakeKeyboard(bool first);
    // The keyboard's stops in the order Tab visits them: the tiles as they read, line by line,
    // then the footer's links.
    std::vector<wxWindow*> KeyboardStops() const;
    // The tile that an arrow key moves to from the tile: the nearest one in that direction;
    // null when there is none.
    wxWindow* TileBeside(wxWindow* from, int keyCode) const;
    // Tab (backwards with shift), the arrows and Escape while the launcher holds the keyboard;
    // Return and Space are the tiles' and links' own. Returns whether the key was taken.
    bool HandleNavigationKey(int keyCode, bool shift);

    // The info type of the icon button at a screen point (in the order the buttons are
    // tested); -1 over no button.
    int InfoTypeAt(const wxPoint& screenPoint) const;

    // The height the open launcher asks for (the page area's, say): it takes that much of the
    // room above the window's status row, and scrolls its tiles inside when they need more.
    void SetWantedHeight(int height);
    // The window's client area above its status row.
    wxRect GetRoomInParent() override;
    // Follows the anchor at the height the room gives.
    void FollowAnchor() override;
    // The pane that holds the tiles, strips and links, scrolled when the room is too low.
    wxScrolledWindow* GetScroller() const { return scroller; }

    VDwxSliderPanelFooter* GetFooter() const { return footer; }
    VDwxTavik3SliderInfoPanel* GetInfoPanel() const { return infoPanel; }
    wxWindow* GetShadow() const { return shadow; }

    // The info panel fades in over the buttons only while this is set.
    bool showPopups;

    // The fade level of the info panel (0 invisible, 254 nearly opaque), shared by all panels.
    static int GetFadeLevel();

protected:
    // Fades the info panel towards shown or hidden.
    void Fade(bool shown);
    // Made active (by the main window's Ctrl+0, a click), the launcher puts the keyboard on a
    // stop: a window that holds the keyboard on nothing would drop every key.
    void OnActivated(wxActivateEvent& event);
    // Tab, the arrows and Escape, before the focused control and the toolkit see them; the main
    // window's keys go to the main window.
    void OnCharHook(wxKeyEvent& event);
    // Hands the keyboard back to the main window: on its first (or last) stop when Tab leaves
    // the launcher, where it was otherwise (null).
    void ReturnKeyboard(const bool* first);

    // The open size for the wanted height within the room.
    void FitToRoom();

    VDwxSliderPanelFooter* footer;
    VDwxTavik3SliderInfoPanel* infoPanel;
    wxWindow* shadow;
    wxScrolledWindow* scroller;
    int wantedHeight;

private:
    wxDECLARE_EVENT_TABLE();
};

class VDwxTavik3SliderInfoPanel : public VDwxSliderInfoPanel
{
public:
    VDwxTavik3SliderInfoPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Loads the picture and texts of an info type (0-10) and shows the panel beside its
    // parent; false, with nothing changed, for another type or a picture that cannot be loaded.
    bool ShowInfo(int type);
    // The picture, then the two texts centred on their positions.
    void DrawBackground(wxDC& dc) override;

    const wxString& GetText1() const { return text1; }
    const wxString& GetText2() const { return text2; }
    wxPoint GetText1Position() const { return text1Position; }
    wxPoint GetText2Position() const { return text2Position; }
    wxColour GetText1Colour() const { return text1Colour; }
    wxColour GetText2Colour() const { return text2Colour; }

protected:
    wxPoint text1Position;
    wxPoint text2Position;
    wxColour text1Colour;
    wxColour text2Colour;
    wxString text1;
    wxString text2;
};

// True when the child of window with the id covers the screen point.
bool ChildContainsScreenPoint(const wxWindow* window, int childId, const wxPoint& screenPoint);
