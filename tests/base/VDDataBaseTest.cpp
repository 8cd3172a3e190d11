/*
 * Exercises VDDataBase as an ordered list of entries, each with a key, a value and an optional
 * child database, reached by slash-separated path or by index. Every test builds its own
 * databases, so no state passes from one test to the next. Most tests write through one kind of
 * access and read through another, for example SetString with a path and then GetKey with an
 * index, which checks path lookup and stored structure against each other. The later tests deal
 * with what survives clearing, merging and copying, and with the reference counts of shared
 * children.
 */
#include <gtest/gtest.h>

#include "VDDataBase.h"
#include "VDError.h"
#include "../support/ErrorCode.h"

TEST(VDDataBase, PathsSkipALeadingAndATrailingSlash)
{
    VDDataBase db;
    db.SetString("a/b", "1");
    for (const char* path : {"a/b", "/a/b", "a/b/"})
        EXPECT_EQ(db.FindString(path, "none"), "1") << path;
    // The path made one top-level entry, a, with b inside its child, and the three lookups added
    // nothing.
    ASSERT_EQ(db.GetCount(), 1);
    VDDataBase* a = db.GetSubDataBase(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetKey(0), "b");
    EXPECT_EQ(a->GetSubDataBase(0), nullptr);
}

TEST(VDDataBase, EmptyComponentsNameEntriesWithAnEmptyKey)
{
    VDDataBase db;
    db.SetString("a//b", "x");
    VDDataBase* a = db.GetSubDataBase(db.IndexOf("a"));
    ASSERT_NE(a, nullptr);
    // "a//b" splits into a, an empty name and b, so the child of a holds an entry with an empty
    // key, and b lies one level below that.
    EXPECT_EQ(a->GetKey(0), "");
    EXPECT_EQ(db.FindString("a//b"), "x");
    EXPECT_FALSE(db.HasKey("a/b"));

    db.SetString("", "top");
    EXPECT_EQ(db.GetKey(1), "");
    EXPECT_EQ(db.FindString(""), "top");
    // Dropping the one slash leaves the empty path, which names the same entry as "".
    EXPECT_EQ(db.FindString("/"), "top");
}

TEST(VDDataBase, EscapedSlashStaysInTheKey)
{
    VDDataBase db;
    // The C++ literal stands for x\/y. The backslash keeps the path from splitting at the slash,
    // whereas x/y looks for y inside an entry x, so the two can exist side by side.
    db.Append("x\\/y", "escaped");
    EXPECT_EQ(db.FindString("x\\/y", "none"), "escaped");
    EXPECT_EQ(db.FindString("x/y", "none"), "none");
    db.SetString("x/y", "nested");
    EXPECT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.FindString("x/y"), "nested");

    db.Append("p\\\\", "double backslash");
    EXPECT_EQ(db.FindString("p\\\\"), "double backslash");
}

TEST(VDDataBase, DuplicateKeysReachTheFirstEntry)
{
    VDDataBase db;
    db.Append("k", "first");
    db.Append("k", "second");
    EXPECT_EQ(db.IndexOf("k"), 0);
    EXPECT_EQ(db.GetString("k"), "first");
    db.SetString("k", "changed");
    EXPECT_EQ(db.GetValue(0), "changed");
    EXPECT_EQ(db.GetValue(1), "second");
}

TEST(VDDataBase, LargeLevelsKeepFirstMatchAcrossChanges)
{
    // Enough entries for the key index; every change of the key list must keep
    // lookups equal to a linear scan.
    VDDataBase db;
    // Keys repeat after 150, so k0 to k49 occur twice: k10 is at 10 and again at 160.
    for (int i = 0; i < 200; ++i)
        db.Append(VDString::Format("k%d", i % 150), VDString::Format("%d", i));
    EXPECT_EQ(db.IndexOf("k10"), 10);
    EXPECT_EQ(db.IndexOf("missing"), -1);
    // Later entries move down by one, so the second k10 goes from 160 to 159 and keeps its value
    // "160".
    db.RemoveAt(10);
    EXPECT_EQ(db.IndexOf("k10"), 159); // the later duplicate moved up
    EXPECT_EQ(db.GetValue(159), "160");
    db.Append("new", "n");
    EXPECT_EQ(db.IndexOf("new"), 199);
    // Takes out the first k0 alone. Everything behind it moves down, and the lookup then finds the
    // duplicate that was appended with i = 150.
    db.Remove("k0");
    EXPECT_EQ(db.IndexOf("new"), 198);
    EXPECT_EQ(db.GetString("k0"), "150");
    db.RemoveAll();
    EXPECT_EQ(db.IndexOf("new"), -1);
}

