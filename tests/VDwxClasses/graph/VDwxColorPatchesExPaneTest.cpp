// The editable and the comparison patch panes: marks and outlines in pixels, the
// highlight, mouse and menu messages, the library's messages, the reference half, the
// overlay and the linked swatch.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "FakeAppLib.h"
#include "PatchListText.h"
#include "VDMessageCodes.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxColorPane.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::PatchListText;
using tavik_test::RampColours;

namespace
{
// Pop-up menus cannot be clicked under a virtual display: the probe keeps the menu's
// entries and answers with the entry a test chooses; it records the patches redrawn.
template <class Base> class Probe : public Base
{
public:
    using Base::Base;

    // Id and plain label of each entry, separators included. The list is replaced only when a menu
    // pops up, so after a right click that opens none it still holds the earlier menu.
    std::vector<std::pair<int, std::string>> menuEntries;
    // With wxID_NONE the menu is recorded and nothing is chosen. A chosen id stays in force for
    // later menus until the test changes it.
    int chosenEntry = wxID_NONE;
    wxString findAnswer;
    // Grows with every patch drawn, including the drawing done while a pane is first shown, so a
    // test clears it right before the step it measures.
    std::vector<int> redrawn;

    void DrawPatch(wxDC& dc, int index, const wxRect& rect) override
    {
        redrawn.push_back(index);
        Base::DrawPatch(dc, index, rect);
    }

protected:
    // The choice is processed before this returns, while the pane is still handling the right
    // click. Commands that act on the clicked patch depend on that, since the pane drops its menu
    // position afterwards.
    void PopupContextMenu(wxMenu& menu, const wxPoint&) override
    {
        menuEntries.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            menuEntries.push_back({item->GetId(), item->GetItemLabelText().ToStdString()});
        if (chosenEntry != wxID_NONE)
        {
            wxCommandEvent choice(wxEVT_MENU, chosenEntry);
            choice.SetEventObject(this);
            this->GetEventHandler()->ProcessEvent(choice);
        }
    }
    wxString AskFindText() override { return findAnswer; }
};
typedef Probe<VDwxColorPatchesExPane> ExProbe;
typedef Probe<VDwxCmpColorPatchesPane> CmpProbe;

// The endpoint id given to the panes under test: messages they send must carry it, and messages
// sent to them must name it to be taken.
const int64_t kPaneId = FakeObjectId(3);

class PatchesExPaneTest : public WxWindowTest
{
protected:
    // The fake library is installed before a test creates its first pane, so that no early message
    // misses it.
    void SetUp() override
    {
        WxWindowTest::SetUp();
        library.Install();
    }

    // Two rows of patches 50 x 50 from the top left corner: mode 2 without centring.
    template <class T> T* Show(T* pane, const std::vector<wxColour>& colours, int layout)
    {
        Add(pane);
        const wxSize size = pane->GetSize();
        // Patch sizes follow from the client area, so the data waits until the pane really has the
        // size asked for. Without this the fixed pixel and mouse positions in the tests could fall
        // on other patches.
        tavik_test::WaitUntil([&] { return pane->GetClientSize() == size; });
        pane->SetDisplayMode(2);
        pane->SetPatchData(PatchListText(colours).c_str(), layout);
        tavik_test::RunPendingEvents();
        return pane;
    }

    // A negative layout gives the number of columns: -4 with 8 colours makes 4 columns and 2 rows,
    // so 200 x 100 pixels split into patches of 50 x 50.
    ExProbe* MakeEx(const std::vector<wxColour>& colours, int layout = -4)
    {
        return Show(new ExProbe(panel, wxID_ANY, wxSize(200, 100), kPaneId, 0), colours, layout);
    }

    CmpProbe* MakeCmp(const std::vector<wxColour>& colours, int layout = -4,
                      const wxSize& size = wxSize(200, 100))
    {
        return Show(new CmpProbe(panel, wxID_ANY, size, kPaneId), colours, layout);
    }

