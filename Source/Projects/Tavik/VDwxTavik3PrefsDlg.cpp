// The preferences dialog: one table ties each preference to its control and says how its
// stored text is shown and written back.
#include "VDwxTavik3PrefsDlg.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "ControlAccessor.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDwxFileDialogs.h"
#include "VDwxPassword.h"
#include "VDwxTavik_wdr.h"
#include "VDwxTavik_wdr_PrefsIds.h"
#include "VDwxUtilities.h"

using namespace PrefsIds;

namespace
{
// How a control shows a stored value.
enum class Shown
{
    Checked,      // bool: checked when true
    Unchecked,    // bool: checked when false
    Text,         // text as it is
    StartPage,    // int: the item whose page number equals it
    DeltaE,       // int: 8 item 0 (delta E 2000), other item 1 (delta E 76); back 8 or 2
    ReportFormat, // int: 1 the XML button while it is enabled; back 1 or 0
    Scaling,      // bool: true item 1
};

// The position of a row is also its index in the loaded texts and the argument of ValueOf, so the
// table must not change order while a dialog is open. The default is used when the preference is
// read, and the control's id and the way of showing it drive both directions.
const struct Row
{
    const char* key;
    const char* defaultValue;
    int control;
    Shown shown;
} kRows[] = {
    {"PrefsViewOptions/DoShowPopups", "1", NoPopupsCheck, Shown::Unchecked},
    {"PrefsViewOptions/DoShowStartpage", "0", StartPageChoice, Shown::StartPage},
    {"PrefsProfileOptions/UseCustomICCFolder", "0", CustomFolderCheck, Shown::Checked},
    {"PrefsProfileOptions/CustomICCFolder", "", CustomFolderField, Shown::Text},
    {"PrefsProfileOptions/CustomICCCreateSubfolders", "0", SubfoldersCheck, Shown::Checked},
    {"PrefsProfileOptions/DoOverwritePreviews", "0", OverwritePreviewsCheck, Shown::Checked},
    {"PrefsReportOptions/DoOverwriteReports", "0", OverwriteReportsCheck, Shown::Checked},
    {"PrefsReportOptions/DoOpenReports", "1", OpenReportsCheck, Shown::Checked},
    {"PrefsReportOptions/DefaultReportSavePath", "", ReportFolderField, Shown::Text},
    {"PrefsReportOptions/DefaultReportFormat", "0", ReportXMLRadio, Shown::ReportFormat},
    {"PrefsReportOptions/DefaultDeltaEMethod", "8", DeltaEChoice, Shown::DeltaE},
    {"PrefsReportOptions/ReportSubTitle", "", SubTitleField, Shown::Text},
    {"PrefsReportOptions/ReportLogoPath", "", LogoField, Shown::Text},
    {"PrefsShareOptions/ShareWithNalim", "0", ShareCheck, Shown::Checked},
    {"PrefsShareOptions/ShareWithNalimPath", "", ShareFolderField, Shown::Text},
    {"PrefsGlobalOptions/ProtectedMode", "0", ProtectedModeCheck, Shown::Checked},
    {"PrefsProfileManagerOptions/3DColorScaling", "0", GamutScalingChoice, Shown::Scaling},
};
// The count comes from the table itself, so a new row is loaded, compared and saved without
// further changes, provided its way of showing is handled in both LoadValues and ValueOf.
const int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

// The texts run parallel to kStartPages: entry 2 names the page with number 10. Both arrays must
// be changed together, and the loops' fixed count of 11 with them.
const char* const kStartPageKeys[11] = {
    "MenuHomepage",       "MenuPrinterProfiling", "MenuPrinterReprofiling",    "MenuDeviceLink",
    "MenuDeviceLinkEdit", "MenuSaveInk",          "MenuDeviceLinkRecalculate", "MenuLIN",
    "MenuDLOptimize",     "MenuColorMatch",       "MenuProfileManager",
};

// The protected-mode password's record, and a second record the service may set; both are
// salted hashes, never the password itself.
const char* const kPasswordKey = "PrefsGlobalOptions/ProtectedModePassword";
const char* const kServicePasswordKey = "PrefsGlobalOptions/ProtectedModeServicePassword";
// The edge of the square preview, in pixels.
const int kLogoSize = 64;

// "1" and "true" in any case count as true; everything else, such as "yes", "2" or an empty text,
// is false.
bool IsTrue(const VDString& text)
{
    return text == "1" || text.CompareNoCase("true") == 0;
}
} // namespace

