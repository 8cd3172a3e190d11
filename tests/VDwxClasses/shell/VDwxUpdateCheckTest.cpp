// The update check: when it is due, what the version file says against the
// running version, what is stored, which page and controls the dialog shows,
// and which links from the page reach the desktop.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/spinctrl.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "platform/PlatformShell.h"
#include "shell/VDwxSearchProgress.h"
#include "shell/VDwxUIRequest.h"
#include "shell/VDwxUpdateCheck.h"

using tavik_test::FakeAppLib;
using tavik_test::RunPendingEvents;

namespace
{

// The time that counts as now for the whole test program. It is a global because TestClock is
// handed over as a plain function pointer and can't capture a fixture. SetUp sets it back, so a
// test may change it without affecting the next one.
VDDateTime gNow(2024, 5, 12, 7, 8, 8);
VDDateTime TestClock()
{
    return gNow;
}

// One string-file entry with its English text, quoted as the format wants it.
std::string Entry(const char* key, const std::string& text)
{
    // Quotes and backslashes get a backslash in front, so a"b is written as "a\"b". Without it the
    // first quote inside the text would end the value early. A line end is copied as it is, so a
    // text of two lines stays two lines inside the quotes.
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += "\"";
    return std::string(key) + " =\n{\n\teng = " + quoted + "\n}\n";
}

// A version file in the string-file format; empty parts are left out.
std::string VersionFile(const std::string& version, const std::string& build = "",
                        const std::string& release = "", const std::string& text = "")
{
    // The entries are joined in a fixed order. Tests that need others, such as Header or Footer,
    // append them with Entry. With all parts empty the result is an empty string, which the
    // fixture's library takes as "send no answer".
    std::string file;
    if (!version.empty())
        file += Entry("Version", version);
    if (!build.empty())
        file += Entry("Build", build);
    if (!release.empty())
        file += Entry("Release", release);
    if (!text.empty())
        file += Entry("Text", text);
    return file;
}

// Runs the update check against a fake library. The clock, the message box and the showing of the
// dialog are replaced by hooks, so a run needs no user and its time is fixed. A test first sets
// the stored settings and the answer of the library, then calls RunUpdateCheck, and reads the
// results from the counters, lists and preferences here.
class VDwxUpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Globals outlive a single test, so the time and, below, the error text are put back to a
        // known state before anything runs.
        gNow = VDDateTime(2024, 5, 12, 7, 8, 8);
        VDwxSetUpdateCheckClock(&TestClock);
        VDUpdateErrorText() = VDString();
        library.Install();
        library.ServePreferences();
        // The fake answers a fetch in one of three ways: a notice that no check was made, the
        // version file, or nothing at all when versionFile is empty. The members are read when the
        // request arrives, so a test can set them after SetUp.
        library.OnCode(MsgFetchURL,
                       [this](FakeAppLib& lib, const tavik_test::FakeSent&)
                       {
                           // Counted before the answer is chosen, so a request that gets no answer
                           // still counts as a fetch.
                           ++fetches;
                           // This is tested first, so with notMade set the content of versionFile
                           // doesn't matter.
                           if (notMade)
                               lib.SendToUI(
                                   VDCommMessage(MsgFetchURL, 0, kVDFetchNotMade, notMadeReason.c_str()));
                           else if (!versionFile.empty())
                               lib.SendToUI(VDCommMessage(MsgFetchURL, 0, 0, versionFile.c_str()));
                       });
        // Stands in for the start-up question: it keeps the text for the test and returns the
        // prepared answer at once. Caption, style and position are ignored.
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString&, long, const wxPoint&, const VDString&)
            {
                questions.push_back(message.c_str());
                return questionAnswer;
            });
        // Called instead of showing the dialog. The title is recorded first, then the test's own
        // onShow may look at the dialog. Tests copy what they need inside onShow, because the
        // dialog is deleted once pending events run.
        VDwxSetUpdateCheckShowHook(
            [this](VDwxUpdateCheckDialog& dialog)
            {
                shownTitles.push_back(std::string(dialog.GetTitle().utf8_str()));
                if (onShow)
                    onShow(dialog);
            });
    }

    void TearDown() override
    {
        // Must come first: a dialog still waiting for its deletion stores its settings through the
        // fake library, which has to be alive and hooked up at that moment.
        RunPendingEvents();
        // The two lambdas hold a pointer to this fixture, so they must be gone before it is
        // destroyed. The launcher is reset here as well, though just the link tests set one.
        VDwxSetUpdateCheckClock(nullptr);
        VDwxSetUpdateCheckShowHook(nullptr);
        VDwxSetMessageBoxHook(nullptr);
        PlatformSetShellLauncher(nullptr);
    }

    // Writes the settings as the library would hand them out, all as text. A null argument leaves
    // its key untouched rather than erasing it: without the enabled key the check counts as a
    // first run, and on a second call in the same test an earlier value stays.
    void StoreSettings(const char* enabled, int interval, const char* lastCheck)
    {
        if (enabled)
            library.Preferences["UpdateCheck/UpdateIntervalEnabled"] = enabled;
        library.Preferences["UpdateCheck/UpdateInterval"] = std::to_string(interval);
        if (lastCheck)
            library.Preferences["UpdateCheck/LastUpdateCheck"] = lastCheck;
    }

    FakeAppLib library;
    // What the library sends back for a fetch; empty means it stays silent.
    std::string versionFile;
    // The library answers that it made no check, with this reason.
    bool notMade = false;
    // The angle brackets are there on purpose: they show whether the reason is escaped before it
    // is put into the page.
    std::string notMadeReason = "<The library> does not go online.";
    // Counts over the whole test, not per run, so a test that checks twice expects the sum.
    int fetches = 0;
    std::vector<std::string> questions;
    int questionAnswer = wxID_YES;
    std::vector<std::string> shownTitles;
    std::function<void(VDwxUpdateCheckDialog&)> onShow;
};

