// The X display going away (its server ended or was killed) while the program runs. The toolkit's
// own answer ends the process on the spot, in the middle of whatever it was doing: a save under
// way leaves its temporary file and the library never closes. Here the loss is taken as a request
// to stop: the library closes (its jobs stopped, their temporary files removed, the preferences
// written) and the process ends with kVDwxDisplayLostExitCode. No window is closed first: the
// toolkit may wait for ever for an answer of the display that is gone.
#pragma once

#include <functional>

// The exit code of a program that closed because its display was lost.
const int kVDwxDisplayLostExitCode = 1;

// From now on a lost display writes one line on standard error and calls closeLibrary once, as
// soon as no call into the library is under way (the modal dialogs that hold one are cancelled),
// then ends the process. Without an X display (another backend, none opened) nothing is watched.
// An empty closeLibrary ends the watch: the toolkit's own answer is back.
void VDwxWatchDisplayLoss(std::function<void()> closeLibrary);
