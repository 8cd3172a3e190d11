// Start-up and shut-down of the application, run in-process: string files
// from a launch folder and a program folder of the test's own, the library as
// the in-process fake, message boxes answered by the seam.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "FakeAppLib.h"
#include "LoadedLibrary.h"
#include "../../support/ChildProcess.h"
#include "TempFolder.h"
#include "VDEncryption.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDUtilities.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDProfilerwxApp.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "mainwindow/VDwxTavikSplashDlg.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxFileDialogs.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxUIRequest.h"
#include "view3d/GLCamera.h"
#include "view3d/VDwx3DColorPane.h"
// The X headers last: their macros would break the toolkit's.
#include "RealClick.h"
#include "RealKey.h"

namespace fs = std::filesystem;
using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;

namespace
{

class StartedApp : public VDProfilerwxApp
{
public:
    VDString ProgramFolder;

protected:
    VDString GetProgramFolder() const override { return ProgramFolder; }
};

struct Box
{
    std::string Message;
    std::string Caption;
    long Style;
};

bool gLeftShiftDown = false;
bool TestKeys(int key)
{
    return key == kVDKeyLeftShift && gLeftShiftDown;
}

// A string file in the key/value text form: one key per pair, English texts.
std::string StringText(const std::vector<std::pair<std::string, std::string>>& entries,
                       const std::string& language = "auto")
{
    std::string text = "_DBInfo =\n{\n\tLanguage = " + language + "\n}\n";
    for (const auto& entry : entries)
        text += "\"" + entry.first + "\" =\n{\n\teng = " + entry.second + "\n}\n";
    return text;
}

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        launch = root / "launch";
        program = root / "program";
        fs::create_directories(launch);
        fs::create_directories(program);
        savedFolder = fs::current_path();
        // Start-up changes the working folder: pictures go where the other tests put theirs.
        shots = tavik_test::ScreenshotFolder();
        fs::current_path(launch);
        app->ProgramFolder = (program.string() + "/").c_str();

        gLeftShiftDown = false;
        previousKeys = VDSetKeyStateHook(&TestKeys);
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString& caption, long style, const wxPoint&,
                   const VDString&)
            {
                boxes.push_back({message.c_str(), caption.c_str(), style});
                return boxAnswer;
            });

        library.OfferAsLibrary();
        library.ReplyWith(MsgSplash, VDCommMessage(MsgSplash, 0, kSplashId, VDString(), 0));
        library.Echo(MsgCloseWindow);
        for (wxWindow* window : wxTopLevelWindows)
            windowsBefore.insert(window);
    }

    void TearDown() override
    {
        if (auto* splash = VDwxTavikSplashDlg::GetInstance())
            splash->Destroy();
        if (auto* frame = app->GetMainWindow())
            frame->Destroy();
        // A test that ends the program (OnExit) leaves its windows as a program's end does;
        // here they go with the test.
        for (wxWindow* window : wxTopLevelWindows)
            if (!windowsBefore.count(window) && !wxPendingDelete.Member(window))
                window->Destroy();
        tavik_test::RunPendingEvents();
        VDwxSetMessageBoxHook(nullptr);
        VDSetKeyStateHook(previousKeys);
        VDLanguage::DeleteInstance();
        fs::current_path(savedFolder);
    }

    void WriteStringFile(const fs::path& path, const std::string& text, bool packed = true)
    {
        VDString bytes(text.c_str(), static_cast<int>(text.size()));
        if (packed)
            VDPackText(bytes);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.c_str(), bytes.Length());
    }

    // The usual program folder: the three string files, packed.
    void WriteProgramStrings()
    {
        WriteStringFile(program / "VDStrings-UTF8.txt", StringText({{"Error", "Error"}}));
        WriteStringFile(program / "ProfileMgr-UTF8.txt", StringText({{"PM", "pm"}}));
        WriteStringFile(program / "ApplicationStrings-UTF8.txt",
                        StringText({{"AppNameInternal", "TavikTest"}, {"AppNameFull", "Tavik Test Full"}}));
    }

    std::string OnlyBoxText() const
    {
        return boxes.size() == 1 ? boxes[0].Message : "<" + std::to_string(boxes.size()) + " boxes>";
    }

    static constexpr int64_t kSplashId = FakeObjectId(1);

    TempFolder folder{"tavik-startup"};
    fs::path root, launch, program, savedFolder;
    wxString shots;
    FakeAppLib library;
    tavik_test::TestApp<StartedApp> app;
    std::vector<Box> boxes;
    int boxAnswer = wxID_OK; // the button every box is answered with
    VDKeyStateHook previousKeys = nullptr;
    std::set<wxWindow*> windowsBefore;
};

