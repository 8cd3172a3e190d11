// Pages of the device-link workflow: the profiles pane, the rendering and exceptions tabs of
// the mode page, and the save page.
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Describes four pages of the device-link workflow as constant tables of rows, from which the
// functions at the end build the controls. A row such as Box or FlexGrid opens a numbered table,
// the rows after it are that table's contents, and Sub(n) places table n inside another. Helper
// functions return groups of rows for patterns that repeat, and Join strings them into one table.
// Publish passes out the address of one of the global sizer pointers, so code elsewhere can reach
// a group once its page has been built. Numbers, cell counts and row order must therefore agree
// within a page.
wxSizer* DLRenderingSizer = nullptr;
// Filled from table 11 of the Rendering tab, the "Corrections" group that holds the additional
// profile and the G7 check. It starts as null, so it has no group to offer before that tab is
// built.
wxSizer* DLCorrectionsSizer = nullptr;
// Belongs to the Exceptions tab, not to the Rendering tab like the two above: it is table 13, the
// "Highlights" group. The two tabs are built by separate functions, so one pointer being set says
// nothing about the other.
wxSizer* DLHighlightsSizer = nullptr;
// This pointer and the next three belong to the save page. No Publish row here names them: their
// addresses go to SavePageNameInColumn when kSave is put together. Like the others they refer to
// sizers that wxWidgets deletes with their window, so they must not be deleted through these
// pointers or used after the page is gone.
wxSizer* DLSavePageSizer = nullptr;
wxSizer* DLSaveNameSizer = nullptr;
wxSizer* DLFurtherProcessingRowSizer = nullptr;
wxSizer* DLFurtherProcessingSizer = nullptr;

namespace
{
// A profile's list, and in the next cell its colour space (tables first and first + 1).
constexpr auto ProfileCells(int first, int comboId, int spaceId)
{
    // The array type is deduced from the rows, so each expression must have the same type, and the
    // row count becomes part of the return type, which is why that is auto. One call uses up two
    // table numbers: ProfileCells(4, ...) yields tables 4 and 5, which the grid places as Sub(4)
    // in the middle column and Sub(5) in the right one. The caller has to keep first + 1 free.
    return std::array{
        Box(first, wxHORIZONTAL),
        ProfileCombo(comboId).Add(1, wxALIGN_CENTER | wxALL),

        Box(first + 1, wxHORIZONTAL),
        Ctl("wxStaticText", spaceId, "").Style(wxALIGN_CENTER).Add(1, wxALIGN_CENTER | wxALL),
    };
}

// Table 1 shares the width 1 : 5 : 1 between spacer, content and spacer, so of 700 pixels the
// content gets about 500. Table 3 has three columns and is filled row by row: its twelve cells
// make four rows, and a cell added or dropped shifts everything after it. Columns count from zero,
// so GrowCol(1) widens the middle one, with the lists. The two 10 by 10 spacers in the last row
// keep the status line, Sub(9), in that middle column. Tables 4 to 7 come from ProfileCells, hence
// the jump to 8 in the last array.
constexpr auto kProfiles = Join(
    std::array{
        Box(1, wxHORIZONTAL),
        Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
        Sub(2).Add(5, wxALIGN_CENTER),
        Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

        Box(2, wxVERTICAL),
        Spacer(20, 20).Add(0, wxALIGN_CENTER),
        Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

        // Rows: source profile, destination profile, mode, status.
        FlexGrid(3, 3, 0, 0).GrowCol(1),
        Ctl("wxStaticText", DLProfilesIds::SourceLabel, "Source-Profile:")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(4).Add(2, wxEXPAND),
        Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Ctl("wxStaticText", DLProfilesIds::DestinationLabel, "Destination-Profile:")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(6).Add(2, wxEXPAND),
        Sub(7).Add(0, wxEXPAND),
        Ctl("wxStaticText", DLProfilesIds::ModeLabel, "Mode:")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(8).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Ctl("wxButton", DLProfilesIds::EditButton, "Edit").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(9).Add(0, wxEXPAND | wxALL),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
    },
    ProfileCells(4, DLProfilesIds::SourceCombo, DLProfilesIds::SourceSpaceText),
    ProfileCells(6, DLProfilesIds::DestinationCombo, DLProfilesIds::DestinationSpaceText),
    std::array{
        Box(8, wxHORIZONTAL),
        Ctl("wxChoice", DLProfilesIds::ModeChoice).Size(100, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(9, wxHORIZONTAL),
        Ctl("wxStaticBitmap", DLProfilesIds::InfoIcon).Bitmap(0).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT),
        Ctl("wxStaticText", DLProfilesIds::InfoText, "").Add(1, wxALIGN_CENTER),
    });

// A plain array is enough, since no helper adds rows here. The settings in table 2 take the spare
// width, while the graph has proportion 0 and keeps its own. Table 8 has three columns and six
// cells: choice, slider and field, then label, Sub(9) and field. Sub(9) stacks the gray balance
// slider over table 10, whose two equal columns put "cooler" at the left end and "warmer" at the
// right, so the captions match a range of -10 to 10. Both horizontal lines use the same Separator
// id, so a search by that id cannot tell them apart.
constexpr LayoutRow kRendering[] = {
    Box(1, wxHORIZONTAL),
    Sub(2).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("VDwxGraphPane", DLRenderingIds::GraphPane)
        .Size(500, 300)
        .Endpoint(0)
        .Asserted("item35")
        .Add(0, wxALIGN_CENTER | wxALL, 10),

    Box(2, wxVERTICAL),
    Sub(3).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),
    Sub(11).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(3, wxVERTICAL, "Rendering method").Publish(&DLRenderingSizer),
    Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    HorizontalLine(TavikSharedIds::Separator).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxTOP),
    Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

    Box(4, wxHORIZONTAL),
    Ctl("wxStaticText", DLRenderingIds::ModeLabel, "Mode:").Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxChoice", DLRenderingIds::ModeChoice).Size(100, -1).Add(1, wxALIGN_CENTER | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxChoice", DLRenderingIds::Intent1Choice)
        .Size(200, -1)
        .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", DLRenderingIds::Intent2Choice).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(6, 3, 0, 0).GrowCol(1),
    Ctl("wxStaticText", DLRenderingIds::MergeLabel, "Merge:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Slider(DLRenderingIds::MergeSlider, 0, 100).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    ValueField(DLRenderingIds::MergeField).Add(0, wxALIGN_CENTER | wxALL),

    Box(7, wxVERTICAL),
    Ctl("wxStaticText", DLRenderingIds::AdvancedTitle, "Advanced Rendering Options")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

    FlexGrid(8, 3, 0, 0).GrowCol(1),
    Ctl("wxChoice", DLRenderingIds::AdvancedChoice).Size(100, -1).Add(0, wxALIGN_CENTER | wxALL),
    Slider(DLRenderingIds::AdvancedSlider, -20, 20).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    ValueField(DLRenderingIds::AdvancedField).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticText", DLRenderingIds::GrayBalanceLabel, "Gray Balance:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxEXPAND | wxALL),
    Sub(9).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    ValueField(DLRenderingIds::GrayBalanceField).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),

    Box(9, wxVERTICAL),
    Slider(DLRenderingIds::GrayBalanceSlider, -10, 10).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),

    Grid(10, 2, 0, 0),
    Ctl("wxStaticText", DLRenderingIds::CoolerLabel, "cooler")
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT),
    Ctl("wxStaticText", DLRenderingIds::WarmerLabel, "warmer")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT),

    StaticBox(11, wxVERTICAL, "Corrections").Publish(&DLCorrectionsSizer),
    Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
    HorizontalLine(TavikSharedIds::Separator).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxCheckBox", DLRenderingIds::G7Check, "G7 Correction").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(12, wxVERTICAL),
    Ctl("wxStaticText", DLRenderingIds::AdditionalProfileLabel, "Additional Profile")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    ProfileCombo(DLRenderingIds::AdditionalProfileCombo).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
};

