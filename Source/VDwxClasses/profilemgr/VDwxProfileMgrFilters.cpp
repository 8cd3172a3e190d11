// The five filters of the profile list: the library fills and sets each row (choice, invert box,
// label colour); the user's changes go back at once, except the search value, which is sent a
// second after typing stops (the main window's timer) or at the next layout pass.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"

using namespace ProfileMgrIds;

namespace
{
// Ties a row's message code to its controls, so that messages and commands use the same table in
// opposite directions.
struct FilterRow
{
    int32_t code;
    int label;
    int choice;
    int invert;
};

const FilterRow kFilterRows[] = {
    {MsgProfileMgrFilterRow1, ClassLabel, ClassChoice, ClassInvert},
    {MsgProfileMgrFilterRow2, SpaceLabel, SpaceChoice, SpaceInvert},
    {MsgProfileMgrFilterRow3, PCSLabel, PCSChoice, PCSInvert},
    {MsgProfileMgrFilterRow4, TypeLabel, TypeChoice, TypeInvert},
    {MsgProfileMgrFilterRow5, SearchLabel, SearchChoice, SearchInvert},
};

// Null means that the message is not about a filter row, and HandleFilterMessage then leaves it to
// others.
const FilterRow* RowOfCode(int32_t code)
{
    for (const FilterRow& row : kFilterRows)
    {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// Only the choice and the invert box are matched; the search value and the reset button are
// handled before this is asked.
const FilterRow* RowOfControl(int id)
{
    for (const FilterRow& row : kFilterRows)
    {
        if (row.choice == id || row.invert == id)
            return &row;
    }
    return nullptr;
}
} // namespace

// The text also serves as a marker: a search field that holds it counts as empty, both when the
// row is coloured and when its value is sent.
VDString VDwxProfileMgrObj::FilterPlaceholder()
{
    return VDLanguage::Get()->GetText("dOtherFilterValue", "dOtherFilterValue", true);
}

// A message with a text fills the choice's entry at Value. One without a text goes on to set the
// row's state: Value is the chosen entry and Value2 the invert box.
bool VDwxProfileMgrObj::HandleFilterMessage(const VDCommMessage& message)
{
    if (message.Code == MsgProfileMgrResetFilter)
    {
        ResetFilter();
        return true;
    }
    const FilterRow* row = RowOfCode(message.Code);
    if (!row)
        return false;

    PageControl<wxChoice> choice(m_page, row->choice);
    const bool wasEmpty = choice.GetCount() == 0;
    const VDString text =
        message.Text.IsEmpty() ? VDString() : VDLanguage::Get()->GetText(message.Text, message.Text, true);
    choice.SetItemText(message.Value, text);
    // Only the first entry to arrive is selected by default; later ones leave the selection alone.
    if (wasEmpty && choice.GetCount() > 0)
        choice.SetSelection(0);
    if (!message.Text.IsEmpty())
        return true;

    if (row->code == MsgProfileMgrFilterRow5)
        UpdateButtons();
    // Entry 0 stands for no filter, so there is nothing to invert.
    const bool chosen = message.Value > 0;
    PageControl<wxCheckBox> invert(m_page, row->invert);
    invert.Enable(chosen);
    // SetValue raises no event: the library's state never travels back.
    invert.SetBool(message.Value2 != 0);

    // Decides the label's colour. The search row needs a real value besides a chosen entry, since
    // it filters nothing without one.
    bool inUse = chosen;
    if (row->code == MsgProfileMgrFilterRow5)
    {
        const VDString value = PageControl<wxTextCtrl>(m_page, SearchValue).GetString();
        inUse = inUse && !value.IsEmpty() && value != FilterPlaceholder();
    }
    ControlAccessor(m_page, row->label)
        .SetForegroundAndFont(inUse ? m_filterActiveColour : m_filterInactiveColour, 0, 0, 0);
    return true;
}

bool VDwxProfileMgrObj::HandleFilterCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == SearchValue)
    {
        // Typing: sent once, when the timer fires or a layout pass comes first.
        if (event.GetEventType() == wxEVT_TEXT)
            m_filterValuePending = true;
        return true;
    }
    if (id == ResetFilterButton)
    {
        ResetFilter();
        return true;
    }
    const FilterRow* row = RowOfControl(id);
    if (!row)
        return false;
    if (id == SearchChoice)
        UpdateButtons();
    // The row's whole state is sent whichever of its controls changed: entry 3 with the box ticked
    // goes out as 3 and 1.
    const int entry = PageControl<wxChoice>(m_page, row->choice).GetInt();
    const int inverted = PageControl<wxCheckBox>(m_page, row->invert).GetBool() ? 1 : 0;
    VDString text;
    if (row->code == MsgProfileMgrFilterRow5)
    {
        text = PageControl<wxTextCtrl>(m_page, SearchValue).GetString();
        // The placeholder is display text and must not be searched for.
        if (text == FilterPlaceholder())
            text = VDString();
    }
    SendMessage(row->code, entry, text, inverted);
    return true;
}

// Tells the library first, then puts the search field back to its placeholder. The other rows are
// not touched here.
void VDwxProfileMgrObj::ResetFilter()
{
    if (!m_page)
        return;
    SendMessage(MsgProfileMgrResetFilter, 0);
    ControlAccessor(m_page, SearchLabel).SetForegroundAndFont(m_filterInactiveColour, 0, 0, 0);
    PageControl<wxTextCtrl> value(m_page, SearchValue);
    value.SetForegroundAndFont(m_filterInactiveColour, 0, 0, 0);
    value.SetTranslatedLabel(FilterPlaceholder(), VDString());
    // Takes the focus out of the search field. The placeholder is removed only when the field
    // gains the focus, so a user still in it would type into the placeholder.
    ControlAccessor(m_page, ResetFilterButton).SetFocus();
}

void VDwxProfileMgrObj::OnFilterValueFocus(wxChildFocusEvent& event)
{
    // Lets the event travel on to other handlers.
    event.Skip();
    wxTextCtrl* field = FindPageControl<wxTextCtrl>(m_page, SearchValue);
    if (!field)
        return;
    // The event names the focused window or one of its parents; the focus itself is exact when known.
    wxWindow* focused = wxWindow::FindFocus();
    if (!focused)
        focused = event.GetWindow();
    ControlAccessor value(field);
    const VDString text = value.GetString();
    if (focused == field)
    {
        // Entering the field removes only the placeholder and its inactive colour; a value typed
        // earlier stays.
        if (text == FilterPlaceholder())
        {
            field->SetForegroundColour(field->GetDefaultAttributes().colFg);
            value.SetTranslatedLabel(VDString(), VDString());
        }
    }
    else if (text.IsEmpty())
    {
        // Leaving the field empty brings the placeholder back; a field with a value is left as it
        // is.
        value.SetForegroundAndFont(m_filterInactiveColour, 0, 0, 0);
        value.SetTranslatedLabel(FilterPlaceholder(), VDString());
    }
}
