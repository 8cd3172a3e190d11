// The library's globals object: asked for with 4650 (target 0), it answers with its id and
// then sends its settings text (4651). Apply (4652) and Save (4656) take the dialog's text,
// Refresh (4653) and Reload (4654) send the text again, Reset (4655) goes back to the first
// text. One object, created on the first request; every request opens a further dialog.
#pragma once

#include "AppLibRouter.h"
#include "VDMessageCodes.h"

class GlobalsModule : public AppLibModule
{
public:
    explicit GlobalsModule(AppLibRouter& router) : AppLibModule(router, MsgGlobalsCreate) {}

    const char* GetName() const override { return "globals"; }
    void Start() override;
    bool HandleMessage(const VDCommMessage& message) override;

    static const char* const kInitialText;
    const VDString& GetText() const { return Text; }

private:
    VDString Text;
};
