// The entries of a list that stand between its groups rather than for a thing to choose:
// separator lines and the group headings the library sends ("--[Factory]", "--[RGB]"). Both
// kinds of choice show them as headings that cannot be chosen.
#pragma once

#include <wx/string.h>

#include "VDString.h"

class wxChoice;

// Whether the entry is a separator line (IsSeparatorItem) or a group heading of the library
// ("--[" and a name in brackets); names of files of a known type never are.
bool IsListHeading(const VDString& text);
// The words a list heading shows ("--[Printers]--" and "--[Printers]" give "Printers",
// "- Printers -" the same); empty for a plain line.
wxString ListHeadingLabel(const wxString& text);

// The toolkit's own choice control draws the headings among its items as headings: the
// heading's words in bold, never to be chosen, a plain separator as a line. The items keep their
// texts.
void VDwxShowListHeadings(wxChoice* choice);
