// Screens that show text larger than the layouts were drawn for, or two pixels for one point:
// room for the text, labels that the toolkit shortens, and pictures drawn for the scale.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/window.h>

// How much larger than the layouts were drawn for the desktop shows text: the font resolution
// over 96 dots an inch (1.5 where the user asked for text half as large again), never below 1.
// Sizes that a layout gives in pixels for room around text grow by it.
double VDwxTextScale();

// The least height of a one-line field or choice that shows its font's text whole: the text's
// height and the frame the theme draws around it. The toolkit's own measure of a field made
// before its window is on the screen ignores the desktop's text size.
int VDwxOneLineHeight(wxWindow* control);

// A label that the toolkit shortens with "..." where its room is too narrow shows its whole
// text as its tool tip while it is shortened: VDwxShowWholeTextAsTip after each change of its
// text, and VDwxKeepWholeTextAsTip once, to follow the changes of its room.
void VDwxKeepWholeTextAsTip(wxWindow* label);
void VDwxShowWholeTextAsTip(wxWindow* label);

// The picture of the file with its twice-as-large rendering beside it ("name@2x.png", when
// there is one), as a bundle the toolkit picks from by the screen's scale; empty when the file
// is missing or unreadable.
wxBitmapBundle VDwxLoadPictureBundle(const wxString& file);
// The bitmap of that bundle for the window's screen: on a screen that shows two pixels for one,
// the larger rendering with a scale factor of 2, so that it is drawn sharp at the picture's own
// size; invalid when the file is missing or unreadable.
wxBitmap VDwxLoadPictureFor(const wxWindow* window, const wxString& file);
