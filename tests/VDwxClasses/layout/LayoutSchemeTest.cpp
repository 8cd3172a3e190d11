// The scheme that every layout follows: build order, published sizers, installation and
// fitting, static boxes, flags without effect, windows created in place or fetched, the
// page book; and what the records give: pages, splitters, scrolled windows, list columns,
// pictures, button sizers, the windows of every class.
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>

#include "LayoutTestSupport.h"
#include "VDError.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxColorButton.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxSliderPanelHeader.h"
#include "controls/VDwxTavik3ToolsTopPane.h"
#include "controls/VDwxVirtualListCtrl.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxColorPane.h"
#include "graph/VDwxGraphPane.h"
#include "graph/VDwxImagePane.h"
#include "layout/VDwxBook.h"
#include "view3d/VDwx3DColorPane.h"

using namespace tavik_layout;
using layout_test::LayoutPageTest;

namespace
{
// Picture n of the test layouts is n+1 pixels wide and n+2 high, so a test can tell which
// function and index a window's picture came from.
wxBitmap TestPicture(unsigned index)
{
    return wxBitmap(int(index) + 1, int(index) + 2);
}

constexpr LayoutFile kTestLayouts{"TestLayouts_wdr", TestPicture};

wxSizer* gOuter = nullptr;
wxSizer* gInner = nullptr;

struct Probe
{
    int id;
    size_t outerItems;
    bool innerPublished;
};
std::vector<Probe> gProbes;

constexpr LayoutRow kProbeLayout[] = {
    Box(1, wxVERTICAL).Publish(&gOuter),
    Ctl("wxStaticText", 100, "first").Add(0, wxALL),
    Sub(2).Add(1, wxEXPAND),
    Ctl("TestProbe", 103).Add(0, wxALL),

    StaticBox(2, wxHORIZONTAL, "Group").Publish(&gInner),
    Ctl("TestProbe", 101).Add(0, wxALL),
    Ctl("wxButton", 102, "Inside").Add(0, wxALL),
    Sub(3).Add(0, 0),

    FlexGrid(3, 2, 4, 6).GrowCol(1).GrowRow(0),
    Ctl("wxStaticText", 104, "a").Add(0, wxALL),
    Ctl("wxStaticText", 105, "b").Add(0, wxALL),
};

LAYOUT_FUNCTION(kTestLayouts, ProbeLayoutFunc, kProbeLayout)

// A probe window notes, when it is created, how far the enclosing sizers are built.
class SchemeTest : public LayoutPageTest
{
protected:
    SchemeTest()
        : m_probe(
              "TestProbe",
              [](wxWindow* parent, const LayoutRow& row) -> wxWindow*
              {
                  gProbes.push_back(Probe{row.id, gOuter ? gOuter->GetItemCount() : 99, gInner != nullptr});
                  return new wxStaticText(parent, row.id, "probe");
              })
    {
        gOuter = gInner = nullptr;
        gProbes.clear();
    }

    ScopedWindowCreator m_probe;
};
} // namespace

TEST_F(SchemeTest, NestedSizersAreFilledBeforeTheyAreAddedAndPublishedBeforeTheirItems)
{
    wxSizer* top = Build(ProbeLayoutFunc);
    ASSERT_EQ(gProbes.size(), 2u);
    // Probe 101 sits in table 2: table 2 is published, but not yet in table 1, which
    // holds only the text before it.
    EXPECT_EQ(gProbes[0].id, 101);
    EXPECT_TRUE(gProbes[0].innerPublished);
    EXPECT_EQ(gProbes[0].outerItems, 1u);
    // Probe 103 comes after table 2 has been added.
    EXPECT_EQ(gProbes[1].id, 103);
    EXPECT_EQ(gProbes[1].outerItems, 2u);

    EXPECT_EQ(gOuter, top);
    ASSERT_EQ(top->GetItemCount(), 3u);
    EXPECT_EQ(top->GetItem(size_t(1))->GetSizer(), gInner);
}

TEST_F(SchemeTest, WindowsAreCreatedInTableOrderOnTheParentWithTheStaticBoxBeforeItsGroup)
{
    Build(ProbeLayoutFunc);
    std::vector<int> ids;
    for (wxWindow* child : page->GetChildren())
        ids.push_back(child->GetId());
    // The static box is a sibling of the controls of its group, created right before them.
    const std::vector<int> expected = {100, wxID_ANY, 101, 102, 104, 105, 103};
    ASSERT_EQ(ids.size(), expected.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (expected[i] == wxID_ANY)
        {
            wxStaticBox* box = dynamic_cast<wxStaticBox*>(page->GetChildren()[i]);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetLabel(), "Group");
            EXPECT_EQ(static_cast<wxStaticBoxSizer*>(gInner)->GetStaticBox(), box);
        }
        else
        {
            EXPECT_EQ(ids[i], expected[i]) << "child " << i;
        }
    }
}

TEST_F(SchemeTest, FlexGridHasItsGapsAndGrowableCells)
{
    Build(ProbeLayoutFunc);
    wxFlexGridSizer* grid = dynamic_cast<wxFlexGridSizer*>(gInner->GetItem(size_t(2))->GetSizer());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCols(), 2);
    EXPECT_EQ(grid->GetVGap(), 4);
    EXPECT_EQ(grid->GetHGap(), 6);
    EXPECT_FALSE(grid->IsColGrowable(0));
    EXPECT_TRUE(grid->IsColGrowable(1));
    EXPECT_TRUE(grid->IsRowGrowable(0));
}

