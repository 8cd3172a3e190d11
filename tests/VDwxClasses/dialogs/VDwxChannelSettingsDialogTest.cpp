// The channel settings dialog and its rows: roles chosen by the user, the check that keeps
// OK and Apply enabled only for a valid set, the information line, and what is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "LayoutTestSupport.h"
#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "dialogs/VDwxColorSettingsPanel.h"

using tavik_test::FakeAppLib;
using tavik_test::FakeObjectId;
using tavik_test::FakeSent;
using tavik_test::PageHarness;

namespace
{
// Tests the channel settings dialog through a page harness with a scripted library in place of the
// real one. Open builds the dialog, fills in the channels, sends the channel definition and runs
// one timer tick; a test then picks roles or sends messages and ticks again before it looks at the
// buttons and the information line. The fixture's harness, dialog and panel pointers are shared by
// its helpers, and the two pointers are null until Open has run. What Apply sends is read back
// from the messages the harness has recorded for the object.
const int64_t kObject = FakeObjectId(9);
const char* const kChannels[] = {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow",
                                 "35 31 32\tBlack", "255 102 0\tOrange"};

class ChannelSettingsTest : public ::testing::Test
{
protected:
    // The dialog as the page opens it: the channels described and valued; the library's
    // order makes the fifth channel Other.
    void Open(int channels)
    {
        h.Build(
            [this, channels](wxWindow* host)
            {
                // The folder object lives only until the lambda returns, so it covers the dialog's
                // constructor and nothing that runs later.
                layout_test::InProgramFolder folder;
                dialog = new VDwxChannelSettingsDialog(host, kObject, channels);
                return dialog;
            });
        panel = dialog->GetPanel();
        // The values rise in steps of ten: channel 0 gets 10 and, with five channels, channel 4
        // gets 50.
        for (int i = 0; i < channels; ++i)
            dialog->SetChannel(i, kChannels[i], 10 * (i + 1));
        // The last argument is the black channel: index 3 when there are more than three channels,
        // -1 for none with three. The text lists the channel indices in order, and the value 1
        // marks a definition that is not automatic.
        h.Send(MsgProfileChannelDefinition, kObject, 1, channels > 3 ? "0 1 2 3 4" : "0 1 2",
               channels > 3 ? 3 : -1);
        Tick();
    }

    // Calls the timer handler directly, so no test waits for the real timer. The tests tick after
    // each change of a role because the buttons and the information line are brought up to date
    // there.
    void Tick()
    {
        wxTimerEvent tick(dialog->GetTimer());
        dialog->OnTimer(tick);
    }

    int Choice(int row) const { return panel->GetStateChoice(row)->GetId(); }
    std::string InfoLine() const { return dialog->InfoLine->GetLabel().utf8_string(); }
    // False as soon as one of the two buttons is disabled. A test that needs both of them off has
    // to check each by itself, as the one for the invalid set does.
    bool Committable() const { return dialog->OKButton->IsEnabled() && dialog->ApplyButton->IsEnabled(); }

