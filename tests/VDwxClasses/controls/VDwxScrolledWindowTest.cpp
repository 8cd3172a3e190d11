// A scrolled page area squeezed below the room its bars need, as a main window dragged very small
// or one on its way to its size while it is made gives it: the toolkit prints nothing, and the
// bars come back when the area is large enough again.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "ScrollBar.h"
#include "ToolkitConsole.h"
#include "WxTestApp.h"
#include "controls/VDwxScrolledWindow.h"

namespace
{
struct Squeeze
{
    const char* what;
    int width;
    int height;
};

void PrintTo(const Squeeze& squeeze, std::ostream* os)
{
    *os << squeeze.what << " " << squeeze.width << " x " << squeeze.height;
}

// Each below the length of one bar's arrows and smallest slider in one direction or both.
const Squeeze kSqueezes[] = {
    {"low", 300, 30},
    {"narrow", 30, 300},
    {"tiny", 12, 12},
    {"a bar's thickness", 300, 16},
};

class ScrolledWindowSqueezeTest : public ::testing::TestWithParam<Squeeze>
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Tavik test", wxPoint(60, 60), wxSize(500, 400));
        area = new VDwxScrolledWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300),
                                      wxHSCROLL | wxVSCROLL | wxBORDER_NONE);
        area->ShowClassicScrollBars();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Content larger than the area both ways: both bars show.
        sizer->Add(new wxPanel(area, wxID_ANY, wxDefaultPosition, wxSize(900, 900)));
        area->SetSizer(sizer);
        area->SetScrollRate(10, 10);
        frame->Show();
        tavik_test::RunPendingEvents();
    }

    void TearDown() override
    {
        frame->Destroy();
        tavik_test::RunPendingEvents();
    }

    // Whether the toolkit shows the area's bar of the orientation.
    bool BarShown(wxOrientation orientation) const
    {
        GtkRange* bar = tavik_test::ScrollBarOf(area, orientation);
        return bar && gtk_widget_get_child_visible(GTK_WIDGET(bar)) && gtk_widget_get_mapped(GTK_WIDGET(bar));
    }

    wxFrame* frame = nullptr;
    VDwxScrolledWindow* area = nullptr;
};

TEST_P(ScrolledWindowSqueezeTest, PrintsNothingAndShowsItsBarsAgainWhenLargeEnough)
{
    ASSERT_TRUE(tavik_test::WaitUntil([&] { return BarShown(wxVERTICAL) && BarShown(wxHORIZONTAL); }));
    const Squeeze squeeze = GetParam();
    {
        tavik_test::ConsoleCapture console;
        // As the frame's sizer places it.
        area->SetSize(0, 0, squeeze.width, squeeze.height);
        tavik_test::RunPendingEvents();
        area->SetSize(0, 0, 400, 300);
        tavik_test::RunPendingEvents();
        EXPECT_EQ(console.Lines(), std::vector<std::string>{}) << squeeze.what;
    }
    // The toolkit lays the bars out again on its next frame.
    EXPECT_TRUE(tavik_test::WaitUntil([&] { return BarShown(wxVERTICAL) && BarShown(wxHORIZONTAL); }))
        << squeeze.what;
    // The content still scrolls.
    area->Scroll(0, 20);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(area->GetViewStart().y, 20) << squeeze.what;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScrolledWindowSqueezeTest, ::testing::ValuesIn(kSqueezes),
                         [](const ::testing::TestParamInfo<Squeeze>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });
} // namespace
