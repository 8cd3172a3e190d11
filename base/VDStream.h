// Reference-counted byte streams behind one virtual interface. Positions and
// counts are 64-bit; texts are UTF-8 bytes; every failure is a VDError.
#pragma once

#include <cstdint>

#include "VDObject.h"
#include "VDString.h"

// Seek origins.
enum
{
    VDSeekStart = 0,   // offset >= 0 from the start
    VDSeekEnd = 1,     // offset >= 0 counted back from the end
    VDSeekCurrent = 2, // relative to the current position, either sign
};

class VDStream : public VDObject
{
public:
    VDStream() = default;
    // A stream owns a file, a block or a reference: it is never copied.
    VDStream(const VDStream&) = delete;
    VDStream& operator=(const VDStream&) = delete;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    VDString GetName() const override;

    // Reads up to count bytes; stores the number read in done (when given)
    // and returns it. 0 means the end of the data.
    virtual int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) = 0;
    virtual int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) = 0;
    virtual void Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() = 0;
    virtual bool IsSeekable() = 0;

    // Writes the bytes of text (no terminator); returns the stream for chaining.
    VDStream& WriteString(const VDString& text);
};

// Defaults for streams that offer only part of the interface: reading and
// positioning raise VDUndefProc.
class VDStreamImplemented : public VDStream
{
public:
    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    // Asks Seek(0, VDSeekCurrent): false when that raises.
    bool IsSeekable() override;
};

// A stream that works on another stream, its source, and holds a counted
// reference to it.
class VDFilter : public VDStream
{
public:
    VDFilter() = default;
    ~VDFilter() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    bool IsSeekable() override;

    // Takes a reference to stream unless noAddRef (the caller hands over its
    // own), then releases the previous source.
    virtual void SetSource(VDStream* stream, bool noAddRef = false);
    virtual void DetachSource();
    virtual VDStream* GetSource() const;
    // Passed on down a chain of filters; the stream at its end is left alone.
    virtual void Flush();

protected:
    VDStream* source = nullptr;
};

// Reads one token from any stream. separators null or empty means blank, tab,
// line feed and carriage return. Leading white space that is a separator is
// skipped; a NUL, or a separator that is not white space, before the token
// gives the empty token. With quoteAware a token that starts with a double
// quote runs to the next unescaped double quote, both quotes and any
// backslashes kept. The end of the data ends the token.
VDString VDReadStreamToken(VDStream* stream, bool quoteAware, const char* separators = nullptr);

// The stream classes, so that one include gives the whole family. They come
// after the definitions above, which their own headers build on.
#include "VDBuffer.h"
#include "VDFile.h"
#include "VDXStream.h"
