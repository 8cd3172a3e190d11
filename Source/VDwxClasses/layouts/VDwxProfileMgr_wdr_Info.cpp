// The information tabs of the profile manager: General (description, copyright, header fields),
// Curves (a curve choice over a graph), Colorants (a scrolled window for the colorant tables),
// Workflow (source and destination profiles, output intent) and Notes.
#include <wx/sizer.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

using namespace tavik_layout;
using namespace ProfileMgrIds;

// Holds five of the notebook's six tabs, each as a constant table with a layout function made from
// it at the end; the notebook's page list refers to those functions by name. Workflow and Notes
// publish their outer sizer and their group boxes, while the other three tabs publish nothing. The
// Colorants tab makes just an empty scrolled window, whose content is a layout of its own,
// ColorantTablesDialogFunc.
wxSizer* WorkflowTabSizer = nullptr;
wxSizer* WorkflowProfilesSizer = nullptr;
wxSizer* PDFXInfoSizer = nullptr;
wxSizer* NotesTabSizer = nullptr;
wxSizer* CustomNotesSizer = nullptr;

namespace
{
// Grid 3 has one column, so its six children are rows 0 to 5 and GrowRow(5) gives the spare height
// to the header list. A further label and field above the list would make it row 7, and GrowRow
// must follow. wxTE_PROCESS_TAB lets the description field receive the Tab key instead of the key
// moving the focus.
constexpr LayoutRow kGeneral[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(1, wxEXPAND),

    Box(2, wxVERTICAL),
    Sub(3).Add(1, wxEXPAND),

    FlexGrid(3, 1, 0, 0).GrowCol(0).GrowRow(5),
    Ctl("wxStaticText", DescriptionLabel, "Description:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxTextCtrl", DescriptionText).Size(80, -1).Style(wxTE_PROCESS_TAB).Add(0, wxEXPAND | wxALL),
    Ctl("wxStaticText", CopyrightLabel, "Copyright:")
        .Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxTextCtrl", CopyrightText).Size(80, -1).Style(wxTE_READONLY).Add(0, wxEXPAND | wxALL),
    Ctl("wxStaticText", HeaderLabel, "Header:").Add(0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP),
    Ctl("wxListCtrl", HeaderList).Style(wxLC_REPORT | wxBORDER_SUNKEN).Add(0, wxEXPAND | wxALL),
};

// The graph stays square and centred: a vertical box inside the row gives it the whole row to
// fit into and centres it across its own axis.
constexpr LayoutRow kCurves[] = {
    Box(1, wxVERTICAL),
    Ctl("wxChoice", CurveChoice).Size(300, -1).Add(0, wxALIGN_CENTER | wxALL),
    Sub(2).Add(1, wxEXPAND),

    Box(2, wxHORIZONTAL),
    Sub(3).Add(1, wxEXPAND),

    Box(3, wxVERTICAL),
    Ctl("VDwxGraphPane", CurvePane)
        .Size(200, 200)
        .Endpoint(0)
        .Asserted("item1")
        .Add(1, wxSHAPED | wxALIGN_CENTER_HORIZONTAL | wxALL),
};

// The window starts without children. ColorantWindow is the id by which it can be found to serve
// as the parent of the colorant tables' layout.
constexpr LayoutRow kColorants[] = {
    Box(1, wxVERTICAL),
    Ctl("wxScrolledWindow", ColorantWindow)
        .Size(200, 160)
        .Style(wxHSCROLL | wxVSCROLL)
        .Scrolling(10, 10, 20, 100)
        .Add(1, wxEXPAND | wxALL),
};

// The grid column is as wide as its longest label. Aligning both the text in the control and the
// control in the cell makes shorter labels end next to their fields too.
constexpr LayoutRow RightLabel(int id, const char* text)
{
    return Ctl("wxStaticText", id, text)
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL);
}

