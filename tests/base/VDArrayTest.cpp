/*
 * Checks an array whose copies share one block until written, a sort routine that reaches its data
 * through GetCount, Compare and Swap, and a string array with its own sorter. Most array tests
 * build their input with Numbers, apply an operation and compare Contents with a std::vector;
 * Contents reads through a const reference, so checking never writes to a shared block. Refused
 * calls are recognised by the code in VDError: VDIndexError for a bad position, VDArgErr for a bad
 * size. The growth rule pinned in GrowthPolicy explains the capacities that later tests expect.
 */
#include "VDArray.h"
#include "VDStringArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// Appends one value at a time instead of setting the size first, so the block goes through the
// growth steps. Five values therefore end in 10 slots, which the shrink test relies on.
VDArray<int> Numbers(std::initializer_list<int> values)
{
    VDArray<int> array;
    for (int v : values)
        array.InsertAt(array.GetCount(), v);
    return array;
}

std::vector<int> Contents(const VDArray<int>& array)
{
    std::vector<int> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.push_back(array.GetAt(i));
    return out;
}

// Returns 0 when the action throws nothing, so a missing error shows up as a mismatch in
// IndexErrors. An exception of another type passes through to the test framework.
int CodeOf(void (*action)())
{
    try
    {
        action();
    }
    catch (const VDError& e)
    {
        return e.code;
    }
    return 0;
}

// Sorts a vector through the sorter interface and counts what the sorter does.
class VectorSorter : public VDSortClass
{
public:
    // Holds a reference, so Sort rearranges the caller's vector itself, and that vector must
    // outlive the sorter.
    explicit VectorSorter(std::vector<int>& values) : values(values) {}
    int32_t GetCount() override { return static_cast<int32_t>(values.size()); }
    int Compare(int32_t i, int32_t j) override
    {
        // Reports the index pair when the sort routine strays out of range; at() then throws
        // instead of reading past the vector.
        EXPECT_TRUE(i >= 0 && j >= 0 && i < GetCount() && j < GetCount()) << i << " " << j;
        return values.at(i) < values.at(j) ? -1 : values.at(i) > values.at(j) ? 1 : 0;
    }
    void Swap(int32_t i, int32_t j) override
    {
        ++swaps;
        std::swap(values.at(i), values.at(j));
    }
    std::vector<int>& values;
    int swaps = 0;
};

} // namespace

TEST(VDArrayTest, GrowthPolicy)
{
    VDArray<int> array;
    std::vector<int> slots;
    for (int i = 0; i < 5; ++i)
    {
        array.InsertAt(array.GetCount(), i);
        slots.push_back(array.GetAllocated());
    }
    // The first block has exactly the length asked for. After that, a length that no longer fits
    // gets twice that length: 2 gives 4 slots, 3 and 4 still fit, 5 gives 10.
    EXPECT_EQ(slots, (std::vector<int>{1, 4, 4, 4, 10}));

    // Above the step the block grows by the step instead of doubling.
    VDArray<int> big;
    // The empty array takes exactly 9999 slots. At 10000, doubling and adding the step of 10000
    // agree on 20000; at 20001 the step wins, giving 30001 rather than 40002.
    big.SetSize(9999);
    EXPECT_EQ(big.GetAllocated(), 9999);
    big.SetSize(10000);
    EXPECT_EQ(big.GetAllocated(), 20000);
    big.SetSize(20001);
    EXPECT_EQ(big.GetAllocated(), 30001);
}

TEST(VDArrayTest, ShrinkKeepsBlockUnlessCapacityAskedBelowAThird)
{
    VDArray<int> array = Numbers({1, 2, 3, 4, 5});
    ASSERT_EQ(array.GetAllocated(), 10);

    // Without a capacity argument a shorter length keeps all 10 slots, so the later SetSize(5)
    // brings slots 2 to 4 back from the same block.
    array.SetSize(2);
    EXPECT_EQ(array.GetAllocated(), 10);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2}));
    array.SetSize(5); // the dropped slots were emptied, not left with old values
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 0, 0, 0}));

    array.SetSize(3, 3); // 3 is not below 10 / 3: block kept
    EXPECT_EQ(array.GetAllocated(), 10);
    array.SetSize(2, 2); // 2 is: block replaced by the asked capacity
    EXPECT_EQ(array.GetAllocated(), 2);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2}));

    array.SetSize(0);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetAllocated(), 0);
    EXPECT_EQ(array.GetWritableBuffer(), nullptr) << "SetSize(0) frees the block";
}

