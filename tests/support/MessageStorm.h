// Storms of random messages from the library, for the windows and objects that
// take them: codes a receiver knows and others, every kind of target (0, its
// own id, other known ids, unknown ids above and below 2^32), odd values and
// texts that are empty, long (1 MiB), full of tabs and line breaks or broken
// UTF-8. Seeded, so that a failure reproduces: the seed and the message are
// printed with it.
//
// CI sends a few thousand messages per storm; TAVIK_STORM_MESSAGES sets the
// count for a full run (100000 for the release check). A watchdog ends the
// process when a message takes longer than TAVIK_STORM_WATCHDOG seconds
// (default 120), and the memory the storm leaves behind is bounded.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FakeAppLib.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxUIRequest.h"

namespace tavik_test
{

struct StormMessage
{
    int32_t code = 0;
    int64_t target = 0;
    int64_t value = 0;
    std::string text;
    int64_t value2 = 0;
};

// The messages of one storm: codes mostly from the receiver's list, some near it and some anywhere.
class MessageStorm
{
public:
    MessageStorm(uint32_t seed, std::vector<int32_t> codes, std::vector<int64_t> ownIds)
        : Random(seed), Codes(std::move(codes)), OwnIds(std::move(ownIds))
    {
        if (Codes.empty())
            Codes.push_back(0);
        if (OwnIds.empty())
            OwnIds.push_back(0);
    }

    StormMessage Next()
    {
        StormMessage m;
        const uint32_t pick = Random() % 100;
        if (pick < 75)
            m.code = Codes[Random() % Codes.size()];
        else if (pick < 90)
            m.code = Codes[Random() % Codes.size()] + static_cast<int32_t>(Random() % 21) - 10;
        else
            m.code = static_cast<int32_t>(Random());
        switch (Random() % 8)
        {
        case 0:
            m.target = 0;
            break;
        case 1:
        case 2:
        case 3:
            m.target = OwnIds[Random() % OwnIds.size()];
            break;
        case 4:
            m.target = OwnIds[Random() % OwnIds.size()] + static_cast<int64_t>(Random() % 5) - 2;
            break;
        case 5:
            m.target = static_cast<int64_t>(Random() % 100000);
            break; // below 2^32
        case 6:
            m.target = (int64_t(1) << 32) + static_cast<int64_t>(Random() % 100000);
            break; // above
        default:
            m.target = Any64();
            break;
        }
        m.value = Value();
        m.value2 = Value();
        m.text = Text();
        return m;
    }

private:
    int64_t Any64() { return static_cast<int64_t>(uint64_t(Random()) << 32 | Random()); }

    int64_t Value()
    {
        static const int64_t kValues[] = {
            0,         1,        2,     3,     -1,        -2,        -5,
            100,       1000,     65535, 65536, INT32_MAX, INT32_MIN, int64_t(INT32_MAX) + 1,
            INT64_MAX, INT64_MIN};
        switch (Random() % 4)
        {
        case 0:
            return Any64();
        case 1:
            return static_cast<int64_t>(Random() % 64) - 8;
        default:
            return kValues[Random() % std::size(kValues)];
        }
    }

    std::string Text()
    {
        static const char* const kTexts[] = {"",
                                             "0",
                                             "1",
                                             "-1",
                                             "Freeze",
                                             "Thaw",
                                             "a\tb\tc",
                                             "\t\t\t",
                                             "line\nline\r\nline\r",
                                             "1 2 3 4",
                                             "|",
                                             "a|b||c",
                                             "Profiles|*.icc;*.icm|All files|*",
                                             "\tfile.icc\tfilter|*\t/tmp",
                                             "%1 %2 %99 %",
                                             "\xC3\x28 broken \xFF\xFE",
                                             "\xED\xA0\x80 surrogate",
                                             "\xF0\x82\x82\xAC overlong",
                                             "--[x]--",
                                             "Language=eng,deu",
                                             "1.5e308",
                                             "nan",
                                             "-0",
                                             "\"quoted\"",
                                             "$EMPTY",
                                             "/Label",
                                             "View/Curves/Show Grid",
                                             "View//-",
                                             "&File/&Open\tCtrl+O",
                                             "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p"};
        const uint32_t pick = Random() % 1000;
        if (pick < 2)
            return std::string(1 << 20, "x\t\n\xFF"[Random() % 4]); // 1 MiB
        if (pick < 100)
        {
            std::string bytes(Random() % 300, '\0');
            for (char& c : bytes)
                c = static_cast<char>(Random() % 255 + 1); // any byte but the terminator
            return bytes;
        }
        if (pick < 150)
        {
            std::string fields;
            for (uint32_t i = Random() % 40; i > 0; --i)
                fields += std::string(kTexts[Random() % std::size(kTexts)]) + "\t\n|"[Random() % 3];
            return fields;
        }
        return kTexts[Random() % std::size(kTexts)];
    }

