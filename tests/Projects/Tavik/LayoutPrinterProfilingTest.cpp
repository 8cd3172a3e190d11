// Pages of the printer-profiling workflow: measurement data, reprofiling, RGB settings, save.
#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "VDwxFilteredComboBox.h"
#include "VDwxTavik_wdr.h"

using layout_test::LayoutPageTest;
using layout_test::RectOnPage;

namespace
{
// Each page test runs one layout function through Build and then compares the result with expected
// ids and classes, start values, published sizer pointers and positions after Resize. Build comes
// first, because the page, the recorder and the global sizer pointers used in the checks describe
// the layout built last. The class adds nothing to LayoutPageTest and only gives these tests a
// suite of their own. The last test works on two panels of its own, because it compares two runs
// of the same layout function.
class PrinterProfilingLayoutTest : public LayoutPageTest
{
};

// The first sizer item, searched through nested sizers, that match accepts.
template <class Match> wxSizerItem* FindSizerItem(wxSizer* sizer, Match match)
{
    // The search goes depth first in item order. An item is tested before its nested sizer is
    // entered, so a match on the outer level wins over one inside it.
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (match(item))
            return item;
        // Window and spacer items have no nested sizer, which ends the recursion.
        if (item->GetSizer())
        {
            if (wxSizerItem* found = FindSizerItem(item->GetSizer(), match))
                return found;
        }
    }
    return nullptr;
}

// The sizer item that holds the window or the nested sizer.
wxSizerItem* ItemOf(wxSizer* sizer, wxWindow* window)
{
    // The window must not be null. Sizer and spacer items also return null from GetWindow, so a
    // null argument would match the first of them.
    return FindSizerItem(sizer, [window](wxSizerItem* item) { return item->GetWindow() == window; });
}

wxSizerItem* ItemOf(wxSizer* sizer, wxSizer* nested)
{
    // Compares the address of the sizer, so it finds this very object and not another sizer of the
    // same kind.
    return FindSizerItem(sizer, [nested](wxSizerItem* item) { return item->GetSizer() == nested; });
}
} // namespace

TEST_F(PrinterProfilingLayoutTest, DataPageWindows)
{
    wxSizer* top = Build(TavikICCDataDialogFunc);
    ExpectWindows({{10544, "wxButton"},
                   {10545, "wxButton"},
                   {10546, "wxStaticText"},
                   {10547, "wxChoice"},
                   {10548, "wxButton"},
                   {10549, "wxStaticText"},
                   {10550, "VDwxFilteredComboBox"},
                   {10551, "VDwxBitmapButton"},
                   {10552, "wxStaticText"},
                   {10553, "wxStaticText"},
                   {10554, "wxStaticText"},
                   {10555, "wxStaticText"},
                   {10556, "wxStaticText"},
                   {10557, "wxStaticText"},
                   {10558, "wxStaticText"},
                   {10559, "wxCheckBox"},
                   {10560, "wxCheckBox"},
                   {10561, "VDwxCmpColorPatchesPane"}});
    // Three separator lines share an id of another layout.
    const auto separators = recorder.WithId(10249);
    // The count comes before the loop, because an empty list would let the loop pass without
    // checking a single line.
    ASSERT_EQ(separators.size(), 3u);
    for (const layout_test::Created* line : separators)
        EXPECT_EQ(line->className, "wxStaticLine");

    EXPECT_TRUE(Find<wxCheckBox>(10559)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(10560)->GetValue());
    EXPECT_EQ(Find<wxChoice>(10547)->GetCount(), 0u);
    EXPECT_EQ(Find<wxStaticText>(10554)->GetLabel(), "0 / 0");
    const layout_test::Created* remove = recorder.One(10551);
    // ASSERT leaves the test here, since the lines below dereference the pointer. EXPECT would go
    // on and crash.
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->row.bitmap, 5); // the grey cross
    // Width and height come from the layout row, not from the window, so this checks the table
    // entry. Wrapping them in wxSize puts both numbers into one failure message.
    EXPECT_EQ(wxSize(remove->row.width, remove->row.height), wxSize(12, 12));
    const layout_test::Created* patches = recorder.One(10561);
    ASSERT_NE(patches, nullptr);
    EXPECT_EQ(wxSize(patches->row.width, patches->row.height), wxSize(150, 150));
    EXPECT_EQ(patches->row.endpoint, 0);

    // The published page sizer has to be the outermost one, the same object that Build returned.
    EXPECT_EQ(ICCDataPageSizer, top);
    // ItemOf also searches nested sizers. The check is that the choice belongs to the settings
    // sizer at some depth, not that it has a certain position there.
    EXPECT_NE(ItemOf(ICCDataSettingsSizer, page->FindWindow(10547)), nullptr);
    EXPECT_NE(ItemOf(ICCDataProfileSizer, page->FindWindow(10550)), nullptr);
    // The cast proves the kind of the sizer and also gives access to the growable rows and
    // columns. A null result ends the test before they are read.
    wxFlexGridSizer* info = dynamic_cast<wxFlexGridSizer*>(ICCDataInfoSizer);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsColGrowable(1));
    EXPECT_TRUE(info->IsRowGrowable(0));
    EXPECT_TRUE(info->IsRowGrowable(1));
    EXPECT_NE(ItemOf(ICCDataHeadSizer, page->FindWindow(10544)), nullptr);
}

