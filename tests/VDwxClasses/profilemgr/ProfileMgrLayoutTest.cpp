// The profile manager page: a splitter with the filters and the profile list on the left and the
// six information tabs on the right, with the tabs' own layouts and the Colorants tab's content.
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbox.h>

#include "LayoutTestSupport.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxBitmapButton.h"
#include "graph/VDwxGraphPane.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

using layout_test::LayoutPageTest;
using namespace ProfileMgrIds;

namespace
{
// Builds the page anew for each test and keeps its main windows at hand. The tests then compare
// the built windows with tables of ids, classes and texts, or resize the frame and compare sizes
// before and after.
class ProfileMgrLayoutTest : public LayoutPageTest
{
protected:
    void SetUp() override
    {
        LayoutPageTest::SetUp();
        // The page has to be built before any window can be looked up. The fatal checks that
        // follow end SetUp early, and the test body does not run then, so tests may use the
        // pointers without checking them.
        Build(ProfileMgrDialogFunc);
        splitter = Find<wxSplitterWindow>(Splitter);
        ASSERT_NE(splitter, nullptr);
        left = splitter->GetWindow1();
        right = splitter->GetWindow2();
        tabs = Find<wxNotebook>(Tabs);
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->GetPageCount(), 6u);
    }

    // Shows the tab and lays the page out, so that the tab's controls have their sizes.
    wxWindow* ShowTab(size_t index)
    {
        tabs->SetSelection(index);
        frame->Layout();
        // Size events may still be queued after Layout; handling them here lets the caller read
        // final sizes.
        tavik_test::RunPendingEvents();
        return tabs->GetPage(index);
    }

    // Resizes the frame; the notebook gives its shown tab the new size a moment later.
    void ResizeWithTab(int width, int height)
    {
        wxWindow* tab = tabs->GetCurrentPage();
        // Taken before the resize, because the wait below ends only when the tab's size differs
        // from it. A call must therefore really change the size: asking for the size the frame
        // already has would wait in vain and fail.
        const wxSize before = tab->GetSize();
        Resize(width, height);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return tab->GetSize() != before; }));
        tavik_test::RunPendingEvents();
    }

    // Found in SetUp and not owned here; the windows belong to their parents on the page.
    wxSplitterWindow* splitter = nullptr;
    wxWindow* left = nullptr;
    wxWindow* right = nullptr;
    wxNotebook* tabs = nullptr;
};

std::string LabelOf(wxSizer* sizer)
{
    // A sizer that is no static box gives a marker text instead of an empty one, since a box may
    // have an empty title, as the one around the zoom slider does.
    wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(sizer);
    return box ? box->GetStaticBox()->GetLabel().utf8_string() : std::string("(not a box)");
}

bool Holds(wxSizer* sizer, int id)
{
    // Searches depth first through nested sizers. A spacer has neither window nor sizer and is
    // passed over. Sizers that belong to a child window are not entered, so a control inside a
    // panel or a book page does not count as held.
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if ((item->GetWindow() && item->GetWindow()->GetId() == id) ||
            (item->GetSizer() && Holds(item->GetSizer(), id)))
            return true;
    }
    return false;
}
} // namespace

