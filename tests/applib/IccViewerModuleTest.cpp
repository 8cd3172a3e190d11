// The stand-in's profile viewer objects: the raw tag table of a profile written by LittleCMS, the
// pages they create and reuse, edits of text and hex dumps, and saving to a new file or over one the
// user agreed to replace.
#include "AppLibTestSupport.h"

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "../support/CpuTime.h"
#include "../support/FileCallCount.h"
#include "IccTestProfiles.h"
#include "TestImages.h"
#include "VDMessageCodes.h"
#include "icc/IccTagTable.h"
#include "profiles/IccViewerModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
class IccViewerModuleTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "srgb.icc").string()));
    }

    // Starts the library and the profile manager, and lets it find the profile.
    void StartManager()
    {
        Start();
        manager = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate).at(0).value;
        TickUntilWalked(20);
    }

    // StartManager, then a viewer opened on row 0.
    std::vector<Received> OpenViewer()
    {
        StartManager();
        // The profile is read on a thread of its own: the viewer comes on a tick after.
        std::vector<Received> opened = TickUntilSent(Send(MsgICCViewOpen, manager, 0, " 0"), MsgICCViewOpen);
        const std::vector<Received> announced = WithCode(opened, MsgICCViewOpen);
        if (announced.size() == 1)
            viewer = announced[0].value;
        return opened;
    }

    // The page id that the message of this code created in the replies (0: none).
    static int64_t NewPage(const std::vector<Received>& replies, int32_t code)
    {
        for (const Received& m : replies)
            if (m.code == code)
                return m.value;
        return 0;
    }

    size_t TagIndex(const char* signature) const
    {
        cmsHPROFILE profile = cmsOpenProfileFromFile((profiles / "srgb.icc").c_str(), "r");
        size_t found = size_t(-1);
        for (cmsInt32Number i = 0; i < cmsGetTagCount(profile); ++i)
        {
            const uint32_t sig = cmsGetTagSignature(profile, cmsUInt32Number(i));
            char text[5] = {char(sig >> 24), char(sig >> 16), char(sig >> 8), char(sig), 0};
            if (std::strcmp(text, signature) == 0)
                found = size_t(i);
        }
        cmsCloseProfile(profile);
        return found;
    }

    // The description of the profile in the file; empty when LittleCMS cannot open it.
    static std::string Description(const fs::path& file)
    {
        cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
        if (!profile)
            return std::string();
        char description[64] = {0};
        cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
        cmsCloseProfile(profile);
        return description;
    }

    // Whether the viewer's line has told how a save ended.
    static bool SaveTold(const std::vector<Received>& messages, int64_t viewer)
    {
        for (const Received& m : WithCode(messages, MsgICCViewInfoText, viewer))
            if (m.text.rfind("Saved as ", 0) == 0 || m.text.rfind("Not saved: ", 0) == 0)
                return true;
        return false;
    }

    // The save dialog's answer: the file is written on a worker, and the viewer told on a tick.
    std::vector<Received> AnswerSave(int64_t replyTo, const fs::path& path)
    {
        return TickUntil(Send(MsgUIReply, replyTo, 1, path.c_str()),
                         [this](const std::vector<Received>& all) { return SaveTold(all, viewer); });
    }

    int64_t manager = 0;
    int64_t viewer = 0;
};

