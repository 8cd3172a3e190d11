// Calculate and save through the library's entry points, as the pages and the save dialog drive
// it: busy state, the save request, progress on idle ticks, the profile written under the chosen
// name (read back with LittleCMS), and what happens when the dialog is cancelled or the file
// cannot be written.
#include "AppLibTestSupport.h"
#include "../support/SmallDisk.h"

#include "../support/CpuTime.h"
#include "../support/FileCallCount.h"
#include "IccTestProfiles.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <lcms2.h>

#include "colourmath/StandInProfile.h"
#include "icc/IccHeader.h"
#include "workflowengine/WorkflowSaveJob.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
struct Kind
{
    const char* name;
    int32_t createCode;
    int32_t saveCode; // also the code of its availability
    int64_t saveValue;
    uint32_t deviceClass;
    // What the object needs before it calculates: nothing, measurement data (printer profile,
    // linearisation), or the source chosen on the first page (edited link).
    enum class Needs
    {
        Nothing,
        Data,
        Source
    } needs;
};
const Kind kKinds[] = {
    {"device link", MsgDeviceLinkCreate, MsgCalculateSave, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Nothing},
    {"printer profile", MsgPrinterProfileCreate, MsgCalculateSave, 0, IccSignature('p', 'r', 't', 'r'),
     Kind::Needs::Data},
    {"edited link", MsgEditLinkCreate, MsgEditLinkSave, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Source},
    {"ink-saving link", MsgSaveInkCreate, MsgCalculateSave, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Nothing},
    {"linearized link", MsgLinearizeCreate, MsgLinearizeCalculateSave, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Data},
};

class WorkflowSaveTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        homeDir = root / "home";
        outDir = root / "out";
        fs::create_directories(homeDir);
        fs::create_directories(outDir);
        homeScope.emplace("HOME", homeDir.string());
        configScope.emplace("XDG_CONFIG_HOME", (root / "xdg").string());
        OnReceive() = [this](const Received& m)
        {
            if (m.code != MsgUISaveFile)
                return;
            requests.push_back(m);
            if (answer)
                Send(MsgUIReply, int64_t(int32_t(m.value)), answerValue, answerPath.c_str());
        };
        Start();
        // The start announcements of the other objects come on the first ticks.
        for (int i = 0; i < 3; ++i)
            Send(MsgIdle);
    }

    void TearDown() override
    {
        AppLibTest::TearDown();
        configScope.reset();
        homeScope.reset();
    }

    // A small CMYK measurement file loaded into the printer object.
    void LoadMeasurements(int64_t id, int32_t loadCode = MsgProfileMeasurementFile,
                          int32_t saveCode = MsgCalculateSave)
    {
        const fs::path file = root / "chart.txt";
        std::ofstream(file) << "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                               "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0 95 0 -2\n2 0 0 0 100 18 0 0\nEND_DATA\n";
        EXPECT_TRUE(Has(Send(loadCode, id, 0, file.c_str()), MsgCommandState, saveCode, "1", 0));
    }

    // Gives the object what it needs to calculate its result.
    void Prepare(const Kind& kind, int64_t id)
    {
        if (kind.needs == Kind::Needs::Data)
        {
            LoadMeasurements(id,
                             kind.createCode == MsgLinearizeCreate ? MsgLinearizeFileOrName
                                                                   : MsgProfileMeasurementFile,
                             kind.saveCode);
        }
        else if (kind.needs == Kind::Needs::Source)
        {
            EXPECT_TRUE(Has(Send(MsgWindowCommand, id, 7, "CMYK"), MsgCommandState, kind.saveCode, "1", 0));
        }
    }

    int64_t Create(int32_t code)
    {
        for (const Received& m : Send(code))
            if (m.code == code)
                return m.value;
        return 0;
    }

    // What the object sent on the ticks until it was no longer busy.
    std::vector<Received> RunTicks(int64_t id)
    {
        std::vector<Received> sent;
        for (const Received& m : TickUntilNotBusy(id))
            if (m.target == id)
                sent.push_back(m);
        return sent;
    }

    static std::vector<Received> WithCode(const std::vector<Received>& messages, int32_t code)
    {
        std::vector<Received> found;
        for (const Received& m : messages)
            if (m.code == code)
                found.push_back(m);
        return found;
    }

    static bool Has(const std::vector<Received>& messages, int32_t code, int64_t value, const char* text,
                    int64_t value2)
    {
        for (const Received& m : messages)
            if (m.code == code && m.value == value && m.text == text && m.value2 == value2)
                return true;
        return false;
    }

    static std::vector<std::string> FilesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The index of the profile called description in the device-link object's lists.
    int64_t ListIndex(int64_t id, const std::string& description) { return ListIndexOf(id, description); }

    std::optional<tavik_test::EnvironmentScope> homeScope, configScope;
    fs::path homeDir, outDir;
    std::vector<Received> requests;
    bool answer = true;
    int64_t answerValue = 1;
    std::string answerPath;
};

std::string Description(cmsHPROFILE profile)
{
    char text[512] = {0};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

TEST_F(WorkflowSaveTest, EveryWorkflowRefreshesWithItsSetsAndEndsWithTheBusyState)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        const int64_t id = Create(kind.createCode);
        ASSERT_GT(id, int64_t(1) << 32);
        const std::vector<Received> refresh = Send(MsgRefresh, id);
        ASSERT_FALSE(refresh.empty());
        for (const Received& m : refresh)
            EXPECT_EQ(m.target, id);
        const std::vector<Received> sets = WithCode(refresh, MsgProfileConfigurations);
        ASSERT_EQ(sets.size(), 7u);
        EXPECT_EQ(sets.front().value2, -2);
        EXPECT_EQ(sets[1].text, "--[Factory]");
        EXPECT_TRUE(Has(sets, MsgProfileConfigurations, 1, "Default", -1));
        EXPECT_TRUE(Has(sets, MsgProfileConfigurations, 2, "Photo", -1));
        EXPECT_TRUE(Has(sets, MsgProfileConfigurations, 100, "My Setting", -1));
        EXPECT_TRUE(Has(sets, MsgProfileConfigurations, 1, "", 0));
        // Without measurement data there is nothing to calculate a printer profile from.
        EXPECT_TRUE(Has(refresh, MsgCommandState, kind.saveCode, kind.needs == Kind::Needs::Nothing ? "1" : "0", 0));
        EXPECT_EQ(refresh.back().code, MsgCommandState);
        EXPECT_EQ(refresh.back().value, MsgProfileConfigurations);
        EXPECT_EQ(refresh.back().value2, -2);
        EXPECT_EQ(refresh.back().text, "1");
    }
    // A refresh for everybody is no object's.
    EXPECT_TRUE(Send(MsgRefresh, 0).empty());
}

