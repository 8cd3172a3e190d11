// Vertex data of the shader path: one indexed primitive in a vertex-array
// object. A mesh is assembled in process-wide staging arrays (vertex by
// vertex through Record, or at once by a mesh builder) and then uploaded; the
// staging arrays are shared, so only one mesh is assembled at a time.
#pragma once

#include <cstdint>

#include "VDObject.h"
#include "VDVector.h"

class GLAxes;

// The restart index of every strip and fan, and the most indices an object
// holds (the staging arrays have 65536 entries).
constexpr uint16_t kGLRestartIndex = 0xFFFF;
constexpr int kGLStagingSize = 65536;
constexpr int kGLMostIndices = 65534;
// The mode of Record that appends a normal instead of a vertex.
constexpr int kGLNormalArray = 0x8075;
// Sphere meshes of more slices do not fit the staging arrays.
constexpr int kGLMostMeshSlices = 127;

class GLShaderData : public VDObject
{
public:
    GLShaderData();
    // Deletes the buffers and the vertex array: the context is current.
    ~GLShaderData() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Hands the staging arrays to OpenGL: positions at attribute 0; colours
    // at attribute 1 (one colour is the whole object's, by a divisor);
    // normals at the next attribute. Buffers of an earlier upload are
    // deleted first. Marks the object finished.
    virtual void Upload(int vertexCount, int normalCount, int colourCount);
    virtual void DrawObject();
    // Builds the object from single calls: no data begins it (mode 0x500
    // before) or writes a restart index (begun), mode 0x500 with no data
    // finishes it, kGLNormalArray data is a normal, other data a vertex.
    // False when a vertex was not taken: the object is finished (full or
    // finished before); a full object leaves the vertices that continue its
    // primitive for the next object of that kind.
    virtual bool Record(int mode, const float* data, int count);

    // The mode a mesh builder draws with; set before the builder runs.
    void SetMode(int mode) { Mode = mode; }
    void SetColor(const float* rgba);
    int GetMode() const { return Mode; }
    bool IsFinished() const { return Finished; }
    bool IsBegun() const;
    int GetIndexCount() const { return IndexCount; }
    int GetVertexCount() const { return VertexCount; }
    uint32_t GetVertexArray() const { return VertexArray; }
    uint32_t GetPositionBuffer() const { return PositionBuffer; }
    const float* GetColor() const { return Colour; }

protected:
    void ReleaseBuffers();

    uint16_t IndexCount;
    uint32_t PositionBuffer;
    uint32_t NormalBuffer;
    uint32_t ColourBuffer;
    uint32_t IndexBuffer;
    uint32_t VertexArray;
    float Colour[4];
    int32_t Mode;
    bool Finished;

private:
    void Begin(int mode);
    void Finish();
    bool AppendVertex(const float* position, const float* colour);
    // Vertices written since the last begin or restart.
    int PrimitiveVertices;
    int VertexCount;
    bool Started;
};

// The text mesh of an axis letter, drawn facing the camera around its anchor.
class GLBillboardData : public GLShaderData
{
public:
    GLBillboardData();
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Up to four values; a missing alpha is 1, an empty vector black.
    void SetBillboardColor(const VDVector& colour);
    // One character's rectangles at the cursor (a fan of four vertices
    // each); blanks, tabs and line feeds only move the cursor.
    void AddGlyph(int character);
    void SetAnchor(const VDVector& anchor);
    const VDVector& GetAnchor() const { return Anchor; }
    const double* GetCursor() const { return Cursor; }

private:
    float Advance;
    float LineHeight;
    float Scale;
    VDVector Anchor;
    double Cursor[3];
    uint16_t GlyphVertexCount;
};

// Mesh builders: each fills the staging arrays and uploads into data, whose
// mode the caller has set. With a colour, the mesh takes that one colour at
// attribute 1 and its normals at attribute 2; without, normals at 1.
void BuildBoxMesh(GLShaderData& data, float x, float y, float z, float dx, float dy, float dz,
                  const float* colour = nullptr);
// Slices are kept within 1 to 127.
void BuildSphereMesh(GLShaderData& data, float x, float y, float z, float r, int slices,
                     const float* colour = nullptr);
// One vertex at the origin, normal (0, 0, 1).
void BuildPointMesh(GLShaderData& data);
void BuildGridLines(GLShaderData& data, const GLAxes& axes);
void BuildAxisLines(GLShaderData& data, const GLAxes& axes);

// What the last assembled mesh left in the staging arrays, for checks.
int GLStagingVertexCount();
int GLStagingIndexCount();
const uint16_t* GLStagingIndices();
const float* GLStagingPositions();
const float* GLStagingColours();
