// The X display going away (its server ended or was killed) while the program runs. The toolkit's
// own answer ends the process on the spot, in the middle of whatever it was doing: a save under
// way leaves its temporary file and the library never closes. Nor may the toolkit run on after the
// loss: it would go on drawing on a connection whose state Xlib no longer keeps, which ends in a
// crash. Here the loss ends the user interface where it stands: no code of the toolkit runs again,
// the library closes (its jobs stopped, their temporary files removed, the preferences written) and
// the process ends with kVDwxDisplayLostExitCode.
#pragma once

#include <functional>

// The exit code of a program that closed because its display was lost.
const int kVDwxDisplayLostExitCode = 1;

// From now on a lost display writes one line on standard error, leaves the user interface (see
// EngineLeaveUserInterface: every call into the library under way returns first, the dialogs of the
// user interface left unanswered), calls closeLibrary once when the library has started and not
// closed yet, then ends the process. closeLibrary must not touch the toolkit; windowsIntact is
// false when the windows may no longer be read (frames that held some were abandoned). Without an
// X display (another backend, none opened) nothing is watched. An empty closeLibrary ends the
// watch: the toolkit's own answer is back.
void VDwxWatchDisplayLoss(std::function<void(bool windowsIntact)> closeLibrary);

// Before the toolkit starts: a display lost while the toolkit opens it, or before the watch above
// begins, ends the process at once with the same line and exit code (nothing of the program's has
// started that needs closing). The toolkit is kept from probing the display's OpenGL as it opens
// it, a probe whose driver crashes on a lost connection and which the program, drawing its 3D views
// through its own GL contexts, does not need; the watch above lets the programs the user opens
// from it probe again.
void VDwxWatchDisplayLossFromStart();

// After the toolkit's entry has returned with code: a toolkit that could not open the display at all
// (no server there, or one that ended during the connection's first exchange) returns without a
// word. Then one line says so and the lost display's exit code is returned; otherwise code.
int VDwxExitCodeAfterToolkit(int code);
