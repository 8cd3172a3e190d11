// Which class serves each workflow's pages. A workflow whose pages have no class of their own
// yet gets the shared part alone: its configuration availabilities and busy state work, its
// page values wait for their table.
#include "pages/VDwxWorkflowPageLogic.h"

#include "pages/DeviceLinkPageLogic.h"
#include "pages/EditLinkPageLogic.h"
#include "pages/LinearizationPageLogic.h"
#include "pages/PrinterPageLogic.h"
#include "pages/SaveInkPageLogic.h"

VDwxWorkflowPageLogic* MakeWorkflowPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow)
{
    switch (workflow)
    {
    case WorkflowPageHost::DeviceLink:
        return new DeviceLinkPageLogic(host, workflow);
    case WorkflowPageHost::EditLink:
        return new EditLinkPageLogic(host, workflow);
    case WorkflowPageHost::SaveInk:
        return new SaveInkPageLogic(host, workflow);
    case WorkflowPageHost::Linearization:
        return new LinearizationPageLogic(host, workflow);
    case WorkflowPageHost::PrinterProfile:
        return new PrinterPageLogic(host, workflow);
    default:
        return new VDwxWorkflowPageLogic(host, workflow);
    }
}

file_field::Table WorkflowFileFields(WorkflowPageHost::Workflow workflow)
{
    switch (workflow)
    {
    case WorkflowPageHost::DeviceLink:
        return DeviceLinkPageLogic::FileFields();
    case WorkflowPageHost::EditLink:
        return EditLinkPageLogic::FileFields();
    case WorkflowPageHost::SaveInk:
        return SaveInkPageLogic::FileFields();
    case WorkflowPageHost::Linearization:
        return LinearizationPageLogic::FileFields();
    case WorkflowPageHost::PrinterProfile:
        return PrinterPageLogic::FileFields();
    default:
        return file_field::Table();
    }
}
