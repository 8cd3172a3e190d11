// The library's device-link object: its profile lists (stand-in profiles and the machine's real
// ones), the colour space that answers a choice, the values of its tabs, and a link made by
// LittleCMS from two real profiles.
#include "AppLibTestSupport.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>

#include <lcms2.h>

#include "../support/FileCallCount.h"
#include "IccTestProfiles.h"
#include "TestImages.h"
#include "tools/UpdaterModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
const int64_t kRgb = 0x52474220, kCmyk = 0x434D594B;

class DeviceLinkWorkflowTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        fs::create_directories(profiles);
        ASSERT_TRUE(icctest::WriteSRGB((profiles / "screen.icc").string()));
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays((profiles / "press.icc").string()));
        ASSERT_TRUE(icctest::WriteLab((profiles / "lab.icc").string()));
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        Start();
        for (const Received& m : Send(MsgDeviceLinkCreate))
            if (m.code == MsgDeviceLinkCreate)
                object = m.value;
        ASSERT_NE(object, 0);
        // The machine's profiles are walked in idle ticks once a list asks for them.
        Send(MsgRefresh, object);
        TickUntilWalked(10);
    }
    void TearDown() override
    {
        AppLibTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    // Test sRGB to Test CMYK printer chosen; a save dialog is answered with answer as it is then.
    void ChooseScreenToPress(const std::string& answer)
    {
        OnReceive() = [&answer](const Received& m)
        {
            if (m.code == MsgUISaveFile)
                Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answer.c_str());
        };
        Send(MsgRefresh, object);
        Send(MsgSourceProfile, object, 2);
        Send(MsgDestinationProfile, object, 5);
    }

    static std::vector<Received> Only(const std::vector<Received>& messages, int32_t code)
    {
        std::vector<Received> found;
        for (const Received& m : messages)
            if (m.code == code)
                found.push_back(m);
        return found;
    }

    fs::path profiles;
    int64_t object = 0;
};

TEST_F(DeviceLinkWorkflowTest, RefreshListsStandInAndRealProfilesBySpace)
{
    const auto refresh = Send(MsgRefresh, object);
    for (int32_t code : {MsgSourceProfile, MsgDestinationProfile})
    {
        const auto lists = Only(refresh, code);
        ASSERT_EQ(lists.size(), 1u) << "no choice yet: the list alone";
        EXPECT_EQ(lists[0].value, -5);
        EXPECT_EQ(lists[0].text,
                  "--[RGB]\nStand-in RGB\nTest sRGB\n--[CMYK]\nStand-in CMYK\nTest CMYK printer");
        EXPECT_EQ(lists[0].target, object);
    }
    // The tab values a CMYK destination starts with.
    bool blackValues = false, blackPoint = false;
    for (const Received& m : Only(refresh, MsgProfileBlackPoint))
    {
        blackValues = blackValues || (m.value == 2 && m.text == "0 0 0 100" && m.value2 == 3);
        blackPoint = blackPoint || (m.value == 0 && m.text == "0 0 0 95 Auto");
    }
    EXPECT_TRUE(blackValues);
    EXPECT_TRUE(blackPoint);
    EXPECT_EQ(Only(refresh, MsgProfileMaxInk).at(0).text, "300");
}

TEST_F(DeviceLinkWorkflowTest, AChoiceIsAnsweredWithItsColourSpace)
{
    Send(MsgRefresh, object);
    const struct
    {
        int32_t code;
        int64_t index;
        int64_t space; // 0: refused, nothing answered
    } cases[] = {{MsgSourceProfile, 2, kRgb},      {MsgDestinationProfile, 5, kCmyk},
                 {MsgSourceProfile, 0, 0},         {MsgSourceProfile, 6, 0},
                 {MsgSourceProfile, -1, 0},        {MsgSourceProfile, int64_t(1) << 33, 0},
                 {MsgDestinationProfile, 4, kCmyk}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const auto answer = Only(Send(c.code, object, c.index), c.code);
        if (c.space == 0)
        {
            EXPECT_TRUE(answer.empty());
            continue;
        }
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].value, c.index);
        EXPECT_EQ(answer[0].value2, c.space);
        EXPECT_EQ(answer[0].text, "");
    }
    // The refresh repeats the choices after the lists.
    const auto again = Only(Send(MsgRefresh, object), MsgSourceProfile);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].value, 2);
    EXPECT_EQ(again[1].value2, kRgb);
}

