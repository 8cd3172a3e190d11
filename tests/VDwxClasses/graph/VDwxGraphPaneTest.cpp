// The graph pane: the script it keeps, the messages it takes and sends, and
// what it paints (interior pixels only, so that fonts and antialiasing play no
// part).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "../support/CommaLocale.h"
#include "../support/ErrorCode.h"
#include "../support/TempFolder.h"
#include "../support/Watchdog.h"
#include "FakeAppLib.h"
#include "GraphPanePixels.h"
#include "HostilePictures.h"
#include "VDMessageCodes.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "graph/VDwxGraphPane.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;

namespace
{
wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Colours on the bitmap may be off by one from the blending of the context.
::testing::AssertionResult Near(const wxColour& expected, const wxColour& actual)
{
    auto off = [](int a, int b) { return a > b ? a - b : b - a; };
    if (off(expected.Red(), actual.Red()) <= 2 && off(expected.Green(), actual.Green()) <= 2 &&
        off(expected.Blue(), actual.Blue()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.GetAsString(wxC2S_CSS_SYNTAX)
                                         << ", found " << actual.GetAsString(wxC2S_CSS_SYNTAX);
}

class GraphPaneTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        library.Install();
    }

    VDwxGraphPane* MakePane(int64_t endpointId = 0, const wxSize& size = wxSize(200, 100))
    {
        VDwxGraphPane* pane = Add(new VDwxGraphPane(panel, 4711, size, endpointId));
        tavik_test::WaitUntil([&] { return pane->GetClientSize() == size; });
        tavik_test::RunPendingEvents();
        return pane;
    }

    void Click(VDwxGraphPane* pane, int x, int y)
    {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetEventObject(pane);
        click.SetPosition(wxPoint(x, y));
        pane->GetEventHandler()->ProcessEvent(click);
    }

    FakeAppLib library;
};

struct OperationCase
{
    const char* name;
    std::function<void(VDwxGraphPane*)> operation;
    const char* added;
};

TEST_F(GraphPaneTest, OperationsAddTheirCommandsAfterOneBlank)
{
    const OperationCase cases[] = {
        {"MoveTo", [](VDwxGraphPane* p) { p->MoveTo(0.5, -0.25); }, " m 0.500000 -0.250000"},
        {"LineTo", [](VDwxGraphPane* p) { p->LineTo(1, 2.0000005); }, " l 1.000000 2.000001"},
        {"FillRect", [](VDwxGraphPane* p) { p->FillRect(0, 0.1, 1, 0.9); },
         " f 0.000000 0.100000 1.000000 0.900000"},
        {"SetColour", [](VDwxGraphPane* p) { p->SetColour(255, 128, -1); }, " c 255 128 -1"},
        {"SetBackground", [](VDwxGraphPane* p) { p->SetBackground(1, 2, 3, 128); }, " bo 128 bc 1 2 3"},
        {"SetRange", [](VDwxGraphPane* p) { p->SetRange(-120, -120, 120, 120); },
         " r -120.000000 -120.000000 120.000000 120.000000"},
        // The text goes between quotes as it is, quotes inside it included.
        {"DrawText", [](VDwxGraphPane* p) { p->DrawText("a \"b\"", 0.5, 1); },
         " t \"a \"b\"\" 0.500000 1.000000"},
        {"AddCommand", [](VDwxGraphPane* p) { p->AddCommand("gridrange 0 0 1 1"); }, " gridrange 0 0 1 1"},
        {"ShowGridAddsNothing", [](VDwxGraphPane* p) { p->ShowGrid(false); }, ""},
    };
    VDwxGraphPane* pane = MakePane();
    for (const OperationCase& c : cases)
    {
        pane->Clear();
        c.operation(pane);
        EXPECT_STREQ(c.added, pane->GetScript().c_str()) << c.name;
    }
}

class GraphPaneCommaLocaleTest : public CommaLocaleTest
{
};

TEST_F(GraphPaneCommaLocaleTest, NumbersAreWrittenWithAPointWhateverTheLocale)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "comma");
    VDwxGraphPane* pane = new VDwxGraphPane(frame, wxID_ANY, wxSize(50, 50), 0);
    pane->SetRange(0.5, 0, 1.25, 1);
    EXPECT_STREQ(" r 0.500000 0.000000 1.250000 1.000000", pane->GetScript().c_str());
    frame->Destroy();
    tavik_test::RunPendingEvents();
}

