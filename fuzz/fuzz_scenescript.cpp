// Scene script interpreter on the recording renderer: any text must run to its
// end without a crash, leave no primitive open, and leave the camera's
// rotation a finite turn.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "GLRecordingHelper.h"
#include "VDError.h"
#include "platform/PlatformDebugOutput.h"

// Skipped includes and bad numbers are logged; keep the fuzzer's output readable.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const VDString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    tavik_test::GLRecordingHelper* renderer = new tavik_test::GLRecordingHelper;
    // Keep the recorded stream small: what matters is the interpreter.
    renderer->SetOptions(kGLShowAxes | kGLShowGrid, 0);
    try
    {
        renderer->SetSceneScript(text);
    }
    catch (const VDError&)
    {
        std::abort(); // the interpreter reports nothing by exception
    }
    if (renderer->GetOpenPrimitive() != kGLNoPrimitive)
        std::abort();
    const float* q = renderer->GetCamera()->GetRotation();
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(q[k]))
            std::abort();
    const double length =
        std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
    if (std::fabs(length - 1.0) > 1e-2)
        std::abort();
    // A pick on what the script left behind must also stay sound.
    renderer->HitTestPoint(150, 150);
    renderer->Release();
    return 0;
}
