// The colour-match page with the stand-in library's colour-match tool, through the real library
// file and the bridge: a generated sRGB photo is shown beside its proof on a generated printer
// profile, and saved converted to that printer with the profile embedded.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <lcms2.h>
#include <tiffio.h>
#include <wx/stattext.h>

#include "../../applib/IccTestProfiles.h"
#include "../../applib/TestImages.h"
#include "StandInLibraryTest.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxImagePane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "tools/VDwxColorMatchObj.h"

namespace
{
// What the main window and the application's request service do here: the object takes the
// library's id from the announce, and the save dialog is answered with a chosen path.
class MainWindowStandIn : public VDCommObject
{
public:
    explicit MainWindowStandIn(VDwxColorMatchObj& object) : VDCommObject(0, true), Object(object) {}
    ~MainWindowStandIn() override { VDCommUnregister(this); }
    void HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgColorMatchCreate && Object.GetId() == 0)
            Object.SetEngineObject(message.Value);
        if (message.Code == MsgUISaveFile)
        {
            ++SaveRequests;
            EngineCallApp(MsgUIReply, 0, SavePath.c_str(), 1, message.GetValueInt());
        }
    }

    std::string SavePath;
    int SaveRequests = 0;

private:
    VDwxColorMatchObj& Object;
};

// 600 x 400: red on the left half, blue on the right, with an embedded sRGB profile.
bool WritePhoto(const std::string& path)
{
    return testimages::WriteRgbTiff(path, 600, 400, testimages::SRGBProfileBytes(),
                                    [](int x, int, uint8_t(&rgb)[3])
                                    {
                                        const uint8_t red[3] = {220, 30, 40}, blue[3] = {20, 60, 200};
                                        std::copy(x < 300 ? red : blue, (x < 300 ? red : blue) + 3, rgb);
                                    });
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StandInColorMatchTest : public StandInLibraryTest
{
protected:
    void SetUp() override
    {
        printer = folder.File("printer.icc");
        ASSERT_TRUE(icctest::WriteCMYKPrinterBothWays(printer));
        ::setenv("TAVIK_PROFILE_DIRS", folder.path.c_str(), 1);
        StandInLibraryTest::SetUp();
    }

    void TearDown() override
    {
        StandInLibraryTest::TearDown();
        ::unsetenv("TAVIK_PROFILE_DIRS");
    }

    // The colour-match page built into the test window as the main window builds it.
    void ShowPage(VDwxColorMatchObj& object)
    {
        Build(TavikColorMatchDialogFunc);
        object.SetParentWindow(page);
        object.InitPage();
        Resize(1100, 720);
    }

    // Load Image as the page sends it. The library reads the image on a worker and tells the
    // page in its idle ticks, which the window's idle events pass on: until the page's line no
    // longer says that the image is loading.
    void LoadImage(VDwxColorMatchObj& object, const std::string& path)
    {
        EngineCallApp(MsgColorMatchSourceImage, 0, path.c_str(), 0, object.GetId());
        ASSERT_TRUE(
            TickUntil([&] { return object.GetInfoText(CMIds::InfoText).Find("Loading the image") != 0; }))
            << "the image never loaded";
        tavik_test::RunPendingEvents();
    }

    wxColour PanePixel(const wxImage& shot, VDwxImagePane* pane, wxPoint at)
    {
        const wxPoint p = pane->GetScreenPosition() - frame->GetScreenPosition() + at;
        return wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y));
    }

    // The photo's red as the proof shows it: converted to the printer's inks as the save converts
    // it, and those inks shown on the screen, both relative colorimetric, by LittleCMS itself.
    wxColour ProofOfRed() const
    {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile(), screen = cmsCreate_sRGBProfile();
        cmsHPROFILE cmyk = cmsOpenProfileFromFile(printer.c_str(), "r");
        cmsHTRANSFORM toInks =
            cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsHTRANSFORM proof =
            cmsCreateTransform(cmyk, TYPE_CMYK_8, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        const uint8_t red[3] = {220, 30, 40};
        uint8_t inks[4] = {}, want[3] = {};
        if (toInks && proof)
        {
            cmsDoTransform(toInks, red, inks, 1);
            cmsDoTransform(proof, inks, want, 1);
        }
        if (toInks)
            cmsDeleteTransform(toInks);
        if (proof)
            cmsDeleteTransform(proof);
        cmsCloseProfile(srgb);
        cmsCloseProfile(screen);
        if (cmyk)
            cmsCloseProfile(cmyk);
        return wxColour(want[0], want[1], want[2]);
    }

    // The chosen printer's file is read on the library's worker: idle ticks until the proof half
    // (at inTarget) no longer shows the photo's red as it is.
    bool AwaitProof(VDwxImagePane* pane, wxPoint inTarget)
    {
        return TickUntil(
            [&]
            {
                pane->Refresh();
                pane->Update();
                tavik_test::RunPendingEvents();
                const wxImage shot = tavik_test::CaptureWindow(frame);
                return shot.IsOk() && PanePixel(shot, pane, inTarget) != wxColour(220, 30, 40);
            });
    }

    TempFolder folder{"standin-colour-match"};
    std::string printer;
};