TEST_F(StartupTest, StartsInOrderShowsSplashAndMainWindowAndShutsDownInOrder)
{
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    EXPECT_TRUE(boxes.empty());

    // The receiver is installed before "AppInit", which gets the internal name.
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc", "AppInit TavikTest"}), library.Calls());
    EXPECT_EQ((program / "VDAppLib.so").string(), library.OpenedPath());
    EXPECT_EQ(program.string(), fs::current_path().string());
    EXPECT_EQ(1, VDLanguage::Get()->GetOption());

    // MsgSplash went first, to everybody, outside any broadcast.
    ASSERT_FALSE(library.Sent().empty());
    const FakeSent& first = library.Sent()[0];
    EXPECT_EQ(MsgSplash, first.Code);
    EXPECT_EQ(0, first.TargetId);
    EXPECT_EQ(0, first.BroadcastDepth);
    EXPECT_TRUE(library.SentWithCode(MsgOpenFile).empty());

    VDwxTavikSplashDlg* splash = VDwxTavikSplashDlg::GetInstance();
    ASSERT_NE(nullptr, splash);
    EXPECT_EQ(kSplashId, splash->VDCommObject::GetId());
    EXPECT_TRUE(splash->IsShown());
    VDwxTavik3Dlg* frame = app->GetMainWindow();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("Tavik Test Full", frame->GetTitle());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(app->GetTimer().IsRunning());

    EXPECT_TRUE(tavik_test::SaveScreenshot(frame, shots + "/startup_main_window.png"));
    EXPECT_TRUE(tavik_test::SaveScreenshot(splash, shots + "/startup_splash.png"));

    // The library's first MsgAppStarted closes the splash (through the library: 1101 to its id).
    library.SendToUI(VDCommMessage(MsgAppStarted));
    tavik_test::RunPendingEvents();
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
    const auto closes = library.SentWithCode(MsgCloseWindow);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(kSplashId, closes[0].TargetId);

    // A second MsgAppStarted runs no start actions: a new splash stays.
    library.SendToUI(VDCommMessage(MsgSplash, 0, FakeObjectId(2), VDString(), 0));
    ASSERT_NE(nullptr, VDwxTavikSplashDlg::GetInstance());
    library.SendToUI(VDCommMessage(MsgAppStarted));
    tavik_test::RunPendingEvents();
    EXPECT_NE(nullptr, VDwxTavikSplashDlg::GetInstance());

    library.ClearSent();
    app->OnExit();
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc", "AppInit TavikTest", "SetUICommFunc", "AppDeInit"}),
              library.Calls());
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_EQ(nullptr, app->GetMainWindow());
    EXPECT_FALSE(app->GetTimer().IsRunning());
    EXPECT_EQ(0, VDLanguage::Get()->GetDataBaseCount());
}

// A 3D view still open when the program ends writes its settings before the library closes (its
// windows go only after that): the zoom the user left it at reaches the library's preferences.
TEST_F(StartupTest, ViewsOpenAtTheEndKeepTheirSettingsBeforeTheLibraryCloses)
{
    WriteProgramStrings();
    library.ServePreferences();
    ASSERT_TRUE(app->OnInit());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "3D view", wxPoint(40, 40), wxDefaultSize);
    VDwx3DColorPane* pane = Create3DColorPane(frame, 10695, wxSize(300, 300), (int64_t(1) << 32) + 80);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 1, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([pane] { return pane->GetRenderer() != nullptr; }));
    // Three notches of the mouse wheel, as the display server delivers them.
    GdkWindow* window = gtk_widget_get_window(pane->m_widget);
    ASSERT_NE(window, nullptr);
    for (int notch = 0; notch < 3; ++notch)
    {
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(window));
        event->scroll.direction = GDK_SCROLL_DOWN;
        event->scroll.time = GDK_CURRENT_TIME;
        event->scroll.x = 150;
        event->scroll.y = 150;
        if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window)))
            gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    tavik_test::RunPendingEvents();
    const std::string zoom = VDString::Format("%.2f", pane->GetZoom()).c_str();
    ASSERT_NE(zoom, VDString::Format("%.2f", GLDistanceToZoom(-5.0f)).c_str()) << "the wheel zooms";
    library.Preferences.clear();

    app->OnExit();
    EXPECT_EQ(library.Preferences["GLZoom"], zoom);
    EXPECT_EQ(library.Preferences.count("GLPolygonMode"), 1u);
    frame->Destroy();
    tavik_test::RunPendingEvents();
}

