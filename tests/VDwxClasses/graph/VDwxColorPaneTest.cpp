// The colour swatch: its colours and what each display mode paints (interior
// pixels of a bitmap, away from antialiased edges).
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "graph/VDwxColorPane.h"

namespace
{
// Creates swatches in a test window, gives them colours as text or as wxColour, and checks both
// the getters and the painted pixels. The pixel checks read no screen: a swatch paints into a
// bitmap cleared to white, and single pixels are then compared with these constants. The three
// figure colours differ from each other and from the paper, so a probe tells which part of a
// figure covers its point. The last test puts the display modes side by side in the real window
// and saves a picture of it.
const wxColour kMain(230, 120, 20);
const wxColour kSecond(20, 90, 200);
const wxColour kThird(40, 170, 60);
const wxColour kPaper(255, 255, 255);

class ColorPaneTest : public WxWindowTest
{
protected:
    // The second colour goes in before the main one, and no third colour can be given here; a test
    // that needs one calls SetColours afterwards.
    VDwxColorPane* MakeSwatch(const wxSize& size, int mode, int penWidth = 1)
    {
        return Add(new VDwxColorPane(panel, wxID_ANY, size, kSecond, kMain, penWidth, mode));
    }

    // What the swatch paints for the size, on white.
    static wxImage Painted(VDwxColorPane* swatch, const wxSize& size,
                           const wxSize& bitmapSize = wxDefaultSize)
    {
        // A bitmap needs a real width and height, so a test of an empty swatch size passes a
        // larger bitmapSize to have pixels to look at.
        const wxSize area = bitmapSize == wxDefaultSize ? size : bitmapSize;
        wxBitmap bitmap(area.x, area.y);
        {
            // The inner scope ends the device context, which releases the bitmap before it is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            swatch->Paint(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    static wxColour At(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

TEST_F(ColorPaneTest, ColourTextTakesThreeIntegersModulo256)
{
    struct Case
    {
        const char* text;
        wxColour expected; // the main colour afterwards
    };
    // Each component keeps its low byte: 300 - 256 = 44, -1 gives 255 and 511 gives 255. Text
    // without three leading integers leaves the colour as it was.
    const Case cases[] = {
        {"255 128 0", wxColour(255, 128, 0)},
        {"300 0 0", wxColour(44, 0, 0)},
        {"-1 256 511", wxColour(255, 0, 255)},
        {" 7\t8\n9 and more", wxColour(7, 8, 9)},
        // 99999999999 lies beyond the int range; its low byte is 255.
        {"99999999999 0 0", wxColour(255, 0, 0)},
        {"12 34", kMain},
        {"1.5 2 3", kMain},
        {"red green blue", kMain},
        {"", kMain},
    };
    VDwxColorPane* swatch = MakeSwatch(wxSize(20, 20), 0);
    for (const Case& c : cases)
    {
        // Starting again from kMain makes a refused text show up as kMain and not as the result of
        // the case before.
        swatch->SetColour(kMain);
        swatch->SetColourText(c.text);
        EXPECT_EQ(c.expected, swatch->GetMainColour()) << "\"" << c.text << "\"";
        EXPECT_EQ(255, swatch->GetMainColour().Alpha()) << c.text;
    }
    EXPECT_EQ(kSecond, swatch->GetColour()) << "the colour read back is the second one";
}

TEST_F(ColorPaneTest, SetColoursKeepsThePenWidthForNegativeWidths)
{
    VDwxColorPane* swatch = MakeSwatch(wxSize(20, 20), 3, 2);
    // The constructor takes no third colour; until one is set it is mid grey.
    EXPECT_EQ(wxColour(128, 128, 128), swatch->GetThirdColour());
    swatch->SetColours(kSecond, kThird, -1);
    EXPECT_EQ(2, swatch->GetPenWidth());
    EXPECT_EQ(kSecond, swatch->GetMainColour());
    EXPECT_EQ(kThird, swatch->GetColour());
    // Zero is a width of its own; only the -1 above left the 2 in place.
    swatch->SetColours(kMain, kSecond, kThird, 0);
    EXPECT_EQ(0, swatch->GetPenWidth());
    EXPECT_EQ(kThird, swatch->GetThirdColour());
}

TEST_F(ColorPaneTest, EachModePaintsItsFigure)
{
    struct Probe
    {
        int x, y;
        wxColour colour;
    };
    struct Case
    {
        const char* name;
        int mode;
        wxSize size;
        std::vector<Probe> probes;
    };
    // A frame one pixel thick leaves no interior in a one-pixel rule, so those cases expect the
    // second colour alone. For the triangles x + y decides: (12, 3) gives 15, below 19, so main;
    // (6, 17) gives 23, so second.
    const Case cases[] = {
        {"FramedRectangle", 0, wxSize(20, 20), {{10, 10, kMain}, {0, 10, kSecond}, {10, 0, kSecond}}},
        {"RuleOnePixelHigh", 0, wxSize(100, 1), {{50, 0, kSecond}, {1, 0, kSecond}}},
        {"RuleOnePixelWide", 0, wxSize(1, 30), {{0, 15, kSecond}}},
        {"UnknownModeDrawsAsZero", 7, wxSize(20, 20), {{10, 10, kMain}}},
        // Main colour above the diagonal from (19, 0) to (0, 19), second below it.
        {"Triangles",
         1,
         wxSize(20, 20),
         {{4, 4, kMain}, {12, 3, kMain}, {15, 15, kSecond}, {6, 17, kSecond}}},
        {"Ellipse", 2, wxSize(40, 30), {{20, 15, kMain}, {1, 1, kPaper}, {38, 28, kPaper}}},
        // t = 22 / 2.2 = 10; the left part ends at x = 21, its slanted top starts at y = 6.
        {"BandOverTwoHalves",
         3,
         wxSize(44, 22),
         {{35, 4, kMain},
          {5, 5, kMain},
          {5, 18, kSecond},
          {18, 18, kSecond},
          {25, 18, kThird},
          {40, 19, kThird}}},
    };
    for (const Case& c : cases)
    {
        VDwxColorPane* swatch = MakeSwatch(c.size, c.mode);
        swatch->SetColours(kMain, kSecond, kThird, -1);
        const wxImage image = Painted(swatch, c.size);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, At(image, p.x, p.y)) << c.name << " at " << p.x << "," << p.y << ": "
                                                     << At(image, p.x, p.y).GetAsString(wxC2S_CSS_SYNTAX);
    }
}

TEST_F(ColorPaneTest, NothingIsPaintedWithoutWidth)
{
    VDwxColorPane* swatch = MakeSwatch(wxSize(0, 20), 0);
    const wxImage image = Painted(swatch, wxSize(0, 20), wxSize(10, 20));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(kPaper, At(image, x, 10));
    // Too small for the ellipse's margin: nothing, and no complaint from the toolkit.
    VDwxColorPane* tiny = MakeSwatch(wxSize(5, 5), 2);
    // Pixel (2, 2) is the middle of the 5 x 5 area, where an ellipse would show first.
    EXPECT_EQ(kPaper, At(Painted(tiny, wxSize(5, 5)), 2, 2));
}

TEST_F(ColorPaneTest, ScreenshotOfTheFourModes)
{
    for (int mode = 0; mode < 4; ++mode)
        MakeSwatch(wxSize(60, 40), mode, 2)->SetColours(kMain, kSecond, kThird, -1);
    MakeSwatch(wxSize(200, 1), 0);
    // Pending events run before the capture, so that queued layout and painting can take effect.
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/ColorPaneModes.png"));
}
} // namespace
