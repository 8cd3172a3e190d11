// The main window's body: banners fetched from the window, home button and page book with the
// nineteen workflow pages, status area, Back, Next and Help.
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/image.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "layout/VDwxBook.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_HomeIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"

using layout_test::AssertReports;
using layout_test::LayoutPageTest;
using tavik_layout::TakePublishedSizer;

namespace
{
// The main window is a frame with no sizer of its own; it creates both banners before its
// layout runs.
class MainLayoutTest : public LayoutPageTest
{
protected:
    void TearDown() override
    {
        for (wxFrame* window : m_windows)
            window->Destroy();
        LayoutPageTest::TearDown();
    }

    wxFrame* NewMainWindow(bool withBanners = true)
    {
        wxFrame* window = new wxFrame(nullptr, wxID_ANY, "Tavik", wxPoint(10, 10), wxSize(1240, 880));
        m_windows.push_back(window);
        if (withBanners)
        {
            topBanner = Banner(window, MainIds::TopBanner, 64);
            bottomBanner = Banner(window, MainIds::BottomBanner, 22);
        }
        return window;
    }

    // Builds the body and installs it the way the main window does once its remaining pages
    // and menus are in place, then shows the window.
    void BuildAndShow(wxFrame* window)
    {
        wxSizer* top = TavikMainDialogFunc(window, false, false);
        window->SetSizer(top);
        window->Show();
        window->Layout();
        tavik_test::WaitUntil([window] { return window->IsShownOnScreen(); });
        tavik_test::RunPendingEvents();
    }

    void ScreenshotOf(wxWindow* window, const char* name)
    {
        const wxString path = tavik_test::ScreenshotFolder() + "/Layout" + name + ".png";
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, path)) << path;
    }

    static VDwxBook* PageBook(wxWindow* window)
    {
        return dynamic_cast<VDwxBook*>(window->FindWindow(MainIds::PageBook));
    }

    wxWindow* topBanner = nullptr;
    wxWindow* bottomBanner = nullptr;

private:
    static wxWindow* Banner(wxWindow* parent, int id, int height)
    {
        wxPanel* banner = new wxPanel(parent, id, wxDefaultPosition, wxSize(-1, height));
        banner->SetMinSize(wxSize(-1, height));
        banner->SetBackgroundColour(wxColour(0, 43, 71));
        return banner;
    }

    std::vector<wxFrame*> m_windows;
};


struct PageFacts
{
    int index;
    const char* name;
    int idOnPage; // 0: the page is an empty panel
};

// The pages in their fixed order, each with a control that only its own layout creates.
const PageFacts kPages[] = {
    {MainPages::Home, "Home", HomeIds::Book},
    {MainPages::DLProfiles, "DLProfiles", 0},
    {MainPages::DLMode, "DLMode", DLModeIds::Notebook},
    {MainPages::DLSave, "DLSave", DLSaveIds::NameField},
    {MainPages::ELSelectMode, "ELSelectMode", ELModeIds::CreateNewRadio},
    {MainPages::ELSettings, "ELSettings", ELSettingsIds::SourceCombo},
    {MainPages::ELSave, "ELSave", ELSaveIds::NameField},
    {MainPages::ICCData, "ICCData", ICCDataIds::LoadButton},
    {MainPages::ICCCMYKMode, "ICCCMYKMode", ICCCMYKIds::Notebook},
    {MainPages::ICCRGBMode, "ICCRGBMode", ICCRGBIds::ModeChoice},
    {MainPages::ICCReprofiler, "ICCReprofiler", ICCReprofilerIds::GraphPane},
    {MainPages::ICCSave, "ICCSave", ICCSaveIds::NameField},
    {MainPages::SIProfiles, "SIProfiles", SIProfilesIds::ProfileCombo},
    {MainPages::SIMode, "SIMode", SIModeIds::PreviewGraph},
    {MainPages::SISave, "SISave", SISaveIds::NameField},
    {MainPages::ColorMatch, "ColorMatch", CMIds::Splitter},
    {MainPages::LINSelect, "DLLinearizationSelect", LINSelectIds::LoadButton},
    {MainPages::LINSettings, "DLLinearizationSettings", LINSettingsIds::CurveBook},
    {MainPages::LINSave, "DLLinearizationSave", LINSaveIds::NameField},
};
} // namespace

