/*
 * Keeps one settings text and serves it to the user interface as a single object. A create request
 * gives the object its id and sends the text; later messages must carry that id to replace, reset
 * or resend it. Start has to run first, as it fills the text and clears the id.
 */
#include "modules/GlobalsModule.h"

#include "VDMessageCodes.h"

const char* const GlobalsModule::kInitialText = "LoadModules = 1\n"
                                                "KeepTempFiles = 0\n"
                                                "FastTest = 0\n"
                                                "DivaDeviceName = VDDivaDevice\n"
                                                "EizoDeviceName = VDEizoDeviceSDK3\n"
                                                "SpotColorOptimizerClipLo = 5.0\n"
                                                "SpotColorOptimizerClipHi = 95.0\n"
                                                "StandInNote = settings of the stand-in library\n";

void GlobalsModule::Start()
{
    ObjectId = 0;
    Text = kInitialText;
}

bool GlobalsModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgGlobalsCreate && message.TargetId == 0)
    {
        // A repeated create keeps the first id and sends the current text again, so applied
        // changes survive it.
        if (ObjectId == 0)
            ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgGlobalsCreate, 0, ObjectId));
        Router.SendToUI(VDCommMessage(MsgGlobalsParam1, ObjectId, 0, Text));
        return true;
    }
    // Without the zero test, a message with target 0 would match the object before it exists.
    if (ObjectId == 0 || message.TargetId != ObjectId)
        return false;
    switch (message.Code)
    {
    // Apply sends nothing back, as the sender already has this text.
    case MsgGlobalsParam2: // apply
        Text = message.Text;
        break;
    case MsgGlobalsParam6: // save
        Text = message.Text;
        Router.SendToUI(VDCommMessage(MsgUIInfo, 0, 0, "Globals saved", 0));
        break;
    case MsgGlobalsParam5: // reset
        Text = kInitialText;
        Router.SendToUI(VDCommMessage(MsgGlobalsParam1, ObjectId, 0, Text));
        break;
    case MsgGlobalsParam3: // refresh
    case MsgGlobalsParam4: // reload
        Router.SendToUI(VDCommMessage(MsgGlobalsParam1, ObjectId, 0, Text));
        break;
    default:
        return false;
    }
    return true;
}
