#include "tools/VDwxDeviceLinkUpdaterObj.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDListSelection.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxScaling.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"
#include "dialogs/VDwxFileSpecBuilderDlg.h"
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxPrefs.h"
#include "tools/ToolCallSoon.h"

namespace
{
const char* const kShowPathsKey = "DeviceLinkUpdaterDlg/ShowFilePaths";
constexpr int kShowFullPathsCommand = 5042;
constexpr int kTickColumn = 0;
constexpr int kTickWidth = 20;
constexpr int kMaxTemplateLength = 160;
// The rows the list of links shows at the least, the page scrolling instead where the window is
// too low for them.
constexpr int kLeastRows = 3;
// The least width of the lines that tell what was found and how a template is used, drawn for
// text of 96 dots an inch: a longer text wraps within the page instead of widening it.
constexpr int kLineLeastWidth = 200;
constexpr int kGridLeastWidth = 300;

VDString Tr(const char* key, const char* defaultText = nullptr)
{
    return VDLanguage::Get()->GetText(key, defaultText ? defaultText : key);
}

// Each line of a check message is a string key of its own.
VDString TranslateLines(const VDString& message)
{
    if (message.IsEmpty())
        return message;
    VDStringArray lines;
    message.Split(lines, '\n');
    VDString joined;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        if (i > 0)
            joined += "\n";
        joined += VDLanguage::Get()->GetText(lines.GetAt(i), lines.GetAt(i));
    }
    return joined;
}

VDString Field(const VDStringArray& fields, int index)
{
    return index < fields.GetCount() ? fields.GetAt(index) : VDString();
}

// The busy cursor of a request that waits for the library's rows.
class BusyWhileWaiting
{
public:
    BusyWhileWaiting() : Started(!wxIsBusy())
    {
        if (Started)
            wxBeginBusyCursor();
    }
    ~BusyWhileWaiting()
    {
        if (Started)
            wxEndBusyCursor();
    }
    BusyWhileWaiting(const BusyWhileWaiting&) = delete;
    BusyWhileWaiting& operator=(const BusyWhileWaiting&) = delete;

private:
    bool Started;
};
} // namespace

file_field::Table VDwxDeviceLinkUpdaterObj::FileFields()
{
    using file_field::Field;
    using file_field::Open;
    // The options' value 2 and 3 choose the old and the new profile by their index. A recent file
    // is chosen in the list itself: the list sends it to this object and shows what it finds, as
    // for a choice made there.
    static const file_field::Row kRows[] = {
        Field(DLUpdaterIds::OldProfileList, MsgDLUpdaterOptions, 2)
            .Recent("InputProfiles OutputProfiles DisplayProfiles", Open::Choose)
            .Profiles(),
        Field(DLUpdaterIds::NewProfileList, MsgDLUpdaterOptions, 3)
            .Recent("InputProfiles OutputProfiles DisplayProfiles", Open::Choose)
            .Profiles(),
    };
    return file_field::MakeTable(kRows);
}

VDwxDeviceLinkUpdaterObj::VDwxDeviceLinkUpdaterObj(wxWindow* window, int64_t id)
    : VDwxCommObject(id), PageWindow(window)
{
    // The table keeps the column and row attributes; the grid takes the same provider.
    Table.SetAttrProvider(new wxGridCellAttrProvider);
}

VDwxDeviceLinkUpdaterObj::~VDwxDeviceLinkUpdaterObj()
{
    // The grid shows the table this object owns: it goes first.
    if (wxGrid* grid = Grid.get())
        grid->Destroy();
}

VDCastBase* VDwxDeviceLinkUpdaterObj::Cast(const char* className)
{
    return IsClassName(className, "VDwxDeviceLinkUpdaterObj") ? this : VDwxCommObject::Cast(className);
}

const char* VDwxDeviceLinkUpdaterObj::ClassName() const
{
    return "VDwxDeviceLinkUpdaterObj";
}

void VDwxDeviceLinkUpdaterObj::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    SendToApp(VDCommMessage(code, GetId(), value, text, value2));
}

bool VDwxDeviceLinkUpdaterObj::IsChecked(int id) const
{
    if (!PageWindow)
        return false;
    if (wxCheckBox* box = FindPageControl<wxCheckBox>(PageWindow, id))
        return box->IsChecked();
    if (wxRadioButton* radio = FindPageControl<wxRadioButton>(PageWindow, id))
        return radio->GetValue();
    return false;
}

bool VDwxDeviceLinkUpdaterObj::ShowFilePaths()
{
    VDwxPrefs prefs;
    return prefs.GetBool(kShowPathsKey, false);
}

