/*
 * Checks the VDError record: how it shortens the source path it is given, what it writes to the
 * debug log, who owns its texts and what the throw helpers fill in. Constructing an error writes
 * the log line, so the log tests install a sink that appends to gCaptured, build errors while it
 * is in place and read the text afterwards. Where the log is not the subject, the constructor
 * calls pass 1 as flags to keep it quiet.
 */
#include "VDError.h"

#include "platform/PlatformDebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace
{

// Global because the sink lambda captures nothing and so has no object to write to. Use one
// LogCapture at a time: a second would clear and share the same text.
std::string gCaptured;

// Collects the debugger output while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        gCaptured.clear();
        previous = PlatformSetDebugOutputSink([](const char* text, size_t length)
                                              { gCaptured.append(text, length); });
    }
    ~LogCapture() { PlatformSetDebugOutputSink(previous); }
    std::string Text() const { return gCaptured; }

private:
    PlatformDebugSink previous;
};

// Builds an error and returns what the debug log wrote for it.
std::string LoggedBy(int code, int flags)
{
    // The capture has to exist before the error, because the line is written on construction; the
    // text is copied into the result before the capture ends.
    LogCapture capture;
    {
        VDError error(code, "msg", "src/VDThing.cpp", 12, flags, "more");
    }
    return capture.Text();
}

} // namespace

TEST(VDErrorTest, SourceFileBaseName)
{
    struct Case
    {
        const char* file;
        const char* stored;
    };
    // Both separators end the folder part. A leading "VD", in either case, is cut off unless a
    // vowel follows, so "VDFile.cpp" gives "File.cpp" while "VDEdit.cpp" stays whole.
    const Case cases[] = {
        {"C:\\src\\base\\VDFile.cpp", "File.cpp"},
        {"/src/base/VDString.cpp", "String.cpp"},
        {"a/b\\Vdx", "x"},
        {"VDEdit.cpp", "VDEdit.cpp"}, // vowel after the prefix keeps it
        {"dir/VDArray.h", "VDArray.h"},
        {"vdUtil", "vdUtil"}, // U is a vowel too, in either case
        {"VD", ""},
        {"x/", ""},
        {"Other.cpp", "Other.cpp"},
    };
    for (const Case& c : cases)
    {
        VDError error(VDIndexError, nullptr, c.file, 1, 1);
        ASSERT_NE(error.file, nullptr);
        EXPECT_STREQ(error.file, c.stored) << c.file;
    }
    VDError noFile(VDIndexError, nullptr, nullptr, 0, 1);
    EXPECT_EQ(noFile.file, nullptr);
}

TEST(VDErrorTest, LogLineAndSilentCases)
{
    const std::string line = LoggedBy(VDIndexError, 0);
    EXPECT_NE(line.find("Error: 7 \"msg\" \"more\", file \"Thing.cpp\", line 12\n"), std::string::npos)
        << line;

    // VDNoErr and VDCancel stay out of the log with each of these flags; for the other codes below
    // bit 0 decides, so 1 and 3 are silent and 2 is not.
    for (int flags : {0, 1, 6})
    {
        EXPECT_EQ(LoggedBy(VDNoErr, flags), "") << flags;
        EXPECT_EQ(LoggedBy(VDCancel, flags), "") << flags;
    }
    EXPECT_EQ(LoggedBy(VDIndexError, 1), "");
    EXPECT_EQ(LoggedBy(VDSystemError, 3), "");
    EXPECT_NE(LoggedBy(VDArgErr, 2), "") << "only bit 0 silences";

    LogCapture capture;
    {
        VDError error(VDFormatErr);
        VDError copy(error);
        VDError assigned;
        assigned = error;
        assigned.Set(VDArgErr, "x");
    }
    // The exact comparison covers the default constructor and Set as well: neither adds a second
    // line.
    const std::string once = capture.Text();
    EXPECT_EQ(once, "Error: 19 \"\" \"\", file \"\", line 0\n")
        << "absent texts print empty; copies never log";
}