// The window's close writes what every part keeps before it asks for the save, the profile
// manager's layout and its 3D view's settings among them: a save that fails then is told over the
// standing window, and nothing comes after it but what it already held.
TEST_F(StartupTest, EveryPartsSettingsReachTheLibraryBeforeTheClosesSave)
{
    const int64_t manager = FakeObjectId(20);
    WriteProgramStrings();
    library.ServePreferences();
    ASSERT_TRUE(app->OnInit());
    library.Echo(MsgCloseApp);
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    library.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, 0));
    library.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, manager));
    auto* tabs = dynamic_cast<wxNotebook*>(frame->FindWindow(ProfileMgrIds::Tabs));
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(2);
    auto* pane = dynamic_cast<VDwx3DColorPane*>(frame->FindWindow(ProfileMgrIds::Gamut3DPane));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(tavik_test::WaitUntil([pane] { return pane->GetRenderer() != nullptr; }));
    library.ClearSent();

    // The toolkit's close, as the close box and the window manager's Alt+F4 make it.
    frame->Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(frame);
    app->OnExit();
    std::map<std::string, std::string> before;
    bool saved = false;
    for (const FakeSent& sent : library.Sent())
    {
        if (sent.Code == MsgPrefsSave)
            saved = true;
        if (sent.Code != MsgPrefsGetSet || sent.Value != 1)
            continue;
        const std::string key = sent.Text.substr(0, sent.Text.find(" = "));
        if (!saved)
            before[key] = sent.Text;
        else
            EXPECT_EQ(before[key], sent.Text) << "written after the close's save";
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(before.count("ProfileMgr/MainSlashPos"), 1u);
    EXPECT_EQ(before.count("GLPolygonMode"), 1u);
}

// MsgAppStarted comes inside a library call (on the application's timer): the start actions, with
// their question and dialogs, run afterwards from the event loop, never inside that call.
TEST_F(StartupTest, AppStartedRunsTheStartActionsAfterTheLibrarysCall)
{
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    std::vector<int> depths;
    VDwxSetMessageBoxHook(
        [&depths](wxWindow*, const VDString&, const VDString&, long, const wxPoint&, const VDString&)
        {
            depths.push_back(VDCommBroadcastDepth());
            return wxID_NO;
        });
    library.SendToUI(VDCommMessage(MsgAppStarted));
    EXPECT_TRUE(depths.empty()) << "asked inside the library's call";
    tavik_test::RunPendingEvents();
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
    // A first start asks whether to check for updates at program start.
    ASSERT_FALSE(depths.empty());
    for (int depth : depths)
        EXPECT_EQ(0, depth);
    app->OnExit();
}

TEST_F(StartupTest, SplashBeforeTheMainWindowAndAppStartedBeforeItIsIgnored)
{
    WriteProgramStrings();
    // An early MsgAppStarted, during "AppInit"'s own call of MsgSplash, before the main window exists.
    library.OnCode(MsgSplash,
                   [](FakeAppLib& l, const FakeSent&) { l.SendToUI(VDCommMessage(MsgAppStarted)); });
    ASSERT_TRUE(app->OnInit());
    ASSERT_NE(nullptr, VDwxTavikSplashDlg::GetInstance());
    // The first one after the main window exists runs the start actions.
    library.SendToUI(VDCommMessage(MsgAppStarted));
    tavik_test::RunPendingEvents();
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
    app->OnExit();
}

TEST_F(StartupTest, CommandLineFileGoesToTheLibraryOnceInUtf8AfterTheMainWindowIsShown)
{
    WriteProgramStrings();
    // The toolkit has decoded the command line in the locale's code page by
    // now; the library must get the bytes back as they were given.
    const char* path = "/tmp/Pr\xc3\xbc"
                       "fdruck \xe2\x82\xac.icc";
    const wxString arguments[] = {"Tavik", wxString(path, wxConvLocal), "/tmp/second.icc"};
    wchar_t* wide[] = {const_cast<wchar_t*>(arguments[0].wc_str()),
                       const_cast<wchar_t*>(arguments[1].wc_str()),
                       const_cast<wchar_t*>(arguments[2].wc_str())};
    app->argc = 3;
    app->argv.Init(3, wide);
    bool shownWhenSent = false;
    library.OnCode(MsgOpenFile, [this, &shownWhenSent](FakeAppLib&, const FakeSent&)
                   { shownWhenSent = app->GetMainWindow() && app->GetMainWindow()->IsShown(); });
    ASSERT_TRUE(app->OnInit());
    const auto opens = library.SentWithCode(MsgOpenFile);
    ASSERT_EQ(1u, opens.size());
    EXPECT_EQ(path, opens[0].Text);
    EXPECT_EQ(0, opens[0].TargetId);
    EXPECT_EQ(0, opens[0].Value);
    EXPECT_TRUE(shownWhenSent);
    app->OnExit();
}

// Where each string file is taken from: launch folder first, then the program
// folder, the first name before the second.
struct SearchCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // "launch/..." or "program/...", probe text
    const char* expected;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringFileSearchTest : public StartupTest, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(StringFileSearchTest, TakesTheFirstExistingPlace)
{
    for (const auto& file : GetParam().files)
        WriteStringFile(root / file.first, StringText({{"Probe", file.second}}));
    ASSERT_TRUE(app->OnInit()) << OnlyBoxText();
    EXPECT_EQ(VDString(GetParam().expected), VDLanguage::Get()->GetText("Probe", "none", false));
    app->OnExit();
}

