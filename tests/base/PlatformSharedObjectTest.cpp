// The check a library file passes before the loader maps it: damaged copies of
// a real shared object of this machine, each of which the loader would either
// refuse or, for a truncated file, fault on (SIGBUS) without a word.
#include "platform/PlatformSharedObject.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <link.h>
#include <sys/stat.h>
#include <vector>

#include "../support/LoadedLibrary.h"
#include "../support/TempFolder.h"

namespace
{

// Reads a runtime library this process has loaded, makes damaged copies of it in memory, writes
// each to a temporary folder and compares the check's error code with the expected one. SetUp
// keeps the intact bytes, the header and the segment table, from which the cases work out where to
// cut or what to overwrite. The fixture's copy is never changed, so the cases do not affect one
// another.
class PlatformSharedObjectTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const std::string source = tavik_test::LoadedRuntimeLibrary();
        ASSERT_FALSE(source.empty()) << "no runtime library is loaded";
        std::ifstream in(source, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(original.size(), sizeof(ElfW(Ehdr)));
        std::memcpy(&header, original.data(), sizeof header);
        // The header has to be read first: it tells how many segment entries there are and where
        // their table starts.
        segments.resize(header.e_phnum);
        std::memcpy(segments.data(), original.data() + header.e_phoff, header.e_phnum * sizeof(ElfW(Phdr)));
    }

    // The end of the file part of the last loadable segment.
    size_t LoadableEnd() const
    {
        // Only p_filesz counts, as memory beyond it is zero-filled and has no bytes in the file.
        // Segments at 0 with 0x1000 bytes and at 0x2000 with 0x300 give 0x2300, so the cut one
        // byte short keeps 0x22ff.
        size_t end = 0;
        for (const auto& segment : segments)
            if (segment.p_type == PT_LOAD)
                end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
        return end;
    }

    int CheckBytes(const std::string& name, const std::string& bytes) const
    {
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // method returns an int.
        EXPECT_TRUE(temp.Put(name, bytes));
        return PlatformCheckSharedObject(temp.File(name).c_str());
    }

    TempFolder temp{"sharedobject"};
    std::string original;
    ElfW(Ehdr) header{};
    std::vector<ElfW(Phdr)> segments;
};

