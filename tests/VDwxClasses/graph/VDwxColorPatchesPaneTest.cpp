// The colour patches pane: patch lists, the grid arithmetic, patch sizes, labels, display
// modes and zoom.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <wx/dcmemory.h>

#include "PatchListText.h"
#include "VDError.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "graph/VDwxColorPatchesPane.h"

using tavik_test::PatchListText;
using tavik_test::PatchRecordText;
using tavik_test::RampColours;

namespace
{
// Records the labels it is asked to draw and counts the scroll set-ups.
class ProbePane : public VDwxColorPatchesPane
{
public:
    using VDwxColorPatchesPane::VDwxColorPatchesPane;

    // One entry per DrawLabel call, kept in call order, so a test can compare the whole sequence
    // as well as single positions.
    struct Label
    {
        std::string text;
        int x;
        int y;
    };
    // Grows with each paint and is not emptied here. A test that compares the whole list has to
    // paint a new pane exactly once.
    std::vector<Label> labels;
    // Tests compare this before and after a call instead of with a fixed number, because setting
    // up the pane may already have counted. A call made while the base constructor runs does not
    // reach the override and is not counted.
    int scrollSetups = 0;

    void UpdateScrolling() override
    {
        ++scrollSetups;
        VDwxColorPatchesPane::UpdateScrolling();
    }

protected:
    // Notes the call first and then draws as the base class does, so the painted picture stays the
    // same as without the probe.
    void DrawLabel(wxDC& dc, const wxString& text, int x, int y) override
    {
        labels.push_back({text.ToStdString(), x, y});
        VDwxColorPatchesPane::DrawLabel(dc, text, x, y);
    }
};

class PatchesPaneTest : public WxWindowTest
{
protected:
    ProbePane* MakePane(const wxSize& size, int style = 0)
    {
        return Add(new ProbePane(panel, wxID_ANY, size, style));
    }

    static VDString List(int n) { return VDString(PatchListText(RampColours(n)).c_str()); }

    // Draws the whole virtual area into a bitmap by calling DrawContent directly. Neither a paint
    // event nor the scroll position decides what the picture holds, and image coordinates are
    // virtual coordinates.
    static wxImage Painted(VDwxColorPatchesPane* pane)
    {
        const wxSize size = pane->GetVirtualSize();
        wxBitmap bitmap(size.x, size.y);
        {
            // The inner block ends the life of the device context before the conversion: a bitmap
            // should no longer be selected into a wxMemoryDC when its pixels are read.
            wxMemoryDC dc(bitmap);
            pane->DrawContent(dc);
        }
        return bitmap.ConvertToImage();
    }

