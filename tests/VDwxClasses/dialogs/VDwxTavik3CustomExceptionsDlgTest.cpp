// The custom exceptions dialog: reading and writing the caller's text, editing
// rows through the fields, New and Delete, help, and texts that must not
// break the stored lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "VDLanguage.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_CEIds.h"
#include "shell/VDwxDialogUtilities.h"

namespace
{
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

struct Row
{
    std::string state, name, value;
    bool operator==(const Row& o) const { return state == o.state && name == o.name && value == o.value; }
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << "[" << row.state << "|" << row.name << "|" << row.value << "]";
}

class CustomExceptionsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        tavik_test::RunPendingEvents();
    }

    VDwxTavik3CustomExceptionsDlg* Open(const VDString& text, bool showHelp = false)
    {
        stored = text;
        dialog = new VDwxTavik3CustomExceptionsDlg(nullptr, &stored, showHelp);
        dialog->Show();
        tavik_test::RunPendingEvents();
        return dialog;
    }

    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        wxListCtrl* list = dialog->List;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(Row{list->GetItemText(i, 0).utf8_string(), list->GetItemText(i, 1).utf8_string(),
                               list->GetItemText(i, 2).utf8_string()});
        return rows;
    }

    void Press(int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }

    // Types into a field; the toolkit reports the change as typing does.
    void Type(int id, const char* text)
    {
        static_cast<wxTextCtrl*>(dialog->FindWindow(id))->SetValue(wxString::FromUTF8(text));
    }

    void Tick(bool enabled)
    {
        auto* box = static_cast<wxCheckBox*>(dialog->FindWindow(CEIds::Enabled));
        box->SetValue(enabled);
        wxCommandEvent event(wxEVT_CHECKBOX, CEIds::Enabled);
        event.SetEventObject(box);
        event.SetInt(enabled);
        box->GetEventHandler()->ProcessEvent(event);
    }

    // The user clicks a row.
    void Click(int row)
    {
        dialog->List->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        tavik_test::RunPendingEvents();
    }

    // OK as the user presses it: the text is written and the dialog ends.
    void PressOK()
    {
        tavik_test::ExpectModal(*dialog);
        dialog->CallAfter([this] { Press(wxID_OK); });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    }

    std::string FieldText(int id)
    {
        return static_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue().utf8_string();
    }
    bool Ticked() { return static_cast<wxCheckBox*>(dialog->FindWindow(CEIds::Enabled))->GetValue(); }

    VDString stored;
    VDwxTavik3CustomExceptionsDlg* dialog = nullptr;
};
} // namespace

TEST(CustomExceptionValue, FourNumbersBecomeIntegersCutTowardZero)
{
    struct Case
    {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1.5 2 3 4.9", "1 2 3 4"},
        {"-1.7 0.2 100 -0.5", "-1 0 100 0"},
        {"1 2 3", "1 2 3"},                               // fewer than four: as typed
        {"a 1 2 3 4", "a 1 2 3 4"},                       // not numbers from the start
        {"1 2 3 4 5", "1 2 3 4"},                         // the first four
        {"1e12 -1e12 0 0", "2147483647 -2147483648 0 0"}, // clamped to an int
        {"nan 1 2 3", "nan 1 2 3"},                       // no integer for these
        {"1 inf 2 3", "1 inf 2 3"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(VDwxIntegerExceptionValue(c.typed)), c.kept) << c.typed;
}

TEST(CustomExceptionField, TabsAndLineBreaksBecomeBlanks)
{
    EXPECT_EQ(Str(VDwxCleanExceptionField("a\tb\rc\nd\r\ne")), "a b c d  e");
    EXPECT_EQ(Str(VDwxCleanExceptionField("plain")), "plain");
}

TEST_F(CustomExceptionsTest, ReadsEveryLineAndWritesItBackUnchanged)
{
    Open("Skin\t10 20 30 40\t1\r\n\r\nSky\t1 2 3 4\t0\nGrass\t5 6 7 8\t-3\r");
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {"x", "Skin", "10 20 30 40"}, {"-", "Sky", "1 2 3 4"}, {"x", "Grass", "5 6 7 8"}}));
    EXPECT_EQ(dialog->List->GetItemData(2), 2);
    // The first row is selected and shown in the fields.
    EXPECT_EQ(dialog->Selection, 0);
    EXPECT_EQ(FieldText(CEIds::Name), "Skin");
    EXPECT_EQ(FieldText(CEIds::Value), "10 20 30 40");
    EXPECT_TRUE(Ticked());

    PressOK();
    const std::string written = Str(stored);
    EXPECT_EQ(written, "Skin\t10 20 30 40\t1\rSky\t1 2 3 4\t0\rGrass\t5 6 7 8\t1");

    // What the dialog writes it reads back unchanged.
    dialog->Destroy();
    Open(stored);
    PressOK();
    EXPECT_EQ(Str(stored), written);
}

TEST_F(CustomExceptionsTest, TypedTabsAndLineBreaksNeverSplitTheStoredLine)
{
    Open("Skin\t10 20 30 40\t1");
    Type(CEIds::Name, "Warm\tskin\r\nlight");
    Type(CEIds::Value, "1 2\r3 4");
    EXPECT_EQ(Rows(), (std::vector<Row>{{"x", "Warm skin  light", "1 2 3 4"}}));
    PressOK();
    EXPECT_EQ(Str(stored), "Warm skin  light\t1 2 3 4\t1");

    dialog->Destroy();
    Open(stored);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"x", "Warm skin  light", "1 2 3 4"}}));
}

