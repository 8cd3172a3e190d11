#include "workflows/WorkflowModule.h"

#include "VDMessageCodes.h"

namespace
{
const WorkflowKind* const kWorkflows[] = {
    &kDeviceLinkWorkflow, &kPrinterProfileWorkflow, &kEditLinkWorkflow,
    &kSaveInkWorkflow,    &kLinearizationWorkflow,
    // The iteration, the colour-match tool and the updater have modules of their own.
};
} // namespace

bool WorkflowModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgUIReply)
    {
        for (const auto& object : Objects)
            if (object->TakeReply(message))
                return true;
        return false;
    }
    if (message.TargetId == 0)
    {
        for (const WorkflowKind* kind : kWorkflows)
        {
            if (message.Code != kind->createCode)
                continue;
            Create(*kind);
            return true;
        }
        return false;
    }
    for (const auto& object : Objects)
        if (object->GetId() == message.TargetId)
            return object->HandleMessage(message);
    return false;
}

void WorkflowModule::OnIdle()
{
    // A tick may show a modal dialog, during which the user interface calls in again and may
    // create an object: objects are held by pointer, so the running one does not move.
    for (size_t i = 0; i < Objects.size(); ++i)
        Objects[i]->OnIdle();
}

void WorkflowModule::Create(const WorkflowKind& kind)
{
    // One object per workflow: asking again announces the same one.
    if (!FindObjectOf(kind.createCode))
    {
        Objects.push_back(std::make_unique<WorkflowObject>(Router, kind, Router.NewObjectId()));
        Router.GetTrace().Note(
            VDString::Format("%s object %lld created", kind.name, (long long)Objects.back()->GetId()));
    }
    for (const auto& object : Objects)
    {
        if (object->GetKind().createCode != kind.createCode)
            continue;
        Router.SendToUI(VDCommMessage(kind.createCode, 0, object->GetId()));
        if (kind.refreshOnCreate)
            object->Refresh();
    }
}

const WorkflowObject* WorkflowModule::FindObjectOf(int32_t createCode) const
{
    for (const auto& object : Objects)
        if (object->GetKind().createCode == createCode)
            return object.get();
    return nullptr;
}

int64_t WorkflowModule::GetObjectId(int32_t createCode) const
{
    const WorkflowObject* object = FindObjectOf(createCode);
    return object ? object->GetId() : 0;
}

const WorkflowParamState* WorkflowModule::FindState(int32_t createCode, int32_t code, const char* key,
                                                    int64_t selector) const
{
    const WorkflowObject* object = FindObjectOf(createCode);
    return object ? object->FindState(code, key, selector) : nullptr;
}
