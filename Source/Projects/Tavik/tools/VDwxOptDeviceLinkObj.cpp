/*
 * Runs the page for iterating a device link against measured patches: library messages fill its
 * controls, and the user's choices go back as messages. InitPage builds the layout and applies the
 * stored view options; after that HandleMessage writes to the controls and OnCommand sends,
 * staying silent while a message is being handled. The layout publishes its sizers through
 * pointers that another build overwrites, so they are checked against the page's own tree before
 * use. One message row combines the library's note with the number of links that did not fit the
 * list.
 */
#include "tools/VDwxOptDeviceLinkObj.h"

#include <algorithm>
#include <climits>

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "VDLanguage.h"
#include "VDListSelection.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxScaling.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxPrefs.h"
#include "tools/ToolCallSoon.h"

namespace
{
// InitPage reads these two preferences and OnCommand writes them, so both must go through the same
// keys.
const char* const kFitWidthKey = "PrefsViewOptions/DLOptFitWidthCheck";
const char* const kShowReferenceKey = "PrefsViewOptions/DLOptShowReferenceCheck";

// Size choice entries by the library's size value.
int SizeEntry(int64_t value)
{
    // The values 2 and -7 share entry 2, and a value not named here selects entry 0. For example
    // -3 selects entry 4.
    switch (value)
    {
    case -1:
        return 1;
    case 2:
    case -7:
        return 2;
    case -2:
        return 3;
    case -3:
        return 4;
    default:
        return 0;
    }
}

// A sizer that is still part of the page's tree (published pointers are overwritten by the
// next build of the layout for another window).
bool SizerBelongsTo(wxSizer* sizer, wxSizer* tree)
{
    // The sizer in question is only compared by address and never followed, so a pointer whose
    // sizer is already gone can be passed in. The tree itself must be alive.
    if (!sizer || !tree)
        return false;
    if (sizer == tree)
        return true;
    for (wxSizerItem* item : tree->GetChildren())
    {
        // Sizers nest, so the search goes down into each child sizer; items that hold windows or
        // spacers are skipped.
        if (item->IsSizer() && SizerBelongsTo(sizer, item->GetSizer()))
            return true;
    }
    return false;
}
} // namespace

namespace
{
// A device link chosen in the list replaces the source and destination profiles.
void OpenIterationLink(const file_field::Row& row, file_field::Opening& opening)
{
    const int index = opening.Select(row.control);
    // Without a selection nothing is sent, and the source and destination profiles stay as they
    // are.
    if (index == file_field::Opening::kNotSelected)
        return;
    // The two profiles are emptied before the link goes out, in the same order as OnCommand uses
    // for a choice in the list.
    opening.Send(MsgDLIterationSourceProfile, 0, VDString());
    opening.Send(MsgDLIterationDestinationProfile, 0, VDString());
    opening.Send(row.code, index, VDString());
}

// A measurement file chosen in the Load button's menu is loaded as the button loads it: the file
// is the reference and the measurement both.
void OpenIterationMeasurement(const file_field::Row&, file_field::Opening& opening)
{
    const VDString path = opening.Path();
    // An empty path must stop here, because the same two codes without a path are what the Clear
    // button sends to unload the data.
    if (path.IsEmpty())
        return;
    opening.Send(MsgDLIterationReferenceFile, 0, path);
    opening.Send(MsgDLIterationMeasurementFile, 0, path);
}
} // namespace

file_field::Table VDwxOptDeviceLinkObj::FileFields()
{
    using file_field::Field;
    // Static, so the rows are built once and outlive the call. The load row names just the
    // reference file's code; its opener sends the measurement file as well.
    static const file_field::Row kRows[] = {
        Field(OptDLIds::LoadButton, MsgDLIterationReferenceFile)
            .Recent("MeasurementData")
            .OpenedBy(OpenIterationMeasurement),
        Field(OptDLIds::DeviceLinkList, MsgDLIterationDeviceLink)
            .Recent("DeviceLinkProfiles")
            .OpenedBy(OpenIterationLink)
            .Profiles(),
    };
    return file_field::MakeTable(kRows);
}

VDwxOptDeviceLinkObj::VDwxOptDeviceLinkObj() : VDCommObject(0, true)
{
}

VDwxOptDeviceLinkObj::~VDwxOptDeviceLinkObj() = default;

VDCastBase* VDwxOptDeviceLinkObj::Cast(const char* className)
{
    return IsClassName(className, "VDwxOptDeviceLinkObj") ? this : VDCommObject::Cast(className);
}

const char* VDwxOptDeviceLinkObj::ClassName() const
{
    return "VDwxOptDeviceLinkObj";
}

