/*
 * Chooses the language of the program's texts and looks texts up by key in a stack of string
 * databases, where the newest answer wins. A language is a row number: names, codes and the
 * environment's locale are reduced to it, and SetLanguage hands it on to the databases. GetText
 * searches them, falls back to the caller's default and converts the result; TranslateText builds
 * on it to fill in arguments. Changes that can alter an answer raise a generation number shared by
 * all instances.
 */
#include "VDLanguage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VDError.h"
#include "VDUtilities.h"

namespace
{
struct LanguageRow
{
    const char* code;
    const char* name;
};

// The position of a row is the language index used everywhere else: kPrimaryTable and
// VDLanguageIndexFromId hold these positions as plain numbers, so a row moved or inserted here
// shifts the languages they select.
const LanguageRow kLanguages[kVDLanguageCount] = {
    {"eng", "English"},        {"ger", "German"},         {"fra", "French"},
    {"spa", "Spanish"},        {"ita", "Italian"},        {"dan", "Danish"},
    {"nor", "Norwegian"},      {"swe", "Swedish"},        {"fin", "Finnish"},
    {"jap", "Japanese"},       {"kor", "Korean"},         {"chi", "Chinese"},
    {"dut", "Dutch"},          {"rus", "Russian"},        {"grc", "Greek"},
    {"por", "Portuguese"},     {"pol", "Polish"},         {"cro", "Croatian"},
    {"tha", "Thai"},           {"eng_uk", "English(UK)"}, {"por_br", "Portuguese(BR)"},
    {"chi_tr", "Chinese(TR)"}, {"hew", "Hebrew"},         {"cze", "Czech"},
    {"bos", "Bosnian"},        {"srp", "Serbian"},        {"tst", "TestLanguage"},
};

// Primary language numbers of the identifiers.
enum
{
    kPrimaryChinese = 4,
    kPrimaryCzech = 5,
    kPrimaryDanish = 6,
    kPrimaryGerman = 7,
    kPrimaryGreek = 8,
    kPrimaryEnglish = 9,
    kPrimarySpanish = 10,
    kPrimaryFinnish = 11,
    kPrimaryFrench = 12,
    kPrimaryHebrew = 13,
    kPrimaryItalian = 16,
    kPrimaryJapanese = 17,
    kPrimaryKorean = 18,
    kPrimaryDutch = 19,
    kPrimaryNorwegian = 20,
    kPrimaryPolish = 21,
    kPrimaryPortuguese = 22,
    kPrimaryRussian = 25,
    kPrimarySerboCroatian = 26, // Croatian, Serbian and Bosnian share it
    kPrimarySwedish = 29,
    kPrimaryThai = 30,
    kPrimaryUnknown = 0x3FF, // a language the table does not hold
};

struct PrimaryRow
{
    int primary;
    int index;
};

// Gives the general row of a language; VDLanguageIndexFromId replaces it afterwards where a
// sublanguage has its own. Primary 0 counts as English.
const PrimaryRow kPrimaryTable[] = {
    {0, 0},  {9, 0},  {4, 11},  {5, 23},  {6, 5},  {7, 1},   {8, 14},  {10, 3},  {11, 8},  {12, 2}, {13, 22},
    {16, 4}, {17, 9}, {18, 10}, {19, 12}, {20, 6}, {21, 16}, {22, 15}, {25, 13}, {26, 17}, {29, 7}, {30, 18},
};

struct LocaleRow
{
    const char* iso;
    int primary;
};

// ISO 639-1 language of the locale -> primary language number.
const LocaleRow kLocaleTable[] = {
    {"en", kPrimaryEnglish},       {"de", kPrimaryGerman},        {"fr", kPrimaryFrench},
    {"es", kPrimarySpanish},       {"it", kPrimaryItalian},       {"da", kPrimaryDanish},
    {"nb", kPrimaryNorwegian},     {"nn", kPrimaryNorwegian},     {"no", kPrimaryNorwegian},
    {"sv", kPrimarySwedish},       {"fi", kPrimaryFinnish},       {"ja", kPrimaryJapanese},
    {"ko", kPrimaryKorean},        {"zh", kPrimaryChinese},       {"nl", kPrimaryDutch},
    {"ru", kPrimaryRussian},       {"el", kPrimaryGreek},         {"pt", kPrimaryPortuguese},
    {"pl", kPrimaryPolish},        {"hr", kPrimarySerboCroatian}, {"sr", kPrimarySerboCroatian},
    {"bs", kPrimarySerboCroatian}, {"th", kPrimaryThai},          {"he", kPrimaryHebrew},
    {"iw", kPrimaryHebrew},        {"cs", kPrimaryCzech},
};

// The language takes the low ten bits and the sublanguage the bits above: British English is 9 |
// (2 << 10) = 2057.
int MakeId(int primary, int sub)
{
    return primary | (sub << 10);
}

// Sublanguage numbers for the countries and scripts that select a table row of
// their own (or that must not).
int Sublanguage(int primary, const std::string& territory)
{
    switch (primary)
    {
    case kPrimaryEnglish:
        return territory == "GB" ? 2 : 1;
    // A locale without a territory stays with the general row: "pt" gives 2 and so Portuguese, and
    // only "BR" gives 1.
    case kPrimaryPortuguese:
        return territory == "BR" ? 1 : 2;
    // Only 1, from "TW", leads to the row Chinese(TR); the other numbers stay with Chinese.
    case kPrimaryChinese:
        if (territory == "TW")
            return 1;
        if (territory == "HK")
            return 3;
        if (territory == "SG")
            return 4;
        if (territory == "MO")
            return 5;
        return 2;
    default:
        return 1;
    }
}

VDLanguage* gLanguage = nullptr;
} // namespace