TEST_F(IccViewerModuleTest, AViewerListsTheHeaderAndEveryTagOfTheProfile)
{
    const std::vector<Received> opened = OpenViewer();
    ASSERT_GT(viewer, int64_t(1) << 32);
    EXPECT_EQ(WithCode(opened, MsgICCViewOpen).at(0).target, 0);
    EXPECT_NE(WithCode(opened, MsgSetTitle, viewer).at(0).text.find("srgb.icc"), std::string::npos);
    EXPECT_FALSE(WithCode(opened, MsgViewerMenu, viewer).empty());

    cmsHPROFILE reference = cmsOpenProfileFromFile((profiles / "srgb.icc").c_str(), "r");
    const size_t tags = size_t(cmsGetTagCount(reference));
    cmsCloseProfile(reference);
    const std::vector<Received> rows = WithCode(opened, MsgICCViewTagRow, viewer);
    ASSERT_EQ(rows.size(), tags + 1);
    EXPECT_EQ(rows[0].text, "") << "the list is emptied first";
    const std::string desc = rows.at(TagIndex("desc") + 1).text;
    EXPECT_EQ(desc.substr(0, 5), "desc\t");
    EXPECT_NE(desc.find("Test sRGB"), std::string::npos) << desc;
    EXPECT_EQ(rows.at(TagIndex("rTRC") + 1).text.substr(0, 10), "rTRC\tpara\t");

    // The header page comes first, with the header's fields.
    const int64_t header = NewPage(opened, MsgICCViewHeaderPage);
    ASSERT_GT(header, int64_t(1) << 32);
    const std::string text = WithCode(opened, MsgICCViewHeaderText, header).at(0).text;
    EXPECT_NE(text.find("Device class:     mntr"), std::string::npos) << text;
    EXPECT_NE(text.find("Colour space:     RGB"), std::string::npos) << text;

    // Rows that name nothing open nothing; the count of viewers is bounded.
    std::vector<Received> none = Send(MsgICCViewOpen, manager, 0, " 5 -1 x");
    for (UntilWalked tick(5); tick.More();)
        for (const Received& m : Send(MsgIdle))
            none.push_back(m);
    EXPECT_TRUE(WithCode(none, MsgICCViewOpen).empty());
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += " 0";
    std::vector<Received> bounded = TickUntilSent(Send(MsgICCViewOpen, manager, 0, many.c_str()),
                                                  MsgICCViewOpen, IccViewerModule::kMaxViewersPerRequest);
    for (UntilWalked tick(5); tick.More();)
        for (const Received& m : Send(MsgIdle))
            bounded.push_back(m);
    EXPECT_EQ(WithCode(bounded, MsgICCViewOpen).size(), size_t(IccViewerModule::kMaxViewersPerRequest));
}

TEST_F(IccViewerModuleTest, TagsShowOnTheirPagesWhichAreMadeOnceAndShownAgain)
{
    OpenViewer();
    const int64_t trc = int64_t(TagIndex("rTRC"));
    const std::vector<Received> first = Send(MsgICCViewTagSelected, viewer, trc);
    const int64_t curvePage = NewPage(first, MsgICCViewNewCurvePage);
    ASSERT_NE(curvePage, 0);
    const std::string samples = WithCode(first, MsgICCViewCurve, curvePage).at(0).text;
    // sRGB's tone curve at 0.5 is 0.214: the middle of 256 samples lies close by.
    std::istringstream in(samples);
    int count = 0;
    in >> count;
    ASSERT_EQ(count, 256);
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    for (double& v : values)
        in >> v;
    EXPECT_NEAR(values[0], 0.0, 1e-4);
    EXPECT_NEAR(values[255], 1.0, 1e-4);
    EXPECT_NEAR(values[128], 0.2159, 2e-3); // sRGB at 128/255

    // Shown again: the same page, no new one.
    Send(MsgICCViewTagSelected, viewer, int64_t(TagIndex("desc")));
    const std::vector<Received> again = Send(MsgICCViewTagSelected, viewer, trc);
    EXPECT_EQ(NewPage(again, MsgICCViewNewCurvePage), 0);
    EXPECT_EQ(WithCode(again, MsgICCViewShowPage, viewer).at(0).value, curvePage);

    // The hex view: the tag's bytes, from its type signature on.
    const std::vector<Received> hex = Send(MsgICCViewChoiceSelect, viewer, IccViewerModule::HexView);
    const int64_t hexPage = NewPage(hex, MsgICCViewNewHexPage);
    ASSERT_NE(hexPage, 0);
    EXPECT_EQ(WithCode(hex, MsgICCViewHexText, hexPage).at(0).text.substr(0, 21), "00000000  70 61 72 61");

    // Out-of-range tag indexes show nothing.
    EXPECT_TRUE(Send(MsgICCViewTagSelected, viewer, 999).empty());
    EXPECT_TRUE(Send(MsgICCViewTagSelected, viewer, -5).empty());
}

