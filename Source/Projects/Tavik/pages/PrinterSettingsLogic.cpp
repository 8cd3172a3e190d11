// The printer pages' calculation settings (pages 8 and 9) and the further-processing options
// of the save page (11): values whose form differs between the library and the controls.
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbmp.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/PrinterPageLogic.h"
#include "pages/PrinterPageValues.h"
#include "pages/VDwxStatusLine.h"
#include "view3d/VDwx3DColorPane.h"

using namespace page_binding;

namespace
{
namespace G = ICCCMYKGeneralIds;
namespace B = ICCBlackGenIds;
namespace R = ICCRGBIds;
namespace S = ICCSaveIds;

// ShowCorrectionUsed passes these two numbers to TavikBitmapsFunc, the first to mark a correction
// as already made and the second to clear the mark again.
const int kAlertBitmap = 10809;
const int kEmptyBitmap = 10805;

// Slider and field of the same value on both settings pages.
struct Pair
{
    // Control ids, not values. ShowViewingCondition uses the same struct with the id of a choice
    // in place of a slider.
    int slider, field;
};
// The CMYK page's controls come first and the RGB page's second. OnSettingsCommand picks the
// choice that belongs to a pair by this index, so the order must stay.
const Pair kAdvanced[] = {{G::AdvancedSlider, G::AdvancedField}, {R::AdvancedSlider, R::AdvancedField}};
// Same page order as kAdvanced, because one page index in OnSettingsCommand selects from both
// arrays.
const Pair kGrayBalance[] = {{G::GrayBalanceSlider, G::GrayBalanceField}, {R::GrayBalanceSlider, R::GrayBalanceField}};

int Number(const ControlAccessor& control)
{
    return control.GetString().ToInt();
}
} // namespace

// ---- Library to pages ----

bool PrinterPageLogic::OnSettingsValue(const VDCommMessage& message)
{
    // The value is narrowed to int once for all cases. A number that does not fit is not written
    // to a slider or field, which then keep what they show, but the message still counts as
    // handled.
    int value = 0;
    const bool fits = FitsInt(message.Value, value);
    switch (message.Code)
    {
    case MsgProfileBlackGeneration:
        ShowBlackGeneration(message);
        return true;
    case MsgProfileBlackStart:
    case MsgProfileBlackWidth:
    {
        // These two values have controls on the black generation page only, so one pair is enough.
        // The field is given the number that ShownNumber returns for the slider, not the raw value
        // of the message.
        const Pair pair = message.Code == MsgProfileBlackStart
                              ? Pair{B::BlackStartSlider, B::BlackStartField}
                              : Pair{B::BlackWidthSlider, B::BlackWidthField};
        if (fits)
            ShowNumber(&window, pair.field, ShownNumber(&window, pair.slider, value));
        return true;
    }
    case MsgProfileGamutCompression:
    {
        // Item 0 stays selected for a code that is not in the list and for a value that does not
        // fit. The index is the item, so 28 selects item 3, while 17 selects item 0. The -1 only
        // fills place 0 and is not compared, since the loop starts at 1.
        int item = 0;
        const int kCodes[] = {-1, 10, 16, 28, 30};
        for (int i = 1; i < 5; ++i)
            if (fits && value == kCodes[i])
                item = i;
        Control(G::CompressionChoice).SetInt(item);
        Control(R::CompressionChoice).SetInt(item);
        return true;
    }
    case MsgProfileBrightenerCompensation:
    {
        // Any positive amount ticks the box. The command side sends "0.5" for a ticked box, which
        // therefore reads back as ticked.
        const bool on = message.Text.ToDouble() > 0;
        Control(G::BrightenerCheck).SetBool(on);
        Control(R::BrightenerCheck).SetBool(on);
        return true;
    }
    case MsgProfileAdvancedRendering:
    {
        // Value2 holds the item of the choice and Value the amount. Each is checked separately, so
        // one that is out of range does not keep the other from being shown. The item is compared
        // with the count of each page's own list.
        int option = 0;
        if (FitsInt(message.Value2, option))
        {
            for (int id : {G::AdvancedChoice, R::AdvancedChoice})
                if (option >= 0 && option < Control(id).GetCount())
                    Control(id).SetInt(option);
        }
        if (fits)
            for (const Pair& pair : kAdvanced)
                ShowNumber(&window, pair.field, ShownNumber(&window, pair.slider, value));
        return true;
    }
    case MsgProfileMeasurementCorrection:
    {
        // Both bits of a mask must be set: 1 or 2 alone leaves the correction box clear. The value
        // 0x63 ticks the correction and the G7 box, and 0x60 ticks the G7 box alone.
        // OnSettingsCommand builds the word with the same masks.
        const bool corrected = (message.Value & 3) == 3;
        Control(G::MeasurementCorrectionCheck).SetBool(corrected);
        Control(R::MeasurementCorrectionCheck).SetBool(corrected);
        Control(G::G7Check).SetBool((message.Value & 0x60) == 0x60);
        return true;
    }
    case MsgProfileIlluminantObserver:
        ShowViewingCondition(message.Text);
        return true;
    case MsgProfileBlackPreview:
        ShowPreview(message);
        return true;
    case MsgProfilePreviewGraph:
        // Both pages' panes get the command, so they stay alike whichever page is open. An id
        // without a graph pane gives null and is skipped.
        for (int id : {G::GraphPane, R::GraphPane})
            if (auto* graph = dynamic_cast<VDwxGraphPane*>(window.FindWindow(id)))
                graph->AddCommand(message.Text);
        return true;
    case MsgProfileFirstPrintedTone:
        ShowFirstPrintedTone(message);
        return true;
    case MsgProfileMultiColorMode:
        ShowMulticolourItem(message);
        return true;
    case MsgProfileGrayBalance:
        if (fits)
            for (const Pair& pair : kGrayBalance)
                ShowNumber(&window, pair.field, ShownNumber(&window, pair.slider, value));
        return true;
    // False tells the caller that the message was not dealt with here.
    default:
        return false;
    }
}

