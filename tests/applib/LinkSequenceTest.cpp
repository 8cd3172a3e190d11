// Every kind of link the stand-in writes names the profiles it was made from: the profile
// sequence description (maker and model texts of each profile's own tags, its header signatures)
// and the sequence identifiers (each profile's ID and description), as LittleCMS reads them back
// in both ICC versions.
#include "AppLibTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include <lcms2.h>
#include <sys/stat.h>

#include "IccTestProfiles.h"
#include "VDByteOrder.h"
#include "colourmath/InkSavingLink.h"
#include "colourmath/StandInProfile.h"
#include "icc/IccHeader.h"
#include "icc/IccTagTable.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "tools/OptimiserModule.h"
#include "tools/UpdaterModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// What a link should say of one profile.
struct Named
{
    std::string description, maker, model;
    uint32_t makerSignature = 0, modelSignature = 0;
    std::string id; // 16 bytes; empty: any that is not zero
};

std::string Text(const cmsMLU* mlu)
{
    char text[512] = "";
    if (mlu)
        cmsMLUgetASCII(mlu, cmsNoLanguage, cmsNoCountry, text, sizeof text);
    return text;
}

void SetText(cmsHPROFILE profile, cmsTagSignature tag, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
}

// What the profile says of itself; its ID as LittleCMS computes it when its header has none.
Named NamedOf(cmsHPROFILE profile)
{
    Named named;
    named.description = Text(static_cast<const cmsMLU*>(cmsReadTag(profile, cmsSigProfileDescriptionTag)));
    named.maker = Text(static_cast<const cmsMLU*>(cmsReadTag(profile, cmsSigDeviceMfgDescTag)));
    named.model = Text(static_cast<const cmsMLU*>(cmsReadTag(profile, cmsSigDeviceModelDescTag)));
    named.makerSignature = cmsGetHeaderManufacturer(profile);
    named.modelSignature = cmsGetHeaderModel(profile);
    cmsUInt8Number id[16] = {};
    cmsGetHeaderProfileID(profile, id);
    if (std::all_of(id, id + 16, [](cmsUInt8Number b) { return b == 0; }))
    {
        cmsMD5computeID(profile);
        cmsGetHeaderProfileID(profile, id);
    }
    named.id.assign(reinterpret_cast<const char*>(id), 16);
    return named;
}

Named NamedOf(const fs::path& path)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    Named named = profile ? NamedOf(profile) : Named();
    if (profile)
        cmsCloseProfile(profile);
    return named;
}

// The link's sequence, read back by LittleCMS, against what its profiles say of themselves.
void ExpectSequence(cmsHPROFILE link, const std::vector<Named>& expected)
{
    ASSERT_NE(link, nullptr);
    const auto* described = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceDescTag));
    const auto* identified = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag));
    ASSERT_NE(described, nullptr) << "LittleCMS cannot read the sequence description";
    ASSERT_NE(identified, nullptr) << "LittleCMS cannot read the sequence identifiers";
    ASSERT_EQ(described->n, expected.size());
    ASSERT_EQ(identified->n, expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(described->seq[i].Manufacturer), expected[i].maker);
        EXPECT_EQ(Text(described->seq[i].Model), expected[i].model);
        EXPECT_EQ(described->seq[i].deviceMfg, expected[i].makerSignature);
        EXPECT_EQ(described->seq[i].deviceModel, expected[i].modelSignature);
        EXPECT_EQ(Text(identified->seq[i].Description), expected[i].description);
        const std::string id(reinterpret_cast<const char*>(identified->seq[i].ProfileID.ID8), 16);
        if (expected[i].id.empty())
            EXPECT_NE(id, std::string(16, '\0'));
        else
            EXPECT_EQ(id, expected[i].id);
    }
}

