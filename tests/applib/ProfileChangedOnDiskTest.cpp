// The profile manager's save of a profile whose file another copy of the program (or another
// program) wrote while the user's changes were not saved: the user is told, the save asks, and each
// answer does what it says; nothing goes over a file the user was not asked about.
#include "ProfileStoreTestSupport.h"

#include <lcms2.h>

#include "IccTestProfiles.h"
#include "VDMessageCodes.h"
#include "icc/IccProfileData.h"

using namespace applibtest;

namespace
{
constexpr int32_t kChangedQuestion = MsgUIQuestionVariant + 4;
constexpr int64_t kDescriptionField = 18;

// What another copy of the program saves: its own description and a colorant renamed.
void SaveAsAnotherCopy(const std::string& path, const std::string& description, const std::string& ink)
{
    IccProfileData data;
    std::string reason;
    ASSERT_TRUE(ReadIccProfileData(path, true, data, &reason)) << reason;
    IccColorantTable tables[2] = {data.tables[0], data.tables[1]};
    ASSERT_GE(tables[0].colorants.size(), 2u);
    tables[0].colorants[1].name = ink;
    const bool write[2] = {true, false};
    IccTextTags texts;
    texts.writeDescription = true;
    texts.description = description;
    ASSERT_TRUE(WriteColorantTables(path, tables, write, &reason, &texts)) << reason;
}

struct Saved
{
    std::string description, ink;
};

Saved ReadSaved(const std::string& path)
{
    Saved saved;
    IccProfileData data;
    if (!ReadIccProfileData(path, true, data, nullptr) || data.tables[0].colorants.size() < 2)
        return saved;
    saved.ink = data.tables[0].colorants[1].name;
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!profile)
        return saved;
    char text[128] = {0};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(profile);
    saved.description = text;
    return saved;
}

std::string SaveState(const std::vector<Received>& messages)
{
    std::string state;
    for (const Received& m : WithCode(messages, MsgCommandState))
        if (m.value == MsgProfileMgrCommand)
            state = m.text;
    return state;
}

class ProfileChangedOnDiskTest : public ProfileStoreModuleTest
{
protected:
    void TearDown() override
    {
        OnReceive() = nullptr;
        ProfileStoreModuleTest::TearDown();
    }

    // Idle ticks until the page has followed the file, bounded; what they brought.
    std::vector<Received> TickUntilAlert()
    {
        std::vector<Received> sent;
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (WithCode(sent, MsgUIAlert).empty() && std::chrono::steady_clock::now() < hang)
        {
            const std::vector<Received> tick = Send(MsgIdle);
            sent.insert(sent.end(), tick.begin(), tick.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return sent;
    }
};

TEST_F(ProfileChangedOnDiskTest, TheUserIsToldAndTheSaveAsksBeforeWritingOverTheOtherContent)
{
    const struct
    {
        const char* what;
        bool followedFirst;           // idle ticks came between the other save and this one
        std::vector<int64_t> answers; // to each question in turn
        bool writtenAgainMeanwhile;   // the file is written once more while the first question is shown
        int questions;
        Saved file;          // after the save
        std::string offered; // "Save..." afterwards
    } cases[] = {
        {"my changes written over it", true, {1}, false, 1, {"Mine", "Theirs ink"}, "0"},
        {"the file taken as it is", true, {0}, false, 1, {"Theirs", "Theirs ink"}, "0"},
        {"cancelled", true, {-1}, false, 1, {"Theirs", "Theirs ink"}, "1"},
        {"saved before the change was followed", false, {1}, false, 1, {"Mine", "Theirs ink"}, "0"},
        {"no answer at all", true, {}, false, 1, {"Theirs", "Theirs ink"}, "1"},
        {"written again while asked", true, {1, 1}, true, 2, {"Mine", "Third ink"}, "0"},
        {"written again while asked, then taken", true, {1, 0}, true, 2, {"Third", "Third ink"}, "0"},
    };
    Open();
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A profile of its own: the one before is left, its changes given up.
        const std::string name = "printer" + std::to_string(++made) + ".icc";
        const std::string path = File(name.c_str());
        ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
        Drop(path);
        Send(MsgProfileMgrHeaderField, id, kDescriptionField, "Mine");
        SaveAsAnotherCopy(path, "Theirs", "Theirs ink");

        if (c.followedFirst)
        {
            const std::vector<Received> alerts = WithCode(TickUntilAlert(), MsgUIAlert);
            ASSERT_EQ(alerts.size(), 1u) << "told at once";
            EXPECT_EQ(alerts[0].text,
                      "The profile " + name +
                          " was changed on disk while your changes to it were "
                          "not saved. It is shown as it is now, with your changes over it; saving "
                          "them asks first.");
            EXPECT_EQ(ReadSaved(path).description, "Theirs") << "nothing written by being told";
        }

        size_t asked = 0;
        std::vector<std::string> questions;
        OnReceive() = [&](const Received& m)
        {
            if (m.code != kChangedQuestion)
                return;
            questions.push_back(m.text);
            if (c.writtenAgainMeanwhile && asked == 0)
                SaveAsAnotherCopy(path, "Third", "Third ink");
            if (asked < c.answers.size())
                Send(MsgUIReply, m.value, c.answers[asked]);
            ++asked;
        };
        const std::vector<Received> saved = Send(MsgProfileMgrCommand, id);
        OnReceive() = nullptr;

        ASSERT_EQ(int(questions.size()), c.questions);
        EXPECT_EQ(questions[0],
                  "The profile " + name +
                      " was changed on disk after you began changing it. Write "
                      "your changes over the file as it is now, or take the file as it is now and give "
                      "up your changes?\tProfile changed on disk\tWrite my changes|Take the file|Cancel");
        const Saved now = ReadSaved(path);
        EXPECT_EQ(now.description, c.file.description);
        EXPECT_EQ(now.ink, c.file.ink);
        EXPECT_EQ(SaveState(saved), c.offered);
        EXPECT_TRUE(WithCode(saved, MsgUIAlert).empty()) << "the question says it all";
        // Whatever the answer, the page shows the file as it is now.
        std::string shownInk;
        for (const Received& m : WithCode(Send(MsgRefresh, id), MsgProfileMgrColorantName))
            if (m.value == 1)
                shownInk = m.text;
        EXPECT_EQ(shownInk, now.ink);
    }
}

// A save of changes to a file nobody else wrote asks nothing.
TEST_F(ProfileChangedOnDiskTest, AFileNobodyElseWroteIsSavedWithoutAQuestion)
{
    const std::string path = File("printer.icc");
    ASSERT_TRUE(icctest::WriteCMYKPrinter(path));
    Open();
    Drop(path);
    Send(MsgProfileMgrHeaderField, id, kDescriptionField, "Mine");
    for (UntilWalked tick(5); tick.More();)
        EXPECT_TRUE(WithCode(Send(MsgIdle), MsgUIAlert).empty());
    const std::vector<Received> saved = Send(MsgProfileMgrCommand, id);
    EXPECT_TRUE(WithCode(saved, kChangedQuestion).empty());
    EXPECT_EQ(SaveState(saved), "0");
    EXPECT_EQ(ReadSaved(path).description, "Mine");
}

} // namespace
