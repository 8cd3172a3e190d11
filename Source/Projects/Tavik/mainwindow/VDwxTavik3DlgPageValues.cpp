// Values the workflow pages share: the validators of their text fields, the ink-limit range
// by channel count and the sending of the ink limits, the viewing condition of the printer
// pages, the prompt for a configuration name and the match diagram of the reprofiler page.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include <wx/valtext.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxValidators.h"
#include "graph/VDwxGraphPane.h"
#include "graph/VDwxImagePreview.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "pages/VDwxPageBindings.h"

namespace
{
// Undo a change that does not match, and keep the point to undo to.
const int kFieldCheckMode = VDwxRegExValidator::TestEveryChange | VDwxRegExValidator::RememberOnPaste;
// Shared by the save-name fields and the configuration-name dialog; these are the printable
// characters that Windows refuses in file names.
const char* const kFileNameExcludes = "<>:\"/\\|?*";
const int kSaveNameLength = 160;
const int kConfigurationNameLength = 60;

// InitValidators gives each listed field its row's expression. Unfilled slots of a row are 0 and
// get skipped. The 0 to 100 expression has two rows because its first is full at 12 fields. As
// every change is tested, unfinished input has to match as well: the first expression takes "" and
// "-" on the way to "-20", but refuses "21".
const struct
{
    const char* expression;
    int fields[12];
} kFieldExpressions[] = {
    {"^\\-?([1]?[0-9]{0,1}|20)$",
     {ICCRGBIds::AdvancedField, ICCCMYKGeneralIds::AdvancedField, DLRenderingIds::AdvancedField}},
    {"^\\-?([0]?[0-9]{0,1}|10)$", {ICCCMYKGeneralIds::GrayBalanceField, DLRenderingIds::GrayBalanceField}},
    {"^([0-9]{1,2}|100)$",
     {ICCBlackGenIds::GCRField, ICCBlackGenIds::BlackStartField, ICCBlackGenIds::BlackWidthField,
      ICCBlackGenIds::MaxBlackField, SIModeIds::InkSavingField, SIModeIds::BlackStartField,
      SIModeIds::BlackWidthField, DLRenderingIds::MergeField, DLExceptionsIds::RangeField,
      DLBlackGenIds::GCRField, DLBlackGenIds::BlackStartField, DLBlackGenIds::BlackWidthField}},
    {"^([0-9]{1,2}|100)$",
     {DLBlackGenIds::InkSavingField, DLBlackGenIds::MaxBlackField, ELSettingsIds::RangeField}},
    {"^([0-9]{1,2}|100)$|^$", {DLBlackGenIds::ControlRangeField}},
    {"^([1-3]?[0-9]?[0-9]|400)$",
     {ICCBlackGenIds::MaxInkField, ICCBlackGenIds::MaxBlackInkField, SIModeIds::MaxInkField,
      DLBlackGenIds::MaxInkField}},
};
const int kSaveNameFields[] = {DLSaveIds::NameField, ELSaveIds::NameField, ICCSaveIds::NameField,
                               SISaveIds::NameField};
const int kDecimalField = SIModeIds::ToleranceField;

// The walk begins at the control itself, so a control counts as within itself; a null control
// gives false.
bool Within(wxWindow* root, wxWindow* control)
{
    for (wxWindow* w = control; w; w = w->GetParent())
        if (w == root)
            return true;
    return false;
}

VDwxRegExValidator ExpressionValidator(const wxString& expression)
{
    VDwxRegExValidator validator;
    validator.Style = kFieldCheckMode;
    validator.SetExpression(expression);
    return validator;
}

wxTextValidator FileNameValidator()
{
    wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
    validator.SetCharExcludes(kFileNameExcludes);
    return validator;
}

// The controls of one set of ink limits.
struct InkLimitControls
{
    // Each slider and the field after it show the same number, so SetInkLimitRange treats them as
    // a pair.
    int maxInkSlider, maxInkField, blackSlider, blackField;
};
const InkLimitControls kDeviceLinkInk = {DLBlackGenIds::MaxInkSlider, DLBlackGenIds::MaxInkField,
                                         DLBlackGenIds::MaxBlackInkSlider, DLBlackGenIds::MaxBlackInkField};
const InkLimitControls kPrinterInk = {ICCBlackGenIds::MaxInkSlider, ICCBlackGenIds::MaxInkField,
                                      ICCBlackGenIds::MaxBlackInkSlider, ICCBlackGenIds::MaxBlackInkField};

// The last values each sender sent, for the life of the process.
struct SentInkLimits
{
    // The black point text sent last. With the zeros below, a first call with an empty text and
    // two zeros counts as unchanged and sends nothing unless forced.
    VDString text;
    int maxInk = 0;
    int maxBlackInk = 0;
};
// One record for each sender, so that values sent for the device link don't suppress the same
// values for the printer profile.
SentInkLimits gDeviceLinkSent;
SentInkLimits gPrinterSent;

// Sets the upper limit of both slider and field pairs to 100 for each channel, with the channel
// count held between 2 and 4: 1 channel gives 200, 3 give 300 and 6 give 400. Values above the new
// limit are lowered to it, the others stay.
void SetInkLimitRange(wxWindow* window, const InkLimitControls& controls, int channels)
{
    // A channel count of 0 or less has no expression of its own: it takes the two-channel one,
    // so that the fields still accept what the sliders can show.
    const int b = channels < 3 ? 2 : std::min(channels, 4);
    const int limit = b * 100;
    // For 3 channels this is "^([0-2]?[0-9]?[0-9]|300)$", which takes 0 to 299 by the first part
    // and 300 by the second. The limit has three digits in each case, so %3d adds no blanks.
    const wxString expression = wxString::Format("^([0-%d]?[0-9]?[0-9]|%3d)$", b - 1, limit);
    const std::pair<int, int> pairs[] = {{controls.maxInkSlider, controls.maxInkField},
                                         {controls.blackSlider, controls.blackField}};
    // Both values come from the sliders, not from the text fields, and are read before either pair
    // is changed.
    int values[2];
    for (int i = 0; i < 2; ++i)
        values[i] = ControlAccessor(FindControlWindow(window, pairs[i].first, true)).GetInt();
    for (int i = 0; i < 2; ++i)
    {
        // A refresh announces the same channel count again: what the controls have stays.
        wxWindow* field = FindControlWindow(window, pairs[i].second, true);
        // The expression is compared as text. With 4 channels it begins with [0-3], while the
        // table's begins with [1-3], so the first call replaces the table's validator although
        // both end at 400.
        const auto* validator =
            field ? dynamic_cast<const VDwxRegExValidator*>(field->GetValidator()) : nullptr;
        if (field &&
            !(validator && validator->Style == kFieldCheckMode && validator->GetExpression() == expression))
            ControlAccessor(field).SetValidator(ExpressionValidator(expression));
        ControlAccessor slider(FindControlWindow(window, pairs[i].first, true));
        if (slider.GetMaximum() != limit)
            slider.SetMaximum(limit);
        // Going from 4 to 3 channels turns 350 into 300 in slider and field; 280 stays. Raising
        // the limit later doesn't bring back the 350.
        const int value = std::min(values[i], limit);
        page_binding::ShowNumber(window, pairs[i].first, value);
        page_binding::ShowNumber(window, pairs[i].second, value);
    }
}

void SendInkLimits(VDwxTavik3Dlg& window, SentInkLimits& last, int64_t target, const VDString& blackPoint,
                   int maxInk, int maxBlackInk, bool force)
{
    // The target isn't part of the comparison. To send the same values to another object, a caller
    // has to pass force.
    const bool unchanged =
        maxInk == last.maxInk && maxBlackInk == last.maxBlackInk && blackPoint == last.text;
    // A black point text containing "Lock" is sent each time, even when nothing changed.
    if (unchanged && !force && blackPoint.Find("Lock", 0, false) < 0)
        return;
    // Nothing goes out before the library named its object: a message to id 0 would reach
    // every endpoint, and the values would count as sent.
    if (target == 0)
        return;
    window.SendToApp(VDCommMessage(MsgProfileMaxInk, target, 0, VDString::Format("%d", maxInk)));
    window.SendToApp(VDCommMessage(MsgProfileMaxBlackInk, target, 0, VDString::Format("%d", maxBlackInk)));
    window.SendToApp(VDCommMessage(MsgProfileBlackPoint, target, 0, blackPoint));
    // Recorded only after all three messages went out, so values held back for want of a target
    // are still new to the next call.
    last.maxInk = maxInk;
    last.maxBlackInk = maxBlackInk;
    last.text = blackPoint;
}

// Whether the field's validator is of exactly that class: a field committed again keeps its
// validator (building one compiles its expression).
template <class T> bool HasValidatorOf(const ControlAccessor& field)
{
    const wxValidator* validator = field.Window ? field.Window->GetValidator() : nullptr;
    // A dynamic_cast wouldn't do: each validator derives from wxValidator, so asking for the plain
    // class would also accept a range validator, and SendIlluminantObserver would leave that one
    // in place.
    return validator && typeid(*validator) == typeid(T);
}

// Splits a text at blanks, tabs and line ends.
std::vector<VDString> Fields(const VDString& text)
{
    // Several separators in a row yield no empty entries, so an index counts words: "1  2" gives
    // two fields, with "2" at index 1.
    std::vector<VDString> fields;
    VDString field;
    for (int i = 0; i < int(text.Length()); ++i)
    {
        const char c = char(text.GetAt(i));
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            if (!field.IsEmpty())
                fields.push_back(field);
            field = VDString();
        }
        else
            field += c;
    }
    // A last word with no separator after it is still waiting here.
    if (!field.IsEmpty())
        fields.push_back(field);
    return fields;
}
} // namespace

