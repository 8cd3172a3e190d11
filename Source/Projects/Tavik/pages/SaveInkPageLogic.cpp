/*
 * Connects the ink saving pages with the library. Simple values run through the binding and
 * availability tables, while OnMessage and OnSaveInkCommand handle those that need conversion or
 * touch several controls. Library messages are parsed and shown by the Show methods; user commands
 * are read from the controls and sent back in the same text forms. Ink limits are remembered
 * before they are written to a control, so that its echo is not sent as a change. The custom
 * exceptions text is kept in a member, shared by the message, the check box and the edit dialog.
 */
#include "pages/SaveInkPageLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "pages/VDwxStatusLine.h"

using namespace page_binding;

namespace
{
// Upper end of the ink limit that ParseBlackPoint returns; a text with 450 is shown as 400.
const int kMaxInkLimit = 400;

// The profile list only receives, because OnSaveInkCommand sends a selection itself, once as
// source and once as destination. The method box only sends, because OnMessage sets it from the
// library's value.
const PageBinding kRows[] = {
    ListOp(SIProfilesIds::ProfileCombo, MsgSourceProfile).WithFlags(ReceiveOnly),
    ListOp(SIProfilesIds::ProfileCombo, MsgDestinationProfile).WithFlags(ReceiveOnly),
    ClientValue(SIProfilesIds::ModeChoice, MsgProfileConfigurations),
    ClientValue(SIModeIds::ModeChoice, MsgProfileConfigurations),
    Check(SIModeIds::SharedCheck, MsgDeviceLinkSharedConfiguration),
    Index(SIModeIds::MethodRadioBox, MsgSaveInkMethod).WithFlags(SendOnly),
    Number(SIModeIds::InkSavingSlider, MsgDeviceLinkInkSaving).WithPartner(SIModeIds::InkSavingField),
    Number(SIModeIds::BlackStartSlider, MsgProfileBlackStart).WithPartner(SIModeIds::BlackStartField),
    Number(SIModeIds::BlackWidthSlider, MsgProfileBlackWidth).WithPartner(SIModeIds::BlackWidthField),
    Mapped(SISaveIds::SizeChoice, MsgProfileSize, MakeCodeMap(kProfileSizeCodes)),
    Mapped(SISaveIds::FormatChoice, MsgProfileFormat, MakeCodeMap(kProfileFormatCodes)),
    Text(SISaveIds::NameField, MsgProfileResultName),
};

// Rows with the same code are told apart by the sub number, as with the edit, delete and rename
// buttons of the configurations. The preserve and custom exceptions boxes have no row, since
// OnMessage handles their states and also clears them.
const Availability kAvail[] = {
    {MsgProfileBlackStart, kAnySub, {SIModeIds::BlackStartSlider, SIModeIds::BlackStartField}, false},
    {MsgProfileBlackWidth, kAnySub, {SIModeIds::BlackWidthSlider, SIModeIds::BlackWidthField}, false},
    {MsgCalculateSave,
     kAnySub,
     {SIProfilesIds::ModeChoice, SIModeIds::ModeChoice, SIProfilesIds::EditModeButton, MainIds::NextButton},
     true},
    {MsgProfileConfigurations, 0, {SIProfilesIds::EditModeButton}, true},
    {MsgProfileConfigurations, 2, {SIModeIds::DeleteButton}, false},
    {MsgProfileConfigurations, 3, {SIModeIds::RenameButton}, false},
    {MsgProfileMaxInk, kAnySub, {SIModeIds::MaxInkSlider, SIModeIds::MaxInkField}, false},
    {MsgDeviceLinkInkSaving, kAnySub, {SIModeIds::InkSavingSlider, SIModeIds::InkSavingField}, false},
    {MsgDeviceLinkSharedConfiguration, kAnySub, {SIModeIds::SharedCheck}, false},
    {MsgSaveInkTolerance,
     kAnySub,
     {SIModeIds::ToleranceSlider, SIModeIds::ToleranceField, SIModeIds::ToleranceLowLabel,
      SIModeIds::ToleranceHighLabel},
     false},
};

// The preserve boxes and their bits in 4282.
const struct
{
    int control;
    // The bits are independent of each other: a word of 5 ticks the first and the third box.
    int bit;
} kPreserve[] = {{SIModeIds::Preserve0BlackCheck, 1},
                 {SIModeIds::PreserveSkinTonesCheck, 2},
                 {SIModeIds::PreserveSecondariesCheck, 4}};

// The index is the item of the black point choice, and SendBlackPoint writes the same words for
// the same items. The order must match the control.
const char* const kBlackPointWords[] = {"Auto", "BalanceCMY", "Profile"};

// One decimal is enough for the half steps of the slider: 7 steps are 3.5.
VDString FormatTolerance(double tolerance)
{
    return VDString::Format("%.1f", tolerance);
}

// A decimal number as a user or the library writes it ("," as the point); 0 when it is none.
double ParseNumber(const VDString& text)
{
    // Conversion stops at the first character that does not belong to a number, so "300 " gives
    // 300. If nothing was read, the end pointer is still at the start. The words "inf" and "nan"
    // are numbers to strtod and are turned into 0 by the finite check.
    std::string number = text.c_str();
    std::replace(number.begin(), number.end(), ',', '.');
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    return end == number.c_str() || !std::isfinite(value) ? 0.0 : value;
}
} // namespace