// The rendering tab's gamut drawing goes to the object's own id (its pane's code, 4247) and
// names the profiles chosen: on each choice, and again on a refresh.
TEST_F(DeviceLinkWorkflowTest, TheGamutDrawingShowsTheChosenProfiles)
{
    auto drawing = [](const std::vector<Received>& messages)
    {
        std::vector<std::string> texts;
        for (const Received& m : Only(messages, MsgDeviceLinkGraph))
            texts.push_back(m.text);
        return texts;
    };
    const struct
    {
        int32_t code;
        int64_t index;
        std::vector<const char*> shown, notShown;
    } steps[] = {
        {MsgSourceProfile, 2, {"\"Source\"", "\"Test sRGB\""}, {"\"Destination\"", "wide-gamut"}},
        {MsgDestinationProfile, 5, {"\"Test sRGB\"", "\"Test CMYK printer\"", "\"Destination\""}, {}},
        {MsgDestinationProfile, 4, {"\"Test sRGB\"", "\"Stand-in CMYK\""}, {"Test CMYK printer"}},
        {MsgSourceProfile, 1, {"\"Stand-in RGB\"", "\"Stand-in CMYK\""}, {"Test sRGB"}},
    };
    Send(MsgRefresh, object);
    std::string last;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.index);
        std::vector<Received> messages = Send(step.code, object, step.index);
        ASSERT_EQ(drawing(messages).size(), 3u) << "drawn at once";
        // A file's outline is read on a worker: the drawing is made again when it has been.
        messages =
            TickUntil(messages,
                      [&](const std::vector<Received>& sent)
                      {
                          const std::vector<std::string> texts = drawing(sent);
                          return std::all_of(step.shown.begin(), step.shown.end(),
                                             [&](const char* text)
                                             { return texts.end()[-2].find(text) != std::string::npos; });
                      });
        std::vector<std::string> texts = drawing(messages);
        ASSERT_EQ(texts.size() % 3, 0u);
        texts.erase(texts.begin(), texts.end() - 3);
        EXPECT_EQ(texts[0], "clear");
        EXPECT_EQ(texts[2], "show");
        for (const char* text : step.shown)
            EXPECT_NE(texts[1].find(text), std::string::npos) << text;
        for (const char* text : step.notShown)
            EXPECT_EQ(texts[1].find(text), std::string::npos) << text;
        for (const Received& m : Only(messages, MsgDeviceLinkGraph))
            EXPECT_EQ(m.target, object) << "to the object's own pane, never to every pane";
        EXPECT_TRUE(Only(messages, MsgGraphCommand).empty());
        last = texts[1];
    }
    const std::vector<std::string> again = drawing(Send(MsgRefresh, object));
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1], last);
}

// Choosing a profile on a page that lists them makes no call into the file system on the thread
// that chose (the window's): the list is the walk's, and what needs the file (the device link's
// gamut drawing, Colour Match's view of the image converted) is read on a worker and shown when
// ready.
TEST_F(DeviceLinkWorkflowTest, AChoiceMakesNoFileSystemCallOnTheChoosingThread)
{
    Send(MsgRefresh, object);
    const int64_t inkSaving = CreatedObject(MsgSaveInkCreate);
    ASSERT_NE(inkSaving, 0);
    const auto inkList = Only(Send(MsgRefresh, inkSaving), MsgSourceProfile);
    ASSERT_FALSE(inkList.empty());
    const std::string printers = inkList[0].text.c_str();
    const int64_t printer = std::count(
        printers.begin(), printers.begin() + std::ptrdiff_t(printers.find("Test CMYK printer")), '\n');
    // Colour Match with an image loaded: a target is converted to as soon as it is chosen.
    const int64_t colorMatch = CreatedObject(MsgColorMatchCreate);
    ASSERT_NE(colorMatch, 0);
    const std::string photo = (root / "photo.tif").string();
    ASSERT_TRUE(testimages::WriteRgbTiff(photo, 60, 40, testimages::SRGBProfileBytes(),
                                         [](int x, int y, uint8_t(&rgb)[3])
                                         { rgb[0] = uint8_t(x * 4), rgb[1] = uint8_t(y * 6), rgb[2] = 90; }));
    const auto paneTold = [](const std::vector<Received>& messages)
    { return Only(messages, MsgImagePaneSize).size(); };
    TickUntil(Send(MsgColorMatchSourceImage, colorMatch, 0, photo.c_str()),
              [&](const std::vector<Received>& sent) { return paneTold(sent) > 0; });
    const auto targets = Only(Send(MsgRefresh, colorMatch), MsgColorMatchTargetProfile);
    ASSERT_FALSE(targets.empty());
    const std::string targetNames = targets[0].text.c_str();
    ASSERT_NE(targetNames.find("Test CMYK printer"), std::string::npos);
    const int64_t target =
        std::count(targetNames.begin(),
                   targetNames.begin() + std::ptrdiff_t(targetNames.find("Test CMYK printer")), '\n');
    const struct
    {
        const char* page;
        int64_t object;
        int32_t code;
        int64_t entry;
        const char* drawn; // the profile's name in the drawing once its outline is made
        bool pane;         // the image pane is told again once the file has been read
    } choices[] = {{"device link", object, MsgSourceProfile, 2, "\"Test sRGB\"", false},
                   {"device link", object, MsgDestinationProfile, 5, "\"Test CMYK printer\"", false},
                   {"device link", object, MsgDestinationProfile, 4, "\"Stand-in CMYK\"", false},
                   {"device link", object, MsgDestinationProfile, 5, "\"Test CMYK printer\"", false},
                   {"ink saving", inkSaving, MsgSourceProfile, printer, nullptr, false},
                   {"colour match target", colorMatch, MsgColorMatchTargetProfile, target, nullptr, true},
                   {"colour match proof", colorMatch, MsgColorMatchProofProfile, target + 1, nullptr, true}};
    for (const auto& c : choices)
    {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.entry));
        std::vector<Received> sent;
        {
            tavik_test::FileCallCount count;
            sent = Send(c.code, c.object, c.entry);
            EXPECT_EQ(count.Calls(), std::vector<std::string>());
        }
        if (c.pane)
        {
            const size_t before = paneTold(sent);
            TickUntil(sent, [&](const std::vector<Received>& all) { return paneTold(all) > before; });
            EXPECT_TRUE(Only(sent, MsgUIAlert).empty()) << "the file read is converted to";
        }
        if (!c.drawn)
            continue;
        ASSERT_EQ(Only(sent, c.code).at(0).value, c.entry);
        const auto drawn = [&](const std::vector<Received>& messages)
        {
            const auto graph = Only(messages, MsgDeviceLinkGraph);
            return graph.size() >= 2 && graph.end()[-2].text.find(c.drawn) != std::string::npos;
        };
        EXPECT_TRUE(drawn(TickUntil(sent, drawn))) << "drawn once its file was read";
    }
}

