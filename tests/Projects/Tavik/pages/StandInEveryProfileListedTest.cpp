// More profiles of each kind than a screenful, with the main window on the real stand-in library:
// the user types the last one's name in each list of the device-link, ink-saving and iteration
// pages, as the keyboard gives it, takes the one match, and the library takes the choice.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "../../../VDwxClasses/controls/FilteredComboPanel.h"
#include "../../support/RealClick.h"
#include "../../applib/IccTestProfiles.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
// Of each kind: more than a list of a couple of hundred entries holds.
constexpr int kPerKind = 201;

class StandInEveryProfileListedTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        const std::string made = homeFolder.path;
        ASSERT_TRUE(icctest::WriteDisplay(made + "/rgb.icc", "RGB", 2.2));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(made + "/cmyk.icc", false));
        ASSERT_TRUE(icctest::WriteDeviceLink(made + "/link.icc"));
        const struct
        {
            const char* kind;
            const char* last;
        } kKinds[] = {{"rgb", "Zulu last RGB"}, {"cmyk", "Zulu last CMYK"}, {"link", "Zulu last link"}};
        for (const auto& kind : kKinds)
            ASSERT_TRUE(icctest::WriteNumberedCopies(made + "/" + kind.kind + ".icc", folder.path, kind.kind,
                                                     kPerKind, kind.last));
        profileDirs.emplace("TAVIK_PROFILE_DIRS", folder.path);
        home.emplace("HOME", homeFolder.path);
        StandInLibraryTest::SetUp();
        window = new page_test::TestMainWindow(nullptr);
        window->Show();
        tavik_test::RunPendingEvents();
        ASSERT_TRUE(tavik_test::Activate(window));
    }

    void TearDown() override
    {
        if (window)
            window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
        home.reset();
        profileDirs.reset();
    }

    VDwxFilteredComboBox* Combo(int id)
    {
        return dynamic_cast<VDwxFilteredComboBox*>(window->FindWindow(id));
    }

    // The page, once the library's walk of the folders has filled the list with count entries.
    void ShowPage(int page, int id, int count)
    {
        window->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
        VDwxFilteredComboBox* combo = Combo(id);
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(TickUntil([&] { return int(combo->GetFullCount()) >= count; }))
            << combo->GetFullCount() << " entries";
        EXPECT_EQ(int(combo->GetFullCount()), count);
    }

    // The user opens the list with a click on its arrow, types the name (in small letters: the
    // search ignores case), finds the one match, the entry named, and takes it with Return.
    void TypeAndTake(int id, const wxString& typed, const wxString& named)
    {
        VDwxFilteredComboBox* combo = Combo(id);
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->IsShownOnScreen()) << id;
        ASSERT_TRUE(combo->IsEnabled()) << id;
        combo->SetFocus();
        tavik_test::RunPendingEvents();
        ASSERT_TRUE(filtered_combo_test::ClickArrow(combo));
        wxUIActionSimulator keys;
        for (size_t i = 0; i < typed.size(); ++i)
        {
            keys.Char(typed[i]);
            const wxString sofar = typed.Left(i + 1);
            ASSERT_TRUE(tavik_test::WaitUntil([&] { return combo->GetTextCtrl()->GetValue() == sofar; }))
                << "the field holds " << combo->GetTextCtrl()->GetValue();
        }
        // The match, under its group's heading where the list has headings.
        std::vector<wxString> matches;
        EXPECT_TRUE(tavik_test::WaitUntil(
            [&]
            {
                matches.clear();
                for (int v = 0; v < combo->GetVisibleCount(); ++v)
                    if (!combo->GetString(unsigned(v)).StartsWith("--["))
                        matches.push_back(combo->GetString(unsigned(v)));
                return matches.size() == 1;
            }))
            << combo->GetVisibleCount() << " shown";
        ASSERT_EQ(matches, std::vector<wxString>{named});
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return !combo->IsPopupShown(); }));
        // The library's answer.
        Ticks(2);
    }

    std::string Shows(int id) { return ControlAccessor(window, id).GetString().c_str(); }

    TempFolder folder{"every-profile"};
    TempFolder homeFolder{"every-profile-home"};
    std::optional<tavik_test::EnvironmentScope> profileDirs, home;
    page_test::TestMainWindow* window = nullptr;
};

