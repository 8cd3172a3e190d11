/*
 * Draws the 3D view with shader programs: the point cloud as copies of one small mesh, and the
 * script's objects, the axes and the labels as vertex arrays of their own. Changes clear the
 * object lists or mark the instance buffers stale; BuildScene fills the lists that are empty, and
 * UploadInstances refills the buffers at the next draw or pick. Drawing and picking share the same
 * positions and differ in the colour buffer they bind. The OpenGL context must be current
 * throughout, from construction to destruction.
 */
#include "view3d/GLShaderHelper.h"

#include <algorithm>

#include <GL/glew.h>

#include "view3d/GLLegacyHelper.h"
#include "view3d/GLPixelRead.h"
#include "view3d/GLRenderConstants.h"
#include "view3d/GLShaderData.h"
#include "view3d/GLShaderProgram.h"

namespace
{

const float kAxisLineSize = 2.0f;
const int kShininess = 128;
const int kLightPower = 50;

// Drops the list's references. An empty list is also what makes BuildScene build its objects
// again.
template <class T> void ReleaseAll(std::vector<T*>& objects)
{
    for (T* object : objects)
        object->Release();
    objects.clear();
}

} // namespace

// Programs come before the uniforms, which can only be set on linked programs. MeshSize starts at
// -1, which no positive point size gives, so BuildPoints builds the meshes unless BuildPointMeshes
// has run before.
GLShaderHelper::GLShaderHelper()
    : SolidMesh(new GLShaderData), WireMesh(new GLShaderData), LitProgram(new GLShaderProgram(kGLLitProgram)),
      UnlitProgram(new GLShaderProgram(kGLUnlitProgram)),
      ColourProgram(new GLShaderProgram(kGLColourProgram)),
      BillboardProgram(new GLShaderProgram(kGLBillboardProgram)), CurrentColour{0, 0, 0, 0},
      LightPosition{1, 1, 6}, LightColour{1, 1, 1}, LitStrengths{0.3f, 0.3f, 0.4f},
      ColourStrengths{0.75f, 0.075f}, LightSwitches{1, kShininess, kLightPower}, ProgramsBuilt(false),
      InstancePositions(0), InstanceColours(0), InstancePickColours(0), PointArray(0), InstanceCount(0),
      InstancesStale(true), MeshSize(-1), MeshSlicesBuilt(-1)
{
    LogGL(0, "Trying to create OpenGL shader helper");
    GLShaderCamera* camera = new GLShaderCamera;
    SetCamera(camera);
    camera->Release();

    InitGL();
    // With this on, a point's size comes from the vertex shader and glPointSize is ignored.
    glEnable(GL_PROGRAM_POINT_SIZE);

    const bool lit = LitProgram->Build();
    // The result is not kept: without this program the lit one draws the cloud.
    UnlitProgram->Build();
    const bool colour = ColourProgram->Build();
    const bool billboard = BillboardProgram->Build();
    ProgramsBuilt = lit && colour && billboard;

    if (PointSize <= 0)
    {
        SetDefaultPointSize();
        OnPointSizeChanged();
    }
    // The mode is set first because the builder uploads without choosing one. Both meshes have the
    // same vertices, one as filled strips, the other as lines for the picked point's outline.
    SolidMesh->SetMode(GL_TRIANGLE_STRIP);
    BuildSphereMesh(*SolidMesh, 0, 0, 0, PointSize * kGLObjectPerSize, MeshSlices());
    WireMesh->SetMode(GL_LINE_STRIP);
    BuildSphereMesh(*WireMesh, 0, 0, 0, PointSize * kGLObjectPerSize, MeshSlices());

    if (IsUsable())
    {
        SetLight(*LitProgram, LitStrengths, 3);
        SetLight(*ColourProgram, ColourStrengths, 2);
        // SetLight leaves its program in use, so the last one is taken out of use here.
        ColourProgram->Unuse();
        OnPointSizeChanged();
    }
}

