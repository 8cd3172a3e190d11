// Pages of the printer-profiling workflow: measurement data, reprofiling, RGB settings and
// saving.
#include "VDwxTavik_wdr.h"
#include "WindowFactory.h"

using namespace tavik_layout;

// The five pointers of the data page are filled when kData is built and are null before that. This
// one is the whole page column; the others are parts nested in it, so hiding it hides them too.
// The sizers belong to the window, and the pointers must not be used once it is destroyed.
wxSizer* ICCDataPageSizer = nullptr;
wxSizer* ICCDataHeadSizer = nullptr;
// The settings row and the printer profile row stand one above the other in sizer 5. With a
// pointer to each, either can be shown or hidden without touching the other; the window has to be
// laid out again afterwards, since wxSizer::Show does not do that itself.
wxSizer* ICCDataSettingsSizer = nullptr;
wxSizer* ICCDataProfileSizer = nullptr;
wxSizer* ICCDataInfoSizer = nullptr;

// Holds the row below and also text 10575 under it. Hiding this sizer removes both, while hiding
// ICCReprofilerInkRowSizer removes the three captions and their values but leaves the text.
wxSizer* ICCReprofilerInkSizer = nullptr;
wxSizer* ICCReprofilerInkRowSizer = nullptr;

// The two titled groups of the RGB settings page. The untitled black-point group between them is
// not published, so it can be reached only through its controls.
wxSizer* ICCRGBCompressionSizer = nullptr;
wxSizer* ICCRGBMeasurementSizer = nullptr;

// These three are nested: the page row contains the processing row, which contains the titled
// group and a spacer beside it. Hiding an outer one takes the inner ones with it.
wxSizer* ICCSavePageSizer = nullptr;
wxSizer* ICCSaveProcessingRowSizer = nullptr;
wxSizer* ICCSaveProcessingSizer = nullptr;

namespace
{
// Separator lines reuse an id of another layout; nothing looks them up.
constexpr int kSeparatorId = 10249;

// The page is a column of three bands with lines between them: head, patch information and patch
// view. Only the patch view has a proportion, so it takes the height that the others leave. In row
// 10 the check boxes keep their own width and the rest is shared 1 : 3, so 800 spare pixels give
// 200 to the patch counter and 600 to the information grid. The counter has a fixed width and
// wxST_NO_AUTORESIZE, so a longer count does not move its neighbours. Grid 4 has equal columns,
// which keeps both buttons the same width.
constexpr LayoutRow kData[] = {
    Box(1, wxVERTICAL).Publish(&ICCDataPageSizer),
    Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", kSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", kSeparatorId)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Sub(16).Add(1, wxEXPAND | wxALL),

    Box(2, wxVERTICAL).Publish(&ICCDataHeadSizer),
    Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(3, wxHORIZONTAL),
    Sub(4).Add(0, 0),
    Ctl("wxStaticLine", kSeparatorId)
        .Size(-1, 20)
        .Style(wxLI_VERTICAL)
        .Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
    Sub(5).Add(1, wxALIGN_CENTER_HORIZONTAL),

    Grid(4, 2, 0, 0),
    Ctl("wxButton", 10544, "Load...").Size(150, -1).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", 10545, "Measure...").Size(150, -1).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxVERTICAL),
    Sub(6).Add(0, wxEXPAND),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(6, wxHORIZONTAL).Publish(&ICCDataSettingsSizer),
    Ctl("wxStaticText", 10546, "Settings:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", 10547).Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", 10548, "Edit").Add(0, wxALIGN_CENTER | wxALL),

    Box(7, wxHORIZONTAL).Publish(&ICCDataProfileSizer),
    Ctl("wxStaticText", 10549, "Printer Profile:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxFilteredComboBox", 10550, "")
        .Size(100, -1)
        .Style(wxCB_DROPDOWN)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(8, wxHORIZONTAL),
    Ctl("VDwxBitmapButton", 10551).Size(12, 12).Bitmap(5).Asserted("item16").Add(0, wxALIGN_CENTER | wxLEFT),
    Sub(9).Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

