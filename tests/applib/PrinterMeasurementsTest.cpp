// The printer-profiling object with measurement data, through the library's entry points: a
// CGATS file read with the IT8 reader and shown as patches and status texts, files that cannot
// be used, and the printer profiles of the machine with their match in the reprofiling mode.
#include "AppLibTestSupport.h"

#include <iterator>
#include <sstream>
#include <sys/stat.h>

#include <lcms2.h>

#include "../support/FileCallCount.h"
#include "../support/Watchdog.h"
#include "colourmath/StandInProfile.h"
#include "workflows/PrinterMeasurements.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
const char kCmykChart[] = "CGATS.17\n"
                          "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                          "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                          "NUMBER_OF_SETS 3\nBEGIN_DATA\n"
                          "1 0 0 0 0 95.5 0.25 -2.5\n"
                          "2 100 0 0 0 55 -37 -50\n"
                          "3 0 0 0 100 18 0.5 1\n"
                          "END_DATA\n";

// RGB device values with XYZ measurements (the D50 white and a dark patch).
const char kRgbXyzChart[] = "CGATS.17\n"
                            "NUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 2\nBEGIN_DATA\n"
                            "1 255 255 255 96.42 100 82.49\n"
                            "2 0 0 0 0.8 0.83 0.69\n"
                            "END_DATA\n";

class PrinterMeasurementsTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        Start();
        id = CreatedObject(MsgPrinterProfileCreate);
        ASSERT_NE(id, 0);
    }

    std::vector<Received> Load(const char* name, const std::string& content)
    {
        const fs::path file = root / name;
        WriteFile(file, content);
        return Send(MsgProfileMeasurementFile, id, 0, file.c_str());
    }

    // A CMYK printer profile of the stand-in, "press.icc", listed by the page, then the data of
    // that press loaded; the profile's path.
    fs::path ListPressAndLoadItsData()
    {
        std::vector<uint8_t> bytes;
        std::string reason;
        EXPECT_TRUE(MakeStandInProfile({0x70727472, 0x434D594B, 0x4C616220, false, "Press"}, bytes, reason))
            << reason;
        const fs::path press = profiles / "press.icc";
        WriteFile(press, std::string(bytes.begin(), bytes.end()));
        Send(MsgRefresh, id);
        for (UntilWalked tick(10); tick.More() && WithCode(Send(MsgIdle), MsgProfileListItem).empty();)
        {
        }
        Load("press.txt", kCmykChart);
        return press;
    }

    int64_t id = 0;
};