    // Uses the virtual size, so rows scrolled out of view are in the image too and coordinates
    // count from the top of the content.
    static wxImage Painted(VDwxColorPatchesPane* pane)
    {
        const wxSize size = pane->GetVirtualSize();
        wxBitmap bitmap(size.x, size.y);
        {
            // The device context must be gone before the bitmap is converted, hence the inner
            // scope.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            pane->DrawContent(dc);
        }
        return bitmap.ConvertToImage();
    }

    static wxColour At(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // The event goes straight to the pane's handler and is finished on return, so a test can check
    // the sent messages at once. Modifiers have to be set by hand because a fresh event carries
    // none.
    void Mouse(wxWindow* pane, wxEventType type, const wxPoint& at, int modifiers = 0)
    {
        wxMouseEvent event(type);
        event.SetEventObject(pane);
        event.SetPosition(at);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        pane->GetEventHandler()->ProcessEvent(event);
    }

    // Issues a command with no menu open, so the pane has no menu position to go with it.
    void Menu(wxWindow* pane, int id)
    {
        wxCommandEvent choice(wxEVT_MENU, id);
        choice.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(choice);
    }

    // (value, value2) of every message of the code, in order.
    std::vector<std::pair<int64_t, int64_t>> Sent(int32_t code) const
    {
        // Also checks the sender's id on each message, so a test that compares only the values
        // still notices a wrong target.
        std::vector<std::pair<int64_t, int64_t>> values;
        for (const auto& sent : library.SentWithCode(code))
        {
            EXPECT_EQ(sent.TargetId, kPaneId);
            values.push_back({sent.Value, sent.Value2});
        }
        return values;
    }

    FakeAppLib library;
};

TEST_F(PatchesExPaneTest, MarkListsSetExactlyThePatchesOfTheirColour)
{
    struct Step
    {
        const char* list;
        std::vector<std::pair<int, wxColour>> marks; // index and colour afterwards
    };
    // The steps share one pane and build on each other. A list replaces the marks of its own
    // colour and leaves other colours alone: the second step drops 3 and 7, the third turns 5 from
    // red to blue, and the fourth adds green beside it, counting the repeated 1 once. An empty
    // list clears everything. An index too large for an int is held at INT_MAX, and a negative one
    // is kept.
    const Step steps[] = {
        {"255 0 0 3 5 7", {{3, *wxRED}, {5, *wxRED}, {7, *wxRED}}},
        {"255 0 0 5", {{5, *wxRED}}},
        {"0 0 255 5", {{5, *wxBLUE}}},
        {"0 255 0 1 1\t2\n", {{5, *wxBLUE}, {1, *wxGREEN}, {2, *wxGREEN}}},
        {"", {}},
        // 256 is taken modulo 256; a missing colour word reads as 0.
        {"256 0 0 1", {{1, *wxBLACK}}},
        // "0 0" is black with no index: the black marks go.
        {"0 0", {}},
        {"9 9 9 99999999999 -5", {{INT_MAX, wxColour(9, 9, 9)}, {-5, wxColour(9, 9, 9)}}},
    };
    ExProbe* pane = MakeEx(RampColours(8));
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.list);
        pane->SetMarks(step.list);
        // The count catches marks that should have gone; the loop below only looks up those that
        // should be there.
        EXPECT_EQ(pane->GetMarkCount(), int(step.marks.size()));
        for (const auto& mark : step.marks)
        {
            wxColour colour;
            EXPECT_TRUE(pane->GetMark(mark.first, &colour)) << mark.first;
            EXPECT_EQ(colour, mark.second) << mark.first;
        }
    }
}

