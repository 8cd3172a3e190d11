// The graph script language, run on a recording surface of 200 x 100 pixels,
// where the start range 0..1 maps x to 200 x and y to 100 - 100 y.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingGraphCanvas.h"
#include "graph/VDGraphPainter.h"

namespace
{
// Feeds graph scripts to the painter and compares the recorded drawing lines, in order, with the
// expected ones. RunScript uses a new painter and runs the script by itself, so its lines come
// from the script's own commands. PaintOnce runs a whole paint, with its opening background and
// grid, on a painter the test owns, so a second call shows what the first one left behind. Both
// use a new recording surface for each call. The parameterised suites share one test body and
// differ only in their cases; the grid and mapping tests work out their expectations themselves.
typedef std::vector<std::string> Ops;

// The pen, brush and font that a script starts with: opaque black, a pen 1 wide, and a font of 6
// points and weight 400. The recording surface itself starts with 0 for all three numbers, so
// these values have to come from the painter.
const std::string kBlackPen = "pen=0,0,0,255/1";
const std::string kBlackBrush = "brush=0,0,0,255";
const std::string kBlackFont = "font=6/400/0,0,0,255";

// The script alone, from the painter's start state with black applied.
Ops RunScript(const std::string& script)
{
    // Painter and surface must have the same size: the painter scales to its own 200 x 100, while
    // the surface reports the size it was given.
    VDGraphPainter painter(200, 100);
    RecordingGraphCanvas canvas(200, 100);
    painter.ApplyColour(canvas, MakeGraphColour(0, 0, 0));
    painter.RunScript(canvas, VDString(script.c_str()));
    return canvas.Ops;
}

struct ScriptCase
{
    const char* name;
    const char* script;
    Ops expected;
};

// GoogleTest finds this by argument type and prints the case's name in its reports instead of the
// raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class GraphScriptCommandTest : public ::testing::TestWithParam<ScriptCase>
{
};

TEST_P(GraphScriptCommandTest, DrawsExactly)
{
    // Whole lists are compared, so an extra, missing or reordered operation fails just as a wrong
    // pixel does.
    EXPECT_EQ(GetParam().expected, RunScript(GetParam().script)) << GetParam().script;
}

const std::string L = "line ";
const std::string P = " " + kBlackPen;

// A command takes the next words as operands whatever they are: in "m 1 l 2 3" the l is read as
// the y value, and 2 and 3 are then skipped as stray numbers. Text that is no number reads as 0,
// so ",5 1" is the point (0, 1) at pixel 0 0. For f, the corners' y values 0.75 and 0.25 give
// pixels 25 and 75, and the smaller becomes the top; x from 0.75 to 0.25 stays as given, 150 with
// a width of 50 - 150 = -100.
INSTANTIATE_TEST_SUITE_P(
    Drawing, GraphScriptCommandTest,
    ::testing::Values(
        ScriptCase{"MoveAndLine", "m 0 0 l 1 1", {L + "0 100 200 0" + P}},
        ScriptCase{"AnyWhiteSpaceSeparates", "m 0.25 0.5\nl\t0.75   0.5\r\n", {L + "50 50 150 50" + P}},
        ScriptCase{"LinesChainFromTheLastEnd",
                   "m 0 0 l 1 0 l 1 1",
                   {L + "0 100 200 100" + P, L + "200 100 200 0" + P}},
        // -1.7 + 0.5 truncates toward zero to -1; 1.7 + 0.5 to 2.
        ScriptCase{"RoundsHalfUpTowardZero", "m -0.0085 0 l 0.0085 0", {L + "-1 100 2 100" + P}},
        ScriptCase{"ZeroWidthRangeMapsToPixelZero", "r 0.5 0 0.5 1 m 7 0 l -3 1", {L + "0 100 0 0" + P}},
        ScriptCase{"MissingOperandSwallowsTheNextCommand", "m 1 l 2 3", {}},
        ScriptCase{"NumbersReadAsAtofDoes",
                   "m 0.5abc 0 l 1 0 m ,5 1 l 1 1",
                   {L + "100 100 200 100" + P, L + "0 0 200 0" + P}},
        ScriptCase{"RectangleTopIsTheSmallerY",
                   "f 0.25 0.75 0.75 0.25",
                   {"rect 50 25 100 50" + P + " " + kBlackBrush}},
        ScriptCase{"RectangleWidthIsNotReordered",
                   "f 0.75 0 0.25 1",
                   {"rect 150 0 -100 100" + P + " " + kBlackBrush}},
        ScriptCase{"PointOfDefaultSize", "p 0.5 0.5", {"ellipse 98 48 5 5" + P + " " + kBlackBrush}},
        ScriptCase{"PointSizeTruncates", "ps 3.7 p 0 0", {"ellipse -3 97 8 8" + P + " " + kBlackBrush}},
        ScriptCase{"PointMovesThePen",
                   "p 0.5 0.5 l 1 0.5",
                   {"ellipse 98 48 5 5" + P + " " + kBlackBrush, L + "100 50 200 50" + P}},
        ScriptCase{"EndStops", "m 0 0 end l 1 1", {}},
        ScriptCase{"EndAfterDrawing", "m 0 0 l 1 1 end l 0 0", {L + "0 100 200 0" + P}},
        ScriptCase{"WordsAreExactAndCaseSensitive", "M 0 0 L 1 1 \"l\" 1 1 lx 1 1 Clear", {}},
        ScriptCase{"ShowAndStrayNumbersAreSkipped", "show 4 5 m 0 0 6 l 1 1", {L + "0 100 200 0" + P}},
        ScriptCase{"EmptyScript", "", {}}));

// A word that begins with # hides what follows it up to the end of the line, where a carriage
// return counts as an end too. If # is itself the last word, the next line must still run: "m 0 0
// #" followed by "l 1 1" draws its line.
INSTANTIATE_TEST_SUITE_P(
    Comments, GraphScriptCommandTest,
    ::testing::Values(
        ScriptCase{"HidesTheRestOfItsLine", "# m 0 0 l 1 1\nm 0 0 l 1 0", {L + "0 100 200 100" + P}},
        ScriptCase{"LastTokenOfItsLineHidesNothingMore", "m 0 0 #\nl 1 1", {L + "0 100 200 0" + P}},
        ScriptCase{"StopsAtCarriageReturn", "m 0 0 # l 1 1\r\nl 1 0", {L + "0 100 200 100" + P}},
        ScriptCase{"CommentWordWithText", "m 0 0 #x l 1 1\nl 1 0", {L + "0 100 200 100" + P}},
        ScriptCase{"AtTheEnd", "m 0 0 l 1 1 #", {L + "0 100 200 0" + P}}));

// An operation with a coordinate that has no usable pixel is dropped whole, not drawn with a
// clamped value. 1e308 times 200 overflows to infinity, and 1e400 is infinite as soon as it is
// read. The limit is lower than that of int: 2000000 * 200 = 400000000 would fit in 32 bits and is
// still refused. With a range from minus infinity to 0, x = 0 becomes infinity over infinity,
// which is NaN. In the clip case, 3 / 0.000000001 * 200 = 6e11 is too large for a pixel.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, GraphScriptCommandTest,
    ::testing::Values(
        // The pen still moves to a point that cannot be drawn; the line from it
        // is not drawn either.
        ScriptCase{
            "LinesToAndFromInfinity", "m 0 0 l 1e308 1 l 1 1e400 l 1 1 l 0 0", {L + "200 0 0 100" + P}},
        ScriptCase{"BeyondTheSurfacesReach", "m 0 0 l 2000000 0", {}}, ScriptCase{"Point", "p 1e308 0", {}},
        ScriptCase{"HugePointSize", "ps 1e308 p 0.5 0.5", {}}, ScriptCase{"Rectangle", "f 0 0 1e308 1", {}},
        ScriptCase{"Text", "t x 1e308 0", {}}, ScriptCase{"Polygon", "poly 3 0 0 1 0 1e308 1", {}},
        ScriptCase{"InfinityOverInfinityIsNoPixel", "r -1e400 0 0 1 m 0 0 l 0 1", {}},
        ScriptCase{"ClipCorner", "r 0 0 0.000000001 1 clip 0 1 3 0", {}}));

