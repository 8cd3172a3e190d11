// The printer pages' messages and commands; the settings values of pages 8 and 9 and the
// further-processing options of page 11 are in PrinterSettingsLogic.cpp.
#include "pages/PrinterPageLogic.h"

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "VDColourSignatures.h"
#include "VDColorSpace.h"
#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxCmpColorPatchesPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/PrinterPageValues.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxLoadDialogs.h"
#include "shell/VDwxPrefs.h"

using namespace page_binding;

namespace
{

// Shared by the compression choices of pages 8 and 9, so both send the same codes. The codes do
// not rise with the items, so one cannot be computed from the other.
const MappedCode kCompression[] = {{0, 14, true}, {1, 10, true}, {2, 16, true}, {3, 28, true}, {4, 30, true}};

// Rows marked SendOnly carry the user's choice out only; what the library sends for them is shown
// by hand. The dot-on-dot row shares MsgProfileOptions with other options, so it is told apart by
// sub-index 7, the one OnMessage leaves unhandled for this table.
const PageBinding kRows[] = {
    ClientValue(ICCDataIds::SettingsChoice, MsgProfileConfigurations),
    ClientValue(ICCCMYKIds::ModeChoice, MsgProfileConfigurations),
    ClientValue(ICCReprofilerIds::SettingChoice, MsgProfileConfigurations),
    ClientValue(ICCRGBIds::ModeChoice, MsgProfileConfigurations),
    Text(ICCSaveIds::NameField, MsgProfileResultName),
    Mapped(ICCSaveIds::FormatChoice, MsgProfileFormat, MakeCodeMap(kProfileFormatCodes)),
    Mapped(ICCSaveIds::SizeChoice, MsgProfileSize, MakeCodeMap(kProfileSizeCodes)),
    // Any value the library names outside the table shows item 0 (written by hand).
    Mapped(ICCCMYKGeneralIds::CompressionChoice, MsgProfileGamutCompression, MakeCodeMap(kCompression))
        .WithFlags(SendOnly),
    Mapped(ICCRGBIds::CompressionChoice, MsgProfileGamutCompression, MakeCodeMap(kCompression))
        .WithFlags(SendOnly),
    Check(ICCBlackGenIds::AvoidDotOnDotCheck, MsgProfileOptions, Slot::Value2).WithSub(Slot::Value, 7),
};

// The second entry of a row is the sub-index it answers to, and kAnySub takes whatever comes.
// OnCommandState also applies this table itself for sub-indexes 5 and 7 of MsgProfileOptions, so
// those rows must stay even though that message has its own case there.
const Availability kAvailability[] = {
    {MsgProfileConfigurations, 0, {ICCDataIds::EditButton, ICCReprofilerIds::EditButton}, false},
    {MsgProfileConfigurations, 2, {ICCCMYKIds::DeleteButton, ICCRGBIds::DeleteButton}, false},
    // Page 9's rename button keeps its state: only page 8's follows.
    {MsgProfileConfigurations, 3, {ICCCMYKIds::RenameButton}, false},
    {MsgProfileBlackStart,
     kAnySub,
     {ICCBlackGenIds::BlackStartLabel, ICCBlackGenIds::BlackStartSlider, ICCBlackGenIds::BlackStartField},
     false},
    {MsgProfileBlackWidth,
     kAnySub,
     {ICCBlackGenIds::BlackWidthLabel, ICCBlackGenIds::BlackWidthSlider, ICCBlackGenIds::BlackWidthField},
     false},
    {MsgProfileIlluminantObserver,
     kAnySub,
     {ICCCMYKGeneralIds::Observer2Radio, ICCCMYKGeneralIds::Observer10Radio, ICCRGBIds::Observer2Radio,
      ICCRGBIds::Observer10Radio},
     false},
    {MsgProfileOptions,
     5,
     {ICCBlackGenIds::PureBlackCheck, ICCRGBIds::PureBlackCheck, ICCBlackGenIds::PureGrayCheck,
      ICCRGBIds::PureGrayCheck},
     false},
    {MsgProfileOptions, 7, {ICCBlackGenIds::AvoidDotOnDotCheck}, false},
};

namespace B = ICCBlackGenIds;
// Gives the shared ink code the control ids of page 8 together with the black point and ink limit
// texts that other pages show for the same values.
const InkControlIds kInkIds = BLACK_GEN_INK_IDS(
    B, {B::BlackPointNote, ICCRGBIds::BlackPointText, ICCReprofilerIds::BlackPointText},
    {ICCReprofilerIds::MaxInkValue, ICCReprofilerIds::MaxBlackInkValue, ICCReprofilerIds::MaxBlackValue});
} // namespace