// As the main window calls it (both flags false) the layout leaves the window alone: no sizer,
// no size hints, the same size. The banners are the window's own, placed at both ends.
TEST_F(MainLayoutTest, BuildsTheBodyWithoutInstallingItAndFetchesTheBanners)
{
    layout_test::InProgramFolder folder;
    wxFrame* window = NewMainWindow();
    const wxSize before = window->GetSize();
    wxSizer* top = TavikMainDialogFunc(window, false, false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(window->GetSizer(), nullptr);
    EXPECT_EQ(window->GetSize(), before);
    EXPECT_EQ(window->GetMinSize(), wxDefaultSize);

    ExpectWindows({{MainIds::HomeButton, "VDwxSliderHomeButton"},
                   {MainIds::PageBook, "VDwxBook"},
                   {MainIds::ColourLine, "VDwxColorPane"},
                   {MainIds::SecondStatusIcon, "VDwxBitmapButton"},
                   {MainIds::StatusIcon, "VDwxBitmapButton"},
                   {MainIds::StatusText, "wxStaticText"},
                   {MainIds::BackButton, "wxButton"},
                   {MainIds::NextButton, "wxButton"},
                   {MainIds::HelpButton, "VDwxBitmapButton"}},
                  window);
    EXPECT_EQ(MainIds::HelpButton, 5009);
    EXPECT_TRUE(recorder.WithId(MainIds::TopBanner).empty());
    EXPECT_TRUE(recorder.WithId(MainIds::BottomBanner).empty());
    ASSERT_EQ(top->GetItemCount(), 4u);
    EXPECT_EQ(top->GetItem(size_t(0))->GetWindow(), topBanner);
    EXPECT_EQ(top->GetItem(size_t(0))->GetBorder(), 0);
    EXPECT_EQ(top->GetItem(size_t(1))->GetProportion(), 1); // the work row takes the height
    EXPECT_EQ(top->GetItem(size_t(3))->GetWindow(), bottomBanner);

    EXPECT_EQ(Find<wxStaticText>(MainIds::StatusText, window)->GetLabel(), "");
    EXPECT_EQ(Find<wxButton>(MainIds::BackButton, window)->GetLabel(), "Back");
    EXPECT_EQ(Find<wxButton>(MainIds::NextButton, window)->GetLabel(), "Next");
    struct Picture
    {
        int id;
        wxSize size;
    };
    for (const Picture& p : {Picture{MainIds::HomeButton, wxSize(32, 32)},
                             Picture{MainIds::SecondStatusIcon, wxSize(16, 16)},
                             Picture{MainIds::StatusIcon, wxSize(16, 16)}, Picture{MainIds::HelpButton, wxSize(24, 24)}})
    {
        VDwxBitmapButton* button = Find<VDwxBitmapButton>(p.id, window);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetBitmapSize(), p.size) << p.id;
        EXPECT_TRUE(button->GetBitmap().IsOk()) << p.id;
    }
    window->SetSizer(top);
}

// Nineteen pages under their names in their fixed order, each a panel of the book filled by
// its own layout; page 1 an empty panel that the main window replaces; no page selected by
// the layout (the book shows its first page, as books do).
TEST_F(MainLayoutTest, TheBookHoldsTheNineteenPagesInTheirOrder)
{
    wxFrame* window = NewMainWindow();
    int pageChanges = 0;
    window->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [&](wxBookCtrlEvent& e) { ++pageChanges, e.Skip(); });
    window->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [&](wxBookCtrlEvent& e) { ++pageChanges, e.Skip(); });
    BuildAndShow(window);

    VDwxBook* book = PageBook(window);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), size_t(MainPages::LayoutCount));
    EXPECT_EQ(std::size(kPages), size_t(MainPages::LayoutCount));
    EXPECT_EQ(pageChanges, 0);
    EXPECT_EQ(book->GetSelection(), 0);
    for (const PageFacts& p : kPages)
    {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(book->GetPageText(size_t(p.index)), p.name);
        wxWindow* page = book->GetPage(size_t(p.index));
        EXPECT_NE(dynamic_cast<wxPanel*>(page), nullptr);
        EXPECT_EQ(page->GetParent(), book);
        EXPECT_LT(page->GetId(), 0);
        EXPECT_TRUE(page->HasFlag(wxTAB_TRAVERSAL));
        ASSERT_NE(page->GetSizer(), nullptr);
        if (p.idOnPage)
        {
            EXPECT_NE(page->FindWindow(p.idOnPage), nullptr) << p.idOnPage;
            EXPECT_FALSE(page->GetChildren().empty());
            // A page's controls are its own: no other page has them.
            for (const PageFacts& other : kPages)
            {
                if (other.index != p.index && other.idOnPage != p.idOnPage)
                {
                    EXPECT_EQ(book->GetPage(size_t(other.index))->FindWindow(p.idOnPage), nullptr) << other.name;
                }
            }
        }
        else
        {
            wxBoxSizer* empty = dynamic_cast<wxBoxSizer*>(page->GetSizer());
            ASSERT_NE(empty, nullptr);
            EXPECT_EQ(empty->GetOrientation(), wxVERTICAL);
            EXPECT_EQ(empty->GetItemCount(), 0u);
            EXPECT_TRUE(page->GetChildren().empty());
        }
    }
}

