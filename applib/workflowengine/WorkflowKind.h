// What a workflow object of the library is made of, as tables: one WorkflowKind per workflow
// (device link, printer profile, edit link, save ink, linearisation), each listing its
// parameters, its lists, its availabilities, its configuration sets and what it saves. The
// object itself (WorkflowObject) is one engine for every kind, so a workflow grows by rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VDCommObject.h"
#include "VDString.h"

class AppLibRouter;
class WorkflowObject;
class VDCommMessage;

// What one workflow object answers beyond its tables (the printer's measurement data and
// profile list): made with the object, asked before the tables and on every refresh.
class WorkflowExtension
{
public:
    virtual ~WorkflowExtension() = default;
    // A message to the object; true when taken (the tables then see nothing of it). The
    // extension may also look at a message and let the tables store it as well (false).
    virtual bool HandleMessage(const VDCommMessage& message) = 0;
    // The refresh: announce what it holds; runs after the parameters, before the availabilities.
    virtual void Refresh() {}
    // Whether the result can be calculated now (the save's availability).
    virtual bool CanSave() const { return true; }
    // Every idle tick: for work kept out of the messages.
    virtual void OnIdle() {}
    // The ink channels of the printer the data comes from; 0 when none is known.
    virtual int InkChannels() const { return 0; }
    // The colour space of the saved result in place of the kind's own; 0 keeps the kind's.
    virtual uint32_t ResultColourSpace() const { return 0; }
};
typedef std::unique_ptr<WorkflowExtension> (*WorkflowExtensionMaker)(AppLibRouter& router,
                                                                     WorkflowObject& object);

// What a message from the user interface stores of a parameter, and how the library treats it.
enum : unsigned
{
    KeepValue = 1,
    KeepValue2 = 2,
    KeepText = 4,
    // Announced after every change from the user interface, not only when the library changed
    // what arrived: the channel settings, whose announcement carries what the library derives.
    EchoAlways = 8,
    // Part of a configuration set: selecting a set brings its value back.
    InSet = 16,
    // A file name: the characters that no file name may hold are taken out, and it is cut to
    // kMaxFileNameLength characters.
    FileNameText = 32,
};

constexpr int64_t kAnyValue = INT64_MIN;
constexpr int kMaxFileNameLength = 160;

struct WorkflowParam
{
    int32_t code;
    const char* key;  // the text that selects the parameter and travels with it; null: any
    int64_t selector; // the value that selects it; kAnyValue: any
    unsigned keeps;   // Keep* bits and the flags above
    bool rows;        // one text per row, the row in value2 (at most WorkflowObject::kMaxRows)
    int64_t value;    // initial state
    int64_t value2;
    const char* text;      // initial text; for rows, the rows separated by '\n'
    const char* emptyText; // stored in place of an empty text; null: the empty text
    // The range the kept value is clamped to; a minimum above the maximum: any value.
    int64_t minimum = 0;
    int64_t maximum = -1;
};

// How a list travels.
enum class ListProtocol
{
    // Choices by client value: value2 -2 empties, -1 appends (value = the item's client
    // value), 0 selects by client value; the user interface answers with the client value.
    Choice,
    // Items by index: value -1 empties, value = index with a text sets that item, with an empty
    // text selects it; the user interface answers with the selected index.
    Items,
};

struct WorkflowListItem
{
    const char* text;
    int64_t clientValue; // Choice lists only
};

struct WorkflowList
{
    int32_t code;
    ListProtocol protocol;
    const WorkflowListItem* items;
    size_t itemCount;
    int64_t selected; // Choice: the client value selected at start; Items: the index (-1: none)
};

// An availability the library announces as MsgCommandState (value = code, value2 = sub-index,
// text "1" or "0"). Without a rule the state is fixed.
struct WorkflowAvailability
{
    int32_t code;
    int64_t subIndex;
    bool initial;
    bool (*rule)(const WorkflowObject& object);
};

// A value that a factory set holds in place of the parameter's initial one.
struct WorkflowSetValue
{
    int32_t code;
    const char* key;
    int64_t selector;
    int64_t value;
    int64_t value2;
    const char* text;
};

struct WorkflowSetDef
{
    int64_t id; // 0 or above; the lists carry it as client value
    const char* name;
    const WorkflowSetValue* values;
    size_t valueCount;
};