TEST_F(StandInColorMatchTest, APhotoIsShownBesideItsProofAndSavedForThePrinter)
{
    VDwxColorMatchObj object(nullptr, 0);
    MainWindowStandIn mainWindow(object);
    ShowPage(object);

    // The page asks for its workflow as it is first shown, then for its state.
    EngineCallApp(MsgColorMatchCreate, 0, "", 0, 0);
    ASSERT_GT(object.GetId(), int64_t(1) << 32);
    EngineCallApp(MsgRefresh, 0, "", 0, object.GetId());
    // The machine's profiles are walked on the library's worker; the lists follow in idle ticks.
    EXPECT_TRUE(TickUntil([&] { return ControlAccessor(page, CMIds::Profile1Combo).GetCount() == 1; }));
    EXPECT_EQ(ControlAccessor(page, CMIds::Profile1Combo).GetCount(), 1);
    EXPECT_EQ(ControlAccessor(page, CMIds::Profile2Combo).GetCount(), 2);

    const std::string photo = folder.File("photo.tif");
    ASSERT_TRUE(WritePhoto(photo));
    LoadImage(object, photo);
    // The printer chosen in the first list, as its selection sends it.
    EngineCallApp(MsgColorMatchTargetProfile, 0, "", 0, object.GetId());
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(600, 400));
    EXPECT_TRUE(ControlAccessor(page, CMIds::StartButton).IsEnabled());
    EXPECT_TRUE(AwaitProof(
        pane, wxPoint(std::min(pane->GetVisibleRect().width / 4, 150), pane->GetVisibleRect().height / 4)));
    pane->Refresh();
    pane->Update();
    tavik_test::RunPendingEvents();
    Screenshot("StandInColorMatch");

    // Top left the proof (the overlay), below it the photo itself; both in the red half.
    const wxImage shot = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shot.IsOk());
    const wxRect visible = pane->GetVisibleRect();
    const int x = std::min(visible.width / 4, 150);
    const wxColour source = PanePixel(shot, pane, wxPoint(x, visible.height * 3 / 4));
    EXPECT_NEAR(source.Red(), 220, 2);
    EXPECT_NEAR(source.Green(), 30, 2);
    EXPECT_NEAR(source.Blue(), 40, 2);
    // The proof is the photo as it is saved for the printer, shown on the screen.
    const wxColour want = ProofOfRed();
    const wxColour target = PanePixel(shot, pane, wxPoint(x, visible.height / 4));
    EXPECT_NEAR(target.Red(), want.Red(), 2);
    EXPECT_NEAR(target.Green(), want.Green(), 2);
    EXPECT_NEAR(target.Blue(), want.Blue(), 2);

    // Start in "Save Image" mode: the library asks for a file, converts and tells the page.
    mainWindow.SavePath = folder.File("photo for press.tif");
    EngineCallApp(MsgColorMatchLayerFile, 0, "", 0, object.GetId());
    tavik_test::RunPendingEvents();
    EXPECT_EQ(mainWindow.SaveRequests, 1);
    // The conversion runs beside the window; idle ticks bring its progress and its end.
    const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ControlAccessor(page, CMIds::InfoText).GetString().IsEmpty() && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EngineCallApp(MsgIdle, 0, "", 0, 0);
        tavik_test::RunPendingEvents();
    }
    EXPECT_EQ(ControlAccessor(page, CMIds::ProgressGauge).GetInt(), 1000);
    EXPECT_EQ(ControlAccessor(page, CMIds::InfoText).GetString().Find("Saved \"photo for press.tif\" in"), 0);
    TIFF* saved = TIFFOpen(mainWindow.SavePath.c_str(), "r");
    ASSERT_NE(saved, nullptr);
    uint16_t samples = 0;
    uint32_t count = 0;
    void* data = nullptr;
    TIFFGetFieldDefaulted(saved, TIFFTAG_SAMPLESPERPIXEL, &samples);
    EXPECT_EQ(samples, 4);
    ASSERT_TRUE(TIFFGetField(saved, TIFFTAG_ICCPROFILE, &count, &data));
    cmsHPROFILE embedded = cmsOpenProfileFromMem(data, count);
    ASSERT_NE(embedded, nullptr);
    char description[64] = "";
    cmsGetProfileInfoASCII(embedded, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_STREQ(description, "Test CMYK printer");
    cmsCloseProfile(embedded);
    TIFFClose(saved);
    Screenshot("StandInColorMatchSaved");
}

