// One string file read into a key/value database: every top-level key holds
// one entry per language code whose value is the text in that language.
#pragma once

#include "VDDataBase.h"
#include "VDFileSpec.h"
#include "VDString.h"

class VDStringDB
{
public:
    VDStringDB();
    VDStringDB(const VDStringDB& other) = default;
    VDStringDB& operator=(const VDStringDB& other) = default;
    virtual ~VDStringDB();

    // Keeps the file and reads it when it exists; a missing file leaves the texts empty.
    void ReadFile(const VDFileSpec& file, const VDString& lineEnd);
    // Unpacks the text when it is packed, converts its line ends and parses it.
    void SetText(const VDString& text, const VDString& lineEnd);
    VDString GetInfo(const VDString& key, const VDString& defaultValue) const;
    // The text for key in this database's language, else its English text,
    // else the default; with addMissing a default is recorded under the key.
    VDString Lookup(const VDString& key, const VDString& defaultValue, bool addMissing);

    void SetLanguage(int index, const VDString& code);
    int GetLanguageIndex() const { return mLanguageIndex; }
    VDString GetLanguageCode() const { return mLanguageCode; }
    const VDFileSpec& GetFile() const { return mFile; }
    bool IsModified() const { return mModified; }
    bool IsPacked() const { return mPacked; }
    VDDataBase& GetTexts() { return mTexts; }
    const VDDataBase& GetTexts() const { return mTexts; }

private:
    // The value at key + "/" + code, empty when there is none.
    VDString Find(const VDString& key, const VDString& code) const;

    VDString mLanguageCode;
    int mLanguageIndex;
    VDFileSpec mFile;
    bool mModified;
    bool mPacked;
    VDDataBase mTexts;
};
