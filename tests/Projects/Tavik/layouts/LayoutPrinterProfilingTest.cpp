// Pages of the printer-profiling workflow: measurement data, reprofiling, RGB settings, save.
#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::LayoutPageTest;
using layout_test::ItemOf;
using layout_test::RectOnPage;

namespace
{
// Runs the layout functions of the printer-profiling pages on real windows and checks the result:
// the id and class of the controls, their start values, the global sizer pointers and the
// geometry. The page tests call Build first, because Find, recorder and page have nothing of the
// layout to look at before it. Positions and sizes are read after a Resize, which gives the page a
// known size. The sizer globals are shared state that a run of the layout function overwrites, so
// they describe the latest build; the last test covers this by running one function on two panels.
class PrinterProfilingLayoutTest : public LayoutPageTest
{
};
} // namespace

// Checks the data page as built, before any resize: what exists, what it starts with and which
// sizers are published.
TEST_F(PrinterProfilingLayoutTest, DataPageWindows)
{
    wxSizer* top = Build(TavikICCDataDialogFunc);
    // Each pair is an id and the class name recorded for it. An id stands here once; the
    // separators, three windows under one id, are checked through WithId below.
    ExpectWindows({{ICCDataIds::LoadButton, "wxButton"},
                   {ICCDataIds::MeasureButton, "wxButton"},
                   {ICCDataIds::SettingsLabel, "wxStaticText"},
                   {ICCDataIds::SettingsChoice, "wxChoice"},
                   {ICCDataIds::EditButton, "wxButton"},
                   {ICCDataIds::ProfileLabel, "wxStaticText"},
                   {ICCDataIds::ProfileCombo, "VDwxFilteredComboBox"},
                   {ICCDataIds::RemoveButton, "VDwxBitmapButton"},
                   {ICCDataIds::DataNameText, "wxStaticText"},
                   {ICCDataIds::PatchLabel, "wxStaticText"},
                   {ICCDataIds::PatchCounter, "wxStaticText"},
                   {ICCDataIds::Result1Label, "wxStaticText"},
                   {ICCDataIds::Result1Value, "wxStaticText"},
                   {ICCDataIds::Result2Label, "wxStaticText"},
                   {ICCDataIds::Result2Value, "wxStaticText"},
                   {ICCDataIds::FitWidthCheck, "wxCheckBox"},
                   {ICCDataIds::ShowReferenceCheck, "wxCheckBox"},
                   {ICCDataIds::PatchesPane, "VDwxCmpColorPatchesPane"}});
    // Three separator lines share an id of another layout.
    const auto separators = recorder.WithId(TavikSharedIds::Separator);
    // The count comes first because the loop below would pass on an empty list without having
    // checked a single line.
    ASSERT_EQ(separators.size(), 3u);
    for (const layout_test::Created* line : separators)
        EXPECT_EQ(line->className, "wxStaticLine");

    // These two options start ticked, whereas the check boxes of the save page start clear.
    EXPECT_TRUE(Find<wxCheckBox>(ICCDataIds::FitWidthCheck)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(ICCDataIds::ShowReferenceCheck)->GetValue());
    EXPECT_EQ(Find<wxChoice>(ICCDataIds::SettingsChoice)->GetCount(), 0u);
    EXPECT_EQ(Find<wxStaticText>(ICCDataIds::PatchCounter)->GetLabel(), "0 / 0");
    // The record's row holds what the layout asked for, such as bitmap number and size, so these
    // checks do not depend on how the finished window was laid out.
    const layout_test::Created* remove = recorder.One(ICCDataIds::RemoveButton);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->row.bitmap, 5); // the grey cross
    EXPECT_EQ(wxSize(remove->row.width, remove->row.height), wxSize(12, 12));
    const layout_test::Created* patches = recorder.One(ICCDataIds::PatchesPane);
    ASSERT_NE(patches, nullptr);
    EXPECT_EQ(wxSize(patches->row.width, patches->row.height), wxSize(150, 150));
    EXPECT_EQ(patches->row.endpoint, 0);

    // The global must be the very sizer that the build returned, since the tests below reach the
    // rows of the page through it.
    EXPECT_EQ(ICCDataPageSizer, top);
    // The next test hides one of these sizers and shows the other, which works only if each holds
    // the controls of its own row.
    EXPECT_NE(ItemOf(ICCDataSettingsSizer, page->FindWindow(ICCDataIds::SettingsChoice)), nullptr);
    EXPECT_NE(ItemOf(ICCDataProfileSizer, page->FindWindow(ICCDataIds::ProfileCombo)), nullptr);
    // The growable queries belong to wxFlexGridSizer, hence the cast; a null result means that the
    // grid was built as another kind of sizer.
    wxFlexGridSizer* info = dynamic_cast<wxFlexGridSizer*>(ICCDataInfoSizer);
    ASSERT_NE(info, nullptr);
    // Columns and rows count from 0, so this is the second column. A flex grid gives spare width
    // to growable columns only.
    EXPECT_TRUE(info->IsColGrowable(1));
    EXPECT_TRUE(info->IsRowGrowable(0));
    EXPECT_TRUE(info->IsRowGrowable(1));
    EXPECT_NE(ItemOf(ICCDataHeadSizer, page->FindWindow(ICCDataIds::LoadButton)), nullptr);
}