TEST_F(PrinterMeasurementsTest, ACmykFileShowsItsPatchesAndValuesAndAllowsTheCalculation)
{
    const std::vector<Received> answer = Load("press.txt", kCmykChart);
    for (const Received& m : answer)
        EXPECT_EQ(m.target, id);
    const Received* space = Find(answer, MsgWindowCommand, 0x434D594B);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->text, "TavikPrinterColorSpace");
    const Received* name = Find(answer, MsgProfileMeasurementFile, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "press.txt"); // the name, not the folders

    const Received* reference = Find(answer, MsgProfileReferencePatches, 6);
    const Received* measured = Find(answer, MsgProfileMeasuredPatches, 6);
    ASSERT_TRUE(reference && measured);
    ASSERT_EQ(measured->text.size(), 3u * 48);
    ASSERT_EQ(reference->text.size(), 3u * 48);
    // The measured Lab travels as the position; the colour is its screen colour.
    const std::vector<float> cyan = PointRecord(measured->text, 1);
    EXPECT_FLOAT_EQ(cyan[3], 55);
    EXPECT_FLOAT_EQ(cyan[4], -37);
    EXPECT_FLOAT_EQ(cyan[5], -50);
    EXPECT_LT(cyan[0], cyan[2]); // a cyan patch is bluer than red on screen
    // The reference shows the device values: paper white and full black.
    EXPECT_EQ(PointRecord(reference->text, 0)[0], 255.0f);
    EXPECT_EQ(PointRecord(reference->text, 2)[1], 0.0f);

    const struct
    {
        int64_t field;
        const char* text;
    } kStatus[] = {{0, "1"}, {1, "3"}, {2, "CMYK"}, {3, "Lab"}, {4, "0.0 0.0 0.0 0.0"}, {5, "95.5 0.2 -2.5"}};
    for (const auto& status : kStatus)
    {
        const Received* m = Find(answer, MsgStatusText, status.field);
        ASSERT_NE(m, nullptr) << status.field;
        EXPECT_EQ(m->text, status.text) << status.field;
    }
    const Received* save = Find(answer, MsgCommandState, MsgCalculateSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text, "1");

    // A refresh brings the same data back (pages built later see it); the preview has a scene.
    const std::vector<Received> refresh = Send(MsgRefresh, id);
    ASSERT_NE(Find(refresh, MsgProfileMeasuredPatches, 6), nullptr);
    EXPECT_EQ(Find(refresh, MsgProfileMeasuredPatches, 6)->text, measured->text);
    const Received* scene = Find(refresh, MsgProfileBlackPreview, 3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->value2, 0x4C616220);
    EXPECT_NE(scene->text.find("p -37.00 -50.00 55.00"), std::string::npos);

    // Clearing takes the data away and the calculation with it.
    const std::vector<Received> cleared = Send(MsgProfileClearMeasurements, id);
    ASSERT_NE(Find(cleared, MsgProfileMeasurementFile, 0), nullptr);
    EXPECT_EQ(Find(cleared, MsgProfileMeasurementFile, 0)->text, "");
    EXPECT_EQ(Find(cleared, MsgCommandState, MsgCalculateSave)->text, "0");
}

TEST_F(PrinterMeasurementsTest, AnRgbFileWithXyzNamesAnRgbPrinterAndConvertsToLab)
{
    const std::vector<Received> answer = Load("rgb.cgats", kRgbXyzChart);
    ASSERT_NE(Find(answer, MsgWindowCommand, 0x52474220), nullptr);
    const Received* measured = Find(answer, MsgProfileMeasuredPatches, 6);
    ASSERT_NE(measured, nullptr);
    // The D50 white point is L* 100, a* 0, b* 0.
    const std::vector<float> white = PointRecord(measured->text, 0);
    EXPECT_NEAR(white[3], 100, 0.01);
    EXPECT_NEAR(white[4], 0, 0.01);
    EXPECT_NEAR(white[5], 0, 0.01);
    EXPECT_EQ(Find(answer, MsgStatusText, 2)->text, "RGB");
    EXPECT_EQ(Find(answer, MsgStatusText, 4)->text, "255.0 255.0 255.0");
}

// A good chart followed by more that LittleCMS's parser could not take safely.
std::string ChartWith(int extraTables, int headerLines)
{
    std::string text = kCmykChart;
    for (int i = 0; i < headerLines; ++i)
        text += "KEY" + std::to_string(i) + " 1\n";
    for (int i = 0; i < extraTables; ++i)
        text += "NUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\n"
                "NUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n";
    return text;
}

// A well-formed chart of the given number of fields, every one present in every set: the inks and
// Lab of the CMYK chart, then further columns of zeros.
std::string WideChart(int fields)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(fields) +
                       "\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";
    for (int f = 8; f < fields; ++f)
        text += " EXTRA_" + std::to_string(f);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n";
    for (const char* patch : {"1 0 0 0 0 95.5 0.25 -2.5", "2 100 0 0 0 55 -37 -50"})
    {
        text += patch;
        for (int f = 8; f < fields; ++f)
            text += " 0";
        text += "\n";
    }
    return text + "END_DATA\n";
}

