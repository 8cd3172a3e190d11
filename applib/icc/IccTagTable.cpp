/*
 * Holds an ICC profile as its raw bytes with a parsed tag directory beside them, and shows, edits
 * and rebuilds it from there. Parsing fills both; the rows, texts, header text and curve samples
 * read them without change, opening a short-lived LittleCMS handle on the same bytes where a tag
 * has to be decoded. Replacing or renaming a tag changes the parsed entry and its record in the
 * bytes together, since later calls rely on the two agreeing. A rebuild leaves the old profile
 * alone and lays out a new file from its header, its kept tags and the changed ones.
 */
#include "icc/IccTagTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <sys/stat.h>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include "VDByteOrder.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccProfileData.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "platform/PlatformRegularFile.h"

namespace
{
bool Fail(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

// A signature as four characters, unprintable bytes as '.'.
std::string SignatureChars(uint32_t signature)
{
    return IccSignatureChars(signature, '.');
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Cuts its result at 255 characters, so it is for short lines; texts of unknown length are joined
// on by the callers directly.
std::string Format(const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

typedef LcmsProfile ProfilePtr;

// The profile's bytes as LittleCMS reads them, where they lie: its own reader from memory copies
// the whole file on every open, which for a large profile costs far more than the tag read.
struct BytesInPlace
{
    // Borrowed from the IccRawProfile, which must neither go away nor have its bytes resized while
    // a handle is open on it.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Never beyond size: reads and seeks both check before they move it, so size - at cannot wrap
    // below zero.
    uint32_t at = 0;
};

// Gives count when the whole block was there and 0 otherwise, with the position unmoved; there are
// no partial reads.
cmsUInt32Number ReadInPlace(cmsIOHANDLER* io, void* buffer, cmsUInt32Number size, cmsUInt32Number count)
{
    BytesInPlace& bytes = *static_cast<BytesInPlace*>(io->stream);
    // Multiplied in 64 bits: 65536 blocks of 65536 bytes would come to 0 in 32 bits and pass the
    // test below.
    const uint64_t length = uint64_t(size) * count;
    if (length > bytes.size - bytes.at)
    {
        cmsSignalError(io->ContextID, cmsERROR_READ, "Read from memory error. Got %u bytes, block should be of %llu bytes",
                       bytes.size - bytes.at, static_cast<unsigned long long>(length));
        return 0;
    }
    std::memcpy(buffer, bytes.data + bytes.at, size_t(length));
    bytes.at += uint32_t(length);
    return count;
}

cmsBool SeekInPlace(cmsIOHANDLER* io, cmsUInt32Number offset)
{
    BytesInPlace& bytes = *static_cast<BytesInPlace*>(io->stream);
    // An offset equal to the size is accepted as the end of the data; from there a read of one
    // byte or more fails.
    if (offset > bytes.size)
    {
        cmsSignalError(io->ContextID, cmsERROR_SEEK, "Too few data; probably corrupted profile");
        return FALSE;
    }
    bytes.at = offset;
    return TRUE;
}

cmsUInt32Number TellInPlace(cmsIOHANDLER* io)
{
    return static_cast<BytesInPlace*>(io->stream)->at;
}

// The bytes belong to a const profile, so a handle opened on them refuses to write.
cmsBool WriteInPlace(cmsIOHANDLER*, cmsUInt32Number, const void*)
{
    return FALSE;
}

// Frees what OpenInMemory allocated, each part by its matching call: the position record with
// delete, the handler with _cmsFree. The profile's bytes are not its to free.
cmsBool CloseInPlace(cmsIOHANDLER* io)
{
    delete static_cast<BytesInPlace*>(io->stream);
    _cmsFree(io->ContextID, io);
    return TRUE;
}

// Only the tag to be read is checked: a damaged tag elsewhere does not hide the good ones. The
// handle reads the profile's bytes in place: it lives no longer than the profile it was opened on.
ProfilePtr OpenInMemory(const IccRawProfile& profile, const IccTagEntry& tag, std::string* problem = nullptr)
{
    if (problem)
        problem->clear();
    // Positions are kept in 32 bits, so larger data cannot be addressed. This and a failed
    // allocation give a null handle with an empty problem; a filled problem means the count check
    // refused the tag.
    if (profile.bytes.empty() || profile.bytes.size() > UINT32_MAX)
        return ProfilePtr();
    const std::string found = IccProfileProblem(profile.bytes.data(), profile.bytes.size(), tag.signature);
    if (!found.empty())
    {
        if (problem)
            *problem = found;
        return ProfilePtr();
    }
    auto* io = static_cast<cmsIOHANDLER*>(_cmsMallocZero(nullptr, sizeof(cmsIOHANDLER)));
    if (!io)
        return ProfilePtr();
    // Allocated without exceptions, so that on failure the handler can be released here; no
    // profile owns it yet.
    auto* bytes = new (std::nothrow) BytesInPlace{profile.bytes.data(), uint32_t(profile.bytes.size()), 0};
    if (!bytes)
    {
        _cmsFree(nullptr, io);
        return ProfilePtr();
    }
    io->ContextID = nullptr;
    // LittleCMS limits the size declared in the header to this one.
    io->ReportedSize = bytes->size;
    io->stream = bytes;
    io->Read = ReadInPlace;
    io->Seek = SeekInPlace;
    io->Tell = TellInPlace;
    io->Write = WriteInPlace;
    io->Close = CloseInPlace;
    // A handler the profile was not opened on is closed by LittleCMS itself.
    return ProfilePtr(cmsOpenProfileFromIOhandlerTHR(nullptr, io));
}

constexpr uint32_t kText = IccSignature('t', 'e', 'x', 't');
constexpr uint32_t kDesc = IccSignature('d', 'e', 's', 'c');
constexpr uint32_t kMluc = IccSignature('m', 'l', 'u', 'c');
constexpr uint32_t kCurv = IccSignature('c', 'u', 'r', 'v');
constexpr uint32_t kPara = IccSignature('p', 'a', 'r', 'a');
constexpr uint32_t kXYZ = IccSignature('X', 'Y', 'Z', ' '); // the XYZ tag type
} // namespace

// True when the data lie within the bytes and have room for the 4-byte type signature. The sum is
// taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and look valid.
bool IccRawProfile::Inside(const IccTagEntry& tag) const
{
    return tag.size >= 4 && uint64_t(tag.offset) + tag.size <= bytes.size();
}

// 0 stands for a tag outside the file; it matches none of the types tested for here.
uint32_t IccRawProfile::TypeOf(const IccTagEntry& tag) const
{
    return Inside(tag) ? VDReadBig32(bytes.data() + tag.offset) : 0;
}

// Takes the bytes by value, so a caller can move them in without a copy. Both checks come before
// the first change to profile, which therefore keeps its old content on failure.
bool ParseIccRawProfile(std::vector<uint8_t> bytes, IccRawProfile& profile, std::string* reason)
{
    IccHeader header;
    if (!ParseIccHeader(bytes.data(), bytes.size(), bytes.size(), header))
        return Fail(reason, "is not an ICC profile");
    const uint64_t count = VDReadBig32(bytes.data() + kIccHeaderSize);
    // The count is bounded by the file before it sizes anything.
    if (kIccMinimumSize + count * 12 > bytes.size())
        return Fail(reason, "has a tag table longer than the file");
    profile.tags.clear();
    profile.tags.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = bytes.data() + kIccMinimumSize + i * 12;
        // An entry is signature, offset and size. Whether the data lie in the file is not judged
        // here but by Inside, tag by tag, so a profile with one bad entry can still be listed.
        profile.tags.push_back(IccTagEntry{VDReadBig32(entry), VDReadBig32(entry + 4), VDReadBig32(entry + 8)});
    }
    profile.bytes = std::move(bytes);
    return true;
}

bool ReadIccRawProfile(const std::string& path, IccRawProfile& profile, std::string* reason)
{
    // A regular file only: the viewer's path may name a pipe, whose open would wait for good.
    // A file larger than a profile is refused before anything of it is read; one that grows past
    // the limit meanwhile is still refused by the read.
    std::string contents;
    struct stat info;
    const int error = PlatformReadRegularFile(path.c_str(), int64_t(kIccLargestProfile), contents, &info);
    // The file may have grown after its size was noted, so the noted size can be within the limit;
    // the larger value keeps the reason from naming a size that would be allowed.
    if (error == EFBIG)
        return Fail(reason,
                    IccTooLargeReason(std::max(uint64_t(info.st_size), kIccLargestProfile + 1)).c_str());
    if (error == 0 && contents.size() < kIccMinimumSize)
        return Fail(reason, "is too small for a profile");
    if (error == EINVAL || error == EISDIR)
        return Fail(reason, "is not a file");
    if (error != 0)
        return Fail(reason, "cannot be read");
    return ParseIccRawProfile(std::vector<uint8_t>(contents.begin(), contents.end()), profile, reason);
}

namespace
{
// The row of entry index, whose data the entry sharer (or none: -1) had before it.
std::string TagRow(const IccRawProfile& profile, size_t index, int64_t sharer)
{
    // at() throws for an index outside the table, so a caller must pass one that exists.
    const IccTagEntry& tag = profile.tags.at(index);
    const uint32_t type = profile.TypeOf(tag);
    std::string info;
    if (!profile.Inside(tag))
        info = "outside the file";
    else
    {
        if (sharer >= 0)
            info = "shares the data of " + SignatureChars(profile.tags[size_t(sharer)].signature);
        // Sharing takes precedence: the text is shown just for a tag with data of its own, and is
        // then not decoded again for each sharer.
        if (info.empty() && IccIsTextType(type))
        {
            info = IccTagText(profile, index);
            // A text of 100 bytes becomes its first 77 and three dots, 80 in all.
            if (info.size() > 80)
                info = info.substr(0, 77) + "...";
            // Tabs separate the columns of a row, and a line break would split it, so neither may
            // come from the text.
            std::replace(info.begin(), info.end(), '\t', ' ');
            std::replace(info.begin(), info.end(), '\n', ' ');
        }
    }
    // Five columns: signature, type, size, offset and note. The type is left blank for a tag
    // outside the file.
    return SignatureChars(tag.signature) + '\t' + (type ? SignatureChars(type) : std::string()) + '\t' +
           std::to_string(tag.size) + '\t' + std::to_string(tag.offset) + '\t' + info;
}
} // namespace

std::string IccTagRow(const IccRawProfile& profile, size_t index)
{
    const IccTagEntry& tag = profile.tags.at(index);
    int64_t sharer = -1;
    // Runs on to the last match instead of stopping at the first, to agree with IccTagRows: if
    // entries 2, 5 and 7 share data, row 7 names entry 5.
    for (size_t i = 0; i < index; ++i)
        if (profile.tags[i].offset == tag.offset && profile.tags[i].size == tag.size)
            sharer = int64_t(i);
    return TagRow(profile, index, sharer);
}

std::vector<std::string> IccTagRows(const IccRawProfile& profile)
{
    std::vector<std::string> rows;
    rows.reserve(profile.tags.size());
    // The last entry before each one with the same data, found once for the whole table.
    std::map<std::pair<uint32_t, uint32_t>, int64_t> lastWith;
    for (size_t i = 0; i < profile.tags.size(); ++i)
    {
        const IccTagEntry& tag = profile.tags[i];
        // emplace stores -1 for a place not met before and otherwise finds the index kept there.
        // The row must be made before last is overwritten, or each entry would name itself as its
        // sharer.
        int64_t& last = lastWith.emplace(std::make_pair(tag.offset, tag.size), -1).first->second;
        rows.push_back(TagRow(profile, i, last));
        last = int64_t(i);
    }
    return rows;
}

std::string IccHeaderText(const IccRawProfile& profile)
{
    IccHeader h;
    if (!ParseIccHeader(profile.bytes.data(), profile.bytes.size(), profile.bytes.size(), h))
        return std::string();
    std::string id;
    for (uint8_t b : h.id)
        id += Format("%02X", b);
    // These are 16.16 fixed-point numbers: 63190 / 65536 is 0.9642, the X of D50.
    const auto fixed = [](int32_t v) { return double(v) / 65536.0; };
    std::string text;
    text += Format("Size:             %u bytes\n", h.size);
    text += "CMM:              " + SignatureChars(h.cmm) + "\n";
    // The major version is the top byte, and the next two digits are half a byte each: 0x04300000
    // is shown as 4.3.0.
    text += Format("Version:          %u.%u.%u\n", h.version >> 24, (h.version >> 20) & 0xF,
                   (h.version >> 16) & 0xF);
    text += "Device class:     " + SignatureChars(h.deviceClass) + "\n";
    text += "Colour space:     " + SignatureChars(h.colourSpace) + "\n";
    text += "PCS:              " + SignatureChars(h.pcs) + "\n";
    text += Format("Created:          %04u-%02u-%02u %02u:%02u:%02u\n", h.date[0], h.date[1], h.date[2],
                   h.date[3], h.date[4], h.date[5]);
    text += "Platform:         " + SignatureChars(h.platform) + "\n";
    text += Format("Flags:            %08X\n", h.flags);
    text += "Manufacturer:     " + SignatureChars(h.manufacturer) + "\n";
    text += Format("Model:            %08X\n", h.model);
    text += Format("Attributes:       %016llX\n", static_cast<unsigned long long>(h.attributes));
    text += Format("Rendering intent: %u\n", h.intent);
    text += Format("Illuminant:       %.4f %.4f %.4f\n", fixed(h.illuminant[0]), fixed(h.illuminant[1]),
                   fixed(h.illuminant[2]));
    text += "Creator:          " + SignatureChars(h.creator) + "\n";
    text += "Profile ID:       " + id + "\n";
    text += Format("Tags:             %zu\n", profile.tags.size());
    return text;
}

std::string IccHexDump(const uint8_t* bytes, size_t count, size_t limit)
{
    const size_t shown = std::min(count, limit);
    std::string text;
    // A full line is 76 characters: 8 for the offset, a blank, 16 times 3 for the bytes, 2 blanks,
    // 16 characters and the line break. The 80 leave room for a short last line.
    text.reserve(shown / 16 * 76 + 80);
    for (size_t line = 0; line < shown; line += 16)
    {
        text += Format("%08zX ", line);
        std::string chars;
        // Runs to 16 also on a short last line and pads it with blanks, which keeps the character
        // column aligned and gives ParseIccHexDump the double blank at which it stops.
        for (size_t i = line; i < line + 16; ++i)
        {
            if (i < shown)
            {
                text += Format(" %02X", bytes[i]);
                chars += bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.';
            }
            else
                text += "   ";
        }
        text += "  " + chars + "\n";
    }
    // This line says that the dump is cut, and makes ParseIccHexDump refuse it as input for a
    // whole tag.
    if (count > shown)
        text += Format("... %zu more bytes\n", count - shown);
    return text;
}

// Reads back what IccHexDump writes. The bytes are taken in the order of the lines: an offset is
// tested for its form, but its value is not used. After false, bytes may hold the part read so far
// and must not be used.
bool ParseIccHexDump(const std::string& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        // Accepts text whose lines end in a carriage return and a line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        if (line.compare(0, 3, "...") == 0)
            return false; // a shortened dump cannot stand for the whole tag
        // "OFFSET  HH HH ...  chars": the offset, then up to 16 pairs; the characters column follows
        // two blanks and is not read.
        const size_t offsetEnd = line.find(' ');
        // The first blank and the first character that is no hex digit must both be at 8, so the
        // line has to begin with exactly eight hex digits.
        if (offsetEnd != 8 || line.find_first_not_of("0123456789ABCDEFabcdef") != 8)
            return false;
        size_t p = offsetEnd + 1;
        for (int pair = 0; pair < 16; ++pair)
        {
            // A pair is a blank and two digits. In "00000010  41 42  AB" the pairs start at 9 and
            // 12; at 15 a second blank follows the first, so "AB" is left alone. A line that ends
            // early stops the loop too.
            if (p + 3 > line.size() || line[p] != ' ' || line[p + 1] == ' ')
                break;
            const std::string hex = line.substr(p + 1, 2);
            if (hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
                return false;
            // Both characters are known to be hex digits, so stoul cannot throw.
            bytes.push_back(uint8_t(std::stoul(hex, nullptr, 16)));
            p += 3;
        }
    }
    return true;
}

bool IccIsTextType(uint32_t type)
{
    return type == kText || type == kDesc || type == kMluc;
}

bool IccIsCurveType(uint32_t type)
{
    return type == kCurv || type == kPara;
}

// Tries the readings in turn: our own text decoder, then LittleCMS, then a line naming type and
// size. A tag that cannot be decoded ends at that last line as well.
std::string IccTagText(const IccRawProfile& profile, size_t index)
{
    const IccTagEntry& tag = profile.tags.at(index);
    if (!profile.Inside(tag))
        return "The tag's data lie outside the file.";
    const uint32_t type = profile.TypeOf(tag);
    std::string problem;
    ProfilePtr open = OpenInMemory(profile, tag, &problem);
    if (!problem.empty())
        return "The tag is not read: " + problem + ".";
    // Only the types shown as text are read: the colour library's reader of some others (a
    // damaged dictionary) loses memory when it gives up.
    if (open && (IccIsTextType(type) || type == kXYZ))
    {
        // A text is decoded from its bytes: LittleCMS cannot keep characters beyond 16 bits.
        std::string text;
        if (IccIsTextType(type) && ReadTextElement(profile.bytes.data() + tag.offset, tag.size, text, nullptr))
            return text;
        // The data belong to the open handle, so they are turned into a string before it closes on
        // return.
        void* data = cmsReadTag(open.get(), cmsTagSignature(tag.signature));
        if (data && IccIsTextType(type))
            return MluText(static_cast<const cmsMLU*>(data));
        if (data && type == kXYZ)
        {
            const cmsCIEXYZ* xyz = static_cast<const cmsCIEXYZ*>(data);
            return Format("X %.4f\nY %.4f\nZ %.4f\n", xyz->X, xyz->Y, xyz->Z);
        }
    }
    return "Type " + SignatureChars(type) + Format(", %u bytes: see the hex dump.", tag.size);
}

// Appends a 'desc' element, whose three texts follow one another. For the ASCII text "sRGB" and no
// Unicode text that is 12 + 5 + 8 + 70 = 95 bytes; alignment is left to the caller.
void IccAppendTextDescription(std::vector<uint8_t>& bytes, const std::string& ascii, const std::u16string& unicode)
{
    VDAppendBig32(bytes, kDesc);
    VDAppendBig32(bytes, 0);
    // Counts the terminating zero too, so an empty text is written as a count of 1 and one zero
    // byte.
    VDAppendBig32(bytes, uint32_t(ascii.size() + 1));
    bytes.insert(bytes.end(), ascii.begin(), ascii.end());
    bytes.push_back(0);
    VDAppendBig32(bytes, 0); // the language of the Unicode text: none named
    // Counted in 16-bit units including the terminator, not in bytes. Without a text the count is
    // 0 and no terminator follows.
    VDAppendBig32(bytes, unicode.empty() ? 0 : uint32_t(unicode.size() + 1));
    if (!unicode.empty())
    {
        for (char16_t unit : unicode)
            VDAppendBig16(bytes, unit);
        bytes.push_back(0);
        bytes.push_back(0);
    }
    // No ScriptCode text: its code, its count and its 67 bytes.
    bytes.insert(bytes.end(), 2 + 1 + 67, 0);
}

void IccAppendMultiLocalized(std::vector<uint8_t>& bytes, const std::u16string& unicode)
{
    VDAppendBig32(bytes, kMluc);
    VDAppendBig32(bytes, 0);
    VDAppendBig32(bytes, 1);  // records
    VDAppendBig32(bytes, 12); // the size of a record
    bytes.insert(bytes.end(), {'e', 'n', 'U', 'S'});
    // In bytes and without a terminator, unlike the counts of 'desc'.
    VDAppendBig32(bytes, uint32_t(unicode.size() * 2));
    // Counted from the start of the element: 16 bytes up to the record and 12 for the record
    // itself. "Gray" takes 8 bytes from there, 36 in all.
    VDAppendBig32(bytes, 28); // the text follows the one record
    for (char16_t unit : unicode)
        VDAppendBig16(bytes, unit);
}

// Builds a whole tag, type signature included, as IccReplaceTag takes it. A type that is not one
// of the three gives false and an empty tag.
bool IccEncodeText(uint32_t type, const std::string& text, std::vector<uint8_t>& tag)
{
    tag.clear();
    if (type == kText)
    {
        VDAppendBig32(tag, kText);
        VDAppendBig32(tag, 0);
        tag.insert(tag.end(), text.begin(), text.end());
        tag.push_back(0);
    }
    else if (type == kDesc)
        IccAppendTextDescription(tag, text, std::u16string());
    else if (type == kMluc)
    {
        // The text is taken as Latin-1 when it is not ASCII.
        std::u16string units;
        // Goes through uint8_t because char may be signed: 0xE9 would otherwise be extended to
        // 0xFFE9 instead of 0x00E9.
        for (char c : text)
            units += char16_t(uint8_t(c));
        IccAppendMultiLocalized(tag, units);
    }
    else
        return false;
    // The padding becomes part of the tag's size: "Gray" as 'text' is 8 + 4 + 1 = 13 bytes and is
    // returned as 16.
    while (tag.size() % 4)
        tag.push_back(0);
    return true;
}

// Gives the number of points and then the curve's values at even steps from 0 to 1, or an empty
// string when there is no curve to show. At least two points are needed, since the step is 1 /
// (count - 1).
std::string IccCurveSamples(const IccRawProfile& profile, size_t index, int maxPoints)
{
    const IccTagEntry& tag = profile.tags.at(index);
    if (!IccIsCurveType(profile.TypeOf(tag)) || maxPoints < 2)
        return std::string();
    ProfilePtr open = OpenInMemory(profile, tag);
    if (!open)
        return std::string();
    const cmsToneCurve* curve =
        static_cast<const cmsToneCurve*>(cmsReadTag(open.get(), cmsTagSignature(tag.signature)));
    if (!curve)
        return std::string();
    // A table keeps its own points up to the cap; a formula is drawn with 256.
    const cmsInt32Number entries = cmsGetToneCurveEstimatedTableEntries(curve);
    // Parametric type 0 marks a sampled table. A 'curv' tag with a single gamma value is held by
    // LittleCMS as a formula, so it takes the other branch.
    const bool table = cmsGetToneCurveParametricType(curve) == 0 && entries >= 2;
    // A table of 33 points is read at k / 32, its own points; one of 1024 with maxPoints 256 is
    // sampled at k / 255 instead.
    const int count = table ? std::min(int(entries), maxPoints) : std::min(256, maxPoints);
    std::string text = std::to_string(count);
    for (int k = 0; k < count; ++k)
        text += Format(" %.5f", cmsEvalToneCurveFloat(curve, cmsFloat32Number(double(k) / (count - 1))));
    return text;
}

bool IccReplaceTag(IccRawProfile& profile, size_t index, const std::vector<uint8_t>& tag)
{
    // The 3 is the most that alignment can add below. All refusals come before the first change,
    // so false means the profile is untouched.
    if (index >= profile.tags.size() || tag.empty() ||
        profile.bytes.size() + tag.size() + 3 > kIccLargestProfile)
        return false;
    // The new bytes go to the end, 4-byte aligned; the old ones stay for tags that share them.
    while (profile.bytes.size() % 4)
        profile.bytes.push_back(0);
    IccTagEntry& entry = profile.tags[index];
    // Taken after the padding: a profile of 1001 bytes is filled up to 1004, and the tag starts
    // there.
    entry.offset = uint32_t(profile.bytes.size());
    entry.size = uint32_t(tag.size());
    profile.bytes.insert(profile.bytes.end(), tag.begin(), tag.end());
    // Must be taken after the insert, which may move the buffer. The record's first four bytes,
    // the signature, stay as they are.
    uint8_t* record = profile.bytes.data() + kIccMinimumSize + index * 12;
    VDWriteBig32(record + 4, entry.offset);
    VDWriteBig32(record + 8, entry.size);
    // The header begins with the size of the whole profile, which has just grown.
    VDWriteBig32(profile.bytes.data(), uint32_t(profile.bytes.size()));
    // The profile ID no longer matches: 0 says it was not computed.
    std::fill(profile.bytes.begin() + 84, profile.bytes.begin() + 100, 0);
    return true;
}

bool IccRenameTag(IccRawProfile& profile, size_t index, const std::string& signature)
{
    if (index >= profile.tags.size() || signature.size() != 4)
        return false;
    // Printable ASCII, blank included, so "XYZ " is allowed. A byte above 0x7F fails either way:
    // negative where char is signed, too large where it is not.
    for (char c : signature)
        if (c < 0x20 || c >= 0x7F)
            return false;
    const uint32_t value = IccSignature(signature[0], signature[1], signature[2], signature[3]);
    profile.tags[index].signature = value;
    // The record in the bytes has to follow the parsed entry, or the next parse would bring the
    // old name back.
    VDWriteBig32(profile.bytes.data() + kIccMinimumSize + index * 12, value);
    std::fill(profile.bytes.begin() + 84, profile.bytes.begin() + 100, 0);
    return true;
}

// id may point into bytes itself, as it does in IccRebuildWithTags: the 16 bytes at 84 are never
// read for the digest, so clearing them first does not change it.
void IccComputeProfileId(const std::vector<uint8_t>& bytes, uint8_t id[16])
{
    std::fill(id, id + 16, 0); // no ID: allowed, and never a wrong one
    cmsHANDLE md5 = bytes.size() >= kIccHeaderSize ? cmsMD5alloc(nullptr) : nullptr;
    if (!md5)
        return;
    // The digest LittleCMS gives a profile it writes, over these bytes as they are: the flags
    // (44), the rendering intent (64) and the ID itself (84) count as zero.
    static const uint8_t kZero[16] = {0};
    const uint8_t* b = bytes.data();
    // The pieces must follow the header's order without a gap: 44 + 4 + 16 + 4 + 16 + 16 = 100,
    // where the last call takes over. The size test above keeps its subtraction from wrapping.
    cmsMD5add(md5, b, 44);
    cmsMD5add(md5, kZero, 4);
    cmsMD5add(md5, b + 48, 16);
    cmsMD5add(md5, kZero, 4);
    cmsMD5add(md5, b + 68, 16);
    cmsMD5add(md5, kZero, 16);
    cmsMD5add(md5, b + 100, cmsUInt32Number(bytes.size() - 100));
    cmsProfileID digest;
    // Also frees the MD5 handle, so nothing else has to release it.
    cmsMD5finish(&digest, md5);
    std::copy(digest.ID8, digest.ID8 + 16, id);
}

// Works in three passes: match the changes to entries, lay out the data, then write the directory.
// After false, rebuilt may hold a half-made file and must be dropped.
bool IccRebuildWithTags(const IccRawProfile& profile,
                        const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& changed,
                        std::vector<uint8_t>& rebuilt)
{
    if (profile.bytes.size() < kIccMinimumSize)
        return false;
    std::vector<IccTagEntry> entries = profile.tags;
    std::vector<int> newBytes(entries.size(), -1); // index into changed, or -1: bytes kept
    for (size_t c = 0; c < changed.size(); ++c)
    {
        bool found = false;
        // Does not stop at the first match: if the directory lists a signature twice, both entries
        // get the new bytes.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].signature == changed[c].first)
            {
                newBytes[i] = int(c);
                found = true;
            }
        if (!found)
        {
            entries.push_back(IccTagEntry{changed[c].first, 0, 0});
            newBytes.push_back(int(c));
        }
    }
    rebuilt.assign(profile.bytes.begin(), profile.bytes.begin() + kIccHeaderSize);
    // The directory's room is set aside as zeros, because the offsets are not known until the data
    // have been laid out.
    rebuilt.resize(kIccMinimumSize + entries.size() * 12);
    VDWriteBig32(rebuilt.data() + kIccHeaderSize, uint32_t(entries.size()));
    // Kept bytes are copied once per place in the old file, so that shared tags stay shared.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> moved;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        IccTagEntry& entry = entries[i];
        const uint8_t* from = nullptr;
        size_t size = 0;
        if (newBytes[i] >= 0)
        {
            from = changed[size_t(newBytes[i])].second.data();
            size = changed[size_t(newBytes[i])].second.size();
        }
        else
        {
            // Asked of kept tags alone. One whose bytes are not in the old file cannot be carried
            // over, so the rebuild is refused; replacing that tag avoids this.
            if (!profile.Inside(entry))
                return false;
            // If three curve tags point to the same 2060 bytes, the first copies them and the
            // other two just take over the new offset; their size is already right.
            const auto place = moved.find({entry.offset, entry.size});
            if (place != moved.end())
            {
                entry.offset = place->second;
                continue;
            }
            from = profile.bytes.data() + entry.offset;
            size = entry.size;
        }
        while (rebuilt.size() % 4)
            rebuilt.push_back(0);
        // Tested before the data are added, and before offsets past the limit could arise.
        if (rebuilt.size() + size > kIccLargestProfile)
            return false;
        const uint32_t offset = uint32_t(rebuilt.size());
        // Must come before entry.offset is overwritten below, because the key is the place in the
        // old file.
        if (newBytes[i] < 0)
            moved[{entry.offset, entry.size}] = offset;
        rebuilt.insert(rebuilt.end(), from, from + size);
        entry.offset = offset;
        entry.size = uint32_t(size);
    }
    while (rebuilt.size() % 4)
        rebuilt.push_back(0);
    // Written from the finished entries, in the old order with new signatures at the end.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        uint8_t* record = rebuilt.data() + kIccMinimumSize + i * 12;
        VDWriteBig32(record, entries[i].signature);
        VDWriteBig32(record + 4, entries[i].offset);
        VDWriteBig32(record + 8, entries[i].size);
    }
    VDWriteBig32(rebuilt.data(), uint32_t(rebuilt.size()));
    static const uint8_t kNoId[16] = {0};
    // A profile without an ID stays without one. This has to be the last step, since the digest
    // covers the size, the directory and the data written above.
    if (std::memcmp(profile.bytes.data() + 84, kNoId, sizeof kNoId) != 0)
        IccComputeProfileId(rebuilt, rebuilt.data() + 84);
    return true;
}
