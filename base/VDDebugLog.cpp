#include "VDDebugLog.h"

#include "VDLock.h"
#include "VDString.h"
#include "platform/PlatformDebugOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{

const int kCategoryCount = 33;
// Long enough for any sane writer; a writer stuck longer costs one line, not the program.
std::atomic<int> gLockTimeoutMs{10000};

struct CategoryName
{
    const char* name;
    bool enabled;
};

const CategoryName kCategories[kCategoryCount] = {
    {"General", true},
    {"Always on", true},
    {"Always off", false},
    {"Error", true},
    {"CallApp", false},
    {"CallUI", false},
    {"DataBase", false},
    {"PDF internal", false},
    {"PixMap", false},
    {"Morvex", false},
    {"Morvex details", false},
    {"ColorCharts", false},
    {"Sockets", false},
    {"Preset", false},
    {"Monitor", false},
    {"MonitorVerbose", false},
    {"MonitorVCP", false},
    {"MeasDevice", false},
    {"", false},
    {"Test tool", false},
    {"Stack trace", false},
    {"Test 1", false},
    {"Test 2", false},
    {"Cache", false},
    {"Thread", false},
    {"Events", false},
    {"pdfEngine", false},
    {"Timing", false},
    {"Verbose0", false},
    {"Verbose1", false},
    {"eDebugSpotColors", false},
    {"ORV", false},
    {"", false},
};

VDTicketLock gLogLock;
// A waiter that gives up still uses up its ticket, so after a time-out the
// ticket order alone no longer keeps two writers apart. This flag does: a
// writer that finds the stream busy drops its line like one that timed out.
std::atomic<bool> gStreamBusy{false};
thread_local bool tInsideWriter = false;

} // namespace

bool VDDebugIsEnabled(int category)
{
    try
    {
        if (category == 1)
            return true;
        if (category < 0 || category == 2 || category >= kCategoryCount)
            return false;
        // The constant table itself: nothing on the heap, so a library that logs and is
        // unloaded leaves nothing behind, and logging from destructors at exit still works.
        return kCategories[category].enabled;
    }
    catch (...)
    {
        return false;
    }
}

void VDDebugPrintf(int category, const char* fmt, ...)
{
    if (!fmt || !VDDebugIsEnabled(category))
        return;

    char text[4096];
    va_list args;
    va_start(args, fmt);
    const locale_t cLocale = VDGetCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : nullptr;
    int length = std::vsnprintf(text, 4095, fmt, args);
    if (cLocale)
        uselocale(previous);
    va_end(args);

    if (length < 0)
        return;
    if (length > 4094)
        length = 4094;
    if (length >= 1 && text[length - 1] != '\n')
    {
        text[length] = '\n';
        text[length + 1] = 0;
    }
    VDDebugWrite(category, text);
}

void VDDebugLog(int category, const VDString& text)
{
    VDDebugWrite(category, text.c_str());
}

void VDDebugWrite(int category, const char* text)
{
    if (tInsideWriter || !VDDebugIsEnabled(category))
        return;

    VDSpinLockGuard guard(gLogLock, 0, gLockTimeoutMs.load(std::memory_order_relaxed));
    if (guard.TimedOut() || gStreamBusy.exchange(true, std::memory_order_acquire))
        return;

    tInsideWriter = true;
    try
    {
        // Each line goes out whole at once, and nothing is kept between lines: a library that
        // logs and is unloaded leaves nothing on the heap behind.
        const char* body = text ? text : "";
        const size_t length = std::strlen(body);
        if (length > 0 && body[length - 1] == '\n')
            PlatformDebugOutput(body, length);
        else
        {
            VDString line(body, static_cast<int>(length));
            line += '\n';
            PlatformDebugOutput(line.c_str(), static_cast<size_t>(line.Length()));
        }
    }
    catch (...)
    {
        // A line that cannot be written is lost; the caller never learns of it.
    }
    tInsideWriter = false;
    gStreamBusy.store(false, std::memory_order_release);
}

int VDDebugSetLockTimeout(int milliseconds)
{
    return gLockTimeoutMs.exchange(milliseconds < 1 ? 1 : milliseconds, std::memory_order_relaxed);
}