// The black generation tab's curves follow the method, black start and width: on a refresh and on
// each change, drawn again to the object's own pane with the change already in.
TEST_F(DeviceLinkWorkflowTest, TheBlackGenerationCurvesFollowTheirSettings)
{
    auto curves = [](const std::vector<Received>& messages, int64_t object)
    {
        std::vector<std::string> texts;
        for (const Received& m : Only(messages, MsgProfileBlackPreview))
        {
            EXPECT_EQ(m.target, object);
            if (m.value == 0)
                texts.push_back(m.text);
        }
        return texts;
    };
    std::vector<std::string> drawn = curves(Send(MsgRefresh, object), object);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], "clear");
    EXPECT_NE(drawn[1].find("Black generation along the neutral axis"), std::string::npos);
    EXPECT_EQ(drawn[2], "show");
    const struct
    {
        int32_t code;
        int64_t value;
        const char* text;
    } changes[] = {
        {MsgProfileBlackStart, 60, ""},
        {MsgProfileBlackWidth, 10, ""},
        {MsgProfileBlackGeneration, 0, "MaxK"},
    };
    std::string last = drawn[1];
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.code);
        drawn = curves(Send(change.code, object, change.value, change.text), object);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_NE(drawn[1], last) << "the curves did not follow the change";
        last = drawn[1];
    }
    // The object kept the changes: a refresh draws the same curves again.
    drawn = curves(Send(MsgRefresh, object), object);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1], last);
}

// The saved link names the profiles it was made from in both formats: their descriptions in the
// sequence identifiers; the sequence description keeps their maker and model texts, which these
// profiles do not have, empty.
TEST_F(DeviceLinkWorkflowTest, ASavedLinkCarriesTheSequenceOfItsProfiles)
{
    const fs::path out = root / "out";
    fs::create_directories(out);
    std::string answer;
    ChooseScreenToPress(answer);
    for (const bool version4 : {false, true})
    {
        SCOPED_TRACE(version4);
        answer = (out / (version4 ? "v4.icc" : "v2.icc")).string();
        Send(MsgProfileFormat, object, version4 ? 4 : 0); // the format
        Send(MsgCalculateSave, object, 0, "Screen to press");
        TickUntilNotBusy(object);
        cmsHPROFILE link = cmsOpenProfileFromFile(answer.c_str(), "r");
        ASSERT_NE(link, nullptr);
        const auto* sequence = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceDescTag));
        ASSERT_NE(sequence, nullptr) << "LittleCMS cannot read the sequence";
        ASSERT_EQ(sequence->n, 2u);
        const auto* ids = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag));
        ASSERT_NE(ids, nullptr);
        ASSERT_EQ(ids->n, 2u);
        const char* const expected[] = {"Test sRGB", "Test CMYK printer"};
        for (cmsUInt32Number i = 0; i < 2; ++i)
        {
            char description[256] = "", model[256] = "", maker[256] = "";
            cmsMLUgetASCII(ids->seq[i].Description, "en", "US", description, sizeof description);
            cmsMLUgetASCII(sequence->seq[i].Model, "en", "US", model, sizeof model);
            cmsMLUgetASCII(sequence->seq[i].Manufacturer, "en", "US", maker, sizeof maker);
            EXPECT_EQ(std::string(description), expected[i]);
            EXPECT_EQ(std::string(model), "");
            EXPECT_EQ(std::string(maker), "");
        }
        cmsCloseProfile(link);
    }
}

// A save's end does not look at the saved folder on the window's thread (a share may answer each
// look late): the folder holds the file just written, and whether the walk covers it the worker
// found.
// A link saved outside the walked folders has its folder walked, and while that walk runs (held
// here, as on a slow share) the status line never counts fewer profiles than the lists hold.
TEST_F(DeviceLinkWorkflowTest, ASavesEndDoesNotLookAtTheSavedFolderOnTheWindowsThread)
{
    std::string answer;
    ChooseScreenToPress(answer);
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const struct
    {
        const char* name;
        fs::path folder;
        bool walked; // the folder is walked from then on
    } cases[] = {{"in the walked folder", profiles, false}, {"outside the walked folders", elsewhere, true}};
    ::setenv("TAVIK_APPLIB_HOLD_WALK_MS", "400", 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answer = (c.folder / "link.icc").string();
        std::vector<Received> sent = Send(MsgCalculateSave, object, 0, "Screen to press");
        std::vector<std::string> calls;
        bool ended = false;
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (!ended && std::chrono::steady_clock::now() < hang)
        {
            std::vector<Received> tick;
            {
                tavik_test::FileCallCount count;
                tick = Send(MsgIdle);
                // The folder itself: the file in it is the folder watch's to learn of.
                for (const std::string& call : count.Calls())
                    if (call.size() > c.folder.string().size() &&
                        call.compare(call.size() - c.folder.string().size(), std::string::npos,
                                     c.folder.string()) == 0)
                        calls.push_back(call);
            }
            ended =
                std::any_of(tick.begin(), tick.end(), [&](const Received& m) { return EndsBusy(m, object); });
            sent.insert(sent.end(), tick.begin(), tick.end());
        }
        ASSERT_TRUE(ended);
        ASSERT_TRUE(fs::exists(answer));
        EXPECT_EQ(calls, std::vector<std::string>());
        const auto status = [](const std::vector<Received>& messages)
        {
            std::vector<std::string> texts;
            for (const Received& m : messages)
                if (m.code == MsgBatchStatusText && m.value == -1)
                    texts.push_back(m.text);
            return texts;
        };
        sent = TickUntil(sent, [&](const std::vector<Received>& all)
                         { return !c.walked || (!status(all).empty() && status(all).back().empty()); });
        std::vector<std::string> counts;
        for (const std::string& text : status(sent))
            if (text.rfind("Looking for profiles: ", 0) == 0)
                counts.push_back(text);
        EXPECT_EQ(counts.empty(), !c.walked);
        for (const std::string& text : counts)
            EXPECT_EQ(text.find(" 0 found"), std::string::npos) << "the lists hold the three profiles";
    }
    ::unsetenv("TAVIK_APPLIB_HOLD_WALK_MS");
}

