// Scene scripts turned into the primitive stream of a recording renderer, the
// view commands they carry, and the files they include.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "GLRecordingHelper.h"
#include "TempFolder.h"
#include "platform/PlatformDebugOutput.h"

using tavik_test::GLRecordingHelper;
typedef tavik_test::RecordingRenderer Renderer;

namespace
{

// The stream of a script on a fresh renderer (frame scale 1, 1, 0.5).
std::string Stream(const char* script)
{
    // A new renderer for each script, so that no range, colour or open primitive of an earlier
    // script shows in the stream.
    Renderer r;
    r->RunSceneScript(script);
    return r->Text();
}

// A script and the calls it must cause, in order. Numbers after "begin" are the OpenGL primitive
// modes, such as 0 for points, 3 for a line strip and 4 for triangles.
struct StreamCase
{
    const char* name;
    const char* script;
    const char* stream; // without the leading "color 0 0 0 1; "
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

// Mapped coordinates are (value - low) / (high - low) - 0.5, times the frame scale. With "r 0 0 0
// 4 4 4" the point 1 2 3 becomes 1/4 - 0.5 = -0.25, then 0, then (3/4 - 0.5) * 0.5 = 0.125. An
// axis whose range is empty gives 0. Without a range only the scale applies, so z 0.4 becomes 0.2.
// In "p 0.5 # 0.4 glEnd" the '#' is read as an operand and starts no comment, so the glEnd behind
// it still runs and the stream has one "end" more.
const StreamCase kStreams[] = {
    {"EmptyOnlyClosesThePrimitive", "", "end"},
    {"MoveAndTwoLinesMakeOneStrip", "m 0 0 0 l 0.1 0 0 l 0.2 0.2 0",
     "restart; begin 3; vertex 0 0 0; vertex 0.1 0 0; vertex 0.2 0.2 0; end"},
    {"SecondMoveRestartsTheStrip", "m 0 0 0 l 0.1 0 0 m 0 0.1 0 l 0.1 0.1 0",
     "restart; begin 3; vertex 0 0 0; vertex 0.1 0 0; restart; vertex 0 0.1 0; vertex 0.1 0.1 0; end"},
    {"LineWithoutMoveContinues", "l 0.1 0 0 l 0.2 0 0", "begin 3; vertex 0.1 0 0; vertex 0.2 0 0; end"},
    {"PointsShareOnePrimitive", "p 0.1 0.2 0.4 p 0 0 0", "begin 0; vertex 0.1 0.2 0.2; vertex 0 0 0; end"},
    {"RangeMapsIntoTheFrame", "r 0 0 0 4 4 4 p 1 2 3", "begin 0; vertex -0.25 0 0.125; end"},
    {"EmptyRangeMapsToTheCentre", "r 0 0 0 0 4 4 p 7 2 3 sp 1 1 1 0.1",
     "begin 0; vertex 0 0 0.125; sphere 0 -0.25 -0.125 0.1 10; end"},
    {"SizesAreNotMapped", "r 0 0 0 10 10 10 sp 5 5 5 0.1 cb 10 5 5 0.2 cbd 5 5 0 0.1 0.2 0.3",
     "sphere 0 0 0 0.1 10; cube 0.5 0 0 0.2; box 0 0 -0.25 0.1 0.2 0.3; end"},
    {"AlphaWaitsForTheNextColour", "o 128", "end"},
    {"ColourIsDividedBy255", "o 255 c 255 0 51", "color 1 0 0.2 1; end"},
    {"GlColourIsNot", "glColor 1 0 0", "color 1 0 0 1; end"},
    {"TriangleCorners", "t 255 0 0 0 0 0 0 255 0 0.1 0 0 0 0 255 0 0.1 0",
     "color 1 0 0 1; begin 4; vertex 0 0 0; color 0 1 0 1; vertex 0.1 0 0; color 0 0 1 1; vertex 0 0.1 0; "
     "end"},
    {"QuadCorners", "q 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 1 0 0 0 0 0 1 0",
     "color 0 0 0 1; begin 7; vertex 0 0 0; color 0 0 0 1; vertex 1 0 0; color 0 0 0 1; vertex 1 1 0; "
     "color 0 0 0 1; vertex 0 1 0; end"},
    {"ModesEndEachOther", "p 0 0 0 m 0 0 0 l 0.1 0 0",
     "begin 0; vertex 0 0 0; restart; end; begin 3; vertex 0 0 0; vertex 0.1 0 0; end"},
    {"CommentLineIsSkipped", "# p 1 1 1\np 0.1 0 0", "begin 0; vertex 0.1 0 0; end"},
    {"CommentEndedByALineEndSkipsNothing", "#\np 0.1 0 0", "begin 0; vertex 0.1 0 0; end"},
    {"HashAsOperandReadsAsZero", "p 0.5 # 0.4 glEnd\np 0 0 0",
     "begin 0; vertex 0.5 0 0.2; end; begin 0; vertex 0 0 0; end"},
    {"EndAsOperandReadsAsZero", "p end 0.5 0.5 p 0.1 0 0", "begin 0; vertex 0 0.5 0.25; vertex 0.1 0 0; end"},
    {"EndStopsTheScript", "p 0 0 0 end p 1 1 1", "begin 0; vertex 0 0 0; end"},
    {"MissingOperandsReadAsZero", "p 0.5", "begin 0; vertex 0.5 0 0; end"},
    {"CommaIsADecimalPoint", "p 0,5 0 0", "begin 0; vertex 0.5 0 0; end"},
    {"UnknownWordsAreSkippedOneByOne", "pp 1 2 3 P 4 p 0 0 0", "begin 0; vertex 0 0 0; end"},
    {"TabsAndLineEndsSeparate", "p\t0.1\r\n0 \n 0", "begin 0; vertex 0.1 0 0; end"},
    {"BeginWithAModeName", "glBegin GL_TRIANGLES glVertex 1 2 3 glNormal 0 0 1 glEnd",
     "begin 4; vertex 1 2 3; normal 0 0 1; end; end"},
    {"BeginFollowedByALineEndBeginsNothing", "glBegin\nGL_TRIANGLES p 0 0 0", "begin 0; vertex 0 0 0; end"},
    {"BeginFollowedByATabBeginsNothing", "glBegin\tGL_LINES", "end"},
    {"BeginAtTheEndBeginsNothing", "glBegin", "end"},
    {"AnyBeginWordTakesAModeName",
     "glBeginFoo GL_QUADS glBegin GL_LINE_LOOP glBegin GL_BOGUS glBegin GL_TRIANGLE_FAN",
     "begin 7; begin 2; begin 6; end"},
    {"FixedBeginWords",
     "glBeginLines glBeginLineStrip glBeginPoints glBeginTriangles glBeginTriangleStrip glBeginQuads",
     "begin 1; begin 3; begin 0; begin 4; begin 5; begin 7; end"},
    {"GlVerticesAreNotMapped", "r 0 0 0 4 4 4 glVertex 4 4 4", "vertex 4 4 4; end"},
    {"GlState",
     "glFrontFace CW glFrontFace CCW glFrontFace UP glCullFace FRONT glCullFace BACK "
     "glCullFace FRONT_AND_BACK glCullFace SIDE glEnable CULL_FACE glDisable CULL_FACE glEnable FOG glClear",
     "frontface 2304; frontface 2305; cullface 1028; cullface 1029; cullface 1032; enable 2884; disable "
     "2884; "
     "clear; end"},
};

class GLSceneScriptStreamTest : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(GLSceneScriptStreamTest, RecordedPrimitives)
{
    // A run begins by setting opaque black, whatever the script contains. The rows leave this call
    // out, and it is put back here.
    EXPECT_EQ(std::string("color 0 0 0 1; ") + GetParam().stream, Stream(GetParam().script))
        << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GLSceneScriptStreamTest, ::testing::ValuesIn(kStreams));

TEST(GLSceneScript, AlphaIsExactlyTheOperandOver255)
{
    Renderer r;
    r->RunSceneScript("o 128 c 255 0 0");
    const auto colours = r->Named("color");
    // The first colour is the black that opens the run, so the script's own colour has index 1.
    ASSERT_EQ(2u, colours.size());
    EXPECT_EQ(1.0f, colours[1].Args[0]);
    // Compared without tolerance: the alpha has to be the float quotient 128 / 255, about 0.502,
    // not a value rounded on the way.
    EXPECT_EQ(128.0f / 255.0f, colours[1].Args[3]);
    // "c 1 0 0" is a very dark red, "glColor 1 0 0" full red.
    r->Calls.clear();
    // The run opens with black again, so index 1 is the "c" command and index 2 is "glColor".
    r->RunSceneScript("c 1 0 0 glColor 1 0 0");
    EXPECT_EQ(1.0f / 255.0f, r->Named("color")[1].Args[0]);
    EXPECT_EQ(1.0f, r->Named("color")[2].Args[0]);
}

TEST(GLSceneScript, EndingWithoutEndIsTheSameAsWithIt)
{
    // The three scripts stop inside an open primitive of points, a line strip and triangles. Each
    // has to be closed in the same way whether the word "end" or the end of the text stops the
    // script.
    for (const char* script : {"p 0 0 0", "m 0 0 0 l 1 1 1", "t 1 1 1 0 0 0 1 1 1 1 0 0 1 1 1 0 1 0"})
        EXPECT_EQ(Stream(script), Stream((std::string(script) + " end").c_str())) << script;
}

TEST(GLSceneScript, GridAndAxisFollowTheirOperand)
{
    Renderer r;
    r->SetColorSpace(0x4C616220); // 'Lab '
    const uint32_t start = r->GetOptions();
    // Both are shown from the start, so "on" changes nothing here. The operands "maybe" and "1"
    // must not turn anything off.
    r->RunSceneScript("grid on axis on grid maybe axis 1");
    EXPECT_EQ(start, r->GetOptions());
    r->RunSceneScript("grid off");
    EXPECT_EQ(start & ~kGLShowGrid, r->GetOptions());
    // The vertices come in pairs, two to a line, hence the division. They are there even while the
    // grid is switched off.
    EXPECT_EQ(24, r->GetAxes().GridVertices.GetCount() / 2);
    r->RunSceneScript("axis off grid on");
    // Turning the axes off adds three pairs to the grid, from 24 to 27, so the grid has to be
    // built again when the axes change.
    EXPECT_EQ(start & ~kGLShowAxes, r->GetOptions());
    EXPECT_EQ(27, r->GetAxes().GridVertices.GetCount() / 2) << "the grid follows the axes";
}

TEST(GLSceneScript, ViewCommandsReachTheCamera)
{
    Renderer r;
    GLCamera* camera = r->GetCamera();
    r->RunSceneScript("ps 2 z 90");
    // The operand is not the size itself: "ps 2" gives 10.
    EXPECT_EQ(10.0f, r->GetScriptPointSize());
    EXPECT_EQ(90.0, camera->GetFieldOfView());

    // A quarter turn about z (q and -q are the same turn).
    r->RunSceneScript("rotate 1.5707964 0 0 1");
    // A rotation is a quaternion with its scalar part last. A turn by 90 degrees has the sine and
    // cosine of 45 degrees in z and in the scalar part, both the root of 0.5.
    EXPECT_NEAR(std::sqrt(0.5), std::fabs(camera->GetRotation()[2]), 1e-6);
    EXPECT_NEAR(std::sqrt(0.5), std::fabs(camera->GetRotation()[3]), 1e-6);
    // An axis of length zero cannot be normalised. The command must leave the quarter turn as it
    // was and not fill the rotation with NaN.
    r->RunSceneScript("rotate 1 0 0 0");
    EXPECT_NEAR(std::sqrt(0.5), std::fabs(camera->GetRotation()[3]), 1e-6) << "no axis, no turn";
    r->RunSceneScript("reset");
    // A scalar part of 1 is the rotation by nothing, so the quarter turn is gone.
    EXPECT_EQ(1.0f, camera->GetRotation()[3]);

    r->RunSceneScript("glTranslate 1 2 3");
    // Row 2, column 3 holds the shift along z. The script's 3 is added to the start distance and
    // does not replace it.
    EXPECT_NEAR(3.0 + GLStartDistance(), camera->GetModelView().Get(2, 3), 1e-6);
    r->RunSceneScript("glRotate 3.1415927 0 1 0");
    // A half turn has the cosine of 90 degrees as its scalar part, which is 0.
    EXPECT_NEAR(0.0, camera->GetRotation()[3], 1e-6);
}

TEST(GLSceneScript, OutOfRangeNumbersLeaveTheViewUsable)
{
    Renderer r;
    GLCamera* camera = r->GetCamera();
    // 1e39 is above the largest float, about 3.4e38, and turns into infinity when narrowed to one.
    // Each command gets it in one operand: an angle, an axis, a shift or a field of view.
    r->RunSceneScript("rotate 1e39 0 0 1 rotate 1 1e39 0 0 glRotate 1e39 1 0 0 glTranslate 1e39 0 0 z 1e39");
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(std::isfinite(camera->GetRotation()[k]));
    EXPECT_EQ(45.0, camera->GetFieldOfView());
    // Exactly the start distance, so the bad shift was not applied in part.
    EXPECT_EQ(double(GLStartDistance()), camera->GetModelView().Get(2, 3));
}

// ---------------------------------------------------------------------------
// Included files

class GLSceneScriptIncludeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text is static and would otherwise still hold the messages of an earlier test.
        captured.clear();
        // The lambda captures nothing, so it cannot reach the fixture object; that is why the text
        // it appends to is static. The sink set before is kept so that TearDown() can put it back.
        previous = PlatformSetDebugOutputSink([](const char* text, size_t length)
                                              { captured.append(text, length); });
    }
    void TearDown() override { PlatformSetDebugOutputSink(previous); }

