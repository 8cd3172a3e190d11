// The renderer base of the 3D view, driven through a recording renderer:
// point data, options, point sizes, sphere slices, preferences, picking and
// the screenshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "ErrorCode.h"
#include "FakeAppLib.h"
#include "GLPointText.h"
#include "GLRecordingHelper.h"
#include "TempFolder.h"
#include "VDMessageCodes.h"
#include "platform/PlatformDebugOutput.h"
#include "view3d/GLLog.h"

using tavik_test::FakeAppLib;
using tavik_test::GLRecordingHelper;
using tavik_test::HexPoints;
// Tests reach the helper's methods through -> and pass the helper itself on as *r. Each test or
// fixture builds its own Renderer, so exact counts such as Rebuilds or Invalidates hold for that
// test alone.
typedef tavik_test::RecordingRenderer Renderer;

namespace
{

// The parameter takes an array of five because a four-character literal carries a closing zero; a
// literal of another length does not compile. The first character lands in the top byte, so "RGB "
// gives 0x52474220. The cast to uint8_t keeps a character above 127 from spreading its sign into
// the higher bytes.
constexpr uint32_t Sig(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

// Points lie on the X axis from -0.5 up to just below 0.5; Cloud(4) gives X of -0.5, -0.25, 0 and
// 0.25. Red repeats after 256 points, so it stays a valid byte value however large the cloud is.
std::vector<ColorPoint3D> Cloud(int count)
{
    std::vector<ColorPoint3D> points;
    for (int i = 0; i < count; ++i)
        points.push_back(ColorPoint3D{float(i % 256), 0, 0, float(i) / count - 0.5f, 0, 0});
    return points;
}

// ---------------------------------------------------------------------------
// Point data

TEST(GLHelperPoints, DecodesLittleEndianFloatsAndIgnoresTheRest)
{
    Renderer r;
    const std::vector<ColorPoint3D> two = {{255, 128, 0, 0.25f, -0.5f, 1e-3f}, {1, 2, 3, 4, 5, 6}};
    // The tail is four bytes, too few for another point of six floats, so the count must stay at
    // two.
    r->SetPoints((HexPoints(two) + "00112233").c_str());
    ASSERT_EQ(2, r->GetPointCount());
    // Comparing the raw bytes checks the byte order and the field order at once, with no rounding
    // allowed.
    EXPECT_EQ(0, std::memcmp(two.data(), r->GetPoints(), sizeof(ColorPoint3D) * 2));
    EXPECT_EQ(1, r->Rebuilds);

    // 47 bytes hold one point; the 23 left over are ignored.
    r->SetPoints(HexPoints({two[1]}).append(46, 'a').c_str());
    EXPECT_EQ(1, r->GetPointCount());
    EXPECT_EQ(6.0f, r->GetPoints()[0].Z);
}

TEST(GLHelperPoints, TextThatIsNotHexadecimalLeavesNoPoints)
{
    // One list has a character that is no hex digit, one has an odd number of digits, one starts
    // with blanks. The two blanks keep the length even, so it is the blanks themselves that are
    // refused.
    for (const std::string& bad : {HexPoints(Cloud(2)).replace(5, 1, "g"), HexPoints(Cloud(2)) + "0",
                                   std::string("  ") + HexPoints(Cloud(1))})
    {
        Renderer r;
        // Three good points go in first, so a count of zero afterwards shows that a bad list drops
        // the old points instead of keeping them.
        r->SetPoints(HexPoints(Cloud(3)).c_str());
        r->SetPoints(bad.c_str());
        EXPECT_EQ(0, r->GetPointCount()) << bad;
        EXPECT_EQ(2, r->Rebuilds) << "a bad list still rebuilds";
    }
}

// A cloud's point count and the point size that a fresh renderer must choose for it.
struct DefaultSizeCase
{
    int points;
    float size;
};

class GLHelperDefaultSizeTest : public ::testing::TestWithParam<DefaultSizeCase>
{
};

TEST_P(GLHelperDefaultSizeTest, LargerCloudsGetSmallerPoints)
{
    Renderer r;
    r->SetPoints(HexPoints(Cloud(GetParam().points)).c_str());
    EXPECT_EQ(GetParam().size, r->GetPointSize());
    EXPECT_EQ(1, r->PointSizeChanges);
    // Once chosen the size stays for the next list.
    r->SetPoints(HexPoints(Cloud(10)).c_str());
    // Ten points on a fresh renderer would get size 3, so for the cases expecting 2 or 1.3333334
    // this shows that the second list does not choose again.
    EXPECT_EQ(GetParam().size, r->GetPointSize());
}

// The values sit on both sides of each limit: 500 points still get 3 and 501 get 2, 4000 still get
// 2 and 4001 get about 4/3.
INSTANTIATE_TEST_SUITE_P(Counts, GLHelperDefaultSizeTest,
                         ::testing::Values(DefaultSizeCase{1, 3}, DefaultSizeCase{500, 3},
                                           DefaultSizeCase{501, 2}, DefaultSizeCase{4000, 2},
                                           DefaultSizeCase{4001, 1.3333334f}));

TEST(GLHelperPoints, EmptyTextClearsThePointsAndKeepsTheSize)
{
    Renderer r;
    // 600 points lie between the limits 500 and 4000, so the size becomes 2, which differs from
    // both the starting value -1 and the size 3 of small clouds.
    r->SetPoints(HexPoints(Cloud(600)).c_str());
    r->SetPoints("");
    EXPECT_EQ(0, r->GetPointCount());
    EXPECT_EQ(2.0f, r->GetPointSize());
    EXPECT_EQ(2, r->Rebuilds);
}

TEST(GLHelperPoints, PositionsTakeTheAxisScaleAndColoursAreFractions)
{
    Renderer r;
    // The first three values are the colour in 0 to 255 and the last three the position. 51 / 255
    // gives 0.2 and 102 / 255 gives 0.4, while Z goes from 0.5 to 0.25 through the axis scale.
    r->SetPoints(HexPoints({{51, 102, 255, 0.5f, -0.25f, 0.5f}}).c_str());
    const VDVector position = r->GetPointPosition(0); // start scale (1, 1, 0.5)
    EXPECT_DOUBLE_EQ(0.5, position.Get(0));
    EXPECT_DOUBLE_EQ(-0.25, position.Get(1));
    EXPECT_DOUBLE_EQ(0.25, position.Get(2));
    const VDVector colour = r->GetPointColor(0);
    EXPECT_DOUBLE_EQ(0.2, colour.Get(0));
    EXPECT_DOUBLE_EQ(0.4, colour.Get(1));
    EXPECT_DOUBLE_EQ(1.0, colour.Get(2));
    EXPECT_DOUBLE_EQ(1.0, colour.Get(3));
    // The pick colour splits the index into bytes, highest first: 0x010203 becomes red 1, green 2
    // and blue 3, each divided by 255. Alpha stays 1.
    const VDVector pick = r->GetPickColor(0x010203);
    EXPECT_DOUBLE_EQ(1 / 255.0, pick.Get(0));
    EXPECT_DOUBLE_EQ(2 / 255.0, pick.Get(1));
    EXPECT_DOUBLE_EQ(3 / 255.0, pick.Get(2));
    EXPECT_DOUBLE_EQ(1.0, pick.Get(3));
}

TEST(GLHelperPoints, HiddenPointsAreLeftOutOfTheScene)
{
    Renderer r;
    // With axes and grid off, the scene text below holds little more than the points.
    r->SetOptions(kGLShowAxes | kGLShowGrid, 0);
    r->SetPoints(HexPoints(Cloud(5)).c_str());
    // SetPoints has already drawn a scene; without this the text would hold that one as well.
    r->Calls.clear();
    // Doubled blanks name no point; indices outside the list hide nothing.
    r->SetHiddenPoints("3  1 -2 99");
    // All four numbers are kept, even -2 and 99 that match no point. Only the doubled blank adds
    // no entry.
    EXPECT_EQ(4, r->GetHiddenPoints().GetCount());
    EXPECT_EQ("color 0 0 0 1; end; spherepoint 0; spherepoint 2; spherepoint 4", r->Text());
    EXPECT_TRUE(r->IsHidden(1));
    EXPECT_FALSE(r->IsHidden(0));

    // A new list keeps the hidden indices.
    r->SetPoints(HexPoints(Cloud(4)).c_str());
    // Hiding goes by index, not by the point's content: the new list of four has an index 3 again,
    // so that point is hidden at once.
    EXPECT_TRUE(r->IsHidden(3));
    r->SetHiddenPoints("");
    EXPECT_FALSE(r->IsHidden(3));
}

TEST(GLHelperPoints, DefaultDisplayModeDependsOnTheCloud)
{
    // 10000 is the last count that is shown as spheres; one point more switches to cubes.
    for (int count : {10000, 10001})
    {
        Renderer r;
        // The display bits must be empty first, because a fresh renderer already starts with the
        // sphere mode.
        r->SetOptions(kGLDisplayModeMask, 0);
        r->SetPoints(HexPoints(Cloud(count)).c_str());
        EXPECT_EQ(count <= 10000 ? kGLDisplaySpheres : kGLDisplayCubes, r->GetOptions() & kGLDisplayModeMask);
    }
    Renderer r;
    r->SetOptions(kGLDisplayModeMask, 0);
    r->SetPoints("");
    EXPECT_EQ(0u, r->GetOptions() & kGLDisplayModeMask) << "no points, no mode";
}

TEST(GLHelperPoints, ColourSpaceRebuildsTheFrameOnlyWhenItChanges)
{
    Renderer r;
    r->SetColorSpace(Sig("RGB "));
    EXPECT_EQ(1, r->Invalidates);
    EXPECT_EQ(VDString("RGB "), r->GetAxes().Letters);
    EXPECT_EQ(Sig("RGB "), r->GetColorSpace());
    // The third axis starts with scale 0.5; setting this colour space raises it to 1.
    EXPECT_EQ(1.0, r->GetScale().Get(2));
    // Each grid line takes two vertices, hence the halving.
    EXPECT_EQ(24, r->GetAxes().GridVertices.GetCount() / 2);

    // Setting the same signature again, or zero, must leave the frame and the count of
    // invalidations alone.
    r->SetColorSpace(Sig("RGB "));
    r->SetColorSpace(0);
    EXPECT_EQ(1, r->Invalidates);
    EXPECT_EQ(6, r->GetAxes().AxisVertices.GetCount());

    // Characters below 32 show as "?".
    r->SetColorSpace(0x4C610109);
    EXPECT_EQ(VDString("La??"), r->GetAxes().Letters);
    // A signature that is not recognised still gets its letters, but no positions for labels along
    // the axes.
    EXPECT_EQ(0, r->GetAxes().LabelPositions.GetCount());
}

// ---------------------------------------------------------------------------
// Options

TEST(GLHelperOptions, StartWithFillLightingColourSpheresLabelsGridAndAxes)
{
    Renderer r;
    EXPECT_EQ(0x9847u, r->GetOptions());
    EXPECT_EQ(kGLFill, r->GetPolygonMode());
    // A size of -1 means that none has been chosen yet; the first list with points replaces it
    // with a default.
    EXPECT_EQ(-1.0f, r->GetPointSize());
    EXPECT_EQ(5.0f, r->GetScriptPointSize());
    EXPECT_EQ(-1, r->GetPickedIndex());
    EXPECT_EQ(kGLNoPrimitive, r->GetOpenPrimitive());
}

// The second argument selects the operation: 0 clears the bits, 1 sets them, and 2 as well as 7
// toggle them. Toggling 0x3 turns 0x9847 into 0x9844, and toggling again brings 0x9847 back.
TEST(GLHelperOptions, SetClearAndToggle)
{
    Renderer r;
    r->SetOptions(0x6, 0);
    EXPECT_EQ(0x9841u, r->GetOptions());
    r->SetOptions(0x6, 1);
    EXPECT_EQ(0x9847u, r->GetOptions());
    r->SetOptions(0x3, 2);
    EXPECT_EQ(0x9844u, r->GetOptions());
    r->SetOptions(0x3, 7);
    EXPECT_EQ(0x9847u, r->GetOptions());
}

TEST(GLHelperOptions, AxesAndColourScalingRebuildTheFrame)
{
    Renderer r;
    r->SetColorSpace(Sig("Lab "));
    const VDArray<VDVector> axisLines = r->GetAxes().AxisVertices;
    EXPECT_EQ(24, r->GetAxes().GridVertices.GetCount() / 2);

    r->SetOptions(kGLShowAxes, 0);
    // With the axes hidden the grid has 27 lines instead of 24, so the axis bit changes the
    // geometry and the frame has to be rebuilt.
    EXPECT_EQ(27, r->GetAxes().GridVertices.GetCount() / 2);
    // The axis lines keep their height although they are not shown, because the scale has not
    // changed.
    EXPECT_EQ(axisLines.GetAt(5).Get(2), r->GetAxes().AxisVertices.GetAt(5).Get(2));

    r->SetOptions(kGLColourScaling, 1);
    EXPECT_EQ(1.0, r->GetScale().Get(2));
    // Colour scaling sets the third scale to 1, and the end of the third axis line then lies at
    // 0.6.
    EXPECT_DOUBLE_EQ(0.6, r->GetAxes().AxisVertices.GetAt(5).Get(2));

    // The grid bit is drawn or not; the frame stays as it is.
    const VDVector* before = &r->GetAxes().GridVertices.GetAt(0);
    r->SetOptions(kGLShowGrid, 2);
    EXPECT_EQ(before, &r->GetAxes().GridVertices.GetAt(0));
}

// One call of SetShadingMode: the bits before it, the mode passed in and the bits that must
// remain.
struct ShadingCase
{
    uint32_t start; // colour and lighting bits
    int mode;
    uint32_t result;
};

class GLHelperShadingTest : public ::testing::TestWithParam<ShadingCase>
{
};

TEST_P(GLHelperShadingTest, ColourAndLightingBits)
{
    Renderer r;
    // Both bits are set in a fresh renderer, so they are cleared before the case puts in its own
    // start value.
    r->SetOptions(kGLUseColour | kGLLighting, 0);
    r->SetOptions(GetParam().start, 1);
    r->SetShadingMode(GetParam().mode);
    EXPECT_EQ(GetParam().result, r->GetOptions() & (kGLUseColour | kGLLighting));
    // 0x8047 is the starting value 0x9847 without the colour and lighting bits, 0x1800.
    EXPECT_EQ(0x8047u, r->GetOptions() & ~(kGLUseColour | kGLLighting)) << "other bits untouched";
}

// Mode 0 steps through a cycle: neither, colour, lighting, both, and back to neither. Modes 1, 2
// and 3 select neither, colour and both directly, whatever was set before. An unknown mode such as
// 9 changes nothing.
INSTANTIATE_TEST_SUITE_P(Modes, GLHelperShadingTest,
                         ::testing::Values(ShadingCase{0, 0, kGLUseColour},
                                           ShadingCase{kGLUseColour, 0, kGLLighting},
                                           ShadingCase{kGLLighting, 0, kGLUseColour | kGLLighting},
                                           ShadingCase{kGLUseColour | kGLLighting, 0, 0},
                                           ShadingCase{kGLUseColour | kGLLighting, 1, 0},
                                           ShadingCase{kGLLighting, 2, kGLUseColour},
                                           ShadingCase{0, 3, kGLUseColour | kGLLighting},
                                           ShadingCase{kGLLighting, 9, kGLLighting}));

// The bits and the answer are kept apart because they differ for points: the points bit is set,
// yet the method returns 0.
struct DisplayCase
{
    uint32_t start;
    int mode;
    uint32_t bits;     // display bits afterwards
    uint32_t returned; // what SetDisplayMode answers
};

class GLHelperDisplayTest : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(GLHelperDisplayTest, DisplayModeBits)
{
    Renderer r;
    r->SetOptions(kGLDisplayModeMask, 0);
    r->SetOptions(GetParam().start, 1);
    EXPECT_EQ(GetParam().returned, r->SetDisplayMode(GetParam().mode));
    EXPECT_EQ(GetParam().bits, r->GetOptions() & kGLDisplayModeMask);
}

// Mode 0 cycles from points to cubes to spheres and back to points, and starts at points when no
// bit is set. Mode 1 selects cubes and 2 spheres. Any other value tried here, negative or large,
// falls back to points, unlike the shading mode, which ignores unknown values.
INSTANTIATE_TEST_SUITE_P(
    Modes, GLHelperDisplayTest,
    ::testing::Values(DisplayCase{kGLDisplayPoints, 0, kGLDisplayCubes, kGLDisplayCubes},
                      DisplayCase{kGLDisplayCubes, 0, kGLDisplaySpheres, kGLDisplaySpheres},
                      DisplayCase{kGLDisplaySpheres, 0, kGLDisplayPoints, 0},
                      DisplayCase{0, 0, kGLDisplayPoints, 0},
                      DisplayCase{kGLDisplayPoints, 1, kGLDisplayCubes, kGLDisplayCubes},
                      DisplayCase{kGLDisplayPoints, 2, kGLDisplaySpheres, kGLDisplaySpheres},
                      DisplayCase{kGLDisplaySpheres, 3, kGLDisplayPoints, 0},
                      DisplayCase{kGLDisplaySpheres, 5, kGLDisplayPoints, 0},
                      DisplayCase{kGLDisplaySpheres, 1000, kGLDisplayPoints, 0},
                      DisplayCase{kGLDisplayCubes, -1, kGLDisplayPoints, 0}));

TEST(GLHelperOptions, PolygonModeIsTheFillBit)
{
    Renderer r;
    r->SetPolygonMode(kGLLine);
    EXPECT_EQ(kGLLine, r->GetPolygonMode());
    // The mode has no field of its own to get out of step: line mode is the cleared fill bit, fill
    // mode the set one.
    EXPECT_EQ(0u, r->GetOptions() & kGLFillPolygons);
    r->SetPolygonMode(0x1B00); // points: not a polygon mode of the view
    EXPECT_EQ(kGLLine, r->GetPolygonMode());
    r->SetPolygonMode(kGLFill);
    EXPECT_EQ(kGLFill, r->GetPolygonMode());
}

TEST(GLHelperOptions, InitGLCullsBackFacesAndTestsDepth)
{
    Renderer r;
    EXPECT_FALSE(r->IsInitialized());
    r->InitGL();
    EXPECT_TRUE(r->IsInitialized());
    // The numbers are the OpenGL constants in decimal: 2884 is GL_CULL_FACE, 1029 is GL_BACK and
    // 2929 is GL_DEPTH_TEST.
    EXPECT_EQ("enable 2884; cullface 1029; enable 2929", r->Text());
}

// Begin keeps a primitive open across calls, so vertices of the same mode share one begin. The
// last argument is the number of coordinates.
TEST(GLHelperOptions, BeginEndsAnotherModeAndOpensItsOwnOnce)
{
    Renderer r;
    const float v[3] = {1, 2, 3};
    r->Begin(kGLLineStrip, v, 3);
    r->Begin(kGLLineStrip, v, 3);
    r->Begin(kGLPoints, v, 3);
    // Two coordinates add no vertex, and as points are already open nothing is recorded for this
    // call.
    r->Begin(kGLPoints, v, 2);
    // Asking for no primitive just closes the open one; a caller must do this before it can leave
    // the drawing finished.
    r->Begin(kGLNoPrimitive, nullptr, 0);
    EXPECT_EQ("begin 3; vertex 1 2 3; vertex 1 2 3; end; begin 0; vertex 1 2 3; end", r->Text());
    EXPECT_EQ(kGLNoPrimitive, r->GetOpenPrimitive());
}

// ---------------------------------------------------------------------------
// Point sizes and sphere slices

struct SizeCase
{
    const char* name;
    float max, min, start;
    std::function<void(GLHelper&)> change;
    float expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages; without it a failing case would show up as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class GLHelperSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(GLHelperSizeTest, SizeRules)
{
    const SizeCase& c = GetParam();
    Renderer r;
    // SetPointSize takes nothing while there is no maximum, so a large one is set first to let the
    // start size in. The limits of the case come after that, as several cases want no maximum
    // during the change.
    r->SetMaxPointSize(100);
    r->SetPointSize(c.start);
    r->SetMaxPointSize(c.max);
    r->SetMinPointSize(c.min);
    // Both limits can move the size themselves, so this stops a case whose start value lies
    // outside them before its result could mislead.
    ASSERT_EQ(c.start, r->GetPointSize());
    c.change(*r);
    EXPECT_FLOAT_EQ(c.expected, r->GetPointSize());
}

// Setting above the maximum is refused, while increasing and multiplying are cut to it: 4 + 3
// gives 5 with a maximum of 5. Decreasing stops at the minimum, 2 - 3 gives 1, but multiplying
// ignores it, 2 * 0.25 gives 0.5. A new limit acts at once on the current size.
INSTANTIATE_TEST_SUITE_P(
    Operations, GLHelperSizeTest,
    ::testing::Values(
        SizeCase{"SetWithoutMaximumDoesNothing", -1, 0, 2, [](GLHelper& h) { h.SetPointSize(1); }, 2},
        SizeCase{"SetBelowMaximum", 5, 0, 2, [](GLHelper& h) { h.SetPointSize(4); }, 4},
        SizeCase{"SetAboveMaximumDoesNothing", 5, 0, 2, [](GLHelper& h) { h.SetPointSize(6); }, 2},
        SizeCase{"IncreaseWithoutCap", -1, 0, 2, [](GLHelper& h) { h.IncreasePointSize(100); }, 102},
        SizeCase{"IncreaseCappedByMaximum", 5, 0, 4, [](GLHelper& h) { h.IncreasePointSize(3); }, 5},
        SizeCase{"DecreaseStopsAtMinimum", -1, 1, 2, [](GLHelper& h) { h.DecreasePointSize(3); }, 1},
        SizeCase{"MultiplyWithoutCap", -1, 0, 2, [](GLHelper& h) { h.MultiplyPointSize(1.5f); }, 3},
        SizeCase{"MultiplyCapped", 2.5f, 0, 2, [](GLHelper& h) { h.MultiplyPointSize(1.5f); }, 2.5f},
        SizeCase{"MultiplyIgnoresMinimum", -1, 1, 2, [](GLHelper& h) { h.MultiplyPointSize(0.25f); }, 0.5f},
        SizeCase{"Divide", -1, 0, 3, [](GLHelper& h) { h.DividePointSize(1.5f); }, 2},
        SizeCase{"DivideByZeroKeepsButRaisesToMinimum", -1, 1, 2,
                 [](GLHelper& h)
                 {
                     // Multiplying is the way to get below the minimum of 1: the size is 0.5 after
                     // this line.
                     h.MultiplyPointSize(0.25f);
                     // Dividing by zero leaves the 0.5 as it is, but the minimum is still applied
                     // afterwards and lifts it to 1.
                     h.DividePointSize(0);
                 },
                 1},
        SizeCase{"MaximumLowersTheSize", -1, 0, 3, [](GLHelper& h) { h.SetMaxPointSize(2); }, 2},
        SizeCase{"MinimumRaisesTheSize", -1, 0, 3, [](GLHelper& h) { h.SetMinPointSize(4); }, 4}));

TEST(GLHelperSizes, EveryChangeButTheStepIsReported)
{
    Renderer r;
    r->IncreasePointSize(1);
    r->DecreasePointSize(1);
    r->MultiplyPointSize(2);
    r->DividePointSize(2);
    // Choosing the default is reported as well, even though this renderer has no points.
    r->SetDefaultPointSize();
    EXPECT_EQ(5, r->PointSizeChanges);
    // The step only affects later changes and not the current size, so the count must stay at
    // five.
    r->SetPointSizeStep(0.5f);
    r->SetPointSize(1); // no maximum: not taken
    EXPECT_EQ(5, r->PointSizeChanges);
    EXPECT_EQ(0.5f, r->GetPointSizeStep());
}

// SetSphereSlices clamps to the range 2 to 127 and returns whether the count changed. 200 becomes
// 127, so asking for 127 next is no change; 0 becomes 2, so asking for 1 is none either. That
// leaves two reported changes out of four calls.
TEST(GLHelperSizes, SphereSlicesStayWithinWhatMeshesHold)
{
    Renderer r;
    EXPECT_TRUE(r->SetSphereSlices(200));
    EXPECT_EQ(127, r->GetSphereSlices());
    EXPECT_FALSE(r->SetSphereSlices(127));
    EXPECT_TRUE(r->SetSphereSlices(0));
    EXPECT_EQ(2, r->GetSphereSlices());
    EXPECT_FALSE(r->SetSphereSlices(1));
    EXPECT_EQ(2, r->SliceChanges);

    // The count is already at its lower limit of 2, so stepping down has no effect.
    r->DecreaseSphereSlices();
    EXPECT_EQ(2, r->GetSphereSlices());
    // Stepping up ends at 64, although SetSphereSlices itself accepts up to 127.
    r->SetSphereSlices(64);
    r->IncreaseSphereSlices();
    EXPECT_EQ(64, r->GetSphereSlices());
    r->DecreaseSphereSlices();
    EXPECT_EQ(63, r->GetSphereSlices());
    r->IncreaseSphereSlices();
    EXPECT_EQ(64, r->GetSphereSlices());
}

// ---------------------------------------------------------------------------
// Menu commands

struct MenuCase
{
    int index;
    std::function<void(GLHelper&, uint32_t before)> check;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << "index " << c.index;
}

class GLHelperMenuCommandTest : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(GLHelperMenuCommandTest, RunsTheEntryThenInvalidatesAndRebuilds)
{
    Renderer r;
    // These give the checks known values to start from: a size of 2 under a maximum of 10 and 20
    // slices, both with room to step either way.
    r->SetMaxPointSize(10);
    r->SetPointSize(2);
    r->SetSphereSlices(20);
    const uint32_t before = r->GetOptions();
    // Scene builds made during the setup do not count, so the command is measured against the
    // number reached here.
    const int builds = r->SceneBuilds;
    r->DoMenuCommand(GetParam().index);
    GetParam().check(*r, before);
    // This holds for the indices 99 and -1 too: an unknown entry changes no option, yet the view
    // is invalidated and rebuilt.
    EXPECT_EQ(1, r->Invalidates);
    EXPECT_EQ(builds + 1, r->SceneBuilds);
}

// The exclusive or leaves just the bits that differ, so comparing it with one flag proves that
// this flag flipped and no other did.
uint32_t Changed(GLHelper& h, uint32_t before)
{
    return h.GetOptions() ^ before;
}

// The start is spheres with colour and lighting. Entry 0 steps on from spheres to points and entry
// 4 from both shading bits to none, while 1, 3 and 6 select their mode directly. Entries 11 and 12
// move the size by 0.1, so 2 becomes 2.1 or 1.9; 16 and 17 move the zoom by one, 18 and 19 the
// slices by one.
INSTANTIATE_TEST_SUITE_P(
    Entries, GLHelperMenuCommandTest,
    ::testing::Values(
        MenuCase{0, [](GLHelper& h, uint32_t) { EXPECT_EQ(kGLDisplayPoints, h.GetOptions() & 0x70); }},
        MenuCase{1, [](GLHelper& h, uint32_t) { EXPECT_EQ(kGLDisplayCubes, h.GetOptions() & 0x70); }},
        MenuCase{3, [](GLHelper& h, uint32_t) { EXPECT_EQ(kGLDisplayPoints, h.GetOptions() & 0x70); }},
        MenuCase{4, [](GLHelper& h, uint32_t) { EXPECT_EQ(0u, h.GetOptions() & 0x1800); }},
        MenuCase{6, [](GLHelper& h, uint32_t) { EXPECT_EQ(kGLUseColour, h.GetOptions() & 0x1800); }},
        MenuCase{8, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLShowGrid, Changed(h, b)); }},
        MenuCase{9, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLShowAxes, Changed(h, b)); }},
        MenuCase{10, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLShowLabels, Changed(h, b)); }},
        MenuCase{11, [](GLHelper& h, uint32_t) { EXPECT_FLOAT_EQ(2.1f, h.GetPointSize()); }},
        MenuCase{12, [](GLHelper& h, uint32_t) { EXPECT_FLOAT_EQ(1.9f, h.GetPointSize()); }},
        MenuCase{13, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLScissorPick, Changed(h, b)); }},
        MenuCase{14, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLFillPolygons, Changed(h, b)); }},
        MenuCase{15, [](GLHelper& h, uint32_t b) { EXPECT_EQ(kGLLighting, Changed(h, b)); }},
        MenuCase{16, [](GLHelper& h, uint32_t)
                 { EXPECT_NEAR(GLDistanceToZoom(GLStartDistance()) + 1, h.GetZoom(), 1e-3); }},
        MenuCase{17, [](GLHelper& h, uint32_t)
                 { EXPECT_NEAR(GLDistanceToZoom(GLStartDistance()) - 1, h.GetZoom(), 1e-3); }},
        MenuCase{18, [](GLHelper& h, uint32_t) { EXPECT_EQ(21, h.GetSphereSlices()); }},
        MenuCase{19, [](GLHelper& h, uint32_t) { EXPECT_EQ(19, h.GetSphereSlices()); }},
        MenuCase{99, [](GLHelper& h, uint32_t b) { EXPECT_EQ(0u, Changed(h, b)); }},
        MenuCase{-1, [](GLHelper& h, uint32_t b) { EXPECT_EQ(0u, Changed(h, b)); }}));

