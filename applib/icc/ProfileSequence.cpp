#include "icc/ProfileSequence.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "VDByteOrder.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "platform/PlatformRegularFile.h"

namespace
{
// The profile's text as it was meant, in any letters.
cmsMLU* TextOf(cmsContext context, cmsHPROFILE profile, cmsTagSignature tag)
{
    return cmsIsTag(profile, tag) ? NewTextMlu(context, ProfileText(profile, tag)) : nullptr;
}

bool HasId(const uint8_t id[16])
{
    return std::any_of(id, id + 16, [](uint8_t b) { return b != 0; });
}

// A text of a record, in the type of the link's version, exactly as long as its content: the
// records of a sequence description follow one another without padding, which is how readers
// (LittleCMS among them) take them. A missing text is an empty one.
void PutText(std::vector<uint8_t>& bytes, const cmsMLU* text, bool version4)
{
    const std::vector<uint8_t> element = TextElementBytes(text ? MluText(text) : std::string(), version4);
    bytes.insert(bytes.end(), element.begin(), element.end());
}

// The sequence description. LittleCMS writes each version 2 text padded to whole words (and then
// cannot read a record after one back), and cuts characters beyond 16 bits: so the tag is written
// here.
std::vector<uint8_t> DescriptionTag(const cmsSEQ& sequence, bool version4)
{
    std::vector<uint8_t> bytes{'p', 's', 'e', 'q', 0, 0, 0, 0};
    VDAppendBig32(bytes, sequence.n);
    for (cmsUInt32Number i = 0; i < sequence.n; ++i)
    {
        const cmsPSEQDESC& entry = sequence.seq[i];
        VDAppendBig32(bytes, entry.deviceMfg);
        VDAppendBig32(bytes, entry.deviceModel);
        VDAppendBig32(bytes, uint32_t(entry.attributes >> 32));
        VDAppendBig32(bytes, uint32_t(entry.attributes));
        VDAppendBig32(bytes, uint32_t(entry.technology));
        PutText(bytes, entry.Manufacturer, version4);
        PutText(bytes, entry.Model, version4);
    }
    return bytes;
}

// The sequence identifiers: a table of each entry's place and size, then the entries (each
// profile's ID and description), each starting on a whole word.
std::vector<uint8_t> IdentifierTag(const cmsSEQ& sequence, bool version4)
{
    std::vector<uint8_t> bytes{'p', 's', 'i', 'd', 0, 0, 0, 0};
    VDAppendBig32(bytes, sequence.n);
    const size_t table = bytes.size();
    bytes.resize(table + 8 * size_t(sequence.n), 0);
    for (cmsUInt32Number i = 0; i < sequence.n; ++i)
    {
        const size_t start = bytes.size();
        bytes.insert(bytes.end(), sequence.seq[i].ProfileID.ID8, sequence.seq[i].ProfileID.ID8 + 16);
        PutText(bytes, sequence.seq[i].Description, version4);
        const size_t size = bytes.size() - start;
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
        VDWriteBig32(bytes.data() + table + 8 * i, uint32_t(start));
        VDWriteBig32(bytes.data() + table + 8 * i + 4, uint32_t(size));
    }
    return bytes;
}

// Longest sequence tag read: far beyond 255 profiles' texts.
constexpr size_t kLargestSequenceTag = 16u << 20;

bool IsTextType(uint32_t type)
{
    return type == 0x64657363 || type == 0x6D6C7563 || type == 0x74657874; // 'desc', 'mluc', 'text'
}

// Where the text that begins skip bytes after at is: LittleCMS pads each text it writes to a whole
// word, other writers do not, so the padding is passed over only where the text begins after it.
size_t NextText(const std::vector<uint8_t>& bytes, size_t at, size_t skip)
{
    const auto textAt = [&bytes, skip](size_t place)
    { return place + skip + 4 <= bytes.size() && IsTextType(VDReadBig32(bytes.data() + place + skip)); };
    const size_t aligned = (at + 3) & ~size_t(3);
    if (aligned == at || textAt(at) || !textAt(aligned) ||
        std::any_of(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(aligned),
                    [](uint8_t b) { return b != 0; }))
        return at;
    return aligned;
}

// The makers' and models' texts of the sequence description, and where each record begins; false
// when the tag cannot be read to its end.
bool DescriptionTexts(const std::vector<uint8_t>& bytes, std::vector<std::string>& makers,
                      std::vector<std::string>& models, std::vector<size_t>& records)
{
    if (bytes.size() < 12 || VDReadBig32(bytes.data() + 0) != 0x70736571) // 'pseq'
        return false;
    const uint32_t count = VDReadBig32(bytes.data() + 8);
    size_t at = 12;
    for (uint32_t i = 0; i < count; ++i)
    {
        at = NextText(bytes, at, 20);
        if (at + 20 > bytes.size())
            return false;
        records.push_back(at);
        at += 20;
        for (std::vector<std::string>* texts : {&makers, &models})
        {
            at = NextText(bytes, at, 0);
            std::string text;
            size_t used = 0;
            if (!ReadTextElement(bytes.data() + at, bytes.size() - at, text, &used) || used == 0)
                return false;
            texts->push_back(text);
            at += used;
        }
    }
    return true;
}

// The descriptions of the sequence identifiers; false when an entry lies outside the tag.
bool IdentifierTexts(const std::vector<uint8_t>& bytes, std::vector<std::string>& descriptions)
{
    if (bytes.size() < 12 || VDReadBig32(bytes.data() + 0) != 0x70736964) // 'psid'
        return false;
    const uint64_t count = VDReadBig32(bytes.data() + 8);
    if (12 + 8 * count > bytes.size())
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t start = VDReadBig32(bytes.data() + 12 + 8 * i),
                       size = VDReadBig32(bytes.data() + 16 + 8 * i);
        std::string text;
        if (size < 16 || start + size > bytes.size() ||
            !ReadTextElement(bytes.data() + start + 16, size_t(size - 16), text, nullptr))
            return false;
        descriptions.push_back(text);
    }
    return true;
}

