#include "icc/CgatsTextCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "icc/CgatsWords.h"

namespace
{
const long long kHuge = 1LL << 50;

// The characters of an identifier or number in the parser's eyes.
bool WordChar(char c)
{
    return c > 32 && c < 127 && c != '#' && c != '"' && c != '\'';
}

long long Saturated(long long value, int base, int digit)
{
    return value > kHuge / base ? kHuge : value * base + digit;
}

int DigitOf(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        digit = (c | 0x20) - 'a' + 10;
    return digit < base ? digit : -1;
}

// The largest count the parser could make of a property value, whichever way it reads it: as
// decimal (with fraction and exponent), hexadecimal or binary number, or as the leading digits of
// a word. Signs are ignored, which only ever makes the answer larger.
long long LargestCount(std::string_view value)
{
    size_t i = 0;
    while (i < value.size() && (value[i] == '+' || value[i] == '-' || CgatsSeparator(value[i])))
        ++i;
    value.remove_prefix(i);
    long long largest = 0;
    for (int base : {16, 2})
    {
        if (value.size() > 2 && value[0] == '0' && (value[1] | 0x20) == (base == 16 ? 'x' : 'b'))
        {
            long long number = 0;
            for (size_t k = 2; k < value.size() && DigitOf(value[k], base) >= 0; ++k)
                number = Saturated(number, base, DigitOf(value[k], base));
            largest = std::max(largest, number);
        }
    }
    double number = 0;
    size_t k = 0;
    for (; k < value.size() && DigitOf(value[k], 10) >= 0; ++k)
        number = number * 10 + (value[k] - '0');
    if (k < value.size() && value[k] == '.')
        for (++k; k < value.size() && DigitOf(value[k], 10) >= 0; ++k)
        {
        }
    if (k < value.size() && (value[k] | 0x20) == 'e')
    {
        ++k;
        bool negative = false;
        if (k < value.size() && (value[k] == '+' || value[k] == '-'))
            negative = value[k++] == '-';
        long long exponent = 0;
        for (; k < value.size() && DigitOf(value[k], 10) >= 0; ++k)
            exponent = std::min(Saturated(exponent, 10, value[k] - '0'), 1000LL);
        // Zero stays zero: times 10^1000 it would be no number at all.
        if (!negative && number > 0)
            number *= std::pow(10.0, double(exponent));
    }
    largest = std::max(largest, number < double(kHuge) ? (long long)number : kHuge);
    return largest;
}

// One pass of the parser's view of the text, from the given start.
std::string Scan(const std::string& text, size_t i)
{
    enum class Section
    {
        Header,
        Format,
        Data
    };
    Section section = Section::Header;
    int tables = 0;
    size_t headerLines = 0;
    bool lineCounted = false;
    int pending = 0; // 1: the next word on the line is a field count, 2: a set count
    long long fields = 0, sets = 0;
    const size_t size = text.size();
    while (i < size)
    {
        const char c = text[i];
        if (CgatsSeparator(c))
        {
            ++i;
            continue;
        }
        if (CgatsLineEnd(c))
        {
            ++i;
            lineCounted = false;
            pending = 0;
            continue;
        }
        if (c == '#')
        {
            while (i < size && !CgatsLineEnd(text[i]))
                ++i;
            continue;
        }
        size_t start = i, end = i;
        bool quoted = false;
        if (c == '"' || c == '\'')
        {
            quoted = true;
            start = ++i;
            while (i < size && text[i] != c && !CgatsLineEnd(text[i]))
                ++i;
            end = i;
            if (i < size && text[i] == c)
                ++i;
        }
        else if (WordChar(c))
        {
            while (i < size && WordChar(text[i]))
                ++i;
            end = i;
        }
        else
        {
            ++i; // the parser stops at this character; reading on only checks more
            continue;
        }
        const std::string_view word(text.data() + start, end - start);
        if (word.size() > kMaxCgatsTokenLength)
            return "it holds a word or text of more than " + std::to_string(kMaxCgatsTokenLength) +
                   " characters";
        if (section != Section::Data && !lineCounted)
        {
            lineCounted = true;
            if (++headerLines > kMaxCgatsHeaderLines)
                return "it has more than " + std::to_string(kMaxCgatsHeaderLines) + " header lines";
        }
        if (pending)
        {
            const long long count = LargestCount(word);
            const std::string keyword = pending == 1 ? "NUMBER_OF_FIELDS" : "NUMBER_OF_SETS";
            if (count > (long long)size)
                return "its " + keyword + " is larger than the file could hold";
            // A file may hold that many; the bound is the parser's, and it is said as such.
            if (count > kMaxCgatsCount)
                return "its " + keyword + " is " + std::to_string(count) + ", more than the " +
                       std::to_string(kMaxCgatsCount) + " the reader takes";
            (pending == 1 ? fields : sets) = std::max(pending == 1 ? fields : sets, count);
            pending = 0;
        }
        if (quoted)
            continue;
        if (CgatsSameWord(word, "BEGIN_DATA"))
        {
            if (++tables > kMaxCgatsTables)
                return "it holds more than " + std::to_string(kMaxCgatsTables) + " data tables";
            section = Section::Data;
        }
        else if (CgatsSameWord(word, "BEGIN_DATA_FORMAT"))
            section = Section::Format;
        else if (CgatsSameWord(word, "END_DATA") || CgatsSameWord(word, "END_DATA_FORMAT"))
            section = Section::Header;
        else if (CgatsSameWord(word, ".INCLUDE") || CgatsSameWord(word, "$INCLUDE"))
            return "it includes another file";
        else if (CgatsSameWord(word, "NUMBER_OF_FIELDS"))
            pending = 1;
        else if (CgatsSameWord(word, "NUMBER_OF_SETS"))
            pending = 2;
    }
    // Every value of a table takes at least a character and a separator.
    if (fields * sets > (long long)size / 2)
        return "its NUMBER_OF_FIELDS and NUMBER_OF_SETS declare more values than the file holds";
    return std::string();
}
} // namespace

std::string CgatsTextProblem(const std::string& text)
{
    // The parser reads the first line either as the sheet type, raw up to a line end or tab, or as
    // ordinary words, depending on how it looks; both readings must pass.
    size_t afterType = 0;
    while (afterType < text.size() && CgatsSeparator(text[afterType]))
        ++afterType;
    while (afterType < text.size() && !CgatsLineEnd(text[afterType]) && text[afterType] != '\t' &&
           text[afterType] != '\0')
        ++afterType;
    std::string problem = Scan(text, 0);
    if (problem.empty())
        problem = Scan(text, afterType);
    return problem;
}