// "Selected Tags": the library asks the window which rows are selected (4996, answered to the
// viewer) and names the tags of the answers with their sizes; answers outside the table or given
// twice do not count.
TEST_F(IccViewerModuleTest, TheSelectedTagsAreAskedFromTheWindowAndNamed)
{
    OpenViewer();
    ASSERT_NE(viewer, 0);
    const std::vector<Received> asked = Send(IccViewerModule::kSelectedTagsCommand, viewer);
    const std::vector<Received> request = WithCode(asked, MsgICCViewSelectedRows, viewer);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].value, viewer) << "the answers go to the viewer";
    ASSERT_FALSE(WithCode(asked, MsgICCViewInfoText, viewer).empty());
    EXPECT_EQ(WithCode(asked, MsgICCViewInfoText, viewer).back().text, "No tag is selected.");

    const int64_t desc = int64_t(TagIndex("desc")), wtpt = int64_t(TagIndex("wtpt"));
    cmsHPROFILE profile = cmsOpenProfileFromFile((profiles / "srgb.icc").c_str(), "r");
    ASSERT_TRUE(profile);
    const cmsUInt32Number descSize = cmsReadRawTag(profile, cmsSigProfileDescriptionTag, nullptr, 0);
    const cmsUInt32Number wtptSize = cmsReadRawTag(profile, cmsSigMediaWhitePointTag, nullptr, 0);
    cmsCloseProfile(profile);
    Send(MsgUIReply, viewer, desc);
    const std::vector<Received> two = Send(MsgUIReply, viewer, wtpt);
    ASSERT_FALSE(WithCode(two, MsgICCViewInfoText, viewer).empty());
    EXPECT_EQ(WithCode(two, MsgICCViewInfoText, viewer).back().text,
              "2 tags selected (desc, wtpt), " + std::to_string(descSize + wtptSize) + " bytes.");
    for (int64_t stray : {desc, int64_t(-1), int64_t(1) << 40})
        EXPECT_TRUE(WithCode(Send(MsgUIReply, viewer, stray), MsgICCViewInfoText, viewer).empty()) << stray;
    // Asked again, the count starts anew.
    Send(IccViewerModule::kSelectedTagsCommand, viewer);
    EXPECT_EQ(WithCode(Send(MsgUIReply, viewer, wtpt), MsgICCViewInfoText, viewer).back().text,
              "1 tag selected (wtpt), " + std::to_string(wtptSize) + " bytes.");
}