// The count comes from the script and must not decide how many points are built: with 2147483647
// announced and two points present, three are drawn. A half pair is completed with 0, so "1" at
// the end becomes (1, 0) at pixel 200,100. With a count of 0 or less no polygon is drawn and the
// following words run as commands. Unlike p, poly does not move the pen.
INSTANTIATE_TEST_SUITE_P(
    Polygons, GraphScriptCommandTest,
    ::testing::Values(
        ScriptCase{
            "ThroughItsPoints", "poly 3 0 0 1 0 1 1", {"poly 0,100 200,100 200,0" + P + " " + kBlackBrush}},
        ScriptCase{"LeavesThePenWhereItWas",
                   "m 0.5 0.5 poly 2 0 0 1 1 l 1 0.5",
                   {"poly 0,100 200,0" + P + " " + kBlackBrush, L + "100 50 200 50" + P}},
        ScriptCase{"CountZeroReadsTheRestAsCommands", "poly 0 m 0 0 l 1 1", {L + "0 100 200 0" + P}},
        ScriptCase{"NegativeCount", "poly -2 m 0 0 l 1 1", {L + "0 100 200 0" + P}},
        // The points the text lacks are all (0, 0): one stands for them.
        ScriptCase{"CountBeyondTheText",
                   "poly 2147483647 0 0 1 1",
                   {"poly 0,100 200,0 0,100" + P + " " + kBlackBrush}},
        ScriptCase{"HostileCountWithoutPoints", "poly 99999999999", {"poly 0,100" + P + " " + kBlackBrush}},
        ScriptCase{"HalfAPairAtTheEnd", "poly 2 0 0 1", {"poly 0,100 200,100" + P + " " + kBlackBrush}}));

