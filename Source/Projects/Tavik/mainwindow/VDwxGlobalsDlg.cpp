// The developer settings dialog.
#include "mainwindow/VDwxGlobalsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "VDDataBase.h"
#include "VDError.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"

namespace
{
// Fixed ids of controls that stand in none of the tables below. kSeparator and kLabel are given to
// several controls at once, so a lookup by either could not tell them apart; kTextField and
// kNotebook belong to one control each.
const int kTextField = 1;
const int kNotebook = 10000;
const int kSeparator = 10007;
const int kLabel = 10011;

// Ties a control to the settings key it edits. Flags and free texts share this shape; the table a
// row stands in decides how its value is read and written.
struct GlobalsOption
{
    int id;
    const char* key;
};
// A device check box stores a class name under nameKey instead of 1 or 0: simulatorClass when
// ticked, deviceClass when cleared.
struct GlobalsDevice
{
    int id;
    const char* nameKey;
    const char* simulatorClass;
    const char* deviceClass;
};

// Order is free here, since rows are found by id only. An id must stay unique across all three
// tables, because UpdateTextFromControl searches each of them for the control that changed.
const GlobalsOption GlobalsFlagTable[] = {
    {10009, "DisableNCECalibration"},      {10010, "SingleMonitorCalibrationWindow"},
    {10013, "LoadModules"},                {10014, "OpenPDFTool"},
    {10015, "DisableDebugReport"},         {10019, "FastTest"},
    {10008, "MonitorSimulation"},          {10031, "SpotColorOptimizerSaveInfo"},
    {10016, "KeepTempFiles"},              {10020, "SkipReportRegression"},
    {10021, "SkipPDFRegression"},          {10017, "BackgroundHotFolderScanning"},
};
// Order matters from the third row on: the spot colour page takes its field ids by position,
// starting at index 2. A row inserted before that point would shift every field there to the wrong
// key.
const GlobalsOption GlobalsTextTable[] = {
    {10012, "BreakCondition"},
    {10018, "zcmd"},
    {10022, "SpotColorOptimizerColorDifference"},
    {10023, "SpotColorOptimizerColorDifferenceSingleChannel"},
    {10024, "SpotColorOptimizerClipLo"},
    {10025, "SpotColorOptimizerClipHi"},
    {10026, "SpotColorOptimizerBlackChannelClipLo"},
    {10027, "SpotColorOptimizerSingleChannelClipLo"},
    {10028, "SpotColorOptimizerSingleChannelClipHi"},
    {10029, "SpotColorOptimizerDeltaFactor"},
    {10030, "SpotColorOptimizerDeltaTolerance"},
};
// Order matters: the devices page pairs row i with its own label i.
const GlobalsDevice GlobalsDeviceTable[] = {
    {10001, "DivaDeviceName", "VDDivaSimulatorDevice", "VDDivaDevice"},
    {10002, "DDCDeviceName", "VDDDCSimulatorDevice", "VDDDCDevice"},
    {10003, "NECDeviceName", "VDNECSimulatorDevice", "VDNECDevice"},
    {10004, "EizoDeviceName", "VDEizoSimulatorDevice", "VDEizoDeviceSDK3"},
    {10005, "NCEDeviceName", "VDNCESimulatorDevice", "VDNCEDevice"},
    {10006, "AppleDeviceName", "VDAppleSimulatorDevice", "VDAppleDevice"},
};

// Common end of the layout functions. SetSizer hands the sizer to the parent, which deletes it
// later; with setSizer false the caller gets a sizer that is attached to nothing, and callFit has
// no effect.
wxSizer* Install(wxWindow* parent, wxSizer* sizer, bool callFit, bool setSizer)
{
    if (setSizer)
    {
        parent->SetSizer(sizer);
        if (callFit)
            sizer->SetSizeHints(parent);
    }
    return sizer;
}

// The id must stand in one of the tables, or a click changes no setting. The flags are joined with
// a 5 pixel border on all sides.
void AddCheck(wxWindow* parent, wxSizer* sizer, int id, const char* label, int flags = 0)
{
    sizer->Add(new wxCheckBox(parent, id, label), 0, flags | wxALL, 5);
}

// Starts empty; UpdateControlsFromText fills it through its id. Only the width is fixed, the
// height is the control's default.
wxTextCtrl* Field(wxWindow* parent, int id)
{
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
}

wxStaticText* Label(wxWindow* parent, const char* text)
{
    return new wxStaticText(parent, kLabel, text);
}

// Lays the page out before the book takes it. The page gets its sizer but no size hints, as the
// notebook decides the size of its pages.
wxPanel* AddPage(wxNotebook* book, const char* title, wxSizer* (*layout)(wxWindow*, bool, bool))
{
    auto* panel = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    layout(panel, false, true);
    book->AddPage(panel, title, false);
    return panel;
}
} // namespace

