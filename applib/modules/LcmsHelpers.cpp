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
// UTF-8 to the wide characters LittleCMS takes; a broken sequence becomes U+FFFD, and a character
// beyond 16 bits, which LittleCMS would cut to another, becomes "?" as in the part for ASCII.
std::wstring WideText(const std::string& text)
{
    std::vector<uint32_t> values(text.size());
    const int count = VDDecodeUTF8(text.data(), int(std::min<size_t>(text.size(), INT_MAX)), values.data(),
                                   VDUTF8Decoding::Replace);
    std::wstring wide;
    for (int i = 0; i < count; ++i)
        wide += wchar_t(values[size_t(i)] > 0xFFFF ? '?' : values[size_t(i)]);
    return wide;
}

// Longest text read from a profile's text tag, in characters: far beyond any real description,
// short enough that a hostile file cannot fill the lists.
const size_t kMaxTextCharacters = 4096;

std::string Utf8Of(uint32_t value)
{
    char bytes[4];
    return std::string(bytes, size_t(VDEncodeUTF8(value, bytes, VDUTF8Decoding::Replace)));
}

// Whether the bytes are UTF-8 as written by the rules (shortest forms, no surrogates).
bool IsUtf8(const std::string& bytes)
{
    std::vector<uint32_t> values(bytes.size());
    const int count = VDDecodeUTF8(bytes.data(), int(bytes.size()), values.data(), VDUTF8Decoding::Replace);
    std::string again;
    for (int i = 0; i < count; ++i)
        again += Utf8Of(values[size_t(i)]);
    return again == bytes;
}

// Characters as LittleCMS hands them over, in UTF-8. A version 2 text reaches LittleCMS as bytes,
// each handed over as a character of its own (those above 127 sign-extended): bytes that form
// UTF-8 are taken as such (earlier versions of this library wrote names so), others as Latin-1.
std::string Utf8OfCharacters(const std::vector<int32_t>& characters)
{
    const bool bytesOnly =
        std::all_of(characters.begin(), characters.end(), [](int32_t c) { return c >= -128 && c <= 255; });
    std::string text;
    if (bytesOnly)
    {
        for (int32_t c : characters)
            text += char(c & 0xFF);
        if (IsUtf8(text))
            return text;
        text.clear();
    }
    for (int32_t c : characters)
        text += Utf8Of(bytesOnly ? uint32_t(c & 0xFF) : c < 0 ? 0xFFFD : uint32_t(c));
    return text;
}

// The Unicode part of a version 2 text description, when it holds a text of its own: LittleCMS
// reads only the part in ASCII, which cannot hold most names. False when the tag is of another
// type, has no Unicode part, or its Unicode part is broken or only the ASCII part's bytes widened
// (as writers that took the bytes for characters made it).
bool DescriptionUnicode(cmsHPROFILE profile, cmsTagSignature tag, std::string& text)
{
    const cmsUInt32Number size = cmsReadRawTag(profile, tag, nullptr, 0);
    if (size < 12 || size > (1u << 20))
        return false;
    std::vector<uint8_t> bytes(size);
    if (cmsReadRawTag(profile, tag, bytes.data(), size) != size)
        return false;
    const auto read32 = [&bytes](size_t at)
    {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               bytes[at + 3];
    };
    if (read32(0) != uint32_t(cmsSigTextDescriptionType))
        return false;
    const uint64_t asciiCount = read32(8);
    const uint64_t unicodeAt = 12 + asciiCount;
    if (unicodeAt + 8 > size)
        return false;
    const uint64_t units = read32(size_t(unicodeAt) + 4);
    const size_t first = size_t(unicodeAt) + 8;
    if (units == 0 || first + 2 * units > size)
        return false;
    std::vector<int32_t> characters;
    // A writer that took UTF-8 bytes for characters left each byte above 127 sign-extended.
    bool widenedBytes = true;
    std::string lowBytes;
    for (size_t i = 0; i < units && characters.size() < kMaxTextCharacters; ++i)
    {
        uint32_t unit = uint32_t(bytes[first + 2 * i]) << 8 | bytes[first + 2 * i + 1];
        if (unit == 0)
            break;
        widenedBytes = widenedBytes && (unit < 0x80 || unit >= 0xFF80);
        lowBytes += char(unit & 0xFF);
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            const uint32_t low =
                i + 1 < units ? uint32_t(bytes[first + 2 * i + 2]) << 8 | bytes[first + 2 * i + 3] : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        characters.push_back(int32_t(unit));
    }
    if (characters.empty() ||
        (widenedBytes && IsUtf8(lowBytes) &&
         std::any_of(lowBytes.begin(), lowBytes.end(), [](char c) { return (unsigned char)c >= 0x80; })))
        return false;
    text.clear();
    for (int32_t c : characters)
        text += Utf8Of(uint32_t(c));
    return true;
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
    cmsMLU* mlu = NewTextMlu(cmsGetProfileContextID(profile), text);
    if (!mlu)
        return false;
    const bool written = cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return written;
}

std::string MluText(const cmsMLU* mlu)
{
    if (!mlu)
        return std::string();
    const cmsUInt32Number size = cmsMLUgetWide(mlu, "en", "US", nullptr, 0);
    if (size < sizeof(wchar_t))
        return std::string();
    std::vector<wchar_t> wide(size / sizeof(wchar_t) + 1, L'\0');
    cmsMLUgetWide(mlu, "en", "US", wide.data(), cmsUInt32Number(wide.size() * sizeof(wchar_t)));
    std::vector<int32_t> characters;
    for (const wchar_t* c = wide.data(); *c && characters.size() < kMaxTextCharacters; ++c)
        characters.push_back(int32_t(*c));
    return Utf8OfCharacters(characters);
}

std::string ProfileText(cmsHPROFILE profile, cmsTagSignature tag)
{
    if (!profile || !cmsIsTag(profile, tag))
        return std::string();
    std::string text;
    if (DescriptionUnicode(profile, tag, text))
        return text;
    return MluText(static_cast<const cmsMLU*>(cmsReadTag(profile, tag)));
}

cmsMLU* NewTextMlu(cmsContext context, const std::string& text)
{
    cmsMLU* mlu = cmsMLUalloc(context, 1);
    if (mlu && !cmsMLUsetWide(mlu, "en", "US", WideText(text).c_str()))
    {
        cmsMLUfree(mlu);
        return nullptr;
    }
    return mlu;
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
