// A growable block of bytes in memory, and the write-only stream that sends
// completed lines to the debugger output.
#pragma once

#include "VDArray.h"
#include "VDStream.h"

class VDBuffer : public VDStream
{
public:
    VDBuffer() = default;
    ~VDBuffer() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Reading past the content gives fewer bytes; with no block at all it is VDFileNotOpen.
    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override;
    // Grows the block as needed (mode 1: VDBufferTooSmall instead). data may
    // be null to reserve content that is filled in later through GetData.
    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;
    // The position may be placed beyond the content; a later write fills the gap with zero bytes.
    void Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    bool IsSeekable() override;

    // 1 = fixed size, any other value lets the buffer grow. Reserves 256 bytes when there is no block yet.
    virtual void SetMode(int mode);
    virtual void FreeData();
    // Empties the content (position 0) and keeps a 256-byte block.
    virtual void Clear();
    virtual char* GetData(int64_t* length = nullptr);
    virtual int64_t GetRemaining() const;
    // The content as an array or a string; VDOutOfRange above 2,147,483,647 bytes.
    virtual VDArray<uint8_t> ToArray() const;
    virtual VDString ToString() const;
    // A block of exactly capacity bytes (0 releases it), keeping as much content as fits.
    virtual void Reserve(int64_t capacity);
    virtual int64_t GetCapacity() const;
    // Sets the content length, at most the capacity.
    virtual void SetLength(int64_t length);
    virtual int64_t GetLength() const;
    virtual void SetGrowLimit(int64_t limit);
    virtual int64_t GetGrowLimit() const;

private:
    char* data = nullptr;
    int64_t length = 0;
    int64_t capacity = 0;
    int64_t growLimit = 1000000; // largest single growth step beyond what a write needs
    int64_t position = 0;
    int mode = 3;
};

// Collects written bytes and hands them to the debugger output whenever a
// write ends with a line feed, so one line (even one with line feeds inside
// it) becomes one output call. Write never raises.
class VDOutputDebugStream : public VDStreamImplemented
{
public:
    VDOutputDebugStream();

    int64_t Write(const void* data, int64_t count, int64_t* done = nullptr) override;

private:
    VDBuffer pending;
};
