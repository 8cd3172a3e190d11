// What a graph pane paints for its client size, as a picture whose pixels a
// test can read (the screen is shared by test processes; a bitmap is not).
#pragma once

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graph/VDwxGraphPane.h"

inline wxImage PaintedGraph(VDwxGraphPane* pane)
{
    const wxSize size = pane->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    {
        wxMemoryDC dc(bitmap);
        pane->PaintInto(dc, size.x, size.y);
    }
    return bitmap.ConvertToImage();
}
