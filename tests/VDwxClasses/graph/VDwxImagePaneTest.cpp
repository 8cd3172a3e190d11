// The image pane: the sizes it computes and bounds, the pixel traffic with the
// library, the wheel, the divider, the keys it reads and what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/dcmemory.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxClassesBitmaps.h"
#include "graph/VDwxImagePane.h"
#include "platform/PlatformKeys.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;

namespace
{
struct SizeCase
{
    const char* name;
    int W, H, tw, th, flags;
    wxSize expected;
};

TEST(ImagePaneSizes, DisplaySizeFollowsTheFitFlagsAndIsBounded)
{
    const int both = VDwxImagePane::ViewFitBoth, width = VDwxImagePane::ViewFitWidth,
              height = VDwxImagePane::ViewFitHeight, big = VDwxImagePane::kMaxDisplaySide;
    const SizeCase cases[] = {
        {"fit both, height limits", 800, 800, 400, 300, both, wxSize(300, 300)},
        {"fit both, width limits", 800, 400, 400, 300, both, wxSize(400, 200)},
        {"fit width", 200, 100, 500, 400, width, wxSize(500, 250)},
        {"fit height", 200, 100, 500, 300, height, wxSize(600, 300)},
        {"fit width truncates", 3, 2, 100, 0, width, wxSize(100, 66)},
        {"no fit keeps the natural size", 640, 480, 100, 100, 0, wxSize(640, 480)},
        {"compare and centre bits do not fit", 640, 480, 100, 100, 4 | 64, wxSize(640, 480)},
        {"natural width 0 fits as 1", 0, 10, 50, 50, width, wxSize(0, 500)},
        {"fit width with W = 1 and H = 2e9 is clamped", 1, 2000000000, 500, 300, width, wxSize(500, big)},
        {"fit both with a tiny height is clamped", 2000000000, 1, 2000000000, 300, both,
         wxSize(2000000000 > big ? big : 2000000000, 1)},
        {"an empty target gives nothing", 800, 800, 0, 0, both, wxSize(0, 0)},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VDImagePaneDisplaySize(c.W, c.H, c.tw, c.th, c.flags), c.expected);
    }
}

TEST(ImagePaneSizes, BufferIsComputedIn64BitsAndRefusedAbove256MiB)
{
    EXPECT_EQ(VDImagePaneBufferBytes(100, 80), 24000);
    // 40000 x 40000 x 3 wraps to 505032704 in 32 bits; the real size is 4.8 GB.
    EXPECT_EQ(VDImagePaneBufferBytes(40000, 40000), 0);
    EXPECT_EQ(VDImagePaneBufferBytes(8192, 8192 * 4 / 3), 8192 * (8192 * 4 / 3) * 3);
    EXPECT_EQ(VDImagePaneBufferBytes(1, 0x7fffffff), 0);
    EXPECT_EQ(VDImagePaneBufferBytes(0, 10), 0);
    EXPECT_EQ(VDImagePaneBufferBytes(-5, -5), 0);
}

TEST(ImagePaneSizes, WheelZoomRoundsHalfAwayFromZeroWithin1To1000)
{
    const struct
    {
        int percent, rotation, expected;
    } cases[] = {
        {1, -120, 1},   {998, 120, 1000}, {100, 11, 100},    {100, 12, 101},
        {100, -12, 99}, {100, 120, 105},  {1000, 240, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VDImagePaneWheelZoom(c.percent, c.rotation), c.expected) << c.percent << " " << c.rotation;
}

TEST(ImagePaneSizes, MagnifierCursorsAre16PixelPicturesWithTransparentGround)
{
    for (bool zoomIn : {true, false})
    {
        const wxImage image = VDwxZoomCursorImage(zoomIn);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(16, 16));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(image.GetAlpha(15, 0), 0);  // ground
        EXPECT_EQ(image.GetAlpha(6, 6), 255); // lens
    }
    // The plus has a vertical bar that the minus lacks.
    const wxImage in = VDwxZoomCursorImage(true), out = VDwxZoomCursorImage(false);
    EXPECT_LT(in.GetRed(6, 4), 60);
    EXPECT_GT(out.GetRed(6, 4), 60);
}

void SetModifiers(wxMouseEvent& event, int modifiers)
{
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetAltDown(modifiers & wxMOD_ALT);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
}

