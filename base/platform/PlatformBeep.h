// System sounds. A desktop without a sound theme service of our own has no
// reliable "message beep", so the one sound we make is the terminal bell, and
// only when standard error is a terminal (a program started from a desktop
// menu makes no sound at all rather than writing a control byte into a log).
#pragma once

// Sounds the bell once. kind is the caller's sound kind; all kinds sound the same.
void PlatformBeep(int kind);
