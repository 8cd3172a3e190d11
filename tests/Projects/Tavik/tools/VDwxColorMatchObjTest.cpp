// The colour match: the announce and the image pane it drives, the library's messages, the
// user's commands and their timers, in the tool-object host that routes the page as the main
// window does.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "MessageStorm.h"
#include "PageHarness.h"
#include "ToolObjectHost.h"
#include "VDMessageCodes.h"
#include "WxTestApp.h"
#include "controls/ControlAccessor.h"
#include "graph/VDwxImagePane.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "shell/VDwxLoadDialogs.h"
#include "tools/VDwxColorMatchObj.h"

using tavik_test::FakeObjectId;
using tavik_test::FakeSent;
using tavik_test::PageHarness;

namespace
{
const int64_t kObjectId = FakeObjectId(12);

class ColorMatchTest : public ::testing::Test
{
protected:
    tavik_test::ToolRoutes Routes()
    {
        tavik_test::ToolRoutes routes;
        routes.createCode = MsgColorMatchCreate;
        routes.id = [this] { return object.GetId(); };
        routes.setId = [this](int64_t id) { object.SetEngineObject(id); };
        routes.initPage = [this](wxWindow* page)
        {
            object.SetParentWindow(page);
            object.InitPage();
        };
        routes.command = [this](wxCommandEvent& event) { object.OnCommand(event); };
        return routes;
    }

    void SetUp() override
    {
        h.library.ReplyWith(MsgColorMatchCreate, VDCommMessage(MsgColorMatchCreate, 0, kObjectId));
        h.Build([this](wxWindow* frame) { return host.BuildPage(frame, TavikColorMatchDialogFunc); });
        host.ShowPage();
        // The library's profile lists; entry 0 of the second is "none".
        h.Send(MsgColorMatchTargetProfile, kObjectId, -5, "sRGB\nAdobe RGB\nCoated CMYK");
        h.Send(MsgColorMatchProofProfile, kObjectId, -5, "none\nCoated CMYK\nUncoated CMYK");
        h.ClearReceived();
    }

    bool Checked(int id) { return h.Find<wxCheckBox>(id)->GetValue(); }
    bool Enabled(int id) { return h.Find<wxWindow>(id)->IsEnabled(); }

    PageHarness h;
    VDwxColorMatchObj object{nullptr, 0};
    tavik_test::ToolObjectHost host{Routes()};
};

TEST_F(ColorMatchTest, TheAnnounceGivesObjectAndImagePaneOneIdAndTheCompareView)
{
    EXPECT_EQ(object.GetId(), kObjectId);
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->VDCommObject::GetId(), kObjectId);
    EXPECT_TRUE(pane->GetViewFlags() & VDwxImagePane::ViewCompare);
    EXPECT_EQ(pane->GetMouseModes(), VDwxImagePane::MouseWheelZoom | VDwxImagePane::MouseHand);
    EXPECT_TRUE(pane->IsToolActive());
    // Files can be dropped on the Load button, the file name and the pane.
    for (int id : {CMIds::LoadButton, CMIds::ImageNameText, CMIds::ImagePane})
        EXPECT_NE(h.Find<wxWindow>(id)->GetDropTarget(), nullptr) << id;
    EXPECT_FALSE(Enabled(CMIds::SimulationChoice));
    EXPECT_EQ(h.Find<wxChoice>(CMIds::IntentChoice)->GetString(4), "Blackpoint Compensation");
}

// The intent list shows its longest intent whole, once the page has laid itself out with its
// texts.
TEST_F(ColorMatchTest, TheIntentListIsAsWideAsItsLongestIntent)
{
    tavik_test::WaitUntil([] { return false; }, 400);
    wxChoice* intents = h.Find<wxChoice>(CMIds::IntentChoice);
    intents->InvalidateBestSize();
    EXPECT_GE(intents->GetSize().x, intents->GetBestSize().x);
    EXPECT_GE(intents->GetSize().x, 200);
}

