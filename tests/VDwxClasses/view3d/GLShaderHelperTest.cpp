// The shader path of the 3D colour view on Mesa's core 3.3 context: its
// meshes and their recording, its lighting switches, and what both paths
// must draw and pick alike.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <string>
#include <vector>

#include "GLPaneFixture.h"
#include "view3d/GLShaderData.h"
#include "view3d/GLShaderHelper.h"
#include "view3d/GLShaderProgram.h"

using namespace tavik_test;

namespace
{

// Tests of the shader renderer that call OpenGL directly. Shader() has to run first in a test, as
// it shows the pane and makes its context current.
class ShaderTest : public PaneTest
{
protected:
    // Stops the test by an exception when the pane has another renderer, since a reference cannot
    // be null. The failed expectation before it names the reason in the report.
    GLShaderHelper& Shader()
    {
        ShowPane();
        GLShaderHelper* shader = dynamic_cast<GLShaderHelper*>(pane->GetRenderer());
        EXPECT_NE(nullptr, shader) << "Mesa offers a core 3.3 context";
        if (!shader)
            throw std::runtime_error("no shader renderer");
        // The tests go on to call glIsBuffer, glGetError and glGetUniformiv themselves, and these
        // act on whichever context is current.
        pane->MakeCurrent();
        return *shader;
    }
    // Counts the restart marks among the first indexCount staged indices. The staging arrays
    // belong to no single object, so the answer is about the mesh recorded last: ask before
    // anything else is recorded.
    static int Restarts(int indexCount)
    {
        int restarts = 0;
        for (int i = 0; i < indexCount; ++i)
            restarts += GLStagingIndices()[i] == kGLRestartIndex;
        return restarts;
    }
    // Reads the light mode back from the program object itself, as the first component of
    // miscParams. If the uniform cannot be read, the values stay at -1, which matches neither
    // light mode 0 nor 1, so the comparison fails.
    static int LightModeOf(GLShaderProgram& program)
    {
        GLint values[3] = {-1, -1, -1};
        glGetUniformiv(program.GetProgramName(), program.GetUniformLocation("miscParams"), values);
        return values[0];
    }
};

// In a strip mesh each index is either a vertex or a restart, so indices less restarts give the
// vertices: 16512 - 128 = 16384 = 4 * 64 * 64 for 64 slices. At the cap of 127 slices it is 64770
// - 254 = 64516 = 4 * 127 * 127. The box is one strip without a restart: its 12 triangles need 12
// + 2 = 14 vertices.
TEST_F(ShaderTest, MeshesHaveTheirVertexAndIndexCounts)
{
    Shader();
    struct Case
    {
        const char* Name;
        std::function<void(GLShaderData&)> Build;
        int Vertices, Indices, Restarts;
    };
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Case cases[] = {
        {"quad",
         [&](GLShaderData& d)
         {
             // A call without a vertex opens the primitive, and the one with kGLNoPrimitive after
             // the corners finishes the object. The four corners are stored as six vertices, as
             // the two triangles do not share any.
             d.Record(kGLQuads, nullptr, 0);
             for (const auto& c : corners)
                 d.Record(kGLQuads, c, 3);
             d.Record(kGLNoPrimitive, nullptr, 0);
         },
         6, 6, 0},
        {"box", [](GLShaderData& d) { BuildBoxMesh(d, 0, 0, 0, 1, 1, 1); }, 14, 14, 0},
        {"sphere of 64 slices", [](GLShaderData& d) { BuildSphereMesh(d, 0, 0, 0, 1, 64); }, 16384, 16512,
         128},
        {"sphere of 200 slices, kept at 127", [](GLShaderData& d) { BuildSphereMesh(d, 0, 0, 0, 1, 200); },
         4 * 127 * 127, 254 * 255, 254},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        GLShaderData data;
        data.SetMode(kGLTriangleStrip);
        c.Build(data);
        EXPECT_TRUE(data.IsFinished());
        EXPECT_EQ(c.Vertices, data.GetVertexCount());
        EXPECT_EQ(c.Indices, data.GetIndexCount());
        // Checked before the next case records, which would overwrite the staged indices.
        EXPECT_EQ(c.Restarts, Restarts(data.GetIndexCount()));
        EXPECT_EQ(GL_NO_ERROR, glGetError());
    }
    // The quad (a, b, c, d) is the triangles (a, b, c) and (a, c, d).
    GLShaderData quad;
    // Recorded once more because the staging arrays now hold the last sphere. No mode is set
    // beforehand, so the triangles mode found below comes from recording quads.
    quad.Record(kGLQuads, nullptr, 0);
    for (const auto& c : corners)
        quad.Record(kGLQuads, c, 3);
    quad.Record(kGLNoPrimitive, nullptr, 0);
    EXPECT_EQ(kGLTriangles, quad.GetMode());
    // Staged vertex number to corner number: vertices 3, 4 and 5 must repeat corners 0 and 2 and
    // then add corner 3.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int v = 0; v < 6; ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(corners[order[v]][k], GLStagingPositions()[3 * v + k]) << "vertex " << v;
}

// An object takes at most kGLMostIndices indices; a longer primitive goes on in a second object,
// which must repeat the vertices that the next line or triangle still needs. A triangle strip
// needs its last two, a line strip its last one. For separate triangles and lines it is the
// unfinished rest, so the 2 and 0 below hold for a limit that is even and leaves 2 when divided by
// 3. Another limit changes these numbers.
TEST_F(ShaderTest, AFullObjectHandsWhatContinuesItsPrimitiveToTheNext)
{
    GLShaderHelper& r = Shader();
    struct Case
    {
        int Mode;
        int Carried; // vertices of the full object that start the next
    };
    for (const Case& c :
         {Case{kGLTriangleStrip, 2}, Case{kGLLineStrip, 1}, Case{kGLTriangles, 2}, Case{kGLLines, 0}})
    {
        SCOPED_TRACE(c.Mode);
        r.SetSceneScript(""); // no script objects
        const float blue[4] = {0, 0, 1, 1};
        r.SetColor(blue);
        r.BeginPrimitive(c.Mode);
        // Two more than fit, so the second object is begun but is far from full.
        const int total = kGLMostIndices + 2;
        for (int i = 0; i < total; ++i)
            r.AddVertex(static_cast<float>(i), 0, 0);
        // The second object exists while the primitive is still open. The checks below index both
        // objects, hence the assertion.
        ASSERT_EQ(2u, r.GetScriptObjects().size());
        const GLShaderData& first = *r.GetScriptObjects()[0];
        EXPECT_TRUE(first.IsFinished());
        // The carried vertices are copied, not moved: the first object keeps its full count.
        EXPECT_EQ(kGLMostIndices, first.GetIndexCount());
        // The open object in the staging arrays: the carried vertices, then
        // the two that did not fit.
        EXPECT_EQ(c.Carried + 2, GLStagingVertexCount());
        // Each vertex has its number in the run as x. With M for the limit, a triangle strip must
        // have M-2, M-1, M, M+1 staged here, and separate lines just M, M+1.
        for (int v = 0; v < c.Carried + 2; ++v)
        {
            EXPECT_EQ(static_cast<float>(kGLMostIndices - c.Carried + v), GLStagingPositions()[3 * v]) << v;
            // Component 2 of the four is blue: carried vertices must bring their colour along, not
            // just their position.
            EXPECT_EQ(1.0f, GLStagingColours()[4 * v + 2]);
        }
        // Closes the second object, whose mode and count are then read from the object instead of
        // the staging arrays.
        r.EndPrimitive();
        EXPECT_EQ(c.Mode, r.GetScriptObjects()[1]->GetMode());
        EXPECT_EQ(c.Carried + 2, r.GetScriptObjects()[1]->GetIndexCount());
    }
}

TEST_F(ShaderTest, AFinishedObjectIgnoresFurtherCalls)
{
    GLShaderHelper& r = Shader();
    r.SetSceneScript("");
    r.BeginPrimitive(kGLLineStrip);
    r.AddVertex(0, 0, 0);
    r.AddVertex(1, 0, 0);
    r.EndPrimitive();
    GLShaderData& object = *r.GetScriptObjects()[0];
    // An upload replaces the vertex array by another one, as ASecondUploadDeletesTheFirstBuffers
    // checks, so an unchanged name below shows that none took place.
    const uint32_t array = object.GetVertexArray();
    const float vertex[3] = {2, 0, 0};
    EXPECT_FALSE(object.Record(kGLLineStrip, vertex, 3));
    EXPECT_FALSE(object.Record(kGLNormalArray, vertex, 3));
    object.Record(kGLLineStrip, nullptr, 0); // a restart
    object.Record(kGLNoPrimitive, nullptr, 0);
    // Still the two vertices of the line: neither the refused vertex nor an index for the restart
    // was added.
    EXPECT_EQ(2, object.GetIndexCount());
    EXPECT_EQ(array, object.GetVertexArray()) << "not uploaded again";

    // A vertex after the end starts a new object of the same mode.
    r.AddVertex(3, 0, 0);
    ASSERT_EQ(2u, r.GetScriptObjects().size());
    EXPECT_EQ(kGLLineStrip, r.GetScriptObjects()[1]->GetMode());
    // Nothing is carried over here, unlike from a full line strip, which hands on its last vertex.
    // After EndPrimitive the new vertex stands alone in the staging arrays.
    EXPECT_EQ(1, GLStagingVertexCount());
    EXPECT_EQ(3.0f, GLStagingPositions()[0]);
}

// Without the deletion every rebuilt mesh would leave its old buffers behind in the context.
TEST_F(ShaderTest, ASecondUploadDeletesTheFirstBuffers)
{
    Shader();
    GLShaderData data;
    data.SetMode(kGLTriangleStrip);
    BuildBoxMesh(data, 0, 0, 0, 1, 1, 1);
    const GLuint array = data.GetVertexArray(), buffer = data.GetPositionBuffer();
    // OpenGL reports a name as a vertex array or buffer once it has been bound, so these two also
    // show that the box was really uploaded.
    ASSERT_TRUE(glIsVertexArray(array));
    ASSERT_TRUE(glIsBuffer(buffer));
    // The object is finished by now and would ignore a plain Record, yet a mesh builder may fill
    // it anew.
    BuildSphereMesh(data, 0, 0, 0, 1, 8);
    EXPECT_FALSE(glIsVertexArray(array));
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_TRUE(glIsVertexArray(data.GetVertexArray()));
}

TEST_F(ShaderTest, PointsAreNeverLitAndOtherMeshesFollowTheLightingFlag)
{
    GLShaderHelper& r = Shader();
    SendPoints(RedAt(0, 0, 0));
    struct Case
    {
        int DisplayMode;
        bool Lighting;
        int LightMode;
    };
    // The light mode is 1 when the lighting flag is on and the cloud is drawn as solids. The order
    // of the cases takes it from 0 to 1 and back to 0, so a value left over from the case before
    // would be noticed.
    for (const Case& c :
         {Case{3, true, 0}, Case{1, true, 1}, Case{2, true, 1}, Case{1, false, 0}, Case{3, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "display mode " << c.DisplayMode << ", lighting " << c.Lighting);
        // Shading mode 3 switches the lighting on, mode 2 leaves it off.
        r.SetShadingMode(c.Lighting ? 3 : 2);
        r.SetDisplayMode(c.DisplayMode);
        EXPECT_EQ(c.LightMode, r.GetLightMode());
        // The renderer's own value and the one in the program are checked apart: the uniform is
        // what the drawing follows, and it must not lag behind.
        GLShaderProgram& lit = r.GetProgram(kGLLitProgram);
        lit.Use();
        EXPECT_EQ(c.LightMode, LightModeOf(lit));
        lit.Unuse();
    }
}

// The axes share the colour program with the script objects, so drawing them has to switch its
// light off and then put the stored mode back. The watcher looks at the uniform in the middle of
// the frame, the last check after it.
TEST_F(ShaderTest, AxesAreDrawnUnlitAndTheStoredLightModeComesBack)
{
    GLShaderHelper& r = Shader();
    SendPoints(RedAt(0, 0, 0));
    pane->SetOptions(kGLShowAxes | kGLShowGrid, 1);
    r.SetShadingMode(3);
    r.SetDisplayMode(1);
    // If the light were off from the start, an unlit axis would prove nothing.
    ASSERT_EQ(1, r.GetLightMode());
    GLShaderProgram& colour = r.GetProgram(kGLColourProgram);
    std::vector<int> atAxes;
    r.SetAxisDrawWatcher([&] { atAxes.push_back(LightModeOf(colour)); });
    Frame();
    // The watcher refers to local variables of this test, so it must be gone before they are.
    r.SetAxisDrawWatcher(nullptr);
    // One entry of 0: the axes were drawn once in the frame, and without light.
    EXPECT_EQ(std::vector<int>{0}, atAxes);
    colour.Use();
    EXPECT_EQ(1, LightModeOf(colour)) << "script objects are lit again";
    colour.Unuse();
}

// ---------------------------------------------------------------------------
// Both paths draw and pick alike.

class PathPixelTest : public PanePathTest
{
protected:
    int CountPixels(const wxImage& image, const std::function<bool(const wxColour&)>& wanted)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += wanted(At(image, x, y));
        return count;
    }
    // The parameter is true for the fixed-function path. The renderer is on the right path if
    // being no shader helper agrees with that; otherwise a fallback could let one path be tested
    // twice.
    bool OnPath(VDwx3DColorPane::GLHelper& r)
    {
        return (dynamic_cast<GLShaderHelper*>(&r) == nullptr) == GetParam();
    }
};

TEST_P(PathPixelTest, APickedPointIsOutlinedDarkOverLightAndLightOverDark)
{
    struct Case
    {
        const char* Name;
        ColorPoint3D Point;
        bool DarkOutline;
    };
    const Case cases[] = {
        {"white point, L* above 50", ColorPoint3D{255, 255, 255, 0, 0, 0}, true},
        {"navy point, L* below 50", ColorPoint3D{0, 0, 100, 0, 0, 0}, false},
    };
    VDwx3DColorPane::GLHelper& r = ShowPane();
    ASSERT_TRUE(OnPath(r));
    const wxSize size = pane->GetPixelSize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SendPoints({c.Point});
        PlainScene(r);
        r.SetDisplayMode(1);
        r.SetPointSize(20);
        const wxColour point(c.Point.R, c.Point.G, c.Point.B);
        // An outline pixel is one that has neither the exact colour of the point nor that of the
        // background. This works because the plain scene shows no other colours, which the count
        // of 0 before the pick confirms.
        auto outline = [&](const wxColour& pixel) { return pixel != point && pixel != kBackground; };
        // A pick near the corner hits nothing; in the second case it also takes away the pick left
        // by the first.
        r.PickPoint(3, 3);
        EXPECT_EQ(0, CountPixels(Frame(), outline)) << "not picked";
        ASSERT_EQ(0, r.PickPoint(size.x / 2, size.y / 2));
        const wxImage picked = Frame();
        EXPECT_GT(CountPixels(picked, outline), 5);
        // Half-opaque black darkens the white point (255) and the
        // background (192) to 128 and 96; half-opaque white lightens the navy
        // point and the background to 127 and 224 in red.
        const int wrongShade = CountPixels(
            picked, [&](const wxColour& pixel)
            { return outline(pixel) && (c.DarkOutline ? pixel.Red() >= 192 : pixel.Red() < 100); });
        // Red alone tells the shades apart. Dark outlines give 128 and 96, below the limit of 192;
        // light ones give 127 and 224, above the limit of 100.
        EXPECT_EQ(0, wrongShade);
    }
}

