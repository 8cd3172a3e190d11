/*
 * Drives the library through Send and judges it by the messages that come back and by the text of
 * its trace. Geometry answers and help requests bring no reply, so the trace is their evidence.
 * The last test parses the sample version file from the source tree, then fetches it through the
 * library.
 */
#include "AppLibTestSupport.h"

#include "VDLanguage.h"
#include "VDMessageCodes.h"

using namespace applibtest;

namespace
{

class WindowModuleTest : public AppLibTest
{
};

TEST_F(WindowModuleTest, GeometryAnswersAndHelpRequestsAreTakenAndTraced)
{
    Start();
    EXPECT_TRUE(Send(MsgWindowCommand, 5, 0, "10 20 300 200").empty());
    EXPECT_TRUE(Send(MsgWindowText, 0, 0, "Test dialog").empty());
    const std::string trace = Trace();
    EXPECT_NE(trace.find("window geometry for 5: 10 20 300 200"), std::string::npos) << trace;
    EXPECT_NE(trace.find("help asked for: Test dialog"), std::string::npos) << trace;
    // Empty answers alone prove little: an ignored message brings none either, but leaves this
    // word in the trace.
    EXPECT_EQ(trace.find("ignored"), std::string::npos) << trace;
}

TEST_F(WindowModuleTest, ScriptedGeometryQueryIsAnsweredDuringTheTick)
{
    const auto path = root / "script.txt";
    // The third field, 77, reaches the receiver as the message's value; the second, 2^32 + 17,
    // needs more than 32 bits.
    WriteFile(path, "1105 4294967313 77 0\n");
    ::setenv("TAVIK_APPLIB_SCRIPT", path.c_str(), 1);
    // The user interface answers a query as a window does: 1112 to the id in the value.
    OnReceive() = [](const Received& message)
    {
        // Answers from inside the receiver, before the library's call that delivered the query has
        // returned.
        if (message.code == MsgWindowGeometry)
            Send(MsgWindowCommand, message.value, 0, "1 2 3 4");
    };
    Start();
    for (UntilWalked tick(4); tick.More();)
        Send(MsgIdle);
    EXPECT_NE(Trace().find("window geometry for 77: 1 2 3 4"), std::string::npos) << Trace();
}

TEST_F(WindowModuleTest, SampleVersionFileIsAStringFileWithAVersion)
{
    const char* source = std::getenv("TAVIK_SOURCE_DIR");
    // Stops here when unset, as a path cannot be built from a null pointer.
    ASSERT_NE(source, nullptr);
    const std::string sample = ReadFile(std::filesystem::path(source) / "applib" / "Tavik.vdb");
    ASSERT_FALSE(sample.empty());
    VDLanguage versionInfo;
    versionInfo.SetOption(1);
    versionInfo.AddStringText(VDString(sample.c_str()), true);
    EXPECT_STREQ(versionInfo.GetText("Version").c_str(), "0.0.0");
    EXPECT_STREQ(versionInfo.GetText("Build").c_str(), "47144");
    EXPECT_NE(std::string(versionInfo.GetText("Text").c_str()).find("href=\"https://"), std::string::npos);
    WriteFile(programDir / "Tavik.vdb", sample);
    Start();
    const auto answers = Send(MsgFetchURL, 0, 0, "https://versions.example.com/tavik/Tavik.vdb");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, sample);
}

} // namespace
