// The stand-in's profile manager as the user works with its list: filters and counts, the header
// fields of the selected profile, files moved to the trash, copied and shown, edits kept in memory.
#include "ProfileStoreTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "AppLibShell.h"
#include "IccTestProfiles.h"
#include "../support/FileCallCount.h"
#include "../support/SmallDisk.h"
#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "platform/PlatformShell.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// The last found (1) or listed (2) count; -1 when none was sent.
int64_t Count(const std::vector<Received>& messages, int64_t which)
{
    int64_t count = -1;
    for (const Received& m : WithCode(messages, MsgProfileMgrCounts))
    {
        if (m.value == which)
            count = m.value2;
    }
    return count;
}

std::vector<std::string> Revealed;
int RecordReveal(const std::string& path)
{
    Revealed.push_back(path);
    return kPlatformShellOk;
}

// The desktop's opener: what it was asked to open, and what it answers.
std::vector<std::string> Opened;
int OpenAnswer = kPlatformShellOk;
int RecordOpen(const std::string& path)
{
    Opened.push_back(path);
    return OpenAnswer;
}

// The last command state sent for a command; "" when none was.
std::string LastState(const std::vector<Received>& messages, int32_t command)
{
    std::string state;
    for (const Received& m : WithCode(messages, MsgCommandState))
    {
        if (m.value == command)
            state = m.text;
    }
    return state;
}

class ProfileListModuleTest : public ProfileStoreModuleTest
{
protected:
    void SetUp() override
    {
        ProfileStoreModuleTest::SetUp();
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::unsetenv("TAVIK_APPLIB_NO_SHELL");
        Revealed.clear();
        Opened.clear();
        OpenAnswer = kPlatformShellOk;
        previous = AppLibSetOpener(AppLibOpener{RecordReveal, RecordOpen});
        ASSERT_TRUE(icctest::WriteSRGB(File("srgb.icc")));
        ASSERT_TRUE(icctest::WriteLab(File("lab.icc")));
        ASSERT_TRUE(icctest::WriteGray(File("gray.icc")));
        ASSERT_TRUE(icctest::WriteCMYKPrinter(File("Printer.icc")));
    }
    void TearDown() override
    {
        AppLibSetOpener(previous);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("TAVIK_APPLIB_NO_SHELL");
        ProfileStoreModuleTest::TearDown();
    }

    // Open, with what the library sent meanwhile.
    std::vector<Received> OpenAndRecord()
    {
        const size_t before = Log().size();
        Open();
        return std::vector<Received>(Log().begin() + std::ptrdiff_t(before), Log().end());
    }

    std::vector<Received> Own(int32_t code, int64_t value = 0, const char* text = "", int64_t value2 = 0)
    {
        return Send(code, id, value, text, value2);
    }

    // Duplicate... on the rows, and the idle ticks until the outcome of the copies, written on a
    // worker, is told: the notice of the copies made, or the alert of one that could not be written.
    std::vector<Received> Duplicate(const std::string& rows)
    {
        return TickUntil(Own(MsgProfileMgrDuplicate, 0, rows.c_str()),
                         [](const std::vector<Received>& all)
                         {
                             for (const Received& m : all)
                                 if ((m.code == MsgUIInfo && m.text.find(" copied") != std::string::npos) ||
                                     (m.code == MsgUIAlert &&
                                      m.text.find(" could not be copied: ") != std::string::npos &&
                                      m.text.rfind("The profile could not be copied: ", 0) != 0))
                                     return true;
                             return false;
                         });
    }

    AppLibOpener previous;
};
} // namespace