INSTANTIATE_TEST_SUITE_P(
    Places, StringFileSearchTest,
    ::testing::Values(SearchCase{"none", {}, "none"},
                      SearchCase{"launch_first_name",
                                 {{"launch/VDStrings-UTF8.txt", "L1"}, {"program/VDStrings-UTF8.txt", "P1"}},
                                 "L1"},
                      SearchCase{"program_first_before_launch_second",
                                 {{"program/VDStrings-UTF8.txt", "P1"}, {"launch/Strings-UTF8.txt", "L2"}},
                                 "P1"},
                      SearchCase{"launch_second_name",
                                 {{"launch/Strings-UTF8.txt", "L2"}, {"program/Strings-UTF8.txt", "P2"}},
                                 "L2"},
                      SearchCase{"program_second_name", {{"program/Strings-UTF8.txt", "P2"}}, "P2"},
                      SearchCase{"second_pair", {{"program/Inspector-UTF8.txt", "I"}}, "I"},
                      // The last file loaded is asked first.
                      SearchCase{
                          "third_pair_wins",
                          {{"program/VDStrings-UTF8.txt", "P1"}, {"launch/CustomStrings-UTF8.txt", "C"}},
                          "C"}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, WithoutStringFilesTheDefaultsAreUsed)
{
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ("AppInit Tavik", library.Calls().at(1));
    EXPECT_EQ("Tavik", app->GetMainWindow()->GetTitle());
    app->OnExit();
}

TEST_F(StartupTest, ApplicationNameFallsBackToApplicationKey)
{
    WriteStringFile(program / "ApplicationStrings-UTF8.txt",
                    StringText({{"AppNameInternal", "$EMPTY"}, {"Application", "Other"}}));
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ("AppInit Other", library.Calls().at(1));
    // No "AppNameFull": the title is the application name.
    EXPECT_EQ("Other", app->GetMainWindow()->GetTitle());
    app->OnExit();
}

TEST_F(StartupTest, LeftShiftAtStartForcesEnglish)
{
    const std::string german =
        "_DBInfo =\n{\n\tLanguage = ger\n}\nAppNameFull =\n{\n\teng = English title\n\tger = "
        "Deutscher Titel\n}\n";
    WriteStringFile(program / "ApplicationStrings-UTF8.txt", german);
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ("Deutscher Titel", app->GetMainWindow()->GetTitle());
    app->GetMainWindow()->Destroy();
    if (auto* splash = VDwxTavikSplashDlg::GetInstance())
        splash->Destroy();
    app->OnExit();
    tavik_test::RunPendingEvents();

    gLeftShiftDown = true;
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ("English title", app->GetMainWindow()->GetTitle());
    app->OnExit();
}

TEST_F(StartupTest, LinkFileNamesTheLibraryToLoad)
{
    WriteProgramStrings();
    std::ofstream(program / "VDAppLib.so.link") << "/opt/elsewhere/VDAppLib.so\n";
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ("/opt/elsewhere/VDAppLib.so", library.OpenedPath());
    app->OnExit();
}

// ---- Failure paths: each ends start-up with its box and calls no "AppDeInit".

TEST_F(StartupTest, UnscrambledStringFileEndsStartup)
{
    WriteProgramStrings();
    WriteStringFile(launch / "ProfileMgr-UTF8.txt", StringText({{"PM", "plain"}}), false);
    EXPECT_FALSE(app->OnInit());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Language support not loaded", boxes[0].Message);
    EXPECT_EQ("Error", boxes[0].Caption);
    EXPECT_EQ(wxOK | wxICON_ERROR, boxes[0].Style);
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_EQ(nullptr, app->GetMainWindow());
}

TEST_F(StartupTest, StringFileThatCannotBeReadEndsStartup)
{
    WriteStringFile(program / "VDStrings-UTF8.txt", "{ this is no key/value text");
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ("Language support not loaded", OnlyBoxText());
    EXPECT_TRUE(library.Calls().empty());
}

// A damaged string file never crashes start-up: it ends it with the box that says the language
// support is missing, before anything of the library is called.
TEST_F(StartupTest, DamagedStringFilesEndStartupWithTheirBox)
{
    WriteProgramStrings();
    VDString packed(StringText({{"PM", "pm"}, {"Other", "other"}}).c_str());
    VDPackText(packed);
    const std::string whole(packed.c_str(), static_cast<size_t>(packed.Length()));
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"packed mark only", whole.substr(0, 4)},
        {"binary", std::string("\x7F"
                               "ELF\x02\x01\x01\x00\x00\xFF\xFE{{",
                               14)},
        {"huge", std::string(48u << 20, '{')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        boxes.clear();
        {
            std::ofstream out(program / "ProfileMgr-UTF8.txt", std::ios::binary);
            out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        }
        EXPECT_FALSE(app->OnInit());
        EXPECT_EQ("Language support not loaded", OnlyBoxText());
        EXPECT_TRUE(library.Calls().empty());
        EXPECT_EQ(nullptr, app->GetMainWindow());
        VDLanguage::DeleteInstance();
    }
}

