/*
 * Builds one of four GLSL programs from source strings held here and sets its uniforms. The kind
 * given at construction selects the shader sources, which Build compiles, links with fixed
 * attribute slots and then releases, so that just the linked program is kept. Use must come before
 * the uniform setters, because they write to whichever program is current. Uniform locations are
 * looked up by name once and kept until the program is deleted. Compile and link failures go to
 * the log with the driver's own text. Apart from the constructor, nearly everything needs a
 * current GL context.
 */
#include "view3d/GLShaderProgram.h"

#include <vector>

#include <GL/glew.h>

#include "view3d/GLLog.h"

namespace
{

// The cloud: each point is the unit mesh moved to the point. The point comes
// from the instance attributes when the whole cloud is drawn in one call, and
// from objectPos / objectColor for a single object (the instance attributes
// then read their constant value, zero). The lit program (LIT defined) adds the
// normal and the light; the unlit one draws the lit program's pixels with its light
// off without the normal or the light branch that every fragment would pay for.
const char* const kCloudVertex = R"(
in vec3 vertexPos;
in vec3 instancePos;
in vec4 instanceColor;
uniform mat4 mMVP;
uniform vec4 objectColor;
uniform vec3 objectPos;
uniform float inPointSize;
uniform int instanceColors;
out vec4 vertexColor;
#ifdef LIT
in vec3 inNormal;
uniform mat4 mModelView;
uniform ivec3 miscParams;
out vec3 vertexNormal;
out vec3 observerPos;
#endif
void main()
{
    gl_Position = mMVP * vec4(vertexPos + objectPos + instancePos, 1.0);
    gl_PointSize = inPointSize;
    vertexColor = instanceColors != 0 ? instanceColor : objectColor;
#ifdef LIT
    observerPos = vec3(0.0, 0.0, 1.0);
    vertexNormal = miscParams.x != 0 ? normalize(mat3(mModelView) * inNormal) : vec3(0.0);
#endif
}
)";

// Illuminate is only declared here; its body comes from kIlluminate, a second fragment shader
// joined at link time. The normal is normalized again because interpolation across a triangle
// shortens it. With miscParams.x at 0 the vertex stage sends a zero normal, so that branch must
// not normalize it.
const char* const kCloudFragment = R"(
in vec4 vertexColor;
out vec4 fragmentColor;
#ifdef LIT
in vec3 vertexNormal;
in vec3 observerPos;
uniform ivec3 miscParams;
vec3 Illuminate(vec3 observer, vec3 rgb, vec3 normal);
#endif
void main()
{
#ifdef LIT
    if (miscParams.x != 0)
        fragmentColor = vec4(Illuminate(observerPos, vertexColor.rgb, normalize(vertexNormal)), vertexColor.a);
    else
#endif
        fragmentColor = vertexColor;
}
)";

// Sums ambient, diffuse and specular parts weighted by lightParams x, y and z. Mode 2 takes the
// highlight from the reflected ray with a quarter of the exponent, other modes from the half
// vector: miscParams.y = 32 gives powers 8 and 32. The result falls with the squared distance, so
// miscParams.z = 4 cancels a distance of 2. lightPos must differ from the observer, since that
// distance is a divisor.
const char* const kIlluminate = R"(
uniform vec3 lightPos;
uniform vec3 lightColor;
uniform vec3 lightParams;
uniform ivec3 miscParams;
vec3 Illuminate(vec3 observer, vec3 rgb, vec3 n)
{
    vec3 toLight = lightPos - observer;
    float d = length(toLight);
    vec3 L = toLight / d;
    vec3 V = vec3(0.0, 0.0, -1.0);
    vec3 H = normalize(toLight + V);
    float factor;
    if (miscParams.x == 2)
        factor = pow(max(dot(reflect(-L, n), V), 0.0), float(miscParams.y) / 4.0);
    else
        factor = pow(max(dot(H, n), 0.0), float(miscParams.y));
    vec3 light = lightParams.x * rgb + lightParams.y * rgb * max(dot(L, n), 0.0)
        + lightParams.z * lightColor * factor;
    return light * lightColor * float(miscParams.z) / (d * d);
}
)";

