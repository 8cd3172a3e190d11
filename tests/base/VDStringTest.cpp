// Storage, sharing, growth, caches, comparison and formatting of VDString.
#include "VDError.h"
#include "VDMemoryCache.h"
#include "VDString.h"
#include "../support/CommaLocale.h"
#include "../support/ErrorCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The block size behind a string, as the GetAt bound reveals it.
int CapacityOf(const VDString& s)
{
    // GetAt refuses the last byte of the block, so the first index that throws is the size less
    // one. A string without a block already throws at 0 and therefore counts as 1.
    for (int i = 0;; ++i)
    {
        try
        {
            s.GetAt(i);
        }
        catch (const VDError&)
        {
            return i + 1;
        }
    }
}

// Growth sizes are only exact while no parked block can be handed out instead.
class VDStringWithoutCache : public ::testing::Test
{
protected:
    void SetUp() override { VDStringBufferCache()->SetSize(0); }
    // The buffer cache serves all strings of the process, so later tests need its slots back.
    void TearDown() override { VDStringBufferCache()->SetSize(10); }
};

class VDStringCommaLocale : public CommaLocaleTest
{
};
} // namespace

TEST(VDString, EmptyFormsAreAllTheSame)
{
    VDString none;
    VDString fromEmpty("");
    VDString cleared("abc");
    cleared.SetLength(0);
    // The cast selects the constructor for text; a plain 0, as used in the next test, is taken as
    // a length.
    VDString fromNull(static_cast<const char*>(nullptr));
    for (const VDString* s : {&none, &fromEmpty, &cleared, &fromNull})
    {
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(s->Length(), 0);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_TRUE(*s == "");
        EXPECT_TRUE(*s == nullptr);
        EXPECT_TRUE(*s == none);
        EXPECT_TRUE(*s == fromEmpty);
    }
    EXPECT_FALSE(VDString("a") == nullptr);
    EXPECT_TRUE(VDString("a") != nullptr);
    EXPECT_TRUE(nullptr == none);
}

TEST(VDString, ConstructionKeepsCountsAndNulBytes)
{
    const VDString counted("a\0b", 3);
    EXPECT_EQ(counted.Length(), 3);
    EXPECT_EQ(counted.GetAt(2), 'b');
    EXPECT_TRUE(VDString("abc", 0).IsEmpty());
    // A count of zero or less gives an empty string, whatever the text holds.
    EXPECT_TRUE(VDString("abc", -4).IsEmpty());
    EXPECT_TRUE(VDString(0).IsEmpty());

    // Once the length is dropped it is measured up to the first NUL.
    VDString dropped(counted);
    dropped.GetBuffer();
    EXPECT_EQ(dropped.Length(), 1);
    // GetBuffer on the copy must not touch the length kept for the original.
    EXPECT_EQ(counted.Length(), 3);
}

TEST(VDString, CopiesShareUntilOneWrites)
{
    VDString a("text");
    VDString b = a;
    // The pointers are compared, not the text: equal addresses mean that one block serves both
    // strings.
    EXPECT_EQ(a.c_str(), b.c_str());
    a += 'x';
    EXPECT_STREQ(a.c_str(), "textx");
    EXPECT_STREQ(b.c_str(), "text");
    EXPECT_NE(a.c_str(), b.c_str());

    // After the split both are sole holders: writing in place keeps the block.
    const char* before = b.c_str();
    b[0] = 'T';
    EXPECT_EQ(b.c_str(), before);
    EXPECT_STREQ(b.c_str(), "Text");
}

TEST(VDString, SelfAssignmentKeepsTheBuffer)
{
    VDString a("keep");
    VDString& alias = a;
    a = alias;
    {
        VDString b(a); // with a lost share this release would free the block under a
    }
    EXPECT_STREQ(a.c_str(), "keep");
    a += "!";
    EXPECT_STREQ(a.c_str(), "keep!");
}

TEST(VDString, AssignAndAppendFromOwnText)
{
    VDString s("abcdefgh");
    // The source lies inside the string's own block, so that block has to stay alive until the
    // text is copied.
    s = s.c_str() + 2;
    EXPECT_STREQ(s.c_str(), "cdefgh");

    // Appending a string to itself across a growth must copy from the old block
    // before it is parked.
    VDString t("0123456789");
    // Four doublings of ten characters make 160.
    for (int i = 0; i < 4; ++i)
        t += t;
    EXPECT_EQ(t.Length(), 160);
    EXPECT_EQ(std::string(t.c_str()).find("01234567890123456789"), 0u);
    VDString u("xy");
    u += u.c_str() + 1;
    EXPECT_STREQ(u.c_str(), "xyy");
}

