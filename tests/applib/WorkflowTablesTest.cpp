// What the stand-in's edit-link, save-ink and linearisation objects announce, through the
// library's entry points: their pages can be clicked through with these values.
#include <fstream>

#include "AppLibTestSupport.h"
#include "IccTestProfiles.h"

using namespace applibtest;

namespace
{
bool Has(const std::vector<Received>& messages, int32_t code, int64_t value, const std::string& text,
         int64_t value2 = 0)
{
    for (const Received& m : messages)
        if (m.code == code && m.value == value && m.text == text && m.value2 == value2)
            return true;
    return false;
}

bool HasCode(const std::vector<Received>& messages, int32_t code, int64_t value)
{
    for (const Received& m : messages)
        if (m.code == code && m.value == value)
            return true;
    return false;
}

class WorkflowTablesTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        Start();
        for (int i = 0; i < 3; ++i)
            Send(MsgIdle);
    }

    // Creates the workflow's object; what came with the announcement goes to created.
    int64_t Create(int32_t code)
    {
        created = Send(code);
        for (const Received& m : created)
            if (m.code == code)
                return m.value;
        return 0;
    }

    std::vector<Received> created;
};
} // namespace

TEST_F(WorkflowTablesTest, EditLinkRefreshAndEditor)
{
    const int64_t id = Create(MsgEditLinkCreate);
    ASSERT_NE(id, 0);
    const auto refresh = Send(MsgRefresh, id);
    EXPECT_TRUE(Has(refresh, MsgEditLinkSourceMode, 0, ""));
    EXPECT_TRUE(Has(refresh, MsgWindowCommand, 0, ""));
    for (int32_t list : {MsgEditLinkSourceProfiles, MsgEditLinkTargetProfiles, MsgEditLinkDeviceLinks})
        EXPECT_TRUE(Has(refresh, list, -1, "")) << list;
    EXPECT_TRUE(Has(refresh, MsgEditLinkSourceProfiles, 0, "sRGB"));
    for (int32_t code :
         {MsgEditLinkProfileSize, MsgEditLinkProfileFormat, MsgEditLinkResultName, MsgEditLinkExceptionRange})
        EXPECT_TRUE(HasCode(refresh, code, code == MsgEditLinkExceptionRange ? 10 : 0)) << code;
    EXPECT_TRUE(Has(refresh, MsgEditLinkExceptionBits, 0, ""));
    EXPECT_TRUE(Has(refresh, MsgCommandState, MsgEditLinkExceptionBits, "4095"));
    EXPECT_TRUE(Has(refresh, MsgCommandState, MsgEditLinkSave, "0")) << "no source chosen yet";
    EXPECT_EQ(refresh.back().value2, -2) << "the busy state comes last";

    // The editor path is kept and comes back with the next refresh; starting it says why not.
    EXPECT_TRUE(Send(MsgWindowCommand, id, 0, "/usr/bin/editor").empty());
    EXPECT_TRUE(Has(Send(MsgRefresh, id), MsgWindowCommand, 0, "/usr/bin/editor"));
    const auto start = Send(MsgWindowCommand, id, 1);
    EXPECT_TRUE(Has(start, MsgWindowCommand, 3, "No editor in the stand-in"));
    // A range beyond the slider comes back clamped.
    EXPECT_TRUE(Has(Send(MsgEditLinkExceptionRange, id, 500), MsgEditLinkExceptionRange, 100, ""));
}

