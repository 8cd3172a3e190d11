// Test support for real wx windows: one application object per test executable,
// and a screenshot helper so that tests can leave pictures of what they built.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace tavik_test
{
// Processes pending events and idle handlers until the queue is empty, so that
// windows are laid out and painted before a test reads or photographs them.
void RunPendingEvents();

// Saves what the window shows on screen as a PNG. Returns false when the window
// is not on screen or the file cannot be written.
bool SaveScreenshot(wxWindow* window, const wxString& path);

// Many test processes start at once against one X server; a connection refused
// under that load is worth a few short retries. True once a connection opens.
bool WaitForXDisplay(int timeoutMs);

// Folder where tests put their screenshots: <build>/screenshots, created on demand.
wxString ScreenshotFolder();
} // namespace tavik_test
