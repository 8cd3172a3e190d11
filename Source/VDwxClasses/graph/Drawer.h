// Windows whose content can be drawn into any drawing context (printing, export, a
// bitmap) implement this.
#pragma once

#include <wx/gdicmn.h>

class wxDC;

class Drawer
{
public:
    virtual ~Drawer() = default;
    // Draws the window's content into dc.
    virtual void DrawContent(wxDC& dc) = 0;
    // The natural size of the drawing; (0, 0) when it has none and takes the context's.
    virtual wxSize GetDrawingSize() const = 0;
    virtual bool CanDraw() const = 0;
};
