// The configuration sets of a workflow object: a factory group that cannot be deleted or
// renamed, then a custom group. Each set keeps the values of the parameters that belong to sets;
// one set is selected at a time, and while a custom set is selected the user's changes go into
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VDString.h"
#include "workflowengine/WorkflowKind.h"

// The stored state of one parameter.
struct WorkflowParamState
{
    int64_t value = 0;
    int64_t value2 = 0;
    VDString text;
    std::vector<VDString> rows;
};

// A name as the library keeps it: control characters and the characters no file name may hold
// (< > : / \ | ? * and the double quote) dropped, cut to maxCharacters characters (UTF-8 stays
// whole), and with trim the blanks at both ends taken off.
VDString WorkflowCleanName(const VDString& name, int maxCharacters, bool trim);

class WorkflowConfigSets
{
public:
    // The client values of the two group headers in the list; never a set's id.
    static const int64_t kFactoryHeader = -1;
    static const int64_t kCustomHeader = -2;
    static const int kMaxNameLength = 60;

    struct Set
    {
        int64_t id;
        VDString name;
        bool factory;
        std::vector<WorkflowParamState> values; // one per parameter of the object
    };
    // One line of the list as it travels: a group header or a set.
    struct Entry
    {
        VDString text;
        int64_t clientValue;
    };
    enum class Result
    {
        Done,
        Unknown, // no set has that id: nothing changes
        Refused, // a factory set
    };

    // The sets of the kind, each starting from the parameters' initial states with the set's
    // own values put in.
    void Init(const WorkflowKind& kind, const std::vector<const WorkflowParam*>& params,
              const std::vector<WorkflowParamState>& initial);

    bool IsEmpty() const { return Sets.empty(); }
    // The selected set; null when there is none.
    const Set* GetSelected() const;
    int64_t GetSelectedId() const { return Selected; }
    const Set* Find(int64_t id) const;
    const std::vector<Set>& GetSets() const { return Sets; }
    std::vector<Entry> GetEntries() const;

    Result Select(int64_t id);
    // Deleting the selected set selects the nearest set above it in the list, else the nearest
    // below, else none.
    Result Delete(int64_t id);
    // Renames the selected set; an empty name changes nothing (Unknown).
    Result Rename(const VDString& name);
    // A new custom set with the values, selected; its id. A name already taken gets a number.
    int64_t Add(const VDString& name, const std::vector<WorkflowParamState>& values);
    // Clean-up: deletes every custom set whose values (those where inSet is true) repeat a set
    // above it in the list, and answers the names of the deleted sets. The selection moves as
    // Delete moves it.
    std::vector<VDString> RemoveRepeats(const std::vector<bool>& inSet);
    // A change of a set parameter while a custom set is selected goes into that set.
    void Keep(size_t param, const WorkflowParamState& state);

private:
    int IndexOf(int64_t id) const;

    std::vector<Set> Sets; // the factory sets first
    int64_t Selected = -1;
};