TEST_F(IccViewerModuleTest, OnlyTextAndHexPagesTakeACommitAndSaveAsWritesTheChosenFile)
{
    OpenViewer();
    const std::string original = ReadFile(profiles / "srgb.icc");
    const int64_t desc = int64_t(TagIndex("desc"));
    const int64_t textPage = NewPage(Send(MsgICCViewTagSelected, viewer, desc), MsgICCViewNewTextPage);
    ASSERT_NE(textPage, 0);
    // Commit: the library asks the page for its text.
    EXPECT_EQ(WithCode(Send(MsgICCViewCommit, viewer), MsgICCViewCommit, textPage).size(), 1u);
    const std::vector<Received> changed = Send(MsgICCViewDumpText, textPage, 0, "Edited sRGB");
    EXPECT_NE(WithCode(changed, MsgICCViewTagRow, viewer).at(size_t(desc) + 1).text.find("Edited sRGB"),
              std::string::npos);

    // Header and curve pages answer with a note.
    Send(MsgICCViewHeaderPage, viewer);
    EXPECT_EQ(WithCode(Send(MsgICCViewCommit, viewer), MsgICCViewInfoText, viewer).size(), 1u);
    Send(MsgICCViewTagSelected, viewer, int64_t(TagIndex("gTRC")));
    const std::vector<Received> curveCommit = Send(MsgICCViewCommit, viewer);
    EXPECT_EQ(WithCode(curveCommit, MsgICCViewInfoText, viewer).size(), 1u);
    EXPECT_TRUE(WithCode(curveCommit, MsgICCViewCommit).empty());

    // Save As asks for a path; a file the user agreed to replace in the dialog is replaced, and a
    // link to nowhere is followed as every save follows it.
    const std::vector<Received> asked = Send(IccViewerModule::kSaveAsCommand, viewer);
    ASSERT_EQ(WithCode(asked, MsgUISaveFile, viewer).size(), 1u);
    const int64_t replyTo = WithCode(asked, MsgUISaveFile, viewer)[0].value;
    const fs::path exists = root / "exists.icc";
    WriteFile(exists, "an older file");
    const std::vector<Received> replaced = AnswerSave(replyTo, exists);
    ASSERT_EQ(WithCode(replaced, MsgICCViewInfoText, viewer).size(), 1u);
    EXPECT_EQ(WithCode(replaced, MsgICCViewInfoText, viewer)[0].text, "Saved as " + exists.string());
    EXPECT_EQ(Description(exists), "Edited sRGB");
    fs::create_symlink(root / "where the link leads.icc", root / "dangling.icc");
    Send(IccViewerModule::kSaveAsCommand, viewer);
    AnswerSave(replyTo, root / "dangling.icc");
    EXPECT_EQ(Description(root / "where the link leads.icc"), "Edited sRGB");
    EXPECT_TRUE(fs::is_symlink(root / "dangling.icc"));
    Send(IccViewerModule::kSaveAsCommand, viewer);
    const fs::path saved = root / "edited.icc";
    AnswerSave(replyTo, saved);
    ASSERT_TRUE(fs::exists(saved)) << Trace();
    EXPECT_EQ(Description(saved), "Edited sRGB");
    EXPECT_EQ(ReadFile(profiles / "srgb.icc"), original) << "the profile that was read stays as it was";

    // Close: the window is told to close and the object goes.
    EXPECT_EQ(WithCode(Send(MsgCloseWindow, viewer), MsgCloseWindow, viewer).size(), 1u);
    const std::vector<Received> after = Send(MsgICCViewTagSelected, viewer, desc);
    EXPECT_TRUE(after.empty()) << after[0].code << " " << after[0].text;
}

// The answer to the save dialog looks at no file on the window's thread, whether the name is free
// or names a file the user agreed to replace; the viewer is told once the worker has written it.
TEST_F(IccViewerModuleTest, TheSaveDialogsAnswerWritesNothingOnTheWindowsThread)
{
    OpenViewer();
    const std::string original = ReadFile(profiles / "srgb.icc");
    WriteFile(root / "taken.icc", "an older file");
    for (const char* name : {"free.icc", "taken.icc"})
    {
        SCOPED_TRACE(name);
        const std::vector<Received> asked = Send(IccViewerModule::kSaveAsCommand, viewer);
        ASSERT_EQ(WithCode(asked, MsgUISaveFile, viewer).size(), 1u);
        const int64_t replyTo = WithCode(asked, MsgUISaveFile, viewer)[0].value;
        std::vector<Received> sent;
        {
            tavik_test::FileCallCount count;
            sent = Send(MsgUIReply, replyTo, 1, (root / name).c_str());
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
        }
        sent = TickUntil(sent, [this](const std::vector<Received>& all) { return SaveTold(all, viewer); });
        EXPECT_EQ(WithCode(sent, MsgICCViewInfoText, viewer).back().text,
                  "Saved as " + (root / name).string());
        EXPECT_EQ(ReadFile(root / name), original);
    }
}