TEST_F(StartupTest, MissingLibraryEndsStartup)
{
    WriteProgramStrings();
    SetEngineLibraryOpener(nullptr); // the real loader, and there is no library in the program folder
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ("Application library not found - terminating program.", OnlyBoxText());
    EXPECT_EQ("Error", boxes.at(0).Caption);
    EXPECT_EQ(wxOK | wxICON_ERROR, boxes.at(0).Style);
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_EQ(nullptr, app->GetMainWindow());
    EXPECT_EQ(nullptr, VDwxTavikSplashDlg::GetInstance());
}

// What may stand in the library's place: each ends start-up with the
// not-found box, nothing of it is called, and none of it crashes the program
// (a truncated library faulted inside the loader, a link file of megabytes
// overflowed the loader's stack).
struct BadLibraryCase
{
    const char* name;
    std::function<void(const fs::path& program, FakeAppLib& library)> prepare;
};

void PrintTo(const BadLibraryCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadLibraryTest : public StartupTest, public ::testing::WithParamInterface<BadLibraryCase>
{
};

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_P(BadLibraryTest, EndsStartupWithTheNotFoundBox)
{
    WriteProgramStrings();
    SetEngineLibraryOpener(nullptr); // the real loader, unless the case offers the fake
    GetParam().prepare(program, library);
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ("Application library not found - terminating program.", OnlyBoxText());
    EXPECT_FALSE(IsEngineLibraryLoaded());
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_EQ(nullptr, app->GetMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLibraryTest,
    ::testing::Values(
        BadLibraryCase{"truncated_library",
                       [](const fs::path& program, FakeAppLib&)
                       {
                           const fs::path real = fs::path(std::getenv("TAVIK_PROGRAM_DIR")) / "VDAppLib.so";
                           const std::string bytes = FileBytes(real);
                           ASSERT_GT(bytes.size(), 4096u) << real;
                           PutFile(program / "VDAppLib.so", bytes.substr(0, 4096));
                       }},
        BadLibraryCase{"huge_link_file", [](const fs::path& program, FakeAppLib&)
                       { PutFile(program / "VDAppLib.so.link", "/" + std::string(9 << 20, 'a') + "\n"); }},
        BadLibraryCase{"link_beyond_the_path_limit",
                       [](const fs::path& program, FakeAppLib&)
                       {
                           std::string path;
                           while (path.size() <= PATH_MAX)
                               path += "/" + std::string(200, 'd');
                           PutFile(program / "VDAppLib.so.link", path + "/VDAppLib.so\n");
                       }},
        BadLibraryCase{"someone_elses_library", [](const fs::path& program, FakeAppLib&)
                       { PutFile(program / "VDAppLib.so.link", tavik_test::LoadedRuntimeLibrary() + "\n"); }},
        BadLibraryCase{"library_without_entry_points",
                       [](const fs::path&, FakeAppLib& library)
                       {
                           library.OfferAsLibrary();
                           for (const char* name : {"AppInit", "AppDeInit", "SetUICommFunc", "CallUI",
                                                    "SetAppCommFunc", "CallApp"})
                               library.OmitEntry(name);
                       }}),
    [](const ::testing::TestParamInfo<BadLibraryCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, FailingAppInitEndsStartupWithoutAppDeInit)
{
    WriteProgramStrings();
    library.SetAppInitResult(-3);
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ("Application load error '-3' - terminating program.", OnlyBoxText());
    EXPECT_EQ("Error", boxes.at(0).Caption);
    EXPECT_EQ((std::vector<std::string>{"SetUICommFunc", "AppInit TavikTest"}), library.Calls());
    EXPECT_TRUE(library.Sent().empty());
    EXPECT_EQ(nullptr, app->GetMainWindow());
    EXPECT_FALSE(app->GetTimer().IsRunning());
    // The receiver stays installed and the library loaded.
    EXPECT_TRUE(IsEngineLibraryLoaded());
    EXPECT_EQ(0, library.CountCalls("AppDeInit"));
}

TEST_F(StartupTest, LoadErrorTextIsLookedUp)
{
    WriteProgramStrings();
    WriteStringFile(launch / "VDStrings-UTF8.txt",
                    StringText({{"Application load error '%1' - terminating program.", "Fehler %1 (%1)"},
                                {"Error", "Fehler"}}));
    library.SetAppInitResult(12);
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ("Fehler 12 (12)", OnlyBoxText());
    EXPECT_EQ("Fehler", boxes.at(0).Caption);
}

// ---- The main window's part in shut-down.

TEST_F(StartupTest, ClosingTheMainWindowAsksTheLibraryToCloseTheApplication)
{
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    library.Echo(MsgCloseApp);
    library.ClearSent();
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    // The toolkit's close, as the close box makes it (Close() without the
    // flag is the window base's own close, which asks nobody).
    frame->Close(false);
    const auto closes = library.SentWithCode(MsgCloseApp);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(0, closes[0].TargetId);
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(frame);
    EXPECT_EQ(nullptr, app->GetMainWindow());
    // The application is told of MsgAppStarted after the window went: nothing happens.
    library.SendToUI(VDCommMessage(MsgAppStarted));
    app->OnExit();
}

// Changes to the profile shown in the profile manager are never dropped without a question when
// the program is closed: Cancel keeps it open, No closes it as it is, Yes saves the profile first.
class UnsavedProfileCloseTest : public StartupTest
{
protected:
    static constexpr int64_t kManager = FakeObjectId(20);
    static constexpr const char* kQuestion =
        "The changes to the profile Coated.icc are not saved. Save them into the profile now?";

    // The program started, its profile manager showing Coated.icc with a change the library
    // offers to save; a save request is answered as a save that went through.
    void StartWithAnEditedProfile()
    {
        WriteProgramStrings();
        ASSERT_TRUE(app->OnInit());
        library.Echo(MsgCloseApp);
        library.OnCode(
            MsgProfileMgrCommand, [](FakeAppLib& lib, const FakeSent&)
            { lib.SendToUI(VDCommMessage(MsgCommandState, kManager, MsgProfileMgrCommand, "0", 0)); });
        VDwxTavik3Dlg* frame = app->GetMainWindow();
        // The page is shown, the library's object announced, and the user typed a description.
        library.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, 0));
        library.SendToUI(VDCommMessage(MsgProfileMgrCreate, 0, kManager));
        ASSERT_EQ(frame->GetProfileManager().GetId(), kManager);
        library.SendToUI(VDCommMessage(MsgProfileMgrHeaderField, kManager, 20, "/profiles/Coated.icc", 0));
        library.SendToUI(VDCommMessage(MsgCommandState, kManager, MsgProfileMgrCommand, "1", 0));
        ASSERT_TRUE(frame->GetProfileManager().HasUnsavedChanges());
        library.ClearSent();
    }

    // The window is closed once per answer; saved: the profile is saved before the close goes on.
    void CloseAnswering(const std::vector<int>& answers, bool saved)
    {
        const int64_t manager = kManager;
        StartWithAnEditedProfile();
        if (HasFatalFailure())
            return;
        wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
        boxes.clear();
        for (size_t i = 0; i < answers.size(); ++i)
        {
            boxAnswer = answers[i];
            // The toolkit's close, as the close box makes it.
            frame->Close(false);
            tavik_test::RunPendingEvents();
            ASSERT_EQ(boxes.size(), i + 1);
            EXPECT_EQ(boxes[i].Message, kQuestion);
            EXPECT_EQ(boxes[i].Style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
            if (answers[i] == wxID_CANCEL)
            {
                ASSERT_TRUE(frame) << "Cancel keeps the program open";
                EXPECT_TRUE(library.SentWithCode(MsgCloseApp).empty());
                EXPECT_TRUE(library.SentWithCode(MsgProfileMgrCommand).empty());
            }
        }
        EXPECT_FALSE(frame);
        std::vector<int32_t> order;
        for (const FakeSent& sent : library.Sent())
            if (sent.Code == MsgProfileMgrCommand || sent.Code == MsgCloseApp)
                order.push_back(sent.Code);
        const std::vector<int32_t> expected = saved ? std::vector<int32_t>{MsgProfileMgrCommand, MsgCloseApp}
                                                    : std::vector<int32_t>{MsgCloseApp};
        EXPECT_EQ(order, expected);
        if (saved)
        {
            EXPECT_EQ(library.SentWithCode(MsgProfileMgrCommand).at(0).TargetId, manager);
        }
        app->OnExit();
    }
};

TEST_F(UnsavedProfileCloseTest, CancelKeepsTheProgramOpenAndYesSavesBeforeItCloses)
{
    CloseAnswering({wxID_CANCEL, wxID_YES}, true);
}

TEST_F(UnsavedProfileCloseTest, NoClosesWithoutSaving)
{
    CloseAnswering({wxID_NO}, false);
}

// The Batch page's "Show profile in the profile manager" puts a job's file in the place of the
// profile shown there: the main window has the page ask about that profile's changes first, and
// Cancel leaves both as they are.
TEST_F(UnsavedProfileCloseTest, TheBatchPageAsksBeforeItShowsAJobsProfile)
{
    const int64_t batchId = FakeObjectId(21);
    StartWithAnEditedProfile();
    VDwxTavik3Dlg* frame = app->GetMainWindow();
    ASSERT_TRUE(tavik_test::Activate(frame));
    tavik_test::PressOnKeyboard(XK_b, ControlMask);
    ASSERT_TRUE(tavik_test::WaitUntil([frame] { return frame->GetCurrentPage() == MainPages::Batch; }))
        << "Ctrl+B did not show the Batch page";
    library.SendToUI(VDCommMessage(MsgBatchCreate, 0, batchId));
    library.SendToUI(VDCommMessage(MsgCommandState, batchId, MsgBatchJobAction, "", ~int64_t(0)));
    tavik_test::RunPendingEvents();
    wxWindow* show = frame->FindWindow(BatchIds::OpenProfileIntern);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(tavik_test::WaitUntil([show] { return show->IsShownOnScreen() && show->IsEnabled(); }));
    library.ClearSent();
    boxes.clear();
    boxAnswer = wxID_CANCEL;
    tavik_test::ClickAt(show->GetScreenRect().GetPosition() + show->GetSize() / 2);
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return !boxes.empty(); })) << "nobody asked";
    EXPECT_EQ(OnlyBoxText(), kQuestion);
    EXPECT_TRUE(library.SentWithCode(MsgBatchJobAction).empty()) << "cancelled, yet sent";
    EXPECT_TRUE(frame->GetProfileManager().HasUnsavedChanges());
    app->OnExit();
}

