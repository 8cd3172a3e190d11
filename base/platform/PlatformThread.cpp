#include "PlatformThread.h"

#include <chrono>
#include <system_error>

#include "VDError.h"

VDPosixThreadObj::~VDPosixThreadObj()
{
    if (!worker.joinable())
        return;
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
    else
        worker.join();
}

void VDPosixThreadObj::LetGo()
{
    if (!worker.joinable())
        return;
    bool finished = false;
    if (completion)
    {
        std::lock_guard<std::mutex> lock(completion->mutex);
        finished = completion->finished;
    }
    if (finished && worker.get_id() != std::this_thread::get_id())
        worker.join();
    else
        worker.detach();
}

void VDPosixThreadObj::Start(VDThread* thread)
{
    LetGo();
    std::shared_ptr<Completion> done = std::make_shared<Completion>();
    // The body must not outlive its object: the thread owns a reference
    // until the body has ended.
    if (thread != nullptr)
        thread->AddRef();
    // The new thread starts its body only once its handle is stored here, so
    // that a body asking about its own thread finds it.
    std::unique_lock<std::mutex> publishing(done->mutex);
    try
    {
        worker = std::thread(
            [thread, done]()
            {
                {
                    std::lock_guard<std::mutex> published(done->mutex);
                }
                if (thread != nullptr)
                {
                    try
                    {
                        thread->RunWrapper();
                    }
                    catch (...)
                    {
                        // Nothing may leave a thread's entry function; RunWrapper
                        // keeps the body's errors, this only catches a listener's.
                    }
                    thread->Release();
                }
                std::lock_guard<std::mutex> lock(done->mutex);
                done->finished = true;
                done->ended.notify_all();
            });
    }
    catch (const std::system_error& error)
    {
        publishing.unlock();
        if (thread != nullptr)
            thread->Release();
        VDThrowSystemError(error.code().value(), "pthread_create");
    }
    completion = done;
}

bool VDPosixThreadObj::Wait(int32_t milliseconds)
{
    if (!worker.joinable() || !completion)
        return true;
    // A thread waiting for itself would wait forever.
    if (worker.get_id() == std::this_thread::get_id())
        return false;
    {
        std::unique_lock<std::mutex> lock(completion->mutex);
        if (milliseconds < 0)
            completion->ended.wait(lock, [this] { return completion->finished; });
        else if (!completion->ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                             [this] { return completion->finished; }))
            return false;
    }
    worker.join();
    return true;
}

void VDPosixThreadObj::Terminate()
{
    Wait(-1);
}
