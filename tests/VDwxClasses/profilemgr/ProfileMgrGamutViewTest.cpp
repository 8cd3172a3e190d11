// The 3D gamut view of the profile manager: set up for Lab points with a clamped zoom, its zoom
// followed by the slider, and the keyboard focus when the Gamut tab opens.
#include <cmath>

#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include "GLPaneFixture.h"
#include "RealWheel.h"
#include "ProfileMgrTestSupport.h"
#include "view3d/GLHelper.h"
#include "view3d/VDwx3DColorPane.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
class GamutViewTest : public ProfileMgrPageTest
{
protected:
    void SetUp() override
    {
        ProfileMgrPageTest::SetUp();
        pane = h.Find<VDwx3DColorPane>(Gamut3DPane);
        ASSERT_NE(pane, nullptr);
    }

    // Opens the Gamut tab and waits for the view's renderer.
    VDwx3DColorPane::GLHelper* ShowView()
    {
        h.Find<wxNotebook>(Tabs)->SetSelection(2);
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return pane->GetRenderer() != nullptr; }));
        return pane->GetRenderer();
    }

    int Slider() const { return h.Find<wxSlider>(ZoomSlider)->GetValue(); }

    void Mouse(wxEventType type, bool control, bool right)
    {
        wxMouseEvent event(type);
        event.SetEventObject(pane);
        event.SetId(Gamut3DPane);
        event.SetPosition(wxPoint(40, 40));
        event.m_controlDown = control;
        event.m_rightDown = right;
        pane->GetEventHandler()->ProcessEvent(event);
        tavik_test::RunPendingEvents();
    }

    // The renderers start from different point sizes; these cases are about the page's set-up
    // of the view, so they hold the fixed-function one.
    tavik_test::EnvironmentScope fixedFunction{VDwx3DColorPane::FixedFunctionSwitch, "1"};
    VDwx3DColorPane* pane = nullptr;
};

// Closes every pop-up menu once it is on screen, from inside the menu's own loop, where nothing of
// the test runs until the menu has gone: the view's context menu comes from a timer, at whatever
// step of the test the timer fires.
class MenuDismisser
{
public:
    MenuDismisser() : source(g_timeout_add(10, &MenuDismisser::Tick, this)) {}
    ~MenuDismisser() { g_source_remove(source); }
    MenuDismisser(const MenuDismisser&) = delete;
    MenuDismisser& operator=(const MenuDismisser&) = delete;

    size_t dismissed = 0;

private:
    static gboolean Tick(gpointer self)
    {
        static_cast<MenuDismisser*>(self)->dismissed += tavik_test::DismissOpenMenus();
        return G_SOURCE_CONTINUE;
    }
    guint source;
};

class ColourScalingTest : public GamutViewTest
{
protected:
    void BeforeBuild() override { h.library.Preferences["PrefsProfileManagerOptions/3DColorScaling"] = "1"; }
};
class KeptZoomTest : public GamutViewTest
{
protected:
    void BeforeBuild() override { h.library.Preferences["GLZoom"] = "65.00"; }
};
} // namespace

// The zoom the last view closed with: the slider shows it from the set-up on, and the view opens
// with it.
TEST_F(KeptZoomTest, TheSliderAndTheViewStartAtTheZoomTheLastViewClosedWith)
{
    EXPECT_EQ(Slider(), 65);
    VDwx3DColorPane::GLHelper* view = ShowView();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->GetZoom(), 65.0f, 0.01f);
    EXPECT_EQ(Slider(), 65);
}

TEST_F(GamutViewTest, TheViewShowsLabPointsOfSizeTwoWithAClampedZoomAndNoColourScaling)
{
    EXPECT_EQ(Slider(), int(std::ceil(pane->GetZoom())));
    VDwx3DColorPane::GLHelper* view = ShowView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOptions() & 0x8207u, 0x8207u);
    EXPECT_EQ(view->GetOptions() & 0x8u, 0u);
    EXPECT_EQ(view->GetColorSpace(), 0x4C616220u);
    // The view takes a point size only under a maximum, which nobody sets: the minimum holds.
    EXPECT_FLOAT_EQ(view->GetPointSize(), 1.0f);
    EXPECT_FLOAT_EQ(view->GetPointSizeStep(), 1.0f);
    EXPECT_FLOAT_EQ(view->GetMinPointSize(), 1.0f);
    pane->SetZoom(250);
    EXPECT_LE(pane->GetZoom(), 100.0f) << "the zoom is clamped";
}

