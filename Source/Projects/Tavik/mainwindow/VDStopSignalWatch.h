// Turns the requests to stop that arrive as signals (SIGTERM from a session
// that ends or from kill, SIGINT from a terminal's Ctrl+C, SIGHUP when the
// terminal the program was started from is closed) into a call on the main
// thread, from the toolkit's event loop, where the program can close in order.
#pragma once

#include <csignal>
#include <cstddef>
#include <functional>

#include <wx/evtloopsrc.h>

class VDStopSignalWatch : public wxEventLoopSourceHandler
{
public:
    // Catches SIGTERM, SIGINT and SIGHUP from now to the end of the process, before the toolkit
    // exists. Until CloseInOrderFromNow each one ends the process at once with its line on
    // standard error and exit code 0: nothing is open that a close would save, and the toolkit
    // may be waiting for a display that never answers. After it each one waits until a watch
    // takes it. The signals stay caught after the watch has gone, and one that comes while the
    // program closes is noted and otherwise ignored. False when they could not be caught.
    static bool CatchForTheProcess();
    // The program has something to close (its library starts): from now on a signal waits for
    // the watch.
    static void CloseInOrderFromNow();

    // The line a stop writes on standard error, "Signal <n>: closing" and its line end, made into
    // line without anything a signal handler may not call; its length.
    static constexpr size_t kStopLineSize = 32;
    static size_t StopLine(int signal, char (&line)[kStopLineSize]);

    // From now until the watch goes, each SIGTERM, SIGINT and SIGHUP calls onSignal with
    // its number from the event loop, those caught before it first. One watch at a time: a
    // second finds the signals taken and watches nothing. A watch that had to catch the
    // signals itself gives them back to what handled them before when it goes.
    explicit VDStopSignalWatch(std::function<void(int signal)> onSignal);
    ~VDStopSignalWatch() override;
    VDStopSignalWatch(const VDStopSignalWatch&) = delete;
    VDStopSignalWatch& operator=(const VDStopSignalWatch&) = delete;

    bool IsWatching() const { return Source != nullptr; }

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void(int)> OnSignal;
    wxEventLoopSource* Source;
    // The signals were caught for this watch alone.
    bool OwnCatch;
};
