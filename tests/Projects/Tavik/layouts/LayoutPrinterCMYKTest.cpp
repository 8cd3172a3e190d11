// The printer-profiling CMYK settings page with its tabs "General" and "Black Generation".
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>

#include "LayoutTestSupport.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_SharedIds.h"

using layout_test::IdClass;
using layout_test::LayoutPageTest;

namespace
{
// Build here hides the base class function of the same name, so the tests of this fixture build
// with the program folder set. A test that calls a layout function directly has to create the
// folder object itself.
class PrinterCMYKLayoutTest : public LayoutPageTest
{
protected:
    // The channel buttons open their pictures in the program folder.
    wxSizer* Build(LayoutFunction layout)
    {
        // The object lives until the base class's Build has returned, so it covers the whole
        // build.
        layout_test::InProgramFolder folder;
        return LayoutPageTest::Build(layout);
    }
};

// The controls expected on the panel of the first tab, or on the page itself when that tab is
// built alone. A row pairs an id with a class name.
const IdClass kGeneralWindows[] = {
    {ICCCMYKGeneralIds::CompressionChoice, "wxChoice"},
    {ICCCMYKGeneralIds::AdvancedTitle, "wxStaticText"},
    {ICCCMYKGeneralIds::AdvancedChoice, "wxChoice"},
    {ICCCMYKGeneralIds::AdvancedSlider, "wxSlider"},
    {ICCCMYKGeneralIds::AdvancedField, "wxTextCtrl"},
    {ICCCMYKGeneralIds::GrayBalanceLabel, "wxStaticText"},
    {ICCCMYKGeneralIds::GrayBalanceSlider, "wxSlider"},
    {ICCCMYKGeneralIds::CoolerLabel, "wxStaticText"},
    {ICCCMYKGeneralIds::WarmerLabel, "wxStaticText"},
    {ICCCMYKGeneralIds::GrayBalanceField, "wxTextCtrl"},
    {ICCCMYKGeneralIds::BrightenerCheck, "wxCheckBox"},
    {ICCCMYKGeneralIds::BrightenerIcon, "wxStaticBitmap"},
    {ICCCMYKGeneralIds::G7Check, "wxCheckBox"},
    {ICCCMYKGeneralIds::MeasurementCorrectionCheck, "wxCheckBox"},
    {ICCCMYKGeneralIds::MeasurementCorrectionIcon, "wxStaticBitmap"},
    {ICCCMYKGeneralIds::ViewingConditionLabel, "wxStaticText"},
    {ICCCMYKGeneralIds::ViewingConditionChoice, "wxChoice"},
    {ICCCMYKGeneralIds::ViewingConditionField, "wxTextCtrl"},
    {ICCCMYKGeneralIds::ObserverLabel, "wxStaticText"},
    {ICCCMYKGeneralIds::Observer2Radio, "wxRadioButton"},
    {ICCCMYKGeneralIds::Observer10Radio, "wxRadioButton"},
    {ICCCMYKGeneralIds::HighlightsChoice, "wxChoice"},
    {ICCCMYKGeneralIds::HighlightsSpin, "wxSpinCtrl"},
    {ICCCMYKGeneralIds::HighlightsText, "wxStaticText"},
    {ICCCMYKGeneralIds::GraphPane, "VDwxGraphPane"},
};

// The second tab's own controls. ViewBook is listed as a control, but what stands on its two pages
// is not: those windows have their own panels and are listed in the next two tables.
const IdClass kBlackGenerationWindows[] = {
    {ICCBlackGenIds::MultiColorLabel, "wxStaticText"},
    {ICCBlackGenIds::MultiColorChoice, "VDwxChoiceCtrl"},
    {ICCBlackGenIds::ModeLabel, "wxStaticText"},
    {ICCBlackGenIds::ModeChoice, "wxChoice"},
    {ICCBlackGenIds::GCRLabel, "wxStaticText"},
    {ICCBlackGenIds::GCRSlider, "wxSlider"},
    {ICCBlackGenIds::GCRField, "wxTextCtrl"},
    {ICCBlackGenIds::BlackStartLabel, "wxStaticText"},
    {ICCBlackGenIds::BlackStartSlider, "wxSlider"},
    {ICCBlackGenIds::BlackStartField, "wxTextCtrl"},
    {ICCBlackGenIds::BlackWidthLabel, "wxStaticText"},
    {ICCBlackGenIds::BlackWidthSlider, "wxSlider"},
    {ICCBlackGenIds::BlackWidthField, "wxTextCtrl"},
    {ICCBlackGenIds::OptionsLabel, "wxStaticText"},
    {ICCBlackGenIds::PureBlackCheck, "wxCheckBox"},
    {ICCBlackGenIds::PureGrayCheck, "wxCheckBox"},
    {ICCBlackGenIds::AvoidDotOnDotCheck, "wxCheckBox"},
    {ICCBlackGenIds::ChannelsLabel, "wxStaticText"},
    {ICCBlackGenIds::ChannelSelect, "VDwxColorSelectControl"},
    {ICCBlackGenIds::ChannelSettingsButton, "VDwxBitmapButton"},
    {ICCBlackGenIds::DefinitionLabel, "wxStaticText"},
    {ICCBlackGenIds::DefinitionValue, "wxStaticText"},
    {ICCBlackGenIds::CombinableLabel, "wxStaticText"},
    {ICCBlackGenIds::CombinableValue, "wxStaticText"},
    {ICCBlackGenIds::BlackPointLabel, "wxStaticText"},
    {ICCBlackGenIds::BlackPointChoice, "VDwxChoiceCtrl"},
    {ICCBlackGenIds::MaxInkLabel, "wxStaticText"},
    {ICCBlackGenIds::MaxInkSlider, "wxSlider"},
    {ICCBlackGenIds::MaxInkField, "wxTextCtrl"},
    {ICCBlackGenIds::MaxBlackInkLabel, "wxStaticText"},
    {ICCBlackGenIds::MaxBlackInkSlider, "wxSlider"},
    {ICCBlackGenIds::MaxBlackInkField, "wxTextCtrl"},
    {ICCBlackGenIds::MaxBlackLabel, "wxStaticText"},
    {ICCBlackGenIds::MaxBlackSlider, "wxSlider"},
    {ICCBlackGenIds::MaxBlackField, "wxTextCtrl"},
    {ICCBlackGenIds::CustomLabel, "wxStaticText"},
    {ICCBlackGenIds::CustomBlackPoint, "VDwxCustomBlackPointControl"},
    {ICCBlackGenIds::BlackPointNote, "wxStaticText"},
    {ICCBlackGenIds::CurvesRadio, "wxRadioButton"},
    {ICCBlackGenIds::GamutRadio, "wxRadioButton"},
    {ICCBlackGenIds::ViewBook, "VDwxBook"},
};

// The contents of the view book's page 0, titled "2D".
const IdClass kCurvesWindows[] = {
    {ICCBlackGenIds::CurvesGraph, "VDwxGraphPane"}, {ICCBlackGenIds::Curves1Icon, "wxStaticBitmap"},
    {ICCBlackGenIds::Curves1Text, "wxStaticText"},  {ICCBlackGenIds::Curves2Icon, "wxStaticBitmap"},
    {ICCBlackGenIds::Curves2Text, "wxStaticText"},
};

// The contents of the view book's page 1, titled "3D".
const IdClass kGamutWindows[] = {
    {ICCBlackGenIds::GamutView, "VDwx3DColorPane"},
    {ICCBlackGenIds::GamutIcon, "wxStaticBitmap"},
    {ICCBlackGenIds::GamutText, "wxStaticText"},
};

// Copies a table into the vector that ExpectWindows is given; an array does not convert to one by
// itself. The range is half open, so end points past the last row.
std::vector<IdClass> List(const IdClass* begin, const IdClass* end)
{
    return std::vector<IdClass>(begin, end);
}
} // namespace

