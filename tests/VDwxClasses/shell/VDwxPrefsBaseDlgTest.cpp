// The preferences dialog base: section keys, reads and writes through the
// library, the set-up order, and how the dialog ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxPrefsBaseDlg.h"

using tavik_test::FakeAppLib;

namespace
{
// Uses the string's own length instead of stopping at the first null character, so a stray one
// would make a comparison fail.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

// A preferences dialog as the main window derives one: one check box kept
// under "PrefsViewOptions/DoShowPopups", saved by its OK button.
class TestPrefsDlg : public VDwxPrefsBaseDlg
{
public:
    // Init reaches the overrides below only because it is called from this constructor: while a
    // base constructor runs, virtual calls do not yet go to the derived class. With init false the
    // dialog stays without controls.
    TestPrefsDlg(int64_t endpointId, bool init)
        : VDwxPrefsBaseDlg(endpointId, nullptr, "", wxDEFAULT_DIALOG_STYLE)
    {
        Bind(wxEVT_BUTTON, &TestPrefsDlg::OnOK, this, wxID_OK);
        if (init)
            Init();
    }

    void CreateControls() override
    {
        calls.push_back("create");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        popups = new wxCheckBox(this, 100, "Show popups");
        sizer->Add(popups, 0, wxALL, 10);
        sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 10);
        // The dialog takes over the sizer, and the controls are its children, so nothing here is
        // deleted by hand.
        SetSizerAndFit(sizer);
    }
    void TranslateControls() override
    {
        calls.push_back("translate");
        // Differs from the label given at creation, so a test can see that translation ran, and
        // ran afterwards.
        popups->SetLabel("Popups");
    }
    void LoadValues() override
    {
        calls.push_back("load");
        // The section is empty in these dialogs, so the key comes out as
        // "PrefsViewOptions/DoShowPopups". Only "1" ticks the box; a missing value reads as "0".
        popups->SetValue(ReadPref(MakeSectionKey("PrefsViewOptions") + "DoShowPopups", "0") == "1");
    }
    void SaveValues() override
    {
        calls.push_back("save");
        WritePref(MakeSectionKey("PrefsViewOptions") + "DoShowPopups", popups->GetValue() ? "1" : "0");
    }

    // Saves before ending, so the values are already in the library when ShowModal returns
    // wxID_OK.
    void OnOK(wxCommandEvent&)
    {
        Save();
        EndModal(wxID_OK);
    }

    // Names of the steps in the order they ran, for the tests to compare.
    std::vector<std::string> calls;
    // Stays null until CreateControls has run, so translating, loading and saving all depend on
    // that step.
    wxCheckBox* popups = nullptr;
};

class PrefsBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
    }
    // Runs events still waiting while the fake library exists, since the fixture's members are
    // destroyed only after this.
    void TearDown() override { tavik_test::RunPendingEvents(); }

    FakeAppLib library;
};
} // namespace

TEST_F(PrefsBaseTest, SectionsAndGroupsEndInOneSlash)
{
    TestPrefsDlg dialog(0, false);
    EXPECT_EQ(Str(dialog.GetPrefsSection()), "");
    // A slash is added where one is missing, never doubled, and not added to an empty part:
    // "Tools" with "View" and "Tools/" with "View/" both give "Tools/View/".
    struct Case
    {
        const char* section;
        const char* group;
        const char* storedSection;
        const char* key;
    } cases[] = {
        {"", "PrefsViewOptions", "", "PrefsViewOptions/"},
        {"Tools", "View", "Tools/", "Tools/View/"},
        {"Tools/", "View/", "Tools/", "Tools/View/"},
        {"Tools", "", "Tools/", "Tools/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // One dialog serves all cases, so each call must replace the section before it and not add
        // to it.
        dialog.SetPrefsSection(c.section);
        EXPECT_EQ(Str(dialog.GetPrefsSection()), c.storedSection) << c.section;
        EXPECT_EQ(Str(dialog.MakeSectionKey(c.group)), c.key) << c.section << " " << c.group;
    }
}

TEST_F(PrefsBaseTest, ReadsAndWritesUnderTheSectionAndNeverWithAnEmptyKey)
{
    TestPrefsDlg dialog(0, false);
    dialog.SetPrefsSection("Tools");
    // Stored under the full key but read below as plain "Width": ReadPref puts the section in
    // front itself.
    library.Preferences["Tools/Width"] = "12";
    EXPECT_EQ(Str(dialog.ReadPref("Width", "5")), "12");
    EXPECT_EQ(Str(dialog.ReadPref("Height", "5")), "5");
    dialog.WritePref("Height", "7");
    EXPECT_EQ(library.Preferences["Tools/Height"], "7");

    // Drops the messages of the reads and writes above, so that anything found afterwards came
    // from an empty key.
    library.ClearSent();
    // An empty key gives an empty string, not the caller's default, and sends no message.
    EXPECT_EQ(Str(dialog.ReadPref("", "default")), "");
    dialog.WritePref("", "value");
    EXPECT_TRUE(library.SentWithCode(MsgPrefsGetSet).empty());
}

TEST_F(PrefsBaseTest, InitSetsUpInOrderAndNothingHappensWithoutIt)
{
    library.Preferences["PrefsViewOptions/DoShowPopups"] = "1";
    TestPrefsDlg bare(0, false);
    EXPECT_TRUE(bare.calls.empty());
    EXPECT_TRUE(bare.GetChildren().IsEmpty());
    // The constructor was given an empty title, and the dialog shows this one in its place.
    EXPECT_EQ(bare.GetTitle(), "Preferences");

    TestPrefsDlg dialog(0, true);
    // The order matters because the later two steps use the check box that the first one makes.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"create", "translate", "load"}));
    EXPECT_TRUE(dialog.popups->GetValue());
    EXPECT_EQ(dialog.popups->GetLabel(), "Popups");
}

TEST_F(PrefsBaseTest, OKSavesAndTheCloseBoxEndsAtOnceWithoutSaving)
{
    const int64_t id = tavik_test::FakeObjectId(7);
    {
        TestPrefsDlg dialog(id, true);
        tavik_test::ExpectModal(dialog);
        // Queued beforehand because ShowModal does not return until the dialog ends; the call runs
        // inside its event loop.
        dialog.CallAfter(
            [&dialog]
            {
                dialog.popups->SetValue(true);
                wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                // A button event travels up from the button to its parents, which is how it
                // reaches the handler bound on the dialog.
                dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(press);
            });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(library.Preferences["PrefsViewOptions/DoShowPopups"], "1");
    }

    library.ClearSent();
    TestPrefsDlg dialog(id, true);
    tavik_test::ExpectModal(dialog);
    dialog.CallAfter(
        [&dialog]
        {
            dialog.popups->SetValue(false);
            // The qualified name calls the wxWidgets close directly, whatever Close a class
            // derived from it may declare.
            dialog.wxWindow::Close(false);
        });
    EXPECT_EQ(dialog.ShowModal(), wxID_CLOSE);
    // Not asked of the library first, and nothing saved.
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());
    // The box was unticked before closing, so a save would have stored "0"; the "1" is left from
    // the first dialog.
    EXPECT_EQ(library.Preferences["PrefsViewOptions/DoShowPopups"], "1");
    EXPECT_EQ(dialog.calls.back(), "load");
}