TEST_F(ProfileListModuleTest, FiltersNarrowTheListAndTheCountsFollow)
{
    const std::vector<Received> opened = OpenAndRecord();
    EXPECT_EQ(Rows(opened), (std::vector<std::string>{"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}));
    // Each filter row: its entries, then its selection; entry 0 is "All".
    const std::vector<Received> classes = WithCode(opened, MsgProfileMgrFilterRow1);
    ASSERT_GE(classes.size(), 2u);
    EXPECT_EQ(classes.front().text, "All");
    EXPECT_EQ(classes.back().text, "");
    EXPECT_EQ(classes.back().value, 0);
    std::vector<std::string> searches;
    for (const Received& m : WithCode(opened, MsgProfileMgrFilterRow5))
        searches.push_back(m.text);
    EXPECT_EQ(searches, (std::vector<std::string>{"All", "File name", "Description", "Manufacturer", "Model",
                                                  "Copyright", "Creator", ""}));

    struct Case
    {
        int32_t code;
        int64_t entry;
        const char* text;
        int64_t inverted;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {MsgProfileMgrFilterRow2, 3, "", 0, {"gray.icc"}}, // data colour space GRAY
        {MsgProfileMgrFilterRow2, 3, "", 1, {"lab.icc", "Printer.icc", "srgb.icc"}},
        {MsgProfileMgrFilterRow2, 0, "", 1, {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}},
        {MsgProfileMgrFilterRow3, 2, "", 0, {"lab.icc", "Printer.icc"}}, // PCS Lab
        {MsgProfileMgrFilterRow3, 0, "", 0, {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}},
        {MsgProfileMgrFilterRow5, 1, "PRI", 0, {"Printer.icc"}}, // file name, case ignored
        {MsgProfileMgrFilterRow5, 2, "test s", 0, {"srgb.icc"}}, // description
        {MsgProfileMgrFilterRow5, 2, "", 0, {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}},
        {MsgProfileMgrFilterRow4,
         2,
         "",
         0,
         {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}}, // all version 4
        {MsgProfileMgrFilterRow4, 1, "", 0, {}},
        {MsgProfileMgrFilterRow4,
         99,
         "",
         0,
         {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}}, // no such entry
    };
    for (const Case& c : cases)
    {
        const std::vector<Received> sent = Own(c.code, c.entry, c.text, c.inverted);
        EXPECT_EQ(Rows(sent), c.rows) << c.code << " " << c.entry << " " << c.text;
        EXPECT_EQ(Count(sent, 1), 4);
        EXPECT_EQ(Count(sent, 2), int64_t(c.rows.size()));
    }

    // Show similar: the class, colour space and PCS of the row; show all; reset (never answered
    // with another reset).
    Own(MsgProfileMgrFilterRow4, 0);
    std::vector<Received> sent = Own(MsgProfileMgrShowSimilar, 3); // srgb.icc
    EXPECT_EQ(Rows(sent), (std::vector<std::string>{"srgb.icc"}));
    EXPECT_EQ(WithCode(sent, MsgProfileMgrFilterRow2).back().value, 1); // RGB
    sent = Own(MsgProfileMgrShowSimilar, -1);
    EXPECT_EQ(Rows(sent).size(), 4u);
    Own(MsgProfileMgrFilterRow2, 3);
    sent = Own(MsgProfileMgrResetFilter);
    EXPECT_EQ(Rows(sent).size(), 4u);
    EXPECT_TRUE(WithCode(sent, MsgProfileMgrResetFilter).empty());
    EXPECT_EQ(WithCode(sent, MsgProfileMgrFilterRow2).back().value, 0);
}

TEST_F(ProfileListModuleTest, TheSelectedProfileShowsItsHeaderInFixedFormats)
{
    Open();
    const std::string bytes = ReadFile(File("srgb.icc"));
    ASSERT_GE(bytes.size(), 128u);
    auto u8 = [&](size_t at) { return unsigned(uint8_t(bytes[at])); };
    auto u16 = [&](size_t at) { return u8(at) << 8 | u8(at + 1); };
    const std::string date = VDString::Format("%04u-%02u-%02u %02u:%02u:%02u", u16(24), u16(26), u16(28),
                                              u16(30), u16(32), u16(34))
                                 .c_str();
    std::string id;
    for (size_t i = 84; i < 100; ++i)
        id += VDString::Format("%02x", u8(i)).c_str();

    const std::vector<Received> shown = Choose(3); // srgb.icc
    std::map<int64_t, std::string> fields;
    for (const Received& m : WithCode(shown, MsgProfileMgrHeaderField))
        fields[m.value] = m.text;
    const std::map<int64_t, std::string> expected = {
        {1, std::to_string(bytes.size())},
        {2, "lcms"},
        {3, VDString::Format("%u.%u", u8(8), u8(9) >> 4).c_str()},
        {4, "mntr"},
        {5, "RGB"},
        {6, "XYZ"},
        {7, date},
        {9, IccSignatureText(uint32_t(u16(40)) << 16 | u16(42))},
        {10, "0x00000000"},
        {11, IccSignatureText(uint32_t(u16(48)) << 16 | u16(50))},
        {12, IccSignatureText(uint32_t(u16(52)) << 16 | u16(54))},
        {13, "0x0000000000000000"},
        {14, "Perceptual"},
        {15, "0.9642 1.0000 0.8249"},
        {16, "lcms"},
        {17, id},
        {18, "Test sRGB"},
        {19, "No copyright, use freely"}, // the built-in profile's own
        {20, File("srgb.icc")},
    };
    EXPECT_EQ(fields, expected);
    // Then the texts of the Workflow and Notes tabs, the reference, and what may be done.
    for (int32_t code = MsgProfileMgrWorkflowSource; code <= MsgProfileMgrWorkflowInfo; ++code)
        EXPECT_EQ(WithCode(shown, code).size(), 1u) << code;
    ASSERT_EQ(WithCode(shown, MsgProfileMgrNotes).size(), 1u);
    ASSERT_EQ(WithCode(shown, MsgProfileMgrReferenceProfile).size(), 1u);
    EXPECT_EQ(WithCode(shown, MsgProfileMgrReferenceProfile)[0].value, 0);
    std::map<int64_t, std::string> states;
    for (const Received& m : WithCode(shown, MsgCommandState))
        states[m.value] = m.text;
    for (int32_t notServed :
         {MsgProfileMgrReport, MsgProfileMgrSavePreviewProfile, MsgProfileMgrSaveGrayProfile,
          MsgProfileMgrSmoothTables, MsgProfileMgrCalculateAcvCurve, MsgProfileMgrCalculateXmlCurve,
          MsgProfileMgrExtract, MsgProfileMgrMultiColorVariants, MsgProfileMgrReferenceReport})
        EXPECT_EQ(states[notServed], "0") << notServed;
    EXPECT_EQ(states[MsgProfileMgrReferenceProfile], "1");

    // Edits stay in memory, never written; the description searched is the one the user sees.
    Own(MsgProfileMgrHeaderField, 18, "My sRGB");
    Own(MsgProfileMgrNotes, -1, "calibrated in May");
    EXPECT_EQ(Rows(Own(MsgProfileMgrFilterRow5, 2, "my srgb")), (std::vector<std::string>{"srgb.icc"}));
    Own(MsgProfileMgrFilterRow5, 2, "");
    // Left (the user interface asked about the edit first), the profile shows its file again
    // when it comes back; the notes stay.
    Choose(0);
    const std::vector<Received> again = Choose(3);
    std::string description, notes;
    for (const Received& m : WithCode(again, MsgProfileMgrHeaderField))
        if (m.value == 18)
            description = m.text;
    EXPECT_EQ(description, "Test sRGB");
    ASSERT_EQ(WithCode(again, MsgProfileMgrNotes).size(), 1u);
    EXPECT_EQ(WithCode(again, MsgProfileMgrNotes)[0].text, "calibrated in May");
    EXPECT_EQ(ReadFile(File("srgb.icc")), bytes);
    EXPECT_EQ(Rows(Own(MsgProfileMgrFilterRow5, 2, "test srgb")), (std::vector<std::string>{"srgb.icc"}));

    // The reference profile by row, by the check box, and cleared.
    std::vector<Received> reference = Own(MsgProfileMgrReferenceProfile, 0); // the listed row 0: srgb.icc
    ASSERT_EQ(WithCode(reference, MsgProfileMgrReferenceProfile).size(), 1u);
    EXPECT_EQ(WithCode(reference, MsgProfileMgrReferenceProfile)[0].value, 1);
    EXPECT_EQ(WithCode(reference, MsgProfileMgrReferenceProfile)[0].text, "srgb.icc");
    reference = Own(MsgProfileMgrReferenceProfile, -2);
    EXPECT_EQ(WithCode(reference, MsgProfileMgrReferenceProfile)[0].value, 0);
    EXPECT_EQ(WithCode(reference, MsgProfileMgrReferenceProfile)[0].text, "");
}

TEST_F(ProfileListModuleTest, ADescriptionAndCopyrightAreWrittenOnSaveAndTheNotesNever)
{
    Open();
    Choose(3); // srgb.icc
    std::vector<Received> sent = Own(MsgProfileMgrHeaderField, 18, "Bildschirm \xE2\x80\x93 B\xC3\xBCro");
    ASSERT_FALSE(WithCode(sent, MsgCommandState).empty());
    EXPECT_EQ(WithCode(sent, MsgCommandState).back().value, MsgProfileMgrCommand);
    EXPECT_EQ(WithCode(sent, MsgCommandState).back().text, "1") << "save is offered";
    Own(MsgProfileMgrHeaderField, 19, "(c) Studio");
    Own(MsgProfileMgrNotes, -1, "private note");
    const std::string before = ReadFile(File("srgb.icc"));
    Own(MsgProfileMgrCommand);

    cmsHPROFILE profile = cmsOpenProfileFromFile(File("srgb.icc").c_str(), "r");
    ASSERT_NE(profile, nullptr);
    wchar_t text[128] = {0};
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text, 128);
    EXPECT_EQ(std::wstring(text), std::wstring(L"Bildschirm \u2013 B\u00FCro"));
    cmsGetProfileInfo(profile, cmsInfoCopyright, "en", "US", text, 128);
    EXPECT_EQ(std::wstring(text), std::wstring(L"(c) Studio"));
    cmsCloseProfile(profile);
    EXPECT_EQ(ReadFile(File("srgb.icc")).find("private note"), std::string::npos);
    EXPECT_NE(ReadFile(File("srgb.icc")), before);
    // Saved: nothing left to save, the notes still shown.
    sent = Choose(3);
    std::string save;
    for (const Received& m : WithCode(sent, MsgCommandState))
        if (m.value == MsgProfileMgrCommand)
            save = m.text;
    EXPECT_EQ(save, "0");
    ASSERT_EQ(WithCode(sent, MsgProfileMgrNotes).size(), 1u);
    EXPECT_EQ(WithCode(sent, MsgProfileMgrNotes)[0].text, "private note");
}

TEST_F(ProfileListModuleTest, FilesGoToTheTrashAreCopiedWithoutOverwritingAndAreShown)
{
    Open();
    // Row 1 is lab.icc; a row beyond the list and a repeated row change nothing more.
    std::vector<Received> sent = Own(MsgProfileMgrDelete, 0, " 1 1 99");
    EXPECT_EQ(Rows(sent), (std::vector<std::string>{"gray.icc", "Printer.icc", "srgb.icc"}));
    EXPECT_EQ(Count(sent, 1), 3);
    EXPECT_FALSE(fs::exists(File("lab.icc")));
    const fs::path trash = root / "data" / "Trash";
    EXPECT_TRUE(fs::exists(trash / "files" / "lab.icc"));
    const std::string info = ReadFile(trash / "info" / "lab.icc.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + File("lab.icc") + "\nDeletionDate=", 0), 0u) << info;

    // Copies: "name copy", then "name copy 2"; the copy is selected.
    const std::string original = ReadFile(File("srgb.icc"));
    sent = Duplicate(" 2");
    EXPECT_EQ(ReadFile(File("srgb copy.icc")), original);
    sent = Duplicate(" 3"); // srgb.icc, after "srgb copy.icc" now
    EXPECT_EQ(ReadFile(File("srgb copy 2.icc")), original);
    EXPECT_EQ(ReadFile(File("srgb.icc")), original);
    EXPECT_EQ(Rows(sent), (std::vector<std::string>{"gray.icc", "Printer.icc", "srgb copy 2.icc",
                                                    "srgb copy.icc", "srgb.icc"}));
    ASSERT_FALSE(WithCode(sent, MsgProfileMgrSelection).empty());
    EXPECT_EQ(WithCode(sent, MsgProfileMgrSelection).back().value, 2);

    // Shown in the file manager through the opener; with the shell switched off only traced.
    Own(MsgProfileMgrSelection, 1, "", 2);
    EXPECT_EQ(Revealed, (std::vector<std::string>{File("Printer.icc")}));
    ::setenv("TAVIK_APPLIB_NO_SHELL", "1", 1);
    Own(MsgProfileMgrSelection, 0, "", 2);
    EXPECT_EQ(Revealed.size(), 1u);
    EXPECT_NE(Trace().find("shell (not run): reveal " + File("gray.icc")), std::string::npos) << Trace();
}

// The copy is written on a worker, and its original read there: Duplicate... makes no call into
// the file system on the window's thread, the window's ticks go on while the disk holds the copy,
// and once it is written it is listed and selected, the copy read for that on the worker too.
TEST_F(ProfileListModuleTest, ACopyIsWrittenOffTheWindowsThreadAndShownOnceWritten)
{
    Open();
    const std::string original = ReadFile(File("srgb.icc"));
    std::vector<Received> sent;
    {
        tavik_test::FileCallHold disk(" copy");
        {
            tavik_test::FileCallCount count;
            sent = Own(MsgProfileMgrDuplicate, 0, " 3"); // srgb.icc
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
        }
        ASSERT_TRUE(disk.WaitHeld());
        for (const Received& m : Send(MsgIdle))
            sent.push_back(m);
        EXPECT_TRUE(WithCode(sent, MsgUIInfo).empty()) << "told before the copy was written";
        EXPECT_FALSE(fs::exists(File("srgb copy.icc")));
    }
    {
        tavik_test::FileCallCount count;
        sent = TickUntil(sent, [](const std::vector<Received>& all)
                         { return !WithCode(all, MsgProfileMgrNotes).empty(); });
        for (const std::string& call : count.Calls())
            EXPECT_EQ(call.find(profiles.string()), std::string::npos) << call;
    }
    EXPECT_EQ(WithCode(sent, MsgUIInfo).back().text, "The profile srgb.icc was copied to srgb copy.icc.");
    EXPECT_EQ(ReadFile(File("srgb copy.icc")), original);
    EXPECT_EQ(Rows(sent),
              (std::vector<std::string>{"gray.icc", "lab.icc", "Printer.icc", "srgb copy.icc", "srgb.icc"}));
    ASSERT_FALSE(WithCode(sent, MsgProfileMgrSelection).empty());
    EXPECT_EQ(WithCode(sent, MsgProfileMgrSelection).back().value, 3);
}

// The library's end does not wait for a copy held by the disk: the copy ends alone once the disk
// answers, written whole beside its original, with no temporary file left.
TEST_F(ProfileListModuleTest, AStopDuringACopyEndsTheLibraryAtOnceAndTheCopyEndsWhole)
{
    Open();
    const std::string original = ReadFile(File("srgb.icc"));
    {
        tavik_test::FileCallHold disk(" copy");
        Own(MsgProfileMgrDuplicate, 0, " 3"); // srgb.icc
        ASSERT_TRUE(disk.WaitHeld());
        Stop(); // as the program's end after TERM stops the library
        EXPECT_EQ(disk.Passed(), 0) << "the stop waited for the copy";
    }
    ASSERT_TRUE(WaitForWorkLeftRunning());
    EXPECT_EQ(ReadFile(File("srgb copy.icc")), original);
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(profiles))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Printer.icc", "gray.icc", "lab.icc", "srgb copy.icc", "srgb.icc"}));
}

// A copy that does not fit leaves no part of itself, whether the disk fills part-way through it or
// before its first byte, and the user is told that the disk is full; with room again the copy
// takes the first name, which nothing of a failed one holds, and is said, the failure's line going
// with the empty notice before it.
TEST_F(ProfileListModuleTest, ACopyThatDoesNotFitLeavesNothingAndSaysTheDiskIsFull)
{
    tavik_test::SmallDisk disk(profiles / "disk");
    if (!disk.Why().empty())
        GTEST_SKIP() << disk.Why();
    const std::string original = (disk.Path() / "big.icc").string();
    ASSERT_TRUE(icctest::WriteLargeCMYKPrinter(original, "Big printer", 0.8, 5, 9));
    const std::string bytes = ReadFile(original);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    const std::vector<std::string> rows = Rows(OpenAndRecord());
    const auto at = std::find(rows.begin(), rows.end(), "big.icc");
    ASSERT_NE(at, rows.end());
    const std::string row = " " + std::to_string(at - rows.begin());
    const std::string copy = (disk.Path() / "big copy.icc").string();
    const struct
    {
        const char* what;
        uint64_t room;
    } cases[] = {{"room for part of the copy", bytes.size() / 2}, {"no room at all", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        disk.FillLeaving(c.room);
        const std::vector<Received> alerts = WithCode(Duplicate(row), MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text,
                  "The profile big.icc could not be copied: there is no space left on the disk for " + copy +
                      ".");
        EXPECT_EQ(disk.Names(), std::vector<std::string>{"big.icc"});
        EXPECT_TRUE(ReadFile(original) == bytes);
        disk.Empty();
    }
    const std::vector<Received> copied = Duplicate(row);
    EXPECT_TRUE(WithCode(copied, MsgUIAlert).empty());
    const std::vector<Received> infos = WithCode(copied, MsgUIInfo);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].text, "");
    EXPECT_EQ(infos[0].value2, 0);
    EXPECT_EQ(infos[1].text, "The profile big.icc was copied to big copy.icc.");
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"big copy.icc", "big.icc"}));
    EXPECT_TRUE(ReadFile(copy) == bytes);
    const std::vector<std::string> listed = Rows(copied);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "big copy.icc"), 1);
}

