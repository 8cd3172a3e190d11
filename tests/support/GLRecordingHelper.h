// A renderer that draws nothing: every primitive and every piece of OpenGL
// state it is asked for becomes one entry of a call list, so that scene
// scripts, axes and points can be checked as an exact primitive stream
// without an OpenGL context. Scene building follows the fixed-function order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "view3d/GLHelper.h"

namespace tavik_test
{

// Stands in for a real renderer by turning drawing requests into named entries with float
// arguments, kept in one list in the order they arrive. Scene building sends the script, axes and
// points through the same primitive methods, so a test can compare the whole stream as text or
// pick out the calls of one name. Notifications such as a changed point size only raise counters
// and leave the list alone. Answers to picks, pixel reads and error queries come from public
// fields, which a test sets beforehand.
struct GLCall
{
    std::string Name;
    std::vector<float> Args;
};

class GLRecordingHelper : public GLHelper
{
public:
    GLRecordingHelper()
    {
        GLShaderCamera* camera = new GLShaderCamera;
        SetCamera(camera);
        // Gives back the reference that came with new, and only after SetCamera has had the
        // camera; the other way round it could receive a destroyed object.
        camera->Release();
    }

    // The calls as text: "name a b c" with %g numbers, joined by "; ".
    std::string Text() const
    {
        std::string text;
        for (const GLCall& call : Calls)
        {
            if (!text.empty())
                text += "; ";
            text += call.Name;
            for (float a : call.Args)
            {
                char number[32];
                // %g keeps six significant digits and drops trailing zeros, so a vertex at 0.5, 1,
                // -2 reads "vertex 0.5 1 -2". Values that differ only beyond that look equal here;
                // Args still holds them in full.
                std::snprintf(number, sizeof number, " %g", a);
                text += number;
            }
        }
        return text;
    }
    // Only the calls of one name.
    std::vector<GLCall> Named(const std::string& name) const
    {
        std::vector<GLCall> found;
        for (const GLCall& call : Calls)
            if (call.Name == name)
                found.push_back(call);
        return found;
    }

    // No method here empties the list, so a test that wants the calls of one step alone clears it
    // first.
    std::vector<GLCall> Calls;
    int Rebuilds = 0;
    int Invalidates = 0;
    int SceneBuilds = 0;
    int PointSizeChanges = 0;
    int SliceChanges = 0;
    int Refreshes = 0;
    // What the colour pick and the pixel read answer.
    int ColorPickResult = -1;
    bool PixelsReadable = true;
    uint32_t PendingGLError = 0;

    void Rebuild() override
    {
        ++Rebuilds;
        // Builds at once, so a rebuild raises SceneBuilds too, while Invalidate and RefreshScene
        // are counted without building anything.
        BuildScene();
    }
    void Invalidate() override { ++Invalidates; }
    void RefreshScene() override { ++Refreshes; }
    void OnPointSizeChanged() override { ++PointSizeChanges; }
    void OnSphereSlicesChanged() override { ++SliceChanges; }
    void Draw() override { Record("draw", {}); }
    int PickPointByColor(int x, int y) override
    {
        Record("pickbycolor", {float(x), float(y)});
        PickedIndex = ColorPickResult;
        return ColorPickResult;
    }

    void BuildScene() override
    {
        ++SceneBuilds;
        // The option decides only whether the script's entries come after the axes and points or
        // before them.
        if (Options & kGLScriptLast)
        {
            BuildAxisObjects();
            BuildPoints();
            RunSceneScript(SceneScript);
        }
        else
        {
            RunSceneScript(SceneScript);
            BuildAxisObjects();
            BuildPoints();
        }
    }
    void BuildAxisObjects() override
    {
        if (Options & kGLShowAxes)
        {
            // Begin and end are recorded even when there are no vertices. Axis vertices each carry
            // a colour, so two of them give begin, color, vertex, color, vertex, end; the grid
            // sets white once for all its lines.
            BeginPrimitive(kGLLines);
            for (int i = 0; i < Axes.AxisVertices.GetCount(); ++i)
            {
                const float rgba[4] = {Component(Axes.AxisColors, i, 0), Component(Axes.AxisColors, i, 1),
                                       Component(Axes.AxisColors, i, 2), Component(Axes.AxisColors, i, 3)};
                SetColor(rgba);
                AddVertex(Component(Axes.AxisVertices, i, 0), Component(Axes.AxisVertices, i, 1),
                          Component(Axes.AxisVertices, i, 2));
            }
            EndPrimitive();
        }
        if (Options & kGLShowGrid)
        {
            BeginPrimitive(kGLLines);
            const float white[4] = {1, 1, 1, 1};
            SetColor(white);
            for (int i = 0; i < Axes.GridVertices.GetCount(); ++i)
                AddVertex(Component(Axes.GridVertices, i, 0), Component(Axes.GridVertices, i, 1),
                          Component(Axes.GridVertices, i, 2));
            EndPrimitive();
        }
    }
    // One entry per visible point with its index, in the display mode's shape.
    void BuildPoints() override
    {
        // Must run before Options is read below, so that a mode it sets takes part in the choice
        // of shape.
        ApplyDefaultDisplayMode();
        // With several modes set, cubes win over spheres and spheres over points; with none, no
        // point is recorded.
        const char* shape = (Options & kGLDisplayCubes)     ? "cubepoint"
                            : (Options & kGLDisplaySpheres) ? "spherepoint"
                            : (Options & kGLDisplayPoints)  ? "point"
                                                            : nullptr;
        if (!shape)
            return;
        // Entries keep the point's own index, so hiding point 1 of three in point mode gives
        // "point 0; point 2".
        for (int i = 0; i < GetPointCount(); ++i)
            if (!IsHidden(i))
                Record(shape, {float(i)});
    }

