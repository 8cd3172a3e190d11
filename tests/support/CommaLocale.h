// A fixture for checks that numbers are read and written the "C" way
// whatever the process locale says.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

// Runs a test body under a locale whose decimal separator is a comma; skips
// the test where that locale is not installed.
class CommaLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed; cannot check the \"C\" number conventions";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "de_DE.UTF-8 did not switch the decimal separator";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved.c_str()); }

    std::string saved;
};
