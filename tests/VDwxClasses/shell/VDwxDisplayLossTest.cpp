// The toolkit is kept from probing the display's OpenGL while it opens the display, through a
// switch in the environment that the program sets for that moment only: what the user opens from
// the window (the desktop's opener and the program it starts) gets the user's own setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "EnvironmentScope.h"
#include "TempFolder.h"
#include "VDwxTestWindow.h"
#include "WxTestApp.h"
#include "shell/VDwxDisplayLoss.h"
#include "shell/VDwxOpenDocument.h"

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DisplayLossWatchTest : public WxWindowTest
{
};

TEST_F(DisplayLossWatchTest, WhatIsOpenedFromTheWindowGetsTheUsersOpenGLSetting)
{
    TempFolder folder{"gl-switch"};
    ASSERT_FALSE(folder.path.empty());
    // The desktop's opener on this test's path writes the switch as it finds it.
    std::filesystem::create_directories(folder.File("bin"));
    const std::string opener = folder.File("bin/xdg-open");
    const std::string seen = folder.File("seen.txt");
    ASSERT_TRUE(folder.Put("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"${GDK_GL-unset}\" > '" + seen +
                                               ".part' && mv '" + seen + ".part' '" + seen + "'\n"));
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    ASSERT_TRUE(folder.Put("guide.txt", "the guide"));
    const char* path = std::getenv("PATH");
    tavik_test::EnvironmentScope searched("PATH", folder.File("bin") + ":" + (path ? path : "/usr/bin:/bin"));

    const struct
    {
        const char* name;
        const char* user; // the user's setting; null: none
        const char* opened;
    } cases[] = {
        {"none set by the user", nullptr, "unset"},
        {"the user's own", "always", "always"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(seen);
        tavik_test::EnvironmentScope user("GDK_GL", c.user);
        // As the program starts: the watch before the toolkit opens the display, then the
        // program's own once it is open.
        VDwxWatchDisplayLossFromStart();
        VDwxWatchDisplayLoss([](bool) {});
        const bool opened = VDwxOpenDocument(frame, folder.File("guide.txt").c_str(), "the guide");
        VDwxWatchDisplayLoss(nullptr);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(tavik_test::WaitUntil([&] { return std::filesystem::exists(seen); }, 30000))
            << "the opener never ran";
        EXPECT_EQ(ReadFile(seen), c.opened);
    }
}
} // namespace