PrinterPageLogic::PrinterPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow)
    : VDwxWorkflowPageLogic(host, workflow)
{
    UseInkChannels(kInkIds);
}

namespace
{
// A new measurement file clears the profile list's filter first.
void OpenMeasurementFile(const file_field::Row& row, file_field::Opening& opening)
{
    // The filter is cleared before the path is looked at, so it is gone even when the path turns
    // out empty and nothing is sent.
    if (auto* combo =
            dynamic_cast<VDwxFilteredComboBox*>(opening.Page().FindWindow(ICCDataIds::ProfileCombo)))
        combo->ClearFilter();
    const VDString path = opening.Path();
    if (!path.IsEmpty())
        opening.Send(row.code, row.value, path);
}

// The name of a profile the list shows with its match to the data in front ("78% | Press").
VDString ListedProfileName(const VDString& shown)
{
    // Zero is refused along with "not found": a name that begins with the mark has no number in
    // front of it and stays whole.
    const int bar = shown.Find("% | ");
    if (bar <= 0)
        return shown;
    // Only blanks and digits may stand before the mark. A profile really named "Press 50% | matt"
    // therefore keeps its full name.
    for (int i = 0; i < bar; ++i)
        if (shown.GetAt(i) != ' ' && (shown.GetAt(i) < '0' || shown.GetAt(i) > '9'))
            return shown;
    // Skips the four characters of the mark: in " 78% | Press" it is found at 3, so the name
    // starts at 7. This undoes the prefix that OnProfileListItem puts on, and the two formats must
    // change together.
    return shown.Mid(bar + 4);
}

// The profile chosen in the list, by its index and its name, with the reprofiling mode.
void OpenPrinterProfile(const file_field::Row& row, file_field::Opening& opening)
{
    // The match percentage is no part of a profile's name, so ListedProfileName is handed over to
    // take it off the listed texts.
    const int index = opening.Select(row.control, ListedProfileName);
    if (index != file_field::Opening::kNotSelected)
        opening.Send(row.code, index, ControlAccessor(&opening.Page(), row.control).GetString(),
                     (opening.ModeFlags() & WorkflowPageHost::kReprofilingMode) ? 1 : 0);
}
} // namespace

// A label is listed beside its choice with the same message, so a drop on either does the same.
// The profile list leaves out the measurement data that the load button's recent files include.
file_field::Table PrinterPageLogic::FileFields()
{
    using file_field::Field;
    // Settings files on the settings lists, measurement files on the data, light measurements
    // on the viewing conditions.
    static const file_field::Row kRows[] = {
        Field(ICCDataIds::LoadButton, MsgProfileMeasurementFile)
            .Recent("MeasurementData InputProfiles OutputProfiles DisplayProfiles")
            .OpenedBy(OpenMeasurementFile)
            .Dropped(),
        Field(ICCDataIds::ProfileCombo, MsgPrinterPageValue)
            .Recent("InputProfiles OutputProfiles DisplayProfiles")
            .OpenedBy(OpenPrinterProfile)
            .Profiles(),
        Field(ICCDataIds::SettingsLabel, MsgOpenFile).Dropped(),
        Field(ICCDataIds::SettingsChoice, MsgOpenFile).Dropped(),
        Field(ICCReprofilerIds::SettingLabel, MsgOpenFile).Dropped(),
        Field(ICCReprofilerIds::SettingChoice, MsgOpenFile).Dropped(),
        Field(ICCRGBIds::ModeLabel, MsgOpenFile).Dropped(),
        Field(ICCRGBIds::ModeChoice, MsgOpenFile).Dropped(),
        Field(ICCCMYKIds::ModeLabel, MsgOpenFile).Dropped(),
        Field(ICCCMYKIds::ModeChoice, MsgOpenFile).Dropped(),
        Field(ICCDataIds::PatchesPane, MsgProfileMeasurementFile).Dropped(),
        Field(ICCRGBIds::ViewingConditionChoice, MsgProfileIlluminantObserver, 1).Dropped(),
        Field(ICCRGBIds::ViewingConditionField, MsgProfileIlluminantObserver, 1).Dropped(),
        Field(ICCCMYKGeneralIds::ViewingConditionChoice, MsgProfileIlluminantObserver, 1).Dropped(),
        Field(ICCCMYKGeneralIds::ViewingConditionField, MsgProfileIlluminantObserver, 1).Dropped(),
    };
    return file_field::MakeTable(kRows);
}

