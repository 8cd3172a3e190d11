// The stretched picture window and the tools top pane, and a look at the
// controls of this folder together in one window.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/stattext.h>

#include "VDLanguage.h"
#include "TempFolder.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxClassesBitmaps.h"
#include "controls/VDwxColorButton.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomButton.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxScaling.h"
#include "controls/VDwxTavik3ToolsTopPane.h"
#include "controls/VDwxUtilities.h"

namespace
{
// The folder comes from the environment at each call, so TAVIK_PROGRAM_DIR has to name the folder
// with the pictures before a test makes an InProgramFolder.
wxString ProgramFolder()
{
    return wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR"));
}

// The point must lie inside the image. Transparency is not carried over: the colour made from the
// three channels is opaque, so comparisons look at red, green and blue alone.
wxColour Pixel(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

// Runs with the program folder as working folder, where pictures are found by bare name.
class InProgramFolder
{
public:
    // The old folder is stored before the body changes it. The working folder belongs to the whole
    // process, so other relative paths used during this object's life resolve in the program
    // folder too.
    InProgramFolder() : previous(wxGetCwd()) { wxSetWorkingDirectory(ProgramFolder()); }
    // Going back in the destructor also covers a test that a failed ASSERT leaves early.
    ~InProgramFolder() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};

class PictureWindowTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        // This override hides the base's SetUp, so the base has to be called by hand before the
        // fixture adds its own part.
        WxWindowTest::SetUp();
        shots = tavik_test::ScreenshotFolder();
    }

    // A screenshot to look at. Other test programs may draw on the same display
    // at the same time, so pixels are checked on Drawn pictures instead.
    void Shot(const char* name)
    {
        // Refresh only marks the window as needing paint and Update paints it at once; the events
        // still waiting are then handled before the picture is taken.
        frame->Refresh();
        frame->Update();
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(tavik_test::SaveScreenshot(frame, shots + "/" + name));
    }

