// The naming template dialog against a scripted library: what it asks for and when, what it
// shows of the answers, and what Save, Remove, Add and OK send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>

#include "PageHarness.h"
#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxTextCtrl.h"
#include "dialogs/VDwxFileSpecBuilderDlg.h"
#include "layouts/VDwxClasses_wdr_NamingIds.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;
using tavik_test::PageHarness;

namespace
{
const int64_t kObject = FakeObjectId(3);

VDString Text(const std::vector<std::pair<const char*, const char*>>& entries)
{
    VDDataBase db;
    for (const auto& entry : entries)
        db.SetString(entry.first, entry.second);
    VDString text;
    db.WriteToString(text, 0);
    return text;
}

const VDString kVariables = Text({{"$[Date]/Name", "Date"}, {"$[Profile]/Name", "Profile name"}});
const VDString kTemplates = Text({{"DAILY", ""}, {"Proof", ""}});

// The dialog with its name prompt answered by the test.
class TestDialog : public VDwxFileSpecBuilderDlg
{
public:
    using VDwxFileSpecBuilderDlg::VDwxFileSpecBuilderDlg;
    VDString AskTemplateName(const VDString& current) override
    {
        asked = current;
        return answer;
    }
    VDString answer;
    VDString asked;
};

class FileSpecDialogTest : public ::testing::Test
{
protected:
    // The library answers the lists (when given) during the dialog's construction.
    void Open(bool withVariables = true)
    {
        h.library.OnCode(
            MsgFileSpec,
            [withVariables](FakeAppLib& library, const FakeSent& request)
            {
                if (request.Value == -1 && withVariables)
                    library.SendToUI(VDCommMessage(MsgFileSpec, request.TargetId, -1, kVariables));
                if (request.Value == -2)
                    library.SendToUI(VDCommMessage(MsgFileSpec, request.TargetId, -2, kTemplates));
            });
        h.Build(
            [this](wxWindow* host)
            {
                dialog = new TestDialog(kObject, host);
                return dialog;
            });
    }

    std::vector<FakeSent> Sent(int64_t value) const
    {
        std::vector<FakeSent> found;
        for (const FakeSent& m : h.Received(MsgFileSpec))
            if (m.Value == value)
                found.push_back(m);
        return found;
    }

    std::string Field() const { return dialog->TemplateText->GetValue().utf8_string(); }

    static std::vector<std::string> Items(const wxChoice* choice)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            items.push_back(choice->GetString(i).utf8_string());
        return items;
    }

    PageHarness h;
    TestDialog* dialog = nullptr;
};

using Items_ = std::vector<std::string>;

TEST_F(FileSpecDialogTest, AsksForTheVariablesThenTheTemplatesAndShowsThem)
{
    Open();
    const std::vector<FakeSent> sent = h.Received(MsgFileSpec);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].Value, -1);
    EXPECT_EQ(sent[1].Value, -2);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(sent[i].Text, "");
        EXPECT_EQ(sent[i].TargetId, kObject);
        EXPECT_EQ(sent[i].Value2, 0);
    }
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(Items(dialog->VariableChoice), (Items_{"Date", "Profile name"}));
    EXPECT_EQ(Items(dialog->TemplateChoice), (Items_{"DAILY", "Proof"}));
    EXPECT_EQ(dialog->GetTitle(), "Naming Options");
    EXPECT_FALSE(dialog->ApplyButton->IsShown());
    EXPECT_TRUE(dialog->AddButton->IsEnabled());
    h.Screenshot("FileSpecBuilderDlg");
}

TEST_F(FileSpecDialogTest, AddInsertsTheChosenVariableAndAsksForOneExample)
{
    Open();
    dialog->TemplateText->ChangeValue("ab");
    dialog->TemplateText->SetInsertionPoint(1);
    h.ClearReceived();
    ASSERT_TRUE(h.Choose(NamingIds::Variables, "Profile name"));
    ASSERT_TRUE(h.Click(NamingIds::Add));
    EXPECT_EQ(Field(), "a$[Profile]b");
    const std::vector<FakeSent> examples = Sent(3);
    ASSERT_EQ(examples.size(), 1u);
    EXPECT_EQ(examples[0].Text, "a$[Profile]b");

    // No variable chosen: nothing is inserted, nothing is asked.
    dialog->VariableChoice->SetSelection(wxNOT_FOUND);
    h.ClearReceived();
    ASSERT_TRUE(h.Click(NamingIds::Add));
    EXPECT_EQ(Field(), "a$[Profile]b");
    EXPECT_TRUE(h.Received(MsgFileSpec).empty());
}