// Gives the fields their validators: those inside root, or those of the whole window when root is
// null. Existing validators are replaced without a check, so a later run puts the table's
// expression back on the ink-limit fields it lists; the channel-dependent range must be set after
// this.
void VDwxTavik3Dlg::InitValidators(wxWindow* root)
{
    // FindWindow searches the whole window, so the test against root keeps fields of other pages
    // untouched while one page is completed. A field that doesn't exist yet gives null and is
    // passed over.
    auto field = [&](int id) -> wxWindow*
    {
        wxWindow* control = FindWindow(id);
        return control && (!root || Within(root, control)) ? control : nullptr;
    };
    for (const auto& row : kFieldExpressions)
        for (int id : row.fields)
            if (wxWindow* control = id ? field(id) : nullptr)
                ControlAccessor(control).SetValidator(ExpressionValidator(row.expression));
    if (wxWindow* control = field(kDecimalField))
    {
        VDwxFloatingPointRangeValidator validator(0, 5, 1);
        validator.Style = kFieldCheckMode | VDwxRegExValidator::RequireRange;
        ControlAccessor(control).SetValidator(validator);
    }
    for (int id : kSaveNameFields)
    {
        if (wxWindow* control = field(id))
        {
            ControlAccessor(control).SetValidator(FileNameValidator());
            ControlAccessor(control).SetMaximum(kSaveNameLength);
        }
    }
}

