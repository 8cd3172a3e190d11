// The coloured title strip and bottom strip of a sliding panel.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include "VDString.h"

class VDwxSliderPanelHeader : public wxWindow
{
public:
    VDwxSliderPanelHeader(wxWindow* parent, wxWindowID id, const wxSize& size);

    void SetTitle(const VDString& text);
    const VDString& GetTitleText() const { return title; }
    // What a paint shows for a client area of the size.
    void Paint(wxDC& dc, const wxSize& size);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    VDString title;
    // Loaded when the header is made; empty when the file was missing.
    wxImage banner;
    wxImage rainbow;

private:
    wxDECLARE_EVENT_TABLE();
};

class VDwxSliderPanelFooter : public wxWindow
{
public:
    VDwxSliderPanelFooter(wxWindow* parent, wxWindowID id, const wxSize& size);

    void Paint(wxDC& dc, const wxSize& size);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    // Never shown.
    VDString text;

private:
    wxDECLARE_EVENT_TABLE();
};