// ---- Ink channels, black point and ink limits ----

bool PrinterPageLogic::OnInkMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgProfileBlackPoint:
        // An RGB printer has no channel area: its black point is one of three fixed texts.
        if (modePage == MainPages::ICCRGBMode && message.Value != 1 && message.Value != 2 &&
            message.Value != 4)
        {
            ShowRgbBlackPoint(message.Text);
            return true;
        }
        // An RGB printer gets here as well, for the values 1, 2 and 4.
        return ink->HandleMessage(message);
    case MsgProfileChannelMaxBlack:
    {
        int value = 0;
        // A value that does not fit an int is dropped, and the maximum black shown stays as it is.
        if (FitsInt(message.Value, value))
            ink->ShowMaxBlack(value);
        return true;
    }
    case MsgProfileMaxBlackInk:
    {
        // The ink-channel logic takes the message first in every mode. Only the visibility of the
        // page 10 controls is decided here, and one layout after the loop covers all six of them.
        ink->HandleMessage(message);
        // Page 10 repeats the ink limits of a CMYK or multicolour printer only.
        const bool shown = modePage == MainPages::ICCCMYKMode;
        for (int id : {ICCReprofilerIds::MaxInkLabel, ICCReprofilerIds::MaxInkValue,
                       ICCReprofilerIds::MaxBlackInkLabel, ICCReprofilerIds::MaxBlackInkValue,
                       ICCReprofilerIds::MaxBlackLabel, ICCReprofilerIds::MaxBlackValue})
            Control(id).Show(shown);
        LayOut(ICCReprofilerIds::MaxInkValue);
        return true;
    }
    default:
        return ink->HandleMessage(message);
    }
}

// "Lmin" is looked for first because "0 0 0 BalanceCMY Lmin" also contains "BalanceCMY". That text
// gives item 2, "0 0 0 BalanceCMY" gives item 1, and "0 0 0 Auto" or a text with none of the words
// gives item 0. OnInkCommand sends these same three texts, so the two methods must change
// together.
void PrinterPageLogic::ShowRgbBlackPoint(const VDString& text)
{
    int mode = 1;
    if (text.Find("Lmin") >= 0)
        mode = 2;
    else if (text.Find("Auto") >= 0 || text.Find("BalanceCMY") < 0)
        mode = 0;
    Control(R::BlackPointChoice).SetInt(mode);
}

