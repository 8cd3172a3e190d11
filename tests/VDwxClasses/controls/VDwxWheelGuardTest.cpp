// The mouse wheel turned for real over the controls of a long scrolled page: over a choice, a
// combo box, a spin field or a slider that the user has not chosen it scrolls the page and leaves
// the value; over the control that has the focus it changes the value as the toolkit does.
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

#include "RealWheel.h"
#include "WxTestApp.h"
#include "controls/VDwxComboBox.h"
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
        other = new wxButton(page, wxID_ANY, "Other");
        sizer->Add(other, 0, wxALL, 4);
        choice = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 4, kItems);
        choice->SetSelection(0);
        ownerDrawn = new VDwxChoiceCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 4, kItems);
        ownerDrawn->SetSelection(0);
        editable = new wxComboBox(page, wxID_ANY, kItems[0], wxDefaultPosition, wxSize(200, -1), 4, kItems);
        editable->SetSelection(0);
        spin = new wxSpinCtrl(page, wxID_ANY, "50", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100,
                              50);
        slider = new wxSlider(page, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(200, -1));
        for (wxWindow* control :
             {static_cast<wxWindow*>(choice), static_cast<wxWindow*>(ownerDrawn),
              static_cast<wxWindow*>(editable), static_cast<wxWindow*>(spin), static_cast<wxWindow*>(slider)})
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
        };
    }
};

TEST_F(WheelGuardCases, TheWheelOverAControlWithoutTheFocusScrollsThePageAndLeavesTheValue)
{
    for (const Control& c : Controls())
    {
        for (bool rightEnd : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (rightEnd ? ", at its right end" : ", in its middle"));
            other->SetFocus();
            page->Scroll(0, 0);
            tavik_test::RunPendingEvents();
            ASSERT_EQ(PageTop(), 0);
            wxWindow* control = c.window(*this);
            const int before = c.value(*this);
            tavik_test::TurnWheelAt(Spot(control, rightEnd), -1);
            EXPECT_TRUE(tavik_test::WaitUntil([this] { return PageTop() > 0; }, 1000)) << "the page scrolls";
            EXPECT_EQ(c.value(*this), before) << "the value stays";
        }
    }
}

TEST_F(WheelGuardCases, TheWheelOverTheFocusedControlChangesItsValueAndNotThePage)
{
    for (const Control& c : Controls())
    {
        SCOPED_TRACE(c.name);
        page->Scroll(0, 0);
        wxWindow* control = c.window(*this);
        control->SetFocus();
        ASSERT_TRUE(tavik_test::WaitUntil(
            [control]
            {
                const wxWindow* focus = wxWindow::FindFocus();
                return focus && (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
            }))
            << "the focus does not arrive";
        const int before = c.value(*this);
        tavik_test::TurnWheelAt(Spot(control, true), -1);
        EXPECT_TRUE(tavik_test::WaitUntil([&] { return c.value(*this) != before; }, 1000))
            << "the chosen control takes the wheel";
        EXPECT_EQ(PageTop(), 0);
    }
}
