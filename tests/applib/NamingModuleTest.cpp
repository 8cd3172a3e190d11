/*
 * Drives the naming module from outside, by sending it MsgFileSpec messages and checking what
 * comes back. The message value picks the operation: -1 lists variables, -2 lists templates, 0
 * sets the current template, 1 reads or saves a record, 2 removes one and 3 asks for an example
 * name. Record texts are built and parsed through VDDataBase, and replies are picked out by value
 * with Find. Each test calls Start before its first Send, and Restart shows what was stored.
 */
#include "AppLibTestSupport.h"

#include "VDDataBase.h"
#include "VDMessageCodes.h"
#include "settings/NamingModule.h"

using namespace applibtest;

namespace
{
// Needs more than 32 bits: cut to 32 it would become 77, and the target check in the first test
// would fail.
const int64_t kObject = (int64_t(1) << 32) + 77;

VDDataBase Read(const std::string& text)
{
    VDDataBase db;
    db.ReadFromString(text.c_str());
    return db;
}

// Gives the top-level keys in stored order, so comparing the result with a list of names also
// checks order and count.
std::vector<std::string> Keys(const std::string& text)
{
    const VDDataBase db = Read(text);
    std::vector<std::string> keys;
    for (int i = 0; i < db.GetCount(); ++i)
        keys.push_back(db.GetKey(i).c_str());
    return keys;
}

std::string Record(const char* name, const char* mask, const char* readOnly)
{
    VDDataBase db;
    db.SetString(VDString(name) + "/Mask", mask);
    db.SetString(VDString(name) + "/ReadOnly", readOnly);
    VDString text;
    db.WriteToString(text, 0);
    return text.c_str();
}

// Holds the bare name with no fields. Sent with value 1 this reads the record, while a text with
// Mask and ReadOnly under the name saves it.
std::string Request(const char* name)
{
    VDDataBase db;
    db.Append(name, VDString());
    VDString text;
    db.WriteToString(text, 0);
    return text.c_str();
}

// A record whose name holds a slash, which would add a level to the stored paths.
std::string SlashRecord()
{
    VDDataBase db;
    // Append takes "a/b" as one key, whereas SetString, as used in Record, would split it at the
    // slash into two levels.
    const int index = db.Append("a/b", VDString());
    VDDataBase* fields = new VDDataBase;
    fields->SetString("Mask", "x");
    db.SetSubDataBase(index, fields);
    fields->Release();
    VDString text;
    db.WriteToString(text, 0);
    return text.c_str();
}

// Returns the first match, or null when there is none. The pointer refers into the passed vector,
// so it must not outlive it.
const Received* Find(const std::vector<Received>& messages, int64_t value)
{
    for (const Received& m : messages)
        if (m.code == MsgFileSpec && m.value == value)
            return &m;
    return nullptr;
}

using Names = std::vector<std::string>;

class NamingModuleTest : public AppLibTest
{
};

TEST_F(NamingModuleTest, ListsAnswerTheAskingObject)
{
    Start();
    const std::vector<Received> variables = Send(MsgFileSpec, kObject, -1);
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].target, kObject);
    const VDDataBase list = Read(variables[0].text);
    ASSERT_GT(list.GetCount(), 0);
    EXPECT_EQ(list.FindString("$[Date]/Name"), "Date");

    const std::vector<Received> templates = Send(MsgFileSpec, kObject, -2);
    ASSERT_NE(Find(templates, -2), nullptr);
    EXPECT_EQ(Keys(Find(templates, -2)->text), (Names{"Profile and date", "Profile only"}));
    // Then the current template text.
    ASSERT_NE(Find(templates, 0), nullptr);
    EXPECT_EQ(Find(templates, 0)->text, "$[Profile]_$[Date]");

    const std::vector<Received> record = Send(MsgFileSpec, kObject, 1, Request("Profile only").c_str());
    ASSERT_NE(Find(record, 1), nullptr);
    const VDDataBase fields = Read(Find(record, 1)->text);
    EXPECT_EQ(fields.FindString("Profile only/Mask"), "$[Profile]");
    EXPECT_EQ(fields.FindString("Profile only/ReadOnly"), "true");
}