// No normal is supplied for these vertices: the direction from the origin to the vertex serves as
// one. A vertex at the origin has no direction and gets a zero normal, which leaves it with the
// ambient part alone.
const char* const kColourVertex = R"(
in vec3 inPosition;
in vec4 inColor;
uniform mat4 mMVP;
uniform float inPointSize;
out vec4 vertexColor;
out vec3 vertexNormal;
void main()
{
    gl_Position = mMVP * vec4(inPosition, 1.0);
    gl_PointSize = inPointSize;
    vertexColor = inColor;
    vertexNormal = length(inPosition) > 0.0 ? normalize(inPosition) : vec3(0.0);
}
)";

const char* const kColourFragment = R"(
in vec4 vertexColor;
in vec3 vertexNormal;
uniform ivec3 miscParams;
out vec4 fragmentColor;
vec3 Interpolate(vec3 rgb, vec3 normal);
void main()
{
    if (miscParams.x != 0)
        fragmentColor = vec4(Interpolate(vertexColor.rgb, vertexNormal), vertexColor.a);
    else
        fragmentColor = vertexColor;
}
)";

// Here lightParams is a vec2, not the vec3 of Illuminate, so the caller must upload two floats for
// this program. There is no highlight, and the light's direction and distance are measured from
// the origin, the same for every fragment: lightPos (0, 0, 2) divides by 4.
const char* const kInterpolate = R"(
uniform vec3 lightPos;
uniform vec3 lightColor;
uniform vec2 lightParams;
uniform ivec3 miscParams;
vec3 Interpolate(vec3 rgb, vec3 n)
{
    vec3 L = normalize(lightPos);
    float d2 = dot(lightPos, lightPos);
    vec3 light = lightParams.x * rgb + lightParams.y * rgb * max(dot(L, n), 0.0);
    return light * lightColor * float(miscParams.z) / d2;
}
)";

const char* const kBillboardVertex = R"(
in vec3 inPosition;
in vec4 inColor;
uniform mat4 mBVP;
out vec4 vertexColor;
void main()
{
    gl_Position = mBVP * vec4(inPosition, 1.0);
    vertexColor = inColor;
}
)";

const char* const kBillboardFragment = R"(
in vec4 vertexColor;
out vec4 fragmentColor;
void main()
{
    fragmentColor = vertexColor;
}
)";

// Text points at a string constant, so copies are cheap and nothing has to be freed.
struct ShaderSource
{
    GLenum Stage;
    const char* Text;
};

// Two entries may share the fragment stage; the linker joins them, one holding main and the other
// the lighting function it calls. An unknown kind gives an empty list, which Build turns into a
// failure.
std::vector<ShaderSource> SourcesOf(int kind)
{
    switch (kind)
    {
    case 0:
    case kGLColourProgram:
        return {{GL_VERTEX_SHADER, kColourVertex},
                {GL_FRAGMENT_SHADER, kColourFragment},
                {GL_FRAGMENT_SHADER, kInterpolate}};
    case kGLLitProgram:
        return {{GL_VERTEX_SHADER, kCloudVertex},
                {GL_FRAGMENT_SHADER, kCloudFragment},
                {GL_FRAGMENT_SHADER, kIlluminate}};
    case kGLBillboardProgram:
        return {{GL_VERTEX_SHADER, kBillboardVertex}, {GL_FRAGMENT_SHADER, kBillboardFragment}};
    // Same texts as the lit program, but without LIT the fragment shader never mentions
    // Illuminate, so kIlluminate is not needed.
    case kGLUnlitProgram:
        return {{GL_VERTEX_SHADER, kCloudVertex}, {GL_FRAGMENT_SHADER, kCloudFragment}};
    default:
        return {};
    }
}

// Reading glGetError also clears the flag it returns, so an error reported with one message is not
// repeated by the next.
void Log(const VDString& text)
{
    LogGLCode(0, text, glGetError());
}

} // namespace

GLShaderProgram::GLShaderProgram(int kind) : Program(0), Kind(kind), Linked(false)
{
}

// The context must still be current here if a program was built; otherwise no GL call is made.
GLShaderProgram::~GLShaderProgram()
{
    DeleteProgram();
}

VDCastBase* GLShaderProgram::Cast(const char* className)
{
    return IsClassName(className, "GLShaderProgram") ? this : VDObject::Cast(className);
}

