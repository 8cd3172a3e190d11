// Pages of the ink-saving workflow: the profile and mode page, the mode settings page with its
// preview chart, and the save page.
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_SIIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Builds the three pages of the ink-saving workflow from constant tables; the main window's page
// list holds the resulting functions at indexes 12 to 14. The profile page is written out in full,
// while the mode and save pages join shared fragments with rows of their own. The globals connect
// the pages with other code: the tables keep their addresses, the colour is read from here when
// the mode page is built, and the sizer pointers are filled through Publish or the save fragment.
// Until its page has been built, a sizer pointer is null.
wxColour SILineColour(0, 0, 0);

// The frame "Total Amount of Colour", table 6 of the mode page, with the black point choice, the
// ink limit and its note. Like the other pointers here it doesn't own the sizer, which belongs to
// the page's sizer tree and goes with it.
wxSizer* SITACGroupSizer = nullptr;
wxSizer* SIInkSaveGroupSizer = nullptr;
// The "Exceptions" frame, table 13. It takes in both the grid of four check boxes and the row with
// the custom check box and its button.
wxSizer* SIExceptionsGroupSizer = nullptr;
// Table 20, the whole chart column: hiding it takes away the preview and both note lines together
// and leaves the settings column.
wxSizer* SIGraphRowSizer = nullptr;
wxSizer* SISaveRootSizer = nullptr;
wxSizer* SISaveFollowupRowSizer = nullptr;
wxSizer* SISaveFollowupGroupSizer = nullptr;

namespace
{
// The spacers and the form share the width 1 : 5 : 1, so of 700 pixels the form gets about 500 and
// stays in the middle as the window grows. Grid 2 has two columns and four items: the profile
// label and combo box, then the mode label and table 3, which puts the choice and its button into
// a single cell. The mode choice has no entries here and stays empty until other code adds them.
constexpr LayoutRow kProfiles[] = {
    Box(1, wxHORIZONTAL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
    Sub(2).Add(5, wxALIGN_CENTER_VERTICAL | wxALL),
    Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

    FlexGrid(2, 2, 0, 0).GrowCol(1),
    Ctl("wxStaticText", SIProfilesIds::ProfileLabel, "Printer-Profile:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    ProfileCombo(SIProfilesIds::ProfileCombo).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticText", SIProfilesIds::ModeLabel, "Mode:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
    Sub(3).Add(0, wxEXPAND),

    Box(3, wxHORIZONTAL),
    Ctl("wxChoice", SIProfilesIds::ModeChoice).Size(100, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", SIProfilesIds::EditModeButton, "Edit").Add(0, wxALIGN_CENTER | wxALL),
};

// With one major dimension and wxRA_SPECIFY_ROWS the radio box has a single row, so the two
// methods stand side by side; index 0 is "Standard".
const char* const kMethods[] = {"Standard", "Advanced", nullptr};
// Selection indexes follow this order: 0 "Auto", 1 "Custom", 2 "Profile".
const char* const kBlackPoints[] = {"Auto", "Custom", "Profile", nullptr};

// The order of the joined parts matters, because a row goes into the table opened last: the shared
// check box must directly follow ModeRow to land in its row. The Sub(4) given to ModePage is where
// the frame opened below is put, and the tables added here count from 4. Grid 10 has three columns
// and twelve items, so four rows of label, slider and field; Table 11 stands in for the tolerance
// slider's cell to make room for the two end labels. The column is as wide as its widest cell, so
// the 300 of the first slider widens all four.
constexpr auto kMode = Join(
    ModePage(TavikSharedIds::ColourRule, &SILineColour, &LayoutGrey, "item10",
             Sub(4).Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL)),
    ModeRow(SIModeIds::ModeLabel, SIModeIds::ModeChoice, SIModeIds::RenameButton, SIModeIds::DeleteButton,
            wxALIGN_CENTER_VERTICAL | wxALL),
    std::array{
        Ctl("wxCheckBox", SIModeIds::SharedCheck, "Morvex").Add(0, wxALIGN_CENTER | wxALL),

        // The settings column and the chart column in one unlabelled frame.
        StaticBox(4, wxHORIZONTAL, ""),
        Sub(5).Add(1, wxALIGN_CENTER),
        Sub(20).Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL),

        Box(5, wxVERTICAL),
        Ctl("wxRadioBox", SIModeIds::MethodRadioBox, "Method")
            .Choices(kMethods)
            .MajorDimension(1)
            .Style(wxRA_SPECIFY_ROWS)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
        Sub(9).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP),
        Sub(13).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

        StaticBox(6, wxVERTICAL, "Total Amount of Colour").Publish(&SITACGroupSizer),
        Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        FlexGrid(7, 2, 0, 0).GrowCol(1),
        Ctl("wxStaticText", SIModeIds::BlackPointLabel, "Black-Point:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM),
        Ctl("wxChoice", SIModeIds::BlackPointChoice)
            .Choices(kBlackPoints)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
        Ctl("wxStaticText", SIModeIds::MaxInkLabel, "Max-Ink:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        // The note sits under the slider, in the second column.
        Spacer(10, 10).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxStaticText", SIModeIds::MaxInkNote, "-").Size(170, -1).Add(0, wxEXPAND | wxLEFT, 10),

        Box(8, wxHORIZONTAL),
        Ctl("wxSlider", SIModeIds::MaxInkSlider)
            .Size(100, -1)
            .Range(100, 400)
            .Value(0)
            .Add(1, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),
        Ctl("wxTextCtrl", SIModeIds::MaxInkField, "")
            .Size(40, -1)
            .Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),

        StaticBox(9, wxVERTICAL, "Ink-Saving").Publish(&SIInkSaveGroupSizer),
        Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        // Rows of label, slider and number field.
        FlexGrid(10, 3, 0, 0).GrowCol(1),
        Ctl("wxStaticText", SIModeIds::InkSavingLabel, "Ink-Saving:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Slider(SIModeIds::InkSavingSlider, 0, 100, 300).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        ValueField(SIModeIds::InkSavingField).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxStaticText", SIModeIds::BlackStartLabel, "Black-Start:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Slider(SIModeIds::BlackStartSlider, 0, 100, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        ValueField(SIModeIds::BlackStartField).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxStaticText", SIModeIds::BlackWidthLabel, "Black-Width:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Slider(SIModeIds::BlackWidthSlider, 0, 100, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        ValueField(SIModeIds::BlackWidthField).Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxStaticText", SIModeIds::ToleranceLabel, "Tolerance:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_RIGHT | wxALL),
        Sub(11).Add(0, wxEXPAND),
        ValueField(SIModeIds::ToleranceField).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),

        // The tolerance slider with a label under each end.
        Box(11, wxVERTICAL),
        Slider(SIModeIds::ToleranceSlider, 0, 10, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(12).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT),

        Grid(12, 2, 0, 0),
        Ctl("wxStaticText", SIModeIds::ToleranceLowLabel, "more accurate")
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT),
        Ctl("wxStaticText", SIModeIds::ToleranceHighLabel, "more savings")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT),

        StaticBox(13, wxVERTICAL, "Exceptions").Publish(&SIExceptionsGroupSizer),
        Sub(14).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(15).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Grid(14, 2, 0, 0),
        Ctl("wxCheckBox", SIModeIds::Preserve0BlackCheck, "Preserve 0% Black")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", SIModeIds::PreserveSecondariesCheck, "Preserve Secondaries")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", SIModeIds::PreserveSkinTonesCheck, "Preserve Skin Tones")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", SIModeIds::AvoidDotOnDotCheck, "Avoid Dot-on-Dot")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(15, wxHORIZONTAL),
        Ctl("wxCheckBox", SIModeIds::CustomExceptionsCheck, "Custom").Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxButton", SIModeIds::CustomExceptionsEditButton, "Edit...").Add(0, wxALIGN_CENTER | wxALL),

