// Pages of the device-link workflow: profiles pane, rendering and exceptions tabs, save page.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "VDwxFilteredComboBox.h"
#include "VDwxTavik_wdr.h"

using layout_test::LayoutPageTest;

namespace
{
// Adds nothing to the base fixture but groups these tests under one suite name. Since each test
// needs a different page, each calls Build itself instead of sharing a SetUp.
class DeviceLinkLayoutTest : public LayoutPageTest
{
};

// Expected start range of one slider, with the id of the text field that shows its value. The rows
// are filled by position, so the order id, min, max, field matters: {10299, -20, 20, 10300} is
// slider 10299 from -20 to 20 with field 10300.
struct SliderFacts
{
    int id, min, max, field;
};
} // namespace

TEST_F(DeviceLinkLayoutTest, ProfilesPaneStartsEmptyAndWidensOnlyItsMiddleColumn)
{
    Build(TavikDLProfilesDialogFunc);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    ExpectWindows({{10279, "wxStaticText"},
                   {10280, "VDwxFilteredComboBox"},
                   {10281, "wxStaticText"},
                   {10282, "wxStaticText"},
                   {10283, "VDwxFilteredComboBox"},
                   {10284, "wxStaticText"},
                   {10285, "wxStaticText"},
                   {10286, "wxChoice"},
                   {10287, "wxButton"},
                   {10288, "wxStaticBitmap"},
                   {10289, "wxStaticText"}});
    // Both profile choosers must have an empty list and an empty edit text; the two are checked
    // separately because a combo box can show text that is not in its list.
    for (int id : {10280, 10283})
    {
        VDwxFilteredComboBox* combo = Find<VDwxFilteredComboBox>(id);
        EXPECT_EQ(combo->GetCount(), 0u);
        EXPECT_EQ(combo->GetValue(), "");
    }
    EXPECT_EQ(Find<wxChoice>(10286)->GetCount(), 0u);
    for (int id : {10281, 10284, 10289})
        EXPECT_EQ(Find<wxStaticText>(id)->GetLabel(), "") << id;
    EXPECT_EQ(Find<wxStaticBitmap>(10288)->GetBitmap().GetSize(), wxSize(16, 15));

    // Widths are measured at 800 and again at 1100. The label and the button on the outside must
    // not change, while the chooser and the choice between them must grow. The growth is checked
    // as an inequality, so the test does not fix how the 300 pixels are shared out.
    Resize(800, 500);
    wxWindow* label = page->FindWindow(10279);
    wxWindow* edit = page->FindWindow(10287);
    wxWindow* source = page->FindWindow(10280);
    wxWindow* mode = page->FindWindow(10286);
    const int labelWidth = label->GetSize().x, editWidth = edit->GetSize().x;
    const int sourceWidth = source->GetSize().x, modeWidth = mode->GetSize().x;
    Resize(1100, 500);
    EXPECT_EQ(label->GetSize().x, labelWidth);
    EXPECT_EQ(edit->GetSize().x, editWidth);
    EXPECT_GT(source->GetSize().x, sourceWidth);
    EXPECT_GT(mode->GetSize().x, modeWidth);
    Screenshot("DLProfiles");
}

