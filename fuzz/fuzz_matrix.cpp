// Matrix and vector texts: a text either fails with VDError or gives at most
// as many values as it has characters, and the values read, written again with
// full precision, read back the same (in the header form and in the free layout).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VDBuffer.h"
#include "VDError.h"
#include "VDMatrix.h"
#include "VDString.h"
#include "VDVector.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
bool SameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

bool SameMatrix(const VDMatrix& a, const VDMatrix& b)
{
    if (a.GetRowCount() != b.GetRowCount() || a.GetColumnCount() != b.GetColumnCount())
        return false;
    for (int r = 0; a.GetColumnCount() > 0 && r < a.GetRowCount(); ++r)
        for (int c = 0; c < a.GetColumnCount(); ++c)
            if (!SameValue(a.GetAt(r, c), b.GetAt(r, c)))
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const bool free = data[0] & 1;
    const VDString text(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));

    VDMatrix matrix;
    bool read = false;
    try
    {
        matrix.Read(text, free ? 3 : 0);
        read = true;
    }
    catch (const VDError&)
    {
    }
    if (read)
    {
        if (static_cast<int64_t>(matrix.GetRowCount()) * matrix.GetColumnCount() > text.Length())
            std::abort();
        VDString written;
        // Values travel as single-precision numbers: nine digits keep them exactly.
        matrix.ToText(written, "%.9g ", free ? 3 : 0);
        VDMatrix again;
        if (free)
        {
            // The free layout has no header: rows end at line feeds.
            again.Read(written, 3);
            if (matrix.GetRowCount() > 0 && matrix.GetColumnCount() > 0 && !SameMatrix(matrix, again))
                std::abort();
        }
        else
        {
            again.Read(written, 0);
            if (!SameMatrix(matrix, again) || again.GetType() != matrix.GetType())
                std::abort();
        }
    }

    VDVector vector;
    vector.ReadValues(text);
    if (vector.GetCount() > text.Length())
        std::abort();
    VDString values;
    for (int i = 0; i < vector.GetCount(); ++i)
        values += VDString::Format("%.9g ", vector.GetAt(i));
    VDVector back;
    back.ReadValues(values);
    if (back.GetCount() != vector.GetCount())
        std::abort();
    for (int i = 0; i < vector.GetCount(); ++i)
        if (!SameValue(back.GetAt(i), vector.GetAt(i)))
            std::abort();

    VDBuffer* stream = new VDBuffer;
    stream->Write(data + 1, static_cast<int64_t>(size - 1));
    stream->Seek(0, 0);
    try
    {
        VDVector streamed;
        streamed.Read(*stream);
        if (streamed.GetCount() > text.Length())
            std::abort();
    }
    catch (const VDError&)
    {
    }
    stream->Release();
    return 0;
}
