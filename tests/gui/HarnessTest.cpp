// Proves the GUI harness itself: a real dialog shows under the test display, a
// wxWidgets assertion is reported as a failure, and screenshots are written.
#include "WxTestApp.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>
#include <thread>

#include "PrivateHome.h"
#include "VDFileSpec.h"

TEST(GuiHarness, DialogShowsAndIsPhotographed)
{
    const wxColour background(20, 110, 190);
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Harness");
    dialog->SetBackgroundColour(background);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(dialog, wxID_ANY, "Tavik test harness"), 0, wxALL, 10);
    auto* ok = new wxButton(dialog, wxID_OK, "OK");
    sizer->Add(ok, 0, wxALL | wxALIGN_RIGHT, 10);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    tavik_test::RunPendingEvents();

    EXPECT_TRUE(dialog->IsShown());
    const wxString path = tavik_test::ScreenshotFolder() + "/harness.png";
    ASSERT_TRUE(tavik_test::SaveScreenshot(dialog, path));
    // The picture is the window as drawn: its size, its background in the
    // margin, and a button that is not background.
    wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetSize(), dialog->GetSize());
    auto pixel = [&shot](wxPoint p)
    { return wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)); };
    const wxPoint origin = dialog->GetClientAreaOrigin();
    EXPECT_EQ(pixel(origin + wxPoint(3, 3)), background);
    const wxRect button = ok->GetRect();
    EXPECT_NE(pixel(origin + wxPoint(button.x + button.width / 2, button.y + 3)), background);
    dialog->Destroy();
    tavik_test::RunPendingEvents();
}

TEST(GuiHarness, ToolkitAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
    // Also while another application object is current, and from another thread:
    // neither may fall back to the toolkit's box, which would wait for a click.
    wxAppConsole* const ours = wxApp::GetInstance();
    {
        wxApp other;
        wxApp::SetInstance(&other);
        EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("under another application"), "under another application");
    }
    // An application object leaves none current when it goes.
    wxApp::SetInstance(ours);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { wxFAIL_MSG("from a thread"); }).join(),
                                           "from a thread");
}

// What any test writes for the user (a screenshot of the 3D view to the documents folder,
// preferences, caches) lands in the process's own temporary home.
TEST(GuiHarness, TheUsersFoldersAreATemporaryHomeOfTheProcess)
{
    const std::string home = tavik_test::PrivateHome().path;
    ASSERT_FALSE(home.empty());
    EXPECT_NE(home.find("/tavik-home-"), std::string::npos) << home;
    size_t count = 0;
    const tavik_test::HomeVariable* variables = tavik_test::HomeVariables(count);
    for (size_t i = 0; i < count; ++i)
    {
        const char* value = std::getenv(variables[i].name);
        ASSERT_NE(value, nullptr) << variables[i].name;
        const std::string want = *variables[i].folder ? home + "/" + variables[i].folder : home;
        EXPECT_EQ(value, want) << variables[i].name;
        EXPECT_TRUE(std::filesystem::is_directory(value)) << variables[i].name;
    }
    EXPECT_EQ(std::string(VDFileSpec("shot.png", 7).GetPath().c_str()).rfind(home + "/", 0), 0u);
}
