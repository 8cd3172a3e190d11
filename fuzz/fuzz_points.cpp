// The 3D view's point data (hexadecimal 24-byte records: position and colour
// as little-endian floats) and its hidden-point lists, on the recording
// renderer: a list of whole records gives one point per record, anything that is
// no hexadecimal gives none, the hidden mask covers the points exactly, and
// building, sizing and picking on any floats (NaN, infinities, huge) stay sound.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GLRecordingHelper.h"
#include "VDError.h"
#include "platform/PlatformDebugOutput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 15)
        return 0;
    // First byte: where the hidden-point list starts in the rest.
    const size_t split = std::min<size_t>(size - 1, size_t(data[0]) * 8);
    const VDString points(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1 - split));
    const VDString hidden(reinterpret_cast<const char*>(data + 1 + (size - 1 - split)), static_cast<int>(split));

    tavik_test::GLRecordingHelper* renderer = new tavik_test::GLRecordingHelper;
    renderer->SetOptions(kGLShowAxes, 0);
    try
    {
        renderer->SetPoints(points);
        renderer->SetHiddenPoints(hidden);
    }
    catch (const VDError&)
    {
        std::abort(); // bad point data is no error to raise
    }
    bool allHex = points.Length() % 2 == 0;
    for (int i = 0; allHex && i < points.Length(); ++i)
        allHex = std::isxdigit(static_cast<unsigned char>(points.c_str()[i])) != 0;
    const int expected = allHex ? points.Length() / 2 / 24 : 0;
    // An odd length reads the whole pairs only; no check then beyond the bound.
    if (points.Length() % 2 == 0 && renderer->GetPointCount() != expected)
        std::abort();
    if (renderer->GetPointCount() > points.Length() / 48)
        std::abort();
    for (int i = -1; i <= renderer->GetPointCount(); ++i)
        renderer->IsHidden(i);
    if (renderer->IsHidden(-1) || renderer->IsHidden(renderer->GetPointCount()))
        std::abort();
    const float pointSize = renderer->GetPointSize();
    if (!std::isfinite(pointSize))
        std::abort();
    renderer->HitTestPoint(150, 150);
    renderer->HitTestPoint(0, 0);
    renderer->Release();
    return 0;
}
