// Turns rendered pictures (PNG) into C++ byte arrays for the class library, in
// the stored form each picture is listed with: RGB with an alpha plane, RGB
// with the mask colour 240 240 240, or XPM palette text.
//
//   EmbedPictures <list file> <folder of PNG files> <output header>
//
// The list has one line per picture, "index form file.svg"; the PNG of a
// drawing has the drawing's name with ".png". Lines starting with '#' are notes.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
struct Entry
{
    int index = -1;
    std::string form;
    std::string file;
};

const unsigned char kMask = 240;

std::string PngName(const std::string& svg)
{
    const size_t dot = svg.rfind('.');
    return (dot == std::string::npos ? svg : svg.substr(0, dot)) + ".png";
}

void WriteBytes(std::ostream& out, const std::string& name, const std::vector<unsigned char>& bytes)
{
    out << "static unsigned char " << name << "[" << bytes.size() << "] = {";
    for (size_t i = 0; i < bytes.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : "") << int(bytes[i]) << ",";
    out << "\n};\n";
}

std::string Hex(unsigned char r, unsigned char g, unsigned char b)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    return text;
}

// Palette keys: one or two characters from this set.
const std::string kKeys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*=";

bool Convert(const Entry& entry, const wxImage& image, std::ostream& out)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const bool hasAlpha = image.HasAlpha();
    auto alphaAt = [&](int i) { return hasAlpha ? image.GetAlpha()[i] : 255; };
    const std::string base = "kPicture" + std::to_string(entry.index);

    if (entry.form == "alpha")
    {
        std::vector<unsigned char> colour(rgb, rgb + size_t(w) * h * 3), alpha(size_t(w) * h);
        for (int i = 0; i < w * h; ++i)
            alpha[i] = (unsigned char)alphaAt(i);
        WriteBytes(out, base + "Rgb", colour);
        WriteBytes(out, base + "Alpha", alpha);
        return true;
    }
    if (entry.form == "masked")
    {
        std::vector<unsigned char> colour(size_t(w) * h * 3);
        for (int i = 0; i < w * h; ++i)
        {
            const int a = alphaAt(i);
            unsigned char* p = &colour[size_t(i) * 3];
            if (a < 128)
            {
                p[0] = p[1] = p[2] = kMask;
                continue;
            }
            // Shown pixels keep their own colour: blended into the light mask
            // colour, edges would show a light halo on a dark background.
            for (int k = 0; k < 3; ++k)
                p[k] = rgb[i * 3 + k];
            if (p[0] == kMask && p[1] == kMask && p[2] == kMask)
                p[0] = p[1] = p[2] = kMask + 1; // only the background may carry the mask colour
        }
        WriteBytes(out, base + "Rgb", colour);
        return true;
    }
    if (entry.form == "xpm")
    {
        std::map<std::string, std::string> keys; // colour -> key
        std::vector<std::string> pixels(size_t(w) * h);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = alphaAt(i) < 128 ? "None" : Hex(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
        for (const std::string& p : pixels)
            keys.emplace(p, "");
        const size_t width = keys.size() <= kKeys.size() ? 1 : 2;
        size_t n = 0;
        for (auto& key : keys)
        {
            key.second = width == 1 ? std::string(1, kKeys[n])
                                    : std::string(1, kKeys[n / kKeys.size()]) + kKeys[n % kKeys.size()];
            if (key.first == "None")
                key.second = std::string(width, ' ');
            ++n;
        }
        // The transparent key may clash with a generated one only if both are blanks.
        out << "static const char* const " << base << "Xpm[] = {\n";
        out << "    \"" << w << " " << h << " " << keys.size() << " " << width << "\",\n";
        for (const auto& key : keys)
            out << "    \"" << key.second << " c " << key.first << "\",\n";
        for (int y = 0; y < h; ++y)
        {
            out << "    \"";
            for (int x = 0; x < w; ++x)
                out << keys[pixels[size_t(y) * w + x]];
            out << "\",\n";
        }
        out << "};\n";
        return true;
    }
    std::fprintf(stderr, "EmbedPictures: unknown form '%s' of picture %d\n", entry.form.c_str(), entry.index);
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: EmbedPictures <list file> <png folder> <output header>\n");
        return 2;
    }
    wxInitializer init;
    wxLog::EnableLogging(false);
    wxImage::AddHandler(new wxPNGHandler);

    std::ifstream list(argv[1]);
    if (!list)
    {
        std::fprintf(stderr, "EmbedPictures: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Entry> entries;
    std::string line;
    while (std::getline(list, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Entry entry;
        if (!(fields >> entry.index >> entry.form >> entry.file) || entry.index < 0)
        {
            std::fprintf(stderr, "EmbedPictures: bad line '%s'\n", line.c_str());
            return 1;
        }
        entries.push_back(entry);
    }

    std::ostringstream out;
    out << "// Generated by EmbedPictures from the drawings in resources/images/classes; do not edit.\n";
    out << "#pragma once\n\n";
    for (const Entry& entry : entries)
    {
        const std::string path = std::string(argv[2]) + "/" + PngName(entry.file);
        wxImage image;
        if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk())
        {
            std::fprintf(stderr, "EmbedPictures: cannot load %s\n", path.c_str());
            return 1;
        }
        out << "\n// " << entry.index << ": " << entry.file << " (" << entry.form << ", " << image.GetWidth()
            << "x" << image.GetHeight() << ")\n";
        if (!Convert(entry, image, out))
            return 1;
    }

    out << "\nstruct VDwxClassPictureData\n{\n    int form; // 0 alpha, 1 masked, 2 xpm\n"
        << "    int width;\n    int height;\n    unsigned char* rgb;\n    unsigned char* alpha;\n"
        << "    const char* const* xpm;\n};\n\n";
    int count = 0;
    for (const Entry& entry : entries)
        count = std::max(count, entry.index + 1);
    out << "static const VDwxClassPictureData kClassPictures[" << count << "] = {\n";
    for (int index = 0; index < count; ++index)
    {
        const Entry* found = nullptr;
        for (const Entry& entry : entries)
            found = entry.index == index ? &entry : found;
        if (!found)
        {
            out << "    {-1, 0, 0, nullptr, nullptr, nullptr},\n";
            continue;
        }
        wxImage image(std::string(argv[2]) + "/" + PngName(found->file), wxBITMAP_TYPE_PNG);
        const std::string base = "kPicture" + std::to_string(index);
        const int form = found->form == "alpha" ? 0 : found->form == "masked" ? 1 : 2;
        out << "    {" << form << ", " << image.GetWidth() << ", " << image.GetHeight() << ", "
            << (form != 2 ? base + "Rgb" : "nullptr") << ", " << (form == 0 ? base + "Alpha" : "nullptr")
            << ", " << (form == 2 ? base + "Xpm" : "nullptr") << "},\n";
    }
    out << "};\n";

    std::ofstream header(argv[3], std::ios::binary | std::ios::trunc);
    header << out.str();
    if (!header)
    {
        std::fprintf(stderr, "EmbedPictures: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
