// The Colorants tab of the profile manager: the grids of the colorant table and the output
// colorant table, the library's messages that fill them and the user's edits that go back.
#include "profilemgr/VDwxProfileMgrObj.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxValidators.h"
#include "graph/VDwxColorPane.h"
#include "layout/WindowFactory.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "shell/VDwxPrompts.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
// The colour of a swatch that shows nothing: white, fully transparent.
const wxColour kNoColour(255, 255, 255, 0);

// Texts are split at blanks; runs of blanks separate like one.
int CountTokens(const VDString& text)
{
    // Counts the steps from a blank to a character that is none, so leading and trailing blanks
    // add nothing: " 50  10 -5 " gives 3 and an empty text 0.
    int count = 0;
    bool inToken = false;
    for (int i = 0; i < text.Length(); ++i)
    {
        const char c = text.c_str()[i];
        const bool blank = c == ' ' || c == '\t';
        if (!blank && !inToken)
            ++count;
        inToken = !blank;
    }
    return count;
}

// The values field is checked on every change, so it must accept what a user types on the way to
// a Lab triple ("50", "50 10 -"): every beginning of a text that the Lab validator accepts, and
// nothing else.
wxString LabWhileTypingExpression()
{
    // Up to three digits, then an optional point or comma and up to two decimals: "7", "50." and
    // "100,25" all pass. There is no sign here; the second and third value add their own, while
    // the first cannot be negative.
    const wxString number = "[0-9]{1,3}[.,]?[0-9]{0,2}";
    const wxString separator = "[ \\t]+";
    const wxString third = "\\-?(" + number + ")?";
    const wxString second = "\\-?(" + number + "(" + separator + "(" + third + ")?)?)?";
    // Each value is optional only inside the one before it, so the text can stop at any point but
    // cannot skip a value. "50 10 -" passes as the number 50, a separator, the second value 10, a
    // separator and the bare sign of the third.
    return "^(" + number + "(" + separator + "(" + second + ")?)?)?$";
}

// The key is also the default text.
VDString Lookup(const char* key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}

} // namespace

