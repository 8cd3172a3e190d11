// The workflow themes: which theme each page shows in the top banner and the colour line, and
// the twelve line colours read from the string database.
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "WxTestApp.h"
#include "graph/VDwxColorPane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxPageTheme.h"

using main_window_test::ScopedStrings;

namespace
{
struct ThemeCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int page;
    bool reprofiling;
    wxColour back;     // the theme's back colour with its default
    wxColour line;     // the line colour read for the theme's key (see kLineColours)
    const char* title; // the theme's title key's text (see kTexts), empty for none
    bool icon;
};

void PrintTo(const ThemeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each line colour key gets a colour of its own, so that the case shows which key was read.
const std::pair<const char*, const char*> kLineColours[] = {
    {"DLLineColor", "1 0 0"},     {"ELLineColor", "2 0 0"},     {"PrinterLineColor", "3 0 0"},
    {"RPLineColor", "4 0 0"},     {"SILineColor", "5 0 0"},     {"CMLineColor", "6 0 0"},
    {"PMLineColor", "7 0 0"},     {"DLULineColor", "8 0 0"},    {"BatchLineColor", "9 0 0"},
    {"OtherLineColor", "10 0 0"}, {"DLOptLineColor", "11 0 0"}, {"ORVLineColor", "12 0 0"},
};

// The TEST_P cases and the TEST_F tests below share this fixture. GetParam has a value only in the
// TEST_P cases, so SetUp and TearDown must not call it.
class PageThemeTest : public ::testing::TestWithParam<ThemeCase>
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "theme", wxPoint(20, 20), wxSize(600, 200));
        // VDwxApplyPageTheme is given only the frame, so the banner and the line must be its
        // children under these ids to be found.
        banner = new VDwxBannerTopPane(frame, MainIds::TopBanner);
        // The starting colour 99, 99, 99 is no case's expected line colour, so a line that was not
        // recoloured fails the test.
        line = new VDwxColorPane(frame, MainIds::ColourLine, wxSize(100, 1), wxColour(99, 99, 99),
                                 tavik_layout::LayoutGrey, 1, 0);
    }
    void TearDown() override
    {
        // A frame's Destroy only queues it for deletion; the events run next let it go, with its
        // children, before the following test starts.
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    layout_test::InProgramFolder folder; // where the workflow icons are
    wxFrame* frame = nullptr;
    VDwxBannerTopPane* banner = nullptr;
    VDwxColorPane* line = nullptr;
};

TEST_P(PageThemeTest, BannerAndColourLineTakeThePagesTheme)
{
    const ThemeCase& c = GetParam();
    // An entry added to kLineColours reaches this test only when it is listed here too. No back
    // colour is set, so the cases expect the defaults.
    ScopedStrings strings({kLineColours[0],
                           kLineColours[1],
                           kLineColours[2],
                           kLineColours[3],
                           kLineColours[4],
                           kLineColours[5],
                           kLineColours[6],
                           kLineColours[7],
                           kLineColours[8],
                           kLineColours[9],
                           kLineColours[10],
                           kLineColours[11],
                           {"MenuPrinterProfiling", "Printer"},
                           {"MenuPrinterReprofiling", "Reprofiling"},
                           {"MenuDeviceLink", "Link"},
                           {"MenuDLOptimize", "Optimiser"},
                           {"MenuLIN", "Linearisation"},
                           {"SliderInfoDLOptText2", "Optimiser text"},
                           {"DLTextColor", "250 251 252"}});
    // Reads the line colours from the strings just set, so it must follow them and precede the
    // theme: for page 1, "DLLineColor" gives 1 0 0, which the line must then show.
    VDwxReadLineColours();
    VDwxApplyPageTheme(frame, c.page, c.reprofiling);

    EXPECT_EQ(banner->workflowBackColour, c.back);
    EXPECT_EQ(line->GetColour(), c.line);
    EXPECT_EQ(line->GetMainColour(), c.line);
    EXPECT_EQ(banner->workflowTitle, c.title);
    EXPECT_EQ(banner->workflowIcon.IsOk(), c.icon);
    // With an icon, the description is left to the test of page 22 below; a theme without one must
    // leave it empty.
    if (c.icon)
    {
        EXPECT_EQ(banner->workflowIcon.GetSize(), wxSize(32, 32));
    }
    else
    {
        EXPECT_TRUE(banner->workflowDescription.empty());
    }
}