TEST_F(StandInEveryProfileListedTest, DeviceLinkSourceDestinationAndCorrectionOfferTheLastOfTheirKind)
{
    // Two headings, two stand-in profiles and every RGB and CMYK profile.
    ShowPage(1, DLProfilesIds::SourceCombo, 4 + 2 * kPerKind);
    const struct
    {
        int list;
        const char* typed;
        const char* name;
        int spaceText;
        const char* space;
    } kLists[] = {
        {DLProfilesIds::SourceCombo, "zulu last rgb", "Zulu last RGB", DLProfilesIds::SourceSpaceText, "RGB"},
        {DLProfilesIds::DestinationCombo, "zulu last cmyk", "Zulu last CMYK",
         DLProfilesIds::DestinationSpaceText, "CMYK"},
    };
    for (const auto& list : kLists)
    {
        SCOPED_TRACE(list.name);
        TypeAndTake(list.list, list.typed, list.name);
        EXPECT_EQ(Shows(list.list), list.name);
        // The colour space is the library's answer to the choice.
        EXPECT_EQ(Shows(list.spaceText), list.space);
    }

    wxWindow* edit = window->FindWindow(DLProfilesIds::EditButton);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsEnabled());
    tavik_test::ClickAt(edit->GetScreenRect().GetPosition() + edit->GetSize() / 2);
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return window->GetCurrentPage() == 2; }));
    Ticks(2);
    ASSERT_EQ(window->GetCurrentPage(), 2);
    // "None" and every link that keeps its colour space.
    EXPECT_EQ(int(Combo(DLRenderingIds::AdditionalProfileCombo)->GetFullCount()), 1 + kPerKind);
    TypeAndTake(DLRenderingIds::AdditionalProfileCombo, "zulu last link", "Zulu last link");
    EXPECT_EQ(Shows(DLRenderingIds::AdditionalProfileCombo), "Zulu last link");
    // Back to the profiles and in again: the library shows the correction it holds.
    window->ShowPage(1, 0);
    tavik_test::RunPendingEvents();
    window->ShowPage(2, 0);
    tavik_test::RunPendingEvents();
    Ticks(2);
    EXPECT_EQ(Shows(DLRenderingIds::AdditionalProfileCombo), "Zulu last link");
}

TEST_F(StandInEveryProfileListedTest, InkSavingOffersTheLastPrinterProfile)
{
    // The stand-in's three printers and every CMYK printer profile.
    ShowPage(12, SIProfilesIds::ProfileCombo, 3 + kPerKind);
    TypeAndTake(SIProfilesIds::ProfileCombo, "zulu last cmyk", "Zulu last CMYK");
    // The library answers for both sides of the link in the one field: each names the printer chosen.
    Ticks(2);
    EXPECT_EQ(Shows(SIProfilesIds::ProfileCombo), "Zulu last CMYK");
}

TEST_F(StandInEveryProfileListedTest, IterationOffersTheLastLink)
{
    // The save page once made, so that it is there to show the name the library proposes.
    window->ShowPage(23, 0);
    tavik_test::RunPendingEvents();
    ShowPage(22, OptDLIds::DeviceLinkList, kPerKind);
    TypeAndTake(OptDLIds::DeviceLinkList, "zulu last link", "Zulu last link");
    EXPECT_EQ(Shows(OptDLIds::DeviceLinkList), "Zulu last link");
    // The library names the result after the link it took.
    EXPECT_EQ(Shows(OptDLSaveIds::NameField), "zz-last-link optimised");
}
} // namespace