// ---- The decision ----------------------------------------------------------

struct DecisionCase
{
    // Also becomes part of the test's name, so it may hold just letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    const char* enabled; // stored "UpdateCheck/UpdateIntervalEnabled"
    int interval;
    const char* lastCheck; // stored last check, null: none
    bool forced;
    std::string versionFile;
    const char* version; // running version
    const char* build;   // running build
    // Expected result bits: in the table 2 goes with an available update, 4 with up to date and 16
    // with no information. It is compared just when the dialog is shown, because the flags are
    // read from the dialog.
    int result;
    // Also decides which last check time is expected afterwards: the current one if fetched, else
    // the one stored before.
    bool fetched;
    bool shown;
    const char* title; // when shown
};

// Found by GoogleTest through the argument's type. Without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const DecisionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VDwxUpdateDecisionTest : public VDwxUpdateCheckTest, public ::testing::WithParamInterface<DecisionCase>
{
};

TEST_P(VDwxUpdateDecisionTest, RunsWhenDueAndComparesExactly)
{
    const DecisionCase& c = GetParam();
    StoreSettings(c.enabled, c.interval, c.lastCheck);
    versionFile = c.versionFile;
    // Stays at -1 when no dialog appears, a value that no case expects.
    int result = -1;
    // The flags are copied out while the dialog exists; the reference is not valid after the run.
    onShow = [&](VDwxUpdateCheckDialog& dialog) { result = dialog.GetRequestFlags(); };
    RunUpdateCheck("Tavik", c.version, c.build, c.forced, nullptr);
    EXPECT_EQ(c.fetched ? 1 : 0, fetches);
    // An assertion that ends the test, because the title is read by index below.
    ASSERT_EQ(c.shown ? 1u : 0u, shownTitles.size());
    if (c.shown)
    {
        // 31 keeps the five lowest bits, which hold the result, and the forced bit is taken out.
        // So a forced and an unforced case can expect the same number, and flags for the controls
        // don't disturb the comparison.
        EXPECT_EQ(c.result, result & 31 & ~kVDUpdateForced);
        EXPECT_EQ(c.title, shownTitles[0]);
    }
    // The dialog stores the settings when it is deleted, and that happens in the pending events.
    // Reading the preference before this would give the old value.
    RunPendingEvents();
    // Every check that went past the due test stores the time of this one.
    const std::string stored = library.Preferences["UpdateCheck/LastUpdateCheck"];
    if (c.fetched)
        EXPECT_EQ("2024-5-12 07:08:08", stored);
    else
        EXPECT_EQ(c.lastCheck ? c.lastCheck : "", stored);
    // Each case stores an enabled value, "0" or "1", so the first-run question has no reason to
    // appear.
    EXPECT_TRUE(questions.empty());
}

// Newer than the 3.2 that the tests pass as running. It has no Build entry, so the title goes
// straight from the version to the release text: "3.2.1 Spring release".
const std::string kNewer = VersionFile("3.2.1", "", "Spring release", "Line one\nLine two");

