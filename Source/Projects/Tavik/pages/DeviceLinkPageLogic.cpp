/*
 * Connects the device-link pages with the library behind them, in both directions. Plain controls
 * are covered by the binding and availability tables; OnMessage, OnAvailability and
 * OnDeviceLinkCommand take the cases where controls depend on each other and return false for what
 * the tables handle. The black generation methods share blackMode, because mode and method travel
 * in separate messages and it can take both to name an item of the choice. Colour space names are
 * held back until OnBatchEnd, while the exception mask and the save flags are read from the boxes
 * at the moment of sending.
 */
#include "pages/DeviceLinkPageLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <wx/bookctrl.h>
#include <wx/event.h>
#include <wx/filefn.h>

#include "VDColorSpace.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDRenderingIntents.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "graph/VDwxColorPatchesExPane.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

using namespace page_binding;

namespace
{
namespace P = DLProfilesIds;
namespace R = DLRenderingIds;
namespace E = DLExceptionsIds;
namespace B = DLBlackGenIds;
namespace S = DLSaveIds;

// Has no entry in kIntents, so no code ever selects it and picking it sends no intent.
const int kSeparatorIntent = 4;

// The intent choices' items and the codes they send; item 4 is the separator.
const MappedCode kIntents[] = {{0, VDIntentCode(VDIntent::Perceptual), true},
                               {1, VDIntentCode(VDIntent::RelativeColorimetric), true},
                               {2, VDIntentCode(VDIntent::Saturation), true},
                               {3, VDIntentCode(VDIntent::AbsoluteColorimetric), true},
                               {5, VDIntentCode(VDIntent::DefaultCompression), true},
                               {6, VDIntentCode(VDIntent::BlackpointCompensation), true},
                               {7, VDIntentCode(VDIntent::AbsoluteCompression), true},
                               {8, VDIntentCode(VDIntent::MinimalCompression), true},
                               {9, VDIntentCode(VDIntent::MinimalRelativeCompression), true},
                               {10, VDIntentCode(VDIntent::MinimumWhiteCompression), true}};

// One message can feed two controls: MsgProfileAdvancedRendering carries the slider's number and,
// in Value2, the item of the choice beside it. The black control range is bound for sending only,
// because ShowControlRange has to read a negative value as "automatic" when one arrives.
const PageBinding kRows[] = {
    // Profiles.
    ListOp(P::SourceCombo, MsgSourceProfile),
    ListOp(P::DestinationCombo, MsgDestinationProfile),
    ClientValue(P::ModeChoice, MsgProfileConfigurations),
    ClientValue(DLModeIds::ModeChoice, MsgProfileConfigurations),
    Check(DLModeIds::MorvexCheck, MsgDeviceLinkSharedConfiguration),
    // Rendering.
    Index(R::ModeChoice, MsgDeviceLinkRenderingMode),
    Mapped(R::Intent1Choice, MsgDeviceLinkIntent, MakeCodeMap(kIntents)),
    Index(R::AdvancedChoice, MsgProfileAdvancedRendering, Slot::Value2),
    Number(R::AdvancedSlider, MsgProfileAdvancedRendering).WithPartner(R::AdvancedField),
    Number(R::GrayBalanceSlider, MsgProfileGrayBalance).WithPartner(R::GrayBalanceField),
    ListOp(R::AdditionalProfileCombo, MsgDeviceLinkCorrectionProfile),
    // Exceptions.
    Number(E::RangeSlider, MsgDeviceLinkExceptionRange).WithPartner(E::RangeField),
    Number(E::HighlightsSpin, MsgProfileFirstPrintedTone),
    Index(E::HighlightsChoice, MsgProfileFirstPrintedTone, Slot::Value2),
    // Black generation.
    Number(B::BlackStartSlider, MsgProfileBlackStart).WithPartner(B::BlackStartField),
    Number(B::BlackWidthSlider, MsgProfileBlackWidth).WithPartner(B::BlackWidthField),
    Number(B::InkSavingSlider, MsgDeviceLinkInkSaving).WithPartner(B::InkSavingField),
    Number(B::ControlRangeSlider, MsgDeviceLinkBlackRange)
        .WithPartner(B::ControlRangeField)
        .WithFlags(SendOnly),
    Check(B::CompensateTACCheck, MsgDeviceLinkCompensateTotalInk),
    Check(B::AvoidDotOnDotCheck, MsgProfileOptions, Slot::Value2).WithSub(Slot::Value, 7),
    // Save.
    Text(S::NameField, MsgProfileResultName),
    Mapped(S::FormatChoice, MsgProfileFormat, MakeCodeMap(kProfileFormatCodes)),
    Mapped(S::SizeChoice, MsgProfileSize, MakeCodeMap(kProfileSizeCodes)),
};

// OnAvailability sees each state message first and returns false for the codes that belong to
// these rows. A code listed here must not be answered with true there, or its row stops working.
const Availability kAvailabilities[] = {
    {MsgCalculateSave,
     kAnySub,
     {P::ModeChoice, DLModeIds::ModeChoice, P::EditButton, MainIds::NextButton},
     true},
    {MsgProfileConfigurations, 0, {P::EditButton}, false},
    {MsgProfileConfigurations, 2, {DLModeIds::DeleteButton}, false},
    {MsgProfileConfigurations, 3, {DLModeIds::RenameButton}, false},
    {MsgProfileConfigurations, -1, {P::ModeChoice, DLModeIds::ModeChoice}, false},
    {MsgProfileOptions, 7, {B::AvoidDotOnDotCheck}, false},
    {MsgProfileBlackStart, kAnySub, {B::BlackStartLabel, B::BlackStartSlider, B::BlackStartField}, false},
    {MsgProfileBlackWidth, kAnySub, {B::BlackWidthLabel, B::BlackWidthSlider, B::BlackWidthField}, false},
    {MsgDeviceLinkInkSaving, kAnySub, {B::InkSavingLabel, B::InkSavingSlider, B::InkSavingField}, false},
    {MsgProfileAdvancedRendering, kAnySub, {R::AdvancedChoice, R::AdvancedSlider, R::AdvancedField}, false},
    {MsgProfileMaxBlackInk, kAnySub, {B::MaxBlackInkLabel, B::MaxBlackInkSlider, B::MaxBlackInkField}, false},
    {MsgProfileGrayBalance, kAnySub, {R::GrayBalanceSlider, R::GrayBalanceField}, false},
    {MsgDeviceLinkIntent, kAnySub, {R::Intent1Choice}, false},
    {MsgDeviceLinkBlackRange,
     kAnySub,
     {B::ControlRangeLabel, B::ControlRangeAutoCheck, B::ControlRangeSlider, B::ControlRangeField},
     false},
    {MsgDeviceLinkExceptionRange, kAnySub, {E::RangeLabel, E::RangeSlider, E::RangeField}, false},
    {MsgDeviceLinkCompensateTotalInk, kAnySub, {B::CompensateTACCheck}, false},
    {MsgDeviceLinkSharedConfiguration, kAnySub, {DLModeIds::MorvexCheck}, false},
};

// The black generation choice: the mode each item sends, its method text and the black
// control range it proposes. Separators send the mode unchanged and nothing else.
struct BlackGeneration
{
    // Also the key for the translation; separators are put into the list untranslated.
    const char* text;
    int mode;           // -1: separator
    const char* method; // null: none; "": the GCR number
    // Sent and shown by OnBlackGenerationChoice only while the automatic box is off. The zeros of
    // the separators are not used, since that method returns before reading them.
    int range;
};
// The position of a row is the item's index in the choice. OnBlackGenerationMethod,
// OnBlackGenerationMode and ShowBlackGenerationPreview use these indices as plain numbers (8 is
// "Preserve Separation"), and OfferBlackGenerationMethods fills the list by index ranges, so
// inserting or moving a row means changing them too.
const BlackGeneration kBlackGenerations[] = {
    {"Destination Profile", 0, nullptr, 100},
    {"Destination Separation", 6, "Profile", 100},
    {"-----------------", -1, nullptr, 0},
    {"UCR", 6, "UCRSmooth", 100},
    {"GCR", 6, "", 100},
    {"MinK", 3, nullptr, 100},
    {"MaxK", 2, nullptr, 100},
    {"-----------------", -1, nullptr, 0},
    {"Preserve Separation", 1, nullptr, 80},
    {"Preserve Black", 10, nullptr, 80},
    {"-----------------", -1, nullptr, 0},
    {"Save Ink", 13, "", 80},
};
const int kBlackGenerationCount = int(sizeof(kBlackGenerations) / sizeof(kBlackGenerations[0]));
// This item and kSaveInkItem are the two rows with an empty method text, the ones that send the
// slider's number. The GCR row of controls is enabled for them alone when the user picks an item.
const int kGcrItem = 4;
const int kSaveInkItem = 11;

// Exceptions: the check boxes that stand for one bit each.
const struct
{
    int bit;
    int control;
} kExceptionBits[] = {
    {0, E::Black100Check},       {1, E::BlackOverprintCheck},  {2, E::GrayCheck},
    {4, E::CMY100Check},         {6, E::RGB100Check},          {7, E::WhiteCheck},
    {8, E::DuplexCheck},         {9, E::TriplexCheck},         {10, E::Black400Check},
    {14, B::PreserveBlackCheck}, {16, E::BorderClippingCheck}, {18, E::Black400ToBlackCheck},
    {26, E::MaxCMYCheck},        {27, E::MaxRGBCheck},         {30, E::PreserveTVICheck}};
// The box at index i belongs to the first bit of its group plus i: 20 to 22 for the primaries, 23
// to 25 for the secondaries. The order of the boxes must therefore follow the order of the bits.
const int kPrimaries[3] = {E::PrimaryCCheck, E::PrimaryMCheck, E::PrimaryYCheck};
const int kSecondaries[3] = {E::SecondaryMYCheck, E::SecondaryCYCheck, E::SecondaryCMCheck};
// The "all" bit of a group replaces its three single bits when every box is on; ExceptionsMask
// never sets both forms for one group.
const int kAllPrimariesBit = 5, kFirstPrimaryBit = 20;
const int kAllSecondariesBit = 12, kFirstSecondaryBit = 23;
const int kAnyExceptionBit = 19;
// Both bits are sent together, but one of them is enough for ShowExceptions to select the
// automatic setting.
const int32_t kAutomaticBits = (1 << 28) | (1 << 29);

bool HasBit(int64_t mask, int bit)
{
    return (mask >> bit) & 1;
}

// Relies on the layout ids from TriplexCheck to Black400ToBlackCheck being an unbroken run of
// exception boxes. Another control given an id in that range would have its commands answered by
// sending the exception mask.
bool IsExceptionControl(int id)
{
    return id == E::AutomaticRadio || id == E::CustomRadio ||
           (id >= E::TriplexCheck && id <= E::Black400ToBlackCheck) || id == B::PreserveBlackCheck;
}

const InkControlIds kInkIds = BLACK_GEN_INK_IDS(B, {B::BlackPointNote, 0, 0}, {0, 0, 0});

// The English text is both the key and the fallback, so an untranslated entry still shows readable
// words.
VDString Translated(const char* key)
{
    return VDLanguage::Get()->GetText(key, key);
}

bool SameText(const VDString& a, const char* b)
{
    // Compared in place: a refresh tests every method name, and a string made per test costs
    // more than the test.
    return a.CompareNoCase(b) == 0;
}
} // namespace

