// What the library says about the profile shown (header fields, Workflow and Notes texts, command
// states) and what the user's edits of those tabs send, with the pop-ups of their buttons.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ProfileMgrTestSupport.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;
using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{
// Shorthands for the header list on top of the page fixture. The tests push library messages in
// with Send, look at the controls through h, and read what the page sent out with h.Last or
// h.Received. The list is looked up again on each call, so no pointer to it is kept.
class ProfileInfoTest : public ProfileMgrPageTest
{
protected:
    wxListCtrl& Header() { return *h.Find<wxListCtrl>(HeaderList); }
    std::string Line(long row, int column) { return Header().GetItemText(row, column).utf8_string(); }
};
} // namespace

// Field numbers and rows are two different orders, so the test first sends one late field alone,
// then all of them, then numbers that have no place, and last the fields shown outside the list.
TEST_F(ProfileInfoTest, HeaderFieldsTakeTheirFixedLines)
{
    // A field sent alone makes the lines before it, empty.
    Send(MsgProfileMgrHeaderField, 2, "lcms");
    // Field 2 belongs to row 14, counted from 0, so the list must grow to 15 lines to hold it.
    ASSERT_EQ(Header().GetItemCount(), 15);
    EXPECT_EQ(Line(14, 0), "CMM");
    EXPECT_EQ(Line(14, 1), "lcms");
    for (long row = 0; row < 14; ++row)
    {
        // The lines made only to reach row 14 have no name yet, but already carry their row number
        // as item data, as the filled line does.
        EXPECT_EQ(Line(row, 0), "") << row;
        EXPECT_EQ(Header().GetItemData(row), wxUIntPtr(row));
    }
    EXPECT_EQ(Header().GetItemData(14), wxUIntPtr(14));

    const char* names[] = {"Size",
                           "Device Class",
                           "Color Space",
                           "PCS",
                           "Creation Date",
                           "Version",
                           "Rendering Intent",
                           "Creator",
                           "Platform",
                           "Flags",
                           "Manufacturer",
                           "Model",
                           "Attributes",
                           "Illuminant",
                           "CMM",
                           "ID"};
    // Runs parallel to names: the entry at a row is the field number shown there. Row 5,
    // "Version", is field 3 and row 14, "CMM", is field 2.
    const int fields[] = {1, 4, 5, 6, 7, 3, 14, 16, 9, 10, 11, 12, 13, 15, 2, 17};
    // Sends 17 numbers for 16 lines: field 8 has no line, so "value 8" appears nowhere in the
    // comparison below.
    for (int field = 1; field <= 17; ++field)
        Send(MsgProfileMgrHeaderField, field, VDString::Format("value %d", field));
    ASSERT_EQ(Header().GetItemCount(), 16);
    for (long row = 0; row < 16; ++row)
    {
        EXPECT_EQ(Line(row, 0), names[row]) << row;
        EXPECT_EQ(Line(row, 1), VDString::Format("value %d", fields[row]).c_str()) << row;
    }
    // Field 8 and numbers outside 1 to 20 change nothing; a number beyond 32 bits is not field 1.
    for (int64_t field : {int64_t(8), int64_t(0), int64_t(21), int64_t(-1), (int64_t(1) << 32) + 1})
        Send(MsgProfileMgrHeaderField, field, "stray");
    EXPECT_EQ(Header().GetItemCount(), 16);
    // Cut to 32 bits, (1 << 32) + 1 would become 1 and put "stray" into the first line; the
    // unchanged text shows that the whole number is compared.
    EXPECT_EQ(Line(0, 1), "value 1");

    // Fields 18 and 19 have no line in the list; they fill the two text fields above it.
    Send(MsgProfileMgrHeaderField, 18, "Display P3");
    Send(MsgProfileMgrHeaderField, 19, "No copyright, use freely");
    EXPECT_EQ(h.Shows(DescriptionText), "Display P3");
    EXPECT_EQ(h.Shows(CopyrightText), "No copyright, use freely");
    EXPECT_TRUE(h.Received(MsgProfileMgrHeaderField).empty()) << "the library's texts do not travel back";

    // The directory of 300 letters makes the path too long for its label. The object must keep the
    // path whole, while the label drops the middle and keeps both ends: "/usr/" in front and
    // "file.icc", 8 characters, at the back.
    const VDString path = "/usr/share/color/icc/" + VDString(std::string(300, 'n').c_str()) + "/profile.icc";
    Send(MsgProfileMgrHeaderField, 20, path);
    EXPECT_EQ(object.GetProfilePath(), path);
    const std::string shown = h.Shows(PathText);
    EXPECT_LT(shown.size(), std::string(path.c_str()).size());
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(shown.substr(0, 5), "/usr/");
    EXPECT_EQ(shown.substr(shown.size() - 8), "file.icc");
}

