// A watched folder of thousands of profiles changed while the device-link lists are shown: a copy
// of the folder under a name that sorts first, the copy's removal over several ticks, the chosen
// file's removal. The choice stays with its file while the file is there, and its loss is said
// truthfully; a burst of changes reaches each list as one refill.
#include "AppLibTestSupport.h"

#include <algorithm>
#include <sstream>

#include "ManyProfiles.h"
#include "profiles/ProfileStore.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
constexpr int kProfiles = 3000;
constexpr int kChosen = 777;

class ProfileChurnTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ASSERT_TRUE(WriteNumberedProfiles(profiles / "base", kProfiles));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "press.icc").string()));
        Start();
        for (const Received& m : Send(MsgDeviceLinkCreate))
            if (m.code == MsgDeviceLinkCreate)
                object = m.value;
        ASSERT_NE(object, 0);
        Send(MsgRefresh, object);
        for (UntilWalked tick(200); tick.More() && Entries().size() < size_t(kProfiles);)
            Remember(Send(MsgIdle));
        ASSERT_GE(Entries().size(), size_t(kProfiles) + 4);
    }

    // Keeps the source list's last refill and choice from what the library sent.
    void Remember(const std::vector<Received>& sent)
    {
        for (const Received& r : sent)
        {
            if (r.code == MsgUIAlert)
                alerts.push_back(r.text);
            if (r.code != MsgSourceProfile || r.target != object)
                continue;
            if (r.value == -5)
            {
                list = r.text;
                chosen = -1;
                ++refills;
            }
            else if (r.value >= 0)
                chosen = r.value;
        }
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> lines;
        std::istringstream in(list);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    int64_t IndexOf(const std::string& text) const
    {
        const std::vector<std::string> lines = Entries();
        const auto found = std::find(lines.begin(), lines.end(), text);
        return found == lines.end() ? -1 : int64_t(found - lines.begin());
    }

    std::string ChosenText() const
    {
        const std::vector<std::string> lines = Entries();
        return chosen >= 0 && chosen < int64_t(lines.size()) ? lines[size_t(chosen)] : std::string();
    }

    // Idle ticks until the lists have settled.
    void Settle()
    {
        Remember(TickUntilWalked(30));
    }

    int64_t object = 0;
    std::string list;
    int64_t chosen = -1;
    int refills = 0;
    std::vector<std::string> alerts;
};
} // namespace

TEST_F(ProfileChurnTest, TheChosenProfileStaysChosenWhileItsFileIsThereAndItsLossIsSaidTruthfully)
{
    const std::string name = NumberedDescription("Base", kChosen);
    const int64_t entry = IndexOf(name);
    ASSERT_GE(entry, 0);
    Remember(Send(MsgSourceProfile, object, entry));
    ASSERT_EQ(ChosenText(), name);

    // The folder copied, with the same names, into a folder that sorts before it: the copies hold
    // the same bytes under the same names and are not listed again; the choice stays.
    fs::copy(profiles / "base", profiles / "a-copy", fs::copy_options::recursive);
    Settle();
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_EQ(ChosenText(), name) << "the choice is kept while its file is there";
    EXPECT_EQ(Entries().size(), size_t(kProfiles) + 5);

    // The copies removed in a burst over several ticks: one refill at its end, the choice kept.
    refills = 0;
    std::vector<fs::path> copies;
    for (const fs::directory_entry& file : fs::directory_iterator(profiles / "a-copy"))
        copies.push_back(file.path());
    const size_t step = copies.size() / 6 + 1;
    for (size_t i = 0; i < copies.size(); i += step)
    {
        for (size_t k = i; k < std::min(copies.size(), i + step); ++k)
            fs::remove(copies[k]);
        Remember(Send(MsgIdle));
    }
    Settle();
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_EQ(ChosenText(), name);
    // The library's own account of its walks and rescans says what split the burst.
    const std::string trace = Trace();
    EXPECT_LE(refills, 1) << "a burst of thousands of changes reaches the list as one; the trace ends:\n"
                          << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);

    // The chosen file itself goes: that is what the user is told.
    fs::remove(profiles / "base" / NumberedFile("base", kChosen));
    Settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "\"" + NumberedFile("base", kChosen) + "\" is no longer there: it was taken off the list.");
    EXPECT_EQ(chosen, -1);
}

// The store's own rule, which every list of distinct profiles follows: the file an entry stands
// for keeps it against a same-named copy that sorts before it, and gives it up only when it goes.
TEST_F(ProfileChurnTest, AnEntryKeepsItsFileAgainstACopyThatSortsFirst)
{
    ProfileStore store;
    store.SetFolders({profiles.string()});
    store.StartScan();
    while (!store.ScanStep(1000))
    {
    }
    const std::string original = (profiles / "base" / NumberedFile("base", kChosen)).string();
    const std::string copy = (profiles / "a-copy" / NumberedFile("base", kChosen)).string();
    const auto stands = [&](const std::string& path)
    {
        const auto& distinct = store.GetDistinctProfiles();
        return std::any_of(distinct.begin(), distinct.end(),
                           [&](const StoredProfile* profile) { return profile->path == path; });
    };
    ASSERT_TRUE(stands(original));
    fs::create_directories(profiles / "a-copy");
    fs::copy_file(original, copy);
    ASSERT_NE(store.Add(copy), nullptr);
    EXPECT_TRUE(stands(original));
    EXPECT_FALSE(stands(copy));
    store.Remove(original);
    EXPECT_TRUE(stands(copy)) << "the copy stands for the profile once the original is gone";
}