    PageHarness h;
    VDwxChannelSettingsDialog* dialog = nullptr;
    VDwxColorSettingsPanel* panel = nullptr;
};

TEST_F(ChannelSettingsTest, AsksForTheChannelDataAndShowsTheRows)
{
    // Set before Open, because the request for the channel data goes out while the dialog is being
    // opened. The empty handler gives no answer to it.
    h.library.OnCode(MsgProfileChannelData, [](FakeAppLib&, const FakeSent&) {});
    Open(5);
    const std::vector<FakeSent> update = h.Received(MsgProfileChannelData, kObject);
    ASSERT_FALSE(update.empty());
    EXPECT_EQ(update[0].Text, "Update");
    EXPECT_EQ(update[0].Value, 0);
    EXPECT_EQ(panel->GetNameLabel(4)->GetLabel(), "Orange");
    EXPECT_EQ(panel->GetStateChoice(3)->GetSelection(), 1); // Black
    EXPECT_EQ(panel->GetStateChoice(4)->GetSelection(), 2); // Other
    EXPECT_TRUE(panel->GetCombinableCheck(4)->IsShown());
    EXPECT_FALSE(panel->GetCombinableCheck(0)->IsShown());
    EXPECT_TRUE(panel->GetStateChoice(0)->IsEnabled());
    EXPECT_FALSE(panel->GetNameLabel(5)->IsShown()); // rows past the channels stay hidden
    EXPECT_TRUE(Committable());
    EXPECT_EQ(dialog->GetTitle(), "Channel Settings");
    EXPECT_EQ(dialog->OKButton->GetLabel(), "Close");
    h.Screenshot("ChannelSettingsDialog");
}

TEST_F(ChannelSettingsTest, FewerThanFourChannelsKeepTheirRoles)
{
    Open(3);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(panel->GetStateChoice(row)->IsEnabled()) << row;
}

TEST_F(ChannelSettingsTest, AnInvalidSetDisablesOKAndApplyAndSaysWhy)
{
    Open(5);
    // The object, the value 1000 and the code in the last argument together make this box a
    // channel note. In its text the break after the colon becomes a blank and the tab becomes a
    // line break.
    h.Send(MsgUIMessageBox, kObject, 1000, "Channels:\nfive\tinks", MsgProfileBlackPreview);
    Tick();
    EXPECT_EQ(InfoLine(), "Channels: five\ninks");

    // A second black channel: the first one stays the black channel.
    ASSERT_TRUE(h.Choose(Choice(4), 1));
    // Row 4 now shows Black too, but the list still names channel 3, so a second choice does not
    // take the black role away from the first.
    EXPECT_EQ(panel->GetChannelList().BlackChannel, 3);
    EXPECT_FALSE(panel->GetCombinableCheck(4)->IsShown());
    Tick();
    EXPECT_FALSE(dialog->OKButton->IsEnabled());
    EXPECT_FALSE(dialog->ApplyButton->IsEnabled());
    EXPECT_EQ(InfoLine(), "Only one black channel is allowed!");
    h.Screenshot("ChannelSettingsDialogInvalid");

    // Valid again: the library's note comes back.
    ASSERT_TRUE(h.Choose(Choice(4), 2));
    Tick();
    EXPECT_TRUE(Committable());
    EXPECT_EQ(InfoLine(), "Channels: five\ninks");
}

TEST_F(ChannelSettingsTest, TheWarningGoesOnceTheSetIsValidWithoutANote)
{
    Open(5);
    // Makes Cyan black beside channel 3, which gives two black channels. No note was sent in this
    // test, so the line has nothing to fall back on once the set is valid again.
    ASSERT_TRUE(h.Choose(Choice(0), 1));
    Tick();
    EXPECT_FALSE(Committable());
    EXPECT_NE(InfoLine(), "");
    ASSERT_TRUE(h.Choose(Choice(0), 0));
    Tick();
    EXPECT_TRUE(Committable());
    EXPECT_EQ(InfoLine(), "");
}

TEST_F(ChannelSettingsTest, AutomaticDefinitionIsValidWhateverTheRoles)
{
    Open(5);
    ASSERT_TRUE(h.Choose(Choice(0), 1));
    Tick();
    EXPECT_FALSE(Committable());
    // The value 0, where Open sent 1, turns automatic mode on. The second black channel chosen in
    // row 0 has not been taken back, yet the set now counts as valid.
    h.Send(MsgProfileChannelDefinition, kObject, 0, "Auto", 3); // the library defines the channels
    Tick();
    EXPECT_EQ(panel->GetAutoMode(), 1);
    EXPECT_TRUE(Committable());
    EXPECT_FALSE(panel->GetStateChoice(1)->IsEnabled());
}

TEST_F(ChannelSettingsTest, MessagesThatAreNoChannelNotesChangeNothing)
{
    Open(5);
    // Each of the two messages misses one mark of a channel note: the first has 0 in place of the
    // preview code, the second has another value than 1000.
    h.Send(MsgUIMessageBox, kObject, 1000, "plain box", 0);
    h.Send(MsgUIMessageBox, kObject, MsgUIAlert, "alert", MsgProfileBlackPreview);
    EXPECT_EQ(dialog->GetInfoText(), "");
    // Channels past the limit are ignored.
    dialog->SetChannel(15, "1 2 3\tFifteen", 1);
    dialog->SetChannel(-1, "1 2 3\tNone", 1);
    EXPECT_EQ(panel->GetChannelCount(), 5);
}

TEST(ChannelNoteTest, NotesBecomeLinesOfTheInformationLine)
{
    // A line break right after a colon turns into a blank, other line breaks into a comma and a
    // blank, and a tab into a line break. A carriage return with a line feed counts as one break.
    const struct
    {
        const char* note;
        const char* shown;
    } cases[] = {
        {"Heading:\nfirst\tsecond", "Heading: first\nsecond"},
        {"a\nb\nc", "a, b, c"},
        {"Windows:\r\nline", "Windows: line"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VDwxChannelSettingsDialog::FormatNote(c.note), c.shown) << c.note;
}

TEST_F(ChannelSettingsTest, ApplySendsTheSettingsToTheObject)
{
    Open(5);
    // The Other channel takes part in the split until the user unticks it.
    EXPECT_TRUE(panel->GetCombinableCheck(4)->GetValue());
    ASSERT_TRUE(h.Click(panel->GetCombinableCheck(4)->GetId()));
    // Drops what opening the dialog caused, so that the counts below cover Apply alone.
    h.ClearReceived();
    ASSERT_TRUE(h.Click(wxID_APPLY));
    const std::vector<FakeSent> order = h.Received(MsgProfileChannelDefinition, kObject);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].Value, 1);
    EXPECT_EQ(order[0].Text, "0 1 2 3 4");
    EXPECT_EQ(order[0].Value2, 3);
    std::vector<std::string> flags;
    for (const FakeSent& m : h.Received(MsgProfileChannelData, kObject))
        flags.push_back(m.Text + "=" + std::to_string(m.Value));
    ASSERT_EQ(flags.size(), 3u);
    // 65535 has the lowest sixteen bits set, so channels past the five in use are marked active as
    // well.
    EXPECT_EQ(flags[0], "Active=65535");
    EXPECT_EQ(flags[1], "AutoInkSplit=0");
    // Cutting off the first nine characters leaves the number for stoi. Bit 4 is clear because
    // Orange was unticked, while bit 3, the black channel, is still set.
    EXPECT_FALSE(ChannelSettingsList::HasBit(std::stoi(flags[2].substr(9)), 4)) << flags[2];
    EXPECT_TRUE(ChannelSettingsList::HasBit(std::stoi(flags[2].substr(9)), 3)) << flags[2];

    // Automatic definition: no order is sent, only the black channel.
    panel->SetAutoMode(1);
    h.ClearReceived();
    ASSERT_TRUE(h.Click(wxID_APPLY));
    const std::vector<FakeSent> automatic = h.Received(MsgProfileChannelDefinition, kObject);
    ASSERT_EQ(automatic.size(), 1u);
    EXPECT_EQ(automatic[0].Value, 0);
    EXPECT_EQ(automatic[0].Text, "");
}

TEST_F(ChannelSettingsTest, AClickOnAChannelButtonSwitchesItOff)
{
    Open(5);
    h.ClearReceived();
    ASSERT_TRUE(h.Click(panel->GetButton(4)->GetId()));
    // The click changes the panel's list at once and locks the role choice of that row; the
    // library hears of it only through Apply.
    EXPECT_FALSE(panel->GetChannelList().IsActive(4));
    EXPECT_FALSE(panel->GetStateChoice(4)->IsEnabled());
    EXPECT_TRUE(h.Received(MsgProfileChannelData).empty()); // nothing goes out before Apply
}
} // namespace
