/*
 * Draws a point cloud with its axes, grid, script objects and letters through fixed-function
 * OpenGL. Draw makes two display lists when there are none, and BuildScene compiles the scene into
 * them; a buffered cloud is filled by FillPointBuffer and drawn by DrawPointBuffer between the
 * two. Changes to the scene call Invalidate, which drops the lists so that the next Draw compiles
 * them again. While BuildScene runs, Compiling blocks that and the camera holds its loads.
 * PickPointByColor draws the cloud separately, with the index of a point as its colour.
 */
#include "view3d/GLLegacyHelper.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "view3d/GLGlyphs.h"
#include "view3d/GLLegacyCamera.h"
#include "view3d/GLPixelRead.h"
#include "view3d/GLRenderConstants.h"

namespace
{

// The azimuth of a sphere runs to 2.01 pi (in hundredths of pi per slice).
const int kTurnHundredths = 201;
// This is 2.01 pi as a float, the limit of the azimuth, so texture coordinates stay below 1: a
// full turn gives 2 pi / 6.3146, about 0.995.
const float kTextureTurn = 6.3146014f;
const double kPi = 3.14159265358979323846;
// Letters: font units to view units, and half the character box.
const double kGlyphScale = 0.01;
// With a position of zero, the glyph point (4, 7.5) lands on the origin: 4 x 0.01 - 0.04 = 0 and
// 7.5 x 0.01 - 0.075 = 0.
const double kGlyphOffsetX = -0.04;
const double kGlyphOffsetY = -0.075;

// A vertex of the cloud's buffer: its colour, its normal (cubes only), then its position, three
// floats each.
size_t FloatsPerVertex(bool cubes)
{
    // FillPointBuffer and DrawPointBuffer must agree on this layout: 9 floats make a stride of 36
    // bytes, 6 floats one of 24.
    return cubes ? 9 : 6;
}

bool IsBlankCharacter(int c)
{
    // Draw passes 0 for an axis that has no letter, so that case ends here too; the rest are
    // control codes and the space.
    return c == 0 || c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == 26 || c == 32;
}

// Keeps a flag set for the length of a scope, whatever leaves it.
class FlagScope
{
public:
    // The flag is held by reference and must outlive the scope. It ends up false whatever it was
    // before, so scopes on one flag must not nest.
    explicit FlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~FlagScope() { Flag = false; }
    // A copy would clear the flag when it is destroyed, while the first scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& Flag;
};

} // namespace

uint16_t GLCloudSphereSlices(int pointCount, uint16_t setting)
{
    // The limits are inclusive: 1000 points keep the setting, 1001 to 2500 get 10 slices, 2501 to
    // 5000 get 5, and more get 3. At 10 slices a sphere takes 10 x 21 x 2 = 420 vertices, at 3
    // slices 3 x 7 x 2 = 42.
    if (pointCount <= 1000)
        return setting;
    if (pointCount <= 2500)
        return 10;
    if (pointCount <= 5000)
        return 5;
    return 3;
}

// Adding 99 rounds the division up. For 10 slices (2010 + 99) / 100 = 21, so j runs from 0 to 20
// and the last pair sits at 20 x pi / 10, exactly the full turn. For 100 slices the result is 201,
// which leaves out the azimuth at 2.01 pi itself.
int GLSpherePairsPerBand(int slices)
{
    // The azimuths j x pi / slices below 2.01 pi, counted exactly.
    return slices <= 0 ? 0 : (kTurnHundredths * slices + 99) / 100;
}

GLLegacyHelper::GLLegacyHelper() : DisplayList(kGLNoDisplayList), Compiling(false)
{
}

GLLegacyHelper::~GLLegacyHelper()
{
    // The second list has the id after the first, so one call with a count of 2 deletes both.
    if (DisplayList != kGLNoDisplayList)
        glDeleteLists(static_cast<GLuint>(DisplayList), 2);
    // Invalidate leaves the buffer object alone, so it can outlive the lists and is released here.
    if (PointBuffer != 0)
    {
        const GLuint buffer = PointBuffer;
        glDeleteBuffers(1, &buffer);
    }
}

VDCastBase* GLLegacyHelper::Cast(const char* className)
{
    return IsClassName(className, "GLLegacyHelper") ? this : GLHelper::Cast(className);
}

const char* GLLegacyHelper::ClassName() const
{
    return "GLLegacyHelper";
}

