/*
 * Mirrors the library's batch jobs in a list control and turns buttons, menu entries and selection
 * changes into messages back to the library. HandleMessage updates the kept jobs first and the
 * visible rows after them, so InitPage can fill the list from the kept jobs whenever the page
 * comes to be built. One table of actions feeds the bitmap buttons, the context menu and the
 * requests, which keeps the three in step. The controls must be handed over, by TakePageControls
 * or the setters, before InitPage runs. Deletions and right clicks are just noted when they
 * arrive; OnIdle removes the rows and opens the menu.
 */
#include "tools/VDwxORVBatchObj.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "shell/VDwxPrompts.h"

namespace
{
// The values are the column indices given to the list, so their order must match the headings that
// InitPage inserts.
enum Column
{
    TypeColumn,
    SpaceColumn,
    NameColumn,
    StateColumn
};

// Bounds both the images InitPage loads and the icon numbers AddJobRow accepts, since an icon
// number is used directly as an index into the image list.
constexpr int kIconCount = 7;
// Takes the place of the job id in a row's item data once the job is deleted. Real ids are never
// negative, because AddJobRow refuses those, so the sign alone tells a dead row from a live one.
constexpr int kDeleted = -1;

// One action: its control slot (none for the actions the page has no control for), its text key,
// the availability bit that enables it, whether it also needs XML reports, its context entry
// and the request it sends.
struct Action
{
    int slot; // VDwxORVBatchObj::ActionSlot, or -1
    int controlId;
    const char* key;
    // A bit number, not a mask: 3 stands for the availability word's bit of value 8.
    int bit;
    bool xml;
    int contextId;
    // A mask, sent as it stands. In the report pairs the PDF request carries 0x8000 and the XML
    // one 0x10000 beside a common bit: 0x8002 and 0x10002 share 0x2.
    int64_t request;
};

// Code that indexes the Actions array from this table must test for this value first, as -1 would
// reach in front of the array.
constexpr int kNoSlot = -1;

// The context ids must stay unique, since the lookup by id returns the first match. The order of
// the rows does not set the order of the menu: an action appears there only where kMenuGroups,
// kCurveGroup or BuildContextMenu names its id.
const Action kActions[] = {
    {VDwxORVBatchObj::ProfileReportPDF, BatchIds::ProfileReportPDF, "BatchDlgCalcProfileReportPDF", 0, false, 32003,
     0x8002},
    {VDwxORVBatchObj::ProfileReportXML, BatchIds::ProfileReportXML, "BatchDlgCalcProfileReportXML", 0, true, 32004,
     0x10002},
    {VDwxORVBatchObj::OpenReport, BatchIds::OpenReport, "BatchDlgOpenInternalReport", 2, false, 32005, 0x4},
    {VDwxORVBatchObj::ReprofileReportPDF, BatchIds::ReprofileReportPDF, "BatchDlgCalcReprofileReportPDF", 3, false,
     32006, 0x8010},
    {VDwxORVBatchObj::ReprofileReportXML, BatchIds::ReprofileReportXML, "BatchDlgCalcReprofileReportXML", 3, true,
     32007, 0x10010},
    {VDwxORVBatchObj::OpenRPReport, BatchIds::OpenRPReport, "BatchDlgOpenInternalRPReport", 5, false, 32008, 0x20},
    {kNoSlot, 0, "BatchDlgCalcCorrDLComparisonPDF", 22, false, 32009, 0x808000},
    {kNoSlot, 0, "BatchDlgCalcCorrDLComparisonXML", 22, true, 32010, 0x810000},
    {kNoSlot, 0, "BatchDlgOpenInternalCorrDLComparison", 24, false, 32011, 0x1000000},
    {VDwxORVBatchObj::PreviewProfile, BatchIds::PreviewProfile, "BatchDlgCalcPreviewProfile", 6, false, 32014, 0x80},
    {kNoSlot, 0, "BatchDlgCalcDeviceLink", 10, false, 32015, 0x800},
    {kNoSlot, 0, "BatchDlgCalcGrayProfile", 8, false, 32019, 0x200},
    {kNoSlot, 0, "BatchDlgCalcMCVariants", 25, false, VDwxORVBatchObj::kContextMCVariants,
     VDwxORVBatchObj::kRequestMCVariants},
    {VDwxORVBatchObj::OpenProfileIntern, BatchIds::OpenProfileIntern, "BatchDlgOpenProfileIntern", 21, false, 32012,
     VDwxORVBatchObj::kRequestShowInProfileManager},
    {VDwxORVBatchObj::OpenProfileExtern, BatchIds::OpenProfileExtern, "BatchDlgOpenProfileExtern", 20, false, 32013,
     0x100000},
    {kNoSlot, 0, "BatchDlgCreateACVCurve", 12, false, 32017, 0x2000},
    {kNoSlot, 0, "BatchDlgCreateXMLCurve", 12, false, 32018, 0x4000},
};

// Gives null for an id outside the table, which includes the start, stop and delete entries 32000
// to 32002; OnCommand handles those on its own.
const Action* ActionByContext(int contextId)
{
    for (const Action& action : kActions)
        if (action.contextId == contextId)
            return &action;
    return nullptr;
}

// The groups of the context menu in their order: the entries of each group appear when the
// group's bit is set; a group with a separator is set off from the entries before it.
struct MenuGroup
{
    int bit;
    bool separator;
    // Context ids from kActions. A 0 marks the second place as unused and is skipped when the menu
    // is built.
    int entries[2];
};

const MenuGroup kMenuGroups[] = {
    {0, true, {32003, 32004}}, {2, false, {32005, 0}},  {3, true, {32006, 32007}}, {5, false, {32008, 0}},
    {22, true, {32009, 32010}}, {24, false, {32011, 0}}, {10, true, {32015, 0}},    {6, true, {32014, 0}},
    {8, true, {32019, 0}},      {25, true, {32020, 0}},
};

// After the profile entries: the curves.
const MenuGroup kCurveGroup = {12, true, {32017, 32018}};

// The key is passed as the default text too, so a key such as "Waiting..." can be written as
// readable text.
VDString Tr(const char* key)
{
    return VDLanguage::Get()->GetText(key, key);
}

bool HasBit(uint64_t word, int bit)
{
    return (word >> bit) & 1u;
}
} // namespace