TEST_F(SchemeTest, CallFitAndSetSizerMatrix)
{
    struct Case
    {
        bool callFit, setSizer;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "call_fit " << c.callFit << " set_sizer " << c.setSizer);
        wxPanel* panel = new wxPanel(frame, wxID_ANY);
        wxSizer* top = ProbeLayoutFunc(panel, c.callFit, c.setSizer);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(panel->GetSizer(), c.setSizer ? top : nullptr);
        if (c.setSizer && c.callFit)
            EXPECT_EQ(panel->GetMinSize(), top->GetMinSize());
        else
            EXPECT_EQ(panel->GetMinSize(), wxDefaultSize);
        if (!c.setSizer)
            delete top; // not installed: the caller owns it
        panel->Destroy();
    }
}

TEST_F(SchemeTest, SetSizerReplacesAndDeletesThePreviousSizer)
{
    wxPanel* panel = new wxPanel(frame, wxID_ANY);
    ProbeLayoutFunc(panel, false, true);
    wxSizer* second = ProbeLayoutFunc(panel, false, true);
    EXPECT_EQ(panel->GetSizer(), second);
    panel->Destroy();
}

// A page keeps the sizers of its own run: taken right after the layout ran, a published
// pointer is the page's; once another window's run has overwritten it, it is not.
TEST_F(SchemeTest, ASecondRunPublishesTheNewWindowsSizersAndEachPageTakesOnlyItsOwn)
{
    wxPanel* first = new wxPanel(frame, wxID_ANY);
    wxPanel* second = new wxPanel(frame, wxID_ANY);
    ProbeLayoutFunc(first, false, true);
    wxSizer* firstInner = TakePublishedSizer(first, gInner);
    ASSERT_NE(firstInner, nullptr);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(firstInner)->GetStaticBox()->GetParent(), first);

    ProbeLayoutFunc(second, false, true);
    EXPECT_NE(gInner, firstInner);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(gInner)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(TakePublishedSizer(first, gInner), nullptr);
    EXPECT_EQ(TakePublishedSizer(second, gInner), gInner);
    EXPECT_EQ(TakePublishedSizer(second, nullptr), nullptr);
    // Sizers of windows inside the page count as the page's (a tab of a notebook on it).
    EXPECT_EQ(TakePublishedSizer(frame, gInner), gInner);
}

// The buttons a button sizer holds are the ones its table names, placed by the sizer as
// its own; a window of another kind in the table is an ordinary item.
TEST_F(SchemeTest, AButtonSizerHoldsTheButtonsItsTableNamesWithStockLabels)
{
    static constexpr LayoutRow kButtons[] = {
        ButtonSizer(1),
        Ctl("wxButton", wxID_CANCEL),
        Ctl("wxButton", wxID_OK).Default(),
        Ctl("wxButton", wxID_HELP),
        Ctl("wxStaticText", 300, "note").Add(0, wxALL),
    };
    wxDialog* dialog = new wxDialog(frame, wxID_ANY, "buttons");
    wxSizer* top = BuildLayout(MakeLayout(kTestLayouts, "ButtonsFunc", kButtons), dialog, true, true);
    wxStdDialogButtonSizer* buttons = dynamic_cast<wxStdDialogButtonSizer*>(top);
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->GetAffirmativeButton(), nullptr);
    ASSERT_NE(buttons->GetCancelButton(), nullptr);
    ASSERT_NE(buttons->GetHelpButton(), nullptr);
    EXPECT_EQ(buttons->GetAffirmativeButton()->GetId(), wxID_OK);
    EXPECT_EQ(buttons->GetCancelButton()->GetId(), wxID_CANCEL);
    EXPECT_EQ(buttons->GetHelpButton()->GetId(), wxID_HELP);
    EXPECT_FALSE(buttons->GetAffirmativeButton()->GetLabel().empty()); // the toolkit's stock text
    EXPECT_EQ(dialog->GetDefaultItem(), buttons->GetAffirmativeButton());
    EXPECT_EQ(buttons->GetItem(dialog->FindWindow(300)) != nullptr, true);
    dialog->Destroy();
}

// Windows created in place are tested for presence: a missing one is reported through the
// toolkit's assertion with the layout's name and the item's name, and building goes on.
TEST_F(SchemeTest, AMissingWindowCreatedInPlaceIsReportedAndTheLayoutGoesOn)
{
    static constexpr LayoutRow kMissing[] = {
        Box(1, wxVERTICAL),
        Ctl("TestMissing", 200).Asserted("item5").Add(1, wxEXPAND),
        Ctl("TestMissingQuietly", 201).Add(1, wxEXPAND),
        Ctl("wxStaticText", 202, "after").Add(0, wxALL),
    };
    ScopedWindowCreator missing("TestMissing",
                                [](wxWindow*, const LayoutRow&) -> wxWindow* { return nullptr; });
    ScopedWindowCreator quiet("TestMissingQuietly",
                              [](wxWindow*, const LayoutRow&) -> wxWindow* { return nullptr; });

    static std::vector<std::string> reports;
    reports.clear();
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
        { reports.push_back((file + "|" + func + "|" + cond).utf8_string()); });
    wxSizer* top =
        BuildLayout(MakeLayout(kTestLayouts, "TavikMissingDialogFunc", kMissing), page, false, true);
    wxSetAssertHandler(previous);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "TestLayouts_wdr|TavikMissingDialogFunc|item5");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetItemCount(), 1u);
    EXPECT_NE(page->FindWindow(202), nullptr);
}

