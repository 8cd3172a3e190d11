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
// at most the last moments. The file is replaced atomically (new file beside it, then rename), so that
// a crash leaves either the old or the new preferences. It is readable by its
// owner only, since it can hold the protected-mode password. A file that
// cannot be read is moved aside to "Preferences.txt.corrupt" and never
// overwritten in place.
#pragma once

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
    // Writes the file when anything changed since the last write, or always
    // with force. false (and a trace note) when it could not be written.
    bool Save(bool force = false);

    // The stored value, or false in found for an unknown key.
    VDString Get(const VDString& key, bool& found) const;
    void Set(const VDString& key, const VDString& value);

private:
    void HandleGetSet(const VDCommMessage& message);

    VDDataBase Prefs;
    bool Changed = false;
    bool ChangedSinceTick = false;
    // A write on an idle tick failed: not tried again on idle until the next change.
    bool IdleSaveFailed = false;
    // Set when an unreadable file could not be moved aside: writing would then destroy it.
    bool SaveBlocked = false;
};
