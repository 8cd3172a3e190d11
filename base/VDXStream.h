// The two filter streams: a read-ahead buffer and the text layer.
#pragma once

#include <cstdarg>
#include <memory>

#include "VDStream.h"

// Reads its source in blocks of a fixed size, so that reading single bytes
// and stepping back inside the current block cost no source access. Writes
// go straight to the source.
class VDBufferFilter : public VDFilter
{
public:
    // bufferSize below 1 is VDArgErr. The source is attached with SetSource.
    explicit VDBufferFilter(int bufferSize);

    // Without a source, reading, writing and positioning raise VDEOFReached.
    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;

private:
    void Refill();
    void RequireSource() const;

    int bufferSize;
    int64_t valid = 0;    // bytes of the buffer that hold data
    int64_t inBuffer = 0; // read position inside the buffer
    std::unique_ptr<uint8_t[]> buffer;
    int64_t bufferOffset = 0;  // source position of the buffer's first byte
    int64_t sourceLength = -1; // measured once, when a seek from the end needs it
};

// Text reading and writing over a source stream.
class VDXStream : public VDFilter
{
public:
    explicit VDXStream(VDStream* source = nullptr, bool noAddRef = false);

    // Reading and positioning go to the source (VDEOFReached without one);
    // writing without a source does nothing.
    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    // Also forgets every saved position.
    void SetSource(VDStream* stream, bool noAddRef = false) override;

    // The next byte (0 to 255), or -1 at the end of the data or when reading fails.
    virtual int ReadChar();
    // Up to 10 saved positions; VDBufferError beyond that or when popping an empty stack.
    virtual void PushPosition();
    virtual void PopPosition();
    // Reads blank-separated tokens until one equals word; VDNotFound when the
    // data end first or a token cannot be read.
    virtual void SkipTo(const char* word);
    // Reads one token separated by NUL, tab, line feed, carriage return or
    // blank into buffer (NUL-terminated) and returns its length; an empty
    // token means the end of the data. delimiter (when given) receives the
    // byte that ended the token. With quoteAware a token that starts with a
    // double quote runs to the next unescaped double quote (quotes kept,
    // escaping backslashes dropped). A token that leaves no room for its
    // terminator is VDBufferTooSmall.
    virtual int ReadToken(char* buffer, int size, char* delimiter = nullptr, bool quoteAware = false);
    // Reads one line ended by LF, CR, CR LF, LF CR, a NUL byte or the end of
    // the data into buffer, NUL-terminated and without its line end. Returns
    // the line's length, or -1 when the data had ended before it. A null
    // buffer skips the line whatever its length. A line that leaves no room
    // for its terminator is VDBufferTooSmall.
    virtual int ReadLine(char* buffer, int size);
    // With a wrap width, a text that would pass it starts on a new line.
    virtual void WriteText(const char* text);
    virtual void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Output beyond 4094 bytes is cut.
    virtual void VPrintf(const char* format, va_list args);
    // 0 = no wrapping.
    virtual void SetWrapWidth(int width);
    // Bytes written since the last line end (counted only while a wrap width is set).
    virtual int64_t GetColumn() const;

private:
    int ReadByte();
    void RequireSource() const;

    static const int kMaxSavedPositions = 10;
    int64_t savedPositions[kMaxSavedPositions] = {};
    int savedCount = 0;
    int64_t column = 0;
    int wrapWidth = 0;
};
