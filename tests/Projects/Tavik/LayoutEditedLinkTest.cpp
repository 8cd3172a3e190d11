// Pages of the edited-link workflow: mode page with its source panes, settings, save.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "VDwxFilteredComboBox.h"
#include "VDwxTavik_wdr.h"

using layout_test::LayoutPageTest;

namespace
{
// The mode page is the one page here that needs assembling from several build functions, so its
// steps sit in a helper and not in SetUp. Tests of the settings and save pages call Build directly
// and skip that work.
class EditedLinkLayoutTest : public LayoutPageTest
{
protected:
    // Builds the mode page and, as the main window does, the three source panes into their
    // panels (call_fit and set_sizer true), hidden; then shows the first one.
    void BuildModePage()
    {
        // The outer page has to exist first, because the loop below looks up the panels it
        // creates.
        Build(TavikELModeDialogFunc);
        // The order must match the panel ids: index 0 goes into 10470, 1 into 10471 and 2 into
        // 10472. Swapping two entries would put a pane into the wrong workflow's panel.
        const LayoutFunction panes[] = {TavikELCreateNewDialogFunc, TavikELExistingDialogFunc,
                                        TavikELFromImageDialogFunc};
        for (int i = 0; i < 3; ++i)
        {
            wxWindow* panel = page->FindWindow(10470 + i);
            // A failed assertion returns from this helper only; the test that called it carries on
            // with its next line.
            ASSERT_NE(panel, nullptr);
            panes[i](panel, true, true);
            panel->Hide();
        }
        page->FindWindow(10470)->Show();
        wxSplitterWindow* splitter = Find<wxSplitterWindow>(10457);
        // With a gravity of 1.0 the left pane takes the whole change in width when the splitter is
        // resized.
        splitter->SetSashGravity(1.0);
        // Raises the minimum width to 550 and keeps the height already set. It comes after the
        // panes are built and before the Layout call, which then works with the new minimum.
        splitter->GetWindow1()->SetMinSize(wxSize(550, splitter->GetWindow1()->GetMinSize().y));
        ELModePageSizer->Layout();
        Resize(1100, 700);
    }
};
} // namespace

// Checks the assembled mode page: which window sits on which pane, the start values, and the
// sizers published for other code. Ids 10458 and 10474 occur more than once, so they are missing
// from the lists and counted through the recorder instead.
TEST_F(EditedLinkLayoutTest, ModePageStartsWithTheFirstWorkflowAndTwoUnhintedPanels)
{
    BuildModePage();
    wxSplitterWindow* splitter = Find<wxSplitterWindow>(10457);
    wxWindow* left = splitter->GetWindow1();
    wxWindow* right = splitter->GetWindow2();
    ExpectWindows({{10454, "wxRadioButton"},
                   {10455, "wxRadioButton"},
                   {10456, "wxRadioButton"},
                   {10457, "wxSplitterWindow"}});
    ExpectWindows({{10470, "wxPanel"},
                   {10471, "wxPanel"},
                   {10472, "wxPanel"},
                   {10473, "wxStaticText"},
                   {10475, "wxButton"},
                   {10476, "wxStaticText"},
                   {10477, "wxStaticText"},
                   {10478, "wxStaticText"},
                   {10479, "wxButton"},
                   {10480, "wxStaticText"},
                   {10481, "VDwxBitmapButton"},
                   {10482, "wxStaticBitmap"},
                   {10483, "wxStaticText"}},
                  left);
    ExpectWindows({{10484, "VDwxImagePane"}, {10485, "wxStaticText"}}, right);

    EXPECT_TRUE(Find<wxRadioButton>(10454)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(10455)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(10456)->GetValue());
    // The third button is chosen to show that it shares a group with the first, which must then be
    // cleared.
    Find<wxRadioButton>(10456)->SetValue(true);
    EXPECT_FALSE(Find<wxRadioButton>(10454)->GetValue());

    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 200);
    EXPECT_NE(left->GetSizer(), nullptr);
    EXPECT_NE(right->GetSizer(), nullptr);
    // The right pane has a sizer but no minimum size of its own, unlike the source panels, which
    // take theirs from their sizers.
    EXPECT_EQ(right->GetMinSize(), wxDefaultSize);

    EXPECT_EQ(Find<wxStaticText>(10476)->GetLabel(), "...");
    EXPECT_EQ(Find<wxStaticText>(10478)->GetLabel(), "ELOpenSelectImageInfo2Text");
    EXPECT_EQ(Find<wxStaticText>(10485)->GetLabel(), "LoadedImageName.dummy");
    EXPECT_EQ(recorder.One(10481)->row.bitmap, 9);
    // This is the size recorded when the button was created; the image pane's size on the next
    // line is read from the window itself.
    EXPECT_EQ(wxSize(recorder.One(10481)->row.width, recorder.One(10481)->row.height), wxSize(24, 24));
    EXPECT_EQ(recorder.One(10484)->window->GetMinSize(), wxSize(300, 400));

    // Five information icons share one id: two here and one in each source pane.
    const auto icons = recorder.WithId(10458);
    // The count is asserted before the loop, so a missing icon cannot pass unnoticed just because
    // the remaining ones have the right size.
    ASSERT_EQ(icons.size(), 5u);
    for (const layout_test::Created* icon : icons)
        EXPECT_EQ(static_cast<wxStaticBitmap*>(icon->window)->GetBitmap().GetSize(), wxSize(16, 16));
    EXPECT_NE(page->FindWindow(10458), nullptr);
    EXPECT_EQ(recorder.WithId(10474).size(), 2u);

    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELModeWorkflowSizer)->GetStaticBox()->GetLabel(),
              "Select your editing workflow");
    // A static box must be a child of the pane it is drawn on, so the parent is checked here and
    // not just the heading.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELEditorSizer)->GetStaticBox()->GetParent(), left);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELPreviewSizer)->GetStaticBox()->GetParent(), right);
    EXPECT_EQ(ELModeSplitterSizer->GetItem(size_t(0))->GetWindow(), splitter);

    // Asks for a right pane of at most 20 pixels. With a client width of 1000 the request is 980,
    // and the minimum of 200 must hold the sash at 800 or below.
    splitter->SetSashPosition(splitter->GetClientSize().x - 20);
    EXPECT_LE(splitter->GetSashPosition(), splitter->GetClientSize().x - 200);
    Screenshot("ELSelectMode");
}

