// The layouts of the ICC profile viewer: the window (a splitter with the tag list above and the
// page area below, and an information line), and the three kinds of page.
#pragma once

#include "layout/LayoutBuilder.h"

namespace ViewICCIds
{
constexpr int Splitter = 10000;
constexpr int InfoLine = 10001;
constexpr int PageText = 10002;
constexpr int CurvePane = 10003;
constexpr int TagList = 10004;
constexpr int ViewChoice = 10005;
constexpr int CommitButton = 10006;
constexpr int ResetButton = 10007;
constexpr int PageBook = 10008;
} // namespace ViewICCIds

constexpr tavik_layout::LayoutFile kViewICCLayouts{"VDwxViewICC_wdr", nullptr};

wxSizer* ViewICCDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* ViewICCTagsDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
wxSizer* ViewICCPagesDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Header and hex dump pages: one multi-line text.
wxSizer* ViewICCDumpDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Text dump pages: one multi-line rich text.
wxSizer* ViewICCTextDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
// Curve pages: the graph pane 10003, which the page creates before the layout runs.
wxSizer* ViewICCCurveDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer);
