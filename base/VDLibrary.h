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

// Whether path names a complete shared library of this machine that the
// loader can map safely (a truncated copy would fault inside the loader):
// 0, or the system's error number, ENOEXEC for a file that is no such library.
int VDCheckSharedLibrary(const VDString& path);

// The library on this platform's dynamic loader. Paths are bytes here, so the
// UTF-8 path is loaded as it is; there is no separate wide-character attempt.
class VDPosixLibrary : public VDLibrary
{
public:
    VDPosixLibrary() = default;
    ~VDPosixLibrary() override;

    void* GetSymbol(const char* name) override;
    // Loads the file, unloading whatever was loaded before. A bare file name is
    // looked for on the loader's search path and then in the current folder.
    // Failure raises VDError 68 "System error: <errno> Couldn't load library:
    // <path> (<loader's text>)".
    virtual void Load(const VDFileSpec& fileSpec);
    virtual void Unload();

    bool IsLoaded() const { return module != nullptr; }

private:
    void* module = nullptr;
};
