// Control accessor: classification, values, translated setters.
#include "controls/ControlAccessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include "VDLanguage.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxUtilities.h"

namespace
{
wxString DecimalText(int value)
{
    return wxString::Format("%d", value);
}

// Room left beside a shortened text, in pixels.
const int kEllipsisMargin = 8;

// A negative index clears the selection; one past the items leaves it alone.
template <class Items> void SelectIndex(Items* items, int index)
{
    // Negative values are dealt with first, as the cast to unsigned would turn them into huge
    // indexes.
    if (index < 0)
        items->SetSelection(wxNOT_FOUND);
    else if (unsigned(index) < items->GetCount())
        items->SetSelection(index);
}
} // namespace

VDString EscapeAmpersands(const VDString& text)
{
    // wxWidgets reads a single & in a label as the mark of a mnemonic and a doubled one as the
    // character itself, so "R&D" has to be set as "R&&D".
    return text.ReplaceAll("&", "&&");
}

namespace
{
// No label shows more than a screenful.
const int kLongestLabel = 4096;
} // namespace

VDString LabelText(const VDString& text)
{
    if (text.Length() <= kLongestLabel)
        return text;
    // The cut may not fall inside a UTF-8 character: while the byte at the cut is a continuation
    // byte (10xxxxxx), the cut moves back. A three-byte character starting at 4094 is dropped
    // whole, as the cut goes from 4096 to 4094. The three dots come on top of that length.
    int end = kLongestLabel;
    while (end > 0 && (static_cast<unsigned char>(text.c_str()[end]) & 0xC0) == 0x80)
        --end;
    return text.Left(end) + "...";
}

// ---- Remembered lookups ----------------------------------------------------

namespace
{
// The root serves as an address to compare and is not followed; whether the address still belongs
// to the same window is checked through Lookup::root.
struct LookupKey
{
    const wxWindow* root;
    int id;
    bool operator==(const LookupKey& other) const { return root == other.root && id == other.id; }
};

struct LookupKeyHash
{
    size_t operator()(const LookupKey& key) const
    {
        return std::hash<const void*>()(key.root) ^ (std::hash<int>()(key.id) * 31u);
    }
};

// The result of one search. It counts while root is still the same window and generation equals
// gLookupGeneration; a new entry has generation 0 and the counter starts at 1, so it is filled
// before use. The flag missing records that the search found nothing.
struct Lookup
{
    wxWeakRef<wxWindow> root; // guards against a new window at a dead root's address
    wxWeakRef<wxWindow> found;
    unsigned generation = 0;
    bool missing = false;
};

// Lookups of windows that are gone are dropped wholesale past this many.
const size_t kMostLookups = 8192;
// Raising this number makes the stored lookups stale at one stroke, without touching the table; a
// stale entry is searched again and refilled in place.
unsigned gLookupGeneration = 1;

std::unordered_map<LookupKey, Lookup, LookupKeyHash>& Lookups()
{
    // Allocated once and not deleted, so the table and its weak references are not torn down at
    // program exit, when other statics may be gone already.
    static auto* lookups = new std::unordered_map<LookupKey, Lookup, LookupKeyHash>;
    return *lookups;
}

// The root itself counts as inside. The parent chain is followed to its end, so a window that was
// moved elsewhere is noticed.
bool LiesInside(const wxWindow* window, const wxWindow* root)
{
    for (; window; window = window->GetParent())
    {
        if (window == root)
            return true;
    }
    return false;
}

// The lookups a page switch makes again and again, each in a slot of its own chosen by a
// multiply and a mask: a hit costs no hashing into the table of all lookups. A slot only
// points into that table's entries, which stay where they are until the table is cleared.
struct RecentLookup
{
    const wxWindow* root = nullptr;
    int id = 0;
    // Borrowed from the table in Lookups(), so code that clears the table has to call
    // ForgetRecentLookups as well.
    Lookup* lookup = nullptr;
};
// Has to be a power of two, as RecentSlot masks with kRecentSlots - 1. Slots beyond 256 would stay
// unused, because the shift there leaves eight bits.
const unsigned kRecentSlots = 256;
RecentLookup gRecent[kRecentSlots];

unsigned RecentSlot(const wxWindow* root, int id)
{
    // The low four bits of the address are dropped, since aligned allocations differ little there,
    // and the id goes in from bit 20 up. The multiplication carries both towards the top byte,
    // which the shift by 56 brings down to 0-255.
    const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(root)) >> 4) ^ (uint64_t(uint32_t(id)) << 20);
    return unsigned((key * 0x9E3779B97F4A7C15ull) >> 56) & (kRecentSlots - 1);
}