// The dates are chosen at the edges. From 6 May 07:08:09 to 12 May 07:08:08 is one second short of
// six days, so five whole days count; from 5 May 07:08:08 it is exactly seven. A null last check
// falls back to a date in 2013 and is due. Running "3.2.1b" equals 3.2.1 because the letter is
// dropped, and "3.2" equals "3.2.0" because missing fields are filled with zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, VDwxUpdateDecisionTest,
    ::testing::Values(
        // 5 whole days of 7: not due; nothing is fetched or stored.
        DecisionCase{"not_due", "1", 7, "2024-5-6 07:08:09", false, kNewer, "3.2", "47144", 0, false, false,
                     ""},
        // 7 days of 7: due; 3.2.0.47144 against 3.2.1 is older.
        DecisionCase{"due_newer", "1", 7, "2024-5-5 07:08:08", false, kNewer, "3.2", "47144", 2, true, true,
                     "Update available! New version: 3.2.1 Spring release"},
        DecisionCase{"interval_zero_always_due", "1", 0, "2024-5-12 07:08:08", false, kNewer, "3.2", "47144",
                     2, true, true, "Update available! New version: 3.2.1 Spring release"},
        // Disabled: only the menu's forced check runs.
        DecisionCase{"disabled", "0", 1, "2013-01-01 00:00:00", false, kNewer, "3.2", "47144", 0, false,
                     false, ""},
        DecisionCase{"disabled_forced", "0", 1, "2024-5-12 07:08:08", true, kNewer, "3.2", "47144", 2, true,
                     true, "Update available! New version: 3.2.1 Spring release"},
        // Up to date: shown only when forced.
        DecisionCase{"up_to_date_auto", "1", 1, nullptr, false, VersionFile("3.2.1", "47144"), "3.2.1b",
                     "47144", 4, true, false, ""},
        DecisionCase{"up_to_date_forced", "1", 1, nullptr, true, VersionFile("3.2.1", "47144"), "3.2.1b",
                     "47144", 4, true, true, "Info"},
        DecisionCase{"equal_after_padding", "1", 1, nullptr, true, VersionFile("3.2", "47144"), "3.2.0",
                     "47144", 4, true, true, "Info"},
        DecisionCase{"newer_build", "1", 1, nullptr, true, VersionFile("3.2.1", "47200"), "3.2.1", "47144", 2,
                     true, true, "Update available! New version: 3.2.1 47200"},
        // Build taken from the fourth field of the running version.
        DecisionCase{"build_from_version", "1", 1, nullptr, true, VersionFile("3.2.1", "600"), "3.2.1.500",
                     "", 2, true, true, "Update available! New version: 3.2.1 600"},
        DecisionCase{"running_newer", "1", 1, nullptr, true, VersionFile("3.1.9", "99999"), "3.2", "47144", 4,
                     true, true, "Info"},
        // No "Version" entry reads as 0: up to date.
        DecisionCase{"no_version_entry", "1", 1, nullptr, true, Entry("Text", "hello"), "3.2", "47144", 4,
                     true, true, "Info"},
        // A version that is empty once d, a and b are gone: no information.
        DecisionCase{"version_only_letters", "1", 1, nullptr, true, VersionFile("dab"), "3.2", "47144", 16,
                     true, true, "Warning"},
        // An empty field can never make three fields: the padding stops.
        DecisionCase{"empty_field_does_not_loop", "1", 1, nullptr, true, VersionFile("3..1"), "3.2", "47144",
                     4, true, true, "Info"},
        DecisionCase{"leading_dot_does_not_loop", "1", 1, nullptr, true, VersionFile(".1"), "3.2", "47144", 4,
                     true, true, "Info"},
        // Nothing fetched: shown only when forced.
        DecisionCase{"no_answer_auto", "1", 1, nullptr, false, "", "3.2", "47144", 16, true, false, ""},
        DecisionCase{"no_answer_forced", "1", 1, nullptr, true, "", "3.2", "47144", 16, true, true,
                     "Warning"},
        // The page body may name an update whose version is also in the title.
        DecisionCase{"multi_line_text", "1", 1, nullptr, true, VersionFile("4", "", "", "a\nb"), "3.2",
                     "47144", 2, true, true, "Update available! New version: 4"},
        DecisionCase{"no_answer_forced_again", "1", 1, nullptr, true, "", "3.2.1", "", 16, true, true,
                     "Warning"}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// The enabled value is stored, so this is an ordinary automatic check whose stored date can't be
// read.
TEST_F(VDwxUpdateCheckTest, BadLastCheckIsAnErrorWithoutFetching)
{
    StoreSettings("1", 1, "not a date");
    versionFile = kNewer;
    RunUpdateCheck("Tavik", "3.2", "47144", false, nullptr);
    // The due test fails before the request, which is then never sent; the
    // error is shown even though the check was not forced.
    EXPECT_EQ(0, fetches);
    ASSERT_EQ(1u, shownTitles.size());
    EXPECT_EQ("Connection error", shownTitles[0]);
    RunPendingEvents();
    // The time is stored although nothing was fetched. The unreadable text is replaced by a proper
    // date, so the same error doesn't come back at the next start.
    EXPECT_EQ("2024-5-12 07:08:08", library.Preferences["UpdateCheck/LastUpdateCheck"]);
}

TEST_F(VDwxUpdateCheckTest, RequestGoesToEverybodyWithTheVersionAddress)
{
    StoreSettings("1", 1, nullptr);
    versionFile = kNewer;
    RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
    const auto requests = library.SentWithCode(MsgFetchURL);
    // Ends the test unless there is exactly one request, since the first element is read next.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0, requests[0].TargetId);
    EXPECT_EQ("https://versions.example.com/tavik/Tavik.vdb", requests[0].Text);
    // The save is sent when the dialog is deleted, so it isn't in the list until these events have
    // run.
    RunPendingEvents();
    const auto saves = library.SentWithCode(MsgPrefsSave);
    ASSERT_FALSE(saves.empty()) << "the settings are saved when the dialog is deleted";
    EXPECT_EQ(0, saves.back().TargetId);
}

// versionFile is left empty, so the fake counts the request but sends nothing back.
TEST_F(VDwxUpdateCheckTest, NoAnswerShowsTheDetailLine)
{
    StoreSettings("1", 1, nullptr);
    std::string page;
    onShow = [&](VDwxUpdateCheckDialog& dialog) { page = dialog.GetPageText().c_str(); };
    RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
    EXPECT_NE(std::string::npos, page.find("An error has occurred.<br>No version info file available!"));
    // SetUp cleared this text, so what is found here was set by this run.
    EXPECT_EQ(VDString("No version info file available!"), VDUpdateErrorText());
}

// A library that made no check says so; the dialog shows that and why, never a verdict on the
// version, and keeps the last check where it was.
TEST_F(VDwxUpdateCheckTest, ALibraryThatMadeNoCheckIsShownAsNoCheck)
{
    // A last check eleven days ago, different from the test clock, so an overwritten value would
    // show.
    StoreSettings("1", 1, "2024-5-1 10:00:00");
    notMade = true;
    std::string page;
    onShow = [&](VDwxUpdateCheckDialog& dialog) { page = dialog.GetPageText().c_str(); };
    RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
    ASSERT_EQ(1u, shownTitles.size());
    EXPECT_EQ("Update check", shownTitles[0]);
    EXPECT_NE(std::string::npos, page.find("No update check was made.")) << page;
    // The reason is shown as text, not read as markup.
    EXPECT_NE(std::string::npos, page.find("&lt;The library&gt; does not go online.")) << page;
    EXPECT_EQ(std::string::npos, page.find("up-to-date")) << page;
    RunPendingEvents();
    // Here a fetch did take place, yet the old time stays. This is the difference from a silent
    // library, where the new time is stored.
    EXPECT_EQ("2024-5-1 10:00:00", library.Preferences["UpdateCheck/LastUpdateCheck"]);

    // At program start the same answer shows nothing.
    shownTitles.clear();
    // The old date makes the check due, so the library is really asked again. Otherwise an empty
    // list of titles would prove nothing.
    StoreSettings("1", 1, "2013-01-01 00:00:00");
    RunUpdateCheck("Tavik", "3.2", "47144", false, nullptr);
    EXPECT_EQ(2, fetches);
    EXPECT_TRUE(shownTitles.empty());
}

// The dialog closes like every other dialog: its Close button, Enter and Escape, pressed as a
// user presses them on the shown dialog; and it is no taller than its page needs.
TEST_F(VDwxUpdateCheckTest, TheShownDialogClosesByButtonEnterAndEscapeAndFitsItsPage)
{
    // With the hook gone the dialog is really shown and runs modally, so the keys go through its
    // own handling.
    VDwxSetUpdateCheckShowHook(nullptr);
    StoreSettings("1", 1, nullptr);
    notMade = true;
    const struct
    {
        const char* name;
        int key;
    } ways[] = {
        {"escape", WXK_ESCAPE}, {"enter", WXK_RETURN}, {"space on the focused Close button", WXK_SPACE}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        bool ran = false;
        int height = 0;
        // Registered anew in each round, before the run, because it applies to the next modal
        // dialog alone and RunUpdateCheck doesn't return until that dialog is closed.
        tavik_test::OnNextModalDialog(
            [&](wxDialog& dialog)
            {
                ran = true;
                height = dialog.GetSize().y;
                if (way.key == WXK_ESCAPE)
                    tavik_test::SaveScreenshot(&dialog,
                                               tavik_test::ScreenshotFolder() + "/UpdateCheckNotMade.png");
                // The Close button carries the id wxID_OK, so it is looked up by that and not by
                // its label.
                wxWindow* close = dialog.FindWindow(wxID_OK);
                ASSERT_NE(close, nullptr);
                EXPECT_TRUE(close->IsShownOnScreen());
                tavik_test::PressKey(&dialog, way.key);
            });
        RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
        // Shows that the steps above took place. Height starts at 0, which would pass the upper
        // limit by itself, hence the lower limit too.
        EXPECT_TRUE(ran);
        EXPECT_GT(height, 0);
        EXPECT_LT(height, 400) << "a page of two lines needs no 500 pixels";
    }
}

// ---- First run ---------------------------------------------------------------

TEST_F(VDwxUpdateCheckTest, FirstRunNoStoresZeroAndChecksNothing)
{
    // StoreSettings is not called, so the enabled key is missing; that is what makes this a first
    // run and brings up the question.
    questionAnswer = wxID_NO;
    versionFile = kNewer;
    RunUpdateCheck("Tavik", "3.2", "47144", false, nullptr);
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ("Enable automatic update checks at program start?", questions[0]);
    EXPECT_EQ("0", library.Preferences["UpdateCheck/UpdateIntervalEnabled"]);
    EXPECT_EQ(0, fetches);
    EXPECT_TRUE(shownTitles.empty());
}

TEST_F(VDwxUpdateCheckTest, FirstRunYesStoresOneChecksAtOnceAndHidesTheSetting)
{
    questionAnswer = wxID_YES;
    versionFile = kNewer;
    // Both start as true, so the checks for false below can pass only if onShow ran and read the
    // controls.
    bool checkShown = true;
    bool intervalShown = true;
    onShow = [&](VDwxUpdateCheckDialog& dialog)
    {
        checkShown = dialog.FindWindow(kVDUpdateCheckBoxId)->IsShown();
        intervalShown = dialog.FindWindow(kVDUpdateIntervalSpinId)->IsShown();
    };
    RunUpdateCheck("Tavik", "3.2", "47144", false, nullptr);
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ("1", library.Preferences["UpdateCheck/UpdateIntervalEnabled"]);
    EXPECT_EQ(1, fetches) << "the default last check of 2013 makes the check due";
    ASSERT_EQ(1u, shownTitles.size());
    EXPECT_FALSE(checkShown);
    EXPECT_FALSE(intervalShown);
}

// ---- Controls ----------------------------------------------------------------

TEST_F(VDwxUpdateCheckTest, RunShowsTheCheckBoxButNotTheInterval)
{
    StoreSettings("1", 3, nullptr);
    versionFile = kNewer;
    onShow = [&](VDwxUpdateCheckDialog& dialog)
    {
        EXPECT_TRUE(dialog.FindWindow(kVDUpdateCheckBoxId)->IsShown());
        EXPECT_TRUE(dialog.FindWindow(kVDUpdateCheckBoxId)->IsEnabled());
        for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalSpinId, kVDUpdateIntervalText2Id})
            EXPECT_FALSE(dialog.FindWindow(id)->IsShown()) << id;
        EXPECT_TRUE(static_cast<wxCheckBox*>(dialog.FindWindow(kVDUpdateCheckBoxId))->GetValue());
        // The show hook replaced the normal showing, so the dialog must be shown by hand before a
        // picture of it can be taken.
        dialog.Show();
        RunPendingEvents();
        tavik_test::SaveScreenshot(&dialog, tavik_test::ScreenshotFolder() + "/UpdateCheck-available.png");
    };
    RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
}

