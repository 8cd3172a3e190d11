/*
 * Assembles vertices, normals, colours and indices in one shared staging area and copies them into
 * the buffers of a vertex-array object. Data arrives either piece by piece through Record, which
 * begins, restarts and finishes the object, or from a mesh builder that fills the arrays and calls
 * Upload at once. Both ways reset the staging counts first, so one object must be uploaded before
 * the next is begun. A recorded object that runs full uploads itself and leaves the vertices its
 * primitive still needs in the carry fields, where the next Begin of the same mode picks them up.
 */
#include "view3d/GLShaderData.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "view3d/GLAxes.h"
#include "view3d/GLGlyphs.h"

namespace
{

// The one place a mesh is assembled before it is uploaded.
struct Staging
{
    float Positions[kGLStagingSize * 3];
    float Normals[kGLStagingSize * 3];
    float Colours[kGLStagingSize * 4];
    uint16_t Indices[kGLStagingSize];
    // Vertices and indices are counted apart because a restart index takes a place in Indices but
    // adds no vertex.
    int Vertices = 0;
    int NormalCount = 0;
    int Indexes = 0;
    // A quad's vertices so far, and where its first one is.
    int QuadCounter = 0;
    int QuadStart = 0;
    // Vertices that continue the primitive of an object that filled up.
    float CarryPositions[3][3];
    float CarryColours[3][4];
    int CarryCount = 0;
    int CarryMode = kGLNoPrimitiveMode;
    int CarryQuadCounter = 0;

    static constexpr int kGLNoPrimitiveMode = 0x500;

    // The carry fields are left out: Begin resets first and then replays them into the emptied
    // arrays.
    void Reset()
    {
        Vertices = NormalCount = Indexes = QuadCounter = QuadStart = 0;
    }
};

// Made on first use and kept until the process ends. The arrays take about 2.7 million bytes
// (65536 entries of ten floats and one 16-bit index), too much for a stack.
Staging& TheStaging()
{
    static Staging* staging = new Staging;
    return *staging;
}

const int kNoMode = 0x500;

// Continuing a primitive in another object needs the same mode.
bool SameKind(int a, int b)
{
    return a == b;
}

} // namespace

int GLStagingVertexCount()
{
    return TheStaging().Vertices;
}

int GLStagingIndexCount()
{
    return TheStaging().Indexes;
}

const uint16_t* GLStagingIndices()
{
    return TheStaging().Indices;
}

const float* GLStagingPositions()
{
    return TheStaging().Positions;
}

const float* GLStagingColours()
{
    return TheStaging().Colours;
}

// ---------------------------------------------------------------------------

GLShaderData::GLShaderData()
    : IndexCount(0), PositionBuffer(0), NormalBuffer(0), ColourBuffer(0), IndexBuffer(0), VertexArray(0),
      Colour{0, 0, 0, 1}, Mode(kNoMode), Finished(false), PrimitiveVertices(0), VertexCount(0), Started(false)
{
}

GLShaderData::~GLShaderData()
{
    ReleaseBuffers();
}

VDCastBase* GLShaderData::Cast(const char* className)
{
    return IsClassName(className, "GLShaderData") ? this : VDObject::Cast(className);
}

const char* GLShaderData::ClassName() const
{
    return "GLShaderData";
}

void GLShaderData::SetColor(const float* rgba)
{
    std::copy(rgba, rgba + 4, Colour);
}

bool GLShaderData::IsBegun() const
{
    return Started && !Finished;
}

// An object that was never uploaded makes no OpenGL call here. The names go back to zero, so
// Upload can run again on the same object.
void GLShaderData::ReleaseBuffers()
{
    if (VertexArray == 0 && PositionBuffer == 0 && NormalBuffer == 0 && ColourBuffer == 0 && IndexBuffer == 0)
        return;
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const GLuint buffers[4] = {PositionBuffer, NormalBuffer, ColourBuffer, IndexBuffer};
    for (GLuint buffer : buffers)
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
    if (VertexArray != 0)
        glDeleteVertexArrays(1, &VertexArray);
    PositionBuffer = NormalBuffer = ColourBuffer = IndexBuffer = VertexArray = 0;
    glFlush();
}

