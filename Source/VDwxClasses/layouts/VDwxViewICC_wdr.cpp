// The ICC profile viewer's layouts as data.
#include "layouts/VDwxViewICC_wdr.h"

#include <wx/sizer.h>

using namespace tavik_layout;
using namespace ViewICCIds;

namespace
{
// The row with a null heading closes the list, so a new column goes in before it.
constexpr LayoutColumn kTagColumns[] = {
    {"No", 40}, {"Signature", 80}, {"Type", 80}, {"Size", 80}, {"Offset", 80}, {"Info", 300}, {nullptr, 0},
};

constexpr const char* kViewChoices[] = {"ChoiceItem", nullptr};

// The placeholder page that the window deletes once it holds the book.
constexpr LayoutPage kPlaceholder[] = {
    {ViewICCTextDialogFunc, "Seite"},
    {nullptr, nullptr},
};

// The two panes are named by their layout functions, the tag list first and therefore on top. A
// gravity of 0.4 gives the upper pane 40 of every 100 pixels the window grows by.
constexpr LayoutRow kWindow[] = {
    Box(1, wxVERTICAL),
    Ctl("wxSplitterWindow", Splitter)
        .Style(wxSP_3D | wxSP_LIVE_UPDATE)
        .Panes(ViewICCTagsDialogFunc, ViewICCPagesDialogFunc, 0)
        .Split(wxSPLIT_HORIZONTAL, 0)
        .Gravity(0.4)
        .Name("splitter")
        .Add(1, wxEXPAND | wxALL),
    Ctl("wxTextCtrl", InfoLine).Size(80, -1).Style(wxTE_READONLY).Name("text").Add(0, wxEXPAND | wxALL),
};

constexpr LayoutRow kTags[] = {
    Box(1, wxVERTICAL),
    Ctl("wxListCtrl", TagList)
        .Style(wxLC_REPORT | wxSUNKEN_BORDER)
        .Columns(kTagColumns)
        .Name("listCtrl")
        .Add(1, wxEXPAND | wxALL),
};

// Box 2 is defined last but placed first through Sub(2), so the row with the choice and the
// buttons sits above the book. Inside that row the stretching spacer pushes both buttons to the
// right edge.
constexpr LayoutRow kPages[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT),
    Ctl("VDwxBook", PageBook).Pages(kPlaceholder).Add(2, wxEXPAND, 0),

    Box(2, wxHORIZONTAL),
    Ctl("wxChoice", ViewChoice).Size(200, -1).Choices(kViewChoices).Name("choice").Add(0, wxALL),
    Spacer(20, 20).Add(1, wxALL),
    Ctl("wxButton", CommitButton, "Commit").Add(0, wxALL),
    Ctl("wxButton", ResetButton, "Reset").Disabled().Add(0, wxALL),
};

// Shares its id and name with the text of kText, so a lookup has to start at the page and not at
// the window.
constexpr LayoutRow kDump[] = {
    Box(1, wxVERTICAL),
    Ctl("wxTextCtrl", PageText)
        .Style(wxTE_MULTILINE)
        .Font(9, wxFONTFAMILY_MODERN)
        .Name("text")
        .Add(1, wxEXPAND | wxALL),
};

constexpr LayoutRow kText[] = {
    Box(1, wxVERTICAL),
    Ctl("wxTextCtrl", PageText)
        .Style(wxTE_MULTILINE | wxTE_RICH2)
        .Font(9, wxFONTFAMILY_MODERN)
        .Name("text")
        .Add(1, wxEXPAND | wxALL),
};

// wxSHAPED keeps the pane's proportions while it grows with the page.
constexpr LayoutRow kCurve[] = {
    Box(1, wxVERTICAL),
    Fetch(CurvePane).Asserted("item0").Add(1, wxSHAPED | wxALIGN_CENTER, 10),
};
} // namespace

// These names also appear in the header, and three of them in kWindow and kPlaceholder; a renamed
// function has to change everywhere.
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCDialogFunc, kWindow)
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCTagsDialogFunc, kTags)
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCPagesDialogFunc, kPages)
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCDumpDialogFunc, kDump)
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCTextDialogFunc, kText)
LAYOUT_FUNCTION(kViewICCLayouts, ViewICCCurveDialogFunc, kCurve)