wxSizer* GlobalsTextDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Holds the whole settings text, which the other pages only show and edit in parts. The
    // constructor finds it again by this id.
    auto* text = new wxTextCtrl(parent, kTextField, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                                wxTE_MULTILINE);
    text->SetFont(wxFont(12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""));
    sizer->Add(text, 1, wxGROW | wxALL, 5);
    return Install(parent, sizer, callFit, setSizer);
}

wxSizer* GlobalsGeneralDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(Label(parent, "Break condition:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(Field(parent, 10012), 0, wxALIGN_CENTER | wxALL, 5);
    sizer->Add(grid, 0, wxALL, 5);
    AddCheck(parent, sizer, 10013, "Load Modules");
    AddCheck(parent, sizer, 10014, "Open PDF files with PDF tool (ZAVoru)");
    AddCheck(parent, sizer, 10015, "Disable Debug Report (Windows)");
    AddCheck(parent, sizer, 10016, "Keep temporary files", wxGROW);
    AddCheck(parent, sizer, 10017, "Scan hotfolders in the background", wxGROW);
    auto* command = new wxFlexGridSizer(2, 0, 0);
    // Columns count from 0, so the field takes the spare width and the label keeps its own. This
    // works only because the grid itself is added with wxGROW.
    command->AddGrowableCol(1);
    command->Add(Label(parent, "zcmd"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    command->Add(Field(parent, 10018), 1, wxGROW | wxALL, 5);
    sizer->Add(command, 0, wxGROW | wxALL, 5);
    return Install(parent, sizer, callFit, setSizer);
}

wxSizer* GlobalsDevicesDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const char* const labels[] = {"Simulate Diva device",        "Simulate DDC/CI device",
                                  "Simulate NEC Device",         "Simulate EIZO Device",
                                  "Simulate NCE (Samsung) Device", "Simulate Apple Monitor Device"};
    // The count must match both the labels and GlobalsDeviceTable. With i = 3 the EIZO label gets
    // id 10004, the row of EizoDeviceName.
    for (int i = 0; i < 6; ++i)
        AddCheck(parent, sizer, GlobalsDeviceTable[i].id, labels[i]);
    sizer->Add(new wxStaticLine(parent, kSeparator, wxDefaultPosition, wxSize(20, -1)), 0, wxGROW | wxALL, 5);
    // Stands among the devices but is a plain flag, stored as 1 or 0 through GlobalsFlagTable.
    AddCheck(parent, sizer, 10008, "Monitor Simulation (RURudozudEre)");
    sizer->Add(new wxStaticLine(parent, kSeparator, wxDefaultPosition, wxSize(20, -1)), 0, wxGROW | wxALL, 5);
    AddCheck(parent, sizer, 10009, "Disable NCE Calibration");
    AddCheck(parent, sizer, 10010, "SingleMonitorCalibrationWindow");
    return Install(parent, sizer, callFit, setSizer);
}

wxSizer* GlobalsTestToolDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddCheck(parent, sizer, 10019, "Fast Test");
    AddCheck(parent, sizer, 10020, "Skip report regression (Nalim Test)");
    AddCheck(parent, sizer, 10021, "Skip PDF regression (Nalim Test)");
    return Install(parent, sizer, callFit, setSizer);
}

wxSizer* GlobalsSpotColorsDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(parent, wxID_ANY, "Spot Color Optimization"), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // The second text is only shown as a label to the right of the field; it is never written into
    // the field or the settings.
    const char* const rows[][2] = {{"ColorDifference", "8"},
                                   {"ColorDifference (single channel)", "8"},
                                   {"ClipLo", "5.0"},
                                   {"ClipHi", "95.0"},
                                   {"BlackChannelClipLo", "10.0"},
                                   {"SingleChannelClipLo", "50.0"},
                                   {"SingleChannelClipHi", "95.0"},
                                   {"DeltaFactor", "0.1"},
                                   {"DeltaTolerance", "1.3/2.0"}};
    for (int i = 0; i < 9; ++i)
    {
        grid->Add(Label(parent, rows[i][0]), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // The first two rows of GlobalsTextTable belong to the general page, hence the offset: i =
        // 0 takes index 2 (id 10022), i = 8 takes index 10 (id 10030), the last one.
        grid->Add(Field(parent, GlobalsTextTable[i + 2].id), 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(Label(parent, rows[i][1]), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    box->Add(grid, 0, wxALL, 5);
    AddCheck(parent, box, 10031, "Save debug info");
    sizer->Add(box, 0, wxGROW | wxALL, 5);
    return Install(parent, sizer, callFit, setSizer);
}

wxSizer* GlobalsDialogFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* book = new wxNotebook(parent, kNotebook, wxDefaultPosition, wxSize(200, 160));
    AddPage(book, "Globals", GlobalsTextDialogFunc);
    AddPage(book, "General", GlobalsGeneralDialogFunc);
    AddPage(book, "Devices", GlobalsDevicesDialogFunc);
    AddPage(book, "Test Tool", GlobalsTestToolDialogFunc);
    AddPage(book, "Spot colors", GlobalsSpotColorsDialogFunc);
    // Only the book has a proportion, so extra height goes to the pages while the button row keeps
    // its height.
    sizer->Add(book, 1, wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Buttons centred across the row (the toolkit takes vertical centring in a row of buttons).
    buttons->Add(new wxButton(parent, 3, "Refresh"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A spacer that stretches: it takes the spare width, which leaves Refresh at the left and
    // moves the other four buttons to the right. The button ids are also offsets into the message
    // codes that OnCommand sends, so they cannot be renumbered alone.
    buttons->Add(20, 20, 1, wxALL, 5);
    buttons->Add(new wxButton(parent, 6, "Save"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(parent, 5, "Reset"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(parent, 4, "Reload"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(parent, 2, "Apply"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(buttons, 0, wxGROW | wxALL, 5);
    return Install(parent, sizer, callFit, setSizer);
}

VDwxGlobalsDlg::VDwxGlobalsDlg(wxWindow* parent, int64_t endpointId)
    : VDwxDialog(endpointId, parent, wxID_ANY, "Globals", wxDefaultPosition, wxDefaultSize,
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      busy(false), textField(nullptr)
{
    GlobalsDialogFunc(this, true, true);
    // The field lies inside a notebook page, and FindWindow searches the children at every depth.
    // The methods below test the pointer before they use it.
    textField = dynamic_cast<wxTextCtrl*>(FindWindow(kTextField));
    if (textField)
        SetWindowFontVariant(textField, 0);
    MakeUniqueName("GlobalsDlg");
    RestoreGeometry(VDString());
}

void VDwxGlobalsDlg::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgGlobalsText && textField)
    {
        // ChangeValue sends no text event, so the pages are filled by the explicit call that
        // follows.
        textField->ChangeValue(ToWxString(message.Text));
        UpdateControlsFromText();
        return;
    }
    VDwxDialog::HandleMessage(message);
}

// Parses the text into settings and takes the busy flag. True means the caller now holds the flag
// and must clear it when done; after false it must leave the flag alone, since an outer call may
// be holding it.
bool VDwxGlobalsDlg::ReadText(VDDataBase& settings)
{
    if (!textField)
        return false;
    try
    {
        settings.ReadFromString(FromWxString(textField->GetValue()));
    }
    catch (const VDError&)
    {
        // A text the reader rejects leaves both the text and the pages as they are.
        return false;
    }
    // Filling a control can raise an event that leads back here through OnCommand. Refusing the
    // nested call keeps a half-filled set of pages from being written into the text.
    if (busy)
        return false;
    busy = true;
    return true;
}

// Text to pages. Runs when a new text arrives and when the page changes, not at each key typed
// into the text.
void VDwxGlobalsDlg::UpdateControlsFromText()
{
    VDDataBase settings;
    if (!ReadText(settings))
        return;
    // Ticked only on an exact match: DivaDeviceName set to VDDivaSimulatorDevice ticks 10001,
    // while a different or missing name clears it.
    for (const GlobalsDevice& row : GlobalsDeviceTable)
        ControlAccessor(this, row.id).SetInt(settings.FindString(row.nameKey) == row.simulatorClass ? 1 : 0);
    for (const GlobalsOption& row : GlobalsFlagTable)
        ControlAccessor(this, row.id).SetInt(settings.GetFlag(row.key, false) ? 1 : 0);
    for (const GlobalsOption& row : GlobalsTextTable)
        ControlAccessor(this, row.id).SetTranslatedString(settings.FindString(row.key), VDString());
    busy = false;
}

// Page to text, for one control. The whole text is parsed, one key changed and everything written
// back, so keys that no control shows are carried along. While the text cannot be parsed, the
// change does not reach it.
void VDwxGlobalsDlg::UpdateTextFromControl(int controlId)
{
    VDDataBase settings;
    if (!ReadText(settings))
        return;
    ControlAccessor control(this, controlId);
    const int value = control.GetInt();
    const VDString text = control.GetString();
    // Ids are unique across the tables, so at most one of the three loops changes anything.
    // Ticking 10004 stores VDEizoSimulatorDevice under EizoDeviceName, clearing it stores
    // VDEizoDeviceSDK3.
    for (const GlobalsDevice& row : GlobalsDeviceTable)
        if (row.id == controlId)
            settings.SetString(row.nameKey, value ? row.simulatorClass : row.deviceClass);
    for (const GlobalsOption& row : GlobalsFlagTable)
        if (row.id == controlId)
            settings.SetInt(row.key, value ? 1 : 0);
    for (const GlobalsOption& row : GlobalsTextTable)
    {
        if (row.id != controlId)
            continue;
        // An empty or blank field removes the key instead of storing an empty value. The trimmed
        // text serves this test only; a value such as " 5" is stored with its space.
        if (text.Trim(" ", true, true).IsEmpty())
            settings.Remove(row.key);
        else
            settings.SetString(row.key, text);
    }
    VDString output;
    settings.WriteToString(output, 0);
    // Replaces the text without a text event, so this write does not come back as a command.
    textField->ChangeValue(ToWxString(output));
    busy = false;
}

void VDwxGlobalsDlg::OnCommand(wxCommandEvent& event)
{
    // While a broadcast is running, a command is dropped altogether: nothing is sent and the text
    // stays as it is.
    if (VDCommBroadcastDepth() != 0)
        return;
    const int id = event.GetId();
    // The text, not the controls, is what gets sent. Changes made on the pages are in it already,
    // because each went through UpdateTextFromControl.
    const VDString text = textField ? FromWxString(textField->GetValue()) : VDString();
    switch (id)
    {
    // Typing here leaves the pages alone; they catch up at the next page change.
    case kTextField:
        break;
    case 2:
    case 6:
        // The id selects the message: MsgGlobalsCreate + 2 for Apply, + 6 for Save. The text goes
        // out as typed, without being parsed here.
        SendToApp(VDCommMessage(MsgGlobalsCreate + id, VDCommObject::GetId(), 0, text, 0));
        break;
    case 3:
    case 4:
    case 5:
        // Refresh, Reload and Reset carry no text, so edits in the dialog are not part of the
        // request.
        SendToApp(VDCommMessage(MsgGlobalsCreate + id, VDCommObject::GetId(), 0, VDString(), 0));
        break;
    case kNotebook:
        UpdateControlsFromText();
        event.Skip();
        break;
    default:
        // A check box or field on one of the pages. For a field this happens at every change of
        // its content, so the text follows while the user types.
        UpdateTextFromControl(id);
        break;
    }
}

void VDwxGlobalsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetId() != kNotebook)
        return;
    // Brings edits typed into the raw text onto the pages when the user moves between them.
    UpdateControlsFromText();
    // Lets the event go on to other handlers, as this one only needs to know of the change.
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxGlobalsDlg, VDwxDialog)
    EVT_BUTTON(wxID_ANY, VDwxGlobalsDlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxGlobalsDlg::OnCommand)
    EVT_TEXT(wxID_ANY, VDwxGlobalsDlg::OnCommand)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, VDwxGlobalsDlg::OnPageChanged)
wxEND_EVENT_TABLE()