GLShaderHelper::~GLShaderHelper()
{
    LitProgram->Release();
    UnlitProgram->Release();
    ColourProgram->Release();
    BillboardProgram->Release();
    ClearObjects(ScriptObjects);
    ClearObjects(AxisObjects);
    ClearLabels();
    SolidMesh->Release();
    WireMesh->Release();
    if (PointArray != 0)
        glDeleteVertexArrays(1, &PointArray);
    const GLuint buffers[3] = {InstancePositions, InstanceColours, InstancePickColours};
    for (GLuint buffer : buffers)
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
}

VDCastBase* GLShaderHelper::Cast(const char* className)
{
    return IsClassName(className, "GLShaderHelper") ? this : GLHelper::Cast(className);
}

const char* GLShaderHelper::ClassName() const
{
    return "GLShaderHelper";
}

bool GLShaderHelper::IsUsable() const
{
    return ProgramsBuilt && LitProgram->IsLinked() && ColourProgram->IsLinked() &&
           BillboardProgram->IsLinked();
}

GLShaderProgram& GLShaderHelper::GetProgram(int kind) const
{
    switch (kind)
    {
    case kGLLitProgram:
        return *LitProgram;
    case kGLUnlitProgram:
        return *UnlitProgram;
    case kGLBillboardProgram:
        return *BillboardProgram;
    default:
        return *ColourProgram;
    }
}

void GLShaderHelper::ClearObjects(std::vector<GLShaderData*>& objects)
{
    ReleaseAll(objects);
}

void GLShaderHelper::ClearLabels()
{
    ReleaseAll(Labels);
}

// ---------------------------------------------------------------------------
// Scene state

void GLShaderHelper::Rebuild()
{
    Invalidate();
    BuildScene();
}

// Builds nothing itself: the cleared objects are missing from the view until BuildScene has run.
void GLShaderHelper::Invalidate()
{
    PointInstances.clear();
    InstancesStale = true;
    ClearObjects(ScriptObjects);
    ClearObjects(AxisObjects);
    ClearLabels();
}

void GLShaderHelper::RefreshScene()
{
}

void GLShaderHelper::SetSceneScript(const VDString& text)
{
    ClearObjects(ScriptObjects);
    SceneScript = text;
    BuildScene();
}

void GLShaderHelper::SetHiddenPoints(const VDString& text)
{
    GLHelper::SetHiddenPoints(text);
    // The instances stay as they are; UploadInstances leaves out the hidden ones when it next
    // fills the buffers.
    InstancesStale = true;
}

void GLShaderHelper::SetShadingMode(int mode)
{
    GLHelper::SetShadingMode(mode);
    UpdateLighting();
}

// The old mode is read before the base class changes Options. Lighting changes only when switching
// to or from points, and it comes after the meshes because UpdateLighting looks at SolidMesh's
// mode.
uint32_t GLShaderHelper::SetDisplayMode(int mode)
{
    const bool wasPoints = (Options & kGLDisplayPoints) != 0;
    const uint32_t bits = GLHelper::SetDisplayMode(mode);
    BuildPointMeshes();
    if (wasPoints != ((Options & kGLDisplayPoints) != 0))
        UpdateLighting();
    return bits;
}

// Points get their size as a uniform in pixels, so a point size of 2 sends 20. Cubes and spheres
// have the size built into their vertices, which is why their meshes are built again.
void GLShaderHelper::OnPointSizeChanged()
{
    if (!IsUsable())
        return;
    for (GLShaderProgram* cloud : {LitProgram, UnlitProgram})
        if (cloud->IsLinked())
        {
            cloud->Use();
            cloud->SetUniformFloat(cloud->GetUniformLocation("inPointSize"), PointSize * kGLPixelsPerSize);
        }
    LitProgram->Unuse();
    if (!(Options & kGLDisplayPoints))
        BuildPointMeshes();
    ColourProgram->Use();
    ColourProgram->SetUniformFloat(ColourProgram->GetUniformLocation("inPointSize"), ScriptPointSize);
    ColourProgram->Unuse();
}

