// The dialogs that wait for the user's answer in a loop of their own, whichever code showed
// them. GTK's file and folder choosers are no top-level windows of the toolkit, and the question
// a file chooser asks before it replaces a file is GTK's own: a look at the top-level windows
// alone finds neither.
#pragma once

// From now on every dialog shown modally is known until it is destroyed. Idempotent.
void VDwxWatchModalDialogs();

// Cancels the innermost dialog that waits for an answer, as its Cancel button would (dialogs open
// one over another end innermost first: called again, the next one below). True while one is
// still waiting or a cancelled one is still there: its owner has yet to take the answer and
// destroy it, and the windows that dialog stands over must stay until then.
bool VDwxCancelModalDialogs();
