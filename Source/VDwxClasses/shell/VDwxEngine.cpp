#include "shell/VDwxEngine.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/thread.h>

#include "VDDebugLog.h"
#include "VDLibrary.h"
#include "shell/VDwxUIRequest.h"

// On this platform the application library is a shared object beside the program.
const char* const kEngineLibraryFileName = "VDAppLib.so";

namespace
{

EngineEntryPoints gEngine;
VDEngineLibraryOpener gOpener = nullptr;
thread_local int tCallDepth = 0;
bool gStarted = false;

// Leaving the user interface (EngineLeaveUserInterface), main thread only. Each depth of calls into
// the library has one place to leave to: the entry into the user interface that the library made
// at that depth first (a message the user interface sends itself meanwhile is no such entry).
bool gLeaving = false;
bool gFramesLeft = false;
void (*gLast)(bool windowsIntact) = nullptr;
std::vector<std::jmp_buf*> gLandings;

std::jmp_buf* LandingAt(int depth)
{
    return depth < int(gLandings.size()) ? gLandings[size_t(depth)] : nullptr;
}

void SetLanding(int depth, std::jmp_buf* landing)
{
    if (depth >= int(gLandings.size()))
        gLandings.resize(size_t(depth) + 1, nullptr);
    gLandings[size_t(depth)] = landing;
}

// Back from a call into the library while leaving: on to the entry the library made at the depth
// now reached, or, at the outermost, the last step. Inside that last step (its own calls into the
// library) nothing more happens.
void GoOnLeaving()
{
    if (tCallDepth > 0)
    {
        if (std::jmp_buf* landing = LandingAt(tCallDepth))
        {
            gFramesLeft = true;
            std::longjmp(*landing, 1);
        }
        return;
    }
    if (void (*last)(bool) = gLast)
    {
        gLast = nullptr;
        last(!gFramesLeft);
    }
}

// The library's entry into the user interface at a depth that has none yet: the place to leave to.
int32_t EnterFromLibrary(VDCommCallFunc receiver, int32_t code, int64_t value2, const char* text,
                         int64_t value, int64_t targetId)
{
    const int depth = tCallDepth;
    std::jmp_buf landing;
    volatile int32_t result = 0;
    SetLanding(depth, &landing);
    if (setjmp(landing) == 0)
        result = receiver(code, value2, text, value, targetId);
    SetLanding(depth, nullptr);
    return result;
}

struct CallDepth
{
    CallDepth() { ++tCallDepth; }
    ~CallDepth() { --tCallDepth; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;
};

// The user interface reaches the library only through the bridge: endpoints
// send through EngineCallApp and to themselves through EngineCallUI.
void InstallCommEntries()
{
    VDCommSetAppEntry(&EngineCallApp);
    VDCommSetUIEntry(&EngineCallUI);
}

template <class T> T Symbol(VDLibrary* library, const char* name)
{
    return reinterpret_cast<T>(library->GetSymbol(name));
}

// The loader would fault on a damaged file (a truncated copy, for one) before
// it could report anything, so the file is checked before it is loaded.
VDLibrary* OpenCheckedLibrary(const VDFileSpec& spec)
{
    VDString path = spec.GetNativePath();
    // The loader would look a bare name up on its own search path first: the
    // file loaded must be the one checked, in the working folder.
    if (!path.IsEmpty() && path.Find('/') < 0)
        path = VDString("./") + path;
    const int error = VDCheckSharedLibrary(path);
    if (error != 0)
    {
        VDDebugPrintf(0, "Application library not loaded: %.200s: %s\n", path.c_str(), std::strerror(error));
        return nullptr;
    }
    return VDLibrary::Open(VDFileSpec(path));
}

} // namespace

void BindEngineLibrary(const VDString& path)
{
    InstallCommEntries();
    // A library bound before is let go, not overwritten and kept loaded for good.
    UnloadEngineLibrary();
    VDLibrary* library = nullptr;
    try
    {
        const VDFileSpec spec(path);
        library = gOpener != nullptr ? gOpener(spec) : OpenCheckedLibrary(spec);
    }
    catch (...)
    {
        library = nullptr;
    }
    if (library == nullptr)
    {
        gEngine.Library = nullptr;
        return;
    }
    try
    {
        gEngine.AppInit = Symbol<VDEngineAppInitFunc>(library, "AppInit");
        gEngine.AppDeInit = Symbol<VDEngineAppDeInitFunc>(library, "AppDeInit");
        gEngine.SetUICommFunc = Symbol<VDEngineSetCommFunc>(library, "SetUICommFunc");
        gEngine.CallUI = Symbol<VDCommCallFunc>(library, "CallUI");
        gEngine.SetAppCommFunc = Symbol<VDEngineSetCommFunc>(library, "SetAppCommFunc");
        gEngine.CallApp = Symbol<VDCommCallFunc>(library, "CallApp");
    }
    catch (...)
    {
        // A library whose lookups fail is no usable library: nothing of it stays bound.
        library->Release();
        gEngine = EngineEntryPoints();
        return;
    }
    // Some other library put in its place exports none of the six: with every
    // entry unbound it would pass for one that started well and then answer nothing.
    if (gEngine.AppInit == nullptr && gEngine.AppDeInit == nullptr && gEngine.SetUICommFunc == nullptr &&
        gEngine.CallUI == nullptr && gEngine.SetAppCommFunc == nullptr && gEngine.CallApp == nullptr)
    {
        VDDebugWrite(0, "Application library not loaded: it exports none of its entry points");
        library->Release();
        gEngine = EngineEntryPoints();
        return;
    }
    gEngine.Library = library;
}

bool IsEngineLibraryLoaded()
{
    return gEngine.Library != nullptr;
}

void UnloadEngineLibrary()
{
    VDLibrary* library = gEngine.Library;
    gEngine = EngineEntryPoints();
    if (library != nullptr)
        library->Release();
}

const EngineEntryPoints& GetEngineEntryPoints()
{
    return gEngine;
}

int32_t EngineAppInit(const char* appName)
{
    if (gEngine.AppInit == nullptr)
    {
        gStarted = true;
        return 0;
    }
    int32_t result = 0;
    {
        CallDepth depth;
        result = gEngine.AppInit(appName != nullptr ? appName : "");
    }
    gStarted = result == 0;
    if (gLeaving && wxThread::IsMain())
        GoOnLeaving();
    return result;
}

void EngineAppDeInit()
{
    gStarted = false;
    if (gEngine.AppDeInit == nullptr)
        return;
    {
        CallDepth depth;
        gEngine.AppDeInit();
    }
    if (gLeaving && wxThread::IsMain())
        GoOnLeaving();
}

bool EngineHasStarted()
{
    return gStarted;
}

int32_t EngineCallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    if (gEngine.CallApp == nullptr)
        return 0;
    int32_t result = 0;
    {
        CallDepth depth;
        result = gEngine.CallApp(code, value2, text != nullptr ? text : "", value, targetId);
    }
    if (gLeaving && wxThread::IsMain())
        GoOnLeaving();
    return result;
}