TEST(GLHelperMenu, TrackingTogglesWithoutRebuildingTheFrame)
{
    Renderer r;
    r->SetColorSpace(Sig("RGB "));
    const VDVector* grid = &r->GetAxes().GridVertices.GetAt(0);
    // The command still invalidates the view and rebuilds the scene; it is the grid array that
    // must stay in place.
    r->DoMenuCommand(13);
    EXPECT_EQ(grid, &r->GetAxes().GridVertices.GetAt(0));
}

TEST(GLHelperMenu, KeysNameTheEntriesThatTheMenuShows)
{
    int named = 0;
    // The range goes one past each end, so the lookup is also asked for -1 and for the count
    // itself.
    for (int i = -1; i <= kGLMenuEntryCount; ++i)
        if (GLHelper::GetMenuCommandKey(i))
            ++named;
    EXPECT_EQ(15, named);
    EXPECT_STREQ("3DTracking", GLHelper::GetMenuCommandKey(13));
    // An entry without a key answers null, so callers must test the result before using it as
    // text.
    EXPECT_EQ(nullptr, GLHelper::GetMenuCommandKey(5));
}

// ---------------------------------------------------------------------------
// Preferences

TEST(GLHelperPreferences, ReadAtConstructionAndWrittenBackAtTheEnd)
{
    FakeAppLib library;
    // The library must be installed and serving before a renderer is built, because construction
    // reads the stored values.
    library.Install();
    library.ServePreferences();
    library.Preferences = {{"GLPolygonMode", "0"}, {"GLSphereSlices", "300"}, {"GLObjectTracking", "1"}};
    {
        // The inner block ends the renderer's life, and that is when the preferences are written;
        // the checks after the block depend on it.
        Renderer r;
        EXPECT_EQ(kGLLine, r->GetPolygonMode());
        // The stored 300 is cut to 127, just as SetSphereSlices would do.
        EXPECT_EQ(127, r->GetSphereSlices());
        EXPECT_NE(0u, r->GetOptions() & kGLScissorPick);
        r->SetPolygonMode(kGLFill);
        r->SetSphereSlices(12);
        // Tracking came in as 1, so this toggle turns it off and "0" is written back.
        r->DoMenuCommand(13);
    }
    EXPECT_EQ("1", library.Preferences["GLPolygonMode"]);
    EXPECT_EQ("12", library.Preferences["GLSphereSlices"]);
    EXPECT_EQ("0", library.Preferences["GLObjectTracking"]);
}

