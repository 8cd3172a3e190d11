// The profile manager's module through the library's entry points, with a folder of the test's
// own profiles as the only place where profiles are found.
#pragma once

#include "AppLibTestSupport.h"

namespace applibtest
{
// A row of the profile manager's list (object id) chosen, and the idle ticks until the profile is
// shown or said to be lost: its file is read on a worker.
inline std::vector<Received> TickUntilShown(std::vector<Received> sent)
{
    return TickUntil(
        std::move(sent), [](const std::vector<Received>& all)
        { return !WithCode(all, MsgProfileMgrNotes).empty() || !WithCode(all, MsgUIAlert).empty(); });
}

inline std::vector<Received> ChooseRow(int64_t id, int64_t row)
{
    return TickUntilShown(Send(MsgProfileMgrSelection, id, row));
}

// The idle ticks until the details name the file at path: shown, or refused with its reason.
inline std::vector<Received> TickUntilNamed(std::vector<Received> sent, const std::string& path)
{
    return TickUntil(std::move(sent),
                     [&](const std::vector<Received>& all)
                     {
                         for (const Received& m : WithCode(all, MsgProfileMgrHeaderField))
                             if (m.value == 20 && m.text == path)
                                 return true;
                         return false;
                     });
}

// A file opened (the program's command line, the menu), and the idle ticks until it is shown or
// refused: it is read on a worker.
inline std::vector<Received> OpenProfileFile(const std::string& path)
{
    return TickUntilNamed(Send(MsgOpenFile, 0, 0, path.c_str()), path);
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
        return TickUntilNamed(Send(MsgProfileMgrSelection, 0, -2, path.c_str()), path);
    }

    std::string File(const char* name) const { return (profiles / name).string(); }
    // A row of the list chosen: its file is read on a worker, and the profile is shown (or why not
    // said) on an idle tick after.
    std::vector<Received> Choose(int64_t row) { return ChooseRow(id, row); }

    int64_t id = 0;
};

} // namespace applibtest