// The preference stores the page number, not the item's position, so entries can be reordered here
// and in the key list without changing what a stored number means.
const int VDwxTavik3PrefsDlg::kStartPages[11] = {0, 7, 10, 1, 4, 12, 21, 16, 22, 15, 20};

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3PrefsDlg, VDwxPrefsBaseDlg)
    EVT_BUTTON(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
    EVT_CHOICE(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
wxEND_EVENT_TABLE()
    // clang-format on

    VDwxTavik3PrefsDlg::VDwxTavik3PrefsDlg(wxWindow* parent)
    : VDwxPrefsBaseDlg(-1, parent, VDString(), wxDEFAULT_DIALOG_STYLE), mainWindow(parent)
{
    SetTitle(ToWxString(VDLanguage::Get()->GetText("Preferences", "Preferences", true)));
    AssignId("VDwxTavikPrefsDlg");
    Init();
    ControlAccessor(this, SubfoldersCheck).Show(false);
    // The warning wraps to the width of the folder field above it; the dialog's size, also its
    // minimum, takes the wrapped height.
    wxWindow* folderField = FindWindow(CustomFolderField);
    // Without a folder field the width is 0, and FitStaticText then leaves the warning as it is.
    if (wxWindow* warning = FindWindow(CustomFolderWarningText))
        FitStaticText(warning, folderField ? folderField->GetSize().x : 0);
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    // The best size is taken after the warning has been wrapped; taken earlier, it would not allow
    // for the extra lines.
    SetMinSize(GetBestSize());
    SetSize(GetBestSize());
    UpdateLogoPreview();
    Layout();
    // This comes last because it derives the enabled and visible states from the check boxes,
    // which must hold their loaded values by then.
    UpdateControlStates();
}

void VDwxTavik3PrefsDlg::CreateControls()
{
    wxSizer* top = TavikPrefsDialogFunc(this, false, false);
    // The box is hidden but keeps its row in the table, so its stored value is still loaded into
    // it and read back from it on saving.
    ControlAccessor(this, OverwriteReportsCheck).Enable(false);
    ControlAccessor(this, OverwriteReportsCheck).Show(false);
    if (auto* subtitle = dynamic_cast<wxTextCtrl*>(FindWindow(SubTitleField)))
        subtitle->SetMaxLength(80);
    if (top)
    {
        // The window takes over the sizer, and a sizer set earlier is deleted with this call.
        SetSizer(top, true);
        top->SetSizeHints(this);
    }
}

// Fills the texts that depend on the language. The choices must have their items before LoadValues
// selects one by index, and clearing them drops the selection, so a later call needs the values
// loaded again.
void VDwxTavik3PrefsDlg::TranslateControls()
{
    VDLanguage* language = VDLanguage::Get();
    if (auto* pages = dynamic_cast<wxChoice*>(FindWindow(StartPageChoice)))
    {
        // Clearing first keeps a repeated call from doubling the items.
        pages->Clear();
        for (int i = 0; i < 11; ++i)
            pages->Append(ToWxString(language->GetText(kStartPageKeys[i], kStartPageKeys[i], true)),
                          reinterpret_cast<void*>(intptr_t(kStartPages[i])));
    }
    if (auto* deltaE = dynamic_cast<wxChoice*>(FindWindow(DeltaEChoice)))
    {
        // The order is fixed: LoadValues and ValueOf take item 0 for delta E 2000 and item 1 for
        // delta E 76.
        deltaE->Clear();
        deltaE->Append(ToWxString(
            language->GetText("PrefsReportDeltaMethodDeltaE2000", "PrefsReportDeltaMethodDeltaE2000", true)));
        deltaE->Append(ToWxString(
            language->GetText("PrefsReportDeltaMethodDeltaE76", "PrefsReportDeltaMethodDeltaE76", true)));
    }
    // This replaces the whole label, including line breaks put in by FitStaticText, so the
    // wrapping has to come afterwards.
    ControlAccessor(this, CustomFolderWarningText)
        .SetString(language->GetText("PrefsCustomICCSavePathWarning", "PrefsCustomICCSavePathWarning", true));
    Fit();
}

// Brings the stored preferences into the controls and keeps each text as it was read, which
// SaveValues later uses to tell what has changed.
void VDwxTavik3PrefsDlg::LoadValues()
{
    SendToApp(VDCommMessage(MsgDisplayText, 0, 0, VDString()));
    // There are two copies: the password buttons change the first, and the second remembers what
    // is stored. A new or removed password thus reaches the preferences only through SaveValues.
    passwordRecord = loadedPasswordRecord = mPrefs.GetString(kPasswordKey);
    // The list gets its full length here, as the loop below assigns by index.
    loaded.assign(kRowCount, VDString());
    for (int row = 0; row < kRowCount; ++row)
    {
        const Row& r = kRows[row];
        const VDString text = mPrefs.GetString(r.key, r.defaultValue);
        loaded[row] = text;
        ControlAccessor control(this, r.control);
        switch (r.shown)
        {
        case Shown::Checked:
            control.SetBool(IsTrue(text));
            break;
        case Shown::Unchecked:
            control.SetBool(!IsTrue(text));
            break;
        case Shown::Text:
            control.SetString(text);
            break;
        case Shown::StartPage:
        {
            // A page number that is not in the list falls back to item 0, the home page. A stored
            // "7" is found at index 1 and selects item 1.
            int item = 0;
            for (int i = 0; i < 11; ++i)
                if (kStartPages[i] == text.ToInt())
                    item = i;
            control.SetInt(item);
            break;
        }
        case Shown::DeltaE:
            // Only 8 selects item 0; any other number selects item 1.
            control.SetInt(text.ToInt() == 8 ? 0 : 1);
            break;
        case Shown::ReportFormat:
        {
            auto* xml = dynamic_cast<wxRadioButton*>(FindWindow(ReportXMLRadio));
            auto* pdf = dynamic_cast<wxRadioButton*>(FindWindow(ReportPDFRadio));
            // XML needs both the stored 1 and an enabled button; in every other case the PDF
            // button is set.
            const bool useXml = xml && xml->IsEnabled() && text.ToInt() == 1;
            if (xml && useXml)
                xml->SetValue(true);
            else if (pdf)
                pdf->SetValue(true);
            break;
        }
        case Shown::Scaling:
            control.SetInt(IsTrue(text) ? 1 : 0);
            break;
        }
    }
}

// The reverse of LoadValues: it turns a control's state back into the text to store. The two
// switches must agree for each way of showing, or a value would change by merely being loaded and
// saved.
VDString VDwxTavik3PrefsDlg::ValueOf(int row) const
{
    const Row& r = kRows[row];
    // The accessor takes a non-const window, hence the cast; the control is only read here.
    ControlAccessor control(const_cast<VDwxTavik3PrefsDlg*>(this), r.control);
    switch (r.shown)
    {
    case Shown::Checked:
        return control.GetBool() ? "1" : "0";
    case Shown::Unchecked:
        return control.GetBool() ? "0" : "1";
    case Shown::Text:
        return control.GetString();
    case Shown::StartPage:
    {
        const int item = control.GetInt();
        // Item 1 gives "7" and item 2 gives "10". With no selection the index is out of range, and
        // the home page's 0 is returned.
        return VDString::Format("%d", (item >= 0 && item < 11) ? kStartPages[item] : 0);
    }
    case Shown::DeltaE:
        return control.GetInt() == 1 ? "2" : "8";
    case Shown::ReportFormat:
    {
        auto* xml = dynamic_cast<wxRadioButton*>(FindWindow(ReportXMLRadio));
        // A disabled XML button counts as not chosen, just as in LoadValues.
        return (xml && xml->IsEnabled() && xml->GetValue()) ? "1" : "0";
    }
    case Shown::Scaling:
        return control.GetInt() == 1 ? "1" : "0";
    }
    return VDString();
}

// Writes back just the rows whose text differs from the one loaded, so untouched preferences are
// not set again.
void VDwxTavik3PrefsDlg::SaveValues()
{
    bool changed = false;
    for (int row = 0; row < kRowCount; ++row)
    {
        // The comparison is between texts, not meanings: a stored "true" shows as checked, comes
        // back as "1" and is therefore rewritten in that form.
        const VDString value = ValueOf(row);
        if (value == loaded[row])
            continue;
        mPrefs.SetString(kRows[row].key, value);
        // The new text becomes the basis for the next comparison, so a second save without changes
        // writes nothing.
        loaded[row] = value;
        changed = true;
    }
    // The password record has no control and no row in the table, so it is compared and written
    // separately.
    if (passwordRecord != loadedPasswordRecord)
    {
        mPrefs.SetString(kPasswordKey, passwordRecord);
        loadedPasswordRecord = passwordRecord;
        changed = true;
    }
    if (changed)
        mPrefs.Save();
}

// Wraps a static text to the width and reserves the height its lines need. It does nothing for a
// window that is not a static text or for a width of 0 or less.
void VDwxTavik3PrefsDlg::FitStaticText(wxWindow* window, int width)
{
    auto* text = dynamic_cast<wxStaticText*>(window);
    if (!text || width <= 0)
        return;
    // Wrapping puts line breaks into the label itself, so the measurement below, which reads the
    // label again, sees the separate lines.
    text->Wrap(width);
    // The toolkit's best size may still be the single line's: the wrapped lines are measured.
    wxClientDC dc(text);
    // The measurement must use the control's own font, as the height depends on it.
    dc.SetFont(text->GetFont());
    text->SetMinSize(wxSize(width, dc.GetMultiLineTextExtent(text->GetLabel()).y));
}

// Fields and buttons follow the check box they belong to. It reads only the current control
// states, so it can be called at any time and as often as needed.
void VDwxTavik3PrefsDlg::UpdateControlStates()
{
    const bool custom = ControlAccessor(this, CustomFolderCheck).GetBool();
    for (int id : {CustomFolderField, CustomFolderButton, SubfoldersCheck})
        ControlAccessor(this, id).Enable(custom);
    ControlAccessor(this, CustomFolderWarningIcon).Show(custom);
    const bool share = ControlAccessor(this, ShareCheck).GetBool();
    for (int id : {ShareFolderField, ShareFolderButton})
        ControlAccessor(this, id).Enable(share);
}

// Receives the button, check box and choice events of all ids. Anything without a case of its own
// ends in the default branch, which brings the dependent controls up to date.
void VDwxTavik3PrefsDlg::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case wxID_OK:
        // Saving comes before the message, so that whoever reacts to it by reading the preferences
        // finds the new values.
        Save();
        if (mainWindow)
            if (auto* endpoint = dynamic_cast<VDCommObject*>(mainWindow))
                SendToApp(VDCommMessage(MsgPrefsChanged, endpoint->GetId(), -1, VDString()));
        Close();
        break;
    // Nothing is written on this path: edits live in the controls and in passwordRecord until a
    // save.
    case wxID_CANCEL:
        Close();
        break;
    case PasswordSetButton:
    {
        // The result goes into a local record first, so the current one is replaced only when
        // DefinePassword returns true.
        VDString record;
        if (DefinePassword(this, 0, passwordRecord, mPrefs.GetString(kServicePasswordKey),
                           VDLanguage::Get()->GetText("PrefsProtectedModeSet", "Set password...", true),
                           record))
            passwordRecord = record;
        UpdateControlStates();
        break;
    }
    case PasswordResetButton:
        // With no password set there is nothing to verify, and the check is skipped without a
        // prompt. Otherwise the record is cleared only after VerifyPassword returns true.
        if (passwordRecord.IsEmpty() ||
            VerifyPassword(this, passwordRecord, mPrefs.GetString(kServicePasswordKey),
                           VDLanguage::Get()->GetText("PrefsProtectedModeReset", "Reset password...", true)))
            passwordRecord = VDString();
        UpdateControlStates();
        break;
    case LogoSelectButton:
    {
        VDwxFileDialog files(
            this,
            ToWxString(VDLanguage::Get()->GetText("PrefsSelectReportLogo", "PrefsSelectReportLogo", true)),
            wxEmptyString, wxEmptyString, "*.png;*.jpg;*.jpeg;*.bmp", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (files.ShowModal() == wxID_OK)
        {
            // The path must be in the field before the preview is updated, because
            // UpdateLogoPreview reads it from there.
            ControlAccessor(this, LogoField).SetString(WxStringToPath(files.GetPath()));
            UpdateLogoPreview();
        }
        break;
    }
    case LogoResetButton:
        ControlAccessor(this, LogoField).SetString(VDString());
        UpdateLogoPreview();
        break;
    default:
        UpdateControlStates();
        break;
    }
}

// Draws the preview anew from the path in the field. There are three outcomes: an empty path gives
// a blank square, a readable image is scaled and centred, and a path that cannot be loaded gives
// the crossed frame and a tooltip.
void VDwxTavik3PrefsDlg::UpdateLogoPreview()
{
    auto* preview = dynamic_cast<wxStaticBitmap*>(FindWindow(LogoPreview));
    if (!preview)
        return;
    const wxString path = ToWxString(ControlAccessor(this, LogoField).GetString());
    wxImage logo;
    // Reset on each call, so that an earlier failure does not mark a new or empty path as missing.
    logoMissing = false;
    if (!path.empty())
    {
        wxLogNull quiet; // an unreadable file is shown as missing, not reported twice
        if (!wxFileName::FileExists(path) || !logo.LoadFile(path))
            logoMissing = true;
    }
    wxBitmap shown(kLogoSize, kLogoSize, 24);
    {
        // The inner block ends the device context's life before the bitmap is used: a bitmap still
        // selected into a memory context must not be handed on.
        wxMemoryDC dc(shown);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        if (logo.IsOk())
        {
            // The smaller ratio keeps the proportions and fits both sides: 128 by 64 gives 0.5,
            // hence 64 by 32, drawn at 0, 16.
            const double scale =
                std::min(double(kLogoSize) / logo.GetWidth(), double(kLogoSize) / logo.GetHeight());
            // Very flat or narrow images would round down to 0, which is no valid size: 1024 by 8
            // gives a height of 0.5, cut to 0 and raised to 1.
            const wxImage scaled =
                logo.Scale(std::max(1, int(logo.GetWidth() * scale)),
                           std::max(1, int(logo.GetHeight() * scale)), wxIMAGE_QUALITY_HIGH);
            dc.DrawBitmap(wxBitmap(scaled), (kLogoSize - scaled.GetWidth()) / 2,
                          (kLogoSize - scaled.GetHeight()) / 2);
        }
        else if (logoMissing)
        {
            // A missing logo: a crossed frame in the preview, the path itself stays.
            dc.SetPen(wxPen(wxColour(176, 48, 48), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(4, 4, kLogoSize - 8, kLogoSize - 8);
            dc.DrawLine(12, 12, kLogoSize - 12, kLogoSize - 12);
            dc.DrawLine(kLogoSize - 12, 12, 12, kLogoSize - 12);
        }
    }
    preview->SetBitmap(shown);
    // An empty text removes the tooltip left over from a path that was missing before.
    preview->SetToolTip(
        logoMissing ? ToWxString(VDLanguage::Get()->GetText("File not found!", "File not found!", true))
                    : wxString());
}
