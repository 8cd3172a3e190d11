// Pages of the edited-link workflow: the mode page with its two panels and the three source
// panes, the settings page and the save page.
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Each page is a constexpr array of layout rows: a Box, Grid, FlexGrid or StaticBox row opens a
// numbered table, the rows after it are its items, and Sub(n) places table n among them.
// LAYOUT_FUNCTION at the end turns each array into a function that builds the controls. The mode
// page's splitter names two of those functions as its panes, and the select pane holds the panels
// for the three source layouts. Publish gives the row the address of one of these globals, through
// which the page logic reaches a sizer. They are null until their page is built.
wxSizer* ELModePageSizer = nullptr;
wxSizer* ELModeWorkflowSizer = nullptr;
wxSizer* ELModeSplitterSizer = nullptr;
wxSizer* ELEditorSizer = nullptr;
wxSizer* ELEditSizer = nullptr;
wxSizer* ELEditInfoSizer = nullptr;
wxSizer* ELPreviewSizer = nullptr;

// The boxes of the three source panes, handed to StartBox as its publish argument, and two inner
// sizers of the from-image pane: the description texts (table 15) and the row with the open button
// (table 16). wxWidgets deletes a sizer along with the window or parent sizer that holds it, so
// these pointers own nothing and must not be used once the pane is destroyed.
wxSizer* ELCreateNewSizer = nullptr;
wxSizer* ELExistingSizer = nullptr;
wxSizer* ELFromImageSizer = nullptr;
wxSizer* ELFromImageInfoSizer = nullptr;
wxSizer* ELFromImageOpenSizer = nullptr;

// Parts of the settings page: the whole left column (table 8), three titled boxes inside it
// (tables 9, 18 and 27) and the right column with the patches (table 35). ELExceptionsSizer is the
// box with the purify check boxes and the range slider. Hiding or laying out ELSettingsLeftSizer
// affects the three boxes too, as they are nested in it.
wxSizer* ELSettingsLeftSizer = nullptr;
wxSizer* ELPatchInfoSizer = nullptr;
wxSizer* ELInformationSizer = nullptr;
wxSizer* ELExceptionsSizer = nullptr;
wxSizer* ELPatchesSizer = nullptr;

// Handed to SavePage as a list whose order decides which pointer gets which sizer. All have the
// same type, so the compiler can't notice two swapped entries.
wxSizer* ELSavePageSizer = nullptr;
wxSizer* ELFurtherProcessingRowSizer = nullptr;
wxSizer* ELFurtherProcessingSizer = nullptr;

