// A small process-wide parking place for freed blocks, so that the constant
// making and dropping of short strings mostly bypasses the allocator.
#pragma once

#include <cstdint>
#include <new>

int32_t VDAtomicIncrement(volatile int32_t* counter);
int32_t VDAtomicDecrement(volatile int32_t* counter);

// Blocks are obtained with ::operator new and given back with ::operator delete;
// everything parked here must come from there.
template <class T> class VDMemoryCache
{
public:
    constexpr VDMemoryCache() noexcept : slotCount(0), blocks(nullptr), sizes(nullptr), busy(0) {}
    virtual ~VDMemoryCache() { SetSize(0); }

    VDMemoryCache(const VDMemoryCache&) = delete;
    VDMemoryCache& operator=(const VDMemoryCache&) = delete;

    // Parks a freed block. Without slots, or while another thread holds the
    // cache, the block is freed at once: a busy cache never makes anyone wait.
    void Put(T* block, uint64_t size)
    {
        if (!block)
            return;
        // The slot count is read only under the try-lock: SetSize may change it.
        if (size == 0 || !TryLock())
        {
            ::operator delete(block);
            return;
        }
        if (slotCount > 0)
        {
            const uint32_t slot = ((genA << 16) + genB) % static_cast<uint32_t>(slotCount);
            if (blocks[slot])
                ::operator delete(blocks[slot]);
            blocks[slot] = block;
            sizes[slot] = size;
            genA = 36969u * (genA & 0xFFFFu) + (genA >> 16);
            genB = 18000u * (genB & 0xFFFFu) + (genB >> 16);
        }
        else
        {
            ::operator delete(block);
        }
        Unlock();
    }

    // First fit in slot order, not best fit: the scan is short and the window
    // the caller gives already bounds the waste.
    T* Take(uint64_t low, uint64_t high, uint64_t* sizeOut)
    {
        if (!TryLock())
            return nullptr;
        T* found = nullptr;
        for (int32_t i = 0; i < slotCount; ++i)
        {
            if (blocks[i] && sizes[i] >= low && sizes[i] <= high)
            {
                found = blocks[i];
                if (sizeOut)
                    *sizeOut = sizes[i];
                blocks[i] = nullptr;
                sizes[i] = 0;
                break;
            }
        }
        Unlock();
        return found;
    }

    void SetSize(int32_t n)
    {
        if (n == slotCount)
            return;
        if (TryLock())
        {
            for (int32_t i = 0; i < slotCount; ++i)
            {
                if (blocks[i])
                    ::operator delete(blocks[i]);
                blocks[i] = nullptr;
                sizes[i] = 0;
            }
            Unlock();
        }
        if (TryLock())
        {
            delete[] blocks;
            delete[] sizes;
            blocks = nullptr;
            sizes = nullptr;
            slotCount = 0;
            if (n > 0)
            {
                blocks = new T*[n]();
                sizes = new uint64_t[n]();
                slotCount = n;
            }
            Unlock();
        }
    }

    int32_t GetSlotCount() const { return slotCount; }

    // The try-lock is public so that a test can play the other thread holding it.
    bool TryLock()
    {
        if (VDAtomicIncrement(&busy) == 1)
            return true;
        VDAtomicDecrement(&busy);
        return false;
    }
    void Unlock() { VDAtomicDecrement(&busy); }

private:
    int32_t slotCount;
    T** blocks;
    uint64_t* sizes;
    volatile int32_t busy;

    // Multiply-with-carry pair choosing the slot of the next parked block; one
    // pair per element type, touched only under the try-lock.
    static inline uint32_t genA = 521288629u;
    static inline uint32_t genB = 362436069u;
};

// The two process-wide instances behind every string: freed text blocks and
// freed count cells. Null until static initialisation has made them.
VDMemoryCache<char>* VDStringBufferCache();
VDMemoryCache<int32_t>* VDStringCountCache();
