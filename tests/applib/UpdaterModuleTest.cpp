// The stand-in's device-link updater with its batch jobs, through the library's entry points: the
// profile lists, the links found by their profile sequence, the rows with their updated names and
// reasons, and the rebuild that writes a link whose sequence names the new profile.
#include "AppLibTestSupport.h"
#include "../support/CpuTime.h"
#include "../support/FileCallCount.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <grp.h>
#include <pwd.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <lcms2.h>
#include <lcms2_plugin.h>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "colourmath/InkSavingLink.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "platform/PlatformAtomicFile.h"
#include "tools/OptimiserModule.h"
#include "profiles/WalkHoldForTests.h"
#include "tools/UpdaterModule.h"

using namespace applibtest;

namespace
{
namespace fs = std::filesystem;

// Mid grey through the link at path, or from the first profile to the second.
int GreyThrough(const std::string& path, const std::string& to = std::string())
{
    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    cmsHPROFILE output = to.empty() ? nullptr : cmsOpenProfileFromFile(to.c_str(), "r");
    cmsHTRANSFORM transform = cmsCreateTransform(link, TYPE_RGB_8, output, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(link);
    if (output)
        cmsCloseProfile(output);
    const unsigned char in[3] = {128, 128, 128};
    unsigned char out[3] = {0, 0, 0};
    cmsDoTransform(transform, in, out, 1);
    cmsDeleteTransform(transform);
    return out[1];
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<Received> Only(const std::vector<Received>& all, int32_t code, int64_t value2 = -99)
{
    std::vector<Received> some;
    for (const Received& r : all)
        if (r.code == code && (value2 == -99 || r.value2 == value2))
            some.push_back(r);
    return some;
}

class UpdaterModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        fs::create_directories(profiles);
        ASSERT_TRUE(icctest::WriteSRGB(P("office.icc")));
        ASSERT_TRUE(icctest::WriteDisplay(P("press v1.icc"), "Press", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay(P("press v2.icc"), "Press v2", 1.8));
        ASSERT_TRUE(icctest::WriteDisplay(P("other.icc"), "Other", 2.0));
        ASSERT_TRUE(icctest::WriteLink(P("office to press.icc"), {P("office.icc"), P("press v1.icc")},
                                       "office to press"));
        ASSERT_TRUE(icctest::WriteLink(P("office to other.icc"), {P("office.icc"), P("other.icc")},
                                       "office to other"));
        AddProfiles();
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        Start();
        // The start announcement, then the batch object.
        Send(MsgIdle);
        for (const Received& r : Send(MsgIdle))
            if (r.code == MsgBatchCreate)
                batch = r.value;
        ASSERT_NE(batch, 0);
        const auto created = Only(Send(MsgDLUpdaterCreate), MsgDLUpdaterCreate);
        ASSERT_EQ(created.size(), 1u);
        updater = created[0].value;
        lists = AskLists();
    }
    void TearDown() override
    {
        AppLibTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }
    // One message, as the shared Send, but it comes back once the updater has answered: the rows
    // and a run's jobs are made from what a worker looked at on the disk, on an idle tick after it.
    std::vector<Received> Send(int32_t code, int64_t target = 0, int64_t value = 0, const char* text = "",
                               int64_t value2 = 0)
    {
        std::vector<Received> sent = applibtest::Send(code, target, value, text, value2);
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (UpdaterModule::GetUnanswered() > 0)
        {
            if (std::chrono::steady_clock::now() > hang)
            {
                ADD_FAILURE() << "the updater never answered";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::vector<Received> tick = applibtest::Send(MsgIdle);
            sent.insert(sent.end(), tick.begin(), tick.end());
        }
        return WithoutLooking(sent);
    }
    // What the page showed while the rows were looked for (no row, nothing to start, and that the
    // links are looked for) left out where the rows came after it: the checks are of the answer.
    static std::vector<Received> WithoutLooking(const std::vector<Received>& sent)
    {
        const auto clears = [&sent](size_t i)
        { return sent[i].code == MsgDLUpdaterLists && sent[i].value == -1 && sent[i].value2 == 1; };
        const auto option = [&sent](size_t i, int64_t which)
        { return i < sent.size() && sent[i].code == MsgDLUpdaterOptions && sent[i].value == which; };
        std::vector<Received> answer;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            const bool later =
                std::any_of(sent.begin() + std::ptrdiff_t(i) + 1, sent.end(),
                            [](const Received& r)
                            { return r.code == MsgDLUpdaterLists && r.value == -1 && r.value2 == 1; });
            if (later && clears(i) && option(i + 1, 8) && option(i + 2, 9) &&
                sent[i + 2].text.rfind("Looking for device links in ", 0) == 0)
                i += 2;
            else
                answer.push_back(sent[i]);
        }
        return answer;
    }
    // Further profiles of a test, written before the library starts.
    virtual void AddProfiles() {}
    std::string P(const char* name) const { return (profiles / name).string(); }
    std::string P(const std::string& name) const { return (profiles / name).string(); }
    // The lists asked for: they come at once from the last walk, and again from the idle ticks
    // when the walk the request started has found something else.
    std::vector<Received> AskLists()
    {
        std::vector<Received> answer = Send(MsgDLUpdaterLists, updater);
        // A walk whose taking-in is held (as a busy machine holds it) has not reported yet.
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (walk_hold_for_tests::AnyHolding() && std::chrono::steady_clock::now() < hang)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::vector<Received> more = Send(MsgIdle);
            if (!Only(more, MsgDLUpdaterLists, 0).empty())
                answer = more;
        }
        for (UntilWalked tick(20); tick.More();)
        {
            const std::vector<Received> more = Send(MsgIdle);
            if (!Only(more, MsgDLUpdaterLists, 0).empty())
                answer = more;
        }
        return answer;
    }
    // The index of the profile's entry in the lists.
    int Entry(const char* name)
    {
        for (const Received& r : Only(lists, MsgDLUpdaterLists, 0))
            if (r.text == name)
                return int(r.value);
        ADD_FAILURE() << name;
        return -1;
    }
    std::vector<Received> Choose(int64_t which, const char* name)
    {
        return Send(MsgDLUpdaterOptions, updater, which, std::to_string(Entry(name)).c_str());
    }
    std::vector<std::string> RowTexts(const std::vector<Received>& answer)
    {
        std::vector<std::string> rows;
        for (const Received& r : Only(answer, MsgDLUpdaterLists, 1))
            if (r.value >= 0)
                rows.push_back(r.text);
        return rows;
    }

    static bool Ended(const std::vector<Received>& messages)
    {
        for (const Received& r : Only(messages, MsgDLUpdaterOptions))
            if (r.value == 1 && r.text == "0")
                return true;
        return false;
    }
    // Whether every job of the run in the messages has ended (full, stopped or failed) or was taken
    // off the batch list.
    static bool JobsSettled(const std::vector<Received>& messages)
    {
        std::map<int64_t, bool> settled;
        for (const Received& r : messages)
            if (r.code == MsgBatchJobs && r.target != 0 && r.value > 0)
                settled.emplace(r.value, false);
            else if (r.code == MsgBatchJobState && settled.count(r.value))
                settled[r.value] = r.value2 == 1000 || r.value2 == -2;
            else if (r.code == MsgBatchDelete && settled.count(r.value))
                settled[r.value] = true;
        return std::all_of(settled.begin(), settled.end(), [](const auto& job) { return job.second; });
    }
    // Idle ticks every 20 ms until pred holds of the messages; false, with a failure naming what,
    // when the batch stopped moving first: no job's state changed for a minute (a loaded machine
    // calculates no link that long), or every job had ended or left the list and the update still
    // went on for half a minute, though a work taken off the list ends within a second.
    bool TickUntil(std::vector<Received>& messages, const std::function<bool()>& pred, const char* what,
                   double* longest = nullptr)
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point moved = Clock::now();
        std::optional<Clock::time_point> settled;
        while (!pred())
        {
            const Clock::time_point now = Clock::now();
            if (now - moved > std::chrono::seconds(60))
            {
                ADD_FAILURE() << what << ": no job of the batch moved for a minute";
                return false;
            }
            if (!Ended(messages) && JobsSettled(messages))
            {
                if (!settled)
                    settled = now;
                else if (now - *settled > std::chrono::seconds(30))
                {
                    ADD_FAILURE() << what << ": every job of the run ended or left the batch list, yet the "
                                  << "update goes on: it counts a job as busy that no work will end";
                    return false;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const double before = tavik_test::ThreadMs();
            const auto tick = Send(MsgIdle);
            if (longest)
                *longest = std::max(*longest, tavik_test::ThreadMs() - before);
            if (!Only(tick, MsgBatchJobState).empty())
                moved = Clock::now();
            messages.insert(messages.end(), tick.begin(), tick.end());
        }
        return true;
    }
    // Idle ticks until the update has ended; the longest call's cost to the main thread.
    double TickUntilEnded(std::vector<Received>& messages)
    {
        double longest = 0;
        TickUntil(
            messages, [&] { return Ended(messages); }, "the update never ended", &longest);
        return longest;
    }
    // Whether the messages carry the job's state at the gauge (1000 done, -2 stopped or failed).
    static bool JobAt(const std::vector<Received>& messages, int64_t job, int64_t gauge)
    {
        for (const Received& r : Only(messages, MsgBatchJobState))
            if (r.value == job && r.value2 == gauge)
                return true;
        return false;
    }

    fs::path profiles;
    int64_t batch = 0, updater = 0;
    std::vector<Received> lists;
};

TEST_F(UpdaterModuleTest, ListsTheProfilesWithoutLinksAndADefaultTemplate)
{
    EXPECT_GT(updater, int64_t(1) << 32);
    std::vector<std::string> names;
    for (const Received& r : Only(lists, MsgDLUpdaterLists, 0))
        names.push_back(r.text);
    EXPECT_EQ(names,
              (std::vector<std::string>{"", "office.icc", "other.icc", "press v1.icc", "press v2.icc"}));
    std::vector<std::string> newNames;
    for (const Received& r : Only(lists, MsgDLUpdaterLists, 2))
        newNames.push_back(r.text);
    // The new profile list alike, and then no entry of it chosen.
    names.push_back("<EMPTY_SELECTION>");
    EXPECT_EQ(newNames, names);
    const auto spec = Only(lists, MsgFileSpec);
    ASSERT_EQ(spec.size(), 1u);
    EXPECT_EQ(spec[0].text, UpdaterModule::kDefaultTemplate);
}

// Two folders that each hold an "office.icc": both entries name their folder, the others do not.
class UpdaterSameNamesTest : public UpdaterModuleTest
{
protected:
    void AddProfiles() override
    {
        fs::create_directories(profiles / "more");
        ASSERT_TRUE(icctest::WriteGray(P("more/office.icc")));
    }
};

TEST_F(UpdaterSameNamesTest, AFileNameInTwoFoldersIsShownWithItsFolder)
{
    std::vector<std::string> names;
    for (const Received& r : Only(lists, MsgDLUpdaterLists, 0))
        names.push_back(r.text);
    const std::string first = "office.icc (" + profiles.string() + ")";
    const std::string second = "office.icc (" + (profiles / "more").string() + ")";
    EXPECT_NE(std::find(names.begin(), names.end(), first), names.end()) << first;
    EXPECT_NE(std::find(names.begin(), names.end(), second), names.end()) << second;
    EXPECT_EQ(std::count(names.begin(), names.end(), "office.icc"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "press v1.icc"), 1) << "a name of its own stays plain";
}

// Profiles that share a description are different profiles: a link's sequence names one of them by
// its ID, the one the profile has or, for one without, the one computed for it when the link was
// made. A description no other profile has names its profile, whatever its ID is now.
class UpdaterTwinTest : public UpdaterModuleTest
{
protected:
    void AddProfiles() override
    {
        ASSERT_TRUE(WriteDisplayWithId(P("twin a.icc"), "Twin", 2.0));
        ASSERT_TRUE(WriteDisplayWithId(P("twin b.icc"), "Twin", 2.6));
        ASSERT_TRUE(icctest::WriteDisplay(P("plain c.icc"), "Plain twin", 1.9));
        ASSERT_TRUE(icctest::WriteDisplay(P("plain d.icc"), "Plain twin", 2.5));
        // Made from a profile with an ID: the sequence carries that ID. Each link is made with the
        // second of its twins, so that the first found by its description is the wrong one.
        ASSERT_TRUE(icctest::WriteLink(P("to twin b.icc"), {P("office.icc"), P("twin b.icc")}, "to twin b"));
        // Made as the program makes links: a profile without an ID is named by the computed one.
        ASSERT_TRUE(
            icctest::WriteLink(P("to plain d.icc"), {P("office.icc"), P("plain d.icc")}, "to plain d"));
        ASSERT_TRUE(NameProfilesAsTheProgramDoes(P("to plain d.icc"), {P("office.icc"), P("plain d.icc")}));
        // A profile of a description of its own, saved again in its place after its link was made.
        ASSERT_TRUE(WriteDisplayWithId(P("alone.icc"), "Alone", 2.2));
        ASSERT_TRUE(icctest::WriteLink(P("to alone.icc"), {P("office.icc"), P("alone.icc")}, "to alone"));
        ASSERT_TRUE(WriteDisplayWithId(P("alone.icc"), "Alone", 2.3));
        // Copies under other names, the same bytes: the same profiles, listed apart.
        fs::copy_file(P("alone.icc"), P("alone copy.icc"));
        fs::copy_file(P("twin b.icc"), P("twin b copy.icc"));
        fs::copy_file(P("plain d.icc"), P("plain d copy.icc"));
    }
    static bool WriteDisplayWithId(const std::string& path, const char* description, double gamma)
    {
        if (!icctest::WriteDisplay(path, description, gamma))
            return false;
        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        return profile && cmsMD5computeID(profile) && icctest::Save(profile, path);
    }
    static bool NameProfilesAsTheProgramDoes(const std::string& link, const std::vector<std::string>& from)
    {
        std::vector<cmsHPROFILE> profiles;
        for (const std::string& path : from)
            profiles.push_back(cmsOpenProfileFromFile(path.c_str(), "r"));
        cmsHPROFILE handle = cmsOpenProfileFromFile(link.c_str(), "r");
        const bool named = handle && WriteProfileSequence(handle, profiles.data(), profiles.size());
        for (cmsHPROFILE profile : profiles)
            cmsCloseProfile(profile);
        return handle && icctest::Save(handle, link + ".new") && named &&
               std::rename((link + ".new").c_str(), link.c_str()) == 0;
    }
};

TEST_F(UpdaterTwinTest, ALinkIsFoundOnlyFromTheProfileItWasMadeWith)
{
    const struct
    {
        const char* old;
        const char* link; // the one link found, or none
    } cases[] = {{"twin a.icc", nullptr},
                 {"twin b.icc", "to twin b.icc"},
                 {"plain c.icc", nullptr},
                 {"plain d.icc", "to plain d.icc"},
                 {"alone.icc", "to alone.icc"},
                 {"alone copy.icc", "to alone.icc"},
                 {"twin b copy.icc", "to twin b.icc"},
                 {"plain d copy.icc", "to plain d.icc"}};
    for (const auto& c : cases)
    {
        const std::vector<std::string> rows = RowTexts(Choose(2, c.old));
        if (!c.link)
        {
            EXPECT_TRUE(rows.empty()) << c.old << ": " << (rows.empty() ? "" : rows[0]);
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << c.old;
        EXPECT_EQ(rows[0].substr(0, rows[0].find('\t', 2)), "1\t" + P(c.link)) << c.old;
    }
}

// A rebuild keeps the very profiles the link was made with, not others of their description.
TEST_F(UpdaterTwinTest, ARebuildKeepsTheTwinTheLinkWasMadeWith)
{
    Choose(2, "office.icc");
    Choose(3, "press v2.icc");
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    TickUntilEnded(messages);
    for (const char* twin : {"twin b", "plain d"})
    {
        const std::string rebuilt = P("to " + std::string(twin) + " updated.icc");
        ASSERT_TRUE(fs::exists(rebuilt)) << rebuilt;
        EXPECT_NEAR(GreyThrough(rebuilt), GreyThrough(P("press v2.icc"), P(std::string(twin) + ".icc")), 1)
            << twin;
    }
}

TEST_F(UpdaterModuleTest, AskingForTheListsNeverWalksTheFoldersInsideTheMessage)
{
    ASSERT_TRUE(icctest::WriteGray(P("late.icc")));
    const auto names = [](const std::vector<Received>& answer)
    {
        std::vector<std::string> found;
        for (const Received& r : Only(answer, MsgDLUpdaterLists, 0))
            found.push_back(r.text);
        return found;
    };
    const std::vector<std::string> before{"", "office.icc", "other.icc", "press v1.icc", "press v2.icc"};
    EXPECT_EQ(names(applibtest::Send(MsgDLUpdaterLists, updater)), before) << "the last walk's list at once";
    std::vector<Received> relisted;
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    for (int tick = 0; (tick < 20 || walk_hold_for_tests::AnyHolding()) && relisted.empty() &&
                       std::chrono::steady_clock::now() < hang;
         ++tick)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        relisted = Only(Send(MsgIdle), MsgDLUpdaterLists, 0);
    }
    // The old profile chosen before (the first entry then) stays chosen: its entry is selected.
    ASSERT_FALSE(relisted.empty());
    EXPECT_EQ(relisted.back().value, 1);
    EXPECT_EQ(relisted.back().text, "");
    relisted.pop_back();
    EXPECT_EQ(names(relisted), (std::vector<std::string>{"", "late.icc", "office.icc", "other.icc",
                                                         "press v1.icc", "press v2.icc"}));
    for (UntilWalked tick(5); tick.More();)
        EXPECT_TRUE(Only(Send(MsgIdle), MsgDLUpdaterLists).empty()) << "sent once";
}

TEST_F(UpdaterModuleTest, FindsTheLinksWhoseSequenceNamesTheOldProfile)
{
    const auto rows = Choose(2, "press v1.icc");
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"1\t" + P("office to press.icc") + "\t" +
                                                        P("office to press updated.icc") + "\t"}));
    const auto options = Only(rows, MsgDLUpdaterOptions);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].value, 8);
    EXPECT_EQ(options[0].text, "0") << "no new profile yet";
    EXPECT_EQ(options[1].value, 9);

    // A new profile of another colour space cannot replace it: the row says why.
    EXPECT_EQ(Only(Choose(3, "press v2.icc"), MsgDLUpdaterOptions)[0].text, "1");
    ASSERT_TRUE(icctest::WriteGray(P("grey.icc")));
    lists = AskLists();
    Choose(2, "press v1.icc");
    const auto grey = RowTexts(Choose(3, "grey.icc"));
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_NE(grey[0].find("colour space differs"), std::string::npos) << grey[0];
    EXPECT_EQ(grey[0][0], '0') << "not ticked";
    // The library unticks what the user ticks on such a row.
    const auto untick = Only(Send(MsgDLUpdaterOptions, updater, 7, "0\t1"), MsgDLUpdaterOptions);
    ASSERT_FALSE(untick.empty());
    EXPECT_EQ(untick[0].text, "0\t0");
    // Rows outside the list are ignored.
    EXPECT_EQ(Only(Send(MsgDLUpdaterOptions, updater, 7, "7\t1"), MsgDLUpdaterOptions).size(), 0u);
}