// A paint leaves the range of the script in the pane: that tells whether one ran.
TEST_F(GraphPaneTest, OnlyAWholeClearEmptiesTheScriptAndOnlyAWholeShowRepaints)
{
    VDwxGraphPane* pane = MakePane();
    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("r 0 0 10 10 m 0 0")));
    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("l 10 10")));
    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("show m 0 0")));
    EXPECT_STREQ(" r 0 0 10 10 m 0 0 l 10 10 show m 0 0", pane->GetScript().c_str());
    tavik_test::RunPendingEvents();
    EXPECT_EQ(1.0, pane->GetRangeX1()) << "adding commands does not repaint";

    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("show")));
    EXPECT_STREQ(" r 0 0 10 10 m 0 0 l 10 10 show m 0 0 show", pane->GetScript().c_str());
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return pane->GetRangeX1() == 10.0; })) << "show repaints";

    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("clear m 0 0")));
    EXPECT_STREQ(" r 0 0 10 10 m 0 0 l 10 10 show m 0 0 show clear m 0 0", pane->GetScript().c_str());
    library.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("clear")));
    EXPECT_STREQ("", pane->GetScript().c_str());
    EXPECT_EQ(1.0, pane->GetRangeX1()) << "clear resets the range";
}

TEST_F(GraphPaneTest, TakesScriptTextAddressedToEverybodyOrToItsOwnId)
{
    struct Case
    {
        int64_t endpoint;
        int64_t target;
        bool taken;
    };
    const Case cases[] = {
        {0, 0, true},
        {0, FakeObjectId(1), false},
        {FakeObjectId(1), 0, true},
        {FakeObjectId(1), FakeObjectId(1), true},
        // Only the low 32 bits equal: another id.
        {FakeObjectId(1), FakeObjectId(1) & 0xFFFFFFFF, false},
        {FakeObjectId(1), FakeObjectId(2), false},
    };
    for (const Case& c : cases)
    {
        VDwxGraphPane* pane = MakePane(c.endpoint);
        library.SendToUI(VDCommMessage(MsgGraphCommand, c.target, 0, VDString("m 1 1")));
        library.SendToUI(VDCommMessage(MsgGraphCursor, c.target, 0, VDString("m 2 2")));
        EXPECT_STREQ(c.taken ? " m 1 1" : "", pane->GetScript().c_str())
            << "endpoint " << c.endpoint << ", target " << c.target;
        pane->Destroy();
    }
}

TEST_F(GraphPaneTest, ALeftClickReportsItsGraphPosition)
{
    struct Case
    {
        const char* name;
        std::function<void(VDwxGraphPane*)> before;
        int x, y;
        const char* reported; // nullptr: nothing is sent
    };
    const Case cases[] = {
        {"CentreAfterClear", [](VDwxGraphPane* p) { p->Clear(); }, 100, 50, "0.500000 0.500000"},
        {"RangeSetJustNow", [](VDwxGraphPane* p) { p->SetRange(-1, 10, 3, 20); }, 50, 25,
         "0.000000 17.500000"},
        {"UpperLeftCorner", [](VDwxGraphPane* p) { p->Clear(); }, 0, 0, "0.000000 1.000000"},
        {"LeftOfTheClientArea", [](VDwxGraphPane* p) { p->Clear(); }, -1, 50, nullptr},
        {"BelowTheClientArea", [](VDwxGraphPane* p) { p->Clear(); }, 100, 100, nullptr},
    };
    VDwxGraphPane* pane = MakePane(FakeObjectId(7));
    for (const Case& c : cases)
    {
        library.ClearSent();
        c.before(pane);
        Click(pane, c.x, c.y);
        const auto sent = library.SentWithCode(MsgGraphCursor);
        if (!c.reported)
        {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, sent.size()) << c.name;
        EXPECT_EQ(c.reported, sent[0].Text) << c.name;
        EXPECT_EQ(FakeObjectId(7), sent[0].TargetId) << c.name;
        EXPECT_EQ(0, sent[0].Value) << c.name;
        EXPECT_EQ(0, sent[0].Value2) << c.name;
    }
}

TEST_F(GraphPaneTest, TheRangeAScriptLeavesMapsTheNextClick)
{
    VDwxGraphPane* pane = MakePane();
    pane->AddCommand("r 0 0 100 50");
    pane->Redraw();
    tavik_test::WaitUntil([&] { return pane->GetRangeX1() == 100.0; });
    Click(pane, 100, 50);
    const auto sent = library.SentWithCode(MsgGraphCursor);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("50.000000 25.000000", sent[0].Text);
}