void VDwxDeviceLinkUpdaterObj::InitPage(wxWindow* page)
{
    if (page)
        PageWindow = page;
    if (!PageWindow)
        return;
    // The page takes no minimum from its first layout: the template choice, hidden below, and
    // the lists before their widths are set would hold it wider than its controls need, and a
    // narrow window would scroll it sideways for nothing.
    VDwxDLUpdaterDialogFunc(PageWindow, false, true);
    using tavik_layout::TakePublishedSizer;
    wxSizer* profiles = TakePublishedSizer(PageWindow, DLUpdaterProfilesSizer);
    wxSizer* naming = TakePublishedSizer(PageWindow, DLUpdaterNamingSizer);
    wxSizer* selection = TakePublishedSizer(PageWindow, DLUpdaterSelectionSizer);
    TemplateSizer = TakePublishedSizer(PageWindow, DLUpdaterTemplateSizer);

    SetUpGrid();
    if (wxWindow* info = PageWindow->FindWindow(DLUpdaterIds::TemplateInfo))
        ChangeWindowFont(info, 90, -1, -1, -1, -1, -1, wxEmptyString);

    if (NamingFlags & 1)
        SelectCreateNew();
    else if (NamingFlags & 2)
        SelectOverwrite((NamingFlags & 4) != 0);

    ControlAccessor(PageWindow, DLUpdaterIds::TemplateList).Show(false);

    const struct
    {
        wxSizer* group;
        int id;
        const char* key;
        const char* text;
    } texts[] = {
        {profiles, 0, "DLUpdaterSelectProfilesSizer", "Select Profiles"},
        {nullptr, DLUpdaterIds::OldProfileLabel, "DLUpdaterOldProfileLabel", "Old profile"},
        {nullptr, DLUpdaterIds::NewProfileLabel, "DLUpdaterNewProfileLabel", "New Profile"},
        {selection, 0, "DLUpdaterSelectionSizer", "Select DL-Profiles for Updating"},
        {nullptr, DLUpdaterIds::SelectionLabel, "DLUpdaterSelectionLabel", "Selection:"},
        {nullptr, DLUpdaterIds::SelectAllLink, "DLUpdaterSelectAllLink", "All"},
        {nullptr, DLUpdaterIds::SelectNoneLink, "DLUpdaterSelectNoneLink", "None"},
        {nullptr, DLUpdaterIds::SelectInvertLink, "DLUpdaterSelectInvertLink", "Invert"},
        {naming, 0, "DLUpdaterNamingOptsSizer", "Naming Options"},
        {nullptr, DLUpdaterIds::CreateNewRadio, "DLUpdaterCreateNewLabel", "Create new profiles"},
        {nullptr, DLUpdaterIds::OverwriteRadio, "DLUpdaterOverwriteLabel", "Overwrite existing profiles"},
        {nullptr, DLUpdaterIds::CopyCheck, "DLUpdaterCreateCopyLabel", "Make a copy before overwriting"},
        {nullptr, DLUpdaterIds::TemplateLabel, "DLUpdaterTemplateLabel", "Template"},
        {nullptr, DLUpdaterIds::NamingLink, "FSBDialogLink", "Naming Templates..."},
        {nullptr, DLUpdaterIds::TemplateInfo, "DLUpdaterCreateCopyAppendInfoLabel",
         "If left empty a default template is used."},
    };
    for (const auto& text : texts)
    {
        if (text.group)
            ControlAccessor(text.group).SetTranslatedString(text.text, text.key);
        else if (text.id)
            ControlAccessor(PageWindow, text.id).SetTranslatedString(text.text, text.key);
    }

    // The profile lists are as wide as the page gives them: the longest profile name the library
    // lists would otherwise widen the page past a narrow window.
    for (int id : {DLUpdaterIds::OldProfileList, DLUpdaterIds::NewProfileList})
        if (wxWindow* list = PageWindow->FindWindow(id))
            list->SetMinSize(wxSize(int(kGridLeastWidth * VDwxTextScale() + 0.5), list->GetMinSize().y));
    // The hint under the template wraps within the page, as the line of what was found does.
    for (int id : {DLUpdaterIds::TemplateInfo, DLUpdaterIds::FoundText})
    {
        if (wxStaticText* line = FindPageControl<wxStaticText>(PageWindow, id))
        {
            line->SetMinSize(wxSize(int(kLineLeastWidth * VDwxTextScale() + 0.5), -1));
            SetWrappedLabel(line, line->GetLabel());
        }
    }
    if (wxTextCtrl* field = FindPageControl<wxTextCtrl>(PageWindow, DLUpdaterIds::TemplateField))
    {
        wxTextValidator validator(wxFILTER_EXCLUDE_CHAR_LIST);
        validator.SetCharExcludes("<>:\"/\\|?*");
        field->SetValidator(validator);
        field->SetMaxLength(kMaxTemplateLength);
    }
    ControlAccessor(PageWindow, DLUpdaterIds::OldProfileList).EnableIfItems();
    ControlAccessor(PageWindow, DLUpdaterIds::NewProfileList).EnableIfItems();
    if (wxGrid* grid = Grid.get())
        grid->Bind(wxEVT_GRID_COL_AUTO_SIZE, &VDwxDeviceLinkUpdaterObj::OnColumnAutoSize, this);
    PageWindow->Layout();
}