TEST(VDDataBase, IndexOperationsRejectOutsideIndices)
{
    VDDataBase db;
    db.Append("a", "1");
    // With one entry, index 0 is valid; -1 and 1 are its direct neighbours on either side.
    for (int index : {-1, 1})
    {
        EXPECT_EQ(ErrorCode([&] { db.GetKey(index); }), VDIndexError);
        EXPECT_EQ(ErrorCode([&] { db.GetValue(index); }), VDIndexError);
        EXPECT_EQ(ErrorCode([&] { db.GetSubDataBase(index); }), VDIndexError);
        EXPECT_EQ(ErrorCode([&] { db.RemoveAt(index); }), VDIndexError);
    }
}

TEST(VDDataBase, FlagIsStricterThanBool)
{
    struct Case
    {
        const char* value;
        bool flag;
        bool boolean;
    } cases[] = {{"2", false, true},  {"YES", true, true},  {"True", true, true}, {"1", true, true},
                 {"0", false, false}, {"no", false, false}, {"", false, false},   {"-3", false, true}};
    for (const Case& c : cases)
    {
        VDDataBase db;
        db.SetString("v", c.value);
        // The default passed in is the opposite of the expected result, so falling back to it
        // would fail. For "2" the flag default is true and the answer must still be false.
        EXPECT_EQ(db.GetFlag("v", !c.flag), c.flag) << c.value;
        EXPECT_EQ(db.GetBool("v", !c.boolean), c.boolean) << c.value;
    }
    VDDataBase empty;
    EXPECT_TRUE(empty.GetFlag("missing", true));
    EXPECT_FALSE(empty.GetBool("missing", false));
    EXPECT_EQ(empty.GetCount(), 0);
    // The third argument stores the default when the key is missing; the two lookups above left
    // the database empty.
    EXPECT_TRUE(empty.GetBool("missing", true, true));
    EXPECT_EQ(empty.GetString("missing"), "true");
}

TEST(VDDataBase, StoreDefaultCreatesThePath)
{
    VDDataBase db;
    EXPECT_EQ(db.GetString("a/b", "d"), "d");
    EXPECT_EQ(db.GetCount(), 0);
    EXPECT_EQ(db.GetString("a/b", "d", true), "d");
    ASSERT_EQ(db.GetCount(), 1);
    // Storing the default created a as a bare carrier with an empty value; "d" sits in its child.
    EXPECT_EQ(db.GetValue(0), "");
    EXPECT_EQ(db.FindString("a/b"), "d");
}

TEST(VDDataBase, SetStringKeepsTheChild)
{
    VDDataBase db;
    db.SetString("a/b", "1");
    // Value and child are separate parts of an entry, so setting one leaves the other alone.
    db.SetString("a", "value");
    EXPECT_EQ(db.GetValue(0), "value");
    EXPECT_EQ(db.FindString("a/b"), "1");
}

TEST(VDDataBase, SetIfNotDefaultRemovesOnlyAWholeKeyAtThisLevel)
{
    VDDataBase db;
    db.SetBool("a/b", true);
    // A value equal to the default asks for removal, but the key is looked for whole at this
    // level. No entry here is called "a/b", so the nested value stays.
    db.SetBoolIfNotDefault("a/b", false, false);
    EXPECT_EQ(db.FindString("a/b"), "true");

    db.SetIntIfNotDefault("n", 5, 0);
    EXPECT_EQ(db.FindString("n"), "5");
    db.SetIntIfNotDefault("n", 0, 0);
    EXPECT_FALSE(db.HasKey("n"));
    db.SetBoolIfNotDefault("flag", true, false);
    EXPECT_EQ(db.FindString("flag"), "true");
    db.SetBoolIfNotDefault("flag", false, false);
    EXPECT_FALSE(db.HasKey("flag"));
}

