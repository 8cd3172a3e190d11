// Dynamic libraries on POSIX, through the dynamic loader (dlopen, dlsym,
// dlclose). Paths are bytes on this platform, so the UTF-8 path is loaded as
// it is; there is no separate wide-character attempt.
#pragma once

#include "VDLibrary.h"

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