namespace
{
// The profile is the link's source and destination both.
void OpenInkSavingProfile(const file_field::Row&, file_field::Opening& opening)
{
    const VDString path = opening.Path();
    if (path.IsEmpty())
        return;
    // The -1 stands where a selection from the list would send its index; the path names the
    // profile instead.
    opening.Send(MsgSourceProfile, -1, path);
    opening.Send(MsgDestinationProfile, -1, path);
}
} // namespace

// The static rows are built at the first call and outlive it. This local kRows hides the binding
// rows of the same name. The first row counts on the control whose id lies directly before that of
// the combo box.
file_field::Table SaveInkPageLogic::FileFields()
{
    using file_field::Field;
    static const file_field::Row kRows[] = {
        Field(SIProfilesIds::ProfileCombo - 1, MsgDestinationProfile, -1).Dropped(),
        Field(SIProfilesIds::ProfileCombo, MsgDestinationProfile, -1)
            .Recent("OutputProfiles NeedBlackChannel CMYK 4CLR 5CLR 6CLR 7CLR 8CLR 9CLR")
            .OpenedBy(OpenInkSavingProfile)
            .Profiles()
            .Dropped(),
        // Configuration sets.
        Field(SIProfilesIds::ModeLabel, MsgOpenFile).Dropped(),
        Field(SIProfilesIds::ModeChoice, MsgOpenFile).Dropped(),
        Field(SIModeIds::ModeLabel, MsgOpenFile).Dropped(),
        Field(SIModeIds::ModeChoice, MsgOpenFile).Dropped(),
    };
    return file_field::MakeTable(kRows);
}

Table SaveInkPageLogic::Bindings() const
{
    return MakeTable(kRows);
}

AvailabilityTable SaveInkPageLogic::Availabilities() const
{
    return MakeTable(kAvail);
}

// Splits a text such as "320 BalanceCMY" at the black point word: the part before it gives the
// limit 320, the word gives item 1. Without a known word the whole text is read as the number and
// the item stays 0. Fractions are cut off, so 299.9 becomes 299.
SaveInkPageLogic::BlackPoint SaveInkPageLogic::ParseBlackPoint(const VDString& text)
{
    BlackPoint result{0, 0};
    VDString number = text;
    const std::string whole = text.c_str();
    for (int word = 0; word < 3; ++word)
    {
        const size_t at = whole.find(kBlackPointWords[word]);
        if (at == std::string::npos)
            continue;
        result.blackPoint = word;
        number = VDString(whole.substr(0, at).c_str());
        break;
    }
    // Clamped as a double: a huge or negative number never reaches the integer conversion.
    const double ink = std::clamp(ParseNumber(number), 0.0, double(kMaxInkLimit));
    result.maxInk = int(ink);
    return result;
}

