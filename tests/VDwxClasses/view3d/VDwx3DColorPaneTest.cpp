// The 3D colour view on a real OpenGL context (Mesa under Xvfb): what it
// draws, what it picks, what it keeps before it is shown, what it tells the
// library and how its spin starts and stops.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "FakeAppLib.h"
#include "GLPaneFixture.h"
#include "GLPointText.h"
#include "TempFolder.h"
#include "VDColorSpace.h"
#include "VDDeviceColor.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "view3d/GLLegacyHelper.h"
#include "view3d/VDwx3DColorPane.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeSent;
using tavik_test::HexPoints;

namespace
{

using namespace tavik_test;

// ---------------------------------------------------------------------------

TEST_P(PanePathTest, ARedPointAtTheCentreIsRedOnTheGreyBackground)
{
    // The cube at the origin projects to the middle of the view. Red can be compared exactly
    // because the plain scene does not shade it.
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints(RedAt(0, 0, 0));
    PlainScene(r);
    r.SetDisplayMode(1);
    const wxImage image = Frame();
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(pane->GetPixelSize(), image.GetSize());
    EXPECT_EQ(kRed, At(image, image.GetWidth() / 2, image.GetHeight() / 2));
    EXPECT_EQ(kBackground, At(image, 3, 3));
    EXPECT_EQ(kBackground, At(image, image.GetWidth() - 4, image.GetHeight() - 4));
}

// The view is a stop of Tab: reached with a real Tab it frames itself in the highlight colour, and
// the frame goes when Tab moves on. Read from the frames as the view draws them, before each is shown.
TEST_P(PanePathTest, TheFrameShowsTheFocusAlongEveryEdgeOnlyWhileTheViewHasIt)
{
    wxButton* other = new wxButton(frame, wxID_ANY, "Other");
    frame->GetSizer()->Insert(0, other, 0, wxALL, 4);
    // The frame needs a new least size, so that the added button does not take its room from the
    // view.
    frame->GetSizer()->SetSizeHints(frame);
    VDwx3DColorPane::GLHelper& r = ShowPane();
    PlainScene(r);
    // The last frame drawn with and without the focus, and how many of each; kept by the watch
    // for as long as the pane may draw.
    struct Drawn
    {
        wxImage focused, unfocused;
        int focusedFrames = 0, unfocusedFrames = 0;
    };
    // The watch holds a share of this, so a frame drawn after the test body has ended still finds
    // the images and counters alive.
    auto drawn = std::make_shared<Drawn>();
    VDwx3DColorPane* view = pane;
    pane->SetFrameWatch(
        [drawn, view]
        {
            // Asked once, so that the image and the counter go to the same side.
            const bool has = view->HasFocus();
            (has ? drawn->focused : drawn->unfocused) = ReadFrame(view);
            ++(has ? drawn->focusedFrames : drawn->unfocusedFrames);
        });
    // References, so they show the newest frame each time they are read.
    const wxImage& focused = drawn->focused;
    const wxImage& unfocused = drawn->unfocused;
    const int& focusedFrames = drawn->focusedFrames;
    const int& unfocusedFrames = drawn->unfocusedFrames;
    // Real key presses go to the active window.
    ASSERT_TRUE(Activate(frame));
    // The button takes the focus and the view is made to draw, which gives the picture without the
    // ring.
    other->SetFocus();
    pane->Refresh(false);
    ASSERT_TRUE(WaitUntil([&] { return unfocusedFrames > 0; })) << "the view drew no frame";
    // A copy: later frames replace the watched image and leave this one as it is.
    const wxImage before = unfocused;
    ASSERT_TRUE(before.IsOk());

    PressKey(frame, WXK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == pane; })) << "Tab does not reach the view";
    ASSERT_TRUE(WaitUntil([&] { return focusedFrames > 0; })) << "the view is not drawn again with the focus";
    ASSERT_TRUE(focused.IsOk());
    ASSERT_EQ(before.GetSize(), focused.GetSize());

    const wxColour ring = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const int w = focused.GetWidth(), h = focused.GetHeight();
    // The middle and the ends of each edge, on the outermost pixel.
    const wxPoint edges[] = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}, {0, 0}, {w - 1, h - 1}};
    // Allows one level of difference per channel: 120 matches 119 to 121, but not 122.
    auto near = [](const wxColour& a, const wxColour& b)
    {
        return std::abs(a.Red() - b.Red()) <= 1 && std::abs(a.Green() - b.Green()) <= 1 &&
               std::abs(a.Blue() - b.Blue()) <= 1;
    };
    for (const wxPoint& at : edges)
    {
        SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
        EXPECT_TRUE(near(ring, At(focused, at.x, at.y)))
            << "with the focus: " << At(focused, at.x, at.y).GetAsString(wxC2S_HTML_SYNTAX);
        // Without this, a background that happened to have the highlight colour would pass for a
        // ring.
        EXPECT_FALSE(near(ring, At(before, at.x, at.y)))
            << "the edge has the ring's colour without the focus";
    }
    // The ring stays at the edge: the picture inside it is the one without the focus.
    EXPECT_EQ(At(before, w / 2, h / 2), At(focused, w / 2, h / 2));
    // Six pixels in from the left and the top, so the ring may be at most six pixels wide.
    EXPECT_EQ(At(before, 6, 6), At(focused, 6, 6));

    // Taken before the key press: waiting for a higher count makes sure that the image checked
    // below is from after the focus left.
    const int drawnBefore = unfocusedFrames;
    PressKey(frame, WXK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == other; })) << "Tab does not leave the view";
    ASSERT_TRUE(WaitUntil([&] { return unfocusedFrames > drawnBefore; }))
        << "the view is not drawn again when the focus goes";
    for (const wxPoint& at : edges)
        EXPECT_EQ(At(before, at.x, at.y), At(unfocused, at.x, at.y))
            << "the ring stays at " << at.x << "," << at.y;
}

