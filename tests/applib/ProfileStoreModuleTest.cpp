#include "ProfileStoreTestSupport.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "../support/FileCallCount.h"
#include "../support/OwnMountSpace.h"
#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "profiles/ProfileStore.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
constexpr int64_t kClrt = 0x636C7274;
constexpr int64_t kClot = 0x636C6F74;

// The command state sent for a command and table; "" when none was sent.
std::string State(const std::vector<Received>& messages, int32_t command, int64_t tag = 0)
{
    std::string state;
    for (const Received& m : WithCode(messages, MsgCommandState))
    {
        if (m.value == command && m.value2 == tag)
            state = m.text;
    }
    return state;
}

std::vector<std::string> Texts(const std::vector<Received>& messages, int32_t code, int64_t tag)
{
    std::vector<std::string> texts;
    for (const Received& m : WithCode(messages, code))
    {
        if (m.value2 == tag)
            texts.push_back(m.text);
    }
    return texts;
}

std::string ScreenText(double L, double a, double b)
{
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t =
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    const cmsCIELab value{L, a, b};
    uint8_t rgb[3];
    cmsDoTransform(t, &value, rgb, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    const std::string text = ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// ---- The header reader ----

// A colorant name of 32 bytes or more fills its field without the terminating zero; it is read
// as the longest name a table holds, cut before a UTF-8 sequence that would not fit.
TEST(IccProfileDataTest, ColorantNamesThatFillTheirFieldAreReadAsTheLongestATagHolds)
{
    TempFolder folder("icctable");
    const std::string path = folder.File("printer.icc");
    const std::string exact(31, 'n');
    const std::string long40(40, 'x');
    const std::string umlauts = std::string(30, 'u') + "\xC3\xBC\xC3\xBC"; // the second ü cannot fit
    const std::vector<icctest::Colorant> inks = {
        {exact.c_str(), 50, 0, 0}, {long40.c_str(), 50, 0, 0}, {umlauts.c_str(), 50, 0, 0}};
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path, false, inks));
    IccProfileData data;
    std::string reason;
    ASSERT_TRUE(ReadIccProfileData(path, true, data, &reason)) << reason;
    ASSERT_EQ(data.tables[0].colorants.size(), 3u);
    EXPECT_EQ(data.tables[0].colorants[0].name, exact);
    EXPECT_EQ(data.tables[0].colorants[1].name, std::string(31, 'x'));
    EXPECT_EQ(data.tables[0].colorants[2].name, std::string(30, 'u'));
}

// A header may name any connection space; one that is neither XYZ nor Lab reads its table as Lab
// (and, in the sanitizer build, is never held in the colour library's enumeration type).
TEST(IccProfileDataTest, AnUnknownConnectionSpaceReadsTheTableAsLab)
{
    TempFolder folder("icctable");
    const std::string path = folder.File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path, false));
    std::string bytes = ReadFile(path);
    bytes.replace(20, 4, "\xA7\xA6\xA5\xDF");
    WriteFile(path, bytes);
    IccProfileData data;
    std::string reason;
    ASSERT_TRUE(ReadIccProfileData(path, true, data, &reason)) << reason;
    ASSERT_EQ(data.tables[0].colorants.size(), icctest::PrinterInks().size());
    EXPECT_NEAR(data.tables[0].colorants[0].lab[0], icctest::PrinterInks()[0].L, 0.01);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// An RGB profile as other programs write them: the three tone curves share one set of bytes, so
// do the colorant tables of input and output, a chromaticity tag, and a private tag of a type
// nobody here knows, last in the file.
std::vector<uint8_t> SharedTagsProfile(const std::string& scratch, bool withId)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    icctest::SetDescription(srgb, "Shared tags");
    if (!icctest::WriteColorantTable(srgb, cmsSigColorantTableTag,
                                     {{"R", 50, 60, 40}, {"G", 80, -70, 70}, {"B", 30, 60, -100}}) ||
        !icctest::Save(srgb, scratch))
        return {};
    IccRawProfile raw;
    if (!ParseIccRawProfile(Bytes(scratch), raw, nullptr))
        return {};
    IccTagEntry curve, table;
    for (const IccTagEntry& tag : raw.tags)
    {
        if (tag.signature == uint32_t(cmsSigRedTRCTag))
            curve = tag;
        if (tag.signature == uint32_t(cmsSigColorantTableTag))
            table = tag;
    }
    const std::string privateTag = std::string("zzzz\0\0\0\0", 8) + "kept as it is";
    std::vector<IccTagEntry> tags = raw.tags;
    for (IccTagEntry& tag : tags)
        if (tag.signature == uint32_t(cmsSigGreenTRCTag) || tag.signature == uint32_t(cmsSigBlueTRCTag))
            tag = IccTagEntry{tag.signature, curve.offset, curve.size};
    tags.push_back(IccTagEntry{uint32_t(cmsSigColorantTableOutTag), table.offset, table.size});
    tags.push_back(IccTagEntry{IccSignature('X', 't', 'r', 'a'), 0, uint32_t(privateTag.size())});
    const uint32_t shift = uint32_t(12 * (tags.size() - raw.tags.size()));
    std::vector<uint8_t> out(raw.bytes.begin(), raw.bytes.begin() + kIccHeaderSize);
    out.resize(kIccMinimumSize + tags.size() * 12);
    out.insert(out.end(), raw.bytes.begin() + kIccMinimumSize + raw.tags.size() * 12, raw.bytes.end());
    while (out.size() % 4)
        out.push_back(0);
    tags.back().offset = uint32_t(out.size()) - shift;
    out.insert(out.end(), privateTag.begin(), privateTag.end());
    for (size_t i = 0; i < tags.size(); ++i)
    {
        Put32(out, kIccMinimumSize + i * 12, tags[i].signature);
        Put32(out, kIccMinimumSize + i * 12 + 4, tags[i].offset + shift);
        Put32(out, kIccMinimumSize + i * 12 + 8, tags[i].size);
    }
    Put32(out, kIccHeaderSize, uint32_t(tags.size()));
    Put32(out, 0, uint32_t(out.size()));
    std::fill(out.begin() + 84, out.begin() + 100, 0);
    if (withId)
        IccComputeProfileId(out, out.data() + 84);
    return out;
}