void VDwxDeviceLinkUpdaterObj::SetUpGrid()
{
    Grid = FindPageControl<wxGrid>(PageWindow, DLUpdaterIds::Grid);
    EvenRowColour = LookupColour("DLUGridRowOddColor", "255 255 255");
    OddRowColour = LookupColour("DLUGridRowEvenColor", "224 224 224");
    InvalidRowColour = LookupColour("DLUGridRowInvalidColor", "224 96 96");
    ResetTable();
    RowMessages.clear();
    wxGrid* grid = Grid.get();
    if (!grid)
        return;
    grid->SetTable(&Table, false, wxGrid::wxGridSelectRows);
    // The arrows move within the list; Tab goes on to the next control as everywhere else,
    // instead of going from cell to cell and never leaving.
    grid->Bind(wxEVT_GRID_TABBING,
               [grid](wxGridEvent& event) { VDwxKeyboardReach::MoveFocus(grid, !event.ShiftDown()); });
    // Space ticks the cursor's row as a click on its box does, so that the keyboard alone chooses
    // the links; with Shift or Ctrl it selects as the grid does.
    grid->Bind(wxEVT_KEY_DOWN,
               [this, grid](wxKeyEvent& event)
               {
                   const int row = grid->GetGridCursorRow();
                   if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers() || !ToggleTicks(row))
                       event.Skip();
               });
    grid->AutoSizeColumns();
    grid->AutoSizeRows();
    grid->SetRowLabelSize(0);
    // The grid reads its column attributes from the table it shows.
    grid->SetColSize(kTickColumn, kTickWidth);
    // Its columns follow its width (FitColumns): the grid asks for no more than a modest width,
    // so that a narrow window does not scroll the whole page sideways for it.
    const int border = grid->GetSize().y - grid->GetClientSize().y;
    grid->SetMinSize(
        wxSize(int(kGridLeastWidth * VDwxTextScale() + 0.5),
               std::max(0, border) + grid->GetColLabelSize() + kLeastRows * grid->GetDefaultRowSize()));
}

void VDwxDeviceLinkUpdaterObj::ResetTable()
{
    Table.Clear();
    if (Table.GetNumberRows() > 0)
        Table.DeleteRows(0, size_t(Table.GetNumberRows()));
    if (Table.GetNumberCols() > 0)
        Table.DeleteCols(0, size_t(Table.GetNumberCols()));
    Table.AppendCols(3);
    Table.SetColLabelValue(0, " ");
    Table.SetColLabelValue(1, ToWxString(Tr("Original Name")));
    Table.SetColLabelValue(2, ToWxString(Tr("Updated Name")));

    wxGridCellAttr* tick = new wxGridCellAttr;
    tick->SetRenderer(new wxGridCellBoolRenderer);
    tick->SetEditor(new wxGridCellBoolEditor);
    tick->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    tick->SetReadOnly();
    Table.SetColAttr(tick, 0);
    wxGridCellAttr* original = new wxGridCellAttr;
    original->SetRenderer(new wxGridCellStringRenderer);
    original->SetEditor(new wxGridCellTextEditor);
    original->SetReadOnly();
    Table.SetColAttr(original, 1);
    wxGridCellAttr* updated = new wxGridCellAttr;
    updated->SetRenderer(new wxGridCellStringRenderer);
    updated->SetEditor(new wxGridCellTextEditor);
    // The names are the library's: one typed here would show a name no file is written under.
    updated->SetReadOnly();
    Table.SetColAttr(updated, 2);
}

