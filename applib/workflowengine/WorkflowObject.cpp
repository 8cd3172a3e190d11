/*
 * Runs one workflow from its tables: messages from the user interface change parameter states,
 * list selections and configuration sets, and the answers go back through Send under the object's
 * Id. HandleMessage offers a message to the hooks, the extension, the sets, the save, the lists
 * and last the parameters, and stops at the first that takes it. States runs parallel to Params,
 * as do the values of a set, so one index means the same parameter in each. Saves, exports and
 * imports work on copies away from the messages; OnIdle collects what they leave, and TakeReply
 * receives the dialogs' answers.
 */
#include "workflowengine/WorkflowObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "colourmath/StandInProfile.h"
#include "jobs/BackgroundJob.h"
#include "profiles/FileFolders.h"
#include "workflowengine/WorkflowConfigFile.h"
#include "workflowengine/WorkflowTablesShared.h"

namespace
{
// Configuration files by their extension, and any file, since a copied one may have lost it.
const char* const kConfigurationFilter = "Tavik configurations (*.tcfg)|*.tcfg|All files|*";

// Sub-indices of the configuration sets' availability (3/4141/value2).
const int64_t kSetsEdit = 0;
const int64_t kSetsChoices = -1;
const int64_t kSetsDelete = 2;
const int64_t kSetsRename = 3;
// Export and import use one number for both the availability's sub-index and the operation in
// value2, which is why HandleSets compares the operation with these two.
const int64_t kSetsExport = 4;
const int64_t kSetsImport = 5;
const int64_t kPageBusy = -2;
// Operations of 4141 (value2); a choice list travels with the same ones.
const int64_t kListClear = -2;
const int64_t kListAppend = -1;
const int64_t kSetSelect = 0;
const int64_t kSetDelete = 2;
// Delete and rename have the same numbers as their sub-indices above (2 and 3). HandleSets relies
// on it: it switches off the button of a refused operation by sending the operation as sub-index.
const int64_t kSetRename = 3;

const char* Flag(bool on)
{
    return on ? "1" : "0";
}

// A null key accepts any text, while an empty key accepts only an empty text.
bool KeyMatches(const char* key, const VDString& text)
{
    return !key || text == key;
}

// Whether a message addresses this table row: the code must be equal, and the selector and the key
// each either match or are left open. A row with selector 3 and no key takes value 3 with any
// text.
bool Takes(const WorkflowParam& param, const VDCommMessage& message)
{
    return param.code == message.Code && (param.selector == kAnyValue || param.selector == message.Value) &&
           KeyMatches(param.key, message.Text);
}

// Null or empty text gives no rows at all. Otherwise there is one row more than there are
// separators, so "a\n\nb" gives "a", "" and "b", and "a\n" gives "a" and "".
std::vector<VDString> SplitRows(const char* text)
{
    std::vector<VDString> rows;
    if (!text || !*text)
        return rows;
    const char* start = text;
    // The loop has no end condition because the terminating zero must still close the last row
    // before it leaves.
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

// The order matters: Params is flattened from the tables first, States is built in the same order,
// and the sets start from those states. The selected set's values then replace the plain initial
// ones, and the extension is made last, so it is handed an object whose parameters are already
// filled.
WorkflowObject::WorkflowObject(AppLibRouter& router, const WorkflowKind& kind, int64_t id)
    : Router(router), Kind(kind), Id(id), Save(router, id, [this](bool busy) { AnnounceBusy(busy); })
{
    if (kind.save && kind.save->deviceClass == VDColourSignature::LinkClass)
        Save.SetFolderKind(FileFolders::kDeviceLinks);
    for (size_t t = 0; t < kind.paramTableCount; ++t)
        for (size_t r = 0; r < kind.paramTables[t].count; ++r)
            Params.push_back(&kind.paramTables[t].rows[r]);
    for (const WorkflowParam* param : Params)
    {
        WorkflowParamState state;
        state.value = param->value;
        state.value2 = param->value2;
        if (param->rows)
            state.rows = SplitRows(param->text);
        else
            state.text = param->text ? param->text : "";
        States.push_back(state);
    }
    // One selection per list, at the list's index in the kind: a client value for a Choice list,
    // an index for an Items list.
    for (size_t l = 0; l < kind.listCount; ++l)
        ListSelections.push_back(kind.lists[l].selected);
    Sets.Init(kind, Params, States);
    ApplySelectedSet();
    if (kind.extension)
        Extension = kind.extension(router, *this);
}

void WorkflowObject::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, Id, value, text, value2));
}