// The first corner is the upper left in graph units, so the whole range is 0 1 1 0, with y = 1 at
// pixel 0.
INSTANTIATE_TEST_SUITE_P(
    Clipping, GraphScriptCommandTest,
    ::testing::Values(ScriptCase{"WholeRange", "clip 0 1 1 0", {"clip 0 0 200 100"}},
                      // The operands are integers: 0.2 0.8 0.8 0.2 reads as 0 0 0 0.
                      ScriptCase{"IntegerOperands", "clip 0.2 0.8 0.8 0.2", {"clip 0 100 0 0"}},
                      ScriptCase{"Unclip", "clip 0 1 1 0 unclip", {"clip 0 0 200 100", "unclip"}}));

// Only the low byte of a colour value counts: 511 is 256 + 255, -1 has all bits set, and
// 99999999999 is one less than a multiple of 256, so each gives 255. Opacity is kept apart from
// the colour: o 128 changes the colour already set and also applies to the green that follows. Pen
// widths are held between 0 and 1000.
INSTANTIATE_TEST_SUITE_P(
    Colours, GraphScriptCommandTest,
    ::testing::Values(
        ScriptCase{"OpacityIsKeptByLaterColours",
                   "c 255 0 0 o 128 m 0 0 l 1 1 c 0 255 0 l 0 0",
                   {L + "0 100 200 0 pen=255,0,0,128/1", L + "200 0 0 100 pen=0,255,0,128/1"}},
        ScriptCase{"LowBytes",
                   "c 511 -1 99999999999 f 0 0 1 1",
                   {"rect 0 0 200 100 pen=255,255,255,255/1 brush=255,255,255,255"}},
        ScriptCase{"BackgroundColoursAreOnlyStored",
                   "bc 1 2 3 bo 4 gridbc 5 6 7 gridbo 8 m 0 0 l 1 1",
                   {L + "0 100 200 0" + P}},
        ScriptCase{"PenWidth", "lw 3 m 0 0 l 1 1", {L + "0 100 200 0 pen=0,0,0,255/3"}},
        ScriptCase{"NegativePenWidthIsAHairline", "lw -4 m 0 0 l 1 1", {L + "0 100 200 0 pen=0,0,0,255/0"}},
        ScriptCase{"HugePenWidthIsHeld", "lw 100000 m 0 0 l 1 1", {L + "0 100 200 0 pen=0,0,0,255/1000"}}));

