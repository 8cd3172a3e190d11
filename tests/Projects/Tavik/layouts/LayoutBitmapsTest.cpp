// The application's built-in pictures: sizes, transparency, index and id, and what they show.
#include <set>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "WxTestApp.h"
#include "layouts/TavikBitmaps.h"

namespace
{
// Says which kind of transparency the picture test expects. Mask and Palette are checked alike,
// because both are expected to arrive as a bitmap with a mask and without alpha.
enum class Form
{
    Opaque,  // RGB on an opaque background
    Mask,    // RGB with a mask colour
    Palette, // palette picture with a transparent entry
    Alpha    // RGB with an alpha plane
};

// One expected row of the picture table. The size and form test walks all rows, and the contact
// sheet draws them.
struct Picture
{
    // Serves both as the argument of TavikBitmapsFunc and as the column in the contact sheet.
    unsigned index;
    // A row with 0 here skips the lookup by id, so such a picture is checked by index alone.
    unsigned id; // 0: none
    int width, height;
    Form form;
};

// Up to index 6 the id is the index plus 10805. Picture 7 has no id, so from index 8 on it is the
// index plus 10804, for example 8 and 10812. The contact sheet has 13 columns of 24 source pixels,
// so a further row or a larger picture needs a larger sheet too.
const Picture kPictures[] = {
    {0, 10805, 16, 15, Form::Palette}, {1, 10806, 16, 14, Form::Opaque}, {2, 10807, 16, 16, Form::Mask},
    {3, 10808, 16, 16, Form::Mask},    {4, 10809, 16, 16, Form::Alpha},  {5, 10810, 16, 16, Form::Palette},
    {6, 10811, 16, 16, Form::Alpha},   {7, 0, 16, 16, Form::Alpha},      {8, 10812, 16, 16, Form::Alpha},
    {9, 10813, 24, 24, Form::Alpha},   {10, 10814, 16, 16, Form::Alpha}, {11, 10815, 16, 16, Form::Alpha},
    {12, 10816, 22, 22, Form::Alpha},
};

// Tells whether a pixel is fully clear. A pixel with alpha 1 still counts as visible. An opaque
// picture has neither alpha nor mask, so the answer for it is false everywhere.
bool Transparent(const wxImage& image, int x, int y)
{
    // The alpha plane decides alone when there is one, and the mask colour is not consulted then.
    if (image.HasAlpha())
        return image.GetAlpha(x, y) == 0;
    // In a wxImage the mask is a colour, not a plane, so a pixel is clear only if all three
    // channels equal it.
    return image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
           image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue();
}

// Mean colour of the visible pixels of a picture.
wxColour MeanVisible(const wxImage& image)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Pixels below alpha 200 are left out so that soft edges and shadows do not pull the
            // mean away from the sign's main colour.
            if (Transparent(image, x, y) || (image.HasAlpha() && image.GetAlpha(x, y) < 200))
                continue;
            r += image.GetRed(x, y);
            g += image.GetGreen(x, y);
            b += image.GetBlue(x, y);
            ++n;
        }
    }
    // With no pixel counted the result is black, which avoids a division by zero and makes
    // comparisons such as red above green plus 60 fail.
    return n ? wxColour(r / n, g / n, b / n) : wxColour(0, 0, 0);
}

// Counts the pixels that are not fully clear in the rows from "from" up to but not including "to".
// The rows must lie inside the image, so a picture 15 high is covered by 0 and 15.
int VisibleInRows(const wxImage& image, int from, int to)
{
    int count = 0;
    for (int y = from; y < to; ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (!Transparent(image, x, y))
                ++count;
        }
    }
    return count;
}
} // namespace

