// A keyed array from int32 keys to UTF-8 texts: two parallel copy-on-write arrays, the texts
// first and the keys second, entry i of one belonging to entry i of the other. Keys are looked
// up in the order they were added. The pages' memory of the texts they last showed keeps them
// by control id in it.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDStringArray.h"

class VDIntStringMap
{
public:
    // The text of the key, for reading and writing; a missing key is first appended with an
    // empty text.
    VDString& operator[](int32_t key)
    {
        int32_t index = keys.Find(key);
        if (index < 0)
        {
            index = keys.GetCount();
            values.InsertAt(index, VDString());
            keys.InsertAt(index, key);
        }
        return values.ElementAt(index);
    }

    int32_t GetCount() const { return keys.GetCount(); }
    int32_t GetKey(int32_t index) const { return keys.GetAt(index); }
    bool HasKey(int32_t key) const { return keys.Find(key) >= 0; }

private:
    // The texts before the keys: the keys are released first when the map goes.
    VDStringArray values;
    VDArray<int32_t> keys;
};