// Goes through the page pane by pane: each call names the controls with their classes and, except
// for the splitter itself, the window they must lie in. A control that moved to another tab fails
// here even if the rest of it is unchanged.
TEST_F(ProfileMgrLayoutTest, EveryWindowOnItsPaneWithItsClassAndText)
{
    ExpectWindows({{Splitter, "wxSplitterWindow"}});
    ExpectWindows({{ClassLabel, "wxStaticText"},
                   {ClassChoice, "wxChoice"},
                   {ClassInvert, "wxCheckBox"},
                   {SpaceLabel, "wxStaticText"},
                   {SpaceChoice, "wxChoice"},
                   {SpaceInvert, "wxCheckBox"},
                   {PCSLabel, "wxStaticText"},
                   {PCSChoice, "wxChoice"},
                   {PCSInvert, "wxCheckBox"},
                   {TypeLabel, "wxStaticText"},
                   {TypeChoice, "wxChoice"},
                   {TypeInvert, "wxCheckBox"},
                   {SearchLabel, "wxStaticText"},
                   {SearchChoice, "wxChoice"},
                   {SearchInvert, "wxCheckBox"},
                   {SearchValue, "wxTextCtrl"},
                   {ResetFilterButton, "VDwxBitmapButton"},
                   {ProfileList, "wxListCtrl"},
                   {StatusText, "wxStaticText"},
                   {DeleteButton, "wxButton"},
                   {ReferenceButton, "wxButton"},
                   {OpenButton, "wxButton"},
                   {RevealButton, "wxButton"},
                   {SaveButton, "wxButton"}},
                  left);
    ExpectWindows({{Tabs, "wxNotebook"},
                   {PathLabel, "wxStaticText"},
                   {PathText, "wxStaticText"},
                   {ReferenceCheck, "wxCheckBox"},
                   {ReferenceText, "wxStaticText"},
                   {CompareButton, "wxBitmapButton"}},
                  right);
    ExpectWindows({{DescriptionLabel, "wxStaticText"},
                   {DescriptionText, "wxTextCtrl"},
                   {CopyrightLabel, "wxStaticText"},
                   {CopyrightText, "wxTextCtrl"},
                   {HeaderLabel, "wxStaticText"},
                   {HeaderList, "wxListCtrl"}},
                  tabs->GetPage(0));
    ExpectWindows({{CurveChoice, "wxChoice"}, {CurvePane, "VDwxGraphPane"}}, tabs->GetPage(1));
    ExpectWindows({{Radio3D, "wxRadioButton"},
                   {IntentRule, "wxStaticLine"},
                   {IntentLabel, "wxStaticText"},
                   {IntentChoice, "wxChoice"},
                   {Radio2D, "wxRadioButton"},
                   {SampleRule, "wxStaticLine"},
                   {SampleDataCheck, "wxCheckBox"},
                   {SampleDataText, "wxTextCtrl"},
                   {SampleLoadButton, "wxButton"},
                   {GamutBook, "VDwxBook"},
                   {GamutInfoText, "wxStaticText"}},
                  tabs->GetPage(2));
    ExpectWindows({{ColorantWindow, "wxScrolledWindow"}}, tabs->GetPage(3));
    ExpectWindows({{SourceLabel, "wxStaticText"},
                   {SourceText, "wxTextCtrl"},
                   {SourceButton, "wxButton"},
                   {DestinationLabel, "wxStaticText"},
                   {DestinationText, "wxTextCtrl"},
                   {DestinationButton, "wxButton"},
                   {ConditionIdLabel, "wxStaticText"},
                   {ConditionIdText, "wxTextCtrl"},
                   {ConditionLabel, "wxStaticText"},
                   {ConditionText, "wxTextCtrl"},
                   {InfoLabel, "wxStaticText"},
                   {InfoText, "wxTextCtrl"},
                   {RegistryLabel, "wxStaticText"},
                   {RegistryText, "wxTextCtrl"},
                   {ImportButton, "wxButton"},
                   {WorkflowInfoText, "wxStaticText"}},
                  tabs->GetPage(4));
    ExpectWindows({{NotesLabel, "wxStaticText"}, {NotesText, "wxTextCtrl"}, {NotesInfoText, "wxStaticText"}},
                  tabs->GetPage(5));
    // The Gamut tab holds a book of its own with the 3D view on page 0 and the 2D view on page 1,
    // so those controls are checked against the book's pages and not against the tab.
    VDwxBook* book = Find<VDwxBook>(GamutBook);
    ASSERT_EQ(book->GetPageCount(), 2u);
    ExpectWindows({{Gamut3DText, "wxStaticText"}, {Gamut3DPane, "VDwx3DColorPane"}, {ZoomSlider, "wxSlider"}},
                  book->GetPage(0));
    ExpectWindows(
        {{Gamut2DPane, "VDwxGraphPane"}, {Gamut2DSlider, "wxSlider"}, {ProjectionCheck, "wxCheckBox"}},
        book->GetPage(1));

    struct Text
    {
        int id;
        const char* text;
    };
    // The texts the layout itself gives, before any data arrives. The "-" entries are placeholders
    // in fields that are filled later.
    const Text texts[] = {
        {ClassLabel, "Device Class:"},
        {SpaceLabel, "DCS:"},
        {PCSLabel, "PCS:"},
        {TypeLabel, "Profile Type:"},
        {SearchLabel, "Search for:"},
        {ClassInvert, "Invert"},
        {SearchValue, "-"},
        {StatusText, "-"},
        {DeleteButton, "Delete"},
        {ReferenceButton, "Set as Reference"},
        {OpenButton, "Open..."},
        {RevealButton, "Reveal..."},
        {SaveButton, "Save..."},
        {PathLabel, "Profile path:"},
        {PathText, "-"},
        {ReferenceCheck, "Reference profile:"},
        {ReferenceText, "-"},
        {DescriptionLabel, "Description:"},
        {CopyrightLabel, "Copyright:"},
        {HeaderLabel, "Header:"},
        {Radio3D, "3D"},
        {Radio2D, "2D"},
        {IntentLabel, "Rendering intent:"},
        {SampleDataCheck, "Sample Data:"},
        {SampleLoadButton, "Load..."},
        {GamutInfoText, ""},
        {Gamut3DText, ""},
        {ProjectionCheck, "ab-Projection"},
        {SourceLabel, "Source Profile:"},
        {SourceButton, "Select..."},
        {DestinationLabel, "Destination Profile:"},
        {DestinationButton, "Select..."},
        {ConditionIdLabel, "Output Condition Identifier:"},
        {ConditionLabel, "Output Condition:"},
        {InfoLabel, "Info:"},
        {RegistryLabel, "Registry Name:"},
        {ImportButton, "Import..."},
        {WorkflowInfoText, "Workflow Info."},
        {NotesLabel, "Notes:"},
        {NotesInfoText, "Notes Information"},
    };
    // ControlAccessor reads labels, check boxes, buttons and text fields alike, so one table
    // serves all the classes.
    for (const Text& t : texts)
        EXPECT_EQ(ControlAccessor(page, t.id).GetString(), t.text) << t.id;
    for (int id : {DescriptionText, CopyrightText, SourceText, DestinationText, ConditionIdText,
                   ConditionText, InfoText, RegistryText, NotesText, SampleDataText})
        EXPECT_EQ(ControlAccessor(page, id).GetString(), "") << id;
}

