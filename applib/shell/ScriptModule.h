// Plays a scripted list of messages to the user interface, one step per idle
// tick, so that message boxes, questions and file dialogs can be shown on
// demand in tests and demonstrations. The script is the file named by
// TAVIK_APPLIB_SCRIPT, read once in AppInit.
//
// Script format, one step per line:
//   <code> <target> <value> <value2> [<text>]
//       sends one message to the user interface. The four numbers are
//       decimal 64-bit integers (a leading "-" allowed; the code must fit 32
//       bits), separated by blanks or tabs; the text is the rest of the line
//       after the one blank or tab that follows value2, with the escapes \t
//       (tab), \n (line feed), \r (carriage return) and \\ (backslash); any
//       other backslash stays as it is.
//   wait <ticks>
//       lets that many idle ticks (1 to 100000) pass before the next step.
// Blank lines and lines whose first non-blank character is "#" are skipped.
// A line that fits neither form is written to the trace with its number and
// skipped. The first step runs on the tick after the one on which the
// library announced its start (37).
//
// Example: an error box, two ticks later an open dialog whose answer (1006)
// goes to id 7001, where the trace records it, then a yes/no question:
//   1002 0 0 0 The profile could not be written.
//   wait 2
//   1008 0 7001 0 \tprinter.icc\tProfiles|*.icc;*.icm|All files|*\t/tmp
//   1003 0 7002 0 Replace the existing link?
#pragma once

#include <vector>

#include "AppLibRouter.h"

class ScriptModule : public AppLibModule
{
public:
    explicit ScriptModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "script"; }
    void Start() override;
    void OnIdle() override;

    struct Step
    {
        int waitTicks = 0; // above 0: a wait step
        VDCommMessage message;
    };

    // Parses one line: true with the step, false for a line that holds no
    // step; error is empty for blank and comment lines and says what is
    // wrong otherwise.
    static bool ParseLine(const VDString& line, Step& step, VDString& error);

    static const int kMaxWaitTicks = 100000;

private:
    void Load(const VDString& path);

    std::vector<Step> Steps;
    size_t Next = 0;
    int Waiting = 0;
    bool FirstTickSeen = false;
};