// The source of page 4: each mode is answered with the mode (the page then shows its panel) and
// the link can be made once the mode has its source; the source's colours go to the comparison.
TEST_F(WorkflowTablesTest, EditLinkAnswersTheModeAndWaitsForItsSource)
{
    const int64_t id = Create(MsgEditLinkCreate);
    ASSERT_NE(id, 0);
    const struct
    {
        int32_t code;
        int64_t value;
        const char* text;
        int64_t mode;     // answered with 4052; -1: none
        const char* save; // the state of 4041 afterwards
    } steps[] = {
        {MsgEditLinkSourceMode, 1, "", 1, "0"}, // an existing link, none chosen
        {MsgWindowCommand, 6, "Coated to Uncoated.icc", -1, "1"},
        {MsgEditLinkSourceMode, 2, "", 2, "0"}, // an edited image, none opened
        {MsgEditorFile, 0, "/images/edited.tif", -1, "1"},
        {MsgEditLinkSourceMode, 0, "", 0, "0"}, // a new link, no space chosen
        {MsgWindowCommand, 7, "RGB", -1, "1"},
        {MsgEditLinkSourceMode, 1, "Coated to Uncoated.icc", 1, "1"}, // back to the link chosen before
        {MsgEditLinkSourceMode, 9, "", 0, "1"},                       // an unknown mode is the first
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.code) + " " + std::to_string(step.value));
        const auto answer = Send(step.code, id, step.value, step.text);
        if (step.mode >= 0)
            EXPECT_TRUE(Has(answer, MsgEditLinkSourceMode, step.mode, "")) << "answered with the mode alone";
        else
            EXPECT_FALSE(HasCode(answer, MsgEditLinkSourceMode, 0));
        EXPECT_TRUE(Has(answer, MsgCommandState, MsgEditLinkSave, step.save));
        const bool chosen = std::string(step.save) == "1";
        for (int32_t patches : {Msg3DPointData, MsgPatchReference})
        {
            bool filled = false, sent = false;
            for (const Received& m : answer)
                if (m.code == patches)
                {
                    sent = true;
                    filled = !m.text.empty();
                }
            EXPECT_TRUE(sent) << patches;
            EXPECT_EQ(filled, chosen) << patches;
        }
    }
    // The refresh tells the mode again, without a path.
    EXPECT_TRUE(Has(Send(MsgRefresh, id), MsgEditLinkSourceMode, 0, ""));
    // Opening an edited image is asked of the library, which cannot show a dialog for it: it says so.
    const auto open = Send(MsgEditorFile, id, 0, "");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].code, MsgUIAlert);
    EXPECT_NE(open[0].text.find("opens no edited images"), std::string::npos);
}

// An image dropped on the edit-link image pane (12361 with its path) is the edited image.
TEST_F(WorkflowTablesTest, EditLinkTakesAnImageDroppedOnItsPane)
{
    const int64_t id = Create(MsgEditLinkCreate);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(Has(Send(MsgEditLinkSourceMode, id, 2, ""), MsgCommandState, MsgEditLinkSave, "0"));
    EXPECT_TRUE(Has(Send(MsgColorMatchSourceImage, id, 0, "/images/dropped.tif"), MsgCommandState,
                    MsgEditLinkSave, "1"));
}

TEST_F(WorkflowTablesTest, SaveInkRefresh)
{
    const int64_t id = Create(MsgSaveInkCreate);
    ASSERT_NE(id, 0);
    const auto refresh = Send(MsgRefresh, id);
    bool refill = false;
    for (const Received& m : refresh)
        refill = refill || (m.code == MsgSourceProfile && m.value == -5 && m.text.find('\n') != std::string::npos);
    EXPECT_TRUE(refill);
    EXPECT_TRUE(Has(refresh, MsgProfileMaxInk, 0, "300 Auto"));
    EXPECT_TRUE(Has(refresh, MsgSaveInkTolerance, 0, "1.5"));
    EXPECT_TRUE(Has(refresh, MsgCommandState, MsgSaveInkPreserveBits, "1", 7));
    EXPECT_TRUE(Has(refresh, MsgDeviceLinkCustomExceptions, 1, ""));
    EXPECT_TRUE(HasCode(refresh, MsgProfileBlackPoint, 1));
    EXPECT_TRUE(Has(refresh, MsgCommandState, MsgCalculateSave, "1"));
    // The user's choice of profile is kept; an empty tolerance is the library's own again.
    EXPECT_TRUE(Send(MsgSourceProfile, id, 1).empty());
    EXPECT_TRUE(Has(Send(MsgSaveInkTolerance, id, 0, ""), MsgSaveInkTolerance, 0, "1.5"));
}

