// Filtered combo box.
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxListHeadings.h"

#include <algorithm>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "VDError.h"
#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"

wxIMPLEMENT_CLASS(VDwxFilteredComboBox, VDwxComboBox);
wxIMPLEMENT_CLASS(VDwxVListBoxFilteredComboPopup, VDwxVListBoxComboPopup);

namespace
{
const int kSearchDelayMs = 750;

VDwxFilteredItem MakeItem(const wxString& text)
{
    VDwxFilteredItem item;
    item.Text = FromWxString(text);
    item.Separator = IsListHeading(item.Text);
    return item;
}

} // namespace

VDwxFilteredComboBox::VDwxFilteredComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                           const wxPoint& pos, const wxSize& size, int n,
                                           const wxString choices[], long style, const wxValidator& validator,
                                           const wxString& name)
    : VDwxComboBox(parent, id, value, pos, size, n, choices, style, validator, name), FilterActive(false),
      HasModifier(false), Modifiers(0), SelectedFullIndex(-1)
{
    Bind(wxEVT_KEY_DOWN, &VDwxFilteredComboBox::OnKeyEvent, this);
    Bind(wxEVT_KEY_UP, &VDwxFilteredComboBox::OnKeyEvent, this);
    Bind(wxEVT_CHAR, &VDwxFilteredComboBox::OnKeyEvent, this);
    Bind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
    Bind(wxEVT_SET_FOCUS, &VDwxFilteredComboBox::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &VDwxFilteredComboBox::OnKillFocus, this);
    Bind(wxEVT_COMBOBOX, &VDwxFilteredComboBox::OnChosen, this);
    m_iFlags |= wxCC_NO_TEXT_AUTO_SELECT;
    VDwxVListBoxFilteredComboPopup* popup = new VDwxVListBoxFilteredComboPopup();
    SetPopupControl(popup);
    popup->SyncClientDataSlots();
    DelayTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &VDwxFilteredComboBox::OnTimer, this, DelayTimer.GetId());
    SetHint(ToWxString(VDLanguage::Get()->GetText("ProfileSearchHint", "Please enter search term...", true)));
    // Items given to the constructor went straight into the list.
    for (int i = 0; i < n; ++i)
    {
        FullList.InsertAt(FullList.GetCount(), MakeItem(choices[i]));
        VisibleToFull.InsertAt(VisibleToFull.GetCount(), i);
    }
}

VDwxFilteredComboBox::~VDwxFilteredComboBox()
{
    DelayTimer.Stop();
    if (IsPopupShown())
        HidePopupWindow();
    // The base classes still send events while they are destroyed; none may
    // reach the handlers of this part, which is gone by then.
    Unbind(wxEVT_KEY_DOWN, &VDwxFilteredComboBox::OnKeyEvent, this);
    Unbind(wxEVT_KEY_UP, &VDwxFilteredComboBox::OnKeyEvent, this);
    Unbind(wxEVT_CHAR, &VDwxFilteredComboBox::OnKeyEvent, this);
    Unbind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
    Unbind(wxEVT_SET_FOCUS, &VDwxFilteredComboBox::OnSetFocus, this);
    Unbind(wxEVT_KILL_FOCUS, &VDwxFilteredComboBox::OnKillFocus, this);
    Unbind(wxEVT_COMBOBOX, &VDwxFilteredComboBox::OnChosen, this);
    Unbind(wxEVT_TIMER, &VDwxFilteredComboBox::OnTimer, this, DelayTimer.GetId());
}

int VDwxFilteredComboBox::GetVisibleCount() const
{
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    return popup ? int(popup->GetCount()) : 0;
}

bool VDwxFilteredComboBox::MatchesFilter(int i) const
{
    if (i < 0 || i >= FullList.GetCount())
        return false;
    return FullList.GetAt(i).Text.Find(FilterText, 0, true) >= 0;
}

// ---- Item container ------------------------------------------------------

