// The profile selector: an editable owner-drawn combo box whose text field is
// also a search field. It keeps the full list of items and shows only those
// whose text contains the typed text (ASCII letters without case), plus every
// separator line. Visible indexes are the toolkit's, full-list indexes the
// owner's; the class translates between them.
#pragma once

#include <functional>
#include <vector>

#include <wx/timer.h>

#include "VDArray.h"
#include "VDString.h"
#include "controls/VDwxComboBox.h"

// One entry of the full list.
struct VDwxFilteredItem
{
    VDString Text;
    int Number = 0; // the item's client number
    bool Separator = false;
};

class VDwxFilteredComboBox : public VDwxComboBox
{
public:
    VDwxFilteredComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         int n = 0, const wxString choices[] = nullptr, long style = 0,
                         const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = wxASCII_STR(wxComboBoxNameStr));
    ~VDwxFilteredComboBox() override;

    virtual int GetVisibleCount() const;
    virtual void OnKeyEvent(wxKeyEvent& event);
    virtual void OnTextEvent(wxCommandEvent& event);
    virtual void HidePopupWindow();
    virtual bool MatchesFilter(int i) const;
    virtual void OnSetFocus(wxFocusEvent& event);
    virtual void OnKillFocus(wxFocusEvent& event);
    virtual void OnTimer(wxTimerEvent& event);
    virtual void OnEventHook(wxEvent& event);
    virtual void SetFilterFromClipboard(wxEvent& event);
    // A character typed while the open list holds the keyboard: it goes into the field, as it
    // would with the list closed (Backspace and Delete take one out). Returns whether it was
    // taken.
    bool TypeIntoField(const wxKeyEvent& event);
    // A key with Control held while the open list holds the keyboard: the field's own key
    // bindings take it (select all, the clipboard, word moves and deletions), as they do with the
    // list closed; the keys that step in the list stay the list's. Returns whether it was taken.
    bool EditFieldByKey(const wxKeyEvent& event);

    void HidePopup(bool generateEvent = false) override;
    // n is a visible index.
    void Select(int n) override;

    VDString GetItemText(int n) const override;
    void DeleteItem(int n) override;
    bool IsItemBold(int n) const override;
    void SetItemClientObject(int n, wxClientData* data) override;
    // A new VDwxClientData with full item n's number; the CALLER OWNS it and
    // must delete it (unlike the base class). Null outside the full list.
    // CopyItemClientObject gives the same as an owning pointer.
    [[nodiscard]] wxClientData* GetItemClientObject(int n) override;
    // Full item n's text; VDError 7 outside the full list.
    VDString GetItemString(int n) const override;

    // Item container: the count is the full list's; the rest works on the
    // visible list.
    unsigned int GetCount() const override;
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    void SetSelection(int n) override;
    void SetSelection(long from, long to) override { VDwxComboBox::SetSelection(from, to); }
    int GetSelection() const override;
    void GetSelection(long* from, long* to) const override { VDwxComboBox::GetSelection(from, to); }

    // Full-list index of the visible selection.
    int GetIndex() const;
    // The full-list index of visible item n, from the map that the filter
    // builds; n itself when the map does not know it.
    int GetFullIndex(int visibleIndex) const;
    // Position in the visible list of full item fullIndex, -1 when not shown.
    int GetVisibleIndex(int fullIndex) const;
    int GetFilteredIndex(int fullIndex) const { return GetVisibleIndex(fullIndex); }

    bool IsFilterActive() const { return FilterActive; }
    VDString GetFilterText() const { return FilterText; }
    int GetFullCount() const { return FullList.GetCount(); }

    // A change of an entry of the list (a refill is not held: Refill) that comes while a search is in force:
    // it waits for the search to end (the user's choice, Escape, the focus gone), so that the matches do not
    // move under the keys, and is made then, before a choice is told. The choice then names the entry it
    // chose in the list as the change left it: the sender numbers its entries by that list.
    void HoldWhileSearching(std::function<void()> change);
    bool HoldsChanges() const { return !HeldChanges.empty(); }

    // The whole list anew (the library's refill): a search in force is run on the new list at
    // once, nothing is chosen until the sender says what is (as after a clear and fill), and an
    // open list stays open with the entry under the pointer on its row.
    void Refill(const wxArrayString& lines);

    void ClearFilter();
    void ResetFilter();
    void UpdateFilter();
    void Filter();

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;
    void DoDeleteOneItem(unsigned int n) override;
    void OnEscapeKey() override { ResetFilter(); }
    // The handlers' work; the On... handlers keep errors from the toolkit.
    void HandleKeyEvent(wxKeyEvent& event);
    // An item chosen from the list (by key or click) ends the search.
    void OnChosen(wxCommandEvent& event);
    // After a focus change that the toolkit did not name the new owner of: drops the search when
    // the focus went to another window of the program.
    void ResetFilterUnlessFocused();
    void HandleTextEvent(wxCommandEvent& event);
    // Whether the visible-to-full map describes the visible list.
    bool HasIndexMap() const;
    // The list's popup where the shown list is made in one go (the program's own popup, not
    // sorted by the toolkit); null where the items go in one by one.
    VDwxVListBoxComboPopup* OneGoPopup() const;
    // The shown list made again from the full list with the search in force; the list stays as
    // it is, open or closed.
    void ShowMatches();

    VDArray<VDwxFilteredItem> FullList;
    // Full-list index of each visible item, built with the visible list, so
    // that items of equal text keep their own indexes.
    VDArray<int> VisibleToFull;
    VDString FilterText;
    bool FilterActive;
    bool HasModifier;
    int Modifiers;
    int SelectedFullIndex;
    wxTimer DelayTimer;
    // Makes the changes held while searching, in the order they came.
    void RunHeldChanges();
    // The changes held while searching, in the order they came.
    std::vector<std::function<void()>> HeldChanges;

    wxDECLARE_CLASS(VDwxFilteredComboBox);
};

class VDwxVListBoxFilteredComboPopup : public VDwxVListBoxComboPopup
{
    wxDECLARE_CLASS(VDwxVListBoxFilteredComboPopup);
};