// The pixel is the upper left of the words, worked out from their extent. "ab" is 12 by 10, so
// centred on 100,50 it starts at 100 - 6 = 94 and 50 - 5 = 45. Turned by 90 degrees, width and
// height change places: right and bottom aligned, it starts at 100 - 10 = 90 and 50 + 12 = 62.
// Forty letters need 240 pixels of 200, so 30 stay with the ellipsis of 3 bytes: 33 * 6 = 198,
// centred at 100 - 99 = 1. Weights 91 and 92 stand for 300 and 700.
INSTANTIATE_TEST_SUITE_P(
    Text, GraphScriptCommandTest,
    ::testing::Values(
        // Extent: 6 pixels per byte, 10 high. Start alignment: left, bottom.
        ScriptCase{"QuotedWordsWithTheBlank", "t \"a b\" 0.5 0.5", {"text \"a b\" 100 40 " + kBlackFont}},
        ScriptCase{"CentredOnItsPoint", "al 2 2 t ab 0.5 0.5", {"text \"ab\" 94 45 " + kBlackFont}},
        ScriptCase{"RightAndTop", "al 1 1 t ab 0.5 0.5", {"text \"ab\" 88 50 " + kBlackFont}},
        ScriptCase{"UpwardsEndAndBottomAtThePoint",
                   "rot 90 al 1 3 t ab 0.5 0.5",
                   {"text \"ab\" 90 62 " + kBlackFont + " rot 90"}},
        ScriptCase{"UpwardsCentred",
                   "rot 90 al 2 2 t abcd 0.5 0.5",
                   {"text \"abcd\" 95 62 " + kBlackFont + " rot 90"}},
        ScriptCase{"OtherAnglesUseUnrotatedOffsets",
                   "rot 45 al 2 2 t ab 0.5 0.5",
                   {"text \"ab\" 94 45 " + kBlackFont + " rot 45"}},
        ScriptCase{"BackslashesStay", "al 0 0 t \"a\\\"b\" 0 1", {"text \"a\\\"b\" 0 0 " + kBlackFont}},
        // Below the surface's last line, the words move up into it.
        ScriptCase{"UnbalancedQuoteRunsToTheEnd",
                   "al 0 0 t \"abc 0.5 0.5",
                   {"text \"abc 0.5 0.5\" 0 90 " + kBlackFont}},
        ScriptCase{"WordsOverTheRightEdgeMoveIn",
                   "al 0 0 t abcdef 0.99 0.5",
                   {"text \"abcdef\" 164 50 " + kBlackFont}},
        ScriptCase{"WordsAboveTheTopMoveDown", "al 0 3 t abc 0.5 1", {"text \"abc\" 100 0 " + kBlackFont}},
        ScriptCase{"WordsLongerThanTheSurfaceEndInAnEllipsis",
                   "al 2 0 t aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 0.5 0.5",
                   {"text \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xE2\x80\xA6\" 1 50 " + kBlackFont}},
        ScriptCase{"SizeAndWeight", "fs 12 fw 92 al 0 0 t a 0 1", {"text \"a\" 0 0 font=12/700/0,0,0,255"}},
        ScriptCase{"LightAndDefaultSize",
                   "fs 30 fw 91 fs 0 al 0 0 t a 0 1",
                   {"text \"a\" 0 0 font=6/300/0,0,0,255"}},
        ScriptCase{"NegativeSizeAndWeightKeep",
                   "fs 9 fw 700 fs -3 fw -1 al 0 0 t a 0 1",
                   {"text \"a\" 0 0 font=9/700/0,0,0,255"}},
        ScriptCase{"HostileSizeAndWeightAreHeld",
                   "fs 99999 fw 5000 al 0 0 t a 0 1",
                   {"text \"a\" 0 0 font=1000/1000/0,0,0,255"}},
        ScriptCase{"FontTakesTheDrawingColour",
                   "c 255 0 0 fs 8 c 0 0 255 ft al 0 0 t a 0 1",
                   {"text \"a\" 0 0 font=8/400/0,0,255,255"}}));

