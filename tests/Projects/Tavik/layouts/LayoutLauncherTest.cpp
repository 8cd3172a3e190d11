// The workflow launcher of the home button's slide panel, and the splash dialog's body.
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "controls/VDwxBitmapButton.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"

using layout_test::AssertReports;
using layout_test::LayoutPageTest;

namespace
{
// The slide panel is a frame of its own; it creates the group headers, the footer and the
// shadow strip before its layout runs.
class LauncherLayoutTest : public LayoutPageTest
{
protected:
    void TearDown() override
    {
        for (wxTopLevelWindow* window : m_windows)
            window->Destroy();
        LayoutPageTest::TearDown();
    }

    wxFrame* NewSlidePanel(bool withStrips = true)
    {
        wxFrame* panel = new wxFrame(nullptr, wxID_ANY, "", wxPoint(40, 40), wxSize(200, 200),
                                     wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        panel->SetBackgroundColour(wxColour(240, 240, 240));
        m_windows.push_back(panel);
        if (withStrips)
        {
            const wxColour banner(0, 43, 71);
            for (int id : {LauncherIds::PrinterHeader, LauncherIds::DeviceLinkHeader, LauncherIds::ToolsHeader})
                Strip(panel, id, wxSize(-1, 26), banner);
            Strip(panel, LauncherIds::Footer, wxSize(-1, 24), banner);
            Strip(panel, LauncherIds::Shadow, wxSize(8, -1), wxColour(200, 200, 200));
        }
        return panel;
    }

    template <class T> T* Track(T* window)
    {
        m_windows.push_back(window);
        return window;
    }

    void ScreenshotOf(wxWindow* window, const char* name)
    {
        window->Show();
        tavik_test::RunPendingEvents();
        const wxString path = tavik_test::ScreenshotFolder() + "/Layout" + name + ".png";
        EXPECT_TRUE(tavik_test::SaveScreenshot(window, path)) << path;
    }

private:
    static void Strip(wxWindow* parent, int id, const wxSize& size, const wxColour& colour)
    {
        wxPanel* strip = new wxPanel(parent, id, wxDefaultPosition, size);
        strip->SetMinSize(size);
        strip->SetBackgroundColour(colour);
    }

    std::vector<wxTopLevelWindow*> m_windows;
};

struct Tile
{
    int button;
    const char* picture;
    int caption;
    const char* text;
};

const Tile kTiles[] = {
    {LauncherIds::NewPrinterProfileButton, "Printer.png", LauncherIds::NewPrinterProfileCaption,
     "New Printer Profile"},
    {LauncherIds::UpdateProfileButton, "Printer.png", LauncherIds::UpdateProfileCaption, "Update Profile"},
    {LauncherIds::DeviceLinkButton, "DeviceLink.png", LauncherIds::DeviceLinkCaption, "DeviceLink"},
    {LauncherIds::EditingButton, "EditLink.png", LauncherIds::EditingCaption, "Editing"},
    {LauncherIds::SaveInkButton, "SaveInk.png", LauncherIds::SaveInkCaption, "SaveInk"},
    {LauncherIds::IterationButton, "DLOptimize.png", LauncherIds::IterationCaption, "Iteration"},
    {LauncherIds::LinearizationButton, "DLLinearize.png", LauncherIds::LinearizationCaption, "Linearization"},
    {LauncherIds::RecalculateButton, "Recalculate.png", LauncherIds::RecalculateCaption, "Recalculate"},
    {LauncherIds::ColorMatchButton, "ColorMatch.png", LauncherIds::ColorMatchCaption, "ColorMatch"},
    {LauncherIds::ProfileManagerButton, "ProfileMgr.png", LauncherIds::ProfileManagerCaption, "Profilemanager"},
    {LauncherIds::BatchButton, "Batch.png", LauncherIds::BatchCaption, "Batch Profiling"},
};
} // namespace

// Both flags as the slide panel passes them: the root becomes the panel's sizer and the panel
// takes the sizer's minimum size. Eleven tiles: a picture button over a centred caption.
TEST_F(LauncherLayoutTest, BuildsTheTilesIntoThePanelAndFitsIt)
{
    wxFrame* panel = NewSlidePanel();
    wxSizer* top = TavikSliderDialogFunc(panel, true, true);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(panel->GetSizer(), top);
    EXPECT_EQ(panel->GetMinClientSize(), top->GetMinSize());
    EXPECT_EQ(panel->GetClientSize(), top->GetMinSize());
    for (int id : {LauncherIds::PrinterHeader, LauncherIds::DeviceLinkHeader, LauncherIds::ToolsHeader,
                   LauncherIds::Footer, LauncherIds::Shadow})
    {
        EXPECT_TRUE(recorder.WithId(id).empty()) << id; // fetched, never created
        EXPECT_NE(top->GetItem(panel->FindWindow(id), true), nullptr) << id;
    }

    for (const Tile& t : kTiles)
    {
        SCOPED_TRACE(t.text);
        ExpectWindows({{t.button, "VDwxBitmapButton"}, {t.caption, "wxStaticText"}}, panel);
        const layout_test::Created* button = recorder.One(t.button);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->row.picture, t.picture);
        EXPECT_EQ(static_cast<VDwxBitmapButton*>(button->window)->GetBitmapSize(), wxSize(48, 48));
        wxStaticText* caption = Find<wxStaticText>(t.caption, panel);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetLabel(), t.text);
        EXPECT_EQ(caption->GetName(), "staticText");
        EXPECT_TRUE(caption->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
        // The caption stands under its button, centred on it.
        const wxRect b = button->window->GetRect(), c = caption->GetRect();
        EXPECT_GE(c.y, b.GetBottom());
        EXPECT_NEAR(c.x + c.width / 2, b.x + b.width / 2, 1);
    }
    // The workflow pictures come later; a stand-in picture shows where they sit.
    wxBitmap standIn;
    {
        layout_test::InProgramFolder folder;
        standIn = wxBitmap(wxImage("HelpBtn.png", wxBITMAP_TYPE_PNG));
    }
    for (const Tile& t : kTiles)
        static_cast<VDwxBitmapButton*>(panel->FindWindow(t.button))->SetBitmap(standIn);
    layout_test::ExpectTextsFit(panel);
    ScreenshotOf(panel, "Launcher");
}

