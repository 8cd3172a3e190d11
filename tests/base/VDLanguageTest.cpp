/*
 * Checks VDLanguage from both ends: string files written to a temporary folder and loaded by path,
 * and text handed over directly with AddStringText. Each test builds its own object, adds one or
 * more string databases, picks a language and then compares what GetText or TranslateText answers.
 * The order of loading matters throughout, because later databases are asked before earlier ones.
 * Some tests also change process-wide state (locale variables, the key-state hook, the shared
 * instance) and have to put it back. The last test reads the built string files and compares them
 * with their sources.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "VDEncryption.h"
#include "VDError.h"
#include "VDLanguage.h"
#include "platform/PlatformKeys.h"

namespace
{
// Copies by length and not up to the first zero byte, so a stray zero inside a text would show up
// as a difference.
std::string Std(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

// Writes string files into a private temporary folder and removes them again.
class StringFiles : public ::testing::Test
{
protected:
    // Runs after each test of the fixture, also when an ASSERT ended it early. The result of
    // remove is ignored, so a file that is already gone does no harm.
    void TearDown() override
    {
        for (const std::string& path : mPaths)
            std::remove(path.c_str());
    }

    // Returns the path to load. The process id in the file name keeps test processes that run at
    // the same time from overwriting each other's files; within one test the names must differ, or
    // the second file replaces the first. With packed set, the bytes are scrambled by VDPackText
    // before they are written.
    VDString Write(const char* name, const std::string& text, bool packed = true)
    {
        const std::string path =
            std::string(::testing::TempDir()) + "vdlanguage_" + std::to_string(getpid()) + "_" + name;
        VDString bytes(text.data(), static_cast<int>(text.size()));
        if (packed)
            VDPackText(bytes);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.c_str(), bytes.Length());
        mPaths.push_back(path);
        return VDString(path.c_str());
    }

    std::vector<std::string> mPaths;
};

// Each entry serves one rule: Shared is also in kSecond, FirstOnly is not, EnglishFallback has an
// empty German value, and the two Blank entries carry the $EMPTY marker. The Language line has no
// effect on loading alone; tests that load this text still get English until they set a language.
const std::string kFirst = "_DBInfo =\n{\n\tLanguage = German\n}\n"
                           "Shared =\n{\n\teng = first shared\n\tger = erste\n}\n"
                           "FirstOnly =\n{\n\teng = first only\n}\n"
                           "EnglishFallback =\n{\n\teng = english text\n\tger = \n}\n"
                           "Blank =\n{\n\teng = $EMPTY\n}\n"
                           "BlankPrefix =\n{\n\teng = $EMPTY and more\n}\n";
const std::string kSecond = "Shared =\n{\n\teng = second shared\n}\n";

// FakeKeys is a free function without an object to hold state, so the pretended key states live
// here. A test that sets them must clear them again.
bool gShift = false;
bool gAlt = false;
// Answers for the left Shift key and Alt only; any other key counts as not pressed.
bool FakeKeys(int key)
{
    return (key == kPlatformKeyLeftShift && gShift) || (key == kPlatformKeyAlt && gAlt);
}

// Sets the locale variables for one test and puts the old values back.
class LocaleVariables
{
public:
    // A null argument removes the variable, while "" sets it to an empty value. The two are
    // separate cases in the locale tests. All three old values are saved before the first one is
    // changed.
    LocaleVariables(const char* all, const char* messages, const char* lang)
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* old = std::getenv(name);
            // The old value is copied because setenv may invalidate the pointer that getenv
            // returned. The flag tells a variable that was unset from one that was empty, so the
            // destructor can restore either.
            mSaved.push_back({name, old ? old : "", old != nullptr});
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleVariables()
    {
        for (const Saved& s : mSaved)
            Set(s.name, s.set ? s.value.c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    struct Saved
    {
        // A bare pointer is enough, since the names come from string literals that live as long as
        // the program.
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> mSaved;
};
} // namespace

// Databases are asked from the newest to the oldest, and the default is used only when none of
// them knows the key.
TEST_F(StringFiles, LastLoadedFileAnswersFirstThenEarlierOnesThenTheDefault)
{
    VDLanguage language;
    language.LoadStringFile(Write("first.txt", kFirst), true);
    language.LoadStringFile(Write("second.txt", kSecond), true);
    EXPECT_EQ(language.GetText("Shared", "d"), "second shared");
    EXPECT_EQ(language.GetText("FirstOnly", "d"), "first only");
    EXPECT_EQ(language.GetText("Nowhere", "the default"), "the default");
    // An empty key gives an empty text, not the default.
    EXPECT_EQ(language.GetText("", "the default"), "");
    EXPECT_TRUE(language.AreStringFilesPacked());

    language.SetLanguage(1);
    // Each file falls back to its own English before an earlier file is asked.
    EXPECT_EQ(language.GetText("Shared", "d"), "second shared");
    // The second file does not know this key. In the first one the German value is empty, which
    // counts as no translation, so its English answers.
    EXPECT_EQ(language.GetText("EnglishFallback", "d"), "english text");
}

// A text that starts with $EMPTY becomes empty as a whole: "$EMPTY and more" gives "", not " and
// more". The same holds for a default passed by the caller.
TEST_F(StringFiles, EmptyMarkerGivesTheEmptyText)
{
    VDLanguage language;
    language.LoadStringFile(Write("first.txt", kFirst), true);
    EXPECT_EQ(language.GetText("Blank", "d"), "");
    EXPECT_EQ(language.GetText("BlankPrefix", "d"), "");
    EXPECT_EQ(language.GetText("Nowhere", "$EMPTY default"), "");
}

// In the test language a key is shown in place of its text, whether a file knows it or not.
// Application is the entry with a tst value here, and that value appears without dashes.
TEST_F(StringFiles, TestLanguageShowsKeysBetweenDashes)
{
    VDLanguage language;
    language.LoadStringFile(
        Write("first.txt", kFirst + "Application =\n{\n\teng = Tavik\n\ttst = Tavik test\n}\n"), true);
    language.SetLanguageByName("test");
    EXPECT_EQ(language.GetLanguage(), 26);
    EXPECT_EQ(language.GetText("Shared", "d"), "-Shared-");
    EXPECT_EQ(language.GetText("Nowhere", "d"), "-Nowhere-");
    EXPECT_EQ(language.GetText("Application", "d"), "Tavik test");
}

// With the third argument true, an unknown key is stored together with its default in an extra
// database that is created on first need. Until then the index is -1; afterwards it is 1, behind
// the one loaded file at index 0.
TEST_F(StringFiles, MissingKeysAreRecordedOnceWithTheirFirstDefault)
{
    VDLanguage language;
    language.LoadStringFile(Write("first.txt", kFirst), true);
    EXPECT_EQ(language.GetMissingStringsIndex(), -1);
    EXPECT_EQ(language.GetText("NewKey", "first default", true), "first default");
    ASSERT_EQ(language.GetMissingStringsIndex(), 1);
    EXPECT_EQ(language.GetDataBaseCount(), 2);
    EXPECT_TRUE(language.GetDataBase(1).IsModified());
    // The key is now found in the extra database, so the new default is ignored. It also answers
    // below after a change of language and without the third argument.
    EXPECT_EQ(language.GetText("NewKey", "second default", true), "first default");
    language.SetLanguage(1);
    EXPECT_EQ(language.GetText("NewKey", "third default"), "first default");
    EXPECT_TRUE(language.AreStringFilesPacked()); // the missing-strings database does not count
}

// A file whose _DBInfo says PostTranslate is not asked for keys. Its entries are search and
// replacement pairs applied to texts found elsewhere: "first shared" turns into "1st common". Case
// counts, since otherwise the "Shared" pair could take part.
TEST_F(StringFiles, PostTranslationReplacesInFoundTextsOnly)
{
    VDLanguage language;
    language.LoadStringFile(Write("first.txt", kFirst), true);
    language.LoadStringFile(Write("post.txt", "_DBInfo =\n{\n\tStringDBType = PostTranslate\n}\n"
                                              "shared =\n{\n\teng = common\n}\n"
                                              "first =\n{\n\teng = 1st\n}\n"
                                              "Shared =\n{\n\teng = never asked\n}\n"),
                            true);
    EXPECT_EQ(language.GetPostTranslationIndex(), 1);
    EXPECT_EQ(language.GetText("Shared", "d"), "1st common");
    // The default holds both search words but comes back unchanged, because only found texts are
    // replaced.
    EXPECT_EQ(language.GetText("Nowhere", "first shared"), "first shared");
}

// One plain file is enough to make AreStringFilesPacked false. An empty name is ignored even with
// the raise flag set, and a missing file is ignored only without it; neither adds a database.
TEST_F(StringFiles, PlainFilesAndMissingFiles)
{
    VDLanguage language;
    language.LoadStringFile(Write("plain.txt", kSecond, false), true);
    EXPECT_FALSE(language.AreStringFilesPacked());
    EXPECT_EQ(language.GetText("Shared", "d"), "second shared");

    language.LoadStringFile("", true);
    language.LoadStringFile("/nonexistent/folder/none.txt", false);
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    // A plain try block is used because EXPECT_THROW would check the type of the error but not its
    // code.
    try
    {
        language.LoadStringFile("/nonexistent/folder/none.txt", true);
        FAIL() << "no error";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDFileNotOpen);
    }
}

// Reading stops at the broken line, but the database stays in the list with the entries before it.
// AddStringText behaves differently: it drops the whole text on an error.
TEST_F(StringFiles, MalformedFileRaisesAndKeepsWhatWasRead)
{
    VDLanguage language;
    try
    {
        language.LoadStringFile(Write("bad.txt", "Good =\n{\n\teng = fine\n}\nBroken line\n"), true);
        FAIL() << "no error";
    }
    catch (const VDError& error)
    {
        EXPECT_EQ(error.code, VDFormatErr);
        EXPECT_STREQ(error.message, "Missing \"=\" after \"Broken\"");
    }
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    EXPECT_EQ(language.GetText("Good", "d"), "fine");
}

// The second argument decides only whether the error reaches the caller. In both cases the failed
// database is taken out again, so the count stays at 1. An empty text adds none and is no error.
TEST(VDLanguage, AddStringTextUndoesAFailedText)
{
    VDLanguage language;
    language.AddStringText("A =\n{\n\teng = a\n}\n", true);
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    EXPECT_NO_THROW(language.AddStringText("broken", false));
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    EXPECT_THROW(language.AddStringText("broken", true), VDError);
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    language.AddStringText("", true);
    EXPECT_EQ(language.GetDataBaseCount(), 1);
    EXPECT_FALSE(language.AreStringFilesPacked());
}

// A database added after SetLanguage starts with English, even though the object is already set to
// German.
TEST(VDLanguage, StringFilesLoadedAfterTheChoiceKeepEnglishUntilItChanges)
{
    VDLanguage language;
    language.AddStringText("A =\n{\n\teng = english\n\tger = deutsch\n}\n", true);
    language.SetLanguage(1);
    EXPECT_EQ(language.GetText("A"), "deutsch");
    language.AddStringText("B =\n{\n\teng = english b\n\tger = deutsch b\n}\n", true);
    EXPECT_EQ(language.GetText("B"), "english b");
    // The detour through another language is needed: setting 1 while it is already 1 counts as no
    // change, so B would not be switched.
    language.SetLanguage(2);
    language.SetLanguage(1);
    EXPECT_EQ(language.GetText("B"), "deutsch b");
}

// A caller keeps a text while the count stays: every change that can make a lookup answer
// otherwise moves it, and lookups that answer as before leave it.
TEST(VDLanguage, TheTextsCountMovesWithEveryChangeOfAnAnswerOnly)
{
    VDLanguage language;
    language.AddStringText("A =\n{\n\teng = english\n\tger = deutsch\n}\n", true);
    // The steps share one object and run in table order, so several depend on the one before: "the
    // same language" needs the earlier switch to 1, and "the noted key again" needs C to be
    // stored. A failed text moves the count although it is undone, and a missing key without a
    // default is not a change.
    const struct
    {
        const char* what;
        std::function<void()> step;
        bool moves;
    } steps[] = {
        {"a found key", [&] { language.GetText("A", "x", true); }, false},
        {"another language", [&] { language.SetLanguage(1); }, true},
        {"the same language", [&] { language.SetLanguage(1); }, false},
        {"texts added", [&] { language.AddStringText("B =\n{\n\teng = b\n}\n", true); }, true},
        {"a failed text", [&] { language.AddStringText("broken", false); }, true},
        {"a missing key noted with its default", [&] { language.GetText("C", "c", true); }, true},
        {"the noted key again", [&] { language.GetText("C", "other", true); }, false},
        {"a missing key without a default", [&] { language.GetText("D", VDString(), true); }, false},
        {"a missing key not noted", [&] { language.GetText("E", "e", false); }, false},
        {"another output option", [&] { language.SetOption(1); }, true},
        {"the same output option", [&] { language.SetOption(1); }, false},
        {"another instance", [] { VDLanguage other; }, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The count is static and shared by all instances, which is why a second object moves it
        // too. Only a difference is checked, so a step may move it by more than one.
        const unsigned before = VDLanguage::GetTextsGeneration();
        step.step();
        EXPECT_EQ(VDLanguage::GetTextsGeneration() != before, step.moves);
    }
    // The noted key keeps its first default, as the unchanged count promised.
    EXPECT_EQ(language.GetText("C", "other", true), "c");
}

// The input is a key followed by arguments, separated by tabs. If the translation has placeholders
// they are filled; if not, the arguments are listed in brackets before the final full stop, so
// "Done." with a and b becomes "Done (a, b).". An unknown key serves as its own translation.
TEST(VDLanguage, TranslateTextFillsPlaceholdersOrListsArguments)
{
    VDLanguage language;
    language.AddStringText("Placed =\n{\n\teng = File %1 in %2\n}\n"
                           "Listed =\n{\n\teng = Done.\n}\n"
                           "Many =\n{\n\teng = %1-%10-%2-%11-%%1\n}\n",
                           true);
    // The Many row passes ten arguments. %10 is read as placeholder ten and not as %1 followed by
    // a zero, %11 has no argument and stays as it is, and %%1 yields a literal %1.
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Placed\ta\tb", "File a in b"},
        {"Placed\t%2\tb", "File %2 in b"}, // argument texts are not searched again
        {"Listed\ta\tb", "Done (a, b)."},
        {"Listed", "Done."}, // no arguments: the translation as it is
        {"Unknown key\tx", "Unknown key (x)"},
        {"Many\t1\t2\t3\t4\t5\t6\t7\t8\t9\tten", "1-ten-2-%11-%1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Std(language.TranslateText(c.text)), c.expected) << c.text;
    EXPECT_THROW(language.TranslateText(""), VDError);
}

TEST(VDLanguage, LanguageNamesAndCodes)
{
    // Indexes outside the table, here 27 and -1, answer as English instead of failing.
    EXPECT_EQ(VDLanguageCode(19), "eng_uk");
    EXPECT_EQ(VDLanguageName(26), "TestLanguage");
    EXPECT_EQ(VDLanguageCode(27), "eng");
    EXPECT_EQ(VDLanguageName(-1), "English");

    // Codes and full names are both accepted, but case matters: "ger" gives 1, while "GER" and
    // "german" are unknown and give 0.
    struct Case
    {
        const char* name;
        int index;
    } cases[] = {{"ger", 1},  {"German", 1},          {"GER", 0},    {"german", 0}, {"tst", 26}, {"test", 26},
                 {"srp", 25}, {"Portuguese(BR)", 20}, {"klingon", 0}};
    for (const Case& c : cases)
    {
        VDLanguage language;
        // Starts from a language that no row expects, so a result of 0 proves that the call really
        // fell back to English and did not just leave the old choice.
        language.SetLanguage(5);
        language.SetLanguageByName(c.name);
        EXPECT_EQ(language.GetLanguage(), c.index) << c.name;
    }
}

// The identifier holds the primary language in its low ten bits and the variant above them: 9 with
// variant 2 is 9 + 2048 = 2057 and maps to 19. A variant without its own entry takes the general
// one, as 26 with 3 gives 17, and an unknown primary language gives -1, not English.
TEST(VDLanguage, LanguageIdentifiersMapThroughTheTable)
{
    struct Case
    {
        int primary;
        int sub;
        int index;
    } cases[] = {{9, 1, 0},   {9, 2, 19},  {7, 1, 1},   {22, 1, 20}, {22, 2, 15}, {4, 1, 21},  {4, 2, 11},
                 {26, 1, 17}, {26, 2, 25}, {26, 5, 25}, {26, 3, 17}, {13, 1, 22}, {30, 1, 18}, {31, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(VDLanguageIndexFromId(c.primary | (c.sub << 10)), c.index) << c.primary << "/" << c.sub;
}

// LC_ALL goes before LC_MESSAGES, and that before LANG. An empty LC_ALL is passed over like an
// unset one, so the "sr_RS" row is decided by LANG. A locale without a matching language gives
// English.
TEST(VDLanguage, AutoFollowsTheLocaleVariables)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        int index;
    } cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", 19},
        {nullptr, nullptr, "de_DE.UTF-8", 1},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 2},
        {"pt_BR.UTF-8", "fr_FR", "de_DE", 20},
        {"", nullptr, "sr_RS.UTF-8@latin", 25},
        {nullptr, nullptr, "zh_TW.UTF-8", 21},
        {nullptr, nullptr, "C", 0},
        {nullptr, nullptr, "POSIX", 0},
        {nullptr, nullptr, "C.UTF-8", 0},
        {nullptr, nullptr, "tr_TR.UTF-8", 0},
        {nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        // Must exist before "auto" is resolved. It goes at the end of each pass, so every row
        // starts from the real environment.
        LocaleVariables variables(c.all, c.messages, c.lang);
        VDLanguage language;
        language.SetLanguage(5);
        language.SetLanguageByName("auto");
        EXPECT_EQ(language.GetLanguage(), c.index) << (c.lang ? c.lang : "(unset)");
    }
}

// SelectLanguage takes the Language entry of the newest database that has one. Shift held down
// overrides that with English, and Shift with Alt picks the test language.
TEST(VDLanguage, SelectLanguageReadsTheLastFileFirstAndHonoursShift)
{
    LocaleVariables variables(nullptr, nullptr, "it_IT.UTF-8");
    const PlatformKeyStateHook previous = PlatformSetKeyStateHook(FakeKeys);
    {
        VDLanguage language;
        language.AddStringText("_DBInfo =\n{\n\tLanguage = ger\n}\nA = 1\n", true);
        language.AddStringText("_DBInfo =\n{\n\tLanguage = fra\n}\nB = 2\n", true);
        // This newest text has no Language entry and must be passed over, so "fra" from the second
        // one decides and the result is 2, not the locale's language.
        language.AddStringText("C = 3\n", true);
        gShift = gAlt = false;
        language.SelectLanguage();
        EXPECT_EQ(language.GetLanguage(), 2);

        gShift = true;
        language.SelectLanguage();
        EXPECT_EQ(language.GetLanguage(), 0);
        gAlt = true;
        language.SelectLanguage();
        EXPECT_EQ(language.GetLanguage(), 26);
        gShift = gAlt = false;

        // No database names a language here and no key is held, so the locale decides: it_IT gives
        // 4.
        VDLanguage automatic;
        automatic.AddStringText("C = 3\n", true);
        automatic.SelectLanguage();
        EXPECT_EQ(automatic.GetLanguage(), 4);
    }
    // The hook is process-wide; left in place, it would feed the pretended keys to later tests.
    PlatformSetKeyStateHook(previous);
}

TEST(VDLanguage, ProcessWideObjectIsMadeOnceAndDropped)
{
    VDLanguage* first = VDLanguage::Get();
    EXPECT_EQ(VDLanguage::Get(), first);
    EXPECT_EQ(first->GetLanguage(), 0);
    VDLanguage::DeleteInstance();
    // A second call with no object left must do nothing.
    VDLanguage::DeleteInstance();
    VDLanguage* second = VDLanguage::Get();
    ASSERT_NE(second, nullptr);
    delete second; // its destructor clears the process-wide pointer
    // Had the pointer survived the delete above, this would return the destroyed object. The
    // addresses are not compared, since the allocator may hand out the same one again.
    VDLanguage* third = VDLanguage::Get();
    ASSERT_NE(third, nullptr);
    VDLanguage::DeleteInstance();
}

TEST(VDLanguage, ShippedStringFilesLoadPackedAndAnswerTheirKeys)
{
    const char* programDir = std::getenv("TAVIK_PROGRAM_DIR");
    if (!programDir)
        GTEST_SKIP() << "run through ctest, which names the program folder";
    std::string sourceDir = std::getenv("TAVIK_SOURCE_DIR") ? std::getenv("TAVIK_SOURCE_DIR") : "";
    if (sourceDir.empty())
    {
        // This file lives in <source>/tests/base/.
        sourceDir = __FILE__;
        // Each pass cuts one path component: first the file name, then base, then tests, which
        // leaves the source folder.
        for (int up = 0; up < 3; ++up)
            sourceDir = sourceDir.substr(0, sourceDir.find_last_of('/'));
    }

    VDLanguage language;
    for (const char* name : {"VDStrings-UTF8.txt", "ProfileMgr-UTF8.txt", "ApplicationStrings-UTF8.txt"})
    {
        const std::string packed = std::string(programDir) + "/" + name;
        ASSERT_TRUE(std::ifstream(packed).good()) << packed << " was not built";
        language.LoadStringFile(packed.c_str(), true);

        // The packed file is exactly the source, scrambled.
        std::ifstream source(sourceDir + "/resources/strings/" + name, std::ios::binary);
        const std::string plain((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        std::ifstream built(packed, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
        VDString text(bytes.data(), static_cast<int>(bytes.size()));
        // Unpacks in place, so text holds the plain bytes when it is compared with the source.
        ASSERT_TRUE(VDUnpackText(text)) << name;
        EXPECT_EQ(Std(text), plain) << name;
    }
    EXPECT_TRUE(language.AreStringFilesPacked());
    // Index 0 is the file loaded first, VDStrings-UTF8.txt.
    EXPECT_EQ(language.GetDataBase(0).GetInfo("Language", ""), "auto");
    EXPECT_EQ(language.GetText("AppNameInternal", ""), "Tavik");
    EXPECT_EQ(language.GetText("AppNameFull", ""), "Tavik");
    EXPECT_EQ(language.GetText("Application", ""), "Tavik");
    EXPECT_EQ(language.GetText("AppVersion", ""), "0.1");
    EXPECT_EQ(language.GetText("UpdNewVersionCaption", ""), "Update available! New version: ");
    // The whole sentence up to the tab is the key, placeholder included, and "-3" is its only
    // argument.
    EXPECT_EQ(Std(language.TranslateText("Application load error '%1' - terminating program.\t-3")),
              "Application load error '-3' - terminating program.");
    // No lookup above may have led to a database of missing strings.
    EXPECT_EQ(language.GetMissingStringsIndex(), -1);
}