// Both points lie at the same place, so hiding one must uncover the other. The message carries the
// indices as text and replaces the earlier list: after "0" the point 1 is back.
TEST_P(PathPixelTest, HiddenPointsAreNeitherDrawnNorPicked)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    ASSERT_TRUE(OnPath(r));
    const wxColour blue(0, 0, 255);
    SendPoints({ColorPoint3D{255, 0, 0, 0, 0, 0}, ColorPoint3D{0, 0, 255, 0, 0, 0}});
    PlainScene(r);
    r.SetDisplayMode(1);
    struct Case
    {
        const char* Hidden;
        int Picked;
        wxColour Centre;
    };
    const wxSize size = pane->GetPixelSize();
    for (const Case& c : {Case{"1", 0, kRed}, Case{"0", 1, blue}, Case{"0 1", -1, kBackground}})
    {
        SCOPED_TRACE(c.Hidden);
        library.SendToUI(VDCommMessage(Msg3DViewHiddenPoints, 0, 0, c.Hidden));
        const wxImage image = Frame();
        EXPECT_EQ(c.Centre, At(image, size.x / 2, size.y / 2));
        // Both ways of picking must skip hidden points. The option call takes 1 for on and 0 for
        // off, so the mask is turned into one of these.
        for (uint32_t tracking : {0u, kGLScissorPick})
        {
            r.SetOptions(kGLScissorPick, tracking ? 1 : 0);
            EXPECT_EQ(c.Picked, r.PickPoint(size.x / 2, size.y / 2)) << (tracking ? "colour pick" : "ray");
        }
    }
}

