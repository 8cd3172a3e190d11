// The colour specification dialog: button labels from specification records,
// title and choice, a text that cannot serve, and the answer to the library.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "ErrorCode.h"
#include "FakeAppLib.h"
#include "VDDataBase.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxColorSpecDlg.h"

using tavik_test::FakeAppLib;

namespace
{
// Tests the colour specification dialog with texts written by the same database class that the
// dialog's input comes from. DataBaseText builds one record and Request puts records under a
// source name; the dialog turns each record into a radio button and hands back the chosen record's
// whole text. The modal tests have to queue their answer with AnswerWhenShown before they run the
// dialog, since that call returns only once the dialog is closed. Replies are then read from the
// fake library.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

std::string Str(const wxString& s)
{
    return std::string(s.utf8_str());
}

// A database text built from (path, value) pairs, in order.
VDString DataBaseText(const std::vector<std::pair<const char*, std::string>>& entries)
{
    VDDataBase db;
    for (const auto& entry : entries)
        db.SetString(entry.first, entry.second.c_str());
    VDString text;
    db.WriteToString(text);
    return text;
}

// The message text of a source with one record per specification, under the keys "0", "1", ...
VDString Request(const char* source, const std::vector<VDString>& records)
{
    VDDataBase db;
    // The path joins the source and the running number, so the second record of ColorLab is stored
    // under "ColorLab/1". Each value is itself a complete database text.
    for (size_t i = 0; i < records.size(); ++i)
        db.SetString(VDString::Format("%s/%d", source, static_cast<int>(i)), records[i]);
    VDString text;
    db.WriteToString(text);
    return text;
}

// Tests compare the dialog's answer with these constants as whole texts, so a record that came
// back rewritten or shortened would fail.
const VDString kCoated = DataBaseText({{"Name", "Coated"}, {"MC", "M1"}});
// Has both an Id and a Name, so its label shows which one wins: "Matte 2: (D50)", without the
// name.
const VDString kMatte = DataBaseText({{"Id", "Matte 2"}, {"Name", "ignored"}, {"CIE", "D50"}});

class ColorSpecTest : public ::testing::Test
{
protected:
    // Lets deletions that Destroy has put off take place before the next test looks at the
    // top-level windows.
    void TearDown() override { tavik_test::RunPendingEvents(); }

    // Presses OK (or closes the window) as soon as the dialog runs modally;
    // pick selects a button first.
    void AnswerWhenShown(bool ok, int pick = -1)
    {
        tavik_test::ExpectModalDialog();
        // The lambda is only queued here. It runs once the modal dialog's own event loop handles
        // pending events, which is why the caller can block in the dialog and still get its
        // answer.
        wxTheApp->CallAfter(
            [ok, pick]
            {
                for (wxWindow* window : wxTopLevelWindows)
                {
                    auto* dialog = dynamic_cast<VDwxColorSpecDlg*>(window);
                    // Other top-level windows may be open, so only a dialog of this class that is
                    // running modally is answered.
                    if (!dialog || !dialog->IsModal())
                        continue;
                    // With the default of -1 the dialog keeps the choice it started with.
                    if (pick >= 0)
                    {
                        wxRadioButton* button = dialog->RadioButtons.GetAt(pick);
                        // Setting a radio button from code raises no event, so the event a user's
                        // click would bring is built and processed by hand.
                        button->SetValue(true);
                        wxCommandEvent chosen(wxEVT_RADIOBUTTON, button->GetId());
                        chosen.SetEventObject(button);
                        button->GetEventHandler()->ProcessEvent(chosen);
                    }
                    if (ok)
                    {
                        wxCommandEvent press(wxEVT_BUTTON, 10001);
                        dialog->FindWindow(10001)->GetEventHandler()->ProcessEvent(press);
                    }
                    else
                        dialog->Close();
                    // Leaves after the first match: one call answers one dialog, and the list of
                    // windows is not walked further once that dialog is closing.
                    return;
                }
            });
    }
};
} // namespace

