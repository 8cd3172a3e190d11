// Layouts as data, and the one builder that turns them into sizers and windows.
//
// Every layout function of the program (the application's pages and dialogs as well as the
// class library's own windows) is a constant array of `LayoutRow` records, compiled in, and
// one line that defines the function:
//
//     namespace { constexpr LayoutRow kSavePage[] = { ... }; }
//     LAYOUT_FUNCTION(kTavikLayouts, TavikDLSaveDialogFunc, kSavePage)
//
// The macro writes the function (parent, call_fit, set_sizer) and names it once: the same
// name is the one that presence reports carry. The first argument is the layout file
// (`LayoutFile`): the source name of its presence reports and the bitmap function whose
// pictures its rows give by index.
//
// The records mirror the sizer tables of a layout one to one.
//
// A table row opens a sizer table and names its number:
//     Box(n, wxVERTICAL | wxHORIZONTAL)
//     StaticBox(n, orientation, "group label")   (the box is created just before its sizer)
//     Grid(n, columns, vgap, hgap)               (.Rows(r) for a row count, e.g. rows 1, columns 0)
//     FlexGrid(n, columns, vgap, hgap)           (.GrowCol(c), .GrowRow(r): declared after the items)
//     ButtonSizer(n)                             (wxStdDialogButtonSizer: its items are the buttons,
//                                                 added as the sizer's buttons, then it is realised)
//   optionally .Publish(&SomeSizer): the global pointer receives the sizer as soon as it is
//   created, before any of its items. A page that keeps a published sizer takes it right after
//   its layout ran (TakePublishedSizer): the next run for another window overwrites the pointer.
//
// The rows that follow, up to the next table row, are the table's items in the order in which
// they are added (which is also the creation and tab order of the windows):
//     Sub(n)                    the sizer of table n: created when reached, filled, then added
//     Spacer(w, h)              an empty cell of that size
//     Ctl("class", id, "text")  a window obtained from the window factory by class name
//     Fetch(id)                 a window that exists before the layout runs (created by the
//                               layout's caller), found with the parent's FindWindow
//   each ending in .Add(proportion, flags, border = 5). In a button sizer the buttons need no
//   .Add(); any other window there is added as an ordinary item.
//
// Window properties, all optional, set by the window's creator:
//     .Size(w, h)            -1 leaves a dimension to the toolkit
//     .Style(s)              the window style (VDwxCustomButton: its button style, VDCB_*)
//     .Choices(list)         items of a choice, combo box, list box or radio box (nullptr-terminated)
//     .Checked()             check box, radio button or toggle button switched on after creation
//     .Value(v), .Range(min, max)   slider, spin controls, gauge (range max alone)
//     .MajorDimension(n)     rows or columns of a radio box (wxRA_SPECIFY_ROWS / _COLS in the style)
//     .Bitmap(n)             picture n of the layout file's bitmap function;
//     .Bitmap(n, function)   picture n of another bitmap function (a class library's pictures)
//     .Picture("file.png")   a PNG file opened by bare name in the working folder, which start-up
//                            makes the program folder (bitmap buttons, static bitmaps, image windows)
//     .Colours(&line, &fill) colour pane, colour button (border, colour); the colours are read when
//                            the window is built; null is black
//     .Line(width, shape)    colour pane
//     .Endpoint(id)          message endpoint of a colour view
//     .Channels(n)           channel count of the colour controls
//     .Columns(list)         list control columns (report style; with wxLC_VIRTUAL a list whose rows
//                            are asked for when shown, for lists of thousands of rows)
//     .Panes(first, second, minimum), .Split(mode, sash), .Gravity(g)
//                            splitter: its two panels are built by those layout functions and split
//                            vertically (side by side) or horizontally (one above the other) at the
//                            sash position (0: the toolkit's middle)
//     .Scrolling(px, py, unitsX, unitsY)  scrolled window: scroll rate in pixels per step and,
//                            when given, the virtual size in steps
// Properties that the builder sets on any window right after its creator:
//     .Name("name")          the window name (else the toolkit's default name of the class)
//     .ToolTip("text"), .Disabled(), .Default() (a button becomes the default button),
//     .Font(points, family)
//     .Inside(function)      the layout function builds into the window (a panel or scrolled
//                            window) with (window, false, true)
//     .Pages(list)           book and notebook pages, a list of (layout function, page name) pairs
//                            ending in a null name: each page is a panel (wxID_ANY, wxTAB_TRAVERSAL |
//                            wxBORDER_NONE) built with (panel, false, true) and added unselected; a
//                            null function leaves the page empty (an empty vertical box sizer);
//                            while a DeferPageLayouts lives, the layouts wait (see below)
//     .Asserted("itemN")     the window must exist: a missing one (a failed creation or a window
//                            not found) is reported with the toolkit's assertion under the layout
//                            file's source name, the function's name and "itemN"; the layout goes on
//                            without it. Without .Asserted() a missing window is only logged.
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
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>

