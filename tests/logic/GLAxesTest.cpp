// The frame of the 3D view per colour-space family, and the letter font.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "view3d/GLAxes.h"
#include "view3d/GLGlyphs.h"
#include "view3d/GLOptions.h"

namespace
{

// Packs four characters into one number, first character highest: "Lab " gives 0x4C616220. The
// reference to an array of five admits only four characters plus the terminator, so short names
// need their trailing space. Going through uint8_t keeps a negative char from spreading its sign
// bits over the others.
constexpr uint32_t Sig(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

typedef std::array<double, 3> P3;
typedef std::array<double, 4> P4;

// A wrong component count is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the reads below go on regardless.
P3 At3(const VDArray<VDVector>& list, int i)
{
    const VDVector& v = list.GetAt(i);
    EXPECT_EQ(3, v.GetCount());
    return {v.Get(0), v.Get(1), v.Get(2)};
}

P4 At4(const VDArray<VDVector>& list, int i)
{
    const VDVector& v = list.GetAt(i);
    EXPECT_EQ(4, v.GetCount());
    return {v.Get(0), v.Get(1), v.Get(2), v.Get(3)};
}

void ExpectNear(const P3& expected, const P3& actual, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(expected[k], actual[k], 1e-12) << what << " [" << k << "]";
}

// BuildAxes works from the signature, letters and flags, so they are set before the call.
GLAxes Built(uint32_t signature, const char* letters, uint32_t flags)
{
    GLAxes axes;
    axes.Signature = signature;
    axes.Letters = letters;
    axes.Flags = flags;
    BuildAxes(axes);
    return axes;
}

typedef std::array<P3, 3> Three3;
typedef std::array<P4, 3> Three4;

// One row of the table: the inputs for Built and the frame expected from them. The letter arrays
// have three slots, but only the first letterCount are compared. An empty letterColour therefore
// means black for HSV, which has three letters, and is not looked at for CMYK, which has none.
struct FamilyCase
{
    const char* name;
    uint32_t signature;
    const char* letters;
    uint32_t flags;
    // The full extent of the frame along x, y and z, centred on the origin: 0.5 in z means from
    // -0.25 to 0.25.
    P3 scale;
    // The three axis lines, from and to.
    Three3 from, to;
    Three4 fromColour, toColour;
    int letterCount;
    Three3 letterColour, letterPosition;
    // Counts lines, not vertices. Three directions times nine lattice points give 27; with the
    // axes shown, the three lines they would cover are left out, which gives 24.
    int gridLines;
};

// GoogleTest finds this overload by argument type and prints the row's name in place of its raw
// bytes.
void PrintTo(const FamilyCase& c, std::ostream* os)
{
    *os << c.name;
}

const P4 kBlack = {0, 0, 0, 1}, kWhite = {1, 1, 1, 1};
const Three4 kAllBlack = {kBlack, kBlack, kBlack};

// The Lab family: chroma cross on the floor, lightness upright (half or full height).
const Three3 kLabHalfFrom = {{{-0.6, 0, -0.25}, {0, -0.6, -0.25}, {0, 0, -0.25}}};
// Each axis runs 0.1 past the face of the frame: the upright one ends at 0.25 + 0.1 = 0.35.
const Three3 kLabHalfTo = {{{0.6, 0, -0.25}, {0, 0.6, -0.25}, {0, 0, 0.35}}};
// Letters are ordered as in the name, lines as x, y, z. The first letter, L, thus stands over the
// third line, and the other two belong to the first and second. Each sits 0.25 outside the frame,
// so L is at 0.25 + 0.25 = 0.5.
const Three3 kLabHalfLetters = {{{0, 0, 0.5}, {0.75, 0, -0.25}, {0, 0.75, -0.25}}};
// The negative ends: green and blue for the two chroma axes, black at the foot of lightness.
const Three4 kLabFromColours = {{{0, 1, 0, 1}, {0, 0, 1, 1}, kBlack}};
const Three4 kLabToColours = {{{1, 0, 0, 1}, {1, 1, 0, 1}, kWhite}};
// The colours of the positive line ends, in letter order and without alpha: white, red, yellow.
const Three3 kLabLetterColours = {{{1, 1, 1}, {1, 0, 0}, {1, 1, 0}}};

// Every other family: three edges of the cube from its corner.
const Three3 kCubeFrom = {{{-0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}}};
// All three lines start at the corner -0.5 and pass the opposite face at 0.5 by 0.1.
const Three3 kCubeTo = {{{0.6, -0.5, -0.5}, {-0.5, 0.6, -0.5}, {-0.5, -0.5, 0.6}}};
const Three3 kCubeLetters = {{{0.75, -0.5, -0.5}, {-0.5, 0.75, -0.5}, {-0.5, -0.5, 0.75}}};
const Three4 kRGBColours = {{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}};
const Three3 kRGBLetters = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The rows vary the flags as well as the family. Colour scaling doubles the Lab height from 0.5 to
// 1, while XYZ has the full cube with it. Leaving out kGLShowAxes changes only the grid: the axis
// lines and letters are still built and expected.
const FamilyCase kFamilies[] = {
    {"LabWithoutColourScaling",
     Sig("Lab "),
     "Lab ",
     kGLShowAxes,
     {1, 1, 0.5},
     kLabHalfFrom,
     kLabHalfTo,
     kLabFromColours,
     kLabToColours,
     3,
     kLabLetterColours,
     kLabHalfLetters,
     24},
    {"LabWithColourScaling",
     Sig("Lab "),
     "Lab ",
     kGLShowAxes | kGLColourScaling,
     {1, 1, 1},
     {{{-0.6, 0, -0.5}, {0, -0.6, -0.5}, {0, 0, -0.5}}},
     {{{0.6, 0, -0.5}, {0, 0.6, -0.5}, {0, 0, 0.6}}},
     kLabFromColours,
     kLabToColours,
     3,
     kLabLetterColours,
     {{{0, 0, 0.75}, {0.75, 0, -0.5}, {0, 0.75, -0.5}}},
     24},
    {"LuvWithoutAxes",
     Sig("Luv "),
     "Luv ",
     0,
     {1, 1, 0.5},
     kLabHalfFrom,
     kLabHalfTo,
     kLabFromColours,
     kLabToColours,
     3,
     kLabLetterColours,
     kLabHalfLetters,
     27},
    {"RGB",
     Sig("RGB "),
     "RGB ",
     kGLShowAxes,
     {1, 1, 1},
     kCubeFrom,
     kCubeTo,
     kAllBlack,
     kRGBColours,
     3,
     kRGBLetters,
     kCubeLetters,
     24},
    {"XYZIsDrawnLikeRGB",
     Sig("XYZ "),
     "XYZ ",
     kGLColourScaling,
     {1, 1, 1},
     kCubeFrom,
     kCubeTo,
     kAllBlack,
     kRGBColours,
     3,
     kRGBLetters,
     kCubeLetters,
     27},
    {"CMY",
     Sig("CMY "),
     "CMY ",
     kGLShowAxes,
     {1, 1, 1},
     kCubeFrom,
     kCubeTo,
     {kWhite, kWhite, kWhite},
     {{{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}}},
     3,
     {{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
     kCubeLetters,
     24},
    {"HSVHasBlackLetters",
     Sig("HSV "),
     "HSV ",
     kGLShowAxes,
     {1, 1, 1},
     kCubeFrom,
     kCubeTo,
     kAllBlack,
     kAllBlack,
     3,
     {},
     kCubeLetters,
     24},
    {"CMYKHasNoLetters",
     Sig("CMYK"),
     "CMYK",
     kGLShowAxes,
     {1, 1, 1},
     kCubeFrom,
     kCubeTo,
     kAllBlack,
     kAllBlack,
     0,
     {},
     {},
     24},
};

class GLAxesFamilyTest : public ::testing::TestWithParam<FamilyCase>
{
};

TEST_P(GLAxesFamilyTest, LinesLettersAndGrid)
{
    const FamilyCase& c = GetParam();
    const GLAxes axes = Built(c.signature, c.letters, c.flags);
    ASSERT_EQ(3, axes.Scale.GetCount());
    ExpectNear(c.scale, {axes.Scale.Get(0), axes.Scale.Get(1), axes.Scale.Get(2)}, "scale");

    // The counts are asserted before the loops, so that a short list ends the test instead of
    // being read past its end.
    ASSERT_EQ(6, axes.AxisVertices.GetCount());
    ASSERT_EQ(6, axes.AxisColors.GetCount());
    for (int line = 0; line < 3; ++line)
    {
        ExpectNear(c.from[line], At3(axes.AxisVertices, 2 * line), "from");
        ExpectNear(c.to[line], At3(axes.AxisVertices, 2 * line + 1), "to");
        // Colours are compared exactly, as their components are plain zeros and ones; positions go
        // through ExpectNear because they may carry rounding.
        EXPECT_EQ(c.fromColour[line], At4(axes.AxisColors, 2 * line)) << "line " << line;
        EXPECT_EQ(c.toColour[line], At4(axes.AxisColors, 2 * line + 1)) << "line " << line;
    }

    ASSERT_EQ(c.letterCount, axes.LabelColors.GetCount());
    ASSERT_EQ(c.letterCount, axes.LabelPositions.GetCount());
    for (int i = 0; i < c.letterCount; ++i)
    {
        ExpectNear(c.letterColour[i], At3(axes.LabelColors, i), "letter colour");
        ExpectNear(c.letterPosition[i], At3(axes.LabelPositions, i), "letter position");
    }

    EXPECT_EQ(2 * c.gridLines, axes.GridVertices.GetCount());
}

INSTANTIATE_TEST_SUITE_P(Families, GLAxesFamilyTest, ::testing::ValuesIn(kFamilies));

// Segment as a sorted pair of end points, for comparing lines whatever their direction.
typedef std::pair<P3, P3> Segment;

Segment MakeSegment(P3 a, P3 b)
{
    // Rounding to nine decimals lets the set and the comparisons below use exact equality: 0.1 +
    // 0.2 and 0.3 both become 0.3. Adding 0.0 turns a negative zero into a positive one.
    for (double* v : {&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]})
        *v = std::round(*v * 1e9) / 1e9 + 0.0;
    return a < b ? Segment(a, b) : Segment(b, a);
}

// Whether the grid segment lies on the axis line through from and to.
bool OnLine(const Segment& grid, const P3& from, const P3& to)
{
    // A point lies on the line when the cross product of the line's direction and the vector from
    // its start is zero. For the Lab x axis, d is (1.2, 0, 0); a grid end at (-0.5, 0.5, -0.25)
    // gives w = (0.1, 0.5, 0) and a cross product of (0, 0, 0.6), so it is off the line. The line
    // counts as endless, so grid lines shorter than the axis are caught too.
    const P3 d = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    for (const P3& p : {grid.first, grid.second})
    {
        const P3 w = {p[0] - from[0], p[1] - from[1], p[2] - from[2]};
        const P3 cross = {d[1] * w[2] - d[2] * w[1], d[2] * w[0] - d[0] * w[2], d[0] * w[1] - d[1] * w[0]};
        if (std::fabs(cross[0]) + std::fabs(cross[1]) + std::fabs(cross[2]) > 1e-9)
            return false;
    }
    return true;
}

// Together with the line count of the test above, this pins down the whole grid: there are just 27
// distinct lines of the allowed form, so 27 without repeats are all of them.
TEST_P(GLAxesFamilyTest, GridLinesSpanTheFrameAndAvoidTheAxes)
{
    const FamilyCase& c = GetParam();
    const GLAxes axes = Built(c.signature, c.letters, c.flags);
    std::set<Segment> seen;
    const double half[3] = {c.scale[0] / 2, c.scale[1] / 2, c.scale[2] / 2};
    for (int i = 0; i + 1 < axes.GridVertices.GetCount(); i += 2)
    {
        const Segment s = MakeSegment(At3(axes.GridVertices, i), At3(axes.GridVertices, i + 1));
        // MakeSegment orders the ends, so a line drawn again backwards also counts as a repeat.
        EXPECT_TRUE(seen.insert(s).second) << "grid line " << i / 2 << " drawn twice";
        // Parallel to one axis, from one face of the frame to the opposite one,
        // through the lattice -s/2, 0, +s/2 on the other two.
        int moving = 0;
        for (int k = 0; k < 3; ++k)
        {
            if (s.first[k] != s.second[k])
            {
                ++moving;
                // With the other two coordinates equal, the sorting puts the lower end first, so
                // first must be on the negative face and second on the positive one.
                EXPECT_NEAR(-half[k], s.first[k], 1e-12);
                EXPECT_NEAR(half[k], s.second[k], 1e-12);
            }
            else
            {
                const double v = s.first[k];
                EXPECT_TRUE(std::fabs(v) < 1e-12 || std::fabs(std::fabs(v) - half[k]) < 1e-12) << v;
            }
        }
        // A slanted line would move along two or three axes, a line of no length along none.
        EXPECT_EQ(1, moving);
        // Without the axes the grid fills their places, so the overlap is expected there.
        if (c.flags & kGLShowAxes)
        {
            for (int line = 0; line < 3; ++line)
                EXPECT_FALSE(OnLine(s, c.from[line], c.to[line])) << "grid line on axis " << line;
        }
    }
}

TEST(GLAxes, StartsAsLabWithHalfLightnessAndNoLines)
{
    GLAxes axes;
    EXPECT_EQ(Sig("Lab "), axes.Signature);
    EXPECT_EQ(VDString("Lab"), axes.Letters);
    EXPECT_EQ(0.5, axes.Scale.Get(2));
    // Counts cannot be negative, so a sum of zero means that each list is empty.
    EXPECT_EQ(0,
              axes.AxisVertices.GetCount() + axes.GridVertices.GetCount() + axes.LabelPositions.GetCount());

    // "Lab" of three letters is lettered like "Lab ".
    const GLAxes other = Built(Sig("ABC "), "ABC", 0);
    EXPECT_EQ(3, other.LabelPositions.GetCount());
}

TEST(GLAxes, ClearListsEmptiesEveryList)
{
    GLAxes axes = Built(Sig("RGB "), "RGB ", 0);
    axes.ClearLists();
    EXPECT_EQ(0, axes.AxisColors.GetCount() + axes.AxisVertices.GetCount() + axes.LabelColors.GetCount() +
                     axes.LabelPositions.GetCount() + axes.GridVertices.GetCount());
}

// ---------------------------------------------------------------------------
// Letter font

std::vector<float> Vertices(int c)
{
    // Count is in vertices of three floats each. Copying them into a vector makes glyphs compare
    // by content, not by address.
    const GLGlyph g = GetGlyph(c);
    return std::vector<float>(g.Vertices, g.Vertices + 3 * g.Count);
}

TEST(GLGlyphs, FixedExamples)
{
    EXPECT_EQ((std::vector<float>{1, 8, 0, 1, 7, 0, 7, 7, 0, 7, 8, 0}), Vertices('-'));
    // The foot of the L starts at x = 3, where the stem ends, so the two rectangles touch without
    // overlapping.
    EXPECT_EQ((std::vector<float>{1, 12, 0, 1, 3, 0, 3, 3, 0, 3, 12, 0, 3, 4, 0, 3, 3, 0, 7, 3, 0, 7, 4, 0}),
              Vertices('L'));
    EXPECT_EQ(16, GetGlyph('!').Count);
}

TEST(GLGlyphs, EveryPrintableCharacterIsItsOwnSetOfRectangles)
{
    std::set<std::vector<float>> shapes;
    // Starts at 33 because the space, 32, gets the full box instead.
    for (int c = 33; c <= 126; ++c)
    {
        const GLGlyph g = GetGlyph(c);
        // The loop below takes four vertices at a time, so a count that is no multiple of four
        // must stop the test first.
        ASSERT_EQ(0, g.Count % 4) << char(c);
        EXPECT_GE(g.Count / 4, 1) << char(c);
        EXPECT_LE(g.Count / 4, 15) << char(c);
        for (int r = 0; r < g.Count; r += 4)
        {
            const float* v = g.Vertices + 3 * r;
            // top-left, bottom-left, bottom-right, top-right of an upright rectangle
            const float x0 = v[0], top = v[1], bottom = v[4], x1 = v[6];
            EXPECT_EQ(x0, v[3]) << char(c);
            EXPECT_EQ(bottom, v[7]) << char(c);
            EXPECT_EQ(x1, v[9]) << char(c);
            EXPECT_EQ(top, v[10]) << char(c);
            EXPECT_LT(x0, x1) << char(c);
            EXPECT_LT(bottom, top) << char(c);
            EXPECT_GE(x0, 0) << char(c);
            EXPECT_LE(x1, 8) << char(c);
            EXPECT_GE(bottom, 0) << char(c);
            EXPECT_LE(top, 12) << char(c);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(0.0f, v[3 * k + 2]);
        }
        // The vertex lists are compared as they stand, so the order of the rectangles counts as
        // part of the shape.
        EXPECT_TRUE(shapes.insert(Vertices(c)).second) << char(c) << " looks like another character";
    }
}

TEST(GLGlyphs, RectanglesOfOneCharacterDoNotOverlap)
{
    for (int c = 33; c <= 126; ++c)
    {
        const GLGlyph g = GetGlyph(c);
        int area = 0;
        bool cells[8][12] = {};
        for (int r = 0; r < g.Count; r += 4)
        {
            const float* v = g.Vertices + 3 * r;
            // Marks unit cells, leaving out the right and top edges so that touching rectangles
            // share none. The '-' covers x 1 to 6 in row 7, an area of 6; the L has 18 + 4 = 22.
            // The array matches the 8 by 12 box checked in the test above.
            for (int x = int(v[0]); x < int(v[6]); ++x)
                for (int y = int(v[4]); y < int(v[1]); ++y)
                {
                    EXPECT_FALSE(cells[x][y]) << char(c) << " covers " << x << "," << y << " twice";
                    cells[x][y] = true;
                    ++area;
                }
        }
        EXPECT_GT(area, 0);
    }
}

TEST(GLGlyphs, OtherCharactersGetTheFullBox)
{
    const std::vector<float> box = {1, 12, 0, 1, 3, 0, 7, 3, 0, 7, 12, 0};
    // Takes in both neighbours of the printable range, 32 and 127, a negative code and one too
    // large for a byte.
    for (int c : {0, 9, 32, 127, 200, -1, 0x263A})
        EXPECT_EQ(box, Vertices(c)) << c;
}

} // namespace