DeviceLinkPageLogic::DeviceLinkPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow)
    : VDwxWorkflowPageLogic(host, workflow)
{
    UseInkChannels(kInkIds);
}

// The labels of the source and destination lists are addressed as the list's id minus one, so each
// label's id must stay directly before that of its list in the layout.
file_field::Table DeviceLinkPageLogic::FileFields()
{
    using file_field::Field;
    // The labels beside the lists take drops as the lists do. A correction chosen among the recent
    // files, or loaded there, goes as a dropped one does: the library applies it or says why not.
    static const file_field::Row kRows[] = {
        Field(P::SourceCombo - 1, MsgSourceProfile, -1).Dropped(),
        Field(P::SourceCombo, MsgSourceProfile, -1)
            .Recent("InputProfiles OutputProfiles DisplayProfiles")
            .Profiles()
            .Dropped(),
        Field(P::DestinationCombo - 1, MsgDestinationProfile, -1).Dropped(),
        Field(P::DestinationCombo, MsgDestinationProfile, -1)
            .Recent("OutputProfiles DisplayProfiles")
            .Profiles()
            .Dropped(),
        Field(R::AdditionalProfileCombo, MsgDeviceLinkCorrectionProfile, -1)
            .Recent("AbstractProfiles DeviceLinkProfiles")
            .Profiles()
            .Corrections()
            .Dropped(),
        // Configuration sets.
        Field(P::ModeLabel, MsgOpenFile).Dropped(),
        Field(P::ModeChoice, MsgOpenFile).Dropped(),
        Field(DLModeIds::ModeLabel, MsgOpenFile).Dropped(),
        Field(DLModeIds::ModeChoice, MsgOpenFile).Dropped(),
    };
    return file_field::MakeTable(kRows);
}

