// The custom button's state machine, its commands and forwarded mouse events,
// and the picture buttons' derived state pictures, placement and size.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "ErrorCode.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxCustomButton.h"

namespace
{
class ButtonTest : public WxWindowTest
{
protected:
    void SetUp() override
    {
        WxWindowTest::SetUp();
        button = Add(new VDwxCustomButton(panel, 900, "Press", wxDefaultPosition, wxSize(80, 24)));
        button->Bind(wxEVT_BUTTON,
                     [this](wxCommandEvent& event)
                     {
                         ++commands;
                         lastId = event.GetId();
                     });
        tavik_test::RunPendingEvents();
    }

    // Sends a mouse event of the type to the button as the toolkit would.
    void Mouse(wxEventType type, VDwxCustomButton* target = nullptr)
    {
        VDwxCustomButton* b = target ? target : button;
        wxMouseEvent event(type);
        event.SetEventObject(b);
        event.SetId(b->GetId());
        event.SetPosition(wxPoint(5, 5));
        b->GetEventHandler()->ProcessEvent(event);
    }

    // The queued commands run when the event loop gets to them.
    int CommandsAfterLoop()
    {
        tavik_test::RunPendingEvents();
        return commands;
    }

    VDwxCustomButton* button = nullptr;
    int commands = 0;
    int lastId = 0;
};

wxBitmap Solid(int w, int h, const wxColour& colour)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

wxColour PixelOf(const wxBitmap& bitmap, int x = 0, int y = 0)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
} // namespace

TEST_F(ButtonTest, ReleaseOverTheButtonSendsOneCommandWithItsId)
{
    Mouse(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateHover);
    Mouse(wxEVT_LEFT_DOWN);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StatePressed);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateNormal);
    // Queued, not sent from inside the mouse handler.
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(CommandsAfterLoop(), 1);
    EXPECT_EQ(lastId, 900);
}

TEST_F(ButtonTest, PressLeaveAndReleaseOutsideSendsNothing)
{
    Mouse(wxEVT_ENTER_WINDOW);
    Mouse(wxEVT_LEFT_DOWN);
    Mouse(wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateNormal);
    Mouse(wxEVT_LEFT_UP); // the release arrives without capture: state 0 ignores it
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateNormal);
    EXPECT_EQ(CommandsAfterLoop(), 0);
}

TEST_F(ButtonTest, PressOutsideThenEnterAndReleaseOverSends)
{
    Mouse(wxEVT_ENTER_WINDOW);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(CommandsAfterLoop(), 1);
}

TEST_F(ButtonTest, ADoubleClickGivesOneCommand)
{
    Mouse(wxEVT_ENTER_WINDOW);
    Mouse(wxEVT_LEFT_DOWN);
    Mouse(wxEVT_LEFT_UP);
    Mouse(wxEVT_LEFT_DCLICK);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(CommandsAfterLoop(), 1);
}

TEST_F(ButtonTest, AToggledButtonRestsPressedAndSendsOnEveryRelease)
{
    button->SetValue(1);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StatePressed);
    Mouse(wxEVT_LEFT_UP);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StatePressed);
    EXPECT_EQ(CommandsAfterLoop(), 2);
}

TEST_F(ButtonTest, EnableAndValueFollowTheStateTable)
{
    button->Enable(false);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateDisabled);
    Mouse(wxEVT_LEFT_DOWN);
    Mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateDisabled);
    EXPECT_EQ(CommandsAfterLoop(), 0);

    // SetValue overrides the disabled look until the next Enable or entry.
    button->SetValue(1);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StatePressed);
    Mouse(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateDisabled);

    // Enabling gives state 0 even with a value; entering and leaving brings the pressed look back.
    button->Enable(true);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateNormal);
    Mouse(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StateHover);
    Mouse(wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(button->GetState(), VDwxCustomButton::StatePressed);
}

TEST_F(ButtonTest, AnEmptyLabelHasNoBestSize)
{
    auto* empty = Add(new VDwxCustomButton(panel, 901));
    EXPECT_EQ(empty->GetBestSize(), wxSize(-1, -1));
}