TEST_F(PlatformSharedObjectTest, DamagedCopiesAreRefusedBeforeTheLoaderSeesThem)
{
    struct Case
    {
        const char* name;
        std::function<std::string(const PlatformSharedObjectTest&)> bytes;
        int expected;
    };
    // Changes a copy of the header and lays it over the start of a copy of the file; the length
    // and all other bytes stay, so only the changed field can cause a refusal.
    auto withHeader = [](const PlatformSharedObjectTest& t, const std::function<void(ElfW(Ehdr)&)>& change)
    {
        ElfW(Ehdr) h = t.header;
        change(h);
        std::string bytes = t.original;
        std::memcpy(&bytes[0], &h, sizeof h);
        return bytes;
    };
    auto withLastLoadable =
        [](const PlatformSharedObjectTest& t, const std::function<void(ElfW(Phdr)&)>& change)
    {
        std::string bytes = t.original;
        // Counts down with an unsigned index: for three segments the body sees 2, 1 and 0, then
        // the loop ends before the wrapped value is used.
        for (size_t i = t.segments.size(); i-- > 0;)
            if (t.segments[i].p_type == PT_LOAD)
            {
                ElfW(Phdr) segment = t.segments[i];
                change(segment);
                // The entry goes back to its own slot in the table: with the table at 64 and
                // entries of 56 bytes, index 3 lands at 64 + 3 * 56 = 232.
                std::memcpy(&bytes[t.header.e_phoff + i * sizeof segment], &segment, sizeof segment);
                break;
            }
        return bytes;
    };
    // The complete copy must pass, or refusals would prove nothing. The exclusive-or swaps one
    // valid word size for the other: with classes 1 and 2 the mask is 3, and 2 becomes 1. The
    // wrapping offsets are 17 below 2^64, so adding a size of 32 gives 15, which a plain
    // comparison of the end with the file size would let through. A table 8 bytes before the end
    // starts inside the file, but not even its first entry fits.
    const Case cases[] = {
        {"complete", [](const auto& t) { return t.original; }, 0},
        {"first_4096_bytes", [](const auto& t) { return t.original.substr(0, 4096); }, ENOEXEC},
        {"cut_inside_the_last_segment",
         [](const auto& t) { return t.original.substr(0, t.LoadableEnd() - 1); }, ENOEXEC},
        {"cut_inside_the_segment_table",
         [](const auto& t) { return t.original.substr(0, t.header.e_phoff + sizeof(ElfW(Phdr))); }, ENOEXEC},
        {"header_only", [](const auto& t) { return t.original.substr(0, sizeof(ElfW(Ehdr))); }, ENOEXEC},
        {"empty", [](const auto&) { return std::string(); }, ENOEXEC},
        {"text", [](const auto&) { return std::string("INPUT(libsomething.so)\n"); }, ENOEXEC},
        {"bad_magic", [=](const auto& t) { return withHeader(t, [](auto& h) { h.e_ident[EI_MAG1] = 'X'; }); },
         ENOEXEC},
        {"other_word_size",
         [=](const auto& t)
         { return withHeader(t, [](auto& h) { h.e_ident[EI_CLASS] ^= ELFCLASS32 ^ ELFCLASS64; }); },
         ENOEXEC},
        {"other_byte_order",
         [=](const auto& t)
         { return withHeader(t, [](auto& h) { h.e_ident[EI_DATA] ^= ELFDATA2LSB ^ ELFDATA2MSB; }); },
         ENOEXEC},
        {"other_machine",
         [=](const auto& t)
         { return withHeader(t, [](auto& h) { h.e_machine = h.e_machine == EM_386 ? EM_X86_64 : EM_386; }); },
         ENOEXEC},
        {"relocatable_object",
         [=](const auto& t) { return withHeader(t, [](auto& h) { h.e_type = ET_REL; }); }, ENOEXEC},
        {"segment_table_beyond_the_end",
         [=](const auto& t) { return withHeader(t, [&](auto& h) { h.e_phoff = t.original.size() - 8; }); },
         ENOEXEC},
        {"segment_table_offset_wraps",
         [=](const auto& t) { return withHeader(t, [](auto& h) { h.e_phoff = ~ElfW(Off)(0) - 16; }); },
         ENOEXEC},
        {"segment_offset_wraps",
         [=](const auto& t) { return withLastLoadable(t, [](auto& p) { p.p_offset = ~ElfW(Off)(0) - 16; }); },
         ENOEXEC},
        {"segment_file_part_beyond_its_memory",
         [=](const auto& t) { return withLastLoadable(t, [](auto& p) { p.p_filesz = p.p_memsz + 1; }); },
         ENOEXEC},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckBytes(c.name, c.bytes(*this)), c.expected);
    }
}

TEST_F(PlatformSharedObjectTest, PathsThatNameNoFileGiveTheirOwnError)
{
    ASSERT_EQ(::mkfifo(temp.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(temp.File("folder").c_str(), 0700), 0);
    // Longer than the system takes for a path, so opening it fails by its length and not because
    // nothing is there.
    const std::string tooLong(static_cast<size_t>(PATH_MAX) + 16, 'a');
    struct Case
    {
        std::string path;
        int expected;
    } cases[] = {
        {temp.File("missing.so"), ENOENT}, {"", ENOENT}, {temp.File("folder"), EISDIR},
        {temp.File("fifo"), ENOEXEC}, // opened without waiting for a writer
        {"/" + tooLong, ENAMETOOLONG},
    };
    for (const Case& c : cases)
    {
        // Cut to 80 characters so that the overlong path does not fill the failure message.
        SCOPED_TRACE(c.path.substr(0, 80));
        EXPECT_EQ(PlatformCheckSharedObject(c.path.c_str()), c.expected);
    }
    // Stands outside the table because a std::string cannot be made from a null pointer.
    EXPECT_EQ(PlatformCheckSharedObject(nullptr), ENOENT);
}

} // namespace
