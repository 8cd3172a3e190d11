// The main window on the frame base: its name and stored geometry, and the
// close that ends the application.
#include <gtest/gtest.h>

#include <string>

#include "FakeAppLib.h"
#include "VDMessageCodes.h"
#include "VDwxTavik3Dlg.h"
#include "WxTestApp.h"

using tavik_test::FakeAppLib;

namespace
{

TEST(VDwxTavik3Dlg, TakesItsStoredGeometryAndSavesItWhenClosed)
{
    FakeAppLib library;
    library.Install();
    library.ServePreferences();
    // Main windows of earlier tests may still wait for their deletion and
    // hold the plain name: every suffix has the same stored rectangle.
    library.Preferences["GUI/TavikDlg"] = " 40 30 900 700";
    for (int suffix = 2; suffix < 50; ++suffix)
        library.Preferences["GUI/TavikDlg-" + std::to_string(suffix)] = " 40 30 900 700";
    wxWeakRef<VDwxTavik3Dlg> frame(new VDwxTavik3Dlg(nullptr, 0, "Tavik", true));
    EXPECT_TRUE(frame->GetName().StartsWith("TavikDlg"));
    const std::string key = "GUI/" + std::string(frame->GetName().utf8_str());
    EXPECT_EQ(wxRect(40, 30, 900, 700), frame->GetRect());
    EXPECT_TRUE(frame->IsGeometrySaving());

    frame->SetSize(50, 60, 800, 600);
    library.ClearSent();
    frame->wxWindow::Close(false);
    tavik_test::RunPendingEvents();
    EXPECT_EQ(nullptr, frame.get());
    ASSERT_EQ(1u, library.SentWithCode(MsgCloseApp).size());
    EXPECT_TRUE(library.SentWithCode(MsgCloseWindow).empty());
    EXPECT_EQ(" 50 60 800 600", library.Preferences[key]);
}

} // namespace