// The zoom is written when the view ends and loaded when the next one is set up; a stored
// value is taken only as a plain number, and within the range a view can sensibly show.
TEST(GLHelperPreferences, TheZoomIsKeptAsAPlainNumberWithinItsRange)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    {
        Renderer r;
        r->SetZoom(37.5f);
    }
    EXPECT_EQ("37.50", library.Preferences["GLZoom"]);
    // A temporary renderer supplies the zoom of a view that has not called LoadZoom. The 37.50
    // already stored does not show up here, since construction leaves the zoom alone.
    const float start = Renderer()->GetZoom();
    // Blanks around a number are accepted, and values outside -100 to 100 are cut to the nearer
    // end. Letters, an exponent, empty text and "nan" are refused and leave the starting zoom.
    const struct
    {
        const char* stored;
        float zoom;
    } cases[] = {
        {"37.50", 37.5f}, {" -12.25 ", -12.25f}, {"500", 100.0f}, {"-4000", -100.0f},
        {"abc", start},   {"1e3", start},        {"", start},     {"nan", start},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // This has to be set anew in every round, because the renderer of the round before wrote
        // its own zoom when it ended.
        library.Preferences["GLZoom"] = c.stored;
        Renderer r;
        r->LoadZoom();
        EXPECT_NEAR(r->GetZoom(), c.zoom, 0.001f);
    }
}

