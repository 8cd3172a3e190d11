#include "mainwindow/VDStopSignalWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <wx/evtloop.h>

namespace
{
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The write end of the pipe for the signal handler; -1 while nothing catches the signals.
volatile sig_atomic_t gWriteEnd = -1;
int gReadEnd = -1;
// What handled the signals before they were caught.
struct sigaction gPrevious[kSignalCount];
// Caught for the whole process (the program's entry), not for one watch.
bool gForTheProcess = false;
// Until the program has something to close, a signal ends it on the spot: the toolkit may wait
// for a display that never answers, long before any loop reads the pipe.
volatile sig_atomic_t gEndAtOnce = 0;

bool gWatched = false;

// The pipe first, then the handlers: a signal that comes between them finds its way.
bool StartCatching()
{
    if (gWriteEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    gReadEnd = ends[0];
    gWriteEnd = ends[1];
    struct sigaction action = {};
    action.sa_handler = [](int signal)
    {
        // Only what a signal handler may do. Before anything is open: the line, and the end.
        if (gEndAtOnce)
        {
            char line[VDStopSignalWatch::kStopLineSize];
            const ssize_t written = ::write(STDERR_FILENO, line, VDStopSignalWatch::StopLine(signal, line));
            (void)written;
            ::_exit(0);
        }
        // Then one write of one byte, errno kept. A full pipe loses nothing that matters, a
        // request to stop is waiting in it already.
        const int savedErrno = errno;
        const int fd = gWriteEnd;
        if (fd >= 0)
        {
            const unsigned char number = static_cast<unsigned char>(signal);
            const ssize_t written = ::write(fd, &number, 1);
            (void)written;
        }
        errno = savedErrno;
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
    {
        // A signal ignored when the program was started stays ignored: nohup leaves SIGHUP so, a
        // shell's background job SIGINT, and both mean the program is to go on without them.
        ::sigaction(kSignals[i], nullptr, &gPrevious[i]);
        if (!(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN)
            continue;
        ::sigaction(kSignals[i], &action, nullptr);
    }
    return true;
}

void StopCatching()
{
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    const int writeEnd = gWriteEnd;
    gWriteEnd = -1;
    ::close(writeEnd);
    ::close(gReadEnd);
    gReadEnd = -1;
}
} // namespace

bool VDStopSignalWatch::CatchForTheProcess()
{
    gEndAtOnce = 1;
    if (!StartCatching())
    {
        gEndAtOnce = 0;
        return false;
    }
    gForTheProcess = true;
    return true;
}

void VDStopSignalWatch::CloseInOrderFromNow()
{
    gEndAtOnce = 0;
}

size_t VDStopSignalWatch::StopLine(int signal, char (&line)[kStopLineSize])
{
    const char head[] = "Signal ";
    const char tail[] = ": closing\n";
    size_t length = 0;
    for (size_t i = 0; i + 1 < sizeof head; ++i)
        line[length++] = head[i];
    char digits[12];
    size_t count = 0;
    unsigned int number = signal > 0 ? static_cast<unsigned int>(signal) : 0u;
    do
    {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < sizeof digits);
    while (count > 0)
        line[length++] = digits[--count];
    for (size_t i = 0; i + 1 < sizeof tail; ++i)
        line[length++] = tail[i];
    line[length] = '\0';
    return length;
}

VDStopSignalWatch::VDStopSignalWatch(std::function<void(int signal)> onSignal)
    : OnSignal(std::move(onSignal)), Source(nullptr), OwnCatch(false)
{
    if (gWatched)
        return;
    OwnCatch = gWriteEnd < 0;
    if (!StartCatching())
    {
        OwnCatch = false;
        return;
    }
    Source = wxEventLoopBase::AddSourceForFD(gReadEnd, this, wxEVENT_SOURCE_INPUT);
    if (!Source)
    {
        if (OwnCatch)
            StopCatching();
        OwnCatch = false;
        return;
    }
    gWatched = true;
}

VDStopSignalWatch::~VDStopSignalWatch()
{
    if (!Source)
        return;
    delete Source;
    gWatched = false;
    if (OwnCatch && !gForTheProcess)
        StopCatching();
}

void VDStopSignalWatch::OnReadWaiting()
{
    unsigned char numbers[16];
    const ssize_t count = ::read(gReadEnd, numbers, sizeof numbers);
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
