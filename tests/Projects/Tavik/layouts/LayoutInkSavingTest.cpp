// Pages of the ink-saving workflow: profile and mode page, mode settings page with its preview
// chart, save page.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::ItemOf;
using layout_test::LayoutPageTest;
using layout_test::RectOnPage;
using tavik_layout::TakePublishedSizer;

namespace
{
// Builds the three ink-saving pages and checks their windows, starting values, grouping and
// geometry. The tests go from contents to layout: Build creates the page, lookups by id compare
// the untouched state, and Resize then gives the page a known size before positions are measured.
// Groups are reached through sizers that the layout functions publish in global pointers, and
// ItemOf shows whether a control belongs to a group. RectOnPage puts positions into page
// coordinates, so that windows can be compared with one another.
class InkSavingLayoutTest : public LayoutPageTest
{
protected:
    wxString StaticBoxLabel(wxSizer* sizer)
    {
        // The cast yields null both for a null sizer and for one that is not a static box sizer.
        // Either case is reported as a failure and returns an empty label, so the calling test can
        // go on. A fatal assertion could not be used here, because it returns without a value.
        wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(sizer);
        EXPECT_NE(box, nullptr);
        return box ? box->GetStaticBox()->GetLabel() : wxString();
    }
};

// One row of expectations for a slider and the text field that belongs to it.
struct SliderFacts
{
    // slider and field are window ids; value is the position read back after creation, which can
    // differ from the one passed in.
    int slider, min, max, value, field;
    const char* fieldText;
};
} // namespace

TEST_F(InkSavingLayoutTest, ProfilesPageStartsEmptyAndWidensItsFields)
{
    wxSizer* top = Build(TavikSIProfilesDialogFunc);
    ExpectWindows({{SIProfilesIds::ProfileLabel, "wxStaticText"},
                   {SIProfilesIds::ProfileCombo, "VDwxFilteredComboBox"},
                   {SIProfilesIds::ModeLabel, "wxStaticText"},
                   {SIProfilesIds::ModeChoice, "wxChoice"},
                   {SIProfilesIds::EditModeButton, "wxButton"}});
    VDwxFilteredComboBox* profiles = Find<VDwxFilteredComboBox>(SIProfilesIds::ProfileCombo);
    EXPECT_EQ(profiles->GetCount(), 0u);
    EXPECT_EQ(profiles->GetValue(), "");
    // Without the read-only style, text can be typed into the box as well as picked from the list.
    EXPECT_FALSE(profiles->HasFlag(wxCB_READONLY));
    EXPECT_EQ(Find<wxChoice>(SIProfilesIds::ModeChoice)->GetCount(), 0u);
    EXPECT_EQ(Find<wxStaticText>(SIProfilesIds::ProfileLabel)->GetLabel(), "Printer-Profile:");
    EXPECT_EQ(Find<wxButton>(SIProfilesIds::EditModeButton)->GetLabel(), "Edit");

    Resize(800, 500);
    wxWindow* combo = page->FindWindow(SIProfilesIds::ProfileCombo);
    wxWindow* mode = page->FindWindow(SIProfilesIds::ModeChoice);
    wxWindow* edit = page->FindWindow(SIProfilesIds::EditModeButton);
    // Widths at 800 are the baseline; the next Resize adds 300 pixels, which the two fields share
    // while the button gets none.
    const int comboWidth = combo->GetSize().x, modeWidth = mode->GetSize().x, editWidth = edit->GetSize().x;
    Resize(1100, 500);
    EXPECT_GT(combo->GetSize().x, comboWidth);
    EXPECT_GT(mode->GetSize().x, modeWidth);
    EXPECT_EQ(edit->GetSize().x, editWidth);
    // The fields sit in the middle of the page, between two equal spacers.
    EXPECT_NEAR(top->GetItem(size_t(0))->GetSize().x, top->GetItem(size_t(2))->GetSize().x, 1);
    const wxRect comboRect = RectOnPage(combo, page);
    // The page is 500 high, so its middle is at 250. A combo box at y = 240 with height 24 has its
    // middle at 252 and passes; anything more than 40 away fails.
    EXPECT_NEAR(comboRect.y + comboRect.height / 2, 250, 40);
    Screenshot("SIProfiles");
}

