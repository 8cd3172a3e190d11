// The workflow launcher: its controls and texts, which button the pointer is over, the info
// panel, clicks and links handed to the main window, and its destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "WxTestApp.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxCustomButton.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"
#include "pages/PrinterPageLogic.h"

using main_window_test::ScopedStrings;
using namespace LauncherIds;

namespace
{
class SlidePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(40, 40), wxSize(900, 700));
        frame->Show();
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); }));
        panel = new VDwxTavik3SlidePanel(frame, wxID_ANY);
        panel->Setup();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Slides the panel fully open, step by step as its timer would.
    void Open()
    {
        panel->Slide(true);
        for (int i = 0; i < 50 && panel->state != VDwxSliderPanelBase::Open; ++i)
            panel->Step();
        ASSERT_EQ(panel->state, VDwxSliderPanelBase::Open);
        ASSERT_TRUE(tavik_test::WaitUntil([this] { return panel->IsShownOnScreen(); }));
        tavik_test::RunPendingEvents();
    }

    wxPoint ScreenCentre(int id) const
    {
        wxWindow* child = panel->FindWindow(id);
        return child->GetScreenPosition() + child->GetSize() / 2;
    }

    // A mouse event of the panel at a screen point, as the buttons pass theirs on.
    void MoveMouseTo(const wxPoint& screenPoint)
    {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(panel->ScreenToClient(screenPoint));
        motion.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(motion);
    }

    ScopedStrings strings{{{"SliderButtonLabelDeviceLink", "Link it"},
                           {"SliderInfoPrinterProfilingText1", "New profile"},
                           {"SliderInfoPrinterProfilingText2", "From measurements"},
                           {"PrinterProfilingBgPos2", "12"},
                           {"PrinterProfilingBgColor1", "1 2 3"}}};
    layout_test::InProgramFolder folder; // the icons and info pictures
    wxWeakRef<wxFrame> frame;
    VDwxTavik3SlidePanel* panel = nullptr;
};

TEST_F(SlidePanelTest, BuildsTheLauncherWithItsIconsTextsAndStrips)
{
    EXPECT_EQ(panel->GetParent(), frame.get());
    ASSERT_NE(panel->GetFooter(), nullptr);
    EXPECT_EQ(panel->GetFooter()->GetId(), Footer);
    EXPECT_NE(panel->GetShadow(), nullptr);
    EXPECT_NE(panel->GetInfoPanel(), nullptr);
    EXPECT_FALSE(panel->GetInfoPanel()->IsShown());
    EXPECT_TRUE(panel->showPopups);
    EXPECT_GT(panel->GetMaxSize().x, 0);

    for (int id : {NewPrinterProfileButton, UpdateProfileButton, DeviceLinkButton, EditingButton,
                   SaveInkButton, IterationButton, LinearizationButton, RecalculateButton, ColorMatchButton,
                   ProfileManagerButton, BatchButton})
    {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<VDwxBitmapButton*>(panel->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetBitmap().IsOk());
        EXPECT_EQ(button->GetButtonStyle() & (VDCB_FORWARD_ENTER | VDCB_FORWARD_MOUSE),
                  VDCB_FORWARD_ENTER | VDCB_FORWARD_MOUSE);
    }
    // A caption key with a text takes it; one without keeps the layout's English text.
    EXPECT_EQ(panel->FindWindow(DeviceLinkCaption)->GetLabel(), "Link it");
    EXPECT_EQ(panel->FindWindow(SaveInkCaption)->GetLabel(), "SaveInk");
    EXPECT_EQ(panel->FindWindow(DeviceLinkCaption)->GetFont().GetPointSize(), 10);
    // The links fall back to their keys.
    auto* home = dynamic_cast<wxGenericHyperlinkCtrl*>(panel->FindWindow(25007));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetLabel(), "MenuHomepage");
    EXPECT_EQ(home->GetParent(), panel->GetFooter());
    EXPECT_FALSE(home->GetFont().GetUnderlined());
    EXPECT_EQ(home->GetFont().GetPointSize(), 9);
    EXPECT_EQ(panel->FindWindow(25008)->GetLabel(), "Preferences");
}

