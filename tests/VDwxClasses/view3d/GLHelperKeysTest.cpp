// The key table of the 3D view, with and without Ctrl and Alt.
#include <gtest/gtest.h>

#include <ostream>

#include <wx/event.h>

#include "GLRecordingHelper.h"


namespace
{

// One row of the table: the state before the key, the key itself, and the changes expected from
// it. The expectations are differences and not final values, so a row need not know the renderer's
// other defaults.
struct KeyCase
{
    const char* name;
    int code;
    bool ctrl, alt;
    int startDisplay; // display mode set before the key: 1 cubes, 2 spheres, 3 points
    bool startLines;  // outlines instead of filled polygons before the key
    // Compared with the exclusive or of the options before and after, so a bit that is turned on
    // and one that is turned off both appear here.
    uint32_t flipped; // option bits that the key changes
    float zoom;       // zoom change in percent
    float size;       // point size change
    bool screenshot;
    // True if the handler skipped the event. A key can be consumed without any effect: '-' alone
    // is, while '+' alone is passed on.
    bool passedOn;
};

// Found by googletest through the argument's namespace, so it has to stay in the same one as
// KeyCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each display mode has its own bit. A change of mode clears one and sets another, so two bits
// flip.
const uint32_t kPointsToCubes = kGLDisplayPoints | kGLDisplayCubes;
const uint32_t kPointsToSpheres = kGLDisplayPoints | kGLDisplaySpheres;
const uint32_t kCubesToSpheres = kGLDisplayCubes | kGLDisplaySpheres;
const uint32_t kShading = kGLUseColour | kGLLighting; // both set at the start

// The start state is chosen so that the key has something to change: '3' starts from cubes, Alt+S
// from spheres and 'F' from outlines. Ctrl+C flips nothing because colour and lighting are already
// on. The rows with both modifiers show which one wins: Ctrl for plus, where the view zooms and
// the points keep their size, but Alt for C, L and S, where Ctrl+Alt+S selects points and saves no
// screenshot.
const KeyCase kKeys[] = {
    // name, code, ctrl, alt, display, lines, flipped, zoom, size, screenshot, passed on
    {"PlusAlone", '+', false, false, 3, false, 0, 0, 0, false, true},
    {"CtrlEqualsZoomsIn", '=', true, false, 3, false, 0, 1, 0, false, false},
    {"AltPadAddGrowsPoints", WXK_NUMPAD_ADD, false, true, 3, false, 0, 0, 0.1f, false, false},
    {"CtrlAltAddZoomsIn", WXK_ADD, true, true, 3, false, 0, 1, 0, false, false},
    {"MinusAloneIsConsumed", '-', false, false, 3, false, 0, 0, 0, false, false},
    {"CtrlPadSubtractZoomsOut", WXK_NUMPAD_SUBTRACT, true, false, 3, false, 0, -1, 0, false, false},
    {"AltSubtractShrinksPoints", WXK_SUBTRACT, false, true, 3, false, 0, 0, -0.1f, false, false},
    {"SlashAlone", '/', false, false, 3, false, 0, 0, 0, false, false},
    {"CtrlSlash", '/', true, false, 3, false, 0, 0, 0, false, false},
    {"AltPadDivideStepsShading", WXK_NUMPAD_DIVIDE, false, true, 3, false, kShading, 0, 0, false, false},
    {"CtrlAltDivideStepsShading", WXK_DIVIDE, true, true, 3, false, kShading, 0, 0, false, false},
    {"ZeroStepsTheDisplayMode", '0', false, false, 3, false, kPointsToCubes, 0, 0, false, false},
    {"OneSelectsCubes", '1', false, false, 3, false, kPointsToCubes, 0, 0, false, false},
    {"PadTwoSelectsSpheres", WXK_NUMPAD2, false, false, 3, false, kPointsToSpheres, 0, 0, false, false},
    {"ThreeSelectsPoints", '3', false, false, 1, false, kPointsToCubes, 0, 0, false, false},
    {"PadDownIsNoDigit", WXK_NUMPAD_DOWN, false, false, 3, false, 0, 0, 0, false, true},
    {"PadEndIsNoDigit", WXK_NUMPAD_END, false, false, 3, false, 0, 0, 0, false, true},
    {"CtrlTwoSelectsColourOnly", '2', true, false, 3, false, kGLLighting, 0, 0, false, false},
    {"CtrlAltOneSelectsNoShading", WXK_NUMPAD1, true, true, 3, false, kShading, 0, 0, false, false},
    {"AltDigitDoesNothing", '1', false, true, 3, false, 0, 0, 0, false, false},
    {"BAlone", 'B', false, false, 3, false, 0, 0, 0, false, false},
    {"CtrlBTurnsShadingOff", 'B', true, false, 3, false, kShading, 0, 0, false, false},
    {"CtrlAltBTurnsShadingOff", 'B', true, true, 3, false, kShading, 0, 0, false, false},
    {"CAlone", 'C', false, false, 3, false, 0, 0, 0, false, false},
    {"CtrlCColourAndLighting", 'C', true, false, 3, false, 0, 0, 0, false, false},
    {"AltCSelectsSpheres", 'C', false, true, 3, false, kPointsToSpheres, 0, 0, false, false},
    {"CtrlAltCSelectsSpheres", 'C', true, true, 3, false, kPointsToSpheres, 0, 0, false, false},
    {"FFills", 'F', false, false, 3, true, kGLFillPolygons, 0, 0, false, false},
    {"CtrlAltFFills", 'F', true, true, 3, true, kGLFillPolygons, 0, 0, false, false},
    {"LOutlines", 'L', false, false, 3, false, kGLFillPolygons, 0, 0, false, false},
    {"CtrlL", 'L', true, false, 3, false, 0, 0, 0, false, false},
    {"AltLFlipsLighting", 'L', false, true, 3, false, kGLLighting, 0, 0, false, false},
    {"CtrlAltLFlipsLighting", 'L', true, true, 3, false, kGLLighting, 0, 0, false, false},
    {"PAlone", 'P', false, false, 3, false, 0, 0, 0, false, false},
    {"AltPSelectsCubes", 'P', false, true, 3, false, kPointsToCubes, 0, 0, false, false},
    {"SAlone", 'S', false, false, 2, false, 0, 0, 0, false, false},
    {"CtrlSSavesAScreenshot", 'S', true, false, 2, false, 0, 0, 0, true, false},
    {"AltSSelectsPoints", 'S', false, true, 2, false, kPointsToSpheres, 0, 0, false, false},
    {"CtrlAltSSelectsPoints", 'S', true, true, 2, false, kPointsToSpheres, 0, 0, false, false},
    {"TFlipsTracking", 'T', false, false, 3, false, kGLScissorPick, 0, 0, false, false},
    {"CtrlTFlipsTracking", 'T', true, false, 3, false, kGLScissorPick, 0, 0, false, false},
    {"PadEqualsAlone", WXK_NUMPAD_EQUAL, false, false, 2, false, 0, 0, 0, false, false},
    {"AltPadEqualsStepsTheDisplayMode", WXK_NUMPAD_EQUAL, false, true, 2, false, kPointsToSpheres, 0, 0,
     false, false},
    {"OtherKeysPassOn", 'X', true, true, 3, false, 0, 0, 0, false, true},
    {"FunctionKeysPassOn", WXK_F5, false, false, 3, false, 0, 0, 0, false, true},
};

class GLHelperKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(GLHelperKeyTest, KeyTable)
{
    const KeyCase& c = GetParam();
    tavik_test::RecordingRenderer r;
    // Leaves room above the start size of 2, so that the step of 0.1 is not cut off by the
    // maximum.
    r->SetMaxPointSize(10);
    r->SetPointSize(2);
    r->SetDisplayMode(c.startDisplay);
    if (c.startLines)
        r->SetPolygonMode(kGLLine);
    // Taken after the start state is set, so that only the key's own changes show in the
    // differences.
    const uint32_t before = r->GetOptions();
    const float zoom = r->GetZoom();
    // Drops what the preparation recorded; a "readpixels" found later must come from the key.
    r->Calls.clear();

