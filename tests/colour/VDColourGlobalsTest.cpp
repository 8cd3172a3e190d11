/*
 * Checks that registering the setting defaults stores the values the colour globals hold at that
 * moment, as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "VDColourGlobals.h"
#include "VDDataBase.h"
#include "VDLock.h"
#include "VDSettings.h"

TEST(VDColourGlobalsTest, SettingsStoreRecordsTheCurrentValues)
{
    EXPECT_EQ(gDensityMode, 1);
    EXPECT_EQ(gMaxTrafoThreads, 0);
    gDensityMode = 3;
    gMaxTrafoThreads = 4;
    VDRegisterSettingDefaults();
    {
        VDMutexGuard guard(VDGetSettingsMutex());
        VDDataBase* db = VDGetSettingsDataBase();
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(std::string(db->FindString("gDensityMode").c_str()), "3");
        EXPECT_EQ(std::string(db->FindString("gMaxTrafoThreads").c_str()), "4");
    }
    // The globals are shared by the whole process, so they go back to their initial values.
    gDensityMode = 1;
    gMaxTrafoThreads = 0;
}