TEST_F(PrinterMeasurementsTest, AFileThatCannotBeUsedIsReportedAndChangesNothing)
{
    Load("good.txt", kCmykChart);
    const struct
    {
        const char* name;
        std::string content;
        const char* reason;
    } kCases[] = {
        {"empty.txt", "", "no readable CGATS file"},
        {"words.txt", "this is no measurement file\n", "no readable CGATS file"},
        {"lab-only.txt",
         "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
         "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50 0 0\nEND_DATA\n",
         "no CMYK, nCLR or RGB device values"},
        {"device-only.txt",
         "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B\nEND_DATA_FORMAT\n"
         "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 1 2 3\nEND_DATA\n",
         "no Lab or XYZ measurements"},
        // The parser writes past its table array, or spins for seconds over its keyword lists.
        {"tables.txt", ChartWith(255, 0), "more than 254 data tables"},
        {"keywords.txt", ChartWith(0, 20000), "more than 5000 header lines"},
        {"include.txt", std::string(".INCLUDE \"good.txt\"\n") + kCmykChart, "includes another file"},
        // The file holds them all: the bound is the reader's, and said as such.
        {"wide.ti3", WideChart(40000), "its NUMBER_OF_FIELDS is 40000, more than the 32766 the reader takes"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Received> answer = Load(c.name, c.content);
        const std::vector<Received> errors = WithCode(answer, MsgUIError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find(c.name), std::string::npos);
        EXPECT_NE(errors[0].text.find(c.reason), std::string::npos) << errors[0].text;
        EXPECT_EQ(errors[0].target, id);
        // Nothing invented, nothing of the loaded data taken away.
        EXPECT_EQ(answer.size(), 1u);
    }
    // The sentence every measurement page refuses such a file with.
    EXPECT_EQ(WithCode(Load("tables.txt", ChartWith(255, 0)), MsgUIError)[0].text,
              "The measurement file \"tables.txt\" could not be loaded: it holds more than 254 data tables.");
    const Received* missing = nullptr;
    const std::vector<Received> gone = Send(MsgProfileMeasurementFile, id, 0, (root / "missing.txt").c_str());
    EXPECT_EQ(WithCode(gone, MsgUIError).size(), 1u);
    const std::vector<Received> refresh = Send(MsgRefresh, id);
    missing = Find(refresh, MsgProfileMeasurementFile, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->text, "good.txt");
    EXPECT_EQ(Find(refresh, MsgCommandState, MsgCalculateSave)->text, "1");
}

// A pipe chosen as the measurement file once held the program in its open for good.
TEST_F(PrinterMeasurementsTest, APipeChosenAsTheFileIsRefusedAtOnce)
{
    const fs::path pipe = root / "measurements.txt";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    std::vector<Received> answer;
    EXPECT_TRUE(FinishesWithin(
        kReadTimeLimit, [&] { answer = Send(MsgProfileMeasurementFile, id, 0, pipe.c_str()); },
        [&] { OpenPipeWriter(pipe.string()); }));
    const std::vector<Received> errors = WithCode(answer, MsgUIError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("no readable CGATS file"), std::string::npos) << errors[0].text;
}

TEST_F(PrinterMeasurementsTest, ReprofilingListsThePrinterProfilesWithTheirMatchAndNamesTheBest)
{
    // A printer profile of the stand-in, and a display profile that is no printer's.
    std::vector<uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(MakeStandInProfile({0x70727472, 0x434D594B, 0x4C616220, false, "Press"}, bytes, reason))
        << reason;
    WriteFile(profiles / "press.icc", std::string(bytes.begin(), bytes.end()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_TRUE(cmsSaveProfileToFile(srgb, (profiles / "display.icc").c_str()));
    cmsCloseProfile(srgb);

    // No message walks the folders: the list comes from the idle ticks' walk when it is done.
    std::vector<Received> items = WithCode(Send(MsgRefresh, id), MsgProfileListItem);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value, -1);
    items.clear();
    for (UntilWalked tick(10); tick.More() && items.empty();)
        items = WithCode(Send(MsgIdle), MsgProfileListItem);
    // Outside the reprofiling mode the list has no percentages.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].value, -1);
    EXPECT_EQ(items[1].value, 0);
    EXPECT_NE(items[1].text.find("Press"), std::string::npos);
    EXPECT_EQ(items[1].value2, -1);

    Load("press.txt", kCmykChart);
    // The profiles are matched with the data on a worker: nothing of them is looked at on the
    // thread that entered the mode, and the list comes again with the matches once all are known.
    std::vector<Received> entered;
    {
        tavik_test::FileCallCount count;
        entered = Send(MsgPrinterPageValue, id, 0, "", 1);
        EXPECT_EQ(count.Calls(), std::vector<std::string>());
    }
    entered = TickUntil(entered, [](const std::vector<Received>& all)
                        { return !WithCode(all, MsgProfileMatch).empty(); });
    items = WithCode(entered, MsgProfileListItem);
    ASSERT_GE(items.size(), 2u);
    items.erase(items.begin(), items.end() - 2);
    EXPECT_GE(items[1].value2, 0);
    EXPECT_LE(items[1].value2, 100);
    const std::vector<Received> match = WithCode(entered, MsgProfileMatch);
    ASSERT_EQ(match.size(), 1u);
    EXPECT_EQ(match[0].value, 0);
    EXPECT_EQ(match[0].value2, items[1].value2);
    // The page asks again: the same answer.
    const std::vector<Received> asked = WithCode(Send(MsgProfileMatch, id), MsgProfileMatch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value2, match[0].value2);
}
TEST_F(PrinterMeasurementsTest, AMachineOfManyPrintersIsMatchedOverIdleTicksNotInOneMessage)
{
    const int printers = 20;
    for (int i = 0; i < printers; ++i)
    {
        std::vector<uint8_t> bytes;
        std::string reason;
        const std::string name = "Press " + std::to_string(i);
        ASSERT_TRUE(MakeStandInProfile({0x70727472, 0x434D594B, 0x4C616220, false, name.c_str()}, bytes, reason))
            << reason;
        WriteFile(profiles / (name + ".icc"), std::string(bytes.begin(), bytes.end()));
    }
    Send(MsgRefresh, id);
    for (UntilWalked tick(20); tick.More() && WithCode(Send(MsgIdle), MsgProfileListItem).empty();)
    {
    }
    Load("press.txt", kCmykChart);
    const std::vector<Received> entered = Send(MsgPrinterPageValue, id, 0, "", 1);
    std::vector<Received> items = WithCode(entered, MsgProfileListItem);
    ASSERT_EQ(items.size(), size_t(printers + 1));
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].value2, -1) << "no match shown before all are known";
    EXPECT_TRUE(WithCode(entered, MsgProfileMatch).empty());

    const std::vector<Received> answer =
        TickUntil({}, [](const std::vector<Received>& all) { return !WithCode(all, MsgProfileListItem).empty(); });
    const std::vector<Received> matched = WithCode(answer, MsgProfileListItem);
    const std::vector<Received> best = WithCode(answer, MsgProfileMatch);
    ASSERT_EQ(matched.size(), size_t(printers + 1));
    for (size_t i = 1; i < matched.size(); ++i)
    {
        EXPECT_GE(matched[i].value2, 0) << i;
        EXPECT_LE(matched[i].value2, 100) << i;
    }
    ASSERT_EQ(best.size(), 1u);
    for (UntilWalked tick(5); tick.More();)
        EXPECT_TRUE(WithCode(Send(MsgIdle), MsgProfileListItem).empty()) << "the list is sent once";
}

