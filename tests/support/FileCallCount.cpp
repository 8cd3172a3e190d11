// The counting of FileCallCount.h; the calls themselves are caught in FileCallInterpose.cpp.
#include "FileCallCount.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "CpuTime.h"

// Every call caught ends up in NoteFileCall, which first parks the thread if the current hold
// matches the path and then adds the call to that thread's own counter. Counters are thread-local
// and need no lock. The hold is shared by the whole program, so its flag and counts change only
// under the state's lock.
struct tavik_test::FileCallHold::State
{
    std::string pathPart;
    std::thread::id holder = std::this_thread::get_id();
    mutable std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    int held = 0, passed = 0;
};

namespace
{
std::shared_ptr<tavik_test::FileCallHold::State> Holding; // read and written through atomic_load/store

thread_local tavik_test::FileCallCount* Counting = nullptr;
thread_local bool Inside = false; // a counted call's own bookkeeping is not counted again
} // namespace

namespace tavik_test
{
FileCallCount::FileCallCount() : Outer(Counting)
{
    // Counters nest: the newest takes the thread's calls and the outer one misses them, so they
    // must end in reverse order on the thread that made them.
    Counting = this;
}

FileCallCount::~FileCallCount()
{
    Counting = Outer;
}

FileCallHold::FileCallHold(const std::string& pathPart) : Shared(std::make_shared<State>())
{
    Shared->pathPart = pathPart;
    std::atomic_store(&Holding, Shared);
}

FileCallHold::~FileCallHold()
{
    // Wakes the parked threads before the hold is withdrawn; each keeps the state alive through
    // its own shared pointer.
    Release();
    std::atomic_store(&Holding, std::shared_ptr<State>());
}

void FileCallHold::Release()
{
    std::lock_guard<std::mutex> guard(Shared->lock);
    Shared->released = true;
    Shared->changed.notify_all();
}

bool FileCallHold::WaitHeld()
{
    std::unique_lock<std::mutex> guard(Shared->lock);
    return Shared->changed.wait_for(guard, kHangLimit, [this] { return Shared->held > 0; });
}

int FileCallHold::Passed() const
{
    std::lock_guard<std::mutex> guard(Shared->lock);
    return Shared->passed;
}

void NoteFileCall(const char* function, const char* path)
{
    if (!Inside && path)
    {
        const std::shared_ptr<FileCallHold::State> hold = std::atomic_load(&Holding);
        if (hold && hold->holder != std::this_thread::get_id() &&
            std::string(path).find(hold->pathPart) != std::string::npos)
        {
            Inside = true;
            std::unique_lock<std::mutex> guard(hold->lock);
            ++hold->held;
            hold->changed.notify_all();
            // A call that comes after the release passes at once, and one that reaches the hang
            // limit goes on and counts as passed too.
            hold->changed.wait_for(guard, kHangLimit, [&] { return hold->released; });
            ++hold->passed;
            hold->changed.notify_all();
            Inside = false;
        }
    }
    if (!Counting || Inside)
        return;
    Inside = true;
    Counting->Seen.push_back(std::string(function) + " " + (path ? path : "(null)"));
    Inside = false;
}
} // namespace tavik_test
