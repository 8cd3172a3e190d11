// Names in any letters, written into a profile's description and read back by every reader of the
// library: the lists, the sequences of the links made from the profile, and files that other or
// earlier writers made.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

#include "../support/TempFolder.h"
#include "AppLibTestSupport.h"
#include "IccTestProfiles.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "icc/LcmsHandles.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "tools/OptimiserModule.h"

using namespace applibtest;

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

namespace
{
// One text element of a tag as its bytes hold it, read here without the library: the ASCII part
// and the Unicode units of a text description, the units of a multi-localised text's first
// record; size is what the element takes.
struct RawText
{
    uint32_t type = 0;
    std::string ascii;
    std::u16string units;
    size_t size = 0;
};

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]
                              : 0;
}

std::u16string UnitsAt(const std::vector<uint8_t>& b, size_t at, size_t count)
{
    std::u16string units;
    for (size_t i = 0; i < count && at + 2 * i + 1 < b.size(); ++i)
        units += char16_t(b[at + 2 * i] << 8 | b[at + 2 * i + 1]);
    return units;
}

RawText ReadRawText(const std::vector<uint8_t>& b, size_t at)
{
    RawText text;
    text.type = Get32(b, at);
    if (text.type == 0x64657363) // 'desc'
    {
        const size_t asciiCount = Get32(b, at + 8);
        text.ascii.assign(b.begin() + std::ptrdiff_t(at + 12), b.begin() + std::ptrdiff_t(at + 12 + asciiCount));
        const size_t unicodeAt = at + 12 + asciiCount;
        const size_t unitCount = Get32(b, unicodeAt + 4);
        text.units = UnitsAt(b, unicodeAt + 8, unitCount);
        text.size = 12 + asciiCount + 8 + 2 * unitCount + 70;
    }
    else if (text.type == 0x6D6C7563) // 'mluc'
    {
        const size_t length = Get32(b, at + 20), offset = Get32(b, at + 24);
        text.units = UnitsAt(b, at + offset, length / 2);
        text.size = offset + length;
    }
    return text;
}

std::vector<uint8_t> RawTagOf(const fs::path& path, cmsTagSignature tag)
{
    LcmsProfile profile(cmsOpenProfileFromFile(path.c_str(), "r"));
    const cmsUInt32Number size = profile ? cmsReadRawTag(profile.get(), tag, nullptr, 0) : 0;
    std::vector<uint8_t> bytes(size);
    if (size)
        cmsReadRawTag(profile.get(), tag, bytes.data(), size);
    return bytes;
}

// The names: the text typed (UTF-8), its UTF-16 and its 7-bit form.
const struct Letters
{
    const char* name;
    std::u16string utf16;
    const char* ascii;
} kLetters[] = {
    {"Plain press", u"Plain press", "Plain press"},
    {"Tinte sp\xc3\xa4rlich", u"Tinte sp\u00e4rlich", "Tinte sp?rlich"},
    {"\xe8\x89\xb2\xe5\xbd\xa9 profile", u"\u8272\u5f69 profile", "?? profile"},
    {"Farbe \xf0\x9f\x8e\xa8 \xf0\xa0\xae\xb7 \xc4\x8d\xc5\x99", u"Farbe \U0001F3A8 \U00020BB7 \u010D\u0159",
     "Farbe ? ? ??"},
};

// A text element holds the name as the format wants it: a version 2 description its 7-bit form in
// the ASCII part and its UTF-16 in the Unicode part (both ended by a zero); a version 4 text its
// UTF-16 alone. prefixOnly: the element's text begins with the name.
void ExpectText(const RawText& text, const Letters& letters, bool version4, bool prefixOnly = false)
{
    const auto matches = [prefixOnly](const auto& got, const auto& expected)
    { return prefixOnly ? got.compare(0, expected.size(), expected) == 0 : got == expected; };
    if (version4)
    {
        EXPECT_EQ(text.type, 0x6D6C7563u);
        EXPECT_TRUE(matches(text.units, letters.utf16)) << "units: " << text.units.size();
        return;
    }
    EXPECT_EQ(text.type, 0x64657363u);
    ASSERT_FALSE(text.ascii.empty());
    EXPECT_EQ(text.ascii.back(), '\0');
    const std::string ascii = text.ascii.substr(0, text.ascii.size() - 1);
    EXPECT_TRUE(std::all_of(ascii.begin(), ascii.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << ascii;
    EXPECT_TRUE(matches(ascii, std::string(letters.ascii))) << ascii;
    ASSERT_FALSE(text.units.empty()) << "an empty Unicode part";
    EXPECT_EQ(text.units.back(), u'\0');
    EXPECT_TRUE(matches(text.units.substr(0, text.units.size() - 1), letters.utf16))
        << "units: " << text.units.size();
}

// The store looks in the test's profile folder; links are saved in a folder of their own.
class NamesInAnyLettersTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        links = root / "links";
        fs::create_directories(links);
    }
    static std::string SourceName(size_t index, bool version4)
    {
        return "source " + std::to_string(index) + (version4 ? " v4.icc" : " v2.icc");
    }
    fs::path links;
};
} // namespace