// The primaries or secondaries that an exception keeps pure, side by side (table `table`).
constexpr auto ColourChecks(int table, int id1, const char* name1, int id2, const char* name2, int id3,
                            const char* name3)
{
    // Always gives four rows, the box and three checks, and uses up just the one table number
    // passed in. Each id is followed by its own caption; a swapped pair of ids would still compile
    // but put the wrong caption on a check. The arguments must be compile-time constants, because
    // the result goes into the constexpr kExceptions.
    return std::array{
        Box(table, wxHORIZONTAL),
        Ctl("wxCheckBox", id1, name1).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxCheckBox", id2, name2).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxCheckBox", id3, name3).Add(0, wxALIGN_CENTER | wxALL),
    };
}

// Table 6 fills two columns row by row. Its fifteen cells make eight rows, the last with only
// "400% Black to Black" in it. Sub(7) and Sub(10), cells nine and ten, share the fifth row. Table
// 7 is the taller, as it also holds "Preserve TVI", so Sub(10) is added without alignment flags
// and stays at the top, level with "Pure Primaries". wxRB_GROUP on Automatic starts the radio
// group that Custom joins by following it, so their order matters. The ColourChecks calls stand
// between the arrays to supply tables 9 and 11.
constexpr auto kExceptions = Join(
    std::array{
        Box(1, wxHORIZONTAL),
        Sub(2).Add(1, wxALIGN_CENTER_VERTICAL),

        Box(2, wxHORIZONTAL),
        Sub(3).Add(1, wxALIGN_CENTER),
        Sub(15).Add(0, wxALIGN_CENTER | wxALL, 15),

        Box(3, wxVERTICAL),
        Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(13).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

        StaticBox(4, wxVERTICAL, ""),
        Sub(5).Add(0, wxALIGN_CENTER_VERTICAL),
        HorizontalLine(TavikSharedIds::GroupSeparator).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
        HorizontalLine(TavikSharedIds::GroupSeparator).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        Box(5, wxHORIZONTAL),
        Ctl("wxStaticText", DLExceptionsIds::ModeLabel, "Mode:").Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxRadioButton", DLExceptionsIds::AutomaticRadio, "Automatic")
            .Style(wxRB_GROUP)
            .Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxRadioButton", DLExceptionsIds::CustomRadio, "Custom").Add(0, wxALIGN_CENTER | wxALL),

        FlexGrid(6, 2, 0, 0).GrowCol(0).GrowCol(1),
        Ctl("wxCheckBox", DLExceptionsIds::TriplexCheck, "Triplex").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::DuplexCheck, "Duplex").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::GrayCheck, "Gray").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::Black100Check, "100% Black")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::CMY100Check, "100% C,M,Y").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::RGB100Check, "100% R,G,B").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::MaxCMYCheck, "Max. C,M,Y").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::MaxRGBCheck, "Max. R,G,B").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(7).Add(0, wxALIGN_CENTER_VERTICAL),
        Sub(10).Add(0, 0),
        Ctl("wxCheckBox", DLExceptionsIds::BlackOverprintCheck, "Black Overprint")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::WhiteCheck, "White").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::Black400Check, "400% Black")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::BorderClippingCheck, "1% Border Clipping")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLExceptionsIds::Black400ToBlackCheck, "400% Black to Black")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(7, wxVERTICAL),
        Ctl("wxCheckBox", DLExceptionsIds::PurePrimariesCheck, "Pure Primaries")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
        Sub(8).Add(0, wxALIGN_CENTER | wxLEFT, 20),

        Box(8, wxVERTICAL),
        Sub(9).Add(0, wxALIGN_CENTER_VERTICAL),
        Ctl("wxCheckBox", DLExceptionsIds::PreserveTVICheck, "Preserve TVI")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
    },
    ColourChecks(9, DLExceptionsIds::PrimaryCCheck, "C", DLExceptionsIds::PrimaryMCheck, "M",
                 DLExceptionsIds::PrimaryYCheck, "Y"),
    std::array{
        Box(10, wxVERTICAL),
        Ctl("wxCheckBox", DLExceptionsIds::PureSecondariesCheck, "Pure Secondaries")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
        Sub(11).Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20),
    },
    ColourChecks(11, DLExceptionsIds::SecondaryMYCheck, "MY", DLExceptionsIds::SecondaryCYCheck, "CY",
                 DLExceptionsIds::SecondaryCMCheck, "CM"),
    std::array{
        Box(12, wxHORIZONTAL),
        Ctl("wxStaticText", DLExceptionsIds::RangeLabel, "Range:")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
        Slider(DLExceptionsIds::RangeSlider, 0, 100)
            .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
        ValueField(DLExceptionsIds::RangeField).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),

        StaticBox(13, wxHORIZONTAL, "Highlights").Publish(&DLHighlightsSizer),
        Sub(14).Add(1, wxALIGN_CENTER),

        Box(14, wxHORIZONTAL),
        Ctl("wxChoice", DLExceptionsIds::HighlightsChoice).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxSpinCtrl", DLExceptionsIds::HighlightsSpin, "1")
            .Size(100, -1)
            .Style(0)
            .Range(1, 20)
            .Value(1)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT),

        Box(15, wxVERTICAL),
        Ctl("wxStaticText", DLExceptionsIds::PatchesLabel, "")
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        // Added with no border side: its border of 20 applies nowhere.
        Ctl("VDwxColorPatchesExPane", DLExceptionsIds::PatchesPane)
            .Size(360, 360)
            .Style(0)
            .Endpoint(-1)
            .Asserted("item50")
            .Add(0, wxALIGN_CENTER_VERTICAL, 20),
    });