// A colorant table written back into a profile changes that tag and nothing else: every other
// tag keeps its bytes, shared ones stay shared (but not with the changed tag), and the result
// reads as any profile does.
TEST(IccProfileDataTest, WritingBackATableKeepsEveryOtherTagByteForByte)
{
    TempFolder folder("iccback");
    for (bool withId : {false, true})
    {
        const std::string path = folder.File(withId ? "with-id.icc" : "without-id.icc");
        const std::vector<uint8_t> before = SharedTagsProfile(folder.File("scratch.icc"), withId);
        ASSERT_FALSE(before.empty());
        WriteFile(path, std::string(before.begin(), before.end()));
        IccRawProfile old;
        ASSERT_TRUE(ParseIccRawProfile(before, old, nullptr));

        IccColorantTable tables[2];
        tables[0].present = true;
        tables[0].colorants = {{"Red", {54.3, 80.8, 69.9}}, {"Green", {87.8, -79.3, 80.9}},
                               {"Blue", {29.6, 68.3, -112.0}}};
        tables[1].present = false;
        const bool write[2] = {true, false};
        IccTextTags texts;
        texts.writeDescription = true;
        texts.description = "Renamed";
        std::string reason;
        ASSERT_TRUE(WriteColorantTables(path, tables, write, &reason, &texts)) << reason;

        IccRawProfile now;
        ASSERT_TRUE(ParseIccRawProfile(Bytes(path), now, &reason)) << reason;
        auto find = [&](uint32_t signature) -> const IccTagEntry*
        {
            for (const IccTagEntry& tag : now.tags)
                if (tag.signature == signature)
                    return &tag;
            return nullptr;
        };
        for (const IccTagEntry& tag : old.tags)
        {
            if (tag.signature == uint32_t(cmsSigProfileDescriptionTag) ||
                tag.signature == uint32_t(cmsSigColorantTableTag))
                continue;
            const IccTagEntry* kept = find(tag.signature);
            ASSERT_NE(kept, nullptr) << std::hex << tag.signature;
            ASSERT_TRUE(now.Inside(*kept));
            EXPECT_EQ(std::vector<uint8_t>(now.bytes.begin() + kept->offset,
                                           now.bytes.begin() + kept->offset + kept->size),
                      std::vector<uint8_t>(before.begin() + tag.offset, before.begin() + tag.offset + tag.size))
                << std::hex << tag.signature;
        }
        ASSERT_NE(find(uint32_t(cmsSigRedTRCTag)), nullptr);
        EXPECT_EQ(find(uint32_t(cmsSigGreenTRCTag))->offset, find(uint32_t(cmsSigRedTRCTag))->offset);
        EXPECT_EQ(find(uint32_t(cmsSigBlueTRCTag))->offset, find(uint32_t(cmsSigRedTRCTag))->offset);
        EXPECT_NE(find(uint32_t(cmsSigChromaticityTag)), nullptr);
        // The output table shared its bytes with the input table that changed: it keeps the old.
        EXPECT_NE(find(uint32_t(cmsSigColorantTableOutTag))->offset, find(uint32_t(cmsSigColorantTableTag))->offset);
        EXPECT_EQ(Get32(now.bytes, 0), now.bytes.size());

        IccProfileData back;
        ASSERT_TRUE(ReadIccProfileData(path, true, back, &reason)) << reason;
        EXPECT_EQ(back.description, "Renamed");
        ASSERT_EQ(back.tables[0].colorants.size(), 3u);
        EXPECT_EQ(back.tables[0].colorants[2].name, "Blue");
        // The ID is renewed where there was one, and stays absent where there was none.
        uint8_t id[16];
        IccComputeProfileId(now.bytes, id);
        const std::vector<uint8_t> written(now.bytes.begin() + 84, now.bytes.begin() + 100);
        EXPECT_EQ(written, withId ? std::vector<uint8_t>(id, id + 16) : std::vector<uint8_t>(16, 0));
    }
}

// The ID of a profile written back is the one the format defines: LittleCMS gives the same to a
// profile it writes whose flags and attributes are zero; the flags, the rendering intent and the
// ID itself do not count, the attributes do.
TEST(IccProfileDataTest, TheProfileIdIsTheDigestTheFormatDefines)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_NE(srgb, nullptr);
    cmsSetHeaderRenderingIntent(srgb, INTENT_SATURATION);
    ASSERT_TRUE(cmsMD5computeID(srgb));
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, nullptr, &size));
    std::vector<uint8_t> bytes(size);
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, bytes.data(), &size));
    cmsCloseProfile(srgb);
    uint8_t id[16];
    IccComputeProfileId(bytes, id);
    const std::vector<uint8_t> written(bytes.begin() + 84, bytes.begin() + 100);
    EXPECT_EQ(std::vector<uint8_t>(id, id + 16), written);

    const struct
    {
        size_t at;
        bool counts;
    } cases[] = {{45, false}, {66, false}, {90, false}, {60, true}, {20, true}, {size_t(size) - 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at);
        std::vector<uint8_t> changed = bytes;
        changed[c.at] ^= 0x01;
        IccComputeProfileId(changed, id);
        EXPECT_EQ(std::vector<uint8_t>(id, id + 16) != written, c.counts);
    }
}

TEST(IccHeaderTest, OnlyAHeaderThatDeclaresAProfileWithinTheFileIsRead)
{
    TempFolder folder("icchdr");
    const std::string path = folder.File("srgb.icc");
    ASSERT_TRUE(icctest::WriteSRGB(path));
    const std::vector<uint8_t> good = Bytes(path);
    ASSERT_GE(good.size(), 132u);

    IccHeader header;
    ASSERT_TRUE(ParseIccHeader(good.data(), good.size(), good.size(), header));
    EXPECT_EQ(header.size, good.size());
    EXPECT_EQ(IccSignatureText(header.deviceClass), "mntr");
    EXPECT_EQ(IccSignatureText(header.colourSpace), "RGB");
    EXPECT_EQ(IccSignatureText(header.pcs), "XYZ");
    EXPECT_EQ(header.version >> 24, 4u);

    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    const Case cases[] = {
        {"shorter than a header", [](std::vector<uint8_t>& b) { b.resize(127); }},
        {"no profile signature", [](std::vector<uint8_t>& b) { b[36] = 'b'; }},
        {"declared smaller than a header and a tag count",
         [](std::vector<uint8_t>& b) { b[0] = b[1] = b[2] = 0, b[3] = 131; }},
        {"declared larger than the file", [](std::vector<uint8_t>& b) { b[0] = 0x7F; }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        IccHeader untouched;
        EXPECT_FALSE(ParseIccHeader(bytes.data(), bytes.size(), good.size(), untouched)) << c.name;
    }
    // The reader never looks beyond the header: a file of a header and junk is judged by the header.
    std::string reason;
    folder.Put("junk.icc", std::string(4096, 'x'));
    EXPECT_FALSE(ReadIccHeader(folder.File("junk.icc"), header, &reason));
    EXPECT_EQ(reason, "is not an ICC profile");
    EXPECT_FALSE(ReadIccHeader(folder.path, header, &reason));
    EXPECT_EQ(reason, "is not a file");
}

// ---- The store ----

class ProfileStoreTest : public ::testing::Test
{
protected:
    // Walks until done.
    void Walk(int filesPerStep = 16)
    {
        store.StartScan();
        WaitForTheWorker();
        while (!store.ScanStep(filesPerStep))
        {
        }
    }
    // Until the walk's worker has handed over all it found (a hang fails the test later).
    static void WaitForTheWorker()
    {
        applibtest::WaitForTheWalksReported();
        ASSERT_EQ(ProfileStore::GetWorkingWalks(), 0);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const StoredProfile* p : store.GetProfiles())
            names.push_back(p->fileName);
        return names;
    }

    TempFolder folder{"iccstore"};
    ProfileStore store;
};

TEST_F(ProfileStoreTest, WalksFoldersDeeplyAndListsEachProfileOnceByName)
{
    fs::create_directories(folder.File("a/deeper/deepest"));
    fs::create_directories(folder.File("b"));
    ASSERT_TRUE(icctest::WriteSRGB(folder.File("a/sRGB.icc")));
    ASSERT_TRUE(icctest::WriteGray(folder.File("a/deeper/deepest/gray.ICM")));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(folder.File("b/Printer.icc")));
    ASSERT_TRUE(icctest::WriteLab(folder.File("b/lab.icc")));
    folder.Put("b/notes.txt", "not a profile");
    folder.Put("b/broken.icc", "not a profile either");
    // The same file through a link, and a folder link that leads back up.
    fs::create_symlink(folder.File("a/sRGB.icc"), folder.File("b/again.icc"));
    fs::create_directory_symlink(folder.path, folder.File("b/loop"));
    store.SetFolders({folder.File("a"), folder.File("b"), folder.File("missing")});

    Walk();
    EXPECT_EQ(Names(), (std::vector<std::string>{"gray.ICM", "lab.icc", "Printer.icc", "sRGB.icc"}));
    const StoredProfile* printer = store.Find(folder.File("b/Printer.icc"));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->data.description, "Test CMYK printer");
    EXPECT_TRUE(printer->data.hasTable[0]);
    EXPECT_FALSE(printer->data.hasTable[1]);
    EXPECT_EQ(IccSignatureText(printer->data.header.colourSpace), "CMYK");
    EXPECT_EQ(store.GetGeneration(), 1);
}

