// A page switch of the main window lays out and fits only what changed: a page that changed
// while another was shown gets its layout and its scrolled extent when it is shown again, an
// unchanged page is shown as it was laid out, and texts added to the string database show on
// the next switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "FakeAppLib.h"
#include "LayoutTestSupport.h"
#include "MainWindowTestSupport.h"
#include "VDLanguage.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxTavik3Dlg.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "WxTestApp.h"

using tavik_test::FakeAppLib;

namespace
{
constexpr int kFirstLinearisationPage = 16;
constexpr int kSecondLinearisationPage = 17;

// Every window on the page with where it lies.
std::vector<std::pair<wxWindow*, wxRect>> Placement(wxWindow* page)
{
    std::vector<std::pair<wxWindow*, wxRect>> placed;
    std::function<void(wxWindow*)> visit = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            placed.emplace_back(child, child->GetRect());
            visit(child);
        }
    };
    visit(page);
    return placed;
}

// The page lies as a layout of it now would place it.
::testing::AssertionResult LaidOutAsItIs(wxWindow* page)
{
    const auto before = Placement(page);
    page->Layout();
    const auto after = Placement(page);
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].second != after[i].second)
            return ::testing::AssertionFailure()
                   << "window " << before[i].first->GetId() << " moves from (" << before[i].second.x << ","
                   << before[i].second.y << " " << before[i].second.width << "x" << before[i].second.height
                   << ") to (" << after[i].second.x << "," << after[i].second.y << " "
                   << after[i].second.width << "x" << after[i].second.height << ")";
    return ::testing::AssertionSuccess();
}

// The first shown static text on the page that its own sizer places.
wxStaticText* FirstLabel(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child);
            label && label->IsShown() && label->GetContainingSizer())
            return label;
        if (wxStaticText* label = FirstLabel(child))
            return label;
    }
    return nullptr;
}

class MainWindowPageSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Install();
        library.ServePreferences();
        frame = new VDwxTavik3Dlg(nullptr, 0, "Tavik", true);
        frame->Show();
        tavik_test::WaitUntil([this] { return frame->IsShownOnScreen(); });
        Show(kFirstLinearisationPage);
        Show(kSecondLinearisationPage);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    void Show(int page)
    {
        frame->ShowPage(page, 0);
        tavik_test::RunPendingEvents();
    }
    wxWindow* Page(int page) const { return frame->GetBook()->GetPage(size_t(page)); }

    layout_test::InProgramFolder folder;
    main_window_test::ProgramStrings strings;
    FakeAppLib library;
    wxWeakRef<VDwxTavik3Dlg> frame;
};

