// Text operations of VDString: searching, slicing, replacing, tokens, numbers,
// quoting and escaping, line ends, four-character codes and hashing.
#include "VDString.h"

#include "VDArray.h"
#include "VDError.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Used by Tokenize when the caller passes a null or empty separator set.
const char kDefaultSeparators[] = " \t\n\r";

// Folds ASCII capitals only, so 'A' (65) becomes 'a' (97). Bytes from 0x80 up are left alone,
// which means non-ASCII letters must match byte for byte even when case is ignored.
inline unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Compares exactly n bytes and does not stop at a NUL; n of 0 counts as equal. Callers must make
// sure both sides hold n bytes.
bool EqualBytes(const char* a, const char* b, int n, bool ignoreCase)
{
    if (!ignoreCase)
        return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
    for (int i = 0; i < n; ++i)
    {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Membership in a NUL-terminated byte set; the NUL byte itself is never a member.
inline bool InSet(const char* set, char c)
{
    // strchr finds the terminator when asked for 0, so without the first test a NUL byte would
    // count as a member of every set.
    return c != 0 && set && std::strchr(set, c) != nullptr;
}

inline bool IsBlank(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

inline bool IsSpace(char c)
{
    // The range from tab to carriage return also takes in vertical tab and form feed. Unlike
    // isspace, the result does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns 0 to 15 for a digit of either case and -1 for any other byte, so callers can test for a
// negative value.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads a decimal floating-point number (white space, sign, digits, fraction,
// exponent) from the start of n bytes. Only that grammar is handed to the C
// library, so hexadecimal floats, "inf" and "nan" read as 0 like any other word.
double ReadDecimal(const char* s, size_t n)
{
    size_t i = 0;
    while (i < n && IsSpace(s[i]))
        ++i;
    const size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits before and after the point share one count, so ".5" and "5." are numbers while a lone
    // "." or sign reads as 0.
    size_t digits = 0;
    while (i < n && IsDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.')
    {
        ++i;
        while (i < n && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (s[i] == 'e' || s[i] == 'E'))
    {
        // Looks ahead with a second index: the exponent is taken only when a digit follows it.
        // "2e+" therefore reads as 2, and "2e+3" as 2000.
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && IsDigit(s[j]))
        {
            while (j < n && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    // The copy supplies the terminator that strtod needs, since the input is only known by its
    // length, and it ends the text exactly where the accepted grammar ends.
    const std::string number(s + start, i - start);
    const locale_t cLocale = VDGetCLocale();
    // With the C locale the decimal separator is a point whatever locale the process has set;
    // plain strtod is the fallback when no such locale object is available.
    return cLocale ? strtod_l(number.c_str(), nullptr, cLocale) : std::strtod(number.c_str(), nullptr);
}

// A double may only be printed through a format holding exactly one floating
// conversion: anything else would read arguments that were never passed.
bool IsSingleDoubleFormat(const char* format)
{
    // Accepts for example "%.2f" or "%8.3lf mm", and rejects "%d", "%f %f" and text without a
    // conversion. "%*f" is rejected too, because the star would read an int argument.
    int conversions = 0;
    for (const char* p = format; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // The test of *p must come first, because strchr would also match the terminator and the
        // loop would run past the end of the format.
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        while (IsDigit(*p))
            ++p;
        if (*p == '.')
        {
            ++p;
            while (IsDigit(*p))
                ++p;
        }
        if (*p == 'l' || *p == 'L')
            ++p;
        // A format that ends inside a conversion is refused here, before the loop's own increment
        // could step over the terminator.
        if (!*p || !std::strchr("fFeEgGaA", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// Takes the size in 64 bits so that callers can add and multiply int lengths without overflow; a
// size that does not fit is refused before anything is built.
VDString Reserved(int64_t room)
{
    if (room > INT32_MAX - 1)
        VDTHROW(VDOutOfRange);
    return VDString(static_cast<int>(room));
}
} // namespace

// ---------------------------------------------------------------------------
// Searching

int VDString::Find(const VDString& text, int start, bool ignoreCase) const
{
    const int n = Length();
    const int m = text.Length();
    // A negative start means the beginning. Empty text is found at the start position itself, as
    // long as that does not lie beyond the end of the string.
    const int from = start < 0 ? 0 : start;
    if (m == 0)
        return from <= n ? from : -1;
    // Also covers text longer than the string: n - m is then negative and smaller than any start.
    if (from > n - m)
        return -1;
    const char* p = c_str();
    const char* t = text.c_str();
    const int last = n - m;
    if (!ignoreCase)
    {
        // Jumping between occurrences of the first byte beats a general
        // substring search for the short keys and names searched here.
        for (int i = from; i <= last;)
        {
            // The scan ends at the last position where the whole text still fits. With 10 bytes
            // and a text of 3 that is index 7, so the comparison below stays inside the string.
            const void* hit = std::memchr(p + i, t[0], static_cast<size_t>(last - i + 1));
            if (!hit)
                return -1;
            i = static_cast<int>(static_cast<const char*>(hit) - p);
            if (std::memcmp(p + i + 1, t + 1, static_cast<size_t>(m - 1)) == 0)
                return i;
            // Moves on by one byte rather than by the text's length, since candidates may overlap:
            // "aab" in "aaab" fails at 0 and is found at 1.
            ++i;
        }
        return -1;
    }
    // The first byte is folded once, outside the loop, and filters out most positions before the
    // full comparison is called.
    const unsigned char first = Fold(static_cast<unsigned char>(t[0]));
    for (int i = from; i <= last; ++i)
    {
        if (Fold(static_cast<unsigned char>(p[i])) == first && EqualBytes(p + i + 1, t + 1, m - 1, true))
            return i;
    }
    return -1;
}

int VDString::Find(char c, int start) const
{
    const int n = Length();
    if (start < 0)
        start = 0;
    if (start >= n)
        return -1;
    const char* p = c_str();
    const void* hit = std::memchr(p + start, c, static_cast<size_t>(n - start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - p) : -1;
}

// A start of 0 or more bounds the search to matches that begin at or before it.
int VDString::ReverseFind(const VDString& text, int start, bool ignoreCase) const
{
    const int n = Length();
    const int m = text.Length();
    // Negative when the text is longer than the string, in which case the loop below does not run
    // and the result is -1.
    int from = n - m;
    if (start >= 0 && start < from)
        from = start;
    // Empty text matches at the end of the string, or at start when that comes earlier.
    if (m == 0)
        return from;
    const char* p = c_str();
    const char* t = text.c_str();
    for (int i = from; i >= 0; --i)
    {
        if (EqualBytes(p + i, t, m, ignoreCase))
            return i;
    }
    return -1;
}

int VDString::ReverseFind(char c) const
{
    const int n = Length();
    if (n == 0)
        return -1;
    const char* p = c_str();
    // memrchr scans backward over a given length, so NUL bytes inside the string do not cut the
    // search short as they would with strrchr.
    const void* hit = memrchr(p, c, static_cast<size_t>(n));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - p) : -1;
}

int VDString::FindOneOf(const char* set) const
{
    if (!set || !*set)
        return -1;
    const int n = Length();
    const char* p = c_str();
    for (int i = 0; i < n; ++i)
    {
        if (InSet(set, p[i]))
            return i;
    }
    return -1;
}

// Matches the whole text: '*' stands for any run of bytes, an empty one included, and '?' for
// exactly one byte, not one UTF-8 character. A negative budget tells that the pattern needs more
// bytes than the text has.
bool VDMatchWildcard(const char* pattern, const char* text, int budget)
{
    if (!pattern || !text)
        return false;
    if (*text && budget < 0)
        return false;
    // Backtracking to the last star only: a later star always covers what an
    // earlier one could absorb, so this gives the same answer as trying every
    // split, in time proportional to text times pattern at worst.
    const char* starPattern = nullptr;
    const char* starText = nullptr;
    while (*text)
    {
        if (*pattern == '*')
        {
            // Remembers the pattern after the star and the text position where the star still
            // covers nothing; a mismatch later returns to this pair.
            starPattern = ++pattern;
            starText = text;
        }
        else if (*pattern && (*pattern == '?' || *pattern == *text))
        {
            ++pattern;
            ++text;
        }
        else if (starPattern)
        {
            // The star takes one more byte and matching restarts behind it. For "a*bc" on "abbc"
            // the first try fails at the second 'b'; with the star covering the first 'b', "bc"
            // then matches.
            pattern = starPattern;
            text = ++starText;
        }
        else
        {
            return false;
        }
    }
    // The text is used up, so only stars, which can match nothing, may remain in the pattern.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool VDString::MatchWildcard(const VDString& pattern) const
{
    if (buffer == pattern.buffer || *this == pattern)
        return true;
    const char* p = pattern.c_str();
    int stars = 0;
    for (const char* q = p; *q; ++q)
        stars += *q == '*';
    // Text length minus the number of pattern bytes that are not stars. For "abc" against "a*d?f"
    // it is 3 + 1 - 5 = -1, which settles the answer without a scan. strlen is used because the
    // matcher also stops at the first NUL.
    const int budget = static_cast<int>(std::strlen(c_str())) + stars - static_cast<int>(std::strlen(p));
    return VDMatchWildcard(p, c_str(), budget);
}

// ---------------------------------------------------------------------------
// Slicing

VDString VDString::Mid(int position, int count) const
{
    // A negative position counts as 0, and a count of -1 means up to the end. Other negative
    // counts and positions at or past the end give an empty string.
    const int n = Length();
    if (position < 0)
        position = 0;
    if (position >= n || count == 0 || count < -1)
        return VDString();
    // The sum is made in 64 bits because position plus a very large count would overflow an int.
    if (count == -1 || static_cast<int64_t>(position) + count > n)
        count = n - position;
    if (position == 0 && count == n)
        return *this;
    return VDString(c_str() + position, count);
}

VDString VDString::Left(int n) const
{
    // Takes over the count rules of Mid, so -1 gives the whole string and not an empty one.
    return Mid(0, n);
}

VDString VDString::Right(int n) const
{
    const int len = Length();
    if (n > len)
        return *this;
    if (n <= 0)
        return VDString();
    return Mid(len - n, n);
}

VDString VDString::RemoveSuffix(const VDString& suffix, bool ignoreCase) const
{
    const int n = Length();
    const int m = suffix.Length();
    // The strict comparison keeps a string that consists of nothing but the suffix: ".txt" without
    // ".txt" stays ".txt" instead of becoming empty.
    if (n > m && EqualBytes(c_str() + n - m, suffix.c_str(), m, ignoreCase))
        return Left(n - m);
    return *this;
}

// maxLength counts bytes and includes the three dots. Flag 1 keeps the end of the text, flag 2
// both ends, and otherwise the start is kept; flag 1 wins when both are set. With 10 bytes and a
// limit of 7 these keep the last 4, 2 on each side, or the first 4.
VDString VDEllipsize(const VDString& text, int maxLength, int flags)
{
    if (maxLength <= 0)
        return VDString();
    const int n = text.Length();
    if (n <= maxLength)
        return text;

    // Needed for limits below 3, where the room left after the dots is negative and the start
    // index would lie beyond the end.
    auto clamp = [n](int v) { return v < 0 ? 0 : (v > n ? n : v); };
    VDString left, right;
    if (flags & 1)
    {
        right = text.Mid(clamp(n - maxLength + 3));
    }
    else if (flags & 2)
    {
        const int half = (maxLength - 3) / 2;
        int leftCount = clamp(half);
        if (leftCount > n / 2)
            leftCount = n / 2;
        int rightPos = n - clamp(half);
        if (rightPos < n / 2)
            rightPos = n / 2;
        left = text.Left(leftCount);
        right = text.Mid(rightPos);
    }
    else
    {
        left = text.Left(clamp(maxLength - 3));
    }

    // The cuts above count bytes and may split a UTF-8 sequence. Each part loses bytes on its cut
    // side until no error is reported, so the result can be shorter than the limit.
    while (!left.IsEmpty() && left.CountUTF8Errors() > 0)
        left = left.Left(left.Length() - 1);
    while (!right.IsEmpty() && right.CountUTF8Errors() > 0)
        right = right.Mid(1);

    VDString result = left + VDString("...") + right;
    // Applies to limits below 3, where the dots themselves are too long: a limit of 2 gives "..".
    if (result.Length() > maxLength)
        result = result.Left(maxLength);
    return result;
}

// Gives the largest length up to maxBytes that does not split a UTF-8 sequence. For the bytes 61
// C3 A9 and a limit of 2, text[2] is a continuation byte, so the cut moves back to 1 and the whole
// two-byte character is dropped. Reading text[maxBytes] is in range because count is larger there.
size_t VDUTF8CutLength(const char* text, size_t count, size_t maxBytes)
{
    if (count <= maxBytes)
        return count;
    // Back over the continuation bytes of the sequence the limit falls into.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// ---------------------------------------------------------------------------
// Replacing

VDString VDString::ReplaceAll(const VDString& find, const VDString& replacement, bool ignoreCase) const
{
    const int m = find.Length();
    // An empty search text would be found again at the same position forever, so it must leave
    // before the loop.
    if (m == 0)
        return *this;
    int hit = Find(find, 0, ignoreCase);
    if (hit < 0)
        return *this;
    const char* p = c_str();
    const int n = Length();
    VDString result(n);
    int from = 0;
    while (hit >= 0)
    {
        result.Append(p + from, hit - from);
        result.Append(replacement.c_str(), replacement.Length());
        // The search goes on behind the match in the source string, so replacements are not
        // searched again and matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        from = hit + m;
        hit = Find(find, from, ignoreCase);
    }
    result.Append(p + from, n - from);
    return result;
}

VDString VDString::ReplaceLast(const VDString& find, const VDString& replacement, bool ignoreCase) const
{
    const int m = find.Length();
    if (m == 0)
        return *this;
    const int hit = ReverseFind(find, -1, ignoreCase);
    if (hit < 0)
        return *this;
    const int n = Length();
    // The exact length of the result, since one occurrence of m bytes gives way to one
    // replacement.
    VDString result = Reserved(static_cast<int64_t>(n) - m + replacement.Length());
    result.Append(c_str(), hit);
    result.Append(replacement.c_str(), replacement.Length());
    result.Append(c_str() + hit + m, n - hit - m);
    return result;
}

VDString VDString::ReplaceChar(char from, char to) const
{
    const int n = Length();
    VDString result(*this);
    // The edit happens in the copy's buffer and keeps the length, so the loop can run over the
    // original byte count.
    char* p = result.GetBuffer();
    if (!p)
        return result;
    for (int i = 0; i < n; ++i)
    {
        if (p[i] == from)
            p[i] = to;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Tokens

VDString VDString::Tokenize(int& position, bool quotes, const char* separators) const
{
    if (position < 0)
        VDTHROW(VDIndexError);
    const char* seps = (separators && *separators) ? separators : kDefaultSeparators;
    const int n = Length();
    const char* p = c_str();
    int pos = position;

    char first = 0;
    for (;;)
    {
        if (pos >= n)
        {
            position = pos;
            return VDString();
        }
        first = p[pos++];
        // Only separators that are blanks are skipped in a run. Several spaces therefore act as
        // one, while each comma counts.
        if (!(IsBlank(first) && InSet(seps, first)))
            break;
    }
    const int start = pos - 1;
    // A separator that is not blank, met before any token byte, marks an empty field. In "a,,b"
    // split at commas the second call consumes the second comma and returns nothing; the third
    // returns "b".
    if (InSet(seps, first))
    {
        position = pos;
        return VDString();
    }

    int end;
    // The token keeps its quotes and may contain separators. A backslash shields the byte after
    // it, so an escaped quote does not end the token; without a closing quote it runs to the end
    // of the string.
    if (quotes && first == '"')
    {
        bool escaped = false;
        while (pos < n)
        {
            const char c = p[pos++];
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                break;
        }
        end = pos;
    }
    else
    {
        while (pos < n && !InSet(seps, p[pos]))
            ++pos;
        end = pos;
        // Without this step the next call would start on the separator and report an empty field
        // that is not there.
        if (pos < n)
            ++pos; // the separator is consumed
    }
    position = pos;
    return VDString(p + start, end - start);
}

int VDString::CountTokens(bool quotes, const char* separators) const
{
    int position = 0;
    int count = 0;
    // Counting ends at the first empty token, so "a,,b" split at commas gives 1.
    while (!Tokenize(position, quotes, separators).IsEmpty())
        ++count;
    return count;
}

VDString VDString::GetToken(int n, bool quotes, const char* separators) const
{
    if (n < 0)
        return VDString();
    int position = 0;
    for (int i = 0;; ++i)
    {
        VDString token = Tokenize(position, quotes, separators);
        // An empty token ends the walk just as in CountTokens, so tokens behind an empty field are
        // not reached, and an n past the last token gives an empty string.
        if (token.IsEmpty() || i == n)
            return token;
    }
}

void VDString::SplitTokens(VDStringArray& output, const char* separators) const
{
    // Read from a copy: the output may be an array that holds this very string.
    const VDString text(*this);
    output.Clear();
    const int n = text.Length();
    int position = 0;
    int index = 0;
    // Runs on the position and not on the token, because an empty field must not end the split.
    while (position < n)
    {
        VDString token = text.Tokenize(position, true, separators);
        if (!token.IsEmpty())
        {
            const int len = token.Length();
            // Both quotes are checked since a token with no closing quote may come back; that one
            // is stored as it is.
            if (len > 1 && token.c_str()[0] == '"' && token.c_str()[len - 1] == '"')
                token = token.Unquote();
            // Growing to index + 1 also creates the elements of empty fields passed before: "a,,b"
            // gives three elements with the middle one empty. Empty fields at the end add none.
            output.SetSize(index + 1);
            output.ElementAt(index) = token;
        }
        ++index;
    }
}

// Flag 1 keeps separators inside a quoted field, and flag 2 adds the empty field that follows a
// final separator, or the single one of an empty string. Empty fields between separators are kept
// in either case.
void VDString::Split(VDStringArray& output, char separator, int flags) const
{
    const VDString text(*this);
    output.Clear();
    const int n = text.Length();
    if (n == 0)
    {
        if (flags & 2)
            output.InsertAt(0, VDString());
        return;
    }
    const char* p = text.c_str();
    int position = 0;
    int openQuote = -1;
    while (position < n)
    {
        int start = position;
        if ((flags & 1) && openQuote < 0 && p[position] == '"')
        {
            openQuote = position;
            // Starting behind the opening quote lets the field hold separators. In "a,b" within
            // quotes the first pass stops at the comma with the quote still open, and the next
            // pass finds the closing quote.
            start = position + 1;
        }
        int end = start;
        while (end < n && p[end] != separator)
            ++end;
        if (openQuote >= 0)
        {
            // The first test keeps the opening quote from being taken as its own closing one. The
            // stored field runs from quote to quote, both included.
            if (end > openQuote + 1 && p[end - 1] == '"')
            {
                output.InsertAt(output.GetCount(), VDString(p + openQuote, end - openQuote));
                openQuote = -1;
            }
        }
        else
        {
            output.InsertAt(output.GetCount(), VDString(p + start, end - start));
        }
        position = end + 1;
    }
    // The position equals n only when the last byte was a separator. After an ordinary last field
    // it is n + 1, because end was already n.
    if ((flags & 2) && position == n)
        output.InsertAt(output.GetCount(), VDString());
}

void VDString::JoinTokens(const VDStringArray& tokens, const char* separators)
{
    // Built aside and assigned at the end, so the tokens are read before this string changes. The
    // separators are inserted as one whole text between neighbours, and null inserts nothing.
    VDString result;
    const int count = tokens.GetCount();
    for (int i = 0; i < count; ++i)
    {
        result += tokens.GetAt(i);
        if (i + 1 < count && separators)
            result += separators;
    }
    *this = result;
}

// ---------------------------------------------------------------------------
// Trimming and filtering

VDString VDString::Trim(const char* set, bool leading, bool trailing) const
{
    const int n = Length();
    const char* p = c_str();
    int first = 0;
    int last = n;
    if (leading)
    {
        while (first < last && InSet(set, p[first]))
            ++first;
    }
    if (trailing)
    {
        // The bound is the trimmed front, so a string made up entirely of set bytes ends with
        // first equal to last and does not cross over.
        while (last > first && InSet(set, p[last - 1]))
            --last;
    }
    if (first == last)
        return VDString();
    return Mid(first, last - first);
}

VDString VDString::FilterChars(const char* set, bool exclude) const
{
    const int n = Length();
    const char* p = c_str();
    VDString result(n);
    int start = 0;
    // Copies runs of kept bytes at once.
    for (int i = 0; i <= n; ++i)
    {
        // A byte is dropped when its membership equals exclude: true removes the bytes of the set,
        // false keeps only those. The extra round at i == n writes out the last run.
        if (i == n || InSet(set, p[i]) == exclude)
        {
            result.Append(p + start, i - start);
            start = i + 1;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Numbers

// Values beyond the 32-bit range saturate at its ends.
int VDString::ToInt() const
{
    const int n = Length();
    const char* p = c_str();
    int i = 0;
    while (i < n && IsSpace(p[i]))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        negative = p[i++] == '-';
    int64_t value = 0;
    for (; i < n && IsDigit(p[i]); ++i)
    {
        value = value * 10 + (p[i] - '0');
        // Capping at each digit keeps the 64-bit value from overflowing on long input. The cap is
        // 2147483648, one above the largest int, so that -2147483648 can still be reached; the
        // positive case is lowered below.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int>(value);
}

bool VDString::ToBool() const
{
    // Any number other than 0 at the start counts as true, as do the words "true" and "yes" in any
    // case; everything else is false.
    return ToInt() != 0 || CompareNoCase("true") == 0 || CompareNoCase("yes") == 0;
}

double VDString::ToDouble() const
{
    const int n = Length();
    std::string copy(c_str(), static_cast<size_t>(n));
    // Lets a decimal comma work as a point, so "3,14" reads as 3.14. Only the first comma is
    // changed; a second one ends the number.
    const size_t comma = copy.find(',');
    if (comma != std::string::npos)
        copy[comma] = '.';
    return ReadDecimal(copy.data(), copy.size());
}

double VDAtof(const char* text)
{
    if (!text)
        VDTHROW(VDArgErr);
    return ReadDecimal(text, std::strlen(text));
}

int VDSscanf(const char* text, const char* format, ...)
{
    if (!text || !format)
        VDTHROW(VDArgErr);
    va_list args;
    va_start(args, format);
    const locale_t cLocale = VDGetCLocale();
    // uselocale affects the calling thread only. The earlier locale is kept and put back after the
    // scan, since the change would otherwise stay with the thread.
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    const int filled = std::vsscanf(text, format, args);
    if (cLocale)
        uselocale(previous);
    va_end(args);
    return filled;
}

bool VDString::IsInteger() const
{
    const int n = Length();
    const char* p = c_str();
    // Only a minus is accepted as sign; a plus or a space makes the answer false. The size of the
    // number is not checked, so ToInt may still saturate.
    int i = (n > 0 && p[0] == '-') ? 1 : 0;
    for (; i < n; ++i)
    {
        if (!IsDigit(p[i]))
            return false;
    }
    return true;
}

VDString VDString::SetLong(long value)
{
    *this = Format("%ld", value);
    return *this;
}

VDString VDString::SetInt(int value)
{
    return SetLong(value);
}

// The cast inside matches the argument to %llu, since uint64_t is a different type on some
// platforms.
VDString VDString::SetUnsigned(uint64_t value)
{
    *this = Format("%llu", static_cast<unsigned long long>(value));
    return *this;
}

VDString VDString::SetDouble(double value, const char* format)
{
    if (!format)
        format = "%f";
    // Checked before the assignment, so a refused format leaves the string as it was.
    if (!IsSingleDoubleFormat(format))
        VDTHROW(VDArgErr);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    *this = Format(format, value);
#pragma GCC diagnostic pop
    return *this;
}

// ---------------------------------------------------------------------------
// Quoting and escaping

VDString VDString::Quote() const
{
    const int n = Length();
    const char* p = c_str();
    // Worst case: every byte needs a backslash, plus the two outer quotes.
    VDString result = Reserved(2 * static_cast<int64_t>(n) + 2);
    result.Append("\"", 1);
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        if (p[i] == '"' || p[i] == '\\')
        {
            result.Append(p + start, i - start);
            result.Append("\\", 1);
            // The run restarts at the special byte itself, not behind it, so that byte is copied
            // right after its backslash with the next run.
            start = i;
        }
    }
    result.Append(p + start, n - start);
    result.Append("\"", 1);
    return result;
}

VDString VDString::Unquote() const
{
    const int n = Length();
    const char* p = c_str();
    if (n <= 1 || p[0] != '"' || p[n - 1] != '"')
        return *this;
    const int end = n - 1; // index of the closing quote
    VDString result(n);
    for (int i = 1; i < end;)
    {
        // Reverses Quote: a backslash disappears only before a quote or another backslash, while
        // other pairs such as \n keep both bytes. A backslash directly before the closing quote is
        // copied as an ordinary byte.
        if (p[i] == '\\' && i + 1 < end)
        {
            if (p[i + 1] == '"' || p[i + 1] == '\\')
                result.Append(p + i + 1, 1);
            else
                result.Append(p + i, 2);
            i += 2;
        }
        else
        {
            result.Append(p + i, 1);
            ++i;
        }
    }
    return result;
}

VDString VDString::Escape() const
{
    static const char kHex[] = "0123456789ABCDEF";
    const int n = Length();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c_str());
    VDString result = Reserved(3 * static_cast<int64_t>(n));
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        const unsigned char c = p[i];
        // The percent sign has to be escaped itself, or it could not be told from the start of a
        // code. Multi-byte characters are coded per byte, so C3 A9 becomes %C3%A9.
        if (c >= 0x80 || c == '%' || c == '&')
        {
            const char code[3] = {'%', kHex[c >> 4], kHex[c & 15]};
            result.Append(reinterpret_cast<const char*>(p) + start, i - start);
            result.Append(code, 3);
            start = i + 1;
        }
    }
    result.Append(reinterpret_cast<const char*>(p) + start, n - start);
    return result;
}

VDString VDString::URLEncode() const
{
    // One pass over the escaped text does the blank, line-end and punctuation
    // replacements: none of their outputs is an input of a later one.
    const VDString escaped = Escape();
    const int n = escaped.Length();
    const char* p = escaped.c_str();
    VDString result(n);
    for (int i = 0; i < n; ++i)
    {
        const char c = p[i];
        const char* code = nullptr;
        switch (c)
        {
        case ' ':
        case '\t':
            code = "%20";
            break;
        case '\r':
            // A carriage return with its line feed is one line end and gives a single %0a; the
            // line feed is skipped here.
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            code = "%0a";
            break;
        case '\n':
            code = "%0a";
            break;
        case '$':
            code = "%24";
            break;
        case '+':
            code = "%2b";
            break;
        case ',':
            code = "%2c";
            break;
        case '/':
            code = "%2f";
            break;
        case ':':
            code = "%3a";
            break;
        case ';':
            code = "%3b";
            break;
        case '=':
            code = "%3d";
            break;
        case '?':
            code = "%3f";
            break;
        case '@':
            code = "%40";
            break;
        // Percent signs made by Escape pass through unchanged, so "a b&c" becomes "a%20b%26c".
        default:
            break;
        }
        if (code)
            result.Append(code, 3);
        else
            result.Append(&c, 1);
    }
    return result;
}

int VDString::HexByteCount() const
{
    const int n = Length();
    if (n & 1)
        VDTHROW(VDFormatErr);
    return n / 2;
}

// With a null output only the byte count is delivered, which lets a caller ask for the size first.
// A bad digit throws in mid-conversion, so the output may then be partly written.
void VDString::HexToBytes(unsigned char* output, int outputSize, int* countOut) const
{
    const int n = Length();
    if (output)
    {
        if (outputSize < n / 2)
            VDTHROW(VDBufferTooSmall);
        const char* p = c_str();
        for (int i = 0; i < n; i += 2)
        {
            const int high = HexValue(p[i]);
            // An odd length leaves the terminator where the last low digit should be.
            const int low = i + 1 < n ? HexValue(p[i + 1]) : -1;
            if (high < 0 || low < 0)
                VDTHROW(VDFormatErr);
            output[i / 2] = static_cast<unsigned char>(high << 4 | low);
        }
    }
    // HexByteCount throws on an odd length, so that is also caught when there is no output.
    if (countOut)
        *countOut = HexByteCount();
}

// ---------------------------------------------------------------------------
// Line ends

namespace
{
// Number of bytes equal to c, eight at a time.
int64_t CountByte(const char* p, int n, unsigned char c)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    int64_t count = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint64_t word;
        // memcpy reads the word without requiring p + i to be aligned.
        std::memcpy(&word, p + i, 8);
        const uint64_t x = word ^ (ones * c); // a zero byte where p has c
        // The high bit of each byte that is zero, exactly (no borrow between bytes).
        const uint64_t zero = ~(((x & low7) + low7) | x | low7);
        // One bit per matching byte, at its bottom; the product sums the bytes.
        count += static_cast<int64_t>(((zero >> 7) * ones) >> 56);
    }
    for (; i < n; ++i)
        count += static_cast<unsigned char>(p[i]) == c;
    return count;
}
} // namespace

// Turns CR LF, a lone CR and a lone LF each into lineEnd; a null lineEnd removes them.
VDString VDString::ConvertLineEnds(const char* lineEnd) const
{
    const int n = Length();
    const char* p = c_str();
    const int64_t endLength = lineEnd ? static_cast<int64_t>(std::strlen(lineEnd)) : 0;
    // Measured first, so that the result is made in one block: string files
    // have a line end every few dozen bytes.
    const int64_t returns = CountByte(p, n, '\r');
    const int64_t feeds = CountByte(p, n, '\n');
    int64_t pairs = 0;
    if (returns > 0 && feeds > 0)
    {
        for (int i = 0; i + 1 < n; ++i)
            pairs += p[i] == '\r' && p[i + 1] == '\n';
    }
    // Removes all line-end bytes and adds one lineEnd for each break, a pair counting once. For
    // "a\r\nb\n" and a two-byte lineEnd: 5 - 1 - 2 + (1 + 2 - 1) * 2 = 6.
    const int64_t size = n - returns - feeds + (returns + feeds - pairs) * endLength;
    if (size > INT32_MAX - 1)
        VDTHROW(VDOutOfRange);
    VDString result(static_cast<int>(size));
    if (size == 0)
        return result;
    char* out = result.GetBuffer();
    auto put = [&out](const char* from, int64_t count)
    {
        // The test also keeps a null lineEnd, whose length is 0, away from memcpy.
        if (count > 0)
            std::memcpy(out, from, static_cast<size_t>(count));
        out += count;
    };
    int start = 0;
    if (returns == 0)
    {
        // Line feeds only, the common case: eight bytes at a time pass
        // unchanged while none of them is a line feed.
        const uint64_t feedWord = 0x0101010101010101ull * '\n';
        int i = 0;
        while (i < n)
        {
            if (i + 8 <= n)
            {
                uint64_t word;
                std::memcpy(&word, p + i, 8);
                const uint64_t x = word ^ feedWord;
                // Nonzero when some byte of x is zero, that is, a line feed. Which byte does not
                // matter here, so this shorter test will do where CountByte needs an exact one.
                if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0)
                {
                    std::memcpy(out, &word, 8);
                    out += 8;
                    i += 8;
                    continue;
                }
            }
            // Handles a word that holds a line feed and the last few bytes. After each single byte
            // the word test is tried again from the new position.
            const char c = p[i++];
            if (c == '\n')
                put(lineEnd, endLength);
            else
                *out++ = c;
        }
        start = n;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            if (p[i] != '\r' && p[i] != '\n')
                continue;
            put(p + start, i - start);
            put(lineEnd, endLength);
            // Skips the line feed of a pair, which would otherwise produce a second line end.
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    put(p + start, n - start);
    // The bytes were written straight into the buffer, so the length is set by hand; the measured
    // size equals what was written.
    result.SetLength(static_cast<int>(size));
    return result;
}

VDString VDString::DetectLineEnd() const
{
    const int n = Length();
    const char* p = c_str();
    for (int i = 0; i < n; ++i)
    {
        if (p[i] == '\n')
            return VDString("\n");
        if (p[i] == '\r')
            return VDString((i + 1 < n && p[i + 1] == '\n') ? "\r\n" : "\r");
    }
    // The first line end decides, even in mixed text; a text without one is taken as CR LF.
    return VDString("\r\n");
}

// ---------------------------------------------------------------------------
// Four-character codes

// Shifts place the first byte highest on any machine, so no swap is needed.
uint32_t VDString::ToSignature() const
{
    const int n = Length();
    if (n == 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c_str());
    uint32_t code = 0;
    // Short strings are filled with spaces, so "ab" gives 0x61622020, and bytes after the fourth
    // are ignored. An empty string gives 0 and not four spaces.
    for (int i = 0; i < 4; ++i)
        code = code << 8 | (i < n ? p[i] : 0x20u);
    return code;
}

// Takes the bytes highest first, the reverse of ToSignature. Flag 2 writes unprintable bytes as
// hex codes and takes precedence; otherwise control bytes become '?', and with flag 1 bytes from
// 0x80 up do too.
VDString VDString::SetSignature(uint32_t code, int flags)
{
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(code >> (24 - 8 * i));
    if (flags & 2)
    {
        SetLength(0);
        for (unsigned char b : bytes)
        {
            if (b >= 0x20 && b <= 0x7F)
            {
                const char c = static_cast<char>(b);
                Append(&c, 1);
            }
            else
            {
                char text[8];
                // Each code takes four characters, so 0x41420001 becomes AB\x00\x01 and the string
                // can be longer than four bytes.
                const int len = std::snprintf(text, sizeof text, "\\x%02X", b);
                Append(text, len);
            }
        }
        return *this;
    }
    char text[4];
    for (int i = 0; i < 4; ++i)
        text[i] = (bytes[i] < 0x20 || ((flags & 1) && bytes[i] >= 0x80)) ? '?' : static_cast<char>(bytes[i]);
    *this = VDString(text, 4);
    return *this;
}

uint32_t VDString::Hash() const
{
    const int n = Length();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c_str());
    uint32_t h = 0;
    for (int i = 0; i < n; ++i)
        h = h * 37u + p[i];
    // Clearing the top bit keeps the value nonnegative when it is stored in an int.
    return h & 0x7FFFFFFFu;
}
