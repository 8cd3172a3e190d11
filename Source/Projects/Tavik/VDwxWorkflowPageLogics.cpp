// Which class serves each workflow's pages. A workflow whose pages have no class of their own
// yet gets the shared part alone: its configuration availabilities and busy state work, its
// page values wait for their table.
#include "VDwxWorkflowPageLogic.h"

#include "DeviceLinkPageLogic.h"
#include "EditLinkPageLogic.h"
#include "LinearizationPageLogic.h"
#include "PrinterPageLogic.h"
#include "SaveInkPageLogic.h"

VDwxWorkflowPageLogic* MakeWorkflowPageLogic(VDwxTavik3Dlg& window, VDwxTavik3Dlg::Workflow workflow)
{
    switch (workflow)
    {
    case VDwxTavik3Dlg::DeviceLink:
        return new DeviceLinkPageLogic(window, workflow);
    case VDwxTavik3Dlg::EditLink:
        return new EditLinkPageLogic(window, workflow);
    case VDwxTavik3Dlg::SaveInk:
        return new SaveInkPageLogic(window, workflow);
    case VDwxTavik3Dlg::Linearization:
        return new LinearizationPageLogic(window, workflow);
    case VDwxTavik3Dlg::PrinterProfile:
        return new PrinterPageLogic(window, workflow);
    default:
        return new VDwxWorkflowPageLogic(window, workflow);
    }
}
