// The scheme that every layout follows: build order, published sizers, installation and
// fitting, static boxes, flags without effect, windows created in place, the page book.
#include <wx/simplebook.h>
#include <wx/statbox.h>

#include "LayoutTestSupport.h"
#include "VDwxBook.h"

using namespace tavik_layout;
using layout_test::LayoutPageTest;

namespace
{
// Small row tables are run through BuildLayout here to check its rules without depending on a real
// page. BuildLayout writes gOuter and gInner through the addresses given to Publish in
// kProbeLayout. The creator of the probe windows reads both while the build is still running and
// stores what it sees in gProbes, which the tests look at afterwards. The fixture resets all three
// before each test. Other tests use tables of their own, a real page, or plain toolkit sizers as a
// reference.
wxSizer* gOuter = nullptr;
wxSizer* gInner = nullptr;

struct Probe
{
    int id;
    // Number of items in the outer sizer at that moment, or 99 if it was not yet published.
    size_t outerItems;
    bool innerPublished;
};
// Filled in the order of creation, so index 0 is probe 101 and index 1 is probe 103.
std::vector<Probe> gProbes;

// A sizer row opens a table, and its first number is the one that Sub refers to. The rows up to
// the next sizer row are its items. A nested table is built at the place of its Sub row, so probe
// 103 is created after everything in tables 2 and 3, though its row stands before theirs.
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

// Has the same parameters as the layout functions of the real pages, so the fixture's Build
// accepts it too.
wxSizer* ProbeLayoutFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return BuildLayout(MakeLayout("ProbeLayoutFunc", kProbeLayout), parent, call_fit, set_sizer);
}

// A probe window notes, when it is created, how far the enclosing sizers are built.
class SchemeTest : public LayoutPageTest
{
protected:
    SchemeTest()
        : m_probe(
              "TestProbe",
              [](wxWindow* parent, const LayoutRow& row) -> wxWindow*
              {
                  // The note is taken before the probe window exists, so the count does not
                  // include the probe itself. The outer sizer never holds more than three items,
                  // which keeps 99 distinct from a real count.
                  gProbes.push_back(Probe{row.id, gOuter ? gOuter->GetItemCount() : 99, gInner != nullptr});
                  return new wxStaticText(parent, row.id, "probe");
              })
    {
        // The globals outlive a test. Without the reset, a pointer left by an earlier test would
        // look as if the sizer had already been published.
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
    // Published while its first item is being created, so code that runs during creation can
    // already use the pointer.
    EXPECT_TRUE(gProbes[0].innerPublished);
    EXPECT_EQ(gProbes[0].outerItems, 1u);
    // Probe 103 comes after table 2 has been added.
    EXPECT_EQ(gProbes[1].id, 103);
    // The two items are text 100 and the finished group. The probe is added only after its window
    // has been created.
    EXPECT_EQ(gProbes[1].outerItems, 2u);

    EXPECT_EQ(gOuter, top);
    ASSERT_EQ(top->GetItemCount(), 3u);
    EXPECT_EQ(top->GetItem(size_t(1))->GetSizer(), gInner);
}

TEST_F(SchemeTest, WindowsAreCreatedInTableOrderOnTheParentWithTheStaticBoxBeforeItsGroup)
{
    Build(ProbeLayoutFunc);
    std::vector<int> ids;
    // The toolkit keeps children in the order of their creation, which is what this test reads
    // off.
    for (wxWindow* child : page->GetChildren())
        ids.push_back(child->GetId());
    // The static box is a sibling of the controls of its group, created right before them.
    const std::vector<int> expected = {100, wxID_ANY, 101, 102, 104, 105, 103};
    // Equal lengths let the loop index both lists with the same i.
    ASSERT_EQ(ids.size(), expected.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // wxID_ANY is only a marker in the expected list. The static box gets an automatic id that
        // cannot be predicted, so it is recognised by its type and label.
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
    // Item 2 is the grid, after probe 101 and button 102.
    wxFlexGridSizer* grid = dynamic_cast<wxFlexGridSizer*>(gInner->GetItem(size_t(2))->GetSizer());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCols(), 2);
    // The gaps come from the grid's row, FlexGrid(3, 2, 4, 6): table 3 with two columns, 4 pixels
    // between rows and 6 between columns.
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
        // A new panel for each case, so that no sizer or minimum size is left over from the case
        // before.
        wxPanel* panel = new wxPanel(frame, wxID_ANY);
        wxSizer* top = ProbeLayoutFunc(panel, c.callFit, c.setSizer);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(panel->GetSizer(), c.setSizer ? top : nullptr);
        // The minimum size is set only if both flags are given. With call_fit alone the panel
        // keeps wxDefaultSize, because no sizer is installed on it.
        if (c.setSizer && c.callFit)
            EXPECT_EQ(panel->GetMinSize(), top->GetMinSize());
        else
            EXPECT_EQ(panel->GetMinSize(), wxDefaultSize);
        if (!c.setSizer)
            delete top; // not installed: the caller owns it
        // Takes the controls along, and the sizer too if it was installed. Deleting a sizer on its
        // own leaves its windows alive.
        panel->Destroy();
    }
}