bool gCtrlHeld = false;
bool TestKeyState(int key)
{
    return key == kPlatformKeyControl && gCtrlHeld;
}

class ImagePaneTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        frame->SetClientSize(640, 480);
        library.Install();
        previousHook = PlatformSetKeyStateHook(&TestKeyState);
        gCtrlHeld = false;
    }
    void TearDown() override
    {
        PlatformSetKeyStateHook(previousHook);
        WxWindowTest::TearDown();
    }

    VDwxImagePane* MakePane(const wxSize& client = wxSize(400, 300))
    {
        pane = new VDwxImagePane(panel, 10789, wxDefaultPosition, client, id, wxHSCROLL | wxVSCROLL);
        Add(pane);
        tavik_test::WaitUntil([&] { return pane->GetClientSize() == client; });
        pane->Bind(wxEVT_PAINT,
                   [this](wxPaintEvent& event)
                   {
                       ++paints;
                       event.Skip();
                   });
        tavik_test::RunPendingEvents();
        return pane;
    }

    void Announce(int w, int h)
    {
        library.SendToUI(VDCommMessage(MsgImagePaneSize, id, 0, VDString::Format("%d %d", w, h)));
    }

    // The fake fills every requested rectangle: the base and single images with
    // one colour, the overlay with another; it checks that the buffer arrived zeroed.
    void ServePixels(unsigned char baseRed = 20, unsigned char overlayRed = 230)
    {
        library.OnCode(MsgImagePanePixels,
                       [=](FakeAppLib&, const FakeSent& request)
                       {
                           int x = 0, y = 0, w = 0, h = 0;
                           ASSERT_EQ(std::sscanf(request.Text.c_str(), " %d %d %d %d", &x, &y, &w, &h), 4);
                           unsigned char* buffer = reinterpret_cast<unsigned char*>(intptr_t(request.Value));
                           const size_t bytes = size_t(w) * h * 3;
                           for (size_t i = 0; i < bytes; ++i)
                               if (buffer[i] != 0)
                               {
                                   ++dirtyBuffers;
                                   break;
                               }
                           const unsigned char red = request.Value2 == 1 ? overlayRed : baseRed;
                           for (size_t i = 0; i < bytes; i += 3)
                           {
                               buffer[i] = red;
                               buffer[i + 1] = 90;
                               buffer[i + 2] = 160;
                           }
                       });
    }

    // Waits for the paint that a refresh brings.
    void Paint()
    {
        const int before = paints;
        pane->Refresh(false);
        pane->Update();
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return paints > before; }));
        tavik_test::RunPendingEvents();
    }

    void Mouse(wxEventType type, int x, int y, bool left = false, bool right = false, int modifiers = 0)
    {
        wxMouseEvent event(type);
        event.SetEventObject(pane);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = left;
        event.m_rightDown = right;
        SetModifiers(event, modifiers);
        pane->GetEventHandler()->ProcessEvent(event);
    }

    void Wheel(int rotation, int modifiers = 0, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(pane);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        event.m_wheelAxis = axis;
        SetModifiers(event, modifiers);
        pane->GetEventHandler()->ProcessEvent(event);
    }

    wxPoint ViewStart() const
    {
        int x = 0, y = 0;
        pane->GetViewStart(&x, &y);
        return wxPoint(x, y);
    }

    const int64_t id = FakeObjectId(38);
    FakeAppLib library;
    VDwxImagePane* pane = nullptr;
    int dirtyBuffers = 0;
    int paints = 0;
    PlatformKeyStateHook previousHook = nullptr;
};

TEST_F(ImagePaneTest, WithoutANaturalSizeNothingIsRequested)
{
    MakePane();
    Paint();
    pane->Tick();
    Paint();
    EXPECT_TRUE(library.SentWithCode(MsgImagePanePixels).empty());
    EXPECT_TRUE(library.SentWithCode(MsgImagePaneSize).empty());
    // A text without two integers stores 0 x 0, which keeps the pane inert.
    library.SendToUI(VDCommMessage(MsgImagePaneSize, id, 0, "wide"));
    Paint();
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(0, 0));
    EXPECT_TRUE(library.Sent().empty());
}

