// Owner-drawn combo box, choice control and their list.
#include "controls/VDwxComboBox.h"
#include "VDMessageCodes.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "VDCommObject.h"
#include "VDError.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxListHeadings.h"
#include "controls/VDwxUtilities.h"

wxIMPLEMENT_CLASS(VDwxComboBox, wxOwnerDrawnComboBox);
wxIMPLEMENT_CLASS(VDwxChoiceCtrl, VDwxComboBox);
wxIMPLEMENT_CLASS(VDwxVListBoxComboPopup, wxVListBox);

namespace
{
// Value 29 of the library's log message marks the combo boxes' traces.
const int64_t kComboTraceChannel = 29;

// One anchor for Shift selection, shared by every combo box of the process.
long gSelectionAnchor = 0;

const int kItemBold = 1;
const int kItemDisabled = 2;

// An item past the flagged ones has no flags; a negative index is an error.
bool HasItemFlag(const VDArray<int>& flags, int n, int flag)
{
    if (n >= flags.GetCount())
        return false;
    if (n < 0)
        VDTHROW(VDIndexError);
    return (flags.GetAt(n) & flag) != 0;
}

// A copy of the item data, when it is the data these boxes keep.
std::unique_ptr<VDwxClientData> CopyClientData(const wxClientData* data)
{
    const VDwxClientData* value = dynamic_cast<const VDwxClientData*>(data);
    return value ? std::make_unique<VDwxClientData>(value->Value) : nullptr;
}

// Room around the text of a list item, and the height of a separator line
// without a label.
const int kItemPaddingX = 6;
const int kItemPaddingY = 4;
const int kSeparatorHeight = 9;
// The frame that the box draws around its text field.
const int kFrameWidth = 2;

// The small down-pointing triangle of the platform's drop-down controls.
void DrawDropTriangle(wxDC& dc, const wxRect& area, const wxColour& colour)
{
    const int half = 4;
    const wxPoint centre(area.x + area.width / 2, area.y + area.height / 2);
    const wxPoint points[3] = {wxPoint(centre.x - half, centre.y - 2), wxPoint(centre.x + half, centre.y - 2),
                               wxPoint(centre.x, centre.y + 2)};
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawPolygon(3, points);
}

} // namespace

const char* VDwxTraceFlag(bool value)
{
    return value ? "TRUE" : "FALSE";
}

void VDwxComboTrace(const VDString& text)
{
    VDCommObject sender(0, false);
    sender.SendToApp(VDCommMessage(MsgLog, 0, kComboTraceChannel, text, 0));
}

// ---- VDwxComboBox --------------------------------------------------------

VDwxComboBox::VDwxComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, int n, const wxString choices[], long style,
                           const wxValidator& validator, const wxString& name)
    : wxOwnerDrawnComboBox(), DefaultColour(parent ? parent->GetForegroundColour() : *wxBLACK)
{
    Create(parent, id, value, pos, size, n, choices, style, validator, name);
    // Drawn in the theme's look (OnPaintBox): a read-only box fills itself,
    // an editable one keeps its field's own frame, which shows focus as the
    // platform's fields do, and gets its button joined to it.
    if (style & wxCB_READONLY)
    {
        m_iFlags &= ~wxCC_IFLAG_BUTTON_OUTSIDE;
        m_widthCustomBorder = kFrameWidth;
    }
    Bind(wxEVT_PAINT, &VDwxComboBox::OnPaintBox, this);
    SetButtonPosition(-1, -1, wxRIGHT, 0);
}

