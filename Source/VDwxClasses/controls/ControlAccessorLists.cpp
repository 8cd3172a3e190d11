// Control accessor: list operations and the item protocol.
#include "controls/ControlAccessor.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "VDDebugLog.h"
#include "VDLanguage.h"
#include "VDString.h"
#include "VDStringArray.h"
#include "controls/VDwxClientData.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"

namespace
{
// Blank items that the protocol adds at most before an item past the end of a
// list: the index comes from the library, and a wild one must not freeze the
// program filling millions of items.
const int64_t kMaxItemPadding = 1024;

// Indexes arrive from messages in 64 bits. One that does not fit an int names
// no item and no action: narrowed, 2^32-1 would become -1 and clear the list.
bool ItemIndexFits(int64_t index)
{
    if (index >= INT_MIN && index <= INT_MAX)
        return true;
    VDDebugPrintf(0, "Item index %lld ignored: out of range", static_cast<long long>(index));
    return false;
}

// Length in UTF-16 code units, as the platform's text controls count.
int UTF16Length(const wxString& text)
{
    int length = 0;
    VDWChar units[2];
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        length += VDEncodeUTF16((*it).GetValue(), units, VDUTF8Decoding::Lenient);
    return length;
}

// The parts of a refill (-5): lines, and a line starting with "$" is a
// string-database key.
wxArrayString RefillLines(const VDString& text)
{
    VDStringArray parts;
    text.Split(parts, '\n');
    wxArrayString lines;
    VDLanguage* language = VDLanguage::Get();
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        const VDString& part = parts.GetAt(i);
        if (part.Length() > 0 && part.c_str()[0] == '$')
            lines.Add(ToWxString(language->GetText(part, part, true)));
        else
            lines.Add(ToWxString(part));
    }
    return lines;
}

// Whether an item shows the refill line [line, line + length) as RefillLines makes it. Most
// lines are plain ASCII: those are compared as they are, with no string made.
bool ItemShowsLine(const wxString& item, const char* line, int length, VDLanguage* language)
{
    if (length > 0 && line[0] == '$')
    {
        const VDString key(line, length);
        return item == ToWxString(language->GetText(key, key, true));
    }
    bool plain = true;
    for (int k = 0; k < length && plain; ++k)
    {
        const unsigned char c = static_cast<unsigned char>(line[k]);
        plain = c != 0 && c < 0x80;
    }
    if (!plain)
        return item == ToWxString(VDString(line, length));
    if (item.length() != size_t(length))
        return false;
    wxString::const_iterator shown = item.begin();
    for (int k = 0; k < length; ++k, ++shown)
        if (*shown != wxUniChar(static_cast<unsigned char>(line[k])))
            return false;
    return true;
}

// The value of an item's data; 0 for none or data of another kind.
int ClientValue(wxClientData* data)
{
    const VDwxClientData* value = dynamic_cast<VDwxClientData*>(data);
    return value ? value->Value : 0;
}

// The item protocol over any item container. select and remove let the owner-
// drawn combo family use its own selection and deletion.
template <class Select, class Remove>
void RunItemProtocol(wxItemContainer* items, wxWindow* window, int index, const VDString& text, Select select,
                     Remove remove)
{
    const int count = int(items->GetCount());
    if (index >= 0)
    {
        if (index - int64_t(count) > kMaxItemPadding)
        {
            VDDebugPrintf(0, "Item index %d ignored: the list has %d items", index, count);
            return;
        }
        while (int(items->GetCount()) < index)
            items->Append(" ");
        const wxString value = ToWxString(text);
        if (text.IsEmpty())
        {
            if (index < int(items->GetCount()))
                select(index);
        }
        else if (index < count)
        {
            if (items->GetString(unsigned(index)) != value)
            {
                const int selection = items->GetSelection();
                items->SetString(unsigned(index), value);
                if (selection == index)
                {
                    select(index);
                    if (window)
                        window->Refresh();
                }
            }
        }
        else
            items->Insert(value, unsigned(index));
        if (count == 0 && items->GetCount() > 0)
            select(0);
        return;
    }

    switch (index)
    {
    case -1:
        items->Clear();
        break;
    case -2:
    {
        const int keep = std::max(text.ToInt(), 0);
        for (int i = int(items->GetCount()) - 1; i >= keep; --i)
            remove(i);
        break;
    }
    case -3:
    {
        const int found = items->FindString(ToWxString(text), true);
        if (found >= 0)
            select(found);
        else if (items->GetCount() > 0)
            select(0);
        break;
    }
    case -5:
    {
        const wxArrayString lines = RefillLines(text);
        if (window)
            window->Freeze();
        items->Clear();
        if (!lines.empty())
            items->Append(lines);
        if (window)
            window->Thaw();
        break;
    }
    default:
        break;
    }
}
} // namespace

