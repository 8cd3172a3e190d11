// Page tests with the real stand-in library file, loaded through the bridge as the
// running program loads it, with a private configuration folder.
#pragma once

#include <cstdlib>
#include <string>

#include "../../support/TempFolder.h"
#include "LayoutTestSupport.h"
#include "VDwxEngine.h"

class StandInLibraryTest : public layout_test::LayoutPageTest
{
protected:
    void SetUp() override
    {
        LayoutPageTest::SetUp();
        ::setenv("TAVIK_CONFIG_DIR", (config.path + "/config").c_str(), 1);
        ::unsetenv("TAVIK_APPLIB_SCRIPT");
        ::unsetenv("TAVIK_APPLIB_TRACE");
        const char* program = std::getenv("TAVIK_PROGRAM_DIR");
        ASSERT_NE(program, nullptr);
        BindEngineLibrary(VDString((std::string(program) + "/VDAppLib.so").c_str()));
        ASSERT_TRUE(IsEngineLibraryLoaded());
        SetUIReceiver(&ReceiveFromEngine);
        ASSERT_EQ(0, EngineAppInit("Tavik"));
    }

    void TearDown() override
    {
        EngineAppDeInit();
        SetUIReceiver(nullptr);
        UnloadEngineLibrary();
        LayoutPageTest::TearDown();
    }

    TempFolder config{"standin"};
};