// Flags that have no effect in a sizer are dropped; the item ends up exactly where the
// toolkit puts it with the full flags (assertions silenced), and no check fires.
TEST_F(SchemeTest, DroppedFlagsChangeNoGeometryAndTripNoCheck)
{
    const int bits[] = {wxALIGN_CENTER_HORIZONTAL, wxALIGN_RIGHT, wxALIGN_BOTTOM,
                        wxALIGN_CENTER_VERTICAL,   wxEXPAND,      wxSHAPED};
    enum Kind
    {
        Vertical,
        Horizontal,
        StaticVertical,
        GridKind,
        FlexKind
    };
    auto makeSizer = [&](Kind kind, wxWindow* parent) -> wxSizer*
    {
        switch (kind)
        {
        case Vertical:
            return new wxBoxSizer(wxVERTICAL);
        case Horizontal:
            return new wxBoxSizer(wxHORIZONTAL);
        case StaticVertical:
            return new wxStaticBoxSizer(wxVERTICAL, parent, "box");
        case GridKind:
            return new wxGridSizer(1, 0, 0);
        case FlexKind:
        {
            wxFlexGridSizer* flex = new wxFlexGridSizer(1, 0, 0);
            flex->AddGrowableCol(0);
            flex->AddGrowableRow(0);
            return flex;
        }
        }
        return nullptr;
    };
    auto place = [&](Kind kind, int flags, bool silenced) -> wxRect
    {
        wxPanel* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
        wxWindow* item = new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(30, 20));
        wxSizer* sizer = makeSizer(kind, panel);
        wxAssertHandler_t previous = nullptr;
        if (silenced)
            previous = wxSetAssertHandler(nullptr);
        // A shaped and expanded item must not stretch along the main axis as well.
        const int proportion = (flags & wxEXPAND) && (flags & wxSHAPED) ? 0 : 1;
        sizer->Add(item, proportion, silenced ? flags : EffectiveSizerFlags(sizer, flags), 0);
        if (silenced)
            wxSetAssertHandler(previous);
        sizer->SetDimension(0, 0, 300, 200);
        const wxRect rect = item->GetRect();
        delete sizer;
        panel->Destroy();
        return rect;
    };
    for (int kind = Vertical; kind <= FlexKind; ++kind)
    {
        for (int mask = 0; mask < 64; ++mask)
        {
            int flags = 0;
            for (int b = 0; b < 6; ++b)
            {
                if (mask & (1 << b))
                    flags |= bits[b];
            }
            // Opposite alignments in one direction appear in no layout.
            if ((flags & wxALIGN_CENTER_HORIZONTAL) && (flags & wxALIGN_RIGHT))
                continue;
            if ((flags & wxALIGN_CENTER_VERTICAL) && (flags & wxALIGN_BOTTOM))
                continue;
            SCOPED_TRACE(testing::Message() << "sizer kind " << kind << " flags 0x" << std::hex << flags);
            EXPECT_EQ(place(Kind(kind), flags, false), place(Kind(kind), flags, true));
        }
    }
}

TEST_F(SchemeTest, TheBookIsASimpleBookThatSwitchesPages)
{
    VDwxBook* book = new VDwxBook(page, 10211, wxDefaultPosition, wxSize(200, 160));
    EXPECT_NE(dynamic_cast<wxSimplebook*>(book), nullptr);
    EXPECT_EQ(book->GetName(), "");
    wxPanel* one = new wxPanel(book, wxID_ANY);
    wxPanel* two = new wxPanel(book, wxID_ANY);
    book->AddPage(one, "One", true);
    book->AddPage(two, "Two", false);
    EXPECT_EQ(book->GetSelection(), 0);
    book->SetSelection(1);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(book->GetPageText(1), "Two");
    EXPECT_EQ(book->ChangeSelection(0), 1);
    EXPECT_EQ(book->GetCurrentPage(), one);
    EXPECT_EQ(book->GetSelection(), 0);
}

// ---- What the records give ------------------------------------------------------------

namespace
{
constexpr LayoutRow kMissingKinds[] = {
    Box(1, wxVERTICAL),
    Fetch(400).Asserted("item1").Add(0, wxALL),
    Ctl("TestThrowing", 401).Asserted("item2").Add(0, wxALL),
    Fetch(402).Add(0, wxALL),
    Fetch(403).Add(1, wxEXPAND, 0),
};
LAYOUT_FUNCTION(kTestLayouts, MissingWindowsDialogFunc, kMissingKinds)
} // namespace

// A window fetched by id is the caller's own, added as it is; a fetched window that is not
// there and a creator that fails with an error are missing windows like any other, reported
// under the name the layout function was defined with.
TEST_F(SchemeTest, FetchedWindowsAreTheCallersAndMissingOnesAreReportedUnderTheFunctionsName)
{
    ScopedWindowCreator throwing("TestThrowing",
                                 [](wxWindow*, const LayoutRow&) -> wxWindow*
                                 { throw VDError(3, "no", nullptr, 0, 1); });
    wxWindow* banner = new wxWindow(page, 403, wxDefaultPosition, wxSize(50, 12));

    static std::vector<std::string> reports;
    reports.clear();
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
        { reports.push_back((file + "|" + func + "|" + cond).utf8_string()); });
    wxSizer* top = MissingWindowsDialogFunc(page, false, true);
    wxSetAssertHandler(previous);

    const std::vector<std::string> expected = {"TestLayouts_wdr|MissingWindowsDialogFunc|item1",
                                               "TestLayouts_wdr|MissingWindowsDialogFunc|item2"};
    EXPECT_EQ(reports, expected);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetItemCount(), 1u);
    EXPECT_EQ(top->GetItem(size_t(0))->GetWindow(), banner);
    EXPECT_EQ(top->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_EQ(page->GetChildren().GetCount(), 1u); // nothing created in its place
}

