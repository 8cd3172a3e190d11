// Pages of the device-link linearisation workflow: data and preset page, settings page with
// its curve book, save page.
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statline.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::ItemOf;
using layout_test::LayoutPageTest;
using layout_test::RectOnPage;
using tavik_layout::TakePublishedSizer;

namespace
{
// Fixture for the three pages of the workflow. Each test calls Build with one layout function,
// then checks the created windows through the inherited page and recorder, then the sizers that
// the layout publishes in global pointers, and last the geometry after Resize. The order matters
// because the sizes read in a test belong to the latest Resize.
class LinearisationLayoutTest : public LayoutPageTest
{
protected:
    // A sizer of another type, or null, records a failure through the non-fatal EXPECT and returns
    // an empty string. The caller's comparison with a real title then fails too, and the rest of
    // the test still runs without a null dereference.
    wxString StaticBoxLabel(wxSizer* sizer)
    {
        wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(sizer);
        EXPECT_NE(box, nullptr);
        return box ? box->GetStaticBox()->GetLabel() : wxString();
    }
};
} // namespace

// Start state first, then the published result grid, then the widths. The checks on the patch pane
// rely on the last size set by the width loop, so they have to stay between that loop and the
// resize for the screenshot.
TEST_F(LinearisationLayoutTest, SelectPageStartsWithoutDataAndKeepsItsResultColumnsWide)
{
    Build(TavikLINSelectDialogFunc);
    ExpectWindows({{LINSelectIds::LoadButton, "wxButton"},
                   {LINSelectIds::MeasureButton, "wxButton"},
                   {LINSelectIds::PresetLabel, "wxStaticText"},
                   {LINSelectIds::PresetChoice, "wxChoice"},
                   {LINSelectIds::PresetEditButton, "wxButton"},
                   {LINSelectIds::ClearDataButton, "VDwxBitmapButton"},
                   {LINSelectIds::DataNameText, "wxStaticText"},
                   {LINSelectIds::PatchLabel, "wxStaticText"},
                   {LINSelectIds::PatchCounter, "wxStaticText"},
                   {LINSelectIds::Result1Label, "wxStaticText"},
                   {LINSelectIds::Result1Value, "wxStaticText"},
                   {LINSelectIds::Result2Label, "wxStaticText"},
                   {LINSelectIds::Result2Value, "wxStaticText"},
                   {LINSelectIds::FitWidthCheck, "wxCheckBox"},
                   {LINSelectIds::ShowReferenceCheck, "wxCheckBox"},
                   {LINSelectIds::PatchesPane, "VDwxCmpColorPatchesPane"}});
    // One vertical separator in the source row, two horizontal ones across the page.
    std::vector<bool> vertical;
    // The separators share one id, so FindWindow could not tell them apart; the recorder returns
    // each one that was created.
    for (const layout_test::Created* line : recorder.WithId(TavikSharedIds::Separator))
    {
        EXPECT_EQ(line->className, "wxStaticLine");
        vertical.push_back(static_cast<wxStaticLine*>(line->window)->IsVertical());
    }
    // Comparing the whole vector checks the number of lines as well as the direction of each. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(vertical, (std::vector<bool>{true, false, false}));

    struct Label
    {
        int id;
        const char* text;
    };
    // Each entry names its type because a range-for over a braced list cannot deduce it from bare
    // braces. GetLabel belongs to wxWindow, so one loop serves buttons, texts and check boxes.
    for (const Label& l : {Label{LINSelectIds::LoadButton, "Load..."}, Label{LINSelectIds::MeasureButton, "Measure..."},
                           Label{LINSelectIds::PresetLabel, "Settings:"}, Label{LINSelectIds::PresetEditButton, "Edit"},
                           Label{LINSelectIds::DataNameText, ""}, Label{LINSelectIds::PatchLabel, "Patch"},
                           Label{LINSelectIds::PatchCounter, "0 / 0"}, Label{LINSelectIds::Result1Label, ""},
                           Label{LINSelectIds::Result1Value, ""}, Label{LINSelectIds::Result2Label, ""},
                           Label{LINSelectIds::Result2Value, ""}, Label{LINSelectIds::FitWidthCheck, "Fit to width"},
                           Label{LINSelectIds::ShowReferenceCheck, "Show reference"}})
        EXPECT_EQ(page->FindWindow(l.id)->GetLabel(), l.text) << l.id;
    EXPECT_EQ(Find<wxChoice>(LINSelectIds::PresetChoice)->GetCount(), 0u);
    EXPECT_FALSE(Find<wxCheckBox>(LINSelectIds::FitWidthCheck)->GetValue());
    EXPECT_FALSE(Find<wxCheckBox>(LINSelectIds::ShowReferenceCheck)->GetValue());
    VDwxBitmapButton* clear = Find<VDwxBitmapButton>(LINSelectIds::ClearDataButton);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->GetBitmapSize(), wxSize(12, 12));
    EXPECT_TRUE(clear->GetBitmap().IsOk());
    // The counter keeps its text centred as the library rewrites it.
    EXPECT_TRUE(page->FindWindow(LINSelectIds::PatchCounter)->HasFlag(wxST_NO_AUTORESIZE));
    // With this flag a static text keeps its size when SetLabel is called; without it the control
    // would shrink or grow to fit each new text.
    EXPECT_TRUE(page->FindWindow(LINSelectIds::DataNameText)->HasFlag(wxST_NO_AUTORESIZE));

    // The published pointer has to be cast to the grid type before its growable rows and columns
    // can be queried; the cast yields null for any other kind of sizer.
    wxFlexGridSizer* results = dynamic_cast<wxFlexGridSizer*>(LINSelectResultSizer);
    ASSERT_NE(results, nullptr);
    // Getting the same pointer back ties the published sizer to this page, and not to a page built
    // earlier.
    EXPECT_EQ(TakePublishedSizer(page, results), results);
    // Indexes count from zero, so this is the second column.
    EXPECT_TRUE(results->IsColGrowable(1));
    EXPECT_TRUE(results->IsRowGrowable(0));
    EXPECT_TRUE(results->IsRowGrowable(1));
    for (int id : {LINSelectIds::Result1Label, LINSelectIds::Result1Value, LINSelectIds::Result2Label,
                   LINSelectIds::Result2Value})
        EXPECT_NE(ItemOf(results, page->FindWindow(id)), nullptr) << id;

    // Going from 800 to 1100 adds 300 pixels, none of which may go to the two buttons: they stay
    // at exactly 150, while the result values only have a lower limit of 200.
    for (int width : {800, 1100})
    {
        Resize(width, 650);
        EXPECT_GE(page->FindWindow(LINSelectIds::Result1Value)->GetSize().x, 200);
        EXPECT_GE(page->FindWindow(LINSelectIds::Result2Value)->GetSize().x, 200);
        EXPECT_EQ(page->FindWindow(LINSelectIds::LoadButton)->GetSize().x, 150);
        EXPECT_EQ(page->FindWindow(LINSelectIds::MeasureButton)->GetSize().x, 150);
    }
    // The patch pane takes the rest of the page below the result row.
    wxWindow* patches = page->FindWindow(LINSelectIds::PatchesPane);
    // The page is still 1100 by 650 from the last pass of the loop, so the pane has to end less
    // than 50 pixels above the bottom and leave less than 100 pixels of the width unused.
    EXPECT_GT(RectOnPage(patches, page).GetBottom(), 600);
    EXPECT_GT(patches->GetSize().x, 1000);
    Resize(1000, 650);
    Screenshot("LINSelect");
}