// Enables or disables the label, slider and field that belong to one ink setting. Any code other
// than the first three falls into the last branch, so a caller must pass only the four codes
// handled here.
bool PrinterPageLogic::OnInkState(int32_t code, bool on)
{
    switch (code)
    {
    case MsgProfileBlackPoint:
    {
        const int mode = Control(B::BlackPointChoice).GetInt();
        for (int id : {B::BlackPointLabel, B::BlackPointChoice, B::CustomLabel})
            EnableControl(id, on);
        // The custom control is given the mode of the choice again each time the availability
        // changes. A negative item means that no mode can be named, and the control then keeps its
        // own.
        if (auto* custom = dynamic_cast<VDwxCustomBlackPointControl*>(window.FindWindow(B::CustomBlackPoint)))
            if (mode >= 0)
                custom->SetMode(mode);
        ShowChannelArea();
        return true;
    }
    case MsgProfileMaxInk:
        for (int id : {B::MaxInkLabel, B::MaxInkSlider, B::MaxInkField})
            EnableControl(id, on);
        return true;
    case MsgProfileMaxBlackInk:
        for (int id : {B::MaxBlackInkLabel, B::MaxBlackInkSlider, B::MaxBlackInkField})
            EnableControl(id, on);
        return true;
    default: // MsgProfileChannelMaxBlack
        for (int id : {B::MaxBlackLabel, B::MaxBlackSlider, B::MaxBlackField})
            EnableControl(id, on);
        return true;
    }
}

// The state is read from the ink limit slider and not passed in, so the slider must have its new
// state before this is called.
void PrinterPageLogic::ShowChannelArea()
{
    // The channels can be chosen while the ink limits can.
    const bool on = Control(B::MaxInkSlider).IsEnabled();
    EnableControl(B::ChannelsLabel, on);
    EnableControl(B::ChannelSelect, on);
    LayOut(B::ChannelSelect);
}

// Every path returns true, so an event routed here goes no further. Only ids of the ink controls
// may be passed in.
bool PrinterPageLogic::OnInkCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    switch (id)
    {
    case R::BlackPointChoice:
    {
        const int item = Control(id).GetInt();
        // Any item other than 1 and 2, also when nothing is selected, sends the automatic black
        // point. ShowRgbBlackPoint finds the item again by the words in these texts.
        Send(MsgProfileBlackPoint, 0,
             item == 1   ? "0 0 0 BalanceCMY"
             : item == 2 ? "0 0 0 BalanceCMY Lmin"
                         : "0 0 0 Auto");
        return true;
    }
    case B::ChannelSettingsButton:
        ink->OpenChannelSettings(0, "ICCChannelSettingsHelp");
        return true;
    case B::MaxInkField:
    case B::MaxBlackInkField:
    case B::MaxBlackField:
        return true; // passed on by Enter or when the field is left
    default:
        // Typed text is committed by Enter or when its field is left, not per key.
        if (event.GetEventType() != wxEVT_TEXT)
            host.UpdateBlackSettings(id);
        return true;
    }
}

// The choice follows every message, but the amount is written only for GCR. For the other items
// the slider and field keep their last amount, which is there again when the user goes back to
// GCR. Value2 must also be nonzero before the GCR controls can be used.
void PrinterPageLogic::ShowBlackGeneration(const VDCommMessage& message)
{
    const printer_values::BlackGeneration black = printer_values::ParseBlackGeneration(message.Text);
    Control(B::ModeChoice).SetInt(black.item);
    const bool gcr = black.item == printer_values::kGCR;
    if (gcr)
        ShowNumber(&window, B::GCRField, ShownNumber(&window, B::GCRSlider, black.amount));
    for (int id : {B::GCRLabel, B::GCRSlider, B::GCRField})
        EnableControl(id, gcr && message.Value2 != 0);
}

// An item of -1 leaves the choice and field of both pages untouched. The observer buttons are set
// in either case, since the text has been parsed for them too.
void PrinterPageLogic::ShowViewingCondition(const VDString& text)
{
    const printer_values::ViewingCondition condition = printer_values::ParseViewingCondition(text);
    if (condition.item >= 0)
    {
        for (const Pair& pair : {Pair{G::ViewingConditionChoice, G::ViewingConditionField},
                                 Pair{R::ViewingConditionChoice, R::ViewingConditionField}})
        {
            Control(pair.slider).SetInt(condition.item);
            ShowText(&window, pair.field, condition.text);
            // The field can be edited only for the items above 4: item 4 shows its text read-only,
            // and item 5 opens the field.
            Control(pair.field).Enable(condition.item > 4);
        }
    }
    Control(G::Observer10Radio).SetBool(condition.tenDegrees);
    Control(R::Observer10Radio).SetBool(condition.tenDegrees);
    Control(G::Observer2Radio).SetBool(!condition.tenDegrees);
    Control(R::Observer2Radio).SetBool(!condition.tenDegrees);
}

