/*
 * Provides two stream filters that sit on a source VDStream. The first serves reads from one
 * cached block and keeps its own logical position, which usually lies behind the source's real
 * one. The second passes reads, writes and seeks straight to its source and builds text work on
 * them: tokens, lines, a small stack of saved positions, and formatted output that can break lines
 * at a width. Its text readers fetch one byte at a time through Read, so putting a byte back means
 * seeking the source. Failures are raised as VDError, while an end of data shows as a short count
 * or -1.
 */
#include "VDXStream.h"

#include "VDError.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <locale.h>

// The size must be at least 1, because Seek divides by it.
VDBufferFilter::VDBufferFilter(int size) : bufferSize(size)
{
    if (size < 1)
        VDTHROW(VDArgErr);
    buffer.reset(new uint8_t[static_cast<size_t>(size)]());
}

void VDBufferFilter::RequireSource() const
{
    if (!source)
        VDTHROW(VDEOFReached);
}

// Call only when the whole block has been consumed. The offset then moves by the old block's
// length, so Tell stays the same: with 512 bytes used up, 0 + 512 becomes 512 + 0. The counts are
// cleared before the read, so a read that raises leaves an empty block at the right position.
void VDBufferFilter::Refill()
{
    bufferOffset += valid;
    valid = 0;
    inBuffer = 0;
    valid = source->Read(buffer.get(), bufferSize);
}

// Joins as many blocks as the request needs. With 10 bytes left in a 100-byte block, a request for
// 30 copies 10, refills and copies 20. Fewer bytes than asked for means the data ended.
int64_t VDBufferFilter::Read(void* out, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    if (count < 0 || (count > 0 && !out))
        VDTHROW(VDArgErr);
    RequireSource();

    uint8_t* bytes = static_cast<uint8_t*>(out);
    int64_t copied = 0;
    while (copied < count)
    {
        if (inBuffer == valid)
        {
            Refill();
            if (valid == 0)
                break;
        }
        // A seek may have placed the position past the data of a short last block.
        if (inBuffer > valid)
            break;
        if (count == 1)
        {
            bytes[0] = buffer[static_cast<size_t>(inBuffer++)];
            copied = 1;
            break;
        }
        const int64_t n = std::min(valid - inBuffer, count - copied);
        std::memcpy(bytes + copied, buffer.get() + inBuffer, static_cast<size_t>(n));
        inBuffer += n;
        copied += n;
    }
    if (done)
        *done = copied;
    return copied;
}

int64_t VDBufferFilter::Write(const void* data, int64_t count, int64_t* done)
{
    RequireSource();
    return source->Write(data, count, done);
}

int64_t VDBufferFilter::Tell()
{
    return bufferOffset + inBuffer;
}

// Works out an absolute target first, then loads the block that contains it unless that block is
// already held.
void VDBufferFilter::Seek(int64_t offset, int origin)
{
    RequireSource();
    int64_t target = 0;
    switch (origin)
    {
    case VDSeekStart:
        target = offset;
        break;
    case VDSeekCurrent:
        // Tested before the addition, because signed overflow is undefined.
        if ((offset > 0 && offset > INT64_MAX - Tell()) || (offset < 0 && offset < INT64_MIN + Tell()))
            VDTHROW(VDArgErr);
        target = Tell() + offset;
        break;
    case VDSeekEnd:
        // A negative length means not measured yet. Measuring moves the source, so its position is
        // put back, as the next Refill reads from there.
        if (sourceLength < 0)
        {
            const int64_t at = source->Tell();
            source->Seek(0, VDSeekEnd);
            sourceLength = source->Tell();
            source->Seek(at, VDSeekStart);
        }
        // The offset counts backwards from the end: 100 in a source of 1000 bytes gives 900.
        target = sourceLength - offset;
        break;
    default:
        VDTHROW(VDArgErr);
    }
    if (target < 0)
        VDTHROW(VDArgErr);
    if (target == Tell())
        return;

    // Blocks loaded by a seek start at multiples of the size: target 1300 with size 512 gives
    // block start 1024 and position 276 within it. After short reads bufferOffset may not be such
    // a multiple; the comparison then fails and the block is loaded again.
    const int64_t blockStart = bufferSize * (target / bufferSize);
    // An empty buffer holds no block at all, even when its offset matches.
    if (blockStart != bufferOffset || valid == 0)
    {
        source->Seek(blockStart, VDSeekStart);
        bufferOffset = blockStart;
        valid = 0;
        inBuffer = 0;
        valid = source->Read(buffer.get(), bufferSize);
    }
    // May lie beyond valid when the target is past the end of the data; Read then answers no
    // bytes.
    inBuffer = target % bufferSize;
}

