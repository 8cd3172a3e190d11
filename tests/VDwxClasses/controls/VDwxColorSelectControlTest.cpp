// The row of channel colour buttons: what it shows of the library's channel messages, what
// a click sends, and how its values and descriptions are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "LayoutTestSupport.h"
#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/VDwxColorSelectControl.h"

using tavik_test::FakeObjectId;
using tavik_test::PageHarness;

namespace
{
// The workflow object's id, given to the control in SetUp; channel messages must carry it, or 0
// for everybody, to be taken.
const int64_t kObject = FakeObjectId(7);
// One channel per entry as SetChannel reads it: red, green and blue, a tab, then the name.
const char* const kCmyk[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"};

// Builds a page with a four-channel control in the harness. Tests feed it through harness.Send, as
// the library would, and read the outcome from its buttons, its channel list, the messages sent to
// the library and the events that reach the page.
class ColorSelectControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.Build(
            [this](wxWindow* host)
            {
                wxPanel* panel = new wxPanel(host);
                // This object must live while the control is constructed; it ends with the lambda.
                layout_test::InProgramFolder folder;
                control = new VDwxColorSelectControl(panel, 4, 777);
                wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->Add(control, 0, wxALL, 10);
                panel->SetSizer(sizer);
                // Command events travel up to the parent, so the panel hears what the control
                // reports; the ids are kept to show who reported it.
                panel->Bind(wxEVT_BUTTON,
                            [this](wxCommandEvent& event) { pageEvents.push_back(event.GetId()); });
                return panel;
            });
        // The page gives the control the id of its workflow object.
        control->VDCommObject::SetId(kObject);
    }

    // The library's description of the channels, as the page hands it on.
    void DescribeCmyk()
    {
        for (int i = 0; i < 4; ++i)
            control->SetChannel(i, kCmyk[i]);
        // Value 1 means a manual split, the text is the ink order, and the last argument is the
        // index of the black channel: 3 gives the labels P P P K, and -1 would mean no black
        // channel.
        harness.Send(MsgProfileChannelDefinition, kObject, 1, "0 1 2 3", 3);
        // The number of values also sets the number of channels, here four.
        control->SetValuesText("10 20 30 40");
    }

    VDwxSelectColorButton* Button(int i) { return control->GetButton(i); }

    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        // Goes up to the channel count only, so hidden buttons beyond it add no label.
        for (int i = 0; i < control->GetChannelCount(); ++i)
            labels.push_back(Button(i)->GetLabel().utf8_string());
        return labels;
    }

    // The colour in the middle of a button's normal picture, beside its label.
    static wxColour SwatchColour(VDwxSelectColorButton* button)
    {
        const wxImage image = button->GetBitmap().ConvertToImage();
        return wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3));
    }

    PageHarness harness;
    // Owned by its parent panel, so the fixture does not delete it.
    VDwxColorSelectControl* control = nullptr;
    std::vector<int> pageEvents;
};

using Labels_ = std::vector<std::string>;
} // namespace

TEST_F(ColorSelectControlTest, ShowsTheChannelsThatTheLibraryDescribes)
{
    // Before the library describes them the channels' roles are unknown.
    EXPECT_EQ(Labels(), (Labels_{"?", "?", "?", "?"}));
    // Buttons exist for the maximum number of channels from the start; those beyond the current
    // count are only hidden.
    for (int i = 4; i < control->GetMaxChannels(); ++i)
        EXPECT_FALSE(Button(i)->IsShown()) << i;

    DescribeCmyk();
    EXPECT_EQ(Labels(), (Labels_{"P", "P", "P", "K"}));
    EXPECT_EQ(SwatchColour(Button(0)), wxColour(0, 160, 227));
    EXPECT_EQ(SwatchColour(Button(3)), wxColour(35, 31, 32));
    // A light channel gets a black label, a dark one a white label.
    EXPECT_EQ(Button(2)->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(Button(3)->GetForegroundColour(), *wxWHITE);
    EXPECT_EQ(Button(0)->GetToolTipText(), "Cyan - Enabled\nChannelSettingsPrimary");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Button(i)->IsEnabled()) << i;
    EXPECT_TRUE(control->HasActiveChannel());

    // The library switches the black channel off: its button shows it off and has no label.
    harness.Send(MsgProfileChannelData, kObject, 0x7, "Active");
    // 0x7 is binary 0111: bits 0 to 2 keep their channels on, and the clear bit 3 switches channel
    // 3 off.
    EXPECT_EQ(Labels(), (Labels_{"P", "P", "P", ""}));
    // A button's value is 1 when its channel is off and 0 when it is on.
    EXPECT_EQ(Button(3)->GetValue(), 1);
    EXPECT_EQ(control->GetChannelList().GetEntry(3).State, ChannelState::Deactivated);
    EXPECT_EQ(Button(3)->GetToolTipText(), "Black - Disabled\nChannelSettingsDeactivated");
    harness.Screenshot("ColorSelectControl");
    harness.Send(MsgProfileChannelData, kObject, 0, "Active");
    EXPECT_FALSE(control->HasActiveChannel());
}

