/*
 * Drives the three linearization pages: picking and viewing measurement data, choosing the
 * calculation settings, and saving the result. Static tables tie controls, availabilities and file
 * fields to message codes; what they can't express is handled by hand. Messages arrive in
 * OnMessage, which passes texts, patches and calculation values to the Show methods. User actions
 * arrive in OnLinearizationDLCommand, which either changes the view directly or sends a message.
 * The save message takes its options from SaveFlags, which reads the check boxes at that moment.
 */
#include "pages/LinearizationPageLogic.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxStatusLine.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxPrefs.h"

using namespace page_binding;

namespace
{
// The calculation modes (4725 value 1) and the protect-lights value (4725 value 2).
const int64_t kCalcModes = 1;
const int64_t kProtectLights = 2;

// Small sends 0, Large -2; Very Large shows as Large. Other sizes are handled by hand.
const MappedCode kSize[] = {{0, 0, true}, {1, -2, true}};

// Both preset choices share one message code, since they stand for the same configurations on two
// pages. The size row only sends: sizes that come in are shown by OnMessage, because two codes, -2
// and -3, fall on the one item Large and a one-to-one map can't say that.
const PageBinding kRows[] = {
    ClientValue(LINSelectIds::PresetChoice, MsgProfileConfigurations),
    ClientValue(LINSettingsIds::PresetChoice, MsgProfileConfigurations),
    Mapped(LINSaveIds::SizeChoice, MsgProfileSize, MakeCodeMap(kSize)).WithFlags(SendOnly),
    Mapped(LINSaveIds::FormatChoice, MsgProfileFormat, MakeCodeMap(kProfileFormatCodes)),
    Text(LINSaveIds::NameField, MsgProfileResultName),
};

const Availability kAvail[] = {
    {MsgProfileConfigurations, 0, {LINSelectIds::PresetEditButton}, false},
    {MsgProfileConfigurations, 2, {LINSettingsIds::DeleteButton}, false},
    {MsgProfileConfigurations, 3, {LINSettingsIds::RenameButton}, false},
    {MsgLinearizeCalculationMode, kAnySub, {LINSaveIds::SaveACVCheck, LINSaveIds::SaveISO18620Check}, false},
    {MsgLinearizeCalculateSave,
     kAnySub,
     {LINSelectIds::FitWidthCheck, LINSelectIds::ShowReferenceCheck, LINSelectIds::PresetChoice,
      LINSelectIds::PresetEditButton, MainIds::NextButton},
     false},
};
} // namespace

// The rows here are a local array that hides the file-level kRows used by Bindings. The load
// button and the patches pane use the code that the load command sends too.
file_field::Table LinearizationPageLogic::FileFields()
{
    using file_field::Field;
    // Measurement data on the load button and the patches, presets on the lists.
    static const file_field::Row kRows[] = {
        Field(LINSelectIds::LoadButton, MsgLinearizeFileOrName)
            .Recent("MeasurementData InputProfiles OutputProfiles DisplayProfiles")
            .Dropped(),
        Field(LINSelectIds::PatchesPane, MsgLinearizeFileOrName).Dropped(),
        Field(LINSelectIds::PresetChoice, MsgOpenFile).Dropped(),
        Field(LINSettingsIds::PresetChoice, MsgOpenFile).Dropped(),
    };
    return file_field::MakeTable(kRows);
}

Table LinearizationPageLogic::Bindings() const
{
    return MakeTable(kRows);
}

AvailabilityTable LinearizationPageLogic::Availabilities() const
{
    return MakeTable(kAvail);
}

// The number picks the label: 0 and 1 build the counter, 2 and 3 are the result captions, 4 and 5
// their values. Other numbers change no text.
void LinearizationPageLogic::ShowStatusText(int64_t which, const VDString& text)
{
    switch (which)
    {
    case 0:
        Control(LINSelectIds::PatchCounter).SetString(text);
        break;
    case 1:
    {
        // Appends to what the counter already shows, so text 0 must come first: "12" and then "24"
        // gives "12 / 24". With an empty counter the second part is dropped, which avoids a lone "
        // / 24".
        ControlAccessor counter = Control(LINSelectIds::PatchCounter);
        const VDString shown = counter.GetString();
        if (!shown.IsEmpty())
            counter.SetString(shown + " / " + text);
        break;
    }
    case 2:
        Control(LINSelectIds::Result1Label).SetString(text + ":");
        break;
    case 3:
        Control(LINSelectIds::Result2Label).SetString(text + ":");
        break;
    case 4:
        Control(LINSelectIds::Result1Value).SetString(text);
        break;
    case 5:
        Control(LINSelectIds::Result2Value).SetString(text);
        break;
    default:
        break;
    }
    // New texts can change the width of the labels, so the row is laid out again. The sizer isn't
    // reached through this window, hence the check that the window really holds it before it is
    // used.
    if (!text.IsEmpty() && WindowHoldsSizer(&window, LINSelectResultSizer))
        LINSelectResultSizer->Layout();
}