TEST_F(ColorMatchTest, LibraryMessagesSetThePage)
{
    h.Send(MsgColorMatchIntent, kObjectId, 10);
    EXPECT_EQ(h.Find<wxChoice>(CMIds::IntentChoice)->GetSelection(), 4);
    h.Send(MsgColorMatchIntent, kObjectId, 2);
    EXPECT_EQ(h.Find<wxChoice>(CMIds::IntentChoice)->GetSelection(), 2);

    // Paper white leaves black ink checked and disabled; an unknown mode changes nothing.
    h.Send(MsgColorMatchSimulation, kObjectId, 3);
    EXPECT_TRUE(Checked(CMIds::PaperWhiteCheck));
    EXPECT_TRUE(Checked(CMIds::BlackInkCheck));
    EXPECT_FALSE(Enabled(CMIds::BlackInkCheck));
    EXPECT_EQ(h.Find<wxChoice>(CMIds::SimulationChoice)->GetSelection(), 1);
    h.Send(MsgColorMatchSimulation, kObjectId, 2);
    EXPECT_TRUE(Checked(CMIds::PaperWhiteCheck));
    EXPECT_FALSE(Enabled(CMIds::BlackInkCheck));
    // The command state keeps black ink disabled while paper white is checked.
    h.Send(MsgCommandState, kObjectId, MsgColorMatchSimulation, "1");
    EXPECT_TRUE(Enabled(CMIds::PaperWhiteCheck));
    EXPECT_FALSE(Enabled(CMIds::BlackInkCheck));
    h.Send(MsgColorMatchSimulation, kObjectId, 10);
    EXPECT_FALSE(Checked(CMIds::PaperWhiteCheck));
    EXPECT_FALSE(Checked(CMIds::BlackInkCheck));
    EXPECT_TRUE(Enabled(CMIds::BlackInkCheck));

    h.Send(MsgColorMatchProfileName, kObjectId, 0, "");
    EXPECT_EQ(h.Shows(CMIds::EmbeddedProfileText), "-");
    h.Send(MsgColorMatchProfileName, kObjectId, 0, "Camera RGB");
    EXPECT_EQ(h.Shows(CMIds::EmbeddedProfileText), "Camera RGB");
    h.Send(MsgColorMatchProgress, kObjectId, 640);
    EXPECT_EQ(h.Control(CMIds::ProgressGauge).GetInt(), 640);
    h.Send(MsgImagePaneZoomPercent, kObjectId, 0, "", 250);
    EXPECT_EQ(h.Control(CMIds::ZoomSpin).GetInt(), 250);
    EXPECT_EQ(h.Control(CMIds::Profile2Combo).GetCount(), 3);
}

TEST_F(ColorMatchTest, ModeFlagsFollowTheLibraryAndTheSameBitsChangeNothing)
{
    h.Click(CMIds::UseLayerRadio);
    ASSERT_FALSE(h.Received(MsgColorMatchModeFlags).empty());
    EXPECT_EQ(h.Last(MsgColorMatchModeFlags).Value & 2, 2);
    // Until the library answers, the page keeps showing "Save Image".
    EXPECT_TRUE(h.Find<wxRadioButton>(CMIds::SaveFileRadio)->GetValue());
    EXPECT_EQ(h.Control(CMIds::StartButton).GetLabel(), "Start");

    object.GetRefreshTimer().Stop();
    h.Send(MsgColorMatchModeFlags, kObjectId, 2);
    EXPECT_TRUE(h.Find<wxRadioButton>(CMIds::UseLayerRadio)->GetValue());
    EXPECT_EQ(h.Control(CMIds::StartButton).GetLabel(), "dCMAddLayer");
    EXPECT_TRUE(object.GetRefreshTimer().IsRunning());
    object.GetRefreshTimer().Stop();
    h.Send(MsgColorMatchModeFlags, kObjectId, 2);
    EXPECT_FALSE(object.GetRefreshTimer().IsRunning());
}

