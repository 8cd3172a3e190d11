/*
 * Keeps a tree of key/value entries in reference-counted levels and finds them by plain key or by
 * a path walked from level to level. A path lookup yields the level that holds the last component
 * and the entry's index there, and the getters and setters then read or write that slot. A level
 * of 16 or more entries gets a hash index at its first lookup; appends extend it, removals and
 * assignment drop it. Code that changes keys or positions must keep mIndex in step, or lookups
 * return wrong entries. Copies of a level share its nested databases and its info database.
 */
#include "VDDataBase.h"

#include <cstring>
#include <utility>
#include <vector>

#include "VDError.h"

// ---------------------------------------------------------------------------
// Entries

VDDataBaseEntry::VDDataBaseEntry(const VDDataBaseEntry& other)
    : child(other.child), key(other.key), value(other.value)
{
    // Only the pointer is copied, so both entries now lead to the same nested database and each
    // holds its own reference.
    if (child)
        child->AddRef();
}

VDDataBaseEntry::VDDataBaseEntry(VDDataBaseEntry&& other) noexcept
    : child(other.child), key(std::move(other.key)), value(std::move(other.value))
{
    other.child = nullptr;
}

VDDataBaseEntry& VDDataBaseEntry::operator=(const VDDataBaseEntry& other)
{
    if (this != &other)
    {
        SetChild(other.child);
        key = other.key;
        value = other.value;
    }
    return *this;
}

VDDataBaseEntry& VDDataBaseEntry::operator=(VDDataBaseEntry&& other) noexcept
{
    if (this != &other)
    {
        // The old child is released last: that may destroy a whole subtree, and other may itself
        // be an entry in it.
        VDDataBase* old = child;
        child = other.child;
        other.child = nullptr;
        key = std::move(other.key);
        value = std::move(other.value);
        if (old)
            old->Release();
    }
    return *this;
}

VDDataBaseEntry::~VDDataBaseEntry()
{
    if (child)
        child->Release();
}

void VDDataBaseEntry::SetChild(VDDataBase* newChild)
{
    // Taking the new reference first lets the same child be set again: with a count of 1,
    // releasing first would destroy it.
    if (newChild)
        newChild->AddRef();
    VDDataBase* old = child;
    child = newChild;
    if (old)
        old->Release();
}

// ---------------------------------------------------------------------------
// Key index: open addressing over entry indices. Only the first entry of each
// key is recorded, so a hit is the entry a linear scan would find.