namespace
{
struct PageProbe
{
    int pagesInBook;
    bool bookInSizer;
};
std::vector<PageProbe> gPageProbes;
wxSizer* gBookSizer = nullptr;

constexpr LayoutRow kFirstPage[] = {
    Box(1, wxVERTICAL),
    Ctl("TestPageProbe", 501).Add(0, wxALL),
};
LAYOUT_FUNCTION(kTestLayouts, FirstPageFunc, kFirstPage)

constexpr LayoutRow kLastPage[] = {
    Box(1, wxVERTICAL),
    Ctl("TestPageProbe", 502).Add(0, wxALL),
};
LAYOUT_FUNCTION(kTestLayouts, LastPageFunc, kLastPage)

constexpr LayoutPage kTabs[] = {{FirstPageFunc, "First"}, {nullptr, "Empty"}, {LastPageFunc, "Last"}, {}};

constexpr LayoutRow kBooks[] = {
    Box(1, wxVERTICAL).Publish(&gBookSizer),
    Ctl("wxNotebook", 500).Size(-1, 160).Pages(kTabs).Add(1, wxEXPAND),
    Ctl("VDwxBook", 510).Pages(kTabs).Add(1, wxEXPAND),
};
LAYOUT_FUNCTION(kTestLayouts, BooksFunc, kBooks)
} // namespace

// Pages are built into panels of the book in their order, each before the next is added and
// all before the book joins its sizer; a page without a function keeps an empty sizer.
TEST_F(SchemeTest, BookAndNotebookPagesAreBuiltInOrderBeforeTheBookIsAdded)
{
    gPageProbes.clear();
    ScopedWindowCreator probe("TestPageProbe",
                              [](wxWindow* parent, const LayoutRow& row) -> wxWindow*
                              {
                                  wxBookCtrlBase* book = dynamic_cast<wxBookCtrlBase*>(parent->GetParent());
                                  gPageProbes.push_back(
                                      PageProbe{book ? int(book->GetPageCount()) : -1,
                                                book && gBookSizer && gBookSizer->GetItem(book) != nullptr});
                                  return new wxStaticText(parent, row.id, "probe");
                              });
    Build(BooksFunc);

    for (int id : {500, 510})
    {
        SCOPED_TRACE(testing::Message() << "book " << id);
        wxBookCtrlBase* book = Find<wxBookCtrlBase>(id);
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 3u);
        const char* names[] = {"First", "Empty", "Last"};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(book->GetPageText(i), names[i]);
            wxWindow* panel = book->GetPage(i);
            EXPECT_LT(panel->GetId(), 0); // wxID_ANY: an id of the toolkit's own
            EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
        }
        EXPECT_NE(book->GetPage(0)->FindWindow(501), nullptr);
        EXPECT_NE(book->GetPage(2)->FindWindow(502), nullptr);
        wxBoxSizer* empty = dynamic_cast<wxBoxSizer*>(book->GetPage(1)->GetSizer());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetOrientation(), wxVERTICAL);
        EXPECT_EQ(empty->GetItemCount(), 0u);
        EXPECT_EQ(book->GetSelection(), 0); // the first page added
    }
    EXPECT_TRUE(dynamic_cast<wxNotebook*>(page->FindWindow(500)));
    ASSERT_EQ(gPageProbes.size(), 4u);
    // Per book: the first page's layout runs with no page added yet, the last one's with two.
    for (size_t b = 0; b < 2; ++b)
    {
        EXPECT_EQ(gPageProbes[2 * b].pagesInBook, 0);
        EXPECT_EQ(gPageProbes[2 * b + 1].pagesInBook, 2);
        EXPECT_FALSE(gPageProbes[2 * b].bookInSizer);
        EXPECT_FALSE(gPageProbes[2 * b + 1].bookInSizer);
    }
}

// While layouts are deferred, pages are empty panels whose layouts run when they are first
// built, once; a page without a layout has nothing waiting.
TEST_F(SchemeTest, DeferredPagesWaitForTheirFirstBuild)
{
    gPageProbes.clear();
    ScopedWindowCreator probe("TestPageProbe", [](wxWindow* parent, const LayoutRow& row) -> wxWindow*
                              {
                                  gPageProbes.push_back(PageProbe{0, false});
                                  return new wxStaticText(parent, row.id, "probe");
                              });
    {
        DeferPageLayouts deferred;
        Build(BooksFunc);
    }
    EXPECT_TRUE(gPageProbes.empty());
    wxBookCtrlBase* book = Find<wxBookCtrlBase>(510);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 3u);
    for (size_t i : {0u, 2u})
    {
        EXPECT_TRUE(HasDeferredLayout(book->GetPage(i)));
        ASSERT_NE(book->GetPage(i)->GetSizer(), nullptr); // an empty one until then
        EXPECT_EQ(book->GetPage(i)->GetSizer()->GetItemCount(), 0u);
    }
    EXPECT_FALSE(HasDeferredLayout(book->GetPage(1)));
    EXPECT_FALSE(BuildDeferredPage(book->GetPage(1)));

    EXPECT_TRUE(BuildDeferredPage(book->GetPage(2)));
    EXPECT_NE(book->GetPage(2)->FindWindow(502), nullptr);
    EXPECT_EQ(gPageProbes.size(), 1u);
    EXPECT_FALSE(BuildDeferredPage(book->GetPage(2)));
    EXPECT_EQ(gPageProbes.size(), 1u);
    EXPECT_EQ(book->GetPage(0)->FindWindow(501), nullptr);

    // Outside the scope the layouts run at once again.
    gPageProbes.clear();
    Build(BooksFunc);
    EXPECT_EQ(gPageProbes.size(), 4u);
    EXPECT_FALSE(BuildDeferredPage(nullptr));
}

