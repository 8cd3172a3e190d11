// The ink-saving pages: the black point text both ways, the tolerance in half steps, the
// preserve bits, the custom exceptions, deleting a set, the save flags.
#include <gtest/gtest.h>

#include <wx/choice.h>

#include "PageChecks.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "pages/SaveInkPageLogic.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;

namespace
{
// The save-ink logic with the custom exceptions dialog answered by the test.
class ScriptedSaveInk : public SaveInkPageLogic
{
public:
    using SaveInkPageLogic::SaveInkPageLogic;
    bool accept = false;
    VDString answer;
    // The program's own dialog instead of the script.
    bool realDialog = false;

protected:
    bool EditCustomExceptions(VDString& text) override
    {
        if (realDialog)
            return SaveInkPageLogic::EditCustomExceptions(text);
        if (accept)
            text = answer;
        else
            text = "changed by the user, then cancelled";
        return accept;
    }
};

ScriptedSaveInk* scripted = nullptr;

std::unique_ptr<WorkflowWindow> NewWindow(int page)
{
    std::unique_ptr<WorkflowWindow> w(new WorkflowWindow(
        [](W& window, W::Workflow workflow) -> VDwxWorkflowPageLogic*
        {
            if (workflow != W::SaveInk)
                return nullptr;
            scripted = new ScriptedSaveInk(window, workflow);
            return scripted;
        }));
    w->Show(12);
    if (page != 12)
        w->Show(page);
    return w;
}

void SendSets(WorkflowWindow& w, std::initializer_list<std::pair<int64_t, const char*>> entries,
              int64_t selected)
{
    w.Send(W::SaveInk, MsgProfileConfigurations, 0, "", -2);
    for (const auto& entry : entries)
        w.Send(W::SaveInk, MsgProfileConfigurations, entry.first, entry.second, -1);
    w.Send(W::SaveInk, MsgProfileConfigurations, selected, "", 0);
}
} // namespace

TEST(SaveInkPages, BlackPointTextIsParsed)
{
    const struct
    {
        const char* text;
        int blackPoint, maxInk;
    } cases[] = {{"320 BalanceCMY", 1, 320}, {"450Profile", 2, 400},   {"-5", 0, 0}, {"Auto", 0, 0},
                 {"280,5 Auto", 0, 280},     {"1e30 Profile", 2, 400}, {"", 0, 0},   {"x Profile", 2, 0}};
    for (const auto& c : cases)
    {
        const auto parsed = SaveInkPageLogic::ParseBlackPoint(c.text);
        EXPECT_EQ(parsed.blackPoint, c.blackPoint) << c.text;
        EXPECT_EQ(parsed.maxInk, c.maxInk) << c.text;
    }
}

// 4151 sets the choice and the ink without an echo; the preserve-secondaries box is usable
// below 200 only.
TEST(SaveInkPages, BlackPointArrivesWithoutEcho)
{
    auto w = NewWindow(13);
    const struct
    {
        const char* text;
        int item;
        const char* field;
        bool secondaries;
    } cases[] = {{"320 BalanceCMY", 1, "320", false},
                 {"450Profile", 2, "400", false},
                 {"-5", 0, "0", true},
                 {"150 Auto", 0, "150", true}};
    for (const auto& c : cases)
    {
        w->Send(W::SaveInk, MsgProfileMaxInk, 0, c.text);
        EXPECT_EQ(w->h.Control(SIModeIds::BlackPointChoice).GetInt(), c.item) << c.text;
        EXPECT_EQ(w->h.Shows(SIModeIds::MaxInkField), c.field) << c.text;
        EXPECT_EQ(w->h.Control(SIModeIds::PreserveSecondariesCheck).IsEnabled(), c.secondaries) << c.text;
    }
    EXPECT_TRUE(w->h.Received(MsgProfileMaxInk).empty());
}

// The user's ink with Profile chosen is no longer the profile's: Custom (BalanceCMY) goes out.
TEST(SaveInkPages, MovingTheInkSliderLeavesProfile)
{
    auto w = NewWindow(13);
    w->Send(W::SaveInk, MsgProfileMaxInk, 0, "300 Profile");
    ASSERT_TRUE(w->h.Adjust(SIModeIds::MaxInkSlider, 320));
    EXPECT_EQ(w->h.Last(MsgProfileMaxInk).Text, "320 BalanceCMY");
    EXPECT_EQ(w->h.Control(SIModeIds::BlackPointChoice).GetInt(), 1);
    EXPECT_EQ(w->h.Shows(SIModeIds::MaxInkField), "320");
    // The choice alone keeps the ink.
    ASSERT_TRUE(w->h.Choose(SIModeIds::BlackPointChoice, 0));
    EXPECT_EQ(w->h.Last(MsgProfileMaxInk).Text, "320 Auto");
}

