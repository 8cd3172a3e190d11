// The stand-in's colour-match tool: announce and lists, loading images with their profiles, and
// the pixels it serves the image pane, checked against LittleCMS on the same profiles.
#include "AppLibTestSupport.h"
#include "../support/CpuTime.h"
#include "../support/FileCallCount.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

#include "IccTestProfiles.h"
#include "TestImages.h"
#include "VDMessageCodes.h"
#include "tools/ColorMatchModule.h"
#include "workflowengine/WorkflowSaveJob.h"

using namespace applibtest;

namespace
{
// The priority of a notice that tells a calculation under way.
constexpr int64_t kBusyPriority = WorkflowSaveJob::kBusyPriority;

std::vector<Received> Only(const std::vector<Received>& all, int32_t code)
{
    std::vector<Received> some;
    for (const Received& r : all)
        if (r.code == code)
            some.push_back(r);
    return some;
}

// The sizes the pane is given for the picture, each once. A picture is announced as it loads and
// again when the chosen profiles' read ends (the pane then fetches the target's view), which on a
// busy machine may come after the load: every announcement names the same size.
std::vector<std::string> AnnouncedSizes(const std::vector<Received>& all)
{
    std::vector<std::string> sizes;
    for (const Received& r : Only(all, MsgImagePaneSize))
        if (std::find(sizes.begin(), sizes.end(), r.text) == sizes.end())
            sizes.push_back(r.text);
    return sizes;
}

// The errors that say something: a load after a refused one first clears the refusal with an
// empty one.
std::vector<Received> Errors(const std::vector<Received>& all)
{
    std::vector<Received> said;
    for (const Received& r : Only(all, MsgUIError))
        if (!r.text.empty())
            said.push_back(r);
    return said;
}

// The colour of the test image at (x, y): red on the left half, a mid blue on the right, a
// grey bottom row so that the last row is told apart.
void TestColour(int x, int y, int width, int height, uint8_t (&rgb)[3])
{
    if (y == height - 1)
        rgb[0] = rgb[1] = rgb[2] = 128;
    else if (x < width / 2)
        rgb[0] = 220, rgb[1] = 30, rgb[2] = 40;
    else
        rgb[0] = 20, rgb[1] = 60, rgb[2] = 200;
}

// An 8-bit RGB TIFF of the test colours carrying the profile bytes given (none when empty).
bool WriteTiff(const std::string& path, int width, int height, const std::vector<uint8_t>& profile)
{
    return testimages::WriteRgbTiff(path, width, height, profile,
                                    [&](int x, int y, uint8_t(&rgb)[3])
                                    { TestColour(x, y, width, height, rgb); });
}

// A small baseline JPEG of the test colours carrying the profile bytes given.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& profile)
{
    return testimages::WriteRgbJpeg(path, width, height, {JCS_YCbCr, false, 95, profile},
                                    [&](int x, int y, uint8_t(&rgb)[3])
                                    { TestColour(x, y, width, height, rgb); });
}

class ColorMatchModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        profiles = root / "profiles";
        std::filesystem::create_directories(profiles);
        printer = (profiles / "printer.icc").string();
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
        WriteMoreProfiles();
        ::setenv("TAVIK_PROFILE_DIRS", profiles.c_str(), 1);
        Start();
        const auto created = Only(Send(MsgColorMatchCreate), MsgColorMatchCreate);
        ASSERT_EQ(created.size(), 1u);
        object = created[0].value;
        // The machine's profiles are walked in idle ticks: until the page lists the printer.
        ListIndex("Test CMYK printer");
    }
    void TearDown() override
    {
        AppLibTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    virtual void WriteMoreProfiles() {}

    // Loads a 600 x 400 sRGB photo and picks the printer as target. The printer's list index.
    void LoadPhoto()
    {
        photo = (root / "photo.tif").string();
        ASSERT_TRUE(WriteTiff(photo, 600, 400, testimages::SRGBProfileBytes()));
        ASSERT_EQ(AnnouncedSizes(LoadImage(photo)).size(), 1u);
        ASSERT_TRUE(Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert)
                        .empty());
        ASSERT_TRUE(Only(AwaitChosenProfiles(), MsgUIAlert).empty());
    }

    // The chosen profiles are read on a worker: idle ticks until the pane is told to show the
    // views made from them, with what the ticks brought.
    std::vector<Received> AwaitChosenProfiles()
    {
        std::vector<Received> ticks;
        TickUntil(ticks, [](const Received& r) { return r.code == MsgImagePaneSize; });
        return ticks;
    }

    // The place of name in the target list, once the profile walk has listed it: the list follows
    // the walk at a later tick, after a number of them that depends on the machine.
    int ListIndex(const std::string& name)
    {
        int index = -1;
        const auto listed = [&](const std::vector<Received>& sent)
        {
            for (const Received& r : Only(sent, MsgColorMatchTargetProfile))
                if (r.value == -5)
                {
                    std::istringstream lines(r.text);
                    std::string line;
                    for (int i = 0; std::getline(lines, line); ++i)
                        if (line == name)
                            index = i;
                }
            return index >= 0;
        };
        applibtest::TickUntil(Send(MsgRefresh, object), listed);
        EXPECT_GE(index, 0) << name << " is not listed";
        return index;
    }

    // Load Image with the path given: what the page is told until the image is shown or refused
    // (the pane is told its size, "0 0" for none). The image is read on a worker; idle ticks tell.
    std::vector<Received> LoadImage(const std::string& path)
    {
        auto messages = Send(MsgColorMatchSourceImage, object, 0, path.c_str());
        TickUntil(messages, [](const Received& r) { return r.code == MsgImagePaneSize; });
        return messages;
    }

    // Start in "Save Image" mode, the dialog answered at once (as the running program does,
    // within the request) with the path, or cancelled when path is empty; a save then runs.
    std::vector<Received> StartSave(const std::string& path, int* requests = nullptr)
    {
        int asked = 0;
        OnReceive() = [&](const Received& r)
        {
            if (r.code != MsgUISaveFile)
                return;
            ++asked;
            EXPECT_EQ(r.target, 0);
            EXPECT_GT(r.value, 0);
            EXPECT_LT(r.value, int64_t(1) << 31) << "the answer's id travels in 32 bits";
            Send(MsgUIReply, r.value, path.empty() ? 0 : 1, path.c_str());
        };
        auto messages = Send(MsgColorMatchLayerFile, object);
        OnReceive() = nullptr;
        if (requests)
            *requests = asked;
        return messages;
    }

    // As StartSave, and until the save has been told.
    std::vector<Received> SaveAs(const std::string& path, int* requests = nullptr)
    {
        auto messages = StartSave(path, requests);
        FinishSave(messages);
        return messages;
    }

    static bool Running(const Received& r, const char* state)
    {
        return r.code == MsgCommandState && r.value == MsgColorMatchStop && r.text == state;
    }

    // A save runs on a worker thread and is told in idle ticks: when messages show one started,
    // ticks until it ends, adding what they bring. The limit only catches a hang.
    void FinishSave(std::vector<Received>& messages)
    {
        if (std::any_of(messages.begin(), messages.end(), [](const Received& r) { return Running(r, "1"); }))
            TickUntil(messages, [](const Received& r) { return Running(r, "0"); });
    }

    // Idle ticks until a message shows what is waited for, adding what they bring.
    template <typename Awaited> void TickUntil(std::vector<Received>& messages, Awaited awaited)
    {
        const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::none_of(messages.begin(), messages.end(), awaited))
        {
            ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the save hangs";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto tick = Send(MsgIdle);
            messages.insert(messages.end(), tick.begin(), tick.end());
        }
    }

    // The pictures in a folder, and whatever a save left beside them ("a.tif.tmp-...").
    std::vector<std::string> TiffsIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".tif") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The pixels of a request as the pane makes it, with guard bytes after the w x h x 3 asked for.
    std::vector<uint8_t> Fetch(int x, int y, int w, int h, int selector, size_t guard = 64)
    {
        std::vector<uint8_t> buffer(size_t(w) * size_t(h) * 3 + guard, 0xA5);
        Send(MsgImagePanePixels, object, int64_t(reinterpret_cast<intptr_t>(buffer.data())),
             VDString::Format(" %d %d %d %d", x, y, w, h).c_str(), selector);
        return buffer;
    }

    std::filesystem::path profiles;
    std::string printer, photo;
    int64_t object = 0;
};

struct SavedTiff
{
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, photometric = 0;
    std::vector<uint8_t> profile, pixels;
};

SavedTiff ReadSaved(const std::string& path)
{
    SavedTiff saved;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return saved;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &saved.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &saved.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &saved.samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &saved.photometric);
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &count, &data) && data)
        saved.profile.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + count);
    const size_t line = size_t(TIFFScanlineSize(tif));
    saved.pixels.resize(line * saved.height);
    for (uint32_t y = 0; y < saved.height; ++y)
        TIFFReadScanline(tif, &saved.pixels[line * y], y, 0);
    TIFFClose(tif);
    return saved;
}

// The saved image at path has samples per pixel and exactly the samples want.
void ExpectSavedSamples(const std::string& path, uint16_t samples, const std::vector<uint8_t>& want)
{
    const SavedTiff saved = ReadSaved(path);
    ASSERT_EQ(saved.samples, samples);
    ASSERT_EQ(saved.pixels.size(), want.size());
    size_t differ = 0;
    for (size_t i = 0; i < want.size(); ++i)
        differ += saved.pixels[i] != want[i];
    EXPECT_EQ(differ, 0u) << "of " << want.size() << " samples";
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    const std::string text = ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(ColorMatchModuleTest, TheListsFollowTheIdleWalkAndNoMessageWalks)
{
    // A fresh start with more profiles than a tick examines: no message walks the folders.
    Stop();
    // Each its own profile: copies of one are listed once.
    for (int i = 0; i < 40; ++i)
        icctest::WriteDisplay((profiles / ("a" + std::to_string(i) + ".icc")).string(),
                              ("Display " + std::to_string(i)).c_str(), 2.2);
    Start();
    const auto created = Send(MsgColorMatchCreate);
    const auto first = Only(created, MsgColorMatchTargetProfile);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "") << "nothing walked yet";
    const int64_t id = Only(created, MsgColorMatchCreate).at(0).value;

    std::vector<Received> relisted;
    int ticks = 0;
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    for (; relisted.empty() && std::chrono::steady_clock::now() < hang; ++ticks)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        relisted = Only(Send(MsgIdle), MsgColorMatchTargetProfile);
    }
    EXPECT_GT(ticks, 1) << "the walk takes several ticks";
    ASSERT_EQ(relisted.size(), 1u);
    EXPECT_EQ(relisted[0].value, -5);
    EXPECT_EQ(relisted[0].target, id) << "to the page's own object";
    EXPECT_EQ(std::count(relisted[0].text.begin(), relisted[0].text.end(), '\n'), 41);

    EXPECT_TRUE(Only(Send(MsgIdle), MsgColorMatchTargetProfile).empty()) << "shown once";
}

TEST_F(ColorMatchModuleTest, AnnouncesOneObjectAndListsTheProfiles)
{
    EXPECT_GT(object, int64_t(1) << 32);
    // A second create request names the same object and lists nothing again.
    const auto again = Send(MsgColorMatchCreate);
    ASSERT_EQ(Only(again, MsgColorMatchCreate).size(), 1u);
    EXPECT_EQ(Only(again, MsgColorMatchCreate)[0].value, object);
    EXPECT_TRUE(Only(again, MsgColorMatchTargetProfile).empty());

    const auto state = Send(MsgRefresh, object);
    const auto first = Only(state, MsgColorMatchTargetProfile),
               second = Only(state, MsgColorMatchProofProfile);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0].value, -5);
    EXPECT_EQ(first[0].text, "Test CMYK printer\n");
    EXPECT_EQ(second[0].value, -5);
    EXPECT_EQ(second[0].text, "none\nTest CMYK printer\n");
    // Without an image and a target nothing can start.
    bool startState = false;
    for (const Received& r : Only(state, MsgCommandState))
        if (r.value == MsgColorMatchStart)
        {
            startState = true;
            EXPECT_EQ(r.text, "0");
        }
    EXPECT_TRUE(startState);
}

