/*
 * Keeps a byte stream in one heap block that grows as it is written, and builds a line collector
 * for debugger output on top of it. The length counts the valid bytes and never exceeds the
 * capacity, while Seek may put the position past the length. Reserve is the one place that
 * allocates a block, and it pulls length and position back inside the new one. The debug stream
 * appends to such a buffer until a line is complete, then sends it and sets the length to 0, which
 * also rewinds the position.
 */
#include "VDBuffer.h"

#include "VDError.h"
#include "platform/PlatformDebugOutput.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

VDBuffer::~VDBuffer()
{
    delete[] data;
}

VDCastBase* VDBuffer::Cast(const char* className)
{
    if (IsClassName(className, "VDBuffer"))
        return this;
    return VDStream::Cast(className);
}

const char* VDBuffer::ClassName() const
{
    return "VDBuffer";
}

int64_t VDBuffer::Read(void* buffer, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    if (count < 0)
        VDTHROW(VDArgErr);
    // A position beyond the content (Seek allows it) is the end of data.
    const int64_t n = position < length ? std::min(count, length - position) : 0;
    if (!data && n > 0)
        VDTHROW(VDFileNotOpen);
    // With a null buffer nothing is copied but the position still advances, so such a read skips
    // bytes.
    if (buffer && n > 0)
        std::memcpy(buffer, data + position, static_cast<size_t>(n));
    if (done)
        *done = n;
    position += n;
    return n;
}

int64_t VDBuffer::Write(const void* bytes, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    // The second test keeps start + count below from overflowing.
    if (count < 0 || count > INT64_MAX - position)
        VDTHROW(VDArgErr);

    // The write lands at the position it started from, even when the block
    // is replaced on the way (Reserve clamps the position to the content).
    const int64_t start = position;
    const int64_t end = start + count;
    if (end > length)
    {
        // In mode 1 the limit is the content length, not the capacity: a new 256-byte block of
        // length 0 refuses even one byte until SetLength raises the length.
        if (mode == 1)
            VDTHROW(VDBufferTooSmall);
        if (capacity < end)
        {
            // Spare room is half of the needed size, capped by growLimit: an end of 300 reserves
            // 450 bytes, an end of 4,000,000 reserves 5,000,000 at the default limit.
            const int64_t growth = std::max<int64_t>(0, std::min(growLimit, end / 2));
            Reserve(end > INT64_MAX - growth ? end : end + growth);
        }
        // Reserve is virtual, so the room is checked again before anything is copied.
        if (capacity < end)
            VDTHROW(VDBufferTooSmall);
        // Bytes between the old content and a position placed beyond it read as zeros.
        if (start > length)
            std::memset(data + length, 0, static_cast<size_t>(start - length));
        length = end;
    }
    if (bytes && count > 0)
        std::memcpy(data + start, bytes, static_cast<size_t>(count));
    if (done)
        *done = count;
    position = end;
    return count;
}

void VDBuffer::Seek(int64_t offset, int origin)
{
    if (origin == VDSeekStart && offset >= 0)
        position = offset;
    else if (origin == VDSeekEnd && offset >= 0 && offset <= length)
        position = length - offset;
    else if (origin == VDSeekCurrent)
    {
        if (offset > 0)
        {
            if (offset > INT64_MAX - position)
                VDTHROW(VDArgErr);
            position += offset;
        }
        else if (offset < 0)
        {
            if (offset < -position)
                VDTHROW(VDArgErr);
            position += offset;
        }
    }
    else
        VDTHROW(VDArgErr);
}

int64_t VDBuffer::Tell()
{
    return position;
}

bool VDBuffer::IsSeekable()
{
    return true;
}

void VDBuffer::SetMode(int newMode)
{
    mode = newMode;
    if (!data)
        Reserve(256);
}

void VDBuffer::FreeData()
{
    delete[] data;
    data = nullptr;
    capacity = 0;
    length = 0;
    position = 0;
}

void VDBuffer::Clear()
{
    // Emptied first, so that Reserve has no content to carry over.
    position = 0;
    length = 0;
    Reserve(256);
}

// The pointer is to the buffer's own block and dangles once Reserve, a growing Write, Clear or
// FreeData replaces or frees that block.
char* VDBuffer::GetData(int64_t* lengthOut)
{
    if (lengthOut)
        *lengthOut = length;
    return data;
}

int64_t VDBuffer::GetRemaining() const
{
    return position < length ? length - position : 0;
}

VDArray<uint8_t> VDBuffer::ToArray() const
{
    if (length > INT32_MAX)
        VDTHROW(VDOutOfRange);
    VDArray<uint8_t> bytes;
    if (length > 0)
    {
        bytes.SetSize(static_cast<int32_t>(length));
        std::memcpy(bytes.GetWritableBuffer(), data, static_cast<size_t>(length));
    }
    return bytes;
}

VDString VDBuffer::ToString() const
{
    if (length > INT32_MAX)
        VDTHROW(VDOutOfRange);
    return VDString(data, static_cast<int>(length));
}

void VDBuffer::Reserve(int64_t newCapacity)
{
    if (newCapacity < 0)
        VDTHROW(VDArgErr);
    if (newCapacity == capacity)
        return;
    char* block = nullptr;
    if (newCapacity > 0)
    {
        // Value-initialised: no byte of a block is ever handed out unwritten.
        block = new (std::nothrow) char[static_cast<size_t>(newCapacity)]();
        // The old block is still untouched here, so a failed allocation leaves the content as it
        // was.
        if (!block)
            VDTHROW(VDMemFullErr);
        const int64_t keep = std::min(newCapacity, length);
        if (keep > 0)
            std::memcpy(block, data, static_cast<size_t>(keep));
    }
    delete[] data;
    data = block;
    capacity = newCapacity;
    length = std::min(length, capacity);
    position = std::min(position, length);
}

int64_t VDBuffer::GetCapacity() const
{
    return capacity;
}

void VDBuffer::SetLength(int64_t newLength)
{
    if (newLength < 0)
        VDTHROW(VDArgErr);
    // A length above the capacity is cut without an error: 500 on a 256-byte block gives 256.
    length = std::min(newLength, capacity);
    position = std::min(position, length);
}

int64_t VDBuffer::GetLength() const
{
    return length;
}

void VDBuffer::SetGrowLimit(int64_t limit)
{
    // Zero or less makes Write reserve exactly what it needs.
    growLimit = limit;
}

int64_t VDBuffer::GetGrowLimit() const
{
    return growLimit;
}

// ---------------------------------------------------------------------------

VDOutputDebugStream::VDOutputDebugStream()
{
    pending.Reserve(4096);
}

int64_t VDOutputDebugStream::Write(const void* bytes, int64_t count, int64_t* done)
{
    if (done)
        *done = 0;
    if (!bytes || count <= 0)
        return 0;
    try
    {
        pending.Write(bytes, count);
        if (done)
            *done = count;
        if (static_cast<const char*>(bytes)[count - 1] == '\n')
        {
            // The buffer adds no terminator of its own, and strlen below needs one. GetData comes
            // afterwards because this write may move the block.
            pending.Write("", 1);
            const char* text = pending.GetData();
            // The line ends at its first NUL, as a text handed to the platform does.
            PlatformDebugOutput(text, std::strlen(text));
            pending.SetLength(0);
        }
    }
    catch (...)
    {
        // Diagnostics must never take the caller down: the pending text is dropped.
        pending.SetLength(0);
        return 0;
    }
    return count;
}