TEST_F(ColorMatchTest, ChoicesAndStartSendWhatTheLibraryExpects)
{
    const struct
    {
        const char* name;
        std::function<void()> action;
        int32_t code;
        int64_t value;
    } cases[] = {
        {"intent entry 4 is 10", [&] { h.Choose(CMIds::IntentChoice, 4); }, MsgColorMatchIntent, 10},
        {"intent entry 1", [&] { h.Choose(CMIds::IntentChoice, 1); }, MsgColorMatchIntent, 1},
        {"first list entry 0", [&] { h.Choose(CMIds::Profile1Combo, 0); }, MsgColorMatchTargetProfile, 0},
        {"second list entry 0 is none", [&] { h.Choose(CMIds::Profile2Combo, 0); }, MsgColorMatchProofProfile,
         -1},
        {"second list entry 2", [&] { h.Choose(CMIds::Profile2Combo, 2); }, MsgColorMatchProofProfile, 2},
        {"paper white", [&] { h.Click(CMIds::PaperWhiteCheck); }, MsgColorMatchSimulation, 3},
        {"start saves an image", [&] { h.Click(CMIds::StartButton); }, MsgColorMatchLayerFile, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.ClearReceived();
        c.action();
        ASSERT_EQ(h.Received(c.code).size(), 1u);
        EXPECT_EQ(h.Last(c.code).Value, c.value);
        EXPECT_EQ(h.Last(c.code).TargetId, kObjectId);
    }

    // While running, Start stops with the button's label; in "Use Layer" mode it adds a layer.
    h.Send(MsgCommandState, kObjectId, MsgColorMatchStop, "1");
    ASSERT_TRUE(object.IsRunning());
    h.ClearReceived();
    h.Click(CMIds::StartButton);
    ASSERT_EQ(h.Received(MsgColorMatchStop).size(), 1u);
    EXPECT_EQ(h.Last(MsgColorMatchStop).Text, "Start");
    h.Send(MsgCommandState, kObjectId, MsgColorMatchStop, "0");
    h.Send(MsgColorMatchModeFlags, kObjectId, 2);
    h.ClearReceived();
    h.Click(CMIds::StartButton);
    EXPECT_EQ(h.Received(MsgColorMatchStartWithLayer).size(), 1u);
}

TEST_F(ColorMatchTest, StartEndsOnlyTheBusyCursorItBegan)
{
    ASSERT_FALSE(wxIsBusy());
    h.Click(CMIds::StartButton);
    EXPECT_FALSE(wxIsBusy());
    wxBeginBusyCursor();
    h.Click(CMIds::StartButton);
    EXPECT_TRUE(wxIsBusy());
    wxEndBusyCursor();
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(ColorMatchTest, FiveZoomChangesSendOneZoomRequestWhenTheTimerFires)
{
    for (int zoom : {110, 120, 130, 140, 150})
        h.Adjust(CMIds::ZoomSpin, zoom);
    EXPECT_TRUE(h.Received(MsgImagePaneZoomPercent).empty());
    EXPECT_TRUE(object.GetZoomTimer().IsRunning());
    wxTimerEvent tick(object.GetZoomTimer());
    object.OnZoomTimer(tick);
    ASSERT_EQ(h.Received(MsgImagePaneZoomPercent).size(), 1u);
    EXPECT_EQ(h.Last(MsgImagePaneZoomPercent).Value2, 150);
    EXPECT_EQ(h.Last(MsgImagePaneZoomPercent).Value, 0);
    EXPECT_FALSE(object.GetZoomTimer().IsRunning());
}

TEST_F(ColorMatchTest, InformationLinesAndTheColourSpaceOfANewImage)
{
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    h.Send(MsgImagePaneSize, kObjectId, 0, "600 400");
    tavik_test::RunPendingEvents();
    h.Send(MsgUIAlert, kObjectId, -1, "The profile cannot be read.");
    EXPECT_EQ(object.GetInfoText(CMIds::InfoText), "The profile cannot be read.");
    h.Send(MsgWindowCommand, kObjectId, -2, "");
    EXPECT_FALSE(h.Find<wxWindow>(CMIds::PreviewInfoText)->IsShown());
    h.Send(MsgWindowCommand, kObjectId, -2, "Converting");
    EXPECT_TRUE(h.Find<wxWindow>(CMIds::PreviewInfoText)->IsShown());
    h.Send(MsgColorMatchSourceImage, kObjectId, 0, "/images/Harbour.tif");
    EXPECT_EQ(object.GetSourceFileName(), "/images/Harbour.tif");
    // Read before any paint: the next paint places the divider again.
    h.library.SendToUI(VDCommMessage(MsgColorMatchSourceImage, kObjectId, 1, "CMYK", 0));
    EXPECT_EQ(pane->GetOverlayRect(), wxRect(-1, -1, -1, -1));
    tavik_test::RunPendingEvents();
    EXPECT_EQ(h.Find<wxWindow>(CMIds::ImageSpaceIcon)->GetToolTipText(), "CMYK");
}

TEST_F(ColorMatchTest, PageShowsSourceAndTargetWithTheDivider)
{
    h.library.OnCode(MsgImagePanePixels,
                     [](tavik_test::FakeAppLib&, const FakeSent& request)
                     {
                         int x = 0, y = 0, w = 0, hgt = 0;
                         if (std::sscanf(request.Text.c_str(), " %d %d %d %d", &x, &y, &w, &hgt) != 4)
                             return;
                         unsigned char* pixels = reinterpret_cast<unsigned char*>(intptr_t(request.Value));
                         for (int row = 0; row < hgt; ++row)
                             for (int col = 0; col < w; ++col)
                             {
                                 unsigned char* p = pixels + (size_t(row) * w + col) * 3;
                                 // A gradient: the source bluish, the converted target warmer.
                                 const int gx = (x + col) * 255 / 600, gy = (y + row) * 255 / 400;
                                 p[0] = request.Value2 == 1 ? 200 : (unsigned char)(gx / 2);
                                 p[1] = (unsigned char)gy;
                                 p[2] = request.Value2 == 1 ? (unsigned char)(gx / 3) : 220;
                             }
                     });
    VDwxImagePane* pane = object.GetImagePane();
    ASSERT_NE(pane, nullptr);
    pane->SetViewFlags(pane->GetViewFlags() | VDwxImagePane::ViewFitBoth);
    h.Send(MsgImagePaneSize, kObjectId, 0, "600 400");
    wxTimerEvent tick(object.GetRefreshTimer());
    object.OnRefreshTimer(tick);
    pane->Refresh();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return pane->GetOverlayRect().width > 0; }));
    EXPECT_TRUE(h.Screenshot("ColorMatchPage"));
    EXPECT_FALSE(h.Received(MsgImagePanePixels).empty());
}

