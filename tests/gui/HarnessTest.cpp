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

TEST(GuiHarness, DialogShowsAndIsPhotographed)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Harness");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(dialog, wxID_ANY, "Tavik test harness"), 0, wxALL, 10);
    sizer->Add(new wxButton(dialog, wxID_OK, "OK"), 0, wxALL | wxALIGN_RIGHT, 10);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    tavik_test::RunPendingEvents();

    EXPECT_TRUE(dialog->IsShown());
    const wxString path = tavik_test::ScreenshotFolder() + "/harness.png";
    EXPECT_TRUE(tavik_test::SaveScreenshot(dialog, path));
    EXPECT_TRUE(wxFileName::FileExists(path));
    dialog->Destroy();
    tavik_test::RunPendingEvents();
}

TEST(GuiHarness, ToolkitAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}