TEST(VDString, OperatorsBuildNewStrings)
{
    const VDString a("ab");
    const VDString b("cd");
    EXPECT_STREQ((a + b).c_str(), "abcd");
    EXPECT_STREQ(('x' + a).c_str(), "xab");
    EXPECT_STREQ(a.c_str(), "ab");
    VDString c;
    // An appended NUL adds no character, so the string stays empty.
    c += '\0';
    EXPECT_TRUE(c.IsEmpty());
    // Whole numbers are appended as decimal digits, not as a character code.
    c += 42L;
    c += -7L;
    EXPECT_STREQ(c.c_str(), "42-7");
    c = 'q';
    EXPECT_STREQ(c.c_str(), "q");
}

TEST_F(VDStringWithoutCache, GrowthFollowsTheHalfAgainRule)
{
    VDString s;
    s += 'a';
    // One character and its terminator: the first block is made to fit exactly.
    EXPECT_EQ(CapacityOf(s), 2);
    s += 'b';
    // Half again of 2 would be 3; the 10 shows that small blocks grow by a larger step.
    EXPECT_EQ(CapacityOf(s), 10);

    // Reserves room for 99 characters but holds no text yet. The filler plus its terminator then
    // fills the 100 bytes exactly, and only the next character forces growth, by half, to 150.
    VDString big(99);
    EXPECT_EQ(CapacityOf(big), 100);
    const std::string filler(99, 'f');
    big += filler.c_str();
    EXPECT_EQ(CapacityOf(big), 100);
    big += 'g';
    EXPECT_EQ(CapacityOf(big), 150);
    EXPECT_EQ(big.Length(), 100);
}

TEST_F(VDStringWithoutCache, ParkedBlockIsReusedWithinItsWindow)
{
    auto* cache = VDStringBufferCache();
    cache->SetSize(10);
    for (int n = 0; n <= 12; ++n)
    {
        // Going through size 0 empties the cache, so blocks parked in the round before cannot be
        // handed out in this one.
        cache->SetSize(0);
        cache->SetSize(10);
        cache->Put(static_cast<char*>(::operator new(12)), 12);
        const std::string text(static_cast<size_t>(n), 'x');
        VDString s(text.c_str());
        // A text of n characters needs n + 1 bytes, so the 12-byte block serves lengths up to 11.
        // An empty text needs no block, and 12 characters get a new one of 13 bytes.
        const bool inWindow = n >= 1 && n <= 11;
        EXPECT_EQ(CapacityOf(s), inWindow ? 12 : n + 1) << "n = " << n;
    }
}

TEST(VDString, BytesPastTheTextNeverShowEarlierText)
{
    // A parked block still holds the text of the string that gave it up;
    // reading the reserved room must not reveal it.
    {
        VDString secret("secretsecret");
    }
    VDString reserved(5);
    // Stops before the last byte of the block, which GetAt does not give out.
    for (int i = 0; i < CapacityOf(reserved) - 1; ++i)
        EXPECT_EQ(reserved.GetAt(i), 0) << "index " << i;
    {
        VDString secret("secretsecret");
    }
    VDString copied("abc");
    for (int i = copied.Length(); i < CapacityOf(copied) - 1; ++i)
        EXPECT_EQ(copied.GetAt(i), 0) << "index " << i;

    VDString grown("ab");
    grown += "cdefghijklmnop";
    for (int i = grown.Length(); i < CapacityOf(grown) - 1; ++i)
        EXPECT_EQ(grown.GetAt(i), 0) << "index " << i;
}

