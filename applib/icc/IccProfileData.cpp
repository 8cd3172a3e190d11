/*
 * Turns ICC profiles into plain structs through LittleCMS, and puts colorant tables and texts back
 * into a file. A read takes the header first, then opens the profile once its counts have been
 * checked, and copies the tags out before the handle closes. Results are built in a local and
 * handed to the caller at the end, so a failed read leaves the caller's struct as it was. A write
 * lets LittleCMS encode the changed tags in a scratch profile, joins them with the old file's raw
 * bytes, opens the result as a test and then replaces the file. The Lab to sRGB transform is made
 * on first use and kept for later calls.
 */
#include "icc/IccProfileData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccTagTable.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformRegularFile.h"

namespace
{
typedef LcmsProfile ProfilePtr;
typedef LcmsTransform TransformPtr;

// Answers false so that a caller can give its reason and leave in one return statement; a null
// reason just drops the text.
bool Fail(std::string* reason, const std::string& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The PCS that a table's values are encoded in: the profile's PCS for the colorant table; the
// output colorant table of a device link describes its output space, whose values are still Lab.
// The signature is kept as a number: a header may carry any value, which the colour
// library's enumeration type cannot hold.
uint32_t TablePCS(cmsHPROFILE profile)
{
    const uint32_t pcs = static_cast<uint32_t>(cmsGetPCS(profile));
    return pcs == cmsSigXYZData ? cmsSigXYZData : cmsSigLabData;
}

std::string TagName(const std::string& name);

// Clears the table first, so a tag that LittleCMS cannot read leaves present false and no
// colorants. The list belongs to the open profile and is not freed here; names and values are
// copied out of it.
void ReadTable(cmsHPROFILE profile, cmsTagSignature tag, IccColorantTable& table)
{
    table = IccColorantTable();
    const cmsNAMEDCOLORLIST* list = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(profile, tag));
    if (!list)
        return;
    table.present = true;
    const uint32_t pcs = TablePCS(profile);
    const cmsUInt32Number count = cmsNamedColorCount(list);
    for (cmsUInt32Number i = 0; i < count; ++i)
    {
        char name[cmsMAX_PATH] = {0};
        cmsUInt16Number encoded[3] = {0, 0, 0};
        // An entry that gives no information is skipped, so the table may hold fewer colorants
        // than the list counts.
        if (!cmsNamedColorInfo(list, i, name, nullptr, nullptr, encoded, nullptr))
            continue;
        // Ends the name inside the buffer whatever was written there, because TagName takes it as
        // a zero-terminated string.
        name[sizeof name - 1] = 0;
        IccColorant colorant;
        // A name that fills its 32 bytes has lost its terminating zero: it is read
        // as it would be written, never longer than a tag can hold.
        colorant.name = TagName(name);
        DecodePCS(pcs, encoded, colorant.lab);
        table.colorants.push_back(colorant);
    }
}

// Fills info from the open descriptor, so it describes the very file whose bytes are returned;
// WriteColorantTables compares it with the file the user agreed to. On failure bytes may already
// have been resized.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, struct stat& info,
                   std::string* reason)
{
    // Checked on what is opened, not on the name: the file may be replaced meanwhile.
    int fd = -1;
    int64_t size = 0;
    if (PlatformOpenRegularFile(path.c_str(), &fd, &size) != 0)
        return Fail(reason, "cannot be read");
    // The size is compared unsigned, so a negative one would count as huge and be refused. Either
    // test can fail here, so the reason is picked by looking at the size again.
    if (::fstat(fd, &info) != 0 || uint64_t(size) > kIccLargestProfile)
    {
        ::close(fd);
        return Fail(reason, uint64_t(size) > kIccLargestProfile ? IccTooLargeReason(uint64_t(size))
                                                                : "cannot be read");
    }
    // Once this succeeds the stream owns the descriptor and fclose closes both; close is called by
    // hand only where fdopen failed.
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
    {
        ::close(fd);
        return Fail(reason, "cannot be opened");
    }
    bytes.resize(size_t(size));
    // An empty vector may have a null data pointer, so fread is not called for it. An empty file
    // therefore passes here, and the caller has to judge its content.
    const size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A file that shrank after its size was taken gives a short read and is refused, rather than
    // leaving zeros at the end of bytes.
    if (read != bytes.size())
        return Fail(reason, "cannot be read");
    return true;
}