TEST(VDArrayTest, NewSlotsOfNumbersReadZero)
{
    VDArray<int> array;
    array.SetSize(3, 50);
    // The block already has 50 slots, so slots 3 to 49 come from room reserved by the call before
    // and must still read zero.
    array.SetSize(50);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(array.GetAt(i), 0) << i;
    VDArray<double> grown;
    for (int i = 0; i < 20; ++i)
        grown.InsertAt(grown.GetCount(), 1.0);
    // Twenty appends take the block through 1, 4, 10 and 22 slots, so this exposes slots 20 and
    // 21, the spare room left by growth.
    grown.SetSize(grown.GetAllocated());
    for (int i = 20; i < grown.GetCount(); ++i)
        ASSERT_EQ(grown.GetAt(i), 0.0) << i;
}

TEST(VDArrayTest, ExplicitCapacity)
{
    VDArray<int> array;
    array.SetSize(2, 8);
    EXPECT_EQ(array.GetAllocated(), 8);
    // The length rises here, so the one-third limit seen when shrinking does not keep the block: 6
    // is not below 8 / 3, yet the block is replaced.
    array.SetSize(3, 6); // explicit capacity differs from the block: reallocated
    EXPECT_EQ(array.GetAllocated(), 6);
    EXPECT_EQ(array.GetCount(), 3);

    struct Case
    {
        int length, capacity;
    };
    // A capacity below the length, a negative capacity and a negative length. They run on the same
    // array, so the count checked afterwards covers all three.
    for (const Case c : {Case{5, 4}, Case{1, -5}, Case{-1, 3}})
    {
        try
        {
            array.SetSize(c.length, c.capacity);
            ADD_FAILURE() << c.length << " " << c.capacity;
        }
        catch (const VDError& e)
        {
            EXPECT_EQ(e.code, VDArgErr) << c.length << " " << c.capacity;
        }
    }
    EXPECT_EQ(array.GetCount(), 3) << "a refused size leaves the array alone";
}