TEST_F(VDwxUpdateCheckTest, UncheckingDisablesTheIntervalAndIsStoredOnDeletion)
{
    StoreSettings("1", 3, "2024-5-12 07:08:08");
    // Created directly with the flags for both controls, without a check. It lives on the heap
    // because Destroy deletes it later.
    auto* dialog =
        new VDwxUpdateCheckDialog(nullptr, nullptr, kVDUpdateShowAutoCheck | kVDUpdateShowInterval);
    auto* check = static_cast<wxCheckBox*>(dialog->FindWindow(kVDUpdateCheckBoxId));
    auto* spin = static_cast<wxSpinCtrl*>(dialog->FindWindow(kVDUpdateIntervalSpinId));
    ASSERT_TRUE(check && spin);
    // The spin control starts with the stored interval of 3, not with a default.
    EXPECT_EQ(3, spin->GetValue());
    EXPECT_EQ(1, spin->GetMin());
    EXPECT_EQ(365, spin->GetMax());
    for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalSpinId, kVDUpdateIntervalText2Id})
    {
        EXPECT_TRUE(dialog->FindWindow(id)->IsShown()) << id;
        EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled()) << id;
    }

    check->SetValue(false);
    // SetValue changes the box but sends no event in wxWidgets. The click is therefore built by
    // hand, so that the dialog's handler runs and disables the interval.
    wxCommandEvent click(wxEVT_CHECKBOX, kVDUpdateCheckBoxId);
    click.SetEventObject(check);
    click.SetInt(0);
    check->GetEventHandler()->ProcessEvent(click);
    for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalSpinId, kVDUpdateIntervalText2Id})
        EXPECT_FALSE(dialog->FindWindow(id)->IsEnabled()) << id;
    EXPECT_FALSE(dialog->IsAutoCheckEnabled());

    // Set while the control is disabled, to show that the number is stored even with the automatic
    // check off.
    spin->SetValue(12);
    dialog->Show();
    RunPendingEvents();
    tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/UpdateCheck-settings.png");
    // Destroy on a top-level window puts the deletion off until events are handled, so the
    // preferences are read after the next line.
    dialog->Destroy();
    RunPendingEvents();
    EXPECT_EQ("0", library.Preferences["UpdateCheck/UpdateIntervalEnabled"]);
    EXPECT_EQ("12", library.Preferences["UpdateCheck/UpdateInterval"]);
    // No check was run, so saving the settings must leave the last check as it was.
    EXPECT_EQ("2024-5-12 07:08:08", library.Preferences["UpdateCheck/LastUpdateCheck"]);
}