namespace
{
// Levels smaller than this are scanned; an index would not pay for itself.
const int kIndexThreshold = 16;

// Eight bytes per step, each step mixed by a multiply and a shift: string
// keys are dozens of bytes long, and the index of a string file hashes
// thousands of them when it is built.
inline uint32_t HashKey(const char* key, int length)
{
    // The length seeds the hash because the tail below is padded with zeros; without it a key and
    // the same key followed by zero bytes would feed in the same words.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(length);
    auto mix = [&h](uint64_t word)
    {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    int i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t word;
        // memcpy reads the word whatever the alignment of key + i. The byte order is the machine's
        // own, so hashes are good only in memory, not for storing.
        std::memcpy(&word, key + i, 8);
        mix(word);
    }
    // The 1 to 7 bytes left over: a key of 11 bytes takes one full step and then one word with 3
    // key bytes.
    if (i < length)
    {
        uint64_t word = 0;
        std::memcpy(&word, key + i, static_cast<size_t>(length - i));
        mix(word);
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

inline bool KeyEquals(const VDString& stored, const char* key, int length)
{
    // Equal lengths are settled first, so empty keys match without memcmp, which must not get a
    // null pointer even for zero bytes.
    return stored.Length() == length && (length == 0 || std::memcmp(stored.c_str(), key, length) == 0);
}
} // namespace

// Hash table from key to entry index with linear probing. It stores no keys, only hashes and
// positions, so each call must pass the same entry list it was built from. Slots are never freed
// singly; a removal in the list means building a new index.
class VDDataBaseKeyIndex
{
public:
    struct Slot
    {
        uint32_t hash;
        int32_t index; // -1: free
    };

    explicit VDDataBaseKeyIndex(const VDArray<VDDataBaseEntry>& entries)
    {
        Resize(entries.GetCount());
        for (int i = 0; i < entries.GetCount(); ++i)
            Add(entries, i);
    }

    int Find(const VDArray<VDDataBaseEntry>& entries, const char* key, int length) const
    {
        const uint32_t h = HashKey(key, length);
        // The mask wraps the probe from the last slot to the first. The loop ends because Add
        // keeps at least half of the slots free, and the first free slot proves the key absent.
        for (uint32_t s = h & mMask;; s = (s + 1) & mMask)
        {
            const Slot& slot = mSlots[s];
            if (slot.index < 0)
                return -1;
            if (slot.hash == h && KeyEquals(entries.GetAt(slot.index).key, key, length))
                return slot.index;
        }
    }

    // Records entry i unless an earlier entry already holds its key.
    void Add(const VDArray<VDDataBaseEntry>& entries, int i)
    {
        // Grows before the table would be more than half full: with 64 slots, the 33rd distinct
        // key gives 66 > 64, and Resize(33) makes 128. Duplicates take no slot and do not count in
        // mUsed.
        if (2 * (mUsed + 1) > static_cast<int64_t>(mSlots.size()))
        {
            Resize(mUsed + 1);
            // Resize has emptied the table, so the earlier entries go in again, in ascending order
            // so that the first holder of a key wins again. Entries 0 to i - 1 must have their
            // final keys by now.
            for (int j = 0; j < i; ++j)
                Insert(entries, j);
        }
        Insert(entries, i);
    }

private:
    void Resize(int count)
    {
        size_t size = 16;
        // The size stays a power of two, which mMask relies on to stand in for a modulo. For 20
        // entries the bound is 42, so 16 doubles to 64.
        while (size < static_cast<size_t>(count) * 2 + 2)
            size *= 2;
        mSlots.assign(size, Slot{0, -1});
        mMask = static_cast<uint32_t>(size - 1);
        mUsed = 0;
    }

    void Insert(const VDArray<VDDataBaseEntry>& entries, int i)
    {
        const VDString& key = entries.GetAt(i).key;
        const int length = key.Length();
        const uint32_t h = HashKey(key.c_str(), length);
        for (uint32_t s = h & mMask;; s = (s + 1) & mMask)
        {
            Slot& slot = mSlots[s];
            if (slot.index < 0)
            {
                slot.hash = h;
                slot.index = i;
                ++mUsed;
                return;
            }
            // An earlier entry holds this key, so the later one stays out and is reached by
            // position only.
            if (slot.hash == h && KeyEquals(entries.GetAt(slot.index).key, key.c_str(), length))
                return;
        }
    }

    std::vector<Slot> mSlots;
    uint32_t mMask = 0;
    int mUsed = 0;
};

// ---------------------------------------------------------------------------
// Database

VDDataBase::VDDataBase() : mInfo(nullptr), mIndex(nullptr)
{
}

VDDataBase::VDDataBase(const VDDataBase& other)
    : VDObject(other), mEntries(other.mEntries), mLineEnd(other.mLineEnd), mInfo(other.mInfo), mIndex(nullptr)
{
    if (mInfo)
        mInfo->AddRef();
}

VDDataBase& VDDataBase::operator=(const VDDataBase& other)
{
    if (this != &other)
    {
        VDObject::operator=(other);
        // The index refers to positions in the old entry list, so it goes before the list is
        // replaced.
        DropIndex();
        mEntries = other.mEntries;
        mLineEnd = other.mLineEnd;
        SetInfoDataBase(other.mInfo);
    }
    return *this;
}

VDDataBase::~VDDataBase()
{
    DropIndex();
    if (mInfo)
        mInfo->Release();
    mInfo = nullptr;
}

VDCastBase* VDDataBase::Cast(const char* className)
{
    if (IsClassName(className, "VDDataBase"))
        return this;
    return VDObject::Cast(className);
}

const char* VDDataBase::ClassName() const
{
    return "VDDataBase";
}

void VDDataBase::DropIndex() const
{
    // const because lookups build the index lazily too; it is a cache and no part of the stored
    // data. Deleting null does nothing.
    delete mIndex;
    mIndex = nullptr;
}

VDString VDDataBase::GetKey(int index) const
{
    return mEntries.GetAt(index).key;
}

VDString VDDataBase::GetValue(int index) const
{
    return mEntries.GetAt(index).value;
}

VDDataBase* VDDataBase::GetSubDataBase(int index) const
{
    // The caller gets no reference of its own; the entry's reference keeps the child alive.
    return mEntries.GetAt(index).child;
}

void VDDataBase::SetSubDataBase(int index, VDDataBase* child)
{
    mEntries.ElementAt(index).SetChild(child);
}

int VDDataBase::Append(const VDString& key, const VDString& value, VDDataBase* child)
{
    // Grown in place: the new slot already holds an empty entry, so the key and
    // value are shared into it once instead of through a temporary entry.
    const int index = mEntries.GetCount();
    // Checked before index + 1 is formed, which would overflow.
    if (index == INT32_MAX)
        VDTHROW(VDOutOfRange);
    mEntries.SetSize(index + 1);
    VDDataBaseEntry& entry = mEntries.ElementAt(index);
    entry.key = key;
    entry.value = value;
    entry.SetChild(child);
    // Comes after the key is set, since Add hashes the key it reads from the list.
    if (mIndex)
        mIndex->Add(mEntries, index);
    return index;
}

void VDDataBase::AppendEntries(VDDataBaseEntry* entries, int count)
{
    if (count <= 0)
        return;
    const int first = mEntries.GetCount();
    // Written as a subtraction because first + count could itself overflow.
    if (count > INT32_MAX - first)
        VDTHROW(VDOutOfRange);
    mEntries.SetSize(first + count);
    VDDataBaseEntry* slots = mEntries.GetWritableBuffer();
    for (int i = 0; i < count; ++i)
    {
        // Each entry is moved in before it is indexed; if Add has to grow the table, it reads back
        // only the slots before this one, which are filled already.
        slots[first + i] = std::move(entries[i]);
        if (mIndex)
            mIndex->Add(mEntries, first + i);
    }
}

int VDDataBase::FindKey(const char* key, int length) const
{
    const int count = mEntries.GetCount();
    if (count >= kIndexThreshold)
    {
        // Even a const lookup may write mIndex here, so threads sharing a level need a lock for
        // lookups too.
        if (!mIndex)
            mIndex = new VDDataBaseKeyIndex(mEntries);
        return mIndex->Find(mEntries, key, length);
    }
    for (int i = 0; i < count; ++i)
    {
        if (KeyEquals(mEntries.GetAt(i).key, key, length))
            return i;
    }
    return -1;
}

int VDDataBase::IndexOf(const VDString& key) const
{
    return FindKey(key.c_str(), key.Length());
}

int VDDataBase::IndexOf(const char* key, int length) const
{
    return FindKey(key, length);
}

// Returns the level holding the last component, not the database nested below it: for "a/b/c" that
// is the child of "b", with index at "c". When something is missing and create is false, it
// returns null with index -1 and adds no entry.
VDDataBase* VDDataBase::FindPath(const char* path, int length, int& index, bool create)
{
    // One leading "/" is skipped, so "/a" and "a" name the same entry.
    int pos = 0;
    if (length > 0 && path[0] == '/')
        pos = 1;

    VDDataBase* level = this;
    for (;;)
    {
        // Collect one component; "\/" and "\\" stay in it as they are.
        const int start = pos;
        while (pos < length && path[pos] != '/')
        {
            // The escaped pair is stepped over as one, so its "/" does not end the component:
            // "a\/b/c" gives "a\/b" and "c". A backslash at the very end counts as a plain
            // character.
            if (path[pos] == '\\' && pos + 1 < length && (path[pos + 1] == '/' || path[pos + 1] == '\\'))
                pos += 2;
            else
                ++pos;
        }
        const int end = pos;
        // In "a/b/" the component "b" ends at position 3 of 4, so it is the last and no empty
        // component follows.
        const bool last = pos >= length || pos + 1 >= length; // nothing (or only a final "/") follows
        if (pos < length)
            ++pos; // the "/" that ended the component

        int i = level->FindKey(path + start, end - start);
        if (last)
        {
            if (i < 0)
            {
                if (!create)
                {
                    index = -1;
                    return nullptr;
                }
                i = level->Append(VDString(path + start, end - start), VDString());
            }
            index = i;
            return level;
        }

        VDDataBase* next = nullptr;
        if (i >= 0)
            next = level->mEntries.GetAt(i).child;
        // An entry may exist with a value but no child; it then keeps its value and gains a child.
        if (!next)
        {
            if (!create)
            {
                index = -1;
                return nullptr;
            }
            if (i < 0)
                i = level->Append(VDString(path + start, end - start), VDString());
            VDDataBase* child = new VDDataBase;
            level->SetSubDataBase(i, child);
            child->Release(); // the entry holds it now
            next = child;
        }
        level = next;
    }
}

VDDataBase* VDDataBase::Find(const VDString& path, int& index) const
{
    // With create false FindPath adds no entries, so dropping const here can at most build a key
    // index.
    return const_cast<VDDataBase*>(this)->FindPath(path.c_str(), path.Length(), index, false);
}

VDDataBase* VDDataBase::FindOrCreate(const VDString& path, int& index, bool create)
{
    return FindPath(path.c_str(), path.Length(), index, create);
}

bool VDDataBase::HasKey(const VDString& path) const
{
    int index = -1;
    return Find(path, index) != nullptr;
}

VDString VDDataBase::GetString(const VDString& path, const VDString& defaultValue, bool storeDefault)
{
    int index = -1;
    VDDataBase* level = Find(path, index);
    if (level)
        return level->mEntries.GetAt(index).value;
    // Storing the default creates the levels missing on the path as well.
    if (storeDefault)
        SetString(path, defaultValue);
    return defaultValue;
}

VDString VDDataBase::FindString(const VDString& path, const VDString& defaultValue) const
{
    int index = -1;
    VDDataBase* level = Find(path, index);
    if (level)
        return level->mEntries.GetAt(index).value;
    return defaultValue;
}

bool VDDataBase::GetBool(const VDString& path, bool defaultValue, bool storeDefault)
{
    int index = -1;
    VDDataBase* level = Find(path, index);
    if (!level)
    {
        if (storeDefault)
            SetBool(path, defaultValue);
        return defaultValue;
    }
    return level->mEntries.GetAt(index).value.ToBool();
}

bool VDDataBase::GetFlag(const VDString& path, bool defaultValue) const
{
    int index = -1;
    VDDataBase* level = Find(path, index);
    if (!level)
        return defaultValue;
    const VDString& value = level->mEntries.GetAt(index).value;
    // An entry that exists with any other text gives false, not the default: "on" reads as false
    // even when defaultValue is true.
    return value.CompareNoCase("true") == 0 || value.CompareNoCase("yes") == 0 || value == "1";
}

void VDDataBase::SetString(const VDString& path, const VDString& value)
{
    int index = -1;
    VDDataBase* level = FindOrCreate(path, index, true);
    // Only the value changes, so a nested database stays and the level's index remains valid.
    level->mEntries.ElementAt(index).value = value;
}

void VDDataBase::SetBool(const VDString& path, bool value)
{
    SetString(path, value ? "true" : "false");
}

void VDDataBase::SetInt(const VDString& path, int value)
{
    SetString(path, VDString::Format("%d", value));
}

void VDDataBase::SetBoolIfNotDefault(const VDString& key, bool value, bool defaultValue)
{
    if (value != defaultValue)
        SetBool(key, value);
    else
        Remove(key);
}

void VDDataBase::SetIntIfNotDefault(const VDString& key, int value, int defaultValue)
{
    if (value != defaultValue)
        SetInt(key, value);
    else
        Remove(key);
}

void VDDataBase::Remove(const VDString& key)
{
    // The key is compared whole with this level's keys and is not split at "/". Only the first
    // match goes, so a later duplicate becomes the entry that lookups find.
    const int index = IndexOf(key);
    if (index >= 0)
        RemoveAt(index);
}

void VDDataBase::RemoveAt(int index)
{
    if (index < 0 || index >= mEntries.GetCount())
        VDTHROW(VDIndexError);
    // Entries behind the removed one move down by one, which would make their recorded positions
    // wrong; the next lookup on a large enough level rebuilds the index.
    DropIndex();
    mEntries.RemoveAt(index);
}

void VDDataBase::RemoveAll()
{
    DropIndex();
    mEntries.Clear();
}

VDString VDDataBase::GetInfo(const VDString& path, const VDString& defaultValue) const
{
    if (!mInfo)
        return defaultValue;
    return mInfo->FindString(path, defaultValue);
}

void VDDataBase::SetInfo(const VDString& path, const VDString& value)
{
    if (!mInfo)
        mInfo = new VDDataBase;
    mInfo->SetString(path, value);
}

void VDDataBase::SetInfoDataBase(VDDataBase* info)
{
    // Referenced before the old one is released, so passing the current info database again does
    // not destroy it.
    if (info)
        info->AddRef();
    VDDataBase* old = mInfo;
    mInfo = info;
    if (old)
        old->Release();
}

void VDDataBase::Merge(const VDDataBase& source, bool append, bool copyInfo)
{
    // Work on a snapshot of the source's entries, so that merging a database
    // into itself (or into a database sharing its entries) sees a fixed list.
    const VDArray<VDDataBaseEntry> entries = source.mEntries;
    VDDataBase* sourceInfo = source.mInfo;
    if (sourceInfo)
        sourceInfo->AddRef();
    // Holds the source's info database until the merge ends, also by an exception: when a database
    // is merged into itself, SetInfoDataBase below lets go of that very object.
    struct InfoRef
    {
        VDDataBase* db;
        ~InfoRef()
        {
            if (db)
                db->Release();
        }
    } hold{sourceInfo};

    for (int n = 0; n < entries.GetCount(); ++n)
    {
        const VDDataBaseEntry& entry = entries.GetAt(n);
        int index = -1;
        if (append)
            Append(entry.key, entry.value);
        else
        {
            // The key is read as a path here. Keys made by FindPath keep their backslashes, so
            // they come back as one component and match themselves.
            VDDataBase* level = FindOrCreate(entry.key, index, true);
            level->mEntries.ElementAt(index).value = entry.value;
        }

        if (copyInfo && sourceInfo)
        {
            // This level gets an info object of its own instead of a reference to the source's.
            VDDataBase* copy = new VDDataBase(*sourceInfo);
            SetInfoDataBase(copy);
            copy->Release();
        }

        if (entry.child)
        {
            VDDataBase* level = FindOrCreate(entry.key, index, true);
            VDDataBase* target = level->mEntries.GetAt(index).child;
            if (!target)
            {
                // A fresh database is filled by the recursive merge; attaching entry.child itself
                // would let later changes on this side show up in the source.
                target = new VDDataBase;
                level->SetSubDataBase(index, target);
                target->Release();
            }
            target->Merge(*entry.child, append, copyInfo);
        }
    }
}
