// The version file of the update check. The user interface asks with 2016
// and the address of the file; this library fetches nothing from any network:
// it takes the file name at the end of the address ("<name>.vdb") and
// answers, during the call and to the request's target, with the content of
// the file of that name in the program folder (a developer's stand-in for the
// version server; none is installed). No such file, an empty one, or an
// address whose last part is not a plain "<name>.vdb": the answer says that no
// check was made (value kFetchNotMade, the reason as text), so that the user
// is never told of an up-to-date version that nobody looked up.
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

    // The value of an answer that carries no file but the reason why none was fetched.
    static constexpr int64_t kFetchNotMade = -1;
    static const char kNotMadeText[];

private:
    // Answers with the local version file; false when there is none to send.
    bool AnswerWithVersionFile(const VDCommMessage& message);
};