// After a save, the list shows the files as they are: a file saved through a symbolic link is
// listed once, by the link the user chose, not again by the name the link leads to; a file saved
// under one of its hard links parts from the other name, which keeps the old content and is listed
// as a file of its own.
TEST_F(ProfileListModuleTest, AfterASaveThroughALinkEachFileIsListedOnceAndNoneIsMissing)
{
    ASSERT_TRUE(icctest::WriteDisplay(File("P10.icc"), "Display 10", 2.0));
    fs::create_hard_link(File("P10.icc"), File("P10-second.icc"));
    ASSERT_TRUE(icctest::WriteDisplay(File("P11.icc"), "Display 11", 2.4));
    fs::create_symlink("P11.icc", File("P11-link.icc"));
    Open();
    const auto listed = [&]
    {
        for (UntilWalked tick(40); tick.More();)
            Send(MsgIdle);
        return Rows(Own(MsgProfileMgrShowSimilar, -1));
    };
    const auto times = [](const std::vector<std::string>& rows, const char* name)
    { return std::count(rows.begin(), rows.end(), name); };
    std::vector<std::string> rows = listed();
    ASSERT_EQ(times(rows, "P10.icc") + times(rows, "P10-second.icc"), 1) << "one file, two names";
    ASSERT_EQ(times(rows, "P11.icc") + times(rows, "P11-link.icc"), 1);
    const std::string hardLinked = times(rows, "P10.icc") ? "P10.icc" : "P10-second.icc";
    const std::string otherName = hardLinked == "P10.icc" ? "P10-second.icc" : "P10.icc";

    const struct
    {
        const char* what;
        std::string saved; // the name the user picks, dropped on the list when it is not listed
        std::vector<std::pair<std::string, int>> names; // how often each name is listed then
    } cases[] = {
        {"through a symbolic link", "P11-link.icc", {{"P11-link.icc", 1}, {"P11.icc", 0}}},
        {"under one of two hard links", hardLinked, {{hardLinked, 1}, {otherName, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rows = listed();
        const auto at = std::find(rows.begin(), rows.end(), c.saved);
        if (at != rows.end())
            Choose(at - rows.begin());
        else
            Drop(File(c.saved.c_str()));
        Own(MsgProfileMgrHeaderField, 18, ("Saved " + c.saved).c_str());
        const std::string before = ReadFile(File(c.saved.c_str()));
        // The file is read again on a worker, and shown once it is.
        const std::vector<Received> saved = TickUntilShown(Own(MsgProfileMgrCommand));
        EXPECT_TRUE(WithCode(saved, MsgUIAlert).empty());
        ASSERT_NE(ReadFile(File(c.saved.c_str())), before) << "saved";
        rows = listed();
        for (const auto& [name, count] : c.names)
            EXPECT_EQ(times(rows, name.c_str()), count) << name;
        const std::vector<Received> counts = Own(MsgProfileMgrShowSimilar, -1);
        EXPECT_EQ(Count(counts, 1), int64_t(rows.size()));
    }
}

TEST_F(ProfileListModuleTest, AFileThatCannotGoToTheTrashStaysListedAndTheUserIsTold)
{
    Open();
    // The trash cannot be made: its place is taken by a file.
    fs::create_directories(root / "data");
    WriteFile(root / "data" / "Trash", "not a folder");
    const std::vector<Received> sent = Own(MsgProfileMgrDelete, 0, " 0");
    EXPECT_TRUE(fs::exists(File("gray.icc")));
    ASSERT_EQ(WithCode(sent, MsgUIAlert).size(), 1u);
    EXPECT_NE(WithCode(sent, MsgUIAlert)[0].text.find("gray.icc"), std::string::npos);
    EXPECT_EQ(Rows(sent).size(), 4u);
}

TEST_F(ProfileListModuleTest, EveryActionOnARowActsOnTheFileThatRowShowsUnderASearch)
{
    // Sorted by name the three copies follow a-srgb.icc and b-lab.icc: the searched list's rows
    // are not the rows of the whole list.
    ASSERT_TRUE(icctest::WriteSRGB(File("a-srgb.icc")));
    ASSERT_TRUE(icctest::WriteLab(File("b-lab.icc")));
    ASSERT_TRUE(icctest::WriteDisplay(File("copy-1.icc"), "Display one", 2.2));
    ASSERT_TRUE(icctest::WriteDisplay(File("copy-2.icc"), "Display two", 1.8));
    ASSERT_TRUE(icctest::WriteDisplay(File("copy-3.icc"), "Display six", 2.4));
    const std::string wanted = File("copy-2.icc");
    const std::string wantedBytes = ReadFile(wanted);
    Open();

    struct Case
    {
        const char* action;
        // Acts on the row; answers true when what happened names the wanted file.
        std::function<bool(int64_t row, std::string& seen)> act;
    };
    const Case cases[] = {
        {"ICC Viewer...",
         [&](int64_t row, std::string& seen)
         {
             // The profile is read on a thread of its own: the viewer comes on a tick after.
             for (const Received& m : WithCode(
                      TickUntilSent(Own(MsgICCViewOpen, 0, (" " + std::to_string(row)).c_str()), MsgSetTitle),
                      MsgSetTitle))
                 seen += m.text + ";";
             return seen == "ICC Profile - copy-2.icc;";
         }},
        {"Open...",
         [&](int64_t row, std::string& seen)
         {
             Opened.clear();
             Own(MsgProfileMgrSelection, row, "", 1);
             for (const std::string& path : Opened)
                 seen += path + ";";
             return seen == wanted + ";";
         }},
        {"Show File...",
         [&](int64_t row, std::string& seen)
         {
             Revealed.clear();
             Own(MsgProfileMgrSelection, row, "", 2);
             for (const std::string& path : Revealed)
                 seen += path + ";";
             return seen == wanted + ";";
         }},
        {"Set as Reference",
         [&](int64_t row, std::string& seen)
         {
             const std::vector<Received> sent =
                 WithCode(Own(MsgProfileMgrReferenceProfile, row), MsgProfileMgrReferenceProfile);
             seen = sent.empty() ? "" : sent.back().text;
             return seen == "copy-2.icc" && sent.back().value == 1;
         }},
        {"selection and comparison",
         [&](int64_t row, std::string& seen)
         {
             // The shown profile, and so what the comparison compares, is the row's.
             for (const Received& m : WithCode(Choose(row), MsgProfileMgrHeaderField))
                 if (m.value == 20)
                     seen = m.text;
             for (UntilWalked tick(4); tick.More();)
                 Send(MsgIdle);
             // The comparison runs on the library's worker; idle ticks bring its reply.
             std::vector<Received> compared = WithCode(Own(MsgGamutComparison), MsgGamutComparison);
             const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             while (compared.empty() && std::chrono::steady_clock::now() < hang)
             {
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 compared = WithCode(Send(MsgIdle), MsgGamutComparison);
             }
             const std::string result = compared.empty() ? "" : compared.back().text;
             seen += " | " + result.substr(0, result.find('\n'));
             return seen.rfind(wanted + " | ", 0) == 0 && result.find("copy-2.icc") != std::string::npos &&
                    result.find("copy-1.icc") == std::string::npos &&
                    result.find("copy-3.icc") == std::string::npos;
         }},
        {"Duplicate...",
         [&](int64_t row, std::string& seen)
         {
             Duplicate(" " + std::to_string(row));
             for (const fs::directory_entry& e : fs::directory_iterator(profiles))
                 if (e.path().filename().string().find(" copy") != std::string::npos)
                     seen += e.path().filename().string() + ";";
             return seen == "copy-2 copy.icc;" && ReadFile(File("copy-2 copy.icc")) == wantedBytes;
         }},
        {"Delete...",
         [&](int64_t row, std::string& seen)
         {
             Own(MsgProfileMgrDelete, 0, (" " + std::to_string(row)).c_str());
             for (const char* name : {"a-srgb.icc", "b-lab.icc", "copy-1.icc", "copy-2.icc", "copy-3.icc"})
                 if (!fs::exists(File(name)))
                     seen += std::string(name) + ";";
             return seen == "copy-2.icc;";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        // Searched by file name: the user sees the copies only, and acts on the one of copy-2.icc.
        const std::vector<std::string> all = Rows(Own(MsgProfileMgrShowSimilar, -1));
        const std::vector<std::string> shown = Rows(Own(MsgProfileMgrFilterRow5, 1, "copy-"));
        ASSERT_EQ(shown.size() >= 3 ? shown.front() : "", "copy-1.icc");
        const auto at = std::find(shown.begin(), shown.end(), "copy-2.icc");
        ASSERT_NE(at, shown.end());
        const int64_t row = at - shown.begin();
        ASSERT_NE(all[size_t(row)], "copy-2.icc") << "the whole list's row is another profile";
        std::string seen;
        EXPECT_TRUE(c.act(row, seen)) << "acted on: " << seen;
    }
}

TEST_F(ProfileListModuleTest, TheViewerIsOfferedWithEverySelectionWhateverTheOrder)
{
    Open();
    // Rows picked in turn, the same one twice, with and without idle ticks in between: the state
    // that stands once the selection is handled is always the same.
    struct Step
    {
        int64_t row;
        int idleTicks;
    };
    const Step steps[] = {{0, 0}, {1, 0}, {1, 0}, {2, 3}, {2, 0}, {2, 3}, {0, 1}, {3, 0}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(::testing::Message() << "row " << step.row << ", " << step.idleTicks << " idle ticks");
        std::vector<Received> sent = Choose(step.row);
        EXPECT_EQ(LastState(sent, MsgICCViewOpen), "1") << "as the selection is handled";
        for (int tick = 0; tick < step.idleTicks; ++tick)
            for (const Received& m : Send(MsgIdle))
                sent.push_back(m);
        EXPECT_EQ(LastState(sent, MsgICCViewOpen), "1") << "after the idle ticks";
    }
}

TEST_F(ProfileListModuleTest, OpenSaysSoWhenTheFileCannotBeOpened)
{
    Open();
    struct Case
    {
        const char* what;
        int answer;         // the opener's
        const char* remove; // a file gone before the user opens it
        int64_t row;
        const char* opened; // "" none
        const char* alert;  // "" none
    };
    const Case cases[] = {
        {"a program opens it", kPlatformShellOk, "", 1, "lab.icc", ""},
        {"no program for it", kPlatformShellNoAssociation, "", 1, "lab.icc",
         "The profile cannot be opened: no program was found to open lab.icc."},
        {"no opener at all", kPlatformShellOutOfResources, "", 3, "srgb.icc",
         "The profile cannot be opened: no program was found to open srgb.icc."},
        {"the file is gone", kPlatformShellOk, "gray.icc", 0, "",
         "\"gray.icc\" is no longer there: it was taken off the list."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Opened.clear();
        OpenAnswer = c.answer;
        if (*c.remove)
            fs::remove(File(c.remove));
        const std::vector<Received> alerts = WithCode(Own(MsgProfileMgrSelection, c.row, "", 1), MsgUIAlert);
        EXPECT_EQ(Opened, *c.opened ? std::vector<std::string>{File(c.opened)} : std::vector<std::string>{});
        if (*c.alert)
        {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].text, c.alert);
            EXPECT_EQ(alerts[0].target, 0) << "a message box of the application";
        }
        else
            EXPECT_TRUE(alerts.empty());
    }
}

// A file moved away, or cut short, after it was listed: whatever the user does with its row says
// that it is no longer there or can no longer be read, drops the row in its direct answer (not
// only when the folder's watch later notices), shows no figures and touches no other file.
TEST_F(ProfileListModuleTest, ARowWhoseFileIsGoneOrDamagedIsDroppedWithWordsAndNothingElse)
{
    Open();
    const fs::path away = root / "away";
    fs::create_directories(away);
    const std::string gone = File("gray.icc");
    const std::string bytes = ReadFile(gone);
    const std::vector<std::string> others = {"lab.icc", "Printer.icc", "srgb.icc"};
    struct Case
    {
        const char* what;
        bool selectedFirst; // the row is selected (and shown) before its file goes
        std::function<std::vector<Received>()> act;
    };
    const Case cases[] = {
        {"select", false, [&] { return Choose(0); }},
        {"open", false, [&] { return Own(MsgProfileMgrSelection, 0, "", 1); }},
        {"show file", false, [&] { return Own(MsgProfileMgrSelection, 0, "", 2); }},
        {"viewer", false, [&] { return Own(MsgICCViewOpen, 0, " 0"); }},
        {"delete", false, [&] { return Own(MsgProfileMgrDelete, 0, " 0"); }},
        {"duplicate", false,
         [&] // the file is looked at where it is copied, on a worker
         { return TickUntilSent(Own(MsgProfileMgrDuplicate, 0, " 0"), MsgUIAlert); }},
        {"reference by row", false, [&] { return Own(MsgProfileMgrReferenceProfile, 0); }},
        {"reference from the selection", true, [&] { return Own(MsgProfileMgrReferenceProfile, -1); }},
        {"edit the description", true, [&] { return Own(MsgProfileMgrHeaderField, 18, "New name"); }},
        {"gamut comparison", true, [&] { return Own(MsgGamutComparison, -1, "", -1); }},
    };
    struct Loss
    {
        const char* what;
        std::function<void()> lose;
        const char* alert; // how the alert starts
    };
    const Loss losses[] = {
        {"moved away", [&] { fs::rename(gone, away / "gray.icc"); },
         "\"gray.icc\" is no longer there: it was taken off the list."},
        {"cut short", [&] { fs::resize_file(gone, 100); },
         "\"gray.icc\" can no longer be read (the file is cut short: it holds 100 of the "},
    };
    for (const Loss& loss : losses)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(loss.what) + ", " + c.what);
            // Back in place and listed again (the folder's watch brings it), and nothing selected.
            fs::remove(away / "gray.icc");
            WriteFile(gone, bytes);
            for (UntilWalked tick(40); tick.More() && Count(Send(MsgProfileMgrSelection), 2) != 4;)
                Send(MsgIdle);
            ASSERT_EQ(Count(Send(MsgProfileMgrSelection), 2), 4);
            if (c.selectedFirst)
            {
                Choose(0);
                for (UntilWalked tick(5); tick.More();)
                    Send(MsgIdle);
            }
            Opened.clear();
            Revealed.clear();
            loss.lose();
            std::vector<Received> sent = c.act();
            EXPECT_EQ(Rows(sent), others) << "the row is dropped in the direct answer";
            for (UntilWalked tick(5); tick.More();)
                for (const Received& m : Send(MsgIdle))
                    sent.push_back(m);

            const std::vector<Received> alerts = WithCode(sent, MsgUIAlert);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].text.rfind(loss.alert, 0), 0u) << alerts[0].text;
            EXPECT_EQ(alerts[0].target, 0);
            EXPECT_EQ(Rows(sent), others) << "the row stays dropped";
            EXPECT_TRUE(WithCode(sent, MsgGamutComparison).empty()) << "no figures";
            EXPECT_TRUE(Opened.empty());
            EXPECT_TRUE(Revealed.empty());
            EXPECT_TRUE(WithCode(sent, MsgICCViewOpen).empty()) << "no viewer";
            if (c.selectedFirst)
            {
                EXPECT_EQ(LastState(sent, MsgICCViewOpen), "0") << "no viewer offered for what is not shown";
            }
            for (const Received& m : WithCode(sent, MsgProfileMgrHeaderField))
                if (m.value == 18 || m.value == 20)
                {
                    EXPECT_EQ(m.text, "") << "the details of the lost file go blank";
                }
            std::vector<std::string> left;
            for (const fs::directory_entry& entry : fs::directory_iterator(profiles))
                left.push_back(entry.path().filename().string());
            std::sort(left.begin(), left.end());
            const std::vector<std::string> expected =
                fs::exists(gone) ? std::vector<std::string>{"Printer.icc", "gray.icc", "lab.icc", "srgb.icc"}
                                 : std::vector<std::string>{"Printer.icc", "lab.icc", "srgb.icc"};
            EXPECT_EQ(left, expected) << "no other file";
        }
}