Table PrinterPageLogic::Bindings() const
{
    return MakeTable(kRows);
}

AvailabilityTable PrinterPageLogic::Availabilities() const
{
    return MakeTable(kAvailability);
}

bool PrinterPageLogic::Checked(int id) const
{
    return Control(id).GetBool();
}

// A control is offered when it exists, is shown and is effectively enabled. The window is tested
// first, so a control that is not there ends the test before its state is asked for.
bool PrinterPageLogic::Offered(int id) const
{
    const ControlAccessor control = Control(id);
    return control.Window && control.IsShown() && control.IsEffectivelyEnabled();
}

// Read from the host at each call and not kept here, so a change of mode counts at once.
bool PrinterPageLogic::Reprofiling() const
{
    return (host.GetModeFlags() & WorkflowPageHost::kReprofilingMode) != 0;
}

// Gives -1 when the channel control is not there, which fails a test such as "at least 2" in the
// same way as a single channel does.
int PrinterPageLogic::ChannelCount() const
{
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(FindControl(ICCBlackGenIds::ChannelSelect));
    return channels ? channels->GetChannelCount() : -1;
}

// ---- Library to pages ----

bool PrinterPageLogic::OnMessage(const VDCommMessage& message)
{
    // Ink messages are tried first. MsgCommandState is kept out because its own code says nothing
    // of the control meant: that code is in Value, and OnCommandState sorts it out.
    if (message.Code != MsgCommandState && OnInkMessage(message))
        return true;
    switch (message.Code)
    {
    case MsgCommandState:
        return OnCommandState(message);
    case MsgWindowCommand:
        OnWindowCommand(message);
        return true;
    case MsgProfileListItem:
        OnProfileListItem(message);
        return true;
    case MsgPrinterPageValue:
        // An index outside the list selects nothing but still counts as handled. The name for the
        // host is read back after the selection, so it is the text the list shows.
        if (message.Value >= 0 &&
            message.Value < ControlAccessor(&window, ICCDataIds::ProfileCombo).GetCount())
        {
            ControlAccessor combo(&window, ICCDataIds::ProfileCombo);
            combo.SetInt(int(message.Value));
            host.SetReprofilingSourceName(combo.GetString());
        }
        return true;
    case MsgStatusText:
        OnStatusText(message);
        return true;
    case MsgProfileReferencePatches:
    case MsgProfileMeasuredPatches:
        OnPatchData(message);
        return true;
    case MsgProfileMeasurementFile:
    {
        ControlAccessor(&window, ICCDataIds::DataNameText).SetString(message.Text, 2);
        // The text is the name of the loaded data, so an empty one means there is nothing to
        // remove.
        Control(ICCDataIds::RemoveButton).Enable(!message.Text.IsEmpty());
        // Measurement data takes the place of a chosen profile as the source, so the host's source
        // name is emptied until a profile is selected again.
        if (Reprofiling())
            host.SetReprofilingSourceName(VDString());
        return true;
    }
    // Both codes show the percentage; OnProfileMatch looks at the code again, as only
    // MsgProfileMatch may change the selection.
    case MsgProfileMatchResult:
    case MsgProfileMatch:
        OnProfileMatch(message);
        return true;
    case MsgPrinterPageUpdate:
        host.DrawReprofilerMatch(message.Text);
        return true;
    case MsgGamutGraph2D:
        OnReprofilerCurves(message);
        return true;
    case MsgProfileOptions:
        OnFollowupValue(message);
        // Sub-index 7 goes on to the table; 5 and the option states are written here.
        return message.Value != 7;
    default:
        return OnSettingsValue(message);
    }
}

