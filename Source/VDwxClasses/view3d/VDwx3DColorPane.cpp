#include "view3d/VDwx3DColorPane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDLock.h"
#include "VDMessageCodes.h"
#include "shell/VDwxUIRequest.h"
#include "view3d/GLLegacyCamera.h"
#include "view3d/GLLegacyHelper.h"
#include "view3d/GLLog.h"
#include "view3d/GLShaderFactory.h"

namespace
{

const double kPi = 3.14159265358979323846;
const int kMaxGLErrorsLogged = 10;
const int64_t kGLErrorLogLevel = 28;
const int kSpinIntervalMs = 50;
const int kMenuDelayMs = 100;
// A release this soon after the last drag throws the view into a spin, which
// ends by itself this long after the last drag.
const uint32_t kSpinStartWithinMs = 150;
const uint32_t kSpinStopAfterMs = 60000;
// More kept operations than this before the renderer exists are dropped
// (points, scripts and hidden points replace their kept predecessor anyway).
const size_t kMaxPending = 10000;
// The shader path needs OpenGL 3.3.
const int kShaderMajor = 3;
const int kShaderMinor = 3;

// The context that MakeCurrent last made current (the record the timers
// check), and the context that is current in fact, whoever made it so.
const wxGLContext* gRecordedContext = nullptr;
const wxGLContext* gActualContext = nullptr;
bool gVersionsLogged = false;
bool gGlewReady = false;

const wxGLAttributes& DisplayAttributes()
{
    static wxGLAttributes attributes;
    static bool made = false;
    if (!made)
    {
        made = true;
        attributes.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 8).Depth(8).DoubleBuffer().EndList();
        if (!wxGLCanvas::IsDisplaySupported(attributes))
        {
            // Whatever the display offers is better than no view.
            attributes.Reset();
            attributes.Defaults().EndList();
        }
    }
    return attributes;
}

void InitGlewOnce()
{
    if (gGlewReady)
        return;
    gGlewReady = true;
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    if (result != GLEW_OK)
        VDDebugLog(
            0, VDString::Format("glewInit: %s", reinterpret_cast<const char*>(glewGetErrorString(result))));
    // glewInit may leave an error of its own probing behind.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

VDString GLText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return VDString(text ? reinterpret_cast<const char*>(text) : "");
}

bool VersionAtLeast(int major, int minor)
{
    int haveMajor = 0, haveMinor = 0;
    if (std::sscanf(GLText(GL_VERSION).c_str(), "%d.%d", &haveMajor, &haveMinor) != 2)
        return false;
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

bool ForcedFixedFunction()
{
    const char* value = std::getenv(VDwx3DColorPane::FixedFunctionSwitch);
    return value && *value && std::strcmp(value, "0") != 0;
}

} // namespace

const char* const VDwx3DColorPane::FixedFunctionSwitch = "TAVIK_GL_FIXED_FUNCTION";

VDwx3DColorPane::VDwx3DColorPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t commId,
                                 long border)
    : wxGLCanvas(parent, DisplayAttributes(), id, wxDefaultPosition, size,
                 (border & wxBORDER_MASK) | wxFULL_REPAINT_ON_RESIZE, "GLCanvas"),
      VDCommObject(commId, true), Context(nullptr), SpinTimer(this), MenuTimer(this), LastDragClock(0),
      PendingMenu(-1, -1), Renderer(nullptr), FixedFunction(false), Creating(false), PendingZoom(-1)
{
    SetLastGLError(0);
    Bind(wxEVT_MENU, &VDwx3DColorPane::OnMenuCommand, this);
    Bind(wxEVT_MOUSEWHEEL, &VDwx3DColorPane::OnMouse, this);
    // The view's keys (zoom, turn) are reached with Tab as well as by a click.
    SetCanFocus(true);
    Bind(wxEVT_SET_FOCUS, &VDwx3DColorPane::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &VDwx3DColorPane::OnFocusChange, this);
}

void VDwx3DColorPane::OnFocusChange(wxFocusEvent& event)
{
    Refresh(false);
    event.Skip();
}

