// The home page: a side panel of fixed width and the home page book.
#include "LayoutTestSupport.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_HomeIds.h"

using layout_test::LayoutPageTest;

namespace
{
class HomeLayoutTest : public LayoutPageTest
{
};
} // namespace

TEST_F(HomeLayoutTest, ReservesTheSidePanelAndTheBook)
{
    wxSizer* top = Build(TavikHomeDialogFunc);
    EXPECT_EQ(page->GetSizer(), top);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize); // call_fit false: no size hints
    ExpectWindows({{HomeIds::SidePanel, "wxPanel"}, {HomeIds::Book, "VDwxBook"}});

    wxPanel* side = Find<wxPanel>(HomeIds::SidePanel);
    ASSERT_NE(side, nullptr);
    // Style 0: the side panel takes no part in tab traversal.
    EXPECT_FALSE(side->HasFlag(wxTAB_TRAVERSAL));
    VDwxBook* book = Find<VDwxBook>(HomeIds::Book);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageCount(), 0u);
}

TEST_F(HomeLayoutTest, TheSidePanelKeepsItsWidthAndTheBookTakesTheRest)
{
    Build(TavikHomeDialogFunc);
    wxWindow* side = page->FindWindow(HomeIds::SidePanel);
    wxWindow* book = page->FindWindow(HomeIds::Book);
    for (int width : {700, 1000})
    {
        Resize(width, 500);
        EXPECT_EQ(side->GetSize().x, 200);
        EXPECT_GE(book->GetSize().y, 160);
        // Outer border 5, panel 200 with border 5 on each side, book up to the outer border.
        EXPECT_EQ(book->GetSize().x, width - 5 - 210 - 5);
    }
    // Home content stands in the book's place for the picture.
    VDwxBook* home = static_cast<VDwxBook*>(book);
    wxPanel* content = new wxPanel(home, wxID_ANY);
    content->SetBackgroundColour(wxColour(242, 242, 242));
    home->AddPage(content, "HomeContent", true);
    // The main window sizes the side panel from the system metrics; here it gets a height.
    side->SetBackgroundColour(wxColour(60, 90, 130));
    side->SetMinSize(wxSize(200, 400));
    Resize(1000, 600);
    Screenshot("Home");
}
