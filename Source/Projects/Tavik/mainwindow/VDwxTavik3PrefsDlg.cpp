// The preferences dialog: one table ties each preference to its control and says how its
// stored text is shown and written back.
#include "mainwindow/VDwxTavik3PrefsDlg.h"

#include <algorithm>

#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "dialogs/VDwxPassword.h"
#include "graph/VDwxImagePreview.h"
#include "layouts/TavikBitmaps.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_PrefsIds.h"
#include "shell/VDwxDialogUtilities.h"
#include "shell/VDwxFileDialogs.h"
#include "shell/VDwxUIRequest.h"

using namespace PrefsIds;

namespace
{
// How a control shows a stored value.
enum class Shown
{
    Checked,      // bool: checked when true
    Unchecked,    // bool: checked when false
    Text,         // text as it is
    // The page number is matched against kStartPages. Stored "12" selects item 5, and ValueOf
    // turns item 5 back into "12". A number that is not in the list, such as "3", selects item 0
    // and is written back as "0".
    StartPage,    // int: the item whose page number equals it
    // Any stored number but 8 selects item 1, so a stored "5" comes back as "2" and the next save
    // replaces it.
    DeltaE,       // int: 8 item 0 (delta E 2000), other item 1 (delta E 76); back 8 or 2
    ReportFormat, // int: 1 the XML button while it is enabled; back 1 or 0
    // With an empty field and an empty stored value, ValueOf returns the application's folder.
    // That differs from the loaded text, so the first save stores the default path explicitly.
    ReportFolder, // text; an empty folder is written as the application's "Reports" folder
    Scaling,      // bool: true item 1
};

// LoadValues, ValueOf and SaveValues walk this table by index, and `loaded` uses the same index. A
// new preference needs a row here and, if it brings a new Shown value, a case in both switches:
// LoadValues for stored text to control, ValueOf for control to stored text.
const struct Row
{
    const char* key;
    // Handed to mPrefs.GetString on loading. Showing a default does not store it by itself: "8"
    // for the delta E method selects item 0, which reads back as "8", so SaveValues sees no
    // change.
    const char* defaultValue;
    // For the report format this is the XML button, and LoadValues finds the PDF button by its own
    // id. LogoField and CustomFolderCheck get extra handling by this id inside the cases of their
    // Shown value.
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
    {"PrefsReportOptions/DefaultReportSavePath", "", ReportFolderField, Shown::ReportFolder},
    {"PrefsReportOptions/DefaultReportFormat", "0", ReportXMLRadio, Shown::ReportFormat},
    {"PrefsReportOptions/DefaultDeltaEMethod", "8", DeltaEChoice, Shown::DeltaE},
    {"PrefsReportOptions/ReportSubTitle", "", SubTitleField, Shown::Text},
    {"PrefsReportOptions/ReportLogoPath", "", LogoField, Shown::Text},
    {"PrefsShareOptions/ShareWithNalim", "0", ShareCheck, Shown::Checked},
    {"PrefsShareOptions/ShareWithNalimPath", "", ShareFolderField, Shown::Text},
    {"PrefsGlobalOptions/ProtectedMode", "0", ProtectedModeCheck, Shown::Checked},
    {"PrefsProfileManagerOptions/3DColorScaling", "0", GamutScalingChoice, Shown::Scaling},
};
const int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

// Runs parallel to kStartPages: item 3 shows the text of "MenuDeviceLink" and stands for page 1.
// Reorder or extend both arrays together, along with the count of 11 that the loops and ValueOf
// repeat.
const char* const kStartPageKeys[11] = {
    "MenuHomepage",       "MenuPrinterProfiling", "MenuPrinterReprofiling",    "MenuDeviceLink",
    "MenuDeviceLinkEdit", "MenuSaveInk",          "MenuDeviceLinkRecalculate", "MenuLIN",
    "MenuDLOptimize",     "MenuColorMatch",       "MenuProfileManager",
};

// Where a text of the dialog comes from when the string database has none for its key.
enum class Fallback
{
    Layout,  // the layout's own text stays
    Key,     // the key itself
    English, // the English text given
};

// The dialog's texts in the order they are set: a control by id, or the frame of a box.
const struct TextRow
{
    // Zero in the rows that name a box. TranslateTexts looks at `box` first and uses the id when
    // there is none.
    int control;
    // The address of the sizer variable, not its value: the table can then be set up before the
    // layout exists, and TranslateTexts reads whichever sizer the variable holds at that moment.
    wxSizer* const* box;
    const char* key;
    Fallback fallback;
    // Read for Fallback::English alone, and must not be null there. The other rows leave it null.
    const char* english;
} kTexts[] = {
    {0, &PrefsViewOptionsBox, "PrefsViewOptionsSizer", Fallback::Layout, nullptr},
    {StartPageLabel, nullptr, "PrefsStartWithTaskLabel", Fallback::Layout, nullptr},
    {NoPopupsCheck, nullptr, "PrefsHideSliderPopupsCheck", Fallback::Layout, nullptr},
    {0, &PrefsProfileOptionsBox, "PrefsProfileOptionsSizer", Fallback::Layout, nullptr},
    {OverwritePreviewsCheck, nullptr, "PrefsOverwritePreviewsCheck", Fallback::Layout, nullptr},
    {CustomFolderCheck, nullptr, "PrefsCustomICCSavePath", Fallback::Key, nullptr},
    {SubfoldersCheck, nullptr, "PrefsCustomICCCreateSubfolders", Fallback::Key, nullptr},
    {CustomFolderWarningText, nullptr, "PrefsCustomICCSavePathWarning", Fallback::Key, nullptr},
    {0, &PrefsReportOptionsBox, "PrefsReportOptionsSizer", Fallback::Key, nullptr},
    {OpenReportsCheck, nullptr, "PrefsOpenReportsCheck", Fallback::Key, nullptr},
    {OverwriteReportsCheck, nullptr, "PrefsOverwriteReportsCheck", Fallback::Key, nullptr},
    {ReportFolderLabel, nullptr, "PrefsDefaultReportSavePathLabel", Fallback::Key, nullptr},
    {ReportFormatLabel, nullptr, "PrefsDefaultReportFormatLabel", Fallback::Key, nullptr},
    {ReportPDFRadio, nullptr, "PrefsDefaultReportFormatPDFRadio", Fallback::Key, nullptr},
    {ReportXMLRadio, nullptr, "PrefsDefaultReportFormatXMLRadio", Fallback::Key, nullptr},
    {DeltaELabel, nullptr, "PrefsReportDeltaMethodLabel", Fallback::Key, nullptr},
    {0, &PrefsCustomReportBox, "PrefsReportCustomOptionsSizer", Fallback::Key, nullptr},
    {SubTitleLabel, nullptr, "PrefsReportSubTitleLabel", Fallback::Key, nullptr},
    {LogoLabel, nullptr, "PrefsReportLogoLabel", Fallback::Key, nullptr},
    {LogoSelectButton, nullptr, "PrefsSelectReportLogo", Fallback::Key, nullptr},
    {LogoResetButton, nullptr, "PrefsResetReportLogo", Fallback::Key, nullptr},
    {0, &PrefsProtectedModeBox, "PrefsProtectedModeSizer", Fallback::English, "Protected mode"},
    {ProtectedModeCheck, nullptr, "PrefsProtectedMode", Fallback::English, "Enable protected mode"},
    {PasswordSetButton, nullptr, "PrefsProtectedModeSet", Fallback::English, "Set password..."},
    {PasswordResetButton, nullptr, "PrefsProtectedModeReset", Fallback::English, "Reset password..."},
    {0, &PrefsShareBox, "PrefsShareNalimSizer", Fallback::English, "Share with Nalim"},
    {ShareCheck, nullptr, "PrefsShareNalimCheck", Fallback::English,
     "Share Tavik settings with Nalim to a folder"},
    {0, &PrefsPMOptionsBox, "PrefsPMSettingsSizer", Fallback::English, "Profile Manager options"},
    {GamutScalingLabel, nullptr, "PrefsPM3DGamutScalingLabel", Fallback::English, "3D Gamut Scaling Ratio"},
    {OkButton, nullptr, "OK", Fallback::Key, nullptr},
    {CancelButton, nullptr, "Cancel", Fallback::Key, nullptr},
};

// Items of the choices the dialog fills itself: control, item, key, English text (null: the key).
const struct ItemRow
{
    // The order of the rows for one control is the order of its items, and the meaning of an item
    // lies in its index. Delta E 2000 must stay first because LoadValues and ValueOf tie item 0 to
    // "8"; the "Old" scaling must stay second because item 1 is stored as "1".
    int control;
    const char* key;
    const char* english;
} kChoiceItems[] = {
    {DeltaEChoice, "PrefsReportDeltaMethodDeltaE2000", nullptr},
    {DeltaEChoice, "PrefsReportDeltaMethodDeltaE76", nullptr},
    {GamutScalingChoice, "PrefsPM3DGamutScalingMethodNew", "New (default)"},
    {GamutScalingChoice, "PrefsPM3DGamutScalingMethodOld", "Old"},
};

// File kinds a report logo may be: Photoshop document, JPEG, TIFF.
const int kLogoKinds[] = {3, 8, 9};

// The protected-mode password's record, and a second record the service may set; both are
// salted hashes, never the password itself.
const char* const kPasswordKey = "PrefsGlobalOptions/ProtectedModePassword";
// Read from the preferences at each password check and passed along with the user's record. The
// dialog itself does not write it.
const char* const kServicePasswordKey = "PrefsGlobalOptions/ProtectedModeServicePassword";
const int kLogoSize = 64;
// Where a logo of no name is looked for, and the picture shown when there is none.
const int kProgramFolder = 15;
const unsigned kAppBitmap = 10805;

// Anything but "1" or "true" in any letter case counts as false, the empty text included. ValueOf
// writes "1" or "0", so a stored "true" is rewritten as "1" at the next save even if the user
// changed nothing.
bool IsTrue(const VDString& text)
{
    return text == "1" || text.CompareNoCase("true") == 0;
}

// Without an English text the key itself is the fallback, so a text missing from the database
// appears in the dialog as its key.
VDString Text(const char* key, const char* english = nullptr)
{
    return VDLanguage::Get()->GetText(key, english ? english : key, true);
}

// The cast gives null for a null sizer as well as for one without a frame, and TranslateTexts then
// skips the row.
wxStaticBox* FrameOf(wxSizer* sizer)
{
    auto* box = dynamic_cast<wxStaticBoxSizer*>(sizer);
    return box ? box->GetStaticBox() : nullptr;
}
} // namespace