void VDwxComboBox::OnPaintBox(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxRect full(GetClientSize());
    const wxRect button(m_btnArea.x, 0, full.width - m_btnArea.x, full.height);
    int flags = 0;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    if (IsPopupShown())
        flags |= wxCONTROL_PRESSED;
    const wxColour arrow =
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
    if (!GetTextCtrl())
    {
        // A read-only box is one button showing the chosen item, as the
        // platform's choice control is.
        renderer.DrawPushButton(this, dc, full, flags);
        DrawDropTriangle(dc, button, arrow);
        const wxRect text(0, 0, button.x, full.height);
        const int selection = GetSelection();
        if (selection >= 0)
        {
            wxDCClipper clip(dc, text);
            dc.SetFont(GetFont());
            dc.SetTextForeground(GetForegroundColour());
            OnDrawItem(dc, text, selection, wxODCB_PAINTING_CONTROL);
        }
        if (HasFocus())
            renderer.DrawFocusRect(this, dc, wxRect(full).Deflate(4), 0);
        return;
    }
    // An editable box: the button joined to the field on the right, with a
    // straight inner edge and the field's height.
    const wxRect field = GetTextCtrl()->GetRect();
    const wxRect joined(field.GetRight() + 1, field.y, full.width - field.GetRight() - 1, field.height);
    {
        wxDCClipper clip(dc, joined);
        renderer.DrawPushButton(this, dc, wxRect(joined.x - 8, joined.y, joined.width + 8, joined.height),
                                flags);
    }
    DrawDropTriangle(dc, joined, arrow);
}

wxCoord VDwxComboBox::OnMeasureItem(size_t item) const
{
    // The list asks for rows by the thousand when it is filled or scrolled: the font is asked for
    // its height once, not once per row (each asking makes and drops a font on this platform).
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (popup && item < popup->GetCount())
    {
        const wxString text = popup->GetString(unsigned(item));
        // Every heading and separator line starts with a dash.
        if (!text.empty() && text[0] == '-' && IsListHeading(FromWxString(text)) &&
            ListHeadingLabel(text).empty())
            return kSeparatorHeight;
    }
    if (ItemHeight <= 0)
        ItemHeight = GetCharHeight() + 2 * kItemPaddingY;
    return ItemHeight;
}

bool VDwxComboBox::SetFont(const wxFont& font)
{
    EstimateCharWidth = 0;
    ItemHeight = 0;
    if (!wxOwnerDrawnComboBox::SetFont(font))
        return false;
    // A list made before draws in the new font too, and is measured anew for it.
    if (VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetVListBoxComboPopup()))
        popup->TakeFont(GetFont());
    return true;
}

int VDwxComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                wxClientDataType type)
{
    // Many items into an empty list (a refill of thousands of profiles): the list takes them in
    // one go, as the filtered box does. Item by item it takes in a new count, and measures its
    // rows for it, once for each of them.
    VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetVListBoxComboPopup());
    if (items.GetCount() > 1 && !clientData && !HasFlag(wxCB_SORT) && popup && popup->GetCount() == 0 &&
        pos == 0)
    {
        wxArrayString texts;
        texts.reserve(items.GetCount());
        for (unsigned int i = 0; i < items.GetCount(); ++i)
            texts.Add(items[i]);
        popup->Populate(texts);
        popup->SyncClientDataSlots();
        return int(items.GetCount()) - 1;
    }
    return wxOwnerDrawnComboBox::DoInsertItems(items, pos, clientData, type);
}

wxCoord VDwxComboBox::OnMeasureItemWidth(size_t item) const
{
    // The list sizes itself for its widest entry when it first opens. The toolkit measures the
    // text of its first thousand entries and then asks the font for its character width anew for
    // every further one: a list of thousands of profiles took a long moment to open. The first
    // entries are measured as drawn (-1 lets the toolkit do it); the others are estimated as the
    // toolkit estimates them, from their length and a width measured once per font.
    constexpr size_t kMeasuredItems = 200;
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (item < kMeasuredItems || !popup || item >= popup->GetCount())
        return -1;
    if (EstimateCharWidth <= 0)
        EstimateCharWidth = GetCharWidth();
    return wxCoord(popup->GetString(unsigned(item)).length()) * (EstimateCharWidth + 1);
}

void VDwxComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // A separator line is never highlighted: it cannot be chosen.
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (!(flags & wxODCB_PAINTING_CONTROL) && popup && item >= 0 && unsigned(item) < popup->GetCount() &&
        IsListHeading(FromWxString(popup->GetString(unsigned(item)))))
        return;
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

VDwxComboBox::~VDwxComboBox()
{
    // An open list is closed while the box is still whole: the toolkit's own
    // closing, run later by the base class, measures items through it.
    if (IsPopupShown())
        wxComboCtrlBase::HidePopup(false);
}

wxFont VDwxComboBox::MakeBoldFont(const wxFont& base) const
{
    return MakeDerivedFont(base, 100, 0, 0, 0, wxFONTWEIGHT_BOLD, -1,
                           base.IsOk() ? base.GetFaceName() : wxString());
}

VDString VDwxComboBox::GetItemText(int n) const
{
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (!popup || n < 0 || unsigned(n) >= popup->GetCount())
        return VDString();
    return FromWxString(popup->GetString(n));
}

void VDwxComboBox::DeleteItem(int n)
{
    if (n >= 0 && n < ItemFlags.GetCount())
        ItemFlags.RemoveAt(n);
    if (n >= 0 && n < ItemColours.GetCount())
        ItemColours.RemoveAt(n);
    if (n >= 0 && unsigned(n) < GetCount())
        Delete(unsigned(n));
}

bool VDwxComboBox::IsItemBold(int n) const
{
    return HasItemFlag(ItemFlags, n, kItemBold);
}

bool VDwxComboBox::IsItemDisabled(int n) const
{
    return HasItemFlag(ItemFlags, n, kItemDisabled);
}

void VDwxComboBox::SetItemClientObject(int n, wxClientData* data)
{
    if (n < 0 || unsigned(n) >= GetCount())
    {
        delete data;
        return;
    }
    if (VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetPopupControl()))
        popup->SyncClientDataSlots();
    SetClientObject(unsigned(n), data);
}

wxClientData* VDwxComboBox::GetItemClientObject(int n)
{
    if (n < 0 || unsigned(n) >= GetCount() || !HasClientObjectData())
        return nullptr;
    return GetClientObject(unsigned(n));
}

std::unique_ptr<VDwxClientData> VDwxComboBox::CopyItemClientObject(int n)
{
    if (VDwxFilteredComboBox* filtered = VDwxKindOf<VDwxFilteredComboBox>(this))
    {
        // The filtered box hands out a copy of its own, which is ours to delete.
        std::unique_ptr<wxClientData> owned(filtered->GetItemClientObject(n));
        return CopyClientData(owned.get());
    }
    return CopyClientData(GetItemClientObject(n));
}

VDString VDwxComboBox::GetItemString(int n) const
{
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (!popup || n < 0 || unsigned(n) >= popup->GetCount())
        VDTHROW(VDIndexError);
    return FromWxString(popup->GetString(n));
}

wxColour VDwxComboBox::GetItemColour(int n) const
{
    if (n >= 0 && n < ItemColours.GetCount())
        return ItemColours.GetAt(n);
    return DefaultColour;
}

void VDwxComboBox::SetItemColour(int n, const wxColour& colour)
{
    if (n < 0)
        VDTHROW(VDIndexError);
    while (ItemColours.GetCount() <= n)
        ItemColours.InsertAt(ItemColours.GetCount(), DefaultColour);
    ItemColours.ElementAt(n) = colour;
}

void VDwxComboBox::ResetText()
{
    if (wxTextCtrl* text = GetTextCtrl())
        text->SetForegroundColour(DefaultColour);
    ChangeValue(wxEmptyString);
}

void VDwxComboBox::DoClear()
{
    ItemFlags.Clear();
    wxOwnerDrawnComboBox::DoClear();
}

void VDwxComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const wxFont savedFont = dc.GetFont();
    const wxColour savedColour = dc.GetTextForeground();
    // The control's own text may be drawn with no item selected (item -1).
    bool bold = false;
    bool disabled = false;
    try
    {
        bold = item >= 0 && IsItemBold(item);
        disabled = item >= 0 && IsItemDisabled(item);
    }
    catch (const VDError&)
    {
        // A derived item test that fails draws the item plainly.
    }
    if (bold)
        dc.SetFont(MakeBoldFont(savedFont));
    if (IsEnabled() && !disabled)
        dc.SetTextForeground(GetItemColour(item));
    else
        dc.SetTextForeground(wxColour(128, 128, 128));
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    const wxString text = popup && item >= 0 && unsigned(item) < popup->GetCount()
                              ? popup->GetString(unsigned(item))
                              : wxString();
    if (!(flags & wxODCB_PAINTING_CONTROL) && IsListHeading(FromWxString(text)))
        DrawSeparator(dc, rect, ListHeadingLabel(text));
    else
    {
        // The text with room around it, centred in the item's height.
        const int x = rect.x + kItemPaddingX;
        const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
        dc.DrawText(text, x, y);
    }
    if (bold)
        dc.SetFont(savedFont);
    if (disabled)
        dc.SetTextForeground(savedColour);
}

void VDwxComboBox::DrawSeparator(wxDC& dc, const wxRect& rect, const wxString& label) const
{
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour line((grey.Red() + background.Red()) / 2, (grey.Green() + background.Green()) / 2,
                        (grey.Blue() + background.Blue()) / 2);
    const int middle = rect.y + rect.height / 2;
    int x = rect.x + kItemPaddingX;
    if (!label.empty())
    {
        const wxColour saved = dc.GetTextForeground();
        dc.SetTextForeground(grey);
        dc.DrawText(label, x, rect.y + (rect.height - dc.GetCharHeight()) / 2);
        dc.SetTextForeground(saved);
        x += dc.GetTextExtent(label).x + kItemPaddingX;
    }
    const int right = rect.GetRight() - kItemPaddingX;
    if (x < right)
    {
        dc.SetPen(wxPen(line));
        dc.DrawLine(x, middle, right + 1, middle);
    }
}

bool VDwxComboBox::HandleKeyDown(wxKeyEvent& event)
{
    wxTextCtrl* text = GetTextCtrl();
    if (!text)
        return false;
    // The keys that open the list (F4, Alt+Down) are the toolkit's: they open it, and step nowhere.
    if (!IsPopupShown() && IsKeyPopupToggle(event))
        return false;
    const long ip = text->GetInsertionPoint();
    const long last = text->GetLastPosition();
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    if (from >= to)
        gSelectionAnchor = 0;
    const bool shift = event.ShiftDown();
    bool used = true;

    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        OnEscapeKey();
        used = false;
        break;
    case WXK_END:
        text->SetInsertionPoint(last);
        if (shift && ip < last)
            text->SetSelection(ip, last);
        break;
    case WXK_HOME:
        text->SetInsertionPoint(0);
        if (shift && ip > 0)
            text->SetSelection(0, ip);
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (!shift)
            text->SetInsertionPoint(from < to ? from : std::max(0L, ip - 1));
        else
        {
            if (gSelectionAnchor > from)
            {
                to = std::min(to - 1, last);
                gSelectionAnchor = to;
            }
            else
            {
                from = std::max(0L, from - 1);
                gSelectionAnchor = from;
            }
            text->SetSelection(from, to);
        }
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (!shift)
            text->SetInsertionPoint(from < to ? to : std::min(last, ip + 1));
        else
        {
            if (gSelectionAnchor < to)
            {
                from = std::max(0L, from + 1);
                gSelectionAnchor = from;
            }
            else
            {
                to = std::min(last, to + 1);
                gSelectionAnchor = to;
            }
            text->SetSelection(from, to);
        }
        break;
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
    {
        wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
        if (!popup)
        {
            used = false;
            break;
        }
        const int key = event.GetKeyCode();
        const int step = (key == WXK_UP || key == WXK_NUMPAD_UP)           ? -1
                         : (key == WXK_DOWN || key == WXK_NUMPAD_DOWN)     ? 1
                         : (key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP) ? -10
                                                                           : 10;
        const int count = int(popup->GetCount());
        int n = popup->GetSelection();
        // Without a selection the first step down lands on the first item.
        n = n > 0 ? std::min(n, count) : (n < 0 && step > 0 ? -1 : 0);
        bool afterSeparator = false;
        for (;;)
        {
            n += step;
            if (n < 0 || n >= count)
            {
                n = -1;
                break;
            }
            afterSeparator = IsListHeading(FromWxString(popup->GetString(n)));
            if (!afterSeparator)
                break;
        }
        if (n < 0 && afterSeparator)
            break;
        const VDString itemText = GetItemText(n);
        const bool shown = IsPopupShown();
        if (n >= 0)
        {
            if (shown)
                popup->SetSelection(n);
            else
                SetSelection(n);
        }
        if (!shown)
        {
            wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
            chosen.SetInt(n);
            chosen.SetString(ToWxString(itemText));
            GetEventHandler()->ProcessEvent(chosen);
        }
        break;
    }
    default:
        used = false;
        break;
    }

    text->GetSelection(&from, &to);
    if (from >= to)
        gSelectionAnchor = 0;
    return used;
}