// Looked up on each call instead of being stored, so it gives null before there is a parent window
// or when the page has no such pane.
VDwxCmpColorPatchesPane* VDwxOptDeviceLinkObj::ComparisonPane() const
{
    return ParentWindow ? FindPageControl<VDwxCmpColorPatchesPane>(ParentWindow, OptDLIds::PatchesPane)
                        : nullptr;
}

bool VDwxOptDeviceLinkObj::IsChecked(int id) const
{
    // A missing page or box counts as not checked.
    wxCheckBox* box = ParentWindow ? FindPageControl<wxCheckBox>(ParentWindow, id) : nullptr;
    return box && box->IsChecked();
}

void VDwxOptDeviceLinkObj::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    SendToApp(VDCommMessage(code, GetId(), value, text, value2));
}

void VDwxOptDeviceLinkObj::InitPage(wxWindow* page, int kind)
{
    // Without a page the parent window serves as one. Any kind but 2 is ignored, and then nothing
    // is built.
    if (!page)
        page = ParentWindow;
    if (!page || kind != 2)
        return;
    // Must be set before the view options are applied below, since IsChecked and ComparisonPane
    // look for their controls in the parent window. A parent that is already set is kept.
    if (!ParentWindow)
        ParentWindow = page;
    Page = page;
    wxSizer* top = VDwxOptDL3DialogFunc(page, true, true);
    // Checked after the layout function has run, as that call publishes the pointers. A sizer
    // outside the new tree is treated as absent.
    wxSizer* infoSizer = SizerBelongsTo(OptDLInfoSizer, top) ? OptDLInfoSizer : nullptr;
    wxSizer* messageSizer = SizerBelongsTo(OptDLMessageSizer, top) ? OptDLMessageSizer : nullptr;

    const wxColour background = LookupColour("MainBackColor", "242 242 242");
    ControlAccessor(page, OptDLIds::PatchesPane).SetBackgroundColour(background);
    if (wxWindow* clear = page->FindWindow(OptDLIds::ClearButton))
    {
        // The button's holder gets the colour, so the area around the button matches the pane.
        if (wxWindow* holder = clear->GetParent())
            holder->SetBackgroundColour(background);
    }

    // The page is built before the library announces the object: dropped files go out with
    // target 0, and the library takes them as its optimiser's.
    for (int id : {OptDLIds::LoadButton, OptDLIds::PatchesPane})
    {
        if (wxWindow* target = page->FindWindow(id))
            VDwxApp::AttachFileDropTarget(target, MsgDLIterationMeasurementFile, GetId(), 0, 0);
    }

    // The values shorten with "..." where their room is narrower, whole in their tool tip: the
    // layout's width is the room they take where the row has it, half of it the least they take.
    // Held at the whole of it, they and the wider labels of a loaded chart ("Maximum dE 2000:")
    // make the row, whose share of the width is three times the patch counter's, wider than a
    // netbook's screen.
    for (int id : {OptDLIds::InfoValue1, OptDLIds::InfoValue2})
    {
        wxWindow* value = page->FindWindow(id);
        if (!value)
            continue;
        value->SetMinSize(wxSize(value->GetMinSize().x / 2, value->GetMinSize().y));
        // What the text itself needs, not the layout's width that its making left as its best.
        value->InvalidateBestSize();
        VDwxKeepWholeTextAsTip(value);
    }
    ControlAccessor(page, OptDLIds::LoadButton).SetTranslatedLabel("Load", "DLOptLoadButton");
    ControlAccessor(page, OptDLIds::LoadButton).SetTranslatedToolTip("", "LoadButtonToolTip");
    ControlAccessor(page, OptDLIds::MeasureButton).SetTranslatedLabel("Measure", "DLOptMeasColorData");
    ControlAccessor(page, OptDLIds::PatchLabel).SetTranslatedLabel("Patch", "DLOptPatchLabel");
    ControlAccessor(page, OptDLIds::DeviceLinkLabel)
        .SetTranslatedLabel("DeviceLink-Profile:", "DLOptSrc2DstLabel");
    ControlAccessor(page, OptDLIds::PreserveExceptionsCheck)
        .SetTranslatedLabel("Preserve Exceptions", "DLOptPreserveException");
    ControlAccessor(page, OptDLIds::FitWidthCheck).SetTranslatedLabel("Fit to width", "FitWidthCheck");
    ControlAccessor(page, OptDLIds::FitWidthCheck)
        .SetTranslatedToolTip("Resize the chart to fit the width", "FitWidthCheckTip");
    ControlAccessor(page, OptDLIds::ShowReferenceCheck)
        .SetTranslatedLabel("Show reference", "ShowReferenceCheck");
    ControlAccessor(page, OptDLIds::ShowReferenceCheck)
        .SetTranslatedToolTip("Switch between showing/hiding reference data", "ShowReferenceCheckTip");
    if (infoSizer)
        infoSizer->Layout();

    // The stored view options, applied as if the user had clicked them.
    VDwxPrefs prefs;
    const struct
    {
        const char* key;
        int id;
    } kViewOptions[] = {{kFitWidthKey, OptDLIds::FitWidthCheck},
                        {kShowReferenceKey, OptDLIds::ShowReferenceCheck}};
    for (const auto& option : kViewOptions)
    {
        // Both options count as on when no preference is stored.
        ControlAccessor(page, option.id).SetBool(prefs.GetBool(option.key, true));
        // OnCommand does the real work for this event: it sets the pane's mode and writes the same
        // preference back.
        wxCommandEvent event(wxEVT_CHECKBOX, option.id);
        event.SetInt(IsChecked(option.id) ? 1 : 0);
        OnCommand(event);
    }

    if (messageSizer)
    {
        // The message row starts hidden and takes no room; ShowMessageRow brings it up once links
        // have been left out.
        messageSizer->ShowItems(false);
        page->Layout();
    }
    page->Refresh(true);
    page->Update();
}

