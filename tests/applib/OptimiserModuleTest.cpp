// The stand-in's device-link optimiser: announce and state, device links found in the
// profile folders, CGATS measurement files, the comparison data with delta E 2000, the
// pane's commands, and the save that copies the link unchanged.
#include "AppLibTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

#include <lcms2.h>

#include "VDMessageCodes.h"
#include "tools/OptimiserModule.h"

using namespace applibtest;

namespace
{
// An RGB chart of three patches: red as sRGB red is in D50 Lab, grey measured 2 L* too
// light, blue measured as it should be.
const char kChart[] = "CGATS.17\n"
                      "ORIGINATOR \"Tavik test\"\n"
                      "LGOROWLENGTH 3\n"
                      "NUMBER_OF_FIELDS 7\n"
                      "BEGIN_DATA_FORMAT\n"
                      "SAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\n"
                      "END_DATA_FORMAT\n"
                      "NUMBER_OF_SETS 3\n"
                      "BEGIN_DATA\n"
                      "A1 255 0 0 54.29 80.80 69.89\n"
                      "A2 128 128 128 %GREY%\n"
                      "A3 0 0 255 %BLUE%\n"
                      "END_DATA\n";

std::string LabText(const double (&lab)[3])
{
    return VDString::Format("%.4f %.4f %.4f", lab[0], lab[1], lab[2]).c_str();
}

class OptimiserModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        links = root / "links";
        std::filesystem::create_directories(links);
        ::setenv("TAVIK_PROFILE_DIRS", links.c_str(), 1);
        ::setenv("HOME", root.c_str(), 1);
        WriteLink(links / "Press to proof.icc");
        // The expected Lab of the chart's grey and blue, through LittleCMS's sRGB.
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM toLab =
            cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        const double grey[3] = {128 / 255.0, 128 / 255.0, 128 / 255.0}, blue[3] = {0, 0, 1};
        cmsCIELab out;
        cmsDoTransform(toLab, grey, &out, 1);
        greyLab[0] = out.L;
        greyLab[1] = out.a;
        greyLab[2] = out.b;
        cmsDoTransform(toLab, blue, &out, 1);
        blueLab[0] = out.L;
        blueLab[1] = out.a;
        blueLab[2] = out.b;
        cmsDeleteTransform(toLab);
        cmsCloseProfile(srgb);
        cmsCloseProfile(lab);
        const double lighterGrey[3] = {greyLab[0] + 2, greyLab[1], greyLab[2]};
        std::string chart = kChart;
        chart.replace(chart.find("%GREY%"), 6, LabText(lighterGrey));
        chart.replace(chart.find("%BLUE%"), 6, LabText(blueLab));
        chartPath = root / "chart.txt";
        WriteFile(chartPath, chart);
    }

    void TearDown() override
    {
        ::unsetenv("TAVIK_PROFILE_DIRS");
        AppLibTest::TearDown();
    }

    static void WriteLink(const std::filesystem::path& path)
    {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform =
            cmsCreateTransform(srgb, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
        cmsSaveProfileToFile(link, path.c_str());
        cmsCloseProfile(link);
        cmsDeleteTransform(transform);
        cmsCloseProfile(srgb);
    }

    // Creates the object; its id.
    int64_t Create()
    {
        Start();
        const std::vector<Received> replies = Send(MsgDLIterationCreate);
        EXPECT_FALSE(replies.empty());
        // The links are looked for in idle ticks.
        for (UntilWalked tick(10); tick.More();)
            Send(MsgIdle);
        return replies.empty() ? 0 : replies[0].value;
    }

    static const Received* Find(const std::vector<Received>& replies, int32_t code, int64_t value = INT64_MIN)
    {
        for (const Received& reply : replies)
        {
            if (reply.code == code && (value == INT64_MIN || reply.value == value))
                return &reply;
        }
        return nullptr;
    }

    std::filesystem::path links, chartPath;
    double greyLab[3] = {0, 0, 0}, blueLab[3] = {0, 0, 0};
};

