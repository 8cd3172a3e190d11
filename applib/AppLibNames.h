// Names that outside input gives the library (list kinds, version file names)
// are used in key paths and file names only when they are plain.
#pragma once

#include "VDString.h"

// True for a non-empty name of letters, digits, '_', '-' and '.' only: nothing
// in it can be read as a path, a key level or a query.
inline bool AppLibIsPlainName(const VDString& name)
{
    if (name.IsEmpty())
        return false;
    const char* p = name.c_str();
    for (int i = 0; i < name.Length(); ++i)
    {
        const char c = p[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}