// The point sits away from the origin, because the half turn about z would leave a point at the
// origin in place. The view is changed after the last frame, so a pick that relied on the drawn
// picture would look in the old place.
TEST_P(PathPixelTest, AColourPickUsesTheViewAsItIsNotAsLastDrawn)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    ASSERT_TRUE(OnPath(r));
    SendPoints({ColorPoint3D{255, 0, 0, 0.3f, 0.3f, 0.3f}});
    PlainScene(r);
    r.SetDisplayMode(1);
    r.SetOptions(kGLScissorPick, 1);
    Frame();
    r.Rotate(VDVector(4, 0, 3.14159265, 0, 0, 1));
    r.SetZoom(80);
    // Where the point is now, by the ray (no frame drawn since).
    const wxSize size = pane->GetPixelSize();
    r.SetOptions(kGLScissorPick, 0);
    // Probes every second pixel with the ray and takes the mean of the hits. A cube's outline is
    // convex, so the mean lies within it.
    long sumX = 0, sumY = 0, hits = 0;
    for (int y = 0; y < size.y; y += 2)
        for (int x = 0; x < size.x; x += 2)
            if (r.HitTestPoint(x, y) == 0)
                sumX += x, sumY += y, ++hits;
    ASSERT_GT(hits, 0);
    r.SetOptions(kGLScissorPick, 1);
    EXPECT_EQ(0, r.PickPoint(int(sumX / hits), int(sumY / hits)));
}