TEST_F(NamingModuleTest, SavedTemplatesAndTheCurrentOneSurviveARestart)
{
    Start();
    // Saved from a read-only record: the copy is the user's, removable.
    const std::vector<Received> saved =
        Send(MsgFileSpec, kObject, 1, Record("Proofs", "$[Profile]-proof", "true").c_str());
    // One save brings two replies: the refreshed list under -2 and the stored record under 1.
    ASSERT_NE(Find(saved, -2), nullptr);
    EXPECT_EQ(Keys(Find(saved, -2)->text), (Names{"Profile and date", "Profile only", "Proofs"}));
    ASSERT_NE(Find(saved, 1), nullptr);
    EXPECT_EQ(Read(Find(saved, 1)->text).FindString("Proofs/ReadOnly"), "false");
    EXPECT_TRUE(Send(MsgFileSpec, kObject, 0, "$[Date]-x").empty());

    Restart();
    const std::vector<Received> templates = Send(MsgFileSpec, kObject, -2);
    EXPECT_EQ(Keys(Find(templates, -2)->text), (Names{"Profile and date", "Profile only", "Proofs"}));
    EXPECT_EQ(Find(templates, 0)->text, "$[Date]-x");

    const std::vector<Received> removed = Send(MsgFileSpec, kObject, 2, "Proofs");
    EXPECT_EQ(Keys(Find(removed, -2)->text), (Names{"Profile and date", "Profile only"}));
    Restart();
    // The temporary vector from Send lives until the whole expression ends, so the pointer from
    // Find is still valid when Keys reads it.
    EXPECT_EQ(Keys(Find(Send(MsgFileSpec, kObject, -2), -2)->text),
              (Names{"Profile and date", "Profile only"}));
}

TEST_F(NamingModuleTest, BuiltInTemplatesAndBadNamesAreNotChanged)
{
    Start();
    struct Case
    {
        const char* what;
        std::string text;
        int64_t value;
    };
    const Case cases[] = {
        {"overwrite a built-in", Record("Profile only", "changed", "false"), 1},
        {"remove a built-in", "Profile only", 2},
        {"a name with a slash", SlashRecord(), 1},
        {"remove an unknown name", "nothing", 2},
    };
    // The cases share one running module, so a change let through by one case also shows in the
    // list checks after it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Send(MsgFileSpec, kObject, c.value, c.text.c_str());
        const std::vector<Received> list = Send(MsgFileSpec, kObject, -2);
        ASSERT_NE(Find(list, -2), nullptr);
        EXPECT_EQ(Keys(Find(list, -2)->text), (Names{"Profile and date", "Profile only"}));
    }
    // An overwrite would leave the list of names the same, so the mask has to be read back as
    // well.
    const std::vector<Received> record = Send(MsgFileSpec, kObject, 1, Request("Profile only").c_str());
    EXPECT_EQ(Read(Find(record, 1)->text).FindString("Profile only/Mask"), "$[Profile]");
}

TEST_F(NamingModuleTest, ExampleNamesFillTheVariables)
{
    EXPECT_EQ(NamingModule::ExampleName("$[Profile]_$[Date]", "2026-12-14", "10-30"),
              "Profile_2026-12-14.icc");
    // The slash and the colon each become an underscore, while the space stays.
    EXPECT_EQ(NamingModule::ExampleName("$[Time] a/b:c", "d", "10-30"), "10-30 a_b_c.icc");
    EXPECT_EQ(NamingModule::ExampleName("$[Unknown]", "d", "t"), "$[Unknown].icc");
    // An empty template gives an empty name, without even the .icc ending.
    EXPECT_EQ(NamingModule::ExampleName("", "d", "t"), "");

    Start();
    // Uses no date or time variable, so the expected text doesn't depend on when the test runs.
    const std::vector<Received> example = Send(MsgFileSpec, kObject, 3, "$[Profile]-x");
    ASSERT_EQ(example.size(), 1u);
    EXPECT_EQ(example[0].value, 3);
    EXPECT_EQ(example[0].text, "Profile-x.icc");
}
} // namespace