TEST_F(DeviceLinkWorkflowTest, TheListsFillFromIdleTicksAndAChoiceStaysWithItsProfile)
{
    // A fresh start with more profiles than a tick examines: no message walks the folders.
    Stop();
    for (int i = 0; i < 40; ++i)
        fs::copy_file(profiles / "screen.icc", profiles / ("copy" + std::to_string(i) + ".icc"));
    Start();
    std::vector<Received> created = Send(MsgDeviceLinkCreate);
    int64_t id = 0;
    for (const Received& m : created)
        if (m.code == MsgDeviceLinkCreate)
            id = m.value;
    ASSERT_NE(id, 0);
    const auto first = Only(Send(MsgRefresh, id), MsgDestinationProfile);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "--[RGB]\nStand-in RGB\n--[CMYK]\nStand-in CMYK");
    EXPECT_EQ(Only(Send(MsgDestinationProfile, id, 3), MsgDestinationProfile).at(0).value2, kCmyk);

    std::vector<Received> relisted;
    int ticks = 0;
    for (; ticks < 20 && relisted.empty(); ++ticks)
        relisted = Only(Send(MsgIdle), MsgDestinationProfile);
    EXPECT_GT(ticks, 1) << "the walk takes several ticks";
    ASSERT_EQ(relisted.size(), 2u);
    EXPECT_EQ(relisted[0].value, -5);
    EXPECT_NE(relisted[0].text.find("Stand-in RGB\nTest sRGB (copy0.icc)\n"), std::string::npos);
    // The stand-in CMYK profile moved down the list; the choice went with it. The copies hold the
    // same bytes as the screen profile, under names of their own: each is an entry.
    EXPECT_EQ(relisted[1].value, 3 + 41);
    EXPECT_EQ(relisted[1].value2, kCmyk);
    EXPECT_TRUE(Only(Send(MsgIdle), MsgDestinationProfile).empty()) << "shown once";
}

// A profile moved away, or cut short, after the lists were made: choosing it, or having chosen
// it, says that it is gone or that it can no longer be read (and why), leaves the choice empty
// and the pages unable to go on.
TEST_F(DeviceLinkWorkflowTest, AChosenProfileWhoseFileIsGoneOrDamagedIsSaidSoAndStopsTheSave)
{
    Send(MsgRefresh, object);
    const fs::path away = root / "away";
    fs::create_directories(away);
    const std::map<std::string, std::string> bytes = {{"press.icc", ReadFile(profiles / "press.icc")},
                                                      {"screen.icc", ReadFile(profiles / "screen.icc")}};
    struct Case
    {
        const char* what;
        const char* file;
        int32_t code;
        int64_t entry;
        bool chosenBefore;
        bool cutShort;     // else moved away
        const char* alert; // how the alert starts, after the file's name
    };
    const char* const gone = "\" is no longer there: it was taken off the list.";
    const char* const damaged = "\" can no longer be read (the file ";
    const Case cases[] = {
        {"chosen before it went", "press.icc", MsgDestinationProfile, 5, true, false, gone},
        {"chosen after it went", "screen.icc", MsgSourceProfile, 2, false, false, gone},
        {"chosen before it was cut short", "press.icc", MsgDestinationProfile, 5, true, true, damaged},
        {"chosen after it was cut short", "screen.icc", MsgSourceProfile, 2, false, true, damaged}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both files back, listed in their places.
        for (const auto& [file, content] : bytes)
        {
            fs::remove(away / file);
            WriteFile(profiles / file, content);
        }
        for (UntilWalked tick(40); tick.More();)
            Send(MsgIdle);
        Send(MsgSourceProfile, object, 1);      // Stand-in RGB
        Send(MsgDestinationProfile, object, 4); // Stand-in CMYK
        if (c.chosenBefore)
        {
            ASSERT_EQ(Only(Send(c.code, object, c.entry), c.code).at(0).value, c.entry);
        }
        if (c.cutShort)
            WriteFile(profiles / c.file, bytes.at(c.file).substr(0, 100)); // as a program cuts it
        else
            fs::rename(profiles / c.file, away / c.file);
        std::vector<Received> sent;
        if (!c.chosenBefore)
            sent = Send(c.code, object, c.entry);
        for (UntilWalked tick(20); tick.More();)
            for (const Received& r : Send(MsgIdle))
                sent.push_back(r);
        const auto alerts = Only(sent, MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text.rfind(std::string("\"") + c.file + c.alert, 0), 0u) << alerts[0].text;
        std::string offered;
        for (const Received& r : Only(sent, MsgCommandState))
            if (r.value == MsgCalculateSave)
                offered = r.text;
        EXPECT_EQ(offered, "0") << "no Next without both profiles";
        // A choice is taken from the list as the walk holds it, which follows the file's change
        // in the next ticks: the last word is the lists again, with nothing chosen in this one.
        const auto said = Only(sent, c.code);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().value, -5) << "the lists again, with nothing chosen in this one";
        EXPECT_TRUE(fs::exists(c.cutShort ? profiles / c.file : away / c.file));
    }
}