// Answers true when the message was taken, even if its content was refused and only traced; false
// means that nothing here knows it. The hooks come before the refresh, so a workflow can answer
// even that itself, while the extension sees a message only after the refresh codes are dealt
// with.
bool WorkflowObject::HandleMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    if (Kind.hooks && Kind.hooks->message && Kind.hooks->message(*this, message))
        return true;
    if (code == MsgRefresh || code == MsgPageEnter)
    {
        Refresh();
        return true;
    }
    if (Extension && Extension->HandleMessage(message))
        return true;
    // The channel settings dialog asks for the channel data.
    if (code == MsgProfileChannelData && message.Text == "Update")
    {
        AnnounceParams(false);
        return true;
    }
    // For a workflow without sets the message is not taken here and goes on to the lists and
    // parameters.
    if (code == MsgProfileConfigurations && !Sets.IsEmpty())
        return HandleSets(message);
    if (code == MsgCleanupConfigurations)
    {
        CleanupSets();
        return true;
    }
    // Stands before the lists and parameters, so a save request is never stored as a parameter of
    // the same code. With a fixed save value, other values of the code pass on.
    if (Kind.save && code == Kind.save->code &&
        (Kind.save->value == kAnyValue || Kind.save->value == message.Value))
    {
        StartSave(message);
        return true;
    }
    if (HandleList(message))
        return true;
    // The first row that takes the message wins, so table order counts: a row open in both key and
    // selector hides later rows of the same code.
    for (size_t i = 0; i < Params.size(); ++i)
    {
        if (!Takes(*Params[i], message))
            continue;
        bool changed = false;
        // The user interface already shows what it sent, so the parameter is announced back only
        // if the stored state differs from the message or the row asks for an echo. A refused row
        // announces nothing, yet the message counts as taken.
        if (Store(i, message, changed) && (changed || (Params[i]->keeps & EchoAlways)))
            AnnounceParam(i);
        return true;
    }
    return false;
}

// Puts the kept parts of the message into the state. It sets changed when clamping, cleaning or
// the replacement of an empty text made the stored value differ from what arrived, not when it
// differs from the earlier state. False means that nothing was stored.
bool WorkflowObject::Store(size_t param, const VDCommMessage& message, bool& changed)
{
    const WorkflowParam& def = *Params[param];
    WorkflowParamState& state = States[param];
    changed = false;
    if (def.rows)
    {
        // Rows are replaced or appended, never left with gaps, and no more than kMaxRows.
        const int64_t row = message.Value2;
        // With three rows held, row 1 replaces, row 3 appends and row 4 is refused, as it would
        // leave row 3 missing.
        if (row < 0 || row >= kMaxRows || row > int64_t(state.rows.size()))
        {
            Router.GetTrace().Message("row out of range", message);
            return false;
        }
        if (row == int64_t(state.rows.size()))
            state.rows.push_back(message.Text);
        else
            state.rows[size_t(row)] = message.Text;
    }
    else
    {
        if (def.keeps & KeepValue)
        {
            state.value = message.Value;
            // The default range of 0 to -1 fails this test and leaves the value free. With a range
            // of 0 to 100, an arriving 150 is stored as 100 and counts as changed, so the user
            // interface gets the 100 back.
            if (def.minimum <= def.maximum)
                state.value = std::clamp(state.value, def.minimum, def.maximum);
            changed = changed || state.value != message.Value;
        }
        if (def.keeps & KeepValue2)
            state.value2 = message.Value2;
        if (def.keeps & KeepText)
        {
            VDString text = message.Text;
            if (def.keeps & FileNameText)
                text = WorkflowCleanName(text, kMaxFileNameLength, false);
            // Runs after the cleaning, so a file name made up only of dropped characters also gets
            // the replacement text.
            if (text.IsEmpty() && def.emptyText)
                text = def.emptyText;
            state.text = text;
            changed = changed || state.text != message.Text;
        }
    }
    // Without this the change would live in States alone and be lost as soon as another set is
    // selected and this one chosen again.
    if (def.keeps & InSet)
        Sets.Keep(param, state);
    return true;
}

