// Debugger output on POSIX: each line goes to the standard error stream.
#pragma once

#include <cstddef>

// Receives one finished line (UTF-8, usually ending in a line feed).
typedef void (*PlatformDebugSink)(const char* text, size_t length);

// Writes text to the debugger output with one write call, so that lines of
// different processes sharing the terminal do not interleave. Never fails
// towards the caller: what cannot be written is lost.
void PlatformDebugOutput(const char* text, size_t length);

// Routes the debugger output to sink instead of standard error (null restores
// standard error); returns the sink that was set before. Lets a test observe
// exactly which lines the log emits and hold the writer inside an output call.
PlatformDebugSink PlatformSetDebugOutputSink(PlatformDebugSink sink);

// Standard error may be a pipe whose reader is gone (the program it went to ended with the
// terminal that was closed): a write there would end the process with SIGPIPE. Ignored, the
// write fails with EPIPE and the line is lost, as a line to a terminal that hung up is.
void PlatformIgnoreBrokenPipeSignal();