TEST_F(DeviceLinkLayoutTest, RenderingTabStartsEmptyWithSlidersInTheMiddle)
{
    Build(TavikDLCustomMode2aDialogFunc);
    ExpectWindows({{10290, "wxStaticText"}, {10291, "wxChoice"},     {10292, "wxChoice"},
                   {10293, "wxChoice"},     {10294, "wxStaticText"}, {10295, "wxSlider"},
                   {10296, "wxTextCtrl"},   {10297, "wxStaticText"}, {10298, "wxChoice"},
                   {10299, "wxSlider"},     {10300, "wxTextCtrl"},   {10301, "wxStaticText"},
                   {10302, "wxSlider"},     {10303, "wxStaticText"}, {10304, "wxStaticText"},
                   {10305, "wxTextCtrl"},   {10306, "wxStaticText"}, {10307, "VDwxFilteredComboBox"},
                   {10308, "wxCheckBox"},   {10309, "VDwxGraphPane"}});
    // Two windows carry this id, so they are counted through the recorder and left out of the list
    // above.
    EXPECT_EQ(recorder.WithId(10249).size(), 2u);
    for (int id : {10291, 10292, 10293, 10298})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    // Zero is the start value of all three sliders, but only the middle of the range for the last
    // two; the first runs from 0 to 100 and so starts at its left end. Each paired text field must
    // already show the same number.
    const SliderFacts sliders[] = {{10295, 0, 100, 10296}, {10299, -20, 20, 10300}, {10302, -10, 10, 10305}};
    for (const SliderFacts& s : sliders)
    {
        wxSlider* slider = Find<wxSlider>(s.id);
        EXPECT_EQ(slider->GetMin(), s.min) << s.id;
        EXPECT_EQ(slider->GetMax(), s.max) << s.id;
        EXPECT_EQ(slider->GetValue(), 0) << s.id;
        EXPECT_EQ(Find<wxTextCtrl>(s.field)->GetValue(), "0") << s.field;
    }
    EXPECT_FALSE(Find<wxCheckBox>(10308)->GetValue());
    EXPECT_EQ(Find<VDwxFilteredComboBox>(10307)->GetCount(), 0u);
    // The cast is unchecked, so it relies on the build function publishing a wxStaticBoxSizer
    // under this name. If the group becomes a plain sizer, this line has to change with it.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLRenderingSizer)->GetStaticBox()->GetLabel(),
              "Rendering method");
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLCorrectionsSizer)->GetStaticBox()->GetLabel(), "Corrections");

    // The left column takes the extra width; the graph keeps 500×300.
    wxWindow* graph = page->FindWindow(10309);
    wxWindow* merge = page->FindWindow(10295);
    Resize(1000, 600);
    // The page grows by 200 pixels, and the slider must take all 200 while the graph takes none. A
    // slider 300 wide at 1000 has to be 500 wide at 1200.
    const int mergeWidth = merge->GetSize().x;
    Resize(1200, 600);
    EXPECT_EQ(graph->GetSize(), wxSize(500, 300));
    EXPECT_EQ(merge->GetSize().x, mergeWidth + 200);
    // This size serves the screenshot; no check depends on it.
    Resize(1100, 650);
    Screenshot("DLRendering");
}

TEST_F(DeviceLinkLayoutTest, ExceptionsTabStartsAutomaticWithAllSwitchesClear)
{
    Build(TavikDLCustomMode2bDialogFunc);
    std::vector<layout_test::IdClass> expected = {
        {10310, "wxStaticText"},  {10311, "wxRadioButton"},
        {10312, "wxRadioButton"}, {10336, "wxStaticText"},
        {10337, "wxSlider"},      {10338, "wxTextCtrl"},
        {10339, "wxChoice"},      {10340, "wxSpinCtrl"},
        {10341, "wxStaticText"},  {10342, "VDwxColorPatchesExPane"}};
    // Adds the 22 check boxes 10314 to 10335, which together with the rows above make up the
    // expected list. Id 10313 is used twice on this tab and is therefore counted separately below.
    for (int id = 10314; id <= 10335; ++id)
        expected.push_back({id, "wxCheckBox"});
    ExpectWindows(expected);
    EXPECT_EQ(recorder.WithId(10313).size(), 2u);

    EXPECT_TRUE(Find<wxRadioButton>(10311)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(10312)->GetValue());
    // Selecting the second button must clear the first, which shows that the two belong to one
    // radio group and not merely that their start values differ.
    Find<wxRadioButton>(10312)->SetValue(true);
    EXPECT_FALSE(Find<wxRadioButton>(10311)->GetValue());
    for (int id = 10314; id <= 10335; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    wxSpinCtrl* spin = Find<wxSpinCtrl>(10340);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 20);
    EXPECT_EQ(spin->GetValue(), 1);
    wxSlider* range = Find<wxSlider>(10337);
    EXPECT_EQ(range->GetMin(), 0);
    EXPECT_EQ(range->GetMax(), 100);
    EXPECT_EQ(Find<wxTextCtrl>(10338)->GetValue(), "0");
    EXPECT_EQ(Find<wxChoice>(10339)->GetCount(), 0u);

    const layout_test::Created* patches = recorder.One(10342);
    ASSERT_NE(patches, nullptr);
    EXPECT_EQ(patches->row.endpoint, -1);
    EXPECT_EQ(patches->window->GetSize(), wxSize(360, 360));
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLHighlightsSizer)->GetStaticBox()->GetLabel(), "Highlights");

    // The indented blocks stand 20 pixels in under their headings.
    Resize(1100, 650);
    // Positions are compared after the resize, when the layout has placed the controls. The first
    // block may stand further in than 20 pixels, the second must stand at exactly 20: a heading at
    // x = 300 needs its box at 320.
    const int primaries = layout_test::RectOnPage(page->FindWindow(10322), page).x;
    EXPECT_GE(layout_test::RectOnPage(page->FindWindow(10323), page).x, primaries + 20);
    const int secondaries = layout_test::RectOnPage(page->FindWindow(10327), page).x;
    EXPECT_EQ(layout_test::RectOnPage(page->FindWindow(10328), page).x, secondaries + 20);
    Screenshot("DLExceptions");
}

