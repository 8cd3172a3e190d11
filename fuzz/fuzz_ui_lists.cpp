// The class library's list and value texts: channel settings (blank-separated
// integers and tokens, tab fields, a leading colour), patch hex lists, preview
// pixels, separator entries and labels with "&". Outputs stay bounded by the
// input, colours within 0-255, every patch record gives one colour.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "UiFuzzSupport.h"
#include "controls/ChannelSettingsList.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxColorPatchesPane.h"
#include "graph/VDwxImagePreview.h"
#include "shell/VDwxDialogUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > (1 << 15))
        return 0;
    int32_t limit;
    std::memcpy(&limit, data, sizeof limit);
    const int width = data[4] % 64, height = data[5] % 64;
    const VDString text = fuzz_support::TextOf(data + 8, size - 8);
    const int length = text.Length();

    const VDArray<VDString> tokens = ChannelSettingsList::ReadTokens(text, limit);
    if (tokens.GetCount() > length / 2 + 1 || (limit >= 0 && tokens.GetCount() > limit))
        std::abort();
    for (int32_t i = 0; i < tokens.GetCount(); ++i)
        if (tokens.GetAt(i).IsEmpty() || tokens.GetAt(i).Length() > length)
            std::abort();
    if (ChannelSettingsList::ReadIntegers(text).GetCount() > tokens.GetCount() && limit < 0)
        std::abort();
    if (ChannelSettingsList::ReadIntegers(text).GetCount() > length / 2 + 1)
        std::abort();
    if (ChannelSettingsList::TabField(text, data[6] % 8).Length() > length)
        std::abort();
    int rgb[3] = {-1, -1, -1};
    if (ChannelSettingsList::ReadColour(text, rgb))
    {
        for (int value : rgb)
            if (value < 0 || value > 255)
                std::abort();
    }
    else if (rgb[0] != -1 || rgb[1] != -1 || rgb[2] != -1)
        std::abort(); // untouched when the text holds no colour

    // A patch record is six floats, 48 hexadecimal digits.
    int count = -1;
    const std::vector<unsigned char> colours = VDwxColorPatchesPane::ParsePatchData(text, &count);
    if (count < 0 || colours.size() != size_t(count) * 3 || count > length / 48)
        std::abort();

    const wxImage image = VDwxImagePreview::DecodePixels(width, height, text);
    if (image.IsOk() && (image.GetWidth() != width || image.GetHeight() != height ||
                         int64_t(width) * height * 6 != length))
        std::abort();

    IsSeparatorItem(text);
    const VDString escaped = EscapeAmpersands(text);
    if (escaped.Length() < length || escaped.Length() > 2 * length ||
        escaped.ReplaceAll("&&", "&") != text)
        std::abort();
    return 0;
}