// ---- Free functions ------------------------------------------------------

void SetListItem(wxItemContainer* control, wxWindow* window, int64_t index, const VDString& text)
{
    if (!control || !ItemIndexFits(index))
        return;
    // A list box with several selections has no single selection to compare with.
    auto* listBox = dynamic_cast<wxListBox*>(control);
    const bool single = !listBox || !listBox->HasMultipleSelection();
    RunItemProtocol(
        control, window, int(index), text,
        [control, single](int n)
        {
            // Selecting the selected item again changes nothing but costs the toolkit's time.
            if (!single || control->GetSelection() != n)
                control->SetSelection(n);
        },
        [control](int n) { control->Delete(unsigned(n)); });
}

void SetComboListItem(VDwxComboBox* combo, wxWindow* window, int64_t index, const VDString& text)
{
    if (!combo || !ItemIndexFits(index))
        return;
    // An open list stays open through a change of its entries or of the choice, with the entry
    // under the pointer highlighted on its row: the click the user is making lands on what they
    // see.
    auto* popup = dynamic_cast<VDwxVListBoxComboPopup*>(combo->GetPopupControl());
    const VDwxVListBoxComboPopup::Place place = popup ? popup->GetPlace() : VDwxVListBoxComboPopup::Place();
    RunItemProtocol(
        combo, window, int(index), text,
        [combo](int n)
        {
            // The field shows the selected item's text unless the user typed another.
            if (combo->GetSelection() != n || combo->GetValue() != combo->GetString(unsigned(n)))
                combo->SetSelection(n);
        },
        [combo](int n) { combo->DeleteItem(n); });
    if (popup)
        popup->RestorePlace(place);
}

void SetChoiceItem(wxChoice* choice, int64_t index, const VDString& text)
{
    SetListItem(choice, choice, index, text);
}

void SetListCtrlItem(wxListCtrl* list, int64_t wideIndex, const VDString& text)
{
    if (!list || !ItemIndexFits(wideIndex))
        return;
    const int index = int(wideIndex);
    const int count = list->GetItemCount();
    if (index >= 0)
    {
        if (text.IsEmpty())
            SelectOnlyListItem(list, index);
        else if (index < count)
            list->SetItemText(index, ToWxString(text));
        else
        {
            // Past the end the item is appended; its data still names the
            // index it was sent with.
            const long position = list->InsertItem(count, ToWxString(text));
            if (position >= 0)
                list->SetItemData(position, index);
        }
        return;
    }
    if (index == -1)
        list->DeleteAllItems();
    else if (index == -2)
    {
        const int keep = std::max(text.ToInt(), 0);
        for (int i = list->GetItemCount() - 1; i >= keep; --i)
            list->DeleteItem(i);
    }
}