TEST_F(DeviceLinkLayoutTest, SavePageStartsClearAndWidensOnlyTheNameField)
{
    // The returned top sizer is kept so that it can be compared with the published DLSavePageSizer
    // below.
    wxSizer* top = Build(TavikDLSaveDialogFunc);
    EXPECT_EQ(page->GetMinSize(), wxDefaultSize);
    ExpectWindows({{10401, "wxStaticText"},
                   {10402, "wxTextCtrl"},
                   {10403, "wxGenericHyperlinkCtrl"},
                   {10404, "wxStaticText"},
                   {10405, "wxChoice"},
                   {10406, "wxStaticText"},
                   {10407, "wxChoice"},
                   {10408, "wxCheckBox"},
                   {10409, "wxCheckBox"},
                   {10410, "wxCheckBox"},
                   {10411, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(10402)->GetValue(), "");
    EXPECT_EQ(Items(Find<wxChoice>(10405)), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(10405)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(10407)->GetCount(), 0u);
    for (int id = 10408; id <= 10411; ++id)
    {
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
        // IsShown reports the window's own flag, not whether its parents are visible, so this
        // holds even if the page itself is not on screen.
        EXPECT_TRUE(Find<wxCheckBox>(id)->IsShown()) << id;
    }
    // The link is the generic control, not the platform's native one, so the lookup has to name
    // the generic class.
    EXPECT_EQ(Find<wxGenericHyperlinkCtrl>(10403)->GetLabel(), "Naming Options...");

    EXPECT_EQ(DLSavePageSizer, top);
    // The grid is the second item of the page sizer. GetItem is overloaded for windows, sizers and
    // indexes, and a bare 0 would also match the pointer versions; hence the size_t casts here and
    // below.
    wxFlexGridSizer* grid = dynamic_cast<wxFlexGridSizer*>(top->GetItem(size_t(1))->GetSizer());
    ASSERT_NE(grid, nullptr);
    // Indexes count from zero: the second column takes extra width and the fourth row extra
    // height.
    EXPECT_TRUE(grid->IsColGrowable(1));
    EXPECT_TRUE(grid->IsRowGrowable(3));
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLFurtherProcessingSizer)->GetStaticBox()->GetLabel(),
              "Further processing");
    ASSERT_NE(DLSaveNameSizer, nullptr);
    EXPECT_EQ(DLSaveNameSizer->GetItem(size_t(0))->GetWindow()->GetId(), 10402);
    EXPECT_EQ(DLFurtherProcessingRowSizer->GetItem(size_t(0))->GetSizer(), DLFurtherProcessingSizer);

    Resize(800, 500);
    wxWindow* name = page->FindWindow(10402);
    wxWindow* link = page->FindWindow(10403);
    wxWindow* format = page->FindWindow(10405);
    const wxSize nameSize = name->GetSize(), linkSize = link->GetSize(), formatSize = format->GetSize();
    // The page grows both ways, but the name field may gain width only. The link must keep its
    // whole size; for the format choice just the height is fixed.
    Resize(1100, 700);
    EXPECT_GT(name->GetSize().x, nameSize.x);
    EXPECT_EQ(name->GetSize().y, nameSize.y);
    EXPECT_EQ(link->GetSize(), linkSize);
    EXPECT_EQ(format->GetSize().y, formatSize.y);
    Screenshot("DLSave");
}
