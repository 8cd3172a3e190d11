// The engine of the page binding tables.
#include "pages/VDwxPageBindings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

namespace page_binding
{
namespace
{
wxWindow* FindControl(wxWindow* page, int id)
{
    if (!page || id == 0)
        return nullptr;
    return FindControlWindow(page, id, true);
}

bool SubMatches(const PageBinding& row, const VDCommMessage& message)
{
    switch (row.subSlot)
    {
    case Slot::Value:
        return message.Value == row.sub;
    case Slot::Value2:
        return message.Value2 == row.sub;
    default:
        return true;
    }
}

// A number from a text as the pages read it: its leading decimal number, truncated, clamped.
int TextNumber(const VDString& text)
{
    const double number = text.ToDouble();
    if (std::isnan(number))
        return 0;
    return int(std::clamp(number, double(INT_MIN), double(INT_MAX)));
}

void Put(VDCommMessage& message, Slot slot, int64_t number, const VDString& text)
{
    switch (slot)
    {
    case Slot::Value:
        message.Value = number;
        break;
    case Slot::Value2:
        message.Value2 = number;
        break;
    case Slot::Text:
        message.Text = text;
        break;
    default:
        break;
    }
}

// What a row's control holds for the library; false when it may not be sent.
bool ReadRow(wxWindow* page, const PageBinding& row, int source, int64_t& number, VDString& text)
{
    ControlAccessor control(FindControl(page, source));
    if (!control.Window)
        return false;
    switch (row.kind)
    {
    case Kind::Number:
        number = control.GetInt();
        text = VDString::Format("%d", int(number));
        if (row.slot == Slot::Text)
            text = control.Text ? control.GetString() : text;
        return true;
    case Kind::Index:
    case Kind::ListOp:
        number = control.GetInt();
        text = control.GetString();
        return number >= 0;
    case Kind::ClientValue:
        if (control.GetInt() < 0)
            return false;
        number = control.GetSelectionData();
        text = control.GetString();
        return number >= 0;
    case Kind::Text:
        text = control.GetString();
        number = text.ToInt();
        return true;
    case Kind::Mapped:
    {
        const int item = control.GetInt();
        for (size_t i = 0; i < row.map.count; ++i)
        {
            if (row.map.rows[i].item == item && row.map.rows[i].send)
            {
                number = row.map.rows[i].code;
                text = VDString::Format("%d", int(number));
                return true;
            }
        }
        return false;
    }
    }
    return false;
}

// A field's text changes without a change event: the page must not take it for the user's.
// A refresh shows the same texts again: they are compared as the toolkit keeps them, and made
// the toolkit's own strings (makeText) only where they are written. False where the control is
// no text field.
template <class MakeText>
bool ShowFieldText(const ControlAccessor& accessor, const char* utf8, size_t length, MakeText makeText)
{
    if (wxTextCtrl* field = accessor.Text)
    {
        const char* current = ToolkitFieldText(field);
        const bool same = current ? std::strlen(current) == length && std::memcmp(current, utf8, length) == 0
                                  : field->GetValue() == makeText();
        if (!same)
            field->ChangeValue(makeText());
        return true;
    }
    if (wxComboBox* combo = accessor.ComboBox)
    {
        const wxString shown = makeText();
        if (combo->GetValue() != shown)
            combo->ChangeValue(shown);
        return true;
    }
    return false;
}

// Keeps a slider and field pair in step after the user changed one of them.
void SyncPartner(wxWindow* page, const PageBinding& row, int source)
{
    if (row.partner == 0)
        return;
    const int other = source == row.control ? row.partner : row.control;
    ControlAccessor from(FindControl(page, source));
    if (!from.Window)
        return;
    ShowNumber(page, other, from.GetInt());
}
} // namespace

bool FitsInt(int64_t value, int& out)
{
    if (value < INT_MIN || value > INT_MAX)
        return false;
    out = int(value);
    return true;
}

int ClampToInt(int64_t value, int low, int high)
{
    if (low > high)
        std::swap(low, high);
    return int(std::clamp<int64_t>(value, low, high));
}

bool SlotNumber(const VDCommMessage& message, Slot slot, int& out)
{
    switch (slot)
    {
    case Slot::Value:
        return FitsInt(message.Value, out);
    case Slot::Value2:
        return FitsInt(message.Value2, out);
    case Slot::Text:
        out = TextNumber(message.Text);
        return true;
    default:
        return false;
    }
}

int ShownNumber(wxWindow* page, int control, int value)
{
    // The accessor knows the control's class at once: a refresh shows every number again.
    ControlAccessor window(FindControl(page, control));
    if (!window.Window)
        return value;
    if (wxSlider* slider = window.Slider)
    {
        const int clamped = ClampToInt(value, slider->GetMin(), slider->GetMax());
        if (slider->GetValue() != clamped)
            slider->SetValue(clamped);
        return clamped;
    }
    if (wxSpinCtrl* spin = window.Spin)
    {
        const int clamped = ClampToInt(value, spin->GetMin(), spin->GetMax());
        if (spin->GetValue() != clamped)
            spin->SetValue(clamped);
        return clamped;
    }
    if (window.CheckBox)
        window.CheckBox->SetValue(value != 0);
    else if (window.RadioButton)
        window.RadioButton->SetValue(value != 0);
    else if (window.Text || window.ComboBox)
    {
        // A refresh shows every number again: formatted straight into the toolkit's string,
        // the field found above compares it with what it shows.
        char digits[16];
        const int length = std::snprintf(digits, sizeof digits, "%d", value);
        ShowFieldText(window, digits, size_t(length), [&] { return wxString::FromAscii(digits); });
    }
    else
        window.SetInt(value);
    return value;
}

void ShowNumber(wxWindow* page, int control, int value)
{
    ShownNumber(page, control, value);
}

void ShowText(wxWindow* page, int control, const VDString& text)
{
    wxWindow* window = FindControl(page, control);
    if (!window)
        return;
    ControlAccessor accessor(window);
    if (!ShowFieldText(accessor, text.c_str(), size_t(text.Length()), [&] { return ToWxString(text); }))
        accessor.SetString(text);
}

void ApplyListOperation(wxWindow* page, int control, int64_t index, const VDString& text)
{
    // The accessor bounds the index: one that does not fit an int, or lies far beyond the
    // list, changes nothing.
    ControlAccessor(FindControl(page, control)).SetItemText(index, text);
}

bool ReceiveBindings(wxWindow* page, const Table& table, const VDCommMessage& message,
                     const ClientListWriter& showClientList, const ClientListWriter& listOperation)
{
    bool taken = false;
    for (size_t i = 0; i < table.count; ++i)
    {
        const PageBinding& row = table.rows[i];
        if (row.code != message.Code || (row.flags & SendOnly) || !SubMatches(row, message))
            continue;
        taken = true;
        int number = 0;
        switch (row.kind)
        {
        case Kind::Number:
            if (SlotNumber(message, row.slot, number))
            {
                // The partner shows what the control could take (a slider clamps).
                number = ShownNumber(page, row.control, number);
                ShowNumber(page, row.partner, number);
            }
            break;
        case Kind::Index:
            if (SlotNumber(message, row.slot, number))
            {
                // The toolkit's choice counts its items one by one: a selection that stands
                // is not checked against the count.
                ControlAccessor list(FindControl(page, row.control));
                if (number >= 0 && list.GetInt() != number && number < list.GetCount())
                    list.SetInt(number);
            }
            break;
        case Kind::Mapped:
            if (SlotNumber(message, row.slot, number))
            {
                for (size_t m = 0; m < row.map.count; ++m)
                {
                    if (row.map.rows[m].code == number)
                    {
                        ControlAccessor list(FindControl(page, row.control));
                        const int item = row.map.rows[m].item;
                        if (list.GetInt() != item && item < list.GetCount())
                            list.SetInt(item);
                        break;
                    }
                }
            }
            break;
        case Kind::ClientValue:
            if (showClientList)
                showClientList(row.control, message);
            break;
        case Kind::Text:
            ShowText(page, row.control, message.Text);
            break;
        case Kind::ListOp:
            if (listOperation)
                listOperation(row.control, message);
            else
                ApplyListOperation(page, row.control, message.Value, message.Text);
            break;
        }
    }
    return taken;
}

const PageBinding* BuildSend(wxWindow* page, const Table& table, int control, int eventType,
                             VDCommMessage& message)
{
    const PageBinding* source = nullptr;
    for (size_t i = 0; i < table.count && !source; ++i)
    {
        const PageBinding& row = table.rows[i];
        if ((row.control == control || (row.partner != 0 && row.partner == control)) &&
            !(row.flags & ReceiveOnly))
            source = &row;
    }
    if (!source)
        return nullptr;
    // Typing into a combo box's field is no choice.
    if (source->kind == Kind::ListOp && eventType == wxEVT_TEXT)
        return nullptr;
    SyncPartner(page, *source, control);

    message = VDCommMessage(source->code, 0, 0, VDString(), 0);
    int64_t number = 0;
    VDString text;
    if (!ReadRow(page, *source, control, number, text))
        return nullptr;
    Put(message, source->slot, number, text);
    bool filled[4] = {};
    filled[int(source->slot)] = true;
    filled[int(source->subSlot)] = source->subSlot != Slot::None;
    // The rows of the same code and sub-index fill the message's other fields.
    for (size_t i = 0; i < table.count; ++i)
    {
        const PageBinding& row = table.rows[i];
        if (&row == source || row.code != source->code || row.subSlot != source->subSlot ||
            row.sub != source->sub || (row.flags & ReceiveOnly) || filled[int(row.slot)])
            continue;
        if (ReadRow(page, row, row.control, number, text))
        {
            Put(message, row.slot, number, text);
            filled[int(row.slot)] = true;
        }
    }
    Put(message, source->subSlot, source->sub, VDString());
    return source;
}

bool ApplyAvailability(const AvailabilityTable& table, const VDCommMessage& message, const Enabler& enable)
{
    int code = 0;
    int sub = 0;
    if (!FitsInt(message.Value, code) || !FitsInt(message.Value2, sub))
        return false;
    const bool state = message.Text.ToInt() != 0;
    bool matched = false;
    for (size_t i = 0; i < table.count; ++i)
    {
        const Availability& row = table.rows[i];
        if (row.code != code || (row.sub != kAnySub && row.sub != sub))
            continue;
        matched = true;
        for (int id : row.controls)
            if (id != 0)
                enable(id, state, row.withCanEnable);
    }
    return matched;
}
} // namespace page_binding
