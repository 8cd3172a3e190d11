// A machine with 5,000 profiles: the library walks them on its worker while the window's idle
// ticks go on, says on the status line how many it has found, and fills the profile manager's and
// the device link's lists; no idle tick, and no showing of the device-link page, keeps the main
// thread beyond its budget.
#include "AppLibTestSupport.h"

#include <algorithm>

#include "IccTestProfiles.h"
#include "profiles/ProfileStoreModule.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
constexpr int kProfiles = 5000;

class ProfileWalkLargeTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        // One profile made, the others copies of it with descriptions of their own: the copies
        // differ in one byte of the description's text, which keeps their size.
        const std::string first = (profiles / "display-0000.icc").string();
        ASSERT_TRUE(icctest::WriteDisplay(first, "Display 0000", 2.2));
        const std::string bytes = ReadFile(first);
        // The description as UTF-16 (big-endian), as a version 4 profile holds it.
        std::string wide;
        for (const char c : std::string("Display 0000"))
            wide += std::string(1, '\0') + c;
        const size_t at = bytes.find(wide);
        ASSERT_NE(at, std::string::npos);
        for (int i = 1; i < kProfiles; ++i)
        {
            char number[16]; // room for any int, though the count has four digits
            std::snprintf(number, sizeof number, "%04d", i);
            std::string copy = bytes;
            for (int d = 0; d < 4; ++d)
                copy[at + 2 * (8 + d) + 1] = number[d];
            std::ofstream(profiles / ("display-" + std::string(number) + ".icc"), std::ios::binary) << copy;
        }
    }
};
} // namespace

TEST_F(ProfileWalkLargeTest, TheWalkRunsBesideTheIdleTicksAndEveryCallStaysWithinTheBudget)
{
    Start();
    const auto manager = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate);
    ASSERT_EQ(manager.size(), 1u);
    int64_t link = 0;
    for (const Received& m : Send(MsgDeviceLinkCreate))
        if (m.code == MsgDeviceLinkCreate)
            link = m.value;
    ASSERT_NE(link, 0);

    // Idle ticks as the window gives them while the walk runs, each timed on the main thread.
    double longestTick = 0;
    std::vector<std::string> status;
    size_t listed = 0;
    const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
    while (listed != size_t(kProfiles) && std::chrono::steady_clock::now() < hang)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const size_t before = Log().size();
        const double start = tavik_test::ThreadMs();
        CallApp(MsgIdle, 0, "", 0, 0);
        longestTick = std::max(longestTick, tavik_test::ThreadMs() - start);
        for (size_t i = before; i < Log().size(); ++i)
        {
            const Received& m = Log()[i];
            if (m.code == MsgBatchStatusText && m.value == -1)
                status.push_back(m.text);
            if (m.code == MsgProfileMgrCounts && m.value == 1)
                listed = size_t(m.value2);
        }
    }
    ASSERT_EQ(listed, size_t(kProfiles)) << "the profile manager's count";
    EXPECT_LT(longestTick, tavik_test::kMainThreadCallBudgetMs) << "the longest idle tick of the walk";
    // While it ran the status line counted what it had found, and it was cleared at the end.
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status.front().rfind("Looking for profiles: ", 0), 0u) << status.front();
    EXPECT_EQ(status.back(), "");

    // The device-link page shown: its lists of 5,000 go out within the budget, and again.
    for (int showing = 0; showing < 2; ++showing)
    {
        std::vector<Received> refresh;
        const double ms = tavik_test::CpuTimeOf([&] { refresh = Send(MsgRefresh, link); }).count() / 1e6;
        EXPECT_LT(ms, tavik_test::kMainThreadCallBudgetMs) << "showing the device-link page";
        const auto lists = WithCode(refresh, MsgSourceProfile);
        ASSERT_FALSE(lists.empty());
        // Two headings, two stand-in profiles and every one of the 5,000.
        EXPECT_EQ(std::count(lists[0].text.begin(), lists[0].text.end(), '\n'), 3 + kProfiles);
        EXPECT_NE(lists[0].text.find("\nDisplay 0000\n"), std::string::npos);
    }
    EXPECT_EQ(ProfileStoreModule::WalkingText(1240), "Looking for profiles: 1,240 found");
}
