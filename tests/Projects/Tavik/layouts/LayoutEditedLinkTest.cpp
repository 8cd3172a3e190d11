// Pages of the edited-link workflow: mode page with its source panes, settings, save.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::LayoutPageTest;

namespace
{
// Runs the layout functions of the edited-link pages on a bare test page and checks the windows
// they create, their starting values and how the space is shared out. Build fills the page, Find
// and FindWindow look up live windows by id, and recorder keeps the creation data that a live
// window is not asked for. The layout functions also publish sizers through global pointers such
// as ELModePageSizer, so a page must be built before its pointers are read. Geometry is measured
// after Resize, because sizes mean nothing until the sizers have run.
class EditedLinkLayoutTest : public LayoutPageTest
{
protected:
    // Builds the mode page and, as the main window does, the three source panes into their
    // panels (call_fit and set_sizer true), hidden; then shows the first one.
    void BuildModePage()
    {
        // The page comes first, because it creates the panels that the three panes are placed in.
        Build(TavikELModeDialogFunc);
        // The order must match the panel ids: entry i is built into the panel with id
        // CreateNewPanel + i.
        const LayoutFunction panes[] = {TavikELCreateNewDialogFunc, TavikELExistingDialogFunc,
                                        TavikELFromImageDialogFunc};
        for (int i = 0; i < 3; ++i)
        {
            // Relies on the three panel ids being consecutive. With i = 1 this must find the panel
            // for the existing link, and with i = 2 the one for the image.
            wxWindow* panel = page->FindWindow(ELModeIds::CreateNewPanel + i);
            // Leaves the helper before a missing panel could be passed on and dereferenced.
            ASSERT_NE(panel, nullptr);
            panes[i](panel, true, true);
            // Sizers give no room to hidden windows, so the panels can take turns in the same
            // place.
            panel->Hide();
        }
        // Matches the radio button that starts selected, the one for creating a new link.
        page->FindWindow(ELModeIds::CreateNewPanel)->Show();
        wxSplitterWindow* splitter = Find<wxSplitterWindow>(ELModeIds::Splitter);
        // Gravity 1.0 gives the whole change in width to the left pane when the splitter is
        // resized, so the preview on the right keeps its width.
        splitter->SetSashGravity(1.0);
        // Sets a minimum width of 550 for the left pane but passes its present minimum height
        // through unchanged.
        splitter->GetWindow1()->SetMinSize(wxSize(550, splitter->GetWindow1()->GetMinSize().y));
        // Showing, hiding and new minimum sizes do not move anything by themselves; the sizer has
        // to run again.
        ELModePageSizer->Layout();
        // The splitter needs a real width before a sash position can be set and read back
        // meaningfully.
        Resize(1100, 700);
    }
};
} // namespace