TEST_F(OptimiserModuleTest, CreateAnnouncesTheObjectAndSendsTheLinksAndStates)
{
    WriteFile(links / "not a profile.icc", "nothing");
    Start();
    const std::vector<Received> replies = Send(MsgDLIterationCreate);
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies[0].code, MsgDLIterationCreate);
    EXPECT_EQ(replies[0].target, 0);
    const int64_t id = replies[0].value;
    EXPECT_GT(id, int64_t(1) << 32);
    std::vector<std::string> entries;
    for (const Received& reply : replies)
    {
        if (reply.code == MsgDLIterationDeviceLink && reply.value >= 0 && !reply.text.empty())
            entries.push_back(reply.text);
        if (reply.code != MsgDLIterationCreate)
        {
            EXPECT_EQ(reply.target, id);
        }
    }
    EXPECT_TRUE(entries.empty()) << "no message walks the folders";
    std::vector<Received> listed;
    for (UntilWalked tick(10); tick.More();)
        for (const Received& reply : Send(MsgIdle))
        {
            listed.push_back(reply);
            if (reply.code == MsgDLIterationDeviceLink)
            {
                EXPECT_EQ(reply.target, id);
                if (reply.value >= 0 && !reply.text.empty())
                    entries.push_back(reply.text);
            }
        }
    ASSERT_EQ(entries.size(), 1u) << "only the device link, once";
    // The list shows its first entry: that link is the chosen one, with the name of its result.
    EXPECT_NE(std::find_if(listed.begin(), listed.end(),
                           [](const Received& r)
                           { return r.code == MsgDLIterationDeviceLink && r.value == 0 && r.text.empty(); }),
              listed.end());
    ASSERT_NE(Find(listed, MsgDLIterationResultName), nullptr);
    EXPECT_EQ(Find(listed, MsgDLIterationResultName)->text, "Press to proof optimised");
    const Received* save = Find(replies, MsgCommandState, MsgCalculateSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text, "0");
    // A second request shows the page again: the same id, nothing else.
    const std::vector<Received> again = Send(MsgDLIterationCreate);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value, id);
}

TEST_F(OptimiserModuleTest, ADroppedMeasurementFileGivesTheComparison)
{
    const int64_t id = Create();
    // Dropped on the page before the announce: target 0.
    const std::vector<Received> replies = Send(MsgDLIterationMeasurementFile, 0, 0, chartPath.c_str());
    const Received* measured = Find(replies, MsgDLIterationMeasuredPatches);
    const Received* reference = Find(replies, MsgDLIterationReferencePatches);
    ASSERT_NE(measured, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(measured->target, id);
    EXPECT_EQ(measured->value, -3) << "the chart's row length";
    EXPECT_EQ(measured->text.size(), 3u * 48u);
    EXPECT_EQ(reference->value, 1);
    EXPECT_EQ(Find(replies, MsgColorSpaceList)->text, "chart.txt");
    EXPECT_EQ(Find(replies, MsgStatusText, 0)->text, "3");
    // Red and blue match; grey is 2 L* light: delta E 2000 = 2 / S_L at L* 54.6.
    const double meanL = greyLab[0] + 1;
    const double sl = 1 + 0.015 * (meanL - 50) * (meanL - 50) / std::sqrt(20 + (meanL - 50) * (meanL - 50));
    const double greyDifference = 2 / sl;
    const std::string maximum = Find(replies, MsgStatusText, 5)->text;
    EXPECT_NEAR(std::atof(maximum.c_str()), greyDifference, 0.02);
    EXPECT_NE(maximum.find("(A2)"), std::string::npos) << maximum;
    EXPECT_NEAR(std::atof(Find(replies, MsgStatusText, 4)->text.c_str()), greyDifference / 3, 0.05);
    EXPECT_EQ(Find(replies, MsgCommandState, MsgDLIterationMeasuredPatches)->text, "1");
}

// The refusal is the error notice every measurement page gives, addressed to the page's object:
// a status line, no box.
TEST_F(OptimiserModuleTest, FilesWithoutLabValuesAreRefusedWithThePagesOwnError)
{
    const int64_t id = Create();
    struct Case
    {
        const char* name;
        std::string content;
        const char* reason;
    };
    // LittleCMS would write past its table array on the 256th table, however good the first is.
    std::string tables = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                         "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nA1 50 0 0\nEND_DATA\n";
    for (int i = 1; i < 256; ++i)
        tables += "NUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\n"
                  "NUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n";
    const Case cases[] = {
        {"no CGATS", "just some text\n", "it is no readable CGATS file"},
        {"no Lab",
         "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R\nEND_DATA_FORMAT\n"
         "NUMBER_OF_SETS 1\nBEGIN_DATA\nA1 10\nEND_DATA\n",
         "it holds no Lab or XYZ values (LAB_L, LAB_A, LAB_B or XYZ_X, XYZ_Y, XYZ_Z)"},
        {"256 tables", tables, "it holds more than 254 data tables"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(root / "bad.txt", c.content);
        const std::vector<Received> replies =
            Send(MsgDLIterationMeasurementFile, 0, 0, (root / "bad.txt").c_str());
        EXPECT_EQ(Find(replies, MsgUIAlert), nullptr);
        const Received* error = Find(replies, MsgUIError);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text, std::string("The measurement file \"bad.txt\" could not be loaded: ") + c.reason + ".");
        EXPECT_EQ(error->target, id);
        EXPECT_EQ(error->value, 0);
        EXPECT_EQ(error->value2, kMeasurementRefusalPriority);
        EXPECT_EQ(Find(replies, MsgDLIterationMeasuredPatches), nullptr) << "the empty page stays as it is";
    }
    // A file loaded afterwards takes the refusal away: it is no longer true of what the page shows.
    const std::vector<Received> replies = Send(MsgDLIterationMeasurementFile, 0, 0, chartPath.c_str());
    ASSERT_NE(Find(replies, MsgDLIterationMeasuredPatches), nullptr);
    const Received* cleared = Find(replies, MsgUIError);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->text, "");
    EXPECT_EQ(cleared->value2, kMeasurementRefusalPriority);
}

