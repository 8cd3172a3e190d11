// Element buffers shared by the vector, the matrix and the transforms' scratch
// arrays. Small contents (up to 32 elements) need no second allocation.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

template <class T> class VDDataPtr
{
public:
    enum
    {
        kBuiltInCount = 32
    };

    explicit VDDataPtr(uint64_t n = 0) : count(n), elements(builtIn)
    {
        if (n > kBuiltInCount)
            elements = new T[n];
    }
    ~VDDataPtr()
    {
        if (elements != builtIn)
            delete[] elements;
    }
    VDDataPtr(const VDDataPtr&) = delete;
    VDDataPtr& operator=(const VDDataPtr&) = delete;

    uint64_t GetCount() const { return count; }
    T* Get() { return elements; }
    const T* Get() const { return elements; }
    T& operator[](uint64_t i) { return elements[i]; }
    const T& operator[](uint64_t i) const { return elements[i]; }

    uint64_t count; // capacity in elements
    T* elements;    // builtIn, or a heap array of count elements
    T builtIn[kBuiltInCount];
};

// The shared variant: one block, many vectors or matrices. Whoever brings the
// share count to zero deletes the block.
template <class T> class VDRefDataPtr : public VDDataPtr<T>
{
public:
    explicit VDRefDataPtr(uint64_t n) : VDDataPtr<T>(n), shareCount(new std::atomic<int32_t>(1)) {}
    ~VDRefDataPtr() { delete shareCount; }

    void AddShare() { shareCount->fetch_add(1, std::memory_order_relaxed); }
    // Drops one share and deletes the block on the last one.
    void ReleaseShare()
    {
        if (shareCount->fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    bool IsShared() const { return shareCount->load(std::memory_order_acquire) > 1; }
    int32_t GetShareCount() const { return shareCount->load(std::memory_order_acquire); }

    // A private block of the same capacity holding a copy of every element.
    VDRefDataPtr* Clone() const
    {
        VDRefDataPtr* copy = new VDRefDataPtr(this->count);
        std::memcpy(copy->elements, this->elements, sizeof(T) * this->count);
        return copy;
    }

    std::atomic<int32_t>* shareCount;
};