// The page as the main window holds it: besides buttons, choices and check boxes, nobody
// routes its events (no spin or Enter events of the zoom field), and no library answers.
class ColorMatchPageAloneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxWindow* page = h.BuildPage(TavikColorMatchDialogFunc);
        object.SetParentWindow(page);
        object.InitPage();
        object.SetEngineObject(kObjectId);
        h.ClearReceived();
    }

    // The zoom the field asks for when its timer fires; -1 when the timer was not started.
    int64_t ZoomSent()
    {
        if (!object.GetZoomTimer().IsRunning())
            return -1;
        h.ClearReceived();
        wxTimerEvent tick(object.GetZoomTimer());
        object.OnZoomTimer(tick);
        const auto sent = h.Received(MsgImagePaneZoomPercent);
        return sent.size() == 1 ? sent[0].Value2 : -2;
    }

    PageHarness h;
    VDwxColorMatchObj object{nullptr, 0};
};

TEST_F(ColorMatchPageAloneTest, TheZoomFieldTakesATypedZoomAndStepsByAWheelNotch)
{
    ASSERT_TRUE(h.Type(CMIds::ZoomSpin, "300\n"));
    EXPECT_EQ(ZoomSent(), 300);
    EXPECT_EQ(h.Control(CMIds::ZoomSpin).GetInt(), 300);
    // Beyond the field's range the zoom is its end.
    ASSERT_TRUE(h.Type(CMIds::ZoomSpin, "4000\n"));
    EXPECT_EQ(ZoomSent(), 1000);
    h.Send(MsgImagePaneZoomPercent, kObjectId, 0, "", 100);
    ASSERT_TRUE(h.Press(CMIds::ZoomSpin, WXK_UP));
    EXPECT_EQ(h.Control(CMIds::ZoomSpin).GetInt(), 105);
    EXPECT_EQ(ZoomSent(), 105);
    ASSERT_TRUE(h.Press(CMIds::ZoomSpin, WXK_DOWN));
    ASSERT_TRUE(h.Press(CMIds::ZoomSpin, WXK_DOWN));
    EXPECT_EQ(ZoomSent(), 95);
    // The library's echo sets the field and asks for nothing.
    h.Send(MsgImagePaneZoomPercent, kObjectId, 0, "", 100);
    EXPECT_EQ(h.Control(CMIds::ZoomSpin).GetInt(), 100);
    EXPECT_EQ(ZoomSent(), -1);
}