bool PrinterPageLogic::OnCommandState(const VDCommMessage& message)
{
    // In a state message Text holds the state as a number, Value the code of the message whose
    // controls are meant, and Value2 its sub-index where there is one.
    const bool on = message.Text.ToInt() != 0;
    switch (message.Value)
    {
    case MsgCalculateSave:
    {
        // The host can refuse what the library allows. Its answer about the next button then holds
        // for the whole group, so the settings choices and edit buttons are disabled with it.
        const bool enable = on && host.CanEnableControl(MainIds::NextButton, on);
        for (int id : {ICCDataIds::FitWidthCheck, ICCDataIds::ShowReferenceCheck, ICCDataIds::SettingsChoice,
                       ICCReprofilerIds::SettingChoice, ICCDataIds::EditButton, ICCReprofilerIds::EditButton})
            EnableControl(id, enable);
        // The channel settings button is touched only when there are at least two channels;
        // otherwise this message leaves its state alone.
        if (ChannelCount() >= 2)
            EnableControl(ICCBlackGenIds::ChannelSettingsButton, enable);
        EnableControl(MainIds::NextButton, enable);
        return true;
    }
    case MsgProfileOptions:
    {
        // Sub-indexes 5 and 7 have rows in the availability table, which is applied here because
        // this case reports the message as handled. The other options go to OnFollowupState.
        if (message.Value2 == 5 || message.Value2 == 7)
        {
            page_binding::ApplyAvailability(Availabilities(), message,
                                            [this](int id, bool enable, bool) { EnableControl(id, enable); });
        }
        else
            OnFollowupState(int(message.Value2), on);
        LayOutSavePage();
        return true;
    }
    case MsgProfileBlackGeneration:
    {
        EnableControl(ICCBlackGenIds::ModeLabel, on);
        EnableControl(ICCBlackGenIds::ModeChoice, on);
        // The amount controls need both the library's permission and GCR as the chosen mode. With
        // MinK chosen they stay disabled even when the mode choice itself is enabled.
        const bool gcr = on && Control(ICCBlackGenIds::ModeChoice).GetInt() == printer_values::kGCR;
        for (int id : {ICCBlackGenIds::GCRLabel, ICCBlackGenIds::GCRSlider, ICCBlackGenIds::GCRField})
            EnableControl(id, gcr);
        return true;
    }
    case MsgProfileBrightenerCompensation:
    case MsgProfileMeasurementCorrection:
        ShowCorrectionUsed(int(message.Value), on);
        return true;
    case MsgProfileMultiColorMode:
        EnableControl(ICCBlackGenIds::MultiColorLabel, on);
        EnableControl(ICCBlackGenIds::MultiColorChoice, on);
        ShowChannelArea();
        return true;
    case MsgProfileBlackPoint:
    case MsgProfileMaxInk:
    case MsgProfileMaxBlackInk:
    case MsgProfileChannelMaxBlack:
        // The ink code's own answer is returned, so a state it does not take can still reach the
        // table.
        return OnInkState(int32_t(message.Value), on);
    case MsgProfileBlackPreview:
        EnablePreview(int(message.Value2), on);
        return true;
    default:
        // 4141 (shared busy state and the table), 4126, 4127, 4150: the table.
        return false;
    }
}