void ForgetRecentLookups()
{
    for (RecentLookup& recent : gRecent)
        recent = RecentLookup();
}
} // namespace

wxWindow* FindControlWindow(wxWindow* root, int id, bool rememberMisses)
{
    if (!root)
        return nullptr;
    if (root->GetId() == id)
        return root;
    auto& lookups = Lookups();
    const LookupKey key{root, id};
    RecentLookup& recent = gRecent[RecentSlot(root, id)];
    Lookup* known = nullptr;
    // Different keys can share a slot, so root and id are compared; on a mismatch the table of all
    // lookups is asked.
    if (recent.root == root && recent.id == id && recent.lookup)
        known = recent.lookup;
    else if (auto found = lookups.find(key); found != lookups.end())
        known = &found->second;
    // The weak reference tells a live root from a new window at the same address, and the
    // generation tells whether ForgetControlWindows was called since the search.
    if (known && known->root.get() == root && known->generation == gLookupGeneration)
    {
        recent = RecentLookup{root, id, known};
        wxWindow* window = known->found.get();
        // A remembered miss answers only callers that ask for it, and holds until
        // ForgetControlWindows. Other callers search again, since the control may have been
        // created meanwhile.
        if (known->missing && rememberMisses)
            return nullptr;
        // A window in destruction is not asked about (IsBeingDeleted walks every parent through
        // virtual calls): it stays in its parent's list until it is gone, so a fresh search
        // would find it just the same, and the weak reference ends with it.
        if (window && window->GetId() == id && LiesInside(window, root))
            return window;
    }
    // Reached without a usable entry, or when the control found before is gone, has another id or
    // has moved out of the root.
    wxWindow* window = root->FindWindow(id);
    if (!known)
    {
        // The table is emptied only when a new key is to be added. At that point known is null, so
        // it cannot be left pointing into the cleared table, and the recent slots are reset
        // together with it.
        if (lookups.size() >= kMostLookups)
        {
            lookups.clear();
            ForgetRecentLookups();
        }
        known = &lookups.emplace(key, Lookup()).first->second;
    }
    recent = RecentLookup{root, id, known};
    Lookup& lookup = *known;
    lookup.root = root;
    lookup.found = window;
    // A failed search by a caller that does not remember misses also takes back an earlier mark.
    lookup.missing = window == nullptr && rememberMisses;
    lookup.generation = gLookupGeneration;
    return window;
}

const char* ToolkitFieldText(wxWindow* field)
{
    // The text belongs to the GTK entry: it is not to be freed and holds only until the field's
    // content changes. Null comes back for no field and for a widget that is not a GtkEntry, as
    // with multi-line text controls.
    GtkWidget* widget = field ? field->GetHandle() : nullptr;
    if (widget && GTK_IS_ENTRY(widget))
        return gtk_entry_get_text(GTK_ENTRY(widget));
    return nullptr;
}

void ForgetControlWindows()
{
    // Needed after creating a control whose id was looked up before with rememberMisses, because
    // the remembered miss would hide it.
    ++gLookupGeneration;
}

unsigned ControlWindowsGeneration()
{
    return gLookupGeneration;
}

// ---- Construction and classification -------------------------------------

ControlAccessor::ControlAccessor(wxWindow* parent, int id)
{
    // Null when the parent has no such control; Classify then returns at once, and the methods
    // that test Window first do nothing.
    Window = FindControlWindow(parent, id);
    Classify();
}

ControlAccessor::ControlAccessor(wxWindow* window) : Window(window)
{
    Classify();
}

ControlAccessor::ControlAccessor(wxSizer* sizer) : Sizer(sizer)
{
    // A static box sizer brings a window of its own: the box becomes Control, so that GetLabel and
    // SetString work on its caption. Window is not set here, which is how the methods below tell a
    // sizer from a control.
    if (wxStaticBoxSizer* boxSizer = VDwxKindOf<wxStaticBoxSizer>(sizer))
        Control = boxSizer->GetStaticBox();
}