TEST(VDArrayTest, CopiesShareUntilWritten)
{
    VDArray<int> source = Numbers({1, 2, 3, 4, 5});
    VDArray<int> copy(source);
    EXPECT_EQ(&copy.GetAt(0), &source.GetAt(0)) << "copy shares the block";
    // The copy counts only its 5 elements as capacity, although five appends grew the source's
    // block to 10 slots.
    EXPECT_EQ(copy.GetAllocated(), 5);

    copy.ElementAt(1) = 20;
    EXPECT_NE(&copy.GetAt(0), &source.GetAt(0));
    EXPECT_EQ(copy.GetAllocated(), 5) << "detached block holds exactly the elements";
    EXPECT_EQ(Contents(source), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Contents(copy), (std::vector<int>{1, 20, 3, 4, 5}));

    // Every writer detaches: insert, remove, resize, buffer, assignment target.
    VDArray<int> a(source), b(source), c(source), d(source), e;
    a.InsertAt(0, 9);
    b.RemoveAt(0);
    c.SetSize(2);
    d.GetWritableBuffer()[4] = 50;
    e = source;
    e.InsertAt(5, 6);
    // Read only after all the holders have written, so a writer that changed the shared block in
    // place would show here.
    EXPECT_EQ(Contents(source), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Contents(a), (std::vector<int>{9, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Contents(b), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Contents(c), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.GetAt(4), 50);
    EXPECT_EQ(Contents(e), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // The last holder keeps the block alive after the others are gone.
    VDArray<int>* first = new VDArray<int>(Numbers({7, 8}));
    VDArray<int> survivor;
    survivor = *first;
    delete first;
    EXPECT_EQ(Contents(survivor), (std::vector<int>{7, 8}));
    // This array is the only holder by now. Giving up the block before taking it again would free
    // the elements.
    survivor = survivor;
    EXPECT_EQ(Contents(survivor), (std::vector<int>{7, 8}));
}

// Counts how its values are copied and moved.
struct Tally
{
    // Static, so the counts add up over all Tally values, whichever array holds them. The test
    // clears copies before each stretch it measures.
    static int copies;
    static int moves;
    int value = 0;
    Tally() = default;
    explicit Tally(int v) : value(v) {}
    Tally(const Tally& other) : value(other.value) { ++copies; }
    Tally(Tally&& other) noexcept : value(other.value) { ++moves; }
    Tally& operator=(const Tally& other)
    {
        value = other.value;
        ++copies;
        return *this;
    }
    Tally& operator=(Tally&& other) noexcept
    {
        value = other.value;
        ++moves;
        return *this;
    }
};
int Tally::copies = 0;
int Tally::moves = 0;

TEST(VDArrayTest, GrowingMovesTheElementsAndDetachingCopiesThem)
{
    // Each append copies its element once; the blocks the growth rule
    // replaces hand their elements over without copying them (for strings,
    // without touching their counts).
    Tally::copies = Tally::moves = 0;
    VDArray<Tally> array;
    const Tally element(7);
    for (int i = 0; i < 25000; ++i)
        array.InsertAt(array.GetCount(), element);
    // One copy per append means that growing copied nothing. Moves pass 25000 because each new
    // block takes over the elements so far; the step from 12286 to 22287 slots alone moves 12286.
    EXPECT_EQ(Tally::copies, 25000);
    EXPECT_GT(Tally::moves, 25000);
    // Doubling up to 12286 slots, then 10000 more each time: 22287, 32288.
    EXPECT_EQ(array.GetAllocated(), 32288) << "the growth rule stands";

    // A shared block keeps its elements for the other holder.
    VDArray<Tally> shared(array);
    Tally::copies = 0;
    // ElementAt counts as a write whatever the caller does with the result, so changing one
    // element of a shared block copies all 25000.
    shared.ElementAt(0).value = 8;
    EXPECT_EQ(Tally::copies, 25000);
    EXPECT_EQ(array.GetAt(0).value, 7);
    EXPECT_EQ(array.GetAt(24999).value, 7);

    VDStringArray texts;
    texts.InsertAt(0, "kept");
    for (int i = 0; i < 100; ++i)
        texts.InsertAt(texts.GetCount(), VDString::Format("%d", i));
    EXPECT_EQ(texts.GetAt(0), "kept");
    EXPECT_EQ(texts.GetAt(100), "99");
}

TEST(VDArrayTest, InsertAndRemove)
{
    VDArray<int> array;
    array.InsertAt(0, 5);
    EXPECT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetAllocated(), 1);
    array.InsertAt(0, 3);
    array.InsertAt(1, 4);
    array.InsertAt(3, 6);
    EXPECT_EQ(Contents(array), (std::vector<int>{3, 4, 5, 6}));

    // Inserting an element of the array itself while the block moves.
    VDArray<int> self = Numbers({1});
    // GetAt returns a reference into the array's own block, and the inserts that reach 2 and 5
    // elements replace that block. The value must survive both the replacement and the shift to
    // the right.
    for (int i = 0; i < 6; ++i)
        self.InsertAt(0, self.GetAt(self.GetCount() - 1));
    EXPECT_EQ(Contents(self), std::vector<int>(7, 1));

    // The second index counts in the shortened array: 3, 4, 5, 6 becomes 4, 5, 6 and then 4, 5.
    array.RemoveAt(0);
    array.RemoveAt(2);
    EXPECT_EQ(Contents(array), (std::vector<int>{4, 5}));
    EXPECT_EQ(array.Find(5), 1);
    EXPECT_EQ(array.Find(7), -1);
    array.RemoveAt(1);
    array.RemoveAt(0);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetAllocated(), 0);
}

TEST(VDArrayTest, IndexErrors)
{
    // InsertAt accepts a position equal to the count, which appends. With two elements its first
    // bad index is therefore 3, while RemoveAt, GetAt and ElementAt already refuse 2.
    void (*const actions[])() = {
        [] { VDArray<int>().InsertAt(1, 0); },   [] { Numbers({1, 2}).InsertAt(3, 0); },
        [] { Numbers({1, 2}).InsertAt(-1, 0); }, [] { Numbers({1, 2}).RemoveAt(2); },
        [] { Numbers({1, 2}).RemoveAt(-1); },    [] { VDArray<int>().RemoveAt(0); },
        [] { (void)Numbers({1, 2}).GetAt(2); },  [] { (void)Numbers({1, 2}).GetAt(-1); },
        [] { (void)VDArray<int>().GetAt(0); },   [] { Numbers({1, 2}).ElementAt(2) = 0; },
    };
    for (size_t i = 0; i < sizeof actions / sizeof actions[0]; ++i)
        EXPECT_EQ(CodeOf(actions[i]), VDIndexError) << "case " << i;

    VDArray<int> kept = Numbers({1, 2});
    VDArray<int> sharer(kept);
    EXPECT_THROW(kept.InsertAt(5, 0), VDError);
    EXPECT_EQ(Contents(kept), (std::vector<int>{1, 2}));
}

TEST(VDSortClassTest, SortsEveryOrderCorrectly)
{
    // Every sequence of up to 7 values from {0, 1, 2}: duplicates and pivot moves included.
    for (int n = 0; n <= 7; ++n)
    {
        int combinations = 1;
        for (int k = 0; k < n; ++k)
            combinations *= 3;
        for (int code = 0; code < combinations; ++code)
        {
            std::vector<int> values;
            // The digits of code in base 3 are the values, lowest digit first: with n = 3, code 5
            // gives 2, 1, 0. Counting to 3^n thus reaches each sequence once, and n = 0 gives the
            // empty one.
            for (int k = 0, c = code; k < n; ++k, c /= 3)
                values.push_back(c % 3);
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());
            VectorSorter sorter(values);
            sorter.Sort();
            ASSERT_EQ(values, expected) << "n " << n << " code " << code;
        }
    }

    // The fixed seed repeats the same arrays on every run. Values stay below 100, so an array
    // longer than 100 must hold duplicates.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round)
    {
        std::vector<int> values(1 + random() % 500);
        for (int& v : values)
            v = static_cast<int>(random() % 100);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        VectorSorter sorter(values);
        sorter.Sort(0, -1);
        ASSERT_EQ(values, expected) << "round " << round;
    }
}

