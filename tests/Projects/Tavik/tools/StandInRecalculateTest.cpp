// Recalculate in the main window on the real stand-in library, with the links a user has of one
// CMYK printer: each row goes into the run or says in red why it cannot, before and after it; the
// status line says how the run went; and the Batch page, first opened after the run, lists its
// jobs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lcms2.h>
#include <wx/grid.h>
#include <wx/listctrl.h>

#include "../../applib/IccTestProfiles.h"
#include "MainWindowTestSupport.h"
#include "RealClick.h"
#include "StandInLibraryTest.h"
#include "UpdaterTestSupport.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxApp.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"
#include "tools/VDwxORVBatchObj.h"
// Last: the X headers define names the program's own headers use.
#include "RealKey.h"

namespace
{
namespace fs = std::filesystem;

// A link of the printer onto itself that names it once in its sequence, as an ink-saving link
// names the printer it saves ink on.
bool WriteOneProfileLink(const std::string& path, const std::string& printer, const char* description)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(printer.c_str(), "r");
    if (!profile)
        return false;
    cmsHPROFILE twice[2] = {profile, profile};
    cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(twice, 2, TYPE_CMYK_16, TYPE_CMYK_16,
                                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsHPROFILE link = transform ? cmsTransform2DeviceLink(transform, 4.3, 0) : nullptr;
    if (transform)
        cmsDeleteTransform(transform);
    cmsSEQ* once = cmsAllocProfileSequenceDescription(nullptr, 1);
    cmsPSEQDESC& entry = once->seq[0];
    entry.deviceMfg = cmsGetHeaderManufacturer(profile);
    entry.deviceModel = cmsGetHeaderModel(profile);
    cmsGetHeaderAttributes(profile, &entry.attributes);
    cmsGetHeaderProfileID(profile, entry.ProfileID.ID8);
    entry.technology = cmsSigOffsetLithography;
    entry.Manufacturer = cmsMLUalloc(nullptr, 1);
    entry.Model = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(entry.Manufacturer, "en", "US", "");
    cmsMLUsetASCII(entry.Model, "en", "US", "");
    entry.Description =
        cmsMLUdup(static_cast<const cmsMLU*>(cmsReadTag(profile, cmsSigProfileDescriptionTag)));
    const bool named = link && entry.Description && cmsWriteTag(link, cmsSigProfileSequenceDescTag, once) &&
                       cmsWriteTag(link, cmsSigProfileSequenceIdTag, once);
    cmsFreeProfileSequenceDescription(once);
    cmsCloseProfile(profile);
    if (!named)
    {
        if (link)
            cmsCloseProfile(link);
        return false;
    }
    icctest::SetDescription(link, description);
    return icctest::Save(link, path);
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An iteration of a link: its colours and its sequence, under a description of its own (a
// profile alike, in its place when path is from).
bool WriteIteration(const std::string& path, const std::string& from, const char* description)
{
    const std::string bytes = ReadAll(from);
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    if (!profile)
        return false;
    icctest::SetDescription(profile, description);
    cmsMD5computeID(profile);
    return icctest::Save(profile, path);
}

struct Mode
{
    const char* name;
    bool overwrite; // with a copy first; else new files under the default template
};

std::ostream& operator<<(std::ostream& out, const Mode& mode)
{
    return out << mode.name;
}

class StandInRecalculateTest : public StandInLibraryTest, public ::testing::WithParamInterface<Mode>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(icctest::WriteSRGB(profiles.File("office.icc")));
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(profiles.File("printer a.icc"), "Printer A", 0.8, 5, 9));
        // The new printer profile has device-to-colour tables only: a link into it cannot be made.
        ASSERT_TRUE(icctest::WriteCMYKPrinter(profiles.File("printer b.icc")));
        ASSERT_TRUE(
            WriteIteration(profiles.File("printer b.icc"), profiles.File("printer b.icc"), "Printer B"));
        ASSERT_TRUE(icctest::WriteLink(profiles.File("a to office.icc"),
                                       {profiles.File("printer a.icc"), profiles.File("office.icc")},
                                       "a to office"));
        ASSERT_TRUE(icctest::WriteLink(profiles.File("office to a.icc"),
                                       {profiles.File("office.icc"), profiles.File("printer a.icc")},
                                       "office to a"));
        ASSERT_TRUE(
            WriteOneProfileLink(profiles.File("a saving.icc"), profiles.File("printer a.icc"), "a saving"));
        for (const char* source : {"a to office", "a saving"})
        {
            const std::string name = std::string(source) + " iterated";
            ASSERT_TRUE(WriteIteration(profiles.File(name + ".icc"),
                                       profiles.File(std::string(source) + ".icc"), name.c_str()));
        }
        home.emplace("HOME", homeFolder.path);
        profileDirs.emplace("TAVIK_PROFILE_DIRS", profiles.path);
        StandInLibraryTest::SetUp();
    }