// The chosen profile against the data: the paper's measured and predicted Lab for the match
// diagram, and the outlines of both in the a*-L* plane; LittleCMS is the oracle.
TEST_F(PrinterMeasurementsTest, TheChosenProfileIsComparedWithTheDataInTheDiagramAndCurves)
{
    const fs::path press = ListPressAndLoadItsData();
    // Outside the reprofiling mode there is nothing to compare.
    EXPECT_TRUE(WithCode(Send(MsgPrinterPageValue, id, 0, "", 0), MsgPrinterPageUpdate).empty());

    // The profile is opened on a worker: the page is told in the idle ticks after the choice.
    const auto told = [](const std::vector<Received>& sent)
    { return !WithCode(sent, MsgPrinterPageUpdate).empty(); };
    TickUntil(Send(MsgPrinterPageValue, id, 0, "", 1), told);
    // Chosen again in the mode: nothing of the file is looked at on the thread that chose.
    std::vector<Received> chosen;
    {
        tavik_test::FileCallCount count;
        chosen = Send(MsgPrinterPageValue, id, 0, "", 1);
        EXPECT_EQ(count.Calls(), std::vector<std::string>());
    }
    EXPECT_FALSE(told(chosen)) << "told before the file was read";
    chosen = TickUntil(chosen, told);
    const std::vector<Received> diagram = WithCode(chosen, MsgPrinterPageUpdate);
    ASSERT_EQ(diagram.size(), 1u);
    std::istringstream fields(diagram[0].text);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                   std::istream_iterator<std::string>()};
    ASSERT_GE(words.size(), 9u) << diagram[0].text;

    cmsHPROFILE profile = cmsOpenProfileFromFile(press.c_str(), "r");
    ASSERT_TRUE(profile);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_TRUE(transform);
    const double paperInk[4] = {0, 0, 0, 0};
    cmsCIELab paper;
    cmsDoTransform(transform, paperInk, &paper, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    const double expected[6] = {95.5, 0.25, -2.5, paper.L, paper.a, paper.b};
    for (int f = 0; f < 6; ++f)
        EXPECT_NEAR(std::stod(words[size_t(3 + f)]), expected[f], 0.01) << f << ": " << diagram[0].text;

    // The curves: cleared, then one script with the data's outline in red and the profile's in green.
    const std::vector<Received> curves = WithCode(chosen, MsgGamutGraph2D);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].value, -1);
    EXPECT_EQ(curves[1].value, -2);
    const std::string& script = curves[1].text;
    const size_t red = script.find("c 255 0 0"), green = script.find("c 0 170 0");
    ASSERT_NE(red, std::string::npos);
    ASSERT_NE(green, std::string::npos);
    // The data's outline: the K patch (L* 18, a* 0.5) is the band 10-20, the cyan patch (a* -37)
    // the widest on the left, the paper (a* 0.25) at band 90-100.
    const std::string data = script.substr(red, green - red);
    EXPECT_NE(data.find("m 0.50 15.00"), std::string::npos) << data;
    EXPECT_NE(data.find("l -37.00 55.00"), std::string::npos) << data;
    EXPECT_NE(data.find("l 0.25 95.00"), std::string::npos) << data;
    EXPECT_NE(script.find("m ", green), std::string::npos) << "the prediction has an outline too";

    // Another choice that is no profile of the list changes nothing.
    EXPECT_TRUE(WithCode(Send(MsgPrinterPageValue, id, 5, "", 1), MsgPrinterPageUpdate).empty());
}