namespace
{
constexpr LayoutRow kPaneA[] = {Box(1, wxVERTICAL), Ctl("wxStaticText", 601, "A").Add(1, wxEXPAND)};
LAYOUT_FUNCTION(kTestLayouts, PaneAFunc, kPaneA)
constexpr LayoutRow kPaneB[] = {Box(1, wxVERTICAL), Ctl("wxStaticText", 602, "B").Add(1, wxEXPAND)};
LAYOUT_FUNCTION(kTestLayouts, PaneBFunc, kPaneB)

constexpr LayoutRow kSplitters[] = {
    Box(1, wxHORIZONTAL),
    Ctl("wxSplitterWindow", 600)
        .Size(400, 300)
        .Style(wxSP_3DSASH | wxSP_LIVE_UPDATE)
        .Panes(PaneAFunc, PaneBFunc, 50)
        .Split(wxSPLIT_HORIZONTAL, 120)
        .Gravity(0.4)
        .Add(1, wxEXPAND),
    Ctl("wxSplitterWindow", 610)
        .Size(400, 300)
        .Panes(PaneBFunc, PaneAFunc, 80)
        .Split(wxSPLIT_VERTICAL, 150)
        .Add(1, wxEXPAND),
};
LAYOUT_FUNCTION(kTestLayouts, SplittersFunc, kSplitters)
} // namespace

TEST_F(SchemeTest, SplittersOfEitherOrientationWithSashGravityAndMinimumPaneSize)
{
    Build(SplittersFunc);
    struct Case
    {
        int id;
        wxSplitMode mode;
        int minimum;
        double gravity;
        int firstText;
    };
    const Case cases[] = {
        {600, wxSPLIT_HORIZONTAL, 50, 0.4, 601},
        {610, wxSPLIT_VERTICAL, 80, 0.0, 602}, // the toolkit's gravity
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "splitter " << c.id);
        wxSplitterWindow* splitter = Find<wxSplitterWindow>(c.id);
        ASSERT_NE(splitter, nullptr);
        ASSERT_TRUE(splitter->IsSplit());
        EXPECT_EQ(splitter->GetSplitMode(), c.mode);
        EXPECT_EQ(splitter->GetMinimumPaneSize(), c.minimum);
        EXPECT_DOUBLE_EQ(splitter->GetSashGravity(), c.gravity);
        EXPECT_NE(splitter->GetWindow1()->FindWindow(c.firstText), nullptr);
        EXPECT_EQ(splitter->GetWindow1()->GetParent(), splitter);
    }
    // The vertical one keeps its first pane at the sash position asked for, side by side
    // with the second, as it grows (gravity 0).
    wxSplitterWindow* vertical = Find<wxSplitterWindow>(610);
    EXPECT_EQ(vertical->GetSashPosition(), 150);
    EXPECT_EQ(vertical->GetWindow1()->GetPosition().y, vertical->GetWindow2()->GetPosition().y);
    // The horizontal one puts its first pane on top; of the height it grew beyond the 300
    // it started with, 40 % went to the upper pane.
    wxSplitterWindow* horizontal = Find<wxSplitterWindow>(600);
    const int grown = horizontal->GetSize().y - 300;
    EXPECT_GT(grown, 100);
    EXPECT_NEAR(horizontal->GetSashPosition(), 120 + 0.4 * grown, 2);
    EXPECT_LT(horizontal->GetWindow1()->GetPosition().y, horizontal->GetWindow2()->GetPosition().y);
    EXPECT_EQ(horizontal->GetWindow1()->GetPosition().x, horizontal->GetWindow2()->GetPosition().x);
    Screenshot("SchemeSplitters");
}

namespace
{
constexpr LayoutRow kScrolledContent[] = {
    Box(1, wxVERTICAL),
    Ctl("wxStaticText", 701, "inside").Add(0, wxALL),
};
LAYOUT_FUNCTION(kTestLayouts, ScrolledContentFunc, kScrolledContent)

constexpr LayoutRow kScrolled[] = {
    Box(1, wxVERTICAL),
    Ctl("wxScrolledWindow", 700)
        .Name("panel")
        .Size(200, 160)
        .Style(wxHSCROLL | wxVSCROLL)
        .Scrolling(10, 10, 20, 100)
        .Add(1, wxEXPAND),
    Ctl("wxScrolledWindow", 710)
        .Name("colorants")
        .Size(200, 160)
        .Style(wxVSCROLL)
        .Scrolling(5, 7)
        .Inside(ScrolledContentFunc)
        .Add(1, wxEXPAND),
};
LAYOUT_FUNCTION(kTestLayouts, ScrolledFunc, kScrolled)
} // namespace

TEST_F(SchemeTest, ScrolledWindowsHaveTheirNameScrollRateAndALayoutInside)
{
    Build(ScrolledFunc);
    wxScrolledWindow* steps = Find<wxScrolledWindow>(700);
    wxScrolledWindow* filled = Find<wxScrolledWindow>(710);
    ASSERT_TRUE(steps && filled);
    EXPECT_EQ(steps->GetName(), "panel");
    EXPECT_EQ(filled->GetName(), "colorants");
    int x = 0, y = 0;
    steps->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(wxSize(x, y), wxSize(10, 10));
    EXPECT_EQ(steps->GetVirtualSize().y, 1000); // 100 steps of 10 pixels
    filled->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(wxSize(x, y), wxSize(5, 7));
    // The layout inside has the scrolled window as its parent and installed its sizer there.
    wxWindow* inside = filled->FindWindow(701);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetParent(), filled);
    ASSERT_NE(filled->GetSizer(), nullptr);
    EXPECT_NE(filled->GetSizer()->GetItem(inside), nullptr);
}

namespace
{
constexpr LayoutColumn kTagColumns[] = {
    {"No", 40}, {"Signature", 80}, {"Size", 60, wxLIST_FORMAT_RIGHT}, {nullptr, 0}};

constexpr LayoutRow kLists[] = {
    Box(1, wxVERTICAL),
    Ctl("wxListCtrl", 800).Size(400, 120).Style(wxBORDER_SUNKEN).Columns(kTagColumns).Add(1, wxEXPAND),
    Ctl("wxListCtrl", 810)
        .Size(400, 120)
        .Style(wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN)
        .Columns(kTagColumns)
        .Add(1, wxEXPAND),
    Ctl("wxListCtrl", 820).Size(400, 60).Style(wxLC_REPORT | wxBORDER_SUNKEN).Add(0, wxEXPAND),
};
LAYOUT_FUNCTION(kTestLayouts, ListsFunc, kLists)
} // namespace