namespace
{
// What the list and its tabs show of the selected profile: the details' path and description,
// the row the library selects, the alerts, and the gamut tab's latest words and 3D points.
struct Shown
{
    std::string path, description, gamutStatus, points;
    std::string viewer; // the viewer command's latest state
    int64_t selectedRow = -1;
    bool pathSent = false, pointsSent = false;
    std::vector<std::string> alerts;

    void Take(const std::vector<Received>& sent)
    {
        for (const Received& m : sent)
        {
            if (m.code == MsgProfileMgrHeaderField && m.value == 20)
            {
                path = m.text;
                pathSent = true;
            }
            else if (m.code == MsgProfileMgrHeaderField && m.value == 18)
                description = m.text;
            else if (m.code == MsgProfileMgrSelection)
                selectedRow = m.value;
            else if (m.code == MsgProfileMgrRows && m.text.empty())
                selectedRow = -1; // rows sent again: selected only when the library says so again
            else if (m.code == MsgUIAlert)
                alerts.push_back(m.text);
            else if (m.code == MsgStatusText)
                gamutStatus = m.text;
            else if (m.code == Msg3DPointData)
            {
                points = m.text;
                pointsSent = true;
            }
            else if (m.code == MsgCommandState && m.value == MsgICCViewOpen)
                viewer = m.text;
        }
    }
};

// Cuts a file short in place as a program does (opened, written, closed), which the folder's
// watch reports.
void Truncate(const std::string& path, size_t size)
{
    WriteFile(path, ReadFile(path).substr(0, size));
}
} // namespace

