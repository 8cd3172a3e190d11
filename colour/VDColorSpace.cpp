/*
 * Tells what a four-character colour-space code stands for, namely its class, channel count,
 * nominal range and name, and turns names back into codes. Class, channel count and range are
 * looked up first in the table kSpaces and then by the rules for codes that carry a count. An
 * unknown code has class 0 and no channels, while a count code that cannot be decoded throws when
 * its channels are asked for. Reading a name relies on writing one, since candidates are compared
 * by the names VDColorSpaceName gives them. VDVector::ClipToRange applies the nominal ranges to a
 * vector by its type.
 */
#include "VDColorSpace.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "VDError.h"
#include "VDString.h"
#include "VDVector.h"

namespace
{
// The parameter takes literals of exactly four characters, so a shorter code needs its padding
// blank: S("Lab") does not compile.
constexpr int S(const char (&code)[5])
{
    return VDMakeSignature(code);
}

// These four are class values and also signatures with rows of their own in kSpaces, so the class
// of 'CIE ' is 'CIE ' itself.
const int kCIE = S("CIE ");
const int kDCS = S("DCS ");
const int kOTHR = S("OTHR");
const int kClsl = S("clsl");

// How the nominal range of a space is laid out over its channels.
enum RangeKind
{
    kRangeNone,     // class codes and "no space": 0 to 0
    kRangeXYZ,      // 0..200, narrower upper bound when encoded
    kRangeUnit,     // 0..1
    kRangeLab,      // L 0..100, a and b -128..128 (narrower when encoded)
    kRangeLabX,     // as Lab, channel 3 0..100
    kRangeLCh,      // 0..100, 0..255, 0..360
    kRangeLcs,      // 0..100, -150..150
    kRangeYxy,      // Y 0..200, chromaticities 0..1
    kRangeKelvin,   // 1000..30000
    kRangeDensity,  // 0..10
    kRangeEmission, // 0..2000
    kRangeRatio,    // 0..2
    kRangeRGB,      // 0..255
    kRangePercent,  // 0..100
    kRangeHue,      // H 0..360, the others 0..100
};

struct SpaceInfo
{
    int signature;
    int spaceClass;
    // -1 marks the bare family code, which lacks its count; VDColorSpaceChannels throws for it.
    int channels;
    RangeKind range;
    const char* name; // null: the code's own letters
};

// FindFixed searches this table before the count rules are tried, so a row here overrides them.
// The row for signature 0 makes "no space" a found entry whose class is 0.
const SpaceInfo kSpaces[] = {
    {S("XYZ "), kCIE, 3, kRangeXYZ, nullptr},
    {S("XYZN"), kCIE, 3, kRangeUnit, "XYZ-Norm"},
    {S("Lab "), kCIE, 3, kRangeLab, nullptr},
    {S("BLab"), kCIE, 3, kRangeLab, nullptr},
    {S("OLab"), kCIE, 3, kRangeLab, nullptr},
    {S("DLab"), kDCS, 3, kRangeLab, nullptr},
    {S("LabX"), kCIE, 4, kRangeLabX, nullptr},
    {S("Luv "), kCIE, 3, kRangeLab, nullptr},
    {S("IPT "), kCIE, 3, kRangeLab, nullptr},
    {S("Jab "), kCIE, 3, kRangeLab, nullptr},
    {S("LCh "), kCIE, 3, kRangeLCh, nullptr},
    {S("LChu"), kCIE, 3, kRangeLCh, "LCh-uv"},
    {S("JCh "), kCIE, 3, kRangeLCh, nullptr},
    {S("Lcs "), kCIE, 3, kRangeLcs, nullptr},
    {S("Lcsh"), kCIE, 3, kRangeLCh, nullptr},
    {S("Yxy "), kCIE, 3, kRangeYxy, nullptr},
    {S("Yuv "), kCIE, 3, kRangeYxy, "Yu'v'"},
    {S("kelv"), kCIE, 1, kRangeKelvin, "Kelvin"},
    {S("dens"), kCIE, 36, kRangeDensity, "Density"},
    {S("emis"), kCIE, 36, kRangeEmission, "Emission"},
    {S("refl"), kCIE, 36, kRangeRatio, "Remission"},
    {S("tran"), kCIE, 36, kRangeRatio, "Transmission"},
    {S("varr"), kCIE, 0, kRangeEmission, "VariableSpectrum"},
    {S("RGB "), kDCS, 3, kRangeRGB, nullptr},
    {S("CMY "), kDCS, 3, kRangePercent, nullptr},
    {S("CMYK"), kDCS, 4, kRangePercent, nullptr},
    {S("GRAY"), kDCS, 1, kRangePercent, nullptr},
    {S("HLS "), kDCS, 3, kRangeHue, nullptr},
    {S("HSV "), kDCS, 3, kRangeHue, nullptr},
    {S("DENS"), kOTHR, 4, kRangeDensity, "CMYK-Density"},
    {S("CIE "), kCIE, 0, kRangeNone, "CIESpace"},
    {S("DCS "), kDCS, 0, kRangeNone, "DevSpace"},
    {S("OTHR"), kOTHR, 0, kRangeNone, "OtherSpace"},
    {S("clsl"), kClsl, 0, kRangeNone, nullptr},
    {kVDNormalizedFamily, kVDNormalizedFamily, -1, kRangeNone, "NormSpace"},
    {0, 0, 0, kRangeNone, "NoSpace"},
};

const SpaceInfo* FindFixed(int signature)
{
    for (const SpaceInfo& info : kSpaces)
        if (info.signature == signature)
            return &info;
    return nullptr;
}

// '1CLR' to '9CLR' and 'ACLR' to 'FCLR': the channel count, else 0.
int FixedNColorCount(int signature)
{
    const uint32_t u = static_cast<uint32_t>(signature);
    // The low three bytes must spell CLR, and the first byte is the count as a single digit:
    // 'CCLR' gives 12. Callers take 0 as "not such a code", so '0CLR' ends up unknown.
    if ((u & 0x00FFFFFFu) != 0x00434C52u) // "CLR"
        return 0;
    const unsigned first = u >> 24;
    if (first >= '1' && first <= '9')
        return static_cast<int>(first - '0');
    if (first >= 'A' && first <= 'F')
        return static_cast<int>(first - 'A' + 10);
    return 0;
}

bool InFamily(int signature, int family)
{
    // Only the upper two bytes are compared, so the bare family code and malformed counts belong
    // to the family too. The count itself is checked in VDColorSpaceChannels.
    return (static_cast<uint32_t>(signature) & 0xFFFF0000u) == static_cast<uint32_t>(family);
}

// In these spaces the second and third channels are signed. BoundVector narrows their upper bound
// when encoded, and ClipToRange scales the two together.
bool IsLabFamily(int signature)
{
    return signature == S("Lab ") || signature == S("BLab") || signature == S("DLab") ||
           signature == S("OLab") || signature == S("Luv ") || signature == S("IPT ") ||
           signature == S("Jab ") || signature == S("LabX");
}

int Base36Value(unsigned c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

char Base36Digit(int v)
{
    return static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10));
}

