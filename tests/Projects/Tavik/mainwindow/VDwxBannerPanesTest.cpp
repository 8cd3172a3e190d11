// The main window's banners: the bottom banner's placement of its three texts, its writers and
// its clicks; the top banner's bands, workflow icon and pictures.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/frame.h>

#include "MainWindowTestSupport.h"
#include "WxTestApp.h"
#include "mainwindow/VDwxBannerPanes.h"

using main_window_test::PaintedImage;
using main_window_test::PixelAt;
using main_window_test::ScopedStrings;

namespace
{
// Every character 7 pixels wide, every text 12 pixels high.
wxSize FixedWidth(const wxString& text)
{
    return wxSize(7 * int(text.length()), 12);
}

struct PlacementCase
{
    const char* name;
    int width;
    const char* status;
    const char* display;
    wxRect status_rect;
    const char* version_shown;
    wxRect version_rect;
    const char* display_shown;
    wxRect display_rect;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class BottomBannerPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

const char kVersion[] = "ABCDEFGHIJKLMNOPQRST"; // 20 characters, 140 pixels

TEST_P(BottomBannerPlacement, SharesTheRoomBesideTheStatusText)
{
    const PlacementCase& c = GetParam();
    const VDwxBottomBannerPlacement p =
        VDwxPlaceBottomBanner(c.width, 22, kVersion, c.status, c.display, FixedWidth);
    EXPECT_EQ(p.status, c.status_rect);
    EXPECT_EQ(p.versionText, c.version_shown);
    EXPECT_EQ(p.version, c.version_rect);
    EXPECT_EQ(p.displayText, c.display_shown);
    EXPECT_EQ(p.display, c.display_rect);
}

INSTANTIATE_TEST_SUITE_P(Cases, BottomBannerPlacement,
                         ::testing::Values(
                             // Without a status text the version line may take all but 20 pixels, the display
                             // text what the version line leaves.
                             PlacementCase{"wide_without_status", 600, "", "WXYZ", wxRect(300, 5, 0, 12),
                                           kVersion, wxRect(10, 5, 140, 12), "WXYZ", wxRect(562, 5, 28, 12)},
                             // A status text is centred (rounded to the nearest pixel) and each side text
                             // gets the room beside it.
                             PlacementCase{"status_limits_both_sides", 301, "Busy", "WXYZ",
                                           wxRect(137, 5, 28, 12), "ABCDEFG...NOPQRST",
                                           wxRect(10, 5, 119, 12), "WXYZ", wxRect(263, 5, 28, 12)},
                             // Too narrow: the version line is cut in the middle until it fits, and the
                             // display text down to a single character.
                             PlacementCase{"narrow", 100, "", "WXYZ", wxRect(50, 5, 0, 12), "ABCD...QRST",
                                           wxRect(10, 5, 77, 12), "W", wxRect(83, 5, 7, 12)}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info)
                         { return std::string(info.param.name); });

class BannerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "banners", wxPoint(20, 20), wxSize(700, 300));
};

TEST_F(BannerTest, BottomBannerRepaintsOnlyForANewTextAndPlacesItsAreasWhenPainted)
{
    ScopedStrings strings({{"AppName", "Tavik"}, {"AppVersion", "1.2"}, {"AppCopyright", "(C) us"}});
    auto* banner = new VDwxBannerBottomPane(frame, 10209);
    EXPECT_EQ(banner->GetSize().y, VDwxBannerBottomPane::kHeight);
    EXPECT_EQ(banner->GetStatusRect(), wxRect());
    EXPECT_TRUE(banner->SetStatusText("Ready"));
    EXPECT_FALSE(banner->SetStatusText("Ready"));
    EXPECT_TRUE(banner->SetDisplayText("Monitor"));
    EXPECT_FALSE(banner->SetDisplayText("Monitor"));

    PaintedImage(wxSize(600, 22), *wxWHITE, [banner](wxDC& dc) { banner->Paint(dc, wxSize(600, 22)); });
    const wxRect status = banner->GetStatusRect();
    EXPECT_NEAR(status.x + status.width / 2, 300, 1);
    EXPECT_EQ(banner->GetVersionRect().x, 10);
    EXPECT_EQ(banner->GetDisplayRect().GetRight(), 600 - 10 - 1);
    EXPECT_LT(banner->GetVersionRect().GetRight(), status.x);
    EXPECT_GT(banner->GetDisplayRect().x, status.GetRight());
}

// The main window sees a click on the banner in its own client coordinates.
TEST_F(BannerTest, BottomBannerHandsAClickToItsParentInTheParentsCoordinates)
{
    auto* banner = new VDwxBannerBottomPane(frame, 10209);
    banner->SetSize(0, 200, 700, 22);
    std::vector<wxPoint> clicks;
    frame->Bind(wxEVT_LEFT_DOWN, [&clicks](wxMouseEvent& event) { clicks.push_back(event.GetPosition()); });
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(30, 4));
    click.SetEventObject(banner);
    banner->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], wxPoint(30, 204));
}

