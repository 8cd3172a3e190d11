// Every test of the application runs in what the program sets up as it starts: its own window
// classes known to the layouts, and window placement reading the displays through the toolkit.
#include <gtest/gtest.h>

#include "controls/VDwxDisplays.h"
#include "mainwindow/TavikWindowCreators.h"

namespace
{
class TavikProgramEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterTavikWindowCreators();
        VDwxInstallDisplayProvider();
    }
};

const ::testing::Environment* const gTavikProgram =
    ::testing::AddGlobalTestEnvironment(new TavikProgramEnvironment);
} // namespace