RangeKind RangeOf(int signature)
{
    // The table has to come first: the bare kVDNormalizedFamily has a row with the range 0 to 0,
    // but would also pass the family test below and get 0 to 1.
    if (const SpaceInfo* info = FindFixed(signature))
        return info->range;
    if (FixedNColorCount(signature) > 0 || InFamily(signature, kVDNColorFamily))
        return kRangePercent;
    if (InFamily(signature, kVDNormalizedFamily))
        return kRangeUnit;
    return kRangePercent; // unknown codes: 0 to 100
}

// The nominal bounds of one channel by the rule of its space.
void Bounds(RangeKind range, int channel, double& lo, double& hi)
{
    lo = 0.0;
    switch (range)
    {
    case kRangeNone:
        hi = 0.0;
        break;
    case kRangeXYZ:
        hi = 200.0;
        break;
    case kRangeUnit:
        hi = 1.0;
        break;
    case kRangeLab:
    case kRangeLabX:
        if (channel == 0 || (range == kRangeLabX && channel >= 3))
            hi = 100.0;
        else
        {
            lo = -128.0;
            hi = 128.0;
        }
        break;
    case kRangeLCh:
        hi = channel == 0 ? 100.0 : channel == 1 ? 255.0 : 360.0;
        break;
    case kRangeLcs:
        if (channel == 0)
            hi = 100.0;
        else
        {
            lo = -150.0;
            hi = 150.0;
        }
        break;
    case kRangeYxy:
        hi = channel == 0 ? 200.0 : 1.0;
        break;
    case kRangeKelvin:
        lo = 1000.0;
        hi = 30000.0;
        break;
    case kRangeDensity:
        hi = 10.0;
        break;
    case kRangeEmission:
        hi = 2000.0;
        break;
    case kRangeRatio:
        hi = 2.0;
        break;
    case kRangeRGB:
        hi = 255.0;
        break;
    case kRangePercent:
        hi = 100.0;
        break;
    case kRangeHue:
        hi = channel == 0 ? 360.0 : 100.0;
        break;
    }
}