TEST_F(PatchesExPaneTest, AHundredThousandIndexesGiveTheSameSetAsOneByOne)
{
    ExProbe* pane = MakeEx(RampColours(4));
    std::string list = "10 20 30";
    // The first three numbers are the colour. 7919 shares no factor with 100000, so the products
    // modulo 100000 visit each index from 0 to 99999 exactly once, in scattered order. The largest
    // product, 99999 * 7919 = 791892081, still fits an int.
    for (int i = 0; i < 100000; ++i)
        list += " " + std::to_string((i * 7919) % 100000);
    // Repeats of an index already in the list must not raise the count above 100000.
    list += " 5 5 5";
    pane->SetMarks(list.c_str());
    EXPECT_EQ(pane->GetMarkCount(), 100000);
    // The same colour again, so this list takes the place of the whole large set and leaves a
    // single mark.
    pane->SetMarks("10 20 30 99999");
    EXPECT_EQ(pane->GetMarkCount(), 1);
    EXPECT_TRUE(pane->GetMark(99999, nullptr));
}

TEST_F(PatchesExPaneTest, OutlinesShowMarksAndTheHighlightInContrast)
{
    struct Case
    {
        const char* name;
        wxColour patch;
        const char* marks;
        bool highlighted;
        wxColour outline;
    };
    // The adjusted outlines use integer halves: red (255, 0, 0) halfway to white is (255, 127,
    // 127), and 250 / 2 is 125. A highlight has no colour of its own; it is black or white,
    // whichever stands out from the patch.
    const Case cases[] = {
        // The red mark is too close to (200, 30, 30): it moves halfway to white.
        {"close mark", wxColour(200, 30, 30), "255 0 0 0", false, wxColour(255, 127, 127)},
        // A light mark too close to a light patch is halved.
        {"close light mark", wxColour(230, 230, 230), "250 250 250 0", false, wxColour(125, 125, 125)},
        {"distinct mark", wxColour(20, 20, 200), "255 0 0 0", false, wxColour(255, 0, 0)},
        {"highlight on light", wxColour(200, 200, 0), "", true, *wxBLACK},
        {"highlight on dark", wxColour(100, 100, 100), "", true, *wxWHITE},
        {"highlight wins over mark", wxColour(100, 100, 100), "255 0 0 0", true, *wxWHITE},
        {"plain", wxColour(100, 100, 100), "", false, wxColour(100, 100, 100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two columns in 200 x 100 pixels give patches of 100 x 100. The white neighbour starts at
        // x = 100, so x = 99 is still the right edge of the patch under test.
        ExProbe* pane = MakeEx({c.patch, *wxWHITE}, -2);
        pane->SetMarks(c.marks);
        pane->SetHighlight(c.highlighted ? 0 : -1);
        const wxImage image = Painted(pane);
        // Patches are 100 x 100 here: outline on the edge, the patch colour inside.
        EXPECT_EQ(At(image, 0, 20), c.outline);
        EXPECT_EQ(At(image, 99, 20), c.outline);
        EXPECT_EQ(At(image, 50, 50), c.patch);
        // Double outline (mark style 0) while there are marks.
        EXPECT_EQ(At(image, 1, 20), *c.marks ? c.outline : c.patch);
        // Each case makes a pane of its own; removing it here keeps the panes from piling up in
        // the panel. The pointer must not be used after this.
        pane->Destroy();
    }
}

TEST_F(PatchesExPaneTest, MarkStylesOneAndTwoFixTheOutlineCount)
{
    ExProbe* pane = MakeEx({wxColour(100, 100, 100)}, 1);
    pane->SetHighlight(0);
    // No marks exist yet, so style 0 would draw a single outline; style 2 draws the second line at
    // x = 1 all the same.
    pane->SetMarkStyle(2);
    EXPECT_EQ(At(Painted(pane), 1, 20), *wxWHITE);
    // Index 3 lies beyond the only patch. The mark is never visible but it counts as present,
    // which would double the outline in style 0; style 1 keeps it single.
    pane->SetMarks("255 0 0 3");
    pane->SetMarkStyle(1);
    EXPECT_EQ(At(Painted(pane), 1, 20), wxColour(100, 100, 100));
}

TEST_F(PatchesExPaneTest, HighlightRedrawsOnlyPatchesThatAreShown)
{
    ExProbe* pane = MakeEx(RampColours(3));
    pane->redrawn.clear();
    pane->SetHighlight(1);
    pane->SetHighlight(2);
    // Moving the highlight redraws the old patch to remove its outline and then the new one: 1 for
    // the first call, then 1 and 2 for the second.
    EXPECT_EQ(pane->redrawn, (std::vector<int>{1, 1, 2}));
    pane->redrawn.clear();
    pane->SetHighlight(3); // at the count: nothing new to draw
    pane->SetHighlight(INT_MAX);
    pane->SetHighlight(-1);
    // Only patch 2 is redrawn, to lose its outline. The steps from 3 to INT_MAX to -1 touch no
    // shown patch, although each value is stored.
    EXPECT_EQ(pane->redrawn, (std::vector<int>{2}));
    EXPECT_EQ(pane->GetHighlight(), -1);

    // The comparison pane shows only as many patches as it has references.
    CmpProbe* cmp = MakeCmp(RampColours(20), -5);
    cmp->SetReferenceData(PatchListText(RampColours(15)).c_str());
    cmp->redrawn.clear();
    cmp->SetHighlight(17);
    cmp->SetHighlight(14);
    // Patch 17 has a measured colour but no reference, so it is not shown and is drawn neither
    // when highlighted nor when the highlight leaves it.
    EXPECT_EQ(cmp->redrawn, (std::vector<int>{14}));
}

TEST_F(PatchesExPaneTest, MouseMessagesReportPatchChangesClicksAndDoubleClicks)
{
    ExProbe* pane = MakeEx(RampColours(8)); // 4 columns x 2 rows of 50 x 50
    Mouse(pane, wxEVT_MOTION, wxPoint(10, 10));
    Mouse(pane, wxEVT_MOTION, wxPoint(40, 45)); // same patch
    Mouse(pane, wxEVT_MOTION, wxPoint(60, 10));
    Mouse(pane, wxEVT_MOTION, wxPoint(60, 70));
    Mouse(pane, wxEVT_MOTION, wxPoint(60, 150)); // off the grid
    Mouse(pane, wxEVT_MOTION, wxPoint(90, 150));
    Mouse(pane, wxEVT_MOTION, wxPoint(10, 10), wxMOD_ALT); // passed on
    // A message goes out only when the patch under the mouse changes: (60, 70) is column 1 of row
    // 1, so 1 * 4 + 1 = 5, and leaving the grid reports -1 once for both outside points. The Alt
    // move adds nothing.
    EXPECT_EQ(Sent(MsgPatchData),
              (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {1, 0}, {5, 0}, {-1, 0}}));
    // Moving the mouse only reports; the pane sets no highlight by itself and leaves that to the
    // library's answer.
    EXPECT_EQ(pane->GetHighlight(), -1);

    library.ClearSent();
    Mouse(pane, wxEVT_LEFT_DOWN, wxPoint(160, 60), wxMOD_ALT); // clicks are not passed on
    Mouse(pane, wxEVT_LEFT_DCLICK, wxPoint(110, 10));
    ASSERT_EQ(library.Sent().size(), 3u);
    EXPECT_EQ(library.Sent()[0].Code, MsgPatchData);
    EXPECT_EQ(library.Sent()[1].Code, MsgPatchSpectrum);
    // The second value tells the kind of event: 0 for a move, 1 for a click, 2 for a double click.
    // Point (160, 60) is column 3 of row 1, hence patch 7, and only the click is followed by a
    // spectrum message.
    EXPECT_EQ(Sent(MsgPatchData), (std::vector<std::pair<int64_t, int64_t>>{{7, 1}, {2, 2}}));
    EXPECT_EQ(Sent(MsgPatchSpectrum), (std::vector<std::pair<int64_t, int64_t>>{{7, 0}}));
    // The double click on patch 2 does not move the current patch; the click before it did.
    EXPECT_EQ(pane->GetCurrentPatch(), 7);

    // Not interactive: nothing is sent.
    library.ClearSent();
    pane->SetInteractive(false);
    Mouse(pane, wxEVT_MOTION, wxPoint(10, 10));
    Mouse(pane, wxEVT_LEFT_DOWN, wxPoint(10, 10));
    EXPECT_TRUE(library.Sent().empty());
}

TEST_F(PatchesExPaneTest, ContextMenuOffersTheEntriesOfItsFlagsAndSendsTheirCodes)
{
    ExProbe* pane = MakeEx(RampColours(8));
    Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(60, 60));
    EXPECT_TRUE(pane->menuEntries.empty()) << "no menu while flag 0x001 is off";

    pane->SetMenuFlags(0x001 | 0x002 | 0x008 | 0x080 | 0x200 | 0x400 | 0x2000);
    Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(60, 60));
    std::vector<int> ids;
    for (const auto& entry : pane->menuEntries)
        ids.push_back(entry.first);
    // Spectrum only once the library says one is available; separators have their own id.
    const int sep = wxID_SEPARATOR;
    EXPECT_EQ(ids, (std::vector<int>{20000, 20001, sep, 20008, sep, 20012, 20011, 20009}));

    // The pane learns from the library that the command is available. The next menu then has the
    // spectrum entry at index 3, right after the first separator.
    pane->HandleMessage(VDCommMessage(MsgCommandState, kPaneId, 4690, "1"));
    EXPECT_TRUE(pane->IsSpectrumAvailable());
    // From here on the menu answers itself: the right click at (60, 60) lands on patch 5 and the
    // entry sends that patch with 9 as its second value.
    pane->chosenEntry = 20006;
    Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(60, 60));
    EXPECT_EQ(pane->menuEntries[3].second, "Spectrum Dialog");
    EXPECT_EQ(Sent(MsgPatchData), (std::vector<std::pair<int64_t, int64_t>>{{5, 9}}));
    // The position lasts only as long as the menu; (-1, -1) means there is none.
    EXPECT_EQ(pane->GetMenuPosition(), wxPoint(-1, -1));

    // A positional command without a menu position sends nothing.
    library.ClearSent();
    Menu(pane, 20001);
    EXPECT_TRUE(library.Sent().empty());

    // Find: an empty answer sends nothing; a text goes as message 30.
    Menu(pane, 20011);
    EXPECT_TRUE(library.Sent().empty());
    // The blanks and the percent sign must arrive unchanged, which shows that the text is not used
    // as a format string.
    pane->findAnswer = wxString::FromUTF8("Rot 50 %");
    Menu(pane, 20011);
    ASSERT_EQ(library.SentWithCode(MsgPatchFind).size(), 1u);
    EXPECT_EQ(library.SentWithCode(MsgPatchFind)[0].Text, "Rot 50 %");
}