void VDwxDeviceLinkUpdaterObj::SetRow(int64_t value, const VDString& text)
{
    if (value == -1)
    {
        Table.Clear();
        if (Table.GetNumberRows() > 0)
            Table.DeleteRows(0, size_t(Table.GetNumberRows()));
        RowMessages.clear();
        return;
    }
    if (value == -2)
    {
        ColumnFitMode = 0;
        return;
    }
    const int64_t rows = Table.GetNumberRows();
    if (value < 0 || value > rows + kMaxRowsAhead)
        return;
    const int row = int(value);
    if (row >= rows)
        Table.AppendRows(size_t(row + 1 - rows));

    const bool fullPaths = ShowFilePaths();
    VDStringArray fields;
    text.Split(fields, '\t');
    const bool ticked = Field(fields, 0).ToBool();
    Table.SetValue(row, 0, ticked ? "1" : "");
    for (int column = 1; column <= 2; ++column)
    {
        const VDFileSpec spec(Field(fields, column));
        Table.SetValue(row, column, ToWxString(fullPaths ? spec.GetPath() : spec.GetName()));
    }
    const VDString message = TranslateLines(Field(fields, 3));
    // A row rebuilt by an update says so, but is no failure: not in the invalid colour.
    const int note = Field(fields, 4).ToInt();
    // The message belongs to this row: a row sent again replaces its own, and rows sent out of
    // order find theirs at their index.
    if (RowMessages.size() <= size_t(row))
        RowMessages.resize(size_t(row) + 1);
    RowMessages[size_t(row)] = RowMessage{message, note};

    wxGridCellAttr* invalid = nullptr;
    if (!message.IsEmpty() && note != kDLUpdaterRowRebuilt)
    {
        invalid = new wxGridCellAttr;
        invalid->SetBackgroundColour(InvalidRowColour);
        invalid->IncRef();
        Table.SetRowAttr(invalid, row);
    }
    else
        Table.SetRowAttr(nullptr, row);
    ApplyRowColours(row, invalid);
    if (invalid)
        invalid->DecRef();
}

void VDwxDeviceLinkUpdaterObj::ApplyRowColours(int row, wxGridCellAttr* invalid)
{
    const wxColour& parity = (row % 2) ? OddRowColour : EvenRowColour;
    for (int column = 0; column < 3; ++column)
    {
        wxGridCellAttr* cell = invalid ? invalid->Clone() : new wxGridCellAttr;
        if (!invalid)
            cell->SetBackgroundColour(parity);
        Table.SetAttr(cell, row, column);
    }
    if (wxGrid* grid = Grid.get())
        grid->AutoSizeRow(row, false);
}

void VDwxDeviceLinkUpdaterObj::ListProtocol(int id, int64_t index, const VDString& text)
{
    const int list = id == DLUpdaterIds::NewProfileList ? 1 : 0;
    const bool profiles = id == DLUpdaterIds::OldProfileList || id == DLUpdaterIds::NewProfileList;
    if (index >= kMaxListEntries)
    {
        // Said, not dropped in silence: a profile the user looks for may be among them.
        if (profiles && !text.IsEmpty() && Found->leftOut[list] < INT32_MAX)
        {
            ++Found->leftOut[list];
            ShowFoundLineSoon();
        }
        return;
    }
    if (index < INT32_MIN)
        return;
    if (profiles && index == -1 && text != kEmptySelectionText && Found->leftOut[list] != 0)
    {
        Found->leftOut[list] = 0;
        ShowFoundLineSoon();
    }
    ControlAccessor(PageWindow, id).SetItemText(int(index), text);
}

int64_t VDwxDeviceLinkUpdaterObj::GetProfilesLeftOut() const
{
    return std::max(Found->leftOut[0], Found->leftOut[1]);
}

void VDwxDeviceLinkUpdaterObj::AppendProfileName(int id, const VDString& path)
{
    ControlAccessor list(PageWindow, id);
    const VDString name = VDFileSpec(path).GetName();
    const int index = list.GetCount();
    if (name.IsEmpty())
        return;
    list.SetItemText(index, name);
    if (list.GetCount() == index + 1)
        list.SetInt(index);
}

