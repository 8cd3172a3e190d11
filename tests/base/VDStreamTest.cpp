/*
 * Checks the stream classes with short runs of writes, seeks and reads whose results are compared
 * byte for byte: a growing memory buffer, a file that opens at its first use, and filters that
 * work on another stream. Filters can be chained, so a read may pass from a text stream through a
 * block buffer down to a file. Streams are reference counted: a source given with true is handed
 * over to the filter, while one given without it gains a second reference and the test still
 * releases its own. Expected failures run inside Raised, which hands back the error for its code
 * and message to be compared.
 */
#include "VDStream.h"

#include "VDError.h"
#include "platform/PlatformDebugOutput.h"
#include "../support/ErrorCode.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

VDFileSpec Spec(const std::string& path)
{
    VDFileSpec spec;
    spec.SetPath(VDString(path.c_str()));
    return spec;
}

// Copies by length instead of stopping at the first NUL, so binary content can be compared whole.
std::string Text(const VDString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.Length()));
}

// A memory source that counts how often it is read, to see what a filter asks of it.
class CountingSource : public VDBuffer
{
public:
    explicit CountingSource(const std::string& bytes)
    {
        Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        // Writing leaves the position at the end; without the rewind the first read would find no
        // data.
        Seek(0, VDSeekStart);
    }
    int64_t Read(void* buffer, int64_t count, int64_t* done = nullptr) override
    {
        // Counts calls, not bytes, so one block fetched by a filter adds one whatever its size.
        ++reads;
        return VDBuffer::Read(buffer, count, done);
    }
    int reads = 0;
};

