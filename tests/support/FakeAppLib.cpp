/*
 * Plays the engine library inside the test process, without loading a shared object. The opener
 * set by OfferAsLibrary hands out a FakeLibrary, whose symbols are the static functions of
 * FakeAppLibEntries. Those reach the test's object through gCurrent, so one fake serves at a time.
 * A message arriving in CallApp is recorded and then given to the handlers for its code, which
 * answer through SendToUI and the function that SetUICommFunc stored. Until that function is set,
 * answers go nowhere.
 */
#include "FakeAppLib.h"

#include <algorithm>

#include "VDLibrary.h"
#include "VDMessageCodes.h"
#include "shell/VDwxEngine.h"

namespace tavik_test
{

namespace
{
// The entries are plain functions with no object parameter, so this pointer is their only way to
// the fake.
FakeAppLib* gCurrent = nullptr;
} // namespace

// The six exported functions. They reach the active fake; with none they do nothing.
struct FakeAppLibEntries
{
    static int32_t AppInit(const char* name)
    {
        if (!gCurrent)
            return 0;
        // The name is part of the record, so CountCalls needs all of it: "AppInit X" for the name
        // X, and "AppInit " with its trailing space for a null one.
        gCurrent->EntryCalls.push_back(std::string("AppInit ") + (name ? name : ""));
        return gCurrent->AppInitResult;
    }

    static int32_t AppDeInit()
    {
        if (gCurrent)
            gCurrent->EntryCalls.push_back("AppDeInit");
        return 0;
    }

    static int32_t SetUICommFunc(VDCommCallFunc function)
    {
        if (!gCurrent)
            return 0;
        gCurrent->EntryCalls.push_back(function ? "SetUICommFunc" : "SetUICommFunc null");
        gCurrent->UIEntry = function;
        return 0;
    }

    static bool IsOmitted(const std::string& name) { return gCurrent && gCurrent->Omitted.count(name) > 0; }

    // Only lets the symbol be found; the fake's own messages go through UIEntry.
    static int32_t CallUI(int32_t, int64_t, const char*, int64_t, int64_t) { return 0; }

    static int32_t SetAppCommFunc(VDCommCallFunc)
    {
        if (gCurrent)
            gCurrent->EntryCalls.push_back("SetAppCommFunc");
        return 0;
    }

    static int32_t CallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
    {
        FakeAppLib* library = gCurrent;
        if (!library)
            return 0;
        // Recorded before the handlers are looked up, so a code without handlers still shows in
        // SentMessages. The text is copied and the broadcast depth is the one on arrival.
        const FakeSent sent{code, value2, text ? text : "", value, targetId, VDCommBroadcastDepth()};
        library->SentMessages.push_back(sent);
        auto found = library->Handlers.find(code);
        if (found == library->Handlers.end())
            return 0;
        // A handler may send, and the answer may make the user interface send
        // again: work on a copy so that the table may change meanwhile.
        const std::vector<FakeAppLib::Handler> handlers = found->second;
        for (const auto& handler : handlers)
            handler(*library, sent);
        return 0;
    }
};

namespace
{
class FakeLibrary : public VDLibrary
{
public:
    explicit FakeLibrary(const VDFileSpec& spec) { FileSpec = spec; }

