// The lists of recently used files, one per kind ("PixmapFiles",
// "InputProfiles", ...), kept in the preferences under "RecentFiles/<kind>",
// newest first, at most ten paths each.
//
// 4391 (text: one or more kinds separated by blanks, value: the menu's id)
// is answered with one 4391 per path, addressed to the menu's id, the lists
// in the order of the kinds and each path once (with kRecentFilesCorrectionsOnly
// in value2, only the profiles that can correct a device link). The kinds of the last 4391
// are the lists that 4392 (remove this path) and 4393 (the user loaded this
// path; it goes to the front of the first kind's list) act on.
//
// A file joins a list only when the library took it: the module that takes a file the user gave
// it (a path sent to a workflow, a tool or the profile manager, a profile chosen from a list)
// tells Remember, and every file the library saves goes there too; a file it refused is never
// offered again. Each goes to the front of the list of its own kind: the class of an ICC profile,
// "MeasurementData" for measurement texts, "PixmapFiles" for images. So a file used in one run is
// offered in the next. 4393 files a path only under its own kind, never under another.
//
// A word of the key that is a colour space ("RGB", "CMYK", "GRAY", "4CLR" to "9CLR") keeps the
// profiles the menu is sent to those of the named spaces; the words that are neither are ignored.
#pragma once

#include "AppLibRouter.h"
#include "VDArray.h"
#include "VDStringArray.h"

#include <cstdint>
#include <string>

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
    // The list a file belongs to, from its content (an ICC profile's class) or its extension;
    // empty for a file that is no regular file or of no kind the lists keep.
    static VDString KindOf(const std::string& path);
    // Puts an absolute path of a regular file at the front of its kind's list: the library took it.
    void Remember(const std::string& path);
    // The same for a profile whose class is known already (a listed one): nothing is read.
    void RememberProfile(const std::string& path, uint32_t deviceClass);
    // The same through the router's module, when it has one.
    static void Remember(AppLibRouter& router, const std::string& path);

private:
    // The list's database inside the preferences; null when it does not
    // exist and create is false, or when the kind is not a plain name.
    VDDataBase* FindList(const VDString& kind, bool create) const;
    void SendLists(const VDCommMessage& request);
    void Remove(const VDString& path);
    void Add(const VDString& path);
    void AddTo(const VDString& kind, const VDString& path);

    VDStringArray LastKinds;
};
