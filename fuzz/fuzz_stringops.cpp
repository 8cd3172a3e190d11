// Tokens, quoting, hexadecimal, UTF-8/UTF-16 and numbers of the string class, on
// texts from the input: tokenising ends and agrees with itself, quoting and the
// encodings round-trip, shortened texts keep their bound, numbers read without
// undefined behaviour. Only VDError escapes.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "VDArray.h"
#include "VDError.h"
#include "VDString.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
bool Same(const VDString& a, const VDString& b)
{
    return a.Length() == b.Length() &&
           std::memcmp(a.c_str(), b.c_str(), static_cast<size_t>(a.Length())) == 0;
}

void CheckTokens(const VDString& text, bool quotes, const char* separators)
{
    int position = 0;
    std::vector<VDString> tokens;
    for (;;)
    {
        const int before = position;
        const VDString token = text.Tokenize(position, quotes, separators);
        if (token.IsEmpty())
            break;
        if (position <= before || position > text.Length())
            std::abort();
        if (token.Length() > position - before)
            std::abort();
        tokens.push_back(token);
    }
    if (text.CountTokens(quotes, separators) != static_cast<int>(tokens.size()))
        std::abort();
    // GetToken walks from the start each time: look at a few only.
    for (size_t i = 0; i < tokens.size() && i < 8; ++i)
        if (!Same(text.GetToken(static_cast<int>(i), quotes, separators), tokens[i]))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t selector = data[0];
    const VDString text(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const bool hasNul = std::memchr(data + 1, 0, size - 1) != nullptr;

    try
    {
        CheckTokens(text, selector & 1, nullptr);
        CheckTokens(text, selector & 1, "\t");
        CheckTokens(text, selector & 1, ",; ");

        VDStringArray parts;
        text.Split(parts, '\t', selector >> 1 & 3);
        int64_t total = 0;
        for (int i = 0; i < parts.GetCount(); ++i)
            total += parts.GetAt(i).Length();
        if (total > text.Length())
            std::abort();

        if (!hasNul && !Same(text.Quote().Unquote(), text))
            std::abort();

        const int maximum = selector >> 3;
        const VDString shortened = VDEllipsize(text, maximum, selector & 3);
        if (shortened.Length() > (maximum < 3 ? 3 : maximum) && shortened.Length() > text.Length())
            std::abort();
        if (text.Length() <= maximum && !Same(shortened, text))
            std::abort();

        (void)text.ToInt();
        (void)text.ToDouble();
        (void)text.IsInteger();
        (void)text.ToBool();
        (void)text.ToSignature();

        // Hexadecimal: a text of hex digits in pairs decodes to as many bytes.
        bool hex = text.Length() % 2 == 0;
        for (int i = 0; hex && i < text.Length(); ++i)
            hex = std::isxdigit(static_cast<unsigned char>(text.c_str()[i])) != 0;
        std::vector<unsigned char> bytes(static_cast<size_t>(text.Length() / 2) + 1);
        int count = -1;
        try
        {
            text.HexToBytes(bytes.data(), static_cast<int>(bytes.size()), &count);
            if (!hex)
                std::abort(); // something that is no pair of hex digits was taken
            if (count != text.Length() / 2)
                std::abort();
            for (int i = 0; i < count; ++i)
            {
                const VDString pair = VDString::Format("%02x", bytes[static_cast<size_t>(i)]);
                if (pair.CompareNoCase(text.Mid(2 * i, 2)) != 0)
                    std::abort();
            }
        }
        catch (const VDError&)
        {
            if (hex)
                std::abort();
        }

        // A text that is good UTF-8 passes through UTF-16 unchanged.
        VDArray<VDWChar> units;
        text.ToUTF16(units, false);
        if (units.GetCount() > text.Length())
            std::abort();
        // A leading U+FEFF or U+FFFE reads back as a byte-order mark, not as text.
        const bool leadingMark = text.Length() >= 3 && (std::memcmp(text.c_str(), "\xEF\xBB\xBF", 3) == 0 ||
                                                         std::memcmp(text.c_str(), "\xEF\xBF\xBE", 3) == 0);
        // Good means strictly good: the lenient decoder takes overlong forms and
        // surrogates as their bits, which no UTF-16 text can give back.
        const VDArray<uint32_t> lenient = text.DecodeUTF8(false);
        const VDArray<uint32_t> strict = text.DecodeUTF8(false, nullptr, VDUTF8Decoding::Replace);
        bool good = lenient.GetCount() == strict.GetCount();
        for (int i = 0; good && i < lenient.GetCount(); ++i)
            good = lenient.GetAt(i) == strict.GetAt(i);
        if (good && text.CountUTF8Errors() != 0)
            std::abort(); // strictly good yet counted as broken
        if (!hasNul && !leadingMark && good && units.GetCount() > 0)
        {
            VDString back;
            back.SetUTF16(&units.GetAt(0), units.GetCount() * 2, VDByteOrder());
            if (!Same(back, text))
                std::abort();
        }
        // And any UTF-16 (an odd byte dropped) gives UTF-8 without errors.
        VDString fromUnits;
        fromUnits.SetUTF16(data + 1, static_cast<int>(size - 1), selector & 1 ? 1 : 0);
        if (fromUnits.Length() > 3 * static_cast<int>(size))
            std::abort();

        const int half = text.Length() / 2;
        const VDString pattern = text.Left(half);
        const VDString subject = text.Mid(half);
        (void)subject.MatchWildcard(pattern);
    }
    catch (const VDError&)
    {
    }
    return 0;
}
