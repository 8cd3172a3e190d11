/*
 * Turns an already parsed profile header into numbered display strings, building the ID digits and
 * the intent name first and the rest directly in the returned list.
 */
#include "icc/ProfileHeaderText.h"

#include "VDString.h"

std::vector<std::pair<int, std::string>> IccHeaderFieldTexts(const IccHeader& header)
{
    static const char* const kIntents[] = {"Perceptual", "Relative Colorimetric", "Saturation",
                                           "Absolute Colorimetric"};
    auto format = [](const VDString& text) { return std::string(text.c_str()); };
    std::string id;
    static const char hex[] = "0123456789abcdef";
    // High half of each byte first, so 0x3A becomes "3a" and leading zeros are kept.
    for (uint8_t byte : header.id)
    {
        id += hex[byte >> 4];
        id += hex[byte & 15];
    }
    // Only 0 to 3 index the name table; the test keeps a larger value from reading past it, and 4
    // appears as "4".
    const std::string intent =
        header.intent < 4 ? kIntents[header.intent] : format(VDString::Format("%u", header.intent));
    // Pairs go out in ascending field number, with 8 left out. The version takes the top byte and
    // the next four bits, so 0x04300000 gives "4.3" and lower bits are dropped. The illuminant is
    // 16.16 fixed point: 63190 / 65536 prints as "0.9642".
    return {
        {1, format(VDString::Format("%u", header.size))},
        {2, IccSignatureText(header.cmm)},
        {3, format(VDString::Format("%u.%u", header.version >> 24, (header.version >> 20) & 0xF))},
        {4, IccSignatureText(header.deviceClass)},
        {5, IccSignatureText(header.colourSpace)},
        {6, IccSignatureText(header.pcs)},
        {7, format(VDString::Format("%04u-%02u-%02u %02u:%02u:%02u", header.date[0], header.date[1],
                                    header.date[2], header.date[3], header.date[4], header.date[5]))},
        {9, IccSignatureText(header.platform)},
        {10, format(VDString::Format("0x%08X", header.flags))},
        {11, IccSignatureText(header.manufacturer)},
        {12, IccSignatureText(header.model)},
        {13, format(VDString::Format("0x%016llX", (unsigned long long)header.attributes))},
        {14, intent},
        {15, format(VDString::Format("%.4f %.4f %.4f", header.illuminant[0] / 65536.0,
                                     header.illuminant[1] / 65536.0, header.illuminant[2] / 65536.0))},
        {16, IccSignatureText(header.creator)},
        {17, id},
    };
}