VDwxORVBatchObj::VDwxORVBatchObj() : VDCommObject(0, true)
{
}

VDwxORVBatchObj::~VDwxORVBatchObj() = default;

VDCastBase* VDwxORVBatchObj::Cast(const char* className)
{
    return IsClassName(className, "VDwxORVBatchObj") ? this : VDCommObject::Cast(className);
}

const char* VDwxORVBatchObj::ClassName() const
{
    return "VDwxORVBatchObj";
}

void VDwxORVBatchObj::SetJobButtons(wxButton* start, wxButton* stop, wxButton* remove)
{
    StartButton = start;
    StopButton = stop;
    DeleteButton = remove;
}

// The bitmap buttons are found through the action table, so a new action with a slot needs no line
// here. A control that is not found is stored as null, which the code using the buttons checks
// for.
void VDwxORVBatchObj::TakePageControls(wxWindow* page)
{
    SetListCtrl(FindPageControl<wxListCtrl>(page, BatchIds::JobList));
    SetJobButtons(FindPageControl<wxButton>(page, BatchIds::StartButton),
                  FindPageControl<wxButton>(page, BatchIds::StopButton),
                  FindPageControl<wxButton>(page, BatchIds::DeleteButton));
    for (const Action& action : kActions)
    {
        if (action.slot != kNoSlot)
            SetAction(ActionSlot(action.slot), FindPageControl<wxBitmapButton>(page, action.controlId));
    }
}

void VDwxORVBatchObj::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    SendToApp(VDCommMessage(code, GetId(), value, text, value2));
}