// The outline script stays inside the page's range and draws nothing from nothing.
TEST(PrinterOutline, OutlinesAreClampedAndEmptyDataDrawsNoLine)
{
    EXPECT_EQ(std::string(LightnessOutlineScript({}, 1, 2, 3).c_str()), "lw 2 c 1 2 3");
    const std::string wide = LightnessOutlineScript({{50, 300, 0}, {150, -500, 0}}, 0, 0, 0).c_str();
    EXPECT_NE(wide.find("m 120.00 55.00"), std::string::npos) << wide;
    EXPECT_NE(wide.find("l -120.00 105.00"), std::string::npos) << wide;
}
} // namespace

namespace
{
// A six-ink press (cyan, magenta, yellow, black, orange, green): paper, each ink solid, a mix.
const char kSixInkChart[] = "CGATS.17\n"
                            "NUMBER_OF_FIELDS 10\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID 6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6 LAB_L LAB_A LAB_B\n"
                            "END_DATA_FORMAT\nNUMBER_OF_SETS 8\nBEGIN_DATA\n"
                            "1 0 0 0 0 0 0 95 0 -2\n"
                            "2 100 0 0 0 0 0 55 -37 -50\n"
                            "3 0 100 0 0 0 0 48 74 -3\n"
                            "4 0 0 100 0 0 0 89 -5 93\n"
                            "5 0 0 0 100 0 0 16 0 0\n"
                            "6 0 0 0 0 100 0 65 50 75\n"
                            "7 0 0 0 0 0 100 50 -65 20\n"
                            "8 20 30 40 10 50 60 40 10 20\n"
                            "END_DATA\n";

std::vector<std::string> ChannelRows(const std::vector<Received>& messages)
{
    std::vector<std::string> rows;
    for (const Received& m : messages)
        if (m.code == MsgProfileOptions && m.value == 20)
        {
            if (m.value2 == 0)
                rows.clear();
            rows.push_back(m.text);
        }
    return rows;
}

// The last availability of code (and sub-index) that the messages announce; "" when none.
std::string Availability(const std::vector<Received>& messages, int64_t code, int64_t subIndex)
{
    std::string state;
    for (const Received& m : messages)
        if (m.code == MsgCommandState && m.value == code && m.value2 == subIndex)
            state = m.text;
    return state;
}
} // namespace