void ExpectSequence(const fs::path& path, const std::vector<Named>& expected, bool version4)
{
    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(link, nullptr) << path;
    EXPECT_EQ(int(cmsGetProfileVersion(link)), version4 ? 4 : 2);
    ExpectSequence(link, expected);
    cmsCloseProfile(link);
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

class LinkSequenceTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        out = root / "out";
        fs::create_directories(profiles);
        fs::create_directories(out);
        // Texts of every length a word can leave over, and tags a profile may lack.
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "screen.icc").string()));
        Rename(profiles / "screen.icc", "Office screen", "Displays & Co", "Model 24 wide", IccSignature('D', 'I', 'S', 'P'), IccSignature('M', '2', '4', 'W'));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "press.icc").string()));
        Rename(profiles / "press.icc", "Sheet-fed press, coated", "Presswerk", nullptr, IccSignature('P', 'R', 'W', 'K'), 0);
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((root / "press2.icc").string()));
        Rename(root / "press2.icc", "Press", nullptr, nullptr, 0, 0);
    }

    // The profile at path with these texts (none: the tag goes) and header signatures; version 2
    // keeps no ID, so that the link's must be computed.
    void Rename(const fs::path& path, const char* description, const char* maker, const char* model,
                uint32_t makerSignature, uint32_t modelSignature)
    {
        // Read whole first: the file is written anew.
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
        ASSERT_NE(profile, nullptr);
        SetText(profile, cmsSigProfileDescriptionTag, description);
        if (maker)
            SetText(profile, cmsSigDeviceMfgDescTag, maker);
        if (model)
            SetText(profile, cmsSigDeviceModelDescTag, model);
        cmsSetHeaderManufacturer(profile, makerSignature);
        cmsSetHeaderModel(profile, modelSignature);
        if (cmsGetEncodedICCversion(profile) >= 0x4000000)
            cmsMD5computeID(profile);
        ASSERT_TRUE(icctest::Save(profile, path.string()));
    }

    // A link from screen to press as the device-link workflow saves it.
    fs::path SaveDeviceLink(bool version4)
    {
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        Start();
        const int64_t object = CreatedObject(MsgDeviceLinkCreate);
        // The lists are walked once the page asks for them.
        Send(MsgRefresh, object);
        TickUntilWalked(10);
        const fs::path path = out / (version4 ? "link4.icc" : "link2.icc");
        OnReceive() = [&](const Received& m)
        {
            if (m.code == MsgUISaveFile)
                Send(MsgUIReply, int64_t(int32_t(m.value)), 1, path.c_str());
        };
        Send(MsgRefresh, object);
        Send(MsgSourceProfile, object, 2);      // Office screen
        Send(MsgDestinationProfile, object, 5); // Sheet-fed press, coated
        Send(MsgProfileFormat, object, version4 ? 4 : 0);
        Send(MsgCalculateSave, object, 0, "Screen to press");
        TickUntilNotBusy(object);
        OnReceive() = nullptr;
        Stop();
        ::unsetenv("TAVIK_PROFILE_DIRS");
        return path;
    }

    fs::path profiles, out;
};

// Each kind of link, made in the version asked for, with the profiles it should name.
TEST_F(LinkSequenceTest, EveryKindOfLinkNamesItsProfilesWithTheirOwnTexts)
{
    const fs::path screen = profiles / "screen.icc", press = profiles / "press.icc", press2 = root / "press2.icc";
    struct Kind
    {
        const char* name;
        std::function<fs::path(bool)> make;
        std::vector<fs::path> named;
    };
    const std::vector<Kind> kinds = {
        {"device link", [this](bool v4) { return SaveDeviceLink(v4); }, {screen, press}},
        {"ink saving",
         [&](bool v4)
         {
             std::vector<uint8_t> bytes;
             std::string reason;
             const fs::path path = out / "ink.icc";
             EXPECT_TRUE(MakeInkSavingLink(press.string(), 0.5, "Less ink", v4, bytes, reason)) << reason;
             EXPECT_TRUE(WriteBytes(path, bytes));
             return path;
         },
         {press}},
        {"recalculated",
         [&](bool)
         {
             UpdaterModule::Row row;
             row.link = (out / "old.icc").string();
             EXPECT_TRUE(icctest::WriteLink(row.link, {screen.string(), press.string()}, "Screen to press"));
             row.updated = (out / "updated.icc").string();
             // A new profile replaces no file: the other version's is taken away first.
             fs::remove(row.updated);
             row.sequence = {screen.string(), press.string()};
             row.replaced = 1;
             EXPECT_EQ(UpdaterModule::Relink(row, press2.string(), UpdaterModule::kCreateNew), "");
             return fs::path(row.updated);
         },
         {screen, press2}},
        {"iteration",
         [&](bool v4)
         {
             // The chosen link is of the other version: the copy is made in the one asked for.
             const fs::path chosen = SaveDeviceLink(!v4);
             std::vector<uint8_t> bytes;
             std::string reason;
             EXPECT_TRUE(OptimiserModule::CopyLink(chosen.string(), "Optimised", v4, bytes, reason)) << reason;
             const fs::path path = out / "optimised.icc";
             EXPECT_TRUE(WriteBytes(path, bytes));
             return path;
         },
         {screen, press}},
    };
    for (const Kind& kind : kinds)
        for (const bool version4 : {false, true})
        {
            SCOPED_TRACE(std::string(kind.name) + (version4 ? " v4" : " v2"));
            const fs::path link = kind.make(version4);
            std::vector<Named> expected;
            for (const fs::path& profile : kind.named)
                expected.push_back(NamedOf(profile));
            // The recalculated link is version 4 whatever the old one was.
            ExpectSequence(link, expected, version4 || std::string(kind.name) == "recalculated");
        }
}