// Value is the tone and Value2 the item of the choice. They are checked separately, so a mode can
// be shown even if the tone does not fit an int. The spin control is visible only for a mode above
// 0, the same rule that OnSettingsCommand applies when the user changes the choice.
void PrinterPageLogic::ShowFirstPrintedTone(const VDCommMessage& message)
{
    int value = 0, mode = 0;
    const bool fits = FitsInt(message.Value, value);
    if (fits)
        ShowNumber(&window, G::HighlightsSpin, value);
    if (FitsInt(message.Value2, mode))
    {
        Control(G::HighlightsSpin).Show(mode > 0);
        if (mode >= 0 && mode < Control(G::HighlightsChoice).GetCount())
            Control(G::HighlightsChoice).SetInt(mode);
    }
    // The info stays empty unless there is both a text and a nonzero tone, and setting the empty
    // string removes an earlier info.
    VDString info;
    if (!message.Text.IsEmpty() && message.Value != 0)
        info = VDLanguage::Get()->GetText("FirstPrintedToneInfo", "FirstPrintedToneInfo", true) + message.Text;
    Control(G::HighlightsText).SetString(info);
    LayOut(G::HighlightsText);
}

// Renames one item of the multicolour list and colours it by Value2. Values that name no item, 4
// and 5, change nothing. An empty text is still set, but the item then gets no colour.
void PrinterPageLogic::ShowMulticolourItem(const VDCommMessage& message)
{
    int item = 0;
    if (!printer_values::MulticolourItem(message.Value, item))
        return;
    ControlAccessor list = Control(B::MultiColorChoice);
    list.SetItemText(item, message.Text, VDString());
    auto* choice = dynamic_cast<VDwxChoiceCtrl*>(window.FindWindow(B::MultiColorChoice));
    if (message.Text.IsEmpty() || item < 0 || !choice || item >= int(choice->GetCount()))
        return;
    // A default wxColour is not a valid colour. It is passed on for every Value2 other than 1 and
    // 2, so that a gray from an earlier message does not have to be known here.
    wxColour colour;
    if (message.Value2 == 1)
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    else if (message.Value2 == 2)
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    choice->SetItemColour(item, colour);
}

// Value selects the part of the preview: 0 the curves, 1 the gamut text and 3 the gamut view.
// Other values are ignored, although OnSettingsValue still reports the message as handled.
void PrinterPageLogic::ShowPreview(const VDCommMessage& message)
{
    switch (message.Value)
    {
    case 0:
        if (auto* graph = dynamic_cast<VDwxGraphPane*>(window.FindWindow(B::CurvesGraph)))
            graph->AddCommand(message.Text);
        break;
    case 1:
    {
        // The text arrives with tabs between its parts, and each tab becomes a line break.
        SetInfoTextWithIcon(&window, B::GamutText, B::GamutIcon, message.Text.ReplaceChar('\t', '\n'), VDString(),
                            1000, 360);
        LayOut(B::GamutText);
        // The best size of the book depends on the text, so it is asked for only after the text is
        // set and laid out.
        if (auto* book = window.FindWindow(B::ViewBook))
            book->SetSize(book->GetBestSize());
        break;
    }
    case 3:
        if (auto* view = dynamic_cast<VDwx3DColorPane*>(window.FindWindow(B::GamutView)))
        {
            // The scaling is applied last, to a view that already has the colour space and the
            // scene of this message.
            view->SetColorSpace(uint32_t(message.Value2));
            view->SetSceneScript(message.Text);
            host.Apply3DColorScaling(view);
        }
        break;
    default:
        break;
    }
}

// The sub numbers are those of ShowPreview: 0 for the curves and 3 for the gamut view. Other
// numbers change nothing.
void PrinterPageLogic::EnablePreview(int sub, bool on)
{
    if (sub == 0)
    {
        EnableControl(B::CurvesRadio, on);
        EnableControl(B::CurvesGraph, on);
        // The page of the book is selected only if its button is already ticked. In the other
        // cases the button is cleared, so a disabled preview does not stay marked as the chosen
        // one.
        if (on && Checked(B::CurvesRadio))
            host.SelectSettingsBook(B::CurvesRadio);
        else
            Control(B::CurvesRadio).SetBool(false);
    }
    else if (sub == 3)
    {
        EnableControl(B::GamutRadio, on);
        EnableControl(B::GamutView, on);
        // The gamut view is also selected whenever the curves button is disabled, whatever its own
        // state. The outcome depends on the curves button at this moment, so the state of sub 0
        // has to arrive before that of sub 3.
        if ((on && Checked(B::GamutRadio)) || !Control(B::CurvesRadio).IsEnabled())
            host.SelectSettingsBook(B::GamutRadio);
        else
            Control(B::GamutRadio).SetBool(false);
    }
}

