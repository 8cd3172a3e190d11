// The loaded string databases and the current language; answers every text
// request of the user interface by key.
#pragma once

#include "VDArray.h"
#include "VDStringDB.h"
#include "VDString.h"

// Language table: index -> code and English name; outside 0..26 "eng"/"English".
const int kVDLanguageCount = 27;
const int kVDLanguageTest = 26;
VDString VDLanguageCode(int index);
VDString VDLanguageName(int index);

// Language identifiers in the form primary | (sublanguage << 10), with the
// primary numbers of the language table of SetLanguageByName("auto").
// The user's language from the locale variables LC_ALL, LC_MESSAGES, LANG
// (the first that is set and not empty); C and POSIX mean English.
int VDUserLanguageId();
// The index that a language identifier selects, or -1 when its primary
// language is not in the table.
int VDLanguageIndexFromId(int languageId);

class VDLanguage
{
public:
    VDLanguage();
    virtual ~VDLanguage();

    static VDLanguage* Get();
    static void DeleteInstance();

    // 0: system multibyte text, 1: UTF-8, 2: Latin-1, 3: Mac OS Roman.
    void SetOption(int option);
    int GetOption() const { return mOption; }

    void LoadStringFile(const VDString& name, bool mustExist);
    void AddStringText(const VDString& text, bool rethrow);
    void SelectLanguage();
    void SetLanguageByName(const VDString& name);
    void SetLanguage(int index);
    int GetLanguage() const { return mLanguageIndex; }

    VDString GetText(const VDString& key, const VDString& defaultValue = VDString(), bool addMissing = false);
    // Every lookup that finds no text for its key is told to the hook, when one is installed,
    // with the default it falls back to: what a check of the string files against the keys
    // the program really asks for listens to. Returns the hook installed before; null removes it.
    typedef void (*MissedKeyHook)(const VDString& key, const VDString& defaultValue);
    static MissedKeyHook SetMissedKeyHook(MissedKeyHook hook);
    // Changes whenever a lookup may answer differently than before (string texts added, another
    // language, output option or instance), in any instance: a text looked up at one count stays
    // right while the count stays the same.
    static unsigned GetTextsGeneration();
    // "key" TAB "arg1" TAB "arg2"...: the translation with "%1", "%2"...
    // replaced, or with the arguments listed in parentheses.
    VDString TranslateText(const VDString& text);
    bool AreStringFilesPacked() const;

    int GetDataBaseCount() const { return mDataBases.GetCount(); }
    const VDStringDB& GetDataBase(int index) const { return mDataBases.GetAt(index); }
    int GetMissingStringsIndex() const { return mMissingIndex; }
    int GetPostTranslationIndex() const { return mPostTranslationIndex; }

private:
    VDString ConvertForOutput(const VDString& text) const;

    int mLanguageIndex;
    int mOption;
    VDString mLineEnd;
    VDArray<VDStringDB> mDataBases;
    int mMissingIndex;
    int mPostTranslationIndex;
};
