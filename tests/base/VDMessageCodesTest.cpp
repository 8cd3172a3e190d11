// Anchors of the message code families: members are written as base plus
// offset, so a wrong base or offset would silently move a whole family onto
// codes the library reads differently. These are the numbers the library uses.
#include "VDMessageCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>

static_assert(MsgProfileClearMeasurements == 4121 && MsgProfileConfigurations == 4141 &&
              MsgProfileChannelDefinition == 4160);
static_assert(MsgCalculateSave == MsgProfileParam + 17);
static_assert(MsgSourceProfile == 4231 && MsgDestinationProfile == 4233);
static_assert(MsgDeviceLinkCorrectionProfile == 4234 && MsgDeviceLinkSharedConfiguration == 4248 &&
              MsgDeviceLinkG7Correction == 4250);
static_assert(MsgEditLinkSourceProfiles == 4050 && MsgEditLinkDeviceLinks == 4053);
static_assert(MsgDLIterationSourceProfile == 4261 && MsgDLIterationPreserveExceptions == 4271);
static_assert(MsgSaveInkTolerance == 4283);
static_assert(MsgGlobalsText == 4651 && MsgGlobalsSave == 4656);
static_assert(MsgLinearizeFileOrName == 4721 && MsgLinearizeCalculateSave == 4728);
static_assert(MsgBatchJobs == 6101 && MsgBatchStatusText == 6107 && MsgBatchJobAction == 6108);
static_assert(MsgDLUpdaterLists == 9181 && MsgDLUpdaterOptions == 9184);
static_assert(MsgColorMatchSourceImage == 12361 && MsgColorMatchPageShown == 12372 &&
              MsgColorMatchStartWithLayer == 12374);
static_assert(MsgProfileMgrSelection == 5303 && MsgProfileMgrReferenceProfile == 5337 &&
              MsgProfileMgrMultiColorVariants == 5343);
static_assert(MsgGamutGraph2D == 11143 && MsgGamutSampleData == 11149);
static_assert(Msg3DViewLargerPoints == 4440 && Msg3DViewSceneScript == 4445 && Msg3DViewDisplayMode == 4447);
static_assert(MsgImagePaneSize == 4962 && MsgImagePaneZoomPercent == 4971);
static_assert(MsgUIQuestionVariant + 1 == 1022 && MsgUIQuestionVariant + 5 == 1026);

// One number, two messages: the receiver tells them apart by its context.
static_assert(MsgProgress == 2004 && MsgProfileListItem == MsgProgress);

// A code seen in a trace is looked up by the number in the comment of its line:
// a comment left behind when a base or an offset changes would send the reader
// to the wrong message. The header's own arithmetic is redone here from its text.
TEST(VDMessageCodes, EachWrittenNumberIsItsCode)
{
    const char* sourceDir = std::getenv("TAVIK_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    std::ifstream header(std::string(sourceDir) + "/base/VDMessageCodes.h");
    ASSERT_TRUE(header.good());

    const std::regex line(R"(^constexpr int32_t (\w+) = (-?\d+|\w+)(?: \+ (\d+))?;(?: +// (-?\d+)\b.*)?$)");
    std::map<std::string, long> values;
    int checked = 0;
    std::string text;
    while (std::getline(header, text))
    {
        // A line too long for the format goes on after its "=".
        std::string more;
        if (!text.empty() && text.back() == '=' && std::getline(header, more))
            text += " " + more.substr(more.find_first_not_of(' '));
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        const std::string base = m[2];
        const bool number = base.find_first_not_of("-0123456789") == std::string::npos;
        if (!number)
        {
            ASSERT_EQ(values.count(base), 1u) << text;
        }
        long value = number ? std::stol(base) : values[base];
        if (m[3].matched)
            value += std::stol(m[3]);
        values[m[1]] = value;
        if (number && !m[3].matched)
            continue; // the number is the line itself
        ASSERT_TRUE(m[4].matched) << "no number on the line of " << m[1];
        EXPECT_EQ(std::stol(m[4]), value) << text;
        ++checked;
    }
    // The families alone hold far more than this; fewer means the lines were not read.
    EXPECT_GT(checked, 150);
    EXPECT_EQ(values["MsgDeviceLinkIntent"], MsgDeviceLinkIntent);
    EXPECT_EQ(values["MsgProfileMgrSmoothTables"], MsgProfileMgrSmoothTables);
}
