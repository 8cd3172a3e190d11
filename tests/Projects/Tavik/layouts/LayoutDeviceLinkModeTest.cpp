// The device-link mode page with its three tabs, and its "Black Generation" tab.
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::LayoutPageTest;

namespace
{
// Wraps Build for the pages of this mode, so that each test builds inside the program folder
// without asking for it. It hides the base method and does not override it, so a call through a
// LayoutPageTest reference would go past it.
class DeviceLinkModeLayoutTest : public LayoutPageTest
{
protected:
    // The channel buttons open their pictures in the program folder.
    wxSizer* Build(LayoutFunction layout)
    {
        // The guard has to be a named local object. It lives until the return expression has been
        // evaluated, which covers the whole build, whereas an unnamed temporary would end at its
        // own semicolon.
        layout_test::InProgramFolder folder;
        return LayoutPageTest::Build(layout);
    }
};

// The controls of the black generation tab with their classes. Both tests use this list, once for
// the tab inside the notebook and once for the tab built alone, so a control added to the tab
// needs just one new row here.
const layout_test::IdClass kBlackGenerationWindows[] = {
    {DLBlackGenIds::MultiColorLabel, "wxStaticText"},
    {DLBlackGenIds::MultiColorChoice, "VDwxChoiceCtrl"},
    {DLBlackGenIds::ModeLabel, "wxStaticText"},
    {DLBlackGenIds::ModeChoice, "wxChoice"},
    {DLBlackGenIds::ImportButton, "wxButton"},
    {DLBlackGenIds::GCRLabel, "wxStaticText"},
    {DLBlackGenIds::GCRSlider, "wxSlider"},
    {DLBlackGenIds::GCRField, "wxTextCtrl"},
    {DLBlackGenIds::BlackStartLabel, "wxStaticText"},
    {DLBlackGenIds::BlackStartSlider, "wxSlider"},
    {DLBlackGenIds::BlackStartField, "wxTextCtrl"},
    {DLBlackGenIds::BlackWidthLabel, "wxStaticText"},
    {DLBlackGenIds::BlackWidthSlider, "wxSlider"},
    {DLBlackGenIds::BlackWidthField, "wxTextCtrl"},
    {DLBlackGenIds::InkSavingLabel, "wxStaticText"},
    {DLBlackGenIds::InkSavingSlider, "wxSlider"},
    {DLBlackGenIds::InkSavingField, "wxTextCtrl"},
    {DLBlackGenIds::ControlRangeLabel, "wxStaticText"},
    {DLBlackGenIds::ControlRangeAutoCheck, "wxCheckBox"},
    {DLBlackGenIds::ControlRangeSlider, "wxSlider"},
    {DLBlackGenIds::ControlRangeField, "wxTextCtrl"},
    {DLBlackGenIds::OptionsLabel, "wxStaticText"},
    {DLBlackGenIds::PreserveBlackCheck, "wxCheckBox"},
    {DLBlackGenIds::CompensateTACCheck, "wxCheckBox"},
    {DLBlackGenIds::AvoidDotOnDotCheck, "wxCheckBox"},
    {DLBlackGenIds::ChannelsLabel, "wxStaticText"},
    {DLBlackGenIds::ChannelSelect, "VDwxColorSelectControl"},
    {DLBlackGenIds::ChannelSettingsButton, "VDwxBitmapButton"},
    {DLBlackGenIds::DefinitionLabel, "wxStaticText"},
    {DLBlackGenIds::DefinitionValue, "wxStaticText"},
    {DLBlackGenIds::CombinableLabel, "wxStaticText"},
    {DLBlackGenIds::CombinableValue, "wxStaticText"},
    {DLBlackGenIds::BlackPointLabel, "wxStaticText"},
    {DLBlackGenIds::BlackPointChoice, "VDwxChoiceCtrl"},
    {DLBlackGenIds::MaxInkLabel, "wxStaticText"},
    {DLBlackGenIds::MaxInkSlider, "wxSlider"},
    {DLBlackGenIds::MaxInkField, "wxTextCtrl"},
    {DLBlackGenIds::MaxBlackInkLabel, "wxStaticText"},
    {DLBlackGenIds::MaxBlackInkSlider, "wxSlider"},
    {DLBlackGenIds::MaxBlackInkField, "wxTextCtrl"},
    {DLBlackGenIds::MaxBlackLabel, "wxStaticText"},
    {DLBlackGenIds::MaxBlackSlider, "wxSlider"},
    {DLBlackGenIds::MaxBlackField, "wxTextCtrl"},
    {DLBlackGenIds::CustomLabel, "wxStaticText"},
    {DLBlackGenIds::CustomBlackPoint, "VDwxCustomBlackPointControl"},
    {DLBlackGenIds::BlackPointNote, "wxStaticText"},
    {DLBlackGenIds::GraphPane, "VDwxGraphPane"},
    {DLBlackGenIds::Status1Icon, "wxStaticBitmap"},
    {DLBlackGenIds::Status1Text, "wxStaticText"},
    {DLBlackGenIds::Status2Icon, "wxStaticBitmap"},
    {DLBlackGenIds::Status2Text, "wxStaticText"},
};
} // namespace

