// Defining and verifying passwords through their dialogs, driven as a user
// would: typing into the fields, pressing OK, Cancel or the close box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/stockitem.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxPassword.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"
#include "shell/VDwxPasswordHash.h"
#include "shell/VDwxUIRequest.h"

namespace
{
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

VDString Record(const char* password)
{
    return VDwxHashPassword(password, kVDwxPasswordMinIterations);
}

// The shown modal dialog of class T, if any.
template <class T> T* ShownModal()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        T* dialog = dynamic_cast<T*>(window);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Runs the action once on the modal dialog of class T, as soon as it runs its
// loop (a timer looks for it). A dialog that never comes fails the test and
// ends whatever modal loop runs instead, so that nothing hangs.
template <class T> class WhenShown : public wxTimer
{
public:
    explicit WhenShown(std::function<void(T&)> action) : Action(std::move(action))
    {
        tavik_test::ExpectModalDialog();
        Start(10);
    }

    void Notify() override
    {
        if (T* dialog = ShownModal<T>())
        {
            Stop();
            Action(*dialog);
            return;
        }
        if (++Ticks < 500)
            return;
        Stop();
        ADD_FAILURE() << "the expected dialog is not shown";
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (auto* other = dynamic_cast<wxDialog*>(window); other && other->IsModal())
                other->EndModal(wxID_CANCEL);
        }
    }

private:
    std::function<void(T&)> Action;
    int Ticks = 0;
};

void Press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// Types into a text field: the toolkit reports the change as a user's typing does.
void Type(wxWindow* dialog, int id, const char* text)
{
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(field, nullptr);
    field->SetValue(wxString::FromUTF8(text));
}

// Answers the password entry box with the entry, or cancels it (null).
std::unique_ptr<wxTimer> AnswerEntry(const char* entry, std::function<void()> then = nullptr)
{
    return std::make_unique<WhenShown<wxPasswordEntryDialog>>(
        [entry, then](wxPasswordEntryDialog& box)
        {
            if (then)
                then();
            if (!entry)
            {
                Press(&box, wxID_CANCEL);
                return;
            }
            box.SetValue(wxString::FromUTF8(entry));
            Press(&box, wxID_OK);
        });
}

class PasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString& caption, long style, const wxPoint&,
                   const VDString&)
            {
                boxes.push_back(Str(caption) + ": " + Str(message));
                EXPECT_TRUE(style & wxICON_ERROR);
                return wxID_OK;
            });
    }
    void TearDown() override
    {
        VDwxSetMessageBoxHook(nullptr);
        tavik_test::RunPendingEvents();
    }

    std::vector<std::string> boxes;
};
} // namespace

TEST_F(PasswordTest, VerifyAcceptsTheCurrentOrTheAlternativePassword)
{
    const VDString current = Record("Secret");
    const VDString alternative = Record("Master key");
    struct Case
    {
        const char* name;
        VDString current;
        VDString alternative;
        const char* entry; // null: Cancel
        bool accepted;
        bool errorShown;
    } cases[] = {
        {"current", current, alternative, "Secret", true, false},
        {"alternative", current, alternative, "Master key", true, false},
        {"wrong", current, alternative, "secret", false, true},
        {"empty entry", current, alternative, "", false, true},
        {"no alternative", current, VDString(), "Master key", false, true},
        {"no password: empty entry", VDString(), VDString(), "", true, false},
        {"no password: any other entry", VDString(), VDString(), "x", false, true},
        {"cancelled", current, alternative, nullptr, false, false},
        {"unreadable record", "Secret", VDString(), "Secret", false, true},
    };
    for (const Case& c : cases)
    {
        boxes.clear();
        wxString title;
        auto answer = AnswerEntry(c.entry,
                                  [&]
                                  {
                                      wxPasswordEntryDialog* box = ShownModal<wxPasswordEntryDialog>();
                                      title = box->GetTitle();
                                      // The box masks what is typed.
                                      for (wxWindow* child : box->GetChildren())
                                      {
                                          if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                                          {
                                              EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD));
                                          }
                                      }
                                  });
        EXPECT_EQ(VerifyPassword(nullptr, c.current, c.alternative, "Enter the password"), c.accepted)
            << c.name;
        EXPECT_EQ(title, "Password") << c.name;
        if (c.errorShown)
            EXPECT_EQ(boxes, std::vector<std::string>{"Error: WrongPassword"}) << c.name;
        else
            EXPECT_TRUE(boxes.empty()) << c.name;
    }
}

TEST_F(PasswordTest, DefiningWithoutACurrentPasswordAsksOnlyForTheNewOne)
{
    WhenShown<VDwxDefinePasswordDialog> answer(
        [](VDwxDefinePasswordDialog& dialog)
        {
            Type(&dialog, PasswordIds::Enter, "Neu \xC3\xBC");
            Type(&dialog, PasswordIds::Confirm, "Neu \xC3\xBC");
            Press(&dialog, wxID_OK);
        });
    VDString stored = "unchanged";
    EXPECT_TRUE(DefinePassword(nullptr, 0, VDString(), VDString(), "Choose a password.", stored));
    EXPECT_TRUE(VDwxIsPasswordRecord(stored));
    EXPECT_EQ(Str(stored).find("Neu"), std::string::npos); // never in the clear
    EXPECT_TRUE(VDwxCheckPassword("Neu \xC3\xBC", stored));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PasswordTest, DefiningAfterAWrongCurrentPasswordChangesNothing)
{
    const VDString current = Record("Old");
    auto wrong = AnswerEntry("Wrong");
    VDString stored = current;
    EXPECT_FALSE(DefinePassword(nullptr, 0, current, VDString(), "Choose a password.", stored));
    EXPECT_EQ(stored, current);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ShownModal<VDwxDefinePasswordDialog>(), nullptr);

    // The right one leads on to the new password.
    auto right = AnswerEntry("Old");
    WhenShown<VDwxDefinePasswordDialog> define(
        [](VDwxDefinePasswordDialog& dialog)
        {
            Type(&dialog, PasswordIds::Enter, "New");
            Type(&dialog, PasswordIds::Confirm, "New");
            Press(&dialog, wxID_OK);
        });
    EXPECT_TRUE(DefinePassword(nullptr, 0, current, VDString(), "Choose a password.", stored));
    EXPECT_TRUE(VDwxCheckPassword("New", stored));
}

