// Measurement files on the three pages that read them (iteration, printer profile and
// linearisation), through the library's entry points: every value a page shows is the value the
// file holds, or the file is refused with the reason and the chart loaded before stays.
#include "AppLibTestSupport.h"

#include <lcms2.h>

#include "icc/CgatsTable.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// The error notice the replies tell, if any: a notice with no text takes an earlier one away.
const Received* ErrorTold(const std::vector<Received>& replies)
{
    for (const Received& m : replies)
        if (m.code == MsgUIError && m.value == 0 && !m.text.empty())
            return &m;
    return nullptr;
}

// A chart of paper, a cyan and a black ramp, with the device values of RGB and CMYK printers and
// measured Lab: every page can read it, and the linearisation finds two ramps in it.
struct Chart
{
    std::string firstLine = "CGATS.17";
    std::vector<std::string> fields = {"SAMPLE_ID", "RGB_R",  "RGB_G", "RGB_B", "CMYK_C", "CMYK_M",
                                       "CMYK_Y",    "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
    std::vector<std::vector<std::string>> rows;
    int declaredSets = -1; // -1: as many as there are rows
    std::string lineEnd = "\n";

    // The line the row (from 0) stands on.
    static int LineOf(size_t row) { return 8 + int(row); }

    std::string Text() const
    {
        std::string text = firstLine + lineEnd + "NUMBER_OF_FIELDS " + std::to_string(fields.size()) +
                           lineEnd + "BEGIN_DATA_FORMAT" + lineEnd;
        for (const std::string& field : fields)
            text += field + (&field == &fields.back() ? lineEnd : " ");
        text += "END_DATA_FORMAT" + lineEnd + "NUMBER_OF_SETS " +
                std::to_string(declaredSets >= 0 ? size_t(declaredSets) : rows.size()) + lineEnd +
                "BEGIN_DATA" + lineEnd;
        for (const auto& row : rows)
        {
            for (size_t i = 0; i < row.size(); ++i)
                text += (i ? "\t" : "") + row[i];
            text += lineEnd;
        }
        return text + "END_DATA" + lineEnd;
    }

    // Every decimal point of the data written as a comma.
    void WithCommas()
    {
        for (auto& row : rows)
            for (size_t i = 1; i < row.size(); ++i)
                std::replace(row[i].begin(), row[i].end(), '.', ',');
    }
};

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

Chart Ramps()
{
    Chart chart;
    chart.rows.push_back({"P1", "255", "255", "255", "0", "0", "0", "0", "95.50", "0.25", "-2.50"});
    for (int ink : {0, 3})
        for (int step = 1; step <= 10; ++step)
        {
            const double t = step / 10.0, printed = std::min(1.0, t + 0.72 * t * (1 - t));
            const double solid = ink == 0 ? 55 : 16;
            const int value = step * 10, grey = 255 - int(2.55 * value);
            chart.rows.push_back(
                {"P" + std::to_string(chart.rows.size() + 1), ink == 0 ? std::to_string(grey) : "255",
                 std::to_string(ink == 0 ? 255 : grey), std::to_string(ink == 0 ? 255 : grey),
                 ink == 0 ? std::to_string(value) : "0", "0", "0", ink == 3 ? std::to_string(value) : "0",
                 Number(95.5 + (solid - 95.5) * printed), Number((ink == 0 ? -37.25 : 0.5) * printed),
                 Number((ink == 0 ? -50.75 : 1.25) * t)});
        }
    return chart;
}

// The chart with only the named fields, in their order.
Chart WithFields(const Chart& chart, const std::vector<std::string>& fields)
{
    Chart kept = chart;
    kept.fields = fields;
    for (size_t row = 0; row < chart.rows.size(); ++row)
    {
        kept.rows[row].clear();
        for (const std::string& field : fields)
        {
            const auto column =
                std::find(chart.fields.begin(), chart.fields.end(), field) - chart.fields.begin();
            kept.rows[row].push_back(chart.rows[row].at(size_t(column)));
        }
    }
    return kept;
}

// The chart's Lab written as the XYZ (0-100, D50) it stands for, as instruments that measure XYZ
// write it.
Chart AsXyz(Chart chart)
{
    const auto at = [&chart](const char* field)
    { return size_t(std::find(chart.fields.begin(), chart.fields.end(), field) - chart.fields.begin()); };
    const size_t columns[3] = {at("LAB_L"), at("LAB_A"), at("LAB_B")};
    const char* const names[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    for (int c = 0; c < 3; ++c)
        chart.fields.at(columns[c]) = names[c];
    for (auto& row : chart.rows)
    {
        const cmsCIELab in{std::stod(row[columns[0]]), std::stod(row[columns[1]]),
                           std::stod(row[columns[2]])};
        cmsCIEXYZ out;
        cmsLab2XYZ(cmsD50_XYZ(), &out, &in);
        const double xyz[3] = {out.X, out.Y, out.Z};
        for (int c = 0; c < 3; ++c)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.5f", 100 * xyz[c]);
            row[columns[c]] = text;
        }
    }
    return chart;
}

// A page that reads measurement files: how it is made, how a file is given to it, the messages
// that carry what it shows of the data, and a question whose answer tells the chart is loaded.
struct Page
{
    const char* name;
    int32_t create, load;
    std::vector<int32_t> shown;
    int32_t askCode;
    const char* askText;
    int32_t answerCode;
    int64_t answerValue;
    const char* answerText;
};

const Page kPages[] = {
    {"iteration",
     MsgDLIterationCreate,
     MsgDLIterationMeasurementFile,
     {MsgDLIterationMeasuredPatches, MsgDLIterationReferencePatches, MsgStatusText},
     MsgPatchFind,
     "P3",
     MsgWindowCommand,
     0,
     "ScrollToPatch 2"},
    {"printer",
     MsgPrinterProfileCreate,
     MsgProfileMeasurementFile,
     {MsgProfileMeasuredPatches, MsgProfileReferencePatches, MsgStatusText},
     MsgRefresh,
     "",
     MsgStatusText,
     1,
     "21"},
    {"linearisation",
     MsgLinearizeCreate,
     MsgLinearizeFileOrName,
     {MsgLinearizePatchColors, MsgLinearizeReferenceColors, MsgLinearizeGraph, MsgStatusText},
     MsgRefresh,
     "",
     MsgCommandState,
     MsgLinearizeCalculateSave,
     "1"},
};

std::string Refusal(const std::string& reason)
{
    return "The measurement file \"chart.txt\" could not be loaded: " + reason + ".";
}

class MeasurementFilesTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        homeScope.emplace("HOME", root.string());
        OnReceive() = [this](const Received& m)
        {
            if (m.code == MsgUISaveFile)
                Send(MsgUIReply, int64_t(int32_t(m.value)), 1, savePath.c_str());
        };
        Start();
        for (UntilWalked tick(3); tick.More();)
            Send(MsgIdle);
    }
    void TearDown() override
    {
        ProfileFolderTest::TearDown();
        homeScope.reset();
    }

    // The file written as chart.txt in a folder of its own, and given to the page.
    std::vector<Received> Load(const Page& page, int64_t id, const std::string& folder,
                               const std::string& text)
    {
        fs::create_directories(root / folder);
        const fs::path file = root / folder / "chart.txt";
        WriteFile(file, text);
        return Send(page.load, id, 0, file.c_str());
    }

    // What the page shows of the data, in the order it came.
    static std::vector<std::string> Shown(const Page& page, const std::vector<Received>& replies)
    {
        std::vector<std::string> shown;
        for (const Received& m : replies)
            if (std::find(page.shown.begin(), page.shown.end(), m.code) != page.shown.end())
                shown.push_back(std::to_string(m.code) + " " + std::to_string(m.value) + " " + m.text);
        return shown;
    }

    // The linearising link the page saves as name, applied to cyan and black together at each of
    // kLinkInputs; empty when it cannot be saved or opened.
    std::vector<std::array<double, 4>> SavedLinkOutputs(int64_t id, const char* name)
    {
        savePath = (root / name).string();
        Send(MsgLinearizeCalculateSave, id, 0, "Linearised");
        for (const Received& m : TickUntilNotBusy(id))
            EXPECT_NE(m.code, MsgUIError) << m.text;
        std::vector<std::array<double, 4>> outputs;
        cmsHPROFILE link = cmsOpenProfileFromFile(savePath.c_str(), "r");
        cmsHTRANSFORM transform =
            link ? cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, 0, 0) : nullptr;
        EXPECT_NE(transform, nullptr) << name;
        for (double input : kLinkInputs)
        {
            const double cmyk[4] = {input, 0, 0, input};
            std::array<double, 4> out{};
            if (transform)
            {
                cmsDoTransform(transform, cmyk, out.data(), 1);
                outputs.push_back(out);
            }
        }
        if (transform)
            cmsDeleteTransform(transform);
        if (link)
            cmsCloseProfile(link);
        return outputs;
    }
    static constexpr double kLinkInputs[] = {10, 30, 50, 70, 90};

    fs::path savePath;
    std::optional<tavik_test::EnvironmentScope> homeScope;
};

