// Labels whose text runs over several lines: the text is broken to the width that the label's
// sizer gives it, and broken again whenever that width changes, with the label's height
// following its lines, so that no line is cut off at the pane's edge or below the label.
#pragma once

#include <wx/string.h>

class wxStaticText;

// Shows the text on the label, wrapped to the label's width. The label keeps wrapping what it
// shows when its width changes; a text put on it later by other means is wrapped from then on.
void SetWrappedLabel(wxStaticText* label, const wxString& text);
