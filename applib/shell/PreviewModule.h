// Preview pictures of files (MsgPreviewImage): the user interface asks with the wanted size
// in the value and the path in the text; the answer, addressed to the request's target,
// carries the width in the value, the height in value2 and the pixels as hexadecimal text
// (red, green, blue of each pixel, row by row). The picture is a badge of this library's
// own, the same for every file, at the size asked for (held within 1 ... kMaxSize).
#pragma once

#include "AppLibRouter.h"

class PreviewModule : public AppLibModule
{
public:
    explicit PreviewModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "preview"; }
    bool HandleMessage(const VDCommMessage& message) override;

    static const int kMaxSize = 128;
    // The badge at size x size pixels as the hexadecimal text of the answer.
    static VDString PixelText(int size);
};
