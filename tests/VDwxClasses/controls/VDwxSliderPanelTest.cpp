// Sliding panels: the step, the state machine as the timer drives it (open,
// close, reversal, automatic close after idle time), commands handed to the
// parent, following the anchor, and the info panel, header and footer.
#include <gtest/gtest.h>

#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "VDLanguage.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxSliderPanel.h"
#include "controls/VDwxSliderPanelHeader.h"
#include "controls/VDwxUtilities.h"

namespace
{
long gSeconds = 1000;
long TestClock()
{
    return gSeconds;
}

// A derived panel as the main window makes one: a header, a label in a row,
// a button, and a footer.
class TestSlider : public VDwxSliderPanel
{
public:
    TestSlider(wxWindow* parent, int interval, int duration)
        : VDwxSliderPanel(parent, wxID_ANY, interval, duration)
    {
    }

    wxSizer* CreateContent(wxWindow* parent) override
    {
        ++created;
        auto* top = new wxBoxSizer(wxVERTICAL);
        header = new VDwxSliderPanelHeader(parent, wxID_ANY, wxSize(-1, 30));
        header->SetTitle("Start");
        top->Add(header, 0, wxEXPAND);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        label = new wxStaticText(parent, wxID_ANY, "Open a profile");
        row->Add(label, 1, wxALL, 5);
        top->Add(row, 1, wxEXPAND);
        button = new wxButton(parent, 4711, "Device link");
        top->Add(button, 0, wxALL, 5);
        top->Add(new VDwxSliderPanelFooter(parent, wxID_ANY, wxSize(-1, 12)), 0, wxEXPAND);
        return top;
    }

    void InitContent() override { ++initialised; }

    int created = 0;
    int initialised = 0;
    VDwxSliderPanelHeader* header = nullptr;
    wxStaticText* label = nullptr;
    wxButton* button = nullptr;
};

// Records the commands that reach the main window.
class CommandLog : public wxEvtHandler
{
public:
    void OnButton(wxCommandEvent& event) { ids.push_back(event.GetId()); }
    void OnLink(wxHyperlinkEvent& event) { urls.push_back(event.GetURL()); }
    std::vector<int> ids;
    std::vector<wxString> urls;
};

class SliderTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        gSeconds = 1000;
        VDwxSetSliderClock(&TestClock);
        VDwxSliderPanel::lastPosition = wxPoint(0, 0);
    }

    void TearDown() override
    {
        if (slider)
            slider->Destroy();
        VDwxSetSliderClock(nullptr);
        WxWindowTest::TearDown();
    }

    // A panel 300 wide when open that opens in ten ticks of 10 ms.
    TestSlider* MakeSlider(int fullWidth = 300, int interval = 10, int duration = 100)
    {
        slider = new TestSlider(frame, interval, duration);
        slider->SetMaxSize(wxSize(fullWidth, 160));
        slider->Setup();
        return slider;
    }

    std::vector<int> WidthsUntilStill(int maxTicks = 40)
    {
        std::vector<int> widths;
        for (int i = 0; i < maxTicks && slider->timer.IsRunning(); ++i)
        {
            slider->Step();
            widths.push_back(slider->currentSize.x);
        }
        return widths;
    }

    TestSlider* slider = nullptr;
};
} // namespace