TEST_F(ProfileStoreTest, EachStepExaminesABoundedNumberOfFilesAndUnchangedFilesAreNotReadAgain)
{
    const std::string first = folder.File("p00.icc");
    ASSERT_TRUE(icctest::WriteSRGB(first));
    for (int i = 1; i < 40; ++i)
        fs::copy_file(first, folder.File((i < 10 ? "p0" : "p") + std::to_string(i) + ".icc"));
    store.SetFolders({folder.path});

    // The worker examines the files; each step takes in a bounded share of what it handed over.
    store.StartScan();
    WaitForTheWorker();
    EXPECT_EQ(store.GetFoundSoFar(), 40u);
    EXPECT_FALSE(store.ScanStep(16));
    EXPECT_EQ(store.GetExaminedCount(), 16);
    EXPECT_TRUE(store.GetProfiles().empty()) << "the list changes when the walk is done";
    EXPECT_FALSE(store.ScanStep(16));
    EXPECT_TRUE(store.ScanStep(16));
    EXPECT_EQ(store.GetExaminedCount(), 40);
    EXPECT_EQ(store.GetProfiles().size(), 40u);

    // Nothing changed: nothing is read again. One file changed, one gone: just that one is read.
    Walk();
    EXPECT_EQ(store.GetExaminedCount(), 40);
    ASSERT_TRUE(icctest::WriteGray(folder.File("p07.icc")));
    fs::remove(folder.File("p08.icc"));
    Walk();
    EXPECT_EQ(store.GetExaminedCount(), 41);
    EXPECT_EQ(store.GetProfiles().size(), 39u);
    EXPECT_EQ(store.Find(folder.File("p07.icc"))->data.description, "Test Gray");
}

TEST_F(ProfileStoreTest, AProfileRewrittenAtTheSameSizeIsReadAgain)
{
    // Two profiles that differ only in their description, of the same length.
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("before.icc"), "Display one", 2.2));
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("after.icc"), "Display two", 2.2));
    const std::string before = ReadFile(folder.File("before.icc"));
    const std::string after = ReadFile(folder.File("after.icc"));
    ASSERT_EQ(before.size(), after.size());
    ASSERT_NE(before, after);
    fs::create_directories(folder.File("walked"));
    store.SetFolders({folder.File("walked")});
    const std::string walked = folder.File("walked/display.icc");

    enum Rewrite
    {
        InPlaceNewTime,       // written over, the clock moved on
        InPlaceTimeRestored,  // written over, the old time put back (as a copy keeping times does)
        ReplacedTimeRestored, // a new file renamed over it, with the old time
    };
    for (const Rewrite rewrite : {InPlaceNewTime, InPlaceTimeRestored, ReplacedTimeRestored})
    {
        static const char* const kNames[] = {"in place, new time", "in place, time restored",
                                             "replaced, time restored"};
        SCOPED_TRACE(kNames[rewrite]);
        WriteFile(walked, before);
        Walk();
        const StoredProfile* first = store.Find(walked);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->data.description, "Display one");

        struct stat old
        {
        };
        ASSERT_EQ(::stat(walked.c_str(), &old), 0);
        // Past one tick of the file system's clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (rewrite == ReplacedTimeRestored)
        {
            WriteFile(folder.File("walked/.display.tmp"), after);
            fs::rename(folder.File("walked/.display.tmp"), walked);
        }
        else
        {
            std::fstream out(walked, std::ios::binary | std::ios::in | std::ios::out);
            out.write(after.data(), std::streamsize(after.size()));
        }
        struct timespec times[2] = {old.st_atim, old.st_mtim};
        if (rewrite == InPlaceNewTime)
            times[1].tv_sec += 2;
        ASSERT_EQ(::utimensat(AT_FDCWD, walked.c_str(), times, 0), 0);
        struct stat now
        {
        };
        ASSERT_EQ(::stat(walked.c_str(), &now), 0);
        ASSERT_EQ(now.st_size, old.st_size);

        Walk();
        const StoredProfile* second = store.Find(walked);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->data.description, "Display two");
        fs::remove(walked);
    }
}

TEST_F(ProfileStoreTest, AFileAddedByHandStaysListedAfterTheNextWalk)
{
    fs::create_directories(folder.File("walked"));
    ASSERT_TRUE(icctest::WriteSRGB(folder.File("walked/srgb.icc")));
    ASSERT_TRUE(icctest::WriteLab(folder.File("elsewhere.icc")));
    folder.Put("text.icc", "x");
    store.SetFolders({folder.File("walked")});
    std::string reason;
    EXPECT_EQ(store.Add(folder.File("text.icc"), &reason), nullptr);
    EXPECT_EQ(reason, "is not an ICC profile");
    ASSERT_NE(store.Add(folder.File("elsewhere.icc")), nullptr);
    // Each walk looks at it again on its worker: the owner's thread, the window's, never does.
    const auto walkOffTheOwnersThread = [this]
    {
        tavik_test::FileCallCount calls;
        Walk();
        for (const std::string& call : calls.Calls())
            EXPECT_EQ(call.find("elsewhere.icc"), std::string::npos) << call << " on the owner's thread";
    };
    walkOffTheOwnersThread();
    EXPECT_EQ(Names(), (std::vector<std::string>{"elsewhere.icc", "srgb.icc"}));
    // Changed meanwhile, it is listed as it is now; gone, it leaves the list.
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("elsewhere.icc"), "Changed elsewhere", 1.9));
    walkOffTheOwnersThread();
    const StoredProfile* changed = store.Find(folder.File("elsewhere.icc"));
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->data.description, "Changed elsewhere");
    fs::remove(folder.File("elsewhere.icc"));
    walkOffTheOwnersThread();
    EXPECT_EQ(Names(), (std::vector<std::string>{"srgb.icc"}));
}

// A file opened by another of its names than the one listed (a symbolic link to it, a hard link,
// or the file a listed link leads to) is listed once, by the name opened.
TEST_F(ProfileStoreTest, AFileOpenedByAnotherNameIsListedOnceByThatName)
{
    fs::create_directories(folder.File("walked"));
    ASSERT_TRUE(icctest::WriteSRGB(folder.File("walked/srgb.icc")));
    fs::create_symlink(folder.File("walked/srgb.icc"), folder.File("link.icc"));
    fs::create_hard_link(folder.File("walked/srgb.icc"), folder.File("second.icc"));
    store.SetFolders({folder.File("walked")});
    const struct
    {
        const char* what;
        std::vector<const char*> opened; // in turn, after a walk
        std::vector<std::string> listed;
    } cases[] = {
        {"a link beside its walked target", {"link.icc"}, {"link.icc"}},
        {"a hard link beside the walked name", {"second.icc"}, {"second.icc"}},
        {"the target beside the link opened before", {"link.icc", "walked/srgb.icc"}, {"srgb.icc"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {folder.File("link.icc"), folder.File("second.icc")})
            store.Remove(path);
        Walk();
        ASSERT_EQ(Names(), (std::vector<std::string>{"srgb.icc"}));
        for (const char* name : c.opened)
            ASSERT_NE(store.Add(folder.File(name)), nullptr);
        EXPECT_EQ(Names(), c.listed);
    }
}

// One profile installed in two folders (the same bytes under the same name) is offered once where
// profiles are chosen by name; a copy under another name is a file of its own, offered with its
// file name beside the shared description, and so is a profile of the same size and description
// but other contents. For telling profiles apart by description, the copies are one profile.
// The copies are found from what the walk read: the list, made again after each change, is asked
// for on the window's thread and reads no file there.
TEST_F(ProfileStoreTest, ByteIdenticalCopiesAreOneEntryOnlyUnderTheSameName)
{
    fs::create_directories(folder.File("a"));
    fs::create_directories(folder.File("b"));
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("a/screen.icc"), "Display one", 2.2));
    fs::copy_file(folder.File("a/screen.icc"), folder.File("b/screen.icc"));
    fs::copy_file(folder.File("a/screen.icc"), folder.File("a/Probe.icc"));
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("b/alone.icc"), "Display two", 2.2));
    fs::copy_file(folder.File("b/alone.icc"), folder.File("a/alone copy.icc"));
    store.SetFolders({folder.File("a"), folder.File("b")});
    Walk();
    const auto distinct = [this]() -> const std::vector<const StoredProfile*>&
    {
        tavik_test::FileCallCount count;
        const std::vector<const StoredProfile*>& made = store.GetDistinctProfiles();
        EXPECT_EQ(count.Calls(), std::vector<std::string>()) << "the list made again";
        return made;
    };
    const auto shown = [this](const std::vector<const StoredProfile*>& profiles)
    {
        std::vector<std::string> found;
        for (const StoredProfile* p : profiles)
            found.push_back(store.ShownName(*p) + " = " + fs::relative(p->path, folder.path).string());
        return found;
    };
    EXPECT_EQ(shown(distinct()), (std::vector<std::string>{"Display two (alone copy.icc) = a/alone copy.icc",
                                                           "Display two (alone.icc) = b/alone.icc",
                                                           "Display one (Probe.icc) = a/Probe.icc",
                                                           "Display one (screen.icc) = a/screen.icc"}));
    EXPECT_FALSE(store.SharesDescription("Display one")) << "copies are one profile";
    EXPECT_FALSE(store.SharesDescription("Display two"));
    // Other contents of the same size and description: another profile.
    ASSERT_TRUE(icctest::WriteDisplay(folder.File("b/other.icc"), "Display one", 1.8));
    ASSERT_EQ(fs::file_size(folder.File("b/other.icc")), fs::file_size(folder.File("a/screen.icc")));
    Walk();
    EXPECT_EQ(distinct().size(), 5u);
    EXPECT_TRUE(store.SharesDescription("Display one"));
    // A copy opened by hand is examined as it is added, and found a copy by what was read then.
    fs::copy_file(folder.File("b/other.icc"), folder.File("elsewhere.icc"));
    ASSERT_NE(store.Add(folder.File("elsewhere.icc"), nullptr), nullptr);
    EXPECT_EQ(distinct().size(), 6u) << "a copy under another name is an entry of its own";
    fs::copy_file(folder.File("b/other.icc"), folder.File("a/other.icc"));
    std::string reason;
    ASSERT_NE(store.Add(folder.File("a/other.icc"), &reason), nullptr) << reason;
    EXPECT_EQ(distinct().size(), 6u) << "a copy under the same name is one entry";
    // The entry that was offered for the two installed copies is gone: the other one is offered.
    store.Remove(folder.File("a/screen.icc"));
    EXPECT_EQ(shown(distinct()).back(), "Display one (screen.icc) = b/screen.icc");
}