// Uniforms belong to one program, so each lit program needs its own call. The program is still in
// use on return.
void GLShaderHelper::SetLight(GLShaderProgram& program, const float* strengths, int strengthCount)
{
    program.Use();
    program.SetUniformFloatVector(program.GetUniformLocation("lightPos"), LightPosition, 3);
    program.SetUniformFloatVector(program.GetUniformLocation("lightColor"), LightColour, 3);
    program.SetUniformFloatVector(program.GetUniformLocation("lightParams"), strengths, strengthCount);
    program.SetUniformIntVector(program.GetUniformLocation("miscParams"), LightSwitches, 3);
}

void GLShaderHelper::OnSphereSlicesChanged()
{
    BuildPointMeshes();
}

void GLShaderHelper::ToggleOptions(uint32_t mask)
{
    // Flips the bits of the mask: toggling the grid (0x2) turns the start options 0x9847 into
    // 0x9845.
    Options ^= mask;
    UpdateAxes();
    if (mask & (kGLDisplayModeMask | kGLUseColour | kGLLighting))
        UpdateLighting();
    if (mask & (kGLShowAxes | kGLShowGrid | kGLShowLabels))
    {
        // Lines and labels are cleared together because BuildAxisObjects appends the lines without
        // looking and makes labels only when there are none.
        ClearObjects(AxisObjects);
        ClearLabels();
        BuildAxisObjects();
    }
}

// Sends a light mode for the following draws without changing LightSwitches, so the caller can put
// the regular mode back from there. The program must be in use.
void GLShaderHelper::SetLightMode(GLShaderProgram& program, int mode)
{
    const int32_t values[3] = {mode, LightSwitches[1], LightSwitches[2]};
    program.SetUniformIntVector(program.GetUniformLocation("miscParams"), values, 3);
}

void GLShaderHelper::UpdateLighting()
{
    // Points are never lit, whatever kGLLighting says. The mode is taken from SolidMesh and not
    // from Options, so the meshes must be up to date before this runs.
    LightSwitches[0] = SolidMesh->GetMode() != GL_POINTS && (Options & kGLLighting) ? 1 : 0;
    if (!IsUsable())
        return;
    LitProgram->Use();
    SetLightMode(*LitProgram, LightSwitches[0]);
    LitProgram->Unuse();
}

int GLShaderHelper::MeshSlices() const
{
    // Large clouds get coarser spheres, as on the fixed-function path.
    return GLCloudSphereSlices(GetPointCount(), SphereSlices);
}

// Should several display bits be set, points win over cubes and cubes over spheres; with none set
// the old meshes stay. A point size of 2 gives s = 0.02, a sphere's radius and a cube's half edge,
// hence edges of 0.04. The size and slices are noted so that BuildPoints can tell whether the
// meshes still fit.
void GLShaderHelper::BuildPointMeshes()
{
    const float s = PointSize * kGLObjectPerSize;
    const uint32_t mode = Options & kGLDisplayModeMask;
    if (mode & kGLDisplayPoints)
    {
        SolidMesh->SetMode(GL_POINTS);
        BuildPointMesh(*SolidMesh);
        WireMesh->SetMode(GL_POINTS);
        BuildPointMesh(*WireMesh);
    }
    else if (mode & kGLDisplayCubes)
    {
        SolidMesh->SetMode(GL_TRIANGLE_STRIP);
        BuildBoxMesh(*SolidMesh, 0, 0, 0, 2 * s, 2 * s, 2 * s);
        WireMesh->SetMode(GL_LINE_STRIP);
        BuildBoxMesh(*WireMesh, 0, 0, 0, 2 * s, 2 * s, 2 * s);
    }
    else if (mode & kGLDisplaySpheres)
    {
        SolidMesh->SetMode(GL_TRIANGLE_STRIP);
        BuildSphereMesh(*SolidMesh, 0, 0, 0, s, MeshSlices());
        WireMesh->SetMode(GL_LINE_STRIP);
        BuildSphereMesh(*WireMesh, 0, 0, 0, s, MeshSlices());
    }
    MeshSize = s;
    MeshSlicesBuilt = MeshSlices();
}