void SelectOnlyListItem(wxListCtrl* list, int n)
{
    if (!list || list->GetItemCount() == 0)
        return;
    const int count = list->GetItemCount();
    for (int i = 0; i < count; ++i)
    {
        const bool selected = list->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
        if (selected == (i == n))
            continue;
        if (i == n)
        {
            list->SetItemState(n, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            list->EnsureVisible(n);
        }
        else
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

// ---- Accessor list operations --------------------------------------------

wxControlWithItems* ControlAccessor::ToolkitControlWithItems() const
{
    // The choice and list box of this toolkit name plain wxControl in their
    // class information while the owner-drawn combo boxes name
    // wxControlWithItems without being one, so the language's own type test
    // decides; the native combo box, a choice underneath, never counts.
    if (!Window || ComboBox || AnyOwnerDrawnCombo())
        return nullptr;
    return dynamic_cast<wxControlWithItems*>(Window);
}

int ControlAccessor::GetCount() const
{
    if (RadioBox)
        return int(RadioBox->GetCount());
    if (Choice)
    {
        // The toolkit's choice counts its rows by walking them; the list store knows how many
        // it holds (the same rows: a choice's list is flat).
        if (GtkWidget* widget = Choice->GetHandle(); widget && GTK_IS_COMBO_BOX(widget))
            if (GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget)))
                return gtk_tree_model_iter_n_children(model, nullptr);
    }
    if (wxItemContainer* items = ToolkitItems())
        return int(items->GetCount());
    if (FilteredCombo)
        return FilteredCombo->GetVisibleCount();
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return int(combo->GetCount());
    if (ListControl)
        return ListControl->GetItemCount();
    if (Book)
        return int(Book->GetPageCount());
    if (Text)
        return UTF16Length(Text->GetValue());
    if (StaticText)
        return UTF16Length(StaticText->GetLabel());
    return -1;
}

bool ControlAccessor::IsEmpty() const
{
    if (Text)
        return Text->IsEmpty();
    return GetCount() < 1;
}

int ControlAccessor::FindItem(const VDString& text, bool caseSensitive) const
{
    const wxString value = ToWxString(text);
    if (RadioBox)
        return RadioBox->FindString(value, caseSensitive);
    if (wxItemContainer* items = ToolkitItems())
        return items->FindString(value, caseSensitive);
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return combo->FindString(value, caseSensitive);
    return -1;
}

bool ControlAccessor::SelectItem(const VDString& text, bool caseSensitive)
{
    const int found = FindItem(text, caseSensitive);
    if (found < 0)
        return false;
    if (RadioBox)
        RadioBox->SetSelection(found);
    else if (wxItemContainer* items = ToolkitItems())
        items->SetSelection(found);
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        combo->SetSelection(found);
    return true;
}

void ControlAccessor::SetSelection(int index)
{
    // The toolkit refuses indexes outside the list; so does the accessor.
    if (index < -1 || index >= GetCount())
        return;
    if (wxItemContainer* items = ToolkitItems())
        items->SetSelection(index);
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        combo->SetSelection(index);
}

void ControlAccessor::SetInsertionPoint(int position)
{
    if (Text)
    {
        Text->SetInsertionPoint(position);
        Text->ShowPosition(position);
    }
    else if (Choice || ComboBox || AnyOwnerDrawnCombo())
        SetSelection(position);
}

VDString ControlAccessor::GetItemString(int index) const
{
    if (index == -1)
        index = GetInt();
    if (index == -1)
        return VDString();
    const bool isList = RadioBox || ToolkitItems() || AnyOwnerDrawnCombo() || ListControl;
    if (!isList)
        return GetString();
    if (index < 0 || index >= GetCount())
        return VDString();
    if (RadioBox)
        return FromWxString(RadioBox->GetString(unsigned(index)));
    if (wxItemContainer* items = ToolkitItems())
        return FromWxString(items->GetString(unsigned(index)));
    if (FilteredCombo)
        return FilteredCombo->GetItemString(index);
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return FromWxString(combo->GetString(unsigned(index)));
    return FromWxString(ListControl->GetItemText(index, 0));
}

int ControlAccessor::GetItemData(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    if (wxControlWithItems* items = ToolkitControlWithItems())
    {
        if (!items->HasClientObjectData())
            return 0;
        return ClientValue(items->GetClientObject(unsigned(index)));
    }
    if (ListControl)
        return int(ListControl->GetItemData(index));
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
    {
        if (!combo->HasClientObjectData())
            return 0;
        if (FilteredCombo)
        {
            // The filtered box hands out a fresh copy that the caller owns.
            std::unique_ptr<wxClientData> copy(FilteredCombo->GetItemClientObject(index));
            return ClientValue(copy.get());
        }
        return ClientValue(combo->GetItemClientObject(index));
    }
    return 0;
}

void ControlAccessor::SetItemData(int index, int value)
{
    if (index < 0 || index >= GetCount())
        return;
    if (wxControlWithItems* items = ToolkitControlWithItems())
    {
        // Untyped data and client objects cannot be mixed in one list.
        if (!items->HasClientUntypedData())
            items->SetClientObject(unsigned(index), new VDwxClientData(value));
        return;
    }
    if (ListControl)
        ListControl->SetItemData(index, value);
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
    {
        if (!combo->HasClientUntypedData())
            combo->SetItemClientObject(index, new VDwxClientData(value));
    }
}

int ControlAccessor::GetSelectionData() const
{
    return GetItemData(GetInt());
}

void ControlAccessor::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    if (wxItemContainer* items = ToolkitItems())
        items->Delete(unsigned(index));
    else if (ListControl)
        ListControl->DeleteItem(index);
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        combo->DeleteItem(index);
}