TEST_F(ProfileMgrLayoutTest, ListsChoicesAndViewsStartEmptyAndAtTheirFirstPage)
{
    // These choices start with one placeholder entry, while the type and curve choices start with
    // none. Code that fills them has to allow for both.
    for (int id : {ClassChoice, SpaceChoice, PCSChoice, SearchChoice})
        EXPECT_EQ(Items(Find<wxChoice>(id)), (std::vector<std::string>{"ChoiceItem"})) << id;
    EXPECT_TRUE(Items(Find<wxChoice>(TypeChoice)).empty());
    EXPECT_TRUE(Items(Find<wxChoice>(CurveChoice)).empty());
    for (int id : {ProfileList, HeaderList})
    {
        wxListCtrl* list = Find<wxListCtrl>(id);
        EXPECT_TRUE(list->InReportView()) << id;
        // The layout makes report lists without columns; a list needs its columns before rows can
        // show any text.
        EXPECT_EQ(list->GetColumnCount(), 0) << id;
        EXPECT_EQ(list->GetItemCount(), 0) << id;
    }
    EXPECT_EQ(tabs->GetSelection(), 0);
    const std::vector<std::string> tabNames = {"General",   "Curves",   "Gamut",
                                               "Colorants", "Workflow", "Notes"};
    for (size_t i = 0; i < tabNames.size(); ++i)
        EXPECT_EQ(tabs->GetPageText(i).utf8_string(), tabNames[i]);

    EXPECT_TRUE(Find<wxRadioButton>(Radio3D)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(Radio2D)->GetValue());
    EXPECT_EQ(Find<VDwxBook>(GamutBook)->GetSelection(), 0);
    EXPECT_EQ(Items(Find<wxChoice>(IntentChoice)),
              (std::vector<std::string>{"Perceptual", "Relative Colorimetric", "Saturation",
                                        "Absolute Colorimetric"}));
    // The intents are listed but none is selected, so a caller that reads the selection before one
    // is set gets wxNOT_FOUND and not 0.
    EXPECT_EQ(Find<wxChoice>(IntentChoice)->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(Find<wxCheckBox>(SampleDataCheck)->GetValue());
    for (int id : {ZoomSlider, Gamut2DSlider})
    {
        wxSlider* slider = Find<wxSlider>(id);
        EXPECT_EQ(slider->GetValue(), 0) << id;
        EXPECT_EQ(slider->GetMin(), 0) << id;
        EXPECT_EQ(slider->GetMax(), 100) << id;
        // Inverse puts the highest value of the vertical slider at the top, so moving it up raises
        // the value from 0 towards 100.
        EXPECT_TRUE(slider->HasFlag(wxSL_VERTICAL) && slider->HasFlag(wxSL_INVERSE) &&
                    slider->HasFlag(wxSL_LABELS));
    }

    // Only the description may be edited, and a Tab typed there stays in the field.
    EXPECT_TRUE(Find<wxTextCtrl>(CopyrightText)->HasFlag(wxTE_READONLY));
    EXPECT_FALSE(Find<wxTextCtrl>(DescriptionText)->HasFlag(wxTE_READONLY));
    EXPECT_TRUE(Find<wxTextCtrl>(DescriptionText)->HasFlag(wxTE_PROCESS_TAB));
    EXPECT_TRUE(Find<wxTextCtrl>(NotesText)->IsMultiLine());
    EXPECT_TRUE(Find<wxStaticText>(PathText)->HasFlag(wxST_NO_AUTORESIZE));

    wxScrolledWindow* colorants = Find<wxScrolledWindow>(ColorantWindow);
    int stepX = 0, stepY = 0;
    colorants->GetScrollPixelsPerUnit(&stepX, &stepY);
    // One scroll unit is 10 pixels in both directions, so positions given in units have to be
    // multiplied: 3 units are 30 pixels.
    EXPECT_EQ(stepX, 10);
    EXPECT_EQ(stepY, 10);
    EXPECT_EQ(colorants->GetViewStart(), wxPoint(0, 0));

    // The layouts' own pictures: the comparison arrows and the reset button.
    EXPECT_EQ(Find<wxBitmapButton>(CompareButton)->GetBitmapLabel().GetSize(), wxSize(24, 40));
    // The button is checked through the record of its creation, which holds the width and picture
    // number the layout asked for. Picture 1 is the one of 16 by 16 pixels.
    const layout_test::Created* reset = recorder.One(ResetFilterButton);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->row.width, 16);
    EXPECT_EQ(reset->row.bitmap, 1);
    for (int pane : {CurvePane, Gamut2DPane, Gamut3DPane})
    {
        const layout_test::Created* created = recorder.One(pane);
        ASSERT_NE(created, nullptr);
        // These are the sizes asked for at creation, not those on the screen, which the sizers
        // change when the page is laid out.
        EXPECT_EQ(wxSize(created->row.width, created->row.height), wxSize(200, 200)) << pane;
        EXPECT_EQ(created->row.endpoint, 0) << pane;
    }
}