// Whatever changed on a page while another page was shown, the page is laid out for it when it
// is shown again, and the scrolled area holds all of it.
TEST_F(MainWindowPageSwitchTest, APageChangedWhileHiddenIsLaidOutAndFittedWhenShownAgain)
{
    wxWindow* page = Page(kFirstLinearisationPage);
    wxStaticText* label = FirstLabel(page);
    ASSERT_NE(label, nullptr);
    const wxString text = label->GetLabel();
    wxWeakRef<wxPanel> extra;

    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a label given a long text", [&] { label->SetLabel(wxString('W', 240)); }},
        {"the label given its text again", [&] { label->SetLabel(text); }},
        // The page's size asked after the change, as a layout of the whole window asks it: the
        // toolkit's cached size is then new again, and the page changed all the same.
        {"a label given a long text, then the page measured",
         [&]
         {
             label->SetLabel(wxString('M', 200));
             page->GetBestSize();
         }},
        {"the label given its text again, then the page measured",
         [&]
         {
             label->SetLabel(text);
             page->GetBestSize();
         }},
        {"a label given a large minimum", [&] { label->SetMinSize(wxSize(1900, 900)); }},
        {"the minimum taken back", [&] { label->SetMinSize(wxDefaultSize); }},
        {"a label hidden", [&] { label->Hide(); }},
        {"the label shown again", [&] { label->Show(); }},
        {"a pane added",
         [&]
         {
             extra = new wxPanel(page);
             extra->SetMinSize(wxSize(2100, 1300));
             page->GetSizer()->Add(extra.get());
         }},
        {"the pane removed", [&] { extra->Destroy(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Show(kSecondLinearisationPage);
        c.change();
        Show(kFirstLinearisationPage);
        EXPECT_TRUE(LaidOutAsItIs(page));
        // The area scrolls as far as the page needs, and no further.
        const wxSize needed = page->GetBestSize();
        wxSize fitted = needed;
        fitted.IncTo(frame->GetPageArea()->GetClientSize());
        EXPECT_EQ(frame->GetPageArea()->GetVirtualSize(), fitted);
        EXPECT_EQ(page->GetSize(), frame->GetBook()->GetSize());
    }
}

// A page shown again with nothing on it changed, at the size it had, is not laid out anew: a
// window the test moved stays where it was put.
TEST_F(MainWindowPageSwitchTest, AnUnchangedPageIsShownAsItWasLaidOut)
{
    wxWindow* page = Page(kFirstLinearisationPage);
    wxStaticText* label = FirstLabel(page);
    ASSERT_NE(label, nullptr);
    Show(kFirstLinearisationPage);
    const wxRect placed = label->GetRect();
    Show(kSecondLinearisationPage);
    label->Move(placed.GetPosition() + wxPoint(7, 5));
    Show(kFirstLinearisationPage);
    EXPECT_EQ(label->GetPosition(), placed.GetPosition() + wxPoint(7, 5));
    // Once something on it changes, the page is laid out again.
    Show(kSecondLinearisationPage);
    label->SetLabel(label->GetLabel() + " and more");
    Show(kFirstLinearisationPage);
    EXPECT_TRUE(LaidOutAsItIs(page));
}

// A window that counts how often its minimum size is read: a layout of the page reads it, and so
// does a look over the page's windows for what changed.
class CountingWindow : public wxWindow
{
public:
    explicit CountingWindow(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
    wxSize GetMinSize() const override
    {
        ++reads;
        return wxWindow::GetMinSize();
    }
    mutable int reads = 0;
};

// Going back to a page on which nothing changed costs nothing per window on it: the page is
// neither laid out nor looked over. The windows that a page switch itself shows and hides (the
// pages) are no change on them.
TEST_F(MainWindowPageSwitchTest, ShowingAnUnchangedPageAgainReadsNoneOfItsWindows)
{
    wxWindow* page = Page(kFirstLinearisationPage);
    auto* counter = new CountingWindow(page);
    counter->SetMinSize(wxSize(12, 12));
    page->GetSizer()->Add(counter);
    Show(kFirstLinearisationPage);
    Show(kSecondLinearisationPage);
    Show(kFirstLinearisationPage);
    ASSERT_EQ(counter->GetSize(), wxSize(12, 12));

    counter->reads = 0;
    for (int round = 0; round < 3; ++round)
    {
        Show(kSecondLinearisationPage);
        Show(kFirstLinearisationPage);
    }
    EXPECT_EQ(counter->reads, 0);

    // A window hidden and shown again on the other page while this one is shown leaves this one
    // alone too; one hidden on this page has it read again.
    wxStaticText* other = FirstLabel(Page(kSecondLinearisationPage));
    ASSERT_NE(other, nullptr);
    other->Hide();
    other->Show();
    Show(kSecondLinearisationPage);
    Show(kFirstLinearisationPage);
    EXPECT_EQ(counter->reads, 0);
    Show(kSecondLinearisationPage);
    wxStaticText* label = FirstLabel(page);
    ASSERT_NE(label, nullptr);
    label->Hide();
    Show(kFirstLinearisationPage);
    EXPECT_GT(counter->reads, 0);
    EXPECT_TRUE(LaidOutAsItIs(page));
}

// A page whose room grew while the page area kept its size is laid out and fitted again when it
// is shown: nothing on it changed, but it no longer lies as the area places it.
TEST_F(MainWindowPageSwitchTest, APageThatGrewInAnAreaOfTheSameSizeIsLaidOutAgain)
{
    wxWindow* page = Page(kFirstLinearisationPage);
    wxStaticText* label = FirstLabel(page);
    ASSERT_NE(label, nullptr);
    Show(kFirstLinearisationPage);
    const wxSize fitted = page->GetSize();
    const wxRect placed = label->GetRect();
    const wxSize area = frame->GetPageArea()->GetSize();
    Show(kSecondLinearisationPage);
    wxWindow* book = frame->GetBook();
    book->SetSize(book->GetSize() + wxSize(0, 120));
    label->Move(placed.GetPosition() + wxPoint(7, 5));
    Show(kFirstLinearisationPage);
    ASSERT_EQ(frame->GetPageArea()->GetSize(), area);
    EXPECT_EQ(label->GetRect(), placed);
    EXPECT_EQ(page->GetSize(), fitted);
    EXPECT_TRUE(LaidOutAsItIs(page));
}

// Texts added to the string database while the window runs show with the next switch: on the
// status row's buttons and in the banner, which otherwise keep what they read before.
TEST_F(MainWindowPageSwitchTest, TextsAddedWhileTheWindowRunsShowWithTheNextSwitch)
{
    Show(kFirstLinearisationPage);
    VDLanguage::Get()->AddStringText("NextButton =\n{\n\teng = Onward\n}\n"
                                     "BackButton =\n{\n\teng = Backward\n}\n"
                                     "MenuLIN =\n{\n\teng = Straight lines\n}\n",
                                     true);
    Show(kSecondLinearisationPage);
    auto* next = dynamic_cast<wxButton*>(frame->FindWindow(MainIds::NextButton));
    auto* back = dynamic_cast<wxButton*>(frame->FindWindow(MainIds::BackButton));
    auto* banner = dynamic_cast<VDwxBannerTopPane*>(frame->FindWindow(MainIds::TopBanner));
    ASSERT_TRUE(next && back && banner);
    EXPECT_EQ(next->GetLabel(), "Onward");
    EXPECT_EQ(back->GetLabel(), "Backward");
    EXPECT_EQ(banner->workflowTitle, "Straight lines");
}
} // namespace
