// Colour swatches and recolourable pictures, and the colour button built on them.
#include <gtest/gtest.h>

#include <set>

#include <wx/filename.h>
#include <wx/settings.h>

#include "ErrorCode.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxColorButton.h"
#include "controls/VDwxColorableBitmap.h"

namespace
{
// Reads one pixel of a toolkit bitmap by way of an image, since a wxBitmap has no pixel access of
// its own here. Tests use it to check what is really shown, while GetPixel checks the picture's
// own buffer.
wxColour At(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
} // namespace

TEST(ColorableBitmap, SwatchHasBorderInteriorAndMask)
{
    VDwxColorableBitmap swatch(wxSize(6, 5));
    // With a border of 1, the 6 x 5 swatch keeps columns 0 and 5 and rows 0 and 4 for the border;
    // the interior is x 1 to 4, y 1 to 3.
    swatch.MakeSwatch(wxSize(6, 5), *wxRED, *wxBLUE, 1);
    EXPECT_EQ(swatch.GetPixel(0, 0), *wxBLUE);
    EXPECT_EQ(swatch.GetPixel(5, 4), *wxBLUE);
    EXPECT_EQ(swatch.GetPixel(1, 1), *wxRED);
    EXPECT_EQ(swatch.GetPixel(4, 3), *wxRED);
    // The mask runs row by row, y * width + x: entry 1 * 6 + 1 = 7 is pixel (1, 1). 0 marks a
    // pixel that ColorBitmap changes, 255 one that it leaves alone.
    EXPECT_EQ(swatch.MaskAt(0), 255);
    EXPECT_EQ(swatch.MaskAt(1 * 6 + 1), 0);

    swatch.ColorBitmap(wxColour(0, 200, 0));
    EXPECT_EQ(swatch.GetPixel(2, 2), wxColour(0, 200, 0));
    EXPECT_EQ(swatch.GetPixel(0, 2), *wxBLUE); // the border keeps its colour
    EXPECT_EQ(swatch.ToBitmap().GetSize(), wxSize(6, 5));
    EXPECT_EQ(At(swatch.ToBitmap(), 2, 2), wxColour(0, 200, 0));
}

TEST(ColorableBitmap, AnInvalidFillTakesAColourUsedNowhereElse)
{
    VDwxColorableBitmap swatch(wxSize(8, 8));
    // Without a valid fill the interior still needs a colour that differs from the border's, or
    // recolouring could not tell the two apart, as the next test shows.
    swatch.MakeSwatch(wxSize(8, 8), wxNullColour, wxColour(1, 0, 0), 2);
    const wxColour interior = swatch.GetPixel(4, 4);
    EXPECT_NE(interior, wxColour(1, 0, 0));
    EXPECT_NE(interior, *wxBLACK);
    EXPECT_EQ(swatch.MaskAt(4 * 8 + 4), 0);
    EXPECT_EQ(swatch.MaskAt(0), 255);
}

TEST(ColorableBitmap, AFillEqualToTheBorderRecoloursTheBorderToo)
{
    VDwxColorableBitmap swatch(wxSize(4, 4));
    // Border and interior are both red, so the mask marks all 16 pixels as recolourable and the
    // corner changes with the rest.
    swatch.MakeSwatch(wxSize(4, 4), *wxRED, *wxRED, 1);
    swatch.ColorBitmap(*wxGREEN);
    EXPECT_EQ(swatch.GetPixel(0, 0), *wxGREEN);
}

TEST(ColorableBitmap, ErrorsKeepTheOldPictureAndCarryTheirCodes)
{
    VDwxColorableBitmap swatch(wxSize(4, 4));
    swatch.MakeSwatch(wxSize(4, 4), *wxRED, *wxBLUE, 1);
    // A width of 0 and a negative height are both refused before the picture is touched: (1, 1) is
    // still red afterwards, not green.
    EXPECT_EQ(ErrorCode([&] { swatch.MakeSwatch(wxSize(0, 4), *wxGREEN, *wxBLUE, 1); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { swatch.MakeSwatch(wxSize(4, -1), *wxGREEN, *wxBLUE, 1); }), VDArgErr);
    EXPECT_EQ(swatch.GetPixel(1, 1), *wxRED);
    // A 4 x 4 picture has mask entries 0 to 15, so 16 is the first index past the end.
    EXPECT_EQ(ErrorCode([&] { swatch.MaskAt(16); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { swatch.MaskAt(-1); }), VDIndexError);

    VDwxColorableBitmap empty;
    // A picture without data cannot be recoloured, which is an error, but asking for its bitmap
    // only gives an invalid one.
    EXPECT_EQ(ErrorCode([&] { empty.ColorBitmap(*wxRED); }), VDFormatErr);
    EXPECT_FALSE(empty.ToBitmap().IsOk());
}

TEST(ColorableBitmap, ASwatchOfAnotherSizeThanItsRecordStaysInsideItsBuffer)
{
    // The record was made for 2 x 2; the swatch is drawn 20 x 10. Buffer, mask and size
    // must all describe the same picture, or ToBitmap and ColorBitmap would run past it.
    VDwxColorableBitmap swatch(wxSize(2, 2));
    swatch.MakeSwatch(wxSize(20, 10), *wxRED, *wxBLUE, 1);
    EXPECT_EQ(swatch.GetWidth(), 20);
    EXPECT_EQ(swatch.GetHeight(), 10);
    // 20 * 10 = 200 entries, not the 4 of the 2 x 2 record.
    EXPECT_EQ(swatch.GetMaskCount(), 200);
    swatch.ColorBitmap(*wxGREEN);
    // (18, 8) is the last interior pixel and (19, 9) the last of the border, so both reads come
    // from the far end of the resized buffer.
    EXPECT_EQ(At(swatch.ToBitmap(), 18, 8), *wxGREEN);
    EXPECT_EQ(At(swatch.ToBitmap(), 19, 9), *wxBLUE);

    // And smaller than the record.
    VDwxColorableBitmap large(wxSize(30, 30));
    large.MakeSwatch(wxSize(3, 3), *wxRED, wxNullColour, 0);
    EXPECT_EQ(large.ToBitmap().GetSize(), wxSize(3, 3));
}

TEST(ColorableBitmap, AnImageFileGivesTransparentPixelsTheColourToChange)
{
    // Pixel 0 transparent, pixel 1 the key colour, pixel 2 an ordinary one.
    wxImage image(3, 1);
    image.SetRGB(0, 0, 10, 10, 10);
    image.SetRGB(1, 0, 255, 0, 255);
    image.SetRGB(2, 0, 50, 60, 70);
    // InitAlpha makes all pixels opaque; only pixel 0 is then cleared, and its own colour 10 10 10
    // must not show up in the loaded picture.
    image.InitAlpha();
    image.SetAlpha(0, 0, 0);
    const wxString path = wxFileName::CreateTempFileName("colourable") + ".png";
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));

    // Pixels of the last colour, the key, become the first colour and stay fixed; transparent
    // pixels become the second one and are marked for recolouring.
    VDwxColorableBitmap picture(path, wxColour(1, 2, 3), wxColour(200, 0, 0), wxColour(255, 0, 255));
    // The file can go at once because the constructor has already read the pixels.
    wxRemoveFile(path);
    ASSERT_TRUE(picture.HasData());
    EXPECT_EQ(picture.GetPixel(0, 0), wxColour(200, 0, 0));
    EXPECT_EQ(picture.MaskAt(0), 0);
    EXPECT_EQ(picture.GetPixel(1, 0), wxColour(1, 2, 3));
    EXPECT_EQ(picture.MaskAt(1), 255);
    EXPECT_EQ(picture.GetPixel(2, 0), wxColour(50, 60, 70));
    picture.ColorBitmap(*wxGREEN);
    EXPECT_EQ(picture.GetPixel(0, 0), *wxGREEN);
    EXPECT_EQ(picture.GetPixel(1, 0), wxColour(1, 2, 3));

    // A missing file raises no error from the constructor; HasData is how a caller finds out.
    VDwxColorableBitmap missing("no-such-picture.png", *wxRED, *wxRED, *wxRED);
    EXPECT_FALSE(missing.HasData());
}

TEST(ColorableBitmap, TheSwitchedOffOverlaysAreRecolourable)
{
    // TAVIK_PROGRAM_DIR must name the folder that holds the overlay pictures, or the HasData check
    // below fails.
    const wxString folder = wxString::FromUTF8(getenv("TAVIK_PROGRAM_DIR"));
    for (const char* name : {"disable.png", "disable22.png"})
    {
        VDwxColorableBitmap overlay(folder + "/" + name, wxNullColour, *wxRED, wxNullColour);
        ASSERT_TRUE(overlay.HasData()) << name;
        int recoloured = 0;
        // Counts the entries with mask 0, those that take a new colour.
        for (int i = 0; i < overlay.GetMaskCount(); ++i)
            recoloured += overlay.MaskAt(i) == 0;
        // Most of the picture shows the channel colour; the frame and the slash stay.
        EXPECT_GT(recoloured, overlay.GetMaskCount() / 2) << name;
        EXPECT_LT(recoloured, overlay.GetMaskCount()) << name;
    }
}

class ColorButtonTest : public WxWindowTest
{
};

TEST_F(ColorButtonTest, SwatchesHaveTheirFramesAndRecolourOnlyInside)
{
    auto* button = Add(new VDwxColorButton(panel, 910, wxSize(22, 22), wxColour(0, 128, 255), *wxBLACK));
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour inactive = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVEBORDER);
    EXPECT_EQ(button->GetNormalSwatch().GetPixel(0, 0), *wxBLACK);
    EXPECT_EQ(button->GetNormalSwatch().GetPixel(1, 1), wxColour(0, 128, 255));
    // The system colour is rebuilt from its three channels so that an alpha value in it cannot
    // spoil the comparison with an opaque pixel.
    EXPECT_EQ(button->GetHoverSwatch().GetPixel(0, 0),
              wxColour(highlight.Red(), highlight.Green(), highlight.Blue()));
    // The disabled swatch has a wider frame than the normal one: (1, 1) still belongs to it, and
    // the interior starts at (2, 2).
    EXPECT_EQ(button->GetDisabledSwatch().GetPixel(1, 1),
              wxColour(inactive.Red(), inactive.Green(), inactive.Blue()));
    EXPECT_EQ(button->GetDisabledSwatch().GetPixel(2, 2), wxColour(0, 128, 255));
    // No pressed picture: pressing shows the normal swatch.
    EXPECT_FALSE(button->GetBitmapPressed().IsOk());