// ---- VDwxChoiceCtrl ------------------------------------------------------

VDwxChoiceCtrl::VDwxChoiceCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int n,
                               const wxString choices[], long style, const wxValidator& validator,
                               const wxString& name)
    : VDwxComboBox(parent, id, wxEmptyString, pos, size, n, choices, style | wxCB_READONLY, validator, name)
{
    VDwxVListBoxComboPopup* popup = new VDwxVListBoxComboPopup();
    SetPopupControl(popup);
    popup->SyncClientDataSlots();
}

// ---- VDwxVListBoxComboPopup ----------------------------------------------

VDwxVListBoxComboPopup::VDwxVListBoxComboPopup() : PreviousSelection(-1)
{
    Bind(wxEVT_KEY_DOWN, &VDwxVListBoxComboPopup::OnKeyEvent, this);
    Bind(wxEVT_CHAR, &VDwxVListBoxComboPopup::OnKeyEvent, this);
    Bind(wxEVT_LEFT_UP, &VDwxVListBoxComboPopup::OnLeftUp, this);
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             UpdateScrollbar();
             event.Skip();
         });
}

void VDwxVListBoxComboPopup::SyncClientDataSlots()
{
    while (m_clientDatas.size() < m_strings.size())
        m_clientDatas.push_back(nullptr);
}

void VDwxVListBoxComboPopup::SetSelectedItem(int n)
{
    DoSetSelection(n, false);
}

int VDwxVListBoxComboPopup::RemoveItem(int n)
{
    if (n >= 0 && unsigned(n) < GetCount())
        Delete(unsigned(n));
    if (PreviousSelection >= 0)
        --PreviousSelection;
    return PreviousSelection;
}