// A machine of many profiles: 6,000 copies of one, the user's own profile after them by name, and
// a link made from it; and damaged copies of an sRGB profile, each with a tag past its end.
class UpdaterManyProfilesTest : public UpdaterModuleTest
{
protected:
    static constexpr int kCopies = 6000;
    void AddProfiles() override
    {
        ASSERT_TRUE(icctest::WriteDisplay(P("copy.icc"), "Copy", 2.2));
        const std::string copy = ReadFile(P("copy.icc"));
        fs::remove(P("copy.icc"));
        for (int i = 0; i < kCopies; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "p %04d.icc", i);
            WriteFile(P(name), copy);
        }
        ASSERT_TRUE(icctest::WriteDisplay(P("zz mine.icc"), "Mine", 1.9));
        ASSERT_TRUE(
            icctest::WriteLink(P("zz mine to office.icc"), {P("zz mine.icc"), P("office.icc")}, "mine"));
        const std::vector<icctest::DamagedProfile> damaged = icctest::TagsPastTheEnd();
        for (size_t i = 0; i < damaged.size(); ++i)
            WriteFile(P("damaged " + std::to_string(i) + ".icc"),
                      std::string(damaged[i].bytes.begin(), damaged[i].bytes.end()));
    }
    // The entries of a list (0 old, 2 new) the last answer filled it with.
    static std::vector<std::string> Entries(const std::vector<Received>& answer, int64_t list)
    {
        std::vector<std::string> names;
        for (const Received& r : Only(answer, MsgDLUpdaterLists, list))
            if (r.value >= 0 && !r.text.empty())
                names.push_back(r.text);
        return names;
    }
};

TEST_F(UpdaterManyProfilesTest, EveryProfileOfTheStoreIsOfferedAndTheLastByNameIsChosen)
{
    // The walk of the folder goes on in idle ticks; the lists follow it.
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Entries(lists, 0).size() < size_t(kCopies) + 5 && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<Received> more = Send(MsgIdle);
        if (!Only(more, MsgDLUpdaterLists, 0).empty())
            lists = more;
    }
    lists = Send(MsgDLUpdaterLists, updater);
    for (const int64_t list : {0, 2})
    {
        SCOPED_TRACE(list);
        const std::vector<std::string> names = Entries(lists, list);
        // office, other, the copies, press v1 and v2, and the user's own: no link, no damaged file.
        ASSERT_EQ(names.size(), size_t(kCopies) + 5);
        EXPECT_EQ(names.back(), "zz mine.icc");
        for (const std::string& name : names)
            EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
    // Chosen, the last one finds its link, and as the new profile it makes the link startable.
    const auto rows = Choose(2, "zz mine.icc");
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"1\t" + P("zz mine to office.icc") + "\t" +
                                                        P("zz mine to office updated.icc") + "\t"}));
    EXPECT_EQ(Only(Choose(3, "zz mine.icc"), MsgDLUpdaterOptions)[0].text, "1");
}

// A profile moved away, or cut short, after the lists were made: choosing it, or having chosen
// it, says that it is gone or can no longer be read; no other profile takes its place as the old
// one, and it leaves the lists.
TEST_F(UpdaterModuleTest, AChosenProfileWhoseFileIsGoneOrDamagedIsSaidSoAndNotReplaced)
{
    const fs::path away = root / "away";
    fs::create_directories(away);
    const std::string bytes = ReadFile(P("press v1.icc"));
    struct Case
    {
        const char* what;
        bool chosenBefore; // chosen as the old profile before its file goes
        bool cutShort;     // else moved away
        const char* alert; // how the alert starts
    };
    const char* const gone = "\"press v1.icc\" is no longer there: it was taken off the list.";
    const char* const damaged = "\"press v1.icc\" can no longer be read (the file ";
    for (const Case c :
         {Case{"chosen after it went", false, false, gone}, Case{"chosen before it went", true, false, gone},
          Case{"chosen after it was cut short", false, true, damaged},
          Case{"chosen before it was cut short", true, true, damaged}})
    {
        SCOPED_TRACE(c.what);
        fs::remove(away / "press v1.icc");
        WriteFile(P("press v1.icc"), bytes);
        for (UntilWalked tick(20); tick.More();)
            Send(MsgIdle);
        lists = AskLists();
        const int entry = Entry("press v1.icc");
        if (c.chosenBefore)
        {
            ASSERT_EQ(RowTexts(Choose(2, "press v1.icc")).size(), 1u);
        }
        if (c.cutShort)
            WriteFile(P("press v1.icc"), bytes.substr(0, 100)); // as a program cuts it
        else
            fs::rename(P("press v1.icc"), away / "press v1.icc");
        std::vector<Received> sent;
        if (!c.chosenBefore)
            sent = Send(MsgDLUpdaterOptions, updater, 2, std::to_string(entry).c_str());
        for (UntilWalked tick(20); tick.More();)
            for (const Received& r : Send(MsgIdle))
                sent.push_back(r);
        const auto alerts = Only(sent, MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text.rfind(c.alert, 0), 0u) << alerts[0].text;
        for (const Received& r : Only(sent, MsgDLUpdaterLists, 0))
        {
            EXPECT_NE(r.text, "press v1.icc") << "it leaves the lists";
            if (r.value >= 0 && r.text.empty())
                ADD_FAILURE() << "entry " << r.value << " chosen as the old profile in its place";
        }
        const auto rows = Only(sent, MsgDLUpdaterLists, 1);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().value, -1) << "no rows: no old profile";
    }
}

TEST_F(UpdaterModuleTest, LinksThatJoinTheFoldersLaterAreReadInIdleTicksAndTheirRowsFollow)
{
    // Forty links that do not name the old profile, and one more that does, after them.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(icctest::WriteLink(P(("a" + std::to_string(100 + i) + ".icc").c_str()),
                                       {P("other.icc"), P("press v2.icc")}, "filler"));
    ASSERT_TRUE(
        icctest::WriteLink(P("zz office to press.icc"), {P("office.icc"), P("press v1.icc")}, "again"));
    applibtest::Send(MsgDLUpdaterLists, updater); // a new walk, which goes on in idle ticks
    std::vector<std::string> rows = RowTexts(Choose(2, "press v1.icc"));
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (rows.size() < 2 && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto more = Only(Send(MsgIdle), MsgDLUpdaterLists, 1);
        if (!more.empty())
            rows = RowTexts(more);
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find("zz office to press.icc"), std::string::npos) << rows[1];
    for (UntilWalked tick(5); tick.More();)
        EXPECT_TRUE(Only(Send(MsgIdle), MsgDLUpdaterLists, 1).empty()) << "sent once";
}

// The window's thread looks at no file for the lists, a choice, the rows asked for again or
// another naming, nor for Start: the links' sequences, the profiles' IDs and whether the files are
// there are read on a worker, and the answer comes on an idle tick after it. Meanwhile the page
// shows no row of another choice and nothing to start, only that the links are looked for.
TEST_F(UpdaterModuleTest, ListsChoicesAndStartLookAtNoFileOnTheWindowsThread)
{
    const std::string entryOld = std::to_string(Entry("press v1.icc"));
    const std::string entryNew = std::to_string(Entry("press v2.icc"));
    struct Step
    {
        const char* what;
        int32_t code;
        int64_t value;
        std::string text;
        int64_t list;
        bool looks; // the rows are found again: none is shown meanwhile
    };
    const std::vector<Step> steps{
        {"the lists", MsgDLUpdaterLists, 0, "", 0, true},
        {"the old profile", MsgDLUpdaterOptions, 2, entryOld, 0, true},
        {"the new profile", MsgDLUpdaterOptions, 3, entryNew, 0, true},
        {"the rows again", MsgDLUpdaterLists, 0, "", 1, true},
        {"another naming", MsgDLUpdaterOptions, 6, "$[Profile] new", 0, true},
        {"Start", MsgDLUpdaterOptions, 1, "1", 0, false},
    };
    std::vector<Received> all;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        std::vector<Received> answer;
        {
            tavik_test::FileCallCount count;
            answer = applibtest::Send(step.code, updater, step.value, step.text.c_str(), step.list);
            // The walk the lists start reads the kernel's table of mounts, which no disk holds.
            std::vector<std::string> calls;
            for (const std::string& call : count.Calls())
                if (call.find(" /proc/self/") == std::string::npos)
                    calls.push_back(call);
            EXPECT_EQ(calls, std::vector<std::string>());
        }
        if (step.looks)
        {
            EXPECT_TRUE(RowTexts(answer).empty());
            const auto options = Only(answer, MsgDLUpdaterOptions);
            ASSERT_GE(options.size(), 2u);
            EXPECT_EQ(options.end()[-2].value, 8);
            EXPECT_EQ(options.end()[-2].text, "0") << "nothing to start before the rows are shown";
            EXPECT_EQ(options.back().value, 9);
            EXPECT_EQ(options.back().text.rfind("Looking for device links in ", 0), 0u)
                << options.back().text;
        }
        // The idle ticks until the answer: the store's own watch of its folders aside, nothing of
        // the links and profiles is looked at on this thread either.
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (UpdaterModule::GetUnanswered() > 0 && std::chrono::steady_clock::now() < hang)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tavik_test::FileCallCount count;
            const std::vector<Received> tick = applibtest::Send(MsgIdle);
            answer.insert(answer.end(), tick.begin(), tick.end());
            for (const std::string& call : count.Calls())
                EXPECT_EQ(call.find(".icc"), std::string::npos) << call;
        }
        ASSERT_EQ(UpdaterModule::GetUnanswered(), 0) << "no answer";
        all.insert(all.end(), answer.begin(), answer.end());
    }
    const std::vector<std::string> rows = RowTexts(all);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "1\t" + P("office to press.icc") + "\t" + P("office to press new.icc") + "\t");
    const auto jobs = Only(all, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].text, P("office to press new.icc"));
    {
        // The link written joins the lists as the job's worker found it: the run's end looks at
        // it no more on this thread than the ticks before did.
        tavik_test::FileCallCount count;
        TickUntilEnded(all);
        for (const std::string& call : count.Calls())
            EXPECT_EQ(call.find("office to press new.icc"), std::string::npos) << call;
    }
    EXPECT_TRUE(fs::exists(P("office to press new.icc")));
}

TEST_F(UpdaterModuleTest, StartRebuildsEachTickedLinkAsABatchJob)
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    const auto started = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto jobs = Only(started, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].target, batch);
    EXPECT_EQ(jobs[0].text, P("office to press updated.icc"));
    EXPECT_GT(jobs[0].value, int64_t(1) << 32);
    EXPECT_EQ(Only(started, MsgBatchJobColumns)[0].text, "RGB > RGB");
    std::vector<std::string> button;
    for (const Received& r : Only(started, MsgDLUpdaterOptions))
        if (r.value == 1)
            button.push_back(r.text);
    EXPECT_EQ(button, std::vector<std::string>{"1"}) << "running";

    // The rebuild runs on a worker: its gauge rises from the start to full, never back.
    std::vector<Received> messages = started;
    TickUntilEnded(messages);
    std::vector<int64_t> progress;
    for (const Received& r : Only(messages, MsgBatchJobState))
        progress.push_back(r.value2);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.back(), 1000);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << i;
    EXPECT_TRUE(Ended(messages));

    const std::string rebuilt = P("office to press updated.icc");
    ASSERT_TRUE(fs::exists(rebuilt));
    EXPECT_EQ(ModeOf(rebuilt), 0666u & ~mask) << "a new link is as public as any new file";
    EXPECT_EQ(icctest::SequenceOf(rebuilt), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    EXPECT_EQ(icctest::SequenceOf(P("office to press.icc")), (std::vector<std::string>{"Test sRGB", "Press"}))
        << "the old link is untouched";
    // The rebuilt link maps as the sequence with the new profile does, not as the old link.
    const int direct = GreyThrough(P("office.icc"), P("press v2.icc"));
    EXPECT_NEAR(GreyThrough(rebuilt), direct, 1);
    EXPECT_GT(std::abs(GreyThrough(P("office to press.icc")) - direct), 10);
    // No temporary file stays behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(profiles))
        files += entry.path().string().find(".tmp-") == std::string::npos ? 1 : 100;
    EXPECT_EQ(files, 7);
}

TEST_F(UpdaterModuleTest, OverwriteAfterACopyKeepsTheOldLinkBeside)
{
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    const auto rows = RowTexts(Send(MsgDLUpdaterOptions, updater, 5, "6"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "1\t" + P("office to press.icc") + "\t" + P("office to press.icc") + "\t");
    const std::string before = ReadFile(P("office to press.icc"));
    // A link others may read stays one; the copy may be read by whom the link may, whatever the
    // umask.
    ASSERT_EQ(::chmod(P("office to press.icc").c_str(), 0644), 0);
    const mode_t mask = ::umask(002);
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    TickUntilEnded(messages);
    ::umask(mask);
    EXPECT_EQ(icctest::SequenceOf(P("office to press.icc")),
              (std::vector<std::string>{"Test sRGB", "Press v2"}));
    EXPECT_EQ(ReadFile(P("office to press copy.icc")), before);
    EXPECT_EQ(ModeOf(P("office to press.icc")), 0644u);
    EXPECT_EQ(ModeOf(P("office to press copy.icc")), 0644u);
}

// The copy made before overwriting keeps the group of the link, as every replaced file does: a
// link the group adm may read gives a copy that group may read, not one of the user's group. A
// user who cannot give the copy that group gets no copy, and the link stays as it was.
TEST_F(UpdaterModuleTest, TheCopyBeforeOverwritingKeepsTheGroupOfTheLink)
{
    const passwd* nobody = ::getpwnam("nobody");
    const group* adm = ::getgrnam("adm");
    if (::geteuid() != 0 || !nobody || !adm)
        GTEST_SKIP() << "needs the super-user, the user nobody and the group adm";
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    ASSERT_EQ(RowTexts(Send(MsgDLUpdaterOptions, updater, 5, "6")).size(), 1u);
    const std::string link = P("office to press.icc"), copy = P("office to press copy.icc");
    const std::string before = ReadFile(link);
    ASSERT_EQ(::chown(link.c_str(), 0, adm->gr_gid), 0);
    ASSERT_EQ(::chmod(link.c_str(), 0640), 0);
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    TickUntilEnded(messages);
    EXPECT_EQ(icctest::SequenceOf(link), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    EXPECT_EQ(ReadFile(copy), before);
    for (const std::string& path : {link, copy})
    {
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_uid, 0u) << path;
        EXPECT_EQ(info.st_gid, adm->gr_gid) << path;
        EXPECT_EQ(info.st_mode & 07777, 0640u) << path;
    }

    // nobody owns the folder and the link, but is not of the group adm.
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const fs::path theirs = root / "theirs";
    fs::create_directories(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    UpdaterModule::Row row;
    row.link = row.updated = (theirs / "kept.icc").string();
    ASSERT_TRUE(icctest::WriteLink(row.link, {P("office.icc"), P("press v1.icc")}, "kept"));
    ASSERT_EQ(::chown(row.link.c_str(), nobody->pw_uid, adm->gr_gid), 0);
    ASSERT_EQ(::chmod(row.link.c_str(), 0640), 0);
    const std::string theirsBefore = ReadFile(row.link);
    row.sequence = {P("office.icc"), P("press v1.icc")};
    row.replaced = 1;
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(99);
        const std::string reason = UpdaterModule::Relink(
            row, P("press v2.icc"), UpdaterModule::kOverwrite | UpdaterModule::kCopyFirst);
        std::fprintf(stderr, "as nobody: \"%s\"\n", reason.c_str());
        ::_exit(reason.rfind("The copy of the link cannot be made: the group of ", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as nobody is refused for the copy's group";
    EXPECT_FALSE(fs::exists(theirs / "kept copy.icc"));
    EXPECT_EQ(ReadFile(row.link), theirsBefore);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(theirs))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary file stays";
}

// A link its user may not write is refused before anything is written, with or without the copy
// first: no copy beside it, the link as it was, and the reason. Run as the super-user, the
// rebuild runs as nobody in a folder of nobody's, on a link of root's; otherwise on a link of the
// user's own made read-only.
TEST_F(UpdaterModuleTest, ALinkItsUserMayNotWriteIsNeitherCopiedNorReplaced)
{
    const passwd* nobody = ::getpwnam("nobody");
    const bool asNobody = ::geteuid() == 0;
    if (asNobody && !nobody)
        GTEST_SKIP() << "needs the user nobody";
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const fs::path folder = root / "theirs";
    fs::create_directories(folder);
    if (asNobody)
    {
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    for (const int flags :
         {int(UpdaterModule::kOverwrite), UpdaterModule::kOverwrite | UpdaterModule::kCopyFirst})
    {
        UpdaterModule::Row row;
        row.link = row.updated = (folder / "kept.icc").string();
        ASSERT_TRUE(icctest::WriteLink(row.link, {P("office.icc"), P("press v1.icc")}, "kept"));
        // root's, of nobody's group, which the copy could keep: only the look at the link stops it.
        if (asNobody)
        {
            ASSERT_EQ(::chown(row.link.c_str(), 0, nobody->pw_gid), 0);
        }
        ASSERT_EQ(::chmod(row.link.c_str(), asNobody ? 0644 : 0444), 0);
        const std::string before = ReadFile(row.link);
        row.sequence = {P("office.icc"), P("press v1.icc")};
        row.replaced = 1;
        const std::string expected =
            "The device link was not written: " + row.link + " is read-only for you: it was not replaced.";
        const auto rebuild = [&]
        {
            const std::string reason = UpdaterModule::Relink(row, P("press v2.icc"), flags);
            std::fprintf(stderr, "flags %d: \"%s\"\n", flags, reason.c_str());
            return reason == expected ? 0 : 1;
        };
        if (asNobody)
        {
            const pid_t child = ::fork();
            if (child == 0)
            {
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                    ::setuid(nobody->pw_uid) != 0)
                    ::_exit(99);
                ::_exit(rebuild());
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "flags " << flags;
        }
        else
            EXPECT_EQ(rebuild(), 0) << "flags " << flags;
        EXPECT_EQ(ReadFile(row.link), before) << "flags " << flags;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"kept.icc"}) << "flags " << flags;
        fs::remove(row.link);
    }
}

TEST_F(UpdaterModuleTest, ATemplateChosenInTheNamingDialogNamesTheRowsAskedForAfterIt)
{
    Choose(2, "press v1.icc");
    // The dialog's choice goes to the naming templates; the page then asks for the rows again.
    Send(MsgFileSpec, updater, 0, "$[Profile] for v2");
    const auto rows = RowTexts(Send(MsgDLUpdaterLists, updater, 0, "", 1));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(P("office to press for v2.icc")), std::string::npos) << rows[0];
    // A template typed afterwards wins until the dialog chooses again.
    Send(MsgDLUpdaterOptions, updater, 6, "$[Profile] typed");
    const auto again = RowTexts(Send(MsgDLUpdaterLists, updater, 0, "", 1));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].find(P("office to press typed.icc")), std::string::npos) << again[0];
}

