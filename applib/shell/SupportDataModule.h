// Support data (message 34, the path to write as text): a text file for whoever helps the user,
// with the library's name and version, its folders, the preferences and the end of the trace.
// Secrets stay out: no preference whose key names a password, hash or key. The file is written
// whole or not at all, and the user is told either way in a message box addressed to the
// window that asked.
#pragma once

#include <string>

#include "AppLibRouter.h"

class SupportDataModule : public AppLibModule
{
public:
    explicit SupportDataModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "support data"; }
    bool HandleMessage(const VDCommMessage& message) override;

    // The text that is written.
    std::string Compose() const;

    // Most bytes taken from the end of the trace.
    static const size_t kMaxTraceBytes = 64 * 1024;
};

// Whether a preference key may hold a secret (a password, its hash, a key): such values are
// never written into support data.
bool SupportDataIsSecretKey(const VDString& key);
