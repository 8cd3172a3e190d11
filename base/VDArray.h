// The growable array of the system: a value type whose copies share one
// element block until one of them writes.
#pragma once

#include "VDError.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

class VDString;

template <class T> class VDArray
{
public:
    VDArray() noexcept
        : length(0), allocated(0), minGrow(0), growStep(10000), items(nullptr), sharedCount(nullptr)
    {
    }

    // Shares the source's block; the copy counts only the source's elements as
    // its slots, so its first growth reallocates.
    VDArray(const VDArray& other) noexcept
        : length(other.length), allocated(other.length), minGrow(other.minGrow), growStep(other.growStep),
          items(other.items), sharedCount(other.sharedCount)
    {
        if (sharedCount)
            sharedCount->fetch_add(1, std::memory_order_relaxed);
    }

    VDArray& operator=(const VDArray& other) noexcept
    {
        if (this != &other)
        {
            if (other.sharedCount)
                other.sharedCount->fetch_add(1, std::memory_order_relaxed);
            Release();
            length = other.length;
            allocated = other.length;
            minGrow = other.minGrow;
            growStep = other.growStep;
            items = other.items;
            sharedCount = other.sharedCount;
        }
        return *this;
    }

    ~VDArray() { Release(); }

    void Clear() noexcept
    {
        Release();
        length = 0;
        allocated = 0;
    }

    int32_t GetCount() const { return length; }
    // Number of element slots in the block.
    int32_t GetAllocated() const { return allocated; }

    const T& GetAt(int32_t index) const
    {
        if (index < 0 || index >= length || !items)
            VDTHROW(VDIndexError);
        return items[index];
    }

    T& ElementAt(int32_t index)
    {
        if (index < 0 || index >= length || !items)
            VDTHROW(VDIndexError);
        MakeUnique();
        return items[index];
    }

    // capacity -1 applies the growth policy; an explicit capacity below newLength is VDArgErr.
    void SetSize(int32_t newLength, int32_t capacity = -1);

    // Inserts before the element at index; index == GetCount() appends.
    void InsertAt(int32_t index, const T& element);
    void RemoveAt(int32_t index);

    int32_t Find(const T& element) const
    {
        for (int32_t i = 0; i < length; ++i)
        {
            if (items[i] == element)
                return i;
        }
        return -1;
    }

    // Gives this array a block of its own when the block is shared.
    void MakeUnique();

    T* GetWritableBuffer()
    {
        MakeUnique();
        return items;
    }

    // Defined for VDArray<VDString> only (VDStringArray.h).
    VDString Join(const VDString& separator) const;
    // Defined for VDArray<int> only: the elements as decimals joined by one blank.
    VDString ToString() const;
    // Defined for VDArray<int> only: the integers of a blank-separated text.
    explicit VDArray(const VDString& text);
    // Defined for VDArray<VDString> only: replaces the contents by the tokens of text.
    void SetTokens(const VDString& text, bool quotes, const char* separators = nullptr);

private:
    // Drops this array's share of the block; the last holder frees it.
    void Release() noexcept
    {
        if (sharedCount)
        {
            if (sharedCount->fetch_sub(1, std::memory_order_acq_rel) == 1)
            {
                delete[] items;
                delete sharedCount;
            }
        }
        items = nullptr;
        sharedCount = nullptr;
    }

    // Replaces the block by a new one of capacity slots holding the first
    // keep elements. New slots are value-initialised, so plain numbers read 0.
    // A block of this array's own gives its elements up (moved, no count
    // traffic); a shared one keeps them for its other holders (copied).
    void Reallocate(int32_t capacity, int32_t keep, bool shared)
    {
        std::unique_ptr<T[]> block(new T[capacity]());
        if (shared)
        {
            for (int32_t i = 0; i < keep; ++i)
                block[i] = items[i];
        }
        else
        {
            for (int32_t i = 0; i < keep; ++i)
                block[i] = std::move_if_noexcept(items[i]);
        }
        std::atomic<int32_t>* count = new std::atomic<int32_t>(1);
        Release();
        items = block.release();
        sharedCount = count;
        allocated = capacity;
    }

    int32_t length;
    int32_t allocated;
    int32_t minGrow;
    int32_t growStep;
    T* items;
    std::atomic<int32_t>* sharedCount;
};