// ---- A request to stop from outside.

// SIGTERM (the session ends, kill), SIGINT (a terminal's Ctrl+C) and SIGHUP (the terminal the
// program was started from is closed) close the program as the close box does, so that the library
// saves the preferences and closes its files, instead of ending it on the spot. Sent to this
// process for real: the signal arrives on whichever thread it does.
const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

class StopSignalTest : public StartupTest, public ::testing::WithParamInterface<int>
{
protected:
    static void (*HandlerOf(int signal))(int)
    {
        struct sigaction installed = {};
        ::sigaction(signal, nullptr, &installed);
        return installed.sa_handler;
    }
};

TEST_P(StopSignalTest, ClosesTheProgramAsTheCloseBoxDoes)
{
    const int signal = GetParam();
    ASSERT_EQ(HandlerOf(signal), SIG_DFL);
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    ASSERT_NE(HandlerOf(signal), SIG_DFL) << "the signal would end the program on the spot";
    ASSERT_NE(HandlerOf(signal), SIG_IGN);
    library.Echo(MsgCloseApp);
    library.ClearSent();
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    ASSERT_EQ(::kill(::getpid(), signal), 0);
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return !frame; }));
    const auto closes = library.SentWithCode(MsgCloseApp);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(0, closes[0].TargetId);
    app->OnExit();
    EXPECT_EQ(HandlerOf(signal), SIG_DFL) << "after the program the signal is the system's again";
}

