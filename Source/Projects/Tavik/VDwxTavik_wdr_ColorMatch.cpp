// The colour match page: a splitter with the image and profile choices on the left and the
// converted image with its zoom on the right.
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "LayoutBuilder.h"
#include "VDwxTavik_wdr.h"

using namespace tavik_layout;

// The tables below hand the addresses of these pointers to Publish, so each is null until its
// layout has been built. They do not own anything: in wxWidgets a sizer belongs to its window or
// to its parent sizer, so the pointers must not be deleted or used after the page is gone.
wxSizer* CMImageSizer = nullptr;
wxSizer* CMImageLoadSizer = nullptr;
wxSizer* CMProfileSizer = nullptr;
wxSizer* CMSaveSizer = nullptr;
wxSizer* CMPreviewSizer = nullptr;
// Holds only the image pane, whereas CMPreviewSizer is the whole right-hand column, with the zoom
// row above the image and the status rows below it.
wxSizer* CMImageRowSizer = nullptr;

namespace
{
// In these tables a Box, StaticBox or FlexGrid row opens a numbered sizer, the rows after it fill
// that sizer, and Sub(n) marks the place of sizer n in its parent. The sizer numbers run on
// through the three tables of this page: 1 here, 2 to 16 on the left, 17 to 23 on the right.
constexpr LayoutRow kPage[] = {
    Box(1, wxVERTICAL),
    Ctl("wxSplitterWindow", 10759)
        .Size(200, 160)
        .Style(wxSP_LIVE_UPDATE | wxCLIP_CHILDREN)
        .Panes(TavikColorMatchLeftPaneFunc, TavikColorMatchRightPaneFunc, 200)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
};

// The order is that of the ICC rendering intents 0 to 3. The two lists do not share positions:
// "Absolute" is entry 3 here but entry 1 in kTargetIntents, so a selection index from one choice
// means something else in the other. The null pointer ends each list.
const char* const kSourceIntents[] = {"Perceptual", "Colorimetric", "Saturation", "Absolute", nullptr};
const char* const kTargetIntents[] = {"Relative Colorimetric", "Absolute", "Relative Colorimetric + BPC",
                                      nullptr};

// Grids fill row by row, so the order of the cells matters. Grid 8 has ten cells in two columns;
// its spacers stand in the caption column and keep each intent choice under its profile box, and
// dropping one would shift all cells after it. Grid 13 pairs text 10781 (sizer 14) with button
// 10782, and gauge 10783 (sizer 15) with button 10784; column 0 grows, so text and gauge take the
// spare width. The ids thus follow the order on screen, not the order of the rows.
constexpr LayoutRow kLeftPane[] = {
    Box(2, wxHORIZONTAL),
    Sub(3).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(3, wxVERTICAL),
    Sub(4).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(7).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    StaticBox(4, wxVERTICAL, "Choose image").Publish(&CMImageSizer),
    Ctl("wxStaticText", 10760, "-").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(5, wxHORIZONTAL).Publish(&CMImageLoadSizer),
    Ctl("wxButton", 10761, "Load").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", 10762, "").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticBitmap", 10763).Bitmap(0).Add(0, wxALIGN_CENTER | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("wxStaticText", 10764, "Embedded profile:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticText", 10765, "-").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(7, wxVERTICAL, "Choose profile").Publish(&CMProfileSizer),
    Ctl("wxStaticText", 10766, "-").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    FlexGrid(8, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10767, "Profile 1:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxFilteredComboBox", 10768, "")
        .Size(100, -1)
        .Style(wxCB_DROPDOWN)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Ctl("wxChoice", 10769).Size(200, -1).Choices(kSourceIntents).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", 10770, "Profile 2:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxFilteredComboBox", 10771, "")
        .Size(100, -1)
        .Style(wxCB_DROPDOWN)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Ctl("wxChoice", 10772).Size(200, -1).Choices(kTargetIntents).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(9).Add(0, wxEXPAND),

    FlexGrid(9, 2, 0, 0),
    Ctl("wxCheckBox", 10773, "Convert to Lab (necessary for ap...)").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10774, "Conversion to Paper White").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10775, "Embed target profile").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", 10776, "Simulate Black Ink").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(10, wxVERTICAL, "Save image").Publish(&CMSaveSizer),
    Sub(11).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM),
    Sub(12).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(13).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(16).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(11, wxHORIZONTAL),
    Ctl("wxStaticText", 10777, "Save Mode:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxRadioButton", 10778, "Save File").Style(wxRB_GROUP).Checked().Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxRadioButton", 10779, "Use Layer").Add(0, wxALIGN_CENTER | wxALL),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticText", 10780, "-")
        .Size(500, -1)
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(13, 2, 0, 0).GrowCol(0),
    Sub(14).Add(0, wxEXPAND),
    Ctl("wxButton", 10782, "Select Layer File").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(15).Add(0, wxEXPAND),
    Ctl("wxButton", 10784, "Start").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(14, wxHORIZONTAL),
    Ctl("wxStaticText", 10781, "-").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(15, wxHORIZONTAL),
    Ctl("wxGauge", 10783).Range(0, 1000).Size(-1, 20).Style(0).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(16, wxHORIZONTAL),
    Ctl("wxStaticBitmap", 10785).Bitmap(6).Add(0, wxALIGN_RIGHT | wxALL),
    Ctl("wxStaticText", 10786, "").Add(1, wxALL),
};

// Only row 19 has a proportion in column 17, so the image pane takes the height that the zoom row
// and the status rows leave. The zoom field gets 100 both as its text and as its value, within 10
// to 1000; change the two together.
constexpr LayoutRow kRightPane[] = {
    Box(17, wxVERTICAL).Publish(&CMPreviewSizer),
    Sub(18).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),
    Sub(19).Add(1, wxEXPAND),
    Sub(20).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(18, wxHORIZONTAL),
    Ctl("wxStaticText", 10787, "Zoom:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxSpinCtrl", 10788, "100")
        .Size(60, -1)
        .Style(wxSP_ARROW_KEYS)
        .Range(10, 1000)
        .Value(100)
        .Add(0, wxALIGN_CENTER | wxALL),

    Box(19, wxHORIZONTAL).Publish(&CMImageRowSizer),
    Ctl("VDwxImagePane", 10789)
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
    Ctl("wxStaticText", 10790, "").Style(wxALIGN_CENTER).Add(1, wxALIGN_CENTER | wxALL),

    Box(23, wxHORIZONTAL),
    Ctl("wxStaticBitmap", 10791).Bitmap(0).Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", 10792, "").Add(1, wxALIGN_CENTER | wxRIGHT | wxTOP | wxBOTTOM),
};
} // namespace

// The left and right functions are the ones that kPage names in its splitter row, so renaming one
// means changing that row too. Control ids: 10759 for the splitter, 10760 to 10786 on the left,
// 10787 to 10792 on the right.
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchDialogFunc, kPage)
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchLeftPaneFunc, kLeftPane)
LAYOUT_FUNCTION(kTavikLayouts, TavikColorMatchRightPaneFunc, kRightPane)