GLLegacyCamera* GLLegacyHelper::LegacyCamera()
{
    // Null when the camera is of another kind, which is why callers test the result before they
    // use it.
    return dynamic_cast<GLLegacyCamera*>(&Cam());
}

void GLLegacyHelper::InitGL()
{
    GLHelper::InitGL();
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    // Blending lets the alpha of the highlight and of the axis colours take effect.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLLegacyHelper::Rebuild()
{
    BuildScene();
}

void GLLegacyHelper::Invalidate()
{
    // The list being compiled is the new scene already.
    if (Compiling)
        return;
    // Without this test a second call in a row would delete ids that are no longer owned.
    if (DisplayList != kGLNoDisplayList)
        glDeleteLists(static_cast<GLuint>(DisplayList), 2);
    DisplayList = kGLNoDisplayList;
    // Only the mark is cleared. The buffer object and BufferData stay, to be refilled by the next
    // build.
    PointsBuffered = false;
}

void GLLegacyHelper::Rotate(const VDVector& angleAndAxis)
{
    // A turn made by the scene script during a build also comes through here; Invalidate then
    // returns at once and the list goes on being compiled.
    GLHelper::Rotate(angleAndAxis);
    Invalidate();
}

void GLLegacyHelper::SetZoom(float percent)
{
    GLHelper::SetZoom(percent);
    Invalidate();
}

void GLLegacyHelper::SetShadingMode(int mode)
{
    GLHelper::SetShadingMode(mode);
    Invalidate();
    BuildScene();
}

uint32_t GLLegacyHelper::SetDisplayMode(int mode)
{
    // The base's result is kept across the rebuild because the caller gets it back unchanged.
    const uint32_t bits = GLHelper::SetDisplayMode(mode);
    Invalidate();
    BuildScene();
    return bits;
}

void GLLegacyHelper::RefreshScene()
{
    StopSpin();
    Invalidate();
}

void GLLegacyHelper::OnPointSizeChanged()
{
    Invalidate();
    BuildScene();
}

void GLLegacyHelper::OnSphereSlicesChanged()
{
    Invalidate();
    BuildScene();
}

void GLLegacyHelper::ToggleOptions(uint32_t mask)
{
    // Exclusive or flips each bit of the mask, so the same call made twice restores the options.
    Options ^= mask;
    // The axes must be up to date before the next build, which copies their vertices into the
    // list.
    UpdateAxes();
    Invalidate();
    BuildScene();
}

// ---------------------------------------------------------------------------
// Scene

void GLLegacyHelper::BuildScene()
{
    // The Compiling test stops recursion: a setter called by the scene script ends here instead of
    // opening a list inside a list, which OpenGL does not allow.
    if (DisplayList == kGLNoDisplayList || Compiling)
        return;
    // Set before the script runs, so that its calls to Invalidate cannot delete the list being
    // made.
    FlagScope compiling(Compiling);
    GLLegacyCamera* camera = LegacyCamera();
    if (camera)
        camera->HoldLoads(true);
    // What comes before the cloud and the cloud, unless it goes to the vertex buffer; then, in
    // the second list, what comes after it.
    PointsBuffered = false;
    // GL_COMPILE records without drawing, so nothing appears until Draw calls the list. A list
    // that already has content under this id is replaced.
    glNewList(static_cast<GLuint>(DisplayList), GL_COMPILE);
    if (!(Options & kGLScriptLast))
        RunSceneScript(SceneScript);
    BuildAxisObjects();
    BuildPoints();
    // A primitive left open here would still be open when Draw goes on to the vertex buffer, so
    // this list must close its own.
    if (!(Options & kGLScriptLast) && OpenPrimitive != kGLNoPrimitive)
        EndPrimitive();
    glEndList();
    // This list is made even when it stays empty, because Draw calls both ids on every frame.
    glNewList(static_cast<GLuint>(DisplayList) + 1, GL_COMPILE);
    if (Options & kGLScriptLast)
        RunSceneScript(SceneScript);
    // A script may end with its last primitive open.
    if (OpenPrimitive != kGLNoPrimitive)
        EndPrimitive();
    glEndList();
    // BuildPoints set the mark during the first list if it left the cloud out; the mark then also
    // tells DrawPointBuffer that there is something to draw.
    if (PointsBuffered)
        FillPointBuffer();
    // From here camera changes reach OpenGL again. Those made during the build are still only in
    // the camera, and Draw loads them with LoadMatrices.
    if (camera)
        camera->HoldLoads(false);
}

void GLLegacyHelper::BuildPoints()
{
    ApplyDefaultDisplayMode();
    if (PointSize <= 0 && !Points.empty())
        SetDefaultPointSize();
    // A list replays a large cloud through memory the driver takes and gives back on every
    // frame; a vertex buffer is kept. It is filled once the lists are made.
    if (Compiling && CanBufferPoints())
    {
        PointsBuffered = true;
        return;
    }
    // Reached for spheres, without buffer support, or when called outside a build. The state is
    // switched on and off around the cloud so that it does not reach what is drawn next.
    SetPointState(true);
    DrawPointObjects();
    SetPointState(false);
}

void GLLegacyHelper::SetPointState(bool on)
{
    if (!on)
    {
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        return;
    }
    // With GL_COLOR_MATERIAL on, glColor sets the material; with it off, lit faces use the black
    // ambient and diffuse of SetupMaterial.
    if (Options & kGLUseColour)
        glEnable(GL_COLOR_MATERIAL);
    else
        glDisable(GL_COLOR_MATERIAL);
    if (Options & kGLLighting)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glColor3f(0, 0, 0);
}

void GLLegacyHelper::DrawPointObjects()
{
    // Of several mode bits, points win over cubes and cubes over spheres. CanBufferPoints and
    // FillPointBuffer follow the same order.
    const uint32_t mode = Options & kGLDisplayModeMask;
    if (mode == 0)
        return;
    const int count = GetPointCount();
    const bool pickColours = (Options & kGLPickColours) != 0;
    const bool ownColours = (Options & kGLUseColour) != 0;
    const float scaleX = static_cast<float>(Axes.Scale.Get(0));
    const float scaleY = static_cast<float>(Axes.Scale.Get(1));
    const float scaleZ = static_cast<float>(Axes.Scale.Get(2));
    const float size = PointSize * kGLObjectPerSize;
    const uint16_t slices = PointSphereSlices();
    const bool asPoints = (mode & kGLDisplayPoints) != 0;
    // A cloud of cubes is one triangle list: six strips per cube would make
    // the list replay hundreds of thousands of tiny draws.
    const bool asCubes = (mode & kGLDisplayCubes) != 0 && !asPoints;
    if (asPoints)
    {
        // The point size has to be set before glBegin, since OpenGL rejects the call inside a
        // primitive.
        glPointSize(PointSize * kGLPixelsPerSize);
        BeginPrimitive(GL_POINTS);
    }
    else if (asCubes)
        BeginPrimitive(GL_TRIANGLES);
    for (int i = 0; i < count; ++i)
    {
        // A hidden point is skipped without renumbering the others, so a pick colour still gives
        // the place in Points.
        if (IsHidden(i))
            continue;
        const ColorPoint3D& p = Points[i];
        // The index is split into three bytes, highest first: point 70000 becomes (1, 17, 112),
        // because 1 x 65536 + 17 x 256 + 112 = 70000. PickPointByColor puts it together again.
        if (pickColours)
            glColor3ub(static_cast<GLubyte>((i >> 16) & 255), static_cast<GLubyte>((i >> 8) & 255),
                       static_cast<GLubyte>(i & 255));
        else if (ownColours)
            glColor3f(p.R / 255.0f, p.G / 255.0f, p.B / 255.0f);
        else
            glColor3f(0, 0, 0);
        // The axis scale moves the centres only; the size of a cube or sphere is not stretched by
        // it.
        const float x = p.X * scaleX, y = p.Y * scaleY, z = p.Z * scaleZ;
        if (asPoints)
            glVertex3f(x, y, z);
        else if (asCubes)
            AddCubeTriangles(x, y, z, size);
        else
            AddSphere(x, y, z, size, slices);
    }
    // Spheres open and close a primitive for each band in DrawSphere, so there is none to end for
    // them.
    if (asPoints || asCubes)
        EndPrimitive();
}

uint16_t GLLegacyHelper::PointSphereSlices() const
{
    // The cloud and the highlight both take their slices from here, so the outline has the same
    // divisions as the sphere it surrounds.
    return GLCloudSphereSlices(GetPointCount(), SphereSlices);
}

void GLLegacyHelper::BuildAxisObjects()
{
    if (Options & kGLShowAxes)
    {
        BeginPrimitive(GL_LINES);
        for (int i = 0; i < Axes.AxisVertices.GetCount(); ++i)
        {
            // Components that are missing stay 0. A vertex with no colour at all thus has alpha 0,
            // and blending leaves its line invisible.
            double colour[4] = {0, 0, 0, 0};
            if (i < Axes.AxisColors.GetCount())
                for (int k = 0; k < 4 && k < Axes.AxisColors.GetAt(i).GetCount(); ++k)
                    colour[k] = Axes.AxisColors.GetAt(i).Get(k);
            // The colour is set before the vertex because glVertex takes the colour current at
            // that moment.
            glColor4dv(colour);
            const VDVector& v = Axes.AxisVertices.GetAt(i);
            glVertex3d(v.Get(0), v.Get(1), v.Get(2));
        }
        EndPrimitive();
    }
    if (Options & kGLShowGrid)
    {
        BeginPrimitive(GL_LINES);
        glColor4f(1, 1, 1, 1);
        for (int i = 0; i < Axes.GridVertices.GetCount(); ++i)
        {
            const VDVector& v = Axes.GridVertices.GetAt(i);
            glVertex3d(v.Get(0), v.Get(1), v.Get(2));
        }
        EndPrimitive();
    }
}

void GLLegacyHelper::SetupLights()
{
    // GL_LIGHTING is not switched on here: SetPointState does that around the cloud, so the axes
    // and grid are not lit by it.
    if (Options & kGLLighting)
    {
        // The light is fixed to the viewer.
        glLoadIdentity();
        const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        // The last component 0 makes this a direction, not a place. OpenGL transforms it by the
        // model-view matrix of this moment, hence the identity loaded above; the caller must save
        // and restore the matrix.
        const GLfloat position[4] = {1, 1, 6, 0};
        const GLfloat half[4] = {0.5f, 0.5f, 0.5f, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, half);
        glLightfv(GL_LIGHT0, GL_AMBIENT, half);
        glEnable(GL_LIGHT0);
    }
    else
    {
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
    }
}

void GLLegacyHelper::SetupMaterial()
{
    const GLfloat specular[4] = {0.4f, 0.4f, 0.4f, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50);
    // Black here means that colour comes only from glColor through GL_COLOR_MATERIAL, apart from
    // the specular shine.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black);
    // Set again on every frame, which also undoes the GL_FILL that a pick leaves behind.
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(GetPolygonMode()));
}