TEST_F(GraphPaneTest, PaintsFillsPolygonsByTheOddEvenRuleAndClips)
{
    VDwxGraphPane* pane = MakePane();
    const wxColour grey(224, 224, 224), white(255, 255, 255), blue(0, 0, 255);

    // The start picture: white grid area with grey lines every 20 and 10 pixels.
    wxImage image = PaintedGraph(pane);
    EXPECT_TRUE(Near(white, Pixel(image, 10, 5)));
    EXPECT_TRUE(Near(white, Pixel(image, 190, 95)));

    // Half-transparent red over white.
    pane->AddCommand("c 255 0 0 o 128 f 0.12 0.12 0.38 0.38");
    image = PaintedGraph(pane);
    EXPECT_TRUE(Near(wxColour(255, 127, 127), Pixel(image, 30, 75)));
    pane->Clear();

    // A five-pointed star: the middle pentagon is crossed twice and stays empty.
    pane->AddCommand("grid off clear r 0 0 200 100 c 0 0 255 o 255 "
                     "poly 5 100 95 126 14 58 64 142 64 74 14");
    image = PaintedGraph(pane);
    EXPECT_TRUE(Near(grey, Pixel(image, 100, 50))) << "centre";
    EXPECT_TRUE(Near(blue, Pixel(image, 100, 15))) << "upper point";
    pane->Clear();

    // Drawing clipped to the left half.
    pane->AddCommand("clear r 0 0 10 10 clip 0 10 5 0 c 0 0 255 f 0 0 10 10 unclip");
    image = PaintedGraph(pane);
    EXPECT_TRUE(Near(blue, Pixel(image, 50, 50)));
    EXPECT_TRUE(Near(grey, Pixel(image, 150, 50)));
    pane->ShowGrid(true);
}

TEST_F(GraphPaneTest, WithoutTheGridOnlyTheBackgroundColourIsPainted)
{
    VDwxGraphPane* pane = MakePane();
    pane->ShowGrid(false);
    pane->SetBackground(10, 120, 200, 255);
    // The background colour is stored by the script and used from the next clear on.
    EXPECT_TRUE(Near(wxColour(224, 224, 224), Pixel(PaintedGraph(pane), 100, 50)));
    const wxImage image = PaintedGraph(pane);
    for (const wxPoint& p : {wxPoint(20, 10), wxPoint(100, 50), wxPoint(180, 90)})
        EXPECT_TRUE(Near(wxColour(10, 120, 200), Pixel(image, p.x, p.y)));
}

TEST_F(GraphPaneTest, BackgroundPictureFillsTheWindowAndFollowsItsSize)
{
    TempFolder folder("graphpane");
    const std::string file = folder.path + "/backdrop.png";
    wxImage picture(4, 4);
    picture.SetRGB(wxRect(0, 0, 4, 4), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(file.c_str()), wxBITMAP_TYPE_PNG));

    VDwxGraphPane* pane = MakePane();
    pane->SetImage(VDString(file.c_str()));
    EXPECT_EQ(wxSize(200, 100), pane->GetImageSize());
    wxImage image = PaintedGraph(pane);
    // Under a picture the grid area is not filled; the lines still run over it.
    EXPECT_TRUE(Near(wxColour(200, 40, 40), Pixel(image, 10, 5)));
    EXPECT_TRUE(Near(wxColour(200, 40, 40), Pixel(image, 190, 95)));

    pane->SetMinSize(wxSize(240, 100));
    pane->SetSize(wxSize(240, 100));
    EXPECT_EQ(wxSize(240, 100), pane->GetImageSize()) << "40 pixels wider with the window";
    tavik_test::WaitUntil([&] { return pane->GetClientSize() == wxSize(240, 100); });
    image = PaintedGraph(pane);
    EXPECT_TRUE(Near(wxColour(200, 40, 40), Pixel(image, 230, 95)));

    // A file that is no picture draws nothing, and the grid area is white again.
    const std::string text = folder.path + "/notes.png";
    std::ofstream(text) << "not a picture";
    pane->SetImage(VDString(text.c_str()));
    EXPECT_TRUE(Near(wxColour(255, 255, 255), Pixel(PaintedGraph(pane), 10, 5)));

    // A missing file: error 20, and the earlier picture is gone.
    pane->SetImage(VDString(file.c_str()));
    EXPECT_EQ(VDPtrInvalid,
              ErrorCode([&] { pane->SetImage(VDString((folder.path + "/missing.png").c_str())); }));
    EXPECT_EQ(wxSize(0, 0), pane->GetImageSize());
    EXPECT_TRUE(Near(wxColour(255, 255, 255), Pixel(PaintedGraph(pane), 10, 5)));
}