// 4283: the tolerance in half steps, limited to the slider before it becomes a position.
TEST(SaveInkPages, ToleranceInHalfSteps)
{
    auto w = NewWindow(13);
    const struct
    {
        const char* text;
        int slider;
        const char* field;
    } cases[] = {
        {"2.5", 5, "2.5"}, {"1,5", 3, "1.5"}, {"9", 10, "5.0"}, {"-3", 0, "0.0"}, {"1e300", 10, "5.0"}};
    for (const auto& c : cases)
    {
        w->Send(W::SaveInk, MsgSaveInkTolerance, 0, c.text);
        EXPECT_EQ(w->h.Control(SIModeIds::ToleranceSlider).GetInt(), c.slider) << c.text;
        EXPECT_EQ(w->h.Shows(SIModeIds::ToleranceField), c.field) << c.text;
    }
    ASSERT_TRUE(w->h.Adjust(SIModeIds::ToleranceSlider, 3));
    EXPECT_EQ(w->h.Last(MsgSaveInkTolerance).Text, "1.5");
    EXPECT_EQ(w->h.Shows(SIModeIds::ToleranceField), "1.5");
    EXPECT_EQ(w->h.Received(MsgSaveInkTolerance).size(), 1u) << "the field's new text is no second change";
}

// Preserve bits both ways; an availability bit that is clear also unchecks its box.
TEST(SaveInkPages, PreserveBits)
{
    auto w = NewWindow(13);
    w->Send(W::SaveInk, MsgSaveInkPreserveBits, 5);
    EXPECT_TRUE(w->h.Control(SIModeIds::Preserve0BlackCheck).GetBool());
    EXPECT_FALSE(w->h.Control(SIModeIds::PreserveSkinTonesCheck).GetBool());
    EXPECT_TRUE(w->h.Control(SIModeIds::PreserveSecondariesCheck).GetBool());
    w->Send(W::SaveInk, MsgCommandState, MsgSaveInkPreserveBits, "1", 3);
    EXPECT_FALSE(w->h.Control(SIModeIds::PreserveSecondariesCheck).IsEnabled());
    EXPECT_FALSE(w->h.Control(SIModeIds::PreserveSecondariesCheck).GetBool());
    ASSERT_TRUE(w->h.Click(SIModeIds::PreserveSkinTonesCheck));
    EXPECT_EQ(w->h.Last(MsgSaveInkPreserveBits).Value, 3);
}

// A cancelled dialog changes nothing and sends nothing; an accepted one replaces the text,
// checks the box and sends it.
TEST(SaveInkPages, CustomExceptions)
{
    auto w = NewWindow(13);
    w->Send(W::SaveInk, MsgDeviceLinkCustomExceptions, 1, "Skin\t10 20 30 0\t1", 1);
    ASSERT_TRUE(w->h.Control(SIModeIds::CustomExceptionsCheck).GetBool());
    scripted->accept = false;
    ASSERT_TRUE(w->h.Click(SIModeIds::CustomExceptionsEditButton));
    EXPECT_TRUE(w->h.Received(MsgDeviceLinkCustomExceptions).empty());
    EXPECT_EQ(scripted->GetCustomExceptions(), "Skin\t10 20 30 0\t1");
    EXPECT_TRUE(w->h.Control(SIModeIds::CustomExceptionsCheck).GetBool());

    scripted->accept = true;
    scripted->answer = "";
    ASSERT_TRUE(w->h.Click(SIModeIds::CustomExceptionsEditButton));
    EXPECT_EQ(w->h.Last(MsgDeviceLinkCustomExceptions).Value, 1);
    EXPECT_EQ(w->h.Last(MsgDeviceLinkCustomExceptions).Value2, 0);
    EXPECT_FALSE(w->h.Control(SIModeIds::CustomExceptionsCheck).GetBool());

    // A library that takes the exceptions away unchecks the box.
    w->Send(W::SaveInk, MsgDeviceLinkCustomExceptions, 1, "Sky\t1 2 3 4\t1", 1);
    w->Send(W::SaveInk, MsgCommandState, MsgDeviceLinkCustomExceptions, "0");
    EXPECT_FALSE(w->h.Control(SIModeIds::CustomExceptionsCheck).GetBool());
    EXPECT_FALSE(w->h.Control(SIModeIds::CustomExceptionsEditButton).IsEnabled());
}