TEST_F(ColorMatchModuleTest, LoadsATiffWithItsProfileAndServesConvertedPixels)
{
    const std::string path = (root / "photo.tif").string();
    ASSERT_TRUE(WriteTiff(path, 600, 400, testimages::SRGBProfileBytes()));
    const auto loaded = LoadImage(path);
    ASSERT_TRUE(Only(loaded, MsgUIError).empty());
    const auto spaces = Only(loaded, MsgColorMatchSourceImage);
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(spaces[0].text, path);
    EXPECT_EQ(spaces[1].value, 1);
    EXPECT_EQ(spaces[1].text, "RGB");
    ASSERT_EQ(Only(loaded, MsgColorMatchProfileName).size(), 1u);
    EXPECT_NE(Only(loaded, MsgColorMatchProfileName)[0].text.find("sRGB"), std::string::npos);
    ASSERT_EQ(AnnouncedSizes(loaded).size(), 1u);
    EXPECT_EQ(AnnouncedSizes(loaded)[0], "600 400");
    EXPECT_EQ(Only(loaded, MsgImagePaneSize)[0].target, object);

    // The pane shows it at half size; the whole view, then the target through the printer.
    Send(MsgImagePaneSize, object, 0, "300 200");
    const std::vector<uint8_t> source = Fetch(0, 0, 300, 200, 2);
    for (size_t i = 300 * 200 * 3; i < source.size(); ++i)
        ASSERT_EQ(source[i], 0xA5) << "written past the request at " << i;
    // sRGB to the sRGB screen keeps the colours (within rounding).
    struct Probe
    {
        int x, y, srcX, srcY;
    } probes[] = {{10, 10, 20, 20}, {290, 100, 580, 200}, {150, 199, 300, 398}};
    for (const Probe& p : probes)
    {
        uint8_t want[3];
        TestColour(p.srcX, p.srcY, 600, 400, want);
        const uint8_t* got = &source[size_t(p.y * 300 + p.x) * 3];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 2) << p.x << "," << p.y << " channel " << c;
    }

    ASSERT_TRUE(Only(Send(MsgRefresh, object), MsgColorMatchTargetProfile).size() >= 1);
    Send(MsgColorMatchTargetProfile, object, 0);
    Send(MsgColorMatchSimulation, object, 1);
    AwaitChosenProfiles();
    // A part of the view: the request's rectangle is what is filled, at its place in the view.
    const std::vector<uint8_t> target = Fetch(140, 190, 20, 10, 0);
    for (size_t i = 20 * 10 * 3; i < target.size(); ++i)
        ASSERT_EQ(target[i], 0xA5);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), screen = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(cmyk, nullptr);
    // The target is the image as it is saved for the printer, shown on the screen.
    cmsHTRANSFORM toInks =
        cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM oracle =
        cmsCreateTransform(cmyk, TYPE_CMYK_8, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(toInks, nullptr);
    ASSERT_NE(oracle, nullptr);
    const int cases[][2] = {{0, 0}, {19, 0}, {5, 9}};
    for (const auto& c : cases)
    {
        uint8_t in[3], inks[4], want[3];
        TestColour((140 + c[0]) * 2, (190 + c[1]) * 2, 600, 400, in);
        cmsDoTransform(toInks, in, inks, 1);
        cmsDoTransform(oracle, inks, want, 1);
        const uint8_t* got = &target[size_t(c[1] * 20 + c[0]) * 3];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], want[k], 2) << c[0] << "," << c[1];
    }
    // The printer cannot show the image's saturated red: the target differs from the source.
    const uint8_t* red = &target[0];
    EXPECT_GT(std::abs(int(red[0]) - 220) + std::abs(int(red[1]) - 30) + std::abs(int(red[2]) - 40), 10);
    cmsDeleteTransform(oracle);
    cmsDeleteTransform(toInks);
    cmsCloseProfile(srgb);
    cmsCloseProfile(screen);
    cmsCloseProfile(cmyk);
}

// The library's end while a chosen profile's file does not answer: nothing waits for the read,
// which ends by itself once the disk answers.
TEST_F(ColorMatchModuleTest, TheEndDoesNotWaitForTheReadOfAChosenProfile)
{
    photo = (root / "photo.tif").string();
    ASSERT_TRUE(WriteTiff(photo, 600, 400, testimages::SRGBProfileBytes()));
    ASSERT_EQ(AnnouncedSizes(LoadImage(photo)).size(), 1u);
    const int index = ListIndex("Test CMYK printer");
    tavik_test::FileCallHold hold("printer.icc");
    Send(MsgColorMatchTargetProfile, object, index);
    ASSERT_TRUE(hold.WaitHeld());
    Stop(); // as the program's end stops the library
    EXPECT_EQ(hold.Passed(), 0) << "the end waited for the read";
    hold.Release();
}

TEST_F(ColorMatchModuleTest, LoadsAJpegWithItsProfile)
{
    const std::string path = (root / "photo.jpg").string();
    ASSERT_TRUE(WriteJpeg(path, 40, 20, testimages::SRGBProfileBytes()));
    const auto loaded = LoadImage(path);
    ASSERT_TRUE(Only(loaded, MsgUIError).empty());
    ASSERT_EQ(Only(loaded, MsgColorMatchSourceImage).size(), 2u);
    EXPECT_EQ(Only(loaded, MsgColorMatchSourceImage)[1].text, "RGB");
    ASSERT_EQ(Only(loaded, MsgColorMatchProfileName).size(), 1u);
    EXPECT_NE(Only(loaded, MsgColorMatchProfileName)[0].text.find("sRGB"), std::string::npos);
    ASSERT_EQ(AnnouncedSizes(loaded).size(), 1u);
    EXPECT_EQ(AnnouncedSizes(loaded)[0], "40 20");
    // Natural size shown: a red pixel of the left half (JPEG loses a little).
    const std::vector<uint8_t> pixels = Fetch(5, 5, 1, 1, 2);
    EXPECT_NEAR(pixels[0], 220, 12);
    EXPECT_NEAR(pixels[1], 30, 12);
    EXPECT_NEAR(pixels[2], 40, 12);
}

// CMYK JPEGs as programs write them, with the Adobe marker (inks stored inverted) and without:
// the preview's source and the saved file are what LittleCMS makes of the inks its own JPEG tool
// reads from the same file with the profile it carries. One without a profile is refused as it
// loads, with the reason, and no picture is announced or drawn.
TEST_F(ColorMatchModuleTest, CmykJpegsAreShownAndSavedAsLittleCmsReadsThem)
{
    const int width = 48, height = 32;
    const auto inks = [](int x, int y, uint8_t(&cmyk)[4])
    {
        cmyk[0] = uint8_t(x * 5);
        cmyk[1] = uint8_t(y * 7);
        cmyk[2] = uint8_t(255 - x * 5);
        cmyk[3] = x < width / 2 ? uint8_t(y * 2) : uint8_t(255 - y);
    };
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert).empty());
    const std::vector<uint8_t> none, inkProfile = Bytes(printer), rgbProfile = testimages::SRGBProfileBytes();
    // The printer's profile cut short, as a file copied in part carries it.
    const std::vector<uint8_t> cutInkProfile(inkProfile.begin(),
                                             inkProfile.begin() + std::ptrdiff_t(inkProfile.size() / 2));
    const struct
    {
        const char* name;
        bool adobe;
        const std::vector<uint8_t>& profile;
        const char* refusal; // the start of the reason the image is refused for; null: taken
    } kCases[] = {{"marker and profile", true, inkProfile, nullptr},
                  {"profile without marker", false, inkProfile, nullptr},
                  {"marker without profile", true, none, "The image has no profile to convert from"},
                  {"neither marker nor profile", false, none, "The image has no profile to convert from"},
                  {"marker and an RGB profile", true, rgbProfile,
                   "The profile the image carries does not fit its CMYK samples"},
                  // Damaged, not of another kind: the profile check's own reason.
                  {"marker and a cut-short CMYK profile", true, cutInkProfile,
                   "The profile the image carries is damaged: its '"}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (root / (std::string(c.name) + ".jpg")).string();
        ASSERT_TRUE(testimages::WriteCmykJpeg(path, width, height, c.profile, c.adobe, inks));
        const testimages::StoredJpeg stored = testimages::ReadStoredJpeg(path);
        ASSERT_EQ(stored.channels, 4);
        const auto loaded = LoadImage(path);
        const auto errors = Errors(loaded);
        const auto sizes = AnnouncedSizes(loaded);
        ASSERT_EQ(sizes.size(), 1u);
        if (c.refusal)
        {
            // Said beside the image's name at once, not only when Start is pressed.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].value2, MsgColorMatchSourceImage);
            EXPECT_EQ(errors[0].text.find(c.refusal), 0u) << errors[0].text;
            EXPECT_EQ(sizes[0], "0 0");
            std::vector<uint8_t> buffer(size_t(width) * height * 3, 0xA5);
            Send(MsgImagePanePixels, object, int64_t(reinterpret_cast<intptr_t>(buffer.data())),
                 VDString::Format(" 0 0 %d %d", width, height).c_str(), 2);
            EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xA5)) << "a picture that is not the image";
            int requests = 0;
            StartSave((root / "never.tif").string(), &requests);
            EXPECT_EQ(requests, 0);
            continue;
        }
        ASSERT_TRUE(errors.empty()) << errors[0].text;
        EXPECT_EQ(sizes[0], std::to_string(width) + " " + std::to_string(height));
        EXPECT_EQ(Only(loaded, MsgColorMatchSourceImage).at(1).text, "CMYK");
        cmsHPROFILE input =
            cmsOpenProfileFromMem(stored.profile.data(), cmsUInt32Number(stored.profile.size()));
        ASSERT_NE(input, nullptr);
        const auto convert = [&](cmsHPROFILE to, cmsUInt32Number format, size_t channels)
        {
            std::vector<uint8_t> out(size_t(width) * height * channels);
            cmsHTRANSFORM transform =
                cmsCreateTransform(input, stored.format, to, format, INTENT_RELATIVE_COLORIMETRIC, 0);
            EXPECT_NE(transform, nullptr);
            if (transform)
            {
                cmsDoTransform(transform, stored.samples.data(), out.data(), cmsUInt32Number(width * height));
                cmsDeleteTransform(transform);
            }
            return out;
        };
        // The source half of the preview: the image on the screen, not its negative.
        std::vector<uint8_t> shown = Fetch(0, 0, width, height, 2, 0);
        EXPECT_EQ(shown, convert(screen, TYPE_RGB_8, 3));
        const std::string out = (root / (std::string(c.name) + " for press.tif")).string();
        const auto saving = SaveAs(out);
        ASSERT_TRUE(Only(saving, MsgUIError).empty()) << Only(saving, MsgUIError)[0].text;
        ExpectSavedSamples(out, 4, convert(target, TYPE_CMYK_8, 4));
        cmsCloseProfile(input);
    }
    cmsCloseProfile(target);
    cmsCloseProfile(screen);
}

TEST_F(ColorMatchModuleTest, BadFilesAndRequestsAreRefused)
{
    const std::string text = (root / "notes.txt").string(), png = (root / "a.png").string(),
                      broken = (root / "cut.tif").string();
    WriteFile(text, "not an image");
    WriteFile(png, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));
    const std::string tiff = (root / "whole.tif").string();
    ASSERT_TRUE(WriteTiff(tiff, 64, 64, {}));
    WriteFile(broken, ReadFile(tiff).substr(0, 200));
    for (const std::string& path : {text, png, broken, (root / "missing.jpg").string()})
    {
        const auto answer = LoadImage(path);
        const auto errors = Errors(answer);
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_EQ(errors[0].value, -1) << path;
        // The pane is told that there is no image to show.
        for (const Received& size : Only(answer, MsgImagePaneSize))
            EXPECT_EQ(size.text, "0 0") << path;
    }
    // A TIFF without a profile is taken as sRGB; requests outside sense leave the buffer alone.
    const auto loaded = LoadImage(tiff);
    ASSERT_EQ(AnnouncedSizes(loaded).size(), 1u);
    EXPECT_EQ(AnnouncedSizes(loaded)[0], "64 64");
    const char* requests[] = {" 0 0 0 10", " 0 0 10 -1", " -1 0 4 4", " 0 0 40000 40000", "junk"};
    for (const char* request : requests)
    {
        std::vector<uint8_t> buffer(64, 0xA5);
        Send(MsgImagePanePixels, object, int64_t(reinterpret_cast<intptr_t>(buffer.data())), request, 2);
        EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xA5)) << request;
    }
}

TEST_F(ColorMatchModuleTest, ReducedCopyOfALargeImageKeepsItsEdges)
{
    const std::string path = (root / "wide.tif").string();
    ASSERT_TRUE(WriteTiff(path, 5000, 300, {}));
    const ColorMatchModule::Image image = ColorMatchModule::ReadImage(path);
    ASSERT_TRUE(image.error.IsEmpty()) << image.error.c_str();
    EXPECT_EQ(image.width, 5000);
    EXPECT_EQ(image.reducedWidth, ColorMatchModule::kReducedSide);
    EXPECT_EQ(image.reducedHeight, 123); // 300 x 2048 / 5000, rounded
    // The last reduced row is the image's grey last row; the right edge is blue.
    const size_t last = size_t(image.reducedHeight - 1) * size_t(image.reducedWidth) * 3;
    EXPECT_EQ(image.pixels[last], 128);
    const size_t right = size_t(image.reducedWidth - 1) * 3;
    EXPECT_EQ(image.pixels[right + 2], 200);
}