void GLLegacyHelper::Draw()
{
    if (DisplayList == kGLNoDisplayList)
    {
        // glGenLists returns the first of two consecutive ids, or 0 on failure. Nothing is stored
        // in that case, so the next Draw tries again.
        const GLuint list = glGenLists(2);
        if (list == 0)
        {
            LogGL(0, "glGenLists");
            return;
        }
        // The id must be stored before BuildScene, which does nothing without one.
        DisplayList = static_cast<int32_t>(list);
        InitGL();
        BuildScene();
    }
    // This follows the build because the scene script may have moved the camera while its loads
    // were held.
    if (GLLegacyCamera* camera = LegacyCamera())
        camera->LoadMatrices();
    glMatrixMode(GL_MODELVIEW);
    // SetupLights replaces the model-view matrix with the identity; the push and pop give the
    // camera's view back to the lists.
    glPushMatrix();
    SetupLights();
    SetupMaterial();
    glPopMatrix();
    glClearColor(kGLBackground, kGLBackground, kGLBackground, 1);
    ClearBuffers();
    // The order is that of the scene: what precedes the cloud, the buffered cloud if there is one,
    // then what follows it.
    glCallList(static_cast<GLuint>(DisplayList));
    DrawPointBuffer();
    glCallList(static_cast<GLuint>(DisplayList) + 1);

    // A hidden point is not drawn, nor is its outline.
    if (PickedIndex >= 0 && PickedIndex < GetPointCount() && !IsHidden(PickedIndex))
    {
        const ColorPoint3D& p = Points[PickedIndex];
        // Worked out from the point's own colour, and drawn after the cloud so that it blends with
        // what is already there.
        const float shade = GLHighlightShade(p.R, p.G, p.B);
        glColor4f(shade, shade, shade, kGLHighlightAlpha);
        const VDVector at = GetPointPosition(PickedIndex);
        const float x = static_cast<float>(at.Get(0)), y = static_cast<float>(at.Get(1)),
                    z = static_cast<float>(at.Get(2));
        // Points and cubes both get a cube outline; only the sphere bit selects the round one.
        if (Options & kGLDisplaySpheres)
            AddWireSphere(x, y, z, PointSize * kGLHighlightPerSize, PointSphereSlices());
        else
            AddWireCube(x, y, z, PointSize * kGLHighlightPerSize);
    }

    if (Options & kGLShowLabels)
    {
        // Each letter loads a whole matrix of its own over the camera's, so the view is saved once
        // around the loop.
        glPushMatrix();
        for (int i = 0; i < 3; ++i)
        {
            const VDVector position =
                i < Axes.LabelPositions.GetCount() ? Axes.LabelPositions.GetAt(i) : VDVector(3, 0, 0, 0, 0);
            const VDVector colour =
                i < Axes.LabelColors.GetCount() ? Axes.LabelColors.GetAt(i) : VDVector(4, 0, 0, 0, 0, 0);
            // The cast keeps characters above 127 from turning negative. An axis beyond the end of
            // the string gets 0, which draws nothing.
            const int character =
                i < Axes.Letters.Length() ? static_cast<unsigned char>(Axes.Letters.c_str()[i]) : 0;
            // The billboard matrix belongs to one position, so it is updated for each letter
            // before it is copied out.
            Cam().UpdateBillboard(position);
            double billboard[16];
            Cam().CopyMatrix(kGLBillboardModelViewMatrix, billboard, GL_DOUBLE);
            glLoadMatrixd(billboard);
            DrawLabelGlyph(character, position, colour);
        }
        glPopMatrix();
    }
    glFlush();
}

