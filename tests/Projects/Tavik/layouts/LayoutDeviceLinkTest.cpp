// Pages of the device-link workflow: profiles pane, rendering and exceptions tabs, save page.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::LayoutPageTest;

namespace
{
// Adds nothing to the base fixture. It gives these tests a suite name of their own, and page,
// recorder, Build and Find are inherited.
class DeviceLinkLayoutTest : public LayoutPageTest
{
};

// The expected range of a slider and the id of its text field. There is no start value, because
// the sliders listed with it all start at 0.
struct SliderFacts
{
    int id, min, max, field;
};
} // namespace

TEST_F(DeviceLinkLayoutTest, ProfilesPaneStartsEmptyAndWidensOnlyItsMiddleColumn)
{
    Build(TavikDLProfilesDialogFunc);
    // The layout must leave the page without a minimum size of its own, so that whatever holds the
    // pane decides how large it is.
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    ExpectWindows({{DLProfilesIds::SourceLabel, "wxStaticText"},
                   {DLProfilesIds::SourceCombo, "VDwxFilteredComboBox"},
                   {DLProfilesIds::SourceSpaceText, "wxStaticText"},
                   {DLProfilesIds::DestinationLabel, "wxStaticText"},
                   {DLProfilesIds::DestinationCombo, "VDwxFilteredComboBox"},
                   {DLProfilesIds::DestinationSpaceText, "wxStaticText"},
                   {DLProfilesIds::ModeLabel, "wxStaticText"},
                   {DLProfilesIds::ModeChoice, "wxChoice"},
                   {DLProfilesIds::EditButton, "wxButton"},
                   {DLProfilesIds::InfoIcon, "wxStaticBitmap"},
                   {DLProfilesIds::InfoText, "wxStaticText"}});
    // The number of entries and the text are checked separately, since an empty list does not rule
    // out text in the edit field.
    for (int id : {DLProfilesIds::SourceCombo, DLProfilesIds::DestinationCombo})
    {
        VDwxFilteredComboBox* combo = Find<VDwxFilteredComboBox>(id);
        EXPECT_EQ(combo->GetCount(), 0u);
        EXPECT_EQ(combo->GetValue(), "");
    }
    EXPECT_EQ(Find<wxChoice>(DLProfilesIds::ModeChoice)->GetCount(), 0u);
    // The three texts are filled in later, so they must exist with an empty label from the start.
    for (int id :
         {DLProfilesIds::SourceSpaceText, DLProfilesIds::DestinationSpaceText, DLProfilesIds::InfoText})
        EXPECT_EQ(Find<wxStaticText>(id)->GetLabel(), "") << id;
    // 16×15 is the size of the blank placeholder picture, so the icon takes up its room without
    // showing a sign.
    EXPECT_EQ(Find<wxStaticBitmap>(DLProfilesIds::InfoIcon)->GetBitmap().GetSize(), wxSize(16, 15));

    // Sets the starting point for the comparison. The second size differs in width only, by 300
    // pixels.
    Resize(800, 500);
    wxWindow* label = page->FindWindow(DLProfilesIds::SourceLabel);
    wxWindow* edit = page->FindWindow(DLProfilesIds::EditButton);
    wxWindow* source = page->FindWindow(DLProfilesIds::SourceCombo);
    wxWindow* mode = page->FindWindow(DLProfilesIds::ModeChoice);
    const int labelWidth = label->GetSize().x, editWidth = edit->GetSize().x;
    const int sourceWidth = source->GetSize().x, modeWidth = mode->GetSize().x;
    Resize(1100, 500);
    EXPECT_EQ(label->GetSize().x, labelWidth);
    EXPECT_EQ(edit->GetSize().x, editWidth);
    // The extra width must reach the combo box and the choice, which share the middle column,
    // while the label and the button keep theirs.
    EXPECT_GT(source->GetSize().x, sourceWidth);
    EXPECT_GT(mode->GetSize().x, modeWidth);
    Screenshot("DLProfiles");
}

