// The page harness on a page of the application's own layouts: the device-link
// save page, built as the main window builds it, driven by the user and by the
// library through a stand-in for its page logic.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "layouts/VDwxTavik_wdr.h"

using tavik_test::FakeObjectId;
using tavik_test::FakeSent;
using tavik_test::PageHarness;

namespace
{
enum
{
    kName = 10402,
    kFormat = 10405,
    kEmbed = 10411,
};
constexpr int64_t kDeviceLink = FakeObjectId(3);

// What the save page's logic does with the name, the format and the embed
// box, as later page logic will: enough to drive the harness both ways.
class SavePageLogic : public VDCommObject
{
public:
    explicit SavePageLogic(wxWindow* page) : VDCommObject(kDeviceLink), Page(page)
    {
        Page->Bind(wxEVT_TEXT, &SavePageLogic::OnName, this, kName);
        Page->Bind(wxEVT_CHOICE, &SavePageLogic::OnFormat, this, kFormat);
    }
    ~SavePageLogic() override
    {
        Page->Unbind(wxEVT_TEXT, &SavePageLogic::OnName, this, kName);
        Page->Unbind(wxEVT_CHOICE, &SavePageLogic::OnFormat, this, kFormat);
    }

    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgProfileResultName)
            ControlAccessor(Page, kName).SetString(message.Text);
        else if (message.Code == MsgProfileFormat)
            ControlAccessor(Page, kFormat).SetSelection(message.Value == 4 ? 1 : 0);
        else if (message.Code == MsgCommandState && message.Value == MsgProfileOptions && message.Value2 == 3)
        {
            ControlAccessor(Page, kEmbed).Show(message.Text == "1");
            Page->Layout();
        }
    }

private:
    void OnName(wxCommandEvent& event)
    {
        if (VDCommBroadcastDepth() == 0)
            SendToApp(
                VDCommMessage(MsgProfileResultName, kDeviceLink, 0, event.GetString().utf8_str().data()));
    }
    void OnFormat(wxCommandEvent& event)
    {
        if (VDCommBroadcastDepth() == 0)
            SendToApp(VDCommMessage(MsgProfileFormat, kDeviceLink, event.GetString() == "ICC v4" ? 4 : 0));
    }

    wxWindow* Page;
};

TEST(PageHarnessOnALayout, TheUserNamesTheLinkAndChoosesItsFormat)
{
    PageHarness h;
    h.BuildPage(TavikDLSaveDialogFunc);
    SavePageLogic logic(h.Root());

    EXPECT_TRUE(h.Type(kName, "Press A to B"));
    EXPECT_EQ(h.Last(MsgProfileResultName).Text, "Press A to B");
    EXPECT_EQ(h.Last(MsgProfileResultName).TargetId, kDeviceLink);

    EXPECT_TRUE(h.Choose(kFormat, "ICC v4"));
    EXPECT_TRUE(h.Choose(kFormat, "ICC v2"));
    const std::vector<FakeSent> formats = h.Received(MsgProfileFormat, kDeviceLink);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].Value, 4);
    EXPECT_EQ(formats[1].Value, 0);
}

TEST(PageHarnessOnALayout, TheLibrarysValuesShowWithoutEchoAndUnhideEmbedding)
{
    PageHarness h;
    h.BuildPage(TavikDLSaveDialogFunc);
    SavePageLogic logic(h.Root());

    h.Send(MsgProfileResultName, kDeviceLink, 0, "From the library");
    h.Send(MsgProfileFormat, kDeviceLink, 4);
    EXPECT_EQ(h.Shows(kName), "From the library");
    EXPECT_EQ(h.Shows(kFormat), "ICC v4");
    EXPECT_TRUE(h.library.Sent().empty()) << "nothing goes back while the library sets values";

    // The embed box stays out of the user's reach until the library offers it.
    h.Find<wxCheckBox>(kEmbed)->Hide();
    EXPECT_NONFATAL_FAILURE(h.Click(kEmbed), "not shown");
    h.Send(MsgCommandState, kDeviceLink, MsgProfileOptions, "1", 3);
    EXPECT_TRUE(h.Click(kEmbed));
    EXPECT_TRUE(h.Control(kEmbed).GetBool());
    h.Screenshot("DLSaveDriven");
}
} // namespace