void GLLegacyHelper::DrawLabelGlyph(int character, const VDVector& position, const VDVector& colour)
{
    // The counts are tested because three values of both vectors are read below.
    if (IsBlankCharacter(character) || position.GetCount() < 3 || colour.GetCount() < 3)
        return;
    const GLGlyph glyph = GetGlyph(character);
    const double rgb[3] = {colour.Get(0), colour.Get(1), colour.Get(2)};
    // Four vertices make one quad, drawn as a fan. With a count of 10 the quads start at 0 and 4,
    // and the two vertices left over are ignored.
    for (int v = 0; v + 3 < glyph.Count; v += 4)
    {
        glBegin(GL_TRIANGLE_FAN);
        glColor3dv(rgb);
        for (int k = 0; k < 4; ++k)
        {
            // Three floats per vertex: vertex 2 of the quad that starts at 4 begins at float 18.
            const float* g = glyph.Vertices + 3 * (v + k);
            glVertex3d((position.Get(0) + g[0]) * kGlyphScale + kGlyphOffsetX,
                       (position.Get(1) + g[1]) * kGlyphScale + kGlyphOffsetY,
                       (position.Get(2) + g[2]) * kGlyphScale);
        }
        glEnd();
    }
}

// ---------------------------------------------------------------------------
// Solids

