/*
 * Checks the preview picture in two ways: as the answer to a message, with its size limits and hex
 * text, and straight from the pixel function, with known colours at chosen points.
 */
#include "AppLibTestSupport.h"

#include "VDMessageCodes.h"
#include "shell/PreviewModule.h"

using namespace applibtest;

namespace
{
class PreviewModuleTest : public AppLibTest
{
};

TEST_F(PreviewModuleTest, AnswersWithAPictureOfTheSizeAskedFor)
{
    struct Case
    {
        int64_t asked;
        int64_t size;
    };
    // Does not fit in 32 bits: a target narrowed on the way would come back as 5.
    const int64_t target = (int64_t(1) << 32) + 5;
    Start();
    // Sizes are held to 1 to 128, so -5 gives 1 and 2^40 gives 128.
    for (const Case& c : {Case{64, 64}, Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{int64_t(1) << 40, 128}})
    {
        SCOPED_TRACE(c.asked);
        const std::vector<Received> answer = Send(MsgPreviewImage, target, c.asked, "/tmp/logo.png");
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].target, target);
        EXPECT_EQ(answer[0].value, c.size);
        EXPECT_EQ(answer[0].value2, c.size);
        EXPECT_EQ(answer[0].text.size(), size_t(c.size * c.size * 6));
        EXPECT_EQ(answer[0].text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
}

TEST_F(PreviewModuleTest, TheBadgeShowsItsInksOnWhite)
{
    const std::string text = PreviewModule::PixelText(64).c_str();
    // Pixels run row by row, six hex digits each: (12, 25) starts at (25 * 64 + 12) * 6 = 9672.
    auto pixel = [&](int x, int y) { return text.substr(size_t(y * 64 + x) * 6, 6); };
    EXPECT_EQ(pixel(0, 0), "FFFFFF");   // the corner is paper
    EXPECT_EQ(pixel(32, 34), "1A1A1A"); // where all three inks overlap
    EXPECT_EQ(pixel(12, 25), "1AFFFF"); // cyan alone
}
} // namespace
