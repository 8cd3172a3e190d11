/*
 * Builds display texts from bytes, paths and templates, and converts numbers between ranges. The
 * text functions assemble their result in a std::string and mostly hand it over through FromStd,
 * while VDReadableBytes returns the std::string itself and uses SequenceLength to tell whole
 * characters from broken ones. Both scalings to integers go through ScaleToRange, which does the
 * rounding and clamping. The functions keep no state between calls, so they can be called in any
 * order.
 */
#include "VDTextHelpers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{

VDString FromStd(const std::string& text)
{
    return VDString(text.data(), static_cast<int>(text.size()));
}

// Shared by both scalings. A result that is not a number (x is NaN, or x
// equals low while low equals high) would make the integer conversion
// undefined; it maps to 0 like every value below the range.
long ScaleToRange(double x, double low, double high, double top)
{
    // A reversed range works too, since both differences change sign: with low 10 and high 0, an x
    // of 0 gives -10 * 255 / -10 = 255.
    const double v = (x - low) * top / (high - low);
    // Written as a negated comparison because NaN fails every comparison; v < 0.0 would let it
    // through to the cast.
    if (!(v >= 0.0))
        return 0;
    // Catches infinity and very large values before the cast. Below this point, adding 0.5 and
    // truncating rounds to nearest: 127.5 becomes 128.
    if (v >= top - 0.5)
        return static_cast<long>(top);
    return static_cast<long>(v + 0.5);
}

} // namespace

VDString VDHexDump(const void* data, int32_t count)
{
    if (data == nullptr || count <= 0)
        return VDString();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const int32_t perLine = count <= 1024 ? 16 : 32;
    // The width follows the largest offset that can occur: up to 256 bytes the last offset is
    // below 0x100, so two digits are enough.
    const char* offsetFormat = count <= 256 ? "0x%02x:" : (count <= 65536 ? "0x%04x:" : "0x%08x:");
    static const char digits[] = "0123456789ABCDEF";

    std::string out;
    // A generous estimate per line: 16 bytes take at most 65 characters including the offset and
    // line break, and 80 are reserved.
    out.reserve(static_cast<size_t>(count / perLine + 1) * static_cast<size_t>(perLine * 4 + 16));
    char offset[32];
    for (int32_t start = 0; start < count; start += perLine)
    {
        if (start > 0)
            out += '\n';
        std::snprintf(offset, sizeof offset, offsetFormat, static_cast<unsigned>(start));
        out += offset;
        for (int32_t i = 0; i < perLine; ++i)
        {
            if (i % 4 == 0)
                out += ' ';
            const int32_t at = start + i;
            if (at < count)
            {
                out += digits[bytes[at] >> 4];
                out += digits[bytes[at] & 0x0F];
            }
            else
            {
                // Blanks stand in for the missing bytes of a short last line, so its character
                // column lines up with the lines above.
                out += "  ";
            }
        }
        out += ' ';
        for (int32_t i = 0; i < perLine; ++i)
        {
            const int32_t at = start + i;
            if (at >= count)
                out += ' ';
            else if (bytes[at] >= 0x20 && bytes[at] <= 0x7F)
                out += static_cast<char>(bytes[at]);
            else
                out += '.';
        }
    }
    return FromStd(out);
}

VDString VDShortenPath(const VDString& path, int32_t maximum)
{
    const std::string text(path.c_str() != nullptr ? path.c_str() : "", static_cast<size_t>(path.Length()));
    const long length = static_cast<long>(text.size());
    if (length <= maximum)
        return path;

    std::string result;
    const size_t lastSlash = text.rfind('/');
    if (lastSlash == std::string::npos)
    {
        result = text;
    }
    else
    {
        // Both head and tail are indexes of slashes: text up to and including head is kept, and
        // text from tail on. A head of 0 means no front folder has been accepted yet.
        long head = 0;
        long tail = static_cast<long>(lastSlash);
        // Counts h + 1 bytes in front, three dots and length - t bytes behind.
        auto fits = [&](long h, long t) { return h + 4 + (length - t) <= maximum; };
        // Keep folders from both ends, alternately, for as long as they fit.
        for (;;)
        {
            long nextHead = head;
            long nextTail = tail;
            // The shorter side grows next. With "/aaa/bbb/ccc/f.txt" and a maximum of 15, head
            // moves to 4 (4 + 4 + 6 = 14 fits); moving it on to 8 would need 18, so the result is
            // "/aaa/.../f.txt".
            if (length - tail <= head)
            {
                long i = tail - 1;
                while (i >= head + 1 && text[static_cast<size_t>(i)] != '/')
                    --i;
                if (i < head + 1)
                    break;
                nextTail = i;
            }
            else
            {
                long i = head + 1;
                while (i < tail && text[static_cast<size_t>(i)] != '/')
                    ++i;
                // With no folder left between them head reaches tail, which never fits.
                nextHead = i < tail ? i : tail;
            }
            if (!fits(nextHead, nextTail))
                break;
            head = nextHead;
            tail = nextTail;
        }
        // The tail only moves once head is above 0, so here it is still the last slash and just
        // the file name remains.
        if (head == 0)
            result = text.substr(static_cast<size_t>(tail) + 1);
        else
            result = text.substr(0, static_cast<size_t>(head) + 1) + "..." +
                     text.substr(static_cast<size_t>(tail));
    }

    // Reached by names without a slash and by file names that are too long on their own.
    if (static_cast<long>(result.size()) > maximum)
    {
        if (maximum < 3)
        {
            result = result.substr(0, static_cast<size_t>(maximum < 0 ? 0 : maximum));
        }
        else
        {
            // For a maximum of 3 to 5 nothing is left around the ellipsis.
            long keep = maximum / 2 - 2;
            if (keep < 0)
                keep = 0;
            result = result.substr(0, static_cast<size_t>(keep)) + "..." +
                     result.substr(result.size() - static_cast<size_t>(keep));
        }
    }
    return FromStd(result);
}

