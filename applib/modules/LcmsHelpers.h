// Small pieces of LittleCMS use that several modules share: a context that keeps its complaints
// to itself, an IT8 (CGATS) file that frees itself, a cell read as a finite number, and the
// hexadecimal point records of the patch panes and the 3D view.
#pragma once

#include <string>

#include <lcms2.h>

#include "VDString.h"

// A LittleCMS context that keeps its complaints about bad files to itself.
class QuietContext
{
public:
    QuietContext();
    ~QuietContext();
    QuietContext(const QuietContext&) = delete;
    QuietContext& operator=(const QuietContext&) = delete;
    cmsContext Get() const { return Context; }

private:
    cmsContext Context;
};

// Files named by outside input are read whole, from regular files only: LittleCMS's own
// file readers open whatever the path names, and opening a pipe without a writer waits for
// good. Null when the file cannot be read or holds no profile (no IT8 text).
cmsHPROFILE OpenProfileFromRegularFile(cmsContext context, const std::string& path);
cmsHANDLE LoadIT8FromRegularFile(cmsContext context, const std::string& path);

class IT8File
{
public:
    IT8File(cmsContext context, const VDString& path) : Handle(LoadIT8FromRegularFile(context, path.c_str()))
    {
    }
    ~IT8File()
    {
        if (Handle)
            cmsIT8Free(Handle);
    }
    IT8File(const IT8File&) = delete;
    IT8File& operator=(const IT8File&) = delete;
    cmsHANDLE Get() const { return Handle; }

private:
    cmsHANDLE Handle;
};

// A finite number from a cell; cells that hold none read as 0.
double IT8Cell(cmsHANDLE it8, int row, int column);

// One 32-bit little-endian float as eight hexadecimal digits (the byte order of a point record).
void AppendFloat(std::string& hex, float value);