// However the file of the shown profile changes from outside (the folder's watch reporting it),
// the details and the gamut tab follow: gone or damaged, they are cleared and the user is told
// why; replaced, they show the new file; renamed, the row stays selected under its new path.
TEST_F(ProfileListModuleTest, TheShownProfileFollowsWhatBecomesOfItsFileOutside)
{
    Open();
    const std::string shownPath = File("srgb.icc");
    const std::string renamed = File("a-renamed.icc");
    const std::string other = (root / "other.icc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(other));
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* alert; // the start of the one alert; "" for none
        std::string path;  // the details' path afterwards
        const char* description;
        int64_t row;             // the row selected afterwards; -1 none
        const char* gamutStatus; // the start of the gamut tab's words
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"removed",
         [&] { fs::remove(shownPath); },
         "\"srgb.icc\" is no longer there: it was taken off the list.",
         "",
         "",
         -1,
         "No gamut: the profile is no longer there.",
         {"gray.icc", "lab.icc", "Printer.icc"}},
        {"replaced by another profile",
         [&] { fs::copy_file(other, shownPath, fs::copy_options::overwrite_existing); },
         "",
         shownPath,
         "Test CMYK printer",
         3,
         "",
         {"gray.icc", "lab.icc", "Printer.icc", "srgb.icc"}},
        {"truncated",
         [&] { Truncate(shownPath, 300); },
         "\"srgb.icc\" can no longer be read (the file ",
         "",
         "",
         -1,
         "No gamut: the profile ",
         {"gray.icc", "lab.icc", "Printer.icc"}},
        {"renamed",
         [&] { fs::rename(shownPath, renamed); },
         "",
         renamed,
         "Test sRGB",
         0,
         "",
         {"a-renamed.icc", "gray.icc", "lab.icc", "Printer.icc"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The profile as it was, listed, selected and drawn on the Gamut tab.
        fs::remove(renamed);
        ASSERT_TRUE(icctest::WriteSRGB(shownPath));
        Shown shown;
        for (UntilWalked tick(400); tick.More() && Rows(Send(MsgProfileMgrSelection)).size() != 4;)
        {
            shown.Take(Send(MsgIdle));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        shown.Take(Choose(3));
        for (UntilWalked tick(400); tick.More() && !(shown.pointsSent && !shown.points.empty());)
        {
            shown.Take(Send(MsgIdle));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(shown.path, shownPath);
        ASSERT_FALSE(shown.points.empty());
        const std::string pointsBefore = shown.points;

        shown = Shown();
        std::vector<Received> sent;
        c.change();
        {
            // The files are looked at and read again on workers, never on the window's thread.
            tavik_test::FileCallCount count;
            // The file is looked at on a worker: the ticks go on until the page tells of what became
            // of it, and a few more, in which nothing else may come.
            const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
            for (int tick = 0; std::chrono::steady_clock::now() < hang; ++tick)
            {
                const std::vector<Received> step = Send(MsgIdle);
                sent.insert(sent.end(), step.begin(), step.end());
                shown.Take(step);
                const bool told = c.alert[0] == '\0'
                                      ? shown.path == c.path && shown.description == c.description
                                      : !shown.alerts.empty();
                const bool settled =
                    told && shown.pathSent && shown.pointsSent &&
                    (c.gamutStatus[0] == '\0' || shown.gamutStatus.rfind("No gamut", 0) == 0);
                if (settled && tick > 20)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // (The watch itself still asks whether the old name of a renamed file leads to it.)
            for (const std::string& call : count.Calls())
                if (call != "stat " + shownPath || c.path != renamed)
                {
                    EXPECT_EQ(call.find(profiles.string()), std::string::npos) << call;
                }
        }
        EXPECT_EQ(Rows(sent), c.rows);
        EXPECT_EQ(shown.path, c.path);
        EXPECT_EQ(shown.description, c.description);
        EXPECT_EQ(shown.selectedRow, c.row);
        if (c.alert[0] == '\0')
        {
            EXPECT_TRUE(shown.alerts.empty()) << (shown.alerts.empty() ? "" : shown.alerts[0]);
        }
        else
        {
            ASSERT_EQ(shown.alerts.size(), 1u);
            EXPECT_EQ(shown.alerts[0].rfind(c.alert, 0), 0u) << shown.alerts[0];
        }
        EXPECT_EQ(shown.gamutStatus.rfind(c.gamutStatus, 0), 0u) << shown.gamutStatus;
        EXPECT_EQ(shown.viewer, c.path.empty() ? "0" : "1")
            << "the viewer is offered for a shown profile only";
        if (c.path.empty())
        {
            EXPECT_TRUE(shown.points.empty()) << "no solid of a file that is not shown";
        }
        else if (c.path == shownPath)
        {
            EXPECT_NE(shown.points, pointsBefore) << "the solid of the new file";
        }
        if (c.row >= 0)
        {
            // The path the row stands for is the one the details show: acting on it acts on the file.
            const std::vector<Received> again = Choose(c.row);
            Shown reselected;
            reselected.Take(again);
            EXPECT_EQ(reselected.path, c.path);
            EXPECT_TRUE(reselected.alerts.empty());
        }
    }
}