namespace
{
// A copy that shares no buffer with the original: a string counts its sharers without atomics, so
// what goes to a worker or comes back from one is copied whole.
VDString OwnCopy(const VDString& text)
{
    return VDString(text.c_str(), text.Length());
}

std::vector<WorkflowParamState> OwnCopies(const std::vector<WorkflowParamState>& states)
{
    std::vector<WorkflowParamState> copies(states.size());
    for (size_t i = 0; i < states.size(); ++i)
    {
        copies[i].value = states[i].value;
        copies[i].value2 = states[i].value2;
        copies[i].text = OwnCopy(states[i].text);
        for (const VDString& row : states[i].rows)
            copies[i].rows.push_back(OwnCopy(row));
    }
    return copies;
}
} // namespace

// An export or import: what the worker is given, and what it leaves for the idle tick after.
struct WorkflowObject::ConfigFileWork
{
    // True for an export, false for an import; OnIdle picks Exported or Imported by it.
    bool save = false;
    std::string path;
    VDString name;                          // the set exported; the set read, once imported
    std::vector<const WorkflowParam*> params; // the kind's tables, which live as long as the library
    std::vector<WorkflowParamState> states; // the set's values; those read, once imported
    bool done = false;
    // Set by a failed export that should bring the save dialog up again with the same path.
    bool askAgain = false;
    std::string reason;
    // Stored last, with release order, so a thread that reads it as true with acquire order also
    // sees the finished values of the other fields.
    std::atomic<bool> ended{false};
};

// Ended exports and imports are answered here and not on their worker, because answering sends
// messages and changes the sets, which the message handling also uses.
void WorkflowObject::OnIdle()
{
    for (const std::shared_ptr<ConfigFileWork>& work : BackgroundJob::TakeEnded(ConfigFiles))
    {
        if (work->save)
            Exported(*work);
        else
            Imported(*work);
    }
    Save.Tick();
    if (Kind.hooks && Kind.hooks->idle)
        Kind.hooks->idle(*this);
    if (Extension)
        Extension->OnIdle();
}

// The availabilities follow the hook and the extension because their rules and CanSave read the
// object, which either may have changed during the refresh.
void WorkflowObject::Refresh()
{
    AnnounceSetList();
    for (size_t l = 0; l < Kind.listCount; ++l)
        AnnounceList(l);
    if (Kind.hooks && Kind.hooks->refresh)
        Kind.hooks->refresh(*this);
    AnnounceParams(false);
    if (Extension)
        Extension->Refresh();
    AnnounceAvailabilities();
    Send(MsgCommandState, MsgProfileConfigurations, Flag(!IsBusy()), kPageBusy);
}

void WorkflowObject::AnnounceSaveState()
{
    if (Kind.save)
        Send(MsgCommandState, Kind.save->code, Flag(CanSave()));
}

// Sends the state in the form in which Takes would recognise it: a fixed key goes out as the text,
// and a fixed selector as the value.
void WorkflowObject::AnnounceParam(size_t param)
{
    const WorkflowParam& def = *Params[param];
    const WorkflowParamState& state = States[param];
    if (def.rows)
    {
        for (size_t row = 0; row < state.rows.size(); ++row)
            Send(def.code, def.selector, state.rows[row], int64_t(row));
        return;
    }
    // The selector stands in for the value when the row does not keep one: a row with selector 3
    // that keeps only its text is sent with value 3, whatever state.value holds. A row that keeps
    // its value sends the state's.
    const int64_t value = def.selector != kAnyValue && !(def.keeps & KeepValue) ? def.selector : state.value;
    Send(def.code, value, def.key ? VDString(def.key) : state.text, state.value2);
}

// With inSetOnly, just the parameters that a change of set can have altered are sent.
void WorkflowObject::AnnounceParams(bool inSetOnly)
{
    for (size_t i = 0; i < Params.size(); ++i)
        if (!inSetOnly || (Params[i]->keeps & InSet))
            AnnounceParam(i);
}