    std::mt19937 Random;
    std::vector<int32_t> Codes;
    std::vector<int64_t> OwnIds;
};

// A receiver's codes: its family from base to base + count, with the general traffic around it.
inline std::vector<int32_t> FamilyCodes(int32_t base, int count)
{
    std::vector<int32_t> codes = {0,    3,    5,    6,    12,   32,   33,   37,   38,
                                  1000, 1001, 1002, 1003, 1004, 1006, 1007, 1008, 1009,
                                  1011, 1012, 1013, 1015, 1017, 1021, 1027};
    for (int i = 0; i <= count; ++i)
        codes.push_back(base + i);
    return codes;
}

// How many messages a storm sends: TAVIK_STORM_MESSAGES when set, else the quick count for CI.
inline int StormCount(int quick)
{
    const char* set = std::getenv("TAVIK_STORM_MESSAGES");
    const long n = set ? std::strtol(set, nullptr, 10) : 0;
    return n > 0 && n <= 10000000 ? static_cast<int>(n) : quick;
}

// The process's resident memory in bytes, after the allocator has handed back
// what it holds free: a large text shown once and replaced leaves freed pages
// that are no growth.
inline long ResidentBytes()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Ends the process when the storm stops making progress: a hang would otherwise
// hold the test until CTest's time-out, without saying which message did it.
class StormWatchdog
{
public:
    explicit StormWatchdog(uint32_t seed) : Seed(seed)
    {
        const char* set = std::getenv("TAVIK_STORM_WATCHDOG");
        const long seconds = set ? std::strtol(set, nullptr, 10) : 0;
        Limit = std::chrono::seconds(seconds > 0 ? seconds : 120);
        Thread = std::thread([this] { Watch(); });
    }
    ~StormWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Done = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    StormWatchdog(const StormWatchdog&) = delete;
    StormWatchdog& operator=(const StormWatchdog&) = delete;

    void Progress(int index, int32_t code)
    {
        Index.store(index);
        Code.store(code);
        Count.fetch_add(1);
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(Mutex);
        long seen = -1;
        while (!Done)
        {
            Wake.wait_for(lock, Limit, [this] { return Done; });
            if (Done)
                break;
            const long now = Count.load();
            if (now == seen)
            {
                std::fprintf(stderr,
                             "storm watchdog: no progress for %lld s at message %d (code %d), seed %u\n",
                             static_cast<long long>(Limit.count()), Index.load(), Code.load(), Seed);
                std::fflush(stderr);
                std::_Exit(70);
            }
            seen = now;
        }
    }

    uint32_t Seed;
    std::chrono::seconds Limit{120};
    std::atomic<int> Index{0};
    std::atomic<int32_t> Code{0};
    std::atomic<long> Count{0};
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Done = false;
    std::thread Thread;
};

// Sends count messages of a storm through send; check runs after each one and
// returns false to stop (a failed expectation). The memory resident after the
// storm may exceed what it was after the first tenth by at most growthBytes:
// room for one megabyte line shown in a multi-line text field, which the
// toolkit lays out in about 70 MiB for as long as it is shown.
inline void RunStorm(uint32_t seed, int count, const std::vector<int32_t>& codes,
                     const std::vector<int64_t>& ids, const std::function<void(const StormMessage&)>& send,
                     const std::function<bool()>& check, long growthBytes = 128L << 20)
{
    SCOPED_TRACE("storm seed " + std::to_string(seed));
    MessageStorm storm(seed, codes, ids);
    StormWatchdog watchdog(seed);
    long settled = 0;
    for (int i = 0; i < count; ++i)
    {
        const StormMessage m = storm.Next();
        watchdog.Progress(i, m.code);
        send(m);
        if (!check())
        {
            ADD_FAILURE() << "storm seed " << seed << ", message " << i << ": code " << m.code << " target "
                          << m.target << " value " << m.value << " value2 " << m.value2 << " text of "
                          << m.text.size() << " bytes";
            return;
        }
        if (i == count / 10)
            settled = ResidentBytes();
    }
    const long grown = ResidentBytes() - settled;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed blocks in quarantine (hundreds of MiB of the storm's long
    // texts), so resident memory says nothing about what the storm left behind; its leak check does.
    (void)growthBytes;
#else
    EXPECT_LT(grown, growthBytes) << "the storm of " << count << " messages (seed " << seed
                                  << ") left this much memory behind";
#endif
    std::printf("storm seed %u: %d messages, resident memory grew by %ld KiB after the first tenth\n", seed,
                count, grown / 1024);
    std::fflush(stdout);
}

// While it lives, every message box and modal dialog the storm asks for is answered at once.
// Requests to a window go to the application object, as in the program: a test without one
// gets one for the storm, which goes with it (one made on demand would stay behind).
class ScopedAnsweredDialogs
{
public:
    ScopedAnsweredDialogs()
    {
        bool haveApp = false;
        const VDArray<VDCommObject*>& registry = VDCommRegistry();
        for (int32_t i = 0; i < registry.GetCount(); ++i)
            haveApp = haveApp || dynamic_cast<VDwxApp*>(registry.GetAt(i)) != nullptr;
        if (!haveApp)
            App = std::make_unique<TestApp<VDwxApp>>();
        VDwxSetMessageBoxHook([](wxWindow*, const VDString&, const VDString&, long, const wxPoint&,
                                 const VDString&) { return int(wxID_OK); });
        VDwxSetModalDialogHook([](wxDialog&, wxArrayString&, int&) { return int(wxID_CANCEL); });
    }
    ~ScopedAnsweredDialogs()
    {
        VDwxSetMessageBoxHook(nullptr);
        VDwxSetModalDialogHook(nullptr);
    }
    ScopedAnsweredDialogs(const ScopedAnsweredDialogs&) = delete;
    ScopedAnsweredDialogs& operator=(const ScopedAnsweredDialogs&) = delete;

private:
    std::unique_ptr<TestApp<VDwxApp>> App;
};

// A storm on one library object: its code family from base, its id, sent through send.
inline void RunObjectStorm(uint32_t seed, int32_t base, int family, int64_t id,
                           const std::function<void(const StormMessage&)>& send)
{
    ScopedAnsweredDialogs answered;
    RunStorm(seed, StormCount(2000), FamilyCodes(base, family), {id}, send, [] { return true; });
}

} // namespace tavik_test