// A refused file after a loaded one changes nothing: the patches, their figures, the chosen
// reference and the save stay, and the refused file is not offered among the recent ones. The
// Load dialog gives the file as the reference and then as the measurement; a drop only as the
// measurement.
TEST_F(OptimiserModuleTest, ARefusedFileAfterALoadedOneKeepsTheLoadedOne)
{
    const int64_t id = Create();
    // A copy of the chart as the reference of its own: every difference is 0, where the sRGB
    // colours the chart asked for would give the grey its 2 L*.
    const std::filesystem::path reference = root / "reference.txt";
    std::filesystem::copy_file(chartPath, reference);
    Send(MsgRecentFilesGet, 0, 1, "MeasurementData"); // the lists are kept once asked for
    Send(MsgDLIterationReferenceFile, id, 0, reference.c_str());
    const std::vector<Received> loaded = Send(MsgDLIterationMeasurementFile, id, 0, chartPath.c_str());
    ASSERT_NE(Find(loaded, MsgStatusText, 4), nullptr);
    ASSERT_EQ(Find(loaded, MsgStatusText, 4)->text, "0.00");

    const std::filesystem::path pipe = root / "pipe.txt", text = root / "notes.txt", noLab = root / "rgb.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WriteFile(text, "just some text\n");
    WriteFile(noLab, "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R\nEND_DATA_FORMAT\n"
                     "NUMBER_OF_SETS 1\nBEGIN_DATA\nA1 10\nEND_DATA\n");
    struct Case
    {
        const char* name;
        std::filesystem::path file;
        bool dropped;
    };
    const Case cases[] = {
        {"a pipe by the Load dialog", pipe, false},  {"a pipe dropped", pipe, true},
        {"text by the Load dialog", text, false},    {"text dropped", text, true},
        {"no Lab by the Load dialog", noLab, false}, {"a missing file", root / "gone.txt", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.dropped)
            Send(MsgDLIterationReferenceFile, id, 0, c.file.c_str());
        const std::vector<Received> replies =
            Send(MsgDLIterationMeasurementFile, c.dropped ? 0 : id, 0, c.file.c_str());
        ASSERT_NE(Find(replies, MsgUIError), nullptr);
        for (const Received& reply : replies)
            EXPECT_EQ(reply.code, MsgUIError)
                << "nothing on the page changes: " << reply.code << " " << reply.text;
        // The patches are there to be found, and the save is still offered.
        const std::vector<Received> found = Send(MsgPatchFind, id, 0, "A3");
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].text, "ScrollToPatch 2");
        const std::vector<Received> state = Send(MsgRefresh, id);
        EXPECT_EQ(Find(state, MsgCommandState, MsgDLIterationMeasuredPatches)->text, "1");
        EXPECT_EQ(Find(state, MsgCommandState, MsgCalculateSave)->text, "1");
    }
    // The same chart dropped again is compared with the reference it was loaded with.
    const std::vector<Received> again = Send(MsgDLIterationMeasurementFile, 0, 0, chartPath.c_str());
    ASSERT_NE(Find(again, MsgStatusText, 4), nullptr);
    EXPECT_EQ(Find(again, MsgStatusText, 4)->text, "0.00");
    std::vector<std::string> recent;
    for (const Received& reply : Send(MsgRecentFilesGet, 0, 1, "MeasurementData"))
        recent.push_back(reply.text);
    EXPECT_EQ(recent, std::vector<std::string>{chartPath.string()})
        << "no refused file among the recent ones";
}