TEST_F(PrinterCMYKLayoutTest, PageHoldsTwoTabsInOrderAndEveryControlFromTheStart)
{
    // The line colour is a global that other tests share, so it is put back right after the build.
    // The layout therefore has to pick the colour up while building: if it were read at painting
    // time, the pixel check below would find the old one.
    const wxColour saved = PrinterLineColour;
    // Three different channel values, so that a mix-up of red, green and blue would show in the
    // pixel check.
    PrinterLineColour = wxColour(30, 90, 200);
    Build(TavikICCSettingsDialogFunc);
    PrinterLineColour = saved;

    ExpectWindows({{ICCCMYKIds::ModeLabel, "wxStaticText"},
                   {ICCCMYKIds::ModeChoice, "wxChoice"},
                   {ICCCMYKIds::RenameButton, "wxButton"},
                   {ICCCMYKIds::DeleteButton, "wxButton"},
                   {ICCCMYKIds::Notebook, "wxNotebook"},
                   {TavikSharedIds::ColourRule, "VDwxColorPane"}});
    wxNotebook* notebook = Find<wxNotebook>(ICCCMYKIds::Notebook);
    ASSERT_NE(notebook, nullptr);
    // An ASSERT, because pages 0 and 1 are fetched below without a further check.
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "General");
    EXPECT_EQ(notebook->GetPageText(1), "Black Generation");
    EXPECT_EQ(notebook->GetSelection(), 0);

    // Both tabs and the two views of the second one are built at once, each control on
    // its own panel.
    wxWindow* general = notebook->GetPage(0);
    // Each table is checked against the panel of its own tab, so a control created on the wrong
    // tab is noticed even though its id exists somewhere on the page.
    wxWindow* blackGeneration = notebook->GetPage(1);
    ExpectWindows(List(std::begin(kGeneralWindows), std::end(kGeneralWindows)), general);
    ExpectWindows(List(std::begin(kBlackGenerationWindows), std::end(kBlackGenerationWindows)),
                  blackGeneration);
    VDwxBook* views = Find<VDwxBook>(ICCBlackGenIds::ViewBook);
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->GetPageCount(), 2u);
    EXPECT_EQ(views->GetPageText(0), "2D");
    EXPECT_EQ(views->GetPageText(1), "3D");
    ExpectWindows(List(std::begin(kCurvesWindows), std::end(kCurvesWindows)), views->GetPage(0));
    ExpectWindows(List(std::begin(kGamutWindows), std::end(kGamutWindows)), views->GetPage(1));
    // The separator is in none of the tables above, so its class is read from the fixture's record
    // of created windows.
    const layout_test::Created* separator = recorder.One(TavikSharedIds::GroupSeparator);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->className, "wxStaticLine");

    // A fixed, roomy frame size makes the measurements and the pictures comparable between runs.
    Resize(1300, 900);
    wxWindow* rule = page->FindWindow(TavikSharedIds::ColourRule);
    // The rule follows the width of the page less 10 pixels and is one pixel high: a page 1280
    // pixels wide gives a rule of 1270 × 1.
    EXPECT_EQ(rule->GetSize(), wxSize(page->GetClientSize().x - 10, 1));
    const wxString path = tavik_test::ScreenshotFolder() + "/LayoutICCCMYKMode.png";
    // An ASSERT, because the file is read back next to look at a pixel.
    ASSERT_TRUE(tavik_test::SaveScreenshot(frame, path));
    wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The rule's position is turned from screen into frame coordinates, since the picture shows
    // the frame. With the rule at screen (105, 240) and the client origin at (100, 200), the pixel
    // is (5, 40) + (50, 0) = (55, 40). The y offset must stay 0, because the rule has a single
    // row.
    const wxPoint p = frame->ScreenToClient(rule->GetScreenPosition()) + wxPoint(50, 0);
    EXPECT_EQ(wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)),
              wxColour(30, 90, 200));
    notebook->SetSelection(1);
    // The events of the tab change have to be handled first, or the picture could still show the
    // first tab.
    tavik_test::RunPendingEvents();
    Screenshot("ICCCMYKBlackGeneration");
}