TEST(VDSortClassTest, RangesAndAlreadySorted)
{
    std::vector<int> values{5, 1, 1, 2, 9, 0};
    VectorSorter sorter(values);
    EXPECT_TRUE(sorter.IsSorted(1, 3)) << "equal neighbours are in order";
    EXPECT_FALSE(sorter.IsSorted(0, -1));
    EXPECT_TRUE(sorter.IsSorted(4, 4));

    sorter.Sort(1, 3);
    EXPECT_EQ(sorter.swaps, 0) << "sorted range is left alone";
    // Both ends belong to the range: positions 3 to 5 hold 2, 9, 0 and become 0, 2, 9, while the 5
    // in front stays put.
    sorter.Sort(3, 5);
    EXPECT_EQ(values, (std::vector<int>{5, 1, 1, 0, 2, 9})) << "only the range is sorted";
    sorter.Sort(2, 0); // last below first: to the end
    EXPECT_EQ(values, (std::vector<int>{5, 1, 0, 1, 2, 9}));
}

TEST(VDStringArrayTest, JoinAndIntegerText)
{
    VDStringArray words;
    EXPECT_EQ(words.Join(", "), "");
    words.InsertAt(0, VDString("a"));
    EXPECT_EQ(words.Join(", "), "a");
    words.InsertAt(1, VDString("b"));
    words.InsertAt(2, VDString(""));
    // Three elements take two separators, even though the last element is empty.
    EXPECT_EQ(words.Join(", "), "a, b, ");

    EXPECT_EQ(VDArray<int>().ToString(), "");
    EXPECT_EQ(Numbers({-3, 0, 2147483647}).ToString(), "-3 0 2147483647");
}

TEST(VDStringArrayTest, FreedSlotsHoldEmptyStrings)
{
    VDStringArray words;
    for (const char* w : {"one", "two", "three"})
        words.InsertAt(words.GetCount(), VDString(w));
    words.RemoveAt(0);
    // Brings back the slot vacated by the removal, which must not show "three" a second time.
    words.SetSize(3);
    EXPECT_EQ(words.GetAt(0), "two");
    EXPECT_EQ(words.GetAt(1), "three");
    EXPECT_TRUE(words.GetAt(2).IsEmpty());
}

TEST(VDStringArrayTest, SortStrings)
{
    struct Case
    {
        bool ignoreCase;
        std::vector<const char*> expected;
    };
    // Comparing character codes puts capital B (66) before small a (97); ignoring case moves
    // "Banana" behind both apples.
    const Case cases[] = {
        {false, {"Banana", "apple", "apple", "cherry"}},
        {true, {"apple", "apple", "Banana", "cherry"}},
    };
    for (const Case& c : cases)
    {
        VDStringArray words;
        for (const char* w : {"cherry", "apple", "Banana", "apple"})
            words.InsertAt(words.GetCount(), VDString(w));
        // Shares its block with words, so it would change too if the sorter swapped elements
        // without detaching first.
        const VDStringArray before(words);
        VDSortStringsClass sorter(words, c.ignoreCase);
        sorter.Sort();
        ASSERT_EQ(words.GetCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(words.GetAt(i), c.expected[i]) << c.ignoreCase << " " << i;
        EXPECT_EQ(before.GetAt(0), "cherry") << "sorting detached from the shared copy";
    }

    VDStringArray none;
    VDSortStringsClass empty(none);
    empty.Sort();
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(VDArrayText, IntegersFromText)
{
    // Runs of blanks produce no extra numbers, and "3x" counts as 3 with its tail dropped.
    const VDArray<int> numbers(VDString(" 1 -2  3x 4"));
    ASSERT_EQ(numbers.GetCount(), 4);
    EXPECT_EQ(numbers.ToString(), "1 -2 3 4");
}

TEST(VDArrayText, SetTokensHonoursQuotesAndReplacesContents)
{
    VDStringArray tokens;
    tokens.SetTokens("old", false);
    // The blank inside the quotes does not split, the quotes stay in the token, and commas do not
    // separate, so two tokens result.
    tokens.SetTokens("\"a b\" c,,d", true);
    ASSERT_EQ(tokens.GetCount(), 2);
    EXPECT_EQ(tokens.GetAt(0), "\"a b\"");
    EXPECT_EQ(tokens.GetAt(1), "c,,d");
}