    // Works on the fixture's one renderer, unlike Stream(), and clears only the recorded calls.
    // The debug text is not cleared, so it adds up over several runs unless a test empties it.
    std::string Run(const std::string& script)
    {
        r->Calls.clear();
        r->RunSceneScript(script.c_str());
        return r->Text();
    }
    // The scripts in these files draw one point each, so the number of vertices tells how many of
    // them ran.
    int Vertices() const { return static_cast<int>(r->Named("vertex").size()); }

    static std::string captured;
    PlatformDebugSink previous = nullptr;
    TempFolder folder;
    Renderer r;
};

std::string GLSceneScriptIncludeTest::captured;

TEST_F(GLSceneScriptIncludeTest, IncludedFileRunsWithAFreshStateAndTheScriptGoesOn)
{
    // The file's point stays at 0.1 because the outer range does not apply inside. Afterwards 2 2
    // 2 lands in the centre, so the outer range is back in force, and no new colour shows, so the
    // file's alpha of 0 did not leak out.
    ASSERT_TRUE(folder.Put("part.txt", "o 0 p 0.1 0 0"));
    EXPECT_EQ("color 0 0 0 1; color 0 0 0 1; begin 0; vertex 0.1 0 0; end; begin 0; vertex 0 0 0; end",
              Run("r 0 0 0 4 4 4 x " + folder.File("part.txt") + " p 2 2 2"));
    EXPECT_TRUE(captured.empty()) << captured;
}