// The page number stored for each item of the start page choice, in the order of kStartPageKeys.
// The numbers must stay distinct: LoadValues searches the list by number, and of two equal entries
// it would select the later one.
const int VDwxTavik3PrefsDlg::kStartPages[11] = {0, 7, 10, 1, 4, 12, 21, 16, 22, 15, 20};

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3PrefsDlg, VDwxPrefsBaseDlg)
    EVT_BUTTON(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
    EVT_CHOICE(wxID_ANY, VDwxTavik3PrefsDlg::OnCommand)
    EVT_CHAR_HOOK(VDwxTavik3PrefsDlg::OnCharHook)
wxEND_EVENT_TABLE()
    // clang-format on

    VDwxTavik3PrefsDlg::VDwxTavik3PrefsDlg(wxWindow* parent)
    : VDwxPrefsBaseDlg(-1, parent, VDString(), wxDEFAULT_DIALOG_STYLE), mainWindow(parent)
{
    SetTitle(ToWxString(Text("Preferences")));
    AssignId("VDwxTavikPrefsDlg");
    // The steps below need the finished controls: the warning is measured with its translated
    // label, and the logo preview and the control states are worked out from the loaded values.
    Init();
    // The hidden check box keeps its row in kRows. Its stored value is still loaded into it and
    // read back by ValueOf, so hiding it does not lose the setting.
    ControlAccessor(this, SubfoldersCheck).Show(false);
    // The warning wraps to the width of the folder field above it; the dialog's size, also its
    // minimum, takes the wrapped height.
    wxWindow* folderField = FindWindow(CustomFolderField);
    if (wxWindow* warning = FindWindow(CustomFolderWarningText))
        FitStaticText(warning, folderField ? folderField->GetSize().x : 0);
    // Like the wrapping of the warning, this has to come before the size hints are taken,
    // otherwise the dialog's size would not allow for the wrapped lines.
    FitInfoText();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    SetMinSize(GetBestSize());
    SetSize(GetBestSize());
    UpdateLogoPreview();
    ControlAccessor(PrefsCustomFolderGroup).LayoutSizer(0);
    Layout();
    // LoadValues enabled the custom folder group from the stored value alone. This pass adds
    // protected mode and the availability of XML, so it has to run after loading.
    UpdateControlStates();
    // Centred again at its final size.
    CentreOnOwner(this);
}

void VDwxTavik3PrefsDlg::CreateControls()
{
    wxSizer* top = TavikPrefsDialogFunc(this, false, false);
    // Disabled and hidden, yet still a row of kRows: the stored value passes through the control
    // unchanged. UpdateControlStates has to disable it again because it enables the whole report
    // box.
    ControlAccessor(this, OverwriteReportsCheck).Enable(false);
    ControlAccessor(this, OverwriteReportsCheck).Show(false);
    // Limits what the user can type into the report's subtitle to 80 characters.
    if (auto* subtitle = dynamic_cast<wxTextCtrl*>(FindWindow(SubTitleField)))
        subtitle->SetMaxLength(80);
    if (top)
    {
        // The `true` deletes any sizer set earlier, and the dialog owns the new one from here on.
        // SetSizeHints then makes the fitted size the minimum.
        SetSizer(top, true);
        top->SetSizeHints(this);
    }
}

// The choices must be filled before LoadValues runs, since it selects their items by index and
// Clear drops any selection.
void VDwxTavik3PrefsDlg::TranslateControls()
{
    if (auto* pages = dynamic_cast<wxChoice*>(FindWindow(StartPageChoice)))
    {
        // Emptied first so that a second translation replaces the items instead of doubling them.
        // The page number travels in the untyped client pointer as a plain integer, so nothing has
        // to be freed.
        pages->Clear();
        for (int i = 0; i < 11; ++i)
            pages->Append(ToWxString(Text(kStartPageKeys[i])),
                          reinterpret_cast<void*>(intptr_t(kStartPages[i])));
    }
    TranslateTexts();
    // Kept before anything wraps the label, because wrapping puts line breaks into it. OnSize
    // starts from this copy each time the width changes.
    if (wxWindow* warning = FindWindow(CustomFolderWarningText))
        warningText = warning->GetLabel();
    // Both choices are cleared in a pass of their own: the next loop meets each of them twice, and
    // clearing there would remove the item just added.
    for (int id : {DeltaEChoice, GamutScalingChoice})
        if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(id)))
            choice->Clear();
    for (const ItemRow& item : kChoiceItems)
        if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(item.control)))
            choice->Append(ToWxString(Text(item.key, item.english)));
    // The protected-mode note has no text of its own in the layout's place: without one in the
    // string database it stays empty.
    ControlAccessor(this, ProtectedModeText)
        .SetString(VDLanguage::Get()->GetText("ProtectedModeInfo", VDString(), true));
    // The translated labels can be longer or shorter than the layout's, so the dialog is fitted
    // again once they are in place.
    Fit();
}

