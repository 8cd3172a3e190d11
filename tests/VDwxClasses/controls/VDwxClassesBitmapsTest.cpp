// The class library's built-in pictures: count, sizes, aliases, transparency,
// and a contact sheet of all of them, enlarged, for looking at.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "WxTestApp.h"
#include "controls/VDwxClassesBitmaps.h"

namespace
{
const int kMaskedPictures[] = {14, 16, 17, 18, 19, 31};
}

TEST(ClassesBitmaps, ThirtyTwoPicturesOfTheListedSizes)
{
    for (int i = 0; i < 32; ++i)
    {
        const wxBitmap bitmap = VDwxClassesBitmapsFunc(i);
        ASSERT_TRUE(bitmap.IsOk()) << i;
        const wxSize expected = i == 0 ? wxSize(8, 16) : i == 17 ? wxSize(32, 32) : wxSize(16, 16);
        EXPECT_EQ(bitmap.GetSize(), expected) << i;
    }
}

TEST(ClassesBitmaps, OutsideTheTableThereIsNoPicture)
{
    for (int64_t index : {int64_t(-1), int64_t(32), int64_t(10149), int64_t(10160), int64_t(1) << 40})
        EXPECT_FALSE(VDwxClassesBitmapsFunc(index).IsOk()) << index;
}

TEST(ClassesBitmaps, AliasesGiveTheSamePicture)
{
    const int targets[10] = {14, 15, 16, 17, 18, 19, 20, 29, 30, 31};
    for (int k = 0; k < 10; ++k)
    {
        const wxImage alias = VDwxClassesBitmapsFunc(10150 + k).ConvertToImage();
        const wxImage picture = VDwxClassesBitmapsFunc(targets[k]).ConvertToImage();
        ASSERT_EQ(alias.GetSize(), picture.GetSize()) << k;
        EXPECT_EQ(
            0, memcmp(alias.GetData(), picture.GetData(), size_t(alias.GetWidth()) * alias.GetHeight() * 3))
            << k;
    }
    EXPECT_EQ(VDwxClassesBitmapsFunc(10153).GetSize(), wxSize(32, 32));
}

TEST(ClassesBitmaps, MaskedPicturesHideOnlyTheMaskColour)
{
    // The toolkit gives a masked bitmap's hidden pixels a mask colour of its own
    // choice on the way back to an image; what is shown must never carry the
    // colour 240 240 240, which the stored pictures reserve for the hidden part.
    for (int index : kMaskedPictures)
    {
        const wxBitmap bitmap = VDwxClassesBitmapsFunc(index);
        ASSERT_NE(bitmap.GetMask(), nullptr) << index;
        const wxImage image = bitmap.ConvertToImage();
        int hidden = 0, shown = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                if (image.IsTransparent(x, y))
                {
                    ++hidden;
                    continue;
                }
                ++shown;
                EXPECT_FALSE(image.GetRed(x, y) == 240 && image.GetGreen(x, y) == 240 &&
                             image.GetBlue(x, y) == 240)
                    << index << " at " << x << "," << y;
            }
        }
        EXPECT_GT(hidden, 0) << index;
        EXPECT_GT(shown, image.GetWidth()) << index;
        // The corners are background in every one of these pictures.
        EXPECT_TRUE(image.IsTransparent(0, 0)) << index;
    }
}

TEST(ClassesBitmaps, TransparencyOfTheOtherForms)
{
    // The blank picture is transparent everywhere; the colour-space squares are
    // opaque in the middle and clear in the corner; the arrow leaves its right
    // side clear.
    const wxImage blank = VDwxClassesBitmapsFunc(15).ConvertToImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(blank.IsTransparent(x, y)) << x << "," << y;
    for (int index : {2, 4, 5, 12, 21, 27, 28})
    {
        const wxImage image = VDwxClassesBitmapsFunc(index).ConvertToImage();
        ASSERT_TRUE(image.HasAlpha()) << index;
        EXPECT_EQ(image.GetAlpha(8, 8), 255) << index;
        EXPECT_LT(image.GetAlpha(0, 0), 128) << index;
    }
    const wxImage arrow = VDwxClassesBitmapsFunc(0).ConvertToImage();
    EXPECT_TRUE(arrow.IsTransparent(7, 0));
    EXPECT_FALSE(arrow.IsTransparent(2, 8));
    const wxImage box = VDwxClassesBitmapsFunc(30).ConvertToImage();
    EXPECT_EQ(wxColour(box.GetRed(1, 1), box.GetGreen(1, 1), box.GetBlue(1, 1)), *wxBLACK);
    EXPECT_EQ(wxColour(box.GetRed(7, 7), box.GetGreen(7, 7), box.GetBlue(7, 7)), *wxWHITE);
    const wxImage ticked = VDwxClassesBitmapsFunc(29).ConvertToImage();
    EXPECT_EQ(wxColour(ticked.GetRed(7, 7), ticked.GetGreen(7, 7), ticked.GetBlue(7, 7)), *wxBLACK);
}