TEST_F(EditedLinkLayoutTest, ModePageStartsWithTheFirstWorkflowAndTwoUnhintedPanels)
{
    // Everything below depends on the state the helper leaves: first panel shown, other two
    // hidden, page at 1100 by 700.
    BuildModePage();
    wxSplitterWindow* splitter = Find<wxSplitterWindow>(ELModeIds::Splitter);
    wxWindow* left = splitter->GetWindow1();
    wxWindow* right = splitter->GetWindow2();
    ExpectWindows({{ELModeIds::CreateNewRadio, "wxRadioButton"},
                   {ELModeIds::ModifyExistingRadio, "wxRadioButton"},
                   {ELModeIds::FromImageRadio, "wxRadioButton"},
                   {ELModeIds::Splitter, "wxSplitterWindow"}});
    ExpectWindows({{ELModeIds::CreateNewPanel, "wxPanel"},
                   {ELModeIds::ExistingPanel, "wxPanel"},
                   {ELModeIds::FromImagePanel, "wxPanel"},
                   {ELModeIds::SelectAppText, "wxStaticText"},
                   {ELModeIds::SelectAppButton, "wxButton"},
                   {ELModeIds::SelectAppName, "wxStaticText"},
                   {ELModeIds::OpenImageText, "wxStaticText"},
                   {ELModeIds::OpenImageInfoText, "wxStaticText"},
                   {ELModeIds::EditButton, "wxButton"},
                   {ELModeIds::EditText, "wxStaticText"},
                   {ELModeIds::EditInfoButton, "VDwxBitmapButton"},
                   {ELModeIds::EditIcon, "wxStaticBitmap"},
                   {ELModeIds::EditInfoText, "wxStaticText"}},
                  left);
    ExpectWindows({{ELModeIds::ImagePane, "VDwxImagePane"}, {ELModeIds::ImageNameText, "wxStaticText"}},
                  right);

    EXPECT_TRUE(Find<wxRadioButton>(ELModeIds::CreateNewRadio)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(ELModeIds::ModifyExistingRadio)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(ELModeIds::FromImageRadio)->GetValue());
    // Selecting the third button must clear the first, which proves that they belong to one radio
    // group. In separate groups both would stay set.
    Find<wxRadioButton>(ELModeIds::FromImageRadio)->SetValue(true);
    EXPECT_FALSE(Find<wxRadioButton>(ELModeIds::CreateNewRadio)->GetValue());

    // A vertical split has an upright sash, with the two panes side by side.
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 200);
    EXPECT_NE(left->GetSizer(), nullptr);
    EXPECT_NE(right->GetSizer(), nullptr);
    // The pane has a sizer, but its minimum size was never pushed onto the window. The left pane
    // can't be checked the same way, since the helper has already given it a minimum width.
    EXPECT_EQ(right->GetMinSize(), wxDefaultSize);

    EXPECT_EQ(Find<wxStaticText>(ELModeIds::SelectAppName)->GetLabel(), "...");
    EXPECT_EQ(Find<wxStaticText>(ELModeIds::OpenImageInfoText)->GetLabel(), "ELOpenSelectImageInfo2Text");
    EXPECT_EQ(Find<wxStaticText>(ELModeIds::ImageNameText)->GetLabel(), "LoadedImageName.dummy");
    // Bitmap number and button size come from the recorded creation row, not from the live button.
    EXPECT_EQ(recorder.One(ELModeIds::EditInfoButton)->row.bitmap, 9);
    EXPECT_EQ(wxSize(recorder.One(ELModeIds::EditInfoButton)->row.width,
                     recorder.One(ELModeIds::EditInfoButton)->row.height),
              wxSize(24, 24));
    EXPECT_EQ(recorder.One(ELModeIds::ImagePane)->window->GetMinSize(), wxSize(300, 400));

    // Five information icons share one id: two here and one in each source pane.
    const auto icons = recorder.WithId(ELModeIds::StepIcon);
    // FindWindow returns a single window for an id, so windows that share one have to be counted
    // through the recorder. The count includes the source panes, and so depends on the helper
    // having built all three.
    ASSERT_EQ(icons.size(), 5u);
    for (const layout_test::Created* icon : icons)
        EXPECT_EQ(static_cast<wxStaticBitmap*>(icon->window)->GetBitmap().GetSize(), wxSize(16, 16));
    EXPECT_NE(page->FindWindow(ELModeIds::StepIcon), nullptr);
    EXPECT_EQ(recorder.WithId(ELModeIds::StepBlank).size(), 2u);

    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELModeWorkflowSizer)->GetStaticBox()->GetLabel(),
              "Select your editing workflow");
    // A sizer places windows in the coordinates of their parent, so each box must be a child of
    // the pane whose layout it belongs to, not of the page.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELEditorSizer)->GetStaticBox()->GetParent(), left);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELPreviewSizer)->GetStaticBox()->GetParent(), right);
    // The size_t cast selects the overload that takes an index. A plain 0 could also be a null
    // window or sizer pointer, and the call would be ambiguous.
    EXPECT_EQ(ELModeSplitterSizer->GetItem(size_t(0))->GetWindow(), splitter);

    // Asks for a position 20 pixels from the right edge, which the minimum pane size of 200 must
    // refuse. In a splitter 1000 wide, 980 is requested and at most 800 may come back.
    splitter->SetSashPosition(splitter->GetClientSize().x - 20);
    EXPECT_LE(splitter->GetSashPosition(), splitter->GetClientSize().x - 200);
    Screenshot("ELSelectMode");
}