// The caller gives the vertex, normal and colour counts, but the index count is read from the
// staging area, so the mesh must still be there.
void GLShaderData::Upload(int vertexCount, int normalCount, int colourCount)
{
    Staging& s = TheStaging();
    // An object rebuilt in place would otherwise leak what it had.
    ReleaseBuffers();
    // Record has already split the quads into triangles, and the core profile cannot draw quads.
    if (Mode == GL_QUADS)
        Mode = GL_TRIANGLES;
    vertexCount = std::clamp(vertexCount, 0, kGLStagingSize);
    IndexCount = static_cast<uint16_t>(std::clamp(s.Indexes, 0, kGLStagingSize - 1));
    glGenVertexArrays(1, &VertexArray);
    glBindVertexArray(VertexArray);

    glGenBuffers(1, &PositionBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, PositionBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(float)) * 3 * vertexCount, s.Positions, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // This call ties the attribute to the buffer bound at this moment, so each buffer is bound
    // right before its own attribute is set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    GLuint next = 1;
    if (colourCount > 0)
    {
        colourCount = std::min(colourCount, kGLStagingSize);
        glGenBuffers(1, &ColourBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, ColourBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(float)) * 4 * colourCount, s.Colours, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        // A divisor of 1 advances per instance, not per vertex. A plain draw has one instance, so
        // all its vertices read the single entry and none reads past it.
        if (colourCount == 1)
            glVertexAttribDivisor(1, 1);
        next = 2;
    }
    if (normalCount > 0)
    {
        normalCount = std::min(normalCount, kGLStagingSize);
        glGenBuffers(1, &NormalBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, NormalBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(float)) * 3 * normalCount, s.Normals, GL_STATIC_DRAW);
        glEnableVertexAttribArray(next);
        glVertexAttribPointer(next, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glGenBuffers(1, &IndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t)) * IndexCount, s.Indices, GL_STATIC_DRAW);

    // The vertex array is unbound first because it remembers its index buffer; clearing that
    // binding while the array is bound would leave the object without indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    VertexCount = vertexCount;
    Finished = true;
}