// The links a user has of one CMYK printer: a link to the screen and a proof link into the
// printer (Device Link), an ink-saving link of it (Save Ink, which names the printer once), and an
// iteration of the first and of the ink-saving link (each names what its source names). The new
// printer profile has device-to-colour tables only: a link into it cannot be made.
struct RecalculateMode
{
    const char* name;
    const char* flags; // the naming flags the page sends
    bool overwrite;
};

class UpdaterLinksOfOnePrinterTest : public UpdaterModuleTest,
                                     public ::testing::WithParamInterface<RecalculateMode>
{
protected:
    void AddProfiles() override
    {
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("printer a.icc"), "Printer A", 0.8, 5, 9));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(P("printer b.icc")));
        const std::string printer = ReadFile(P("printer b.icc"));
        cmsHPROFILE b = cmsOpenProfileFromMem(printer.data(), cmsUInt32Number(printer.size()));
        ASSERT_NE(b, nullptr);
        icctest::SetDescription(b, "Printer B");
        ASSERT_TRUE(cmsMD5computeID(b) && icctest::Save(b, P("printer b.icc")));
        ASSERT_TRUE(
            icctest::WriteLink(P("a to office.icc"), {P("printer a.icc"), P("office.icc")}, "a to office"));
        ASSERT_TRUE(
            icctest::WriteLink(P("office to a.icc"), {P("office.icc"), P("printer a.icc")}, "office to a"));
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(MakeInkSavingLink(P("printer a.icc"), 0.5, "a saving", true, bytes, reason)) << reason;
        WriteFile(P("a saving.icc"), std::string(bytes.begin(), bytes.end()));
        for (const char* source : {"a to office", "a saving"})
        {
            const std::string name = std::string(source) + " iterated";
            ASSERT_TRUE(
                OptimiserModule::CopyLink(P(std::string(source) + ".icc"), name.c_str(), true, bytes, reason))
                << reason;
            WriteFile(P(name + ".icc"), std::string(bytes.begin(), bytes.end()));
        }
    }

    struct RowState
    {
        bool ticked;
        std::string message;
        bool operator==(const RowState& other) const
        {
            return ticked == other.ticked && message == other.message;
        }
        friend std::ostream& operator<<(std::ostream& out, const RowState& row)
        {
            return out << (row.ticked ? "ticked" : "unticked") << " \"" << row.message << "\"";
        }
    };
    // The rows of the last listing in the messages, by the link's file name.
    static std::map<std::string, RowState> LastRows(const std::vector<Received>& messages)
    {
        std::map<std::string, RowState> rows;
        for (const Received& r : Only(messages, MsgDLUpdaterLists, 1))
        {
            if (r.value == -1)
            {
                rows.clear();
                continue;
            }
            const size_t link = r.text.find('\t') + 1;
            const size_t updated = r.text.find('\t', link) + 1;
            const size_t message = r.text.find('\t', updated) + 1;
            // The message, without the field that says what it is.
            const std::string said = r.text.substr(message, r.text.find('\t', message) - message);
            rows[fs::path(r.text.substr(link, updated - 1 - link)).filename().string()] =
                RowState{r.text[0] == '1', said};
        }
        return rows;
    }
    // Whether the last listing in the messages lets Start run.
    static bool Startable(const std::vector<Received>& messages)
    {
        std::string last;
        for (const Received& r : Only(messages, MsgDLUpdaterOptions))
            if (r.value == 8)
                last = r.text;
        return last == "1";
    }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(profiles))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
};

std::ostream& operator<<(std::ostream& out, const RecalculateMode& mode)
{
    return out << mode.name;
}

// Every row either goes into the run or says why it cannot, before and after it; the run rebuilds
// what it can, puts the reason of each failure on its row, and says how many of each there were;
// the user's ticks stay, and the copies the run made wait for the user to tick them.
TEST_P(UpdaterLinksOfOnePrinterTest, EveryTickedLinkIsRebuiltOrItsRowSaysWhy)
{
    const RecalculateMode mode = GetParam();
    const std::string oneProfile = UpdaterModule::kOneProfile;
    Choose(2, "printer a.icc");
    Choose(3, "printer b.icc");
    const auto listed = Send(MsgDLUpdaterOptions, updater, 5, mode.flags);
    const std::map<std::string, RowState> before{{"a to office.icc", {true, ""}},
                                                 {"office to a.icc", {true, ""}},
                                                 {"a to office iterated.icc", {true, ""}},
                                                 {"a saving.icc", {false, oneProfile}},
                                                 {"a saving iterated.icc", {false, oneProfile}}};
    EXPECT_EQ(LastRows(listed), before);
    EXPECT_TRUE(Startable(listed));
    // The user leaves one link out.
    int iterated = -1;
    for (const Received& r : Only(listed, MsgDLUpdaterLists, 1))
        if (r.text.find(P("a to office iterated.icc") + "\t") != std::string::npos)
            iterated = int(r.value);
    ASSERT_GE(iterated, 0);
    Send(MsgDLUpdaterOptions, updater, 7, (std::to_string(iterated) + "\t0").c_str());
    const std::map<std::string, std::string> filesBefore = Files();

    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    std::vector<std::string> jobs;
    for (const Received& r : Only(messages, MsgBatchJobs))
        jobs.push_back(fs::path(r.text).filename().string());
    const char* const rebuiltName = mode.overwrite ? "a to office.icc" : "a to office updated.icc";
    EXPECT_EQ(jobs, (std::vector<std::string>{rebuiltName, mode.overwrite ? "office to a.icc"
                                                                          : "office to a updated.icc"}));
    TickUntilEnded(messages);

    // Said once, as a notice of the page (no box), over the notices of the jobs added.
    const auto told = Only(messages, MsgUIMessageBox);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              "1 device link(s) rebuilt, 1 could not be rebuilt (the reason is on each one's row).");
    EXPECT_EQ(told[0].target, updater);
    EXPECT_EQ(told[0].value, MsgUIAlert);
    EXPECT_EQ(told[0].value2, UpdaterModule::kOutcomePriority);
    EXPECT_TRUE(Only(messages, MsgUIAlert).empty() && Only(messages, MsgUIInfo).empty());

    // The files: the one link rebuilt (and its copy made before it was overwritten), the others as
    // they were.
    std::map<std::string, std::string> filesAfter = Files();
    EXPECT_EQ(icctest::SequenceOf(P(rebuiltName)), (std::vector<std::string>{"Printer B", "Test sRGB"}));
    std::map<std::string, std::string> expected = filesBefore;
    expected[rebuiltName] = filesAfter[rebuiltName];
    if (mode.overwrite)
        expected["a to office copy.icc"] = filesBefore.at("a to office.icc");
    EXPECT_EQ(filesAfter, expected);

    const std::string unjoined = "LittleCMS cannot join the profiles of the sequence.";
    std::map<std::string, RowState> after{{"office to a.icc", {false, unjoined}},
                                          {"a to office iterated.icc", {false, ""}},
                                          {"a saving.icc", {false, oneProfile}},
                                          {"a saving iterated.icc", {false, oneProfile}}};
    if (mode.overwrite)
        after["a to office copy.icc"] = {false, ""}; // the rebuilt link names the new printer now
    else
        after["a to office.icc"] = {false, "Updated: \"a to office updated.icc\" was written by the update."};
    EXPECT_EQ(LastRows(messages), after);
    EXPECT_FALSE(Startable(messages)) << "a second Start would rebuild what the user left out";
    // Listed again, the rows say the same.
    const auto again = Send(MsgDLUpdaterLists, updater, 0, "", 1);
    EXPECT_EQ(LastRows(again), after);
}

INSTANTIATE_TEST_SUITE_P(Modes, UpdaterLinksOfOnePrinterTest,
                         ::testing::Values(RecalculateMode{"CreateNew", "1", false},
                                           RecalculateMode{"OverwriteAfterACopy", "6", true}),
                         [](const ::testing::TestParamInfo<RecalculateMode>& info)
                         { return info.param.name; });

// Five press-to-proof links made with printer tables as large as real ones, updated to a second
// press: the rebuild of each takes far longer than one idle tick may.
class UpdaterLargeRunTest : public UpdaterModuleTest
{
protected:
    static constexpr int kLinks = 5;
    void AddProfiles() override
    {
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("big press v1.icc"), "Big press", 0.8));
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("big press v2.icc"), "Big press v2", 0.6));
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("big proof.icc"), "Big proof", 0.7));
        for (int i = 0; i < kLinks; ++i)
            ASSERT_TRUE(icctest::WriteLink(LinkPath(i), {P("big press v1.icc"), P("big proof.icc")},
                                           ("proof " + std::to_string(i)).c_str()));
    }
    std::string LinkPath(int i) const { return P("proof " + std::to_string(i) + ".icc"); }
    std::string UpdatedPath(int i) const { return P("proof " + std::to_string(i) + " updated.icc"); }

    // Starts the update of the five links; what the start sent.
    std::vector<Received> StartUpdate()
    {
        Choose(2, "big press v1.icc");
        const auto rows = RowTexts(Choose(3, "big press v2.icc"));
        EXPECT_EQ(rows.size(), size_t(kLinks));
        return Send(MsgDLUpdaterOptions, updater, 1, "1");
    }
    // The files of the folder whose name marks a temporary file.
    std::vector<std::string> TemporaryFiles() const
    {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(profiles))
            if (entry.path().filename().string().find("tmp") != std::string::npos)
                left.push_back(entry.path().filename().string());
        return left;
    }
};

TEST_F(UpdaterLargeRunTest, RebuildingLargeLinksLeavesTheMainThreadFreeAndShowsEachJobsProgress)
{
    double before = tavik_test::ThreadMs();
    auto messages = StartUpdate();
    double longest = tavik_test::ThreadMs() - before;
    const auto jobs = Only(messages, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), size_t(kLinks));
    longest = std::max(longest, TickUntilEnded(messages));
    std::printf("longest main-thread call of the update: %.1f ms\n", longest);
    EXPECT_LE(longest, tavik_test::kMainThreadCallBudgetMs)
        << "a call kept the main thread busy for " << longest << " ms";

    // Each job's gauge rose, never back, to full; the jobs ran one after the other.
    size_t lastSeen = 0;
    for (const Received& job : jobs)
    {
        std::vector<int64_t> progress;
        size_t first = messages.size();
        for (size_t i = 0; i < messages.size(); ++i)
            if (messages[i].code == MsgBatchJobState && messages[i].value == job.value &&
                messages[i].value2 > 0)
            {
                progress.push_back(messages[i].value2);
                first = std::min(first, i);
                lastSeen = i;
            }
        ASSERT_GE(progress.size(), 2u) << job.text;
        EXPECT_EQ(progress.back(), 1000) << job.text;
        for (size_t i = 1; i < progress.size(); ++i)
            EXPECT_GT(progress[i], progress[i - 1]) << job.text;
        EXPECT_LT(first, messages.size());
    }
    EXPECT_LT(lastSeen, messages.size());

    // Every link rebuilt with the new press, mapping as the sequence with it does; the old ones
    // untouched; nothing temporary left.
    cmsHPROFILE press = cmsOpenProfileFromFile(P("big press v2.icc").c_str(), "r");
    cmsHPROFILE proof = cmsOpenProfileFromFile(P("big proof.icc").c_str(), "r");
    cmsHTRANSFORM direct = cmsCreateTransform(press, TYPE_CMYK_8, proof, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(press);
    cmsCloseProfile(proof);
    ASSERT_NE(direct, nullptr);
    for (int i = 0; i < kLinks; ++i)
    {
        EXPECT_EQ(icctest::SequenceOf(UpdatedPath(i)),
                  (std::vector<std::string>{"Big press v2", "Big proof"}))
            << i;
        EXPECT_EQ(icctest::SequenceOf(LinkPath(i)), (std::vector<std::string>{"Big press", "Big proof"}))
            << i;
        cmsHPROFILE link = cmsOpenProfileFromFile(UpdatedPath(i).c_str(), "r");
        ASSERT_NE(link, nullptr) << i;
        cmsHTRANSFORM through =
            cmsCreateTransform(link, TYPE_CMYK_8, nullptr, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
        cmsCloseProfile(link);
        ASSERT_NE(through, nullptr);
        const unsigned char colours[4][4] = {
            {200, 40, 40, 0}, {128, 128, 128, 30}, {30, 160, 220, 10}, {0, 0, 0, 0}};
        for (const auto& colour : colours)
        {
            unsigned char want[4], got[4];
            cmsDoTransform(direct, colour, want, 1);
            cmsDoTransform(through, colour, got, 1);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(got[c], want[c], 2) << "link " << i << " ink " << c;
        }
        cmsDeleteTransform(through);
    }
    cmsDeleteTransform(direct);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// Stop while the links are overwritten: the run ends at once, every link is the old one or the
// rebuilt one, never a part of either. A second Start while a run goes on is refused; shutting
// down during a run stops it the same way and still writes the preferences.
TEST_F(UpdaterLargeRunTest, StopAndShutdownLeaveEveryLinkOldOrNewAndNothingTemporary)
{
    std::vector<std::string> before;
    for (int i = 0; i < kLinks; ++i)
        before.push_back(ReadFile(LinkPath(i)));
    // Overwrite, no copy.
    Choose(2, "big press v1.icc");
    Choose(3, "big press v2.icc");
    ASSERT_EQ(RowTexts(Send(MsgDLUpdaterOptions, updater, 5, "2")).size(), size_t(kLinks));
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto jobs = Only(messages, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), size_t(kLinks));

    // The first job under way (its gauge past the start), a second Start is refused with a notice.
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto started = [&]
    {
        for (const Received& r : Only(messages, MsgBatchJobState))
            if (r.value == jobs[0].value && r.value2 > 1)
                return true;
        return false;
    };
    while (!started() && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto tick = Send(MsgIdle);
        messages.insert(messages.end(), tick.begin(), tick.end());
    }
    ASSERT_TRUE(started());
    const auto again = Send(MsgDLUpdaterOptions, updater, 1, "1");
    EXPECT_TRUE(Only(again, MsgBatchJobs).empty()) << "no second run";
    ASSERT_EQ(Only(again, MsgUIInfo).size(), 1u);
    EXPECT_NE(Only(again, MsgUIInfo)[0].text.find("stop the update first"), std::string::npos);

    // Stop, as the button reads while running: no job starts after it, and the run ends as soon
    // as the job under way has stopped or written its link, which then counts as rebuilt.
    const auto stopped = Send(MsgDLUpdaterOptions, updater, 1, "0");
    int stoppedJobs = 0;
    for (const Received& r : Only(stopped, MsgBatchJobState))
        stoppedJobs += r.text == "Stopped" && r.value2 == -2 ? 1 : 0;
    EXPECT_GE(stoppedJobs, kLinks - 1) << "every waiting job stops at once";
    messages.insert(messages.end(), stopped.begin(), stopped.end());
    TickUntilEnded(messages);
    int written = 0;
    for (int i = 0; i < kLinks; ++i)
        written += ReadFile(LinkPath(i)) == before[size_t(i)] ? 0 : 1;
    EXPECT_LE(written, 1);
    const auto told = Only(messages, MsgUIMessageBox);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, std::to_string(written) + " device link(s) rebuilt, 0 could not be rebuilt, " +
                                std::to_string(kLinks - written) + " not rebuilt as the update was stopped.");
    // Nothing of the stopped run goes on.
    for (UntilWalked tick(20); tick.More();)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(Only(Send(MsgIdle), MsgBatchJobState).empty()) << "a stopped job went on";
    }

    // Started again, and shut down while it runs.
    Send(MsgDLUpdaterLists, updater, 0, "", 1);
    messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    ASSERT_FALSE(Only(messages, MsgBatchJobs).empty());
    Send(MsgIdle);
    Send(MsgPrefsGetSet, -1, 1, "GUI/TavikDlg = 5 6 7 8");
    Stop();
    int rebuilt = 0;
    for (int i = 0; i < kLinks; ++i)
    {
        const std::vector<std::string> sequence = icctest::SequenceOf(LinkPath(i));
        if (sequence == std::vector<std::string>{"Big press v2", "Big proof"})
            ++rebuilt;
        else
            EXPECT_TRUE(ReadFile(LinkPath(i)) == before[size_t(i)])
                << "link " << i << " is neither old nor new";
    }
    EXPECT_LT(rebuilt, kLinks) << "the run was not stopped";
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_NE(ReadFile(configDir / "Preferences.txt").find("5 6 7 8"), std::string::npos);
}

