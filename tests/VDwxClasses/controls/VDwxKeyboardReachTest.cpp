// The control that has the keyboard stays where the user sees it when a layout that comes after
// the focus (a deferred one, late on a busy machine) moves it out of view; the user's own
// scrolling away from it stays as the user left it.
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "RealKey.h"
#include "ScrollBar.h"
#include "WxTestApp.h"
#include "controls/VDwxKeyboardReach.h"
#include "controls/VDwxScrolledWindow.h"


namespace
{
class KeyboardReachTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik test", wxPoint(60, 60), wxSize(420, 300));
        page = new VDwxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxTAB_TRAVERSAL);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        first = new wxButton(page, wxID_ANY, "First");
        sizer->Add(first, 0, wxALL, 4);
        // Room that a later layout gives to what stands above the group (a text that wraps
        // to more lines, say).
        above = sizer->Add(kRoom, kRoom);
        group = new wxPanel(page);
        auto* inGroup = new wxBoxSizer(wxVERTICAL);
        groupRoom = inGroup->Add(kRoom, kRoom);
        target = new wxButton(group, wxID_ANY, "Target");
        inGroup->Add(target, 0, wxALL, 4);
        group->SetSizer(inGroup);
        sizer->Add(group, 0, wxEXPAND);
        sizer->AddSpacer(kLong);
        page->SetSizer(sizer);
        page->SetScrollRate(0, 10);
        VDwxKeyboardReach::Install(frame);
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen() && page->GetClientSize().y > 100; });
        tavik_test::RunPendingEvents();
        ASSERT_TRUE(tavik_test::Activate(frame)) << "the window never became active";
    }

    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Whether the whole control lies inside the page's visible room.
    bool InView(wxWindow* control) const
    {
        const wxRect room(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        return room.Contains(control->GetScreenRect());
    }

    int PageTop() const
    {
        int x = 0;
        int y = 0;
        page->GetViewStart(&x, &y);
        return y;
    }

    // Tab from the first button to the target, as the user moves the keyboard.
    ::testing::AssertionResult TabToTarget()
    {
        first->SetFocus();
        tavik_test::RunPendingEvents();
        for (int i = 0; i < 4 && wxWindow::FindFocus() != target; ++i)
        {
            const wxWindow* was = wxWindow::FindFocus();
            tavik_test::PressOnKeyboard(XK_Tab);
            tavik_test::WaitUntil([was] { return wxWindow::FindFocus() != was; });
        }
        if (wxWindow::FindFocus() != target)
            return ::testing::AssertionFailure() << "Tab did not reach the target";
        if (!tavik_test::WaitUntil([this] { return InView(target); }))
            return ::testing::AssertionFailure() << "the target taken by Tab is not in view";
        return ::testing::AssertionSuccess();
    }

    static constexpr int kRoom = 40;
    static constexpr int kLong = 1200;
    wxFrame* frame = nullptr;
    VDwxScrolledWindow* page = nullptr;
    wxButton* first = nullptr;
    wxPanel* group = nullptr;
    wxButton* target = nullptr;
    wxSizerItem* above = nullptr;
    wxSizerItem* groupRoom = nullptr;
};

// A layout after the focus moves the control far below the room, by moving the panel that holds
// it or the control inside its panel, and lays out only what changed, as a deferred layout does;
// nothing else is asked to keep the focus in view. Once the layout is done the control is seen.
TEST_F(KeyboardReachTest, AControlMovedOutOfViewByALaterLayoutComesBackIntoView)
{
    const struct
    {
        const char* what;
        bool inGroup;
    } cases[] = {{"the panel that holds the control moves", false}, {"the control moves in its panel", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        above->AssignSpacer(kRoom, kRoom);
        groupRoom->AssignSpacer(kRoom, kRoom);
        page->Layout();
        page->FitInside();
        page->Scroll(0, 0);
        tavik_test::RunPendingEvents();
        ASSERT_TRUE(TabToTarget());
        const int far = 3 * page->GetClientSize().y;
        if (c.inGroup)
        {
            groupRoom->AssignSpacer(kRoom, far);
            group->InvalidateBestSize();
            page->Layout();
            group->Layout();
        }
        else
        {
            above->AssignSpacer(kRoom, far);
            page->Layout();
        }
        page->FitInside();
        // The toolkit may still show the control at its old place for a moment: only a page
        // scrolled down to the control's new place shows it.
        EXPECT_TRUE(tavik_test::WaitUntil([this] { return PageTop() > 0 && InView(target); }))
            << "the focused control stays out of view at " << target->GetScreenPosition().y << ", the page at "
            << PageTop();
    }
}

// The user scrolls away from the control that has the keyboard: the page stays where it was
// scrolled to, also when a later layout leaves the control where it was.
TEST_F(KeyboardReachTest, ScrollingAwayFromTheFocusedControlStays)
{
    ASSERT_TRUE(TabToTarget());
    above->AssignSpacer(kRoom, 3 * page->GetClientSize().y);
    page->Layout();
    page->FitInside();
    ASSERT_TRUE(tavik_test::WaitUntil([this] { return PageTop() > 0 && InView(target); }));
    // As the scroll bar moves the page to its top.
    page->Scroll(0, 0);
    tavik_test::RunPendingEvents();
    page->Layout();
    EXPECT_FALSE(tavik_test::WaitUntil([this] { return PageTop() != 0; }, 300))
        << "the page went back to the focused control";
    EXPECT_EQ(wxWindow::FindFocus(), target);
}
// A layout moves the focused control down, and before the toolkit has placed it anew (late on a
// busy machine) the user drags the scroll bar to the page's end: the page stays at the end. The
// layout came before the scroll; bringing the control back would undo what the user just did.
TEST_F(KeyboardReachTest, ALayoutPlacedOnlyAfterTheUserScrollsLeavesThePageWhereTheUserScrolledIt)
{
    ASSERT_TRUE(TabToTarget());
    above->AssignSpacer(kRoom, 3 * page->GetClientSize().y);
    page->Layout();
    page->FitInside();
    // Nothing of the toolkit has run since the layout: the control's new place comes after.
    ASSERT_TRUE(tavik_test::DragScrollBarToTheEnd(page));
    const int end = PageTop();
    ASSERT_GT(end, 0) << "the scroll bar did not move the page";
    tavik_test::RunPendingEvents();
    EXPECT_FALSE(tavik_test::WaitUntil([this, end] { return PageTop() != end; }, 300))
        << "the page went back to the focused control, from " << end << " to " << PageTop();
    EXPECT_FALSE(InView(target));
    EXPECT_EQ(wxWindow::FindFocus(), target);
}
} // namespace
