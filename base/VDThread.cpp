#include "VDThread.h"

#include <exception>
#include <new>

#include "VDDebugLog.h"
#include "platform/PlatformThread.h"

namespace
{
// Debug category of the thread's stop and kill notes.
const int kThreadNotes = 21;

// The platform side of a VDThread. There is no safe way to end a thread from
// outside here, so Terminate waits for the body to end; VDThread::Kill asks
// the body to stop before it calls it.
class VDPosixThreadObj : public VDThreadObj
{
public:
    VDPosixThreadObj() = default;
    // Waits for a body that is still running, unless called on that very
    // thread (the body released the last reference), where it lets go of it.
    ~VDPosixThreadObj() override { PlatformReleaseThread(handle, true); }

    VDPosixThreadObj(const VDPosixThreadObj&) = delete;
    VDPosixThreadObj& operator=(const VDPosixThreadObj&) = delete;

    // A thread started earlier and still running carries on on its own. The
    // new thread holds a reference to the VDThread until its body has ended.
    // Failure to create the thread raises VDError 68.
    void Start(VDThread* thread) override
    {
        PlatformReleaseThread(handle, false);
        handle = nullptr;
        // The body must not outlive its object.
        if (thread != nullptr)
            thread->AddRef();
        const int error = PlatformStartThread(&Entry, thread, &handle);
        if (error != 0)
        {
            if (thread != nullptr)
                thread->Release();
            VDThrowSystemError(error, "pthread_create");
        }
    }

    bool Wait(int32_t milliseconds) override { return PlatformWaitThread(handle, milliseconds); }

    // Waits without time-out for the thread to end (returns at once when
    // called on the thread itself).
    void Terminate() override { Wait(-1); }

private:
    static void Entry(void* context)
    {
        VDThread* thread = static_cast<VDThread*>(context);
        if (thread == nullptr)
            return;
        try
        {
            thread->RunWrapper();
        }
        catch (...)
        {
            // Nothing may leave a thread's entry function; RunWrapper keeps the
            // body's errors, this only catches a listener's.
        }
        thread->Release();
    }

    PlatformThread handle = nullptr;
};
} // namespace

VDThread::VDThread() : running(false), stopRequested(false), listener(nullptr), platformThread(nullptr)
{
    platformThread = new VDPosixThreadObj();
}

VDThread::~VDThread()
{
    delete platformThread;
}

VDCastBase* VDThread::Cast(const char* className)
{
    return IsClassName(className, "VDThread") ? this : VDObject::Cast(className);
}

const char* VDThread::ClassName() const
{
    return "VDThread";
}

void VDThread::Start()
{
    lastError.Set(VDNoErr);
    if (platformThread == nullptr)
    {
        lastError = VDError(VDUnexpectedErr, nullptr, __FILE__, __LINE__);
        return;
    }
    try
    {
        running = true;
        platformThread->Start(this);
    }
    catch (const VDError& error)
    {
        running = false;
        lastError = error;
    }
    catch (...)
    {
        running = false;
        lastError = VDError(VDUnexpectedErr, nullptr, __FILE__, __LINE__);
    }
}

void VDThread::RunWrapper()
{
    running = true;
    try
    {
        Run();
    }
    catch (const VDError& error)
    {
        lastError = error;
    }
    catch (const std::bad_alloc& error)
    {
        lastError = VDError(VDMemFullErr, error.what(), __FILE__, __LINE__);
    }
    catch (const std::exception& error)
    {
        lastError = VDError(VDUnexpectedErr, error.what(), __FILE__, __LINE__);
    }
    catch (...)
    {
        lastError = VDError(VDUnexpectedErr, nullptr, __FILE__, __LINE__);
    }
    running = false;
    if (listener != nullptr)
        listener->ThreadFinished(this);
}

void VDThread::Wait(int32_t milliseconds)
{
    // Also after the body has ended: the worker may still be on its last
    // steps (the listener, its own reference), and an owner that destroys the
    // object after Wait(-1) must find the thread gone.
    if (platformThread == nullptr)
        return;
    platformThread->Wait(milliseconds);
    if (milliseconds < 0 && running)
        VDTHROW(VDThreadError);
}

void VDThread::Kill()
{
    const bool wasRunning = running;
    stopRequested = true;
    if (platformThread != nullptr)
        platformThread->Terminate();
    if (wasRunning)
    {
        VDDebugWrite(kThreadNotes, "VDThread::Kill: VDCancel");
        lastError.Set(VDCancel);
    }
    running = false;
    stopRequested = false;
}

void VDThread::Stop()
{
    VDDebugWrite(kThreadNotes, "VDThread::Stop");
    stopRequested = true;
}

void VDThread::SetListener(VDThreadListener* newListener)
{
    listener = newListener;
}