// The naming clock, for as long as this lives: half a minute before a new minute until the test
// moves it on.
class HeldClock
{
public:
    HeldClock() : previous(UpdaterModule::SetClock([] { return now; })) { now = 1767225570; }
    ~HeldClock() { UpdaterModule::SetClock(previous); }
    void Pass(std::time_t seconds) { now += seconds; }

private:
    static std::time_t now;
    UpdaterModule::Clock previous;
};
std::time_t HeldClock::now = 0;

// Five links of the office profile and press v1 beside the fixture's own: names that a template
// makes alike, and jobs enough for one to wait while another has ended.
class UpdaterSixLinksTest : public UpdaterModuleTest
{
protected:
    void AddProfiles() override
    {
        for (int i = 0; i < 5; ++i)
        {
            const std::string name = "rgbA_v2_00" + std::to_string(i);
            ASSERT_TRUE(
                icctest::WriteLink(P(name + ".icc"), {P("office.icc"), P("press v1.icc")}, name.c_str()));
        }
    }
    struct Listed
    {
        bool ticked;
        std::string link, updated, message; // file names, and the row's message
    };
    // The rows of the last listing in the messages, in row order.
    static std::vector<Listed> LastRows(const std::vector<Received>& messages)
    {
        std::vector<Listed> rows;
        for (const Received& r : Only(messages, MsgDLUpdaterLists, 1))
        {
            if (r.value == -1)
            {
                rows.clear();
                continue;
            }
            std::vector<std::string> fields(1);
            for (const char ch : r.text)
                if (ch == '\t')
                    fields.emplace_back();
                else
                    fields.back() += ch;
            const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
            rows.push_back(Listed{field(0) == "1", fs::path(field(1)).filename().string(),
                                  fs::path(field(2)).filename().string(), field(3)});
        }
        return rows;
    }
    static std::string LastStartable(const std::vector<Received>& messages)
    {
        std::string last;
        for (const Received& r : Only(messages, MsgDLUpdaterOptions))
            if (r.value == 8)
                last = r.text;
        return last;
    }
    static std::string Notice(const std::vector<Received>& messages)
    {
        const auto told = Only(messages, MsgUIMessageBox);
        return told.size() == 1 ? told[0].text : "told " + std::to_string(told.size()) + " times";
    }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(profiles))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
    // Start, and the run stopped as its first job writes: that link is rebuilt, the five others'
    // jobs are left stopped on the batch list. The six jobs (none, with a failure, when the run went
    // otherwise); messages gets what the run sent.
    std::vector<Received> StopAfterTheFirst(std::vector<Received>& messages);
};

// A table of cases on the six links: each case's name names its test and prints the case.
template <typename Case>
class SixLinksCases : public UpdaterSixLinksTest, public ::testing::WithParamInterface<Case>
{
public:
    static std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }
};

template <typename Case, typename = decltype(Case::name)>
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

struct SameNameCase
{
    const char* name;
    const char* nameTemplate; // "cut": 150 characters and then $[Profile], the most the field takes
    const char* flags;
    bool overwrite;
    size_t rebuilt; // the links that go into the run: one per updated name
};

using UpdaterSameUpdatedNameTest = SixLinksCases<SameNameCase>;

// Links whose updated names fall together (a template without $[Profile], or names cut at 160
// characters after $[Profile] is filled in): the first of them goes into the run, each later one is
// left out with its reason before Start; no file is written twice, the notice counts the files
// written and each row says what became of its link. Overwriting, every link has its own file.
TEST_P(UpdaterSameUpdatedNameTest, NoTwoLinksOfARunAreWrittenToOneFile)
{
    const SameNameCase c = GetParam();
    const std::string nameTemplate =
        std::string(c.nameTemplate) == "cut" ? std::string(150, 'x') + "$[Profile]" : c.nameTemplate;
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    Send(MsgDLUpdaterOptions, updater, 5, c.flags);
    const auto listed = Send(MsgDLUpdaterOptions, updater, 6, nameTemplate.c_str());
    const std::vector<Listed> before = LastRows(listed);
    ASSERT_EQ(before.size(), 6u);
    std::map<std::string, std::string> first; // updated name -> the link of its first row
    size_t ticked = 0;
    for (const Listed& row : before)
    {
        const auto claim = first.emplace(row.updated, row.link);
        if (claim.second)
        {
            EXPECT_TRUE(row.ticked && row.message.empty()) << row.link << ": " << row.message;
            ++ticked;
        }
        else
        {
            EXPECT_FALSE(row.ticked) << row.link;
            EXPECT_EQ(row.message, UpdaterModule::SameNameText(claim.first->second)) << row.link;
        }
    }
    EXPECT_EQ(ticked, c.rebuilt);
    EXPECT_EQ(LastStartable(listed), "1");
    // The user ticks a left-out row: it stays unticked.
    for (size_t r = 0; r < before.size(); ++r)
        if (!before[r].ticked)
            Send(MsgDLUpdaterOptions, updater, 7, (std::to_string(r) + "\t1").c_str());
    const std::map<std::string, std::string> filesBefore = Files();

    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    std::set<std::string> jobs;
    for (const Received& r : Only(messages, MsgBatchJobs))
        EXPECT_TRUE(jobs.insert(r.text).second) << "a second job writes " << r.text;
    EXPECT_EQ(jobs.size(), c.rebuilt);
    TickUntilEnded(messages);

    // The files: each written once, and the notice counts them.
    const std::map<std::string, std::string> filesAfter = Files();
    size_t added = 0, changed = 0;
    for (const auto& file : filesAfter)
    {
        const auto known = filesBefore.find(file.first);
        if (known == filesBefore.end())
            ++added;
        else if (known->second != file.second)
            ++changed;
    }
    const bool copies = std::string(c.flags) == "6";
    EXPECT_EQ(added, !c.overwrite || copies ? c.rebuilt : 0u)
        << (c.overwrite ? "one copy per link" : "one file per updated name");
    EXPECT_EQ(changed, c.overwrite ? c.rebuilt : 0u);
    EXPECT_EQ(Notice(messages),
              std::to_string(c.rebuilt) + " device link(s) rebuilt, 0 could not be rebuilt.");
    for (const std::string& job : jobs)
        EXPECT_EQ(icctest::SequenceOf(job), (std::vector<std::string>{"Test sRGB", "Press v2"})) << job;

    // Each row true: a link rebuilt says so, one left out says that its name is taken; overwritten
    // links name press v2 and leave the rows, their copies stay unticked.
    const std::vector<Listed> after = LastRows(messages);
    if (c.overwrite)
    {
        EXPECT_EQ(after.size(), copies ? c.rebuilt : 0u);
        for (const Listed& row : after)
        {
            EXPECT_NE(row.link.find(" copy.icc"), std::string::npos) << row.link;
            EXPECT_FALSE(row.ticked) << row.link;
            EXPECT_EQ(row.message, "") << row.link;
        }
    }
    else
    {
        ASSERT_EQ(after.size(), before.size());
        for (const Listed& row : after)
        {
            EXPECT_FALSE(row.ticked) << row.link;
            const bool wasFirst = first.at(row.updated) == row.link;
            EXPECT_EQ(row.message, wasFirst ? "Updated: \"" + row.updated + "\" was written by the update."
                                            : std::string("A file of the updated name exists already."))
                << row.link;
        }
    }
    EXPECT_EQ(LastStartable(messages), "0");
}

INSTANTIATE_TEST_SUITE_P(Templates, UpdaterSameUpdatedNameTest,
                         ::testing::Values(SameNameCase{"WithoutProfileNewProfiles", "shop", "1", false, 1},
                                           SameNameCase{"CutAt160NewProfiles", "cut", "1", false, 2},
                                           SameNameCase{"WithoutProfileOverwriteAfterACopy", "shop", "6",
                                                        true, 6},
                                           SameNameCase{"CutAt160Overwrite", "cut", "2", true, 6}),
                         UpdaterSameUpdatedNameTest::NameOf);

// Jobs of a run deleted from the Batch list: one finished counts as rebuilt, one waiting as taken off
// before it was rebuilt, one running as what its work did (it may have written its file before it
// heard of the stop); the notice's rebuilt links are the files written.
TEST_F(UpdaterSixLinksTest, AJobDeletedFromTheBatchListCountsAsWhatItHadBecome)
{
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto jobs = Only(messages, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), 6u);
    const int64_t finished = jobs[0].value, running = jobs[1].value, waiting = jobs[5].value;
    const auto done = [&] { return JobAt(messages, finished, 1000); };
    TickUntil(messages, done, "the first job never ended");
    ASSERT_TRUE(done());
    const std::string selection =
        std::to_string(finished) + " " + std::to_string(running) + " " + std::to_string(waiting);
    Send(MsgBatchJobs, batch, -1, selection.c_str());
    const auto deleted = Send(MsgBatchDelete, batch);
    EXPECT_EQ(Only(deleted, MsgBatchDelete).size(), 3u);
    messages.insert(messages.end(), deleted.begin(), deleted.end());
    TickUntilEnded(messages);

    std::map<std::string, bool> written; // by the job's file
    int rebuilt = 0;
    for (const Received& job : jobs)
    {
        written[job.text] = fs::exists(job.text);
        rebuilt += written[job.text] ? 1 : 0;
    }
    EXPECT_TRUE(written.at(jobs[0].text)) << "the finished job";
    EXPECT_FALSE(written.at(jobs[5].text)) << "the waiting job";
    EXPECT_EQ(Notice(messages),
              std::to_string(rebuilt) + " device link(s) rebuilt, 0 could not be rebuilt, " +
                  std::to_string(6 - rebuilt) + " taken off the batch list before it was rebuilt.");
    // Each row says what became of its link: written, or ticked for another run.
    for (const Listed& row : LastRows(messages))
    {
        const std::string job = P(row.updated);
        ASSERT_TRUE(written.count(job)) << row.updated;
        if (written.at(job))
            EXPECT_EQ(row.message, "Updated: \"" + row.updated + "\" was written by the update.") << row.link;
        else
            EXPECT_TRUE(row.ticked && row.message.empty()) << row.link << ": " << row.message;
    }
}

// The template names the files with the minute of $[Time]: a link rebuilt by a run stays marked
// as rebuilt under the name it was written to once the minute has passed, during the run and
// after it, and a second Start has nothing to rebuild; a template the user changes names the rows
// afresh.
TEST_F(UpdaterSixLinksTest, ALinkRebuiltStaysMarkedSoOnceTheMinuteOfItsNameHasPassed)
{
    HeldClock clock;
    const char* const timed = "$[Profile] $[Time]";
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    const std::vector<Listed> before = LastRows(Send(MsgDLUpdaterOptions, updater, 6, timed));
    ASSERT_EQ(before.size(), 6u);
    std::map<std::string, std::string> names; // link -> the name it is written to
    for (const Listed& row : before)
    {
        EXPECT_TRUE(row.ticked) << row.link;
        names[row.link] = row.updated;
        EXPECT_EQ(P(row.updated), UpdaterModule::UpdatedPath(P(row.link), timed, UpdaterModule::kCreateNew));
    }
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    clock.Pass(60);
    TickUntilEnded(messages);
    EXPECT_EQ(Notice(messages), "6 device link(s) rebuilt, 0 could not be rebuilt.");
    const auto marked = [&](const std::vector<Received>& listing, const char* when)
    {
        const std::vector<Listed> rows = LastRows(listing);
        ASSERT_EQ(rows.size(), 6u) << when;
        for (const Listed& row : rows)
        {
            EXPECT_FALSE(row.ticked) << when << " " << row.link;
            EXPECT_EQ(row.updated, names[row.link]) << when;
            EXPECT_EQ(row.message, "Updated: \"" + names[row.link] + "\" was written by the update.") << when;
        }
        EXPECT_EQ(LastStartable(listing), "0") << when;
    };
    marked(messages, "at the end of the run");
    clock.Pass(60);
    marked(Send(MsgDLUpdaterLists, updater, 0, "", 1), "listed again");
    messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    EXPECT_TRUE(Only(messages, MsgBatchJobs).empty()) << "nothing to rebuild a second time";

    const std::vector<Listed> renamed = LastRows(Send(MsgDLUpdaterOptions, updater, 6, "$[Profile] v3"));
    ASSERT_EQ(renamed.size(), 6u);
    for (const Listed& row : renamed)
        EXPECT_TRUE(row.ticked && row.message.empty()) << row.link << ": " << row.message;
}

// Holds each rebuild where nothing can stop it any more, just before its file is written, until
// the test lets the works go: a stop or a deletion meets that moment every time.
class HeldWrites
{
public:
    HeldWrites()
    {
        reached = 0;
        allowed = 0;
        std::lock_guard<std::mutex> lock(intruding);
        intrudeAt.clear();
        paths.clear();
        previous = UpdaterModule::SetWriteHook(&Hold);
    }
    // A work still held goes on; later ones are not held.
    ~HeldWrites()
    {
        Release();
        UpdaterModule::SetWriteHook(previous);
    }
    // Lets every work go on, now and later.
    void Release() { allowed = std::numeric_limits<int>::max(); }
    // Lets the first count works that reach the write go on.
    void Let(int count) { allowed = count; }
    static int Reached() { return reached.load(); }
    // When a work reaches the write of at, another program puts bytes at file first (a new file
    // moved into place, as a save does); once only. Set before the works start.
    void Intrude(const std::string& at, const std::string& file, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(intruding);
        intrudeAt = at;
        intrudeFile = file;
        intrudeBytes = bytes;
    }
    // How many works reached the write of each file.
    static std::map<std::string, int> ReachedPaths()
    {
        std::lock_guard<std::mutex> lock(intruding);
        return paths;
    }

private:
    static void Hold(const std::string& path)
    {
        {
            std::lock_guard<std::mutex> lock(intruding);
            ++paths[path];
            if (!intrudeAt.empty() && path == intrudeAt)
            {
                WriteFile(intrudeFile + ".intruder", intrudeBytes);
                fs::rename(intrudeFile + ".intruder", intrudeFile);
                intrudeAt.clear();
            }
        }
        const int ticket = ++reached;
        // A test that fails before it lets go must not hold the worker for ever.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (ticket > allowed.load() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static std::atomic<int> reached;
    static std::atomic<int> allowed;
    static std::mutex intruding;
    static std::string intrudeAt, intrudeFile, intrudeBytes;
    static std::map<std::string, int> paths;
    UpdaterModule::WriteHook previous = nullptr;
};
std::atomic<int> HeldWrites::reached{0};
std::atomic<int> HeldWrites::allowed{0};
std::mutex HeldWrites::intruding;
std::string HeldWrites::intrudeAt, HeldWrites::intrudeFile, HeldWrites::intrudeBytes;
std::map<std::string, int> HeldWrites::paths;

std::vector<Received> UpdaterSixLinksTest::StopAfterTheFirst(std::vector<Received>& messages)
{
    std::vector<Received> jobs;
    {
        HeldWrites held;
        messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        jobs = Only(messages, MsgBatchJobs);
        if (jobs.size() != 6u ||
            !TickUntil(
                messages, [] { return HeldWrites::Reached() > 0; }, "the first job never wrote"))
        {
            ADD_FAILURE() << jobs.size() << " jobs";
            return {};
        }
        const auto stopped = Send(MsgDLUpdaterOptions, updater, 1, "0");
        messages.insert(messages.end(), stopped.begin(), stopped.end());
    }
    TickUntilEnded(messages);
    EXPECT_EQ(Notice(messages),
              "1 device link(s) rebuilt, 0 could not be rebuilt, 5 not rebuilt as the update was stopped.");
    return jobs;
}

// Another naming chosen while the update runs finds the rows again; the page's button, which reads
// Stop meanwhile, stays one that can be pressed all the while, and stops the run.
TEST_F(UpdaterSixLinksTest, StopCanBePressedWhileTheRowsAreFoundAgainDuringARun)
{
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    std::vector<Received> messages;
    {
        HeldWrites held;
        messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        ASSERT_EQ(Only(messages, MsgBatchJobs).size(), 6u);
        ASSERT_TRUE(TickUntil(messages, [] { return HeldWrites::Reached() > 0; }, "the first job never wrote"));
        const size_t before = messages.size();
        const std::vector<Received> renamed =
            Send(MsgDLUpdaterOptions, updater, 5, std::to_string(UpdaterModule::kOverwrite).c_str());
        messages.insert(messages.end(), renamed.begin(), renamed.end());
        const auto foundAgain = [&]
        {
            for (size_t m = before; m < messages.size(); ++m)
                if (messages[m].code == MsgDLUpdaterLists && messages[m].value2 == 1 && messages[m].value >= 0)
                    return true;
            return false;
        };
        ASSERT_TRUE(TickUntil(messages, foundAgain, "the rows were never found again"));
        std::vector<std::string> states;
        for (size_t m = before; m < messages.size(); ++m)
            if (messages[m].code == MsgDLUpdaterOptions && messages[m].value == 8)
                states.push_back(messages[m].text);
        EXPECT_FALSE(states.empty());
        EXPECT_EQ(std::count(states.begin(), states.end(), "0"), 0) << "Stop could not be pressed";
        const auto stopped = Send(MsgDLUpdaterOptions, updater, 1, "0");
        messages.insert(messages.end(), stopped.begin(), stopped.end());
    }
    TickUntilEnded(messages);
    EXPECT_NE(Notice(messages).find("not rebuilt as the update was stopped"), std::string::npos) << Notice(messages);
}

enum class StopBy
{
    StartButton,    // the page's button, which reads Stop while the update runs
    BatchStop,      // Stop on the batch page, every job of the run selected
    BatchDeleteJob, // the running job alone deleted from the batch list
};

struct StopCase
{
    const char* name;
    StopBy by;
    const char* flags;
};

using UpdaterStopWhileWritingTest = SixLinksCases<StopCase>;

// The first job is stopped (or deleted) at the moment its work writes its file: the file is
// written, and counted and marked as rebuilt; no other link is touched, the notice counts the files
// written, and the batch page shows the job done.
TEST_P(UpdaterStopWhileWritingTest, AFileWrittenAtTheStopIsCountedAndMarkedAsRebuilt)
{
    const StopCase c = GetParam();
    const bool overwrite = std::string(c.flags) != "1";
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    ASSERT_EQ(LastRows(Send(MsgDLUpdaterOptions, updater, 5, c.flags)).size(), 6u);
    const std::map<std::string, std::string> filesBefore = Files();
    HeldWrites held;
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto jobs = Only(messages, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), 6u);
    ASSERT_TRUE(TickUntil(
        messages, [] { return HeldWrites::Reached() > 0; }, "the first job never wrote"));