VDString VDLanguageCode(int index)
{
    if (index < 0 || index >= kVDLanguageCount)
        return "eng";
    return kLanguages[index].code;
}

VDString VDLanguageName(int index)
{
    if (index < 0 || index >= kVDLanguageCount)
        return "English";
    return kLanguages[index].name;
}

int VDUserLanguageId()
{
    const char* value = nullptr;
    // The usual POSIX precedence; a variable that is set but empty is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* v = std::getenv(name);
        if (v && *v)
        {
            value = v;
            break;
        }
    }
    const int english = MakeId(kPrimaryEnglish, 1);
    if (!value)
        return english;

    // language[_territory][.codeset][@modifier]
    const std::string locale(value);
    const size_t languageEnd = locale.find_first_of("_.@");
    const std::string language = locale.substr(0, languageEnd);
    std::string territory;
    if (languageEnd != std::string::npos && locale[languageEnd] == '_')
    {
        // For "pt_BR.UTF-8" languageEnd is 2 and end is 5, so the territory is the 5 - 2 - 1 = 2
        // characters "BR". Without a codeset or modifier it runs to the end of the text.
        const size_t end = locale.find_first_of(".@", languageEnd + 1);
        territory = locale.substr(languageEnd + 1,
                                  end == std::string::npos ? std::string::npos : end - languageEnd - 1);
    }
    std::string modifier;
    const size_t at = locale.find('@');
    if (at != std::string::npos)
        modifier = locale.substr(at + 1);

    // Compared without the codeset, so "C.UTF-8" is English too.
    if (language == "C" || language == "POSIX")
        return english;
    for (const LocaleRow& row : kLocaleTable)
    {
        if (language != row.iso)
            continue;
        if (row.primary == kPrimarySerboCroatian)
        {
            // Croatia, Serbian in Latin and Cyrillic script, Bosnian in Latin and Cyrillic script.
            if (language == "hr")
                return MakeId(row.primary, 1);
            if (language == "sr")
                return MakeId(row.primary, modifier == "latin" ? 2 : 3);
            return MakeId(row.primary, modifier == "cyrillic" ? 8 : 5);
        }
        return MakeId(row.primary, Sublanguage(row.primary, territory));
    }
    // kPrimaryTable lacks this number, so VDLanguageIndexFromId answers -1. SetLanguageByName then
    // compares "auto" with the codes and names, finds no match and settles on English.
    return MakeId(kPrimaryUnknown, 1);
}