// The labels beside the interval dim with it: a label's own colour is not
// dimmed by the platform.
TEST_F(VDwxUpdateCheckTest, TheIntervalLabelsDimWithTheInterval)
{
    StoreSettings("1", 3, nullptr);
    auto* dialog =
        new VDwxUpdateCheckDialog(nullptr, nullptr, kVDUpdateShowAutoCheck | kVDUpdateShowInterval);
    auto* check = static_cast<wxCheckBox*>(dialog->FindWindow(kVDUpdateCheckBoxId));
    ASSERT_NE(nullptr, check);
    // Sets the box and sends the matching click event, as the dialog reacts to the event and not
    // to the changed value.
    auto toggle = [&](bool on)
    {
        check->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, kVDUpdateCheckBoxId);
        click.SetEventObject(check);
        click.SetInt(on ? 1 : 0);
        check->GetEventHandler()->ProcessEvent(click);
    };
    const wxColour white(255, 255, 255);
    // The background is read from the labels' parent, so the expected shade follows the panel's
    // real colour instead of a fixed number.
    const wxColour panel = dialog->FindWindow(kVDUpdateIntervalText1Id)->GetParent()->GetBackgroundColour();
    // Off, on and off again: the second step shows that the full colour returns, the third that
    // dimming starts from white again and doesn't build on an already dimmed shade. It also leaves
    // the dialog off for the picture.
    for (bool on : {false, true, false})
    {
        toggle(on);
        for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalText2Id})
        {
            const wxColour shown = dialog->FindWindow(id)->GetForegroundColour();
            if (on)
            {
                EXPECT_EQ(white, shown) << id;
                continue;
            }
            // Halfway between the label colour and the panel: readable, but plainly off.
            EXPECT_NE(white, shown) << id;
            // The average of white and the panel for each channel: a panel red of 40 would give
            // (255 + 40) / 2 = 147. A difference of 1 is allowed for rounding.
            EXPECT_NEAR((255 + panel.Red()) / 2, shown.Red(), 1) << id;
            EXPECT_NEAR((255 + panel.Green()) / 2, shown.Green(), 1) << id;
            EXPECT_NEAR((255 + panel.Blue()) / 2, shown.Blue(), 1) << id;
        }
    }
    dialog->Show();
    RunPendingEvents();
    tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/UpdateCheck-settings-off.png");
    dialog->Destroy();
    RunPendingEvents();
}

