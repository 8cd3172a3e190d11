// Layouts of the device-link optimiser's pages.
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxICCCreatorDlg_wdrIds.h"

#include "layout/WindowFactory.h"

using namespace tavik_layout;

// Builds the device-link optimiser's main page and its save page, and defines the layout file
// object that the batch and updater layouts share. The main page is written out as a row table,
// while the save page joins a common save-page fragment with three check boxes of its own.
// Building a page stores chosen sizers in the variables below, so these are null until then. The
// extern declaration in the header gives this constant external linkage; without it the other two
// layout files would not link.
const LayoutFile kICCCreatorLayouts{"VDwxICCCreatorDlg_wdr", ClassLibraryPicture};

wxSizer* OptDLInfoSizer = nullptr;
wxSizer* OptDLMessageSizer = nullptr;
// The three save page sizers are passed by address to SavePageNameInColumn. The first of its four
// places is nullptr, as this page has no variable for that one.
wxSizer* OptDLSaveNameSizer = nullptr;
wxSizer* OptDLSaveFurtherRowSizer = nullptr;
wxSizer* OptDLSaveFurtherSizer = nullptr;

namespace
{
// In row 4 the patch counter has proportion 1 and the information grid 3: once the view options
// have their width, 800 remaining pixels are split into 200 and 600. wxST_NO_AUTORESIZE keeps a
// text control's size when its text changes, so a longer patch count does not shift the row. The
// message text starts as a line break, which makes the control two lines high from the start; an
// empty text would leave room for only one. Sizer 5 alone has proportion 1 in the top sizer.
constexpr LayoutRow kOptimiser[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxALL),
    Sub(3).Add(0, wxEXPAND | wxLEFT | wxRIGHT),
    HorizontalLine(OptDLIds::Line1).Add(0, wxEXPAND | wxALL),
    Sub(4).Add(0, wxEXPAND | wxLEFT | wxRIGHT),
    HorizontalLine(OptDLIds::Line2).Add(0, wxEXPAND | wxALL),
    Sub(5).Add(1, wxEXPAND | wxLEFT | wxRIGHT),
    Sub(6).Add(0, wxEXPAND | wxLEFT | wxRIGHT),
    HorizontalLine(OptDLIds::Line3).Add(0, wxEXPAND | wxALL),
    Ctl("wxCheckBox", OptDLIds::PreserveExceptionsCheck, "Preserve Exceptions")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    // Load and measure, then the device-link list.
    Box(2, wxHORIZONTAL),
    Sub(7).Add(0, wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", OptDLIds::VerticalLine)
        .Size(-1, 20)
        .Style(wxLI_VERTICAL)
        .Add(0, wxALIGN_CENTER | wxALL),
    Sub(8).Add(1, wxALIGN_CENTER_VERTICAL),

    Grid(7, 2, 0, 0),
    Ctl("wxButton", OptDLIds::LoadButton, "Load...").Size(150, -1).Add(1, wxEXPAND | wxALL),
    Ctl("wxButton", OptDLIds::MeasureButton, "Measure...").Size(150, -1).Add(1, wxEXPAND | wxALL),

    Box(8, wxHORIZONTAL),
    Ctl("wxStaticText", OptDLIds::DeviceLinkLabel, "DeviceLink-Profile:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    ProfileCombo(OptDLIds::DeviceLinkList).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    // The loaded data and its clear button.
    Box(3, wxHORIZONTAL),
    Ctl("VDwxBitmapButton", OptDLIds::ClearButton)
        .Size(12, 12)
        .Picture("ClearCross.png")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", OptDLIds::LoadedLabel, "")
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    // Patch counter, information grid and view options.
    Box(4, wxHORIZONTAL),
    Sub(9).Add(1, wxALIGN_CENTER),
    Sub(10).Add(3, wxEXPAND | wxALL),
    Sub(11).Add(0, wxALIGN_BOTTOM),

    Box(9, wxVERTICAL),
    Ctl("wxStaticText", OptDLIds::PatchLabel, "Patch")
        .Style(wxALIGN_CENTRE_HORIZONTAL)
        .Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxStaticText", OptDLIds::PatchCounter, "0 / 0")
        .Size(150, -1)
        .Style(wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE)
        .Add(0, wxALIGN_CENTER | wxALL),

    FlexGrid(10, 2, 0, 0).Publish(&OptDLInfoSizer).GrowCol(1).GrowRow(0).GrowRow(1),
    Ctl("wxStaticText", OptDLIds::InfoLabel1, "")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", OptDLIds::InfoValue1, "")
        .Size(400, -1)
        .Style(wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", OptDLIds::InfoLabel2, "")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", OptDLIds::InfoValue2, "")
        .Size(400, -1)
        .Style(wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(11, wxHORIZONTAL),
    Ctl("wxCheckBox", OptDLIds::FitWidthCheck, "Fit to width").Checked().Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", OptDLIds::ShowReferenceCheck, "Show reference")
        .Checked()
        .Add(0, wxALIGN_CENTER | wxALL),

    // The comparison pane takes the remaining height.
    Box(5, wxVERTICAL),
    Ctl("VDwxCmpColorPatchesPane", OptDLIds::PatchesPane)
        .Size(150, 150)
        .Endpoint(0)
        .Asserted("item20")
        .Add(1, wxEXPAND | wxALL),

    Box(6, wxHORIZONTAL).Publish(&OptDLMessageSizer),
    Ctl("wxStaticText", OptDLIds::MessageText, "\n")
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
};

// SAVE_IDS must be a macro, since a namespace name cannot be passed to a function. It collects the
// ids for the shared fragment; the three check boxes below name theirs directly.
constexpr SaveIds kSaveIds = SAVE_IDS(OptDLSaveIds);

// The optimiser's naming link keeps the toolkit's context menu but no border.
constexpr auto kSave =
    Join(SavePageNameInColumn(
             kSaveIds, {nullptr, &OptDLSaveNameSizer, &OptDLSaveFurtherRowSizer, &OptDLSaveFurtherSizer},
             kDeviceLinkSaveLook.LinkStyle(wxHL_ALIGN_LEFT | wxBORDER_NONE | wxHL_CONTEXTMENU)),
         SaveCheck(OptDLSaveIds::ProfileReportCheck, "Create Profile Report"),
         SaveCheck(OptDLSaveIds::PreviewProfileCheck, "Save Preview-Profile"),
         SaveCheck(OptDLSaveIds::EmbedProfilesCheck, "Embed profiles"));
} // namespace

// kOptimiser is a plain array, while kSave has the type that Join returns, so LAYOUT_FUNCTION has
// to accept both.
LAYOUT_FUNCTION(kICCCreatorLayouts, VDwxOptDL3DialogFunc, kOptimiser)
LAYOUT_FUNCTION(kICCCreatorLayouts, VDwxOptDLSaveDialogFunc, kSave)