// Compares the same page at several sizes. Build leaves the layout untouched between the steps, so
// a difference comes from the Resize or Show call just before it.
TEST_F(PrinterProfilingLayoutTest, DataPageGrowsOnlyThePatchPaneAndSharesTheInformationRow)
{
    Build(TavikICCDataDialogFunc);
    Resize(900, 600);
    wxWindow* patches = page->FindWindow(ICCDataIds::PatchesPane);
    wxWindow* load = page->FindWindow(ICCDataIds::LoadButton);
    // Both values are taken at 900x600 as the base; the pane's height has to change with the page,
    // the button's rectangle must not.
    const int patchHeight = patches->GetSize().y;
    const wxRect loadRect = load->GetRect();
    Resize(900, 700);
    // From 600 to 700 the page gains 100 pixels, and the pane must gain the full 100. A second
    // growing row would take its share and make this fail.
    EXPECT_EQ(patches->GetSize().y, patchHeight + 100);
    EXPECT_EQ(load->GetRect(), loadRect);

    // Counter column, information grid and options share the width 1 : 3 : 0.
    Resize(1100, 700);
    // Item 2 is the third entry of the page sizer. Inserting a row above it shifts the index and
    // makes the width checks look at the wrong row.
    wxSizer* row = ICCDataPageSizer->GetItem(size_t(2))->GetSizer();
    ASSERT_EQ(row->GetItemCount(), 3u);
    // The cast selects the overload of GetItem that takes an index; a bare 0 could also mean a
    // null window or sizer pointer.
    const int counter = row->GetItem(size_t(0))->GetSize().x;
    const int information = row->GetItem(size_t(1))->GetSize().x;
    wxSizerItem* options = row->GetItem(size_t(2));
    // Whole pixels rarely split exactly 1 : 3. With 1003 to share, 250 and 753 miss the ratio by
    // 3, which the tolerance of 4 allows.
    EXPECT_NEAR(information, 3 * counter, 4);
    // Proportion 0 means no share of the spare width, so the options stay at their minimum even on
    // the wide page.
    EXPECT_EQ(options->GetSize().x, options->CalcMin().x);
    // Returns to the size at which loadRect was last confirmed, so that the comparison after the
    // swap shows the effect of the swap alone.
    Resize(900, 700);

    // The settings row and the printer-profile row take turns; the buttons stay.
    ICCDataHeadSizer->Show(ICCDataSettingsSizer, false, true);
    // The last argument lets Show search nested sizers too. Show changes visibility but moves
    // nothing, so the Layout call has to follow before positions are compared.
    ICCDataHeadSizer->Show(ICCDataProfileSizer, true, true);
    ICCDataPageSizer->Layout();
    EXPECT_EQ(load->GetRect(), loadRect);
    // Hiding a sizer hides the windows in it, so the state can be read from the control itself.
    EXPECT_FALSE(page->FindWindow(ICCDataIds::SettingsChoice)->IsShown());
    EXPECT_TRUE(page->FindWindow(ICCDataIds::ProfileCombo)->IsShown());
    Screenshot("ICCData");
}