// Files whose data cannot be read as they say: each page refuses them with the same reason, says
// nothing else, and keeps the chart it had.
TEST_F(MeasurementFilesTest, DataThatCannotBeReadAsItSaysIsRefusedOnEveryPageWithItsReason)
{
    struct Case
    {
        const char* name;
        void (*change)(Chart&);
        std::string reason;
    };
    const Case cases[] = {
        {"an empty cell", [](Chart& c) { c.rows[3][8] = "\"\""; },
         "the LAB_L of patch P4 (line 11) is \"\", not a number"},
        {"a dash", [](Chart& c) { c.rows[5][9] = "-"; },
         "the LAB_A of patch P6 (line 13) is \"-\", not a number"},
        {"NaN", [](Chart& c) { c.rows[7][10] = "NaN"; },
         "the LAB_B of patch P8 (line 15) is \"NaN\", not a number"},
        {"a row a value short", [](Chart& c) { c.rows[12].erase(c.rows[12].begin() + 5); },
         "line 20 holds 10 values where the data format has 11 fields"},
        {"a short row, CRLF",
         [](Chart& c)
         {
             c.lineEnd = "\r\n";
             c.rows[12].pop_back();
         },
         "line 20 holds 10 values where the data format has 11 fields"},
        {"a short row, CR",
         [](Chart& c)
         {
             c.lineEnd = "\r";
             c.rows[12].pop_back();
         },
         "line 20 holds 10 values where the data format has 11 fields"},
        {"a row a value long", [](Chart& c) { c.rows[2].push_back("7"); },
         "line 10 holds 12 values where the data format has 11 fields"},
        {"fewer rows than declared", [](Chart& c) { c.declaredSets = 22; },
         "it declares 22 sets (NUMBER_OF_SETS) but holds 21"},
        {"a comma and a point in one number", [](Chart& c) { c.rows[4][8] = "1,234.5"; },
         "line 12 holds \"1,234.5\", which is no number with a decimal comma"},
        {"a word with a comma", [](Chart& c) { c.rows[4][9] = "a,b"; },
         "line 12 holds \"a,b\", which is no number with a decimal comma"},
        {"two commas in one number",
         [](Chart& c)
         {
             c.WithCommas();
             c.rows[6][9] = "-3,5,1";
         },
         "line 14 holds \"-3,5,1\", which is no number with a decimal comma"},
        {"commas and points",
         [](Chart& c)
         {
             c.WithCommas();
             c.rows[9][10] = "-12.50";
         },
         "it writes numbers with decimal commas (line 8: \"95,50\") and with decimal points (line 17: "
         "\"-12.50\")"},
    };
    for (const Page& page : kPages)
    {
        SCOPED_TRACE(page.name);
        const int64_t id = CreatedObject(page.create);
        ASSERT_NE(id, 0);
        ASSERT_FALSE(Shown(page, Load(page, id, "good", Ramps().Text())).empty());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Chart chart = Ramps();
            c.change(chart);
            const std::vector<Received> replies = Load(page, id, c.name, chart.Text());
            ASSERT_EQ(replies.size(), 1u) << "nothing but the refusal";
            EXPECT_EQ(replies[0].code, MsgUIError);
            EXPECT_EQ(replies[0].target, id);
            EXPECT_EQ(replies[0].text, Refusal(c.reason));
            const std::vector<Received> answer = Send(page.askCode, id, 0, page.askText);
            const Received* kept = Find(answer, page.answerCode, page.answerValue);
            ASSERT_NE(kept, nullptr) << "the chart loaded before stays";
            EXPECT_EQ(kept->text, page.answerText);
        }
    }
}