// Every save page's report box: ticked, the saved result is followed by a word that no report
// was made (the stand-in makes none); shown but not ticked, nothing is said.
TEST_F(WorkflowSaveTest, ATickedReportBoxIsAnsweredOnEverySavePage)
{
    const char* const kNoReport = "No report was made: the stand-in library makes profiles only, no reports.";
    const struct
    {
        int64_t ticked;    // the flags with the page's profile report box ticked
        int64_t notTicked; // the same box shown, not ticked
    } kFlags[] = {{2 | 8, 2}, {0x2 | 0x8, 0x2}, {2 | 8, 2}, {2 | 8, 2}, {2 | 8, 2}};
    static_assert(sizeof kFlags / sizeof kFlags[0] == sizeof kKinds / sizeof kKinds[0], "one row per kind");
    for (size_t k = 0; k < sizeof kKinds / sizeof kKinds[0]; ++k)
    {
        const Kind& kind = kKinds[k];
        for (const bool ticked : {true, false})
        {
            SCOPED_TRACE(std::string(kind.name) + (ticked ? ", ticked" : ", not ticked"));
            const int64_t id = Create(kind.createCode);
            answerPath = (outDir / (std::string(kind.name) + (ticked ? "-r.icc" : ".icc"))).string();
            Prepare(kind, id);
            std::vector<Received> sent = Send(kind.saveCode, id, kind.saveValue, "Report",
                                              ticked ? kFlags[k].ticked : kFlags[k].notTicked);
            const std::vector<Received> ticks = RunTicks(id);
            sent.insert(sent.end(), ticks.begin(), ticks.end());
            EXPECT_TRUE(fs::is_regular_file(answerPath));
            const std::vector<Received> alerts = WithCode(sent, MsgUIAlert);
            const bool said = std::any_of(alerts.begin(), alerts.end(),
                                          [&](const Received& m) { return m.text == kNoReport; });
            EXPECT_EQ(said, ticked);
            // The outcome stays the last word, as the status line shows it.
            std::string last;
            for (const Received& m : sent)
                if ((m.code == MsgUIInfo || m.code == MsgUIAlert || m.code == MsgUIError) && m.value == 0)
                    last = m.text;
            EXPECT_EQ(last.rfind("Saved ", 0), 0u) << last;
        }
    }
}

TEST_F(WorkflowSaveTest, SavingWritesTheWorkflowsProfileUnderTheChosenName)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        requests.clear();
        const int64_t id = Create(kind.createCode);
        answerPath = (outDir / (std::string(kind.name) + ".icc")).string();
        Prepare(kind, id);

        const std::vector<Received> started = Send(kind.saveCode, id, kind.saveValue, "My Result", 3);
        EXPECT_TRUE(Has(started, MsgCommandState, MsgProfileConfigurations, "0", -2));
        EXPECT_TRUE(Has(started, MsgCommandState, kind.saveCode, "0", 0));
        EXPECT_TRUE(requests.empty()); // the request waits for a tick

        const std::vector<Received> ticks = RunTicks(id);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, id);
        EXPECT_GT(requests[0].value, 0);
        EXPECT_LE(requests[0].value, INT32_MAX);
        // The first profile and the first link go to the user's profile folder, the next link
        // where the last one went.
        const bool firstOfItsKind = kind.createCode == MsgDeviceLinkCreate || kind.createCode == MsgPrinterProfileCreate;
        EXPECT_EQ(requests[0].text, "\tMy Result.icc\tICC profiles|*.icc;*.icm|All files|*\t" +
                                        (firstOfItsKind ? (dataHome / "icc").string() : outDir.string()));

        // The progress, an empty notice that takes it away, then the outcome.
        const std::vector<Received> infos = WithCode(ticks, MsgUIInfo);
        ASSERT_GE(infos.size(), 3u);
        for (size_t i = 0; i + 2 < infos.size(); ++i)
        {
            EXPECT_EQ(infos[i].value, 0);
            EXPECT_EQ(infos[i].value2, WorkflowSaveJob::kBusyPriority);
            EXPECT_EQ(infos[i].text.rfind("Calculating the " + std::string(kind.name) + " \"My Result\": ", 0), 0u)
                << infos[i].text;
        }
        const Received& cleared = infos[infos.size() - 2];
        EXPECT_EQ(cleared.text, "");
        EXPECT_EQ(cleared.value, 0);
        EXPECT_EQ(infos.back().text, "Saved " + answerPath);
        EXPECT_EQ(infos.back().value, 0);
        EXPECT_EQ(infos.back().value2, 0);
        EXPECT_TRUE(WithCode(ticks, MsgUIError).empty());
        EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileConfigurations, "1", -2));
        EXPECT_TRUE(Has(ticks, MsgCommandState, kind.saveCode, "1", 0));

        // Our header reader and LittleCMS agree on what was written.
        IccHeader header;
        std::string reason;
        ASSERT_TRUE(ReadIccHeader(answerPath, header, &reason)) << reason;
        EXPECT_EQ(header.deviceClass, kind.deviceClass);
        EXPECT_EQ(header.size, fs::file_size(answerPath));
        cmsHPROFILE profile = cmsOpenProfileFromFile(answerPath.c_str(), "r");
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(uint32_t(cmsGetDeviceClass(profile)), kind.deviceClass);
        EXPECT_EQ(uint32_t(cmsGetColorSpace(profile)), IccSignature('C', 'M', 'Y', 'K'));
        EXPECT_LT(cmsGetProfileVersion(profile), 3.0);
        const std::string description = Description(profile);
        EXPECT_NE(description.find("My Result"), std::string::npos) << description;
        // Who made it; only the linearised link is made from the measurements.
        EXPECT_NE(description.find(kind.createCode == MsgLinearizeCreate ? "stand-in application library"
                                                                          : kStandInProfileMark),
                  std::string::npos)
            << description;
        EXPECT_TRUE(cmsIsTag(profile, cmsSigAToB0Tag));
        // A printer profile converts both ways through the PCS.
        if (kind.deviceClass == IccSignature('p', 'r', 't', 'r'))
        {
            EXPECT_EQ(uint32_t(cmsGetPCS(profile)), IccSignature('L', 'a', 'b', ' '));
            EXPECT_TRUE(cmsIsCLUT(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT));
        }
        cmsCloseProfile(profile);
        EXPECT_EQ(fs::status(answerPath).permissions() & fs::perms::others_read, fs::perms::others_read);
    }
    // Nothing but the profiles: no temporary files stay behind.
    EXPECT_EQ(FilesIn(outDir).size(), std::size(kKinds));
}

