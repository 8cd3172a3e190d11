// The trace of the library: one line per message that no module took, per
// message that was refused, and per problem met (bad script lines, files that
// could not be written). It exists only when a trace file is configured and
// may be written from any thread.
//
// Line forms (texts escaped: \\ \" \t \r \n and \xNN for other control bytes,
// cut after 1000 bytes with "..." appended):
//   <kind> code=<code> target=<id> value=<value> value2=<value2> text="<text>"
//   note <free text>
// Kinds: "ignored" (no module took it), "refused" (a call outside the rules:
// wrong thread, before AppInit, or the same message coming back while it is
// being answered), "dropped" (a message to the user interface that the rules
// did not allow to be sent).
#pragma once

#include <cstdio>
#include <mutex>

#include "VDCommObject.h"
#include "VDString.h"

class AppLibTrace
{
public:
    AppLibTrace() = default;
    ~AppLibTrace();
    AppLibTrace(const AppLibTrace&) = delete;
    AppLibTrace& operator=(const AppLibTrace&) = delete;

    // Starts a new trace in the file (emptied); an empty path switches it off.
    // A file that cannot be opened leaves the trace off and says so in the
    // debug log.
    void Open(const VDString& path);
    void Close();
    bool IsOn() const;

    void Message(const char* kind, const VDCommMessage& message);
    void Note(const VDString& text);

    // The escaped, shortened form in which texts appear in the trace.
    static VDString EscapeText(const VDString& text);

private:
    void WriteLine(const VDString& line);

    mutable std::mutex Lock;
    FILE* File = nullptr;
};