void VDwxORVBatchObj::InitPage(wxWindow* page, bool popUp)
{
    Page = page;
    PopUp = popUp;
    if (List)
    {
        // Drops rows and columns together, so building the page again starts from an empty list
        // and the kept jobs are not shown twice.
        List->ClearAll();
        wxImageList* icons = nullptr;
        for (unsigned i = 0; i < kIconCount; ++i)
        {
            // The loading stops at the first missing picture instead of skipping it. A skipped one
            // would shift those after it, and a job's icon number would then point at the wrong
            // image.
            const wxBitmap icon = MakeBuiltinIcon16(i);
            if (!icon.IsOk())
                break;
            if (!icons)
                icons = new wxImageList(icon.GetWidth(), icon.GetHeight(), true);
            icons->Add(icon);
        }
        // The list takes ownership of the images here, which is why they are not deleted in this
        // method.
        if (icons)
            List->AssignImageList(icons, wxIMAGE_LIST_SMALL);
        const char* const headings[] = {"Type", "Space", "Name", "State"};
        for (int column = 0; column < 4; ++column)
            List->InsertColumn(column, ToWxString(Tr(headings[column])), wxLIST_FORMAT_LEFT);
        // The widths of an empty list first: with rows the state column keeps its width, which
        // must hold a failure's reason also when the jobs came before the page was built.
        ResizeColumns();
        for (const KeptJob& job : Kept)
            ShowJob(job);
    }
    const struct
    {
        wxButton* button;
        const char* key;
    } jobButtons[] = {{StartButton, "eStartStr"}, {StopButton, "eStopStr"}, {DeleteButton, "eDeleteStr"}};
    for (const auto& job : jobButtons)
    {
        if (!job.button)
            continue;
        const wxString text = ToWxString(Tr(job.key));
        // A bitmap button shows its picture, so the text goes to its tool tip alone; a plain
        // button gets it as label as well.
        if (!dynamic_cast<wxBitmapButton*>(job.button))
            job.button->SetLabel(text);
        job.button->SetToolTip(text);
    }
    for (const Action& action : kActions)
    {
        if (action.slot != kNoSlot && Actions[action.slot])
            Actions[action.slot]->SetToolTip(ToWxString(Tr(action.key)));
    }
    // Nothing is selected in a fresh list, so the buttons stay off until the library reports what
    // is available.
    DisableActions();
    // The second pass sees the rows: the space column now fits its contents and the name column
    // takes what is left.
    ResizeColumns();
}

void VDwxORVBatchObj::DisableActions()
{
    for (wxButton* button : {StartButton, StopButton, DeleteButton})
        if (button)
            button->Disable();
    for (wxBitmapButton* action : Actions)
        if (action)
            action->Disable();
}

// Sets each action button anew from the word, so a bit that is gone disables its button. With 0x9,
// bits 0 and 3, both PDF report buttons come on, and their XML partners join them only while XML
// reports are allowed.
void VDwxORVBatchObj::SetAvailability(uint64_t available)
{
    for (const Action& action : kActions)
    {
        if (action.slot == kNoSlot || !Actions[action.slot])
            continue;
        Actions[action.slot]->Enable(HasBit(available, action.bit) && (!action.xml || XmlAllowed));
    }
}

void VDwxORVBatchObj::BuildContextMenu(const VDString& text, uint64_t available)
{
    // A menu on screen must not be destroyed under the user: the pop-up runs its own event loop,
    // in which library messages can still arrive. The old menu is kept then and this update is
    // dropped.
    if (ContextMenu && (ContextMenu->GetInvokingWindow() || ContextMenu->GetWindow()))
        return;
    ContextMenu = std::make_unique<wxMenu>();
    wxMenu& menu = *ContextMenu;
    const struct
    {
        const char* word;
        int id;
        const char* key;
    } jobEntries[] = {{"eStartStr", 32000, "Start"}, {"eStopStr", 32001, "Stop"}, {"eDeleteStr", 32002, "Delete"}};
    for (const auto& entry : jobEntries)
    {
        // The text lists the job commands on offer; an entry is added when its word is found in
        // it.
        if (text.Find(entry.word, 0, false) >= 0)
            menu.Append(entry.id, ToWxString(Tr(entry.key)));
    }
    auto separate = [&menu]
    {
        // Keeps a separator from becoming the first item when no group before it had an entry.
        if (menu.GetMenuItemCount() > 0)
            menu.AppendSeparator();
    };
    auto append = [&menu, this](int contextId)
    {
        const Action* action = ActionByContext(contextId);
        if (!action)
            return;
        wxMenuItem* item = menu.Append(contextId, ToWxString(Tr(action->key)));
        // An XML entry stays visible but greyed while XML reports are not allowed, whereas a
        // missing availability bit leaves its entries out altogether.
        if (action->xml && !XmlAllowed)
            item->Enable(false);
    };
    auto appendGroup = [&](const MenuGroup& group)
    {
        if (!HasBit(available, group.bit))
            return;
        if (group.separator)
            separate();
        for (int entry : group.entries)
            if (entry)
                append(entry);
    };
    // With 0x5, bits 0 and 2, and no job commands, the menu holds the two profile reports and the
    // entry that opens the report, without a separator. Bit 3 on top of that adds a separator and
    // the two reprofile reports.
    for (const MenuGroup& group : kMenuGroups)
        appendGroup(group);
    // Showing a profile in the profile manager or in the file manager: one group, one separator.
    const bool intern = HasBit(available, 21);
    const bool external = HasBit(available, 20);
    if (intern || external)
    {
        separate();
        if (intern)
            append(32012);
        if (external)
            append(32013);
    }
    appendGroup(kCurveGroup);
}