TEST_F(DeviceLinkLayoutTest, RenderingTabStartsEmptyWithSlidersInTheMiddle)
{
    Build(TavikDLCustomMode2aDialogFunc);
    ExpectWindows({{DLRenderingIds::ModeLabel, "wxStaticText"},
                   {DLRenderingIds::ModeChoice, "wxChoice"},
                   {DLRenderingIds::Intent1Choice, "wxChoice"},
                   {DLRenderingIds::Intent2Choice, "wxChoice"},
                   {DLRenderingIds::MergeLabel, "wxStaticText"},
                   {DLRenderingIds::MergeSlider, "wxSlider"},
                   {DLRenderingIds::MergeField, "wxTextCtrl"},
                   {DLRenderingIds::AdvancedTitle, "wxStaticText"},
                   {DLRenderingIds::AdvancedChoice, "wxChoice"},
                   {DLRenderingIds::AdvancedSlider, "wxSlider"},
                   {DLRenderingIds::AdvancedField, "wxTextCtrl"},
                   {DLRenderingIds::GrayBalanceLabel, "wxStaticText"},
                   {DLRenderingIds::GrayBalanceSlider, "wxSlider"},
                   {DLRenderingIds::CoolerLabel, "wxStaticText"},
                   {DLRenderingIds::WarmerLabel, "wxStaticText"},
                   {DLRenderingIds::GrayBalanceField, "wxTextCtrl"},
                   {DLRenderingIds::AdditionalProfileLabel, "wxStaticText"},
                   {DLRenderingIds::AdditionalProfileCombo, "VDwxFilteredComboBox"},
                   {DLRenderingIds::G7Check, "wxCheckBox"},
                   {DLRenderingIds::GraphPane, "VDwxGraphPane"}});
    // Both separators have the same id, so they are counted through the recorder. A lookup by id
    // could return just one of them.
    EXPECT_EQ(recorder.WithId(TavikSharedIds::Separator).size(), 2u);
    for (int id : {DLRenderingIds::ModeChoice, DLRenderingIds::Intent1Choice, DLRenderingIds::Intent2Choice,
                   DLRenderingIds::AdvancedChoice})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    // The value 0 lies at the lower end of the first range and in the middle of the other two.
    // Those two can therefore be moved both ways from their start.
    const SliderFacts sliders[] = {
        {DLRenderingIds::MergeSlider, 0, 100, DLRenderingIds::MergeField},
        {DLRenderingIds::AdvancedSlider, -20, 20, DLRenderingIds::AdvancedField},
        {DLRenderingIds::GrayBalanceSlider, -10, 10, DLRenderingIds::GrayBalanceField}};
    for (const SliderFacts& s : sliders)
    {
        wxSlider* slider = Find<wxSlider>(s.id);
        EXPECT_EQ(slider->GetMin(), s.min) << s.id;
        EXPECT_EQ(slider->GetMax(), s.max) << s.id;
        EXPECT_EQ(slider->GetValue(), 0) << s.id;
        // The fields must agree with their sliders from the beginning, before any event has copied
        // a value across.
        EXPECT_EQ(Find<wxTextCtrl>(s.field)->GetValue(), "0") << s.field;
    }
    EXPECT_FALSE(Find<wxCheckBox>(DLRenderingIds::G7Check)->GetValue());
    EXPECT_EQ(Find<VDwxFilteredComboBox>(DLRenderingIds::AdditionalProfileCombo)->GetCount(), 0u);
    // The cast is unchecked and relies on the layout publishing a static box sizer under this
    // name, as it does for the corrections group below.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLRenderingSizer)->GetStaticBox()->GetLabel(),
              "Rendering method");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLCorrectionsSizer)->GetStaticBox()->GetLabel(), "Corrections");

    // The left column takes the extra width; the graph keeps 500×300.
    wxWindow* graph = page->FindWindow(DLRenderingIds::GraphPane);
    wxWindow* merge = page->FindWindow(DLRenderingIds::MergeSlider);
    // Fixes the first size before measuring, because the width after Build alone depends on the
    // window's start size.
    Resize(1000, 600);
    const int mergeWidth = merge->GetSize().x;
    Resize(1200, 600);
    EXPECT_EQ(graph->GetSize(), wxSize(500, 300));
    // All 200 added pixels must reach the slider. A second growable column, or a graph that
    // stretched, would take part of them.
    EXPECT_EQ(merge->GetSize().x, mergeWidth + 200);
    // The screenshot gets a size of its own, after the measurements are finished.
    Resize(1100, 650);
    Screenshot("DLRendering");
}

