#include "VDArray.h"

bool VDSortClass::IsSorted(int32_t first, int32_t last)
{
    if (last < first)
        last = GetCount() - 1;
    for (int32_t i = first; i < last; ++i)
    {
        if (Compare(i, i + 1) > 0)
            return false;
    }
    return true;
}

void VDSortClass::Sort(int32_t first, int32_t last)
{
    if (last < first)
        last = GetCount() - 1;
    if (!IsSorted(first, last))
        QuickSort(first, last);
}

void VDSortClass::QuickSort(int32_t start, int32_t last)
{
    // Recurse on the left part and loop on the right one. The pivot is followed
    // by its index, since Swap may move it.
    while (start < last)
    {
        int32_t pivot = start + (last - start) / 2;
        int32_t i = start;
        int32_t j = last;
        do
        {
            while (i != pivot && Compare(i, pivot) < 0)
                ++i;
            while (j != pivot && Compare(pivot, j) < 0)
                --j;
            if (j < i)
                break;
            if (i == pivot)
                pivot = j;
            else if (j == pivot)
                pivot = i;
            Swap(i, j);
            ++i;
            --j;
        } while (i < j);
        if (start < j)
            QuickSort(start, j);
        start = i;
    }
}

// The string and integer specialisations live here with the sorter, so that
// VDArray.h itself needs no string header.
#include "VDStringArray.h"

template <> VDString VDArray<VDString>::Join(const VDString& separator) const
{
    VDString result;
    for (int32_t i = 0; i < length; ++i)
    {
        if (i > 0)
            result += separator;
        result += items[i];
    }
    return result;
}

template <> VDString VDArray<int>::ToString() const
{
    VDString result;
    for (int32_t i = 0; i < length; ++i)
    {
        if (i > 0)
            result += ' ';
        result += VDString::Format("%d", items[i]);
    }
    return result;
}

template <> VDArray<int>::VDArray(const VDString& text) : VDArray()
{
    int position = 0;
    for (VDString token = text.Tokenize(position, false); !token.IsEmpty();
         token = text.Tokenize(position, false))
        InsertAt(length, token.ToInt());
}

template <> void VDArray<VDString>::SetTokens(const VDString& text, bool quotes, const char* separators)
{
    // The text may be one of this array's own elements: keep a share before clearing.
    const VDString source(text);
    Clear();
    int position = 0;
    for (VDString token = source.Tokenize(position, quotes, separators); !token.IsEmpty();
         token = source.Tokenize(position, quotes, separators))
        InsertAt(length, token);
}

int32_t VDSortStringsClass::GetCount()
{
    return array->GetCount();
}

int VDSortStringsClass::Compare(int32_t i, int32_t j)
{
    const VDString& a = array->GetAt(i);
    const VDString& b = array->GetAt(j);
    return ignoreCase ? a.CompareNoCase(b) : a.Compare(b);
}

void VDSortStringsClass::Swap(int32_t i, int32_t j)
{
    VDString temporary = array->GetAt(i);
    VDString& first = array->ElementAt(i); // detaches before anything is read from slot j
    first = array->GetAt(j);
    array->ElementAt(j) = temporary;
}