// Depth has to decide what is seen, not the order of sending. The pair is placed along each axis
// in turn, since one of them must line the points up behind each other.
TEST_P(PathPixelTest, TheNearerPointCoversTheFartherInEitherOrder)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    ASSERT_TRUE(OnPath(r));
    const wxSize size = pane->GetPixelSize();
    int overlapping = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int mode : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "axis " << axis << ", display mode " << mode);
            ColorPoint3D a{255, 0, 0, 0, 0, 0}, b{0, 0, 255, 0, 0, 0};
            (&a.X)[axis] = 0.3f;
            (&b.X)[axis] = -0.3f;
            wxColour centre[2];
            for (int order = 0; order < 2; ++order)
            {
                SendPoints(order == 0 ? std::vector<ColorPoint3D>{a, b} : std::vector<ColorPoint3D>{b, a});
                PlainScene(r);
                r.SetDisplayMode(mode);
                r.SetPointSize(20);
                centre[order] = At(Frame(), size.x / 2, size.y / 2);
            }
            EXPECT_EQ(centre[0], centre[1]);
            // When neither point covers the centre, both orders show the background and agree for
            // no reason. Counting the other cases makes sure that some comparison had a point in
            // it.
            overlapping += centre[0] != kBackground;
        }
    EXPECT_GT(overlapping, 0) << "one axis runs along the view";
}