void VDwxVListBoxComboPopup::DoSetSelection(int item, bool dismiss)
{
    VDwxComboTrace("VDwxVListBoxComboPopup::DoSetSelection()");
    VDwxComboTrace(VDString::Format("\t- item: %d, dismiss: %s", item, VDwxTraceFlag(dismiss)));
    const int count = int(GetCount());
    const VDString name = item >= 0 && item < count ? FromWxString(GetString(item)) : VDString();
    VDwxComboTrace(VDString::Format("\t- count: %d", count));
    VDwxComboTrace(VDString::Format("\t- name: %s", name.c_str()));

    VDwxComboBox* combo = VDwxKindOf<VDwxComboBox>(GetComboCtrl());
    if (!combo)
        return;

    if (item != -1 && (name.IsEmpty() || IsListHeading(name)))
    {
        const VDString previous = combo->GetItemText(PreviousSelection);
        const int n = combo->FindString(ToWxString(previous), false);
        if (n >= 0)
            combo->Select(n);
        return;
    }

    if (dismiss)
    {
        combo->HidePopup(true);
        wxCommandEvent* chosen = new wxCommandEvent(wxEVT_COMBOBOX, combo->GetId());
        chosen->SetEventObject(combo);
        chosen->SetInt(item);
        chosen->SetString(ToWxString(name));
        if (item >= 0 && item < count && combo->HasClientObjectData())
            chosen->SetClientObject(combo->GetClientObject(unsigned(item)));
        else if (item >= 0 && item < count && combo->HasClientUntypedData())
            chosen->SetClientData(combo->GetClientData(unsigned(item)));
        combo->GetEventHandler()->QueueEvent(chosen);
    }
    if (item < count)
    {
        // The list window may not exist yet; the popup's own selection copes.
        wxVListBoxComboPopup::SetSelection(item);
        combo->Select(item);
        PreviousSelection = item;
    }
}

void VDwxVListBoxComboPopup::OnKeyEvent(wxKeyEvent& event)
{
    try
    {
        HandleKey(event);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the key is left to the list.
        event.Skip();
    }
}

void VDwxVListBoxComboPopup::HandleKey(wxKeyEvent& event)
{
    const bool hasModifier = event.ControlDown() || event.AltDown();
    VDwxComboTrace(VDString::Format("VDwxVListBoxComboPopup::OnKeyEvent(), hasModifier: %s",
                                    VDwxTraceFlag(hasModifier)));
    if (hasModifier && event.GetEventType() == wxEVT_KEY_DOWN)
    {
        // The caret stays in a filtered box's field while its list holds the keyboard: the keys
        // that edit the field (select all, the clipboard, word moves) go there, as with the list
        // closed.
        VDwxFilteredComboBox* filtered = VDwxKindOf<VDwxFilteredComboBox>(GetComboCtrl());
        if (filtered && filtered->EditFieldByKey(event))
            return;
    }
    if (hasModifier)
    {
        event.Skip();
        return;
    }
    // Before a space pressed is passed on as typed.
    const bool typed = event.GetEventType() == wxEVT_CHAR;
    if (event.GetEventType() == wxEVT_KEY_DOWN)
    {
        VDwxComboTrace(VDString::Format("wxEVT_KEY_DOWN: code %d", event.GetKeyCode()));
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        {
            DoSetSelection(wxVListBox::GetSelection(), true);
            return;
        }
        if (event.GetKeyCode() == WXK_SPACE)
            event.SetEventType(wxEVT_CHAR);
    }
    else if (event.GetEventType() == wxEVT_CHAR)
        VDwxComboTrace(VDString::Format("wxEVT_CHAR: code %d", event.GetKeyCode()));
    else
    {
        event.Skip();
        return;
    }

    if (VDwxFilteredComboBox* filtered = VDwxKindOf<VDwxFilteredComboBox>(GetComboCtrl()))
    {
        filtered->OnKeyEvent(event);
        // The open list holds the keyboard while the caret stays in the field: what is typed
        // belongs there, not to the list.
        if (typed && event.GetSkipped() && filtered->TypeIntoField(event))
            event.Skip(false);
    }
    else
        event.Skip();
}

VDwxVListBoxComboPopup::Place VDwxVListBoxComboPopup::GetPlace() const
{
    Place place;
    if (!IsCreated() || !IsShown())
        return place;
    const int count = int(GetCount());
    const int top = int(GetVisibleRowsBegin());
    const int highlighted = wxVListBox::GetSelection();
    if (highlighted >= 0 && highlighted < count)
    {
        place.highlighted = GetString(highlighted);
        place.row = highlighted - top;
    }
    if (top >= 0 && top < count)
        place.top = GetString(top);
    place.kept = true;
    return place;
}