void VDwxTavik3Dlg::SetDeviceLinkInkLimitRange(int channels)
{
    SetInkLimitRange(this, kDeviceLinkInk, channels);
}

void VDwxTavik3Dlg::SetPrinterInkLimitRange(int channels)
{
    SetInkLimitRange(this, kPrinterInk, channels);
}

// The target is looked up at each call, and the record has to be the one belonging to that
// workflow.
void VDwxTavik3Dlg::SendDeviceLinkInkLimits(const VDString& blackPoint, int maxInk, int maxBlackInk,
                                            bool force)
{
    SendInkLimits(*this, gDeviceLinkSent, GetWorkflowObject(DeviceLink), blackPoint, maxInk, maxBlackInk,
                  force);
}

void VDwxTavik3Dlg::SendPrinterInkLimits(const VDString& blackPoint, int maxInk, int maxBlackInk, bool force)
{
    SendInkLimits(*this, gPrinterSent, GetWorkflowObject(PrinterProfile), blackPoint, maxInk, maxBlackInk,
                  force);
}

// Workflows other than these two are ignored without a message.
void VDwxTavik3Dlg::SendWorkflowInkLimits(Workflow workflow, const VDString& blackPoint, int maxInk,
                                          int maxBlackInk, bool force)
{
    if (workflow == DeviceLink)
        SendDeviceLinkInkLimits(blackPoint, maxInk, maxBlackInk, force);
    else if (workflow == PrinterProfile)
        SendPrinterInkLimits(blackPoint, maxInk, maxBlackInk, force);
}