TEST_F(BannerTest, TopBannerPaintsItsBandsAndTheWorkflowIconBesideTheTitle)
{
    ScopedStrings strings({{"TopBannerBackColor", "10 20 30"}});
    auto* banner = new VDwxBannerTopPane(frame, 10200);
    EXPECT_EQ(banner->GetSize().y, VDwxBannerTopPane::kHeight);
    banner->workflowBackColour = wxColour(200, 100, 50);
    wxImage icon(32, 32);
    icon.SetRGB(wxRect(0, 0, 32, 32), 0, 255, 0);
    banner->workflowIcon = icon;
    const wxSize size(500, VDwxBannerTopPane::kHeight);
    const wxImage painted = PaintedImage(size, *wxWHITE, [&](wxDC& dc) { banner->Paint(dc, size); });
    EXPECT_EQ(PixelAt(painted, 490, 10), wxColour(10, 20, 30));
    EXPECT_EQ(PixelAt(painted, 490, 65), wxColour(10, 20, 30));
    EXPECT_EQ(PixelAt(painted, 490, 67), wxColour(200, 100, 50));
    EXPECT_EQ(PixelAt(painted, 490, 100), wxColour(200, 100, 50));
    // The icon sits in the lower band, centred in its height, 5 pixels from the left.
    EXPECT_EQ(PixelAt(painted, 5, 68), wxColour(0, 255, 0));
    EXPECT_EQ(PixelAt(painted, 36, 99), wxColour(0, 255, 0));
    EXPECT_EQ(PixelAt(painted, 4, 68), wxColour(200, 100, 50));
    EXPECT_EQ(PixelAt(painted, 5, 67), wxColour(200, 100, 50));
}

// The lower band's two lines never overprint each other and stay inside the banner, which grows
// with larger text; at the text size of the layout they stand where they always did.
TEST(BannerBandPlacement, TheLinesKeepApartAndInsideForAnyTextHeight)
{
    const struct
    {
        int title, description;
        int titleY, descriptionY, height;
    } cases[] = {
        {15, 13, 70, 86, 102},  // the layout's own text size
        {16, 14, 70, 86, 102},  // a line taller still fits the gap
        {24, 20, 70, 94, 116},  // text half as large again
        {34, 28, 70, 104, 134}, // twice as large
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.title) + "/" + std::to_string(c.description));
        const VDwxBannerBandPlacement band = VDwxPlaceBannerBand(c.title, c.description);
        EXPECT_EQ(band.titleY, c.titleY);
        EXPECT_EQ(band.descriptionY, c.descriptionY);
        EXPECT_EQ(band.height, c.height);
        EXPECT_GE(band.descriptionY, band.titleY + c.title);
        EXPECT_LE(band.descriptionY + c.description, band.height);
    }
}

// The working folder of a test, given back when the test ends.
class InFolder
{
public:
    explicit InFolder(const wxString& folder) : previous(wxGetCwd()) { wxSetWorkingDirectory(folder); }
    ~InFolder() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};

TEST_F(BannerTest, TopBannerDrawsItsPictureFromTheWorkingFolderAndReadsItOnlyOnce)
{
    char folder[] = "/tmp/tavik-banner-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const wxString file = wxString(folder) + "/BannerLeftPict.png";
    wxImage picture(40, 20);
    picture.SetRGB(wxRect(0, 0, 40, 20), 255, 0, 0);
    ASSERT_TRUE(picture.SaveFile(file, wxBITMAP_TYPE_PNG));

    ScopedStrings strings({{"TopBannerBackColor", "10 20 30"}});
    const wxSize size(500, VDwxBannerTopPane::kHeight);
    wxImage first;
    wxImage second;
    {
        InFolder in(folder);
        auto* banner = new VDwxBannerTopPane(frame, 10200);
        first = PaintedImage(size, *wxWHITE, [&](wxDC& dc) { banner->Paint(dc, size); });
        // A repaint draws what the first paint read, without the file.
        wxRemoveFile(file);
        second = PaintedImage(size, *wxWHITE, [&](wxDC& dc) { banner->Paint(dc, size); });
    }
    wxRmdir(folder);
    for (const wxImage* painted : {&first, &second})
    {
        EXPECT_EQ(PixelAt(*painted, 5, 5), wxColour(255, 0, 0));
        EXPECT_EQ(PixelAt(*painted, 39, 19), wxColour(255, 0, 0));
        EXPECT_EQ(PixelAt(*painted, 45, 5), wxColour(10, 20, 30));
    }
}
} // namespace