// A message that carries bytes of a damaged file logs one readable line: controls and broken
// sequences escaped, the length bounded, the message itself kept whole.
TEST(VDErrorTest, ALogLineShowsOutsideBytesEscapedOnOneLine)
{
    const std::string binary = "\x89PNG\r\n\x1A\n\x1B[2J" + std::string(2000, 'z');
    LogCapture capture;
    {
        // The detail is written as two literals because \xC3e would be read as one escape.
        // \xC3\xBC is a complete UTF-8 character and stays; the \xC3 before e lacks its second
        // byte and is escaped.
        VDError error(VDFormatErr, binary.c_str(), nullptr, 3, 0, "Gr\xC3\xBC\xC3" "e");
        EXPECT_STREQ(error.message, binary.c_str());
    }
    const std::string line = capture.Text();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_NE(line.find("\"\\x89PNG\\x0D\\x0A\\x1A\\x0A\\x1B[2Jzzz"), std::string::npos) << line;
    EXPECT_NE(line.find("\"Gr\xC3\xBC\\xC3" "e\""), std::string::npos) << line;
    EXPECT_LT(line.size(), 600u);
    EXPECT_NE(line.find("zzz...\""), std::string::npos) << line;
}

TEST(VDErrorTest, CopiesOwnTheirTexts)
{
    VDError* source = new VDError(VDFormatErr, "message", "VDThing.cpp", 7, 1, "detail");
    VDError copy(*source);
    VDError assigned(VDArgErr, "old", "old.cpp", 1, 1, "old");
    assigned = *source;
    EXPECT_NE(copy.message, source->message);
    // Freed before the checks, so a copy that merely shared the pointers would now be reading
    // released memory.
    delete source;
    for (const VDError* e : {&copy, &assigned})
    {
        EXPECT_EQ(e->code, VDFormatErr);
        EXPECT_STREQ(e->message, "message");
        EXPECT_STREQ(e->file, "Thing.cpp");
        EXPECT_EQ(e->line, 7);
        EXPECT_EQ(e->flags, 1);
        EXPECT_STREQ(e->detail, "detail");
    }

    assigned = assigned; // self-assignment keeps the texts
    EXPECT_STREQ(assigned.message, "message");

    VDError empty(VDArgErr, "", nullptr, 0, 1);
    VDError emptyCopy(empty);
    ASSERT_NE(emptyCopy.message, nullptr) << "an empty text is not an absent one";
    EXPECT_STREQ(emptyCopy.message, "");
    EXPECT_EQ(emptyCopy.detail, nullptr);

    // Set may take a text from the record it overwrites.
    copy.Set(0, copy.message, nullptr, 0, 0, copy.detail);
    // The new texts must be duplicated before the old ones are released, as here they are the same
    // memory; file was passed as null and is cleared.
    EXPECT_EQ(copy.code, 0);
    EXPECT_STREQ(copy.message, "message");
    EXPECT_EQ(copy.file, nullptr);
    EXPECT_STREQ(copy.detail, "detail");
}

TEST(VDErrorTest, ThrowSystemError)
{
    struct Case
    {
        int number;
        const char* text;
        const char* message;
    };
    // An empty and a null text give the same message; a real one follows the number after a space.
    const Case cases[] = {
        {5, "", "System error: 5"},
        {5, nullptr, "System error: 5"},
        {5, "C:\\x", "System error: 5 C:\\x"},
        {-2, "GetCurrentDirectory", "System error: -2 GetCurrentDirectory"},
    };
    for (const Case& c : cases)
    {
        try
        {
            VDThrowSystemError(c.number, c.text, 1);
            FAIL() << "did not throw";
        }
        catch (const VDError& e)
        {
            EXPECT_EQ(e.code, VDSystemError);
            EXPECT_STREQ(e.message, c.message);
            EXPECT_EQ(e.file, nullptr);
            EXPECT_EQ(e.line, 0);
            EXPECT_EQ(e.flags, 1);
            EXPECT_EQ(e.detail, nullptr);
        }
    }
}

TEST(VDErrorTest, ThrowMacrosRecordTheSite)
{
    try
    {
        VDTHROWMSG(VDArgErr, "bad");
    }
    catch (const VDError& e)
    {
        EXPECT_EQ(e.code, VDArgErr);
        EXPECT_STREQ(e.message, "bad");
        EXPECT_STREQ(e.file, "VDErrorTest.cpp"); // E is a vowel: the prefix stays
        // Not compared with a fixed number, which edits higher up would change.
        EXPECT_GT(e.line, 0);
    }
}