// An image larger than the reduced copy, shown at 100 % and at 200 %: each image pixel of the
// part the pane asks for is one screen pixel, or two side by side, taken from the file itself;
// at a zoom that shows the whole image smaller, the reduced copy serves.
TEST_F(ColorMatchModuleTest, AtFullSizeEachImagePixelIsItsOwnScreenPixel)
{
    const std::string path = (root / "stripes.tif").string();
    const int width = ColorMatchModule::kReducedSide * 3 / 2, height = 40;
    ASSERT_TRUE(testimages::WriteRgbTiff(path, width, height, {},
                                         [](int x, int y, uint8_t(&rgb)[3])
                                         {
                                             rgb[0] = x % 2 ? 255 : 0;
                                             rgb[1] = uint8_t(y);
                                             rgb[2] = 0;
                                         }));
    LoadImage(path);
    const struct
    {
        int zoom, pixelsPerColumn;
    } cases[] = {{100, 1}, {200, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zoom);
        Send(MsgImagePaneZoomPercent, object, 0, "", c.zoom);
        // The pane takes the size it is told and asks for a part far from the left edge.
        Send(MsgImagePaneSize, object, 0,
             VDString::Format("%d %d", width * c.zoom / 100, height * c.zoom / 100).c_str());
        const int x = 1001 * c.pixelsPerColumn, y = 7 * c.pixelsPerColumn, w = 400, h = 10;
        const std::vector<uint8_t> pixels = Fetch(x, y, w, h, 2);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                const size_t at = (size_t(j) * w + size_t(i)) * 3;
                const int column = (x + i) / c.pixelsPerColumn, row = (y + j) / c.pixelsPerColumn;
                ASSERT_EQ(pixels[at] > 128, column % 2 == 1) << "pixel " << i << "," << j;
                ASSERT_NEAR(pixels[at + 1], row, 3) << "pixel " << i << "," << j;
            }
    }
    // The whole image at a tenth: from the reduced copy, the stripes thinned out but every row there.
    Send(MsgImagePaneZoomPercent, object, 0, "", 10);
    Send(MsgImagePaneSize, object, 0, VDString::Format("%d %d", width / 10, height / 10).c_str());
    const std::vector<uint8_t> small = Fetch(0, 0, width / 10, height / 10, 2);
    EXPECT_EQ(small[size_t(width / 10 * 3) * size_t(height / 10 - 1) + 2], 0);
}

TEST_F(ColorMatchModuleTest, ZoomIsEchoedWithTheScaledSize)
{
    const std::string path = (root / "photo.tif").string();
    ASSERT_TRUE(WriteTiff(path, 600, 400, {}));
    LoadImage(path);
    const auto zoomed = Send(MsgImagePaneZoomPercent, object, 0, "", 150);
    ASSERT_EQ(Only(zoomed, MsgImagePaneZoomPercent).size(), 1u);
    EXPECT_EQ(Only(zoomed, MsgImagePaneZoomPercent)[0].value2, 150);
    ASSERT_EQ(Only(zoomed, MsgImagePaneSize).size(), 1u);
    EXPECT_EQ(Only(zoomed, MsgImagePaneSize)[0].text, "900 600");
    // What changes the pictures announces the size again, so that the pane asks for them anew.
    const int32_t changes[][2] = {{MsgColorMatchTargetProfile, 0},
                                  {MsgColorMatchProofProfile, -1},
                                  {MsgColorMatchIntent, 10},
                                  {MsgColorMatchSimulation, 3}};
    for (const auto& change : changes)
    {
        const auto sizes = Only(Send(change[0], object, change[1]), MsgImagePaneSize);
        ASSERT_EQ(sizes.size(), 1u) << change[0];
        EXPECT_EQ(sizes[0].text, "900 600");
    }
}

TEST_F(ColorMatchModuleTest, SavesTheImageConvertedToTheTargetAsATiff)
{
    LoadPhoto();
    // sRGB to the printer's inks, relative colorimetric (the starting intent), and from the
    // inks to Lab for the Lab case: LittleCMS on the same profiles is the oracle.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(cmyk, nullptr);
    cmsHTRANSFORM toInks =
        cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(cmyk, TYPE_CMYK_8, lab, TYPE_Lab_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(toInks, nullptr);
    ASSERT_NE(toLab, nullptr);

    struct Case
    {
        int flags; // 12373: 1 embed the target profile, 4 convert to Lab
        uint16_t photometric, samples;
        bool embedded;
    } cases[] = {{1, PHOTOMETRIC_SEPARATED, 4, true},
                 {0, PHOTOMETRIC_SEPARATED, 4, false},
                 {5, PHOTOMETRIC_ICCLAB, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        Send(MsgColorMatchModeFlags, object, c.flags);
        const std::string out = (root / ("out" + std::to_string(c.flags) + ".tif")).string();
        int asked = 0;
        const auto messages = SaveAs(out, &asked);
        EXPECT_EQ(asked, 1);
        const auto requests = Only(messages, MsgUISaveFile);
        ASSERT_EQ(requests.size(), 1u);
        // Title, a name from the photo's, the TIFF filter, the photo's folder.
        EXPECT_EQ(requests[0].text,
                  "Save Image\tphoto-converted.tif\tTIFF Files (*.tif;*.tiff)|*.tif;*.tiff\t" +
                      root.string() + "/");
        ASSERT_TRUE(Only(messages, MsgUIError).empty()) << Only(messages, MsgUIError)[0].text;
        // Progress from 0 to 1000 in order, in a bounded number of steps, then the notice.
        const auto progress = Only(messages, MsgColorMatchProgress);
        ASSERT_GE(progress.size(), 2u);
        EXPECT_LE(progress.size(), 102u);
        EXPECT_EQ(progress.front().value, 0);
        EXPECT_EQ(progress.back().value, 1000);
        for (size_t i = 1; i < progress.size(); ++i)
            EXPECT_GE(progress[i].value, progress[i - 1].value);
        const auto notices = Only(messages, MsgUIInfo);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].value, -1);
        EXPECT_EQ(notices[0].text,
                  "Saved \"out" + std::to_string(c.flags) + ".tif\" in " + root.string() + ".");

        const SavedTiff saved = ReadSaved(out);
        EXPECT_EQ(saved.width, 600u);
        EXPECT_EQ(saved.height, 400u);
        EXPECT_EQ(saved.photometric, c.photometric);
        ASSERT_EQ(saved.samples, c.samples);
        if (c.embedded)
            EXPECT_EQ(saved.profile, Bytes(printer)) << "the target profile is embedded as it is";
        else
            EXPECT_TRUE(saved.profile.empty());
        // The full-size image, not the view: the grey last row and both halves.
        const int probes[][2] = {{0, 0}, {599, 0}, {299, 200}, {300, 200}, {450, 399}};
        for (const auto& p : probes)
        {
            uint8_t rgb[3], inks[4], want[4] = {0, 0, 0, 0};
            TestColour(p[0], p[1], 600, 400, rgb);
            cmsDoTransform(toInks, rgb, inks, 1);
            if (c.samples == 3)
                cmsDoTransform(toLab, inks, want, 1);
            else
                std::memcpy(want, inks, 4);
            const uint8_t* got = &saved.pixels[(size_t(p[1]) * 600 + size_t(p[0])) * c.samples];
            for (int k = 0; k < c.samples; ++k)
                EXPECT_NEAR(got[k], want[k], 1) << p[0] << "," << p[1] << " sample " << k;
        }
    }
    // Nothing but the photo and what was saved: no temporary file is left.
    EXPECT_EQ(TiffsIn(root), (std::vector<std::string>{"out0.tif", "out1.tif", "out5.tif", "photo.tif"}));
    cmsDeleteTransform(toInks);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    cmsCloseProfile(cmyk);
}

TEST_F(ColorMatchModuleTest, CancellingWritesNothingAndAFailedSaveKeepsThePreviousFile)
{
    LoadPhoto();
    const auto before = TiffsIn(root);
    // The dialog cancelled: nothing written, no progress, no notice.
    const auto cancelled = SaveAs("");
    EXPECT_EQ(Only(cancelled, MsgUISaveFile).size(), 1u);
    EXPECT_TRUE(Only(cancelled, MsgColorMatchProgress).empty());
    EXPECT_TRUE(Only(cancelled, MsgUIInfo).empty());
    EXPECT_TRUE(Only(cancelled, MsgUIError).empty());
    EXPECT_EQ(TiffsIn(root), before);

    // An answer that comes later, then again to the same id: one save only.
    const std::string out = (root / "late.tif").string();
    const auto asked = Only(Send(MsgColorMatchLayerFile, object), MsgUISaveFile);
    ASSERT_EQ(asked.size(), 1u);
    auto answered = Send(MsgUIReply, asked[0].value, 1, out.c_str());
    FinishSave(answered);
    EXPECT_EQ(Only(answered, MsgUIInfo).size(), 1u);
    EXPECT_TRUE(Send(MsgUIReply, asked[0].value, 1, (root / "again.tif").c_str()).empty());
    EXPECT_FALSE(std::filesystem::exists(root / "again.tif"));

    // The photo gone since it was loaded: the save fails, the file there keeps its content.
    const std::string kept = (root / "kept.tif").string();
    WriteFile(kept, "earlier picture");
    std::filesystem::remove(photo);
    const auto failed = SaveAs(kept);
    const auto errors = Only(failed, MsgUIError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].value, -1);
    EXPECT_NE(errors[0].text.find("kept.tif"), std::string::npos);
    EXPECT_TRUE(Only(failed, MsgUIInfo).empty());
    ASSERT_FALSE(Only(failed, MsgColorMatchProgress).empty());
    EXPECT_EQ(Only(failed, MsgColorMatchProgress).back().value, 0) << "the gauge goes back";
    EXPECT_EQ(ReadFile(kept), "earlier picture");
    EXPECT_EQ(TiffsIn(root), (std::vector<std::string>{"kept.tif", "late.tif"}));

    // A tab in the photo's name cannot shift the request's fields (title, name, filter, folder).
    const std::string tabbed = (root / "tab\tname.tif").string();
    ASSERT_TRUE(WriteTiff(tabbed, 8, 8, {}));
    LoadImage(tabbed);
    const auto request = Only(Send(MsgColorMatchLayerFile, object), MsgUISaveFile);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(std::count(request[0].text.begin(), request[0].text.end(), '\t'), 3);
    EXPECT_NE(request[0].text.find("\ttab name-converted.tif\t"), std::string::npos);
}

// A photo-sized sRGB image whose every row differs (gradients), so that a row converted twice,
// skipped or taken from elsewhere shows in the saved file.
void PhotoColour(int x, int y, int width, int height, uint8_t (&rgb)[3])
{
    rgb[0] = uint8_t(int64_t(x) * 255 / (width - 1));
    rgb[1] = uint8_t(int64_t(y) * 255 / (height - 1));
    rgb[2] = uint8_t((x / 7 + y / 5) & 255);
}