TEST_F(ImagePaneTest, FitBothAnnouncesTheDisplaySizeThenRequestsExactlyTheVisibleRectangle)
{
    MakePane();
    ServePixels();
    pane->SetViewFlags(VDwxImagePane::ViewFitBoth);
    Announce(800, 800);
    EXPECT_EQ(pane->GetDisplaySize(), wxSize(300, 300));
    Paint();

    const std::vector<FakeSent>& sent = library.Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].Code, MsgImagePaneSize);
    EXPECT_EQ(sent[0].Text, "300 300");
    EXPECT_EQ(sent[0].TargetId, id);
    const std::vector<FakeSent> pixels = library.SentWithCode(MsgImagePanePixels);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.back().Text, " 0 0 300 300");
    EXPECT_EQ(pixels.back().Value2, VDwxImagePane::SelectSingle);
    EXPECT_EQ(pixels.back().TargetId, id);
    EXPECT_EQ(dirtyBuffers, 0);

    // What the library wrote is what the window shows; the rest is the light ground.
    const wxImage shot = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shot.IsOk());
    tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/ImagePaneSingle.png");
    const wxPoint inside = pane->GetScreenPosition() - frame->GetScreenPosition() + wxPoint(150, 150);
    const wxPoint outside = inside + wxPoint(200, 0);
    EXPECT_EQ(wxColour(shot.GetRed(inside.x, inside.y), shot.GetGreen(inside.x, inside.y),
                       shot.GetBlue(inside.x, inside.y)),
              wxColour(20, 90, 160));
    EXPECT_EQ(wxColour(shot.GetRed(outside.x, outside.y), shot.GetGreen(outside.x, outside.y),
                       shot.GetBlue(outside.x, outside.y)),
              wxColour(250, 250, 250));
}

// Every pixel the library writes reaches the window unchanged, in its place and channel order:
// a pattern that differs from pixel to pixel and channel to channel, read back from the window,
// for views whose width is or is not a multiple of four pixels, scrolled or not, and for both
// images of the compare view. Each new picture starts from the ground colour, not from the last.
struct PatternCase
{
    const char* name;
    wxSize client;
    wxPoint scroll;
    int viewFlags;
};

// The overlay image has the base pattern's complement.
wxColour PatternAt(int x, int y, bool overlay = false)
{
    const wxColour c((x * 7 + y) & 255, (x + 3 * y) & 255, (x ^ (y * 5)) & 255);
    return overlay ? wxColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue()) : c;
}

TEST_F(ImagePaneTest, TheWindowShowsExactlyTheLibrarysPixels)
{
    const PatternCase cases[] = {
        {"unscrolled", wxSize(400, 300), wxPoint(0, 0), 0},
        {"odd width, scrolled", wxSize(403, 297), wxPoint(200, 100), 0},
        {"compare view", wxSize(401, 300), wxPoint(0, 0), VDwxImagePane::ViewCompare},
    };
    library.OnCode(MsgImagePanePixels,
                   [this](FakeAppLib&, const FakeSent& request)
                   {
                       int x = 0, y = 0, w = 0, h = 0;
                       ASSERT_EQ(std::sscanf(request.Text.c_str(), " %d %d %d %d", &x, &y, &w, &h), 4);
                       unsigned char* p = reinterpret_cast<unsigned char*>(intptr_t(request.Value));
                       if (std::any_of(p, p + size_t(w) * h * 3, [](unsigned char b) { return b != 0; }))
                           ++dirtyBuffers;
                       for (int j = 0; j < h; ++j)
                           for (int i = 0; i < w; ++i, p += 3)
                           {
                               const wxColour colour = PatternAt(x + i, y + j, request.Value2 == 1);
                               p[0] = colour.Red();
                               p[1] = colour.Green();
                               p[2] = colour.Blue();
                           }
                   });
    for (const PatternCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakePane(c.client);
        pane->SetViewFlags(c.viewFlags);
        Announce(1000, 700);
        pane->ScrollByPixels(c.scroll.x, c.scroll.y);
        Paint();
        // The same image announced again: a second picture into the kept one.
        Announce(1000, 700);
        Paint();
        EXPECT_GE(library.SentWithCode(MsgImagePanePixels).size(), 2u);
        EXPECT_EQ(dirtyBuffers, 0);

        const wxRect visible = pane->GetVisibleRect();
        const wxImage shot = tavik_test::CaptureWindow(frame);
        ASSERT_TRUE(shot.IsOk());
        const wxPoint origin = pane->GetScreenPosition() - frame->GetScreenPosition();
        // The toolkit's overlay scroll bars cover the right and bottom edges of an overflowing view;
        // the divider's lines and handles lie within 4 pixels of the overlay's edges.
        const int margin = 12;
        const wxRect overlay = c.viewFlags ? pane->GetOverlayRect() : wxRect();
        auto nearEdge = [](int v, int edge) { return v >= edge - 4 && v <= edge + 4; };
        int wrong = 0;
        wxString first;
        for (int y = 0; y < visible.height - margin; ++y)
            for (int x = 0; x < visible.width - margin; ++x)
            {
                if (c.viewFlags && (nearEdge(x, overlay.GetRight()) || nearEdge(y, overlay.GetBottom())))
                    continue;
                const wxColour expected = PatternAt(visible.x + x, visible.y + y, overlay.Contains(x, y));
                const wxColour shown(shot.GetRed(origin.x + x, origin.y + y),
                                     shot.GetGreen(origin.x + x, origin.y + y),
                                     shot.GetBlue(origin.x + x, origin.y + y));
                if (shown != expected && wrong++ == 0)
                    first = wxString::Format("(%d, %d): %s instead of %s", x, y,
                                             shown.GetAsString(wxC2S_CSS_SYNTAX),
                                             expected.GetAsString(wxC2S_CSS_SYNTAX));
            }
        EXPECT_EQ(wrong, 0) << first;
        pane->Destroy();
        pane = nullptr;
        library.ClearSent();
        tavik_test::RunPendingEvents();
    }
}