// At the default zoom and rotation a solid that fills the frame of the axes fills most of the
// view, all of it in sight: from the old start distance it took a quarter of the pane.
TEST_P(PanePathTest, TheDefaultViewFramesTheSolid)
{
    // Covers the six faces of a unit cube with red points, draws them from the default view and
    // measures the box around the red pixels as shares of the view.
    VDwx3DColorPane::GLHelper& r = ShowPane();
    // The surface of the Lab frame (the lightness axis is drawn at half scale).
    std::vector<ColorPoint3D> solid;
    const int n = 12;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
        {
            // For n = 12 the steps run from -0.5 to 0.5 in twelfths, both ends included, so the
            // edges and corners are covered too.
            const float u = float(i) / n - 0.5f, v = float(j) / n - 0.5f;
            for (float side : {-0.5f, 0.5f})
            {
                solid.push_back(ColorPoint3D{255, 0, 0, side, u, v});
                solid.push_back(ColorPoint3D{255, 0, 0, u, side, v});
                solid.push_back(ColorPoint3D{255, 0, 0, u, v, side});
            }
        }
    SendPoints(solid);
    PlainScene(r);
    r.SetDisplayMode(1);
    pane->ResetView();
    tavik_test::RunPendingEvents();
    const wxImage image = Frame();
    ASSERT_TRUE(image.IsOk());
    // The limits start crossed over. If no pixel is red they stay so, right at -1 and left at the
    // width, and the assertion after the loop fails.
    int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (At(image, x, y) == kRed)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the solid is drawn";
    // Both end pixels count: red from 100 to 499 is 400 wide.
    const double width = right - left + 1, height = bottom - top + 1;
    // The larger share has to pass 0.6, the smaller one just 0.25, as the solid need not have the
    // proportions of the view.
    EXPECT_GT(std::max(width / image.GetWidth(), height / image.GetHeight()), 0.6)
        << left << "-" << right << " x " << top << "-" << bottom;
    EXPECT_GT(std::min(width / image.GetWidth(), height / image.GetHeight()), 0.25);
    // A red pixel on the outermost row or column could mean that the solid goes on outside the
    // view.
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LT(right, image.GetWidth() - 1) << "nothing cut off";
    EXPECT_LT(bottom, image.GetHeight() - 1);
    EXPECT_NEAR(GLDistanceToZoom(GLStartDistance()), pane->GetZoom(), 1e-4);
    // The window capture does not hold what OpenGL drew: the frame read back is saved.
    EXPECT_TRUE(image.SaveFile(tavik_test::ScreenshotFolder() + "/PaneDefaultView" +
                                   (GetParam() ? "FixedFunction" : "Shader") + ".png",
                               wxBITMAP_TYPE_PNG));
}

// The point at the centre is sent second, so the answer 1 is its place in the sent list; a pick
// that returned the first point would give 0. Misses give -1.
TEST_P(PanePathTest, PicksThePointAtTheCentreAndNothingOnTheBackground)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints({ColorPoint3D{255, 0, 0, 0.4f, 0.4f, 0}, ColorPoint3D{0, 0, 255, 0, 0, 0}});
    const wxSize size = pane->GetPixelSize();
    for (uint32_t tracking : {0u, kGLScissorPick})
    {
        SCOPED_TRACE(tracking ? "colour pick" : "ray");
        r.SetOptions(kGLScissorPick, tracking ? 1 : 0);
        Frame();
        EXPECT_EQ(1, r.PickPoint(size.x / 2, size.y / 2));
        EXPECT_EQ(1, r.GetPickedIndex());
        EXPECT_EQ(-1, r.PickPoint(3, 3));
        EXPECT_EQ(-1, r.PickPoint(size.x / 2, size.y - 4));
    }
}