// A fresh configuration proposes the user's profile folder, made for it, which the profile store
// walks; after a save elsewhere that folder is proposed, for that kind of file only, and walked
// from then on, also after a restart; a folder that is gone is proposed no more.
TEST_F(WorkflowSaveTest, TheSaveDialogProposesTheProfileFolderThenTheFolderLastSavedTo)
{
    const fs::path own = dataHome / "icc";
    const fs::path walked = root / "walked";
    fs::create_directories(walked);
    const tavik_test::EnvironmentScope walkedFolders("TAVIK_PROFILE_DIRS", walked.string());
    Restart();
    auto proposed = [&](int32_t createCode)
    {
        requests.clear();
        answer = false;
        const int64_t id = Create(createCode);
        Prepare(createCode == MsgDeviceLinkCreate ? kKinds[0] : kKinds[1], id);
        Send(MsgCalculateSave, id, 0, "Result", 3);
        RunTicks(id);
        answer = true;
        const size_t tab = requests.empty() ? std::string::npos : requests[0].text.rfind('\t');
        return tab == std::string::npos ? std::string("(no request)") : requests[0].text.substr(tab + 1);
    };
    auto save = [&](int32_t createCode, const fs::path& path)
    {
        answerPath = path.string();
        const int64_t id = Create(createCode);
        Prepare(createCode == MsgDeviceLinkCreate ? kKinds[0] : kKinds[1], id);
        Send(MsgCalculateSave, id, 0, path.stem().c_str(), 3);
        RunTicks(id);
        EXPECT_TRUE(fs::exists(path)) << path;
    };
    // The profile manager's list: the file names of its rows.
    auto listed = [&]
    {
        const int64_t manager = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate).at(0).value;
        EXPECT_NE(manager, 0);
        TickUntilWalked(20);
        std::vector<std::string> names;
        for (const Received& r : WithCode(Send(MsgProfileMgrSelection, 0), MsgProfileMgrRows))
            if (!r.text.empty())
                names.push_back(r.text.substr(0, r.text.find('\t')));
        return names;
    };

    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(proposed(MsgDeviceLinkCreate), own.string());
    EXPECT_TRUE(fs::is_directory(own));

    // Saved where proposed: proposed there again, and the folder is walked.
    save(MsgDeviceLinkCreate, own / "first link.icc");
    EXPECT_EQ(proposed(MsgDeviceLinkCreate), own.string());
    const std::vector<std::string> first = listed();
    EXPECT_NE(std::find(first.begin(), first.end(), "first link.icc"), first.end());

    // Saved elsewhere: that folder is proposed for links, not for profiles, and the link is listed.
    save(MsgDeviceLinkCreate, outDir / "elsewhere.icc");
    EXPECT_EQ(proposed(MsgDeviceLinkCreate), outDir.string());
    EXPECT_EQ(proposed(MsgPrinterProfileCreate), own.string());
    const std::vector<std::string> after = listed();
    EXPECT_NE(std::find(after.begin(), after.end(), "elsewhere.icc"), after.end());

    // The next session walks it too and proposes it again.
    Restart();
    for (int i = 0; i < 3; ++i)
        Send(MsgIdle);
    const std::vector<std::string> restarted = listed();
    EXPECT_NE(std::find(restarted.begin(), restarted.end(), "elsewhere.icc"), restarted.end());
    EXPECT_EQ(proposed(MsgDeviceLinkCreate), outDir.string());

    // A folder that is gone is not proposed.
    fs::remove_all(outDir);
    EXPECT_EQ(proposed(MsgDeviceLinkCreate), own.string());
}

// A folder saved to outside the walked ones is walked in the next session whichever list asks for
// the machine's profiles first: each list holds the profile and the link saved there.
TEST_F(WorkflowSaveTest, FilesSavedElsewhereAreInEveryListOpenedFirstAfterARestart)
{
    const fs::path walked = root / "walked";
    fs::create_directories(walked);
    const tavik_test::EnvironmentScope walkedFolders("TAVIK_PROFILE_DIRS", walked.string());
    Restart();
    for (const Kind& kind : {kKinds[1], kKinds[0]})
    {
        const fs::path path = outDir / (std::string("Outside ") + kind.name + ".icc");
        answerPath = path.string();
        const int64_t id = Create(kind.createCode);
        Prepare(kind, id);
        Send(MsgCalculateSave, id, 0, path.stem().c_str(), 3);
        RunTicks(id);
        ASSERT_TRUE(fs::exists(path)) << path;
    }

    const struct
    {
        const char* list;
        int32_t createCode;
        int32_t askCode; // sent to the object as its page asks for the lists; 0: none
        const char* expected;
    } lists[] = {
        {"profile manager", MsgProfileMgrCreate, 0, "Outside printer profile"},
        {"device link source and destination", MsgDeviceLinkCreate, MsgRefresh, "Outside printer profile"},
        {"recalculate", MsgDLUpdaterCreate, MsgDLUpdaterLists, "Outside printer profile"},
        {"iteration", MsgDLIterationCreate, 0, "Outside device link"},
        {"colour match", MsgColorMatchCreate, 0, "Outside printer profile"},
        {"ink saving", MsgSaveInkCreate, MsgRefresh, "Outside printer profile"},
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.list);
        Restart();
        std::vector<Received> sent;
        int64_t id = 0;
        for (const Received& m : Send(list.createCode))
            if (m.code == list.createCode)
                id = m.value;
        ASSERT_NE(id, 0);
        if (list.askCode != 0)
            sent = Send(list.askCode, id);
        // The walk goes on in idle ticks; the list is sent again when it has found more.
        const auto listed = [&](const std::vector<Received>& all)
        {
            return std::any_of(all.begin(), all.end(), [&](const Received& m)
                               { return m.target == id && m.text.find(list.expected) != std::string::npos; });
        };
        EXPECT_TRUE(listed(TickUntil(sent, listed))) << list.expected;
    }
}