// A name as it may stand in the tag: at most 31 bytes, cut before a UTF-8 sequence that would not fit.
std::string TagName(const std::string& name)
{
    if (name.size() <= kIccColorantNameBytes)
        return name;
    // name[end] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
    // would split a character, so it moves back. With 30 ASCII letters and a two-byte character
    // (32 bytes), end goes from 31 to 30, the lead byte, and the 30 letters are kept.
    size_t end = kIccColorantNameBytes;
    while (end > 0 && (uint8_t(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// Null tells the caller to number the colorant instead. The channel must be below the channel
// count of the space, since it indexes the name arrays unchecked; CMY uses the first three CMYK
// names.
const char* SolidName(uint32_t space, int channel, int channels)
{
    static const char* const kCmyk[] = {"Cyan", "Magenta", "Yellow", "Black"};
    static const char* const kRgb[] = {"Red", "Green", "Blue"};
    if ((space == VDColourSignature::Cmyk && channels == 4) ||
        (space == VDColourSignature::Cmy && channels == 3))
        return kCmyk[channel];
    if (space == VDColourSignature::Rgb)
        return kRgb[channel];
    if (space == VDColourSignature::Gray)
        return "Gray";
    return nullptr;
}
} // namespace

// Known spaces are looked up first, then the numbered ones are worked out from their first
// character. 0 means unknown, which ComputeColorantSolids refuses.
int IccChannelCount(uint32_t colourSpace)
{
    switch (colourSpace)
    {
    case VDColourSignature::Gray:
        return 1;
    case IccSignature('2', 'C', 'L', 'R'):
        return 2;
    case VDColourSignature::Rgb:
    case VDColourSignature::Cmy:
    case VDColourSignature::Xyz:
    case VDColourSignature::Lab:
    case IccSignature('L', 'u', 'v', ' '):
    case IccSignature('Y', 'C', 'b', 'r'):
    case IccSignature('Y', 'x', 'y', ' '):
    case IccSignature('H', 'S', 'V', ' '):
    case IccSignature('H', 'L', 'S', ' '):
    case IccSignature('3', 'C', 'L', 'R'):
        return 3;
    case VDColourSignature::Cmyk:
    case IccSignature('4', 'C', 'L', 'R'):
        return 4;
    default:
        break;
    }
    // nCLR for n from 2 to 9 and A to F (10 to 15).
    if ((colourSpace & 0x00FFFFFF) == IccSignature(0, 'C', 'L', 'R'))
    {
        // The first character of the signature is its top byte: '7CLR' gives 7, 'BCLR' gives 10 +
        // 1 = 11. '1CLR' matches neither range and gives 0.
        const char n = char(colourSpace >> 24);
        if (n >= '2' && n <= '9')
            return n - '0';
        if (n >= 'A' && n <= 'F')
            return 10 + (n - 'A');
    }
    return 0;
}

namespace
{
// What a list knows of a profile opened after its check, with its header.
bool DescribeProfile(cmsHPROFILE opened, const std::string& problem, bool withTables, const IccHeader& header,
                     IccProfileData& data, std::string* reason)
{
    // Takes over the handle before anything else, so each return below closes it. The callers pass
    // on what OpenCheckedProfile gave them, null included.
    ProfilePtr profile(opened);
    if (!profile)
        return Fail(reason, problem.empty() ? "cannot be read as a profile" : "cannot be read: " + problem);
    // Starting from a fresh value also drops what an earlier read left in data: without withTables
    // both tables come back as not present.
    IccProfileData result;
    result.header = header;
    result.description = ProfileText(profile.get(), cmsSigProfileDescriptionTag);
    result.copyright = ProfileText(profile.get(), cmsSigCopyrightTag);
    for (int t = 0; t < 2; ++t)
    {
        // This asks whether the directory lists the tag, without reading it. hasTable can thus be
        // true while the table's present is false, because the table was not asked for or could
        // not be read.
        result.hasTable[t] = cmsIsTag(profile.get(), cmsTagSignature(kIccColorantTags[t]));
        if (withTables && result.hasTable[t])
            ReadTable(profile.get(), cmsTagSignature(kIccColorantTags[t]), result.tables[t]);
    }
    data = result;
    return true;
}
} // namespace

// The header read comes first and ends the matter for a file that has none; its result is also
// what goes into data, so LittleCMS is not asked for header fields.
bool ReadIccProfileData(const std::string& path, bool withTables, IccProfileData& data, std::string* reason)
{
    IccHeader header;
    if (!ReadIccHeader(path, header, reason))
        return false;
    std::string problem;
    cmsHPROFILE profile = OpenCheckedProfile(nullptr, path.c_str(), &problem);
    return DescribeProfile(profile, problem, withTables, header, data, reason);
}

IccDigest IccDigestOfBytes(const std::string& bytes)
{
    IccDigest digest;
    // The standard promises equal std::hash results only within one run of a program, so a digest
    // is for comparing during a run and not for storing.
    digest.value = uint64_t(std::hash<std::string_view>{}(std::string_view(bytes)));
    digest.known = true;
    return digest;
}

bool ReadIccProfileDataAtOnce(const std::string& path, IccProfileData& data, IccDigest* digest)
{
    // One read of the whole file: the header, the check and LittleCMS all see the same bytes.
    std::string bytes;
    const int error = PlatformReadRegularFile(path.c_str(), int64_t(kIccReadAtOnce), bytes);
    // A file over the limit is read through its path instead. The digest is then left as the
    // caller passed it, which for a fresh IccDigest means not known.
    if (error == EFBIG)
        return ReadIccProfileData(path, false, data, nullptr);
    if (error != 0)
        return false;
    IccHeader header;
    if (!ParseIccHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bytes.size(), header))
        return false;
    std::string problem;
    cmsHPROFILE profile = OpenCheckedProfile(nullptr, bytes.data(), bytes.size(), &problem);
    if (!DescribeProfile(profile, problem, false, header, data, nullptr))
        return false;
    // Hashed last, so a file that turns out not to be a readable profile costs no hash and leaves
    // the caller's digest alone.
    if (digest)
        *digest = IccDigestOfBytes(bytes);
    return true;
}

// Sends one colour per device channel through a transform from the profile to Lab. The table is
// assigned at the end, so on failure it keeps its old content.
bool ComputeColorantSolids(const std::string& path, int intentEntry, IccColorantTable& table,
                           std::string* reason)
{
    IccHeader header;
    if (!ReadIccHeader(path, header, reason))
        return false;
    const int channels = IccChannelCount(header.colourSpace);
    // 0 is an unknown space. The upper bound keeps the channel index inside the device array,
    // which has cmsMAXCHANNELS (16) places.
    if (channels < 1 || channels > 15)
        return Fail(reason, "has no device colour space");
    std::string problem;
    ProfilePtr profile(OpenCheckedProfile(nullptr, path.c_str(), &problem));
    if (!profile)
        return Fail(reason, problem.empty() ? "cannot be read as a profile" : "cannot be read: " + problem);
    // Any entry other than 1 gives the relative intent.
    const cmsUInt32Number intent =
        intentEntry == 1 ? INTENT_ABSOLUTE_COLORIMETRIC : INTENT_RELATIVE_COLORIMETRIC;
    // Two bytes per channel and no floating point: this must match the cmsUInt16Number array given
    // to cmsDoTransform below.
    const cmsUInt32Number input = cmsFormatterForColorspaceOfProfile(profile.get(), 2, FALSE);
    ProfilePtr lab(cmsCreateLab4Profile(nullptr));
    // An optimised transform may be resampled onto a grid and then interpolated; without
    // optimisation the profile's own tables are evaluated for these few colours.
    TransformPtr toLab(cmsCreateTransform(profile.get(), input, lab.get(), TYPE_Lab_DBL, intent,
                                          cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
    if (!toLab)
        return Fail(reason, "has no tables from its device values to the PCS");
    IccColorantTable solids;
    solids.present = true;
    for (int c = 0; c < channels; ++c)
    {
        cmsUInt16Number device[cmsMAXCHANNELS] = {0};
        // One channel at full value and the others at zero: for CMYK, c = 1 gives 0, 65535, 0, 0,
        // the magenta solid.
        device[c] = 0xFFFF;
        cmsCIELab value;
        cmsDoTransform(toLab.get(), device, &value, 1);
        IccColorant colorant;
        const char* name = SolidName(header.colourSpace, c, channels);
        // Numbered from 1: the fifth channel of a '5CLR' profile (c = 4) becomes "Colorant 5".
        colorant.name = name ? name : "Colorant " + std::to_string(c + 1);
        colorant.lab[0] = value.L;
        colorant.lab[1] = value.a;
        colorant.lab[2] = value.b;
        solids.colorants.push_back(colorant);
    }
    table = solids;
    return true;
}

namespace
{
// An empty profile like profile (its version, class and spaces decide the types LittleCMS gives
// the tags written into it).
ProfilePtr ScratchProfileLike(cmsHPROFILE like)
{
    ProfilePtr scratch(cmsCreateProfilePlaceholder(nullptr));
    if (!scratch)
        return nullptr;
    // LittleCMS chooses by version, for example, between 'desc' (below 4) and 'mluc' (from 4) for
    // a description, so without this the new tags could get a type that does not suit the old
    // header.
    cmsSetProfileVersion(scratch.get(), cmsGetProfileVersion(like));
    cmsSetDeviceClass(scratch.get(), cmsGetDeviceClass(like));
    cmsSetColorSpace(scratch.get(), cmsGetColorSpace(like));
    cmsSetPCS(scratch.get(), cmsGetPCS(like));
    return scratch;
}

// Every tag of profile as the bytes LittleCMS writes for it.
bool TagsAsWritten(cmsHPROFILE profile, std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& tags)
{
    std::vector<uint8_t> bytes;
    IccRawProfile raw;
    // LittleCMS encodes the tags when the profile is saved, so the scratch profile is saved to
    // memory and parsed again to get at each tag's bytes.
    if (!SaveProfileBytes(profile, bytes) || !ParseIccRawProfile(std::move(bytes), raw, nullptr))
        return false;
    for (const IccTagEntry& entry : raw.tags)
    {
        // The iterators below are formed from the entry's offset and size, so both must be known
        // to lie within the bytes.
        if (!raw.Inside(entry))
            return false;
        tags.emplace_back(entry.signature, std::vector<uint8_t>(raw.bytes.begin() + entry.offset,
                                                                raw.bytes.begin() + entry.offset + entry.size));
    }
    return true;
}
} // namespace

bool WriteColorantTables(const std::string& path, const IccColorantTable tables[2], const bool write[2],
                         std::string* reason, const IccTextTags* texts, const IccFileIdentity* expected,
                         bool* replacedMeanwhile)
{
    if (replacedMeanwhile)
        *replacedMeanwhile = false;
    // Shared by the two places where another file is noticed: after the read, and when the new
    // content is saved.
    const auto replaced = [&]
    {
        if (replacedMeanwhile)
            *replacedMeanwhile = true;
        return Fail(reason, "was changed on disk meanwhile");
    };
    std::vector<uint8_t> bytes;
    struct stat info;
    if (!ReadWholeFile(path, bytes, info, reason))
        return false;
    // Checked early so that no work goes into a file the user did not agree to; the save below
    // checks again for changes made since.
    if (expected && PlatformFileStampOf(info) != *expected)
        return replaced();
    IccHeader header;
    if (!ParseIccHeader(bytes.data(), bytes.size(), bytes.size(), header))
        return Fail(reason, "is not an ICC profile");
    std::string problem;
    ProfilePtr profile(OpenCheckedProfile(nullptr, bytes.data(), bytes.size(), &problem));
    if (!profile)
        return Fail(reason, problem.empty() ? "cannot be read as a profile" : "cannot be read: " + problem);
    IccRawProfile raw;
    // Moving passes the buffer on without a copy: bytes is empty from here on, and raw holds the
    // old file until the rebuild.
    if (!ParseIccRawProfile(std::move(bytes), raw, &problem))
        return Fail(reason, "cannot be read: " + problem);

    // Only the changed tags are written by LittleCMS, into a scratch profile; the file is then
    // put together from the old bytes of every other tag, so that nothing the change was not
    // about moves.
    ProfilePtr scratch = ScratchProfileLike(profile.get());
    if (!scratch)
        return Fail(reason, "cannot be changed (out of memory)");
    const uint32_t pcs = TablePCS(profile.get());
    for (int t = 0; t < 2; ++t)
    {
        // A table that is marked but not present is skipped rather than deleted: its tag, if the
        // profile has one, keeps its old bytes.
        if (!write[t] || !tables[t].present)
            continue;
        // No device values per colour and no prefix or suffix: a colorant table holds just names
        // and PCS values.
        cmsNAMEDCOLORLIST* list =
            cmsAllocNamedColorList(nullptr, cmsUInt32Number(tables[t].colorants.size()), 0, "", "");
        if (!list)
            return Fail(reason, "cannot be changed (out of memory)");
        bool appended = true;
        for (const IccColorant& colorant : tables[t].colorants)
        {
            cmsUInt16Number encoded[3];
            EncodePCS(pcs, colorant.lab, encoded);
            // After one failed append the rest are skipped, but the code still reaches the free
            // below.
            appended =
                appended && cmsAppendNamedColor(list, TagName(colorant.name).c_str(), encoded, nullptr);
        }
        const bool written =
            appended && cmsWriteTag(scratch.get(), cmsTagSignature(kIccColorantTags[t]), list);
        // cmsWriteTag stores its own duplicate, so the list is freed whether or not it was
        // written.
        cmsFreeNamedColorList(list);
        if (!written)
            return Fail(reason, "cannot take the colorant table");
    }
    if (texts && texts->writeDescription &&
        !WriteTextTag(scratch.get(), cmsSigProfileDescriptionTag, texts->description))
        return Fail(reason, "cannot take the description");
    if (texts && texts->writeCopyright && !WriteTextTag(scratch.get(), cmsSigCopyrightTag, texts->copyright))
        return Fail(reason, "cannot take the copyright");
    profile.reset();
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> changed;
    std::vector<uint8_t> saved;
    // raw supplies the header and the tags that stay; changed replaces tags of the same signature
    // or adds new ones.
    if (!TagsAsWritten(scratch.get(), changed) || !IccRebuildWithTags(raw, changed, saved))
        return Fail(reason, "cannot be written");
    // What replaces the file must pass the checks any profile passes when it is read.
    ProfilePtr check(OpenCheckedProfile(nullptr, saved.data(), saved.size(), &problem));
    // Nothing on disk has been touched yet, so a result that fails here costs the user nothing but
    // the change.
    if (!check)
        return Fail(reason, "was left as it was: with the change it could not be read again (" +
                                (problem.empty() ? std::string("not a profile") : problem) + ")");
    check.reset();
    const char* failedCall = nullptr;
    int error = 0;
    if (expected)
    {
        // The new content takes the name only while the file there is the one read: one put there or
        // written while this one was made is not replaced.
        PlatformAgreedFile agreed;
        agreed.exists = true;
        agreed.stamp = *expected;
        error = PlatformSaveAgreed(path.c_str(), agreed, saved.data(), saved.size(), &failedCall);
        // Asked before error is looked at, so that a file changed by someone else is reported as
        // such and not as a failed save.
        if (PlatformAgreementBroken(failedCall))
            return replaced();
    }
    else
        error = PlatformReplaceFile(path.c_str(), saved.data(), saved.size(), &failedCall);
    if (error != 0)
        return Fail(reason, "cannot be replaced: " + PlatformSaveFailureText(error, failedCall, path));
    return true;
}

std::string LabToScreenText(const double lab[3])
{
    static TransformPtr toScreen;
    // Made on the first call and kept. If making it fails the pointer stays null, so the next call
    // tries again and this one returns an empty string.
    if (!toScreen)
    {
        ProfilePtr labProfile(cmsCreateLab4Profile(nullptr));
        ProfilePtr srgb(cmsCreate_sRGBProfile());
        toScreen.reset(cmsCreateTransform(labProfile.get(), TYPE_Lab_DBL, srgb.get(), TYPE_RGB_8,
                                          INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    }
    if (!toScreen)
        return std::string();
    const cmsCIELab value{lab[0], lab[1], lab[2]};
    // The 8-bit output does the clipping: a colour outside sRGB ends at 0 or 255 in the channels
    // concerned. Lab 100, 0, 0 gives "255 255 255".
    uint8_t rgb[3] = {0, 0, 0};
    cmsDoTransform(toScreen.get(), &value, rgb, 1);
    char text[32];
    std::snprintf(text, sizeof text, "%d %d %d", rgb[0], rgb[1], rgb[2]);
    return text;
}