TEST_F(WorkflowTablesTest, LinearizationAnnouncesItselfAndLoadsData)
{
    const int64_t id = Create(MsgLinearizeCreate);
    ASSERT_NE(id, 0);
    // No refresh is asked for: the object announces itself right after it is created.
    EXPECT_TRUE(Has(created, MsgProfileConfigurations, 100, "My Setting", -1));
    EXPECT_TRUE(Has(created, MsgCommandState, MsgLinearizeCalculationMode, "1"));
    EXPECT_TRUE(Has(created, MsgLinearizeCalculationMode, 1, "Standard", 0));
    EXPECT_TRUE(Has(created, MsgLinearizeCalculationMode, 2, "0", 0));
    EXPECT_TRUE(Has(created, MsgLinearizeCalculationMode, 2, "10", 1));
    // The settings are taken, never stored over the list's texts.
    EXPECT_TRUE(Send(MsgLinearizeCalculationMode, id, 1, "", 2).empty());
    EXPECT_TRUE(Has(Send(MsgRefresh, id), MsgLinearizeCalculationMode, 1, "Smooth", 1));

    const std::string chart = (root / "chart.txt").string();
    std::ofstream(chart) << "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID CMYK_C CMYK_M CMYK_Y LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 3\nBEGIN_DATA\n"
                            "A1 0 0 0 95 0 -2\nA2 100 0 0 55 -37 -50\nA3 0 100 0 48 74 -3\n"
                            "END_DATA\n";
    const auto loaded = Send(MsgLinearizeFileOrName, id, 0, chart.c_str());
    EXPECT_TRUE(Has(loaded, MsgColorSpaceList, 0, "chart.txt"));
    // No RGB values: no reference to show, the reference half hidden.
    EXPECT_TRUE(HasCode(loaded, MsgLinearizeReferenceColors, 0));
    // Three patches without a row length: rows of three (about 1.5 times as wide as high).
    EXPECT_TRUE(HasCode(loaded, MsgLinearizePatchColors, -3));
    EXPECT_TRUE(Has(loaded, MsgStatusText, 0, "3"));
    EXPECT_TRUE(HasCode(loaded, MsgLinearizeGraph, 0));
    EXPECT_TRUE(HasCode(loaded, MsgLinearizeGraph, 1));
    EXPECT_TRUE(Has(loaded, MsgCommandState, MsgLinearizeCalculateSave, "1"));

    // The refresh after loading keeps the data: the link may be calculated.
    EXPECT_TRUE(Has(Send(MsgRefresh, id), MsgCommandState, MsgLinearizeCalculateSave, "1"));

    // A file that is no chart is an error and leaves the data as it was; clearing empties it.
    const std::string other = (root / "other.txt").string();
    std::ofstream(other) << "not a chart";
    const auto refused = Send(MsgLinearizeFileOrName, id, 0, other.c_str());
    EXPECT_TRUE(HasCode(refused, MsgUIError, 0));
    EXPECT_FALSE(HasCode(refused, MsgColorSpaceList, 0));
    // A file LittleCMS must not parse gets the sentence of every measurement page, as the page's
    // error notice (addressed to the object: a status line, no box).
    std::string tables = "CGATS.17\n";
    for (int i = 0; i < 256; ++i)
        tables += "NUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\n"
                  "NUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n";
    const std::string many = (root / "tables.txt").string();
    std::ofstream(many) << tables;
    const auto tooMany = Send(MsgLinearizeFileOrName, id, 0, many.c_str());
    ASSERT_EQ(tooMany.size(), 1u);
    EXPECT_EQ(tooMany[0].code, MsgUIError);
    EXPECT_EQ(tooMany[0].target, id);
    EXPECT_EQ(tooMany[0].value, 0);
    EXPECT_EQ(tooMany[0].text,
              "The measurement file \"tables.txt\" could not be loaded: it holds more than 254 data tables.");
    const auto cleared = Send(MsgLinearizeFileOrName, id, 0, "");
    EXPECT_TRUE(Has(cleared, MsgColorSpaceList, 0, ""));
    EXPECT_TRUE(Has(cleared, MsgCommandState, MsgLinearizeCalculateSave, "0"));
}

namespace
{
// Single-ink ramps of cyan and black in 10 % steps with a dot gain of 18 % at 50 % (in
// lightness), and the paper.
std::string Ramps()
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS 21\nBEGIN_DATA\nP0 0 0 0 0 95 0 -2\n";
    int n = 0;
    for (int ink : {0, 3})
        for (int step = 1; step <= 10; ++step)
        {
            const double t = step / 10.0, printed = std::min(1.0, t + 0.72 * t * (1 - t));
            const double solid = ink == 0 ? 55 : 16;
            char row[160];
            std::snprintf(row, sizeof row, "P%d %d 0 0 %d %.2f 0 0\n", ++n, ink == 0 ? step * 10 : 0,
                          ink == 3 ? step * 10 : 0, 95 + (solid - 95) * printed);
            text += row;
        }
    return text + "END_DATA\n";
}