TEST_P(StopSignalTest, AModalDialogIsCancelledBeforeTheProgramCloses)
{
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    library.Echo(MsgCloseApp);
    library.ClearSent();
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    const int signal = GetParam();
    ASSERT_NE(HandlerOf(signal), SIG_DFL) << "the signal would end the program on the spot";
    auto* dialog = new wxDialog(frame.get(), wxID_ANY, "Waiting for an answer");
    // The signal comes while the dialog waits; nothing in the test ends the dialog.
    tavik_test::OnNextModalDialog([signal](wxDialog&) { ::kill(::getpid(), signal); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(frame) << "the window stays until the dialog has ended";
    dialog->Destroy();
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return !frame; }));
    EXPECT_EQ(1u, library.SentWithCode(MsgCloseApp).size());
    app->OnExit();
}

// The owner of a dialog may keep it a while after it has returned (it reads the answer, it brings
// the page up to date) before it destroys it: the window the dialog stands over stays until then,
// however long the owner takes, and goes only after it.
TEST_P(StopSignalTest, ADialogKeptByItsOwnerAfterItReturnsGoesBeforeTheWindow)
{
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    library.Echo(MsgCloseApp);
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    wxWeakRef<wxDialog> dialog(new wxDialog(frame.get(), wxID_ANY, "Waiting for an answer"));
    VDwxTavik3Dlg* const window = frame.get();
    bool windowDestroyed = false;
    bool dialogGoneFirst = false;
    window->Bind(wxEVT_DESTROY,
                 [&](wxWindowDestroyEvent& event)
                 {
                     if (event.GetEventObject() == window)
                     {
                         windowDestroyed = true;
                         dialogGoneFirst = !dialog;
                     }
                     event.Skip();
                 });
    const int signal = GetParam();
    tavik_test::OnNextModalDialog([signal](wxDialog&) { ::kill(::getpid(), signal); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // The owner's 200 ms, with the event loop running as it does meanwhile.
    const auto kept = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    tavik_test::WaitUntil([&] { return std::chrono::steady_clock::now() >= kept; });
    EXPECT_TRUE(frame) << "the window went while the dialog over it was still there";
    if (dialog)
        dialog->Destroy();
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return !frame; }));
    EXPECT_TRUE(windowDestroyed);
    EXPECT_TRUE(dialogGoneFirst) << "the dialog was destroyed after the window it stands over";
    EXPECT_EQ(1u, library.SentWithCode(MsgCloseApp).size());
    app->OnExit();
}