    void* GetSymbol(const char* name) override
    {
        // Omitted is asked first and at every lookup, so a name listed there looks like a symbol
        // the library lacks.
        const std::string wanted = name ? name : "";
        if (FakeAppLibEntries::IsOmitted(wanted))
            return nullptr;
        if (wanted == "AppInit")
            return reinterpret_cast<void*>(&FakeAppLibEntries::AppInit);
        if (wanted == "AppDeInit")
            return reinterpret_cast<void*>(&FakeAppLibEntries::AppDeInit);
        if (wanted == "SetUICommFunc")
            return reinterpret_cast<void*>(&FakeAppLibEntries::SetUICommFunc);
        if (wanted == "CallUI")
            return reinterpret_cast<void*>(&FakeAppLibEntries::CallUI);
        if (wanted == "SetAppCommFunc")
            return reinterpret_cast<void*>(&FakeAppLibEntries::SetAppCommFunc);
        if (wanted == "CallApp")
            return reinterpret_cast<void*>(&FakeAppLibEntries::CallApp);
        return nullptr;
    }
};

VDLibrary* OpenFake(const VDFileSpec& spec)
{
    if (!gCurrent)
        return nullptr;
    return new FakeLibrary(spec);
}
} // namespace

FakeAppLib::FakeAppLib()
{
    gCurrent = this;
}

FakeAppLib::~FakeAppLib()
{
    // gCurrent is cleared last, so entry calls made during the unloading still reach this object.
    if (Installed)
    {
        SetUIReceiver(nullptr);
        UnloadEngineLibrary();
        SetEngineLibraryOpener(nullptr);
    }
    if (gCurrent == this)
        gCurrent = nullptr;
}

FakeAppLib* FakeAppLib::Current()
{
    return gCurrent;
}

void FakeAppLib::OfferAsLibrary()
{
    Installed = true;
    // The lambda captures nothing and looks up gCurrent at each opening, so it holds no pointer to
    // a particular fake.
    SetEngineLibraryOpener(
        [](const VDFileSpec& spec) -> VDLibrary*
        {
            if (gCurrent)
                gCurrent->PathOpened = spec.GetPath().c_str();
            return OpenFake(spec);
        });
}

void FakeAppLib::Install()
{
    // The opener has to be in place before the binding, which would otherwise not get the fake.
    OfferAsLibrary();
    BindEngineLibrary("VDAppLib.so");
    SetUIReceiver(&ReceiveFromEngine);
}

void FakeAppLib::OnCode(int32_t code, Handler handler)
{
    // Handlers add up and run in the order they were added: Echo and ReplyWith on one code give
    // two answers to each request.
    Handlers[code].push_back(std::move(handler));
}

void FakeAppLib::ReplyWith(int32_t code, const VDCommMessage& reply)
{
    // The reply is captured by value, so the caller's message need not outlive this call.
    OnCode(code, [reply](FakeAppLib& library, const FakeSent&) { library.SendToUI(reply); });
}

void FakeAppLib::Echo(int32_t code)
{
    OnCode(code, [](FakeAppLib& library, const FakeSent& request)
           { library.SendToUI(VDCommMessage(request.Code, request.TargetId, 0, VDString(), 0)); });
}

void FakeAppLib::ServePreferences()
{
    OnCode(MsgPrefsGetSet,
           [](FakeAppLib& library, const FakeSent& request)
           {
               const std::string separator = " = ";
               // A Value of 1 stores and sends no answer. The text is split at the first
               // separator: "a = b = c" stores "b = c" under "a", and a text without a separator
               // is ignored.
               if (request.Value == 1)
               {
                   const size_t at = request.Text.find(separator);
                   if (at != std::string::npos)
                       library.Preferences[request.Text.substr(0, at)] =
                           request.Text.substr(at + separator.size());
                   return;
               }
               // Any other Value reads, with the whole text as the key. An unknown key gets no
               // answer, not an empty one.
               auto found = library.Preferences.find(request.Text);
               if (found != library.Preferences.end())
               {
                   const std::string answer = found->first + separator + found->second;
                   library.SendToUI(VDCommMessage(MsgPrefsGetSet, -1, 0, answer.c_str(), 0));
               }
           });
}

int32_t FakeAppLib::SendToUI(const VDCommMessage& message)
{
    if (!UIEntry)
        return 0;
    // Value2 goes second and Value fourth, as in CallApp; both are 64-bit integers, so the
    // compiler would not notice a swap.
    return UIEntry(message.Code, message.Value2, message.Text.c_str(), message.Value, message.TargetId);
}

std::vector<FakeSent> FakeAppLib::SentWithCode(int32_t code) const
{
    std::vector<FakeSent> result;
    std::copy_if(SentMessages.begin(), SentMessages.end(), std::back_inserter(result),
                 [code](const FakeSent& sent) { return sent.Code == code; });
    return result;
}

int FakeAppLib::CountCalls(const std::string& call) const
{
    // Compares whole entries: "SetUICommFunc" does not count "SetUICommFunc null".
    return static_cast<int>(std::count(EntryCalls.begin(), EntryCalls.end(), call));
}

} // namespace tavik_test