    std::string ids;
    for (const Received& job : jobs)
        ids += (ids.empty() ? "" : " ") + std::to_string(job.value);
    std::vector<Received> stop;
    if (c.by == StopBy::StartButton)
        stop = Send(MsgDLUpdaterOptions, updater, 1, "0");
    else
    {
        Send(MsgBatchJobs, batch, -1,
             c.by == StopBy::BatchStop ? ids.c_str() : std::to_string(jobs[0].value).c_str());
        stop = Send(c.by == StopBy::BatchStop ? MsgBatchStop : MsgBatchDelete, batch);
    }
    messages.insert(messages.end(), stop.begin(), stop.end());
    held.Release();
    TickUntilEnded(messages);

    std::set<std::string> written; // the files added or changed, by name
    for (const auto& file : Files())
    {
        const auto known = filesBefore.find(file.first);
        if (known == filesBefore.end() || known->second != file.second)
            written.insert(file.first);
    }
    const bool deleted = c.by == StopBy::BatchDeleteJob;
    EXPECT_EQ(written.size(), deleted ? 6u : 1u)
        << "the held job writes; only a deletion lets the others run";
    EXPECT_EQ(written.count(fs::path(jobs[0].text).filename().string()), 1u);
    EXPECT_EQ(icctest::SequenceOf(jobs[0].text), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    EXPECT_EQ(Notice(messages), deleted
                                    ? std::string("6 device link(s) rebuilt, 0 could not be rebuilt.")
                                    : "1 device link(s) rebuilt, 0 could not be rebuilt, 5 not rebuilt as "
                                      "the update was stopped.");
    // The batch page: the held job is done, never "Stopped" beside its file.
    std::string last;
    for (const Received& r : Only(messages, MsgBatchJobState))
        if (r.value == jobs[0].value)
            last = r.text + "/" + std::to_string(r.value2);
    if (!deleted)
    {
        EXPECT_EQ(last, "/1000");
    }
    // The rows: a rebuilt link says so (overwritten, it no longer names the old press and leaves
    // the list); every other one is ticked for another run.
    for (const Listed& row : LastRows(messages))
    {
        EXPECT_FALSE(overwrite && written.count(row.link)) << row.link << " names the new press";
        if (!overwrite && written.count(row.updated))
            EXPECT_EQ(row.message, "Updated: \"" + row.updated + "\" was written by the update.");
        else
            EXPECT_TRUE(row.ticked && row.message.empty()) << row.link << ": " << row.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, UpdaterStopWhileWritingTest,
                         ::testing::Values(StopCase{"StartButtonNewProfiles", StopBy::StartButton, "1"},
                                           StopCase{"StartButtonOverwrite", StopBy::StartButton, "2"},
                                           StopCase{"BatchStopNewProfiles", StopBy::BatchStop, "1"},
                                           StopCase{"BatchStopOverwrite", StopBy::BatchStop, "2"},
                                           StopCase{"BatchDeleteNewProfiles", StopBy::BatchDeleteJob, "1"}),
                         UpdaterStopWhileWritingTest::NameOf);
enum class SinceTheStop
{
    Nothing,
    AnotherRunWroteItsName, // the old press's links updated to another profile
    ItsLinkSavedAgain,      // the link the job rebuilds written again in its place
};

struct RestartCase
{
    const char* name;
    SinceTheStop since;
    const char* refusal; // "" when the job runs again
};

using UpdaterRestartFromTheBatchPageTest = SixLinksCases<RestartCase>;

// A run stopped after its first job leaves five jobs stopped on the batch page. One of them started
// again there is checked as Recalculate checks its rows before Start: refused with the reason when
// a file has its name or its link changed since (the newer file left byte for byte), else rebuilt,
// and its row then says so.
TEST_P(UpdaterRestartFromTheBatchPageTest, AStoppedJobStartedAgainReplacesNothingWrittenSince)
{
    const RestartCase c = GetParam();
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    std::vector<Received> messages;
    const std::vector<Received> jobs = StopAfterTheFirst(messages);
    ASSERT_EQ(jobs.size(), 6u);
    const Received job = jobs[1];
    ASSERT_FALSE(fs::exists(job.text));
    std::string link;
    for (const Listed& row : LastRows(messages))
        if (row.updated == fs::path(job.text).filename().string())
            link = P(row.link);
    ASSERT_FALSE(link.empty());

    if (c.since == SinceTheStop::AnotherRunWroteItsName)
    {
        std::vector<Received> other = Choose(3, "other.icc");
        other = Send(MsgDLUpdaterOptions, updater, 1, "1");
        ASSERT_EQ(Only(other, MsgBatchJobs).size(), 5u);
        TickUntilEnded(other);
        ASSERT_EQ(icctest::SequenceOf(job.text), (std::vector<std::string>{"Test sRGB", "Other"}));
    }
    else if (c.since == SinceTheStop::ItsLinkSavedAgain)
    {
        const std::string bytes = ReadFile(link);
        fs::remove(link);
        WriteFile(link, bytes);
    }
    const bool existed = fs::exists(job.text);
    const std::string before = existed ? ReadFile(job.text) : std::string();

    Send(MsgBatchJobs, batch, -1, std::to_string(job.value).c_str());
    std::vector<Received> again = Send(MsgBatchStart, batch);
    std::string state;
    for (const Received& r : Only(again, MsgBatchJobState))
        if (r.value == job.value)
            state = r.text;
    if (*c.refusal)
    {
        EXPECT_EQ(state, std::string("Failed\t") + c.refusal);
        for (UntilWalked tick(50); tick.More();)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Send(MsgIdle);
        }
        EXPECT_EQ(fs::exists(job.text), existed);
        EXPECT_TRUE(ReadFile(job.text) == before) << "the file written since is kept byte for byte";
        return;
    }
    EXPECT_EQ(state, "");
    const auto done = [&] { return JobAt(again, job.value, 1000); };
    ASSERT_TRUE(TickUntil(again, done, "the job started again never ended"));
    EXPECT_EQ(icctest::SequenceOf(job.text), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    const std::string name = fs::path(job.text).filename().string();
    bool marked = false;
    for (const Listed& row : LastRows(Send(MsgDLUpdaterLists, updater, 0, "", 1)))
        if (row.updated == name)
            marked = row.message == "Updated: \"" + name + "\" was written by the update." && !row.ticked;
    EXPECT_TRUE(marked) << "its row says it was rebuilt";
}

INSTANTIATE_TEST_SUITE_P(
    Since, UpdaterRestartFromTheBatchPageTest,
    ::testing::Values(RestartCase{"NothingChanged", SinceTheStop::Nothing, ""},
                      RestartCase{"AnotherRunWroteItsName", SinceTheStop::AnotherRunWroteItsName,
                                  "A file of the updated name exists already."},
                      RestartCase{"ItsLinkSavedAgain", SinceTheStop::ItsLinkSavedAgain,
                                  "The link or a profile it is rebuilt from has changed since this job was "
                                  "made: choose the link again on the Recalculate page."}),
    UpdaterRestartFromTheBatchPageTest::NameOf);

// The last state the messages give the job: its text and gauge, "" when none.
std::string LastState(const std::vector<Received>& messages, int64_t job)
{
    std::string last;
    for (const Received& r : Only(messages, MsgBatchJobState))
        if (r.value == job)
            last = r.text + "/" + std::to_string(r.value2);
    return last;
}

std::string Ids(const std::vector<Received>& jobs, size_t from = 0)
{
    std::string ids;
    for (size_t j = from; j < jobs.size(); ++j)
        ids += (ids.empty() ? "" : " ") + std::to_string(jobs[j].value);
    return ids;
}

const char* const kChangedText = "The link or a profile it is rebuilt from has changed since this job was "
                                 "made: choose the link again on the Recalculate page.";

enum class AtTheWrite
{
    NameTaken,      // another program saves a file of the updated name
    LinkSavedAgain, // another program saves another link in the place of the one rebuilt
};

struct WriteMomentCase
{
    const char* name;
    const char* flags;
    bool restarted; // the jobs of a stopped run started again from the batch page
    AtTheWrite what;
};

using UpdaterWriteMomentTest = SixLinksCases<WriteMomentCase>;

// A file comes at the very moment a job writes, after every earlier look: the fourth link saved
// again, or a file of its updated name. Nothing replaces it, the job fails with the reason on its
// batch row and its link's row, no copy of the link is left, and every other link is rebuilt;
// alike for a run's own jobs and for jobs started again from the batch page.
TEST_P(UpdaterWriteMomentTest, AFileThatComesAsTheJobWritesIsKept)
{
    const WriteMomentCase c = GetParam();
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    const std::vector<Listed> rows = LastRows(Send(MsgDLUpdaterOptions, updater, 5, c.flags));
    ASSERT_EQ(rows.size(), 6u);
    const bool overwrite = std::string(c.flags) != "1";
    std::vector<Received> messages, jobs;
    if (c.restarted)
    {
        jobs = StopAfterTheFirst(messages);
        ASSERT_EQ(jobs.size(), 6u);
    }
    const Listed& target = rows[3];
    const std::string at = P(overwrite ? target.link : target.updated);
    const std::string file = P(c.what == AtTheWrite::NameTaken ? target.updated : target.link);
    // Another link of the old press: the row stays listed.
    const std::string bytes = ReadFile(P("office to press.icc"));
    ASSERT_NE(ReadFile(P(target.link)), bytes);
    HeldWrites held;
    held.Intrude(at, file, bytes);
    held.Release();
    if (c.restarted)
    {
        Send(MsgBatchJobs, batch, -1, Ids(jobs, 1).c_str());
        messages = Send(MsgBatchStart, batch);
        const auto ended = [&]
        {
            for (size_t j = 1; j < jobs.size(); ++j)
                if (!JobAt(messages, jobs[j].value, 1000) && !JobAt(messages, jobs[j].value, -2))
                    return false;
            return true;
        };
        ASSERT_TRUE(TickUntil(messages, ended, "the jobs started again never ended"));
    }
    else
    {
        messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        jobs = Only(messages, MsgBatchJobs);
        ASSERT_EQ(jobs.size(), 6u);
        TickUntilEnded(messages);
    }
    const std::string reason =
        c.what == AtTheWrite::NameTaken ? "A file of the updated name exists already." : kChangedText;
    EXPECT_EQ(ReadFile(file), bytes) << "the file that came is kept byte for byte";
    for (size_t j = c.restarted ? 1 : 0; j < jobs.size(); ++j)
        if (jobs[j].text == at)
        {
            EXPECT_EQ(LastState(messages, jobs[j].value), "Failed\t" + reason + "/-2");
        }
        else
        {
            EXPECT_EQ(LastState(messages, jobs[j].value), "/1000") << jobs[j].text;
            EXPECT_EQ(icctest::SequenceOf(jobs[j].text), (std::vector<std::string>{"Test sRGB", "Press v2"}))
                << jobs[j].text;
        }
    EXPECT_FALSE(fs::exists(P(fs::path(target.link).stem().string() + " copy.icc")))
        << "no copy of a link left as it was";
    if (!c.restarted)
    {
        EXPECT_EQ(Notice(messages),
                  "5 device link(s) rebuilt, 1 could not be rebuilt (the reason is on each one's row).");
        std::string said;
        for (const Listed& row : LastRows(messages))
            if (row.link == target.link)
                said = row.message;
        EXPECT_EQ(said, reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UpdaterWriteMomentTest,
    ::testing::Values(
        WriteMomentCase{"NewProfilesNameTaken", "1", false, AtTheWrite::NameTaken},
        WriteMomentCase{"NewProfilesLinkSavedAgain", "1", false, AtTheWrite::LinkSavedAgain},
        WriteMomentCase{"OverwriteLinkSavedAgain", "2", false, AtTheWrite::LinkSavedAgain},
        WriteMomentCase{"OverwriteAfterACopyLinkSavedAgain", "6", false, AtTheWrite::LinkSavedAgain},
        WriteMomentCase{"RestartedNewProfilesNameTaken", "1", true, AtTheWrite::NameTaken},
        WriteMomentCase{"RestartedOverwriteLinkSavedAgain", "2", true, AtTheWrite::LinkSavedAgain},
        WriteMomentCase{"RestartedOverwriteAfterACopyLinkSavedAgain", "6", true, AtTheWrite::LinkSavedAgain}),
    UpdaterWriteMomentTest::NameOf);

struct OneJobCase
{
    const char* name;
    bool restartFirst; // the stopped jobs started again on the batch page before a new Start, not after
};

using UpdaterOneJobPerLinkTest = SixLinksCases<OneJobCase>;

// A run overwriting the links is stopped after its first; the five stopped jobs are started again
// on the batch page while a new run of the same links waits, or before it is started. No link is in
// two jobs that wait or run: jobs started again during the run are refused with the reason, and
// rows of links whose jobs started again wait are left out with the reason; each link is written
// once.
TEST_P(UpdaterOneJobPerLinkTest, NoLinkIsInTwoWaitingOrRunningJobs)
{
    const OneJobCase c = GetParam();
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    ASSERT_EQ(LastRows(Send(MsgDLUpdaterOptions, updater, 5, "2")).size(), 6u);
    std::vector<Received> messages;
    const std::vector<Received> stoppedJobs = StopAfterTheFirst(messages);
    ASSERT_EQ(stoppedJobs.size(), 6u);

    HeldWrites held;
    std::vector<Received> run, restarts;
    const auto restart = [&]
    {
        Send(MsgBatchJobs, batch, -1, Ids(stoppedJobs, 1).c_str());
        restarts = Send(MsgBatchStart, batch);
    };
    if (c.restartFirst)
    {
        restart();
        ASSERT_TRUE(TickUntil(
            restarts, [] { return HeldWrites::Reached() > 0; }, "the first job started again never wrote"));
        const auto listed = Send(MsgDLUpdaterLists, updater, 0, "", 1);
        const std::vector<Listed> rows = LastRows(listed);
        EXPECT_EQ(rows.size(), 5u);
        for (const Listed& row : rows)
        {
            EXPECT_FALSE(row.ticked) << row.link;
            EXPECT_EQ(row.message, "A job on the batch list waits or runs for this link already.")
                << row.link;
        }
        EXPECT_EQ(LastStartable(listed), "0");
        run = Send(MsgDLUpdaterOptions, updater, 1, "1");
        EXPECT_TRUE(Only(run, MsgBatchJobs).empty()) << "a second job of a link";
        held.Release();
        const auto ended = [&]
        {
            for (size_t j = 1; j < stoppedJobs.size(); ++j)
                if (!JobAt(restarts, stoppedJobs[j].value, 1000))
                    return false;
            return true;
        };
        ASSERT_TRUE(TickUntil(restarts, ended, "the jobs started again never ended"));
    }
    else
    {
        run = Send(MsgDLUpdaterOptions, updater, 1, "1");
        ASSERT_EQ(Only(run, MsgBatchJobs).size(), 5u);
        ASSERT_TRUE(TickUntil(
            run, [] { return HeldWrites::Reached() > 0; }, "the first job of the run never wrote"));
        restart();
        for (size_t j = 1; j < stoppedJobs.size(); ++j)
            EXPECT_EQ(LastState(restarts, stoppedJobs[j].value),
                      "Failed\tNot started again: another job on the batch list waits or runs for the same "
                      "link./-2");
        run.insert(run.end(), restarts.begin(), restarts.end());
        held.Release();
        TickUntilEnded(run);
        EXPECT_EQ(Notice(run), "5 device link(s) rebuilt, 0 could not be rebuilt.");
        // What the batch still has to run.
        const auto settled = [&]
        {
            for (size_t j = 1; j < stoppedJobs.size(); ++j)
                if (!JobAt(run, stoppedJobs[j].value, 1000) && !JobAt(run, stoppedJobs[j].value, -2))
                    return false;
            return true;
        };
        ASSERT_TRUE(TickUntil(run, settled, "the jobs started again never ended"));
    }
    const std::map<std::string, int> writes = HeldWrites::ReachedPaths();
    EXPECT_EQ(writes.size(), 5u);
    for (const auto& write : writes)
        EXPECT_EQ(write.second, 1) << write.first << " written more than once";
    for (size_t j = 1; j < stoppedJobs.size(); ++j)
        EXPECT_EQ(icctest::SequenceOf(stoppedJobs[j].text),
                  (std::vector<std::string>{"Test sRGB", "Press v2"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, UpdaterOneJobPerLinkTest,
                         ::testing::Values(OneJobCase{"RestartedDuringARun", false},
                                           OneJobCase{"StartedWhileRestartedJobsWait", true}),
                         UpdaterOneJobPerLinkTest::NameOf);

enum class RunJobEnds
{
    Failed,     // a file of its updated name came as it wrote
    Stopped,    // stopped on the batch page while it waited
    RunStopped, // the same, and then the run stopped while the job started again waits to write
};

struct CountCase
{
    const char* name;
    RunJobEnds how;
};

using UpdaterRebuiltByARestartTest = SixLinksCases<CountCase>;

// A run stopped after its first job; a second run of the other five: one of its jobs fails or is
// stopped, and the stopped job of the first run for the same link is started again on the batch
// page while the second run goes on, and rebuilds the link. The notice counts what became of each
// link: five rebuilt, and no failure that no row shows.
TEST_P(UpdaterRebuiltByARestartTest, ALinkRebuiltByAJobStartedAgainCountsAsRebuilt)
{
    const CountCase c = GetParam();
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    std::vector<Received> messages;
    const std::vector<Received> first = StopAfterTheFirst(messages);
    ASSERT_EQ(first.size(), 6u);

    HeldWrites held;
    const std::string target = first[2].text;
    if (c.how == RunJobEnds::Failed)
    {
        held.Intrude(target, target, "the user's file");
        held.Let(2);
    }
    std::vector<Received> run = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto second = Only(run, MsgBatchJobs);
    ASSERT_EQ(second.size(), 5u);
    ASSERT_EQ(second[1].text, target);
    if (c.how == RunJobEnds::Failed)
    {
        const auto failed = [&] { return JobAt(run, second[1].value, -2) && HeldWrites::Reached() > 2; };
        ASSERT_TRUE(TickUntil(run, failed, "the job never failed"));
        ASSERT_TRUE(fs::remove(target)) << "the user takes the file away again";
    }
    else
    {
        ASSERT_TRUE(TickUntil(
            run, [] { return HeldWrites::Reached() > 0; }, "the first job of the run never wrote"));
        Send(MsgBatchJobs, batch, -1, std::to_string(second[1].value).c_str());
        const auto stopped = Send(MsgBatchStop, batch);
        run.insert(run.end(), stopped.begin(), stopped.end());
        ASSERT_TRUE(JobAt(run, second[1].value, -2));
    }
    Send(MsgBatchJobs, batch, -1, std::to_string(first[2].value).c_str());
    const auto again = Send(MsgBatchStart, batch);
    run.insert(run.end(), again.begin(), again.end());
    ASSERT_EQ(LastState(run, first[2].value), "/0") << "started again";
    if (c.how == RunJobEnds::RunStopped)
    {
        // The run's first job writes, the one started again waits at its write: the run ends at
        // once, and the link of the job started again counts as stopped, as it was then.
        held.Let(1);
        const auto stopped = Send(MsgDLUpdaterOptions, updater, 1, "0");
        run.insert(run.end(), stopped.begin(), stopped.end());
        ASSERT_TRUE(TickUntil(
            run, [&] { return Ended(run); }, "the stopped run waited for a job not its own"));
        EXPECT_EQ(
            Notice(run),
            "1 device link(s) rebuilt, 0 could not be rebuilt, 4 not rebuilt as the update was stopped.");
        held.Release();
        const auto done = [&] { return JobAt(run, first[2].value, 1000); };
        ASSERT_TRUE(TickUntil(run, done, "the job started again never ended"));
        EXPECT_EQ(icctest::SequenceOf(target), (std::vector<std::string>{"Test sRGB", "Press v2"}));
        return;
    }
    held.Release();
    TickUntilEnded(run);
    EXPECT_TRUE(JobAt(run, first[2].value, 1000));
    EXPECT_EQ(icctest::SequenceOf(target), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    EXPECT_EQ(Notice(run), "5 device link(s) rebuilt, 0 could not be rebuilt.");
    for (const Listed& row : LastRows(run))
        EXPECT_EQ(row.message, "Updated: \"" + row.updated + "\" was written by the update.") << row.link;
}

INSTANTIATE_TEST_SUITE_P(Ends, UpdaterRebuiltByARestartTest,
                         ::testing::Values(CountCase{"RunJobFailed", RunJobEnds::Failed},
                                           CountCase{"RunJobStopped", RunJobEnds::Stopped},
                                           CountCase{"RunStoppedWhileTheRestartWaits",
                                                     RunJobEnds::RunStopped}),
                         UpdaterRebuiltByARestartTest::NameOf);

// A job stopped on the batch page while the run goes on, and then deleted there, was stopped
// before it was taken off: it counts as not rebuilt as the update was stopped.
TEST_F(UpdaterSixLinksTest, AJobStoppedAndThenDeletedCountsAsStopped)
{
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    HeldWrites held;
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto jobs = Only(messages, MsgBatchJobs);
    ASSERT_EQ(jobs.size(), 6u);
    ASSERT_TRUE(TickUntil(
        messages, [] { return HeldWrites::Reached() > 0; }, "the first job never wrote"));
    const std::string last = std::to_string(jobs[5].value);
    Send(MsgBatchJobs, batch, -1, last.c_str());
    const auto stopped = Send(MsgBatchStop, batch);
    ASSERT_TRUE(JobAt(stopped, jobs[5].value, -2));
    Send(MsgBatchJobs, batch, -1, last.c_str());
    ASSERT_EQ(Only(Send(MsgBatchDelete, batch), MsgBatchDelete).size(), 1u);
    held.Release();
    TickUntilEnded(messages);
    EXPECT_FALSE(fs::exists(jobs[5].text));
    EXPECT_EQ(Notice(messages),
              "5 device link(s) rebuilt, 0 could not be rebuilt, 1 not rebuilt as the update was stopped.");
}

enum class AfterTheRun
{
    AnotherNewProfile, // the same links to be rebuilt for another profile
    TheOtherMode,      // overwriting instead
    RestoredByHand,    // the overwritten links put back as they were, and new files chosen
    ReplacedByHand,    // another file put in place of each one written
};

struct MarkCase
{
    const char* name;
    const char* nameTemplate;
    const char* runFlags;
    AfterTheRun after;
    const char* message; // of every row after the change; "" for a row ticked for a run
    bool sameName;       // the row names the file the run wrote
};

using UpdaterMarkTest = SixLinksCases<MarkCase>;

// A row is marked rebuilt for the new profile, the naming and the file of the run that rebuilt
// it: after a change of any of them it is named and ticked as any other row, or left out because
// the user's file has its name.
TEST_P(UpdaterMarkTest, TheUpdatedMarkHoldsOnlyForTheProfileTheNamingAndTheFileOfItsRun)
{
    const MarkCase c = GetParam();
    HeldClock clock;
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    Send(MsgDLUpdaterOptions, updater, 6, c.nameTemplate);
    const std::vector<Listed> before = LastRows(Send(MsgDLUpdaterOptions, updater, 5, c.runFlags));
    ASSERT_EQ(before.size(), 6u);
    const std::map<std::string, std::string> links = Files();
    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    TickUntilEnded(messages);
    ASSERT_EQ(Notice(messages), "6 device link(s) rebuilt, 0 could not be rebuilt.");
    clock.Pass(60);

    std::vector<Received> after;
    switch (c.after)
    {
    case AfterTheRun::AnotherNewProfile:
        after = Choose(3, "other.icc");
        break;
    case AfterTheRun::TheOtherMode:
        after = Send(MsgDLUpdaterOptions, updater, 5, "2");
        break;
    case AfterTheRun::RestoredByHand:
        for (const Listed& row : before)
            WriteFile(P(row.link), links.at(row.link));
        // The folders walked again find the links as they were; the choices are made again.
        AskLists();
        Choose(2, "press v1.icc");
        Choose(3, "press v2.icc");
        after = Send(MsgDLUpdaterOptions, updater, 5, "1");
        break;
    case AfterTheRun::ReplacedByHand:
        for (const Listed& row : before)
        {
            fs::remove(P(row.updated));
            WriteFile(P(row.updated), links.at(row.link));
        }
        after = Send(MsgDLUpdaterLists, updater, 0, "", 1);
        break;
    }
    // The rows of the links of the run; a file put by hand in the place of a rebuilt one is a link
    // of its own, which the walk may list by then.
    std::vector<Listed> rows;
    for (const Listed& row : LastRows(after))
        if (std::any_of(before.begin(), before.end(), [&row](const Listed& b) { return b.link == row.link; }))
            rows.push_back(row);
    ASSERT_EQ(rows.size(), 6u);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const Listed& row = rows[r];
        EXPECT_EQ(row.message, c.message) << row.link;
        EXPECT_EQ(row.ticked, row.message.empty()) << row.link;
        const std::string wrote = *c.runFlags == '1' ? before[r].updated : before[r].link;
        EXPECT_EQ(row.updated == wrote, c.sameName) << row.link << " -> " << row.updated;
        if (c.after == AfterTheRun::TheOtherMode)
        {
            EXPECT_EQ(row.updated, row.link);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, UpdaterMarkTest,
                         ::testing::Values(MarkCase{"AnotherNewProfile", "$[Profile] $[Time]", "1",
                                                    AfterTheRun::AnotherNewProfile, "", false},
                                           MarkCase{"TheOtherMode", "$[Profile] $[Time]", "1",
                                                    AfterTheRun::TheOtherMode, "", false},
                                           MarkCase{"RestoredByHandAfterOverwriting", "$[Profile] updated",
                                                    "2", AfterTheRun::RestoredByHand, "", false},
                                           MarkCase{"ReplacedByHand", "$[Profile] updated", "1",
                                                    AfterTheRun::ReplacedByHand,
                                                    "A file of the updated name exists already.", true}),
                         UpdaterMarkTest::NameOf);

// Two links go away while the run waits at the first one's write: their jobs fail and they have no
// row any more, so the notice gives the reason itself.
TEST_F(UpdaterSixLinksTest, AFailureWithNoRowToCarryItIsSaidInTheNotice)
{
    Choose(2, "press v1.icc");
    const std::vector<Listed> rows = LastRows(Choose(3, "press v2.icc"));
    ASSERT_EQ(rows.size(), 6u);
    std::vector<Received> messages;
    {
        HeldWrites held;
        messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        ASSERT_EQ(Only(messages, MsgBatchJobs).size(), 6u);
        ASSERT_TRUE(TickUntil(
            messages, [] { return HeldWrites::Reached() > 0; }, "the first job never wrote"));
        ASSERT_TRUE(fs::remove(P(rows[1].link)));
        ASSERT_TRUE(fs::remove(P(rows[2].link)));
    }
    TickUntilEnded(messages);
    EXPECT_EQ(Notice(messages),
              "4 device link(s) rebuilt, 2 could not be rebuilt (\"" + rows[1].link +
                  "\", no longer listed: The link cannot be read; 1 more no longer listed).");
    const std::vector<Listed> after = LastRows(messages);
    EXPECT_EQ(after.size(), 4u);
    for (const Listed& row : after)
        EXPECT_EQ(row.message, "Updated: \"" + row.updated + "\" was written by the update.") << row.link;
}

// What finds the rows again between the user's tick and Start.
enum class FoundAgain
{
    No,
    TemplateTyped, // another template typed on the page
    ListsAskedFor, // the rows asked for again, as after the naming dialog
    FolderChanged, // a new link of the old profile saved into the folder
};

struct RetryCase
{
    const char* name;
    const char* flags;
    bool deleteFailedJob; // the first job's row deleted from the batch list once it failed, the run going on
    FoundAgain again = FoundAgain::No;
};

using UpdaterRetryTest = SixLinksCases<RetryCase>;

// Every link fails to be written (a file-size limit below a link's size, as a full disk would);
// each row says why, also for a job whose batch row was deleted, and is left unticked. Once the
// cause is gone, a row ticked is tried again by the next Start.
TEST_P(UpdaterRetryTest, ARowThatFailedIsTriedAgainOnceItsCauseIsGone)
{
    const RetryCase c = GetParam();
    const bool overwrite = std::string(c.flags) != "1";
    Choose(2, "press v1.icc");
    Choose(3, "press v2.icc");
    const std::vector<Listed> before = LastRows(Send(MsgDLUpdaterOptions, updater, 5, c.flags));
    ASSERT_EQ(before.size(), 6u);
    PlatformIgnoreFileSizeSignal();
    rlimit unlimited;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::vector<Received> messages;
    {
        struct Lift
        {
            rlimit limit;
            ~Lift() { ::setrlimit(RLIMIT_FSIZE, &limit); }
        } lift{unlimited};
        rlimit full = unlimited;
        full.rlim_cur = 256;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        HeldWrites held;
        messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        const auto jobs = Only(messages, MsgBatchJobs);
        ASSERT_EQ(jobs.size(), 6u);
        if (c.deleteFailedJob)
        {
            // The first job fails while the second waits at its write: the run goes on.
            held.Let(1);
            const auto failed = [&]
            { return JobAt(messages, jobs[0].value, -2) && HeldWrites::Reached() > 1; };
            ASSERT_TRUE(TickUntil(messages, failed, "the first job never failed"));
            Send(MsgBatchJobs, batch, -1, std::to_string(jobs[0].value).c_str());
            ASSERT_EQ(Only(Send(MsgBatchDelete, batch), MsgBatchDelete).size(), 1u);
        }
        held.Release();
        TickUntilEnded(messages);
    }
    EXPECT_EQ(Notice(messages),
              "0 device link(s) rebuilt, 6 could not be rebuilt (the reason is on each one's row).");
    std::vector<Listed> rows = LastRows(messages);
    ASSERT_EQ(rows.size(), 6u);
    for (const Listed& row : rows)
    {
        EXPECT_EQ(row.message, "The device link was not written: " + P(overwrite ? row.link : row.updated) +
                                   " would be larger than the file-size limit allows.");
        EXPECT_FALSE(row.ticked) << row.link;
    }
    for (const Received& r : Only(messages, MsgDLUpdaterLists, 1))
        if (r.value >= 0)
        {
            EXPECT_EQ(r.text.substr(r.text.rfind('\t')), "\t1") << "a failure, which may be tried again";
        }
    EXPECT_EQ(LastStartable(messages), "0");

    // The cause gone, the user ticks the first row: it stays ticked, also when the rows are found
    // again before Start, and Start tries it.
    const auto ticked = Send(MsgDLUpdaterOptions, updater, 7, "0\t1");
    for (const Received& r : Only(ticked, MsgDLUpdaterOptions))
        EXPECT_NE(r.text, "0\t0") << "the tick is refused";
    EXPECT_EQ(LastStartable(ticked), "1");
    std::vector<Received> found;
    switch (c.again)
    {
    case FoundAgain::No:
        break;
    case FoundAgain::TemplateTyped:
        found = Send(MsgDLUpdaterOptions, updater, 6, "$[Profile] retried");
        break;
    case FoundAgain::ListsAskedFor:
        found = Send(MsgDLUpdaterLists, updater, 0, "", 1);
        break;
    case FoundAgain::FolderChanged:
        ASSERT_TRUE(icctest::WriteLink(P("zz office to press.icc"), {P("office.icc"), P("press v1.icc")},
                                       "zz office to press"));
        // The folder's watch finds it in idle ticks.
        for (UntilWalked tick(500); tick.More() && LastRows(found).size() < 7;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto more = Send(MsgIdle);
            found.insert(found.end(), more.begin(), more.end());
        }
        ASSERT_EQ(LastRows(found).size(), 7u);
        break;
    }
    if (c.again != FoundAgain::No)
    {
        const std::vector<Listed> again = LastRows(found);
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again[0].link, rows[0].link);
        EXPECT_TRUE(again[0].ticked) << "the row the user ticked to try again";
        rows[0] = again[0];
    }
    const size_t added = c.again == FoundAgain::FolderChanged ? 1 : 0; // the new link, ticked as any
    messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    const auto retried = Only(messages, MsgBatchJobs);
    ASSERT_EQ(retried.size(), 1u + added);
    TickUntilEnded(messages);
    EXPECT_EQ(Notice(messages),
              std::to_string(1 + added) + " device link(s) rebuilt, 0 could not be rebuilt.");
    const std::string rebuilt = overwrite ? P(rows[0].link) : P(rows[0].updated);
    EXPECT_EQ(retried[0].text, rebuilt);
    EXPECT_EQ(icctest::SequenceOf(rebuilt), (std::vector<std::string>{"Test sRGB", "Press v2"}));
    rows = LastRows(messages);
    ASSERT_EQ(rows.size(), (overwrite ? 5u : 6u) + (overwrite ? 0 : added));
    if (!overwrite)
    {
        EXPECT_EQ(rows[0].message, "Updated: \"" + rows[0].updated + "\" was written by the update.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UpdaterRetryTest,
    ::testing::Values(RetryCase{"NewProfiles", "1", false}, RetryCase{"Overwrite", "2", false},
                      RetryCase{"NewProfilesFailedJobDeleted", "1", true},
                      RetryCase{"NewProfilesTemplateTyped", "1", false, FoundAgain::TemplateTyped},
                      RetryCase{"OverwriteListsAskedFor", "2", false, FoundAgain::ListsAskedFor},
                      RetryCase{"NewProfilesFolderChanged", "1", false, FoundAgain::FolderChanged}),
    UpdaterRetryTest::NameOf);

// A link named with a hundred two-byte letters: its updated name is cut to its limit between two
// letters, and the row, the file and the rebuilt link's description give the same valid name.
class UpdaterAccentedNameTest : public UpdaterModuleTest
{
protected:
    void AddProfiles() override
    {
        std::string name = "x";
        for (int i = 0; i < 100; ++i)
            name += "\xC3\xA9";
        link = P(name + ".icc");
        ASSERT_TRUE(icctest::WriteLink(link, {P("office.icc"), P("press v1.icc")}, "accented"));
    }
    std::string link;
};

TEST_F(UpdaterAccentedNameTest, ANameCutToItsLimitKeepsWholeLetters)
{
    Choose(2, "press v1.icc");
    std::string updated;
    for (const Received& r : Only(Choose(3, "press v2.icc"), MsgDLUpdaterLists, 1))
        if (r.text.find(link + "\t") != std::string::npos)
            updated = r.text.substr(r.text.find('\t', 2) + 1), updated.erase(updated.find('\t'));
    ASSERT_FALSE(updated.empty());
    const std::string name = fs::path(updated).stem().string();
    EXPECT_EQ(VDString(name.c_str()).CountUTF8Errors(), 0) << name;
    EXPECT_LE(name.size(), 160u);
    EXPECT_GE(name.size(), 159u) << "only the split letter is left out";
    EXPECT_EQ(name.rfind("x\xC3\xA9", 0), 0u);

    std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
    std::vector<std::string> jobs;
    for (const Received& r : Only(messages, MsgBatchJobs))
        jobs.push_back(r.text);
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), updated), jobs.end())
        << "the batch row names the same file";
    TickUntilEnded(messages);
    ASSERT_TRUE(fs::exists(updated));
    cmsHPROFILE rebuilt = cmsOpenProfileFromFile(updated.c_str(), "r");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(MluText(static_cast<const cmsMLU*>(cmsReadTag(rebuilt, cmsSigProfileDescriptionTag))), name);
    cmsCloseProfile(rebuilt);
}

TEST(UpdaterNamesTest, UpdatedNamesAreFileNamesBesideTheLink)
{
    const struct
    {
        const char* link;
        const char* nameTemplate;
        int flags;
        const char* updated;
    } cases[] = {
        {"/l/a.icc", "$[Profile] updated", UpdaterModule::kCreateNew, "/l/a updated.icc"},
        {"/l/a.icc", "$[Profile]-$[Profile]", UpdaterModule::kCreateNew, "/l/a-a.icc"},
        {"/l/a.icc", "", UpdaterModule::kCreateNew, "/l/a updated.icc"},
        {"/l/a.icc", "../../etc/x", UpdaterModule::kCreateNew, "/l/_.._etc_x.icc"},
        {"/l/a.icc", "..", UpdaterModule::kCreateNew, "/l/a updated.icc"},
        {"/l/a.icc", "new", UpdaterModule::kOverwrite, "/l/a.icc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterModule::UpdatedPath(c.link, c.nameTemplate, c.flags), c.updated) << c.nameTemplate;
}
} // namespace

namespace
{
// The ID a file's profile is known by, computed here with LittleCMS's digest alone: the ID in its
// header, else the MD5 digest of its bytes up to the size its header declares, with the flags,
// rendering intent and ID taken as zero.
std::string OracleId(const std::string& path)
{
    std::string bytes = ReadFile(path);
    if (bytes.size() < 128)
        return std::string();
    const uint32_t declared = uint32_t(uint8_t(bytes[0])) << 24 | uint32_t(uint8_t(bytes[1])) << 16 |
                              uint32_t(uint8_t(bytes[2])) << 8 | uint8_t(bytes[3]);
    bytes.resize(std::min<size_t>(bytes.size(), declared));
    const std::string header = bytes.substr(84, 16);
    if (header != std::string(16, '\0'))
        return header;
    for (const size_t at : {size_t(44), size_t(64)})
        std::fill(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4), '\0');
    std::fill(bytes.begin() + 84, bytes.begin() + 100, '\0');
    cmsHANDLE md5 = cmsMD5alloc(nullptr);
    cmsMD5add(md5, reinterpret_cast<const cmsUInt8Number*>(bytes.data()), cmsUInt32Number(bytes.size()));
    cmsProfileID id;
    cmsMD5finish(&id, md5);
    return std::string(reinterpret_cast<const char*>(id.ID8), 16);
}

// The IDs a link names its profiles by, as LittleCMS reads its sequence identifiers.
std::vector<std::string> LinkIds(const std::string& path)
{
    std::vector<std::string> ids;
    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!link)
        return ids;
    if (const auto* seq = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag)))
        for (cmsUInt32Number i = 0; i < seq->n; ++i)
            ids.emplace_back(reinterpret_cast<const char*>(seq->seq[i].ProfileID.ID8), 16);
    cmsCloseProfile(link);
    return ids;
}

} // namespace

// Links saved by Device Link are found by Recalculate from the very profile each was made with,
// and from no other of its description, in this session and the next: the IDs in the link are
// those of the files, whether a file carries its ID or not.
class LinkFromItsProfileTest : public UpdaterModuleTest
{
protected:
    void AddProfiles() override
    {
        fs::create_directories(profiles / "sub");
        fs::create_directories(profiles / "links");
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(P("press cmyk.icc")));
        ASSERT_TRUE(icctest::WriteDisplay(P("unique.icc"), "Only one of its name", 2.1));
        // Three files described "sRGB", each of other bytes: one without an ID, one with, and one
        // of the first's file name in a folder below.
        ASSERT_TRUE(icctest::WriteDisplay(P("srgb.icc"), "sRGB", 2.2));
        ASSERT_TRUE(icctest::WriteDisplay(P("srgb with id.icc"), "sRGB", 2.3));
        cmsHPROFILE withId = cmsOpenProfileFromFile(P("srgb with id.icc").c_str(), "r");
        ASSERT_TRUE(withId && cmsMD5computeID(withId) && icctest::Save(withId, P("srgb with id.icc")));
        ASSERT_TRUE(icctest::WriteDisplay(P("sub/srgb.icc"), "sRGB", 2.4));
        // One more without an ID, followed in its file by bytes its header does not declare, as
        // a transfer padded to whole blocks leaves it.
        ASSERT_TRUE(icctest::WriteDisplay(P("srgb padded.icc"), "sRGB", 2.5));
        // As another program wrote them: LittleCMS writes such a file again in other bytes.
        for (const char* name : {"srgb.icc", "sub/srgb.icc", "unique.icc", "srgb padded.icc"})
        {
            std::string bytes = ReadFile(P(name));
            ASSERT_GE(bytes.size(), 128u);
            bytes.replace(80, 4, "othr");
            if (std::string(name) == "srgb padded.icc")
                bytes.append(509, '\x5A');
            WriteFile(P(name), bytes);
        }
        // Beyond 16 bits, in both versions; twins of each other.
        ASSERT_TRUE(icctest::WriteDescribedInUtf16(P("farbe v4.icc"),
                                                   u"Farbe \U0001F3A8 \U00020BB7 \u010D\u0159", 1.9, true));
        ASSERT_TRUE(icctest::WriteDescribedInUtf16(P("farbe v2.icc"),
                                                   u"Farbe \U0001F3A8 \U00020BB7 \u010D\u0159", 1.8, false));
    }

    // The index of a profile in Device Link's list: its description alone, or followed by its file
    // name or path where others share the description.
    static int64_t DeviceLinkEntry(const std::string& list, const std::string& path, const std::string& alone)
    {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(list);
        while (std::getline(in, line))
            lines.push_back(line);
        const std::string name = fs::path(path).filename().string();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() > path.size() + 2 &&
                lines[i].compare(lines[i].size() - path.size() - 1, path.size(), path) == 0)
                return int64_t(i);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() > name.size() + 2 &&
                lines[i].compare(lines[i].size() - name.size() - 2, name.size() + 2, "(" + name + ")") == 0)
                return int64_t(i);
        const auto found = std::find(lines.begin(), lines.end(), alone);
        return found == lines.end() ? -1 : int64_t(found - lines.begin());
    }
};

TEST_F(LinkFromItsProfileTest, ALinkIsFoundFromTheFileItWasMadeFromBeforeAndAfterARestart)
{
    const struct
    {
        const char* source;
        std::vector<std::string> others; // described alike: their links are not its own
        std::string entry;               // the source in Recalculate's lists
    } cases[] = {
        {"unique.icc", {}, "unique.icc"},
        {"srgb.icc", {"srgb with id.icc", "sub/srgb.icc"}, "srgb.icc (" + profiles.string() + ")"},
        {"srgb with id.icc", {"srgb.icc", "sub/srgb.icc"}, "srgb with id.icc"},
        {"sub/srgb.icc", {"srgb.icc", "srgb with id.icc"}, "srgb.icc (" + (profiles / "sub").string() + ")"},
        {"srgb padded.icc", {"srgb.icc", "srgb with id.icc", "sub/srgb.icc"}, "srgb padded.icc"},
        {"farbe v4.icc", {"farbe v2.icc"}, "farbe v4.icc"},
        {"farbe v2.icc", {"farbe v4.icc"}, "farbe v2.icc"},
    };
    const std::string destination = P("press cmyk.icc");

    // Each link saved through Device Link, in either version.
    const int64_t object = CreatedObject(MsgDeviceLinkCreate);
    ASSERT_NE(object, 0);
    std::string answerPath;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answerPath.c_str());
    };
    const std::string list = SourceListAfterRefresh(object);
    const int64_t press = DeviceLinkEntry(list, destination, "Test CMYK printer");
    std::vector<std::string> links;
    for (size_t c = 0; c < std::size(cases); ++c)
        for (const bool version4 : {false, true})
        {
            SCOPED_TRACE(std::string(cases[c].source) + (version4 ? " v4" : " v2"));
            const int64_t source = DeviceLinkEntry(list, P(cases[c].source), "Only one of its name");
            ASSERT_GE(source, 0) << list;
            ASSERT_GE(press, 0) << list;
            Send(MsgSourceProfile, object, source);
            Send(MsgDestinationProfile, object, press);
            Send(MsgProfileFormat, object, version4 ? 4 : 0);
            answerPath = P("links/link " + std::to_string(c) + (version4 ? " v4.icc" : " v2.icc"));
            Send(MsgCalculateSave, object, 0, "Link");
            TickUntilNotBusy(object);
            ASSERT_TRUE(fs::exists(answerPath));
            links.push_back(answerPath);
            EXPECT_EQ(LinkIds(answerPath),
                      (std::vector<std::string>{OracleId(P(cases[c].source)), OracleId(destination)}));
        }
    OnReceive() = nullptr;

    for (const bool restarted : {false, true})
    {
        if (restarted)
        {
            Restart();
            updater = Only(Send(MsgDLUpdaterCreate), MsgDLUpdaterCreate).at(0).value;
            lists = AskLists();
        }
        for (size_t c = 0; c < std::size(cases); ++c)
        {
            SCOPED_TRACE(std::string(cases[c].source) + (restarted ? " after a restart" : ""));
            std::vector<std::string> rows = RowTexts(Choose(2, cases[c].entry.c_str()));
            for (UntilWalked tick(10); tick.More();)
            {
                const std::vector<std::string> more = RowTexts(Send(MsgIdle));
                if (!more.empty())
                    rows = more;
            }
            for (const bool version4 : {false, true})
            {
                const std::string& link = links[2 * c + (version4 ? 1 : 0)];
                const auto row = std::find_if(rows.begin(), rows.end(),
                                              [&](const std::string& r)
                                              { return r.find("\t" + link + "\t") != std::string::npos; });
                ASSERT_NE(row, rows.end()) << link;
                EXPECT_EQ(row->substr(0, 2), "1\t") << *row;
                EXPECT_EQ(row->back(), '\t') << "no reason given: " << *row;
            }
            // The links of the others of its description are not its own.
            for (size_t d = 0; d < std::size(cases); ++d)
            {
                const std::vector<std::string>& others = cases[c].others;
                if (std::find(others.begin(), others.end(), std::string(cases[d].source)) == others.end())
                    continue;
                for (const std::string& r : rows)
                    for (const bool version4 : {false, true})
                        EXPECT_EQ(r.find("\t" + links[2 * d + (version4 ? 1 : 0)] + "\t"), std::string::npos)
                            << cases[d].source << " in " << r;
            }
        }
    }
}