TEST_F(ColourScalingTest, TheStoredPreferenceTurnsColourScalingOn)
{
    VDwx3DColorPane::GLHelper* view = ShowView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetOptions() & 0x820Fu, 0x820Fu);
}

TEST_F(GamutViewTest, TheSliderFollowsAZoomByTheMouseButNotPlainMotion)
{
    ShowView();
    pane->SetZoom(40);
    h.Find<wxSlider>(ZoomSlider)->SetValue(0);
    Mouse(wxEVT_MOTION, false, false);
    EXPECT_EQ(Slider(), 0) << "plain motion";
    Mouse(wxEVT_MOTION, true, false);
    EXPECT_EQ(Slider(), int(pane->GetZoom())) << "with Ctrl";
    h.Find<wxSlider>(ZoomSlider)->SetValue(0);
    // The right button held also brings the view's context menu a moment later, whenever the
    // event loop next runs: the user closes it again.
    MenuDismisser user;
    Mouse(wxEVT_MOTION, false, true);
    EXPECT_EQ(Slider(), int(pane->GetZoom())) << "with the right button";
    EXPECT_TRUE(
        tavik_test::WaitUntil([&] { return user.dismissed > 0 && !pane->GetMenuTimer().IsRunning(); }))
        << "the context menu came";
    h.Find<wxSlider>(ZoomSlider)->SetValue(0);
    Mouse(wxEVT_MOUSEWHEEL, false, false);
    EXPECT_GT(Slider(), 0) << "the wheel";
}

// The wheel turned for real over the view: after every step the slider shows the zoom the view
// has then, in both directions.
TEST_F(GamutViewTest, AfterEveryWheelStepTheSliderShowsTheViewsZoom)
{
    ASSERT_NE(ShowView(), nullptr);
    pane->SetZoom(50);
    tavik_test::RunPendingEvents();
    const wxPoint middle = pane->GetScreenPosition() + wxPoint(pane->GetSize().x / 2, pane->GetSize().y / 2);
    float last = pane->GetZoom();
    int changes = 0;
    for (int step : {1, 1, 1, -1, -1, -1, -1})
    {
        tavik_test::TurnWheelAt(middle, step);
        tavik_test::WaitUntil([&] { return pane->GetZoom() != last; }, 1000);
        tavik_test::RunPendingEvents();
        changes += pane->GetZoom() != last ? 1 : 0;
        last = pane->GetZoom();
        EXPECT_EQ(Slider(), int(last)) << "step " << step;
    }
    EXPECT_GE(changes, 5) << "the wheel zooms the view";
}

// The window that GTK gives the keys of its frame to: the frame's focus widget, which does not
// depend on the display making the frame active (with parallel tests on one display it may not).
bool HoldsTheFocus(wxWindow* window)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(wxGetTopLevelParent(window)->GetHandle()));
    GtkWidget* widget = window->GetHandle();
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

TEST_F(GamutViewTest, OpeningTheGamutTabFocusesTheViewAndOtherTabsDoNot)
{
    wxNotebook* tabs = h.Find<wxNotebook>(Tabs);
    tabs->SetSelection(5);
    wxWindow* notes = page->FindWindow(NotesText);
    notes->SetFocus();
    ASSERT_TRUE(tavik_test::WaitUntil([notes] { return HoldsTheFocus(notes); }));
    for (int other : {0, 1, 3, 4, 5})
    {
        wxBookCtrlEvent change(wxEVT_NOTEBOOK_PAGE_CHANGED, Tabs, other, 5);
        object.Forward3DPaneEvent(change);
        tavik_test::RunPendingEvents();
        EXPECT_TRUE(HoldsTheFocus(notes)) << other;
    }
    tabs->SetSelection(2);
    EXPECT_TRUE(tavik_test::WaitUntil([this] { return HoldsTheFocus(pane); }));
}