// Needs no page, so it runs without the fixture and calls the picture function directly.
TEST(ProfileMgrBitmaps, ThreePicturesOfTheirSizesAndNoOthers)
{
    struct Case
    {
        unsigned index;
        wxSize size;
        bool alpha;
    };
    for (const Case& c :
         {Case{0, wxSize(24, 40), true}, Case{1, wxSize(16, 16), true}, Case{2, wxSize(16, 14), false}})
    {
        const wxBitmap bitmap = ProfileMgrBitmapsFunc(c.index);
        ASSERT_TRUE(bitmap.IsOk()) << c.index;
        EXPECT_EQ(bitmap.GetSize(), c.size) << c.index;
        // Only the image form gives access to single alpha values, so the bitmap is converted
        // first.
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(image.HasAlpha(), c.alpha) << c.index;
        EXPECT_FALSE(image.HasMask()) << c.index;
        // Reading alpha is valid only for an image that has it, so picture 2 skips this part.
        if (c.alpha)
        {
            // Transparent corners, an opaque middle.
            EXPECT_EQ(image.GetAlpha(0, 0), 0) << c.index;
            // Picture 1 is read at its centre, (8, 8). Picture 0 is read 10 pixels below its
            // centre, at (12, 30) instead of (12, 20).
            EXPECT_EQ(image.GetAlpha(c.size.x / 2, c.size.y / 2 + (c.index == 0 ? 10 : 0)), 255) << c.index;
        }
    }
    // 3 is the first number past the last picture. Such a number gives an invalid bitmap, which a
    // caller can test with IsOk.
    for (unsigned index : {3u, 4u, 1000u})
        EXPECT_FALSE(ProfileMgrBitmapsFunc(index).IsOk()) << index;
}

