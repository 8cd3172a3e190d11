// Recalculate in the main window on the real stand-in library, with the links a user has of one
// CMYK printer: each row goes into the run or says in red why it cannot, before and after it; the
// status line says how the run went; and the Batch page, first opened after the run, lists its
// jobs.
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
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
#include "layouts/VDwxClasses_wdr_NamingIds.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"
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

class RecalculateWindowTest : public StandInLibraryTest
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
            // Left out, its last update failed (it may be tried again), or only said of (rebuilt).
            const std::string leftOut = name + "\r\nLeft out of the update:\r\n";
            const std::string lastFailed = name + "\r\nThe last update of this link failed:\r\n";
            const std::string said = name + "\r\n";
            if (tip.rfind(leftOut, 0) == 0)
                tip = tip.substr(leftOut.size());
            else if (tip.rfind(lastFailed, 0) == 0)
                tip = "last failed: " + tip.substr(lastFailed.size());
            else if (tip.rfind(said, 0) == 0)
                tip = "note: " + tip.substr(said.size());
            else
                tip = tip == name ? "" : "tip: " + tip;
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

    // The main window on the updater's page with printer A to be replaced by printer B, its links
    // listed.
    void OpenUpdater()
    {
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
        ASSERT_TRUE(TickUntil([&] { return window->GetUpdater().GetGrid()->GetNumberRows() == 5; }));
    }

    // The Updated name column, by the link's name.
    std::map<std::string, std::string> UpdatedNames()
    {
        std::map<std::string, std::string> names;
        wxGrid* grid = window->GetUpdater().GetGrid();
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            names[grid->GetCellValue(row, 1).utf8_string()] = grid->GetCellValue(row, 2).utf8_string();
        return names;
    }

    std::string TemplateShown() { return Control(DLUpdaterIds::TemplateField).GetString().c_str(); }

    std::set<std::string> FilesNow()
    {
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(profiles.path))
            files.insert(entry.path().filename().string());
        return files;
    }

    // Start, and the end of the run; the files that it added.
    std::set<std::string> Run()
    {
        const std::set<std::string> before = FilesNow();
        // The rows the user sees are found on the library's worker: Start waits for them, and the
        // run for the stamps of its files, taken there too.
        EXPECT_TRUE(TickUntil([&] { return window->FindWindow(DLUpdaterIds::StartButton)->IsEnabled(); }));
        Click(DLUpdaterIds::StartButton);
        EXPECT_TRUE(TickUntil([&] { return window->GetUpdater().IsRunning(); }));
        EXPECT_TRUE(TickUntil([&] { return !window->GetUpdater().IsRunning(); }));
        std::set<std::string> added;
        for (const std::string& name : FilesNow())
            if (!before.count(name))
                added.insert(name);
        return added;
    }

    main_window_test::ProgramStrings strings;
    TempFolder homeFolder{"recalculate-home"};
    TempFolder profiles{"recalculate-profiles"};
    std::optional<tavik_test::EnvironmentScope> home, profileDirs;
    page_test::TestMainWindow* window = nullptr;
    tavik_test::TestApp<VDwxApp> app;
};