// Before the first show there is no renderer to take points, modes or options. The pane has to
// keep them and hand them over when ShowPane brings the renderer into being.
TEST_P(PanePathTest, PointsSentWhileHiddenAppearAtTheFirstShow)
{
    SendPoints(RedAt(0, 0, 0));
    library.SendToUI(VDCommMessage(Msg3DViewDisplayMode, 0, 1)); // cubes
    pane->SetOptions(kGLShowAxes | kGLShowGrid | kGLShowLabels, 0);
    pane->SetZoom(60);
    EXPECT_EQ(nullptr, pane->GetRenderer()) << "no context before the canvas is on screen";
    EXPECT_FLOAT_EQ(60.0f, pane->GetZoom()) << "the zoom the view will have";

    VDwx3DColorPane::GLHelper& r = ShowPane();
    EXPECT_EQ(1, r.GetPointCount());
    EXPECT_EQ(kLab, r.GetColorSpace());
    EXPECT_EQ(kGLDisplayCubes, r.GetOptions() & kGLDisplayModeMask);
    EXPECT_EQ(0u, r.GetOptions() & (kGLShowAxes | kGLShowGrid | kGLShowLabels));
    EXPECT_NEAR(60.0f, pane->GetZoom(), 1e-4);
    // Shading mode 2 is unlit, so the cube has its exact colour below.
    r.SetShadingMode(2);
    const wxImage image = Frame();
    EXPECT_EQ(kRed, At(image, image.GetWidth() / 2, image.GetHeight() / 2));
}

// Points and scripts replace what was kept before, but toggles must be replayed one by one. The
// argument 2 flips an option: the grid, flipped twice, ends up on again, while the labels, flipped
// once, end up off. Keeping just the last call would lose the difference.
TEST_F(PaneTest, KeptPointsAndScriptsAreTheLastSentAndTogglesKeepTheirOrder)
{
    SendPoints(RedAt(0, 0, 0));
    SendPoints({ColorPoint3D{0, 255, 0, 0, 0, 0}, ColorPoint3D{0, 0, 255, 0.1f, 0, 0}});
    pane->SetOptions(kGLShowGrid, 2);
    pane->SetOptions(kGLShowGrid, 2);
    pane->SetOptions(kGLShowLabels, 2);
    library.SendToUI(VDCommMessage(Msg3DViewSceneScript, 0, 0, "p 1 2 3", kLab));
    library.SendToUI(VDCommMessage(Msg3DViewSceneScript, 0, 0, "p 4 5 6", kLab));

    VDwx3DColorPane::GLHelper& r = ShowPane();
    EXPECT_EQ(2, r.GetPointCount());
    EXPECT_EQ(0.1f, r.GetPoints()[1].X);
    EXPECT_NE(0u, r.GetOptions() & kGLShowGrid) << "toggled twice";
    EXPECT_EQ(0u, r.GetOptions() & kGLShowLabels);
    EXPECT_STREQ("p 4 5 6", r.GetSceneScript().c_str());
}

TEST_F(PaneTest, MessagesReachTheRenderer)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints({ColorPoint3D{0, 0, 0, 0, 0, 0}, ColorPoint3D{0, 0, 0, 0.1f, 0, 0}});
    const float size = r.GetPointSize();
    library.SendToUI(VDCommMessage(Msg3DViewLargerPoints, 0));
    // One step up multiplies by 1.5 and one step down undoes it, so the size comes back to where
    // it began.
    EXPECT_FLOAT_EQ(size * 1.5f, r.GetPointSize());
    library.SendToUI(VDCommMessage(Msg3DViewSmallerPoints, 0));
    EXPECT_FLOAT_EQ(size, r.GetPointSize());
    library.SendToUI(VDCommMessage(Msg3DViewShadingMode, 0, 1));
    EXPECT_EQ(0u, r.GetOptions() & (kGLUseColour | kGLLighting));
    // The option message flips the bits of its mask. Old and new options combined by exclusive or
    // leave the changed bits, which must be those two and no others.
    const uint32_t before = r.GetOptions();
    library.SendToUI(VDCommMessage(Msg3DViewOptionMask, 0, kGLShowGrid | kGLShowAxes));
    EXPECT_EQ(kGLShowGrid | kGLShowAxes, before ^ r.GetOptions());
    // These two codes must leave the options alone, whatever value and text come with them.
    library.SendToUI(VDCommMessage(Msg3DViewParam + 4, 0, 7, "ignored"));
    library.SendToUI(VDCommMessage(Msg3DViewParam + 6, 0, 7, "ignored"));
    EXPECT_EQ(before ^ (kGLShowGrid | kGLShowAxes), r.GetOptions());
    // Mode 0 means points, as mode 3 does.
    for (const auto& mode : {std::make_pair(3, kGLDisplayPoints), std::make_pair(1, kGLDisplayCubes),
                             std::make_pair(2, kGLDisplaySpheres), std::make_pair(0, kGLDisplayPoints)})
    {
        library.SendToUI(VDCommMessage(Msg3DViewDisplayMode, 0, mode.first));
        EXPECT_EQ(mode.second, r.GetOptions() & kGLDisplayModeMask) << "display mode " << mode.first;
    }
    library.SendToUI(VDCommMessage(Msg3DViewHiddenPoints, 0, 0, "1"));
    EXPECT_TRUE(r.IsHidden(1));
    EXPECT_FALSE(r.IsHidden(0));
}