void VDwx3DColorPane::DrawFocusRing()
{
    // Cleared strips along the edges, which every kind of context draws alike.
    const wxSize size = GetPixelSize();
    const int width = std::max(2, int(std::lround(2 * Scale())));
    if (size.x <= 2 * width || size.y <= 2 * width)
        return;
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f);
    const int strips[4][4] = {{0, 0, size.x, width},
                              {0, size.y - width, size.x, width},
                              {0, 0, width, size.y},
                              {size.x - width, 0, width, size.y}};
    for (const auto& strip : strips)
    {
        glScissor(strip[0], strip[1], strip[2], strip[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!scissor)
        glDisable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

VDwx3DColorPane::~VDwx3DColorPane()
{
    Unbind(wxEVT_MENU, &VDwx3DColorPane::OnMenuCommand, this);
    Unbind(wxEVT_MOUSEWHEEL, &VDwx3DColorPane::OnMouse, this);
    SpinTimer.Stop();
    MenuTimer.Stop();
    if (Renderer)
    {
        // The renderer frees its OpenGL objects in this context, hidden or not.
        SetCurrentDirect();
        try
        {
            Renderer->Release();
        }
        catch (...)
        {
            // The window goes whatever the renderer makes of it.
        }
        Renderer = nullptr;
    }
    if (gRecordedContext == Context)
        gRecordedContext = nullptr;
    if (gActualContext == Context)
        gActualContext = nullptr;
    delete Context;
    // The endpoint leaves the registry before the window goes.
    VDCommUnregister(this);
}

VDCastBase* VDwx3DColorPane::Cast(const char* className)
{
    return IsClassName(className, "VDwx3DColorPane") ? this : VDCommObject::Cast(className);
}

const char* VDwx3DColorPane::ClassName() const
{
    return "VDwx3DColorPane";
}

namespace
{
// The software rasteriser takes its working memory for a draw (several megabytes for a cloud of
// 100,000 points) and gives it back after every frame. With the C library's defaults that memory
// is returned to the system each time and the next frame faults in every page of it again, which
// made a large cloud's frames several times slower. The heap is told to keep what it frees (up
// to 64 MB at its top) and to serve blocks up to 32 MB from itself: the frames then reuse the
// same pages. Larger blocks, such as whole images, still come from and go back to the system.
void KeepFrameMemory()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
                       mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
                   });
#endif
}
} // namespace

VDwx3DColorPane* Create3DColorPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t commId,
                                   long border)
{
    KeepFrameMemory();
    return new VDwx3DColorPane(parent, id, size, commId, border);
}

// ---------------------------------------------------------------------------
// Context and renderer

bool VDwx3DColorPane::SetCurrentDirect()
{
    // The toolkit asserts on a canvas that has no native window yet.
    if (!Context || GetXWindow() == 0)
        return false;
    if (!Context->SetCurrent(*this))
        return false;
    gActualContext = Context;
    return true;
}

bool VDwx3DColorPane::EnsureCurrent()
{
    return gActualContext == Context ? Context != nullptr : SetCurrentDirect();
}

bool VDwx3DColorPane::OwnsCurrentRecord() const
{
    return Context != nullptr && gRecordedContext == Context;
}

bool VDwx3DColorPane::MakeCurrent()
{
    if (!Context || !IsShownOnScreen())
        return false;
    if (gRecordedContext == Context)
    {
        // Another pane may have painted since: keep OpenGL on this context.
        EnsureCurrent();
        return false;
    }
    if (!SetCurrentDirect())
        return false;
    gRecordedContext = Context;
    return true;
}

int VDwx3DColorPane::LogGL(int level, const VDString& text)
{
    return LogGLCode(level, text, glGetError());
}

void VDwx3DColorPane::DrainGLErrors()
{
    GLenum error = glGetError();
    for (int attempt = 0; error != GL_NO_ERROR && attempt < kMaxGLErrorsLogged; ++attempt)
    {
        SendToApp(VDCommMessage(MsgLog, 0, kGLErrorLogLevel,
                                VDString::Format("- glGetError, %d: %x", attempt, error), 0));
        error = glGetError();
    }
}

VDwx3DColorPane::GLHelper* VDwx3DColorPane::GetRenderer()
{
    if (!Renderer && !Creating)
        CreateRenderer();
    return Renderer;
}

bool VDwx3DColorPane::IsFixedFunction() const
{
    return Renderer != nullptr && FixedFunction;
}

