// Every save that a file dialog answers writes only what its user agreed to: a name that was free
// when the answer came is taken only while it is free, a file the user agreed to replace is
// replaced only while it is still that file. Another program writes at the last moment before the
// new file takes the name (held there by the platform's hook, so that the race is certain); the
// file it wrote stays, the user is told and asked again, and "Saved" is said only of a file
// written.
#include "AppLibTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "../support/FileCallCount.h"
#include "IccTestProfiles.h"
#include "TestImages.h"
#include "VDMessageCodes.h"
#include "platform/PlatformAtomicFile.h"
#include "profiles/IccViewerModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
enum class Writer
{
    DeviceLink,
    InkSaving,
    ColourMatch,
    ExportConfiguration,
    ViewerSaveAs,
};

// What comes between the user's answer and the write.
enum class Between
{
    NameTaken,    // the name was free; another program makes a file of it
    FileReplaced, // the user agreed to replace the file; another program replaces it
    NothingFree,  // nothing: the new file takes the free name
    NothingTaken, // nothing: the agreed file is replaced
};

const char kOthers[] = "another program's file\n";
const char kAgreed[] = "the file the user agreed to replace\n";

// The other program, at the moment the save is held: once per test.
std::atomic<int> gBetween{int(Between::NothingFree)};
std::atomic<bool> gDone{false};

void OtherProgram(const char* path)
{
    if (gDone.exchange(true))
        return;
    const Between between = Between(gBetween.load());
    if (between == Between::NameTaken)
        WriteFile(path, kOthers);
    else if (between == Between::FileReplaced)
    {
        // As editors save: beside the name, then renamed over it.
        const std::string beside = std::string(path) + ".other";
        WriteFile(beside, kOthers);
        std::rename(beside.c_str(), path);
    }
}

// The viewer's line at the end of its save.
bool IsViewerSaveOutcome(const Received& m)
{
    return m.code == MsgICCViewInfoText &&
           (m.text.rfind("Saved as ", 0) == 0 || m.text.rfind("Not saved: ", 0) == 0);
}

struct Row
{
    Writer writer;
    Between between;
};

std::string RowName(const Row& row)
{
    static const char* const writers[] = {"DeviceLink", "InkSaving", "ColourMatch", "ExportConfiguration",
                                          "ViewerSaveAs"};
    static const char* const betweens[] = {"NameTaken", "FileReplaced", "NothingFree", "NothingTaken"};
    return std::string(writers[int(row.writer)]) + "_" + betweens[int(row.between)];
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << RowName(row);
}

std::string Name(const ::testing::TestParamInfo<Row>& info)
{
    return RowName(info.param);
}