// Descriptions that end in a blank, as some makers' profiles have them: the link names its
// profiles by those very texts, and Recalculate finds it from them in every version and intent,
// while a profile described alike but for the blank is another profile.
class LinkFromBlankEndedDescriptionTest : public LinkFromItsProfileTest
{
protected:
    void AddProfiles() override
    {
        LinkFromItsProfileTest::AddProfiles();
        // A version 2 text description (ASCII and Unicode parts both end in the blank), a version
        // 4 multi-localised one, and the first's text without its blank.
        ASSERT_TRUE(icctest::WriteDisplay(P("wide blank.icc"), "Wide RGB Profile ", 2.05));
        ASSERT_TRUE(
            icctest::WriteDescribedInUtf16(P("wide blank v4.icc"), u"Wide RGB v4 Profile ", 1.95, true));
        ASSERT_TRUE(icctest::WriteDisplay(P("wide.icc"), "Wide RGB Profile", 2.15));
    }
};

TEST_F(LinkFromBlankEndedDescriptionTest, ALinkIsFoundInEachVersionAndIntentBeforeAndAfterARestart)
{
    const struct
    {
        const char* source;
        const char* description;
        const char* twin; // described alike but for the blank: its links are not the source's
    } sources[] = {
        {"wide blank.icc", "Wide RGB Profile ", "wide.icc"},
        {"wide blank v4.icc", "Wide RGB v4 Profile ", nullptr},
        {"wide.icc", "Wide RGB Profile", "wide blank.icc"},
    };
    const int64_t intents[] = {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION,
                               INTENT_ABSOLUTE_COLORIMETRIC};
    const std::string destination = P("press cmyk.icc");

    const int64_t object = CreatedObject(MsgDeviceLinkCreate);
    ASSERT_NE(object, 0);
    std::string answerPath;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answerPath.c_str());
    };
    const std::string list = SourceListAfterRefresh(object);
    const int64_t press = DeviceLinkEntry(list, destination, "Test CMYK printer");
    ASSERT_GE(press, 0) << list;
    std::map<std::string, std::vector<std::string>> linksOf; // by source
    for (const auto& s : sources)
        for (const bool version4 : {false, true})
            for (const int64_t intent : intents)
            {
                const std::string made =
                    std::string(s.source) + (version4 ? " v4 " : " v2 ") + std::to_string(intent);
                SCOPED_TRACE(made);
                const int64_t source = DeviceLinkEntry(list, P(s.source), s.description);
                ASSERT_GE(source, 0) << list;
                Send(MsgSourceProfile, object, source);
                Send(MsgDestinationProfile, object, press);
                Send(MsgProfileFormat, object, version4 ? 4 : 0);
                Send(MsgDeviceLinkIntent, object, intent);
                answerPath = P("links/" + made + ".icc");
                Send(MsgCalculateSave, object, 0, "Link");
                TickUntilNotBusy(object);
                ASSERT_TRUE(fs::exists(answerPath));
                EXPECT_EQ(icctest::SequenceOf(answerPath).size(), 2u);
                linksOf[s.source].push_back(answerPath);
            }
    OnReceive() = nullptr;

    for (const bool restarted : {false, true})
    {
        if (restarted)
        {
            Restart();
            updater = Only(Send(MsgDLUpdaterCreate), MsgDLUpdaterCreate).at(0).value;
            lists = AskLists();
        }
        for (const auto& s : sources)
        {
            SCOPED_TRACE(std::string(s.source) + (restarted ? " after a restart" : ""));
            std::vector<std::string> rows = RowTexts(Choose(2, s.source));
            for (UntilWalked tick(10); tick.More();)
            {
                const std::vector<std::string> more = RowTexts(Send(MsgIdle));
                if (!more.empty())
                    rows = more;
            }
            const auto rowOf = [&rows](const std::string& link)
            {
                return std::find_if(rows.begin(), rows.end(),
                                    [&](const std::string& r)
                                    { return r.find("\t" + link + "\t") != std::string::npos; });
            };
            for (const std::string& link : linksOf[s.source])
            {
                const auto row = rowOf(link);
                if (row == rows.end())
                {
                    ADD_FAILURE() << "not found: " << link;
                    continue;
                }
                EXPECT_EQ(row->substr(0, 2), "1\t") << *row;
                EXPECT_EQ(row->back(), '\t') << "no reason given: " << *row;
            }
            if (s.twin)
            {
                for (const std::string& link : linksOf[s.twin])
                    EXPECT_EQ(rowOf(link), rows.end()) << link;
            }
        }
    }
}

