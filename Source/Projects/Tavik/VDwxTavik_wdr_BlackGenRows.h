// Rows that the black generation tabs of the device-link and printer-profiling pages share:
// right-aligned captions, the amount sliders of the black generation group and the ink limit
// sliders and fields of the black-point group.
#pragma once

#include "LayoutBuilder.h"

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
} // namespace tavik_layout
