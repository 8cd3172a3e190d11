#include "PlatformClipboard.h"

#include <dlfcn.h>

#include <cstring>

namespace
{
// The GTK calls the program's toolkit uses for its own clipboard; looked up in the
// process, never loaded by us.
typedef void* (*AtomInternFunc)(const char*, int);
typedef void* (*ClipboardGetFunc)(void*);
typedef void (*ClipboardSetTextFunc)(void*, const char*, int);
} // namespace

bool PlatformSetClipboardText(const char* text)
{
    if (!text)
        return false;
    auto intern = reinterpret_cast<AtomInternFunc>(dlsym(RTLD_DEFAULT, "gdk_atom_intern"));
    auto get = reinterpret_cast<ClipboardGetFunc>(dlsym(RTLD_DEFAULT, "gtk_clipboard_get"));
    auto set = reinterpret_cast<ClipboardSetTextFunc>(dlsym(RTLD_DEFAULT, "gtk_clipboard_set_text"));
    auto initialised = reinterpret_cast<void* (*)(void)>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    if (!intern || !get || !set || !initialised || !initialised())
        return false;
    void* clipboard = get(intern("CLIPBOARD", 0));
    if (!clipboard)
        return false;
    set(clipboard, text, int(std::strlen(text)));
    return true;
}