TEST_F(PatchesExPaneTest, AppendReadsThePatchCountAfterTheLibrarysAnswer)
{
    ExProbe* pane = MakeEx(RampColours(8));
    // The fake answers during the send itself, so the pane already has nine patches when the
    // command goes on to its second message.
    library.OnCode(MsgPatchData,
                   [&](FakeAppLib&, const tavik_test::FakeSent& request)
                   {
                       // The follow-up message has the same code; the check on 10 keeps the answer
                       // to the request alone.
                       if (request.Value2 == 10)
                           pane->SetPatchData(PatchListText(RampColours(9)).c_str(), -4);
                   });
    Menu(pane, 20012);
    // The last index is 9 - 1 = 8. A count read before the request would have given 7.
    EXPECT_EQ(Sent(MsgPatchData), (std::vector<std::pair<int64_t, int64_t>>{{0, 10}, {8, 3}}));
}

TEST_F(PatchesExPaneTest, LibraryMessagesHighlightMarkAndScroll)
{
    ExProbe* pane = MakeEx(RampColours(80), -4); // 20 rows, scrolled in mode 1
    // Show leaves the pane in mode 2; the scrolling commands are tried in mode 1, where the 20
    // rows run past the visible height.
    pane->SetDisplayMode(1);
    tavik_test::RunPendingEvents();
    struct Case
    {
        int32_t code;
        int64_t value;
        const char* text;
        int current;
        int highlight;
        int marks;
    };
    // The cases run in order on one pane, so each row lists the whole state after it. 2^32 + 2
    // becomes INT_MAX and is not cut down to 2. The command word is matched with its case, so the
    // lower-case line leaves 70 as the current patch; with its number missing the command goes to
    // patch 0.
    const Case cases[] = {
        {MsgPatchData, 6, "", -1, 6, 0},
        {MsgPatchData, (int64_t(1) << 32) + 2, "", -1, INT_MAX, 0},
        {MsgPatchUpdate, 0, "0 0 255 1 2", -1, INT_MAX, 2},
        {MsgWindowCommand, 0, "ScrollToPatch 70", 70, INT_MAX, 2},
        {MsgWindowCommand, 0, "scrolltopatch 3", 70, INT_MAX, 2},
        {MsgWindowCommand, 0, "ScrollToPatch", 0, INT_MAX, 2},
        {MsgPatchUpdate, 0, "", 0, INT_MAX, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        library.SendToUI(VDCommMessage(c.code, kPaneId, c.value, c.text));
        EXPECT_EQ(pane->GetCurrentPatch(), c.current);
        EXPECT_EQ(pane->GetHighlight(), c.highlight);
        EXPECT_EQ(pane->GetMarkCount(), c.marks);
        if (c.current == 70)
        {
            EXPECT_TRUE(pane->IsPatchVisible(70, nullptr));
        }
    }
    // Messages for another endpoint are not taken.
    library.SendToUI(VDCommMessage(MsgPatchData, kPaneId + 1, 4));
    // Had the message been taken, the highlight would now be 4.
    EXPECT_EQ(pane->GetHighlight(), INT_MAX);
}

// Adds nothing to the fixture; it gives the comparison pane's tests a group name of their own with
// the same helpers.
class CmpPaneTest : public PatchesExPaneTest
{
};

TEST_F(CmpPaneTest, PatchesSplitIntoMeasuredAndReferenceTriangles)
{
    const std::vector<wxColour> measured(20, wxColour(200, 40, 40));
    const std::vector<wxColour> reference(15, wxColour(40, 40, 200));
    CmpProbe* pane = MakeCmp(measured, -5, wxSize(200, 160)); // 4 rows x 5 columns of 40 x 40
    // The pane shows the smaller of the two counts: 20 measured and 0 references make 0, and with
    // 15 references it shows 15.
    EXPECT_EQ(pane->GetPatchCount(), 0) << "nothing shown without references";
    EXPECT_EQ(At(Painted(pane), 0, 50), wxColour(128, 128, 128)) << "the empty cross";

    pane->SetReferenceData(PatchListText(reference).c_str());
    EXPECT_EQ(pane->GetPatchCount(), 15);
    const wxImage image = Painted(pane);
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        const int x = (i % 5) * 40, y = (i / 5) * 40;
        if (i < 15)
        {
            // The dividing diagonal runs from the top right to the bottom left, where x + y is
            // about 39 within a patch. (8, 8) gives 16 and (31, 3) gives 34, both measured; (31,
            // 31) gives 62 and is reference.
            EXPECT_EQ(At(image, x + 8, y + 8), measured[i]) << "upper left";
            EXPECT_EQ(At(image, x + 31, y + 31), reference[i]) << "lower right";
            EXPECT_EQ(At(image, x + 31, y + 3), measured[i]) << "top right, above the diagonal";
        }
        else
        {
            EXPECT_NE(At(image, x + 8, y + 8), measured[i]) << "not shown";
            EXPECT_NE(At(image, x + 31, y + 31), wxColour(40, 40, 200)) << "not shown";
        }
    }

    pane->SetShowReference(false);
    // The same point belongs to the reference triangle while references are shown; now the
    // measured colour fills the whole patch.
    EXPECT_EQ(At(Painted(pane), 31, 31), measured[0]);
}

