// Small pieces of LittleCMS use that several modules share: a context that keeps its complaints
// to itself, an IT8 (CGATS) file that frees itself and reads its cells as written, and the
// hexadecimal point records of the patch panes and the 3D view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lcms2.h>

#include "VDString.h"
#include "icc/CgatsTable.h"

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
// no handle when the file is one LittleCMS must not see or one that cannot be read as it says (a
// row that is not as long as the data format, decimal commas that could mean other numbers). The
// cells are read from the text as written, never from LittleCMS's reading of them, which shifts
// and makes up values; LittleCMS gives the header's properties.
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

    // The sets of the data table the pages read (the first), and the column of a field there
    // (its case ignored, as LittleCMS finds them), -1 without it.
    int Rows() const { return int(Table.rows); }
    int Column(const char* field) const;
    const std::vector<std::string>& Fields() const { return Table.fields; }
    // A cell as written; empty beyond the table.
    std::string_view Text(int row, int column) const;
    // The number of a cell; false, with the reason naming the patch, its line and the field, when
    // the cell holds none ("", "-", "NaN").
    bool Number(int row, int column, double& value, std::string& reason) const;
    // The numbers of count cells of a row, one from each of columns; false with the reason of the
    // first that holds none.
    bool Numbers(int row, const int* columns, int count, double* values, std::string& reason) const;
    // Why a page that takes at most most patches refuses the file; empty when it takes them all.
    std::string TooManyRows(int most) const;
    // The factor that brings the file's RGB device values to 0..255: Argyll's CTI files write
    // device values in percent, whatever the device.
    double RgbScale() const;

private:
    cmsHANDLE Handle = nullptr;
    std::string Refused;
    std::string Contents; // the text, decimal commas made points; Table's cells point into it
    CgatsTable Table;
};

// The one sentence with which every page refuses a measurement file: its name and the reason
// ("it holds more than 254 data tables").
VDString MeasurementFileRefusal(const VDString& path, const std::string& reason);

// Writes text (UTF-8; a broken sequence becomes U+FFFD) as the English text of tag, in the type
// of TextElementBytes for the profile's version (set the version first); the copyright of a
// version 2 profile in the plain text type, 7-bit.
bool WriteTextTag(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text);

// A text written by WriteTextTag, or by any other writer, read back as it was meant: the English
// text of a profile's text tag (description, copyright, device maker and model) in UTF-8, empty
// without the tag. A version 2 description gives its Unicode part where that holds the text.
// Decoded from the tag's bytes, so from a profile whose tag LittleCMS has not read yet (a transform
// reads some): after that, LittleCMS hands over its own writing of the tag, which cuts characters
// beyond 16 bits.
std::string ProfileText(cmsHPROFILE profile, cmsTagSignature tag);
// The English (else the first) text of mlu in UTF-8; empty for null. For a text this library
// made: one LittleCMS read from a file may hold characters beyond 16 bits wrongly.
std::string MluText(const cmsMLU* mlu);
// The text (UTF-8) of one text element at bytes (the text description, multi-localised or plain
// text type), which has size bytes up to the end of its tag: a version 2 description's Unicode
// part where that holds the text, else its ASCII part; the English (else the first) record of a
// multi-localised text. used, when not null, gets the bytes the element takes. False when the
// bytes are no text element or its counts reach beyond size.
bool ReadTextElement(const uint8_t* bytes, size_t size, std::string& text, size_t* used);
// The bytes of one text element holding text (UTF-8; a broken sequence becomes U+FFFD): for
// version 4 the multi-localised type with one English record; for version 2 the text description,
// its ASCII part 7-bit ("?" for any other character) and its Unicode part the text in UTF-16.
std::vector<uint8_t> TextElementBytes(const std::string& text, bool version4);
// A new text of mlu holding text (UTF-8) in English; the caller frees it. Null when LittleCMS
// cannot make it.
cmsMLU* NewTextMlu(cmsContext context, const std::string& text);

// Writes bytes as tag, in place of any tag of that signature the profile holds.
bool WriteRawTagBytes(cmsHPROFILE profile, cmsTagSignature tag, const std::vector<uint8_t>& bytes);
// The bytes of tag as the profile holds them: empty without the tag, when it cannot be read or
// when it is longer than largest. Once LittleCMS has read a tag, these are its own writing of it.
std::vector<uint8_t> ReadRawTagBytes(cmsHPROFILE profile, cmsTagSignature tag, size_t largest);

// The Lab of a colorant table's PCS values, which travel in the encoding of the profile's PCS
// (XYZ, or else Lab), and back.
void DecodePCS(uint32_t pcs, const cmsUInt16Number encoded[3], double lab[3]);
void EncodePCS(uint32_t pcs, const double lab[3], cmsUInt16Number encoded[3]);

// A device link's colorant tables hold their colorants in PCS Lab, the only PCS a link has; LittleCMS
// copies them into the link it makes in the encoding of the profiles they came from. The colorant
// table (from first, the link's source) and the output colorant table (from last, its destination,
// unless that is itself a link) are written again in Lab where that profile's PCS is XYZ. False
// when a table cannot be written.
bool LinkColorantsInLab(cmsHPROFILE link, cmsHPROFILE first, cmsHPROFILE last);

// The bytes LittleCMS writes for profile; false when it writes none.
bool SaveProfileBytes(cmsHPROFILE profile, std::vector<uint8_t>& bytes);

// One 32-bit little-endian float as eight hexadecimal digits (the byte order of a point record).
void AppendFloat(std::string& hex, float value);