void WorkflowObject::AnnounceList(size_t list)
{
    const WorkflowList& def = Kind.lists[list];
    const int64_t selected = ListSelections[list];
    if (def.protocol == ListProtocol::Choice)
    {
        Send(def.code, 0, VDString(), kListClear);
        for (size_t i = 0; i < def.itemCount; ++i)
            Send(def.code, def.items[i].clientValue, def.items[i].text, kListAppend);
        Send(def.code, selected, VDString(), kSetSelect);
        return;
    }
    // Items travel by index: -1 empties the list, an index with an empty text selects.
    Send(def.code, -1);
    for (size_t i = 0; i < def.itemCount; ++i)
        Send(def.code, int64_t(i), def.items[i].text);
    // A selection of -1 must not be sent: as a value it would empty the list that was just filled.
    if (selected >= 0 && selected < int64_t(def.itemCount))
        Send(def.code, selected);
}

// Takes a message for the first list with its code and records the choice without an echo. An
// unknown entry leaves the selection as it was but still counts as taken, so it does not reach a
// parameter of the same code.
bool WorkflowObject::HandleList(const VDCommMessage& message)
{
    for (size_t l = 0; l < Kind.listCount; ++l)
    {
        const WorkflowList& def = Kind.lists[l];
        if (def.code != message.Code)
            continue;
        bool known = false;
        if (def.protocol == ListProtocol::Choice)
        {
            // The search goes on past a group header with the wanted client value, so a real
            // choice further down with the same value is still found.
            for (size_t i = 0; i < def.itemCount && !known; ++i)
                known = def.items[i].clientValue == message.Value &&
                        std::strncmp(def.items[i].text, "--[", 3) != 0; // group headers are not chosen
        }
        else
            known = message.Value >= 0 && message.Value < int64_t(def.itemCount);
        if (known)
            ListSelections[l] = message.Value;
        else
            Router.GetTrace().Message("no such list entry", message);
        return true;
    }
    return false;
}

void WorkflowObject::AnnounceSetList()
{
    if (Sets.IsEmpty())
        return;
    Send(MsgProfileConfigurations, 0, VDString(), kListClear);
    for (const WorkflowConfigSets::Entry& entry : Sets.GetEntries())
        Send(MsgProfileConfigurations, entry.clientValue, entry.text, kListAppend);
    Send(MsgProfileConfigurations, Sets.GetSelectedId(), VDString(), kSetSelect);
}

// Delete and rename need a selected custom set, export needs just a selected set, and import is
// always offered because it adds a set of its own.
void WorkflowObject::AnnounceSetAvailabilities()
{
    if (Sets.IsEmpty())
        return;
    const WorkflowConfigSets::Set* selected = Sets.GetSelected();
    const bool custom = selected && !selected->factory;
    Send(MsgCommandState, MsgProfileConfigurations, "1", kSetsChoices);
    Send(MsgCommandState, MsgProfileConfigurations, "1", kSetsEdit);
    Send(MsgCommandState, MsgProfileConfigurations, Flag(custom), kSetsDelete);
    Send(MsgCommandState, MsgProfileConfigurations, Flag(custom), kSetsRename);
    Send(MsgCommandState, MsgProfileConfigurations, Flag(selected != nullptr), kSetsExport);
    Send(MsgCommandState, MsgProfileConfigurations, "1", kSetsImport);
}

// Needs a save definition, no work under way and, where there is an extension, its consent. Both
// the announcements and the availability of the save code build on this answer.
bool WorkflowObject::CanSave() const
{
    return Kind.save && !IsBusy() && (!Extension || Extension->CanSave());
}

void WorkflowObject::AnnounceAvailabilities()
{
    for (size_t a = 0; a < Kind.availabilityCount; ++a)
    {
        const WorkflowAvailability& def = Kind.availabilities[a];
        Send(MsgCommandState, def.code, Flag(def.rule ? def.rule(*this) : def.initial), def.subIndex);
    }
    AnnounceSetAvailabilities();
    if (Kind.save)
        Send(MsgCommandState, Kind.save->code, Flag(CanSave()));
}

