/*
 * Answers a preview request with a drawn badge, without reading the path in its text: the handler
 * limits the size, PixelText renders that square as hexadecimal, and one message carries it back.
 */
#include "shell/PreviewModule.h"

#include <cmath>
#include <string>

#include "VDMessageCodes.h"

bool PreviewModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgPreviewImage)
        return false;
    const int64_t asked = message.Value;
    // The comparison is made in 64 bits before narrowing, so a huge request gives 128 and a
    // negative one 1.
    const int size = asked < 1 ? 1 : (asked > kMaxSize ? kMaxSize : static_cast<int>(asked));
    Router.SendToUI(VDCommMessage(MsgPreviewImage, message.TargetId, size, PixelText(size), size));
    return true;
}

VDString PreviewModule::PixelText(int size)
{
    // Three overlapping discs of cyan, magenta and yellow ink on white: where they overlap
    // the inks multiply, as printed inks do.
    static const char kDigits[] = "0123456789ABCDEF";
    const double centres[3][2] = {{0.38, 0.40}, {0.62, 0.40}, {0.50, 0.62}};
    const double radius = 0.25;
    std::string text;
    text.reserve(static_cast<size_t>(size) * size * 6);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Pixel centres are sampled: at size 1 the single point (0.5, 0.5) lies in all three
            // discs, giving 1A1A1A.
            const double px = (x + 0.5) / size;
            const double py = (y + 0.5) / size;
            double rgb[3] = {1.0, 1.0, 1.0};
            for (int ink = 0; ink < 3; ++ink)
            {
                const double dx = px - centres[ink][0];
                const double dy = py - centres[ink][1];
                if (std::sqrt(dx * dx + dy * dy) <= radius)
                    rgb[ink] *= 0.1; // cyan takes red, magenta green, yellow blue
            }
            for (double channel : rgb)
            {
                // Each ink scales only its own channel, so 1.0 gives FF and 0.1 gives 25.5,
                // rounded to 26, 1A.
                const int byte = static_cast<int>(std::lround(channel * 255.0));
                text += kDigits[byte >> 4];
                text += kDigits[byte & 15];
            }
        }
    }
    return VDString(text.c_str(), static_cast<int>(text.size()));
}
