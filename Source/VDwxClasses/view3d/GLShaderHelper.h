// The renderer of the shader path (OpenGL 3.3 core): three GLSL programs draw
// the cloud, the lines and script objects, and the axis letters. The cloud is
// one unit mesh (a point, a cube or a sphere) drawn for every point at once
// by instancing, from buffers of the visible points' positions and colours.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "view3d/GLContextHelper.h"

class GLShaderData;
class GLBillboardData;
class GLShaderProgram;

// One point of the cloud as the programs take it.
struct GLPointInstance
{
    float Position[3];
    float Colour[4];
};

class GLShaderHelper : public GLContextHelper
{
public:
    // Needs the core context current; IsUsable tells whether the programs
    // compiled and linked.
    GLShaderHelper();
    ~GLShaderHelper() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    bool IsUsable() const;

    void Rebuild() override;
    void Invalidate() override;
    void RefreshScene() override;
    void SetSceneScript(const VDString& text) override;
    void SetHiddenPoints(const VDString& text) override;
    void SetShadingMode(int mode) override;
    uint32_t SetDisplayMode(int mode) override;
    void OnPointSizeChanged() override;
    void OnSphereSlicesChanged() override;
    int PickPointByColor(int x, int y) override;
    void Draw() override;
    void BuildPoints() override;
    void BuildAxisObjects() override;
    void BuildScene() override;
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
    void ClearBuffers() override;
    void SetFrontFace(int orientation) override;
    void SetCullFace(int face) override;

    virtual void ToggleOptions(uint32_t mask);
    virtual void UpdateLighting();
    virtual void BuildPointMeshes();

    // State, for checks.
    int GetLightMode() const { return LightSwitches[0]; }
    const std::vector<GLShaderData*>& GetScriptObjects() const { return ScriptObjects; }
    const std::vector<GLShaderData*>& GetAxisObjects() const { return AxisObjects; }
    const std::vector<GLBillboardData*>& GetLabels() const { return Labels; }
    const std::vector<GLPointInstance>& GetPointInstances() const { return PointInstances; }
    GLShaderData& GetSolidPointMesh() const { return *SolidMesh; }
    GLShaderData& GetWirePointMesh() const { return *WireMesh; }
    GLShaderProgram& GetProgram(int kind) const;
    // Called just before the axis objects are drawn, with the colour program
    // in use (checks read its state there).
    void SetAxisDrawWatcher(std::function<void()> watcher) { AxisWatcher = std::move(watcher); }

private:
    void ClearObjects(std::vector<GLShaderData*>& objects);
    void ClearLabels();
    void SetLightMode(GLShaderProgram& program, int mode);
    // The light's position, colour and switches, and the program's strengths, into the program
    // (left in use).
    void SetLight(GLShaderProgram& program, const float* strengths, int strengthCount);
    void SetMatrices(GLShaderProgram& program);
    void UploadInstances();
    // Draws the cloud's mesh once per visible point.
    void DrawInstances(uint32_t colourBuffer);
    void DrawOpaqueInstances(uint32_t array, uint32_t colourBuffer);
    void ApplyViewport();
    int MeshSlices() const;

    GLShaderData* SolidMesh;
    GLShaderData* WireMesh;
    std::vector<GLBillboardData*> Labels;
    std::vector<GLShaderData*> ScriptObjects;
    std::vector<GLShaderData*> AxisObjects;
    std::vector<GLPointInstance> PointInstances;
    GLShaderProgram* LitProgram;
    // The cloud while its light is off; the lit program stands in when it did not link.
    GLShaderProgram* UnlitProgram;
    GLShaderProgram* ColourProgram;
    GLShaderProgram* BillboardProgram;
    float CurrentColour[4];
    float LightPosition[3];
    float LightColour[3];
    float LitStrengths[3];
    float ColourStrengths[2];
    int32_t LightSwitches[3];
    bool ProgramsBuilt;

    // The visible points on the graphics side: positions, display colours,
    // pick colours, and whether they follow PointInstances and the hidden
    // points.
    uint32_t InstancePositions;
    uint32_t InstanceColours;
    uint32_t InstancePickColours;
    uint32_t PointArray; // the points mode: the instance buffers as vertices
    int InstanceCount;
    bool InstancesStale;
    float MeshSize;
    int MeshSlicesBuilt;

    std::function<void()> AxisWatcher;
};