// Serves both the reference and the patch message. Without the pane nothing happens; the freeze
// lasts until the method returns, so the changes appear together.
void LinearizationPageLogic::ShowPatches(const VDCommMessage& message)
{
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindControl(LINSelectIds::PatchesPane));
    if (!pane)
        return;
    VDwxFreezeHelper freeze(pane);
    pane->SetDisplayMode(Control(LINSelectIds::FitWidthCheck).GetBool() ? 1 : 0);
    if (message.Code == MsgLinearizeReferenceColors)
    {
        // The reference shows only if the message asks for it and the box is ticked. The data is
        // handed over in either case, so that ticking the box later has something to show.
        pane->SetShowReference(message.Value != 0 && Control(LINSelectIds::ShowReferenceCheck).GetBool());
        pane->SetReferenceData(message.Text);
    }
    else
    {
        const int64_t layout = message.Value;
        // The range is tested on the 64-bit value, before the cast to int could cut it. A layout
        // beyond kMaxLayout in either direction becomes 0.
        const bool fits =
            layout <= VDwxColorPatchesPane::kMaxLayout && layout >= -VDwxColorPatchesPane::kMaxLayout;
        pane->SetPatchData(message.Text, fits ? int(layout) : 0);
        host.ClearStatusInfo(true);
    }
}

// Value says which setting is meant, and the meaning of Value2 depends on it: an item index for
// the modes, a selector of 0 or 1 for the other.
void LinearizationPageLogic::ShowCalculation(const VDCommMessage& message)
{
    const int64_t item = message.Value2;
    if (message.Value == kCalcModes)
    {
        // An item index from the library never makes more than a choice's worth of
        // placeholder items; the list commands are the accessor's negative indexes.
        const bool command = item == -1 || item == -2 || item == -3 || item == -5;
        if (command || (item >= 0 && item < WorkflowPageHost::kMaxChoiceItems))
            Control(LINSettingsIds::CalcModeChoice).SetItemText(item, message.Text);
    }
    else if (message.Value == kProtectLights)
    {
        // Here the number travels as text. With selector 0 it is the calculation mode to select,
        // with selector 1 the slider's value.
        const int n = message.Text.ToInt();
        if (item == 0)
        {
            ControlAccessor choice = Control(LINSettingsIds::CalcModeChoice);
            // An index outside the list leaves the selection alone, so the items have to arrive
            // before the message that selects one.
            if (n >= 0 && n < choice.GetCount())
                choice.SetSelection(n);
        }
        else if (item == 1)
        {
            // The field gets the number the helper returns, not the raw one, so that field and
            // slider agree.
            const int shown = ShownNumber(&window, LINSettingsIds::ProtectLightsSlider, n);
            ShowText(&window, LINSettingsIds::ProtectLightsField, VDString::Format("%d", shown));
        }
    }
}

// True means the message was dealt with here, even when a control was missing or the value called
// for no change. Codes not listed return false.
bool LinearizationPageLogic::OnMessage(const VDCommMessage& message)
{
    const VDString& text = message.Text;
    switch (message.Code)
    {
    case MsgStatusText:
        ShowStatusText(message.Value, text);
        return true;
    case MsgColorSpaceList:
        Control(LINSelectIds::DataNameText).SetString(text, 2);
        EnableControl(LINSelectIds::ClearDataButton, !text.IsEmpty());
        return true;
    case MsgLinearizeGraph:
    {
        const int id =
            message.Value == 1 ? LINSettingsIds::DataCurvesGraph : LINSettingsIds::CalculatedCurvesGraph;
        if (auto* graph = dynamic_cast<VDwxGraphPane*>(FindControl(id)))
        {
            graph->AddCommand(text);
            graph->Redraw();
        }
        return true;
    }
    case MsgProfileSize:
        // Both -2 and -3 select item 1; other values, 0 included, select item 0.
        Control(LINSaveIds::SizeChoice).SetSelection(message.Value == -3 || message.Value == -2 ? 1 : 0);
        return true;
    case MsgLinearizeFileOrName:
        // Only value 1 carries a name for the save page; other values are taken without effect.
        if (message.Value == 1)
            ShowText(&window, LINSaveIds::NameField, text);
        return true;
    case MsgLinearizeReferenceColors:
    case MsgLinearizePatchColors:
        ShowPatches(message);
        return true;
    case MsgLinearizeCalculationMode:
        ShowCalculation(message);
        return true;
    default:
        return false;
    }
}

