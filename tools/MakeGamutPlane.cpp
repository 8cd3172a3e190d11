// Computes the picture behind the profile manager's 2D gamut graph: the a*b* plane of CIELAB at
// L* = 50 over a* and b* from -120 to 120 (a* to the right, b* upwards), 256 x 256 pixels, each
// pixel the sRGB colour of its centre. Where sRGB cannot show a colour, its chroma is reduced at
// the same hue and lightness until it can, so the plane shades smoothly into its most saturated
// colours instead of breaking into bands of clipped channels. Written as a JPEG.
//
//   MakeGamutPlane <output.jpg>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <lcms2.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
const int kSize = 256;
const double kRange = 120.0;
const double kLightness = 50.0;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: MakeGamutPlane <output.jpg>\n");
        return 2;
    }
    wxInitializer init;
    wxLog::EnableLogging(false);
    wxImage::AddHandler(new wxJPEGHandler);

    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Floating-point output of a matrix-shaper profile is not clipped: values outside 0..1 show
    // what sRGB cannot reach.
    cmsHTRANSFORM toScreen = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                                INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    if (!toScreen)
    {
        std::fprintf(stderr, "MakeGamutPlane: no Lab to sRGB transform\n");
        return 1;
    }
    auto screen = [toScreen](double a, double b, double rgb[3])
    {
        const cmsCIELab value{kLightness, a, b};
        cmsDoTransform(toScreen, &value, rgb, 1);
        return rgb[0] >= 0 && rgb[0] <= 1 && rgb[1] >= 0 && rgb[1] <= 1 && rgb[2] >= 0 && rgb[2] <= 1;
    };

    wxImage image(kSize, kSize);
    unsigned char* pixels = image.GetData();
    for (int y = 0; y < kSize; ++y)
    {
        const double b = kRange - 2 * kRange * (y + 0.5) / kSize;
        for (int x = 0; x < kSize; ++x)
        {
            const double a = -kRange + 2 * kRange * (x + 0.5) / kSize;
            double rgb[3];
            if (!screen(a, b, rgb))
            {
                // The largest share of the chroma that sRGB shows, found by halving.
                double inside = 0, outside = 1;
                for (int step = 0; step < 24; ++step)
                {
                    const double middle = (inside + outside) / 2;
                    (screen(a * middle, b * middle, rgb) ? inside : outside) = middle;
                }
                screen(a * inside, b * inside, rgb);
            }
            for (int c = 0; c < 3; ++c)
                *pixels++ = (unsigned char)std::lround(std::min(1.0, std::max(0.0, rgb[c])) * 255);
        }
    }
    cmsDeleteTransform(toScreen);

    image.SetOption(wxIMAGE_OPTION_QUALITY, 92);
    if (!image.SaveFile(argv[1], wxBITMAP_TYPE_JPEG))
    {
        std::fprintf(stderr, "MakeGamutPlane: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
