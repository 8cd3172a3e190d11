// The device-link mode page: the mode row, the rule in the device-link colour and the notebook
// of the mode's settings, with its "Black Generation" tab (the other two tabs are in
// VDwxTavik_wdr_DL.cpp).
#include "layout/LayoutBuilder.h"
#include "layout/WindowFactory.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_BlackGenRows.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using namespace tavik_layout;

// Builds the device-link mode page and the Black Generation tab inside it, each from a constant
// table of rows. The mode page joins a common frame, which receives the rule colours and the
// notebook, with its own row of mode controls. The notebook gets its tabs from a list of layout
// functions, one of them defined at the end of this file from the second table. That table sets
// black-generation settings beside a curve graph, and the three sizer pointers give other code
// access to its groups once the tab is built.
wxSizer* DLBlackGenerationSizer = nullptr;
// Handed to BlackPointGroup for the group that starts at table 15, so it is set through that
// helper and not by a Publish row in this file.
wxSizer* DLBlackPointSizer = nullptr;
// Refers to table 22, a plain vertical box without a frame, which holds the graph and both status
// lines below it. Anything done to this sizer as a whole therefore affects the status lines too.
wxSizer* DLBlackGenCurveSizer = nullptr;

namespace
{
// The order here is the order of the tabs, so Rendering is page 0, Exceptions page 1 and Black
// Generation page 2; code that selects a tab by index depends on it. The pair of null pointers
// marks the end of the list, so a new tab goes before it. The functions need only be declared at
// this point, which lets the third one be defined further down.
constexpr LayoutPage kModeTabs[] = {
    {TavikDLCustomMode2aDialogFunc, "Rendering"},
    {TavikDLCustomMode2bDialogFunc, "Exceptions"},
    {TavikDLCustomMode2cDialogFunc, "Black Generation"},
    {nullptr, nullptr},
};

// The mode row holds the Morvex switch as well.
constexpr auto kMode =
    Join(ModePage(TavikSharedIds::ColourRule, &DLLineColour, &LayoutGrey, "item9",
                  Ctl("wxNotebook", DLModeIds::Notebook)
                      .Size(-1, 160)
                      .Pages(kModeTabs)
                      .Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL)),
         std::array{
             Box(2, wxHORIZONTAL),
             Spacer(50, 10).Add(0, wxALIGN_CENTER),
             Sub(3).Add(1, wxALIGN_CENTER_HORIZONTAL | wxALL),
             Spacer(50, 10).Add(0, wxALIGN_CENTER),

             FlexGrid(3, 2, 0, 0).GrowCol(1),
             Ctl("wxStaticText", DLModeIds::ModeLabel, "Mode:")
                 .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
             Sub(4).Add(0, wxEXPAND),

             Box(4, wxHORIZONTAL),
             Ctl("wxChoice", DLModeIds::ModeChoice).Size(400, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
             Ctl("wxButton", DLModeIds::RenameButton, "Rename...").Add(0, wxALIGN_CENTER | wxALL),
             Ctl("wxButton", DLModeIds::DeleteButton, "Delete").Add(0, wxALIGN_CENTER | wxALL),
             Ctl("wxCheckBox", DLModeIds::MorvexCheck, "Morvex").Add(0, wxALIGN_CENTER | wxALL),
         });

// Made by a macro because a namespace cannot be a function argument, and kept constexpr so that
// BlackPointGroup can use it while kBlackGeneration is computed at compile time.
constexpr BlackPointIds kBlackPointIds = BLACK_POINT_IDS(DLBlackGenIds, "item67");

// Table 4 pairs a caption with a control in two columns: twenty cells, ten rows. The spacer in the
// last row stands in for a caption and keeps the channel definition, Sub(14), under the controls.
// Helpers take their first table number as an argument. ChannelRows starts at 12 and the next
// table is 14, BlackPointGroup starts at 15 and the next is 22, so leave 13 and 16 to 21 unused
// when adding tables. The explicit border of 0 on rows such as Sub(6) adds no space around the
// nested row beyond what its own controls ask for.
constexpr auto kBlackGeneration = Join(
    std::array{
        Box(1, wxHORIZONTAL),
        Sub(2).Add(1, wxALIGN_CENTER),
        Sub(22).Add(0, wxALIGN_CENTER | wxALL, 15),

        Box(2, wxVERTICAL),
        Sub(3).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP),
        Sub(15).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),