// The label is drawn bold (in the label point size when one is set), so that
// is the font it is measured in; measured plain, its end was cut off.
TEST_F(ButtonTest, TheLabelIsMeasuredInTheFontItIsDrawnIn)
{
    const wxFont plain = button->GetFont();
    const wxFont bold = plain.Bold();
    const wxSize plainText = button->GetTextExtent("Information");
    int bw = 0, bh = 0;
    button->GetTextExtent("Information", &bw, &bh, nullptr, nullptr, &bold);
    ASSERT_GT(bw, plainText.x);

    button->SetLabel("Information");
    EXPECT_EQ(button->GetBestSize(), wxSize(bw + 4, bh + 4));
    EXPECT_EQ(button->GetSize(), wxSize(bw + 4, bh + 4));

    button->SetLabelPointSize(plain.GetPointSize() + 6);
    button->SetLabel("Information");
    wxFont sized = bold;
    sized.SetPointSize(plain.GetPointSize() + 6);
    int lw = 0, lh = 0;
    button->GetTextExtent("Information", &lw, &lh, nullptr, nullptr, &sized);
    EXPECT_EQ(button->GetBestSize(), wxSize(lw + 4, lh + 4));

    // A picture button beside its label: picture, gap and the bold label.
    auto* picture = Add(new VDwxBitmapButton(panel, 909, wxSize(16, 16), Solid(16, 16, *wxBLUE)));
    picture->SetLabel("Information");
    EXPECT_EQ(picture->GetBestSize(), wxSize(2 + 16 + 5 + bw + 2, std::max(16, bh) + 4));
}

TEST_F(ButtonTest, LabelPlacementFollowsTheFlags)
{
    wxBitmap canvas(100, 40);
    wxMemoryDC dc(canvas);
    dc.SetFont(button->GetFont());
    const wxSize text = dc.GetTextExtent("Press");
    struct Case
    {
        int style;
        wxPoint expected;
    };
    const Case cases[] = {
        {0, wxPoint(2, 2)},
        {VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER,
         wxPoint((100 - 4 - text.x + 1) / 2 + 2, (40 - 4 - text.y + 1) / 2 + 2)},
        {VDCB_LABEL_RIGHT | VDCB_LABEL_BOTTOM, wxPoint(100 - 4 - text.x + 2, 40 - 4 - text.y + 2)},
        // Centre wins over right, centre over bottom.
        {VDCB_LABEL_HCENTER | VDCB_LABEL_RIGHT | VDCB_LABEL_VCENTER | VDCB_LABEL_BOTTOM,
         wxPoint((100 - 4 - text.x + 1) / 2 + 2, (40 - 4 - text.y + 1) / 2 + 2)},
    };
    for (const Case& c : cases)
    {
        button->SetButtonStyle(c.style);
        EXPECT_EQ(button->GetLabelPosition(dc), c.expected) << "style " << c.style;
    }
}