// The page and its pane speak for the same library object, so both get the id. The qualified call
// runs the base class's SetId even if the pane has one of its own.
void VDwxOptDeviceLinkObj::SetEngineObject(int64_t id)
{
    SetId(id);
    if (VDwxCmpColorPatchesPane* pane = ComparisonPane())
        pane->VDCommObject::SetId(id);
}

void VDwxOptDeviceLinkObj::LayoutInfoGrid()
{
    // If another window's layout has replaced the published sizer, the whole page is laid out
    // instead.
    if (Page && SizerBelongsTo(OptDLInfoSizer, Page->GetSizer()))
        OptDLInfoSizer->Layout();
    else if (Page)
        Page->Layout();
}

// Serves both kinds of patches. The display mode is taken from the check box each time, so new
// data follows the user's present choice.
void VDwxOptDeviceLinkObj::UpdatePane(const VDCommMessage& message)
{
    VDwxCmpColorPatchesPane* pane = ComparisonPane();
    if (!pane)
        return;
    VDwxFreezeHelper freeze(pane);
    pane->SetDisplayMode(IsChecked(OptDLIds::FitWidthCheck) ? 1 : 0);
    if (message.GetCode() == MsgDLIterationReferencePatches)
    {
        // Reference patches are shown only when the message asks for it and the user has the box
        // checked; either one alone hides them.
        pane->SetShowReference(message.GetValue() != 0 && IsChecked(OptDLIds::ShowReferenceCheck));
        pane->SetReferenceData(message.GetText());
    }
    else
    {
        // The layout value is bounded by the pane; a value beyond the int range empties it.
        const int64_t value = message.GetValue();
        // The range is tested on the 64-bit value before the cast. A cast first would turn
        // 4294967297 into a plausible 1.
        const int layout =
            value > VDwxColorPatchesPane::kMaxLayout || value < -VDwxColorPatchesPane::kMaxLayout
                ? 0
                : int(value);
        pane->SetPatchData(message.GetText(), layout);
    }
}