// Searches by the id stored in the row's item data, because row numbers change as rows are
// removed. Negative ids are refused, so a row marked as deleted is never found.
long VDwxORVBatchObj::FindJobRow(int64_t jobId) const
{
    if (!List || jobId < 0)
        return -1;
    const long count = List->GetItemCount();
    for (long row = 0; row < count; ++row)
    {
        if (int64_t(List->GetItemData(row)) == jobId)
            return row;
    }
    return -1;
}

// The pointer leads into the vector, so it must not be held across an addition to or a removal
// from the kept jobs.
VDwxORVBatchObj::KeptJob* VDwxORVBatchObj::FindKeptJob(int64_t jobId)
{
    for (KeptJob& job : Kept)
        if (job.id == jobId)
            return &job;
    return nullptr;
}

void VDwxORVBatchObj::AddJobRow(const VDCommMessage& message)
{
    // A negative id would be taken for a deleted row.
    if (message.Value < 0)
        return;
    KeptJob job;
    job.id = message.Value;
    // A number outside 0 to 6 becomes -1, which gives the row no image.
    job.icon = (message.Value2 >= 0 && message.Value2 < kIconCount) ? int(message.Value2) : -1;
    // Just the first line of the text is read, as a file spec, and the name part of it is shown.
    const VDString firstLine = message.Text.GetToken(0, false, "\n");
    job.name = ToWxString(VDFileSpec(firstLine).GetName());
    // Kept before the list is looked at, so a job that comes before the page exists is shown later
    // by InitPage.
    Kept.push_back(job);
    if (List)
        ShowJob(job);
}

// The list must exist, which both callers check. The row goes to the end, so the rows follow the
// order of the kept jobs.
void VDwxORVBatchObj::ShowJob(const KeptJob& job)
{
    const long row = List->InsertItem(List->GetItemCount(), wxString(), job.icon);
    if (row < 0)
        return;
    List->SetItem(row, NameColumn, job.name);
    if (!job.space.empty())
        List->SetItem(row, SpaceColumn, job.space);
    if (!job.state.empty())
        List->SetItem(row, StateColumn, job.state);
    // This id is the row's one link to its job: FindJobRow and ReportSelection both read it back.
    List->SetItemPtrData(row, wxUIntPtr(job.id));
}

VDString VDwxORVBatchObj::StateText(int64_t state, const VDString& text)
{
    // Here the text holds tab-separated fields. The first two are translated and joined, so "a",
    // "b" and "c" give "a | b" when no translation exists; further fields are ignored.
    if (state == -2)
    {
        VDStringArray fields;
        text.Split(fields, '\t');
        if (fields.GetCount() == 0)
            return VDString();
        VDString result = VDLanguage::Get()->GetText(fields.GetAt(0), fields.GetAt(0));
        if (fields.GetCount() >= 2)
            result += VDString(" | ") + VDLanguage::Get()->GetText(fields.GetAt(1), fields.GetAt(1));
        return result;
    }
    if (state == 0)
        return Tr("Waiting...");
    if (state > 0)
    {
        // The state counts tenths of a percent and the division drops the remainder: 455 gives "45
        // %" and 5 gives "0 %". A text is translated and added after a bar.
        VDString result = VDString::Format("%lld %%", static_cast<long long>(state / 10));
        if (!text.IsEmpty())
            result += VDString(" | ") + VDLanguage::Get()->GetText(text, text);
        return result;
    }
    // Negative states other than -2 leave the column empty.
    return VDString();
}

