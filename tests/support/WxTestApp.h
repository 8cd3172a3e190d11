// Test support for real wx windows: one application object per test executable,
// and a screenshot helper so that tests can leave pictures of what they built.
#pragma once

#include <functional>
#include <wx/string.h>

class wxWindow;

namespace tavik_test
{
// Processes pending events and idle handlers until the queue is empty, so that
// windows are laid out and painted before a test reads or photographs them.
void RunPendingEvents();

// Dispatches events until the condition holds or the time is up (for what the
// X server does asynchronously: mapping, resizing). Returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

// Saves what the window shows on screen as a PNG. Returns false when the window
// is not on screen or the file cannot be written.
bool SaveScreenshot(wxWindow* window, const wxString& path);

// Folder where tests put their screenshots: <build>/screenshots, created on demand.
wxString ScreenshotFolder();
} // namespace tavik_test
