// The profile manager's module through the library's entry points, with a folder of the test's
// own profiles as the only place where profiles are found.
#pragma once

#include "AppLibTestSupport.h"

namespace applibtest
{
// A row of the profile manager's list (object id) chosen, and the idle ticks until the profile is
// shown or said to be lost: its file is read on a worker.
inline std::vector<Received> ChooseRow(int64_t id, int64_t row)
{
    return TickUntil(
        Send(MsgProfileMgrSelection, id, row), [](const std::vector<Received>& sent)
        { return !WithCode(sent, MsgProfileMgrNotes).empty() || !WithCode(sent, MsgUIAlert).empty(); });
}

class ProfileStoreModuleTest : public ProfileFolderTest
{
protected:
    // Starts the library, asks for the profile manager and lets it walk the folder.
    void Open()
    {
        Start();
        const std::vector<Received> announce = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate);
        ASSERT_EQ(announce.size(), 1u);
        id = announce[0].value;
        TickUntilWalked(20);
    }

    // The profile dropped on the list: it is selected, and the replies show it.
    std::vector<Received> Drop(const std::string& path)
    {
        return Send(MsgProfileMgrSelection, 0, -2, path.c_str());
    }

    std::string File(const char* name) const { return (profiles / name).string(); }
    // A row of the list chosen: its file is read on a worker, and the profile is shown (or why not
    // said) on an idle tick after.
    std::vector<Received> Choose(int64_t row) { return ChooseRow(id, row); }

    int64_t id = 0;
};

} // namespace applibtest