    static wxColour At(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

TEST_F(PatchesPaneTest, PatchListsDecodeTheFirstThreeFloatsOfEachRecord)
{
    struct Case
    {
        const char* name;
        std::string text;
        int count;
        std::vector<unsigned char> bytes;
    };
    const std::string one = PatchRecordText(10, 20, 30);
    // A record is 48 digits, or 24 bytes, of which the first 12 bytes are the three floats used.
    // Whole surplus bytes at the end are ignored, but an odd digit count or one wrong digit
    // rejects the complete text, even where a full record comes before it.
    const Case cases[] = {
        {"empty", "", 0, {}},
        // 100 digits are 50 bytes: two records and two bytes that are ignored.
        {"remainder ignored", one + PatchRecordText(1, 2, 3) + "ABCD", 2, {10, 20, 30, 1, 2, 3}},
        {"clamped and truncated", PatchRecordText(-3.7f, 300.0f, 127.9f), 1, {0, 255, 127}},
        {"not a number is 0", PatchRecordText(std::nanf(""), 255.0f, 0.99f), 1, {0, 255, 0}},
        {"lower-case digits", "0000a0410000a0410000a041" + std::string(24, '0'), 1, {20, 20, 20}},
        {"shorter than a record", one.substr(0, 46), 0, {}},
        {"odd number of digits", one + "A", 0, {}},
        {"not a hexadecimal digit", one.substr(0, 47) + "G", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that an expected count of 0 passes only if the parser really writes it.
        int count = -1;
        const std::vector<unsigned char> bytes = VDwxColorPatchesPane::ParsePatchData(c.text.c_str(), &count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST_F(PatchesPaneTest, LayoutFixesRowsOrColumnsAndTheFillDirection)
{
    struct Case
    {
        // Positive fixes the number of rows, negative the number of columns. The other dimension
        // is rounded up: 10 patches in 3 rows need 4 columns, with two cells left over.
        int layout;
        int count; // patches held afterwards
        int rows;
        int columns;
        bool fillColumns;
        wxPoint patch5; // position with 10 x 10 patches and no margins
    };
    const Case cases[] = {
        // Down the columns: patch 4 in column 1, row 1; patch 5 in column 1, row 2.
        {3, 10, 3, 4, true, wxPoint(10, 20)},
        // Along the rows: patch 4 in row 1, column 1; patch 5 in row 1, column 2.
        {-3, 10, 4, 3, false, wxPoint(20, 10)},
        {1, 10, 1, 10, true, wxPoint(50, 0)},
        {-10, 10, 1, 10, false, wxPoint(50, 0)},
    };
    ProbePane* pane = MakePane(wxSize(200, 200));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        pane->SetPatchData(List(10), c.layout);
        EXPECT_EQ(pane->GetPatchCount(), c.count);
        EXPECT_EQ(pane->GetRowCount(), c.rows);
        EXPECT_EQ(pane->GetColumnCount(), c.columns);
        EXPECT_EQ((pane->GetStyle() & VDwxColorPatchesPane::FillColumns) != 0, c.fillColumns);
        int x = -1, y = -1;
        // The grid is at most 100 pixels wide here and the area is 200 x 200, yet the expected
        // points count from 0, 0: without the Centred style the spare space is not shared out.
        pane->CalcPatchPosition(5, 10, 10, &x, &y, wxSize(200, 200));
        EXPECT_EQ(wxPoint(x, y), c.patch5);
        // The hit test finds the patch again from a point inside it.
        const wxSize area(10 * c.columns, 10 * c.rows);
        // The area is exactly as large as the grid, which makes the patches 10 x 10 for the hit
        // test too. A larger area would give larger patches and another answer.
        EXPECT_EQ(pane->HitTest(c.patch5 + wxPoint(3, 7), area), 5);
        EXPECT_EQ(pane->HitTest(wxPoint(10 * c.columns + 2, 1), area), -1) << "right of the grid";
    }
}

TEST_F(PatchesPaneTest, LayoutValuesThatNoGridCanHaveEmptyThePane)
{
    ProbePane* pane = MakePane(wxSize(100, 100));
    // INT_MIN has no positive counterpart in an int, so merely changing its sign would overflow.
    // The values of 1000001 lie one past the largest column count, which is accepted at the end of
    // this test.
    for (int layout : {0, INT_MAX, -INT_MAX, INT_MIN, 1000001, -1000001})
    {
        SCOPED_TRACE(layout);
        // Fills the pane again on each pass; otherwise the count of 0 below could be left over
        // from the pass before.
        pane->SetPatchData(List(10), 3);
        ASSERT_EQ(pane->GetPatchCount(), 10);
        pane->SetPatchData(List(10), layout);
        EXPECT_EQ(pane->GetPatchCount(), 0);
        EXPECT_EQ(pane->HitTest(wxPoint(1, 1), wxSize(100, 100)), -1);
        // The empty cross: grey frame and diagonals on the background.
        const wxImage image = Painted(pane);
        EXPECT_EQ(At(image, 0, 30), wxColour(128, 128, 128));
        EXPECT_EQ(At(image, 99, 30), wxColour(128, 128, 128));
        EXPECT_NEAR(At(image, 50, 50).Red(), 128, 24) << "the diagonals cross in the middle";
        try
        {
            // The same value is handled in two ways: SetPatchData empties the pane without an
            // error, while SetLayout throws error 44.
            pane->SetLayout(layout);
            ADD_FAILURE() << "SetLayout accepted " << layout;
        }
        catch (const VDError& error)
        {
            EXPECT_EQ(error.code, 44);
        }
    }
    // Extreme points and sizes give no patch and no overflow.
    pane->SetPatchData(List(10), 3);
    EXPECT_EQ(pane->HitTest(wxPoint(INT_MIN, INT_MAX), wxSize(100, 100)), -1);
    EXPECT_EQ(pane->HitTest(wxPoint(INT_MAX, INT_MIN), wxSize(INT_MIN, INT_MAX)), -1);
    int w = -1, h = -1;
    pane->GetPatchSize(&w, &h, wxSize(INT_MIN, 5));
    EXPECT_EQ(wxSize(w, h), wxSize(0, 0));
    // EXPECT_LE takes its arguments by reference. The conversion to int passes a temporary, so the
    // class constant itself needs no address.
    EXPECT_LE(pane->GetRequiredSize(INT_MAX, INT_MAX).x, int(VDwxColorPatchesPane::kMaxVirtualSize));
    // The largest layout accepted still computes its grid without overflow.
    pane->SetPatchData(List(10), -1000000);
    // The column count is the layout value itself, not the number of patches: 10 patches still
    // report 1000000 columns.
    EXPECT_EQ(pane->GetColumnCount(), 1000000);
    EXPECT_EQ(pane->GetRowCount(), 1);
}

TEST_F(PatchesPaneTest, PatchSizeFollowsTheAspectMode)
{
    struct Case
    {
        int aspect;
        wxSize cell;
        wxSize patch;
    };
    // Modes 0 and 2 give a square of the smaller cell side. Modes 1 and 4 give a square of the
    // cell width, which may be higher than the cell. Mode 3 fits 4:3 into the cell: a height of 20
    // gives 20 * 4 / 3 = 26 after truncation, and a width of 40 gives a height of 30. Mode 5 takes
    // the cell as it is, and the unknown 9 acts like 0.
    const Case cases[] = {
        {0, wxSize(30, 20), wxSize(20, 20)}, {2, wxSize(30, 20), wxSize(20, 20)},
        {1, wxSize(30, 20), wxSize(30, 30)}, {3, wxSize(40, 20), wxSize(26, 20)},
        {3, wxSize(40, 40), wxSize(40, 30)}, {4, wxSize(30, 20), wxSize(30, 30)},
        {5, wxSize(30, 20), wxSize(30, 20)}, {9, wxSize(30, 20), wxSize(20, 20)},
    };
    ProbePane* pane = MakePane(wxSize(100, 100));
    pane->SetPatchData(List(6), 2); // 2 rows, 3 columns
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.aspect);
        pane->SetAspectMode(c.aspect);
        int w = -1, h = -1;
        pane->GetPatchSize(&w, &h, wxSize(c.cell.x * 3, c.cell.y * 2));
        EXPECT_EQ(wxSize(w, h), c.patch);
    }
    // Label margins come off the area first.
    pane->SetAspectMode(5);
    pane->SetStyle(VDwxColorPatchesPane::RowNumbers | VDwxColorPatchesPane::ColumnLetters);
    int w = -1, h = -1;
    // Row labels take 25 pixels of the width and column labels 20 of the height: (115 - 25) / 3 =
    // 30 and (60 - 20) / 2 = 20.
    pane->GetPatchSize(&w, &h, wxSize(25 + 90, 20 + 40));
    EXPECT_EQ(wxSize(w, h), wxSize(30, 20));
    // A window smaller than its margins gives no negative patch.
    pane->GetPatchSize(&w, &h, wxSize(10, 10));
    EXPECT_EQ(wxSize(w, h), wxSize(0, 0));
}

TEST_F(PatchesPaneTest, LabelsStepByPatchSizeAndUseTheirStyle)
{
    struct Case
    {
        int style;
        int rows;
        wxSize size; // of the window: gives the patch size
        std::vector<std::string> expected;
    };
    const int rowLetters = VDwxColorPatchesPane::RowLetters;
    // The sizes add the label margin to the patches, for instance 20 + 40 for column labels over
    // patches 40 high. In the last case both column styles are set and the letters win, with one
    // label per column.
    const Case cases[] = {
        // Patches 10 high: 32 / 11 = 2.9 rounds to a label every 3 rows; row 27 is "AB".
        {rowLetters, 30, wxSize(25 + 10, 300), {"A", "D", "G", "J", "M", "P", "S", "V", "Y", "AB"}},
        // Patches 40 high: every row.
        {VDwxColorPatchesPane::RowNumbers, 3, wxSize(25 + 40, 120), {"01", "02", "03"}},
        {VDwxColorPatchesPane::ColumnNumbers, -4, wxSize(160, 20 + 40), {"01", "02", "03", "04"}},
        {VDwxColorPatchesPane::ColumnLetters | VDwxColorPatchesPane::ColumnNumbers,
         -3,
         wxSize(120, 60),
         {"A", "B", "C"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        // A new pane for each case starts with an empty label list; a shared one would still hold
        // the labels of earlier cases.
        ProbePane* pane = MakePane(c.size, c.style);
        pane->SetDisplayMode(2);
        // The patch count equals the fixed dimension, so the grid is a single column for positive
        // values and a single row for negative ones.
        pane->SetPatchData(List(c.rows > 0 ? c.rows : -c.rows), c.rows);
        pane->SetVirtualSize(c.size);
        // The picture is not used; painting is what fills the label list.
        Painted(pane);
        std::vector<std::string> texts;
        for (const ProbePane::Label& label : pane->labels)
            texts.push_back(label.text);
        EXPECT_EQ(texts, c.expected);
        pane->Destroy();
    }
}

TEST_F(PatchesPaneTest, RowLabelsSitBesideTheirRows)
{
    ProbePane* pane = MakePane(wxSize(25 + 40, 120), VDwxColorPatchesPane::RowNumbers);
    pane->SetDisplayMode(2);
    pane->SetPatchData(List(3), 3);
    pane->SetVirtualSize(wxSize(25 + 40, 120));
    Painted(pane);
    ASSERT_EQ(pane->labels.size(), 3u);
    for (int row = 0; row < 3; ++row)
    {
        // Each label starts (40 - 16) / 2 = 12 pixels below the top of its row, so the three are
        // expected at 12, 52 and 92.
        EXPECT_EQ(pane->labels[row].y, 40 * row + (40 - 16) / 2) << row;
        EXPECT_GE(pane->labels[row].x, 0);
        EXPECT_LT(pane->labels[row].x, 25);
    }
}

TEST_F(PatchesPaneTest, DisplayModesSetAspectAndScrolling)
{
    using P = VDwxColorPatchesPane;
    struct Case
    {
        int mode;
        int aspect;
        int setBits;
        int clearBits;
    };
    // The order matters, since each mode starts from the style the previous one left. Mode 2
    // follows mode 3, which has set both scrolling bits, so it really has something to clear.
    const Case cases[] = {
        {0, 0, P::Centred, P::ScrollVertical | P::ScrollHorizontal},
        {1, 4, P::ScrollVertical, P::ScrollHorizontal | P::Centred},
        {3, 4, P::ScrollVertical | P::ScrollHorizontal, P::Centred},
        {2, 0, 0, P::ScrollVertical | P::ScrollHorizontal},
    };
    // Framed belongs to none of the modes and has to survive every change.
    ProbePane* pane = MakePane(wxSize(120, 80), P::Framed);
    pane->SetPatchData(List(12), 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        pane->SetDisplayMode(c.mode);
        EXPECT_EQ(pane->GetDisplayMode(), c.mode);
        EXPECT_EQ(pane->GetAspectMode(), c.aspect);
        EXPECT_EQ(pane->GetStyle() & c.setBits, c.setBits);
        EXPECT_EQ(pane->GetStyle() & c.clearBits, 0);
        EXPECT_TRUE(pane->GetStyle() & P::Framed);
    }
    // Mode 2 keeps the centring it found (set by mode 0 before, not by mode 2).
    pane->SetDisplayMode(0);
    pane->SetDisplayMode(2);
    EXPECT_TRUE(pane->GetStyle() & P::Centred);

    // Taken before the rejected call, to show that the exception leaves both mode and style
    // untouched.
    const int style = pane->GetStyle();
    try
    {
        pane->SetDisplayMode(4);
        ADD_FAILURE() << "mode 4 accepted";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, 3);
        EXPECT_STREQ(error.message, "Undefined display mode!");
    }
    EXPECT_EQ(pane->GetDisplayMode(), 2);
    EXPECT_EQ(pane->GetStyle(), style);
}

TEST_F(PatchesPaneTest, SameListAndLayoutTwiceChangeNothing)
{
    ProbePane* pane = MakePane(wxSize(100, 100));
    pane->SetPatchData(List(8), 2);
    const int setups = pane->scrollSetups;
    // List builds a new string, so the pane can only recognise the repeat by its content.
    pane->SetPatchData(List(8), 2);
    EXPECT_EQ(pane->scrollSetups, setups);
    // A changed colour with the same count is new data.
    std::vector<wxColour> colours = RampColours(8);
    colours[7] = wxColour(1, 2, 3);
    pane->SetPatchData(PatchListText(colours).c_str(), 2);
    EXPECT_GT(pane->scrollSetups, setups);
    EXPECT_EQ(pane->GetPatchColour(7), wxColour(1, 2, 3));
    // Index 8 is the first one past the end. Indexes out of range give white instead of an error.
    EXPECT_EQ(pane->GetPatchColour(8), wxColour(255, 255, 255)) << "outside the patches";
    EXPECT_EQ(pane->GetPatchColour(-1), wxColour(255, 255, 255));
}

TEST_F(PatchesPaneTest, FittedPatchesAreCentredAndPaintedInTheirColours)
{
    ProbePane* pane = MakePane(wxSize(100, 60));
    pane->SetBackgroundColour(wxColour(242, 242, 242));
    pane->SetPatchData(PatchListText({*wxRED, *wxGREEN, *wxBLUE}).c_str(), -3);
    pane->SetDisplayMode(0);
    // Lets pending size events finish, because the expected positions below are worked out from
    // the client size.
    tavik_test::RunPendingEvents();
    const wxSize client = pane->GetClientSize();
    const wxImage image = Painted(pane);
    // Repeats the fitting by hand. A client area of 100 x 60 gives min(33, 60) = 33 for the side,
    // (100 - 99) / 2 = 0 for the left edge and (60 - 33) / 2 = 13 for the top.
    const int side = std::min(client.x / 3, client.y);
    const int left = (client.x - 3 * side) / 2;
    const int top = (client.y - side) / 2;
    EXPECT_EQ(At(image, left + side / 2, top + side / 2), *wxRED);
    EXPECT_EQ(At(image, left + side + side / 2, top + side / 2), *wxGREEN);
    EXPECT_EQ(At(image, left + 2 * side + side / 2, top + side / 2), *wxBLUE);
    // The pixel above the patches exists only if there is space left over at the top.
    if (top > 1)
    {
        EXPECT_EQ(At(image, client.x / 2, top - 1), wxColour(242, 242, 242));
    }
    EXPECT_EQ(pane->HitTest(wxPoint(left + side + 1, top + 1), pane->GetVirtualSize()), 1);
}

TEST_F(PatchesPaneTest, CtrlMinusZoomsOutButNotBelowTheWindow)
{
    ProbePane* pane = MakePane(wxSize(120, 120));
    pane->SetPatchData(List(16), 4);
    pane->SetDisplayMode(2);
    tavik_test::RunPendingEvents();
    const wxSize client = pane->GetClientSize();

    wxKeyEvent minus(wxEVT_KEY_DOWN);
    minus.m_keyCode = '-';
    minus.m_uniChar = '-';
    minus.SetControlDown(true);
    pane->GetEventHandler()->ProcessEvent(minus);
    // Zooming by key leaves the fitted mode 2 for mode 3, which scrolls both ways.
    EXPECT_EQ(pane->GetDisplayMode(), 3);
    EXPECT_GE(pane->GetVirtualSize().x, client.x);
    EXPECT_GE(pane->GetVirtualSize().y, client.y);

    wxKeyEvent plus(wxEVT_KEY_DOWN);
    plus.m_keyCode = WXK_NUMPAD_ADD;
    plus.SetControlDown(true);
    for (int i = 0; i < 5; ++i)
        pane->GetEventHandler()->ProcessEvent(plus);
    int w = 0, h = 0;
    pane->GetPatchSize(&w, &h, pane->GetVirtualSize());
    // 16 patches in 4 rows make 4 columns. With a client width of 120, five presses must give at
    // least 120 / 4 + 5 - 1 = 34, about one pixel a press with one pixel of tolerance. Four such
    // patches are 136 wide, more than the window.
    EXPECT_GE(w, client.x / 4 + 5 - 1);
    EXPECT_GT(pane->GetVirtualSize().x, client.x);

    // Without Ctrl the key is left to others.
    const wxSize before = pane->GetVirtualSize();
    wxKeyEvent bare(wxEVT_KEY_DOWN);
    bare.m_keyCode = '+';
    bare.m_uniChar = '+';
    pane->GetEventHandler()->ProcessEvent(bare);
    EXPECT_EQ(pane->GetVirtualSize(), before);
}

TEST_F(PatchesPaneTest, ZoomNeverMakesAVirtualSizeBeyondItsLimit)
{
    ProbePane* pane = MakePane(wxSize(100, 100));
    // Passes through an accepted layout of 999999 columns before the single row of four that is
    // zoomed.
    pane->SetPatchData(List(4), -1000000 + 1);
    pane->SetPatchData(List(4), 1);
    pane->Zoom(0);
    // Three steps of 400000000 would ask for 1200000000 a patch, or 4800000000 for four columns,
    // far more than an int can hold. The limit has to apply before such a product is formed.
    for (int i = 0; i < 3; ++i)
        pane->Zoom(400000000);
    EXPECT_LE(pane->GetVirtualSize().x, int(VDwxColorPatchesPane::kMaxVirtualSize));
    EXPECT_LE(pane->GetVirtualSize().y, int(VDwxColorPatchesPane::kMaxVirtualSize));
}

TEST_F(PatchesPaneTest, ScrollToPatchBringsAPatchIntoView)
{
    ProbePane* pane = MakePane(wxSize(200, 100));
    pane->SetPatchData(List(60), -6);
    // Mode 1 makes square patches as wide as their cells. Six columns in about 200 pixels give
    // some 33 pixels each, so the 10 rows are about 330 high in a window of 100.
    pane->SetDisplayMode(1);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(pane->ScrollToPatch(-1));
    EXPECT_FALSE(pane->ScrollToPatch(0)) << "already visible";
    // Patch 50 is in row 50 / 6 = 8, well below the first view. The result tells whether the view
    // moved, not whether the patch is visible.
    EXPECT_TRUE(pane->ScrollToPatch(50));
    int x = 0, y = 0;
    // The view start is in scroll units, not pixels, so only its being above 0 is tested.
    pane->GetViewStart(&x, &y);
    EXPECT_GT(y, 0);
    EXPECT_TRUE(pane->IsPatchVisible(50, nullptr));
    // Without a scrolling bit nothing scrolls.
    pane->SetDisplayMode(2);
    EXPECT_FALSE(pane->ScrollToPatch(59));
}
} // namespace
