// The layout functions of the class library's own dialogs. Each takes (parent, call_fit,
// set_sizer) and returns its top sizer; the dialogs call them with (this, true, true).
// None publishes a sizer. The layouts are data (LayoutBuilder.h) in VDwxClasses_wdr_*.cpp,
// their control ids named in VDwxClasses_wdr_*Ids.h.
#pragma once

#include "layout/LayoutBuilder.h"

class wxSizer;
class wxWindow;

// The layout file of the small dialogs; its pictures are the class library's.
extern const tavik_layout::LayoutFile kClassLibraryLayouts;

// Password definition: message, two masked entries, OK and Cancel.
wxSizer* DefinePasswordDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Diagnostics: category, parameter, Update, Auto, Reset, filter and the text.
wxSizer* DiagnosticDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Colour specification: a group around a scrolled panel for the choices, and OK; the
// panel's own (empty) sizer comes from ColorSpecChoicesFunc.
wxSizer* ColorSpecDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* ColorSpecChoicesFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Custom exceptions: banner (created by the dialog first), list with New and Delete, the
// fields of the selected exception, OK, Cancel and Help.
wxSizer* TavikCEDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Naming templates: stored templates with Save and Remove, the template field with the
// variables and Add, the example, Apply, OK and Cancel. Publishes NamingTemplateSizer (the
// grid of the template and the example).
wxSizer* NamingTemplateDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* NamingTemplateSizer;
// Channel settings: column headers, the two Auto check boxes, an empty box for the channel
// rows, the information line, Cancel, Apply, OK and Help. Publishes its header, check box,
// rows and information sizers.
wxSizer* ChannelSettingsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
extern wxSizer* ChannelNameHeaderSizer;
extern wxSizer* ChannelColumnHeaderSizer;
extern wxSizer* ChannelAutoChecksSizer;
extern wxSizer* ChannelRowsSizer;
extern wxSizer* ChannelInfoSizer;