TEST_F(DeviceLinkLayoutTest, ExceptionsTabStartsAutomaticWithAllSwitchesClear)
{
    Build(TavikDLCustomMode2bDialogFunc);
    // The individual windows are listed by name and the check boxes are appended by the loop
    // below, so that the whole tab is checked in one call.
    std::vector<layout_test::IdClass> expected = {{DLExceptionsIds::ModeLabel, "wxStaticText"},
                                                  {DLExceptionsIds::AutomaticRadio, "wxRadioButton"},
                                                  {DLExceptionsIds::CustomRadio, "wxRadioButton"},
                                                  {DLExceptionsIds::RangeLabel, "wxStaticText"},
                                                  {DLExceptionsIds::RangeSlider, "wxSlider"},
                                                  {DLExceptionsIds::RangeField, "wxTextCtrl"},
                                                  {DLExceptionsIds::HighlightsChoice, "wxChoice"},
                                                  {DLExceptionsIds::HighlightsSpin, "wxSpinCtrl"},
                                                  {DLExceptionsIds::PatchesLabel, "wxStaticText"},
                                                  {DLExceptionsIds::PatchesPane, "VDwxColorPatchesExPane"}};
    // Relies on the check box ids being consecutive between these two. An id of another kind of
    // control inserted in that range would fail here, as would an unused number.
    for (int id = DLExceptionsIds::TriplexCheck; id <= DLExceptionsIds::Black400ToBlackCheck; ++id)
        expected.push_back({id, "wxCheckBox"});
    ExpectWindows(expected);
    EXPECT_EQ(recorder.WithId(TavikSharedIds::GroupSeparator).size(), 2u);

    EXPECT_TRUE(Find<wxRadioButton>(DLExceptionsIds::AutomaticRadio)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(DLExceptionsIds::CustomRadio)->GetValue());
    // Setting one button must clear the other, which shows that the two belong to the same radio
    // group. Only the radio buttons have changed when the checks below run.
    Find<wxRadioButton>(DLExceptionsIds::CustomRadio)->SetValue(true);
    EXPECT_FALSE(Find<wxRadioButton>(DLExceptionsIds::AutomaticRadio)->GetValue());
    for (int id = DLExceptionsIds::TriplexCheck; id <= DLExceptionsIds::Black400ToBlackCheck; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    // The range begins at 1, so the field cannot hold 0 and starts at its lowest value.
    wxSpinCtrl* spin = Find<wxSpinCtrl>(DLExceptionsIds::HighlightsSpin);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 20);
    EXPECT_EQ(spin->GetValue(), 1);
    wxSlider* range = Find<wxSlider>(DLExceptionsIds::RangeSlider);
    EXPECT_EQ(range->GetMin(), 0);
    EXPECT_EQ(range->GetMax(), 100);
    EXPECT_EQ(Find<wxTextCtrl>(DLExceptionsIds::RangeField)->GetValue(), "0");
    EXPECT_EQ(Find<wxChoice>(DLExceptionsIds::HighlightsChoice)->GetCount(), 0u);

    // The recorded row gives the creation values and the window that came out of it, and both are
    // checked here.
    const layout_test::Created* patches = recorder.One(DLExceptionsIds::PatchesPane);
    ASSERT_NE(patches, nullptr);
    EXPECT_EQ(patches->row.endpoint, -1);
    // Read before the page is resized, so this is the size that the pane has after the build.
    EXPECT_EQ(patches->window->GetSize(), wxSize(360, 360));
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLHighlightsSizer)->GetStaticBox()->GetLabel(), "Highlights");

    // The indented blocks stand 20 pixels in under their headings.
    Resize(1100, 650);
    // Positions are taken relative to the page, so that controls with different parents could
    // still be compared. With a heading at 10, the first primary must stand at 30 or further in.
    const int primaries =
        layout_test::RectOnPage(page->FindWindow(DLExceptionsIds::PurePrimariesCheck), page).x;
    EXPECT_GE(layout_test::RectOnPage(page->FindWindow(DLExceptionsIds::PrimaryCCheck), page).x,
              primaries + 20);
    const int secondaries =
        layout_test::RectOnPage(page->FindWindow(DLExceptionsIds::PureSecondariesCheck), page).x;
    // Here the indent must be exactly 20 pixels, whereas the primaries above may stand further in.
    EXPECT_EQ(layout_test::RectOnPage(page->FindWindow(DLExceptionsIds::SecondaryMYCheck), page).x,
              secondaries + 20);
    Screenshot("DLExceptions");
}