void SaveInkPageLogic::ShowBlackPoint(const VDString& text)
{
    const BlackPoint black = ParseBlackPoint(text);
    Control(SIModeIds::BlackPointChoice).SetInt(black.blackPoint);
    const VDString ink = VDString::Format("%d", black.maxInk);
    for (int id : {SIModeIds::MaxInkSlider, SIModeIds::MaxInkField})
    {
        // Remembered first, so that the control's echo of the change is no change.
        WorkflowPageHost::CheckControlValueChanged(id, ink);
        ShowNumber(&window, id, black.maxInk);
    }
    // The secondaries can be preserved only below a limit of 200: 199 enables the box, 200
    // disables it.
    EnableControl(SIModeIds::PreserveSecondariesCheck, black.maxInk < 200);
}

// Sends limit and black point together, whichever of the controls changed. For the slider and
// field, a number equal to the remembered one ends the call, which stops the echo of
// ShowBlackPoint. A change of the choice skips that check and takes the limit from the slider.
void SaveInkPageLogic::SendBlackPoint(int controlId)
{
    ControlAccessor choice = Control(SIModeIds::BlackPointChoice);
    if (controlId == SIModeIds::MaxInkSlider || controlId == SIModeIds::MaxInkField)
    {
        const VDString shown = VDString::Format("%d", Control(controlId).GetInt());
        if (!WorkflowPageHost::CheckControlValueChanged(controlId, shown))
            return;
        // A limit of the user's own is no longer the profile's.
        if (choice.GetInt() == 2)
            choice.SetInt(1);
    }
    const int value =
        Control(controlId == SIModeIds::MaxInkField ? SIModeIds::MaxInkField : SIModeIds::MaxInkSlider)
            .GetInt();
    if (controlId == SIModeIds::MaxInkSlider)
    {
        const VDString text = VDString::Format("%d", value);
        // The field's new number is remembered before it is written, so the field's own event is
        // not taken for another change.
        WorkflowPageHost::CheckControlValueChanged(SIModeIds::MaxInkField, text);
        ShowText(&window, SIModeIds::MaxInkField, text);
    }
    const int blackPoint = choice.GetInt();
    // Any item other than 0 and 1 sends "Profile". The result, such as "320 BalanceCMY", has the
    // form that ParseBlackPoint reads.
    const char* word = blackPoint == 0 ? "Auto" : blackPoint == 1 ? "BalanceCMY" : "Profile";
    Send(MsgProfileMaxInk, 0, VDString::Format("%d %s", value, word));
}

// With a slider from 0 to 10, a tolerance of 2.3 becomes 4.6 steps: the slider stands at 4, and
// the field still shows 2.3. A tolerance of 7 is limited to 10 steps and shown as 5.0. Without a
// slider the same range is assumed for the field.
void SaveInkPageLogic::ShowTolerance(double tolerance)
{
    auto* slider = dynamic_cast<wxSlider*>(window.FindWindow(SIModeIds::ToleranceSlider));
    const int low = slider ? slider->GetMin() : 0;
    const int high = slider ? slider->GetMax() : 10;
    // The slider counts half steps; the value is limited to its range before it becomes one.
    const double steps =
        std::clamp(std::isfinite(tolerance) ? tolerance * 2 : 0.0, double(low), double(high));
    if (slider)
        slider->SetValue(int(steps));
    ShowText(&window, SIModeIds::ToleranceField, FormatTolerance(steps / 2));
}