// The info type follows the info table, not the order of the buttons on screen.
TEST_F(SlidePanelTest, HoverMapTellsWhichButtonIsUnderThePointer)
{
    Open();
    const struct
    {
        int button;
        int type;
    } cases[] = {
        {NewPrinterProfileButton, 0}, {UpdateProfileButton, 1}, {DeviceLinkButton, 2},     {EditingButton, 3},
        {RecalculateButton, 4},       {LinearizationButton, 5}, {IterationButton, 6},      {SaveInkButton, 7},
        {ColorMatchButton, 8},        {BatchButton, 9},         {ProfileManagerButton, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(panel->InfoTypeAt(ScreenCentre(c.button)), c.type);
    }
    EXPECT_EQ(panel->InfoTypeAt(ScreenCentre(PrinterHeader)), -1);
    EXPECT_EQ(panel->InfoTypeAt(ScreenCentre(DeviceLinkCaption)), -1);
    EXPECT_FALSE(ChildContainsScreenPoint(panel, 4711, ScreenCentre(DeviceLinkButton)));
}

TEST_F(SlidePanelTest, InfoPanelTakesThePictureAndTextsOfTheType)
{
    VDwxTavik3SliderInfoPanel* info = panel->GetInfoPanel();
    ASSERT_TRUE(info->ShowInfo(0));
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(info->GetClientSize(), wxSize(630, 250));
    EXPECT_EQ(info->GetText1(), "New profile");
    EXPECT_EQ(info->GetText2(), "From measurements");
    EXPECT_EQ(info->GetText1Colour(), wxColour(1, 2, 3));
    EXPECT_EQ(info->GetText2Colour(), wxColour(0, 0, 0));
    EXPECT_EQ(info->GetText1Position(), wxPoint(315, 188));
    EXPECT_EQ(info->GetText2Position(), wxPoint(-1, -1)); // "12" holds one number only

    // Another type, a type out of range and a missing picture change nothing.
    for (int type : {-1, 11})
        EXPECT_FALSE(info->ShowInfo(type)) << type;
    EXPECT_EQ(info->GetText1(), "New profile");
    const wxString here = wxGetCwd();
    wxSetWorkingDirectory("/");
    EXPECT_FALSE(info->ShowInfo(2));
    wxSetWorkingDirectory(here);
    EXPECT_EQ(info->GetText1(), "New profile");
}

TEST_F(SlidePanelTest, PointerOverAButtonShowsItsInfoAndLeavingHidesIt)
{
    Open();
    VDwxTavik3SliderInfoPanel* info = panel->GetInfoPanel();
    MoveMouseTo(ScreenCentre(NewPrinterProfileButton));
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(VDwxTavik3SlidePanel::GetFadeLevel(), 254);
    EXPECT_EQ(info->GetText1(), "New profile");
    // Beside the panel, vertically centred on it.
    tavik_test::RunPendingEvents();
    EXPECT_EQ(info->GetScreenPosition().x, panel->GetScreenPosition().x + panel->GetSize().x + 9);

    MoveMouseTo(ScreenCentre(PrinterHeader));
    EXPECT_EQ(VDwxTavik3SlidePanel::GetFadeLevel(), 0);
    // Without a compositing window manager a faded-out panel would stand opaque: it is hidden.
    if (!info->CanSetTransparent())
    {
        EXPECT_FALSE(info->IsShown());
    }

    // Switched off, the pointer changes nothing.
    panel->showPopups = false;
    MoveMouseTo(ScreenCentre(NewPrinterProfileButton));
    EXPECT_EQ(VDwxTavik3SlidePanel::GetFadeLevel(), 0);
    panel->showPopups = true;

    // Sliding out hides the info at once.
    MoveMouseTo(ScreenCentre(NewPrinterProfileButton));
    EXPECT_TRUE(info->IsShown());
    panel->Slide(false);
    EXPECT_FALSE(info->IsShown());
    // While the panel moves, the pointer changes nothing.
    MoveMouseTo(ScreenCentre(NewPrinterProfileButton));
    EXPECT_FALSE(info->IsShown());
    MoveMouseTo(ScreenCentre(PrinterHeader));
}

// The open panel raised again, as the pointer passes over its buttons or as the home page comes
// back, leaves the keyboard with the main window: what the user types goes where it went before.
TEST_F(SlidePanelTest, RaisedAgainTheOpenPanelLeavesTheKeyboardWithTheMainWindow)
{
    auto* field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(700, 600), wxSize(150, -1));
    Open();
    ASSERT_TRUE(tavik_test::GiveTheKeyboard(frame));
    field->SetFocus();
    tavik_test::RunPendingEvents();
    ASSERT_EQ(wxWindow::FindFocus(), field);
    const struct
    {
        const char* how;
        std::function<void()> raise;
    } cases[] = {
        {"the pointer over a button",
         [this]
         {
             wxUIActionSimulator().MouseMove(ScreenCentre(NewPrinterProfileButton));
             ASSERT_TRUE(tavik_test::WaitUntil([this] { return panel->GetInfoPanel()->IsShown(); }));
         }},
        {"slid open again", [this] { panel->Slide(true); }},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.how);
        row.raise();
        EXPECT_FALSE(tavik_test::HoldsTheKeyboard(panel));
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(frame->IsActive());
        EXPECT_EQ(wxWindow::FindFocus(), field);
    }
}

