// Profiles whose tags declare more than they hold, read the ways the library reads profiles: its
// list of the machine's profiles, a profile dropped on the profile manager, the ICC viewer's tag
// text and curve. None is read by LittleCMS, none keeps an idle tick or a message for a second,
// and LittleCMS never allocates more than a few megabytes on their account.
#include "ProfileStoreTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <cstdlib>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include "../support/CpuTime.h"
#include "HostileProfiles.h"
#include "IccTestProfiles.h"
#include "icc/IccProfileData.h"
#include "icc/IccTagTable.h"
#include "profiles/ProfileStore.h"

using namespace applibtest;

namespace
{
// LittleCMS's largest single allocation while one is alive (in its default context, the one the
// library's profile readers use).
class LargestAllocation
{
public:
    LargestAllocation()
    {
        Largest() = 0;
        static cmsPluginMemHandler plugin = {{cmsPluginMagicNumber, 2000, cmsPluginMemHandlerSig, nullptr},
                                             Malloc,
                                             Free,
                                             Realloc,
                                             nullptr,
                                             nullptr,
                                             nullptr};
        registered = cmsPlugin(&plugin) != 0;
    }
    ~LargestAllocation() { cmsUnregisterPlugins(); }
    bool Registered() const { return registered; }
    size_t Bytes() const { return Largest(); }

private:
    static std::atomic<size_t>& Largest()
    {
        static std::atomic<size_t> largest{0};
        return largest;
    }
    static void Note(size_t size)
    {
        size_t seen = Largest().load();
        while (size > seen && !Largest().compare_exchange_weak(seen, size))
        {
        }
    }
    static void* Malloc(cmsContext, cmsUInt32Number size)
    {
        Note(size);
        return std::malloc(size);
    }
    static void Free(cmsContext, void* block) { std::free(block); }
    static void* Realloc(cmsContext, void* block, cmsUInt32Number size)
    {
        Note(size);
        return std::realloc(block, size);
    }

    bool registered = false;
};

constexpr size_t kFewMegabytes = 8 << 20;
constexpr long kSecond = 1000;

// Milliseconds of processor time the step took on this thread: the work it did, which does not
// grow while the machine is busy.
template <typename Step> long Timed(Step step)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(tavik_test::CpuTimeOf(step)).count());
}

class HostileProfileReadTest : public ProfileStoreModuleTest
{
protected:
    void WriteProfiles()
    {
        ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
        const std::vector<hostile::Case> cases = hostile::Cases();
        for (size_t i = 0; i < cases.size(); ++i)
            Write(File(("hostile-" + std::to_string(i) + ".icc").c_str()),
                  hostile::Profile({{cases[i].tag, cases[i].bytes}}));
        // A folder full of copies, as a profile passed around collects.
        const hostile::Bytes copyright = hostile::Profile({{"cprt", hostile::Mluc(0x00F10000)}});
        for (int i = 0; i < 20; ++i)
            Write(File(("copy-" + std::to_string(i) + ".icc").c_str()), copyright);
    }
    static void Write(const std::string& path, const hostile::Bytes& bytes)
    {
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
};
} // namespace

TEST_F(HostileProfileReadTest, TheProfileListSkipsThemAndNoIdleTickWaits)
{
    WriteProfiles();
    LargestAllocation allocation;
    ASSERT_TRUE(allocation.Registered());
    Start();
    const std::vector<Received> announce = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(announce.size(), 1u);
    std::vector<Received> rows, counts;
    int tick = 0;
    for (UntilWalked more(20); more.More(); ++tick)
    {
        std::vector<Received> replies;
        EXPECT_LT(Timed([&] { replies = Send(MsgIdle); }), kSecond) << "tick " << tick;
        for (const Received& m : replies)
        {
            if (m.code == MsgProfileMgrRows && !m.text.empty())
                rows.push_back(m);
            if (m.code == MsgProfileMgrCounts && m.value == 1)
                counts.push_back(m);
        }
    }
    ASSERT_EQ(counts.size(), 1u) << "the walk has finished";
    EXPECT_EQ(counts[0].value2, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].text.find("srgb.icc"), std::string::npos) << rows[0].text;
    EXPECT_LT(allocation.Bytes(), kFewMegabytes);

    // Dropped on the list from elsewhere, one is refused as quickly, and says why.
    const std::string elsewhere = (root / "dropped.icc").string();
    Write(elsewhere, hostile::Profile({{"cprt", hostile::Mluc(0x00F10000)}}));
    EXPECT_LT(Timed([&] { Drop(elsewhere); }), kSecond);
    EXPECT_LT(allocation.Bytes(), kFewMegabytes);
    EXPECT_NE(Trace().find("dropped.icc cannot be read: its 'cprt' tag declares more data"),
              std::string::npos)
        << Trace();
}

