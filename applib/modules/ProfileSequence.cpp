#include "modules/ProfileSequence.h"

#include <cstdint>
#include <string>
#include <vector>

#include "modules/IccTagTable.h"
#include "modules/LcmsHelpers.h"

namespace
{
// The profile's text as it was meant (LittleCMS hands a version 2 text over as bytes).
cmsMLU* TextOf(cmsContext context, cmsHPROFILE profile, cmsTagSignature tag)
{
    return cmsIsTag(profile, tag) ? NewTextMlu(context, ProfileText(profile, tag)) : nullptr;
}

bool HasId(const cmsUInt8Number id[16])
{
    for (int i = 0; i < 16; ++i)
        if (id[i] != 0)
            return true;
    return false;
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

// A text as the version 2 text description type, exactly as long as its content: the records of
// a sequence description follow one another without padding, which is how readers (LittleCMS
// among them) take them. A missing text is an empty one. LittleCMS reads only the part meant for
// ASCII: it holds the text's UTF-8, which this library reads back as such; the Unicode part holds
// the text for every other reader.
void PutTextDescription(std::vector<uint8_t>& bytes, const cmsMLU* text)
{
    std::string ascii;
    std::u16string unicode;
    if (text)
    {
        ascii = MluText(text);
        const cmsUInt32Number wideSize = cmsMLUgetWide(text, cmsNoLanguage, cmsNoCountry, nullptr, 0);
        if (wideSize > sizeof(wchar_t))
        {
            std::vector<wchar_t> buffer(wideSize / sizeof(wchar_t) + 1, L'\0');
            cmsMLUgetWide(text, cmsNoLanguage, cmsNoCountry, buffer.data(), wideSize);
            for (const wchar_t* c = buffer.data(); *c; ++c)
            {
                const uint32_t point = uint32_t(*c);
                if (point >= 0x10000 && point <= 0x10FFFF)
                {
                    unicode += char16_t(0xD800 + ((point - 0x10000) >> 10));
                    unicode += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
                }
                else
                    unicode += point <= 0xFFFF ? char16_t(point) : u'?';
            }
        }
    }
    IccAppendTextDescription(bytes, ascii, unicode);
}

// The version 2 sequence description. LittleCMS writes each text padded to whole words, and then
// cannot read any record after a text of the wrong length back: so the tag is written here.
std::vector<uint8_t> Version2Description(const cmsSEQ& sequence)
{
    std::vector<uint8_t> bytes{'p', 's', 'e', 'q', 0, 0, 0, 0};
    Put32(bytes, sequence.n);
    for (cmsUInt32Number i = 0; i < sequence.n; ++i)
    {
        const cmsPSEQDESC& entry = sequence.seq[i];
        Put32(bytes, entry.deviceMfg);
        Put32(bytes, entry.deviceModel);
        Put32(bytes, uint32_t(entry.attributes >> 32));
        Put32(bytes, uint32_t(entry.attributes));
        Put32(bytes, uint32_t(entry.technology));
        PutTextDescription(bytes, entry.Manufacturer);
        PutTextDescription(bytes, entry.Model);
    }
    return bytes;
}
} // namespace

ProfileSequence SequenceOfProfiles(cmsContext context, const cmsHPROFILE* profiles, size_t count)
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
        cmsPSEQDESC& entry = sequence->seq[i];
        entry.deviceMfg = cmsGetHeaderManufacturer(profile);
        entry.deviceModel = cmsGetHeaderModel(profile);
        cmsGetHeaderAttributes(profile, &entry.attributes);
        const auto* technology =
            static_cast<const cmsTechnologySignature*>(cmsReadTag(profile, cmsSigTechnologyTag));
        entry.technology = technology ? *technology : cmsTechnologySignature(0);
        entry.Manufacturer = TextOf(context, profile, cmsSigDeviceMfgDescTag);
        entry.Model = TextOf(context, profile, cmsSigDeviceModelDescTag);
        entry.Description = TextOf(context, profile, cmsSigProfileDescriptionTag);
        SequenceProfileId(profile, entry.ProfileID.ID8);
    }
    return sequence;
}

void SequenceProfileId(cmsHPROFILE profile, uint8_t id[16])
{
    cmsGetHeaderProfileID(profile, id);
    // The ID a profile without one would have: the one IccComputeProfileId gives the bytes
    // LittleCMS writes for it (cmsMD5computeID takes the attributes for the flags).
    std::vector<uint8_t> bytes;
    if (!HasId(id) && SaveProfileBytes(profile, bytes))
        IccComputeProfileId(bytes, id);
}

ProfileSequence ReadProfileSequence(cmsHPROFILE link)
{
    const auto* described = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceDescTag));
    const auto* identified = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag));
    if (!described)
        return ProfileSequence(identified ? cmsDupProfileSequenceDescription(identified) : nullptr);
    ProfileSequence sequence(cmsDupProfileSequenceDescription(described));
    if (sequence && identified && identified->n == sequence->n)
        for (cmsUInt32Number i = 0; i < sequence->n; ++i)
        {
            sequence->seq[i].ProfileID = identified->seq[i].ProfileID;
            if (sequence->seq[i].Description)
                cmsMLUfree(sequence->seq[i].Description);
            sequence->seq[i].Description =
                identified->seq[i].Description ? cmsMLUdup(identified->seq[i].Description) : nullptr;
        }
    return sequence;
}

bool WriteProfileSequence(cmsHPROFILE link, const cmsSEQ& sequence)
{
    bool described;
    if (cmsGetEncodedICCversion(link) >= 0x4000000)
        described = cmsWriteTag(link, cmsSigProfileSequenceDescTag, &sequence);
    else
    {
        const std::vector<uint8_t> bytes = Version2Description(sequence);
        // A tag LittleCMS wrote (as it does with the sequence it keeps) goes first: written raw in
        // its place, it would be freed as the structure it was.
        if (cmsIsTag(link, cmsSigProfileSequenceDescTag))
            cmsWriteTag(link, cmsSigProfileSequenceDescTag, nullptr);
        described = cmsWriteRawTag(link, cmsSigProfileSequenceDescTag, bytes.data(), cmsUInt32Number(bytes.size()));
    }
    // The identifiers came with version 4; a version 2 reader passes over the tag.
    if (!described)
        return false;
    if (cmsGetEncodedICCversion(link) >= 0x4000000)
        return cmsWriteTag(link, cmsSigProfileSequenceIdTag, &sequence);
    // In a version 2 link LittleCMS writes their texts in the version 2 type and reads back only
    // its part for ASCII: that part holds the text's UTF-8, as in the description records.
    ProfileSequence identified(cmsDupProfileSequenceDescription(&sequence));
    if (!identified)
        return false;
    const cmsContext context = cmsGetProfileContextID(link);
    for (cmsUInt32Number i = 0; i < identified->n; ++i)
    {
        cmsMLU*& text = identified->seq[i].Description;
        if (!text)
            continue;
        const std::string utf8 = MluText(text);
        cmsMLUfree(text);
        text = cmsMLUalloc(context, 1);
        if (!text || !cmsMLUsetASCII(text, "en", "US", utf8.c_str()))
            return false;
    }
    return cmsWriteTag(link, cmsSigProfileSequenceIdTag, identified.get());
}

bool WriteProfileSequence(cmsHPROFILE link, const cmsHPROFILE* profiles, size_t count)
{
    ProfileSequence sequence = SequenceOfProfiles(cmsGetProfileContextID(link), profiles, count);
    return sequence && WriteProfileSequence(link, *sequence);
}