TEST_F(ProfileMgrLayoutTest, TheSashKeepsBothPanesAtLeast500WideAndRedrawsLive)
{
    // Wide enough for two panes of 500 and the sash; in a narrower frame both minimums could not
    // hold at once.
    Resize(1300, 700);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 500);
    EXPECT_TRUE(splitter->HasFlag(wxSP_LIVE_UPDATE));
    EXPECT_TRUE(splitter->HasFlag(wxSP_3DSASH));
    EXPECT_NE(dynamic_cast<wxPanel*>(left), nullptr);
    EXPECT_NE(dynamic_cast<wxPanel*>(right), nullptr);
    // Position 100 would leave the left pane 100 wide; the splitter has to move the sash so that
    // it gets its 500.
    splitter->SetSashPosition(100);
    EXPECT_GE(left->GetSize().x, 500);
    splitter->SetSashPosition(splitter->GetClientSize().x - 100);
    // The same from the other side. The sash takes some of the width too, so the right pane is
    // allowed to come out up to 10 pixels short.
    EXPECT_GE(right->GetSize().x, 500 - 10);
}

TEST_F(ProfileMgrLayoutTest, TheListPaneGivesItsSpareWidthToTheChoicesAndTheList)
{
    Resize(1300, 700);
    // Both sash positions used here, 560 and 700, leave each pane its minimum of 500 in a frame
    // 1300 wide, so the splitter does not correct them and the differences below are exact.
    splitter->SetSashPosition(560);
    tavik_test::RunPendingEvents();
    wxWindow* choice = page->FindWindow(ClassChoice);
    wxWindow* invert = page->FindWindow(ClassInvert);
    wxWindow* list = page->FindWindow(ProfileList);
    wxWindow* save = page->FindWindow(SaveButton);
    const wxSize choiceSize = choice->GetSize(), invertSize = invert->GetSize(), listSize = list->GetSize();
    splitter->SetSashPosition(700);
    tavik_test::RunPendingEvents();
    // The pane grows by 700 - 560 = 140, and the choice and the list each take all of it because
    // they lie in different rows. The check box beside the choice takes none.
    EXPECT_EQ(choice->GetSize().x, choiceSize.x + 140);
    EXPECT_EQ(list->GetSize().x, listSize.x + 140);
    EXPECT_EQ(invert->GetSize(), invertSize);
    // "Save..." stays at the right end of the button row; the list takes the height.
    EXPECT_NEAR(save->GetRect().GetRight(), left->GetClientSize().x - 10, 2);
    Resize(1300, 800);
    // The frame grows by 800 - 700 = 100 in height and the list takes all of it; the filter rows
    // above keep theirs.
    EXPECT_EQ(list->GetSize().y, listSize.y + 100);
    EXPECT_EQ(choice->GetSize().y, choiceSize.y);
}