// Makes text in which a misplaced read shows. The step of 7 shares no factor with 26, so each run
// of 26 bytes holds every letter once, and i / 26 shifts the next run by one: byte 0 is 'a', byte
// 1 is 'h', byte 26 is 'b'. The sequence repeats only after 676 bytes.
std::string Pattern(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------
// VDBuffer

TEST(VDBufferTest, FirstWriteReservesHalfAgainAndLaterWritesGrow)
{
    VDBuffer buffer;
    buffer.Write("0123456789", 10);
    // The capacity is the needed length plus half of it: 10 + 5 = 15, and after the second write
    // 20 + 10 = 30.
    EXPECT_EQ(buffer.GetCapacity(), 15);
    EXPECT_EQ(buffer.GetLength(), 10);
    buffer.Write("abcdefghij", 10);
    EXPECT_EQ(buffer.GetCapacity(), 30);
    EXPECT_EQ(Text(buffer.ToString()), "0123456789abcdefghij");

    VDBuffer limited;
    // The grow limit caps the extra room, so 100 bytes reserve 100 + 4 instead of 100 + 50.
    limited.SetGrowLimit(4);
    limited.Write(std::string(100, 'x').data(), 100);
    EXPECT_EQ(limited.GetCapacity(), 104);
}

TEST(VDBufferTest, GrowsThroughManySmallWritesKeepingEveryByte)
{
    VDBuffer buffer;
    const std::string expected = Pattern(100000);
    // 100000 is no multiple of 7, so the last write, starting at 99995, is cut to the five bytes
    // that are left.
    for (size_t i = 0; i < expected.size(); i += 7)
        buffer.Write(expected.data() + i, static_cast<int64_t>(std::min<size_t>(7, expected.size() - i)));
    EXPECT_EQ(buffer.GetLength(), 100000);
    EXPECT_EQ(Text(buffer.ToString()), expected);
}

TEST(VDBufferTest, FixedModeAcceptsWritesInsideButNotBeyondItsLength)
{
    VDBuffer buffer;
    buffer.Write("abcdef", 6);
    buffer.SetMode(1);
    buffer.Seek(2, VDSeekStart);
    buffer.Write("XY", 2);
    // The position is 4 after "XY", so three bytes would end at 7, past the fixed length of 6. The
    // write is refused as a whole: the two bytes that had room are not stored either.
    EXPECT_EQ(Raised([&] { buffer.Write("123", 3); }).code, VDBufferTooSmall);
    EXPECT_EQ(Text(buffer.ToString()), "abXYef");
}

TEST(VDBufferTest, WriteAfterSeekingPastTheEndLandsThereWithZerosBetween)
{
    VDBuffer buffer;
    buffer.Write("ab", 2);
    buffer.Seek(6, VDSeekStart);
    buffer.Write("Z", 1);
    const VDString content = buffer.ToString();
    EXPECT_EQ(content.Length(), 7);
    // The length is given on both sides because the gap consists of NUL bytes, at which a plain C
    // string comparison would stop.
    EXPECT_EQ(std::string(content.c_str(), 7), std::string("ab\0\0\0\0Z", 7));
    EXPECT_EQ(buffer.Tell(), 7);
}

// Offsets from the end count backwards: with ten bytes, offset 10 from VDSeekEnd gives 0 and
// offset 11 falls before the start. A position past the end can be reached from the start, as with
// 20, but not with a negative offset from the end. The INT64_MAX case would overflow when added to
// the current position 3 and has to be refused too.
TEST(VDBufferTest, SeekFollowsItsOriginsAndRejectsImpossiblePositions)
{
    struct Case
    {
        int64_t start;
        int64_t offset;
        int origin;
        int64_t expected; // -1: VDArgErr
    };
    const Case cases[] = {
        {3, 0, VDSeekStart, 0},
        {3, 20, VDSeekStart, 20},
        {3, -1, VDSeekStart, -1},
        {3, 0, VDSeekEnd, 10},
        {3, 10, VDSeekEnd, 0},
        {3, 11, VDSeekEnd, -1},
        {3, -1, VDSeekEnd, -1},
        {3, 4, VDSeekCurrent, 7},
        {3, -3, VDSeekCurrent, 0},
        {3, -4, VDSeekCurrent, -1},
        {3, 0, VDSeekCurrent, 3},
        {3, 0, 3, -1},
        {3, INT64_MAX, VDSeekCurrent, -1},
    };
    for (const Case& c : cases)
    {
        VDBuffer buffer;
        buffer.Write("0123456789", 10);
        buffer.Seek(c.start, VDSeekStart);
        if (c.expected < 0)
        {
            EXPECT_EQ(Raised([&] { buffer.Seek(c.offset, c.origin); }).code, VDArgErr)
                << c.offset << " from " << c.origin;
            // A refused seek leaves the position where it was.
            EXPECT_EQ(buffer.Tell(), c.start);
        }
        else
        {
            buffer.Seek(c.offset, c.origin);
            EXPECT_EQ(buffer.Tell(), c.expected) << c.offset << " from " << c.origin;
        }
    }
}

TEST(VDBufferTest, ReadStopsAtTheContentAndReserveKeepsWhatFits)
{
    VDBuffer buffer;
    buffer.Write("abcdef", 6);
    buffer.Seek(4, VDSeekStart);
    char out[8] = {};
    int64_t done = -1;
    EXPECT_EQ(buffer.Read(out, 8, &done), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(std::string(out, 2), "ef");
    // At the end of the content a read returns 0 and raises nothing.
    EXPECT_EQ(buffer.Read(out, 8, &done), 0);
    EXPECT_EQ(buffer.GetRemaining(), 0);

    // Beyond the content, as Seek allows: the end of data, and the position stays.
    for (int64_t beyond : {7, 50})
    {
        buffer.Seek(beyond, VDSeekStart);
        done = -1;
        EXPECT_EQ(buffer.Read(out, 4, &done), 0) << beyond;
        EXPECT_EQ(done, 0) << beyond;
        EXPECT_EQ(buffer.Tell(), beyond);
    }

    // Reserving less than the content cuts it to three bytes, and the position, still at 50 from
    // the loop, is pulled back to the new end.
    buffer.Reserve(3);
    EXPECT_EQ(buffer.GetLength(), 3);
    EXPECT_EQ(buffer.Tell(), 3);
    EXPECT_EQ(Text(buffer.ToString()), "abc");
    // Reserving nothing gives up the memory altogether, so the data pointer becomes null.
    buffer.Reserve(0);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetLength(), 0);
}

TEST(VDBufferTest, ContentWithNulBytesSurvivesToStringAndToArray)
{
    VDBuffer buffer;
    buffer.Write("a\0b", 3);
    EXPECT_EQ(buffer.ToString().Length(), 3);
    const VDArray<uint8_t> bytes = buffer.ToArray();
    ASSERT_EQ(bytes.GetCount(), 3);
    EXPECT_EQ(bytes.GetAt(1), 0);
    EXPECT_EQ(bytes.GetAt(2), 'b');
}

// ---------------------------------------------------------------------------
// VDFile

TEST(VDFileTest, MissingFileRaisesFileNotOpenWithTheSystemErrorAtFirstRead)
{
    TempFolder temp("vdstream");
    const std::string path = temp.File("missing.txt");
    // The constructor notes the mode but does not touch the disk, so a missing file goes unnoticed
    // until the read below.
    VDFile file(Spec(path), VDFileModeRead);
    char byte;
    const VDError error = Raised([&] { file.Read(&byte, 1); });
    EXPECT_EQ(error.code, VDFileNotOpen);
    EXPECT_STREQ(error.message, ("FileNotOpen (for reading, errno=2): " + path).c_str());
    ASSERT_NE(error.detail, nullptr);
    EXPECT_STREQ(error.detail, std::strerror(ENOENT));
    EXPECT_FALSE(file.IsOpen());
    // The mode outlives the failed open, which is what lets a later operation try again.
    EXPECT_EQ(file.GetMode(), VDFileModeRead);

    // The failed lazy open is tried again by the next operation.
    temp.Put("missing.txt", "now here");
    EXPECT_EQ(Text(file.ReadAll()), "now here");
}

TEST(VDFileTest, BadPathsGiveFileNotOpenWithTheirErrorNumber)
{
    TempFolder temp("vdstream");
    temp.Put("plain.txt", "x");
    struct Case
    {
        std::string path;
        int errorNumber;
    };
    // Linux lets a folder be opened for reading and fails with EISDIR when it is read, yet the
    // stream has to report it as a file that could not be opened.
    const Case cases[] = {
        {temp.path, EISDIR},                         // a folder is not a file
        {temp.File("plain.txt/inner.txt"), ENOTDIR}, // a file used as a folder
        {temp.File("no/such/folder.txt"), ENOENT},
    };
    for (const Case& c : cases)
    {
        VDFile reader(Spec(c.path), VDFileModeRead);
        const VDError error = Raised([&] { reader.ReadAll(); });
        EXPECT_EQ(error.code, VDFileNotOpen) << c.path;
        EXPECT_STREQ(
            error.message,
            ("FileNotOpen (for reading, errno=" + std::to_string(c.errorNumber) + "): " + c.path).c_str());

        VDFile writer(Spec(c.path), VDFileModeWrite);
        const VDError writeError = Raised([&] { writer.Write("y", 1); });
        EXPECT_EQ(writeError.code, VDFileNotOpen) << c.path;
        // For writing, only the start of the message is compared, which leaves the error number
        // open.
        EXPECT_EQ(std::string(writeError.message).rfind("FileNotOpen (for writing, errno=", 0), 0u);
    }
}

TEST(VDFileTest, OpenWithoutReportFailsQuietlyAndEmptyNameIsInvalid)
{
    TempFolder temp("vdstream");
    VDFile quiet(Spec(temp.File("missing.txt")), 0);
    // Without the report flag a failed open raises nothing, so a caller has to ask IsOpen; the
    // requested mode is kept all the same.
    quiet.Open(VDFileModeRead, 0);
    EXPECT_FALSE(quiet.IsOpen());
    EXPECT_EQ(quiet.GetMode(), VDFileModeRead);

    VDFile unnamed;
    const VDError error = Raised([&] { unnamed.Open(VDFileModeRead, VDFileOpenReport); });
    EXPECT_EQ(error.code, VDFileInvalidDesc);
    EXPECT_STREQ(error.message, "FileNameEmpty");
    unnamed.Open(VDFileModeRead, 0);
    EXPECT_FALSE(unnamed.IsOpen());

    // Operations on a file that was never given a mode have nothing to open.
    EXPECT_EQ(Raised([&] { unnamed.Tell(); }).code, VDFileNotOpen);
    char byte;
    EXPECT_EQ(Raised([&] { unnamed.Read(&byte, 1); }).code, VDFileNotOpen);
}

TEST(VDFileTest, UpdateModeCreatesAMissingFileAndKeepsAnExistingOne)
{
    TempFolder temp("vdstream");
    VDFile created(Spec(temp.File("new.txt")), 0);
    created.Open(VDFileModeUpdate, VDFileOpenReport);
    EXPECT_TRUE(created.IsOpen());
    // The file exists with no content as soon as it is opened; nothing has to be written first.
    EXPECT_EQ(created.GetLength(), 0);
    created.Close();
    EXPECT_TRUE(std::filesystem::exists(temp.File("new.txt")));

    temp.Put("old.txt", "keep me");
    VDFile existing(Spec(temp.File("old.txt")), VDFileModeUpdate);
    EXPECT_EQ(existing.GetLength(), 7);
    existing.Close();
    EXPECT_EQ(temp.Get("old.txt"), "keep me");
}

// Update mode needs both reading and writing, so a file with permission 0200 cannot be opened
// although it exists. Update mode also creates missing files, and this failure must not be
// mistaken for a missing file, as creating it anew would wipe the content. The permission is set
// back to 0600 so that the content can be read for the check.
TEST(VDFileTest, UpdateModeNeverEmptiesAFileItCannotOpen)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    TempFolder temp("vdstream");
    temp.Put("writeonly.txt", "precious");
    ::chmod(temp.File("writeonly.txt").c_str(), 0200);
    VDFile file(Spec(temp.File("writeonly.txt")), 0);
    file.Open(VDFileModeUpdate, 0);
    EXPECT_FALSE(file.IsOpen());
    ::chmod(temp.File("writeonly.txt").c_str(), 0600);
    EXPECT_EQ(temp.Get("writeonly.txt"), "precious");
}