// The link is written and the window is told on the next tick; a stop that comes in between (the
// session ends, the terminal is closed) ends the library before that tick. The file is whole all
// the same, and the next session must know of it as of any save: its folder proposed and walked,
// the link in the lists that offer links (Recalculate's rows for its source profile, Iteration's
// links), and in the recent files.
TEST_F(WorkflowSaveTest, ALinkWrittenJustBeforeAStopIsRememberedInTheNextSession)
{
    const fs::path walked = root / "walked";
    fs::create_directories(walked);
    ASSERT_TRUE(icctest::WriteSRGB((walked / "screen.icc").string()));
    ASSERT_TRUE(icctest::WriteDisplay((walked / "proof.icc").string(), "Proof", 1.8));
    const tavik_test::EnvironmentScope walkedFolders("TAVIK_PROFILE_DIRS", walked.string());
    Restart();
    const fs::path path = outDir / "Saved before the stop.icc";
    answerPath = path.string();
    const int64_t id = Create(MsgDeviceLinkCreate);
    TickUntilWalked(20);
    Send(MsgSourceProfile, id, ListIndex(id, "Test sRGB"));
    Send(MsgDestinationProfile, id, ListIndex(id, "Proof"));
    Send(MsgCalculateSave, id, 0, path.stem().c_str(), 0);
    // One tick asks for the name (answered at once) and starts the worker; the next tick, which
    // would report the save, never comes.
    requests.clear();
    Send(MsgIdle);
    ASSERT_EQ(requests.size(), 1u);
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(fs::exists(path)) << "the link was never written";
    Stop();
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{path.filename().string()});

    // The next save proposes its folder.
    Restart();
    requests.clear();
    answer = false;
    Send(MsgCalculateSave, Create(MsgDeviceLinkCreate), 0, "Next", 0);
    Send(MsgIdle);
    answer = true;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text.substr(requests[0].text.rfind('\t') + 1), outDir.string());

    // Recalculate: the link is a row once its source profile is chosen as the old one.
    Restart();
    const int64_t updater = Create(MsgDLUpdaterCreate);
    std::vector<Received> lists = Send(MsgDLUpdaterLists, updater);
    const std::vector<Received> updaterWalked = TickUntilWalked(40);
    lists.insert(lists.end(), updaterWalked.begin(), updaterWalked.end());
    int64_t screen = -1;
    for (const Received& m : lists)
        if (m.code == MsgDLUpdaterLists && m.value2 == 0 && m.text == "screen.icc")
            screen = m.value;
    ASSERT_GE(screen, 0) << "the source profile is not in Recalculate's lists";
    // The rows are found on a worker, and come on an idle tick after it.
    const auto linkRow = [&path](const std::vector<Received>& all)
    {
        return std::any_of(all.begin(), all.end(),
                           [&path](const Received& m)
                           {
                               return m.code == MsgDLUpdaterLists && m.value2 == 1 && m.value >= 0 &&
                                      m.text.find(path.string()) != std::string::npos;
                           });
    };
    EXPECT_TRUE(
        linkRow(TickUntil(Send(MsgDLUpdaterOptions, updater, 2, std::to_string(screen).c_str()), linkRow)))
        << "the link is not among Recalculate's rows";

    // Iteration lists the links.
    Restart();
    const std::vector<Received> iteration = Send(MsgDLIterationCreate);
    std::vector<Received> sent = iteration;
    const std::vector<Received> iterationWalked = TickUntilWalked(40);
    sent.insert(sent.end(), iterationWalked.begin(), iterationWalked.end());
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [&](const Received& m)
                            { return m.text.find(path.stem().string()) != std::string::npos; }))
        << "the link is not in Iteration's list";

    std::vector<std::string> recent;
    for (const Received& m : Send(MsgRecentFilesGet, 0, 7, "DeviceLinkProfiles"))
        recent.push_back(m.text);
    EXPECT_NE(std::find(recent.begin(), recent.end(), path.string()), recent.end())
        << "the link is not among the recent files";
}

// The format parameter chooses the ICC version; either way paper white converts to the PCS
// white and full black to a dark colour, as LittleCMS reads the profile.
TEST_F(WorkflowSaveTest, TheFormatParameterChoosesTheVersionAndTheModelHoldsPaperWhite)
{
    const int64_t id = Create(MsgPrinterProfileCreate);
    LoadMeasurements(id);
    for (int64_t format : {int64_t(4), int64_t(0)})
    {
        SCOPED_TRACE(format);
        EXPECT_TRUE(Send(MsgProfileFormat, id, format).empty());
        answerPath = (outDir / ("format" + std::to_string(format) + ".icc")).string();
        Send(MsgCalculateSave, id, 0, "", 0);
        for (const Received& m : RunTicks(id))
            EXPECT_NE(m.code, MsgUIError) << m.text;
        cmsHPROFILE profile = cmsOpenProfileFromFile(answerPath.c_str(), "r");
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(cmsGetProfileVersion(profile) >= 4.0, format == 4);
        // An empty name field: the name the library keeps is used.
        EXPECT_NE(Description(profile).find("Printer Profile"), std::string::npos);
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM toLab =
            cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(toLab, nullptr);
        const double paper[4] = {0, 0, 0, 0};
        const double black[4] = {0, 0, 0, 100};
        cmsCIELab white, dark;
        cmsDoTransform(toLab, paper, &white, 1);
        cmsDoTransform(toLab, black, &dark, 1);
        EXPECT_NEAR(white.L, 100.0, 1.0);
        EXPECT_NEAR(white.a, 0.0, 1.0);
        EXPECT_NEAR(white.b, 0.0, 1.0);
        EXPECT_LT(dark.L, 10.0);
        cmsDeleteTransform(toLab);
        cmsCloseProfile(lab);
        cmsCloseProfile(profile);
    }
}