// Appends the two count characters of a count in 1..28520.
void CountCharacters(int count, char out[2])
{
    // Two base-36 digits reach up to 36 * 36 - 1 = 1295; a count of 40 becomes "14".
    if (count < 1296)
    {
        out[0] = Base36Digit(count / 36);
        out[1] = Base36Digit(count % 36);
    }
    else
    {
        // Larger counts use base 165 with the bytes 0x5B to 0xFF as digits. These lie above 'Z',
        // so a reader can tell the two forms apart. 1500 leaves 204 = 1 * 165 + 39, hence 0x5C
        // 0x82. The last pair stands for 1296 + 165 * 165 - 1 = 28520, the value of
        // kVDMaxCountSignature.
        const int m = count - 1296;
        out[0] = static_cast<char>(0x5B + m / 165);
        out[1] = static_cast<char>(0x5B + m % 165);
    }
}

void BoundVector(VDVector& result, int signature, int encoding, bool upper)
{
    // The encoding changes upper bounds only, but a value outside 0 to 2 is refused for the lower
    // ones as well. The result is assigned at the very end and keeps its content when something
    // throws.
    if (encoding < 0 || encoding > 2)
        VDTHROW(VDArgErr);
    const int n = VDColorSpaceChannels(signature);
    const RangeKind range = RangeOf(signature);
    VDVector v(n, signature);
    double* out = v.Data();
    for (int i = 0; i < n; ++i)
    {
        double lo, hi;
        Bounds(range, i, lo, hi);
        if (upper && encoding != 0)
        {
            // An encoded bound lies one step below the nominal one: for XYZ 200 * 255 / 256 =
            // 199.21875 with eight bits and 200 * 65535 / 65536 with sixteen. Channel 0 of the Lab
            // spaces and the fourth channel of 'LabX' keep their 100.
            if (IsLabFamily(signature) && (i == 1 || i == 2))
                hi = encoding == 1 ? 127.0 : 127.99609375;
            else if (signature == S("XYZ ") && i < 3)
                hi = encoding == 1 ? 199.21875 : 199.9969482421875;
        }
        out[i] = upper ? hi : lo;
    }
    result = v;
}

// The 66 names that reading a name walks, in order.
struct SearchTableData
{
    // The size has to match what the constructor appends, 19 + 15 + 8 + 15 + 9 = 66. Nothing
    // checks it while filling, so a new name needs a larger array as well.
    int entries[66];
    int size = 0;

    SearchTableData()
    {
        // The order matters, because VDColorSpaceFromName returns the first entry that fits. The
        // second 'kelv', 'emis', 'refl' and 'tran' in the last group therefore change nothing.
        for (int s : {S("CIE "), S("DCS "), kVDNormalizedFamily, S("OTHR"), S("refl"), S("emis"), S("tran"),
                      S("kelv"), S("LabX"), S("XYZ "), S("Lab "), S("Luv "), S("Yxy "), S("RGB "), S("GRAY"),
                      S("HSV "), S("HLS "), S("CMYK"), S("CMY ")})
            entries[size++] = s;
        for (int c = 1; c <= 15; ++c)
            entries[size++] = static_cast<int>((static_cast<uint32_t>(Base36Digit(c)) << 24) | 0x00434C52u);
        for (int s : {S("LCh "), S("LChu"), S("JCh "), S("Jab "), S("Yuv "), S("OLab"), S("IPT "), S("BLab")})
            entries[size++] = s;
        // With flags bit 0 both 'CCLR' and 'nm0C' are named "12CLR"; the 'nCLR' codes stand
        // earlier and win.
        for (int c = 1; c <= 15; ++c)
            entries[size++] = VDCountSignature(c, kVDNormalizedFamily);
        for (int s : {S("DENS"), S("XYZN"), S("Lcs "), S("Lcsh"), S("kelv"), S("emis"), S("refl"), S("tran"),
                      S("dens")})
            entries[size++] = s;
    }
};

