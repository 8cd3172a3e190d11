// A wrapped label in a pane: its lines fit the width the sizer gives it, at every width the pane
// is given, and its height follows the lines, so that no line is cut off.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "WxTestApp.h"
#include "controls/VDwxWrappedLabel.h"

namespace
{
const char* const kText = "The gamuts overlap: each holds colours that the other lacks, & neither covers the "
                          "other.";

// The widest line of the label's text, in its font.
int WidestLine(wxStaticText* label)
{
    int widest = 0;
    for (const wxString& line : wxSplit(label->GetLabelText(), '\n', '\0'))
        widest = std::max(widest, label->GetTextExtent(line).x);
    return widest;
}

TEST(VDwxWrappedLabelTest, LinesFollowTheWidthAndTheHeightFollowsTheLines)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Wrapped", wxPoint(30, 30), wxSize(700, 300));
    wxPanel* pane = new wxPanel(frame);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxStaticText* label = new wxStaticText(pane, wxID_ANY, "-");
    column->Add(label, 0, wxEXPAND | wxALL, 5);
    column->Add(new wxStaticText(pane, wxID_ANY, "below"), 0, wxALL, 5);
    pane->SetSizer(column);
    frame->Show();
    tavik_test::WaitUntil([frame] { return frame->IsShownOnScreen(); });
    frame->Layout();
    tavik_test::RunPendingEvents();

    SetWrappedLabel(label, kText);
    int lines = 0;
    for (int width : {700, 260, 140, 500})
    {
        SCOPED_TRACE(width);
        frame->SetSize(wxSize(width, 300));
        tavik_test::WaitUntil([frame, width] { return frame->GetSize().x == width; });
        tavik_test::RunPendingEvents();
        EXPECT_LE(WidestLine(label), label->GetSize().x);
        // The label is as high as its lines, and what lies below it starts below them.
        const int shownLines = int(wxSplit(label->GetLabel(), '\n', '\0').size());
        EXPECT_GE(label->GetSize().y, shownLines * label->GetCharHeight());
        if (width < 700)
        {
            EXPECT_GT(shownLines, 1);
        }
        if (width == 140)
        {
            EXPECT_GT(shownLines, lines) << "narrower: more lines";
        }
        lines = shownLines;
        // The text is the one given: only its blanks turn into line breaks.
        wxString joined = label->GetLabelText();
        joined.Replace("\n", " ");
        EXPECT_EQ(joined, kText);
    }
    // A text put on the label by other means is wrapped from then on.
    label->SetLabel("Another text that is long enough to need a second line in this pane.");
    frame->SetSize(wxSize(200, 300));
    tavik_test::WaitUntil([frame] { return frame->GetSize().x == 200; });
    tavik_test::RunPendingEvents();
    EXPECT_LE(WidestLine(label), label->GetSize().x);
    EXPECT_GT(wxSplit(label->GetLabel(), '\n', '\0').size(), 1u);
    frame->Destroy();
    tavik_test::RunPendingEvents();
}
// A label in a pane of a scrolled area that is lower than the pane: the lines the label takes
// once it is wrapped make the area scroll further, and the pane keeps the room its rows need.
TEST(VDwxWrappedLabelTest, ALabelInAScrolledAreaMakesItScrollFurther)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Wrapped", wxPoint(30, 30), wxSize(200, 120));
    auto* area = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    wxPanel* pane = new wxPanel(area);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxStaticText* label = new wxStaticText(pane, wxID_ANY, "-");
    column->Add(label, 0, wxEXPAND | wxALL, 5);
    for (int i = 0; i < 4; ++i)
        column->Add(new wxStaticText(pane, wxID_ANY, "row"), 0, wxALL, 5);
    pane->SetSizer(column);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(pane, 1, wxEXPAND);
    area->SetSizer(inner);
    area->SetScrollRate(0, 10);
    frame->Show();
    tavik_test::WaitUntil([frame] { return frame->IsShownOnScreen(); });
    frame->Layout();
    area->FitInside();
    tavik_test::RunPendingEvents();

    SetWrappedLabel(label, kText);
    // The label wraps and the area grows on the toolkit's size events, which come when they come.
    tavik_test::WaitUntil(
        [&]
        {
            const int shown = int(wxSplit(label->GetLabel(), '\n', '\0').size());
            pane->InvalidateBestSize();
            return shown > 2 && label->GetSize().y >= shown * label->GetCharHeight() &&
                   area->GetVirtualSize().y >= pane->GetBestSize().y;
        });
    ASSERT_GT(wxSplit(label->GetLabel(), '\n', '\0').size(), 2u);
    const int lines = int(wxSplit(label->GetLabel(), '\n', '\0').size());
    EXPECT_GE(label->GetSize().y, lines * label->GetCharHeight());
    pane->InvalidateBestSize();
    EXPECT_GE(pane->GetSize().y, pane->GetBestSize().y);
    EXPECT_GE(area->GetVirtualSize().y, pane->GetBestSize().y);
    frame->Destroy();
    tavik_test::RunPendingEvents();
}
} // namespace