// Shows or clears the mark beside a correction that has already been made. Only the two codes
// below have a mark, and both marks are on the CMYK page. Any other code returns without a change.
void PrinterPageLogic::ShowCorrectionUsed(int code, bool used)
{
    const char* key = nullptr;
    const char* text = nullptr;
    int marker = 0;
    if (code == MsgProfileBrightenerCompensation)
    {
        key = "CABrightenerCorrectionUsedText";
        text = "A Brightener Correction has already been made!";
        marker = G::BrightenerIcon;
    }
    else if (code == MsgProfileMeasurementCorrection)
    {
        key = "CAMeasurementCorrectionUsedText";
        text = "A Measurement Correction has already been made!";
        marker = G::MeasurementCorrectionIcon;
    }
    else
        return;
    auto* bitmap = dynamic_cast<wxStaticBitmap*>(window.FindWindow(marker));
    if (!bitmap)
        return;
    // The mark is cleared by putting the empty bitmap and an empty tooltip in place of the alert,
    // so the control itself stays in the layout.
    bitmap->SetBitmap(TavikBitmapsFunc(used ? kAlertBitmap : kEmptyBitmap));
    bitmap->SetToolTip(used ? ToWxString(VDLanguage::Get()->GetText(key, text, true)) : wxString());
    // The new bitmap may have another size. A control that is in no sizer returns null here and
    // needs no layout.
    if (wxSizer* sizer = bitmap->GetContainingSizer())
        sizer->Layout();
}

// ---- Pages to library ----

void PrinterPageLogic::SendOnce(int key, int32_t code, int64_t value, int64_t value2)
{
    // Sends a pair of values only if it differs from the last pair sent under the same key; the
    // first pair for a key is always sent. If a slider at 40 has sent 40 and the field written by
    // SyncPair then reports the same 40, the second call ends here.
    const auto last = sent.find(key);
    if (last != sent.end() && last->second == std::make_pair(value, value2))
        return;
    // The pair is stored before sending, so a call that comes back in during Send already finds
    // it.
    sent[key] = std::make_pair(value, value2);
    Send(code, value, VDString(), value2);
}

// Copies the number of the control that changed to its partner and returns it. Every source other
// than the slider id is taken for the field, whose text is converted to an integer.
int PrinterPageLogic::SyncPair(int slider, int field, int source)
{
    if (source == slider)
    {
        const int value = Control(slider).GetInt();
        ShowNumber(&window, field, value);
        return value;
    }
    const int value = Number(Control(field));
    ShowNumber(&window, slider, value);
    return value;
}