TEST_F(ImagePaneTest, ScrolledViewRequestsItsOwnPartAndScrollUnitsReachTheLastPixel)
{
    MakePane();
    ServePixels();
    // 1010 x 745 needs 51 x 38 units of 20 pixels; truncation would leave 10 and 5 pixels out of reach.
    Announce(1010, 745);
    EXPECT_EQ(pane->GetScrollUnits(), wxSize(51, 38));
    pane->ScrollByPixels(5000, 5000);
    Paint();
    const wxSize client = pane->GetClientSize();
    const wxRect visible = pane->GetVisibleRect();
    EXPECT_EQ(visible.GetRight(), 1009);
    EXPECT_EQ(visible.GetBottom(), 744);
    EXPECT_EQ(visible.width, std::min(client.x, 1010 - visible.x));
    const std::vector<FakeSent> pixels = library.SentWithCode(MsgImagePanePixels);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(
        pixels.back().Text,
        std::string(
            VDString::Format(" %d %d %d %d", visible.x, visible.y, visible.width, visible.height).c_str()));
}

TEST_F(ImagePaneTest, AnUnchangedSingleViewIsRepaintedWithoutAskingAgain)
{
    MakePane();
    ServePixels();
    Announce(1010, 745);
    Paint();
    auto requests = [&] { return library.SentWithCode(MsgImagePanePixels); };
    ASSERT_GE(requests().size(), 1u);
    // The scroll bars the larger image brings may shrink the view a moment later (the toolkit
    // allocates sizes asynchronously): that is a new visible part, asked for once more.
    for (int i = 0; i < 10; ++i)
    {
        const size_t before = requests().size();
        Paint();
        if (requests().size() == before)
            break;
    }
    const size_t first = requests().size();
    Paint();
    Paint();
    EXPECT_EQ(requests().size(), first);
    // The library's image announced again (a new image of the same size) is asked for.
    Announce(1010, 745);
    Paint();
    ASSERT_EQ(requests().size(), first + 1);
    // Scrolled: the part now visible.
    pane->ScrollByPixels(200, 100);
    Paint();
    ASSERT_GT(requests().size(), first + 1);
    const wxRect visible = pane->GetVisibleRect();
    EXPECT_EQ(
        requests().back().Text,
        std::string(
            VDString::Format(" %d %d %d %d", visible.x, visible.y, visible.width, visible.height).c_str()));
    // Back from the compare view, whose base image the single view must not take for its own.
    pane->SetViewFlags(VDwxImagePane::ViewCompare);
    Paint();
    EXPECT_EQ(requests().back().Value2, VDwxImagePane::SelectOverlay);
    pane->SetViewFlags(0);
    Paint();
    EXPECT_EQ(requests().back().Value2, VDwxImagePane::SelectSingle);
    // The whole image for printing or export is always asked for and leaves the view's alone.
    const size_t before = requests().size();
    wxBitmap target(50, 50);
    wxMemoryDC dc(target);
    pane->DrawContent(dc);
    Paint();
    ASSERT_EQ(requests().size(), before + 1);
    EXPECT_EQ(requests().back().Text, " 0 0 1010 745");
}

