// Which class serves each workflow's pages. A workflow whose pages have no class of their own
// yet gets the shared part alone: its configuration availabilities and busy state work, its
// page values wait for their table.
#include "DeviceLinkPageLogic.h"
#include "VDwxWorkflowPageLogic.h"

VDwxWorkflowPageLogic* MakeWorkflowPageLogic(VDwxTavik3Dlg& window, VDwxTavik3Dlg::Workflow workflow)
{
    switch (workflow)
    {
    case VDwxTavik3Dlg::DeviceLink:
        return new DeviceLinkPageLogic(window, workflow);
    default:
        return new VDwxWorkflowPageLogic(window, workflow);
    }
}