void VDwxTavik3Dlg::SetWorkflowInkLimitRange(Workflow workflow, int channels)
{
    if (workflow == DeviceLink)
        SetDeviceLinkInkLimitRange(channels);
    else if (workflow == PrinterProfile)
        SetPrinterInkLimitRange(channels);
}

// Builds one text from the viewing condition and the observer and sends it to the printer
// profile's object. The choice's id selects the page's row of controls; an id in neither row does
// nothing. Item 1 with the 2-degree observer gives "D65 2 Degrees", item 5 with "5000" and the
// other observer gives "5000 Kelvin 10 Degrees".
void VDwxTavik3Dlg::SendIlluminantObserver(int choiceId)
{
    const struct
    {
        int choice, field, twoDegrees, tenDegrees;
    } kConditions[] = {{ICCRGBIds::ViewingConditionChoice, ICCRGBIds::ViewingConditionField,
                        ICCRGBIds::Observer2Radio, ICCRGBIds::Observer10Radio},
                       {ICCCMYKGeneralIds::ViewingConditionChoice, ICCCMYKGeneralIds::ViewingConditionField,
                        ICCCMYKGeneralIds::Observer2Radio, ICCCMYKGeneralIds::Observer10Radio}};
    for (const auto& condition : kConditions)
    {
        if (condition.choice != choiceId)
            continue;
        const int item = ControlAccessor(this, condition.choice).GetInt();
        ControlAccessor field(this, condition.field);
        VDString value = field.GetString();
        // A text starting with "CCT" is kept for item 7 alone; for the other items it counts as
        // empty.
        if (item != 7 && value.Find("CCT", 0, false) == 0)
            value = VDString();
        value = value.Trim(" \t", true, true);
        VDString text;
        // Indexed directly by the item, so the order must match the first four entries of the
        // choice.
        static const char* const kFixed[] = {"D50", "D65", "A", "Uniform"};
        switch (item)
        {
        case 0:
        case 1:
        case 2:
        case 3:
            text = kFixed[item];
            field.Enable(false);
            break;
        case 5:
            text = value + " Kelvin";
            if (!HasValidatorOf<VDwxFloatingPointRangeValidator>(field))
                field.SetValidator(VDwxFloatingPointRangeValidator(1000, 10000, 2));
            field.Enable(true);
            break;
        case 6:
            text = value + " XYZ";
            if (!HasValidatorOf<VDwxFormatXYZValidator>(field))
                field.SetValidator(VDwxFormatXYZValidator());
            field.Enable(true);
            break;
        case 7:
            text = value + " Emission";
            // Takes off the number or XYZ check that item 5 or 6 may have left, which would
            // otherwise still apply to this text.
            if (!HasValidatorOf<wxValidator>(field))
                field.SetValidator(wxValidator());
            field.Enable(true);
            break;
        // Item 4 and values outside 0 to 7 arrive here: D50 is sent, but the field stays open for
        // input.
        default:
            text = "D50";
            field.Enable(true);
            break;
        }
        // The 10-degree button decides alone: if neither is on, the text says 2 degrees. The
        // opposite button is switched off to keep the two exclusive.
        if (ControlAccessor(this, condition.tenDegrees).GetBool())
        {
            text += " 10 Degrees";
            ControlAccessor(this, condition.twoDegrees).SetBool(false);
        }
        else
        {
            text += " 2 Degrees";
            ControlAccessor(this, condition.tenDegrees).SetBool(false);
        }
        // The field and the buttons have been adjusted by now even if the library has named no
        // object; only the message is dropped.
        const int64_t printer = GetWorkflowObject(PrinterProfile);
        if (printer != 0)
            SendToApp(VDCommMessage(MsgProfileIlluminantObserver, printer, 0, text));
    }
}

// Each suffix is taken off once, so "Coated (imported) (edited)" becomes "Coated".
VDString VDwxTavik3Dlg::CleanConfigurationName(const VDString& current)
{
    return current.ReplaceLast(" (edited)", "", false).ReplaceLast(" (imported)", "", false);
}

