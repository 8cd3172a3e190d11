/*
 * Checks how a text script is parsed and then played through the library, where a line can become
 * a message to the user interface, a message to the library itself, or a wait. One test calls the
 * parser alone; the others point TAVIK_APPLIB_SCRIPT at a path before Start(), and then each
 * Send(MsgIdle) is one tick that returns the messages sent during it. The first tick carries the
 * start announcement, so the first step comes on the second. Expectations hang on that count: one
 * more Send(MsgIdle) shifts everything after it.
 */
#include "AppLibTestSupport.h"

#include "../support/EnvironmentScope.h"
#include "VDMessageCodes.h"
#include "shell/ScriptModule.h"

using namespace applibtest;

namespace
{

class ScriptModuleTest : public AppLibTest
{
protected:
    void UseScript(const std::string& text)
    {
        const auto path = root / "script.txt";
        WriteFile(path, text);
        ::setenv("TAVIK_APPLIB_SCRIPT", path.c_str(), 1);
    }
};

TEST_F(ScriptModuleTest, LinesAreParsedIntoMessagesAndWaits)
{
    // What ParseLine must make of one line. step is its return value and error says whether it
    // left an error text; the two are separate, because blank lines and comments give no step and
    // no error either. The last two fields have defaults, so lines for the user interface can
    // leave them out.
    struct Case
    {
        const char* line;
        bool step;
        int wait;
        int32_t code;
        // These need 64 bits: 4294967297 is 2^32 + 1 and would arrive as 1 if it were cut to 32
        // bits.
        int64_t target, value, value2;
        const char* text;
        bool error;
        bool toLibrary = false;
        int32_t madeBy = 0;
    };
    // A message line is code, target, value, value2 and text. One separator after the fourth
    // number is dropped, so two blanks leave one in the text, and a closing carriage return goes
    // too. In the text a backslash with t becomes a tab, a doubled backslash becomes one, and an
    // unknown pair such as backslash q stays as it is. Numbers must fit their field: 99999999999
    // is too large for the 32-bit code, and @4294967296 would turn into 0 if cut to 32 bits.
    const Case cases[] = {
        {"1002 0 0 0 The profile could not be written.", true, 0, 1002, 0, 0, 0,
         "The profile could not be written.", false},
        {"1015 5 -7 1 Title\\tHeader\\tA\\\\B\\q", true, 0, 1015, 5, -7, 1, "Title\tHeader\tA\\B\\q", false},
        {"\t1000\t0\t4294967297\t0\ttext", true, 0, 1000, 0, 4294967297LL, 0, "text", false},
        {"1000 0 0 0", true, 0, 1000, 0, 0, 0, "", false},
        {"1000 0 0 0  two blanks\r", true, 0, 1000, 0, 0, 0, " two blanks", false},
        {"wait 3", true, 3, 0, 0, 0, 0, "", false},
        {"", false, 0, 0, 0, 0, 0, "", false},
        {"   # a comment", false, 0, 0, 0, 0, 0, "", false},
        {"wait 0", false, 0, 0, 0, 0, 0, "", true},
        {"wait 100001", false, 0, 0, 0, 0, 0, "", true},
        {"wait two", false, 0, 0, 0, 0, 0, "", true},
        {"wait 2 more", false, 0, 0, 0, 0, 0, "", true},
        {"1002 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"1002 0 0 0x1 text", false, 0, 0, 0, 0, 0, "", true},
        {"99999999999 0 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"1 0 0 99999999999999999999", false, 0, 0, 0, 0, 0, "", true},
        {"show box", false, 0, 0, 0, 0, 0, "", true},
        {"app 12361 @12360 0 0 /tmp/photo.tif", true, 0, 12361, 0, 0, 0, "/tmp/photo.tif", false, true, 12360},
        {"app\t12364 4294967297 2 0", true, 0, 12364, 4294967297LL, 2, 0, "", false, true},
        // Only a message to the library names its target by a create code, and by one that can be.
        {"1000 @12360 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"app 12364 @0 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"app 12364 @-12360 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"app 12364 @4294967296 0 0", false, 0, 0, 0, 0, 0, "", true},
        {"app 12364 0 @1 0", false, 0, 0, 0, 0, 0, "", true},
        {"app", false, 0, 0, 0, 0, 0, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ScriptModule::Step step;
        VDString error;
        // A wrong return value ends the whole test here, so the cases after it are not run.
        ASSERT_EQ(ScriptModule::ParseLine(VDString(c.line), step, error), c.step);
        EXPECT_EQ(!error.IsEmpty(), c.error) << error.c_str();
        // When there is no step, the contents of step are left unchecked.
        if (!c.step)
            continue;
        EXPECT_EQ(step.waitTicks, c.wait);
        EXPECT_EQ(step.message.Code, c.code);
        EXPECT_EQ(step.message.TargetId, c.target);
        EXPECT_EQ(step.message.Value, c.value);
        EXPECT_EQ(step.message.Value2, c.value2);
        EXPECT_STREQ(step.message.Text.c_str(), c.text);
        EXPECT_EQ(step.toLibrary, c.toLibrary);
        EXPECT_EQ(step.targetMadeBy, c.madeBy);
    }
}

// A step for the library reaches it as the user interface's call does, addressed to the object
// that its create code made; before that object exists the step goes nowhere, and says so.
TEST_F(ScriptModuleTest, AStepForTheLibraryReachesTheObjectItsCreateCodeMade)
{
    UseScript("app 12369 @12360 0 0\n"
              "app 12360 0 0 0\n"
              "app 12373 @12360 4 0\n");
    Start();
    Send(MsgIdle);
    // The step that finds no object is used up, not held back; otherwise the next tick could not
    // play the line that creates it.
    EXPECT_TRUE(WithoutBatchAnnounce(Send(MsgIdle)).empty());
    EXPECT_NE(Trace().find("script: no object made by 12360 yet"), std::string::npos) << Trace();

    // The id is not known beforehand: it comes as the value of the answer to the create message,
    // and 0 here means that no answer came.
    int64_t made = 0;
    for (const Received& r : WithoutBatchAnnounce(Send(MsgIdle)))
        if (r.code == MsgColorMatchCreate)
            made = r.value;
    ASSERT_NE(made, 0);

    // The mode flags are echoed to the page by the object they were sent to.
    bool echoed = false;
    for (const Received& r : WithoutBatchAnnounce(Send(MsgIdle)))
        echoed = echoed || (r.code == MsgColorMatchModeFlags && r.value == 4);
    EXPECT_TRUE(echoed);
}

// Every object the library makes answers to its create code: a step addressed to it reaches the
// object itself, which answers under its own id.
TEST_F(ScriptModuleTest, EveryObjectAnswersToItsCreateCode)
{
    const std::filesystem::path noProfiles = root / "no profiles";
    std::filesystem::create_directories(noProfiles);
    const tavik_test::EnvironmentScope profileFolders("TAVIK_PROFILE_DIRS", noProfiles.string());
    struct Case
    {
        // Must equal the number written after the @ in step, since the answer is found by this
        // constant while the script uses the digits.
        int32_t create;
        const char* make; // the script line that makes the object; "" for one made unasked
        const char* step;
    };
    // The batch object comes unasked on the second idle tick: its step follows it.
    const Case cases[] = {
        {MsgDLIterationCreate, "app 4260 0 0 0", "app 12151 @4260 0 0"},
        {MsgDLUpdaterCreate, "app 9180 0 0 0", "app 9181 @9180 0 0"},
        {MsgProfileMgrCreate, "app 5300 0 0 0", "app 5312 @5300 -1 0"},
        {MsgGlobalsCreate, "app 4650 0 0 0", "app 4653 @4650 0 0"},
        {MsgColorMatchCreate, "app 12360 0 0 0", "app 12151 @12360 0 0"},
        {MsgBatchCreate, "", "app 6101 @6100 -1 0"},
    };
    // Counts script lines to know the tick of each step, as one line is played per tick. The first
    // case has its make line on tick 1 and its step on tick 2; the fifth has 9 and 10; the batch
    // case adds no make line, so its step falls on tick 11.
    std::string script;
    std::vector<size_t> stepTicks;
    size_t line = 0;
    for (const Case& c : cases)
    {
        if (*c.make)
        {
            script += std::string(c.make) + "\n";
            ++line;
        }
        script += std::string(c.step) + "\n";
        stepTicks.push_back(++line); // tick 0 carries the start announcement
    }
    UseScript(script);
    Start();
    std::vector<std::vector<Received>> ticks;
    // Runs line + 1 ticks, here 12, because tick 0 plays no line. The answers stay unfiltered: the
    // batch object's announcement is what gives its id below.
    for (size_t i = 0; i <= line; ++i)
        ticks.push_back(Send(MsgIdle));

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.step);
        int64_t made = 0;
        // Looks only at ticks before the step's own, as the object must exist by then. If several
        // answers match, the last one counts.
        for (size_t tick = 0; tick < stepTicks[i]; ++tick)
            for (const Received& r : ticks[tick])
                if (r.code == c.create && r.target == 0)
                    made = r.value;
        ASSERT_NE(made, 0);
        bool answered = false;
        for (const Received& r : ticks[stepTicks[i]])
            answered = answered || r.target == made;
        EXPECT_TRUE(answered);
        EXPECT_EQ(Trace().find("no object made by " + std::to_string(c.create)), std::string::npos)
            << Trace();
    }
}

TEST_F(ScriptModuleTest, StepsArePlayedOnePerIdleTickAfterTheStartAnnouncement)
{
    // Expected ticks: 0 the announcement, 1 the first message, 2 and 3 the wait, 4 the open-file
    // message, 5 and 6 nothing. The comment, the faulty line and the blank line take no tick.
    UseScript("# demo\n"
              "1000 0 0 0 first\n"
              "wait 2\n"
              "this is no step\n"
              "\n"
              "1008 0 7001 0 \\tprinter.icc\\tProfiles|*.icc\\t/tmp\n");
    Start();

    std::vector<std::vector<Received>> ticks;
    for (int i = 0; i < 7; ++i)
        ticks.push_back(WithoutBatchAnnounce(Send(MsgIdle)));

    ASSERT_EQ(ticks[0].size(), 1u);
    EXPECT_EQ(ticks[0][0].code, MsgAppStarted);
    ASSERT_EQ(ticks[1].size(), 1u);
    EXPECT_EQ(ticks[1][0].code, MsgUIInfo);
    EXPECT_EQ(ticks[1][0].text, "first");
    EXPECT_EQ(ticks[1][0].callDepth, 1);
    EXPECT_TRUE(ticks[2].empty());
    EXPECT_TRUE(ticks[3].empty());
    ASSERT_EQ(ticks[4].size(), 1u);
    EXPECT_EQ(ticks[4][0].code, MsgUIOpenFile);
    // The value doubles as the address for the answer: the reply sent further down has 7001 as its
    // target.
    EXPECT_EQ(ticks[4][0].value, 7001);
    EXPECT_EQ(ticks[4][0].text, "\tprinter.icc\tProfiles|*.icc\t/tmp");
    EXPECT_TRUE(ticks[5].empty());
    EXPECT_TRUE(ticks[6].empty());

    // The user interface's answer lands in the trace, where a demonstration reads it.
    Send(MsgUIReply, 7001, 1, "/tmp/printer.icc");
    const std::string trace = Trace();
    // Line numbers in the trace start at 1 and count comments too, so the faulty line after "wait
    // 2" is number 4.
    EXPECT_NE(trace.find("note script line 4: "), std::string::npos) << trace;
    EXPECT_NE(trace.find("ignored code=1006 target=7001 value=1 value2=0 text=\"/tmp/printer.icc\""),
              std::string::npos);
}

TEST_F(ScriptModuleTest, AStepShownModallyIsNotRepeatedByNestedTicks)
{
    UseScript("1003 0 5 0 Replace?\n1000 0 0 0 after\n");
    Start();
    Send(MsgIdle);
    int nested = 0;
    // Sends the nested tick for the first question only; if the step were repeated, an unlimited
    // handler would call itself without end.
    OnReceive() = [&](const Received& m)
    {
        if (m.code == MsgUIQuestion && nested++ == 0)
            Send(MsgIdle); // a tick that slips in while the question is open
    };
    const auto tick = WithoutBatchAnnounce(Send(MsgIdle));
    // The nested tick moves on to the next step, so one outer Send returns both the question and
    // the message after it.
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_EQ(tick[0].code, MsgUIQuestion);
    EXPECT_EQ(tick[1].code, MsgUIInfo);
    EXPECT_TRUE(Send(MsgIdle).empty());
}

TEST_F(ScriptModuleTest, AScriptThatCannotBeReadIsSaidOnTheTerminalAndPlaysNothing)
{
    std::filesystem::create_directories(root / "a folder.txt");
    for (const std::string name : {"nowhere.txt", "a folder.txt"})
    {
        SCOPED_TRACE(name);
        ::setenv("TAVIK_APPLIB_SCRIPT", (root / name).c_str(), 1);
        ::testing::internal::CaptureStderr();
        // The complaint is made while the library starts, so the capture has to be around this
        // call.
        Start();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("TAVIK_APPLIB_SCRIPT: " + (root / name).string() + " cannot be read: "),
                  std::string::npos)
            << said;
        // The start announcement still comes; a bad script only leaves the ticks after it empty.
        EXPECT_EQ(Send(MsgIdle).size(), 1u);
        EXPECT_TRUE(WithoutBatchAnnounce(Send(MsgIdle)).empty());
        EXPECT_NE(Trace().find("note script: "), std::string::npos);
        // The path is taken up at a start, so the library must be stopped before the next name can
        // be tried.
        Stop();
    }
}

// The program moves into its own folder before it loads the library: a
// relative script path was looked for there and silently not found.
TEST_F(ScriptModuleTest, ARelativeScriptPathIsTakenFromTheFolderTheProgramWasStartedIn)
{
    const auto started = root / "started here";
    std::filesystem::create_directories(started / "demo");
    WriteFile(started / "demo" / "script.txt", "1000 0 0 0 from the start folder\n");
    std::filesystem::create_directories(programDir / "demo");
    // A second script under the same relative path: if the wrong folder were used, its text would
    // show up instead of mere silence.
    WriteFile(programDir / "demo" / "script.txt", "1000 0 0 0 from the program folder\n");

    const auto before = std::filesystem::current_path();
    const char* pwd = std::getenv("PWD");
    const bool hadPwd = pwd != nullptr;
    // Copied before PWD is changed, since setenv may invalidate the pointer that getenv returned.
    // hadPwd keeps an unset variable apart from an empty one when it is put back.
    const std::string savedPwd = hadPwd ? pwd : "";
    ::setenv("PWD", started.c_str(), 1);
    // Now PWD names the start folder while the real working folder is the program's, the state the
    // library meets after the program has moved.
    std::filesystem::current_path(programDir);
    ::setenv("TAVIK_APPLIB_SCRIPT", "demo/script.txt", 1);
    Start();
    // Put back before the first tick, so the path must have been resolved by the time Start()
    // returned.
    std::filesystem::current_path(before);
    if (hadPwd)
        ::setenv("PWD", savedPwd.c_str(), 1);
    else
        ::unsetenv("PWD");

    Send(MsgIdle);
    const auto step = WithoutBatchAnnounce(Send(MsgIdle));
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].text, "from the start folder");
}

} // namespace