// Turns a command of the settings controls into the message for the library. True means the
// command is used up, and false leaves it to the binding table.
bool PrinterPageLogic::OnSettingsCommand(int id)
{
    // The advanced perceptual option and the gray balance: each page reads its own controls.
    for (int page = 0; page < 2; ++page)
    {
        const int choice = page == 0 ? G::AdvancedChoice : R::AdvancedChoice;
        const Pair& advanced = kAdvanced[page];
        if (id == choice || id == advanced.slider || id == advanced.field)
        {
            // A change of the choice leaves slider and field alone and takes the amount from the
            // field. A change of either of those first brings the other into line. The message
            // carries amount and item together, so both are sent whichever one changed.
            const int amount = id == choice ? Number(Control(advanced.field)) : SyncPair(advanced.slider, advanced.field, id);
            SendOnce(MsgProfileAdvancedRendering, MsgProfileAdvancedRendering, amount,
                     Control(choice).GetInt());
            return true;
        }
        const Pair& gray = kGrayBalance[page];
        if (id == gray.slider || id == gray.field)
        {
            SendOnce(MsgProfileGrayBalance, MsgProfileGrayBalance, SyncPair(gray.slider, gray.field, id));
            return true;
        }
    }
    switch (id)
    {
    case G::BrightenerCheck:
    case R::BrightenerCheck:
        Send(MsgProfileBrightenerCompensation, 0, Checked(id) ? "0.5" : "0");
        return true;
    case G::G7Check:
    case G::MeasurementCorrectionCheck:
    case R::MeasurementCorrectionCheck:
    {
        // The open page decides which of the two correction boxes is read, not the id, because the
        // G7 box shares this case. With both boxes ticked the sum is 3 + 0x60 = 0x63.
        const bool corrected = host.GetCurrentPage() == MainPages::ICCRGBMode
                                   ? Checked(R::MeasurementCorrectionCheck)
                                   : Checked(G::MeasurementCorrectionCheck);
        // The RGB page has no G7 box of its own: the CMYK page's holds the state for both.
        Send(MsgProfileMeasurementCorrection, (corrected ? 3 : 0) + (Checked(G::G7Check) ? 0x60 : 0));
        return true;
    }
    case G::ViewingConditionChoice:
    case G::Observer2Radio:
    case G::Observer10Radio:
        host.SendIlluminantObserver(G::ViewingConditionChoice);
        return true;
    case R::ViewingConditionChoice:
    case R::Observer2Radio:
    case R::Observer10Radio:
        host.SendIlluminantObserver(R::ViewingConditionChoice);
        return true;
    case G::HighlightsChoice:
    case G::HighlightsSpin:
    {
        const int mode = Control(G::HighlightsChoice).GetInt();
        // With the choice at 0 the spin control is hidden, and the number left in it must not be
        // sent, so the tone becomes 0.
        const int tone = mode > 0 ? Control(G::HighlightsSpin).GetInt() : 0;
        Control(G::HighlightsSpin).Show(mode > 0);
        LayOut(G::HighlightsSpin);
        SendOnce(MsgProfileFirstPrintedTone, MsgProfileFirstPrintedTone, tone, mode);
        return true;
    }
    case B::PureBlackCheck:
    case B::PureGrayCheck:
    case R::PureBlackCheck:
    case R::PureGrayCheck:
    {
        // The two boxes of a page travel in one word, 1 for black and 4 for gray, so both are read
        // whichever was clicked. Both ticked gives 5 in value2. OnFollowupValue takes the same
        // bits apart under option 5.
        const bool rgb = id == R::PureBlackCheck || id == R::PureGrayCheck;
        const int black = Checked(rgb ? R::PureBlackCheck : B::PureBlackCheck) ? 1 : 0;
        const int gray = Checked(rgb ? R::PureGrayCheck : B::PureGrayCheck) ? 4 : 0;
        Send(MsgProfileOptions, 5, VDString(), black + gray);
        return true;
    }
    case B::MultiColorChoice:
    {
        const int item = Control(id).GetInt();
        // With no item selected there is no value to send.
        if (item >= 0)
            Send(MsgProfileMultiColorMode, printer_values::MulticolourValue(item));
        return true;
    }
    case B::ModeChoice:
    {
        // The GCR controls follow the choice at once, without waiting for the library's answer.
        const bool gcr = Control(id).GetInt() == printer_values::kGCR;
        for (int control : {B::GCRLabel, B::GCRSlider, B::GCRField})
            Control(control).Enable(gcr);
        SendBlackGeneration();
        return true;
    }
    case B::GCRSlider:
        // A command from a disabled slider is logged and used up without sending anything. The
        // field has no such check.
        if (!CheckSliderEnabled(&window, id, "ICCGCRItem"))
            return true;
        SyncPair(B::GCRSlider, B::GCRField, id);
        SendBlackGeneration();
        return true;
    case B::GCRField:
        // The field's number must reach the slider first, because SendBlackGeneration reads the
        // amount from the slider.
        SyncPair(B::GCRSlider, B::GCRField, id);
        SendBlackGeneration();
        return true;
    case B::BlackStartSlider:
    case B::BlackStartField:
    case B::BlackWidthSlider:
    case B::BlackWidthField:
    {
        const bool start = id == B::BlackStartSlider || id == B::BlackStartField;
        const Pair pair = start ? Pair{B::BlackStartSlider, B::BlackStartField} : Pair{B::BlackWidthSlider, B::BlackWidthField};
        if (id == pair.slider && !CheckSliderEnabled(&window, id, start ? "ICCBlackStartItem" : "ICCBlackWidthItem"))
            return true;
        const int32_t code = start ? MsgProfileBlackStart : MsgProfileBlackWidth;
        // The code also serves as the key, so start and width are remembered apart and one does
        // not hold back the other.
        SendOnce(code, code, SyncPair(pair.slider, pair.field, id));
        return true;
    }
    case B::CurvesRadio:
    case B::GamutRadio:
        host.SelectSettingsBook(id);
        return true;
    default:
        // The table's rows (compression, avoid dot-on-dot, lists, name, format, size).
        return false;
    }
}

