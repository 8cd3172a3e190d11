// The 20-pixel coloured strip across the top of the tool dialogs: a band in
// the banner colour with the "Rainbow.png" picture stretched across it.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

class VDwxTavik3ToolsTopPane : public wxWindow
{
public:
    VDwxTavik3ToolsTopPane(wxWindow* parent, wxWindowID id);

    void OnPaint(wxPaintEvent& event);
    // What a paint shows for a client area of the size.
    void Paint(wxDC& dc, const wxSize& size);
    void OnSize(wxSizeEvent& event);

    // Empty when the file was missing.
    wxImage Picture;

    wxDECLARE_EVENT_TABLE();
};