TEST(GLHelperPreferences, OnlyTrackingOfOneMeansScissorTest)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    library.Preferences = {{"GLObjectTracking", "2"}};
    Renderer r;
    EXPECT_EQ(0u, r->GetOptions() & kGLScissorPick) << "construction: anything but 1 clears";
    // The flag is switched on by hand first; otherwise keeping it and clearing it would look the
    // same after the load.
    r->SetOptions(kGLScissorPick, 1);
    r->LoadObjectTracking();
    EXPECT_NE(0u, r->GetOptions() & kGLScissorPick) << "load: values other than 0 and 1 keep the flag";
    library.Preferences["GLObjectTracking"] = "0";
    r->LoadObjectTracking();
    EXPECT_EQ(0u, r->GetOptions() & kGLScissorPick);
}

TEST(GLHelperPreferences, LoadSphereSlicesAndPolygonModeReportChanges)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    Renderer r;
    EXPECT_EQ(0, r->GetSphereSlices()) << "not chosen until loaded";
    EXPECT_TRUE(r->LoadSphereSlices());
    // Nothing is stored yet, so 20 is the count used by default.
    EXPECT_EQ(20, r->GetSphereSlices());
    library.Preferences["GLSphereSlices"] = "65536"; // low 16 bits 0: keep the current count
    EXPECT_FALSE(r->LoadSphereSlices());
    library.Preferences["GLSphereSlices"] = "9";
    EXPECT_TRUE(r->LoadSphereSlices());
    EXPECT_EQ(9, r->GetSphereSlices());

    // With no stored mode the renderer stays at fill, so the load has no change to report.
    EXPECT_FALSE(r->LoadPolygonMode());
    library.Preferences["GLPolygonMode"] = "0";
    EXPECT_TRUE(r->LoadPolygonMode());
    EXPECT_EQ(kGLLine, r->GetPolygonMode());
    // Loading the same value a second time is no change: the result tells whether the mode
    // differs, not whether a preference exists.
    EXPECT_FALSE(r->LoadPolygonMode());
}