TEST_F(ImagePaneTest, AHugeWholeImageGivesAnEmptyPictureInsteadOfAShortBuffer)
{
    MakePane();
    ServePixels();
    Announce(40000, 40000);
    library.ClearSent();
    wxBitmap target(50, 50);
    wxMemoryDC dc(target);
    pane->DrawContent(dc);
    EXPECT_TRUE(library.SentWithCode(MsgImagePanePixels).empty());
    // A small natural size still goes whole.
    Announce(30, 20);
    library.ClearSent();
    pane->DrawContent(dc);
    ASSERT_EQ(library.SentWithCode(MsgImagePanePixels).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgImagePanePixels)[0].Text, " 0 0 30 20");
}

TEST_F(ImagePaneTest, WheelZoomsByPercentAndCtrlOrTheSideWheelScrolls)
{
    MakePane();
    pane->SetMouseModes(VDwxImagePane::MouseWheelZoom | VDwxImagePane::MouseHand);
    Announce(2000, 2000);
    library.ClearSent();

    Wheel(120);
    ASSERT_EQ(library.SentWithCode(MsgImagePaneZoomPercent).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgImagePaneZoomPercent)[0].Value2, 105);
    EXPECT_EQ(library.SentWithCode(MsgImagePaneZoomPercent)[0].Value, 0);

    const struct
    {
        const char* name;
        int rotation, modifiers;
        wxMouseWheelAxis axis;
        wxPoint move; // in units of 20 pixels: 3 lines of 20 pixels each = 3 units
    } scrolls[] = {
        {"Ctrl backward scrolls down", -120, wxMOD_CONTROL, wxMOUSE_WHEEL_VERTICAL, wxPoint(0, 3)},
        {"Ctrl+Alt backward scrolls right", -120, wxMOD_CONTROL | wxMOD_ALT, wxMOUSE_WHEEL_VERTICAL,
         wxPoint(3, 0)},
        {"Ctrl+Shift backward scrolls right", -120, wxMOD_CONTROL | wxMOD_SHIFT, wxMOUSE_WHEEL_VERTICAL,
         wxPoint(3, 0)},
        {"Shift backward scrolls right", -120, wxMOD_SHIFT, wxMOUSE_WHEEL_VERTICAL, wxPoint(3, 0)},
        {"side wheel to the right", 120, 0, wxMOUSE_WHEEL_HORIZONTAL, wxPoint(3, 0)},
        {"Ctrl forward scrolls back up", 120, wxMOD_CONTROL, wxMOUSE_WHEEL_VERTICAL, wxPoint(0, -3)},
    };
    for (const auto& c : scrolls)
    {
        SCOPED_TRACE(c.name);
        library.ClearSent();
        const wxPoint before = ViewStart();
        Wheel(c.rotation, c.modifiers, c.axis);
        EXPECT_EQ(ViewStart() - before, c.move);
        EXPECT_TRUE(library.SentWithCode(MsgImagePaneZoomPercent).empty());
    }

    // In zoom-tool mode the wheel asks the library to zoom in or out.
    pane->SetMouseModes(VDwxImagePane::MouseZoomTool);
    library.ClearSent();
    Wheel(120);
    Wheel(-120);
    Wheel(0);
    ASSERT_EQ(library.Sent().size(), 3u);
    EXPECT_EQ(library.Sent()[0].Code, MsgImagePaneZoomIn);
    EXPECT_EQ(library.Sent()[1].Code, MsgImagePaneZoomOut);
    EXPECT_EQ(library.Sent()[2].Code, MsgImagePaneZoomOut);
}

