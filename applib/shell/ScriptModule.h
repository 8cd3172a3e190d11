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
//   app <code> <target> <value> <value2> [<text>]
//       hands one message to the library itself, as the user interface's call
//       does (what a user would do on a page: an image chosen, a save started),
//       with the same numbers and text. The target may be written @<create
//       code>: the id of the object that create message made, for every
//       object made by one (each workflow, Iteration 4260, Recalculate 9180,
//       Colour Match 12360, Batch 6100, the profile manager 5300, the globals
//       4650); a step whose object does not exist yet goes nowhere and is
//       written to the trace. Objects of which there may be many (profile
//       viewers, their pages, batch jobs) have no create code to be named by.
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
// and a colour match made, an image and the first target profile chosen, and
// its save asked for (the library then asks the user for the file):
//   app 12360 0 0 0
//   app 12361 @12360 0 0 /tmp/photo.tif
//   wait 20
//   app 12364 @12360 0 0
//   app 12362 @12360 0 0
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
        bool toLibrary = false;   // the message goes to the library, not to the user interface
        int32_t targetMadeBy = 0; // not 0: the target is the object this create code made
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
