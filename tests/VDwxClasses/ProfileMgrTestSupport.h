// The profile manager page as the main window holds it: the object, the page built with its
// layout, handed to the object and shown, routed by the tool-object host, with the fake library
// announcing the object's id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "PageHarness.h"
#include "ToolObjectHost.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "shell/VDwxPrompts.h"

namespace profile_mgr_test
{
constexpr int64_t kClrt = 0x636C7274;
constexpr int64_t kClot = 0x636C6F74;
// The library's object: an id beyond 32 bits.
const int64_t kObjectId = tavik_test::FakeObjectId(20);

// The routes of the main window for the profile manager.
inline tavik_test::ToolRoutes ProfileMgrRoutes(VDwxProfileMgrObj& object)
{
    tavik_test::ToolRoutes routes;
    routes.createCode = MsgProfileMgrCreate;
    routes.id = [&object] { return object.GetId(); };
    routes.setId = [&object](int64_t id) { object.SetId(id); };
    routes.initPage = [&object](wxWindow* page) { object.InitPage(page); };
    routes.command = [&object](wxCommandEvent& event) { object.OnCommand(event); };
    routes.keptCommands = {5009};
    routes.commandTimers = {{ProfileMgrIds::SearchValue, 1000}};
    routes.listId = ProfileMgrIds::ProfileList;
    routes.listEvent = [&object](wxListEvent& event) { object.OnListEvent(event); };
    routes.size = [&object](wxEvent& event) { object.OnSize(event); };
    routes.sizeTimer = 50;
    routes.splitterId = ProfileMgrIds::Splitter;
    routes.sashTimer = 200;
    routes.focus = [&object](wxChildFocusEvent& event) { object.OnFilterValueFocus(event); };
    routes.timer = [&object] { object.OnTimer(); };
    // Idle rounds are left to the tests (object.OnIdle()), so that what waits for one can be seen.
    routes.mouseWindowId = ProfileMgrIds::Gamut3DPane;
    routes.mouse = [&object](wxMouseEvent& event) { object.On3DPaneEvent(event); };
    routes.pageChanged = [&object](wxBookCtrlEvent& event) { object.Forward3DPaneEvent(event); };
    return routes;
}

// One entry of a pop-up menu as the user sees it.
struct MenuEntry
{
    int id; // wxID_SEPARATOR for a separator
    std::string text;
    bool operator==(const MenuEntry& other) const { return id == other.id && text == other.text; }
};

inline std::ostream& operator<<(std::ostream& os, const MenuEntry& e)
{
    return os << "{" << e.id << ", \"" << e.text << "\"}";
}

// Pop-up menus and file dialogs answered by the test: each menu shown is noted, and the entry
// with the id given (if any) is chosen; a file dialog answers with the path given (empty: cancelled).
class ScriptedPrompts
{
public:
    ScriptedPrompts()
    {
        PreviousMenu = VDwxSetPopupMenuPresenter(
            [this](wxWindow* window, wxMenu& menu)
            {
                std::vector<MenuEntry> entries;
                for (wxMenuItem* item : menu.GetMenuItems())
                    entries.push_back(MenuEntry{item->IsSeparator() ? int(wxID_SEPARATOR) : item->GetId(),
                                                item->GetItemLabelText().utf8_string()});
                Menus.push_back(entries);
                Positions.push_back(VDwxPopupMenuPosition());
                if (ChooseId != 0)
                    VDwxChoosePopupMenuEntry(window, menu, ChooseId);
            });
        PreviousFile = VDwxSetOpenFilePresenter(
            [this](const VDwxOpenFileQuestion& question, wxString& path)
            {
                Questions.push_back(question);
                path = FilePath;
                return !FilePath.empty();
            });
    }
    ~ScriptedPrompts()
    {
        VDwxSetPopupMenuPresenter(PreviousMenu);
        VDwxSetOpenFilePresenter(PreviousFile);
    }

    int ChooseId = 0;  // 0: the menu is dismissed
    wxString FilePath; // empty: the dialog is cancelled
    std::vector<std::vector<MenuEntry>> Menus;
    std::vector<wxPoint> Positions; // where each menu was to open; wxDefaultPosition: the mouse's
    std::vector<VDwxOpenFileQuestion> Questions;

private:
    VDwxPopupMenuPresenter PreviousMenu;
    VDwxOpenFilePresenter PreviousFile;
};

// The page built and set up, shown, the object announced.
class ProfileMgrPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VDLanguage::DeleteInstance();
        BeforeBuild();
        h.library.ServePreferences();
        h.library.ReplyWith(MsgProfileMgrCreate,
                            VDCommMessage(MsgProfileMgrCreate, 0, kObjectId, VDString(), 0));
        page = h.Build([this](wxWindow* frame) { return host.BuildPage(frame, ProfileMgrDialogFunc); });
        ASSERT_NE(page, nullptr);
        host.ShowPage();
        ASSERT_EQ(object.GetId(), kObjectId);
        tavik_test::RunPendingEvents();
    }
    void TearDown() override { VDLanguage::DeleteInstance(); }

    // Runs before the page is built (string texts, stored preferences).
    virtual void BeforeBuild() {}

    // The library sends a message to the profile manager object.
    void Send(int32_t code, int64_t value, const VDString& text = VDString(), int64_t value2 = 0)
    {
        h.Send(code, kObjectId, value, text, value2);
    }

    VDwxProfileMgrObj object;
    tavik_test::ToolObjectHost host{ProfileMgrRoutes(object)};
    tavik_test::PageHarness h;
    wxWindow* page = nullptr;
};
} // namespace profile_mgr_test
