// Storage, sharing and growth of VDString, its two block caches, comparison,
// formatting in the "C" conventions and the small shared low-level routines.
#include "VDString.h"

#include "VDError.h"
#include "VDLock.h"
#include "VDMemoryCache.h"

#include <new>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

// ---------------------------------------------------------------------------
// Low-level routines

int32_t VDAtomicIncrement(volatile int32_t* counter)
{
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

int32_t VDAtomicDecrement(volatile int32_t* counter)
{
    return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

namespace
{
std::atomic<int> gByteOrder{-1};
}

int VDByteOrder()
{
    int order = gByteOrder.load(std::memory_order_relaxed);
    if (order < 0)
    {
        const uint16_t probe = 1;
        unsigned char first;
        std::memcpy(&first, &probe, 1);
        order = first == 1 ? 1 : 0;
        gByteOrder.store(order, std::memory_order_relaxed);
    }
    return order;
}

int VDSwap16(int value)
{
    return ((value & 0xFF) << 8) | ((value >> 8) & 0xFF);
}

uint32_t VDSwapU32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

int VDSwap32(int value)
{
    return static_cast<int>(VDSwapU32(static_cast<uint32_t>(value)));
}

int VDStricmp(const char* a, const char* b)
{
    if (!a || !b)
        VDTHROW(VDArgErr);
    for (;;)
    {
        int ca = static_cast<signed char>(*a++);
        int cb = static_cast<signed char>(*b++);
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

namespace
{
VDTicketLock gLocaleLock;
VDOnceFlag gLocaleMade{0};
std::atomic<locale_t> gCLocale{static_cast<locale_t>(nullptr)};
} // namespace

locale_t VDGetCLocale()
{
    if (!gLocaleMade.load(std::memory_order_acquire))
    {
        VDSpinLockGuard guard(gLocaleLock, 0, 0, &gLocaleMade, true);
        if (!gCLocale.load(std::memory_order_acquire))
            gCLocale.store(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr)),
                           std::memory_order_release);
    }
    return gCLocale.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------
// The two caches

namespace
{
std::atomic<VDMemoryCache<char>*> gBufferCache{nullptr};
std::atomic<VDMemoryCache<VDCount>*> gCountCache{nullptr};

// The cache objects are never destroyed: strings in other translation units may
// still be destroyed after this one's statics, and must then find a cache with
// no slots rather than a destroyed object. They live in static storage, not on
// the heap, so a library that holds this code can be unloaded without leaving
// them behind.
alignas(VDMemoryCache<char>) unsigned char gBufferCacheStorage[sizeof(VDMemoryCache<char>)];
alignas(VDMemoryCache<VDCount>) unsigned char gCountCacheStorage[sizeof(VDMemoryCache<VDCount>)];

struct CacheLifetime
{
    CacheLifetime()
    {
        auto* buffers = new (gBufferCacheStorage) VDMemoryCache<char>();
        auto* counts = new (gCountCacheStorage) VDMemoryCache<VDCount>();
        buffers->SetSize(10);
        counts->SetSize(10);
        gBufferCache.store(buffers, std::memory_order_release);
        gCountCache.store(counts, std::memory_order_release);
    }
    ~CacheLifetime()
    {
        if (auto* buffers = gBufferCache.load(std::memory_order_acquire))
            buffers->SetSize(0);
        if (auto* counts = gCountCache.load(std::memory_order_acquire))
            counts->SetSize(0);
    }
} gCacheLifetime;

constexpr uint64_t kMaxBlock = INT32_MAX;

// A block of at least low bytes, from the cache when one in [low, high] is
// parked there. New blocks are zeroed by the caller's tail clearing.
char* TakeBlock(uint64_t low, uint64_t high, int32_t& sizeOut)
{
    if (high > kMaxBlock)
        high = kMaxBlock;
    if (auto* cache = gBufferCache.load(std::memory_order_acquire))
    {
        uint64_t size = 0;
        if (char* block = cache->Take(low, high, &size))
        {
            sizeOut = static_cast<int32_t>(size);
            return block;
        }
    }
    char* block = static_cast<char*>(::operator new(low));
    sizeOut = static_cast<int32_t>(low);
    return block;
}

void ParkBlock(char* block, int32_t size)
{
    if (!block)
        return;
    if (auto* cache = gBufferCache.load(std::memory_order_acquire))
        cache->Put(block, static_cast<uint64_t>(size));
    else
        ::operator delete(block);
}

VDCount* TakeCount()
{
    if (auto* cache = gCountCache.load(std::memory_order_acquire))
        if (VDCount* cell = cache->Take(1, 1, nullptr))
            return cell;
    return static_cast<VDCount*>(::operator new(sizeof(VDCount)));
}

void ParkCount(VDCount* cell)
{
    if (!cell)
        return;
    if (auto* cache = gCountCache.load(std::memory_order_acquire))
        cache->Put(cell, 1);
    else
        ::operator delete(cell);
}

int32_t LoadCount(const VDCount* cell)
{
    return __atomic_load_n(cell, __ATOMIC_ACQUIRE);
}
} // namespace

VDMemoryCache<char>* VDStringBufferCache()
{
    return gBufferCache.load(std::memory_order_acquire);
}

VDMemoryCache<int32_t>* VDStringCountCache()
{
    return gCountCache.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------
// Storage

VDString::VDString(const VDString& other) noexcept
    : buffer(other.buffer), sharedCount(other.sharedCount), length(other.length), capacity(other.capacity)
{
    if (sharedCount)
        VDAtomicIncrement(sharedCount);
}

VDString::VDString(const char* text) : VDString()
{
    if (text)
        AllocBuffer(text, static_cast<int>(strnlen(text, kMaxBlock)));
}

VDString::VDString(const char* text, int count) : VDString()
{
    if (count > 0)
        AllocBuffer(text, count);
}

VDString::VDString(int capacity) : VDString()
{
    if (capacity > 0)
        AllocBuffer(nullptr, capacity);
}

void VDString::Release() noexcept
{
    if (sharedCount && VDAtomicDecrement(sharedCount) == 0)
    {
        ParkCount(sharedCount);
        ParkBlock(buffer, capacity);
    }
    buffer = nullptr;
    sharedCount = nullptr;
    length = 0;
    capacity = 0;
}

void VDString::MeasureLength() const
{
    // Bounded by the block: a caller that filled a reserved buffer without a
    // terminator must not make us read past it.
    length = buffer ? static_cast<int32_t>(strnlen(buffer, capacity > 0 ? capacity - 1 : 0)) : 0;
}

void VDString::AllocBuffer(const char* text, int n)
{
    if (n < 0)
        VDTHROW(VDUnexpectedErr);
    const uint64_t need = static_cast<uint64_t>(n) + 1;
    if (need > kMaxBlock)
        VDTHROW(VDOutOfRange);
    int32_t size = 0;
    char* block = TakeBlock(need, need * 3 / 2 + 10, size);
    VDCount* cell;
    try
    {
        cell = TakeCount();
    }
    catch (...)
    {
        ParkBlock(block, size);
        throw;
    }
    *cell = 1;
    // The whole block is defined: bytes past the terminator can be read
    // through GetAt and must never show an earlier string's text.
    if (text)
    {
        std::memcpy(block, text, static_cast<size_t>(n));
        std::memset(block + n, 0, static_cast<size_t>(size - n));
        length = n;
    }
    else
    {
        std::memset(block, 0, static_cast<size_t>(size));
        length = 0;
    }
    buffer = block;
    sharedCount = cell;
    capacity = size;
}

void VDString::MakeUnique(bool dropLength)
{
    if (!buffer)
    {
        AllocBuffer(nullptr, 0);
    }
    else if (sharedCount && LoadCount(sharedCount) != 1)
    {
        // A count of 1 cannot rise under us: only a holder can make copies,
        // and this object is the only holder. Otherwise the protective share keeps the block alive while it
        // is copied, even when every other holder lets go meanwhile.
        if (VDAtomicIncrement(sharedCount) > 2)
        {
            char* oldBuffer = buffer;
            VDCount* oldCount = sharedCount;
            const int32_t oldCapacity = capacity;
            try
            {
                AllocBuffer(oldBuffer, Length());
            }
            catch (...)
            {
                VDAtomicDecrement(oldCount);
                throw;
            }
            VDAtomicDecrement(oldCount);
            if (VDAtomicDecrement(oldCount) == 0)
            {
                ParkCount(oldCount);
                ParkBlock(oldBuffer, oldCapacity);
            }
        }
        else
        {
            VDAtomicDecrement(sharedCount);
        }
    }
    if (!buffer)
        VDTHROW(VDGeneralErr);
    if (dropLength)
        length = -1;
}

void VDString::Append(const char* data, int n)
{
    if (n < 0)
        VDTHROW(VDUnexpectedErr);
    if (!buffer)
    {
        AllocBuffer(data, n);
        return;
    }
    if (!sharedCount || LoadCount(sharedCount) != 1)
        VDTHROW(VDUnexpectedErr);
    if (length < 0)
        MeasureLength();

    const int64_t newLength = static_cast<int64_t>(length) + n;
    char* oldBuffer = nullptr;
    int32_t oldCapacity = 0;
    if (newLength >= capacity)
    {
        int64_t grown = (2 * newLength + 2 < 3 * static_cast<int64_t>(capacity))
                            ? 3 * static_cast<int64_t>(capacity) / 2
                            : newLength + 1;
        if (grown < 10)
            grown = 10;
        int64_t high = 2 * newLength + 2;
        if (high < grown + 10)
            high = grown + 10;
        if (static_cast<uint64_t>(grown) > kMaxBlock)
            VDTHROW(VDOutOfRange);
        int32_t size = 0;
        char* block = TakeBlock(static_cast<uint64_t>(grown), static_cast<uint64_t>(high), size);
        std::memcpy(block, buffer, static_cast<size_t>(length) + 1);
        std::memset(block + length + 1, 0, static_cast<size_t>(size - length - 1));
        // The old block is parked only after the copy below: the appended
        // bytes may be this string's own text.
        oldBuffer = buffer;
        oldCapacity = capacity;
        buffer = block;
        capacity = size;
    }
    if (data)
    {
        if (newLength >= capacity)
        {
            ParkBlock(oldBuffer, oldCapacity);
            VDTHROW(VDBufferTooSmall);
        }
        std::memmove(buffer + length, data, static_cast<size_t>(n));
        length = static_cast<int32_t>(newLength);
        buffer[length] = 0;
    }
    ParkBlock(oldBuffer, oldCapacity);
}

VDString& VDString::operator=(const VDString& other)
{
    if (this == &other)
        return *this;
    if (other.sharedCount)
        VDAtomicIncrement(other.sharedCount);
    Release();
    buffer = other.buffer;
    sharedCount = other.sharedCount;
    length = other.length;
    capacity = other.capacity;
    return *this;
}

VDString& VDString::operator=(VDString&& other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    std::swap(buffer, other.buffer);
    std::swap(sharedCount, other.sharedCount);
    std::swap(length, other.length);
    std::swap(capacity, other.capacity);
    return *this;
}

VDString& VDString::operator=(const char* text)
{
    // Built aside first: text may point into this string's own buffer.
    VDString copy(text);
    std::swap(buffer, copy.buffer);
    std::swap(sharedCount, copy.sharedCount);
    std::swap(length, copy.length);
    std::swap(capacity, copy.capacity);
    return *this;
}

VDString& VDString::operator=(char c)
{
    VDString copy(&c, 1);
    std::swap(buffer, copy.buffer);
    std::swap(sharedCount, copy.sharedCount);
    std::swap(length, copy.length);
    std::swap(capacity, copy.capacity);
    return *this;
}

VDString& VDString::operator+=(const VDString& other)
{
    // other may be this very string; after MakeUnique its text is our buffer,
    // which Append keeps alive until the bytes are copied.
    if (buffer)
        MakeUnique();
    Append(other.c_str(), other.Length());
    return *this;
}

VDString& VDString::operator+=(const char* text)
{
    const int n = text ? static_cast<int>(strnlen(text, kMaxBlock)) : 0;
    if (buffer && length >= 0 && static_cast<int64_t>(length) + n < capacity && LoadCount(sharedCount) == 1)
    {
        std::memmove(buffer + length, text, static_cast<size_t>(n)); // text may lie in this very block
        length += n;
        buffer[length] = 0;
        return *this;
    }
    if (buffer)
        MakeUnique();
    Append(text ? text : "", n);
    return *this;
}

VDString& VDString::operator+=(char c)
{
    if (c == 0)
        return *this;
    // Byte-by-byte building is the common case: an unshared block with room
    // needs none of the general steps.
    if (buffer && length >= 0 && length + 1 < capacity && LoadCount(sharedCount) == 1)
    {
        buffer[length++] = c;
        buffer[length] = 0;
        return *this;
    }
    if (buffer)
        MakeUnique();
    Append(&c, 1);
    return *this;
}

VDString& VDString::operator+=(long value)
{
    char digits[32];
    const int n = std::snprintf(digits, sizeof digits, "%ld", value);
    if (buffer)
        MakeUnique();
    Append(digits, n);
    return *this;
}

VDString operator+(const VDString& a, const VDString& b)
{
    const int64_t total = static_cast<int64_t>(a.Length()) + b.Length();
    if (total > INT32_MAX - 1)
        VDTHROW(VDOutOfRange);
    VDString result;
    result.AllocBuffer(nullptr, static_cast<int>(total));
    result.Append(a.c_str(), a.Length());
    result.Append(b.c_str(), b.Length());
    return result;
}

VDString operator+(char c, const VDString& s)
{
    const int64_t total = static_cast<int64_t>(s.Length()) + 1;
    if (total > INT32_MAX - 1)
        VDTHROW(VDOutOfRange);
    VDString result;
    result.AllocBuffer(nullptr, static_cast<int>(total));
    result.Append(&c, 1);
    result.Append(s.c_str(), s.Length());
    return result;
}

// ---------------------------------------------------------------------------
// Access

int VDString::GetAt(int index) const
{
    if (!buffer || index < 0 || index >= capacity - 1)
        VDTHROW(VDIndexError);
    return static_cast<unsigned char>(buffer[index]);
}

char& VDString::operator[](int index)
{
    if (!buffer || index < 0 || index >= capacity - 1)
        VDTHROW(VDIndexError);
    MakeUnique(true);
    // A private copy may be smaller than the block that was shared.
    if (index >= capacity - 1)
        VDTHROW(VDIndexError);
    return buffer[index];
}

char* VDString::GetBuffer(int* lengthOut)
{
    if (!buffer)
    {
        if (lengthOut)
            *lengthOut = 0;
        return nullptr;
    }
    MakeUnique(true);
    if (lengthOut)
    {
        MeasureLength();
        *lengthOut = length;
    }
    return buffer;
}

void VDString::SetLength(int n)
{
    if (n < 0)
        VDTHROW(VDUnexpectedErr);
    MakeUnique();
    if (n >= capacity)
    {
        if (n >= INT32_MAX - 1)
            VDTHROW(VDOutOfRange);
        const int oldLength = Length();
        VDString grown;
        grown.AllocBuffer(nullptr, n + 1);
        std::memcpy(grown.buffer, buffer, static_cast<size_t>(oldLength));
        std::swap(buffer, grown.buffer);
        std::swap(sharedCount, grown.sharedCount);
        std::swap(capacity, grown.capacity);
    }
    length = n;
    buffer[n] = 0;
}

// ---------------------------------------------------------------------------
// Comparison

bool VDString::operator==(const VDString& other) const
{
    return buffer == other.buffer || std::strcmp(c_str(), other.c_str()) == 0;
}

bool VDString::operator==(const char* text) const
{
    if (!text)
        return IsEmpty();
    return std::strcmp(c_str(), text) == 0;
}

bool operator==(const char* text, const VDString& s)
{
    return s == text;
}

bool operator!=(const char* text, const VDString& s)
{
    return !(s == text);
}

int VDString::Compare(const char* text) const
{
    if (!text)
        VDTHROW(VDArgErr);
    // strcmp compares as unsigned char, so bytes 0x80-0xFF sort after ASCII.
    const int r = std::strcmp(c_str(), text);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int VDString::Compare(const VDString& other) const
{
    return Compare(other.c_str());
}

int VDString::CompareNoCase(const char* text) const
{
    if (!text)
        VDTHROW(VDArgErr);
    return VDStricmp(c_str(), text);
}

int VDString::CompareNoCase(const VDString& other) const
{
    return VDStricmp(c_str(), other.c_str());
}

// ---------------------------------------------------------------------------
// Formatting

VDString VDString::FormatV(const char* format, va_list args)
{
    if (!format)
        VDTHROW(VDArgErr);
    char text[4096];
    // The thread's locale is switched only around the call: the process
    // locale (and other threads) are left as they are.
    const locale_t cLocale = VDGetCLocale();
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    int n = std::vsnprintf(text, 4095, format, args);
    if (cLocale)
        uselocale(previous);
    if (n < 0)
        n = 0;
    if (n > 4094)
        n = 4094;
    VDString result;
    result.AllocBuffer(text, n);
    return result;
}

VDString VDString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VDString result;
    try
    {
        result = FormatV(format, args);
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    return result;
}