const char* GLShaderProgram::ClassName() const
{
    return "GLShaderProgram";
}

// Compiles every stage before touching the existing program, so a compile error leaves the
// previous one usable. The return value speaks for compilation; the outcome of linking is kept in
// Linked.
bool GLShaderProgram::Build()
{
    const std::vector<ShaderSource> sources = SourcesOf(Kind);
    if (sources.empty())
        return false;
    std::vector<GLuint> compiled;
    bool allCompiled = true;
    for (const ShaderSource& source : sources)
    {
        const GLuint shader = glCreateShader(source.Stage);
        // The pieces are joined in order. The version directive has to come first, and LIT must be
        // defined before the shared cloud text tests it.
        const char* const texts[3] = {"#version 330 core\n", Kind == kGLLitProgram ? "#define LIT\n" : "",
                                      source.Text};
        glShaderSource(shader, 3, texts, nullptr);
        if (CompileShader(shader))
            compiled.push_back(shader);
        else
        {
            // The loop goes on after a failure so that the log shows the errors of all stages in
            // one run.
            allCompiled = false;
            glDeleteShader(shader);
        }
    }
    if (allCompiled)
    {
        // Also empties the cached uniform locations, which are valid only for the program they
        // were read from.
        DeleteProgram();
        Program = glCreateProgram();
        for (GLuint shader : compiled)
            glAttachShader(Program, shader);
        const bool cloud = Kind == kGLLitProgram || Kind == kGLUnlitProgram;
        // Attribute slots take effect at the next link, so they are bound before Link. Slot 1 is
        // the normal in the lit program and the colour in the non-cloud ones; the unlit program
        // leaves it free, keeping slots 2 and 3 the same for both cloud programs.
        glBindAttribLocation(Program, 0, cloud ? "vertexPos" : "inPosition");
        if (cloud)
        {
            if (Kind == kGLLitProgram)
                glBindAttribLocation(Program, 1, "inNormal");
            glBindAttribLocation(Program, 2, "instancePos");
            glBindAttribLocation(Program, 3, "instanceColor");
        }
        else
            glBindAttribLocation(Program, 1, "inColor");
        Linked = Link();
        // The linked program no longer needs its shaders. Detaching them lets the deletion below
        // free them at once rather than when the program goes.
        for (GLuint shader : compiled)
            glDetachShader(Program, shader);
    }
    // Runs after a failure too, releasing the stages that did compile.
    for (GLuint shader : compiled)
        glDeleteShader(shader);
    return allCompiled;
}

bool GLShaderProgram::CompileShader(uint32_t shader)
{
    glCompileShader(shader);
    return Succeeded(shader, false);
}

bool GLShaderProgram::Link()
{
    glLinkProgram(Program);
    return Succeeded(Program, true);
}

// The flag selects the program or shader form of each query. Status starts as GL_FALSE, so a query
// that writes nothing counts as a failure.
bool GLShaderProgram::Succeeded(uint32_t object, bool program)
{
    GLint status = GL_FALSE;
    if (program)
        glGetProgramiv(object, GL_LINK_STATUS, &status);
    else
        glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    if (status != GL_FALSE)
        return true;
    Log(program ? VDString::Format("Something seems to have gone wrong during the linking process for shader "
                                   "program Id #%d, trying to gather further information...",
                                   static_cast<int>(object))
                : VDString::Format("Something seems to have gone wrong during the compilation of the shader "
                                   "code for shader Id #%d, trying to gather further information...",
                                   static_cast<int>(object)));
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
    {
        Log(program ? "...Unable to obtain further information for failed linking process."
                    : "...Unable to obtain further information for failed compilation.");
        return false;
    }
    // The extra zero byte keeps the text terminated whatever the driver writes.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    Log(text.data());
    return false;
}