// Builds one table, heading line first and then a line for each colorant. Control ids are the
// table's base plus a column offset plus the row, and the message and command handlers find the
// controls again by the same sum.
void VDwxProfileMgrObj::CreateColorantTable(wxSizer* sizer, bool output, int rows)
{
    if (!sizer)
        throw VDError(20, "CreateColorantTable needs a valid sizer!", __FILE__, __LINE__);
    wxWindow* parent = sizer->GetContainingWindow();
    // The controls are created as children of the sizer's window, so the sizer must already be
    // attached to one.
    if (!parent)
        throw VDError(20, nullptr, __FILE__, __LINE__);
    const int base = TableBase(output);
    const VDString nameHeading = Lookup(output ? "dOutColorantTableNameLabel" : "dColorantTableNameLabel");
    const VDString valuesHeading =
        Lookup(output ? "dOutColorantTableValuesLabel" : "dColorantTableValuesLabel");

    // Four columns: number, name, values, swatch. The grid fills up item by item, so each line has
    // to add exactly four, with spacers where a cell stays empty.
    wxFlexGridSizer* grid = new wxFlexGridSizer(4, 0, 0);
    grid->Add(10, 10, 0, wxALIGN_CENTER | wxALL, 5);
    grid->Add(new wxStaticText(parent, base + ColorantNameHeading, ToWxString(nameHeading)), 0,
              wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* headingRow = new wxBoxSizer(wxHORIZONTAL);
    headingRow->Add(new wxStaticText(parent, base + ColorantValuesHeading, ToWxString(valuesHeading),
                                     wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE),
                    1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxChoice* intent = new wxChoice(parent, base + ColorantIntentChoice);
    // The position of an entry is what MsgProfileMgrColorantChoiceEntry carries in both
    // directions, so the order of these two must not change.
    intent->Append(ToWxString(Lookup("Relative Colorimetric")));
    intent->Append(ToWxString(Lookup("Absolute Colorimetric")));
    intent->SetSelection(0);
    headingRow->Add(intent, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(headingRow, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    grid->Add(10, 10, 0, wxALIGN_CENTER | wxALL, 5);

    for (int i = 0; i < rows; ++i)
    {
        // Rows count from 0 in ids and messages and from 1 on screen: row 0 is labelled "1.".
        grid->Add(new wxStaticText(parent, base + ColorantRowNumber + i, wxString::Format("%d.", i + 1)), 0,
                  wxALIGN_CENTER | wxALL, 5);
        wxTextCtrl* name =
            new wxTextCtrl(parent, base + ColorantName + i, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
        grid->Add(name, 0, wxEXPAND | wxALL, 5);
        wxTextCtrl* values = new wxTextCtrl(parent, base + ColorantValues + i, wxEmptyString,
                                            wxDefaultPosition, wxSize(80, -1));
        grid->Add(values, 0, wxEXPAND | wxALL, 5);
        VDwxFormatLabValidator lab;
        // Replaces the validator's own expression, which would reject the unfinished triples that
        // occur while typing.
        lab.SetExpression(LabWhileTypingExpression());
        // The page may not be set yet while the table is being built; the field is then looked up
        // from the parent.
        ControlAccessor(m_page ? m_page : parent, base + ColorantValues + i).SetValidator(lab);
        const tavik_layout::LayoutRow swatchRow =
            tavik_layout::Ctl("VDwxColorPane", base + ColorantSwatch + i)
                .Size(20, 20)
                .Colours(&tavik_layout::LayoutGrey, &tavik_layout::LayoutGrey)
                .Line(1, 0);
        // Without a swatch a spacer of the same size takes its cell; otherwise every later item
        // would move one column to the left.
        if (wxWindow* swatch = tavik_layout::CreateLayoutWindow(parent, swatchRow))
        {
            swatch->SetMinSize(wxSize(20, 20));
            grid->Add(swatch, 0, wxALIGN_CENTER | wxALL, 5);
        }
        else
            grid->Add(20, 20, 0, wxALIGN_CENTER | wxALL, 5);
    }
    // Names and values share the extra width; numbers and swatches keep theirs.
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(2);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
}

// For names, values and colours, Value is the row and Value2 tells which of the two tables is
// meant. For the row count, Value is the count.
void VDwxProfileMgrObj::HandleColorantMessage(const VDCommMessage& message)
{
    const bool output = IsOutputTable(message.Value2);
    const int base = TableBase(output);
    // Rows outside the grid are ignored: an unchecked row would reach the id of another control.
    const int row = ClampToInt(message.Value);
    const bool rowInGrid = row >= 0 && row < ColorantRows;
    switch (message.Code)
    {
    case MsgProfileMgrColorantRows:
        ShowColorantRows(message.Value2, message.Value);
        break;
    case MsgProfileMgrColorantName:
        if (rowInGrid)
            PageControl<wxTextCtrl>(m_page, base + ColorantName + row)
                .SetTranslatedLabel(message.Text, VDString());
        break;
    case MsgProfileMgrColorantPCS:
        if (rowInGrid)
            PageControl<wxTextCtrl>(m_page, base + ColorantValues + row)
                .SetTranslatedLabel(message.Text, VDString());
        break;
    case MsgProfileMgrColorantColor:
        if (!rowInGrid)
            break;
        // An empty text means that there is no colour to show, so the swatch is made transparent
        // instead of keeping its old colour.
        if (message.Text.IsEmpty())
            SetSwatchColour(base + ColorantSwatch + row, kNoColour);
        else
            SetSwatchColourText(base + ColorantSwatch + row, message.Text);
        break;
    case MsgProfileMgrColorantChoices:
    case MsgProfileMgrOutputColorantChoices:
    {
        // The message code selects the list here, not Value2. A Value of -1 empties it; any other
        // appends the text at the end, whatever its number, until kMaxSources is reached, and
        // further entries are dropped.
        VDStringArray& sources = message.Code == MsgProfileMgrColorantChoices ? m_colorantTableChoices
                                                                              : m_outputColorantTableChoices;
        if (message.Value == -1)
            sources.Clear();
        else if (sources.GetCount() < kMaxSources)
            sources.InsertAt(sources.GetCount(), message.Text);
        break;
    }
    case MsgProfileMgrColorantChoiceEntry:
        // Both tables show the same intent, so both choices are set.
        for (int choiceId : {ColorantBase + ColorantIntentChoice, OutputColorantBase + ColorantIntentChoice})
            PageControl<wxChoice>(m_page, choiceId).SetSelection(ClampToInt(message.Value));
        break;
    default:
        break;
    }
}

// Shows the first rows and hides the others; no control is created or destroyed, so this can run
// as often as the count changes.
void VDwxProfileMgrObj::ShowColorantRows(int64_t tag, int64_t count)
{
    const int base = TableBase(IsOutputTable(tag));
    // Limited while still 64 bits wide, so that a huge count cannot wrap when narrowed to int. A
    // negative count hides all rows.
    const int used = int(std::max<int64_t>(0, std::min<int64_t>(count, ColorantRows)));
    for (int i = 0; i < ColorantRows; ++i)
    {
        for (int offset : {ColorantRowNumber, ColorantName, ColorantValues, ColorantSwatch})
        {
            if (wxWindow* control = FindPageControl<wxWindow>(m_page, base + offset + i))
                control->Show(i < used);
        }
    }
    PageControl<wxStaticText>(m_page, base + ColorantNameHeading).Show(used > 0);
    PageControl<wxStaticText>(m_page, base + ColorantValuesHeading).Show(used > 0);
    PageControl<wxChoice>(m_page, base + ColorantIntentChoice).Show(false);
    UpdateColorantInfo();
}

// Tries both tables' id ranges first, then the buttons. The result tells the caller whether the id
// belonged to this tab, also where nothing was sent.
bool VDwxProfileMgrObj::HandleColorantCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    for (bool output : {false, true})
    {
        const int base = TableBase(output);
        const int64_t tag = TableTag(output);
        if (id == base + ColorantIntentChoice)
        {
            SendMessage(MsgProfileMgrColorantChoiceEntry, PageControl<wxChoice>(m_page, id).GetInt(),
                        VDString(), 0);
            return true;
        }
        // The id ranges reach one past the grid's last row; only the grid's rows have fields.
        if (id >= base + ColorantName && id <= base + ColorantName + ColorantRows)
        {
            // An empty name is not sent, so clearing the field does not reach the library.
            const VDString name = PageControl<wxTextCtrl>(m_page, id).GetString();
            if (!name.IsEmpty())
                SendMessage(MsgProfileMgrColorantName, id - base - ColorantName, name, tag);
            return true;
        }
        if (id >= base + ColorantValues && id <= base + ColorantValues + ColorantRows)
        {
            PageControl<wxTextCtrl> field(m_page, id);
            if (!field)
                return true;
            const VDString values = field.GetString();
            // Only a text of three parts goes out. With fewer or more, such as "50 10", the swatch
            // is cleared, because its colour would no longer match the text. Its id is the field's
            // id moved by the distance between the two columns, which keeps the row.
            if (CountTokens(values) == 3)
                SendMessage(MsgProfileMgrColorantPCS, id - base - ColorantValues, values, tag);
            else
                SetSwatchColour(id + (ColorantSwatch - ColorantValues), kNoColour);
            return true;
        }
    }
    switch (id)
    {
    case CreateTableButton:
    case CreateOutputTableButton:
    {
        const bool output = id == CreateOutputTableButton;
        SendMessage(MsgProfileMgrCreateColorantTable, 0, PageControl<wxButton>(m_page, id).GetLabel(),
                    TableTag(output));
        return true;
    }
    case LoadTableButton:
    case LoadOutputTableButton:
        LoadColorantTable(id == LoadOutputTableButton);
        return true;
    default:
        return false;
    }
}

// The menu lists the known sources and then the entry for another file, whose index equals the
// number of sources. With 3 sources, 0 to 2 pick one of them and 3 asks for a file; a result
// outside that range sends nothing.
void VDwxProfileMgrObj::LoadColorantTable(bool output)
{
    const VDStringArray& sources = output ? m_outputColorantTableChoices : m_colorantTableChoices;
    // Has to be the number of sources the menu shows, or the index of the last entry would be
    // mistaken for a source.
    const int count = std::min(sources.GetCount(), kMaxSources);
    const int64_t tag = TableTag(output);
    const int choice = ShowSourceMenu(sources, "Other file...");
    if (choice == count)
    {
        VDwxOpenFileQuestion question;
        question.parent = m_page;
        question.title = ToWxString(Lookup("Select file"));
        question.wildcard =
            "ICC Profiles and TIFF Files|*.icc;*.tif;*.tiff|ICC Profiles (*.icc)|*.icc|TIFF Files "
            "(*.tif)|*.tif;*.tiff";
        question.name = "filedlg";
        wxString path;
        // Index -1 marks a file given by its path; a listed source is sent as its index with an
        // empty text. Nothing is sent when the question yields no path.
        if (VDwxAskOpenFile(question, path))
            SendMessage(MsgProfileMgrLoadColorantTable, -1, WxStringToPath(path), tag);
    }
    else if (choice >= 0 && choice < count)
        SendMessage(MsgProfileMgrLoadColorantTable, choice, VDString(), tag);
    // Runs on every outcome, also when nothing was chosen.
    UpdateColorantInfo();
}

// Does nothing when the swatch is missing, as it is where CreateColorantTable had to put a spacer.
void VDwxProfileMgrObj::SetSwatchColour(int id, const wxColour& colour)
{
    if (VDwxColorPane* swatch = FindPageControl<VDwxColorPane>(m_page, id))
        swatch->SetColour(colour);
}

void VDwxProfileMgrObj::SetSwatchColourText(int id, const VDString& text)
{
    if (VDwxColorPane* swatch = FindPageControl<VDwxColorPane>(m_page, id))
        swatch->SetColourText(ToWxString(text));
}
