// The owner-drawn combo box of the system and its read-only derivation, the
// choice control, with the drop-down list they share. Items can have their own
// text colours and can be drawn bold or grey; the per-item tables stay aligned
// with the items when items are deleted.
#pragma once

#include <memory>

#include <wx/odcombo.h>

#include "VDArray.h"
#include "VDString.h"
#include "controls/VDwxClientData.h"

class VDwxComboBox : public wxOwnerDrawnComboBox
{
public:
    VDwxComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, int n = 0,
                 const wxString choices[] = nullptr, long style = 0,
                 const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxASCII_STR(wxComboBoxNameStr));
    ~VDwxComboBox() override;

    virtual wxFont MakeBoldFont(const wxFont& base) const;
    // The list's text of item n; empty outside the list or without a list.
    virtual VDString GetItemText(int n) const;
    // Removes item n with its flags and colour entries.
    virtual void DeleteItem(int n);
    // Bit 0 (bold) and bit 1 (disabled, grey) of item n's flags; false past
    // the flags, VDError 7 for a negative n.
    virtual bool IsItemBold(int n) const;
    virtual bool IsItemDisabled(int n) const;
    // The box owns the object from then on.
    virtual void SetItemClientObject(int n, wxClientData* data);
    // Ownership differs by class: here the object stays the box's (do not
    // delete it); the filtered combo box hands out a new object that the caller
    // must delete. Code that holds any combo box uses CopyItemClientObject.
    virtual wxClientData* GetItemClientObject(int n);
    // A copy of item n's number as a client object that the caller owns, for
    // every class of the family; null when the item has none.
    std::unique_ptr<VDwxClientData> CopyItemClientObject(int n);
    // Text of item n; VDError 7 outside the list.
    virtual VDString GetItemString(int n) const;

    wxColour GetItemColour(int n) const;
    // The colour of items that were given none: the parent's text colour.
    const wxColour& GetDefaultItemColour() const { return DefaultColour; }
    // VDError 7 for a negative n.
    void SetItemColour(int n, const wxColour& colour);

    bool SetFont(const wxFont& font) override;

    // Empties the text field without a text event, in the default colour.
    void ResetText();
    // Caret movement, selection by Shift and list stepping in the text field
    // (Escape drops a search). Returns true when the key was used.
    bool HandleKeyDown(wxKeyEvent& event);

protected:
    void DoClear() override;
    // Items have room around their text; separator entries are drawn as a
    // line, after their heading when they have one, and never highlighted.
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    // The font's height is measured once per font.
    wxCoord OnMeasureItem(size_t item) const override;
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    // The first entries' widths as drawn; the others estimated from their length.
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void DrawSeparator(wxDC& dc, const wxRect& rect, const wxString& label) const;
    // The box in the platform's theme: a read-only box as one button, an
    // editable one as a field with the button joined to it.
    void OnPaintBox(wxPaintEvent& event);
    // Escape in the text field; the filtered combo box drops its search.
    virtual void OnEscapeKey() {}

    VDArray<int> ItemFlags;
    VDArray<wxColour> ItemColours;
    wxColour DefaultColour;
    // The font's character width for the estimate, measured once per font.
    mutable wxCoord EstimateCharWidth = 0;
    // An entry's height in the font, measured once per font.
    mutable wxCoord ItemHeight = 0;

    wxDECLARE_CLASS(VDwxComboBox);
};

// A read-only drop-down list in place of the native choice.
class VDwxChoiceCtrl : public VDwxComboBox
{
public:
    VDwxChoiceCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr,
                   long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    wxDECLARE_CLASS(VDwxChoiceCtrl);
};

// The drop-down list: separator lines cannot be chosen, Enter and a click
// choose, typed keys go to a filtered combo box.
class VDwxVListBoxComboPopup : public wxVListBoxComboPopup
{
public:
    VDwxVListBoxComboPopup();

    virtual void SetSelectedItem(int n);
    // Deletes item n when it exists; the remembered previous selection moves
    // down by one. Returns the previous selection.
    virtual int RemoveItem(int n);
    virtual void OnKeyEvent(wxKeyEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    // Arrow and page keys on the closed box step over separator lines and
    // disabled items, as the text field's keys do.
    void OnComboKeyEvent(wxKeyEvent& event) override;

    void DoSetSelection(int item, bool dismiss);
    // Where the user is in the open list: the entry under the pointer and its row on screen, and
    // the first entry shown. A change of the entries puts the same entries back in those places.
    struct Place
    {
        bool kept = false;
        wxString highlighted;
        int row = -1;
        wxString top;
    };
    Place GetPlace() const;
    void RestorePlace(const Place& place);
    // The box's font: the entries are drawn in it and measured anew.
    void TakeFont(const wxFont& font);
    // The entry at a point of the list window; wxNOT_FOUND off the entries.
    int ItemAt(const wxPoint& position) const;
    int GetPreviousSelection() const { return PreviousSelection; }
    // Items that the box was constructed with reach the list without client
    // data slots; giving them one each lets client objects be set on them.
    void SyncClientDataSlots();
    // Neither empty, a separator line nor a disabled item.
    bool IsSelectableItem(int n) const;

protected:
    void HandleKey(wxKeyEvent& event);

    int PreviousSelection;

    wxDECLARE_CLASS(VDwxVListBoxComboPopup);
};

// Sends a trace text of the combo boxes to the application library's log.
void VDwxComboTrace(const VDString& text);
// "TRUE" or "FALSE", as the combo boxes' trace lines write flags.
const char* VDwxTraceFlag(bool value);