TEST_P(PanePathTest, AnOptionToggleFromTheLibraryShowsInTheNextFrame)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints(RedAt(0, 0, 0));
    PlainScene(r);
    // Draws a new frame on each call, so each count shows the options as they are then.
    auto whitePixels = [this]
    {
        const wxImage image = Frame();
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += At(image, x, y) == *wxWHITE;
        return count;
    };
    EXPECT_EQ(0, whitePixels());
    // The message flips the grid, which the count of 0 before it has shown to be off.
    library.SendToUI(VDCommMessage(Msg3DViewOptionMask, 0, kGLShowGrid));
    EXPECT_GT(whitePixels(), 100) << "the white grid is drawn";
    pane->SetOptions(kGLShowGrid, 0);
    EXPECT_EQ(0, whitePixels());
}

TEST_F(PaneTest, KeysReachTheRendererAndUnusedOnesArePassedOn)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints(RedAt(0, 0, 0));
    // Hands the event straight to the pane's handler, so neither focus nor a wait is needed. The
    // result is true when the pane skipped the event, which leaves it to others.
    auto press = [this](int code, bool alt)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.SetEventObject(pane);
        key.m_keyCode = code;
        key.m_altDown = alt;
        pane->GetEventHandler()->ProcessEvent(key);
        return key.GetSkipped();
    };
    EXPECT_FALSE(press('P', true));
    EXPECT_EQ(kGLDisplayCubes, r.GetOptions() & kGLDisplayModeMask) << "Alt+P: cubes";
    EXPECT_FALSE(press('2', false));
    EXPECT_EQ(kGLDisplaySpheres, r.GetOptions() & kGLDisplayModeMask);
    EXPECT_TRUE(press('+', false)) << "a plain plus is passed on";
}

TEST_F(PaneTest, ForcedFixedFunctionPathLogsItsLineAndTriesNoCoreContext)
{
    // Has to be set before ShowPane, which creates the renderer, and stays set until the test
    // ends.
    EnvironmentScope forced(VDwx3DColorPane::FixedFunctionSwitch, "1");
    ShowPane();
    EXPECT_TRUE(pane->IsFixedFunction());
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(Contains(lines, "Trying to create OpenGL legacy helper"));
    // The absent lines matter as much as the present one: a shader attempt that failed first would
    // end with the same renderer.
    EXPECT_FALSE(Contains(lines, "GL version:"));
    EXPECT_FALSE(Contains(lines, "shader helper"));
    EXPECT_NE(nullptr, dynamic_cast<GLLegacyHelper*>(pane->GetRenderer()));
}

TEST_F(PaneTest, EveryMouseEventReportsThePointUnlessAltIsHeld)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints(RedAt(0, 0, 0));
    struct Case
    {
        bool Alt;
        size_t Reports;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}})
    {
        SCOPED_TRACE(c.Alt ? "alt" : "no alt");
        // Each case counts its own reports, so those of the case before are dropped.
        library.ClearSent();
        Mouse(wxEVT_MOTION, 10, 10, false, c.Alt);
        const std::vector<FakeSent> reports = library.SentWithCode(MsgPatchData);
        ASSERT_EQ(c.Reports, reports.size());
        if (!reports.empty())
        {
            EXPECT_EQ(kPaneId, reports[0].TargetId);
            EXPECT_EQ(0, reports[0].Value2);
            // The report carries the index that the renderer has just picked.
            EXPECT_EQ(r.GetPickedIndex(), reports[0].Value);
        }
    }
}

