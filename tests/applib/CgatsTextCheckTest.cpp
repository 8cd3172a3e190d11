// The look over a CGATS text before LittleCMS parses it: every way a small text could make the
// parser run past its table array, allocate for counts the text cannot hold, open another file or
// spin over its header is refused, and ordinary charts, including several tables, pass. LittleCMS
// itself is the oracle for the texts that pass.
#include <gtest/gtest.h>

#include <string>

#include <lcms2.h>

#include "icc/CgatsTextCheck.h"

namespace
{
std::string Table(int fields, int sets, const std::string& header = std::string())
{
    std::string text = header + "NUMBER_OF_FIELDS " + std::to_string(fields) + "\nBEGIN_DATA_FORMAT\n";
    for (int f = 0; f < fields; ++f)
        text += f ? " F" + std::to_string(f) : std::string("SAMPLE_ID");
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(sets) + "\nBEGIN_DATA\n";
    for (int s = 0; s < sets; ++s)
    {
        for (int f = 0; f < fields; ++f)
            text += std::to_string(s + f) + (f + 1 < fields ? " " : "\n");
    }
    return text + "END_DATA\n";
}

std::string Tables(int count, const std::string& after = std::string())
{
    std::string text = "CGATS.17\n";
    for (int t = 0; t < count; ++t)
        text += Table(1, 1);
    return text + after;
}

std::string Declaring(const std::string& fields, const std::string& sets)
{
    return "CGATS.17\nNUMBER_OF_FIELDS " + fields + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\n" +
           "NUMBER_OF_SETS " + sets + "\nBEGIN_DATA\n1\nEND_DATA\n";
}

// A text of exactly lines header lines: the first, keywords, and the six of one small table.
std::string HeaderLines(int lines, const std::string& first = "CGATS.17")
{
    std::string text = first + "\n";
    for (int i = 0; i < lines - 7; ++i)
        text += "KEY" + std::to_string(i) + " 1\n";
    return text + Table(1, 1);
}

bool LittleCmsReads(const std::string& text)
{
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (it8)
        cmsIT8Free(it8);
    return it8 != nullptr;
}
} // namespace

TEST(CgatsTextCheck, OrdinaryChartsPassAndLittleCmsReadsThem)
{
    const std::string kCases[] = {
        Tables(1),
        Table(8, 40, "CGATS.17\nORIGINATOR \"x\"\nWEIGHTING_FUNCTION \"name, D50; value, 2\"\n"),
        Tables(kMaxCgatsTables),
        Tables(kMaxCgatsTables, "ORIGINATOR \"after the last table\"\n"),
        Declaring("0x1", "1"),
        Declaring("\"1\"", "1.0"),
        HeaderLines(int(kMaxCgatsHeaderLines) - 20),
        HeaderLines(int(kMaxCgatsHeaderLines)),
    };
    for (const std::string& text : kCases)
    {
        SCOPED_TRACE(text.substr(0, 120));
        EXPECT_EQ(CgatsTextProblem(text), "");
        EXPECT_TRUE(LittleCmsReads(text));
    }
}

TEST(CgatsTextCheck, TextsThatWouldHarmTheParserAreRefusedWithTheReason)
{
    const std::string kLongWord(kMaxCgatsTokenLength + 1, 'x');
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } kCases[] = {
        {"one table too many", Tables(kMaxCgatsTables + 1), "more than 254 data tables"},
        {"many tables", Tables(300), "more than 254 data tables"},
        {"tables in lower case",
         "CGATS.17\n" + std::string(255, ' ') +
             []
             {
                 std::string t;
                 for (int i = 0; i < 255; ++i)
                     t += "number_of_fields 1\nbegin_data_format\nA\nend_data_format\nnumber_of_sets 1\n"
                          "begin_data\n1\nend_data\n";
                 return t;
             }(),
         "more than 254 data tables"},
        {"fields beyond the parser's bound and the text", Declaring("40000", "1"),
         "NUMBER_OF_FIELDS is larger"},
        // Longer than its count, so that only the parser's bound refuses it, and says so: the file
        // could hold them.
        {"fields one past the parser's bound", Declaring("32767", "1") + "#" + std::string(33000, ' '),
         "its NUMBER_OF_FIELDS is 32767, more than the 32766 the reader takes"},
        {"a table of 40000 fields, every one present", "CGATS.17\n" + Table(40000, 2),
         "its NUMBER_OF_FIELDS is 40000, more than the 32766 the reader takes"},
        {"sets one past the parser's bound", Declaring("1", "32767") + "#" + std::string(33000, ' '),
         "its NUMBER_OF_SETS is 32767, more than the 32766 the reader takes"},
        {"fields that wrap its size sum", Declaring("536870912", "1"), "NUMBER_OF_FIELDS is larger"},
        {"sets in hexadecimal", Declaring("1", "0x7000"), "NUMBER_OF_SETS is larger"},
        {"sets in binary", Declaring("1", "0b111111111111111"), "NUMBER_OF_SETS is larger"},
        {"sets with an exponent", Declaring("1", "3e4"), "NUMBER_OF_SETS is larger"},
        {"sets quoted", Declaring("1", "'20000'"), "NUMBER_OF_SETS is larger"},
        {"sets with a sign and letters", Declaring("1", "+20000abc"), "NUMBER_OF_SETS is larger"},
        {"fields times sets beyond the text", Declaring("8000", "8000") + "#" + std::string(9000, ' '),
         "more values than the file holds"},
        {"an include", "CGATS.17\n.INCLUDE \"/dev/zero\"\n" + Table(1, 1), "includes another file"},
        {"an include of the other spelling", "CGATS.17\n$include 'x'\n", "includes another file"},
        {"one header line too many", HeaderLines(int(kMaxCgatsHeaderLines) + 1),
         "more than 5000 header lines"},
        // Read as the sheet type, the first line must not hide the header from the count.
        {"header lines after a first line that opens a table", HeaderLines(6000, "BEGIN_DATA"),
         "more than 5000 header lines"},
        {"a very long word", "CGATS.17\nORIGINATOR " + kLongWord + "\n", "more than 65535 characters"},
        {"a very long quoted text", "CGATS.17\nORIGINATOR \"" + kLongWord + "\"\n", "more than 65535"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        const std::string problem = CgatsTextProblem(c.text);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    // Comments and quoted texts hide nothing from the count, and declare nothing.
    EXPECT_EQ(CgatsTextProblem(Declaring("1", "1 # NUMBER_OF_SETS 30000")), "");
    // Zero times a power beyond any double is no number; as a count it is zero.
    EXPECT_EQ(CgatsTextProblem(Declaring("1", "0e999")).find("NUMBER_OF_SETS"), std::string::npos);
    EXPECT_EQ(CgatsTextProblem("CGATS.17\nORIGINATOR \"NUMBER_OF_SETS 30000 .INCLUDE\"\n" + Table(1, 1)), "");
}