void GLShaderData::DrawObject()
{
    if (VertexArray == 0 || !glIsVertexArray(VertexArray))
        return;
    glBindVertexArray(VertexArray);
    // The indices may contain kGLRestartIndex, so the caller must have primitive restart enabled
    // with that value, as GLShaderHelper::Draw does.
    glDrawElements(static_cast<GLenum>(Mode), IndexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

// Starts with empty arrays and then puts in what a full object of the same mode left over. If
// GL_TRIANGLES ran full with two corners of a triangle written, those become vertices 0 and 1 here
// and the next vertex completes it. Leftovers of another mode are dropped.
void GLShaderData::Begin(int mode)
{
    Staging& s = TheStaging();
    Mode = mode;
    Started = true;
    PrimitiveVertices = 0;
    s.Reset();
    if (s.CarryCount > 0 && SameKind(s.CarryMode, mode))
    {
        const int carried = s.CarryCount;
        s.CarryCount = 0;
        for (int k = 0; k < carried; ++k)
            AppendVertex(s.CarryPositions[k], s.CarryColours[k]);
        PrimitiveVertices = carried;
        if (mode == GL_QUADS)
            s.QuadCounter = s.CarryQuadCounter;
    }
    s.CarryCount = 0;
}

void GLShaderData::Finish()
{
    Staging& s = TheStaging();
    // Normals that do not pair with the vertices would be read past their
    // buffer's end; the programs that draw recorded objects do not use them.
    const int normals = s.NormalCount == s.Vertices ? s.NormalCount : 0;
    Upload(s.Vertices, normals, s.Vertices);
}

// Does not check for room: Record does so before it calls, and Begin calls it on emptied arrays.
bool GLShaderData::AppendVertex(const float* position, const float* colour)
{
    Staging& s = TheStaging();
    const int v = s.Vertices;
    std::copy(position, position + 3, s.Positions + 3 * v);
    std::copy(colour, colour + 4, s.Colours + 4 * v);
    s.Indices[s.Indexes++] = static_cast<uint16_t>(v);
    ++s.Vertices;
    return true;
}

// Without data the call is a command and returns false whatever it did, so the result has a
// meaning only for vertices and normals.
bool GLShaderData::Record(int mode, const float* data, int count)
{
    if (Finished)
        return false;
    Staging& s = TheStaging();
    if (!data)
    {
        if (!Started)
        {
            if (mode != kNoMode)
                Begin(mode);
        }
        else if (mode == kNoMode)
            Finish();
        else if (s.Indexes < kGLStagingSize - 1)
        {
            // The counters start over so that a later overflow carries nothing from before the
            // restart.
            s.Indices[s.Indexes++] = kGLRestartIndex;
            PrimitiveVertices = 0;
            s.QuadCounter = 0;
        }
        return false;
    }
    if (!Started)
        return false;
    if (mode == kGLNormalArray)
    {
        // Normals come in triples and a short last one is filled with zeros: five values give (a,
        // b, c) and (d, e, 0).
        for (int k = 0; k < count && s.NormalCount < kGLStagingSize; k += 3)
        {
            float* n = s.Normals + 3 * s.NormalCount++;
            for (int j = 0; j < 3; ++j)
                n[j] = k + j < count ? data[k + j] : 0.0f;
        }
        return true;
    }
    float position[3] = {0, 0, 0};
    for (int j = 0; j < 3 && j < count; ++j)
        position[j] = data[j];
    const bool quadEnd = Mode == GL_QUADS && s.QuadCounter == 3;
    const int needed = quadEnd ? 3 : 1;
    // The limit keeps vertex indices at 65533 or below, so none can equal the restart index.
    if (s.Indexes + needed > kGLMostIndices)
    {
        // Full: what continues the primitive goes on in the next object.
        int carry = 0;
        int from[3] = {0, 0, 0};
        const int last = s.Vertices - 1;
        switch (Mode)
        {
        case GL_LINES:
            carry = PrimitiveVertices % 2;
            break;
        case GL_TRIANGLES:
            carry = PrimitiveVertices % 3;
            break;
        case GL_LINE_STRIP:
            carry = std::min(PrimitiveVertices, 1);
            break;
        case GL_TRIANGLE_STRIP:
            carry = std::min(PrimitiveVertices, 2);
            break;
        case GL_TRIANGLE_FAN:
            // The fan's centre and its last vertex.
            carry = std::min(PrimitiveVertices, 2);
            // With five vertices in the fan and the last one at 9, the centre is at 9 - 4 = 5.
            if (carry == 2)
                from[0] = last - (PrimitiveVertices - 1), from[1] = last;
            break;
        case GL_QUADS:
            // Without restarts, 10922 quads fill 65532 indices, corners a and b of the next one
            // take the last two places, and c does not fit. Then a and b are carried, and the
            // caller has to record c again in the next object.
            carry = s.QuadCounter;
            break;
        default:
            break;
        }
        if (Mode != GL_TRIANGLE_FAN || carry < 2)
            for (int k = 0; k < carry; ++k)
                from[k] = last - (carry - 1) + k;
        if (Mode == GL_QUADS)
            for (int k = 0; k < carry; ++k)
                from[k] = s.QuadStart + k;
        for (int k = 0; k < carry; ++k)
        {
            std::copy(s.Positions + 3 * from[k], s.Positions + 3 * from[k] + 3, s.CarryPositions[k]);
            std::copy(s.Colours + 4 * from[k], s.Colours + 4 * from[k] + 4, s.CarryColours[k]);
        }
        // Saved before Finish, because Upload turns GL_QUADS into GL_TRIANGLES and the next Begin
        // compares with the mode that was recorded.
        const int mode0 = Mode;
        const int quadCounter = s.QuadCounter;
        Finish();
        s.CarryCount = carry;
        s.CarryMode = mode0;
        s.CarryQuadCounter = quadCounter;
        return false;
    }
    if (Mode == GL_QUADS)
    {
        if (s.QuadCounter == 0)
            s.QuadStart = s.Vertices;
        if (s.QuadCounter == 3)
        {
            // (a, b, c, d) is drawn as (a, b, c) and (a, c, d).
            const float* a = s.Positions + 3 * s.QuadStart;
            const float* c = s.Positions + 3 * (s.QuadStart + 2);
            const float first[3] = {a[0], a[1], a[2]};
            const float third[3] = {c[0], c[1], c[2]};
            // Corners a, b and c already stand in the arrays as the first triangle, so only the
            // second is added: four corners become six vertices.
            AppendVertex(first, Colour);
            AppendVertex(third, Colour);
            AppendVertex(position, Colour);
            s.QuadCounter = 0;
            PrimitiveVertices += 3;
            return true;
        }
        ++s.QuadCounter;
    }
    AppendVertex(position, Colour);
    ++PrimitiveVertices;
    return true;
}

// ---------------------------------------------------------------------------

GLBillboardData::GLBillboardData()
    : Advance(8.0f), LineHeight(15.0f), Scale(0.01f), Anchor(3, 0, 0.0, 0.0, 0.0), Cursor{0, 0, 0},
      GlyphVertexCount(0)
{
}

VDCastBase* GLBillboardData::Cast(const char* className)
{
    return IsClassName(className, "GLBillboardData") ? this : GLShaderData::Cast(className);
}

const char* GLBillboardData::ClassName() const
{
    return "GLBillboardData";
}

void GLBillboardData::SetBillboardColor(const VDVector& colour)
{
    float rgba[4] = {0, 0, 0, 1};
    for (int k = 0; k < 4 && k < colour.GetCount(); ++k)
        rgba[k] = static_cast<float>(colour.Get(k));
    SetColor(rgba);
}

void GLBillboardData::SetAnchor(const VDVector& anchor)
{
    Anchor = VDVector(3, 0, anchor.GetCount() > 0 ? anchor.Get(0) : 0.0, anchor.GetCount() > 1 ? anchor.Get(1) : 0.0,
                      anchor.GetCount() > 2 ? anchor.Get(2) : 0.0);
}

// Draws the character at the cursor and then moves the cursor by one advance, about 8 x 0.01 =
// 0.08. Characters that only move the cursor return before the object is begun, so a label of
// blanks alone gets no buffers.
void GLBillboardData::AddGlyph(int character)
{
    const double step = Advance * Scale;
    switch (character)
    {
    case 13:
        return;
    case 7:
    case 8:
    case 26:
    case 32:
        Cursor[0] += step;
        return;
    case 9:
        Cursor[0] += 4 * step;
        return;
    case 10:
        Cursor[0] = 0;
        Cursor[1] -= LineHeight * Scale;
        return;
    default:
        break;
    }
    if (!IsBegun())
        Record(GL_TRIANGLE_FAN, nullptr, 0);
    const GLGlyph glyph = GetGlyph(character);
    for (int v = 0; v < glyph.Count; ++v)
    {
        const float* g = glyph.Vertices + 3 * v;
        float vertex[3];
        const double half[3] = {Advance * 0.5 * Scale, LineHeight * 0.5 * Scale, 0};
        for (int k = 0; k < 3; ++k)
            vertex[k] = static_cast<float>((Anchor.Get(k) + g[k]) * Scale + Cursor[k] - half[k]);
        Record(GL_TRIANGLE_FAN, vertex, 3);
        ++GlyphVertexCount;
        // Ends the fan after every fourth vertex; without the restart index the rectangles would
        // join into one fan.
        if (v % 4 == 3)
            Record(GL_TRIANGLE_FAN, nullptr, 0);
    }
    Cursor[0] += step;
}

// ---------------------------------------------------------------------------
// Mesh builders

namespace
{

void UploadMesh(GLShaderData& data, const float* colour)
{
    Staging& s = TheStaging();
    if (colour)
    {
        std::copy(colour, colour + 4, s.Colours);
        data.Upload(s.Vertices, s.Vertices, 1);
    }
    else
        data.Upload(s.Vertices, s.Vertices, 0);
}

// NormalCount stays untouched, because UploadMesh passes the vertex count for the normals too.
// There is no check for room, so a builder must bound its size beforehand.
void PutVertex(Staging& s, float x, float y, float z, float nx, float ny, float nz)
{
    float* p = s.Positions + 3 * s.Vertices;
    float* n = s.Normals + 3 * s.Vertices;
    p[0] = x, p[1] = y, p[2] = z;
    n[0] = nx, n[1] = ny, n[2] = nz;
    s.Indices[s.Indexes++] = static_cast<uint16_t>(s.Vertices++);
}

} // namespace

// One strip of 14 vertices covers the six faces with two triangles each. The sizes are full edges,
// so dx = 2 reaches from x - 1 to x + 1. Normals are the offsets from the centre: they point out
// through the corners and are not scaled to unit length.
void BuildBoxMesh(GLShaderData& data, float x, float y, float z, float dx, float dy, float dz, const float* colour)
{
    static const signed char kCorners[14][3] = {
        {1, 1, 1},   {-1, 1, 1},  {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {-1, 1, 1},  {-1, 1, -1},
        {1, 1, 1},   {1, 1, -1},  {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {1, 1, -1},  {-1, 1, -1},
    };
    Staging& s = TheStaging();
    s.Reset();
    for (const auto& c : kCorners)
    {
        const float ox = c[0] * dx / 2, oy = c[1] * dy / 2, oz = c[2] * dz / 2;
        PutVertex(s, x + ox, y + oy, z + oz, ox, oy, oz);
    }
    UploadMesh(data, colour);
}

// Cuts the sphere into 2n strips from pole to pole, each with 2n vertices and a restart index.
// That makes 4n x n vertices and 2n more indices: 64516 and 64770 for n = 127, while n = 128 would
// need 65792 indices and overrun the arrays.
void BuildSphereMesh(GLShaderData& data, float x, float y, float z, float r, int slices, const float* colour)
{
    const int n = std::clamp(slices, 1, kGLMostMeshSlices);
    const float h = static_cast<float>(M_PI) / static_cast<float>(n);
    Staging& s = TheStaging();
    s.Reset();
    for (int k = 0; k < 2 * n; ++k)
    {
        const float t = k * h;
        PutVertex(s, x, y, z + r, 0, 0, r);
        for (int e = 1; e < n; ++e)
        {
            const float p = e * h;
            // The strip's two edges alternate, as a triangle strip needs; neighbouring strips each
            // store the edge they share.
            for (float a : {t, t + h})
            {
                const float ox = r * std::sin(p) * std::cos(a), oy = r * std::sin(p) * std::sin(a),
                            oz = r * std::cos(p);
                PutVertex(s, x + ox, y + oy, z + oz, ox, oy, oz);
            }
        }
        PutVertex(s, x, y, z - r, 0, 0, -1);
        s.Indices[s.Indexes++] = kGLRestartIndex;
    }
    UploadMesh(data, colour);
}

void BuildPointMesh(GLShaderData& data)
{
    Staging& s = TheStaging();
    s.Reset();
    PutVertex(s, 0, 0, 0, 0, 0, 1);
    UploadMesh(data, nullptr);
}

namespace
{

// Takes the vertices in pairs as separate lines. A missing coordinate becomes 0. Without a colour
// array all lines are opaque white, but a component missing from a given array becomes 0, alpha
// included.
void BuildLines(GLShaderData& data, const VDArray<VDVector>& vertices, const VDArray<VDVector>* colours)
{
    Staging& s = TheStaging();
    s.Reset();
    const int count = std::min(vertices.GetCount(), kGLMostIndices);
    for (int i = 0; i < count; ++i)
    {
        const VDVector& v = vertices.GetAt(i);
        float* p = s.Positions + 3 * i;
        for (int k = 0; k < 3; ++k)
            p[k] = k < v.GetCount() ? static_cast<float>(v.Get(k)) : 0.0f;
        float* c = s.Colours + 4 * i;
        for (int k = 0; k < 4; ++k)
        {
            if (!colours)
                c[k] = 1.0f;
            else if (i < colours->GetCount() && k < colours->GetAt(i).GetCount())
                c[k] = static_cast<float>(colours->GetAt(i).Get(k));
            else
                c[k] = 0.0f;
        }
        s.Indices[i] = static_cast<uint16_t>(i);
    }
    s.Vertices = s.Indexes = count;
    data.SetMode(GL_LINES);
    data.Upload(count, 0, count);
}

} // namespace

void BuildGridLines(GLShaderData& data, const GLAxes& axes)
{
    BuildLines(data, axes.GridVertices, nullptr);
}

void BuildAxisLines(GLShaderData& data, const GLAxes& axes)
{
    BuildLines(data, axes.AxisVertices, &axes.AxisColors);
}