// --- Paint cycle: opening clear, background and grid ----------------------

std::string Line(int x0, int y0, int x1, int y1, const std::string& colour)
{
    // The pen width is fixed at 1, so a test that changes the width has to write its lines out in
    // full.
    return "line " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
           std::to_string(y1) + " pen=" + colour + "/1";
}

// Filters a list that is already detached from its surface, since RunScript and PaintOnce return
// only the operations.
Ops Only(const Ops& ops, const std::string& word)
{
    Ops found;
    for (const std::string& op : ops)
        if (op.compare(0, word.size() + 1, word + " ") == 0)
            found.push_back(op);
    return found;
}

// The painter is passed by reference because its state has to last from one call to the next.
Ops PaintOnce(VDGraphPainter& painter, const char* script)
{
    RecordingGraphCanvas canvas(200, 100);
    painter.Paint(canvas, VDString(script));
    return canvas.Ops;
}

TEST(GraphScriptGridTest, EmptyScriptShowsTheWholeRangeGridAndTheClientOutline)
{
    VDGraphPainter painter(200, 100);
    Ops expected = {"rect 0 0 200 100 pen=224,224,224,255/1 brush=224,224,224,255",
                    "rect 0 0 200 100 pen=255,255,255,255/1 brush=255,255,255,255"};
    // Steps of 0.1 are 20 pixels across and 10 down. Only 1 to 9 appear: the lines at 0 and 10
    // would lie on the edge.
    for (int i = 1; i <= 9; ++i)
        expected.push_back(Line(20 * i, 100, 20 * i, 0, "192,192,192,255"));
    for (int i = 1; i <= 9; ++i)
        expected.push_back(Line(0, 100 - 10 * i, 200, 100 - 10 * i, "192,192,192,255"));
    // One pixel less than the surface each way, so that the right and bottom sides at 199 and 99
    // are still on it.
    expected.push_back("frame 0 0 199 99 " + kBlackPen);
    EXPECT_EQ(expected, PaintOnce(painter, ""));
}

TEST(GraphScriptGridTest, WithTheGridOffOnlyTheBackgroundIsFilled)
{
    VDGraphPainter painter(200, 100);
    // The switch takes effect in the next paint, because the opening clear of this one has been
    // drawn before its script runs.
    PaintOnce(painter, "grid off");
    EXPECT_EQ(Ops{"rect 0 0 200 100 pen=224,224,224,255/1 brush=224,224,224,255"}, PaintOnce(painter, ""));
    PaintOnce(painter, "grid on");
    // Two filled rectangles, nine lines for each axis and the outline make 21.
    EXPECT_EQ(21u, PaintOnce(painter, "").size());
}

TEST(GraphScriptGridTest, GridRangeIsFilledLinedInsideAndFramed)
{
    const Ops ops = RunScript("r 0 0 1 1 gridrange 0.1 0.1 0.9 0.9 clear");
    Ops expected = {"rect 0 0 200 100 pen=224,224,224,255/1 brush=224,224,224,255",
                    "rect 20 10 160 80 pen=255,255,255,255/1 brush=255,255,255,255"};
    // The lines at 0.1 and 0.9 are left out because the frame runs there.
    for (int i = 2; i <= 8; ++i)
        expected.push_back(Line(20 * i, 90, 20 * i, 10, "192,192,192,255"));
    for (int i = 2; i <= 8; ++i)
        expected.push_back(Line(20, 100 - 10 * i, 180, 100 - 10 * i, "192,192,192,255"));
    // The frame is one closed path from the lower left: up, right, down and back. The order
    // matters, as the lists are compared item by item.
    for (const std::string& side : {Line(20, 90, 20, 10, "0,0,0,255"), Line(20, 10, 180, 10, "0,0,0,255"),
                                    Line(180, 10, 180, 90, "0,0,0,255"), Line(180, 90, 20, 90, "0,0,0,255")})
        expected.push_back(side);
    EXPECT_EQ(expected, ops);
}