// ---------------------------------------------------------------------------
// Building

void GLShaderHelper::BuildScene()
{
    // One empty list is enough to rebuild both, and both are cleared first so that no line is
    // added twice. With the labels switched off their list is empty, so the lines are rebuilt on
    // each call.
    if (AxisObjects.empty() || Labels.empty())
    {
        ClearObjects(AxisObjects);
        ClearLabels();
        BuildAxisObjects();
    }
    if (PointInstances.empty())
        BuildPoints();
    // A script that makes no objects leaves the list empty and is run again next time.
    if (ScriptObjects.empty())
    {
        RunSceneScript(SceneScript);
        // A script may end with its last primitive open.
        if (OpenPrimitive != kGLNoPrimitive)
            EndPrimitive();
    }
}

void GLShaderHelper::BuildPoints()
{
    if (Points.empty())
        return;
    const uint32_t modeBefore = Options & kGLDisplayModeMask;
    ApplyDefaultDisplayMode();
    // The slice count depends on the number of points, so new points can call for other spheres
    // even when mode and size are unchanged.
    if ((Options & kGLDisplayModeMask) != modeBefore || MeshSize != PointSize * kGLObjectPerSize ||
        ((Options & kGLDisplaySpheres) && MeshSlicesBuilt != MeshSlices()))
    {
        BuildPointMeshes();
        UpdateLighting();
    }
    const int count = GetPointCount();
    // There is one instance per point, hidden ones included, so an index into Points also fits
    // PointInstances. The positions stored are already scaled to the axes.
    PointInstances.resize(static_cast<size_t>(count));
    const float sx = static_cast<float>(Axes.Scale.Get(0)), sy = static_cast<float>(Axes.Scale.Get(1)),
                sz = static_cast<float>(Axes.Scale.Get(2));
    for (int i = 0; i < count; ++i)
    {
        const ColorPoint3D& p = Points[i];
        GLPointInstance& instance = PointInstances[i];
        instance.Position[0] = p.X * sx;
        instance.Position[1] = p.Y * sy;
        instance.Position[2] = p.Z * sz;
        instance.Colour[0] = p.R / 255.0f;
        instance.Colour[1] = p.G / 255.0f;
        instance.Colour[2] = p.B / 255.0f;
        instance.Colour[3] = 1.0f;
    }
    InstancesStale = true;
}