TEST_P(PathPixelTest, ScriptSolidsTakeTheScriptColour)
{
    VDwx3DColorPane::GLHelper& r = ShowPane();
    ASSERT_TRUE(OnPath(r));
    PlainScene(r);
    const wxSize size = pane->GetPixelSize();
    for (const char* solid : {"cb 0 0 0 0.2", "sp 0 0 0 0.2", "cbd 0 0 0 0.4 0.4 0.4"})
    {
        SCOPED_TRACE(solid);
        pane->SetSceneScript(VDString("c 0 0 255 ") + solid);
        const wxColour centre = At(Frame(), size.x / 2, size.y / 2);
        // Limits instead of an exact colour let the blue be shaded, down to 101, while a white or
        // grey solid fails on red and green.
        EXPECT_LT(centre.Red(), 40);
        EXPECT_LT(centre.Green(), 40);
        EXPECT_GT(centre.Blue(), 100);
    }
}

// Bool() runs each test twice: false is the shader path, true the fixed-function one.
INSTANTIATE_TEST_SUITE_P(Paths, PathPixelTest, ::testing::Bool(), PathName);

} // namespace

namespace
{
// The unlit cloud has its own program: in points and in unlit solid modes it draws exactly the
// pixels the lit program draws with its light off (the program it stands in for, and the one
// used when it does not link).
TEST_F(ShaderTest, TheUnlitProgramDrawsTheLitProgramsPixelsWithTheLightOff)
{
    GLShaderHelper& r = Shader();
    std::vector<ColorPoint3D> cloud;
    // The remainders by 13, 7 and 11 repeat together after 1001 points, so the 600 positions are
    // all different. They stay between -0.5 and 0.5.
    for (int i = 0; i < 600; ++i)
        cloud.push_back(ColorPoint3D{float(i * 37 % 256), float(i * 91 % 256), float(i * 53 % 256),
                                     float(i % 13) / 13 - 0.5f, float(i % 7) / 7 - 0.5f,
                                     float(i % 11) / 11 - 0.5f});
    SendPoints(cloud);
    PlainScene(r);
    for (int mode : {3, 1})
    {
        SCOPED_TRACE(testing::Message() << "display mode " << mode);
        r.SetDisplayMode(mode);
        // Built in each round because the round before deleted it. If it did not link, the first
        // frame would use the lit program too and the comparison would be of that program with
        // itself.
        ASSERT_TRUE(r.GetProgram(kGLUnlitProgram).Build());
        ASSERT_TRUE(r.GetProgram(kGLUnlitProgram).IsLinked());
        // Linking puts a program's uniforms back to their initial values, so the point size is
        // announced again after the build.
        r.OnPointSizeChanged();
        const wxImage unlit = Frame();
        // With the unlit program gone, the next frame has to fall back on the lit one.
        r.GetProgram(kGLUnlitProgram).DeleteProgram();
        const wxImage lit = Frame();
        ASSERT_TRUE(unlit.IsOk() && lit.IsOk());
        ASSERT_EQ(unlit.GetSize(), lit.GetSize());
        int drawn = 0, differing = 0;
        for (int y = 0; y < lit.GetHeight(); ++y)
            for (int x = 0; x < lit.GetWidth(); ++x)
            {
                drawn += At(lit, x, y) != kBackground;
                differing += At(lit, x, y) != At(unlit, x, y);
            }
        // Two empty frames would also be equal, so enough of the cloud must be visible.
        EXPECT_GT(drawn, 1000);
        EXPECT_EQ(differing, 0);
    }
}
} // namespace