// While the disk holds a save the window goes on: an edit made meanwhile is not in the file written
// (it holds the profile as it was at the answer), and a viewer closed meanwhile is told nothing.
TEST_F(IccViewerModuleTest, ASaveHeldByTheDiskWritesTheProfileAsItWasAnsweredAndTellsOnlyAnOpenViewer)
{
    OpenViewer();
    const int64_t desc = int64_t(TagIndex("desc"));
    const int64_t textPage = NewPage(Send(MsgICCViewTagSelected, viewer, desc), MsgICCViewNewTextPage);
    ASSERT_NE(textPage, 0);
    Send(MsgICCViewDumpText, textPage, 0, "Before the save");
    const int64_t replyTo =
        WithCode(Send(IccViewerModule::kSaveAsCommand, viewer), MsgUISaveFile, viewer).at(0).value;

    // An edit while the file is written.
    std::vector<Received> sent;
    {
        tavik_test::FileCallHold disk("held.icc");
        sent = Send(MsgUIReply, replyTo, 1, (root / "held.icc").c_str());
        ASSERT_TRUE(disk.WaitHeld());
        for (const Received& m : Send(MsgICCViewDumpText, textPage, 0, "After the answer"))
            sent.push_back(m);
        for (const Received& m : Send(MsgIdle))
            sent.push_back(m);
        EXPECT_FALSE(SaveTold(sent, viewer)) << "told before the file was written";
    }
    sent = TickUntil(sent, [this](const std::vector<Received>& all) { return SaveTold(all, viewer); });
    EXPECT_EQ(WithCode(sent, MsgICCViewInfoText, viewer).back().text,
              "Saved as " + (root / "held.icc").string());
    EXPECT_EQ(Description(root / "held.icc"), "Before the save");

    // The viewer closed while the file is written: the file is written, the viewer told nothing.
    Send(IccViewerModule::kSaveAsCommand, viewer);
    std::vector<Received> closed;
    {
        tavik_test::FileCallHold disk("closed.icc");
        Send(MsgUIReply, replyTo, 1, (root / "closed.icc").c_str());
        ASSERT_TRUE(disk.WaitHeld());
        closed = Send(MsgCloseWindow, viewer);
        EXPECT_EQ(WithCode(closed, MsgCloseWindow, viewer).size(), 1u);
    }
    const std::vector<Received> after =
        TickUntil({}, [this](const std::vector<Received>&)
                  { return Trace().find("save of a closed viewer ended") != std::string::npos; });
    EXPECT_EQ(Description(root / "closed.icc"), "After the answer");
    for (const Received& m : after)
        EXPECT_NE(m.target, viewer) << m.code << " " << m.text;
}

// The library's end does not wait for a save held by the disk; the save, once the disk answers,
// writes nothing and leaves no temporary file.
TEST_F(IccViewerModuleTest, AStopDuringASaveEndsTheLibraryAtOnceAndTheSaveLeavesNothing)
{
    OpenViewer();
    const int64_t replyTo =
        WithCode(Send(IccViewerModule::kSaveAsCommand, viewer), MsgUISaveFile, viewer).at(0).value;
    const fs::path out = root / "out";
    fs::create_directories(out);
    {
        tavik_test::FileCallHold disk("stopped.icc");
        Send(MsgUIReply, replyTo, 1, (out / "stopped.icc").c_str());
        ASSERT_TRUE(disk.WaitHeld());
        Stop(); // as the program's end after TERM stops the library
        EXPECT_EQ(disk.Passed(), 0) << "the stop waited for the save";
    }
    ASSERT_TRUE(WaitForWorkLeftRunning());
    EXPECT_TRUE(fs::is_empty(out));
}

namespace
{
// Holds the viewer's reads made on other threads until released, and counts those made on the
// thread that asked (which it never holds: that would hang the asking call).
class HeldReads
{
public:
    HeldReads() : asking(std::this_thread::get_id())
    {
        previous = IccViewerModule::SetReadHook(&Hook);
        Held() = this;
    }
    ~HeldReads()
    {
        Release();
        // The reading thread ends before the hook it runs is gone.
        WaitFor([this] { return left == entered; });
        IccViewerModule::SetReadHook(previous);
        Held() = nullptr;
    }
    void Release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    // Until n reads have come to the hook, or have left it; false after the hang limit.
    bool WaitEntered(int n)
    {
        return WaitFor([&] { return entered >= n; });
    }
    bool WaitLeft(int n)
    {
        return WaitFor([&] { return left >= n; });
    }
    int Left()
    {
        std::lock_guard<std::mutex> guard(lock);
        return left;
    }