TEST_F(DeviceLinkModeLayoutTest, ModePageHoldsThreeTabsInOrderWithEveryControl)
{
    // Builds the whole page, so the layouts of the three tabs are exercised together here.
    Build(TavikDLCustomModeDialogFunc);
    ExpectWindows({{DLModeIds::ModeLabel, "wxStaticText"},
                   {DLModeIds::ModeChoice, "wxChoice"},
                   {DLModeIds::RenameButton, "wxButton"},
                   {DLModeIds::DeleteButton, "wxButton"},
                   {DLModeIds::MorvexCheck, "wxCheckBox"},
                   {DLModeIds::Notebook, "wxNotebook"}});
    wxNotebook* notebook = Find<wxNotebook>(DLModeIds::Notebook);
    ASSERT_NE(notebook, nullptr);
    // The count is a fatal check because the pages 0 to 2 are fetched by index below.
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), "Rendering");
    EXPECT_EQ(notebook->GetPageText(1), "Exceptions");
    EXPECT_EQ(notebook->GetPageText(2), "Black Generation");
    // The page opens on the first tab, so the black generation tab has to be selected before it
    // can be shown in a screenshot.
    EXPECT_EQ(notebook->GetSelection(), 0);

    // Every control of a tab lives on that tab's panel, with its class.
    ExpectWindows(std::vector<layout_test::IdClass>(std::begin(kBlackGenerationWindows),
                                                    std::end(kBlackGenerationWindows)),
                  notebook->GetPage(2));
    // FindWindow is called on the tab and searches its descendants, so a control with the same id
    // on another tab would not satisfy it.
    EXPECT_NE(notebook->GetPage(0)->FindWindow(DLRenderingIds::GraphPane), nullptr);
    EXPECT_NE(notebook->GetPage(1)->FindWindow(DLExceptionsIds::PatchesPane), nullptr);

    // The mode list starts without entries, so it has to be filled before a mode can be selected.
    EXPECT_EQ(Find<wxChoice>(DLModeIds::ModeChoice)->GetCount(), 0u);
    EXPECT_FALSE(Find<wxCheckBox>(DLModeIds::MorvexCheck)->GetValue());
    const layout_test::Created* rule = recorder.One(TavikSharedIds::ColourRule);
    ASSERT_NE(rule, nullptr);
    // Compares addresses, not colours. The row must refer to the shared DLLineColour variable
    // itself, and a copy with the same value would fail.
    EXPECT_EQ(rule->row.lineColour, &DLLineColour);
    // This is the size in the layout row. The width is stretched by the sizer later, as the check
    // after the resize shows.
    EXPECT_EQ(wxSize(rule->row.width, rule->row.height), wxSize(100, 1));
    // The published sizers of all three tabs are set.
    for (wxSizer* published : {DLRenderingSizer, DLHighlightsSizer, DLBlackGenerationSizer, DLBlackPointSizer,
                               DLBlackGenCurveSizer})
        EXPECT_EQ(tavik_layout::TakePublishedSizer(page, published), published);

    Resize(1300, 900);
    wxWindow* ruleWindow = page->FindWindow(TavikSharedIds::ColourRule);
    // The rule follows the width of the page less 10 pixels in all, while its height stays at 1. A
    // client area 1300 wide gives a rule of 1290.
    EXPECT_EQ(ruleWindow->GetSize(), wxSize(page->GetClientSize().x - 10, 1));
    // Switching the tab changes which panel is visible, and the pending events are run before the
    // picture is taken so that it does not show the earlier state.
    notebook->SetSelection(2);
    tavik_test::RunPendingEvents();
    Screenshot("DLModeBlackGeneration");
}