// Columns make a report list; a virtual one holds only its row count and asks its text
// source for the cells it shows.
TEST_F(SchemeTest, ListControlsGetTheirColumnsAndAVirtualListAsksForItsRows)
{
    Build(ListsFunc);
    for (int id : {800, 810})
    {
        SCOPED_TRACE(testing::Message() << "list " << id);
        wxListCtrl* list = Find<wxListCtrl>(id);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->InReportView());
        ASSERT_EQ(list->GetColumnCount(), 3);
        const struct
        {
            const char* heading;
            int width;
            int format;
        } expected[] = {{"No", 40, wxLIST_FORMAT_LEFT},
                        {"Signature", 80, wxLIST_FORMAT_LEFT},
                        {"Size", 60, wxLIST_FORMAT_RIGHT}};
        for (int c = 0; c < 3; ++c)
        {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
            ASSERT_TRUE(list->GetColumn(c, column));
            EXPECT_EQ(column.GetText(), expected[c].heading);
            EXPECT_EQ(list->GetColumnWidth(c), expected[c].width);
            EXPECT_EQ(column.GetAlign(), expected[c].format);
        }
    }
    EXPECT_EQ(Find<wxListCtrl>(820)->GetColumnCount(), 0);
    EXPECT_EQ(dynamic_cast<VDwxVirtualListCtrl*>(page->FindWindow(800)), nullptr);

    VDwxVirtualListCtrl* big = Find<VDwxVirtualListCtrl>(810);
    ASSERT_NE(big, nullptr);
    int asked = 0;
    big->SetTextSource(
        [&asked](long row, long column) -> wxString
        {
            ++asked;
            if (row == 7)
                throw VDError(7, "row out of range", nullptr, 0, 1);
            return wxString::Format("%ld:%ld", row, column);
        });
    big->SetItemCount(20000);
    EXPECT_EQ(big->GetItemCount(), 20000);
    EXPECT_EQ(big->GetItemText(19999, 2), "19999:2");
    // A source that fails leaves the cell empty and nothing escapes into the toolkit.
    EXPECT_EQ(big->GetItemText(7, 1), "");
    frame->Refresh();
    frame->Update();
    tavik_test::RunPendingEvents();
    // Painting asked only for the rows in view, not for all twenty thousand.
    EXPECT_GT(asked, 2);
    EXPECT_LT(asked, 1000);
    Screenshot("SchemeLists");
}

namespace
{
constexpr LayoutRow kPictures[] = {
    Box(1, wxHORIZONTAL),
    Ctl("wxStaticBitmap", 900).Bitmap(4).Add(0, wxALL),
    Ctl("wxStaticBitmap", 901).Bitmap(1, ClassLibraryPicture).Add(0, wxALL),
    Ctl("VDwxBitmapButton", 902).Size(24, 24).Picture("HelpBtn.png").Add(0, wxALL),
    Ctl("wxStaticBitmap", 903).Picture("NoSuchPicture.png").Add(0, wxALL),
    Ctl("wxStaticBitmap", 904).Add(0, wxALL),
    Ctl("wxGauge", 905).Range(0, 1000).Value(250).Size(100, 20).Add(0, wxALL),
    Ctl("wxGauge", 906).Range(0, 50).Value(80).Size(100, 20).Add(0, wxALL),
};
LAYOUT_FUNCTION(kTestLayouts, PicturesFunc, kPictures)

using layout_test::InProgramFolder;
} // namespace

// Pictures come from the layout file's bitmap function by index, from another function
// named in the row, or from a file in the program folder; gauges start at their value.
TEST_F(SchemeTest, PicturesComeFromTheLayoutFileAnotherFunctionOrAFileAndGaugesHaveRangeAndValue)
{
    InProgramFolder folder;
    Build(PicturesFunc);
    EXPECT_EQ(Find<wxStaticBitmap>(900)->GetBitmap().GetSize(), wxSize(5, 6));
    const wxBitmap classPicture = VDwxClassesBitmapsFunc(1);
    ASSERT_TRUE(classPicture.IsOk());
    EXPECT_EQ(Find<wxStaticBitmap>(901)->GetBitmap().GetSize(), classPicture.GetSize());
    ASSERT_NE(recorder.One(902), nullptr);
    const wxBitmap help = LayoutRowBitmap(recorder.One(902)->row);
    ASSERT_TRUE(help.IsOk());
    EXPECT_EQ(help.GetSize(), wxSize(24, 24));
    EXPECT_FALSE(Find<wxStaticBitmap>(903)->GetBitmap().IsOk());
    EXPECT_FALSE(Find<wxStaticBitmap>(904)->GetBitmap().IsOk());
    EXPECT_EQ(Find<wxGauge>(905)->GetRange(), 1000);
    EXPECT_EQ(Find<wxGauge>(905)->GetValue(), 250);
    EXPECT_EQ(Find<wxGauge>(906)->GetValue(), 50); // a value beyond the range is held at its end
}

namespace
{
constexpr LayoutRow kCommon[] = {
    Box(1, wxVERTICAL),
    Ctl("wxButton", 1000, "Reset").Disabled().ToolTip("Nothing handles it").Add(0, wxALL),
    Ctl("wxButton", 1001, "Go").Default().Name("goButton").Add(0, wxALL),
    Ctl("wxTextCtrl", 1002).Style(wxTE_MULTILINE).Font(9, wxFONTFAMILY_MODERN).Add(1, wxEXPAND),
    Ctl("wxTextCtrl", 1003).Add(0, wxEXPAND),
};
LAYOUT_FUNCTION(kTestLayouts, CommonFunc, kCommon)
} // namespace