std::string GraphOf(const std::vector<Received>& messages, int64_t which)
{
    for (const Received& m : messages)
        if (m.code == MsgLinearizeGraph && m.value == which)
            return m.text;
    return std::string();
}
} // namespace

// The graphs come from the data: the measured response of each ramp, and the correction, which
// follows the calculation mode and the protection of the lights. Nothing is saved without data.
TEST_F(WorkflowTablesTest, LinearizationCurvesFollowTheDataAndTheSettings)
{
    const int64_t id = Create(MsgLinearizeCreate);
    ASSERT_NE(id, 0);
    EXPECT_TRUE(Has(created, MsgCommandState, MsgLinearizeCalculateSave, "0")) << "no data yet";
    EXPECT_TRUE(HasCode(Send(MsgLinearizeCalculateSave, id, 0, "Unseen"), MsgUIError, 0));

    const std::string chart = (root / "ramps.txt").string();
    std::ofstream(chart) << Ramps();
    const auto loaded = Send(MsgLinearizeFileOrName, id, 0, chart.c_str());
    const std::string measured = GraphOf(loaded, 1), calculated = GraphOf(loaded, 0);
    ASSERT_FALSE(measured.empty());
    ASSERT_FALSE(calculated.empty());
    EXPECT_NE(measured, calculated);
    // Only the inks with a ramp are drawn.
    for (const char* ink : {"Cyan", "Black"})
    {
        EXPECT_NE(measured.find(ink), std::string::npos) << ink;
        EXPECT_NE(calculated.find(ink), std::string::npos) << ink;
    }
    EXPECT_EQ(measured.find("Magenta"), std::string::npos);

    // Each setting gives other correction curves and leaves the measured ones alone.
    std::vector<std::string> seen = {calculated};
    const struct
    {
        int64_t value, value2;
    } settings[] = {{1, 1}, {1, 2}, {2, 0}, {2, 20}};
    for (const auto& setting : settings)
    {
        const auto answer = Send(MsgLinearizeCalculationMode, id, setting.value, "", setting.value2);
        const std::string curves = GraphOf(answer, 0);
        EXPECT_TRUE(GraphOf(answer, 1).empty());
        ASSERT_FALSE(curves.empty());
        for (const std::string& before : seen)
            EXPECT_NE(curves, before) << setting.value << " " << setting.value2;
        seen.push_back(curves);
    }
    // The refresh tells the settings as they are now.
    const auto refresh = Send(MsgRefresh, id);
    EXPECT_TRUE(Has(refresh, MsgLinearizeCalculationMode, 2, "2", 0));
    EXPECT_TRUE(Has(refresh, MsgLinearizeCalculationMode, 2, "20", 1));
}

// Ink saving: the walk of the machine's profiles can move the entries of the printer list; the
// printer the user chose stays the chosen one, at its new place.
class SaveInkListTest : public ProfileFolderTest
{
};

TEST_F(SaveInkListTest, AChosenPrinterStaysChosenWhenTheWalkMovesItsEntry)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter((profiles / "b-printer.icc").string(), true));
    Start();
    int64_t id = 0;
    for (const Received& m : Send(MsgSaveInkCreate))
        if (m.code == MsgSaveInkCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    Send(MsgRefresh, id); // the page, entered
    const auto lastSelection = [](const std::vector<Received>& messages)
    {
        int64_t selection = -1;
        for (const Received& m : messages)
            if (m.code == MsgSourceProfile && m.value >= 0)
                selection = m.value;
        return selection;
    };
    for (UntilWalked tick(10); tick.More();)
        Send(MsgIdle);
    // The stand-in's three printers come first, then the machine's.
    Send(MsgSourceProfile, id, 3);

    // Another printer, sorted before the chosen one, and a new walk.
    ASSERT_TRUE(icctest::WriteCMYKPrinter((profiles / "a-printer.icc").string(), false));
    Send(MsgProfileMgrCreate);
    std::vector<Received> rewalked;
    for (UntilWalked tick(10); tick.More();)
        for (const Received& m : Send(MsgIdle))
            rewalked.push_back(m);
    EXPECT_EQ(lastSelection(rewalked), 4) << "the chosen printer moved one down";
    // A refresh names the same entry.
    EXPECT_EQ(lastSelection(Send(MsgRefresh, id)), 4);
}