TEST_F(FileSpecDialogTest, AddIsDisabledWhileNoVariableIsOffered)
{
    Open(false);
    EXPECT_FALSE(dialog->AddButton->IsEnabled());
    h.Send(MsgFileSpec, kObject, -1, kVariables);
    EXPECT_TRUE(dialog->AddButton->IsEnabled());
    h.Send(MsgFileSpec, kObject, -1, "");
    EXPECT_FALSE(dialog->AddButton->IsEnabled());
    EXPECT_EQ(dialog->VariableChoice->GetCount(), 0u);
}

TEST_F(FileSpecDialogTest, ExampleRequestsFollowTypingAndTheLibrarysText)
{
    Open();
    h.ClearReceived();
    ASSERT_TRUE(h.Type(NamingIds::Template, "ab"));
    EXPECT_EQ(Sent(3).size(), 2u); // one per keystroke
    EXPECT_EQ(Sent(3).back().Text, "ab");

    h.ClearReceived();
    h.Send(MsgFileSpec, kObject, 0, "$[Date]-x");
    EXPECT_EQ(Field(), "$[Date]-x");
    EXPECT_EQ(Sent(3).size(), 2u);

    h.ClearReceived();
    h.Send(MsgFileSpec, kObject, 3, "2026-12-14-x.icc");
    EXPECT_EQ(dialog->ExampleText->GetValue(), "2026-12-14-x.icc");
    h.Send(MsgProfileResultName, kObject, 0, "from the object");
    EXPECT_EQ(dialog->ExampleText->GetValue(), "from the object");
    // Messages for other objects are not the dialog's.
    h.Send(MsgFileSpec, kObject + 1, 3, "other");
    EXPECT_EQ(dialog->ExampleText->GetValue(), "from the object");
    EXPECT_TRUE(h.Received(MsgFileSpec).empty());
}

TEST_F(FileSpecDialogTest, ATemplateRecordFillsTheFieldAndTheButtons)
{
    Open();
    h.ClearReceived();
    // A read-only record, its name in other letters than the list's.
    h.Send(MsgFileSpec, kObject, 1, Text({{"daily/Mask", "$[Date]"}, {"daily/ReadOnly", "YES"}}));
    EXPECT_EQ(Field(), "$[Date]");
    EXPECT_EQ(dialog->TemplateChoice->GetStringSelection(), "DAILY");
    EXPECT_FALSE(dialog->RemoveButton->IsEnabled());
    EXPECT_TRUE(dialog->SaveButton->IsEnabled());
    EXPECT_TRUE(Sent(3).empty()); // a record asks for no example

    h.Send(MsgFileSpec, kObject, 1, Text({{"Proof/Mask", "p"}}));
    EXPECT_TRUE(dialog->RemoveButton->IsEnabled());
    EXPECT_EQ(dialog->GetTemplateName(), "Proof");

    // A record without entries changes nothing.
    h.Send(MsgFileSpec, kObject, 1, "");
    EXPECT_EQ(dialog->GetTemplateName(), "Proof");
    EXPECT_EQ(Field(), "p");
}

