// The renderer of the fixed-function path: the static scene (scene script,
// axes, grid and points) is compiled into display lists that every frame
// replays; a cloud of points or cubes is kept in a vertex buffer instead,
// drawn between the list of what comes before it and the list of what comes
// after it. Only the picked point's highlight and the axis letters are drawn
// immediately after them.
#pragma once

#include <cstdint>
#include <vector>

#include "view3d/GLContextHelper.h"

class GLLegacyCamera;

// The display-list id that stands for "none".
constexpr int32_t kGLNoDisplayList = 0x501;

class GLLegacyHelper : public GLContextHelper
{
public:
    GLLegacyHelper();
    // Deletes the display list: the pane makes its context current first.
    ~GLLegacyHelper() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    void InitGL() override;
    void Rebuild() override;
    void Rotate(const VDVector& angleAndAxis) override;
    void SetZoom(float percent) override;
    int PickPointByColor(int x, int y) override;
    void Draw() override;
    void BuildPoints() override;
    void BuildAxisObjects() override;
    // Drops the display lists (they are deleted); the next Draw makes new ones.
    void Invalidate() override;
    void SetShadingMode(int mode) override;
    uint32_t SetDisplayMode(int mode) override;
    void RefreshScene() override;
    void OnPointSizeChanged() override;
    void OnSphereSlicesChanged() override;
    void AddSphere(float x, float y, float z, float radius, uint16_t slices) override;
    void AddCube(float x, float y, float z, float halfSize) override;
    void AddBox(float x, float y, float z, float dx, float dy, float dz) override;
    void Enable(int capability) override;
    void Disable(int capability) override;
    void BeginPrimitive(int mode) override;
    void RestartPrimitive() override;
    void SetColor(const float* rgba) override;
    void SetNormal(const float* normal) override;
    void AddVertex(float x, float y, float z) override;
    void EndPrimitive() override;
    // Recompiles an existing display list in place; nothing without one.
    void BuildScene() override;
    void ClearBuffers() override;
    void SetFrontFace(int orientation) override;
    void SetCullFace(int face) override;

    virtual void ToggleOptions(uint32_t mask);
    virtual void DrawPointObjects();
    // One axis letter at position P (three values) in colour (three values).
    virtual void DrawLabelGlyph(int character, const VDVector& position, const VDVector& colour);
    virtual void SetupLights();
    virtual void SetupMaterial();
    virtual void AddWireSphere(float x, float y, float z, float radius, uint16_t slices);
    virtual void AddWireCube(float x, float y, float z, float halfSize);
    virtual void AddWireBox(float x, float y, float z, float dx, float dy, float dz);
    virtual void DrawSphere(int mode, float x, float y, float z, float radius, uint16_t slices);
    virtual void DrawCube(int mode, float x, float y, float z, float halfSize);
    virtual void DrawBox(int mode, float x, float y, float z, float dx, float dy, float dz);

    // The first of the two display lists: what comes before the cloud.
    int32_t GetDisplayList() const { return DisplayList; }
    // The slices of the cloud's spheres: fewer as the cloud grows.
    uint16_t PointSphereSlices() const;

private:
    GLLegacyCamera* LegacyCamera();
    // One cube as twelve triangles of an open GL_TRIANGLES primitive.
    void AddCubeTriangles(float x, float y, float z, float halfSize);
    // Points and cubes go to the vertex buffer where OpenGL has them; spheres stay in the list.
    bool CanBufferPoints() const;
    // The cloud's vertices into the vertex buffer, the buffer's storage and the array reused.
    void FillPointBuffer();
    void DrawPointBuffer();
    // The state the cloud is drawn in, on or back off.
    void SetPointState(bool on);

    int32_t DisplayList;
    // True while the display list is being compiled: the scene script may
    // turn the camera, which must not drop the list being made.
    bool Compiling;
    // The cloud of the current lists is in the vertex buffer.
    bool PointsBuffered = false;
    bool BufferCubes = false;
    uint32_t PointBuffer = 0;
    int BufferVertices = 0;
    // Kept between builds: a cloud of the same size needs no new memory.
    std::vector<float> BufferData;
};

// Slices of a sphere of a cloud of n points, given the sphere-slice setting.
uint16_t GLCloudSphereSlices(int pointCount, uint16_t setting);
// The vertex pairs of one band of a sphere of n slices: the azimuth runs a
// little past the full turn (to 2.01 pi) so that the band closes.
int GLSpherePairsPerBand(int slices);