    int onAskingThread = 0;

private:
    // condition is checked under the lock.
    bool WaitFor(const std::function<bool()>& condition)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, tavik_test::kHangLimit, condition);
    }
    static HeldReads*& Held()
    {
        static HeldReads* held = nullptr;
        return held;
    }
    static void Hook(const std::string&)
    {
        HeldReads& held = *Held();
        if (std::this_thread::get_id() == held.asking)
        {
            ++held.onAskingThread;
            return;
        }
        std::unique_lock<std::mutex> guard(held.lock);
        ++held.entered;
        held.changed.notify_all();
        held.changed.wait_for(guard, tavik_test::kHangLimit, [&] { return held.released; });
        ++held.left;
        held.changed.notify_all();
    }

    const std::thread::id asking;
    IccViewerModule::ReadHook previous = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    int entered = 0, left = 0;
};
} // namespace

TEST_F(IccViewerModuleTest, TheProfileIsReadOffTheAskingThreadAndTheViewerComesOnceItIsRead)
{
    HeldReads held;
    StartManager();
    std::vector<Received> sent = Send(MsgICCViewOpen, manager, 0, " 0");
    EXPECT_EQ(held.onAskingThread, 0) << "read on the window's thread";
    ASSERT_TRUE(held.WaitEntered(1));
    // The read is held: the window's ticks go on, and no viewer comes before the profile is read.
    for (UntilWalked tick(5); tick.More();)
        for (const Received& m : Send(MsgIdle))
            sent.push_back(m);
    EXPECT_TRUE(WithCode(sent, MsgICCViewOpen).empty());
    held.Release();
    sent = TickUntilSent(sent, MsgICCViewOpen);
    ASSERT_EQ(WithCode(sent, MsgICCViewOpen).size(), 1u);
    viewer = WithCode(sent, MsgICCViewOpen)[0].value;
    EXPECT_GT(WithCode(sent, MsgICCViewTagRow, viewer).size(), 5u) << "the tags of the profile read";
    EXPECT_NE(WithCode(sent, MsgSetTitle, viewer).at(0).text.find("srgb.icc"), std::string::npos);
}

TEST_F(IccViewerModuleTest, AStopWhileAProfileIsReadEndsTheLibraryWithoutWaitingForTheRead)
{
    HeldReads held;
    StartManager();
    Send(MsgICCViewOpen, manager, 0, " 0");
    ASSERT_TRUE(held.WaitEntered(1));
    Stop(); // as the program's end after TERM stops the library
    EXPECT_EQ(held.Left(), 0) << "the stop waited for the read";
    // The read ends by itself once the disk answers, and nothing is told of it.
    held.Release();
    ASSERT_TRUE(held.WaitLeft(1));
}