TEST_F(StandInColorMatchTest, ARefusedImageLeavesNothingArmedAndAGoodOneClearsTheRefusal)
{
    VDwxColorMatchObj object(nullptr, 0);
    MainWindowStandIn mainWindow(object);
    ShowPage(object);
    EngineCallApp(MsgColorMatchCreate, 0, "", 0, 0);
    const int64_t id = object.GetId();
    EngineCallApp(MsgRefresh, 0, "", 0, id);
    // The machine's profiles are walked on the library's worker; the lists follow in idle ticks.
    EXPECT_TRUE(TickUntil([&] { return ControlAccessor(page, CMIds::Profile1Combo).GetCount() == 1; }));
    // The refresh timer's tick, when the page started it, as the main window passes it on.
    auto settle = [&]
    {
        tavik_test::RunPendingEvents();
        if (object.GetRefreshTimer().IsRunning())
        {
            wxTimerEvent tick(object.GetRefreshTimer());
            object.OnRefreshTimer(tick);
            tavik_test::RunPendingEvents();
        }
    };
    const std::string photo = folder.File("photo.tif");
    ASSERT_TRUE(WritePhoto(photo));
    LoadImage(object, photo);
    EngineCallApp(MsgColorMatchTargetProfile, 0, "", 0, id);
    ASSERT_TRUE(ControlAccessor(page, CMIds::StartButton).IsEnabled());
    // Zoomed in, then another image: it is shown at 100 %, and the field says so.
    EngineCallApp(MsgImagePaneZoomPercent, 115, "", 0, id);
    EXPECT_EQ(ControlAccessor(page, CMIds::ZoomSpin).GetInt(), 115);
    const std::string other = folder.File("other.tif");
    ASSERT_TRUE(WritePhoto(other));
    LoadImage(object, other);
    EXPECT_EQ(ControlAccessor(page, CMIds::ZoomSpin).GetInt(), 100);
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(600, 400));

    // A short notice on the line first, so that the refusal comes to a line narrower than itself.
    EngineCallApp(MsgUIInfo, 0, "Saved.", -1, id);
    settle();
    const std::string deep = folder.File("deep.tif");
    ASSERT_TRUE(testimages::WriteFloatTiff(deep));
    LoadImage(object, deep);
    settle();
    // The refusal beside Load, where the user looks after choosing: whole as its tool tip, as
    // much as fits on the line, inside the group that shows it; nothing left to start.
    const std::string deepRefusal = "TIFF images of floating-point or signed samples are not supported.";
    EXPECT_EQ(object.GetSourceRefusal(), deepRefusal.c_str());
    wxStaticText* line = dynamic_cast<wxStaticText*>(page->FindWindow(CMIds::ImageNameText));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetToolTipText().utf8_string(), deepRefusal);
    std::string shown = line->GetLabel().utf8_string();
    if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0)
        shown.resize(shown.size() - 3);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(deepRefusal.compare(0, shown.size(), shown), 0) << shown;
    wxWindow* box = line->GetParent();
    const wxRect inBox(box->ScreenToClient(line->GetScreenPosition()), line->GetSize());
    EXPECT_TRUE(box->GetClientRect().Contains(inBox)) << "the line is cut by the window that holds it";
    EXPECT_FALSE(ControlAccessor(page, CMIds::StartButton).IsEnabled());
    EXPECT_EQ(object.GetSourceFileName(), "");
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(0, 0));
    pane->Refresh();
    pane->Update();
    tavik_test::RunPendingEvents();
    Screenshot("StandInColorMatchRefused");
    // The pane shows no picture, not the one before and not a black field.
    const wxImage shot = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shot.IsOk());
    const wxColour middle =
        PanePixel(shot, pane, wxPoint(pane->GetClientSize().x / 2, pane->GetClientSize().y / 2));
    EXPECT_EQ(middle, wxColour(250, 250, 250));
    // Start by another way (a key, a menu) saves nothing either.
    mainWindow.SavePath = folder.File("deep-converted.tif");
    EngineCallApp(MsgColorMatchLayerFile, 0, "", 0, id);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(mainWindow.SaveRequests, 0);
    EXPECT_FALSE(std::filesystem::exists(mainWindow.SavePath));

    // A good image again: the refusal goes as soon as its load starts, not beside the line that
    // tells how far the load is; then Start comes back.
    EngineCallApp(MsgColorMatchSourceImage, 0, photo.c_str(), 0, id);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(object.GetInfoText(CMIds::InfoText).Find("Loading the image \"photo.tif\""), 0);
    EXPECT_EQ(object.GetSourceRefusal(), "");
    EXPECT_EQ(line->GetToolTipText().utf8_string(), "");
    ASSERT_TRUE(
        TickUntil([&] { return object.GetInfoText(CMIds::InfoText).Find("Loading the image") != 0; }));
    settle();
    EXPECT_EQ(object.GetSourceRefusal(), "");
    EXPECT_EQ(line->GetToolTipText().utf8_string(), photo);
    EXPECT_TRUE(ControlAccessor(page, CMIds::StartButton).IsEnabled());

    // A pipe chosen as the image is refused like any other file: the image before goes, Start
    // with it, and the line beside Load says why.
    const std::string pipe = folder.File("pipe.jpg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    LoadImage(object, pipe);
    settle();
    const std::string notRegular = "The file could not be read: it is not a regular file.";
    EXPECT_EQ(object.GetSourceRefusal(), notRegular.c_str());
    wxWindow* name = page->FindWindow(CMIds::ImageNameText);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetToolTipText().utf8_string(), notRegular);
    EXPECT_FALSE(ControlAccessor(page, CMIds::StartButton).IsEnabled());
    EXPECT_EQ(object.GetSourceFileName(), "");
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(0, 0));
}

