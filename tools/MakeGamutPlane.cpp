// Computes the picture behind the profile manager's 2D gamut graph: the a*b* plane of CIELAB at
// L* = 50 over a* and b* from -120 to 120 (a* to the right, b* upwards), 256 x 256 pixels, each
// pixel the sRGB colour of its centre, clipped where sRGB cannot show it. Written as a JPEG.
//
//   MakeGamutPlane <output.jpg>
#include <cstdio>
#include <vector>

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
    cmsHTRANSFORM toScreen =
        cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    if (!toScreen)
    {
        std::fprintf(stderr, "MakeGamutPlane: no Lab to sRGB transform\n");
        return 1;
    }

    std::vector<cmsCIELab> row(kSize);
    wxImage image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
    {
        const double b = kRange - 2 * kRange * (y + 0.5) / kSize;
        for (int x = 0; x < kSize; ++x)
            row[size_t(x)] = cmsCIELab{kLightness, -kRange + 2 * kRange * (x + 0.5) / kSize, b};
        cmsDoTransform(toScreen, row.data(), image.GetData() + size_t(y) * kSize * 3, kSize);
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