TEST(SliderStep, IsTheFullWidthOverTheTicksAndNeverStalls)
{
    struct Case
    {
        int full, duration, interval, step;
    } cases[] = {
        {300, 100, 10, 30},  {305, 100, 10, 30},  {300, 250, 100, 150}, // two ticks
        {300, 50, 100, 300},                                            // shorter than one tick
        {300, 100, 0, 300},  {300, 100, -5, 300}, {300, 0, 10, 300},    // no division by zero
        {5, 100, 10, 1},     {0, 100, 10, 1},                           // at least one pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(VDwxSliderStep(c.full, c.duration, c.interval), c.step)
            << c.full << " " << c.duration << " " << c.interval;
}

TEST(SliderShape, TheLeftCornersAreSquareAndTheRightOnesRounded)
{
    wxBitmap mask;
    const wxRegion region = VDwxSliderRoundedRegion(wxSize(100, 40), 5, mask);
    ASSERT_TRUE(mask.IsOk());
    EXPECT_EQ(mask.GetSize(), wxSize(100, 40));
    EXPECT_TRUE(region.Contains(0, 0) == wxInRegion);
    EXPECT_TRUE(region.Contains(0, 39) == wxInRegion);
    EXPECT_TRUE(region.Contains(99, 0) == wxOutRegion);
    EXPECT_TRUE(region.Contains(99, 39) == wxOutRegion);
    EXPECT_TRUE(region.Contains(99, 20) == wxInRegion);
    EXPECT_TRUE(region.Contains(50, 20) == wxInRegion);
    EXPECT_TRUE(VDwxSliderRoundedRegion(wxSize(0, 40), 5, mask).IsEmpty());
}

TEST_F(SliderTest, SetupBuildsTheContentHiddenAndComputesTheStep)
{
    MakeSlider();
    EXPECT_EQ(slider->created, 1);
    EXPECT_EQ(slider->initialised, 1);
    EXPECT_EQ(slider->step, 30);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Hidden);
    EXPECT_EQ(slider->fullSize, wxSize(300, 160));
    EXPECT_EQ(slider->GetMaxSize(), wxSize(300, 160));
    EXPECT_EQ(slider->currentSize, wxSize(0, 160));
    EXPECT_FALSE(slider->label->IsShown());
    EXPECT_FALSE(slider->IsShown());
    EXPECT_FALSE(slider->IsOpenOrSliding());

    // Rebuilding replaces the controls as well as their sizer.
    const size_t children = slider->GetChildren().GetCount();
    slider->Setup();
    tavik_test::RunPendingEvents();
    EXPECT_EQ(slider->created, 2);
    EXPECT_EQ(slider->GetChildren().GetCount(), children);
    EXPECT_EQ(slider->GetSizer(), slider->content);
    EXPECT_EQ(slider->FindWindow(4711), slider->button);
}

TEST_F(SliderTest, WithoutAGivenSizeTheContentDecidesTheOpenSize)
{
    slider = new TestSlider(frame, 10, 100);
    slider->Setup();
    // Wide enough for the button with its border, high enough for every row.
    const wxSize button = slider->button->GetBestSize();
    EXPECT_GE(slider->fullSize.x, button.x + 10);
    EXPECT_GE(slider->fullSize.y, 30 + button.y + 10 + 12);
    EXPECT_EQ(slider->step, slider->fullSize.x / 10);
}

TEST_F(SliderTest, OpensInTenStepsWithARisingOpacityAndClosesAgain)
{
    MakeSlider();
    slider->Slide(true);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Opening);
    EXPECT_TRUE(slider->timer.IsRunning());
    EXPECT_EQ(slider->timer.GetInterval(), 10);

    std::vector<int> alphas;
    for (int i = 1; i <= 10; ++i)
    {
        slider->Step();
        EXPECT_EQ(slider->currentSize.x, 30 * i);
        EXPECT_EQ(slider->GetSize().x, 30 * i);
        EXPECT_TRUE(slider->IsShown());
        alphas.push_back(slider->GetAppliedAlpha());
    }
    EXPECT_EQ(slider->state, VDwxSliderPanel::Open);
    EXPECT_EQ(alphas.front(), 24);
    EXPECT_EQ(alphas.back(), 240); // never fully opaque
    EXPECT_TRUE(slider->label->IsShown());
    // The panel stands at the left edge of the main window's client area,
    // centred on it vertically.
    const wxPoint client = frame->ClientToScreen(wxPoint(0, 0));
    const wxRect anchor(frame->GetScreenPosition(), frame->GetSize());
    EXPECT_EQ(slider->GetSlidePosition(), wxPoint(client.x, anchor.y + (anchor.height - 160) / 2));

    // Without automatic closing the next tick stops the timer; the panel stays.
    slider->Step();
    EXPECT_FALSE(slider->timer.IsRunning());
    EXPECT_EQ(slider->state, VDwxSliderPanel::Open);
    EXPECT_TRUE(slider->IsOpenOrSliding());

    slider->Slide(false);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Closing);
    const std::vector<int> closing = WidthsUntilStill();
    EXPECT_EQ(closing, (std::vector<int>{270, 240, 210, 180, 150, 120, 90, 60, 30, 0, 0}));
    EXPECT_EQ(slider->state, VDwxSliderPanel::Hidden);
    EXPECT_FALSE(slider->IsShown());
    EXPECT_FALSE(slider->IsOpenOrSliding());
}