    // What the window paints for its client size, on a memory bitmap.
    template <class W> wxImage Drawn(W* window)
    {
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        {
            // The inner block ends the DC's life before the bitmap is converted: a bitmap has to
            // be released by its memory DC before its pixels are read.
            wxMemoryDC dc(bitmap);
            // Sets the brush that clearing the DC fills with. The window without a picture shows
            // its background colour in the drawn image by this route.
            dc.SetBackground(wxBrush(window->GetBackgroundColour()));
            window->Paint(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    wxString shots;
};
} // namespace

TEST(StretchImage, ZeroOrNegativeSizesDrawNothing)
{
    wxImage image(4, 4);
    EXPECT_FALSE(VDwxStretchImage(image, 0, 10).IsOk());
    EXPECT_FALSE(VDwxStretchImage(image, 10, -3).IsOk());
    EXPECT_FALSE(VDwxStretchImage(wxImage(), 10, 10).IsOk());
    // Width and height stretch independently: a square of 4 by 4 becomes 6 by 300, with no
    // proportion kept.
    EXPECT_EQ(VDwxStretchImage(image, 6, 300).GetSize(), wxSize(6, 300));
}

TEST_F(PictureWindowTest, TheShadowStretchesOverTheWholeWindow)
{
    wxImage strip(2, 2);
    // The left column is pure red and the right one pure blue over both rows, so the colour at
    // either edge of the stretched window tells which source column it came from.
    strip.SetRGB(wxRect(0, 0, 1, 2), 255, 0, 0);
    strip.SetRGB(wxRect(1, 0, 1, 2), 0, 0, 255);
    const wxString path = tavik_test::ScreenshotFolder() + "/strip-source.png";
    ASSERT_TRUE(strip.SaveFile(path, wxBITMAP_TYPE_PNG));
    auto* window = Add(new VDwxScaledImageWindow(panel, 980, wxSize(6, 300), path));
    auto* missing = Add(new VDwxScaledImageWindow(panel, 981, wxSize(40, 40), "no-such-picture.png"));
    EXPECT_TRUE(window->GetImage().IsOk());
    EXPECT_FALSE(missing->GetImage().IsOk());
    EXPECT_EQ(window->GetSize(), wxSize(6, 300));

    Shot("ScaledImageWindow.png");
    const wxImage shown = Drawn(window);
    // Stops here on a wrong size, since the pixel reads below would otherwise fall outside the
    // image.
    ASSERT_EQ(shown.GetSize(), wxSize(6, 300));
    EXPECT_EQ(Pixel(shown, wxPoint(0, 150)), *wxRED);
    EXPECT_EQ(Pixel(shown, wxPoint(5, 299)), *wxBLUE);
    EXPECT_EQ(Pixel(shown, wxPoint(0, 0)), *wxRED);
    // Without a picture the window only clears its background.
    missing->SetBackgroundColour(wxColour(1, 2, 3));
    EXPECT_EQ(Pixel(Drawn(missing), wxPoint(20, 20)), wxColour(1, 2, 3));
}

TEST_F(PictureWindowTest, TheTopPaneIsABannerBandWithTheRainbowInset)
{
    // Made before the pane, which finds its picture by bare name in the working folder.
    InProgramFolder folder;
    // A colour unlike the fallback "0 43 71" of the next test, so a band of 10 60 90 can only come
    // from this string.
    VDLanguage::Get()->AddStringText("BannerColor1 =\n{\n\teng = 10 60 90\n}\n", true);
    auto* pane = new VDwxTavik3ToolsTopPane(panel, 10749);
    sizer->Add(pane, 0, wxEXPAND | wxALL, 4);
    panel->Layout();
    ASSERT_TRUE(pane->Picture.IsOk());
    EXPECT_EQ(pane->GetSize().y, 20);

    Shot("ToolsTopPane.png");
    const wxImage shown = Drawn(pane);
    const int w = pane->GetClientSize().x;
    // The picture is centred in the 20 pixel band, rounding down: a height of 10 gives rows 5 to
    // 14, and row 15 is band again. The check of row 1 holds only for a picture of at most 16
    // rows.
    const int pictureTop = (20 - pane->Picture.GetHeight()) / 2;
    EXPECT_EQ(Pixel(shown, wxPoint(5, 10)), wxColour(10, 60, 90));
    EXPECT_EQ(Pixel(shown, wxPoint(w - 5, 10)), wxColour(10, 60, 90));
    EXPECT_EQ(Pixel(shown, wxPoint(w / 2, 1)), wxColour(10, 60, 90));
    // The picture keeps its height and spans the width less 10 pixels each side:
    // its first column is red, its last violet.
    const wxColour left = Pixel(shown, wxPoint(10, pictureTop));
    EXPECT_GT(left.Red(), 200);
    EXPECT_LT(left.Green(), 80);
    // Checks both sides of each edge. With a width of 400 the picture runs from column 10 to 389,
    // so columns 9 and 390 must still be band.
    EXPECT_EQ(Pixel(shown, wxPoint(9, pictureTop)), wxColour(10, 60, 90));
    EXPECT_NE(Pixel(shown, wxPoint(w - 11, pictureTop)), wxColour(10, 60, 90));
    EXPECT_EQ(Pixel(shown, wxPoint(w - 10, pictureTop)), wxColour(10, 60, 90));
    EXPECT_EQ(Pixel(shown, wxPoint(w / 2, pictureTop + pane->Picture.GetHeight())), wxColour(10, 60, 90));
}

TEST_F(PictureWindowTest, ANarrowTopPaneIsOnlyTheBand)
{
    InProgramFolder folder;
    auto* pane = new VDwxTavik3ToolsTopPane(panel, 10749);
    // The margins of 10 on each side leave 15 - 20 = -5 pixels, so there is no room for a picture.
    pane->SetMinSize(wxSize(15, 20));
    Add(pane);
    ASSERT_EQ(pane->GetSize(), wxSize(15, 20));
    const wxImage shown = Drawn(pane);
    // Row 10 is where the centred picture would be. The expected colour is looked up rather than
    // fixed, because the string added by the test above may still be set in the shared language
    // object.
    for (int x = 0; x < 15; ++x)
        EXPECT_EQ(Pixel(shown, wxPoint(x, 10)), LookupColour("BannerColor1", "0 43 71")) << x;
}

TEST_F(PictureWindowTest, TheControlsTogether)
{
    InProgramFolder folder;
    frame->SetSize(wxSize(520, 520));
    auto* top = new VDwxTavik3ToolsTopPane(panel, 10749);
    sizer->Add(top, 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxImage help("HelpBtn.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(help.IsOk());
    auto* helpButton = new VDwxBitmapButton(panel, wxID_HELP, wxSize(24, 24), wxBitmap(help));
    auto* pressed = new VDwxBitmapButton(panel, wxID_ANY, wxSize(24, 24), wxBitmap(help));
    pressed->SetValue(1);
    auto* disabled = new VDwxBitmapButton(panel, wxID_ANY, wxSize(24, 24), wxBitmap(help));
    disabled->Enable(false);
    auto* labelled = new VDwxBitmapButton(panel, wxID_ANY, wxSize(16, 16), VDwxClassesBitmapsFunc(18));
    labelled->SetLabel("Information");
    // The second text is a mark in the corner, over the picture.
    auto* marked = new VDwxBitmapButton(panel, wxID_ANY, wxSize(24, 24), VDwxClassesBitmapsFunc(14));
    marked->SetSecondText("2");
    auto* colour = new VDwxColorButton(panel, wxID_ANY, wxSize(22, 22), wxColour(0, 160, 220), *wxBLACK);
    auto* hover = new VDwxColorButton(panel, wxID_ANY, wxSize(22, 22), wxColour(230, 0, 126), *wxBLACK);
    // The enter event goes straight to the button, so its hovered look does not depend on where
    // the real pointer is.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    hover->GetEventHandler()->ProcessEvent(enter);
    auto* custom = new VDwxCustomButton(panel, wxID_ANY, "Custom", wxDefaultPosition, wxSize(90, 26),
                                        VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER);
    // The list type is spelled out because the buttons are of different classes and share only
    // wxWindow as the element type.
    for (wxWindow* w : std::initializer_list<wxWindow*>{helpButton, pressed, disabled, labelled, marked,
                                                        colour, hover, custom})
        row->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    sizer->Add(row);

    auto* overlays = new wxBoxSizer(wxHORIZONTAL);
    for (const char* name : {"disable.png", "disable22.png"})
    {
        // A lightness below 100 darkens: 85 takes the red of 200 to about 170.
        VDwxColorableBitmap off(name, wxNullColour, wxColour(200, 30, 30).ChangeLightness(85), wxNullColour);
        overlays->Add(new wxStaticBitmap(panel, wxID_ANY, off.ToBitmap()), 0, wxALL, 4);
    }
    overlays->Add(new wxStaticText(panel, wxID_ANY, "switched-off swatches"), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 4);
    sizer->Add(overlays);

    const wxString items[] = {"Alpha", "--[Printers]--", "Bold item", "Grey item", "Red item"};
    auto* choice = new VDwxChoiceCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(220, -1), 5, items);
    // Indexes count from 0, so 4 is "Red item", which is also selected to show its colour in the
    // closed control.
    choice->SetItemColour(4, wxColour(200, 0, 0));
    choice->SetSelection(4);
    sizer->Add(choice, 0, wxALL, 4);
    auto* filtered =
        new VDwxFilteredComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1), 5, items);
    sizer->Add(filtered, 0, wxALL, 4);
    auto* open = new VDwxFilteredComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1), 5, items);
    sizer->Add(open, 0, wxALL, 4);
    auto* strip = new VDwxScaledImageWindow(panel, wxID_ANY, wxSize(6, 80), "shadowRight.png");
    sizer->Add(strip, 0, wxALL, 4);
    panel->Layout();
    tavik_test::RunPendingEvents();
    // The text event is handed to the combo box directly, so the filter gets "al" without focus or
    // key presses, before the list opens.
    wxCommandEvent typed(wxEVT_TEXT, open->GetId());
    typed.SetString("al");
    open->GetEventHandler()->ProcessEvent(typed);
    open->Popup();
    tavik_test::RunPendingEvents();
    wxWindow* list = open->GetPopupControl()->GetControl();
    list->Refresh();
    list->Update();
    // The theme fades the new text fields' frames out; the picture shows them settled.
    for (int i = 0; i < 40; ++i)
    {
        // Forty rounds with 10 ms of sleep give the fade at least 0.4 seconds. Events run in each
        // round because sleeping alone would hold up the repaints.
        tavik_test::RunPendingEvents();
        wxMilliSleep(10);
    }
    Shot("Controls.png");
    // The open list is a window of its own, so it is saved separately from the frame.
    EXPECT_TRUE(tavik_test::SaveScreenshot(open->GetPopupWindow(), shots + "/ControlsFilteredList.png"));
    // The first list is closed before the next opens, so that two popups are not up together.
    open->HidePopupWindow();
    choice->Popup();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::SaveScreenshot(choice->GetPopupWindow(), shots + "/ControlsChoiceList.png"));
    choice->Dismiss();
}

