// Shared by the tests of the main window and its parts: string-database texts for one test,
// and pixels of painted pictures.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "VDLanguage.h"

namespace main_window_test
{
// Texts of the string database (English) while it lives; the language object is dropped
// afterwards, with the keys the test recorded as missing.
class ScopedStrings
{
public:
    explicit ScopedStrings(std::initializer_list<std::pair<const char*, const char*>> entries = {})
    {
        std::string text;
        for (const auto& entry : entries)
            text += std::string("\"") + entry.first + "\" =\n{\n\teng = " + entry.second + "\n}\n";
        VDLanguage::DeleteInstance();
        if (!text.empty())
            VDLanguage::Get()->AddStringText(VDString(text.c_str()), true);
    }
    ~ScopedStrings() { VDLanguage::DeleteInstance(); }
    ScopedStrings(const ScopedStrings&) = delete;
    ScopedStrings& operator=(const ScopedStrings&) = delete;
};

// The program's own string files (packed, in the program folder) while it lives, as the
// program loads them at start; the language object is dropped afterwards.
class ProgramStrings
{
public:
    ProgramStrings()
    {
        VDLanguage::DeleteInstance();
        const std::string folder = getenv("TAVIK_PROGRAM_DIR") ? getenv("TAVIK_PROGRAM_DIR") : ".";
        for (const char* name : {"VDStrings-UTF8.txt", "ProfileMgr-UTF8.txt", "ApplicationStrings-UTF8.txt"})
            VDLanguage::Get()->LoadStringFile(VDString((folder + "/" + name).c_str()), true);
        VDLanguage::Get()->SelectLanguage();
    }
    ~ProgramStrings() { VDLanguage::DeleteInstance(); }
    ProgramStrings(const ProgramStrings&) = delete;
    ProgramStrings& operator=(const ProgramStrings&) = delete;
};

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// What paint draws on a bitmap of the size, first filled with the fill colour.
template <class Paint> wxImage PaintedImage(const wxSize& size, const wxColour& fill, Paint paint)
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}
} // namespace main_window_test

#include <algorithm>
#include <vector>

#include <wx/control.h>
#include <wx/window.h>

#include "WxTestApp.h"

namespace main_window_test
{
// What the window shows with the floating frames over it (each where it stands on the
// screen), as one picture: the frames are top-level windows of their own, which a capture of
// the window alone leaves out. Frames not shown on screen are left out.
inline wxImage CaptureWithFloatingFrames(wxWindow* window, const std::vector<wxWindow*>& frames)
{
    wxImage image = tavik_test::CaptureWindow(window);
    if (!image.IsOk())
        return image;
    const wxPoint origin = window->GetScreenPosition();
    for (wxWindow* frame : frames)
    {
        if (!frame || !frame->IsShownOnScreen())
            continue;
        const wxImage part = tavik_test::CaptureWindow(frame);
        if (part.IsOk())
            image.Paste(part, frame->GetScreenPosition().x - origin.x,
                        frame->GetScreenPosition().y - origin.y);
    }
    return image;
}

// A window named for a test's message: its id, class and label as it reads (without mnemonics).
inline std::string Describe(wxWindow* window)
{
    if (!window)
        return "nothing";
    return "id " + std::to_string(window->GetId()) + " " +
           std::string(wxString(window->GetClassInfo()->GetClassName()).utf8_str()) + " \"" +
           std::string(wxControl::RemoveMnemonics(window->GetLabel()).utf8_str()) + "\"";
}

// The part of the top-level window's picture that shows the control with its focus ring around it.
inline wxImage PartOf(const wxImage& picture, wxWindow* top, wxWindow* control)
{
    wxRect rect = control->GetScreenRect().Inflate(3);
    rect.Offset(-top->GetScreenPosition().x, -top->GetScreenPosition().y);
    // The capture holds the menu bar above the client area.
    rect.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    return picture.GetSubImage(rect);
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}
} // namespace main_window_test