// Dismissing the start-up question is not consent: Escape or closing it
// stores "off", as No does.
TEST_F(VDwxUpdateCheckTest, FirstRunQuestionDismissedStoresOff)
{
    // The real message box is needed here, because the test is about how it is dismissed.
    VDwxSetMessageBoxHook(nullptr);
    versionFile = kNewer;
    for (int how = 0; how < 2; ++how)
    {
        // The first round stores "0", which counts as answered. Without erasing it the second
        // round would not ask.
        library.Preferences.erase("UpdateCheck/UpdateIntervalEnabled");
        tavik_test::OnNextModalDialog(
            [how](wxDialog& box)
            {
                if (how == 0)
                    tavik_test::PressKey(&box, WXK_ESCAPE);
                else
                    tavik_test::CloseFromWindowManager(&box);
                // If the key or the close request had no effect, the box is ended here so that the
                // run can go on. It ends with Yes, which is the answer the checks below would not
                // accept.
                if (box.IsModal())
                {
                    ADD_FAILURE() << "the question stayed open";
                    box.EndModal(wxID_YES);
                }
            });
        RunUpdateCheck("Tavik", "3.2", "47144", false, nullptr);
        EXPECT_EQ("0", library.Preferences["UpdateCheck/UpdateIntervalEnabled"]) << how;
        EXPECT_EQ(0, fetches) << how;
    }
}