// The library's end while the chosen profile's file does not answer: nothing waits for its
// prediction of the data, which ends by itself once the disk answers.
TEST_F(PrinterMeasurementsTest, TheEndDoesNotWaitForTheChosenProfilesPrediction)
{
    ListPressAndLoadItsData();
    tavik_test::FileCallHold hold("press.icc");
    Send(MsgPrinterPageValue, id, 0, "", 1);
    ASSERT_TRUE(hold.WaitHeld());
    Stop(); // as the program's end stops the library
    EXPECT_EQ(hold.Passed(), 0) << "the end waited for the prediction";
    hold.Release();
}

// Data of more than four inks names a multicolour printer: its channels, black point and the
// multicolour choices; CMYK data afterwards brings the CMYK printer back.
TEST_F(PrinterMeasurementsTest, ASixInkFileNamesAMulticolourPrinterAndCmykDataBringsFourInksBack)
{
    const std::vector<Received> six = Load("hexa.txt", kSixInkChart);
    ASSERT_NE(Find(six, MsgWindowCommand, 0x36434C52), nullptr) << "6CLR printer";
    EXPECT_EQ(Find(six, MsgStatusText, 1)->text, "8");
    EXPECT_EQ(Find(six, MsgStatusText, 2)->text, "6CLR");
    EXPECT_EQ(Find(six, MsgStatusText, 4)->text, "0.0 0.0 0.0 0.0 0.0 0.0");
    EXPECT_EQ(ChannelRows(six),
              (std::vector<std::string>{"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow",
                                        "35 31 32\tBlack", "247 148 29\tOrange", "0 166 81\tGreen"}));
    const Received* active = Find(six, MsgProfileChannelData, 0x3F);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text, "Active");
    EXPECT_EQ(active->value2, 6);
    const Received* blackValues = Find(six, MsgProfileBlackPoint, 2);
    ASSERT_NE(blackValues, nullptr);
    EXPECT_EQ(blackValues->text, "0 0 0 100 0 0");
    EXPECT_EQ(blackValues->value2, 3);
    EXPECT_EQ(Find(six, MsgProfileBlackPoint, 0)->text, "0 0 0 95 0 0 Auto");
    for (int64_t sub : {9, 10, 11, 12})
        EXPECT_EQ(Availability(six, MsgProfileOptions, sub), "1") << sub;
    EXPECT_EQ(Availability(six, MsgProfileMultiColorMode, 0), "1");
    // The reference patch of the orange ink is orange on screen.
    const std::vector<float> orange = PointRecord(Find(six, MsgProfileReferencePatches, 6)->text, 5);
    EXPECT_GT(orange[0], 200);
    EXPECT_LT(orange[2], 60);

    // The channel settings dialog asks again: the same six channels.
    EXPECT_EQ(ChannelRows(Send(MsgProfileChannelData, id, 0, "Update")).size(), 6u);
    // The same printer again keeps what the user set: the black point and the channels on.
    Send(MsgProfileBlackPoint, id, 0, "0 0 0 90 0 0 Auto");
    Send(MsgProfileChannelData, id, 0x2F, "Active", 6); // green off
    const std::vector<Received> again = Load("hexa again.txt", kSixInkChart);
    EXPECT_EQ(Find(again, MsgProfileBlackPoint, 0), nullptr);
    EXPECT_EQ(Find(again, MsgProfileChannelData, 0x3F), nullptr);
    ASSERT_NE(Find(again, MsgProfileChannelData, 0x2F), nullptr);

    const std::vector<Received> four = Load("press.txt", kCmykChart);
    EXPECT_EQ(ChannelRows(four).size(), 4u);
    EXPECT_EQ(Find(four, MsgProfileChannelData, 0xF)->value2, 4);
    EXPECT_EQ(Find(four, MsgProfileBlackPoint, 2)->text, "0 0 0 100");
    for (int64_t sub : {9, 10, 11, 12})
        EXPECT_EQ(Availability(four, MsgProfileOptions, sub), "0") << sub;
    EXPECT_EQ(Availability(four, MsgProfileMultiColorMode, 0), "0");
}

