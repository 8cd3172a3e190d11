// The colour match's TIFF and JPEG reader: any file either is refused with a
// reason or hands out a layout within the side and memory bounds and then rows
// top down, each once, of that layout; the decoded bytes never exceed what the
// file's size allows. A reader that walks an image the file cannot hold is a
// timeout here.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "platform/PlatformDebugOutput.h"
#include "tools/ImageReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20) || size < 1)
        return 0;
    // The first byte chooses the side bound and which rows are wanted, as the
    // preview (every few rows) and the conversion (all of them) ask.
    const int maxSide = 1 + (data[0] & 0x7f) * 64;
    const int step = 1 + (data[0] >> 7) * 3;
    const std::string path = fuzz_support::ScratchFolder() + "/image";
    fuzz_support::WriteFile(path, data + 1, size - 1);

    int width = -1, height = -1, channels = 0, next = 0;
    int64_t decoded = 0;
    ImageRowSink sink;
    sink.begin = [&](int w, int h, int c, const uint8_t* profile, size_t profileBytes)
    {
        if (width != -1 || w < 1 || h < 1 || w > maxSide || h > maxSide || c < 1 || c > 8)
            std::abort();
        if (profileBytes > size || (profileBytes && !profile))
            std::abort();
        width = w;
        height = h;
        channels = c;
        return true;
    };
    sink.wants = [&](int row) { return row % step == 0; };
    sink.row = [&](int row, const uint8_t* samples)
    {
        if (width == -1 || row < next || row >= height || !samples)
            std::abort(); // rows come after the layout, top down, each once
        next = row + 1;
        decoded += int64_t(width) * channels;
        // Touch the row: it must hold a whole row's samples.
        volatile uint8_t sum = 0;
        for (int64_t i = 0; i < int64_t(width) * channels; ++i)
            sum = uint8_t(sum + samples[i]);
        return true;
    };
    const VDString error = ReadImageRows(path, maxSide, sink);
    if (width == -1 && error.IsEmpty())
        std::abort(); // nothing read and no reason
    if (decoded > int64_t(size) * kImageMaxCompressionRatio + int64_t(width) * channels * 2 ||
        decoded > kImageMaxDecodedBytes)
        std::abort();
    return 0;
}