TEST_F(VDwxUpdateCheckTest, ResizingKeepsThePanelFillingTheDialog)
{
    StoreSettings("1", 3, nullptr);
    auto* dialog = new VDwxUpdateCheckDialog(nullptr, nullptr, kVDUpdateShowAutoCheck);
    dialog->Show();
    // Lets the first layout finish, so that the height taken next is a settled one.
    RunPendingEvents();
    wxWindow* html = dialog->FindWindow(kVDUpdateHtmlId);
    const int htmlHeight = html->GetSize().y;
    dialog->SetSize(dialog->GetSize() + wxSize(80, 120));
    // The size event is sent by hand, so the layout has run before the checks and doesn't depend
    // on when the window system reports the change.
    wxSizeEvent size(dialog->GetSize());
    size.SetEventObject(dialog);
    dialog->ProcessWindowEvent(size);
    EXPECT_EQ(dialog->GetClientSize(), dialog->GetPanel()->GetSize());
    // The page takes the whole extra height of 120, which means the controls around it keep
    // theirs.
    EXPECT_EQ(htmlHeight + 120, html->GetSize().y);
    dialog->Destroy();
}

// ---- Page --------------------------------------------------------------------

TEST_F(VDwxUpdateCheckTest, PageGetsBodyTagsOnlyWhereMissing)
{
    StoreSettings("1", 1, nullptr);
    // The header brings no <body> and the footer brings its own </body>. So one tag has to be
    // added and the other must not be, and both cases are covered by one page.
    versionFile = VersionFile("9.0") + Entry("Header", "<h1>New</h1>") + Entry("Text", "a\nb") +
                  Entry("Footer", "<p>end</p></body>");
    std::string page;
    onShow = [&](VDwxUpdateCheckDialog& dialog) { page = dialog.GetPageText().c_str(); };
    RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
    EXPECT_EQ(0u, page.find("<body><h1>New</h1>"));
    // 7 is the length of "</body>", so the tag must be the very end of the page.
    EXPECT_EQ(page.size() - 7, page.find("</body>"));
    EXPECT_EQ(page.find("</body>"), page.rfind("</body>")) << "no second </body>";
    EXPECT_NE(std::string::npos, page.find("a<br>b")) << "line ends become <br>";
}

// The page comes from a server. Nested thousands deep it overflowed the
// stack of the HTML window's parser; beyond the limits it is shown as text.
TEST_F(VDwxUpdateCheckTest, APageTooDeepOrTooLargeIsShownAsPlainText)
{
    // Wraps the inside text in depth pairs of tags: nested("b", 2, "x") gives <b><b>x</b></b>.
    auto nested = [](const char* tag, int depth, const std::string& inside)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += std::string("<") + tag + ">";
        text += inside;
        for (int i = 0; i < depth; ++i)
            text += std::string("</") + tag + ">";
        return text;
    };
    // In the left-open case the cut at 19000 * 3 + 4 keeps the 19000 tags of three characters and
    // the four of "Open", and drops each closing tag. Tags inside comments or quoted attributes
    // don't count as depth. 190 nested elements are still shown as HTML while 300 are not, and 300
    // KB of text is too large even with hardly any tags.
    struct Case
    {
        const char* name;
        std::string text;
        bool asHtml;
        std::string shown; // a part of the page as it is handed to the window
    } cases[] = {
        {"nested_19000_deep", nested("b", 19000, "New version"), false, "New version"},
        // Elements left open are closed by the one around them: nested as deep.
        {"left_open_19000_deep", "<div>" + nested("i", 19000, "Open").substr(0, 19000 * 3 + 4) + "</div>",
         false, "Open"},
        {"nested_in_comments_and_quotes",
         "<!-- " + nested("b", 19000, "") + " --><a title='<b><b>'>Notes</a>", true,
         "<a title='<b><b>'>Notes</a>"},
        {"ordinary_page",
         "<h2>Notes</h2><ul><li>one<br><li>two</ul>" + nested("div", 190, "as deep as shown") +
             "<p>line<p>line",
         true, "<li>one<br><li>two</ul>"},
        {"too_large", std::string(300 * 1024, 'w') + "<b>end</b>", false, "wwww"},
        {"markup_becomes_breaks", "<p>a<br>b &amp; c" + nested("i", 300, "d") + "<x", false,
         "<br>a<br>b &amp; cd&lt;x</body>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreSettings("1", 1, nullptr);
        versionFile = VersionFile("9.0") + Entry("Text", c.text);
        std::string page;
        onShow = [&](VDwxUpdateCheckDialog& dialog) { page = dialog.GetPageText().c_str(); };
        RunUpdateCheck("Tavik", "3.2", "47144", true, nullptr);
        // Deletes this round's dialog before the next one is made.
        RunPendingEvents();
        EXPECT_NE(std::string::npos, page.find(c.shown));
        // The text is found unchanged in the page just when it was passed on as HTML. As plain
        // text its tags are escaped or replaced, so the search fails.
        EXPECT_EQ(c.asHtml, page.find(c.text) != std::string::npos);
        // Holds for each case, also the one with 300 KB of text, so an oversized page has to be
        // cut and not merely escaped.
        EXPECT_LE(page.size(), 257u * 1024);
    }
}