TEST_F(HostileProfileReadTest, TheReadersSayWhyAndTheViewerStillShowsTheGoodTags)
{
    LargestAllocation allocation;
    ASSERT_TRUE(allocation.Registered());
    for (const hostile::Case& c : hostile::Cases())
    {
        SCOPED_TRACE(c.what);
        // The hostile tag among good ones: a white point and a curve.
        hostile::Bytes white = hostile::TypeBase("XYZ ");
        for (uint32_t v : {0x0000F6D6u, 0x00010000u, 0x0000D32Du})
            hostile::Put32(white, v);
        hostile::Bytes gamma = hostile::TypeBase("curv");
        hostile::Put32(gamma, 1);
        hostile::Put16(gamma, 0x0233);
        const std::string path = File("hostile.icc");
        Write(path, hostile::Profile({{"wtpt", white}, {c.tag, c.bytes}, {"gTRC", gamma}}));

        IccProfileData data;
        std::string reason;
        EXPECT_LT(Timed([&] { EXPECT_FALSE(ReadIccProfileData(path, true, data, &reason)); }), kSecond);
        EXPECT_NE(reason.find("declares more data than the profile holds"), std::string::npos) << reason;

        IccRawProfile raw;
        ASSERT_TRUE(ReadIccRawProfile(path, raw, &reason)) << reason;
        ASSERT_EQ(raw.tags.size(), 3u);
        std::string text;
        EXPECT_LT(Timed([&] { text = IccTagText(raw, 1); }), kSecond);
        EXPECT_EQ(text.rfind("The tag is not read: its '", 0), 0u) << text;
        EXPECT_EQ(IccCurveSamples(raw, 1, 64), "");
        EXPECT_NE(IccTagText(raw, 0).find("X 0.9642"), std::string::npos);
        EXPECT_NE(IccCurveSamples(raw, 2, 64), "");
    }
    EXPECT_LT(allocation.Bytes(), kFewMegabytes);
}

// A profile whose tag directory places a tag past its end, as a damaged copy of a system's sRGB
// profile has it: not listed from a walked folder, and, opened or dropped on the list, not listed
// either; the details name the file and say why.
TEST_F(HostileProfileReadTest, ATagPastTheEndKeepsAProfileOutOfTheListAndItsDetailsSayWhy)
{
    ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
    const std::vector<icctest::DamagedProfile> damaged = icctest::TagsPastTheEnd();
    for (size_t i = 0; i < damaged.size(); ++i)
        WriteFile(File(("damaged-" + std::to_string(i) + ".icc").c_str()),
                  std::string(damaged[i].bytes.begin(), damaged[i].bytes.end()));
    Open();
    const auto listed = [this](const std::vector<Received>& messages)
    {
        std::vector<std::string> rows;
        for (const Received& m : messages)
            if (m.code == MsgProfileMgrRows && !m.text.empty())
                rows.push_back(m.text.substr(0, m.text.find('\t')));
        return rows;
    };
    // The page asks for the list; the walk goes on in idle ticks; asked again, the list comes.
    Send(MsgProfileMgrSelection);
    TickUntilWalked(20);
    EXPECT_EQ(listed(Send(MsgProfileMgrSelection)), (std::vector<std::string>{"srgb.icc"}));

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        SCOPED_TRACE(damaged[i].what);
        const std::string path = (root / ("opened-" + std::to_string(i) + ".icc")).string();
        WriteFile(path, std::string(damaged[i].bytes.begin(), damaged[i].bytes.end()));
        const std::string why =
            "The file cannot be read: its '" + damaged[i].tag + "' tag reaches past the end of the profile.";
        for (const bool dropped : {false, true})
        {
            SCOPED_TRACE(dropped ? "dropped on the list" : "opened");
            const std::vector<Received> answer = dropped ? Drop(path) : OpenProfileFile(path);
            std::map<int64_t, std::string> fields;
            for (const Received& m : answer)
                if (m.code == MsgProfileMgrHeaderField && m.target == id)
                    fields[m.value] = m.text;
            EXPECT_EQ(fields[18], why);
            EXPECT_EQ(fields[20], path);
            EXPECT_EQ(listed(answer), (std::vector<std::string>{"srgb.icc"}));
        }
    }
    // One the walk passed over, opened from its folder: the walk kept no reason, the details do.
    std::map<int64_t, std::string> fields;
    for (const Received& m : OpenProfileFile(File("damaged-2.icc")))
        if (m.code == MsgProfileMgrHeaderField && m.target == id)
            fields[m.value] = m.text;
    EXPECT_EQ(fields[18], "The file cannot be read: its 'desc' tag reaches past the end of the profile.");
}

// A damaged profile named on the command line is opened before the profile manager's page exists:
// the page, once shown, still says why it is not listed.
TEST_F(HostileProfileReadTest, ADamagedProfileOpenedAtStartIsExplainedWhenThePageIsShown)
{
    const std::vector<icctest::DamagedProfile> damaged = icctest::TagsPastTheEnd();
    const std::string path = (root / "opened.icc").string();
    WriteFile(path, std::string(damaged[0].bytes.begin(), damaged[0].bytes.end()));
    Start();
    OpenProfileFile(path);
    const std::vector<Received> announce = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(announce.size(), 1u);
    std::map<int64_t, std::string> fields;
    for (const Received& m : Send(MsgRefresh, announce[0].value))
        if (m.code == MsgProfileMgrHeaderField)
            fields[m.value] = m.text;
    EXPECT_EQ(fields[18], "The file cannot be read: its 'rTRC' tag reaches past the end of the profile.");
    EXPECT_EQ(fields[20], path);
}