// Links reach the main window with the panel staying open; a button click on a workflow
// page slides the panel out first.
TEST_F(SlidePanelTest, LinksAndButtonsReachTheMainWindow)
{
    Open();
    std::vector<int> commands;
    frame->Bind(wxEVT_HYPERLINK, [&commands](wxHyperlinkEvent& event) { commands.push_back(event.GetId()); });
    frame->Bind(wxEVT_BUTTON, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); });

    wxHyperlinkEvent link(panel->FindWindow(25008), 25008, wxEmptyString);
    panel->FindWindow(25008)->GetEventHandler()->ProcessEvent(link);
    EXPECT_EQ(commands, std::vector<int>{25008});
    EXPECT_EQ(panel->state, VDwxSliderPanelBase::Open);

    panel->SetCloseOnCommand(true);
    wxCommandEvent click(wxEVT_BUTTON, DeviceLinkButton);
    click.SetEventObject(panel->FindWindow(DeviceLinkButton));
    panel->FindWindow(DeviceLinkButton)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(commands, (std::vector<int>{25008, DeviceLinkButton}));
    EXPECT_EQ(panel->state, VDwxSliderPanelBase::Closing);
}

TEST_F(SlidePanelTest, DestroyingThePanelDestroysItsInfoPanelAndShadow)
{
    Open();
    ASSERT_TRUE(panel->GetInfoPanel()->ShowInfo(3));
    wxWeakRef<wxWindow> info(panel->GetInfoPanel());
    wxWeakRef<wxWindow> shadow(panel->GetShadow());
    wxWeakRef<wxWindow> gone(panel);
    panel->Destroy();
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(info);
    EXPECT_FALSE(shadow);
}

TEST(CheckSliderEnabled, OnlyAnEffectivelyEnabledControlPasses)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "sliders");
    wxPanel* group = new wxPanel(frame);
    new wxStaticText(group, 501, "a");
    new wxStaticText(group, 502, "b");
    frame->FindWindow(502)->Disable();
    EXPECT_TRUE(CheckSliderEnabled(frame, 501, "ICCGCRItem"));
    EXPECT_FALSE(CheckSliderEnabled(frame, 502, "ICCGCRItem"));
    EXPECT_FALSE(CheckSliderEnabled(frame, 503, "ICCBlackStartItem"));
    group->Disable();
    EXPECT_FALSE(CheckSliderEnabled(frame, 501, "ICCGCRItem"));
    frame->Destroy();
    tavik_test::RunPendingEvents();
}
} // namespace
