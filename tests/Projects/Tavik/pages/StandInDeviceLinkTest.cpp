// A device link made and saved end to end: the main window with the real stand-in library file
// through the bridge, two real profiles in the profile folder, the user chooses them on page 1,
// names the link on page 3 and saves; the library asks for the file through the main window's
// request service, calculates on idle ticks and writes a link that LittleCMS reads back.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <lcms2.h>

#include "../../applib/IccTestProfiles.h"
#include "FakeAppLib.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"

namespace
{
class StandInDeviceLinkTest : public StandInScreenAndPressTest
{
protected:
    void Pick(int id, const char* text) { PickIn(window, id, text); }
    void SetUp() override { StandInScreenAndPressTest::SetUp(); }

    void TearDown() override
    {
        VDwxSetModalDialogHook(nullptr);
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInScreenAndPressTest::TearDown();
    }

    VDwxTavik3Dlg* window =
        nullptr; // The program's application object: the library's requests to the windows reach it.
    tavik_test::TestApp<VDwxApp> app;
};

TEST_F(StandInDeviceLinkTest, ALinkBetweenTwoRealProfilesIsMadeAndSaved)
{
    window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
    window->Show();
    tavik_test::RunPendingEvents();
    window->ShowPage(1, 0);
    tavik_test::RunPendingEvents();
    ASSERT_NE(window->GetWorkflowObject(VDwxTavik3Dlg::DeviceLink), 0);
    // The machine's profiles are walked in idle ticks; the lists follow.
    ASSERT_TRUE(TickUntilListed(window, DLProfilesIds::SourceCombo, "Test sRGB"));

    ControlAccessor source(window, DLProfilesIds::SourceCombo);
    ASSERT_GE(source.GetCount(), 5);
    EXPECT_EQ(source.GetItemString(1), "Stand-in RGB");
    Pick(DLProfilesIds::SourceCombo, "Test sRGB");
    Pick(DLProfilesIds::DestinationCombo, "Test CMYK printer");
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::SourceSpaceText).GetString(), "RGB");
    EXPECT_EQ(ControlAccessor(window, DLProfilesIds::DestinationSpaceText).GetString(), "CMYK");
    EXPECT_TRUE(ControlAccessor(window, MainIds::NextButton).IsEnabled())
        << "both profiles and the channels are known";

    window->ShowPage(3, 0);
    tavik_test::RunPendingEvents();
    ControlAccessor(window, DLSaveIds::NameField).SetString("Screen to press");
    tavik_test::RunPendingEvents();

    const std::string path = homeFolder.File("screen to press.icc");
    int dialogs = 0;
    VDwxSetModalDialogHook(
        [&](wxDialog&, wxArrayString& paths, int&)
        {
            ++dialogs;
            paths.Add(wxString::FromUTF8(path.c_str()));
            return wxID_OK;
        });
    wxCommandEvent next(wxEVT_BUTTON, MainIds::NextButton);
    next.SetEventObject(window->FindWindow(MainIds::NextButton));
    window->FindWindow(MainIds::NextButton)->GetEventHandler()->ProcessEvent(next);
    tavik_test::RunPendingEvents();
    // The page is busy until the library has made and written the link.
    EXPECT_TRUE(TickUntil([&] { return window->FindWindow(MainIds::NextButton)->IsEnabled(); }));
    EXPECT_EQ(dialogs, 1);

    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(link, nullptr) << "no link written at " << path;
    EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
    const std::string description = icctest::DescriptionOf(link);
    EXPECT_NE(std::string(description).find("Screen to press"), std::string::npos) << description;
    EXPECT_NE(std::string(description).find("stand-in"), std::string::npos) << description;
    // White goes to no ink through the real profiles.
    cmsHTRANSFORM transform = cmsCreateTransform(link, TYPE_RGB_8, nullptr, TYPE_CMYK_8, 0, 0);
    ASSERT_NE(transform, nullptr);
    const uint8_t white[3] = {255, 255, 255};
    uint8_t ink[4] = {99, 99, 99, 99};
    cmsDoTransform(transform, white, ink, 1);
    EXPECT_LE(ink[0] + ink[1] + ink[2] + ink[3], 8);
    cmsDeleteTransform(transform);
    cmsCloseProfile(link);
    EXPECT_NE(window->GetNotifications().GetCount(), 0);
}

// The same profile installed in two folders (a byte-identical copy) is one entry of the lists.
TEST_F(StandInDeviceLinkTest, AProfileInstalledTwiceIsListedOnce)
{
    TempFolder second{"dlprofiles2"};
    std::filesystem::copy_file(folder.File("screen.icc"), second.File("screen.icc"));
    ::setenv("TAVIK_PROFILE_DIRS", (folder.path + ":" + second.path).c_str(), 1);
    window = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
    window->Show();
    window->ShowPage(1, 0);
    tavik_test::RunPendingEvents();
    for (int id : {DLProfilesIds::SourceCombo, DLProfilesIds::DestinationCombo})
    {
        // The machine's profiles are walked in idle ticks; the lists follow.
        ASSERT_TRUE(TickUntilListed(window, id, "Test sRGB")) << id;
        ControlAccessor list(window, id);
        int named = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            named += list.GetItemString(i) == "Test sRGB";
        EXPECT_EQ(named, 1) << id;
    }
}
} // namespace
