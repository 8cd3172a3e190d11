// The colour match page: a splitter whose panes hold the image and profile choices and the
// converted image.
#include <wx/gauge.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "VDwxFilteredComboBox.h"
#include "VDwxTavik_wdr.h"

using layout_test::LayoutPageTest;

namespace
{
// Each test starts from a fresh page: SetUp builds it and looks up the splitter and its two panes,
// so the tests use left and right directly. The pointers are borrowed from the page's window tree
// and must not be deleted here.
class ColorMatchLayoutTest : public LayoutPageTest
{
protected:
    void SetUp() override
    {
        LayoutPageTest::SetUp();
        Build(TavikColorMatchDialogFunc);
        splitter = Find<wxSplitterWindow>(10759);
        // A failure here leaves SetUp before the splitter is dereferenced below, and GoogleTest
        // then skips the test body.
        ASSERT_NE(splitter, nullptr);
        left = splitter->GetWindow1();
        right = splitter->GetWindow2();
    }

    wxSplitterWindow* splitter = nullptr;
    wxWindow* left = nullptr;
    wxWindow* right = nullptr;
};

// Searches a sizer tree depth first for a window with the given id; the sizer must not be null.
// The search follows sizer items, so it does not enter a sizer that belongs to a child window, and
// it does not see the box of a wxStaticBoxSizer, which is not an item of that sizer.
bool Holds(wxSizer* sizer, int id)
{
    for (wxSizerItem* item : sizer->GetChildren())
    {
        // A spacer item has neither a window nor a sizer, so both tests pass over it.
        if (item->GetWindow() && item->GetWindow()->GetId() == id)
            return true;
        if (item->GetSizer() && Holds(item->GetSizer(), id))
            return true;
    }
    return false;
}
} // namespace

TEST_F(ColorMatchLayoutTest, EveryWindowOnItsPane)
{
    ExpectWindows({{10759, "wxSplitterWindow"}});
    // The ids run without a gap, 10760 to 10786 on the left pane and 10787 to 10792 on the right.
    // A control that changes panes has to change lists here too.
    ExpectWindows({{10760, "wxStaticText"},   {10761, "wxButton"},       {10762, "wxStaticText"},
                   {10763, "wxStaticBitmap"}, {10764, "wxStaticText"},   {10765, "wxStaticText"},
                   {10766, "wxStaticText"},   {10767, "wxStaticText"},   {10768, "VDwxFilteredComboBox"},
                   {10769, "wxChoice"},       {10770, "wxStaticText"},   {10771, "VDwxFilteredComboBox"},
                   {10772, "wxChoice"},       {10773, "wxCheckBox"},     {10774, "wxCheckBox"},
                   {10775, "wxCheckBox"},     {10776, "wxCheckBox"},     {10777, "wxStaticText"},
                   {10778, "wxRadioButton"},  {10779, "wxRadioButton"},  {10780, "wxStaticText"},
                   {10781, "wxStaticText"},   {10782, "wxButton"},       {10783, "wxGauge"},
                   {10784, "wxButton"},       {10785, "wxStaticBitmap"}, {10786, "wxStaticText"}},
                  left);
    ExpectWindows({{10787, "wxStaticText"},
                   {10788, "wxSpinCtrl"},
                   {10789, "VDwxImagePane"},
                   {10790, "wxStaticText"},
                   {10791, "wxStaticBitmap"},
                   {10792, "wxStaticText"}},
                  right);
    // The profile choosers are the filtered combo boxes themselves.
    EXPECT_NE(Find<VDwxFilteredComboBox>(10768), nullptr);
    EXPECT_NE(Find<VDwxFilteredComboBox>(10771), nullptr);
}

TEST_F(ColorMatchLayoutTest, SplitterHasTwoPanelsSideBySideAndKeepsEachAtLeast200Wide)
{
    EXPECT_TRUE(splitter->IsSplit());
    // The constant names the direction of the sash: a vertical sash puts the panes side by side.
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 200);
    EXPECT_TRUE(splitter->HasFlag(wxSP_LIVE_UPDATE));
    EXPECT_NE(dynamic_cast<wxPanel*>(left), nullptr);
    EXPECT_NE(dynamic_cast<wxPanel*>(right), nullptr);
    EXPECT_TRUE(left->HasFlag(wxTAB_TRAVERSAL));
    // Both panes have their sizers but no size hints.
    EXPECT_NE(left->GetSizer(), nullptr);
    EXPECT_NE(right->GetSizer(), nullptr);
    EXPECT_EQ(left->GetMinSize(), wxDefaultSize);

    // Both requests lie inside the 200 pixel minimum, so the splitter has to correct them. With a
    // client width of 1000, the second asks for 980, which would leave the right pane at most 20
    // pixels, and the sash must end at 800 or less.
    splitter->SetSashPosition(20);
    EXPECT_GE(splitter->GetSashPosition(), 200);
    splitter->SetSashPosition(splitter->GetClientSize().x - 20);
    EXPECT_LE(splitter->GetSashPosition(), splitter->GetClientSize().x - 200);
}