// Installed, the body fills the window: the book takes the room that the banners and the
// status area leave, the colour line spans the width one pixel high in the colour it had
// when the layout ran.
TEST_F(MainLayoutTest, InstalledTheBodyFillsTheWindowAndTheLineKeepsItsColour)
{
    const wxColour previous = DLLineColour;
    DLLineColour = wxColour(200, 40, 60);
    wxFrame* window = NewMainWindow();
    wxSizer* top = nullptr;
    {
        layout_test::InProgramFolder folder;
        top = TavikMainDialogFunc(window, false, true);
    }
    DLLineColour = wxColour(0, 0, 0);
    EXPECT_EQ(window->GetSizer(), top);
    EXPECT_EQ(window->GetMinSize(), wxDefaultSize); // no fit asked for
    window->Show();
    window->Layout();
    tavik_test::RunPendingEvents();

    const wxSize client = window->GetClientSize();
    wxWindow* line = window->FindWindow(MainIds::ColourLine);
    EXPECT_EQ(line->GetSize(), wxSize(client.x, 1));
    VDwxBook* book = PageBook(window);
    const int bookBottom = book->GetPosition().y + book->GetSize().y;
    EXPECT_GT(book->GetSize().y, client.y - 64 - 22 - 120);
    EXPECT_LE(bookBottom, line->GetPosition().y);
    wxWindow* next = window->FindWindow(MainIds::NextButton);
    wxWindow* help = window->FindWindow(MainIds::HelpButton);
    EXPECT_GT(next->GetPosition().y, line->GetPosition().y);
    EXPECT_EQ(help->GetPosition().x + help->GetSize().x + 5, client.x); // Help sits at the right edge
    // The bottom banner's border names no edge: it reaches the window's edge.
    EXPECT_EQ(bottomBanner->GetPosition().y + bottomBanner->GetSize().y, client.y);

    const wxString shot = tavik_test::ScreenshotFolder() + "/LayoutMain.png";
    ASSERT_TRUE(tavik_test::SaveScreenshot(window, shot));
    wxImage image(shot, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(image.GetSize(), window->GetSize());
    const wxPoint onLine = line->GetPosition() + window->GetClientAreaOrigin() + wxPoint(client.x / 2, 0);
    EXPECT_EQ(wxColour(image.GetRed(onLine.x, onLine.y), image.GetGreen(onLine.x, onLine.y),
                       image.GetBlue(onLine.x, onLine.y)),
              wxColour(200, 40, 60));
    DLLineColour = previous;

    // Two workflow pages in the window, as the main window shows them.
    for (int index : {MainPages::LINSelect, MainPages::SIMode, MainPages::LINSettings})
    {
        book->ChangeSelection(size_t(index));
        window->Layout();
        tavik_test::RunPendingEvents();
        layout_test::ExpectTextsFit(window);
        ScreenshotOf(window, (std::string("Main") + book->GetPageText(size_t(index)).utf8_string()).c_str());
    }
}

// A second main window's build points the published sizers of all its pages (linearisation and
// ink saving) at its own pages.
TEST_F(MainLayoutTest, ASecondBuildPublishesTheSecondWindowsSizers)
{
    wxSizer** const published[] = {&LINSelectResultSizer, &LINSettingsOptionsSizer, &LINSettingsCurvesSizer,
                                   &LINSaveFollowupSizer,  &SITACGroupSizer,         &SIInkSaveGroupSizer,
                                   &SIExceptionsGroupSizer, &SIGraphRowSizer,        &SISaveRootSizer,
                                   &SISaveFollowupRowSizer, &SISaveFollowupGroupSizer};
    wxFrame* first = NewMainWindow();
    first->SetSizer(TavikMainDialogFunc(first, false, false));
    std::vector<wxSizer*> firstSizers;
    for (wxSizer** pointer : published)
    {
        EXPECT_NE(TakePublishedSizer(first, *pointer), nullptr);
        firstSizers.push_back(*pointer);
    }
    wxFrame* second = NewMainWindow();
    second->SetSizer(TavikMainDialogFunc(second, false, false));
    for (size_t i = 0; i < std::size(published); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(*published[i], firstSizers[i]);
        EXPECT_NE(TakePublishedSizer(second, *published[i]), nullptr);
        EXPECT_EQ(TakePublishedSizer(first, *published[i]), nullptr);
    }
}

// Missing windows are the caller's programming errors: each is reported once by the toolkit's
// assertion under the layout's name, and the body is built without it.
TEST_F(MainLayoutTest, MissingBannersAndAFailedHomeButtonAreReportedAndSkipped)
{
    tavik_layout::ScopedWindowCreator failing("VDwxSliderHomeButton",
                                              [](wxWindow*, const tavik_layout::LayoutRow&) -> wxWindow*
                                              { return nullptr; });
    wxFrame* window = NewMainWindow(false);
    wxSizer* top = nullptr;
    {
        AssertReports capture;
        top = TavikMainDialogFunc(window, false, true);
    }
    const std::vector<std::string> expected = {"VDwxTavik_wdr|TavikMainDialogFunc|item1",
                                               "VDwxTavik_wdr|TavikMainDialogFunc|item3",
                                               "VDwxTavik_wdr|TavikMainDialogFunc|item16"};
    EXPECT_EQ(AssertReports::reports, expected);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetItemCount(), 2u); // the work row and the status area
    EXPECT_EQ(window->FindWindow(MainIds::HomeButton), nullptr);
    ASSERT_NE(PageBook(window), nullptr);
    EXPECT_EQ(PageBook(window)->GetPageCount(), size_t(MainPages::LayoutCount));
    EXPECT_NE(window->FindWindow(MainIds::NextButton), nullptr);
}
