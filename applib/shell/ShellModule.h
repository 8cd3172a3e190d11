// The application object of the library: the splash window's id, the
// announcement that the library has started, the close protocol, and the
// answers to what the main window asks as it is built.
#pragma once

#include <cstdint>

#include "AppLibRouter.h"

// The version of the program this library is built with.
extern const char kAppLibProgramVersion[];

class ShellModule : public AppLibModule
{
public:
    explicit ShellModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "shell"; }
    void Start() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    int64_t GetSplashId() const { return SplashId; }
    // The text of the about box: the program, its version and which library this is.
    VDString AboutText() const;

private:
    int64_t SplashId = 0;
    bool StartedSent = false;
};