TEST_F(ButtonTest, ForwardedEventsReachTheParentInItsCoordinates)
{
    button->SetButtonStyle(VDCB_FORWARD_MOUSE | VDCB_FORWARD_ENTER);
    std::vector<std::pair<wxEventType, wxPoint>> seen;
    panel->Bind(wxEVT_MOTION, [&](wxMouseEvent& e) { seen.push_back({e.GetEventType(), e.GetPosition()}); });
    panel->Bind(wxEVT_ENTER_WINDOW,
                [&](wxMouseEvent& e) {
                    seen.push_back({e.GetEventType(), e.GetPosition()});
                });
    Mouse(wxEVT_MOTION);
    Mouse(wxEVT_ENTER_WINDOW);
    Mouse(wxEVT_LEAVE_WINDOW); // not asked for
    tavik_test::RunPendingEvents();
    const wxPoint expected = panel->ScreenToClient(button->ClientToScreen(wxPoint(5, 5)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, wxEVT_MOTION);
    EXPECT_EQ(seen[0].second, expected);
    EXPECT_EQ(seen[1].first, wxEVT_ENTER_WINDOW);
    EXPECT_NE(expected, wxPoint(5, 5)); // the button does not sit at the panel's origin
}

// ---- Picture buttons ----------------------------------------------------------

TEST_F(ButtonTest, StatePicturesAreDerivedFromTheNormalOne)
{
    // The worked numbers: (200, 100, 0) gives pressed (150, 72, 0), grey (100, 100, 100)
    // and hover (221, 130, 0).
    auto* picture = Add(new VDwxBitmapButton(panel, 902, wxDefaultSize, Solid(1, 1, wxColour(200, 100, 0))));
    EXPECT_EQ(PixelOf(picture->GetBitmap()), wxColour(200, 100, 0));
    EXPECT_EQ(PixelOf(picture->GetBitmapPressed()), wxColour(150, 72, 0));
    EXPECT_EQ(PixelOf(picture->GetBitmapDisabled()), wxColour(100, 100, 100));
    EXPECT_EQ(PixelOf(picture->GetBitmapHover()), wxColour(221, 130, 0));
    EXPECT_EQ(VDwxBitmapButtonBase::HoverByte(0), 0);
    EXPECT_EQ(VDwxBitmapButtonBase::HoverByte(255), 255);
    EXPECT_EQ(VDwxBitmapButtonBase::HoverByte(128), 159);

    // The state decides which picture is drawn.
    Mouse(wxEVT_LEFT_DOWN, picture);
    EXPECT_EQ(PixelOf(picture->GetStateBitmap()), wxColour(150, 72, 0));
    Mouse(wxEVT_LEAVE_WINDOW, picture);
    Mouse(wxEVT_ENTER_WINDOW, picture);
    EXPECT_EQ(PixelOf(picture->GetStateBitmap()), wxColour(221, 130, 0));
    picture->Enable(false);
    EXPECT_EQ(PixelOf(picture->GetStateBitmap()), wxColour(100, 100, 100));

    // A later normal picture leaves the derived ones as they were.
    picture->SetBitmap(Solid(1, 1, wxColour(0, 0, 255)));
    EXPECT_EQ(PixelOf(picture->GetBitmapPressed()), wxColour(150, 72, 0));
}

TEST_F(ButtonTest, OnlyPicturesTooLargeForTheirPlaceAreScaled)
{
    // A picture that fits its place with the margins around it keeps its size;
    // a larger one is scaled down to the bitmap size.
    auto* small = Add(new VDwxBitmapButton(panel, 902, wxSize(24, 24), Solid(12, 12, *wxRED)));
    EXPECT_EQ(small->GetBitmap().GetSize(), wxSize(12, 12));
    EXPECT_EQ(small->GetBitmapPressed().GetSize(), wxSize(12, 12));
    auto* fitting = Add(new VDwxBitmapButton(panel, 902, wxSize(12, 12), Solid(16, 16, *wxRED)));
    EXPECT_EQ(fitting->GetBitmap().GetSize(), wxSize(16, 16));
    auto* large = Add(new VDwxBitmapButton(panel, 902, wxSize(12, 12), Solid(17, 16, *wxRED)));
    EXPECT_EQ(large->GetBitmap().GetSize(), wxSize(12, 12));
    EXPECT_EQ(large->GetBitmapDisabled().GetSize(), wxSize(12, 12));
}

TEST_F(ButtonTest, PicturesFitWithTheMargins)
{
    auto* picture = Add(new VDwxBitmapButton(panel, 903, wxSize(24, 24), Solid(24, 24, *wxRED)));
    EXPECT_EQ(picture->GetBitmap().GetSize(), wxSize(24, 24));
    EXPECT_TRUE(picture->GetBitmap().ConvertToImage().HasAlpha());
    // Without a label exactly the picture plus the margins.
    EXPECT_EQ(picture->GetBestSize(), wxSize(28, 28));
    EXPECT_EQ(picture->GetButtonStyle(), VDCB_LABEL_LEFT | VDCB_LABEL_VCENTER);

    auto* natural = Add(new VDwxBitmapButton(panel, 904, wxDefaultSize, Solid(16, 10, *wxRED)));
    EXPECT_EQ(natural->GetBitmapSize(), wxSize(16, 10));
    EXPECT_EQ(natural->GetBestSize(), wxSize(20, 14));
}

TEST_F(ButtonTest, BitmapPositionsSetTheLabelFlagsAndPlaceThePicture)
{
    auto* picture = Add(new VDwxBitmapButton(panel, 905, wxSize(16, 16), Solid(16, 16, *wxBLUE)));
    struct Case
    {
        int position;
        int flags;
        wxPoint bitmapAt; // in a 40 x 30 device context
    };
    // e = 40 - 4 - 16 = 20, g = 30 - 4 - 16 = 10.
    const Case cases[] = {
        {0, VDCB_LABEL_BOTTOM | VDCB_LABEL_HCENTER, wxPoint(2 + 10, 2)},
        {1, VDCB_LABEL_LEFT | VDCB_LABEL_VCENTER, wxPoint(2, 2 + 5)},
        {2, VDCB_LABEL_RIGHT | VDCB_LABEL_VCENTER, wxPoint(2 + 20, 2 + 5)},
        {3, VDCB_LABEL_TOP | VDCB_LABEL_HCENTER, wxPoint(2 + 10, 2 + 10)},
        {4, VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER, wxPoint(2 + 10, 2 + 5)},
    };
    wxBitmap canvas(40, 30);
    wxMemoryDC dc(canvas);
    for (const Case& c : cases)
    {
        picture->SetBitmapPosition(c.position);
        EXPECT_EQ(picture->GetButtonStyle() & 0x3f, c.flags) << "position " << c.position;
        EXPECT_EQ(picture->GetBitmapPosition(dc), c.bitmapAt) << "position " << c.position;
    }
    // Another value only stores the position and puts the picture at the margins.
    picture->SetBitmapPosition(7);
    EXPECT_EQ(picture->GetButtonStyle() & 0x3f, VDCB_LABEL_HCENTER | VDCB_LABEL_VCENTER);
    EXPECT_EQ(picture->GetBitmapPosition(dc), wxPoint(2, 2));
}

TEST_F(ButtonTest, ALabelBesideThePictureAddsTheGap)
{
    auto* picture = Add(new VDwxBitmapButton(panel, 906, wxSize(16, 16), Solid(16, 16, *wxBLUE)));
    picture->SetLabel("Label");
    int tw = 0, th = 0;
    const wxFont bold = picture->GetFont().Bold();
    picture->GetTextExtent("Label", &tw, &th, nullptr, nullptr, &bold);
    EXPECT_EQ(picture->GetBestSize(), wxSize(tw + 16 + 5 + 4, std::max(16, th) + 4));
    wxBitmap canvas(100, 30);
    wxMemoryDC dc(canvas);
    dc.SetFont(picture->GetFont());
    const wxPoint label = picture->GetLabelPosition(dc);
    EXPECT_EQ(label.x, 2 + 16 + 5);
}

TEST_F(ButtonTest, ScalingAnInvalidBitmapIsAnArgumentError)
{
    auto* picture = Add(new VDwxBitmapButton(panel, 907, wxSize(16, 16), Solid(16, 16, *wxBLUE)));
    EXPECT_EQ(ErrorCode([&] { picture->ScaleBitmap(wxNullBitmap); }), VDArgErr);
    // The setters ignore an invalid picture.
    picture->SetBitmap(wxNullBitmap);
    EXPECT_EQ(PixelOf(picture->GetBitmap()), *wxBLUE);
}

TEST_F(ButtonTest, TheStateBackgroundShowsWhilePressedOrHovered)
{
    auto* picture = Add(new VDwxBitmapButton(panel, 908, wxSize(16, 16), Solid(16, 16, *wxBLUE)));
    picture->SetButtonStyleFlag(VDCB_STATE_BACKGROUND, true);
    wxBitmap canvas(20, 20);
    {
        wxMemoryDC dc(canvas);
        Mouse(wxEVT_ENTER_WINDOW, picture);
        picture->Draw(dc);
    }
    EXPECT_EQ(PixelOf(canvas, 0, 0), wxColour(192, 192, 208)); // the margin around the picture
    EXPECT_EQ(PixelOf(canvas, 10, 10), wxColour(PixelOf(picture->GetBitmapHover())));
}

// ---- Picture buttons on the screen ------------------------------------------------

namespace
{
// A panel that paints its own background, as the theme or a banner does: the
// colour it reports is not what it shows.
class PaintedPanel : public wxPanel
{
public:
    PaintedPanel(wxWindow* parent, const wxColour& colour) : wxPanel(parent, wxID_ANY), Colour(colour)
    {
        Bind(wxEVT_PAINT,
             [this](wxPaintEvent&)
             {
                 wxPaintDC dc(this);
                 dc.SetBrush(wxBrush(Colour));
                 dc.SetPen(wxPen(Colour));
                 dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
             });
    }

private:
    wxColour Colour;
};

// A checkerboard of two colours with a transparent frame of one pixel: any
// resampling mixes the squares.
wxBitmap Checkerboard(int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const bool dark = (x + y) % 2 == 0;
            image.SetRGB(x, y, dark ? 20 : 250, dark ? 20 : 200, dark ? 160 : 40);
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            image.SetAlpha(x, y, frame ? 0 : 255);
        }
    }
    return wxBitmap(image);
}

