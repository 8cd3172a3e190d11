/*
 * Loads a shared library through the platform's loader and turns a failed load into a null result.
 * Open creates the object and calls Load, which raises on failure; Open catches that and destroys
 * the object. GetSymbol works on the module handle that Load fills and Unload clears.
 */
#include "VDLibrary.h"

#include <string>

#include "VDError.h"
#include "platform/PlatformDynamicLibrary.h"
#include "platform/PlatformSharedObject.h"

VDLibrary* VDLibrary::Open(const VDFileSpec& fileSpec)
{
    VDPosixLibrary* library = nullptr;
    try
    {
        library = new VDPosixLibrary();
        library->Load(fileSpec);
        return library;
    }
    catch (...)
    {
        // Null here means that creating the object itself failed, so there is nothing to destroy.
        if (library != nullptr)
            library->Release();
        return nullptr;
    }
}

VDLibrary* VDLibrary::OpenByName(const VDString& path)
{
    try
    {
        // Open catches its own failures; this try block covers the construction of the VDFileSpec.
        return Open(VDFileSpec(path));
    }
    catch (...)
    {
        return nullptr;
    }
}

void VDLibrary::Release()
{
    delete this;
}

VDLibrary::~VDLibrary() = default;

int VDCheckSharedLibrary(const VDString& path)
{
    return PlatformCheckSharedObject(path.c_str());
}

// ---------------------------------------------------------------------------

VDPosixLibrary::~VDPosixLibrary()
{
    Unload();
}

void* VDPosixLibrary::GetSymbol(const char* name)
{
    if (module == nullptr)
        VDTHROW(VDLibraryNLoadErr);
    return PlatformLibrarySymbol(module, name);
}

void VDPosixLibrary::Load(const VDFileSpec& fileSpec)
{
    const VDString nativePath = fileSpec.GetNativePath();
    Unload();
    std::string loaderText;
    int error = PlatformLoadLibrary(nativePath.c_str(), &module, &loaderText);
    // The loader searches its own path for a bare name, never the current
    // folder; a library placed beside the caller is found through "./".
    if (error != 0 && !nativePath.IsEmpty() && fileSpec.GetFolderPath().IsEmpty())
        error = PlatformLoadLibrary(("./" + nativePath).c_str(), &module, &loaderText);
    if (error != 0)
    {
        VDString text = VDString("Couldn't load library: ") + fileSpec.GetPath();
        if (!loaderText.empty())
            text += VDString(" (") + loaderText.c_str() + ")";
        VDThrowSystemError(error, text.c_str());
    }
    FileSpec = fileSpec;
}

void VDPosixLibrary::Unload()
{
    // Load and the destructor call this without asking whether a library is loaded, so module may
    // be null here.
    PlatformUnloadLibrary(module);
    module = nullptr;
}
