// Calculate and save through the library's entry points, as the pages and the save dialog drive
// it: busy state, the save request, progress on idle ticks, the profile written under the chosen
// name (read back with LittleCMS), and what happens when the dialog is cancelled or the file
// cannot be written.
#include "AppLibTestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <lcms2.h>

#include "modules/IccHeader.h"
#include "modules/StandInProfile.h"
#include "modules/WorkflowSaveJob.h"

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
    {"device link", MsgDeviceLinkCreate, MsgCalculateSave, 0, IccSignature('l', 'i', 'n', 'k'), Kind::Needs::Nothing},
    {"printer profile", MsgPrinterProfileCreate, MsgCalculateSave, 0, IccSignature('p', 'r', 't', 'r'),
     Kind::Needs::Data},
    {"edited link", MsgEditLinkCreate, MsgEditLinkParam1, 0, IccSignature('l', 'i', 'n', 'k'), Kind::Needs::Source},
    {"ink-saving link", MsgSaveInkCreate, MsgCalculateSave, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Nothing},
    {"linearized link", MsgLinearizeCreate, MsgLinearizeParam8, 0, IccSignature('l', 'i', 'n', 'k'),
     Kind::Needs::Data},
};

class WorkflowSaveTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        homeDir = root / "home";
        outDir = root / "out";
        fs::create_directories(homeDir);
        fs::create_directories(outDir);
        ::setenv("HOME", homeDir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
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
        ::setenv("HOME", oldHome.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // A small CMYK measurement file loaded into the printer object.
    void LoadMeasurements(int64_t id, int32_t loadCode = MsgProfileParam3, int32_t saveCode = MsgCalculateSave)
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
            LoadMeasurements(id, kind.createCode == MsgLinearizeCreate ? MsgLinearizeParam1 : MsgProfileParam3,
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
        for (int tick = 0; tick < 20; ++tick)
        {
            bool done = false;
            for (const Received& m : Send(MsgIdle))
            {
                if (m.target != id)
                    continue;
                sent.push_back(m);
                done = done || (m.code == MsgCommandState && m.value == MsgProfileParam21 && m.value2 == -2);
            }
            if (done)
                return sent;
        }
        ADD_FAILURE() << "the object stayed busy";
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

    std::string oldHome;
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
        const std::vector<Received> sets = WithCode(refresh, MsgProfileParam21);
        ASSERT_EQ(sets.size(), 7u);
        EXPECT_EQ(sets.front().value2, -2);
        EXPECT_EQ(sets[1].text, "--[Factory]");
        EXPECT_TRUE(Has(sets, MsgProfileParam21, 1, "Default", -1));
        EXPECT_TRUE(Has(sets, MsgProfileParam21, 2, "Photo", -1));
        EXPECT_TRUE(Has(sets, MsgProfileParam21, 100, "My Setting", -1));
        EXPECT_TRUE(Has(sets, MsgProfileParam21, 1, "", 0));
        // Without measurement data there is nothing to calculate a printer profile from.
        EXPECT_TRUE(Has(refresh, MsgCommandState, kind.saveCode, kind.needs == Kind::Needs::Nothing ? "1" : "0", 0));
        EXPECT_EQ(refresh.back().code, MsgCommandState);
        EXPECT_EQ(refresh.back().value, MsgProfileParam21);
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
        EXPECT_TRUE(Has(started, MsgCommandState, MsgProfileParam21, "0", -2));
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
        ASSERT_EQ(infos.size(), size_t(WorkflowSaveJob::kProgressSteps + 2));
        for (size_t i = 0; i < size_t(WorkflowSaveJob::kProgressSteps); ++i)
        {
            EXPECT_EQ(infos[i].value, 0);
            EXPECT_EQ(infos[i].value2, WorkflowSaveJob::kBusyPriority);
            EXPECT_NE(infos[i].text.find("My Result"), std::string::npos);
        }
        EXPECT_NE(infos[0].text.find("25%"), std::string::npos);
        const Received& cleared = infos[WorkflowSaveJob::kProgressSteps];
        EXPECT_EQ(cleared.text, "");
        EXPECT_EQ(cleared.value, 0);
        EXPECT_EQ(infos.back().text, "Saved " + answerPath);
        EXPECT_EQ(infos.back().value, 0);
        EXPECT_EQ(infos.back().value2, 0);
        EXPECT_TRUE(WithCode(ticks, MsgUIError).empty());
        EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileParam21, "1", -2));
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

// The format parameter chooses the ICC version; either way paper white converts to the PCS
// white and full black to a dark colour, as LittleCMS reads the profile.
// A fresh configuration proposes the user's profile folder, made for it, which the profile store
// walks; after a save elsewhere that folder is proposed, for that kind of file only, and walked
// from then on, also after a restart; a folder that is gone is proposed no more.
TEST_F(WorkflowSaveTest, TheSaveDialogProposesTheProfileFolderThenTheFolderLastSavedTo)
{
    const fs::path own = dataHome / "icc";
    const fs::path walked = root / "walked";
    fs::create_directories(walked);
    ::setenv("TAVIK_PROFILE_DIRS", walked.c_str(), 1);
    Restart();
    const std::string filter = "\tICC profiles|*.icc;*.icm|All files|*\t";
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
        for (int tick = 0; tick < 20; ++tick)
            Send(MsgIdle);
        std::vector<std::string> names;
        for (const Received& r : WithCode(Send(MsgProfileMgrParam3, 0), MsgProfileMgrParam2))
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
    ::unsetenv("TAVIK_PROFILE_DIRS");
}

TEST_F(WorkflowSaveTest, TheFormatParameterChoosesTheVersionAndTheModelHoldsPaperWhite)
{
    const int64_t id = Create(MsgPrinterProfileCreate);
    LoadMeasurements(id);
    for (int64_t format : {int64_t(4), int64_t(0)})
    {
        SCOPED_TRACE(format);
        EXPECT_TRUE(Send(MsgProfileParam23, id, format).empty());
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
    EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileParam21, "1", -2));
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
        EXPECT_TRUE(Has(ticks, MsgCommandState, MsgProfileParam21, "1", -2));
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
    EXPECT_TRUE(Send(MsgCalculateSave, id, 0, "Twice", 0).empty());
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
    Send(MsgEditLinkParam1, id, 0, "Unseen", 0);
    const std::vector<Received> ticks = RunTicks(id);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(WithCode(ticks, MsgUIError).size(), 1u);
    // A late answer to the old request is nobody's.
    Send(MsgUIReply, int64_t(int32_t(requests[0].value)), 1, (outDir / "late.icc").c_str());
    for (int i = 0; i < 8; ++i)
        Send(MsgIdle);
    EXPECT_TRUE(FilesIn(outDir).empty());
}

} // namespace