// ---------------------------------------------------------------------------

VDXStream::VDXStream(VDStream* stream, bool noAddRef)
{
    SetSource(stream, noAddRef);
}

void VDXStream::RequireSource() const
{
    if (!source)
        VDTHROW(VDEOFReached);
}

int64_t VDXStream::Read(void* buffer, int64_t count, int64_t* done)
{
    RequireSource();
    return source->Read(buffer, count, done);
}

// Without a source the data is dropped and 0 answered, where Read raises.
int64_t VDXStream::Write(const void* data, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    if (!source)
        return 0;
    if (wrapWidth > 0 && data && count > 0)
    {
        const char* bytes = static_cast<const char*>(data);
        int64_t i = count - 1;
        while (i >= 0 && bytes[i] != '\n' && bytes[i] != '\r')
            --i;
        // Column is the number of bytes since the last line end. Writing "ab\ncde" finds the break
        // at index 2 and gives 6 - 1 - 2 = 3; text without a break adds its whole length. It is
        // kept up only while wrapping is on.
        column = i >= 0 ? count - 1 - i : column + count;
    }
    return source->Write(data, count, done);
}

void VDXStream::Seek(int64_t offset, int origin)
{
    RequireSource();
    source->Seek(offset, origin);
}

int64_t VDXStream::Tell()
{
    RequireSource();
    return source->Tell();
}

void VDXStream::SetSource(VDStream* stream, bool noAddRef)
{
    // Saved positions belong to the old source and mean nothing in the new one.
    savedCount = 0;
    VDFilter::SetSource(stream, noAddRef);
}

// The unsigned type keeps byte 255 distinct from the -1 that marks the end.
int VDXStream::ReadByte()
{
    unsigned char c = 0;
    return Read(&c, 1) == 1 ? c : -1;
}

// Reports a read failure as -1 too, so callers cannot tell it from the end.
int VDXStream::ReadChar()
{
    try
    {
        return ReadByte();
    }
    catch (const VDError&)
    {
        return -1;
    }
}

void VDXStream::PushPosition()
{
    if (savedCount >= kMaxSavedPositions)
        VDTHROW(VDBufferError);
    // The count grows only after Tell succeeds, so a failure leaves the stack unchanged.
    savedPositions[savedCount] = Tell();
    ++savedCount;
}

void VDXStream::PopPosition()
{
    if (savedCount <= 0)
        VDTHROW(VDBufferError);
    // Seeks before dropping the entry, so a failed seek keeps the position for another try.
    Seek(savedPositions[savedCount - 1], VDSeekStart);
    --savedCount;
}

// Leaves the stream just after the matching token and its delimiter. The comparison is exact, and
// a token of more than 99 characters ends the search as VDNotFound.
void VDXStream::SkipTo(const char* word)
{
    if (!word)
        VDTHROW(VDArgErr);
    char token[100];
    for (;;)
    {
        int length = 0;
        try
        {
            length = ReadToken(token, sizeof(token), nullptr, false);
        }
        catch (const VDError&)
        {
            VDTHROW(VDNotFound);
        }
        if (length == 0)
            VDTHROW(VDNotFound);
        if (std::strcmp(token, word) == 0)
            return;
    }
}

