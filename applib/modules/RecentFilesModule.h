// The lists of recently used files, one per kind ("PixmapFiles",
// "InputProfiles", ...), kept in the preferences under "RecentFiles/<kind>",
// newest first, at most ten paths each.
//
// 4391 (text: one or more kinds separated by blanks, value: the menu's id)
// is answered with one 4391 per path, addressed to the menu's id, the lists
// in the order of the kinds and each path once. The kinds of the last 4391
// are the lists that 4392 (remove this path) and 4393 (the user loaded this
// path; it goes to the front of the first kind's list) act on.
#pragma once

#include "AppLibRouter.h"
#include "VDArray.h"
#include "VDStringArray.h"

class PrefsModule;
class VDDataBase;

class RecentFilesModule : public AppLibModule
{
public:
    explicit RecentFilesModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "recent files"; }
    bool HandleMessage(const VDCommMessage& message) override;

    static const int kMaxEntries = 10;

    // The paths of one list, newest first.
    VDStringArray GetList(const VDString& kind) const;

private:
    // The list's database inside the preferences; null when it does not
    // exist and create is false, or when the kind is not a plain name.
    VDDataBase* FindList(const VDString& kind, bool create) const;
    void SendLists(const VDCommMessage& request);
    void Remove(const VDString& path);
    void Add(const VDString& path);

    VDStringArray LastKinds;
};