void VDwxOptDeviceLinkObj::HandleMessage(const VDCommMessage& message)
{
    wxWindow* page = ParentWindow;
    // Without a parent window there are no controls to fill, and the message is dropped.
    if (!page)
        return;
    const VDString text = message.GetText();
    const int64_t value = message.GetValue();
    switch (message.GetCode())
    {
    // The value names the command whose control is switched. The text carries the state for the
    // name field and the two view boxes, while for the exceptions box it is bit 0 of Value2.
    case MsgCommandState:
        if (value == MsgDLIterationResultName)
            ControlAccessor(page, OptDLSaveIds::NameField).Enable(text.ToBool());
        else if (value == MsgDLIterationReferencePatches || value == MsgDLIterationMeasuredPatches)
        {
            ControlAccessor(page, OptDLIds::FitWidthCheck).Enable(text.ToBool());
            ControlAccessor(page, OptDLIds::ShowReferenceCheck).Enable(text.ToBool());
        }
        else if (value == MsgDLIterationPreserveExceptions)
            ControlAccessor(page, OptDLIds::PreserveExceptionsCheck).Enable((message.GetValue2() & 1) != 0);
        break;
    case MsgUIInfo:
        // Notes addressed to another object are not shown here.
        if (message.GetTargetId() != GetId())
            break;
        Message->info = text;
        ShowMessageRow();
        break;
    case MsgStatusText:
    {
        // The value picks the field: 0 and 1 the patch counter, 2 and 3 the two labels, 4 and 5
        // the values beside them.
        switch (value)
        {
        case 0:
            ControlAccessor(page, OptDLIds::PatchCounter).SetString(text);
            break;
        case 1:
        {
            ControlAccessor counter(page, OptDLIds::PatchCounter);
            const VDString shown = counter.GetString();
            // Adds the second half to a counter set by value 0: "12" followed by "40" reads "12 /
            // 40". An empty counter stays empty, so no total stands alone.
            if (!shown.IsEmpty())
                counter.SetString(shown + " / " + text);
            break;
        }
        case 2:
            ControlAccessor(page, OptDLIds::InfoLabel1).SetString(text + ":");
            break;
        case 3:
            ControlAccessor(page, OptDLIds::InfoLabel2).SetString(text + ":");
            break;
        case 4:
        case 5:
        {
            // A folder list or hint wider than its room is shortened, whole in its tool tip.
            const int id = value == 4 ? OptDLIds::InfoValue1 : OptDLIds::InfoValue2;
            ControlAccessor(page, id).SetString(text);
            VDwxShowWholeTextAsTip(page->FindWindow(id));
            break;
        }
        default:
            break;
        }
        // New text can need another width, so the grid is laid out again; an emptied field does
        // not cause that.
        if (!text.IsEmpty())
            LayoutInfoGrid();
        break;
    }
    case MsgColorSpaceList:
        ControlAccessor(page, OptDLIds::LoadedLabel).SetString(text, 2);
        // There is something to clear only while a loaded file is named.
        ControlAccessor(page, OptDLIds::ClearButton).Enable(!text.IsEmpty());
        break;
    case MsgProfileSize:
        ControlAccessor(page, OptDLSaveIds::SizeChoice).SetInt(SizeEntry(value));
        break;
    case MsgProfileFormat:
        // The choice has two entries as used here: 4 selects the second, any other value the
        // first.
        ControlAccessor(page, OptDLSaveIds::FormatChoice).SetInt(value == 4 ? 1 : 0);
        break;
    case MsgProfileOptions:
        ControlAccessor(page, OptDLSaveIds::EmbedProfilesCheck).SetBool(message.Value2 != 0);
        break;
    case MsgDLIterationDeviceLink:
        ListLink(value, text);
        break;
    case MsgDLIterationResultName:
        ControlAccessor(page, OptDLSaveIds::NameField).SetString(text);
        break;
    case MsgDLIterationReferencePatches:
    case MsgDLIterationMeasuredPatches:
        UpdatePane(message);
        break;
    case MsgDLIterationPreserveExceptions:
        // Only bit 0 counts, so 3 checks the box and 2 clears it.
        ControlAccessor(page, OptDLIds::PreserveExceptionsCheck).SetBool((value & 1) != 0);
        break;
    default:
        break;
    }
}

void VDwxOptDeviceLinkObj::ListLink(int64_t index, const VDString& text)
{
    // Entries run from 0 to one below the limit. Those beyond it are counted for the message row
    // and not listed.
    if (index >= kMaxListEntries)
    {
        // Said, not dropped in silence: the link the user looks for may be among them.
        if (!text.IsEmpty() && Message->leftOut < INT32_MAX)
        {
            ++Message->leftOut;
            ShowMessageRowSoon();
        }
        return;
    }
    // Entries, and the clear (-1) before the list is filled anew.
    if (index < -1)
        return;
    ControlAccessor list(ParentWindow, OptDLIds::DeviceLinkList);
    // The chosen link left the list: no other entry stands for it.
    if (index == -1 && text == kEmptySelectionText)
    {
        list.SetInt(-1);
        return;
    }
    // A plain -1 starts a new list, so the count begins again. The row is updated only if there
    // was something to take back.
    if (index == -1 && Message->leftOut != 0)
    {
        Message->leftOut = 0;
        ShowMessageRowSoon();
    }
    list.SetItemText(index, text);
    // Follows the number of entries after the change, so the list is disabled once the clear has
    // emptied it and enabled again by the first new entry.
    list.Enable(list.GetCount() > 0);
}