// Checks the controls and the published sizers, then the chart at two page shapes.
TEST_F(PrinterProfilingLayoutTest, ReprofilingPageKeepsTheChartSquare)
{
    Build(TavikICCReprofilerDialogFunc);
    ExpectWindows({{ICCReprofilerIds::GraphPane, "VDwxGraphPane"},
                   {ICCReprofilerIds::MatchLabel, "wxStaticText"},
                   {ICCReprofilerIds::MatchValue, "wxStaticText"},
                   {ICCReprofilerIds::MatchIcon, "wxStaticBitmap"},
                   {ICCReprofilerIds::SettingLabel, "wxStaticText"},
                   {ICCReprofilerIds::SettingChoice, "wxChoice"},
                   {ICCReprofilerIds::EditButton, "wxButton"},
                   {ICCReprofilerIds::MaxInkLabel, "wxStaticText"},
                   {ICCReprofilerIds::MaxInkValue, "wxStaticText"},
                   {ICCReprofilerIds::MaxBlackInkLabel, "wxStaticText"},
                   {ICCReprofilerIds::MaxBlackInkValue, "wxStaticText"},
                   {ICCReprofilerIds::MaxBlackLabel, "wxStaticText"},
                   {ICCReprofilerIds::MaxBlackValue, "wxStaticText"},
                   {ICCReprofilerIds::BlackPointText, "wxStaticText"}});
    // No page logic has run at this point, so this text comes from the layout itself and stays
    // until something sets a real value.
    EXPECT_EQ(Find<wxStaticText>(ICCReprofilerIds::MatchValue)->GetLabel(), "42%");
    EXPECT_EQ(Find<wxStaticBitmap>(ICCReprofilerIds::MatchIcon)->GetBitmap().GetSize(), wxSize(16, 15));
    const layout_test::Created* graph = recorder.One(ICCReprofilerIds::GraphPane);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->row.endpoint, 0);
    // This minimum is also the lower bound for the chart in the resize loop below.
    EXPECT_EQ(graph->window->GetMinSize(), wxSize(256, 256));
    EXPECT_NE(ItemOf(ICCReprofilerInkSizer, page->FindWindow(ICCReprofilerIds::BlackPointText)), nullptr);
    EXPECT_NE(ItemOf(ICCReprofilerInkRowSizer, page->FindWindow(ICCReprofilerIds::MaxBlackLabel)), nullptr);

    // The setting row sits in the grid with border 0.
    wxSizer* grid = nullptr;
    // The grid has no global of its own, so it is searched for among the children of the page's
    // first sizer.
    for (wxSizerItem* item : page->GetSizer()->GetItem(size_t(0))->GetSizer()->GetChildren())
    {
        // For a window or a spacer GetSizer returns null, and the cast of null stays null, so such
        // items are passed over. With several grids the last one would win.
        if (dynamic_cast<wxFlexGridSizer*>(item->GetSizer()))
            grid = item->GetSizer();
    }
    ASSERT_NE(grid, nullptr);
    // Items count from 0 in the order they were added, so this is the fourth cell; adding a
    // control before it moves the setting row.
    wxSizerItem* cell = grid->GetItem(size_t(3));
    ASSERT_TRUE(cell->IsSizer());
    EXPECT_EQ(cell->GetBorder(), 0);
    EXPECT_EQ(cell->GetProportion(), 2);

    // The two pages differ in shape, 1.8 : 1 and about 1.4 : 1, so a chart that merely followed
    // the page could not be square on both.
    for (wxSize size : {wxSize(900, 500), wxSize(1000, 700)})
    {
        Resize(size.x, size.y);
        const wxSize chart = graph->window->GetSize();
        EXPECT_NEAR(chart.x, chart.y, 1) << size.x << "x" << size.y;
        EXPECT_GE(chart.x, 256);
    }
    Screenshot("ICCReprofiler");
}