TEST(ColorSpecLabel, JoinsTheNameAndTheDetailsOfARecord)
{
    // Adds a text for M2 before any label is made. A condition that has a language text is shown
    // by it, so M2 appears as "M2 (UV cut)", while M1 appears as it stands.
    VDLanguage::Get()->AddStringText("M2 =\n{\n\teng = \"M2 (UV cut)\"\n}\n", true);
    struct Case
    {
        std::vector<std::pair<const char*, std::string>> record;
        const char* label;
    } cases[] = {
        {{{"Name", "Coated"}, {"MC", "M1"}}, "Coated: (M1)"},
        {{{"Id", "FOGRA39"}, {"Name", "Coated"}}, "FOGRA39"},
        {{{"Id", ""}, {"Name", "Coated"}}, ""}, // an Id entry wins even when empty
        {{{"Name", "Coated"}, {"MC", "Custom"}}, "Coated"},
        {{{"Name", "Coated"}, {"MC", "custom"}}, "Coated: (custom)"},
        {{{"Name", "Coated"}, {"MC", "M2"}}, "Coated: (M2 (UV cut))"},
        {{{"Name", "N"}, {"MC", "M0"}, {"CIE", "D50 2"}, {"DCS", "Status T"}}, "N: (M0; D50 2; Status T)"},
        {{{"Name", "N"}, {"MC", "Custom"}, {"CIE", "D65"}}, "N: (D65)"},
        {{{"Name", "N"}, {"SpotInks", "1"}}, "N: (1 Spotink)"},
        {{{"Name", "N"}, {"SpotInks", "3"}}, "N: (3 SpotInks)"},
        {{{"Name", "N"}, {"SpotInks", "0"}}, "N: (0 SpotInks)"},
        {{{"Other", "x"}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(VDwxColorSpecDlg::MakeLabel(DataBaseText(c.record))), c.label) << c.label;
    // A damaged record raises nothing; what was read before the fault still counts.
    EXPECT_EQ(Str(VDwxColorSpecDlg::MakeLabel("Id=FOGRA39\tName=Coated")), "");
    // The fault comes after a complete record, so name and condition have been read by then and
    // the label is whole.
    EXPECT_EQ(Str(VDwxColorSpecDlg::MakeLabel(DataBaseText({{"Name", "Coated"}, {"MC", "M1"}}) + "\"\n{{")),
              "Coated: (M1)");
}

TEST_F(ColorSpecTest, ShowsTheSourceAndStartsWithTheFirstChoice)
{
    VDwxColorSpecDlg dialog(nullptr, wxID_ANY, Request("ColorLab", {kCoated, kMatte}));
    EXPECT_EQ(Str(dialog.GetTitle()), "Import ColorLab");
    EXPECT_EQ(Str(dialog.Box->GetLabel()), "Select Measurement Condition");
    EXPECT_EQ(dialog.GetSize(), wxSize(400, 300));
    ASSERT_NE(dialog.Panel, nullptr);
    EXPECT_EQ(dialog.Panel->GetName(), "panel");
    EXPECT_EQ(dialog.Box->GetName(), "groupBox");
    int stepX = 0, stepY = 0;
    dialog.Panel->GetScrollPixelsPerUnit(&stepX, &stepY);
    EXPECT_EQ(wxSize(stepX, stepY), wxSize(10, 10));
    for (int i = 0; i < dialog.RadioButtons.GetCount(); ++i)
        EXPECT_EQ(dialog.RadioButtons.GetAt(i)->GetParent(), dialog.Panel);
    ASSERT_EQ(dialog.RadioButtons.GetCount(), 2);
    EXPECT_EQ(Str(dialog.RadioButtons.GetAt(0)->GetLabel()), "Coated: (M1)");
    EXPECT_EQ(Str(dialog.RadioButtons.GetAt(1)->GetLabel()), "Matte 2: (D50)");
    EXPECT_TRUE(dialog.RadioButtons.GetAt(0)->GetValue());
    EXPECT_EQ(dialog.GetSelectedSpec(), kCoated);

    // No event goes out here, so the answer has to follow the state of the buttons and not a
    // remembered click.
    dialog.RadioButtons.GetAt(1)->SetValue(true);
    EXPECT_EQ(dialog.GetSelectedSpec(), kMatte);

    // The source name "0" is not put in the title; the dialog calls itself "Import CxF" instead.
    VDwxColorSpecDlg cxf(nullptr, wxID_ANY, Request("0", {kCoated}));
    EXPECT_EQ(Str(cxf.GetTitle()), "Import CxF");
}

TEST_F(ColorSpecTest, RecordsComeByNumberElseByPlace)
{
    // Children not named by number are taken in order; the answer is always
    // the value of the chosen entry.
    VDDataBase db;
    // For button 0 there is no entry named "0", so the first entry by place, "first", is taken.
    // For button 1 the entry named "1" exists and is used.
    db.SetString("Source/first", kMatte);
    db.SetString("Source/1", kCoated);
    VDString text;
    db.WriteToString(text);
    VDwxColorSpecDlg dialog(nullptr, wxID_ANY, text);
    ASSERT_EQ(dialog.RadioButtons.GetCount(), 2);
    EXPECT_EQ(Str(dialog.RadioButtons.GetAt(0)->GetLabel()), "Matte 2: (D50)");
    EXPECT_EQ(Str(dialog.RadioButtons.GetAt(1)->GetLabel()), "Coated: (M1)");
}

TEST_F(ColorSpecTest, ASourceWithoutSpecificationsOffersAll)
{
    // The text does have an entry, but one without children: no buttons are made and the answer is
    // "all". A text with no entry at all is an error instead, as the next test shows.
    VDwxColorSpecDlg dialog(nullptr, wxID_ANY, "Empty = nothing\n");
    EXPECT_EQ(dialog.RadioButtons.GetCount(), 0);
    EXPECT_EQ(Str(dialog.GetSelectedSpec()), "all");
}

TEST_F(ColorSpecTest, ATextWithoutEntriesIsAnErrorAndLeavesNoWindow)
{
    // Counted before the constructor fails, so that a window left behind by a half-built dialog
    // would show up as a difference.
    const size_t windows = wxTopLevelWindows.GetCount();
    for (const char* text : {"", "# only a comment\n"})
    {
        EXPECT_EQ(ErrorCode([&] { VDwxColorSpecDlg dialog(nullptr, wxID_ANY, text); }), 7) << text;
        EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    }
}

TEST_F(ColorSpecTest, OKAnswersTheLibraryWithTheChoiceAndTheCloseBoxDoesNot)
{
    FakeAppLib library;
    library.Install();
    VDCommObject endpoint(tavik_test::FakeObjectId(3));
    const int64_t replyTo = tavik_test::FakeObjectId(40);
    // The third argument, the message's value, holds the id of the object that waits for the
    // answer; the reply below is addressed to it.
    const VDCommMessage request(5900, 0, replyTo, Request("ColorLab", {kCoated, kMatte}));

    // Picks the second button, so a reply that always carried the first record would not pass.
    AnswerWhenShown(true, 1);
    EXPECT_TRUE(VDwxRunColorSpecDialog(nullptr, request, endpoint));
    const auto replies = library.SentWithCode(MsgUIReply);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].TargetId, replyTo);
    EXPECT_EQ(replies[0].Value, 0);
    EXPECT_EQ(replies[0].Value2, 0);
    EXPECT_EQ(replies[0].Text, Str(kMatte));

    // Without this the reply to the first run would still be in the record and the check for no
    // reply would fail.
    library.ClearSent();
    AnswerWhenShown(false);
    EXPECT_FALSE(VDwxRunColorSpecDialog(nullptr, request, endpoint));
    EXPECT_TRUE(library.SentWithCode(MsgUIReply).empty());
}

TEST_F(ColorSpecTest, LooksRight)
{
    std::vector<VDString> records;
    // Only the fourth record has a spot ink count of 1, so both wordings appear in the picture;
    // the conditions alternate between M0 and M1.
    for (int i = 0; i < 12; ++i)
        records.push_back(DataBaseText({{"Name", VDString::Format("Paper %d", i + 1).c_str()},
                                        {"MC", i % 2 ? "M1" : "M0"},
                                        {"CIE", "D50 2"},
                                        {"SpotInks", i == 3 ? "1" : "0"}}));
    auto* dialog = new VDwxColorSpecDlg(nullptr, wxID_ANY, Request("ColorLab", records));
    dialog->Show();
    EXPECT_TRUE(tavik_test::SaveScreenshot(dialog, tavik_test::ScreenshotFolder() + "/ColorSpecDlg.png"));
    // Twelve choices do not fit: the panel scrolls down to the last one.
    EXPECT_GT(dialog->Panel->GetVirtualSize().y, dialog->Panel->GetClientSize().y);
    EXPECT_GE(dialog->Panel->GetVirtualSize().y, dialog->RadioButtons.GetAt(11)->GetRect().GetBottom());
    dialog->Destroy();
}
