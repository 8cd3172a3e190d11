/*
 * Keeps one settings text in memory and trades it with the user interface by message. A create
 * request hands out the object's id, and from then on the other requests are taken only when
 * addressed to that id. Applying or saving replaces the text, and later requests send whatever was
 * stored last.
 */
#include "settings/GlobalsModule.h"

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
        // A repeated create keeps the id and the edited text, so further dialogs work on the same
        // object.
        if (ObjectId == 0)
            ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgGlobalsCreate, 0, ObjectId));
        Router.SendToUI(VDCommMessage(MsgGlobalsText, ObjectId, 0, Text));
        return true;
    }
    // Before the first create the id is 0; without this test a message with target 0 would match
    // it.
    if (ObjectId == 0 || message.TargetId != ObjectId)
        return false;
    switch (message.Code)
    {
    case MsgGlobalsApply:
        Text = message.Text;
        break;
    case MsgGlobalsSave:
        Text = message.Text;
        Router.SendToUI(VDCommMessage(MsgUIInfo, 0, 0, "Globals saved", 0));
        break;
    case MsgGlobalsReset:
        Text = kInitialText;
        Router.SendToUI(VDCommMessage(MsgGlobalsText, ObjectId, 0, Text));
        break;
    case MsgGlobalsRefresh:
    case MsgGlobalsReload:
        Router.SendToUI(VDCommMessage(MsgGlobalsText, ObjectId, 0, Text));
        break;
    default:
        return false;
    }
    return true;
}