void GLLegacyHelper::AddSphere(float x, float y, float z, float radius, uint16_t slices)
{
    DrawSphere(GL_TRIANGLE_STRIP, x, y, z, radius, slices);
}

void GLLegacyHelper::AddCube(float x, float y, float z, float halfSize)
{
    DrawCube(GL_TRIANGLE_STRIP, x, y, z, halfSize);
}

void GLLegacyHelper::AddBox(float x, float y, float z, float dx, float dy, float dz)
{
    DrawBox(GL_TRIANGLE_STRIP, x, y, z, dx, dy, dz);
}

void GLLegacyHelper::AddWireSphere(float x, float y, float z, float radius, uint16_t slices)
{
    // The same vertices read as GL_LINES join the two ends of each pair, so the outline consists
    // of segments running from pole to pole, without rings.
    DrawSphere(GL_LINES, x, y, z, radius, slices);
}

void GLLegacyHelper::AddWireCube(float x, float y, float z, float halfSize)
{
    DrawCube(GL_LINES, x, y, z, halfSize);
}

void GLLegacyHelper::AddWireBox(float x, float y, float z, float dx, float dy, float dz)
{
    DrawBox(GL_LINES, x, y, z, dx, dy, dz);
}

void GLLegacyHelper::DrawSphere(int mode, float x, float y, float z, float radius, uint16_t slices)
{
    // Besides drawing nothing, this keeps zero out of the division that follows.
    if (slices == 0)
        return;
    const double step = kPi / slices;
    const int pairs = GLSpherePairsPerBand(slices);
    // The bands are counted, not accumulated: a float sum of the step drifts
    // below pi and would add a band for many slice counts.
    for (int band = 0; band < slices; ++band)
    {
        // The polar angles of the band's two edges, measured from the z axis. With 4 slices band 0
        // spans 0 to pi / 4 and band 3 ends at pi, the opposite pole.
        const double a[2] = {band * step, (band + 1) * step};
        glBegin(static_cast<GLenum>(mode));
        for (int j = 0; j < pairs; ++j)
        {
            const double b = j * step;
            for (int k = 0; k < 2; ++k)
            {
                // On a unit sphere the normal equals the position, so the vertex below reuses it,
                // scaled by the radius and moved to the centre.
                const float nx = static_cast<float>(std::sin(a[k]) * std::cos(b));
                const float ny = static_cast<float>(std::sin(a[k]) * std::sin(b));
                const float nz = static_cast<float>(std::cos(a[k]));
                glNormal3f(nx, ny, nz);
                // The polar angle ends at pi, half the azimuth's range, so it is doubled to cover
                // the same 0 to about 0.995.
                glTexCoord2f(static_cast<float>(b) / kTextureTurn,
                             2 * static_cast<float>(a[k]) / kTextureTurn);
                glVertex3f(x + radius * nx, y + radius * ny, z + radius * nz);
            }
        }
        glEnd();
    }
}