TEST_F(EditedLinkLayoutTest, ModePageWithoutSetSizerOnlyReturnsItsSizer)
{
    // Calls the layout function directly, with call_fit and set_sizer both false, so that the page
    // is left without a sizer.
    wxSizer* top = TavikELModeDialogFunc(page, false, false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(page->GetSizer(), nullptr);
    EXPECT_EQ(top, ELModePageSizer);
    // A window deletes the sizer attached to it. This one was never attached, so the test owns it
    // and has to free it.
    delete top;
}

TEST_F(EditedLinkLayoutTest, SourcePanesStartEmptyAndFitTheirPanels)
{
    BuildModePage();
    wxWindow* create = page->FindWindow(ELModeIds::CreateNewPanel);
    wxWindow* existing = page->FindWindow(ELModeIds::ExistingPanel);
    wxWindow* fromImage = page->FindWindow(ELModeIds::FromImagePanel);
    ExpectWindows({{ELModeIds::CreateNewText, "wxStaticText"},
                   {ELModeIds::ColorSpaceLabel, "wxStaticText"},
                   {ELModeIds::ColorSpaceChoice, "wxChoice"}},
                  create);
    ExpectWindows({{ELModeIds::ExistingText, "wxStaticText"},
                   {ELModeIds::ExistingIcon, "wxStaticBitmap"},
                   {ELModeIds::ExistingCombo, "VDwxFilteredComboBox"}},
                  existing);
    ExpectWindows({{ELModeIds::FromImageText, "wxStaticText"},
                   {ELModeIds::FromImageInfoText, "wxStaticText"},
                   {ELModeIds::FromImageIcon, "wxStaticBitmap"},
                   {ELModeIds::OpenEditedButton, "wxButton"},
                   {ELModeIds::OpenEditedText, "wxStaticText"}},
                  fromImage);
    // call_fit and set_sizer: each panel has its sizer and the size hints from it.
    for (wxWindow* panel : {create, existing, fromImage})
    {
        ASSERT_NE(panel->GetSizer(), nullptr);
        // Fitting copies the sizer's minimum onto the panel. The page's own sizer therefore
        // reserves enough room for whichever panel is shown.
        EXPECT_EQ(panel->GetMinSize(), panel->GetSizer()->GetMinSize());
    }
    EXPECT_EQ(Items(Find<wxChoice>(ELModeIds::ColorSpaceChoice)),
              (std::vector<std::string>{"CMYK", "RGB", "GRAY", "LAB"}));
    // The four entries are present, but none is chosen for the user.
    EXPECT_EQ(Find<wxChoice>(ELModeIds::ColorSpaceChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(ELModeIds::ExistingCombo)->GetCount(), 0u);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(ELModeIds::ExistingCombo)->GetValue(), "");
    EXPECT_EQ(Find<wxStaticText>(ELModeIds::OpenEditedText)->GetLabel(), "");
    EXPECT_EQ(Find<wxStaticText>(ELModeIds::FromImageInfoText)->GetLabel(), "ELDLFromImageInfo2Text");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELCreateNewSizer)->GetStaticBox()->GetLabel(),
              "1. Create new DeviceLink");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELFromImageSizer)->GetStaticBox()->GetParent(), fromImage);
    EXPECT_EQ(ELFromImageOpenSizer->GetItemCount(), 2u);
    // Indexes count from 0, so this is the second item in the row.
    EXPECT_EQ(ELFromImageInfoSizer->GetItem(size_t(1))->GetWindow()->GetId(), ELModeIds::FromImageInfoText);
    EXPECT_EQ(ELExistingSizer->GetItemCount(), 2u);

    // Only the selected workflow's pane shows.
    create->Hide();
    fromImage->Show();
    ELModePageSizer->Layout();
    // The panes of a splitter are placed by the splitter, not by the page's sizer. If the splitter
    // keeps its size, laying out the page does not reach the swapped panels, so the pane's own
    // sizer is run here.
    page->FindWindow(ELModeIds::Splitter)->GetChildren()[0]->Layout();
    tavik_test::RunPendingEvents();
    Screenshot("ELSelectModeFromImage");
}