class ColorMatchLongSaveTest : public ColorMatchModuleTest
{
protected:
    // Loads a width x height photo and picks the printer as target.
    void LoadLargePhoto(int width, int height)
    {
        photo = (root / "large.tif").string();
        ASSERT_TRUE(testimages::WriteRgbTiff(photo, width, height, testimages::SRGBProfileBytes(),
                                             [&](int x, int y, uint8_t(&rgb)[3])
                                             { PhotoColour(x, y, width, height, rgb); }));
        ASSERT_EQ(AnnouncedSizes(LoadImage(photo)).size(), 1u);
        ASSERT_TRUE(Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert)
                        .empty());
        Send(MsgColorMatchModeFlags, object, 0);
    }

    // Idle ticks until the gauge has moved past 0 (the save is under way), adding what they bring.
    void TickUntilProgress(std::vector<Received>& messages)
    {
        TickUntil(messages, [](const Received& r) { return r.code == MsgColorMatchProgress && r.value > 0; });
    }

    std::vector<std::string> FilesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ColorMatchLongSaveTest, A24MegapixelSaveLeavesTheMainThreadFreeAndEqualsLittleCms)
{
    const int width = 6000, height = 4000;
    LoadLargePhoto(width, height);
    const std::string out = (root / "large-converted.tif").string();

    // The main thread's cost of Start (the dialog answered within it) and of every idle tick
    // until the save has ended; ticks come every 20 ms, more often than the window's.
    double longest = 0;
    double before = tavik_test::ThreadMs();
    auto messages = StartSave(out);
    longest = std::max(longest, tavik_test::ThreadMs() - before);
    ASSERT_TRUE(Only(messages, MsgUIError).empty()) << Only(messages, MsgUIError)[0].text;
    int ticks = 0, ticksWithProgress = 0;
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (std::none_of(messages.begin(), messages.end(), [](const Received& r) { return Running(r, "0"); }))
    {
        ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the save never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        before = tavik_test::ThreadMs();
        const auto tick = Send(MsgIdle);
        longest = std::max(longest, tavik_test::ThreadMs() - before);
        ++ticks;
        if (!Only(tick, MsgColorMatchProgress).empty())
            ++ticksWithProgress;
        messages.insert(messages.end(), tick.begin(), tick.end());
    }
    EXPECT_LE(longest, tavik_test::kMainThreadCallBudgetMs)
        << "a call kept the main thread busy for " << longest << " ms";
    // The gauge moved in many ticks, never back, and ended full.
    EXPECT_GE(ticksWithProgress, 4) << "in " << ticks << " ticks";
    const auto progress = Only(messages, MsgColorMatchProgress);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front().value, 0);
    EXPECT_EQ(progress.back().value, 1000);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].value, progress[i - 1].value) << "message " << i;
    ASSERT_EQ(Only(messages, MsgUIInfo).size(), 1u);
    EXPECT_EQ(Only(messages, MsgUIInfo)[0].text, "Saved \"large-converted.tif\" in " + root.string() + ".");

    // Every pixel as LittleCMS converts the photo with its embedded profile to the printer's inks.
    const std::vector<uint8_t> srgbBytes = testimages::SRGBProfileBytes();
    cmsHPROFILE srgb = cmsOpenProfileFromMem(srgbBytes.data(), cmsUInt32Number(srgbBytes.size()));
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(srgb, nullptr);
    ASSERT_NE(cmyk, nullptr);
    cmsHTRANSFORM toInks =
        cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(toInks, nullptr);
    TIFF* tif = TIFFOpen(out.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint32_t savedWidth = 0, savedHeight = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &savedWidth);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &savedHeight);
    EXPECT_EQ(savedWidth, uint32_t(width));
    EXPECT_EQ(savedHeight, uint32_t(height));
    std::vector<uint8_t> rgb(size_t(width) * 3), want(size_t(width) * 4), got(size_t(width) * 4);
    int differing = 0;
    for (int y = 0; y < height && savedWidth == uint32_t(width) && savedHeight == uint32_t(height); ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t pixel[3];
            PhotoColour(x, y, width, height, pixel);
            std::memcpy(&rgb[size_t(x) * 3], pixel, 3);
        }
        cmsDoTransform(toInks, rgb.data(), want.data(), cmsUInt32Number(width));
        ASSERT_EQ(TIFFReadScanline(tif, got.data(), uint32_t(y), 0), 1);
        if (got != want)
            ++differing;
    }
    TIFFClose(tif);
    EXPECT_EQ(differing, 0) << "rows that differ from LittleCMS's conversion";
    cmsDeleteTransform(toInks);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
}

TEST_F(ColorMatchLongSaveTest, StopAndASecondStartLeaveTheOldFileWholeAndNoTemporaryFile)
{
    LoadLargePhoto(3000, 2000);
    const std::string kept = (root / "kept.tif").string();
    WriteFile(kept, "earlier picture");
    const auto before = FilesIn(root);

    auto messages = StartSave(kept);
    ASSERT_EQ(Only(messages, MsgUISaveFile).size(), 1u);
    TickUntilProgress(messages);
    // A second Start while it runs: refused on the page's line, no second dialog.
    const auto again = StartSave((root / "second.tif").string());
    EXPECT_TRUE(Only(again, MsgUISaveFile).empty());
    ASSERT_EQ(Only(again, MsgUIAlert).size(), 1u);
    EXPECT_EQ(Only(again, MsgUIAlert)[0].value, -1);
    // Start while running is a stop (the page sends its label along).
    EXPECT_TRUE(Send(MsgColorMatchStop, object, 0, "Start").empty());
    FinishSave(messages);
    const auto progress = Only(messages, MsgColorMatchProgress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().value, 0) << "the gauge goes back";
    for (const Received& r : progress)
        EXPECT_LT(r.value, 1000);
    const auto notices = Only(messages, MsgUIInfo);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "Stopped: \"kept.tif\" was not saved in " + root.string() + ".");
    // The status line, where a completed save is told, says it too.
    const auto status = Only(messages, MsgUIMessageBox);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back().value, MsgUIInfo);
    EXPECT_EQ(status.back().text, notices.back().text);
    EXPECT_TRUE(Only(messages, MsgUIError).empty());
    EXPECT_TRUE(ReadFile(kept) == "earlier picture") << "the old file changed";
    EXPECT_EQ(FilesIn(root), before) << "a temporary file or the refused save's file was left";
    EXPECT_FALSE(std::filesystem::exists(root / "second.tif"));

    // Afterwards Start saves again, and a stop that comes when nothing runs changes nothing.
    EXPECT_TRUE(Send(MsgColorMatchStop, object, 0, "Start").empty());
    EXPECT_EQ(Only(SaveAs(kept), MsgUIInfo).size(), 1u);
    EXPECT_EQ(ReadSaved(kept).width, 3000u);
}

// The status line shows how long the conversion has taken so far, as for every workflow's save:
// a busy notice whose time rises with the ticks, taken away before the outcome is told.
TEST_F(ColorMatchLongSaveTest, TheStatusLineShowsTheTimeTheSaveHasTakenSoFar)
{
    LoadLargePhoto(3000, 2000);
    const std::string out = (root / "timed.tif").string();
    const auto began = std::chrono::steady_clock::now();
    auto messages = StartSave(out);
    FinishSave(messages);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string prefix = "Converting the image \"timed.tif\": ";
    std::vector<double> shown;
    size_t lastBusy = 0, taken = 0, outcome = 0;
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const Received& r = messages[i];
        if (r.code != MsgUIMessageBox || r.value != MsgUIInfo)
            continue;
        if (r.value2 == kBusyPriority && !r.text.empty())
        {
            ASSERT_EQ(r.text.compare(0, prefix.size(), prefix), 0) << r.text;
            ASSERT_EQ(r.text.substr(r.text.size() - 2), " s") << r.text;
            shown.push_back(std::stod(r.text.substr(prefix.size())));
            lastBusy = i;
        }
        else if (r.value2 == kBusyPriority)
            taken = i;
        else if (r.text == "Saved " + out)
            outcome = i;
    }
    ASSERT_FALSE(shown.empty()) << "no time was shown";
    EXPECT_EQ(shown.front(), 0.0);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]) << "the time shown went back or repeated itself";
    EXPECT_LE(shown.back(), wall + 0.05);
    // A save that lasted a few tenths of a second showed its time move.
    if (wall > 0.35)
    {
        EXPECT_GE(shown.size(), 3u) << "in " << wall << " s";
    }
    EXPECT_GT(taken, lastBusy) << "the busy notice was left on the status line";
    EXPECT_GT(outcome, taken) << "the outcome came before the busy notice was taken away";
}

// A save held by a slow disk as the library is shut down: the end does not wait for it, and the
// save, let go, writes nothing over the old file and leaves no temporary file.
TEST_F(ColorMatchLongSaveTest, ShuttingDownDuringASaveStopsItAndStillWritesThePreferences)
{
    LoadLargePhoto(3000, 2000);
    const std::string kept = (root / "kept.tif").string();
    WriteFile(kept, "earlier picture");
    const auto before = FilesIn(root);
    {
        // The save's worker is held by the disk, as a slow one holds it, until the library has
        // been shut down: the stop comes during the save however busy the machine is.
        tavik_test::FileCallHold disk("kept.tif");
        auto messages = StartSave(kept);
        ASSERT_TRUE(disk.WaitHeld()) << "the save never looked at its file";
        Send(MsgPrefsGetSet, -1, 1, "GUI/TavikDlg = 5 6 7 8");
        // The window closed (or the program was told to end): the library is shut down at once,
        // not after the disk.
        const auto stopping = std::chrono::steady_clock::now();
        Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, tavik_test::kHangLimit) << "the end waited for the disk";
    }
    // Let go, the worker ends by itself: it writes nothing over the old file.
    ASSERT_TRUE(WaitForWorkLeftRunning());
    EXPECT_TRUE(ReadFile(kept) == "earlier picture") << "the old file changed";
    EXPECT_EQ(FilesIn(root), before) << "a temporary file was left";
    EXPECT_NE(ReadFile(configDir / "Preferences.txt").find("5 6 7 8"), std::string::npos);
}

TEST_F(ColorMatchModuleTest, CopyNeedsAnImageAndAClipboard)
{
    // Pointer reports are taken quietly; Copy without an image says so.
    EXPECT_TRUE(Send(MsgImagePanePointer, object, 0, "10 10", 0).empty());
    auto copied = Only(Send(MsgImagePanePointer, object, 0, "10 10", 7), MsgUIAlert);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].value, -1);
    // This process has no display: the clipboard cannot be reached, and the page is told.
    LoadPhoto();
    copied = Only(Send(MsgImagePanePointer, object, 0, "10 10", 7), MsgUIAlert);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied[0].text.find("clipboard"), std::string::npos);
}

TEST_F(ColorMatchModuleTest, ARefusedImageLeavesNothingToSaveUntilAGoodOneIsLoaded)
{
    LoadPhoto();
    // A save dialog still open when another image is chosen.
    const auto pending = Only(Send(MsgColorMatchLayerFile, object), MsgUISaveFile);
    ASSERT_EQ(pending.size(), 1u);

    const std::string deep = (root / "deep.tif").string();
    ASSERT_TRUE(testimages::WriteFloatTiff(deep));
    const auto refused = LoadImage(deep);
    ASSERT_FALSE(Only(refused, MsgUIInfo).empty());
    EXPECT_EQ(Only(refused, MsgUIInfo).back().text, "") << "the page's line still says the image is loading";
    const auto errors = Only(refused, MsgUIError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].value, -1);
    EXPECT_EQ(errors[0].text, "TIFF images of floating-point or signed samples are not supported.");
    // Start goes off, and the page no longer names or shows the image before.
    bool startOff = false;
    for (const Received& r : Only(refused, MsgCommandState))
        if (r.value == MsgColorMatchStart)
            startOff = r.text == "0";
    EXPECT_TRUE(startOff);
    const auto names = Only(refused, MsgColorMatchSourceImage);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0].value, 0);
    EXPECT_EQ(names[0].text, "");
    ASSERT_EQ(Only(refused, MsgImagePaneSize).size(), 1u);
    EXPECT_EQ(Only(refused, MsgImagePaneSize)[0].text, "0 0");

    // Neither the open dialog's answer nor another Start saves the photo under a new name.
    const std::string wrong = (root / "deep-converted.tif").string();
    Send(MsgUIReply, pending[0].value, 1, wrong.c_str());
    int asked = 0;
    const auto started = SaveAs(wrong, &asked);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Only(started, MsgUIError).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(wrong));
    std::vector<uint8_t> pixel(3 + 8, 0xA5);
    Send(MsgImagePanePixels, object, int64_t(reinterpret_cast<intptr_t>(pixel.data())), " 0 0 1 1", 0);
    EXPECT_EQ(pixel, std::vector<uint8_t>(11, 0xA5)) << "no image is served";

    // A good image clears the refusal from the page's line (where its load was told) and can be
    // saved again. The refusal beside the image's name goes as the load starts, before the page
    // says that the image is loading.
    const auto loaded = LoadImage(photo);
    const auto notices = Only(loaded, MsgUIInfo);
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices.front().text, "Loading the image \"photo.tif\": 0 %");
    EXPECT_EQ(notices.back().value, -1);
    EXPECT_EQ(notices.back().text, "");
    const auto cleared = Only(loaded, MsgUIError);
    ASSERT_EQ(cleared.size(), 1u) << "the refusal stays beside the image that is loading";
    EXPECT_EQ(cleared[0].text, "");
    EXPECT_EQ(cleared[0].value, -1);
    EXPECT_EQ(cleared[0].value2, MsgColorMatchSourceImage);
    const auto firstOf = [&](int32_t code)
    { return std::find_if(loaded.begin(), loaded.end(), [&](const Received& r) { return r.code == code; }); };
    EXPECT_LT(firstOf(MsgUIError) - loaded.begin(), firstOf(MsgUIInfo) - loaded.begin());
    // Only a refusal on the page is cleared: a load after a good one says nothing of it.
    EXPECT_TRUE(Only(LoadImage(photo), MsgUIError).empty());
    const std::string out = (root / "good.tif").string();
    EXPECT_EQ(Only(SaveAs(out), MsgUIInfo).size(), 1u);
    EXPECT_EQ(ReadSaved(out).width, 600u);
}

