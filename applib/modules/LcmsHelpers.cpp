#include "modules/LcmsHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "modules/CgatsTextCheck.h"
#include "platform/PlatformRegularFile.h"

namespace
{
// UTF-8 to the wide characters LittleCMS takes; a broken sequence becomes U+FFFD.
std::wstring WideText(const std::string& text)
{
    std::vector<uint32_t> values(text.size());
    const int count = VDDecodeUTF8(text.data(), int(std::min<size_t>(text.size(), INT_MAX)), values.data(),
                                   VDUTF8Decoding::Replace);
    return std::wstring(values.begin(), values.begin() + count);
}

// Far beyond a spectral chart of thousands of patches.
const int64_t kMaxCgatsBytes = 32 << 20;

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

IT8File::IT8File(cmsContext context, const VDString& path)
{
    std::string text;
    if (PlatformReadRegularFile(path.c_str(), kMaxCgatsBytes, text) != 0 || text.empty())
        return;
    Refused = CgatsTextProblem(text);
    if (Refused.empty())
        Handle = cmsIT8LoadFromMem(context, text.data(), cmsUInt32Number(text.size()));
}

VDString MeasurementFileRefusal(const VDString& path, const std::string& reason)
{
    const std::string name = std::filesystem::path(path.c_str()).filename().string();
    return VDString::Format("The measurement file \"%s\" could not be loaded: %s.", name.c_str(), reason.c_str());
}

bool WriteTextTag(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    cmsMLU* mlu = cmsMLUalloc(cmsGetProfileContextID(profile), 1);
    if (!mlu)
        return false;
    const bool written =
        cmsMLUsetWide(mlu, "en", "US", WideText(text).c_str()) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return written;
}

bool SaveProfileBytes(cmsHPROFILE profile, std::vector<uint8_t>& bytes)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return false;
    bytes.resize(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return false;
    bytes.resize(size);
    return true;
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