// The geometry checks compare two page widths, so the sizes to compare against are read only after
// the first Resize. The radio buttons are switched at the very end, after the screenshot, so that
// the picture shows the page as the layout leaves it.
TEST_F(LinearisationLayoutTest, SettingsPageHasTheCurveBookWithTwoGraphsAndExclusiveRadios)
{
    Build(TavikLINSettingsDialogFunc);
    ExpectWindows({{LINSettingsIds::PresetLabel, "wxStaticText"},
                   {LINSettingsIds::PresetChoice, "wxChoice"},
                   {LINSettingsIds::RenameButton, "wxButton"},
                   {LINSettingsIds::DeleteButton, "wxButton"},
                   {TavikSharedIds::ColourRule, "VDwxColorPane"},
                   {LINSettingsIds::CalcModeLabel, "wxStaticText"},
                   {LINSettingsIds::CalcModeChoice, "wxChoice"},
                   {LINSettingsIds::ProtectLightsLabel, "wxStaticText"},
                   {LINSettingsIds::ProtectLightsSlider, "wxSlider"},
                   {LINSettingsIds::ProtectLightsField, "wxTextCtrl"},
                   {LINSettingsIds::CalculatedCurvesRadio, "wxRadioButton"},
                   {LINSettingsIds::DataCurvesRadio, "wxRadioButton"},
                   {LINSettingsIds::CurveBook, "VDwxBook"},
                   {LINSettingsIds::InfoIcon, "wxStaticBitmap"},
                   {LINSettingsIds::InfoText, "wxStaticText"}});
    for (int id : {LINSettingsIds::PresetChoice, LINSettingsIds::CalcModeChoice})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    wxSlider* lights = Find<wxSlider>(LINSettingsIds::ProtectLightsSlider);
    EXPECT_EQ(lights->GetMin(), 0);
    EXPECT_EQ(lights->GetMax(), 20);
    EXPECT_EQ(lights->GetValue(), 0);
    EXPECT_EQ(Find<wxTextCtrl>(LINSettingsIds::ProtectLightsField)->GetValue(), "");
    EXPECT_EQ(Find<wxStaticText>(LINSettingsIds::InfoText)->GetLabel(), "");
    EXPECT_EQ(Find<wxStaticBitmap>(LINSettingsIds::InfoIcon)->GetSize(), wxSize(16, 16));
    EXPECT_EQ(Find<wxStaticText>(LINSettingsIds::PresetLabel)->GetLabel(), "Mode:");
    EXPECT_EQ(Find<wxStaticText>(LINSettingsIds::ProtectLightsLabel)->GetLabel(), "Protect lights (%):");

    // The curve book: two pages in order, one graph on each, neither page chosen by the layout.
    VDwxBook* book = Find<VDwxBook>(LINSettingsIds::CurveBook);
    ASSERT_NE(book, nullptr);
    // Fatal on purpose: the lines below index pages 0 and 1, which must exist.
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), "CalculatedCurves");
    EXPECT_EQ(book->GetPageText(1), "DataCurves");
    // Page 0 is selected because a book shows the first page added to it.
    EXPECT_EQ(book->GetSelection(), 0);
    // Passing the book page as the parent ties each graph to its own page; a lookup from the whole
    // page would also accept a graph on the wrong one.
    ExpectWindows({{LINSettingsIds::CalculatedCurvesGraph, "VDwxGraphPane"}}, book->GetPage(0));
    ExpectWindows({{LINSettingsIds::DataCurvesGraph, "VDwxGraphPane"}}, book->GetPage(1));
    for (int id : {LINSettingsIds::CalculatedCurvesGraph, LINSettingsIds::DataCurvesGraph})
    {
        const layout_test::Created* graph = recorder.One(id);
        ASSERT_NE(graph, nullptr);
        // The recorder keeps the layout row next to the window, so a creation setting can be
        // checked without asking the control for it.
        EXPECT_EQ(graph->row.endpoint, 0);
        EXPECT_GE(graph->window->GetSize().x, 336);
    }
    EXPECT_GE(book->GetSize().x, 450);
    EXPECT_GE(book->GetSize().y, 450);

    EXPECT_EQ(StaticBoxLabel(LINSettingsOptionsSizer), "Linearization Options");
    EXPECT_EQ(TakePublishedSizer(page, LINSettingsOptionsSizer), LINSettingsOptionsSizer);
    ASSERT_NE(LINSettingsCurvesSizer, nullptr);
    EXPECT_NE(ItemOf(LINSettingsCurvesSizer, book), nullptr);
    EXPECT_NE(ItemOf(LINSettingsCurvesSizer, page->FindWindow(LINSettingsIds::InfoText)), nullptr);
    // The calculation mode choice must be absent: this shows that the pointer refers to the curves
    // column and not to a sizer that also holds the options.
    EXPECT_EQ(ItemOf(LINSettingsCurvesSizer, page->FindWindow(LINSettingsIds::CalcModeChoice)), nullptr);
    const layout_test::Created* rule = recorder.One(TavikSharedIds::ColourRule);
    ASSERT_NE(rule, nullptr);
    // Compares addresses, not colours: the row must refer to the variable ORVLineColour itself,
    // and another variable holding an equal colour would fail.
    EXPECT_EQ(rule->row.lineColour, &ORVLineColour);

    Resize(1100, 650);
    wxWindow* line = page->FindWindow(TavikSharedIds::ColourRule);
    // At a page width of 1100 the rule is 1090 wide and one pixel high.
    EXPECT_EQ(line->GetSize(), wxSize(1100 - 10, 1));
    // The curves column keeps its width; the options column takes the rest.
    const int bookWidth = book->GetSize().x;
    wxWindow* slider = page->FindWindow(LINSettingsIds::ProtectLightsSlider);
    const int sliderWidth = slider->GetSize().x;
    Resize(1250, 650);
    EXPECT_EQ(book->GetSize().x, bookWidth);
    // 1250 - 1100 = 150 extra pixels, and the slider must take all of them since the book's width
    // has not changed.
    EXPECT_EQ(slider->GetSize().x, sliderWidth + 150);
    Resize(1100, 650);
    Screenshot("LINSettings");

    // The two radio buttons form one group of their own.
    wxRadioButton* calculated = Find<wxRadioButton>(LINSettingsIds::CalculatedCurvesRadio);
    wxRadioButton* fromData = Find<wxRadioButton>(LINSettingsIds::DataCurvesRadio);
    // wxRB_GROUP starts a new group at this button, and the radio button created next joins it.
    EXPECT_TRUE(calculated->HasFlag(wxRB_GROUP));
    EXPECT_TRUE(calculated->GetValue());
    fromData->SetValue(true);
    // Selecting one button clears the other only when both belong to the same group, so this
    // proves the grouping by behaviour.
    EXPECT_FALSE(calculated->GetValue());
}