// Each of the twelve line colours is expected at least once. They tell apart themes that share a
// back colour: pages 15, 19, 20 and 21 all expect 204, 213, 218, but line colours 6, 9, 7 and 8.
// Page 7 appears twice, and only the reprofiling flag moves it from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageThemeTest,
    ::testing::Values(
        ThemeCase{"home", 0, false, wxColour(242, 242, 242), wxColour(10, 0, 0), "", false},
        ThemeCase{"device_link_first", 1, false, wxColour(224, 64, 64), wxColour(1, 0, 0), "Link", true},
        ThemeCase{"device_link_last", 3, false, wxColour(224, 64, 64), wxColour(1, 0, 0), "Link", true},
        ThemeCase{"edited_link", 5, false, wxColour(255, 239, 0), wxColour(2, 0, 0), "", true},
        ThemeCase{"printer", 7, false, wxColour(193, 219, 160), wxColour(3, 0, 0), "Printer", true},
        ThemeCase{"printer_reprofiling", 7, true, wxColour(224, 64, 224), wxColour(4, 0, 0), "Reprofiling",
                  true},
        ThemeCase{"printer_last_reprofiling", 11, true, wxColour(224, 64, 224), wxColour(4, 0, 0),
                  "Reprofiling", true},
        ThemeCase{"ink_saving", 13, false, wxColour(224, 64, 224), wxColour(5, 0, 0), "", true},
        ThemeCase{"colour_match", 15, false, wxColour(204, 213, 218), wxColour(6, 0, 0), "", true},
        ThemeCase{"linearisation", 17, false, wxColour(128, 128, 128), wxColour(12, 0, 0), "Linearisation",
                  true},
        ThemeCase{"batch", 19, false, wxColour(204, 213, 218), wxColour(9, 0, 0), "", true},
        ThemeCase{"profile_manager", 20, false, wxColour(204, 213, 218), wxColour(7, 0, 0), "", true},
        ThemeCase{"updater", 21, false, wxColour(204, 213, 218), wxColour(8, 0, 0), "", true},
        ThemeCase{"optimiser_save", 23, false, wxColour(251, 146, 54), wxColour(11, 0, 0), "Optimiser", true},
        // Reprofiling only matters on the printer pages; pages beyond the book are home.
        ThemeCase{"home_reprofiling", 0, true, wxColour(242, 242, 242), wxColour(10, 0, 0), "", false},
        ThemeCase{"beyond_the_book", 24, false, wxColour(242, 242, 242), wxColour(10, 0, 0), "", false},
        ThemeCase{"no_page", -1, false, wxColour(242, 242, 242), wxColour(10, 0, 0), "", false}),
    [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

TEST_F(PageThemeTest, TextColourDescriptionAndAKeyWithoutTextFollowTheTheme)
{
    ScopedStrings strings({{"DLTextColor", "250 251 252"}, {"SliderInfoDLOptText2", "Optimiser text"}});
    VDwxApplyPageTheme(frame, 2, false);
    EXPECT_EQ(banner->workflowTextColour, wxColour(250, 251, 252));
    EXPECT_EQ(banner->workflowTitle, ""); // "MenuDeviceLink" has no text: empty
    // Applied over page 2's theme, so the text colour has to go back to black rather than stay at
    // 250, 251, 252.
    VDwxApplyPageTheme(frame, 22, false);
    EXPECT_EQ(banner->workflowTextColour, wxColour(0, 0, 0));
    EXPECT_EQ(banner->workflowDescription, "Optimiser text");
}

// Two pages of one workflow: the line keeps its colours; only a new colour repaints it.
TEST_F(PageThemeTest, TheColourLineIsOnlyRecolouredWhenItsColourChanges)
{
    ScopedStrings strings({{"DLLineColor", "1 0 0"}});
    VDwxReadLineColours();
    // The first two colours already equal page 2's line colour. The third is a mark: recolouring
    // turns it black, so finding 40, 50, 60 afterwards shows that the line was left alone.
    line->SetColours(wxColour(1, 0, 0), wxColour(1, 0, 0), wxColour(40, 50, 60), 3);
    VDwxApplyPageTheme(frame, 2, false);
    EXPECT_EQ(line->GetThirdColour(), wxColour(40, 50, 60));
    EXPECT_EQ(line->GetPenWidth(), 3);
    // The printer's key gets no string here, so the new line colour itself is not checked; it only
    // has to differ from 1, 0, 0 for the line to be recoloured.
    VDwxApplyPageTheme(frame, 7, false);
    EXPECT_EQ(line->GetThirdColour(), wxColour(0, 0, 0));
    EXPECT_EQ(line->GetPenWidth(), 3); // the width stays
}

// Windows of other classes under the ids are left alone.
TEST(PageTheme, WindowsOfOtherClassesAreSkipped)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "theme");
    // Plain windows carry the two ids, so a lookup by id succeeds and only their class tells that
    // they are not the banner and the line.
    wxWindow* banner = new wxWindow(frame, MainIds::TopBanner);
    wxWindow* line = new wxWindow(frame, MainIds::ColourLine);
    VDwxApplyPageTheme(frame, 1, false);
    // Without a frame there is nothing to search; the call has to return without effect.
    VDwxApplyPageTheme(nullptr, 1, false);
    EXPECT_EQ(banner->GetId(), MainIds::TopBanner);
    EXPECT_EQ(line->GetId(), MainIds::ColourLine);
    frame->Destroy();
    tavik_test::RunPendingEvents();
}
} // namespace