TEST_F(ImagePaneTest, ZoomFromTheLibraryIsKeptAndMarksThePictureStale)
{
    MakePane();
    Announce(100, 100);
    Paint();
    ASSERT_FALSE(pane->IsStale());
    library.SendToUI(VDCommMessage(MsgImagePaneZoomPercent, id, 250, VDString(), 0));
    EXPECT_EQ(pane->GetZoomFactor(), 2);
    EXPECT_TRUE(pane->IsStale());
    Paint();
    library.SendToUI(VDCommMessage(MsgImagePaneZoomPercent, id, 0, VDString(), 300));
    EXPECT_EQ(pane->GetZoomPercent(), 300);
    EXPECT_TRUE(pane->IsStale());
    // Another object's id does not reach the pane.
    library.SendToUI(VDCommMessage(MsgImagePaneZoomPercent, id + 1, 0, VDString(), 40));
    EXPECT_EQ(pane->GetZoomPercent(), 300);
}

TEST_F(ImagePaneTest, ZoomToolClickReadsTheLiveCtrlKey)
{
    MakePane();
    pane->SetMouseModes(VDwxImagePane::MouseZoomTool);
    pane->SetMouseToolActive(true);
    Announce(100, 100);
    library.ClearSent();
    Mouse(wxEVT_LEFT_DOWN, 350, 250, true);
    gCtrlHeld = true;
    Mouse(wxEVT_LEFT_DOWN, 350, 250, true);
    EXPECT_FALSE(pane->IsZoomInMode());
    ASSERT_EQ(library.Sent().size(), 2u);
    EXPECT_EQ(library.Sent()[0].Code, MsgImagePaneZoomIn);
    EXPECT_EQ(library.Sent()[1].Code, MsgImagePaneZoomOut);
    // The timer follows the key without any event on the pane.
    gCtrlHeld = false;
    pane->Tick();
    EXPECT_TRUE(pane->IsZoomInMode());
}

TEST_F(ImagePaneTest, MotionReportsScrolledPositionsUnlessAltOrShiftIsHeld)
{
    MakePane();
    Announce(2000, 2000);
    pane->ScrollByPixels(40, 60);
    library.ClearSent();
    Mouse(wxEVT_MOTION, 10, 20);
    Mouse(wxEVT_MOTION, 10, 20, false, false, wxMOD_ALT);
    Mouse(wxEVT_MOTION, 10, 20, false, false, wxMOD_SHIFT);
    Mouse(wxEVT_LEFT_DCLICK, 5, 5);
    ASSERT_EQ(library.Sent().size(), 2u);
    EXPECT_EQ(library.Sent()[0].Code, MsgImagePanePointer);
    EXPECT_EQ(library.Sent()[0].Text, "50 80");
    EXPECT_EQ(library.Sent()[0].Value2, 0);
    EXPECT_EQ(library.Sent()[1].Text, "45 65");
    EXPECT_EQ(library.Sent()[1].Value2, 2);
}

TEST_F(ImagePaneTest, RightDragPansOnlyAlongAnAxisTheImageOverflows)
{
    MakePane();
    pane->SetMouseModes(VDwxImagePane::MouseWheelZoom | VDwxImagePane::MouseHand);
    Announce(1000, 200); // wider than the pane, lower than it
    Mouse(wxEVT_RIGHT_DOWN, 200, 150, false, true);
    Mouse(wxEVT_MOTION, 100, 50, false, true);
    EXPECT_EQ(ViewStart(), wxPoint(5, 0));
}

TEST_F(ImagePaneTest, CopyReportsTheMenuPositionOnceAndOtherMenuIdsDoNothing)
{
    MakePane();
    Announce(100, 100);
    library.ClearSent();
    for (int command : {20000, 20003, 20006, VDwxImagePane::IdCopy, VDwxImagePane::IdCopy})
    {
        wxCommandEvent event(wxEVT_MENU, command);
        pane->GetEventHandler()->ProcessEvent(event);
    }
    ASSERT_EQ(library.Sent().size(), 1u);
    EXPECT_EQ(library.Sent()[0].Code, MsgImagePanePointer);
    EXPECT_EQ(library.Sent()[0].Value2, 7);
}