namespace
{
// Picture numbers for Bitmap(). The blank picture holds the icon's place in rows that have none,
// so that their buttons start to the right of the icon column. ExistingIcon, FromImageIcon and
// EditIcon also start blank but have ids of their own, so each can be found and given another
// picture; the StepBlank controls share one id and cannot be told apart by it.
constexpr int kInformationPicture = 6;
constexpr int kBlankPicture = 0;

// Two 20-pixel spacers frame the content column, which alone has proportion 1: in a page 1000
// pixels wide it gets 960, less the borders. Inside it the workflow box has proportion 0 and the
// splitter 1, so all extra height goes to the splitter. wxRB_GROUP on the first radio button
// starts the group, and the two after it join it because they follow without that style; a button
// inserted before it would fall outside the group. The pane functions are defined only at the end,
// so their declarations must come from the includes.
constexpr LayoutRow kMode[] = {
    Box(1, wxHORIZONTAL).Publish(&ELModePageSizer),
    Spacer(20, 20).Add(0, wxALL | wxALIGN_CENTER),
    Sub(2).Add(1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
    Spacer(20, 20).Add(0, wxALL | wxALIGN_CENTER),

    Box(2, wxVERTICAL),
    Sub(3).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(5).Add(1, wxEXPAND),

    StaticBox(3, wxVERTICAL, "Select your editing workflow").Publish(&ELModeWorkflowSizer),
    Sub(4).Add(0, wxALIGN_CENTER),

    // One row; the column count follows the items.
    Grid(4, 0, 0, 0).Rows(1),
    Ctl("wxRadioButton", ELModeIds::CreateNewRadio, "Create new DeviceLink")
        .Style(wxRB_GROUP)
        .Checked()
        .Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxRadioButton", ELModeIds::ModifyExistingRadio, "Modify existing DeviceLink")
        .Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxRadioButton", ELModeIds::FromImageRadio, "Create DeviceLink from edited image")
        .Add(0, wxALL | wxALIGN_CENTER),

    Box(5, wxHORIZONTAL).Publish(&ELModeSplitterSizer),
    Ctl("wxSplitterWindow", ELModeIds::Splitter)
        .Size(200, 160)
        .Style(wxSP_3DSASH | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN)
        .Panes(TavikELModeSelectDialogFunc, TavikELModePreviewDialogFunc, 200)
        .Add(1, wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
};

// The left pane of the splitter. The column (table 8) stacks the three source panels, the two step
// boxes and the closing note, all with proportion 0, so each keeps its natural height. A wxWidgets
// sizer gives a hidden window no room, so a panel that is hidden leaves no gap above step 2.
// StepIcon and StepBlank occur more than once here, and a search by id would find just one of
// them. With wxST_NO_AUTORESIZE a label keeps the width its sizer gave it when the text changes,
// so a longer text needs a new layout or wrapping to show in full.
constexpr LayoutRow kModeSelect[] = {
    Box(6, wxVERTICAL),
    Sub(7).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(7, wxHORIZONTAL),
    Sub(8).Add(1, wxEXPAND),

    Box(8, wxVERTICAL),
    // Empty panels that receive the three source panes.
    Ctl("wxPanel", ELModeIds::CreateNewPanel).Style(0).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxPanel", ELModeIds::ExistingPanel).Style(0).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxPanel", ELModeIds::FromImagePanel).Style(0).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(9).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(14).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(19).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    StaticBox(9, wxVERTICAL, "2. Select your image editing software").Publish(&ELEditorSizer),
    Sub(10).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(12).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(10, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELModeIds::StepIcon).Bitmap(kInformationPicture).Add(0, wxALL | wxALIGN_CENTER),
    Sub(11).Add(0, wxEXPAND),

    Box(11, wxHORIZONTAL),
    Ctl("wxStaticText", ELModeIds::SelectAppText,
        "Select an image editing application of your choice for modifying the image.")
        .Add(1, wxALL | wxALIGN_CENTER),

    Box(12, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELModeIds::StepBlank).Bitmap(kBlankPicture).Add(0, wxALL | wxALIGN_CENTER),
    Sub(13).Add(1, wxALIGN_CENTER_VERTICAL),

    Box(13, wxHORIZONTAL),
    Ctl("wxButton", ELModeIds::SelectAppButton, "Select...").Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxStaticText", ELModeIds::SelectAppName, "...")
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxALL | wxALIGN_CENTER),

    StaticBox(14, wxVERTICAL, "3. Make and manage your edits").Publish(&ELEditSizer),
    Sub(15).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(17).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(15, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELModeIds::StepIcon)
        .Bitmap(kInformationPicture)
        .Add(0, wxALL | wxALIGN_CENTER_HORIZONTAL),
    Sub(16).Add(1, wxALIGN_CENTER_HORIZONTAL),

    Box(16, wxVERTICAL).Publish(&ELEditInfoSizer),
    Ctl("wxStaticText", ELModeIds::OpenImageText, "Open the image for editing in selected application.")
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    // Starts as the name of the string key whose text later fills it.
    Ctl("wxStaticText", ELModeIds::OpenImageInfoText, "ELOpenSelectImageInfo2Text")
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(17, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELModeIds::StepBlank).Bitmap(kBlankPicture).Add(0, wxALL | wxALIGN_CENTER),
    Sub(18).Add(1, 0),

    Box(18, wxHORIZONTAL),
    Ctl("wxButton", ELModeIds::EditButton, "Edit...").Add(0, wxALL | wxALIGN_CENTER),
    Ctl("wxStaticText", ELModeIds::EditText, "").Add(1, wxALL | wxALIGN_CENTER),
    Ctl("VDwxBitmapButton", ELModeIds::EditInfoButton)
        .Size(24, 24)
        .Bitmap(9)
        .Asserted("item29")
        .Add(0, wxALIGN_CENTER),

    Box(19, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELModeIds::EditIcon)
        .Bitmap(kBlankPicture)
        .Add(0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", ELModeIds::EditInfoText, "").Style(wxST_NO_AUTORESIZE).Add(1, wxALL | wxALIGN_CENTER),
};

// The right pane of the splitter. The image pane has proportion 1 in both its sizers and takes the
// spare room, while the name below keeps the height of its text. The name is centred by three
// settings together: wxEXPAND gives the label the full width, wxST_NO_AUTORESIZE keeps that width
// when the text changes, and wxALIGN_CENTRE centres the text within it. Without the first two the
// label could shrink to its text and there would be nothing to centre in.
constexpr LayoutRow kModePreview[] = {
    Box(20, wxVERTICAL),
    Sub(21).Add(1, wxALL | wxEXPAND),

    StaticBox(21, wxVERTICAL, "Selected image").Publish(&ELPreviewSizer),
    Sub(22).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxStaticText", ELModeIds::ImageNameText, "LoadedImageName.dummy")
        .Style(wxALIGN_CENTRE | wxST_NO_AUTORESIZE)
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(22, wxHORIZONTAL),
    Ctl("VDwxImagePane", ELModeIds::ImagePane)
        .Size(300, 400)
        .Style(wxBORDER_SUNKEN)
        .Endpoint(0)
        .Asserted("item4")
        .Add(1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
};

// Entries of the colour space choice, ended by nullptr, so a new one goes before it. A wxChoice
// counts from 0, which makes CMYK 0, RGB 1, GRAY 2 and LAB 3; code that works with the selected
// index depends on this order.
const char* const kColourSpaces[] = {"CMYK", "RGB", "GRAY", "LAB", nullptr};

// A way to start a link: its titled box, which the page keeps, filling the panel (tables first
// and first + 1; the box's items follow).
constexpr auto StartBox(int first, const char* title, wxSizer** publish, int proportion)
{
    // The title box comes last and stays open, so the rows a caller joins on become its items. The
    // caller's own tables therefore start at first + 2: StartBox(6, ...) makes tables 6 and 7, and
    // kExisting goes on with 8. A proportion of 1 lets the box fill the panel's height, and 0
    // keeps it as high as its content; wxEXPAND gives it the full width either way. The publish
    // address must be that of a global, or the array could not be a constant.
    return std::array{
        Box(first, wxVERTICAL),
        Sub(first + 1).Add(proportion, wxALL | wxEXPAND),
        StaticBox(first + 1, wxVERTICAL, title).Publish(publish),
    };
}

// The information icon that leads each way's description.
constexpr LayoutRow kStepIcon = Ctl("wxStaticBitmap", ELModeIds::StepIcon)
                                    .Bitmap(kInformationPicture)
                                    .Add(0, wxALL | wxALIGN_CENTER_HORIZONTAL);

// Tables 1 and 2 come from StartBox; the rest are 3 to 5. Sub(3) is the only item of the titled
// box, and table 3 sets the icon beside table 4, which stacks the description over the colour
// space row. Table numbers count only within one array: kMode also starts at 1 without a clash.
// The array is declared auto because its length is the sum of the joined parts.
constexpr auto kCreateNew =
    Join(StartBox(1, "1. Create new DeviceLink", &ELCreateNewSizer, 1),
         std::array{
             Sub(3).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),

             Box(3, wxHORIZONTAL),
             kStepIcon,
             // The description takes the group's width, to which the page wraps it.
             Sub(4).Add(1, wxALIGN_CENTER),

             Box(4, wxVERTICAL),
             Ctl("wxStaticText", ELModeIds::CreateNewText,
                 "Creates a completely new DeviceLink in the chosen color space.")
                 .Add(1, wxALL | wxEXPAND),
             Sub(5).Add(0, wxEXPAND),

             Box(5, wxHORIZONTAL),
             Ctl("wxStaticText", ELModeIds::ColorSpaceLabel, "Color Space:").Add(0, wxALL | wxALIGN_CENTER),
             Ctl("wxChoice", ELModeIds::ColorSpaceChoice)
                 .Choices(kColourSpaces)
                 .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
         });

// Tables 6 and 7 come from StartBox, the rest are 8 to 11. The first row pairs the icon with the
// description; the second pairs a picture that starts blank with the combo box, which takes the
// remaining width. The layout gives the combo box no entries, so the page has to fill it. Its
// style has wxCB_DROPDOWN without wxCB_READONLY, which in wxWidgets leaves the text open to
// typing, so the text need not match an entry.
constexpr auto kExisting = Join(
    StartBox(6, "1. Modify existing DeviceLink", &ELExistingSizer, 1),
    std::array{
        Sub(8).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(10).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

        Box(8, wxHORIZONTAL),
        kStepIcon,
        Sub(9).Add(1, 0),

        Box(9, wxHORIZONTAL),
        Ctl("wxStaticText", ELModeIds::ExistingText, "Modifies an existing DeviceLink")
            .Add(1, wxALL | wxALIGN_CENTER),

        Box(10, wxHORIZONTAL),
        Ctl("wxStaticBitmap", ELModeIds::ExistingIcon).Bitmap(kBlankPicture).Add(0, wxALL | wxALIGN_CENTER),
        Sub(11).Add(1, wxEXPAND),

        Box(11, wxHORIZONTAL),
        Ctl("VDwxFilteredComboBox", ELModeIds::ExistingCombo, "")
            .Style(wxCB_DROPDOWN)
            .Add(1, wxALL | wxALIGN_CENTER),
    });

// Tables 12 and 13 come from StartBox, the rest are 14 to 18. The box has proportion 0 here,
// unlike in the other two panes, so it is only as high as its content, and the proportion 1 of
// table 16 finds no spare height to take. When a text grows to more lines, the pane must be laid
// out again for the box to grow with it. The picture in table 17 stands beside the button and its
// text, which table 18 stacks.
constexpr auto kFromImage = Join(
    StartBox(12, "1. Create DeviceLink from edited image", &ELFromImageSizer, 0),
    std::array{
        Sub(14).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
        Sub(16).Add(1, wxEXPAND),

        Box(14, wxHORIZONTAL),
        kStepIcon,
        Sub(15).Add(1, wxALIGN_CENTER_HORIZONTAL),

        Box(15, wxVERTICAL).Publish(&ELFromImageInfoSizer),
        Ctl("wxStaticText", ELModeIds::FromImageText,
            "Directly creates a new DeviceLink with an already modified image")
            .Style(wxST_NO_AUTORESIZE)
            .Add(0, wxALL | wxEXPAND),
        // Starts as the name of the string key whose text later fills it.
        Ctl("wxStaticText", ELModeIds::FromImageInfoText, "ELDLFromImageInfo2Text")
            .Style(wxST_NO_AUTORESIZE)
            .Add(0, wxALL | wxEXPAND),

        Box(16, wxHORIZONTAL).Publish(&ELFromImageOpenSizer),
        Sub(17).Add(0, wxALIGN_CENTER),
        Sub(18).Add(1, wxALIGN_CENTER_HORIZONTAL | wxEXPAND),

        Box(17, wxVERTICAL),
        Ctl("wxStaticBitmap", ELModeIds::FromImageIcon).Bitmap(kBlankPicture).Add(0, wxALL | wxALIGN_CENTER),

        Box(18, wxVERTICAL),
        Ctl("wxButton", ELModeIds::OpenEditedButton, "Open edited image")
            .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
        Ctl("wxStaticText", ELModeIds::OpenEditedText, "")
            .Style(wxST_NO_AUTORESIZE)
            .Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    });

// From top to bottom: note, profile row, then two columns, of which the right one with the patches
// takes the spare width. Flex grids fill row by row, so the order of the items decides their
// cells. In table 10 the spacer fills the cell below the swatch; without it the colour difference
// would slide from the third column to the second. In table 19 each label or icon must be followed
// by its value. The purify title and its toggle button are in table 26, outside the published box
// 27, so they stay visible when that box is hidden.
constexpr LayoutRow kSettings[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    HorizontalLine(TavikSharedIds::Separator).Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(3).Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    HorizontalLine(TavikSharedIds::Separator).Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(7).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(2, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELSettingsIds::HeadIcon)
        .Bitmap(kInformationPicture)
        .Add(0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", ELSettingsIds::NoteText,
        "Please note that colors are extracted from the edited image and display here...")
        .Add(1, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER),

    Box(3, wxVERTICAL),
    Sub(4).Add(0, wxEXPAND),

    FlexGrid(4, 4, 0, 0).GrowCol(1).GrowCol(3),
    Ctl("wxStaticText", ELSettingsIds::SourceLabel, "Source Profile:")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Sub(5).Add(0, wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::TargetLabel, "Target Profile:")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Sub(6).Add(0, wxEXPAND),

    Box(5, wxHORIZONTAL),
    ProfileCombo(ELSettingsIds::SourceCombo).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(6, wxHORIZONTAL),
    ProfileCombo(ELSettingsIds::TargetCombo).Add(1, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(7, wxHORIZONTAL),
    Sub(8).Add(0, wxEXPAND),
    Ctl("wxStaticLine", TavikSharedIds::Separator)
        .Style(wxLI_VERTICAL)
        .Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(35).Add(1, wxEXPAND),

    Box(8, wxVERTICAL).Publish(&ELSettingsLeftSizer),
    Sub(9).Add(0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxEXPAND),
    Sub(18).Add(0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(24).Add(1, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    StaticBox(9, wxHORIZONTAL, "Patch Information").Publish(&ELPatchInfoSizer),
    Sub(10).Add(1, wxTOP | wxEXPAND),

    // Rows: source values, swatch, target values; patch counter, spacer, colour difference.
    FlexGrid(10, 3, 0, 0).GrowCol(0).GrowCol(2),
    Sub(11).Add(0, wxEXPAND),
    Ctl("VDwxColorPane", ELSettingsIds::Swatch)
        .Size(160, 160)
        .Colours(&LayoutGrey, &LayoutGrey)
        .Line(1, 0)
        .Asserted("item24")
        .Add(1, wxALL | wxALIGN_CENTER_VERTICAL),
    Sub(13).Add(0, wxEXPAND),
    Sub(16).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Spacer(10, 10).Add(0, wxALIGN_CENTER),
    Sub(17).Add(0, wxEXPAND),

    Box(11, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::SourceSpaceTitle, "Source Color Space").Add(0, wxALL),
    Sub(12).Add(0, wxEXPAND),

    Box(12, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::SourceSpaceName, "-").Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::SourceSpaceValue, "-\n")
        .Size(150, -1)
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),

    Box(13, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::TargetSpaceTitle, "Target Color Space").Add(0, wxALL | wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::BeforeEditingLabel, "Before Editing:")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),
    Sub(14).Add(0, wxEXPAND, 0),
    Ctl("wxStaticText", ELSettingsIds::AfterEditingLabel, "After Editing:")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),
    Sub(15).Add(0, wxEXPAND, 0),

    Box(14, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::BeforeEditingName, "-").Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::BeforeEditingValue, "-\n")
        .Size(250, -1)
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),

    Box(15, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::AfterEditingName, "-").Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::AfterEditingValue, "-\n")
        .Size(150, -1)
        .Style(wxST_NO_AUTORESIZE)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),

    Box(16, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::PatchLabel, "Patch:")
        .Add(0, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Ctl("wxStaticText", ELSettingsIds::PatchCounter, "0 / 0").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(17, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::DeltaELabel, "deltaE2000 = ")
        .Add(0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER),
    Ctl("wxStaticText", ELSettingsIds::DeltaEValue, "").Add(1, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER),

    StaticBox(18, wxVERTICAL, "Information").Publish(&ELInformationSizer),
    Sub(19).Add(0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND),

    // Rows: white and black labels with their values; two icon-and-text pairs.
    FlexGrid(19, 2, 0, 0).GrowCol(1),
    Sub(20).Add(1, wxALIGN_RIGHT),
    Sub(21).Add(1, wxEXPAND),
    Ctl("wxStaticBitmap", ELSettingsIds::InfoIcon)
        .Bitmap(kInformationPicture)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Sub(22).Add(0, wxEXPAND),
    Ctl("wxStaticBitmap", ELSettingsIds::WarningIcon)
        .Bitmap(4)
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
    Sub(23).Add(0, wxEXPAND),

    Box(20, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::WhiteLabel, "White:")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_RIGHT | wxALIGN_BOTTOM),
    Ctl("wxStaticText", ELSettingsIds::BlackLabel, "Black:")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),

    Box(21, wxVERTICAL),
    Ctl("wxStaticText", ELSettingsIds::WhiteValue, "-")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_BOTTOM | wxEXPAND),
    Ctl("wxStaticText", ELSettingsIds::BlackValue, "-")
        .Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(22, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::InfoText, "").Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER),

    Box(23, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::WarningText, "").Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER),

    // The purify area stays at the bottom of the left column.
    Box(24, wxHORIZONTAL),
    Sub(25).Add(1, wxBOTTOM | wxALIGN_BOTTOM),

    Box(25, wxVERTICAL),
    Sub(26).Add(0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(27).Add(0, wxLEFT | wxRIGHT | wxEXPAND),

    Box(26, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::PurifyTitle, "Expert options to purify unwanted color contaminations")
        .Add(1, wxLEFT | wxALIGN_CENTER, 10),
    Ctl("VDwxBitmapButton", ELSettingsIds::PurifyToggleButton)
        .Size(18, 18)
        .Bitmap(10815)
        .Asserted("item60")
        .Add(0, wxLEFT | wxRIGHT | wxALIGN_CENTER),

    StaticBox(27, wxVERTICAL, "").Publish(&ELExceptionsSizer),
    Sub(28).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(29).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),
    HorizontalLine(TavikSharedIds::GroupSeparator).Add(0, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Sub(34).Add(0, wxALIGN_CENTER_VERTICAL | wxEXPAND),

    Box(28, wxHORIZONTAL),
    Ctl("wxStaticBitmap", ELSettingsIds::PurifyNoteIcon)
        .Bitmap(kInformationPicture)
        .Add(0, wxALL | wxALIGN_RIGHT),
    // The page logic replaces the shortened text with the full one.
    Ctl("wxStaticText", ELSettingsIds::PurifyNote,
        "Please note that these options rigorously remove color contamination [...]")
        .Size(550, -1)
        .Style(wxST_NO_AUTORESIZE)
        .Add(1, wxRIGHT | wxTOP | wxBOTTOM),

    Box(29, wxHORIZONTAL),
    Spacer(20, 20).Add(0, wxALL | wxALIGN_CENTER),
    Sub(30).Add(1, wxALIGN_CENTER_VERTICAL),
    Spacer(20, 20).Add(0, wxALL | wxALIGN_CENTER),

    // One row of three columns of check boxes; the column count follows the items.
    Grid(30, 0, 0, 10).Rows(1),
    Sub(31).Add(0, wxEXPAND),
    Sub(32).Add(0, wxEXPAND),
    Sub(33).Add(0, wxEXPAND),

    Box(31, wxVERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyBlack100Check, "100% Black")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyCMY100Check, "100% C,M,Y").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyRGB100Check, "100% R,G,B").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(32, wxVERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyGrayCheck, "Gray").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyWhiteCheck, "White").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyPrimariesCheck, "Primaries")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(33, wxVERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifySecondariesCheck, "Secondaries")
        .Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyDuplexCheck, "Duplex").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Ctl("wxCheckBox", ELSettingsIds::PurifyTriplexCheck, "Triplex").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),

    Box(34, wxHORIZONTAL),
    Ctl("wxStaticText", ELSettingsIds::RangeLabel, "Range:").Add(0, wxALL | wxALIGN_CENTER_VERTICAL),
    Slider(ELSettingsIds::RangeSlider, 0, 100).Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    ValueField(ELSettingsIds::RangeField).Add(0, wxALL | wxALIGN_CENTER),

    Box(35, wxVERTICAL).Publish(&ELPatchesSizer),
    Ctl("VDwxCmpColorPatchesPane", ELSettingsIds::PatchesPane)
        .Endpoint(0)
        .Asserted("item87")
        .Add(1, wxALL | wxALIGN_CENTER_VERTICAL | wxEXPAND),
    Ctl("wxCheckBox", ELSettingsIds::FitWidthCheck, "Fit to width")
        .Checked()
        .Add(0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL),
};