INSTANTIATE_TEST_SUITE_P(Stops, StopSignalTest, ::testing::ValuesIn(kStopSignals),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// Each kind of dialog the program shows while it waits for the user, on the main window as the
// pages and the library's requests show them. GTK's file and folder choosers are no top-level
// windows of the toolkit: a stop that looked only there left them open over a window that was gone.
struct WaitingDialog
{
    const char* name;
    std::function<int(wxWindow* parent, const fs::path& folder)> show;
};

template <class Dialog> int ShowAndDelete(std::unique_ptr<Dialog> dialog)
{
    return dialog->ShowModal();
}

int ShowLoadDialog(wxWindow* parent, const VDwxLoadKind& kind)
{
    return ShowAndDelete(NewLoadFileDialog(parent, kind));
}

const WaitingDialog kWaitingDialogs[] = {
    {"MessageBox", [](wxWindow* parent, const fs::path&)
     { return ShowMessageBox(parent, "Replace the link?", "Alert", wxYES_NO | wxICON_WARNING); }},
    {"SaveAs",
     [](wxWindow* parent, const fs::path& folder)
     {
         const std::string request = "\tlink.icc\tDevice links|*.icc|All files|*\t" + folder.string();
         return ShowAndDelete(
             std::unique_ptr<wxFileDialog>(ShowOpenOrSaveDialog(true, VDString(request.c_str()), parent)));
     }},
    {"OpenRequest",
     [](wxWindow* parent, const fs::path& folder)
     {
         const std::string request = "\t\tProfiles|*.icc|All files|*\t" + folder.string();
         return ShowAndDelete(std::unique_ptr<wxFileDialog>(
             ShowFileDialog(parent, VDString(request.c_str()), kVDOpenFilesStyle)));
     }},
    {"Folder",
     [](wxWindow* parent, const fs::path& folder)
     {
         const std::string request = "Choose a folder\t" + folder.string();
         return ShowAndDelete(std::unique_ptr<wxDirDialog>(ShowDirDialog(VDString(request.c_str()), parent)));
     }},
    {"LoadPrinterMeasurements", [](wxWindow* parent, const fs::path&)
     { return ShowLoadDialog(parent, VDwxLoadKinds::PrinterMeasurements); }},
    {"LoadLinearizationData", [](wxWindow* parent, const fs::path&)
     { return ShowLoadDialog(parent, VDwxLoadKinds::LinearizationData); }},
    {"LoadIterationData",
     [](wxWindow* parent, const fs::path&) { return ShowLoadDialog(parent, VDwxLoadKinds::IterationData); }},
    {"LoadImage",
     [](wxWindow* parent, const fs::path&) { return ShowLoadDialog(parent, VDwxLoadKinds::Images); }},
};

void PrintTo(const WaitingDialog& dialog, std::ostream* out)
{
    *out << dialog.name;
}

class DialogStopSignalTest : public StartupTest,
                             public ::testing::WithParamInterface<std::tuple<WaitingDialog, int>>
{
};

TEST_P(DialogStopSignalTest, TheDialogIsCancelledAndThenTheProgramCloses)
{
    const auto& [waiting, signal] = GetParam();
    WriteProgramStrings();
    ASSERT_TRUE(app->OnInit());
    library.Echo(MsgCloseApp);
    library.ClearSent();
    wxWeakRef<VDwxTavik3Dlg> frame(app->GetMainWindow());
    tavik_test::OnNextModalDialog([signal = signal](wxDialog&) { ::kill(::getpid(), signal); });
    // An answer the stop does not give is the test's failure, after the harness's own limit.
    EXPECT_EQ(waiting.show(frame.get(), root), wxID_CANCEL);
    EXPECT_TRUE(frame) << "the window went while its dialog was still there";
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return !frame; }));
    EXPECT_EQ(1u, library.SentWithCode(MsgCloseApp).size());
    app->OnExit();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogStopSignalTest,
    ::testing::Combine(::testing::ValuesIn(kWaitingDialogs), ::testing::Values(SIGTERM, SIGHUP)),
    [](const ::testing::TestParamInfo<std::tuple<WaitingDialog, int>>& info)
    { return std::string(std::get<0>(info.param).name) + SignalName(std::get<1>(info.param)); });

} // namespace