// Called by the save job when its state turns. The page flag is inverted: "1" means free and "0"
// busy.
void WorkflowObject::AnnounceBusy(bool busy)
{
    Send(MsgCommandState, MsgProfileConfigurations, Flag(!busy), kPageBusy);
    // The argument is tested too, so the save goes off on a busy call whatever IsBusy answers at
    // that moment.
    if (Kind.save)
        Send(MsgCommandState, Kind.save->code, Flag(!busy && CanSave()));
}

// Takes the answer to the object's own export or import dialog and leaves other replies to the
// save job. An id of 0 means that no dialog is awaited, hence the test for a target of 0.
bool WorkflowObject::TakeReply(const VDCommMessage& message)
{
    if (message.Code == MsgUIReply && message.TargetId != 0 &&
        (message.TargetId == ExportReply || message.TargetId == ImportReply))
    {
        const bool save = message.TargetId == ExportReply;
        // Both ids are cleared before the answer is used, so one dialog is answered once; a
        // cancelled dialog starts nothing but is still over.
        ExportReply = ImportReply = 0;
        if (message.Value == 1 && !message.Text.IsEmpty())
        {
            // The dialog asked before a file was replaced: what is there now is what the user
            // agreed to.
            StartConfigFile(save, message.Text.c_str());
            // The next dialog for a configuration, export or import, opens where this one was put or found.
            FileFolders::RememberSaved(Router, FileFolders::kConfigurations, message.Text.c_str());
            FileFolders::RememberOpened(Router, FileFolders::kConfigurations, message.Text.c_str());
        }
        return true;
    }
    return Save.TakeReply(message);
}

// Opens the dialog for an export or import. The path in again is that of a failed export and
// brings the dialog back at the same place; when empty, the name comes from the selected set and
// the folder from the remembered ones.
void WorkflowObject::AskConfigFile(bool save, const std::string& again)
{
    const WorkflowConfigSets::Set* selected = Sets.GetSelected();
    if (save && !selected)
        return;
    // Setting the other id to 0 makes the newest dialog the one that counts: an answer to an
    // earlier one is no longer taken as a configuration file's.
    const int64_t reply = Router.NewReplyId();
    (save ? ExportReply : ImportReply) = reply;
    (save ? ImportReply : ExportReply) = 0;
    // For "/home/a/set.tcfg" the name is "set.tcfg" and the folder "/home/a/". Without a slash,
    // npos + 1 wraps to 0, so the whole text is the name and the folder is the usual one.
    const size_t slash = again.rfind('/');
    const VDString name =
        !again.empty() ? VDString(again.substr(slash + 1).c_str())
        : save
            ? WorkflowCleanName(selected->name, WorkflowConfigSets::kMaxNameLength, true) + VDString(".tcfg")
            : VDString();
    const std::string folder = !again.empty() && slash != std::string::npos ? again.substr(0, slash + 1)
                               : save ? FileFolders::SaveFolder(Router, FileFolders::kConfigurations)
                                      : FileFolders::OpenFolder(Router, FileFolders::kConfigurations);
    // Four fields parted by tabs: an empty one, the proposed name, the filter and the folder. For
    // an import the name is empty too, but its tab must stay to keep the later fields in place.
    const VDString request = VDString("\t") + name + "\t" + kConfigurationFilter + "\t" + folder.c_str();
    Send(save ? MsgUISaveFile : MsgUIOpenFile, reply, request);
}