namespace
{
// A link of the profiles at the paths made as the Device Link page makes one, a correction link
// last: the given version, the sequence naming each file. flags can give it a grid of its own.
bool WriteStandInLink(const std::string& path, const std::vector<std::string>& from, const char* description,
                      double version, cmsUInt32Number flags = 0)
{
    std::vector<cmsHPROFILE> profiles;
    for (const std::string& p : from)
        profiles.push_back(cmsOpenProfileFromFile(p.c_str(), "r"));
    cmsHPROFILE last = profiles.back();
    cmsHTRANSFORM transform =
        std::all_of(profiles.begin(), profiles.end(), [](cmsHPROFILE p) { return p != nullptr; })
            ? cmsCreateMultiprofileTransform(profiles.data(), cmsUInt32Number(profiles.size()),
                                             cmsFormatterForColorspaceOfProfile(profiles.front(), 2, FALSE),
                                             cmsGetDeviceClass(last) == cmsSigLinkClass
                                                 ? cmsFormatterForPCSOfProfile(last, 2, FALSE)
                                                 : cmsFormatterForColorspaceOfProfile(last, 2, FALSE),
                                             INTENT_PERCEPTUAL,
                                             cmsFLAGS_KEEP_SEQUENCE | cmsFLAGS_NOCACHE | flags)
            : nullptr;
    cmsHPROFILE link = transform ? cmsTransform2DeviceLink(transform, version, flags) : nullptr;
    bool written = false;
    if (link)
    {
        icctest::SetDescription(link, description);
        written = WriteProfileSequence(link, profiles.data(), profiles.size(), from.data()) &&
                  (version < 4 || cmsMD5computeID(link)) && icctest::Save(link, path);
    }
    if (transform)
        cmsDeleteTransform(transform);
    for (cmsHPROFILE p : profiles)
        if (p)
            cmsCloseProfile(p);
    return written;
}

// The version of the profile at path as its header gives it: 0x02100000 for 2.1.
uint32_t VersionOf(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 12)
        return 0;
    return uint32_t(uint8_t(bytes[8])) << 24 | uint32_t(uint8_t(bytes[9])) << 16 |
           uint32_t(uint8_t(bytes[10])) << 8 | uint8_t(bytes[11]);
}

// A version as the header holds it: 2.4 is 0x02400000.
uint32_t EncodedVersion(double version)
{
    const int hundredths = int(version * 100 + 0.5);
    return uint32_t(hundredths / 100) << 24 | uint32_t(hundredths / 10 % 10) << 20 |
           uint32_t(hundredths % 10) << 16;
}