// Printers come and go around the chosen one over several walks: the choice follows its file;
// when the file itself goes, the user is told and no other printer is chosen in its place.
TEST_F(SaveInkListTest, AChosenPrinterFollowsItsFileAndItsLossIsSaid)
{
    const auto write = [&](const char* name)
    { return icctest::WriteCMYKPrinter((profiles / name).string(), true); };
    ASSERT_TRUE(write("b-printer.icc") && write("c-printer.icc") && write("d-printer.icc"));
    Start();
    int64_t id = 0;
    for (const Received& m : Send(MsgSaveInkCreate))
        if (m.code == MsgSaveInkCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    Send(MsgRefresh, id);
    for (UntilWalked tick(10); tick.More();)
        Send(MsgIdle);
    // After the stand-in's three printers: b, c, d.
    Send(MsgSourceProfile, id, 4);
    std::vector<std::string> alerts;
    const auto rewalk = [&]
    {
        Send(MsgProfileMgrCreate);
        int64_t selection = -1;
        for (UntilWalked tick(10); tick.More();)
            for (const Received& m : Send(MsgIdle))
            {
                if (m.code == MsgSourceProfile && m.value >= 0)
                    selection = m.value;
                if (m.code == MsgUIAlert)
                    alerts.push_back(m.text);
            }
        return selection;
    };
    struct Step
    {
        std::vector<const char*> added, removed;
        int64_t selection;
    };
    const Step steps[] = {
        {{"a1-printer.icc", "a2-printer.icc"}, {}, 6},
        {{}, {"b-printer.icc", "d-printer.icc"}, 5},
        {{}, {"c-printer.icc"}, -1},
    };
    for (const Step& step : steps)
    {
        for (const char* name : step.added)
            ASSERT_TRUE(write(name));
        for (const char* name : step.removed)
            std::filesystem::remove(profiles / name);
        EXPECT_EQ(rewalk(), step.selection);
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "\"c-printer.icc\" is no longer there: it was taken off the list.");
    for (const Received& m : Send(MsgRefresh, id))
        EXPECT_FALSE((m.code == MsgSourceProfile || m.code == MsgDestinationProfile) && m.value >= 0)
            << "no other printer stands in for the one that went: " << m.value;

    // A save now is refused: no link of another printer, nor the stand-in's own, is written.
    const std::filesystem::path out = root / "out";
    std::filesystem::create_directories(out);
    const std::string target = (out / "Ink saving.icc").string();
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, target.c_str());
    };
    Send(MsgCalculateSave, id, 0, "Ink saving", 0);
    const std::vector<Received> saved = TickUntilNotBusy(id);
    OnReceive() = nullptr;
    EXPECT_FALSE(std::filesystem::exists(target));
    const std::vector<Received> errors = WithCode(saved, MsgUIError, id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("no printer profile is chosen"), std::string::npos) << errors[0].text;
}

// The page gives a file dropped or loaded on the printer field as the source and then as the
// destination: a file the list does not offer is refused once, not twice.
TEST_F(SaveInkListTest, AFileRefusedByBothSidesIsSaidOnce)
{
    ASSERT_TRUE(icctest::WriteCMYKPrinter((profiles / "press.icc").string(), true));
    const std::string outside = (root / "outside.icc").string(), screen = (profiles / "screen.icc").string();
    ASSERT_TRUE(icctest::WriteCMYKPrinter(outside, true));
    ASSERT_TRUE(icctest::WriteSRGB(screen));
    Start();
    int64_t id = 0;
    for (const Received& m : Send(MsgSaveInkCreate))
        if (m.code == MsgSaveInkCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    Send(MsgRefresh, id);
    for (UntilWalked tick(10); tick.More();)
        Send(MsgIdle);
    for (const std::string& path : {outside, screen})
    {
        SCOPED_TRACE(path);
        std::vector<Received> said = Send(MsgSourceProfile, id, -1, path.c_str());
        for (const Received& m : Send(MsgDestinationProfile, id, -1, path.c_str()))
            said.push_back(m);
        const std::vector<Received> errors = WithCode(said, MsgUIError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find(path), std::string::npos) << errors[0].text;
    }
    // The same file given again is refused again, once.
    std::vector<Received> again = Send(MsgSourceProfile, id, -1, outside.c_str());
    for (const Received& m : Send(MsgDestinationProfile, id, -1, outside.c_str()))
        again.push_back(m);
    EXPECT_EQ(WithCode(again, MsgUIError).size(), 1u);
}