const int* SearchTable(int& size)
{
    // Built once; a function-local static is initialised exactly once even
    // when several threads read names at the same time.
    static const SearchTableData table;
    size = table.size;
    return table.entries;
}

bool IsNameBoundary(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Folds ASCII letters only and leaves other bytes alone, so matching does not depend on the
// locale.
char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

size_t FindNoCase(const std::string& text, const std::string& word)
{
    // An empty word would fit at the start of every text, so it is reported as not found.
    if (word.empty() || word.size() > text.size())
        return std::string::npos;
    for (size_t i = 0; i + word.size() <= text.size(); ++i)
    {
        size_t k = 0;
        while (k < word.size() && Fold(text[i + k]) == Fold(word[k]))
            ++k;
        if (k == word.size())
            return i;
    }
    return std::string::npos;
}

std::string NameOf(int signature, int flags)
{
    const VDString name = VDColorSpaceName(signature, flags);
    return std::string(name.c_str(), name.Length());
}

// Empty text and a lone '-' pass as well. The caller asks only about texts of four characters,
// where "1234" or "-123" is to be taken as a number and not as a code.
bool IsIntegerText(const std::string& text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}
} // namespace

// 0 is the answer for an unknown code and for signature 0 alike, and VDIsColorSpace and
// ClipToRange test for it. A class code such as 'DCS ' is its own class, so it counts as a device
// space although it has no channels.
int VDColorSpaceClass(int signature)
{
    if (const SpaceInfo* info = FindFixed(signature))
        return info->spaceClass;
    if (FixedNColorCount(signature) > 0 || InFamily(signature, kVDNColorFamily))
        return kDCS;
    if (InFamily(signature, kVDNormalizedFamily))
        return kVDNormalizedFamily;
    return 0;
}

bool VDIsColorSpace(int signature)
{
    return VDColorSpaceClass(signature) != 0;
}

bool VDIsCIESpace(int signature)
{
    return VDColorSpaceClass(signature) == kCIE;
}

bool VDIsDeviceSpace(int signature)
{
    return VDColorSpaceClass(signature) == kDCS;
}

// Judges the form of the code, not where it came from: VDNColorSignature returns 'GRAY', 'CMY '
// and 'CMYK' for 1, 3 and 4 channels, and none of these passes here.
bool VDIsNColorSpace(int signature)
{
    return FixedNColorCount(signature) > 0 || InFamily(signature, kVDNColorFamily);
}

bool VDIsNormalizedSpace(int signature)
{
    return InFamily(signature, kVDNormalizedFamily);
}

int VDColorSpaceChannels(int signature)
{
    if (const SpaceInfo* info = FindFixed(signature))
    {
        if (info->channels < 0)
            VDTHROW(VDDimMismatch);
        return info->channels;
    }
    if (const int n = FixedNColorCount(signature))
        return n;
    if (InFamily(signature, kVDNColorFamily) || InFamily(signature, kVDNormalizedFamily))
    {
        // Reverses CountCharacters, so both characters must come from the same digit set. 'mc0G'
        // gives 0 * 36 + 16 = 16, and the bytes 0x5C 0x82 give 1296 + 165 + 39 = 1500.
        const unsigned first = (static_cast<uint32_t>(signature) >> 8) & 0xFFu;
        const unsigned second = static_cast<uint32_t>(signature) & 0xFFu;
        const int a = Base36Value(first), b = Base36Value(second);
        if (a >= 0 && b >= 0)
            return a * 36 + b;
        // A base-36 digit paired with a character above 'Z' is never made by
        // VDCountSignature and counts as malformed.
        if (first > 0x5A && second > 0x5A)
        {
            const int n = 1296 + static_cast<int>(first - 0x5B) * 165 + static_cast<int>(second - 0x5B);
            if (second - 0x5B < 165 && n <= kVDMaxCountSignature)
                return n;
        }
        VDTHROW(VDDimMismatch);
    }
    // An unknown code reports no channels instead of throwing, which lets VDColorSpaceName go on
    // and spell out its letters.
    return 0;
}

// Applies the range rule alone and never decodes the count, so a malformed count code gets a bound
// here, where VDColorSpaceMaxVector throws.
double VDColorSpaceMax(int signature, int channel)
{
    double lo, hi;
    Bounds(RangeOf(signature), channel, lo, hi);
    return hi;
}

