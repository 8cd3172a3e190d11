// One uniform way to reach a control: found by parent and id (or given as a
// window or a sizer), classified once, then read and written with operations
// that do the right thing for its kind. An operation that makes no sense for
// the kind, or a control that does not exist, does nothing or gives a neutral
// answer (-1, an empty text, true from GetBool, false, 1 from GetMaximum).
//
// The accessor owns nothing: its pointers are valid only while the control
// lives, so it is made where it is needed, typically for one statement.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include "VDString.h"

class wxControl;
class wxSizer;
class wxBookCtrlBase;
class wxTextCtrl;
class wxStaticText;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxRadioBox;
class wxChoice;
class wxComboBox;
class wxSlider;
class wxGauge;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxListBox;
class wxListCtrl;
class wxSearchCtrl;
class wxHyperlinkCtrl;
class wxStaticBitmap;
class wxToggleButton;
class wxValidator;
class wxItemContainer;
class wxControlWithItems;
class VDwxChoiceCtrl;
class VDwxComboBox;
class VDwxFilteredComboBox;
class VDwxCustomButton;

class ControlAccessor
{
public:
    ControlAccessor(wxWindow* parent, int id);
    explicit ControlAccessor(wxWindow* window);
    explicit ControlAccessor(wxSizer* sizer);

    // ---- State of the control or sizer ----
    void Enable(bool enable);
    void EnableIfItems();
    void Show(bool show);
    bool IsShown() const;
    bool IsEnabled() const;
    bool IsEffectivelyEnabled() const;
    void Layout(int level);
    // Layout under the names the pages and dialogs use; none of them shows or hides anything.
    void LayoutSizer(int level) { Layout(level); }
    void LayoutContainingSizer(int level) { Layout(level); }
    void SetSizerShown(int level) { Layout(level); }
    void SetFocus();
    void SetValidator(const wxValidator& validator);
    wxSize GetSize() const;
    int GetHeight() const;
    void SetBackgroundColour(const wxColour& colour);
    void SetForegroundAndFont(const wxColour& colour, int pointSize, int style, int weight);
    void MakeStaticTextTransparent();

    // ---- Values ----
    int GetInt() const;
    bool GetBool() const;
    void SetInt(int value);
    void SetBool(bool value);
    VDString GetString() const;
    VDString GetLabel() const;
    // ellipsisMode bits 0-2: shorten the text to the control's width with
    // "..." at the start (1), in the middle (2) or at the end (other bits).
    void SetString(const VDString& text, int ellipsisMode = 0);
    void ClearValue();
    int GetMaximum() const;
    // On a list-like control the maximum is the index of the last item (-1 when empty).
    int GetLastIndex() const { return GetMaximum(); }
    void SetMaximum(int value);

    // ---- Translated setters (an empty key uses the default text as it is) ----
    void SetTranslatedLabel(const VDString& defaultText, const VDString& key);
    void SetTranslatedString(const VDString& defaultText, const VDString& key);
    void SetTranslatedToolTip(const VDString& defaultText, const VDString& key);
    void SetTranslatedURL(const VDString& defaultText, const VDString& key);

    // ---- Lists ----
    int GetCount() const;
    bool IsEmpty() const;
    int FindItem(const VDString& text, bool caseSensitive) const;
    bool SelectItem(const VDString& text, bool caseSensitive);
    bool SelectString(const VDString& text, bool caseSensitive) { return SelectItem(text, caseSensitive); }
    void SetSelection(int index);
    // Selects the entry with the index, as SetSelection (the name reads like a getter, but selects).
    void GetItemContainer(int index) { SetSelection(index); }
    void SetInsertionPoint(int position);
    VDString GetItemString(int index) const;
    int GetItemData(int index) const;
    void SetItemData(int index, int value);
    int GetSelectionData() const;
    void DeleteItem(int index);
    void InsertItem(int index, const VDString& text);
    void SetItemString(int index, const VDString& text) { InsertItem(index, text); }
    // The item protocol: index >= 0 names an item; -1 clears, -2 keeps the
    // first text.ToInt() items, -3 selects by text, -5 refills from lines. The
    // index comes from messages in 64 bits: one that does not fit an int is
    // ignored, as is an item more than 1024 past the end of a list.
    void SetItemText(int64_t index, const VDString& text, const VDString& key = VDString());
    // Whether the list already holds the items of a refill (-5) with the text, in order.
    bool HoldsRefill(const VDString& text) const;