// A reference file given to the iteration page that cannot be read as it says refuses the chart
// with the reference's name and reason; one of other patches is passed over.
TEST_F(MeasurementFilesTest, TheIterationPageRefusesAReferenceFileThatCannotBeReadWithItsReason)
{
    const Page& page = kPages[0];
    const int64_t id = CreatedObject(page.create);
    ASSERT_NE(id, 0);
    struct Case
    {
        const char* name;
        void (*change)(Chart&);
        std::string reason; // empty: the chart loads
    };
    const Case cases[] = {
        {"a dash", [](Chart& c) { c.rows[5][9] = "-"; },
         "its reference file \"reference.txt\" cannot be read: the LAB_A of patch P6 (line 13) is \"-\", not "
         "a number"},
        {"a row a value short", [](Chart& c) { c.rows[12].pop_back(); },
         "its reference file \"reference.txt\" cannot be read: line 20 holds 10 values where the data "
         "format has 11 fields"},
        {"other patches", [](Chart& c) { c.rows.pop_back(); }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Chart reference = Ramps();
        c.change(reference);
        fs::create_directories(root / c.name);
        WriteFile(root / c.name / "reference.txt", reference.Text());
        Send(MsgDLIterationReferenceFile, id, 0, (root / c.name / "reference.txt").c_str());
        const std::vector<Received> replies = Load(page, id, c.name, Ramps().Text());
        if (c.reason.empty())
        {
            EXPECT_EQ(ErrorTold(replies), nullptr);
            EXPECT_FALSE(Shown(page, replies).empty());
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << "nothing but the refusal";
        EXPECT_EQ(replies[0].code, MsgUIError);
        EXPECT_EQ(replies[0].text, Refusal(c.reason));
    }
}

// Decimal commas, where every number of the data is written with one, are the same numbers as the
// points: each page shows exactly what it shows of the file with points.
TEST_F(MeasurementFilesTest, DecimalCommasAreReadAsThePointsTheyStandFor)
{
    Chart commas = Ramps();
    commas.WithCommas();
    // A name may hold any text, a comma too; a quoted number is a number.
    commas.rows[0][0] = "\"Paper, white\"";
    commas.rows[1][8] = "\"" + commas.rows[1][8] + "\"";
    Chart points = Ramps();
    points.rows[0][0] = commas.rows[0][0];
    ASSERT_NE(commas.Text().find("95,50"), std::string::npos);
    for (const Page& page : kPages)
    {
        SCOPED_TRACE(page.name);
        const std::vector<std::string> withPoints =
            Shown(page, Load(page, CreatedObject(page.create), "points", points.Text()));
        const std::vector<std::string> withCommas =
            Shown(page, Load(page, CreatedObject(page.create), "commas", commas.Text()));
        ASSERT_GE(withPoints.size(), 3u);
        EXPECT_EQ(withCommas, withPoints);
    }
}

// The link saved from a file with decimal commas is the one saved from the same file with points.
TEST_F(MeasurementFilesTest, ALinearisationFromDecimalCommasIsTheOneFromPoints)
{
    Chart commas = Ramps();
    commas.WithCommas();
    const Page& page = kPages[2];
    std::vector<std::array<double, 4>> outputs[2];
    for (int withCommas = 0; withCommas < 2; ++withCommas)
    {
        const int64_t id = CreatedObject(page.create);
        const std::vector<Received> loaded =
            Load(page, id, withCommas ? "commas" : "points", withCommas ? commas.Text() : Ramps().Text());
        ASSERT_EQ(ErrorTold(loaded), nullptr) << ErrorTold(loaded)->text;
        outputs[withCommas] = SavedLinkOutputs(id, withCommas ? "commas.icc" : "points.icc");
    }
    // The data has a dot gain: the link is no identity.
    ASSERT_EQ(outputs[0].size(), std::size(kLinkInputs));
    EXPECT_LT(outputs[0][2][0], 48);
    ASSERT_EQ(outputs[1].size(), outputs[0].size());
    for (size_t i = 0; i < outputs[0].size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(outputs[1][i][size_t(k)], outputs[0][i][size_t(k)], 1e-9) << i << " " << k;
}

// Instruments that measure XYZ write XYZ_X, XYZ_Y, XYZ_Z (0-100, D50) instead of Lab: every page
// shows the Lab they stand for, and the linearisation finds its ramps in their lightness.
TEST_F(MeasurementFilesTest, XyzMeasurementsAreReadAsTheLabTheyStandFor)
{
    const Chart lab = Ramps();
    const Chart xyz = AsXyz(lab);
    for (const Page& page : kPages)
    {
        SCOPED_TRACE(page.name);
        const std::vector<Received> fromLab = Load(page, CreatedObject(page.create), "lab", lab.Text());
        const std::vector<Received> fromXyz = Load(page, CreatedObject(page.create), "xyz", xyz.Text());
        const Received* refused = ErrorTold(fromXyz);
        ASSERT_EQ(refused, nullptr) << refused->text;
        // The measured patches: the first of the page's lists.
        const auto patches = [&page](const std::vector<Received>& replies) -> const Received*
        {
            for (const Received& m : replies)
                if (m.code == page.shown[0] && !m.text.empty())
                    return &m;
            return nullptr;
        };
        const Received* expected = patches(fromLab);
        const Received* measured = patches(fromXyz);
        for (const Received* list : {expected, measured})
        {
            ASSERT_NE(list, nullptr);
        }
        for (size_t patch = 0; patch < lab.rows.size(); ++patch)
        {
            const std::vector<float> want = PointRecord(expected->text, patch),
                                     got = PointRecord(measured->text, patch);
            ASSERT_EQ(got.size(), 6u) << patch;
            for (size_t c = 3; c < 6; ++c)
                EXPECT_NEAR(got[c], want[c], 0.01) << "patch " << patch << " value " << c;
        }
        if (page.load == MsgLinearizeFileOrName)
        {
            const Received* graph = Find(fromXyz, MsgLinearizeGraph, 1);
            ASSERT_NE(graph, nullptr);
            EXPECT_NE(graph->text.find("Measured tone response per ink"), std::string::npos) << graph->text;
        }
    }
}

// A chart with no RGB values and no reference file has nothing its measurements could be compared
// with: the iteration and linearisation pages show no figure but say why, and the pane is given the
// chart's own colours with the reference half hidden. An RGB chart is compared as ever.
TEST_F(MeasurementFilesTest, AChartWithoutAReferenceShowsNoFigureAndSaysWhy)
{
    const Chart ramps = Ramps();
    Chart cmykLab =
        WithFields(ramps, {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"});
    cmykLab.firstLine = "CTI3";
    const Chart labOnly = WithFields(ramps, {"SAMPLE_ID", "LAB_L", "LAB_A", "LAB_B"});
    const struct
    {
        const char* name;
        Chart chart;
        bool referenced;
    } cases[] = {
        {"CMYK and XYZ", AsXyz(cmykLab), false},
        {"CMYK and Lab", cmykLab, false},
        {"Lab only", labOnly, false},
        {"XYZ only", AsXyz(labOnly), false},
        {"RGB and CMYK", ramps, true},
    };
    const std::string why = "- (no reference: the chart holds no RGB values to compute one from)";
    for (const Page* page : {&kPages[0], &kPages[2]})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(page->name) + ", " + c.name);
            const int64_t id = CreatedObject(page->create);
            const std::vector<Received> replies = Load(*page, id, c.name, c.chart.Text());
            const Received* refused = ErrorTold(replies);
            ASSERT_EQ(refused, nullptr) << refused->text;
            const Received *measured = nullptr, *reference = nullptr;
            for (const Received& m : replies)
            {
                if (m.code == page->shown[0])
                    measured = &m;
                if (m.code == page->shown[1])
                    reference = &m;
            }
            ASSERT_NE(measured, nullptr);
            ASSERT_NE(reference, nullptr);
            ASSERT_FALSE(measured->text.empty());
            const Received* average = Find(replies, MsgStatusText, 4);
            const Received* maximum = Find(replies, MsgStatusText, 5);
            ASSERT_NE(average, nullptr);
            ASSERT_NE(maximum, nullptr);
            if (c.referenced)
            {
                EXPECT_EQ(reference->value, 1);
                EXPECT_NE(reference->text, measured->text);
                EXPECT_GT(std::atof(average->text.c_str()), 1.0) << average->text;
                continue;
            }
            EXPECT_EQ(reference->value, 0) << "the reference half is hidden";
            EXPECT_EQ(reference->text, measured->text) << "no colour stands for a reference";
            EXPECT_EQ(average->text, why);
            EXPECT_EQ(maximum->text, "-");
        }
}

// Every measurement file a page loads is offered again among the recent ones, whatever form of
// CGATS its name says it is in.
TEST_F(MeasurementFilesTest, EveryFileAPageLoadsIsKeptAmongTheRecentFiles)
{
    const auto recent = []()
    {
        std::vector<std::string> paths;
        for (const Received& m : Send(MsgRecentFilesGet, 0, 1, "MeasurementData"))
            paths.push_back(m.text);
        return paths;
    };
    recent(); // the lists are kept once asked for
    for (const Page& page : kPages)
    {
        const int64_t id = CreatedObject(page.create);
        for (const char* extension : {"txt", "cgats", "it8", "cie", "ti1", "ti2", "ti3", "TI2"})
        {
            SCOPED_TRACE(std::string(page.name) + ", " + extension);
            Chart chart = Ramps();
            if (extension[0] == 't' || extension[0] == 'T')
                chart.firstLine = std::string("CTI") + extension[2];
            fs::create_directories(root / page.name);
            const fs::path file = root / page.name / (std::string("chart.") + extension);
            WriteFile(file, chart.Text());
            const std::vector<Received> replies = Send(page.load, id, 0, file.c_str());
            const Received* refused = ErrorTold(replies);
            ASSERT_EQ(refused, nullptr) << refused->text;
            const std::vector<std::string> paths = recent();
            ASSERT_FALSE(paths.empty());
            EXPECT_EQ(paths.front(), file.string());
        }
    }
}

// An instrument that measures XYZ gives the linearisation its lightness through Y: the CIE's mid-grey,
// Y 18.42, is L* 50. A black ramp whose lightness falls evenly with the ink needs no correction,
// and the saved link leaves every input as it is.
TEST_F(MeasurementFilesTest, AnXyzChartsLightnessIsTheCieLightnessOfItsY)
{
    Chart chart;
    chart.fields = {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "XYZ_X", "XYZ_Y", "XYZ_Z"};
    const auto grey = [](double y)
    {
        char text[3][32];
        std::snprintf(text[0], sizeof text[0], "%.4f", 96.42 * y / 100);
        std::snprintf(text[1], sizeof text[1], "%.4f", y);
        std::snprintf(text[2], sizeof text[2], "%.4f", 82.49 * y / 100);
        return std::vector<std::string>{text[0], text[1], text[2]};
    };
    for (int ink = 0; ink <= 100; ink += 10)
    {
        // L* = 100 - ink; the mid-grey as the CIE tables give it.
        const double l = 100 - ink, f = (l + 16) / 116;
        const double y = ink == 50 ? 18.42 : l > 8 ? 100 * f * f * f : 100 * l / 903.3;
        std::vector<std::string> row = {"P" + std::to_string(ink), "0", "0", "0", std::to_string(ink)};
        for (const std::string& value : grey(y))
            row.push_back(value);
        chart.rows.push_back(row);
    }
    const Page& page = kPages[2];
    const int64_t id = CreatedObject(page.create);
    const std::vector<Received> loaded = Load(page, id, "xyz ramp", chart.Text());
    const Received* refused = ErrorTold(loaded);
    ASSERT_EQ(refused, nullptr) << refused->text;
    const auto patches = std::find_if(loaded.begin(), loaded.end(),
                                      [](const Received& m) { return m.code == MsgLinearizePatchColors; });
    ASSERT_NE(patches, loaded.end());
    EXPECT_NEAR(PointRecord(patches->text, 5).at(3), 50.0, 0.01) << "the mid-grey's L*";

    const std::vector<std::array<double, 4>> outputs = SavedLinkOutputs(id, "xyz ramp.icc");
    ASSERT_EQ(outputs.size(), std::size(kLinkInputs));
    for (size_t i = 0; i < outputs.size(); ++i)
        EXPECT_NEAR(outputs[i][3], kLinkInputs[i], 1.0) << "black at " << kLinkInputs[i];
}

// More sets than the printer page takes are refused, never cut; as many as it takes are taken.
TEST_F(MeasurementFilesTest, ThePrinterPageRefusesMoreSetsThanItTakes)
{
    const Page& page = kPages[1];
    const int64_t id = CreatedObject(page.create);
    ASSERT_FALSE(Shown(page, Load(page, id, "good", Ramps().Text())).empty());
    const struct
    {
        size_t sets;
        std::string refusal; // empty: taken
    } cases[] = {
        {25000, "it holds 25000 patches, more than the 20000 this page takes"},
        {20001, "it holds 20001 patches, more than the 20000 this page takes"},
        {20000, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sets);
        Chart large = Ramps();
        const auto pattern = large.rows;
        while (large.rows.size() < c.sets)
            large.rows.push_back(pattern[large.rows.size() % pattern.size()]);
        const std::vector<Received> replies = Load(page, id, "large " + std::to_string(c.sets), large.Text());
        const Received* refused = ErrorTold(replies);
        if (c.refusal.empty())
        {
            ASSERT_EQ(refused, nullptr) << refused->text;
            EXPECT_EQ(Find(Send(MsgRefresh, id), MsgStatusText, 1)->text, std::to_string(c.sets));
            continue;
        }
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].text, Refusal(c.refusal));
        EXPECT_EQ(Find(Send(MsgRefresh, id), MsgStatusText, 1)->text, "21");
    }
}

// Argyll's CTI3 files write device values in percent: full RGB is 100, and the pages show it as
// 255, its reference drawn white.
TEST_F(MeasurementFilesTest, ArgyllRgbValuesAreReadOnTheirOwnScale)
{
    const std::string ti3 = "CTI3   \n\nDESCRIPTOR \"Argyll Calibration Target chart information 3\"\n"
                            "ORIGINATOR \"Argyll target\"\nCREATED \"Thu Dec 17 12:00:00 2026\"\n"
                            "KEYWORD \"DEVICE_CLASS\"\nDEVICE_CLASS \"OUTPUT\"\nKEYWORD \"COLOR_REP\"\n"
                            "COLOR_REP \"RGB_LAB\"\n\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B \nEND_DATA_FORMAT\n\n"
                            "NUMBER_OF_SETS 3\nBEGIN_DATA\n"
                            "1 100.00 100.00 100.00 100.00 0.00 0.00 \n"
                            "2 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000 \n"
                            "3 50.000 25.000 10.000 40.000 20.000 30.000 \n"
                            "END_DATA\n";
    // The reference the iteration computes: the device values as sRGB.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    const double device[3][3] = {{1, 1, 1}, {0, 0, 0}, {0.5, 0.25, 0.1}};
    cmsCIELab expected[3];
    cmsDoTransform(toLab, device, expected, 3);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);

    const std::vector<Received> iteration =
        Load(kPages[0], CreatedObject(kPages[0].create), "iteration", ti3);
    const Received* reference = Find(iteration, MsgDLIterationReferencePatches, 1);
    ASSERT_NE(reference, nullptr);
    for (size_t i = 0; i < 3; ++i)
    {
        const std::vector<float> point = PointRecord(reference->text, i);
        ASSERT_EQ(point.size(), 6u);
        EXPECT_NEAR(point[3], expected[i].L, 0.01) << i;
        EXPECT_NEAR(point[4], expected[i].a, 0.01) << i;
        EXPECT_NEAR(point[5], expected[i].b, 0.01) << i;
    }

    const std::vector<Received> printer = Load(kPages[1], CreatedObject(kPages[1].create), "printer", ti3);
    ASSERT_NE(Find(printer, MsgStatusText, 4), nullptr);
    EXPECT_EQ(Find(printer, MsgStatusText, 4)->text, "255.0 255.0 255.0");
    const Received* swatches = Find(printer, MsgProfileReferencePatches, 6);
    ASSERT_NE(swatches, nullptr);
    const float third[3] = {127.5f, 63.75f, 25.5f};
    for (size_t c = 0; c < 3; ++c)
    {
        EXPECT_FLOAT_EQ(PointRecord(swatches->text, 0)[c], 255.0f) << "white is drawn white";
        EXPECT_NEAR(PointRecord(swatches->text, 2)[c], third[c], 1e-3);
    }
}