namespace
{
// One typed member of the accessor: whether a window is of its class, and the member set.
struct KindSlot
{
    // Plain function pointers suffice, as lambdas without captures convert to them. The cast in
    // set is unchecked, so it may run only after is has returned true for that class of window.
    bool (*is)(wxWindow* window);
    void (*set)(ControlAccessor& accessor, wxWindow* window);
};
template <class T, T* ControlAccessor::*Member> constexpr KindSlot Slot()
{
    return KindSlot{[](wxWindow* window) { return VDwxKindOf<T>(window) != nullptr; },
                    [](ControlAccessor& accessor, wxWindow* window)
                    { accessor.*Member = static_cast<T*>(window); }};
}
// The order matters where classes derive from each other: the choice control and the filtered
// combo box are owner-drawn combo boxes too.
const KindSlot kKindSlots[] = {
    Slot<wxTextCtrl, &ControlAccessor::Text>(),
    Slot<wxStaticText, &ControlAccessor::StaticText>(),
    Slot<wxButton, &ControlAccessor::Button>(),
    Slot<wxToggleButton, &ControlAccessor::ToggleButton>(),
    Slot<wxCheckBox, &ControlAccessor::CheckBox>(),
    Slot<wxRadioButton, &ControlAccessor::RadioButton>(),
    Slot<wxRadioBox, &ControlAccessor::RadioBox>(),
    Slot<wxChoice, &ControlAccessor::Choice>(),
    Slot<VDwxChoiceCtrl, &ControlAccessor::ChoiceControl>(),
    Slot<wxComboBox, &ControlAccessor::ComboBox>(),
    Slot<VDwxFilteredComboBox, &ControlAccessor::FilteredCombo>(),
    Slot<VDwxComboBox, &ControlAccessor::OwnerDrawnCombo>(),
    Slot<wxSlider, &ControlAccessor::Slider>(),
    Slot<wxGauge, &ControlAccessor::Gauge>(),
    Slot<wxSpinCtrl, &ControlAccessor::Spin>(),
    Slot<wxSpinCtrlDouble, &ControlAccessor::SpinDouble>(),
    Slot<wxListBox, &ControlAccessor::ListBox>(),
    Slot<wxListCtrl, &ControlAccessor::ListControl>(),
    Slot<VDwxCustomButton, &ControlAccessor::CustomButton>(),
    Slot<wxBookCtrlBase, &ControlAccessor::Book>(),
    Slot<wxSearchCtrl, &ControlAccessor::Search>(),
    Slot<wxHyperlinkCtrl, &ControlAccessor::Hyperlink>(),
    Slot<wxStaticBitmap, &ControlAccessor::StaticBitmap>(),
};

// What a class of window is to the accessor: a control or not, and its typed member (-1: none).
struct KnownClass
{
    bool control;
    int slot;
};
} // namespace

void ControlAccessor::Classify()
{
    if (!Window)
        return;
    // The kind depends on the window's class alone: it is worked out once per class, since
    // pages make accessors for every message they show.
    // A program has a few dozen classes of controls: they are told apart by the address of
    // their type information (a class known twice costs one more entry, never a wrong kind).
    static std::vector<std::pair<const std::type_info*, KnownClass>> known;
    // typeid on the dereferenced pointer gives the window's real class instead of wxWindow. The
    // null test has to come first, since typeid throws for a dereferenced null pointer.
    const std::type_info* type = &typeid(*Window);
    auto found =
        std::find_if(known.begin(), known.end(), [type](const auto& entry) { return entry.first == type; });
    if (found == known.end())
    {
        KnownClass kind{VDwxKindOf<wxControl>(Window) != nullptr, -1};
        // Ends at the first match, so of two related classes the one listed earlier in kKindSlots
        // wins.
        for (size_t i = 0; i < sizeof(kKindSlots) / sizeof(kKindSlots[0]) && kind.slot < 0; ++i)
            if (kKindSlots[i].is(Window))
                kind.slot = int(i);
        known.emplace_back(type, kind);
        // Adding may move the vector's storage, which invalidates the iterator, so it is set anew
        // to the last entry.
        found = known.end() - 1;
    }
    Control = found->second.control ? static_cast<wxControl*>(Window) : nullptr;
    if (found->second.slot >= 0)
        kKindSlots[found->second.slot].set(*this, Window);
}