void SaveInkPageLogic::ShowPreserveBits(int64_t bits)
{
    for (const auto& box : kPreserve)
        Control(box.control).SetBool((bits & box.bit) != 0);
    if (auto* graph = dynamic_cast<VDwxGraphPane*>(window.FindWindow(SIModeIds::PreviewGraph)))
    {
        graph->ShowGrid(false);
        // The first preserve bit alone decides the picture. If the file is not found, the image is
        // left as it was and the pane is still redrawn.
        const char* picture = (bits & 1) ? "SampleSaveInk2.png" : "SampleSaveInk.png";
        if (wxFileExists(picture))
            graph->SetImage(picture);
        graph->Redraw();
    }
}

bool SaveInkPageLogic::OnMessage(const VDCommMessage& message)
{
    const VDString& text = message.Text;
    switch (message.Code)
    {
    case MsgCommandState:
    {
        // Value names the command whose state is reported. The text says on or off for the custom
        // exceptions; for the preserve boxes Value2 is used instead, as a mask of the usable ones.
        const bool on = text.ToInt() != 0;
        if (message.Value == MsgDeviceLinkCustomExceptions)
        {
            EnableControl(SIModeIds::CustomExceptionsCheck, on);
            EnableControl(SIModeIds::CustomExceptionsEditButton, on);
            if (!on)
                Control(SIModeIds::CustomExceptionsCheck).SetBool(false);
            return true;
        }
        if (message.Value == MsgSaveInkPreserveBits)
        {
            for (const auto& box : kPreserve)
            {
                const bool usable = (message.Value2 & box.bit) != 0;
                EnableControl(box.control, usable);
                // The boxes are read without regard to their enabled state when the bits are sent,
                // so an unusable box must be cleared to keep its bit out. A mask of 5 clears and
                // disables the second box.
                if (!usable)
                    Control(box.control).SetBool(false);
            }
            return true;
        }
        return false;
    }
    case MsgWindowCommand:
        if (wxWindow* sets = window.FindWindow(SIModeIds::ModeChoice))
        {
            // Freeze and Thaw must be paired. The flag makes sure that only a freeze done here is
            // undone, and a list that is already frozen is left to whoever froze it.
            if (text == "Freeze" && !sets->IsFrozen())
            {
                sets->Freeze();
                frozeSets = true;
            }
            else if (text == "Thaw" && frozeSets)
            {
                frozeSets = false;
                sets->Thaw();
            }
        }
        return true;
    case MsgProfileBlackPoint:
        if (message.Value == 1)
        {
            Control(SIModeIds::MaxInkNote).SetString(VDLanguage::Get()->GetText(text, text));
            if (wxWindow* note = window.FindWindow(SIModeIds::MaxInkNote))
                if (note->GetContainingSizer())
                    note->GetContainingSizer()->Layout();
        }
        return true;
    case MsgProfileMaxInk:
        ShowBlackPoint(text);
        return true;
    case MsgDeviceLinkCustomExceptions:
        if (message.Value == 1)
        {
            // The text is kept even if the option is off, so that ticking the box later can send
            // it.
            customExceptions = text;
            Control(SIModeIds::CustomExceptionsCheck).SetBool(message.Value2 != 0);
        }
        return true;
    case MsgSaveInkMethod:
        Control(SIModeIds::MethodRadioBox).SetInt(message.Value > 0 ? 1 : 0);
        return true;
    case MsgSaveInkPreserveBits:
        ShowPreserveBits(message.Value);
        return true;
    case MsgSaveInkTolerance:
        ShowTolerance(ParseNumber(text));
        return true;
    default:
        return false;
    }
}

bool SaveInkPageLogic::EditCustomExceptions(VDString& text)
{
    VDwxTavik3CustomExceptionsDlg dialog(&window, &text, true);
    return dialog.ShowModal() == wxID_OK;
}