// Calls the build function directly with call_fit and set_sizer both false. The controls are
// created on the page and the sizer is published and returned, but the page does not take it over.
TEST_F(EditedLinkLayoutTest, ModePageWithoutSetSizerOnlyReturnsItsSizer)
{
    wxSizer* top = TavikELModeDialogFunc(page, false, false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(page->GetSizer(), nullptr);
    EXPECT_EQ(top, ELModePageSizer);
    // A window deletes the sizer that was set on it. This one was not set, so the test owns it and
    // has to delete it; ELModePageSizer points to the same object and must not be used afterwards.
    delete top;
}

TEST_F(EditedLinkLayoutTest, SourcePanesStartEmptyAndFitTheirPanels)
{
    BuildModePage();
    wxWindow* create = page->FindWindow(10470);
    wxWindow* existing = page->FindWindow(10471);
    wxWindow* fromImage = page->FindWindow(10472);
    ExpectWindows({{10459, "wxStaticText"}, {10460, "wxStaticText"}, {10461, "wxChoice"}}, create);
    ExpectWindows({{10462, "wxStaticText"}, {10463, "wxStaticBitmap"}, {10464, "VDwxFilteredComboBox"}},
                  existing);
    ExpectWindows({{10465, "wxStaticText"},
                   {10466, "wxStaticText"},
                   {10467, "wxStaticBitmap"},
                   {10468, "wxButton"},
                   {10469, "wxStaticText"}},
                  fromImage);
    // call_fit and set_sizer: each panel has its sizer and the size hints from it.
    for (wxWindow* panel : {create, existing, fromImage})
    {
        // Asserted, not expected, because the next line dereferences the sizer.
        ASSERT_NE(panel->GetSizer(), nullptr);
        // The minimum size must equal the sizer's own, which is what passing true for both flags
        // is meant to leave behind on each panel.
        EXPECT_EQ(panel->GetMinSize(), panel->GetSizer()->GetMinSize());
    }
    EXPECT_EQ(Items(Find<wxChoice>(10461)), (std::vector<std::string>{"CMYK", "RGB", "GRAY", "LAB"}));
    EXPECT_EQ(Find<wxChoice>(10461)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(10464)->GetCount(), 0u);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(10464)->GetValue(), "");
    EXPECT_EQ(Find<wxStaticText>(10469)->GetLabel(), "");
    EXPECT_EQ(Find<wxStaticText>(10466)->GetLabel(), "ELDLFromImageInfo2Text");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELCreateNewSizer)->GetStaticBox()->GetLabel(),
              "1. Create new DeviceLink");
    // Because the box is a child of the panel, hiding the panel hides the group with it.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELFromImageSizer)->GetStaticBox()->GetParent(), fromImage);
    EXPECT_EQ(ELFromImageOpenSizer->GetItemCount(), 2u);
    EXPECT_EQ(ELFromImageInfoSizer->GetItem(size_t(1))->GetWindow()->GetId(), 10466);
    EXPECT_EQ(ELExistingSizer->GetItemCount(), 2u);

    // Only the selected workflow's pane shows.
    create->Hide();
    fromImage->Show();
    ELModePageSizer->Layout();
    page->FindWindow(10457)->GetChildren()[0]->Layout();
    tavik_test::RunPendingEvents();
    Screenshot("ELSelectModeFromImage");
}