// Links made from the stand-in's own model (a link between its entries, an edited link, an ink
// saving without a printer profile) name the model's profiles.
TEST_F(LinkSequenceTest, LinksOfTheStandInsModelNameItsProfiles)
{
    for (const bool version4 : {false, true})
    {
        SCOPED_TRACE(version4);
        std::vector<uint8_t> bytes;
        std::string reason;
        const uint32_t rgb = IccSignature('R', 'G', 'B', ' '), cmyk = IccSignature('C', 'M', 'Y', 'K');
        ASSERT_TRUE(MakeStandInProfile({IccSignature('l', 'i', 'n', 'k'), rgb, cmyk, version4, "Ends"}, bytes, reason))
            << reason;
        std::vector<Named> expected;
        for (uint32_t space : {rgb, cmyk})
        {
            cmsHPROFILE model = OpenStandInModel(nullptr, space);
            ASSERT_NE(model, nullptr);
            expected.push_back(NamedOf(model));
            expected.back().id.clear(); // the stand-in's printer is made anew, with the time of day
            cmsCloseProfile(model);
        }
        EXPECT_EQ(expected[1].description.rfind("Stand-in CMYK", 0), 0u) << expected[1].description;
        cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
        ExpectSequence(link, expected);
        cmsCloseProfile(link);
    }
}

// A link saved under a name in any letters is described by that name as it is written.
TEST_F(LinkSequenceTest, ALinkNamedInAnyLettersIsDescribedByThatName)
{
    UpdaterModule::Row row;
    row.link = (out / "old.icc").string();
    ASSERT_TRUE(icctest::WriteLink(row.link, {(profiles / "screen.icc").string(), (profiles / "press.icc").string()},
                                   "Screen to press"));
    row.updated = (out / "B\xc3\xbcro \xe2\x86\x92 Druck.icc").string();
    row.sequence = {(profiles / "screen.icc").string(), (profiles / "press.icc").string()};
    row.replaced = 1;
    ASSERT_EQ(UpdaterModule::Relink(row, (root / "press2.icc").string(), UpdaterModule::kCreateNew), "");
    cmsHPROFILE link = cmsOpenProfileFromFile(row.updated.c_str(), "r");
    ASSERT_NE(link, nullptr);
    const auto* description = static_cast<const cmsMLU*>(cmsReadTag(link, cmsSigProfileDescriptionTag));
    wchar_t text[64] = L"";
    if (description)
        cmsMLUgetWide(description, "en", "US", text, sizeof text);
    EXPECT_EQ(std::wstring(text), L"B\u00fcro \u2192 Druck");
    cmsCloseProfile(link);
}