void VDwxTavik3PrefsDlg::TranslateTexts()
{
    VDLanguage* language = VDLanguage::Get();
    for (const TextRow& row : kTexts)
    {
        wxWindow* window = row.box ? FrameOf(*row.box) : FindWindow(row.control);
        if (!window)
            continue;
        VDString fallback;
        switch (row.fallback)
        {
        case Fallback::Layout:
            // Whatever the window shows at this moment is the fallback, so the label has to be
            // read before SetLabel below replaces it.
            fallback = FromWxString(window->GetLabel());
            break;
        case Fallback::Key:
            fallback = row.key;
            break;
        case Fallback::English:
            fallback = row.english;
            break;
        }
        window->SetLabel(ToWxString(language->GetText(row.key, fallback, true)));
    }
}

// The constructor calls this before it takes the size hints, so that the note's wrapped height
// counts in the dialog's size.
void VDwxTavik3PrefsDlg::FitInfoText()
{
    // The note wraps to the width of the row of the protected-mode box above it.
    auto* info = dynamic_cast<wxStaticText*>(FindWindow(ProtectedModeText));
    wxSizer* box = PrefsProtectedModeBox;
    // The width is taken from the first item of the box, which must itself be a sizer. With an
    // empty box or a plain control in that place the note is left as it is.
    if (!info || !box || box->GetItemCount() == 0 || !box->GetItem(size_t(0))->GetSizer())
        return;
    const int width = box->GetItem(size_t(0))->GetSizer()->CalcMin().x;
    // An empty note gets the width but no height, so it takes no vertical room of its own.
    if (info->GetLabel().empty())
    {
        info->SetMinSize(wxSize(width, 0));
        return;
    }
    FitStaticText(info, width);
}

