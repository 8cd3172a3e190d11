// A workflow page as data: one row per control that exchanges a value with the library's
// workflow object, and one row per availability the library announces. One engine moves the
// values both ways, the way the toolkit's validators move a dialog's data:
//
//   library -> page   ReceiveBindings: every row of the message's code (and sub-index) writes
//                     the value into its control, without a change event;
//   page -> library   SendBinding: the row of the control the user changed builds the message
//                     (together with the rows of the same code that fill the other fields of
//                     the message) and sends it.
//
// A row is made with one of the builders and refined with the With... members:
//
//     const PageBinding kRows[] = {
//         Number(10337, 4243).WithPartner(10338),            // slider and field, value
//         Number(10340, 4155), Index(10339, 4155, Slot::Value2), // one message, two controls
//         ClientValue(10286, 4141),                           // configuration list
//         Text(10402, 4147),                                  // name field, every change
//         Mapped(10405, 4143, kFormatCodes),                  // items stand for codes
//         Check(10367, 4145, Slot::Value2).WithSub(Slot::Value, 7),
//     };
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "VDCommObject.h"
#include "VDString.h"

class wxCommandEvent;
class wxWindow;

namespace page_binding
{
// Where a value travels in a message.
enum class Slot : uint8_t
{
    None,
    Value,
    Value2,
    Text,
};

enum class Kind : uint8_t
{
    Number,      // slider, spin, check box or a text field read as a number
    Index,       // selection index of a choice or list
    ClientValue, // a list whose items carry the library's numbers (negative: group header)
    Text,        // a text field's text
    ListOp,      // a combo box filled by the item protocol, sending its selected index
    Mapped,      // a choice whose items stand for codes of the library
};

enum Flags : uint8_t
{
    SendOnly = 1,    // the library's value of the code is not shown by this control
    ReceiveOnly = 2, // the control shows the value but does not send it
};

// A constant table: its rows and their number.
template <class Row> struct Rows
{
    const Row* rows;
    size_t count;
};
template <class Row, size_t N> constexpr Rows<Row> MakeTable(const Row (&rows)[N])
{
    return Rows<Row>{rows, N};
}

// Item of a choice and the code it stands for. An item may stand for several codes (the
// first one is sent); a code may be received only (`send` false).
struct MappedCode
{
    int item;
    int32_t code;
    bool send;
};
typedef Rows<MappedCode> CodeMap;
template <size_t N> constexpr CodeMap MakeCodeMap(const MappedCode (&entries)[N])
{
    return MakeTable(entries);
}

struct PageBinding
{
    int control;
    int32_t code;
    Kind kind;
    Slot slot;    // where the control's value travels
    Slot subSlot; // where the fixed sub-index travels (None: no sub-index)
    int32_t sub;  // the sub-index: sent, and required of received messages
    int partner;  // the other control of a slider and field pair (0: none)
    CodeMap map;  // Mapped rows
    uint8_t flags;

    constexpr PageBinding WithPartner(int id) const
    {
        PageBinding row = *this;
        row.partner = id;
        return row;
    }
    constexpr PageBinding WithSub(Slot where, int32_t index) const
    {
        PageBinding row = *this;
        row.subSlot = where;
        row.sub = index;
        return row;
    }
    constexpr PageBinding WithFlags(uint8_t bits) const
    {
        PageBinding row = *this;
        row.flags = uint8_t(row.flags | bits);
        return row;
    }
};

constexpr PageBinding Row(int control, int32_t code, Kind kind, Slot slot)
{
    return PageBinding{control, code, kind, slot, Slot::None, 0, 0, CodeMap{nullptr, 0}, 0};
}
constexpr PageBinding Number(int control, int32_t code, Slot slot = Slot::Value)
{
    return Row(control, code, Kind::Number, slot);
}
constexpr PageBinding Check(int control, int32_t code, Slot slot = Slot::Value)
{
    return Row(control, code, Kind::Number, slot);
}
constexpr PageBinding Index(int control, int32_t code, Slot slot = Slot::Value)
{
    return Row(control, code, Kind::Index, slot);
}
constexpr PageBinding ClientValue(int control, int32_t code)
{
    return Row(control, code, Kind::ClientValue, Slot::Value);
}
constexpr PageBinding Text(int control, int32_t code)
{
    return Row(control, code, Kind::Text, Slot::Text);
}
constexpr PageBinding ListOp(int control, int32_t code)
{
    return Row(control, code, Kind::ListOp, Slot::Value);
}
constexpr PageBinding Mapped(int control, int32_t code, CodeMap map, Slot slot = Slot::Value)
{
    PageBinding row = Row(control, code, Kind::Mapped, slot);
    row.map = map;
    return row;
}

// Availability: MsgCommandState with value = code and value2 = sub-index enables the
// controls (0-terminated) by the text's integer. With kAnySub every sub-index matches;
// withCanEnable combines the state with the window's rule for the control.
constexpr int32_t kAnySub = INT32_MIN;
struct Availability
{
    int32_t code;
    int32_t sub;
    int controls[8];
    bool withCanEnable;
};

typedef Rows<PageBinding> Table;
typedef Rows<Availability> AvailabilityTable;

// A 64-bit number from a message as an int, or false when it does not fit: such values are
// ignored, never narrowed (2^32 - 1 must not become -1).
bool FitsInt(int64_t value, int& out);
// The number clamped into [low, high] before it becomes an int.
int ClampToInt(int64_t value, int low, int high);
// The number a row's slot holds in the message; false when it does not fit an int.
bool SlotNumber(const VDCommMessage& message, Slot slot, int& out);

// Writes a number into a control as the library announced it: sliders and spin controls
// clamp to their range, check boxes take nonzero as on, text fields the decimal text; no
// change event is sent.
void ShowNumber(wxWindow* page, int control, int value);
// The same, returning the value the control took (a slider's clamped value).
int ShownNumber(wxWindow* page, int control, int value);
// Writes a text into a control as the library announced it, without a change event.
void ShowText(wxWindow* page, int control, const VDString& text);
// The item protocol on a list control with an index from a message (bounded; indexes that
// do not fit an int are ignored).
void ApplyListOperation(wxWindow* page, int control, int64_t index, const VDString& text);

// Applies every row of the message's code to the page; true when some row took it.
// showClientList writes a ClientValue row's list (the page logic's configuration list);
// listOperation, where given, runs a ListOp row's item protocol instead of ApplyListOperation.
typedef std::function<void(int control, const VDCommMessage& message)> ClientListWriter;
bool ReceiveBindings(wxWindow* page, const Table& table, const VDCommMessage& message,
                     const ClientListWriter& showClientList,
                     const ClientListWriter& listOperation = ClientListWriter());

// The message the user's change of a control sends, when the table has a row for it:
// pairs are kept in step first. Nothing when the control has no row, the event is not one the
// row sends on (a combo box sends on a selection, not on typing), or the value may not be sent
// (a group header, a separator item). The message's target is left 0.
// Returns the row of the control, or nullptr.
const PageBinding* BuildSend(wxWindow* page, const Table& table, int control, int eventType,
                             VDCommMessage& message);

// Enables the controls of the availability rows the message matches; true when one matched.
// enable(control, state, withCanEnable) does the enabling.
typedef std::function<void(int control, bool state, bool withCanEnable)> Enabler;
bool ApplyAvailability(const AvailabilityTable& table, const VDCommMessage& message, const Enabler& enable);
} // namespace page_binding
