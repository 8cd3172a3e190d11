// The version file of the update check. The user interface asks with 2016
// and the address of the file; this library fetches nothing from any network:
// it takes the file name at the end of the address ("<name>.vdb") and
// answers, during the call and to the request's target, with the content of
// the file of that name in the program folder. No such file, an empty one,
// or an address whose last part is not a plain "<name>.vdb": no answer,
// which the user interface reads as "nothing could be fetched".
#pragma once

#include "AppLibRouter.h"

class UpdateModule : public AppLibModule
{
public:
    explicit UpdateModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "update check"; }
    bool HandleMessage(const VDCommMessage& message) override;

    // The version file is small; anything larger is not one.
    static const int kMaxVersionFileBytes = 1 << 20;

    // The file name that an address asks for, empty when it names none that
    // may be read: only letters, digits, "-", "_" and "." after the last "/",
    // not starting with ".", ending in ".vdb". Query and fragment are cut off.
    static VDString VersionFileName(const VDString& address);
};