// Sizes are compared between two frame widths 100 apart. Exact differences work because the whole
// growth of the frame reaches the shown tab and, in each row, one field.
TEST_F(ProfileMgrLayoutTest, TheTabsGiveTheirSpareWidthToTheirFieldsAndKeepTheGraphsSquare)
{
    // The starting width for each case of the loop, which also returns to it at its end.
    ResizeWithTab(1200, 700);
    struct Growth
    {
        size_t tab;
        std::vector<int> grow; // widen with the tab
        std::vector<int> keep; // keep their width
    };
    const Growth cases[] = {
        {0, {DescriptionText, CopyrightText, HeaderList}, {DescriptionLabel}},
        {2, {IntentChoice, SampleDataText}, {SampleDataCheck, SampleLoadButton, Radio3D}},
        {4,
         {SourceText, DestinationText, ConditionIdText, RegistryText},
         {SourceLabel, SourceButton, ImportButton}},
        {5, {NotesText}, {}},
    };
    for (const Growth& c : cases)
    {
        ShowTab(c.tab);
        // Holds the sizes of the growing controls first and then those of the fixed ones. The
        // checks run through both lists in the same order with one shared index, so the two pairs
        // of loops must stay in step.
        std::vector<wxSize> before;
        for (int id : c.grow)
            before.push_back(page->FindWindow(id)->GetSize());
        for (int id : c.keep)
            before.push_back(page->FindWindow(id)->GetSize());
        // From 1200 to 1300, hence the 100 expected below. For the growing controls only the width
        // is compared; the fixed ones must keep their height as well.
        ResizeWithTab(1300, 700);
        size_t i = 0;
        for (int id : c.grow)
            EXPECT_EQ(page->FindWindow(id)->GetSize().x, before[i++].x + 100)
                << "tab " << c.tab << " id " << id;
        for (int id : c.keep)
            EXPECT_EQ(page->FindWindow(id)->GetSize(), before[i++]) << "tab " << c.tab << " id " << id;
        // Goes back to the starting width, so that the next tab is measured from 1200 and its
        // resize to 1300 is a real change, which ResizeWithTab waits for.
        ResizeWithTab(1200, 700);
    }

    // The graphs grow as squares; the option row of the Gamut tab keeps its height.
    struct Square
    {
        size_t tab;
        int id;
        // The page of the inner book that holds the graph, or -1 for the curve graph, which lies
        // directly on its tab.
        int gamutPage;
    };
    for (const Square& s : {Square{1, CurvePane, -1}, Square{2, Gamut3DPane, 0}, Square{2, Gamut2DPane, 1}})
    {
        ShowTab(s.tab);
        // The graph's page has to be the shown one before the resize, or its measured size could
        // be an old one.
        if (s.gamutPage >= 0)
            Find<VDwxBook>(GamutBook)->SetSelection(size_t(s.gamutPage));
        ResizeWithTab(1250, 650);
        wxWindow* pane = page->FindWindow(s.id);
        const wxRect small = pane->GetRect();
        const int optionRow = page->FindWindow(IntentChoice)->GetSize().y;
        // Both directions grow, the height more. A square is bound by the shorter side of its
        // space, so the test asks only that it is larger and still square, not for a fixed amount.
        ResizeWithTab(1300, 900);
        const wxRect large = pane->GetRect();
        EXPECT_GT(large.width, small.width) << s.id;
        EXPECT_EQ(large.width, large.height) << s.id;
        // The row with the rendering intent must not take a share of the 250 pixels of new height.
        EXPECT_EQ(page->FindWindow(IntentChoice)->GetSize().y, optionRow);
        if (s.id == CurvePane)
        {
            // Centred across the tab.
            const int spare = pane->GetParent()->GetClientSize().x - large.width;
            EXPECT_NEAR(large.x, spare / 2, 6);
        }
        if (s.id == CurvePane)
            Screenshot("ProfileMgrCurves");
        else
            Screenshot(s.id == Gamut3DPane ? "ProfileMgrGamut3D" : "ProfileMgrGamut2D");
    }
}