TEST_F(ColorMatchPageAloneTest, ARefusalIsShownWholeAndASuccessClearsIt)
{
    const VDString refusal = "Only 8-bit gray, RGB and CMYK TIFF images in strips can be loaded.";
    // The line as narrow as a short notice left it: the refusal wraps to more lines than it has room for.
    wxStaticText* line = h.Find<wxStaticText>(CMIds::InfoText);
    ASSERT_NE(line, nullptr);
    line->SetSize(wxSize(200, line->GetSize().y));
    h.Send(MsgUIError, kObjectId, -1, refusal);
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
    settle();
    wxString shown = line->GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, refusal.c_str());
    // Every line of it fits the control, and the control lies inside the pane that shows it.
    EXPECT_GE(line->GetSize().y, line->GetBestSize().y);
    EXPECT_GE(line->GetSize().x, line->GetBestSize().x);
    const wxRect pane = line->GetParent()->GetClientRect();
    EXPECT_TRUE(pane.Contains(line->GetRect())) << "the line is cut by its pane";
    EXPECT_TRUE(h.Screenshot("ColorMatchRefusal"));
    h.Send(MsgUIInfo, kObjectId, -1, "");
    settle();
    EXPECT_EQ(line->GetLabel(), "");
}

// The page in the main window with the program's texts, as the user sees it.
class ColorMatchInMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        library.ReplyWith(MsgColorMatchCreate, VDCommMessage(MsgColorMatchCreate, 0, kObjectId));
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        frame->SetSize(1100, 760);
        frame->Show();
        frame->ShowPage(15, 0);
        tavik_test::RunPendingEvents();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Whether all of the window lies inside every window that holds it, up to the frame.
    static bool WhollyVisible(wxWindow* window)
    {
        const wxRect mine(window->GetScreenPosition(), window->GetSize());
        for (wxWindow* outer = window->GetParent(); outer && !outer->IsTopLevel(); outer = outer->GetParent())
        {
            const wxRect client(outer->ClientToScreen(wxPoint(0, 0)), outer->GetClientSize());
            if (!client.Contains(mine))
                return false;
        }
        return window->IsShownOnScreen();
    }

    // A text of the Colour Match page, found as the object the library made owns it; null when
    // the page or the text is not there.
    wxStaticText* PageText(int id) const
    {
        if (frame->GetColorMatch().GetId() != kObjectId)
            return nullptr;
        wxWindow* page = frame->GetColorMatch().GetParentWindow();
        return page ? dynamic_cast<wxStaticText*>(page->FindWindow(id)) : nullptr;
    }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    tavik_test::FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
};