// The ID by which a sequence names a profile made in memory: its own, else the one computed for
// it from the bytes LittleCMS writes for it; all zero when it cannot be written.
void SequenceProfileId(cmsHPROFILE profile, uint8_t id[16])
{
    cmsGetHeaderProfileID(profile, id);
    // The ID a profile without one would have: the one IccComputeProfileId gives the bytes
    // LittleCMS writes for it (cmsMD5computeID takes the attributes for the flags).
    std::vector<uint8_t> bytes;
    if (!HasId(id) && SaveProfileBytes(profile, bytes))
        IccComputeProfileId(bytes, id);
}

void Replace(cmsContext context, cmsMLU*& text, const std::string& with)
{
    if (text)
        cmsMLUfree(text);
    text = NewTextMlu(context, with);
}
} // namespace

ProfileSequence SequenceOfProfiles(cmsContext context, const cmsHPROFILE* profiles, size_t count,
                                   const std::string* paths)
{
    if (count == 0 || count > 255)
        return nullptr;
    ProfileSequence sequence(cmsAllocProfileSequenceDescription(context, cmsUInt32Number(count)));
    if (!sequence)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        cmsHPROFILE profile = profiles[i];
        if (!profile)
            return nullptr;
        // The texts from the file as it is: LittleCMS gives a tag it has read (as a transform
        // does) in its own writing, which cuts characters beyond 16 bits.
        LcmsProfile file(paths && !paths[i].empty() ? OpenCheckedProfile(context, paths[i].c_str()) : nullptr);
        cmsHPROFILE texts = file ? file.get() : profile;
        cmsPSEQDESC& entry = sequence->seq[i];
        entry.deviceMfg = cmsGetHeaderManufacturer(profile);
        entry.deviceModel = cmsGetHeaderModel(profile);
        cmsGetHeaderAttributes(profile, &entry.attributes);
        const auto* technology =
            static_cast<const cmsTechnologySignature*>(cmsReadTag(profile, cmsSigTechnologyTag));
        entry.technology = technology ? *technology : cmsTechnologySignature(0);
        entry.Manufacturer = TextOf(context, texts, cmsSigDeviceMfgDescTag);
        entry.Model = TextOf(context, texts, cmsSigDeviceModelDescTag);
        entry.Description = TextOf(context, texts, cmsSigProfileDescriptionTag);
        if (!paths || paths[i].empty() || !ProfileFileId(paths[i], entry.ProfileID.ID8))
            SequenceProfileId(profile, entry.ProfileID.ID8);
    }
    return sequence;
}