// Building the page sets these sizer variables, which other code uses to reach a group. The test
// proves that each one belongs to this page and encloses the right controls.
TEST_F(ProfileMgrLayoutTest, PublishedSizersAreThisPagesGroups)
{
    struct Published
    {
        wxSizer* sizer;
        const char* label; // null: not a static box
        // The id of one control that must lie somewhere inside the sizer, at whatever depth; it
        // tells this group from the others.
        int holds;
    };
    // The table copies the sizer variables as they stand now, so it has to be filled after SetUp
    // has built the page.
    const Published published[] = {
        {ProfileFilterSizer, "Profile-Filter", ProfileList},
        {ProfileFilterGridSizer, nullptr, SearchValue},
        {ProfileButtonsSizer, nullptr, SaveButton},
        {WorkflowTabSizer, nullptr, WorkflowInfoText},
        {WorkflowProfilesSizer, "Source and Destination Profile", SourceButton},
        {PDFXInfoSizer, "PDF/X Information", ImportButton},
        {NotesTabSizer, nullptr, NotesInfoText},
        {CustomNotesSizer, "Custom Notes", NotesText},
        {GamutViewSizer, nullptr, GamutInfoText},
        {Gamut3DSliderSizer, "", ZoomSlider},
    };
    for (const Published& p : published)
    {
        // Comes first and is fatal, because the lines below use the sizer and would fail badly on
        // one that does not belong to the page.
        ASSERT_NE(tavik_layout::TakePublishedSizer(page, p.sizer), nullptr);
        if (p.label)
        {
            EXPECT_EQ(LabelOf(p.sizer), p.label);
        }
        EXPECT_TRUE(Holds(p.sizer, p.holds)) << p.holds;
    }
    EXPECT_TRUE(Holds(GamutViewSizer, GamutBook));
    // The status text lies outside the button row, so hiding or showing that row as a group leaves
    // the text alone.
    EXPECT_FALSE(Holds(ProfileButtonsSizer, StatusText));
}

// The content of the Colorants tab has a layout function of its own, separate from the page's, so
// the test calls it on the scrolled window, which the page provides.
TEST_F(ProfileMgrLayoutTest, TheColorantTablesGoIntoTheScrolledWindowWithTheirGroupsAndInformation)
{
    wxScrolledWindow* window = Find<wxScrolledWindow>(ColorantWindow);
    ColorantTablesDialogFunc(window, true, true);
    EXPECT_EQ(window->GetSizer(), ColorantTabSizer);
    EXPECT_EQ(LabelOf(ColorantTableBoxSizer), "Colorant Table");
    EXPECT_EQ(LabelOf(OutputColorantTableBoxSizer), "Output Colorant Table");
    // Each group must hold its own pair of buttons; with the two groups exchanged, these four
    // checks would fail.
    EXPECT_TRUE(Holds(ColorantTableBoxSizer, CreateTableButton));
    EXPECT_TRUE(Holds(ColorantTableBoxSizer, LoadTableButton));
    EXPECT_TRUE(Holds(OutputColorantTableBoxSizer, CreateOutputTableButton));
    EXPECT_TRUE(Holds(OutputColorantTableBoxSizer, LoadOutputTableButton));
    // The rows sizers wait empty inside their groups for the tables.
    EXPECT_EQ(ColorantTableRowsSizer->GetItemCount(), 0u);
    EXPECT_EQ(OutputColorantTableRowsSizer->GetItemCount(), 0u);
    // GetItem looks only at direct children here, so the rows sizer must lie immediately in its
    // box and not in a sizer between them.
    EXPECT_NE(ColorantTableBoxSizer->GetItem(ColorantTableRowsSizer), nullptr);
    EXPECT_NE(OutputColorantTableBoxSizer->GetItem(OutputColorantTableRowsSizer), nullptr);
    const struct
    {
        int id;
        const char* text;
    } texts[] = {{CreateTableButton, "Create Table"},
                 {LoadTableButton, "Load Table"},
                 {CreateOutputTableButton, "CreateTable"},
                 {LoadOutputTableButton, "Load Table"},
                 {ColorantInfoText, "Colorant table Info."}};
    for (const auto& t : texts)
    {
        EXPECT_EQ(ControlAccessor(window, t.id).GetString(), t.text) << t.id;
        // The controls are children of the scrolled window itself, not of the static boxes drawn
        // around them, so they scroll with it and are found by id directly under it.
        EXPECT_EQ(window->FindWindow(t.id)->GetParent(), window) << t.id;
    }
}
