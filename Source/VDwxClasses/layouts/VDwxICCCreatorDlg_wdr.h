// Layout functions of the tool pages of the class library (layout file
// VDwxICCCreatorDlg_wdr). Each takes (parent, call_fit, set_sizer) and returns its top
// sizer. The layouts are data (LayoutBuilder.h); their control ids are named in
// VDwxICCCreatorDlg_wdrIds.h.
#pragma once

#include "layout/LayoutBuilder.h"

class wxSizer;
class wxWindow;

extern const tavik_layout::LayoutFile kICCCreatorLayouts;

// Sizers published by the optimiser pages (the last page built).
extern wxSizer* OptDLInfoSizer;           // the information grid, laid out again after texts change
extern wxSizer* OptDLMessageSizer;        // the message row, hidden at set-up
extern wxSizer* OptDLSaveNameSizer;       // the name row of the save page
extern wxSizer* OptDLSaveFurtherRowSizer; // the row of the further-processing box
extern wxSizer* OptDLSaveFurtherSizer;    // the further-processing box

// The device-link optimiser page: load and measure, the device-link list, the loaded data,
// patch counter and information grid, the view options, the comparison pane, the message
// row and "Preserve Exceptions".
wxSizer* VDwxOptDL3DialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// The optimiser's save page: name, format, size and further processing.
wxSizer* VDwxOptDLSaveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// The layout file's own pictures (the batch page's buttons), 0 to 8; an empty bitmap for any
// other index.
wxBitmap VDwxICCCreatorBitmapsFunc(unsigned index);
// The batch page: job buttons, report and profile actions, and the job list.
wxSizer* VDwxORVBatchDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

// Sizers published by the device-link updater page (the last page built).
extern wxSizer* DLUpdaterProfilesSizer;  // the "Select Profiles" group
extern wxSizer* DLUpdaterNamingSizer;    // the "Naming Options" group
extern wxSizer* DLUpdaterSelectionSizer; // the "Update Profiles" group
extern wxSizer* DLUpdaterTemplateSizer;  // the template row and its note, enabled as one

// The device-link updater page: old and new profile, naming options, the grid of device links
// with its selection links, and the Start button.
wxSizer* VDwxDLUpdaterDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
