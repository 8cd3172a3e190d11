#include "VDLibrary.h"

#include "platform/PlatformDynamicLibrary.h"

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
        if (library != nullptr)
            library->Release();
        return nullptr;
    }
}

VDLibrary* VDLibrary::OpenByName(const VDString& path)
{
    try
    {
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