TEST(ProfileStoreFolders, TheEnvironmentNamesTheFoldersElseTheUsualOnes)
{
    ::setenv("TAVIK_PROFILE_DIRS", "/one::/two", 1);
    EXPECT_EQ(ProfileStore::DefaultFolders(), (std::vector<std::string>{"/one", "/two"}));
    ::unsetenv("TAVIK_PROFILE_DIRS");
    const std::vector<std::string> usual = ProfileStore::DefaultFolders();
    for (const char* folder : {"/usr/local/share/color/icc", "/usr/share/color/icc", "/var/lib/colord/icc"})
        EXPECT_NE(std::find(usual.begin(), usual.end(), folder), usual.end()) << folder;
    // The user's own profile folder first.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string own = data && *data == '/' ? std::string(data) + "/icc"
                            : home               ? std::string(home) + "/.local/share/icc"
                                                 : std::string();
    if (!own.empty())
    {
        EXPECT_NE(std::find(usual.begin(), usual.end(), own), usual.end()) << own;
    }
}

// A page names the walked folders in one line: all of them, or the first and a count of the rest.
TEST(ProfileStoreFolders, APageNamesTheFoldersWithTheHomeAsTildeAndCountsTheRest)
{
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/nonexistent-home";
    const struct
    {
        std::vector<std::string> folders;
        size_t named;
        const char* described;
    } cases[] = {
        {{home + "/.local/share/icc", "/a", "/b"}, size_t(-1), "~/.local/share/icc, /a, /b"},
        {{home + "/.local/share/icc", "/a", "/b"}, 1, "~/.local/share/icc or 2 other folders"},
        {{"/a", "/b"}, 1, "/a or 1 other folder"},
        {{"/a"}, 1, "/a"},
        {{}, 1, "no folder"},
    };
    for (const auto& c : cases)
    {
        ProfileStore store;
        store.SetFolders(c.folders);
        EXPECT_EQ(store.DescribeFolders(c.named), c.described);
    }
}

// ---- The module, through the library's entry points ----

TEST_F(ProfileStoreModuleTest, AnnouncesOneObjectAndNeverAnswersARefreshWithARefresh)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("printer.icc")));
    Open();
    EXPECT_GT(id, int64_t(1) << 32);
    // Asking again announces the same object first, then its list once more.
    const std::vector<Received> again = Send(MsgProfileMgrCreate);
    ASSERT_EQ(WithCode(again, MsgProfileMgrCreate).size(), 1u);
    EXPECT_EQ(again[0].code, MsgProfileMgrCreate);
    EXPECT_EQ(again[0].value, id);
    EXPECT_EQ(again[0].target, 0);
    EXPECT_EQ(WithCode(again, MsgProfileMgrRows).size(), 2u);
    EXPECT_NE(Trace().find("profiles found: 1"), std::string::npos) << Trace();

    EXPECT_TRUE(Send(MsgRefresh, id).empty()) << "nothing selected yet";
    Drop(File("printer.icc"));
    const std::vector<Received> refreshed = Send(MsgRefresh, id);
    EXPECT_FALSE(refreshed.empty());
    EXPECT_TRUE(WithCode(refreshed, MsgRefresh).empty());
    // A request of the page set-up (target 0) is the profile manager's, a request to another object is not.
    EXPECT_EQ(Trace().find("ignored code=5303"), std::string::npos);
    Send(MsgProfileMgrColorantName, id + 1, 0, "x", kClrt);
    EXPECT_NE(Trace().find("ignored code=5316"), std::string::npos);
}

