// The home page's picture panel and the home button that keeps the launcher beside itself.
#include <gtest/gtest.h>

#include <string>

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