TEST_F(StandInColorMatchTest, AfterAZoomTheDividerLiesInsideTheImage)
{
    VDwxColorMatchObj object(nullptr, 0);
    MainWindowStandIn mainWindow(object);
    ShowPage(object);
    EngineCallApp(MsgColorMatchCreate, 0, "", 0, 0);
    const int64_t id = object.GetId();
    EngineCallApp(MsgRefresh, 0, "", 0, id);
    const std::string photo = folder.File("photo.tif");
    ASSERT_TRUE(WritePhoto(photo));
    LoadImage(object, photo);
    EngineCallApp(MsgColorMatchTargetProfile, 0, "", 0, id);
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    // What the pane repaints of itself, as the screen shows it afterwards.
    auto show = [&]
    {
        pane->Update();
        tavik_test::RunPendingEvents();
        wxMilliSleep(50);
        tavik_test::RunPendingEvents();
    };
    pane->Refresh();
    show();
    for (int zoom : {150, 40, 25})
    {
        SCOPED_TRACE(zoom);
        // The user's zoom as the page sends it; the library echoes it and announces the new size.
        EngineCallApp(MsgImagePaneZoomPercent, zoom, "", 0, id);
        show();
        const wxImage shot = tavik_test::CaptureWindow(frame);
        ASSERT_TRUE(shot.IsOk());
        const wxSize client = pane->GetClientSize(), shown = pane->GetDisplaySize();
        Screenshot(wxString::Format("StandInColorMatchZoom%d", zoom));
        // Beyond the image and the divider's handles (25 pixels) only the pane's background.
        const wxPoint origin = pane->GetScreenPosition() - frame->GetScreenPosition();
        int stray = 0;
        for (int y = 0; y < client.y; ++y)
            for (int x = 0; x < client.x; ++x)
                if ((x >= shown.x + 27 || y >= shown.y + 27) &&
                    (shot.GetRed(origin.x + x, origin.y + y) != 250 ||
                     shot.GetGreen(origin.x + x, origin.y + y) != 250 ||
                     shot.GetBlue(origin.x + x, origin.y + y) != 250))
                    ++stray;
        EXPECT_EQ(stray, 0);
        // The divider lies inside the image, so that both the proof and the photo show; it is
        // not left at the size of another zoom, on the image's edge.
        const wxRect overlay = pane->GetOverlayRect();
        const wxRect visible = pane->GetVisibleRect();
        EXPECT_GT(overlay.width, 0);
        EXPECT_LT(overlay.GetRight(), visible.GetRight());
        EXPECT_LT(overlay.GetBottom(), visible.GetBottom());
    }
}

