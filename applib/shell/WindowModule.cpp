/*
 * Keeps the last geometry text reported for each target id, a newer one replacing the older, and
 * traces geometry and help messages.
 */
#include "shell/WindowModule.h"

#include "VDMessageCodes.h"

bool WindowModule::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgWindowCommand:
        Geometries[message.TargetId] = message.Text;
        Router.GetTrace().Note(VDString::Format("window geometry for %lld: ", (long long)message.TargetId) +
                               message.Text);
        return true;
    case MsgWindowText:
        Router.GetTrace().Note(VDString("help asked for: ") + message.Text);
        return true;
    default:
        return false;
    }
}

VDString WindowModule::GetGeometry(int64_t id) const
{
    // Uses find because operator[] would add an entry for an unknown id.
    const auto found = Geometries.find(id);
    return found == Geometries.end() ? VDString() : found->second;
}