TEST(VDDataBase, RemoveAllKeepsInfoAndLineEnd)
{
    VDDataBase db;
    db.SetInfo("Type", "StringDB");
    db.SetLineEnd("\n");
    db.SetString("a", "1");
    db.RemoveAll();
    EXPECT_EQ(db.GetCount(), 0);
    EXPECT_EQ(db.GetInfo("Type", "none"), "StringDB");
    EXPECT_EQ(db.GetLineEnd(), "\n");
    VDDataBase fresh;
    EXPECT_EQ(fresh.GetInfo("Type", "none"), "none");
}

TEST(VDDataBase, MergeReplacesOrAppends)
{
    VDDataBase source;
    source.SetString("a", "1");
    source.SetString("c/d", "2");
    source.SetInfo("Type", "Merged");

    VDDataBase replace;
    replace.SetString("a", "0");
    // The second argument chooses between appending and replacing entries with the same key; the
    // third decides whether the info database is merged too.
    replace.Merge(source, false, false);
    ASSERT_EQ(replace.GetCount(), 2);
    EXPECT_EQ(replace.GetValue(0), "1");
    EXPECT_EQ(replace.FindString("c/d"), "2");
    EXPECT_EQ(replace.GetInfoDataBase(), nullptr);

    VDDataBase append;
    append.SetString("a", "0");
    append.Merge(source, true, true);
    ASSERT_EQ(append.GetCount(), 3);
    EXPECT_EQ(append.GetValue(0), "0");
    EXPECT_EQ(append.GetValue(1), "1");
    EXPECT_EQ(append.FindString("c/d"), "2");
    EXPECT_EQ(append.GetInfo("Type"), "Merged");

    VDDataBase self;
    self.SetString("x/y", "1");
    self.Merge(self, true, false); // terminates with a doubled list
    EXPECT_EQ(self.GetCount(), 2);
}

TEST(VDDataBase, CopiesShareChildrenButNotTheirTopLevel)
{
    VDDataBase first;
    first.SetString("child/key", "original");
    first.SetString("top", "1");
    first.SetInfo("Type", "T");

    // The copy gets its own list of entries but points to the same child objects. A new value for
    // top stays in the copy, while a write to child/key goes through the shared child and shows up
    // in both.
    VDDataBase copy(first);
    copy.SetString("top", "2");
    copy.SetString("added", "3");
    EXPECT_EQ(first.FindString("top"), "1");
    EXPECT_FALSE(first.HasKey("added"));

    copy.SetString("child/key", "changed");
    EXPECT_EQ(first.FindString("child/key"), "changed");
    EXPECT_EQ(copy.GetInfoDataBase(), first.GetInfoDataBase());

    VDDataBase assigned;
    assigned = first;
    EXPECT_EQ(assigned.FindString("child/key"), "changed");
}

TEST(VDDataBase, ReferenceCountsOfChildrenFollowTheirEntries)
{
    // The new object starts with one reference, held by the test; Append adds one for the entry,
    // which makes 2.
    VDDataBase* child = new VDDataBase;
    {
        VDDataBase db;
        db.Append("a", "", child);
        EXPECT_EQ(child->GetRefCount(), 2);
        {
            VDDataBase copy(db);
            copy.Append("b", "");
            // Read after the append, when the copy certainly holds its own entry for child; b has
            // no child and adds nothing.
            EXPECT_EQ(child->GetRefCount(), 3);
        }
        EXPECT_EQ(child->GetRefCount(), 2);
        db.SetSubDataBase(0, nullptr);
        EXPECT_EQ(child->GetRefCount(), 1);
        // Put back so that the end of the scope shows the destructor of db giving up its
        // reference.
        db.SetSubDataBase(0, child);
    }
    EXPECT_EQ(child->GetRefCount(), 1);
    child->Release();
}

TEST(VDDataBase, CastAnswersForItsClass)
{
    VDDataBase db;
    EXPECT_EQ(db.Cast("VDDataBase"), &db);
    EXPECT_EQ(db.Cast("VDObject"), &db);
    // The name is compared with regard to case: a small b is enough to get null.
    EXPECT_EQ(db.Cast("VDDatabase"), nullptr);
    EXPECT_STREQ(db.ClassName(), "VDDataBase");
}