class AgreedSaveTest : public ProfileFolderTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        out = root / "out";
        fs::create_directories(out);
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "srgb.icc").string()));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "printer.icc").string()));
        gBetween = int(GetParam().between);
        gDone = false;
        previous = PlatformSetAgreedSaveHook(&OtherProgram);
        // The first dialog is answered with the path, any later one is cancelled.
        OnReceive() = [this](const Received& m)
        {
            if (m.code != MsgUISaveFile)
                return;
            requests.push_back(m);
            const bool first = requests.size() == 1;
            Send(MsgUIReply, m.value, first ? 1 : 0, first ? target.c_str() : "");
        };
        Start();
        for (UntilWalked tick(10); tick.More();)
            Send(MsgIdle);
    }

    void TearDown() override
    {
        PlatformSetAgreedSaveHook(previous);
        OnReceive() = nullptr;
        ProfileFolderTest::TearDown();
    }

    // Saves with the writer of the row to target; what the library said meanwhile.
    std::vector<Received> Save(Writer writer)
    {
        std::vector<Received> said;
        const auto add = [&said](const std::vector<Received>& more)
        { said.insert(said.end(), more.begin(), more.end()); };
        switch (writer)
        {
        case Writer::DeviceLink:
        case Writer::InkSaving:
        {
            const int64_t id =
                CreatedObject(writer == Writer::DeviceLink ? MsgDeviceLinkCreate : MsgSaveInkCreate);
            add(Send(MsgCalculateSave, id, 0, "race", 0));
            add(TickUntilNotBusy(id));
            break;
        }
        case Writer::ColourMatch:
        {
            const int64_t id = CreatedObject(MsgColorMatchCreate);
            for (UntilWalked tick(10); tick.More();)
                Send(MsgIdle);
            const std::string photo = (root / "photo.tif").string();
            EXPECT_TRUE(testimages::WriteRgbTiff(photo, 40, 30, testimages::SRGBProfileBytes(),
                                                 [](int, int, uint8_t(&rgb)[3])
                                                 { rgb[0] = 200, rgb[1] = rgb[2] = 40; }));
            std::vector<Received> loading = Send(MsgColorMatchSourceImage, id, 0, photo.c_str());
            TickWhile(loading, [](const Received& m) { return m.code == MsgImagePaneSize; });
            int64_t printer = -1;
            for (const Received& m : Send(MsgRefresh, id))
                if (m.code == MsgColorMatchTargetProfile && m.value == -5)
                {
                    std::istringstream lines(m.text);
                    std::string line;
                    for (int64_t i = 0; std::getline(lines, line); ++i)
                        if (line == "Test CMYK printer")
                            printer = i;
                }
            EXPECT_GE(printer, 0);
            Send(MsgColorMatchTargetProfile, id, printer);
            said = Send(MsgColorMatchLayerFile, id);
            TickWhile(said, [](const Received& m)
                      { return m.code == MsgCommandState && m.value == MsgColorMatchStop && m.text == "0"; });
            break;
        }
        case Writer::ExportConfiguration:
        {
            const int64_t id = CreatedObject(MsgDeviceLinkCreate);
            // Written on a worker: told on an idle tick after.
            said = Send(MsgProfileConfigurations, id, 0, "", 4);
            TickWhile(said, [](const Received& m)
                      { return m.code == MsgUIError || (m.code == MsgUIInfo && !m.text.empty()); });
            break;
        }
        case Writer::ViewerSaveAs:
        {
            const int64_t manager = CreatedObject(MsgProfileMgrCreate);
            for (UntilWalked tick(20); tick.More();)
                Send(MsgIdle);
            // The profile is read on a thread of its own: the viewer comes on a tick after.
            int64_t viewer = 0;
            for (const Received& m : TickUntilSent(Send(MsgICCViewOpen, manager, 0, " 0"), MsgICCViewOpen))
                if (m.code == MsgICCViewOpen && viewer == 0)
                    viewer = m.value;
            EXPECT_NE(viewer, 0);
            // The file is written on a worker: the viewer's line tells when it has ended.
            std::vector<Received> saving = Send(IccViewerModule::kSaveAsCommand, viewer);
            TickWhile(saving, [](const Received& m) { return IsViewerSaveOutcome(m); });
            add(saving);
            break;
        }
        }
        return said;
    }

    template <typename Awaited> void TickWhile(std::vector<Received>& messages, Awaited awaited)
    {
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (std::none_of(messages.begin(), messages.end(), awaited))
        {
            ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the save hangs";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto tick = Send(MsgIdle);
            messages.insert(messages.end(), tick.begin(), tick.end());
        }
    }

    // Whether the bytes are the writer's result.
    bool Written(Writer writer, const std::string& bytes) const
    {
        switch (writer)
        {
        case Writer::DeviceLink:
        case Writer::InkSaving:
            return bytes.size() > 128 && bytes.compare(36, 4, "acsp") == 0;
        case Writer::ColourMatch:
            return bytes.rfind("II*", 0) == 0 || bytes.rfind("MM", 0) == 0;
        case Writer::ExportConfiguration:
            return bytes.rfind("TavikConfiguration 1\n", 0) == 0;
        case Writer::ViewerSaveAs:
            return bytes == ReadFile(profiles / "srgb.icc") || bytes == ReadFile(profiles / "printer.icc");
        }
        return false;
    }

    static std::string Extension(Writer writer)
    {
        return writer == Writer::ColourMatch           ? ".tif"
               : writer == Writer::ExportConfiguration ? ".tcfg"
                                                       : ".icc";
    }

    // The texts the user was shown: notices, boxes and the viewer's line.
    static std::string Said(const std::vector<Received>& messages)
    {
        std::string text;
        for (const Received& m : messages)
            if (m.code == MsgUIInfo || m.code == MsgUIAlert || m.code == MsgUIError ||
                m.code == MsgUIMessageBox || m.code == MsgICCViewInfoText)
                text += m.text + "\n";
        return text;
    }

    fs::path out;
    std::string target;
    std::vector<Received> requests;
    PlatformAgreedSaveHook previous = nullptr;
};

TEST_P(AgreedSaveTest, OnlyWhatTheUserAgreedToIsWrittenElseTheUserIsAskedAgain)
{
    const Row row = GetParam();
    target = (out / ("race" + Extension(row.writer))).string();
    const bool taken = row.between == Between::FileReplaced || row.between == Between::NothingTaken;
    if (taken)
        WriteFile(target, kAgreed);

    std::vector<Received> messages;
    {
        // The answer is taken and the file written on a worker: a slow disk holds no window.
        tavik_test::FileCallCount calls;
        messages = Save(row.writer);
        for (const std::string& call : calls.Calls())
            EXPECT_EQ(call.find(target), std::string::npos) << call << " on the window's thread";
    }
    const std::string said = Said(messages);
    const std::string bytes = ReadFile(target);
    ASSERT_FALSE(requests.empty()) << said;
    EXPECT_TRUE(gDone) << "the save went by the hook";

    if (row.between == Between::NameTaken || row.between == Between::FileReplaced)
    {
        EXPECT_EQ(bytes, kOthers) << "the other program's file stays";
        const std::string why = row.between == Between::NameTaken
                                    ? target + " came meanwhile, after its name was chosen as a free one"
                                    : target + " changed meanwhile, after you agreed to replace it";
        EXPECT_NE(said.find(why), std::string::npos) << said;
        EXPECT_EQ(said.find("Saved"), std::string::npos) << said;
        // Asked again, with the name chosen in its folder.
        ASSERT_EQ(requests.size(), 2u) << said;
        EXPECT_NE(requests[1].text.find("\trace" + Extension(row.writer) + "\t"), std::string::npos)
            << requests[1].text;
        EXPECT_NE(requests[1].text.find(out.string()), std::string::npos) << requests[1].text;
    }
    else
    {
        EXPECT_TRUE(Written(row.writer, bytes)) << bytes.substr(0, 64);
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_NE(said.find(row.writer == Writer::ExportConfiguration ? "Exported" : "Saved"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("meanwhile"), std::string::npos) << said;
    }
    // Nothing else is left in the folder: no temporary file, nothing put aside.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"race" + Extension(row.writer)});
}

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (Writer writer : {Writer::DeviceLink, Writer::InkSaving, Writer::ColourMatch,
                          Writer::ExportConfiguration, Writer::ViewerSaveAs})
        for (Between between :
             {Between::NameTaken, Between::FileReplaced, Between::NothingFree, Between::NothingTaken})
            rows.push_back({writer, between});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Writers, AgreedSaveTest, ::testing::ValuesIn(Rows()), Name);

} // namespace