TEST_F(PrinterCMYKLayoutTest, GeneralTabStartsEmptyWithSlidersInTheMiddle)
{
    Build(TavikICCSettings2aDialogFunc);
    // The layout leaves these choices without items, so an entry can be selected only after other
    // code has filled them.
    for (int id : {ICCCMYKGeneralIds::CompressionChoice, ICCCMYKGeneralIds::AdvancedChoice,
                   ICCCMYKGeneralIds::ViewingConditionChoice, ICCCMYKGeneralIds::HighlightsChoice})
        EXPECT_EQ(Find<wxChoice>(id)->GetCount(), 0u) << id;
    struct SliderCase
    {
        int slider, field, min, max;
    };
    // Both ranges are symmetric, which puts the starting value 0 in the middle. The text field
    // beside the slider has to start with the same number.
    for (const SliderCase& c :
         {SliderCase{ICCCMYKGeneralIds::AdvancedSlider, ICCCMYKGeneralIds::AdvancedField, -20, 20},
          SliderCase{ICCCMYKGeneralIds::GrayBalanceSlider, ICCCMYKGeneralIds::GrayBalanceField, -10, 10}})
    {
        wxSlider* slider = Find<wxSlider>(c.slider);
        EXPECT_EQ(slider->GetMin(), c.min);
        EXPECT_EQ(slider->GetMax(), c.max);
        EXPECT_EQ(slider->GetValue(), 0);
        EXPECT_EQ(Find<wxTextCtrl>(c.field)->GetValue(), "0");
    }
    wxSpinCtrl* spin = Find<wxSpinCtrl>(ICCCMYKGeneralIds::HighlightsSpin);
    // The spin control starts at its lowest value, 1, so 0 is not a possible setting.
    EXPECT_EQ(spin->GetValue(), 1);
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 20);
    // Without this style a text field does not send the Enter event, and a handler for it would
    // not run.
    EXPECT_TRUE(Find<wxTextCtrl>(ICCCMYKGeneralIds::ViewingConditionField)->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(Find<wxStaticBitmap>(ICCCMYKGeneralIds::BrightenerIcon)->GetSize().x, 16);

    // The published rows hold their check box and icon; the boxes carry their labels.
    struct RowCase
    {
        wxSizer* sizer;
        int check, icon;
    };
    // The rows copy the published pointers by value, so this list has to be set up after Build has
    // assigned them.
    for (const RowCase& c : {RowCase{ICCCMYKBrightenerSizer, ICCCMYKGeneralIds::BrightenerCheck,
                                     ICCCMYKGeneralIds::BrightenerIcon},
                             RowCase{ICCCMYKCorrectionSizer, ICCCMYKGeneralIds::MeasurementCorrectionCheck,
                                     ICCCMYKGeneralIds::MeasurementCorrectionIcon}})
    {
        ASSERT_NE(c.sizer, nullptr);
        // The count has to hold before the items are fetched by index. It also catches a spacer or
        // a third control added to the row.
        ASSERT_EQ(c.sizer->GetItemCount(), 2u);
        // A plain 0 could also stand for a null window or sizer pointer, which makes the call
        // ambiguous between the overloads of GetItem. The size_t selects the one that takes an
        // index.
        EXPECT_EQ(c.sizer->GetItem(size_t(0))->GetWindow(), page->FindWindow(c.check));
        EXPECT_EQ(c.sizer->GetItem(size_t(1))->GetWindow(), page->FindWindow(c.icon));
    }
    struct BoxCase
    {
        wxSizer* sizer;
        const char* label;
    };
    for (const BoxCase& c : {BoxCase{ICCCMYKCompressionSizer, "Perceptual-Compression"},
                             BoxCase{ICCCMYKMeasurementSizer, "Measurement Processing"},
                             BoxCase{ICCCMYKHighlightsSizer, "Highlights"}})
    {
        // The cast gives null for a missing sizer as well as for one without a frame, so the one
        // assertion below covers both.
        wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(c.sizer);
        ASSERT_NE(box, nullptr) << c.label;
        EXPECT_EQ(box->GetStaticBox()->GetLabel(), c.label);
    }
}

