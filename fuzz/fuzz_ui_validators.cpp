// Validators' number texts: a range validator that requires its range takes a
// text only when the number read from it lies in the range; the Lab and XYZ
// validators take three numbers or nothing. Bounds come from the input too.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "UiFuzzSupport.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxValidators.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 1024)
        return 0;
    int32_t bounds[2];
    std::memcpy(bounds, data, sizeof bounds);
    const int decimals = data[8] % 8;
    const VDString text = fuzz_support::TextOf(data + 9, size - 9);
    const wxString typed = ToWxString(text);

    VDwxIntegerRangeValidator integers(bounds[0], bounds[1]);
    integers.Style |= VDwxRegExValidator::RequireRange;
    if (integers.IsValid(typed) && !typed.empty())
    {
        const int value = FromWxString(typed).ToInt();
        if (value < integers.GetMinimum() || value > integers.GetMaximum())
            std::abort();
    }

    VDwxFloatingPointRangeValidator reals(bounds[0] / 16.0, bounds[1] / 16.0, decimals);
    reals.Style |= VDwxRegExValidator::RequireRange;
    if (reals.IsValid(typed) && !typed.empty())
    {
        const double value = FromWxString(typed).ToDouble();
        if (std::isnan(value) || value < reals.GetMinimum() || value > reals.GetMaximum())
            std::abort();
    }

    VDwxFormatLabValidator lab;
    lab.IsValid(typed);
    VDwxFormatXYZValidator xyz;
    xyz.IsValid(typed);
    return 0;
}