TEST(LayoutBitmaps, EachPictureHasItsSizeAndPixelFormByIndexAndById)
{
    for (const Picture& p : kPictures)
    {
        SCOPED_TRACE(testing::Message() << "picture " << p.index);
        const wxBitmap bitmap = TavikBitmapsFunc(p.index);
        // Ends the test here on a null bitmap, since the size, mask and image calls below need a
        // valid one.
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), p.width);
        EXPECT_EQ(bitmap.GetHeight(), p.height);
        const wxImage image = bitmap.ConvertToImage();
        switch (p.form)
        {
        case Form::Opaque:
            EXPECT_FALSE(bitmap.GetMask());
            EXPECT_FALSE(bitmap.HasAlpha());
            break;
        case Form::Mask:
        case Form::Palette:
            EXPECT_TRUE(bitmap.GetMask());
            EXPECT_FALSE(bitmap.HasAlpha());
            break;
        case Form::Alpha:
            EXPECT_TRUE(bitmap.HasAlpha());
            break;
        }
        if (p.id)
        {
            const wxImage byId = TavikBitmapsFunc(p.id).ConvertToImage();
            ASSERT_TRUE(byId.IsOk());
            // The byte comparison reads the same length from both buffers, so equal sizes have to
            // be established first.
            ASSERT_EQ(byId.GetSize(), image.GetSize());
            // Compares the colour bytes only, three per pixel, so 16×15 gives 720 bytes. Alpha and
            // mask are not part of this buffer.
            EXPECT_EQ(memcmp(byId.GetData(), image.GetData(), size_t(p.width) * p.height * 3), 0);
        }
    }
}

TEST(LayoutBitmaps, UnknownIndexesAndIdsGiveTheNullBitmap)
{
    // 13 is one past the last index, and 10804 and 10817 stand just outside the ids 10805 to
    // 10816. 100 lies between the two ranges, and 4000000000 is too large for a signed 32-bit
    // integer.
    for (unsigned value : {13u, 100u, 10804u, 10817u, 4000000000u})
        EXPECT_FALSE(TavikBitmapsFunc(value).IsOk()) << value;
}

TEST(LayoutBitmaps, IndexSevenIsTheFaintGlassWhileIdTenEightTwelveIsTheHourglass)
{
    const wxImage glass = TavikBitmapsFunc(7).ConvertToImage();
    const wxImage hourglass = TavikBitmapsFunc(10812).ConvertToImage();
    const wxImage index8 = TavikBitmapsFunc(8).ConvertToImage();
    // Since index 7 has no id, id 10812 belongs to index 8. Taking the index as the id minus 10805
    // would give 7 and return the wrong glass.
    EXPECT_EQ(memcmp(hourglass.GetData(), index8.GetData(), 16 * 16 * 3), 0);
    int maxAlpha = 0;
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
            maxAlpha = std::max(maxAlpha, int(glass.GetAlpha(x, y)));
    }
    // The strongest pixel must have an alpha from 41 to 159, so the picture is neither invisible
    // nor anywhere near solid.
    EXPECT_GT(maxAlpha, 40);
    EXPECT_LT(maxAlpha, 160); // faint
    EXPECT_NE(memcmp(glass.GetData(), index8.GetData(), 16 * 16 * 3), 0);
}

TEST(LayoutBitmaps, TheBlankPlaceholderIsFullyTransparent)
{
    // Asks for the same picture once by index and once by id.
    for (unsigned value : {0u, 10805u})
    {
        const wxImage image = TavikBitmapsFunc(value).ConvertToImage();
        EXPECT_EQ(image.GetSize(), wxSize(16, 15));
        EXPECT_EQ(VisibleInRows(image, 0, 15), 0);
    }
}