// The caller owns the returned dialog and must destroy it. AskConfigurationName casts it to
// VDwxTextEntryDialog, so the class made here can't change without changing that cast.
wxDialog* VDwxTavik3Dlg::NewConfigurationNameDialog(wxWindow* parent, const VDString& current)
{
    VDLanguage* language = VDLanguage::Get();
    auto* dialog = new VDwxTextEntryDialog(parent, language->GetText("EnterName", "Enter Name:"),
                                           language->GetText("ConfigurationName", "Configuration Name"),
                                           CleanConfigurationName(current), wxOK | wxCANCEL | wxCENTRE);
    dialog->SetTextValidator(FileNameValidator());
    dialog->SetMaxLength(kConfigurationNameLength);
    dialog->Centre();
    return dialog;
}

// Cancelling returns an empty text, as does confirming an empty field, so callers can't tell the
// two apart.
VDString VDwxTavik3Dlg::AskConfigurationName(const VDString& current)
{
    std::unique_ptr<wxDialog> dialog(NewConfigurationNameDialog(this, current));
    if (dialog->ShowModal() != wxID_OK)
        return VDString();
    return FromWxString(static_cast<VDwxTextEntryDialog*>(dialog.get())->GetValue());
}

// Draws up to two points on a grid whose units are half those of the values. An empty text returns
// before Clear, so the previous drawing stays.
void VDwxTavik3Dlg::DrawReprofilerMatch(const VDString& values)
{
    auto* graph = dynamic_cast<VDwxGraphPane*>(FindWindow(ICCReprofilerIds::GraphPane));
    if (values.IsEmpty() || !graph)
        return;
    graph->Clear();
    const std::vector<VDString> fields = Fields(values);
    graph->SetRange(-6, -6, 6, 6);
    // The frame is the grid area, so the grid and the pane's a*b* plane stay inside it.
    graph->AddCommand("gridrange -5 -5 5 5 clear");
    // Each line runs the full -6 to 6 at 5 or -5, so the lines cross at the grid's corners and
    // continue to the edge of the range.
    const double frame[4][4] = {{-6, -5, 6, -5}, {5, -6, 5, 6}, {6, 5, -6, 5}, {-5, 6, -5, -6}};
    for (const auto& line : frame)
    {
        graph->MoveTo(line[0], line[1]);
        graph->LineTo(line[2], line[3]);
    }
    // The labels name values, the positions are halved: "+10" stands at 5.
    const struct
    {
        const char* text;
        double x, y;
    } labels[] = {{"-10", 0, -5},     {"+10", 0, 5},     {"-10", -5, 0},     {"+10", 5, 0},
                  {"-a", -5.9, -0.6}, {"+a", 5.3, -0.6}, {"-b", -0.8, -5.9}, {"+b", -0.8, 5.3}};
    for (const auto& label : labels)
        graph->DrawText(label.text, label.x, label.y);

    // A point is drawn only when the text holds both of its coordinates.
    const struct
    {
        // Word positions counted from 0: the red point needs at least 6 words, the green one 9.
        size_t x, y;
        int red, green;
    } points[] = {{4, 5, 255, 0}, {7, 8, 0, 255}};
    // Testing y is enough, since in both rows x is the word just before it.
    auto present = [&](size_t y) { return fields.size() > y; };
    auto square = [&](size_t xField, size_t yField, double half)
    {
        const double x = fields[xField].ToDouble() * 0.5;
        const double y = fields[yField].ToDouble() * 0.5;
        graph->FillRect(x - half, y - half, x + half, y + half);
    };
    // All black squares come before the coloured ones, so that with two close points no black
    // covers a colour. The half widths of 0.17 and 0.125 leave a black border of 0.045.
    graph->SetColour(0, 0, 0);
    for (const auto& point : points)
        if (present(point.y))
            square(point.x, point.y, 0.17);
    for (const auto& point : points)
    {
        if (!present(point.y))
            continue;
        graph->SetColour(point.red, point.green, 0);
        square(point.x, point.y, 0.125);
    }
    graph->Redraw();
}
