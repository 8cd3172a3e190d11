// The colour match page: a splitter with the image and profile choices on the left and the
// converted image with its zoom on the right.
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"

using namespace tavik_layout;

// Builds the colour match page from three constant row tables. The page table holds only a
// splitter, which is given the left and right pane functions; the left pane table lays out image,
// profile and save groups, and the right one zoom, image and preview text. In each table a row
// that opens a numbered sizer is followed by that sizer's items, and a Sub row places another
// numbered sizer inside it. The published pointers are set as the pane layouts run, so code that
// uses them needs the page to be built first.
wxSizer* CMImageSizer = nullptr;
// Nested in CMImageSizer: just the row with the Load button, the image name and the icon, so it
// can be reached apart from the rest of the group.
wxSizer* CMImageLoadSizer = nullptr;
wxSizer* CMProfileSizer = nullptr;
wxSizer* CMSaveSizer = nullptr;
wxSizer* CMPreviewSizer = nullptr;
// Nested in CMPreviewSizer, which is the whole right column; this one holds the image pane alone.
wxSizer* CMImageRowSizer = nullptr;

namespace
{
// The splitter is the sole item and has proportion 1 with wxEXPAND, so it takes all the space of
// the page. 200 by 160 is its requested size, not a limit on growth.
constexpr LayoutRow kPage[] = {
    Box(1, wxVERTICAL),
    Ctl("wxSplitterWindow", CMIds::Splitter)
        .Size(200, 160)
        .Style(wxSP_LIVE_UPDATE | wxCLIP_CHILDREN)
        .Panes(TavikColorMatchLeftPaneFunc, TavikColorMatchRightPaneFunc, 200)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
};

// The closing null marks the end, since the list is passed on as a bare pointer without a length.
// Positions differ between the two lists: "Absolute" is entry 3 here but entry 1 in the target
// list, so a selection index must be read against its own list.
const char* const kSourceIntents[] = {"Perceptual", "Colorimetric", "Saturation", "Absolute", nullptr};
const char* const kTargetIntents[] = {"Relative Colorimetric", "Absolute", "Relative Colorimetric + BPC",
                                      nullptr};

// A profile of the comparison: its caption, its list and how it is rendered.
constexpr auto ProfileRow(int labelId, const char* text, int comboId, int choiceId,
                          const char* const* choices)
{
    // Four cells for a grid of two columns, so one profile fills two grid rows: caption and combo,
    // then spacer and choice. The spacer keeps the choice below the combo; without it the choice
    // would slip into the caption column and shift every later cell of the grid.
    return std::array{
        Ctl("wxStaticText", labelId, text).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        ProfileCombo(comboId).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Ctl("wxChoice", choiceId).Size(200, -1).Choices(choices).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    };
}

// Grid 8 is opened last in the first array because the joined profile rows must follow it directly
// to become its cells. Two profiles give 8 cells, and the spacer with grid 9 makes 10, which is
// five rows of two; the check boxes thus line up under the combos. wxRB_GROUP on "Save File"
// starts the radio group that "Use Layer" joins, so those two must stay adjacent in that order.
// wxST_NO_AUTORESIZE keeps a label from resizing itself when a long file name is set. The gauge
// counts to 1000, so half done is 500.
constexpr auto kLeftPane = Join(
    std::array{
        Box(2, wxHORIZONTAL),
        Sub(3).Add(1, wxALIGN_CENTER_VERTICAL),

        Box(3, wxVERTICAL),
        Sub(4).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
        Sub(7).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
        Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

        StaticBox(4, wxVERTICAL, "Choose image").Publish(&CMImageSizer),
        Ctl("wxStaticText", CMIds::ImageInfoText, "-").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Box(5, wxHORIZONTAL).Publish(&CMImageLoadSizer),
        Ctl("wxButton", CMIds::LoadButton, "Load").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxStaticText", CMIds::ImageNameText, "")
            .Style(wxST_NO_AUTORESIZE)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxStaticBitmap", CMIds::ImageSpaceIcon).Bitmap(0).Add(0, wxALIGN_CENTER | wxALL),

        Box(6, wxHORIZONTAL),
        Ctl("wxStaticText", CMIds::EmbeddedProfileLabel, "Embedded profile:").Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxStaticText", CMIds::EmbeddedProfileText, "-")
            .Style(wxST_NO_AUTORESIZE)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        StaticBox(7, wxVERTICAL, "Choose profile").Publish(&CMProfileSizer),
        Ctl("wxStaticText", CMIds::ProfileInfoText, "-").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        FlexGrid(8, 2, 0, 0).GrowCol(1),
    },
    ProfileRow(CMIds::Profile1Label, "Profile 1:", CMIds::Profile1Combo, CMIds::IntentChoice, kSourceIntents),
    ProfileRow(CMIds::Profile2Label, "Profile 2:", CMIds::Profile2Combo, CMIds::SimulationChoice,
               kTargetIntents),
    std::array{
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(9).Add(0, wxEXPAND),

        FlexGrid(9, 2, 0, 0),
        Ctl("wxCheckBox", CMIds::ConvertToLabCheck, "Convert to Lab (necessary for ap...)")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", CMIds::PaperWhiteCheck, "Conversion to Paper White")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", CMIds::EmbedTargetCheck, "Embed target profile")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", CMIds::BlackInkCheck, "Simulate Black Ink").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

        StaticBox(10, wxVERTICAL, "Save image").Publish(&CMSaveSizer),
        Sub(11).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM),
        Sub(12).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(13).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(16).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Box(11, wxHORIZONTAL),
        Ctl("wxStaticText", CMIds::SaveModeLabel, "Save Mode:").Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxRadioButton", CMIds::SaveFileRadio, "Save File")
            .Style(wxRB_GROUP)
            .Checked()
            .Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxRadioButton", CMIds::UseLayerRadio, "Use Layer").Add(0, wxALIGN_CENTER | wxALL),

