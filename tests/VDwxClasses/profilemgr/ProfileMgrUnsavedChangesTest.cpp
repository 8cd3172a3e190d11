// Changes to the profile shown (its description typed, its colorants renamed) are written only
// when the user says so, and never dropped without a question: before the user's click on another
// row goes to the library, the user is asked whether to save them. Yes saves first, No goes on
// without saving, Cancel (or a save that failed) keeps the profile shown and its row selected.
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "ProfileMgrTestSupport.h"
#include "shell/VDwxUIRequest.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;
using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{
// The boxes asked while it lives, answered with a given button.
class AnsweredBoxes
{
public:
    explicit AnsweredBoxes(int answer) : Answer(answer)
    {
        VDwxSetMessageBoxHook(
            [this](wxWindow*, const VDString& message, const VDString& caption, long style, const wxPoint&,
                   const VDString&)
            {
                Asked.push_back({message.c_str(), caption.c_str(), style});
                return Answer;
            });
    }
    ~AnsweredBoxes() { VDwxSetMessageBoxHook(nullptr); }

    struct Box
    {
        std::string message, caption;
        long style;
    };
    int Answer;
    std::vector<Box> Asked;
};

class ProfileUnsavedChangesTest : public ProfileMgrPageTest
{
protected:
    void SetUp() override
    {
        ProfileMgrPageTest::SetUp();
        // A library that offers "Save..." once the description was typed, and after a save only
        // when the save failed.
        h.library.OnCode(MsgProfileMgrHeaderField,
                         [](FakeAppLib& library, const FakeSent& sent)
                         {
                             if (sent.Value == 18)
                                 library.SendToUI(
                                     VDCommMessage(MsgCommandState, kObjectId, MsgProfileMgrCommand, "1", 0));
                         });
        h.library.OnCode(MsgProfileMgrCommand,
                         [this](FakeAppLib& library, const FakeSent&)
                         {
                             library.SendToUI(VDCommMessage(MsgCommandState, kObjectId, MsgProfileMgrCommand,
                                                            saveFails ? "1" : "0", 0));
                         });
        Send(MsgProfileMgrRows, 0);
        for (const char* row :
             {"Coated.icc\tprtr\tCMYK\tLab", "Display.icc\tmntr\tRGB\tXYZ", "Uncoated.icc\tprtr\tCMYK\tLab"})
            Send(MsgProfileMgrRows, 0, row);
        Send(MsgProfileMgrCounts, 1, "", 3);
        Send(MsgProfileMgrCounts, 2, "", 3);
        h.Find<wxNotebook>(Tabs)->SetSelection(0);
    }

    wxListCtrl& List() { return *h.Find<wxListCtrl>(ProfileList); }

    // The user clicks the row; the idle round passes it on.
    void ClickRow(int row)
    {
        ASSERT_TRUE(h.Choose(ProfileList, row));
        object.OnIdle();
        tavik_test::RunPendingEvents();
        object.OnIdle();
    }

    // The library shows the profile of the row the user chose.
    void ShowProfile(const char* path) { Send(MsgProfileMgrHeaderField, 20, path); }

    std::vector<long> SelectedRows()
    {
        std::vector<long> rows;
        for (long row = -1; (row = List().GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
            rows.push_back(row);
        return rows;
    }

    // What went to the library, in order: "save", and "select <row>" for a row passed on.
    std::vector<std::string> Told()
    {
        std::vector<std::string> told;
        for (const FakeSent& sent : h.library.Sent())
        {
            if (sent.Code == MsgProfileMgrCommand)
                told.push_back("save");
            else if (sent.Code == MsgProfileMgrSelection && sent.Value2 == 0)
                told.push_back("select " + std::to_string(sent.Value));
        }
        return told;
    }

    bool saveFails = false;
};
} // namespace

TEST_F(ProfileUnsavedChangesTest, LeavingAnEditedProfileAsksFirstAndSavesOnlyOnYes)
{
    const char* question =
        "The changes to the profile Coated.icc are not saved. Save them into the profile now?";
    struct Case
    {
        const char* name;
        int answer;
        bool saveFails;
        std::vector<std::string> told; // after the click on row 2
        long selected;                 // the row selected afterwards
    };
    const Case cases[] = {
        {"yes", wxID_YES, false, {"save", "select 2"}, 2},
        {"no", wxID_NO, false, {"select 2"}, 2},
        {"cancel", wxID_CANCEL, false, {}, 0},
        {"yes_but_the_save_fails", wxID_YES, true, {"save"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        saveFails = c.saveFails;
        ClickRow(0);
        ShowProfile("/profiles/Coated.icc");
        ASSERT_TRUE(h.Type(DescriptionText, "Coated, proofed"));
        ASSERT_TRUE(object.HasUnsavedChanges());

        h.ClearReceived();
        AnsweredBoxes boxes(c.answer);
        ClickRow(2);
        ASSERT_EQ(boxes.Asked.size(), 1u);
        EXPECT_EQ(boxes.Asked[0].message, question);
        EXPECT_EQ(boxes.Asked[0].caption, "Unsaved changes");
        EXPECT_EQ(boxes.Asked[0].style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(SelectedRows(), std::vector<long>{c.selected});
        // Staying with the profile asks nothing more until the user leaves it again.
        object.OnIdle();
        tavik_test::RunPendingEvents();
        object.OnIdle();
        EXPECT_EQ(boxes.Asked.size(), 1u);

        // Whatever became of them, the next profile starts without changes.
        Send(MsgCommandState, MsgProfileMgrCommand, "0");
        ClickRow(1);
        EXPECT_EQ(boxes.Asked.size(), 1u);
    }
}

TEST_F(ProfileUnsavedChangesTest, WithoutChangesTheUserIsNeverAsked)
{
    AnsweredBoxes boxes(wxID_CANCEL);
    ClickRow(0);
    ShowProfile("/profiles/Coated.icc");
    h.ClearReceived();
    ClickRow(1);
    ClickRow(2);
    EXPECT_TRUE(boxes.Asked.empty());
    EXPECT_EQ(Told(), (std::vector<std::string>{"select 1", "select 2"}));
    // The library's own choice of row is the profile shown: a click on it leaves nothing.
    Send(MsgCommandState, MsgProfileMgrCommand, "1");
    Send(MsgProfileMgrSelection, 0);
    h.ClearReceived();
    object.SyncSelection();
    EXPECT_TRUE(boxes.Asked.empty());
    EXPECT_EQ(Told(), (std::vector<std::string>{"select 0"}));
}

TEST_F(ProfileUnsavedChangesTest, TheIdleRoundsOfTheOpenQuestionAskNothingMore)
{
    // The box's own event loop runs the main window's idle rounds while it waits for the answer;
    // the row the user clicked is still selected then.
    struct Case
    {
        const char* name;
        int answer;
        std::vector<std::string> told;
        long selected;
    };
    const Case cases[] = {
        {"cancel", wxID_CANCEL, {}, 0},
        {"yes", wxID_YES, {"save", "select 2"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickRow(0);
        ShowProfile("/profiles/Coated.icc");
        ASSERT_TRUE(h.Type(DescriptionText, "Coated, proofed"));
        h.ClearReceived();
        int asked = 0;
        VDwxSetMessageBoxHook(
            [&](wxWindow*, const VDString&, const VDString&, long, const wxPoint&, const VDString&)
            {
                // A box opened over the question is not answered by more idle rounds, so that a
                // fault ends here instead of in an endless stack of boxes.
                if (++asked == 1)
                {
                    object.OnIdle();
                    tavik_test::RunPendingEvents();
                    object.OnIdle();
                }
                return c.answer;
            });
        ClickRow(2);
        VDwxSetMessageBoxHook(nullptr);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(SelectedRows(), std::vector<long>{c.selected});
        Send(MsgCommandState, MsgProfileMgrCommand, "0");
    }
}