#include "controls/SizerFlags.h"

class wxBitmap;
class wxColour;
class wxSizer;
class wxWindow;

// The signature of every layout function.
typedef wxSizer* (*LayoutFunction)(wxWindow* parent, bool call_fit, bool set_sizer);

namespace tavik_layout
{
// The pictures of a layout file by index.
typedef wxBitmap (*BitmapFunction)(unsigned index);

// What every layout of one file shares.
struct LayoutFile
{
    const char* source;     // named in presence reports, as "VDwxTavik_wdr"
    BitmapFunction bitmaps; // the pictures that rows give by index; may be null
};

// One page of a book or notebook; a list of them ends with a null name.
struct LayoutPage
{
    LayoutFunction function; // null: the page stays empty
    const char* name;
};

// One column of a list control; a list of them ends with a null heading.
struct LayoutColumn
{
    const char* heading;
    int width; // -1: the toolkit's default
    int format = wxLIST_FORMAT_LEFT;
};

enum class RowKind : unsigned char
{
    Table,
    Sizer,
    Spacer,
    Window,
    Fetched
};

enum class SizerKind : unsigned char
{
    Box,
    StaticBox,
    Grid,
    FlexGrid,
    Buttons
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
    int majorDimension = 0;
    int bitmap = -1;
    BitmapFunction bitmaps = nullptr; // null: the layout file's
    const char* picture = nullptr;
    const wxColour* lineColour = nullptr;
    const wxColour* fillColour = nullptr;
    int lineWidth = 1;
    int shape = 0;
    long long endpoint = 0;
    int channels = 0;
    const LayoutColumn* columns = nullptr;
    LayoutFunction pane1 = nullptr;
    LayoutFunction pane2 = nullptr;
    int minimumPaneSize = 0;
    int splitMode = wxSPLIT_VERTICAL;
    int sashPosition = 0;
    double sashGravity = -1; // below 0: the toolkit's
    int scrollX = 0;
    int scrollY = 0;
    int scrollUnitsX = 0;
    int scrollUnitsY = 0;

    // Set by the builder on any window.
    const char* name = nullptr;
    const char* toolTip = nullptr;
    bool disabled = false;
    bool isDefault = false;
    int fontPoints = 0;
    int fontFamily = wxFONTFAMILY_DEFAULT;
    LayoutFunction inside = nullptr;
    const LayoutPage* pages = nullptr;
    const char* asserted = nullptr;

    // How the item is added to its sizer (spacers use width and height as their size).
    int proportion = 0;
    int flags = 0;
    int border = 5;