// A large profile costs the window nothing once it is read: its rows and texts are made with the
// read, and a tag's page reads only that tag, never a copy of the whole file.
TEST_F(IccViewerModuleTest, ALargeProfileIsShownAndItsTagsChosenWithLittleWorkOnTheAskingThread)
{
    {
        std::ifstream in(profiles / "srgb.icc", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        IccRawProfile small;
        ASSERT_TRUE(ParseIccRawProfile(bytes, small, nullptr));
        std::vector<uint8_t> blob(size_t(60) << 20, 0x5A);
        std::memcpy(blob.data(), "zzzz\0\0\0\0", 8);
        std::vector<uint8_t> large;
        ASSERT_TRUE(IccRebuildWithTags(small, {{IccSignature('z', 'z', 'z', 'z'), blob}}, large));
        std::ofstream(profiles / "srgb.icc", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(large.data()), std::streamsize(large.size()));
    }
    StartManager();
    std::vector<Received> sent = Send(MsgICCViewOpen, manager, 0, " 0");
    std::chrono::nanoseconds shown{0};
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (WithCode(sent, MsgICCViewOpen).empty() && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::vector<Received> tick;
        const std::chrono::nanoseconds cpu = tavik_test::CpuTimeOf([&] { tick = Send(MsgIdle); });
        if (!WithCode(tick, MsgICCViewOpen).empty())
            shown = cpu;
        sent.insert(sent.end(), tick.begin(), tick.end());
    }
    ASSERT_EQ(WithCode(sent, MsgICCViewOpen).size(), 1u);
    viewer = WithCode(sent, MsgICCViewOpen)[0].value;
    const std::vector<Received> rows = WithCode(sent, MsgICCViewTagRow, viewer);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows.back().text.substr(0, 19), "zzzz\tzzzz\t62914560\t");
    EXPECT_NE(rows.at(TagIndex("desc") + 1).text.find("Test sRGB"), std::string::npos);

    // Choosing tags: a text, an XYZ value and a curve, each read from the large profile.
    std::chrono::nanoseconds chosen{0};
    std::vector<Received> pages;
    for (const char* tag : {"desc", "wtpt", "rTRC"})
        chosen += tavik_test::CpuTimeOf(
            [&]
            {
                for (const Received& m : Send(MsgICCViewTagSelected, viewer, int64_t(TagIndex(tag))))
                    pages.push_back(m);
            });
    ASSERT_EQ(WithCode(pages, MsgICCViewDumpText).size(), 2u);
    EXPECT_EQ(WithCode(pages, MsgICCViewDumpText)[0].text, "Test sRGB");
    EXPECT_EQ(WithCode(pages, MsgICCViewDumpText)[1].text.substr(0, 9), "X 0.9642\n");
    EXPECT_EQ(WithCode(pages, MsgICCViewCurve).at(0).text.substr(0, 4), "256 ");
    // Copying the file even once takes longer than this on any machine.
    EXPECT_LT(shown + chosen, std::chrono::milliseconds(20))
        << "shown " << tavik_test::Seconds(shown) << " s, chosen " << tavik_test::Seconds(chosen) << " s";
}

TEST(IccTagTableTest, HexDumpsReadBackAndAreCappedWithAMoreBytesLine)
{
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ParseIccHexDump(IccHexDump(bytes.data(), bytes.size(), 1 << 16), back));
    EXPECT_EQ(back, bytes);

    std::vector<uint8_t> large(70000, 0x41);
    const std::string capped = IccHexDump(large.data(), large.size(), IccViewerModule::kHexDumpLimit);
    EXPECT_NE(capped.find("... 4464 more bytes"), std::string::npos);
    EXPECT_FALSE(ParseIccHexDump(capped, back)) << "a shortened dump stands for no tag";

    const char* bad[] = {"0000000  41", "00000000  4G", "hello"};
    for (const char* text : bad)
        EXPECT_FALSE(ParseIccHexDump(text, back)) << text;
}

TEST(IccTagTableTest, ATagTableBeyondTheFileIsRefusedAndATagOutsideItIsListedAsSuch)
{
    const std::vector<uint8_t> bytes = testimages::SRGBProfileBytes();

    std::vector<uint8_t> huge = bytes;
    huge[128] = 0x7F; // a tag count of about two thousand million
    IccRawProfile profile;
    std::string reason;
    EXPECT_FALSE(ParseIccRawProfile(huge, profile, &reason));

    std::vector<uint8_t> outside = bytes;
    outside[132 + 4] = 0x7F; // the first tag's offset far beyond the end
    ASSERT_TRUE(ParseIccRawProfile(outside, profile, &reason)) << reason;
    EXPECT_NE(IccTagRow(profile, 0).find("outside the file"), std::string::npos);
    EXPECT_EQ(IccCurveSamples(profile, 0, 4096), "");
}
} // namespace