// A copy of a profile under another name (the same bytes) is a file of its own: both are listed,
// each with its file name, and the one chosen is the one the choice follows: its removal is said,
// while the copy's removal leaves the choice alone.
TEST_F(DeviceLinkWorkflowTest, ACopyUnderAnotherNameIsAnEntryOfItsOwnAndTheChosenFileIsKept)
{
    fs::copy_file(profiles / "screen.icc", profiles / "Probe.icc");
    for (UntilWalked tick(20); tick.More();)
        Send(MsgIdle);
    const auto lists = Only(Send(MsgRefresh, object), MsgSourceProfile);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].text,
              "--[RGB]\nStand-in RGB\nTest sRGB (Probe.icc)\nTest sRGB (screen.icc)\n--[CMYK]\n"
              "Stand-in CMYK\nTest CMYK printer");
    Send(MsgDestinationProfile, object, 5);
    ASSERT_EQ(Only(Send(MsgSourceProfile, object, 3), MsgSourceProfile).at(0).value, 3);
    // The copy goes: the choice stays with its file, which moved up one entry.
    fs::remove(profiles / "Probe.icc");
    std::vector<Received> sent;
    for (UntilWalked tick(20); tick.More();)
        for (const Received& r : Send(MsgIdle))
            sent.push_back(r);
    EXPECT_TRUE(Only(sent, MsgUIAlert).empty());
    const auto kept = Only(sent, MsgSourceProfile);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].value, 2);
    // The chosen file goes: that is said.
    fs::remove(profiles / "screen.icc");
    sent.clear();
    for (UntilWalked tick(20); tick.More();)
        for (const Received& r : Send(MsgIdle))
            sent.push_back(r);
    const auto alerts = Only(sent, MsgUIAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "\"screen.icc\" is no longer there: it was taken off the list.");
}

// The profiles a link names in its sequence: the descriptions of its sequence identifiers.
std::vector<std::string> SequenceDescriptions(cmsHPROFILE link)
{
    std::vector<std::string> names;
    if (const cmsSEQ* seq = static_cast<const cmsSEQ*>(cmsReadTag(link, cmsSigProfileSequenceIdTag)))
        for (cmsUInt32Number i = 0; i < seq->n; ++i)
        {
            char text[256] = {0};
            if (seq->seq[i].Description)
                cmsMLUgetASCII(seq->seq[i].Description, "en", "US", text, sizeof text);
            names.push_back(text);
        }
    return names;
}

// The number of profiles in the sequence description, read from the tag's bytes.
int SequenceCount(cmsHPROFILE link)
{
    const cmsInt32Number size = cmsReadRawTag(link, cmsSigProfileSequenceDescTag, nullptr, 0);
    if (size < 12)
        return -1;
    std::vector<uint8_t> bytes(size_t(size), 0);
    cmsReadRawTag(link, cmsSigProfileSequenceDescTag, bytes.data(), cmsUInt32Number(size));
    if (std::string(bytes.begin(), bytes.begin() + 4) != "pseq")
        return -1;
    return int(uint32_t(bytes[8]) << 24 | uint32_t(bytes[9]) << 16 | uint32_t(bytes[10]) << 8 | bytes[11]);
}

