// A 3D colour pane in a shown frame on a real OpenGL context (Mesa under
// Xvfb), with the fake library installed: sends points as the library does,
// reads back a frame as drawn, drives the mouse and reads the log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "EnvironmentScope.h"
#include "FakeAppLib.h"
#include "GLPointText.h"
#include "VDColorSpace.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "view3d/VDwx3DColorPane.h"

namespace tavik_test
{

constexpr int64_t kPaneId = (int64_t(1) << 32) + 77;
const uint32_t kLab = static_cast<uint32_t>(VDMakeSignature("Lab "));
const wxColour kRed(255, 0, 0);
const wxColour kBackground(192, 192, 192);

// The frame in the current context's draw buffer, top row first (a window capture does not hold
// what OpenGL draws).
inline wxImage ReadFrame(VDwx3DColorPane* pane)
{
    VDwx3DColorPane::GLHelper* r = pane->GetRenderer();
    const int32_t* viewport = r->GetCamera()->GetViewport();
    const int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0)
        return wxImage();
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    if (!r->ReadPixels(0, 0, w, h, rgb.data()))
        return wxImage();
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* p = &rgb[3 * (size_t(h - 1 - y) * w + x)];
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    return image;
}

// What the pane's renderer draws, read back from OpenGL.
inline wxImage RenderedFrame(VDwx3DColorPane* pane)
{
    pane->MakeCurrent();
    pane->GetRenderer()->Draw();
    return ReadFrame(pane);
}

class PaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        frame = new wxFrame(nullptr, wxID_ANY, "3D view", wxPoint(40, 40), wxDefaultSize);
        pane = Create3DColorPane(frame, 10695, wxSize(300, 300), kPaneId);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
    }
    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Shows the frame and waits for the renderer.
    VDwx3DColorPane::GLHelper& ShowPane()
    {
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return pane->GetRenderer() != nullptr; }));
        tavik_test::RunPendingEvents();
        return *pane->GetRenderer();
    }

    // Points of the view, Lab signature, as the library sends them.
    void SendPoints(const std::vector<ColorPoint3D>& points)
    {
        library.SendToUI(VDCommMessage(Msg3DPointData, 0, 0, HexPoints(points).c_str(), kLab));
    }
    // Only the points, in their own colours, unlit.
    void PlainScene(VDwx3DColorPane::GLHelper& r)
    {
        pane->SetOptions(kGLShowAxes | kGLShowGrid | kGLShowLabels, 0);
        r.SetShadingMode(2);
    }

    // One frame as it is drawn before the swap, top row first.
    wxImage Frame() { return RenderedFrame(pane); }
    static wxColour At(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    void Mouse(wxEventType type, int x, int y, bool left = false, bool alt = false, int wheel = 0)
    {
        wxMouseEvent event(type);
        event.SetEventObject(pane);
        event.SetId(pane->wxWindow::GetId());
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = left;
        event.m_altDown = alt;
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        pane->GetEventHandler()->ProcessEvent(event);
    }

    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        for (const FakeSent& sent : library.SentWithCode(MsgLog))
            lines.push_back(sent.Text);
        return lines;
    }
    static bool Contains(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    FakeAppLib library;
    wxFrame* frame = nullptr;
    VDwx3DColorPane* pane = nullptr;
};

inline std::vector<ColorPoint3D> RedAt(float x, float y, float z)
{
    return {ColorPoint3D{255, 0, 0, x, y, z}};
}

// The same checks on both rendering paths: true is the fixed-function path.
class PanePathTest : public PaneTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            forced.reset(new EnvironmentScope(VDwx3DColorPane::FixedFunctionSwitch, "1"));
        PaneTest::SetUp();
    }
    std::unique_ptr<EnvironmentScope> forced;
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "FixedFunction" : "Shader";
}

} // namespace tavik_test