// A box that is hidden adds no bits, so the flags tell "not offered" from "offered but not
// ticked". Example: report ticked (10), ACV ticked (0x40 and 0x80) and ISO 18620 shown but not
// ticked (0x40 again) give 0xCA, or 202.
int LinearizationPageLogic::SaveFlags() const
{
    int flags = 0;
    if (Control(LINSaveIds::ReportCheck).IsShown())
        flags |= Control(LINSaveIds::ReportCheck).GetBool() ? 10 : 2;
    // Either curve box shown marks that curve formats were offered at all (0x40, once).
    const struct
    {
        int box;
        int checkedBit;
    } curves[] = {{LINSaveIds::SaveACVCheck, 0x80}, {LINSaveIds::SaveISO18620Check, 0x100}};
    for (const auto& curve : curves)
    {
        if (!Control(curve.box).IsShown())
            continue;
        flags |= 0x40;
        if (Control(curve.box).GetBool())
            flags |= curve.checkedBit;
    }
    return flags;
}

VDString LinearizationPageLogic::ChooseDataFile()
{
    return WxStringToPath(ChooseLoadFile(&window, VDwxLoadKinds::LinearizationData));
}

bool LinearizationPageLogic::OnLinearizationDLCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    case MainIds::NextButton:
    {
        // Next leads from the select page straight to the save page; the settings are a side step
        // opened by the preset's edit button. On the save page it sends the name and flags instead
        // of changing the page.
        const int page = host.GetCurrentPage();
        if (page == MainPages::LINSelect || page == MainPages::LINSettings)
            host.ShowPage(MainPages::LINSave, host.GetModeFlags());
        else if (page == MainPages::LINSave)
            Send(MsgLinearizeCalculateSave, 0, Control(LINSaveIds::NameField).GetString(), SaveFlags());
        return true;
    }
    case LINSelectIds::LoadButton:
    {
        // A cancelled dialog must not send: the same message without a path is what the clear
        // button uses to drop the data.
        const VDString path = ChooseDataFile();
        if (!path.IsEmpty())
            Send(MsgLinearizeFileOrName, 0, path);
        return true;
    }
    case LINSelectIds::MeasureButton:
        Send(MsgPageAction, 0);
        return true;
    case LINSelectIds::PresetEditButton:
        host.ShowPage(MainPages::LINSettings, host.GetModeFlags());
        return true;
    case LINSelectIds::ClearDataButton:
        Send(MsgLinearizeFileOrName, 0);
        return true;
    case LINSelectIds::FitWidthCheck:
    case LINSelectIds::ShowReferenceCheck:
    {
        // Both boxes act on the pane at once and are remembered in the preferences. Without a pane
        // neither happens.
        auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindControl(LINSelectIds::PatchesPane));
        if (!pane)
            return true;
        const bool checked = Control(id).GetBool();
        if (id == LINSelectIds::FitWidthCheck)
        {
            pane->SetDisplayMode(checked ? 1 : 0);
            VDwxPrefs().SetBool("PrefsViewOptions/LINFitWidthCheck", checked);
        }
        else
        {
            pane->SetShowReference(checked);
            VDwxPrefs().SetBool("PrefsViewOptions/LINShowReferenceCheck", checked);
        }
        pane->Refresh();
        return true;
    }
    case LINSettingsIds::RenameButton:
        RenameConfiguration(LINSettingsIds::PresetChoice);
        return true;
    case LINSettingsIds::DeleteButton:
        DeleteConfiguration(LINSettingsIds::PresetChoice);
        return true;
    case LINSettingsIds::CalcModeChoice:
        // The chosen index goes out as the last value, whereas a selection coming in has it in the
        // text, under kProtectLights; see ShowCalculation.
        Send(MsgLinearizeCalculationMode, kCalcModes, VDString(), Control(id).GetInt());
        return true;
    case LINSettingsIds::ProtectLightsSlider:
    case LINSettingsIds::ProtectLightsField:
    {
        // Slider and field mirror each other: the one the user changed supplies the value, the
        // other is updated, and one message goes out.
        const int value = Control(id).GetInt();
        if (id == LINSettingsIds::ProtectLightsSlider)
            ShowText(&window, LINSettingsIds::ProtectLightsField, VDString::Format("%d", value));
        else
            ShownNumber(&window, LINSettingsIds::ProtectLightsSlider, value);
        Send(MsgLinearizeCalculationMode, kProtectLights, VDString(), value);
        return true;
    }
    case LINSettingsIds::CalculatedCurvesRadio:
    case LINSettingsIds::DataCurvesRadio:
        // The indexes rely on the book's page order, calculated curves first and data curves
        // second.
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(FindControl(LINSettingsIds::CurveBook)))
            book->SetSelection(id == LINSettingsIds::CalculatedCurvesRadio ? 0 : 1);
        return true;
    default:
        return false;
    }
}