bool ProfileFileId(const std::string& path, uint8_t id[16])
{
    std::fill(id, id + 16, 0);
    std::string contents;
    if (PlatformReadRegularFile(path.c_str(), int64_t(kIccLargestProfile), contents) != 0)
        return false;
    IccHeader header;
    const auto* data = reinterpret_cast<const uint8_t*>(contents.data());
    if (!ParseIccHeader(data, contents.size(), contents.size(), header))
        return false;
    if (HasId(header.id))
    {
        std::copy(header.id, header.id + 16, id);
        return true;
    }
    // The profile as its header declares it; bytes after it are no part of it.
    const size_t size = std::min<size_t>(contents.size(), header.size);
    IccComputeProfileId(std::vector<uint8_t>(data, data + size), id);
    return HasId(id);
}

ProfileSequence ReadProfileSequence(cmsHPROFILE link)
{
    // The bytes first: once LittleCMS has read a tag, it gives its own writing of it as its bytes.
    const std::vector<uint8_t> describedBytes =
        ReadRawTagBytes(link, cmsSigProfileSequenceDescTag, kLargestSequenceTag);
    const std::vector<uint8_t> identifiedBytes =
        ReadRawTagBytes(link, cmsSigProfileSequenceIdTag, kLargestSequenceTag);
    const auto* described = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceDescTag));
    const auto* identified = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag));
    const cmsContext context = cmsGetProfileContextID(link);
    std::vector<std::string> makers, models, descriptions;
    std::vector<size_t> records;
    const bool readable = DescriptionTexts(describedBytes, makers, models, records);
    ProfileSequence sequence;
    if (described || identified)
        sequence.reset(cmsDupProfileSequenceDescription(described ? described : identified));
    else if (readable && !records.empty() && records.size() <= 255)
    {
        // LittleCMS cannot read back the version 2 description it writes itself (it pads each
        // text): the records are taken from the bytes.
        sequence.reset(cmsAllocProfileSequenceDescription(context, cmsUInt32Number(records.size())));
        for (cmsUInt32Number i = 0; sequence && i < sequence->n; ++i)
        {
            const uint8_t* record = describedBytes.data() + records[i];
            cmsPSEQDESC& entry = sequence->seq[i];
            entry.deviceMfg = VDReadBig32(record);
            entry.deviceModel = VDReadBig32(record + 4);
            entry.attributes = uint64_t(VDReadBig32(record + 8)) << 32 | VDReadBig32(record + 12);
            entry.technology = cmsTechnologySignature(VDReadBig32(record + 16));
        }
        described = sequence.get();
    }
    if (!sequence)
        return nullptr;
    if (described && identified && identified->n == sequence->n)
        for (cmsUInt32Number i = 0; i < sequence->n; ++i)
        {
            sequence->seq[i].ProfileID = identified->seq[i].ProfileID;
            if (sequence->seq[i].Description)
                cmsMLUfree(sequence->seq[i].Description);
            sequence->seq[i].Description =
                identified->seq[i].Description ? cmsMLUdup(identified->seq[i].Description) : nullptr;
        }
    // The texts as their bytes hold them: LittleCMS reads only the ASCII part of a version 2 text
    // and cannot keep characters beyond 16 bits.
    if (described && readable && makers.size() == sequence->n)
        for (cmsUInt32Number i = 0; i < sequence->n; ++i)
        {
            Replace(context, sequence->seq[i].Manufacturer, makers[i]);
            Replace(context, sequence->seq[i].Model, models[i]);
        }
    if (identified && (!described || identified->n == sequence->n) &&
        IdentifierTexts(identifiedBytes, descriptions) &&
        descriptions.size() == sequence->n)
        for (cmsUInt32Number i = 0; i < sequence->n; ++i)
            Replace(context, sequence->seq[i].Description, descriptions[i]);
    return sequence;
}

bool WriteProfileSequence(cmsHPROFILE link, const cmsSEQ& sequence)
{
    // The identifiers came with version 4; a version 2 reader passes over the tag.
    const bool version4 = cmsGetEncodedICCversion(link) >= 0x4000000;
    // Written raw over the sequence LittleCMS keeps for a link it made.
    return WriteRawTagBytes(link, cmsSigProfileSequenceDescTag, DescriptionTag(sequence, version4)) &&
           WriteRawTagBytes(link, cmsSigProfileSequenceIdTag, IdentifierTag(sequence, version4));
}

bool WriteProfileSequence(cmsHPROFILE link, const cmsHPROFILE* profiles, size_t count, const std::string* paths)
{
    ProfileSequence sequence = SequenceOfProfiles(cmsGetProfileContextID(link), profiles, count, paths);
    return sequence && WriteProfileSequence(link, *sequence);
}
