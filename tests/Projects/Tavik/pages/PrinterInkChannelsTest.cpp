// The ink channels, black point and ink limits on the printer pages: the library's channel
// description reaches page 8's black generation tab, page 9's black point and page 10's
// summary; the user's changes go to the printer object; the channel count decides the
// multicolour variants of the save page.
#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/slider.h>

#include "WorkflowPageTestSupport.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "pages/PrinterPageLogic.h"
#include "pages/VDwxInkChannels.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;
namespace B = ICCBlackGenIds;
namespace R = ICCRGBIds;
namespace Q = ICCReprofilerIds;
namespace S = ICCSaveIds;

namespace
{
const W::Workflow P = W::PrinterProfile;
const int64_t kRgb = 0x52474220;
const int64_t kCmyk = 0x434D594B;

// The printer pages with a CMYK printer's channels described the way the library does.
class PrinterInk
{
public:
    explicit PrinterInk(int64_t space = kCmyk)
    {
        w.Show(7);
        w.Send(P, MsgWindowCommand, space, "TavikPrinterColorSpace");
        w.Show(space == kRgb ? 9 : 8);
        if (space != kRgb)
            dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(ICCCMYKIds::Notebook))->SetSelection(1);
        const char* rows[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow",
                              "35 31 32\tBlack"};
        for (int row = 0; row < 4; ++row)
            w.Send(P, MsgProfileOptions, 20, rows[row], row);
        w.Send(P, MsgProfileChannelData, 0xf, "Active", 4);
        w.Send(P, MsgProfileBlackPoint, 2, "0 1 2 3", 3);
        for (int32_t code :
             {MsgProfileBlackPoint, MsgProfileMaxInk, MsgProfileMaxBlackInk, MsgProfileChannelMaxBlack})
            w.Send(P, MsgCommandState, code, "1");
        tavik_test::RunPendingEvents();
    }
    int Slider(int id) { return dynamic_cast<wxSlider*>(w.window->FindWindow(id))->GetValue(); }
    bool Enabled(int id) { return w.h.Control(id).IsEnabled(); }

    WorkflowWindow w;
};
} // namespace

// What the library announces shows on every page that repeats it, and goes nowhere back.
TEST(PrinterInkChannels, AnnouncementsReachPagesEightAndTenWithoutEcho)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.h.ClearReceived();
    w.Send(P, MsgProfileBlackPoint, 0, "10 20 30 95 BalanceCMY Lmin", 1);
    w.Send(P, MsgProfileBlackPoint, 1, "L* 4.2");
    w.Send(P, MsgProfileMaxInk, 0, "280.7");
    w.Send(P, MsgProfileMaxBlackInk, 0, "260");
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(w.h.library.Sent().empty());

    EXPECT_EQ(w.h.Control(B::BlackPointChoice).GetInt(), 2);
    EXPECT_EQ(w.h.Shows(B::MaxBlackField), "95");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackValue), "95");
    EXPECT_EQ(ink.Slider(B::MaxInkSlider), 280);
    EXPECT_EQ(w.h.Shows(Q::MaxInkValue), "280");
    EXPECT_EQ(w.h.Shows(B::MaxBlackInkField), "260");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackInkValue), "260");
    for (int id : {B::BlackPointNote, R::BlackPointText, Q::BlackPointText})
        EXPECT_EQ(w.h.Shows(id), "L* 4.2") << id;
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(w.window->FindWindow(B::ChannelSelect));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->GetChannelCount(), 4);
    EXPECT_EQ(std::string(channels->GetValuesText().c_str()), "10 20 30 95");

    // The maximum black of its own message moves the tab's pair and page 10's summary.
    w.Send(P, MsgProfileChannelMaxBlack, 90);
    EXPECT_EQ(ink.Slider(B::MaxBlackSlider), 90);
    EXPECT_EQ(w.h.Shows(B::MaxBlackField), "90");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackValue), "90");
    w.Send(P, MsgProfileChannelMaxBlack, int64_t(1) << 40); // beyond an int: ignored
    EXPECT_EQ(w.h.Shows(B::MaxBlackField), "90");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackValue), "90");
    EXPECT_TRUE(w.h.Control(Q::MaxInkValue).IsShown());
}

