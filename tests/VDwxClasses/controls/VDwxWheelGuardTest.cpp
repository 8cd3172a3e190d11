// The mouse wheel turned for real, both ways, over the controls of a long scrolled page: over a
// choice, a combo box, a profile list, a spin field or a slider that the user has not chosen it
// scrolls the page and leaves the value; over the control that has the focus (the keyboard in a
// part of it, as in a profile list's search field) it changes the value as the toolkit does and
// leaves the page.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

#include "RealClick.h"
#include "RealWheel.h"
#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxFilteredComboBox.h"
#include "controls/VDwxWheelGuard.h"

namespace
{
const wxString kItems[] = {"Default (D50)", "D65", "XYZ", "Other"};

class WheelGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik test", wxPoint(60, 60), wxSize(420, 300));
        page = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Room above the controls: from where they are in view the page can move both ways.
        sizer->AddSpacer(kRoomAbove);
        other = new wxButton(page, wxID_ANY, "Other");
        sizer->Add(other, 0, wxALL, 4);
        choice = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 4, kItems);
        choice->SetSelection(1);
        ownerDrawn = new VDwxChoiceCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 4, kItems);
        ownerDrawn->SetSelection(1);
        editable = new wxComboBox(page, wxID_ANY, kItems[1], wxDefaultPosition, wxSize(200, -1), 4, kItems);
        editable->SetSelection(1);
        spin = new wxSpinCtrl(page, wxID_ANY, "50", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100,
                              50);
        slider = new wxSlider(page, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(200, -1));
        profiles = new VDwxFilteredComboBox(page, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1), 4, kItems);
        profiles->SetSelection(1);
        for (wxWindow* control :
             {static_cast<wxWindow*>(choice), static_cast<wxWindow*>(ownerDrawn),
              static_cast<wxWindow*>(editable), static_cast<wxWindow*>(spin), static_cast<wxWindow*>(slider),
              static_cast<wxWindow*>(profiles)})
            sizer->Add(control, 0, wxALL, 4);
        // A long page below them.
        sizer->AddSpacer(1200);
        page->SetSizer(sizer);
        page->SetScrollRate(0, 10);
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen() && page->GetClientSize().y > 100; });
        tavik_test::RunPendingEvents();
    }

    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Where each case starts: the controls in view at the top, the page able to move both ways.
    static constexpr int kRoomAbove = 400;
    static constexpr int kStart = kRoomAbove / 10;

    int PageTop() const
    {
        int x = 0;
        int y = 0;
        page->GetViewStart(&x, &y);
        return y;
    }

    // Where the pointer goes on a control: its middle, or its right end where the arrows and
    // the drop-down button are.
    static wxPoint Spot(wxWindow* control, bool rightEnd)
    {
        const wxSize size = control->GetSize();
        return control->GetScreenPosition() + wxPoint(rightEnd ? size.x - 6 : size.x / 2, size.y / 2);
    }

public:
    VDwxWheelGuard guard;
    wxFrame* frame = nullptr;
    wxScrolledWindow* page = nullptr;
    wxButton* other = nullptr;
    wxChoice* choice = nullptr;
    VDwxChoiceCtrl* ownerDrawn = nullptr;
    wxComboBox* editable = nullptr;
    wxSpinCtrl* spin = nullptr;
    wxSlider* slider = nullptr;
    VDwxFilteredComboBox* profiles = nullptr;
};

struct Control
{
    const char* name;
    std::function<wxWindow*(WheelGuardTest&)> window;
    std::function<int(WheelGuardTest&)> value;
};
} // namespace

class WheelGuardCases : public WheelGuardTest
{
protected:
    std::vector<Control> Controls()
    {
        return {
            {"choice", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.choice); },
             [](WheelGuardTest& t) { return t.choice->GetSelection(); }},
            {"owner-drawn choice", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.ownerDrawn); },
             [](WheelGuardTest& t) { return t.ownerDrawn->GetSelection(); }},
            {"combo box", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.editable); },
             [](WheelGuardTest& t) { return t.editable->GetSelection(); }},
            {"spin field", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.spin); },
             [](WheelGuardTest& t) { return t.spin->GetValue(); }},
            {"slider", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.slider); },
             [](WheelGuardTest& t) { return t.slider->GetValue(); }},
            {"profile list", [](WheelGuardTest& t) { return static_cast<wxWindow*>(t.profiles); },
             [](WheelGuardTest& t) { return t.profiles->GetIndex(); }},
        };
    }
};

// Each way from the middle: a turn away from the user moves the page up, towards the user down.
TEST_F(WheelGuardCases, TheWheelOverAControlWithoutTheFocusScrollsThePageAndLeavesTheValue)
{
    for (const Control& c : Controls())
    {
        for (bool rightEnd : {false, true})
        {
            for (int notches : {1, -1})
            {
                SCOPED_TRACE(std::string(c.name) + (rightEnd ? ", at its right end" : ", in its middle") +
                             (notches > 0 ? ", turned up" : ", turned down"));
                other->SetFocus();
                page->Scroll(0, kStart);
                tavik_test::RunPendingEvents();
                ASSERT_EQ(PageTop(), kStart);
                wxWindow* control = c.window(*this);
                const int before = c.value(*this);
                tavik_test::TurnWheelAt(Spot(control, rightEnd), notches);
                if (notches > 0)
                {
                    EXPECT_TRUE(tavik_test::WaitUntil([this] { return PageTop() < kStart; }, 1000))
                        << "the page scrolls up; it is at " << PageTop();
                }
                else
                {
                    EXPECT_TRUE(tavik_test::WaitUntil([this] { return PageTop() > kStart; }, 1000))
                        << "the page scrolls down; it is at " << PageTop();
                }
                EXPECT_EQ(c.value(*this), before) << "the value stays";
            }
        }
    }
}

// Over the focused control's arrows the value changes and the page stays; over a profile list's
// search field as well, where the keyboard is in a part of the control.
TEST_F(WheelGuardCases, TheWheelOverTheFocusedControlChangesItsValueAndNotThePage)
{
    for (const Control& c : Controls())
    {
        for (bool rightEnd : {false, true})
        {
            for (int notches : {1, -1})
            {
                if (!rightEnd && c.window(*this) != profiles)
                    continue;
                SCOPED_TRACE(std::string(c.name) + (rightEnd ? ", at its right end" : ", in its middle") +
                             (notches > 0 ? ", turned up" : ", turned down"));
                page->Scroll(0, kStart);
                tavik_test::RunPendingEvents();
                wxWindow* control = c.window(*this);
                // The profile list's keyboard goes into its search field with a click there (the
                // toolkit names the list itself as the window with the focus).
                if (control == profiles)
                    tavik_test::ClickAt(Spot(control, false));
                else
                    control->SetFocus();
                ASSERT_TRUE(tavik_test::WaitUntil(
                    [control]
                    {
                        const wxWindow* focus = wxWindow::FindFocus();
                        return focus &&
                               (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
                    }))
                    << "the focus does not arrive";
                const int before = c.value(*this);
                tavik_test::TurnWheelAt(Spot(control, rightEnd), notches);
                if (rightEnd)
                {
                    EXPECT_TRUE(tavik_test::WaitUntil([&] { return c.value(*this) != before; }, 1000))
                        << "the chosen control takes the wheel";
                }
                else
                {
                    tavik_test::RunPendingEvents();
                }
                EXPECT_EQ(PageTop(), kStart);
            }
        }
    }
}