wxColour At(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}
} // namespace

// What the picture does not cover shows the parent as it is painted, so a
// button over a painted panel or a box's frame does not show a square of
// another colour; the picture itself is drawn pixel for pixel.
TEST_F(ButtonTest, PictureButtonsShowTheirParentAndTheirPicturePixelForPixel)
{
    const wxColour painted(10, 120, 30);
    auto* back = new PaintedPanel(panel, painted);
    back->SetMinSize(wxSize(200, 60));
    sizer->Add(back, 0, wxALL, 4);
    struct Case
    {
        wxSize place;
        int picture;
        wxPoint at;
    };
    // Within a 2-pixel margin: a 16-pixel picture on a place of 12 overlaps
    // the margins, one on a place of 18 stands one pixel in.
    const Case cases[] = {{wxSize(12, 12), 16, wxPoint(10, 10)},
                          {wxSize(18, 18), 16, wxPoint(50, 10)},
                          {wxSize(16, 16), 16, wxPoint(90, 10)}};
    std::vector<VDwxBitmapButton*> buttons;
    for (const Case& c : cases)
    {
        auto* b = new VDwxBitmapButton(back, wxID_ANY, c.place, Checkerboard(c.picture));
        b->Move(c.at);
        buttons.push_back(b);
    }
    panel->Layout();
    const wxImage shown = tavik_test::CaptureWindow(frame);
    ASSERT_TRUE(shown.IsOk());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const Case& c = cases[i];
        const wxPoint origin =
            buttons[i]->GetScreenPosition() - frame->GetScreenPosition() + frame->GetClientAreaOrigin();
        EXPECT_EQ(At(shown, origin), painted) << "case " << i;
        // The picture's own pixels, centred on the place (margins of 2).
        const wxPoint picture =
            origin + wxPoint(2 + (c.place.x - c.picture) / 2, 2 + (c.place.y - c.picture) / 2);
        const wxImage source = Checkerboard(c.picture).ConvertToImage();
        for (int y = 1; y < c.picture - 1; ++y)
            for (int x = 1; x < c.picture - 1; ++x)
                ASSERT_EQ(At(shown, picture + wxPoint(x, y)), At(source, wxPoint(x, y)))
                    << "case " << i << " at " << x << "," << y;
        // Its transparent frame shows the panel.
        EXPECT_EQ(At(shown, picture), painted) << "case " << i;
    }
    tavik_test::SaveScreenshot(frame, tavik_test::ScreenshotFolder() + "/PictureButtons.png");
}