TEST_F(EditedLinkLayoutTest, SettingsPageStartsWithThePurifyAreaOpenAndClear)
{
    Build(TavikELSettingsDialogFunc);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    std::vector<layout_test::IdClass> expected = {{10486, "wxStaticBitmap"},
                                                  {10487, "wxStaticText"},
                                                  {10488, "wxStaticText"},
                                                  {10489, "VDwxFilteredComboBox"},
                                                  {10490, "wxStaticText"},
                                                  {10491, "VDwxFilteredComboBox"},
                                                  {10495, "VDwxColorPane"},
                                                  {10503, "wxStaticText"},
                                                  {10504, "wxStaticText"},
                                                  {10505, "wxStaticText"},
                                                  {10506, "wxStaticText"},
                                                  {10511, "wxStaticBitmap"},
                                                  {10512, "wxStaticText"},
                                                  {10513, "wxStaticBitmap"},
                                                  {10514, "wxStaticText"},
                                                  {10515, "wxStaticText"},
                                                  {10516, "VDwxBitmapButton"},
                                                  {10517, "wxStaticBitmap"},
                                                  {10518, "wxStaticText"},
                                                  {10528, "wxStaticText"},
                                                  {10529, "wxSlider"},
                                                  {10530, "wxTextCtrl"},
                                                  {10531, "VDwxCmpColorPatchesPane"},
                                                  {10532, "wxCheckBox"}};
    // These 14 texts and the nine check boxes below complete the list: with the 24 rows above they
    // cover the ids 10486 to 10532, 47 in total, without a gap.
    for (int id :
         {10492, 10493, 10494, 10496, 10497, 10498, 10499, 10500, 10501, 10502, 10507, 10508, 10509, 10510})
        expected.push_back({id, "wxStaticText"});
    for (int id = 10519; id <= 10527; ++id)
        expected.push_back({id, "wxCheckBox"});
    ExpectWindows(expected);
    // Ids that are shared between pages are counted here. 10313 occurs once on this page but twice
    // on the device-link exceptions tab, so the counts belong to the page and not to the id.
    EXPECT_EQ(recorder.WithId(10249).size(), 3u);
    EXPECT_EQ(recorder.WithId(10313).size(), 1u);

    for (int id = 10519; id <= 10527; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    // The one check box on this page that starts ticked; the nine before it start clear.
    EXPECT_TRUE(Find<wxCheckBox>(10532)->GetValue());
    wxSlider* range = Find<wxSlider>(10529);
    EXPECT_EQ(range->GetMin(), 0);
    EXPECT_EQ(range->GetMax(), 100);
    EXPECT_EQ(range->GetValue(), 0);
    EXPECT_EQ(Find<wxTextCtrl>(10530)->GetValue(), "0");
    // The line break is part of the label, so a label of just a dash would fail.
    EXPECT_EQ(Find<wxStaticText>(10494)->GetLabel(), "-\n");
    EXPECT_EQ(Find<wxStaticText>(10499)->GetSize().x, 250);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(10489)->GetCount(), 0u);
    EXPECT_EQ(Find<wxStaticBitmap>(10513)->GetBitmap().GetSize(), wxSize(16, 16)); // warning sign
    const layout_test::Created* toggle = recorder.One(10516);
    EXPECT_EQ(toggle->row.bitmap, 10815); // pointing up: the area is open
    EXPECT_EQ(wxSize(toggle->row.width, toggle->row.height), wxSize(18, 18));
    const layout_test::Created* swatch = recorder.One(10495);
    // Compares addresses, not colour values: the row has to refer to the shared LayoutGrey object,
    // and another colour of the same shade would fail.
    EXPECT_EQ(swatch->row.lineColour, &tavik_layout::LayoutGrey);
    EXPECT_EQ(swatch->row.fillColour, &tavik_layout::LayoutGrey);
    EXPECT_EQ(swatch->window->GetSize(), wxSize(160, 160));

    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELPatchInfoSizer)->GetStaticBox()->GetLabel(),
              "Patch Information");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELInformationSizer)->GetStaticBox()->GetLabel(), "Information");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELExceptionsSizer)->GetStaticBox()->GetLabel(), "");
    EXPECT_EQ(ELPatchesSizer->GetItem(size_t(0))->GetWindow()->GetId(), 10531);

    // Wider: the combo boxes and the right column grow, the left column keeps its width.
    // Taller: the patch pane grows, and the purify area stays at the bottom on the left.
    Resize(1150, 760);
    wxWindow* source = page->FindWindow(10489);
    wxWindow* patches = page->FindWindow(10531);
    wxWindow* whiteLabel = page->FindWindow(10507);
    wxWindow* range2 = page->FindWindow(10529);
    const wxSize sourceSize = source->GetSize(), patchSize = patches->GetSize();
    const int leftX = whiteLabel->GetPosition().x;
    // The gap between the slider's bottom edge and the bottom of the page. Keeping it equal while
    // the page grows by 100 means that the slider has to move down by the same 100 pixels.
    const int rangeBottomGap = page->GetClientSize().y - range2->GetRect().GetBottom();
    Resize(1250, 860);
    // Of the 100 extra pixels of width, this combo box gets half, while the patch pane gets the
    // full amount in both directions.
    EXPECT_EQ(source->GetSize().x, sourceSize.x + 50);
    EXPECT_EQ(patches->GetSize().x, patchSize.x + 100);
    EXPECT_EQ(patches->GetSize().y, patchSize.y + 100);
    EXPECT_EQ(whiteLabel->GetPosition().x, leftX);
    EXPECT_EQ(page->GetClientSize().y - range2->GetRect().GetBottom(), rangeBottomGap);
    // Returns to the first size so that the screenshot does not depend on the enlarged one.
    Resize(1150, 760);
    Screenshot("ELSettings");
}