// Gathers copies of what the job needs, so messages may go on changing the object while the file
// is written or read.
void WorkflowObject::StartConfigFile(bool save, const std::string& path)
{
    auto work = std::make_shared<ConfigFileWork>();
    work->save = save;
    work->path = path;
    work->params = Params;
    // An import starts from the values shown: what the file does not name keeps them.
    work->states = OwnCopies(States);
    if (save)
    {
        const WorkflowConfigSets::Set* selected = Sets.GetSelected();
        if (!selected)
            return;
        work->name = OwnCopy(selected->name);
    }
    const auto run = [](ConfigFileWork& w)
    {
        // An exception must not skip the store to ended below, or the work would never count as
        // finished and the user would hear nothing; it becomes an ordinary failure with a reason.
        try
        {
            // The dialog asked before a file was replaced: what is there as the worker takes the
            // answer is what the user agreed to.
            w.done = w.save ? WriteWorkflowConfigFile(w.path, PlatformAgreeFile(w.path.c_str()), w.name, w.params,
                                                      w.states, w.reason, w.askAgain)
                            : ReadWorkflowConfigFile(w.path, w.params, w.name, w.states, w.reason);
        }
        catch (const std::exception&)
        {
            w.done = false;
            w.reason = "it cannot be held in memory";
        }
        w.ended.store(true, std::memory_order_release);
    };
    // The list and the worker's function share ownership of the work, so it lives until both have
    // let go. Run here for want of a thread, it still waits in the list for the idle tick.
    ConfigFiles.push_back(work);
    if (!BackgroundJob::StartUnwaited([work, run] { run(*work); }))
        run(*work); // without a thread, here
}

void WorkflowObject::Exported(const ConfigFileWork& work)
{
    if (!work.done)
    {
        Send(MsgUIError, 0, VDString("The configuration was not exported: ") + work.reason.c_str() + ".");
        // Another wrote there after the user's answer: the user chooses again.
        if (work.askAgain)
            AskConfigFile(true, work.path);
        return;
    }
    // The outcome of this export is what the status line shows: a failure said of an earlier
    // one goes (an empty notice empties its list).
    Send(MsgUIInfo, 0);
    Send(MsgUIInfo, 0, VDString("Exported the configuration \"") + work.name + "\" to " + work.path.c_str());
}

// A failed import changes nothing in the object. A successful one becomes a new custom set, which
// Add selects, so its values must then be applied and announced like those of a set the user
// picked.
void WorkflowObject::Imported(ConfigFileWork& work)
{
    if (!work.done)
    {
        Send(MsgUIError, 0,
             VDString::Format("The configuration %s was not imported: %s", work.path.c_str(), work.reason.c_str()));
        return;
    }
    // Copied again because the worker's function may still hold the work, and with it the string
    // buffers, when the idle tick gets here.
    Sets.Add(OwnCopy(work.name), OwnCopies(work.states));
    Send(MsgWindowCommand, 0, "Freeze");
    AnnounceSetList();
    Send(MsgWindowCommand, 0, "Thaw");
    ApplySelectedSet();
    AnnounceParams(true);
    AnnounceSetAvailabilities();
}

// Copies the set's values over the states of the InSet parameters and leaves the others alone. It
// sends nothing: callers that change the selection follow it with AnnounceParams(true).
void WorkflowObject::ApplySelectedSet()
{
    const WorkflowConfigSets::Set* selected = Sets.GetSelected();
    if (!selected)
        return;
    for (size_t i = 0; i < Params.size(); ++i)
        if (Params[i]->keeps & InSet)
            States[i] = selected->values[i];
}

// Serves the operations on configuration sets, told apart by value2. It answers true for unknown
// ids and operations as well, which are traced and change nothing.
bool WorkflowObject::HandleSets(const VDCommMessage& message)
{
    const int64_t operation = message.Value2;
    if (operation == kSetSelect)
    {
        if (Sets.Select(message.Value) != WorkflowConfigSets::Result::Done)
        {
            Router.GetTrace().Message("no such configuration set", message);
            return true;
        }
        ApplySelectedSet();
        AnnounceParams(true);
        AnnounceSetAvailabilities();
        return true;
    }
    if (operation == kSetsExport || operation == kSetsImport)
    {
        AskConfigFile(operation == kSetsExport);
        return true;
    }
    if (operation != kSetDelete && operation != kSetRename)
    {
        Router.GetTrace().Message("configuration set operation not served", message);
        return true;
    }
    // Read before the operation, because deleting the selected set moves the selection and
    // AnnounceSetsChanged has to tell whether it moved.
    const int64_t selectedBefore = Sets.GetSelectedId();
    // Delete works on the set named by the message's value, while rename works on the selected set
    // and uses just the text.
    const WorkflowConfigSets::Result result =
        operation == kSetDelete ? Sets.Delete(message.Value) : Sets.Rename(message.Text);
    if (result == WorkflowConfigSets::Result::Refused)
    {
        // Factory sets stay as they are; the button that asked is switched off.
        Send(MsgCommandState, MsgProfileConfigurations, "0", operation);
        return true;
    }
    if (result == WorkflowConfigSets::Result::Unknown)
    {
        Router.GetTrace().Message("no such configuration set", message);
        return true;
    }
    AnnounceSetsChanged(selectedBefore);
    return true;
}