bool VDwx3DColorPane::CreateRenderer()
{
    // A context can be made current only on a canvas that is on screen.
    if (Renderer || !IsShownOnScreen())
        return Renderer != nullptr;
    Creating = true;
    SetLastGLError(0);
    GLHelper* renderer = nullptr;
    try
    {
        if (!ForcedFixedFunction())
            renderer = TryCoreProfile();
        if (!renderer)
            renderer = MakeFixedFunction();
    }
    catch (const VDError&)
    {
        renderer = nullptr;
    }
    if (!renderer)
    {
        Creating = false;
        return false;
    }
    Renderer = renderer;
    gRecordedContext = Context;
    // A screenshot says where it went, once the key or menu that asked for it is done.
    Renderer->ScreenshotReport = [this](const VDString& path, const VDString& error)
    {
        CallAfter(
            [this, path, error]
            {
                VDLanguage* language = VDLanguage::Get();
                if (error.IsEmpty())
                    VDwxMessageBox(this, "The picture of the 3D view was saved as " + path + ".",
                                   language->GetText("Information", "Information"),
                                   wxOK | wxICON_INFORMATION);
                else
                    VDwxMessageBox(this, "The picture of the 3D view was not saved: " + error + ".",
                                   language->GetText("Error", "Error"), wxOK | wxICON_ERROR);
            });
    };
    try
    {
        Renderer->LoadObjectTracking();
        Renderer->LoadPolygonMode();
        Renderer->LoadSphereSlices();
        UpdateViewport();
        // What arrived before the renderer, in the order it came.
        std::vector<Pending> queue;
        queue.swap(Queue);
        for (const Pending& op : queue)
        {
            try
            {
                op.Apply(*Renderer);
            }
            catch (const VDError&)
            {
                // One bad kept operation does not keep the others out.
            }
        }
    }
    catch (const VDError&)
    {
    }
    // A zoom asked for before the renderer existed wins over the one the last view closed with.
    if (PendingZoom < 0)
    {
        try
        {
            Renderer->LoadZoom();
        }
        catch (const VDError&)
        {
        }
    }
    PendingZoom = -1;
    Creating = false;
    Refresh(false);
    return true;
}

VDwx3DColorPane::GLHelper* VDwx3DColorPane::TryCoreProfile()
{
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CoreProfile().OGLVersion(kShaderMajor, kShaderMinor).EndList();
    std::unique_ptr<wxGLContext> context(new wxGLContext(this, nullptr, &attributes));
    if (!context->IsOK())
        return nullptr;
    Context = context.release();
    GLHelper* renderer = nullptr;
    if (SetCurrentDirect())
    {
        DrainGLErrors();
        InitGlewOnce();
        if (!gVersionsLogged)
        {
            gVersionsLogged = true;
            LogGL(0, VDString::Format("GL version: %s", GLText(GL_VERSION).c_str()));
            LogGL(0, VDString::Format("GLEW version: %s",
                                      reinterpret_cast<const char*>(glewGetString(GLEW_VERSION))));
        }
        // Every entry point is there on GLX, even where it cannot work: the
        // version decides, and the renderer's programs must link.
        const bool supported = VersionAtLeast(kShaderMajor, kShaderMinor);
        VDDebugLog(kVDDebugVerbose, VDString::Format("GLShaderHelper support: %d", supported ? 1 : 0));
        if (supported)
            renderer = CreateGLShaderHelper();
        if (renderer &&
            (LogGL(0, "Creating Windows canvas using the shader helper") != 0 || GetLastGLError() != 0))
        {
            renderer->Release();
            renderer = nullptr;
        }
    }
    if (!renderer)
    {
        if (gActualContext == Context)
            gActualContext = nullptr;
        delete Context;
        Context = nullptr;
    }
    return renderer;
}

VDwx3DColorPane::GLHelper* VDwx3DColorPane::MakeFixedFunction()
{
    std::unique_ptr<wxGLContext> context(new wxGLContext(this));
    if (!context->IsOK())
        return nullptr;
    Context = context.release();
    if (!SetCurrentDirect())
    {
        delete Context;
        Context = nullptr;
        return nullptr;
    }
    DrainGLErrors();
    InitGlewOnce();
    GLLegacyHelper* renderer = new GLLegacyHelper;
    LogGL(0, "Trying to create OpenGL legacy helper");
    GLLegacyCamera* camera = new GLLegacyCamera;
    renderer->SetCamera(camera);
    camera->Release();
    FixedFunction = true;
    return renderer;
}

double VDwx3DColorPane::Scale() const
{
    return GetContentScaleFactor();
}

wxSize VDwx3DColorPane::GetPixelSize() const
{
    const wxSize size = GetClientSize();
    const double scale = Scale();
    return wxSize(static_cast<int>(std::lround(size.x * scale)),
                  static_cast<int>(std::lround(size.y * scale)));
}

