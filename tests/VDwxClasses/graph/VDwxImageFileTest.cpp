// Pictures from files a user names: the declared size is told from the file's own bytes, and
// a file that would keep the window busy (a pipe, a device, a picture of hundreds of millions
// of pixels in a few kilobytes) is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <wx/mstream.h>
#include <wx/quantize.h>

#include "../support/TempFolder.h"
#include "../support/Watchdog.h"
#include "HostilePictures.h"
#include "WxTestApp.h"
#include "graph/VDwxImageFile.h"

namespace
{
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The picture saved by the toolkit in the kind asked for (a GIF with a palette of its colours).
std::string Saved(const wxImage& image, wxBitmapType type)
{
    wxImage saved = image;
    if (type == wxBITMAP_TYPE_GIF &&
        !wxQuantize::Quantize(image, saved, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
        return std::string();
    wxMemoryOutputStream out;
    if (!saved.SaveFile(out, type))
        return std::string();
    std::string bytes(size_t(out.GetLength()), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

TEST(VDwxImageFile, TheDeclaredSizeIsToldForEveryKindTheToolkitWrites)
{
    wxImage picture(7, 5);
    picture.SetRGB(wxRect(0, 0, 4, 5), 200, 40, 40);
    picture.SetRGB(wxRect(4, 0, 3, 5), 10, 10, 250);
    TempFolder folder;
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_BMP})
    {
        SCOPED_TRACE(int(type));
        const std::string bytes = Saved(picture, type);
        ASSERT_FALSE(bytes.empty());
        uint64_t width = 0, height = 0;
        wxBitmapType told = wxBITMAP_TYPE_INVALID;
        ASSERT_TRUE(VDwxDeclaredPictureSize(bytes, width, height, &told));
        EXPECT_EQ(7u, width);
        EXPECT_EQ(5u, height);
        EXPECT_EQ(type, told);
        WriteBytes(folder.File("picture"), bytes);
        std::string why;
        const wxImage loaded = VDwxLoadPictureBounded(folder.File("picture"), &why);
        ASSERT_TRUE(loaded.IsOk()) << why;
        EXPECT_EQ(wxSize(7, 5), loaded.GetSize());
    }
    uint64_t width = 0, height = 0;
    for (const std::string& none :
         {std::string(), std::string("GIF8"), std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),
          std::string("II*\0\x08\0\0\0", 8), std::string("plain text")})
        EXPECT_FALSE(VDwxDeclaredPictureSize(none, width, height)) << none;
}

// Writes a PNG saved by the toolkit without its last bytes.
std::function<void(const std::string&)> CutPng(size_t bytesCut)
{
    return [bytesCut](const std::string& path)
    {
        std::string bytes = Saved(wxImage(7, 5), wxBITMAP_TYPE_PNG);
        bytes.resize(bytes.size() - bytesCut);
        WriteBytes(path, bytes);
    };
}

TEST(VDwxImageFile, AFileThatWouldKeepTheWindowBusyIsRefusedAtOnce)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    } cases[] = {
        {"pipe", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
         "not a regular file"},
        {"link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file"},
        // A valid picture of 256 million pixels in some 30 KB: the toolkit decodes it whole.
        {"PNG of 16000 x 16000",
         [](const std::string& path) { WriteBytes(path, hostilepictures::GrayPng(16000, true)); },
         "too many pixels"},
        {"PNG header of 100000 x 100000",
         [](const std::string& path) { WriteBytes(path, hostilepictures::GrayPng(100000, false)); },
         "too many pixels"},
        {"PNG header of 4000 x 4000",
         [](const std::string& path) { WriteBytes(path, hostilepictures::GrayPng(4000, false)); },
         "more pixels than its file can hold"},
        {"GIF frame of 65535 x 65535",
         [](const std::string& path) { WriteBytes(path, hostilepictures::HugeFrameGif()); },
         "too many pixels"},
        {"GIF frame behind a stray byte",
         [](const std::string& path) { WriteBytes(path, hostilepictures::FrameBehindStrayByteGif()); },
         "damaged or cut short"},
        {"GIF frame behind a graphic-control extension that runs on",
         [](const std::string& path) { WriteBytes(path, hostilepictures::FrameBehindLongControlExtensionGif()); },
         "damaged or cut short"},
        {"GIF frame of a code size the format has not",
         [](const std::string& path) { WriteBytes(path, hostilepictures::BadCodeSizeGif()); },
         "damaged or cut short"},
        {"GIF frame without height",
         [](const std::string& path) { WriteBytes(path, hostilepictures::EmptyFrameGif()); },
         "damaged or cut short"},
        {"GIF frame whose blocks run to the end of the file",
         [](const std::string& path) { WriteBytes(path, hostilepictures::CutShortFrameGif()); },
         "damaged or cut short"},
        // A chunk of a kind nobody reads, declaring 2 GiB in a file of a few hundred bytes.
        {"PNG chunk longer than the file",
         [](const std::string& path)
         {
             std::string bytes = Saved(wxImage(7, 5), wxBITMAP_TYPE_PNG);
             bytes.insert(33, std::string("\x7F\xFF\xFF\xFFprVt", 8) + std::string(16, 'x'));
             WriteBytes(path, bytes);
         },
         "damaged or cut short"},
        {"PNG cut short in its last chunk", CutPng(6), "damaged or cut short"},
        // The end chunk gone whole and the last data chunk short by 1 to 4 bytes of its own.
        {"PNG cut short by 13 bytes", CutPng(13), "damaged or cut short"},
        {"PNG cut short by 14 bytes", CutPng(14), "damaged or cut short"},
        {"PNG cut short by 15 bytes", CutPng(15), "damaged or cut short"},
        {"PNG cut short by 16 bytes", CutPng(16), "damaged or cut short"},
        {"BMP of 30000 x 30000",
         [](const std::string& path) { WriteBytes(path, hostilepictures::HugeBmp()); }, "too many pixels"},
        {"JPEG of 65500 x 65500",
         [](const std::string& path) { WriteBytes(path, hostilepictures::HugeJpeg()); }, "too many pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        c.make(path);
        std::string why;
        wxImage image;
        EXPECT_TRUE(FinishesWithin(
            kReadTimeLimit, [&] { image = VDwxLoadPictureBounded(wxString::FromUTF8(path.c_str()), &why); },
            [&] { OpenPipeWriter(path); }));
        EXPECT_FALSE(image.IsOk());
        EXPECT_NE(std::string::npos, why.find(c.why)) << why;
    }
}
} // namespace