// ---------------------------------------------------------------------------
// Picking

class GLHelperPickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r->SetColorSpace(Sig("RGB ")); // scale 1 on every axis
        // The maximum has to come first, as SetPointSize is ignored without one and the points
        // would keep another radius.
        r->SetMaxPointSize(10);
        r->SetPointSize(3); // radius 0.03
    }

    // Window position of a point in view units, through the camera's matrices.
    std::pair<int, int> Project(double x, double y, double z)
    {
        GLCamera* camera = r->GetCamera();
        VDMatrix pv;
        // The model-view matrix acts on the point first and the projection second, hence this
        // order of the product.
        VDMatrixMultiply(pv, camera->GetProjection(), camera->GetModelView());
        double clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = pv.Get(row, 0) * x + pv.Get(row, 1) * y + pv.Get(row, 2) * z + pv.Get(row, 3);
        const int32_t* viewport = camera->GetViewport();
        // Dividing by the fourth clip coordinate gives positions from -1 to 1 across the visible
        // window.
        const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
        // Window rows count from the top while the view's Y axis points up, so the height is
        // turned round. In a window 300 high, a ny of 0.5 gives 300 - 0.75 * 300 = row 75.
        return {int(std::lround((nx + 1) / 2 * viewport[2])),
                int(std::lround(viewport[3] - (ny + 1) / 2 * viewport[3]))};
    }

    Renderer r;
};