void WorkflowObject::AnnounceSetsChanged(int64_t selectedBefore)
{
    Send(MsgWindowCommand, 0, "Freeze");
    AnnounceSetList();
    Send(MsgWindowCommand, 0, "Thaw");
    // Losing the chosen set chooses another, whose values come back.
    if (Sets.GetSelectedId() != selectedBefore)
    {
        ApplySelectedSet();
        AnnounceParams(true);
    }
    AnnounceSetAvailabilities();
}

const char WorkflowObject::kNoReportText[] =
    "No report was made: the stand-in library makes profiles only, no reports.";

void WorkflowObject::CleanupSets()
{
    // The answer is a box: the user asked from the menu and waits for a word.
    const int64_t kInformationBox = -1000;
    if (Sets.IsEmpty())
    {
        Send(MsgUIMessageBox, kInformationBox,
             VDString("Nothing to clean up: this workflow keeps no configurations."));
        return;
    }
    // Marks the parameters that count in the comparison: two sets that differ only in a parameter
    // outside the sets are still repeats.
    std::vector<bool> inSet(Params.size());
    for (size_t i = 0; i < Params.size(); ++i)
        inSet[i] = (Params[i]->keeps & InSet) != 0;
    const int64_t selectedBefore = Sets.GetSelectedId();
    const std::vector<VDString> removed = Sets.RemoveRepeats(inSet);
    if (removed.empty())
    {
        Send(MsgUIMessageBox, kInformationBox,
             VDString("Nothing to clean up: no custom configuration repeats the settings of another one."));
        return;
    }
    AnnounceSetsChanged(selectedBefore);
    VDString names;
    // The separator is left out while the list is empty, so two removed sets A and B read "A",
    // "B", each in its quotes.
    for (const VDString& name : removed)
        names += VDString(names.IsEmpty() ? "" : ", ") + "\"" + name + "\"";
    Send(MsgUIMessageBox, kInformationBox,
         VDString::Format("Removed %d configuration%s that repeated the settings of another one: ",
                          int(removed.size()), removed.size() == 1 ? "" : "s") +
             names + ".");
}