TEST(VDFileTest, ReadAllTakesTheRestOrAtMostTheLimit)
{
    TempFolder temp("vdstream");
    // The literal is split because an octal escape takes up to three digits: unsplit, \0 followed
    // by 34 would be read as the single character \034. The explicit length of 10 keeps the NUL
    // byte from ending the string.
    temp.Put("ten.bin", std::string("01\0"
                                    "3456789",
                                    10));
    VDFile file(Spec(temp.File("ten.bin")), VDFileModeRead);
    file.Seek(4, VDSeekStart);
    // A limit of 0 means no limit, so the whole rest from position 4 is returned.
    EXPECT_EQ(Text(file.ReadAll(0)), "456789");
    file.Seek(4, VDSeekStart);
    EXPECT_EQ(Text(file.ReadAll(3)), "456");
    file.Seek(0, VDSeekStart);
    const VDString all = file.ReadAll();
    EXPECT_EQ(all.Length(), 10);
    EXPECT_EQ(Text(all), std::string("01\0"
                                     "3456789",
                                     10));

    // Two bytes back from the end is position 8, which leaves '8' and '9'.
    file.Seek(2, VDSeekEnd);
    const VDArray<uint8_t> tail = file.ReadAllBytes();
    ASSERT_EQ(tail.GetCount(), 2);
    EXPECT_EQ(tail.GetAt(0), '8');
    file.Seek(20, VDSeekStart); // beyond the end: nothing remains
    EXPECT_EQ(file.ReadAll().Length(), 0);
    EXPECT_EQ(file.ReadAllBytes().GetCount(), 0);
}