TEST_F(GLHelperPickTest, PointNearerToTheViewerWins)
{
    // Both orders are tried, so neither the first nor the last point in the list can win by its
    // position alone.
    for (bool nearFirst : {true, false})
    {
        // Both points lie on the line of sight through the middle of the 300 by 300 window; the
        // larger Z is closer to the viewer.
        const ColorPoint3D nearer = {0, 0, 0, 0, 0, 0.2f}, farther = {0, 0, 0, 0, 0, -0.2f};
        r->SetPoints(HexPoints(nearFirst ? std::vector<ColorPoint3D>{nearer, farther}
                                         : std::vector<ColorPoint3D>{farther, nearer})
                         .c_str());
        EXPECT_EQ(nearFirst ? 0 : 1, r->PickPoint(150, 150));
        EXPECT_EQ(nearFirst ? 0 : 1, r->GetPickedIndex());
    }
}

TEST_F(GLHelperPickTest, EqualDistancesKeepTheLowerIndex)
{
    // Point 0 lies off to the side, so the answer 1 is the lower of two equal points and not
    // simply the first in the list.
    r->SetPoints(HexPoints({{1, 0, 0, 0.3f, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}).c_str());
    EXPECT_EQ(1, r->PickPoint(150, 150));
}

TEST_F(GLHelperPickTest, HiddenPointsAreNeverPicked)
{
    r->SetPoints(HexPoints({{0, 0, 0, 0, 0, 0.2f}, {0, 0, 0, 0, 0, -0.2f}}).c_str());
    // Hiding the nearer point must let the one behind it be found, not block the position.
    r->SetHiddenPoints("0");
    EXPECT_EQ(1, r->PickPoint(150, 150));
    r->SetHiddenPoints("0 1");
    EXPECT_EQ(-1, r->PickPoint(150, 150));
    EXPECT_EQ(-1, r->GetPickedIndex());
}

TEST_F(GLHelperPickTest, MissNoPointsAndEmptyWindow)
{
    r->SetPoints(HexPoints({{0, 0, 0, 0, 0, 0}}).c_str());
    EXPECT_EQ(0, r->PickPoint(150, 150));
    // A miss does not just return -1, it also clears the stored pick.
    EXPECT_EQ(-1, r->PickPoint(10, 10));
    EXPECT_EQ(-1, r->GetPickedIndex());

    // Picks the point again so that there is an index to be kept through the next steps.
    r->PickPoint(150, 150);
    // A window without area picks nothing and keeps the last pick.
    r->Resize(0, 0);
    EXPECT_EQ(-1, r->PickPoint(0, 0));
    EXPECT_EQ(0, r->GetPickedIndex());
    r->Resize(300, 300);

    r->SetPoints("");
    EXPECT_EQ(0, r->GetPickedIndex()) << "a new list keeps the pick";
    // An empty list counts as an ordinary miss and clears the pick, in contrast to the window
    // without area above.
    EXPECT_EQ(-1, r->PickPoint(150, 150));
    EXPECT_EQ(-1, r->GetPickedIndex());
}

TEST_F(GLHelperPickTest, FindsEachPointWhereTheCameraShowsIt)
{
    std::vector<ColorPoint3D> points;
    // The six points stand on a circle of radius 0.4, one radian apart, with Z running from -0.3
    // to 0.2, so that each keeps its own place in the rotated view.
    for (int i = 0; i < 6; ++i)
        points.push_back(
            ColorPoint3D{0, 0, 0, 0.4f * std::cos(float(i)), 0.4f * std::sin(float(i)), 0.1f * (i - 3)});
    r->SetPoints(HexPoints(points).c_str());
    // A window that is not square would reveal a mix-up of width and height or a forgotten aspect
    // ratio.
    r->Resize(400, 300);
    r->Rotate(VDVector(4, 0, 0.9, 1, 0.5, 0));
    r->SetZoom(70);
    for (int i = 0; i < 6; ++i)
    {
        // The position comes from the camera's current matrices, so picking has to agree with the
        // rotation, the zoom and the window shape together.
        const auto at = Project(points[i].X, points[i].Y, points[i].Z);
        EXPECT_EQ(i, r->PickPoint(at.first, at.second)) << "point " << i;
    }
}

TEST_F(GLHelperPickTest, ScissorTrackingPicksByColourFromTheBottom)
{
    r->SetPoints(HexPoints(Cloud(3)).c_str());
    r->SetOptions(kGLScissorPick, 1);
    // The recording renderer hands this back as the index found by colour; PickPoint must return
    // it and store it as the pick.
    r->ColorPickResult = 2;
    r->Calls.clear();
    EXPECT_EQ(2, r->PickPoint(40, 100));
    EXPECT_EQ("pickbycolor 40 199", r->Text()) << "row 100 of 300 from the top is row 199 from the bottom";
    EXPECT_EQ(2, r->GetPickedIndex());
}

TEST(GLHelperCamera, CameraOperationsNeedACamera)
{
    Renderer r;
    // Without a camera, each of these calls has to end in the error code VDPtrInvalid, including
    // the scene script.
    r->SetCamera(nullptr);
    EXPECT_EQ(VDPtrInvalid, ErrorCode([&] { r->GetZoom(); }));
    EXPECT_EQ(VDPtrInvalid, ErrorCode([&] { r->TrackballDrag(1, 2, 3, 4); }));
    EXPECT_EQ(VDPtrInvalid, ErrorCode([&] { r->HitTestPoint(1, 1); }));
    EXPECT_EQ(VDPtrInvalid, ErrorCode([&] { r->SaveScreenshot(); }));
    EXPECT_EQ(VDPtrInvalid, ErrorCode([&] { r->RunSceneScript("glTranslate 1 2 3"); }));
}

TEST(GLHelperCamera, RotateTakesExactlyFourValues)
{
    Renderer r;
    r->Rotate(VDVector(3, 0, 1, 0, 0));
    r->Rotate(VDVector(5, 0, 1, 0, 0, 1));
    // Three and five values are both ignored. The fourth component of the rotation is the cosine
    // of half the angle, so 1 means that nothing has been turned.
    EXPECT_EQ(1.0f, r->GetCamera()->GetRotation()[3]);
    r->Rotate(VDVector(4, 0, 1, 0, 0, 1));
    // An angle of one radian gives cos(0.5), about 0.878.
    EXPECT_NEAR(std::cos(0.5), r->GetCamera()->GetRotation()[3], 1e-6);
}

// ---------------------------------------------------------------------------
// Log lines and the screenshot

struct LogCase
{
    int level;
    const char* text;
    uint32_t error;
    int result;
    const char* line; // null: nothing logged
};

// The sink lambda captures nothing, so the text it receives is gathered here and emptied before
// each test.
std::string gDebugLog;

class GLLogTest : public ::testing::TestWithParam<LogCase>
{
protected:
    void SetUp() override
    {
        gDebugLog.clear();
        // The text comes with its length and is appended by that length, without relying on a
        // closing zero.
        previous = PlatformSetDebugOutputSink([](const char* text, size_t length)
                                              { gDebugLog.append(text, length); });
    }
    // Puts the earlier sink back; otherwise later tests would go on writing into this log.
    void TearDown() override { PlatformSetDebugOutputSink(previous); }
    PlatformDebugSink previous = nullptr;
};

TEST_P(GLLogTest, LineLevelAndResult)
{
    FakeAppLib library;
    library.Install();
    // The last error outlives a single test, so it is reset to keep one case from passing on the
    // value of another.
    SetLastGLError(0);
    const LogCase& c = GetParam();
    EXPECT_EQ(c.result, LogGLCode(c.level, c.text, c.error));
    EXPECT_EQ(c.error, GetLastGLError());
    const std::vector<tavik_test::FakeSent> sent = library.SentWithCode(MsgLog);
    if (!c.line || c.level < 0)
    {
        EXPECT_TRUE(sent.empty());
        // One check serves both cases. With an expected line, that line must be in the debug log;
        // with none, the search is for a line break, and finding none shows that no line was
        // written.
        EXPECT_EQ(c.line != nullptr, gDebugLog.find(c.line ? c.line : "\n") != std::string::npos)
            << gDebugLog;
        return;
    }
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(c.line, sent[0].Text);
    EXPECT_EQ(c.level, sent[0].Value);
    EXPECT_EQ(0, sent[0].TargetId);
}

// The result is the error code itself if there is one. Without an error it is 0 when a text was
// logged and 1 when there was nothing to log. The text goes in front of the code; an empty text is
// replaced by the "OpenGL error code" wording.
INSTANTIATE_TEST_SUITE_P(
    Lines, GLLogTest,
    ::testing::Values(LogCase{0, "", 0, 1, nullptr}, LogCase{0, "GL version: 3.3", 0, 0, "GL version: 3.3"},
                      LogCase{28, "", 0x502, 0x502, "OpenGL error code = 0x502"},
                      LogCase{0, "Draw", 0x501, 0x501, "Draw: Error code = 0x501"},
                      LogCase{-1, "to the debug log", 0x500, 0x500, "to the debug log: Error code = 0x500"}));

class GLHelperScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of the names matters: TearDown reads HOME from saved[0] and XDG_CONFIG_HOME
        // from saved[1]. Both are then pointed into the temporary folder, so the pictures do not
        // land in the real home folder.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
        {
            const char* value = std::getenv(name);
            // getenv returns null for a variable that is not set, and a std::string must not be
            // built from null.
            saved.push_back(value ? value : "");
        }
        ::setenv("HOME", folder.path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        library.Install();
    }
    void TearDown() override
    {
        ::setenv("HOME", saved[0].c_str(), 1);
        // A variable that was not set is removed again instead of being left behind as empty text.
        if (saved[1].empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved[1].c_str(), 1);
    }

    std::vector<std::string> Shots()
    {
        std::vector<std::string> names;
        // rfind with position 0 can match only at the start of the name, so this keeps the files
        // with that prefix. The iterator gives no fixed order, so a caller may rely on the first
        // entry only when there is just one.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.path().filename().string().rfind("View3D-Screenshot-", 0) == 0)
                names.push_back(entry.path().string());
        return names;
    }

    // Members are destroyed in reverse order: the renderer ends first, while the library and the
    // folder it may still use exist.
    TempFolder folder;
    std::vector<std::string> saved;
    FakeAppLib library;
    Renderer r;
};