// SAVE_IDS is a macro because C++ cannot pass a namespace as an argument; the ids it reads must
// exist in ELSaveIds under the names it expects, so renaming one there breaks the build. The ids
// of the four check boxes are handed over separately in kSave.
constexpr SaveIds kSaveIds = SAVE_IDS(ELSaveIds);

// Each call changes one setting of the shared save page and leaves the others at their defaults.
// The name field has the same settings as on the save page of the profiling workflow; the choice
// cells, the gap of 20 by 20 pixels and the row for further processing are set here only.
constexpr SaveLook kSaveLook = SaveLook()
                                   .ChoiceCells(wxEXPAND | wxALIGN_CENTER_VERTICAL)
                                   .Gap(Spacer(20, 20).Add(0, wxALIGN_CENTER | wxALL))
                                   .NameField(300, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL)
                                   .FurtherRow(wxALL, wxALIGN_CENTER | wxALL);

// The check boxes are joined directly after SavePage and open no table of their own here, so they
// land in the table that SavePage leaves open at its end. They must stay behind it. The nullptr in
// the list means that this sizer is not published.
constexpr auto kSave = Join(
    SavePage(kSaveIds, {&ELSavePageSizer, nullptr, &ELFurtherProcessingRowSizer, &ELFurtherProcessingSizer},
             kSaveLook),
    ProfileSaveChecks(ELSaveIds::ProfileReportCheck, ELSaveIds::ReprofilerReportCheck,
                      ELSaveIds::PreviewProfileCheck, ELSaveIds::EmbedProfilesCheck));
} // namespace

// These lines stand outside the unnamed namespace so that the functions can be called from other
// sources, while the tables stay private. The panels for the three source panes are made by
// TavikELModeSelectDialogFunc, so it has to run before the create-new, existing and from-image
// functions can fill them. Each name must match its declaration, as the splitter in kMode refers
// to two of them.
LAYOUT_FUNCTION(kTavikLayouts, TavikELModeDialogFunc, kMode)
LAYOUT_FUNCTION(kTavikLayouts, TavikELModeSelectDialogFunc, kModeSelect)
LAYOUT_FUNCTION(kTavikLayouts, TavikELModePreviewDialogFunc, kModePreview)
LAYOUT_FUNCTION(kTavikLayouts, TavikELCreateNewDialogFunc, kCreateNew)
LAYOUT_FUNCTION(kTavikLayouts, TavikELExistingDialogFunc, kExisting)
LAYOUT_FUNCTION(kTavikLayouts, TavikELFromImageDialogFunc, kFromImage)
LAYOUT_FUNCTION(kTavikLayouts, TavikELSettingsDialogFunc, kSettings)
LAYOUT_FUNCTION(kTavikLayouts, TavikELSaveDialogFunc, kSave)