    // A new event is not skipped, so GetSkipped() is true afterwards only if OnKey() called
    // Skip().
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = c.code;
    event.SetControlDown(c.ctrl);
    event.SetAltDown(c.alt);
    r->OnKey(event);

    // Fails on a missing change as well as on an extra one. From points to cubes, for example,
    // exactly these two bits must differ and the shading bits must not.
    EXPECT_EQ(c.flipped, r->GetOptions() ^ before);
    EXPECT_NEAR(c.zoom, r->GetZoom() - zoom, 1e-4);
    // A tolerance is needed because 2.1 has no exact float value: the difference comes out near
    // 0.0999999.
    EXPECT_NEAR(c.size, r->GetPointSize() - 2, 1e-6);
    // Reading the pixels back is the visible sign of a screenshot in the recorded calls.
    EXPECT_EQ(c.screenshot, !r->Named("readpixels").empty());
    EXPECT_EQ(c.passedOn, event.GetSkipped());
    EXPECT_EQ(0, r->SceneBuilds) << "keys change options; the pane repaints";
}

// The tests are numbered by row, so inserting a row in the middle renumbers those after it. The
// name printed with a failure stays the same.
INSTANTIATE_TEST_SUITE_P(Keys, GLHelperKeyTest, ::testing::ValuesIn(kKeys));

TEST(GLHelperKeys, CtrlPlusStopsAtTheClampedEnd)
{
    tavik_test::RecordingRenderer r;
    r->SetZoomClamp(true);
    // Half a percent below the end: a full step of 1 would lead to 100.5, so the first key press
    // already has to be cut to 100. The second must then change nothing.
    r->SetZoom(99.5f);
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = '+';
    event.SetControlDown(true);
    r->OnKey(event);
    r->OnKey(event);
    // The near end of the range is distance -0.1. It is compared exactly because the clamp must
    // land on the end itself, while the zoom in percent is allowed a rounding error.
    EXPECT_EQ(-0.1f, r->GetCamera()->GetDistance());
    EXPECT_NEAR(100.0, r->GetZoom(), 1e-4);
}

} // namespace