TEST_F(EditedLinkLayoutTest, SettingsPageStartsWithThePurifyAreaOpenAndClear)
{
    Build(TavikELSettingsDialogFunc);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    // Kept in a vector rather than passed directly, because the two loops below add to it before
    // the check.
    std::vector<layout_test::IdClass> expected = {{ELSettingsIds::HeadIcon, "wxStaticBitmap"},
                                                  {ELSettingsIds::NoteText, "wxStaticText"},
                                                  {ELSettingsIds::SourceLabel, "wxStaticText"},
                                                  {ELSettingsIds::SourceCombo, "VDwxFilteredComboBox"},
                                                  {ELSettingsIds::TargetLabel, "wxStaticText"},
                                                  {ELSettingsIds::TargetCombo, "VDwxFilteredComboBox"},
                                                  {ELSettingsIds::Swatch, "VDwxColorPane"},
                                                  {ELSettingsIds::PatchLabel, "wxStaticText"},
                                                  {ELSettingsIds::PatchCounter, "wxStaticText"},
                                                  {ELSettingsIds::DeltaELabel, "wxStaticText"},
                                                  {ELSettingsIds::DeltaEValue, "wxStaticText"},
                                                  {ELSettingsIds::InfoIcon, "wxStaticBitmap"},
                                                  {ELSettingsIds::InfoText, "wxStaticText"},
                                                  {ELSettingsIds::WarningIcon, "wxStaticBitmap"},
                                                  {ELSettingsIds::WarningText, "wxStaticText"},
                                                  {ELSettingsIds::PurifyTitle, "wxStaticText"},
                                                  {ELSettingsIds::PurifyToggleButton, "VDwxBitmapButton"},
                                                  {ELSettingsIds::PurifyNoteIcon, "wxStaticBitmap"},
                                                  {ELSettingsIds::PurifyNote, "wxStaticText"},
                                                  {ELSettingsIds::RangeLabel, "wxStaticText"},
                                                  {ELSettingsIds::RangeSlider, "wxSlider"},
                                                  {ELSettingsIds::RangeField, "wxTextCtrl"},
                                                  {ELSettingsIds::PatchesPane, "VDwxCmpColorPatchesPane"},
                                                  {ELSettingsIds::FitWidthCheck, "wxCheckBox"}};
    for (int id :
         {ELSettingsIds::SourceSpaceTitle, ELSettingsIds::SourceSpaceName, ELSettingsIds::SourceSpaceValue,
          ELSettingsIds::TargetSpaceTitle, ELSettingsIds::BeforeEditingLabel,
          ELSettingsIds::BeforeEditingName, ELSettingsIds::BeforeEditingValue,
          ELSettingsIds::AfterEditingLabel, ELSettingsIds::AfterEditingName, ELSettingsIds::AfterEditingValue,
          ELSettingsIds::WhiteLabel, ELSettingsIds::BlackLabel, ELSettingsIds::WhiteValue,
          ELSettingsIds::BlackValue})
        expected.push_back({id, "wxStaticText"});
    // Walks the ids from first to last, so the purify check boxes must keep consecutive ids with
    // no other control's id in between.
    for (int id = ELSettingsIds::PurifyBlack100Check; id <= ELSettingsIds::PurifyTriplexCheck; ++id)
        expected.push_back({id, "wxCheckBox"});
    ExpectWindows(expected);
    // Separators share one id and cannot be told apart by lookup, so their number is checked
    // instead.
    EXPECT_EQ(recorder.WithId(TavikSharedIds::Separator).size(), 3u);
    EXPECT_EQ(recorder.WithId(TavikSharedIds::GroupSeparator).size(), 1u);

    for (int id = ELSettingsIds::PurifyBlack100Check; id <= ELSettingsIds::PurifyTriplexCheck; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    // Unlike the purify boxes above, this one starts ticked.
    EXPECT_TRUE(Find<wxCheckBox>(ELSettingsIds::FitWidthCheck)->GetValue());
    wxSlider* range = Find<wxSlider>(ELSettingsIds::RangeSlider);
    EXPECT_EQ(range->GetMin(), 0);
    EXPECT_EQ(range->GetMax(), 100);
    EXPECT_EQ(range->GetValue(), 0);
    // Slider and text field show the same quantity and must start in agreement, at 0.
    EXPECT_EQ(Find<wxTextCtrl>(ELSettingsIds::RangeField)->GetValue(), "0");
    EXPECT_EQ(Find<wxStaticText>(ELSettingsIds::SourceSpaceValue)->GetLabel(), "-\n");
    // The width is fixed: it is 250 even though the starting text is much shorter.
    EXPECT_EQ(Find<wxStaticText>(ELSettingsIds::BeforeEditingValue)->GetSize().x, 250);
    EXPECT_EQ(Find<VDwxFilteredComboBox>(ELSettingsIds::SourceCombo)->GetCount(), 0u);
    EXPECT_EQ(Find<wxStaticBitmap>(ELSettingsIds::WarningIcon)->GetBitmap().GetSize(),
              wxSize(16, 16)); // warning sign
    const layout_test::Created* toggle = recorder.One(ELSettingsIds::PurifyToggleButton);
    EXPECT_EQ(toggle->row.bitmap, 10815); // pointing up: the area is open
    EXPECT_EQ(wxSize(toggle->row.width, toggle->row.height), wxSize(18, 18));
    const layout_test::Created* swatch = recorder.One(ELSettingsIds::Swatch);
    // Compares addresses, not colour values: the row must point at the shared LayoutGrey object
    // itself, and an equal colour stored elsewhere would fail.
    EXPECT_EQ(swatch->row.lineColour, &tavik_layout::LayoutGrey);
    EXPECT_EQ(swatch->row.fillColour, &tavik_layout::LayoutGrey);
    EXPECT_EQ(swatch->window->GetSize(), wxSize(160, 160));

    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELPatchInfoSizer)->GetStaticBox()->GetLabel(),
              "Patch Information");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELInformationSizer)->GetStaticBox()->GetLabel(), "Information");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ELExceptionsSizer)->GetStaticBox()->GetLabel(), "");
    EXPECT_EQ(ELPatchesSizer->GetItem(size_t(0))->GetWindow()->GetId(), ELSettingsIds::PatchesPane);

    // Wider: the combo boxes and the right column grow, the left column keeps its width.
    // Taller: the patch pane grows, and the purify area stays at the bottom on the left.
    Resize(1150, 760);
    wxWindow* source = page->FindWindow(ELSettingsIds::SourceCombo);
    wxWindow* patches = page->FindWindow(ELSettingsIds::PatchesPane);
    wxWindow* whiteLabel = page->FindWindow(ELSettingsIds::WhiteLabel);
    wxWindow* range2 = page->FindWindow(ELSettingsIds::RangeSlider);
    // Sizes and positions at 1150 by 760 are the baseline; the next Resize adds exactly 100 in
    // both directions.
    const wxSize sourceSize = source->GetSize(), patchSize = patches->GetSize();
    const int leftX = whiteLabel->GetPosition().x;
    // Distance from the slider to the bottom edge of the page. It stays constant only if the
    // slider moves down by as much as the page grows.
    const int rangeBottomGap = page->GetClientSize().y - range2->GetRect().GetBottom();
    Resize(1250, 860);
    // The source combo box takes half of the 100 extra pixels.
    EXPECT_EQ(source->GetSize().x, sourceSize.x + 50);
    // The patch pane takes the full 100 in width and, on the next line, in height.
    EXPECT_EQ(patches->GetSize().x, patchSize.x + 100);
    EXPECT_EQ(patches->GetSize().y, patchSize.y + 100);
    EXPECT_EQ(whiteLabel->GetPosition().x, leftX);
    EXPECT_EQ(page->GetClientSize().y - range2->GetRect().GetBottom(), rangeBottomGap);
    // Back to the baseline size, so that the picture does not show the enlarged page.
    Resize(1150, 760);
    Screenshot("ELSettings");
}

