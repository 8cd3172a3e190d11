#include "PlatformClipboard.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The GTK calls the program's toolkit uses for its own clipboard; looked up in the
// process, never loaded by us.
typedef void* (*AtomInternFunc)(const char*, int);
typedef void* (*ClipboardGetFunc)(void*);
typedef void (*ClipboardSetTextFunc)(void*, const char*, int);
typedef void (*FreePixelsFunc)(unsigned char*, void*);
typedef void* (*PixbufFromDataFunc)(const unsigned char*, int, int, int, int, int, int, FreePixelsFunc, void*);
typedef void (*ClipboardSetImageFunc)(void*, void*);
typedef void (*UnrefFunc)(void*);

template <class F> F Find(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The toolkit's clipboard, when the program has a toolkit with a display.
void* Clipboard()
{
    auto intern = Find<AtomInternFunc>("gdk_atom_intern");
    auto get = Find<ClipboardGetFunc>("gtk_clipboard_get");
    auto initialised = Find<void* (*)(void)>("gdk_display_get_default");
    if (!intern || !get || !initialised || !initialised())
        return nullptr;
    return get(intern("CLIPBOARD", 0));
}

void FreePixels(unsigned char* pixels, void*)
{
    std::free(pixels);
}
} // namespace

bool PlatformSetClipboardText(const char* text)
{
    if (!text)
        return false;
    auto set = Find<ClipboardSetTextFunc>("gtk_clipboard_set_text");
    void* clipboard = set ? Clipboard() : nullptr;
    if (!clipboard)
        return false;
    set(clipboard, text, int(std::strlen(text)));
    return true;
}

bool PlatformSetClipboardImage(const unsigned char* rgb, int width, int height)
{
    // The toolkit's rows are ints of bytes: keep every size well inside that.
    if (!rgb || width <= 0 || height <= 0 || int64_t(width) * height * 3 > (int64_t(1) << 30))
        return false;
    auto fromData = Find<PixbufFromDataFunc>("gdk_pixbuf_new_from_data");
    auto set = Find<ClipboardSetImageFunc>("gtk_clipboard_set_image");
    auto unref = Find<UnrefFunc>("g_object_unref");
    void* clipboard = fromData && set && unref ? Clipboard() : nullptr;
    if (!clipboard)
        return false;
    const size_t bytes = size_t(width) * size_t(height) * 3;
    auto* pixels = static_cast<unsigned char*>(std::malloc(bytes));
    if (!pixels)
        return false;
    std::memcpy(pixels, rgb, bytes);
    // RGB colour space (0), no alpha, 8 bits; the picture frees its pixels when the last
    // holder lets it go, and the clipboard holds it for as long as it offers it.
    void* picture = fromData(pixels, 0, 0, 8, width, height, width * 3, FreePixels, nullptr);
    if (!picture)
    {
        std::free(pixels);
        return false;
    }
    set(clipboard, picture);
    unref(picture);
    return true;
}