// The stand-in's six-ink profile: LittleCMS reads it as an output profile of six inks that
// prints paper white with no ink and grey with black.
TEST(StandInProfile, ASixInkPrinterProfileIsReadByLittleCms)
{
    for (bool version4 : {false, true})
    {
        SCOPED_TRACE(version4 ? "v4" : "v2");
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(MakeStandInProfile({0x70727472, 0x36434C52, 0x4C616220, version4, "Hexa"}, bytes, reason))
            << reason;
        cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(cmsGetColorSpace(profile), cmsSig6colorData);
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        const cmsUInt32Number inks = COLORSPACE_SH(PT_MCH6) | CHANNELS_SH(6) | BYTES_SH(0) | FLOAT_SH(1);
        cmsHTRANSFORM toLab =
            cmsCreateTransform(profile, inks, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsHTRANSFORM toInks =
            cmsCreateTransform(lab, TYPE_Lab_DBL, profile, inks, INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_TRUE(toLab && toInks);
        // Inks in percent; the orange ink alone prints a warm colour.
        const double orange[6] = {0, 0, 0, 0, 100, 0};
        cmsCIELab printed;
        cmsDoTransform(toLab, orange, &printed, 1);
        EXPECT_GT(printed.a, 20);
        EXPECT_GT(printed.b, 30);
        const cmsCIELab white = {100, 0, 0}, grey = {40, 0, 0};
        double paper[6], dark[6];
        cmsDoTransform(toInks, &white, paper, 1);
        cmsDoTransform(toInks, &grey, dark, 1);
        double ink = 0;
        for (double v : paper)
            ink += v;
        EXPECT_LT(ink, 5);
        EXPECT_GT(dark[3], 30);
        cmsDeleteTransform(toLab);
        cmsDeleteTransform(toInks);
        cmsCloseProfile(lab);
        cmsCloseProfile(profile);
    }
}

// The saved profile is one of the data's printer: RGB for RGB data, six inks for six-ink data.
TEST_F(PrinterMeasurementsTest, TheSavedProfileHasTheColourSpaceOfTheData)
{
    std::string answer;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answer.c_str());
    };
    const struct
    {
        const char* name;
        const char* chart;
        cmsColorSpaceSignature space;
    } cases[] = {{"rgb", kRgbXyzChart, cmsSigRgbData},
                 {"cmyk", kCmykChart, cmsSigCmykData},
                 {"hexa", kSixInkChart, cmsSig6colorData}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load((std::string(c.name) + ".txt").c_str(), c.chart);
        answer = (root / (std::string(c.name) + ".icc")).string();
        Send(MsgCalculateSave, id, 0, c.name);
        TickUntilNotBusy(id);
        cmsHPROFILE profile = cmsOpenProfileFromFile(answer.c_str(), "r");
        ASSERT_NE(profile, nullptr) << answer;
        EXPECT_EQ(cmsGetColorSpace(profile), c.space);
        EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigOutputClass);
        cmsCloseProfile(profile);
    }
}