double VDColorSpaceMin(int signature, int channel)
{
    double lo, hi;
    Bounds(RangeOf(signature), channel, lo, hi);
    return lo;
}

void VDColorSpaceMaxVector(VDVector& result, int signature, int encoding)
{
    BoundVector(result, signature, encoding, true);
}

void VDColorSpaceMinVector(VDVector& result, int signature, int encoding)
{
    BoundVector(result, signature, encoding, false);
}

int VDCountSignature(int count, int family)
{
    if (count < 0 || count > kVDMaxCountSignature)
        VDTHROW(VDDimMismatch);
    char c[2] = {'0', '0'};
    if (count > 0)
        CountCharacters(count, c);
    // The count characters go up to 0xFF and are negative where char is signed. Without the step
    // through unsigned char, their sign bits would overwrite the family. The family's own low two
    // bytes must be zero, as the parts are joined by OR.
    return static_cast<int>(static_cast<uint32_t>(family) |
                            (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 8) |
                            static_cast<uint32_t>(static_cast<unsigned char>(c[1])));
}

// Uses the shortest established code for a count: 2 gives '2CLR', 3 gives 'CMY ', 12 gives 'CCLR'
// and 16 gives 'mc0G'. A count that is too large throws, while zero and negative counts give 0.
int VDNColorSignature(int count)
{
    if (count > kVDMaxCountSignature)
        VDTHROW(VDDimMismatch);
    if (count <= 0)
        return 0; // no channels, no space
    switch (count)
    {
    case 1:
        return S("GRAY");
    case 3:
        return S("CMY ");
    case 4:
        return S("CMYK");
    default:
        break;
    }
    if (count <= 15)
        return static_cast<int>((static_cast<uint32_t>(Base36Digit(count)) << 24) | 0x00434C52u);
    return VDCountSignature(count, kVDNColorFamily);
}

// There are no short forms in this family: one channel is 'nm01'.
int VDNormalizedSignature(int count)
{
    if (count > kVDMaxCountSignature)
        VDTHROW(VDDimMismatch);
    if (count <= 0)
        return 0;
    return VDCountSignature(count, kVDNormalizedFamily);
}

VDString VDColorSpaceName(int signature, int flags)
{
    const SpaceInfo* info = FindFixed(signature);
    if (info != nullptr && info->name != nullptr)
        return VDString(info->name);
    if (flags & 1)
    {
        // Naming by count drops the family, so 'CCLR', 'mc0C' and 'nm0C' all become "12CLR". A
        // malformed count code throws here, but without the flag it is simply spelled out.
        const int n = VDColorSpaceChannels(signature);
        if (n > 9)
            return VDString::Format("%dCLR", n);
    }
    std::string name;
    const uint32_t u = static_cast<uint32_t>(signature);
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const unsigned char c = static_cast<unsigned char>((u >> shift) & 0xFFu);
        // Drops padding blanks, zero bytes and control characters, so 'Lab ' becomes "Lab". The
        // high bytes of large counts are kept.
        if (c > 0x20)
            name += static_cast<char>(c);
    }
    if (name.empty())
        return VDString("None");
    return VDString(name.c_str());
}