TEST_F(ProfileInfoTest, WorkflowAndNotesTextsGoBothWays)
{
    struct Case
    {
        int32_t code;
        int field;
        // The Value expected with the user's text: -1 for the source, the destination and the
        // notes, 0 for the other fields.
        int64_t sentValue;
    };
    const Case cases[] = {
        {MsgProfileMgrWorkflowSource, SourceText, -1},
        {MsgProfileMgrWorkflowDestination, DestinationText, -1},
        {MsgProfileMgrOutputConditionId, ConditionIdText, 0},
        {MsgProfileMgrOutputCondition, ConditionText, 0},
        {MsgProfileMgrRegistryName, RegistryText, 0},
        {MsgProfileMgrWorkflowInfo, InfoText, 0},
        {MsgProfileMgrNotes, NotesText, -1},
    };
    // Page 4 is the Workflow tab. The notes are the only case on page 5, which is why the loop
    // changes the tab for them.
    h.Find<wxNotebook>(Tabs)->SetSelection(4);
    for (const Case& c : cases)
    {
        if (c.field == NotesText)
            h.Find<wxNotebook>(Tabs)->SetSelection(5);
        Send(c.code, 0, "from the library");
        EXPECT_EQ(h.Shows(c.field), "from the library") << c.code;
        // Must be checked before the typing below, which sends under the same code. A text set by
        // the library that came back as an edit would show here.
        EXPECT_TRUE(h.Received(c.code).empty()) << c.code;
        ASSERT_TRUE(h.Type(c.field, "typed"));
        // Only the last message counts, so the test does not fix how many messages the typing
        // makes.
        const FakeSent sent = h.Last(c.code);
        EXPECT_EQ(sent.Text, "typed") << c.code;
        EXPECT_EQ(sent.Value, c.sentValue) << c.code;
    }
    // The description is the selected profile's.
    Send(MsgProfileMgrRows, 0, "Mine.icc\tprtr\tCMYK\tLab");
    // The description needs a selected profile, so a row is sent and chosen first. OnIdle is
    // called by hand after the choice instead of waiting for the event loop.
    ASSERT_TRUE(h.Choose(ProfileList, 0));
    object.OnIdle();
    h.Find<wxNotebook>(Tabs)->SetSelection(0);
    ASSERT_TRUE(h.Type(DescriptionText, "Mine"));
    // The edit goes out under 18, the same field number with which the library sets the
    // description.
    EXPECT_EQ(h.Last(MsgProfileMgrHeaderField).Value, 18);
    EXPECT_EQ(h.Last(MsgProfileMgrHeaderField).Text, "Mine");

    // The reference profile: the library's name and box; the user's box.
    Send(MsgProfileMgrReferenceProfile, 1, "Reference.icc");
    EXPECT_EQ(h.Shows(ReferenceText), "Reference.icc");
    EXPECT_TRUE(h.Find<wxCheckBox>(ReferenceCheck)->GetValue());
    EXPECT_TRUE(h.Received(MsgProfileMgrReferenceProfile).empty());
    // The library's Value 1 left the box checked, so the first click clears it and sends -2; the
    // second checks it again and sends -1.
    ASSERT_TRUE(h.Click(ReferenceCheck));
    EXPECT_EQ(h.Last(MsgProfileMgrReferenceProfile).Value, -2);
    ASSERT_TRUE(h.Click(ReferenceCheck));
    EXPECT_EQ(h.Last(MsgProfileMgrReferenceProfile).Value, -1);
}

TEST_F(ProfileInfoTest, CommandStatesEnableTheirControls)
{
    struct Case
    {
        int command;
        std::vector<int> controls;
    };
    const Case cases[] = {
        {MsgProfileMgrCommand, {SaveButton}},
        {MsgProfileMgrWorkflowSource, {SourceText, SourceButton}},
        {MsgProfileMgrWorkflowDestination, {DestinationText, DestinationButton}},
        {MsgProfileMgrOutputConditionId, {ConditionIdText}},
        {MsgProfileMgrOutputCondition, {ConditionText}},
        {MsgProfileMgrRegistryName, {RegistryText}},
        {MsgProfileMgrWorkflowInfo, {InfoText}},
        {MsgProfileMgrWorkflowImport, {ImportButton}},
        {MsgProfileMgrReferenceProfile, {ReferenceButton}},
        {MsgGamutComparison, {CompareButton}},
    };
    for (const Case& c : cases)
    {
        // The order matters: "yes" follows "1", so it finds the controls enabled and has to
        // disable them. Only the exact text "1" enables.
        for (const char* state : {"0", "1", "yes"})
        {
            Send(MsgCommandState, c.command, state);
            for (int id : c.controls)
                EXPECT_EQ(h.Find<wxWindow>(id)->IsEnabled(), std::string(state) == "1")
                    << c.command << " " << id;
        }
    }
    // The command id travels in 64 bits.
    Send(MsgCommandState, MsgProfileMgrCommand, "1");
    // The loop ended with "yes", which disabled the button, so it is enabled again first. Cut to
    // 32 bits this id would equal MsgProfileMgrCommand, and its "0" would disable the button.
    Send(MsgCommandState, (int64_t(1) << 32) + MsgProfileMgrCommand, "0");
    EXPECT_TRUE(h.Find<wxButton>(SaveButton)->IsEnabled());
    // The button row is hidden on this page; its commands still reach the object.
    h.ClearReceived();
    wxCommandEvent save(wxEVT_BUTTON, SaveButton);
    object.OnCommand(save);
    EXPECT_EQ(h.Received(MsgProfileMgrCommand).size(), 1u);
}

