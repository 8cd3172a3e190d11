// Layouts as data, and the one builder that turns them into sizers and windows.
//
// Every page layout of the application is a constant array of `LayoutRow`
// records, compiled in, and one call of `BuildLayout`. The records mirror the
// sizer tables of a layout one to one:
//
//   A table row opens a sizer table and names its number:
//       Box(n, wxVERTICAL | wxHORIZONTAL)
//       StaticBox(n, orientation, "group label")   (the box is created just before its sizer)
//       Grid(n, columns, vgap, hgap)               (.Rows(r) for a row count, e.g. rows 1, columns 0)
//       FlexGrid(n, columns, vgap, hgap)           (.GrowCol(c), .GrowRow(r): declared after the items)
//       ButtonSizer(n)                             (wxStdDialogButtonSizer with OK (default) and Cancel)
//     optionally .Publish(&SomeSizer): the global pointer receives the sizer as soon as
//     it is created, before any of its items.
//   The rows that follow, up to the next table row, are the table's items in the order
//   in which they are added (which is also the creation and tab order of the windows):
//       Sub(n)                 the sizer of table n: created when reached, filled, then added
//       Spacer(w, h)           an empty cell of that size
//       Ctl("class", id, "text")  a window obtained from the window factory by class name
//     each ending in .Add(proportion, flags, border = 5).
//   Window properties, all optional: .Size(w, h) (-1 leaves a dimension to the toolkit),
//     .Style(s), .Choices(list) (nullptr-terminated), .Checked() (check box or radio button
//     switched on after creation), .Value(v) / .Range(min, max) (slider, spin control, gauge),
//     .Bitmap(n) (a picture of TavikBitmapsFunc), .Colours(line, fill) / .Line(width, shape)
//     (colour pane), .Endpoint(id) (message endpoint of a colour view), .Asserted("itemN")
//     (created in place; a null result is reported with the toolkit's assertion under that
//     name and the layout goes on without it), .Panes(left, right, minimum) (splitter whose two
//     panels are built by those layout functions).
//
// The first table of the array is the top sizer. At the end the builder installs it on the
// parent when set_sizer is true (the previous sizer is deleted) and, when call_fit is true as
// well, sets the parent's size hints from it; it returns the top sizer in every case.
//
// Flags that have no effect are dropped when an item is added (alignment along the main axis
// of a box sizer, cross-axis alignment together with wxEXPAND, wxEXPAND overridden by
// alignment in both directions of a grid cell), so the toolkit's sizer-flag checks stay quiet
// while the layout looks the same.
#pragma once

#include <cstddef>

// The style and flag constants that the layout tables use.
#include <wx/wx.h>
#include <wx/hyperlink.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>

class wxSizer;
class wxWindow;

// The signature of every layout function.
typedef wxSizer* (*LayoutFunction)(wxWindow* parent, bool call_fit, bool set_sizer);

namespace tavik_layout
{
enum class RowKind : unsigned char
{
    Table,
    Sizer,
    Spacer,
    Window
};

enum class SizerKind : unsigned char
{
    Box,
    StaticBox,
    Grid,
    FlexGrid,
    Buttons
};

// Colours a layout hands to a colour pane; read when the layout is built.
enum class LayoutColour : unsigned char
{
    None,
    Grey128,
    PrinterLine,
    DLLine
};

struct LayoutRow
{
    RowKind kind = RowKind::Window;

    // Table rows: the table's number and its sizer. Sizer rows: the nested table's number.
    int table = 0;
    SizerKind sizer = SizerKind::Box;
    int orient = wxVERTICAL;
    int rows = 0;
    int cols = 0;
    int vgap = 0;
    int hgap = 0;
    unsigned growCols = 0; // bit i: column i grows
    unsigned growRows = 0; // bit i: row i grows
    wxSizer** publish = nullptr;

    // Windows.
    const char* className = nullptr;
    int id = wxID_ANY;
    const char* text = ""; // window text, or a static box's label
    int width = -1;
    int height = -1;
    long style = 0;
    const char* const* choices = nullptr;
    bool checked = false;
    bool hasValue = false;
    int value = 0;
    bool hasRange = false;
    int minValue = 0;
    int maxValue = 0;
    int bitmap = -1;
    LayoutColour lineColour = LayoutColour::None;
    LayoutColour fillColour = LayoutColour::None;
    int lineWidth = 1;
    int shape = 0;
    long long endpoint = 0;
    const char* asserted = nullptr;
    LayoutFunction pane1 = nullptr;
    LayoutFunction pane2 = nullptr;
    int minimumPaneSize = 0;

    // How the item is added to its sizer (spacers use width and height as their size).
    int proportion = 0;
    int flags = 0;
    int border = 5;