Table DeviceLinkPageLogic::Bindings() const
{
    return MakeTable(kRows);
}

AvailabilityTable DeviceLinkPageLogic::Availabilities() const
{
    return MakeTable(kAvailabilities);
}

// Maps slider positions 0 to 100 onto -2 to -1: position 0 gives "-2.000000", 50 gives "-1.500000"
// and 100 gives "-1.000000". GcrPosition is the way back and drops the sign.
VDString DeviceLinkPageLogic::GcrText(int sliderValue)
{
    return VDString::Format("%f", sliderValue * 0.01 - 2);
}

// Turns a method name or number into a slider position. The names stand for 2, 1.5 and 1, which
// give positions 0, 50 and 100. A text that is no number reads as 0, falls outside the range and
// ends at position 0 as well.
int DeviceLinkPageLogic::GcrPosition(const VDString& text)
{
    double g;
    if (SameText(text, "GCR") || SameText(text, "GCRSmooth"))
        g = 2;
    else if (SameText(text, "GCR2Smooth") || SameText(text, "GCR2"))
        g = 1.5;
    else if (SameText(text, "GCRMaxSmooth") || SameText(text, "GCRMax"))
        g = 1;
    else
    {
        // The number travels as "%f" of a float: rounding gives back the position it came from.
        g = std::fabs(float(std::strtod(text.c_str(), nullptr)));
        // Written as a negated range test so that a NaN, for which both comparisons are false, is
        // replaced by 2 too.
        if (!(g >= 1 && g <= 2))
            g = 2;
    }
    // Position 29 travels as "-1.710000", and the float nearest to 1.71 lies slightly above it, so
    // the result is about 28.999996. Cutting off the fraction would move the slider to 28.
    return int(std::lround(200 - 100 * g));
}

bool DeviceLinkPageLogic::OnMessage(const VDCommMessage& message)
{
    // State messages carry the code they talk about in Value, so they are split off before
    // anything switches on the message's own code.
    if (message.Code == MsgCommandState)
        return OnAvailability(message);
    if (ink->HandleMessage(message))
    {
        // The same rule as for the black point in OnAvailability, applied after the ink handling
        // has had the message: the maximum black controls need a Value2 of 1 and a black point
        // choice that is not on item 4.
        if (message.Code == MsgProfileBlackPoint && message.Value != 1 && message.Value != 2 &&
            message.Value != 4)
        {
            EnableMaxBlackControls(message.Value2 == 1 && Control(B::BlackPointChoice).GetInt() != 4);
        }
        return true;
    }
    switch (message.Code)
    {
    case MsgSourceProfile:
    case MsgDestinationProfile:
    {
        ReceiveBound(message);
        int space = 0;
        const int side = message.Code == MsgSourceProfile ? 0 : 1;
        // The range is tested before the cast, because a larger number cut down to 32 bits could
        // pass for a valid colour space. A value that names no space gives an empty label.
        spaceNames[side] = message.Value2 > 0 && message.Value2 <= UINT32_MAX &&
                                   VDIsColorSpace(space = int(uint32_t(message.Value2)))
                               ? VDColorSpaceName(space, 0)
                               : VDString();
        // The label itself is written in OnBatchEnd, so several profile messages in a row cost at
        // most one new layout for each label when the batch ends.
        spaceNamesPending[side] = true;
        FinishBatchLater();
        return true;
    }
    case MsgWindowCommand:
        if (auto* list = dynamic_cast<wxWindow*>(FindControl(DLModeIds::ModeChoice)))
        {
            // wxWidgets counts freezes, and each needs its own Thaw. A list that is already frozen
            // is left alone, and frozeList stays false so that the matching "Thaw" message does
            // not end somebody else's freeze.
            if (message.Text == "Freeze" && !list->IsFrozen())
            {
                list->Freeze();
                frozeList = true;
            }
            else if (message.Text == "Thaw" && frozeList)
            {
                frozeList = false;
                // The flag is cleared first and the state tested again, since thawing a window
                // that is not frozen is an error in wxWidgets.
                if (list->IsFrozen())
                    list->Thaw();
            }
        }
        return true;
    case MsgProfileBlackGeneration:
        OnBlackGenerationMethod(message);
        return true;
    case MsgDeviceLinkBlackGeneration:
        OnBlackGenerationMode(message.Value);
        return true;
    case MsgDeviceLinkMergeIntent:
    {
        ReceiveBound(message);
        int code;
        // A code that does not fit an int or has no entry in kIntents leaves the second intent as
        // it is; the merge number below is shown all the same.
        if (FitsInt(message.Value, code))
            for (const MappedCode& entry : kIntents)
                if (entry.code == code)
                    Control(R::Intent2Choice).SetInt(entry.item);
        ShowNumber(&window, R::MergeSlider, message.Text.ToInt());
        ShowText(&window, R::MergeField, message.Text);
        return true;
    }
    case MsgDeviceLinkExceptionMask:
        ShowExceptions(message.Value);
        return true;
    case MsgDeviceLinkBlackRange:
        ShowControlRange(message.Value);
        return true;
    case MsgProfileFirstPrintedTone:
        ReceiveBound(message);
        ShowFirstPrintedTone();
        return true;
    case MsgProfileMultiColorMode:
        ShowMultiColor(message);
        return true;
    case MsgDeviceLinkPatchData:
        ShowExceptionPatches(message);
        return true;
    case MsgDeviceLinkCorrectionProfile:
        // The plain word "None" for entry 0 is replaced by the wording in the user's language.
        // Other list operations go through the binding row.
        if (message.Value == 0 && message.Text == "None")
            Control(R::AdditionalProfileCombo)
                .SetItemText(0, VDLanguage::Get()->GetText("DLNoCorrection", "None"));
        else
            ReceiveBound(message);
        return true;
    case MsgDeviceLinkG7Correction:
        Control(R::G7Check).SetBool(message.Text == "G7");
        return true;
    case MsgDeviceLinkGraph:
        if (auto* pane = dynamic_cast<VDwxGraphPane*>(FindControl(R::GraphPane)))
            pane->AddCommand(message.Text);
        return true;
    case MsgProfileBlackPreview:
        ShowBlackGenerationPreview(message.Text);
        return true;
    case MsgCalculateSave:
        return true;
    default:
        return false;
    }
}

