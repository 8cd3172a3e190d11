// The preferences dialog's body: two columns of framed option groups above OK, Cancel and
// Help. The dialog installs the returned sizer itself.
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_PrefsIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Describes the preferences dialog as one constant table, kPrefs, and turns it into the function
// TavikPrefsDialogFunc, which builds the controls and their sizers. In the table a Box, StaticBox,
// FlexGrid or ButtonSizer row opens a numbered sizer, the rows after it fill that sizer, and Sub
// places a numbered sizer inside another. The globals below let code outside the table reach parts
// of the result: Publish ties each to one sizer. They are null until the layout has run and don't
// own the sizers, so use them only while the dialog exists.
wxSizer* PrefsViewOptionsBox = nullptr;
wxSizer* PrefsProfileOptionsBox = nullptr;
// Table 8, the part that depends on the custom folder check box: path row, warning row and
// subfolder option. The check box itself is an item of table 7, so hiding or disabling this group
// leaves the box in reach to switch it on again. After showing or hiding a sizer, the dialog needs
// a new Layout() to close or open the gap.
wxSizer* PrefsCustomFolderGroup = nullptr;
wxSizer* PrefsShareBox = nullptr;
// Table 13, the indented path row under the sharing check box. As with the custom folder group,
// the check box stays outside it, in table 12.
wxSizer* PrefsSharePathGroup = nullptr;
wxSizer* PrefsPMOptionsBox = nullptr;
wxSizer* PrefsReportOptionsBox = nullptr;
// This and the DeltaE row are cells of the one-column grid 32, so either can be hidden without
// moving the label or field of another row out of its column.
wxSizer* PrefsReportFormatRow = nullptr;
wxSizer* PrefsReportDeltaRow = nullptr;
wxSizer* PrefsCustomReportBox = nullptr;
wxSizer* PrefsProtectedModeBox = nullptr;

