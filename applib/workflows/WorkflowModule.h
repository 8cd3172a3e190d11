// The workflow objects of the library: one object per workflow, created when the user
// interface first asks for it with the workflow's create code (target 0) and announced with
// the same code and the new id in the value. Ids lie above 2^32.
//
// Each workflow is a table (WorkflowKind, WorkflowTables*.cpp) run by one engine
// (WorkflowObject): parameters, lists, availabilities, configuration sets and what a save
// writes. A workflow grows by rows, not by code.
#pragma once

#include <memory>
#include <vector>

#include "AppLibRouter.h"
#include "workflowengine/WorkflowObject.h"

class WorkflowModule : public AppLibModule
{
public:
    explicit WorkflowModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "workflows"; }
    void Start() override { Objects.clear(); }
    // Saves under way stop and are waited for, before the preferences are written.
    void Stop() override
    {
        for (const auto& object : Objects)
            object->StopSave();
    }
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    static const int kMaxRows = WorkflowObject::kMaxRows;

    // The workflow's object; null while it does not exist.
    const WorkflowObject* FindObjectOf(int32_t createCode) const;
    // The id of the workflow's object, 0 while it does not exist.
    int64_t GetObjectId(int32_t createCode) const;
    int64_t ObjectMadeBy(int32_t createCode) const override { return GetObjectId(createCode); }
    // A parameter's stored state (for tests); null when the object or the parameter does not exist.
    const WorkflowParamState* FindState(int32_t createCode, int32_t code, const char* key = nullptr,
                                        int64_t selector = kAnyValue) const;

private:
    void Create(const WorkflowKind& kind);

    std::vector<std::unique_ptr<WorkflowObject>> Objects;
};
