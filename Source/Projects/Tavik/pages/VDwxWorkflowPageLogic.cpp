// The part that every workflow's page logic shares.
#include "pages/VDwxWorkflowPageLogic.h"

#include <algorithm>

#include <wx/event.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxInkChannels.h"

namespace
{
// The list entry to select after the entry at index goes: the nearest one above with a valid
// (non-negative) client value, else the nearest below, else -1.
int NearestValidEntry(const ControlAccessor& list, int index)
{
    // The entry at index itself is never returned. With client values -1, 10, 11, 12 and index 1,
    // the upward search meets only the header at 0, so the downward one returns 2. The min and max
    // keep an index outside the list within bounds: index 9 of 4 entries starts at 3.
    const int count = list.GetCount();
    for (int i = std::min(index, count) - 1; i >= 0; --i)
        if (list.GetItemData(i) >= 0)
            return i;
    for (int i = std::max(index + 1, 0); i < count; ++i)
        if (list.GetItemData(i) >= 0)
            return i;
    return -1;
}
} // namespace

VDwxWorkflowPageLogic::VDwxWorkflowPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow)
    : host(host), window(host.PageWindow()), workflow(workflow)
{
}

VDwxWorkflowPageLogic::~VDwxWorkflowPageLogic() = default;

int64_t VDwxWorkflowPageLogic::ObjectId() const
{
    // Asked of the host on every call instead of being kept, so a changed id takes effect with the
    // next message sent.
    return host.GetWorkflowObject(workflow);
}

bool VDwxWorkflowPageLogic::KeepsConfigurations() const
{
    return workflow != WorkflowPageHost::EditLink;
}

page_binding::Table VDwxWorkflowPageLogic::Bindings() const
{
    // An empty table matches no message and no control, so a workflow without bindings need not
    // override this.
    return page_binding::Table{nullptr, 0};
}

page_binding::AvailabilityTable VDwxWorkflowPageLogic::Availabilities() const
{
    return page_binding::AvailabilityTable{nullptr, 0};
}

bool VDwxWorkflowPageLogic::OnMessage(const VDCommMessage&)
{
    return false;
}

bool VDwxWorkflowPageLogic::OnControl(wxCommandEvent&)
{
    return false;
}

void VDwxWorkflowPageLogic::OnPageBuilt(wxWindow*)
{
}

void VDwxWorkflowPageLogic::OnWindowIconized()
{
}

void VDwxWorkflowPageLogic::UseInkChannels(const InkControlIds& ids)
{
    ink.reset(new VDwxInkChannels(host, workflow, ids));
}

void VDwxWorkflowPageLogic::HandleMessage(const VDCommMessage& message)
{
    if (OnMessage(message))
        return;
    if (message.Code == MsgCommandState)
    {
        const bool state = message.Text.ToInt() != 0;
        // In a MsgCommandState message, Value names the code whose availability changes and Value2
        // the part of it: -2 is the whole page, 4 and 5 are the export and import menu items.
        if (message.Value == MsgProfileConfigurations && KeepsConfigurations())
        {
            if (message.Value2 == -2)
                host.SetPageEnabled(state);
            else if (message.Value2 == 4)
                host.EnableMenuItem(CommandIds::ExportConfiguration, state);
            else if (message.Value2 == 5)
                host.EnableMenuItem(CommandIds::ImportConfiguration, state);
        }
        // Runs after the shared branch as well, so a workflow's table can react to further
        // sub-indexes of MsgProfileConfigurations.
        page_binding::ApplyAvailability(Availabilities(), message,
                                        [this](int id, bool enable, bool withCanEnable)
                                        { EnableControl(id, enable, withCanEnable); });
        return;
    }
    ReceiveBound(message);
}

void VDwxWorkflowPageLogic::OnCommand(wxCommandEvent& event)
{
    // The library's own values, written while its message is broadcast, never go back.
    if (VDCommBroadcastDepth() > 0)
        return;
    if (OnControl(event))
        return;
    SendBound(event.GetId(), event.GetEventType());
}

bool VDwxWorkflowPageLogic::ReceiveBound(const VDCommMessage& message)
{
    const page_binding::Table table = Bindings();
    const bool taken = page_binding::ReceiveBindings(
        &window, table, message, [this](int id, const VDCommMessage& m) { UpdateChoiceFromMessage(id, m); },
        [this](int id, const VDCommMessage& m)
        {
            // A true result means that work is left for the end of the batch, where OnBatchEnd
            // calls refills.Finish.
            if (refills.ListOperation(FindControl(id), m.Value, m.Text))
                FinishBatchLater();
        });
    // The value is read back from the control, not taken from the message, because a control may
    // clamp it. If a slider ending at 100 receives 150, 100 is remembered, and a later event
    // reporting 100 is not sent back by SendBound.
    for (size_t i = 0; taken && i < table.count; ++i)
    {
        const page_binding::PageBinding& row = table.rows[i];
        if (row.code == message.Code && row.kind == page_binding::Kind::Number)
            exchanged[row.control] = Control(row.control).GetInt();
    }
    return taken;
}