// A profile without an ID is named by the ID the format defines, whose digest passes over the
// flags but not the attributes, and is left as it was.
TEST(ProfileSequenceTest, AProfileWithoutIdIsNamedByItsDigestAndKeepsItsHeader)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    ASSERT_NE(profile, nullptr);
    cmsSetHeaderFlags(profile, cmsEmbeddedProfileTrue);
    cmsSetHeaderAttributes(profile, cmsTransparency | cmsMatte);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SaveProfileBytes(profile, bytes));
    uint8_t expected[16];
    IccComputeProfileId(bytes, expected);
    ProfileSequence sequence = SequenceOfProfiles(nullptr, &profile, 1);
    ASSERT_TRUE(sequence);
    const cmsUInt8Number* named = sequence->seq[0].ProfileID.ID8;
    EXPECT_EQ(std::vector<uint8_t>(named, named + 16), std::vector<uint8_t>(expected, expected + 16));
    cmsUInt8Number header[16];
    cmsGetHeaderProfileID(profile, header);
    EXPECT_EQ(std::vector<uint8_t>(header, header + 16), std::vector<uint8_t>(16, 0));
    cmsCloseProfile(profile);
}

// A profile without an ID is known by the digest of the bytes its header declares: bytes after
// them in its file change nothing, a byte changed within them does.
TEST(ProfileSequenceTest, BytesAfterTheDeclaredSizeAreNoPartOfTheFilesId)
{
    TempFolder folder;
    const std::string plain = folder.File("plain.icc"), padded = folder.File("padded.icc"),
                      changed = folder.File("changed.icc");
    ASSERT_TRUE(icctest::WriteDisplay(plain, "Display", 2.2));
    const std::string bytes = ReadFile(plain);
    ASSERT_EQ(bytes.substr(84, 16), std::string(16, '\0')) << "a profile without an ID";
    WriteFile(padded, bytes + std::string(300, '\x5A'));
    std::string other = bytes;
    other[bytes.size() - 1] = char(other[bytes.size() - 1] ^ 1);
    WriteFile(changed, other);
    uint8_t id[16], paddedId[16], changedId[16];
    ASSERT_TRUE(ProfileFileId(plain, id));
    ASSERT_TRUE(ProfileFileId(padded, paddedId));
    ASSERT_TRUE(ProfileFileId(changed, changedId));
    EXPECT_TRUE(std::equal(id, id + 16, paddedId));
    EXPECT_FALSE(std::equal(id, id + 16, changedId));
}

// Each entry of the sequence identifiers starts on a whole word, also after a description of an
// odd number of UTF-16 units (its text element then ends in the middle of a word), and its table
// gives each entry's place and size.
TEST(ProfileSequenceTest, EveryIdentifierEntryStartsOnAWholeWord)
{
    const char* const kNames[] = {"abc", "Press", "x", "even"};
    std::vector<cmsHPROFILE> profiles;
    for (const char* name : kNames)
    {
        profiles.push_back(cmsCreate_sRGBProfile());
        icctest::SetDescription(profiles.back(), name);
    }
    cmsHPROFILE made = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(made, 4.3);
    ASSERT_TRUE(WriteProfileSequence(made, profiles.data(), profiles.size(), nullptr));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SaveProfileBytes(made, bytes));
    cmsCloseProfile(made);
    cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    ASSERT_NE(link, nullptr);
    const std::vector<uint8_t> tag = ReadRawTagBytes(link, cmsSigProfileSequenceIdTag, 1 << 20);
    ASSERT_GE(tag.size(), 12 + 8 * std::size(kNames));
    ASSERT_EQ(VDReadBig32(tag.data() + 8), std::size(kNames));
    for (size_t i = 0; i < std::size(kNames); ++i)
    {
        SCOPED_TRACE(kNames[i]);
        const uint32_t start = VDReadBig32(tag.data() + 12 + 8 * i),
                       size = VDReadBig32(tag.data() + 16 + 8 * i);
        EXPECT_EQ(start % 4, 0u);
        ASSERT_LE(uint64_t(start) + size, tag.size());
        // The ID, then the description as a multi-localised text of the name's units.
        const std::vector<uint8_t> text = TextElementBytes(kNames[i], true);
        ASSERT_EQ(size, 16 + text.size());
        EXPECT_TRUE(std::equal(text.begin(), text.end(), tag.begin() + start + 16));
    }
    // And LittleCMS reads every description back.
    const auto* read = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->n, std::size(kNames));
    for (size_t i = 0; i < std::size(kNames); ++i)
        EXPECT_EQ(Text(read->seq[i].Description), kNames[i]);
    cmsCloseProfile(link);
    for (cmsHPROFILE profile : profiles)
        cmsCloseProfile(profile);
}