// A CMYK printer's CTI3 file writes its inks in percent, as every file does: only RGB values are
// on a scale of their own there, and 40 % stays 40 %.
TEST_F(MeasurementFilesTest, CtiInkValuesAreReadAsThePercentTheyAre)
{
    const std::string ti3 = "CTI3   \n\nDESCRIPTOR \"Calibration Target chart information 3\"\n"
                            "KEYWORD \"DEVICE_CLASS\"\nDEVICE_CLASS \"OUTPUT\"\nKEYWORD \"COLOR_REP\"\n"
                            "COLOR_REP \"CMYK_LAB\"\n\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B \nEND_DATA_FORMAT\n\n"
                            "NUMBER_OF_SETS 3\nBEGIN_DATA\n"
                            "1 40.000 0.0000 0.0000 0.0000 75.000 -20.000 -25.000 \n"
                            "2 0.0000 0.0000 0.0000 100.00 16.000 0.0000 0.0000 \n"
                            "3 12.500 50.000 75.000 0.0000 60.000 40.000 30.000 \n"
                            "END_DATA\n";
    const Page& page = kPages[1];
    const int64_t id = CreatedObject(page.create);
    const std::vector<Received> replies = Load(page, id, "cmyk", ti3);
    const Received* refused = ErrorTold(replies);
    ASSERT_EQ(refused, nullptr) << refused->text;
    ASSERT_NE(Find(replies, MsgStatusText, 4), nullptr);
    EXPECT_EQ(Find(replies, MsgStatusText, 4)->text, "40.0 0.0 0.0 0.0");
    const std::vector<Received> third = Send(MsgPatchData, id, 2, "", 1);
    ASSERT_NE(Find(third, MsgStatusText, 4), nullptr);
    EXPECT_EQ(Find(third, MsgStatusText, 4)->text, "12.5 50.0 75.0 0.0");
}

