// Borderless, shaped, semi-transparent frames that float on the main window.
// A sliding panel opens from the left edge of its parent's client area by
// growing in width on a timer and closes the same way; an info panel is a
// fixed picture placed beside its parent. Both are bases: the owner derives
// from them and supplies the content.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class wxHyperlinkEvent;
class wxSizer;

// The clock of the idle check, in whole seconds (the local clock by default);
// null puts the local clock back. Tests drive the idle time through it.
typedef long (*VDwxSliderClock)();
void VDwxSetSliderClock(VDwxSliderClock clock);

class VDwxSliderPanelBase : public wxFrame
{
public:
    enum State
    {
        Hidden = 0,
        Closing = 1,
        Open = 2,
        Opening = 3
    };

    VDwxSliderPanelBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style, const wxString& name);

    // The maximum size is the open size and nothing else.
    void SetMaxSize(const wxSize& size) override;
    wxSize GetMaxSize() const override;
    // The panel is never minimised.
    void Iconize(bool iconize = true) override;

    virtual bool Setup();
    virtual void SetAnchor(wxWindow* window);
    virtual void SetBackgroundBitmap(const wxBitmap& bitmap);
    virtual void SetCloseOnCommand(bool close);
    // The names by which the owner builds, anchors and configures a panel.
    bool Initialize() { return Setup(); }
    void SetAnchorWindow(wxWindow* window) { SetAnchor(window); }
    void SetSlideOutOnClick(bool slideOut) { SetCloseOnCommand(slideOut); }
    virtual bool GetCloseOnCommand();

    // A panel being destroyed (also by the deferred destruction) stops its
    // timer first, so that no tick reaches a half-destroyed window.
    bool Destroy() override;

    wxWindow* anchor;
    bool autoClose;
    int idleTimeout;
    bool closeOnCommand;
    wxTimer timer;
    long lastActivity;
    int state;
    wxBitmap shapeBitmap;
    wxBitmap backgroundBitmap;
    wxSize closedSize;
    wxSize fullSize;
    wxSize currentSize;
    wxRect anchorRect;

protected:
    // For derived classes that must set up the window before it is created.
    VDwxSliderPanelBase();
    void CreatePanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style, const wxString& name);
    // The sizing steps shared by every Setup.
    void SetupSizes();
    // Clears the shape for an empty region, sets it otherwise; only a panel
    // with wxFRAME_SHAPED is shaped.
    void ApplyShape(const wxRegion& region);
    // Square left corners, rounded right ones (see VDwxSliderRoundedRegion).
    void SetRoundedShape(const wxSize& size, int radius);
    // Moves the window only when it is not already there.
    void MoveIfElsewhere(const wxPoint& position);

private:
    void InitMembers();
};

// The window region of a panel of the size whose right-hand corners are
// rounded with the radius; shapeBitmap receives the mask picture it is made from.
wxRegion VDwxSliderRoundedRegion(const wxSize& size, int radius, wxBitmap& shapeBitmap);

class VDwxSliderPanel : public VDwxSliderPanelBase
{
public:
    // duration and interval in milliseconds; values that would give no
    // steps are taken as one step per tick.
    VDwxSliderPanel(wxWindow* parent, wxWindowID id, int interval, int duration);
    ~VDwxSliderPanel() override;

    bool Show(bool show = true) override;
    bool Setup() override;
    // Also switches sliding off: a tick already queued then does nothing.
    bool Destroy() override;

    // The derived panel's controls, made with the panel as parent; their sizer.
    virtual wxSizer* CreateContent(wxWindow* parent);
    virtual void InitContent();
    virtual void Slide(bool open);
    virtual void EnableSliding(bool enable);
    virtual bool IsOpenOrSliding();
    virtual void OnAnchorMoved(wxMoveEvent& event);
    virtual void OnAnchorResized(wxSizeEvent& event);
    virtual wxPoint GetSlidePosition();
    // The part of the parent's client area, in screen coordinates, that the open panel may
    // cover: all of it by default.
    virtual wxRect GetRoomInParent();
    // The open size becomes the size: the limits, the steps of a slide and an open panel follow.
    void SetOpenSize(const wxSize& size);
    virtual void RequestParentFocus();
    virtual void FollowAnchor();
    virtual void OnCommand(wxCommandEvent& event);
    virtual void OnHyperlink(wxHyperlinkEvent& event);
    virtual void OnTimer(wxTimerEvent& event);
    virtual void OnActivate(wxActivateEvent& event);
    virtual void OnMouse(wxMouseEvent& event);
    // The names by which the owner, the anchor and the timer drive the panel.
    void UpdateTexts() { InitContent(); }
    void SetAutoSlide(bool enable) { EnableSliding(enable); }
    wxPoint GetTargetPosition() { return GetSlidePosition(); }
    void RequestOwnerFocus() { RequestParentFocus(); }
    void UpdatePlacement() { FollowAnchor(); }
    void OnSlideTimer(wxTimerEvent& event) { OnTimer(event); }

    // One animation step, as the timer runs it.
    void Step();
    // The opacity last given to the window (0-255).
    int GetAppliedAlpha() const { return appliedAlpha; }

    wxSizer* content;
    int maxAlpha;
    int duration;
    int interval;
    int step;
    bool slidingEnabled;
    bool requestedVisible;
    bool parentFocusPending;

    // Where FollowAnchor last moved a sliding panel (any panel).
    static wxPoint lastPosition;

protected:
    // Hands a command or hyperlink event to the parent, closing first when asked.
    void PassToParent(wxEvent& event);
    // Removes the content sizer (and the windows in it) before a new one is made.
    void DeleteContent();

    int appliedAlpha;

private:
    // Gives the parent the keyboard when it asked for it and no control of its own has it.
    void TakePendingParentFocus();

    wxDECLARE_EVENT_TABLE();
};

// The width change per tick: the full width over the number of ticks of one
// motion, never less than one pixel, never a division by zero.
int VDwxSliderStep(int fullWidth, int duration, int interval);

class VDwxSliderInfoPanel : public VDwxSliderPanelBase
{
public:
    VDwxSliderInfoPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    bool Setup() override;
    virtual void PlaceBeside(wxWindow* window);
    // The placement as the paint handler and CreateAndShow run it, beside the parent.
    void PlaceBesideParent(wxWindow* parent) { PlaceBeside(parent); }
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void DrawBackground(wxDC& dc);
    void CreateAndShow(bool show, const wxBitmap& background);

private:
    wxDECLARE_EVENT_TABLE();
};