// A profile named in any letters, in either version, is read as written by the store and the
// list the window shows, and a link made from it, named alike, carries the name in its own
// description, and in each record of its sequence description and identifiers, as the format
// wants it; the same link saved twice is the same bytes.
TEST_F(NamesInAnyLettersTest, NamesAreReadAndWrittenAsTyped)
{
    for (size_t i = 0; i < std::size(kLetters); ++i)
        for (const bool version4 : {false, true})
            ASSERT_TRUE(icctest::WriteDescribedInUtf16((profiles / SourceName(i, version4)).string(), kLetters[i].utf16,
                                                       1.6 + 0.1 * double(i) + (version4 ? 0.05 : 0), version4, true));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "press.icc").string()));
    Start();
    const int64_t object = CreatedObject(MsgDeviceLinkCreate);
    ASSERT_NE(object, 0);
    const std::string list = SourceListAfterRefresh(object);
    std::vector<std::string> lines;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto entry = [&lines](const std::string& text)
    {
        const auto found = std::find(lines.begin(), lines.end(), text);
        return found == lines.end() ? int64_t(-1) : int64_t(found - lines.begin());
    };
    fs::path answer;
    OnReceive() = [&answer](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answer.c_str());
    };

    for (size_t i = 0; i < std::size(kLetters); ++i)
        for (const bool version4 : {false, true})
        {
            const Letters& letters = kLetters[i];
            const std::string file = SourceName(i, version4);
            SCOPED_TRACE(file);
            IccProfileData data;
            ASSERT_TRUE(ReadIccProfileData((profiles / file).string(), false, data, nullptr));
            EXPECT_EQ(data.description, letters.name);
            // Each name is its file's in either version: the list names the file after it.
            const int64_t source = entry(std::string(letters.name) + " (" + file + ")");
            ASSERT_GE(source, 0) << list;
            ASSERT_GE(entry("Test CMYK printer"), 0) << list;

            std::vector<std::string> saved;
            for (const char* copy : {"a", "b"})
            {
                answer = links / ("link " + std::to_string(i) + (version4 ? " v4 " : " v2 ") + copy + ".icc");
                Send(MsgSourceProfile, object, source);
                Send(MsgDestinationProfile, object, entry("Test CMYK printer"));
                Send(MsgProfileFormat, object, version4 ? 4 : 0);
                Send(MsgCalculateSave, object, 0, letters.name);
                TickUntilNotBusy(object);
                ASSERT_TRUE(fs::exists(answer));
                saved.push_back(ReadFile(answer));
            }
            // The same bytes but for the time of the save and the ID that covers it.
            ASSERT_GE(saved[0].size(), 128u);
            for (std::string& bytes : saved)
            {
                std::fill(bytes.begin() + 24, bytes.begin() + 36, '\0');
                std::fill(bytes.begin() + 84, bytes.begin() + 100, '\0');
            }
            EXPECT_TRUE(saved[0] == saved[1]) << "two saves of the same link differ";

            // The link's description begins with its name.
            ExpectText(ReadRawText(RawTagOf(answer, cmsSigProfileDescriptionTag), 0), letters, version4, true);
            // Each text of the source's record in the sequence description: its maker and model.
            const std::vector<uint8_t> pseq = RawTagOf(answer, cmsSigProfileSequenceDescTag);
            ASSERT_EQ(Get32(pseq, 8), 2u);
            const RawText maker = ReadRawText(pseq, 12 + 20);
            {
                SCOPED_TRACE("maker");
                ExpectText(maker, letters, version4);
            }
            {
                SCOPED_TRACE("model");
                ExpectText(ReadRawText(pseq, 12 + 20 + maker.size), letters, version4);
            }
            // The source's description in the sequence identifiers.
            const std::vector<uint8_t> psid = RawTagOf(answer, cmsSigProfileSequenceIdTag);
            ASSERT_EQ(Get32(psid, 8), 2u);
            {
                SCOPED_TRACE("identifier");
                ExpectText(ReadRawText(psid, Get32(psid, 12) + 16), letters, version4);
            }
            // And read back so by the library, as Recalculate reads it.
            LcmsProfile link(cmsOpenProfileFromFile(answer.c_str(), "r"));
            ASSERT_TRUE(link);
            const ProfileSequence sequence = ReadProfileSequence(link.get());
            ASSERT_TRUE(sequence);
            ASSERT_EQ(sequence->n, 2u);
            EXPECT_EQ(MluText(sequence->seq[0].Description), letters.name);
            EXPECT_EQ(MluText(sequence->seq[0].Manufacturer), letters.name);
            EXPECT_EQ(MluText(sequence->seq[0].Model), letters.name);
        }
    OnReceive() = nullptr;
}

// The iteration's copy of a link is described by the name typed, in any letters, as the format
// wants it in either version.
TEST_F(NamesInAnyLettersTest, TheIterationsCopyIsDescribedByItsNameAsTyped)
{
    ASSERT_TRUE(icctest::WriteSRGB((profiles / "screen.icc").string()));
    ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "press.icc").string()));
    const fs::path chosen = links / "chosen.icc";
    ASSERT_TRUE(icctest::WriteLink(chosen.string(), {(profiles / "screen.icc").string(), (profiles / "press.icc").string()},
                                   "Chosen"));
    for (const Letters& letters : kLetters)
        for (const bool version4 : {false, true})
        {
            SCOPED_TRACE(std::string(letters.name) + (version4 ? " v4" : " v2"));
            std::vector<uint8_t> bytes;
            std::string reason;
            ASSERT_TRUE(OptimiserModule::CopyLink(chosen.string(), letters.name, version4, bytes, reason)) << reason;
            const fs::path copy = links / "copy.icc";
            WriteFile(copy, std::string(bytes.begin(), bytes.end()));
            ExpectText(ReadRawText(RawTagOf(copy, cmsSigProfileDescriptionTag), 0), letters, version4, true);
        }
}