// What a reader of version 2 profiles cannot read in the file at path: a tag it knows in a type that
// is not one of version 2 (a table of version 4 under a version 2 header), or a text of the profile
// sequence in such a type. Tags it does not know it passes over, as such a reader does.
std::vector<std::string> Version2ReaderProblems(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    const auto u32 = [&](size_t at) -> uint32_t
    {
        if (at + 4 > bytes.size())
            return 0;
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
    };
    const auto sig = [&](size_t at)
    { return at + 4 <= bytes.size() ? bytes.substr(at, 4) : std::string("?"); };
    const std::set<std::string> luts{"mft1", "mft2"};
    const std::map<std::string, std::set<std::string>> version2{
        {"desc", {"desc"}}, {"cprt", {"text"}}, {"pseq", {"pseq"}}, {"A2B0", luts},    {"A2B1", luts},
        {"A2B2", luts},     {"B2A0", luts},     {"B2A1", luts},     {"B2A2", luts},    {"gamt", luts},
        {"wtpt", {"XYZ "}}, {"dmnd", {"desc"}}, {"dmdd", {"desc"}}, {"tech", {"sig "}}};
    std::vector<std::string> problems;
    const uint32_t count = u32(128);
    if (bytes.size() < 132 || count > (bytes.size() - 132) / 12)
        return {"no tag table"};
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string tag = sig(132 + 12 * i);
        const size_t offset = u32(132 + 12 * i + 4);
        const std::string type = sig(offset);
        const auto known = version2.find(tag);
        if (known == version2.end())
            continue;
        if (!known->second.count(type))
        {
            problems.push_back(tag + " is of the type " + type);
            continue;
        }
        if (tag != "pseq")
            continue;
        // Each entry: maker, model, attributes, technology, then its maker's and model's texts.
        size_t at = offset + 12;
        for (uint32_t entry = 0; entry < u32(offset + 8) && at < bytes.size(); ++entry)
        {
            at += 20;
            for (int text = 0; text < 2; ++text)
            {
                if (sig(at) != "desc")
                {
                    problems.push_back("a text of pseq is of the type " + sig(at));
                    return problems;
                }
                const size_t ascii = u32(at + 8);
                const size_t unicode = u32(at + 12 + ascii + 4);
                at += 12 + ascii + 8 + 2 * unicode + 3 + 67;
            }
        }
    }
    return problems;
}

// The inks an RGB colour becomes through the link at path, or through the profiles at the paths.
std::array<int, 4> InksThrough(const std::vector<std::string>& paths, const std::array<uint8_t, 3>& rgb)
{
    std::vector<cmsHPROFILE> profiles;
    for (const std::string& p : paths)
        profiles.push_back(cmsOpenProfileFromFile(p.c_str(), "r"));
    std::array<int, 4> inks{-1, -1, -1, -1};
    if (!std::all_of(profiles.begin(), profiles.end(), [](cmsHPROFILE p) { return p != nullptr; }))
        return inks;
    cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(
        profiles.data(), cmsUInt32Number(profiles.size()), TYPE_RGB_8, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    for (cmsHPROFILE p : profiles)
        cmsCloseProfile(p);
    if (!transform)
        return inks;
    uint8_t out[4] = {0, 0, 0, 0};
    cmsDoTransform(transform, rgb.data(), out, 1);
    cmsDeleteTransform(transform);
    for (int i = 0; i < 4; ++i)
        inks[size_t(i)] = out[i];
    return inks;
}
} // namespace

// The links of one printer as a shop has them: made by the Device Link page with and without a
// device-link correction, in version 2 and 4, and one the other way. The new printer B has
// device-to-colour tables only (no link into it can be made); C has both.
class UpdaterCorrectionLinkTest : public UpdaterModuleTest,
                                  public ::testing::WithParamInterface<RecalculateMode>
{
protected:
    void AddProfiles() override
    {
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("printer a.icc"), "Printer A", 0.8, 5, 9));
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(P("printer c.icc"), "Printer C", 0.6, 5, 9));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(P("printer b.icc")));
        const std::string printer = ReadFile(P("printer b.icc"));
        cmsHPROFILE b = cmsOpenProfileFromMem(printer.data(), cmsUInt32Number(printer.size()));
        ASSERT_NE(b, nullptr);
        icctest::SetDescription(b, "Printer B");
        ASSERT_TRUE(cmsMD5computeID(b) && icctest::Save(b, P("printer b.icc")));
        // The correction: a CMYK link that lightens every ink, with no sequence of its own.
        cmsToneCurve* lighter = cmsBuildGamma(nullptr, 1.4);
        cmsToneCurve* curves[4] = {lighter, lighter, lighter, lighter};
        cmsHPROFILE correction = cmsCreateLinearizationDeviceLink(cmsSigCmykData, curves);
        cmsFreeToneCurve(lighter);
        icctest::SetDescription(correction, "Correction Link");
        ASSERT_TRUE(icctest::Save(correction, P("correction.icc")));
        for (const Link& link : Links())
        {
            std::vector<std::string> from;
            for (const char* name : link.from)
                if (name)
                    from.push_back(P(name));
            ASSERT_TRUE(WriteStandInLink(P(link.name), from, link.name, link.version)) << link.name;
        }
    }
    struct Link
    {
        const char* name;
        std::array<const char*, 3> from;
        double version;
    };
    static std::vector<Link> Links()
    {
        return {{"office to a.icc", {"office.icc", "printer a.icc", nullptr}, 4.3},
                {"office to a v2.icc", {"office.icc", "printer a.icc", nullptr}, 2.1},
                {"office to a corrected.icc", {"office.icc", "printer a.icc", "correction.icc"}, 4.3},
                {"office to a corrected v2.icc", {"office.icc", "printer a.icc", "correction.icc"}, 2.4},
                {"office to a spare.icc", {"office.icc", "printer a.icc", nullptr}, 4.2},
                {"a to office.icc", {"printer a.icc", "office.icc", nullptr}, 4.3}};
    }
    // The rows of the last listing in the messages, by the link's file name: ticked, and the message.
    static std::map<std::string, std::string> LastRows(const std::vector<Received>& messages)
    {
        std::map<std::string, std::string> rows;
        for (const Received& r : Only(messages, MsgDLUpdaterLists, 1))
        {
            if (r.value == -1)
            {
                rows.clear();
                continue;
            }
            const size_t link = r.text.find('\t') + 1;
            const size_t updated = r.text.find('\t', link) + 1;
            const size_t message = r.text.find('\t', updated) + 1;
            // The message, without the field that says what it is.
            rows[fs::path(r.text.substr(link, updated - 1 - link)).filename().string()] =
                r.text.substr(0, 1) + " " + r.text.substr(message, r.text.find('\t', message) - message);
        }
        return rows;
    }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(profiles))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
    // Start, the job of the link named taken off the batch list before it ran, and the run to its end.
    std::vector<Received> Run(const char* removedLink = nullptr)
    {
        std::vector<Received> messages = Send(MsgDLUpdaterOptions, updater, 1, "1");
        if (removedLink)
        {
            const std::string path = UpdaterModule::UpdatedPath(
                P(removedLink), UpdaterModule::kDefaultTemplate,
                GetParam().overwrite ? UpdaterModule::kOverwrite : UpdaterModule::kCreateNew);
            int64_t job = 0;
            for (const Received& r : Only(messages, MsgBatchJobs))
                if (r.text == path)
                    job = r.value;
            EXPECT_NE(job, 0) << path;
            Send(MsgBatchJobs, batch, -1, std::to_string(job).c_str());
            EXPECT_EQ(Only(Send(MsgBatchDelete, batch), MsgBatchDelete).size(), 1u);
        }
        TickUntilEnded(messages);
        return messages;
    }
    static std::string Notice(const std::vector<Received>& messages)
    {
        const auto told = Only(messages, MsgUIMessageBox);
        return told.size() == 1 ? told[0].text : "told " + std::to_string(told.size()) + " times";
    }
};

// A link with a correction is rebuilt as [source, new printer, correction] and every link keeps
// its version. A failure's reason stays on its row for the new profile it failed with only, and is
// forgotten once the link is rebuilt; a job taken off the batch list before it ran is neither
// counted as rebuilt nor said to be written.
TEST_P(UpdaterCorrectionLinkTest, EveryLinkIsRebuiltInItsVersionWithItsCorrection)
{
    const RecalculateMode mode = GetParam();
    const std::string unjoined = "LittleCMS cannot join the profiles of the sequence.";
    Choose(2, "printer a.icc");
    Choose(3, "printer b.icc");
    std::map<std::string, std::string> rows;
    for (const Link& link : Links())
        rows[link.name] = "1 ";
    EXPECT_EQ(LastRows(Send(MsgDLUpdaterOptions, updater, 5, mode.flags)), rows)
        << "the correction link is found among the links";
    const std::map<std::string, std::string> original = Files();

    // Printer B: the links into it fail, the one out of it is rebuilt, the spare's job is removed.
    std::vector<Received> messages = Run("office to a spare.icc");
    EXPECT_EQ(Notice(messages),
              "1 device link(s) rebuilt, 4 could not be rebuilt (the reason is on each one's "
              "row), 1 taken off the batch list before it was rebuilt.");
    for (const char* name : {"office to a.icc", "office to a v2.icc", "office to a corrected.icc",
                             "office to a corrected v2.icc"})
        rows[name] = "0 " + unjoined;
    rows["office to a spare.icc"] = "1 ";
    const char* const outOfB = mode.overwrite ? "a to office.icc" : "a to office updated.icc";
    if (mode.overwrite)
    {
        rows.erase("a to office.icc");       // it names printer B now
        rows["a to office copy.icc"] = "0 "; // the copy is never ticked of itself
    }
    else
        rows["a to office.icc"] = "0 Updated: \"a to office updated.icc\" was written by the update.";
    EXPECT_EQ(LastRows(messages), rows);
    std::map<std::string, std::string> expected = original;
    expected[outOfB] = ReadFile(P(outOfB));
    if (mode.overwrite)
        expected["a to office copy.icc"] = original.at("a to office.icc");
    EXPECT_EQ(Files(), expected) << "only the link rebuilt (and its copy) are written";
    EXPECT_EQ(icctest::SequenceOf(P(outOfB)), (std::vector<std::string>{"Printer B", "Test sRGB"}));

    // Printer C: the failed rows are tried again, and every link is rebuilt; the link rebuilt for
    // B is not C's, and its updated name is taken.
    messages = Choose(3, "printer c.icc");
    for (const char* name : {"office to a.icc", "office to a v2.icc", "office to a corrected.icc",
                             "office to a corrected v2.icc"})
        rows[name] = "1 ";
    if (!mode.overwrite)
        rows["a to office.icc"] = "0 A file of the updated name exists already.";
    EXPECT_EQ(LastRows(messages), rows) << "B's failures are not C's";
    messages = Run();
    EXPECT_EQ(Notice(messages), "5 device link(s) rebuilt, 0 could not be rebuilt.");
    for (const Link& link : Links())
    {
        if (std::string(link.from[0]) != "office.icc")
            continue;
        const std::string name = fs::path(link.name).stem().string();
        const std::string written = P(mode.overwrite ? name + ".icc" : name + " updated.icc");
        std::vector<std::string> sequence{"Test sRGB", "Printer C"};
        std::vector<std::string> through{P("office.icc"), P("printer c.icc")};
        if (link.from[2])
        {
            sequence.push_back("Correction Link");
            through.push_back(P("correction.icc"));
        }
        EXPECT_EQ(icctest::SequenceOf(written), sequence) << written;
        EXPECT_EQ(VersionOf(written), EncodedVersion(link.version)) << written;
        if (link.version < 4)
        {
            EXPECT_EQ(Version2ReaderProblems(written), std::vector<std::string>{}) << written;
        }
        for (const std::array<uint8_t, 3>& colour :
             {std::array<uint8_t, 3>{128, 128, 128}, std::array<uint8_t, 3>{200, 40, 40}})
        {
            const std::array<int, 4> rebuilt = InksThrough({written}, colour),
                                     direct = InksThrough(through, colour);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(rebuilt[i], direct[i], 3) << written << " ink " << i;
        }
        if (mode.overwrite)
            EXPECT_EQ(ReadFile(P(name + " copy.icc")), original.at(link.name)) << "the copy is the old link";
        else
            EXPECT_EQ(ReadFile(P(link.name)), original.at(link.name)) << "the old link stays";
    }

    // Printer B again: no row shows the failure of a link rebuilt since; the files rebuilt for C
    // are not B's, and take the updated names. Overwritten links name C now: they are the rows of C.
    if (mode.overwrite)
        Choose(2, "printer c.icc");
    messages = Choose(3, "printer b.icc");
    for (const char* name : {"office to a.icc", "office to a v2.icc", "office to a corrected.icc",
                             "office to a corrected v2.icc", "office to a spare.icc"})
        EXPECT_EQ(LastRows(messages)[name],
                  mode.overwrite ? "1 " : "0 A file of the updated name exists already.")
            << name;
}

INSTANTIATE_TEST_SUITE_P(Modes, UpdaterCorrectionLinkTest,
                         ::testing::Values(RecalculateMode{"CreateNew", "1", false},
                                           RecalculateMode{"OverwriteAfterACopy", "6", true}),
                         [](const ::testing::TestParamInfo<RecalculateMode>& info)
                         { return info.param.name; });

namespace
{
// What body answers, run in a child process as the user nobody with the group given as its one
// supplementary group; "could not become nobody" when it could not.
std::string AsNobodyOfGroup(const passwd* nobody, gid_t group, const std::function<std::string()>& body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        const gid_t groups[] = {group};
        const std::string answer =
            ::setgroups(1, groups) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0
                ? std::string("could not become nobody")
                : body();
        const ssize_t written = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(written == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// An overwrite the folder does not allow is refused before the copy is made: a link of another
// user in a sticky group folder, and a link saved through a symbolic link into a folder the user
// may not write, whose refusal names that folder. A replace that fails after the copy was made
// removes the copy: the link is as it was, and a copy of it would be one more each run.
TEST_F(UpdaterModuleTest, AnOverwriteThatCannotBeMadeLeavesNoCopy)
{
    const int flags = UpdaterModule::kOverwrite | UpdaterModule::kCopyFirst;
    const auto rowOf = [&](const fs::path& link)
    {
        UpdaterModule::Row row;
        row.link = row.updated = link.string();
        row.sequence = {P("office.icc"), P("press v1.icc")};
        row.replaced = 1;
        return row;
    };
    const passwd* nobody = ::getpwnam("nobody");
    const group* adm = ::getgrnam("adm");
    if (::geteuid() != 0 || !nobody || !adm)
        std::printf(
            "the folders' refusals skipped: they need the super-user, the user nobody and the group adm\n");
    else
    {
        // The group folders of the shop: root's and the group adm's, nobody one of the group.
        ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
        const fs::path sticky = root / "sticky", shop = root / "shop", readOnly = root / "ro";
        for (const fs::path& folder : {sticky, shop, readOnly})
        {
            fs::create_directories(folder);
            ASSERT_EQ(::chown(folder.c_str(), 0, adm->gr_gid), 0);
        }
        ASSERT_EQ(::chmod(sticky.c_str(), 03775), 0);
        ASSERT_EQ(::chmod(shop.c_str(), 02775), 0);
        ASSERT_EQ(::chmod(readOnly.c_str(), 0755), 0);
        const fs::path theirs = sticky / "rc2-664.icc", target = readOnly / "dl.icc",
                       viaLink = shop / "link-ro.icc";
        for (const fs::path& link : {theirs, target})
        {
            ASSERT_TRUE(icctest::WriteLink(link.string(), {P("office.icc"), P("press v1.icc")}, "theirs"));
            ASSERT_EQ(::chown(link.c_str(), 0, adm->gr_gid), 0);
            ASSERT_EQ(::chmod(link.c_str(), 0664), 0);
        }
        fs::create_symlink(target, viaLink);
        const struct
        {
            fs::path link;
            std::string reason;
        } cases[] = {
            {theirs, "The device link was not written: the folder " + sticky.string() +
                         " lets only the owner of a file replace it, and " + theirs.string() +
                         " is another user's: it was not replaced."},
            {viaLink, "The device link was not written: the folder " + readOnly.string() +
                          " does not let you replace " + viaLink.string() + ": it was not replaced."},
        };
        for (const auto& c : cases)
        {
            const std::map<std::string, std::vector<std::string>> before{
                {"sticky", FileNames(sticky)}, {"shop", FileNames(shop)}, {"ro", FileNames(readOnly)}};
            const std::string old = ReadFile(c.link);
            for (int run = 0; run < 2; ++run)
                EXPECT_EQ(AsNobodyOfGroup(
                              nobody, adm->gr_gid,
                              [&] { return UpdaterModule::Relink(rowOf(c.link), P("press v2.icc"), flags); }),
                          c.reason)
                    << c.link << " run " << run;
            EXPECT_EQ(ReadFile(c.link), old) << c.link;
            const std::map<std::string, std::vector<std::string>> after{
                {"sticky", FileNames(sticky)}, {"shop", FileNames(shop)}, {"ro", FileNames(readOnly)}};
            EXPECT_EQ(after, before) << "no copy and no temporary file, run after run";
        }
        EXPECT_TRUE(fs::is_symlink(viaLink));
    }

    // A replace that fails once the copy is made: a file-size limit above the old link's size and
    // below the rebuilt one's.
    const fs::path small = profiles / "small.icc";
    ASSERT_TRUE(WriteStandInLink(small.string(), {P("office.icc"), P("press v1.icc")}, "small", 4.3,
                                 cmsFLAGS_GRIDPOINTS(3)));
    const std::string old = ReadFile(small);
    ASSERT_LT(old.size(), 32u * 1024);
    const std::vector<std::string> before = FileNames(profiles);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        PlatformIgnoreFileSizeSignal();
        const rlimit limit = {64 * 1024, 64 * 1024};
        const std::string reason = ::setrlimit(RLIMIT_FSIZE, &limit) != 0
                                       ? std::string("no limit")
                                       : UpdaterModule::Relink(rowOf(small), P("press v2.icc"), flags);
        const ssize_t written = ::write(pipeEnds[1], reason.data(), reason.size());
        ::_exit(written == ssize_t(reason.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string reason;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(reason, "The device link was not written: " + small.string() +
                          " would be larger than the file-size limit allows.");
    EXPECT_EQ(ReadFile(small), old);
    EXPECT_EQ(FileNames(profiles), before) << "the copy made before is removed";
}
