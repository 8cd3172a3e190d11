// The bridge to the application library: loads it, binds its six entry points
// by name, hands it the user interface's entry, turns each of its calls into a
// broadcast message and routes every message the user interface sends to its
// "CallApp" entry. Everything here runs on the main thread and takes no lock.
#pragma once

#include <cstdint>
#include <functional>

#include "VDCommObject.h"
#include "VDFileSpec.h"
#include "VDString.h"

class VDLibrary;

// Call shapes of the entries that do not carry a message. The results of
// "AppDeInit" and of the two Set...CommFunc entries are never used.
typedef int32_t (*VDEngineAppInitFunc)(const char* appName);
typedef int32_t (*VDEngineAppDeInitFunc)();
typedef int32_t (*VDEngineSetCommFunc)(VDCommCallFunc function);

// The loaded library and its entry points, in the order they are looked up;
// null while no library is bound (and a name the library does not export).
struct EngineEntryPoints
{
    VDLibrary* Library = nullptr;
    VDEngineAppInitFunc AppInit = nullptr;
    VDEngineAppDeInitFunc AppDeInit = nullptr;
    VDEngineSetCommFunc SetUICommFunc = nullptr;
    // Holds the receiver once the user interface has installed it.
    VDCommCallFunc CallUI = nullptr;
    VDEngineSetCommFunc SetAppCommFunc = nullptr;
    VDCommCallFunc CallApp = nullptr;
};

// The file name of the application library in the program folder.
extern const char* const kEngineLibraryFileName;

// Loads the library at path and binds the six names. A library that cannot be
// loaded leaves the bridge unbound (the pointers keep their values); so does a
// file that is no complete shared object of this machine (checked before the
// loader sees it) and a library that exports none of the six names. Never raises.
void BindEngineLibrary(const VDString& path);
bool IsEngineLibraryLoaded();
// Releases the library (which unloads the file) and clears all six pointers.
void UnloadEngineLibrary();
const EngineEntryPoints& GetEngineEntryPoints();

// Each returns 0 (and does nothing) while its entry is not bound; so a library
// without "AppInit" counts as initialised.
int32_t EngineAppInit(const char* appName);
void EngineAppDeInit();
int32_t EngineCallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId);
// Whether the library has started ("AppInit" answered 0) and "AppDeInit" has not been called since.
bool EngineHasStarted();
// The user interface cannot go on (its display is gone): no more of its code may run, as any of it
// may reach the toolkit. From now on every call of the library into the user interface returns 0
// at once; an information, alert or error box it shows everybody (target 0) is written on
// standard error instead. Inside calls into the library each is left where the library called the
// user interface (the frames of the user interface and the toolkit above it are abandoned, their
// objects never destroyed, the dialogs they held never answered) and the library's call returns
// as it would after any answer; last runs on the main thread once the outermost call has returned,
// at once when none is under way. windowsIntact is false once frames were abandoned: a window they
// held may lie in memory that is now reused. last must not return. Main thread only.
[[noreturn]] void EngineLeaveUserInterface(void (*last)(bool windowsIntact));
// The user interface's entry as the library holds it: forwards to whatever the
// "CallUI" slot holds, so that removing the receiver silences later calls.
int32_t EngineCallUI(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId);

// Puts receiver (or null) into the "CallUI" slot and hands the library the
// user interface's entry; does nothing when "SetUICommFunc" is not bound.
void SetUIReceiver(VDCommCallFunc receiver);
// The receiver: broadcasts the call as one message. Always 0; no exception
// reaches the library.
int32_t ReceiveFromEngine(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId);

// Sends the request and returns the first answer that the library sends during
// the call with the request's code, addressed exactly to the request's target;
// a message with code 0 and empty text when there is none.
VDCommMessage SendRequestAndCollect(const VDCommMessage& request);

// Test seam: how BindEngineLibrary opens the file (VDLibrary::Open unless set).
// A test installs an opener that hands out an in-process library instead.
typedef VDLibrary* (*VDEngineLibraryOpener)(const VDFileSpec& fileSpec);
// Installs opener (null restores the real loader) and returns the previous one.
VDEngineLibraryOpener SetEngineLibraryOpener(VDEngineLibraryOpener opener);