TEST_F(ColorMatchModuleTest, ANewImageStartsAtItsNaturalSizeAndTheZoomStaysInTheFieldsRange)
{
    LoadPhoto();
    EXPECT_EQ(Only(Send(MsgImagePaneZoomPercent, object, 0, "", 115), MsgImagePaneSize)[0].text, "690 460");
    const std::string small = (root / "small.tif").string();
    ASSERT_TRUE(WriteTiff(small, 40, 20, {}));
    const auto loaded = LoadImage(small);
    const auto zooms = Only(loaded, MsgImagePaneZoomPercent);
    ASSERT_EQ(zooms.size(), 1u) << "the zoom field is told";
    EXPECT_EQ(zooms[0].value, 0);
    EXPECT_EQ(zooms[0].value2, 100);
    ASSERT_EQ(AnnouncedSizes(loaded).size(), 1u);
    EXPECT_EQ(AnnouncedSizes(loaded)[0], "40 20");
    // The pane's wheel goes down to 1 %, the field to 10 %: the zoom keeps to what both can show.
    const struct
    {
        int64_t asked, echoed;
        const char* size;
    } cases[] = {{1, 10, "4 2"}, {300, 300, "120 60"}, {5000, 1000, "400 200"}};
    for (const auto& c : cases)
    {
        const auto answer = Send(MsgImagePaneZoomPercent, object, 0, "", c.asked);
        ASSERT_EQ(Only(answer, MsgImagePaneZoomPercent).size(), 1u) << c.asked;
        EXPECT_EQ(Only(answer, MsgImagePaneZoomPercent)[0].value2, c.echoed);
        EXPECT_EQ(Only(answer, MsgImagePaneSize)[0].text, c.size);
    }
}

// Beside the printer, a copy of it printing on a yellowish paper (a media white other than the
// PCS white), so that absolute and relative colorimetric differ, and whose black is lighter than
// the screen's, so that black point compensation shows.
class ColorMatchPaperTest : public ColorMatchModuleTest
{
protected:
    void WriteMoreProfiles() override
    {
        paper = (profiles / "paper.icc").string();
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(paper));
        cmsHPROFILE profile = cmsOpenProfileFromFile(paper.c_str(), "r");
        ASSERT_NE(profile, nullptr);
        icctest::SetDescription(profile, "Test paper printer");
        const cmsCIEXYZ white = {0.88, 0.91, 0.66};
        cmsWriteTag(profile, cmsSigMediaWhitePointTag, &white);
        ASSERT_TRUE(cmsSaveProfileToFile(profile, (paper + ".new").c_str()));
        cmsCloseProfile(profile);
        std::filesystem::rename(paper + ".new", paper);
        // A small-gamut RGB destination, whose green lies well inside sRGB's.
        small = (profiles / "small.icc").string();
        cmsCIExyY d50;
        cmsWhitePointFromTemp(&d50, 5003);
        const double primaries[6] = {0.55, 0.34, 0.33, 0.50, 0.18, 0.13};
        ASSERT_TRUE(icctest::WriteRGB(small, "Test small RGB", primaries, d50, 1.8));
    }

    std::string paper, small;
};

// The patches of the test image: the green of a small gamut, saturated, dark and light colours.
const uint8_t kPatches[][3] = {{0, 216, 0},  {220, 30, 40},   {20, 60, 200},   {8, 8, 8},
                               {60, 40, 30}, {128, 128, 128}, {250, 250, 245}, {255, 255, 0}};
constexpr int kPatchCount = int(sizeof kPatches / sizeof kPatches[0]);

uint32_t LcmsIntentOf(int intent)
{
    return intent == 10 ? INTENT_RELATIVE_COLORIMETRIC : uint32_t(intent);
}

TEST_F(ColorMatchPaperTest, ThePreviewIsTheSavedImageForEveryIntentAndSimulation)
{
    const std::string patches = (root / "patches.tif").string();
    ASSERT_TRUE(testimages::WriteRgbTiff(patches, kPatchCount, 1, testimages::SRGBProfileBytes(),
                                         [](int x, int, uint8_t(&rgb)[3])
                                         { std::memcpy(rgb, kPatches[x], 3); }));
    ASSERT_EQ(AnnouncedSizes(LoadImage(patches)).size(), 1u);
    const int paperIndex = ListIndex("Test paper printer"), printerIndex = ListIndex("Test CMYK printer");
    ASSERT_TRUE(Only(Send(MsgColorMatchTargetProfile, object, paperIndex), MsgUIAlert).empty());
    ASSERT_TRUE(Only(AwaitChosenProfiles(), MsgUIAlert).empty());
    Send(MsgColorMatchModeFlags, object, 0);

    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), screen = cmsCreate_sRGBProfile();
    cmsHPROFILE inks = cmsOpenProfileFromFile(paper.c_str(), "r");
    cmsHPROFILE other = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(inks, nullptr);
    ASSERT_NE(other, nullptr);
    // Each conversion by LittleCMS: the image to the paper printer's inks, and inks to the screen.
    auto convert = [](cmsHPROFILE from, uint32_t fromType, cmsHPROFILE to, uint32_t toType, uint32_t intent,
                      uint32_t flags, const uint8_t* in, uint8_t* out, int count)
    {
        cmsHTRANSFORM t = cmsCreateTransform(from, fromType, to, toType, intent, flags);
        ASSERT_NE(t, nullptr);
        cmsDoTransform(t, in, out, cmsUInt32Number(count));
        cmsDeleteTransform(t);
    };
    const struct
    {
        int mode;
        uint32_t intent, flags;
    } simulations[] = {{1, INTENT_RELATIVE_COLORIMETRIC, 0},
                       {3, INTENT_ABSOLUTE_COLORIMETRIC, 0},
                       {10, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION}};
    std::map<int, std::vector<uint8_t>> savedBy;
    for (int intent : {0, 1, 2, 3, 10})
    {
        SCOPED_TRACE("intent " + std::to_string(intent));
        Send(MsgColorMatchIntent, object, intent);
        const uint32_t flags = intent == 10 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0;
        uint8_t want[kPatchCount * 4], source[kPatchCount * 3];
        convert(srgb, TYPE_RGB_8, inks, TYPE_CMYK_8, LcmsIntentOf(intent), flags, &kPatches[0][0], want,
                kPatchCount);
        convert(srgb, TYPE_RGB_8, screen, TYPE_RGB_8, LcmsIntentOf(intent), flags, &kPatches[0][0], source,
                kPatchCount);
        const std::vector<uint8_t> shownSource = Fetch(0, 0, kPatchCount, 1, 2, 0);
        for (int i = 0; i < kPatchCount * 3; ++i)
            EXPECT_NEAR(shownSource[size_t(i)], source[i], 1) << "source, patch " << i / 3;
        for (const auto& sim : simulations)
        {
            SCOPED_TRACE("simulation " + std::to_string(sim.mode));
            Send(MsgColorMatchSimulation, object, sim.mode);
            const std::string out = (root / "saved.tif").string();
            ASSERT_EQ(Only(SaveAs(out), MsgUIInfo).size(), 1u);
            const SavedTiff saved = ReadSaved(out);
            ASSERT_EQ(saved.samples, 4);
            ASSERT_EQ(saved.pixels.size(), size_t(kPatchCount) * 4);
            for (int i = 0; i < kPatchCount * 4; ++i)
                EXPECT_NEAR(saved.pixels[size_t(i)], want[i], 1) << "saved, patch " << i / 4;
            savedBy[intent] = saved.pixels;
            // The target view is the saved file as LittleCMS shows it on the screen.
            uint8_t shown[kPatchCount * 3];
            convert(inks, TYPE_CMYK_8, screen, TYPE_RGB_8, sim.intent, sim.flags, saved.pixels.data(), shown,
                    kPatchCount);
            const std::vector<uint8_t> target = Fetch(0, 0, kPatchCount, 1, 0, 0);
            for (int i = 0; i < kPatchCount * 3; ++i)
                EXPECT_NEAR(target[size_t(i)], shown[i], 1) << "target, patch " << i / 3;
            // With a second profile the saved inks are shown as they come out on that printer.
            Send(MsgColorMatchProofProfile, object, printerIndex + 1);
            AwaitChosenProfiles();
            cmsHTRANSFORM proof = cmsCreateProofingTransform(inks, TYPE_CMYK_8, screen, TYPE_RGB_8, other,
                                                             INTENT_RELATIVE_COLORIMETRIC, sim.intent,
                                                             cmsFLAGS_SOFTPROOFING | sim.flags);
            ASSERT_NE(proof, nullptr);
            cmsDoTransform(proof, saved.pixels.data(), shown, kPatchCount);
            cmsDeleteTransform(proof);
            const std::vector<uint8_t> proofed = Fetch(0, 0, kPatchCount, 1, 0, 0);
            for (int i = 0; i < kPatchCount * 3; ++i)
                EXPECT_NEAR(proofed[size_t(i)], shown[i], 1) << "proofed target, patch " << i / 3;
            Send(MsgColorMatchProofProfile, object, -1);
        }
    }
    // The fixture tells the intents and simulations apart, so that the comparisons above do.
    EXPECT_NE(savedBy[1], savedBy[10]) << "black point compensation changes nothing here";
    EXPECT_NE(savedBy[1], savedBy[3]) << "absolute and relative colorimetric agree here";
    uint8_t relative[kPatchCount * 3], absolute[kPatchCount * 3];
    convert(inks, TYPE_CMYK_8, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0, savedBy[1].data(),
            relative, kPatchCount);
    convert(inks, TYPE_CMYK_8, screen, TYPE_RGB_8, INTENT_ABSOLUTE_COLORIMETRIC, 0, savedBy[1].data(),
            absolute, kPatchCount);
    EXPECT_NE(std::vector<uint8_t>(relative, relative + kPatchCount * 3),
              std::vector<uint8_t>(absolute, absolute + kPatchCount * 3));
    cmsCloseProfile(srgb);
    cmsCloseProfile(screen);
    cmsCloseProfile(inks);
    cmsCloseProfile(other);
}