TEST(LayoutBitmaps, PicturesShowTheirSubjects)
{
    // Signs: a disc or triangle of the sign's colour, with a white mark in the middle column.
    const wxColour error = MeanVisible(TavikBitmapsFunc(2).ConvertToImage());
    // The margins demand a clear lead of the sign's colour instead of a bare majority. A mean red
    // of 200 passes with a mean green of 139 but not with 140.
    EXPECT_GT(error.Red(), error.Green() + 60);
    const wxColour success = MeanVisible(TavikBitmapsFunc(3).ConvertToImage());
    EXPECT_GT(success.Green(), success.Red() + 40);
    const wxColour info = MeanVisible(TavikBitmapsFunc(6).ConvertToImage());
    EXPECT_GT(info.Blue(), info.Red() + 60);
    const wxColour warning = MeanVisible(TavikBitmapsFunc(4).ConvertToImage());
    EXPECT_GT(warning.Red(), warning.Green());
    EXPECT_GT(warning.Green(), warning.Blue() + 40);
    for (unsigned sign : {2u, 4u, 6u})
    {
        const wxImage image = TavikBitmapsFunc(sign).ConvertToImage();
        // A picture 16 wide has no single middle column, so both 7 and 8 are checked, in row 8.
        for (int x : {7, 8})
        {
            EXPECT_EQ(image.GetRed(x, 8), 255) << sign;
            EXPECT_EQ(image.GetBlue(x, 8), 255) << sign;
        }
    }
    // Masked signs: corners take the mask colour; the sign's pixels never do.
    const wxImage masked = TavikBitmapsFunc(2).ConvertToImage();
    EXPECT_TRUE(Transparent(masked, 0, 0));
    EXPECT_FALSE(Transparent(masked, 8, 8));

    // The gears stand on light grey 234 without transparency.
    const wxImage gears = TavikBitmapsFunc(1).ConvertToImage();
    // Row 13 is the last one of this picture, which is 14 high, so the pixel is its lower left
    // corner.
    EXPECT_EQ(gears.GetRed(0, 13), 234);
    EXPECT_EQ(gears.GetBlue(0, 13), 234);

    // The removal cross is a palette picture of greys only, at most eight of them.
    const wxImage cross = TavikBitmapsFunc(5).ConvertToImage();
    // Holds the distinct grey levels. The red value is enough as the key because the loop also
    // expects green and blue to equal it.
    std::set<int> greys;
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            if (Transparent(cross, x, y))
                continue;
            EXPECT_EQ(cross.GetRed(x, y), cross.GetGreen(x, y));
            EXPECT_EQ(cross.GetGreen(x, y), cross.GetBlue(x, y));
            greys.insert(cross.GetRed(x, y));
        }
    }
    EXPECT_LE(greys.size(), 8u);
    EXPECT_FALSE(Transparent(cross, 8, 8)); // the crossing
    EXPECT_TRUE(Transparent(cross, 8, 2));  // above it, between the arms
    EXPECT_FALSE(Transparent(cross, 4, 4)); // an arm

    // The small triangles point down (index 10) and up (index 11).
    const wxImage down = TavikBitmapsFunc(10).ConvertToImage();
    const wxImage up = TavikBitmapsFunc(11).ConvertToImage();
    // A triangle is widest at its base, so the half of the picture with more visible pixels tells
    // which way it points.
    EXPECT_GT(VisibleInRows(down, 0, 8), VisibleInRows(down, 8, 16));
    EXPECT_LT(VisibleInRows(up, 0, 8), VisibleInRows(up, 8, 16));
}

// Not a check: the pictures enlarged eight times on white and on dark grey, to be looked at.
TEST(LayoutBitmaps, ContactSheet)
{
    // A cell is 24 × 8 + 16 = 208 pixels wide, which leaves 8 pixels around the largest picture.
    // The sheet is thus 2704 × 416, and smaller pictures stand at the upper left of their cells.
    const int scale = 8, cell = 24 * scale + 16;
    wxImage sheet(cell * 13, cell * 2);
    for (int row = 0; row < 2; ++row)
    {
        const unsigned char back = row == 0 ? 255 : 60;
        sheet.SetRGB(wxRect(0, row * cell, cell * 13, cell), back, back, back);
        for (const Picture& p : kPictures)
        {
            const wxImage image = TavikBitmapsFunc(p.index).ConvertToImage();
            for (int y = 0; y < image.GetHeight() * scale; ++y)
            {
                for (int x = 0; x < image.GetWidth() * scale; ++x)
                {
                    // Integer division repeats each source pixel in an 8 by 8 block without
                    // smoothing, so sheet offsets 8 to 15 all read source pixel 1.
                    const int sx = x / scale, sy = y / scale;
                    double a = 1;
                    if (image.HasAlpha())
                        a = image.GetAlpha(sx, sy) / 255.0;
                    else if (Transparent(image, sx, sy))
                        a = 0;
                    // Blends a channel with the row's background, and the 0.5 rounds to the
                    // nearest value. With c 100, alpha 51 and a background of 255, a is 0.2 and
                    // the result is 20 + 204 + 0.5, cut to 224.
                    auto mix = [&](unsigned char c) { return (unsigned char)(c * a + back * (1 - a) + 0.5); };
                    sheet.SetRGB(p.index * cell + 8 + x, row * cell + 8 + y, mix(image.GetRed(sx, sy)),
                                 mix(image.GetGreen(sx, sy)), mix(image.GetBlue(sx, sy)));
                }
            }
        }
    }
    // Writing PNG needs that wxImage handler to be registered beforehand. This is the only
    // expectation of the test.
    EXPECT_TRUE(sheet.SaveFile(tavik_test::ScreenshotFolder() + "/LayoutBitmaps.png", wxBITMAP_TYPE_PNG));
}