TEST_F(WorkflowSaveTest, ACancelledDialogWritesNothingAndReportsNoSuccess)
{
    const int64_t id = Create(MsgDeviceLinkCreate);
    answerValue = 0;
    answerPath = "";
    Send(MsgCalculateSave, id, 0, "Cancelled", 0);
    const std::vector<Received> ticks = RunTicks(id);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(WithCode(ticks, MsgUIInfo).empty());
    EXPECT_TRUE(WithCode(ticks, MsgUIError).empty());
    EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileConfigurations, "1", -2));
    EXPECT_TRUE(FilesIn(outDir).empty());
    EXPECT_TRUE(FilesIn(homeDir).empty());
    // The object takes the next save.
    answerValue = 1;
    answerPath = (outDir / "after.icc").string();
    Send(MsgCalculateSave, id, 0, "After", 0);
    RunTicks(id);
    EXPECT_TRUE(fs::exists(answerPath));
}

TEST_F(WorkflowSaveTest, WhatCannotBeWrittenIsReportedAsAnError)
{
    struct Case
    {
        const char* what;
        std::string path;
        std::string reason;
    };
    fs::create_directories(outDir / "folder");
    const Case cases[] = {
        {"missing folder", (outDir / "missing" / "x.icc").string(), "the folder " + (outDir / "missing").string() + " does not exist"},
        {"a folder", (outDir / "folder").string(), (outDir / "folder").string() + " is a folder"},
        {"relative path", "x.icc", "not a full path"},
        {"no file name", (outDir / "..").string(), "names no file"},
    };
    const int64_t id = Create(MsgDeviceLinkCreate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        answerPath = c.path;
        Send(MsgCalculateSave, id, 0, "Broken", 0);
        const std::vector<Received> ticks = RunTicks(id);
        const std::vector<Received> errors = WithCode(ticks, MsgUIError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].value, 0);
        EXPECT_NE(errors[0].text.find(c.reason), std::string::npos) << errors[0].text;
        EXPECT_EQ(errors[0].text.find("(mkstemp)"), std::string::npos) << errors[0].text;
        EXPECT_EQ(errors[0].text.find("(open)"), std::string::npos) << errors[0].text;
        for (const Received& info : WithCode(ticks, MsgUIInfo))
            EXPECT_EQ(info.text.find("Saved"), std::string::npos);
        EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileConfigurations, "1", -2));
    }
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"folder"});
    EXPECT_TRUE(FilesIn(outDir / "folder").empty());
}

// A write that breaks off half-way leaves the file under the chosen name as it was.
TEST_F(WorkflowSaveTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    const fs::path target = outDir / "kept.icc";
    WriteFile(target, "the old profile");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    answerPath = target.string();
    const int64_t id = Create(MsgPrinterProfileCreate);
    LoadMeasurements(id);
    Send(MsgCalculateSave, id, 0, "Too big", 0);

    // Files may not grow beyond 1 KiB while the profile is written: the write stops part-way.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::vector<Received> ticks = RunTicks(id);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    const std::vector<Received> errors = WithCode(ticks, MsgUIError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("larger than the file-size limit allows"), std::string::npos) << errors[0].text;
    EXPECT_EQ(ReadFile(target), "the old profile");
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"kept.icc"});

    // Written whole, the new profile takes the name and the old file's permissions.
    Send(MsgCalculateSave, id, 0, "Fits", 0);
    RunTicks(id);
    IccHeader header;
    EXPECT_TRUE(ReadIccHeader(target.string(), header));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A disk with no room left is named as the cause, whether the temporary file cannot be made at
// all or its content does not fit.
TEST_F(WorkflowSaveTest, AFullDiskIsNamedAsTheCause)
{
    const fs::path disk = root / "disk";
    fs::create_directories(disk);
    if (::geteuid() != 0 || std::system(("mount -t tmpfs -o size=64k,nr_inodes=16 tmpfs '" + disk.string() +
                                         "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "needs the super-user to mount a small disk";
    const int64_t id = Create(MsgDeviceLinkCreate);
    struct Case
    {
        const char* what;
        bool fillInodes;
    } cases[] = {{"no room for the content", false}, {"no room for a new file at all", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Everything taken but a few bytes, or every file entry.
        WriteFile(disk / "filler", std::string(60 * 1024, 'f'));
        for (int i = 0; c.fillInodes && i < 32; ++i)
            std::ofstream(disk / ("entry" + std::to_string(i)));
        answerPath = (disk / "link.icc").string();
        Send(MsgCalculateSave, id, 0, "Full", 0);
        const std::vector<Received> errors = WithCode(RunTicks(id), MsgUIError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find("there is no space left on the disk for " + answerPath), std::string::npos)
            << errors[0].text;
        EXPECT_FALSE(fs::exists(disk / "link.icc"));
        for (const auto& entry : fs::directory_iterator(disk))
            fs::remove(entry.path());
    }
    std::system(("umount '" + disk.string() + "'").c_str());
}

// The linearisation's curves, written beside its link, are written whole or not at all: with room
// for the link alone they are refused for the full disk, and nothing of them is left. They are
// written by the save's worker, told after the link's "Saved".
TEST_F(WorkflowSaveTest, CurvesThatDoNotFitBesideTheLinkLeaveNothingAndNameTheFullDisk)
{
    const Kind& linearization = kKinds[4];
    ASSERT_EQ(linearization.createCode, MsgLinearizeCreate);
    const int64_t acvChecked = 0x80;
    const int64_t id = Create(MsgLinearizeCreate);
    Prepare(linearization, id);
    // How much room the link takes, from a save where there is room.
    answerPath = (outDir / "measure.icc").string();
    {
        tavik_test::FileCallCount calls;
        Send(linearization.saveCode, id, 0, "Measure", acvChecked);
        std::vector<std::string> infos;
        for (const Received& m : WithCode(RunTicks(id), MsgUIInfo))
            if (!m.text.empty())
                infos.push_back(m.text);
        ASSERT_GE(infos.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(infos.end() - 2, infos.end()),
                  (std::vector<std::string>{"Saved " + answerPath, "Saved the curves " + (outDir / "measure.acv").string()}));
        for (const std::string& call : calls.Calls())
            EXPECT_EQ(call.find("measure.acv"), std::string::npos) << call << " on the window's thread";
    }
    ASSERT_TRUE(fs::exists(outDir / "measure.acv"));
    const uint64_t linkBytes = fs::file_size(outDir / "measure.icc");

    tavik_test::SmallDisk disk(root / "disk");
    if (!disk.Why().empty())
        GTEST_SKIP() << disk.Why();
    disk.FillLeaving((linkBytes + 4095) / 4096 * 4096);
    answerPath = (disk.Path() / "lin.icc").string();
    Send(linearization.saveCode, id, 0, "Full", acvChecked);
    const std::vector<Received> errors = WithCode(RunTicks(id), MsgUIError);
    ASSERT_EQ(errors.size(), 1u);
    const std::string curves = (disk.Path() / "lin.acv").string();
    EXPECT_EQ(errors[0].text, "The curves were not saved: there is no space left on the disk for " + curves + ".");
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"lin.icc"});
}

// A file with other names (hard links) gets the new content under the saved name; the others
// keep the old content, and the user is told so.
TEST_F(WorkflowSaveTest, ASaveOverAFileWithOtherNamesSaysTheyKeepTheOldContent)
{
    const fs::path target = outDir / "link.icc";
    WriteFile(target, "old");
    fs::create_hard_link(target, outDir / "second name.icc");
    answerPath = target.string();
    const int64_t id = Create(MsgDeviceLinkCreate);
    Send(MsgCalculateSave, id, 0, "Linked", 0);
    const std::vector<Received> infos = WithCode(RunTicks(id), MsgUIInfo);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().text, "Saved " + target.string() +
                                     ". Its other name (hard link) keeps the old content.");
    EXPECT_EQ(ReadFile(outDir / "second name.icc"), "old");
    EXPECT_NE(ReadFile(target), "old");

    // A file of one name is just saved.
    Send(MsgCalculateSave, id, 0, "Again", 0);
    fs::remove(outDir / "second name.icc");
    const std::vector<Received> again = WithCode(RunTicks(id), MsgUIInfo);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back().text, "Saved " + target.string());
}

