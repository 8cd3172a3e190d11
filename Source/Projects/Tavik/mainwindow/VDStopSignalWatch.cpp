#include "mainwindow/VDStopSignalWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <wx/evtloop.h>

namespace
{
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe for the signal handler; -1 while nobody watches.
volatile sig_atomic_t gWriteEnd = -1;
} // namespace

void VDStopSignalWatch::Catch(int signal)
{
    // Only what a signal handler may do: one write of one byte, errno kept. A full pipe loses
    // nothing that matters, a request to stop is waiting in it already.
    const int savedErrno = errno;
    const int fd = gWriteEnd;
    if (fd >= 0)
    {
        const unsigned char number = static_cast<unsigned char>(signal);
        const ssize_t written = ::write(fd, &number, 1);
        (void)written;
    }
    errno = savedErrno;
}

VDStopSignalWatch::VDStopSignalWatch(std::function<void(int signal)> onSignal)
    : OnSignal(std::move(onSignal)), ReadEnd(-1), WriteEnd(-1), Source(nullptr), Previous()
{
    static_assert(sizeof kSignals / sizeof kSignals[0] == kSignalCount);
    if (gWriteEnd >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ReadEnd = ends[0];
    WriteEnd = ends[1];
    Source = wxEventLoopBase::AddSourceForFD(ReadEnd, this, wxEVENT_SOURCE_INPUT);
    if (!Source)
        return;
    gWriteEnd = WriteEnd;
    struct sigaction action = {};
    action.sa_handler = &VDStopSignalWatch::Catch;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &Previous[i]);
}

VDStopSignalWatch::~VDStopSignalWatch()
{
    if (Source)
    {
        for (int i = 0; i < kSignalCount; ++i)
            ::sigaction(kSignals[i], &Previous[i], nullptr);
        gWriteEnd = -1;
        delete Source;
    }
    if (ReadEnd >= 0)
        ::close(ReadEnd);
    if (WriteEnd >= 0)
        ::close(WriteEnd);
}

void VDStopSignalWatch::OnReadWaiting()
{
    unsigned char numbers[16];
    const ssize_t count = ::read(ReadEnd, numbers, sizeof numbers);
    // Each signal calls once; the call may end the watch, so nothing of it is used after.
    std::function<void(int)> onSignal = OnSignal;
    for (ssize_t i = 0; i < count; ++i)
    {
        try
        {
            if (onSignal)
                onSignal(numbers[i]);
        }
        catch (...)
        {
            // Nothing passes into the toolkit; the next signal asks again.
        }
    }
}