TEST_F(GLSceneScriptIncludeTest, FileThatIncludesItselfRunsOnce)
{
    const std::string self = folder.File("self.txt");
    // The point comes before the include, so it is drawn once even though the include after it is
    // refused.
    ASSERT_TRUE(folder.Put("self.txt", "p 0 0 0 x " + self));
    Run("x " + self);
    EXPECT_EQ(1, Vertices());
    EXPECT_NE(std::string::npos, captured.find("includes itself")) << captured;

    // Through another name for the same file, and through a second file.
    ASSERT_EQ(0, ::symlink(self.c_str(), folder.File("link.txt").c_str()));
    ASSERT_TRUE(folder.Put("a.txt", "p 0 0 0 x " + folder.File("b.txt")));
    ASSERT_TRUE(folder.Put("b.txt", "p 0 0 0 x " + folder.path + "/./a.txt"));
    Run("x " + folder.File("link.txt") + " x " + folder.File("a.txt"));
    // One point from self.txt through the link, one from a.txt and one from b.txt. The link and
    // the "/./" path are recognised as files already being read, so comparing the path texts would
    // not be enough.
    EXPECT_EQ(3, Vertices());
}

TEST_F(GLSceneScriptIncludeTest, IncludesNestEightDeep)
{
    // Ten files, each including the next. f0 to f7 draw their points, and f8 is refused as the
    // ninth level, so the missing f10 is never asked for.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(
            folder.Put("f" + std::to_string(i), "p 0 0 0 x " + folder.File("f" + std::to_string(i + 1))));
    Run("x " + folder.File("f0"));
    EXPECT_EQ(8, Vertices());
    EXPECT_NE(std::string::npos, captured.find("nested too deep")) << captured;

    // The same file twice in a row is no cycle.
    ASSERT_TRUE(folder.Put("leaf", "p 0 0 0"));
    // Only files still being read count for the cycle check. The first include is finished when
    // the second begins, so both run.
    Run("x " + folder.File("leaf") + " x " + folder.File("leaf"));
    EXPECT_EQ(2, Vertices());
}