TEST_F(ImagePaneTest, CompareViewShowsBothImagesAndTheDividerStopsAtTheImagesEdge)
{
    MakePane();
    ServePixels(20, 230);
    pane->SetViewFlags(VDwxImagePane::ViewCompare | VDwxImagePane::ViewFitBoth);
    pane->SetSourceLabel("Source");
    pane->SetTargetLabel("Target");
    Announce(800, 600);
    Paint();
    EXPECT_EQ(pane->GetDisplaySize(), wxSize(400, 300));
    EXPECT_EQ(pane->GetOverlayRect(), wxRect(0, 0, 200, 150));
    const std::vector<FakeSent> pixels = library.SentWithCode(MsgImagePanePixels);
    ASSERT_GE(pixels.size(), 2u);
    EXPECT_EQ(pixels[0].Value2, VDwxImagePane::SelectBase);
    EXPECT_EQ(pixels[1].Value2, VDwxImagePane::SelectOverlay);

    const wxPoint origin = pane->GetScreenPosition() - frame->GetScreenPosition();
    wxImage shot = tavik_test::CaptureWindow(frame);
    tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/ImagePaneCompare.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetRed(origin.x + 100, origin.y + 100), 230); // overlay
    EXPECT_EQ(shot.GetRed(origin.x + 300, origin.y + 100), 20);  // base
    EXPECT_EQ(shot.GetRed(origin.x + 199, origin.y + 60), 0);    // black divider line
    EXPECT_EQ(shot.GetRed(origin.x + 200, origin.y + 60), 255);  // white line beside it

    // Drag the corner far beyond the image: the divider stops at its last pixel.
    Mouse(wxEVT_LEFT_DOWN, 199, 149, true);
    Mouse(wxEVT_MOTION, 198, 148, true);
    Mouse(wxEVT_MOTION, 900, 900, true);
    EXPECT_EQ(pane->GetOverlayRect().GetRight(), 399);
    EXPECT_EQ(pane->GetOverlayRect().GetBottom(), 299);
    Mouse(wxEVT_MOTION, -500, -500, true);
    EXPECT_EQ(pane->GetOverlayRect().GetRight(), 0);
    EXPECT_EQ(pane->GetOverlayRect().GetBottom(), 0);
    // Releasing ends the drag.
    Mouse(wxEVT_MOTION, 100, 100, false);
    Mouse(wxEVT_MOTION, 50, 50, true);
    EXPECT_EQ(pane->GetOverlayRect().GetRight(), 0);

    // After a reset the next fetch puts the divider in the middle again.
    pane->ResetMarks();
    library.SendToUI(VDCommMessage(MsgImagePaneZoomPercent, id, 200, VDString(), 0));
    Paint();
    EXPECT_EQ(pane->GetOverlayRect(), wxRect(0, 0, 200, 150));
}

// The library announces its image again when the image changed (another target, another intent)
// and the next paint shows the new pixels. The pane's timer may tick, or a whole image be drawn
// for export, between the announce and that paint: neither may leave the old pictures on show.
TEST_F(ImagePaneTest, AnAnnouncedImageIsShownEvenWhenTheTimerOrAnExportComesFirst)
{
    enum Between
    {
        TimerTick,
        WholeImage
    };
    const struct
    {
        const char* name;
        int viewFlags;
        Between between;
    } cases[] = {
        {"compare view, timer", VDwxImagePane::ViewCompare, TimerTick},
        {"single view, timer", 0, TimerTick},
        {"single view, whole image drawn", 0, WholeImage},
    };
    unsigned char red = 20;
    library.OnCode(MsgImagePanePixels,
                   [&red](FakeAppLib&, const FakeSent& request)
                   {
                       int x = 0, y = 0, w = 0, h = 0;
                       ASSERT_EQ(std::sscanf(request.Text.c_str(), " %d %d %d %d", &x, &y, &w, &h), 4);
                       unsigned char* buffer = reinterpret_cast<unsigned char*>(intptr_t(request.Value));
                       for (size_t i = 0; i < size_t(w) * h * 3; i += 3)
                       {
                           buffer[i] = red;
                           buffer[i + 1] = 90;
                           buffer[i + 2] = 160;
                       }
                   });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        red = 20;
        MakePane();
        pane->SetViewFlags(c.viewFlags);
        Announce(1000, 700);
        Paint();
        // The library's image changes and is announced again, at the same size.
        red = 200;
        Announce(1000, 700);
        if (c.between == TimerTick)
            pane->Tick();
        else
        {
            wxBitmap target(50, 50);
            wxMemoryDC dc(target);
            pane->DrawContent(dc);
        }
        Paint();
        const wxImage shot = tavik_test::CaptureWindow(frame);
        ASSERT_TRUE(shot.IsOk());
        // Both halves of the compare view: top left the overlay, bottom right the base.
        const wxPoint origin = pane->GetScreenPosition() - frame->GetScreenPosition();
        for (const wxPoint at : {wxPoint(60, 60), wxPoint(300, 230)})
            EXPECT_EQ(shot.GetRed(origin.x + at.x, origin.y + at.y), 200) << at.x << ", " << at.y;
        pane->Destroy();
        pane = nullptr;
        library.ClearSent();
        tavik_test::RunPendingEvents();
    }
}