TEST_F(PrinterProfilingLayoutTest, DataPageGrowsOnlyThePatchPaneAndSharesTheInformationRow)
{
    Build(TavikICCDataDialogFunc);
    // The first size is the base for the comparison. Only the height changes in the next Resize,
    // so each difference comes from the 100 extra pixels.
    Resize(900, 600);
    wxWindow* patches = page->FindWindow(10561);
    wxWindow* load = page->FindWindow(10544);
    const int patchHeight = patches->GetSize().y;
    const wxRect loadRect = load->GetRect();
    Resize(900, 700);
    // The pane takes the whole gain: if it was 300 high at 600, it must be 400 high at 700. Any
    // other row that grew would take a share and break the equality.
    EXPECT_EQ(patches->GetSize().y, patchHeight + 100);
    EXPECT_EQ(load->GetRect(), loadRect);

    // Counter column, information grid and options share the width 1 : 3 : 0.
    Resize(1100, 700);
    wxSizer* row = ICCDataPageSizer->GetItem(size_t(2))->GetSizer();
    // The three items are counted before they are fetched by index below.
    ASSERT_EQ(row->GetItemCount(), 3u);
    // The size_t cast selects the overload of GetItem that takes an index. A plain 0 would also
    // convert to a null window or sizer pointer and make the call ambiguous.
    const int counter = row->GetItem(size_t(0))->GetSize().x;
    const int information = row->GetItem(size_t(1))->GetSize().x;
    wxSizerItem* options = row->GetItem(size_t(2));
    // The tolerance covers rounding to whole pixels. If the counter column is one pixel off, the
    // product is already off by three.
    EXPECT_NEAR(information, 3 * counter, 4);
    // A share of 0 means that the options keep their minimum width however wide the page is.
    EXPECT_EQ(options->GetSize().x, options->CalcMin().x);
    // Goes back to the size at which the button was last seen at loadRect, so that a difference
    // further down can only come from swapping the rows.
    Resize(900, 700);

    // The settings row and the printer-profile row take turns; the buttons stay.
    ICCDataHeadSizer->Show(ICCDataSettingsSizer, false, true);
    // The last argument makes Show search nested sizers too, not only the direct items of the head
    // sizer.
    ICCDataHeadSizer->Show(ICCDataProfileSizer, true, true);
    // Show changes only the visibility. Without a new Layout the rows would keep their old places
    // and the next check would prove nothing.
    ICCDataPageSizer->Layout();
    EXPECT_EQ(load->GetRect(), loadRect);
    // Hiding a sizer hides the windows in it, so one control stands for its whole row here.
    EXPECT_FALSE(page->FindWindow(10547)->IsShown());
    EXPECT_TRUE(page->FindWindow(10550)->IsShown());
    Screenshot("ICCData");
}

