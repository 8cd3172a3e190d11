/*
 * Traces each graph click with its target id and text; other codes return false, left unhandled.
 */
#include "shell/GraphModule.h"

#include "VDMessageCodes.h"

bool GraphModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgGraphCursor)
        return false;
    Router.GetTrace().Note(VDString::Format("graph click from %lld at ", (long long)message.TargetId) +
                           message.Text);
    return true;
}