TEST_F(CmpPaneTest, HighlightOutlinesEachHalfInContrastToItsOwnColour)
{
    CmpProbe* pane = MakeCmp({wxColour(20, 20, 20)}, 1);
    pane->SetReferenceData(PatchListText({wxColour(250, 250, 250)}).c_str());
    pane->SetHighlight(0);
    const wxImage image = Painted(pane);
    // 100 x 100 patch: the left edge belongs to the upper triangle, the right to the lower.
    EXPECT_EQ(At(image, 0, 40), *wxWHITE);
    // One patch gets two outline colours: white around the dark measured half and black around the
    // light reference half. A single contrast colour for the whole patch would vanish against one
    // of them.
    EXPECT_EQ(At(image, 99, 60), *wxBLACK);
}

TEST_F(CmpPaneTest, OverlayOfAnotherCountIsDropped)
{
    CmpProbe* pane = MakeCmp(RampColours(4), -4);
    pane->SetReferenceData(PatchListText(RampColours(4)).c_str());
    pane->SetOverlayData(PatchListText(RampColours(3)).c_str());
    EXPECT_EQ(pane->GetOverlayCount(), 0);
    pane->SetOverlayData(PatchListText(std::vector<wxColour>(4, *wxGREEN)).c_str());
    EXPECT_EQ(pane->GetOverlayCount(), 4);
    // Patches are 50 x 50, so (40, 40) lies well inside the lower triangle; green there shows the
    // overlay painted over the reference half too.
    EXPECT_EQ(At(Painted(pane), 40, 40), *wxGREEN) << "whole patch, no triangles";
    pane->SetOverlayData("");
    EXPECT_EQ(pane->GetOverlayCount(), 0);
}