    // A copy of the row with one member changed (defined before its users: clang evaluates
    // the constant tables only with the definition seen first).
    template <class T> constexpr LayoutRow With(T LayoutRow::*member, const T& value) const
    {
        LayoutRow r = *this;
        r.*member = value;
        return r;
    }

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
    constexpr LayoutRow MajorDimension(int n) const { return With(&LayoutRow::majorDimension, n); }
    constexpr LayoutRow Bitmap(int picture) const { return With(&LayoutRow::bitmap, picture); }
    constexpr LayoutRow Bitmap(int index, BitmapFunction function) const
    {
        return With(&LayoutRow::bitmap, index).With(&LayoutRow::bitmaps, function);
    }
    constexpr LayoutRow Picture(const char* file) const { return With(&LayoutRow::picture, file); }
    constexpr LayoutRow Colours(const wxColour* line, const wxColour* fill) const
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
    constexpr LayoutRow Channels(int count) const { return With(&LayoutRow::channels, count); }
    constexpr LayoutRow Columns(const LayoutColumn* list) const { return With(&LayoutRow::columns, list); }
    constexpr LayoutRow Panes(LayoutFunction first, LayoutFunction second, int minimum) const
    {
        return With(&LayoutRow::pane1, first)
            .With(&LayoutRow::pane2, second)
            .With(&LayoutRow::minimumPaneSize, minimum);
    }
    constexpr LayoutRow Split(int mode, int sash) const
    {
        return With(&LayoutRow::splitMode, mode).With(&LayoutRow::sashPosition, sash);
    }
    constexpr LayoutRow Gravity(double gravity) const { return With(&LayoutRow::sashGravity, gravity); }
    constexpr LayoutRow Scrolling(int pixelsX, int pixelsY, int unitsX = 0, int unitsY = 0) const
    {
        return With(&LayoutRow::scrollX, pixelsX)
            .With(&LayoutRow::scrollY, pixelsY)
            .With(&LayoutRow::scrollUnitsX, unitsX)
            .With(&LayoutRow::scrollUnitsY, unitsY);
    }
    constexpr LayoutRow Name(const char* windowName) const { return With(&LayoutRow::name, windowName); }
    constexpr LayoutRow ToolTip(const char* tip) const { return With(&LayoutRow::toolTip, tip); }
    constexpr LayoutRow Disabled() const { return With(&LayoutRow::disabled, true); }
    constexpr LayoutRow Default() const { return With(&LayoutRow::isDefault, true); }
    constexpr LayoutRow Font(int points, int family) const
    {
        return With(&LayoutRow::fontPoints, points).With(&LayoutRow::fontFamily, family);
    }
    constexpr LayoutRow Inside(LayoutFunction function) const { return With(&LayoutRow::inside, function); }
    constexpr LayoutRow Pages(const LayoutPage* list) const { return With(&LayoutRow::pages, list); }
    constexpr LayoutRow Asserted(const char* itemName) const { return With(&LayoutRow::asserted, itemName); }
    constexpr LayoutRow Add(int prop, int itemFlags, int itemBorder = 5) const
    {
        return With(&LayoutRow::proportion, prop)
            .With(&LayoutRow::flags, itemFlags)
            .With(&LayoutRow::border, itemBorder);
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
constexpr LayoutRow Fetch(int id)
{
    LayoutRow r;
    r.kind = RowKind::Fetched;
    r.id = id;
    return r;
}

// One layout: its file, the name of its function and its rows.
struct LayoutDef
{
    const LayoutFile* file;
    const char* function;
    const LayoutRow* rows;
    size_t count;
};

template <size_t N>
constexpr LayoutDef MakeLayout(const LayoutFile& file, const char* function, const LayoutRow (&rows)[N])
{
    return LayoutDef{&file, function, rows, N};
}

// Builds the layout into parent (see the top of this file).
wxSizer* BuildLayout(const LayoutDef& layout, wxWindow* parent, bool call_fit, bool set_sizer);

// The published sizer when it belongs to the page (to the sizer tree of the page or of a
// window inside it), else null: what a page keeps of a published pointer, taken right after
// its layout ran and installed its sizer.
wxSizer* TakePublishedSizer(wxWindow* page, wxSizer* published);

// While one lives, the pages of books (.Pages) are added as empty panels whose layouts wait:
// a window that holds many pages builds at start only the one it shows, and each other page
// when it is first shown (BuildDeferredPage).
class DeferPageLayouts
{
public:
    DeferPageLayouts();
    ~DeferPageLayouts();
    DeferPageLayouts(const DeferPageLayouts&) = delete;
    DeferPageLayouts& operator=(const DeferPageLayouts&) = delete;
};

// Makes the layout wait for the page's first BuildDeferredPage (the page holds an empty
// vertical box sizer until then).
void DeferPageLayout(wxWindow* page, LayoutFunction layout);
// True while the page's layout waits.
bool HasDeferredLayout(const wxWindow* page);
// Builds the page's waiting layout into it (page, false, true); false when none waits.
bool BuildDeferredPage(wxWindow* page);
} // namespace tavik_layout

// Defines the layout function `name` that builds `rows` of the layout file `file`.
#define LAYOUT_FUNCTION(file, name, rows)                                                                    \
    wxSizer* name(wxWindow* parent, bool call_fit, bool set_sizer)                                           \
    {                                                                                                        \
        return ::tavik_layout::BuildLayout(::tavik_layout::MakeLayout(file, #name, rows), parent, call_fit,  \
                                           set_sizer);                                                       \
    }