    void TearDown() override
    {
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        profileDirs.reset();
        home.reset();
    }

    ControlAccessor Control(int id) { return ControlAccessor(window, id); }
    std::string StatusLine() { return Control(MainIds::StatusText).GetString().c_str(); }

    // A click on a shown, enabled button, radio button or check box of the window.
    void Click(int id)
    {
        wxWindow* control = window->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->IsShownOnScreen()) << id;
        ASSERT_TRUE(control->IsEnabled()) << id;
        tavik_test::ClickAt(control->GetScreenRect().GetLeftTop() + wxPoint(6, control->GetSize().y / 2));
    }

    struct RowLook
    {
        bool ticked;
        bool red;
        std::string reason; // what the tip says after the file name
        bool operator==(const RowLook& other) const
        {
            return ticked == other.ticked && red == other.red && reason == other.reason;
        }
        friend std::ostream& operator<<(std::ostream& out, const RowLook& row)
        {
            return out << (row.ticked ? "ticked" : "unticked") << (row.red ? " red" : "") << " \""
                       << row.reason << "\"";
        }
    };
    // The grid's rows as the user sees them, by the link's name.
    std::map<std::string, RowLook> Rows()
    {
        std::map<std::string, RowLook> rows;
        wxGrid* grid = window->GetUpdater().GetGrid();
        const wxColour red(224, 96, 96);
        for (int row = 0; row < grid->GetNumberRows(); ++row)
        {
            const std::string name = grid->GetCellValue(row, 1).utf8_string();
            std::string tip = updater_test::ToolTipAt(window->GetUpdater(), grid, row, 1).utf8_string();
            const std::string leftOut = name + "\r\nLeft out of the update:\r\n";
            tip = tip.rfind(leftOut, 0) == 0 ? tip.substr(leftOut.size()) : tip == name ? "" : "tip: " + tip;
            rows[name] = RowLook{window->GetUpdater().IsRowChecked(row),
                                 grid->GetCellBackgroundColour(row, 1) == red, tip};
        }
        return rows;
    }
    // A click on the tick of the link's row.
    void ClickTick(const char* name)
    {
        wxGrid* grid = window->GetUpdater().GetGrid();
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            if (grid->GetCellValue(row, 1) == name)
            {
                const wxRect cell = grid->CellToRect(row, 0);
                grid->MakeCellVisible(row, 0);
                const wxPoint inside =
                    grid->CalcScrolledPosition(cell.GetPosition()) + wxPoint(cell.width / 2, cell.height / 2);
                tavik_test::ClickAt(grid->GetGridWindow()->ClientToScreen(inside));
                return;
            }
        ADD_FAILURE() << "no row of " << name;
    }

    void Shot(const std::string& name)
    {
        window->Layout();
        tavik_test::RunPendingEvents();
        const wxString path = tavik_test::ScreenshotFolder() + "/Recalculate" + name + ".png";
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, path)) << path;
    }

    main_window_test::ProgramStrings strings;
    TempFolder homeFolder{"recalculate-home"};
    TempFolder profiles{"recalculate-profiles"};
    std::optional<tavik_test::EnvironmentScope> home, profileDirs;
    page_test::TestMainWindow* window = nullptr;
    tavik_test::TestApp<VDwxApp> app;
};