unsigned int VDwxFilteredComboBox::GetCount() const
{
    return unsigned(FullList.GetCount());
}

wxString VDwxFilteredComboBox::GetString(unsigned int n) const
{
    // The toolkit asks with indexes up to the full count; past the visible
    // list the full list answers instead of reading beyond the shown items.
    if (n < unsigned(GetVisibleCount()))
        return GetVListBoxComboPopup()->GetString(int(n));
    if (n < unsigned(FullList.GetCount()))
        return ToWxString(FullList.GetAt(int(n)).Text);
    return wxString();
}

void VDwxFilteredComboBox::SetString(unsigned int n, const wxString& text)
{
    if (n >= unsigned(FullList.GetCount()))
    {
        wxFAIL_MSG("invalid index in wxOwnerDrawnComboBox::SetString");
        return;
    }
    VDwxFilteredItem& item = FullList.ElementAt(int(n));
    item.Text = FromWxString(text);
    item.Separator = IsListHeading(item.Text);
    // The visible item that shows full item n takes the text (with the map);
    // without one, visible item n.
    const int visible = HasIndexMap() ? VisibleToFull.Find(int(n)) : int(n);
    if (visible >= 0 && visible < GetVisibleCount())
        GetVListBoxComboPopup()->SetString(visible, text);
}

void VDwxFilteredComboBox::SetSelection(int n)
{
    if (VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetVListBoxComboPopup()))
        popup->SetSelectedItem(n);
}

int VDwxFilteredComboBox::GetSelection() const
{
    const int selection = VDwxComboBox::GetSelection();
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::GetSelection(): %d", selection));
    return selection;
}

int VDwxFilteredComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos,
                                        void** clientData, wxClientDataType type)
{
    const unsigned int count = items.GetCount();
    pos = std::min(pos, unsigned(FullList.GetCount()));
    for (unsigned int i = 0; i < count; ++i)
        FullList.InsertAt(int(pos + i), MakeItem(items[i]));
    // Indexes at or after the insertion move up, the selection's too.
    for (int v = 0; v < VisibleToFull.GetCount(); ++v)
    {
        if (VisibleToFull.GetAt(v) >= int(pos))
            VisibleToFull.ElementAt(v) += int(count);
    }
    if (SelectedFullIndex >= int(pos))
        SelectedFullIndex += int(count);

    // Many items without data of their own (a list of the machine's profiles): the shown list is
    // made again in one go, as a search makes it, not item by item.
    if (count > 1 && !clientData && OneGoPopup())
    {
        Filter();
        if (pos + count < unsigned(FullList.GetCount()))
            ResetFilter();
        return int(pos + count - 1);
    }
    // With a search in force the shown list is shorter than the full one.
    const unsigned int visiblePos = std::min(pos, unsigned(GetVisibleCount()));
    const bool mapped = HasIndexMap();
    const int result = VDwxComboBox::DoInsertItems(items, visiblePos, clientData, type);
    if (HasFlag(wxCB_SORT))
        Filter(); // the toolkit placed the texts by sorting; the map follows from a rebuild
    else if (mapped)
    {
        for (unsigned int i = 0; i < count; ++i)
            VisibleToFull.InsertAt(int(visiblePos + i), int(pos + i));
    }
    if (pos + count < unsigned(FullList.GetCount()))
        ResetFilter();
    return result;
}

void VDwxFilteredComboBox::DoClear()
{
    FullList.Clear();
    VisibleToFull.Clear();
    SelectedFullIndex = -1;
    VDwxComboBox::DoClear();
}

void VDwxFilteredComboBox::DoDeleteOneItem(unsigned int n)
{
    if (n >= unsigned(FullList.GetCount()))
        return;
    FullList.RemoveAt(int(n));
    // The selection stays on its item: later items move down, and a deleted
    // selected item leaves nothing selected.
    if (SelectedFullIndex == int(n))
        SelectedFullIndex = -1;
    else if (SelectedFullIndex > int(n))
        --SelectedFullIndex;
    // The shown list is rebuilt from the full list, with the filter in force.
    Filter();
}