    Box(9, wxHORIZONTAL),
    Ctl("wxStaticText", 10552, "").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(10, wxHORIZONTAL),
    Sub(11).Add(1, wxALIGN_CENTER),
    Sub(12).Add(3, wxALIGN_CENTER),
    Sub(15).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM),

    Box(11, wxVERTICAL),
    Ctl("wxStaticText", 10553, "Patch")
        .Style(wxALIGN_CENTER | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", 10554, "0 / 0")
        .Size(150, -1)
        .Style(wxALIGN_CENTER | wxST_NO_AUTORESIZE)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(12, wxVERTICAL),
    Sub(13).Add(1, wxEXPAND),

    FlexGrid(13, 2, 0, 0).GrowCol(1).GrowRow(0).GrowRow(1).Publish(&ICCDataInfoSizer),
    Ctl("wxStaticText", 10555, "").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(141).Add(0, wxEXPAND),
    Ctl("wxStaticText", 10557, "")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(142).Add(0, wxEXPAND),

    // Table 14 holds two rows of one text each: 141 is the first, 142 the second.
    Box(141, wxHORIZONTAL),
    Ctl("wxStaticText", 10556, "").Size(200, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(142, wxHORIZONTAL),
    Ctl("wxStaticText", 10558, "")
        .Size(200, -1)
        .Add(1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(15, wxHORIZONTAL),
    Ctl("wxCheckBox", 10559, "Fit to width").Checked().Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", 10560, "Show reference").Checked().Add(0, wxALIGN_CENTER | wxALL),

    Box(16, wxVERTICAL),
    Ctl("VDwxCmpColorPatchesPane", 10561)
        .Size(150, 150)
        .Endpoint(0)
        .Asserted("item37")
        .Add(1, wxEXPAND | wxALL),
};

// Chart and settings share the width 1 : 2 after the three fixed spacers. Grid 4 has three rows of
// caption and content; the spacer in the last one puts the ink values under the settings instead
// of under the captions. Row 8 holds caption and value in pairs: 10569 with 10570, 10571 with
// 10572, 10573 with 10574. The values are separate texts, so setting one leaves its caption alone.
// The "-" and "42%" are only the labels the controls are made with.
constexpr LayoutRow kReprofiler[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(2, wxHORIZONTAL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    // Shaped: the chart keeps the square of its minimum size as the page grows.
    Sub(3).Add(1, wxSHAPED | wxALIGN_CENTER),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    Sub(4).Add(2, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),

    Box(3, wxHORIZONTAL),
    Ctl("VDwxGraphPane", 10562)
        .Size(256, 256)
        .Endpoint(0)
        .Asserted("item3")
        .Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

    FlexGrid(4, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10563, "Match:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(0, wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", 10566, "Setting:").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(6).Add(2, wxEXPAND, 0),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxStaticText", 10564, "42%").Size(40, -1).Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticBitmap", 10565).Bitmap(0).Add(0, wxALIGN_CENTER | wxALL),

    Box(6, wxHORIZONTAL),
    Ctl("wxChoice", 10567).Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", 10568, "Edit").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(7, wxVERTICAL).Publish(&ICCReprofilerInkSizer),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxBOTTOM),
    Ctl("wxStaticText", 10575, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

    Box(8, wxHORIZONTAL).Publish(&ICCReprofilerInkRowSizer),
    Ctl("wxStaticText", 10569, "Max-Ink:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", 10570, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
    Ctl("wxStaticText", 10571, "Max-Black-Ink:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", 10572, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
    Ctl("wxStaticText", 10573, "Max-Black:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),
    Ctl("wxStaticText", 10574, "-").Add(0, wxALIGN_CENTER_VERTICAL | wxRIGHT),
};

// The order decides the selection index: 0 for the default, 1 for black-point compensation, 2 for
// absolute compression. A new entry belongs at the end, before the null pointer, if the present
// indexes are to keep their meaning.
const char* const kCompressions[] = {"Default", "Blackpoint Compensation", "Absolute Compression", nullptr};
// Fills choice 10581, which stands in the caption column of grid 8, where the row below it has the
// fixed caption "Gray Balance:". The matching choice 10298 of the device-link page gets no list
// from its table.
const char* const kAdvancedCompression[] = {"ChoiceItem", nullptr};

// Mode row, rule and body stand in one column, and only the body grows. The body puts the groups
// on the left and the graph, at its own 500 by 300, on the right. Grid 8 holds two rows of three
// cells, and both sliders start at 0, the middle of -20 to 20, in step with the "0" in their
// fields. Grid 10 uses spacers as empty captions, so the check boxes and text 10591 line up with
// the black-point choice. Ids 10399 and 10313 lie outside the page's range of 10576 to 10600;
// 10313 is also the separator id of the device-link exceptions tab.
constexpr LayoutRow kRGBSettings[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    // The coloured one-pixel rule across the page.
    Ctl("VDwxColorPane", 10399)
        .Size(100, 1)
        .Colours(&PrinterLineColour, &LayoutGrey)
        .Line(1, 0)
        .Asserted("item7")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(4).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(2, wxHORIZONTAL),
    Spacer(50, 10).Add(0, wxALIGN_CENTER),
    Sub(3).Add(1, wxALIGN_CENTER),
    Spacer(50, 10).Add(0, wxALIGN_CENTER),

    Box(3, wxHORIZONTAL),
    Ctl("wxStaticText", 10576, "Mode:").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Ctl("wxChoice", 10577).Size(400, -1).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxButton", 10578, "Rename...").Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxButton", 10579, "Delete").Add(0, wxALL | wxALIGN_CENTER),

    Box(4, wxHORIZONTAL),
    Sub(5).Add(1, wxALIGN_CENTER_VERTICAL),
    Ctl("VDwxGraphPane", 10600)
        .Size(500, 300)
        .Endpoint(0)
        .Asserted("item42")
        .Add(0, wxALL | wxALIGN_CENTER, 15),

    Box(5, wxVERTICAL),
    Sub(6).Add(0, wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
    Sub(12).Add(0, wxALL | wxEXPAND),

    Box(6, wxVERTICAL),
    Sub(7).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(9).Add(0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    StaticBox(7, wxVERTICAL, "Perceptual-Compression").Publish(&ICCRGBCompressionSizer),
    Ctl("wxChoice", 10580)
        .Size(300, -1)
        .Choices(kCompressions)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(8).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),

    FlexGrid(8, 3, 0, 0).GrowCol(1),
    Ctl("wxChoice", 10581).Size(100, -1).Choices(kAdvancedCompression).Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxSlider", 10582)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(-20, 20)
        .Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxTextCtrl", 10583, "0").Size(40, -1).Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER),
    Ctl("wxStaticText", 10584, "Gray Balance:").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Ctl("wxSlider", 10585)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(-20, 20)
        .Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxTextCtrl", 10586, "0").Size(40, -1).Add(0, wxALL | wxALIGN_CENTER),

    StaticBox(9, wxVERTICAL, ""),
    Sub(10).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 0),

    FlexGrid(10, 2, 0, 0).GrowCol(1),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxStaticText", 10589, "Black-Point:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Ctl("wxChoice", 10590).Size(200, -1).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Ctl("wxStaticText", 10591, "-").Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 10),

    Box(11, wxHORIZONTAL),
    Ctl("wxCheckBox", 10587, "Pure Black").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10588, "Pure Gray").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    StaticBox(12, wxVERTICAL, "Measurement Processing").Publish(&ICCRGBMeasurementSizer),
    Ctl("wxCheckBox", 10592, "Brightener Compensation").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", 10593, "Measurement Correction").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticLine", 10313)
        .Size(20, -1)
        .Style(wxLI_HORIZONTAL)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxStaticText", 10594, "Viewing Condition:").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxChoice", 10595).Size(100, -1).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxTextCtrl", 10596, "")
        .Size(80, -1)
        .Style(wxTE_PROCESS_ENTER)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(13).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(13, wxHORIZONTAL),
    Ctl("wxStaticText", 10597, "Observer:").Add(1, wxALL | wxALIGN_CENTER),
    // No wxRB_GROUP: the two are the page's only radio buttons and form one group.
    Ctl("wxRadioButton", 10598, "2 Degrees").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxRadioButton", 10599, "10 Degrees").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
};

// The same two entries, in the same order, as on the device-link save page, but a separate copy:
// index 0 is version 2 and index 1 is version 4. Keep both lists in step.
const char* const kProfileVersions[] = {"ICC v2", "ICC v4", nullptr};

// Like the device-link save page, this one splits its width 1 : 5 : 1 around a grid of four rows.
// In the titled group, indents of 15 show which options depend on others: sizer 8 puts 10682 under
// 10681, and sizer 10 puts the variant options under 10683. Sizer 11 names no border side, so its
// 15 adds nothing and the three variant boxes line up with 10687 below them. The ids rise in the
// order seen on screen, though nested boxes come later in the table than 10688 and 10689.
constexpr LayoutRow kSave[] = {
    Box(1, wxHORIZONTAL).Publish(&ICCSavePageSizer),
    Spacer(20, 20).Add(1, wxALL | wxALIGN_CENTER),
    Sub(2).Add(5, wxALIGN_CENTER, 0),
    Spacer(20, 20).Add(1, wxALL | wxALIGN_CENTER),

    FlexGrid(2, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", 10672, "Name:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Sub(3).Add(0, wxEXPAND),
    Ctl("wxStaticText", 10675, "Format:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Sub(4).Add(0, wxEXPAND),
    Ctl("wxStaticText", 10677, "Size:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Sub(5).Add(0, wxEXPAND),
    Spacer(20, 20).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT),
    Sub(6).Add(0, wxEXPAND),

    Box(3, wxHORIZONTAL),
    Ctl("wxTextCtrl", 10673, "").Size(300, -1).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxGenericHyperlinkCtrl", 10674, "Naming Options...")
        .Style(wxHL_DEFAULT_STYLE)
        .Add(0, wxALL | wxALIGN_CENTER),

    Box(4, wxHORIZONTAL),
    Ctl("wxChoice", 10676).Size(120, -1).Choices(kProfileVersions).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER),

    Box(5, wxHORIZONTAL),
    Ctl("wxChoice", 10678).Size(120, -1).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER),

    Box(6, wxHORIZONTAL).Publish(&ICCSaveProcessingRowSizer),
    Sub(7).Add(1, wxALL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER),

    StaticBox(7, wxVERTICAL, "Further processing").Publish(&ICCSaveProcessingSizer),
    Ctl("wxCheckBox", 10679, "Create Profile Report").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10680, "Create Reprofiler Report").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10681, "Create Reprofiler DL").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(8).Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),
    Sub(9).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10688, "Calculate CMYK-Profile").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10689, "Save Preview-Profile").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(8, wxVERTICAL),
    Ctl("wxCheckBox", 10682, "Create Correction DL Comparison")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(9, wxVERTICAL),
    Ctl("wxCheckBox", 10683, "Calculate Multicolor Profile Variants")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(10).Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),

    Box(10, wxVERTICAL),
    Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND, 15),
    Ctl("wxCheckBox", 10687, "Create Variant Profile Reports")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(11, wxHORIZONTAL),
    Ctl("wxCheckBox", 10684, "3CLR").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10685, "4CLR").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", 10686, "CMYKX").Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
};
} // namespace

// Each table is bound to the function that builds its page, and its sizer numbers are its own. The
// control ids are 10544 to 10561 for the data, 10562 to 10575 for reprofiling, 10576 to 10600 for
// the RGB settings and 10672 to 10689 for saving, besides the separator and rule ids taken from
// outside these ranges. Rows can be moved within a table without renumbering the controls, as long
// as each stays under the sizer it belongs to and the cells of a grid keep their order.
LAYOUT_FUNCTION(kTavikLayouts, TavikICCDataDialogFunc, kData)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCReprofilerDialogFunc, kReprofiler)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCRGBSettingsDialogFunc, kRGBSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikICCSaveDialogFunc, kSave)