// Sends choice and amount as one text. The slider's amount is passed for every item, and
// BlackGenerationText decides whether it is used.
void PrinterPageLogic::SendBlackGeneration()
{
    const int item = Control(B::ModeChoice).GetInt();
    const VDString text = printer_values::BlackGenerationText(item, Control(B::GCRSlider).GetInt());
    Send(MsgProfileBlackGeneration, 0, text);
}

// ---- Further-processing options ----

bool PrinterPageLogic::OnFollowupState(int sub, bool on)
{
    auto showEnable = [this](int id, bool show, bool enable) {
        Control(id).Show(show);
        EnableControl(id, enable);
    };
    // The sub numbers 4 and 8 to 12 name the same options here as in OnFollowupValue. That method
    // handles the values, while this one handles what is offered.
    switch (sub)
    {
    case 4:
        Control(S::CMYKProfileCheck).Show(on);
        return true;
    case 6:
        for (int id : {S::ReprofilerReportCheck, S::ReprofilerDLCheck, S::CorrectionComparisonCheck})
            Control(id).Show(on);
        // The comparison can be chosen only while the link box is ticked, whatever the new
        // visibility. OnFollowupCommand keeps this up when the user clicks the box.
        EnableControl(S::CorrectionComparisonCheck, Checked(S::ReprofilerDLCheck));
        return true;
    case 8:
        Control(S::PreviewProfileCheck).Show(on);
        return true;
    case 9:
        showEnable(S::MulticolorVariantsCheck, on, on);
        Control(S::VariantReportsCheck).Show(on);
        // The main box may not stay ticked with none of the three variants chosen. It is cleared,
        // and the CMYK option that it excludes becomes available. This has to happen before the
        // line for the variant reports, which reads the main box.
        if (on && !Checked(S::Variant3CLRCheck) && !Checked(S::Variant4CLRCheck) && !Checked(S::VariantCMYKXCheck))
        {
            Control(S::MulticolorVariantsCheck).SetBool(false);
            EnableControl(S::CMYKProfileCheck, true);
        }
        EnableControl(S::VariantReportsCheck, Control(S::MulticolorVariantsCheck).IsShown() && Checked(S::MulticolorVariantsCheck));
        return true;
    case 10:
    case 11:
    case 12:
    {
        const int id = sub == 10 ? S::Variant3CLRCheck : sub == 11 ? S::Variant4CLRCheck : S::VariantCMYKXCheck;
        Control(id).Show(on);
        // A variant can be used only while the main box is shown and ticked, so the result depends
        // on the state of that box when this message arrives.
        EnableControl(id, on && Control(S::MulticolorVariantsCheck).IsShown() && Checked(S::MulticolorVariantsCheck));
        return true;
    }
    default:
        return false;
    }
}

void PrinterPageLogic::OnFollowupValue(const VDCommMessage& message)
{
    // Value names the option and Value2 carries its state.
    const int64_t state = message.Value2;
    switch (message.Value)
    {
    case 4:
        // Only a state of exactly 1 ticks this box, whereas the three variants below accept any
        // nonzero state.
        Control(S::CMYKProfileCheck).SetBool(state == 1);
        break;
    case 5:
        Control(B::PureBlackCheck).SetBool((state & 1) != 0);
        Control(R::PureBlackCheck).SetBool((state & 1) != 0);
        Control(B::PureGrayCheck).SetBool((state & 4) != 0);
        Control(R::PureGrayCheck).SetBool((state & 4) != 0);
        break;
    case 8:
        // This option's state controls whether the box can be used, not whether it is ticked.
        EnableControl(S::PreviewProfileCheck, state == 1);
        break;
    case 9:
        Control(S::MulticolorVariantsCheck).SetBool(state > 0);
        for (int id : {S::Variant3CLRCheck, S::Variant4CLRCheck, S::VariantCMYKXCheck, S::VariantReportsCheck})
            EnableControl(id, state > 0);
        // Exactly the opposite of the condition for the variants, so the CMYK option and the
        // variants are not enabled together here.
        EnableControl(S::CMYKProfileCheck, state < 1);
        break;
    case 10:
        Control(S::Variant3CLRCheck).SetBool(state != 0);
        break;
    case 11:
        Control(S::Variant4CLRCheck).SetBool(state != 0);
        break;
    case 12:
        Control(S::VariantCMYKXCheck).SetBool(state != 0);
        break;
    default:
        // 7: the table; 20: the channel rows of the ink-channel logic.
        break;
    }
}

