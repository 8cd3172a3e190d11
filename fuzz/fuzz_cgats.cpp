// The printer measurements' CGATS reader: whatever the file holds, the chart is
// either an error and no patches or patches without an error, never more than
// the patch bound, device values within their range; the hexadecimal patch list
// made from it has exactly one record of six floats per patch.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "platform/PlatformDebugOutput.h"
#include "workflows/PrinterMeasurements.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 18))
        return 0;
    const std::string path = fuzz_support::ScratchFolder() + "/measurements.txt";
    fuzz_support::WriteFile(path, data, size);

    const PrinterChart chart = ReadPrinterChart(VDString(path.c_str()));
    if (chart.device.size() != chart.lab.size() || chart.device.size() > size_t(kMaxPrinterPatches))
        std::abort();
    if (chart.device.empty() == chart.error.empty())
        std::abort(); // an error exactly when nothing was read
    const double top = chart.rgb ? 255 : 100;
    for (const auto& device : chart.device)
        for (double value : device)
            if (value < 0 || value > top)
                std::abort();

    for (bool reference : {false, true})
    {
        const VDString list = PrinterPatchList(chart, reference);
        if (size_t(list.Length()) != chart.device.size() * 48)
            std::abort();
        for (int i = 0; i < list.Length(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(list.c_str()[i])))
                std::abort();
    }
    return 0;
}