TEST_F(PrinterProfilingLayoutTest, RGBSettingsPageStartsEmptyAndCentred)
{
    // The global colour is changed only around Build and restored at once, so other tests do not
    // see the red. By the time the pixel is read at the end, the global has its old value again,
    // and red there shows that the rule kept its colour from the build.
    const wxColour saved = PrinterLineColour;
    PrinterLineColour = wxColour(200, 30, 30);
    Build(TavikICCRGBSettingsDialogFunc);
    PrinterLineColour = saved;

    ExpectWindows({{ICCRGBIds::ModeLabel, "wxStaticText"},
                   {ICCRGBIds::ModeChoice, "wxChoice"},
                   {ICCRGBIds::RenameButton, "wxButton"},
                   {ICCRGBIds::DeleteButton, "wxButton"},
                   {ICCRGBIds::CompressionChoice, "wxChoice"},
                   {ICCRGBIds::AdvancedChoice, "wxChoice"},
                   {ICCRGBIds::AdvancedSlider, "wxSlider"},
                   {ICCRGBIds::AdvancedField, "wxTextCtrl"},
                   {ICCRGBIds::GrayBalanceLabel, "wxStaticText"},
                   {ICCRGBIds::GrayBalanceSlider, "wxSlider"},
                   {ICCRGBIds::GrayBalanceField, "wxTextCtrl"},
                   {ICCRGBIds::PureBlackCheck, "wxCheckBox"},
                   {ICCRGBIds::PureGrayCheck, "wxCheckBox"},
                   {ICCRGBIds::BlackPointLabel, "wxStaticText"},
                   {ICCRGBIds::BlackPointChoice, "wxChoice"},
                   {ICCRGBIds::BlackPointText, "wxStaticText"},
                   {ICCRGBIds::BrightenerCheck, "wxCheckBox"},
                   {ICCRGBIds::MeasurementCorrectionCheck, "wxCheckBox"},
                   {ICCRGBIds::ViewingConditionLabel, "wxStaticText"},
                   {ICCRGBIds::ViewingConditionChoice, "wxChoice"},
                   {ICCRGBIds::ViewingConditionField, "wxTextCtrl"},
                   {ICCRGBIds::ObserverLabel, "wxStaticText"},
                   {ICCRGBIds::Observer2Radio, "wxRadioButton"},
                   {ICCRGBIds::Observer10Radio, "wxRadioButton"},
                   {ICCRGBIds::GraphPane, "VDwxGraphPane"},
                   {TavikSharedIds::ColourRule, "VDwxColorPane"},
                   {TavikSharedIds::GroupSeparator, "wxStaticLine"}});

    EXPECT_EQ(Items(Find<wxChoice>(ICCRGBIds::CompressionChoice)),
              (std::vector<std::string>{"Default", "Blackpoint Compensation", "Absolute Compression"}));
    EXPECT_EQ(Items(Find<wxChoice>(ICCRGBIds::AdvancedChoice)), (std::vector<std::string>{"ChoiceItem"}));
    // The lists have entries but no selection. GetSelection then returns wxNOT_FOUND, which is -1
    // and no valid index, so page code must select an entry or handle that case.
    for (int id : {ICCRGBIds::CompressionChoice, ICCRGBIds::AdvancedChoice})
        EXPECT_EQ(Find<wxChoice>(id)->GetSelection(), wxNOT_FOUND) << id;
    for (int id : {ICCRGBIds::ModeChoice, ICCRGBIds::BlackPointChoice, ICCRGBIds::ViewingConditionChoice})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    for (int id : {ICCRGBIds::AdvancedSlider, ICCRGBIds::GrayBalanceSlider})
    {
        wxSlider* slider = Find<wxSlider>(id);
        EXPECT_EQ(slider->GetMin(), -20);
        EXPECT_EQ(slider->GetMax(), 20);
        EXPECT_EQ(slider->GetValue(), 0);
    }
    // Slider and field are separate controls; the field's text has to match the slider's start
    // value of 0.
    EXPECT_EQ(Find<wxTextCtrl>(ICCRGBIds::AdvancedField)->GetValue(), "0");
    EXPECT_EQ(Find<wxTextCtrl>(ICCRGBIds::GrayBalanceField)->GetValue(), "0");
    // Without this style the field sends no wxEVT_TEXT_ENTER when the user presses Enter.
    EXPECT_TRUE(Find<wxTextCtrl>(ICCRGBIds::ViewingConditionField)->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(Find<wxStaticText>(ICCRGBIds::BlackPointText)->GetLabel(), "-");
    // One group without wxRB_GROUP: the toolkit switches the first on, and the second
    // takes over from it.
    wxRadioButton* two = Find<wxRadioButton>(ICCRGBIds::Observer2Radio);
    wxRadioButton* ten = Find<wxRadioButton>(ICCRGBIds::Observer10Radio);
    EXPECT_FALSE(ten->GetValue());
    ten->SetValue(true);
    EXPECT_FALSE(two->GetValue());

    const layout_test::Created* rule = recorder.One(TavikSharedIds::ColourRule);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(wxSize(rule->row.width, rule->row.height), wxSize(100, 1));
    // Addresses are compared, not colours: the row points at the global variable, which is why a
    // value assigned before Build reaches the rule.
    EXPECT_EQ(rule->row.lineColour, &PrinterLineColour);
    EXPECT_EQ(rule->row.fillColour, &tavik_layout::LayoutGrey);
    const layout_test::Created* graph = recorder.One(ICCRGBIds::GraphPane);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->window->GetMinSize(), wxSize(500, 300));

    // This checked cast is what makes the static_cast in the next statement valid.
    ASSERT_NE(dynamic_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer), nullptr);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer)->GetStaticBox()->GetLabel(),
              "Perceptual-Compression");

    Resize(1000, 650);
    // The rule spans the page in the colour it was built with.
    wxWindow* ruleWindow = page->FindWindow(TavikSharedIds::ColourRule);
    EXPECT_EQ(ruleWindow->GetSize().y, 1);
    // The rule leaves 10 pixels of the page width free: a client width of 1000 gives a rule of
    // 990.
    EXPECT_EQ(ruleWindow->GetSize().x, page->GetClientSize().x - 10);
    const wxString path = tavik_test::ScreenshotFolder() + "/LayoutICCRGBMode.png";
    ASSERT_TRUE(tavik_test::SaveScreenshot(frame, path));
    wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The picture is read in client coordinates of the frame, so the rule's screen position is
    // converted first. The point lies 50 pixels in from the left end; y stays unchanged because
    // the rule is one pixel high.
    const wxPoint p = frame->ScreenToClient(ruleWindow->GetScreenPosition()) + wxPoint(50, 0);
    EXPECT_EQ(wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)),
              wxColour(200, 30, 30));
}