// Skips leading separators, collects up to the next one and consumes it; 0 means the data ended
// first. With quoteAware, a token that starts with a quote runs to the closing quote and keeps
// both: "a b" gives 5 characters. Inside it a backslash is dropped and the following character
// taken literally.
int VDXStream::ReadToken(char* buffer, int size, char* delimiter, bool quoteAware)
{
    if (!buffer)
        VDTHROW(VDArgErr);
    if (delimiter)
        *delimiter = 0;

    int count = 0;
    bool quoted = false;
    bool escaped = false;
    int last = 0;
    auto tooSmall = [&]()
    {
        if (size > 0)
            buffer[std::min(count, size - 1)] = 0;
        VDTHROW(VDBufferTooSmall);
    };

    for (;;)
    {
        // One place is reserved for the terminating zero: size 4 holds "abc", and a fourth
        // character raises with "abc" left in the buffer.
        if (count >= size)
            tooSmall();
        const int c = ReadByte();
        if (c < 0)
        {
            // No separator was met, so the last byte read is reported, or 0 if there was none.
            if (delimiter)
                *delimiter = static_cast<char>(last);
            break;
        }
        last = c;
        if (quoted)
        {
            if (c == 0)
                break;
            if (escaped)
            {
                buffer[count++] = static_cast<char>(c);
                escaped = false;
            }
            else if (c == '\\')
                escaped = true;
            else
            {
                buffer[count++] = static_cast<char>(c);
                if (c == '"')
                {
                    if (delimiter)
                        *delimiter = '"';
                    break;
                }
            }
            continue;
        }
        if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ')
        {
            if (count == 0)
                continue;
            if (delimiter)
                *delimiter = static_cast<char>(c);
            break;
        }
        buffer[count++] = static_cast<char>(c);
        if (count == 1 && c == '"' && quoteAware)
            quoted = true;
    }
    // Needed for a closing quote that filled the last place, since that leaves the loop without
    // passing the check at its top.
    if (count >= size)
        tooSmall();
    buffer[count] = 0;
    return count;
}

// Answers the length without the line end, 0 for an empty line and -1 when nothing was left. With
// a null buffer the line is only skipped and counted, and size is ignored.
int VDXStream::ReadLine(char* buffer, int size)
{
    int count = 0;
    bool consumed = false;
    bool ended = false;
    while (!buffer || count < size)
    {
        int c;
        try
        {
            c = ReadByte();
        }
        catch (const VDError&)
        {
            // An error after some characters still hands over the partial line; with none
            // collected it goes to the caller.
            if (count == 0)
                throw;
            break;
        }
        if (c < 0)
            break;
        consumed = true;
        if (c == '\n' || c == '\r')
        {
            ended = true;
            // LF CR and CR LF are one line end; any other byte after it belongs to the next line.
            const int partner = c == '\n' ? '\r' : '\n';
            int next = -1;
            try
            {
                next = ReadByte();
            }
            catch (const VDError&)
            {
                next = -1;
            }
            // For "ab\ncd" the c was read while looking for a partner and is put back, which needs
            // a source that can seek. In "\n\n" the second one is put back too and gives an empty
            // line.
            if (next >= 0 && next != partner)
                Seek(-1, VDSeekCurrent);
            break;
        }
        if (c == 0)
        {
            ended = true;
            break;
        }
        if (buffer)
            buffer[count] = static_cast<char>(c);
        if (count < INT_MAX)
            ++count;
    }
    if (buffer)
    {
        // True only when the loop stopped because the buffer was full, so the terminator written
        // further down always has room.
        if (!ended && count >= size)
        {
            if (size > 0)
                buffer[size - 1] = 0;
            VDTHROW(VDBufferTooSmall);
        }
        buffer[count] = 0;
    }
    return consumed ? count : -1;
}

void VDXStream::WriteText(const char* text)
{
    if (!text)
        VDTHROW(VDArgErr);
    const int64_t length = static_cast<int64_t>(std::strlen(text));
    // The break goes before the text, which is never split: at column 70 with width 80, 15
    // characters start a new line, while 10 still fit.
    if (wrapWidth > 0 && column + length > wrapWidth)
        Write("\n", 1);
    Write(text, length);
}

void VDXStream::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // va_end must run on both paths, as writing the text can raise.
    try
    {
        VPrintf(format, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
}

void VDXStream::VPrintf(const char* format, va_list args)
{
    if (!format)
        VDTHROW(VDArgErr);
    char text[4096];
    // Numbers in the "C" conventions, whatever the user's locale.
    const locale_t cLocale = VDGetCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : nullptr;
    // At most 4094 characters are kept and longer output is cut. The locale switch affects this
    // thread only and is undone before anything is written.
    const int written = std::vsnprintf(text, 4095, format, args);
    if (cLocale)
        uselocale(previous);
    if (written < 0)
        text[0] = 0;
    WriteText(text);
}

void VDXStream::SetWrapWidth(int width)
{
    // A width of 0 or less turns wrapping off; the column reached so far is kept.
    wrapWidth = width;
}

int64_t VDXStream::GetColumn() const
{
    return column;
}