void VDwx3DColorPane::UpdateViewport()
{
    if (!Renderer)
        return;
    const wxSize size = GetPixelSize();
    Renderer->Resize(size.x, size.y);
}

uint32_t VDwx3DColorPane::Now() const
{
    return Clock ? Clock() : VDClock();
}

void VDwx3DColorPane::SetClock(std::function<uint32_t()> clock)
{
    Clock = std::move(clock);
}

void VDwx3DColorPane::Apply(Pending::Kind kind, std::function<void(GLHelper&)> op)
{
    if (GLHelper* renderer = GetRenderer())
    {
        EnsureCurrent();
        op(*renderer);
        return;
    }
    if (kind != Pending::kOther)
        for (auto it = Queue.begin(); it != Queue.end();)
            it = it->What == kind ? Queue.erase(it) : it + 1;
    if (Queue.size() >= kMaxPending)
    {
        VDDebugLog(3, "3D view: too many operations before the first show; one dropped");
        return;
    }
    Queue.push_back(Pending{kind, std::move(op)});
}

void VDwx3DColorPane::Request(std::function<void(GLHelper&)> op)
{
    Apply(Pending::kOther, std::move(op));
    Refresh(false);
}

// ---------------------------------------------------------------------------
// Operations

void VDwx3DColorPane::SetPointData(const VDString& text)
{
    MakeCurrent();
    Apply(Pending::kPoints, [text](GLHelper& r) { r.SetPoints(text); });
    if (Renderer && IsShownOnScreen())
    {
        Refresh(false);
        Update();
    }
}

void VDwx3DColorPane::SetColorSpace(uint32_t signature)
{
    Apply(Pending::kOther, [signature](GLHelper& r) { r.SetColorSpace(signature); });
}

void VDwx3DColorPane::SetSceneScript(const VDString& text)
{
    MakeCurrent();
    Apply(Pending::kScript, [text](GLHelper& r) { r.SetSceneScript(text); });
    Refresh(false);
    Update();
}

void VDwx3DColorPane::SetOptions(uint32_t mask, int mode)
{
    // The fixed-function path replays a compiled scene: an option change shows
    // only once the scene is built again.
    Apply(Pending::kOther,
          [mask, mode](GLHelper& r)
          {
              r.SetOptions(mask, mode);
              r.Rebuild();
          });
    Refresh(false);
}

void VDwx3DColorPane::SetPointSize(float size)
{
    Request([size](GLHelper& r) { r.SetPointSize(size); });
}

void VDwx3DColorPane::SetMinPointSize(float size)
{
    Request([size](GLHelper& r) { r.SetMinPointSize(size); });
}

void VDwx3DColorPane::SetPointSizeStep(float step)
{
    Request([step](GLHelper& r) { r.SetPointSizeStep(step); });
}

void VDwx3DColorPane::SetZoom(float percent)
{
    Apply(Pending::kOther, [percent](GLHelper& r) { r.SetZoom(percent); });
    if (!Renderer)
        PendingZoom = percent;
    Refresh(false);
}

float VDwx3DColorPane::GetZoom()
{
    if (GLHelper* renderer = GetRenderer())
        return renderer->GetZoom();
    // The zoom the view will start with: the one asked for, or the one the last view closed with.
    if (PendingZoom >= 0)
        return PendingZoom;
    float stored = 0;
    return GLHelper::ReadStoredZoom(stored) ? stored : GLDistanceToZoom(GLStartDistance());
}

void VDwx3DColorPane::SavePreferences()
{
    if (Renderer)
        Renderer->SavePreferences();
}

namespace
{
void SaveViewsIn(wxWindow* window)
{
    if (auto* pane = dynamic_cast<VDwx3DColorPane*>(window))
        pane->SavePreferences();
    for (wxWindow* child : window->GetChildren())
        SaveViewsIn(child);
}
} // namespace

void VDwx3DColorPane::SaveAllPreferences()
{
    for (wxWindow* window : wxTopLevelWindows)
        SaveViewsIn(window);
}

void VDwx3DColorPane::SetZoomClamp(bool clamp)
{
    Apply(Pending::kOther, [clamp](GLHelper& r) { r.SetZoomClamp(clamp); });
}