TEST_F(ProfileStoreModuleTest, ASelectedProfileShowsItsColorantTableAndWhatMayBeDoneWithIt)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("printer.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("other printer.icc")));
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    Open();
    const std::vector<Received> shown = Drop(File("printer.icc"));
    for (const Received& m : shown)
        EXPECT_EQ(m.target, id) << m.code;

    const std::vector<Received> counts = WithCode(shown, MsgProfileMgrColorantRows);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].value, 4);
    EXPECT_EQ(counts[0].value2, kClrt);
    EXPECT_EQ(counts[1].value, 0);
    EXPECT_EQ(counts[1].value2, kClot);
    EXPECT_EQ(Texts(shown, MsgProfileMgrColorantName, kClrt),
              (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    std::vector<std::string> values, colours;
    for (const icctest::Colorant& ink : icctest::PrinterInks())
    {
        values.push_back(VDString::Format("%.2f %.2f %.2f", ink.L, ink.a, ink.b).c_str());
        colours.push_back(ScreenText(ink.L, ink.a, ink.b));
    }
    EXPECT_EQ(Texts(shown, MsgProfileMgrColorantPCS, kClrt), values);
    EXPECT_EQ(Texts(shown, MsgProfileMgrColorantColor, kClrt), colours);
    // The other printer offers its table; the sRGB profile has none to offer.
    EXPECT_EQ(Texts(shown, MsgProfileMgrColorantChoices, 0),
              (std::vector<std::string>{"", "other printer.icc"}));
    EXPECT_EQ(Texts(shown, MsgProfileMgrOutputColorantChoices, 0), (std::vector<std::string>{""}));
    EXPECT_EQ(State(shown, MsgProfileMgrCreateColorantTable, kClrt), "1");
    EXPECT_EQ(State(shown, MsgProfileMgrLoadColorantTable, kClrt), "1");
    EXPECT_EQ(State(shown, MsgProfileMgrCreateColorantTable, kClot), "0") << "no output table for a printer";
    EXPECT_EQ(State(shown, MsgProfileMgrLoadColorantTable, kClot), "0");
    EXPECT_EQ(State(shown, MsgProfileMgrCommand), "0") << "nothing to save";
}

// The process locale for one scope; numbers stay in the "C" form whatever it says.
struct ScopedLocale
{
    explicit ScopedLocale(const char* name) : saved(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, name);
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    std::string saved;
};

TEST_F(ProfileStoreModuleTest, EditsAreWrittenOnlyOnSaveAndTheFileKeepsEverythingElse)
{
    ScopedLocale comma("de_DE.UTF-8");
    const std::string path = File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    ::chmod(path.c_str(), 0640);
    const std::string before = ReadFile(path);
    Open();
    Drop(path);

    EXPECT_EQ(State(Send(MsgProfileMgrColorantName, id, 1, "Rubine", kClrt), MsgProfileMgrCommand), "1");
    const std::vector<Received> edited = Send(MsgProfileMgrColorantPCS, id, 0, "60 -30,5 -40", kClrt);
    EXPECT_EQ(Texts(edited, MsgProfileMgrColorantColor, kClrt),
              (std::vector<std::string>{ScreenText(60, -30.5, -40)}));
    EXPECT_TRUE(Texts(edited, MsgProfileMgrColorantPCS, kClrt).empty())
        << "the field keeps what the user typed";
    // Not a Lab value, or a row the table does not have: nothing changes.
    for (const char* text : {"60 -30", "60 -30 x", "60 -30 -40 1", "nan 0 0"})
        EXPECT_TRUE(Send(MsgProfileMgrColorantPCS, id, 2, text, kClrt).empty()) << text;
    EXPECT_TRUE(Send(MsgProfileMgrColorantName, id, 9, "Nine", kClrt).empty());
    EXPECT_EQ(ReadFile(path), before) << "nothing written before the save";

    std::vector<Received> saved;
    {
        // The window's thread writes the file; what it holds now is read on a worker.
        tavik_test::FileCallCount count;
        saved = Send(MsgProfileMgrCommand, id);
        EXPECT_EQ(State(saved, MsgProfileMgrCommand), "0") << "in direct answer";
        // After the last call on the new content's temporary file, none on the profile.
        const std::vector<std::string>& calls = count.Calls();
        const auto written = std::find_if(calls.rbegin(), calls.rend(),
                                          [](const std::string& call)
                                          { return call.find(".tavik-tmp-") != std::string::npos; });
        ASSERT_NE(written, calls.rend()) << ::testing::PrintToString(calls);
        for (auto after = written.base(); after != calls.end(); ++after)
            EXPECT_EQ(after->find("printer.icc"), std::string::npos) << *after;
        const size_t beforeTicks = calls.size();
        saved = TickUntilShown(saved);
        for (size_t i = beforeTicks; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].find("printer"), std::string::npos) << calls[i];
    }
    EXPECT_EQ(Texts(saved, MsgProfileMgrColorantName, kClrt),
              (std::vector<std::string>{"Cyan", "Rubine", "Yellow", "Black"}))
        << "the file is read again";
    EXPECT_EQ(Texts(saved, MsgProfileMgrColorantPCS, kClrt).front(), "60.00 -30.50 -40.00");

    std::vector<std::string> names;
    const std::vector<icctest::Colorant> table =
        icctest::ReadColorantTable(path, cmsSigColorantTableTag, names);
    EXPECT_EQ(names, (std::vector<std::string>{"Cyan", "Rubine", "Yellow", "Black"}));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_NEAR(table[0].L, 60, 0.01);
    EXPECT_NEAR(table[0].a, -30.5, 0.01);
    EXPECT_NEAR(table[0].b, -40, 0.01);
    EXPECT_NEAR(table[2].b, 93, 0.01);

    // Every other tag is still there, the id is the checksum of the new content, the mode is kept.
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(profile, nullptr);
    char description[64] = {0};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_STREQ(description, "Test CMYK printer");
    EXPECT_TRUE(cmsIsTag(profile, cmsSigAToB0Tag));
    EXPECT_TRUE(cmsIsTag(profile, cmsSigAToB1Tag));
    cmsUInt8Number stored[16], computed[16];
    cmsGetHeaderProfileID(profile, stored);
    cmsMD5computeID(profile);
    cmsGetHeaderProfileID(profile, computed);
    EXPECT_EQ(0, std::memcmp(stored, computed, 16));
    cmsCloseProfile(profile);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileStoreModuleTest, AReadOnlyProfileOffersNothingAndIsNeverWritten)
{
    const std::string path = File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    ::chmod(path.c_str(), 0444);
    const std::string before = ReadFile(path);
    Open();
    const std::vector<Received> shown = Drop(path);
    for (int64_t tag : {kClrt, kClot})
    {
        EXPECT_EQ(State(shown, MsgProfileMgrCreateColorantTable, tag), "0");
        EXPECT_EQ(State(shown, MsgProfileMgrLoadColorantTable, tag), "0");
    }
    EXPECT_EQ(State(shown, MsgProfileMgrCommand), "0");
    EXPECT_TRUE(WithCode(Send(MsgProfileMgrCreateColorantTable, id, 0, "Create Table", kClrt),
                         MsgProfileMgrColorantRows)
                    .empty());
    EXPECT_EQ(State(Send(MsgProfileMgrCommand, id), MsgProfileMgrCommand), "0");
    EXPECT_EQ(ReadFile(path), before);

    // What is typed for it is never dropped without a word: a description, a colorant's name or
    // its values are offered for saving, and the save says why the file cannot take them and
    // offers them still.
    struct Typed
    {
        int32_t code;
        int64_t value;
        const char* text;
        int64_t tag;
    };
    for (const Typed& typed : {Typed{MsgProfileMgrHeaderField, 18, "Typed", 0},
                               Typed{MsgProfileMgrColorantName, 0, "Renamed", kClrt},
                               Typed{MsgProfileMgrColorantPCS, 1, "50 60 -10", kClrt}})
    {
        SCOPED_TRACE(typed.code);
        EXPECT_EQ(State(Send(typed.code, id, typed.value, typed.text, typed.tag), MsgProfileMgrCommand), "1");
        const std::vector<Received> refused = Send(MsgProfileMgrCommand, id);
        EXPECT_EQ(State(refused, MsgProfileMgrCommand), "1");
        const std::vector<Received> alerts = WithCode(refused, MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text,
                  "The profile printer.icc was not saved: the file or its folder is read-only for you.");
        EXPECT_EQ(ReadFile(path), before);
        // Left and shown again (the user answered No): the file as it is, nothing offered.
        ASSERT_TRUE(icctest::WriteSRGB(File("other.icc")));
        Drop(File("other.icc"));
        const std::vector<Received> again = Drop(path);
        EXPECT_EQ(State(again, MsgProfileMgrCommand), "0");
        EXPECT_EQ(Texts(again, MsgProfileMgrColorantName, kClrt),
                  (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    }
}

// On a disk mounted read-only no right of the user's would let the file be written: the refusal
// says so instead of calling the file read-only for the user, and the file stays as it was.
TEST_F(ProfileStoreModuleTest, ASaveOnAReadOnlyDiskNamesTheDisk)
{
    const std::string folder = File("mounted");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string path = folder + "/printer.icc";
    ASSERT_TRUE(applibtest::WaitForEveryWorker()) << "work of earlier tests still runs";
    const tavik_test::MountSpaceOutcome outcome = tavik_test::RunInOwnMountSpace(
        [&]() -> std::string
        {
            const std::string cannot = tavik_test::MountScratch(folder);
            if (!cannot.empty())
                return cannot;
            if (!icctest::WriteCMYKPrinter(path))
                return "cannot write the profile";
            if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return "cannot mount the scratch disk read-only: " + std::string(std::strerror(errno));
            const std::string before = ReadFile(path);
            Open();
            Drop(path);
            Send(MsgProfileMgrHeaderField, id, 18, "Typed");
            const std::vector<Received> alerts = WithCode(Send(MsgProfileMgrCommand, id), MsgUIAlert);
            const std::string expected = "The profile printer.icc was not saved: the folder " + folder +
                                         " is on a disk that cannot be written.";
            if (alerts.size() != 1 || alerts[0].text != expected)
                return "the refusal was not \"" + expected + "\" but " +
                       (alerts.empty() ? std::string("none") : "\"" + alerts[0].text + "\"");
            if (ReadFile(path) != before)
                return "the file changed";
            return std::string();
        });
    if (!outcome.ran)
        GTEST_SKIP() << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
}

// The user interface asks about the changes of the profile shown before it leaves it; once another
// profile is shown they are given up whatever way it was left, and the profile shows its file again
// (its notes stay while the library runs).
TEST_F(ProfileStoreModuleTest, TheChangesOfAProfileLeftAreGivenUpByEveryRoute)
{
    const std::string path = File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    ASSERT_TRUE(folder.Put("notes.txt", "no profile"));
    const std::string before = ReadFile(path);
    Open();
    const struct
    {
        const char* route;
        std::function<void()> leave;
    } routes[] = {
        {"a click on another row",
         [&]
         {
             // Listed by name: printer.icc, srgb.icc.
             const std::vector<Received> fields = WithCode(Choose(1), MsgProfileMgrHeaderField);
             EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                                     [&](const Received& m)
                                     { return m.value == 20 && m.text == File("srgb.icc"); }));
         }},
        {"a drop on the list", [&] { Drop(File("srgb.icc")); }},
        {"a file opened", [&] { OpenProfileFile(File("srgb.icc")); }},
        {"a dropped file that is no profile", [&] { Drop(folder.File("notes.txt")); }},
        {"an opened file that is no profile", [&] { OpenProfileFile(folder.File("notes.txt")); }},
    };
    for (const auto& r : routes)
    {
        SCOPED_TRACE(r.route);
        Drop(path);
        Send(MsgProfileMgrHeaderField, id, 18, "Typed");
        Send(MsgProfileMgrNotes, id, -1, "A note");
        EXPECT_EQ(State(Send(MsgProfileMgrColorantName, id, 1, "Rubine", kClrt), MsgProfileMgrCommand), "1");
        r.leave();
        const std::vector<Received> back = Drop(path);
        EXPECT_EQ(State(back, MsgProfileMgrCommand), "0") << "nothing left to save";
        EXPECT_EQ(Texts(back, MsgProfileMgrColorantName, kClrt),
                  (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
        std::vector<std::string> description, notes;
        for (const Received& m : WithCode(back, MsgProfileMgrHeaderField))
            if (m.value == 18)
                description.push_back(m.text);
        for (const Received& m : WithCode(back, MsgProfileMgrNotes))
            notes.push_back(m.text);
        EXPECT_EQ(description, std::vector<std::string>{"Test CMYK printer"});
        EXPECT_EQ(notes, std::vector<std::string>{"A note"});
        EXPECT_EQ(ReadFile(path), before);
    }
    // The profile shown dropped again is not left: what was typed stays.
    Send(MsgProfileMgrHeaderField, id, 18, "Typed");
    EXPECT_EQ(State(Drop(path), MsgProfileMgrCommand), "1");
}

// A profile with other names (hard links) gets its new content under the name saved only, and the
// save says so, as every other save does; a save that fails says why and leaves the file whole.
TEST_F(ProfileStoreModuleTest, ASaveSaysWhatTheOtherNamesKeepAndWhyItFailed)
{
    const std::string path = File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    const std::string elsewhere = folder.File("other names");
    std::filesystem::create_directories(elsewhere);
    Open();
    const struct
    {
        int otherNames;
        std::string told; // after "Saved <path>"; empty: nothing is told
    } cases[] = {
        {0, ""},
        {1, ". Its other name (hard link) keeps the old content."},
        {2, ". Its other names (hard links) keep the old content."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.otherNames);
        std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) + std::chrono::milliseconds(10));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
        // Each write stamps the header with its own time: the other names keep this write's bytes.
        const std::string before = ReadFile(path);
        std::vector<std::string> links;
        for (int n = 0; n < c.otherNames; ++n)
        {
            links.push_back(elsewhere + "/name " + std::to_string(c.otherNames) + "-" + std::to_string(n) +
                            ".icc");
            ASSERT_EQ(::link(path.c_str(), links.back().c_str()), 0);
        }
        Drop(path);
        Send(MsgProfileMgrColorantName, id, 1, "Rubine", kClrt);
        const std::vector<Received> saved = Send(MsgProfileMgrCommand, id);
        EXPECT_EQ(State(saved, MsgProfileMgrCommand), "0");
        const std::vector<Received> told = WithCode(saved, MsgUIInfo);
        if (c.told.empty())
            EXPECT_TRUE(told.empty());
        else
        {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, "Saved " + path + c.told);
        }
        std::vector<std::string> names;
        icctest::ReadColorantTable(path, cmsSigColorantTableTag, names);
        EXPECT_EQ(names, (std::vector<std::string>{"Cyan", "Rubine", "Yellow", "Black"}));
        for (const std::string& link : links)
            EXPECT_EQ(ReadFile(link), before) << link;
    }

    // The file may not grow while it is replaced: the save fails, says why in an alert, and
    // offers the change still.
    Drop(path);
    Send(MsgProfileMgrColorantName, id, 2, "Gold", kClrt);
    const std::string kept = ReadFile(path);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = limit;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<Received> failed = Send(MsgProfileMgrCommand, id);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(State(failed, MsgProfileMgrCommand), "1");
    const std::vector<Received> alerts = WithCode(failed, MsgUIAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text.rfind("The profile printer.icc was not saved: it cannot be replaced: ", 0), 0u)
        << alerts[0].text;
    EXPECT_NE(alerts[0].text.find("file-size limit"), std::string::npos) << alerts[0].text;
    EXPECT_EQ(ReadFile(path), kept);
}

