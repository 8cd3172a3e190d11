// One workflow object of the library, run from its kind's tables (WorkflowKind):
// - a refresh (12151, also page entry) announces, to the object's own id, every list, every
//   stored parameter, every availability and last the busy state (3/4141/-2);
// - a parameter that the user interface sends is stored; it is announced back only when the
//   library changed what arrived (clamped, cleaned) or its row asks for every change;
// - configuration sets (4141) are selected (value2 0), deleted (2) and renamed (3); the list is
//   sent again between 1112 "Freeze" and "Thaw" when it changes; unknown ids are ignored;
// - the save request of the kind starts a save job (WorkflowSaveJob): the result is made on a
//   worker thread from a copy of the settings taken at the request, and told on idle ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "workflowengine/WorkflowConfigSets.h"
#include "workflowengine/WorkflowKind.h"
#include "workflowengine/WorkflowSaveJob.h"

class WorkflowObject
{
public:
    static const int kMaxRows = 16;

    WorkflowObject(AppLibRouter& router, const WorkflowKind& kind, int64_t id);
    WorkflowObject(const WorkflowObject&) = delete;
    WorkflowObject& operator=(const WorkflowObject&) = delete;

    const WorkflowKind& GetKind() const { return Kind; }
    int64_t GetId() const { return Id; }
    bool IsBusy() const { return Save.IsBusy(); }
    // Said after a save whose page asked for a report.
    static const char kNoReportText[];
    const WorkflowConfigSets& GetSets() const { return Sets; }
    // The kind's stateful part; null when it has none.
    const WorkflowExtension* GetExtension() const { return Extension.get(); }

    // A message addressed to the object; false when it is none of the object's.
    bool HandleMessage(const VDCommMessage& message);
    // The answer to one of the object's requests (MsgUIReply); false when it is not.
    bool TakeReply(const VDCommMessage& message);
    void OnIdle();
    // Shutting down: a save under way is stopped and waited for; the old file stays whole.
    void StopSave();
    void Refresh();
    // Announces whether the result can be calculated now (after the extension's state changed).
    void AnnounceSaveState();
    // Announces every availability again (after the extension's state changed what they are).
    void AnnounceAvailabilities();
    // Replaces a parameter's stored state with what the library now holds, and announces it;
    // false when the kind has no such parameter. Rows beyond kMaxRows are dropped.
    bool ReplaceState(int32_t code, const char* key, int64_t selector, WorkflowParamState state);

    // A parameter's stored state; null when the kind has no such parameter.
    const WorkflowParamState* FindState(int32_t code, const char* key = nullptr,
                                        int64_t selector = kAnyValue) const;
    // The selection of the kind's list with this code (client value or index); 0 when there is none.
    int64_t GetListSelection(int32_t code) const;

    // Sends to the user interface from the object (a kind's own answers use it too).
    void Send(int32_t code, int64_t value, const VDString& text = VDString(), int64_t value2 = 0);
    AppLibRouter& GetRouter() const { return Router; }
    // What a workflow's hooks keep: numbers by key, and texts by key.
    std::map<int32_t, int64_t> Numbers;
    std::map<int32_t, std::vector<std::string>> Texts;

private:
    void AnnounceParam(size_t param);
    void AnnounceParams(bool inSetOnly);
    void AnnounceList(size_t list);
    void AnnounceSetList();
    // The index of a parameter in Params; Params.size() when there is none.
    size_t FindParam(int32_t code, const char* key, int64_t selector) const;
    void AnnounceSetAvailabilities();
    void AnnounceBusy(bool busy);
    bool CanSave() const;

    // false when the message is refused (and traced); changed tells whether the library stored
    // something else than what arrived.
    bool Store(size_t param, const VDCommMessage& message, bool& changed);
    bool HandleSets(const VDCommMessage& message);
    bool HandleList(const VDCommMessage& message);
    void StartSave(const VDCommMessage& message);
    // Cleanup Configurations: custom sets that repeat another set go, and the user is told.
    void CleanupSets();
    // The set list again after sets were removed, and the chosen set's values when it changed.
    void AnnounceSetsChanged(int64_t selectedBefore);
    void ApplySelectedSet();
    // Configuration sets to and from files, through the user interface's file dialogs. again:
    // the path chosen before, proposed when the user is asked again.
    // The file is written or read on a worker, and the outcome told on an idle tick after.
    void AskConfigFile(bool save, const std::string& again = std::string());
    struct ConfigFileWork;
    void StartConfigFile(bool save, const std::string& path);
    void Exported(const ConfigFileWork& work);
    void Imported(ConfigFileWork& work);

    AppLibRouter& Router;
    const WorkflowKind& Kind;
    std::unique_ptr<WorkflowExtension> Extension;
    const int64_t Id;
    std::vector<const WorkflowParam*> Params;
    std::vector<WorkflowParamState> States;
    std::vector<int64_t> ListSelections;
    WorkflowConfigSets Sets;
    WorkflowSaveJob Save;
    int64_t ExportReply = 0; // the open question of an export or import; 0 none
    int64_t ImportReply = 0;
    std::vector<std::shared_ptr<ConfigFileWork>> ConfigFiles; // exports and imports not yet told
};
