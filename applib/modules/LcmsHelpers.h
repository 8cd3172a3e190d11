// Small pieces of LittleCMS use that several modules share: a context that keeps its complaints
// to itself, an IT8 (CGATS) file that frees itself, a cell read as a finite number, and the
// hexadecimal point records of the patch panes and the 3D view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A CGATS file read whole and looked over before LittleCMS parses it; Problem() says why there is
// no handle when the file is one LittleCMS must not see.
class IT8File
{
public:
    IT8File(cmsContext context, const VDString& path);
    ~IT8File()
    {
        if (Handle)
            cmsIT8Free(Handle);
    }
    IT8File(const IT8File&) = delete;
    IT8File& operator=(const IT8File&) = delete;
    cmsHANDLE Get() const { return Handle; }
    const std::string& Problem() const { return Refused; }

private:
    cmsHANDLE Handle = nullptr;
    std::string Refused;
};

// The one sentence with which every page refuses a measurement file: its name and the reason
// ("it holds more than 254 data tables").
VDString MeasurementFileRefusal(const VDString& path, const std::string& reason);

// Writes text (UTF-8; a broken sequence becomes U+FFFD) as the English text of tag, in the type
// LittleCMS gives it in the profile's version.
bool WriteTextTag(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text);

// A text written by WriteTextTag, or by any other writer, read back as it was meant: the English
// text of a profile's text tag (description, copyright, device maker and model) in UTF-8, empty
// without the tag. A version 2 description gives its Unicode part where that holds the text.
std::string ProfileText(cmsHPROFILE profile, cmsTagSignature tag);
// The English (else the first) text of mlu in UTF-8; empty for null.
std::string MluText(const cmsMLU* mlu);
// A new text of mlu holding text (UTF-8) in English; the caller frees it. Null when LittleCMS
// cannot make it.
cmsMLU* NewTextMlu(cmsContext context, const std::string& text);

// The bytes LittleCMS writes for profile; false when it writes none.
bool SaveProfileBytes(cmsHPROFILE profile, std::vector<uint8_t>& bytes);

// A finite number from a cell; cells that hold none read as 0.
double IT8Cell(cmsHANDLE it8, int row, int column);

// One 32-bit little-endian float as eight hexadecimal digits (the byte order of a point record).
void AppendFloat(std::string& hex, float value);
