// The array of strings, its joining, and its sorter.
#pragma once

#include "VDArray.h"
#include "VDString.h"

template <> VDString VDArray<VDString>::Join(const VDString& separator) const;

// Sorts a string array in place, byte by byte or ignoring ASCII case. The
// array is not owned and must outlive the sorter.
class VDSortStringsClass : public VDSortClass
{
public:
    explicit VDSortStringsClass(VDStringArray& array, bool ignoreCase = false)
        : array(&array), ignoreCase(ignoreCase)
    {
    }

    int32_t GetCount() override;
    int Compare(int32_t i, int32_t j) override;
    void Swap(int32_t i, int32_t j) override;

private:
    VDStringArray* array;
    bool ignoreCase;
};
