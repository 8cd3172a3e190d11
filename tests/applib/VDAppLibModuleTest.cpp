// The shared module as the user interface loads it.
#include "AppLibTestSupport.h"

#include <dlfcn.h>

#include "VDMessageCodes.h"

using namespace applibtest;

namespace
{

class VDAppLibModuleTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        const char* folder = std::getenv("TAVIK_PROGRAM_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "TAVIK_PROGRAM_DIR is not set (CTest sets it)";
        // Loaded once and kept, as the program keeps it while it runs: the
        // base library inside it parks its string caches for the life of the
        // process, so an unload would leave them behind.
        static void* loaded = nullptr;
        if (!loaded)
        {
            const std::string path = std::string(folder) + "/VDAppLib.so";
            loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(loaded, nullptr) << ::dlerror();
        }
        handle = loaded;
    }

    void* handle = nullptr;
};

TEST_F(VDAppLibModuleTest, ExportsTheSixEntryPointsAndNothingOfItsInsides)
{
    for (const char* name : {"AppInit", "AppDeInit", "SetUICommFunc", "CallUI", "SetAppCommFunc", "CallApp"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    // The router and the base library it carries stay private to the module.
    for (const char* name :
         {"_ZN12AppLibRouter7CallAppEilPKcll", "_Z15VDCommBroadcastRK13VDCommMessage", "_ZN8VDStringC1EPKc"})
        EXPECT_EQ(::dlsym(handle, name), nullptr) << name;
}

TEST_F(VDAppLibModuleTest, AnswersThroughTheLoadedModule)
{
    using InitFunc = int32_t (*)(const char*);
    using DeInitFunc = int32_t (*)();
    using SetFunc = int32_t (*)(VDCommCallFunc);
    auto init = reinterpret_cast<InitFunc>(::dlsym(handle, "AppInit"));
    auto deinit = reinterpret_cast<DeInitFunc>(::dlsym(handle, "AppDeInit"));
    auto setUI = reinterpret_cast<SetFunc>(::dlsym(handle, "SetUICommFunc"));
    auto callApp = reinterpret_cast<VDCommCallFunc>(::dlsym(handle, "CallApp"));
    ASSERT_TRUE(init && deinit && setUI && callApp);

    setUI(&Receive);
    ASSERT_EQ(init("Tavik"), 0);
    ++CallDepth();
    callApp(MsgSplash, 0, "", 0, 0);
    callApp(MsgCloseWindow, 0, "", 0, int64_t(1) << 40);
    --CallDepth();
    deinit();
    setUI(nullptr);

    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].code, MsgSplash);
    EXPECT_EQ(Log()[1].code, MsgCloseWindow);
    EXPECT_EQ(Log()[1].target, int64_t(1) << 40);
    EXPECT_EQ(Log()[1].callDepth, 1);
}

} // namespace
