// Custom exceptions dialog.
#include "dialogs/VDwxTavik3CustomExceptionsDlg.h"

#include <cmath>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "VDArray.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "VDStringArray.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxTavik3ToolsTopPane.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_CEIds.h"
#include "shell/VDwxDialogUtilities.h"

namespace
{
// The order on screen. The stored text has another one, name, value, state, which FillList and
// WriteBack translate.
enum Column
{
    StateColumn = 0,
    NameColumn = 1,
    ValueColumn = 2
};

VDString Text(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, false);
}

// Lines separated by any run of line breaks; empty lines are skipped.
VDStringArray Lines(const VDString& text)
{
    VDStringArray lines;
    const char* p = text.c_str();
    const char* end = p + text.Length();
    // Each round skips the breaks, then takes the characters up to the next one. "a\r\n\r\nb\r"
    // gives "a" and "b"; the last round finds only the closing "\r", so start equals end and no
    // line is added.
    while (p < end)
    {
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        const char* start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        if (p > start)
            lines.InsertAt(lines.GetCount(), VDString(start, static_cast<int>(p - start)));
    }
    return lines;
}

// Field n of a tab-separated line, empty when the line has fewer.
VDString Field(const VDString& line, int n)
{
    int field = 0;
    int start = 0;
    const char* text = line.c_str();
    // Runs one step past the last character, so that the end of the line closes the last field as
    // a tab would. In "Foo\t1 2 3 4\t1" field 2 starts at 12 and is closed at 13, the length,
    // which gives "1".
    for (int i = 0; i <= line.Length(); ++i)
    {
        if (i < line.Length() && text[i] != '\t')
            continue;
        if (field == n)
            return line.Mid(start, i - start);
        ++field;
        start = i + 1;
    }
    return VDString();
}

// Converting a double outside the int range is undefined, so the limits are tested first: 3e9
// gives 2147483647, while 1.9 gives 1 and -1.9 gives -1. A NaN would pass both tests, so the
// caller has to sort it out beforehand.
int Truncated(double number)
{
    if (number >= 2147483647.0)
        return 2147483647;
    if (number <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(number);
}
} // namespace

// Tabs separate the fields and line breaks the rows of the stored text; one left inside a name or
// value would split it when read again.
VDString VDwxCleanExceptionField(const VDString& text)
{
    return text.ReplaceChar('\t', ' ').ReplaceChar('\r', ' ').ReplaceChar('\n', ' ');
}

// Rewrites a value only when four finite numbers can be read from it: "1.9 -2.5 3e9 4" becomes "1
// -2 2147483647 4". Anything else, such as "1 2 3", comes back unchanged, so a half-typed value is
// kept as it is.
VDString VDwxIntegerExceptionValue(const VDString& value)
{
    double numbers[4];
    if (VDSscanf(value.c_str(), "%lf%lf%lf%lf", &numbers[0], &numbers[1], &numbers[2], &numbers[3]) != 4)
        return value;
    for (double number : numbers)
    {
        // "nan" and "inf" read as numbers but name no integer.
        if (!std::isfinite(number))
            return value;
    }
    return VDString::Format("%d %d %d %d", Truncated(numbers[0]), Truncated(numbers[1]),
                            Truncated(numbers[2]), Truncated(numbers[3]));
}