TEST_F(WorkflowSaveTest, ABusyObjectTakesNoSecondSaveAndSaysSoOnRefresh)
{
    const int64_t id = Create(MsgSaveInkCreate);
    answerPath = (outDir / "once.icc").string();
    EXPECT_FALSE(Send(MsgCalculateSave, id, 0, "Once", 0).empty());
    // Refused aloud, and nothing else, while the dialog is still to come and while the result
    // is made.
    auto refused = [&]
    {
        const std::vector<Received> answer = Send(MsgCalculateSave, id, 0, "Twice", 0);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].code, MsgUIAlert);
        EXPECT_EQ(answer[0].target, id);
        EXPECT_EQ(answer[0].text, "The ink-saving link is still being saved: save again when it is done.");
    };
    refused();
    Send(MsgIdle);
    EXPECT_EQ(requests.size(), 1u);
    refused();
    const std::vector<Received> refresh = Send(MsgRefresh, id);
    ASSERT_FALSE(refresh.empty());
    EXPECT_EQ(refresh.back().text, "0");
    EXPECT_TRUE(Has(refresh, MsgCommandState, MsgCalculateSave, "0", 0));
    RunTicks(id);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"once.icc"});
    EXPECT_EQ(Send(MsgRefresh, id).back().text, "1");
}

TEST_F(WorkflowSaveTest, ARequestNobodyAnswersEndsTheJobWithAnError)
{
    const int64_t id = Create(MsgEditLinkCreate);
    Prepare(kKinds[2], id);
    answer = false;
    Send(MsgEditLinkSave, id, 0, "Unseen", 0);
    const std::vector<Received> ticks = RunTicks(id);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(WithCode(ticks, MsgUIError).size(), 1u);
    // A late answer to the old request is nobody's.
    Send(MsgUIReply, int64_t(int32_t(requests[0].value)), 1, (outDir / "late.icc").c_str());
    for (int i = 0; i < 8; ++i)
        Send(MsgIdle);
    EXPECT_TRUE(FilesIn(outDir).empty());
}


// The largest saves the pages start: a printer profile after a chart of 1617 patches, device
// links between real profiles (an RGB source gives a table of 33 points a side, a CMYK source
// one of 17 in four dimensions), the ink-saving link of a real printer and the iteration's copy
// of a large link. The main thread stays free while each is made: no call into the library
// costs it more than 100 ms of its CPU time, the progress only rises, and the file is still
// what LittleCMS makes of the chosen profiles.
class LargeWorkflowSaveTest : public WorkflowSaveTest
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        profiles = fs::path(folder.path) / "profiles";
        fs::create_directories(profiles);
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "screen.icc").string()));
        // A press profile of a real one's size: 17 points a side to Lab, 33 to the inks.
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter((profiles / "large press.icc").string(), "Large press"));
        profileDirs.emplace("TAVIK_PROFILE_DIRS", profiles.string());
        WorkflowSaveTest::SetUp();
    }
    void TearDown() override
    {
        WorkflowSaveTest::TearDown();
        profileDirs.reset();
    }

    // A CMYK chart of 1617 patches (7 steps of each coloured ink over 33 of black, as large
    // as the common press references), in the Lab of a plain subtractive printer.
    void LoadLargeChart(int64_t id)
    {
        std::string chart = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 1617\nBEGIN_DATA\n";
        int n = 0;
        for (int k = 0; k < 33; ++k)
            for (int c = 0; c < 7 && n < 1617; ++c)
                for (int m = 0; m < 7 && n < 1617; ++m)
                {
                    const int y = (c + m + k) % 7;
                    const double L = 95 - 0.8 * (c + m + y) * 100 / 6 / 3 - 0.7 * k * 100 / 32;
                    chart += std::to_string(++n) + " " + std::to_string(c * 100 / 6) + " " +
                             std::to_string(m * 100 / 6) + " " + std::to_string(y * 100 / 6) + " " +
                             std::to_string(k * 100 / 32) + " " + std::to_string(std::max(L, 3.0)) + " " +
                             std::to_string((m - c) * 8.0) + " " + std::to_string((y - c) * 8.0) + "\n";
                }
        chart += "END_DATA\n";
        const fs::path file = root / "large chart.txt";
        WriteFile(file, chart);
        EXPECT_TRUE(Has(Send(MsgProfileMeasurementFile, id, 0, file.c_str()), MsgCommandState,
                        MsgCalculateSave, "1", 0));
    }

    struct Run
    {
        double longestMs = 0;   // the main thread's longest call, CPU time
        double wallSeconds = 0; // from the save's request to its end
        // Ticks while the result was made that came a tenth of a second or more after the last
        // progress notice and brought none.
        int ticksWithoutProgress = 0;
        std::vector<Received> sent;
    };

    // Starts the save and ticks until the object is no longer busy, as the window's idle ticks
    // come; each call's CPU time on the main thread is measured.
    Run Save(int64_t id, const char* name)
    {
        Run run;
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        Clock::time_point lastNotice{}; // the end of the call that brought the last progress
        auto call = [&](int32_t c, int64_t target, int64_t v, const char* text)
        {
            std::vector<Received> got;
            const double ms =
                tavik_test::Seconds(tavik_test::CpuTimeOf([&] { got = Send(c, target, v, text, 0); })) * 1000;
            run.longestMs = std::max(run.longestMs, ms);
            run.sent.insert(run.sent.end(), got.begin(), got.end());
            return got;
        };
        call(MsgCalculateSave, id, 0, name);
        for (bool busy = true; busy;)
        {
            if (Clock::now() > start + tavik_test::kHangLimit)
            {
                ADD_FAILURE() << "the save never ended";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto tickStart = Clock::now();
            bool progress = false;
            for (const Received& m : call(MsgIdle, 0, 0, ""))
            {
                busy = busy && !EndsBusy(m, id);
                progress = progress || (m.target == id && m.code == MsgUIInfo &&
                                        m.value2 == WorkflowSaveJob::kBusyPriority);
            }
            if (progress)
                lastNotice = Clock::now();
            else if (busy && lastNotice != Clock::time_point{} &&
                     tickStart - lastNotice >= std::chrono::milliseconds(100))
                ++run.ticksWithoutProgress;
        }
        run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        return run;
    }

    fs::path profiles;
    std::optional<tavik_test::EnvironmentScope> profileDirs;
};

