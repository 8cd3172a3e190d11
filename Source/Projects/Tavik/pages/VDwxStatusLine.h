// Information lines: a static text with a level icon beside it, as the status row and the
// workflow pages show them.
#pragma once

#include <cstdint>

#include "VDString.h"

class wxWindow;

// Shows the text with the icon of the level; the label (the number of notices) only for
// levels 1000-1002 with a text. A width below 0 shortens the text to one line (the whole text
// as tool tip), otherwise the text is wrapped at that width.
void SetInfoTextWithIcon(wxWindow* parent, int textId, int iconId, const VDString& text, const VDString& label,
                         int32_t level, int32_t width);
// Shortens the text until it fits the static text's width (mode as VDEllipsize: 0 end, 1 start,
// 2 middle); an empty tool tip removes the tool tip.
void SetShortenedLabel(wxWindow* parent, int controlId, const VDString& text, const VDString& toolTip, int mode);

class wxSizer;
// True when the sizer is one of the window's (or its children's) sizers: a sizer a layout
// published for an earlier window may be gone, so it is only compared, never followed.
bool WindowHoldsSizer(wxWindow* window, const wxSizer* sizer);
