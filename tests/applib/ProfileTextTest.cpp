// Names in any letters, written into a profile's description and read back by every reader of the
// library: the lists, the sequences of the links made from the profile, and files that other or
// earlier writers made.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

#include "../support/TempFolder.h"
#include "modules/IccProfileData.h"
#include "modules/IccTagTable.h"
#include "modules/LcmsHandles.h"
#include "modules/LcmsHelpers.h"
#include "modules/ProfileSequence.h"

namespace
{
namespace fs = std::filesystem;

const struct
{
    const char* written;
    const char* read;
} kNames[] = {
    {"Plain press", "Plain press"},
    {"Tinte sp\xc3\xa4rlich", "Tinte sp\xc3\xa4rlich"},                       // Latin-1 letters
    {"B\xc3\xbcro \xe2\x86\x92 Druck", "B\xc3\xbcro \xe2\x86\x92 Druck"},     // beyond Latin-1
    {"\xe8\x89\xb2\xe5\xbd\xa9 profile", "\xe8\x89\xb2\xe5\xbd\xa9 profile"}, // CJK
    // Beyond 16 bits, which LittleCMS cannot keep: decoded from the tag's bytes.
    {"Drucker \xf0\x9f\x96\xa8", "Drucker \xf0\x9f\x96\xa8"},
};

// A display profile of the version, its description the name as WriteTextTag writes it, saved at
// path.
void SaveNamed(const fs::path& path, double version, const std::string& name)
{
    LcmsProfile profile(cmsCreate_sRGBProfile());
    ASSERT_TRUE(profile);
    cmsSetProfileVersion(profile.get(), version);
    ASSERT_TRUE(WriteTextTag(profile.get(), cmsSigProfileDescriptionTag, name));
    ASSERT_TRUE(cmsSaveProfileToFile(profile.get(), path.string().c_str()));
}

// A version 2 profile whose description tag holds exactly these bytes.
LcmsProfile WithRawDescription(const std::vector<uint8_t>& tag)
{
    LcmsProfile profile(cmsCreate_sRGBProfile());
    cmsSetProfileVersion(profile.get(), 2.1);
    // The description LittleCMS made goes first: a raw tag in its place would be freed as a text.
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, nullptr);
    EXPECT_TRUE(
        cmsWriteRawTag(profile.get(), cmsSigProfileDescriptionTag, tag.data(), cmsUInt32Number(tag.size())));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(SaveProfileBytes(profile.get(), bytes));
    return LcmsProfile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
}
} // namespace

// The store lists a profile under its description, and a link made from it names it by that
// description in its sequence: both read the name as it was written, in either version.
TEST(ProfileTextTest, ANameInAnyLettersIsReadBackAsItWasWritten)
{
    TempFolder folder;
    for (const double version : {2.1, 4.3})
        for (const auto& name : kNames)
        {
            SCOPED_TRACE(std::string(name.written) + (version < 4 ? " v2" : " v4"));
            const fs::path path = folder.File("named.icc");
            SaveNamed(path, version, name.written);

            IccProfileData data;
            std::string reason;
            ASSERT_TRUE(ReadIccProfileData(path.string(), false, data, &reason)) << reason;
            EXPECT_EQ(data.description, name.read);

            // A link whose sequence names the profile, read back as the updater reads it.
            LcmsProfile profile(cmsOpenProfileFromFile(path.string().c_str(), "r"));
            ASSERT_TRUE(profile);
            cmsHPROFILE handle = profile.get();
            LcmsProfile link(cmsCreateProfilePlaceholder(nullptr));
            cmsSetProfileVersion(link.get(), version);
            cmsSetDeviceClass(link.get(), cmsSigLinkClass);
            ASSERT_TRUE(WriteProfileSequence(link.get(), &handle, 1));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(SaveProfileBytes(link.get(), bytes));
            LcmsProfile reread(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
            ASSERT_TRUE(reread);
            const ProfileSequence sequence = ReadProfileSequence(reread.get());
            ASSERT_TRUE(sequence);
            ASSERT_EQ(sequence->n, 1u);
            EXPECT_EQ(MluText(sequence->seq[0].Description), name.read);
        }
}

// Version 2 descriptions as other and earlier writers made them: the part in ASCII holding UTF-8
// or Latin-1 bytes, the Unicode part missing, a text of its own, broken, or the ASCII part's bytes
// taken for characters.
TEST(ProfileTextTest, VersionTwoDescriptionsOfOtherWritersReadAsTheyWereMeant)
{
    const struct
    {
        const char* name;
        std::string ascii;
        std::u16string unicode;
        const char* read;
    } cases[] = {
        {"UTF-8 in the ASCII part", "B\xc3\xbcro", u"", "B\xc3\xbcro"},
        {"Latin-1 in the ASCII part", "sp\xe4rlich", u"", "sp\xc3\xa4rlich"},
        {"the Unicode part wins", "Buero", u"B\u00fcro", "B\xc3\xbcro"},
        {"an unpaired surrogate", "Buero", std::u16string(u"B") + char16_t(0xD800) + u"ro", "Buero"},
        {"bytes taken for characters", "B\xc3\xbcro",
         std::u16string(u"B") + char16_t(0xFFC3) + char16_t(0xFFBC) + u"ro", "B\xc3\xbcro"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> tag;
        IccAppendTextDescription(tag, c.ascii, c.unicode);
        LcmsProfile profile = WithRawDescription(tag);
        ASSERT_TRUE(profile);
        EXPECT_EQ(ProfileText(profile.get(), cmsSigProfileDescriptionTag), c.read);
    }
}