// Colours through a saved device link, and through LittleCMS's transform of the profiles it
// was made from: the largest difference of a device value, 8 bits.
int LinkDifference(const std::string& linkPath, const std::string& sourcePath, const std::string& destinationPath,
                   bool rgbSource)
{
    cmsHPROFILE link = cmsOpenProfileFromFile(linkPath.c_str(), "r");
    cmsHPROFILE ends[2] = {cmsOpenProfileFromFile(sourcePath.c_str(), "r"),
                           cmsOpenProfileFromFile(destinationPath.c_str(), "r")};
    if (!link || !ends[0] || !ends[1])
        return 256;
    const cmsUInt32Number in = rgbSource ? TYPE_RGB_8 : TYPE_CMYK_8;
    cmsHTRANSFORM throughLink = cmsCreateTransform(link, in, nullptr, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM direct =
        cmsCreateMultiprofileTransform(ends, 2, in, TYPE_CMYK_8, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    int largest = throughLink && direct ? 0 : 256;
    const int channels = rgbSource ? 3 : 4;
    for (int i = 0; throughLink && direct && i < 4096; ++i)
    {
        uint8_t colour[4];
        for (int c = 0; c < channels; ++c)
            colour[c] = uint8_t((i * (37 + 64 * c) + c * 91) % 256);
        uint8_t a[4], b[4];
        cmsDoTransform(throughLink, colour, a, 1);
        cmsDoTransform(direct, colour, b, 1);
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(int(a[c]) - int(b[c])));
    }
    if (throughLink)
        cmsDeleteTransform(throughLink);
    if (direct)
        cmsDeleteTransform(direct);
    for (cmsHPROFILE p : {link, ends[0], ends[1]})
        if (p)
            cmsCloseProfile(p);
    return largest;
}

TEST_F(LargeWorkflowSaveTest, LargeSavesLeaveTheMainThreadFreeAndWriteWhatLittleCmsMakes)
{
    const int64_t linkObject = Create(MsgDeviceLinkCreate);
    const int64_t printerObject = Create(MsgPrinterProfileCreate);
    const int64_t inkObject = Create(MsgSaveInkCreate);
    TickUntilWalked(20);
    LoadLargeChart(printerObject);
    const std::string screen = (profiles / "screen.icc").string(), press = (profiles / "large press.icc").string();
    int64_t optimiser = 0;
    struct Case
    {
        const char* what;
        const char* file;
        std::function<int64_t()> choose; // the object that saves
        std::function<void(const std::string& path)> check;
    } cases[] = {
        {"printer profile", "printer.icc",
         [&]
         {
             Send(MsgProfileFormat, printerObject, 4);
             return printerObject;
         },
         [&](const std::string& path)
         {
             cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
             ASSERT_NE(profile, nullptr);
             EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
             EXPECT_GE(cmsGetProfileVersion(profile), 4.0);
             EXPECT_NE(Description(profile).find("printer"), std::string::npos);
             cmsCloseProfile(profile);
         }},
        {"device link, RGB to CMYK", "screen to press.icc",
         [&]
         {
             Send(MsgSourceProfile, linkObject, ListIndex(linkObject, "Test sRGB"));
             Send(MsgDestinationProfile, linkObject, ListIndex(linkObject, "Large press"));
             return linkObject;
         },
         [&](const std::string& path) { EXPECT_LE(LinkDifference(path, screen, press, true), 2); }},
        // Saved where the profiles are, for the iteration below.
        {"device link, CMYK to CMYK", "press to press.icc",
         [&]
         {
             answerPath = (profiles / "press to press.icc").string();
             Send(MsgSourceProfile, linkObject, ListIndex(linkObject, "Large press"));
             Send(MsgDestinationProfile, linkObject, ListIndex(linkObject, "Large press"));
             return linkObject;
         },
         [&](const std::string& path) { EXPECT_LE(LinkDifference(path, press, press, false), 2); }},
        {"ink-saving link", "ink saving.icc",
         [&]
         {
             Send(MsgSourceProfile, inkObject, ListIndex(inkObject, "Large press"));
             return inkObject;
         },
         [&](const std::string& path)
         {
             cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
             ASSERT_NE(link, nullptr);
             EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
             // Paper stays paper.
             cmsHTRANSFORM through = cmsCreateTransform(link, TYPE_CMYK_8, nullptr, TYPE_CMYK_8, 0, 0);
             ASSERT_NE(through, nullptr);
             const uint8_t paper[4] = {0, 0, 0, 0};
             uint8_t out[4] = {1, 1, 1, 1};
             cmsDoTransform(through, paper, out, 1);
             EXPECT_EQ(out[0] + out[1] + out[2] + out[3], 0);
             cmsDeleteTransform(through);
             cmsCloseProfile(link);
         }},
        {"optimised device link", "iterated.icc",
         [&]
         {
             // The iteration's copy of the large link, in the other ICC version.
             std::vector<Received> listed = Send(MsgDLIterationCreate);
             optimiser = WithCode(listed, MsgDLIterationCreate).at(0).value;
             int64_t chosen = -1;
             const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
             while (chosen < 0 && std::chrono::steady_clock::now() < hang)
             {
                 for (const Received& m : listed)
                     if (m.code == MsgDLIterationDeviceLink && m.value >= 0 &&
                         m.text.find("press to press") != std::string::npos)
                         chosen = m.value;
                 listed = Send(MsgIdle);
             }
             EXPECT_GE(chosen, 0);
             Send(MsgProfileFormat, optimiser, 0);
             Send(MsgDLIterationDeviceLink, optimiser, chosen);
             return optimiser;
         },
         [&](const std::string& path)
         {
             EXPECT_LE(LinkDifference(path, press, press, false), 2);
             EXPECT_EQ(ReadFile(path).size() > 100000, true) << "the large table is in the copy";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        answerPath = (outDir / c.file).string();
        const int64_t id = c.choose();
        const Run run = Save(id, fs::path(c.file).stem().c_str());
        std::printf("%s: longest main-thread call %.1f ms CPU, %.2f s wall\n", c.what, run.longestMs,
                    run.wallSeconds);
        EXPECT_LE(run.longestMs, tavik_test::kMainThreadCallBudgetMs) << "a call kept the main thread busy";
        // The progress, with the time taken so far, only rises; then the outcome.
        std::vector<Received> infos;
        for (const Received& m : WithCode(run.sent, MsgUIInfo))
            if (m.target == id)
                infos.push_back(m);
        ASSERT_GE(infos.size(), 3u);
        double last = -1;
        for (size_t i = 0; i + 2 < infos.size(); ++i)
        {
            const size_t colon = infos[i].text.rfind(": ");
            ASSERT_NE(colon, std::string::npos) << infos[i].text;
            const double seconds = std::atof(infos[i].text.c_str() + colon + 2);
            EXPECT_GT(seconds, last) << infos[i].text;
            EXPECT_EQ(infos[i].value2, WorkflowSaveJob::kBusyPriority);
            last = seconds;
        }
        // Every tick that came a tenth of a second after the last notice brought the next.
        EXPECT_EQ(run.ticksWithoutProgress, 0);
        EXPECT_EQ(infos.back().text, "Saved " + answerPath);
        c.check(answerPath);
    }
    EXPECT_TRUE(WithCode(Log(), MsgUIError).empty());
}

// Shutting down (the window closed, or the program told to end) while a large link is made: the
// save stops, the file under the chosen name is the old one or a whole new link, never a part,
// no temporary file stays, nothing is said after the stop, and the preferences are written.
TEST_F(LargeWorkflowSaveTest, ShuttingDownDuringASaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const int64_t id = Create(MsgDeviceLinkCreate);
    TickUntilWalked(20);
    Send(MsgSourceProfile, id, ListIndex(id, "Large press"));
    Send(MsgDestinationProfile, id, ListIndex(id, "Large press"));
    const fs::path target = outDir / "kept.icc";
    WriteFile(target, "the old link");
    answerPath = target.string();
    Send(MsgCalculateSave, id, 0, "Stopped", 0);
    Send(MsgPrefsGetSet, -1, 1, "GUI/TavikDlg = 5 6 7 8");
    // The tick that answers the dialog starts the worker; the library is shut down as it returns.
    bool started = false;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answerPath.c_str());
        if (m.code == MsgUIInfo && m.value2 == WorkflowSaveJob::kBusyPriority && !started)
        {
            started = true;
            AppDeInit(); // within a call: done as the outermost call returns
        }
    };
    const size_t before = Log().size();
    Send(MsgIdle);
    Stop();
    ASSERT_TRUE(started);
    for (size_t i = before; i < Log().size(); ++i)
        EXPECT_EQ(Log()[i].text.rfind("Saved", 0), std::string::npos) << Log()[i].text;
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"kept.icc"}) << "a temporary file was left";
    const std::string kept = ReadFile(target);
    if (kept == "the old link")
    {
        EXPECT_NE(Trace().find("save stopped"), std::string::npos) << Trace();
        EXPECT_EQ(ReadFile(configDir / "Preferences.txt").find(target.string()), std::string::npos)
            << "a link that was never written is among the recent files";
    }
    else
    {
        // Only a machine so busy that the link was written before the stop came gets here.
        cmsHPROFILE link = cmsOpenProfileFromFile(target.c_str(), "r");
        EXPECT_NE(link, nullptr) << "a part of the new link took the name";
        if (link)
            cmsCloseProfile(link);
    }
    EXPECT_NE(ReadFile(configDir / "Preferences.txt").find("5 6 7 8"), std::string::npos);
}

// A stop that comes while the result is written: the write ends at the next part, the old file
// stays whole and the temporary file goes.
TEST_F(WorkflowSaveTest, AStopDuringTheWriteLeavesTheOldFileWhole)
{
    const fs::path target = outDir / "kept.icc";
    WriteFile(target, "the old profile");
    const std::vector<uint8_t> large(3 << 20, 0x5a);
    int asked = 0;
    const char* failedCall = nullptr;
    EXPECT_EQ(WorkflowSaveJob::WriteAtomically(target.string(), PlatformAgreeFile(target.c_str()), large,
                                               &failedCall, [&] { return ++asked > 2; }),
              ECANCELED);
    EXPECT_EQ(asked, 3) << "asked between the parts of the write";
    EXPECT_EQ(ReadFile(target), "the old profile");
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"kept.icc"});
    // Not stopped, it is written whole.
    EXPECT_EQ(WorkflowSaveJob::WriteAtomically(target.string(), PlatformAgreeFile(target.c_str()), large,
                                               &failedCall, [] { return false; }),
              0);
    EXPECT_EQ(fs::file_size(target), large.size());
    EXPECT_EQ(FilesIn(outDir), std::vector<std::string>{"kept.icc"});
}

} // namespace