// The dialog the edit button opens stands centred on the window, not on the screen.
TEST(SaveInkPages, CustomExceptionsDialogOpensCentredOnTheWindow)
{
    auto w = NewWindow(13);
    w->Send(W::SaveInk, MsgDeviceLinkCustomExceptions, 1, "Skin\t10 20 30 0\t1", 1);
    scripted->realDialog = true;
    // Off the screen's centre, so that centring on the screen shows.
    w->h.TopLevel()->Move(10, 10);
    tavik_test::RunPendingEvents();
    // Focused first: the dialog's watch is polled from the event queue, which the focus change
    // would run dry.
    ASSERT_TRUE(w->h.Focus(SIModeIds::CustomExceptionsEditButton));
    wxRect shown;
    tavik_test::OnNextModalDialog(
        [&](wxDialog& dialog)
        {
            shown = dialog.GetScreenRect();
            dialog.EndModal(wxID_CANCEL);
        });
    ASSERT_TRUE(w->h.Click(SIModeIds::CustomExceptionsEditButton));
    ASSERT_FALSE(shown.IsEmpty()) << "no dialog";
    const wxRect owner = w->h.TopLevel()->GetScreenRect();
    EXPECT_NEAR(shown.x + shown.width / 2, owner.x + owner.width / 2, 2);
    EXPECT_NEAR(shown.y + shown.height / 2, owner.y + owner.height / 2, 2);
    // Cancelled: nothing changed.
    EXPECT_EQ(scripted->GetCustomExceptions(), "Skin\t10 20 30 0\t1");
}

// Deleting the only set sends the delete and selects nothing (never the deleted set again);
// deleting the first of two selects the one below.
TEST(SaveInkPages, DeletingASet)
{
    auto w = NewWindow(13);
    SendSets(*w, {{-2, "--[Custom]"}, {100, "Mine"}}, 100);
    w->Send(W::SaveInk, MsgCommandState, MsgProfileConfigurations, "1", 2);
    ASSERT_TRUE(w->h.Click(SIModeIds::DeleteButton));
    auto sent = w->h.Received(MsgProfileConfigurations);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Value, 100);
    EXPECT_EQ(sent[0].Value2, 2);

    w->h.ClearReceived();
    SendSets(*w, {{-2, "--[Custom]"}, {100, "Mine"}, {101, "Yours"}}, 100);
    ASSERT_TRUE(w->h.Click(SIModeIds::DeleteButton));
    sent = w->h.Received(MsgProfileConfigurations);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Value, 101);
    EXPECT_EQ(sent[1].Value2, 0);
}

// Save on page 14: report shown 2, checked 8 more; hidden nothing. The profile combo sends
// both sides on a choice, and the library's answer for either side shows in the one field.
TEST(SaveInkPages, SaveFlagsAndProfile)
{
    auto w = NewWindow(14);
    w->h.Type(SISaveIds::NameField, "Less Ink");
    const struct
    {
        bool shown, checked;
        int64_t flags;
    } cases[] = {{true, false, 2}, {true, true, 10}, {false, true, 0}};
    for (const auto& c : cases)
    {
        w->h.Control(SISaveIds::ProfileReportCheck).Show(c.shown);
        w->h.Control(SISaveIds::ProfileReportCheck).SetBool(c.checked);
        w->window->EnablePageControl(MainIds::NextButton, true);
        ASSERT_TRUE(w->h.Click(MainIds::NextButton));
        EXPECT_EQ(w->h.Last(MsgCalculateSave).Value2, c.flags);
        EXPECT_EQ(w->h.Last(MsgCalculateSave).Text, "Less Ink");
    }
    w->Show(12);
    w->Send(W::SaveInk, MsgSourceProfile, -5, "Coated\nUncoated");
    ASSERT_TRUE(w->h.Choose(SIProfilesIds::ProfileCombo, 1));
    EXPECT_EQ(w->h.Last(MsgSourceProfile).Value, 1);
    EXPECT_EQ(w->h.Last(MsgDestinationProfile).Value, 1);
}

// The three pages as pictured: every control whole and in place, no text cut, and what the
// library sent is what they show.
TEST(SaveInkPages, PicturedPagesShowTheirValuesWithEveryControlWhole)
{
    auto w = NewWindow(12);
    w->Send(W::SaveInk, MsgSourceProfile, -5, "Coated CMYK\nUncoated CMYK");
    w->Send(W::SaveInk, MsgSourceProfile, 0);
    SendSets(*w, {{-1, "--[Factory]"}, {1, "Default"}, {-2, "--[Custom]"}, {100, "My Setting"}}, 1);
    w->h.Screenshot("SaveInkProfile");
    tavik_test::ExpectControlsInPlace(w->window);
    EXPECT_EQ(w->h.Shows(SIProfilesIds::ProfileCombo), "Coated CMYK");
    w->Show(13);
    w->Send(W::SaveInk, MsgProfileMaxInk, 0, "300 Auto");
    w->Send(W::SaveInk, MsgSaveInkTolerance, 0, "1.5");
    w->Send(W::SaveInk, MsgSaveInkPreserveBits, 1);
    w->Send(W::SaveInk, MsgProfileBlackPoint, 1, "The printer profile allows at most 300% ink.");
    w->h.Screenshot("SaveInkSettings");
    tavik_test::ExpectControlsInPlace(w->window);
    w->Show(14);
    w->Send(W::SaveInk, MsgProfileResultName, 0, "Ink Saving");
    w->h.Screenshot("SaveInkSave");
    tavik_test::ExpectControlsInPlace(w->window);
    EXPECT_EQ(w->h.Shows(SISaveIds::NameField), "Ink Saving");
}
