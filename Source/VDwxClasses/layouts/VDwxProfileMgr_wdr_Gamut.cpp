// The Gamut tab of the profile manager: a row of options over a book with a 3D and a 2D view of the
// gamut, and an information line.
#include <wx/sizer.h>

#include "layout/LayoutBuilder.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"

using namespace tavik_layout;
using namespace ProfileMgrIds;

// Describes the Gamut tab and its two views as three constant tables, each turned into a layout
// function at the end. The tab's table reaches the views through kViews, which hands their layout
// functions to the book as pages. The 3D radio button starts checked and 3D is the first page, so
// the two should be changed together.
wxSizer* GamutViewSizer = nullptr;
// Published by the layout of the 3D page, not by that of the tab: the box around the zoom slider.
wxSizer* Gamut3DSliderSizer = nullptr;

namespace
{
// In the order of the ICC rendering-intent numbers 0 to 3.
const char* const kIntents[] = {"Perceptual", "Relative Colorimetric", "Saturation", "Absolute Colorimetric",
                                nullptr};

// A vertical wxSlider has its minimum at the top; wxSL_INVERSE turns that round. Both sliders run
// from 0 to 100 and start at 0, so their thumbs start at the bottom.
constexpr long kZoomSliderStyle = wxSL_VERTICAL | wxSL_INVERSE | wxSL_AUTOTICKS | wxSL_LABELS;

// The position is the page index, 0 for 3D and 1 for 2D, and the null entry ends the list. The
// functions can be named before their definitions because the header declares them.
constexpr LayoutPage kViews[] = {
    {Gamut3DDialogFunc, "3D"},
    {Gamut2DDialogFunc, "2D"},
    {nullptr, nullptr},
};

// Grid 4 fills by rows of four: 3D, rule, intent label, intent choice; then 2D, rule, sample check
// box, box 6 with the file field and its button. Column 3 takes the spare width. wxRB_GROUP on
// Radio3D opens the radio group and Radio2D joins it by coming later without that style, so their
// order matters.
constexpr LayoutRow kGamut[] = {
    Box(1, wxVERTICAL),
    Sub(2).Add(0, wxEXPAND),
    Sub(5).Add(1, wxEXPAND),

    Box(2, wxHORIZONTAL),
    Sub(3).Add(1, wxEXPAND | wxALL),

    StaticBox(3, wxHORIZONTAL, ""),
    Sub(4).Add(1, wxALIGN_CENTER_VERTICAL),

    FlexGrid(4, 4, 0, 0).GrowCol(3),
    Ctl("wxRadioButton", Radio3D, "3D").Style(wxRB_GROUP).Checked().Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticLine", IntentRule).Size(-1, 20).Style(wxLI_VERTICAL).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxStaticText", IntentLabel, "Rendering intent:")
        .Style(wxALIGN_RIGHT)
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxChoice", IntentChoice).Size(100, -1).Choices(kIntents).Add(0, wxEXPAND | wxALL),
    Ctl("wxRadioButton", Radio2D, "2D").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxStaticLine", SampleRule).Size(-1, 20).Style(wxLI_VERTICAL).Add(0, wxALIGN_CENTER | wxALL),
    Ctl("wxCheckBox", SampleDataCheck, "Sample Data:")
        .Add(0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(6).Add(0, wxEXPAND),

    Box(6, wxHORIZONTAL),
    Ctl("wxTextCtrl", SampleDataText).Size(80, -1).Add(1, wxALIGN_CENTER_VERTICAL | wxALL),
    Ctl("wxButton", SampleLoadButton, "Load...").Add(0, wxALIGN_CENTER_VERTICAL | wxALL),

    Box(5, wxVERTICAL).Publish(&GamutViewSizer),
    Ctl("VDwxBook", GamutBook)
        .Size(200, 160)
        .Style(wxBORDER_NONE)
        .Pages(kViews)
        .Add(1, wxEXPAND | wxLEFT | wxRIGHT),
    Sub(7).Add(0, wxEXPAND),

    Box(7, wxHORIZONTAL),
    Ctl("wxStaticText", GamutInfoText, "").Add(1, wxALIGN_BOTTOM | wxALL),
};

// The view stays square in the growing cell; the slider's box keeps its natural width.
constexpr LayoutRow k3D[] = {
    Box(1, wxVERTICAL),
    Ctl("wxStaticText", Gamut3DText, "").Style(wxST_NO_AUTORESIZE).Add(0, wxEXPAND | wxALL),
    Sub(2).Add(1, wxEXPAND),

    FlexGrid(2, 2, 0, 0).GrowCol(0).GrowRow(0),
    Ctl("VDwx3DColorPane", Gamut3DPane)
        .Size(200, 200)
        .Endpoint(0)
        .Asserted("item1")
        .Add(1, wxSHAPED | wxALIGN_CENTER | wxALL),
    Sub(3).Add(0, wxEXPAND | wxALL),

    StaticBox(3, wxVERTICAL, "").Publish(&Gamut3DSliderSizer),
    Ctl("wxSlider", ZoomSlider)
        .Value(0)
        .Range(0, 100)
        .Style(kZoomSliderStyle)
        .Add(1, wxALIGN_CENTER_HORIZONTAL | wxALL),
};

// wxSHAPED keeps the view's 200 x 200 proportions: borders aside, a space of 500 x 300 gives a
// view of 300 x 300. The slider takes the height that the check box below it leaves.
constexpr LayoutRow k2D[] = {
    Box(1, wxHORIZONTAL),
    Ctl("VDwxGraphPane", Gamut2DPane)
        .Size(200, 200)
        .Endpoint(0)
        .Asserted("item0")
        .Add(1, wxSHAPED | wxALIGN_CENTER_VERTICAL | wxALL),
    Sub(2).Add(0, wxEXPAND | wxALL),

    StaticBox(2, wxVERTICAL, ""),
    Ctl("wxSlider", Gamut2DSlider)
        .Size(-1, 200)
        .Value(0)
        .Range(0, 100)
        .Style(kZoomSliderStyle)
        .Add(1, wxALIGN_CENTER_HORIZONTAL | wxALL),
    Ctl("wxCheckBox", ProjectionCheck, "ab-Projection").Add(0, wxALL),
};
} // namespace

// Sizer numbers count within one table, so Sub(2) in kGamut, k3D and k2D means three different
// sizers.
LAYOUT_FUNCTION(kProfileMgrLayouts, GamutInfoDialogFunc, kGamut)
LAYOUT_FUNCTION(kProfileMgrLayouts, Gamut3DDialogFunc, k3D)
LAYOUT_FUNCTION(kProfileMgrLayouts, Gamut2DDialogFunc, k2D)