TEST_F(SchemeTest, SetSizerReplacesAndDeletesThePreviousSizer)
{
    wxPanel* panel = new wxPanel(frame, wxID_ANY);
    ProbeLayoutFunc(panel, false, true);
    // Installing the second sizer deletes the first, but not the controls that it arranged. They
    // stay on the panel next to the new ones.
    wxSizer* second = ProbeLayoutFunc(panel, false, true);
    EXPECT_EQ(panel->GetSizer(), second);
    panel->Destroy();
}

TEST_F(SchemeTest, ASecondRunPublishesTheNewWindowsSizers)
{
    wxPanel* first = new wxPanel(frame, wxID_ANY);
    wxPanel* second = new wxPanel(frame, wxID_ANY);
    TavikICCRGBSettingsDialogFunc(first, false, true);
    // Copied now, because the next run writes to the same globals. The first panel stays alive, so
    // its addresses cannot be handed out again.
    wxSizer* firstCompression = ICCRGBCompressionSizer;
    wxSizer* firstMeasurement = ICCRGBMeasurementSizer;
    TavikICCRGBSettingsDialogFunc(second, false, true);
    EXPECT_NE(ICCRGBCompressionSizer, firstCompression);
    EXPECT_NE(ICCRGBMeasurementSizer, firstMeasurement);
    ASSERT_NE(ICCRGBCompressionSizer, nullptr);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBCompressionSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetParent(), second);
    EXPECT_EQ(static_cast<wxStaticBoxSizer*>(ICCRGBMeasurementSizer)->GetStaticBox()->GetLabel(),
              "Measurement Processing");
}

TEST_F(SchemeTest, StandardButtonsAreOkThenCancelWithStockLabelsAndOkAsDefault)
{
    // The button sizer is the only row and thus the top sizer, which is why the result of
    // BuildLayout can be cast to it below.
    static constexpr LayoutRow kButtons[] = {ButtonSizer(1)};
    // A dialog is used instead of the page, because the default item is kept by the top-level
    // window.
    wxDialog* dialog = new wxDialog(frame, wxID_ANY, "buttons");
    wxSizer* top = BuildLayout(MakeLayout("ButtonsFunc", kButtons), dialog, true, true);
    wxStdDialogButtonSizer* buttons = dynamic_cast<wxStdDialogButtonSizer*>(top);
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->GetAffirmativeButton(), nullptr);
    ASSERT_NE(buttons->GetCancelButton(), nullptr);
    EXPECT_EQ(buttons->GetAffirmativeButton()->GetId(), wxID_OK);
    EXPECT_EQ(buttons->GetCancelButton()->GetId(), wxID_CANCEL);
    // Only checked for some text, since stock labels depend on platform and language.
    EXPECT_FALSE(buttons->GetAffirmativeButton()->GetLabel().empty()); // the toolkit's stock text
    EXPECT_EQ(dialog->GetDefaultItem(), buttons->GetAffirmativeButton());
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
    // Both creators return null, as if the window could not be made. Only row 200 carries
    // Asserted, so the two rows show the difference between a reported and a silent gap.
    ScopedWindowCreator missing("TestMissing",
                                [](wxWindow*, const LayoutRow&) -> wxWindow* { return nullptr; });
    ScopedWindowCreator quiet("TestMissingQuietly",
                              [](wxWindow*, const LayoutRow&) -> wxWindow* { return nullptr; });

    // Static, because the handler is a plain function pointer and its lambda cannot capture a
    // local variable.
    static std::vector<std::string> reports;
    // A static vector keeps its contents if the test is repeated in the same process.
    reports.clear();
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& func, const wxString& cond, const wxString&)
        { reports.push_back((file + "|" + func + "|" + cond).utf8_string()); });
    wxSizer* top = BuildLayout(MakeLayout("TavikMissingDialogFunc", kMissing), page, false, true);
    // The old handler returns before the first check, so a failing ASSERT cannot leave the test's
    // handler installed.
    wxSetAssertHandler(previous);

    ASSERT_EQ(reports.size(), 1u);
    // The three parts are what the handler receives as file, function and condition. They name the
    // module, the layout and the missing item.
    EXPECT_EQ(reports[0], "VDwxTavik_wdr|TavikMissingDialogFunc|item5");
    ASSERT_NE(top, nullptr);
    // Only text 202 is in the sizer. A missing window leaves no empty item behind.
    EXPECT_EQ(top->GetItemCount(), 1u);
    EXPECT_NE(page->FindWindow(202), nullptr);
}