// A file the user gives as the reference profile or as the source of a colorant table and that is
// refused says why on the status line (at the next idle tick, as a refused opened file does).
TEST_F(ProfileStoreModuleTest, ARefusedReferenceOrColorantTableSaysWhy)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("printer.icc")));
    ASSERT_TRUE(icctest::WriteSRGB(folder.File("srgb.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(folder.File("two inks.icc"), false,
                                          {{"One", 50, 0, 0}, {"Two", 40, 0, 0}}));
    std::vector<uint8_t> sizeless = icctest::SRGBBytes();
    sizeless[0] = sizeless[1] = sizeless[2] = sizeless[3] = 0;
    ASSERT_TRUE(folder.Put("sizeless.icc", std::string(sizeless.begin(), sizeless.end())));
    Open();
    Drop(File("printer.icc"));
    const struct
    {
        const char* what;
        int32_t code;
        const char* file;
        std::string told;
    } cases[] = {
        {"a reference with a header size of 0", MsgProfileMgrReferenceProfile, "sizeless.icc",
         "\"sizeless.icc\" was not taken as the reference profile: the file is not an ICC profile."},
        {"a table from a profile without one", MsgProfileMgrLoadColorantTable, "srgb.icc",
         "No colorant table was taken from \"srgb.icc\": it has none."},
        {"a table of another channel count", MsgProfileMgrLoadColorantTable, "two inks.icc",
         "No colorant table was taken from \"two inks.icc\": it has 2 colorants, the profile 4 channels."},
        {"a table from a file with a header size of 0", MsgProfileMgrLoadColorantTable, "sizeless.icc",
         "No colorant table was taken from \"sizeless.icc\": the file "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<Received> answer = Send(c.code, 0, -1, folder.File(c.file).c_str(), kClrt);
        EXPECT_TRUE(WithCode(answer, MsgProfileMgrColorantRows).empty()) << "the table stays";
        EXPECT_TRUE(WithCode(answer, MsgProfileMgrReferenceProfile).empty()) << "the reference stays";
        const std::vector<Received> told = WithCode(Send(MsgIdle), MsgUIError);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].value, 0) << "the status line";
        EXPECT_EQ(told[0].text.substr(0, c.told.size()), c.told) << told[0].text;
        EXPECT_TRUE(WithCode(Send(MsgIdle), MsgUIError).empty()) << "told once";
    }
    EXPECT_EQ(State(Send(MsgRefresh, id), MsgProfileMgrCommand), "0") << "nothing was taken";
}

