#include "pages/WorkflowPageHost.h"

#include "pages/VDIntStringMap.h"

bool WorkflowPageHost::CheckControlValueChanged(int controlId, const VDString& text)
{
    static VDIntStringMap* memory = new VDIntStringMap;
    // A missing id counts as an empty text and stays missing until a text differs.
    if (text == (memory->HasKey(controlId) ? (*memory)[controlId] : VDString()))
        return false;
    (*memory)[controlId] = text;
    return true;
}