TEST_F(OptimiserModuleTest, PaneCommandsHighlightFindAndMeasure)
{
    const int64_t id = Create();
    Send(MsgDLIterationMeasurementFile, id, 0, chartPath.c_str());
    // Hover and click are echoed as the highlight; a double click is not.
    std::vector<Received> replies = Send(MsgPatchData, id, 2, "", 0);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].value, 2);
    EXPECT_TRUE(Send(MsgPatchData, id, 2, "", 2).empty());

    replies = Send(MsgPatchFind, id, 0, "a3");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].code, MsgWindowCommand);
    EXPECT_EQ(replies[0].text, "ScrollToPatch 2");
    EXPECT_EQ(replies[1].code, MsgPatchUpdate);
    EXPECT_EQ(replies[1].text, "255 0 0 2");

    replies = Send(MsgPageAction, id);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].code, MsgUIAlert);
}

TEST_F(OptimiserModuleTest, CopyTextHoldsTheMarkedOrUnmarkedPatches)
{
    std::vector<OptimiserModule::Patch> patches(3);
    for (int i = 0; i < 3; ++i)
    {
        patches[size_t(i)].name = "P" + std::to_string(i);
        patches[size_t(i)].measured[0] = 10 * i;
        patches[size_t(i)].reference[0] = 10 * i + 5;
    }
    const std::string marked = OptimiserModule::CopyText(patches, {1, 99, -4}, true, true).c_str();
    EXPECT_NE(marked.find("NUMBER_OF_SETS 1\n"), std::string::npos);
    EXPECT_NE(marked.find("P1\t15.00\t0.00\t0.00\n"), std::string::npos);
    const std::string unmarked = OptimiserModule::CopyText(patches, {1}, false, false).c_str();
    EXPECT_NE(unmarked.find("NUMBER_OF_SETS 2\n"), std::string::npos);
    EXPECT_NE(unmarked.find("P2\t20.00\t"), std::string::npos);
    EXPECT_EQ(unmarked.find("P1\t"), std::string::npos);
}

TEST_F(OptimiserModuleTest, SavingCopiesTheChosenLinkWhereTheDialogSaysAndSaysWhatItIs)
{
    const int64_t id = Create();
    std::vector<Received> replies = Send(MsgDLIterationDeviceLink, id, 0);
    EXPECT_EQ(Find(replies, MsgDLIterationResultName)->text, "Press to proof optimised");
    const std::filesystem::path saved = root / "out.icc";
    std::vector<Received> requests;
    OnReceive() = [&](const Received& m)
    {
        if (m.code != MsgUISaveFile)
            return;
        requests.push_back(m);
        Send(MsgUIReply, m.value, 1, saved.c_str());
    };
    replies = Send(MsgCalculateSave, id, 1, "../../Result/x");
    ASSERT_NE(Find(replies, MsgCommandState, MsgProfileConfigurations), nullptr);
    EXPECT_EQ(Find(replies, MsgCommandState, MsgProfileConfigurations)->text, "0");
    const std::vector<Received> ticks = TickUntilNotBusy(id);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, id);
    // The proposed name keeps no folder.
    EXPECT_EQ(requests[0].text.find("\t_.._Result_x.icc\t"), 0u) << requests[0].text;
    const Received* info = nullptr;
    for (const Received& m : ticks)
        if (m.code == MsgUIInfo && m.value2 == 0)
            info = &m;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, "Saved " + saved.string());

    cmsHPROFILE copy = cmsOpenProfileFromFile(saved.c_str(), "r");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(copy), cmsSigLinkClass);
    char description[512] = {0};
    cmsGetProfileInfoASCII(copy, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_NE(std::string(description).find("an unchanged copy of Press to proof.icc"), std::string::npos)
        << description;
    cmsCloseProfile(copy);
}