// The a*b* plane behind a gamut graph is set over the range -120 to 120 while the pane is
// square; a script then draws under a wider range, with margins for its labels and a legend
// on the right, and a grid range for its frame. The picture stays on its graph units: its
// neutral centre on the grid's origin pixel, all of it inside the frame, none under the legend.
TEST_F(GraphPaneTest, ABackgroundPictureKeepsItsGraphUnitsUnderAnotherRange)
{
    TempFolder folder("graphpane");
    const std::string file = folder.path + "/plane.png";
    // Green, with a magenta block of 16 x 16 at the centre: a*b* = 0.
    wxImage plane(256, 256);
    plane.SetRGB(wxRect(0, 0, 256, 256), 40, 160, 60);
    plane.SetRGB(wxRect(120, 120, 16, 16), 200, 0, 200);
    ASSERT_TRUE(plane.SaveFile(wxString::FromUTF8(file.c_str()), wxBITMAP_TYPE_PNG));

    VDwxGraphPane* pane = MakePane(0, wxSize(400, 300));
    pane->SetRange(-120, -120, 120, 120);
    pane->SetImage(VDString(file.c_str()));
    pane->AddCommand("bc 246 245 244 r -150 -140 330 150 gridrange -130 -130 130 130 clear "
                     "c 70 130 200 f 160 120 180 110 c 40 40 40 t \"Legend\" 190 115");
    const wxImage image = PaintedGraph(pane);
    const double pxPerX = 400 / 480.0, pxPerY = 300 / 290.0;
    const int originX = int(150 * pxPerX + 0.5), originY = int(150 * pxPerY + 0.5);
    // Beside the axis lines, which run through the origin.
    EXPECT_TRUE(Near(wxColour(200, 0, 200), Pixel(image, originX + 4, originY + 4)))
        << "the neutral point on the origin";
    EXPECT_TRUE(Near(wxColour(200, 0, 200), Pixel(image, originX - 4, originY - 4)));
    // Green inside the plane's own extent, not beyond the frame or under the legend.
    EXPECT_TRUE(Near(wxColour(40, 160, 60), Pixel(image, int((150 + 105) * pxPerX), originY - 5)));
    for (const wxPoint& p :
         {wxPoint(int((150 + 135) * pxPerX), originY), wxPoint(int((150 + 200) * pxPerX), originY),
          wxPoint(originX, int((150 - 125) * pxPerY) - 8)})
        EXPECT_TRUE(Near(wxColour(246, 245, 244), Pixel(image, p.x, p.y))) << p.x << "," << p.y;
    int green = 0;
    const int frameRight = int((150 + 130) * pxPerX + 0.5);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = frameRight + 2; x < image.GetWidth(); ++x)
            green += Near(wxColour(40, 160, 60), Pixel(image, x, y)) ? 1 : 0;
    EXPECT_EQ(green, 0) << "no part of the plane right of the frame";

    // Under a range that blows the plane up to many times the window, only its centre shows,
    // still on the origin.
    pane->AddCommand("clear");
    pane->AddCommand("r -6 -6 6 6 clear");
    const wxImage close = PaintedGraph(pane);
    EXPECT_TRUE(Near(wxColour(200, 0, 200), Pixel(close, 204, 154)));
    for (const wxPoint& p : {wxPoint(10, 10), wxPoint(390, 290)})
        EXPECT_TRUE(Near(wxColour(200, 0, 200), Pixel(close, p.x, p.y)))
            << "the centre block fills the window";
}

// A valid picture of 256 million pixels in some 30 KB kept the window busy decoding it, and
// took gigabytes; it is refused before the toolkit decodes anything, and draws nothing.
TEST_F(GraphPaneTest, APictureThatDeclaresTooMuchIsRefusedWithoutHoldingTheWindow)
{
    TempFolder folder("graphpane");
    const std::string file = folder.path + "/huge.png";
    std::ofstream(file, std::ios::binary) << hostilepictures::GrayPng(16000, true);
    VDwxGraphPane* pane = MakePane();
    EXPECT_TRUE(FinishesWithin(kReadTimeLimit, [&] { pane->SetImage(VDString(file.c_str())); }));
    EXPECT_TRUE(Near(wxColour(255, 255, 255), Pixel(PaintedGraph(pane), 10, 5)));
}

// A chart as the library might send it, to look at.
TEST_F(GraphPaneTest, ScreenshotOfAChart)
{
    VDwxGraphPane* pane = MakePane(0, wxSize(500, 300));
    pane->AddCommand(
        "bc 246 245 244 r -12 -12 108 108 gridrange 0 0 100 100 clear fs 8 "
        "c 64 64 64 al 2 0 t 0 0 -2 t 50 50 -2 t 100 100 -2 al 1 2 t 0 -2 0 t 50 -2 50 t 100 -2 100 "
        "rot 90 al 2 3 t \"Output %\" -9 50 rot 0 al 2 0 t \"Input %\" 50 -7 "
        "c 150 150 150 m 0 0 l 100 100 lw 2 c 0 160 220 m 0 0 l 25 33 l 50 62 l 75 85 l 100 100 "
        "c 220 0 130 m 0 0 l 25 36 l 50 66 l 75 88 l 100 100 lw 1 c 30 30 30 ps 3 p 50 62 p 50 66 "
        "c 70 130 200 o 90 poly 4 60 10 95 10 95 40 60 40 o 255 al 0 3 fw 700 t \"Tone response\" 0 104");
    pane->Redraw();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/GraphPaneChart.png"));
}
} // namespace