typedef VDArray<VDString> VDStringArray;

template <> VDString VDArray<int>::ToString() const;
template <> VDArray<int>::VDArray(const VDString& text);
template <> void VDArray<VDString>::SetTokens(const VDString& text, bool quotes, const char* separators);

template <class T> void VDArray<T>::MakeUnique()
{
    if (sharedCount && sharedCount->load(std::memory_order_acquire) > 1)
    {
        // Copy while still holding our share, then give it up: a holder that
        // releases at the same time can never free the block under the copy.
        if (length > 0)
            Reallocate(length, length, true);
        else
        {
            Release();
            allocated = 0;
        }
    }
}

template <class T> void VDArray<T>::SetSize(int32_t newLength, int32_t capacity)
{
    if (newLength <= 0 && capacity <= 0)
    {
        Release();
        length = 0;
        allocated = 0;
        return;
    }
    if (newLength < 0)
        VDTHROW(VDArgErr);
    if (newLength == length)
        return;

    MakeUnique();

    if (allocated <= 0 || growStep <= 0)
    {
        if (capacity == -1)
            capacity = newLength;
    }
    else if (newLength > length)
    {
        if (allocated < newLength)
        {
            if (capacity == -1)
            {
                const int64_t wanted =
                    newLength < growStep ? 2 * int64_t(newLength) : int64_t(newLength) + growStep;
                capacity = wanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(wanted);
            }
        }
        else if (capacity == -1 || capacity == allocated)
        {
            length = newLength;
            return;
        }
    }
    else
    {
        if (capacity == -1 || capacity == allocated || newLength >= allocated / 3)
        {
            for (int32_t i = newLength; i < length; ++i)
                items[i] = T();
            length = newLength;
            return;
        }
    }

    if (capacity > allocated && minGrow > 0 && capacity - allocated < minGrow)
        capacity = allocated + minGrow;
    if (capacity < newLength)
        VDTHROW(VDArgErr);

    Reallocate(capacity, newLength < length ? newLength : length, false);
    length = newLength;
}

template <class T> void VDArray<T>::InsertAt(int32_t index, const T& element)
{
    if (index < 0 || index > length)
        VDTHROW(VDIndexError);
    if (length == INT32_MAX)
        VDTHROW(VDOutOfRange);

    // Copy first: the element may live in this very array, whose block may move.
    T copy(element);
    MakeUnique();
    const int32_t oldLength = length;
    SetSize(oldLength + 1, -1);
    if (!items)
        VDTHROW(VDIndexError);
    for (int32_t i = oldLength; i > index; --i)
        items[i] = std::move(items[i - 1]);
    items[index] = std::move(copy);
}

template <class T> void VDArray<T>::RemoveAt(int32_t index)
{
    if (index < 0 || index >= length || !items)
        VDTHROW(VDIndexError);
    MakeUnique();
    for (int32_t i = index; i + 1 < length; ++i)
        items[i] = std::move(items[i + 1]);
    SetSize(length - 1, -1);
}

// In-place sorter of any indexed collection. Indices are inclusive ranges;
// a last index below the first means "to the end".
class VDSortClass
{
public:
    virtual ~VDSortClass() = default;
    virtual int32_t GetCount() = 0;
    // Negative, 0 or positive as element i sorts before, with or after element j.
    virtual int Compare(int32_t i, int32_t j) = 0;
    virtual void Swap(int32_t i, int32_t j) = 0;
    // True when no neighbour pair in the range is out of order.
    virtual bool IsSorted(int32_t first, int32_t last);

    // Sorts the range unless it is already in order. Not stable.
    void Sort(int32_t first = 0, int32_t last = -1);
    void QuickSort(int32_t start, int32_t last);
};