TEST_F(PasswordTest, OKWaitsForTwoEqualEntries)
{
    int stepsChecked = 0;
    WhenShown<VDwxDefinePasswordDialog> answer(
        [&](VDwxDefinePasswordDialog& dialog)
        {
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            EXPECT_TRUE(ok->IsEnabled()); // two empty fields are equal
            Type(&dialog, PasswordIds::Enter, "abc");
            EXPECT_FALSE(ok->IsEnabled());
            // OK reached anyway (the Enter key) does nothing while they differ.
            Press(&dialog, wxID_OK);
            EXPECT_TRUE(dialog.IsModal());
            Type(&dialog, PasswordIds::Confirm, "ABC");
            EXPECT_FALSE(ok->IsEnabled()); // case counts
            Type(&dialog, PasswordIds::Confirm, "abc");
            EXPECT_TRUE(ok->IsEnabled());
            stepsChecked = 1;
            Press(&dialog, wxID_OK);
        });
    VDString stored;
    EXPECT_TRUE(DefinePassword(nullptr, 0, VDString(), VDString(), "Choose a password.", stored));
    EXPECT_EQ(stepsChecked, 1);
    EXPECT_TRUE(VDwxCheckPassword("abc", stored));
}

TEST_F(PasswordTest, AnEmptyPasswordIsAcceptedAsNoPassword)
{
    WhenShown<VDwxDefinePasswordDialog> answer([](VDwxDefinePasswordDialog& dialog)
                                               { Press(&dialog, wxID_OK); });
    VDString stored = "previous";
    EXPECT_TRUE(DefinePassword(nullptr, 0, VDString(), VDString(), "Choose a password.", stored));
    EXPECT_EQ(Str(stored), "");
}

TEST_F(PasswordTest, CancelAndTheCloseBoxLeaveTheOldPassword)
{
    for (bool closeBox : {false, true})
    {
        WhenShown<VDwxDefinePasswordDialog> answer(
            [closeBox](VDwxDefinePasswordDialog& dialog)
            {
                Type(&dialog, PasswordIds::Enter, "x");
                Type(&dialog, PasswordIds::Confirm, "x");
                if (closeBox)
                    dialog.wxWindow::Close(false);
                else
                    Press(&dialog, wxID_CANCEL);
            });
        VDString stored = "kept";
        EXPECT_FALSE(DefinePassword(nullptr, 0, VDString(), VDString(), "Choose a password.", stored))
            << closeBox;
        EXPECT_EQ(Str(stored), "kept");
    }
}

TEST_F(PasswordTest, TheStockButtonsKeepTheirLabelsFromOneDialogToTheNext)
{
    // The first dialog records the missing keys with the stock labels; the
    // next one must show them as labels, not as literal mnemonic markers.
    for (int round = 0; round < 2; ++round)
    {
        VDwxDefinePasswordDialog dialog(nullptr, 0, "Choose a password.");
        for (int id : {wxID_OK, wxID_CANCEL})
        {
            const wxString label = dialog.FindWindow(id)->GetLabel();
            EXPECT_EQ(label.Find("&&"), wxNOT_FOUND) << round << " " << label;
            EXPECT_EQ(wxControl::RemoveMnemonics(label), wxGetStockLabel(id, wxSTOCK_NOFLAGS)) << round;
        }
    }
}

TEST_F(PasswordTest, TheMessageIsShownAsGivenAndWrappedAt400Pixels)
{
    const char* message =
        "Protected mode keeps the settings & profiles of this workplace from being changed. "
        "Type the new password twice; leave both fields empty to switch protection off.";
    auto* dialog = new VDwxDefinePasswordDialog(nullptr, 0, message);
    auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(PasswordIds::Message));
    ASSERT_NE(label, nullptr);
    wxString shown = label->GetLabelText();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, wxString::FromUTF8(message));
    EXPECT_LE(label->GetBestSize().x, 400);
    EXPECT_GT(label->GetBestSize().y, 2 * label->GetCharHeight()); // several lines
    EXPECT_GE(dialog->GetClientSize().x, label->GetBestSize().x);
    // Labels the string files do not name keep the layout's texts.
    EXPECT_EQ(dialog->FindWindow(PasswordIds::EnterLabel)->GetLabel(), "Enter password:");
    EXPECT_EQ(dialog->GetTitle(), "Password");
    for (int id : {PasswordIds::Enter, PasswordIds::Confirm})
        EXPECT_TRUE(dialog->FindWindow(id)->HasFlag(wxTE_PASSWORD));

    dialog->Show();
    Type(dialog, PasswordIds::Enter, "abc");
    EXPECT_TRUE(
        tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/DefinePasswordDialog.png"));
    dialog->Destroy();
}
