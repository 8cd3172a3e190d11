// The diagnostics dialog against a scripted library: the category list, the
// texts of the selected category, filtering, automatic refresh, reset, the
// stored choices, and texts shown exactly as the library sent them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxDiagnosticDlg.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{

// Tests the diagnostics dialog against a fake library that answers its requests from two maps, one
// of categories and one of lines. A message's second value tells its purpose: 2 for the category
// list, 0 for the lines of a category, 1 for a reset. A test sets the stored preferences or the
// maps first, opens the dialog, then acts through Choose and Press, which feed events to the
// controls. It checks the text shown, the requests sent and the preferences stored. The filter
// function is tested by itself, without a window.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

class DiagnosticTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Library, preferences and handler have to be in place before Open, because the dialog
        // reads its stored choices and asks for the categories while it opens.
        library.Install();
        library.ServePreferences();
        // The library's categories, and the lines of a category (with one line of
        // another category mixed in, as a second dialog's traffic would be).
        library.OnCode(MsgDiagnostic,
                       [this](FakeAppLib& lib, const FakeSent& request)
                       {
                           if (request.Value2 == 2)
                           {
                               // The value -1 empties the list and so must come before the
                               // entries; it also removes the placeholder entry that the layout
                               // puts there.
                               lib.SendToUI(VDCommMessage(MsgDiagnostic, request.TargetId, -1, "", 2));
                               for (const auto& category : categories)
                                   lib.SendToUI(VDCommMessage(MsgDiagnostic, request.TargetId, category.first,
                                                              category.second.c_str(), 2));
                           }
                           else if (request.Value2 == 0)
                           {
                               // A category without lines, such as 0, is no error: the request
                               // then gets only the stray line below.
                               auto found = lines.find(request.Value);
                               if (found != lines.end())
                                   for (const std::string& line : found->second)
                                       lib.SendToUI(
                                           VDCommMessage(MsgDiagnostic, 0, request.Value, line.c_str(), 0));
                               // Sent after each request for lines. The dialog has to drop it by
                               // its category number, or it would turn up at the end of the texts
                               // compared below.
                               lib.SendToUI(VDCommMessage(MsgDiagnostic, 0, 999, "not this category", 0));
                           }
                       });
        // The numbers 5 and 7 differ from the list positions 0 and 1 on purpose of the checks: a
        // dialog that sent the position instead of the number would ask for 1 where 7 is expected.
        categories = {{5, "Memory"}, {7, "Profiles & links"}};
        // The empty line in the middle does not appear in the window, where the text reads "blocks
        // 12" and directly below it "bytes 4096".
        lines[5] = {"blocks 12", "", "bytes 4096"};
        lines[7] = {"sRGB.icc\r\nAdobeRGB.icc", "<b>bold</b> & %s \x1b[31m", "ISOcoated.icc"};
    }

    void TearDown() override
    {
        // The pointer is null when a test opened no dialog or has already closed it. Destroy only
        // schedules the deletion of a top-level window, so the events run afterwards to carry it
        // out.
        if (dialog)
            dialog->Destroy();
        tavik_test::RunPendingEvents();
    }

    VDwxDiagnosticDlg* Open()
    {
        dialog = new VDwxDiagnosticDlg(0, nullptr);
        dialog->Show();
        tavik_test::RunPendingEvents();
        return dialog;
    }

    // Sends the control's event by hand, of the type that fits a check box or a button. A check
    // box is not toggled here: the event carries the state it already has, so the test must set
    // the value first. A missing control ends this helper, but the test that called it goes on.
    void Press(int id)
    {
        wxWindow* control = dialog->FindWindow(id);
        ASSERT_NE(control, nullptr);
        const bool checkBox = dynamic_cast<wxCheckBox*>(control) != nullptr;
        wxCommandEvent event(checkBox ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
        event.SetEventObject(control);
        if (checkBox)
            event.SetInt(static_cast<wxCheckBox*>(control)->GetValue() ? 1 : 0);
        control->GetEventHandler()->ProcessEvent(event);
    }

    // Chooses a category in the list as the user does.
    void Choose(int index)
    {
        auto* list = static_cast<VDwxFilteredComboBox*>(dialog->FindWindow(DiagnosticIds::Category));
        // The index is the position in the list and not the category number. The combo box event
        // is then processed by hand, so the dialog reacts before Choose returns.
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, DiagnosticIds::Category);
        event.SetEventObject(list);
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
    }

    // The cast is not checked, so the id must be that of a text control in the open dialog.
    wxTextCtrl* Field(int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
    std::string Shown() { return Field(DiagnosticIds::Text)->GetValue().utf8_string(); }
    // Picks the diagnostic messages with this second value, in the order they were sent, since
    // requests for categories, lines and resets share one message code.
    std::vector<FakeSent> Requests(int64_t value2)
    {
        std::vector<FakeSent> found;
        for (const FakeSent& sent : library.SentWithCode(MsgDiagnostic))
        {
            if (sent.Value2 == value2)
                found.push_back(sent);
        }
        return found;
    }

    FakeAppLib library;
    std::map<int64_t, std::string> categories;
    std::map<int64_t, std::vector<std::string>> lines;
    // Null while no dialog is open. A test that closes the dialog itself must set it back to null,
    // or TearDown would use a deleted window.
    VDwxDiagnosticDlg* dialog = nullptr;
};
} // namespace