// Moves the real pointer over the window instead of feeding events to the pane, so the whole way
// from the display to the report is covered.
TEST_F(PaneTest, HoverPicksFollowThePointer)
{
    // Tests share one display: out of the way of the other tests' windows,
    // which mostly open at the top left.
    frame->Move(1200, 560);
    ShowPane();
    SendPoints(RedAt(0, 0, 0));
    const wxSize size = pane->GetClientSize();
    wxUIActionSimulator simulator;
    auto lastReport = [this]
    {
        const std::vector<FakeSent> reports = library.SentWithCode(MsgPatchData);
        // -2 stands for no report yet, since -1 is a real report: nothing under the pointer.
        return reports.empty() ? int64_t(-2) : reports.back().Value;
    };
    // Onto the point, off it and onto it again, so that each report has to differ from the one
    // before.
    for (const auto& place : {std::make_pair(wxPoint(size.x / 2, size.y / 2), int64_t(0)),
                              std::make_pair(wxPoint(4, 4), int64_t(-1)),
                              std::make_pair(wxPoint(size.x / 2, size.y / 2), int64_t(0))})
    {
        // A window of another test may still pass over ours for a moment.
        bool followed = false;
        // Each attempt waits a fifth of the usual time, so five failed ones take about as long as
        // one ordinary wait.
        for (int attempt = 0; attempt < 5 && !followed; ++attempt)
        {
            library.ClearSent();
            frame->Raise();
            // Every other attempt aims one pixel to the right, because moving the pointer to where
            // it already is may bring no motion event.
            simulator.MouseMove(pane->ClientToScreen(place.first + wxPoint(attempt % 2, 0)));
            followed = tavik_test::WaitUntil([&] { return lastReport() == place.second; },
                                             tavik_test::kConditionWaitMs / 5);
        }
        EXPECT_TRUE(followed) << "at " << place.first.x << ", " << place.first.y << ": " << lastReport();
    }
}

TEST_F(PaneTest, WheelZoomsOnce)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    const float before = r.GetCamera()->GetDistance();
    Mouse(wxEVT_MOUSEWHEEL, 20, 20, false, false, 120);
    // One notch of 120 adds 120 / 500 = 0.24 to the camera's distance. An event handled twice
    // would add 0.48.
    EXPECT_NEAR(before + 120 / 500.0f, r.GetCamera()->GetDistance(), 1e-5);
}

// Spin tests run on a clock that the test sets through now, and they fire the timer by hand, so
// the minute passes without waiting.
class PaneSpinTest : public PaneTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, as it makes the pane that gets the clock.
        PaneTest::SetUp();
        pane->SetClock([this] { return now; });
    }
    // A drag at clock 1000, released at 1000 + releaseAfter.
    void DragAndRelease(uint32_t releaseAfter)
    {
        now = 1000;
        Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
        Mouse(wxEVT_MOTION, 130, 110, true);
        // Just the clock moves between the motion and the release; the pointer stays at the same
        // place.
        now = 1000 + releaseAfter;
        Mouse(wxEVT_LEFT_UP, 130, 110, false);
    }
    uint32_t now = 1000;
};

TEST_F(PaneSpinTest, AQuickReleaseSpinsAndTheSpinStopsAfterAMinute)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    // A release after 149 starts a spin, one after 150 does not. The spinning case is last because
    // the checks below go on with it.
    for (const auto& c : {std::make_pair(150u, false), std::make_pair(149u, true)})
    {
        DragAndRelease(c.first);
        EXPECT_EQ(c.second, pane->GetSpinTimer().IsRunning()) << "released after " << c.first;
    }
    ASSERT_TRUE(r.IsSpinning());

    const float start = r.GetCamera()->GetRotation()[3];
    // The minute counts from the drag at 1000, not from the release at 1149: at 61000 the spin
    // goes on and at 61001 it ends, though just 59852 have passed since the release.
    now = 1000 + 60000;
    pane->GetSpinTimer().Notify();
    EXPECT_TRUE(pane->GetSpinTimer().IsRunning());
    EXPECT_NE(start, r.GetCamera()->GetRotation()[3]) << "a tick turns the view";
    now = 1000 + 60001;
    pane->GetSpinTimer().Notify();
    EXPECT_FALSE(pane->GetSpinTimer().IsRunning());

    // A press stops a spin at once.
    DragAndRelease(10);
    ASSERT_TRUE(pane->GetSpinTimer().IsRunning());
    Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
    EXPECT_FALSE(pane->GetSpinTimer().IsRunning());
    EXPECT_FALSE(r.IsSpinning());
}