TEST_F(ProfileStoreModuleTest, ATableIsMadeFromTheSolidsOrTakenFromAProfileWithAsManyChannels)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("bare.icc"), false, {}));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("inked.icc")));
    Open();
    Drop(File("bare.icc"));

    // Made: the Lab of each ink alone at full strength, through the profile's own table.
    const std::vector<Received> made = Send(MsgProfileMgrCreateColorantTable, id, 0, "Create Table", kClrt);
    EXPECT_EQ(Texts(made, MsgProfileMgrColorantName, kClrt),
              (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    cmsHPROFILE bare = cmsOpenProfileFromFile(File("bare.icc").c_str(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM solids = cmsCreateTransform(bare, TYPE_CMYK_16, lab, TYPE_Lab_DBL,
                                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    std::vector<std::string> expected;
    for (int ink = 0; ink < 4; ++ink)
    {
        cmsUInt16Number device[4] = {0, 0, 0, 0};
        device[ink] = 0xFFFF;
        cmsCIELab value;
        cmsDoTransform(solids, device, &value, 1);
        expected.push_back(VDString::Format("%.2f %.2f %.2f", value.L, value.a, value.b).c_str());
    }
    cmsDeleteTransform(solids);
    cmsCloseProfile(lab);
    cmsCloseProfile(bare);
    EXPECT_EQ(Texts(made, MsgProfileMgrColorantPCS, kClrt), expected);
    EXPECT_EQ(State(made, MsgProfileMgrCommand), "1");

    // Taken from a listed source, and from a file by path.
    const std::vector<Received> listed = Send(MsgProfileMgrLoadColorantTable, id, 0, "", kClrt);
    EXPECT_EQ(Texts(listed, MsgProfileMgrColorantPCS, kClrt).front(), "55.00 -37.00 -50.00");
    ASSERT_TRUE(
        icctest::WriteCMYKPrinter(File("../away.icc"), false, {{"Only", 50, 0, 0}, {"Two", 40, 0, 0}}));
    EXPECT_TRUE(Send(MsgProfileMgrLoadColorantTable, id, -1, File("../away.icc").c_str(), kClrt).empty())
        << "two colorants for four channels";
    EXPECT_NE(Trace().find("2 colorants for 4 channels"), std::string::npos);
    const std::vector<Received> byPath =
        Send(MsgProfileMgrLoadColorantTable, 0, -1, File("inked.icc").c_str(), kClrt);
    EXPECT_EQ(Texts(byPath, MsgProfileMgrColorantName, kClrt).size(), 4u)
        << "a file dropped on the load button";
}

// A file asked to be opened by name (from the command line, or the open request) joins the list
// and is selected when it is a profile; otherwise it is refused aloud: on the next idle tick an
// error to everybody (a box, and the status line where the user is) with its name and reason, and
// the profile manager's details say the same. A file exactly its declared size is no file cut
// short.
TEST_F(ProfileStoreModuleTest, AFileOpenedByNameIsListedOrRefusedAloudWithItsReason)
{
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    const std::vector<uint8_t> whole = icctest::SRGBBytes();
    ASSERT_GT(whole.size(), 400u);
    const std::string size = std::to_string(whole.size());
    const auto put = [this](const char* name, const std::vector<uint8_t>& bytes)
    { return folder.Put(name, std::string(bytes.begin(), bytes.end())); };
    const struct
    {
        const char* what;
        const char* name;
        std::function<bool(const std::string& path)> write;
        std::string told; // after the file's name
    } cases[] = {
        {"cut short", "cut.icc",
         [&](const std::string&)
         {
             return put("cut.icc", std::vector<uint8_t>(whole.begin(),
                                                        whole.begin() + std::ptrdiff_t(whole.size() / 2)));
         },
         "\" was not opened: the file is cut short: it holds " + std::to_string(whole.size() / 2) +
             " of the " + size + " bytes its header declares."},
        {"a tag past the end", "tags.icc",
         [&](const std::string&)
         {
             std::vector<uint8_t> bytes = whole;
             return icctest::SetTagEntry(bytes, "desc", uint32_t(whole.size() - 8), 64) &&
                    put("tags.icc", bytes);
         },
         "\" was not opened: the file cannot be read: "},
        {"a damaged header exactly its declared size", "small.icc",
         [&](const std::string&)
         {
             std::vector<uint8_t> bytes(whole.begin(), whole.begin() + 100);
             bytes[0] = bytes[1] = bytes[2] = 0, bytes[3] = 100;
             return put("small.icc", bytes);
         },
         "\" was not opened: the file is not an ICC profile."},
        {"not a profile", "image.tif",
         [&](const std::string&) { return folder.Put("image.tif", "II*\0not really"); },
         "\" was not opened: the file is not an ICC profile."},
        {"no file", "gone.icc", [](const std::string&) { return true; },
         "\" was not opened: the file cannot be read."},
    };
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = (root / c.name).string();
        ASSERT_TRUE(c.write(path));
        const std::vector<Received> answer = OpenProfileFile(path);
        EXPECT_TRUE(WithCode(answer, MsgUIError).empty()) << "the box waits for the next idle tick";
        const std::vector<Received> fields = WithCode(answer, MsgProfileMgrHeaderField);
        EXPECT_TRUE(std::any_of(fields.begin(), fields.end(),
                                [&](const Received& r) { return r.value == 20 && r.text == path; }))
            << "the details name the file";
        const std::vector<Received> told = WithCode(Send(MsgIdle), MsgUIError);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].target, 0) << "to everybody: the box and the status line";
        const std::string expected = "\"" + std::string(c.name) + c.told;
        EXPECT_EQ(told[0].text.substr(0, expected.size()), expected) << told[0].text;
        EXPECT_TRUE(WithCode(Send(MsgIdle), MsgUIError).empty()) << "told once";
    }
    const std::vector<Received> opened = OpenProfileFile(File("srgb.icc"));
    EXPECT_EQ(WithCode(opened, MsgProfileMgrColorantRows).size(), 2u);
    EXPECT_TRUE(WithCode(Send(MsgIdle), MsgUIError).empty());
    // A flood of requests between two ticks: a few boxes, not one for each.
    for (int i = 0; i < 500; ++i)
        Send(MsgOpenFile, 0, 0, (root / "image.tif").c_str());
    std::vector<Received> flood = TickUntilSent({}, MsgUIError);
    for (int tick = 0; tick < 3; ++tick)
        for (const Received& m : Send(MsgIdle))
            flood.push_back(m);
    const size_t told = WithCode(flood, MsgUIError).size();
    EXPECT_GE(told, 1u);
    EXPECT_LE(told, 10u);
}

} // namespace

TEST_F(ProfileStoreModuleTest, TheListGoesOutEmptiedFirstThenRowByRowThenTheCounts)
{
    ASSERT_TRUE(icctest::WriteSRGB(File("b-screen.icc")));
    ASSERT_TRUE(icctest::WriteGray(File("A-grey.icc")));
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("c-printer.icc")));
    Start();
    const std::vector<Received> announce = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(announce.size(), 1u);
    id = announce[0].value;
    const std::vector<Received> sent = TickUntilWalked(20);
    std::vector<std::string> rows;
    for (const Received& r : sent)
    {
        if (r.code == MsgProfileMgrRows || r.code == MsgProfileMgrCounts)
        {
            EXPECT_EQ(r.target, id);
            rows.push_back(std::to_string(r.code) + ":" + std::to_string(r.value) + ":" + r.text + ":" +
                           std::to_string(r.value2));
        }
    }
    const std::vector<std::string> expected = {
        "5302:0::0",
        "5302:0:A-grey.icc\tmntr\tGRAY\tXYZ:0",
        "5302:0:b-screen.icc\tmntr\tRGB\tXYZ:0",
        "5302:0:c-printer.icc\tprtr\tCMYK\tLab:0",
        "5301:1::3",
        "5301:2::3",
        "5301:3::0", // nothing left out
    };
    EXPECT_EQ(rows, expected);

    // Asked again by the page (a second showing), the same list goes out; a row picks its profile.
    EXPECT_EQ(WithCode(Send(MsgProfileMgrSelection, 0), MsgProfileMgrRows).size(), 4u);
    EXPECT_FALSE(WithCode(Choose(2), MsgProfileMgrColorantRows).empty()) << "the printer's table";
    EXPECT_TRUE(Send(MsgProfileMgrSelection, id, 3).empty()) << "no fourth row";
}