void ControlAccessor::InsertItem(int index, const VDString& text)
{
    const wxString value = ToWxString(text);
    if (index < 0)
        return;
    if (FilteredCombo)
    {
        if (unsigned(index) > FilteredCombo->GetCount())
            return;
        const int selected = FilteredCombo->GetSelection();
        FilteredCombo->Insert(value, unsigned(index));
        if (selected >= 0 && selected >= index)
            FilteredCombo->SetSelection(selected + 1);
    }
    else if (wxItemContainer* items = ToolkitItems())
    {
        if (unsigned(index) <= items->GetCount())
            items->Insert(value, unsigned(index));
    }
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
    {
        if (unsigned(index) <= combo->GetCount())
            combo->Insert(value, unsigned(index));
    }
    else if (ListControl)
    {
        // Past the end the new item is appended, as the platform's list does;
        // this toolkit's own list refuses such an index.
        ListControl->InsertItem(std::min(index, ListControl->GetItemCount()), value);
    }
}

void ControlAccessor::SetItemText(int64_t wideIndex, const VDString& input, const VDString& key)
{
    if (!ItemIndexFits(wideIndex))
        return;
    const int index = int(wideIndex);
    VDString text = input;
    if (index >= 0 && !key.IsEmpty())
    {
        VDLanguage* language = VDLanguage::Get();
        text = language->GetText(key, input, true);
        if (text.IsEmpty())
        {
            const VDString present = GetItemString(index);
            if (present.IsEmpty())
                text = key;
            else
            {
                language->GetText(key, present, true);
                return;
            }
        }
    }

    if (RadioBox)
    {
        if (index >= 0 && unsigned(index) < RadioBox->GetCount())
            RadioBox->SetString(unsigned(index), ToWxString(text));
    }
    else if (ListBox || Choice || ComboBox)
        SetListItem(ToolkitItems(), Window, index, text);
    else if (ListControl)
        SetListCtrlItem(ListControl, index, text);
    else if (FilteredCombo && index == -5)
    {
        // A new list reaches a search that is running, and an open list, at once.
        FilteredCombo->Refill(RefillLines(text));
    }
    else if (FilteredCombo)
    {
        // During a search the change waits for its end; the box holds it, and runs it on itself.
        VDwxFilteredComboBox* combo = FilteredCombo;
        combo->HoldWhileSearching([combo, index, text] { SetComboListItem(combo, combo, index, text); });
    }
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        SetComboListItem(combo, combo, index, text);
    else if (Book)
    {
        if (index >= 0 && size_t(index) < Book->GetPageCount())
            Book->SetPageText(size_t(index), ToWxString(text));
    }
    else
        SetTranslatedString(text, VDString());
}

bool ControlAccessor::HoldsRefill(const VDString& text) const
{
    wxItemContainer* items = nullptr;
    if (ListBox || Choice || ComboBox)
        items = ToolkitItems();
    else if (FilteredCombo)
        items = FilteredCombo->IsFilterActive() ? nullptr : FilteredCombo;
    else if (!ListControl)
        items = AnyOwnerDrawnCombo();
    if (!items)
        return false;
    // The lines as RefillLines splits them, compared where they lie in the text: a refresh
    // repeats the same list, and the count alone tells most changes.
    const char* p = text.c_str();
    const int n = text.Length();
    unsigned count = 0;
    for (int k = 0; k < n; ++k)
        count += p[k] == '\n';
    if (n > 0 && p[n - 1] != '\n')
        ++count;
    if (count != items->GetCount())
        return false;
    VDLanguage* language = VDLanguage::Get();
    unsigned item = 0;
    for (int start = 0; start < n; ++item)
    {
        int end = start;
        while (end < n && p[end] != '\n')
            ++end;
        if (!ItemShowsLine(items->GetString(item), p + start, end - start, language))
            return false;
        start = end + 1;
    }
    return true;
}
