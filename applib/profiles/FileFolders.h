// Where the library's file dialogs open, and what it keeps of the folders the user chose, in the
// preferences under "Folders":
// - a save dialog opens in the folder the user last saved that kind of file to, while it is a
//   folder; the first time, profiles and links go to the user's own colour-profile folder (made
//   then), which the profile store walks, and any other kind to the documents folder;
// - an open dialog opens in the folder the user last opened that kind of file from, the first time
//   in the documents folder, never in the program's folder;
// - a profile or link saved outside the folders the profile store walks has its folder walked from
//   then on, so that every list that offers profiles finds it again.
// Kinds are plain names ("Profiles", "DeviceLinks", "Configurations"); the user interface keeps
// the folders of the files it opens itself under the same keys.
#pragma once

#include <string>
#include <vector>

#include "AppLibRouter.h"

namespace FileFolders
{
constexpr const char* kProfiles = "Profiles";
constexpr const char* kDeviceLinks = "DeviceLinks";
constexpr const char* kConfigurations = "Configurations";
// Most folders walked because something was saved there; the oldest makes room.
constexpr int kMaxWalkedFolders = 16;

// The folder a save dialog for kind proposes (no separator at its end).
std::string SaveFolder(AppLibRouter& router, const char* kind);
// The folder an open dialog for kind proposes.
std::string OpenFolder(AppLibRouter& router, const char* kind);
// A file of kind was saved at path (absolute): its folder is proposed next time; for profiles and
// links, a folder outside the walked ones is walked from then on.
void RememberSaved(AppLibRouter& router, const char* kind, const std::string& path);
// The same for a file a save has just written at path, without a look at the disk (a share may
// answer late): its folder holds the file, and insideWalked tells whether it lies in one of the
// folders the profile store walked when the save began, as the saving worker found (IsInsideAny).
void RememberWritten(AppLibRouter& router, const char* kind, const std::string& path, bool insideWalked);
// The folders the profile store walks now.
std::vector<std::string> WalkedFolders(AppLibRouter& router);
// True when path lies in one of folders (IsInside; on any thread, it may look at the disk).
bool IsInsideAny(const std::string& path, const std::vector<std::string>& folders);
// A file of kind was opened from path: its folder is proposed next time.
void RememberOpened(AppLibRouter& router, const char* kind, const std::string& path);
// The folders walked because a profile or link was saved there, oldest first.
std::vector<std::string> WalkedSaveFolders(AppLibRouter& router);
// True when path lies in folder or below it (compared as written and as resolved).
bool IsInside(const std::string& path, const std::string& folder);
// What a save says after "Saved <path>" when the file it replaced had otherNames more names (hard
// links), which keep the old content: empty for none.
std::string OtherNamesText(int otherNames);
} // namespace FileFolders
