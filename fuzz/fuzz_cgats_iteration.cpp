// The iteration's and the linearisation's CGATS readers: the look over the text
// before LittleCMS sees it, LittleCMS's IT8 parser on what it lets through, and
// the chart read from a measurement file and a separate reference file. A
// refused text has a reason; a chart is an error or patches, never both, never
// more than its bound; the patch list has one record of six floats per patch.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScratch.h"
#include "icc/CgatsTextCheck.h"
#include "icc/LcmsHelpers.h"
#include "platform/PlatformDebugOutput.h"
#include "tools/OptimiserModule.h"

namespace
{
// Reads every cell the way the readers do: a text let through must answer for
// all of it, a number or a reason.
void WalkTable(const IT8File& file)
{
    const int fields = int(file.Fields().size());
    for (int row = 0; row < file.Rows() && row < 4096; ++row)
        for (int column = 0; column < fields && column < 64; ++column)
        {
            double value = 0;
            std::string reason;
            if (file.Number(row, column, value, reason) ? !std::isfinite(value) : reason.empty())
                std::abort();
        }
    for (const char* column : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "SAMPLE_ID"})
        file.Column(column);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 18))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string problem = CgatsTextProblem(text);

    // A line "=====" parts the measurement file from a reference file.
    const size_t cut = text.find("\n=====\n");
    const std::string measured = text.substr(0, cut);
    const std::string reference = cut == std::string::npos ? std::string() : text.substr(cut + 7);
    const std::string folder = fuzz_support::ScratchFolder();
    const std::string measuredPath = folder + "/measured.txt", referencePath = folder + "/reference.txt";
    fuzz_support::WriteFile(measuredPath, reinterpret_cast<const uint8_t*>(measured.data()), measured.size());
    fuzz_support::WriteFile(referencePath, reinterpret_cast<const uint8_t*>(reference.data()),
                            reference.size());

    {
        QuietContext context;
        IT8File file(context.Get(), VDString(measuredPath.c_str()));
        const bool refused = !CgatsTextProblem(measured).empty();
        if (refused && (file.Get() || file.Problem().empty()))
            std::abort(); // a refused text reached LittleCMS, or was refused without a reason
        if (file.Get())
            WalkTable(file);
    }
    if (cut == std::string::npos && problem.empty() != CgatsTextProblem(measured).empty())
        std::abort();

    const OptimiserModule::Chart chart = OptimiserModule::ReadChart(
        VDString(measuredPath.c_str()), reference.empty() ? VDString() : VDString(referencePath.c_str()));
    if (chart.patches.empty() == chart.error.IsEmpty())
        std::abort(); // an error exactly when nothing was read
    if (chart.patches.size() > size_t(OptimiserModule::kMaxPatches) || chart.columns < 0 ||
        chart.columns > 1000)
        std::abort();
    if (chart.patches.size() <= 4096)
        for (bool useReference : {false, true})
        {
            const VDString list = OptimiserModule::PatchList(chart.patches, useReference);
            if (size_t(list.Length()) % 48 != 0)
                std::abort();
        }
    return 0;
}