// The link as saved, read back through LittleCMS: the version the format chose, a link from the
// source's space to the destination's, the chosen intent in its header (absolute stays absolute;
// the compression intents are relative colorimetric), the two profiles in its sequence, and the
// colours of the direct conversion with that intent.
TEST_F(DeviceLinkWorkflowTest, TheSavedLinkIsTheOneChosen)
{
    const std::string source = (profiles / "screen.icc").string();
    const std::string destination = (profiles / "press.icc").string();
    std::string answerPath;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answerPath.c_str());
    };
    Send(MsgRefresh, object);
    ASSERT_EQ(Only(Send(MsgSourceProfile, object, 2), MsgSourceProfile).size(), 1u);
    ASSERT_EQ(Only(Send(MsgDestinationProfile, object, 5), MsgDestinationProfile).size(), 1u);
    struct Case
    {
        int64_t format; // 4: version 4
        int64_t intent; // as the intent choice sends it
        cmsUInt32Number headerIntent;
        cmsUInt32Number flags;
    } cases[] = {
        {4, INTENT_PERCEPTUAL, INTENT_PERCEPTUAL, 0},
        {0, INTENT_PERCEPTUAL, INTENT_PERCEPTUAL, 0},
        {4, INTENT_RELATIVE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC, 0},
        {0, INTENT_SATURATION, INTENT_SATURATION, 0},
        {4, INTENT_ABSOLUTE_COLORIMETRIC, INTENT_ABSOLUTE_COLORIMETRIC, 0},
        {0, INTENT_ABSOLUTE_COLORIMETRIC, INTENT_ABSOLUTE_COLORIMETRIC, 0},
        {4, 10, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("format " + std::to_string(c.format) + ", intent " + std::to_string(c.intent));
        Send(MsgProfileFormat, object, c.format);
        Send(MsgDeviceLinkIntent, object, c.intent);
        answerPath = (root / ("link" + std::to_string(++n) + ".icc")).string();
        Send(MsgCalculateSave, object, 0, "Screen to press", 0);
        for (const Received& m : TickUntilNotBusy(object))
            EXPECT_NE(m.code, MsgUIError) << m.text;

        cmsHPROFILE link = cmsOpenProfileFromFile(answerPath.c_str(), "r");
        ASSERT_NE(link, nullptr) << Trace();
        if (c.format == 4)
        {
            EXPECT_GE(cmsGetProfileVersion(link), 4.0);
        }
        else
        {
            EXPECT_LT(cmsGetProfileVersion(link), 3.0);
        }
        EXPECT_EQ(cmsGetDeviceClass(link), cmsSigLinkClass);
        EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
        EXPECT_EQ(cmsGetPCS(link), cmsSigCmykData);
        EXPECT_EQ(cmsGetHeaderRenderingIntent(link), c.headerIntent);
        EXPECT_EQ(SequenceCount(link), 2);
        EXPECT_EQ(SequenceDescriptions(link), (std::vector<std::string>{"Test sRGB", "Test CMYK printer"}));

        cmsHPROFILE from = cmsOpenProfileFromFile(source.c_str(), "r");
        cmsHPROFILE to = cmsOpenProfileFromFile(destination.c_str(), "r");
        cmsHTRANSFORM direct = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_CMYK_8, c.headerIntent, c.flags);
        cmsHTRANSFORM through = cmsCreateTransform(link, TYPE_RGB_8, nullptr, TYPE_CMYK_8, c.headerIntent, 0);
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(through, nullptr);
        const uint8_t colours[][3] = {
            {255, 255, 255}, {0, 0, 0}, {200, 40, 30}, {30, 160, 90}, {128, 128, 128}};
        for (const auto& rgb : colours)
        {
            uint8_t expected[4], got[4];
            cmsDoTransform(direct, rgb, expected, 1);
            cmsDoTransform(through, rgb, got, 1);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(expected[k], got[k], 3)
                    << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
        }
        cmsDeleteTransform(direct);
        cmsDeleteTransform(through);
        cmsCloseProfile(from);
        cmsCloseProfile(to);
        cmsCloseProfile(link);
    }
}
} // namespace

// The link is made from the choices as they were when Save was pressed: what changes while it
// is made (the page may send a value on its way) is for the next save.
TEST_F(DeviceLinkWorkflowTest, ALinkIsMadeFromTheChoicesAsTheSaveStarted)
{
    const std::string path = (root / "as started.icc").string();
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, path.c_str());
    };
    Send(MsgRefresh, object);
    Send(MsgSourceProfile, object, 2);      // Test sRGB
    Send(MsgDestinationProfile, object, 5); // Test CMYK printer
    Send(MsgDeviceLinkIntent, object, INTENT_SATURATION);
    Send(MsgCalculateSave, object, 0, "As started");
    Send(MsgDeviceLinkIntent, object, INTENT_ABSOLUTE_COLORIMETRIC);
    Send(MsgSourceProfile, object, 4); // Stand-in CMYK
    Send(MsgProfileFormat, object, 4);
    TickUntilNotBusy(object);
    cmsHPROFILE link = cmsOpenProfileFromFile(path.c_str(), "r");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(cmsGetHeaderRenderingIntent(link), cmsUInt32Number(INTENT_SATURATION));
    EXPECT_EQ(cmsGetColorSpace(link), cmsSigRgbData);
    EXPECT_LT(cmsGetProfileVersion(link), 3.0);
    cmsCloseProfile(link);
}

// A correction dropped on the list goes into the link where its colours fit, and is refused with
// the reason where it cannot: a link on the stand-in's own profiles, a correction link of other
// colours than the destination's, a correction file gone before the save.
TEST_F(DeviceLinkWorkflowTest, ACorrectionGoesIntoTheLinkOrTheSaveSaysWhyNot)
{
    const fs::path corrections = root / "corrections";
    fs::create_directories(corrections);
    const std::string cmykLink = (corrections / "cmyk link.icc").string();
    const std::string rgbLink = (corrections / "rgb link.icc").string();
    const std::string gone = (corrections / "gone.icc").string();
    ASSERT_TRUE(icctest::WriteDeviceLink(cmykLink));
    ASSERT_TRUE(icctest::WriteLink(rgbLink,
                                   {(profiles / "screen.icc").string(), (profiles / "screen.icc").string()},
                                   "Screen to screen"));
    ASSERT_TRUE(icctest::WriteDeviceLink(gone));
    std::string answer;
    std::vector<std::string> errors;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answer.c_str());
        if (m.code == MsgUIError)
            errors.push_back(m.text);
    };
    const struct
    {
        const char* name;
        int64_t source;
        std::string correction;
        bool removeFirst;
        const char* error; // empty: the link is written
    } cases[] = {
        {"a link after the destination", 2, cmykLink, false, ""},
        {"the stand-in's own source", 1, cmykLink, false, "not the stand-in's own"},
        {"an RGB link on a CMYK destination", 2, rgbLink, false, "does not take the colours"},
        {"a correction file gone", 2, gone, true, "cannot be read"},
    };
    Send(MsgRefresh, object);
    Send(MsgProfileFormat, object, 4); // ICC v4: the sequence names its profiles by description
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        errors.clear();
        Send(MsgSourceProfile, object, c.source);
        Send(MsgDestinationProfile, object, 5); // Test CMYK printer
        const auto listed = Only(Send(MsgDeviceLinkCorrectionProfile, object, -1, c.correction.c_str()),
                                 MsgDeviceLinkCorrectionProfile);
        ASSERT_FALSE(listed.empty());
        EXPECT_GT(listed.back().value, 0) << "the dropped file is chosen";
        ASSERT_TRUE(errors.empty()) << errors.front();
        if (c.removeFirst)
            fs::remove(c.correction);
        answer = (root / (std::string(c.name) + ".icc")).string();
        Send(MsgCalculateSave, object, 0, c.name);
        TickUntilNotBusy(object);
        if (*c.error == 0)
        {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_EQ(icctest::SequenceOf(answer),
                      (std::vector<std::string>{"Test sRGB", "Test CMYK printer", "Test link"}));
            continue;
        }
        EXPECT_FALSE(fs::exists(answer));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// A correction the object takes joins the recent files; one it refuses does not. The correction