// A chosen link that names no profile is named itself by the optimised copy.
TEST_F(LinkSequenceTest, AnIterationOfALinkWithoutSequenceNamesTheLink)
{
    const fs::path chosen = out / "plain.icc";
    {
        cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* curves[4] = {linear, linear, linear, linear};
        cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigCmykData, curves);
        cmsFreeToneCurve(linear);
        SetText(link, cmsSigProfileDescriptionTag, "Plain link");
        cmsWriteTag(link, cmsSigProfileSequenceDescTag, nullptr);
        cmsWriteTag(link, cmsSigProfileSequenceIdTag, nullptr);
        ASSERT_TRUE(icctest::Save(link, chosen.string()));
    }
    const Named named = NamedOf(chosen);
    std::vector<uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(OptimiserModule::CopyLink(chosen.string(), "Optimised", false, bytes, reason)) << reason;
    cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    ExpectSequence(link, {named});
    if (link)
        cmsCloseProfile(link);
}

// The iteration's save page chooses the version: the page is told the choice, the link has it.
TEST_F(LinkSequenceTest, TheIterationWritesTheVersionOfItsSavePage)
{
    const fs::path links = root / "links";
    fs::create_directories(links);
    const char* walked = std::getenv("TAVIK_PROFILE_DIRS");
    const std::string walkedBefore = walked ? walked : "";
    ::setenv("TAVIK_PROFILE_DIRS", links.c_str(), 1);
    ::setenv("HOME", root.c_str(), 1);
    // A version 4 link, so that a version 2 result cannot be the file as it was.
    ASSERT_TRUE(icctest::WriteLink((links / "chosen.icc").string(),
                                   {(profiles / "screen.icc").string(), (profiles / "press.icc").string()},
                                   "Screen to press"));
    Start();
    int64_t id = 0;
    for (const Received& m : Send(MsgDLIterationCreate))
        if (m.code == MsgDLIterationCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    TickUntilWalked(20);
    const fs::path measured = root / "measured.txt";
    {
        std::FILE* file = std::fopen(measured.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\n"
                   "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\nA1 128 128 128 54 0 0\nA2 255 0 0 54 80 69\n"
                   "END_DATA\n",
                   file);
        std::fclose(file);
    }
    Send(MsgDLIterationMeasurementFile, id, 0, measured.c_str());
    Send(MsgDLIterationDeviceLink, id, 0);
    fs::path path;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, path.c_str());
    };
    for (const auto& [format, major] : {std::pair{0, 2}, std::pair{4, 4}, std::pair{2, 2}})
    {
        SCOPED_TRACE(format);
        path = out / ("iterated" + std::to_string(format) + ".icc");
        Send(MsgProfileFormat, id, format);
        std::vector<Received> shown = Send(MsgRefresh, id);
        const auto told = std::find_if(shown.begin(), shown.end(),
                                       [](const Received& m) { return m.code == MsgProfileFormat; });
        ASSERT_NE(told, shown.end());
        EXPECT_EQ(told->value, major == 4 ? 4 : 0) << "the page shows the choice";
        Send(MsgCalculateSave, id, 0, "Iterated");
        TickUntilNotBusy(id);
        cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(int(cmsGetProfileVersion(link)), major);
        cmsCloseProfile(link);
    }
    OnReceive() = nullptr;
    if (walked)
        ::setenv("TAVIK_PROFILE_DIRS", walkedBefore.c_str(), 1);
    else
        ::unsetenv("TAVIK_PROFILE_DIRS");
}