void VDwxDeviceLinkUpdaterObj::HandleMessage(const VDCommMessage& message)
{
    if (!PageWindow)
    {
        VDwxCommObject::HandleMessage(message);
        return;
    }
    const VDString text = message.GetText();
    switch (message.Code)
    {
    case MsgUIList:
        VDwxApp::Get()->OnUIRequest(message, PageWindow);
        return;
    case MsgFileSpec:
        // While the naming dialog runs, the messages addressed to this object are its own: the
        // template it is sent to edit is not the one in use.
        if (message.Value == 0 && !NamingDialogShown)
            ShowTemplate(text);
        return;
    case MsgDLUpdaterLists:
        switch (message.Value2)
        {
        case 0:
            ListProtocol(DLUpdaterIds::OldProfileList, message.Value, text);
            ControlAccessor(PageWindow, DLUpdaterIds::OldProfileList).EnableIfItems();
            return;
        case 1:
            SetRow(message.Value, text);
            return;
        case 2:
            if (message.Value == -1 && text == kEmptySelectionText)
                ControlAccessor(PageWindow, DLUpdaterIds::NewProfileList).SetInt(-1);
            else
                ListProtocol(DLUpdaterIds::NewProfileList, message.Value, text);
            ControlAccessor(PageWindow, DLUpdaterIds::NewProfileList).EnableIfItems();
            return;
        default:
            return;
        }
    case MsgDLUpdaterTemplates:
        if (message.Value2 == 0)
        {
            if (message.Value == -1)
                TemplateToolTip = VDString();
            else if (message.Value == -2)
                ControlAccessor(PageWindow, DLUpdaterIds::TemplateList)
                    .SetTranslatedToolTip(TemplateToolTip, VDString());
            else if (message.Value >= 0)
                TemplateToolTip += text + VDString("\n");
        }
        else if (message.Value2 == 1)
        {
            if (message.Value == -2)
            {
                ControlAccessor list(PageWindow, DLUpdaterIds::TemplateList);
                VDStringArray fields;
                text.Split(fields, '\t');
                const int count = list.GetCount();
                if (!Field(fields, 0).IsEmpty())
                    list.SetItemText(count, Field(fields, 0));
                if (list.GetCount() == count + 1)
                    ShowTemplate(Field(fields, 1));
            }
            else
                ListProtocol(DLUpdaterIds::TemplateList, message.Value, text);
        }
        return;
    case MsgDLUpdaterOptions:
        HandleOption(message.Value, text);
        return;
    default:
        VDwxCommObject::HandleMessage(message);
        return;
    }
}

void VDwxDeviceLinkUpdaterObj::HandleOption(int64_t value, const VDString& text)
{
    switch (value)
    {
    case 1:
        Running = text.ToInt() == 1;
        ControlAccessor(PageWindow, DLUpdaterIds::StartButton)
            .SetString(Tr(Running ? "eStopStr" : "eStartStr"), 0);
        return;
    case 2:
        AppendProfileName(DLUpdaterIds::OldProfileList, text);
        return;
    case 3:
        AppendProfileName(DLUpdaterIds::NewProfileList, text);
        return;
    case 5:
        NamingFlags = text.ToInt();
        if (NamingFlags & 1)
            ShowCreateNew();
        else if (NamingFlags & 2)
        {
            ShowOverwrite();
            SetCopyChecked((NamingFlags & 4) != 0);
        }
        return;
    case 6:
    {
        VDStringArray fields;
        text.Split(fields, '\t');
        ShowTemplate(Field(fields, 0));
        return;
    }
    case 7:
    {
        VDStringArray fields;
        text.Split(fields, '\t');
        if (fields.GetCount() == 0)
            return;
        const VDString index = fields.GetAt(0);
        const long long row = std::strtoll(index.c_str(), nullptr, 10);
        // Rows outside the table are not the library's to tick.
        if (index.IsEmpty() || row < 0 || row >= Table.GetNumberRows())
            return;
        Table.SetValue(int(row), 0, Field(fields, 1).ToBool() ? "1" : "");
        if (wxGrid* grid = Grid.get())
            grid->Refresh();
        return;
    }
    case 8:
        ControlAccessor(PageWindow, DLUpdaterIds::StartButton).Enable(text.ToBool());
        return;
    case 9:
        SetProfilesFoundText(text);
        return;
    default:
        return;
    }
}

void VDwxDeviceLinkUpdaterObj::ShowTemplate(const VDString& text)
{
    // The library sends its template again with every new list: the same text once more is no
    // change, and would otherwise put back what the user has typed since (and the caret with it).
    if (text == LibraryTemplate)
        return;
    LibraryTemplate = text;
    if (wxTextCtrl* field = FindPageControl<wxTextCtrl>(PageWindow, DLUpdaterIds::TemplateField))
        if (field->GetValue() != ToWxString(text))
            field->ChangeValue(ToWxString(text));
}

void VDwxDeviceLinkUpdaterObj::EnableTemplateGroup(bool enable)
{
    if (TemplateSizer)
        ControlAccessor(TemplateSizer).Enable(enable);
}

void VDwxDeviceLinkUpdaterObj::ShowCreateNew()
{
    ControlAccessor(PageWindow, DLUpdaterIds::CreateNewRadio).SetBool(true);
    EnableTemplateGroup(true);
}

void VDwxDeviceLinkUpdaterObj::ShowOverwrite()
{
    ControlAccessor(PageWindow, DLUpdaterIds::CopyCheck).Enable(true);
    ControlAccessor(PageWindow, DLUpdaterIds::OverwriteRadio).SetBool(true);
    EnableTemplateGroup(false);
}