// Covers the start values, the link's click event, the indents and the centring of the save page.
TEST_F(PrinterProfilingLayoutTest, SavePageStartsEmptyAndStaysCentred)
{
    wxSizer* top = Build(TavikICCSaveDialogFunc);
    ExpectWindows({{ICCSaveIds::NameLabel, "wxStaticText"},
                   {ICCSaveIds::NameField, "wxTextCtrl"},
                   {ICCSaveIds::NamingLink, "wxGenericHyperlinkCtrl"},
                   {ICCSaveIds::FormatLabel, "wxStaticText"},
                   {ICCSaveIds::FormatChoice, "wxChoice"},
                   {ICCSaveIds::SizeLabel, "wxStaticText"},
                   {ICCSaveIds::SizeChoice, "wxChoice"},
                   {ICCSaveIds::ProfileReportCheck, "wxCheckBox"},
                   {ICCSaveIds::ReprofilerReportCheck, "wxCheckBox"},
                   {ICCSaveIds::ReprofilerDLCheck, "wxCheckBox"},
                   {ICCSaveIds::CorrectionComparisonCheck, "wxCheckBox"},
                   {ICCSaveIds::MulticolorVariantsCheck, "wxCheckBox"},
                   {ICCSaveIds::Variant3CLRCheck, "wxCheckBox"},
                   {ICCSaveIds::Variant4CLRCheck, "wxCheckBox"},
                   {ICCSaveIds::VariantCMYKXCheck, "wxCheckBox"},
                   {ICCSaveIds::VariantReportsCheck, "wxCheckBox"},
                   {ICCSaveIds::CMYKProfileCheck, "wxCheckBox"},
                   {ICCSaveIds::PreviewProfileCheck, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(ICCSaveIds::NameField)->GetValue(), "");
    EXPECT_EQ(Items(Find<wxChoice>(ICCSaveIds::FormatChoice)),
              (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(ICCSaveIds::FormatChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(ICCSaveIds::SizeChoice)->GetCount(), 0u);
    // Relies on the ids from the first to the last check box being consecutive and all check
    // boxes; a control of another class numbered between them would break the loop.
    for (int id = ICCSaveIds::ProfileReportCheck; id <= ICCSaveIds::PreviewProfileCheck; ++id)
    {
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
        EXPECT_TRUE(Find<wxCheckBox>(id)->IsEnabled()) << id;
    }
    wxGenericHyperlinkCtrl* link = Find<wxGenericHyperlinkCtrl>(ICCSaveIds::NamingLink);
    EXPECT_EQ(link->GetLabel(), "Naming Options...");
    EXPECT_EQ(link->GetURL(), "");
    // A click goes to the windows above the link, never to a browser.
    int clicks = 0;
    // Hyperlink events are command events and travel up the parents, so a handler on the page
    // receives them. The comparison adds 1 for this link and 0 for another id.
    page->Bind(wxEVT_HYPERLINK,
               [&](wxHyperlinkEvent& event) { clicks += event.GetId() == ICCSaveIds::NamingLink; });
    // The event is made by hand and sent through the link's own handler, so no mouse input is
    // needed.
    wxHyperlinkEvent click(link, ICCSaveIds::NamingLink, link->GetURL());
    // True means that a handler took the event; the page's handler does so because it does not
    // call Skip.
    EXPECT_TRUE(link->GetEventHandler()->ProcessEvent(click));
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(ICCSavePageSizer, top);
    wxStaticBoxSizer* processing = dynamic_cast<wxStaticBoxSizer*>(ICCSaveProcessingSizer);
    ASSERT_NE(processing, nullptr);
    EXPECT_EQ(processing->GetStaticBox()->GetLabel(), "Further processing");
    // Here the item looked for is itself a sizer: the box must stand inside the published row
    // sizer.
    EXPECT_NE(ItemOf(ICCSaveProcessingRowSizer, ICCSaveProcessingSizer), nullptr);

    // Dependent options stand 15 pixels in under the ones they depend on.
    Resize(1000, 600);
    // Only the distance between the boxes counts. If this one starts at 40, the dependent one must
    // start at 55, wherever the form stands.
    const int dl = RectOnPage(page->FindWindow(ICCSaveIds::ReprofilerDLCheck), page).x;
    EXPECT_EQ(RectOnPage(page->FindWindow(ICCSaveIds::CorrectionComparisonCheck), page).x, dl + 15);
    const int variants = RectOnPage(page->FindWindow(ICCSaveIds::MulticolorVariantsCheck), page).x;
    EXPECT_EQ(RectOnPage(page->FindWindow(ICCSaveIds::Variant3CLRCheck), page).x, variants + 15);
    EXPECT_EQ(RectOnPage(page->FindWindow(ICCSaveIds::VariantReportsCheck), page).x, variants + 15);

    // The form is centred between the two stretching spacers.
    for (int width : {900, 1100})
    {
        Resize(width, 600);
        wxSizerItem* leftSpacer = top->GetItem(size_t(0));
        wxSizerItem* rightSpacer = top->GetItem(size_t(2));
        // An odd remainder cannot be halved: 301 spare pixels become 150 and 151, hence the
        // tolerance of 1.
        EXPECT_NEAR(leftSpacer->GetSize().x, rightSpacer->GetSize().x, 1);
    }
    Screenshot("ICCSave");
}

// Calls the layout function directly, without Build, because it needs two pages of the same kind
// at once.
TEST_F(PrinterProfilingLayoutTest, ASecondRunPublishesTheNewWindowsSizers)
{
    // Both panels stay alive together. Were the first destroyed before the second run, a new sizer
    // could get the old address and the pointer comparison would mean nothing.
    wxPanel* first = new wxPanel(frame, wxID_ANY);
    wxPanel* second = new wxPanel(frame, wxID_ANY);
    TavikICCRGBSettingsDialogFunc(first, false, true);
    // Copied before the second run, which overwrites the globals. Code that works with several
    // such pages has to keep its own copies in the same way.
    wxSizer* firstCompression = ICCRGBCompressionSizer;
    wxSizer* firstMeasurement = ICCRGBMeasurementSizer;
    TavikICCRGBSettingsDialogFunc(second, false, true);
    EXPECT_NE(ICCRGBCompressionSizer, firstCompression);
    EXPECT_NE(ICCRGBMeasurementSizer, firstMeasurement);
    ASSERT_NE(ICCRGBCompressionSizer, nullptr);
    // A sizer is not a window and has no parent window, so the static box inside it tells which
    // panel it was built for.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetLabel(),
              "Measurement Processing");
}