VDwxComboBox* ControlAccessor::AnyOwnerDrawnCombo() const
{
    // Classify sets a single typed member, so at most one of the three is set by it; null means
    // that the control is no owner-drawn combo box.
    if (ChoiceControl)
        return ChoiceControl;
    if (FilteredCombo)
        return FilteredCombo;
    return OwnerDrawnCombo;
}

wxItemContainer* ControlAccessor::ToolkitItems() const
{
    // The radio box is not among them: its items cannot be added or removed, so it is no
    // wxItemContainer and is handled apart in the methods below.
    if (Choice)
        return Choice;
    if (ComboBox)
        return ComboBox;
    if (ListBox)
        return ListBox;
    return nullptr;
}

// ---- State ---------------------------------------------------------------

void ControlAccessor::Enable(bool enable)
{
    if (Sizer)
        EnableSizerItems(Sizer, enable);
    if (Window)
        Window->Enable(enable);
}

void ControlAccessor::EnableIfItems()
{
    // An empty field or a list without items is disabled, as it offers nothing to work with.
    if (Text)
        Enable(!Text->GetValue().empty());
    else
        Enable(GetCount() > 0);
}

void ControlAccessor::Show(bool show)
{
    if (Window)
        Window->Show(show);
    if (Sizer)
        Sizer->ShowItems(show);
}

bool ControlAccessor::IsShown() const
{
    if (Window)
        return Window->IsShown();
    if (Sizer)
    {
        // A sizer counts as shown while any of its items is.
        for (wxSizerItem* item : Sizer->GetChildren())
        {
            if (item->IsShown())
                return true;
        }
    }
    return false;
}

bool ControlAccessor::IsEnabled() const
{
    // Asks for the window's own flag and leaves its parents out; false without a window, so for a
    // sizer too.
    return Window && Window->IsThisEnabled();
}

bool ControlAccessor::IsEffectivelyEnabled() const
{
    // The toolkit's own test follows the parents up to the top-level window.
    return Window && Window->IsEnabled();
}

void ControlAccessor::Layout(int level)
{
    wxSizer* own = nullptr;
    if (Sizer)
        own = VDwxKindOf<wxStaticBoxSizer>(Sizer) && Control ? Control->GetContainingSizer() : Sizer;
    else if (Control)
        own = Control->GetContainingSizer();
    if (!own)
        return;
    // Level 0 lays out the control's own sizer, level 1 the top sizer of the window around it, so
    // that neighbours outside the own sizer move as well. Other levels do nothing.
    if (level == 0)
        own->Layout();
    else if (level == 1)
    {
        wxWindow* container = own->GetContainingWindow();
        if (container && container->GetSizer())
            ControlAccessor(container->GetSizer()).Layout(0);
    }
}

void ControlAccessor::SetFocus()
{
    if (Window)
        Window->SetFocus();
}

void ControlAccessor::SetValidator(const wxValidator& validator)
{
    if (Window)
        Window->SetValidator(validator);
}

wxSize ControlAccessor::GetSize() const
{
    if (Window)
        return Window->GetSize();
    if (Sizer)
        return Sizer->GetSize();
    // With neither window nor sizer both sides are -1, and so is the result of GetHeight.
    return wxSize(-1, -1);
}

int ControlAccessor::GetHeight() const
{
    return GetSize().y;
}

void ControlAccessor::SetBackgroundColour(const wxColour& colour)
{
    if (Window)
        Window->SetBackgroundColour(colour);
    else
        SetSizerBackgroundColour(Sizer, colour);
}

void ControlAccessor::SetForegroundAndFont(const wxColour& colour, int pointSize, int style, int weight)
{
    if (!Window)
    {
        SetSizerForegroundColour(Sizer, colour);
        return;
    }
    Window->SetForegroundColour(colour);
    // With size, style and weight all 0 or less the font is left alone and only the colour
    // changes.
    if (pointSize > 0 || style > 0 || weight > 0)
        Window->SetFont(DeriveFont(Window->GetFont(), 0, pointSize, 0, style, weight, -1, wxString()));
}

void ControlAccessor::MakeStaticTextTransparent()
{
    // The new handler goes in front of the window's own and sees its events first; a second call
    // would put another one on top.
    if (StaticText)
        StaticText->PushEventHandler(new MakeStaticTextTransparentEvtHandler(StaticText));
}