void EngineLeaveUserInterface(void (*last)(bool windowsIntact))
{
    gLeaving = true;
    gLast = last;
    GoOnLeaving();
    // Inside a call into the library with no entry of its to leave to (a library that calls the
    // receiver directly): the last step cannot wait for a return that would run the toolkit on.
    gLast = nullptr;
    if (last)
        last(!gFramesLeft);
    std::abort();
}

int32_t EngineCallUI(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    const VDCommCallFunc receiver = gEngine.CallUI;
    if (receiver == nullptr)
        return 0;
    if (gLeaving)
    {
        // No window may show the boxes the library shows everybody now (a save that failed as it
        // closes): they go to standard error, after the line that says why the program ends. What
        // it tells one window (a job's progress on its page) goes with the window.
        try
        {
            if (targetId == 0)
                TellRequestOnStandardError(
                    VDCommMessage(code, targetId, value, VDString(text != nullptr ? text : ""), value2));
        }
        catch (...)
        {
            // The library is foreign code: nothing of ours may unwind through it.
        }
        return 0;
    }
    if (tCallDepth == 0 || LandingAt(tCallDepth) != nullptr || !wxThread::IsMain())
        return receiver(code, value2, text, value, targetId);
    return EnterFromLibrary(receiver, code, value2, text, value, targetId);
}

void SetUIReceiver(VDCommCallFunc receiver)
{
    if (gEngine.SetUICommFunc == nullptr)
        return;
    InstallCommEntries();
    gEngine.CallUI = receiver;
    gEngine.SetUICommFunc(&EngineCallUI);
}

int32_t ReceiveFromEngine(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    try
    {
        const VDCommMessage message(code, targetId, value, VDString(text != nullptr ? text : ""), value2);
        VDCommBroadcast(message);
    }
    catch (...)
    {
        // The library is foreign code: nothing of ours may unwind through it.
    }
    return 0;
}

VDCommMessage SendRequestAndCollect(const VDCommMessage& request)
{
    VDMessageCollector collector;
    VDCommMessage reply;
    collector.SetId(request.TargetId);
    collector.SendToApp(request);
    for (int32_t i = 0; i < collector.GetMessageCount(); ++i)
    {
        const VDCommMessage message = collector.GetMessage(i);
        if (message.Code == request.Code)
        {
            reply = message;
            break;
        }
    }
    return reply;
}

VDEngineLibraryOpener SetEngineLibraryOpener(VDEngineLibraryOpener opener)
{
    const VDEngineLibraryOpener previous = gOpener;
    gOpener = opener;
    return previous;
}