TEST_F(InkSavingLayoutTest, ModePageStartsAtTheLowEndOfEverySlider)
{
    Build(TavikSIModeDialogFunc);
    ExpectWindows({{SIModeIds::ModeLabel, "wxStaticText"},
                   {SIModeIds::ModeChoice, "wxChoice"},
                   {SIModeIds::RenameButton, "wxButton"},
                   {SIModeIds::DeleteButton, "wxButton"},
                   {SIModeIds::SharedCheck, "wxCheckBox"},
                   {TavikSharedIds::ColourRule, "VDwxColorPane"},
                   {SIModeIds::MethodRadioBox, "wxRadioBox"},
                   {SIModeIds::BlackPointLabel, "wxStaticText"},
                   {SIModeIds::BlackPointChoice, "wxChoice"},
                   {SIModeIds::MaxInkLabel, "wxStaticText"},
                   {SIModeIds::MaxInkSlider, "wxSlider"},
                   {SIModeIds::MaxInkField, "wxTextCtrl"},
                   {SIModeIds::MaxInkNote, "wxStaticText"},
                   {SIModeIds::InkSavingLabel, "wxStaticText"},
                   {SIModeIds::InkSavingSlider, "wxSlider"},
                   {SIModeIds::InkSavingField, "wxTextCtrl"},
                   {SIModeIds::BlackStartLabel, "wxStaticText"},
                   {SIModeIds::BlackStartSlider, "wxSlider"},
                   {SIModeIds::BlackStartField, "wxTextCtrl"},
                   {SIModeIds::BlackWidthLabel, "wxStaticText"},
                   {SIModeIds::BlackWidthSlider, "wxSlider"},
                   {SIModeIds::BlackWidthField, "wxTextCtrl"},
                   {SIModeIds::ToleranceLabel, "wxStaticText"},
                   {SIModeIds::ToleranceSlider, "wxSlider"},
                   {SIModeIds::ToleranceLowLabel, "wxStaticText"},
                   {SIModeIds::ToleranceHighLabel, "wxStaticText"},
                   {SIModeIds::ToleranceField, "wxTextCtrl"},
                   {SIModeIds::Preserve0BlackCheck, "wxCheckBox"},
                   {SIModeIds::PreserveSecondariesCheck, "wxCheckBox"},
                   {SIModeIds::PreserveSkinTonesCheck, "wxCheckBox"},
                   {SIModeIds::AvoidDotOnDotCheck, "wxCheckBox"},
                   {SIModeIds::CustomExceptionsCheck, "wxCheckBox"},
                   {SIModeIds::CustomExceptionsEditButton, "wxButton"},
                   {SIModeIds::PreviewGraph, "VDwxGraphPane"},
                   {SIModeIds::Note1Icon, "wxStaticBitmap"},
                   {SIModeIds::Note1Text, "wxStaticText"},
                   {SIModeIds::Note2Icon, "wxStaticBitmap"},
                   {SIModeIds::Note2Text, "wxStaticText"}});

    // Every slider is created at 0. The ink limit's range begins at 100, and the toolkit holds
    // a slider's value inside its range: that one starts at its lowest position.
    const SliderFacts sliders[] = {
        {SIModeIds::MaxInkSlider, 100, 400, 100, SIModeIds::MaxInkField, ""},
        {SIModeIds::InkSavingSlider, 0, 100, 0, SIModeIds::InkSavingField, "0"},
        {SIModeIds::BlackStartSlider, 0, 100, 0, SIModeIds::BlackStartField, "0"},
        {SIModeIds::BlackWidthSlider, 0, 100, 0, SIModeIds::BlackWidthField, "0"},
        {SIModeIds::ToleranceSlider, 0, 10, 0, SIModeIds::ToleranceField, "0"},
    };
    // All sliders go through the same checks, and the streamed id tells which row failed.
    for (const SliderFacts& s : sliders)
    {
        wxSlider* slider = Find<wxSlider>(s.slider);
        // Ends the test here, since the checks below dereference the slider.
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetMin(), s.min) << s.slider;
        EXPECT_EQ(slider->GetMax(), s.max) << s.slider;
        EXPECT_EQ(slider->GetValue(), s.value) << s.slider;
        EXPECT_FALSE(slider->HasFlag(wxSL_VERTICAL)) << s.slider;
        // The ink-limit field starts empty although its slider stands at 100; the other fields
        // show the 0 of their sliders.
        EXPECT_EQ(Find<wxTextCtrl>(s.field)->GetValue(), s.fieldText) << s.field;
    }
    // The whole ink-limit range can be reached and comes back as set.
    wxSlider* maxInk = Find<wxSlider>(SIModeIds::MaxInkSlider);
    // Tries both ends of the range and a value in between, so a clamp at a wrong limit would show
    // up as a different value.
    for (int value : {100, 250, 400})
    {
        maxInk->SetValue(value);
        EXPECT_EQ(maxInk->GetValue(), value);
    }
    // Puts the slider back to its starting position, so that the picture shows the page as it
    // opens.
    maxInk->SetValue(100);

    EXPECT_EQ(Find<wxChoice>(SIModeIds::ModeChoice)->GetCount(), 0u);
    wxChoice* blackPoint = Find<wxChoice>(SIModeIds::BlackPointChoice);
    EXPECT_EQ(Items(blackPoint), (std::vector<std::string>{"Auto", "Custom", "Profile"}));
    EXPECT_EQ(blackPoint->GetSelection(), wxNOT_FOUND);
    // Depends on the ids of the exception check boxes being consecutive. SharedCheck is not part
    // of that run and is checked on its own below.
    for (int id = SIModeIds::Preserve0BlackCheck; id <= SIModeIds::CustomExceptionsCheck; ++id)
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
    EXPECT_FALSE(Find<wxCheckBox>(SIModeIds::SharedCheck)->GetValue());
    EXPECT_EQ(Find<wxCheckBox>(SIModeIds::SharedCheck)->GetLabel(), "Morvex");
    EXPECT_EQ(Find<wxStaticText>(SIModeIds::MaxInkNote)->GetLabel(), "-");
    for (int id : {SIModeIds::Note1Text, SIModeIds::Note2Text})
        EXPECT_EQ(Find<wxStaticText>(id)->GetLabel(), "") << id;

    // The method: two entries side by side in one row.
    wxRadioBox* method = Find<wxRadioBox>(SIModeIds::MethodRadioBox);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->GetLabel(), "Method");
    // Must be fatal, because the strings at 0 and 1 are read next and both indexes have to exist.
    ASSERT_EQ(method->GetCount(), 2u);
    EXPECT_EQ(method->GetString(0), "Standard");
    EXPECT_EQ(method->GetString(1), "Advanced");
    // With two entries, a single row means that they stand next to each other.
    EXPECT_EQ(method->GetRowCount(), 1u);

    EXPECT_EQ(StaticBoxLabel(SITACGroupSizer), "Total Amount of Colour");
    EXPECT_EQ(StaticBoxLabel(SIInkSaveGroupSizer), "Ink-Saving");
    EXPECT_EQ(StaticBoxLabel(SIExceptionsGroupSizer), "Exceptions");
    // A null result would mean that the control is not in the group's sizer, even if it exists on
    // the page.
    EXPECT_NE(ItemOf(SITACGroupSizer, maxInk), nullptr);
    EXPECT_NE(ItemOf(SIInkSaveGroupSizer, page->FindWindow(SIModeIds::ToleranceField)), nullptr);
    EXPECT_NE(ItemOf(SIExceptionsGroupSizer, page->FindWindow(SIModeIds::CustomExceptionsEditButton)), nullptr);
    wxWindow* graph = page->FindWindow(SIModeIds::PreviewGraph);
    // The pointer is dereferenced further down for the chart's column, so a missing sizer must end
    // the test.
    ASSERT_NE(SIGraphRowSizer, nullptr);
    EXPECT_NE(ItemOf(SIGraphRowSizer, graph), nullptr);
    EXPECT_NE(ItemOf(SIGraphRowSizer, page->FindWindow(SIModeIds::Note2Text)), nullptr);
    const layout_test::Created* rule = recorder.One(TavikSharedIds::ColourRule);
    ASSERT_NE(rule, nullptr);
    // Checks that the rule was created with the shared SILineColour object, by address rather than
    // by colour value.
    EXPECT_EQ(rule->row.lineColour, &SILineColour);
    EXPECT_EQ(recorder.One(SIModeIds::PreviewGraph)->row.endpoint, 0);

    // Fixes the page size that the numbers below are computed from.
    Resize(1100, 700);
    // The chart does not grow with the page.
    EXPECT_EQ(graph->GetSize(), wxSize(400, 400));
    // The rule spans the page width less 10 pixels, here 1090, and is one pixel high.
    EXPECT_EQ(page->FindWindow(TavikSharedIds::ColourRule)->GetSize(), wxSize(1100 - 10, 1));
    // The chart's column keeps a border of 15 pixels around it.
    wxSizerItem* column = SIGraphRowSizer->GetItem(size_t(0));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetBorder(), 15);
    // Masking and comparing with the full value demands a border on all four sides. A test for
    // non-zero would already pass with one side set.
    EXPECT_EQ(column->GetFlag() & wxALL, wxALL);
    // Chart width plus the left and right borders: 400 + 30 = 430.
    EXPECT_EQ(SIGraphRowSizer->GetSize().x, 400 + 2 * 15);
    // The chart starts after the left border, 15 pixels into the row sizer.
    EXPECT_EQ(RectOnPage(graph, page).x, SIGraphRowSizer->GetPosition().x + 15);
    // The note under the ink limit starts in the second column, under the slider.
    EXPECT_GE(RectOnPage(page->FindWindow(SIModeIds::MaxInkNote), page).x,
              RectOnPage(page->FindWindow(SIModeIds::BlackPointChoice), page).x);
    // Side by side, the entries make the box more than twice as wide as it is high (one above
    // the other they would not).
    const wxSize methodBest = method->GetBestSize();
    // Uses the best size, since a sizer may stretch the actual one. A box of 150 by 50 passes,
    // because 150 is more than 100; one of 80 by 75 does not.
    EXPECT_GT(methodBest.x, 2 * methodBest.y);
    // The tolerance's end labels sit under the ends of its slider.
    const wxRect tolerance = RectOnPage(page->FindWindow(SIModeIds::ToleranceSlider), page);
    // Compares with the middle of the slider, not its exact ends. For a slider at x = 100 and 200
    // wide the middle is 200: the low label must start left of it, and the high label must end
    // right of it.
    EXPECT_LT(RectOnPage(page->FindWindow(SIModeIds::ToleranceLowLabel), page).x, tolerance.x + tolerance.width / 2);
    EXPECT_GT(RectOnPage(page->FindWindow(SIModeIds::ToleranceHighLabel), page).GetRight(),
              tolerance.x + tolerance.width / 2);
    Screenshot("SIMode");
}