void VDwxTavik3PrefsDlg::LoadValues()
{
    SendToApp(VDCommMessage(MsgDisplayText, 0, 0, VDString()));
    // Two copies: the password buttons change passwordRecord, while loadedPasswordRecord keeps
    // what is stored. SaveValues compares them, so a password changed and then cancelled is not
    // written.
    passwordRecord = loadedPasswordRecord = mPrefs.GetString(kPasswordKey);
    loaded.assign(kRowCount, VDString());
    for (int row = 0; row < kRowCount; ++row)
    {
        const Row& r = kRows[row];
        const VDString text = mPrefs.GetString(r.key, r.defaultValue);
        // The stored text is kept as it came, not in the form ValueOf would give it. SaveValues
        // compares against this, which is why an unusual spelling of a value counts as a change.
        loaded[row] = text;
        ControlAccessor control(this, r.control);
        switch (r.shown)
        {
        case Shown::Checked:
            control.SetBool(IsTrue(text));
            // The warning icon beside the custom folder shows what is stored.
            if (r.control == CustomFolderCheck)
            {
                ControlAccessor(PrefsCustomFolderGroup).Enable(IsTrue(text));
                ControlAccessor(this, CustomFolderWarningIcon).Show(IsTrue(text));
            }
            break;
        case Shown::Unchecked:
            control.SetBool(!IsTrue(text));
            break;
        case Shown::Text:
        case Shown::ReportFolder:
            control.SetString(text);
            break;
        case Shown::StartPage:
        {
            // Stays 0 when no page number matches, which selects the first entry, page 0.
            int item = 0;
            for (int i = 0; i < 11; ++i)
                if (kStartPages[i] == text.ToInt())
                    item = i;
            control.SetInt(item);
            break;
        }
        case Shown::DeltaE:
            control.SetInt(text.ToInt() == 8 ? 0 : 1);
            break;
        case Shown::ReportFormat:
        {
            auto* xml = dynamic_cast<wxRadioButton*>(FindWindow(ReportXMLRadio));
            auto* pdf = dynamic_cast<wxRadioButton*>(FindWindow(ReportPDFRadio));
            // XML needs both a stored 1 and an enabled button. A stored "1" while XML is disabled
            // selects the PDF button instead.
            const bool useXml = xml && ControlAccessor(xml).IsEffectivelyEnabled() && text.ToInt() == 1;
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

// The reverse of LoadValues: it turns the control of one row back into the text to store. It
// writes nothing, so SaveValues and GetLogoPath can both use it. The const_cast is there because
// ControlAccessor is given a non-const window.
VDString VDwxTavik3PrefsDlg::ValueOf(int row) const
{
    const Row& r = kRows[row];
    ControlAccessor control(const_cast<VDwxTavik3PrefsDlg*>(this), r.control);
    switch (r.shown)
    {
    case Shown::Checked:
        return control.GetBool() ? "1" : "0";
    case Shown::Unchecked:
        return control.GetBool() ? "0" : "1";
    case Shown::Text:
        // A logo shown as missing keeps the path it was given.
        if (r.control == LogoField && logoMissing && control.GetString() == Text("10012", "File not found!"))
            return missingLogoPath;
        return control.GetString();
    case Shown::ReportFolder:
    {
        const VDString folder = control.GetString();
        return folder.IsEmpty() ? VDLanguage::Get()->GetText("AppName", "Tavik", false) + "/Reports" : folder;
    }
    case Shown::StartPage:
    {
        const int item = control.GetInt();
        // No selection gives a negative index, and reading kStartPages with it would go outside
        // the array. Such an index is stored as page 0.
        return VDString::Format("%d", (item >= 0 && item < 11) ? kStartPages[item] : 0);
    }
    case Shown::DeltaE:
        // Only item 1 gives "2"; with nothing selected the result is "8", the same as the row's
        // default.
        return control.GetInt() == 1 ? "2" : "8";
    case Shown::ReportFormat:
    {
        auto* xml = dynamic_cast<wxRadioButton*>(FindWindow(ReportXMLRadio));
        return (xml && xml->IsEnabled() && xml->GetValue()) ? "1" : "0";
    }
    case Shown::Scaling:
        return control.GetInt() == 1 ? "1" : "0";
    }
    return VDString();
}

// Goes through ValueOf rather than reading the field, so that the "File not found!" notice is
// replaced by the path kept behind it.
VDString VDwxTavik3PrefsDlg::GetLogoPath() const
{
    for (int row = 0; row < kRowCount; ++row)
        if (kRows[row].control == LogoField)
            return ValueOf(row);
    return VDString();
}

// Writes only the rows whose text differs from the loaded one and saves the preferences once at
// the end, or not at all when nothing changed. Preferences the user left alone are therefore not
// touched, apart from those whose stored form ValueOf normalises.
void VDwxTavik3PrefsDlg::SaveValues()
{
    bool changed = false;
    for (int row = 0; row < kRowCount; ++row)
    {
        const VDString value = ValueOf(row);
        if (value == loaded[row])
            continue;
        mPrefs.SetString(kRows[row].key, value);
        // The written value becomes the new basis for comparison, so a second call without further
        // edits finds nothing to write.
        loaded[row] = value;
        changed = true;
    }
    // The password record has no control and no row in kRows, so it is compared and written on its
    // own.
    if (passwordRecord != loadedPasswordRecord)
    {
        mPrefs.SetString(kPasswordKey, passwordRecord);
        loadedPasswordRecord = passwordRecord;
        changed = true;
    }
    if (changed)
        mPrefs.Save();
}

// Wrap inserts line breaks into the label itself. A caller that wraps again at another width must
// first restore the unbroken text, as OnSize does, or the old breaks remain. A null window, one
// that is not static text, or a width of 0 is ignored; the constructor passes 0 when the folder
// field is not found.
void VDwxTavik3PrefsDlg::FitStaticText(wxWindow* window, int width)
{
    auto* text = dynamic_cast<wxStaticText*>(window);
    if (!text || width <= 0)
        return;
    text->Wrap(width);
    // The toolkit's best size may still be the single line's: the wrapped lines are measured.
    wxClientDC dc(text);
    // The extent depends on the font, so the label's own font has to be selected for the measured
    // height to fit.
    dc.SetFont(text->GetFont());
    text->SetMinSize(wxSize(width, dc.GetMultiLineTextExtent(text->GetLabel()).y));
}

void VDwxTavik3PrefsDlg::OnSize(wxSizeEvent& event)
{
    // Looked up and checked on every call: a size event may arrive while the controls are not
    // there yet.
    wxWindow* folderField = FindWindow(CustomFolderField);
    if (wxWindow* warning = FindWindow(CustomFolderWarningText); warning && folderField)
    {
        // Wrapped again from the text as it came, without the breaks of the last wrap.
        warning->SetLabel(warningText);
        FitStaticText(warning, folderField->GetSize().x);
    }
    ControlAccessor(PrefsCustomFolderGroup).Layout(0);
    // The base class handles the event last, when the warning already has its new minimum height.
    VDwxPrefsBaseDlg::OnSize(event);
}

void VDwxTavik3PrefsDlg::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgReportFormat || message.Value != 48)
        return;
    // Kept as well as applied: UpdateControlStates enables the whole report box again and needs
    // this flag to switch the XML button off afterwards.
    xmlAvailable = message.Text == "1";
    ControlAccessor(this, ReportXMLRadio).Enable(xmlAvailable);
}

// Works from the wide to the narrow: whole boxes are enabled or disabled first, then the
// exceptions inside them. The order matters, since enabling a box would undo an exception made
// earlier. The protected-mode box is not in the list, so its check box and password buttons stay
// usable while the rest is locked.
void VDwxTavik3PrefsDlg::UpdateControlStates()
{
    // Taken from the check box and not from the stored preference, so locking takes effect at
    // once, before OK.
    const bool locked = ControlAccessor(this, ProtectedModeCheck).GetBool();
    ControlAccessor(this, PasswordResetButton).Enable(!passwordRecord.IsEmpty());
    for (wxSizer* group : {PrefsViewOptionsBox, PrefsProfileOptionsBox, PrefsReportOptionsBox,
                           PrefsReportFormatRow, PrefsReportDeltaRow, PrefsCustomReportBox, PrefsShareBox})
        if (group)
            ControlAccessor(group).Enable(!locked);
    // What the library cannot write, and the hidden option, stay off whatever the mode.
    ControlAccessor(this, OverwriteReportsCheck).Enable(false);
    if (!xmlAvailable)
        ControlAccessor(this, ReportXMLRadio).Enable(false);

    // The path controls need both an unlocked dialog and their own check box. With protected mode
    // on they stay disabled even if the custom folder is checked.
    const bool custom = !locked && ControlAccessor(this, CustomFolderCheck).GetBool();
    if (PrefsCustomFolderGroup)
    {
        ControlAccessor(PrefsCustomFolderGroup).Enable(custom);
        ControlAccessor(PrefsCustomFolderGroup).Layout(0);
    }
    ControlAccessor(this, CustomFolderWarningIcon).Enable(custom);
    const bool share = !locked && ControlAccessor(this, ShareCheck).GetBool();
    if (PrefsSharePathGroup)
        ControlAccessor(PrefsSharePathGroup).Enable(share);
}

// Gives 0 when there is no main window or when it is not a message endpoint.
int64_t VDwxTavik3PrefsDlg::MainWindowId() const
{
    auto* endpoint = dynamic_cast<VDCommObject*>(mainWindow);
    return endpoint ? endpoint->GetId() : 0;
}

void VDwxTavik3PrefsDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers())
    {
        event.Skip();
        return;
    }
    // A focused button takes Enter itself; anywhere else (a choice would open its list, a check
    // box or a field would do nothing) Enter is the default button's.
    wxWindow* focus = wxWindow::FindFocus();
    // The cast also gives null when no window has the focus, and Enter then goes to the default
    // button.
    if (dynamic_cast<wxAnyButton*>(focus))
    {
        event.Skip();
        return;
    }
    auto* button = dynamic_cast<wxButton*>(GetDefaultItem());
    if (!button)
        button = dynamic_cast<wxButton*>(FindWindow(OkButton));
    // With the button missing or disabled, Enter is swallowed: the event is not skipped, so no
    // control acts on it either.
    if (!button || !button->IsEnabled())
        return;
    // Stands in for a real click. As a command event it travels from the button up to the dialog,
    // where the event table hands it to OnCommand under the button's id.
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// Serves all buttons, check boxes and choices of the dialog, told apart by id. Password changes
// made here stay in passwordRecord until the preferences are saved.
void VDwxTavik3PrefsDlg::OnCommand(wxCommandEvent& event)
{
    // Nothing passes into the toolkit: an error of the library's answers is logged.
    try
    {
        switch (event.GetId())
        {
        case wxID_OK:
            // Saving has to come first: the offer that follows reads the sharing switch and folder
            // from the preferences, not from the controls.
            Save();
            OfferPresetDeployment();
            Close();
            break;
        case wxID_CANCEL:
        case 1101:
            Close();
            break;
        case wxID_HELP:
            OpenHelpTopic("PreferencesHelp", VDString(), false);
            break;
        case CustomFolderButton:
            SelectFolder(CustomFolderField, "PrefsCustomICCFolderDlg");
            break;
        case ShareFolderButton:
            SelectFolder(ShareFolderField, "PrefsShareNalimPathDlg");
            break;
        case ReportFolderButton:
            SelectFolder(ReportFolderField, "PrefsDefaultReportSavePathDlg");
            break;
        case LogoSelectButton:
            SelectLogo();
            break;
        case LogoResetButton:
            ControlAccessor(this, LogoField).SetString(VDString());
            UpdateLogoPreview();
            break;
        case ProtectedModeCheck:
            ChangeProtectedMode();
            UpdateControlStates();
            break;
        case PasswordResetButton:
            // Without a password there is nothing to verify and the prompt is skipped. A failed
            // check leaves the record as it was.
            if (passwordRecord.IsEmpty() ||
                VerifyPassword(this, passwordRecord, mPrefs.GetString(kServicePasswordKey),
                               Text("Enter password")))
                passwordRecord = VDString();
            UpdateControlStates();
            break;
        case PasswordSetButton:
        {
            // The new record goes into a local variable, so passwordRecord changes only when
            // DefinePassword reports success.
            VDString record;
            if (DefinePassword(this, VDCommObject::GetId(), passwordRecord,
                               mPrefs.GetString(kServicePasswordKey), Text("DefinePasswordText"), record))
                passwordRecord = record;
            UpdateControlStates();
            break;
        }
        default:
            // The remaining check boxes and choices end up here. For the custom folder and sharing
            // check boxes this is what enables or disables their path controls.
            UpdateControlStates();
            break;
        }
    }
    catch (const VDError& error)
    {
        wxLogDebug("Preferences: command %d failed (%d)", event.GetId(), error.code);
    }
}

void VDwxTavik3PrefsDlg::ChangeProtectedMode()
{
    // With a password set, switching the mode either way needs it (or the service's).
    if (passwordRecord.IsEmpty())
        return;
    // The check box has already switched when this runs, so success needs no further action. On
    // failure the lines below switch it back, and OnCommand refreshes the control states
    // afterwards so that they follow the final value.
    if (VerifyPassword(this, passwordRecord, mPrefs.GetString(kServicePasswordKey), Text("Enter password")))
        return;
    ControlAccessor check(this, ProtectedModeCheck);
    check.SetBool(!check.GetBool());
}

wxString VDwxTavik3PrefsDlg::ChooseFolder(const VDString& message, const wxString& start)
{
    wxDirDialog dialog(this, ToWxString(message), start, wxDD_DEFAULT_STYLE);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void VDwxTavik3PrefsDlg::SelectFolder(int field, const char* messageKey)
{
    ControlAccessor text(this, field);
    const wxString chosen = ChooseFolder(Text(messageKey), ToWxString(text.GetString()));
    // A cancelled dialog gives an empty path, and the field keeps its text.
    if (!chosen.empty())
        text.SetString(WxStringToPath(chosen));
}

wxString VDwxTavik3PrefsDlg::ChooseLogoFile()
{
    const VDString request = Text("SelectFile", "Select a file") + "\t\t" +
                             Text("ImageFiles", "TIFF, JPEG and PSD files") +
                             "(*.tif;*.tiff;*.jpg;*.jpeg;*.psd)|*.tif;*.tiff;*.jpg;*.jpeg;*.psd";
    wxFileDialog* dialog = ShowOpenOrSaveDialog(false, request, this);
    if (!dialog)
        return wxString();
    const wxString path = dialog->ShowModal() == wxID_OK ? dialog->GetPath() : wxString();
    // The dialog was handed over as a pointer and must be destroyed here, after the path has been
    // read from it.
    dialog->Destroy();
    return path;
}

void VDwxTavik3PrefsDlg::SelectLogo()
{
    const wxString chosen = ChooseLogoFile();
    if (chosen.empty())
        return;
    VDFileSpec spec(WxStringToPath(chosen));
    // The kind tested below is derived from the file's extension, so this call has to come before
    // the test.
    spec.UpdateTypeFromExtension();
    // Only pictures the report can carry; another file is ignored.
    if (std::find(std::begin(kLogoKinds), std::end(kLogoKinds), spec.GetFileKind()) == std::end(kLogoKinds))
        return;
    // Putting the new path in the field first matters: UpdateLogoPreview reads the field, and this
    // text replaces a notice left by a missing logo.
    ControlAccessor(this, LogoField).SetString(spec.GetPath());
    UpdateLogoPreview();
}

void VDwxTavik3PrefsDlg::OfferPresetDeployment()
{
    if (!mPrefs.GetBool("PrefsShareOptions/ShareWithNalim", false))
        return;
    // Shows the busy cursor only if none is active. The optional keeps it until the function
    // returns, whichever way it leaves.
    std::optional<wxBusyCursor> busy;
    if (!wxIsBusy())
        busy.emplace();
    const wxString folder = ToWxString(mPrefs.GetString("PrefsShareOptions/ShareWithNalimPath"));
    // No question is asked when the folder is unset, absent or not writable, since nothing could
    // be deployed there.
    if (folder.empty() || !wxFileName::DirExists(folder) || !wxFileName::IsDirWritable(folder))
        return;
    if (VDwxMessageBox(this, Text("AutoSharePresetsText", "Deploy all found shared presets now?"),
                       Text("Question"), wxYES_NO | wxICON_QUESTION) == wxID_YES)
        SendToApp(VDCommMessage(MsgPrefsChanged, MainWindowId(), -1, VDString()));
}

// Finds the logo file, falls back step by step, and draws the result into a bitmap of fixed size.
// It also sets logoMissing and missingLogoPath, which ValueOf relies on to return the real path
// while the field shows the notice.
void VDwxTavik3PrefsDlg::UpdateLogoPreview()
{
    auto* preview = dynamic_cast<wxStaticBitmap*>(FindWindow(LogoPreview));
    if (!preview)
        return;
    ControlAccessor field(this, LogoField);
    const VDString notFound = Text("10012", "File not found!");
    const VDString text = field.GetString();
    // The field already says the file is missing: the path behind it is the one to look for.
    const VDString wanted = (logoMissing && text == notFound) ? missingLogoPath : text;
    VDFileSpec spec(wanted.Trim(" \t"));
    // Covers the reset button, which empties the field. If the default picture is absent too,
    // missingLogoPath becomes the empty text, so the notice in the field is still stored as "no
    // logo".
    if (!spec.HasName())
    {
        // No logo of the user's own: the one beside the program.
        spec = VDFileSpec("logo.jpg", kProgramFolder);
    }
    wxImage logo;
    logoMissing = !wxFileName::FileExists(ToWxString(spec.GetPath()));
    if (logoMissing)
    {
        // The field says so; the path stays behind it, so OK keeps what is stored.
        missingLogoPath = wanted;
        field.SetString(notFound);
    }
    else
    {
        // The library draws the picture: the endpoint answers to the main window's id.
        VDwxImagePreview endpoint(mainWindow ? MainWindowId() : VDCommObject::GetId());
        logo = endpoint.GetImage(spec.GetPath(), kLogoSize);
    }
    // Reached with an invalid image when the file is missing or the library delivers no picture;
    // the application's own bitmap is used instead.
    if (!logo.IsOk())
        logo = TavikBitmapsFunc(kAppBitmap).ConvertToImage();
    wxBitmap shown(kLogoSize, kLogoSize, 24);
    {
        // The inner block ends the memory DC before the bitmap is used: a bitmap should not be
        // handed to a control while it is still selected into a DC.
        wxMemoryDC dc(shown);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        if (logo.IsOk())
        {
            // The library may answer with a larger picture than asked for: it is fitted in.
            const double scale = std::min(
                1.0, std::min(double(kLogoSize) / logo.GetWidth(), double(kLogoSize) / logo.GetHeight()));
            // A 128 x 32 picture has a scale of min(1, min(0.5, 2)) = 0.5 and becomes 64 x 16;
            // smaller pictures keep their size. The lower bound of 1 is for extreme shapes: at
            // 6400 x 10 the scale is 0.01 and the height would round down to 0, which cannot be
            // scaled to.
            const wxImage scaled =
                scale < 1.0 ? logo.Scale(std::max(1, int(logo.GetWidth() * scale)),
                                         std::max(1, int(logo.GetHeight() * scale)), wxIMAGE_QUALITY_HIGH)
                            : logo;
            // Centres the picture on the background: 64 x 16 is drawn at (0, 24).
            dc.DrawBitmap(wxBitmap(scaled), (kLogoSize - scaled.GetWidth()) / 2,
                          (kLogoSize - scaled.GetHeight()) / 2, true);
        }
    }
    preview->SetBitmap(shown);
    preview->SetMinSize(wxSize(kLogoSize, kLogoSize));
}