void PrinterPageLogic::OnFollowupCommand(int id)
{
    // The main box can be disabled and still ticked, as after a click on the CMYK option. The
    // variants therefore need both its tick and its effective state.
    const auto variantsFollow = [this] {
        const bool on = Control(S::MulticolorVariantsCheck).IsEffectivelyEnabled() && Checked(S::MulticolorVariantsCheck);
        for (int variant : {S::Variant3CLRCheck, S::Variant4CLRCheck, S::VariantCMYKXCheck, S::VariantReportsCheck})
            Control(variant).Enable(on);
    };
    switch (id)
    {
    case S::ReprofilerDLCheck:
        Control(S::CorrectionComparisonCheck).Enable(Checked(id));
        break;
    case S::MulticolorVariantsCheck:
    {
        const bool on = Checked(id) && Control(id).IsEffectivelyEnabled();
        Send(MsgProfileOptions, 9, VDString(), on ? 1 : 0);
        for (int variant : {S::Variant3CLRCheck, S::Variant4CLRCheck, S::VariantCMYKXCheck, S::VariantReportsCheck})
            Control(variant).Enable(on);
        Control(S::CMYKProfileCheck).Enable(!on);
        break;
    }
    case S::Variant3CLRCheck:
    case S::Variant4CLRCheck:
    case S::VariantCMYKXCheck:
        // The variant ids must be consecutive and in this order: their distance from the first
        // gives the option numbers 10, 11 and 12 used in OnFollowupState.
        Send(MsgProfileOptions, 10 + (id - S::Variant3CLRCheck), VDString(), Checked(id) ? 1 : 0);
        break;
    case S::CMYKProfileCheck:
    {
        const bool on = Checked(id);
        Send(MsgProfileOptions, 4, on ? "CMYK" : "");
        // The CMYK option excludes the preview profile and the variants. The main box must have
        // its new state before variantsFollow reads it.
        Control(S::PreviewProfileCheck).Enable(!on);
        Control(S::MulticolorVariantsCheck).Enable(!on);
        variantsFollow();
        break;
    }
    case S::PreviewProfileCheck:
        // The other side of the same exclusion: a ticked preview profile locks the CMYK option.
        Control(S::CMYKProfileCheck).Enable(!Checked(id));
        break;
    default:
        break;
    }
}

int64_t PrinterPageLogic::FollowupFlags() const
{
    auto option = [this](int id) { return printer_values::Option{Offered(id), Checked(id)}; };
    // The struct has no default values, so each of its members must be assigned below before the
    // word is built. Shown state and tick are passed separately, and an option counts only with
    // both, so a ticked but hidden box has no effect.
    printer_values::FollowupOptions o;
    o.preview = option(S::PreviewProfileCheck);
    o.report = option(S::ProfileReportCheck);
    o.reprofilerReport = option(S::ReprofilerReportCheck);
    o.reprofilerLink = option(S::ReprofilerDLCheck);
    o.comparison = option(S::CorrectionComparisonCheck);
    o.cmykOnly = option(S::CMYKProfileCheck);
    o.variants = option(S::MulticolorVariantsCheck);
    o.variant3 = option(S::Variant3CLRCheck);
    o.variant4 = option(S::Variant4CLRCheck);
    o.variantX = option(S::VariantCMYKXCheck);
    o.variantReports = option(S::VariantReportsCheck);
    o.fourChannels = ChannelCount() == 4;
    return printer_values::FollowupFlagWord(o);
}

void PrinterPageLogic::LayOutSavePage()
{
    LayOut(S::ProfileReportCheck);
    LayOut(S::CMYKProfileCheck);
}

// Tells whether the slider can be used, counting its effective state, and logs the item name if
// not. The name serves the log only.
bool CheckSliderEnabled(wxWindow* window, int controlId, const VDString& itemName)
{
    if (ControlAccessor(window, controlId).IsEffectivelyEnabled())
        return true;
    VDDebugPrintf(0, "CheckSliderEnabled: SLIDER '%s' IS NOT ENABLED!", itemName.c_str());
    return false;
}