TEST_F(DeviceLinkLayoutTest, SavePageStartsClearAndWidensOnlyTheNameField)
{
    // The returned sizer is the top one of the page. It is kept because the grid is reached
    // through it below.
    wxSizer* top = Build(TavikDLSaveDialogFunc);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    ExpectWindows({{DLSaveIds::NameLabel, "wxStaticText"},
                   {DLSaveIds::NameField, "wxTextCtrl"},
                   {DLSaveIds::NamingLink, "wxGenericHyperlinkCtrl"},
                   {DLSaveIds::FormatLabel, "wxStaticText"},
                   {DLSaveIds::FormatChoice, "wxChoice"},
                   {DLSaveIds::SizeLabel, "wxStaticText"},
                   {DLSaveIds::SizeChoice, "wxChoice"},
                   {DLSaveIds::ProfileReportCheck, "wxCheckBox"},
                   {DLSaveIds::ReprofilerReportCheck, "wxCheckBox"},
                   {DLSaveIds::PreviewProfileCheck, "wxCheckBox"},
                   {DLSaveIds::EmbedProfilesCheck, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(DLSaveIds::NameField)->GetValue(), "");
    // The two formats are fixed in the layout but none is selected, while the list of sizes starts
    // empty and has to be filled.
    EXPECT_EQ(Items(Find<wxChoice>(DLSaveIds::FormatChoice)), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(DLSaveIds::FormatChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(DLSaveIds::SizeChoice)->GetCount(), 0u);
    // Walks the range of consecutive ids from the first to the last check box, so these ids must
    // stay together and in this order.
    for (int id = DLSaveIds::ProfileReportCheck; id <= DLSaveIds::EmbedProfilesCheck; ++id)
    {
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
        // IsShown reports the control's own state and not whether its parents are visible, so the
        // check does not depend on the page being on screen.
        EXPECT_TRUE(Find<wxCheckBox>(id)->IsShown()) << id;
    }
    EXPECT_EQ(Find<wxGenericHyperlinkCtrl>(DLSaveIds::NamingLink)->GetLabel(), "Naming Options...");

    // The published pointer must be the same sizer that the layout function returned, not a group
    // inside it.
    EXPECT_EQ(DLSavePageSizer, top);
    // The second item of the top sizer has to hold the grid. An item with a window gives a null
    // sizer, and the cast passes that on to the check below.
    wxFlexGridSizer* grid = dynamic_cast<wxFlexGridSizer*>(top->GetItem(size_t(1))->GetSizer());
    ASSERT_NE(grid, nullptr);
    // Columns and rows are counted from 0, so the second column takes extra width and the fourth
    // row takes extra height.
    EXPECT_TRUE(grid->IsColGrowable(1));
    EXPECT_TRUE(grid->IsRowGrowable(3));
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLFurtherProcessingSizer)->GetStaticBox()->GetLabel(),
              "Further processing");
    // Fatal because the pointer is used on the next line.
    ASSERT_NE(DLSaveNameSizer, nullptr);
    // The cast selects the overload of GetItem that takes an index. A plain 0 could also stand for
    // a null window or sizer pointer, and the call would be ambiguous.
    EXPECT_EQ(DLSaveNameSizer->GetItem(size_t(0))->GetWindow()->GetId(), DLSaveIds::NameField);
    // The group box is nested in a row sizer as its first item, so the two pointers name different
    // levels of the layout.
    EXPECT_EQ(DLFurtherProcessingRowSizer->GetItem(size_t(0))->GetSizer(), DLFurtherProcessingSizer);

    Resize(800, 500);
    wxWindow* name = page->FindWindow(DLSaveIds::NameField);
    wxWindow* link = page->FindWindow(DLSaveIds::NamingLink);
    wxWindow* format = page->FindWindow(DLSaveIds::FormatChoice);
    wxWindow* size = page->FindWindow(DLSaveIds::SizeChoice);
    // All four sizes are taken before the page changes, since the windows report only their
    // current size.
    const wxSize nameSize = name->GetSize(), linkSize = link->GetSize(), formatSize = format->GetSize(),
                 sizeSize = size->GetSize();
    Resize(1100, 700);
    // The page has grown by 300 in width and 200 in height. The name field may take width alone,
    // so its height has to stay the same.
    EXPECT_GT(name->GetSize().x, nameSize.x);
    EXPECT_EQ(name->GetSize().y, nameSize.y);
    EXPECT_EQ(link->GetSize(), linkSize);
    // The format and size choices keep their width beside their spacers.
    EXPECT_EQ(format->GetSize(), formatSize);
    EXPECT_EQ(size->GetSize(), sizeSize);
    Screenshot("DLSave");
}