void GLShaderProgram::LogInfo()
{
    if (Program == 0)
        return;
    GLint length = 0;
    // An invalid name skips the query, leaving length at 0 and so ending in the message below.
    if (glIsProgram(Program))
        glGetProgramiv(Program, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
    {
        Log("No info log for program available");
        return;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(Program, length, nullptr, text.data());
    Log(text.data());
}

bool GLShaderProgram::IsProgram()
{
    return Program != 0 && glIsProgram(Program) == GL_TRUE;
}

void GLShaderProgram::DeleteProgram()
{
    if (Program == 0)
        return;
    // A program in use would only be marked for deletion, so it is released first. This unbinds
    // whatever program is current, even another object's; call Use again before drawing.
    glUseProgram(0);
    glDeleteProgram(Program);
    Program = 0;
    Linked = false;
    // Names and locations are parallel lists and must be emptied together.
    UniformNames.Clear();
    UniformLocations.Clear();
    glFlush();
}

// An invalid program is logged but still passed on. When nothing was built, LogInfo stays silent
// and the call simply unbinds the current program.
void GLShaderProgram::Use()
{
    if (!IsProgram())
        LogInfo();
    glUseProgram(Program);
}

void GLShaderProgram::Unuse()
{
    glUseProgram(0);
}

// Names the program lacks are cached as -1 as well, so they cost one query; GL ignores uniform
// writes to location -1.
int GLShaderProgram::GetUniformLocation(const char* name)
{
    const VDString key(name);
    const int found = UniformNames.Find(key);
    if (found >= 0)
        return UniformLocations.GetAt(found);
    const int location = Program != 0 ? glGetUniformLocation(Program, name) : -1;
    // Both inserts append, keeping a name and its location at the same index.
    UniformNames.InsertAt(UniformNames.GetCount(), key);
    UniformLocations.InsertAt(UniformLocations.GetCount(), location);
    return location;
}

// Count is the number of components in one vector, not an array length. Other sizes are ignored,
// including 1, which belongs to SetUniformInt.
void GLShaderProgram::SetUniformIntVector(int location, const int32_t* values, int count)
{
    switch (count)
    {
    case 2:
        glUniform2iv(location, 1, values);
        break;
    case 3:
        glUniform3iv(location, 1, values);
        break;
    case 4:
        glUniform4iv(location, 1, values);
        break;
    default:
        break;
    }
}

// The count must match the GLSL type: lightParams takes 3 in the lit program and 2 in the colour
// program.
void GLShaderProgram::SetUniformFloatVector(int location, const float* values, int count)
{
    switch (count)
    {
    case 2:
        glUniform2fv(location, 1, values);
        break;
    case 3:
        glUniform3fv(location, 1, values);
        break;
    case 4:
        glUniform4fv(location, 1, values);
        break;
    default:
        break;
    }
}

void GLShaderProgram::SetUniformVector(int location, const VDVector& values)
{
    float v[4] = {0, 0, 0, 0};
    const int count = values.GetCount();
    // The range check also keeps the copy within the four floats of v.
    if (count < 2 || count > 4)
        return;
    for (int k = 0; k < count; ++k)
        v[k] = static_cast<float>(values.Get(k));
    SetUniformFloatVector(location, v, count);
}

void GLShaderProgram::SetUniformInt(int location, int32_t value)
{
    glUniform1i(location, value);
}

void GLShaderProgram::SetUniformFloat(int location, float value)
{
    glUniform1f(location, value);
}

// Count is the side of a square matrix, so 4 reads 16 floats. They are taken column by column, as
// GL_FALSE asks for no transposition.
void GLShaderProgram::SetUniformMatrix(int location, const float* values, int count)
{
    switch (count)
    {
    case 2:
        glUniformMatrix2fv(location, 1, GL_FALSE, values);
        break;
    case 3:
        glUniformMatrix3fv(location, 1, GL_FALSE, values);
        break;
    case 4:
        glUniformMatrix4fv(location, 1, GL_FALSE, values);
        break;
    default:
        break;
    }
}

// Count is the components per element and elements the array length, so values must hold their
// product: 3 and 5 read 15 floats. Unlike the vector setters, this accepts single floats.
void GLShaderProgram::SetUniformFloatArray(int location, const float* values, int count, int elements)
{
    if (elements < 1)
        return;
    switch (count)
    {
    case 1:
        glUniform1fv(location, elements, values);
        break;
    case 2:
        glUniform2fv(location, elements, values);
        break;
    case 3:
        glUniform3fv(location, elements, values);
        break;
    case 4:
        glUniform4fv(location, elements, values);
        break;
    default:
        break;
    }
}