// ---- Selection and indexes -----------------------------------------------

void VDwxFilteredComboBox::Select(int n)
{
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::Select(): %d", n));
    if (n < FullList.GetCount())
        SelectedFullIndex = GetFullIndex(n);
    if (n < GetVisibleCount())
        VDwxComboBox::Select(n);
}

int VDwxFilteredComboBox::GetIndex() const
{
    const int index = GetFullIndex(VDwxComboBox::GetSelection());
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::GetIndex(): %d", index));
    return index;
}

bool VDwxFilteredComboBox::HasIndexMap() const
{
    return VisibleToFull.GetCount() == GetVisibleCount();
}

VDwxVListBoxComboPopup* VDwxFilteredComboBox::OneGoPopup() const
{
    return HasFlag(wxCB_SORT) ? nullptr : dynamic_cast<VDwxVListBoxComboPopup*>(GetVListBoxComboPopup());
}

int VDwxFilteredComboBox::GetFullIndex(int visibleIndex) const
{
    if (HasIndexMap() && visibleIndex >= 0 && visibleIndex < VisibleToFull.GetCount())
        return VisibleToFull.GetAt(visibleIndex);
    return visibleIndex;
}

int VDwxFilteredComboBox::GetVisibleIndex(int fullIndex) const
{
    if (fullIndex < 0 || fullIndex >= FullList.GetCount())
        return FilterActive ? wxNOT_FOUND : fullIndex;
    if (HasIndexMap())
        return VisibleToFull.Find(fullIndex);
    if (!FilterActive)
        return fullIndex;
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (!popup)
        return wxNOT_FOUND;
    return popup->FindString(ToWxString(FullList.GetAt(fullIndex).Text), true);
}

// ---- Per-item operations -------------------------------------------------

VDString VDwxFilteredComboBox::GetItemText(int n) const
{
    if (n < 0 || n >= FullList.GetCount())
        return VDString();
    return FullList.GetAt(n).Text;
}

VDString VDwxFilteredComboBox::GetItemString(int n) const
{
    return FullList.GetAt(n).Text;
}

void VDwxFilteredComboBox::DeleteItem(int n)
{
    // n is a full index; the list loses the item that shows it (the
    // single-item deletion below rebuilds the shown list anyway).
    if (VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetVListBoxComboPopup()))
        popup->RemoveItem(GetVisibleIndex(n));
    VDwxComboBox::DeleteItem(n);
    ResetFilter();
}

bool VDwxFilteredComboBox::IsItemBold(int n) const
{
    return VDwxComboBox::IsItemBold(GetFullIndex(n));
}

void VDwxFilteredComboBox::SetItemClientObject(int n, wxClientData* data)
{
    if (n >= 0 && n < FullList.GetCount() && data)
    {
        if (VDwxClientData* number = dynamic_cast<VDwxClientData*>(data))
            FullList.ElementAt(n).Number = number->Value;
    }
    // n is a full index, as in GetItemClientObject: the object goes to the
    // visible item that shows full item n; when none does, it is not kept.
    const int visible = GetVisibleIndex(n);
    if (visible < 0 || visible >= GetVisibleCount())
    {
        delete data;
        return;
    }
    if (VDwxVListBoxComboPopup* popup = dynamic_cast<VDwxVListBoxComboPopup*>(GetPopupControl()))
        popup->SyncClientDataSlots();
    SetClientObject(unsigned(visible), data);
}

wxClientData* VDwxFilteredComboBox::GetItemClientObject(int n)
{
    if (n < 0 || n >= FullList.GetCount())
        return nullptr;
    return new VDwxClientData(FullList.GetAt(n).Number);
}

// ---- Filtering -----------------------------------------------------------