// Page 10's summary says the maximum black that page 8 holds, however it got there: a black
// point text without a black value, the library's own maximum black after it, the user's slider.
TEST(PrinterInkChannels, PageTenSummarisesTheMaximumBlackOfPageEight)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.Send(P, MsgProfileBlackPoint, 0, "0 0 0 Auto", 1);
    w.Send(P, MsgProfileChannelMaxBlack, 95);
    EXPECT_EQ(w.h.Shows(B::MaxBlackField), "95");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackValue), "95");

    ASSERT_TRUE(w.h.Adjust(B::MaxBlackSlider, 80));
    EXPECT_EQ(w.h.Shows(B::MaxBlackField), "80");
    EXPECT_EQ(w.h.Shows(Q::MaxBlackValue), "80");
}

// An RGB printer's black point is its own choice on page 9; its ink limits are not repeated on
// page 10.
TEST(PrinterInkChannels, RgbPrinterBlackPointIsOneOfThreeTexts)
{
    PrinterInk ink(kRgb);
    auto& w = ink.w;
    const struct
    {
        const char* text;
        int item;
    } shown[] = {{"0 0 0 95 BalanceCMY Lmin", 2}, {"0 0 0 Auto", 0}, {"0 0 0 BalanceCMY", 1}, {"0 0 0", 0}};
    for (const auto& c : shown)
    {
        w.Send(P, MsgProfileBlackPoint, 0, c.text, 1);
        EXPECT_EQ(w.h.Control(R::BlackPointChoice).GetInt(), c.item) << c.text;
    }
    EXPECT_EQ(w.h.Control(B::BlackPointChoice).GetInt(), 0) << "page 8 keeps its own";

    const char* sent[] = {"0 0 0 Auto", "0 0 0 BalanceCMY", "0 0 0 BalanceCMY Lmin"};
    for (int item : {2, 0, 1})
    {
        w.h.ClearReceived();
        ASSERT_TRUE(w.h.Choose(R::BlackPointChoice, item));
        ASSERT_EQ(w.h.Received(MsgProfileBlackPoint).size(), 1u);
        EXPECT_EQ(w.h.Last(MsgProfileBlackPoint).Text, sent[item]);
    }

    w.Send(P, MsgProfileMaxBlackInk, 0, "300");
    for (int id : {Q::MaxInkLabel, Q::MaxInkValue, Q::MaxBlackInkValue, Q::MaxBlackValue})
        EXPECT_FALSE(w.h.Control(id).IsShown()) << id;
}

// Each availability covers its own row; the channels can be chosen while the ink limit can.
TEST(PrinterInkChannels, AvailabilitiesAndTheChannelArea)
{
    PrinterInk ink;
    auto& w = ink.w;
    const struct
    {
        int32_t code;
        int ids[3];
    } rows[] = {{MsgProfileBlackPoint, {B::BlackPointLabel, B::BlackPointChoice, B::CustomLabel}},
                {MsgProfileMaxInk, {B::MaxInkLabel, B::MaxInkSlider, B::MaxInkField}},
                {MsgProfileMaxBlackInk, {B::MaxBlackInkLabel, B::MaxBlackInkSlider, B::MaxBlackInkField}},
                {MsgProfileChannelMaxBlack, {B::MaxBlackLabel, B::MaxBlackSlider, B::MaxBlackField}}};
    for (const auto& row : rows)
    {
        for (const char* state : {"0", "1"})
        {
            w.Send(P, MsgCommandState, row.code, state);
            for (int id : row.ids)
                EXPECT_EQ(ink.Enabled(id), *state == '1') << row.code << " " << id;
        }
    }

    // The channel area follows the maximum ink after the black point's or the multicolour
    // mode's availability, not at once.
    w.Send(P, MsgCommandState, MsgProfileMaxInk, "0");
    EXPECT_TRUE(ink.Enabled(B::ChannelSelect));
    w.Send(P, MsgCommandState, MsgProfileMultiColorMode, "1");
    EXPECT_FALSE(ink.Enabled(B::ChannelSelect));
    EXPECT_FALSE(ink.Enabled(B::ChannelsLabel));
    w.Send(P, MsgCommandState, MsgProfileMaxInk, "1");
    w.Send(P, MsgCommandState, MsgProfileBlackPoint, "1");
    EXPECT_TRUE(ink.Enabled(B::ChannelSelect));
    EXPECT_TRUE(ink.Enabled(B::ChannelsLabel));
}

