// The logic of the workflow pages runs against any WorkflowPageHost, not only the main window:
// on the ink-saving pages built alone, with a host that records what the logic asks of the
// window, the user's changes reach the library through the host with the workflow object's
// full 64-bit id, the edit button asks the host for the mode page, and the library's busy
// state and availabilities go through the host and its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "PageHarness.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "pages/SaveInkPageLogic.h"
#include "pages/WorkflowPageHost.h"
#include "texts/PageTexts.h"

using tavik_test::PageHarness;

namespace
{
// Above 2^32: an id narrowed anywhere on the way arrives as another one.
constexpr int64_t kObject = (int64_t(1) << 33) + 12;

class RecordingHost : public WorkflowPageHost
{
public:
    explicit RecordingHost(wxWindow& pages) : pages(pages) {}

    wxWindow& PageWindow() override { return pages; }
    int GetCurrentPage() const override { return 12; }
    int GetModeFlags() const override { return 0x40; }
    void SetPageEnabled(bool enable) override { pageEnabled.push_back(enable); }
    bool CanEnableControl(int controlId, bool enabled) override
    {
        asked.push_back(controlId);
        return enabled && !heldControls;
    }
    void EnablePageControl(int controlId, bool enable) override
    {
        ControlAccessor(&pages, controlId).Enable(enable);
    }
    void EnableMenuItem(int commandId, bool enable) override { menuItems.emplace_back(commandId, enable); }
    void ClearStatusInfo(bool) override {}
    void SetReprofilingSourceName(const VDString&) override {}
    VDString AskConfigurationName(const VDString&) override { return VDString(); }
    void ShowPage(int page, int mode) override { shown.emplace_back(page, mode); }
    int64_t GetWorkflowObject(Workflow workflow) const override { return workflow == SaveInk ? kObject : 0; }
    void SendToLibrary(const VDCommMessage& message) override { sent.push_back(message); }
    void ServeUIRequest(const VDCommMessage&) override {}
    void UpdateBlackSettings(int) override {}
    void SelectSettingsBook(int) override {}
    void SendIlluminantObserver(int) override {}
    void SendWorkflowInkLimits(Workflow, const VDString&, int, int, bool) override {}
    void SetWorkflowInkLimitRange(Workflow, int) override {}
    void DrawReprofilerMatch(const VDString&) override {}
    void Apply3DColorScaling(VDwx3DColorPane*) override {}

    wxWindow& pages;
    bool heldControls = false;
    std::vector<std::pair<int, int>> shown;
    std::vector<VDCommMessage> sent;
    std::vector<bool> pageEnabled;
    std::vector<int> asked;
    std::vector<std::pair<int, bool>> menuItems;
};

// The profiles page and the save page of the ink-saving workflow side by side, their
// commands handed to the logic as the main window hands them.
struct HostedPages
{
    HostedPages()
    {
        pages = h.Build(
            [](wxWindow* parent)
            {
                auto* panel = new wxPanel(parent);
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                for (LayoutFunction layout : {TavikSIProfilesDialogFunc, TavikSISaveDialogFunc})
                {
                    auto* page = new wxPanel(panel);
                    layout(page, false, true);
                    row->Add(page, 1, wxEXPAND);
                }
                panel->SetSizer(row);
                // The choices' items, as the window gives every page it builds.
                page_texts::InitPageTexts(panel, [](int) {});
                return panel;
            });
        host.reset(new RecordingHost(*pages));
        logic.reset(new SaveInkPageLogic(*host, WorkflowPageHost::SaveInk));
        for (auto type : {wxEVT_BUTTON, wxEVT_CHOICE})
            pages->Bind(type, [this](wxCommandEvent& event) { logic->OnCommand(event); });
    }
    void Library(int32_t code, int64_t value, const char* text, int64_t value2)
    {
        logic->HandleMessage(VDCommMessage(code, kObject, value, VDString(text), value2));
    }

    PageHarness h;
    wxWindow* pages = nullptr;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<SaveInkPageLogic> logic;
};
} // namespace

TEST(WorkflowPageHost, UserChangesReachTheLibraryThroughTheHost)
{
    // The profile size choice sends the shared size codes: Auto and Medium both 0.
    const struct
    {
        int item;
        int64_t code;
    } cases[] = {{3, -2}, {0, 0}, {1, -1}, {4, -3}, {2, 0}}; // each a change of the shown item
    HostedPages p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        p.host->sent.clear();
        ASSERT_TRUE(p.h.Choose(SISaveIds::SizeChoice, c.item));
        ASSERT_EQ(p.host->sent.size(), 1u);
        EXPECT_EQ(p.host->sent[0].Code, MsgProfileSize);
        EXPECT_EQ(p.host->sent[0].TargetId, kObject);
        EXPECT_EQ(p.host->sent[0].Value, c.code);
    }
    p.host->sent.clear();
    ASSERT_TRUE(p.h.Choose(SISaveIds::FormatChoice, 1));
    ASSERT_EQ(p.host->sent.size(), 1u);
    EXPECT_EQ(p.host->sent[0].Code, MsgProfileFormat);
    EXPECT_EQ(p.host->sent[0].Value, 4);
}

TEST(WorkflowPageHost, TheLogicAsksTheHostForPagesBusyStateAndRules)
{
    HostedPages p;
    ASSERT_TRUE(p.h.Click(SIProfilesIds::EditModeButton));
    ASSERT_EQ(p.host->shown.size(), 1u);
    EXPECT_EQ(p.host->shown[0], std::make_pair(13, 0x40)); // the host's mode flags go with it

    // The configuration sets: busy, then the export entry of the menu.
    p.Library(MsgCommandState, MsgProfileConfigurations, "0", -2);
    p.Library(MsgCommandState, MsgProfileConfigurations, "1", 4);
    EXPECT_EQ(p.host->pageEnabled, std::vector<bool>{false});
    ASSERT_EQ(p.host->menuItems.size(), 1u);
    EXPECT_TRUE(p.host->menuItems[0].second);

    // An availability that follows the window's rule: the host's answer holds the button off.
    p.host->heldControls = true;
    p.Library(MsgCommandState, MsgProfileConfigurations, "1", 0);
    EXPECT_NE(std::find(p.host->asked.begin(), p.host->asked.end(), SIProfilesIds::EditModeButton),
              p.host->asked.end());
    EXPECT_FALSE(p.h.Control(SIProfilesIds::EditModeButton).IsEnabled());
    p.host->heldControls = false;
    p.Library(MsgCommandState, MsgProfileConfigurations, "1", 0);
    EXPECT_TRUE(p.h.Control(SIProfilesIds::EditModeButton).IsEnabled());
}