    constexpr LayoutRow Publish(wxSizer** pointer) const { return With(&LayoutRow::publish, pointer); }
    constexpr LayoutRow Rows(int count) const { return With(&LayoutRow::rows, count); }
    constexpr LayoutRow GrowCol(int column) const
    {
        return With(&LayoutRow::growCols, growCols | 1u << column);
    }
    constexpr LayoutRow GrowRow(int row) const { return With(&LayoutRow::growRows, growRows | 1u << row); }
    constexpr LayoutRow Size(int w, int h) const
    {
        return With(&LayoutRow::width, w).With(&LayoutRow::height, h);
    }
    constexpr LayoutRow Style(long s) const { return With(&LayoutRow::style, s); }
    constexpr LayoutRow Choices(const char* const* list) const { return With(&LayoutRow::choices, list); }
    constexpr LayoutRow Checked() const { return With(&LayoutRow::checked, true); }
    constexpr LayoutRow Value(int v) const
    {
        return With(&LayoutRow::hasValue, true).With(&LayoutRow::value, v);
    }
    constexpr LayoutRow Range(int low, int high) const
    {
        return With(&LayoutRow::hasRange, true)
            .With(&LayoutRow::minValue, low)
            .With(&LayoutRow::maxValue, high);
    }
    constexpr LayoutRow Bitmap(int picture) const { return With(&LayoutRow::bitmap, picture); }
    constexpr LayoutRow Colours(LayoutColour line, LayoutColour fill) const
    {
        return With(&LayoutRow::lineColour, line).With(&LayoutRow::fillColour, fill);
    }
    constexpr LayoutRow Line(int width, int figure) const
    {
        return With(&LayoutRow::lineWidth, width).With(&LayoutRow::shape, figure);
    }
    constexpr LayoutRow Endpoint(long long endpointId) const
    {
        return With(&LayoutRow::endpoint, endpointId);
    }
    constexpr LayoutRow Asserted(const char* itemName) const { return With(&LayoutRow::asserted, itemName); }
    constexpr LayoutRow Panes(LayoutFunction left, LayoutFunction right, int minimum) const
    {
        return With(&LayoutRow::pane1, left)
            .With(&LayoutRow::pane2, right)
            .With(&LayoutRow::minimumPaneSize, minimum);
    }
    constexpr LayoutRow Add(int prop, int itemFlags, int itemBorder = 5) const
    {
        return With(&LayoutRow::proportion, prop)
            .With(&LayoutRow::flags, itemFlags)
            .With(&LayoutRow::border, itemBorder);
    }

    // A copy of the row with one member changed.
    template <class T> constexpr LayoutRow With(T LayoutRow::*member, const T& value) const
    {
        LayoutRow r = *this;
        r.*member = value;
        return r;
    }
};

// Table rows.
constexpr LayoutRow Box(int number, int orientation)
{
    LayoutRow r;
    r.kind = RowKind::Table;
    r.table = number;
    r.sizer = SizerKind::Box;
    r.orient = orientation;
    return r;
}
constexpr LayoutRow StaticBox(int number, int orientation, const char* label)
{
    LayoutRow r = Box(number, orientation);
    r.sizer = SizerKind::StaticBox;
    r.text = label;
    return r;
}
constexpr LayoutRow Grid(int number, int columns, int vgap, int hgap)
{
    LayoutRow r;
    r.kind = RowKind::Table;
    r.table = number;
    r.sizer = SizerKind::Grid;
    r.cols = columns;
    r.vgap = vgap;
    r.hgap = hgap;
    return r;
}
constexpr LayoutRow FlexGrid(int number, int columns, int vgap, int hgap)
{
    LayoutRow r = Grid(number, columns, vgap, hgap);
    r.sizer = SizerKind::FlexGrid;
    return r;
}
constexpr LayoutRow ButtonSizer(int number)
{
    LayoutRow r = Box(number, wxHORIZONTAL);
    r.sizer = SizerKind::Buttons;
    return r;
}

// Item rows.
constexpr LayoutRow Sub(int number)
{
    LayoutRow r;
    r.kind = RowKind::Sizer;
    r.table = number;
    return r;
}
constexpr LayoutRow Spacer(int w, int h)
{
    LayoutRow r;
    r.kind = RowKind::Spacer;
    r.width = w;
    r.height = h;
    return r;
}
constexpr LayoutRow Ctl(const char* className, int id, const char* text = "")
{
    LayoutRow r;
    r.kind = RowKind::Window;
    r.className = className;
    r.id = id;
    r.text = text;
    return r;
}

// One layout: the name of its function (used in assertion reports) and its rows.
struct LayoutDef
{
    const char* function;
    const LayoutRow* rows;
    size_t count;
};

template <size_t N> constexpr LayoutDef MakeLayout(const char* function, const LayoutRow (&rows)[N])
{
    return LayoutDef{function, rows, N};
}

// Builds the layout into parent (see the top of this file).
wxSizer* BuildLayout(const LayoutDef& layout, wxWindow* parent, bool call_fit, bool set_sizer);

// The flags with which an item is really added to the sizer: those of the table without
// the ones that have no effect in that sizer.
int EffectiveSizerFlags(const wxSizer* sizer, int flags);
} // namespace tavik_layout