// Without a grid range the grid covers the whole range, also one that runs across zero: it
// covered only the quadrant from 0 up, framed as if it had been asked for.
TEST(GraphScriptGridTest, AnUnsetGridRangeCoversARangeAcrossZero)
{
    const Ops ops = RunScript("r -6 -6 6 6 clear");
    EXPECT_EQ("rect 0 0 200 100 pen=255,255,255,255/1 brush=255,255,255,255", ops.at(1)) << "filled whole";
    const Ops lines = Only(ops, "line");
    // Steps of 1 from -5 to 5 on both axes, the client area outlined, no frame of a part.
    ASSERT_EQ(22u, lines.size());
    // One unit is 200 / 12 pixels, so x = -5 lies at 16.67, which rounds to 17.
    EXPECT_EQ(Line(17, 100, 17, 0, "192,192,192,255"), lines.front());
    EXPECT_EQ("frame 0 0 199 99 " + kBlackPen, ops.back());
}

TEST(GraphScriptGridTest, SpansOneDecadeApartShareTheFinerStep)
{
    // Exponents 2 and 1 differ by one: both axes step by 10.
    const Ops lines = Only(RunScript("r 0 0 100 50 clear"), "line");
    Ops expected;
    for (int x = 10; x <= 90; x += 10)
        expected.push_back(Line(2 * x, 100, 2 * x, 0, "192,192,192,255"));
    for (int y = 10; y <= 40; y += 10)
        expected.push_back(Line(0, 100 - 2 * y, 200, 100 - 2 * y, "192,192,192,255"));
    EXPECT_EQ(expected, lines);
}

TEST(GraphScriptGridTest, AxisLinesAreDarkestAndEveryTenthLineDarker)
{
    // 140 units step by 10: lines at -10, 0, 10 ... 110; 0 and 100 stand out.
    std::vector<std::string> colours;
    // The grid range equals the range here, so the frame is not drawn as lines and only grid lines
    // pass the filter.
    for (const std::string& line : Only(RunScript("r -20 0 120 1 gridrange -20 0 120 1 clear"), "line"))
    {
        std::istringstream words(line);
        std::string word, x0, y0, x1;
        words >> word >> x0 >> y0 >> x1;
        // Equal x at both ends marks a vertical line; the words are compared as text, without
        // converting them.
        if (x0 == x1) // vertical
        {
            const size_t from = line.find("pen=") + 4;
            colours.push_back(line.substr(from, line.find('/', from) - from));
        }
    }
    // Index 0 is the line at -10, so 0 has index 1 and 100 has index 11.
    std::vector<std::string> expected(13, "192,192,192,255");
    expected[1] = "64,64,64,255";
    expected[11] = "128,128,128,255";
    EXPECT_EQ(expected, colours);
}

// What the script sets of pen width, colours and the grid switch outlives the
// paint; range, grid range, point size, alignment and rotation start again,
// but the range and grid range the script left shape the next opening clear.
TEST(GraphScriptGridTest, WhatOnePaintLeavesForTheNext)
{
    VDGraphPainter painter(200, 100);
    PaintOnce(painter, "lw 3 o 128 bc 10 20 30 r 0 0 100 50 gridrange 10 10 90 40 ps 5 al 2 2 rot 90");
    EXPECT_EQ(3, painter.GetPenWidth());
    const Ops ops = PaintOnce(painter, "p 0.5 0.5 t ab 0.5 0.5 m 0 0 l 1 1");
    // The checks below count back from the end; on a shorter list, size() - 4 would wrap around to
    // a huge index.
    ASSERT_GE(ops.size(), 5u);
    // The background is opaque although the script set o 128: that opacity shows in the grid lines
    // and the frame, not in the two fills. The pen width of 3 appears in all of them.
    EXPECT_EQ("rect 0 0 200 100 pen=10,20,30,255/3 brush=10,20,30,255", ops[0]);
    EXPECT_EQ("rect 20 20 160 60 pen=255,255,255,255/3 brush=255,255,255,255", ops[1]);
    // Spans 80 and 30 step by 1: the first line stands at 11.
    EXPECT_EQ("line 22 80 22 20 pen=192,192,192,128/3", ops[2]);
    // The grid range differs from the range: a frame of four lines, not the outline.
    EXPECT_EQ("line 180 80 20 80 pen=0,0,0,128/3", ops[ops.size() - 4]);
    // Size 5 and a centre at 100,50 show that point size and range are back at their start values;
    // the text below does the same for alignment and rotation.
    EXPECT_EQ("ellipse 98 48 5 5 pen=0,0,0,255/3 brush=0,0,0,255", ops[ops.size() - 3]);
    EXPECT_EQ("text \"ab\" 100 40 font=6/400/0,0,0,255", ops[ops.size() - 2]);
    EXPECT_EQ("line 0 100 200 0 pen=0,0,0,255/3", ops[ops.size() - 1]);
    EXPECT_EQ(0.0, painter.GetRangeX0());
    EXPECT_EQ(1.0, painter.GetRangeX1());
}