namespace
{
// The length of the well-formed, shortest-form UTF-8 sequence of a scalar value that starts at
// bytes[0], or 0 when none does.
size_t SequenceLength(const unsigned char* bytes, size_t left)
{
    const unsigned char lead = bytes[0];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The length is compared with left first, so bytes[1] is only read when it exists.
    if (length == 0 || length > left || bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return 0;
    return length;
}
} // namespace

std::string VDReadableBytes(const char* bytes, size_t count, size_t maximum)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    if (bytes == nullptr)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const size_t shown = count < maximum ? count : maximum;
    size_t i = 0;
    while (i < shown)
    {
        const unsigned char c = p[i];
        if (c >= 0x20 && c < 0x7F)
        {
            out += char(c);
            ++i;
            continue;
        }
        // Measured against count, not shown, so a character that crosses the limit is still
        // recognised as whole. With 61 C3 A9 and a maximum of 2, the result is "a..." instead of
        // an escaped C3.
        const size_t length = c >= 0x80 ? SequenceLength(p + i, count - i) : 0;
        // U+0080 to U+009F are controls as well.
        if (length > 0 && !(c == 0xC2 && p[i + 1] < 0xA0))
        {
            if (i + length > shown)
                break;
            out.append(bytes + i, length);
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    if (i < count)
        out += "...";
    return out;
}

VDString VDFormatArg(const VDString& text, const VDString& argument)
{
    const std::string source(text.c_str() != nullptr ? text.c_str() : "", static_cast<size_t>(text.Length()));
    const std::string arg(argument.c_str() != nullptr ? argument.c_str() : "",
                          static_cast<size_t>(argument.Length()));
    std::string out;
    out.reserve(source.size() + arg.size());
    size_t from = 0;
    // The search runs over source only, so a "%1" inside the argument is not replaced again. "%10"
    // yields the argument followed by "0".
    for (size_t at = source.find("%1"); at != std::string::npos; at = source.find("%1", from))
    {
        out.append(source, from, at - from);
        out += arg;
        from = at + 2;
    }
    out.append(source, from, std::string::npos);
    return FromStd(out);
}

VDString VDIntToString(int32_t value)
{
    return VDString::Format("%d", static_cast<int>(value));
}

VDString VDCopyString(const VDString& text)
{
    return text;
}

int VDTestMask(uint32_t value, uint32_t mask)
{
    // With mask 3, a value of 5 leaves 1 and returns 2. Mask 0 leaves 0, which equals the mask,
    // hence 1.
    const uint32_t present = value & mask;
    if (present == mask)
        return 1;
    return present != 0 ? 2 : 3;
}

int VDGetBit(uint32_t value, int bit)
{
    // Shifting a 32-bit value by 32 or more is undefined, so the number is masked first; bit -1
    // becomes bit 31.
    return static_cast<int>((value >> (static_cast<unsigned>(bit) & 31u)) & 1u);
}

uint32_t VDSetBit(uint32_t value, int bit, bool on)
{
    const uint32_t mask = 1u << (static_cast<unsigned>(bit) & 31u);
    return on ? (value | mask) : (value & ~mask);
}

double VDRound(double x)
{
    // Rounds by magnitude on each side of zero: 2.5 gives 3 and -2.5 gives -3. NaN fails both
    // tests and falls through to 0.
    if (x > 0.0)
        return std::floor(x + 0.5);
    if (x < 0.0)
        return std::ceil(x - 0.5);
    return 0.0;
}

uint8_t VDScaleTo8Bit(double x, double low, double high)
{
    return static_cast<uint8_t>(ScaleToRange(x, low, high, 255.0));
}

uint16_t VDScaleTo16Bit(double x, double low, double high)
{
    return static_cast<uint16_t>(ScaleToRange(x, low, high, 65535.0));
}

double VDScaleFrom8Bit(int n, double low, double high)
{
    // Only the low eight bits of n count, so 256 acts as 0 and -1 as 255. On 0 to 10, 51 gives 2.
    return low + (high - low) * static_cast<double>(n & 0xFF) / 255.0;
}

double VDScaleFrom16Bit(int n, double low, double high)
{
    return low + (high - low) * static_cast<double>(n & 0xFFFF) / 65535.0;
}

double VDInterpolate(double x0, double y0, double x1, double y1, double x)
{
    // The tolerance is absolute, whatever the scale of x, and keeps the division below away from a
    // zero divisor.
    if (std::fabs(x1 - x0) <= 1e-8)
        return (y0 + y1) * 0.5;
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}