void VDwxOptDeviceLinkObj::ShowMessageRow()
{
    if (!ParentWindow)
        return;
    // The library's note comes first and the count after it. With the note "A" and 3 links left
    // out, the untranslated line begins "A; 3 device link(s) left out of the list".
    VDString line = Message->info;
    if (Message->leftOut > 0)
    {
        if (!line.IsEmpty())
            line += "; ";
        line += VDLanguage::Get()
                    ->GetText("DLOptLinksLeftOut", "$1 device link(s) left out of the list, which holds $2")
                    .ReplaceAll("$1", VDString::Format("%lld", static_cast<long long>(Message->leftOut)))
                    .ReplaceAll("$2", VDString::Format("%d", kMaxListEntries));
    }
    ControlAccessor(ParentWindow, OptDLIds::MessageText).SetString(line);
    // The text is already set at this point; without a sizer of this page just the showing and the
    // layout are skipped.
    if (!Page || !SizerBelongsTo(OptDLMessageSizer, Page->GetSizer()))
        return;
    // Left-out links alone open the row. A note from the library changes the text but does not
    // make a hidden row appear.
    const bool show = Message->leftOut > 0;
    // While the visibility stays the same, laying out the row is enough. The whole page is laid
    // out only when the row appears or goes, because that moves its neighbours.
    if (show == Message->shownForLeftOut)
    {
        OptDLMessageSizer->Layout();
        return;
    }
    Message->shownForLeftOut = show;
    OptDLMessageSizer->ShowItems(show);
    Page->Layout();
}

// Hands the update to ToolCallSoon instead of doing it on the spot, since ListLink can be called
// once for each of a long run of links.
void VDwxOptDeviceLinkObj::ShowMessageRowSoon()
{
    ToolCallSoon(ParentWindow ? ParentWindow->FindWindow(OptDLIds::MessageText) : nullptr, Message,
                 [this] { ShowMessageRow(); });
}

wxString VDwxOptDeviceLinkObj::ChooseFile()
{
    return ChooseLoadFile(ParentWindow, VDwxLoadKinds::IterationData);
}

void VDwxOptDeviceLinkObj::OnCommand(wxCommandEvent& event)
{
    // Control changes made while a library message is being handled are not sent back.
    if (VDCommBroadcastDepth() > 0)
        return;
    switch (event.GetId())
    {
    case OptDLIds::DeviceLinkList:
    {
        // The list can send other events besides a choice; those must not touch the profiles.
        if (event.GetEventType() != wxEVT_COMBOBOX)
            break;
        Send(MsgDLIterationSourceProfile);
        Send(MsgDLIterationDestinationProfile);
        const int selection =
            ParentWindow ? ControlAccessor(ParentWindow, OptDLIds::DeviceLinkList).GetInt() : -1;
        // With no entry selected the two profiles have still been emptied, but no link is sent.
        if (selection >= 0)
            Send(MsgDLIterationDeviceLink, selection);
        break;
    }
    case OptDLIds::LoadButton:
    {
        const VDString path = WxStringToPath(ChooseFile());
        // An empty path means that no file was chosen; sending it would unload the present data.
        if (path.IsEmpty())
            break;
        // One file serves as reference and measurement both, as in OpenIterationMeasurement.
        Send(MsgDLIterationReferenceFile, 0, path);
        Send(MsgDLIterationMeasurementFile, 0, path);
        break;
    }
    case OptDLIds::MeasureButton:
        Send(MsgPageAction);
        break;
    case OptDLIds::ClearButton:
        // Sent without a path, these two codes unload what the Load button loaded.
        Send(MsgDLIterationReferenceFile);
        Send(MsgDLIterationMeasurementFile);
        break;
    case OptDLIds::FitWidthCheck:
    case OptDLIds::ShowReferenceCheck:
    {
        // Both boxes change just the view: the pane and the preference are updated and the library
        // is told nothing. Without a pane the preference is not written either.
        VDwxCmpColorPatchesPane* pane = ComparisonPane();
        if (!pane)
            break;
        const bool checked = IsChecked(event.GetId());
        VDwxPrefs prefs;
        if (event.GetId() == OptDLIds::FitWidthCheck)
        {
            pane->SetDisplayMode(checked ? 1 : 0);
            prefs.SetBool(kFitWidthKey, checked);
        }
        else
        {
            pane->SetShowReference(checked);
            prefs.SetBool(kShowReferenceKey, checked);
        }
        pane->Refresh();
        break;
    }
    case OptDLIds::PreserveExceptionsCheck:
        Send(MsgDLIterationPreserveExceptions, IsChecked(OptDLIds::PreserveExceptionsCheck) ? 1 : 0);
        break;
    case OptDLSaveIds::EmbedProfilesCheck:
        // Value2 is 3 for a checked box and 0 otherwise; HandleMessage takes any non-zero Value2
        // as checked, so the setting reads back the same.
        Send(MsgProfileOptions, 3, VDString(), event.GetInt() >= 1 ? 3 : 0);
        break;
    default:
        break;
    }
}
