// Proves the picture checks: a cut text, a control cut by its parent and two
// controls on top of each other each fail; a laid-out page passes.
#include "PageChecks.h"
#include "WxTestApp.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace
{
// Each test puts its controls on the panel first and then calls ShowFrame, because the check reads
// the sizes and positions of windows that are really on screen. The faulty layouts each hold a
// single fault, as EXPECT_NONFATAL_FAILURE accepts exactly one failure.
class PageChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Checks", wxPoint(20, 20), wxSize(400, 300));
        panel = new wxPanel(frame);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion; running the events deletes it, with
        // its panel and controls, before the next test.
        tavik_test::RunPendingEvents();
    }
    void ShowFrame()
    {
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); });
        tavik_test::RunPendingEvents();
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(PageChecksTest, ALaidOutPagePasses)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxButton(panel, wxID_ANY, "A button with a long label"), 0, wxALL, 8);
    sizer->Add(new wxButton(panel, wxID_ANY, "Another"), 0, wxALL, 8);
    panel->SetSizer(sizer);
    ShowFrame();
    frame->Layout();
    tavik_test::ExpectControlsInPlace(frame);
}

TEST_F(PageChecksTest, ACutLabelFails)
{
    new wxButton(panel, wxID_ANY, "A button with a long label", wxPoint(10, 10), wxSize(40, 30));
    ShowFrame();
    EXPECT_NONFATAL_FAILURE(tavik_test::ExpectControlsInPlace(frame), "text cut");
}

TEST_F(PageChecksTest, AControlCutByItsParentFails)
{
    auto* box = new wxPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(100, 40));
    // The button spans x 50 to 170 in a box 100 wide, so 70 pixels are cut off. Its short label
    // fits, which keeps the cut text failure out.
    new wxButton(box, wxID_ANY, "Far", wxPoint(50, 5), wxSize(120, 30));
    ShowFrame();
    EXPECT_NONFATAL_FAILURE(tavik_test::ExpectControlsInPlace(frame), "cut by its parent");
}

TEST_F(PageChecksTest, ControlsOnTopOfEachOtherFail)
{
    new wxButton(panel, wxID_ANY, "One", wxPoint(10, 10), wxSize(120, 40));
    // The buttons share x 60 to 130 and y 20 to 50.
    new wxButton(panel, wxID_ANY, "Two", wxPoint(60, 20), wxSize(120, 40));
    ShowFrame();
    EXPECT_NONFATAL_FAILURE(tavik_test::ExpectControlsInPlace(frame), "covers");
}
} // namespace