TEST_F(CmpPaneTest, LinkedSwatchFollowsTheHighlightAndTurnsGreyWithoutReferences)
{
    VDwxColorPane* swatch = Add(new VDwxColorPane(panel, 777, wxSize(40, 40), *wxBLACK, *wxWHITE, 1, 0));
    CmpProbe* pane = MakeCmp({*wxRED, *wxGREEN}, -2);
    // The pane is told the swatch's window id, not given a pointer, and this comes before the
    // highlight that first fills the swatch.
    pane->SetColourPaneId(777);
    pane->SetReferenceData(PatchListText({*wxBLUE, *wxCYAN}).c_str());
    pane->SetHighlight(1);
    // The swatch was created with mode 0 and pen width 1, so mode 1 and width 10 come from the
    // pane. Patch 1 supplies the colours: its measured green as the main colour and its reference
    // cyan as the second.
    EXPECT_EQ(swatch->GetDisplayMode(), 1);
    EXPECT_EQ(swatch->GetMainColour(), *wxGREEN);
    EXPECT_EQ(swatch->GetColour(), *wxCYAN);
    EXPECT_EQ(swatch->GetPenWidth(), 10);

    // New references reach the swatch through the highlight.
    pane->SetReferenceData(PatchListText({*wxBLUE, *wxYELLOW}).c_str());
    EXPECT_EQ(swatch->GetColour(), *wxYELLOW);

    // Without references no patch is shown, so the highlighted index has no pair of colours left
    // and both halves turn grey.
    pane->SetReferenceData("");
    EXPECT_EQ(swatch->GetMainColour(), wxColour(128, 128, 128));
    EXPECT_EQ(swatch->GetColour(), wxColour(128, 128, 128));

    // An id that names no swatch is ignored.
    pane->SetColourPaneId(pane->GetParent()->GetId() + 999);
    pane->SetReferenceData(PatchListText({*wxBLUE, *wxCYAN}).c_str());
    // Nothing is compared here; the check is that these calls get through with no swatch to
    // update.
    pane->SetHighlight(0);
}

