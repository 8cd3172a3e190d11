// The class library's layouts of its small dialogs (password definition and
// diagnostics) and the ids of their controls. Each function takes (parent,
// call_fit, set_sizer) and returns its top sizer; the dialogs call them with
// (this, true, true). Neither publishes a sizer.
#pragma once

#include "LayoutBuilder.h"

class wxSizer;
class wxWindow;

// The layout file of the class library's own dialogs.
extern const tavik_layout::LayoutFile kClassLibraryLayouts;

// Password definition: message, two masked entries, OK and Cancel.
wxSizer* DefinePasswordDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
constexpr int ID_PASSWORD_MESSAGE = 10062;
constexpr int ID_PASSWORD_ENTER_LABEL = 10063;
constexpr int ID_PASSWORD_ENTER = 10064;
constexpr int ID_PASSWORD_CONFIRM_LABEL = 10065;
constexpr int ID_PASSWORD_CONFIRM = 10066;

// Diagnostics: category, parameter, Update, Auto, Reset, filter and the text.
wxSizer* DiagnosticDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
constexpr int ID_DIAGNOSTIC_CATEGORY = 10039;
constexpr int ID_DIAGNOSTIC_PARAMETER = 10040;
constexpr int ID_DIAGNOSTIC_UPDATE = 10041;
constexpr int ID_DIAGNOSTIC_AUTO = 10042;
constexpr int ID_DIAGNOSTIC_LINE = 10043;
constexpr int ID_DIAGNOSTIC_RESET = 10044;
constexpr int ID_DIAGNOSTIC_FILTER_LABEL = 10045;
constexpr int ID_DIAGNOSTIC_FILTER = 10046;
constexpr int ID_DIAGNOSTIC_TEXT = 10047;