TEST_F(InkSavingLayoutTest, SavePagePutsTheFurtherProcessingGroupUnderTheFields)
{
    wxSizer* top = Build(TavikSISaveDialogFunc);
    ExpectWindows({{SISaveIds::NameLabel, "wxStaticText"},
                   {SISaveIds::NameField, "wxTextCtrl"},
                   {SISaveIds::NamingLink, "wxGenericHyperlinkCtrl"},
                   {SISaveIds::FormatLabel, "wxStaticText"},
                   {SISaveIds::FormatChoice, "wxChoice"},
                   {SISaveIds::SizeLabel, "wxStaticText"},
                   {SISaveIds::SizeChoice, "wxChoice"},
                   {SISaveIds::ProfileReportCheck, "wxCheckBox"},
                   {SISaveIds::EmbedProfilesCheck, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(SISaveIds::NameField)->GetValue(), "");
    wxChoice* format = Find<wxChoice>(SISaveIds::FormatChoice);
    EXPECT_EQ(Items(format), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(format->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(SISaveIds::SizeChoice)->GetCount(), 0u);
    EXPECT_EQ(Find<wxGenericHyperlinkCtrl>(SISaveIds::NamingLink)->GetLabel(), "Naming Options...");
    for (int id : {SISaveIds::ProfileReportCheck, SISaveIds::EmbedProfilesCheck})
    {
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
        // The box must sit in the group's sizer, not merely exist somewhere on the page.
        EXPECT_NE(ItemOf(SISaveFollowupGroupSizer, page->FindWindow(id)), nullptr) << id;
    }

    // The published pointer and the returned sizer must be the same object.
    EXPECT_EQ(SISaveRootSizer, top);
    EXPECT_EQ(StaticBoxLabel(SISaveFollowupGroupSizer), "Further processing");
    // Fatal, because the next line reads the row's first item.
    ASSERT_NE(SISaveFollowupRowSizer, nullptr);
    EXPECT_EQ(SISaveFollowupRowSizer->GetItem(size_t(0))->GetSizer(), SISaveFollowupGroupSizer);

    // Two widths show that the arrangement comes from the sizers and does not just happen to fit
    // one size.
    for (int width : {800, 1100})
    {
        Resize(width, 600);
        // Items 0 and 2 are the spacers on either side of the form. Equal widths keep it centred;
        // a difference of 1 is allowed for an odd pixel left over.
        EXPECT_NEAR(top->GetItem(size_t(0))->GetSize().x, top->GetItem(size_t(2))->GetSize().x, 1);
        // The unchecked cast can rely on StaticBoxLabel above, which has already tested the type
        // of this sizer.
        wxStaticBox* group = static_cast<wxStaticBoxSizer*>(SISaveFollowupGroupSizer)->GetStaticBox();
        const wxRect name = RectOnPage(page->FindWindow(SISaveIds::NameField), page);
        // The group's frame may begin up to 5 pixels left of the name field: with the field at x =
        // 120, a frame at 115 still passes.
        EXPECT_GE(RectOnPage(group, page).x, name.x - 5);
        // A larger y is lower on the page, so the group begins below the top of the name field.
        EXPECT_GT(RectOnPage(group, page).y, name.y);
    }
    Screenshot("SISave");
}