void VDwxFilteredComboBox::HoldWhileSearching(std::function<void()> change)
{
    if (FilterActive)
        HeldChanges.push_back(std::move(change));
    else if (change)
        change();
}

void VDwxFilteredComboBox::ClearFilter()
{
    // The delay opens the list of a search's matches; with the search over there is nothing for it
    // to open, and a list that opened now would show the whole list to a user who has moved on.
    DelayTimer.Stop();
    FilterActive = false;
    FilterText = VDString();
    Filter();
    RunHeldChanges();
}

void VDwxFilteredComboBox::RunHeldChanges()
{
    // What changed meanwhile, now that no search shows a part of the list.
    std::vector<std::function<void()>> held;
    held.swap(HeldChanges);
    for (const std::function<void()>& change : held)
        if (change)
            change();
}

void VDwxFilteredComboBox::ResetFilter()
{
    ClearFilter();
    ResetText();
    SetSelection(SelectedFullIndex);
}

void VDwxFilteredComboBox::Refill(const wxArrayString& lines)
{
    // The whole list is new: changes held for the list before it are of no more use.
    HeldChanges.clear();
    VDwxVListBoxComboPopup* own = OneGoPopup();
    const VDwxVListBoxComboPopup::Place place = own ? own->GetPlace() : VDwxVListBoxComboPopup::Place();
    FullList.Clear();
    ItemFlags.Clear();
    for (const wxString& line : lines)
        FullList.InsertAt(FullList.GetCount(), MakeItem(line));
    // As a list cleared and filled again: nothing is chosen until the sender says what is, and
    // the field names nothing; a search typed in it stays.
    SelectedFullIndex = -1;
    if (!FilterActive && FilterText.IsEmpty())
        ResetText();
    // The search that is running looks at the new list; an open list stays open, with the entry
    // under the pointer where it was.
    Unbind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
    ShowMatches();
    Bind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
    if (own)
        own->RestorePlace(place);
    // Matches that came with the list open as those typed do.
    if (FilterActive && GetVisibleCount() > 0 && IsPopupWindowState(Hidden) && !DelayTimer.IsRunning())
        DelayTimer.Start(kSearchDelayMs);
}

void VDwxFilteredComboBox::Filter()
{
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::Filter(), mFilterStr=%s", FilterText.c_str()));
    Unbind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
    if (!IsPopupWindowState(Hidden))
        HidePopupWindow();
    ShowMatches();
    Bind(wxEVT_TEXT, &VDwxFilteredComboBox::OnTextEvent, this);
}

void VDwxFilteredComboBox::ShowMatches()
{
    wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
    if (popup)
    {
        popup->Clear();
        VisibleToFull.Clear();
        const bool searching = FilterActive && !FilterText.IsEmpty();
        // While searching, a group's heading stays only above a match of its own group; plain
        // separator lines always stay.
        std::vector<bool> shown(size_t(FullList.GetCount()), true);
        for (int i = FullList.GetCount() - 1, groupHasMatch = 0; searching && i >= 0; --i)
        {
            const VDwxFilteredItem& item = FullList.GetAt(i);
            if (!item.Separator)
            {
                shown[size_t(i)] = MatchesFilter(i);
                groupHasMatch = groupHasMatch || shown[size_t(i)];
            }
            else
            {
                // A separator line ends a group as a heading does, but stays itself.
                if (!IsSeparatorItem(item.Text))
                    shown[size_t(i)] = groupHasMatch != 0;
                groupHasMatch = 0;
            }
        }
        if (VDwxVListBoxComboPopup* own = OneGoPopup())
        {
            // The shown list in one go: item by item the list would take in a new count, and look
            // at the field's text, once for each of thousands of profiles.
            wxArrayString texts;
            texts.reserve(size_t(FullList.GetCount()));
            for (int i = 0; i < FullList.GetCount(); ++i)
                if (shown[size_t(i)])
                {
                    texts.Add(ToWxString(FullList.GetAt(i).Text));
                    VisibleToFull.InsertAt(VisibleToFull.GetCount(), i);
                }
            own->Populate(texts);
            own->SyncClientDataSlots();
            if (GetClientDataType() != wxClientData_Object)
                SetClientDataType(wxClientData_Object);
            for (int v = 0; v < VisibleToFull.GetCount(); ++v)
                popup->SetItemClientData(unsigned(v),
                                         new VDwxClientData(FullList.GetAt(VisibleToFull.GetAt(v)).Number),
                                         wxClientData_Object);
        }
        else
        {
            for (int i = 0; i < FullList.GetCount(); ++i)
            {
                const VDwxFilteredItem& item = FullList.GetAt(i);
                if (!shown[size_t(i)])
                    continue;
                // With wxCB_SORT the list places the text itself and says where.
                const int position = popup->Append(ToWxString(item.Text));
                VisibleToFull.InsertAt(std::min(position, VisibleToFull.GetCount()), i);
                if (GetClientDataType() != wxClientData_Object)
                    SetClientDataType(wxClientData_Object);
                popup->SetItemClientData(unsigned(position), new VDwxClientData(item.Number),
                                         wxClientData_Object);
            }
        }
        const int remembered = SelectedFullIndex >= 0 ? VisibleToFull.Find(SelectedFullIndex) : -1;
        if (remembered >= 0)
            popup->SetSelection(remembered);
    }
}

