#include "modules/GraphModule.h"

#include "VDMessageCodes.h"
#include "modules/GraphScripts.h"

GraphModule::Subject GraphModule::SubjectOfCreateRequest(int32_t code)
{
    switch (code)
    {
    case MsgLinearizeCreate:
        return Subject::ToneCurves;
    case MsgDeviceLinkCreate:
        return Subject::GamutSlice;
    case MsgPrinterProfileCreate:
        return Subject::GamutLevels;
    case MsgSaveInkCreate:
        return Subject::InkSaving;
    default:
        return Subject::None;
    }
}

const VDString& GraphModule::Script(Subject subject)
{
    // The gamut drawings sample the colour spaces densely: each is made once
    // per process, when it is first asked for.
    switch (subject)
    {
    case Subject::ToneCurves:
    {
        static const VDString script = graph_scripts::ToneCurves();
        return script;
    }
    case Subject::GamutSlice:
    {
        static const VDString script = graph_scripts::GamutSlice();
        return script;
    }
    case Subject::GamutLevels:
    {
        static const VDString script = graph_scripts::GamutLevels();
        return script;
    }
    case Subject::InkSaving:
    {
        static const VDString script = graph_scripts::InkSaving();
        return script;
    }
    case Subject::None:
        break;
    }
    static const VDString none;
    return none;
}

void GraphModule::Show(Subject subject)
{
    const VDString& script = Script(subject);
    if (script.IsEmpty())
        return;
    Router.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("clear")));
    Router.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, script));
    Router.SendToUI(VDCommMessage(MsgGraphCommand, 0, 0, VDString("show")));
}

bool GraphModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgGraphCursor)
    {
        Router.GetTrace().Note(VDString::Format("graph click from %lld at ", (long long)message.TargetId) +
                               message.Text);
        return true;
    }
    // A create request belongs to its workflow's module: the drawing goes out
    // beside it, and the request is passed on.
    if (message.TargetId == 0)
        Show(SubjectOfCreateRequest(message.Code));
    return false;
}