void VDwxWorkflowPageLogic::UpdateChoiceFromMessage(int id, const VDCommMessage& message)
{
    VDString text;
    // Only messages with Value2 of -1 hand on a text; for the others it stays empty. In
    // reprofiling mode "Default" becomes "Default | " followed by the translated hint, which
    // changes what the list shows, not the message.
    if (message.Value2 == -1)
    {
        VDLanguage* language = VDLanguage::Get();
        text = message.Text;
        if (text.Find("--[", 0, false) == 0)
            text = language->GetText(text, text, true);
        else if ((host.GetModeFlags() & WorkflowPageHost::kReprofilingMode) &&
                 (text == "Default" || text == "Default - MultiColor"))
            text = text + " | " +
                   language->GetText("Use settings from reference profile",
                                     "Use settings from reference profile");
    }
    if (refills.Configuration(FindControl(id), message, text, WorkflowPageHost::kMaxChoiceItems))
        FinishBatchLater();
}

bool VDwxWorkflowPageLogic::SendBound(int control, int eventType)
{
    VDCommMessage message;
    const page_binding::PageBinding* row =
        page_binding::BuildSend(&window, Bindings(), control, eventType, message);
    if (!row)
        return false;
    if (row->kind == page_binding::Kind::Number)
    {
        // Slider and field share one exchanged value.
        const int64_t value = Control(row->control).GetInt();
        // The key is the row's own control even when its partner raised the event, so both compare
        // with the same value. A slider dragged to 40 sends 40 once; the release at 40 finds it
        // known and sends nothing.
        auto known = exchanged.find(row->control);
        if (known != exchanged.end() && known->second == value)
            return false;
        exchanged[row->control] = value;
    }
    // BuildSend leaves the target at 0, so the fields go through Send, which adds the object's id.
    Send(message.Code, message.Value, message.Text, message.Value2);
    return true;
}

void VDwxWorkflowPageLogic::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    const int64_t id = ObjectId();
    if (id != 0)
        host.SendToLibrary(VDCommMessage(code, id, value, text, value2));
}

ControlAccessor VDwxWorkflowPageLogic::Control(int id) const
{
    return ControlAccessor(FindControl(id));
}

wxWindow* VDwxWorkflowPageLogic::FindControl(int id) const
{
    return FindControlWindow(&window, id, true);
}

void VDwxWorkflowPageLogic::LayOut(int id)
{
    wxWindow* control = FindControl(id);
    wxWindow* parent = control ? control->GetParent() : nullptr;
    if (!parent)
        return;
    // Controls of one container share a single entry, so a batch that relabels twenty of them lays
    // the parent out once.
    for (const wxWeakRef<wxWindow>& pending : pendingLayouts)
    {
        if (pending.get() == parent)
            return;
    }
    pendingLayouts.emplace_back(parent);
    FinishBatchLater();
}

void VDwxWorkflowPageLogic::FinishBatchLater()
{
    // One posted call serves the whole batch; further requests before it runs rely on that call.
    if (layoutPosted)
        return;
    layoutPosted = true;
    // The window owns this logic: a call it drops on its way out never runs.
    window.CallAfter(
        [this]
        {
            // What the end of the batch changes is laid out with the rest.
            OnBatchEnd();
            // Cleared only after OnBatchEnd: a LayOut made in there just adds its parent to the
            // list, which LayOutNow takes up right away, and no second call is posted.
            layoutPosted = false;
            LayOutNow();
        });
}

void VDwxWorkflowPageLogic::OnBatchEnd()
{
    // An override has to call this one too, or the refills put off during the batch are not
    // finished here.
    refills.Finish();
}

void VDwxWorkflowPageLogic::LayOutNow()
{
    std::vector<wxWeakRef<wxWindow>> taken;
    // The list is swapped out before the loop, so a LayOut triggered by a Layout adds to the
    // emptied member and not to the vector being walked. The weak references turn null for windows
    // destroyed in the meantime.
    taken.swap(pendingLayouts);
    for (const wxWeakRef<wxWindow>& pending : taken)
    {
        if (wxWindow* parent = pending.get(); parent && !parent->IsBeingDeleted())
            parent->Layout();
    }
}

void VDwxWorkflowPageLogic::EnableControl(int id, bool enable, bool withCanEnable)
{
    host.EnablePageControl(id, withCanEnable ? host.CanEnableControl(id, enable) : enable);
}

void VDwxWorkflowPageLogic::DeleteConfiguration(int listId)
{
    // Comes before the selection and the items are read, since both depend on the list's content.
    refills.Settle(FindControl(listId));
    ControlAccessor list = Control(listId);
    const int selected = list.GetInt();
    if (selected < 0)
        return;
    // A negative client value marks a group header, which is no configuration and cannot be
    // deleted.
    const int deleted = list.GetItemData(selected);
    if (deleted < 0)
        return;
    // The library rebuilds the list while it answers the delete: the set to select next is
    // taken from the list as the user saw it.
    const int next = NearestValidEntry(list, selected);
    // The client value is kept, not the index, because indexes shift once the entry is gone. With
    // 10, 11, 12 listed and 11 selected, this sends the delete of 11 (Value2 of 2) and then the
    // selection of 10 (Value2 of 0). Without a valid neighbour only the delete goes out.
    const int nextValue = next >= 0 ? list.GetItemData(next) : -1;
    Send(MsgProfileConfigurations, deleted, VDString(), 2);
    if (nextValue >= 0)
        Send(MsgProfileConfigurations, nextValue, VDString(), 0);
}

void VDwxWorkflowPageLogic::RenameConfiguration(int listId)
{
    refills.Settle(FindControl(listId));
    // The current name is passed to the host's question; an empty answer leaves the set as it is.
    // The new name travels as the message's text, with Value2 of 3.
    const VDString name = host.AskConfigurationName(Control(listId).GetString());
    if (!name.IsEmpty())
        Send(MsgProfileConfigurations, 0, name, 3);
}
