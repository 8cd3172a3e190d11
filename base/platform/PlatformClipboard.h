// Text on the desktop's clipboard from code that knows no toolkit (the application
// library): the toolkit the program has loaded is asked at run time. Without one (a
// process without a display) nothing is copied.
#pragma once

// Puts the UTF-8 text on the clipboard. false when no clipboard can be reached.
bool PlatformSetClipboardText(const char* text);