    // Members, in declared order; at most one of the typed pointers is set.
    wxWindow* Window = nullptr;
    wxControl* Control = nullptr;
    wxSizer* Sizer = nullptr;
    wxBookCtrlBase* Book = nullptr;
    wxTextCtrl* Text = nullptr;
    wxStaticText* StaticText = nullptr;
    wxButton* Button = nullptr;
    wxCheckBox* CheckBox = nullptr;
    wxRadioButton* RadioButton = nullptr;
    wxRadioBox* RadioBox = nullptr;
    wxChoice* Choice = nullptr;
    wxComboBox* ComboBox = nullptr;
    VDwxChoiceCtrl* ChoiceControl = nullptr;
    VDwxComboBox* OwnerDrawnCombo = nullptr;
    VDwxFilteredComboBox* FilteredCombo = nullptr;
    wxSlider* Slider = nullptr;
    wxGauge* Gauge = nullptr;
    wxSpinCtrl* Spin = nullptr;
    wxSpinCtrlDouble* SpinDouble = nullptr;
    wxListBox* ListBox = nullptr;
    wxListCtrl* ListControl = nullptr;
    VDwxCustomButton* CustomButton = nullptr;
    wxSearchCtrl* Search = nullptr;
    wxHyperlinkCtrl* Hyperlink = nullptr;
    wxStaticBitmap* StaticBitmap = nullptr;
    wxToggleButton* ToggleButton = nullptr;

private:
    // Sets the typed pointer that fits Window (and Control for any control).
    void Classify();
    // The combo family as its common base (choice control, owner-drawn or filtered).
    VDwxComboBox* AnyOwnerDrawnCombo() const;
    // The toolkit's list controls with items (choice, combo box, list box).
    wxItemContainer* ToolkitItems() const;
    // A control whose class information derives from wxControlWithItems,
    // except the owner-drawn combo family.
    wxControlWithItems* ToolkitControlWithItems() const;
    VDString Ellipsize(const VDString& text, int mode) const;
    void SetStaticBitmapColourSpace(const VDString& space);
};

// The window `id` inside `root` (root itself included) as root->FindWindow(id) finds it, but
// remembered: a page asks for the same few controls on every message, and a search of the
// main window's tree costs more than what most messages do. A remembered window is used only
// while it lives, still carries the id and still lies inside root. With rememberMisses a miss
// is remembered too, until ForgetControlWindows, which whoever adds windows to such a tree
// calls (the main window when it builds a page).
wxWindow* FindControlWindow(wxWindow* root, int id, bool rememberMisses = false);
void ForgetControlWindows();
// The text a one-line field shows, in UTF-8 as the toolkit keeps it: a refresh compares what it
// would show with it, with no copy or conversion. Null where the toolkit keeps no such text
// (the caller asks the field itself). Valid until the field changes.
const char* ToolkitFieldText(wxWindow* field);
// Counts the calls of ForgetControlWindows: a change tells that windows were added.
unsigned ControlWindowsGeneration();

// The control `id` inside `page` (the page itself included) when it is of class T; null for
// a missing window and for a window of another class (a placeholder, a control of another
// kind). Several pages reuse ids, so page logic looks inside its own page, never from the
// frame, where the first page holding the id would answer.
template <class T> T* FindPageControl(wxWindow* page, int id)
{
    if (!page)
        return nullptr;
    return dynamic_cast<T*>(page->GetId() == id ? page : page->FindWindow(id));
}

// The accessor of a control whose class the page logic knows, found inside its page: the
// class is checked once, when the accessor is made. A missing control or one of another
// class leaves the accessor empty: its operations do nothing, Get() is null.
//
//     PageControl<wxChoice> mode(page, kModeChoice);
//     mode.SetInt(2);
//     if (mode)
//         mode->Append("Custom");
template <class T> class PageControl : public ControlAccessor
{
public:
    PageControl(wxWindow* page, int id) : ControlAccessor(FindPageControl<T>(page, id)) {}

    T* Get() const { return static_cast<T*>(Window); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Window != nullptr; }
};

// The item protocol on the toolkit's controls with items; window is frozen
// while a list is refilled and repainted when the selected item's text changes.
void SetListItem(wxItemContainer* control, wxWindow* window, int64_t index, const VDString& text);
// The same on the owner-drawn combo family; clearing also empties the field.
void SetComboListItem(VDwxComboBox* combo, wxWindow* window, int64_t index, const VDString& text);
// The list-control form of the protocol (no padding, -3 and -5 do nothing).
void SetListCtrlItem(wxListCtrl* list, int64_t index, const VDString& text);
void SetChoiceItem(wxChoice* choice, int64_t index, const VDString& text);
// Item n becomes the only selected item and is scrolled into view.
void SelectOnlyListItem(wxListCtrl* list, int n);
// Every "&" doubled, so that a label shows it literally.
VDString EscapeAmpersands(const VDString& text);
// A label's text cut (at a character boundary, with "...") to what a label can show: the toolkit
// takes minutes to lay out a megabyte of text that the library sent by mistake.
VDString LabelText(const VDString& text);
