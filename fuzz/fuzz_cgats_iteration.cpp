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
// Reads every cell of every table the way the readers do: a parser that let a
// text through must answer for all of it.
void WalkTables(cmsHANDLE it8)
{
    const int tables = int(cmsIT8TableCount(it8));
    if (tables < 0 || tables > kMaxCgatsTables + 1)
        std::abort();
    for (int t = 0; t < tables && t < 8; ++t)
    {
        if (cmsIT8SetTable(it8, cmsUInt32Number(t)) < 0)
            continue;
        char** names = nullptr;
        const int fields = cmsIT8EnumDataFormat(it8, &names);
        const double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
        const int rows = sets > 0 ? int(std::fmin(sets, 4096)) : 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < fields && column < 64; ++column)
                if (!std::isfinite(IT8Cell(it8, row, column)))
                    std::abort();
        for (const char* column : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "SAMPLE_ID"})
            cmsIT8FindDataFormat(it8, column);
    }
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
            WalkTables(file.Get());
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