// A picture's bundle holds its twice as large rendering beside it, taken as it is; a rendering
// of another size, or none, leaves the single one, which the bundle then scales itself.
TEST(PictureBundle, TheDoubleRenderingIsTakenOnlyWhenItIsTwiceTheSize)
{
    TempFolder folder("tavik-pictures");
    // Each picture is one solid colour, so its red value survives scaling and identifies the file
    // it came from. The result of saving is returned for the ASSERTs to check.
    const auto save = [&folder](const std::string& name, int side, unsigned char red)
    {
        wxImage image(side, side);
        image.SetRGB(wxRect(0, 0, side, side), red, 0, 0);
        return image.SaveFile(wxString::FromUTF8(folder.File(name)), wxBITMAP_TYPE_PNG);
    };
    ASSERT_TRUE(save("Fits.png", 4, 100) && save("Fits@2x.png", 8, 200));
    // Twice 4 is 8, so the rendering of 6 does not fit and must be passed over.
    ASSERT_TRUE(save("Odd.png", 4, 100) && save("Odd@2x.png", 6, 200));
    ASSERT_TRUE(save("Single.png", 4, 100));
    const struct
    {
        const char* file;
        unsigned char doubledRed;
    } cases[] = {{"Fits.png", 200}, {"Odd.png", 100}, {"Single.png", 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const wxBitmapBundle bundle = VDwxLoadPictureBundle(wxString::FromUTF8(folder.File(c.file)));
        ASSERT_TRUE(bundle.IsOk());
        // The doubled rendering must not change the nominal size, which stays that of the plain
        // file.
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(4, 4));
        const wxImage doubled = bundle.GetBitmap(wxSize(8, 8)).ConvertToImage();
        ASSERT_EQ(doubled.GetSize(), wxSize(8, 8));
        // A red of 200 means the @2x file was used, 100 that the 4 by 4 picture was scaled up to 8
        // by 8.
        EXPECT_EQ(doubled.GetRed(3, 3), c.doubledRed);
    }
    // A missing file gives an invalid result from both loaders, the second one also being called
    // without a window.
    EXPECT_FALSE(VDwxLoadPictureBundle(wxString::FromUTF8(folder.File("Missing.png"))).IsOk());
    EXPECT_FALSE(VDwxLoadPictureFor(nullptr, wxString::FromUTF8(folder.File("Missing.png"))).IsOk());
}