int VDLanguageIndexFromId(int languageId)
{
    // Reverses MakeId: 1046 splits into primary 22 and sublanguage 1, for which the table gives
    // row 15 and the tests below then 20, Portuguese(BR).
    const int primary = languageId & 0x3FF;
    const int sub = (languageId >> 10) & 0x3F;
    int index = -1;
    for (const PrimaryRow& row : kPrimaryTable)
    {
        if (row.primary == primary)
        {
            index = row.index;
            break;
        }
    }
    if (primary == kPrimaryEnglish && sub == 2)
        index = 19;
    else if (primary == kPrimaryPortuguese && sub == 1)
        index = 20;
    else if (primary == kPrimaryChinese && sub == 1)
        index = 21;
    else if (primary == kPrimarySerboCroatian && (sub == 2 || sub == 5))
        index = 25;
    return index;
}

// ---------------------------------------------------------------------------

namespace
{
// A text kept by a caller is current only while this number equals the one it was fetched under.
// The number may wrap round, so compare for equality, not for greater. Relaxed order covers the
// counter alone and does not order access to the databases.
std::atomic<unsigned> gTextsGeneration{0};

void TextsChanged()
{
    gTextsGeneration.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

unsigned VDLanguage::GetTextsGeneration()
{
    return gTextsGeneration.load(std::memory_order_relaxed);
}

// -1 is no row, so SetLanguage(0) is not mistaken for the language already set and does its work.
// In the two database indices -1 means that there is no such database yet.
VDLanguage::VDLanguage()
    : mLanguageIndex(-1), mOption(0), mLineEnd("\r\n"), mMissingIndex(-1), mPostTranslationIndex(-1)
{
    TextsChanged();
    SetLanguage(0);
}

VDLanguage::~VDLanguage()
{
    TextsChanged();
    if (gLanguage == this)
        gLanguage = nullptr;
}

void VDLanguage::SetOption(int option)
{
    // The option decides the encoding GetText answers in, so texts fetched before are out of date.
    if (option != mOption)
        TextsChanged();
    mOption = option;
}

// The shared instance lives until DeleteInstance; a later call makes a new one, with English set
// and no databases loaded.
VDLanguage* VDLanguage::Get()
{
    if (!gLanguage)
        gLanguage = new VDLanguage;
    return gLanguage;
}

void VDLanguage::DeleteInstance()
{
    VDLanguage* language = gLanguage;
    gLanguage = nullptr;
    delete language;
}

void VDLanguage::LoadStringFile(const VDString& name, bool mustExist)
{
    if (name.IsEmpty())
        return;
    VDFileSpec file(name);
    // A bare file name is looked for in special folder 15; a name with a folder is used as it
    // stands.
    if (file.GetFolderPath().IsEmpty())
        file.SetSpecialFolder(15);

    if (!VDFileExists(file))
    {
        if (mustExist)
            throw VDError(VDFileNotOpen, nullptr, __FILE__, __LINE__, 0, file.GetNativePath().c_str());
        return;
    }
    TextsChanged();
    const int index = mDataBases.GetCount();
    mDataBases.InsertAt(index, VDStringDB());
    VDStringDB& db = mDataBases.ElementAt(index);
    db.ReadFile(file, mLineEnd);
    // Such a file is no source of texts: GetText leaves it out of the search and applies it to
    // texts found elsewhere. One index is kept, so the last such file loaded takes the role.
    if (db.GetInfo("StringDBType", VDString()) == "PostTranslate")
        mPostTranslationIndex = index;
}

void VDLanguage::AddStringText(const VDString& text, bool rethrow)
{
    if (text.IsEmpty())
        return;
    TextsChanged();
    const int count = mDataBases.GetCount();
    try
    {
        mDataBases.InsertAt(count, VDStringDB());
        mDataBases.ElementAt(count).SetText(text, mLineEnd);
    }
    catch (...)
    {
        // Whichever step failed, the new database is taken out again, also when the failure is not
        // passed on. The databases before it keep their indices.
        while (mDataBases.GetCount() > count)
            mDataBases.RemoveAt(mDataBases.GetCount() - 1);
        if (rethrow)
            throw;
    }
}

void VDLanguage::SelectLanguage()
{
    // While key 3 is held, the choice made by the databases is passed over: key 6 as well selects
    // the test language, otherwise English.
    if (VDIsKeyDown(3))
    {
        SetLanguage(VDIsKeyDown(6) ? kVDLanguageTest : 0);
        return;
    }
    VDString name;
    // The newest database that names a language decides; when none does, the locale is used.
    for (int i = mDataBases.GetCount() - 1; i >= 0 && name.IsEmpty(); --i)
        name = mDataBases.GetAt(i).GetInfo("Language", VDString());
    if (name.IsEmpty())
        name = "auto";
    SetLanguageByName(name);
}

void VDLanguage::SetLanguageByName(const VDString& name)
{
    int index = -1;
    if (name == "auto")
        index = VDLanguageIndexFromId(VDUserLanguageId());
    else if (name == "test" || name == "tst")
        index = kVDLanguageTest;
    for (int i = 0; index < 0 && i < kVDLanguageCount; ++i)
    {
        if (name == kLanguages[i].code || name == kLanguages[i].name)
            index = i;
    }
    SetLanguage(index < 0 ? 0 : index);
}

void VDLanguage::SetLanguage(int index)
{
    if (index == mLanguageIndex)
        return;
    TextsChanged();
    mLanguageIndex = index;
    // The index is kept as given. One outside the table still hands "eng" to the databases,
    // because VDLanguageCode answers that for it.
    const VDString code = VDLanguageCode(index);
    for (int i = 0; i < mDataBases.GetCount(); ++i)
    {
        if (mDataBases.GetAt(i).GetLanguageIndex() != index)
            mDataBases.ElementAt(i).SetLanguage(index, code);
    }
}

namespace
{
VDLanguage::MissedKeyHook missedKeyHook = nullptr;
}

// One hook serves all instances and null turns it off. The previous hook is returned so that a
// caller can put it back.
VDLanguage::MissedKeyHook VDLanguage::SetMissedKeyHook(MissedKeyHook hook)
{
    MissedKeyHook previous = missedKeyHook;
    missedKeyHook = hook;
    return previous;
}

VDString VDLanguage::GetText(const VDString& key, const VDString& defaultValue, bool addMissing)
{
    if (key.IsEmpty())
        return VDString();

    VDString text;
    // Databases added later override earlier ones. An empty text counts as missing, so the search
    // goes on past it.
    for (int i = mDataBases.GetCount() - 1; i >= 0 && text.IsEmpty(); --i)
    {
        if (i != mPostTranslationIndex)
            text = mDataBases.ElementAt(i).Lookup(key, VDString(), false);
    }

    if (text.IsEmpty())
    {
        // Called for each miss, whether or not the key is to be noted.
        if (missedKeyHook)
            missedKeyHook(key, defaultValue);
        text = defaultValue;
        if (addMissing)
        {
            // Noted with this default, the key answers it from now on, whatever default comes.
            if (!defaultValue.IsEmpty())
                TextsChanged();
            // The database of missed keys is made when first needed and sits in the same array, so
            // the search above finds its entries next time. Files loaded later get higher indices
            // and are asked before it.
            if (mMissingIndex < 0)
            {
                mMissingIndex = mDataBases.GetCount();
                mDataBases.InsertAt(mMissingIndex, VDStringDB());
            }
            mDataBases.ElementAt(mMissingIndex).Lookup(key, defaultValue, true);
        }
    }
    else if (mPostTranslationIndex >= 0 && mPostTranslationIndex < mDataBases.GetCount())
    {
        VDStringDB& post = mDataBases.ElementAt(mPostTranslationIndex);
        const VDDataBase& texts = post.GetTexts();
        // Replacements run in key order on the text as changed so far, so a later key can also
        // match what an earlier one put in. A key without a text of its own is replaced by itself.
        // Defaults do not pass through here.
        for (int i = 0; i < texts.GetCount(); ++i)
        {
            const VDString find = texts.GetKey(i);
            text = text.ReplaceAll(find, post.Lookup(find, find, false));
        }
    }

    text = ConvertForOutput(text);
    // Since an empty text counts as missing, a database that wants to answer with nothing stores
    // this marker. Only the first six characters are compared, so whatever follows is dropped too.
    if (std::strncmp(text.c_str(), "$EMPTY", 6) == 0)
        return VDString();
    return text;
}

VDString VDLanguage::ConvertForOutput(const VDString& text) const
{
    switch (mOption)
    {
    case 2:
        return text.ToLatin1();
    case 3:
        return text.ToMacRoman();
    default:
        // 0 asks for the system's multibyte text, which is UTF-8 here: unchanged,
        // like 1 and every other option.
        return text;
    }
}

VDString VDLanguage::TranslateText(const VDString& text)
{
    // The text is a key followed by its arguments, separated by tabs. The key is also its own
    // default, so an untranslated message appears as written, and it is noted as missing.
    VDStringArray parts;
    text.Split(parts, '\t');
    if (parts.GetCount() == 0)
        VDTHROW(VDIndexError);

    const VDString key = parts.GetAt(0);
    const VDString translation = GetText(key, key, true);
    const int arguments = parts.GetCount() - 1;
    if (arguments == 0)
        return translation;

    // Only "%1" is looked for; a translation without it gets its arguments appended further down,
    // even if it holds "%2".
    if (translation.Find("%1") >= 0)
    {
        // One pass: "%" and the whole number after it name an argument, and
        // argument texts are never searched again.
        const char* p = translation.c_str();
        const int n = translation.Length();
        VDString result;
        int i = 0;
        while (i < n)
        {
            if (p[i] == '%' && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '9')
            {
                int j = i + 1;
                long number = 0;
                while (j < n && p[j] >= '0' && p[j] <= '9')
                {
                    // Stops the number growing once it exceeds the argument count, so a long run
                    // of digits cannot overflow: with two arguments, "%12345" stops at 12. The
                    // remaining digits are still passed over, and the whole placeholder is then
                    // copied unchanged, as "%0" is.
                    if (number <= arguments)
                        number = number * 10 + (p[j] - '0');
                    ++j;
                }
                if (number >= 1 && number <= arguments)
                {
                    result += parts.GetAt(static_cast<int>(number));
                    i = j;
                    continue;
                }
                result += VDString(p + i, j - i);
                i = j;
                continue;
            }
            const int start = i;
            // The test above has ruled out a placeholder at i, so this advances at least once and
            // the outer loop ends. A "%" without a digit after it is ordinary text.
            while (i < n && !(p[i] == '%' && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '9'))
                ++i;
            result += VDString(p + start, i - start);
        }
        return result;
    }

    VDString result = translation;
    // The arguments go in front of a closing period: "Cannot open file." with "a" and "b" gives
    // "Cannot open file (a, b)."
    const bool period = result.Length() > 0 && result.c_str()[result.Length() - 1] == '.';
    if (period)
        result = result.Left(result.Length() - 1);
    result += " (";
    for (int a = 1; a <= arguments; ++a)
    {
        if (a > 1)
            result += ", ";
        result += parts.GetAt(a);
    }
    result += ")";
    if (period)
        result += ".";
    return result;
}

bool VDLanguage::AreStringFilesPacked() const
{
    for (int i = 0; i < mDataBases.GetCount(); ++i)
    {
        // The database of missed keys is filled while the program runs and does not come from a
        // file, so it is left out. With no other database the answer is true.
        if (i != mMissingIndex && !mDataBases.GetAt(i).IsPacked())
            return false;
    }
    return true;
}