// ---- Links -------------------------------------------------------------------

std::vector<std::vector<std::string>> gLaunched;
// Takes the place of the desktop launcher: it notes the arguments and starts no program. It is a
// plain function, so the record is a global that each test has to clear.
int RecordLaunch(const std::vector<std::string>& argv, int, int*)
{
    gLaunched.push_back(argv);
    return 0;
}

// A link as it stands in a page, and whether it may be passed on.
struct LinkCase
{
    const char* href;
    bool opened;
};

// These cases have no name function and are numbered, so this print of the address is what tells
// them apart in the output.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.href;
}

class VDwxUpdateLinkTest : public VDwxUpdateCheckTest, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(VDwxUpdateLinkTest, OnlyWebAndMailAddressesReachTheDesktop)
{
    // Left over from the case before, since all cases run in one program.
    gLaunched.clear();
    PlatformSetShellLauncher(&RecordLaunch);
    StoreSettings("1", 1, nullptr);
    auto* dialog = new VDwxUpdateCheckDialog(nullptr, nullptr, kVDUpdateShowAutoCheck);
    auto* html = static_cast<wxHtmlWindow*>(dialog->FindWindow(kVDUpdateHtmlId));
    const wxString before = html->ToText();
    // The link event is made by hand with the address under test, so the page itself needs no such
    // link and no mouse click has to be placed.
    wxHtmlLinkEvent event(kVDUpdateHtmlId, wxHtmlLinkInfo(wxString::FromUTF8(GetParam().href)));
    event.SetEventObject(html);
    html->GetEventHandler()->ProcessEvent(event);
    if (GetParam().opened)
    {
        ASSERT_EQ(1u, gLaunched.size());
        // The address arrives as one argument of its own and unchanged. No shell reads it, so the
        // ? and & in the second case have no special meaning.
        EXPECT_EQ((std::vector<std::string>{"xdg-open", GetParam().href}), gLaunched[0]);
    }
    else
        EXPECT_TRUE(gLaunched.empty());
    // Checked for refused links too: an address that isn't opened outside must not be loaded into
    // the window instead.
    EXPECT_EQ(before, html->ToText()) << "the page stays as it was";
    dialog->Destroy();
}

// Besides other schemes, the refused cases hold a bare path, a text that the started program would
// read as an option, and an empty address.
INSTANTIATE_TEST_SUITE_P(Links, VDwxUpdateLinkTest,
                         ::testing::Values(LinkCase{"https://versions.example.com/download", true},
                                           LinkCase{"http://example.com/notes?a=1&b=2", true},
                                           LinkCase{"mailto:support@example.com", true},
                                           LinkCase{"/bin/sh", false}, LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false}, LinkCase{"--help", false},
                                           LinkCase{"", false}));

// ---- Progress display --------------------------------------------------------

TEST_F(VDwxUpdateCheckTest, ProgressWindowShowsItsTextBetweenStartAndStop)
{
    // On the heap, because the thread object made below takes it over and deletes it; the test
    // must not destroy it itself.
    auto* dialog = new VDwxSearchProgressDialog("Searching for update ...");
    wxWindow* text = dialog->FindWindow(19001);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("Searching for update ...", text->GetLabel());
    // Creating the window doesn't show it. Start does that, and Stop hides it again without
    // deleting it.
    EXPECT_FALSE(dialog->IsShown());
    auto* thread = new VDSearchVersionThread(dialog);
    thread->Start();
    EXPECT_TRUE(dialog->IsShown());
    tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/UpdateCheck-progress.png");
    thread->Stop();
    EXPECT_FALSE(dialog->IsShown());
    // Waits after Stop and before Release, so the thread has finished when its object and the
    // window are given up.
    thread->Wait(-1);
    thread->Release(); // deletes the progress window with it
    RunPendingEvents();
}

} // namespace
