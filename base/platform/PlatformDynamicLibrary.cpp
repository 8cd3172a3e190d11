#include "PlatformDynamicLibrary.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Under the address sanitizer a library stays mapped when it is let go: its leak checker runs at
// exit, and a leak inside an unloaded library would be reported without a name for any frame.
#if defined(__SANITIZE_ADDRESS__)
const int kKeepMapped = RTLD_NODELETE;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kKeepMapped = RTLD_NODELETE;
#else
const int kKeepMapped = 0;
#endif
#else
const int kKeepMapped = 0;
#endif

// The loader reports no error number of its own and often leaves errno at 0;
// the number then comes from opening the file itself: why it cannot be read,
// or ENOEXEC when it can but is no library the loader takes.
int FailureNumber(const char* path)
{
    if (errno != 0)
        return errno;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != 0 ? errno : ENOENT;
    close(fd);
    return ENOEXEC;
}
} // namespace

int PlatformLoadLibrary(const char* path, PlatformLibrary* library, std::string* loaderText)
{
    *library = nullptr;
    if (loaderText)
        loaderText->clear();
    if (path == nullptr || *path == '\0')
        return ENOENT;
    dlerror();
    errno = 0;
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL | kKeepMapped);
    if (module == nullptr)
    {
        const char* text = dlerror();
        const int error = FailureNumber(path);
        if (loaderText && text)
            *loaderText = text;
        return error;
    }
    *library = module;
    return 0;
}

void* PlatformLibrarySymbol(PlatformLibrary library, const char* name)
{
    if (library == nullptr || name == nullptr)
        return nullptr;
    dlerror();
    return dlsym(library, name);
}

void PlatformUnloadLibrary(PlatformLibrary library)
{
    if (library != nullptr)
        dlclose(library);
}
