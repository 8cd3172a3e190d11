#include "PlatformDynamicLibrary.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "VDError.h"

namespace
{

struct LoadAttempt
{
    void* module = nullptr;
    int errorNumber = 0;
    VDString loaderText;
};

// The loader reports no error number of its own and often leaves errno at 0;
// the number then comes from opening the file itself: why it cannot be read,
// or ENOEXEC when it can but is no library the loader takes.
int FailureNumber(const VDString& path)
{
    if (errno != 0)
        return errno;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != 0 ? errno : ENOENT;
    close(fd);
    return ENOEXEC;
}

LoadAttempt TryLoad(const VDString& path)
{
    LoadAttempt attempt;
    // An empty name would hand back the running program itself.
    if (path.IsEmpty())
    {
        attempt.errorNumber = ENOENT;
        return attempt;
    }
    dlerror();
    errno = 0;
    // Everything resolved now, as the platform loader of the library's home
    // platform does, so that a missing import fails the load, not a later call.
    attempt.module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (attempt.module == nullptr)
    {
        const char* text = dlerror();
        attempt.loaderText = text != nullptr ? text : "";
        attempt.errorNumber = FailureNumber(path);
    }
    return attempt;
}

} // namespace

VDPosixLibrary::~VDPosixLibrary()
{
    Unload();
}

void* VDPosixLibrary::GetSymbol(const char* name)
{
    if (module == nullptr)
        VDTHROW(VDLibraryNLoadErr);
    if (name == nullptr)
        return nullptr;
    dlerror();
    return dlsym(module, name);
}

void VDPosixLibrary::Load(const VDFileSpec& fileSpec)
{
    const VDString nativePath = fileSpec.GetNativePath();
    Unload();
    LoadAttempt attempt = TryLoad(nativePath);
    // The loader searches its own path for a bare name, never the current
    // folder; a library placed beside the caller is found through "./".
    if (attempt.module == nullptr && !nativePath.IsEmpty() && fileSpec.GetFolderPath().IsEmpty())
        attempt = TryLoad(VDString("./") + nativePath);
    if (attempt.module == nullptr)
    {
        VDString text = VDString("Couldn't load library: ") + fileSpec.GetPath();
        if (!attempt.loaderText.IsEmpty())
            text += VDString(" (") + attempt.loaderText + ")";
        VDThrowSystemError(attempt.errorNumber, text.c_str());
    }
    module = attempt.module;
    FileSpec = fileSpec;
}

void VDPosixLibrary::Unload()
{
    if (module != nullptr)
    {
        dlclose(module);
        module = nullptr;
    }
}
