// Layout fragments: runs of layout rows that several layout tables share, written once and joined
// into each table when it is compiled.
//
// A table that uses fragments is a `Rows` array joined from single rows, runs of rows written
// as std::array{row, row, ...} and fragments; LAYOUT_FUNCTION takes it like a plain array:
//
//     constexpr auto kSave = Join(SavePage(SAVE_IDS(SomeSaveIds), {...}), SaveCheck(id, "text"));
//     LAYOUT_FUNCTION(kTavikLayouts, TavikSomeSaveDialogFunc, kSave)
//
// A fragment numbers its own tables (see each one) and refers to tables of its caller only where
// it says so; the caller numbers its further tables past the fragment's. Table numbers are names
// inside one layout only: they change nothing in what is built.
//
// The pages that share a fragment differ in a few flags and sizes (each was drawn on its own);
// a fragment's look parameters keep every page exactly as it was.
#pragma once

#include <array>
#include <cstddef>

#include "layout/LayoutBuilder.h"

namespace tavik_layout
{
// A run of rows, or a whole table.
template <size_t N> using Rows = std::array<LayoutRow, N>;

namespace fragment_detail
{
template <class T> struct RowCount;
template <> struct RowCount<LayoutRow>
{
    static constexpr size_t value = 1;
};
template <size_t N> struct RowCount<Rows<N>>
{
    static constexpr size_t value = N;
};

template <size_t N> constexpr void Append(Rows<N>& joined, size_t& next, const LayoutRow& row)
{
    joined[next++] = row;
}
template <size_t N, size_t M> constexpr void Append(Rows<N>& joined, size_t& next, const Rows<M>& rows)
{
    for (size_t i = 0; i < M; ++i)
        joined[next++] = rows[i];
}
} // namespace fragment_detail

// The rows and runs in the order given, as one run.
template <class... Parts> constexpr auto Join(const Parts&... parts)
{
    Rows<(fragment_detail::RowCount<Parts>::value + ...)> joined{};
    size_t next = 0;
    (fragment_detail::Append(joined, next, parts), ...);
    return joined;
}

// A joined table as a layout (LAYOUT_FUNCTION).
template <size_t N>
constexpr LayoutDef MakeLayout(const LayoutFile& file, const char* function, const Rows<N>& rows)
{
    return LayoutDef{&file, function, rows.data(), N};
}

// A horizontal slider that starts at 0; width -1 leaves it to the toolkit.
constexpr LayoutRow Slider(int id, int low, int high, int width = 100)
{
    return Ctl("wxSlider", id).Size(width, -1).Style(wxSL_HORIZONTAL).Value(0).Range(low, high);
}

// The number field beside a slider.
constexpr LayoutRow ValueField(int id, const char* text = "0")
{
    return Ctl("wxTextCtrl", id, text).Size(40, -1);
}

// A profile list that filters as the user types.
constexpr LayoutRow ProfileCombo(int id, int width = 100)
{
    return Ctl("VDwxFilteredComboBox", id, "").Size(width, -1).Style(wxCB_DROPDOWN);
}

// A horizontal rule between the groups of a page.
constexpr LayoutRow HorizontalLine(int id)
{
    return Ctl("wxStaticLine", id).Size(20, -1).Style(wxLI_HORIZONTAL);
}

// The items of a "Further processing" group: a check box, unchecked.
constexpr LayoutRow SaveCheck(int id, const char* text, int flags = wxALIGN_CENTER_VERTICAL | wxALL)
{
    return Ctl("wxCheckBox", id, text).Add(0, flags);
}

// The further processing of a profile's save page: its report, the reprofiler's report, the
// preview profile and the profiles embedded.
constexpr auto ProfileSaveChecks(int profileReport, int reprofilerReport, int previewProfile,
                                 int embedProfiles)
{
    return std::array{
        SaveCheck(profileReport, "Create Profile Report"),
        SaveCheck(reprofilerReport, "Create Reprofiler Report", wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        SaveCheck(previewProfile, "Save Preview-Profile"),
        SaveCheck(embedProfiles, "Embed profiles"),
    };
}

// A settings page's main row: the caller's options (table 5) beside the page's graph.
// Table 4.
constexpr auto OptionsBesideGraph(int graphId, const char* graphItem, int graphFlags)
{
    return std::array{
        Box(4, wxHORIZONTAL),
        Sub(5).Add(1, wxALIGN_CENTER_VERTICAL),
        Ctl("VDwxGraphPane", graphId).Size(500, 300).Endpoint(0).Asserted(graphItem).Add(0, graphFlags, 15),
    };
}

// The viewing condition of a measurement group, below a rule: its caption, its list and the
// field for a condition of the user's own.
constexpr auto ViewingCondition(int ruleId, int labelId, int choiceId, int fieldId, int fieldFlags)
{
    return std::array{
        HorizontalLine(ruleId).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxStaticText", labelId, "Viewing Condition:").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxChoice", choiceId).Size(100, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxTextCtrl", fieldId, "").Size(80, -1).Style(wxTE_PROCESS_ENTER).Add(0, fieldFlags),
    };
}

// The observer of a measurement group: 2 or 10 degrees, the page's only radio buttons (one
// group without wxRB_GROUP).
constexpr auto ObserverRow(int table, int labelId, int labelProportion, int radio2Id, int radio10Id)
{
    return std::array{
        Box(table, wxHORIZONTAL),
        Ctl("wxStaticText", labelId, "Observer:").Add(labelProportion, wxALIGN_CENTER | wxALL),
        Ctl("wxRadioButton", radio2Id, "2 Degrees").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxRadioButton", radio10Id, "10 Degrees").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    };
}

// ---------------------------------------------------------------------------------------------
// The save page of a workflow: the Name/Format/Size pane centred between two spacers, and
// below it the row with the "Further processing" group.
//
// Tables 1 to 8: 1 the page row, 2 the pane's grid, 3 the name cell (4 the name row when the
// name sits in a column of its own), 5 the format row, 6 the size row, 7 the further-processing
// row, 8 the group. The fragment ends with the group's table row open: the rows that follow
// it are the group's items, and the caller's own tables start at kSavePageTables + 1.
constexpr int kSavePageTables = 8;

// The profile formats a save page offers.
inline constexpr const char* kSaveFormats[] = {"ICC v2", "ICC v4", nullptr};

struct SaveIds
{
    int nameLabel;
    int nameField;
    int namingLink;
    int formatLabel;
    int formatChoice;
    int sizeLabel;
    int sizeChoice;
};

// The save pane's ids of a page's id namespace, which names them alike on every page.
#define SAVE_IDS(ids)                                                                                        \
    ::tavik_layout::SaveIds                                                                                  \
    {                                                                                                        \
        ids::NameLabel, ids::NameField, ids::NamingLink, ids::FormatLabel, ids::FormatChoice,                \
            ids::SizeLabel, ids::SizeChoice                                                                  \
    }

// The sizers a page keeps of its save pane; any may be null.
struct SaveSizers
{
    wxSizer** page;
    wxSizer** nameRow;
    wxSizer** furtherRow;
    wxSizer** further;
};

// Where the save pages differ in their looks; the defaults are the common ones.
struct SaveLook
{
    int columnFlags = wxALIGN_CENTER;
    int columnBorder = 0;
    unsigned growRows = 0;
    int choiceCells = wxEXPAND; // the format and size cells of the grid
    LayoutRow gap = Spacer(20, 20).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    int furtherCell = wxEXPAND;
    int nameWidth = 300;
    int nameFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    long linkStyle = wxHL_DEFAULT_STYLE;
    int choiceProportion = 1;
    int furtherRowFlags = wxALL;
    int furtherSpacerFlags = wxALIGN_CENTER;

    template <class T> constexpr SaveLook With(T SaveLook::*member, const T& value) const
    {
        SaveLook l = *this;
        l.*member = value;
        return l;
    }
    constexpr SaveLook Column(int flags, int border) const
    {
        return With(&SaveLook::columnFlags, flags).With(&SaveLook::columnBorder, border);
    }
    constexpr SaveLook GrowRow(int row) const { return With(&SaveLook::growRows, growRows | 1u << row); }
    constexpr SaveLook ChoiceCells(int flags) const { return With(&SaveLook::choiceCells, flags); }
    constexpr SaveLook Gap(const LayoutRow& spacer) const { return With(&SaveLook::gap, spacer); }
    constexpr SaveLook FurtherCell(int flags) const { return With(&SaveLook::furtherCell, flags); }
    constexpr SaveLook NameField(int width, int flags) const
    {
        return With(&SaveLook::nameWidth, width).With(&SaveLook::nameFlags, flags);
    }
    constexpr SaveLook LinkStyle(long style) const { return With(&SaveLook::linkStyle, style); }
    constexpr SaveLook ChoiceProportion(int proportion) const
    {
        return With(&SaveLook::choiceProportion, proportion);
    }
    constexpr SaveLook FurtherRow(int cellFlags, int spacerFlags) const
    {
        return With(&SaveLook::furtherRowFlags, cellFlags).With(&SaveLook::furtherSpacerFlags, spacerFlags);
    }
};

// The device-link save pages (the workflow's and the optimiser's): the name in a column of its
// own, the further-processing group taking the grid's spare height.
constexpr SaveLook kDeviceLinkSaveLook =
    SaveLook()
        .Column(wxALIGN_CENTER, 5)
        .GrowRow(3)
        .ChoiceCells(wxEXPAND | wxALIGN_CENTER_VERTICAL)
        .Gap(Spacer(10, 10).Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT))
        .ChoiceProportion(0)
        .FurtherRow(wxALL, wxALIGN_CENTER | wxALL);

namespace fragment_detail
{
constexpr auto SavePageHead(const SaveIds& ids, const SaveSizers& sizers, const SaveLook& look)
{
    return std::array{
        Box(1, wxHORIZONTAL).Publish(sizers.page),
        Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),
        Sub(2).Add(5, look.columnFlags, look.columnBorder),
        Spacer(20, 20).Add(1, wxALIGN_CENTER | wxALL),

        FlexGrid(2, 2, 0, 0).GrowCol(1).With(&LayoutRow::growRows, look.growRows),
        Ctl("wxStaticText", ids.nameLabel, "Name:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(3).Add(0, wxEXPAND),
        Ctl("wxStaticText", ids.formatLabel, "Format:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(5).Add(0, look.choiceCells),
        Ctl("wxStaticText", ids.sizeLabel, "Size:")
            .Style(wxALIGN_RIGHT)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL),
        Sub(6).Add(0, look.choiceCells),
        look.gap,
        Sub(7).Add(0, look.furtherCell),

        Box(5, wxHORIZONTAL),
        Ctl("wxChoice", ids.formatChoice)
            .Size(120, -1)
            .Choices(kSaveFormats)
            .Add(look.choiceProportion, wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(20, 20).Add(1, wxALIGN_CENTER),

        Box(6, wxHORIZONTAL),
        Ctl("wxChoice", ids.sizeChoice)
            .Size(120, -1)
            .Add(look.choiceProportion, wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(20, 20).Add(1, wxALIGN_CENTER),
    };
}

constexpr auto SaveNameRow(int table, const SaveIds& ids, const SaveSizers& sizers, const SaveLook& look)
{
    return std::array{
        Box(table, wxHORIZONTAL).Publish(sizers.nameRow),
        Ctl("wxTextCtrl", ids.nameField, "").Size(look.nameWidth, -1).Add(1, look.nameFlags),
        Ctl("wxGenericHyperlinkCtrl", ids.namingLink, "Naming Options...")
            .Style(look.linkStyle)
            .Add(0, wxALIGN_CENTER | wxALL),
    };
}

constexpr auto SaveFurtherRow(const SaveSizers& sizers, const SaveLook& look)
{
    return std::array{
        Box(7, wxHORIZONTAL).Publish(sizers.furtherRow),
        Sub(8).Add(1, look.furtherRowFlags),
        Spacer(20, 20).Add(1, look.furtherSpacerFlags),
        StaticBox(8, wxVERTICAL, "Further processing").Publish(sizers.further),
    };
}
} // namespace fragment_detail

// The save page up to its open "Further processing" group (see above).
constexpr auto SavePage(const SaveIds& ids, const SaveSizers& sizers, const SaveLook& look = SaveLook())
{
    return Join(fragment_detail::SavePageHead(ids, sizers, look),
                fragment_detail::SaveNameRow(3, ids, sizers, look),
                fragment_detail::SaveFurtherRow(sizers, look));
}

// The same with the name row in a vertical column of its own (table 3 holding table 4).
constexpr auto SavePageNameInColumn(const SaveIds& ids, const SaveSizers& sizers,
                                    const SaveLook& look = kDeviceLinkSaveLook)
{
    return Join(fragment_detail::SavePageHead(ids, sizers, look), Box(3, wxVERTICAL),
                Sub(4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
                fragment_detail::SaveNameRow(4, ids, sizers, look),
                fragment_detail::SaveFurtherRow(sizers, look));
}

// ---------------------------------------------------------------------------------------------
// A page of measurement data: load or measure, the caller's settings beside, the loaded data's
// name with its remove button; below it the patch counter, two result lines and the view
// options; at the bottom the patch comparison.
//
// Tables 1 to 14; table kMeasurementSettingsTable (15) is the caller's: what stands beside the
// load and measure buttons. The caller's further tables start at 16.
constexpr int kMeasurementSettingsTable = 15;

struct MeasurementIds
{
    int separator; // the page's rules, horizontal and vertical
    int loadButton;
    int measureButton;
    int removeButton;
    int removePicture; // of the layout file
    const char* removeItem;
    int dataName;
    int patchLabel;
    int patchCounter;
    int result1Label;
    int result1Value;
    int result2Label;
    int result2Value;
    int fitWidthCheck;
    int showReferenceCheck;
    int patchesPane;
    const char* patchesItem;
};

// The measurement ids of a page's id namespace, which names them alike on every page but for
// the remove button; the rule, the remove button's picture and the asserted item names are the
// page's own.
#define MEASUREMENT_IDS(ids, rule, removeButton, removePicture, removeItem, patchesItem)                     \
    ::tavik_layout::MeasurementIds                                                                           \
    {                                                                                                        \
        rule, ids::LoadButton, ids::MeasureButton, removeButton, removePicture, removeItem,                  \
            ids::DataNameText, ids::PatchLabel, ids::PatchCounter, ids::Result1Label, ids::Result1Value,     \
            ids::Result2Label, ids::Result2Value, ids::FitWidthCheck, ids::ShowReferenceCheck,               \
            ids::PatchesPane, patchesItem                                                                    \
    }

// The sizers a page keeps of its measurement data; any may be null.
struct MeasurementSizers
{
    wxSizer** page;
    wxSizer** head;
    wxSizer** results;
};

// Where the measurement pages differ in their looks; the defaults are the common ones.
struct MeasurementLook
{
    int buttonsCell = 0;
    int counterCell = wxALIGN_CENTER;
    int resultsCell = wxALIGN_CENTER;
    int counterWidth = 150;
    bool viewChecked = true; // the view options start switched on

    template <class T> constexpr MeasurementLook With(T MeasurementLook::*member, const T& value) const
    {
        MeasurementLook l = *this;
        l.*member = value;
        return l;
    }
    constexpr MeasurementLook ButtonsCell(int flags) const
    {
        return With(&MeasurementLook::buttonsCell, flags);
    }
    constexpr MeasurementLook ResultCells(int counterFlags, int resultsFlags) const
    {
        return With(&MeasurementLook::counterCell, counterFlags)
            .With(&MeasurementLook::resultsCell, resultsFlags);
    }
    constexpr MeasurementLook CounterWidth(int width) const
    {
        return With(&MeasurementLook::counterWidth, width);
    }
    constexpr MeasurementLook ViewUnchecked() const { return With(&MeasurementLook::viewChecked, false); }
};

constexpr auto MeasurementPage(const MeasurementIds& ids, const MeasurementSizers& sizers,
                               const MeasurementLook& look = MeasurementLook())
{
    const LayoutRow rule = Ctl("wxStaticLine", ids.separator)
                               .Size(20, -1)
                               .Style(wxLI_HORIZONTAL)
                               .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT);
    return std::array{
        Box(1, wxVERTICAL).Publish(sizers.page),
        Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        rule,
        Sub(7).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        rule,
        Sub(14).Add(1, wxEXPAND | wxALL),

        Box(2, wxVERTICAL).Publish(sizers.head),
        Sub(3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Sub(5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Box(3, wxHORIZONTAL),
        Sub(4).Add(0, look.buttonsCell),
        Ctl("wxStaticLine", ids.separator)
            .Size(-1, 20)
            .Style(wxLI_VERTICAL)
            .Add(0, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),
        Sub(kMeasurementSettingsTable).Add(1, wxALIGN_CENTER_HORIZONTAL),

        Grid(4, 2, 0, 0),
        Ctl("wxButton", ids.loadButton, "Load...")
            .Size(150, -1)
            .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", ids.measureButton, "Measure...")
            .Size(150, -1)
            .Add(1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),

        Box(5, wxHORIZONTAL),
        Ctl("VDwxBitmapButton", ids.removeButton)
            .Size(12, 12)
            .Bitmap(ids.removePicture)
            .Asserted(ids.removeItem)
            .Add(0, wxALIGN_CENTER | wxLEFT),
        Sub(6).Add(1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL | wxALL),

        Box(6, wxHORIZONTAL),
        Ctl("wxStaticText", ids.dataName, "").Style(wxST_NO_AUTORESIZE).Add(1, wxALIGN_CENTER_VERTICAL),

        Box(7, wxHORIZONTAL),
        Sub(8).Add(1, look.counterCell),
        Sub(9).Add(3, look.resultsCell),
        Sub(13).Add(0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM),

        Box(8, wxVERTICAL),
        Ctl("wxStaticText", ids.patchLabel, "Patch")
            .Style(wxALIGN_CENTER | wxST_NO_AUTORESIZE)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxStaticText", ids.patchCounter, "0 / 0")
            .Size(look.counterWidth, -1)
            .Style(wxALIGN_CENTER | wxST_NO_AUTORESIZE)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

        Box(9, wxVERTICAL),
        Sub(10).Add(1, wxEXPAND),

        FlexGrid(10, 2, 0, 0).GrowCol(1).GrowRow(0).GrowRow(1).Publish(sizers.results),
        Ctl("wxStaticText", ids.result1Label, "").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
        Sub(11).Add(0, wxEXPAND),
        Ctl("wxStaticText", ids.result2Label, "")
            .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),
        Sub(12).Add(0, wxEXPAND),

        Box(11, wxHORIZONTAL),
        Ctl("wxStaticText", ids.result1Value, "").Size(200, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(12, wxHORIZONTAL),
        Ctl("wxStaticText", ids.result2Value, "")
            .Size(200, -1)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM),

        Box(13, wxHORIZONTAL),
        Ctl("wxCheckBox", ids.fitWidthCheck, "Fit to width")
            .With(&LayoutRow::checked, look.viewChecked)
            .Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxCheckBox", ids.showReferenceCheck, "Show reference")
            .With(&LayoutRow::checked, look.viewChecked)
            .Add(0, wxALIGN_CENTER | wxALL),

        Box(14, wxVERTICAL),
        Ctl("VDwxCmpColorPatchesPane", ids.patchesPane)
            .Size(150, 150)
            .Endpoint(0)
            .Asserted(ids.patchesItem)
            .Add(1, wxEXPAND | wxALL),
    };
}

// The row of a page's settings: their choice and the button that edits them.
constexpr auto SettingsRow(int table, int labelId, int choiceId, int editId, wxSizer** publish = nullptr)
{
    return std::array{
        Box(table, wxHORIZONTAL).Publish(publish),
        Ctl("wxStaticText", labelId, "Settings:").Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxChoice", choiceId).Size(300, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", editId, "Edit").Add(0, wxALIGN_CENTER | wxALL),
    };
}

// ---------------------------------------------------------------------------------------------
// A workflow's settings page: its mode row (table 2) above the one-pixel rule in the workflow's
// colour, then the page's body (a notebook, or a table of the caller).
constexpr auto ModePage(int ruleId, const wxColour* ruleColour, const wxColour* ruleFill,
                        const char* ruleItem, const LayoutRow& body)
{
    return std::array{
        Box(1, wxVERTICAL),
        Sub(2).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Ctl("VDwxColorPane", ruleId)
            .Size(100, 1)
            .Colours(ruleColour, ruleFill)
            .Line(1, 0)
            .Asserted(ruleItem)
            .Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL),
        body,
    };
}

// The mode row of a settings page, centred between two spacers: the modes, and the buttons that
// rename and delete one. Tables 2 and 3; rows that follow it up to the next table join the row.
constexpr auto ModeRow(int labelId, int choiceId, int renameId, int deleteId,
                       int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL)
{
    return std::array{
        Box(2, wxHORIZONTAL),
        Spacer(50, 10).Add(0, wxALIGN_CENTER),
        Sub(3).Add(1, wxALIGN_CENTER),
        Spacer(50, 10).Add(0, wxALIGN_CENTER),

        Box(3, wxHORIZONTAL),
        Ctl("wxStaticText", labelId, "Mode:").Add(0, labelFlags),
        Ctl("wxChoice", choiceId).Size(400, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
        Ctl("wxButton", renameId, "Rename...").Add(0, wxALIGN_CENTER | wxALL),
        Ctl("wxButton", deleteId, "Delete").Add(0, wxALIGN_CENTER | wxALL),
    };
}
} // namespace tavik_layout