        // The chart column: the preview and two note lines under it.
        Box(20, wxHORIZONTAL).Publish(&SIGraphRowSizer),
        Sub(21).Add(0, wxALIGN_CENTER | wxALL, 15),

        Box(21, wxVERTICAL),
        Ctl("VDwxGraphPane", SIModeIds::PreviewGraph)
            .Size(400, 400)
            .Endpoint(0)
            .Asserted("item60")
            .Add(0, wxALIGN_CENTER),
        Sub(22).Add(2, wxALIGN_CENTER | wxTOP),
        Sub(23).Add(2, wxALIGN_CENTER | wxTOP),

        Box(22, wxHORIZONTAL),
        Ctl("wxStaticBitmap", SIModeIds::Note1Icon).Bitmap(0).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
        Ctl("wxStaticText", SIModeIds::Note1Text, "").Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

        Box(23, wxHORIZONTAL),
        Ctl("wxStaticBitmap", SIModeIds::Note2Icon).Bitmap(0).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
        Ctl("wxStaticText", SIModeIds::Note2Text, "").Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
    });

// SAVE_IDS is a macro because C++ can't pass a namespace as an argument; it gathers the page's ids
// into one value for SavePage.
constexpr SaveIds kSaveIds = SAVE_IDS(SISaveIds);

// The name field takes the width the grid's column gives it.
constexpr SaveLook kSaveLook =
    SaveLook()
        .Column(wxALIGN_CENTER | wxALL, 0)
        .ChoiceCells(wxEXPAND | wxALIGN_CENTER_VERTICAL)
        .Gap(Spacer(20, 20).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL))
        .FurtherCell(wxEXPAND | wxALIGN_CENTER_VERTICAL)
        .NameField(-1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL)
        .FurtherRow(wxEXPAND | wxALL, wxALIGN_CENTER | wxALL);

// The pointers are matched by position, and the nullptr in second place means that this page
// publishes no sizer for that part. Both check boxes come after SavePage so that they join the
// table it opened last, with the report above or before the embedding option as listed.
constexpr auto kSave =
    Join(SavePage(kSaveIds, {&SISaveRootSizer, nullptr, &SISaveFollowupRowSizer, &SISaveFollowupGroupSizer},
                  kSaveLook),
         SaveCheck(SISaveIds::ProfileReportCheck, "Create Profile Report"),
         SaveCheck(SISaveIds::EmbedProfilesCheck, "Embed profiles"));
} // namespace

// These functions need external linkage: the page list in the main window's layout refers to all
// three by name.
LAYOUT_FUNCTION(kTavikLayouts, TavikSIProfilesDialogFunc, kProfiles)
LAYOUT_FUNCTION(kTavikLayouts, TavikSIModeDialogFunc, kMode)
LAYOUT_FUNCTION(kTavikLayouts, TavikSISaveDialogFunc, kSave)
