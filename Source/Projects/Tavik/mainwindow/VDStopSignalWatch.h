// Turns the requests to stop that arrive as signals (SIGTERM from a session
// that ends or from kill, SIGINT from a terminal's Ctrl+C, SIGHUP when the
// terminal the program was started from is closed) into a call on the main
// thread, from the toolkit's event loop, where the program can close in order.
#pragma once

#include <csignal>
#include <functional>

#include <wx/evtloopsrc.h>

class VDStopSignalWatch : public wxEventLoopSourceHandler
{
public:
    // From now until the watch goes, each SIGTERM, SIGINT and SIGHUP calls onSignal with
    // its number from the event loop. One watch at a time: a second finds the
    // signals taken and watches nothing.
    explicit VDStopSignalWatch(std::function<void(int signal)> onSignal);
    ~VDStopSignalWatch() override;
    VDStopSignalWatch(const VDStopSignalWatch&) = delete;
    VDStopSignalWatch& operator=(const VDStopSignalWatch&) = delete;

    bool IsWatching() const { return Source != nullptr; }

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    static constexpr int kSignalCount = 3;
    static void Catch(int signal);

    std::function<void(int)> OnSignal;
    int ReadEnd;
    int WriteEnd;
    wxEventLoopSource* Source;
    struct sigaction Previous[kSignalCount];
};
