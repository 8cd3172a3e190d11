#include "icc/LcmsHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "VDByteOrder.h"
#include "VDString.h"
#include "icc/CgatsTextCheck.h"
#include "icc/CgatsWords.h"
#include "icc/IccTagTable.h"
#include "platform/PlatformRegularFile.h"

namespace
{
// The characters of UTF-8 text; a broken sequence becomes U+FFFD.
std::vector<uint32_t> CharactersOf(const std::string& text)
{
    std::vector<uint32_t> values(text.size());
    values.resize(size_t(VDDecodeUTF8(text.data(), int(std::min<size_t>(text.size(), INT_MAX)), values.data(),
                                      VDUTF8Decoding::Replace)));
    return values;
}

// UTF-8 to the wide characters LittleCMS keeps in memory (32 bits here, so that no character is
// cut); a broken sequence becomes U+FFFD.
std::wstring WideText(const std::string& text)
{
    static_assert(sizeof(wchar_t) == 4, "a wide character holds every character");
    std::wstring wide;
    for (uint32_t value : CharactersOf(text))
        wide += wchar_t(value);
    return wide;
}

std::u16string Utf16Text(const std::string& text)
{
    std::u16string units;
    for (uint32_t value : CharactersOf(text))
    {
        VDWChar pair[2];
        units.append(pair, size_t(VDEncodeUTF16(value, pair, VDUTF8Decoding::Replace)));
    }
    return units;
}

// The text as a 7-bit part may hold it: printable ASCII kept, any other character "?".
std::string SevenBitText(const std::string& text)
{
    std::string ascii;
    for (uint32_t value : CharactersOf(text))
        ascii += value >= 0x20 && value < 0x7F ? char(value) : '?';
    return ascii;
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

// Text from UTF-16 units, big-endian as profiles hold them: up to the first zero unit, a lone
// surrogate U+FFFD. Empty for none.
std::string TextOfUnits(const uint8_t* units, size_t count)
{
    count = std::min(count, kMaxTextCharacters * 2);
    std::vector<uint32_t> values(count);
    values.resize(size_t(VDDecodeUTF16(units, int(count), 0, values.data(), VDUTF8Decoding::Replace)));
    std::string text;
    for (size_t i = 0; i < values.size() && values[i] != 0 && i < kMaxTextCharacters; ++i)
        text += Utf8Of(values[i]);
    return text;
}

// Text from bytes meant for ASCII, up to the first zero: as UTF-8 where they form it (earlier
// versions of this library wrote names so), else as Latin-1.
std::string TextOfBytes(const uint8_t* bytes, size_t count)
{
    std::vector<int32_t> characters;
    for (size_t i = 0; i < count && bytes[i] != 0 && characters.size() < kMaxTextCharacters; ++i)
        characters.push_back(int32_t(bytes[i]));
    return Utf8OfCharacters(characters);
}

// The Unicode part of a version 2 text description, when it holds a text of its own: false when
// it is missing or empty, holds a lone surrogate, or is only the ASCII part's bytes widened (as
// writers that took the bytes for characters made it).
bool DescriptionUnicode(const uint8_t* units, size_t count, std::string& text)
{
    size_t length = 0;
    while (length < count && (units[2 * length] != 0 || units[2 * length + 1] != 0))
        ++length;
    length = std::min(length, kMaxTextCharacters * 2);
    if (length == 0)
        return false;
    std::vector<uint32_t> values(length);
    values.resize(size_t(VDDecodeUTF16(units, int(length), 0, values.data(), VDUTF8Decoding::Lenient)));
    // A writer that took UTF-8 bytes for characters left each byte above 127 sign-extended.
    bool widenedBytes = true;
    std::string lowBytes;
    for (uint32_t value : values)
    {
        if (VDIsSurrogate(value))
            return false;
        widenedBytes = widenedBytes && (value < 0x80 || (value >= 0xFF80 && value <= 0xFFFF));
        lowBytes += char(value & 0xFF);
    }
    if (widenedBytes && IsUtf8(lowBytes) &&
        std::any_of(lowBytes.begin(), lowBytes.end(), [](char c) { return (unsigned char)c >= 0x80; }))
        return false;
    text.clear();
    for (size_t i = 0; i < values.size() && i < kMaxTextCharacters; ++i)
        text += Utf8Of(values[i]);
    return true;
}

constexpr uint32_t kTextType = 0x74657874;            // 'text'
constexpr uint32_t kDescriptionType = 0x64657363;     // 'desc'
constexpr uint32_t kMultiLocalizedType = 0x6D6C7563;  // 'mluc'
// The ScriptCode part that ends a text description: its code, its count and its 67 bytes.
constexpr size_t kScriptCodeSize = 2 + 1 + 67;

bool ReadDescription(const uint8_t* bytes, size_t size, std::string& text, size_t* used)
{
    if (size < 12)
        return false;
    const uint64_t asciiEnd = 12 + uint64_t(VDReadBig32(bytes + 8));
    if (asciiEnd > size)
        return false;
    uint64_t end = asciiEnd;
    bool unicode = false;
    if (asciiEnd + 8 <= size)
    {
        const uint64_t unicodeEnd = asciiEnd + 8 + 2 * uint64_t(VDReadBig32(bytes + asciiEnd + 4));
        if (unicodeEnd <= size)
        {
            unicode = DescriptionUnicode(bytes + asciiEnd + 8, size_t((unicodeEnd - asciiEnd - 8) / 2), text);
            end = std::min<uint64_t>(unicodeEnd + kScriptCodeSize, size);
        }
        else
            end = size;
    }
    if (!unicode)
        text = TextOfBytes(bytes + 12, size_t(asciiEnd - 12));
    if (used)
        *used = size_t(end);
    return true;
}

bool ReadMultiLocalized(const uint8_t* bytes, size_t size, std::string& text, size_t* used)
{
    if (size < 16)
        return false;
    const uint64_t count = VDReadBig32(bytes + 8), recordSize = VDReadBig32(bytes + 12);
    if (recordSize < 12 || 16 + count * recordSize > size)
        return false;
    uint64_t end = 16 + count * recordSize;
    size_t chosen = size_t(count), english = size_t(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes + 16 + i * recordSize;
        const uint64_t length = VDReadBig32(record + 4), offset = VDReadBig32(record + 8);
        if (offset + length > size)
            return false;
        end = std::max(end, offset + length);
        if (record[0] == 'e' && record[1] == 'n')
        {
            if (record[2] == 'U' && record[3] == 'S' && chosen == count)
                chosen = i;
            if (english == count)
                english = i;
        }
    }
    if (chosen == count)
        chosen = english != count ? english : 0;
    text.clear();
    if (count > 0)
    {
        const uint8_t* record = bytes + 16 + chosen * recordSize;
        text = TextOfUnits(bytes + VDReadBig32(record + 8), VDReadBig32(record + 4) / 2);
    }
    if (used)
        *used = size_t(end);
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
    if (PlatformReadRegularFile(path.c_str(), kMaxCgatsBytes, Contents) != 0 || Contents.empty())
        return;
    Refused = CgatsTextProblem(Contents);
    if (Refused.empty())
        Refused = ReadCgatsTable(Contents, Table);
    if (Refused.empty())
        Handle = cmsIT8LoadFromMem(context, Contents.data(), cmsUInt32Number(Contents.size()));
    if (!Handle)
        Table = CgatsTable();
}

int IT8File::Column(const char* field) const
{
    for (size_t i = 0; i < Table.fields.size(); ++i)
        if (CgatsSameWord(Table.fields[i], field))
            return int(i);
    return -1;
}

std::string_view IT8File::Text(int row, int column) const
{
    const size_t fields = Table.fields.size();
    if (row < 0 || column < 0 || size_t(row) >= Table.rows || size_t(column) >= fields)
        return std::string_view();
    return Table.cells[size_t(row) * fields + size_t(column)];
}

bool IT8File::Number(int row, int column, double& value, std::string& reason) const
{
    const std::string_view cell = Text(row, column);
    if (CgatsNumber(cell, value))
        return true;
    if (row < 0 || size_t(row) >= Table.rows || column < 0 || size_t(column) >= Table.fields.size())
    {
        reason = "it holds no such value";
        return false;
    }
    int name = Column("SAMPLE_ID");
    if (name < 0)
        name = Column("SAMPLE_NAME");
    const std::string patch = name >= 0 && !Text(row, name).empty()
                                  ? std::string(Text(row, name).substr(0, 40))
                                  : std::to_string(row + 1);
    reason = "the " + Table.fields[size_t(column)] + " of patch " + patch + " (line " +
             std::to_string(Table.lines[size_t(row)]) + ") is \"" + std::string(cell.substr(0, 40)) +
             "\", not a number";
    return false;
}

bool IT8File::Numbers(int row, const int* columns, int count, double* values, std::string& reason) const
{
    for (int i = 0; i < count; ++i)
        if (!Number(row, columns[i], values[i], reason))
            return false;
    return true;
}

std::string IT8File::TooManyRows(int most) const
{
    if (Rows() <= most)
        return std::string();
    return "it holds " + std::to_string(Rows()) + " patches, more than the " + std::to_string(most) +
           " this page takes";
}

double IT8File::RgbScale() const
{
    const std::string& type = Table.sheetType;
    return type == "CTI1" || type == "CTI2" || type == "CTI3" ? 2.55 : 1.0;
}

VDString MeasurementFileRefusal(const VDString& path, const std::string& reason)
{
    const std::string name = std::filesystem::path(path.c_str()).filename().string();
    return VDString::Format("The measurement file \"%s\" could not be loaded: %s.", name.c_str(), reason.c_str());
}

bool WriteTextTag(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    // Written as bytes: LittleCMS would cut each character beyond 16 bits to another.
    const bool version4 = cmsGetEncodedICCversion(profile) >= 0x4000000;
    std::vector<uint8_t> bytes;
    if (!version4 && tag == cmsSigCopyrightTag)
    {
        const std::string ascii = SevenBitText(text);
        bytes = {'t', 'e', 'x', 't', 0, 0, 0, 0};
        bytes.insert(bytes.end(), ascii.begin(), ascii.end());
        bytes.push_back(0);
    }
    else
        bytes = TextElementBytes(text, version4);
    return WriteRawTagBytes(profile, tag, bytes);
}

bool WriteRawTagBytes(cmsHPROFILE profile, cmsTagSignature tag, const std::vector<uint8_t>& bytes)
{
    // A tag LittleCMS holds as a structure goes first: written raw in its place, it would be freed
    // as the structure it was.
    if (cmsIsTag(profile, tag))
        cmsWriteTag(profile, tag, nullptr);
    return cmsWriteRawTag(profile, tag, bytes.data(), cmsUInt32Number(bytes.size()));
}

std::vector<uint8_t> ReadRawTagBytes(cmsHPROFILE profile, cmsTagSignature tag, size_t largest)
{
    const cmsUInt32Number size = cmsIsTag(profile, tag) ? cmsReadRawTag(profile, tag, nullptr, 0) : 0;
    std::vector<uint8_t> bytes;
    if (size == 0 || size > largest)
        return bytes;
    bytes.resize(size);
    if (cmsReadRawTag(profile, tag, bytes.data(), size) != size)
        bytes.clear();
    return bytes;
}

bool ReadTextElement(const uint8_t* bytes, size_t size, std::string& text, size_t* used)
{
    if (!bytes || size < 8)
        return false;
    switch (VDReadBig32(bytes))
    {
    case kDescriptionType:
        return ReadDescription(bytes, size, text, used);
    case kMultiLocalizedType:
        return ReadMultiLocalized(bytes, size, text, used);
    case kTextType:
        text = TextOfBytes(bytes + 8, size - 8);
        if (used)
            *used = size;
        return true;
    default:
        return false;
    }
}

std::vector<uint8_t> TextElementBytes(const std::string& text, bool version4)
{
    std::vector<uint8_t> bytes;
    if (version4)
        IccAppendMultiLocalized(bytes, Utf16Text(text));
    else
        IccAppendTextDescription(bytes, SevenBitText(text), Utf16Text(text));
    return bytes;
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
    // No further than the text LittleCMS handed over, whether or not a zero ends it.
    std::vector<int32_t> characters;
    for (size_t i = 0; i < size / sizeof(wchar_t) && wide[i] && characters.size() < kMaxTextCharacters; ++i)
        characters.push_back(int32_t(wide[i]));
    return Utf8OfCharacters(characters);
}

std::string ProfileText(cmsHPROFILE profile, cmsTagSignature tag)
{
    if (!profile || !cmsIsTag(profile, tag))
        return std::string();
    // Decoded from the tag's bytes: LittleCMS cannot keep characters beyond 16 bits.
    const std::vector<uint8_t> bytes = ReadRawTagBytes(profile, tag, 1u << 20);
    std::string text;
    if (ReadTextElement(bytes.data(), bytes.size(), text, nullptr))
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

void DecodePCS(uint32_t pcs, const cmsUInt16Number encoded[3], double lab[3])
{
    cmsCIELab value;
    if (pcs == cmsSigXYZData)
    {
        cmsCIEXYZ xyz;
        cmsXYZEncoded2Float(&xyz, encoded);
        cmsXYZ2Lab(cmsD50_XYZ(), &value, &xyz);
    }
    else
        cmsLabEncoded2Float(&value, encoded);
    lab[0] = value.L;
    lab[1] = value.a;
    lab[2] = value.b;
}

void EncodePCS(uint32_t pcs, const double lab[3], cmsUInt16Number encoded[3])
{
    const cmsCIELab value{lab[0], lab[1], lab[2]};
    if (pcs == cmsSigXYZData)
    {
        cmsCIEXYZ xyz;
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &value);
        cmsFloat2XYZEncoded(encoded, &xyz);
    }
    else
        cmsFloat2LabEncoded(encoded, &value);
}

bool LinkColorantsInLab(cmsHPROFILE link, cmsHPROFILE first, cmsHPROFILE last)
{
    const struct
    {
        cmsTagSignature tag;
        cmsHPROFILE from;
    } kTables[2] = {{cmsSigColorantTableTag, first}, {cmsSigColorantTableOutTag, last}};
    bool written = true;
    for (const auto& table : kTables)
    {
        if (!table.from || cmsGetDeviceClass(table.from) == cmsSigLinkClass ||
            cmsGetPCS(table.from) != cmsSigXYZData || !cmsIsTag(link, table.tag))
            continue;
        const cmsNAMEDCOLORLIST* xyz = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(link, table.tag));
        if (!xyz)
            continue;
        const cmsUInt32Number count = cmsNamedColorCount(xyz);
        cmsNAMEDCOLORLIST* lab = cmsAllocNamedColorList(cmsGetProfileContextID(link), count, 0, "", "");
        bool converted = lab != nullptr;
        for (cmsUInt32Number i = 0; i < count && converted; ++i)
        {
            char name[cmsMAX_PATH] = {0};
            cmsUInt16Number encoded[3] = {0, 0, 0};
            converted = cmsNamedColorInfo(xyz, i, name, nullptr, nullptr, encoded, nullptr);
            double colorant[3];
            DecodePCS(cmsSigXYZData, encoded, colorant);
            EncodePCS(cmsSigLabData, colorant, encoded);
            name[sizeof name - 1] = 0;
            converted = converted && cmsAppendNamedColor(lab, name, encoded, nullptr);
        }
        written = converted && cmsWriteTag(link, table.tag, lab) && written;
        if (lab)
            cmsFreeNamedColorList(lab);
    }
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