// A namespace cannot be passed to a function, so a macro gathers the page's ids into an object.
// That object is constexpr because kSave, itself a constant, is built from it.
constexpr SaveIds kSaveIds = SAVE_IDS(DLSaveIds);

// The four sizer addresses are matched by position: page, name, further-processing row, further
// processing. They have the same type, so the compiler would not notice two of them swapped, and
// page logic would then work on the wrong group. The four checks specific to this page are passed
// by name to ProfileSaveChecks, whose rows are joined after those of the common save page.
constexpr auto kSave =
    Join(SavePageNameInColumn(kSaveIds, {&DLSavePageSizer, &DLSaveNameSizer, &DLFurtherProcessingRowSizer,
                                         &DLFurtherProcessingSizer}),
         ProfileSaveChecks(DLSaveIds::ProfileReportCheck, DLSaveIds::ReprofilerReportCheck,
                           DLSaveIds::PreviewProfileCheck, DLSaveIds::EmbedProfilesCheck));
} // namespace

// These stand outside the unnamed namespace because other source files need the names: the
// notebook of the mode page lists the 2a and 2b functions as its Rendering and Exceptions tabs.
// Each line ties one function to one table, which must already be defined above it. Changing a
// function name here means changing it wherever it is listed as a tab.
LAYOUT_FUNCTION(kTavikLayouts, TavikDLProfilesDialogFunc, kProfiles)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomMode2aDialogFunc, kRendering)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomMode2bDialogFunc, kExceptions)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLSaveDialogFunc, kSave)
