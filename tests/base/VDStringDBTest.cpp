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
const char* const kTexts = "_DBInfo =\n{\n\tLanguage = ger\n}\n"
                           "Open = Open\n{\n\teng = Open\n\tger = \xC3\x96"
                           "ffnen\n}\n"
                           "OnlyEnglish =\n{\n\teng = English only\n\tger = \n}\n"
                           "Application =\n{\n\teng = Tavik\n\ttst = Test build\n}\n";

std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "vdstringdb_" + std::to_string(getpid()) + "_" + name;
}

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
    EXPECT_EQ(db.GetInfo("Type", ""), "StringDB");
    EXPECT_EQ(db.GetInfo("Language", ""), "ger");

    EXPECT_EQ(db.Lookup("Open", "d", false), "Open");
    db.SetLanguage(1, "ger");
    EXPECT_EQ(db.Lookup("Open", "d", false), "\xC3\x96"
                                             "ffnen");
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
        EXPECT_EQ(db.GetTexts().FindString(VDString("New/Key/") + code, "x"), "") << code;
    }
    EXPECT_EQ(db.Lookup("New/Key", "other default", false), "Default text");
}

TEST(VDStringDB, PackedTextsAreUnpackedAndLineEndsConverted)
{
    VDString packed("a = \"one\ntwo\"\r\nb = 2\r");
    VDPackText(packed);
    VDStringDB db;
    db.SetText(packed, "\r\n");
    EXPECT_TRUE(db.IsPacked());
    EXPECT_EQ(db.GetTexts().FindString("a"), "one\r\ntwo");
    EXPECT_EQ(db.GetTexts().FindString("b"), "2");
}

TEST(VDStringDB, TamperedPackedTextIsNotTakenAsPacked)
{
    VDString packed(kTexts);
    VDPackText(packed);
    std::string bytes(packed.c_str(), static_cast<size_t>(packed.Length()));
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
    std::remove(path.c_str());

    VDStringDB missing;
    missing.ReadFile(VDFileSpec(path.c_str()), "\r\n");
    EXPECT_EQ(missing.GetTexts().GetCount(), 0);
    EXPECT_FALSE(missing.IsPacked());
}