TEST_F(ColorSelectControlTest, InactiveButtonsOnAPageSendNothing)
{
    DescribeCmyk();
    harness.ClearReceived();
    const int32_t mask = control->GetChannelList().ActiveMask;
    for (int i = 0; i < 4; ++i)
    {
        // The click does reach the button, but one that was not made active neither changes its
        // value nor tells anyone.
        EXPECT_TRUE(harness.Click(Button(i)->GetId()));
        EXPECT_EQ(Button(i)->GetValue(), 0) << i;
    }
    EXPECT_TRUE(harness.library.Sent().empty());
    EXPECT_TRUE(pageEvents.empty());
    EXPECT_EQ(control->GetChannelList().ActiveMask, mask);
}

TEST_F(ColorSelectControlTest, AnActiveButtonSwitchesItsChannelAndTellsTheLibrary)
{
    DescribeCmyk();
    // Buttons on a page start out inactive; without this call the clicks below would do nothing.
    for (int i = 0; i < 4; ++i)
        Button(i)->SetActive(true);
    harness.ClearReceived();

    ASSERT_TRUE(harness.Click(Button(3)->GetId()));
    // One click, one switch: the control's handler takes the click before the button's own.
    EXPECT_EQ(Button(3)->GetValue(), 1);
    // One bit per channel: 0xffff without bit 3 (8) is 0xfff7. The bits above the four channels
    // stay set.
    EXPECT_EQ(control->GetChannelList().ActiveMask, 0xfff7);
    const std::vector<tavik_test::FakeSent> sent = harness.library.Sent();
    // The new ink order goes out before the new mask, and both name the workflow object as their
    // target.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Code, MsgProfileChannelDefinition);
    EXPECT_EQ(sent[0].TargetId, kObject);
    EXPECT_EQ(sent[0].Value, 1);
    // The channel switched off drops out of the order, and as it was the black one, the black
    // index becomes -1.
    EXPECT_EQ(sent[0].Text, "0 1 2");
    EXPECT_EQ(sent[0].Value2, -1);
    EXPECT_EQ(sent[1].Code, MsgProfileChannelData);
    EXPECT_EQ(sent[1].TargetId, kObject);
    EXPECT_EQ(sent[1].Value, 0xfff7);
    EXPECT_EQ(sent[1].Text, "Active");
    // The page gets a single event under the control's id 777, not the id of the button that was
    // clicked.
    EXPECT_EQ(pageEvents, std::vector<int>{777});

    ASSERT_TRUE(harness.Click(Button(3)->GetId()));
    EXPECT_EQ(Button(3)->GetValue(), 0);
    // The second click sets bit 3 again: 0xfff7 with 8 added is 0xffff.
    EXPECT_EQ(harness.Last(MsgProfileChannelData).Value, 0xffff);
    // The channel comes back as a primary: the split is the library's to make again.
    EXPECT_EQ(harness.Last(MsgProfileChannelDefinition).Text, "0 1 2 3");
}