TEST(VDString, IndexBoundIsTheBlockNotTheText)
{
    VDString s(8); // empty text in a block of at least 9 bytes
    const int cap = CapacityOf(s);
    // With a block of cap bytes the last index allowed is cap - 2; both GetAt and operator[]
    // refuse cap - 1.
    EXPECT_NO_THROW(s.GetAt(cap - 2));
    EXPECT_EQ(ErrorCode([&] { s.GetAt(cap - 1); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { s.GetAt(-1); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { VDString().GetAt(0); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { VDString()[0]; }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { s[cap - 1]; }), VDIndexError);

    // Writing a terminator through operator[] ends the text there.
    VDString t("abcdef");
    t[3] = 0;
    // Writing through operator[] also drops the remembered length, so it is measured again up to
    // the new NUL.
    EXPECT_EQ(t.Length(), 3);
}

TEST(VDString, GetBufferAndSetLength)
{
    // An empty string has no block behind it, so there is no buffer to write to.
    EXPECT_EQ(VDString().GetBuffer(), nullptr);

    VDString s("long text");
    char* p = s.GetBuffer();
    std::strcpy(p, "hi");
    // Without an argument, GetBuffer drops the remembered length and the next Length measures the
    // text. With a pointer, as below, the length is reported and stays in force.
    EXPECT_EQ(s.Length(), 2);

    VDString t("abcdef");
    int n = -1;
    char* q = t.GetBuffer(&n);
    EXPECT_EQ(n, 6);
    q[2] = 0; // the length stays cached as measured before
    EXPECT_EQ(t.Length(), 6);

    VDString u("abc");
    // Raising the length moves the count, not the text. The added bytes are zero, so c_str() still
    // reads "abc" while Length says 40.
    u.SetLength(40);
    EXPECT_EQ(u.Length(), 40);
    EXPECT_STREQ(u.c_str(), "abc");
    EXPECT_GE(CapacityOf(u), 41);
    u.SetLength(1);
    EXPECT_STREQ(u.c_str(), "a");
}

TEST(VDString, BadArgumentsRaiseTheirCodes)
{
    VDString s("abc");
    EXPECT_EQ(ErrorCode([&] { s.SetLength(-1); }), VDUnexpectedErr);
    EXPECT_EQ(ErrorCode([&] { s.Append("x", -1); }), VDUnexpectedErr);
    VDString shared(s);
    // Append writes into the block directly and so demands a string that is its only holder; while
    // a copy shares the block it raises an error and leaves the text alone.
    EXPECT_EQ(ErrorCode([&] { s.Append("x", 1); }), VDUnexpectedErr);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(ErrorCode([&] { s.Compare(static_cast<const char*>(nullptr)); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { s.CompareNoCase(static_cast<const char*>(nullptr)); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { VDString::Format(nullptr); }), VDArgErr);
}

TEST(VDString, CompareOrdersBytesAsUnsignedAndNoCaseAsSigned)
{
    const VDString high("\xC3\xA9");
    // As an unsigned byte 0xC3 is 195 and comes after "z" at 122. CompareNoCase takes it as
    // signed, -61, and puts it before.
    EXPECT_EQ(high.Compare("z"), 1);
    EXPECT_EQ(VDString("z").Compare(high), -1);
    EXPECT_LT(high.CompareNoCase("z"), 0);
    EXPECT_LT(VDString("a").CompareNoCase("B"), 0);
    EXPECT_EQ(VDString("MiXed").CompareNoCase("mixed"), 0);
    EXPECT_EQ(VDString("abc").Compare("abc"), 0);
    EXPECT_EQ(VDString().Compare(""), 0);
    EXPECT_EQ(VDStricmp("b", "a"), 1);
    EXPECT_EQ(VDStricmp("a", "d"), -3); // a difference, not -1
}

TEST(VDString, FormatCutsAt4094Bytes)
{
    const std::string longText(5000, 'y');
    const VDString s = VDString::Format("%s", longText.c_str());
    EXPECT_EQ(s.Length(), 4094);
    EXPECT_EQ(std::string(s.c_str()), longText.substr(0, 4094));
    EXPECT_STREQ(VDString::Format("%d-%s", 7, "x").c_str(), "7-x");
    // Even an empty result has to give a valid pointer from c_str().
    EXPECT_FALSE(VDString::Format("%s", "").c_str() == nullptr);
}

TEST_F(VDStringCommaLocale, FormatUsesThePointWhateverTheLocale)
{
    EXPECT_STREQ(VDString::Format("%f", 1.5).c_str(), "1.500000");
    EXPECT_STREQ(VDString::Format("%.2f|%g", -0.25, 1e-3).c_str(), "-0.25|0.001");
    // The process locale is left as it was.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    EXPECT_STREQ(probe, "2,5");
}

TEST(VDString, LowLevelRoutines)
{
    EXPECT_EQ(VDByteOrder(), 1);
    EXPECT_EQ(VDSwap16(0x1234), 0x3412);
    // Only the low 16 bits count; the upper half of the argument is dropped.
    EXPECT_EQ(VDSwap16(0xABCD1234), 0x3412);
    EXPECT_EQ(VDSwapU32(0x11223344u), 0x44332211u);
    EXPECT_EQ(VDSwap32(0x11223344), 0x44332211);
    int32_t counter = 5;
    // Both counters return the value after the change, not before it.
    EXPECT_EQ(VDAtomicIncrement(&counter), 6);
    EXPECT_EQ(VDAtomicDecrement(&counter), 5);
    EXPECT_NE(VDGetCLocale(), static_cast<locale_t>(nullptr));
    // The same locale handle comes back each time, so callers do not pile up new ones.
    EXPECT_EQ(VDGetCLocale(), VDGetCLocale());
}

TEST(VDString, SharedCopiesLiveOnManyThreads)
{
    const VDString original = VDString::Format("shared %d", 42);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&original]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    // Each round takes a share of the original's block and gives it back. Every
                    // seventh round also writes, which must split off a private block. A count
                    // that lost one update among the threads would free the original's text too
                    // early or spoil it.
                    VDString copy(original);
                    if (i % 7 == 0)
                        copy += 'x';
                    VDString other;
                    other = copy;
                }
            });
    }
    // The threads refer to the original by reference, so all must end before it is read for the
    // last time and destroyed.
    for (auto& t : threads)
        t.join();
    EXPECT_STREQ(original.c_str(), "shared 42");
}

