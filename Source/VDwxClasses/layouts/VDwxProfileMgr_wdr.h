// The layout functions of the profile manager page, its published sizers and its pictures.
//
// Every layout function takes (parent, call_fit, set_sizer) and returns its top sizer: parent
// receives every window the layout creates; set_sizer installs the top sizer on parent and, with
// call_fit, sets parent's size hints from it. The controls carry the fixed ids of
// VDwxProfileMgr_wdrIds.h. Each published pointer is null until its layout runs and then points to
// the newest page's sizer; a page keeps one only through TakePublishedSizer.
//
// The layouts themselves are data (LayoutBuilder.h) in VDwxProfileMgr_wdr_*.cpp.
#pragma once

#include <wx/bitmap.h>

#include "layout/LayoutBuilder.h"

class wxSizer;
class wxWindow;

// The profile manager's pictures by index: 0 the comparison arrows (24 x 40), 1 the reset-filter
// button (16 x 16), 2 the gear wheels (16 x 14, no alpha); an invalid bitmap for any other index.
wxBitmap ProfileMgrBitmapsFunc(unsigned index);

// The profile manager's layout file.
constexpr tavik_layout::LayoutFile kProfileMgrLayouts{"VDwxProfileMgr_wdr", ProfileMgrBitmapsFunc};

// The page frame: a splitter with the profile list on the left and the information tabs on the right.
wxSizer* ProfileMgrDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// The left pane: filters, profile list, status line and buttons.
wxSizer* ProfileMgrProfilesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ProfileFilterSizer;
extern wxSizer* ProfileFilterGridSizer;
extern wxSizer* ProfileButtonsSizer;
// The right pane: the six tabs, the profile path and the reference profile.
wxSizer* ProfileMgrInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// The information tabs.
wxSizer* GeneralInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* CurveInfoDialog(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* ColorantInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* WorkflowInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* WorkflowTabSizer;
extern wxSizer* WorkflowProfilesSizer;
extern wxSizer* PDFXInfoSizer;
wxSizer* NotesInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* NotesTabSizer;
extern wxSizer* CustomNotesSizer;

// The Gamut tab and the two pages of its book.
wxSizer* GamutInfoDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* GamutViewSizer;
wxSizer* Gamut3DDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* Gamut3DSliderSizer;
wxSizer* Gamut2DDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// The content of the Colorants tab's scrolled window: the two table groups (their rows are built
// by the profile manager object into the rows sizers) and the information line.
wxSizer* ColorantTablesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ColorantTabSizer;
extern wxSizer* ColorantTableBoxSizer;
extern wxSizer* ColorantTableRowsSizer;
extern wxSizer* OutputColorantTableBoxSizer;
extern wxSizer* OutputColorantTableRowsSizer;