// The reader under the pages: where rows and cells begin and end, and which texts are numbers.
TEST(CgatsTable, CellsAreReadAsWrittenAndNumbersOnlyWhereTheyAreWholeNumbers)
{
    std::string text = "CGATS.17\r\nNUMBER_OF_FIELDS 3 # the count\r\nBEGIN_DATA_FORMAT\r\nSAMPLE_ID LAB_L "
                       "\"LAB_A\"\r\nEND_DATA_FORMAT\r\nNUMBER_OF_SETS 2\r\nBEGIN_DATA\r\n"
                       "\"A 1, left\" 50,5 -2,25 # a remark\r\n\r\n'B2' \"7,0\" 0\r\nEND_DATA\r\n";
    CgatsTable table;
    ASSERT_EQ(ReadCgatsTable(text, table), "");
    EXPECT_EQ(table.fields, (std::vector<std::string>{"SAMPLE_ID", "LAB_L", "LAB_A"}));
    ASSERT_EQ(table.rows, 2u);
    EXPECT_EQ(table.lines, (std::vector<size_t>{8, 10}));
    EXPECT_EQ(table.sheetType, "CGATS.17");
    const std::vector<std::string_view> cells(table.cells.begin(), table.cells.end());
    EXPECT_EQ(cells, (std::vector<std::string_view>{"A 1, left", "50.5", "-2.25", "B2", "7.0", "0"}));
    EXPECT_NE(text.find("\"A 1, left\" 50.5 -2.25"), std::string::npos)
        << "the text LittleCMS reads has points";

    const struct
    {
        const char* cell;
        bool number;
        double value;
    } kCells[] = {{"98.5", true, 98.5}, {"-2", true, -2},    {"+1e2", true, 100}, {".5", true, 0.5},
                  {"", false, 0},       {"-", false, 0},     {"NaN", false, 0},   {"inf", false, 0},
                  {"1e999", false, 0},  {"12abc", false, 0}, {"0x10", false, 0},  {"1,5", false, 0},
                  {"+-1", false, 0},    {" 3 ", true, 3}};
    for (const auto& c : kCells)
    {
        double value = -7;
        EXPECT_EQ(CgatsNumber(c.cell, value), c.number) << c.cell;
        if (c.number)
        {
            EXPECT_DOUBLE_EQ(value, c.value) << c.cell;
        }
    }

    std::string declared = "CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 2\nEND_DATA\n";
    EXPECT_EQ(ReadCgatsTable(declared, table),
              "its data format names 2 fields where NUMBER_OF_FIELDS says 3");
    EXPECT_EQ(table.rows, 0u);
}
} // namespace
