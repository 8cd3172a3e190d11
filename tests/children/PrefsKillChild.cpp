// The child of the preferences kill test: it starts the library with the
// folders its parent set in the environment and saves generation after
// generation until it is killed. A program of its own, small and quick to
// start, so that the parent can kill and restart it hundreds of times.
//
//     prefs_kill_child FIRST READY_FD
//
// FIRST is the first generation to save; one byte is written to READY_FD once
// it is saved.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AppLibExport.h"
#include "VDMessageCodes.h"

namespace
{
int32_t Ignore(int32_t, int64_t, const char*, int64_t, int64_t)
{
    return 0;
}

void Set(const std::string& line)
{
    CallApp(MsgPrefsGetSet, 0, line.c_str(), 1, -1);
}

// Generation n in front, a payload that only generation n has, and n again at
// the end: a file cut anywhere shows it.
void WriteGeneration(long n)
{
    const std::string number = std::to_string(n);
    Set("Generation = " + number);
    std::string payload;
    while (payload.size() < 150000 + static_cast<size_t>(n % 7) * 10000)
        payload += number + ' ';
    Set("Payload = " + payload);
    Set("Tail = " + number);
    CallApp(MsgPrefsSave, 0, "", 0, -1);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const long first = std::atol(argv[1]);
    const int ready = std::atoi(argv[2]);
    SetUICommFunc(&Ignore);
    if (AppInit("Tavik") != 0)
        return 3;
    for (long n = first;; ++n)
    {
        WriteGeneration(n);
        if (n == first && write(ready, "x", 1) != 1)
            return 4;
    }
}