void PrinterPageLogic::OnWindowCommand(const VDCommMessage& message)
{
    // Only the page number is remembered here; the edit buttons use it later to open the settings.
    // Every colour space other than RGB leads to page 8. The return keeps this command away from
    // the mode choice below.
    if (message.Text == "TavikPrinterColorSpace")
    {
        modePage = message.Value == VDColourSignature::Rgb ? MainPages::ICCRGBMode : MainPages::ICCCMYKMode;
        return;
    }
    // Freeze and Thaw mean the mode choice of the page in front: the RGB one on page 9, the CMYK
    // one on any other page.
    const int choiceId =
        host.GetCurrentPage() == MainPages::ICCRGBMode ? ICCRGBIds::ModeChoice : ICCCMYKIds::ModeChoice;
    if (auto* choice = dynamic_cast<wxChoice*>(FindControl(choiceId)))
    {
        if (message.Text == "Freeze")
        {
            // A choice frozen by someone else stays theirs to thaw.
            frozeModeChoice = !choice->IsFrozen();
            if (frozeModeChoice)
                choice->Freeze();
        }
        else if (message.Text == "Thaw" && frozeModeChoice)
        {
            // The flag is dropped even if the choice has been thawed meanwhile. The test after it
            // is needed because wxWidgets asserts on a Thaw without a matching Freeze.
            frozeModeChoice = false;
            if (choice->IsFrozen())
                choice->Thaw();
        }
    }
    // Busy cursor calls nest in wxWidgets. The test keeps a repeated begin from adding a level, so
    // a single end is enough to bring the normal cursor back.
    if (message.Text == "BeginBusyCursor" && !wxIsBusy())
        wxBeginBusyCursor();
    else if (message.Text == "EndBusyCursor" && wxIsBusy())
        wxEndBusyCursor();
}

void PrinterPageLogic::OnProfileListItem(const VDCommMessage& message)
{
    VDString text = message.Text;
    // The match is shown only when reprofiling, and only on real items: separators and empty texts
    // stay as they are. A match of 7 turns "Press" into "  7% | Press". The upper bound also keeps
    // the cast to int from losing digits.
    if (!text.IsEmpty() && message.Value >= 0 && Reprofiling() && !IsSeparatorItem(text) &&
        message.Value2 >= 0 && message.Value2 <= 100000)
        text = VDString::Format("%3d%% | ", int(message.Value2)) + text;
    ControlAccessor(&window, ICCDataIds::ProfileCombo).SetItemText(message.Value, text, VDString());
}

void PrinterPageLogic::OnStatusText(const VDCommMessage& message)
{
    ControlAccessor counter(&window, ICCDataIds::PatchCounter);
    switch (message.Value)
    {
    case 0:
        counter.SetString(message.Text);
        break;
    case 1:
        // The second number is added only to a first one that is already shown: "120" followed by
        // 240 reads "120 / 240". Value 0 must therefore come before value 1, and it also starts
        // the text afresh.
        if (!counter.GetString().IsEmpty())
            counter.SetString(counter.GetString() + " / " + message.Text);
        break;
    case 2:
        Control(ICCDataIds::Result1Label).SetString(message.Text + ":");
        // Taken from the name as it came, without the colon that is added for the label.
        colourSpace = uint32_t(VDColorSpaceFromName(message.Text, 0));
        break;
    case 3:
        Control(ICCDataIds::Result2Label).SetString(message.Text + ":");
        break;
    case 4:
        Control(ICCDataIds::Result1Value).SetString(message.Text);
        break;
    case 5:
        Control(ICCDataIds::Result2Value).SetString(message.Text);
        break;
    default:
        // An unknown value changes no text, so the layout below is skipped.
        return;
    }
    LayOut(ICCDataIds::PatchCounter);
}

void PrinterPageLogic::OnPatchData(const VDCommMessage& message)
{
    auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindControl(ICCDataIds::PatchesPane));
    if (!pane)
        return;
    // Clicks on the patches go to the object the patches are of.
    if (message.TargetId != 0)
        pane->VDCommObject::SetId(message.TargetId);
    // Stands before the first change to the pane and lasts until the function returns, so it
    // covers both the reference and the measured branch.
    VDwxFreezeHelper freeze(pane);
    pane->SetDisplayMode(Checked(ICCDataIds::FitWidthCheck) ? 1 : 0);
    if (message.Code == MsgProfileReferencePatches)
    {
        // The reference appears only if the library asks for it and the user has the box checked.
        // The data is set in either case.
        pane->SetShowReference(message.Value != 0 && Checked(ICCDataIds::ShowReferenceCheck));
        pane->SetReferenceData(message.Text);
        return;
    }
    // The layout is bounded by the pane; a value beyond an int empties it.
    int layout = 0;
    if (!FitsInt(message.Value, layout))
        layout = 0;
    pane->SetPatchData(message.Text, layout);
    // Reached for measured patches only; reference patches have returned above and leave the
    // status information as it is.
    host.ClearStatusInfo(true);
}