TEST_F(SliderTest, TheLastStepIsClampedToTheFullWidth)
{
    MakeSlider(305);
    slider->Slide(true);
    const std::vector<int> widths = WidthsUntilStill();
    ASSERT_GE(widths.size(), 11u);
    EXPECT_EQ(widths[9], 300);
    EXPECT_EQ(widths[10], 305);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Open);
    EXPECT_EQ(slider->GetAppliedAlpha(), 240);
}

TEST_F(SliderTest, SlidingTheOtherWayMidMotionReversesFromWhereItIs)
{
    MakeSlider();
    slider->Slide(true);
    for (int i = 0; i < 4; ++i)
        slider->Step();
    ASSERT_EQ(slider->currentSize.x, 120);

    slider->Slide(false);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Closing);
    EXPECT_TRUE(slider->timer.IsRunning());
    slider->Step();
    EXPECT_EQ(slider->currentSize.x, 90);

    slider->Slide(true);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Opening);
    slider->Step();
    EXPECT_EQ(slider->currentSize.x, 120);
}

TEST_F(SliderTest, ClosingAHiddenPanelOnlyForgetsTheRequest)
{
    MakeSlider();
    slider->requestedVisible = true;
    slider->Slide(false);
    EXPECT_FALSE(slider->requestedVisible);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Hidden);
    EXPECT_FALSE(slider->timer.IsRunning());
    EXPECT_FALSE(slider->IsOpenOrSliding());
}

TEST_F(SliderTest, AnOpenPanelClosesByItselfAfterTheIdleTime)
{
    MakeSlider();
    slider->autoClose = true;
    slider->Slide(true);
    WidthsUntilStill(10);
    ASSERT_EQ(slider->state, VDwxSliderPanel::Open);
    const long openedAt = slider->lastActivity;

    // Opening an open panel with automatic closing keeps the timer going.
    slider->Slide(true);
    EXPECT_TRUE(slider->timer.IsRunning());

    // Mouse activity on the panel restarts the idle time.
    gSeconds = openedAt + 2;
    wxMouseEvent motion(wxEVT_MOTION);
    slider->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(slider->lastActivity, openedAt + 2);

    gSeconds = openedAt + 2 + slider->idleTimeout; // not more than the idle time
    slider->Step();
    EXPECT_EQ(slider->state, VDwxSliderPanel::Open);
    EXPECT_EQ(slider->currentSize.x, 300);

    gSeconds += 1;
    slider->Step();
    EXPECT_EQ(slider->state, VDwxSliderPanel::Closing);
    EXPECT_EQ(slider->currentSize.x, 270);
}

TEST_F(SliderTest, ADisabledPanelIgnoresItsTimer)
{
    MakeSlider();
    slider->Slide(true);
    slider->EnableSliding(false);
    slider->Step();
    EXPECT_EQ(slider->currentSize.x, 0);
    slider->EnableSliding(true);
    slider->Step();
    EXPECT_EQ(slider->currentSize.x, 30);
}

// Switched off, a panel runs no timer at all, whatever it is asked: a timer ticking for nothing
// keeps the program awake (the launcher is switched off while a modal dialog is open). The
// motion asked for meanwhile runs once sliding is on again.
TEST_F(SliderTest, ADisabledPanelRunsNoTimerAndMovesOnceEnabledAgain)
{
    MakeSlider();
    slider->Slide(true);
    WidthsUntilStill();
    ASSERT_EQ(slider->state, VDwxSliderPanel::Open);
    for (bool open : {false, true, false})
    {
        SCOPED_TRACE(open);
        slider->EnableSliding(false);
        EXPECT_FALSE(slider->timer.IsRunning());
        slider->Slide(open);
        EXPECT_FALSE(slider->timer.IsRunning());
        slider->EnableSliding(true);
        EXPECT_TRUE(slider->timer.IsRunning());
        WidthsUntilStill();
        EXPECT_EQ(slider->currentSize.x, open ? 300 : 0);
    }
    // A tick queued before sliding went off stops the timer it came from.
    slider->Slide(true);
    ASSERT_TRUE(slider->timer.IsRunning());
    slider->slidingEnabled = false;
    slider->Step();
    EXPECT_FALSE(slider->timer.IsRunning());
}