TEST_F(EditedLinkLayoutTest, SavePageStartsClearAndSharesWidthWithItsSpacers)
{
    wxSizer* top = Build(TavikELSaveDialogFunc);
    ExpectWindows({{10533, "wxStaticText"},
                   {10534, "wxTextCtrl"},
                   {10535, "wxGenericHyperlinkCtrl"},
                   {10536, "wxStaticText"},
                   {10537, "wxChoice"},
                   {10538, "wxStaticText"},
                   {10539, "wxChoice"},
                   {10540, "wxCheckBox"},
                   {10541, "wxCheckBox"},
                   {10542, "wxCheckBox"},
                   {10543, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(10534)->GetValue(), "");
    EXPECT_EQ(Items(Find<wxChoice>(10537)), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(10537)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(10539)->GetCount(), 0u);
    // Unlike the device-link save page, where the check boxes must also be shown, this page checks
    // just that they start clear.
    for (int id = 10540; id <= 10543; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    EXPECT_EQ(ELSavePageSizer, top);
    EXPECT_EQ(ELFurtherProcessingRowSizer->GetItem(size_t(0))->GetSizer(), ELFurtherProcessingSizer);

    // The height stays at 500 for both measurements, so the differences below come from the width
    // alone.
    Resize(800, 500);
    wxWindow* name = page->FindWindow(10534);
    wxWindow* link = page->FindWindow(10535);
    wxWindow* format = page->FindWindow(10537);
    const int nameWidth = name->GetSize().x, linkWidth = link->GetSize().x, formatWidth = format->GetSize().x;
    Resize(870, 500); // the form gains 5/7 of 70 = 50
    // The name field takes the whole gain of the form, and the format choice half of it, 25. One
    // pixel of tolerance allows for the rounding when the sizer splits whole pixels; the link
    // takes no share and must match exactly.
    EXPECT_NEAR(name->GetSize().x, nameWidth + 50, 1);
    EXPECT_EQ(link->GetSize().x, linkWidth);
    EXPECT_NEAR(format->GetSize().x, formatWidth + 25, 1);
    Screenshot("ELSave");
}