void GLLegacyHelper::DrawCube(int mode, float x, float y, float z, float halfSize)
{
    // DrawBox takes full edge lengths, so a half size of 0.5 becomes an edge of 1.
    DrawBox(mode, x, y, z, 2 * halfSize, 2 * halfSize, 2 * halfSize);
}

namespace
{

struct BoxFace
{
    float Normal[3];
    float Corners[4][3]; // in triangle-strip order
};

// The six faces of a box, each seen counter-clockwise from outside.
void MakeBoxFaces(BoxFace faces[6], float x, float y, float z, float dx, float dy, float dz)
{
    // The box is centred on the point: x = 2 with dx = 1 spans 1.5 to 2.5.
    const float x0 = x - dx / 2, x1 = x + dx / 2;
    const float y0 = y - dy / 2, y1 = y + dy / 2;
    const float z0 = z - dz / 2, z1 = z + dz / 2;
    // Corners 0, 1, 2 and 2, 1, 3 form the two triangles of a face. Changing their order would
    // turn the face around for culling.
    const BoxFace made[6] = {
        {{0, 0, 1}, {{x0, y1, z1}, {x0, y0, z1}, {x1, y1, z1}, {x1, y0, z1}}},
        {{0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y0, z0}, {x1, y1, z0}}},
        {{-1, 0, 0}, {{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}, {x0, y0, z0}}},
        {{1, 0, 0}, {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}, {x1, y0, z1}}},
        {{0, 1, 0}, {{x1, y1, z1}, {x1, y1, z0}, {x0, y1, z1}, {x0, y1, z0}}},
        {{0, -1, 0}, {{x1, y0, z0}, {x1, y0, z1}, {x0, y0, z0}, {x0, y0, z1}}},
    };
    std::copy(made, made + 6, faces);
}

} // namespace

void GLLegacyHelper::DrawBox(int mode, float x, float y, float z, float dx, float dy, float dz)
{
    BoxFace faces[6];
    MakeBoxFaces(faces, x, y, z, dx, dy, dz);
    for (const BoxFace& face : faces)
    {
        // Each face is a primitive of its own, because its corners need its own normal. With
        // GL_LINES a face gives the segments 0-1 and 2-3.
        glBegin(static_cast<GLenum>(mode));
        glNormal3fv(face.Normal);
        for (const float* corner : face.Corners)
            glVertex3fv(corner);
        glEnd();
    }
}

