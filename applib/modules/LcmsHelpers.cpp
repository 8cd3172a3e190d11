#include "modules/LcmsHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
void QuietErrors(cmsContext, cmsUInt32Number, const char*)
{
}
} // namespace

QuietContext::QuietContext() : Context(cmsCreateContext(nullptr, nullptr))
{
    if (Context)
        cmsSetLogErrorHandlerTHR(Context, QuietErrors);
}

QuietContext::~QuietContext()
{
    if (Context)
        cmsDeleteContext(Context);
}

double IT8Cell(cmsHANDLE it8, int row, int column)
{
    const double value = cmsIT8GetDataRowColDbl(it8, row, column);
    return std::isfinite(value) ? value : 0.0;
}

void AppendFloat(std::string& hex, float value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int b = 0; b < 4; ++b)
    {
        const unsigned byte = (bits >> (8 * b)) & 0xFF;
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
}