// The printer group is one line of two tiles, the device-link group two lines of three and
// the tools group one line of three, the groups one under the other below their headers.
TEST_F(LauncherLayoutTest, GroupsLayTheirTilesOutInLines)
{
    wxFrame* panel = NewSlidePanel();
    TavikSliderDialogFunc(panel, true, true);
    panel->Show();
    tavik_test::RunPendingEvents();
    auto rect = [panel](int id) { return panel->FindWindow(id)->GetRect(); };
    const std::vector<std::vector<int>> lines = {
        {LauncherIds::NewPrinterProfileButton, LauncherIds::UpdateProfileButton},
        {LauncherIds::DeviceLinkButton, LauncherIds::EditingButton, LauncherIds::SaveInkButton},
        {LauncherIds::IterationButton, LauncherIds::LinearizationButton, LauncherIds::RecalculateButton},
        {LauncherIds::ColorMatchButton, LauncherIds::ProfileManagerButton, LauncherIds::BatchButton}};
    const int headers[] = {LauncherIds::PrinterHeader, LauncherIds::DeviceLinkHeader, 0, LauncherIds::ToolsHeader};
    int previousBottom = 0;
    for (size_t l = 0; l < lines.size(); ++l)
    {
        SCOPED_TRACE(l);
        const wxRect first = rect(lines[l][0]);
        for (size_t i = 1; i < lines[l].size(); ++i)
        {
            EXPECT_EQ(rect(lines[l][i]).y, first.y);
            EXPECT_GT(rect(lines[l][i]).x, rect(lines[l][i - 1]).GetRight());
        }
        EXPECT_GT(first.y, previousBottom);
        if (headers[l])
        {
            EXPECT_LT(rect(headers[l]).GetBottom(), first.y);
        }
        previousBottom = first.GetBottom();
    }
    // The device-link group's two lines share their columns, 10 pixels apart at least.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rect(lines[1][i]).x, rect(lines[2][i]).x);
    EXPECT_GE(rect(LauncherIds::IterationButton).y - rect(LauncherIds::DeviceLinkCaption).GetBottom(), 10);
    // Footer across the bottom of the column, shadow strip along the whole right edge.
    const wxSize client = panel->GetClientSize();
    EXPECT_GT(rect(LauncherIds::Footer).y, rect(LauncherIds::BatchCaption).GetBottom());
    EXPECT_EQ(rect(LauncherIds::Shadow).GetRight(), client.x - 1);
    EXPECT_EQ(rect(LauncherIds::Shadow).height, client.y);
}