void VDwx3DColorPane::ResetView()
{
    Apply(Pending::kOther,
          [](GLHelper& r)
          {
              r.ResetCamera();
              r.Rotate(VDVector(4, 0, -kPi / 2, 1, 0, 0));
              r.Rotate(VDVector(4, 0, -kPi / 5, 0, 1, 0));
          });
}

void VDwx3DColorPane::RebuildScene()
{
    if (GLHelper* renderer = GetRenderer())
    {
        EnsureCurrent();
        renderer->Rebuild();
    }
}

bool VDwx3DColorPane::RefreshScene()
{
    GLHelper* renderer = GetRenderer();
    if (!renderer)
        return false;
    EnsureCurrent();
    renderer->RefreshScene();
    MakeCurrent();
    return true;
}

void VDwx3DColorPane::SetHiddenMenuEntries(const VDStringArray& keys)
{
    Menu.SetHiddenEntries(keys);
}

bool VDwx3DColorPane::Show(bool show)
{
    const bool result = wxGLCanvas::Show(show);
    if (show && IsShownOnScreen())
    {
        if (Renderer)
            SetCurrentDirect();
        else
            CreateRenderer();
    }
    return result;
}

// ---------------------------------------------------------------------------
// Messages

void VDwx3DColorPane::HandleMessage(const VDCommMessage& message)
{
    try
    {
        const int32_t value = message.GetValueInt();
        switch (message.GetCode())
        {
        case Msg3DPointData:
            SetColorSpace(static_cast<uint32_t>(message.GetValue2()));
            SetPointData(message.GetText());
            break;
        case Msg3DViewHiddenPoints:
        {
            const VDString text = message.GetText();
            Apply(Pending::kHidden, [text](GLHelper& r) { r.SetHiddenPoints(text); });
            Refresh(false);
            Update();
            break;
        }
        case Msg3DViewLargerPoints:
            Request([](GLHelper& r) { r.MultiplyPointSize(1.5f); });
            break;
        case Msg3DViewSmallerPoints:
            Request([](GLHelper& r) { r.DividePointSize(1.5f); });
            break;
        case Msg3DViewShadingMode:
            Request([value](GLHelper& r) { r.SetShadingMode(value); });
            break;
        case Msg3DViewOptionMask:
            SetOptions(static_cast<uint32_t>(value), 2);
            break;
        case Msg3DViewSceneScript:
            SetColorSpace(static_cast<uint32_t>(message.GetValue2()));
            SetSceneScript(message.GetText());
            break;
        case Msg3DViewDisplayMode:
            Request([value](GLHelper& r) { r.SetDisplayMode(value); });
            break;
        default:
            break;
        }
    }
    catch (const VDError&)
    {
        // A message the view cannot take changes nothing else.
    }
}

// ---------------------------------------------------------------------------
// Events

void VDwx3DColorPane::OnActivate(wxActivateEvent&)
{
    if (IsShownOnScreen())
        SetCurrentDirect();
}

void VDwx3DColorPane::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    GLHelper* renderer = GetRenderer();
    if (!renderer || !IsShownOnScreen() || !SetCurrentDirect())
        return;
    try
    {
        renderer->Draw();
    }
    catch (const VDError&)
    {
        // A frame that cannot be drawn leaves the last one.
        return;
    }
    if (HasFocus())
        DrawFocusRing();
    if (FrameWatch)
        FrameWatch();
    SwapBuffers();
}

void VDwx3DColorPane::OnSize(wxSizeEvent&)
{
    GLHelper* renderer = GetRenderer();
    if (!renderer)
        return;
    MakeCurrent();
    EnsureCurrent();
    try
    {
        UpdateViewport();
    }
    catch (const VDError&)
    {
    }
}

void VDwx3DColorPane::OnEraseBackground(wxEraseEvent&)
{
    // OpenGL draws the whole client area.
}