// Build's return value is kept here because the centring check needs the page's top sizer, whose
// items 0 and 2 are the spacers around the grid.
TEST_F(LinearisationLayoutTest, SavePageOffersTwoVersionsAndThreeFurtherSteps)
{
    wxSizer* top = Build(TavikLINSaveDialogFunc);
    ExpectWindows({{LINSaveIds::NameLabel, "wxStaticText"},
                   {LINSaveIds::NameField, "wxTextCtrl"},
                   {LINSaveIds::NamingLink, "wxGenericHyperlinkCtrl"},
                   {LINSaveIds::FormatLabel, "wxStaticText"},
                   {LINSaveIds::FormatChoice, "wxChoice"},
                   {LINSaveIds::SizeLabel, "wxStaticText"},
                   {LINSaveIds::SizeChoice, "wxChoice"},
                   {LINSaveIds::SaveACVCheck, "wxCheckBox"},
                   {LINSaveIds::SaveISO18620Check, "wxCheckBox"},
                   {LINSaveIds::ReportCheck, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(LINSaveIds::NameField)->GetValue(), "");
    wxChoice* format = Find<wxChoice>(LINSaveIds::FormatChoice);
    EXPECT_EQ(Items(format), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    // The two formats are listed but none is selected, so code that reads the selection has to
    // expect wxNOT_FOUND until one is chosen.
    EXPECT_EQ(format->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(LINSaveIds::SizeChoice)->GetCount(), 0u);
    // The generic class is asked for by name because wxHyperlinkCtrl can be a separate native
    // class, depending on the platform.
    wxGenericHyperlinkCtrl* link = Find<wxGenericHyperlinkCtrl>(LINSaveIds::NamingLink);
    EXPECT_EQ(link->GetLabel(), "Naming Options...");
    EXPECT_EQ(link->GetURL(), "");
    struct Check
    {
        int id;
        const char* text;
    };
    for (const Check& c : {Check{LINSaveIds::SaveACVCheck, "Save curves as Photoshop ACV format"},
                           Check{LINSaveIds::SaveISO18620Check, "Save curves as ISO18620 XML format"},
                           Check{LINSaveIds::ReportCheck, "Create Linearization Report"}})
    {
        wxCheckBox* box = Find<wxCheckBox>(c.id);
        EXPECT_EQ(box->GetLabel(), c.text);
        EXPECT_FALSE(box->GetValue());
        EXPECT_NE(ItemOf(LINSaveFollowupSizer, box), nullptr) << c.id;
    }
    EXPECT_EQ(StaticBoxLabel(LINSaveFollowupSizer), "Further processing");
    EXPECT_EQ(TakePublishedSizer(page, LINSaveFollowupSizer), LINSaveFollowupSizer);

    // The grid sits between two equal spacers; the group lines up with the fields, not the labels.
    for (int width : {800, 1100})
    {
        Resize(width, 600);
        // The size_t casts select the overload that takes an index; a bare 0 could also mean a
        // null window or sizer pointer. One pixel of tolerance covers an odd remainder, such as
        // 301 split into 150 and 151.
        EXPECT_NEAR(top->GetItem(size_t(0))->GetSize().x, top->GetItem(size_t(2))->GetSize().x, 1);
        // The cast relies on the type check that StaticBoxLabel made on the same sizer above.
        wxStaticBox* group = static_cast<wxStaticBoxSizer*>(LINSaveFollowupSizer)->GetStaticBox();
        // Only a left limit: with the name field at x = 300, the group may start at 295 or further
        // right.
        EXPECT_GE(RectOnPage(group, page).x, RectOnPage(page->FindWindow(LINSaveIds::NameField), page).x - 5);
    }
    // Taken at 1100 by 600, the size left by the last pass of the loop.
    Screenshot("LINSave");
}
