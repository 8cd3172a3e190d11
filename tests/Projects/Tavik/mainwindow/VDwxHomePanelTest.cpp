// The home page's picture panel and the home button that keeps the launcher beside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "LayoutTestSupport.h"
#include "WxTestApp.h"
#include "controls/VDwxSliderPanel.h"
#include "mainwindow/VDwxHomePanel.h"

namespace
{
struct PlacementCase
{
    const char* name;
    wxSize client;
    wxSize picture;
    wxPoint expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class HomePanelPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(HomePanelPlacement, ThePictureIsCentredAndCutEquallyOnBothSides)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(VDwxHomePanel::PicturePosition(c.client, c.picture), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomePanelPlacement,
    ::testing::Values(PlacementCase{"smaller", wxSize(800, 600), wxSize(400, 300), wxPoint(200, 150)},
                      PlacementCase{"same", wxSize(400, 300), wxSize(400, 300), wxPoint(0, 0)},
                      // Negative offsets; an odd difference leaves the extra pixel cut on the right
                      // and at the bottom (truncation toward zero).
                      PlacementCase{"larger_odd", wxSize(801, 601), wxSize(1000, 700), wxPoint(-99, -49)},
                      PlacementCase{"wider_only", wxSize(300, 800), wxSize(1000, 700), wxPoint(-350, 50)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

struct CaptionCase
{
    const char* name;
    wxSize client;
    wxSize text;
    wxPoint expected;
};

void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class HomeCaptionPlacement : public ::testing::TestWithParam<CaptionCase>
{
};

// The line stands under the diagram where the picture shows it, and stays whole on a screen
// that cuts the picture's foot.
TEST_P(HomeCaptionPlacement, TheLineIsUnderTheDiagramAndInsideTheArea)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(VDwxHomePanel::CaptionPosition(c.client, wxSize(1000, 700), c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeCaptionPlacement,
    ::testing::Values(CaptionCase{"large_screen", wxSize(1600, 900), wxSize(300, 20), wxPoint(650, 712)},
                      // A netbook's page: the picture's foot is cut, the line moves up into the area.
                      CaptionCase{"small_screen", wxSize(650, 480), wxSize(300, 20), wxPoint(175, 450)},
                      // Twice the text: still whole, one and a half lines above the bottom.
                      CaptionCase{"large_text", wxSize(650, 480), wxSize(600, 40), wxPoint(25, 420)},
                      CaptionCase{"tiny_area", wxSize(200, 30), wxSize(300, 20), wxPoint(-50, 0)}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// Where the caption's ink lies in the panel's drawing: below the diagram the picture is plain
// background, so anything else there is the line.
struct CaptionInk
{
    int top = -1;
    int bottom = -1;
    bool atEdge = false; // ink in the outermost columns: the line runs off a side
};

CaptionInk InkOf(VDwxHomePanel* panel)
{
    const wxSize size = panel->GetClientSize();
    wxBitmap canvas(size);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(wxBrush(wxColour(242, 242, 242)));
        dc.Clear();
        wxEraseEvent erase(panel->GetId(), &dc);
        erase.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(erase);
    }
    const wxImage image = canvas.ConvertToImage();
    const int diagramFoot = VDwxHomePanel::PicturePosition(size, wxSize(1000, 700)).y + 548;
    CaptionInk ink;
    for (int y = std::max(0, diagramFoot); y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(int(image.GetRed(x, y)) - 242) + std::abs(int(image.GetBlue(x, y)) - 242) > 60)
            {
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                ink.atEdge = ink.atEdge || x < 2 || x >= image.GetWidth() - 2;
            }
    return ink;
}

// The line is drawn in the panel's font, which follows the desktop's text size: at twice the
// text it is twice as tall; on a small screen it is whole inside the page, and on a narrow one
// it breaks between words instead of running off both sides.
TEST(HomeCaption, TheLineFollowsTheTextSizeAndStaysWholeOnASmallScreen)
{
    layout_test::InProgramFolder folder;
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "home", wxPoint(0, 0), wxSize(650, 520));
    auto* panel = new VDwxHomePanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(650, 520), 0, "panel", wxBitmap());
    panel->SetPictureFile("BackgroundImg.png");
    panel->SetCaption("Choose a workflow from the launcher to begin.");
    ASSERT_TRUE(panel->GetBitmap().IsOk());
    ASSERT_EQ(panel->GetBitmap().GetSize(), wxSize(1000, 700));

    wxFont font = panel->GetFont();
    font.SetPixelSize(wxSize(0, 14));
    panel->SetFont(font);
    const CaptionInk normal = InkOf(panel);
    ASSERT_GE(normal.top, 0) << "no caption drawn under the diagram";
    EXPECT_LT(normal.bottom, 520 - 4);
    EXPECT_FALSE(normal.atEdge);

    font.SetPixelSize(wxSize(0, 28));
    panel->SetFont(font);
    const CaptionInk large = InkOf(panel);
    ASSERT_GE(large.top, 0);
    EXPECT_LT(large.bottom, 520 - 4);
    EXPECT_FALSE(large.atEdge);
    EXPECT_GE(large.bottom - large.top, (normal.bottom - normal.top) * 17 / 10);

    font.SetPixelSize(wxSize(0, 14));
    panel->SetFont(font);
    panel->SetSize(250, 520);
    const CaptionInk narrow = InkOf(panel);
    ASSERT_GE(narrow.top, 0);
    EXPECT_FALSE(narrow.atEdge);
    EXPECT_GE(narrow.bottom - narrow.top, (normal.bottom - normal.top) * 17 / 10) << "not broken into lines";
    EXPECT_LT(narrow.bottom, 520 - 4);
    frame->Destroy();
    tavik_test::RunPendingEvents();
}

class HomeButtonTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }
    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "home", wxPoint(30, 30), wxSize(400, 300));
};

TEST_F(HomeButtonTest, TakesItsPictureAndLetsGoOfADestroyedPanel)
{
    layout_test::InProgramFolder folder;
    auto* button = new VDwxSliderHomeButton(frame, 10201, wxSize(32, 32));
    EXPECT_TRUE(button->GetBitmap().IsOk());
    EXPECT_EQ(button->GetBitmapSize(), wxSize(32, 32));
    EXPECT_EQ(button->GetSlidePanel(), nullptr);

    wxWeakRef<VDwxSliderPanel> panel(new VDwxSliderPanel(frame, wxID_ANY, 10, 100));
    button->SetSlidePanel(panel);
    EXPECT_EQ(button->GetSlidePanel(), panel.get());
    panel->Destroy();
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(panel);
    EXPECT_EQ(button->GetSlidePanel(), nullptr);

    // A late move or size of the button reaches nothing and goes on to the button itself.
    bool passedOn = false;
    button->Bind(wxEVT_SIZE,
                 [&passedOn](wxSizeEvent& event)
                 {
                     passedOn = true;
                     event.Skip();
                 });
    button->SetSize(40, 40);
    button->Move(5, 5);
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(passedOn);
}

TEST_F(HomeButtonTest, WithoutItsPictureTheButtonStillWorks)
{
    auto* button = new VDwxSliderHomeButton(frame, 10201, wxSize(32, 32)); // no picture in this folder
    EXPECT_FALSE(button->GetBitmap().IsOk());
    button->SetSize(32, 32);
    EXPECT_EQ(button->GetSlidePanel(), nullptr);
}

// The open panel follows the button when the button moves.
TEST_F(HomeButtonTest, AMoveOfTheButtonMovesTheShownPanel)
{
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
    auto* button = new VDwxSliderHomeButton(frame, 10201, wxSize(32, 32));
    button->SetSize(0, 100, 32, 32);
    auto* panel = new VDwxSliderPanel(frame, wxID_ANY, 10, 100);
    panel->SetAnchor(button);
    panel->SetSize(60, 80);
    button->SetSlidePanel(panel);
    panel->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([panel] { return panel->IsShownOnScreen(); }));
    button->Move(0, 120);
    ASSERT_TRUE(
        tavik_test::WaitUntil([panel] { return panel->GetScreenPosition() == panel->GetSlidePosition(); }));
    const int before = panel->GetScreenPosition().y;
    button->Move(0, 180);
    ASSERT_TRUE(
        tavik_test::WaitUntil([panel, before] { return panel->GetScreenPosition().y == before + 60; }));
}
} // namespace