TEST(DiagnosticFilter, KeepsTheLinesThatHoldTheWordInAnyCase)
{
    // With a filter each line kept ends in a line feed, the last one too, while an empty filter
    // returns the text untouched. Runs of carriage returns and line feeds count as one break, so
    // no empty lines come out. Upper and lower case match for ASCII only: the bytes C3 84 and C3
    // A4 are two cases of one letter and do not match.
    struct Case
    {
        const char* text;
        const char* filter;
        const char* result;
    } cases[] = {
        {"one\ntwo", "", "one\ntwo"}, // no filter: the text as it is
        {"alpha\nBeta\ngamma", "bet", "Beta\n"},
        {"ALPHABET\nalp habet", "pha", "ALPHABET\n"},
        {"a b c\nabc", "a b", "a b c\n"},
        {"x1\r\n\r\nx2\rx3\n\n", "x", "x1\nx2\nx3\n"},                // any run of line breaks
        {"\xC3\x84pfel\n\xC3\xA4pfel", "\xC3\xA4", "\xC3\xA4pfel\n"}, // beyond ASCII: exact bytes
        {"nothing here", "zz", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(VDwxDiagnosticDlg::FilterLines(c.text, c.filter)), c.result)
            << c.text << "|" << c.filter;
}

TEST_F(DiagnosticTest, OpensWithTheLibrarysCategoriesAndTheStoredChoice)
{
    // The stored choice is a list position, and the parameter is stored under that same position:
    // "1" selects the category numbered 7 and loads Param1.
    library.Preferences["Diagnostic.Choice"] = "1";
    library.Preferences["Diagnostic.Param1"] = "*.icc";
    Open();
    EXPECT_EQ(dialog->GetTitle(), "Diagnostic");
    ASSERT_EQ(Requests(2).size(), 1u);
    EXPECT_EQ(Requests(2)[0].TargetId, 0);
    EXPECT_EQ(Requests(2)[0].Value, 0);
    EXPECT_TRUE(Requests(0).empty()); // nothing asked for until Update

    auto* list = static_cast<VDwxFilteredComboBox*>(dialog->FindWindow(DiagnosticIds::Category));
    ASSERT_EQ(list->GetFullCount(), 2); // "ComboItem" went with the library's -1
    EXPECT_EQ(Str(list->GetItemString(0)), "Memory");
    EXPECT_EQ(Str(list->GetItemString(1)), "Profiles & links"); // as sent
    EXPECT_EQ(list->GetIndex(), 1);
    EXPECT_EQ(Field(DiagnosticIds::Parameter)->GetValue(), "*.icc");
    EXPECT_TRUE(dialog->FindWindow(DiagnosticIds::Update)->IsEnabled());
    // No stored setting asks for automatic refresh here, so the timer must stand still after
    // opening.
    EXPECT_FALSE(dialog->mRefreshTimer->IsRunning());
    EXPECT_EQ(Field(DiagnosticIds::Text)->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(dialog->GetName(), "DiagnosticDlg");
}

TEST_F(DiagnosticTest, UpdateShowsTheLinesOfTheChosenCategoryAsSent)
{
    Open();
    Choose(1);
    Field(DiagnosticIds::Parameter)->ChangeValue("verbose");
    // Removes the requests made while opening, so that the one found below must come from the
    // button.
    library.ClearSent();
    Press(DiagnosticIds::Update);

    const std::vector<FakeSent> requests = Requests(0);
    // Position 1 has become category number 7, and the parameter field travels as the message's
    // text.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Value, 7);
    EXPECT_EQ(requests[0].Text, "verbose");
    EXPECT_EQ(requests[0].TargetId, 0);
    // Markup, format codes and control characters are shown as text.
    EXPECT_EQ(Shown(), "sRGB.icc\r\nAdobeRGB.icc\n<b>bold</b> & %s \x1b[31m\nISOcoated.icc");
    // Pressing Update stores the position and the parameter as well as asking for the lines.
    EXPECT_EQ(library.Preferences["Diagnostic.Choice"], "1");
    EXPECT_EQ(library.Preferences["Diagnostic.Param1"], "verbose");

    // The filter applies at the next refresh; blanks alone are no filter.
    Field(DiagnosticIds::Filter)->ChangeValue(" ICC ");
    // Changing the filter field alone leaves the old text in place, so the line with "bold" is
    // still there until the next Update.
    EXPECT_NE(Shown().find("bold"), std::string::npos);
    Press(DiagnosticIds::Update);
    // The filter is trimmed and matches in any case, so " ICC " finds "icc". The first message
    // held two names with a line break between them; filtering splits it, and each name is judged
    // as a line of its own.
    EXPECT_EQ(Shown(), "sRGB.icc\nAdobeRGB.icc\nISOcoated.icc\n");
    Field(DiagnosticIds::Filter)->ChangeValue("   ");
    Press(DiagnosticIds::Update);
    EXPECT_NE(Shown().find("bold"), std::string::npos);
}

TEST_F(DiagnosticTest, AnUnchangedTextLeavesTheWindowAndTheCaretAlone)
{
    Open();
    Choose(0);
    Press(DiagnosticIds::Update);
    ASSERT_EQ(Shown(), "blocks 12\nbytes 4096");
    wxTextCtrl* text = Field(DiagnosticIds::Text);
    text->SetInsertionPoint(4);
    int changes = 0;
    // Bound after the first Update, so it counts only text events from the second one. Writing the
    // same text again would raise such an event, and could also move the caret from position 4.
    text->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    Press(DiagnosticIds::Update);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(text->GetInsertionPoint(), 4);

    // A changed text keeps the caret where it was.
    lines[5].push_back("bytes 8192");
    Press(DiagnosticIds::Update);
    EXPECT_EQ(Shown(), "blocks 12\nbytes 4096\nbytes 8192");
    EXPECT_EQ(text->GetInsertionPoint(), 4);
}

TEST_F(DiagnosticTest, ChoosingACategoryLoadsItsParameterWithoutAsking)
{
    // The digit in the key is the list position: Param0 belongs to category 5 and Param1 to
    // category 7.
    library.Preferences["Diagnostic.Param0"] = "all";
    library.Preferences["Diagnostic.Param1"] = "links";
    Open();
    library.ClearSent();
    Choose(1);
    EXPECT_EQ(Field(DiagnosticIds::Parameter)->GetValue(), "links");
    Choose(0);
    EXPECT_EQ(Field(DiagnosticIds::Parameter)->GetValue(), "all");
    EXPECT_TRUE(library.SentWithCode(MsgDiagnostic).empty());
    // The choice is stored when it is made, without waiting for Update.
    EXPECT_EQ(library.Preferences["Diagnostic.Choice"], "0");
}

TEST_F(DiagnosticTest, WithoutCategoriesTheRequestAsksForCategoryZero)
{
    // Cleared before Open, as the list is asked for then. The library still sends its -1, which
    // leaves the list empty.
    categories.clear();
    Open();
    Press(DiagnosticIds::Update);
    ASSERT_EQ(Requests(0).size(), 1u);
    EXPECT_EQ(Requests(0)[0].Value, 0);

    // The library may rebuild the list at any time.
    library.SendToUI(VDCommMessage(MsgDiagnostic, 0, -1, "", 2));
    // The 1 is widened to 64 bits before the shift, as 2 to the power of 40 does not fit in 32
    // bits. The list must accept a category number of that size.
    library.SendToUI(VDCommMessage(MsgDiagnostic, 0, int64_t(1) << 40, "Huge number", 2));
    auto* list = static_cast<VDwxFilteredComboBox*>(dialog->FindWindow(DiagnosticIds::Category));
    ASSERT_EQ(list->GetFullCount(), 1);
    EXPECT_EQ(Str(list->GetItemString(0)), "Huge number");
}

TEST_F(DiagnosticTest, AutoRepeatsTheRequestEverySecondWithoutStoringIt)
{
    library.Preferences["Diagnostic.Auto"] = "1";
    Open();
    // Automatic refresh takes the place of the button, so Update is locked while the timer runs
    // and released again when the box is unticked.
    EXPECT_FALSE(dialog->FindWindow(DiagnosticIds::Update)->IsEnabled());
    ASSERT_TRUE(dialog->mRefreshTimer->IsRunning());
    EXPECT_EQ(dialog->mRefreshTimer->GetInterval(), 1000);
    EXPECT_TRUE(Requests(0).empty()); // the first one goes out when the timer fires

    Choose(0);
    // Clears anything stored so far, so that the count of 0 below proves that a refresh by the
    // timer, unlike Update, does not store the parameter.
    library.Preferences.erase("Diagnostic.Param0");
    Field(DiagnosticIds::Parameter)->ChangeValue("p");
    // The timer event is made and processed by hand, so the refresh happens at once and the test
    // does not wait out the 1000 milliseconds.
    wxTimerEvent tick(*dialog->mRefreshTimer);
    dialog->GetEventHandler()->ProcessEvent(tick);
    ASSERT_EQ(Requests(0).size(), 1u);
    EXPECT_EQ(Requests(0)[0].Value, 5);
    EXPECT_EQ(Shown(), "blocks 12\nbytes 4096");
    EXPECT_EQ(library.Preferences.count("Diagnostic.Param0"), 0u);

    auto* automatic = static_cast<wxCheckBox*>(dialog->FindWindow(DiagnosticIds::Auto));
    // Set before Press, which reads the box's state into its event; the other way round the dialog
    // would be told that the box is still ticked.
    automatic->SetValue(false);
    Press(DiagnosticIds::Auto);
    EXPECT_FALSE(dialog->mRefreshTimer->IsRunning());
    EXPECT_TRUE(dialog->FindWindow(DiagnosticIds::Update)->IsEnabled());
    EXPECT_EQ(library.Preferences["Diagnostic.Auto"], "0");
}

TEST_F(DiagnosticTest, ResetAsksTheLibraryToStartAfresh)
{
    Open();
    library.ClearSent();
    // The reset goes out with value 0 and an empty text, so it is not tied to the category chosen
    // or to its parameter.
    Press(DiagnosticIds::Reset);
    const std::vector<FakeSent> resets = Requests(1);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].Value, 0);
    EXPECT_EQ(resets[0].Text, "");
    EXPECT_EQ(resets[0].TargetId, 0);
}

TEST_F(DiagnosticTest, TheCloseBoxClosesAtOnceAndKeepsTheGeometry)
{
    Open();
    library.ClearSent();
    // The qualified name calls the Close of wxWindow itself, even if the dialog's class has one of
    // its own, and so sends the close event that the close box would bring.
    dialog->wxWindow::Close(false);
    // Set to null before the events run, because the window is deleted during them and TearDown
    // must not touch it again.
    dialog = nullptr;
    tavik_test::RunPendingEvents();
    // The dialog closes without a close message to the library; its geometry is stored under a key
    // of its own.
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());
    EXPECT_EQ(library.Preferences.count("GUI/DiagnosticDlg"), 1u);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<VDwxDiagnosticDlg*>(window), nullptr);
}

TEST_F(DiagnosticTest, LooksRight)
{
    Open();
    Choose(1);
    Press(DiagnosticIds::Update);
    // Resized after the text is in, so the picture shows the layout adapted to the new size with
    // its lines loaded.
    dialog->SetSize(560, 320);
    EXPECT_TRUE(tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/DiagnosticDlg.png"));
}