        StaticBox(3, wxVERTICAL, "Black-Generation").Publish(&DLBlackGenerationSizer),
        Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        FlexGrid(4, 2, 0, 0).GrowCol(1),
        Caption(DLBlackGenIds::MultiColorLabel, "MultiColor Mode:", wxALL),
        Ctl("VDwxChoiceCtrl", DLBlackGenIds::MultiColorChoice)
            .Size(200, -1)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Caption(DLBlackGenIds::ModeLabel, "Mode:", wxALL),
        Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Caption(DLBlackGenIds::GCRLabel, "GCR-Amount:", wxALL),
        Sub(6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
        Caption(DLBlackGenIds::BlackStartLabel, "Black-Start:", wxALL),
        Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
        Caption(DLBlackGenIds::BlackWidthLabel, "Black-Width:", wxALL),
        Sub(8).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
        Caption(DLBlackGenIds::InkSavingLabel, "Ink-Saving:", wxALL),
        Sub(9).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 0),
        Caption(DLBlackGenIds::ControlRangeLabel, "Black Control Range:", wxALL),
        Sub(10).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),
        Caption(DLBlackGenIds::OptionsLabel, "Black-Options:", wxALL),
        Sub(11).Add(0, wxALIGN_CENTER_VERTICAL),
        Caption(DLBlackGenIds::ChannelsLabel, "Used Channels:", wxALL),
        Sub(12).Add(0, wxEXPAND),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Sub(14).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Box(5, wxHORIZONTAL),
        Ctl("wxChoice", DLBlackGenIds::ModeChoice).Size(200, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", DLBlackGenIds::ImportButton, "Import").Add(0, wxALIGN_CENTER | wxALL),
    },
    AmountRow(6, DLBlackGenIds::GCRSlider, DLBlackGenIds::GCRField),
    AmountRow(7, DLBlackGenIds::BlackStartSlider, DLBlackGenIds::BlackStartField),
    AmountRow(8, DLBlackGenIds::BlackWidthSlider, DLBlackGenIds::BlackWidthField),
    std::array{
        Box(9, wxHORIZONTAL),
        AmountSlider(DLBlackGenIds::InkSavingSlider),
        ValueField(DLBlackGenIds::InkSavingField).Add(0, wxALIGN_CENTER | wxALL),

        Box(10, wxHORIZONTAL),
        Ctl("wxCheckBox", DLBlackGenIds::ControlRangeAutoCheck, "Auto").Add(0, wxALIGN_CENTER | wxALL),
        AmountSlider(DLBlackGenIds::ControlRangeSlider),
        ValueField(DLBlackGenIds::ControlRangeField).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT),

        Box(11, wxHORIZONTAL),
        Ctl("wxCheckBox", DLBlackGenIds::PreserveBlackCheck, "Preserve 0% Black")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLBlackGenIds::CompensateTACCheck, "Compensate TAC")
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxCheckBox", DLBlackGenIds::AvoidDotOnDotCheck, "Avoid Dot-on-Dot")
            .Add(0, wxALIGN_CENTER | wxALL),
    },
    ChannelRows(12, nullptr, DLBlackGenIds::ChannelSelect, "item40", DLBlackGenIds::ChannelSettingsButton,
                "item41"),
    ChannelDefinitionRow(14,
                         {DLBlackGenIds::DefinitionLabel, DLBlackGenIds::DefinitionValue,
                          DLBlackGenIds::CombinableLabel, DLBlackGenIds::CombinableValue},
                         wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxBOTTOM,
                         wxALIGN_CENTER | wxRIGHT | wxBOTTOM),
    BlackPointGroup(15, kBlackPointIds, &DLBlackPointSizer, 0),
    std::array{
        Box(22, wxVERTICAL).Publish(&DLBlackGenCurveSizer),
        Ctl("VDwxGraphPane", DLBlackGenIds::GraphPane)
            .Size(400, 400)
            .Endpoint(0)
            .Asserted("item70")
            .Add(0, wxALIGN_CENTER, 10),
        Sub(23).Add(0, wxALIGN_CENTER | wxTOP),
        Sub(24).Add(0, wxALIGN_CENTER | wxTOP),

        Box(23, wxHORIZONTAL),
        Ctl("wxStaticBitmap", DLBlackGenIds::Status1Icon).Bitmap(0).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
        Ctl("wxStaticText", DLBlackGenIds::Status1Text, "").Add(1, wxALIGN_CENTER_HORIZONTAL | wxALL),

        Box(24, wxHORIZONTAL),
        Ctl("wxStaticBitmap", DLBlackGenIds::Status2Icon).Bitmap(0).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALL),
        Ctl("wxStaticText", DLBlackGenIds::Status2Text, "").Add(1, wxALIGN_CENTER_HORIZONTAL | wxALL),
    });
} // namespace

// Both lines follow the tables they use and lie outside the unnamed namespace, so the functions
// can be called from other files. The second is also the third entry of kModeTabs: building the
// first page brings in the second through the notebook.
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomModeDialogFunc, kMode)
LAYOUT_FUNCTION(kTavikLayouts, TavikDLCustomMode2cDialogFunc, kBlackGeneration)