    // SetColour must also renew the bitmaps the button holds, not just the swatches behind them,
    // so the checks read the button's own bitmaps.
    button->SetColour(wxColour(250, 10, 10));
    EXPECT_EQ(At(button->GetBitmap(), 5, 5), wxColour(250, 10, 10));
    EXPECT_EQ(At(button->GetBitmap(), 0, 0), *wxBLACK);
    EXPECT_EQ(At(button->GetBitmapHover(), 5, 5), wxColour(250, 10, 10));
    EXPECT_EQ(At(button->GetBitmapDisabled(), 5, 5), wxColour(250, 10, 10));
    // The best size is the 22 pixel swatch plus 4 in each direction.
    EXPECT_EQ(button->GetBestSize(), wxSize(26, 26));
}

TEST_F(ColorButtonTest, AnInvalidColourGivesAnInteriorUsedNowhereElse)
{
    auto* button = Add(new VDwxColorButton(panel, 911, wxSize(10, 10), wxNullColour, *wxBLACK));
    const wxColour interior = button->GetNormalSwatch().GetPixel(5, 5);
    EXPECT_NE(interior, *wxBLACK);
    button->SetColour(*wxGREEN);
    EXPECT_EQ(At(button->GetBitmap(), 5, 5), *wxGREEN);
    EXPECT_EQ(At(button->GetBitmap(), 0, 0), *wxBLACK);
}