TEST_F(GLHelperScreenshotTest, SavesTheViewportUprightAsPNGInTheDocumentsFolder)
{
    std::vector<std::pair<std::string, std::string>> reports;
    r->ScreenshotReport = [&](const VDString& path, const VDString& error)
    { reports.emplace_back(path.c_str(), error.c_str()); };
    r->Resize(40, 30);
    r->SaveScreenshot();
    EXPECT_EQ("readpixels 0 0 40 30", r->Text());
    // This list is taken before the further pictures below, so shots[0] still names the first
    // picture when it is loaded.
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(1u, shots.size());
    const std::string name = std::filesystem::path(shots[0]).filename().string();
    // "View3D-Screenshot-" + yyyy-mm-ddThh-mm-ss + ".png": no character that a file system refuses.
    EXPECT_EQ(18u + 19u + 4u, name.size()) << name;
    // The prefix takes 18 characters and the date 10, so the T stands at index 28 and the dash
    // after the hour at 31.
    EXPECT_EQ('T', name[18 + 10]) << name;
    EXPECT_EQ('-', name[18 + 13]) << name;
    EXPECT_EQ(std::string::npos, name.find_first_of(":\\*?\"<>|")) << name;
    EXPECT_EQ(".png", name.substr(name.size() - 4));
    // The user is told where it went.
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(shots[0], reports[0].first);
    EXPECT_EQ("", reports[0].second);
    // A second picture in the same second never replaces the first.
    r->SaveScreenshot();
    // Three pictures in quick succession are likely to share a time stamp, so their names have to
    // be told apart in some other way.
    r->SaveScreenshot();
    EXPECT_EQ(3u, Shots().size());

    wxImage image;
    ASSERT_TRUE(image.LoadFile(shots[0], wxBITMAP_TYPE_PNG));
    EXPECT_EQ(40, image.GetWidth());
    EXPECT_EQ(30, image.GetHeight());
    // The rows read from the bottom up stand the right way round.
    EXPECT_EQ(29, image.GetRed(0, 0));
    EXPECT_EQ(0, image.GetRed(0, 29));
    EXPECT_EQ(39, image.GetGreen(39, 0));
    EXPECT_TRUE(library.SentWithCode(MsgLog).empty());
}

TEST_F(GLHelperScreenshotTest, FailureIsLoggedAndWritesNothing)
{
    std::vector<std::string> errors;
    r->ScreenshotReport = [&](const VDString& path, const VDString& error)
    {
        // An empty path together with an error text marks failure; success above gave a path and
        // an empty error.
        EXPECT_TRUE(path.IsEmpty());
        errors.push_back(error.c_str());
    };
    r->Resize(40, 30);
    r->PixelsReadable = false;
    // The pending OpenGL error ends up in the log line, while the user's report gets a plain
    // sentence without the code.
    r->PendingGLError = 0x502;
    r->SaveScreenshot();
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(errors, std::vector<std::string>{"the picture could not be read from the graphics card"});
    const std::vector<tavik_test::FakeSent> sent = library.SentWithCode(MsgLog);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Could not generate screenshot: Error code = 0x502", sent[0].Text);

    // An empty window reads no pixels at all.
    r->Calls.clear();
    r->Resize(0, 0);
    r->SaveScreenshot();
    // Clearing the calls and getting no text shows that not even readpixels was called for a
    // window without area.
    EXPECT_EQ("", r->Text());
}

} // namespace
