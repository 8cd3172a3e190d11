#include "AppLibTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "VDMessageCodes.h"
#include "modules/GraphModule.h"
#include "modules/GraphScripts.h"

using namespace applibtest;

namespace
{

class GraphModuleTest : public AppLibTest
{
};

TEST_F(GraphModuleTest, WorkflowsWithGraphsGetTheirDrawingBesideTheCreateRequest)
{
    struct Case
    {
        int32_t code;
        bool drawn;
    };
    const Case cases[] = {
        {MsgDeviceLinkCreate, true},  {MsgLinearizeCreate, true},   {MsgPrinterProfileCreate, true},
        {MsgSaveInkCreate, true},     {MsgEditLinkCreate, false},   {MsgProfileMgrCreate, false},
        {MsgColorMatchCreate, false},
    };
    Start();
    for (const Case& c : cases)
    {
        const std::vector<Received> replies = Send(c.code);
        if (!c.drawn)
        {
            // The workflow's own module may answer; no drawing comes with it.
            EXPECT_TRUE(std::none_of(replies.begin(), replies.end(),
                                     [](const Received& r) { return r.code == MsgGraphCommand; }))
                << c.code;
            continue;
        }
        // The drawing comes first; the request itself is left to the workflow's own module,
        // which announces its object after it (where the workflow has one yet).
        const bool announced = c.code != MsgProfileMgrCreate;
        // The linearisation's object announces its values right after itself (no refresh is
        // asked for it), all to its own id.
        if (announced && c.code == MsgLinearizeCreate)
        {
            ASSERT_GT(replies.size(), 4u);
            for (size_t i = 4; i < replies.size(); ++i)
                EXPECT_EQ(replies[3].value, replies[i].target) << i;
        }
        else
            ASSERT_EQ(announced ? 4u : 3u, replies.size()) << c.code;
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(MsgGraphCommand, replies[i].code);
            EXPECT_EQ(0, replies[i].target) << "every pane that mirrors no library object";
            EXPECT_EQ(1, replies[i].callDepth) << "during the request";
        }
        EXPECT_EQ("clear", replies[0].text);
        EXPECT_EQ(GraphModule::Script(GraphModule::SubjectOfCreateRequest(c.code)).c_str(), replies[1].text);
        EXPECT_EQ("show", replies[2].text);
        if (announced)
            EXPECT_EQ(c.code, replies[3].code);
        else
            EXPECT_NE(Trace().find(VDString::Format("ignored code=%d", c.code).c_str()), std::string::npos);
    }
    // A request addressed to an object is no create request.
    EXPECT_TRUE(Send(MsgDeviceLinkCreate, AppLibRouter::kFirstObjectId).empty());
}

TEST_F(GraphModuleTest, ClicksInAGraphAreTraced)
{
    Start();
    EXPECT_TRUE(Send(MsgGraphCursor, 0, 0, "0.500000 0.250000").empty());
    EXPECT_NE(Trace().find("graph click from 0 at 0.500000 0.250000"), std::string::npos) << Trace();
}

// Every drawing parses as the panes read it: balanced quotes, finite numbers,
// polygons followed by all their points, a range and a clear before drawing.
TEST(GraphScriptsTest, EveryDrawingIsWellFormed)
{
    for (GraphModule::Subject subject : {GraphModule::Subject::ToneCurves, GraphModule::Subject::GamutSlice,
                                         GraphModule::Subject::GamutLevels, GraphModule::Subject::InkSaving})
    {
        const std::string script = GraphModule::Script(subject).c_str();
        SCOPED_TRACE(script.substr(0, 80));
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(0, std::count(script.begin(), script.end(), '"') % 2);
        EXPECT_LT(script.find("r "), script.find("clear"));
        EXPECT_EQ(std::string::npos, script.find("nan"));
        EXPECT_EQ(std::string::npos, script.find("inf"));

        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token)
        {
            if (token != "poly")
                continue;
            int count = 0;
            ASSERT_TRUE(static_cast<bool>(tokens >> count));
            EXPECT_GT(count, 2);
            for (int i = 0; i < 2 * count; ++i)
            {
                ASSERT_TRUE(static_cast<bool>(tokens >> token)) << "point " << i / 2 << " of " << count;
                char* end = nullptr;
                const double value = std::strtod(token.c_str(), &end);
                EXPECT_TRUE(*end == 0 && std::isfinite(value)) << token;
            }
        }
    }
}

// The sRGB primaries in D50 Lab (54.29, 80.81, 69.89), (29.57, 68.30, -112.03)
// and (87.82, -79.29, 80.99) lie on the boundary at their own lightness.
TEST(GraphScriptsTest, SrgbBoundaryPassesThroughItsPrimaries)
{
    struct Primary
    {
        double L, a, b;
    };
    const Primary primaries[] = {{54.29, 80.81, 69.89}, {29.57, 68.30, -112.03}, {87.82, -79.29, 80.99}};
    for (const Primary& p : primaries)
    {
        double chroma[360];
        graph_scripts::GamutBoundary(false, p.L, 360, chroma);
        double hue = std::atan2(p.b, p.a) * 180.0 / M_PI;
        if (hue < 0)
            hue += 360;
        EXPECT_NEAR(std::hypot(p.a, p.b), chroma[static_cast<int>(hue)], 0.03 * std::hypot(p.a, p.b)) << p.L;
    }
}

TEST(GraphScriptsTest, TheWideSourceEnclosesSrgbAtEveryHue)
{
    double wide[72], srgb[72];
    graph_scripts::GamutBoundary(true, 50, 72, wide);
    graph_scripts::GamutBoundary(false, 50, 72, srgb);
    for (int i = 0; i < 72; ++i)
    {
        EXPECT_GT(srgb[i], 20.0) << "hue " << 5 * i;
        EXPECT_GE(wide[i], srgb[i]) << "hue " << 5 * i;
    }
}
} // namespace
