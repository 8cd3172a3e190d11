// Drives the stand-in application library through its C entry points, as the
// user interface does, and records what it sends back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/CpuTime.h"
#include "../support/EnvironmentScope.h"
#include "../support/TempFolder.h"
#include "AppLibExport.h"
#include "VDMessageCodes.h"
#include "jobs/BackgroundJob.h"
#include "profiles/ProfileStore.h"
#include "profiles/WalkHoldForTests.h"

namespace applibtest
{

struct Received
{
    int32_t code;
    int64_t value2;
    std::string text;
    int64_t value;
    int64_t target;
    int callDepth; // CallApp calls running when it arrived (0: outside every call)
};

inline std::vector<Received>& Log()
{
    static std::vector<Received> log;
    return log;
}

// Run on every message the library sends, after it is recorded; a test may
// call back into the library from here.
inline std::function<void(const Received&)>& OnReceive()
{
    static std::function<void(const Received&)> hook;
    return hook;
}

inline int& CallDepth()
{
    static int depth = 0;
    return depth;
}

inline int32_t Receive(int32_t code, int64_t value2, const char* text, int64_t value, int64_t target)
{
    Log().push_back(Received{code, value2, text ? text : "", value, target, CallDepth()});
    const Received copy = Log().back();
    if (OnReceive())
        OnReceive()(copy);
    return 0;
}

// Until the profile walks' workers have handed over all they found, as between a window's idle
// ticks; a walk that hangs is left to the caller's checks after the limit.
inline void WaitForTheWalks()
{
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (ProfileStore::GetWorkingWalks() > 0 && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Until no work of the library runs on a thread of its own (walks, and reads or writes left to end
// alone): a child forked meanwhile would get none of those threads, but their locks as they hold
// them and their counts as they stand, and wait for them forever.
inline bool WaitForEveryWorker();

// Until the walks have ended and reported: what a test that steps a store itself waits for.
inline void WaitForTheWalksReported()
{
    WaitForTheWalks();
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (walk_hold_for_tests::AnyHolding() && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Until the work that a stop left to end alone (a read or write that waited on the disk) has ended;
// false when some still runs after a limit that load alone never reaches.
inline bool WaitForWorkLeftRunning()
{
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (BackgroundJob::LeftRunning() > 0 && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return BackgroundJob::LeftRunning() == 0;
}

inline bool WaitForEveryWorker()
{
    WaitForTheWalks();
    return WaitForWorkLeftRunning() && ProfileStore::GetWorkingWalks() == 0;
}

// One CallApp; returns what arrived during it. An idle tick comes only once the profile walks'
// workers have handed over what they found, as between a window's idle ticks, which are far apart
// for a walk of a test's few files: the ticks a test counts are then those of the library alone.
inline std::vector<Received> Send(int32_t code, int64_t target = 0, int64_t value = 0, const char* text = "",
                                  int64_t value2 = 0)
{
    if (code == MsgIdle)
        WaitForTheWalks();
    const size_t before = Log().size();
    ++CallDepth();
    CallApp(code, value2, text, value, target);
    --CallDepth();
    return std::vector<Received>(Log().begin() + static_cast<std::ptrdiff_t>(before), Log().end());
}

// Counts idle ticks that come after the walks of the profile folders have reported: every tick
// waits for the walks' workers, but a walk's taking-in can come late (held, as a busy machine holds
// it), after a number of ticks that is not known. for (UntilWalked tick(20); tick.More();) gives
// as many ticks as a walk held meanwhile needs, then 20.
class UntilWalked
{
public:
    explicit UntilWalked(int ticks) : Left(ticks) {}
    bool More()
    {
        if (walk_hold_for_tests::AnyHolding() && std::chrono::steady_clock::now() < Hang)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        }
        return Left-- > 0;
    }

private:
    int Left;
    const std::chrono::steady_clock::time_point Hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
};

// Idle ticks until the walks have reported, then ticks more for the lists to follow; what came.
inline std::vector<Received> TickUntilWalked(int ticks)
{
    std::vector<Received> sent;
    for (UntilWalked tick(ticks); tick.More();)
    {
        const std::vector<Received> more = Send(MsgIdle);
        sent.insert(sent.end(), more.begin(), more.end());
    }
    return sent;
}

// The messages of one code (to one target, unless -1), in the order they arrived.
inline std::vector<Received> WithCode(const std::vector<Received>& messages, int32_t code, int64_t target = -1)
{
    std::vector<Received> found;
    for (const Received& m : messages)
    {
        if (m.code == code && (target == -1 || m.target == target))
            found.push_back(m);
    }
    return found;
}
// The rows of the profile manager's last list in the messages, by file name.
inline std::vector<std::string> Rows(const std::vector<Received>& messages)
{
    std::vector<std::string> rows;
    for (const Received& m : WithCode(messages, MsgProfileMgrRows))
    {
        if (m.text.empty())
            rows.clear();
        else
            rows.push_back(m.text.substr(0, m.text.find('\t')));
    }
    return rows;
}

// The first message of one code with one value; nullptr without it.
inline const Received* Find(const std::vector<Received>& messages, int32_t code, int64_t value)
{
    for (const Received& m : messages)
        if (m.code == code && m.value == value)
            return &m;
    return nullptr;
}

// The six floats of one point record of a hexadecimal patch list (R, G, B, L, a, b); a record the
// list does not hold throws, which fails the test.
inline std::vector<float> PointRecord(const std::string& hex, size_t index)
{
    std::vector<float> values;
    for (size_t f = 0; f < 6; ++f)
    {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b)
            bits |= uint32_t(std::stoul(hex.substr(index * 48 + f * 8 + size_t(b) * 2, 2), nullptr, 16))
                    << (8 * b);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    return values;
}

// The messages without the batch object's announcement (its id and the report formats), which
// the tick after the start announcement carries.
inline std::vector<Received> WithoutBatchAnnounce(std::vector<Received> messages)
{
    std::vector<Received> rest;
    for (Received& r : messages)
        if (r.code != MsgBatchCreate && r.code != MsgReportFormat)
            rest.push_back(std::move(r));
    return rest;
}

// The object's word that it is no longer busy (3/4141/-2 "1"): a save has ended.
inline bool EndsBusy(const Received& m, int64_t object)
{
    return m.target == object && m.code == MsgCommandState && m.value == MsgProfileConfigurations &&
           m.value2 == -2 && m.text == "1";
}

// Idle ticks, as the window gives them, until the object is no longer busy: a save's result is
// made on a worker thread, so the number of ticks it takes is not known. What the ticks brought;
// a save that never ends fails the test after a limit that load alone never reaches.
inline std::vector<Received> TickUntilNotBusy(int64_t object)
{
    std::vector<Received> sent;
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    for (;;)
    {
        const std::vector<Received> tick = Send(MsgIdle);
        sent.insert(sent.end(), tick.begin(), tick.end());
        for (const Received& m : tick)
            if (EndsBusy(m, object))
                return sent;
        if (std::chrono::steady_clock::now() > hang)
        {
            ADD_FAILURE() << "object " << object << " stayed busy";
            return sent;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Idle ticks, as the window gives them, until what was sent so far (sent, then what the ticks
// brought) meets done: what a worker makes is told on a tick, after a number of them that is not
// known. A condition never met fails the test after a limit that load alone never reaches.
inline std::vector<Received> TickUntil(std::vector<Received> sent,
                                       const std::function<bool(const std::vector<Received>&)>& done)
{
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (!done(sent))
    {
        if (std::chrono::steady_clock::now() > hang)
        {
            ADD_FAILURE() << "what was awaited never came";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<Received> tick = Send(MsgIdle);
        sent.insert(sent.end(), tick.begin(), tick.end());
    }
    return sent;
}

// TickUntil for count messages of code, those of sent counted.
inline std::vector<Received> TickUntilSent(std::vector<Received> sent, int32_t code, size_t count = 1)
{
    return TickUntil(std::move(sent), [&](const std::vector<Received>& all) {
        return WithCode(all, code).size() >= count;
    });
}

// The id of the object that the create message made, as its announcement gives it; 0 when none
// was announced.
inline int64_t CreatedObject(int32_t createCode)
{
    int64_t object = 0;
    for (const Received& m : Send(createCode))
        if (m.code == createCode)
            object = m.value;
    return object;
}

// The object's list of sources as a refresh and then 20 idle ticks last sent it: the walk of the
// profile folders fills it in over the ticks.
inline std::string SourceListAfterRefresh(int64_t object)
{
    std::string list;
    for (const Received& m : Send(MsgRefresh, object))
        if (m.code == MsgSourceProfile && m.value == -5)
            list = m.text;
    for (const Received& m : TickUntilWalked(20))
        if (m.code == MsgSourceProfile && m.value == -5)
            list = m.text;
    return list;
}

// The index of the profile called description in the lists of a workflow object (its source list
// as a refresh sends it).
inline int64_t ListIndexOf(int64_t object, const std::string& description)
{
    // A walk whose report is still to come lists the profile once it has come.
    for (bool again : {false, true})
    {
        if (again)
            TickUntilWalked(5);
        for (const Received& m : Send(MsgRefresh, object))
        {
            if (m.code != MsgSourceProfile || m.value >= 0)
                continue;
            std::istringstream lines(m.text);
            std::string line;
            for (int64_t index = 0; std::getline(lines, line); ++index)
                if (line == description)
                    return index;
        }
    }
    ADD_FAILURE() << description << " is not listed";
    return -1;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Every test gets its own folders for configuration, program and trace, and
// starts the library with them (the library is process-wide).
class AppLibTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        configDir = root / "config";
        programDir = root / "program";
        tracePath = root / "trace.txt";
        std::filesystem::create_directories(programDir);
        ::setenv("TAVIK_CONFIG_DIR", configDir.c_str(), 1);
        ::setenv("TAVIK_APPLIB_PROGRAM_DIR", programDir.c_str(), 1);
        ::setenv("TAVIK_APPLIB_TRACE", tracePath.c_str(), 1);
        ::unsetenv("TAVIK_APPLIB_SCRIPT");
        // Save dialogs propose (and make) the user's profile folder: each test starts without one.
        dataHome = root / "data";
        dataHomeScope.emplace("XDG_DATA_HOME", dataHome.string());
        Log().clear();
        OnReceive() = nullptr;
        SetUICommFunc(&Receive);
    }

    void TearDown() override
    {
        Stop();
        SetUICommFunc(nullptr);
        OnReceive() = nullptr;
        ::unsetenv("TAVIK_APPLIB_SCRIPT");
        dataHomeScope.reset();
    }

    void Start()
    {
        if (started)
            return;
        ASSERT_EQ(AppInit("Tavik"), 0);
        started = true;
    }

    void Stop()
    {
        if (started)
            AppDeInit();
        started = false;
    }

    void Restart()
    {
        Stop();
        Start();
    }

    std::string Trace() const { return ReadFile(tracePath); }

    TempFolder folder{"applib"};
    std::filesystem::path root, configDir, programDir, tracePath;
    // $XDG_DATA_HOME of the test: the user's profile folder is its "icc".
    std::filesystem::path dataHome;
    bool started = false;
    std::optional<tavik_test::EnvironmentScope> dataHomeScope;
};

// The profile manager's tests: the store looks in one folder of the test's own.
class ProfileFolderTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        std::filesystem::create_directories(profiles);
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("TAVIK_PROFILE_DIRS");
        AppLibTest::TearDown();
    }

    std::filesystem::path profiles;
};

} // namespace applibtest