void GLLegacyHelper::AddCubeTriangles(float x, float y, float z, float halfSize)
{
    // Sends 6 x 6 = 36 vertices and no glBegin: the caller must have GL_TRIANGLES open, as
    // DrawPointObjects does for the whole cloud.
    BoxFace faces[6];
    MakeBoxFaces(faces, x, y, z, 2 * halfSize, 2 * halfSize, 2 * halfSize);
    for (const BoxFace& face : faces)
    {
        glNormal3fv(face.Normal);
        // The strip's two triangles, in the strip's own orientation.
        for (int k : {0, 1, 2, 2, 1, 3})
            glVertex3fv(face.Corners[k]);
    }
}

// ---------------------------------------------------------------------------
// Picking and pixels

int GLLegacyHelper::PickPointByColor(int x, int y)
{
    // Cleared first, so that every way out without a hit also removes the previous highlight at
    // the next Draw.
    PickedIndex = -1;
    // An error left from before is not the pick's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (GLLegacyCamera* camera = LegacyCamera())
        camera->LoadMatrices();
    // Only the pixel to be read is cleared and drawn; x and y are window coordinates counted from
    // the bottom left.
    glScissor(x, y, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    // Index colours must reach the pixel exactly.
    glDisable(GL_DITHER);
    // White reads back as 16777215, which is not below the point count of a smaller cloud and so
    // means no hit.
    glClearColor(1, 1, 1, 1);
    ClearBuffers();
    // Lighting or material colours would change the index colours; SetupLights switches the light
    // on again at the next Draw.
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    // In an outline or point polygon mode, a pixel inside a face would miss the object.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Set directly and not through ToggleOptions: the lists stay valid, since the cloud is drawn
    // here without them.
    Options |= kGLPickColours;
    DrawPointObjects();
    Options &= ~kGLPickColours;
    glFlush();
    GLubyte pixel[3] = {255, 255, 255};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    // Back to 4, OpenGL's default, for other code that reads pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const GLenum error = glGetError();
    // Must be off before the next Draw, or its clear and all its drawing would be confined to this
    // one pixel.
    glDisable(GL_SCISSOR_TEST);
    if (Initialized)
        glEnable(GL_DITHER);
    if (error != GL_NO_ERROR)
        return -1;
    const int index = pixel[0] * 65536 + pixel[1] * 256 + pixel[2];
    // Catches the white background as well as any colour that belongs to no point.
    if (index >= GetPointCount())
        return -1;
    PickedIndex = index;
    return index;
}

// ---------------------------------------------------------------------------
// Primitives and state

void GLLegacyHelper::Enable(int capability)
{
    glEnable(static_cast<GLenum>(capability));
}

void GLLegacyHelper::Disable(int capability)
{
    glDisable(static_cast<GLenum>(capability));
}

void GLLegacyHelper::BeginPrimitive(int mode)
{
    // The mode is remembered so that RestartPrimitive can open the same kind again and
    // EndPrimitive knows whether there is one to close.
    OpenPrimitive = mode;
    glBegin(static_cast<GLenum>(mode));
}

void GLLegacyHelper::RestartPrimitive()
{
    if (OpenPrimitive == kGLNoPrimitive)
        return;
    // Ends the current strip or fan and starts a separate one of the same mode; OpenPrimitive does
    // not change.
    glEnd();
    glBegin(static_cast<GLenum>(OpenPrimitive));
}

void GLLegacyHelper::SetColor(const float* rgba)
{
    glColor4fv(rgba);
}

void GLLegacyHelper::SetNormal(const float* normal)
{
    glNormal3fv(normal);
}

void GLLegacyHelper::AddVertex(float x, float y, float z)
{
    glVertex3f(x, y, z);
}

void GLLegacyHelper::EndPrimitive()
{
    // glEnd without an open primitive is an OpenGL error.
    if (OpenPrimitive != kGLNoPrimitive)
        glEnd();
    OpenPrimitive = kGLNoPrimitive;
}

void GLLegacyHelper::ClearBuffers()
{
    // glClear respects the scissor, so a pick clears one pixel and Draw the whole window.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLLegacyHelper::SetFrontFace(int orientation)
{
    glFrontFace(static_cast<GLenum>(orientation));
}

void GLLegacyHelper::SetCullFace(int face)
{
    glCullFace(static_cast<GLenum>(face));
}

bool GLLegacyHelper::CanBufferPoints() const
{
    const uint32_t mode = Options & kGLDisplayModeMask;
    const bool pointsOrCubes = (mode & kGLDisplayPoints) != 0 || (mode & kGLDisplayCubes) != 0;
    // GLEW leaves these function pointers null where the driver lacks buffers; the cloud is then
    // compiled into the list.
    return pointsOrCubes && glGenBuffers && glBindBuffer && glBufferData && glDeleteBuffers;
}

void GLLegacyHelper::FillPointBuffer()
{
    const uint32_t mode = Options & kGLDisplayModeMask;
    // Kept for DrawPointBuffer, which must read the buffer in the layout it was filled with, even
    // if the options change in between.
    BufferCubes = (mode & kGLDisplayPoints) == 0;
    const float scaleX = static_cast<float>(Axes.Scale.Get(0));
    const float scaleY = static_cast<float>(Axes.Scale.Get(1));
    const float scaleZ = static_cast<float>(Axes.Scale.Get(2));
    const float size = PointSize * kGLObjectPerSize;
    const bool ownColours = (Options & kGLUseColour) != 0;
    // clear keeps the vector's capacity, so refilling with a cloud of the same size allocates
    // nothing.
    BufferData.clear();
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i)
    {
        if (IsHidden(i))
            continue;
        const ColorPoint3D& p = Points[i];
        const float r = ownColours ? p.R / 255.0f : 0, g = ownColours ? p.G / 255.0f : 0,
                    b = ownColours ? p.B / 255.0f : 0;
        const float x = p.X * scaleX, y = p.Y * scaleY, z = p.Z * scaleZ;
        if (!BufferCubes)
        {
            BufferData.insert(BufferData.end(), {r, g, b, x, y, z});
            continue;
        }
        BoxFace faces[6];
        MakeBoxFaces(faces, x, y, z, 2 * size, 2 * size, 2 * size);
        for (const BoxFace& face : faces)
            // The strip's two triangles, in the strip's own orientation.
            for (int k : {0, 1, 2, 2, 1, 3})
                BufferData.insert(BufferData.end(),
                                  {r, g, b, face.Normal[0], face.Normal[1], face.Normal[2],
                                   face.Corners[k][0], face.Corners[k][1], face.Corners[k][2]});
    }
    // Hidden points are not counted. A visible cube has 36 vertices of 9 floats, 1296 bytes, so
    // 1000 of them give 36000 vertices. With nothing visible this is 0 and DrawPointBuffer skips
    // the draw.
    BufferVertices = static_cast<int>(BufferData.size() / FloatsPerVertex(BufferCubes));
    // The buffer is created on first use and keeps its name for later builds; only its contents
    // are replaced.
    if (PointBuffer == 0)
    {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        PointBuffer = buffer;
    }
    glBindBuffer(GL_ARRAY_BUFFER, PointBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(BufferData.size() * sizeof(float)),
                 BufferData.data(), GL_STATIC_DRAW);
    // Unbound, because while a buffer is bound OpenGL takes array pointers as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLLegacyHelper::DrawPointBuffer()
{
    if (!PointsBuffered || BufferVertices == 0 || PointBuffer == 0)
        return;
    // The cloud is outside the lists, so the state BuildPoints would have compiled with it is set
    // here on each frame.
    SetPointState(true);
    if (!BufferCubes)
    {
        // The size of points is applied at drawing time, whereas that of cubes is already part of
        // their vertices.
        glPointSize(PointSize * kGLPixelsPerSize);
        // Points have no faces to light: each shows its own colour, as the shader path shows it
        // and as the points looked when the list replayed them.
        glDisable(GL_LIGHTING);
    }
    const size_t perVertex = FloatsPerVertex(BufferCubes);
    const GLsizei stride = static_cast<GLsizei>(perVertex * sizeof(float));
    // With a buffer bound, the pointer arguments are byte offsets: 3 floats become 12.
    auto offset = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
    glBindBuffer(GL_ARRAY_BUFFER, PointBuffer);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, stride, offset(0));
    if (BufferCubes)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, offset(3));
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // The position comes last in both layouts: after 6 floats (24 bytes) for cubes, after 3 (12
    // bytes) for points.
    glVertexPointer(3, GL_FLOAT, stride, offset(perVertex - 3));
    glDrawArrays(BufferCubes ? GL_TRIANGLES : GL_POINTS, 0, BufferVertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (BufferCubes)
    {
        // The normal is left as it was before the array: lit points face the viewer. (Set on
        // every points frame instead, it would cost the driver a new set-up each frame.)
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0, 0, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Lighting and colour material go off again before the second list is called.
    SetPointState(false);
}