// Not a check (the tests above check the pictures' facts): every picture
// eight times enlarged on a light and on a dark row, to be looked at.
TEST(ClassesBitmaps, ContactSheet)
{
    const int scale = 8, cell = 32 * scale + 8;
    wxBitmap sheet(8 * cell, 8 * cell);
    {
        wxMemoryDC dc(sheet);
        for (int i = 0; i < 32; ++i)
        {
            const int col = i % 8, row = (i / 8) * 2;
            for (int shade = 0; shade < 2; ++shade)
            {
                const wxColour back = shade ? wxColour(60, 60, 60) : wxColour(240, 240, 240);
                dc.SetBrush(wxBrush(back));
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.DrawRectangle(col * cell, (row + shade) * cell, cell, cell);
                wxImage image = VDwxClassesBitmapsFunc(i).ConvertToImage();
                image.Rescale(image.GetWidth() * scale, image.GetHeight() * scale, wxIMAGE_QUALITY_NEAREST);
                dc.DrawBitmap(wxBitmap(image), col * cell + 4, (row + shade) * cell + 4, true);
            }
        }
    }
    EXPECT_TRUE(sheet.SaveFile(tavik_test::ScreenshotFolder() + "/ClassesBitmaps.png", wxBITMAP_TYPE_PNG));

    // And at their real size, in a row on a light, a mid-grey and a dark band.
    wxBitmap real(32 * 36 + 8, 3 * 40);
    {
        wxMemoryDC dc(real);
        const wxColour bands[3] = {wxColour(246, 245, 244), wxColour(128, 128, 128), wxColour(36, 36, 36)};
        for (int band = 0; band < 3; ++band)
        {
            dc.SetBrush(wxBrush(bands[band]));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(0, band * 40, real.GetWidth(), 40);
            for (int i = 0; i < 32; ++i)
                dc.DrawBitmap(VDwxClassesBitmapsFunc(i), 4 + i * 36, band * 40 + 4, true);
        }
    }
    EXPECT_TRUE(
        real.SaveFile(tavik_test::ScreenshotFolder() + "/ClassesBitmapsRealSize.png", wxBITMAP_TYPE_PNG));
}

// On a dark background a masked picture shows no light fringe: a pixel at the
// edge of what is shown is never lighter than the pixel inward of it (edges
// blended into the light mask colour would be).
TEST(ClassesBitmaps, MaskedPicturesHaveNoLightFringe)
{
    auto lightness = [](const wxImage& image, int x, int y)
    { return image.GetRed(x, y) * 3 + image.GetGreen(x, y) * 6 + image.GetBlue(x, y); };
    for (int index : kMaskedPictures)
    {
        const wxImage image = VDwxClassesBitmapsFunc(index).ConvertToImage();
        const int w = image.GetWidth(), h = image.GetHeight();
        auto shown = [&](int x, int y)
        { return x >= 0 && y >= 0 && x < w && y < h && !image.IsTransparent(x, y); };
        int edges = 0;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                if (!shown(x, y))
                    continue;
                for (const wxPoint d : {wxPoint(1, 0), wxPoint(-1, 0), wxPoint(0, 1), wxPoint(0, -1)})
                {
                    // Transparent on one side, shown on the other: an edge seen from outside.
                    if (shown(x + d.x, y + d.y) || !shown(x - d.x, y - d.y))
                        continue;
                    ++edges;
                    EXPECT_LE(lightness(image, x, y), lightness(image, x - d.x, y - d.y) + 80)
                        << index << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(edges, 8) << index;
    }
}