TEST_P(StandInRecalculateTest, EveryTickedLinkIsRebuiltOrSaysWhyAndTheBatchPageListsTheRunLater)
{
    const Mode mode = GetParam();
    const std::string oneProfile =
        "It names only one profile (an ink-saving link, or a link made from one): there "
        "is nothing to rebuild it from.";
    window = new page_test::TestMainWindow(nullptr);
    window->SetSize(1200, 900);
    window->Show();
    ASSERT_TRUE(tavik_test::Activate(window));
    tavik_test::RunPendingEvents();
    window->ShowPage(MainPages::DLUpdater, 0);
    tavik_test::RunPendingEvents();
    ASSERT_TRUE(TickUntil(
        [&] { return Control(DLUpdaterIds::NewProfileList).FindItem("printer b.icc", true) >= 0; }));
    PickIn(window, DLUpdaterIds::OldProfileList, "printer a.icc");
    PickIn(window, DLUpdaterIds::NewProfileList, "printer b.icc");
    if (mode.overwrite)
    {
        Click(DLUpdaterIds::OverwriteRadio);
        Click(DLUpdaterIds::CopyCheck);
        ASSERT_TRUE(Control(DLUpdaterIds::OverwriteRadio).GetBool());
        ASSERT_TRUE(Control(DLUpdaterIds::CopyCheck).GetBool());
    }
    ASSERT_TRUE(TickUntil([&] { return window->GetUpdater().GetGrid()->GetNumberRows() == 5; }));
    const std::map<std::string, RowLook> before{{"a to office.icc", {true, false, ""}},
                                                {"office to a.icc", {true, false, ""}},
                                                {"a to office iterated.icc", {true, false, ""}},
                                                {"a saving.icc", {false, true, oneProfile}},
                                                {"a saving iterated.icc", {false, true, oneProfile}}};
    EXPECT_EQ(Rows(), before);
    Shot(std::string(mode.name) + "Before");

    // The user leaves one link out, and starts.
    ClickTick("a to office iterated.icc");
    EXPECT_FALSE(Rows()["a to office iterated.icc"].ticked);
    const std::map<std::string, std::string> filesBefore = [&]
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(profiles.path))
            files[entry.path().filename().string()] = ReadAll(entry.path());
        return files;
    }();
    Click(DLUpdaterIds::StartButton);
    EXPECT_TRUE(window->GetUpdater().IsRunning());
    ASSERT_TRUE(TickUntil([&] { return !window->GetUpdater().IsRunning(); }));
    const std::string told =
        "1 device link(s) rebuilt, 1 could not be rebuilt (the reason is on each one's row).";
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return StatusLine() == told; })) << StatusLine();

    // What was written: the one link rebuilt, and its copy first when it is overwritten.
    std::vector<std::string> added, changed;
    for (const auto& entry : fs::directory_iterator(profiles.path))
    {
        const std::string name = entry.path().filename().string();
        const auto known = filesBefore.find(name);
        if (known == filesBefore.end())
            added.push_back(name);
        else if (known->second != ReadAll(entry.path()))
            changed.push_back(name);
    }
    std::sort(added.begin(), added.end());
    if (mode.overwrite)
    {
        EXPECT_EQ(added, std::vector<std::string>{"a to office copy.icc"});
        EXPECT_EQ(changed, std::vector<std::string>{"a to office.icc"});
        EXPECT_EQ(ReadAll(profiles.File("a to office copy.icc")), filesBefore.at("a to office.icc"));
    }
    else
    {
        EXPECT_EQ(added, std::vector<std::string>{"a to office updated.icc"});
        EXPECT_TRUE(changed.empty());
    }
    EXPECT_EQ(
        icctest::SequenceOf(profiles.File(mode.overwrite ? "a to office.icc" : "a to office updated.icc")),
        (std::vector<std::string>{"Printer B", "Test sRGB"}));

    const std::string unjoined = "LittleCMS cannot join the profiles of the sequence.";
    std::map<std::string, RowLook> after{{"office to a.icc", {false, true, unjoined}},
                                         {"a to office iterated.icc", {false, false, ""}},
                                         {"a saving.icc", {false, true, oneProfile}},
                                         {"a saving iterated.icc", {false, true, oneProfile}}};
    if (mode.overwrite)
        after["a to office copy.icc"] = {false, false, ""};
    else
        after["a to office.icc"] = {false, true,
                                    "Updated: \"a to office updated.icc\" was written by the update."};
    EXPECT_EQ(Rows(), after);
    EXPECT_FALSE(window->FindWindow(DLUpdaterIds::StartButton)->IsEnabled());
    Shot(std::string(mode.name) + "After");

    // The Batch page, opened for the first time now, lists the run's jobs with their outcome.
    tavik_test::PressOnKeyboard(XK_b, ControlMask);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == MainPages::Batch; }));
    auto* jobs = dynamic_cast<wxListCtrl*>(window->FindWindow(BatchIds::JobList));
    ASSERT_NE(jobs, nullptr);
    std::map<std::string, std::string> states;
    for (long row = 0; row < jobs->GetItemCount(); ++row)
        states[jobs->GetItemText(row, 2).utf8_string()] = jobs->GetItemText(row, 3).utf8_string();
    const std::map<std::string, std::string> expected{
        {mode.overwrite ? "a to office.icc" : "a to office updated.icc", "100 %"},
        {mode.overwrite ? "office to a.icc" : "office to a updated.icc", "Failed | " + unjoined}};
    EXPECT_EQ(states, expected);
    Shot(std::string(mode.name) + "Batch");
}

INSTANTIATE_TEST_SUITE_P(Modes, StandInRecalculateTest,
                         ::testing::Values(Mode{"CreateNew", false}, Mode{"OverwriteAfterACopy", true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return info.param.name; });
} // namespace