// Value holds the code whose state is reported and Value2 its sub-index. The text is usually a
// number where anything but 0 means available; for the exception mask it is a set of bits.
// Returning false passes the message on to the availability table.
bool DeviceLinkPageLogic::OnAvailability(const VDCommMessage& message)
{
    const bool state = message.Text.ToInt() != 0;
    switch (message.Value)
    {
    case MsgProfileOptions:
    {
        // These three boxes are hidden or shown instead of being greyed. CalculateAndSave later
        // tests their visibility to decide whether they count.
        const struct
        {
            int64_t sub;
            int control;
        } shown[] = {{3, S::EmbedProfilesCheck}, {6, S::ReprofilerReportCheck}, {8, S::PreviewProfileCheck}};
        for (const auto& entry : shown)
            if (entry.sub == message.Value2)
            {
                wxWindow* control = FindControl(entry.control);
                // Show returns true only when the visibility really changed, so an unchanged state
                // causes no new layout.
                if (control && control->Show(state))
                    LayOut(entry.control);
            }
        return false; // sub-index 7 is the table's
    }
    case MsgProfileBlackGeneration:
    {
        const int item = Control(B::ModeChoice).GetInt();
        // Being available is not enough: the number means something only for the two items that
        // send it, so the row stays disabled for the others.
        EnableGcrRow(state && (item == kGcrItem || item == kSaveInkItem));
        return true;
    }
    case MsgProfileBlackPoint:
        for (int id : {B::BlackPointLabel, B::BlackPointChoice, B::CustomLabel})
            EnableControl(id, state);
        if (auto* custom = dynamic_cast<VDwxCustomBlackPointControl*>(FindControl(B::CustomBlackPoint)))
            if (custom->GetMode() != Control(B::BlackPointChoice).GetInt())
                custom->SetMode(Control(B::BlackPointChoice).GetInt());
        EnableMaxBlackControls(message.Value2 == 1 && Control(B::BlackPointChoice).GetInt() != 4);
        // Comes last because the rule reads whether the black point choice is enabled, which the
        // loop above has just set.
        ApplyChannelRule();
        return true;
    case MsgProfileMaxInk:
        for (int id : {B::MaxInkLabel, B::MaxInkSlider, B::MaxInkField})
            EnableControl(id, state);
        // Item 1 is named after what it can do: "Balance-CMY" while the ink limit is available,
        // otherwise "Neutral". The count is tested first because the item has to exist before it
        // can be renamed.
        if (Control(B::BlackPointChoice).GetCount() > 1)
            Control(B::BlackPointChoice)
                .SetItemText(1, state ? VDLanguage::Get()->GetText("Balance-CMY", "Balance-CMY")
                                      : VDLanguage::Get()->GetText("Neutral", "Neutral"));
        return true;
    case MsgProfileMultiColorMode:
        EnableControl(B::MultiColorLabel, state);
        EnableControl(B::MultiColorChoice, state);
        ApplyChannelRule();
        return true;
    case MsgDeviceLinkBlackGeneration:
        EnableControl(B::ModeLabel, state);
        EnableControl(B::ModeChoice, state);
        // Value2 tells which set of methods to offer, so the list itself can grow or shrink here,
        // not just its enabled state.
        OfferBlackGenerationMethods(message.Value2);
        return true;
    case MsgDeviceLinkMergeIntent:
    {
        EnableControl(R::Intent2Choice, state);
        // Merging needs two different intents. With the same item in both choices the slider and
        // field stay disabled even though the second choice is available.
        const bool merge = state && Control(R::Intent1Choice).GetInt() != Control(R::Intent2Choice).GetInt();
        EnableControl(R::MergeSlider, merge);
        EnableControl(R::MergeField, merge);
        return true;
    }
    case MsgDeviceLinkExceptionMask:
        // The text is a mask here, with one bit for each exception that may be used.
        EnableDeviceLinkExceptions(message.Text.ToInt());
        return true;
    default:
        return false;
    }
}

// Returns true when the command is finished here, and false when the binding row of the control
// still has to send its value. Cases that return false only adjust other controls first.
bool DeviceLinkPageLogic::OnDeviceLinkCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == MainIds::NextButton)
    {
        OnNext();
        return true;
    }
    if (IsExceptionControl(id))
    {
        OnExceptionBox(id);
        return true;
    }
    switch (id)
    {
    case P::EditButton:
        host.ShowPage(MainPages::DLMode, host.GetModeFlags());
        return true;
    case P::SourceCombo:
    case P::DestinationCombo:
    case R::AdditionalProfileCombo:
        // Only a selection from the list goes on to the bindings; other events of these boxes,
        // such as typing, end here.
        return event.GetEventType() != wxEVT_COMBOBOX && event.GetEventType() != wxEVT_CHOICE;
    case DLModeIds::RenameButton:
        RenameConfiguration(DLModeIds::ModeChoice);
        return true;
    case DLModeIds::DeleteButton:
        DeleteConfiguration(DLModeIds::ModeChoice);
        return true;
    case S::EmbedProfilesCheck:
        Send(MsgProfileOptions, 3, VDString(), Control(id).GetBool() ? 3 : 0);
        return true;
    // Clicking these boxes sends nothing. Their state is collected by CalculateAndSave.
    case S::ProfileReportCheck:
    case S::ReprofilerReportCheck:
    case S::PreviewProfileCheck:
        return true;
    case R::ModeChoice:
    {
        // Item 0 leaves the intents and their settings to the user; any other mode disables them.
        // The index itself is still sent, through the binding, because the case returns false.
        const bool custom = Control(id).GetInt() == 0;
        for (int control :
             {R::Intent1Choice, R::Intent2Choice, R::MergeSlider, R::MergeField, R::AdvancedChoice,
              R::AdvancedSlider, R::AdvancedField, R::GrayBalanceSlider, R::GrayBalanceField})
            Control(control).Enable(custom);
        return false;
    }
    case R::Intent2Choice:
    case R::MergeSlider:
    case R::MergeField:
        SendMerge(id);
        return true;
    case R::G7Check:
        Send(MsgDeviceLinkG7Correction, 0, Control(id).GetBool() ? "G7" : "");
        return true;
    case E::HighlightsChoice:
    case E::HighlightsSpin:
        ShowFirstPrintedTone();
        return false;
    case B::MultiColorChoice:
    {
        // Modes 5 and 6 have no item, so items from 5 on are two behind their mode: item 4 sends 4
        // and item 5 sends 7. Without a selection the item is negative and nothing is sent.
        // ShowMultiColor does the reverse.
        const int item = Control(id).GetInt();
        if (item >= 0)
            Send(MsgProfileMultiColorMode, item >= 5 ? item + 2 : item);
        return true;
    }
    case B::ModeChoice:
        OnBlackGenerationChoice();
        return true;
    case B::ImportButton:
        Send(MsgDeviceLinkBlackGeneration, -1);
        return true;
    case B::GCRSlider:
    case B::GCRField:
    {
        const int value = Control(id).GetInt();
        // The partner is brought into line first, then the text is made from the slider. A number
        // typed into the field therefore takes the same path as a slider move.
        ShowNumber(&window, id == B::GCRSlider ? B::GCRField : B::GCRSlider, value);
        Send(MsgProfileBlackGeneration, 0, GcrText(Control(B::GCRSlider).GetInt()));
        return true;
    }
    case B::ControlRangeAutoCheck:
        OnControlRangeAuto();
        return true;
    case B::ControlRangeSlider:
    case B::ControlRangeField:
        // Slider and field are disabled while the range is automatic, and events they raise then,
        // for instance from the field being cleared, must not be sent as a range. Enabled, they
        // are left to the binding.
        return !Control(id).IsEnabled();
    case B::ChannelSelect:
    case B::BlackPointChoice:
    case B::MaxInkSlider:
    case B::MaxBlackInkSlider:
    case B::MaxBlackSlider:
        // A change of text alone does not update the black settings; it is swallowed here.
        if (event.GetEventType() != wxEVT_TEXT)
            host.UpdateBlackSettings(id);
        return true;
    case B::MaxInkField:
    case B::MaxBlackInkField:
    case B::MaxBlackField:
        return true; // passed on by Enter or when the field is left
    case B::ChannelSettingsButton:
        ink->OpenChannelSettings(Control(B::MultiColorChoice).GetInt() == 5 ? 2 : 0, "DLChannelSettingsHelp");
        return true;
    default:
        return false;
    }
}