TEST_F(ColorMatchInMainWindowTest, ARefusalIsShownWholeOnThePage)
{
    ASSERT_EQ(frame->GetColorMatch().GetId(), kObjectId);
    wxStaticText* line = PageText(CMIds::InfoText);
    ASSERT_NE(line, nullptr);
    library.SendToUI(VDCommMessage(MsgUIInfo, kObjectId, -1, "Saved \"a.tif\" in /tmp.", 0));
    tavik_test::WaitUntil([&] { return !frame->GetColorMatch().GetRefreshTimer().IsRunning(); });
    // A refusal of one line, and a failed save naming a deep folder, which takes several.
    for (const wxString& refusal :
         {wxString("Only 8-bit gray, RGB and CMYK TIFF images in strips can be loaded."),
          wxString(
              "\"photo for press.tif\" could not be saved in /home/user/Pictures/Customers/2026/December/"
              "Harbour series/press proofs/second round: Permission denied")})
    {
        SCOPED_TRACE(refusal.ToStdString());
        library.SendToUI(VDCommMessage(MsgUIError, kObjectId, -1, refusal.utf8_str().data(), 0));
        tavik_test::RunPendingEvents();
        tavik_test::WaitUntil([&] { return !frame->GetColorMatch().GetRefreshTimer().IsRunning(); });
        tavik_test::RunPendingEvents();
        wxString shown = line->GetLabel();
        shown.Replace("\n", " ");
        EXPECT_EQ(shown, refusal);
        EXPECT_GE(line->GetSize().y, line->GetBestSize().y) << "a line of the refusal is cut off";
        EXPECT_GE(line->GetSize().x, line->GetBestSize().x) << "the refusal is cut off at its end";
        EXPECT_TRUE(WhollyVisible(line));
    }
    frame->Refresh();
    frame->Update();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() +
                                                      "/MainWindowColorMatchRefusal.png"));
}

// What the image carries is told beside "Embedded profile:": a short name on one line, and the
// sentence for a profile that does not fit the samples, longer than the row, whole over the
// lines it needs; a later short name takes one line again.
TEST_F(ColorMatchInMainWindowTest, TheEmbeddedProfileIsToldWhole)
{
    ASSERT_EQ(frame->GetColorMatch().GetId(), kObjectId);
    wxStaticText* line = PageText(CMIds::EmbeddedProfileText);
    ASSERT_NE(line, nullptr);
    for (const wxString& carried :
         {wxString("Camera RGB"),
          wxString("\"Press CMYK (made by the profiling library from the measurements of December)\" (CMYK) "
                   "does not fit the RGB samples: sRGB assumed"),
          wxString("Camera RGB")})
    {
        SCOPED_TRACE(carried.ToStdString());
        library.SendToUI(VDCommMessage(MsgColorMatchProfileName, kObjectId, 0, carried.utf8_str().data(), 0));
        tavik_test::RunPendingEvents();
        tavik_test::WaitUntil([&] { return !frame->GetColorMatch().GetRefreshTimer().IsRunning(); });
        tavik_test::RunPendingEvents();
        wxString shown = line->GetLabel();
        shown.Replace("\n", " ");
        EXPECT_EQ(shown, carried);
        // The label keeps the size it was given for "-" unless told otherwise: each line is
        // measured in its font against the room the label has.
        const wxArrayString lines = wxSplit(line->GetLabel(), '\n', '\0');
        for (const wxString& each : lines)
            EXPECT_LE(line->GetTextExtent(each).x, line->GetClientSize().x) << "cut off at its end: " << each;
        EXPECT_GE(line->GetClientSize().y, int(lines.size()) * line->GetCharHeight())
            << "a line of it is cut off";
        // A shorter text after a longer one gives the row its one line back.
        EXPECT_LT(line->GetClientSize().y, int(lines.size() + 1) * line->GetCharHeight())
            << "higher than its lines";
        EXPECT_TRUE(WhollyVisible(line));
    }
    EXPECT_EQ(line->GetLabel(), "Camera RGB");
}

