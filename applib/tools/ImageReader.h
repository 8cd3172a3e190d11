// Reading the TIFF and JPEG images a user chooses, row by row. Such a file may come from
// anywhere, so it is read only when it is a regular file (a pipe would wait for a writer for
// good, a device would never end), and only when the image it declares could come from its
// bytes and fits the budget: a small file that declares a huge image is refused before a pixel
// is decoded, instead of keeping the caller busy for as long as the image claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "VDString.h"

// What a walk over a file's rows hands out: the layout once, then the rows top down, their
// pixels packed (channels bytes each). A callback answering false ends the walk.
struct ImageRowSink
{
    std::function<bool(int width, int height, int channels, const uint8_t* profile, size_t profileBytes)>
        begin;
    // Whether a row is wanted; rows that are not may be skipped without being decoded. Empty:
    // every row is.
    std::function<bool(int row)> wants;
    std::function<bool(int row, const uint8_t* samples)> row;
    // How many pages the file holds (the rows are the first one's), told before begin; empty:
    // not asked. A TIFF's reduced-size copies of a page (thumbnails) are no pages.
    std::function<void(int pages)> pages;
};

// The pages of a TIFF counted at most: a longer chain of directories is told as this many.
constexpr int kImageMaxCountedPages = 10000;

// The decoded samples (width x height x samples per pixel) an image may hold at most: what a
// conversion of the whole image streams through, and far above what the window shows.
constexpr int64_t kImageMaxDecodedBytes = int64_t(1) << 30;
// How many decoded bytes one byte of compressed data may give at most. Deflate cannot go past
// about 1000:1; LZW and JPEG of a plain colour come near; real pictures stay far below.
constexpr int64_t kImageMaxCompressionRatio = 2048;

// Walks the rows of a TIFF or JPEG file (told apart by its first bytes) whose sides are at most
// maxSide. The error for the user, or empty when every row was handed out or a callback ended
// the walk.
VDString ReadImageRows(const std::string& path, int maxSide, const ImageRowSink& sink);