void VDwxDeviceLinkUpdaterObj::SelectCreateNew()
{
    ControlAccessor(PageWindow, DLUpdaterIds::CreateNewRadio).SetBool(true);
    ControlAccessor(PageWindow, DLUpdaterIds::OverwriteRadio).SetBool(false);
    ControlAccessor(PageWindow, DLUpdaterIds::CopyCheck).Enable(false);
    EnableTemplateGroup(true);
    SendNamingOptions();
}

void VDwxDeviceLinkUpdaterObj::SelectOverwrite(bool copy)
{
    ControlAccessor(PageWindow, DLUpdaterIds::CreateNewRadio).SetBool(false);
    ControlAccessor(PageWindow, DLUpdaterIds::OverwriteRadio).SetBool(true);
    ControlAccessor(PageWindow, DLUpdaterIds::CopyCheck).Enable(true);
    SetCopyChecked(copy);
    EnableTemplateGroup(false);
    SendNamingOptions();
}

void VDwxDeviceLinkUpdaterObj::SetCopyChecked(bool checked)
{
    ControlAccessor(PageWindow, DLUpdaterIds::CopyCheck).SetBool(checked);
}

void VDwxDeviceLinkUpdaterObj::SendNamingOptions()
{
    const bool createNew = IsChecked(DLUpdaterIds::CreateNewRadio);
    const bool overwrite = IsChecked(DLUpdaterIds::OverwriteRadio);
    const bool copy = overwrite && IsChecked(DLUpdaterIds::CopyCheck);
    const int flags = (createNew ? 1 : 0) | (overwrite ? 2 : 0) | (copy ? 4 : 0);
    Send(MsgDLUpdaterOptions, 5, VDString::Format("%d", flags));
}

void VDwxDeviceLinkUpdaterObj::OnCommand(wxCommandEvent& event)
{
    if (!PageWindow || VDCommBroadcastDepth() > 0)
        return;
    switch (event.GetId())
    {
    case kShowFullPathsCommand:
    {
        VDwxPrefs prefs;
        prefs.SetBool(kShowPathsKey, !prefs.GetBool(kShowPathsKey, false));
        Send(MsgDLUpdaterLists, 0, VDString(), 1);
        return;
    }
    case DLUpdaterIds::OldProfileList:
    {
        if (event.GetEventType() != wxEVT_COMBOBOX)
            return;
        BusyWhileWaiting busy;
        const int selected = ControlAccessor(PageWindow, DLUpdaterIds::OldProfileList).GetInt();
        Send(MsgDLUpdaterOptions, 2, VDString::Format("%d", selected));
        // The rows the library sent during the call are in the grid now. A library that finds
        // them later has said that it looks for them, which stays until they come.
        if (Table.GetNumberRows() > 0)
            SetProfilesFoundText(Tr("DLUProfilesFoundInfo", "$1 profile(s) found")
                                     .ReplaceAll("$1", VDString::Format("%d", Table.GetNumberRows())));
        FitColumns(0);
        ColumnFitMode = 1;
        return;
    }
    case DLUpdaterIds::NewProfileList:
    {
        if (event.GetEventType() != wxEVT_COMBOBOX)
            return;
        BusyWhileWaiting busy;
        const int selected = ControlAccessor(PageWindow, DLUpdaterIds::NewProfileList).GetInt();
        Send(MsgDLUpdaterOptions, 3, VDString::Format("%d", selected));
        SendNamingOptions();
        return;
    }
    case DLUpdaterIds::CreateNewRadio:
        SelectCreateNew();
        return;
    case DLUpdaterIds::OverwriteRadio:
    case DLUpdaterIds::CopyCheck:
        SelectOverwrite(IsChecked(DLUpdaterIds::CopyCheck));
        return;
    case DLUpdaterIds::TemplateField:
        if (event.GetEventType() == wxEVT_TEXT)
            Send(MsgDLUpdaterOptions, 6,
                 ControlAccessor(PageWindow, DLUpdaterIds::TemplateField).GetString());
        return;
    case DLUpdaterIds::TemplateList:
    {
        ControlAccessor list(PageWindow, DLUpdaterIds::TemplateList);
        Send(MsgDLUpdaterTemplates, list.GetInt(), list.GetString(), 1);
        return;
    }
    case DLUpdaterIds::StartButton:
        Send(MsgDLUpdaterOptions, 1, Running ? "0" : "1");
        return;
    default:
        return;
    }
}

bool VDwxDeviceLinkUpdaterObj::RunNamingDialog(VDString& chosen)
{
    VDwxFileSpecBuilderDlg dialog(GetId(), PageWindow, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxSize(500, 300));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetTemplate();
    return true;
}