void VDwxFilteredComboBox::UpdateFilter()
{
    FilterActive = !FilterText.IsEmpty();
    Filter();
    if (!FilterActive)
        RunHeldChanges();
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::UpdateFilter(), Enabled: %s, PopUpWindowState=%d",
                                    VDwxTraceFlag(FilterActive), int(m_popupWinState)));
    VDwxComboTrace(VDString::Format("- Filter: %s", FilterText.c_str()));
    if (FilterActive && GetVisibleCount() > 0)
        DelayTimer.Start(kSearchDelayMs);
}

// ---- Events --------------------------------------------------------------

void VDwxFilteredComboBox::HidePopupWindow()
{
    wxWindow* window = GetPopupWindow();
    if (window && window->IsShown())
    {
        window->Hide();
        m_popupWinState = Hidden;
        if (wxTextCtrl* text = GetTextCtrl())
        {
            // GTK selects a field's whole text when the field takes the focus: the caret and the
            // selection stay where the user's last key left them, or the next key would replace
            // the whole search.
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            const long caret = text->GetInsertionPoint();
            text->SetFocus();
            if (from < to)
                text->SetSelection(from, to);
            else
                text->SetInsertionPoint(caret);
        }
    }
}

void VDwxFilteredComboBox::HidePopup(bool generateEvent)
{
    if (IsPopupWindowState(Hidden))
        return;
    if (!IsPopupWindowState(Animating) && m_popupInterface)
    {
        const wxString value = m_popupInterface->GetStringValue();
        ChangeValue(value);
        wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
        const int n = popup ? popup->FindString(value, false) : wxNOT_FOUND;
        if (n != wxNOT_FOUND)
        {
            SetSelection(n);
            ChangeValue(popup->GetString(n));
        }
    }
    if (m_winPopup)
        m_winPopup->Hide();
    OnPopupDismiss(generateEvent);
}

void VDwxFilteredComboBox::OnTextEvent(wxCommandEvent& event)
{
    try
    {
        HandleTextEvent(event);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the search stays as it was.
    }
}

void VDwxFilteredComboBox::HandleTextEvent(wxCommandEvent& event)
{
    VDwxComboTrace(
        VDString::Format("VDwxFilteredComboBox::OnTextEvent: HasModifier = %s", VDwxTraceFlag(HasModifier)));
    const VDString text = FromWxString(event.GetString());
    VDwxComboTrace(VDString::Format("-> '%s'", text.c_str()));
    FilterText = text;
    UpdateFilter();
    if (HasModifier)
        FilterActive = !FilterText.IsEmpty();
}