// The 80 pixels are a starting width; wxEXPAND stretches the field over column 1, which grows with
// the tab.
constexpr LayoutRow WideField(int id)
{
    return Ctl("wxTextCtrl", id).Size(80, -1).Add(0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
}

// Box 2 takes the spare height, which keeps the information line of box 9 at the bottom; the two
// groups inside it keep their natural height. In grid 8 the four label and field pairs fill eight
// cells, so the spacer is the ninth, in column 0, and moves the Import button to column 1 under
// the fields. Without the spacer the button would stand under the labels.
constexpr LayoutRow kWorkflow[] = {
    Box(1, wxVERTICAL).Publish(&WorkflowTabSizer),
    Sub(2).Add(1, wxEXPAND),
    Sub(9).Add(0, wxEXPAND),

    Box(2, wxVERTICAL),
    Sub(3).Add(0, wxEXPAND | wxALL),
    Sub(6).Add(0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM),

    StaticBox(3, wxHORIZONTAL, "Source and Destination Profile").Publish(&WorkflowProfilesSizer),
    Sub(4).Add(1, wxEXPAND),

    FlexGrid(4, 3, 0, 0).GrowCol(1),
    RightLabel(SourceLabel, "Source Profile:"),
    Sub(5).Add(0, wxEXPAND),
    Ctl("wxButton", SourceButton, "Select...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    RightLabel(DestinationLabel, "Destination Profile:"),
    Sub(7).Add(0, wxEXPAND),
    Ctl("wxButton", DestinationButton, "Select...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxHORIZONTAL),
    Ctl("wxTextCtrl", SourceText).Size(80, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(7, wxHORIZONTAL),
    Ctl("wxTextCtrl", DestinationText).Size(80, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),

    StaticBox(6, wxHORIZONTAL, "PDF/X Information").Publish(&PDFXInfoSizer),
    Sub(8).Add(1, wxEXPAND),

    FlexGrid(8, 2, 0, 0).GrowCol(1),
    RightLabel(ConditionIdLabel, "Output Condition Identifier:"),
    WideField(ConditionIdText),
    RightLabel(ConditionLabel, "Output Condition:"),
    WideField(ConditionText),
    RightLabel(InfoLabel, "Info:"),
    WideField(InfoText),
    RightLabel(RegistryLabel, "Registry Name:"),
    WideField(RegistryText),
    Spacer(20, 20).Add(0, wxALIGN_CENTER),
    Ctl("wxButton", ImportButton, "Import...")
        .Size(120, -1)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),

    Box(9, wxHORIZONTAL),
    Ctl("wxStaticText", WorkflowInfoText, "Workflow Info.").Add(1, wxALIGN_BOTTOM | wxALL),
};

// The group takes the spare height and the notes field, with proportion 1 and wxEXPAND, fills the
// group apart from its label. The information line keeps its natural height below.
constexpr LayoutRow kNotes[] = {
    Box(1, wxVERTICAL).Publish(&NotesTabSizer),
    Sub(2).Add(1, wxEXPAND | wxALL),
    Sub(3).Add(0, wxEXPAND),

    StaticBox(2, wxHORIZONTAL, "Custom Notes").Publish(&CustomNotesSizer),
    Ctl("wxStaticText", NotesLabel, "Notes:").Add(0, wxALL),
    Ctl("wxTextCtrl", NotesText).Size(190, -1).Style(wxTE_MULTILINE).Add(1, wxEXPAND | wxALL),

    Box(3, wxHORIZONTAL),
    Ctl("wxStaticText", NotesInfoText, "Notes Information").Add(1, wxEXPAND | wxALL),
};
} // namespace

// These names must match the header's declarations, CurveInfoDialog without "Func" included,
// because the notebook's page list in another source file links to them.
LAYOUT_FUNCTION(kProfileMgrLayouts, GeneralInfoDialogFunc, kGeneral)
LAYOUT_FUNCTION(kProfileMgrLayouts, CurveInfoDialog, kCurves)
LAYOUT_FUNCTION(kProfileMgrLayouts, ColorantInfoDialogFunc, kColorants)
LAYOUT_FUNCTION(kProfileMgrLayouts, WorkflowInfoDialogFunc, kWorkflow)
LAYOUT_FUNCTION(kProfileMgrLayouts, NotesInfoDialogFunc, kNotes)