void VDwx3DColorPane::OnMouse(wxMouseEvent& event)
{
    GLHelper* renderer = GetRenderer();
    if (!renderer)
        return;
    try
    {
        MakeCurrent();
        EnsureCurrent();
        if (!HasFocus() && event.LeftDown())
            SetFocus();
        const double scale = Scale();
        const wxSize size = GetPixelSize();
        const int x = static_cast<int>(std::lround(event.GetX() * scale));
        const int y = static_cast<int>(std::lround(event.GetY() * scale));

        if (event.GetEventType() == wxEVT_MOUSEWHEEL)
        {
            renderer->ZoomBy(WheelZoomDelta(event.GetWheelRotation()));
            Refresh(false);
        }
        if ((event.RightDown() || event.RightIsDown()) && PendingMenu == wxPoint(-1, -1))
        {
            BuildContextMenu();
            PendingMenu = event.GetPosition();
            MenuTimer.Start(kMenuDelayMs);
        }
        else if (event.Dragging())
        {
            if (event.ControlDown())
            {
                renderer->ZoomByMouse(y, size.y);
            }
            else
            {
                SpinTimer.Stop();
                renderer->TrackballDrag(x, size.x, y, size.y);
                LastDragClock = Now();
            }
            Refresh(false);
        }
        else if (event.ButtonDown())
        {
            SpinTimer.Stop();
            renderer->StopSpin();
        }
        else if (event.ButtonUp())
        {
            if (renderer->IsSpinning() && VDClockElapsed(LastDragClock, Now()) < kSpinStartWithinMs)
                SpinTimer.Start(kSpinIntervalMs);
        }
        renderer->SetMousePosition(x, y);

        if (!event.AltDown())
        {
            int index = -1;
            if (IsShownOnScreen() && !SpinTimer.IsRunning())
            {
                const wxPoint at = ScreenToClient(wxGetMousePosition());
                index = renderer->PickPoint(static_cast<int>(std::lround(at.x * scale)),
                                            static_cast<int>(std::lround(at.y * scale)));
                Refresh(false);
            }
            SendToApp(VDCommMessage(MsgPatchData, VDCommObject::GetId(), index, VDString(), 0));
        }
    }
    catch (const VDError&)
    {
        // A mouse event the view cannot follow is dropped.
    }
}

void VDwx3DColorPane::OnKeyDown(wxKeyEvent& event)
{
    GLHelper* renderer = GetRenderer();
    // Tab moves on to the next control, as everywhere.
    if (!renderer || event.GetKeyCode() == WXK_TAB)
    {
        event.Skip();
        return;
    }
    try
    {
        EnsureCurrent();
        renderer->OnKey(event);
    }
    catch (const VDError&)
    {
    }
    Refresh(false);
}

void VDwx3DColorPane::OnTimer(wxTimerEvent& event)
{
    const bool fromSpin = &event.GetTimer() == &SpinTimer;
    const bool expired = fromSpin && VDClockElapsed(LastDragClock, Now()) > kSpinStopAfterMs;
    if (!OwnsCurrentRecord() || !Renderer)
    {
        // A pane that is not current still ends its spin in time.
        if (expired)
            SpinTimer.Stop();
        return;
    }
    if (!fromSpin)
    {
        MenuTimer.Stop();
        if (PendingMenu != wxPoint(-1, -1))
        {
            const wxPoint at = PendingMenu;
            if (Menu.GetMenu()->GetMenuItemCount() > 0)
                PopupMenu(Menu.GetMenu(), at);
            PendingMenu = wxPoint(-1, -1);
        }
        return;
    }
    if (expired)
        SpinTimer.Stop();
    try
    {
        EnsureCurrent();
        Renderer->Spin();
    }
    catch (const VDError&)
    {
    }
    Refresh(false);
}

void VDwx3DColorPane::BuildContextMenu()
{
    if (GLHelper* renderer = GetRenderer())
        Menu.Build(*renderer);
}

void VDwx3DColorPane::OnMenuCommand(wxCommandEvent& event)
{
    GLHelper* renderer = GetRenderer();
    if (!renderer)
        return;
    try
    {
        MakeCurrent();
        EnsureCurrent();
        Menu.RunCommand(*renderer, event);
    }
    catch (const VDError&)
    {
    }
    Refresh(false);
}

// The class's own table; the menu and the wheel are bound at construction.
// clang-format off
wxBEGIN_EVENT_TABLE(VDwx3DColorPane, wxGLCanvas)
    EVT_ACTIVATE(VDwx3DColorPane::OnActivate)
    EVT_PAINT(VDwx3DColorPane::OnPaint)
    EVT_SIZE(VDwx3DColorPane::OnSize)
    EVT_ERASE_BACKGROUND(VDwx3DColorPane::OnEraseBackground)
    EVT_MOUSE_EVENTS(VDwx3DColorPane::OnMouse)
    EVT_KEY_DOWN(VDwx3DColorPane::OnKeyDown)
    EVT_TIMER(wxID_ANY, VDwx3DColorPane::OnTimer)
wxEND_EVENT_TABLE()