TEST_F(ColorMatchPaperTest, ThePreviewOfASmallGamutRGBDestinationIsTheSavedImage)
{
    const std::string patches = (root / "patches.tif").string();
    ASSERT_TRUE(testimages::WriteRgbTiff(patches, kPatchCount, 1, testimages::SRGBProfileBytes(),
                                         [](int x, int, uint8_t(&rgb)[3])
                                         { std::memcpy(rgb, kPatches[x], 3); }));
    LoadImage(patches);
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test small RGB")), MsgUIAlert).empty());
    Send(MsgColorMatchModeFlags, object, 0);
    cmsHPROFILE target = cmsOpenProfileFromFile(small.c_str(), "r"), screen = cmsCreate_sRGBProfile();
    ASSERT_NE(target, nullptr);
    for (int intent : {0, 1, 10})
    {
        SCOPED_TRACE(intent);
        Send(MsgColorMatchIntent, object, intent);
        Send(MsgColorMatchSimulation, object, 1);
        const std::string out = (root / "small-saved.tif").string();
        ASSERT_EQ(Only(SaveAs(out), MsgUIInfo).size(), 1u);
        const SavedTiff saved = ReadSaved(out);
        ASSERT_EQ(saved.pixels.size(), size_t(kPatchCount) * 3);
        cmsHTRANSFORM view =
            cmsCreateTransform(target, TYPE_RGB_8, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(view, nullptr);
        uint8_t shown[kPatchCount * 3];
        cmsDoTransform(view, saved.pixels.data(), shown, kPatchCount);
        cmsDeleteTransform(view);
        const std::vector<uint8_t> preview = Fetch(0, 0, kPatchCount, 1, 0, 0);
        for (int i = 0; i < kPatchCount * 3; ++i)
            EXPECT_NEAR(preview[size_t(i)], shown[i], 1) << "patch " << i / 3;
        // The source's green lies outside the destination: the preview is not the source.
        EXPECT_GT(std::abs(preview[0] - 0) + std::abs(preview[1] - 216) + std::abs(preview[2] - 0), 20);
    }
    cmsCloseProfile(target);
    cmsCloseProfile(screen);
}

// A display profile as the target, which the test replaces under its name with another of the
// same size and description whose gamut is smaller: the source's saturated green lies outside it.
class ColorMatchReplacedTargetTest : public ColorMatchModuleTest
{
protected:
    void WriteMoreProfiles() override
    {
        display = (profiles / "display.icc").string();
        ASSERT_TRUE(icctest::WriteDisplay(display, "Test display", 2.2));
    }

    std::string display;
};

// The chosen target replaced under its name by a profile of the same size, told apart by its
// modification time alone: the preview follows the new file, as the save does.
TEST_F(ColorMatchReplacedTargetTest, ATargetReplacedByOneOfTheSameSizeIsWhatThePreviewShows)
{
    const std::string patches = (root / "patches.tif").string();
    ASSERT_TRUE(testimages::WriteRgbTiff(patches, kPatchCount, 1, testimages::SRGBProfileBytes(),
                                         [](int x, int, uint8_t(&rgb)[3])
                                         { std::memcpy(rgb, kPatches[x], 3); }));
    LoadImage(patches);
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test display")), MsgUIAlert).empty());
    AwaitChosenProfiles();
    const std::vector<uint8_t> before = Fetch(0, 0, kPatchCount, 1, 0, 0);

    const std::string replacement = (root / "display.icc").string();
    const double smaller[6] = {0.55, 0.34, 0.33, 0.50, 0.18, 0.13};
    ASSERT_TRUE(icctest::WriteRGB(replacement, "Test display", smaller, icctest::D65White(), 2.2));
    ASSERT_EQ(std::filesystem::file_size(replacement), std::filesystem::file_size(display));
    std::filesystem::last_write_time(replacement,
                                     std::filesystem::last_write_time(display) + std::chrono::seconds(10));
    std::filesystem::rename(replacement, display);
    // The folder's watch reports it; the lists are sent again once the store has it.
    std::vector<Received> noticed;
    TickUntil(noticed,
              [](const Received& r) { return r.code == MsgColorMatchTargetProfile && r.value == -5; });
    EXPECT_EQ(Only(noticed, MsgImagePaneSize).size(), 1u) << "the pane asks for its pictures again";
    // and again once the new file has been read.
    AwaitChosenProfiles();

    const std::vector<uint8_t> preview = Fetch(0, 0, kPatchCount, 1, 0, 0);
    int moved = 0; // of the saturated green, which the new target's gamut does not hold
    for (size_t k = 0; k < 3; ++k)
        moved += std::abs(before[k] - preview[k]);
    EXPECT_GT(moved, 20) << "the preview of the file before";
    const std::string out = (root / "display-saved.tif").string();
    ASSERT_EQ(Only(SaveAs(out), MsgUIInfo).size(), 1u);
    const SavedTiff saved = ReadSaved(out);
    ASSERT_EQ(saved.pixels.size(), size_t(kPatchCount) * 3);
    cmsHPROFILE target = cmsOpenProfileFromFile(display.c_str(), "r"), screen = cmsCreate_sRGBProfile();
    ASSERT_NE(target, nullptr);
    cmsHTRANSFORM view =
        cmsCreateTransform(target, TYPE_RGB_8, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(view, nullptr);
    uint8_t shown[kPatchCount * 3];
    cmsDoTransform(view, saved.pixels.data(), shown, kPatchCount);
    cmsDeleteTransform(view);
    cmsCloseProfile(target);
    cmsCloseProfile(screen);
    for (int i = 0; i < kPatchCount * 3; ++i)
        EXPECT_NEAR(preview[size_t(i)], shown[i], 1) << "patch " << i / 3;
}

// A printer profile that describes its inks but has no tables to convert into them.
class ColorMatchLookOnlyTargetTest : public ColorMatchModuleTest
{
protected:
    void WriteMoreProfiles() override
    {
        const std::string path = (profiles / "look-only.icc").string();
        ASSERT_TRUE(icctest::WriteCMYKPrinter(path, false));
        cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
        ASSERT_NE(profile, nullptr);
        icctest::SetDescription(profile, "Look-only printer");
        ASSERT_TRUE(cmsSaveProfileToFile(profile, (path + ".new").c_str()));
        cmsCloseProfile(profile);
        std::filesystem::rename(path + ".new", path);
    }
};

TEST_F(ColorMatchLookOnlyTargetTest, ATargetThatCannotBeConvertedToIsToldAndNotSaved)
{
    LoadPhoto();
    const int lookOnly = ListIndex("Look-only printer");
    auto chosen = Send(MsgColorMatchTargetProfile, object, lookOnly);
    ASSERT_TRUE(Only(chosen, MsgUIAlert).empty()) << "nothing is known of it before its file is read";
    const auto read = AwaitChosenProfiles();
    chosen.insert(chosen.end(), read.begin(), read.end());
    const auto alerts = Only(chosen, MsgUIAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].value, -1);
    EXPECT_NE(alerts[0].text.find("look-only.icc"), std::string::npos);
    // Start tells why at once, before any file is asked for.
    int asked = 0;
    const auto started = SaveAs((root / "never.tif").string(), &asked);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(Only(started, MsgUIError).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(root / "never.tif"));
    // As a proof profile in the second list it is told the same way; a good target clears the line.
    Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer"));
    AwaitChosenProfiles();
    Send(MsgColorMatchProofProfile, object, lookOnly + 1);
    EXPECT_EQ(Only(AwaitChosenProfiles(), MsgUIAlert).size(), 1u);
    const auto cleared = Send(MsgColorMatchProofProfile, object, -1);
    EXPECT_TRUE(Only(cleared, MsgUIAlert).empty());
    ASSERT_EQ(Only(cleared, MsgUIInfo).size(), 1u);
    EXPECT_EQ(Only(cleared, MsgUIInfo)[0].text, "");
}
} // namespace

namespace
{
// A TIFF as cameras, scanners and image editors write it.
struct TiffKind
{
    uint16_t compression = COMPRESSION_NONE;
    bool predictor = false;
    bool tiled = false;
    int bits = 8;
    int channels = 3; // 1 gray, 3 RGB, 4 CMYK
    bool planar = false;
    bool alpha = false;
    bool whiteIsZero = false; // grey only: 0 is white, as some scanners write it
    int width = 30, height = 20;

    std::string Name() const
    {
        return std::to_string(compression) + (predictor ? "p" : "") + (tiled ? "-tiles" : "-strips") + "-" +
               std::to_string(bits) + "bit-" + std::to_string(channels) + "ch" + (planar ? "-planar" : "") +
               (alpha ? "-alpha" : "") + (whiteIsZero ? "-white-is-zero" : "") + "-" + std::to_string(width) +
               "x" + std::to_string(height);
    }
};

// The 8-bit value of sample c at (x, y): every row and every channel differ, so that a row
// taken from elsewhere or a channel out of place shows.
uint8_t KindSample(int x, int y, int c)
{
    return uint8_t((x * 37 + y * 11 + c * 71 + (x * y) / 5) & 255);
}

// The 16-bit sample written for the 8-bit value v: its two bytes differ, so that a reader that
// swaps them, or keeps only one, reads another value than the one it rounds to.
uint16_t WideSample(uint8_t v)
{
    return uint16_t(v * 256 + (255 - v));
}

// The 8-bit value a 16-bit sample rounds to.
uint8_t Rounded(uint16_t w)
{
    return uint8_t((w + 128) / 257);
}

// Writes the kind with the profile given embedded; 16-bit samples are WideSample of the 8-bit ones.
bool WriteTiffOfKind(const std::string& path, const TiffKind& k, const std::vector<uint8_t>& profile)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    const int samples = k.channels + (k.alpha ? 1 : 0);
    const bool ycbcr = k.compression == COMPRESSION_JPEG && k.channels == 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(k.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(k.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(k.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 ycbcr             ? uint16_t(PHOTOMETRIC_YCBCR)
                 : k.whiteIsZero   ? uint16_t(PHOTOMETRIC_MINISWHITE)
                 : k.channels == 1 ? uint16_t(PHOTOMETRIC_MINISBLACK)
                 : k.channels == 3 ? uint16_t(PHOTOMETRIC_RGB)
                                   : uint16_t(PHOTOMETRIC_SEPARATED));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(k.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, k.compression);
    if (k.predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    if (k.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
    if (ycbcr)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    if (k.alpha)
    {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (!profile.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    const int planes = k.planar ? samples : 1, perPlane = k.planar ? 1 : samples;
    const size_t bytes = size_t(k.bits / 8);
    // The sample of plane p, pixel (x, y), position s within the pixel, as the file holds it.
    auto put = [&](uint8_t* at, int x, int y, int channel)
    {
        const uint8_t v = channel < k.channels ? KindSample(x, y, channel) : uint8_t(255);
        if (k.bits == 16)
        {
            const uint16_t wide = WideSample(v);
            std::memcpy(at, &wide, 2);
        }
        else
            *at = v;
    };
    bool ok = true;
    if (k.tiled)
    {
        const uint32_t tw = 16, tl = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tl);
        std::vector<uint8_t> tile(size_t(tw) * tl * size_t(perPlane) * bytes);
        for (int p = 0; p < planes && ok; ++p)
            for (uint32_t ty = 0; ty < uint32_t(k.height) && ok; ty += tl)
                for (uint32_t tx = 0; tx < uint32_t(k.width) && ok; tx += tw)
                {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t y = 0; y < tl; ++y)
                        for (uint32_t x = 0; x < tw; ++x)
                            for (int s = 0; s < perPlane; ++s)
                                if (tx + x < uint32_t(k.width) && ty + y < uint32_t(k.height))
                                    put(&tile[((size_t(y) * tw + x) * size_t(perPlane) + size_t(s)) * bytes],
                                        int(tx + x), int(ty + y), k.planar ? p : s);
                    ok = TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(p)) >= 0;
                }
    }
    else
    {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
        std::vector<uint8_t> row(size_t(k.width) * size_t(perPlane) * bytes);
        for (int p = 0; p < planes && ok; ++p)
            for (int y = 0; y < k.height && ok; ++y)
            {
                for (int x = 0; x < k.width; ++x)
                    for (int s = 0; s < perPlane; ++s)
                        put(&row[(size_t(x) * size_t(perPlane) + size_t(s)) * bytes], x, y, k.planar ? p : s);
                ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(p)) >= 0;
            }
    }
    TIFFClose(tif);
    return ok;
}

// The colour samples of a kind as written, or for a lossy one as libtiff decodes them (whole
// strips and tiles, not rows): what the image is, without the reader under test. 16-bit samples
// are rounded to 8 bits; white-is-zero grey is turned to black-is-zero (255 - v).
std::vector<uint8_t> DecodedKind(const std::string& path, const TiffKind& k)
{
    std::vector<uint8_t> pixels(size_t(k.width) * size_t(k.height) * size_t(k.channels));
    if (k.compression != COMPRESSION_JPEG)
    {
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                for (int c = 0; c < k.channels; ++c)
                {
                    const uint8_t v = KindSample(x, y, c);
                    const uint8_t read = k.bits == 16 ? Rounded(WideSample(v)) : v;
                    pixels[(size_t(y) * size_t(k.width) + size_t(x)) * size_t(k.channels) + size_t(c)] =
                        k.whiteIsZero ? uint8_t(255 - read) : read;
                }
        return pixels;
    }
    // JPEG: 8 bits, chunky, no alpha in the table.
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return {};
    if (k.channels == 3)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const size_t c = size_t(k.channels);
    if (k.tiled)
    {
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (uint32_t ty = 0; ty < uint32_t(k.height); ty += 16)
            for (uint32_t tx = 0; tx < uint32_t(k.width); tx += 16)
            {
                if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, tx, ty, 0, 0), tile.data(), -1) < 0)
                    return {};
                for (uint32_t y = ty; y < std::min<uint32_t>(ty + 16, uint32_t(k.height)); ++y)
                    for (uint32_t x = tx; x < std::min<uint32_t>(tx + 16, uint32_t(k.width)); ++x)
                        std::memcpy(&pixels[(size_t(y) * size_t(k.width) + x) * c],
                                    &tile[((y - ty) * 16 + (x - tx)) * c], c);
            }
    }
    else
    {
        std::vector<uint8_t> strip(size_t(TIFFStripSize(tif)));
        for (uint32_t top = 0; top < uint32_t(k.height); top += 16)
        {
            const tmsize_t got = TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, top, 0), strip.data(), -1);
            if (got < 0)
                return {};
            std::memcpy(&pixels[size_t(top) * size_t(k.width) * c], strip.data(), size_t(got));
        }
    }
    TIFFClose(tif);
    return pixels;
}

std::vector<uint8_t> ProfileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number bytes = 0;
    cmsSaveProfileToMem(profile, nullptr, &bytes);
    std::vector<uint8_t> data(bytes);
    cmsSaveProfileToMem(profile, data.data(), &bytes);
    return data;
}

cmsUInt32Number KindType(int channels)
{
    return channels == 1 ? TYPE_GRAY_8 : channels == 4 ? TYPE_CMYK_8 : TYPE_RGB_8;
}

// Every kind of the table and a few more: compression x strips or tiles x depth x colour model,
// at a size below the reduced copy's and one just above it (tall, so that the preview skips rows
// inside compressed strips), then planar and alpha ones.
std::vector<TiffKind> TiffKinds()
{
    struct Compression
    {
        uint16_t code;
        bool predictor;
    };
    const Compression compressions[] = {{COMPRESSION_NONE, false}, {COMPRESSION_LZW, false},
                                        {COMPRESSION_LZW, true},   {COMPRESSION_ADOBE_DEFLATE, false},
                                        {COMPRESSION_JPEG, false}, {COMPRESSION_PACKBITS, false}};
    std::vector<TiffKind> kinds;
    for (const Compression& compression : compressions)
        for (bool tiled : {false, true})
            for (int bits : {8, 16})
                for (int channels : {1, 3, 4})
                    for (int height : {40, ColorMatchModule::kReducedSide + 52})
                    {
                        if (compression.code == COMPRESSION_JPEG && bits == 16)
                            continue; // JPEG holds 8 bits
                        TiffKind k;
                        k.compression = compression.code;
                        k.predictor = compression.predictor;
                        k.tiled = tiled;
                        k.bits = bits;
                        k.channels = channels;
                        k.height = height;
                        kinds.push_back(k);
                    }
    for (bool tiled : {false, true})
        for (int bits : {8, 16})
            for (int channels : {1, 3, 4})
            {
                TiffKind planar;
                planar.compression = COMPRESSION_LZW;
                planar.predictor = bits == 16;
                planar.tiled = tiled;
                planar.bits = bits;
                planar.channels = channels;
                planar.planar = true;
                planar.alpha = channels != 1;
                planar.height = ColorMatchModule::kReducedSide + 52;
                TiffKind alpha = planar;
                alpha.planar = false;
                alpha.compression = COMPRESSION_ADOBE_DEFLATE;
                kinds.push_back(planar);
                kinds.push_back(alpha);
            }
    for (bool tiled : {false, true})
        for (int bits : {8, 16})
        {
            TiffKind white;
            white.compression = COMPRESSION_LZW;
            white.tiled = tiled;
            white.bits = bits;
            white.channels = 1;
            white.whiteIsZero = true;
            kinds.push_back(white);
        }
    return kinds;
}
} // namespace