void VDwxVListBoxComboPopup::RestorePlace(const Place& place)
{
    if (!place.kept || !IsCreated())
        return;
    // The entry under the pointer stays on the row the user sees it on, so that a click that
    // comes after the change still lands on it; without one, the first entry shown stays first.
    const int highlighted = place.highlighted.empty() ? wxNOT_FOUND : FindString(place.highlighted, true);
    if (highlighted >= 0)
    {
        ScrollToRow(size_t(std::max(0, highlighted - std::max(0, place.row))));
        wxVListBox::SetSelection(highlighted);
        return;
    }
    const int top = place.top.empty() ? wxNOT_FOUND : FindString(place.top, true);
    if (top >= 0)
        ScrollToRow(size_t(top));
}

void VDwxVListBoxComboPopup::TakeFont(const wxFont& font)
{
    m_useFont = font;
    if (!IsCreated())
        return;
    wxVListBox::SetFont(font);
    m_itemHeight = GetCharHeight();
    for (unsigned int i = 0; i < GetCount(); ++i)
        ItemWidthChanged(i);
    RefreshAll();
}

int VDwxVListBoxComboPopup::ItemAt(const wxPoint& position) const
{
    if (!IsCreated() || position.x < 0 || position.x >= GetClientSize().x)
        return wxNOT_FOUND;
    return VirtualHitTest(position.y);
}

void VDwxVListBoxComboPopup::OnLeftUp(wxMouseEvent& event)
{
    try
    {
        // The entry under the pointer, which a change of the list keeps highlighted; without a
        // highlight, the entry the click is on.
        int sel = wxVListBox::GetSelection();
        if (sel < 0)
            sel = ItemAt(event.GetPosition());
        if (sel < 0)
            return;
        if (VDwxComboBox* combo = VDwxKindOf<VDwxComboBox>(GetComboCtrl()))
        {
            // The list shows the visible items; their own texts decide.
            if (IsListHeading(FromWxString(GetString(sel))) || combo->IsItemDisabled(sel))
                return;
        }
        DoSetSelection(sel, true);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the click selects nothing.
    }
}

bool VDwxVListBoxComboPopup::IsSelectableItem(int n) const
{
    if (n < 0 || unsigned(n) >= GetCount())
        return false;
    const VDString text = FromWxString(GetString(n));
    if (text.IsEmpty() || IsListHeading(text))
        return false;
    VDwxComboBox* combo = VDwxKindOf<VDwxComboBox>(GetComboCtrl());
    return !(combo && combo->IsItemDisabled(n));
}

void VDwxVListBoxComboPopup::OnComboKeyEvent(wxKeyEvent& event)
{
    try
    {
        int step = 0;
        switch (event.GetKeyCode())
        {
        case WXK_UP:
        case WXK_LEFT:
        case WXK_NUMPAD_UP:
        case WXK_NUMPAD_LEFT:
            step = -1;
            break;
        case WXK_DOWN:
        case WXK_RIGHT:
        case WXK_NUMPAD_DOWN:
        case WXK_NUMPAD_RIGHT:
            step = 1;
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            step = -10;
            break;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            step = 10;
            break;
        }
        if (step == 0 || event.HasAnyModifiers())
        {
            wxVListBoxComboPopup::OnComboKeyEvent(event);
            return;
        }
        const int count = int(GetCount());
        const int current = wxVListBoxComboPopup::GetSelection();
        int n = current < 0 ? (step > 0 ? -1 : count) : current;
        // A page step stops at the ends like the toolkit's; the item it lands
        // on, when not selectable, moves on in the same direction by one.
        n += step;
        if (step > 1 && n >= count)
            n = count - 1;
        if (step < -1 && n < 0)
            n = 0;
        const int direction = step > 0 ? 1 : -1;
        while (n >= 0 && n < count && !IsSelectableItem(n))
            n += direction;
        if (n < 0 || n >= count || n == current)
            return;
        DoSetSelection(n, true);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the selection stays.
    }
}