// Flags that have no effect in a sizer are dropped; the item ends up exactly where the
// toolkit puts it with the full flags (assertions silenced), and no check fires.
TEST_F(SchemeTest, DroppedFlagsChangeNoGeometryAndTripNoCheck)
{
    const int bits[] = {wxALIGN_CENTER_HORIZONTAL, wxALIGN_RIGHT, wxALIGN_BOTTOM,
                        wxALIGN_CENTER_VERTICAL,   wxEXPAND,      wxSHAPED};
    // The loop below counts through these values as integers, so they must stay consecutive, with
    // Vertical first and FlexKind last.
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
            // The growable row and column make the cell larger than the item. Otherwise it would
            // have no room to move and alignment flags would show no difference.
            flex->AddGrowableCol(0);
            flex->AddGrowableRow(0);
            return flex;
        }
        }
        return nullptr;
    };
    // Lays out a single 30 by 20 item in a 300 by 200 area and returns where it ends up. With
    // silenced set, the toolkit gets the full flags while its assertions are off, which gives the
    // reference. Without it, the flags pass through EffectiveSizerFlags and the assertion handler
    // stays active, so a flag that the toolkit objects to would be noticed.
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
        // Sets the area and positions the item directly, so the sizer need not be installed on the
        // panel.
        sizer->SetDimension(0, 0, 300, 200);
        const wxRect rect = item->GetRect();
        // The panel never took over this sizer, so it has to be deleted here.
        delete sizer;
        panel->Destroy();
        return rect;
    };
    for (int kind = Vertical; kind <= FlexKind; ++kind)
    {
        for (int mask = 0; mask < 64; ++mask)
        {
            // Each bit of the mask selects one flag. Mask 18 is 2 + 16, bits 1 and 4, and gives
            // wxALIGN_RIGHT with wxEXPAND.
            int flags = 0;
            for (int b = 0; b < 6; ++b)
            {
                if (mask & (1 << b))
                    flags |= bits[b];
            }
            // Opposite alignments in one direction appear in no layout.
            if ((flags & wxALIGN_CENTER_HORIZONTAL) && (flags & wxALIGN_RIGHT))
                continue;
            // Together the two exclusions leave three choices in each direction and four mixes of
            // wxEXPAND and wxSHAPED, so 36 of the 64 masks are compared for each sizer kind.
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
    // The last argument selects the page. The second page is added without it, so the selection
    // stays at 0.
    book->AddPage(one, "One", true);
    book->AddPage(two, "Two", false);
    EXPECT_EQ(book->GetSelection(), 0);
    book->SetSelection(1);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_EQ(book->GetPageText(1), "Two");
    // ChangeSelection returns the page that was selected before, here 1. Unlike SetSelection it
    // sends no page-change events.
    EXPECT_EQ(book->ChangeSelection(0), 1);
    EXPECT_EQ(book->GetCurrentPage(), one);
    EXPECT_EQ(book->GetSelection(), 0);
}
