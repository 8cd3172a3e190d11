// Text on the desktop's clipboard from code that knows no toolkit (the application
// library): the toolkit the program has loaded is asked at run time. Without one (a
// process without a display) nothing is copied.
#pragma once

// Puts the UTF-8 text on the clipboard. false when no clipboard can be reached.
bool PlatformSetClipboardText(const char* text);

// Puts a picture of width x height pixels on the clipboard: rgb holds its rows top down,
// 3 bytes a pixel, no padding (copied; the caller keeps its buffer). false when no
// clipboard can be reached or the picture has no pixels or does not fit in memory.
bool PlatformSetClipboardImage(const unsigned char* rgb, int width, int height);
