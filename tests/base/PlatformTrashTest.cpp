// The desktop trash: a file moves in with its record, names never collide, and what cannot be
// trashed is left where it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/TempFolder.h"
#include "platform/PlatformTrash.h"

namespace fs = std::filesystem;

namespace
{
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlatformTrashTest : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("XDG_DATA_HOME", (fs::path(folder.path) / "data").c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
    fs::path Trash() const { return fs::path(folder.path) / "data" / "Trash"; }

    TempFolder folder{"trash"};
};
} // namespace

TEST_F(PlatformTrashTest, FilesMoveInWithTheirRecordAndNamesNeverCollide)
{
    EXPECT_EQ(PlatformTrashFolder(), Trash().string());
    struct Case
    {
        const char* name;
        const char* trashedAs;
    };
    const Case cases[] = {
        {"a b.icc", "a b.icc"},   {"a b.icc", "a b 2.icc"}, // the same name again
        {"a b.icc", "a b 3.icc"}, {".hidden", ".hidden"},   {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(folder.Put(c.name, std::string("content of ") + c.trashedAs));
        std::string trashed;
        ASSERT_EQ(PlatformMoveToTrash(folder.File(c.name), &trashed), 0) << c.trashedAs;
        EXPECT_EQ(trashed, (Trash() / "files" / c.trashedAs).string());
        EXPECT_FALSE(fs::exists(folder.File(c.name)));
        EXPECT_EQ(Read(trashed), std::string("content of ") + c.trashedAs);
        const std::string record = Read(Trash() / "info" / (std::string(c.trashedAs) + ".trashinfo"));
        EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + fs::path(folder.path).string() + "/", 0), 0u)
            << record;
        EXPECT_NE(record.find("\nDeletionDate="), std::string::npos);
    }
    // The path is written as a URL path: the blank is escaped.
    EXPECT_NE(Read(Trash() / "info" / "a b.icc.trashinfo").find("/a%20b.icc\n"), std::string::npos);

    // A record without its file still holds the name; a file without a record is never replaced.
    ASSERT_TRUE(folder.Put("x", "new"));
    std::ofstream(Trash() / "files" / "x") << "old";
    std::string trashed;
    ASSERT_EQ(PlatformMoveToTrash(folder.File("x"), &trashed), 0);
    EXPECT_EQ(trashed, (Trash() / "files" / "x 2").string());
    EXPECT_EQ(Read(Trash() / "files" / "x"), "old");
    EXPECT_FALSE(fs::exists(Trash() / "info" / "x.trashinfo"));
}

TEST_F(PlatformTrashTest, WhatCannotBeTrashedStaysWhereItIs)
{
    fs::create_directories(fs::path(folder.path) / "folder");
    EXPECT_EQ(PlatformMoveToTrash(folder.File("folder")), EISDIR);
    EXPECT_EQ(PlatformMoveToTrash(folder.File("missing.icc")), ENOENT);
    // The trash cannot be made: the file and no record stay behind.
    ASSERT_TRUE(folder.Put("kept.icc", "k"));
    fs::create_directories(fs::path(folder.path) / "data");
    std::ofstream(Trash()) << "a file where the trash would be";
    EXPECT_NE(PlatformMoveToTrash(folder.File("kept.icc")), 0);
    EXPECT_TRUE(fs::exists(folder.File("kept.icc")));
}