TEST_F(SchemeTest, NameToolTipEnableStateDefaultButtonAndFontAreSetOnAnyWindow)
{
    wxDialog* dialog = new wxDialog(frame, wxID_ANY, "common");
    CommonFunc(dialog, true, true);
    wxButton* reset = dynamic_cast<wxButton*>(dialog->FindWindow(1000));
    wxButton* go = dynamic_cast<wxButton*>(dialog->FindWindow(1001));
    wxWindow* dump = dialog->FindWindow(1002);
    wxWindow* plain = dialog->FindWindow(1003);
    ASSERT_TRUE(reset && go && dump && plain);
    EXPECT_FALSE(reset->IsEnabled());
    ASSERT_NE(reset->GetToolTip(), nullptr);
    EXPECT_EQ(reset->GetToolTipText(), "Nothing handles it");
    EXPECT_EQ(reset->GetName(), "button"); // the toolkit's default name
    EXPECT_EQ(go->GetName(), "goButton");
    EXPECT_TRUE(go->IsEnabled());
    EXPECT_EQ(dialog->GetDefaultItem(), go);
    EXPECT_EQ(dump->GetFont().GetPointSize(), 9);
    EXPECT_TRUE(dump->GetFont().IsFixedWidth()); // the modern family
    EXPECT_EQ(plain->GetToolTip(), nullptr);
    dialog->Destroy();
}