// Writes the colour space names that OnMessage stored, after the base class has finished its own
// part of the batch.
void DeviceLinkPageLogic::OnBatchEnd()
{
    VDwxWorkflowPageLogic::OnBatchEnd();
    const int labels[2] = {P::SourceSpaceText, P::DestinationSpaceText};
    for (int i = 0; i < 2; ++i)
    {
        if (!spaceNamesPending[i])
            continue;
        spaceNamesPending[i] = false;
        ControlAccessor label = Control(labels[i]);
        // Two profiles often share a colour space; the label is then left alone and the page is
        // not laid out again.
        if (label.GetString() != spaceNames[i])
        {
            label.SetString(spaceNames[i]);
            LayOut(labels[i]);
        }
    }
}

void DeviceLinkPageLogic::OnNext()
{
    const int page = host.GetCurrentPage();
    if (page == MainPages::DLProfiles)
        host.ShowPage(MainPages::DLSave, host.GetModeFlags());
    else if (page == MainPages::DLMode)
    {
        auto* tabs = dynamic_cast<wxBookCtrlBase*>(FindControl(DLModeIds::Notebook));
        // Steps through the tabs before leaving the page: with four tabs, selection 2 moves on to
        // 3, and from 3 the save page opens. A missing notebook counts as having no tab left.
        const int selection = tabs ? tabs->GetSelection() : -1;
        if (tabs && selection >= 0 && selection + 1 < int(tabs->GetPageCount()))
            tabs->SetSelection(size_t(selection + 1));
        else
            host.ShowPage(MainPages::DLSave, host.GetModeFlags());
    }
    else if (page == MainPages::DLSave)
        CalculateAndSave();
}

void DeviceLinkPageLogic::CalculateAndSave()
{
    // A box counts where it is shown; the reprofiler report also only while enabled.
    int flags = 0;
    // Each box has two bits, so the receiver can tell a box that was not offered from one left
    // unchecked. With the preview shown and checked, the profile report shown but unchecked and
    // the reprofiler box hidden, the flags are 1 + 4 + 2 = 7.
    auto add = [&](int id, bool offered, int shownBit, int checkedBit)
    {
        if (!offered)
            return;
        flags |= shownBit;
        if (Control(id).GetBool())
            flags |= checkedBit;
    };
    auto shown = [this](int id)
    {
        wxWindow* control = FindControl(id);
        return control && control->IsShown();
    };
    add(S::PreviewProfileCheck, shown(S::PreviewProfileCheck), 1, 4);
    add(S::ProfileReportCheck, shown(S::ProfileReportCheck), 2, 8);
    add(S::ReprofilerReportCheck,
        shown(S::ReprofilerReportCheck) && Control(S::ReprofilerReportCheck).IsEnabled(), 16, 32);
    LayOut(S::ProfileReportCheck);
    Send(MsgCalculateSave, 0, Control(S::NameField).GetString(), flags);
}

void DeviceLinkPageLogic::EnableGcrRow(bool enable)
{
    for (int id : {B::GCRLabel, B::GCRSlider, B::GCRField})
        EnableControl(id, enable);
}

void DeviceLinkPageLogic::OnBlackGenerationChoice()
{
    const int item = Control(B::ModeChoice).GetInt();
    EnableGcrRow(item == kGcrItem || item == kSaveInkItem);
    // Separators and an empty selection resend the mode in force and leave blackMode unchanged.
    // The index is checked here before the table is read with it.
    if (item < 0 || item >= kBlackGenerationCount || kBlackGenerations[item].mode < 0)
    {
        Send(MsgDeviceLinkBlackGeneration, blackMode);
        return;
    }
    const BlackGeneration& entry = kBlackGenerations[item];
    // Items 1, 3 and 4 all send mode 6 and differ only in the method, so the method has to go
    // along. With the slider at 50, GCR sends "-1.500000" and then mode 6; MinK and the other rows
    // with a null method send just their mode.
    if (entry.method)
        Send(MsgProfileBlackGeneration, 0,
             *entry.method ? VDString(entry.method) : GcrText(Control(B::GCRSlider).GetInt()));
    // Remembered for OnBlackGenerationMethod, which needs the mode to interpret a method text, and
    // for resending when a separator is picked.
    blackMode = entry.mode;
    Send(MsgDeviceLinkBlackGeneration, blackMode);
    // An automatic range stays automatic; otherwise the item's own proposal replaces whatever the
    // user had set.
    if (!Control(B::ControlRangeAutoCheck).GetBool())
    {
        Send(MsgDeviceLinkBlackRange, entry.range);
        ShowNumber(&window, B::ControlRangeField, entry.range);
        ShowNumber(&window, B::ControlRangeSlider, entry.range);
    }
}

