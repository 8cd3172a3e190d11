// The preferences of the application: a key/value database in the base
// library's text format, kept in "Preferences.txt" in the configuration
// folder. Keys are paths ("GUI/TavikDlg" is the entry "TavikDlg" inside
// "GUI"). The user interface reads a key with message 1013 (value 0, text =
// key; the answer "key = value" goes to the request's target during the
// call, nothing for an unknown key), writes one with 1013 (value 1, text =
// "key = value") and asks for the file to be written with 1012.
//
// Changes are also written on their own once they have settled (an idle tick
// that brought no further change), so that a crash or a killed process loses
// at most the last moments. The file is replaced atomically (new file beside
// it, then rename), so that a crash leaves either the old or the new
// preferences; temporary files that a killed save left behind are removed at
// start. It is readable by its owner only, since it can hold the
// protected-mode password. A symbolic link in its place stays a link: the
// file it leads to is read and written.
//
// Copies of the program that share the configuration folder each write what they changed over
// what the file holds at that moment (read again just before, under a lock on the folder): the
// settings of every copy are kept, and where two changed the same value the later one wins. The
// lists of recent files are merged: this copy's new entries first, then the file's.
//
// The file is never lost to a fault:
// - a file that exists but cannot be read (no permission, a link loop, a
//   device) is left alone and never written over: the preferences stay in memory;
// - a damaged file (the text format is broken), or a pipe or socket in the
//   file's place, is moved aside to the first
//   free name of "Preferences.txt.corrupt", "...corrupt-2", ... and a fresh
//   file is started; if it cannot be moved it is left alone as above;
// - a file that is not its user's own (another user's, behind a link or in a
//   configuration folder both use, whatever its mode), or one its user may not
//   write, is read and never replaced: changes are kept in memory only;
// - a folder in the file's place, or a file in the folder's, stops every save.
// The user is told of each of these once, in an alert box (message 1001) on
// the first idle tick, and of a save that fails once when it happens.
#pragma once

#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "AppLibRouter.h"
#include "VDDataBase.h"

class PrefsModule : public AppLibModule
{
public:
    explicit PrefsModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "prefs"; }
    void Start() override;
    void Stop() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // The preferences file; empty when there is no configuration folder.
    VDString GetFilePath() const;

    // For the other modules that keep their state in the preferences.
    VDDataBase& GetDataBase() { return Prefs; }
    void MarkChanged()
    {
        Changed = true;
        ChangedSinceTick = true;
        IdleSaveFailed = false;
    }

    // Reads the file (an absent file gives empty preferences).
    void Load();
    // Writes the file when anything changed since the last write. false (and
    // a trace note) when it could not be written.
    bool Save();

    // The stored value, or false in found for an unknown key.
    VDString Get(const VDString& key, bool& found) const;
    void Set(const VDString& key, const VDString& value);

    // A temporary file of an interrupted save younger than this may belong
    // to a save of another instance that is still running.
    static const int kLeftoverAgeSeconds = 300;

private:
    void HandleGetSet(const VDCommMessage& message);
    // The file could not be read as preferences: moved aside, or left alone.
    void SetAside(const VDString& path, const VDString& reason);
    void LeaveAlone(const VDString& path, const VDString& reason);
    // The file may be read but not written: it is never replaced, and the user is told once.
    void KeepInMemory(const VDString& reason);
    // KeepInMemory when a save was refused because the file is another user's or may not be
    // written (failedCall of the platform's save); false for any other failure.
    bool KeepInMemoryIfRefused(int error, const char* failedCall);
    // Says once per run why the preferences cannot be saved.
    void TellSaveProblem(const VDString& text, const VDString& argument1,
                         const VDString& argument2 = VDString());
    // An alert box whose text is looked up with the arguments filled in.
    void Tell(const VDString& text, const VDString& argument1, const VDString& argument2);
    void SendNotices();

    // The file's text at RealPath and the opened file's status: 0, EFBIG when it is larger than
    // any preferences, or the error of the open (EINVAL: no regular file) or the read.
    int ReadText(VDString& text, struct stat* info) const;
    // The file as it is now, false when there is none or it cannot be read.
    bool ReadCurrent(VDDataBase& current) const;

    VDDataBase Prefs;
    // The preferences as this copy last read or wrote the file: what differs from them in Prefs is
    // what this copy changed, and a save writes only that over the file as another copy left it.
    VDDataBase Base;
    // The file that is read and written: the preferences path with any
    // symbolic links followed.
    VDString RealPath;
    bool Changed = false;
    bool ChangedSinceTick = false;
    // A write on an idle tick failed: not tried again on idle until the next change.
    bool IdleSaveFailed = false;
    // Set when the file is left alone: writing would destroy what it holds.
    bool SaveBlocked = false;
    bool SaveProblemTold = false;
    // How many temporary files of interrupted saves the start's worker removed, -1 while it looks:
    // told on the first idle tick after it is done.
    std::shared_ptr<std::atomic<int>> LeftoversRemoved;
    // Alert texts (key and tab-separated arguments) waiting for a call in
    // which they can be sent.
    std::vector<VDString> Notices;
};