// With a matrix RGB target, whose conversions are quick to build: the table makes some 700.
class ColorMatchTiffKindsTest : public ColorMatchModuleTest
{
protected:
    void WriteMoreProfiles() override
    {
        wide = (profiles / "wide.icc").string();
        ASSERT_TRUE(icctest::WriteWideGamutRGB(wide));
    }
    std::string wide;
};

// Each kind loads, shows its first and last rows in the preview and is saved as LittleCMS converts
// the image it holds; none is called damaged.
TEST_F(ColorMatchTiffKindsTest, EveryKindOfTiffLoadsPreviewsAndSavesAsLittleCmsConvertsIt)
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsHPROFILE grayProfile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromFile(wide.c_str(), "r");
    ASSERT_NE(target, nullptr);
    const std::vector<uint8_t> embedded[] = {ProfileBytes(grayProfile), ProfileBytes(srgb), Bytes(printer)};
    // The profiles as read back from the bytes embedded: their numbers as the file holds them.
    cmsHTRANSFORM toScreen[3], toTarget[3];
    for (int model = 0; model < 3; ++model)
    {
        cmsHPROFILE input =
            cmsOpenProfileFromMem(embedded[model].data(), cmsUInt32Number(embedded[model].size()));
        ASSERT_NE(input, nullptr);
        const cmsUInt32Number type = KindType(model == 0 ? 1 : model == 1 ? 3 : 4);
        toScreen[model] = cmsCreateTransform(input, type, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        toTarget[model] =
            cmsCreateTransform(input, type, target, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(input);
        ASSERT_NE(toScreen[model], nullptr);
        ASSERT_NE(toTarget[model], nullptr);
    }
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test wide-gamut RGB")), MsgUIAlert).empty());
    Send(MsgColorMatchModeFlags, object, 0);
    for (const TiffKind& k : TiffKinds())
    {
        SCOPED_TRACE(k.Name());
        const int model = k.channels == 1 ? 0 : k.channels == 3 ? 1 : 2;
        const std::string path = (root / (k.Name() + ".tif")).string();
        ASSERT_TRUE(WriteTiffOfKind(path, k, embedded[model]));
        const std::vector<uint8_t> source = DecodedKind(path, k);
        ASSERT_FALSE(source.empty());

        const auto loaded = LoadImage(path);
        if (!Only(loaded, MsgUIError).empty())
        {
            ADD_FAILURE() << "refused: " << Only(loaded, MsgUIError)[0].text;
            continue;
        }
        // The pane is told the size again when the target's read by a worker ends meanwhile.
        ASSERT_FALSE(Only(loaded, MsgImagePaneSize).empty());
        EXPECT_EQ(Only(loaded, MsgImagePaneSize).back().text,
                  std::to_string(k.width) + " " + std::to_string(k.height));

        // The source view's first and last rows: those of the file, converted to the screen.
        for (int y : {0, k.height - 1})
        {
            std::vector<uint8_t> want(size_t(k.width) * 3 + 64, 0xA5);
            cmsDoTransform(toScreen[model], &source[size_t(y) * size_t(k.width) * size_t(k.channels)],
                           want.data(), cmsUInt32Number(k.width));
            EXPECT_EQ(Fetch(0, y, k.width, 1, 2), want) << "preview row " << y;
        }

        const std::string out = (root / (k.Name() + "-out.tif")).string();
        const auto saved = SaveAs(out);
        ASSERT_TRUE(Only(saved, MsgUIError).empty()) << Only(saved, MsgUIError)[0].text;
        const SavedTiff file = ReadSaved(out);
        ASSERT_EQ(file.width, uint32_t(k.width));
        ASSERT_EQ(file.height, uint32_t(k.height));
        ASSERT_EQ(file.samples, 3);
        std::vector<uint8_t> want(size_t(k.width) * size_t(k.height) * 3);
        cmsDoTransform(toTarget[model], source.data(), want.data(), cmsUInt32Number(k.width * k.height));
        const auto differ = std::mismatch(file.pixels.begin(), file.pixels.end(), want.begin(), want.end());
        EXPECT_TRUE(differ.first == file.pixels.end())
            << "the saved pixels differ from LittleCMS's conversion from sample "
            << (differ.first - file.pixels.begin()) << " of " << want.size();
        std::filesystem::remove(path);
        std::filesystem::remove(out);
    }
    for (int model = 0; model < 3; ++model)
    {
        cmsDeleteTransform(toScreen[model]);
        cmsDeleteTransform(toTarget[model]);
    }
    cmsCloseProfile(grayProfile);
    cmsCloseProfile(srgb);
    cmsCloseProfile(target);
}

// An RGB or gray image whose profile does not fit its samples, or is damaged, is converted as
// sRGB or gray of gamma 2.2, and the page says so where it shows the embedded profile: what it
// names is what converts. The preview's source and the saved file are LittleCMS's conversion from
// the profile named.
TEST_F(ColorMatchModuleTest, AnRgbOrGrayImageWhoseProfileCannotBeUsedIsConvertedAsThePageNamesIt)
{
    const auto cut = [](std::vector<uint8_t> bytes)
    {
        // The last tag is no longer all there.
        bytes.resize(bytes.size() - 16);
        return bytes;
    };
    const std::string grayPath = (root / "gray.icc").string();
    ASSERT_TRUE(icctest::WriteGray(grayPath));
    const std::string labPath = (root / "lab.icc").string();
    ASSERT_TRUE(icctest::WriteLab(labPath));
    const std::vector<uint8_t> ink = Bytes(printer), gray = Bytes(grayPath), lab = Bytes(labPath),
                               srgb = testimages::SRGBProfileBytes();
    // Three channels as RGB has, of another colour space: sRGB's profile marked as one of CMY data.
    std::vector<uint8_t> cmy = srgb;
    std::memcpy(cmy.data() + 16, "CMY ", 4);
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    const std::string srgbName = icctest::DescriptionOf(srgbProfile);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE grayAssumed = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromFile(printer.c_str(), "r");
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert).empty());
    Send(MsgColorMatchModeFlags, object, 0);
    const std::string damagedPrefix = "damaged (its '";
    const struct
    {
        const char* name;
        bool jpeg;
        int channels;
        std::vector<uint8_t> profile;
        std::string named; // what the page shows; for a damaged profile, its end after damagedPrefix
        bool damaged;
    } kCases[] = {
        {"RGB TIFF with a CMYK profile", false, 3, ink,
         "\"Test CMYK printer\" (CMYK) does not fit the RGB samples: sRGB assumed", false},
        {"RGB JPEG with a CMYK profile", true, 3, ink,
         "\"Test CMYK printer\" (CMYK) does not fit the RGB samples: sRGB assumed", false},
        {"RGB TIFF with a gray profile", false, 3, gray,
         "\"Test Gray\" (GRAY) does not fit the RGB samples: sRGB assumed", false},
        // Three channels each, as the image has: the colour space, not the count, tells a fit.
        {"RGB TIFF with a Lab profile", false, 3, lab,
         "\"Test Lab\" (Lab) does not fit the RGB samples: sRGB assumed", false},
        {"RGB JPEG with a CMY profile", true, 3, cmy,
         "\"" + srgbName + "\" (CMY) does not fit the RGB samples: sRGB assumed", false},
        {"gray TIFF with an RGB profile", false, 1, srgb,
         "\"" + srgbName + "\" (RGB) does not fit the GRAY samples: gray of gamma 2.2 assumed", false},
        {"RGB TIFF with a cut-short profile", false, 3, cut(srgb),
         "' tag reaches past the end of the profile): sRGB assumed", true},
        {"RGB JPEG with a cut-short profile", true, 3, cut(srgb),
         "' tag reaches past the end of the profile): sRGB assumed", true},
        {"gray TIFF with a cut-short profile", false, 1, cut(gray),
         "' tag reaches past the end of the profile): gray of gamma 2.2 assumed", true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (root / (std::string(c.name) + (c.jpeg ? ".jpg" : ".tif"))).string();
        int width = 0, height = 0;
        std::vector<uint8_t> samples;
        if (c.jpeg)
        {
            ASSERT_TRUE(WriteJpeg(path, 40, 20, c.profile));
            const testimages::StoredJpeg stored = testimages::ReadStoredJpeg(path);
            ASSERT_EQ(stored.profile, c.profile);
            width = stored.width, height = stored.height, samples = stored.samples;
        }
        else
        {
            TiffKind k;
            k.channels = c.channels;
            ASSERT_TRUE(WriteTiffOfKind(path, k, c.profile));
            width = k.width, height = k.height, samples = DecodedKind(path, k);
        }
        const auto loaded = LoadImage(path);
        ASSERT_TRUE(Only(loaded, MsgUIError).empty()) << Only(loaded, MsgUIError)[0].text;
        const auto names = Only(loaded, MsgColorMatchProfileName);
        ASSERT_EQ(names.size(), 1u);
        const std::string& named = names[0].text;
        if (c.damaged)
        {
            EXPECT_EQ(named.find(damagedPrefix), 0u) << named;
            EXPECT_TRUE(named.size() > c.named.size() &&
                        named.compare(named.size() - c.named.size(), std::string::npos, c.named) == 0)
                << named;
        }
        else
            EXPECT_EQ(named, c.named);

        cmsHPROFILE input = c.channels == 1 ? grayAssumed : srgbProfile;
        const cmsUInt32Number type = c.channels == 1 ? TYPE_GRAY_8 : TYPE_RGB_8;
        const auto convert = [&](cmsHPROFILE to, cmsUInt32Number format, size_t channels)
        {
            std::vector<uint8_t> out(size_t(width) * size_t(height) * channels);
            cmsHTRANSFORM transform =
                cmsCreateTransform(input, type, to, format, INTENT_RELATIVE_COLORIMETRIC, 0);
            EXPECT_NE(transform, nullptr);
            if (transform)
            {
                cmsDoTransform(transform, samples.data(), out.data(), cmsUInt32Number(width * height));
                cmsDeleteTransform(transform);
            }
            return out;
        };
        EXPECT_EQ(Fetch(0, 0, width, height, 2, 0), convert(screen, TYPE_RGB_8, 3)) << "the preview's source";
        const std::string out = (root / (std::string(c.name) + " for press.tif")).string();
        const auto saving = SaveAs(out);
        ASSERT_TRUE(Only(saving, MsgUIError).empty()) << Only(saving, MsgUIError)[0].text;
        ExpectSavedSamples(out, 4, convert(target, TYPE_CMYK_8, 4));
    }
    cmsCloseProfile(target);
    cmsCloseProfile(screen);
    cmsCloseProfile(grayAssumed);
    cmsCloseProfile(srgbProfile);
}

namespace
{
// The page's line while an image loads: "Loading the image "name": n %", n read out; -1 for
// another text.
int LoadingPercent(const Received& r, const std::string& name)
{
    const std::string prefix = "Loading the image \"" + name + "\": ";
    if (r.code != MsgUIInfo || r.value != -1 || r.text.compare(0, prefix.size(), prefix) != 0)
        return -1;
    return std::atoi(r.text.c_str() + prefix.size());
}
} // namespace

// A baseline JPEG of the table's samples, which change from pixel to pixel as a detailed
// photograph's do: its decoding costs what a real picture's does.
bool WriteDetailedJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& profile)
{
    return testimages::WriteRgbJpeg(path, width, height, {JCS_YCbCr, false, 90, profile},
                                    [](int x, int y, uint8_t(&rgb)[3])
                                    {
                                        for (int c = 0; c < 3; ++c)
                                            rgb[c] = KindSample(x, y, c);
                                    });
}