void PrinterPageLogic::OnProfileMatch(const VDCommMessage& message)
{
    // The values are 64 bits wide while the format takes ints, so they are clamped. This affects
    // the log line only.
    VDDebugPrintf(kVDDebugVerbose, "Profile match result: %d%% -> %d. %s",
                  int(ClampToInt(message.Value2, -1000000, 1000000)),
                  ClampToInt(message.Value, -1000000, 1000000), message.Text.c_str());
    // A percentage that does not fit an int leaves the text shown before.
    int percent = 0;
    if (FitsInt(message.Value2, percent))
        Control(ICCReprofilerIds::MatchValue).SetString(VDString::Format("%d%%", percent));
    // MsgProfileMatchResult ends here, with the percentage shown and the list untouched.
    if (message.Code != MsgProfileMatch)
        return;
    // Only an item of the list is selected and confirmed: a match the list does not hold
    // would tell the library of a profile that the user cannot see.
    ControlAccessor combo(&window, ICCDataIds::ProfileCombo);
    if (message.Value < 0 || message.Value >= combo.GetCount())
        return;
    // The library is told with the same message and mode value as for a pick by the user, but
    // without the name: the index alone identifies the item here.
    combo.SetInt(int(message.Value));
    Send(MsgPrinterPageValue, message.Value, VDString(), Reprofiling() ? 1 : 0);
}

void PrinterPageLogic::OnReprofilerCurves(const VDCommMessage& message)
{
    auto* graph = dynamic_cast<VDwxGraphPane*>(FindControl(ICCReprofilerIds::GraphPane));
    if (!graph)
        return;
    // Value is a command: -1 empties the graph and sets its range again, -2 adds one drawing
    // command, and anything else is ignored. Commands add up, so a new set of curves has to begin
    // with -1.
    if (message.Value == -1)
    {
        graph->Clear();
        graph->SetRange(-120, 0, 120, 120);
    }
    else if (message.Value == -2)
    {
        graph->AddCommand(message.Text);
        graph->Refresh(false);
    }
}

// ---- Pages to library ----

bool PrinterPageLogic::OnPrinterProfileCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    case MainIds::NextButton:
        Next();
        return true;
    case ICCDataIds::LoadButton:
        LoadMeasurementFile();
        return true;
    case ICCDataIds::MeasureButton:
        Send(MsgPageAction);
        return true;
    case ICCDataIds::RemoveButton:
        // The measurements are cleared first; the file message without a name then follows.
        Send(MsgProfileClearMeasurements);
        Send(MsgProfileMeasurementFile);
        return true;
    case ICCDataIds::EditButton:
    case ICCReprofilerIds::EditButton:
        // Opens the page last named by the TavikPrinterColorSpace command, or page 8 if none has
        // come.
        host.ShowPage(modePage, host.GetModeFlags());
        return true;
    case ICCDataIds::ProfileCombo:
        // An editable combo box also raises events while the user types. Only a pick from the list
        // is sent on; the others are taken as handled, so typing chooses no profile.
        if (event.GetEventType() == wxEVT_COMBOBOX)
        {
            ControlAccessor combo(&window, id);
            Send(MsgPrinterPageValue, combo.GetInt(), combo.GetString(), Reprofiling() ? 1 : 0);
        }
        return true;
    case ICCDataIds::FitWidthCheck:
    case ICCDataIds::ShowReferenceCheck:
    {
        const bool on = Checked(id);
        // The pane may be missing, but the preference below is stored all the same. OnPatchData
        // reads the boxes again when new data arrives, so the setting outlasts the data shown now.
        if (auto* pane = dynamic_cast<VDwxCmpColorPatchesPane*>(FindControl(ICCDataIds::PatchesPane)))
        {
            if (id == ICCDataIds::FitWidthCheck)
                pane->SetDisplayMode(on ? 1 : 0);
            else
                pane->SetShowReference(on);
            pane->Refresh();
        }
        VDwxPrefs().SetBool(id == ICCDataIds::FitWidthCheck ? "PrefsViewOptions/ICCFitWidthCheck"
                                                            : "PrefsViewOptions/ICCShowReferenceCheck",
                            on);
        return true;
    }
    case ICCRGBIds::RenameButton:
        RenameConfiguration(ICCRGBIds::ModeChoice);
        return true;
    case ICCCMYKIds::RenameButton:
        RenameConfiguration(ICCCMYKIds::ModeChoice);
        return true;
    case ICCRGBIds::DeleteButton:
        DeleteConfiguration(ICCRGBIds::ModeChoice);
        return true;
    case ICCCMYKIds::DeleteButton:
        DeleteConfiguration(ICCCMYKIds::ModeChoice);
        return true;
    case ICCBlackGenIds::ChannelSelect:
    case ICCBlackGenIds::ChannelSettingsButton:
    case ICCBlackGenIds::BlackPointChoice:
    case ICCBlackGenIds::MaxInkSlider:
    case ICCBlackGenIds::MaxInkField:
    case ICCBlackGenIds::MaxBlackInkSlider:
    case ICCBlackGenIds::MaxBlackInkField:
    case ICCBlackGenIds::MaxBlackSlider:
    case ICCBlackGenIds::MaxBlackField:
    case ICCRGBIds::BlackPointChoice:
        return OnInkCommand(event);
    case ICCSaveIds::ReprofilerDLCheck:
    case ICCSaveIds::MulticolorVariantsCheck:
    case ICCSaveIds::Variant3CLRCheck:
    case ICCSaveIds::Variant4CLRCheck:
    case ICCSaveIds::VariantCMYKXCheck:
    case ICCSaveIds::CMYKProfileCheck:
    case ICCSaveIds::PreviewProfileCheck:
        OnFollowupCommand(id);
        return true;
    default:
        // Returns what the settings code answers, so an id that nobody here knows is reported as
        // unhandled.
        return OnSettingsCommand(id);
    }
}

