// What the application library puts on the clipboard reaches the toolkit's clipboard, where
// other programs take it from.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include "platform/PlatformClipboard.h"

namespace
{

TEST(PlatformClipboardTest, TextAndPicturesReachTheToolkitsClipboard)
{
    ASSERT_TRUE(PlatformSetClipboardText("50 0 0 (Lab)"));
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTextDataObject text;
        ASSERT_TRUE(wxTheClipboard->GetData(text));
        EXPECT_EQ(text.GetText(), "50 0 0 (Lab)");
    }

    // 3 x 2 pixels, each its own colour, rows top down: a swapped axis or channel shows.
    const unsigned char rgb[] = {255, 0,  0,  0,  255, 0,   0,  0,  255, //
                                 10,  20, 30, 40, 50,  60,  70, 80, 90};
    ASSERT_TRUE(PlatformSetClipboardImage(rgb, 3, 2));
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxBitmapDataObject picture;
    ASSERT_TRUE(wxTheClipboard->GetData(picture));
    const wxImage image = picture.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 3);
    ASSERT_EQ(image.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const unsigned char* want = &rgb[(y * 3 + x) * 3];
            EXPECT_EQ(image.GetRed(x, y), want[0]) << x << "," << y;
            EXPECT_EQ(image.GetGreen(x, y), want[1]) << x << "," << y;
            EXPECT_EQ(image.GetBlue(x, y), want[2]) << x << "," << y;
        }
}

TEST(PlatformClipboardTest, PicturesWithoutPixelsOrTooLargeAreRefused)
{
    const unsigned char rgb[3] = {1, 2, 3};
    EXPECT_FALSE(PlatformSetClipboardImage(nullptr, 1, 1));
    EXPECT_FALSE(PlatformSetClipboardImage(rgb, 0, 1));
    EXPECT_FALSE(PlatformSetClipboardImage(rgb, 1, -1));
    // Over 1 GiB of pixels: refused before anything is read or allocated.
    EXPECT_FALSE(PlatformSetClipboardImage(rgb, 40000, 40000));
}

} // namespace