TEST_F(CmpPaneTest, CopyMenuAppearsOnTheLibrarysWordAndAltOrShiftOffersUnmarkedData)
{
    CmpProbe* pane = MakeCmp(RampColours(4), -4);
    pane->SetReferenceData(PatchListText(RampColours(4)).c_str());
    Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(10, 10));
    EXPECT_TRUE(pane->menuEntries.empty());

    library.SendToUI(VDCommMessage(MsgCommandState, kPaneId, MsgWindowCommand, "CopyMarked"));
    Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(10, 10));
    EXPECT_TRUE(pane->menuEntries.empty()) << "only the exact text turns the menu on";

    library.SendToUI(VDCommMessage(MsgCommandState, kPaneId, MsgWindowCommand, "CopyMarkedData"));
    struct Case
    {
        int modifiers;
        std::vector<std::string> entries;
        const char* command; // sent for the second entry
    };
    const Case cases[] = {
        {0, {"Copy Marked Reference Data", "Copy Marked Sample Data"}, "CopyMarkedSampleData"},
        {wxMOD_ALT, {"Copy Unmarked Reference Data", "Copy Unmarked Sample Data"}, "CopyUnmarkedSampleData"},
        {wxMOD_SHIFT,
         {"Copy Unmarked Reference Data", "Copy Unmarked Sample Data"},
         "CopyUnmarkedSampleData"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.modifiers);
        library.ClearSent();
        // The entries for unmarked data have ids of their own, so the id to choose must match the
        // modifiers held during the right click.
        pane->chosenEntry = c.modifiers ? 20023 : 20021;
        Mouse(pane, wxEVT_RIGHT_DOWN, wxPoint(10, 10), c.modifiers);
        std::vector<std::string> entries;
        for (const auto& entry : pane->menuEntries)
            entries.push_back(entry.second);
        EXPECT_EQ(entries, c.entries);
        const auto sent = library.SentWithCode(MsgWindowCommand);
        // Exactly one message per choice: opening the menu must not send any of its own.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Text, c.command);
        EXPECT_EQ(sent[0].TargetId, kPaneId);
    }
    // The editable pane's commands do nothing here.
    library.ClearSent();
    // In the editable pane these two ids append a patch and open the search, so the test makes
    // sure the comparison pane does not inherit them.
    Menu(pane, 20012);
    Menu(pane, 20011);
    EXPECT_TRUE(library.Sent().empty());
}

