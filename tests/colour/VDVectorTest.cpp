/*
 * Covers the numeric vector class: construction, shared storage, packing to integers, text forms,
 * curve lookup, range statistics and arithmetic. Up to eight values live inside the object, while
 * longer vectors hold a block that copies share until one of them is written. Many tests therefore
 * compare the Values() pointers as well as the numbers. Error cases run through ErrorCode, which
 * turns a raised error into a comparable number. The block text form is tested at the end with two
 * helpers, Written and ReadBlock, that pass a vector through a memory buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDMatrix.h"
#include "VDBuffer.h"
#include "VDStream.h"
#include "VDString.h"
#include "VDVector.h"
#include "../support/ErrorCode.h"

namespace
{
const int kLab = VDMakeSignature("Lab ");

// Value i is i + 1, so a 0 in a ramp shows a sample that was cleared or newly added.
VDVector Ramp(int n)
{
    VDVector v(n, 0);
    for (int i = 0; i < n; ++i)
        v[i] = i + 1;
    return v;
}

std::string Text(const VDString& s)
{
    return std::string(s.c_str(), s.Length());
}
} // namespace

TEST(VDVectorTest, ConstructorsFillValuesAndSignature)
{
    const VDVector v(6, kLab, 1, 2, 3, 4);
    ASSERT_EQ(v.GetCount(), 6);
    // The signature packs its four characters with the first in the highest byte: 0x4C616220 for
    // 'Lab '.
    EXPECT_EQ(v.GetType(), 1281450528);
    const double expected[] = {1, 2, 3, 4, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v.Get(i), expected[i]);

    const double values[] = {5, 6, 7};
    const VDVector copied(3, 0, values);
    EXPECT_EQ(copied.Get(2), 7);
    // A null pointer is allowed here and gives zeros, unlike in Set, which refuses it.
    const VDVector zeros(12, 0, static_cast<const double*>(nullptr));
    EXPECT_EQ(zeros.SumInRange(), 0);
    EXPECT_EQ(ErrorCode([] { VDVector(-1, 0); }), VDArgErr);
}

// Each way of writing to one of two sharers must leave the other alone.
TEST(VDVectorTest, CopiesOfLongVectorsStayIndependent)
{
    // Twenty values are above the inline limit, so original and copy start on one block. The
    // entries cover single elements, whole ranges, arithmetic, size changes and replacement of the
    // content, as each of these has to detach on its own.
    const std::vector<std::pair<const char*, std::function<void(VDVector&)>>> writes = {
        {"At", [](VDVector& v) { v.At(3) = -1; }},
        {"operator[]", [](VDVector& v) { v[19] = -1; }},
        {"Set",
         [](VDVector& v)
         {
             std::vector<double> d(20, -1);
             v.Set(20, d.data());
         }},
        {"Scale", [](VDVector& v) { v.Scale(2); }},
        {"FillRange", [](VDVector& v) { v.FillRange(-1, 5, 9); }},
        {"ClampRange", [](VDVector& v) { v.ClampRange(3, 4); }},
        {"operator+=", [](VDVector& v) { v += Ramp(20); }},
        {"operator/=", [](VDVector& v) { v /= 2; }},
        {"Resize down and up",
         [](VDVector& v)
         {
             v.Resize(5);
             v.Resize(20);
         }},
        {"Assign", [](VDVector& v) { v.Assign(VDVector(20, 0, 9.0)); }},
        {"ReadValues", [](VDVector& v) { v.ReadValues("1 2 3"); }},
    };
    for (const auto& write : writes)
    {
        // Both directions are tried, because the writer may be the vector that created the block
        // or the one that joined it.
        for (int writer = 0; writer < 2; ++writer)
        {
            SCOPED_TRACE(std::string(write.first) + (writer ? " on the copy" : " on the original"));
            VDVector original = Ramp(20);
            VDVector copy(original);
            ASSERT_EQ(copy.Values(), original.Values()); // shared block
            VDVector& changed = writer ? copy : original;
            const VDVector& kept = writer ? original : copy;
            write.second(changed);
            // Different pointers prove that the writer moved to its own block. The loop below
            // proves that the values it left behind are intact.
            EXPECT_NE(changed.Values(), kept.Values());
            ASSERT_EQ(kept.GetCount(), 20);
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(kept.Get(i), i + 1);
        }
    }
}

TEST(VDVectorTest, ResizeBeyondEightMovesToBlockAndShrinkingKeepsIt)
{
    VDVector v = Ramp(8);
    VDVector inlineCopy(v);
    EXPECT_NE(inlineCopy.Values(), v.Values()); // inline values are copied
    // Nine values do not fit inline any more. The eight old ones move along and the new one reads
    // 0.
    v.Resize(9);
    EXPECT_EQ(v.Get(7), 8);
    EXPECT_EQ(v.Get(8), 0);
    // The block still holds the old values 5 to 8 behind the new end. They must not reappear when
    // the vector grows again.
    v.Resize(4);
    EXPECT_EQ(v.GetCount(), 4);
    VDVector shared(v);
    EXPECT_EQ(shared.Values(), v.Values()); // still a block
    v.Resize(6);                            // regained values read 0 in v only
    EXPECT_EQ(v.Get(4), 0);
    EXPECT_EQ(v.Get(5), 0);
    EXPECT_EQ(shared.GetCount(), 4);
}

TEST(VDVectorTest, AssignmentSharesAndSelfAssignmentIsHarmless)
{
    VDVector a = Ramp(30);
    VDVector b(3, kLab, 1, 2, 3);
    b = a;
    EXPECT_EQ(b.Values(), a.Values());
    // Letting go of the own block before taking it over would lose the values, hence the check of
    // the last one.
    b = b;
    EXPECT_EQ(b.Get(29), 30);
    // The assignment replaces the content of b alone, and a keeps the block that both had shared.
    b = VDVector(2, 0, 7, 8);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_EQ(a.Get(0), 1);
}

TEST(VDVectorTest, PacksTo8And16Bit)
{
    const VDVector v(3, 0, 50, 99.9, -3);
    const VDVector lo(3, 0, 0, 0, 0), hi(3, 0, 100, 100, 100);
    unsigned char b[3];
    v.To8Bit(b, lo, hi);
    // 50 of 100 is 127.5 of 255 and rounds up to 128. 99.9 is 254.7 and becomes 255, and -3 lies
    // below the lower bound and becomes 0.
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
    unsigned short w[3];
    VDVector(3, 0, 100, 0, 50).To16Bit(w, lo, hi);
    EXPECT_EQ(w[0], 65535);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 32768);

    // The target starts empty and ends with three values, as many as the bounds have. Its
    // signature survives the unpacking.
    VDVector back(0, kLab);
    back.From8Bit(b, lo, hi);
    EXPECT_EQ(back.GetType(), kLab);
    ASSERT_EQ(back.GetCount(), 3);
    // Packing loses precision: the 50 that went in comes back as 50.196.
    EXPECT_DOUBLE_EQ(back.Get(0), 100.0 * 128 / 255);
    back.From16Bit(w, lo, hi);
    EXPECT_DOUBLE_EQ(back.Get(0), 100);

    EXPECT_EQ(ErrorCode([&] { v.To8Bit(nullptr, lo, hi); }), VDArgErr);
    // The bounds must have as many values as the vector, in both directions.
    EXPECT_EQ(ErrorCode([&] { v.To16Bit(w, VDVector(2), hi); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { back.From8Bit(b, lo, VDVector(4)); }), VDArgErr);
    EXPECT_EQ(ErrorCode([&] { back.From16Bit(nullptr, lo, hi); }), VDArgErr);
}

TEST(VDVectorTest, ReadValuesAcceptsCommasAndKeepsSinglePrecision)
{
    struct Case
    {
        const char* text;
        std::vector<double> values;
    } cases[] = {
        {"1,5 2,5", {1.5, 2.5}},
        {"1,2,3", {1.2000000476837158, 0.30000001192092896}},
        {"", {}},
        {"0.1", {0.10000000149011612}},
        {"  4 -5e1\t6\n", {4, -50, 6}},
        {"7 8 x 9", {7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Twenty values to begin with, so that the final count shows the resize to what was read.
        // Reading ends at the first word that is no number, which is why the 9 behind the x is
        // lost.
        VDVector v(20, kLab);
        v.ReadValues(c.text);
        EXPECT_EQ(v.GetType(), kLab);
        ASSERT_EQ(v.GetCount(), static_cast<int>(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(v.Get(static_cast<int>(i)), c.values[i]);
    }
}

TEST(VDVectorTest, ToTextTrimsTrailingBlanks)
{
    VDString text;
    VDVector(2, 0, 1, 2).ToText(text);
    EXPECT_EQ(Text(text), "1.000000 2.000000");
    // The same string is filled again and its former text is replaced, not extended.
    VDVector(3, 0, 1, 2.5, 3).ToText(text, "%g", ", ");
    EXPECT_EQ(Text(text), "1, 2.5, 3");
    VDVector().ToText(text);
    EXPECT_EQ(Text(text), "");
}

TEST(VDVectorTest, CurveLookupBothWays)
{
    // Positions run from 0 at the first sample to 1 at the last. The value 15 lies halfway between
    // samples 1 and 2 of the rising curve, so its position is 1.5 / 2 = 0.75. On the falling curve
    // it is 0.5 / 2 = 0.25. Values beyond the ends clamp to 0 or 1.
    const VDVector rising(3, 0, 0, 10, 20), falling(3, 0, 20, 10, 0), flat(3, 0, 5, 5, 5);
    struct Case
    {
        const VDVector* curve;
        double x, position;
    } cases[] = {
        {&rising, 15, 0.75},  {&rising, -5, 0},  {&rising, 25, 1},  {&rising, 10, 0.5},
        {&falling, 15, 0.25}, {&falling, 25, 0}, {&falling, -1, 1}, {&flat, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(c.curve->FindPosition(c.x), c.position);
    }
    // An empty curve acts as the identity in both directions, and a curve of one sample returns
    // that sample.
    EXPECT_EQ(VDVector().FindPosition(3.5), 3.5);
    EXPECT_EQ(VDVector(1, 0, 7).FindPosition(3.5), 7);

    // On a plateau the search ends at its last sample.
    EXPECT_DOUBLE_EQ(VDVector(4, 0, 0, 10, 10, 20).FindPosition(10), 2.0 / 3);

    EXPECT_DOUBLE_EQ(rising.ValueAtPosition(0.5), 10);
    EXPECT_DOUBLE_EQ(rising.ValueAtPosition(0.25), 5);
    EXPECT_EQ(rising.ValueAtPosition(-1), 0);
    EXPECT_EQ(rising.ValueAtPosition(2), 20);
    EXPECT_EQ(VDVector().ValueAtPosition(0.3), 0.3);
    // NaN passes any clamp made of comparisons, so it has to end in an error instead of a sample
    // index.
    EXPECT_EQ(ErrorCode([&] { rising.ValueAtPosition(std::nan("")); }), VDIndexError);

    // Round trip over a monotonic curve.
    VDVector curve(17, 0);
    // The curve rises strictly, which gives each value a single position and makes the round trip
    // exact up to rounding.
    for (int i = 0; i < 17; ++i)
        curve[i] = std::pow(i / 16.0, 2.2);
    for (double t = 0.03; t < 1; t += 0.07)
        EXPECT_NEAR(curve.FindPosition(curve.ValueAtPosition(t)), t, 1e-12);
}

const double kFive[] = {3, -1, 4, 1, 5};

TEST(VDVectorTest, RangeStatistics)
{
    const VDVector v(5, 0, kFive);
    EXPECT_EQ(v.SumInRange(), 12);
    EXPECT_EQ(v.SumInRange(1, 3), 4);
    // First index -1 means the start of the vector, so this is 3 * 3 + 1 * 1 = 10.
    EXPECT_EQ(v.SumSquaresInRange(-1, 1), 10);
    EXPECT_DOUBLE_EQ(v.MeanInRange(), 2.4);
    EXPECT_EQ(v.MaxInRange(), 5);
    EXPECT_EQ(v.MinInRange(0, 3), -1);
    // Both ends are inclusive, so 5 is one past the last valid index. A range whose end lies
    // before its start is an error as well.
    EXPECT_EQ(ErrorCode([&] { v.SumInRange(0, 5); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { v.MaxInRange(3, 2); }), VDIndexError);

    const VDVector empty;
    // Sums over nothing are 0, but a mean, maximum or minimum has no value there and raises an
    // error. An explicit index 0 is out of range in an empty vector.
    EXPECT_EQ(empty.SumInRange(-1, -1), 0);
    EXPECT_EQ(empty.SumSquaresInRange(), 0);
    EXPECT_EQ(ErrorCode([&] { empty.MeanInRange(-1, -1); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { empty.MaxInRange(); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { empty.MinInRange(); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { empty.SumInRange(0, 0); }), VDIndexError);
    VDVector e;
    // Range writes on an empty vector do nothing and raise no error.
    e.FillRange(1);
    e.ClampRange(0, 1);
    e.ClampToVectors(VDVector(), VDVector());
    EXPECT_EQ(e.GetCount(), 0);
}

TEST(VDVectorTest, RangeWrites)
{
    VDVector v(5, 0, kFive);
    // The third argument is the first index to clamp. From there -1 rises to 0 and 5 falls to 4.
    v.ClampRange(0, 4, 1);
    EXPECT_EQ(v.Get(0), 3);
    EXPECT_EQ(v.Get(1), 0);
    EXPECT_EQ(v.Get(4), 4);
    // The bound vectors may be shorter than the vector and differ in length. Index 2 has an upper
    // bound alone, so 4 falls to 2.
    v.ClampToVectors(VDVector(2, 0, 3.5, 0.5), VDVector(3, 0, 10, 10, 2));
    EXPECT_EQ(v.Get(0), 3.5);
    EXPECT_EQ(v.Get(1), 0.5);
    EXPECT_EQ(v.Get(2), 2);
    EXPECT_EQ(v.Get(3), 1); // beyond both bound vectors
    // A last index of -1 means the end of the vector, so indices 3 and 4 are filled.
    v.FillRange(9, 3, -1);
    EXPECT_EQ(v.Get(3), 9);
    EXPECT_EQ(v.Get(4), 9);
}

TEST(VDVectorTest, ArithmeticAndItsErrors)
{
    const VDVector a(3, kLab, 1, 2, 3), b(3, 0, 4, 5, 6);
    // The result takes its signature from the left operand, and b has none.
    const VDVector sum = VDVector::Sum(a, b);
    EXPECT_EQ(sum.GetType(), kLab);
    EXPECT_EQ(sum.Get(2), 9);
    EXPECT_EQ(VDVector::Difference(b, a).Get(0), 3);
    EXPECT_EQ((a * b).Get(1), 10);
    EXPECT_EQ((b / a).Get(1), 2.5);
    EXPECT_EQ((2.0 * a).Get(2), 6);
    EXPECT_EQ((2.0 * a).GetType(), kLab);
    EXPECT_EQ(VDVector::Dot(a, b), 32);
    EXPECT_DOUBLE_EQ(VDVector::Distance(a, b), std::sqrt(27.0));
    VDVector c(a);
    // Source and target are the same object here, and a must still read its old values afterwards.
    c += c;
    EXPECT_EQ(c.Get(2), 6);
    EXPECT_EQ(a.Get(2), 3);

    const VDVector two(2, 0, 1, 1);
    EXPECT_EQ(ErrorCode([&] { VDVector::Sum(a, two); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { VDVector::Difference(a, two); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { a* two; }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { VDVector::Dot(a, two); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { VDVector::Distance(a, two); }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { c += two; }), VDDimMismatch);
    EXPECT_EQ(ErrorCode([&] { a / VDVector(3, 0, 1, 0, 1); }), VDDivZero);
    EXPECT_EQ(ErrorCode([&] { c /= 0; }), VDDivZero);
    EXPECT_EQ(ErrorCode([&] { a.Get(3); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { c[-1]; }), VDIndexError);

    // The power is taken of the magnitude and the sign is put back: -4 gives -2 for 0.5 and -16
    // for 2. No NaN arises for negative values.
    const VDVector p = VDVector(3, 0, -4, 0, 9).SignedPower(0.5);
    EXPECT_EQ(p.Get(0), -2);
    EXPECT_EQ(p.Get(1), 0);
    EXPECT_EQ(p.Get(2), 3);
    const VDVector q = VDVector(3, 0, -4, 0, 9).SignedPower(2);
    EXPECT_EQ(q.Get(0), -16);
    EXPECT_EQ(q.Get(2), 81);
    // With exponent 0 just the sign is left. 0 stays 0, although pow(0, 0) would be 1.
    const VDVector s = VDVector(3, 0, -4, 0, 9).SignedPower(0);
    EXPECT_EQ(s.Get(0), -1);
    EXPECT_EQ(s.Get(1), 0);
    EXPECT_EQ(s.Get(2), 1);
}

TEST(VDVectorTest, InequalityComparesCountAndBytes)
{
    const VDVector a(3, kLab, 1, 2, 3);
    EXPECT_FALSE(a != VDVector(3, 0, 1, 2, 3)); // signature is not compared
    EXPECT_TRUE(a != VDVector(3, kLab, 1, 2, 4));
    EXPECT_TRUE(a != VDVector(2, kLab, 1, 2));
    EXPECT_TRUE(VDVector(1, 0, 0.0) != VDVector(1, 0, -0.0)); // bytes differ
    // Equal bytes count as equal, so a NaN matches its copy, which a comparison of doubles would
    // deny.
    const VDVector n(1, 0, std::nan(""));
    const VDVector m(n);
    EXPECT_FALSE(n != m);
    EXPECT_FALSE(VDVector() != VDVector());
}

TEST(VDVectorTest, MatrixTimesVector)
{
    VDMatrix m(2, 3, VDMakeSignature("XYZ "));
    m.SetValues(2, 3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    // The result has one value per matrix row and the signature of the matrix, not of the vector.
    // The rows give 1 - 3 and 4 - 6, both -2.
    const VDVector r(m, VDVector(3, kLab, 1, 0, -1));
    EXPECT_EQ(r.GetType(), VDMakeSignature("XYZ "));
    ASSERT_EQ(r.GetCount(), 2);
    EXPECT_EQ(r.Get(0), -2);
    EXPECT_EQ(r.Get(1), -2);
    EXPECT_EQ(ErrorCode([&] { VDVector(m, VDVector(2, 0, 1, 1)); }), VDDimMismatch);
}

TEST(VDVectorTest, SetValuesAndCopyTo)
{
    VDVector v;
    v.SetValues(10, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0);
    double out[10];
    v.CopyTo(out);
    EXPECT_EQ(out[9], 10);
    EXPECT_EQ(ErrorCode([&] { v.Set(2, nullptr); }), VDArgErr);
}

namespace
{
std::string Written(const VDVector& v, const char* format = nullptr)
{
    VDBuffer* buffer = new VDBuffer();
    v.Write(*buffer, format);
    // The text is copied out before Release gives up the buffer.
    const VDString s = buffer->ToString();
    buffer->Release();
    return std::string(s.c_str(), s.Length());
}

VDVector ReadBlock(const std::string& text, int* error = nullptr)
{
    VDBuffer* buffer = new VDBuffer();
    buffer->Write(text.data(), static_cast<int64_t>(text.size()));
    // Writing leaves the position at the end, so without the seek the reader would find nothing.
    buffer->Seek(0, VDSeekStart);
    // The start values and type 77 are there to be replaced. If one of them shows up in a result,
    // the reader failed to reset it.
    VDVector v(2, 77, 9, 9);
    // ErrorCode absorbs a failure, so the buffer is released in that case too.
    const int code = ErrorCode([&] { v.Read(*buffer); });
    if (error != nullptr)
        *error = code;
    buffer->Release();
    return v;
}
} // namespace

TEST(VDVectorTest, BlockTextForm)
{
    EXPECT_EQ(Written(VDVector(3, kLab, 50, 0, 0)),
              "DIM  3\nTYPE 1281450528\nBEGIN_DATA\n50.000000\t0.000000\t0.000000\t\nEND_DATA\n");
    const VDVector round = ReadBlock(Written(VDVector(3, kLab, 50, -1.5, 2.25)));
    EXPECT_EQ(round.GetType(), kLab);
    ASSERT_EQ(round.GetCount(), 3);
    EXPECT_EQ(round.Get(1), -1.5);
    EXPECT_EQ(round.Get(2), 2.25);

    // Keywords match in lower case too, and line breaks are not needed between them.
    const VDVector oneLine = ReadBlock("dim 2 type 0 begin_data 1 2 end_data");
    ASSERT_EQ(oneLine.GetCount(), 2);
    EXPECT_EQ(oneLine.GetType(), 0);
    EXPECT_EQ(oneLine.Get(1), 2);

    // A # hides the rest of its line, even inside the data. The unknown keyword FOO is skipped
    // with its value, and the missing TYPE reads as 0.
    const VDVector comments =
        ReadBlock("# header note\nDIM 3 # count\nFOO bar\nBEGIN_DATA\n1 #x\n2\n#\nEND_DATA\n");
    ASSERT_EQ(comments.GetCount(), 3);
    EXPECT_EQ(comments.Get(0), 1);
    EXPECT_EQ(comments.Get(1), 2);
    EXPECT_EQ(comments.Get(2), 0); // left out by the block
    EXPECT_EQ(comments.GetType(), 0);

    const VDVector spectrum = ReadBlock(Written(VDVector(36, VDMakeSignature("refl"))));
    EXPECT_EQ(spectrum.GetCount(), 36);

    struct Bad
    {
        const char* text;
        int code;
    } bad[] = {
        {"BEGIN_DATA 1 END_DATA", VDArgErr},
        {"DIM 0 BEGIN_DATA END_DATA", VDArgErr},
        {"DIM 2 BEGIN_DATA 1 2 3 END_DATA", VDIndexError},
        {"DIM 2 TYPE 5", VDArgErr},           // the stream ends before the data
        {"DIM 2 BEGIN_DATA 1", VDIndexError}, // ends inside the data
        {"DIM 99999999999 BEGIN_DATA", VDOutOfRange},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.text);
        int code = 0;
        ReadBlock(b.text, &code);
        EXPECT_EQ(code, b.code);
    }
}