TEST_F(EditedLinkLayoutTest, SavePageStartsClearAndSharesWidthWithItsSpacers)
{
    wxSizer* top = Build(TavikELSaveDialogFunc);
    ExpectWindows({{ELSaveIds::NameLabel, "wxStaticText"},
                   {ELSaveIds::NameField, "wxTextCtrl"},
                   {ELSaveIds::NamingLink, "wxGenericHyperlinkCtrl"},
                   {ELSaveIds::FormatLabel, "wxStaticText"},
                   {ELSaveIds::FormatChoice, "wxChoice"},
                   {ELSaveIds::SizeLabel, "wxStaticText"},
                   {ELSaveIds::SizeChoice, "wxChoice"},
                   {ELSaveIds::ProfileReportCheck, "wxCheckBox"},
                   {ELSaveIds::ReprofilerReportCheck, "wxCheckBox"},
                   {ELSaveIds::PreviewProfileCheck, "wxCheckBox"},
                   {ELSaveIds::EmbedProfilesCheck, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(ELSaveIds::NameField)->GetValue(), "");
    EXPECT_EQ(Items(Find<wxChoice>(ELSaveIds::FormatChoice)), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(ELSaveIds::FormatChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(ELSaveIds::SizeChoice)->GetCount(), 0u);
    // The loop covers the four check boxes listed above, as long as their ids stay consecutive and
    // in this order.
    for (int id = ELSaveIds::ProfileReportCheck; id <= ELSaveIds::EmbedProfilesCheck; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    EXPECT_EQ(ELSavePageSizer, top);
    // The group is nested in a row sizer as its first item, rather than being placed in the page
    // sizer directly.
    EXPECT_EQ(ELFurtherProcessingRowSizer->GetItem(size_t(0))->GetSizer(), ELFurtherProcessingSizer);

    // Lays the page out once, so that the widths saved below are real starting values.
    Resize(800, 500);
    wxWindow* name = page->FindWindow(ELSaveIds::NameField);
    wxWindow* link = page->FindWindow(ELSaveIds::NamingLink);
    wxWindow* format = page->FindWindow(ELSaveIds::FormatChoice);
    const int nameWidth = name->GetSize().x, linkWidth = link->GetSize().x, formatWidth = format->GetSize().x;
    Resize(870, 500); // the form gains 5/7 of 70 = 50
    // The name field takes the form's whole gain of 50. The tolerance of 1 allows for rounding
    // when the sizer divides pixels by proportion.
    EXPECT_NEAR(name->GetSize().x, nameWidth + 50, 1);
    // The link keeps its width, so it takes nothing from the field's gain.
    EXPECT_EQ(link->GetSize().x, linkWidth);
    // The format choice gets half of the form's 50.
    EXPECT_NEAR(format->GetSize().x, formatWidth + 25, 1);
    Screenshot("ELSave");
}