class StandInRecalculateTest : public RecalculateWindowTest, public ::testing::WithParamInterface<Mode>
{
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
    EXPECT_TRUE(TickUntil([&] { return window->GetUpdater().IsRunning(); }));
    ASSERT_TRUE(TickUntil([&] { return !window->GetUpdater().IsRunning(); }));
    const std::string told =
        "1 device link(s) rebuilt, 1 could not be rebuilt (the reason is on each one's row).";
    EXPECT_TRUE(TickUntil([&] { return StatusLine() == told; })) << StatusLine();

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
    std::map<std::string, RowLook> after{{"office to a.icc", {false, true, "last failed: " + unjoined}},
                                         {"a to office iterated.icc", {false, false, ""}},
                                         {"a saving.icc", {false, true, oneProfile}},
                                         {"a saving iterated.icc", {false, true, oneProfile}}};
    if (mode.overwrite)
        after["a to office copy.icc"] = {false, false, ""};
    else
        after["a to office.icc"] = {false, false,
                                    "note: Updated: \"a to office updated.icc\" was written by the update."};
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

// Types the text on the keyboard into the control that has it, one key at a time, with the
// step after each key.
void TypeOnKeyboard(const std::string& text, const std::function<void()>& afterEachKey = {})
{
    for (const char c : text)
    {
        KeySym key = NoSymbol;
        bool shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        switch (c)
        {
        case '$':
            key = XK_dollar;
            shift = true;
            break;
        case '_':
            key = XK_underscore;
            shift = true;
            break;
        case '[':
            key = XK_bracketleft;
            break;
        case ']':
            key = XK_bracketright;
            break;
        case ' ':
            key = XK_space;
            break;
        default:
            key = XStringToKeysym(std::string(1, c).c_str());
            break;
        }
        ASSERT_NE(key, NoSymbol) << c;
        tavik_test::PressOnKeyboard(key, shift ? ShiftMask : 0);
        if (afterEachKey)
            afterEachKey();
    }
}

// The Template field names the files: each key typed reaches the library, while profiles come
// into the watched folder and the library sends its lists (and its template) again; Return
// changes nothing of it; the run writes the names the column shows.
TEST_F(RecalculateWindowTest, TheTypedTemplateNamesTheRowsAndTheWrittenFilesWhileTheListsChange)
{
    OpenUpdater();
    ASSERT_EQ(TemplateShown(), "$[Profile] updated");
    int churned = 0;
    // A profile copied into the watched folder: the library lists it, and sends its template again.
    auto churn = [&]
    {
        const std::string name = "zz churn " + std::to_string(++churned) + ".icc";
        fs::copy_file(profiles.File("office.icc"), profiles.File(name));
        EXPECT_TRUE(TickUntil(
            [&] { return Control(DLUpdaterIds::NewProfileList).FindItem(name.c_str(), true) >= 0; }));
    };

    wxWindow* field = window->FindWindow(DLUpdaterIds::TemplateField);
    ASSERT_NE(field, nullptr);
    tavik_test::ClickAt(field->GetScreenRect().GetPosition() + field->GetSize() / 2);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return wxWindow::FindFocus() == field; }, 3000))
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none") << " "
        << field->GetScreenRect().x << "," << field->GetScreenRect().y;
    tavik_test::PressOnKeyboard(XK_End);
    TypeOnKeyboard("Q", churn);
    EXPECT_EQ(TemplateShown(), "$[Profile] updatedQ");
    EXPECT_EQ(UpdatedNames()["a to office.icc"], "a to office updatedQ.icc");

    tavik_test::PressOnKeyboard(XK_a, ControlMask);
    TypeOnKeyboard("X_$[Profile]", churn);
    tavik_test::PressOnKeyboard(XK_Return);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(window->GetCurrentPage(), MainPages::DLUpdater);
    EXPECT_EQ(TemplateShown(), "X_$[Profile]");
    EXPECT_TRUE(TickUntil([&] { return UpdatedNames()["a to office.icc"] == "X_a to office.icc"; }));
    const std::map<std::string, std::string> names = UpdatedNames();
    EXPECT_EQ(names.at("a to office.icc"), "X_a to office.icc");
    EXPECT_EQ(names.at("office to a.icc"), "X_office to a.icc");

    ClickTick("a to office iterated.icc");
    // One link can be rebuilt (the other cannot be joined): it is written under the name shown.
    EXPECT_EQ(Run(), (std::set<std::string>{"X_a to office.icc"}));
    EXPECT_EQ(icctest::SequenceOf(profiles.File("X_a to office.icc")),
              (std::vector<std::string>{"Printer B", "Test sRGB"}));
}

