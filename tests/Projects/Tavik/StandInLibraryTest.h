// Page tests with the real stand-in library file, loaded through the bridge as the
// running program loads it, with a private configuration folder.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <lcms2.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include "../../applib/IccTestProfiles.h"
#include "../../support/EnvironmentScope.h"
#include "../../support/TempFolder.h"
#include "../../support/TimedLibrary.h"
#include "../../support/WxTestApp.h"
#include "LayoutTestSupport.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "shell/VDwxEngine.h"

class StandInLibraryTest : public layout_test::LayoutPageTest
{
protected:
    void SetUp() override
    {
        LayoutPageTest::SetUp();
        ::setenv("TAVIK_CONFIG_DIR", (config.path + "/config").c_str(), 1);
        ::unsetenv("TAVIK_APPLIB_SCRIPT");
        ::unsetenv("TAVIK_APPLIB_TRACE");
        // Save dialogs propose (and make) the user's profile folder: each test starts without one.
        dataHomeScope.emplace("XDG_DATA_HOME", DataHome());
        const char* program = std::getenv("TAVIK_PROGRAM_DIR");
        ASSERT_NE(program, nullptr);
        timedlibrary::BindTimed(VDString((std::string(program) + "/VDAppLib.so").c_str()));
        ASSERT_TRUE(IsEngineLibraryLoaded());
        SetUIReceiver(&ReceiveFromEngine);
        ASSERT_EQ(0, EngineAppInit("Tavik"));
    }

    void TearDown() override
    {
        // No file the test hands the library may hold up the window: the longest call does
        // about a tenth of this work. Only a hang may be measured by the wall clock.
        const timedlibrary::Longest longest = timedlibrary::Record();
        EXPECT_TRUE(longest.time < timedlibrary::kLongestAllowed)
            << "message " << longest.code << " kept the main thread busy for "
            << tavik_test::Seconds(longest.time) << " s of processor time in the library";
        EXPECT_TRUE(longest.wall < tavik_test::kHangLimit)
            << "message " << longest.wallCode << " kept the main thread waiting "
            << tavik_test::Seconds(longest.wall) << " s in the library";
        EngineAppDeInit();
        SetUIReceiver(nullptr);
        UnloadEngineLibrary();
        dataHomeScope.reset();
        LayoutPageTest::TearDown();
    }

    // The user's data folder of the test ($XDG_DATA_HOME): the library's profile folder, trash and
    // support folders are found there. A test that needs them in a home of its own names it.
    virtual std::string DataHome() const { return config.path + "/data"; }
    // The user's profile folder of the test ($XDG_DATA_HOME/icc).
    std::string ProfileFolder() const { return DataHome() + "/icc"; }

    // Idle ticks as the application's timer sends them to the library, each with the window's
    // answers handled.
    static void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            EngineCallApp(MsgIdle, 0, "", 0, 0);
            tavik_test::RunPendingEvents();
        }
    }

    // Idle ticks until the condition holds: what the library makes on a worker thread (a saved
    // profile) is there after a number of ticks that depends on the machine. false when it still
    // does not hold after a time that load alone never reaches.
    static bool TickUntil(const std::function<bool()>& condition)
    {
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > hang)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Ticks(1);
        }
        return true;
    }

    // Idle ticks until the list or combo control id of window has the entry text: what the walk of
    // the profile folders found is listed once the walk has reported.
    static bool TickUntilListed(wxWindow* window, int id, const char* text)
    {
        const ControlAccessor list(window, id);
        return TickUntil([&] { return list.FindItem(text, true) >= 0; });
    }

    // Idle ticks until the text of control id in window says what the walk of the profile folders
    // found: until then it is empty or says that the folders are still being looked through.
    static bool TickUntilWalked(wxWindow* window, int id)
    {
        const ControlAccessor text(window, id);
        return TickUntil(
            [&]
            {
                const std::string shown = text.GetString().c_str();
                return !shown.empty() && shown.rfind("Looking", 0) != 0;
            });
    }

    // The user picks the entry that reads text in the list or combo control id of window.
    static void PickIn(wxWindow* window, int id, const char* text)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        ControlAccessor list(control);
        // The library walks the profile folders on a worker thread and a list follows a burst of
        // changes once it has settled (a list without entries is disabled until then): the user
        // waits until the entry is listed.
        ASSERT_TRUE(TickUntil([&] { return control->IsEnabled() && list.FindItem(text, true) >= 0; }))
            << id << " " << text << (control->IsEnabled() ? "" : " (disabled)");
        const int index = list.FindItem(text, true);
        list.SetSelection(index);
        wxCommandEvent event(dynamic_cast<wxChoice*>(control) && !dynamic_cast<wxComboBox*>(control)
                                 ? wxEVT_CHOICE
                                 : wxEVT_COMBOBOX,
                             id);
        event.SetEventObject(control);
        event.SetInt(index);
        control->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    TempFolder config{"standin"};
    std::optional<tavik_test::EnvironmentScope> dataHomeScope;
};

// The same with the profile manager's store looking in one folder of the test's own, which holds
// LittleCMS's built-in sRGB profile written to the file named.
class StandInProfilesTest : public StandInLibraryTest
{
protected:
    explicit StandInProfilesTest(const char* fileName) : FileName(fileName) {}

    void SetUp() override
    {
        profiles = config.path + "/profiles";
        std::filesystem::create_directories(profiles);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        ASSERT_TRUE(cmsSaveProfileToFile(srgb, (profiles + "/" + FileName).c_str()));
        tagCount = cmsGetTagCount(srgb);
        cmsCloseProfile(srgb);
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        StandInLibraryTest::SetUp();
    }
    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    const char* FileName;
    std::string profiles;
    int tagCount = 0;
};

// The same with the profile manager's store looking in one folder of the test's own that holds a
// screen (sRGB) and a CMYK press profile, and the home folder one of the test's own too, so that
// saves and kept files stay inside the test.
class StandInScreenAndPressTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(folder.File("screen.icc")));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(folder.File("press.icc")));
        profileDirs.emplace("TAVIK_PROFILE_DIRS", folder.path);
        home.emplace("HOME", homeFolder.path);
        StandInLibraryTest::SetUp();
    }
    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        home.reset();
        profileDirs.reset();
    }

    TempFolder folder{"standin-profiles"};
    TempFolder homeFolder{"standin-home"};
    std::optional<tavik_test::EnvironmentScope> profileDirs, home;
};