    void AddSphere(float x, float y, float z, float radius, uint16_t slices) override
    {
        Record("sphere", {x, y, z, radius, float(slices)});
    }
    void AddCube(float x, float y, float z, float halfSize) override { Record("cube", {x, y, z, halfSize}); }
    void AddBox(float x, float y, float z, float dx, float dy, float dz) override
    {
        Record("box", {x, y, z, dx, dy, dz});
    }
    void Enable(int capability) override { Record("enable", {float(capability)}); }
    void Disable(int capability) override { Record("disable", {float(capability)}); }
    void BeginPrimitive(int mode) override
    {
        Record("begin", {float(mode)});
        // The inherited state is kept up as well as the list, and EndPrimitive resets it; a
        // restart leaves it as it is.
        OpenPrimitive = mode;
    }
    void RestartPrimitive() override { Record("restart", {}); }
    void SetColor(const float* rgba) override { Record("color", {rgba[0], rgba[1], rgba[2], rgba[3]}); }
    void SetNormal(const float* n) override { Record("normal", {n[0], n[1], n[2]}); }
    void AddVertex(float x, float y, float z) override { Record("vertex", {x, y, z}); }
    void EndPrimitive() override
    {
        Record("end", {});
        OpenPrimitive = kGLNoPrimitive;
    }
    void ClearBuffers() override { Record("clear", {}); }
    void SetFrontFace(int orientation) override { Record("frontface", {float(orientation)}); }
    void SetCullFace(int face) override { Record("cullface", {float(face)}); }
    // A picture whose rows count up from the bottom: red = row, green = column.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) override
    {
        // Recorded before the readable test, so a refused read is in the list too, with the buffer
        // left untouched.
        Record("readpixels", {float(x), float(y), float(width), float(height)});
        if (!PixelsReadable)
            return false;
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
            {
                // Rows are packed without padding, so the buffer needs 3 * width * height bytes.
                // At width 4, row 2, column 1 lies at byte 3 * (2 * 4 + 1) = 27 and gets 2, 1, 0.
                // Both counts wrap at 256, and x and y do not shift the picture.
                uint8_t* p = rgb + 3 * (size_t(row) * width + col);
                p[0] = uint8_t(row), p[1] = uint8_t(col), p[2] = 0;
            }
        return true;
    }
    uint32_t ReadGLError() override
    {
        const uint32_t error = PendingGLError;
        // Reading clears the error, as glGetError does, so a loop that reads until zero comes to
        // an end.
        PendingGLError = 0;
        return error;
    }

private:
    void Record(const char* name, std::vector<float> args) { Calls.push_back(GLCall{name, std::move(args)}); }
    static float Component(const VDArray<VDVector>& list, int i, int k)
    {
        // A missing entry or component reads as 0, so a colour list shorter than its vertex list
        // gives 0 0 0 0 and no access past the end.
        if (i >= list.GetCount() || k >= list.GetAt(i).GetCount())
            return 0;
        return static_cast<float>(list.GetAt(i).Get(k));
    }
};

// One renderer for the length of a test; its reference is given back at the end.
class RecordingRenderer
{
public:
    RecordingRenderer() : Renderer(new GLRecordingHelper) {}
    // Released and not deleted, because the renderer is reference counted and others may still
    // hold it.
    ~RecordingRenderer() { Renderer->Release(); }
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;
    GLRecordingHelper* operator->() const { return Renderer; }
    GLRecordingHelper& operator*() const { return *Renderer; }

private:
    GLRecordingHelper* Renderer;
};

} // namespace tavik_test