// A template without $[Profile] gives every link one name: before Start the column shows that the
// first of them goes into the run and each later one, in red, why it is left out; the run writes
// that one file, and the status line counts only it.
TEST_F(RecalculateWindowTest, LinksThatTheTemplateGivesOneNameAreLeftOutBeforeStartButTheFirst)
{
    OpenUpdater();
    wxWindow* field = window->FindWindow(DLUpdaterIds::TemplateField);
    ASSERT_NE(field, nullptr);
    tavik_test::ClickAt(field->GetScreenRect().GetPosition() + field->GetSize() / 2);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return wxWindow::FindFocus() == field; }, 3000));
    tavik_test::PressOnKeyboard(XK_a, ControlMask);
    TypeOnKeyboard("shop");
    ASSERT_TRUE(TickUntil([&] { return UpdatedNames()["office to a.icc"] == "shop.icc"; }));

    // The rebuildable links, in the grid's order: the first keeps its tick.
    const std::string oneProfile =
        "It names only one profile (an ink-saving link, or a link made from one): there "
        "is nothing to rebuild it from.";
    std::map<std::string, RowLook> expected{{"a saving.icc", {false, true, oneProfile}},
                                            {"a saving iterated.icc", {false, true, oneProfile}}};
    std::string first;
    wxGrid* grid = window->GetUpdater().GetGrid();
    for (int row = 0; row < grid->GetNumberRows(); ++row)
    {
        const std::string name = grid->GetCellValue(row, 1).utf8_string();
        if (expected.count(name))
            continue;
        EXPECT_EQ(grid->GetCellValue(row, 2), "shop.icc") << name;
        if (first.empty())
        {
            first = name;
            expected[name] = {true, false, ""};
        }
        else
            expected[name] = {
                false, true,
                "Another link of the list, \"" + first +
                    "\", gets the same updated name: one file cannot hold both, and this link is "
                    "left out."};
    }
    EXPECT_EQ(Rows(), expected);
    Shot("OneNameBefore");

    EXPECT_EQ(Run(), (std::set<std::string>{"shop.icc"}));
    EXPECT_TRUE(
        TickUntil([&] { return StatusLine() == "1 device link(s) rebuilt, 0 could not be rebuilt."; }))
        << StatusLine();
    EXPECT_EQ(icctest::SequenceOf(profiles.File("shop.icc")),
              (std::vector<std::string>{"Printer B", "Test sRGB"}));
    const std::map<std::string, RowLook> after = Rows();
    EXPECT_EQ(after.at(first),
              (RowLook{false, false, "note: Updated: \"shop.icc\" was written by the update."}));
    for (const auto& row : after)
    {
        if (row.first != first && !row.second.reason.empty() && row.second.reason != oneProfile)
        {
            EXPECT_EQ(row.second, (RowLook{false, true, "A file of the updated name exists already."}))
                << row.first;
        }
    }
}

// "Naming Templates...": the template confirmed with OK is the one the field shows, the rows use
// and the run writes; a dialog cancelled afterwards changes none of them.
TEST_F(RecalculateWindowTest, TheTemplateChosenInTheNamingDialogIsTheOneTheFieldShowsAndTheRunWrites)
{
    OpenUpdater();
    ClickTick("a to office iterated.icc");
    // In the dialog, the user replaces its template by typing, and ends it with a click.
    auto answer = [&](const char* typed, int button)
    {
        tavik_test::OnNextModalDialog(
            [typed, button](wxDialog& dialog)
            {
                wxWindow* text = dialog.FindWindow(NamingIds::Template);
                ASSERT_NE(text, nullptr);
                tavik_test::ClickAt(text->GetScreenRect().GetLeftTop() +
                                    wxPoint(text->GetSize().x - 8, text->GetSize().y / 2));
                tavik_test::PressOnKeyboard(XK_a, ControlMask);
                TypeOnKeyboard(typed);
                wxWindow* end = dialog.FindWindow(button);
                ASSERT_NE(end, nullptr);
                tavik_test::ClickAt(end->GetScreenRect().GetPosition() + end->GetSize() / 2);
            });
        Click(DLUpdaterIds::NamingLink);
        tavik_test::RunPendingEvents();
    };

    answer("$[Profile]_NT", wxID_OK);
    EXPECT_EQ(TemplateShown(), "$[Profile]_NT");
    EXPECT_TRUE(TickUntil([&] { return UpdatedNames()["a to office.icc"] == "a to office_NT.icc"; }));

    answer("$[Profile]_C", wxID_CANCEL);
    EXPECT_EQ(TemplateShown(), "$[Profile]_NT");
    EXPECT_TRUE(TickUntil([&] { return UpdatedNames()["a to office.icc"] == "a to office_NT.icc"; }));

    EXPECT_EQ(Run(), (std::set<std::string>{"a to office_NT.icc"}));
}

// The run ends while the user looks at the Batch page: its outcome is on the status line there.
TEST_F(RecalculateWindowTest, TheRunsOutcomeReachesTheUserOnTheBatchPage)
{
    OpenUpdater();
    Click(DLUpdaterIds::StartButton);
    ASSERT_TRUE(TickUntil([&] { return window->GetUpdater().IsRunning(); }));
    tavik_test::PressOnKeyboard(XK_b, ControlMask);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == MainPages::Batch; }));
    ASSERT_TRUE(TickUntil([&] { return !window->GetUpdater().IsRunning(); }));
    const std::string told =
        "2 device link(s) rebuilt, 1 could not be rebuilt (the reason is on each one's row).";
    EXPECT_TRUE(TickUntil([&] { return StatusLine() == told; })) << StatusLine();
}

