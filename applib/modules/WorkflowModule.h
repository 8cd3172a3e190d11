// The workflow objects of the library: one object per workflow, created when the user
// interface first asks for it with the workflow's create code (target 0) and announced with
// the same code and the new id in the value. Ids lie above 2^32.
//
// A workflow's parameters are a table (WorkflowParam): each row says which messages address
// the parameter (code, and the value or text that selects it), what a message from the user
// interface stores, and the parameter's initial state. A message addressed to the object
// that a row takes is stored and announced back with the same code, as the library announces
// every page value; a refresh (12151) or the channel dialog's "Update" request announces every
// parameter. A workflow grows by rows, not by code.
//
// The channel rows of the device-link and printer-profiling objects: 4145 value 20 (one
// "r g b<TAB>Name" row per channel, the channel in value2), 4159 "Active", "InkSplit" and
// "AutoInkSplit" (masks and flags in the value) and 4160 (the ink order in the text or "Auto",
// value 1 for a manual split, the black channel in value2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AppLibRouter.h"

// What a message from the user interface stores of a parameter.
enum : unsigned
{
    KeepValue = 1,
    KeepValue2 = 2,
    KeepText = 4,
};

constexpr int64_t kAnyValue = INT64_MIN;

struct WorkflowParam
{
    int32_t code;
    const char* key;  // the text that selects the parameter and travels with it; null: any
    int64_t selector; // the value that selects it; kAnyValue: any
    unsigned keeps;   // Keep* bits
    bool rows;        // one text per row, the row in value2 (at most kMaxRows)
    int64_t value;    // initial state
    int64_t value2;
    const char* text;      // initial text; for rows, the rows separated by '\n'
    const char* emptyText; // stored in place of an empty text; null: the empty text
};

struct WorkflowKind
{
    int32_t createCode;
    const char* name;
    const WorkflowParam* params;
    size_t paramCount;
};

class WorkflowModule : public AppLibModule
{
public:
    explicit WorkflowModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "workflows"; }
    void Start() override { Objects.clear(); }
    bool HandleMessage(const VDCommMessage& message) override;

    static const int kMaxRows = 16;

    // The id of the workflow's object, 0 while it does not exist.
    int64_t GetObjectId(int32_t createCode) const;
    // A parameter's stored state (for tests); null when the object or the parameter does not exist.
    struct State
    {
        int64_t value = 0;
        int64_t value2 = 0;
        VDString text;
        std::vector<VDString> rows;
    };
    const State* FindState(int32_t createCode, int32_t code, const char* key = nullptr,
                           int64_t selector = kAnyValue) const;

private:
    struct Object
    {
        const WorkflowKind* kind;
        int64_t id;
        std::vector<State> states; // one per row of the kind's table
    };

    Object* FindObject(int64_t id);
    const Object* FindObjectOf(int32_t createCode) const;
    void Create(const WorkflowKind& kind);
    // false when the message is refused (and traced).
    bool Store(Object& object, size_t param, const VDCommMessage& message);
    void Announce(const Object& object, size_t param);
    void AnnounceAll(const Object& object);

    std::vector<Object> Objects;
};
