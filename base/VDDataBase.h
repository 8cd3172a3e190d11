// Hierarchical key/value store: an ordered list of entries per level, each a
// key, a value text and an optional nested database. Lookups by key take the
// first entry whose key matches; later entries with the same key are reachable
// by index only.
#pragma once

#include <cstdint>

#include "VDArray.h"
#include "VDObject.h"
#include "VDString.h"

class VDDataBase;
class VDFileSpec;

class VDDataBaseEntry
{
public:
    VDDataBaseEntry() noexcept : child(nullptr) {}
    VDDataBaseEntry(const VDDataBaseEntry& other);
    VDDataBaseEntry(VDDataBaseEntry&& other) noexcept;
    VDDataBaseEntry& operator=(const VDDataBaseEntry& other);
    VDDataBaseEntry& operator=(VDDataBaseEntry&& other) noexcept;
    ~VDDataBaseEntry();

    // Takes a reference on the new child before it lets go of the old one.
    void SetChild(VDDataBase* newChild);

    VDDataBase* child; // one reference held, may be null
    VDString key;
    VDString value;
};

class VDDataBaseKeyIndex;

class VDDataBase : public VDObject
{
public:
    VDDataBase();
    VDDataBase(const VDDataBase& other);
    VDDataBase& operator=(const VDDataBase& other);
    ~VDDataBase() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // Entries by index; an index outside 0..count-1 raises VDIndexError.
    int GetCount() const { return mEntries.GetCount(); }
    VDString GetKey(int index) const;
    VDString GetValue(int index) const;
    VDDataBase* GetSubDataBase(int index) const;
    // Attaches child (taking a reference on it) to the entry, replacing its child.
    void SetSubDataBase(int index, VDDataBase* child);
    // Appends an entry at the end; returns its index.
    int Append(const VDString& key, const VDString& value, VDDataBase* child = nullptr);
    // Appends count entries at the end in one step, taking them over: they are
    // left empty. For readers that collect a level before they store it.
    void AppendEntries(VDDataBaseEntry* entries, int count);

    // First entry at this level whose key equals the text (not a path); -1 when none.
    int IndexOf(const VDString& key) const;
    int IndexOf(const char* key, int length) const;

    // Paths: components separated by "/"; a backslash before "/" or before a
    // second backslash keeps both characters in the component.
    VDDataBase* Find(const VDString& path, int& index) const;
    VDDataBase* FindOrCreate(const VDString& path, int& index, bool create);
    bool HasKey(const VDString& path) const;

    VDString GetString(const VDString& path, const VDString& defaultValue = VDString(),
                       bool storeDefault = false);
    VDString FindString(const VDString& path, const VDString& defaultValue = VDString()) const;
    bool GetBool(const VDString& path, bool defaultValue, bool storeDefault = false);
    bool GetFlag(const VDString& path, bool defaultValue) const;
    void SetString(const VDString& path, const VDString& value);
    void SetBool(const VDString& path, bool value);
    void SetInt(const VDString& path, int value);
    void SetBoolIfNotDefault(const VDString& key, bool value, bool defaultValue);
    void SetIntIfNotDefault(const VDString& key, int value, int defaultValue);

    void Remove(const VDString& key);
    void RemoveAt(int index);
    // Removes every entry; the line end and the info database stay.
    void RemoveAll();

    // The information block ("_DBInfo" in the text form).
    VDString GetInfo(const VDString& path, const VDString& defaultValue = VDString()) const;
    void SetInfo(const VDString& path, const VDString& value);
    VDDataBase* GetInfoDataBase() const { return mInfo; }
    // Takes a reference on info (may be null) and releases the previous one.
    void SetInfoDataBase(VDDataBase* info);

    void Merge(const VDDataBase& source, bool append, bool copyInfo);

    // The line end recorded by the last whole-text read; empty means "\r\n".
    VDString GetLineEnd() const { return mLineEnd; }
    void SetLineEnd(const VDString& lineEnd) { mLineEnd = lineEnd; }

    // The text form. flags bit 0 of ReadFromFile selects the streaming reader;
    // flags bit 1 of WriteToString selects the angle style.
    void ReadFromFile(const VDFileSpec& file, int flags = 0);
    void ReadFromString(const VDString& text);
    VDString& WriteToString(VDString& output, int flags = 0) const;

private:
    friend class VDDataBaseKeyIndex;
    VDDataBase* FindPath(const char* path, int length, int& index, bool create);
    int FindKey(const char* key, int length) const;
    void DropIndex() const;

    VDArray<VDDataBaseEntry> mEntries;
    VDString mLineEnd;
    VDDataBase* mInfo; // one reference held, may be null
    // Key index of larger levels, built on first lookup and dropped whenever
    // the keys change. Copies do not share it.
    mutable VDDataBaseKeyIndex* mIndex;
};