// Finds the item for a method text, which is ambiguous without the mode: "Profile" and the UCR
// names select their items only while blackMode is 6. Each branch also sets the GCR row, since
// only a number makes it useful.
void DeviceLinkPageLogic::OnBlackGenerationMethod(const VDCommMessage& message)
{
    const VDString& text = message.Text;
    ControlAccessor choice = Control(B::ModeChoice);
    // The toolkit's choice counts its items one by one: counted once, and not for a selection
    // that stands.
    int count = -1;
    auto items = [&]
    {
        if (count < 0)
            count = choice.GetCount();
        return count;
    };
    auto select = [&](int item)
    {
        // The list may have been cut to two items, so an item beyond its end is skipped.
        if (choice.GetInt() != item && item < items())
            choice.SetInt(item);
    };
    if ((SameText(text, "UCR") || SameText(text, "UCRSmooth")) && blackMode == 6)
    {
        select(3);
        EnableGcrRow(false);
    }
    else if (SameText(text, "Profile") && blackMode == 6)
    {
        select(1);
        EnableGcrRow(false);
    }
    else if ((SameText(text, "MinK") || SameText(text, "MaxK")) && blackMode != 0)
    {
        select(SameText(text, "MinK") ? 5 : 6);
        EnableGcrRow(false);
    }
    else if (SameText(text, "Auto") || text.IsEmpty())
    {
        select(0);
        EnableGcrRow(false);
    }
    else
    {
        // Whatever is left is read as a GCR value. Slider and field show it in every mode, but the
        // GCR item is selected only in mode 6, because "Save Ink" uses the same number and must
        // keep its own item.
        const int position = GcrPosition(text);
        ShowNumber(&window, B::GCRSlider, position);
        ShowNumber(&window, B::GCRField, position);
        if (blackMode == 6)
            select(kGcrItem);
        EnableGcrRow(message.Value2 != 0);
    }
    // With only the two basic items there is nothing to import. In mode 6 the button is offered
    // for the "Profile" method alone, and in other modes OnBlackGenerationMode has already
    // switched it off.
    if (items() <= 2)
        EnableControl(B::ImportButton, false);
    else if (blackMode == 6)
        EnableControl(B::ImportButton, SameText(text, "Profile"));
}

void DeviceLinkPageLogic::OnBlackGenerationMode(int64_t value)
{
    int mode;
    // A value too large for an int changes nothing, not even blackMode.
    if (!FitsInt(value, mode))
        return;
    blackMode = mode;
    int item = -1;
    // The reverse of kBlackGenerations. Modes 7, 8, 9 and 13 all appear as "Save Ink", though
    // picking that item sends 13. Mode 6 has no case because three items share it: item stays -1,
    // the selection is kept, and the method message chooses among them.
    switch (mode)
    {
    case 0:
        item = 0;
        break;
    case 1:
        item = 8;
        break;
    case 2:
        item = 6;
        break;
    case 3:
        item = 5;
        break;
    case 7:
    case 8:
    case 9:
    case 13:
        item = 11;
        break;
    case 10:
        item = 9;
        break;
    default:
        break;
    }
    ControlAccessor choice = Control(B::ModeChoice);
    if (item >= 0 && choice.GetInt() != item && item < choice.GetCount())
        choice.SetInt(item);
    if (mode != 6)
        EnableControl(B::ImportButton, false);
}

// Items 0 and 1 are never touched here. A set other than 1 or 2 cuts the list back to those two
// and changes the caption, which is why the selecting methods compare an item with the count
// first.
void DeviceLinkPageLogic::OfferBlackGenerationMethods(int64_t set)
{
    ControlAccessor choice = Control(B::ModeChoice);
    ControlAccessor label = Control(B::ModeLabel);
    auto cut = [&](int count)
    {
        // Deletes from the end, so the indices of the items still to be removed do not shift.
        for (int i = choice.GetCount() - 1; i >= count; --i)
            choice.DeleteItem(i);
    };
    auto fill = [&](int first, int last)
    {
        // Rewrites items that exist and appends the rest. As the index rises by one each time, a
        // new item lands directly behind the last one, which keeps the list in step with
        // kBlackGenerations.
        for (int i = first; i <= last; ++i)
        {
            const VDString text = kBlackGenerations[i].mode < 0 ? VDString(kBlackGenerations[i].text)
                                                                : Translated(kBlackGenerations[i].text);
            if (i < choice.GetCount())
            {
                // An item that already has the right text is not written again.
                if (choice.GetItemString(i) != text)
                    choice.SetItemText(i, text);
            }
            else
                choice.InsertItem(i, text);
        }
    };
    if (set == 1 || set == 2)
    {
        label.SetString(VDLanguage::Get()->GetText("dDLBlackGenerationCaption", "Black Generation:"));
        if (choice.GetCount() > 11)
            return;
        fill(2, 6);
        if (set == 1)
            cut(7);
        else
            fill(7, 11);
    }
    else
    {
        label.SetString(VDLanguage::Get()->GetText("dDLColorGenerationCaption", "Color Generation:"));
        cut(2);
    }
}

int32_t DeviceLinkPageLogic::ExceptionsMask() const
{
    int32_t mask = 0;
    for (const auto& entry : kExceptionBits)
        if (Control(entry.control).GetBool())
            mask |= int32_t(1) << entry.bit;
    // Three checked boxes are reported by the group's "all" bit alone, fewer by their single bits.
    // With only cyan and yellow on, bits 20 and 22 are set, and bit 19 is added at the end:
    // 0x580000. With all three primaries on it is bit 5 and bit 19: 0x80020.
    auto group = [&](const int(&boxes)[3], int allBit, int firstBit)
    {
        int on = 0;
        for (int box : boxes)
            on += Control(box).GetBool() ? 1 : 0;
        if (on == 3)
            mask |= int32_t(1) << allBit;
        else
            for (int i = 0; i < 3; ++i)
                if (Control(boxes[i]).GetBool())
                    mask |= int32_t(1) << (firstBit + i);
    };
    group(kPrimaries, kAllPrimariesBit, kFirstPrimaryBit);
    group(kSecondaries, kAllSecondariesBit, kFirstSecondaryBit);
    if (Control(E::AutomaticRadio).GetBool())
        mask |= kAutomaticBits;
    // Tested after everything else so that the automatic bits count too. A mask of 0 means custom
    // with no box checked.
    if (mask != 0)
        mask |= int32_t(1) << kAnyExceptionBit;
    return mask;
}