// Checks that a save may start, settles name, format and colour space, and hands the job its maker
// and followers. Kind.save must not be null, which HandleMessage has tested. The two refusals are
// checked separately, not through CanSave, so that each can tell the user its own reason.
void WorkflowObject::StartSave(const VDCommMessage& message)
{
    const WorkflowSaveDef& save = *Kind.save;
    // One result at a time: a second request while one is made is refused aloud (the page's
    // button is off by then, but a request may already be on its way).
    if (Save.IsBusy())
    {
        Send(MsgUIAlert, 0, VDString("The ") + save.what + " is still being saved: save again when it is done.");
        return;
    }
    // A result that needs what the object does not hold yet (the printer's measurement data)
    // is refused aloud, never made from nothing.
    if (Extension && !Extension->CanSave())
    {
        Send(MsgUIError, 0,
             VDString("The ") + save.what + " cannot be calculated yet: load measurement data first.");
        return;
    }
    // The name comes from the request, else from the kind's name parameter, else from the proposed
    // file name. The first two are trimmed, so a name of blanks counts as empty and the next
    // source is tried.
    const WorkflowParamState* named = save.nameCode ? FindState(save.nameCode) : nullptr;
    VDString name = WorkflowCleanName(message.Text, kMaxFileNameLength, true);
    if (name.IsEmpty() && named)
        name = WorkflowCleanName(named->text, kMaxFileNameLength, true);
    if (name.IsEmpty())
        name = save.fileName;
    // A kind without a format parameter gives null here and so an ICC v2 profile; only a stored
    // value of 4 asks for v4.
    const WorkflowParamState* format = save.formatCode ? FindState(save.formatCode) : nullptr;
    StandInProfileSpec spec{save.deviceClass, save.colourSpace, save.pcs,
                            format && format->value == kFormatV4, name.c_str()};
    if (Extension && Extension->ResultColourSpace() != 0)
        spec.colourSpace = Extension->ResultColourSpace();
    Router.GetTrace().Note(VDString::Format("%s object %lld: save \"%s\", flags %lld", Kind.name,
                                            (long long)Id, name.c_str(), (long long)message.Value2));
    const WorkflowHooks* hooks = Kind.hooks;
    const int64_t flags = message.Value2;
    WorkflowSaveJob::Follower follow;
    if (hooks && hooks->saved)
        follow = [this, hooks, flags](const std::string& path) { hooks->saved(*this, path, flags); };
    // Every save page that offers a report gets the same word when none is made.
    WorkflowSaveJob::Follower noReport;
    // One ticked box is enough: with report flags of 40 (8 and 32), request flags of 8 give 8 and
    // the notice is set up, while flags of 4 give 0 and no notice.
    if (flags & save.reportFlags)
        noReport = [this](const std::string&) { Send(MsgUIAlert, 0, kNoReportText); };
    // What the result is made from is taken now, as the user asked for it: the maker runs on
    // a worker thread while the object goes on taking messages.
    WorkflowResultMaker make;
    if (hooks && hooks->make)
        make = hooks->make(*this, name, spec.version4);
    else
        make = [spec](std::vector<uint8_t>& bytes, std::string& reason)
        { return MakeStandInProfile(spec, bytes, reason); };
    Save.Start(
        name, save.what,
        [make](const VDString&, std::vector<uint8_t>& bytes, std::string& reason)
        {
            // A hook may answer an empty maker; calling it would throw, so the job gets a failure
            // with a reason instead.
            if (!make)
            {
                reason = "the workflow has no maker for it";
                return false;
            }
            return make(bytes, reason);
        },
        follow, noReport, hooks && hooks->companion ? hooks->companion(*this, flags) : nullptr);
}

// The followers given to Save capture this object, so it has to outlive their calls.
void WorkflowObject::StopSave()
{
    Save.StopAndWait();
}

// Finds the first matching row and answers Params.size() when there is none. A null key or
// kAnyValue leaves that part open. A row with a null key matches whatever key is asked for, but a
// row whose selector is kAnyValue is not found by a particular selector, unlike in Takes.
size_t WorkflowObject::FindParam(int32_t code, const char* key, int64_t selector) const
{
    for (size_t i = 0; i < Params.size(); ++i)
    {
        const WorkflowParam& param = *Params[i];
        if (param.code != code || (key && !KeyMatches(param.key, VDString(key))) ||
            (selector != kAnyValue && param.selector != selector))
            continue;
        return i;
    }
    return Params.size();
}

// Points at the live state, not a copy: a later message or change of set shows through it. Null
// when no row matches.
const WorkflowParamState* WorkflowObject::FindState(int32_t code, const char* key, int64_t selector) const
{
    const size_t param = FindParam(code, key, selector);
    return param < Params.size() ? &States[param] : nullptr;
}

// A change from the library's side. The state is stored as given, without the clamping and
// cleaning of Store, except that surplus rows are cut; it enters the selected custom set as a
// user's change would, and is always announced since the user interface does not know it yet.
bool WorkflowObject::ReplaceState(int32_t code, const char* key, int64_t selector, WorkflowParamState state)
{
    const size_t param = FindParam(code, key, selector);
    if (param == Params.size())
        return false;
    if (state.rows.size() > size_t(kMaxRows))
        state.rows.resize(size_t(kMaxRows));
    States[param] = std::move(state);
    if (Params[param]->keeps & InSet)
        Sets.Keep(param, States[param]);
    AnnounceParam(param);
    return true;
}

// Answers 0 when the kind has no list with the code, which cannot be told from a selected client
// value or index of 0.
int64_t WorkflowObject::GetListSelection(int32_t code) const
{
    for (size_t l = 0; l < Kind.listCount; ++l)
        if (Kind.lists[l].code == code)
            return ListSelections[l];
    return 0;
}
