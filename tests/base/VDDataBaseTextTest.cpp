/*
 * Checks the text form of VDDataBase in both directions, with its "key = value" entries, braced
 * child blocks and _DBInfo block. Helpers convert between std::string and VDString, compare two
 * databases recursively and turn a raised VDError into a code and a message. Tests either parse
 * fixed texts and look at the result, or write a database, read it back and compare. One reader
 * works on a whole string and another on a stream, and some tests run both on the same text to
 * hold them to the same result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>

#include "VDBuffer.h"
#include "VDDataBase.h"
#include "VDFileSpec.h"
#include "VDDataBaseText.h"
#include "VDError.h"

namespace
{
// Hands over the length as well, so the bytes are taken by count and not up to a terminating zero.
VDString Bytes(const std::string& s)
{
    return VDString(s.data(), static_cast<int>(s.size()));
}

std::string Std(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

std::string Write(const VDDataBase& db, int flags = 0)
{
    VDString out;
    db.WriteToString(out, flags);
    return Std(out);
}

// Whole structure: keys, values, children and info blocks, in order. A missing
// info database and an empty one answer every lookup alike and count as equal.
void ExpectEqual(const VDDataBase& a, const VDDataBase& b, const std::string& where = "/")
{
    // A fatal assertion leaves just this call. After a mismatch in a child, the caller still goes
    // on with its next entry.
    ASSERT_EQ(a.GetCount(), b.GetCount()) << where;
    for (int i = 0; i < a.GetCount(); ++i)
    {
        EXPECT_EQ(Std(a.GetKey(i)), Std(b.GetKey(i))) << where << i;
        EXPECT_EQ(Std(a.GetValue(i)), Std(b.GetValue(i))) << where << i;
        const VDDataBase* ca = a.GetSubDataBase(i);
        const VDDataBase* cb = b.GetSubDataBase(i);
        // Has to be fatal: the recursion below dereferences cb after testing ca alone.
        ASSERT_EQ(ca == nullptr, cb == nullptr) << where << Std(a.GetKey(i));
        if (ca)
            ExpectEqual(*ca, *cb, where + Std(a.GetKey(i)) + "/");
    }
    if (!a.GetInfoDataBase() && !b.GetInfoDataBase())
        return;
    // Stands in for the side without an info database. The recursion ends because two databases
    // without one return above.
    VDDataBase empty;
    const VDDataBase* ia = a.GetInfoDataBase() ? a.GetInfoDataBase() : &empty;
    const VDDataBase* ib = b.GetInfoDataBase() ? b.GetInfoDataBase() : &empty;
    ExpectEqual(*ia, *ib, where + "_DBInfo/");
}

struct ParseError
{
    int code;
    std::string message;
};

ParseError ReadError(const std::string& text)
{
    VDDataBase db;
    try
    {
        db.ReadFromString(Bytes(text));
    }
    catch (const VDError& error)
    {
        return {error.code, error.message ? error.message : "<none>"};
    }
    // Code 0 with an empty message means that the text was read without an error.
    return {0, ""};
}
} // namespace

TEST(VDDataBaseText, WritesThePlainStyleExample)
{
    VDDataBase db;
    db.SetInfo("Type", "StringDB");
    db.SetString("Title", "Hello");
    db.SetString("Title/eng", "Hello");
    // The info block comes first, children are indented by a TAB, and a database whose line end
    // was not set writes CR LF.
    EXPECT_EQ(Write(db),
              "_DBInfo =\r\n{\r\n\tType = StringDB\r\n}\r\nTitle = Hello\r\n{\r\n\teng = Hello\r\n}\r\n");
    db.SetString("Title", "Hello World");
    // Hello is written bare, but the blank in the new value calls for quotes.
    EXPECT_NE(Write(db).find("Title = \"Hello World\"\r\n"), std::string::npos);
}

TEST(VDDataBaseText, ReadsEntriesValuesAndComments)
{
    // An unquoted value runs to the end of its line, so "# b", trailing blanks and inner quotes
    // belong to it. A quoted value ends at its closing quote, and a comment may follow. Within
    // quotes a backslash escapes a quote or a backslash; before any other character, as in \n, it
    // stays as text.
    struct Case
    {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"key = a # b", "key", "a # b"},
        {"key = \"quoted\" # note\r\nnext = 1", "key", "quoted"},
        {"key = \r\nnext = 1", "key", ""},
        {"key =", "key", ""},
        {"key =\nnext = 1", "key", ""},
        {"key =\r\nnext = 1", "key", ""},
        {"key = trailing  \t\r\n", "key", "trailing  \t"},
        {"key =\tvalue", "key", "value"}, // a TAB ends the "=" token like a blank
        {"key\t=\t\t value", "key", "value"},
        {"key =\t\nnext = 1", "key", ""},
        {"key = back\\slash \"q\"", "key", "back\\slash \"q\""},
        {"\"a key\" = v", "a key", "v"},
        {"\"\" = empty key", "", "empty key"},
        {"\xEF\xBB\xBFkey = bom", "key", "bom"},
        {"# comment\nkey = after", "key", "after"},
        {"#\nkey = after empty comment", "key", "after empty comment"},
        {"key = \"multi\r\nline\"", "key", "multi\r\nline"},
        {"key = \"esc \\\" \\\\ \\n\"", "key", "esc \" \\ \\n"},
        {"a = x {", "a", "x {"},
    };
    for (const Case& c : cases)
    {
        VDDataBase db;
        db.ReadFromString(c.text);
        // Some texts hold a second entry, there to show that an empty value does not swallow the
        // next line.
        ASSERT_GE(db.GetCount(), 1) << c.text;
        EXPECT_EQ(Std(db.GetKey(0)), c.key) << c.text;
        EXPECT_EQ(Std(db.GetValue(0)), c.value) << c.text;
        // The brace in "a = x {" is part of the unquoted value and opens no child.
        EXPECT_EQ(db.GetSubDataBase(0), nullptr) << c.text;
    }
}

TEST(VDDataBaseText, CommentBlocksCloseOnlyAtTheStartOfALine)
{
    for (const char* lineEnd : {"\n", "\r\n", "\r"})
    {
        const std::string L = lineEnd;
        // The indented "#}" does not close the block, so b and c are both skipped. The one at the
        // start of a line does, and d on that same line is read, which leaves a, d and e.
        const std::string text = "a = 1" + L + "#{ block starts" + L + "b = 2" + L + L + "  #} indented" + L +
                                 L + "c = 3" + L + "#} d = 4" + L + "e = 5" + L;
        VDDataBase db;
        db.ReadFromString(Bytes(text));
        ASSERT_EQ(db.GetCount(), 3);
        EXPECT_EQ(db.GetKey(0), "a");
        EXPECT_EQ(db.GetKey(1), "d"); // reading goes on right after "#}"
        EXPECT_EQ(db.GetKey(2), "e");
        EXPECT_EQ(db.GetLineEnd(), lineEnd);
    }
    VDDataBase db;
    // A comment block that is not closed runs to the end of the text without an error.
    db.ReadFromString("a = 1\n#{\nnever closed\n");
    EXPECT_EQ(db.GetCount(), 1);
}

TEST(VDDataBaseText, ChildBlocksAndBraces)
{
    VDDataBase db;
    // The block of a opens on the same line, which works after a quoted value; the block of c
    // opens on the line below.
    db.ReadFromString("a = \"x\" {\n b = 1\n}\nc = 2\n{\n\td = 3\n\t{\n\t\te = 4\n\t}\n}\n");
    EXPECT_EQ(db.FindString("a/b"), "1");
    EXPECT_EQ(db.FindString("c/d/e"), "4");

    // Braces may enclose the whole text. The count of 1 also shows that a new read replaces the
    // entries of the one before.
    db.ReadFromString("{ a = 1\n}\n# a comment after the closing brace\n");
    EXPECT_EQ(db.GetCount(), 1);

    // Entries may also stand in angle brackets, with or without blanks inside them.
    db.ReadFromString("<a = \"1\">\n< \"b c\" = \"2\" >\n");
    EXPECT_EQ(db.FindString("a"), "1");
    EXPECT_EQ(db.FindString("b c"), "2");

    db.ReadFromString("a = 1\n{\n}\n");
    // An empty block still creates a child, which differs from having no block and a null child.
    ASSERT_NE(db.GetSubDataBase(0), nullptr);
    EXPECT_EQ(db.GetSubDataBase(0)->GetCount(), 0);
}

TEST(VDDataBaseText, InfoBlockBecomesTheInfoDatabase)
{
    VDDataBase db;
    db.ReadFromString("_DBInfo =\n{\n\tLanguage = auto\n}\n_DBInfo = second\n{\n\tx = 1\n}\nkey = v\n");
    EXPECT_EQ(db.GetInfo("Language"), "auto");
    // The first _DBInfo went to the info database and is not in the list; the second became an
    // ordinary entry, followed by key.
    ASSERT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.GetKey(0), "_DBInfo");
    EXPECT_EQ(db.GetValue(0), "second");

    // A later read without an information block keeps the one there is.
    db.ReadFromString("key = v\n");
    EXPECT_EQ(db.GetInfo("Language"), "auto");

    db.ReadFromString("a = 1\n{\n\t_DBInfo =\n\t{\n\t\tType = inner\n\t}\n}\n");
    ASSERT_NE(db.GetSubDataBase(0), nullptr);
    // Each level can carry its own info block, which is not counted among the entries of that
    // child either.
    EXPECT_EQ(db.GetSubDataBase(0)->GetInfo("Type"), "inner");
    EXPECT_EQ(db.GetSubDataBase(0)->GetCount(), 0);
}

TEST(VDDataBaseText, ParseErrorsCarryTheirCodeAndMessage)
{
    // The sign counts only as an unquoted token of its own, so "key=value" is one long key without
    // a sign. A block that opens before any entry of its level has nothing to hang on and gives
    // VDIndexError. In the last case the key is 43 bytes long: the message shows the first 40,
    // with unprintable ones as \xNN, and then "...".
    struct Case
    {
        const char* text;
        int code;
        const char* message;
    } cases[] = {
        {"key=value", VDFormatErr, "Missing \"=\" after \"key=value\""},
        {"key value", VDFormatErr, "Missing \"=\" after \"key\""},
        {"\"quoted key\" : v", VDFormatErr, "Missing \"=\" after \"quoted key\""},
        {"key \"=\" v", VDFormatErr, "Missing \"=\" after \"key\""},
        {"lonely", VDFormatErr, "Missing \"=\" after \"lonely\""},
        {"{ a = 1", VDFormatErr, "<none>"},
        {"a = 1\n{\n b = 2\n", VDFormatErr, "<none>"},
        {"<a = 1", VDFormatErr, "<none>"},
        {"<a = \"1\" b = 2>", VDFormatErr, "<none>"},
        {"{\n{\n}\n}", VDIndexError, "<none>"},
        {"a = 1\n{\n{\n}\n}", VDIndexError, "<none>"},
        {"<", VDFormatErr, "Missing \"=\" after \"\""},
        {"\"unterminated = 1", VDFormatErr, "Missing \"=\" after \"\"unterminated = 1\""},
        // A damaged file's bytes before the missing sign: their start, readable.
        {"\x89PNG\x1A\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19"
         "\x1A\x1B\x1C\x1D\x1E\x1F\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88 rest",
         VDFormatErr,
         "Missing \"=\" after \"\\x89PNG\\x1A\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\x0B\\x0C\\x0E\\x0F\\x10\\x11\\x12"
         "\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1A\\x1B\\x1C\\x1D\\x1E\\x1F\\x7F\\x80\\x81\\x82\\x83\\x84\\x85...\""},
    };
    for (const Case& c : cases)
    {
        const ParseError error = ReadError(c.text);
        EXPECT_EQ(error.code, c.code) << c.text;
        EXPECT_EQ(error.message, c.message) << c.text;
    }
}

// A reader that stopped at a brace and took the rest as read would drop
// every entry after it, and a file saved afterwards would lose them for good.
TEST(VDDataBaseText, ABraceThatEndsReadingEarlyIsAnErrorWithItsLine)
{
    struct Case
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"a = 1\n}\nb = 2\n", "Unexpected \"}\" in line 2"},
        {"a = 1\r\nb = 2\r\n\r\n}\r\n", "Unexpected \"}\" in line 4"},
        {"a = 1\rb = 2\r}", "Unexpected \"}\" in line 3"},
        {"a = 1\n\rb = 2\n\r\n}", "Unexpected \"}\" in line 4"},      // LF CR is one line end
        {"\xEF\xBB\xBF#{\n}\n#}\n}\n", "Unexpected \"}\" in line 4"}, // braces in comments do not count
        {"a = 1\n{\n\tb = 2\n}\n}\nc = 3\n", "Unexpected \"}\" in line 5"},
        {"a = \"two\nlines\" }", "Unexpected \"}\" in line 2"},
        {"{\na = 1\n}\nb = 2\n", "Text after the closing \"}\" in line 4"},
        {"{\na = 1\n}\n}\n", "Text after the closing \"}\" in line 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ParseError whole = ReadError(c.text);
        EXPECT_EQ(whole.code, VDFormatErr);
        EXPECT_EQ(whole.message, c.message);

        VDBuffer* stream = new VDBuffer;
        stream->Write(c.text.data(), static_cast<int64_t>(c.text.size()));
        // Writing left the position at the end; the reader has to start at the first byte.
        stream->Seek(0, 0);
        VDDataBase db;
        ParseError streamed{0, ""};
        try
        {
            VDDataBaseReadFromStream reader;
            reader.Read(db, *stream);
        }
        catch (const VDError& error)
        {
            streamed = {error.code, error.message ? error.message : "<none>"};
        }
        // Placed after the catch so that the buffer is released whether or not reading failed.
        stream->Release();
        EXPECT_EQ(streamed.code, VDFormatErr);
        // The streaming reader skips no byte-order mark: the one case with it reads differently.
        if (c.text.compare(0, 3, "\xEF\xBB\xBF") != 0)
        {
            EXPECT_EQ(streamed.message, c.message);
        }
    }
}

TEST(VDDataBaseText, FailedReadKeepsEntriesReadBeforeTheFault)
{
    VDDataBase db;
    db.SetString("old", "gone");
    // Old entries are cleared before parsing starts, so "old" is gone although the read fails.
    // Entries before the fault stay, and c behind it is not reached.
    EXPECT_THROW(db.ReadFromString("a = 1\nb = 2\nbroken\nc = 3"), VDError);
    ASSERT_EQ(db.GetCount(), 2);
    EXPECT_EQ(db.GetKey(1), "b");
}

TEST(VDDataBaseText, DeepNestingIsRefusedNotACrash)
{
    std::string text;
    // Each level adds one child, 100000 deep. A reader that went one call deeper per level without
    // a limit would exhaust the stack long before the end of the text.
    for (int i = 0; i < 100000; ++i)
        text += "a = 1\n{\n";
    const ParseError error = ReadError(text);
    EXPECT_EQ(error.code, VDFormatErr);

    std::string fine;
    // A hundred levels, all closed again, must remain readable, so a limit on nesting has to lie
    // above that.
    for (int i = 0; i < 100; ++i)
        fine += "a = 1\n{\n";
    for (int i = 0; i < 100; ++i)
        fine += "}\n";
    EXPECT_EQ(ReadError(fine).code, 0);
}

TEST(VDDataBaseText, EmptyAndCommentOnlyTextsGiveEmptyDatabases)
{
    for (const char* text : {"", "  \r\n\t", "# only a comment", "#{\nblock\n#}\n"})
    {
        VDDataBase db;
        // Shows that a read clears the database even when the text brings no entry.
        db.SetString("x", "1");
        db.ReadFromString(text);
        EXPECT_EQ(db.GetCount(), 0) << text;
    }
    VDDataBase db;
    db.ReadFromString("");
    // A text without any line end leaves the default in place.
    EXPECT_EQ(db.GetLineEnd(), "\r\n");
}

TEST(VDDataBaseText, LineEndsOfTheTextAreWrittenBack)
{
    VDDataBase db;
    db.ReadFromString("a = 1\nb = 2\r\n");
    // The first line end found decides for the whole output: the LF after a wins over the CR LF
    // after b.
    EXPECT_EQ(Write(db), "a = 1\nb = 2\n");
    db.ReadFromString("a = 1\rb = 2\r");
    EXPECT_EQ(Write(db), "a = 1\rb = 2\r");
}

TEST(VDDataBaseText, AwkwardKeysAndValuesRoundTrip)
{
    // Each text is used once as a key and once as a value. They contain the characters that have a
    // meaning in the format, so a missing quote or escape in the writer changes what is read back.
    const char* texts[] = {"",
                           " ",
                           "#hash",
                           "{brace",
                           "}brace",
                           "<angle",
                           ">angle",
                           "=",
                           "a=b",
                           "\"",
                           "\\",
                           "\\\"",
                           "tab\there",
                           "cr\rlf\n",
                           "\r\n",
                           "crlf\r\nend",
                           " lead",
                           "trail ",
                           "x {",
                           "_DBInfo",
                           "\xEF\xBB\xBF"
                           "bom",
                           "a/b",
                           "#{",
                           "#}",
                           "\xC3\xA9t\xC3\xA9"};
    for (int style : {0, 2})
    {
        VDDataBase db;
        // Append, unlike SetString, adds an entry even if the key exists, which the next loop
        // needs for its repeated "v". The key _DBInfo is a special case, since the reader takes
        // the first such block for the info database.
        for (const char* key : texts)
            db.Append(key, key);
        for (const char* value : texts)
            db.Append("v", value);
        // Index 3 is the key "{brace", which gets an empty child. The entry takes its own
        // reference, so the one from new is released right after and the entry is left as the
        // owner.
        db.SetSubDataBase(3, new VDDataBase);
        db.GetSubDataBase(3)->Release();
        VDDataBase back;
        back.ReadFromString(Bytes(Write(db, style)));
        ExpectEqual(db, back);
    }
}

TEST(VDDataBaseText, LargeNestedDatabaseRoundTrips)
{
    VDDataBase db;
    db.SetInfo("Language", "auto");
    db.SetInfo("Nested/Deeper", "x y");
    for (int i = 0; i < 3000; ++i)
    {
        const VDString key = VDString::Format("Key%d", i);
        // Every seventh value is empty. The others contain CR LF whatever line end the file uses,
        // so line ends in values must come back unchanged.
        db.SetString(key, i % 7 == 0 ? VDString() : VDString::Format("value %d\r\nline two\t%d", i, i));
        db.SetString(key + "/eng", VDString::Format("English %d", i));
        db.SetString(key + "/ger", "");
        if (i % 10 == 0)
            db.SetString(key + "/deep/er/still", "\"quoted\" \\ back");
    }
    for (const char* lineEnd : {"", "\n", "\r"})
    {
        db.SetLineEnd(lineEnd);
        for (int style : {0, 2})
        {
            const std::string text = Write(db, style);
            VDDataBase back;
            back.ReadFromString(Bytes(text));
            ExpectEqual(db, back);
            // Writing the result again must give the same bytes, which also needs the right line
            // end. The info block comes first, so the first line end in the text is a real one and
            // not the CR LF inside a value.
            EXPECT_EQ(Write(back, style), text);
        }
    }
}

TEST(VDDataBaseText, ReadersAndWriterAnswerForTheirClassNames)
{
    VDDataBaseReadFromString r;
    VDDataBaseReadFromStream s;
    VDDataBaseWriteString w;
    EXPECT_EQ(r.Cast("VDDataBaseReadFromString"), &r);
    EXPECT_EQ(s.Cast("VDDataBaseReadFromStream"), &s);
    EXPECT_EQ(w.Cast("VDDataBaseWriteString"), &w);
    EXPECT_EQ(w.Cast("VDDataBaseReadFromString"), nullptr);
    EXPECT_STREQ(s.ClassName(), "VDDataBaseReadFromStream");
}

TEST(VDDataBaseText, FileReadersAgreeWholeAndStreaming)
{
    // Longer than the streaming reader's 4096-byte buffer, with a comment block
    // and a quoted value across a buffer boundary.
    std::string text = "_DBInfo =\n{\n\tLanguage = auto\n}\n#{\nskipped = 1\n#}\n";
    // An entry takes about 45 bytes, so 300 of them give some 13,600 bytes and cross the 4096-byte
    // boundary three times.
    for (int i = 0; i < 300; ++i)
        text += "Key" + std::to_string(i) + " = \"value " + std::to_string(i) +
                "\nsecond line\"\n{\n\teng = e\n}\n";
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        std::string(::testing::TempDir()) + "vddbtext_" + std::to_string(getpid()) + ".txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. Binary mode keeps the bytes as they are.
    std::ofstream(path, std::ios::binary) << text;

    VDDataBase whole;
    whole.ReadFromFile(VDFileSpec(path.c_str()));
    VDDataBase streamed;
    // Set to something other than the LF of the file, so that a change by the reader would be
    // noticed.
    streamed.SetLineEnd("\r");
    // The second argument of 1 selects the streaming reader.
    streamed.ReadFromFile(VDFileSpec(path.c_str()), 1);
    std::remove(path.c_str());

    EXPECT_EQ(whole.GetCount(), 300);
    EXPECT_EQ(whole.GetInfo("Language"), "auto");
    EXPECT_EQ(whole.FindString("Key299/eng"), "e");
    EXPECT_EQ(whole.GetLineEnd(), "\n");
    ExpectEqual(whole, streamed);
    EXPECT_EQ(streamed.GetLineEnd(), "\r"); // the streaming reader leaves it alone
}

TEST(VDDataBaseText, StreamingReaderHandlesBracedTextsAndErrors)
{
    struct Case
    {
        const char* text;
        int code;
        // Entries present after the read, including a failed one: "a = 1\nbroken" keeps a and
        // gives 1.
        int count;
    } cases[] = {{"{ a = 1\n b = 2\n}\n c = 3", VDFormatErr, 2},
                 {"{ a = 1\n b = 2\n}\n", 0, 2},
                 {"a = 1\nb = 2", 0, 2},
                 {"a = 1\nbroken", VDFormatErr, 1},
                 {"{ a = 1", VDFormatErr, 1},
                 {"{\n{\n}\n}", VDIndexError, 0}};
    for (const Case& c : cases)
    {
        VDBuffer* stream = new VDBuffer;
        stream->Write(c.text, static_cast<int64_t>(std::strlen(c.text)));
        stream->Seek(0, 0);
        VDDataBase db;
        int code = 0;
        try
        {
            VDDataBaseReadFromStream reader;
            reader.Read(db, *stream);
        }
        catch (const VDError& error)
        {
            code = error.code;
        }
        stream->Release();
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(db.GetCount(), c.count) << c.text;
    }
}

TEST(VDDataBaseText, MissingFileRaisesTheFileError)
{
    VDDataBase db;
    EXPECT_THROW(db.ReadFromFile(VDFileSpec("/nonexistent/folder/none.txt")), VDError);
}