// The user's ink limits keep their rule and go to the printer object, the black point choice
// too; the other workflow's tab is untouched.
TEST(PrinterInkChannels, UserChangesGoToThePrinterObject)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.Send(P, MsgProfileBlackPoint, 0, "10 20 30 90 Auto", 1);
    w.Send(P, MsgProfileMaxInk, 0, "320");
    w.Send(P, MsgProfileMaxBlackInk, 0, "300");
    w.h.ClearReceived();
    w.window->blackSettingsIds.clear();

    ASSERT_TRUE(w.h.Adjust(B::MaxInkSlider, 250));
    EXPECT_EQ(ink.Slider(B::MaxBlackInkSlider), 250);
    EXPECT_EQ(w.h.Last(MsgProfileMaxInk).Text, "250");
    EXPECT_EQ(w.h.Last(MsgProfileMaxBlackInk).Text, "250");
    EXPECT_EQ(w.h.Last(MsgProfileMaxInk).TargetId, w.window->GetWorkflowObject(P));

    ASSERT_TRUE(w.h.Type(B::MaxBlackInkField, "330"));
    EXPECT_EQ(w.h.Last(MsgProfileMaxBlackInk).Text, "250") << "typing alone sends nothing";
    ASSERT_TRUE(w.h.PressEnter(B::MaxBlackInkField));
    EXPECT_EQ(w.h.Last(MsgProfileMaxInk).Text, "330");
    EXPECT_EQ(w.h.Last(MsgProfileMaxBlackInk).Text, "330");

    ASSERT_TRUE(w.h.Choose(B::BlackPointChoice, 1));
    EXPECT_EQ(w.h.Last(MsgProfileBlackPoint).TargetId, w.window->GetWorkflowObject(P));
    // The field may be committed again when it loses the focus to the choice.
    const std::vector<int>& ids = w.window->blackSettingsIds;
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids.front(), B::MaxInkSlider);
    EXPECT_EQ(ids[1], B::MaxBlackInkField);
    EXPECT_EQ(ids.back(), B::BlackPointChoice);
}

// The channel settings open with the printer's channels and its own help.
TEST(PrinterInkChannels, ChannelSettingsOpenWithThePrintersChannels)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.window->EnablePageControl(B::ChannelSettingsButton, true);
    VDwxChannelSettingsDialog* seen = nullptr;
    VDString help;
    // The dialog is modal: it is looked at and closed from the idle time of its own loop.
    auto closer = [&](wxIdleEvent& event)
    {
        event.Skip();
        VDwxChannelSettingsDialog* shown = VDwxInkChannels::ShownDialog();
        if (shown && !seen)
        {
            seen = shown;
            help = shown->GetHelpKey();
            shown->EndModal(wxID_CANCEL);
        }
    };
    wxTheApp->Bind(wxEVT_IDLE, closer);
    tavik_test::ExpectModalDialog();
    w.h.Click(B::ChannelSettingsButton);
    wxTheApp->Unbind(wxEVT_IDLE, closer);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(help, "ICCChannelSettingsHelp");
    EXPECT_EQ(VDwxInkChannels::ShownDialog(), nullptr);
}

// The save page offers 3CLR variants and sets 0x2000 for a printer of exactly four channels.
TEST(PrinterInkChannels, FourChannelPrinterGivesTheFourChannelFlag)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.Show(11);
    for (int sub : {9, 10, 11, 12})
        w.Send(P, MsgCommandState, MsgProfileOptions, "1", sub);
    w.h.Click(S::MulticolorVariantsCheck);
    w.h.Click(S::Variant4CLRCheck);
    auto& logic = dynamic_cast<PrinterPageLogic&>(w.window->PageLogic(P));
    EXPECT_EQ(logic.FollowupFlags() & 0xE000, 0x2000);
    w.window->UpdateFollowupActions(11);
    EXPECT_EQ(w.h.Shows(S::MulticolorVariantsCheck), "Create 3CLR profile variants");
    EXPECT_TRUE(w.h.Screenshot("PrinterSaveFourChannels"));
}

TEST(PrinterInkChannels, Screenshot)
{
    PrinterInk ink;
    auto& w = ink.w;
    w.Send(P, MsgProfileBlackPoint, 0, "0 0 0 95 Auto", 1);
    w.Send(P, MsgProfileBlackPoint, 1, "L* 3.1 (Auto)");
    w.Send(P, MsgProfileMaxInk, 0, "300");
    w.Send(P, MsgProfileMaxBlackInk, 0, "300");
    w.Send(P, MsgProfileChannelDefinition, 0, "Auto", 3);
    w.Send(P, MsgProfileChannelData, 1, "AutoInkSplit");
    w.Send(P, MsgCommandState, MsgProfileMultiColorMode, "1");
    EXPECT_TRUE(w.h.Screenshot("PrinterBlackGenerationChannels"));
}