// Without the set-sizer flag the parent keeps its sizer and gets no size hints, whatever the
// fit flag says.
TEST_F(LauncherLayoutTest, WithoutTheSetSizerFlagTheParentIsLeftAlone)
{
    for (bool fit : {false, true})
    {
        SCOPED_TRACE(fit);
        wxFrame* panel = NewSlidePanel();
        wxBoxSizer* previous = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(previous);
        const wxSize size = panel->GetSize();
        wxSizer* top = TavikSliderDialogFunc(panel, fit, false);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(panel->GetSizer(), previous);
        EXPECT_EQ(panel->GetMinSize(), wxDefaultSize);
        EXPECT_EQ(panel->GetSize(), size);
        delete top;
    }
}

// The windows that the caller creates beforehand are each reported when missing, and the
// layout goes on with the tiles.
TEST_F(LauncherLayoutTest, MissingStripsAndSplashPaneAreReported)
{
    wxFrame* panel = NewSlidePanel(false);
    wxDialog* splash = Track(new wxDialog(nullptr, wxID_ANY, "Tavik"));
    {
        AssertReports capture;
        TavikSliderDialogFunc(panel, true, true);
        TavikSplashDialogFunc(splash, true, true);
    }
    const std::vector<std::string> expected = {
        "VDwxTavik_wdr|TavikSliderDialogFunc|item3",  "VDwxTavik_wdr|TavikSliderDialogFunc|item14",
        "VDwxTavik_wdr|TavikSliderDialogFunc|item37", "VDwxTavik_wdr|TavikSliderDialogFunc|item51",
        "VDwxTavik_wdr|TavikSliderDialogFunc|item53", "VDwxTavik_wdr|TavikSplashDialogFunc|item1"};
    EXPECT_EQ(AssertReports::reports, expected);
    for (const Tile& t : kTiles)
        EXPECT_NE(panel->FindWindow(t.button), nullptr) << t.button;
    ASSERT_NE(splash->GetSizer(), nullptr);
    EXPECT_EQ(splash->GetSizer()->GetItemCount(), 0u);
}

// The splash picture fills the dialog within a 5-pixel border.
TEST_F(LauncherLayoutTest, TheSplashPaneFillsTheDialog)
{
    wxDialog* splash = Track(new wxDialog(nullptr, wxID_ANY, "Tavik", wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE));
    wxPanel* pane = new wxPanel(splash, SplashIds::Pane, wxDefaultPosition, wxSize(480, 300));
    pane->SetMinSize(wxSize(480, 300));
    pane->SetBackgroundColour(wxColour(0, 43, 71));
    wxSizer* top = TavikSplashDialogFunc(splash, true, true);
    EXPECT_EQ(splash->GetSizer(), top);
    EXPECT_TRUE(recorder.created.empty());
    EXPECT_EQ(splash->GetMinClientSize(), wxSize(490, 310));
    EXPECT_EQ(pane->GetRect(), wxRect(5, 5, 480, 300));
    splash->SetClientSize(600, 400);
    splash->Layout();
    EXPECT_EQ(pane->GetRect(), wxRect(5, 5, 590, 390));
    splash->SetClientSize(490, 310);
    splash->Layout();
    ScreenshotOf(splash, "Splash");
}