namespace
{
// The entries appear in array order, so the selection index is the array index, and the closing
// nullptr ends the list without being an entry. The table keeps the address of the array, which
// therefore has to live as long as the program.
const char* const kStartPages[] = {"Homepage", nullptr};
// Index 0 is "New (default)" and index 1 is "Old"; swapping them changes what a selection index
// means.
const char* const kGamutScaling[] = {"New (default)", "Old", nullptr};
const char* const kDeltaE[] = {"DeltaE-2000", "DeltaE-76", nullptr};

// Centres in both directions, so the same flags serve both kinds of box. A box sizer only uses the
// half across its own direction: the vertical half places the "..." button in the horizontal box
// 9, the horizontal half places table 2 in the vertical box 1.
constexpr int kRowCentred = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;

// GTK pads a button's label by more than a 30-pixel "..." button leaves room for; without
// that padding the label fits the width the dialog gives these buttons.
constexpr long kNarrowButton = wxBU_EXACTFIT;

// Table 1 is the root, and each Sub number needs a table of that number further down. A row
// belongs to the table opened last, so moving a row past a Box line moves its control to another
// sizer. Grids fill row by row: table 37 has two columns and four items, giving "Sub Title:" with
// its field, then "Logo:" with table 38, and one extra item would shift all that follow. The PDF
// radio button carries wxRB_GROUP and must stay ahead of the XML one, which joins the group it
// starts.
constexpr LayoutRow kPrefs[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, kRowCentred | wxALL),
    Sub(60).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxBOTTOM),

    Box(2, wxVERTICAL),
    Ctl("wxPanel", PrefsIds::TopPanel).Size(10, 10).Style(0).Add(0, kRowCentred, 0),
    Sub(3).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(3, wxHORIZONTAL),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Sub(30).Add(0, wxEXPAND),

    // Left column: view, profile saving, sharing, profile manager.
    Box(4, wxVERTICAL),
    Sub(5).Add(0, wxEXPAND | wxALL),
    Sub(7).Add(0, wxEXPAND | wxALL),
    Sub(12).Add(0, wxEXPAND | wxALL),
    Sub(15).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(5, wxVERTICAL, "View options").Publish(&PrefsViewOptionsBox),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", PrefsIds::NoPopupsCheck, "Don't show informational mouse over popups")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("wxStaticText", PrefsIds::StartPageLabel, "Start with page:").Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", PrefsIds::StartPageChoice).Choices(kStartPages).Add(2, kRowCentred | wxALL),

    StaticBox(7, wxVERTICAL, "Profile options").Publish(&PrefsProfileOptionsBox),
    Ctl("wxCheckBox", PrefsIds::CustomFolderCheck, "Use custom profile save path")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT, 20),
    HorizontalLine(TavikSharedIds::Separator).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM),
    Ctl("wxCheckBox", PrefsIds::OverwritePreviewsCheck, "Overwrite existing preview profiles automatically")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    // Indented under its check box: the folder, a warning about it, the subfolder option.
    Box(8, wxVERTICAL).Publish(&PrefsCustomFolderGroup),
    Sub(9).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
    Ctl("wxCheckBox", PrefsIds::SubfoldersCheck, "Create subfolders by profile type and color-space")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(9, wxHORIZONTAL),
    Ctl("wxTextCtrl", PrefsIds::CustomFolderField, "").Size(80, -1).Add(1, kRowCentred | wxALL),
    Ctl("wxButton", PrefsIds::CustomFolderButton, "...")
        .Size(30, -1)
        .Style(kNarrowButton)
        .Add(0, kRowCentred | wxRIGHT),

    Box(10, wxHORIZONTAL),
    Ctl("wxStaticBitmap", PrefsIds::CustomFolderWarningIcon)
        .Bitmap(4)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT),
    Ctl("wxStaticText", PrefsIds::CustomFolderWarningText, "-")
        .Style(wxST_NO_AUTORESIZE)
        .Add(2, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(12, wxVERTICAL, "Share with Nalim").Publish(&PrefsShareBox),
    Ctl("wxCheckBox", PrefsIds::ShareCheck, "Share Tavik settings with Nalim to a folder")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(13).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT, 20),

    Box(13, wxVERTICAL).Publish(&PrefsSharePathGroup),
    Sub(14).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(14, wxHORIZONTAL),
    Ctl("wxTextCtrl", PrefsIds::ShareFolderField, "").Add(1, kRowCentred | wxALL),
    Ctl("wxButton", PrefsIds::ShareFolderButton, "...")
        .Size(30, -1)
        .Style(kNarrowButton)
        .Add(0, kRowCentred | wxRIGHT),

    StaticBox(15, wxVERTICAL, "Profile Manager options").Publish(&PrefsPMOptionsBox),
    Sub(16).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(16, wxHORIZONTAL),
    Ctl("wxStaticText", PrefsIds::GamutScalingLabel, "3D Gamut Scaling Method").Add(1, kRowCentred | wxALL),
    Ctl("wxChoice", PrefsIds::GamutScalingChoice).Choices(kGamutScaling).Add(0, kRowCentred | wxALL),

    // Right column: profile reports, custom report header, protected mode.
    Box(30, wxVERTICAL),
    Sub(31).Add(0, wxEXPAND | wxALL),
    Sub(36).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(41).Add(2, wxEXPAND | wxALL),

    StaticBox(31, wxVERTICAL, "Profile report options").Publish(&PrefsReportOptionsBox),
    Sub(32).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    FlexGrid(32, 1, 0, 0).GrowCol(0),
    Sub(33).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(34).Add(0, wxEXPAND),
    Sub(35).Add(0, wxEXPAND),
    Ctl("wxCheckBox", PrefsIds::OverwriteReportsCheck, "Overwrite existing profile reports automatically")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", PrefsIds::OpenReportsCheck, "Open profile reports automatically with default viewer")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(33, wxHORIZONTAL),
    Ctl("wxStaticText", PrefsIds::ReportFolderLabel, "Default report save path:")
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", PrefsIds::ReportFolderField, "").Size(80, -1).Add(2, kRowCentred | wxALL),
    Ctl("wxButton", PrefsIds::ReportFolderButton, "...")
        .Size(30, -1)
        .Style(kNarrowButton)
        .Add(0, kRowCentred | wxRIGHT),

    Box(34, wxHORIZONTAL).Publish(&PrefsReportFormatRow),
    Ctl("wxStaticText", PrefsIds::ReportFormatLabel, "Default report format:")
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxRadioButton", PrefsIds::ReportPDFRadio, "PDF (.pdf)")
        .Style(wxRB_GROUP)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxRadioButton", PrefsIds::ReportXMLRadio, "XML (.xml)").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(35, wxHORIZONTAL).Publish(&PrefsReportDeltaRow),
    Ctl("wxStaticText", PrefsIds::DeltaELabel, "Default DeltaE method:")
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", PrefsIds::DeltaEChoice).Size(150, -1).Choices(kDeltaE).Add(0, kRowCentred | wxALL),

    StaticBox(36, wxVERTICAL, "Custom Report Settings").Publish(&PrefsCustomReportBox),
    Sub(37).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    FlexGrid(37, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", PrefsIds::SubTitleLabel, "Sub Title:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxTextCtrl", PrefsIds::SubTitleField, "")
        .Size(80, -1)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", PrefsIds::LogoLabel, "Logo:").Add(0, wxALIGN_RIGHT | wxALL),
    // The logo cell fills its grid cell. The toolkit would let a horizontal alignment override
    // wxEXPAND there and leave the cell at its narrowest, so the cell is added expanded only.
    Sub(38).Add(2, wxEXPAND),

    // The logo cell: the path with its buttons beside the preview.
    Box(38, wxHORIZONTAL),
    Sub(39).Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Ctl("wxStaticBitmap", PrefsIds::LogoPreview).Size(64, 64).Bitmap(0).Add(0, kRowCentred | wxALL),

    Box(39, wxVERTICAL),
    Ctl("wxTextCtrl", PrefsIds::LogoField, "")
        .Size(80, -1)
        .Style(wxTE_READONLY)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(40).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),

    Box(40, wxHORIZONTAL),
    Ctl("wxButton", PrefsIds::LogoSelectButton, "Select...").Add(0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL),
    Ctl("wxButton", PrefsIds::LogoResetButton, "Reset").Add(0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL),

    StaticBox(41, wxVERTICAL, "Protected Mode").Publish(&PrefsProtectedModeBox),
    Sub(42).Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Ctl("wxStaticText", PrefsIds::ProtectedModeText,
        "Enable this option to protect configurations and\nother settings from being modified.")
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(42, wxHORIZONTAL),
    Ctl("wxCheckBox", PrefsIds::ProtectedModeCheck, "Enable Protected Mode")
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", PrefsIds::PasswordResetButton, "Reset").Add(0, kRowCentred | wxALL),
    Ctl("wxButton", PrefsIds::PasswordSetButton, "Set...").Add(0, kRowCentred | wxALL),

    // Button row: OK and Cancel where the platform puts them, then Help.
    Box(60, wxHORIZONTAL),
    Sub(61).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxBitmapButton", PrefsIds::HelpButton)
        .Size(24, 24)
        .Picture("HelpBtn.png")
        .Add(0, kRowCentred | wxALL),

    ButtonSizer(61),
    Ctl("wxButton", PrefsIds::OkButton).Default(),
    Ctl("wxButton", PrefsIds::CancelButton),
};
} // namespace

// Stands outside the unnamed namespace so that the dialog's code can call the function, while the
// table and the lists stay private to this file.
LAYOUT_FUNCTION(kTavikLayouts, TavikPrefsDialogFunc, kPrefs)