// A CMYK JPEG as programs write it, with the Adobe marker (its inks stored inverted): black ink on
// the left half, none on the right. The photo half shows it as LittleCMS reads the same file, not
// its negative. The same without a profile is refused as it loads: the reason beside Load, no
// picture in the pane, nothing to start.
TEST_F(StandInColorMatchTest, ACmykJpegShowsAsWrittenAndOneWithoutAProfileSaysWhyOnLoad)
{
    VDwxColorMatchObj object(nullptr, 0);
    MainWindowStandIn mainWindow(object);
    ShowPage(object);
    EngineCallApp(MsgColorMatchCreate, 0, "", 0, 0);
    const int64_t id = object.GetId();
    EngineCallApp(MsgRefresh, 0, "", 0, id);
    ASSERT_TRUE(TickUntil([&] { return ControlAccessor(page, CMIds::Profile1Combo).GetCount() == 1; }));
    const auto inks = [](int x, int, uint8_t(&cmyk)[4])
    {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = x < 300 ? 255 : 0;
    };
    const std::string profile = ReadFileBytes(printer);
    const std::string withProfile = folder.File("press.jpg"), without = folder.File("stripped.jpg");
    ASSERT_TRUE(testimages::WriteCmykJpeg(withProfile, 600, 400,
                                          std::vector<uint8_t>(profile.begin(), profile.end()), true, inks));
    ASSERT_TRUE(testimages::WriteCmykJpeg(without, 600, 400, {}, true, inks));

    LoadImage(object, withProfile);
    EngineCallApp(MsgColorMatchTargetProfile, 0, "", 0, id);
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(600, 400));
    EXPECT_EQ(object.GetSourceRefusal(), "");
    pane->Refresh();
    pane->Update();
    tavik_test::RunPendingEvents();
    Screenshot("StandInColorMatchCmykJpeg");
    const wxImage shot = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shot.IsOk());
    const wxRect visible = pane->GetVisibleRect();
    const int y = visible.height * 3 / 4;
    // What LittleCMS shows of the file's samples there, in the black and in the blank half.
    const testimages::StoredJpeg stored = testimages::ReadStoredJpeg(withProfile);
    cmsHPROFILE input = cmsOpenProfileFromMem(stored.profile.data(), cmsUInt32Number(stored.profile.size()));
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    cmsHTRANSFORM toScreen =
        input ? cmsCreateTransform(input, stored.format, screen, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0)
              : nullptr;
    ASSERT_NE(toScreen, nullptr);
    for (const int x : {std::min(visible.width / 4, 150), std::min(visible.width - 20, 450)})
    {
        SCOPED_TRACE(x);
        uint8_t want[3] = {};
        cmsDoTransform(toScreen, &stored.samples[(size_t(y) * 600 + size_t(x)) * 4], want, 1);
        const wxColour shown = PanePixel(shot, pane, wxPoint(x, y));
        EXPECT_NEAR(shown.Red(), want[0], 2);
        EXPECT_NEAR(shown.Green(), want[1], 2);
        EXPECT_NEAR(shown.Blue(), want[2], 2);
    }
    cmsDeleteTransform(toScreen);
    cmsCloseProfile(screen);
    cmsCloseProfile(input);
    // The black ink half is dark, the blank half light: not the negative.
    EXPECT_LT(PanePixel(shot, pane, wxPoint(std::min(visible.width / 4, 150), y)).Red(), 80);

    LoadImage(object, without);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(object.GetSourceRefusal().Find("The image has no profile to convert from"), 0)
        << object.GetSourceRefusal().c_str();
    EXPECT_FALSE(ControlAccessor(page, CMIds::StartButton).IsEnabled());
    EXPECT_EQ(pane->GetNaturalSize(), wxSize(0, 0));
    pane->Refresh();
    pane->Update();
    tavik_test::RunPendingEvents();
    Screenshot("StandInColorMatchCmykJpegWithoutProfile");
    const wxImage refused = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(refused.IsOk());
    // Neither the image before nor a black field: the pane's own background.
    EXPECT_EQ(PanePixel(refused, pane, wxPoint(pane->GetClientSize().x / 2, pane->GetClientSize().y / 2)),
              wxColour(250, 250, 250));
}

