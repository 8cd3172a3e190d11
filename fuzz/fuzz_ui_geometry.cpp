// Window geometry texts ("x y width height" from the settings): any text reads as
// four integers, the rectangle written back reads back the same, and fitting it
// into a display leaves it inside the display whenever it fits at all.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "UiFuzzSupport.h"
#include "controls/VDwxCommObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > 4096)
        return 0;
    int32_t display[2];
    std::memcpy(display, data, sizeof display);
    const VDString text = fuzz_support::TextOf(data + 8, size - 8);

    const VDwxGeometryRect rect = VDwxParseGeometry(text);
    const VDwxGeometryRect again =
        VDwxParseGeometry(VDString::Format("%d %d %d %d", rect.x, rect.y, rect.width, rect.height));
    if (std::memcmp(&rect, &again, sizeof rect) != 0)
        std::abort();

    const int width = display[0], height = display[1];
    const VDwxGeometryRect fitted = VDwxFitToDisplay(rect, width, height);
    if (fitted.width > width || fitted.height > height)
        std::abort();
    // Whatever sticks out on the right or bottom is moved back in.
    if (width >= 0 && int64_t(fitted.x) + fitted.width > width && fitted.x > 0)
        std::abort();
    if (height >= 0 && int64_t(fitted.y) + fitted.height > height && fitted.y > 0)
        std::abort();
    return 0;
}
