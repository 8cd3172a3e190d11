// The workflow page framework against the real stand-in library: the device-link object
// created on page 1 announces its configuration sets into a page table's lists; choosing,
// deleting and refusing sets travel both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/choice.h>

#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "WorkflowPageTestSupport.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"

using namespace page_binding;

namespace
{
// The configuration lists of the device-link pages as a page table.
class SetsLogic : public VDwxWorkflowPageLogic
{
public:
    using VDwxWorkflowPageLogic::DeleteConfiguration;
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;

protected:
    Table Bindings() const override
    {
        static const PageBinding kRows[] = {ClientValue(10286, MsgProfileConfigurations),
                                            ClientValue(10395, MsgProfileConfigurations)};
        return MakeTable(kRows);
    }
    AvailabilityTable Availabilities() const override
    {
        static const Availability kRows[] = {{MsgProfileConfigurations, 2, {10397}, false}};
        return MakeTable(kRows);
    }
};

class StandInWorkflowPagesTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        StandInLibraryTest::SetUp();
        window = new page_test::TestMainWindow(
            [](VDwxTavik3Dlg& w, VDwxTavik3Dlg::Workflow workflow)
            { return workflow == VDwxTavik3Dlg::DeviceLink ? new SetsLogic(w, workflow) : nullptr; });
        window->Show();
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        window->Destroy();
        tavik_test::RunPendingEvents();
        StandInLibraryTest::TearDown();
    }

    std::vector<std::string> Items(int id)
    {
        std::vector<std::string> items;
        ControlAccessor list(window, id);
        for (int i = 0; i < list.GetCount(); ++i)
            items.push_back(list.GetItemString(i).c_str());
        return items;
    }
    std::string Selected(int id) { return ControlAccessor(window, id).GetString().c_str(); }
    // The user picks an item of the list.
    void Choose(int id, const char* item)
    {
        ControlAccessor list(window, id);
        list.SetInt(list.FindItem(item, true));
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(window->FindWindow(id));
        event.SetInt(list.GetInt());
        window->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    page_test::TestMainWindow* window = nullptr;
};
} // namespace

TEST_F(StandInWorkflowPagesTest, ConfigurationSetsTravelBetweenPageAndStandIn)
{
    window->ShowPage(1, 0);
    tavik_test::RunPendingEvents();
    ASSERT_GT(window->GetWorkflowObject(VDwxTavik3Dlg::DeviceLink), int64_t(1) << 32);
    const std::vector<std::string> all = {"--[Factory]", "Default", "Photo", "--[Custom]", "My Setting"};
    EXPECT_EQ(Items(10286), all);
    EXPECT_EQ(Items(10395), all);
    EXPECT_EQ(Selected(10286), "Default");

    // The user chooses a set on page 2; a header is no choice.
    window->ShowPage(2, 0);
    Choose(10395, "--[Custom]");
    Choose(10395, "My Setting");

    // Deleting the custom set: the stand-in rebuilds its list, the page selects the set above.
    auto& logic = static_cast<SetsLogic&>(window->PageLogic(VDwxTavik3Dlg::DeviceLink));
    logic.DeleteConfiguration(10395);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(Items(10395), (std::vector<std::string>{"--[Factory]", "Default", "Photo"}));
    EXPECT_EQ(Selected(10395), "Photo");

    // A factory set is refused: it stays, and the page's Delete button goes off.
    ControlAccessor(window, 10397).Enable(true);
    logic.DeleteConfiguration(10395);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(Items(10395), (std::vector<std::string>{"--[Factory]", "Default", "Photo"}));
    EXPECT_FALSE(ControlAccessor(window, 10397).IsEnabled());
}