// A second save while one is made is refused with a word, and nothing else happens.
TEST_F(OptimiserModuleTest, ASecondSaveWhileOneIsMadeIsRefusedAloud)
{
    const int64_t id = Create();
    Send(MsgDLIterationDeviceLink, id, 0);
    int dialogs = 0;
    OnReceive() = [&](const Received& m)
    {
        if (m.code != MsgUISaveFile)
            return;
        ++dialogs;
        Send(MsgUIReply, m.value, 1, (root / "once.icc").c_str());
    };
    EXPECT_NE(Find(Send(MsgCalculateSave, id, 1, "Once"), MsgCommandState, MsgProfileConfigurations),
              nullptr);
    const std::vector<Received> again = Send(MsgCalculateSave, id, 1, "Twice");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].code, MsgUIAlert);
    EXPECT_EQ(again[0].target, id);
    EXPECT_EQ(again[0].text, "The optimised device link is still being saved: save again when it is done.");
    TickUntilNotBusy(id);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(std::filesystem::exists(root / "once.icc"));
}

// The save page's report box: ticked (10), the saved link is followed by the word that no report
// was made; shown and not ticked (2), nothing is said.
TEST_F(OptimiserModuleTest, ATickedReportBoxIsAnsweredAfterTheSave)
{
    const int64_t id = Create();
    Send(MsgDLIterationDeviceLink, id, 0);
    OnReceive() = [this](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, m.value, 1, (root / "report.icc").c_str());
    };
    for (const int64_t flags : {int64_t(10), int64_t(2)})
    {
        SCOPED_TRACE(flags);
        std::vector<Received> sent = Send(MsgCalculateSave, id, 1, "Report", flags);
        for (const Received& m : TickUntilNotBusy(id))
            sent.push_back(m);
        int said = 0;
        for (const Received& m : sent)
            said += m.code == MsgUIAlert &&
                    m.text == "No report was made: the stand-in library makes profiles only, no reports.";
        EXPECT_EQ(said, flags == 10 ? 1 : 0);
    }
}

TEST_F(OptimiserModuleTest, ARefreshKeepsTheChosenLinkAndEndsWithTheBusyState)
{
    const int64_t id = Create();
    Send(MsgDLIterationDeviceLink, id, 0);
    // A link that sorts first arrives: the chosen link is found again by its path.
    const std::filesystem::path another = links / "Another.icc";
    WriteLink(another);
    cmsHPROFILE link = cmsOpenProfileFromFile(another.c_str(), "r");
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "A first link");
    cmsWriteTag(link, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsSaveProfileToFile(link, (links / "Another2.icc").c_str());
    cmsCloseProfile(link);
    std::filesystem::remove(another);
    const std::vector<Received> refresh = Send(MsgRefresh, id);
    ASSERT_FALSE(refresh.empty());
    // The refresh looks again, in the idle ticks that follow it.
    std::vector<Received> ticks;
    for (UntilWalked tick(10); tick.More();)
        for (const Received& m : Send(MsgIdle))
            ticks.push_back(m);
    const Received* selection = nullptr;
    for (const Received& m : ticks)
        if (m.code == MsgDLIterationDeviceLink && m.text.empty() && m.value >= 0)
            selection = &m;
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->value, 1);
    EXPECT_EQ(refresh.back().code, MsgCommandState);
    EXPECT_EQ(refresh.back().value, MsgProfileConfigurations);
    EXPECT_EQ(refresh.back().value2, -2);
    EXPECT_EQ(refresh.back().text, "1");
}

TEST_F(OptimiserModuleTest, SafeFileNamesStayInTheirFolder)
{
    const struct
    {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Link", "Link"},       {"../x", "_x"},          {"..", "Optimised link"},
        {"", "Optimised link"}, {"a/b\\c:d", "a_b_c_d"}, {" .hidden", "hidden"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(OptimiserModule::SafeFileName(c.name).c_str(), c.safe) << c.name;
}
} // namespace