TEST_F(CustomExceptionsTest, EditingTheFieldsChangesTheSelectedRow)
{
    Open("Skin\t10 20 30 40\t1\rSky\t1 2 3 4\t0");
    Click(1);
    EXPECT_EQ(dialog->Selection, 1);
    EXPECT_EQ(FieldText(CEIds::Name), "Sky");
    EXPECT_FALSE(Ticked());

    Type(CEIds::Value, "1.5 2 3 4.9");
    Tick(true);
    Type(CEIds::Name, "");
    EXPECT_EQ(Rows()[1], (Row{"x", "Untitled", "1 2 3 4"}));
    EXPECT_EQ(FieldText(CEIds::Value), "1.5 2 3 4.9"); // the field keeps what was typed
    Type(CEIds::Value, "1 2");
    EXPECT_EQ(Rows()[1].value, "1 2");
    EXPECT_EQ(Rows()[0], (Row{"x", "Skin", "10 20 30 40"}));
}

TEST_F(CustomExceptionsTest, NewAddsAnUntitledRowAndDeleteSelectsTheNextLast)
{
    Open("A\t1 1 1 1\t1\rB\t2 2 2 2\t1\rC\t3 3 3 3\t0");
    Press(CEIds::New);
    ASSERT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Rows()[3], (Row{"x", "Untitled", "0 0 0 0"}));
    EXPECT_EQ(dialog->Selection, 3);
    EXPECT_EQ(FieldText(CEIds::Name), "Untitled");

    // Deleting the last row selects the new last one.
    Press(CEIds::Delete);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(dialog->Selection, 2);
    EXPECT_EQ(FieldText(CEIds::Name), "C");
    EXPECT_TRUE(dialog->List->GetItemState(2, wxLIST_STATE_SELECTED) != 0);

    // A middle row: the one after it moves up into its place and is selected.
    Click(0);
    Press(CEIds::Delete);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"x", "B", "2 2 2 2"}, {"-", "C", "3 3 3 3"}}));
    EXPECT_EQ(dialog->Selection, 0);
    EXPECT_EQ(FieldText(CEIds::Name), "B");

    Press(CEIds::Delete);
    Press(CEIds::Delete);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(dialog->Selection, -1);
    // Nothing selected: Delete and the fields change nothing.
    Press(CEIds::Delete);
    Type(CEIds::Name, "orphan");
    EXPECT_TRUE(Rows().empty());
    PressOK();
    EXPECT_EQ(Str(stored), "");
}

TEST_F(CustomExceptionsTest, AnEmptyTextGivesAnEmptyListAndCancelKeepsTheText)
{
    Open("");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(dialog->Selection, -1);
    Press(CEIds::New);
    tavik_test::ExpectModal(*dialog);
    dialog->CallAfter([this] { Press(wxID_CANCEL); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(Str(stored), "");
}

TEST_F(CustomExceptionsTest, LongListsAreKeptWhole)
{
    // Every line survives an OK, however many there are.
    std::string text;
    for (int i = 0; i < 1200; ++i)
        text +=
            (i ? "\r" : "") + std::string("E") + std::to_string(i) + "\t" + std::to_string(i) + " 0 0 0\t1";
    Open(text.c_str());
    EXPECT_EQ(dialog->List->GetItemCount(), 1200);
    PressOK();
    EXPECT_EQ(Str(stored), text);
}

TEST_F(CustomExceptionsTest, TextsComeFromTheStringFilesWhereTheyHaveThem)
{
    VDLanguage::Get()->AddStringText("dCENameCaption =\n{\n\teng = \"Exception name:\"\n}\n"
                                     "State =\n{\n\teng = On\n}\n",
                                     true);
    Open("");
    EXPECT_EQ(dialog->GetTitle(), "Custom Exceptions");
    EXPECT_EQ(dialog->FindWindow(CEIds::NameLabel)->GetLabel(), "Exception name:");
    EXPECT_EQ(dialog->FindWindow(CEIds::ValueLabel)->GetLabel(), "Value:"); // no text: the layout's
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
    ASSERT_TRUE(dialog->List->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "On");
    EXPECT_EQ(dialog->List->GetColumnCount(), 3);
    EXPECT_EQ(dialog->List->GetColumnWidth(2), 260);
}

TEST_F(CustomExceptionsTest, HelpIsOfferedOnlyWhenAskedAndOpensTheDialogsTopic)
{
    VDLanguage::Get()->AddStringText("dCEDialogHelp =\n{\n\teng = https://help.example.org/exceptions\n}\n",
                                     true);
    std::vector<std::string> opened;
    VDwxHelpOpener previous =
        SetHelpTopicOpener([&opened](const VDString& target) { opened.push_back(Str(target)); });
    Open("", false);
    EXPECT_FALSE(dialog->FindWindow(wxID_HELP)->IsShown());
    dialog->Destroy();
    Open("", true);
    EXPECT_TRUE(dialog->FindWindow(wxID_HELP)->IsShown());
    Press(wxID_HELP);
    // F1 gives the same command.
    wxCommandEvent f1(wxEVT_MENU, wxID_HELP);
    dialog->GetEventHandler()->ProcessEvent(f1);
    SetHelpTopicOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example.org/exceptions",
                                                "https://help.example.org/exceptions"}));
}

TEST_F(CustomExceptionsTest, LooksRight)
{
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR")));
    Open("Skin tones\t10 20 30 40\t1\rSky blue\t80 30 0 0\t0\rGrass\t50 0 90 10\t1", true);
    wxSetWorkingDirectory(previous);
    EXPECT_GE(dialog->GetSize().x, 510); // the layout's minimum wins over 400
    EXPECT_TRUE(
        tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/CustomExceptionsDlg.png"));
}