// Appends to AxisObjects, which the caller has cleared. The grid goes in before the axes; with the
// depth test at GL_LEQUAL the later line shows where two coincide.
void GLShaderHelper::BuildAxisObjects()
{
    if (Options & kGLShowGrid)
    {
        GLShaderData* grid = new GLShaderData;
        BuildGridLines(*grid, Axes);
        AxisObjects.push_back(grid);
    }
    if (Options & kGLShowAxes)
    {
        GLShaderData* axes = new GLShaderData;
        BuildAxisLines(*axes, Axes);
        AxisObjects.push_back(axes);
    }
    if ((Options & kGLShowLabels) && Labels.empty())
    {
        for (int i = 0; i < 3; ++i)
        {
            GLBillboardData* label = new GLBillboardData;
            label->SetBillboardColor(i < Axes.LabelColors.GetCount() ? Axes.LabelColors.GetAt(i)
                                                                     : VDVector(4, 0, 0.0, 0.0, 0.0, 0.0));
            label->SetAnchor(i < Axes.LabelPositions.GetCount() ? Axes.LabelPositions.GetAt(i)
                                                                : VDVector(3, 0, 0.0, 0.0, 0.0));
            // The cast keeps characters above 127 from becoming negative. A label without a letter
            // is never begun, so it has no vertex array and draws nothing.
            if (i < Axes.Letters.Length())
                label->AddGlyph(static_cast<unsigned char>(Axes.Letters.c_str()[i]));
            // Finishes the label, which uploads its mesh.
            label->Record(kGLNoPrimitive, nullptr, 0);
            Labels.push_back(label);
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing

void GLShaderHelper::ApplyViewport()
{
    const int32_t* v = Cam().GetViewport();
    glViewport(v[0], v[1], v[2], v[3]);
}

// The program must be in use. Only the lit program is given the model-view matrix in addition to
// the combined one.
void GLShaderHelper::SetMatrices(GLShaderProgram& program)
{
    float modelView[16], mvp[16];
    Cam().CopyMatrix(kGLModelViewMatrix, modelView, GL_FLOAT);
    Cam().CopyMatrix(kGLMVPMatrix, mvp, GL_FLOAT);
    program.SetUniformMatrix(program.GetUniformLocation("mMVP"), mvp, 4);
    if (&program == LitProgram)
        program.SetUniformMatrix(program.GetUniformLocation("mModelView"), modelView, 4);
}

// Packs the visible points into three parallel buffers, so a place in them is not a point index.
// With point 1 of three hidden, places 0 and 1 hold points 0 and 2. The pick colour is made from
// the point's own index, so a pick still finds point 2.
void GLShaderHelper::UploadInstances()
{
    if (!InstancesStale)
        return;
    std::vector<float> positions, colours, pickColours;
    positions.reserve(PointInstances.size() * 3);
    colours.reserve(PointInstances.size() * 4);
    pickColours.reserve(PointInstances.size() * 4);
    for (size_t i = 0; i < PointInstances.size(); ++i)
    {
        if (IsHidden(static_cast<int>(i)))
            continue;
        const GLPointInstance& p = PointInstances[i];
        positions.insert(positions.end(), p.Position, p.Position + 3);
        colours.insert(colours.end(), p.Colour, p.Colour + 4);
        const VDVector pick = GetPickColor(static_cast<int>(i));
        for (int k = 0; k < 4; ++k)
            pickColours.push_back(static_cast<float>(pick.Get(k)));
    }
    auto fill = [](uint32_t& buffer, const std::vector<float>& data)
    {
        if (buffer == 0)
            glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    };
    fill(InstancePositions, positions);
    fill(InstanceColours, colours);
    fill(InstancePickColours, pickColours);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    InstanceCount = static_cast<int>(positions.size() / 3);
    InstancesStale = false;
}

void GLShaderHelper::DrawInstances(uint32_t colourBuffer)
{
    const uint32_t array = SolidMesh->GetVertexArray();
    // Nothing to draw when all points are hidden or the mesh was never uploaded.
    if (InstanceCount == 0 || array == 0)
        return;
    // Every instance colour is opaque, so blending gives the same pixels; a software renderer
    // cannot tell that from an attribute and would read and mix every fragment's target.
    glDisable(GL_BLEND);
    // The pick depends on this as well: a blended index colour would name another point.
    DrawOpaqueInstances(array, colourBuffer);
    glEnable(GL_BLEND);
}

void GLShaderHelper::DrawOpaqueInstances(uint32_t array, uint32_t colourBuffer)
{
    if (SolidMesh->GetMode() == GL_POINTS)
    {
        // The unit mesh is one vertex at the origin: the points themselves
        // are the vertices, and one plain draw gives the same pixels as an
        // instance each (which Mesa runs far slower).
        if (PointArray == 0)
            glGenVertexArrays(1, &PointArray);
        // A vertex array of its own keeps these per-vertex attributes apart from the mesh's, where
        // the same two advance per instance. Attribute 0 has no buffer here, so every point takes
        // the constant origin set next.
        glBindVertexArray(PointArray);
        glVertexAttrib3f(0, 0, 0, 0);
        glBindBuffer(GL_ARRAY_BUFFER, InstancePositions);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        // All points have one size: a fixed size lets the driver rasterise
        // them directly instead of expanding each into triangles.
        glDisable(GL_PROGRAM_POINT_SIZE);
        // The same size that OnPointSizeChanged sends to the programs.
        glPointSize(PointSize * kGLPixelsPerSize);
        glDrawArrays(GL_POINTS, 0, InstanceCount);
        glEnable(GL_PROGRAM_POINT_SIZE);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, InstancePositions);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(2, 1);
    glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(3, 1);
    glDrawElementsInstanced(static_cast<GLenum>(SolidMesh->GetMode()), SolidMesh->GetIndexCount(),
                            GL_UNSIGNED_SHORT, nullptr, InstanceCount);
    // The mesh's array is drawn on its own too (the highlight shares the
    // attributes' constant values).
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Draws what the lists hold and builds nothing except stale instance buffers. Clear colour, depth
// test and restart index are set anew for each frame, because a pick leaves a white clear colour
// and the depth test off.
void GLShaderHelper::Draw()
{
    if (!IsUsable())
        return;
    ApplyViewport();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(kGLBackground, kGLBackground, kGLBackground, 1);
    ClearBuffers();
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(GetPolygonMode()));
    glEnable(GL_PRIMITIVE_RESTART);
    glPrimitiveRestartIndex(kGLRestartIndex);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Constant values of the instance attributes for single objects.
    glVertexAttrib3f(2, 0, 0, 0);
    glVertexAttrib4f(3, 0, 0, 0, 1);

    if (!PointInstances.empty())
    {
        UploadInstances();
        // Unlit, the light's program would only pay for a normal and a branch per fragment.
        GLShaderProgram& cloud =
            LightSwitches[0] == 0 && UnlitProgram->IsLinked() ? *UnlitProgram : *LitProgram;
        cloud.Use();
        SetMatrices(cloud);
        const float black[4] = {0, 0, 0, 1};
        const float origin[3] = {0, 0, 0};
        // The cloud takes this black when kGLUseColour is off, since the instance colours are then
        // not used.
        cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectColor"), black, 4);
        cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectPos"), origin, 3);
        cloud.SetUniformInt(cloud.GetUniformLocation("instanceColors"), (Options & kGLUseColour) ? 1 : 0);
        DrawInstances(InstanceColours);
        cloud.SetUniformInt(cloud.GetUniformLocation("instanceColors"), 0);

        // A hidden point is not drawn, nor is its outline.
        if (PickedIndex >= 0 && PickedIndex < static_cast<int>(PointInstances.size()) &&
            !IsHidden(PickedIndex))
        {
            const ColorPoint3D& p = Points[PickedIndex];
            const float shade = GLHighlightShade(p.R, p.G, p.B);
            const float colour[4] = {shade, shade, shade, kGLHighlightAlpha};
            // The outline is one mesh moved into place by objectPos, using the scaled position
            // from PointInstances; Points holds the unscaled one.
            cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectColor"), colour, 4);
            cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectPos"),
                                        PointInstances[PickedIndex].Position, 3);
            WireMesh->DrawObject();
            cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectPos"), origin, 3);
        }
        cloud.Unuse();
    }

    if (!ScriptObjects.empty())
    {
        ColourProgram->Use();
        SetMatrices(*ColourProgram);
        for (GLShaderData* object : ScriptObjects)
            object->DrawObject();
    }

    if (!AxisObjects.empty())
    {
        ColourProgram->Use();
        // Set again because the script part above is skipped when there are no script objects.
        SetMatrices(*ColourProgram);
        // The lines keep their own colours.
        SetLightMode(*ColourProgram, 0);
        ColourProgram->SetUniformFloat(ColourProgram->GetUniformLocation("inPointSize"), kAxisLineSize);
        if (AxisWatcher)
            AxisWatcher();
        for (GLShaderData* object : AxisObjects)
            object->DrawObject();
        // Puts back the values the script objects are drawn with in the next frame.
        ColourProgram->SetUniformFloat(ColourProgram->GetUniformLocation("inPointSize"), ScriptPointSize);
        SetLightMode(*ColourProgram, LightSwitches[0]);
    }
    ColourProgram->Unuse();

    if ((Options & kGLShowLabels) && !Labels.empty())
    {
        BillboardProgram->Use();
        for (GLBillboardData* label : Labels)
        {
            // The billboard matrix depends on the anchor, so it is updated for each label before
            // it is copied.
            Cam().UpdateBillboard(label->GetAnchor());
            float bvp[16];
            Cam().CopyMatrix(kGLBillboardMVPMatrix, bvp, GL_FLOAT);
            BillboardProgram->SetUniformMatrix(BillboardProgram->GetUniformLocation("mBVP"), bvp, 4);
            label->DrawObject();
        }
        BillboardProgram->Unuse();
    }
    glDisable(GL_DEPTH_TEST);
    glFlush();
}

// Draws the visible points into a single pixel, each in a colour that encodes its index, and reads
// that pixel back. The coordinates go to OpenGL unchanged, so they count from the lower left
// corner of the framebuffer. PickedIndex is cleared first and therefore stays -1 on every early
// return.
int GLShaderHelper::PickPointByColor(int x, int y)
{
    PickedIndex = -1;
    if (PointInstances.empty() || !IsUsable())
        return -1;
    // An error left from before is not the pick's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    ApplyViewport();
    UploadInstances();
    // Clearing and drawing are confined to this pixel, which leaves the rest of the image as it
    // was.
    glScissor(x, y, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    // Dithering could shift a channel by one and so change the index read back.
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // White reads back as 16777215, which the range check below turns into no point as long as
    // there are fewer points than that.
    glClearColor(1, 1, 1, 1);
    ClearBuffers();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_PRIMITIVE_RESTART);
    glPrimitiveRestartIndex(kGLRestartIndex);
    glVertexAttrib3f(2, 0, 0, 0);
    // Pick colours are drawn unlit: by the unlit program, or by the lit one with its light off.
    const bool unlit = UnlitProgram->IsLinked();
    GLShaderProgram& cloud = unlit ? *UnlitProgram : *LitProgram;
    cloud.Use();
    // The pick may come before any frame: its matrices are the camera's now.
    SetMatrices(cloud);
    if (!unlit)
        SetLightMode(cloud, 0);
    const float origin[3] = {0, 0, 0};
    cloud.SetUniformFloatVector(cloud.GetUniformLocation("objectPos"), origin, 3);
    cloud.SetUniformInt(cloud.GetUniformLocation("instanceColors"), 1);
    DrawInstances(InstancePickColours);
    cloud.SetUniformInt(cloud.GetUniformLocation("instanceColors"), 0);
    if (!unlit)
        SetLightMode(cloud, LightSwitches[0]);
    cloud.Unuse();
    glFlush();
    GLubyte pixel[3] = {255, 255, 255};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const GLenum error = glGetError();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(GetPolygonMode()));
    if (error != GL_NO_ERROR)
        return -1;
    // Red is the high byte: a pixel of (0, 1, 2) is point 1 x 256 + 2 = 258.
    const int index = pixel[0] * 65536 + pixel[1] * 256 + pixel[2];
    if (index >= GetPointCount() || IsHidden(index))
        return -1;
    PickedIndex = index;
    return index;
}

void GLShaderHelper::ClearBuffers()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLShaderHelper::SetFrontFace(int orientation)
{
    glFrontFace(static_cast<GLenum>(orientation));
}

void GLShaderHelper::SetCullFace(int face)
{
    glCullFace(static_cast<GLenum>(face));
}

void GLShaderHelper::Enable(int capability)
{
    glEnable(static_cast<GLenum>(capability));
}

void GLShaderHelper::Disable(int capability)
{
    glDisable(static_cast<GLenum>(capability));
}

// ---------------------------------------------------------------------------
// Primitives of the scene script

void GLShaderHelper::BeginPrimitive(int mode)
{
    // The mode is remembered here because a finished object of quads reports GL_TRIANGLES.
    // Recording without data begins the object and empties the shared staging arrays, so the
    // primitive before it must be finished.
    OpenPrimitive = mode;
    GLShaderData* object = new GLShaderData;
    object->Record(mode, nullptr, 0);
    ScriptObjects.push_back(object);
}

void GLShaderHelper::RestartPrimitive()
{
    if (ScriptObjects.empty())
        return;
    GLShaderData* last = ScriptObjects.back();
    // Writes a restart index into an object being recorded; a finished one ignores it.
    last->Record(last->GetMode(), nullptr, 0);
}

void GLShaderHelper::SetColor(const float* rgba)
{
    std::copy(rgba, rgba + 4, CurrentColour);
}

void GLShaderHelper::SetNormal(const float* normal)
{
    if (ScriptObjects.empty())
        return;
    // Finish uses the normals only if there are as many of them as vertices.
    ScriptObjects.back()->Record(kGLNormalArray, normal, 3);
}

// Two attempts are enough. If the object is full, Record finishes it and refuses the vertex; the
// second pass begins another object, which takes over the carried vertices and then has room. A
// vertex that comes after EndPrimitive opens a new primitive in the same way, and BuildScene
// closes it if the script does not.
void GLShaderHelper::AddVertex(float x, float y, float z)
{
    if (ScriptObjects.empty())
        return;
    const float vertex[3] = {x, y, z};
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        GLShaderData* last = ScriptObjects.back();
        if (last->IsFinished())
        {
            // After the end, or when the object filled up: the next object
            // of the same mode takes the vertex (and what continues it).
            BeginPrimitive(OpenPrimitive != kGLNoPrimitive ? OpenPrimitive : last->GetMode());
            last = ScriptObjects.back();
        }
        last->SetColor(CurrentColour);
        if (last->Record(last->GetMode(), vertex, 3))
            return;
    }
}

