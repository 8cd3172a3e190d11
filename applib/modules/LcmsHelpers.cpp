#include "modules/LcmsHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/PlatformRegularFile.h"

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

namespace
{
// Far above any profile or measurement file; a larger one is no such file.
const int64_t kLargestFile = int64_t(64) << 20;
} // namespace

cmsHPROFILE OpenProfileFromRegularFile(cmsContext context, const std::string& path)
{
    std::string bytes;
    if (PlatformReadRegularFile(path.c_str(), kLargestFile, bytes) != 0 || bytes.empty())
        return nullptr;
    return cmsOpenProfileFromMemTHR(context, bytes.data(), cmsUInt32Number(bytes.size()));
}

cmsHANDLE LoadIT8FromRegularFile(cmsContext context, const std::string& path)
{
    std::string text;
    if (PlatformReadRegularFile(path.c_str(), kLargestFile, text) != 0 || text.empty())
        return nullptr;
    return cmsIT8LoadFromMem(context, text.data(), cmsUInt32Number(text.size()));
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
