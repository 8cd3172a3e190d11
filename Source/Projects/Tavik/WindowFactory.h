// The window factory of the layouts: every window of a layout is obtained by its class
// name. The toolkit's own controls and the system's classes that already exist are
// registered with creators that build the real class; the system's windows that are
// still to come (graph pane, image pane, colour pane, patch panes, bitmap button) are
// registered with plain placeholder windows of the nearest kind, and their own code
// replaces the registration (RegisterWindowCreator) once they exist. Tests substitute
// creators the same way to watch or to fail a creation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "LayoutBuilder.h"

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

// The colour value of a layout colour, read now.
wxColour LayoutColourValue(LayoutColour colour);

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