TEST_F(CmpPaneTest, Screenshot)
{
    std::vector<wxColour> measured, reference;
    // Eight columns by six rows of slowly changing colours. Each component stays within 0 to 255,
    // for example red up to 40 + 7 * 25 = 215 and blue down to 200 - 7 * 20 = 60.
    for (int i = 0; i < 48; ++i)
    {
        measured.push_back(wxColour(40 + (i % 8) * 25, 60 + (i / 8) * 30, 200 - (i % 8) * 20));
        reference.push_back(wxColour(50 + (i % 8) * 24, 55 + (i / 8) * 31, 190 - (i % 8) * 18));
    }
    frame->SetClientSize(420, 300);
    // Built without MakeCmp, because Show would set mode 2 and wait for a fixed size, while here
    // the sizer stretches the pane over the window.
    CmpProbe* pane = new CmpProbe(panel, wxID_ANY, wxSize(400, 280), kPaneId);
    sizer->Add(pane, 1, wxEXPAND | wxALL, 4);
    panel->Layout();
    pane->SetBackgroundColour(wxColour(242, 242, 242));
    pane->SetDisplayMode(1);
    pane->SetPatchData(PatchListText(measured).c_str(), -8);
    pane->SetReferenceData(PatchListText(reference).c_str());
    // Marks and highlight sit on different patches, so the picture shows both kinds of outline.
    pane->SetMarks("255 0 0 3 12 29");
    pane->SetHighlight(20);
    tavik_test::RunPendingEvents();
    // Only saving the picture is checked; how it looks is left to whoever opens it.
    EXPECT_TRUE(
        tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/CmpColorPatchesPane.png"));
}
} // namespace