// What the object writes when the user saves: a profile of this class whose colour spaces are
// these (ICC signatures), made by the stand-in.
struct WorkflowSaveDef
{
    int32_t code;  // the save request: MsgCalculateSave, the edit link's 4041, the linearisation's 4728
    int64_t value; // the value that the request carries; kAnyValue: any
    uint32_t deviceClass; // 'link' or 'prtr'
    uint32_t colourSpace;
    uint32_t pcs;         // the output side's space for a link
    const char* what;     // "device link", "printer profile"
    const char* fileName; // proposed when the name field is empty
    int32_t nameCode;     // the parameter that holds the name; 0: none
    int32_t formatCode;   // the parameter whose value 4 asks for ICC v4; 0: v2 always
    // The bits of the request's flags that ask for a report (the box ticked): the stand-in makes
    // none, and says so once the result is saved.
    int64_t reportFlags;
};

// The report boxes of the save pages: "Create Profile Report" (8) and "Create Reprofiler
// Report" (32) when ticked.
constexpr int64_t kStandardReportFlags = 8 | 32;

// The format of the save pages: 4 asks for ICC v4; 0 and 2 for ICC v2.
constexpr int64_t kFormatV4 = 4;

struct WorkflowParamTable
{
    const WorkflowParam* rows;
    size_t count;
};

// Makes the bytes of a workflow's result; false with a reason when it cannot.
typedef std::function<bool(std::vector<uint8_t>& bytes, std::string& reason)> WorkflowResultMaker;

// Written beside a saved result on the save's worker, once the result is at path (a file of
// curves): answers what to tell the user, a notice code (0: nothing) and its text.
struct WorkflowCompanionNote
{
    int32_t code = 0;
    std::string text;
};
typedef std::function<WorkflowCompanionNote(const std::string& path)> WorkflowCompanion;

// What a workflow does beyond its tables (all optional).
struct WorkflowHooks
{
    // A message addressed to the object, before the tables; true when it was answered.
    bool (*message)(WorkflowObject& object, const VDCommMessage& message);
    // During a refresh, after the lists and before the parameters.
    void (*refresh)(WorkflowObject& object);
    // What makes the saved profile in place of the plain stand-in one. Called on the main thread
    // when the save starts; the maker it answers runs on a worker thread, so it holds copies of
    // what it reads of the object, never the object.
    WorkflowResultMaker (*make)(const WorkflowObject& object, const VDString& name, bool version4);
    // After the result was written at path: what is said of it, by the save request's flags.
    void (*saved)(WorkflowObject& object, const std::string& path, int64_t flags) = nullptr;
    // Every idle tick: for work kept out of the messages.
    void (*idle)(WorkflowObject& object) = nullptr;
    // The files that go with the result, by the save request's flags. Called on the main thread
    // when the save starts; the writer it answers runs on the save's worker, with copies of what
    // it reads of the object.
    WorkflowCompanion (*companion)(const WorkflowObject& object, int64_t flags) = nullptr;
};

struct WorkflowKind
{
    int32_t createCode;
    const char* name;
    // The parameters, table after table (tables may be shared between workflows).
    const WorkflowParamTable* paramTables;
    size_t paramTableCount;
    const WorkflowList* lists;
    size_t listCount;
    const WorkflowAvailability* availabilities;
    size_t availabilityCount;
    // Configuration sets (4141): the factory group, which cannot be deleted or renamed, then the
    // custom group. No factory set: the workflow has no configuration sets.
    const WorkflowSetDef* factorySets;
    size_t factorySetCount;
    const WorkflowSetDef* customSets;
    size_t customSetCount;
    int64_t initialSet;
    const WorkflowSaveDef* save; // null: nothing to save
    // Answers and announcements of its own beyond the tables (stateless functions); null: none.
    const WorkflowHooks* hooks = nullptr;
    // Announced in full right after it is created: the user interface asks for no refresh.
    bool refreshOnCreate = false;
    // A stateful part of its own (the printer's measurement data), made with the object.
    WorkflowExtensionMaker extension = nullptr;
};

constexpr WorkflowKind WithExtension(WorkflowKind kind, WorkflowExtensionMaker maker)
{
    kind.extension = maker;
    return kind;
}

// The kind with the hooks of a workflow that answers messages of its own.
constexpr WorkflowKind WithHooks(WorkflowKind kind, const WorkflowHooks* hooks)
{
    kind.hooks = hooks;
    return kind;
}

template <class T, size_t N> constexpr size_t CountOf(const T (&)[N])
{
    return N;
}

// The workflows of the library, one table each (WorkflowTables*.cpp).
extern const WorkflowKind kDeviceLinkWorkflow;
extern const WorkflowKind kPrinterProfileWorkflow;
extern const WorkflowKind kEditLinkWorkflow;
extern const WorkflowKind kSaveInkWorkflow;
extern const WorkflowKind kLinearizationWorkflow;