// Applies the effect a click has on related boxes, then sends the complete mask, not just the
// changed bit.
void DeviceLinkPageLogic::OnExceptionBox(int id)
{
    if (id == E::AutomaticRadio || id == E::CustomRadio)
    {
        // Both buttons are set from the id that was clicked, so exactly one of them is on
        // afterwards.
        Control(E::AutomaticRadio).SetBool(id == E::AutomaticRadio);
        Control(E::CustomRadio).SetBool(id == E::CustomRadio);
    }
    // The new state of the clicked box is copied to the boxes below it, so clearing a group box
    // clears its members as well.
    const bool on = Control(id).GetBool();
    auto set = [this, on](std::initializer_list<int> boxes)
    {
        for (int box : boxes)
            Control(box).SetBool(on);
    };
    // Triplex covers primaries and secondaries with their group boxes, duplex only the primaries.
    // A single primary or secondary box changes no other; its group box is corrected when
    // ShowExceptions next runs.
    if (id == E::TriplexCheck)
        set({E::PurePrimariesCheck, E::PrimaryCCheck, E::PrimaryMCheck, E::PrimaryYCheck,
             E::PureSecondariesCheck, E::SecondaryMYCheck, E::SecondaryCYCheck, E::SecondaryCMCheck});
    else if (id == E::DuplexCheck || id == E::PurePrimariesCheck)
        set({E::PurePrimariesCheck, E::PrimaryCCheck, E::PrimaryMCheck, E::PrimaryYCheck});
    else if (id == E::PureSecondariesCheck)
        set({E::SecondaryMYCheck, E::SecondaryCYCheck, E::SecondaryCMCheck});
    Send(MsgDeviceLinkExceptionMask, ExceptionsMask());
}

// Spreads a received mask over the boxes, the reverse of ExceptionsMask. An "all" bit checks the
// three boxes of its group, and a group box is on as soon as one member is: bit 20 alone checks
// cyan and "pure primaries", bit 5 alone checks all four.
void DeviceLinkPageLogic::ShowExceptions(int64_t mask)
{
    for (const auto& entry : kExceptionBits)
        Control(entry.control).SetBool(HasBit(mask, entry.bit));
    bool anyPrimary = HasBit(mask, kAllPrimariesBit), anySecondary = HasBit(mask, kAllSecondariesBit);
    for (int i = 0; i < 3; ++i)
    {
        const bool primary = HasBit(mask, kFirstPrimaryBit + i) || HasBit(mask, kAllPrimariesBit);
        const bool secondary = HasBit(mask, kFirstSecondaryBit + i) || HasBit(mask, kAllSecondariesBit);
        Control(kPrimaries[i]).SetBool(primary);
        Control(kSecondaries[i]).SetBool(secondary);
        anyPrimary = anyPrimary || HasBit(mask, kFirstPrimaryBit + i);
        anySecondary = anySecondary || HasBit(mask, kFirstSecondaryBit + i);
    }
    Control(E::PurePrimariesCheck).SetBool(anyPrimary);
    Control(E::PureSecondariesCheck).SetBool(anySecondary);
    const bool automatic = (mask & kAutomaticBits) != 0;
    Control(E::AutomaticRadio).SetBool(automatic);
    Control(E::CustomRadio).SetBool(!automatic);
}

// Takes a mask of what may be used, not of what is checked. Unlike in ShowExceptions, the "all"
// bit enables just the group box here; each single box depends on its own bit.
void DeviceLinkPageLogic::EnableDeviceLinkExceptions(int64_t mask)
{
    for (const auto& entry : kExceptionBits)
        EnableControl(entry.control, HasBit(mask, entry.bit));
    bool anyPrimary = HasBit(mask, kAllPrimariesBit), anySecondary = HasBit(mask, kAllSecondariesBit);
    for (int i = 0; i < 3; ++i)
    {
        EnableControl(kPrimaries[i], HasBit(mask, kFirstPrimaryBit + i));
        EnableControl(kSecondaries[i], HasBit(mask, kFirstSecondaryBit + i));
        anyPrimary = anyPrimary || HasBit(mask, kFirstPrimaryBit + i);
        anySecondary = anySecondary || HasBit(mask, kFirstSecondaryBit + i);
    }
    EnableControl(E::PurePrimariesCheck, anyPrimary);
    EnableControl(E::PureSecondariesCheck, anySecondary);
}

void DeviceLinkPageLogic::SendMerge(int id)
{
    // The slider's number is used only when the slider was moved. For the field, and for a new
    // second intent, the field's text goes out exactly as it stands.
    const VDString merge = id == R::MergeSlider ? VDString::Format("%d", Control(R::MergeSlider).GetInt())
                                                : Control(R::MergeField).GetString();
    const int item = Control(R::Intent2Choice).GetInt();
    // The separator and an empty selection match no entry, so nothing is sent, but slider and
    // field are still brought into line below.
    for (const MappedCode& entry : kIntents)
        if (entry.item == item && item != kSeparatorIntent)
            Send(MsgDeviceLinkMergeIntent, entry.code, merge);
    if (id == R::MergeSlider)
        ShowText(&window, R::MergeField, merge);
    else if (id == R::MergeField)
        ShowNumber(&window, R::MergeSlider, merge.ToInt());
}

void DeviceLinkPageLogic::OnControlRangeAuto()
{
    const bool automatic = Control(B::ControlRangeAutoCheck).GetBool();
    // Disabled before the field is cleared: OnDeviceLinkCommand drops the events of a disabled
    // field, so an event from the clearing cannot send a range of its own.
    Control(B::ControlRangeSlider).Enable(!automatic);
    Control(B::ControlRangeField).Enable(!automatic);
    if (automatic)
    {
        ShowText(&window, B::ControlRangeField, VDString());
        Send(MsgDeviceLinkBlackRange, -1);
    }
    else
    {
        // The slider kept its position while the range was automatic, whereas the field was
        // emptied, so the earlier value is taken from the slider.
        const int value = Control(B::ControlRangeSlider).GetInt();
        ShowNumber(&window, B::ControlRangeField, value);
        Send(MsgDeviceLinkBlackRange, value);
    }
}