// ---- Values --------------------------------------------------------------

int ControlAccessor::GetInt() const
{
    // The first member that is set decides what the number means: parsed text, 0 or 1, a selected
    // index or a position. The toolkit's lists give -1 when nothing is selected.
    if (Text)
        return FromWxString(Text->GetValue()).ToInt();
    if (StaticText)
        return FromWxString(StaticText->GetLabel()).ToInt();
    if (ToggleButton)
        return ToggleButton->GetValue() ? 1 : 0;
    if (CheckBox)
        return CheckBox->GetValue() ? 1 : 0;
    if (RadioButton)
        return RadioButton->GetValue() ? 1 : 0;
    if (RadioBox)
        return RadioBox->GetSelection();
    if (Choice)
        return Choice->GetSelection();
    if (ComboBox)
        return ComboBox->GetSelection();
    // Has to come before AnyOwnerDrawnCombo, which would return this control too and read its
    // selection instead of GetIndex, the counterpart of GetFilteredIndex in SetInt.
    if (FilteredCombo)
        return FilteredCombo->GetIndex();
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return combo->GetSelection();
    if (ListBox)
        return ListBox->GetSelection();
    // The first selected row, or -1; further selected rows are not reported.
    if (ListControl)
        return int(ListControl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    if (Slider)
        return Slider->GetValue();
    if (Gauge)
        return Gauge->GetValue();
    if (Spin)
    {
        // The limits may be set the wrong way round, so they are sorted before the value is held
        // between them: limits 10 and 0 with value 12 give 10.
        const int low = std::min(Spin->GetMin(), Spin->GetMax());
        const int high = std::max(Spin->GetMin(), Spin->GetMax());
        return std::min(std::max(Spin->GetValue(), low), high);
    }
    // Cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (SpinDouble)
        return int(std::trunc(SpinDouble->GetValue()));
    if (CustomButton)
        return CustomButton->GetValue();
    if (Book)
        return Book->GetSelection();
    return -1;
}

bool ControlAccessor::GetBool() const
{
    // Anything but 0 is true, including the -1 of a list without a selection or of a control that
    // has no number.
    return GetInt() != 0;
}

void ControlAccessor::SetInt(int value)
{
    // Spin controls are left out of this shortcut because GetInt alters what they hold: a control
    // at 2.5 reads as 2, and setting 2 would otherwise be dropped.
    if (!Spin && !SpinDouble && value == GetInt())
        return;
    // Toggle buttons turn on for any value but 0, check boxes and radio buttons just for values
    // above 0, so -1 presses the first kind but not the others.
    if (Text)
        Text->SetValue(DecimalText(value));
    else if (StaticText)
        StaticText->SetLabel(DecimalText(value));
    else if (ToggleButton)
        ToggleButton->SetValue(value != 0);
    else if (CheckBox)
        CheckBox->SetValue(value > 0);
    else if (RadioButton)
        RadioButton->SetValue(value > 0);
    else if (RadioBox)
    {
        // An index outside the buttons is ignored; a negative one does not clear the selection
        // here, as it does in SelectIndex.
        if (value >= 0 && unsigned(value) < RadioBox->GetCount())
            RadioBox->SetSelection(value);
    }
    else if (wxItemContainer* items = ToolkitItems())
        SelectIndex(items, value);
    else if (FilteredCombo)
        FilteredCombo->SetSelection(FilteredCombo->GetFilteredIndex(value));
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        SelectIndex(combo, value);
    else if (ListControl)
        SelectOnlyListItem(ListControl, value);
    else if (Slider)
        Slider->SetValue(value);
    else if (Gauge)
    {
        // Values outside the range are dropped, not held at its ends.
        if (value >= 0 && value <= Gauge->GetRange())
            Gauge->SetValue(value);
    }
    else if (Spin)
        Spin->SetValue(value);
    else if (SpinDouble)
        SpinDouble->SetValue(double(value));
    else if (CustomButton)
        CustomButton->SetValue(value);
    else if (Book)
    {
        // SetSelection sends the page change events, unlike ChangeSelection, so handlers of the
        // book run.
        if (value >= 0 && size_t(value) < Book->GetPageCount())
            Book->SetSelection(size_t(value));
    }
    else if (Search)
        Search->SetValue(DecimalText(value));
    else if (Hyperlink)
        Hyperlink->SetURL(DecimalText(value));
}

void ControlAccessor::SetBool(bool value)
{
    SetInt(value ? 1 : 0);
}

VDString ControlAccessor::GetString() const
{
    if (!Control)
        return VDString();
    if (Text)
        return FromWxString(Text->GetValue());
    if (StaticText)
        return FromWxString(StaticText->GetLabelText());
    if (Choice || ListBox)
    {
        wxItemContainer* items = ToolkitItems();
        const int selection = items->GetSelection();
        // Without a selected item the control's own label stands in for the text.
        return FromWxString(selection >= 0 ? items->GetString(unsigned(selection)) : Control->GetLabel());
    }
    // The text in the field, which the user may have typed and which need not match an item.
    if (ComboBox)
        return FromWxString(ComboBox->GetValue());
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return FromWxString(combo->GetValue());
    if (Spin)
        return FromWxString(DecimalText(Spin->GetValue()));
    if (SpinDouble)
    {
        // At most nine decimals are written; below that the control's own number of digits counts,
        // so 1.5 with two digits gives "1.50".
        const int digits = std::min(int(SpinDouble->GetDigits()), 9);
        return VDString::Format("%.*f", digits, SpinDouble->GetValue());
    }
    if (Search)
        return FromWxString(Search->GetValue());
    return FromWxString(Control->GetLabel());
}

VDString ControlAccessor::GetLabel() const
{
    return Control ? FromWxString(Control->GetLabel()) : VDString();
}

VDString ControlAccessor::Ellipsize(const VDString& text, int mode) const
{
    // The low three bits of the mode ask for shortening; without one of them the text comes back
    // whole.
    if (!Window || (mode & 7) == 0)
        return text;
    const int limit = Window->GetClientSize().x - kEllipsisMargin;
    auto width = [this](const VDString& candidate) { return Window->GetTextExtent(ToWxString(candidate)).x; };
    if (width(text) <= limit)
        return text;
    // A binary search over the length: low holds the larger length, known to be too wide, and high
    // the smaller one, taken to fit. With 20 characters of which 9 fit, the tries are 11, 6, 8, 9
    // and 10, and high ends at 9.
    int low = text.Length();
    int high = 2;
    while (high + 1 < low)
    {
        const int middle = (low + high) / 2;
        if (width(VDEllipsize(text, middle, mode)) > limit)
            low = middle;
        else
            high = middle;
    }
    // The starting length of 2 is not measured, so it is used even where it is too wide.
    return VDEllipsize(text, high, mode);
}

void ControlAccessor::SetString(const VDString& input, int ellipsisMode)
{
    if (!Control)
        return;
    // The length cap is for labels; an entry field's content is passed uncapped. Shortening to the
    // control's width comes after the cap and applies to both when the mode asks for it.
    const VDString text = Ellipsize(Text ? input : LabelText(input), ellipsisMode);
    const wxString value = ToWxString(text);
    if (Text)
        Text->SetValue(value);
    else if (StaticText || Button || ToggleButton)
    {
        // The same label again would only measure the control again.
        const wxString label = ToWxString(EscapeAmpersands(text));
        // GetLabel returns the label with its markers, so the escaped form is compared; the plain
        // "R&D" would differ from the stored "R&&D" each time.
        if (Control->GetLabel() != label)
            Control->SetLabel(label);
    }
    else if (Choice || ComboBox || ListBox)
    {
        wxItemContainer* items = ToolkitItems();
        const int selection = items->GetSelection();
        // Rewrites the selected item rather than selecting one with this text; without a selection
        // nothing happens.
        if (selection >= 0)
            items->SetString(unsigned(selection), value);
    }
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
    {
        const int selection = combo->GetSelection();
        if (selection >= 0)
            combo->SetString(unsigned(selection), value);
    }
    else if (Spin)
        Spin->SetValue(value);
    else if (SpinDouble)
        SpinDouble->SetValue(value);
    else if (Search)
        Search->SetValue(value);
    else if (Hyperlink)
    {
        Hyperlink->SetLabel(value);
        Hyperlink->Refresh();
    }
    else if (StaticBitmap)
        SetStaticBitmapColourSpace(text);
    else
        Control->SetLabel(value);
}

void ControlAccessor::SetStaticBitmapColourSpace(const VDString& space)
{
    // Stays -1 while no name matches; the later tests are skipped once a picture is found.
    int picture = -1;
    if (space == "GRAY")
        picture = 2;
    else if (space.Find("RGB") >= 0)
        picture = 3;
    else if (space == "CMYK")
        picture = 4;
    else
    {
        // 1CLR to 8CLR take pictures 5 to 12: 6CLR, for example, gives 4 + 6 = 10.
        for (int colorants = 1; colorants <= 8 && picture < 0; ++colorants)
        {
            if (space == VDString::Format("%dCLR", colorants))
                picture = 4 + colorants;
        }
        if (picture < 0 && space == "9CLR")
            picture = 21;
        static const char* const kHexNames[6] = {"ACLR", "BCLR", "CCLR", "DCLR", "ECLR", "FCLR"};
        for (int i = 0; i < 6 && picture < 0; ++i)
        {
            // Ten to fifteen colorants are accepted as a decimal number or a hexadecimal digit:
            // "12CLR" and "CCLR" both match at i = 2 and give picture 24.
            if (space == VDString::Format("%dCLR", 10 + i) || space == kHexNames[i])
                picture = 22 + i;
        }
        if (picture < 0 && space.Find("Lab") >= 0)
            picture = 13;
        // ICC colour space signatures have four characters and are padded with a blank, hence the
        // second spelling.
        if (picture < 0 && (space == "CMY" || space == "CMY "))
            picture = 28;
    }
    // An unknown name clears the picture, since the old one would show the wrong colour space.
    StaticBitmap->SetBitmap(picture >= 0 ? VDwxClassesBitmapsFunc(picture) : wxBitmap());
}

void ControlAccessor::ClearValue()
{
    if (!Control)
        return;
    // For lists and combo boxes the items themselves are removed, not just the selection; a list
    // control keeps its columns.
    if (Text)
        Text->SetValue(wxString());
    else if (wxItemContainer* items = ToolkitItems())
        items->Clear();
    else if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        combo->Clear();
    else if (ListControl)
        ListControl->DeleteAllItems();
    else
        Control->SetLabel(wxString());
}

int ControlAccessor::GetMaximum() const
{
    if (Slider)
        return Slider->GetMax();
    if (Gauge)
        return Gauge->GetRange();
    if (Spin)
        return Spin->GetMax();
    if (SpinDouble)
        return int(std::trunc(SpinDouble->GetMax()));
    // Pages, radio buttons and list items count from 0, so from here on the maximum is the last
    // index, or -1 when there are none.
    if (Book)
        return int(Book->GetPageCount()) - 1;
    if (RadioBox)
        return int(RadioBox->GetCount()) - 1;
    if (wxItemContainer* items = ToolkitItems())
        return int(items->GetCount()) - 1;
    if (VDwxComboBox* combo = AnyOwnerDrawnCombo())
        return int(combo->GetCount()) - 1;
    if (ListControl)
        return ListControl->GetItemCount() - 1;
    // Controls without a range of their own, such as check boxes, count as going up to 1.
    return 1;
}

void ControlAccessor::SetMaximum(int value)
{
    // Ranges keep their lower end. For an entry field the maximum is the number of characters,
    // where wxWidgets takes 0 as no limit; a negative value is turned into that. Lists and books
    // are left as they are.
    if (Slider)
        Slider->SetRange(Slider->GetMin(), value);
    else if (Gauge)
        Gauge->SetRange(value);
    else if (Spin)
        Spin->SetRange(Spin->GetMin(), value);
    else if (SpinDouble)
        SpinDouble->SetRange(SpinDouble->GetMin(), double(value));
    else if (Text)
        Text->SetMaxLength(value < 0 ? 0 : static_cast<unsigned long>(value));
}

// ---- Translated setters --------------------------------------------------

namespace
{
// A control's text as it is recorded for a missing key: the way SetString
// takes it back. A button's label carries mnemonic markers ("&OK"), which
// SetString would escape and show literally.
VDString RecordedText(const ControlAccessor& control)
{
    if (control.Button || control.ToggleButton)
        return FromWxString(control.Control->GetLabelText());
    return control.GetString();
}

// An empty text removes the tool tip. GTK shows a tool tip of blanks as an empty bubble: such a
// text is kept with the window (it answers GetToolTipText) but taken back from the toolkit's
// widgets.
void SetWindowToolTip(wxWindow* window, const wxString& text)
{
    if (text.empty())
    {
        window->UnsetToolTip();
        return;
    }
    window->SetToolTip(text);
#ifdef __WXGTK__
    if (!text.Strip(wxString::both).empty())
        return;
    // A std::function because the lambda calls itself through the reference it captures; it runs
    // while this function is still active, so the reference holds.
    std::function<void(wxWindow*)> takeBack = [&takeBack](wxWindow* w)
    {
        if (w->GetToolTip())
            w->GTKApplyToolTip(nullptr);
        for (wxWindow* child : w->GetChildren())
        {
            // Dialogs and other top-level children are windows in their own right and keep their
            // tool tips.
            if (!child->IsTopLevel())
                takeBack(child);
        }
    };
    takeBack(window);
#endif
}

// Steps 1 to 3 of every translated setter. Returns false when the control is
// to stay as it is; present gives the control's content for the record.
template <class Present>
bool TranslateForControl(const VDString& defaultText, const VDString& key, VDString& text, Present present)
{
    // Without a key the default is used untranslated, even when it is empty, so an empty default
    // clears the control's text or tool tip.
    if (key.IsEmpty())
    {
        text = defaultText;
        return true;
    }
    VDLanguage* language = VDLanguage::Get();
    text = language->GetText(key, defaultText, true);
    if (!text.IsEmpty())
        return true;
    // Record the key with what the layout gave the control.
    VDString current;
    // The callback returns false when there is nothing to record, as for a control without a tool
    // tip. Either way the result is false and the callers leave the control unchanged.
    if (present(current))
        language->GetText(key, current, true);
    return false;
}
} // namespace

void ControlAccessor::SetTranslatedLabel(const VDString& defaultText, const VDString& key)
{
    VDString text;
    // The lambda runs only when the lookup gave no text, so it reads the control as it stands,
    // before any change.
    if (!TranslateForControl(defaultText, key, text,
                             [this](VDString& current)
                             {
                                 current = RecordedText(*this);
                                 return true;
                             }))
        return;
    // ChangeValue sends no text event, whereas SetValue, which SetString uses, does; filling in a
    // translation should not look like typing by the user.
    if (Text)
        Text->ChangeValue(ToWxString(text));
    else if (Search)
        Search->ChangeValue(ToWxString(text));
    else if (ComboBox)
        ComboBox->ChangeValue(ToWxString(text));
    else
        SetString(text, 0);
}

void ControlAccessor::SetTranslatedString(const VDString& defaultText, const VDString& key)
{
    VDString text;
    // Goes through SetString whatever the control, so unlike SetTranslatedLabel a text field sends
    // its change event, and a combo box has its selected item rewritten instead of its field.
    if (TranslateForControl(defaultText, key, text,
                            [this](VDString& current)
                            {
                                current = RecordedText(*this);
                                return true;
                            }))
        SetString(text, 0);
}

void ControlAccessor::SetTranslatedToolTip(const VDString& defaultText, const VDString& key)
{
    VDString text;
    if (!TranslateForControl(defaultText, key, text,
                             [this](VDString& current)
                             {
                                 wxToolTip* tip = Window ? Window->GetToolTip() : nullptr;
                                 // Without a tool tip there is nothing to record, so the key is
                                 // not passed on a second time.
                                 if (!tip)
                                     return false;
                                 current = FromWxString(tip->GetTip());
                                 return true;
                             }))
        return;
    // Uses Control rather than Window, so that a static box sizer gets the tip on its box.
    if (Control)
        SetWindowToolTip(Control, ToWxString(text));
}

void ControlAccessor::SetTranslatedURL(const VDString& defaultText, const VDString& key)
{
    VDString text;
    if (!TranslateForControl(defaultText, key, text,
                             [this](VDString& current)
                             {
                                 // For a control that is no hyperlink the key is passed on with an
                                 // empty address.
                                 current = Hyperlink ? FromWxString(Hyperlink->GetURL()) : VDString();
                                 return true;
                             }))
        return;
    if (Hyperlink)
        Hyperlink->SetURL(ToWxString(text));
}