TEST_F(GLSceneScriptIncludeTest, FilesThatCannotBeIncludedAreSkipped)
{
    // Opening a pipe for reading normally waits for a writer. There is none here, so an include
    // that simply opened it would hang the test.
    ASSERT_EQ(0, ::mkfifo(folder.File("pipe").c_str(), 0600));
    // /dev/zero can be opened but never ends, and "." is a folder; neither may be read as a
    // script.
    const char* const names[] = {"/dev/zero", "pipe", "missing.txt", ".", ""};
    for (const char* name : names)
    {
        captured.clear();
        const std::string path = *name == '/' ? name : folder.File(name);
        // A refused include is skipped together with its path, and the script goes on with the
        // point behind it.
        EXPECT_EQ("color 0 0 0 1; begin 0; vertex 0.1 0 0; end", Run("x " + path + " p 0.1 0 0")) << name;
        EXPECT_NE(std::string::npos, captured.find("not included")) << name;
    }
    captured.clear();
    // With no path at all the command is reported in the same way.
    Run("x");
    EXPECT_NE(std::string::npos, captured.find("not included"));
}

TEST_F(GLSceneScriptIncludeTest, FilesUpTo16MiBAreRead)
{
    const int64_t limit = 16 * 1024 * 1024;
    ASSERT_TRUE(folder.Put("big", "p 0.1 0 0\n"));
    // Growing the file this way fills it with zero bytes after the first line. At exactly the
    // limit it is still read, and the zeros add no vertices.
    ASSERT_EQ(0, ::truncate(folder.File("big").c_str(), limit));
    Run("x " + folder.File("big"));
    EXPECT_EQ(1, Vertices());

    // One byte more and the file is refused as a whole. Its first line is not run either, hence no
    // vertex.
    ASSERT_EQ(0, ::truncate(folder.File("big").c_str(), limit + 1));
    Run("x " + folder.File("big"));
    EXPECT_EQ(0, Vertices());
    EXPECT_NE(std::string::npos, captured.find("larger than 16 MiB")) << captured;
}

} // namespace