void VDwxORVBatchObj::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    // The value names the command whose state changed. Value2 is a plain on or off for the three
    // job buttons, but the word of availability bits for the job actions.
    case MsgCommandState:
    {
        wxButton* button = nullptr;
        switch (message.Value)
        {
        case MsgBatchStart:
            button = StartButton;
            break;
        case MsgBatchStop:
            button = StopButton;
            break;
        case MsgBatchDelete:
            button = DeleteButton;
            break;
        case MsgBatchJobAction:
            // Menu and buttons are fed from the same word, so they offer the same actions.
            BuildContextMenu(message.Text, uint64_t(message.Value2));
            SetAvailability(uint64_t(message.Value2));
            return;
        default:
            return;
        }
        if (button)
            button->Enable(message.Value2 != 0);
        return;
    }
    case MsgReportFormat:
    {
        if (message.Value == 48)
            XmlAllowed = message.Text == "1";
        for (ActionSlot slot : {ProfileReportXML, ReprofileReportXML})
        {
            // This can only switch a button off. When XML becomes allowed, a disabled button stays
            // so until the next availability word, because the bits are not stored here.
            if (Actions[slot])
                Actions[slot]->Enable(XmlAllowed && Actions[slot]->IsEnabled());
        }
        return;
    }
    default:
        break;
    }
    // The jobs are kept whether the list is there or not: it is built when the page is first
    // shown, which may be long after the library reported them.
    switch (message.Code)
    {
    case MsgBatchJobs:
        // An empty text is the signal to empty the list; any other text announces one new job.
        if (message.Text.IsEmpty())
        {
            Kept.clear();
            if (List)
                List->DeleteAllItems();
        }
        else
            AddJobRow(message);
        return;
    case MsgBatchJobColumns:
    {
        KeptJob* job = FindKeptJob(message.Value);
        if (!job)
            return;
        int column = 0;
        // Value2 picks the column. With 0 the tab-separated fields become one name, "a" and "b"
        // giving "a | b"; with 2 the text is the space; other values are ignored.
        if (message.Value2 == 0)
        {
            VDStringArray fields;
            message.Text.Split(fields, '\t');
            VDString joined;
            for (int i = 0; i < fields.GetCount(); ++i)
            {
                if (i > 0)
                    joined += " | ";
                joined += fields.GetAt(i);
            }
            job->name = ToWxString(joined);
            column = NameColumn;
        }
        else if (message.Value2 == 2)
        {
            job->space = ToWxString(message.Text);
            column = SpaceColumn;
        }
        else
            return;
        // The kept job is already up to date, so a missing row loses nothing: the page shows the
        // new text when it is built.
        const long row = FindJobRow(message.Value);
        if (row >= 0)
            List->SetItem(row, column, column == NameColumn ? job->name : job->space);
        return;
    }
    case MsgBatchDelete:
    {
        Kept.erase(std::remove_if(Kept.begin(), Kept.end(),
                                  [&message](const KeptJob& job) { return job.id == message.Value; }),
                   Kept.end());
        const long row = FindJobRow(message.Value);
        if (row < 0)
            return;
        // The row is marked, not removed, so row numbers hold still until OnIdle deletes it. From
        // here on FindJobRow passes it over.
        List->SetItemPtrData(row, wxUIntPtr(intptr_t(kDeleted)));
        List->SetItemText(row, wxString());
        return;
    }
    case MsgBatchJobState:
    {
        KeptJob* job = FindKeptJob(message.Value);
        if (!job)
            return;
        const wxString state = ToWxString(StateText(message.Value2, message.Text));
        // Progress often changes without changing the text, as 451 and 455 both read "45 %"; the
        // cell is then left alone.
        if (state == job->state)
            return;
        job->state = state;
        const long row = FindJobRow(message.Value);
        if (row >= 0)
            List->SetItem(row, StateColumn, job->state);
        return;
    }
    default:
        return;
    }
}

void VDwxORVBatchObj::OnCommand(wxCommandEvent& event)
{
    // While a library message is being handled, events come from the code's own changes to the
    // controls and must not go back as requests.
    if (VDCommBroadcastDepth() > 0)
        return;
    const int id = event.GetId();
    const struct
    {
        wxButton* button;
        int contextId;
        int32_t request;
    } jobs[] = {{StartButton, 32000, MsgBatchStart},
                {StopButton, 32001, MsgBatchStop},
                {DeleteButton, 32002, MsgBatchDelete}};
    // Buttons are compared by the id they really have, not by the layout's constants, so the
    // setters can hand over buttons with other ids. The menu ids are tried after the buttons.
    for (const auto& job : jobs)
    {
        if (job.button && job.button->GetId() == id)
        {
            Send(job.request);
            return;
        }
    }
    for (const Action& action : kActions)
    {
        if (action.slot != kNoSlot && Actions[action.slot] && Actions[action.slot]->GetId() == id)
        {
            SendJobAction(action.request);
            return;
        }
    }
    for (const auto& job : jobs)
    {
        if (job.contextId == id)
        {
            Send(job.request);
            return;
        }
    }
    if (const Action* action = ActionByContext(id))
        SendJobAction(action->request);
}

