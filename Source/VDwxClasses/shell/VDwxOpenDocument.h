// Documents, folders and web addresses handed to the desktop, with a word to the user whenever
// nothing opens: a missing file, a folder that cannot be made, a desktop without a program to
// open the thing. Nothing is ever said only on the error output.
#pragma once

#include <functional>

#include "VDString.h"

class wxWindow;

// Opens the file, folder or "http:", "https:" or "mailto:" address with the desktop's program
// for it. what names the thing for the user ("the quick-start guide"). True when the desktop
// took it; otherwise a message box on parent has said why, and false.
bool VDwxOpenDocument(wxWindow* parent, const VDString& target, const VDString& what);

// Makes the folder (and the folders on its way) where it is missing, then opens it as above.
bool VDwxOpenFolder(wxWindow* parent, const VDString& folder, const VDString& what);

// What the user is told when the desktop could not open target (result: a VDOpenResult
// failure).
VDString VDwxOpenFailureText(const VDString& target, const VDString& what, int result);

// Tells the user why nothing opened (the box of the failures above).
void VDwxShowOpenFailure(wxWindow* parent, const VDString& text);

// The opener that started may still find no program for the target; that is reported in a
// message box once the main loop runs again. Installed once by the application.
void VDwxReportLateOpenFailures();

// Test seam: the box that tells of a failure, in place of the real one (null restores it).
typedef std::function<void(wxWindow* parent, const VDString& text)> VDwxOpenFailureShow;
VDwxOpenFailureShow VDwxSetOpenFailureShow(VDwxOpenFailureShow show);