void DeviceLinkPageLogic::ShowControlRange(int64_t value)
{
    ControlAccessor automatic = Control(B::ControlRangeAutoCheck);
    // A negative value means automatic, matching the -1 that OnControlRangeAuto sends. The slider
    // is disabled without being moved.
    if (value < 0)
    {
        automatic.SetBool(true);
        Control(B::ControlRangeSlider).Enable(false);
        Control(B::ControlRangeField).Enable(false);
        ShowText(&window, B::ControlRangeField, VDString());
        return;
    }
    automatic.SetBool(false);
    // The box itself may be unavailable; slider and field must then stay disabled although the
    // range is not automatic.
    const bool enabled = automatic.IsEnabled();
    Control(B::ControlRangeSlider).Enable(enabled);
    Control(B::ControlRangeField).Enable(enabled);
    // The field gets the number returned for the slider, not the raw value, so the two agree. A
    // value of 250, for example, is limited to 100 first.
    const int shown = ShownNumber(&window, B::ControlRangeSlider, ClampToInt(value, 0, 100));
    ShowNumber(&window, B::ControlRangeField, shown);
}

void DeviceLinkPageLogic::ShowFirstPrintedTone()
{
    wxWindow* spin = FindControl(E::HighlightsSpin);
    // The number applies only to the choice's items after the first. Show reports a real change,
    // and only then is the page laid out again.
    if (spin && spin->Show(Control(E::HighlightsChoice).GetInt() > 0))
        LayOut(E::HighlightsSpin);
}

void DeviceLinkPageLogic::ShowMultiColor(const VDCommMessage& message)
{
    // These two modes have no item in the list, so their messages are dropped. Higher modes move
    // down by two: mode 7 becomes item 5.
    if (message.Value == 5 || message.Value == 6)
        return;
    const int64_t index = message.Value > 6 ? message.Value - 2 : message.Value;
    // The operation may add, rename or remove an item, so the count is checked afterwards, before
    // a colour is set.
    ApplyListOperation(&window, B::MultiColorChoice, index, message.Text);
    auto* choice = dynamic_cast<VDwxChoiceCtrl*>(FindControl(B::MultiColorChoice));
    // Red marks a mode the printer cannot do, light grey one it does not suggest.
    if (message.Text.IsEmpty() || index < 0 || !choice || index >= int64_t(choice->GetCount()))
        return;
    // Starting from the default colour takes the mark off a mode that has become possible again.
    wxColour colour = choice->GetDefaultItemColour();
    if (message.Value2 == 1)
        colour = wxColour(255, 0, 0);
    else if (message.Value2 == 2)
        colour = wxColour(192, 192, 192);
    if (choice->GetItemColour(int(index)) != colour)
    {
        choice->SetItemColour(int(index), colour);
        choice->Refresh();
    }
}

// Value2 says what the text is: 2 is the caption, 1 the marks on the patches, and anything else
// the patch data, with its layout in Value.
void DeviceLinkPageLogic::ShowExceptionPatches(const VDCommMessage& message)
{
    if (message.Value2 == 2)
    {
        if (Control(E::PatchesLabel).GetString() != message.Text)
        {
            Control(E::PatchesLabel).SetString(message.Text);
            LayOut(E::PatchesLabel);
        }
        return;
    }
    auto* pane = dynamic_cast<VDwxColorPatchesExPane*>(FindControl(E::PatchesPane));
    if (!pane)
        return;
    // Clicks and menu commands of the patches go to the device-link object.
    const int64_t object = ObjectId();
    // The object's id can still be 0 when the pane is first used, so it is checked with every
    // message. The call is qualified because wxWindow has a SetId of its own for the control id,
    // which must not change here.
    if (object != 0 && pane->GetEndpointId() != object)
        pane->VDCommObject::SetId(object);
    if (message.Value2 == 1)
    {
        pane->SetMarks(message.Text);
        return;
    }
    // A layout beyond an int empties the pane rather than wrapping around.
    int layout = 0;
    if (!FitsInt(message.Value, layout))
        layout = 0;
    pane->SetPatchData(message.Text, layout);
}

void DeviceLinkPageLogic::ShowBlackGenerationPreview(const VDString& text)
{
    auto* pane = dynamic_cast<VDwxGraphPane*>(FindControl(B::GraphPane));
    if (!pane)
        return;
    // Only "show" chooses the picture, from the state of the controls at that moment. Every text,
    // "show" included, is then passed to the pane as a drawing command.
    if (text == "show")
    {
        const int item = Control(B::ModeChoice).GetInt();
        const bool tac = Control(B::CompensateTACCheck).GetBool();
        const bool zeroBlack = Control(B::PreserveBlackCheck).GetBool();
        VDString image;
        // "Preserve Separation" has three pictures: with ink compensation and preserved black,
        // with compensation alone, and one for the rest, which includes preserved black alone.
        // Items without a picture show the grid.
        if (item == 8)
            image = tac && zeroBlack ? "SamplePreserveSep3.png"
                    : tac            ? "SamplePreserveSep2.png"
                                     : "SamplePreserveSep.png";
        else if (item == 9)
            image = "SamplePreserveBlack.png";
        else if (item == kSaveInkItem)
            image = zeroBlack ? "SampleSaveInk2.png" : "SampleSaveInk.png";
        pane->ShowGrid(image.IsEmpty());
        // No picture (or none installed) leaves the pane without one; the drawing still shows.
        if (!image.IsEmpty() && wxFileExists(wxString::FromUTF8(image.c_str())))
            pane->SetImage(image);
        else
            pane->ClearImage();
    }
    pane->AddCommand(text);
}

void DeviceLinkPageLogic::EnableMaxBlackControls(bool enable)
{
    for (int id : {B::MaxBlackLabel, B::MaxBlackSlider, B::MaxBlackField})
        EnableControl(id, enable);
}

// Channels can be chosen unless the black point choice is enabled and on item 4, or the ink limit
// is disabled. The result depends on the enabled state of those controls, so it must be worked out
// after they have been set.
void DeviceLinkPageLogic::ApplyChannelRule()
{
    ControlAccessor mode = Control(B::BlackPointChoice);
    bool flag = !(mode.IsEnabled() && mode.GetInt() == 4);
    // The slider is looked up first, so that one that does not exist is not taken for a disabled
    // one.
    if (FindControl(B::MaxInkSlider) && !Control(B::MaxInkSlider).IsEnabled())
        flag = false;
    EnableControl(B::ChannelsLabel, flag);
    EnableControl(B::ChannelSelect, flag);
    auto* channels = dynamic_cast<VDwxColorSelectControl*>(FindControl(B::ChannelSelect));
    // Separate channel settings make sense only with more than one channel; if the channel control
    // is not found, the button is disabled.
    EnableControl(B::ChannelSettingsButton, flag && channels && channels->GetChannelCount() > 1);
}
