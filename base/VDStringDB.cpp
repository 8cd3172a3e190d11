#include "VDStringDB.h"

#include "VDDataBaseText.h"
#include "VDEncryption.h"
#include "VDError.h"
#include "VDFile.h"

VDStringDB::VDStringDB() : mLanguageCode("eng"), mLanguageIndex(0), mModified(false), mPacked(false)
{
}

VDStringDB::~VDStringDB() = default;

void VDStringDB::ReadFile(const VDFileSpec& file, const VDString& lineEnd)
{
    mFile = file;
    if (VDFileExists(file))
    {
        VDFile input(file, 1);
        const VDString text = input.ReadAll(0);
        input.Close();
        SetText(text, lineEnd);
    }
    mModified = false;
}

void VDStringDB::SetText(const VDString& text, const VDString& lineEnd)
{
    VDString plain = text;
    mPacked = VDUnpackText(plain);
    // The texts as they read after converting the line ends; the reader
    // converts those that reach the database, without a converted copy.
    VDDataBaseReadFromString reader;
    if (!reader.ReadConvertingLineEnds(mTexts, plain.c_str(), plain.Length(), lineEnd.c_str()))
        mTexts.ReadFromString(plain.ConvertLineEnds(lineEnd.c_str()));
    mTexts.SetInfo("Type", "StringDB");
    mModified = false;
}

VDString VDStringDB::GetInfo(const VDString& key, const VDString& defaultValue) const
{
    try
    {
        return mTexts.GetInfo(key, defaultValue);
    }
    catch (...)
    {
        return defaultValue;
    }
}

void VDStringDB::SetLanguage(int index, const VDString& code)
{
    mLanguageIndex = index;
    mLanguageCode = code;
}

VDString VDStringDB::Find(const VDString& key, const VDString& code) const
{
    // A key with no path characters names a top-level entry directly; the
    // path is only built when the key itself holds one.
    const char* k = key.c_str();
    const int length = key.Length();
    bool plain = length > 0;
    for (int i = 0; plain && i < length; ++i)
        plain = k[i] != '/' && k[i] != '\\';
    if (!plain)
    {
        VDString path = key;
        path += '/';
        path += code;
        return mTexts.FindString(path);
    }
    const int index = mTexts.IndexOf(k, length);
    if (index < 0)
        return VDString();
    const VDDataBase* child = mTexts.GetSubDataBase(index);
    if (!child)
        return VDString();
    const int entry = child->IndexOf(code.c_str(), code.Length());
    return entry < 0 ? VDString() : child->GetValue(entry);
}

VDString VDStringDB::Lookup(const VDString& key, const VDString& defaultValue, bool addMissing)
{
    if (mLanguageIndex == 26 && key != "Application")
        return '-' + key + "-";

    VDString text;
    try
    {
        text = Find(key, mLanguageCode);
        if (text.IsEmpty())
            text = Find(key, "eng");
    }
    catch (...)
    {
        text = VDString();
    }
    if (!text.IsEmpty())
        return text;

    if (addMissing)
    {
        mModified = true;
        try
        {
            // Entries for the main languages, empty, so that translators find
            // the key in each of them, and the default as the English text.
            // One walk of the key's path: every language entry sits in the
            // database that the first of them is found (or made) in.
            static const VDString codes[] = {"ger", "fra", "spa", "ita", "jap"};
            static const VDString english("eng");
            int index = -1;
            VDDataBase* level = mTexts.FindOrCreate(key + "/" + codes[0], index, true);
            if (level->GetKey(index) == codes[0])
            {
                for (const VDString& code : codes)
                    level->SetString(code, VDString());
                level->SetString(english, defaultValue);
            }
            else
            {
                // A key ending in a backslash escapes the "/" after it: each
                // path then names an entry of its own.
                for (const VDString& code : codes)
                    mTexts.SetString(key + "/" + code, VDString());
                mTexts.SetString(key + "/" + english, defaultValue);
            }
        }
        catch (...)
        {
        }
    }
    return defaultValue;
}