TEST_F(SliderTest, APanelDestroyedMidMotionStopsItsTimerFirst)
{
    MakeSlider();
    slider->Slide(true);
    slider->Step();
    ASSERT_TRUE(slider->timer.IsRunning());
    slider->Destroy();
    EXPECT_FALSE(slider->timer.IsRunning());
    // A tick that was already queued finds nothing to do.
    slider->Step();
    EXPECT_EQ(slider->currentSize.x, 30);
    slider = nullptr;
    tavik_test::RunPendingEvents();
}

TEST_F(SliderTest, CommandsAndLinksGoToTheParentAndCloseThePanelWhenAsked)
{
    CommandLog log;
    frame->Bind(wxEVT_BUTTON, &CommandLog::OnButton, &log);
    frame->Bind(wxEVT_HYPERLINK, &CommandLog::OnLink, &log);
    for (bool closeOnCommand : {true, false})
    {
        MakeSlider();
        slider->SetCloseOnCommand(closeOnCommand);
        EXPECT_EQ(slider->GetCloseOnCommand(), closeOnCommand);
        slider->Slide(true);
        WidthsUntilStill(10);
        ASSERT_EQ(slider->state, VDwxSliderPanel::Open);

        wxCommandEvent click(wxEVT_BUTTON, 4711);
        click.SetEventObject(slider->button);
        slider->button->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(log.ids, std::vector<int>{4711});
        EXPECT_EQ(slider->state, closeOnCommand ? VDwxSliderPanel::Closing : VDwxSliderPanel::Open);

        wxHyperlinkEvent link(slider, 4712, "https://example.invalid/help");
        slider->GetEventHandler()->ProcessEvent(link);
        EXPECT_EQ(log.urls, std::vector<wxString>{"https://example.invalid/help"});

        log.ids.clear();
        log.urls.clear();
        slider->Destroy();
        slider = nullptr;
    }
    frame->Unbind(wxEVT_BUTTON, &CommandLog::OnButton, &log);
    frame->Unbind(wxEVT_HYPERLINK, &CommandLog::OnLink, &log);

    // A deactivated panel closes when it closes on commands.
    MakeSlider();
    slider->Slide(true);
    WidthsUntilStill(10);
    wxActivateEvent deactivate(wxEVT_ACTIVATE, false);
    slider->OnActivate(deactivate);
    EXPECT_EQ(slider->state, VDwxSliderPanel::Closing);
}

TEST_F(SliderTest, FollowsTheAnchorOnlyWhileShownAndOnlyWhenThePlaceChanged)
{
    MakeSlider();
    frame->Move(80, 90);
    tavik_test::RunPendingEvents();
    slider->FollowAnchor();
    EXPECT_EQ(VDwxSliderPanel::lastPosition, wxPoint(0, 0)); // hidden: not moved

    slider->Slide(true);
    WidthsUntilStill(10);
    ASSERT_TRUE(slider->IsShown());
    slider->Move(0, 0);
    slider->FollowAnchor();
    const wxPoint followed = slider->GetSlidePosition();
    EXPECT_EQ(VDwxSliderPanel::lastPosition, followed);
    EXPECT_EQ(slider->GetPosition(), followed);

    // The same place again: the panel is left where it is.
    slider->Move(3, 4);
    slider->FollowAnchor();
    EXPECT_EQ(slider->GetPosition(), wxPoint(3, 4));
}

TEST_F(SliderTest, IconisingLeavesThePanelVisible)
{
    MakeSlider();
    slider->Slide(true);
    WidthsUntilStill(10);
    slider->Iconize(true);
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(slider->IsShown());
    EXPECT_FALSE(slider->IsIconized());
}

TEST_F(SliderTest, TheOpenPanelLooksRight)
{
    MakeSlider(300, 10, 100);
    slider->Slide(true);
    WidthsUntilStill(10);
    ASSERT_EQ(slider->state, VDwxSliderPanel::Open);
    EXPECT_TRUE(tavik_test::SaveScreenshot(slider, tavik_test::ScreenshotFolder() + "/SliderPanelOpen.png"));
}

// ---- Info panel ------------------------------------------------------------