void VDwxDeviceLinkUpdaterObj::ChooseTemplate()
{
    VDString chosen;
    bool taken = false;
    {
        // The dialog addresses its messages to this object's id: the template it is sent to
        // edit is the dialog's, not the field's.
        NamingDialogShown = true;
        struct Reset
        {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{NamingDialogShown};
        taken = RunNamingDialog(chosen);
    }
    ControlAccessor field(PageWindow, DLUpdaterIds::TemplateField);
    if (taken)
        field.SetTranslatedLabel(chosen, VDString());
    Send(MsgDLUpdaterLists, 0, VDString(), 1);
    // The field has the last word: the rows and the files are named by the template it shows,
    // whether the dialog's OK chose it or the dialog was cancelled.
    Send(MsgDLUpdaterOptions, 6, field.GetString());
}

void VDwxDeviceLinkUpdaterObj::PopupGridMenu(wxMenu* menu, const wxPoint& point)
{
    if (wxGrid* grid = Grid.get())
        grid->PopupMenu(menu, point);
}

void VDwxDeviceLinkUpdaterObj::OnNamingOption(wxHyperlinkEvent& event)
{
    if (VDCommBroadcastDepth() > 0)
        return;
    wxGrid* grid = Grid.get();
    const int rows = Table.GetNumberRows();
    switch (event.GetId())
    {
    case DLUpdaterIds::NamingLink:
        ChooseTemplate();
        return;
    case DLUpdaterIds::SelectAllLink:
    case DLUpdaterIds::SelectNoneLink:
    case DLUpdaterIds::SelectInvertLink:
        if (!grid)
            return;
        for (int row = 0; row < rows; ++row)
        {
            bool tick = event.GetId() == DLUpdaterIds::SelectAllLink;
            if (event.GetId() == DLUpdaterIds::SelectInvertLink)
                tick = !IsRowChecked(row);
            if (tick)
                grid->SelectRow(row, true);
            else
                grid->DeselectRow(row);
            SetRowChecked(row, tick);
        }
        grid->Refresh();
        return;
    default:
        event.Skip();
        return;
    }
}

bool VDwxDeviceLinkUpdaterObj::IsRowChecked(int row) const
{
    return row >= 0 && row < Table.GetNumberRows() && Table.GetValue(row, kTickColumn) == "1";
}

void VDwxDeviceLinkUpdaterObj::SetRowChecked(int row, bool checked)
{
    Table.SetValue(row, kTickColumn, checked ? "1" : "");
    Send(MsgDLUpdaterOptions, 7, VDString::Format("%d\t%s", row, checked ? "1" : "0"));
}

void VDwxDeviceLinkUpdaterObj::OnGridCellClick(wxGridEvent& event)
{
    if (event.GetCol() == kTickColumn && ToggleTicks(event.GetRow()))
        event.Veto();
    else
        event.Skip();
}

bool VDwxDeviceLinkUpdaterObj::ToggleTicks(int row)
{
    wxGrid* grid = Grid.get();
    if (!grid || row < 0 || row >= Table.GetNumberRows() || VDCommBroadcastDepth() > 0)
        return false;
    const wxArrayInt selected = grid->GetSelectedRows();
    if (selected.Index(row) == wxNOT_FOUND)
    {
        const bool ticked = IsRowChecked(row);
        if (ticked)
            grid->DeselectRow(row);
        else
            grid->SelectRow(row, true);
        SetRowChecked(row, !ticked);
    }
    else
    {
        const bool state = !IsRowChecked(row);
        for (int selectedRow : selected)
            SetRowChecked(selectedRow, state);
    }
    grid->Refresh(false);
    return true;
}

wxMenu* VDwxDeviceLinkUpdaterObj::BuildContextMenu()
{
    wxMenu* menu = new wxMenu;
    wxMenuItem* item = menu->AppendCheckItem(
        kShowFullPathsCommand, ToWxString(Tr("Show Full Paths", "Show Full Paths")), wxString());
    item->Check(ShowFilePaths());
    return menu;
}

void VDwxDeviceLinkUpdaterObj::OnGridContextMenu(wxGridEvent& event)
{
    if (Grid.get() && VDCommBroadcastDepth() == 0)
    {
        std::unique_ptr<wxMenu> menu(BuildContextMenu());
        PopupGridMenu(menu.get(), event.GetPosition());
    }
    event.Skip();
}

void VDwxDeviceLinkUpdaterObj::OnGridMouseMotion(wxMouseEvent& event)
{
    ShowCellToolTip(event);
    event.Skip();
}

void VDwxDeviceLinkUpdaterObj::ShowCellToolTip(wxMouseEvent& event)
{
    wxGrid* grid = Grid.get();
    if (!grid)
        return;
    wxWindow* cells = grid->GetGridWindow();
    wxWindow* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxPoint point = event.GetPosition();
    if (source && source != cells)
        point = cells->ScreenToClient(source->ClientToScreen(point));
    const wxPoint unscrolled = grid->CalcUnscrolledPosition(point);
    const int row = grid->YToRow(unscrolled.y);
    const int column = grid->XToCol(unscrolled.x);

    RowMessage said;
    if (row >= 0 && column >= 0 && size_t(row) < RowMessages.size())
        said = RowMessages[size_t(row)];
    const VDString& message = said.text;
    const int note = said.note;
    VDString tip;
    if ((column == 1 || column == 2) && row >= 0 && row < Table.GetNumberRows())
        tip = VDFileSpec(FromWxString(Table.GetValue(row, column))).GetName();
    // A row in the invalid colour is one the update leaves out, or one whose last rebuild failed
    // and which may be tried again: its tip says which before saying why. A rebuilt row's tip
    // only says what was written.
    if (!message.IsEmpty())
    {
        if (note == kDLUpdaterRowLastFailed)
            tip += VDString("\n") + Tr("DLURowLastFailed", "The last update of this link failed:");
        else if (note != kDLUpdaterRowRebuilt)
            tip += VDString("\n") + Tr("DLURowLeftOut", "Left out of the update:");
        tip += "\n" + message;
    }
    tip = tip.ReplaceAll("\n", "\r\n");
    const wxString shown = ToWxString(tip);
    if (cells->GetToolTipText() != shown)
        cells->SetToolTip(shown);
}

void VDwxDeviceLinkUpdaterObj::SetProfilesFoundText(const VDString& text)
{
    Found->text = text;
    ShowFoundLine();
}

void VDwxDeviceLinkUpdaterObj::ShowFoundLine()
{
    wxStaticText* found =
        PageWindow ? FindPageControl<wxStaticText>(PageWindow, DLUpdaterIds::FoundText) : nullptr;
    if (!found)
        return;
    VDString text = Found->text;
    // Both lists are sent the same profiles; the one that left out more tells.
    const int64_t leftOut = GetProfilesLeftOut();
    if (leftOut > 0)
    {
        if (!text.IsEmpty())
            text += "; ";
        text += Tr("DLUProfilesLeftOut", "$1 profile(s) left out of the lists, which hold $2")
                    .ReplaceAll("$1", VDString::Format("%lld", static_cast<long long>(leftOut)))
                    .ReplaceAll("$2", VDString::Format("%lld", static_cast<long long>(kMaxListEntries)));
    }
    // Wrapped to the width the page gives it: a long line (the folders searched) never widens
    // the page past the window.
    const wxString before = found->GetLabel();
    SetWrappedLabel(found, ToWxString(text));
    if (found->GetLabel() != before)
        found->Refresh();
}

void VDwxDeviceLinkUpdaterObj::ShowFoundLineSoon()
{
    ToolCallSoon(PageWindow ? FindPageControl<wxStaticText>(PageWindow, DLUpdaterIds::FoundText) : nullptr,
                 Found, [this] { ShowFoundLine(); });
}

void VDwxDeviceLinkUpdaterObj::OnColumnAutoSize(wxGridSizeEvent& event)
{
    if (wxGrid* grid = Grid.get(); grid && event.GetRowOrCol() > 0)
        grid->AutoSizeColumn(event.GetRowOrCol(), false);
}

void VDwxDeviceLinkUpdaterObj::UpdateColumnWidths()
{
    FitColumns(ColumnFitMode);
}

void VDwxDeviceLinkUpdaterObj::FitColumns(int mode)
{
    wxGrid* grid = Grid.get();
    if (!grid || grid->GetNumberCols() < 3)
        return;
    const int w0 = grid->GetColSize(0);
    const int w1 = grid->GetColSize(1);
    const int w2 = grid->GetColSize(2);
    const int client = grid->GetClientSize().x;
    const int border = grid->GetWindowBorderSize().x;
    const bool scrolls = grid->GetVirtualSize().y > grid->GetClientSize().y;
    const int scrollBar = scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) : 0;
    if (mode == 1 && grid->GetNumberRows() > 0)
    {
        if (w1 + w2 < client)
        {
            const int width = client - scrollBar - w0 - w1 + border;
            if (width > 0)
                grid->SetColSize(2, width);
        }
        return;
    }
    const int half = int((client - border - w0 - scrollBar - 1) * 0.5);
    if (half >= 1)
    {
        grid->SetColSize(1, half);
        grid->SetColSize(2, half);
    }
}