void VDwxORVBatchObj::SendJobAction(int64_t request)
{
    // Buttons and menu entries both come through here, so neither gets round the question. A
    // refusal sends nothing, and without a check the request goes out at once.
    if (request == kRequestShowInProfileManager && ProfileLeaveCheck && !ProfileLeaveCheck())
        return;
    Send(MsgBatchJobAction, request, VDString(), 1);
}

// Sends the whole selection, not the change: with jobs 12 and 15 selected the text is "12 15", and
// with none it is empty. The caller makes sure that the list exists.
void VDwxORVBatchObj::ReportSelection()
{
    VDString ids;
    bool any = false;
    for (long row = List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = List->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        if (any)
            ids += " ";
        ids += VDString::Format("%lld", static_cast<long long>(int64_t(List->GetItemData(row))));
        any = true;
    }
    Send(MsgBatchJobs, -1, ids);
    // With nothing selected no action can apply, so the buttons go off at once without waiting for
    // an answer.
    if (!any)
        DisableActions();
}

void VDwxORVBatchObj::OnListEvent(wxListEvent& event)
{
    if (!List || VDCommBroadcastDepth() > 0)
        return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LIST_ITEM_RIGHT_CLICK)
    {
        // The event object lives only as long as its handler, so a copy is kept for OnIdle.
        // Further right clicks are ignored until that copy is used up.
        if (!PendingRightClick)
            PendingRightClick.reset(static_cast<wxListEvent*>(event.Clone()));
        return;
    }
    if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_DESELECTED)
        ReportSelection();
}

void VDwxORVBatchObj::PopupContextMenu(wxWindow* window, wxMenu* menu, const wxPoint& point)
{
    VDwxShowPopupMenuAt(window, *menu, point);
}

void VDwxORVBatchObj::OnIdle()
{
    if (VDCommBroadcastDepth() > 0)
        return;
    if (PendingRightClick)
    {
        const wxPoint point = PendingRightClick->GetPoint();
        // Cleared before the menu opens, because the pop-up's own event loop can bring OnIdle back
        // in, and it would then open the menu a second time.
        PendingRightClick.reset();
        if (ContextMenu && PopUp && List)
            PopupContextMenu(List, ContextMenu.get(), point);
    }
    if (!List)
        return;
    // Goes from the last row to the first, so that a deletion does not shift the rows still to be
    // visited.
    for (long row = List->GetItemCount() - 1; row >= 0; --row)
    {
        // Item data is unsigned; the cast brings the deletion mark back to -1.
        if (intptr_t(List->GetItemData(row)) < 0)
            List->DeleteItem(row);
    }
}

void VDwxORVBatchObj::OnResizeTimer(wxTimerEvent& event)
{
    // Stopping the timer makes one resize of each start, even if it was set to repeat.
    if (wxTimer* timer = &event.GetTimer(); timer && timer->IsRunning())
        timer->Stop();
    ResizeColumns();
}

void VDwxORVBatchObj::ResizeColumns()
{
    if (!List || List->GetColumnCount() < 4)
        return;
    // A list someone else has frozen is left frozen; Thaw below runs just for a freeze made here.
    const bool freeze = !List->IsFrozen();
    if (freeze)
        List->Freeze();
    const int width = List->GetClientSize().x;
    if (List->GetItemCount() == 0)
    {
        List->SetColumnWidth(TypeColumn, wxLIST_AUTOSIZE_USEHEADER);
        List->SetColumnWidth(SpaceColumn, wxLIST_AUTOSIZE_USEHEADER);
        List->SetColumnWidth(StateColumn, 250);
    }
    else
    {
        // Fitting to the contents alone could cut off the heading, so the heading's width is
        // measured first and kept as the least: heading 60 and contents 40 give 60.
        List->SetColumnWidth(SpaceColumn, wxLIST_AUTOSIZE_USEHEADER);
        const int heading = List->GetColumnWidth(SpaceColumn);
        List->SetColumnWidth(SpaceColumn, wxLIST_AUTOSIZE);
        if (List->GetColumnWidth(SpaceColumn) < heading)
            List->SetColumnWidth(SpaceColumn, heading);
    }
    const int rest = width - List->GetColumnWidth(TypeColumn) - List->GetColumnWidth(SpaceColumn) -
                     List->GetColumnWidth(StateColumn) - List->GetWindowBorderSize().x;
    // The name column takes the rest. A width of 800 with columns of 50, 60 and 250 and borders of
    // 4 leaves 436; at a width of 300 the rest is negative and the column gets 50.
    List->SetColumnWidth(NameColumn, std::max(rest, 50));
    if (freeze)
        List->Thaw();
}
