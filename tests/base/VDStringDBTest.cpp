/*
 * Checks a database of texts kept per key and language: how a lookup falls back, when a missing
 * key is recorded, and how plain, packed, damaged and absent sources are read. Each test fills its
 * own database with SetText, ReadFile or Lookup and then inspects it through GetTexts, GetInfo and
 * the packed and modified flags. Where the full content matters, a plain VDDataBase is built by
 * the longer route and both are written out and compared as text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "VDEncryption.h"
#include "VDError.h"
#include "VDStringDB.h"

namespace
{
// The literal for the German text is split after \x96 because a hex escape takes in all hex digits
// that follow, and the next letters are "ff". OnlyEnglish has a German entry that is present but
// empty, which the fallback test needs.
const char* const kTexts = "_DBInfo =\n{\n\tLanguage = ger\n}\n"
                           "Open = Open\n{\n\teng = Open\n\tger = \xC3\x96"
                           "ffnen\n}\n"
                           "OnlyEnglish =\n{\n\teng = English only\n\tger = \n}\n"
                           "Application =\n{\n\teng = Tavik\n\ttst = Test build\n}\n";

// The process id keeps test runs side by side from sharing a file. Within one process the same
// name gives the same path again.
std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "vdstringdb_" + std::to_string(getpid()) + "_" + name;
}

// Binary mode keeps packed bytes and line ends as given. The unnamed stream is closed at the end
// of the statement, so the file can be read as soon as this returns.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

TEST(VDStringDB, LooksUpTheLanguageThenEnglishThenTheDefault)
{
    VDStringDB db;
    db.SetText(kTexts, "\r\n");
    EXPECT_FALSE(db.IsPacked());
    // The text sets only Language; the Type entry is added by SetText.
    EXPECT_EQ(db.GetInfo("Type", ""), "StringDB");
    EXPECT_EQ(db.GetInfo("Language", ""), "ger");

    // The Language entry in the text does not choose the lookup language: until SetLanguage is
    // called the English text comes back.
    EXPECT_EQ(db.Lookup("Open", "d", false), "Open");
    db.SetLanguage(1, "ger");
    EXPECT_EQ(db.Lookup("Open", "d", false), "\xC3\x96"
                                             "ffnen");
    // An empty German entry counts as no translation, so the lookup goes on to English.
    EXPECT_EQ(db.Lookup("OnlyEnglish", "d", false), "English only");
    EXPECT_EQ(db.Lookup("Missing", "d", false), "d");
    EXPECT_FALSE(db.IsModified());
}

TEST(VDStringDB, TestLanguageShowsKeysExceptTheApplicationName)
{
    VDStringDB db;
    db.SetText(kTexts, "\r\n");
    db.SetLanguage(26, "tst");
    EXPECT_EQ(db.Lookup("Open", "d", false), "-Open-");
    // Even with adding allowed, the test language answers with the key between dashes and records
    // nothing, as the last check of this test confirms.
    EXPECT_EQ(db.Lookup("Anything", "d", true), "-Anything-");
    EXPECT_EQ(db.Lookup("Application", "d", false), "Test build");
    EXPECT_FALSE(db.IsModified());
}

TEST(VDStringDB, AddMissingRecordsTheDefaultAsEnglish)
{
    VDStringDB db;
    EXPECT_EQ(db.Lookup("New/Key", "Default text", true), "Default text");
    EXPECT_TRUE(db.IsModified());
    EXPECT_EQ(db.GetTexts().FindString("New/Key/eng"), "Default text");
    for (const char* code : {"ger", "fra", "spa", "ita", "jap"})
    {
        EXPECT_TRUE(db.GetTexts().HasKey(VDString("New/Key/") + code)) << code;
        // The fallback "x" tells an entry that exists and is empty from one that is absent.
        EXPECT_EQ(db.GetTexts().FindString(VDString("New/Key/") + code, "x"), "") << code;
    }
    // The recorded English text now wins over the default passed in by the caller.
    EXPECT_EQ(db.Lookup("New/Key", "other default", false), "Default text");
}

TEST(VDStringDB, AddMissingWritesWhatTheSixPathsName)
{
    // Whatever the key's form, the entries made are exactly those of the
    // paths key/ger ... key/jap (empty) and key/eng (the default). A key
    // ending in a backslash escapes the "/" after it.
    const char* start = "Present =\n{\n\tger = Vorhanden\n\tfra =\n}\nOther = 1\n";
    for (const char* key : {"Plain", "Present", "Deep/Er/Key", "Odd\\", "Trailing/", "/Lead", ""})
    {
        VDStringDB db;
        db.SetText(start, "\n");
        VDDataBase expected;
        expected.ReadFromString(start);
        expected.SetInfo("Type", "StringDB");
        for (const char* code : {"ger", "fra", "spa", "ita", "jap"})
            expected.SetString(VDString(key) + "/" + code, VDString());
        expected.SetString(VDString(key) + "/eng", "Shown");

        db.SetLanguage(1, "ger");
        const VDString shown = db.Lookup(key, "Shown", true);
        // This key already has a German text, which is returned, so no comparison with the six
        // written paths applies.
        if (std::string(key) == "Present")
            EXPECT_EQ(shown, "Vorhanden");
        else
        {
            EXPECT_EQ(shown, "Shown") << key;
            VDString got, want;
            db.GetTexts().WriteToString(got);
            expected.WriteToString(want);
            EXPECT_EQ(std::string(got.c_str()), std::string(want.c_str())) << key;
        }
    }
}

TEST(VDStringDB, PackedTextsAreUnpackedAndLineEndsConverted)
{
    // One text mixes three line ends. The "\n" inside the quotes is part of the value and becomes
    // "\r\n"; the lone "\r" at the end only closes the line and does not reach the value of b.
    VDString packed("a = \"one\ntwo\"\r\nb = 2\r");
    VDPackText(packed);
    VDStringDB db;
    db.SetText(packed, "\r\n");
    EXPECT_TRUE(db.IsPacked());
    EXPECT_EQ(db.GetTexts().FindString("a"), "one\r\ntwo");
    EXPECT_EQ(db.GetTexts().FindString("b"), "2");
}

TEST(VDStringDB, TextsReadAsIfTheirLineEndsWereConvertedFirst)
{
    // The texts may be read without converting the whole text first; what
    // reaches the database must be the same either way.
    const std::string texts[] = {
        "",
        "a = 1",
        "a = 1\r\nb = \"two\r\nlines\"\r\n",
        "a = \"one\ntwo\rthree\n\rfour\\\r\nfive\"\nb = x\r",
        "\"multi\nline key\" = v\n",
        "#{ block\n\r#} not at the start\r\n#}a = after\nb = \"q\" # note\n",
        "k =\r\nnext = \"\"\n{\n\tc = \"\r\"\n}\n",
        "\xEF\xBB\xBF{\n_DBInfo =\n{\n\tLanguage = ger\n}\nx = \"a\rb\"\n}\nignored = 1\n",
        "bad = \"open\nquote",
        "a\n\r= 1\n",
    };
    for (const std::string& text : texts)
    {
        // The last three are no real line ends. They can join or alter lines, and the direct
        // reading must then go wrong, or not, in the same way.
        for (const char* lineEnd : {"\r\n", "\n", "\r", "\n\r", "", " ", "x\n"})
        {
            const VDString raw(text.data(), static_cast<int>(text.size()));
            VDStringDB db;
            VDDataBase expected;
            bool failed = false, expectedFailed = false;
            try
            {
                db.SetText(raw, lineEnd);
            }
            catch (const VDError&)
            {
                failed = true;
            }
            try
            {
                expected.ReadFromString(raw.ConvertLineEnds(lineEnd));
            }
            catch (const VDError&)
            {
                expectedFailed = true;
            }
            expected.SetInfo("Type", "StringDB");
            // A SetText that throws may not have got as far as the Type entry. Adding it here lets
            // the entries read before the error be compared too.
            if (failed)
                db.GetTexts().SetInfo("Type", "StringDB");
            VDString got, want;
            db.GetTexts().WriteToString(got);
            expected.WriteToString(want);
            const std::string where =
                ::testing::PrintToString(text) + " with " + ::testing::PrintToString(lineEnd);
            EXPECT_EQ(failed, expectedFailed) << where;
            EXPECT_EQ(std::string(got.c_str(), got.Length()), std::string(want.c_str(), want.Length()))
                << where;
            EXPECT_EQ(std::string(db.GetTexts().GetLineEnd().c_str()),
                      std::string(expected.GetLineEnd().c_str()))
                << where;
        }
    }
}

TEST(VDStringDB, TamperedPackedTextIsNotTakenAsPacked)
{
    VDString packed(kTexts);
    VDPackText(packed);
    std::string bytes(packed.c_str(), static_cast<size_t>(packed.Length()));
    // Picks a value that surely differs from the byte already there, so the packed text is really
    // changed.
    bytes[10] = static_cast<char>(bytes[10] == 'x' ? 'y' : 'x');
    VDStringDB db;
    try
    {
        db.SetText(VDString(bytes.data(), static_cast<int>(bytes.size())), "\r\n");
    }
    catch (const VDError& error)
    {
        // Scrambled text read as plain text: a clean parse error at worst.
        EXPECT_TRUE(error.code == VDFormatErr || error.code == VDIndexError) << error.code;
    }
    // Holds whether or not SetText threw above.
    EXPECT_FALSE(db.IsPacked());
}

TEST(VDStringDB, ReadFileKeepsTheFileAndToleratesAMissingOne)
{
    const std::string path = TempPath("strings.txt");
    VDString packed(kTexts);
    VDPackText(packed);
    WriteFile(path, std::string(packed.c_str(), static_cast<size_t>(packed.Length())));

    VDStringDB db;
    db.ReadFile(VDFileSpec(path.c_str()), "\r\n");
    EXPECT_TRUE(db.IsPacked());
    EXPECT_EQ(db.Lookup("OnlyEnglish", "", false), "English only");
    EXPECT_EQ(db.GetFile().GetName(), VDFileSpec(path.c_str()).GetName());
    // With the file gone, the same path serves as the missing one; reading it must leave an empty
    // database and raise nothing.
    std::remove(path.c_str());

    VDStringDB missing;
    missing.ReadFile(VDFileSpec(path.c_str()), "\r\n");
    EXPECT_EQ(missing.GetTexts().GetCount(), 0);
    EXPECT_FALSE(missing.IsPacked());
}
