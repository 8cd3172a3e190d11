#include "AppLibRouter.h"

#include "VDDebugLog.h"
#include "VDError.h"
#include "jobs/BackgroundJob.h"

namespace
{

bool SameMessage(const VDCommMessage& a, const VDCommMessage& b)
{
    return a.Code == b.Code && a.TargetId == b.TargetId && a.Text == b.Text;
}

// Keeps the call depth and the stack of messages being handled right however
// a call ends.
class CallScope
{
public:
    CallScope(int& depth, std::vector<VDCommMessage>* stack, const VDCommMessage* message)
        : Depth(depth), Stack(stack)
    {
        ++Depth;
        if (Stack)
            Stack->push_back(*message);
    }
    ~CallScope()
    {
        if (Stack)
            Stack->pop_back();
        --Depth;
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    int& Depth;
    std::vector<VDCommMessage>* Stack;
};

} // namespace

AppLibRouter::AppLibRouter() = default;

AppLibRouter::~AppLibRouter()
{
    DeInit();
}

bool AppLibRouter::OnMainThread() const
{
    return std::this_thread::get_id() == MainThread.load();
}

int32_t AppLibRouter::Init(const char* appName, const AppLibConfig& config)
{
    return Init(appName, config, {});
}

int32_t AppLibRouter::Init(const char* appName, const AppLibConfig& config,
                           std::vector<std::unique_ptr<AppLibModule>> modules)
{
    if (Initialised)
        return 0;
    MainThread.store(std::this_thread::get_id());
    CallScope scope(CallDepth, nullptr, nullptr);
    try
    {
        Config = config;
        AppName = VDString(appName ? appName : "");
        NextObjectId = kFirstObjectId;
        NextReplyId = kFirstReplyId;
        Incoming.clear();
        EchoedAnswers.clear();
        Trace.Open(Config.traceFile);
        Trace.Note(VDString("AppInit ") + AppName);

        Modules = modules.empty() ? AppLibStandardModules(*this) : std::move(modules);
        Initialised = true;
        for (auto& module : Modules)
        {
            try
            {
                module->Start();
            }
            catch (const VDError& error)
            {
                // A module that fails to start stays in place and answers
                // what it can; the trace says what went wrong.
                Report(module.get(), "start", error.message);
            }
        }
        return 0;
    }
    catch (const VDError& error)
    {
        Modules.clear();
        Initialised = false;
        return error.code != 0 ? error.code : VDUnexpectedErr;
    }
    catch (...)
    {
        Modules.clear();
        Initialised = false;
        return VDUnexpectedErr;
    }
}

void AppLibRouter::DeInit()
{
    if (!Initialised)
        return;
    if (!OnMainThread())
    {
        Trace.Note("AppDeInit refused: not on the thread that called AppInit");
        return;
    }
    if (CallDepth > 0)
    {
        // Called back from inside a call: the modules on the stack must stay
        // alive, so the work waits until the outermost call returns.
        DeInitPending = true;
        return;
    }
    DeInitPending = false;
    for (auto it = Modules.rbegin(); it != Modules.rend(); ++it)
    {
        try
        {
            (*it)->Stop();
        }
        catch (const VDError& error)
        {
            Report(it->get(), "stop", error.message);
        }
        catch (...)
        {
            Report(it->get(), "stop", nullptr);
        }
    }
    Modules.clear();
    // A read left to end alone still runs this library's code: the library is not let go under it.
    BackgroundJob::AtLibraryEnd();
    Initialised = false;
    Trace.Note("AppDeInit");
    Trace.Close();
}

void AppLibRouter::Report(const AppLibModule* module, const char* what, const char* detail)
{
    VDString text = VDString::Format("%s: %s failed", module ? module->GetName() : "router", what);
    if (detail && *detail)
        text += VDString(": ") + detail;
    Trace.Note(text);
    VDDebugLog(0, VDString("VDAppLib: ") + text);
}

bool AppLibRouter::IsEchoOfAnswer(const VDCommMessage& message) const
{
    for (const VDCommMessage& answer : EchoedAnswers)
        if (SameMessage(answer, message))
            return true;
    return false;
}

int64_t AppLibRouter::ObjectMadeBy(int32_t createCode) const
{
    for (const auto& module : Modules)
        if (const int64_t id = module->ObjectMadeBy(createCode))
            return id;
    return 0;
}

int32_t AppLibRouter::CallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
{
    VDCommMessage message;
    try
    {
        message = VDCommMessage(code, targetId, value, VDString(text ? text : ""), value2);
    }
    catch (...)
    {
        return 0;
    }
    // Nothing here is shared between threads, and the user interface may
    // only be called on its own thread: a call from another thread is not
    // served at all.
    if (!Initialised || !OnMainThread() || IsEchoOfAnswer(message))
    {
        Trace.Message("refused", message);
        return 0;
    }
    try
    {
        CallScope scope(CallDepth, &Incoming, &message);
        Dispatch(message);
    }
    catch (...)
    {
        // Dispatch catches what modules raise; this is the last guard of
        // the library boundary.
    }
    if (CallDepth == 0 && DeInitPending)
        DeInit();
    return 0;
}

void AppLibRouter::Dispatch(const VDCommMessage& message)
{
    if (message.Code == 0)
    {
        for (size_t i = 0; i < Modules.size(); ++i)
        {
            AppLibModule* module = Modules[i].get();
            try
            {
                module->OnIdle();
            }
            catch (const VDError& error)
            {
                Report(module, "idle", error.message);
            }
            catch (...)
            {
                Report(module, "idle", nullptr);
            }
        }
        return;
    }
    for (size_t i = 0; i < Modules.size(); ++i)
    {
        AppLibModule* module = Modules[i].get();
        try
        {
            if (module->HandleMessage(message))
                return;
        }
        catch (const VDError& error)
        {
            Report(module, VDString::Format("message %d", message.Code).c_str(), error.message);
            return;
        }
        catch (...)
        {
            Report(module, VDString::Format("message %d", message.Code).c_str(), nullptr);
            return;
        }
    }
    Trace.Message("ignored", message);
}

int32_t AppLibRouter::SendToUI(const VDCommMessage& message)
{
    const VDCommCallFunc function = UIFunc.load();
    if (!function || !Initialised || !OnMainThread() || CallDepth <= 0)
    {
        Trace.Message("dropped", message);
        return 0;
    }
    const bool echo = !Incoming.empty() && SameMessage(Incoming.back(), message);
    if (echo)
        EchoedAnswers.push_back(message);
    int32_t result = 0;
    try
    {
        result =
            function(message.Code, message.Value2, message.Text.c_str(), message.Value, message.TargetId);
    }
    catch (...)
    {
        // The user interface lets nothing pass back; should it, the answer is
        // lost but the library carries on.
    }
    if (echo)
    {
        for (size_t i = EchoedAnswers.size(); i-- > 0;)
            if (SameMessage(EchoedAnswers[i], message))
            {
                EchoedAnswers.erase(EchoedAnswers.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    return result;
}