TEST_F(PrinterProfilingLayoutTest, ReprofilingPageKeepsTheChartSquare)
{
    Build(TavikICCReprofilerDialogFunc);
    ExpectWindows({{10562, "VDwxGraphPane"},
                   {10563, "wxStaticText"},
                   {10564, "wxStaticText"},
                   {10565, "wxStaticBitmap"},
                   {10566, "wxStaticText"},
                   {10567, "wxChoice"},
                   {10568, "wxButton"},
                   {10569, "wxStaticText"},
                   {10570, "wxStaticText"},
                   {10571, "wxStaticText"},
                   {10572, "wxStaticText"},
                   {10573, "wxStaticText"},
                   {10574, "wxStaticText"},
                   {10575, "wxStaticText"}});
    EXPECT_EQ(Find<wxStaticText>(10564)->GetLabel(), "42%");
    EXPECT_EQ(Find<wxStaticBitmap>(10565)->GetBitmap().GetSize(), wxSize(16, 15));
    const layout_test::Created* graph = recorder.One(10562);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->row.endpoint, 0);
    // This minimum is the reason why the chart can be expected to stay at 256 or more in the
    // resize loop below.
    EXPECT_EQ(graph->window->GetMinSize(), wxSize(256, 256));
    EXPECT_NE(ItemOf(ICCReprofilerInkSizer, page->FindWindow(10575)), nullptr);
    EXPECT_NE(ItemOf(ICCReprofilerInkRowSizer, page->FindWindow(10573)), nullptr);

    // The setting row sits in the grid with border 0.
    wxSizer* grid = nullptr;
    // The grid has no published pointer, so it is picked by type among the direct items of the
    // page's first nested sizer. The loop does not stop at a match, so with several flex grids the
    // last one would be used.
    for (wxSizerItem* item : page->GetSizer()->GetItem(size_t(0))->GetSizer()->GetChildren())
    {
        if (dynamic_cast<wxFlexGridSizer*>(item->GetSizer()))
            grid = item->GetSizer();
    }
    ASSERT_NE(grid, nullptr);
    wxSizerItem* cell = grid->GetItem(size_t(3));
    // GetItem(3) is the fourth cell, counted from 0. It must hold a sizer, not a window, for the
    // border and proportion checks to be about the setting row.
    ASSERT_TRUE(cell->IsSizer());
    EXPECT_EQ(cell->GetBorder(), 0);
    EXPECT_EQ(cell->GetProportion(), 2);

    // One page is clearly wider than high and the other is taller, so the chart has to stay square
    // when the spare room changes in both directions.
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
    // The global is changed only while the page is built and put back at once. No assertion stands
    // in between, so a failing check cannot leave the test colour behind for other tests. The
    // pixel check at the end still expects the test colour, which shows that the pane keeps the
    // colour it was built with.
    const wxColour saved = PrinterLineColour;
    PrinterLineColour = wxColour(200, 30, 30);
    Build(TavikICCRGBSettingsDialogFunc);
    PrinterLineColour = saved;

    ExpectWindows({{10576, "wxStaticText"},  {10577, "wxChoice"},      {10578, "wxButton"},
                   {10579, "wxButton"},      {10580, "wxChoice"},      {10581, "wxChoice"},
                   {10582, "wxSlider"},      {10583, "wxTextCtrl"},    {10584, "wxStaticText"},
                   {10585, "wxSlider"},      {10586, "wxTextCtrl"},    {10587, "wxCheckBox"},
                   {10588, "wxCheckBox"},    {10589, "wxStaticText"},  {10590, "wxChoice"},
                   {10591, "wxStaticText"},  {10592, "wxCheckBox"},    {10593, "wxCheckBox"},
                   {10594, "wxStaticText"},  {10595, "wxChoice"},      {10596, "wxTextCtrl"},
                   {10597, "wxStaticText"},  {10598, "wxRadioButton"}, {10599, "wxRadioButton"},
                   {10600, "VDwxGraphPane"}, {10399, "VDwxColorPane"}, {10313, "wxStaticLine"}});

    // Comparing whole vectors also fixes the order and the number of the entries.
    EXPECT_EQ(Items(Find<wxChoice>(10580)),
              (std::vector<std::string>{"Default", "Blackpoint Compensation", "Absolute Compression"}));
    EXPECT_EQ(Items(Find<wxChoice>(10581)), (std::vector<std::string>{"ChoiceItem"}));
    // These two choices have entries but none selected, while the three in the next loop have no
    // entries at all.
    for (int id : {10580, 10581})
        EXPECT_EQ(Find<wxChoice>(id)->GetSelection(), wxNOT_FOUND) << id;
    for (int id : {10577, 10590, 10595})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    for (int id : {10582, 10585})
    {
        wxSlider* slider = Find<wxSlider>(id);
        EXPECT_EQ(slider->GetMin(), -20);
        EXPECT_EQ(slider->GetMax(), 20);
        EXPECT_EQ(slider->GetValue(), 0);
    }
    // Both text fields start with the same value as the sliders, 0.
    EXPECT_EQ(Find<wxTextCtrl>(10583)->GetValue(), "0");
    EXPECT_EQ(Find<wxTextCtrl>(10586)->GetValue(), "0");
    // Without this style a wxTextCtrl sends no wxEVT_TEXT_ENTER when Enter is pressed.
    EXPECT_TRUE(Find<wxTextCtrl>(10596)->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(Find<wxStaticText>(10591)->GetLabel(), "-");
    // One group without wxRB_GROUP: the toolkit switches the first on, and the second
    // takes over from it.
    wxRadioButton* two = Find<wxRadioButton>(10598);
    wxRadioButton* ten = Find<wxRadioButton>(10599);
    EXPECT_FALSE(ten->GetValue());
    // Switching the second button on must switch the first one off, which happens only if both
    // belong to the same group.
    ten->SetValue(true);
    EXPECT_FALSE(two->GetValue());

    const layout_test::Created* rule = recorder.One(10399);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(wxSize(rule->row.width, rule->row.height), wxSize(100, 1));
    // The addresses are compared, not the colours. The row refers to the global itself, which is
    // why changing the global before Build has an effect.
    EXPECT_EQ(rule->row.lineColour, &PrinterLineColour);
    EXPECT_EQ(rule->row.fillColour, &tavik_layout::LayoutGrey);
    const layout_test::Created* graph = recorder.One(10600);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->window->GetMinSize(), wxSize(500, 300));

    // This check makes the static_cast in the next statement valid.
    ASSERT_NE(dynamic_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer), nullptr);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer)->GetStaticBox()->GetLabel(),
              "Perceptual-Compression");

    Resize(1000, 650);
    // The rule spans the page in the colour it was built with.
    wxWindow* ruleWindow = page->FindWindow(10399);
    EXPECT_EQ(ruleWindow->GetSize().y, 1);
    // With a client width of 1000 the rule has to be 990 wide.
    EXPECT_EQ(ruleWindow->GetSize().x, page->GetClientSize().x - 10);
    const wxString path = tavik_test::ScreenshotFolder() + "/LayoutICCRGBMode.png";
    // The picture is saved under an explicit path because it is read back below to look at a
    // single pixel.
    ASSERT_TRUE(tavik_test::SaveScreenshot(frame, path));
    wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // Translates the position of the rule from screen to frame coordinates, which the picture
    // uses. The point lies 50 pixels in from the left end, and its y offset is 0 because the rule
    // is only one pixel high.
    const wxPoint p = frame->ScreenToClient(ruleWindow->GetScreenPosition()) + wxPoint(50, 0);
    EXPECT_EQ(wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)),
              wxColour(200, 30, 30));
}

