// The window factory of the layouts: every window of a layout is obtained by its class
// name. The toolkit's own controls and the system's classes that exist are registered
// with creators that build the real class; the system's windows that are still to come
// are registered with plain placeholder windows of the nearest kind. A class that comes
// into being replaces its placeholder with one line in the default creators (in
// WindowFactory.cpp; a self-registering static in a static library could be dropped by the
// linker). The application's own classes, which the class library cannot name, are registered
// by the application at start through RegisterWindowCreator. Tests substitute creators through
// it to watch or to fail a creation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/LayoutBuilder.h"

class wxBitmap;
class wxColour;
class wxWindow;

namespace tavik_layout
{
// Creates the window of a layout row on parent; nullptr when it cannot.
typedef std::function<wxWindow*(wxWindow* parent, const LayoutRow& row)> WindowCreator;

// Replaces (or adds) the creator of a class name and returns the previous one (empty
// when there was none).
WindowCreator RegisterWindowCreator(const std::string& className, WindowCreator creator);

// The creator of a class name, empty when none is registered.
WindowCreator FindWindowCreator(const std::string& className);

// The class names that have a creator.
std::vector<std::string> RegisteredWindowClassNames();

// Creates the window of the row through the creator of its class; nullptr when no creator
// is registered or the creator failed.
wxWindow* CreateLayoutWindow(wxWindow* parent, const LayoutRow& row);

// The colour behind a row's colour pointer, read now: black for none.
wxColour LayoutColourValue(const wxColour* colour);

// The grey that the layouts give their colour panes as fill colour.
extern const wxColour LayoutGrey;

// The class library's pictures (VDwxClassesBitmapsFunc) as a layout's bitmap function.
wxBitmap ClassLibraryPicture(unsigned index);

// The picture of a row: its file, else its index in its bitmap function; the null bitmap
// when it names none.
wxBitmap LayoutRowBitmap(const LayoutRow& row);

// Placeholders report the class they stand for; nullptr for any other window.
const char* PlaceholderClassName(const wxWindow* window);

// Restores a creator when it goes out of scope (for tests that substitute one).
class ScopedWindowCreator
{
public:
    ScopedWindowCreator(const std::string& className, WindowCreator creator)
        : m_name(className), m_previous(RegisterWindowCreator(className, std::move(creator)))
    {
    }
    ~ScopedWindowCreator() { RegisterWindowCreator(m_name, m_previous); }
    ScopedWindowCreator(const ScopedWindowCreator&) = delete;
    ScopedWindowCreator& operator=(const ScopedWindowCreator&) = delete;

private:
    std::string m_name;
    WindowCreator m_previous;
};
} // namespace tavik_layout
