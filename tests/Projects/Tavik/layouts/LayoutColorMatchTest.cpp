// The colour match page: a splitter whose panes hold the image and profile choices and the
// converted image.
#include <wx/gauge.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"

using layout_test::LayoutPageTest;

namespace
{
// Builds the colour match page anew for each test and keeps the splitter and its two panes at
// hand. The tests check the panes separately, because the controls belong to one pane or the other
// and not directly to the splitter.
class ColorMatchLayoutTest : public LayoutPageTest
{
protected:
    // The base set-up runs first, since Build and Find work on what it prepares. The published
    // sizers read by the tests are also filled by the Build call here.
    void SetUp() override
    {
        LayoutPageTest::SetUp();
        Build(TavikColorMatchDialogFunc);
        splitter = Find<wxSplitterWindow>(CMIds::Splitter);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // splitter without checking it again.
        ASSERT_NE(splitter, nullptr);
        // In a vertical split the first window is the left one. The second would be null if the
        // splitter were not split.
        left = splitter->GetWindow1();
        right = splitter->GetWindow2();
    }

    // Plain pointers into the window tree. The windows belong to their parents, so the fixture
    // must not delete them.
    wxSplitterWindow* splitter = nullptr;
    wxWindow* left = nullptr;
    wxWindow* right = nullptr;
};

// Searches a sizer and the sizers nested in it, depth first, for a window with this id. It follows
// the layout and not the window tree, so children of a found window are not visited. The sizer
// must not be null.
bool Holds(wxSizer* sizer, int id)
{
    for (wxSizerItem* item : sizer->GetChildren())
    {
        // An item can hold a window, a nested sizer or just a spacer. A spacer fails both tests
        // and is passed over.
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
    ExpectWindows({{CMIds::Splitter, "wxSplitterWindow"}});
    // The left pane is handed over with the list, which ties these controls to that pane. A
    // control that moves to the other pane has to move to the other list as well.
    ExpectWindows({{CMIds::ImageInfoText, "wxStaticText"},
                   {CMIds::LoadButton, "wxButton"},
                   {CMIds::ImageNameText, "wxStaticText"},
                   {CMIds::ImageSpaceIcon, "wxStaticBitmap"},
                   {CMIds::EmbeddedProfileLabel, "wxStaticText"},
                   {CMIds::EmbeddedProfileText, "wxStaticText"},
                   {CMIds::ProfileInfoText, "wxStaticText"},
                   {CMIds::Profile1Label, "wxStaticText"},
                   {CMIds::Profile1Combo, "VDwxFilteredComboBox"},
                   {CMIds::IntentChoice, "wxChoice"},
                   {CMIds::Profile2Label, "wxStaticText"},
                   {CMIds::Profile2Combo, "VDwxFilteredComboBox"},
                   {CMIds::SimulationChoice, "wxChoice"},
                   {CMIds::ConvertToLabCheck, "wxCheckBox"},
                   {CMIds::PaperWhiteCheck, "wxCheckBox"},
                   {CMIds::EmbedTargetCheck, "wxCheckBox"},
                   {CMIds::BlackInkCheck, "wxCheckBox"},
                   {CMIds::SaveModeLabel, "wxStaticText"},
                   {CMIds::SaveFileRadio, "wxRadioButton"},
                   {CMIds::UseLayerRadio, "wxRadioButton"},
                   {CMIds::SaveInfoText, "wxStaticText"},
                   {CMIds::LayerFileText, "wxStaticText"},
                   {CMIds::SelectLayerButton, "wxButton"},
                   {CMIds::ProgressGauge, "wxGauge"},
                   {CMIds::StartButton, "wxButton"},
                   {CMIds::InfoIcon, "wxStaticBitmap"},
                   {CMIds::InfoText, "wxStaticText"}},
                  left);
    ExpectWindows({{CMIds::ZoomLabel, "wxStaticText"},
                   {CMIds::ZoomSpin, "wxSpinCtrl"},
                   {CMIds::ImagePane, "VDwxImagePane"},
                   {CMIds::PreviewText, "wxStaticText"},
                   {CMIds::PreviewInfoIcon, "wxStaticBitmap"},
                   {CMIds::PreviewInfoText, "wxStaticText"}},
                  right);
    // The profile choosers are the filtered combo boxes themselves.
    EXPECT_NE(Find<VDwxFilteredComboBox>(CMIds::Profile1Combo), nullptr);
    EXPECT_NE(Find<VDwxFilteredComboBox>(CMIds::Profile2Combo), nullptr);
}

TEST_F(ColorMatchLayoutTest, SplitterHasTwoPanelsSideBySideAndKeepsEachAtLeast200Wide)
{
    EXPECT_TRUE(splitter->IsSplit());
    // The word vertical refers to the sash, so the panes stand side by side.
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 200);
    EXPECT_TRUE(splitter->HasFlag(wxSP_LIVE_UPDATE));
    EXPECT_NE(dynamic_cast<wxPanel*>(left), nullptr);
    EXPECT_NE(dynamic_cast<wxPanel*>(right), nullptr);
    EXPECT_TRUE(left->HasFlag(wxTAB_TRAVERSAL));
    // Both panes have their sizers but no size hints.
    EXPECT_NE(left->GetSizer(), nullptr);
    EXPECT_NE(right->GetSizer(), nullptr);
    // wxDefaultSize is -1 by -1, which means that no minimum was set on the pane.
    EXPECT_EQ(left->GetMinSize(), wxDefaultSize);

    // Asks for a sash position far below the minimum and expects the splitter to correct it to at
    // least 200.
    splitter->SetSashPosition(20);
    EXPECT_GE(splitter->GetSashPosition(), 200);
    // The same from the other end: in a client area 1000 wide the request is 980 and the sash may
    // stand at 800 at most. Both ends can hold only if the client area is at least 400 wide.
    splitter->SetSashPosition(splitter->GetClientSize().x - 20);
    EXPECT_LE(splitter->GetSashPosition(), splitter->GetClientSize().x - 200);
}

TEST_F(ColorMatchLayoutTest, InitialStates)
{
    // The comparison includes the order of the entries, so inserting one or swapping two fails
    // here, as it would shift the selection indexes.
    EXPECT_EQ(Items(Find<wxChoice>(CMIds::IntentChoice)),
              (std::vector<std::string>{"Perceptual", "Colorimetric", "Saturation", "Absolute"}));
    EXPECT_EQ(Items(Find<wxChoice>(CMIds::SimulationChoice)),
              (std::vector<std::string>{"Relative Colorimetric", "Absolute", "Relative Colorimetric + BPC"}));
    // The choices are filled but nothing is selected. Code that reads the selection before it is
    // set gets wxNOT_FOUND, which is -1 and no valid index.
    EXPECT_EQ(Find<wxChoice>(CMIds::IntentChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(CMIds::SimulationChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(CMIds::Profile1Combo)->GetCount(), 0u);
    // The first radio button of the pair starts set, so there is a save mode from the beginning.
    EXPECT_TRUE(Find<wxRadioButton>(CMIds::SaveFileRadio)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(CMIds::UseLayerRadio)->GetValue());
    // Progress is thus counted in thousandths, and half done is a value of 500.
    EXPECT_EQ(Find<wxGauge>(CMIds::ProgressGauge)->GetRange(), 1000);
    for (int id :
         {CMIds::ConvertToLabCheck, CMIds::PaperWhiteCheck, CMIds::EmbedTargetCheck, CMIds::BlackInkCheck})
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;

    wxSpinCtrl* zoom = Find<wxSpinCtrl>(CMIds::ZoomSpin);
    EXPECT_EQ(zoom->GetMin(), 10);
    EXPECT_EQ(zoom->GetMax(), 1000);
    EXPECT_EQ(zoom->GetValue(), 100);

    // The load row's picture is the blank placeholder, the message line's the information sign.
    EXPECT_EQ(Find<wxStaticBitmap>(CMIds::ImageSpaceIcon)->GetBitmap().GetSize(), wxSize(16, 15));
    EXPECT_EQ(Find<wxStaticBitmap>(CMIds::InfoIcon)->GetBitmap().GetSize(), wxSize(16, 16));

    // The recorder keeps the values of the layout row. The 256×256 is read there because the
    // sizers stretch the window itself.
    const layout_test::Created* image = recorder.One(CMIds::ImagePane);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->row.width, 256);
    EXPECT_EQ(image->row.height, 256);
    EXPECT_EQ(image->row.style, long(wxBORDER_SUNKEN));
    EXPECT_EQ(image->row.endpoint, 0);
}

TEST_F(ColorMatchLayoutTest, PublishedSizersReachTheirGroups)
{
    // These pointers are published by the layout function as general sizers. The cast gives null
    // both for an unset pointer and for another kind of sizer, so the next check covers both
    // cases.
    wxStaticBoxSizer* image = dynamic_cast<wxStaticBoxSizer*>(CMImageSizer);
    wxStaticBoxSizer* profile = dynamic_cast<wxStaticBoxSizer*>(CMProfileSizer);
    wxStaticBoxSizer* save = dynamic_cast<wxStaticBoxSizer*>(CMSaveSizer);
    // Must come before the labels are read, since each of the three pointers is used from here on.
    ASSERT_TRUE(image && profile && save);
    EXPECT_EQ(image->GetStaticBox()->GetLabel(), "Choose image");
    EXPECT_EQ(profile->GetStaticBox()->GetLabel(), "Choose profile");
    EXPECT_EQ(save->GetStaticBox()->GetLabel(), "Save image");
    // The parent of the box is the pane itself, not the splitter or the page.
    EXPECT_EQ(image->GetStaticBox()->GetParent(), left);
    // Holds looks through nested sizers, so these lines fix which group a control belongs to but
    // not its exact place in it.
    EXPECT_TRUE(Holds(CMImageLoadSizer, CMIds::LoadButton));
    EXPECT_TRUE(Holds(CMImageLoadSizer, CMIds::ImageNameText));
    EXPECT_TRUE(Holds(CMProfileSizer, CMIds::ProfileInfoText));
    EXPECT_TRUE(Holds(CMSaveSizer, CMIds::SaveInfoText));
    EXPECT_TRUE(Holds(CMSaveSizer, CMIds::InfoText));
    // The preview sizer is the top sizer of the right pane, not a group inside it.
    EXPECT_EQ(CMPreviewSizer, right->GetSizer());
    EXPECT_TRUE(Holds(CMImageRowSizer, CMIds::ImagePane));
}

TEST_F(ColorMatchLayoutTest, OnlyTheImageRowGrowsInTheRightPane)
{
    // Gives the page a known size, so that the measurements before and after differ in height
    // alone.
    Resize(1000, 600);
    wxWindow* imagePane = page->FindWindow(CMIds::ImagePane);
    wxWindow* zoom = page->FindWindow(CMIds::ZoomSpin);
    const int imageHeight = imagePane->GetSize().y;
    // The rectangle holds position and size, so the later comparison also notices a zoom field
    // that has merely moved.
    const wxRect zoomRect = zoom->GetRect();
    Resize(1000, 700);
    // All 100 added pixels must go to the image. If another row were growable too, it would take a
    // share and the sum would not come out.
    EXPECT_EQ(imagePane->GetSize().y, imageHeight + 100);
    EXPECT_EQ(zoom->GetRect(), zoomRect);
    // The pane may be up to 10 pixels narrower than the recorded 256, so 246 still passes.
    EXPECT_GE(imagePane->GetSize().x, 256 - 10);
    Screenshot("ColorMatch");
}
