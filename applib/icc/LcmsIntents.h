// The one way from an intent code of the library's messages to LittleCMS. The four ICC intents
// pass as they are; every other code (the library's compressions of the perceptual intent, which
// LittleCMS does not know) is made relative colorimetric, and the code that names black point
// compensation adds that flag.
#pragma once

#include <cstdint>

#include <lcms2.h>

#include "VDRenderingIntents.h"

// The LittleCMS intent for code; the flags it needs go to *flags when flags is given.
inline cmsUInt32Number LcmsIntentOf(int64_t code, cmsUInt32Number* flags)
{
    if (flags)
        *flags = code == VDIntentCode(VDIntent::BlackpointCompensation) ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
    return VDIsIccIntent(code) ? cmsUInt32Number(code) : INTENT_RELATIVE_COLORIMETRIC;
}