void PrinterPageLogic::Next()
{
    const int page = host.GetCurrentPage();
    const int mode = host.GetModeFlags();
    switch (page)
    {
    case 7:
        // Page 7 goes past the settings pages, which are reached by the edit buttons. The current
        // mode flags are passed along with each page change.
        host.ShowPage(Reprofiling() ? MainPages::ICCReprofiler : MainPages::ICCSave, mode);
        break;
    case 8:
    {
        auto* tabs = dynamic_cast<wxBookCtrlBase*>(FindControl(ICCCMYKIds::Notebook));
        const int tab = tabs ? tabs->GetSelection() : -1;
        // Next walks through the tabs before it leaves the page. With four tabs, tab 2 leads to
        // tab 3, and tab 3 leads to the save page. A missing notebook or no selection (-1) also
        // leads there.
        if (tabs && tab >= 0 && tab + 1 < int(tabs->GetPageCount()))
            tabs->SetSelection(size_t(tab + 1));
        else
            host.ShowPage(MainPages::ICCSave, mode);
        break;
    }
    case 9:
    case 10:
        host.ShowPage(MainPages::ICCSave, mode);
        break;
    case 11:
        Save();
        break;
    default:
        break;
    }
}

void PrinterPageLogic::Save()
{
    // Read once, so that both messages below describe the same state of the controls. Bit 0x10 is
    // the one FollowupFlagWord sets for the CMYK-only option.
    const int64_t flags = FollowupFlags();
    // Sent ahead of MsgCalculateSave, so the library has this option when it is asked to
    // calculate.
    Send(MsgProfileOptions, 4, (flags & 0x10) ? "CMYK" : "");
    Send(MsgCalculateSave, 0, Control(ICCSaveIds::NameField).GetString(), flags);
}

VDString PrinterPageLogic::ChooseMeasurementFile()
{
    return WxStringToPath(ChooseLoadFile(&window, VDwxLoadKinds::PrinterMeasurements));
}

void PrinterPageLogic::LoadMeasurementFile()
{
    // A cancelled dialog gives an empty path and sends nothing. The name text and the remove
    // button are not touched here; OnMessage sets them when MsgProfileMeasurementFile arrives.
    const VDString path = ChooseMeasurementFile();
    if (!path.IsEmpty())
        Send(MsgProfileMeasurementFile, 0, path);
}
