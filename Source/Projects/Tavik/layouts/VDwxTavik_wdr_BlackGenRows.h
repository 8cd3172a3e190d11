// Rows that the black generation tabs of the device-link and printer-profiling pages share:
// right-aligned captions, the amount sliders of the black generation group and the black-point
// group with its ink limit sliders and fields.
#pragma once

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxClasses_wdr_Fragments.h"

namespace tavik_layout
{
// A caption of the settings grids, right-aligned beside its control.
constexpr LayoutRow Caption(int id, const char* text, int flags)
{
    return Ctl("wxStaticText", id, text)
        .Style(wxALIGN_RIGHT)
        .Add(0, flags | wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
}

// An amount of the black generation group: 0 to 100, starting at 0.
constexpr LayoutRow AmountSlider(int id)
{
    return Ctl("wxSlider", id)
        .Size(100, -1)
        .Style(wxSL_HORIZONTAL)
        .Value(0)
        .Range(0, 100)
        .Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL | wxEXPAND);
}

// The number field beside an amount slider.
constexpr LayoutRow AmountField(int id)
{
    return ValueField(id).Add(0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER);
}

// A row of an amount: its slider and field (table `table`).
constexpr auto AmountRow(int table, int sliderId, int fieldId)
{
    return std::array{Box(table, wxHORIZONTAL), AmountSlider(sliderId), AmountField(fieldId)};
}

// An ink limit of the black-point group. It is made with the value 0, which holds it at the
// bottom of its range until the page sets it.
constexpr LayoutRow LimitSlider(int id, long style, int low, int high)
{
    return Ctl("wxSlider", id)
        .Size(100, -1)
        .Style(style)
        .Value(0)
        .Range(low, high)
        .Add(1, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER);
}

// The field of an ink limit: empty, and it reports Enter.
constexpr LayoutRow LimitField(int id)
{
    return Ctl("wxTextCtrl", id, "").Size(40, -1).Style(wxTE_PROCESS_ENTER);
}

struct BlackPointIds
{
    int label;
    int choice;
    int maxInkLabel;
    int maxInkSlider;
    int maxInkField;
    int maxBlackInkLabel;
    int maxBlackInkSlider;
    int maxBlackInkField;
    int maxBlackLabel;
    int maxBlackSlider;
    int maxBlackField;
    int customLabel;
    int custom;
    const char* customItem;
    int note;
};

// The used channels: the channel selection and its settings button (tables table, holding
// table + 1).
constexpr auto ChannelRows(int table, wxSizer** publish, int selectId, const char* selectItem, int settingsId,
                           const char* settingsItem)
{
    return std::array{
        Box(table, wxVERTICAL),
        Sub(table + 1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),

        Box(table + 1, wxHORIZONTAL).Publish(publish),
        Ctl("VDwxColorSelectControl", selectId)
            .Channels(4)
            .Asserted(selectItem)
            .Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
        Spacer(10, 10).Add(1, wxALIGN_CENTER),
        Ctl("VDwxBitmapButton", settingsId)
            .Bitmap(10816)
            .Asserted(settingsItem)
            .Add(0, wxALIGN_CENTER | wxALL),
    };
}

// The channel definition and whether the channels combine, both "Auto" until the page knows.
struct ChannelDefinitionIds
{
    int definitionLabel;
    int definitionValue;
    int combinableLabel;
    int combinableValue;
};

constexpr auto ChannelDefinitionRow(int table, const ChannelDefinitionIds& ids, int labelFlags,
                                    int definitionFlags, int combinableFlags)
{
    return std::array{
        Box(table, wxHORIZONTAL),
        Ctl("wxStaticText", ids.definitionLabel, "Channel Definition:").Add(0, labelFlags),
        Ctl("wxStaticText", ids.definitionValue, "Auto").Size(60, -1).Add(0, definitionFlags),
        Ctl("wxStaticText", ids.combinableLabel, "Combinable:").Add(0, labelFlags),
        Ctl("wxStaticText", ids.combinableValue, "Auto").Size(60, -1).Add(0, combinableFlags),
    };
}

// The black-point ids of a page's id namespace, which names them alike on both pages.
#define BLACK_POINT_IDS(ids, customItem)                                                                     \
    ::tavik_layout::BlackPointIds                                                                            \
    {                                                                                                        \
        ids::BlackPointLabel, ids::BlackPointChoice, ids::MaxInkLabel, ids::MaxInkSlider, ids::MaxInkField,  \
            ids::MaxBlackInkLabel, ids::MaxBlackInkSlider, ids::MaxBlackInkField, ids::MaxBlackLabel,        \
            ids::MaxBlackSlider, ids::MaxBlackField, ids::CustomLabel, ids::CustomBlackPoint, customItem,    \
            ids::BlackPointNote                                                                              \
    }

// The "Black-Point" group: the black point, the three ink limits and the custom black point,
// with a note below. Tables first to first + 6; the group's own is first. The pages' Max-Black-Ink
// sliders differ in their style.
constexpr auto BlackPointGroup(int first, const BlackPointIds& ids, wxSizer** publish, long maxBlackInkStyle)
{
    return std::array{
        StaticBox(first, wxVERTICAL, "Black-Point").Publish(publish),
        Sub(first + 1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0),

        FlexGrid(first + 1, 2, 0, 0).GrowCol(1),
        Caption(ids.label, "Black-Point:", wxALL),
        Sub(first + 2).Add(0, wxEXPAND),
        Caption(ids.maxInkLabel, "Max-Ink:", wxALL),
        Sub(first + 3).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Caption(ids.maxBlackInkLabel, "Max-Black-Ink:", wxALL),
        Sub(first + 4).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Caption(ids.maxBlackLabel, "Max-Black:", wxALL),
        Sub(first + 5).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Caption(ids.customLabel, "Custom:", wxALL),
        Sub(first + 6).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL),
        Spacer(10, 10).Add(0, wxALIGN_CENTER),
        Ctl("wxStaticText", ids.note, "-").Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT, 10),

        Box(first + 2, wxHORIZONTAL),
        Ctl("VDwxChoiceCtrl", ids.choice).Size(200, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

        Box(first + 3, wxHORIZONTAL),
        LimitSlider(ids.maxInkSlider, 0, 100, 400),
        LimitField(ids.maxInkField).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),

        Box(first + 4, wxHORIZONTAL),
        LimitSlider(ids.maxBlackInkSlider, maxBlackInkStyle, 100, 400),
        LimitField(ids.maxBlackInkField).Add(0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP),

        Box(first + 5, wxHORIZONTAL),
        LimitSlider(ids.maxBlackSlider, 0, 0, 100),
        LimitField(ids.maxBlackField).Add(0, wxALIGN_CENTER | wxALL),

        Box(first + 6, wxHORIZONTAL),
        Ctl("VDwxCustomBlackPointControl", ids.custom)
            .Style(wxTAB_TRAVERSAL)
            .Channels(4)
            .Asserted(ids.customItem)
            .Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    };
}
} // namespace tavik_layout