TEST_F(FileSpecDialogTest, ChoosingSavingAndRemovingTemplates)
{
    Open();
    h.library.OnCode(MsgFileSpec,
                     [](FakeAppLib& library, const FakeSent& request)
                     {
                         if (request.Value == 1 && request.Text.find("Mask") == std::string::npos)
                             library.SendToUI(VDCommMessage(
                                 MsgFileSpec, request.TargetId, 1,
                                 Text({{"DAILY/Mask", "$[Date]"}, {"DAILY/ReadOnly", "true"}})));
                     });
    h.ClearReceived();
    ASSERT_TRUE(h.Choose(NamingIds::TemplateChoice, "DAILY"));
    std::vector<FakeSent> requests = Sent(1);
    ASSERT_EQ(requests.size(), 1u);
    VDDataBase request;
    request.ReadFromString(requests[0].Text.c_str());
    ASSERT_EQ(request.GetCount(), 1);
    EXPECT_EQ(request.GetKey(0), "DAILY");
    EXPECT_EQ(Sent(3).size(), 1u);
    EXPECT_EQ(Field(), "$[Date]");

    // Saved under a typed name with a tab and a line break: one key, the read-only flag kept.
    dialog->answer = "My\tnew\nname";
    h.ClearReceived();
    ASSERT_TRUE(h.Click(NamingIds::Save));
    EXPECT_EQ(dialog->asked, "DAILY");
    requests = Sent(1);
    ASSERT_EQ(requests.size(), 1u);
    VDDataBase record;
    record.ReadFromString(requests[0].Text.c_str());
    ASSERT_EQ(record.GetCount(), 1);
    EXPECT_EQ(record.GetKey(0), "My new name");
    EXPECT_EQ(record.FindString("My new name/Mask"), "$[Date]");
    EXPECT_EQ(record.FindString("My new name/ReadOnly"), "true");

    // A prompt left empty or cancelled sends nothing.
    dialog->answer = "";
    h.ClearReceived();
    ASSERT_TRUE(h.Click(NamingIds::Save));
    EXPECT_TRUE(h.Received(MsgFileSpec).empty());

    h.Send(MsgFileSpec, kObject, 1, Text({{"Proof/Mask", "p"}}));
    h.ClearReceived();
    ASSERT_TRUE(h.Click(NamingIds::Remove));
    const std::vector<FakeSent> removed = Sent(2);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].Text, "Proof");
    EXPECT_EQ(Items(dialog->TemplateChoice), (Items_{"DAILY", "Proof"})); // the library's list decides
}

TEST_F(FileSpecDialogTest, SavingBeforeAnyRecordSendsNotReadOnly)
{
    Open();
    dialog->answer = "Fresh";
    dialog->TemplateText->ChangeValue("x");
    h.ClearReceived();
    ASSERT_TRUE(h.Click(NamingIds::Save));
    ASSERT_EQ(Sent(1).size(), 1u);
    VDDataBase record;
    record.ReadFromString(Sent(1)[0].Text.c_str());
    EXPECT_EQ(record.FindString("Fresh/ReadOnly"), "false");
}

TEST(FileSpecDialogModalTest, OKSendsTheTemplateAndCancelSendsNothing)
{
    struct Case
    {
        int button;
        int result;
        size_t sent;
    };
    for (const Case& c : {Case{wxID_OK, wxID_OK, 1}, Case{wxID_CANCEL, wxID_CANCEL, 0}})
    {
        PageHarness h;
        const int result = h.RunModal(
            [](wxWindow* host)
            {
                auto* dialog = new VDwxFileSpecBuilderDlg(kObject, host);
                dialog->TemplateText->ChangeValue("$[Date]\tx");
                return dialog;
            },
            [&] { h.Click(c.button); });
        EXPECT_EQ(result, c.result);
        std::vector<FakeSent> finals;
        for (const FakeSent& m : h.Received(MsgFileSpec))
            if (m.Value == 0)
                finals.push_back(m);
        ASSERT_EQ(finals.size(), c.sent);
        if (c.sent)
        {
            EXPECT_EQ(finals[0].Text, "$[Date] x"); // the tab would split the text
        }
    }
}
} // namespace

namespace
{
TEST(FileSpecNamePromptTest, TheNameCannotTakeAPathSeparatorOrGrowPastSixtyCharacters)
{
    PageHarness h;
    wxTextEntryDialog* prompt = nullptr;
    h.Build(
        [&prompt](wxWindow* host)
        {
            prompt = VDwxFileSpecBuilderDlg::MakeNamePrompt(host, "Proof");
            return prompt;
        });
    EXPECT_EQ(prompt->GetValue(), "Proof");
    EXPECT_EQ(prompt->GetTitle(), "Save Template");
    wxTextCtrl* text = nullptr;
    for (wxWindow* child : prompt->GetChildren())
        if (auto* found = dynamic_cast<wxTextCtrl*>(child))
            text = found;
    ASSERT_NE(text, nullptr);
    const int field = text->GetId();
    ASSERT_TRUE(h.Type(field, "a/b\\c:d*e?f|g<h>i\"j"));
    EXPECT_EQ(text->GetValue(), "abcdefghij");
    ASSERT_TRUE(h.Type(field, std::string(65, 'n')));
    EXPECT_EQ(text->GetValue().length(), 60u);
}
} // namespace