// The Batch page's row menu on a finished job: the profile manager selects the job's file (not
// the row selected before), and a file that cannot be shown in the file manager is said to be
// missing only when it is.
TEST_F(RecalculateWindowTest, TheBatchRowMenuShowsTheJobsFileOrSaysTruthfullyWhyNot)
{
    OpenUpdater();
    ClickTick("a to office iterated.icc");
    ASSERT_EQ(Run(), (std::set<std::string>{"a to office updated.icc"}));

    // Something else is selected in the profile manager first.
    window->ShowPage(MainPages::ProfileManager, 0);
    tavik_test::RunPendingEvents();
    auto* list = dynamic_cast<wxListCtrl*>(window->FindWindow(ProfileMgrIds::ProfileList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TickUntil([&] { return list->FindItem(-1, "office.icc") >= 0; }));
    auto selectedName = [&]
    {
        const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return row < 0 ? std::string() : list->GetItemText(row).utf8_string();
    };
    {
        const long row = list->FindItem(-1, "office.icc");
        list->EnsureVisible(row);
        tavik_test::RunPendingEvents();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        tavik_test::ClickAt(list->ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2)));
        ASSERT_TRUE(TickUntil([&] { return selectedName() == "office.icc"; }));
    }

    // The Batch page, its finished job chosen by a click, its menu by a right click.
    // The row menu's entries "Show profile in the profile manager" and "... in the file manager".
    const int showInProfileManager = 32012, showInFileManager = 32013;
    int choose = 0;
    int presented = 0;
    const VDwxPopupMenuPresenter previous = VDwxSetPopupMenuPresenter(
        [&](wxWindow* owner, wxMenu& menu)
        {
            ++presented;
            if (wxMenuItem* item = menu.FindItem(choose); item && item->IsEnabled())
                VDwxChoosePopupMenuEntry(owner, menu, choose);
        });
    tavik_test::PressOnKeyboard(XK_b, ControlMask);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == MainPages::Batch; }));
    auto* jobs = dynamic_cast<wxListCtrl*>(window->FindWindow(BatchIds::JobList));
    ASSERT_NE(jobs, nullptr);
    long job = -1;
    for (long row = 0; row < jobs->GetItemCount(); ++row)
        if (jobs->GetItemText(row, 2) == "a to office updated.icc")
            job = row;
    auto rowMenu = [&](int entry)
    {
        window->ShowPage(MainPages::Batch, 0);
        tavik_test::RunPendingEvents();
        ASSERT_GE(job, 0);
        wxRect rect;
        ASSERT_TRUE(jobs->GetItemRect(job, rect));
        const wxPoint at =
            jobs->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        tavik_test::ClickAt(at);
        choose = entry;
        const int before = presented;
        wxUIActionSimulator mouse;
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return presented > before; }));
        tavik_test::RunPendingEvents();
    };

    rowMenu(showInProfileManager);
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == MainPages::ProfileManager; }));
    EXPECT_TRUE(TickUntil([&] { return selectedName() == "a to office updated.icc"; })) << selectedName();

    // No file manager, no opener: the file is there, and the user learns what is missing.
    std::vector<std::string> told;
    VDwxSetMessageBoxHook(
        [&](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
        {
            told.push_back(message.c_str());
            return wxID_OK;
        });
    {
        TempFolder emptyPath{"recalculate-no-programs"};
        tavik_test::EnvironmentScope path("PATH", emptyPath.path.c_str());
        tavik_test::EnvironmentScope shell("TAVIK_APPLIB_NO_SHELL", nullptr);
        rowMenu(showInFileManager);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return !told.empty(); }));
        EXPECT_EQ(told.back(),
                  "The file cannot be shown: there is no file manager or opener on this computer (the "
                  "program hands files to the desktop's opener, xdg-open of the package xdg-utils).");
        // Gone: now it is no longer there.
        fs::remove(profiles.File("a to office updated.icc"));
        rowMenu(showInFileManager);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return told.size() == 2; }));
        EXPECT_EQ(told.back(), "The file cannot be shown: it is no longer there.");
    }
    VDwxSetMessageBoxHook(nullptr);
    VDwxSetPopupMenuPresenter(previous);
}
} // namespace