// A C runtime stream opened for update needs a seek or flush between a read and a write. The
// caller makes none here, so the class has to do it and keep the position: read 0 to 2, write 2 to
// 4, read 4 to 6.
TEST(VDFileTest, UpdateModeSwitchesBetweenReadingAndWriting)
{
    TempFolder temp("vdstream");
    temp.Put("mixed.txt", "abcdef");
    VDFile file(Spec(temp.File("mixed.txt")), VDFileModeUpdate);
    char two[2];
    EXPECT_EQ(file.Read(two, 2), 2);
    file.Write("XY", 2);
    EXPECT_EQ(file.Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "ef");
    file.Close();
    EXPECT_EQ(temp.Get("mixed.txt"), "abXYef");
}

TEST(VDFileTest, WriteModeEmptiesTheFileAndTakesItsTypeFromTheName)
{
    TempFolder temp("vdstream");
    temp.Put("out.icc", "old content");
    VDFileSpec spec = Spec(temp.File("out.icc"));
    // Clears the type, so the value checked below must come from opening the file, which happens
    // at the first WriteString.
    spec.SetType(0);
    VDFile file(spec, VDFileModeWrite);
    file.WriteString(VDString("new")).WriteString(VDString("er"));
    EXPECT_EQ(file.GetFileSpec().GetType(), 0x70726f66u); // "prof", set again when opened for writing
    EXPECT_EQ(Text(file.GetName()), "VDFile\t" + temp.File("out.icc"));
    file.Close();
    // Closing forgets the mode, unlike a failed open, which keeps it.
    EXPECT_EQ(file.GetMode(), 0);
    EXPECT_EQ(temp.Get("out.icc"), "newer");
}

TEST(VDFileTest, WritesThatCannotBeStoredAreReported)
{
    TempFolder temp("vdstream");
    temp.Put("readonly.txt", "data");
    VDFile reader(Spec(temp.File("readonly.txt")), 0);
    reader.Open(VDFileModeRead, VDFileOpenReport);
    // The message gives bytes written over bytes asked for, here 0 of 5.
    const VDError error = Raised([&] { reader.Write("hello", 5); });
    EXPECT_EQ(error.code, VDFileWriteFailed);
    EXPECT_EQ(std::string(error.message).rfind("FileWriteFailed (0/5, errno=", 0), 0u);
    // The null pointer is rejected as a bad argument, although this file could not be written to
    // anyway.
    EXPECT_EQ(Raised([&] { reader.Write(nullptr, 5); }).code, VDArgErr);

    // A full device accepts the bytes into the C runtime's buffer; the loss
    // shows when they are written out at close.
    if (::access("/dev/full", W_OK) == 0)
    {
        VDFile full(Spec("/dev/full"), VDFileModeWrite);
        full.Write("0123456789", 10);
        EXPECT_EQ(Raised([&] { full.Close(); }).code, VDFileWriteFailed);
        // The file counts as closed even though Close raised, so there is nothing left to close
        // again.
        EXPECT_FALSE(full.IsOpen());
    }
}

TEST(VDFileTest, SeekValidatesItsOrigin)
{
    TempFolder temp("vdstream");
    temp.Put("f.txt", "0123456789");
    VDFile file(Spec(temp.File("f.txt")), VDFileModeRead);
    EXPECT_EQ(Raised([&] { file.Seek(0, 7); }).code, VDArgErr);
    // A position before the start is a seek failure here, whereas VDBuffer answers the same
    // mistake with VDArgErr.
    EXPECT_EQ(Raised([&] { file.Seek(-5, VDSeekStart); }).code, VDFileSeekFailed);
    file.Seek(3, VDSeekEnd);
    EXPECT_EQ(file.Tell(), 7);
    file.Seek(-2, VDSeekCurrent);
    EXPECT_EQ(file.Tell(), 5);
}