// A tick must not turn a view whose context is not current, but it still has to check the time.
// Otherwise a spin would run on for as long as another pane is current.
TEST_F(PaneSpinTest, APaneThatIsNotCurrentStillStopsItsSpin)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    DragAndRelease(10);
    ASSERT_TRUE(pane->GetSpinTimer().IsRunning());
    VDwx3DColorPane* other = Create3DColorPane(frame, wxID_ANY, wxSize(50, 50), 0);
    frame->GetSizer()->Add(other);
    frame->Layout();
    // The second pane gets its renderer some time after the layout, and its context is needed for
    // the next step.
    ASSERT_TRUE(tavik_test::WaitUntil([other] { return other->GetRenderer() != nullptr; }));
    other->MakeCurrent();

    const float rotation = r.GetCamera()->GetRotation()[3];
    // Well within the minute, so the tick neither turns the view nor ends the spin.
    now = 2000;
    pane->GetSpinTimer().Notify();
    EXPECT_EQ(rotation, r.GetCamera()->GetRotation()[3]) << "ticks of a pane not current do nothing";
    EXPECT_TRUE(pane->GetSpinTimer().IsRunning());
    now = 1000 + 60001;
    pane->GetSpinTimer().Notify();
    EXPECT_FALSE(pane->GetSpinTimer().IsRunning());
}

TEST_F(PaneTest, RightClickArmsTheMenuOnce)
{
    ShowPane();
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetEventObject(pane);
    press.m_x = 30, press.m_y = 40;
    press.m_rightDown = true;
    pane->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(wxPoint(30, 40), pane->GetPendingMenuPosition());
    EXPECT_TRUE(pane->GetMenuTimer().IsRunning());
    EXPECT_GT(pane->GetContextMenu()->GetMenuItemCount(), 0u);
    // The second press comes while the timer still runs; its x of 60 must not replace the 30 of
    // the first.
    press.m_x = 60;
    pane->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(wxPoint(30, 40), pane->GetPendingMenuPosition()) << "a pending menu starts nothing new";
    // Stopped before it can fire, so that no menu opens while the test is being taken down.
    pane->GetMenuTimer().Stop();
}

// Sends the home and configuration folders to a temporary one, so that the screenshot lands where
// the test can look for it and not in the user's own files.
class PaneScreenshotTest : public PaneTest
{
protected:
    void SetUp() override
    {
        // Both variables are set before the base class makes the pane and put back after it has
        // taken the pane down.
        home.reset(new EnvironmentScope("HOME", folder.path.c_str()));
        config.reset(new EnvironmentScope("XDG_CONFIG_HOME", folder.File("config").c_str()));
        PaneTest::SetUp();
    }
    void TearDown() override
    {
        PaneTest::TearDown();
        config.reset();
        home.reset();
    }
    // Declared before the two scopes, so it is made before them and removed after them.
    TempFolder folder;
    std::unique_ptr<EnvironmentScope> home, config;
};

TEST_F(PaneScreenshotTest, TheScreenshotIsUprightAndOfTheViewSize)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    SendPoints(RedAt(0, 0.6f, 0)); // above the centre
    PlainScene(r);
    r.SetDisplayMode(1);
    wxCommandEvent command(wxEVT_MENU, kGLMenuIdBase + 20);
    pane->GetEventHandler()->ProcessEvent(command);

    std::vector<std::string> shots;
    // Looks through the whole tree, because the test does not rely on where below the home folder
    // the file goes. The search by rfind at 0 accepts names that begin with the prefix.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path))
        if (entry.path().filename().string().rfind("View3D-Screenshot-", 0) == 0)
            shots.push_back(entry.path().string());
    ASSERT_EQ(1u, shots.size());
    wxImage shot(shots[0], wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(pane->GetPixelSize(), shot.GetSize());
    // OpenGL hands out rows from the bottom up. The point is above the centre, so an image saved
    // without turning the rows round would show the red in its lower half.
    int redAbove = 0, redBelow = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (At(shot, x, y) == kRed)
                (y < shot.GetHeight() / 2 ? redAbove : redBelow)++;
    EXPECT_GT(redAbove, 0);
    EXPECT_EQ(0, redBelow);
}

// ---------------------------------------------------------------------------
// The fixed-function renderer's own rules, on the pane's context.

class LegacyTest : public PaneTest
{
protected:
    // The switch has to be in place before the pane exists. The member holds it until the fixture
    // is destroyed, which is after TearDown.
    void SetUp() override
    {
        forced.reset(new EnvironmentScope(VDwx3DColorPane::FixedFunctionSwitch, "1"));
        PaneTest::SetUp();
    }
    std::unique_ptr<EnvironmentScope> forced;

    GLLegacyHelper& Legacy()
    {
        ShowPane();
        GLLegacyHelper* legacy = dynamic_cast<GLLegacyHelper*>(pane->GetRenderer());
        EXPECT_NE(nullptr, legacy);
        // The tests call OpenGL themselves, for glIsList and the feedback mode, and need this
        // context for it.
        pane->MakeCurrent();
        return *legacy;
    }

