// Preferences read and written through the library by message 1013.
#include <gtest/gtest.h>

#include <ostream>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxPrefs.h"

using tavik_test::FakeAppLib;

namespace
{

// One reply from the library and the value that a read of "k" must make of it.
struct ReplyCase
{
    const char* replyText;
    const char* expected; // GetString("k", "default")
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// ReplyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << "\"" << c.replyText << "\"";
}

class VDwxPrefsReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(VDwxPrefsReplyTest, ValueIsEverythingAfterTheFirstSeparator)
{
    FakeAppLib library;
    library.Install();
    // The same reply is given whatever was asked, which allows malformed texts and keys that do
    // not match.
    library.ReplyWith(MsgPrefsGetSet, VDCommMessage(MsgPrefsGetSet, -1, 0, GetParam().replyText, 0));
    VDwxPrefs prefs;
    EXPECT_EQ(VDString(GetParam().expected), prefs.GetString("k", "default")) << GetParam().replyText;
    ASSERT_EQ(1u, library.Sent().size());
    // A read sends the bare key with value 0; a write sends "key = value" with value 1.
    EXPECT_EQ("k", library.Sent()[0].Text);
    EXPECT_EQ(-1, library.Sent()[0].TargetId);
    EXPECT_EQ(0, library.Sent()[0].Value);
}

// The separator is " = " with its spaces, and just the first one counts: "k = a = b" gives "a =
// b", and "k =  lead" keeps its second space. No separator, an empty key or an empty value gives
// the default. The key in the reply is not compared with the one asked for, so "other/key = x"
// still gives "x".
INSTANTIATE_TEST_SUITE_P(Replies, VDwxPrefsReplyTest,
                         ::testing::Values(ReplyCase{"k = 5", "5"}, ReplyCase{"k = ", "default"},
                                           ReplyCase{"k", "default"}, ReplyCase{" = value", "default"},
                                           ReplyCase{"k = a = b", "a = b"}, ReplyCase{"k =  lead", " lead"},
                                           ReplyCase{"other/key = x", "x"}, ReplyCase{"", "default"}));

TEST(VDwxPrefs, ReplyToEverybodyIsCaughtToo)
{
    FakeAppLib library;
    library.Install();
    // Addressed to 0 here, where the cases above used -1; both must reach the reader.
    library.ReplyWith(MsgPrefsGetSet, VDCommMessage(MsgPrefsGetSet, 0, 0, "k = v", 0));
    VDwxPrefs prefs;
    EXPECT_EQ(VDString("v"), prefs.GetString("k", "default"));
}

TEST(VDwxPrefs, TypedReadsConvertTheValue)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    // Yes, true and 1 count as true in any case of letters. Other stored words, even "maybe", are
    // false, and the default applies only to a key that is missing.
    library.Preferences = {{"a/yes", "YES"},    {"a/one", "1"},     {"a/zero", "0"}, {"a/no", "no"},
                           {"a/word", "maybe"}, {"a/true", "True"}, {"a/int", "42"}, {"a/text", "abc"}};
    VDwxPrefs prefs;
    EXPECT_TRUE(prefs.GetBool("a/yes", false));
    EXPECT_TRUE(prefs.GetBool("a/one", false));
    EXPECT_TRUE(prefs.GetBool("a/true", false));
    EXPECT_FALSE(prefs.GetBool("a/zero", true));
    EXPECT_FALSE(prefs.GetBool("a/no", true));
    EXPECT_FALSE(prefs.GetBool("a/word", true));
    EXPECT_TRUE(prefs.GetBool("a/missing", true));
    EXPECT_EQ(42, prefs.GetInt("a/int", 7));
    // A stored text that is not a number reads as 0; the default of 7 is not used, because the key
    // exists.
    EXPECT_EQ(0, prefs.GetInt("a/text", 7));
    EXPECT_EQ(7, prefs.GetInt("a/missing", 7));
    // Without a second argument the default is the empty string.
    EXPECT_EQ(VDString(""), prefs.GetString("GUI/NeverSeenWindow"));
}

TEST(VDwxPrefs, WritesAndSaveSendKeyAndValueWithValueOne)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    VDwxPrefs prefs;
    prefs.SetBool("PrefsViewOptions/DoShowPopups", true);
    prefs.SetInt("UpdateCheck/UpdateInterval", -14);
    // The value holds the separator itself. That works because a reader splits at the first one
    // only.
    prefs.SetString("PrefsReportOptions/ReportSubTitle", "a = b");
    prefs.Save();
    const auto& sent = library.Sent();
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ("PrefsViewOptions/DoShowPopups = true", sent[0].Text);
    EXPECT_EQ("UpdateCheck/UpdateInterval = -14", sent[1].Text);
    EXPECT_EQ("PrefsReportOptions/ReportSubTitle = a = b", sent[2].Text);
    // The three writes share one form; the fourth message is the save, which has its own code and
    // no text.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(MsgPrefsGetSet, sent[i].Code);
        EXPECT_EQ(1, sent[i].Value);
        EXPECT_EQ(-1, sent[i].TargetId);
    }
    EXPECT_EQ(MsgPrefsSave, sent[3].Code);
    EXPECT_EQ(-1, sent[3].TargetId);
    EXPECT_EQ("", sent[3].Text);
    // What was written reads back.
    EXPECT_TRUE(prefs.GetBool("PrefsViewOptions/DoShowPopups", false));
    EXPECT_EQ(-14, prefs.GetInt("UpdateCheck/UpdateInterval", 0));
}

TEST(VDwxPrefs, WithoutLibraryEveryReadGivesTheDefault)
{
    // Removes a library that an earlier test may have installed, so that nothing can answer.
    UnloadEngineLibrary();
    VDwxPrefs prefs;
    EXPECT_EQ(VDString("d"), prefs.GetString("k", "d"));
    EXPECT_EQ(3, prefs.GetInt("k", 3));
    EXPECT_TRUE(prefs.GetBool("k", true));
}

TEST(VDwxPrefs, OnlyRepliesDuringItsOwnReadCount)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    library.Preferences = {{"first", "1"}};
    VDwxPrefs a;
    // Has to exist before a reads, or it would have no earlier reply to clear and the test would
    // prove nothing.
    VDwxPrefs b;
    EXPECT_EQ(VDString("1"), a.GetString("first", "x"));
    // b caught a's reply as well, but its own read clears it first.
    EXPECT_EQ(VDString("x"), b.GetString("second", "x"));
}

} // namespace