TEST_F(ProfileInfoTest, TheSelectButtonsOfferTheLibrarysProfilesAndAnyFile)
{
    h.Find<wxNotebook>(Tabs)->SetSelection(4);
    // Index -1 empties the list of choices; without that, "stale.icc" would still be in the menu
    // compared below.
    Send(MsgProfileMgrSourceChoices, 0, "stale.icc");
    Send(MsgProfileMgrSourceChoices, -1);
    Send(MsgProfileMgrSourceChoices, 0, "Coated.icc");
    Send(MsgProfileMgrSourceChoices, 0, "Uncoated & more.icc");
    // Answers in place of the pop-up menu and the file dialog: ChooseId is the entry picked and
    // FilePath the file returned, while Menus and Questions record what was offered.
    ScriptedPrompts prompts;

    // A listed profile: the field shows it (its own text event tells the library), then its index.
    prompts.ChooseId = 21001;
    h.ClearReceived();
    ASSERT_TRUE(h.Click(SourceButton));
    ASSERT_EQ(prompts.Menus.size(), 1u);
    // Choices are numbered from 21000 in the order they came, and the entry for another file takes
    // the next free id: with two choices, 21000 + 2 = 21002. The "&" must arrive as it is,
    // although menus use that character to mark a shortcut letter.
    const std::vector<MenuEntry> menu = {{21002, "Other profile..."},
                                         {wxID_SEPARATOR, ""},
                                         {21000, "Coated.icc"},
                                         {21001, "Uncoated & more.icc"}};
    EXPECT_EQ(prompts.Menus[0], menu);
    std::vector<FakeSent> sent = h.Received(MsgProfileMgrWorkflowSource);
    // Two messages in a fixed order: the text event of the field with -1 and the name, then the
    // choice with its index, 21001 - 21000 = 1, and no text.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Value, -1);
    EXPECT_EQ(sent[0].Text, "Uncoated & more.icc");
    EXPECT_EQ(sent[1].Value, 1);
    EXPECT_EQ(sent[1].Text, "");

    // Another file: the dialog's path, with Value -1.
    prompts.ChooseId = 21002;
    prompts.FilePath = "/tmp/chosen.icc";
    h.ClearReceived();
    ASSERT_TRUE(h.Click(SourceButton));
    // A single question after two clicks: picking the listed profile before opened no dialog.
    ASSERT_EQ(prompts.Questions.size(), 1u);
    EXPECT_EQ(prompts.Questions[0].title, "Select source profile");
    EXPECT_EQ(prompts.Questions[0].wildcard, "ICC Profiles (*.icc)|*.icc");
    sent = h.Received(MsgProfileMgrWorkflowSource);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Value, -1);
    EXPECT_EQ(sent[1].Text, "/tmp/chosen.icc");
    EXPECT_EQ(h.Shows(SourceText), "/tmp/chosen.icc");

    // Dismissed menu, cancelled dialog: nothing. The import button has no field.
    h.ClearReceived();
    prompts.ChooseId = 0;
    ASSERT_TRUE(h.Click(DestinationButton));
    prompts.ChooseId = 21000;
    prompts.FilePath = "";
    ASSERT_TRUE(h.Click(ImportButton)); // no import entries: 21000 is "Other file..."
    // Looks at everything sent, not at one code, so neither the dismissed menu nor the cancelled
    // dialog may have sent anything.
    EXPECT_TRUE(h.library.Sent().empty());
    EXPECT_EQ(prompts.Menus.back(), (std::vector<MenuEntry>{{21000, "Other file..."}, {wxID_SEPARATOR, ""}}));
    EXPECT_EQ(prompts.Questions.back().title, "Select file");
}

// An id with no meaning of its own on the page is passed on as the message code, with Value 0 and
// an empty text.
TEST_F(ProfileInfoTest, AnyOtherCommandOfThePageIsTheLibrarysCommand)
{
    h.ClearReceived();
    wxCommandEvent event(wxEVT_BUTTON, 12345);
    object.OnCommand(event);
    const FakeSent sent = h.Last(12345);
    EXPECT_EQ(sent.TargetId, kObjectId);
    EXPECT_EQ(sent.Value, 0);
    EXPECT_EQ(sent.Text, "");
    // A pop-up's entry is only noted for the menu that shows it.
    wxCommandEvent entry(wxEVT_MENU, 21007);
    object.OnCommand(entry);
    // The choice is kept as an offset from the first pop-up id: 21007 - 21000 = 7.
    EXPECT_EQ(object.GetPopupChoice(), 7);
    EXPECT_TRUE(h.Received(21007).empty());
}