// A cache of its own element type, so that its slot generator starts from the
// published seeds whatever the strings of other tests did.
TEST(VDMemoryCache, ParksEvictsAndTakesFirstFit)
{
    VDMemoryCache<double> cache;
    cache.Put(static_cast<double*>(::operator new(sizeof(double))), 5); // no slots yet: freed at once
    EXPECT_EQ(cache.Take(0, 100, nullptr), nullptr);
    cache.SetSize(10);

    uint32_t a = 521288629u, b = 362436069u;
    std::vector<int> slotOf;
    std::vector<double*> blocks;
    for (int i = 0; i < 11; ++i)
    {
        // Repeats the cache's own slot choice and must stay in step with it. For the first block,
        // the low half of a is 15285; shifted by 16 bits and added to b it gives 1364153829, so
        // the block goes to slot 9. The Put made before there were slots draws no number.
        slotOf.push_back(static_cast<int>(((a << 16) + b) % 10u));
        a = 36969u * (a & 0xFFFFu) + (a >> 16);
        b = 18000u * (b & 0xFFFFu) + (b >> 16);
        blocks.push_back(static_cast<double*>(::operator new(sizeof(double))));
        // Eleven blocks cannot all stay in ten slots. A block pushed out is freed by the cache, so
        // its pointer kept here must not be followed any more.
        cache.Put(blocks.back(), static_cast<uint64_t>(100 + i));
    }
    // Expected content: the last block put into each slot.
    std::vector<int> owner(10, -1);
    for (int i = 0; i < 11; ++i)
        owner[slotOf[i]] = i;
    int lowest = -1;
    // Take searches from slot 0 upwards, so the first slot in use tells which block comes out.
    for (int s = 0; s < 10 && lowest < 0; ++s)
        lowest = owner[s];
    ASSERT_GE(lowest, 0);

    uint64_t size = 0;
    // The range takes in all sizes parked, both ends included, so position alone decides.
    EXPECT_EQ(cache.Take(100, 110, &size), blocks[lowest]);
    EXPECT_EQ(size, static_cast<uint64_t>(100 + lowest));
    ::operator delete(blocks[lowest]);
    EXPECT_EQ(cache.Take(200, 300, nullptr), nullptr);

    int parked = 0;
    // Empties the cache. A block that was taken belongs to the caller, who has to free it.
    while (double* block = cache.Take(0, 1000, nullptr))
    {
        ++parked;
        ::operator delete(block);
    }
    int distinct = 0;
    for (int s = 0; s < 10; ++s)
        distinct += owner[s] >= 0;
    // One block less than the slots used, because one was already taken above.
    EXPECT_EQ(parked, distinct - 1);
}

TEST(VDMemoryCache, BusyCacheNeitherStoresNorHandsOut)
{
    VDMemoryCache<float> cache;
    cache.SetSize(10);
    cache.Put(static_cast<float*>(::operator new(sizeof(float))), 4);
    ASSERT_TRUE(cache.TryLock()); // another thread holds it
    // A locked cache answers at once with nothing instead of waiting; the caller then has to
    // allocate.
    EXPECT_EQ(cache.Take(0, 100, nullptr), nullptr);
    cache.Put(static_cast<float*>(::operator new(sizeof(float))), 8); // freed at once
    cache.Unlock();
    uint64_t size = 0;
    float* block = cache.Take(0, 100, &size);
    ASSERT_NE(block, nullptr);
    // Size 4 shows that the block parked before the lock is still there, and the empty Take below
    // that the one of size 8 was not stored.
    EXPECT_EQ(size, 4u);
    ::operator delete(block);
    EXPECT_EQ(cache.Take(0, 100, nullptr), nullptr);
}