// Goes from the strictest reading to the loosest: the text as a code, a full name in either case,
// a name as a separate word, and last a leading number with "CLR". The result is 0 when none fits.
int VDColorSpaceFromName(const VDString& source, int flags)
{
    const std::string text(source.c_str(), source.Length());

    // A four-character text names the code of its own characters.
    if (text.size() == 4 && !IsIntegerText(text))
    {
        const int signature = static_cast<int>(VDFourCharCode(text[0], text[1], text[2], text[3]));
        try
        {
            // The code must be named exactly as the text reads. "CMYK" passes, while "refl" does
            // not, as that code is named "Remission". An unknown code such as "ABCD" is its own
            // name and is returned as it stands.
            if (NameOf(signature, flags) == text)
                return signature;
        }
        catch (const VDError&)
        {
            // A malformed count code has no name to match.
        }
    }

    int size = 0;
    const int* table = SearchTable(size);
    for (int i = 0; i < size; ++i)
        if (EqualNoCase(NameOf(table[i], flags), text))
            return table[i];

    // Table order decides, not the place in the text: "RGB Lab" gives 'Lab ', which stands before
    // 'RGB '. The boundary tests keep "Lab" from being found in "Label".
    for (int i = 0; i < size; ++i)
    {
        const std::string name = NameOf(table[i], flags);
        const size_t at = FindNoCase(text, name);
        if (at == std::string::npos)
            continue;
        const bool startOk = at == 0 || IsNameBoundary(text[at - 1]);
        const size_t end = at + name.size();
        const bool endOk = end == text.size() || IsNameBoundary(text[end]);
        if (startOk && endOk)
            return table[i];
    }

    if (text.find("CLR") != std::string::npos)
    {
        long long count = 0;
        // With flags bit 0 the code 'ACLR' is named "10CLR", so the text "ACLR" gets past the
        // searches above and its letter is read here as 10.
        if (text.size() == 4 && text[0] >= 'A' && text[0] <= 'F')
            count = text[0] - 'A' + 10;
        else
        {
            size_t i = 0;
            bool negative = false;
            if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            {
                negative = text[i] == '-';
                ++i;
            }
            // Saturates, so that an absurdly long count stays a count too large.
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                count = count < INT_MAX ? count * 10 + (text[i] - '0') : count;
            if (negative)
                count = -count;
        }
        // Also reached when the text does not begin with a number, as with "CLR" alone.
        if (count <= 0)
            return 0;
        // Small counts keep the 'nCLR' form, since VDNColorSignature would turn "3 CLR" into 'CMY
        // '.
        if (count <= 4)
            return static_cast<int>((static_cast<uint32_t>('0' + count) << 24) | 0x00434C52u);
        // A count above kVDMaxCountSignature throws in VDNColorSignature; it does not give 0.
        return VDNColorSignature(count > INT_MAX ? INT_MAX : static_cast<int>(count));
    }
    return 0;
}

// The order of the steps matters: the hue is wrapped and the chroma pair scaled before the last
// loop clamps each channel by itself, which would otherwise cut a hue of 370 to 360 and shift the
// hue angle of a Lab colour. A type without a class throws.
void VDVector::ClipToRange(double tolerance)
{
    const int sig = GetType();
    if (VDColorSpaceClass(sig) == 0)
        VDTHROW(VDWrongDataType);
    VDVector lo, hi;
    VDColorSpaceMinVector(lo, sig, 0);
    VDColorSpaceMaxVector(hi, sig, 0);

    int hueChannel = -1;
    if (sig == S("HSV ") || sig == S("HLS "))
        hueChannel = 0;
    else if (sig == S("LCh ") || sig == S("LChu") || sig == S("JCh ") || sig == S("Lcsh"))
        hueChannel = 2;
    if (hueChannel >= 0)
    {
        // fmod keeps the sign of its first argument, hence the correction: 725 becomes 5, and -30
        // stays -30 and is then raised to 330.
        double h = std::fmod(GetAt(hueChannel), 360.0);
        if (h < 0.0)
            h += 360.0;
        At(hueChannel) = h;
    }

    if (IsLabFamily(sig) || sig == S("Lcs "))
    {
        // Scaling both chroma channels by one factor keeps the hue angle.
        double w = 1.0;
        // w ends as the smaller of the two ratios, and 2.0 stands for a channel within its range.
        // For Lab with a = 256 and b = 64 the ratio of a is 0.5, giving 128 and 32. The bounds lie
        // on both sides of zero, so a value outside them is never zero and the division holds.
        for (int c = 1; c <= 2; ++c)
        {
            const double v = GetAt(c);
            double ratio = 2.0;
            if (v < lo.GetAt(c))
                ratio = lo.GetAt(c) / v;
            else if (v > hi.GetAt(c))
                ratio = hi.GetAt(c) / v;
            if (c == 1 ? ratio <= 1.0 : ratio <= w)
                w = ratio;
        }
        if (w < 1.0)
        {
            At(1) *= w;
            At(2) *= w;
        }
    }

    for (int i = 0; i < GetCount(); ++i)
    {
        const double v = GetAt(i);
        const double l = lo.GetAt(i), h = hi.GetAt(i);
        // The tolerance pulls values just inside a bound onto it: with 0.001, a lightness of
        // 99.9995 becomes 100. With 0 this is a plain clamp.
        if (v < l + tolerance)
            At(i) = l;
        else if (v > h - tolerance)
            At(i) = h;
    }
}