// The user loads the photo first and sees it in both halves, then chooses the printer. The pane's
// one-second timer may tick before the paint that follows (while the library builds the
// conversion the window is busy and the tick waits): the target half still shows the proof.
TEST_F(StandInColorMatchTest, ATargetChosenAfterTheImageIsShownTurnsTheTargetHalfIntoTheProof)
{
    VDwxColorMatchObj object(nullptr, 0);
    MainWindowStandIn mainWindow(object);
    ShowPage(object);
    EngineCallApp(MsgColorMatchCreate, 0, "", 0, 0);
    const int64_t id = object.GetId();
    EngineCallApp(MsgRefresh, 0, "", 0, id);
    ASSERT_TRUE(TickUntil([&] { return ControlAccessor(page, CMIds::Profile1Combo).GetCount() == 1; }));
    const std::string photo = folder.File("photo.tif");
    ASSERT_TRUE(WritePhoto(photo));
    LoadImage(object, photo);
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    auto show = [&]
    {
        pane->Update();
        tavik_test::RunPendingEvents();
    };
    show();
    const wxRect visible = pane->GetVisibleRect();
    const wxPoint inTarget(std::min(visible.width / 4, 150), visible.height / 4);
    auto shown = [&]
    {
        const wxImage shot = tavik_test::CaptureWindow(frame);
        return shot.IsOk() ? PanePixel(shot, pane, inTarget) : wxColour();
    };
    // Without a target both halves show the photo.
    EXPECT_EQ(shown(), wxColour(220, 30, 40));

    EngineCallApp(MsgColorMatchTargetProfile, 0, "", 0, id);
    EXPECT_TRUE(AwaitProof(pane, inTarget));
    pane->Tick();
    show();
    const wxColour want = ProofOfRed(), target = shown();
    EXPECT_NEAR(target.Red(), want.Red(), 2);
    EXPECT_NEAR(target.Green(), want.Green(), 2);
    EXPECT_NEAR(target.Blue(), want.Blue(), 2);
    Screenshot("StandInColorMatchTargetAfterImage");
}
} // namespace