// A row chosen makes no call into the file system on the thread that chose (the window's): the
// file is read on a worker and the profile shown on an idle tick after it; of two rows chosen
// before the first is shown, only the later one is shown.
TEST_F(ProfileStoreModuleTest, AChosenRowIsReadOnAWorkerAndOnlyTheLastChoiceIsShown)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("printer.icc")));
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    Open();
    const auto shownPaths = [](const std::vector<Received>& sent)
    {
        std::vector<std::string> paths;
        for (const Received& m : WithCode(sent, MsgProfileMgrHeaderField))
            if (m.value == 20)
                paths.push_back(m.text);
        return paths;
    };
    // Listed by name: printer.icc, srgb.icc.
    const char* names[] = {"printer.icc", "srgb.icc"};
    for (int64_t row : {1, 0, 1})
    {
        SCOPED_TRACE(row);
        std::vector<Received> sent;
        {
            tavik_test::FileCallCount count;
            sent = Send(MsgProfileMgrSelection, id, row);
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
        }
        EXPECT_TRUE(shownPaths(sent).empty()) << "shown once read";
        sent = TickUntil(sent, [&](const std::vector<Received>& all) { return !shownPaths(all).empty(); });
        EXPECT_EQ(shownPaths(sent), std::vector<std::string>{File(names[row])});
        EXPECT_TRUE(WithCode(sent, MsgUIAlert).empty());
    }
    Send(MsgProfileMgrSelection, id, 0);
    const std::vector<Received> sent = Choose(1);
    EXPECT_EQ(shownPaths(sent), std::vector<std::string>{File("srgb.icc")})
        << "the earlier choice is never shown";
}

// A file dropped on the list or opened by name is read, and examined for the list, on a worker as
// a chosen row is: the thread that sent it (the window's) makes no call into the file system, and
// the file is shown or refused with its reason on an idle tick after.
TEST_F(ProfileStoreModuleTest, ADroppedOrOpenedFileIsReadOnAWorker)
{
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    TempFolder elsewhere("elsewhere");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(elsewhere.File("printer.icc")));
    ASSERT_TRUE(elsewhere.Put("notes.txt", "no profile"));
    Open();
    const struct
    {
        const char* what;
        int32_t code;
        int64_t value;
        std::string path;
        const char* said; // the details' first line: the description, or why the file is refused
    } cases[] = {
        {"dropped", MsgProfileMgrSelection, -2, elsewhere.File("printer.icc"), "Test CMYK printer"},
        {"opened", MsgOpenFile, 0, elsewhere.File("printer.icc"), "Test CMYK printer"},
        {"dropped, no profile", MsgProfileMgrSelection, -2, elsewhere.File("notes.txt"),
         "The file is not an ICC profile."},
        {"opened, no profile", MsgOpenFile, 0, elsewhere.File("notes.txt"),
         "The file is not an ICC profile."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Choose(0); // srgb.icc shown first
        std::vector<Received> sent;
        {
            tavik_test::FileCallCount count;
            sent = Send(c.code, 0, c.value, c.path.c_str());
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
            // Nor do the ticks that show it.
            sent = TickUntilNamed(sent, c.path);
            for (const std::string& call : count.Calls())
                EXPECT_EQ(call.find("elsewhere"), std::string::npos) << call;
        }
        std::string said;
        for (const Received& m : WithCode(sent, MsgProfileMgrHeaderField))
            if (m.value == 18)
                said = m.text;
        EXPECT_EQ(said, c.said);
    }
}

// While a dropped file is read the profile shown stays the one the user works on: what is typed
// goes to it and stays with it. A row chosen before the read ends is what is shown, the dropped
// file joining the list all the same; a stop drops the read.
TEST_F(ProfileStoreModuleTest, WhileADroppedFileIsReadTheShownProfileKeepsWhatIsTypedAndALaterChoiceWins)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter(File("printer.icc")));
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    TempFolder elsewhere("elsewhere");
    ASSERT_TRUE(icctest::WriteLab(elsewhere.File("lab.icc")));
    const std::string dropped = elsewhere.File("lab.icc");
    Open();
    const auto field = [](const std::vector<Received>& sent, int64_t which)
    {
        std::vector<std::string> texts;
        for (const Received& m : WithCode(sent, MsgProfileMgrHeaderField))
            if (m.value == which)
                texts.push_back(m.text);
        return texts;
    };
    // Listed by name: printer.icc, srgb.icc.
    ASSERT_EQ(field(Choose(0), 20), std::vector<std::string>{File("printer.icc")});

    std::vector<Received> sent;
    {
        tavik_test::FileCallHold disk("elsewhere");
        sent = Send(MsgProfileMgrSelection, 0, -2, dropped.c_str());
        ASSERT_TRUE(disk.WaitHeld());
        Send(MsgProfileMgrHeaderField, id, 18, "Typed on the printer");
        for (const Received& m : Send(MsgIdle))
            sent.push_back(m);
        EXPECT_TRUE(field(sent, 20).empty()) << "nothing shown while the file is read";
    }
    sent = TickUntilNamed(sent, dropped);
    EXPECT_NE(field(sent, 18).back(), "Typed on the printer") << "the typing stays with the printer";
    EXPECT_EQ(field(Choose(1), 18), std::vector<std::string>{"Typed on the printer"}); // after lab.icc

    // A row chosen while a drop is read wins; the dropped file is listed all the same.
    ASSERT_TRUE(icctest::WriteGray(elsewhere.File("gray.icc")));
    {
        tavik_test::FileCallHold disk("gray.icc");
        sent = Send(MsgProfileMgrSelection, 0, -2, elsewhere.File("gray.icc").c_str());
        ASSERT_TRUE(disk.WaitHeld());
        for (const Received& m : Send(MsgProfileMgrSelection, id, 2)) // srgb.icc
            sent.push_back(m);
    }
    sent = TickUntil(sent,
                     [](const std::vector<Received>& all)
                     {
                         const std::vector<std::string> rows = Rows(all);
                         return std::find(rows.begin(), rows.end(), "gray.icc") != rows.end();
                     });
    sent = TickUntilNamed(sent, File("srgb.icc"));
    EXPECT_EQ(field(sent, 20), std::vector<std::string>{File("srgb.icc")}) << "the drop is never shown";

    // A stop while a drop is read: nothing is shown after it, and the read ends alone.
    ASSERT_TRUE(icctest::WriteSRGB(elsewhere.File("late.icc")));
    {
        tavik_test::FileCallHold disk("late.icc");
        Send(MsgProfileMgrSelection, 0, -2, elsewhere.File("late.icc").c_str());
        ASSERT_TRUE(disk.WaitHeld());
        Stop();
        EXPECT_EQ(disk.Passed(), 0) << "the stop waited for the read";
    }
    ASSERT_TRUE(WaitForWorkLeftRunning());
    EXPECT_EQ(Trace().find("late.icc"), std::string::npos);
}

// A row whose file changed after it was listed, where no watch reports it (a file dropped from
// another folder), is examined for the list and read on a worker: the details and the row tell of
// the file as it is now, and the window's thread looks at no file for it.
TEST_F(ProfileStoreModuleTest, ARowWhoseFileChangedSinceItWasListedIsTakenInOnAWorker)
{
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    TempFolder elsewhere("elsewhere");
    const std::string path = elsewhere.File("changing.icc");
    ASSERT_TRUE(icctest::WriteSRGB(path));
    Open();
    Drop(path); // listed: changing.icc, srgb.icc
    Choose(1);
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    std::vector<Received> sent;
    {
        tavik_test::FileCallCount count;
        sent = Choose(0);
        for (const std::string& call : count.Calls())
            EXPECT_EQ(call.find("changing.icc"), std::string::npos) << call;
    }
    EXPECT_TRUE(WithCode(sent, MsgUIAlert).empty());
    std::string description;
    for (const Received& m : WithCode(sent, MsgProfileMgrHeaderField))
        if (m.value == 18)
            description = m.text;
    EXPECT_EQ(description, "Test CMYK printer");
    std::string row;
    for (const Received& m : WithCode(sent, MsgProfileMgrRows))
        if (m.text.rfind("changing.icc\t", 0) == 0)
            row = m.text;
    EXPECT_NE(row.find("\tprtr\tCMYK\t"), std::string::npos) << "the row tells of the same file: " << row;
}
