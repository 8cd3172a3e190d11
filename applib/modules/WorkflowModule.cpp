/*
 * Keeps one object per workflow with the current values of its parameters, and echoes them to the
 * user interface. The tables describe which messages create an object and which parameters it
 * takes, so the methods hold no code for a particular workflow. A message without a target can
 * only create; one with a target is first compared with the requests to announce everything, then
 * with the object's parameters, where a stored value is sent back at once. An object's states run
 * parallel to the parameters of its kind, and both are reached by the same index.
 */
#include "modules/WorkflowModule.h"

#include "VDMessageCodes.h"

namespace
{

// The channels of a CMYK printer, as the library describes them until the user changes them.
const char kCmykRows[] = "0 160 227\tCyan\n"
                         "229 0 126\tMagenta\n"
                         "255 237 0\tYellow\n"
                         "35 31 32\tBlack";

// The channel parameters that the device-link and printer-profiling objects share.
// clang-format off
constexpr WorkflowParam kChannelParams[] = {
    // code             key             selector   keeps                               rows   value value2 text       empty text
    {MsgProfileParam25, nullptr,        20,        KeepText,                           true,  20,   0,     kCmykRows, nullptr},
    {MsgProfileParam39, "Active",       kAnyValue, KeepValue,                          false, 0xf,  4,     nullptr,   nullptr},
    {MsgProfileParam39, "InkSplit",     kAnyValue, KeepValue,                          false, 0,    0,     nullptr,   nullptr},
    {MsgProfileParam39, "AutoInkSplit", kAnyValue, KeepValue,                          false, 1,    0,     nullptr,   nullptr},
    // An automatic split comes with an empty text: the library keeps "Auto".
    {MsgProfileParam40, nullptr,        kAnyValue, KeepValue | KeepValue2 | KeepText,  false, 1,    3,     "0 1 2 3", "Auto"},
};
// clang-format on

constexpr WorkflowKind kWorkflows[] = {
    {MsgDeviceLinkCreate, "DeviceLink", kChannelParams, sizeof(kChannelParams) / sizeof(kChannelParams[0])},
    {MsgPrinterProfileCreate, "PrinterProfile", kChannelParams,
     sizeof(kChannelParams) / sizeof(kChannelParams[0])},
    // The workflows and tools whose pages hold no parameter of the stand-in yet: created and
    // announced all the same, so that every workflow's pages can be walked.
    {MsgEditLinkCreate, "EditLink", nullptr, 0},
    {MsgSaveInkCreate, "SaveInk", nullptr, 0},
    {MsgLinearizeCreate, "Linearization", nullptr, 0},
    // The colour-match tool and the updater have modules of their own.
};

// Messages that ask an object to announce all its parameters.
struct Request
{
    int32_t code;
    const char* key; // null: any text
};
constexpr Request kAnnounceAll[] = {
    {MsgRefresh, nullptr},
    {MsgPageEnter, nullptr},
    {MsgProfileParam39, "Update"}, // the channel settings dialog asks for the channel data
};

// A null key accepts any text.
bool KeyMatches(const char* key, const VDString& text)
{
    return !key || text == key;
}

// A parameter is recognised by code, value and text together. The channel rows accept
// MsgProfileParam25 only with value 20, while the MsgProfileParam39 entries ignore the value and
// differ by their text.
bool Takes(const WorkflowParam& param, const VDCommMessage& message)
{
    return param.code == message.Code && (param.selector == kAnyValue || param.selector == message.Value) &&
           KeyMatches(param.key, message.Text);
}

// Null or empty text gives no rows. The terminator closes a row just as a line break does, so
// "a\nb" gives two rows and a trailing break would add an empty third.
std::vector<VDString> SplitRows(const char* text)
{
    std::vector<VDString> rows;
    if (!text || !*text)
        return rows;
    const char* start = text;
    for (const char* p = text;; ++p)
    {
        if (*p == '\n' || *p == 0)
        {
            rows.push_back(VDString(start, int(p - start)));
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return rows;
}

} // namespace

// Returns true when the message was taken, even if its content was refused.
bool WorkflowModule::HandleMessage(const VDCommMessage& message)
{
    if (message.TargetId == 0)
    {
        for (const WorkflowKind& kind : kWorkflows)
        {
            if (message.Code != kind.createCode)
                continue;
            Create(kind);
            return true;
        }
        return false;
    }
    Object* object = FindObject(message.TargetId);
    if (!object)
        return false;
    // Has to come before the parameters: "Update" shares its code with stored parameters and
    // differs only by its text.
    for (const Request& request : kAnnounceAll)
    {
        if (request.code == message.Code && KeyMatches(request.key, message.Text))
        {
            AnnounceAll(*object);
            return true;
        }
    }
    const WorkflowKind& kind = *object->kind;
    for (size_t i = 0; i < kind.paramCount; ++i)
    {
        if (!Takes(kind.params[i], message))
            continue;
        // A refused row is not echoed, but the message still counts as handled.
        if (Store(*object, i, message))
            Announce(*object, i);
        return true;
    }
    return false;
}

void WorkflowModule::Create(const WorkflowKind& kind)
{
    // One object per workflow: asking again announces the same one.
    if (!FindObjectOf(kind.createCode))
    {
        Object object;
        // Points into the static table kWorkflows, so it stays valid as long as the program runs.
        object.kind = &kind;
        object.id = Router.NewObjectId();
        for (size_t i = 0; i < kind.paramCount; ++i)
        {
            // Exactly one state is added per parameter, in table order; Store, Announce and
            // FindState rely on that.
            const WorkflowParam& param = kind.params[i];
            State state;
            state.value = param.value;
            state.value2 = param.value2;
            // The same table text is split into rows or kept whole, depending on the parameter.
            if (param.rows)
                state.rows = SplitRows(param.text);
            else
                state.text = param.text ? param.text : "";
            object.states.push_back(state);
        }
        Objects.push_back(object);
        Router.GetTrace().Note(VDString::Format("%s object %lld created", kind.name, (long long)object.id));
    }
    // Sent to target 0 with the id as the value, since the receiver learns the id from this
    // message. The lookup covers both a new object and one from an earlier request.
    Router.SendToUI(VDCommMessage(kind.createCode, 0, FindObjectOf(kind.createCode)->id));
}

// Returns false only when nothing was changed, which keeps the caller from announcing.
bool WorkflowModule::Store(Object& object, size_t param, const VDCommMessage& message)
{
    const WorkflowParam& def = object.kind->params[param];
    State& state = object.states[param];
    if (def.rows)
    {
        // Rows are replaced or appended, never left with gaps, and no more than kMaxRows.
        const int64_t row = message.Value2;
        // With three rows stored, row 1 is replaced, row 3 is appended and row 4 is refused.
        if (row < 0 || row >= kMaxRows || row > int64_t(state.rows.size()))
        {
            Router.GetTrace().Message("row out of range", message);
            return false;
        }
        if (row == int64_t(state.rows.size()))
            state.rows.push_back(message.Text);
        else
            state.rows[size_t(row)] = message.Text;
        return true;
    }
    // Fields without their flag keep the table's initial value: "Active" takes the message's
    // value, but its value2 stays 4.
    if (def.keeps & KeepValue)
        state.value = message.Value;
    if (def.keeps & KeepValue2)
        state.value2 = message.Value2;
    if (def.keeps & KeepText)
        state.text = message.Text.IsEmpty() && def.emptyText ? VDString(def.emptyText) : message.Text;
    return true;
}

// Sends the stored state in the form in which it is received. Rows go out one message each, with
// the selector as value and the row number as value2.
void WorkflowModule::Announce(const Object& object, size_t param)
{
    const WorkflowParam& def = object.kind->params[param];
    const State& state = object.states[param];
    if (def.rows)
    {
        for (size_t row = 0; row < state.rows.size(); ++row)
            Router.SendToUI(VDCommMessage(def.code, object.id, def.selector, state.rows[row], int64_t(row)));
        return;
    }
    // Parameters with the same code are told apart by their key, so the key goes out as the text:
    // the initial "Active" is sent with 15 and 4.
    const VDString text = def.key ? VDString(def.key) : state.text;
    Router.SendToUI(VDCommMessage(def.code, object.id, state.value, text, state.value2));
}

// Goes in table order; a workflow without parameters sends nothing.
void WorkflowModule::AnnounceAll(const Object& object)
{
    for (size_t i = 0; i < object.kind->paramCount; ++i)
        Announce(object, i);
}

WorkflowModule::Object* WorkflowModule::FindObject(int64_t id)
{
    for (Object& object : Objects)
    {
        if (object.id == id)
            return &object;
    }
    return nullptr;
}

// At most one object can match, because Create looks here before it makes a new one.
const WorkflowModule::Object* WorkflowModule::FindObjectOf(int32_t createCode) const
{
    for (const Object& object : Objects)
    {
        if (object.kind->createCode == createCode)
            return &object;
    }
    return nullptr;
}

// 0 means not created yet, the same number that marks a message without a target.
int64_t WorkflowModule::GetObjectId(int32_t createCode) const
{
    const Object* object = FindObjectOf(createCode);
    return object ? object->id : 0;
}

// A null key and kAnyValue match everything, and the first match in table order wins:
// MsgProfileParam39 with a null key finds "Active". A parameter that has no key itself matches
// whatever key is asked for. Null is returned when the object does not exist or no parameter fits.
const WorkflowModule::State* WorkflowModule::FindState(int32_t createCode, int32_t code, const char* key,
                                                       int64_t selector) const
{
    const Object* object = FindObjectOf(createCode);
    if (!object)
        return nullptr;
    for (size_t i = 0; i < object->kind->paramCount; ++i)
    {
        const WorkflowParam& param = object->kind->params[i];
        if (param.code != code || (key && !KeyMatches(param.key, VDString(key))) ||
            (selector != kAnyValue && param.selector != selector))
            continue;
        return &object->states[i];
    }
    return nullptr;
}