// field's menu asks for the recent files that can correct a link, by the test the list uses: an
// RGB-to-CMYK link the user has is not among them.
TEST_F(DeviceLinkWorkflowTest, AnAppliedCorrectionJoinsTheRecentFilesThatOfferOnlyCorrections)
{
    const fs::path corrections = root / "corrections";
    fs::create_directories(corrections);
    const std::string grey = (corrections / "grey.icc").string();
    const std::string cmykLink = (corrections / "cmyk link.icc").string();
    const std::string rgbToCmyk = (corrections / "screen to press.icc").string();
    cmsHPROFILE abstract = cmsCreateBCHSWabstractProfile(9, 0, 1, 0, -100, 0, 0);
    ASSERT_NE(abstract, nullptr);
    icctest::SetDescription(abstract, "Grey");
    ASSERT_TRUE(icctest::Save(abstract, grey));
    ASSERT_TRUE(icctest::WriteDeviceLink(cmykLink));
    ASSERT_TRUE(icctest::WriteLink(rgbToCmyk,
                                   {(profiles / "screen.icc").string(), (profiles / "press.icc").string()},
                                   "Screen to press"));
    int errors = 0;
    OnReceive() = [&](const Received& m) { errors += m.code == MsgUIError ? 1 : 0; };
    Send(MsgRefresh, object);
    const struct
    {
        std::string path;
        bool taken;
    } given[] = {{grey, true}, {rgbToCmyk, false}, {cmykLink, true}};
    for (const auto& g : given)
    {
        SCOPED_TRACE(g.path);
        const int before = errors;
        Send(MsgDeviceLinkCorrectionProfile, object, -1, g.path.c_str());
        EXPECT_EQ(errors, before + (g.taken ? 0 : 1));
    }
    const int64_t menu = 0x7700000001;
    const auto offered = [&](int64_t filter)
    {
        std::vector<std::string> paths;
        for (const Received& m :
             Send(MsgRecentFilesGet, 0, menu, "AbstractProfiles DeviceLinkProfiles", filter))
            if (m.code == MsgRecentFilesGet && m.target == menu)
                paths.push_back(m.text);
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    std::vector<std::string> applied = {cmykLink, grey};
    std::sort(applied.begin(), applied.end());
    EXPECT_EQ(offered(0), applied) << "the refused link is no recent correction";

    // The user has the RGB-to-CMYK link among the recent files all the same (loaded elsewhere).
    Send(MsgRecentFileLoaded, 0, 0, rgbToCmyk.c_str());
    EXPECT_EQ(offered(0).size(), 3u);
    EXPECT_EQ(offered(kRecentFilesCorrectionsOnly), applied);
}

TEST_F(DeviceLinkWorkflowTest, TheMulticolourModeIsNotOfferedForDestinationsOfAtMostFourInks)
{
    // The lists offer RGB and CMYK destinations only: an empty multicolour choice must not be
    // offered as if it could be chosen from.
    Send(MsgDestinationProfile, object, 5);
    std::vector<std::string> states;
    for (const Received& m : Only(Send(MsgRefresh, object), MsgCommandState))
        if (m.value == MsgProfileMultiColorMode)
            states.push_back(m.text);
    EXPECT_EQ(states, std::vector<std::string>{"0"});
}

namespace
{
// A display profile of XYZ PCS (matrix and curves) whose colorant table holds its primaries in
// that PCS, as profiling programs write them; the Lab those values stand for.
bool WriteXyzDisplay(const std::string& path, std::vector<cmsCIELab>& labs)
{
    cmsHPROFILE profile = icctest::RGBProfile(icctest::kSRGBPrimaries, icctest::D65White(), 2.2);
    icctest::SetDescription(profile, "Test XYZ display");
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM toXyz =
        cmsCreateTransform(profile, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(nullptr, 3, 0, "", "");
    const char* const names[3] = {"Red", "Green", "Blue"};
    labs.clear();
    for (int c = 0; c < 3; ++c)
    {
        const double rgb[3] = {double(c == 0), double(c == 1), double(c == 2)};
        cmsCIEXYZ value;
        cmsDoTransform(toXyz, rgb, &value, 1);
        cmsUInt16Number encoded[3];
        cmsFloat2XYZEncoded(encoded, &value);
        cmsAppendNamedColor(list, names[c], encoded, nullptr);
        // What the table holds, which the encoding rounds.
        cmsXYZEncoded2Float(&value, encoded);
        cmsCIELab lab;
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &value);
        labs.push_back(lab);
    }
    const bool written = cmsWriteTag(profile, cmsSigColorantTableTag, list);
    cmsFreeNamedColorList(list);
    cmsDeleteTransform(toXyz);
    cmsCloseProfile(xyz);
    return written && icctest::Save(profile, path);
}

// The entry of a profile in a list the object sent; -1 without it.
int64_t EntryOf(const std::string& list, const std::string& name)
{
    std::istringstream lines(list);
    std::string line;
    for (int64_t i = 0; std::getline(lines, line); ++i)
        if (line == name)
            return i;
    return -1;
}

// The colorant table tag of the link at path holds the expected colorants in Lab.
void ExpectTable(const std::string& path, cmsTagSignature tag, const std::vector<icctest::Colorant>& expected)
{
    std::vector<std::string> names;
    const std::vector<icctest::Colorant> read = icctest::ReadColorantTable(path, tag, names);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(names[i], expected[i].name);
        EXPECT_NEAR(read[i].L, expected[i].L, 0.01) << names[i];
        EXPECT_NEAR(read[i].a, expected[i].a, 0.01) << names[i];
        EXPECT_NEAR(read[i].b, expected[i].b, 0.01) << names[i];
    }
}
} // namespace