TEST_F(ColorSelectControlTest, ChannelMessagesOfTheLibrary)
{
    // One message and the state expected after it. The fields code to value2 are handed to
    // harness.Send as they stand; mask, order and labels are compared with the control.
    struct Case
    {
        const char* what;
        int32_t code;
        int64_t target;
        int64_t value;
        const char* text;
        int64_t value2;
        int32_t mask;      // the active mask afterwards
        const char* order; // the ink order afterwards
        Labels_ labels;
    };
    // In the first case 0xb is binary 1011, so only channel 2 loses its label. A value of 1 << 40
    // is held at 0x7fffffff, whose low four bits are set, so all four labels stay. A manual split
    // moves K to the channel named by value2; \"Auto\" with -1 names none, and channel 3 then
    // shows O.
    const Case cases[] = {
        {"a new active mask",
         MsgProfileChannelData,
         kObject,
         0xb,
         "Active",
         0,
         0xb,
         "0 1 2 3",
         {"P", "P", "", "K"}},
        {"a page control takes no ink-split mask",
         MsgProfileChannelData,
         kObject,
         0x1,
         "InkSplit",
         0,
         0xffff,
         "0 1 2 3",
         {"P", "P", "P", "K"}},
        {"messages to other objects are not taken",
         MsgProfileChannelData,
         kObject + 1,
         0x1,
         "Active",
         0,
         0xffff,
         "0 1 2 3",
         {"P", "P", "P", "K"}},
        {"everybody's messages are taken",
         MsgProfileChannelData,
         0,
         0x7,
         "Active",
         0,
         0x7,
         "0 1 2 3",
         {"P", "P", "P", ""}},
        {"a mask beyond 32 bits is held at the int range",
         MsgProfileChannelData,
         kObject,
         int64_t(1) << 40,
         "Active",
         0,
         0x7fffffff,
         "0 1 2 3",
         {"P", "P", "P", "K"}},
        {"a manual split applies",
         MsgProfileChannelDefinition,
         kObject,
         1,
         "3 1 2 0",
         0,
         0xffff,
         "3 1 2 0",
         {"K", "P", "P", "P"}},
        {"an empty manual split applies nothing",
         MsgProfileChannelDefinition,
         kObject,
         1,
         "",
         2,
         0xffff,
         "0 1 2 3",
         {"P", "P", "P", "K"}},
        {"\"Auto\" applies the split again",
         MsgProfileChannelDefinition,
         kObject,
         1,
         "Auto",
         -1,
         0xffff,
         "0 1 2 3",
         {"P", "P", "P", "O"}},
        {"an automatic split forgets the order",
         MsgProfileChannelDefinition,
         kObject,
         0,
         "Auto",
         3,
         0xffff,
         "",
         {"P", "P", "P", "K"}},
        {"an automatic split with an order keeps it without applying it",
         MsgProfileChannelDefinition,
         kObject,
         0,
         "2 1 0 3",
         3,
         0xffff,
         "2 1 0 3",
         {"P", "P", "P", "K"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one control, and DescribeCmyk does not send a mask. Without this reset
        // the 0xb of the first case would still hold in the second, which expects 0xffff.
        harness.Send(MsgProfileChannelData, kObject, 0xffff, "Active");
        DescribeCmyk();
        harness.Send(c.code, c.target, c.value, c.text, c.value2);
        EXPECT_EQ(control->GetChannelList().ActiveMask, c.mask);
        EXPECT_EQ(std::string(control->GetChannelList().InkOrder.ToString().c_str()), c.order);
        EXPECT_EQ(Labels(), c.labels);
    }
}

TEST_F(ColorSelectControlTest, ValuesTextSizesTheChannelsUpToSixteen)
{
    DescribeCmyk();
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += std::to_string(i) + " ";
    control->SetValuesText(many.c_str());
    // Twenty numbers are given, but channels stop at sixteen: the values 16 to 19 are dropped, and
    // reading the text back ends at 15.
    EXPECT_EQ(control->GetChannelCount(), control->GetMaxChannels());
    EXPECT_TRUE(Button(15)->IsShown());
    EXPECT_EQ(std::string(control->GetValuesText().c_str()), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");

    // The black channel's entry is the black one; words count as 0.
    control->SetValuesText("5 x 7 8");
    // Fewer values shrink the row again and hide the buttons that are no longer needed.
    EXPECT_EQ(control->GetChannelCount(), 4);
    EXPECT_FALSE(Button(4)->IsShown());
    EXPECT_EQ(std::string(control->GetValuesText().c_str()), "5 0 7 8");
    // The role from the description outlasts both changes of size.
    EXPECT_EQ(control->GetChannelList().GetEntry(3).State, ChannelState::Black);

    // An empty text is valid and leaves no channels, so even the first button is hidden.
    control->SetValuesText("");
    EXPECT_EQ(control->GetChannelCount(), 0);
    EXPECT_FALSE(Button(0)->IsShown());
}

TEST_F(ColorSelectControlTest, ABadDescriptionLeavesTheChannelAsItWas)
{
    DescribeCmyk();
    // No numbers, too few numbers, nothing at all, and a word in place of numbers. Each is refused
    // as a whole: neither the colour nor the name changes, although some of them carry a usable
    // name.
    for (const char* bad : {"\tNoColour", "12 34\tTwoNumbers", "", "cyan\tCyan"})
    {
        control->SetChannel(0, bad);
        EXPECT_EQ(SwatchColour(Button(0)), wxColour(0, 160, 227)) << bad;
        EXPECT_EQ(std::string(control->GetChannelList().GetEntry(0).Name.c_str()), "Cyan") << bad;
    }
    // Numbers beyond a colour byte are held at its ends; channels without a button are ignored.
    control->SetChannel(1, "300 -4 128\tOdd");
    // 300 becomes 255 and -4 becomes 0, while 128 is kept.
    EXPECT_EQ(SwatchColour(Button(1)), wxColour(255, 0, 128));
    // Buttons run from 0 to 15, so 16 is just past the last and -1 just before the first; neither
    // call raises an error or changes the count.
    control->SetChannel(16, "1 2 3\tNone");
    control->SetChannel(-1, "1 2 3\tNone");
    EXPECT_EQ(control->GetChannelCount(), 4);
}
