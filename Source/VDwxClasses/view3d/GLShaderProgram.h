// One compiled and linked GLSL 3.30 program of the shader path, with its
// uniform locations looked up once per name.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDObject.h"
#include "VDString.h"
#include "VDVector.h"

// The programs the renderer draws with.
enum GLShaderProgramKind
{
    kGLColourProgram = 2, // lines, script objects: colour per vertex
    kGLLitProgram = 1,    // the cloud: one unit mesh per point, lit
    kGLBillboardProgram = 3,
    kGLUnlitProgram = 4, // the cloud unlit (points, or lighting off): the lit program's inputs, no light
};

class GLShaderProgram : public VDObject
{
public:
    explicit GLShaderProgram(int kind);
    // Deletes the program: the context is current.
    ~GLShaderProgram() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Compiles the kind's shaders and links them; true when they compiled
    // (a failed link is only logged: IsLinked tells).
    virtual bool Build();
    virtual bool IsProgram();
    virtual void DeleteProgram();
    virtual void LogInfo();
    virtual void Use();
    virtual void Unuse();
    // count 2, 3 or 4; other counts do nothing.
    virtual void SetUniformIntVector(int location, const int32_t* values, int count);
    virtual void SetUniformFloatVector(int location, const float* values, int count);
    virtual void SetUniformVector(int location, const VDVector& values);
    virtual void SetUniformInt(int location, int32_t value);
    virtual void SetUniformFloat(int location, float value);
    // A square matrix of count x count floats, column-major.
    virtual void SetUniformMatrix(int location, const float* values, int count);
    // count values per element (1 to 4), elements of them.
    virtual void SetUniformFloatArray(int location, const float* values, int count, int elements);
    virtual int GetUniformLocation(const char* name);
    virtual bool CompileShader(uint32_t shader);
    virtual bool Link();

    bool IsLinked() const { return Linked; }
    uint32_t GetProgramName() const { return Program; }
    int GetKind() const { return Kind; }

private:
    // The compile (shader) or link (program) status; a failure is logged with the driver's log.
    bool Succeeded(uint32_t object, bool program);

    uint32_t Program;
    int32_t Kind;
    bool Linked;
    VDStringArray UniformNames;
    VDArray<int32_t> UniformLocations;
};
