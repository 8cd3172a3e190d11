// An application library inside the test process. It hands the bridge its six
// entry points as plain function pointers (no file is loaded), records every
// message the user interface sends together with the broadcast depth at that
// moment, and answers by script: replies scripted for a code are sent back
// through the user interface's entry during the call, re-entrantly, as the
// real library does. One fake is active at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>

#include "VDCommObject.h"

namespace tavik_test
{

// Ids of fake library objects lie above 2^32, so that an id cut to 32 bits
// anywhere on the way is caught.
constexpr int64_t kFakeIdBase = (int64_t(1) << 32) + 0x10;
constexpr int64_t FakeObjectId(int n)
{
    return kFakeIdBase + n;
}

struct FakeSent
{
    int32_t Code;
    int64_t Value2;
    std::string Text;
    int64_t Value;
    int64_t TargetId;
    int32_t BroadcastDepth; // VDCommBroadcastDepth() when the message arrived
};

class FakeAppLib
{
public:
    typedef std::function<void(FakeAppLib& library, const FakeSent& request)> Handler;

    FakeAppLib();
    ~FakeAppLib();
    FakeAppLib(const FakeAppLib&) = delete;
    FakeAppLib& operator=(const FakeAppLib&) = delete;

    // Binds the bridge to this fake and installs the receiver, as start-up does.
    void Install();
    // Lets the bridge's BindEngineLibrary open this fake, whatever the path:
    // for tests that run start-up itself.
    void OfferAsLibrary();

    // Scripting.
    void SetAppInitResult(int32_t result) { AppInitResult = result; }
    // The named entry is not exported.
    void OmitEntry(const std::string& name) { Omitted.insert(name); }
    // Runs handler for every message of code the user interface sends.
    void OnCode(int32_t code, Handler handler);
    // Answers every message of code with reply (several calls: several replies, in order).
    void ReplyWith(int32_t code, const VDCommMessage& reply);
    // Answers every message of code with the same code, addressed to its target.
    void Echo(int32_t code);
    // Answers preference reads from this table and records writes in it.
    void ServePreferences();
    std::map<std::string, std::string> Preferences;

    // The library calls the user interface (through the entry it was given).
    int32_t SendToUI(const VDCommMessage& message);

    // Records.
    const std::vector<FakeSent>& Sent() const { return SentMessages; }
    std::vector<FakeSent> SentWithCode(int32_t code) const;
    void ClearSent() { SentMessages.clear(); }
    // Entry calls in order: "AppInit <name>", "AppDeInit", "SetUICommFunc", "SetUICommFunc null".
    const std::vector<std::string>& Calls() const { return EntryCalls; }
    int CountCalls(const std::string& call) const;
    // The path the bridge asked to open (OfferAsLibrary).
    const std::string& OpenedPath() const { return PathOpened; }
    bool HasUIEntry() const { return UIEntry != nullptr; }

    static FakeAppLib* Current();

private:
    friend struct FakeAppLibEntries;

    int32_t AppInitResult = 0;
    std::set<std::string> Omitted;
    std::map<int32_t, std::vector<Handler>> Handlers;
    std::vector<FakeSent> SentMessages;
    std::vector<std::string> EntryCalls;
    std::string PathOpened;
    VDCommCallFunc UIEntry = nullptr;
    bool Installed = false;
};

// An application object of the program's own class beside the test
// executable's one: the toolkit takes every new application object as its
// instance, so the test's own is put back after construction and destruction.
template <class T> class TestApp
{
public:
    template <class... Args> explicit TestApp(Args&&... args) : Saved(wxApp::GetInstance())
    {
        App = new T(std::forward<Args>(args)...);
        wxApp::SetInstance(Saved);
    }
    ~TestApp()
    {
        delete App;
        wxApp::SetInstance(Saved);
    }
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    T* operator->() const { return App; }
    T* get() const { return App; }

private:
    wxAppConsole* Saved;
    T* App;
};

} // namespace tavik_test
