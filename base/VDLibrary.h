// A dynamic library loaded at run time: loads the file a VDFileSpec names,
// looks up exported functions by name and unloads the file when destroyed.
#pragma once

#include "VDFileSpec.h"
#include "VDString.h"

class VDLibrary
{
public:
    // A loaded library, or null when the file cannot be loaded (the load error
    // has then been written to the debug log). Never raises.
    static VDLibrary* Open(const VDFileSpec& fileSpec);
    static VDLibrary* OpenByName(const VDString& path);

    // Destroys the object, which unloads the file.
    virtual void Release();
    // Address of the exported symbol, null when the library does not export
    // it; VDError 26 when no library is loaded.
    virtual void* GetSymbol(const char* name) = 0;
    virtual ~VDLibrary();

    // The file that was loaded; empty until a load succeeds.
    const VDFileSpec& GetFileSpec() const { return FileSpec; }

protected:
    VDLibrary() = default;
    VDLibrary(const VDLibrary&) = delete;
    VDLibrary& operator=(const VDLibrary&) = delete;

    VDFileSpec FileSpec;
};