// A refused image is told where the user looks after choosing one: on the line beside Load, which
// is scrolled into view, and in the window's status line; the next image taken ends both.
TEST_F(ColorMatchInMainWindowTest, ARefusedImageIsToldBesideLoadAndInTheStatusLine)
{
    ASSERT_EQ(frame->GetColorMatch().GetId(), kObjectId);
    wxStaticText* name = PageText(CMIds::ImageNameText);
    ASSERT_NE(name, nullptr);
    auto* area = dynamic_cast<wxScrolledWindow*>(frame->FindWindow("pageArea"));
    ASSERT_NE(area, nullptr);
    // A low window, scrolled to the page's end: the Load row lies above the visible part.
    frame->SetSize(1100, 420);
    tavik_test::RunPendingEvents();
    area->Scroll(0, 10000);
    tavik_test::RunPendingEvents();
    ASSERT_FALSE(WhollyVisible(name)) << "the window is not low enough to hide the Load row";

    const std::string refusal = "The JPEG image is damaged.";
    library.SendToUI(VDCommMessage(MsgColorMatchSourceImage, kObjectId, 0, "", 0));
    library.SendToUI(VDCommMessage(MsgUIError, kObjectId, -1, refusal.c_str(), MsgColorMatchSourceImage));
    tavik_test::WaitUntil([&] { return !frame->GetColorMatch().GetRefreshTimer().IsRunning(); });
    tavik_test::RunPendingEvents();
    EXPECT_EQ(name->GetToolTipText().utf8_string(), refusal);
    EXPECT_EQ(name->GetLabel().utf8_string(), refusal);
    EXPECT_TRUE(WhollyVisible(name)) << "the refusal beside Load is out of view";
    frame->OnDeferredTick();
    EXPECT_EQ(frame->FindWindow(MainIds::StatusText)->GetToolTipText().utf8_string(), refusal);
    EXPECT_TRUE(tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() +
                                                      "/MainWindowColorMatchImageRefused.png"));

    // A good image: its name beside Load, and the status line says nothing more of the refusal.
    library.SendToUI(VDCommMessage(MsgColorMatchSourceImage, kObjectId, 0, "/tmp/photo.tif", 0));
    library.SendToUI(VDCommMessage(MsgUIInfo, kObjectId, -1, "", 0));
    tavik_test::WaitUntil([&] { return !frame->GetColorMatch().GetRefreshTimer().IsRunning(); });
    tavik_test::RunPendingEvents();
    EXPECT_EQ(name->GetToolTipText(), "/tmp/photo.tif");
    EXPECT_EQ(frame->GetColorMatch().GetSourceRefusal(), "");
    frame->OnDeferredTick();
    EXPECT_EQ(ControlAccessor(frame, MainIds::StatusText).GetString(), "");
}

TEST(ColorMatchPatterns, FilePatternsMatchEitherCase)
{
    const wxString patterns = CaseInsensitivePatterns("*.tif;*.jpeg");
    EXPECT_EQ(patterns, "*.[tT][iI][fF];*.[jJ][pP][eE][gG]");
    const std::string tif = CaseInsensitivePatterns("*.tif").ToStdString();
    for (const char* name : {"A.TIF", "a.tif", "Photo.Tif"})
        EXPECT_EQ(fnmatch(tif.c_str(), name, 0), 0) << name;
    EXPECT_NE(fnmatch(tif.c_str(), "A.TIFF", 0), 0);
}

// Random messages from the library (100,000 in the full run, TAVIK_STORM_MESSAGES): nothing may
// crash, assert or hang, and the memory left behind is bounded.
TEST_F(ColorMatchTest, AStormOfRandomMessages)
{
    tavik_test::RunObjectStorm(4001, MsgColorMatchCreate, 16, kObjectId,
                               [this](const tavik_test::StormMessage& m)
                               { h.Send(m.code, m.target, m.value, VDString(m.text.c_str()), m.value2); });
}

} // namespace
