// The 3D colour view: an OpenGL canvas that shows colour points, axes, a grid,
// axis letters and a scene script, turned with the mouse and picked by
// hovering, and a message endpoint that takes points, scripts and options
// from the application library.
//
// The canvas is created with one pixel format (RGBA 8/8/8/8, depth, double
// buffer). Its context and renderer are made when the canvas is first on
// screen (a context cannot be made current before): first a core-profile 3.3
// context for the shader path, else a default context on the same canvas for
// the fixed-function path. Points, scripts and options that arrive before
// then are kept and handed to the renderer when it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <GL/glew.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "VDCommObject.h"
#include "VDStringArray.h"
#include "view3d/GLHelper.h"
#include "view3d/VDwx3DViewMenu.h"

class VDwx3DColorPane : public wxGLCanvas, public VDCommObject
{
public:
    typedef ::GLHelper GLHelper;

    // A child of parent with the given border (sunken unless a layout asks otherwise) and full
    // repaint on resize, registered as a message endpoint under commId.
    VDwx3DColorPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t commId,
                    long border = wxBORDER_SUNKEN);
    ~VDwx3DColorPane() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Operations of the callers; until the renderer exists they are kept and
    // applied, in order, when it is made.
    void SetPointData(const VDString& text);
    void SetColorSpace(uint32_t signature);
    void SetSceneScript(const VDString& text);
    // mode 0 clears the mask's bits, 1 sets them, any other value toggles them.
    void SetOptions(uint32_t mask, int mode);
    void SetPointSize(float size);
    void SetMinPointSize(float size);
    void SetPointSizeStep(float step);
    void SetZoom(float percent);
    // The zoom in percent; before the renderer exists, the zoom it will start with.
    float GetZoom();
    void SetZoomClamp(bool clamp);
    // Writes the view settings the next view starts with (polygon mode, sphere slices, object
    // tracking, zoom); the renderer writes them too when it goes, which may be too late for the
    // library to keep them.
    void SavePreferences();
    // The same for every view inside the program's top-level windows: at the end, before the
    // library closes.
    static void SaveAllPreferences();
    // The start view: turned down by a quarter turn and aside by a fifth of a half turn.
    void ResetView();
    void RebuildScene();
    // Stops the spin and drops the built scene; true when a renderer exists.
    virtual bool RefreshScene();
    // Keys of the context-menu entries to leave out (before the first right click).
    void SetHiddenMenuEntries(const VDStringArray& keys);

    bool Show(bool show = true) override;
    // A stop of Tab while it is shown and enabled.
    bool AcceptsFocusFromKeyboard() const override { return IsShown() && IsEnabled(); }
    // Makes the context current and records it; false when hidden, when the
    // record already names this pane, or on failure.
    bool MakeCurrent();
    void HandleMessage(const VDCommMessage& message) override;

    void BuildContextMenu();
    void OnMenuCommand(wxCommandEvent& event);
    // The same, under the name the main window knows.
    void OnUpdateMenu(wxCommandEvent& event) { OnMenuCommand(event); }

    // The renderer, made now if the canvas is on screen and has none yet;
    // null until then.
    GLHelper* GetRenderer();
    // True once the renderer exists and draws with the fixed-function path.
    bool IsFixedFunction() const;
    // The pixel size of the drawing surface (client size x content scale).
    wxSize GetPixelSize() const;

    // For tests: the clock of the spin's timing (VDClock by default), the
    // timers and the pending menu position.
    void SetClock(std::function<uint32_t()> clock);
    wxTimer& GetSpinTimer() { return SpinTimer; }
    wxTimer& GetMenuTimer() { return MenuTimer; }
    wxPoint GetPendingMenuPosition() const { return PendingMenu; }
    wxMenu* GetContextMenu() const { return Menu.GetMenu(); }
    // Called with the context current after each frame is drawn and before it is shown: what the
    // view shows, as a window capture never holds it.
    void SetFrameWatch(std::function<void()> watch) { FrameWatch = std::move(watch); }

    // The environment variable that forces the fixed-function path when set to
    // anything but "0" (for drivers that misbehave, and for tests).
    static const char* const FixedFunctionSwitch;

protected:
    void OnActivate(wxActivateEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    // The ring that shows the keyboard is here comes and goes with the focus.
    void OnFocusChange(wxFocusEvent& event);
    void DrawFocusRing();

private:
    struct Pending
    {
        enum Kind
        {
            kOther,
            kPoints,
            kScript,
            kHidden,
        };
        Kind What;
        std::function<void(GLHelper&)> Apply;
    };

    // Runs op on the renderer with the context current, or keeps it for the
    // renderer to come. A later op of the same kind (points, script, hidden
    // points) replaces a kept one.
    void Apply(Pending::Kind kind, std::function<void(GLHelper&)> op);
    // Apply, then a repaint requested.
    void Request(std::function<void(GLHelper&)> op);
    bool CreateRenderer();
    GLHelper* TryCoreProfile();
    GLHelper* MakeFixedFunction();
    // Makes the context current without touching the record.
    bool SetCurrentDirect();
    // Makes sure the OpenGL calls that follow reach this pane's context.
    bool EnsureCurrent();
    void DrainGLErrors();
    int LogGL(int level, const VDString& text);
    void UpdateViewport();
    double Scale() const;
    uint32_t Now() const;
    bool OwnsCurrentRecord() const;

    wxGLContext* Context;
    wxTimer SpinTimer;
    wxTimer MenuTimer;
    uint32_t LastDragClock;
    VDwx3DViewMenu Menu;
    wxPoint PendingMenu;
    GLHelper* Renderer;
    bool FixedFunction;
    bool Creating;
    std::vector<Pending> Queue;
    float PendingZoom;
    std::function<uint32_t()> Clock;
    std::function<void()> FrameWatch;

    wxDECLARE_EVENT_TABLE();
};

// The 3D colour view of the layouts.
// border: the pane's border style (a layout may ask for none).
VDwx3DColorPane* Create3DColorPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t commId,
                                   long border = wxBORDER_SUNKEN);