void VDwxFilteredComboBox::OnKeyEvent(wxKeyEvent& event)
{
    try
    {
        HandleKeyEvent(event);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the key goes on to the text field.
        event.Skip();
    }
}

void VDwxFilteredComboBox::HandleKeyEvent(wxKeyEvent& event)
{
    Modifiers = event.GetModifiers();
    HasModifier = event.ControlDown() || event.AltDown();
    VDwxComboTrace(VDString::Format("VDwxFilteredComboBox::OnKeyEvent(), hasModifier: %s, modifiers: %d",
                                    VDwxTraceFlag(HasModifier), Modifiers));
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN)
    {
        VDwxComboTrace(VDString::Format("wxEVT_KEY_DOWN: code %d", event.GetKeyCode()));
        // The matches of a search are a new list: with the list closed, the first step down lands
        // on its first match, not beyond the item that was chosen before. Alt+Down opens the list
        // instead, and leaves its selection as it is.
        const int code = event.GetKeyCode();
        if ((code == WXK_DOWN || code == WXK_NUMPAD_DOWN) && FilterActive && !IsPopupShown() &&
            !IsKeyPopupToggle(event))
        {
            if (wxVListBoxComboPopup* popup = GetVListBoxComboPopup())
                popup->SetSelection(wxNOT_FOUND);
        }
        if (HandleKeyDown(event))
            return;
    }
    else if (type == wxEVT_KEY_UP)
        VDwxComboTrace(VDString::Format("wxEVT_KEY_UP: code %d", event.GetKeyCode()));
    else if (type == wxEVT_CHAR)
    {
        const int c = event.GetKeyCode();
        VDwxComboTrace(VDString::Format("wxEVT_CHAR: code %d", c));
        if (Modifiers == wxMOD_CONTROL && (c == 24 || c == 3))
        {
        }
        else if (c == WXK_BACK || c == WXK_DELETE)
        {
        }
        else if (c == WXK_ESCAPE)
        {
            ResetFilter();
            return;
        }
        else if (c >= WXK_SPACE && c < WXK_START)
        {
            if (!FilterActive)
                ResetText();
            FilterActive = !FilterText.IsEmpty();
        }
        // Enter, Tab and the other control characters type nothing: the field keeps its text.
    }
    event.Skip();
}

bool VDwxFilteredComboBox::TypeIntoField(const wxKeyEvent& event)
{
    wxTextCtrl* text = GetTextCtrl();
    if (!text || !text->IsEditable() || event.ControlDown() || event.AltDown())
        return false;
    const int code = event.GetKeyCode();
    if (code == WXK_BACK || code == WXK_DELETE)
    {
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        if (from >= to)
        {
            from = code == WXK_BACK ? std::max(0L, from - 1) : from;
            to = code == WXK_DELETE ? std::min(text->GetLastPosition(), to + 1) : to;
        }
        if (from < to)
            text->Remove(from, to);
        return true;
    }
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE)
        return false;
    // Replaces a selection as typing does.
    text->WriteText(wxString(c));
    return true;
}

bool VDwxFilteredComboBox::EditFieldByKey(const wxKeyEvent& event)
{
    wxTextCtrl* text = GetTextCtrl();
    if (!text || !event.ControlDown() || event.AltDown())
        return false;
    switch (event.GetKeyCode())
    {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
    case WXK_TAB:
        return false;
    default:
        break;
    }
#ifdef __WXGTK__
    // The field's bindings themselves, so that every key does there exactly what it does with
    // the list closed. The toolkit's raw key code is GTK's key value.
    GtkWidget* entry = text->GetHandle();
    if (!entry || !GTK_IS_ENTRY(entry))
        return false;
    int modifiers = GDK_CONTROL_MASK;
    if (event.ShiftDown())
        modifiers |= GDK_SHIFT_MASK;
    return gtk_bindings_activate(G_OBJECT(entry), event.GetRawKeyCode(), GdkModifierType(modifiers));
#else
    if (event.ShiftDown())
        return false;
    switch (event.GetKeyCode())
    {
    case 'A':
        text->SelectAll();
        return true;
    case 'C':
        text->Copy();
        return true;
    case 'X':
        text->Cut();
        return true;
    case 'V':
        text->Paste();
        return true;
    default:
        return false;
    }
#endif
}