    // Counts the lines and triangles that OpenGL would rasterise for draw,
    // with identity matrices.
    static std::pair<int, int> Feedback(const std::function<void()>& draw)
    {
        // Room for about a million values. If that were too little, glRenderMode would return a
        // negative number, the loop below would not run and both counts would be 0.
        std::vector<GLfloat> buffer(1 << 20);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Feedback reports what is left after culling, so triangles facing away would be missing
        // from the count.
        glDisable(GL_CULL_FACE);
        // The buffer has to be given before the feedback mode is entered; OpenGL refuses it
        // afterwards.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const int used = glRenderMode(GL_RENDER);
        glEnable(GL_CULL_FACE);
        int lines = 0, triangles = 0;
        // Walks through the tokens, each followed by its vertices of three values. A line takes 1
        // + 2 * 3 = 7 values, a triangle 1 + 1 + 3 * 3 = 11, since a polygon also states its
        // number of corners. A wrong step would take coordinates for tokens.
        for (int i = 0; i < used;)
        {
            const int token = static_cast<int>(buffer[i++]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                ++lines, i += 2 * 3;
            else if (token == GL_POLYGON_TOKEN)
            {
                const int n = static_cast<int>(buffer[i++]);
                ++triangles;
                i += n * 3;
            }
            else if (token == GL_POINT_TOKEN)
                i += 3;
            else
                i += 1;
        }
        return {lines, triangles};
    }
};

TEST_F(LegacyTest, SpheresHaveOneBandPerSlice)
{
    GLLegacyHelper& legacy = Legacy();
    EXPECT_EQ(41, GLSpherePairsPerBand(20));
    // Odd and even numbers of slices, up to 127. For 20 slices the sphere must give 20 * 41 = 820
    // lines.
    for (int slices : {2, 6, 7, 8, 9, 11, 12, 20, 33, 127})
    {
        const int lines = Feedback([&] { legacy.AddWireSphere(0, 0, 0, 0.5f, uint16_t(slices)); }).first;
        EXPECT_EQ(slices * GLSpherePairsPerBand(slices), lines) << slices << " slices";
    }
}

TEST_F(LegacyTest, LettersDrawTheirRectanglesAndBlanksNothing)
{
    GLLegacyHelper& legacy = Legacy();
    const VDVector at(3, 0, 0, 0, 0), red(3, 0, 1, 0, 0);
    struct Case
    {
        int Character;
        int Rectangles;
    };
    for (const Case& c : {Case{'-', 1}, Case{'L', 2}, Case{'!', 4}, Case{' ', 0}, Case{0, 0}, Case{'\t', 0}})
    {
        // Each rectangle arrives as two triangles, so the two strokes of L count as 4.
        const int triangles = Feedback([&] { legacy.DrawLabelGlyph(c.Character, at, red); }).second;
        EXPECT_EQ(2 * c.Rectangles, triangles) << "character " << c.Character;
    }
    // A position with two components instead of three draws nothing at all.
    EXPECT_EQ(0, Feedback([&] { legacy.DrawLabelGlyph('L', VDVector(2, 0, 0, 0), red); }).second);
}

TEST_F(LegacyTest, InvalidatingDeletesTheDisplayList)
{
    GLLegacyHelper& legacy = Legacy();
    // The display list is made by drawing, so there is none to delete before this.
    legacy.Draw();
    const GLuint list = static_cast<GLuint>(legacy.GetDisplayList());
    ASSERT_NE(static_cast<GLuint>(kGLNoDisplayList), list);
    EXPECT_TRUE(glIsList(list));
    legacy.Invalidate();
    EXPECT_EQ(kGLNoDisplayList, legacy.GetDisplayList());
    // Forgetting the number would not be enough: the list has to be gone from the context too.
    EXPECT_FALSE(glIsList(list));
}

// The script turns the camera while its list is being built. If each frame built it again, the
// view would turn a little further every time; replaying the list leaves the rotation alone.
TEST_F(LegacyTest, AScriptThatTurnsTheCameraIsBuiltOnce)
{
    GLLegacyHelper& legacy = Legacy();
    pane->SetSceneScript("rotate 0.5 0 0 1");
    legacy.Draw();
    const int32_t list = legacy.GetDisplayList();
    const float turned = legacy.GetCamera()->GetRotation()[3];
    legacy.Draw();
    EXPECT_EQ(list, legacy.GetDisplayList()) << "the next frame replays the same list";
    EXPECT_EQ(turned, legacy.GetCamera()->GetRotation()[3]);
}

// The frames of a large cloud reuse what the first one made: a frame that took fresh memory for
// its points and gave it back afterwards paid a page fault for every page of it, every frame.
TEST_F(LegacyTest, FramesOfALargeCloudTakeNoFreshMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps a heap of its own, which the C library's "
                    "settings do not reach";
#endif
    GLLegacyHelper& legacy = Legacy();
    std::vector<ColorPoint3D> cloud;
    // The remainders by 97, 89 and 83 repeat together after 716539 points, so all 100000 positions
    // differ.
    for (int i = 0; i < 100000; ++i)
        cloud.push_back(ColorPoint3D{float(i % 256), float(i / 256 % 256), 128, (i % 97) / 97.0f - 0.5f,
                                     (i % 89) / 89.0f - 0.5f, (i % 83) / 83.0f - 0.5f});
    for (int mode : {3, 1}) // points, cubes
    {
        legacy.SetPoints(HexPoints(cloud).c_str());
        legacy.SetDisplayMode(mode);
        // This first frame may take memory and is not measured; the later ones have to manage with
        // what it leaves.
        legacy.Draw();
        glFinish();
        // The count covers the whole process since its start, so a frame's share is the difference
        // of two readings. These are faults served without reading from disk, as for fresh memory.
        auto faults = []
        {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            return long(usage.ru_minflt);
        };
        // The quietest of a few frames: a frame that made its points anew would fault in
        // megabytes (hundreds of pages at least) every time; the rasteriser's own small buffers
        // stay far below, though its threads now and then take a fresh stretch of memory.
        long quietest = LONG_MAX;
        for (int i = 0; i < 6; ++i)
        {
            const long before = faults();
            legacy.Draw();
            // Waits until the drawing is done, so that its faults fall into this frame's reading
            // and not the next.
            glFinish();
            quietest = std::min(quietest, faults() - before);
        }
        // Positions alone, at 12 bytes a point, take 1.2 MB or about 293 pages of 4 KiB, so a
        // frame that allocated them anew would pass this limit.
        EXPECT_LT(quietest, 200) << "display mode " << mode;
    }
}

TEST(GLCloudSphereSlices, FewerSlicesForLargerClouds)
{
    // The cases sit on both sides of each limit, and the limit itself belongs to the finer step:
    // 1000 points keep 20 slices, 1001 get 10. The steps go 20, 10, 5, 3.
    const std::pair<int, int> cases[] = {{1, 20},   {1000, 20}, {1001, 10}, {1500, 10}, {2500, 10},
                                         {2501, 5}, {5000, 5},  {5001, 3},  {6000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, GLCloudSphereSlices(c.first, 20)) << c.first << " points";
}

// ---------------------------------------------------------------------------
// Pictures of a Lab cloud, to be looked at.

TEST_P(PanePathTest, LabCloudPictures)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    std::vector<ColorPoint3D> cloud;
    // Five steps along each of the three axes make 125 points.
    for (int L = 10; L <= 90; L += 20)
        for (int a = -60; a <= 60; a += 30)
            for (int b = -60; b <= 60; b += 30)
            {
                VDVector rgb;
                VDConvertVector(rgb, VDMakeSignature("RGB "), VDVector(3, VDMakeSignature("Lab "), L, a, b));
                // Some of these Lab colours lie outside RGB and convert to values beyond the
                // range, so each channel is cut to 0 to 255.
                auto channel = [&](int i) { return float(std::min(255.0, std::max(0.0, rgb.Get(i)))); };
                // Lightness becomes the third coordinate. L 90, a 60, b -30 lands at (0.3, -0.15,
                // 0.4), so the cloud is centred on the origin.
                cloud.push_back(ColorPoint3D{channel(0), channel(1), channel(2), a / 200.0f, b / 200.0f,
                                             L / 100.0f - 0.5f});
            }
    SendPoints(cloud);
    pane->ResetView();
    for (const auto& mode :
         {std::make_pair(2, "spheres"), std::make_pair(1, "cubes"), std::make_pair(3, "points")})
    {
        r.SetDisplayMode(mode.first);
        const wxImage image = Frame();
        ASSERT_TRUE(image.IsOk());
        image.SaveFile(tavik_test::ScreenshotFolder() + "/View3D-Lab-" + mode.second + "-" +
                           (GetParam() ? "fixed" : "shader") + ".png",
                       wxBITMAP_TYPE_PNG);
        // The pictures are judged by eye; this count just rules out an empty one. Axes, grid and
        // labels count as well when they are shown.
        int coloured = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                coloured += At(image, x, y) != kBackground;
        EXPECT_GT(coloured, 500) << mode.second;
    }
}

// Runs the path tests of this file on the shader path for false and on the fixed-function path for
// true.
INSTANTIATE_TEST_SUITE_P(Paths, PanePathTest, ::testing::Bool(), PathName);

} // namespace