bool SaveInkPageLogic::OnSaveInkCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    // From the profiles page this goes straight to the save page; the mode page is reached by its
    // edit button. On the save page it starts the calculation.
    case MainIds::NextButton:
    {
        const int page = host.GetCurrentPage();
        if (page == MainPages::SIProfiles || page == MainPages::SIMode)
            host.ShowPage(MainPages::SISave, host.GetModeFlags());
        else if (page == MainPages::SISave)
        {
            int flags = 0;
            // The flags are 0 while the report box is hidden, 2 when it is shown but clear, and
            // 10, that is 2 + 8, when it is ticked.
            if (Control(SISaveIds::ProfileReportCheck).IsShown())
                flags |= Control(SISaveIds::ProfileReportCheck).GetBool() ? 10 : 2;
            Send(MsgCalculateSave, 0, Control(SISaveIds::NameField).GetString(), flags);
        }
        return true;
    }
    case SIProfilesIds::EditModeButton:
        host.ShowPage(MainPages::SIMode, host.GetModeFlags());
        return true;
    case SIModeIds::RenameButton:
        RenameConfiguration(SIModeIds::ModeChoice);
        return true;
    case SIModeIds::DeleteButton:
        DeleteConfiguration(SIModeIds::ModeChoice);
        return true;
    case SIProfilesIds::ProfileCombo:
        // Typing in the field chooses nothing; a chosen entry is the profile for both sides.
        if (event.GetEventType() == wxEVT_COMBOBOX)
        {
            const int selected = Control(id).GetInt();
            Send(MsgSourceProfile, selected);
            Send(MsgDestinationProfile, selected);
        }
        return true;
    case SIModeIds::BlackPointChoice:
    case SIModeIds::MaxInkSlider:
    case SIModeIds::MaxInkField:
        SendBlackPoint(id);
        return true;
    case SIModeIds::ToleranceSlider:
    {
        // The slider counts half steps, so position 7 is sent as 3.5.
        const VDString tolerance = FormatTolerance(Control(id).GetInt() * 0.5);
        ShowText(&window, SIModeIds::ToleranceField, tolerance);
        Send(MsgSaveInkTolerance, 0, tolerance);
        return true;
    }
    case SIModeIds::ToleranceField:
    {
        const VDString tolerance = Control(id).GetString();
        Send(MsgSaveInkTolerance, 0, tolerance);
        auto* slider = dynamic_cast<wxSlider*>(window.FindWindow(SIModeIds::ToleranceSlider));
        // The text is sent and left as typed; only the slider is limited to its range. Limiting
        // before the conversion keeps a huge number from overflowing the int.
        if (slider)
            slider->SetValue(int(
                std::clamp(ParseNumber(tolerance) * 2, double(slider->GetMin()), double(slider->GetMax()))));
        return true;
    }
    case SIModeIds::Preserve0BlackCheck:
    case SIModeIds::PreserveSecondariesCheck:
    case SIModeIds::PreserveSkinTonesCheck:
    case SIModeIds::AvoidDotOnDotCheck:
    {
        // The word is built anew from all the boxes, so the library gets the full state and not
        // just the change.
        int bits = 0;
        for (const auto& box : kPreserve)
            if (Control(box.control).GetBool())
                bits |= box.bit;
        Send(MsgSaveInkPreserveBits, bits);
        return true;
    }
    case SIModeIds::CustomExceptionsCheck:
        // The text goes along whether the box is ticked or not; Value2 alone says if the option is
        // on.
        Send(MsgDeviceLinkCustomExceptions, 1, customExceptions, Control(id).GetBool() ? 1 : 0);
        return true;
    case SIModeIds::CustomExceptionsEditButton:
    {
        // The dialog works on a copy, so cancelling it leaves the stored text and the box
        // unchanged.
        VDString edited = customExceptions;
        if (!EditCustomExceptions(edited))
            return true;
        customExceptions = edited;
        // Confirming an empty text switches the option off, and any other text switches it on,
        // even if the box was clear before.
        Control(SIModeIds::CustomExceptionsCheck).SetBool(!edited.IsEmpty());
        Send(MsgDeviceLinkCustomExceptions, 1, edited, edited.IsEmpty() ? 0 : 1);
        return true;
    }
    case SISaveIds::EmbedProfilesCheck:
        Send(MsgProfileOptions, 3, VDString(), Control(id).GetBool() ? 3 : 0);
        return true;
    default:
        return false;
    }
}