// A link holds its colorants in Lab, the only PCS it has: those of a profile whose PCS is XYZ are
// converted, on the source side and the destination side, in versions 2 and 4, and again when
// the updater rebuilds the link; those of a profile whose PCS is Lab are taken as they are.
TEST_F(DeviceLinkWorkflowTest, ColorantsOfAnXyzProfileGoIntoTheLinkInLab)
{
    const std::string display = (profiles / "xyz display.icc").string();
    const std::string press = (profiles / "press.icc").string();
    std::vector<cmsCIELab> labs;
    ASSERT_TRUE(WriteXyzDisplay(display, labs));
    ASSERT_GT(labs[0].a, 60) << "red";
    std::vector<icctest::Colorant> primaries;
    for (size_t c = 0; c < labs.size(); ++c)
        primaries.push_back({c == 0 ? "Red" : c == 1 ? "Green" : "Blue", labs[c].L, labs[c].a, labs[c].b});
    // The store finds the new file in its idle ticks.
    std::string sources, destinations;
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (EntryOf(destinations, "Test XYZ display") < 0 && std::chrono::steady_clock::now() < hang)
    {
        Send(MsgIdle);
        for (const Received& m : Send(MsgRefresh, object))
        {
            // The lists come with a negative value; a choice with its entry.
            if (m.code == MsgSourceProfile && m.value < 0)
                sources = m.text;
            if (m.code == MsgDestinationProfile && m.value < 0)
                destinations = m.text;
        }
    }
    ASSERT_GE(EntryOf(sources, "Test XYZ display"), 0) << sources;
    std::string answer;
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUISaveFile)
            Send(MsgUIReply, int64_t(int32_t(m.value)), 1, answer.c_str());
    };
    const std::string screen = (profiles / "screen.icc").string();
    const struct
    {
        const char* source;
        const char* destination;
        std::string sourcePath, destinationPath;
        cmsTagSignature tag; // the table of the XYZ display's primaries
        // The table of the Lab printer's inks, which are taken as they are; 0 where it is not in the link.
        cmsTagSignature inks;
    } cases[] = {
        {"Test XYZ display", "Test CMYK printer", display, press, cmsSigColorantTableTag,
         cmsSigColorantTableOutTag},
        {"Test sRGB", "Test XYZ display", screen, display, cmsSigColorantTableOutTag, cmsTagSignature(0)},
        {"Test CMYK printer", "Test XYZ display", press, display, cmsSigColorantTableOutTag,
         cmsSigColorantTableTag},
    };
    ASSERT_GE(EntryOf(sources, "Test CMYK printer"), 0) << sources;
    for (const auto& c : cases)
        for (const bool version4 : {false, true})
        {
            SCOPED_TRACE(std::string(c.source) + " to " + c.destination +
                         (version4 ? ", version 4" : ", version 2"));
            Send(MsgSourceProfile, object, EntryOf(sources, c.source));
            Send(MsgDestinationProfile, object, EntryOf(destinations, c.destination));
            Send(MsgProfileFormat, object, version4 ? 4 : 0);
            answer = (root / (std::string(c.source) + (version4 ? " v4.icc" : " v2.icc"))).string();
            Send(MsgCalculateSave, object, 0, "Display to press");
            for (const Received& m : TickUntilNotBusy(object))
                EXPECT_NE(m.code, MsgUIError) << m.text;
            ExpectTable(answer, c.tag, primaries);
            if (c.inks)
                ExpectTable(answer, c.inks, icctest::PrinterInks());

            // Rebuilt with the same destination, as Recalculate does once a profile is replaced.
            UpdaterModule::Row row;
            row.link = answer;
            row.updated = answer + " rebuilt.icc";
            row.sequence = {c.sourcePath, c.destinationPath};
            row.replaced = 1;
            ASSERT_EQ(UpdaterModule::Relink(row, c.destinationPath, UpdaterModule::kCreateNew), "");
            ExpectTable(row.updated, c.tag, primaries);
            if (c.inks)
                ExpectTable(row.updated, c.inks, icctest::PrinterInks());
        }
}