// The dialog keeps the pointer, reads the string when filling the list and writes it on OK, so the
// string must outlive the dialog. With null the list starts empty and OK writes nothing.
VDwxTavik3CustomExceptionsDlg::VDwxTavik3CustomExceptionsDlg(wxWindow* parent, VDString* text, bool showHelp)
    : wxDialog(parent, wxID_ANY, ToWxString(Text("Custom Exceptions")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      ExceptionsText(text), List(nullptr), Selection(-1), Updating(false)
{
    new VDwxTavik3ToolsTopPane(this, CEIds::TopPane);
    TavikCEDialogFunc(this, true, true);
    ControlAccessor(this, wxID_HELP).Show(showHelp);

    List = dynamic_cast<wxListCtrl*>(FindWindow(CEIds::List));
    if (List)
    {
        List->InsertColumn(StateColumn, ToWxString(Text("State")), wxLIST_FORMAT_LEFT, 80);
        List->InsertColumn(NameColumn, ToWxString(Text("Name")), wxLIST_FORMAT_LEFT, 160);
        List->InsertColumn(ValueColumn, ToWxString(Text("Value")), wxLIST_FORMAT_LEFT, 260);
    }
    const struct
    {
        int id;
        const char* key;
    } texts[] = {{CEIds::New, "New"},
                 {CEIds::Delete, "Delete"},
                 {CEIds::NameLabel, "dCENameCaption"},
                 {CEIds::ValueLabel, "dCEValueCaption"},
                 {CEIds::Enabled, "dCEStateChkBx"},
                 {wxID_CANCEL, "Cancel"},
                 {wxID_OK, "OK"}};
    // The empty default shows whether a translation exists; without one the control keeps the
    // label from the layout.
    for (const auto& entry : texts)
    {
        const VDString translated = VDLanguage::Get()->GetText(entry.key, VDString(), false);
        if (!translated.IsEmpty())
            ControlAccessor(this, entry.id).SetString(translated);
    }
    AddHelpAccelerator(this);

    FillList();
    // With an empty list row 0 is out of range, and SelectRow turns it into "no selection".
    SelectRow(0);
    SetSize(wxSize(400, 400));
    CentreOnOwner(this);
}

void VDwxTavik3CustomExceptionsDlg::ShowHelp(const VDString& key)
{
    OpenHelpTopic(key, VDString(), false);
}

void VDwxTavik3CustomExceptionsDlg::OnHelp(wxCommandEvent&)
{
    try
    {
        ShowHelp("dCEDialogHelp");
    }
    catch (const VDError&)
    {
    }
}

VDString VDwxTavik3CustomExceptionsDlg::Cell(int row, int column) const
{
    return List ? FromWxString(List->GetItemText(row, column)) : VDString();
}

// Does not test List; the callers do. The state is the text of the item itself, and the other
// columns can be set only once the item exists.
void VDwxTavik3CustomExceptionsDlg::AppendRow(const VDString& state, const VDString& name,
                                              const VDString& value)
{
    const long row = List->InsertItem(List->GetItemCount(), ToWxString(state));
    List->SetItemData(row, row);
    List->SetItem(row, NameColumn, ToWxString(name));
    List->SetItem(row, ValueColumn, ToWxString(value));
}

void VDwxTavik3CustomExceptionsDlg::FillList()
{
    if (!List)
        return;
    List->DeleteAllItems();
    Selection = -1;
    if (!ExceptionsText)
        return;
    // Every line: a list cut short would lose the rest on the next OK.
    const VDStringArray lines = Lines(*ExceptionsText);
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const VDString& line = lines.GetAt(i);
        // Any third field that reads as a nonzero number gives "x". The line "Foo\t1 2 3 4\t1"
        // becomes the row x, Foo, 1 2 3 4.
        AppendRow(Field(line, 2).ToInt() != 0 ? "x" : "-", Field(line, 0), Field(line, 1));
    }
}

// Any row outside the list, such as -1, means no selection. UpdateSelectedRow then ignores what is
// typed into the fields.
void VDwxTavik3CustomExceptionsDlg::SelectRow(int row)
{
    if (!List)
        return;
    if (row < 0 || row >= List->GetItemCount())
        row = -1;
    if (Selection >= 0 && Selection < List->GetItemCount())
        List->SetItemState(Selection, 0, wxLIST_STATE_SELECTED);
    // Set before the list is told, because selecting the row can call OnItemSelected at once,
    // which works with the same member.
    Selection = row;
    if (row < 0)
        return;
    List->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    List->EnsureVisible(row);
    ShowRow(row);
}

void VDwxTavik3CustomExceptionsDlg::ShowRow(int row)
{
    // Filling the fields can raise the same events as typing, and OnCommand ignores them while
    // this is set. Otherwise, on moving from row A to row B, setting the name would write B's name
    // together with A's value into row B.
    Updating = true;
    ControlAccessor(this, CEIds::Name).SetString(Cell(row, NameColumn));
    ControlAccessor(this, CEIds::Value).SetString(Cell(row, ValueColumn));
    ControlAccessor(this, CEIds::Enabled).SetBool(Cell(row, StateColumn).Find('x') >= 0);
    Updating = false;
}

void VDwxTavik3CustomExceptionsDlg::OnItemSelected(wxListEvent& event)
{
    Selection = static_cast<int32_t>(event.GetIndex());
    if (Selection >= 0 && List && Selection < List->GetItemCount())
        ShowRow(Selection);
}

// Takes the fields into the list on every change but never writes to the fields, so the cursor and
// the typed text stay as they are. The caller's string is not touched before OK.
void VDwxTavik3CustomExceptionsDlg::UpdateSelectedRow()
{
    if (!List || Selection < 0 || Selection >= List->GetItemCount())
        return;
    VDString name = VDwxCleanExceptionField(ControlAccessor(this, CEIds::Name).GetString());
    const VDString value =
        VDwxIntegerExceptionValue(VDwxCleanExceptionField(ControlAccessor(this, CEIds::Value).GetString()));
    const bool enabled = ControlAccessor(this, CEIds::Enabled).GetBool();
    // Only the list shows the substitute; the name field stays empty and can be typed into.
    if (name.IsEmpty())
        name = VDLanguage::Get()->GetText("Untitled", "Untitled", false);
    List->SetItem(Selection, StateColumn, enabled ? "x" : "-");
    List->SetItem(Selection, NameColumn, ToWxString(name));
    List->SetItem(Selection, ValueColumn, ToWxString(value));
}

// Builds the whole text before assigning it. Rows are joined by "\r" with none at the end: an
// enabled Foo and a disabled Bar give "Foo\t1 2 3 4\t1\rBar\t0 0 0 0\t0". An empty list empties
// the string.
void VDwxTavik3CustomExceptionsDlg::WriteBack()
{
    if (!ExceptionsText || !List)
        return;
    VDString text;
    for (int row = 0; row < List->GetItemCount(); ++row)
    {
        if (row > 0)
            text += "\r";
        text += VDwxCleanExceptionField(Cell(row, NameColumn));
        text += "\t";
        text += VDwxCleanExceptionField(Cell(row, ValueColumn));
        text += Cell(row, StateColumn).Find('x') >= 0 ? "\t1" : "\t0";
    }
    *ExceptionsText = text;
}

void VDwxTavik3CustomExceptionsDlg::OnCommand(wxCommandEvent& event)
{
    if (Updating)
        return;
    try
    {
        switch (event.GetId())
        {
        case wxID_OK:
            // Written first, because Skip lets the toolkit's own OK handling close the dialog. If
            // WriteBack throws, Skip is not reached and the dialog stays open. Cancel just skips,
            // which leaves the string as it was.
            WriteBack();
            event.Skip();
            break;
        case wxID_CANCEL:
            event.Skip();
            break;
        case CEIds::New:
            if (List)
            {
                AppendRow("x", "Untitled", "0 0 0 0");
                // Selecting the new row also puts its values into the fields, ready to be edited.
                SelectRow(List->GetItemCount() - 1);
            }
            break;
        case CEIds::Delete:
            if (List && Selection >= 0 && Selection < List->GetItemCount())
            {
                // The selection is cleared before the row goes, so that nothing raised by the
                // deletion works on the old index, and SelectRow does not deselect the row that
                // has moved up into it.
                const int deleted = Selection;
                Selection = -1;
                List->DeleteItem(deleted);
                // The same index now names the following row. Deleting the last of three rows
                // gives min(2, 1) = 1, the new last row; deleting the only row gives -1, no
                // selection.
                SelectRow(std::min(deleted, List->GetItemCount() - 1));
            }
            break;
        case CEIds::Name:
        case CEIds::Value:
        case CEIds::Enabled:
            UpdateSelectedRow();
            break;
        default:
            break;
        }
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the toolkit must not see it.
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3CustomExceptionsDlg, wxDialog)
    EVT_BUTTON(wxID_HELP, VDwxTavik3CustomExceptionsDlg::OnHelp)
    EVT_MENU(wxID_HELP, VDwxTavik3CustomExceptionsDlg::OnHelp)
    EVT_BUTTON(wxID_ANY, VDwxTavik3CustomExceptionsDlg::OnCommand)
    EVT_TEXT(wxID_ANY, VDwxTavik3CustomExceptionsDlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxTavik3CustomExceptionsDlg::OnCommand)
    EVT_LIST_ITEM_SELECTED(CEIds::List, VDwxTavik3CustomExceptionsDlg::OnItemSelected)
wxEND_EVENT_TABLE()
