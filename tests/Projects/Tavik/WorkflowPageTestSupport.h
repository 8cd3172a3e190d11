// The main window under a page harness, for tests of the workflow pages: the fake library
// answers every workflow's create request with an object above 2^32, serves preferences,
// and the test may put its own page logic in for a workflow.
//
//     WorkflowWindow w;                       // the window, with the real page logic
//     w.Show(2);                              // page 2: the device-link object exists
//     w.h.Adjust(10295, 40);                  // the user moves a slider
//     EXPECT_EQ(w.h.Last(4237).TargetId, w.Object(VDwxTavik3Dlg::DeviceLink));
//     w.Send(VDwxTavik3Dlg::DeviceLink, 4237, 3, "55");   // the library announces a value
//     EXPECT_EQ(w.h.Shows(10296), "55");
#pragma once

#include <functional>
#include <utility>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "pages/VDwxWorkflowPageLogic.h"

namespace page_test
{
typedef std::function<VDwxWorkflowPageLogic*(VDwxTavik3Dlg& window, VDwxTavik3Dlg::Workflow workflow)>
    LogicMaker;

// The main window with the page logic a test gives (nullptr from the maker: the real one).
class TestMainWindow : public VDwxTavik3Dlg
{
public:
    explicit TestMainWindow(LogicMaker maker)
        : VDwxTavik3Dlg(nullptr, 0, "Tavik", true), maker(std::move(maker))
    {
    }
    int blackSettingsUpdates = 0;
    std::vector<int> blackSettingsIds;
    void UpdateBlackSettings(int controlId) override
    {
        ++blackSettingsUpdates;
        blackSettingsIds.push_back(controlId);
        VDwxTavik3Dlg::UpdateBlackSettings(controlId);
    }

protected:
    VDwxWorkflowPageLogic* CreatePageLogic(Workflow workflow) override
    {
        if (maker)
            if (VDwxWorkflowPageLogic* logic = maker(*this, workflow))
                return logic;
        return VDwxTavik3Dlg::CreatePageLogic(workflow);
    }

private:
    LogicMaker maker;
};

// The create code of each workflow with page logic.
constexpr int32_t kCreateCodes[VDwxTavik3Dlg::WorkflowCount] = {
    MsgDeviceLinkCreate, MsgEditLinkCreate, MsgPrinterProfileCreate, MsgSaveInkCreate, MsgLinearizeCreate};

class WorkflowWindow
{
public:
    explicit WorkflowWindow(LogicMaker maker = nullptr)
    {
        h.library.ServePreferences();
        for (int w = 0; w < VDwxTavik3Dlg::WorkflowCount; ++w)
        {
            const int32_t code = kCreateCodes[w];
            const int64_t id = Object(VDwxTavik3Dlg::Workflow(w));
            h.library.OnCode(code,
                             [code, id](tavik_test::FakeAppLib& lib, const tavik_test::FakeSent& request)
                             {
                                 if (request.TargetId == 0)
                                     lib.SendToUI(VDCommMessage(code, 0, id));
                             });
        }
        window = static_cast<TestMainWindow*>(
            h.Build([maker](wxWindow*) -> wxWindow* { return new TestMainWindow(maker); }));
        tavik_test::RunPendingEvents();
    }

    static int64_t Object(VDwxTavik3Dlg::Workflow workflow)
    {
        return tavik_test::FakeObjectId(100 + workflow);
    }
    void Show(int page, int mode = 0)
    {
        window->ShowPage(page, mode);
        tavik_test::RunPendingEvents();
    }
    // The library sends a message to the workflow's object.
    void Send(VDwxTavik3Dlg::Workflow workflow, int32_t code, int64_t value = 0,
              const VDString& text = VDString(), int64_t value2 = 0)
    {
        h.Send(code, Object(workflow), value, text, value2);
    }

    layout_test::InProgramFolder folder;
    tavik_test::PageHarness h;
    TestMainWindow* window = nullptr;
};
} // namespace page_test