// A layout elsewhere on the page (a status line appearing) grows or shrinks the pane by a few
// pixels while another window (the save dialog) covers part of it. Afterwards the whole pane
// shows the picture at its new size: the source label once, at its new corner, and no part of
// what the pane showed at its old size.
TEST_F(ImagePaneTest, AResizedPaneIsShownWholeAtItsNewSize)
{
    const struct
    {
        const char* name;
        int change;
    } cases[] = {{"grown", 6}, {"shrunk", -6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakePane();
        ServePixels(20, 230);
        pane->SetViewFlags(VDwxImagePane::ViewCompare);
        pane->SetSourceLabel("Source");
        Announce(1000, 700);
        Paint();
        const wxSize before = pane->GetClientSize();
        wxFrame* cover =
            new wxFrame(frame, wxID_ANY, "cover", pane->GetScreenPosition(),
                        wxSize(before.x * 3 / 4, before.y + 20), wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE);
        cover->Show();
        tavik_test::RunPendingEvents();
        pane->SetMinSize(pane->GetSize() + wxSize(c.change, c.change));
        panel->Layout();
        // On a busy machine the toolkit may report the old size again before the new one comes.
        const wxSize expected = before + wxSize(c.change, c.change);
        const auto resized = [&] { return pane->GetClientSize() == expected; };
        tavik_test::WaitUntil(resized);
        tavik_test::RunPendingEvents();
        cover->Destroy();
        // The uncovered part is drawn at the toolkit's next turn.
        tavik_test::WaitUntil([&] { return false; }, 200);
        tavik_test::WaitUntil(resized);
        const wxSize after = pane->GetClientSize();
        ASSERT_EQ(after, expected);

        const wxImage shot = tavik_test::CaptureWindow(frame);
        ASSERT_TRUE(shot.IsOk());
        const wxPoint origin = pane->GetScreenPosition() - frame->GetScreenPosition();
        auto red = [&](int x, int y) { return int(shot.GetRed(origin.x + x, origin.y + y)); };
        // The first pure white pixel of row y from x0 on, before x1: a label box's inside.
        auto whiteFrom = [&](int y, int x0, int x1)
        {
            for (int x = x0; x < x1; ++x)
            {
                const wxPoint p = origin + wxPoint(x, y);
                if (shot.GetRed(p.x, p.y) == 255 && shot.GetGreen(p.x, p.y) == 255 &&
                    shot.GetBlue(p.x, p.y) == 255)
                    return x;
            }
            return -1;
        };
        // The box is about 18 pixels high: its middle rows at the new and at the old size.
        const int newLeft = whiteFrom(after.y - 9, after.x / 2, after.x);
        EXPECT_GT(newLeft, after.x - 80) << "no label at the new corner";
        const int oldRowLeft = whiteFrom(before.y - 9, after.x / 2, std::max(after.x, before.x));
        EXPECT_GE(oldRowLeft, newLeft - 1) << "an old label box is left beside the new one";
        // Outside the pane, where it reached before, nothing of it stays.
        for (int x = after.x; x < before.x; ++x)
            EXPECT_NE(red(x, after.y / 2), 20) << "the old right edge is left beside the pane at " << x;
        // The image reaches the new edges (within the toolkit's overlay scroll bars).
        EXPECT_EQ(red(after.x - 14, after.y / 2), 20);
        EXPECT_EQ(red(after.x / 2 - 40, after.y - 14), 20);
        pane->Destroy();
        pane = nullptr;
        library.ClearSent();
        tavik_test::RunPendingEvents();
    }
}
} // namespace