TEST_F(SliderTest, TheInfoPanelStandsBesideItsParentWithItsPicture)
{
    frame->Move(60, 70);
    tavik_test::RunPendingEvents();
    auto* info = new VDwxSliderInfoPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(50, 50));
    EXPECT_TRUE(info->Setup());
    wxBitmap picture(120, 80);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(20, 120, 200)));
        dc.Clear();
    }
    info->CreateAndShow(true, picture);
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(info->GetSize(), wxSize(120, 80));
    EXPECT_TRUE(info->backgroundBitmap.IsOk());
    const wxPoint origin = frame->GetScreenPosition();
    const wxSize size = frame->GetSize();
    EXPECT_EQ(info->GetPosition(), wxPoint(origin.x + size.x + 9, origin.y + (size.y - 80) / 2));

    // An invalid picture keeps the old one.
    info->SetBackgroundBitmap(wxNullBitmap);
    EXPECT_TRUE(info->backgroundBitmap.IsOk());
    info->Destroy();
}

// ---- Header and footer -----------------------------------------------------

namespace
{
template <class W> wxImage Drawn(W* window, const wxSize& size)
{
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        window->Paint(dc, size);
    }
    return bitmap.ConvertToImage();
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
} // namespace

TEST_F(SliderTest, TheHeaderIsABandWithItsTitleAndTheFooterAPlainBand)
{
    auto* header = Add(new VDwxSliderPanelHeader(panel, wxID_ANY, wxSize(200, 30)));
    auto* footer = Add(new VDwxSliderPanelFooter(panel, wxID_ANY, wxSize(200, 10)));
    EXPECT_EQ(header->GetTitleText(), VDString("VDwxSliderPanelHeader"));

    // Without pictures in the working folder: the colours of the string files.
    const wxImage plain = Drawn(header, wxSize(200, 30));
    EXPECT_EQ(Pixel(plain, 2, 2), wxColour(0, 43, 71));
    EXPECT_EQ(Pixel(plain, 199, 29), wxColour(0, 43, 71))
        << Pixel(plain, 199, 29).GetAsString().utf8_str().data();
    // The title starts 10 pixels in: white text somewhere right of that, none left.
    bool textSeen = false;
    for (int x = 0; x < 200; ++x)
    {
        for (int y = 0; y < 30; ++y)
        {
            const wxColour c = Pixel(plain, x, y);
            if (c.Red() > 128)
            {
                EXPECT_GE(x, 10);
                textSeen = true;
            }
        }
    }
    EXPECT_TRUE(textSeen);

    header->SetTitle("");
    const wxImage empty = Drawn(header, wxSize(200, 30));
    EXPECT_EQ(Pixel(empty, 40, 15), wxColour(0, 43, 71));

    VDLanguage::Get()->AddStringText("SliderFooterBGColor =\n{\n\teng = 200 10 20\n}\n", true);
    EXPECT_EQ(Pixel(Drawn(footer, wxSize(200, 10)), 100, 5), wxColour(200, 10, 20));
}

// The parent's request for the keyboard is carried out at a later step of the timer: a control of
// the parent that has taken the keyboard by then keeps it, and the keyboard in the panel comes back
// to the parent.
TEST_F(SliderTest, TheParentTakesTheKeyboardAtTheNextStepOnlyWhereItIsNotAlready)
{
    MakeSlider();
    auto* control = new wxButton(frame, wxID_ANY, "Help");
    frame->Show();
    slider->Slide(true);
    slider->Step();
    tavik_test::RunPendingEvents();
    struct Case
    {
        const char* name;
        wxWindow* focus;
        bool staysThere;
    };
    const Case cases[] = {{"a control of the parent", control, true},
                          {"the panel's button", slider->button, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        slider->RequestOwnerFocus();
        c.focus->SetFocus();
        slider->Step();
        wxWindow* focus = wxWindow::FindFocus();
        if (c.staysThere)
            EXPECT_EQ(focus, c.focus)
                << "the focus went to " << (focus ? focus->GetName() : wxString("nothing"));
        else
            EXPECT_TRUE(focus && wxGetTopLevelParent(focus) == frame) << "the keyboard stays in the panel";
        EXPECT_FALSE(slider->parentFocusPending);
    }
}
