// The layout of the custom exceptions dialog and the ids of its controls. The
// dialog creates its banner (the tools top pane, ID_CE_TOP_PANE) before it
// calls the layout with (this, true, true). No sizer is published.
#pragma once

#include "LayoutBuilder.h"

class wxSizer;
class wxWindow;

wxSizer* TavikCEDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);

constexpr int ID_CE_TOP_PANE = 10749;
constexpr int ID_CE_LIST = 10750;
constexpr int ID_CE_NEW = 10751;
constexpr int ID_CE_DELETE = 10752;
constexpr int ID_CE_NAME_LABEL = 10753;
constexpr int ID_CE_NAME = 10754;
constexpr int ID_CE_VALUE_LABEL = 10755;
constexpr int ID_CE_VALUE = 10756;
constexpr int ID_CE_ENABLED = 10757;
constexpr int ID_CE_LINE = 10758;