TEST_F(ColorMatchLayoutTest, InitialStates)
{
    EXPECT_EQ(Items(Find<wxChoice>(10769)),
              (std::vector<std::string>{"Perceptual", "Colorimetric", "Saturation", "Absolute"}));
    EXPECT_EQ(Items(Find<wxChoice>(10772)),
              (std::vector<std::string>{"Relative Colorimetric", "Absolute", "Relative Colorimetric + BPC"}));
    // The lists are filled but nothing is preselected, so a reader of these choices has to expect
    // wxNOT_FOUND until one is picked.
    EXPECT_EQ(Find<wxChoice>(10769)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(10772)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(10768)->GetCount(), 0u);
    EXPECT_TRUE(Find<wxRadioButton>(10778)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(10779)->GetValue());
    EXPECT_EQ(Find<wxGauge>(10783)->GetRange(), 1000);
    for (int id : {10773, 10774, 10775, 10776})
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;

    wxSpinCtrl* zoom = Find<wxSpinCtrl>(10788);
    EXPECT_EQ(zoom->GetMin(), 10);
    EXPECT_EQ(zoom->GetMax(), 1000);
    EXPECT_EQ(zoom->GetValue(), 100);

    // The load row's picture is the blank placeholder, the message line's the information sign.
    EXPECT_EQ(Find<wxStaticBitmap>(10763)->GetBitmap().GetSize(), wxSize(16, 15));
    EXPECT_EQ(Find<wxStaticBitmap>(10785)->GetBitmap().GetSize(), wxSize(16, 16));

    const layout_test::Created* image = recorder.One(10789);
    // The checks below read the recorded creation row, not the live window, whose size the layout
    // may have changed since.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->row.width, 256);
    EXPECT_EQ(image->row.height, 256);
    EXPECT_EQ(image->row.style, long(wxBORDER_SUNKEN));
    EXPECT_EQ(image->row.endpoint, 0);
}

TEST_F(ColorMatchLayoutTest, PublishedSizersReachTheirGroups)
{
    wxStaticBoxSizer* image = dynamic_cast<wxStaticBoxSizer*>(CMImageSizer);
    wxStaticBoxSizer* profile = dynamic_cast<wxStaticBoxSizer*>(CMProfileSizer);
    wxStaticBoxSizer* save = dynamic_cast<wxStaticBoxSizer*>(CMSaveSizer);
    // A published sizer that is null or not a static box sizer casts to null, and this stops the
    // test before the boxes are read.
    ASSERT_TRUE(image && profile && save);
    EXPECT_EQ(image->GetStaticBox()->GetLabel(), "Choose image");
    EXPECT_EQ(profile->GetStaticBox()->GetLabel(), "Choose profile");
    EXPECT_EQ(save->GetStaticBox()->GetLabel(), "Save image");
    EXPECT_EQ(image->GetStaticBox()->GetParent(), left);
    EXPECT_TRUE(Holds(CMImageLoadSizer, 10761));
    EXPECT_TRUE(Holds(CMImageLoadSizer, 10762));
    EXPECT_TRUE(Holds(CMProfileSizer, 10766));
    EXPECT_TRUE(Holds(CMSaveSizer, 10780));
    EXPECT_TRUE(Holds(CMSaveSizer, 10786));
    EXPECT_EQ(CMPreviewSizer, right->GetSizer());
    EXPECT_TRUE(Holds(CMImageRowSizer, 10789));
}

TEST_F(ColorMatchLayoutTest, OnlyTheImageRowGrowsInTheRightPane)
{
    // The first resize gives a settled baseline. The second adds 100 pixels of height and no
    // width, so an image pane 400 high must become 500 high, while the zoom field keeps both
    // position and size.
    Resize(1000, 600);
    wxWindow* imagePane = page->FindWindow(10789);
    wxWindow* zoom = page->FindWindow(10788);
    const int imageHeight = imagePane->GetSize().y;
    const wxRect zoomRect = zoom->GetRect();
    Resize(1000, 700);
    EXPECT_EQ(imagePane->GetSize().y, imageHeight + 100);
    EXPECT_EQ(zoom->GetRect(), zoomRect);
    EXPECT_GE(imagePane->GetSize().x, 256 - 10);
    Screenshot("ColorMatch");
}