// "Make a copy before overwriting": the copy may be read by whom the link may, no one more,
// whatever the umask would give a new file.
TEST_F(LinkSequenceTest, TheCopyBeforeOverwritingKeepsTheModeOfTheLink)
{
    const fs::path screen = profiles / "screen.icc", press = profiles / "press.icc";
    for (const mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0664)})
    {
        SCOPED_TRACE(mode);
        UpdaterModule::Row row;
        row.link = (out / "kept.icc").string();
        ASSERT_TRUE(icctest::WriteLink(row.link, {screen.string(), press.string()}, "Screen to press"));
        ASSERT_EQ(::chmod(row.link.c_str(), mode), 0);
        row.updated = row.link;
        row.sequence = {screen.string(), press.string()};
        row.replaced = 1;
        const mode_t mask = ::umask(mode == 0664 ? 077 : 0);
        const std::string error = UpdaterModule::Relink(row, (root / "press2.icc").string(),
                                                        UpdaterModule::kOverwrite | UpdaterModule::kCopyFirst);
        ::umask(mask);
        ASSERT_EQ(error, "");
        struct stat copy;
        ASSERT_EQ(::stat((out / "kept copy.icc").c_str(), &copy), 0);
        EXPECT_EQ(copy.st_mode & 07777, mode);
        fs::remove(out / "kept copy.icc");
    }
}
} // namespace

// A link LittleCMS made itself names its profiles as it wrote them: in version 2 it pads each text
// of the sequence description to a whole word and cannot read the tag back, the stand-in must.
// Texts of every length against the word, each profile's header signatures with them.
TEST(ProfileSequenceTest, ALinkLittleCmsMadeNamesItsProfilesInBothVersions)
{
    const struct
    {
        const char *maker, *model;
    } names[] = {{"M", "Screen"}, {"Ma", "Printer 2"}, {"Mak", "Printer 31"}, {"Make", "Printer 412"}};
    for (const double version : {2.1, 4.3})
        for (const auto& first : names)
            for (const auto& second : {names[0], names[3], names[2]})
            {
                SCOPED_TRACE(std::to_string(version) + " " + first.model + " " + second.model);
                cmsHPROFILE profiles[2] = {cmsCreate_sRGBProfile(), cmsCreate_sRGBProfile()};
                const std::pair<const char*, const char*> texts[2] = {{first.maker, first.model},
                                                                      {second.maker, second.model}};
                for (int i = 0; i < 2; ++i)
                {
                    SetText(profiles[i], cmsSigDeviceMfgDescTag, texts[i].first);
                    SetText(profiles[i], cmsSigDeviceModelDescTag, texts[i].second);
                    cmsSetHeaderManufacturer(profiles[i], 0x41424300u + cmsUInt32Number(i));
                    cmsSetHeaderModel(profiles[i], 0x1200u + cmsUInt32Number(i));
                }
                cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(
                    profiles, 2, TYPE_RGB_16, TYPE_RGB_16, INTENT_PERCEPTUAL, cmsFLAGS_KEEP_SEQUENCE);
                ASSERT_NE(transform, nullptr);
                cmsHPROFILE made = cmsTransform2DeviceLink(transform, version, 0);
                cmsDeleteTransform(transform);
                ASSERT_NE(made, nullptr);
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(SaveProfileBytes(made, bytes));
                cmsCloseProfile(made);
                cmsHPROFILE link = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
                ASSERT_NE(link, nullptr);
                const ProfileSequence sequence = ReadProfileSequence(link);
                ASSERT_TRUE(sequence);
                ASSERT_EQ(sequence->n, 2u);
                for (int i = 0; i < 2; ++i)
                {
                    EXPECT_EQ(MluText(sequence->seq[i].Manufacturer), texts[i].first) << i;
                    EXPECT_EQ(MluText(sequence->seq[i].Model), texts[i].second) << i;
                    EXPECT_EQ(sequence->seq[i].deviceMfg, 0x41424300u + cmsUInt32Number(i)) << i;
                    EXPECT_EQ(sequence->seq[i].deviceModel, 0x1200u + cmsUInt32Number(i)) << i;
                }
                cmsCloseProfile(link);
                for (cmsHPROFILE profile : profiles)
                    cmsCloseProfile(profile);
            }
}