// Every class the layouts name has a creator that builds that class with what the row gives;
// the classes still to come have placeholders that say which class they stand for.
TEST_F(SchemeTest, EveryClassOfTheLayoutsHasACreator)
{
    InProgramFolder folder;
    static const char* const kTwo[] = {"Standard", "Advanced", nullptr};
    static const char* const kOne[] = {"ComboItem", nullptr};
    static const wxColour kBorder(10, 20, 30);
    static const wxColour kFill(200, 100, 50);
    struct Case
    {
        LayoutRow row;
        std::function<void(wxWindow*)> check;
    };
    const Case cases[] = {
        {Ctl("wxComboBox", 1, "Advanced").Choices(kTwo),
         [](wxWindow* w)
         {
             wxComboBox* box = dynamic_cast<wxComboBox*>(w);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->GetCount(), 2u);
             EXPECT_EQ(box->GetValue(), "Advanced");
         }},
        {Ctl("wxListBox", 2).Choices(kTwo),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<wxListBox*>(w), nullptr);
             EXPECT_EQ(static_cast<wxListBox*>(w)->GetString(1), "Advanced");
         }},
        {Ctl("wxRadioBox", 3, "Method").Choices(kTwo).MajorDimension(1).Style(wxRA_SPECIFY_ROWS),
         [](wxWindow* w)
         {
             wxRadioBox* box = dynamic_cast<wxRadioBox*>(w);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->GetLabel(), "Method");
             EXPECT_EQ(box->GetCount(), 2u);
             // One row: the entries side by side, wider and lower than the same entries in
             // one column.
             wxRadioBox* column = dynamic_cast<wxRadioBox*>(CreateLayoutWindow(
                 w->GetParent(), Ctl("wxRadioBox", 30, "Method").Choices(kTwo).MajorDimension(1)));
             ASSERT_NE(column, nullptr);
             EXPECT_GT(box->GetBestSize().x, column->GetBestSize().x);
             EXPECT_LT(box->GetBestSize().y, column->GetBestSize().y);
         }},
        {Ctl("wxToggleButton", 4, "Curves").Checked(),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<wxToggleButton*>(w), nullptr);
             EXPECT_TRUE(static_cast<wxToggleButton*>(w)->GetValue());
         }},
        {Ctl("wxBitmapButton", 5).Bitmap(3, TestPicture),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<wxBitmapButton*>(w), nullptr);
             EXPECT_EQ(static_cast<wxBitmapButton*>(w)->GetBitmapLabel().GetSize(), wxSize(4, 5));
         }},
        {Ctl("wxSpinCtrlDouble", 6).Range(-2, 5).Value(3),
         [](wxWindow* w)
         {
             wxSpinCtrlDouble* spin = dynamic_cast<wxSpinCtrlDouble*>(w);
             ASSERT_NE(spin, nullptr);
             EXPECT_DOUBLE_EQ(spin->GetMin(), -2);
             EXPECT_DOUBLE_EQ(spin->GetMax(), 5);
             EXPECT_DOUBLE_EQ(spin->GetValue(), 3);
         }},
        {Ctl("wxGrid", 7).Style(wxWANTS_CHARS),
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<wxGrid*>(w), nullptr); }},
        {Ctl("wxNotebook", 8), [](wxWindow* w) { EXPECT_NE(dynamic_cast<wxNotebook*>(w), nullptr); }},
        {Ctl("VDwxChoiceCtrl", 9).Size(200, -1).Choices(kTwo),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxChoiceCtrl*>(w), nullptr);
             EXPECT_EQ(static_cast<VDwxChoiceCtrl*>(w)->GetCount(), 2u);
         }},
        {Ctl("VDwxComboBox", 10, "x").Choices(kTwo),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxComboBox*>(w), nullptr);
             EXPECT_EQ(dynamic_cast<VDwxChoiceCtrl*>(w), nullptr);
             EXPECT_EQ(dynamic_cast<VDwxFilteredComboBox*>(w), nullptr);
             EXPECT_EQ(static_cast<VDwxComboBox*>(w)->GetCount(), 2u);
         }},
        {Ctl("VDwxFilteredComboBox", 11).Size(100, -1).Style(wxCB_DROPDOWN).Choices(kOne),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxFilteredComboBox*>(w), nullptr);
             EXPECT_EQ(static_cast<VDwxFilteredComboBox*>(w)->GetCount(), 1u);
         }},
        {Ctl("VDwxCustomButton", 12, "Press").Checked(),
         [](wxWindow* w)
         {
             VDwxCustomButton* button = dynamic_cast<VDwxCustomButton*>(w);
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->GetValue(), 1);
             EXPECT_EQ(button->GetLabel(), "Press");
         }},
        {Ctl("VDwxColorButton", 13).Size(20, 20).Colours(&kBorder, &kFill),
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<VDwxColorButton*>(w), nullptr); }},
        {Ctl("VDwxScaledImageWindow", 14).Size(10, 40).Picture("Rainbow.png"),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxScaledImageWindow*>(w), nullptr);
             EXPECT_TRUE(static_cast<VDwxScaledImageWindow*>(w)->GetImage().IsOk());
         }},
        {Ctl("VDwxBitmapButton", 15).Size(16, 16).Bitmap(2, TestPicture),
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<VDwxBitmapButton*>(w), nullptr); }},
        {Ctl("VDwxBook", 16), [](wxWindow* w) { EXPECT_NE(dynamic_cast<VDwxBook*>(w), nullptr); }},
        {Ctl("VDwxTavik3ToolsTopPane", 17),
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<VDwxTavik3ToolsTopPane*>(w), nullptr); }},
        {Ctl("VDwxSliderPanelHeader", 18).Size(60, 20),
         [](wxWindow* w)
         {
             EXPECT_NE(dynamic_cast<VDwxSliderPanelHeader*>(w), nullptr);
             EXPECT_EQ(w->GetSize(), wxSize(60, 20));
         }},
        {Ctl("VDwxSliderPanelFooter", 19).Size(60, 8),
         [](wxWindow* w) { EXPECT_NE(dynamic_cast<VDwxSliderPanelFooter*>(w), nullptr); }},
        // The endpoint id travels in 64 bits.
        {Ctl("VDwxGraphPane", 20).Size(50, 40).Endpoint((1LL << 32) + 5),
         [](wxWindow* w)
         {
             VDwxGraphPane* pane = dynamic_cast<VDwxGraphPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->GetEndpointId(), (1LL << 32) + 5);
             EXPECT_EQ(pane->GetMinSize(), wxSize(50, 40));
         }},
        {Ctl("VDwx3DColorPane", 22).Size(40, 30).Endpoint((1LL << 32) + 6),
         [](wxWindow* w)
         {
             VDwx3DColorPane* pane = dynamic_cast<VDwx3DColorPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->VDCommObject::GetId(), (1LL << 32) + 6);
             EXPECT_EQ(pane->GetSize(), wxSize(40, 30));
         }},
        // The line colour frames, the fill colour fills; the line gives pen width and figure.
        {Ctl("VDwxColorPane", 21).Size(30, 20).Colours(&kBorder, &kFill).Line(2, 3),
         [](wxWindow* w)
         {
             VDwxColorPane* pane = dynamic_cast<VDwxColorPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->GetColour(), kBorder);
             EXPECT_EQ(pane->GetMainColour(), kFill);
             EXPECT_EQ(pane->GetPenWidth(), 2);
             EXPECT_EQ(pane->GetDisplayMode(), 3);
         }},
        {Ctl("VDwxColorSelectControl", 22).Channels(4),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxColorSelectControl*>(w), nullptr);
             EXPECT_EQ(static_cast<VDwxColorSelectControl*>(w)->GetChannelCount(), 4);
         }},
        {Ctl("VDwxCustomBlackPointControl", 23).Channels(3).Style(wxTAB_TRAVERSAL),
         [](wxWindow* w)
         {
             ASSERT_NE(dynamic_cast<VDwxCustomBlackPointControl*>(w), nullptr);
             EXPECT_EQ(static_cast<VDwxCustomBlackPointControl*>(w)->GetChannelList().GetCount(), 3);
         }},
        // Patch panes: the style gives the style flags, the endpoint travels in 64 bits.
        {Ctl("VDwxColorPatchesPane", 24).Size(60, 50).Style(0x101),
         [](wxWindow* w)
         {
             VDwxColorPatchesPane* pane = dynamic_cast<VDwxColorPatchesPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->GetStyle(), 0x101);
             EXPECT_EQ(dynamic_cast<VDwxColorPatchesExPane*>(w), nullptr);
         }},
        {Ctl("VDwxColorPatchesExPane", 25).Size(60, 50).Style(0).Endpoint(-1),
         [](wxWindow* w)
         {
             VDwxColorPatchesExPane* pane = dynamic_cast<VDwxColorPatchesExPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->GetEndpointId(), -1);
             EXPECT_EQ(pane->GetStyle(), 0);
         }},
        {Ctl("VDwxCmpColorPatchesPane", 26).Size(150, 150).Endpoint((1LL << 32) + 7),
         [](wxWindow* w)
         {
             VDwxCmpColorPatchesPane* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->GetEndpointId(), (1LL << 32) + 7);
             EXPECT_TRUE(pane->GetShowReference());
         }},
        // The image pane always scrolls; its endpoint travels in 64 bits.
        {Ctl("VDwxImagePane", 27).Size(256, 256).Endpoint((1LL << 32) + 8),
         [](wxWindow* w)
         {
             VDwxImagePane* pane = dynamic_cast<VDwxImagePane*>(w);
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(pane->VDCommObject::GetId(), (1LL << 32) + 8);
             EXPECT_TRUE(pane->HasFlag(wxHSCROLL) && pane->HasFlag(wxVSCROLL));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row.className);
        wxWindow* window = CreateLayoutWindow(page, c.row);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetId(), c.row.id);
        EXPECT_EQ(window->GetParent(), page);
        EXPECT_EQ(PlaceholderClassName(window), nullptr);
        c.check(window);
    }

}