// A large image is read on a worker: Load and every idle tick stay within the main thread's
// budget, the page tells how far the load is, and the image is shown once read.
TEST_F(ColorMatchModuleTest, ALargeImageLoadsOnAWorkerAndThePageTellsHowFarItIs)
{
    const int width = 6000, height = 4000;
    const std::string jpeg = (root / "large.jpg").string(), tiff = (root / "large.tif").string();
    ASSERT_TRUE(WriteDetailedJpeg(jpeg, width, height, testimages::SRGBProfileBytes()));
    TiffKind lzw;
    lzw.compression = COMPRESSION_LZW;
    lzw.width = width;
    lzw.height = height;
    ASSERT_TRUE(WriteTiffOfKind(tiff, lzw, testimages::SRGBProfileBytes()));
    for (const std::string& path : {jpeg, tiff})
    {
        SCOPED_TRACE(path);
        const std::string name = std::filesystem::path(path).filename().string();
        double longest = 0;
        double before = tavik_test::ThreadMs();
        auto messages = Send(MsgColorMatchSourceImage, object, 0, path.c_str());
        longest = std::max(longest, tavik_test::ThreadMs() - before);
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (Only(messages, MsgImagePaneSize).empty())
        {
            ASSERT_LT(std::chrono::steady_clock::now(), hang) << "the load never ended";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            before = tavik_test::ThreadMs();
            const auto tick = Send(MsgIdle);
            longest = std::max(longest, tavik_test::ThreadMs() - before);
            messages.insert(messages.end(), tick.begin(), tick.end());
        }
        EXPECT_LE(longest, tavik_test::kMainThreadCallBudgetMs)
            << "a call kept the main thread busy for " << longest << " ms";
        ASSERT_TRUE(Only(messages, MsgUIError).empty()) << Only(messages, MsgUIError)[0].text;
        EXPECT_EQ(Only(messages, MsgImagePaneSize)[0].text, "6000 4000");
        std::vector<int> percents;
        for (const Received& r : messages)
            if (LoadingPercent(r, name) >= 0)
                percents.push_back(LoadingPercent(r, name));
        ASSERT_GE(percents.size(), 2u) << "the page did not tell how far the load was";
        EXPECT_EQ(percents.front(), 0);
        for (size_t i = 1; i < percents.size(); ++i)
            EXPECT_GT(percents[i], percents[i - 1]);
        EXPECT_LE(percents.back(), 100);
        // Once shown the page's line is cleared, and the status line's busy notice goes.
        EXPECT_EQ(Only(messages, MsgUIInfo).back().text, "");
        const auto status = Only(messages, MsgUIMessageBox);
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back().text, "");
        EXPECT_EQ(status.back().value2, kBusyPriority);
    }
}

// A JPEG cut short or corrupt is refused as it loads, with libjpeg's own reason, instead of being
// shown and saved with its missing rows a flat colour; the image before goes, nothing can be saved
// and the file is not offered again among the recent images. The whole file, by contrast, is
// taken and filed there.
TEST_F(ColorMatchModuleTest, ACutShortOrCorruptJpegIsRefusedWithLibjpegsReasonAndNothingIsSaved)
{
    const auto recentImages = [&]
    {
        std::vector<std::string> paths;
        for (const Received& r : Send(MsgRecentFilesGet, 0, 1, "PixmapFiles"))
            if (r.code == MsgRecentFilesGet)
                paths.push_back(r.text);
        return paths;
    };
    const std::string whole = (root / "whole.jpg").string();
    ASSERT_TRUE(WriteDetailedJpeg(whole, 320, 240, testimages::SRGBProfileBytes()));
    const std::string bytes = ReadFile(whole);
    ASSERT_TRUE(Only(LoadImage(whole), MsgUIError).empty());
    EXPECT_EQ(recentImages(), std::vector<std::string>{whole}) << "the image taken was not filed";
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert).empty());

    const std::string large = (root / "large.jpg").string();
    ASSERT_TRUE(WriteDetailedJpeg(large, 6000, 4000, testimages::SRGBProfileBytes()));
    const std::string largeBytes = ReadFile(large);
    // A marker in the middle of the coded data, as a damaged copy may hold one.
    std::string marked = bytes;
    marked[bytes.size() / 2] = char(0xFF), marked[bytes.size() / 2 + 1] = char(0xD5);
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason; // the start of the refusal
    } kCases[] = {
        {"cut at half", bytes.substr(0, bytes.size() / 2),
         "The JPEG image is damaged: Premature end of JPEG file."},
        {"24 megapixels cut short", largeBytes.substr(0, largeBytes.size() * 45 / 100),
         "The JPEG image is damaged: Premature end of JPEG file."},
        {"a marker in its data", marked, "The JPEG image is damaged: Corrupt JPEG data"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Errors(LoadImage(whole)).empty());
        const std::string path = (root / (std::string(c.name) + ".jpg")).string();
        WriteFile(path, c.bytes);
        const auto refused = LoadImage(path);
        const auto errors = Errors(refused);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.back().value2, MsgColorMatchSourceImage);
        EXPECT_EQ(errors.back().text.find(c.reason), 0u) << errors.back().text;
        ASSERT_EQ(Only(refused, MsgImagePaneSize).size(), 1u);
        EXPECT_EQ(Only(refused, MsgImagePaneSize)[0].text, "0 0");
        int requests = 0;
        const std::string out = (root / (std::string(c.name) + "-converted.tif")).string();
        SaveAs(out, &requests);
        EXPECT_EQ(requests, 0);
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(recentImages(), std::vector<std::string>{whole});
    }
}

// The load's progress is the share of the rows read, in thousandths: after the last of 1000 rows
// it is 999, which the page shows as 99 %.
TEST(ColorMatchLoadProgress, IsTheShareOfTheRowsReadInThousandths)
{
    TempFolder folder;
    const std::string path = folder.File("tall.tif");
    TiffKind tall;
    tall.width = 8;
    tall.height = 1000;
    ASSERT_TRUE(WriteTiffOfKind(path, tall, {}));
    BackgroundJob job;
    std::atomic<bool> read{false}, release{false};
    ColorMatchModule::Image image;
    // The work waits once read, so that the progress it left is taken before the job ends.
    ASSERT_TRUE(job.Start(
        [&](BackgroundJob::Control& control)
        {
            image = ColorMatchModule::ReadImage(path, &control);
            read.store(true);
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (!read.load() && std::chrono::steady_clock::now() < hang)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(read.load()) << "the read hangs";
    int progress = -1;
    EXPECT_FALSE(job.Poll(progress));
    release.store(true);
    int ignored = -1;
    while (!job.Poll(ignored))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(image.error.IsEmpty()) << image.error.c_str();
    EXPECT_EQ(progress, 999);
}

namespace
{
// An RGB TIFF of the given pages, each 30 x 20 of one grey (40, 120, 200, ...), as a scanner's
// document feeder or a fax writes them.
bool WritePagedTiff(const std::string& path, int pages)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    bool ok = true;
    for (int p = 0; p < pages && ok; ++p)
    {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(pages));
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(30));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(20));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(20));
        std::vector<uint8_t> row(30 * 3, uint8_t(40 + 80 * p));
        for (uint32_t y = 0; y < 20 && ok; ++y)
            ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        ok = ok && TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return ok;
}
} // namespace

// A file of several pages: its first is shown and converted, and the page's line says so once it
// is loaded and again with the save's outcome; a file of one page says nothing of pages.
TEST_F(ColorMatchModuleTest, AFileOfSeveralPagesSaysThatOnlyTheFirstIsConverted)
{
    ASSERT_TRUE(
        Only(Send(MsgColorMatchTargetProfile, object, ListIndex("Test CMYK printer")), MsgUIAlert).empty());
    const std::string paged = (root / "three.tif").string(), single = (root / "one.tif").string();
    ASSERT_TRUE(WritePagedTiff(paged, 3));
    ASSERT_TRUE(WritePagedTiff(single, 1));
    const std::string note = "\"three.tif\": only the first of 3 pages is converted.";

    const auto loaded = LoadImage(paged);
    ASSERT_TRUE(Only(loaded, MsgUIError).empty()) << Only(loaded, MsgUIError)[0].text;
    EXPECT_EQ(Only(loaded, MsgImagePaneSize)[0].text, "30 20");
    const auto lines = Only(loaded, MsgUIInfo);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().value, -1);
    EXPECT_EQ(lines.back().text, note);

    const std::string out = (root / "three-out.tif").string();
    const auto saved = SaveAs(out);
    ASSERT_TRUE(Only(saved, MsgUIError).empty()) << Only(saved, MsgUIError)[0].text;
    EXPECT_EQ(Only(saved, MsgUIInfo).back().text,
              "Saved \"three-out.tif\" in " + root.string() + ". " + note);
    TIFF* tif = TIFFOpen(out.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(tif), 1);
    TIFFClose(tif);

    const auto one = LoadImage(single);
    ASSERT_FALSE(Only(one, MsgUIInfo).empty());
    EXPECT_EQ(Only(one, MsgUIInfo).back().text, "") << "one page: nothing to say of pages";
    // The first page is the one converted: the same as the file that holds it alone.
    const std::string alone = (root / "one-out.tif").string();
    const auto savedAlone = SaveAs(alone);
    EXPECT_EQ(Only(savedAlone, MsgUIInfo).back().text, "Saved \"one-out.tif\" in " + root.string() + ".");
    EXPECT_EQ(ReadSaved(out).pixels, ReadSaved(alone).pixels);
}

// A second Load while one runs replaces the first, whose image never shows; leaving the page
// stops a load and leaves the image before; shutting down stops it too.
TEST_F(ColorMatchModuleTest, ASecondLoadReplacesTheFirstAndLeavingThePageOrClosingStopsIt)
{
    const std::string large = (root / "large.jpg").string(), small = (root / "small.tif").string();
    ASSERT_TRUE(WriteDetailedJpeg(large, 6000, 4000, testimages::SRGBProfileBytes()));
    ASSERT_TRUE(WriteTiff(small, 40, 30, testimages::SRGBProfileBytes()));

    auto messages = Send(MsgColorMatchSourceImage, object, 0, large.c_str());
    const auto second = LoadImage(small);
    messages.insert(messages.end(), second.begin(), second.end());
    // Some more ticks, while the first load's thread ends: its image is never announced.
    for (UntilWalked tick(50); tick.More();)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto more = Send(MsgIdle);
        messages.insert(messages.end(), more.begin(), more.end());
    }
    const auto sizes = Only(messages, MsgImagePaneSize);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].text, "40 30");
    EXPECT_TRUE(Only(messages, MsgUIError).empty());

    // Leaving the page: the load stops, the page's line no longer tells it, the small image stays.
    messages = Send(MsgColorMatchSourceImage, object, 0, large.c_str());
    ASSERT_GE(LoadingPercent(Only(messages, MsgUIInfo).back(), "large.jpg"), 0);
    const auto left = Send(MsgColorMatchPageShown, object, 0);
    ASSERT_FALSE(Only(left, MsgUIInfo).empty());
    EXPECT_EQ(Only(left, MsgUIInfo).back().text, "");
    for (UntilWalked tick(100); tick.More();)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto more = Send(MsgIdle);
        EXPECT_TRUE(Only(more, MsgImagePaneSize).empty()) << "a stopped load showed its image";
        EXPECT_TRUE(Only(more, MsgUIInfo).empty()) << Only(more, MsgUIInfo)[0].text;
    }
    // The image shown is still the small one: a zoom announces its size.
    const auto zoomed = Only(Send(MsgImagePaneZoomPercent, object, 0, "", 100), MsgImagePaneSize);
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_EQ(zoomed[0].text, "40 30");

    // Closing the window while a load runs: the load stops at its next row and the library
    // shuts down.
    Send(MsgColorMatchSourceImage, object, 0, large.c_str());
    const double before = tavik_test::ThreadMs();
    Stop();
    EXPECT_LE(tavik_test::ThreadMs() - before, tavik_test::kMainThreadCallBudgetMs);
}

namespace
{
// The chosen target's file moved away or cut short outside: the user is told which, and the page
// has no target any more.
TEST_F(ColorMatchModuleTest, AChosenTargetWhoseFileIsGoneOrDamagedIsSaidSoAndLeavesNoTarget)
{
    const std::string bytes = ReadFile(printer);
    const std::filesystem::path away = root / "away.icc";
    struct Case
    {
        const char* what;
        std::function<void()> lose;
        const char* alert; // how it starts
    };
    const Case cases[] = {
        {"moved away", [&] { std::filesystem::rename(printer, away); },
         "\"printer.icc\" is no longer there: it was taken off the list."},
        {"cut short", [&] { WriteFile(printer, bytes.substr(0, 100)); },
         "\"printer.icc\" can no longer be read (the file is cut short: it holds 100 of the "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(away);
        WriteFile(printer, bytes);
        const int index = ListIndex("Test CMYK printer");
        ASSERT_EQ(Only(Send(MsgColorMatchTargetProfile, object, index), MsgCommandState).size(), 2u);
        c.lose();
        const std::vector<Received> sent = applibtest::TickUntil(
            {}, [](const std::vector<Received>& all) { return !Only(all, MsgUIAlert).empty(); });
        const auto alerts = Only(sent, MsgUIAlert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text.rfind(c.alert, 0), 0u) << alerts[0].text;
        std::string embed;
        for (const Received& r : Only(sent, MsgCommandState))
            if (r.value == MsgColorMatchEmbedProfile)
                embed = r.text;
        EXPECT_EQ(embed, "0") << "no target";
    }
}
} // namespace