TEST_F(PrinterCMYKLayoutTest, BlackGenerationTabShowsTheCurvesAndStartsAtTheLimitsMinimum)
{
    Build(TavikICCSettings2bDialogFunc);
    // The radio buttons and the view book have to start in agreement: the curves button is on and
    // the book shows page 0, the curves.
    EXPECT_TRUE(Find<wxRadioButton>(ICCBlackGenIds::CurvesRadio)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(ICCBlackGenIds::GamutRadio)->GetValue());
    EXPECT_EQ(Find<VDwxBook>(ICCBlackGenIds::ViewBook)->GetSelection(), 0);

    struct SliderCase
    {
        int slider, field, min, max, value;
        bool limit; // its field reports Enter and starts empty
    };
    // The last three rows are the limits. Their sliders start at the minimum, for example 100 in
    // the range 100 to 400, while their fields stay empty; the first three fields show "0" like
    // their sliders.
    const SliderCase sliders[] = {
        {ICCBlackGenIds::GCRSlider, ICCBlackGenIds::GCRField, 0, 100, 0, false},
        {ICCBlackGenIds::BlackStartSlider, ICCBlackGenIds::BlackStartField, 0, 100, 0, false},
        {ICCBlackGenIds::BlackWidthSlider, ICCBlackGenIds::BlackWidthField, 0, 100, 0, false},
        {ICCBlackGenIds::MaxInkSlider, ICCBlackGenIds::MaxInkField, 100, 400, 100, true},
        {ICCBlackGenIds::MaxBlackInkSlider, ICCBlackGenIds::MaxBlackInkField, 100, 400, 100, true},
        {ICCBlackGenIds::MaxBlackSlider, ICCBlackGenIds::MaxBlackField, 0, 100, 0, true},
    };
    for (const SliderCase& c : sliders)
    {
        wxSlider* slider = Find<wxSlider>(c.slider);
        EXPECT_EQ(slider->GetMin(), c.min) << c.slider;
        EXPECT_EQ(slider->GetMax(), c.max) << c.slider;
        EXPECT_EQ(slider->GetValue(), c.value) << c.slider;
        wxTextCtrl* field = Find<wxTextCtrl>(c.field);
        EXPECT_EQ(field->HasFlag(wxTE_PROCESS_ENTER), c.limit) << c.field;
        // An empty limit field does not mean that the slider is at zero: MaxInkSlider already
        // stands at 100 while its field has no text.
        EXPECT_EQ(field->GetValue(), c.limit ? "" : "0") << c.field;
    }
    // The channel buttons and the custom black point have to start with the same number of
    // channels, four.
    EXPECT_EQ(Find<VDwxColorSelectControl>(ICCBlackGenIds::ChannelSelect)->GetChannelCount(), 4);
    EXPECT_EQ(
        Find<VDwxCustomBlackPointControl>(ICCBlackGenIds::CustomBlackPoint)->GetChannelList().GetCount(), 4);
    // The 3D view is asked for without a border.
    const layout_test::Created* gamut = recorder.One(ICCBlackGenIds::GamutView);
    ASSERT_NE(gamut, nullptr);
    // The first check reads the style the layout asked for, the second the style the window really
    // has. The mask keeps just the border bits, so other style bits do not matter. Having no
    // border bit set would mean the platform's default border, not the absence of one.
    EXPECT_EQ(gamut->row.style, long(wxBORDER_NONE));
    EXPECT_EQ(gamut->window->GetWindowStyleFlag() & wxBORDER_MASK, long(wxBORDER_NONE));

    // The channel row holds the colour buttons and, pushed to its end, the settings button.
    ASSERT_NE(ICCBlackGenChannelsSizer, nullptr);
    ASSERT_EQ(ICCBlackGenChannelsSizer->GetItemCount(), 3u);
    EXPECT_EQ(ICCBlackGenChannelsSizer->GetItem(size_t(0))->GetWindow(),
              page->FindWindow(ICCBlackGenIds::ChannelSelect));
    // The middle item has proportion 1 and so takes up spare width, which moves the settings
    // button to the right as the row grows.
    EXPECT_EQ(ICCBlackGenChannelsSizer->GetItem(size_t(1))->GetProportion(), 1);
    EXPECT_EQ(ICCBlackGenChannelsSizer->GetItem(size_t(2))->GetWindow(),
              page->FindWindow(ICCBlackGenIds::ChannelSettingsButton));
    EXPECT_NE(ICCBlackGenViewSizer, nullptr);
}