TEST_F(PrinterProfilingLayoutTest, SavePageStartsEmptyAndStaysCentred)
{
    wxSizer* top = Build(TavikICCSaveDialogFunc);
    ExpectWindows({{10672, "wxStaticText"},
                   {10673, "wxTextCtrl"},
                   {10674, "wxGenericHyperlinkCtrl"},
                   {10675, "wxStaticText"},
                   {10676, "wxChoice"},
                   {10677, "wxStaticText"},
                   {10678, "wxChoice"},
                   {10679, "wxCheckBox"},
                   {10680, "wxCheckBox"},
                   {10681, "wxCheckBox"},
                   {10682, "wxCheckBox"},
                   {10683, "wxCheckBox"},
                   {10684, "wxCheckBox"},
                   {10685, "wxCheckBox"},
                   {10686, "wxCheckBox"},
                   {10687, "wxCheckBox"},
                   {10688, "wxCheckBox"},
                   {10689, "wxCheckBox"}});
    EXPECT_EQ(Find<wxTextCtrl>(10673)->GetValue(), "");
    EXPECT_EQ(Items(Find<wxChoice>(10676)), (std::vector<std::string>{"ICC v2", "ICC v4"}));
    EXPECT_EQ(Find<wxChoice>(10676)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Find<wxChoice>(10678)->GetCount(), 0u);
    // The ids are consecutive, so the range with both ends covers all eleven check boxes.
    for (int id = 10679; id <= 10689; ++id)
    {
        EXPECT_FALSE(Find<wxCheckBox>(id)->GetValue()) << id;
        EXPECT_TRUE(Find<wxCheckBox>(id)->IsEnabled()) << id;
    }
    wxGenericHyperlinkCtrl* link = Find<wxGenericHyperlinkCtrl>(10674);
    EXPECT_EQ(link->GetLabel(), "Naming Options...");
    EXPECT_EQ(link->GetURL(), "");
    // A click goes to the windows above the link, never to a browser.
    int clicks = 0;
    // The comparison adds 1 only for this link's id, so an event from another control would not be
    // counted.
    page->Bind(wxEVT_HYPERLINK, [&](wxHyperlinkEvent& event) { clicks += event.GetId() == 10674; });
    wxHyperlinkEvent click(link, 10674, link->GetURL());
    // The event starts at the link and, as a command event, climbs to the page. The handler there
    // does not call Skip, so ProcessEvent returns true. That result matters, because the control
    // opens a browser only if nobody has handled the event.
    EXPECT_TRUE(link->GetEventHandler()->ProcessEvent(click));
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(ICCSavePageSizer, top);
    wxStaticBoxSizer* processing = dynamic_cast<wxStaticBoxSizer*>(ICCSaveProcessingSizer);
    ASSERT_NE(processing, nullptr);
    EXPECT_EQ(processing->GetStaticBox()->GetLabel(), "Further processing");
    // Uses the overload for nested sizers: the group must lie somewhere inside the row sizer.
    EXPECT_NE(ItemOf(ICCSaveProcessingRowSizer, ICCSaveProcessingSizer), nullptr);

    // Dependent options stand 15 pixels in under the ones they depend on.
    Resize(1000, 600);
    // The indent is measured from the parent option, not from a fixed column. If that one stands
    // at x 20, its dependent option must stand at 35.
    const int dl = RectOnPage(page->FindWindow(10681), page).x;
    EXPECT_EQ(RectOnPage(page->FindWindow(10682), page).x, dl + 15);
    const int variants = RectOnPage(page->FindWindow(10683), page).x;
    EXPECT_EQ(RectOnPage(page->FindWindow(10684), page).x, variants + 15);
    // This option is measured from 10683 as well, so it lines up with 10684 and is not indented a
    // second time.
    EXPECT_EQ(RectOnPage(page->FindWindow(10687), page).x, variants + 15);

    // The form is centred between the two stretching spacers.
    for (int width : {900, 1100})
    {
        Resize(width, 600);
        wxSizerItem* leftSpacer = top->GetItem(size_t(0));
        wxSizerItem* rightSpacer = top->GetItem(size_t(2));
        // An odd remainder cannot be halved exactly: 101 spare pixels become 50 and 51, hence the
        // tolerance of 1.
        EXPECT_NEAR(leftSpacer->GetSize().x, rightSpacer->GetSize().x, 1);
    }
    Screenshot("ICCSave");
}

TEST_F(PrinterProfilingLayoutTest, ASecondRunPublishesTheNewWindowsSizers)
{
    // Both panels exist at the same time. Since the first one keeps its sizers alive, the second
    // run cannot get the same addresses by chance, and different pointers really mean new sizers.
    wxPanel* first = new wxPanel(frame, wxID_ANY);
    wxPanel* second = new wxPanel(frame, wxID_ANY);
    TavikICCRGBSettingsDialogFunc(first, false, true);
    // The second run overwrites the globals, so the pointers of the first run are copied
    // beforehand.
    wxSizer* firstCompression = ICCRGBCompressionSizer;
    wxSizer* firstMeasurement = ICCRGBMeasurementSizer;
    TavikICCRGBSettingsDialogFunc(second, false, true);
    EXPECT_NE(ICCRGBCompressionSizer, firstCompression);
    EXPECT_NE(ICCRGBMeasurementSizer, firstMeasurement);
    ASSERT_NE(ICCRGBCompressionSizer, nullptr);
    // Different pointers alone would not show where the sizers belong. The parent of the static
    // box ties them to the second panel.
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetLabel(),
              "Measurement Processing");
}
