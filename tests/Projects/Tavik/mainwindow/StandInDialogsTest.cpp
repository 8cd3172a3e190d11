// The channel settings and naming template dialogs against the stand-in library, through
// the real library file and the bridge, as the running program gets them.
#include <cstdlib>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "LayoutTestSupport.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "controls/VDwxTextCtrl.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "dialogs/VDwxColorSettingsPanel.h"
#include "dialogs/VDwxFileSpecBuilderDlg.h"

namespace
{
// Keeps the id of the workflow object that the library announces.
class Announcements : public VDCommObject
{
public:
    explicit Announcements(int32_t code) : VDCommObject(0, true), Code(code) {}
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == Code)
            ObjectId = message.Value;
    }
    int32_t Code;
    int64_t ObjectId = 0;
};

class StandInDialogsTest : public StandInLibraryTest
{
protected:
    int64_t CreateObject(int32_t code)
    {
        Announcements announcements(code);
        EngineCallApp(code, 0, "", 0, 0);
        return announcements.ObjectId;
    }
};

TEST_F(StandInDialogsTest, TheChannelDialogShowsAndKeepsTheObjectsChannels)
{
    const int64_t id = CreateObject(MsgPrinterProfileCreate);
    ASSERT_GT(id, int64_t(1) << 32);
    {
        layout_test::InProgramFolder folder;
        VDwxChannelSettingsDialog dialog(frame, id, 4);
        // The library described the channels during the dialog's request.
        VDwxColorSettingsPanel* panel = dialog.GetPanel();
        EXPECT_EQ(panel->GetNameLabel(0)->GetLabel(), "Cyan");
        EXPECT_EQ(panel->GetNameLabel(3)->GetLabel(), "Black");
        EXPECT_EQ(panel->GetStateChoice(3)->GetSelection(), 1);
        EXPECT_TRUE(dialog.AutoCombinationCheck->GetValue()); // the library chooses the split
        // The user switches automatic definition on and applies.
        panel->SetAutoMode(1);
        panel->SendSettings();
    }
    // A new dialog gets what the library kept: the automatic order.
    layout_test::InProgramFolder folder;
    VDwxChannelSettingsDialog again(frame, id, 4);
    EXPECT_EQ(again.GetPanel()->GetAutoMode(), 1);
}

TEST_F(StandInDialogsTest, TheNamingDialogListsSavesAndShowsExamples)
{
    const int64_t id = CreateObject(MsgDeviceLinkCreate);
    VDwxFileSpecBuilderDlg dialog(id, frame);
    EXPECT_GT(dialog.VariableChoice->GetCount(), 0u);
    EXPECT_GT(dialog.TemplateChoice->GetCount(), 0u);
    // The library sent its current template and the dialog asked for its example.
    EXPECT_EQ(dialog.TemplateText->GetValue(), "$[Profile]_$[Date]");
    EXPECT_TRUE(dialog.ExampleText->GetValue().StartsWith("Profile_"));
    EXPECT_TRUE(dialog.ExampleText->GetValue().EndsWith(".icc"));

    dialog.TemplateText->ChangeValue("$[Profile]-proof");
    EngineCallApp(MsgFileSpec, 0,
                  VDwxFileSpecBuilderDlg::MakeRecord("Proofs", "$[Profile]-proof", false).c_str(), 1, id);
    EXPECT_NE(dialog.TemplateChoice->FindString("Proofs"), wxNOT_FOUND);
    EXPECT_EQ(dialog.TemplateChoice->GetStringSelection(), "Proofs");
    EXPECT_TRUE(dialog.RemoveButton->IsEnabled());
}
} // namespace
