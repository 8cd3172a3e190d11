// Text look-up: a string file, a language name and a text with tab-separated
// arguments, all from the input. A translation with "%n" places gets each
// argument only where a place names it, so the result stays within a bound
// the translation and the arguments set; only VDError escapes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "VDError.h"
#include "VDLanguage.h"
#include "platform/PlatformDebugOutput.h"

namespace
{
VDString Piece(const uint8_t*& data, size_t& size)
{
    const void* end = std::memchr(data, 0, size);
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : size;
    VDString piece(reinterpret_cast<const char*>(data), static_cast<int>(length));
    const size_t used = end ? length + 1 : length;
    data += used;
    size -= used;
    return piece;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 18))
        return 0;
    const VDString strings = Piece(data, size);
    const VDString language = Piece(data, size);
    const VDString text = Piece(data, size);

    VDLanguage table;
    table.SetOption(1);
    table.AddStringText(strings, false);
    try
    {
        table.SetLanguageByName(language);
    }
    catch (const VDError&)
    {
    }
    if (table.GetLanguage() < 0 || table.GetLanguage() >= kVDLanguageCount)
        std::abort();

    VDStringArray parts;
    text.Split(parts, '\t');
    if (parts.GetCount() == 0)
        return 0;
    VDString translation;
    try
    {
        translation = table.GetText(parts.GetAt(0), parts.GetAt(0), false);
    }
    catch (const VDError&)
    {
        return 0;
    }
    int64_t longest = 0, all = 0;
    for (int i = 1; i < parts.GetCount(); ++i)
    {
        longest = parts.GetAt(i).Length() > longest ? parts.GetAt(i).Length() : longest;
        all += parts.GetAt(i).Length() + 2;
    }
    int64_t places = 0;
    for (int i = 0; i < translation.Length(); ++i)
        places += translation.c_str()[i] == '%';

    VDString result;
    try
    {
        result = table.TranslateText(text);
    }
    catch (const VDError&)
    {
        return 0;
    }
    if (result.Length() > translation.Length() + places * longest + all + 4)
        std::abort();
    // The same text again gives the same answer.
    if (table.TranslateText(text) != result)
        std::abort();
    return 0;
}