TEST_F(PrinterCMYKLayoutTest, ASecondBuildPublishesTheNewTabsSizers)
{
    Build(TavikICCSettingsDialogFunc);
    // Addresses of the published variables, so that the same array gives the old sizers now and
    // the new ones after the second build.
    wxSizer** published[] = {&ICCCMYKCompressionSizer,  &ICCCMYKMeasurementSizer, &ICCCMYKBrightenerSizer,
                             &ICCCMYKCorrectionSizer,   &ICCCMYKHighlightsSizer,  &ICCBlackGenerationSizer,
                             &ICCBlackGenChannelsSizer, &ICCBlackPointSizer,      &ICCBlackGenViewSizer,
                             &ICCBlackGenCurveSizer,    &ICCBlackGenGamutSizer};
    std::vector<wxSizer*> first;
    for (wxSizer** sizer : published)
    {
        // The page is passed although the groups stand on panels inside the notebook, so the
        // lookup has to accept sizers of windows further down.
        EXPECT_EQ(tavik_layout::TakePublishedSizer(page, *sizer), *sizer);
        first.push_back(*sizer);
    }
    // The frame is the parent and deletes this panel. The first page stays alive beside it, so its
    // sizers keep their addresses and the new ones must differ.
    wxPanel* second = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 700));
    {
        layout_test::InProgramFolder folder;
        // This call bypasses the fixture's Build, hence the folder object above. The last flag is
        // true, so the function installs the sizer on the panel itself and Layout() below has
        // something to arrange.
        TavikICCSettingsDialogFunc(second, false, true);
    }
    second->Layout();
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_NE(*published[i], first[i]) << i;
        // A variable that the second build forgot to assign would still hold a sizer of the first
        // page and fail both checks; the index in the message tells which one.
        EXPECT_EQ(tavik_layout::TakePublishedSizer(second, *published[i]), *published[i]) << i;
    }
}
