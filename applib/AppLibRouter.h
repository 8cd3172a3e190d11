// The message router of the application library: it takes every call of the
// user interface, hands it to the module that owns the message and carries the
// modules' answers back. One module stands for each library object (shell,
// preferences, recent files, update check, script player; later the workflows,
// the profile manager and the tools), so a new object is a new module.
//
// Rules it keeps for every module:
// - the user interface is called only on the thread that called AppInit and
//   only while a CallApp or AppInit call is running; anything else is dropped
//   and traced;
// - every answer is sent during the call that carries the request;
// - a message that comes back while the same message (code, target and text)
//   is being sent to the user interface as an answer is not answered again,
//   so an answer that the user interface echoes cannot loop;
// - no exception leaves a call: what a module raises is traced and dropped;
// - a message that no module takes is traced and otherwise ignored.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "AppLibConfig.h"
#include "AppLibTrace.h"
#include "VDCommObject.h"
#include "VDString.h"

class AppLibRouter;

class AppLibModule
{
public:
    // createCode: the create message of the one library object the module makes, when it makes one.
    explicit AppLibModule(AppLibRouter& router, int32_t createCode = 0)
        : Router(router), CreateCode(createCode)
    {
    }
    virtual ~AppLibModule() = default;
    AppLibModule(const AppLibModule&) = delete;
    AppLibModule& operator=(const AppLibModule&) = delete;

    virtual const char* GetName() const = 0;
    // Called in AppInit after every module exists, in module order.
    virtual void Start() {}
    // Called in AppDeInit, in reverse module order.
    virtual void Stop() {}
    // true when the message belongs to this module; the router then offers it
    // to no other module and does not trace it as ignored.
    virtual bool HandleMessage(const VDCommMessage& message)
    {
        (void)message;
        return false;
    }
    // Every idle tick (message 0) of the user interface, in module order.
    virtual void OnIdle() {}
    // The id of the library object that the create message made, when this module made it;
    // 0 otherwise (another module's object, or none made yet).
    virtual int64_t ObjectMadeBy(int32_t createCode) const
    {
        return CreateCode != 0 && createCode == CreateCode ? ObjectId : 0;
    }
    int64_t GetObjectId() const { return ObjectId; }

protected:
    AppLibRouter& Router;
    const int32_t CreateCode;
    // The object made by CreateCode; 0 until it is made.
    int64_t ObjectId = 0;
};

class AppLibRouter
{
public:
    AppLibRouter();
    ~AppLibRouter();
    AppLibRouter(const AppLibRouter&) = delete;
    AppLibRouter& operator=(const AppLibRouter&) = delete;

    void SetUIFunc(VDCommCallFunc function) { UIFunc.store(function); }
    VDCommCallFunc GetUIFunc() const { return UIFunc.load(); }
    void SetAppCommFunc(VDCommCallFunc function) { AppCommFunc.store(function); }

    // AppInit: reads the configuration, opens the trace, builds the standard
    // modules and starts them. 0, or the error code of what failed. A second
    // call while initialised changes nothing and answers 0.
    int32_t Init(const char* appName, const AppLibConfig& config);
    // Same, with modules of the caller's choice instead of the standard set.
    int32_t Init(const char* appName, const AppLibConfig& config,
                 std::vector<std::unique_ptr<AppLibModule>> modules);
    // AppDeInit: stops and drops the modules, closes the trace.
    void DeInit();
    bool IsInitialised() const { return Initialised; }

    // One message from the user interface (CallApp).
    int32_t CallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId);
    // One message to the user interface, under the rules above. The result of
    // the user interface's entry, or 0 when the message was dropped.
    int32_t SendToUI(const VDCommMessage& message);

    // A fresh id for a library object. Ids start above 2^32 so that any
    // truncation to 32 bits on the other side shows.
    int64_t NewObjectId() { return NextObjectId++; }
    // A fresh id for the answer to a request to the user interface (MsgUIReply is addressed
    // to it). The user interface reads it from the request's value as a 32-bit number, so it
    // stays positive below 2^31.
    int64_t NewReplyId()
    {
        if (NextReplyId >= kLastReplyId)
            NextReplyId = kFirstReplyId;
        return NextReplyId++;
    }

    const AppLibConfig& GetConfig() const { return Config; }
    const VDString& GetAppName() const { return AppName; }
    AppLibTrace& GetTrace() { return Trace; }

    // The id of the object that the create message made, asked of every module; 0 when none has.
    int64_t ObjectMadeBy(int32_t createCode) const;

    template <class T> T* FindModule() const
    {
        for (const auto& module : Modules)
            if (T* found = dynamic_cast<T*>(module.get()))
                return found;
        return nullptr;
    }

    static const int64_t kFirstObjectId = (int64_t(1) << 32) + 1;
    static const int64_t kFirstReplyId = 0x20000000;
    static const int64_t kLastReplyId = 0x7FFFFFFF;

private:
    bool OnMainThread() const;
    bool IsEchoOfAnswer(const VDCommMessage& message) const;
    void Dispatch(const VDCommMessage& message);
    void Report(const AppLibModule* module, const char* what, const char* detail);

    std::atomic<VDCommCallFunc> UIFunc{nullptr};
    std::atomic<VDCommCallFunc> AppCommFunc{nullptr};
    std::atomic<bool> Initialised{false};
    std::atomic<std::thread::id> MainThread{};

    AppLibConfig Config;
    VDString AppName;
    AppLibTrace Trace;
    std::vector<std::unique_ptr<AppLibModule>> Modules;
    int64_t NextObjectId = kFirstObjectId;
    int64_t NextReplyId = kFirstReplyId;
    // Depth of the CallApp and AppInit calls now running on the main thread.
    int CallDepth = 0;
    // AppDeInit arrived during a call and runs when the outermost call returns.
    bool DeInitPending = false;
    // The messages being handled, innermost last.
    std::vector<VDCommMessage> Incoming;
    // Answers now being sent that repeat the message they answer.
    std::vector<VDCommMessage> EchoedAnswers;
};

// The standard modules of this library, in the order in which they are
// offered each message. Later library objects are added here.
std::vector<std::unique_ptr<AppLibModule>> AppLibStandardModules(AppLibRouter& router);