void VDwxFilteredComboBox::OnChosen(wxCommandEvent& event)
{
    try
    {
        // The list was opened by hand before the delay ran out, or the choice came from a key with
        // the list closed: either way the user has chosen, and the list stays closed.
        DelayTimer.Stop();
        const int visible = event.GetInt();
        if (visible >= 0 && (FilterActive || !FilterText.IsEmpty()))
        {
            const int full = GetFullIndex(visible);
            if (full >= 0 && full < FullList.GetCount())
                SelectedFullIndex = full;
            // A change of the list held during the search moves the entries: the one chosen is
            // found again by its text in the list as the change left it.
            const bool changed = HoldsChanges();
            const bool known = SelectedFullIndex >= 0 && SelectedFullIndex < FullList.GetCount();
            const VDString chosen = changed && known ? FullList.GetAt(SelectedFullIndex).Text : VDString();
            // The whole list again, the chosen item in the field; the next key starts a new
            // search. The event names the item by its index in that list.
            ResetFilter();
            if (changed)
            {
                SelectedFullIndex = -1;
                for (int i = 0; i < FullList.GetCount() && !chosen.IsEmpty(); ++i)
                    if (FullList.GetAt(i).Text == chosen)
                    {
                        SelectedFullIndex = i;
                        break;
                    }
                if (SelectedFullIndex < 0)
                {
                    // The entry chosen is gone from the list: nothing is chosen.
                    ResetText();
                    return;
                }
                SetSelection(SelectedFullIndex);
            }
            event.SetInt(SelectedFullIndex);
        }
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the choice goes on as it came.
    }
    event.Skip();
}

void VDwxFilteredComboBox::ResetFilterUnlessFocused()
{
    try
    {
        wxWindow* focus = wxWindow::FindFocus();
        // No focus in the program (another application has it): the search waits for the return.
        if (!focus || focus == this || focus == GetTextCtrl())
            return;
        wxComboPopup* popup = GetPopupControl();
        if (popup && focus == popup->GetControl())
            return;
        if (FilterActive || !FilterText.IsEmpty())
            ResetFilter();
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the search stays as it was.
    }
}

void VDwxFilteredComboBox::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
}

void VDwxFilteredComboBox::OnKillFocus(wxFocusEvent& event)
{
    try
    {
        if (!IsPopupWindowState(Animating))
        {
            wxWindow* next = event.GetWindow();
            wxComboPopup* popup = GetPopupControl();
            if (next && next != this && next != GetTextCtrl() && (!popup || next != popup->GetControl()))
                ResetFilter();
            else if (!next)
            {
                // GTK names no new owner when the user moves the focus (a click, Tab): it is known
                // once the change is done.
                CallAfter(&VDwxFilteredComboBox::ResetFilterUnlessFocused);
            }
        }
    }
    catch (const VDError&)
    {
        // Logged by the error itself.
    }
    event.Skip();
}

void VDwxFilteredComboBox::OnTimer(wxTimerEvent& event)
{
    try
    {
        if (IsPopupWindowState(Hidden))
        {
            if (GetVisibleCount() > 0)
                Popup();
            DelayTimer.Stop();
        }
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the next tick tries again.
    }
    event.Skip();
}

void VDwxFilteredComboBox::OnEventHook(wxEvent& event)
{
    event.Skip();
}

void VDwxFilteredComboBox::SetFilterFromClipboard(wxEvent& event)
{
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            FilterText = FromWxString(data.GetText());
        wxTheClipboard->Close();
    }
    UpdateFilter();
    event.Skip();
}