        Box(12, wxHORIZONTAL),
        Ctl("wxStaticText", CMIds::SaveInfoText, "-")
            .Size(500, -1)
            .Style(wxST_NO_AUTORESIZE)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        FlexGrid(13, 2, 0, 0).GrowCol(0),
        Sub(14).Add(0, wxEXPAND),
        Ctl("wxButton", CMIds::SelectLayerButton, "Select Layer File")
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(15).Add(0, wxEXPAND),
        Ctl("wxButton", CMIds::StartButton, "Start").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

        Box(14, wxHORIZONTAL),
        Ctl("wxStaticText", CMIds::LayerFileText, "-")
            .Style(wxST_NO_AUTORESIZE)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(15, wxHORIZONTAL),
        Ctl("wxGauge", CMIds::ProgressGauge)
            .Range(0, 1000)
            .Size(-1, 20)
            .Style(0)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(16, wxHORIZONTAL),
        Ctl("wxStaticBitmap", CMIds::InfoIcon).Bitmap(6).Add(0, wxALIGN_RIGHT | wxALL),
        Ctl("wxStaticText", CMIds::InfoText, "").Add(1, wxALL),
    });

// Numbering continues from the left pane, which ends at 16. Of the three parts of column 17 only
// the image row has proportion 1, so extra height goes to the image while the zoom row and the
// text below keep theirs. The zoom field's text and its value both say 100, within 10 to 1000.
constexpr LayoutRow kRightPane[] = {
    Box(17, wxVERTICAL).Publish(&CMPreviewSizer),
    Sub(18).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Sub(19).Add(1, wxEXPAND),
    Sub(20).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(18, wxHORIZONTAL),
    Ctl("wxStaticText", CMIds::ZoomLabel, "Zoom:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxSpinCtrl", CMIds::ZoomSpin, "100")
        .Size(60, -1)
        .Style(wxSP_ARROW_KEYS)
        .Range(10, 1000)
        .Value(100)
        .Add(0, wxALIGN_CENTER | wxALL),

    Box(19, wxHORIZONTAL).Publish(&CMImageRowSizer),
    Ctl("VDwxImagePane", CMIds::ImagePane)
        .Size(256, 256)
        .Style(wxBORDER_SUNKEN)
        .Endpoint(0)
        .Asserted("item5")
        .Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT),

    Box(20, wxHORIZONTAL),
    Sub(21).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(21, wxVERTICAL),
    Sub(22).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(23).Add(0, wxALIGN_CENTER),

    Box(22, wxHORIZONTAL),
    Ctl("wxStaticText", CMIds::PreviewText, "").Style(wxALIGN_CENTER).Add(1, wxALIGN_CENTER | wxALL),

    Box(23, wxHORIZONTAL),
    Ctl("wxStaticBitmap", CMIds::PreviewInfoIcon)
        .Bitmap(0)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", CMIds::PreviewInfoText, "").Add(1, wxALIGN_CENTER | wxRIGHT | wxTOP | wxBOTTOM),
};
} // namespace

// Defines the functions declared in the header, one for each table. The page table above already
// names the two pane functions, which works because the header declares them.
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchDialogFunc, kPage)
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchLeftPaneFunc, kLeftPane)
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchRightPaneFunc, kRightPane)
