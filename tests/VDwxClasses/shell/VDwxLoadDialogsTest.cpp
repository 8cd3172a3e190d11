// The Load dialogs of the windows: titled and filtered by their kind, "All files" second, in the
// documents folder first and in the folder of the last file chosen after that, per kind, kept in
// the library's preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filedlg.h>

#include "EnvironmentScope.h"
#include "FakeAppLib.h"
#include "TempFolder.h"
#include "VDwxTestWindow.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxUIRequest.h"

namespace
{
using tavik_test::EnvironmentScope;
using tavik_test::FakeAppLib;

// Gives each test a temporary home of its own and a fake library that serves the preferences, so
// the remembered folders start out empty and the user's real settings play no part. The dialogs
// are never worked by hand: a hook installed by the test answers them and records what they
// showed. Members are built in the order they are declared, so home has to stay above the settings
// that take their paths from it.
class LoadDialogTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        // The first dialog of each kind is expected here, and a folder that does not exist is not
        // proposed, so it must be on disk before a test starts.
        std::filesystem::create_directories(home.File("Documents"));
        library.Install();
        library.ServePreferences();
    }
    void TearDown() override
    {
        // The hook refers to local variables of the test body, which no longer exist at this
        // point, so it is removed before the rest is torn down.
        VDwxSetModalDialogHook(nullptr);
        WxWindowTest::TearDown();
    }

    TempFolder home{"load-home"};
    EnvironmentScope homeSetting{"HOME", home.path.c_str()};
    EnvironmentScope configSetting{"XDG_CONFIG_HOME", home.File("config")};
    EnvironmentScope documentsSetting{"XDG_DOCUMENTS_DIR", nullptr};
    FakeAppLib library;
};

// What one file dialog held while it was open, kept so that the checks can run after it has ended.
struct Shown
{
    wxString title, folder, wildcard;
};
} // namespace

TEST_F(LoadDialogTest, EachKindNamesItselfAndOpensInTheDocumentsThenInItsLastFolder)
{
    const struct
    {
        const VDwxLoadKind* kind;
        const char* title;
        const char* description;
        // Only the folder is made on disk, not the file itself. The name supplies the path to
        // choose and the extension to look for in the filter.
        const char* file;
    } cases[] = {
        {&VDwxLoadKinds::PrinterMeasurements, "Open printer measurements", "Measurement data", "chart.txt"},
        {&VDwxLoadKinds::LinearizationData, "Open linearization measurements", "Measurement data", "ramps.txt"},
        {&VDwxLoadKinds::IterationData, "Open iteration measurements", "Measurement data", "check.txt"},
        {&VDwxLoadKinds::Images, "Open image", "TIFF, JPEG and PSD files", "photo.tif"},
    };
    std::vector<Shown> shown;
    std::string answer;
    VDwxSetModalDialogHook(
        [&](wxDialog& dialog, wxArrayString& paths, int&)
        {
            // Another sort of dialog is cancelled without being recorded, so it shows up below as
            // a wrong count.
            auto* files = dynamic_cast<wxFileDialog*>(&dialog);
            if (!files)
                return int(wxID_CANCEL);
            shown.push_back({files->GetMessage(), files->GetDirectory(), files->GetWildcard()});
            // An empty answer plays the user who cancels; anything else is handed over as the
            // chosen path.
            if (answer.empty())
                return int(wxID_CANCEL);
            paths.Add(wxString::FromUTF8(answer.c_str()));
            return int(wxID_OK);
        });
    const std::string documents = home.File("Documents");
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The kinds get data0 to data3 in table order. The checks after the loop rely on printer
        // measurements being first and so owning data0.
        const std::string data = home.File("data" + std::to_string(n++));
        std::filesystem::create_directories(data);
        shown.clear();

        // Cancelled: nothing chosen, nothing remembered.
        answer.clear();
        EXPECT_TRUE(ChooseLoadFile(frame, *c.kind).empty());
        answer = data + "/" + c.file;
        EXPECT_EQ(ChooseLoadFile(frame, *c.kind), wxString::FromUTF8(answer.c_str()));
        EXPECT_EQ(ChooseLoadFile(frame, *c.kind), wxString::FromUTF8(answer.c_str()));
        // Must hold before shown is indexed: one cancelled dialog and two that chose the file.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].folder, wxString::FromUTF8(documents.c_str()));
        // Still the documents: the cancelled dialog left no folder behind, and this one opened
        // before its own choice was made.
        EXPECT_EQ(shown[1].folder, wxString::FromUTF8(documents.c_str()));
        EXPECT_EQ(shown[2].folder, wxString::FromUTF8(data.c_str()));
        EXPECT_EQ(shown[0].title, c.title);
        // A null escape character turns escaping off in wxSplit, so only the bars divide the text.
        // Two filters give four parts: description, patterns, "All files" and "*".
        const wxArrayString parts = wxSplit(shown[0].wildcard, '|', '\0');
        ASSERT_EQ(parts.size(), 4u) << shown[0].wildcard;
        EXPECT_TRUE(parts[0].StartsWith(c.description)) << parts[0];
        EXPECT_EQ(parts[2], "All files");
        EXPECT_EQ(parts[3], "*");
        // The kind's own files match whatever their case.
        const wxString extension = wxString::FromUTF8(c.file).AfterLast('.');
        // For "chart.txt" the extension is "txt", so the patterns must contain "[tT]".
        EXPECT_NE(parts[1].Find("[" + extension.Left(1).Lower() + extension.Left(1).Upper() + "]"), wxNOT_FOUND)
            << parts[1];
    }
    // Each kind keeps its own folder: the first still opens where its file was.
    shown.clear();
    answer.clear();
    ChooseLoadFile(frame, VDwxLoadKinds::PrinterMeasurements);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].folder, wxString::FromUTF8(home.File("data0").c_str()));

    // A folder that is gone is not proposed: the documents are.
    std::filesystem::remove_all(home.File("data0"));
    // The list was not cleared after the previous dialog, so this one is the second entry.
    ChooseLoadFile(frame, VDwxLoadKinds::PrinterMeasurements);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].folder, wxString::FromUTF8(documents.c_str()));
}