// Ranges at the edges of double precision draw a bounded grid or none, and
// every pixel handed to the surface is a real one.
TEST(GraphScriptGridTest, HostileRangesDrawABoundedGrid)
{
    // These ranges break ordinary arithmetic in different ways: 1e308 minus -1e308 overflows,
    // 1e400 reads as infinity, 1e-320 is below the smallest normal double, and 3 to 3 has no width
    // to divide by.
    const char* const scripts[] = {
        "r -1e308 -1e308 1e308 1e308 clear",
        "r 1e15 0 1.0000000000001e15 1 clear",
        "r 0 0 1e-300 1e-300 clear",
        "r 0 0 1 1e400 clear",
        "r 1e400 0 -1e400 1 clear",
        "gridrange -1e400 -1e400 1e400 1e400 clear",
        "r 0 0 1e-320 1 gridrange 0 0 1e-320 1 clear",
        "r 3 3 3 3 gridrange 1 1 5 5 clear",
    };
    for (const char* script : scripts)
    {
        const Ops ops = RunScript(script);
        // A ceiling rather than an exact count, since some of these ranges may draw no grid at
        // all.
        EXPECT_LE(ops.size(), 250u) << script;
        // -2147483648 is what common processors return when a double that is NaN or too large is
        // converted to int, so finding it means that an unchecked value reached the surface.
        for (const std::string& op : ops)
            EXPECT_EQ(std::string::npos, op.find("-2147483648")) << script << ": " << op;
    }
}

struct MappingCase
{
    // One row holds the range, the painter's size in pixels, the pixel asked for and the graph
    // units expected back.
    double x0, y0, x1, y1;
    int width, height;
    int pixelX, pixelY;
    double graphX, graphY;
};

TEST(GraphScriptMappingTest, PixelsBackToGraphUnits)
{
    // In the second row x is -1 + 50 / 200 * 4 = 0. Pixel y grows downwards, so y is taken from
    // the top: 20 - 25 / 100 * 10 = 17.5.
    const MappingCase cases[] = {
        {0, 0, 1, 1, 200, 100, 100, 50, 0.5, 0.5},
        {-1, 10, 3, 20, 200, 100, 50, 25, 0, 17.5},
        {0, 0, 1, 1, 200, 100, 0, 0, 0, 1},
        {0, 0, 1, 1, 200, 100, 200, 100, 1, 0},
        // A pixel rectangle without width or height maps to 0.
        {5, 5, 6, 6, 0, 0, 10, 10, 0, 0},
    };
    for (const MappingCase& c : cases)
    {
        VDGraphPainter painter(c.width, c.height);
        painter.SetRange(c.x0, c.y0, c.x1, c.y1);
        EXPECT_DOUBLE_EQ(c.graphX, painter.PixelToGraphX(c.pixelX));
        EXPECT_DOUBLE_EQ(c.graphY, painter.PixelToGraphY(c.pixelY));
    }
}
} // namespace
