// The 3D colour view keeps its view across a restart: with the real stand-in library file, the
// user zooms with the mouse wheel and switches object tracking with its key; the view is closed,
// the library ends and starts again in the same configuration folder, and a new view opens as
// the old one was left.
#include <cmath>

#include <gtk/gtk.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "StandInLibraryTest.h"
#include "WxTestApp.h"
#include "view3d/GLHelper.h"
#include "view3d/VDwx3DColorPane.h"

namespace
{
class StandIn3DViewTest : public StandInLibraryTest
{
protected:
    void TearDown() override
    {
        Close();
        StandInLibraryTest::TearDown();
    }

    VDwx3DColorPane::GLHelper* Open()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "3D view", wxPoint(40, 40), wxDefaultSize);
        pane = Create3DColorPane(frame, 10695, wxSize(300, 300), (int64_t(1) << 32) + 78);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return pane->GetRenderer() != nullptr; }));
        tavik_test::RunPendingEvents();
        return pane->GetRenderer();
    }

    void Close()
    {
        if (frame)
            frame->Destroy();
        frame = nullptr;
        pane = nullptr;
        tavik_test::RunPendingEvents();
    }

    // One notch of the mouse wheel over the middle of the view, as the display server delivers it.
    void Wheel(GdkScrollDirection direction)
    {
        GdkWindow* window = gtk_widget_get_window(pane->m_widget);
        ASSERT_NE(window, nullptr);
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(window));
        event->scroll.send_event = FALSE;
        event->scroll.time = GDK_CURRENT_TIME;
        event->scroll.direction = direction;
        event->scroll.x = pane->GetSize().x / 2;
        event->scroll.y = pane->GetSize().y / 2;
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
        if (seat)
            gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gtk_main_do_event(event);
        gdk_event_free(event);
        tavik_test::RunPendingEvents();
    }

    wxFrame* frame = nullptr;
    VDwx3DColorPane* pane = nullptr;
};

TEST_F(StandIn3DViewTest, ZoomAndTrackingComeBackAfterARestart)
{
    VDwx3DColorPane::GLHelper* view = Open();
    ASSERT_NE(view, nullptr);
    const float start = view->GetZoom();
    const bool tracking = (view->GetOptions() & kGLScissorPick) != 0;
    for (int notch = 0; notch < 3; ++notch)
        Wheel(GDK_SCROLL_DOWN);
    const float zoomed = view->GetZoom();
    ASSERT_GT(std::abs(zoomed - start), 1.0f) << "the wheel zooms";
    pane->SetFocus();
    tavik_test::RunPendingEvents();
    tavik_test::PressKey(frame, 't');
    ASSERT_NE((view->GetOptions() & kGLScissorPick) != 0, tracking) << "T switches object tracking";

    // The program ends and starts again in the same configuration folder.
    Close();
    EngineAppDeInit();
    ASSERT_EQ(0, EngineAppInit("Tavik"));
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->GetZoom(), zoomed, 0.01f);
    EXPECT_NE((view->GetOptions() & kGLScissorPick) != 0, tracking);

    // A zoom the page asks for before the view is on screen wins over the kept one.
    Close();
    frame = new wxFrame(nullptr, wxID_ANY, "3D view", wxPoint(40, 40), wxDefaultSize);
    pane = Create3DColorPane(frame, 10695, wxSize(300, 300), (int64_t(1) << 32) + 79);
    pane->SetZoom(60);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 1, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return pane->GetRenderer() != nullptr; }));
    EXPECT_NEAR(pane->GetZoom(), 60.0f, 0.01f);
}
} // namespace
