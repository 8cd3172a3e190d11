/*
 * Tests the process-wide settings store, which consists of three databases: the settings
 * themselves, a defaults record and a record of changes. VDGetSettingBool takes a key, a default
 * and a flag that asks for the default to be stored. A stored value wins over later defaults, and
 * a storing read whose default differs from it puts the stored value into the change record. The
 * fixture tests share one process and empty settings and changes before each body. The checks of
 * first use need a store that does not exist yet, so they run as exit tests in child processes and
 * report through the exit code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "VDDataBase.h"
#include "VDSettings.h"

namespace
{

// The store is process-wide: every test starts from freshly made settings and
// changes databases (the defaults record is made once per process).
class VDSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { VDResetSettings(); }

    static VDString Setting(const char* key) { return VDGetSettingsDataBase()->FindString(key, "<none>"); }
    static int ChangeCount() { return VDGetSettingChanges()->GetCount(); }
};

TEST_F(VDSettingsTest, DefaultsRecordHoldsTheColourNumbersAtTheirStartValues)
{
    std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
    VDDataBase* defaults = VDGetSettingDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_STREQ(defaults->FindString("gDensityMode").c_str(), "1");
    EXPECT_STREQ(defaults->FindString("gMaxTrafoThreads").c_str(), "0");
    // The two numbers live in the defaults record alone until VDRegisterSettingDefaults writes
    // them into the settings.
    EXPECT_EQ(VDGetSettingsDataBase()->GetCount(), 0);
    EXPECT_EQ(ChangeCount(), 0);
}

TEST_F(VDSettingsTest, StoredDefaultIsReturnedAndNotRecordedAsChange)
{
    // The third argument asks for storing, so the default false lands in the settings as the text
    // "false".
    EXPECT_FALSE(VDGetSettingBool("MonitorSimulation", false, true));
    std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
    EXPECT_STREQ(Setting("MonitorSimulation").c_str(), "false");
    EXPECT_EQ(VDGetSettingsDataBase()->GetCount(), 1);
    EXPECT_EQ(ChangeCount(), 0);
}

TEST_F(VDSettingsTest, ReadWithoutStoringLeavesTheStoreEmpty)
{
    EXPECT_TRUE(VDGetSettingBool("Quiet/Flag", true, false));
    EXPECT_EQ(VDGetSettingsDataBase()->GetCount(), 0);
    EXPECT_EQ(ChangeCount(), 0);
}

TEST_F(VDSettingsTest, FirstStoredDefaultWinsAndTheDifferenceIsRecordedOnce)
{
    EXPECT_TRUE(VDGetSettingBool("Group/Switch", true, true));
    EXPECT_EQ(ChangeCount(), 0);
    // The stored true beats the default false, and this mismatch is what enters the change record.
    EXPECT_TRUE(VDGetSettingBool("Group/Switch", false, true));
    ASSERT_EQ(ChangeCount(), 1);
    EXPECT_STREQ(VDGetSettingChanges()->FindString("Group/Switch").c_str(), "true");
    EXPECT_TRUE(VDGetSettingBool("Group/Switch", false, false));
    EXPECT_EQ(ChangeCount(), 1);
    // The slash makes a group, so the top level counts one entry for Group, and Switch lies inside
    // it.
    EXPECT_EQ(VDGetSettingChanges()->GetSubDataBase(0)->GetCount(), 1);
}

TEST_F(VDSettingsTest, ResetForgetsSettingsAndChangesButKeepsTheDefaults)
{
    VDDataBase* defaults = VDGetSettingDefaults();
    VDGetSettingBool("A", true, true);
    VDGetSettingBool("A", false, true);
    VDResetSettings();
    EXPECT_EQ(VDGetSettingsDataBase()->GetCount(), 0);
    EXPECT_EQ(ChangeCount(), 0);
    EXPECT_EQ(VDGetSettingDefaults(), defaults);
    // The true stored before the reset is gone, so the default false comes back; a surviving entry
    // would give true.
    EXPECT_FALSE(VDGetSettingBool("A", false, false));
}

TEST_F(VDSettingsTest, RegisterDefaultsWritesTheNumbersIntoTheSettings)
{
    VDRegisterSettingDefaults();
    EXPECT_STREQ(Setting("gDensityMode").c_str(), "1");
    EXPECT_STREQ(Setting("gMaxTrafoThreads").c_str(), "0");
}

TEST_F(VDSettingsTest, ManyThreadsReadUnderOneLock)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [t]
            {
                // The 200 rounds make 20 passes over ten keys, with default false on even passes
                // and true on odd ones: i = 7 stores K7 as false, i = 17 asks for it with true.
                // Each thread has its own T group, so the counts do not depend on how the threads
                // interleave.
                for (int i = 0; i < 200; ++i)
                    VDGetSettingBool(VDString::Format("T%d/K%d", t, i % 10), ((i / 10) & 1) != 0, true);
            });
    }
    for (std::thread& t : threads)
        t.join();
    // Every key was first stored as false; the reads with default true then
    // differed, and each key was recorded once.
    std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
    ASSERT_EQ(VDGetSettingsDataBase()->GetCount(), 8);
    ASSERT_EQ(ChangeCount(), 8);
    for (int t = 0; t < 8; ++t)
    {
        EXPECT_EQ(VDGetSettingsDataBase()->GetSubDataBase(t)->GetCount(), 10);
        EXPECT_EQ(VDGetSettingChanges()->GetSubDataBase(t)->GetCount(), 10);
    }
}

// The following run in a fresh process of their own, where the store has not
// been made yet; each body ends the process with 0 when all was as expected.
void FirstReadMakesAllThreeDatabases()
{
    // Must come before any read of a setting, because the read below creates the databases.
    const bool none = !VDGetSettingsDataBase() && !VDGetSettingDefaults() && !VDGetSettingChanges();
    VDGetSettingBool("MonitorSimulation", false, true);
    const bool all = VDGetSettingsDataBase() && VDGetSettingDefaults() && VDGetSettingChanges() &&
                     VDGetSettingsDataBase()->GetCount() == 1 && VDGetSettingDefaults()->GetCount() == 2;
    std::exit(none && all ? 0 : 1);
}

void RegisteredNumbersAreRecordedAtFirstUse()
{
    static int densityMode = 3;
    static int maxThreads = 12;
    // Registered before the first read, which takes 3 and 12 through these pointers into the
    // defaults record.
    VDSetSettingDefaultSources(&densityMode, &maxThreads);
    VDGetSettingBool("X", false, false);
    densityMode = 4; // later changes do not reach the record
    VDDataBase* d = VDGetSettingDefaults();
    std::exit(d->FindString("gDensityMode") == "3" && d->FindString("gMaxTrafoThreads") == "12" ? 0 : 1);
}

void RacingFirstReadsShareOneLock()
{
    // Sized in advance, so each thread writes its own element without a lock; the main thread
    // looks at them after the joins.
    std::vector<std::recursive_mutex*> seen(16, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
    {
        threads.emplace_back(
            [t, &seen]
            {
                VDGetSettingBool("Race", false, true);
                seen[t] = VDGetSettingsMutex();
            });
    }
    for (std::thread& t : threads)
        t.join();
    bool same = seen[0] != nullptr;
    for (std::recursive_mutex* m : seen)
        same = same && m == seen[0];
    std::exit(same && VDGetSettingsDataBase()->GetCount() == 1 ? 0 : 1);
}

TEST(VDSettingsFreshProcess, FirstUse)
{
    // This style runs the test program again for each exit test instead of only forking it, so the
    // child does not inherit a store that earlier tests made. Being a plain TEST, it also skips
    // the fixture's VDResetSettings.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FirstReadMakesAllThreeDatabases(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RegisteredNumbersAreRecordedAtFirstUse(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RacingFirstReadsShareOneLock(), ::testing::ExitedWithCode(0), "");
}

} // namespace