// ---------------------------------------------------------------------------
// VDXStream

namespace
{

// Collects the lines that a text stream finds in the bytes. ReadLine returns the length of a line,
// 0 for an empty one and a negative number at the end of the data. The stream takes over the
// buffer, so it is not released here, and the loop is bounded so that a missing end cannot hang
// the test.
std::vector<std::string> ReadLines(const std::string& bytes, int size = 64)
{
    VDBuffer* source = new VDBuffer();
    source->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    std::vector<std::string> lines;
    std::vector<char> line(static_cast<size_t>(size));
    for (int guard = 0; guard < 100; ++guard)
    {
        const int length = text.ReadLine(line.data(), size);
        if (length < 0)
            break;
        EXPECT_EQ(static_cast<size_t>(length), std::strlen(line.data()));
        lines.push_back(line.data());
    }
    return lines;
}

typedef std::vector<std::string> Lines;

} // namespace

TEST(VDXStreamTest, ReadLineEndsLinesAtEveryLineEndForm)
{
    struct Case
    {
        std::string bytes;
        Lines lines;
    };
    // Two different line end characters in a row count as one end, two equal ones as two:
    // "\n\r\n\r" gives two empty lines, and so does "\r\r". A NUL byte ends a line as well. An end
    // at the very end of the data adds no further empty line, and empty data gives no line at all.
    const Case cases[] = {
        {"a\r\nb\n\rc", {"a", "b", "c"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"\r\r", {"", ""}},
        {"\n\r\n\r", {"", ""}},
        {std::string("x\0y\n", 4), {"x", "y"}},
        {"last line without end", {"last line without end"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLines(c.bytes), c.lines) << c.bytes;
}

TEST(VDXStreamTest, ReadLineNeedsRoomForTheTerminator)
{
    // Size 4 holds three characters and the terminator, so "abc" just fits.
    EXPECT_EQ(ReadLines("abc\nd", 4), (Lines{"abc", "d"}));
    VDBuffer* source = new VDBuffer();
    source->Write("abcd\n", 5);
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    char line[4];
    EXPECT_EQ(Raised([&] { text.ReadLine(line, 4); }).code, VDBufferTooSmall);
    // Even when the line is too long, the buffer is left terminated.
    EXPECT_EQ(line[3], '\0');
    EXPECT_EQ(Raised([&] { text.ReadLine(line, 0); }).code, VDBufferTooSmall);
}

TEST(VDXStreamTest, ReadLineWithoutBufferSkipsTheWholeLine)
{
    VDBuffer* source = new VDBuffer();
    const std::string bytes = std::string(500, 'x') + "\nnext\n";
    source->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    // With a null buffer the line is counted but not stored, so the size of 10 does not limit it.
    EXPECT_EQ(text.ReadLine(nullptr, 10), 500);
    char line[16];
    EXPECT_EQ(text.ReadLine(line, sizeof(line)), 4);
    EXPECT_STREQ(line, "next");
    EXPECT_EQ(text.ReadLine(nullptr, 0), -1);
}

TEST(VDXStreamTest, ReadLineOverAFileThroughABufferFilter)
{
    TempFolder temp("vdstream");
    std::string bytes;
    Lines expected;
    for (int i = 0; i < 2000; ++i)
    {
        expected.push_back("line " + std::to_string(i));
        // The ends alternate between "\r\n", "\n" and "\r". After a lone '\r' the reader has to
        // look at the next byte to see whether it belongs to the same end, and the 'l' of the next
        // line must not be lost by that.
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    temp.Put("lines.txt", bytes);
    VDBufferFilter* buffered = new VDBufferFilter(4096);
    // Each stream is handed to the one above it, so the text stream is the only one left to the
    // test.
    buffered->SetSource(new VDFile(Spec(temp.File("lines.txt")), VDFileModeRead), true);
    VDXStream text(buffered, true);
    Lines lines;
    char line[64];
    while (text.ReadLine(line, sizeof(line)) >= 0)
        lines.push_back(line);
    EXPECT_EQ(lines, expected);
}

TEST(VDXStreamTest, ReadTokenKeepsQuotedTextWholeAndReportsItsDelimiter)
{
    VDBuffer* source = new VDBuffer();
    const std::string bytes = "  \"a b\\\"c\" plain\tnext\n\"open";
    source->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    char token[32];
    char delimiter = 'x';
    // The token keeps its outer quotes but drops the backslash, which leaves seven characters. The
    // delimiter reported is the closing quote, and the space after it is skipped by the next call.
    EXPECT_EQ(text.ReadToken(token, sizeof(token), &delimiter, true), 7);
    EXPECT_STREQ(token, "\"a b\"c\"");
    EXPECT_EQ(delimiter, '"');
    EXPECT_EQ(text.ReadToken(token, sizeof(token), &delimiter, true), 5);
    EXPECT_STREQ(token, "plain");
    EXPECT_EQ(delimiter, '\t');
    EXPECT_EQ(text.ReadToken(token, sizeof(token), &delimiter, false), 4);
    EXPECT_EQ(delimiter, '\n');
    // With no closing quote the token ends with the data; the call after it returns 0 and an empty
    // text.
    EXPECT_EQ(text.ReadToken(token, sizeof(token), &delimiter, true), 5); // unclosed quote runs to the end
    EXPECT_STREQ(token, "\"open");
    EXPECT_EQ(text.ReadToken(token, sizeof(token), &delimiter, true), 0);
    EXPECT_STREQ(token, "");
}

TEST(VDXStreamTest, ReadTokenThatFillsTheBufferIsTooSmall)
{
    VDBuffer* source = new VDBuffer();
    source->Write("abcd efg", 8);
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    char token[4];
    // Four characters leave no room for the terminator in four bytes; the buffer still comes back
    // terminated, as with ReadLine.
    EXPECT_EQ(Raised([&] { text.ReadToken(token, 4); }).code, VDBufferTooSmall);
    EXPECT_EQ(token[3], '\0');
    text.Seek(5, VDSeekStart);
    EXPECT_EQ(text.ReadToken(token, 4), 3);
    EXPECT_STREQ(token, "efg");
    // Unlike ReadLine, ReadToken does not take a null buffer as a request to skip.
    EXPECT_EQ(Raised([&] { text.ReadToken(nullptr, 4); }).code, VDArgErr);
}

TEST(VDXStreamTest, SavedPositionsAreLimitedToTen)
{
    VDBuffer* source = new VDBuffer();
    source->Write("0123456789abc", 13);
    VDXStream text(source, true);
    for (int i = 0; i < 10; ++i)
    {
        text.Seek(i, VDSeekStart);
        text.PushPosition();
    }
    // The eleventh push is refused and does not disturb the saved ones, so the first pop below
    // still brings back 9, the last position pushed.
    EXPECT_EQ(Raised([&] { text.PushPosition(); }).code, VDBufferError);
    text.Seek(12, VDSeekStart);
    text.PopPosition();
    EXPECT_EQ(text.Tell(), 9);
    EXPECT_EQ(text.ReadChar(), '9');
    for (int i = 0; i < 9; ++i)
        text.PopPosition();
    // Positions come back last in, first out, so after ten pops the stream stands at 0, and one
    // more is an error.
    EXPECT_EQ(text.Tell(), 0);
    EXPECT_EQ(Raised([&] { text.PopPosition(); }).code, VDBufferError);
}

TEST(VDXStreamTest, SkipToFindsAWordOrReportsNotFound)
{
    VDBuffer* source = new VDBuffer();
    const std::string bytes = "alpha beta\ngamma delta";
    source->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    source->Seek(0, VDSeekStart);
    VDXStream text(source, true);
    // The stream is left behind the word it found, so the next token is "delta" and not "gamma".
    text.SkipTo("gamma");
    char token[16];
    text.ReadToken(token, sizeof(token));
    EXPECT_STREQ(token, "delta");
    text.Seek(0, VDSeekStart);
    EXPECT_EQ(Raised([&] { text.SkipTo("omega"); }).code, VDNotFound);
    EXPECT_EQ(Raised([&] { text.SkipTo(nullptr); }).code, VDArgErr);
    // The failed search used up the data, so the stream stands at its end.
    EXPECT_EQ(text.ReadChar(), -1);
}

TEST(VDXStreamTest, WithoutSourceReadingFailsAndWritingDoesNothing)
{
    VDXStream text;
    char byte;
    EXPECT_EQ(Raised([&] { text.Read(&byte, 1); }).code, VDEOFReached);
    EXPECT_EQ(Raised([&] { text.Tell(); }).code, VDEOFReached);
    // ReadChar reports a missing source as -1, the same value as the end of data, where Read and
    // Tell raise an error.
    EXPECT_EQ(text.ReadChar(), -1);
    // Starts at a value other than 0 to show that Write really sets the count.
    int64_t done = 5;
    EXPECT_EQ(text.Write("x", 1, &done), 0);
    EXPECT_EQ(done, 0);
}

TEST(VDXStreamTest, WrapWidthStartsANewLineBeforeATextThatWouldPassIt)
{
    VDBuffer* sink = new VDBuffer();
    {
        VDXStream text(sink);
        text.SetWrapWidth(10);
        text.WriteText("12345");
        text.WriteText("6789");
        EXPECT_EQ(text.GetColumn(), 9);
        // Column 9 plus two characters would pass the width of 10, so a line end goes out first
        // and the column restarts at 2.
        text.WriteText("ab");
        EXPECT_EQ(text.GetColumn(), 2);
        // A line end inside the text restarts the count: "42" continues the old line, and only
        // "xy" counts for the column.
        text.Printf("%d%s", 42, "\nxy");
        EXPECT_EQ(text.GetColumn(), 2);
        text.Printf("%.1f", 2.5);
    }
    // The inner scope has already destroyed the text stream and its reference, so the Release
    // below must bring the count to 0.
    EXPECT_EQ(Text(sink->ToString()), "123456789\nab42\nxy2.5");
    EXPECT_EQ(sink->Release(), 0);
}

// ---------------------------------------------------------------------------
// VDBufferFilter

TEST(VDBufferFilterTest, StepsBackInsideTheBlockWithoutTouchingTheSource)
{
    CountingSource* source = new CountingSource(Pattern(10000));
    {
        VDBufferFilter filter(4096);
        filter.SetSource(source);
        unsigned char c = 0;
        for (int i = 0; i < 100; ++i)
            filter.Read(&c, 1);
        // A hundred reads of one byte are served from a single 4096-byte block.
        EXPECT_EQ(source->reads, 1);
        filter.Seek(-1, VDSeekCurrent);
        EXPECT_EQ(filter.Tell(), 99);
        filter.Read(&c, 1);
        EXPECT_EQ(c, static_cast<unsigned char>(Pattern(10000)[99]));
        // Position 0 lies in the same block, so going back this far needs no further source read
        // either.
        filter.Seek(0, VDSeekStart);
        filter.Read(&c, 1);
        EXPECT_EQ(source->reads, 1);
        EXPECT_EQ(c, 'a');
    }
    EXPECT_EQ(source->Release(), 0);
}

TEST(VDBufferFilterTest, EverySeekReadsTheSameBytesAsTheSource)
{
    const std::string data = Pattern(10000);
    VDBufferFilter filter(1000);
    filter.SetSource(new CountingSource(data), true);
    struct Case
    {
        int64_t offset;
        int origin;
        int64_t expected;
    };
    // The relative seeks work out as follows: reading at 1500 ends at 1503, so -1 gives 1502;
    // reading there ends at 1505, so -505 gives exactly 1000, a multiple of the buffer size. The
    // read at 999 runs across that border.
    const Case cases[] = {
        // Each case reads three bytes, which moves the position on for the next relative seek.
        {1500, VDSeekStart, 1500}, {-1, VDSeekCurrent, 1502}, {-505, VDSeekCurrent, 1000},
        {1, VDSeekEnd, 9999},      {999, VDSeekStart, 999},   {0, VDSeekStart, 0},
        {10, VDSeekEnd, 9990},     {2500, VDSeekStart, 2500},
    };
    for (const Case& c : cases)
    {
        filter.Seek(c.offset, c.origin);
        ASSERT_EQ(filter.Tell(), c.expected);
        char bytes[3] = {};
        const int64_t got = filter.Read(bytes, 3);
        // substr shortens itself at the end of the data, so at 9999 one byte is expected, matching
        // the short read.
        const std::string want = data.substr(static_cast<size_t>(c.expected), 3);
        EXPECT_EQ(std::string(bytes, static_cast<size_t>(got)), want) << c.offset << " from " << c.origin;
    }
    // A long read crosses blocks.
    filter.Seek(950, VDSeekStart);
    std::string block(3000, '\0');
    EXPECT_EQ(filter.Read(&block[0], 3000), 3000);
    EXPECT_EQ(block, data.substr(950, 3000));
    EXPECT_EQ(Raised([&] { filter.Seek(-1, VDSeekStart); }).code, VDArgErr);
}

TEST(VDBufferFilterTest, SeekingPastShortDataReadsNothing)
{
    VDBufferFilter filter(100);
    filter.SetSource(new CountingSource("0123456789"), true);
    // Seeking past the data is accepted; the end shows in the reads, which return 0, and a later
    // seek back to 8 still finds the last two bytes.
    filter.Seek(50, VDSeekStart);
    char bytes[4];
    EXPECT_EQ(filter.Read(bytes, 1), 0);
    EXPECT_EQ(filter.Read(bytes, 4), 0);
    filter.Seek(8, VDSeekStart);
    EXPECT_EQ(filter.Read(bytes, 4), 2);
    EXPECT_EQ(std::string(bytes, 2), "89");
}

TEST(VDBufferFilterTest, RejectsAnEmptyBufferAndAMissingSource)
{
    EXPECT_EQ(Raised([] { VDBufferFilter filter(0); }).code, VDArgErr);
    VDBufferFilter filter(16);
    char byte;
    EXPECT_EQ(Raised([&] { filter.Read(&byte, 1); }).code, VDEOFReached);
}

// ---------------------------------------------------------------------------
// VDOutputDebugStream, the stream family's identity and VDReadStreamToken

namespace
{
// The sink lambda in the test below captures nothing, so it collects its calls here.
std::vector<std::string> gOutput;
}

TEST(VDOutputDebugStreamTest, EmitsOneOutputCallPerCompletedLine)
{
    gOutput.clear();
    const PlatformDebugSink previous = PlatformSetDebugOutputSink([](const char* text, size_t length)
                                                                  { gOutput.emplace_back(text, length); });
    {
        VDOutputDebugStream stream;
        stream.Write("first part, ", 12);
        EXPECT_TRUE(gOutput.empty());
        stream.Write("second part\n", 12);
        // The text ends with a line end, so it goes out in one call although it holds two lines.
        stream.Write("two\nlines\n", 10);
        int64_t done = -1;
        EXPECT_EQ(stream.Write(nullptr, 3, &done), 0);
        EXPECT_EQ(done, 0);
    }
    // The stream is destroyed before the old sink returns, so output from its destructor would be
    // collected too and fail the comparison.
    PlatformSetDebugOutputSink(previous);
    EXPECT_EQ(gOutput, (std::vector<std::string>{"first part, second part\n", "two\nlines\n"}));

    VDOutputDebugStream stream;
    EXPECT_FALSE(stream.IsSeekable());
    EXPECT_EQ(Raised([&] { stream.Tell(); }).code, VDUndefProc);
}

TEST(VDStreamTest, StreamsAnswerToTheirClassNames)
{
    VDBuffer buffer;
    VDFile file;
    VDBufferFilter filter(8);
    VDXStream text;
    VDOutputDebugStream debug;
    struct Case
    {
        VDStream* stream;
        const char* className;
        const char* answersTo;
    };
    // The block buffer and the text stream share the name VDFilter, so the name does not tell them
    // apart. Cast returns the stream itself for its own name and its bases, otherwise null;
    // "VDStreamX" shows that the whole name has to match, not just its beginning.
    const Case cases[] = {
        {&buffer, "VDBuffer", "VDBuffer"},
        {&file, "VDFile", "VDFile"},
        {&filter, "VDFilter", "VDFilter"},
        {&text, "VDFilter", "VDFilter"},
        {&debug, "VDStreamImplemented", "VDStreamImplemented"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.stream->ClassName(), c.className);
        EXPECT_EQ(c.stream->Cast(c.answersTo), c.stream);
        EXPECT_EQ(c.stream->Cast("VDStream"), c.stream);
        EXPECT_EQ(c.stream->Cast("VDObject"), c.stream);
        EXPECT_EQ(c.stream->Cast("VDStreamX"), nullptr);
    }
    EXPECT_EQ(buffer.Cast("VDFile"), nullptr);
    EXPECT_EQ(Text(buffer.GetName()), "VDStream");
}

TEST(VDFilterTest, HoldsOneReferenceToItsSourceAndPassesFlushDown)
{
    VDBuffer* source = new VDBuffer();
    {
        VDXStream text(source); // takes a second reference
        EXPECT_EQ(source->GetRefCount(), 2);
        // Setting the same source again must neither add a reference nor drop the one held.
        text.SetSource(source); // the same source again: still one reference
        EXPECT_EQ(source->GetRefCount(), 2);
        VDXStream outer(&text);
        outer.Flush();
        // The text stream lives on the stack, so the outer one lets go of it before either is
        // destroyed.
        outer.DetachSource();
        EXPECT_EQ(outer.GetSource(), nullptr);
    }
    EXPECT_EQ(source->Release(), 0);
}

TEST(VDReadStreamTokenTest, ReadsTokensBySeparatorsAndQuotes)
{
    struct Case
    {
        std::string bytes;
        bool quotes;
        const char* separators;
        std::vector<std::string> tokens; // read until an empty token
    };
    // Without separators white space divides the tokens. Reading uses up the separator behind a
    // token: "a,b,,c" gives "a", then "b", and the comma left over makes the third token empty. In
    // quoted text the backslash is kept, unlike in VDXStream's ReadToken. A NUL byte inside a
    // token is dropped, but one at the start gives an empty token, which ends the reading.
    const Case cases[] = {
        {"  alpha beta\n gamma", false, nullptr, {"alpha", "beta", "gamma"}},
        {"a,b,,c", false, ",", {"a", "b"}}, // a separator before a token ends the reading
        {"\"x y\\\" z\" w", true, nullptr, {"\"x y\\\" z\"", "w"}},
        {"\"x y\" w", false, nullptr, {"\"x", "y\"", "w"}},
        {" \tkey=value", false, "=", {" \tkey", "value"}}, // white space that is no separator starts a token
        {std::string("ab\0cd", 5), false, nullptr, {"abcd"}},
        {std::string("\0ab", 3), false, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        VDBuffer stream;
        stream.Write(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        stream.Seek(0, VDSeekStart);
        std::vector<std::string> tokens;
        for (int guard = 0; guard < 20; ++guard)
        {
            const VDString token = VDReadStreamToken(&stream, c.quotes, c.separators);
            if (token.IsEmpty())
                break;
            tokens.push_back(Text(token));
        }
        EXPECT_EQ(tokens, c.tokens) << c.bytes;
    }
    EXPECT_EQ(Raised([] { VDReadStreamToken(nullptr, false); }).code, VDArgErr);
}
