// Ink channels, black point and ink limits of a black generation tab (here the device link's):
// the black point text read, channel rows, channel definition and ink split, and the rules that
// keep black point and ink limits consistent when the user changes one of them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/slider.h>

#include <gtk/gtk.h>

#include "controls/ControlAccessor.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "pages/VDwxInkChannels.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "WorkflowPageTestSupport.h"

using page_test::WorkflowWindow;
using W = VDwxTavik3Dlg;
namespace B = DLBlackGenIds;

TEST(InkChannels, BlackPointTextGivesModeValuesAndMaximumBlack)
{
    const struct
    {
        const char* text;
        int64_t value;
        int blackChannel;
        int mode;
        const char* values;
        int maxBlack;
    } cases[] = {
        {"0 0 0 95 Auto", 0, 3, 0, "0 0 0 95", 95},
        {"10  20 30 90 BalanceCMY Lmin", 0, 3, 2, "10 20 30 90", 90},
        {"10 20 30 90 Auto Lmin", 0, 3, 2, "10 20 30 90", 90},
        {"5 6 7 8 BalanceCMY", 0, 3, 1, "5 6 7 8", 8},
        {"10 20 30 40 77 Lock", 3, 4, 3, "10 20 30 40 77", 77},
        {"10 20 30 40 Lock", 3, 9, 3, "10 20 30 40", 0},
        {"10 20 30 40 Lock", 3, -1, 3, "10 20 30 40", 0},
        {"5 6 Lock", 0, 3, 3, "5 6", 0},
        {"0 0 0 100 Profile", 0, 3, 4, "0 0 0 100", 100},
        {"1 2 3 4", 0, 3, 0, "1 2 3 4", 4},
        {"Auto", 0, 3, 0, "", 0},
        {"1 2 3 99999999999 Lock", 0, 3, 3, "1 2 3 2147483647", INT_MAX},
        {"", 0, 3, 0, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const VDwxInkChannels::BlackPoint point =
            VDwxInkChannels::ReadBlackPoint(c.text, c.value, c.blackChannel);
        EXPECT_EQ(point.mode, c.mode);
        EXPECT_EQ(std::string(point.valuesText.c_str()), c.values);
        EXPECT_EQ(point.maxBlack, c.maxBlack);
    }
}

namespace
{
// The device-link pages with a CMYK destination described the way the library does.
class InkTab
{
public:
    InkTab()
    {
        w.Show(1);
        w.Show(2);
        dynamic_cast<wxBookCtrlBase*>(w.window->FindWindow(DLModeIds::Notebook))->SetSelection(2);
        const char* rows[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow",
                              "35 31 32\tBlack"};
        for (int row = 0; row < 4; ++row)
            w.Send(W::DeviceLink, MsgProfileOptions, 20, rows[row], row);
        w.Send(W::DeviceLink, MsgProfileChannelData, 0xf, "Active", 4);
        w.Send(W::DeviceLink, MsgProfileBlackPoint, 2, "0 1 2 3", 3);
        tavik_test::RunPendingEvents();
    }
    VDwxInkChannels& Ink() { return *w.window->PageLogic(W::DeviceLink).GetInkChannels(); }
    int Slider(int id) { return dynamic_cast<wxSlider*>(w.window->FindWindow(id))->GetValue(); }
    void Limits(const char* ink, const char* black)
    {
        w.Send(W::DeviceLink, MsgProfileMaxInk, 0, ink);
        w.Send(W::DeviceLink, MsgProfileMaxBlackInk, 0, black);
    }
    // What the last black settings sent: black point text, maximum ink, maximum black ink.
    std::vector<std::string> LastSent()
    {
        return {w.h.Last(MsgProfileBlackPoint).Text, w.h.Last(MsgProfileMaxInk).Text,
                w.h.Last(MsgProfileMaxBlackInk).Text};
    }

    WorkflowWindow w;
};
} // namespace

TEST(InkChannels, ChannelRowsBuildTheListInOrderAndRefuseGaps)
{
    InkTab tab;
    ASSERT_EQ(tab.Ink().GetChannelTexts().size(), 4u);
    EXPECT_EQ(tab.Ink().GetChannelTexts()[3], "35 31 32\tBlack");
    // A row beyond the list, or beyond the most channels, changes nothing.
    tab.w.Send(W::DeviceLink, MsgProfileOptions, 20, "1 2 3\tGap", 6);
    tab.w.Send(W::DeviceLink, MsgProfileOptions, 20, "1 2 3\tFar", 12);
    tab.w.Send(W::DeviceLink, MsgProfileOptions, 20, "1 2 3\tNegative", -1);
    EXPECT_EQ(tab.Ink().GetChannelTexts().size(), 4u);
    // Row 4 extends; row 0 starts the list again.
    tab.w.Send(W::DeviceLink, MsgProfileOptions, 20, "0 150 70\tGreen", 4);
    EXPECT_EQ(tab.Ink().GetChannelTexts().size(), 5u);
    tab.w.Send(W::DeviceLink, MsgProfileOptions, 20, "255 0 0\tRed", 0);
    ASSERT_EQ(tab.Ink().GetChannelTexts().size(), 1u);
    EXPECT_EQ(tab.Ink().GetChannelTexts()[0], "255 0 0\tRed");
}

TEST(InkChannels, DefinitionAndInkSplitTexts)
{
    InkTab tab;
    tab.w.Send(W::DeviceLink, MsgProfileChannelDefinition, 1, "Auto", 3);
    EXPECT_EQ(tab.w.h.Shows(B::DefinitionValue), "Auto");
    EXPECT_EQ(std::string(tab.Ink().GetBlackValuesText().c_str()), "0 1 2 3");
    tab.w.Send(W::DeviceLink, MsgProfileChannelDefinition, 1, "auto", 2);
    EXPECT_EQ(tab.w.h.Shows(B::DefinitionValue), "Manual");
    EXPECT_EQ(std::string(tab.Ink().GetBlackValuesText().c_str()), "auto");
    EXPECT_EQ(tab.Ink().GetBlackChannel(), 2);
    tab.w.Send(W::DeviceLink, MsgProfileChannelData, 0, "AutoInkSplit");
    EXPECT_EQ(tab.w.h.Shows(B::CombinableValue), "Manual");
    tab.w.Send(W::DeviceLink, MsgProfileChannelData, 1, "AutoInkSplit");
    EXPECT_EQ(tab.w.h.Shows(B::CombinableValue), "Auto");
}

namespace
{
void CountNotice(int* count)
{
    ++*count;
}

// Counts every property change of the toolkit's widgets of a window and its children.
void WatchWidgets(wxWindow* window, int* count)
{
    if (GtkWidget* widget = window->GetHandle())
        g_signal_connect_swapped(widget, "notify", G_CALLBACK(CountNotice), count);
    for (wxWindow* child : window->GetChildren())
        WatchWidgets(child, count);
}

void UnwatchWidgets(wxWindow* window, int* count)
{
    if (GtkWidget* widget = window->GetHandle())
        g_signal_handlers_disconnect_by_data(widget, count);
    for (wxWindow* child : window->GetChildren())
        UnwatchWidgets(child, count);
}
} // namespace

// A refresh announces the profiles, channels, black point and ink limits the pages already
// show: no widget of the window changes, not even for a moment within the batch (the profiles'
// colour-space labels are blanked by the list refill and named again by the selection).
TEST(InkChannels, ARepeatedAnnouncementChangesNoControl)
{
    InkTab tab;
    const int64_t object = tab.w.Object(W::DeviceLink);
    std::vector<VDCommMessage> refresh;
    const char* profiles = "--[RGB]\nStand-in RGB\nScreen\n--[CMYK]\nStand-in CMYK\nPress";
    refresh.emplace_back(MsgSourceProfile, object, -5, profiles, 0);
    refresh.emplace_back(MsgSourceProfile, object, 2, "", 0x52474220);
    refresh.emplace_back(MsgDestinationProfile, object, -5, profiles, 0);
    refresh.emplace_back(MsgDestinationProfile, object, 5, "", 0x434D594B);
    const char* rows[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"};
    for (int row = 0; row < 4; ++row)
        refresh.emplace_back(MsgProfileOptions, object, 20, rows[row], row);
    refresh.emplace_back(MsgProfileChannelData, object, 0xf, "Active", 4);
    refresh.emplace_back(MsgProfileChannelData, object, 1, "AutoInkSplit", 0);
    refresh.emplace_back(MsgProfileChannelDefinition, object, 1, "Auto", 3);
    refresh.emplace_back(MsgProfileBlackPoint, object, 2, "0 0 0 100", 3);
    refresh.emplace_back(MsgProfileBlackPoint, object, 0, "0 0 0 95 Auto", 1);
    refresh.emplace_back(MsgProfileBlackPoint, object, 1, "Black point note", 0);
    refresh.emplace_back(MsgProfileMaxInk, object, 0, "300", 0);
    refresh.emplace_back(MsgProfileMaxBlackInk, object, 0, "280", 0);
    auto send = [&]
    {
        for (const VDCommMessage& message : refresh)
            tab.w.h.library.SendToUI(message);
        tavik_test::RunPendingEvents();
    };
    send();
    EXPECT_EQ(tab.Slider(B::MaxInkSlider), 300);
    EXPECT_EQ(tab.w.h.Shows(B::BlackPointNote), "Black point note");
    EXPECT_EQ(tab.w.h.Shows(DLProfilesIds::SourceSpaceText), "RGB");
    EXPECT_EQ(tab.w.h.Shows(DLProfilesIds::DestinationSpaceText), "CMYK");

    wxWindow* page = tab.w.window;
    int notices = 0;
    WatchWidgets(page, &notices);
    send();
    UnwatchWidgets(page, &notices);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(tab.Slider(B::MaxInkSlider), 300);
    EXPECT_EQ(tab.Slider(B::MaxBlackInkSlider), 280);
}

// Lowering the ink pulls the black ink down, raising the black ink raises the ink; a field may
// hold less than its slider can show, and counts as the slider's least value.
TEST(InkChannels, InkLimitsStayConsistent)
{
    InkTab tab;
    tab.w.Send(W::DeviceLink, MsgProfileBlackPoint, 0, "10 20 30 90 Auto", 1);
    tab.Limits("320", "300");
    const struct
    {
        int control;
        int value;
        int ink, black;
    } cases[] = {
        {B::MaxInkSlider, 260, 260, 260},
        {B::MaxBlackInkSlider, 330, 330, 330},
        {B::MaxBlackInkSlider, 240, 330, 240},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(tab.w.h.Adjust(c.control, c.value));
        EXPECT_EQ(tab.Slider(B::MaxInkSlider), c.ink);
        EXPECT_EQ(tab.Slider(B::MaxBlackInkSlider), c.black);
        EXPECT_EQ(tab.w.h.Shows(B::MaxInkField), std::to_string(c.ink));
        EXPECT_EQ(tab.w.h.Shows(B::MaxBlackInkField), std::to_string(c.black));
        EXPECT_EQ(tab.LastSent()[1], std::to_string(c.ink));
        EXPECT_EQ(tab.LastSent()[2], std::to_string(c.black));
    }
    ASSERT_TRUE(tab.w.h.Type(B::MaxInkField, "50"));
    ASSERT_TRUE(tab.w.h.PressEnter(B::MaxInkField));
    EXPECT_EQ(tab.w.h.Shows(B::MaxInkField), "100");
    EXPECT_EQ(tab.Slider(B::MaxInkSlider), 100);
    EXPECT_EQ(tab.LastSent()[1], "100");
    EXPECT_EQ(tab.LastSent()[2], "100");
}

// Without custom values there is nothing to bound the black ink by: it is sent as shown.
TEST(InkChannels, BlackInkWithoutCustomValuesIsNotClamped)
{
    InkTab tab;
    tab.Limits("400", "230");
    ASSERT_TRUE(tab.w.h.Adjust(B::MaxBlackInkSlider, 310));
    EXPECT_EQ(tab.LastSent()[2], "310");
    EXPECT_EQ(tab.Slider(B::MaxBlackInkSlider), 310);
}

// In custom mode the values must add up to the black ink: the difference is spread over the
// coloured channels, a third, a half, then the rest, starting at channel (black ink) mod 3.
TEST(InkChannels, CustomValuesFollowTheBlackInk)
{
    InkTab tab;
    tab.w.Send(W::DeviceLink, MsgProfileBlackPoint, 0, "10 20 30 90 Lock", 1);
    ASSERT_EQ(tab.w.h.Control(B::BlackPointChoice).GetInt(), 3);
    tab.Limits("300", "150");
    ASSERT_TRUE(tab.w.h.Adjust(B::MaxBlackInkSlider, 160));
    const auto sent = tab.LastSent();
    EXPECT_EQ(sent[0], "13 24 33 90 Lock");
    EXPECT_EQ(sent[2], "160");
    auto* custom = dynamic_cast<VDwxCustomBlackPointControl*>(tab.w.window->FindWindow(B::CustomBlackPoint));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(std::string(custom->GetText().c_str()), "13 24 33 90");

    // Past what the channels can take, the black ink becomes their sum.
    ASSERT_TRUE(tab.w.h.Adjust(B::MaxBlackInkSlider, 390));
    EXPECT_EQ(tab.LastSent()[0], "100 100 100 90 Lock");
    EXPECT_EQ(tab.LastSent()[2], "390");
    EXPECT_EQ(tab.Slider(B::MaxBlackInkSlider), 390);
}

TEST(InkChannels, MaximumBlackSetsTheBlackChannel)
{
    InkTab tab;
    tab.w.Send(W::DeviceLink, MsgProfileBlackPoint, 0, "10 20 30 90 Lock", 1);
    tab.w.Send(W::DeviceLink, MsgCommandState, MsgProfileBlackPoint, "1", 1);
    tab.Limits("300", "150");
    ASSERT_TRUE(tab.w.h.Adjust(B::MaxBlackSlider, 60));
    EXPECT_EQ(tab.w.h.Shows(B::MaxBlackField), "60");
    EXPECT_EQ(tab.LastSent()[0], "10 20 30 60 Lock");
    EXPECT_EQ(tab.w.window->blackSettingsIds.back(), B::MaxBlackSlider);
}

// The channel settings show the tab's channels modally; a close from the library while they are
// shown ends the dialog first, and the window takes the close only after the dialog's loop.
TEST(InkChannels, CloseDuringTheChannelSettingsEndsTheDialogFirst)
{
    InkTab tab;
    VDwxChannelSettingsDialog* seen = nullptr;
    bool closeHandled = false;
    tab.w.window->CallAfter(
        [&]
        {
            seen = VDwxInkChannels::ShownDialog();
            tab.w.window->HandleMessage(VDCommMessage(MsgCloseApp, 0, 0, VDString(), 0));
            closeHandled = true;
        });
    tavik_test::ExpectModalDialog();
    tab.Ink().OpenChannelSettings(0, "DLChannelSettingsHelp");
    EXPECT_TRUE(closeHandled);
    ASSERT_NE(seen, nullptr) << "the dialog was shown";
    EXPECT_EQ(seen->GetHelpKey(), "DLChannelSettingsHelp");
    EXPECT_EQ(VDwxInkChannels::ShownDialog(), nullptr);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(tab.w.window->GetCurrentPage(), 2);
}
