// The rendering intents as the library's messages carry them: the four ICC intents by their
// own numbers, the library's compressions of the perceptual intent by codes of its own. The
// pages' intent choices, the library and its LittleCMS calls all name them from here.
#pragma once

#include <cstdint>

enum class VDIntent : int32_t
{
    Perceptual = 0,
    RelativeColorimetric = 1,
    Saturation = 2,
    AbsoluteColorimetric = 3,
    BlackpointCompensation = 10, // relative colorimetric with black point compensation
    DefaultCompression = 14,
    AbsoluteCompression = 16,
    MinimumWhiteCompression = 27,
    MinimalCompression = 28,
    MinimalRelativeCompression = 30,
};

// The code a message carries for the intent.
constexpr int32_t VDIntentCode(VDIntent intent)
{
    return static_cast<int32_t>(intent);
}

// True for the four intents of the ICC, which a profile's tables are made for.
constexpr bool VDIsIccIntent(int64_t code)
{
    return code >= VDIntentCode(VDIntent::Perceptual) && code <= VDIntentCode(VDIntent::AbsoluteColorimetric);
}
