// The two owner-drawn strips of the main window: the top banner above the page book, with
// the product pictures and title and, in its lower band, the shown workflow's icon, title and
// description in the workflow's colours; and the bottom banner below it, with the version
// line, the status text and the library's display text.
#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include "VDString.h"

struct VDwxPageTheme;

// Where the top banner's lower band puts the workflow's title and description, and how high
// the banner is, for the heights of the two lines' text.
struct VDwxBannerBandPlacement
{
    int titleY = 0;
    int descriptionY = 0;
    int height = 0;
};
VDwxBannerBandPlacement VDwxPlaceBannerBand(int titleHeight, int descriptionHeight);

class VDwxBannerTopPane : public wxWindow
{
public:
    // 102 pixels high at the text size the layout was drawn for, higher for larger text; as
    // wide as its sizer makes it.
    VDwxBannerTopPane(wxWindow* parent, wxWindowID id);

    // What a paint shows for a client area of the size.
    void Paint(wxDC& dc, const wxSize& size);
    // The banner is read, not used: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }

    // The shown workflow's theme, written by the main window before it repaints the banner;
    // an invalid icon is not drawn.
    wxImage workflowIcon;
    wxString workflowTitle;
    wxString workflowDescription;
    wxColour workflowTextColour;
    wxColour workflowBackColour;
    // The theme written last, with the string texts' count it was read at: the same theme is not
    // read again while the texts stay the same.
    const VDwxPageTheme* appliedTheme = nullptr;
    unsigned appliedTextsGeneration = 0;

    // The band's placement for the banner's font.
    VDwxBannerBandPlacement Band() const;

    static constexpr int kHeight = 102;
    // Height of the upper band; the workflow band below it takes the rest.
    static constexpr int kUpperBand = 66;

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxWindow* owner;
    // Loaded once, by the first paint; each is empty when its file is missing.
    wxImage rainbow;
    wxBitmap bannerPicture;
    wxBitmap leftPicture;

private:
    void LoadPictures();

    bool picturesLoaded = false;

    wxDECLARE_EVENT_TABLE();
};

// Where the bottom banner puts its three texts, and the side texts as shortened to fit.
struct VDwxBottomBannerPlacement
{
    wxRect version;
    wxRect status;
    wxRect display;
    wxString versionText;
    wxString displayText;
};

// The placement for a client area of width x height; measure gives a text's extent in the
// banner's font. A side text wider than its room is shortened with "..." in the middle, down
// to a single character.
VDwxBottomBannerPlacement VDwxPlaceBottomBanner(int width, int height, const wxString& version,
                                                const wxString& status, const wxString& display,
                                                const std::function<wxSize(const wxString&)>& measure);

class VDwxBannerBottomPane : public wxWindow
{
public:
    // 22 pixels high, higher for larger text; its texts start empty.
    VDwxBannerBottomPane(wxWindow* parent, wxWindowID id);

    // Each repaints the banner when the text really changed and tells whether it did.
    bool SetStatusText(const VDString& text);
    bool SetDisplayText(const VDString& text);
    const VDString& GetStatusText() const { return statusText; }
    const VDString& GetDisplayText() const { return displayText; }

    // The areas of the last paint, in client coordinates; empty before the first.
    const wxRect& GetVersionRect() const { return versionRect; }
    const wxRect& GetStatusRect() const { return statusRect; }
    const wxRect& GetDisplayRect() const { return displayRect; }

    void Paint(wxDC& dc, const wxSize& size);
    // The banner is read, not used: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }

    static constexpr int kHeight = 22;

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // Hands the click to the parent, in the parent's client coordinates.
    void OnLeftDown(wxMouseEvent& event);

    VDString versionText;
    VDString statusText;
    VDString displayText;
    wxRect versionRect;
    wxRect statusRect;
    wxRect displayRect;

private:
    bool SetText(VDString& field, const VDString& text);

    wxDECLARE_EVENT_TABLE();
};