TEST_F(DeviceLinkModeLayoutTest, BlackGenerationTabStartsEmptyWithItsLimitsAtTheirMinimum)
{
    // Builds the tab alone, without the notebook, so the lookups below start from the page.
    Build(TavikDLCustomMode2cDialogFunc);
    // Goes through the rows one at a time, each as a list of its own.
    for (const layout_test::IdClass& expected : kBlackGenerationWindows)
        ExpectWindows({expected});

    // One slider with the text field beside it and the range and value it must start with.
    struct SliderCase
    {
        int slider, field, min, max, value;
    };
    // The ink limits are made with 0 below their range and so stand at 100.
    const SliderCase sliders[] = {
        {DLBlackGenIds::GCRSlider, DLBlackGenIds::GCRField, 0, 100, 0},
        {DLBlackGenIds::BlackStartSlider, DLBlackGenIds::BlackStartField, 0, 100, 0},
        {DLBlackGenIds::BlackWidthSlider, DLBlackGenIds::BlackWidthField, 0, 100, 0},
        {DLBlackGenIds::InkSavingSlider, DLBlackGenIds::InkSavingField, 0, 100, 0},
        {DLBlackGenIds::ControlRangeSlider, DLBlackGenIds::ControlRangeField, 0, 100, 0},
        {DLBlackGenIds::MaxInkSlider, DLBlackGenIds::MaxInkField, 100, 400, 100},
        {DLBlackGenIds::MaxBlackInkSlider, DLBlackGenIds::MaxBlackInkField, 100, 400, 100},
        {DLBlackGenIds::MaxBlackSlider, DLBlackGenIds::MaxBlackField, 0, 100, 0},
    };
    // The sliders and fields are checked in pairs, and the id is added to the messages to tell
    // which pair failed.
    for (const SliderCase& c : sliders)
    {
        wxSlider* slider = Find<wxSlider>(c.slider);
        // The slider is dereferenced on the following lines, so a missing one has to end the test.
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetMin(), c.min) << c.slider;
        EXPECT_EQ(slider->GetMax(), c.max) << c.slider;
        EXPECT_EQ(slider->GetValue(), c.value) << c.slider;
        // Only the black-point fields report Enter, and they start empty.
        wxTextCtrl* field = Find<wxTextCtrl>(c.field);
        // True for the three fields of the black point. Two are recognised by their minimum of
        // 100, but the third runs from 0 to 100 like the other sliders and must be named. A new
        // slider with that range and an empty field would need naming as well.
        const bool limit = c.min == 100 || c.slider == DLBlackGenIds::MaxBlackSlider;
        // Compares both ways: the flag must be present on the three limit fields and absent from
        // the others.
        EXPECT_EQ(field->HasFlag(wxTE_PROCESS_ENTER), limit) << c.field;
        // The text does not always follow the slider. GCRField shows 0 like its slider, whereas
        // MaxInkField is empty although its slider stands at 100.
        EXPECT_EQ(field->GetValue(), limit ? "" : "0") << c.field;
    }
    for (int id : {DLBlackGenIds::DefinitionValue, DLBlackGenIds::CombinableValue})
        EXPECT_EQ(Find<wxStaticText>(id)->GetLabel(), "Auto");
    EXPECT_EQ(Find<wxChoice>(DLBlackGenIds::ModeChoice)->GetCount(), 0u);

    // Both channel controls are built for four channels.
    EXPECT_EQ(Find<VDwxColorSelectControl>(DLBlackGenIds::ChannelSelect)->GetChannelCount(), 4);
    VDwxCustomBlackPointControl* custom = Find<VDwxCustomBlackPointControl>(DLBlackGenIds::CustomBlackPoint);
    // The rows are counted from 0, so four channels show rows 0 to 3. Row 4 exists as well and
    // must be hidden, which is why it can be asked at all.
    EXPECT_EQ(custom->GetChannelList().GetCount(), 4);
    EXPECT_TRUE(custom->GetRow(3)->IsShown());
    EXPECT_FALSE(custom->GetRow(4)->IsShown());
    // 10816 is the id of a built-in picture 22 pixels square, the last one in the table of the
    // bitmap tests.
    EXPECT_EQ(recorder.One(DLBlackGenIds::ChannelSettingsButton)->row.bitmap, 10816);

    // The left column takes the extra width; the graph keeps its size.
    Resize(1100, 720);
    wxWindow* graph = page->FindWindow(DLBlackGenIds::GraphPane);
    wxWindow* mode = page->FindWindow(DLBlackGenIds::ModeChoice);
    // Measured at the first size and compared after the page has become 200 pixels wider.
    const int modeWidth = mode->GetSize().x;
    Resize(1300, 720);
    // The graph has its fixed size even after widening, so the added width must have gone
    // elsewhere.
    EXPECT_EQ(graph->GetSize(), wxSize(400, 400));
    EXPECT_GT(mode->GetSize().x, modeWidth);
    // These checks are fatal because the static_cast after them has no check of its own.
    for (wxSizer* published : {DLBlackGenerationSizer, DLBlackPointSizer})
        ASSERT_NE(dynamic_cast<wxStaticBoxSizer*>(published), nullptr);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(DLBlackPointSizer)->GetStaticBox()->GetLabel(), "Black-Point");
}