void GLShaderHelper::EndPrimitive()
{
    // Uploads the open object. One that ran full was uploaded then and ignores the call.
    if (!ScriptObjects.empty())
        ScriptObjects.back()->Record(kGLNoPrimitive, nullptr, 0);
    if (IsUsable())
    {
        ColourProgram->Use();
        ColourProgram->SetUniformFloat(ColourProgram->GetUniformLocation("inPointSize"), ScriptPointSize);
        ColourProgram->Unuse();
    }
    OpenPrimitive = kGLNoPrimitive;
}

// The mesh is built in the same staging arrays as a recorded primitive, so none may be open at
// this point. The colour current now is copied into the mesh, and a later SetColor does not change
// it.
void GLShaderHelper::AddSphere(float x, float y, float z, float radius, uint16_t slices)
{
    GLShaderData* object = new GLShaderData;
    object->SetMode(GL_TRIANGLE_STRIP);
    BuildSphereMesh(*object, x, y, z, radius, slices, CurrentColour);
    ScriptObjects.push_back(object);
}

void GLShaderHelper::AddCube(float x, float y, float z, float halfSize)
{
    AddBox(x, y, z, 2 * halfSize, 2 * halfSize, 2 * halfSize);
}

void GLShaderHelper::AddBox(float x, float y, float z, float dx, float dy, float dz)
{
    GLShaderData* object = new GLShaderData;
    object->SetMode(GL_TRIANGLE_STRIP);
    BuildBoxMesh(*object, x, y, z, dx, dy, dz, CurrentColour);
    ScriptObjects.push_back(object);
}
