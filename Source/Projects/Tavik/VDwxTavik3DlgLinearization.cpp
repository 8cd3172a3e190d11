// The linearisation pages follow the library's messages about the linearisation workflow; a
// few page operations they share with the other workflows' pages.
#include "VDwxTavik3Dlg.h"

#include <algorithm>
#include <climits>

#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include "ControlAccessor.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDwxCmpColorPatchesPane.h"
#include "VDwxGraphPane.h"
#include "VDwxStatusLine.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_LINIds.h"
#include "VDwxTavik_wdr_MainIds.h"
#include "VDwxUtilities.h"

namespace
{
// These two are compared with message.Code, like the named message codes.
const int kStatusTexts = 3012;
const int kDataName = 3015;
// These two are menu item ids, which go to EnableMenuItem rather than to a ControlAccessor.
const int kImportConfiguration = 5051;
const int kExportConfiguration = 5052;

void EnableControl(wxWindow* window, int id, bool enabled)
{
    ControlAccessor(window, id).Enable(enabled);
}
} // namespace

// The code picks the case, and the two integers and the text narrow it down inside. A message with
// a code, index or item not listed here is dropped without a trace. MsgProfileParam21 has two
// roles: as a code it updates the preset choices, and as the value of a MsgCommandState it says
// whose state is meant.
void VDwxTavik3Dlg::HandleLinearizationDLMessage(const VDCommMessage& message)
{
    const int value = message.GetValueInt();
    const int value2 = message.GetValue2();
    const VDString& text = message.Text;
    switch (message.Code)
    {
    case MsgCommandState:
    {
        // The state travels as a number in the text: "0" disables, and any other number enables.
        const bool enabled = text.ToInt() != 0;
        if (value == MsgProfileParam21)
        {
            // Here value2 names the target: -2 stands for the page as a whole, the others for a
            // single button or menu item.
            switch (value2)
            {
            case -2:
                SetPageEnabled(enabled);
                break;
            case 0:
                EnableControl(this, LINSelectIds::PresetEditButton, enabled);
                break;
            case 2:
                EnableControl(this, LINSettingsIds::DeleteButton, enabled);
                break;
            case 3:
                EnableControl(this, LINSettingsIds::RenameButton, enabled);
                break;
            case 4:
                EnableMenuItem(kExportConfiguration, enabled);
                break;
            case 5:
                EnableMenuItem(kImportConfiguration, enabled);
                break;
            default:
                break;
            }
        }
        else if (value == MsgLinearizeParam5)
        {
            // One state governs both check boxes, so they are never enabled separately here.
            EnableControl(this, LINSaveIds::SaveACVCheck, enabled);
            EnableControl(this, LINSaveIds::SaveISO18620Check, enabled);
        }
        else if (value == MsgLinearizeParam8)
        {
            // The Next button belongs to the frame, not to the page, yet it follows the same state
            // as the page's controls.
            for (int id : {LINSelectIds::FitWidthCheck, LINSelectIds::ShowReferenceCheck, LINSelectIds::PresetChoice,
                           LINSelectIds::PresetEditButton, MainIds::NextButton})
                EnableControl(this, id, enabled);
        }
        break;
    }
    case kStatusTexts:
    {
        switch (value)
        {
        case 0:
            ControlAccessor(this, LINSelectIds::PatchCounter).SetString(text);
            break;
        case 1:
        {
            // The second number is joined to the one already shown: "12" followed by a text of
            // "40" gives "12 / 40". Value 0 must therefore come first, as it starts the counter
            // anew; with an empty counter the second number is dropped.
            ControlAccessor counter(this, LINSelectIds::PatchCounter);
            const VDString shown = counter.GetString();
            if (!shown.IsEmpty())
                counter.SetString(shown + " / " + text);
            break;
        }
        case 2:
            ControlAccessor(this, LINSelectIds::Result1Label).SetString(text + ":");
            break;
        case 3:
            ControlAccessor(this, LINSelectIds::Result2Label).SetString(text + ":");
            break;
        case 4:
            ControlAccessor(this, LINSelectIds::Result1Value).SetString(text);
            break;
        case 5:
            ControlAccessor(this, LINSelectIds::Result2Value).SetString(text);
            break;
        default:
            break;
        }
        // New texts may need more or less room, so the row is laid out again. The sizer is touched
        // only after the check that this window holds it.
        if (!text.IsEmpty() && WindowHoldsSizer(this, LINSelectResultSizer))
            LINSelectResultSizer->Layout();
        break;
    }
    case kDataName:
        ControlAccessor(this, LINSelectIds::DataNameText).SetString(text, 2);
        // An empty name means there is nothing to clear, so the button is disabled along with it.
        EnableControl(this, LINSelectIds::ClearDataButton, !text.IsEmpty());
        break;
    case MsgLinearizeGraph:
    {
        // Value 1 addresses the data curves; any other value goes to the calculated curves.
        const int id = value == 1 ? LINSettingsIds::DataCurvesGraph : LINSettingsIds::CalculatedCurvesGraph;
        if (auto* graph = dynamic_cast<VDwxGraphPane*>(FindWindow(id)))
        {
            // The text is a drawing command that adds to the pane's earlier ones, and the redraw
            // makes it visible.
            graph->AddCommand(text);
            graph->Redraw();
        }
        break;
    }
    case MsgProfileParam21:
        // The selection page and the settings page have a preset choice each; both take the same
        // message so that they stay alike.
        UpdateChoiceFromMessage(LINSelectIds::PresetChoice, message);
        UpdateChoiceFromMessage(LINSettingsIds::PresetChoice, message);
        break;
    case MsgProfileParam22:
        // Values -3 and -2 select item 1; any other, such as -1 or 0, selects item 0.
        ControlAccessor(this, LINSaveIds::SizeChoice).SetSelection(value == -3 || value == -2 ? 1 : 0);
        break;
    case MsgProfileParam23:
        // Values other than 0, 2 and 4 leave the format as it is.
        if (value == 0 || value == 2)
            ControlAccessor(this, LINSaveIds::FormatChoice).SetSelection(0);
        else if (value == 4)
            ControlAccessor(this, LINSaveIds::FormatChoice).SetSelection(1);
        break;
    case MsgProfileParam27:
        ControlAccessor(this, LINSaveIds::NameField).SetString(text);
        break;
    case MsgLinearizeParam1:
        // This is a second source for the name field, and it counts only with value 1.
        if (value == 1)
            ControlAccessor(this, LINSaveIds::NameField).SetString(text);
        break;
    case MsgLinearizeParam2:
    case MsgLinearizeParam3:
    {
        // The cast gives null when the pane does not exist or is of another type; the message is
        // then dropped.
        auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindWindow(LINSelectIds::PatchesPane));
        if (!pane)
            break;
        // Painting is held back until the block ends, so that the mode and the data change in one
        // step.
        VDwxFreezeHelper freeze(pane);
        // Both check boxes are read afresh with each message, so the pane takes on their current
        // state along with the new data.
        pane->SetDisplayMode(ControlAccessor(this, LINSelectIds::FitWidthCheck).GetBool() ? 1 : 0);
        const bool showReference = ControlAccessor(this, LINSelectIds::ShowReferenceCheck).GetBool();
        if (message.Code == MsgLinearizeParam2)
        {
            // The reference appears only if the library's value is not 0 and the user has ticked
            // the box; the data is handed over either way.
            pane->SetShowReference(value != 0 && showReference);
            pane->SetReferenceData(text);
        }
        else
        {
            pane->SetPatchData(text, value);
            ClearStatusInfo(true);
        }
        break;
    }
    case MsgLinearizeParam5:
        if (value == 1)
        {
            // An item index from the library never makes more than a choice's worth of
            // placeholder items; the list commands are the accessor's negative indexes.
            const bool command = value2 == -1 || value2 == -2 || value2 == -3 || value2 == -5;
            // For example, -4 and kMaxChoiceItems itself are both ignored.
            if (command || (value2 >= 0 && value2 < kMaxChoiceItems))
                ControlAccessor(this, LINSettingsIds::CalcModeChoice).SetItemText(value2, text);
        }
        else if (value == 2)
        {
            const int n = text.ToInt();
            if (value2 == 0)
            {
                ControlAccessor choice(this, LINSettingsIds::CalcModeChoice);
                // The items must have arrived before the selection: with three items, 2 is
                // accepted and 3 is ignored.
                if (n >= 0 && n < choice.GetCount())
                    choice.SetSelection(n);
            }
            else if (value2 == 1)
            {
                // The number is brought into the slider's own range first; on a range of 0 to 100,
                // for instance, 120 would become 100.
                if (auto* slider = dynamic_cast<wxSlider*>(FindWindow(LINSettingsIds::ProtectLightsSlider)))
                    slider->SetValue(std::clamp(n, slider->GetMin(), slider->GetMax()));
                ControlAccessor(this, LINSettingsIds::ProtectLightsField).SetString(text);
            }
        }
        break;
    default:
        break;
    }
}
