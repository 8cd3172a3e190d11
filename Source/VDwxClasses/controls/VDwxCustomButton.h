// The owner-drawn push and toggle button from which the system's picture
// buttons derive. It draws itself, follows the mouse through four visual
// states, queues a button command when the left button is released over it and
// can pass mouse events on to its parent.
#pragma once

#include <wx/control.h>

enum
{
    VDCB_LABEL_HCENTER = 0x0001,
    VDCB_LABEL_VCENTER = 0x0002,
    VDCB_LABEL_TOP = 0x0004,
    VDCB_LABEL_BOTTOM = 0x0008,
    VDCB_LABEL_LEFT = 0x0010,
    VDCB_LABEL_RIGHT = 0x0020,
    VDCB_STATE_BACKGROUND = 0x0040,
    VDCB_FORWARD_ENTER = 0x0400,
    VDCB_FORWARD_LEAVE = 0x0800,
    VDCB_FORWARD_MOUSE = 0x1000,
};

class VDwxCustomButton : public wxControl
{
public:
    // Visual states.
    enum
    {
        StateNormal = 0,
        StatePressed = 1,
        StateDisabled = 2,
        StateHover = 3,
    };

    VDwxCustomButton();
    VDwxCustomButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     int buttonStyle = 0, long style = wxBORDER_NONE,
                     const wxString& name = "VDwxCustomButton");
    ~VDwxCustomButton() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBORDER_NONE, const wxString& name = "VDwxCustomButton");

    virtual wxPoint GetLabelPosition(wxDC& dc);
    virtual void Draw(wxDC& dc);
    virtual void DrawLabel(wxDC& dc);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnLeaveWindow(wxMouseEvent& event);
    virtual void OnEnterWindow(wxMouseEvent& event);
    virtual void OnMouseEvent(wxMouseEvent& event);

    // The toggle value; while it is not 0 the button rests pressed.
    int GetValue() const { return Value; }
    void SetValue(int value);
    int GetState() const { return State; }

    int GetButtonStyle() const { return ButtonStyle; }
    void SetButtonStyle(int style) { ButtonStyle = style; }
    void SetButtonStyleFlag(int flag, bool on)
    {
        ButtonStyle = on ? (ButtonStyle | flag) : (ButtonStyle & ~flag);
    }
    void SetActive(bool active) { Active = active; }
    bool IsActive() const { return Active; }
    void SetLabelPointSize(int size) { LabelPointSize = size; }
    void SetMargins(int x, int y)
    {
        MarginX = x;
        MarginY = y;
    }

    void Redraw();
    void SetLabel(const wxString& label) override;
    // A button that stands for nothing at the moment (an empty status box) is passed by with Tab;
    // the mouse still reaches it.
    void SetKeyboardStop(bool stop);
    bool AcceptsFocusFromKeyboard() const override { return KeyboardStop && wxControl::AcceptsFocusFromKeyboard(); }
    bool Enable(bool enable = true) override;

protected:
    wxSize DoGetBestSize() const override;
    void OnPaint(wxPaintEvent& event);
    // The focus ring comes and goes with the focus.
    void OnFocusChange(wxFocusEvent& event);
    // Return and Space press the button that has the focus, as a click does.
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDownGuard(wxMouseEvent& event);
    void OnLeftUpGuard(wxMouseEvent& event);
    void OnLeaveWindowGuard(wxMouseEvent& event);
    void OnEnterWindowGuard(wxMouseEvent& event);
    void OnMouseEventGuard(wxMouseEvent& event);
    // Brings the state in line with the enabled flag as Enable does.
    void SyncDisabledState(bool enabled);
    void ForwardToParent(const wxMouseEvent& event);
    // Labels are bold, in the label point size when one is set.
    void SelectLabelFont(wxDC& dc) const;
    wxFont LabelFont(const wxFont& base) const;
    // The label's extent in the font it is drawn in.
    wxSize LabelExtent() const;

    int State;
    int Value;
    int ButtonStyle;
    bool Active;
    int LabelPointSize;
    int MarginX;
    int MarginY;
    bool KeyboardStop = true;

    wxDECLARE_DYNAMIC_CLASS(VDwxCustomButton);
    wxDECLARE_EVENT_TABLE();
};
