/*
 * Checks the matrix class: products, inverses, singular value decomposition, pseudo-inverse,
 * shared storage and the text form. The numeric tests run over one table of named matrices, from
 * regular to rank-deficient, empty of rank and non-square, and verify defining equations such as U
 * * W * T(V) = A instead of stored results. Small helpers build matrices and measure the largest
 * difference between two of them. The other tests pin exact values, error codes, and what happens
 * when the source and the result are the same object or share storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "VDColorSpace.h"
#include "VDError.h"
#include "VDMatrix.h"
#include "VDProgress.h"
#include "VDString.h"
#include "../support/ErrorCode.h"
#include "ColourTestSupport.h"

namespace
{
const int kXYZ = VDMakeSignature("XYZ ");

// Values are listed row by row: entry (i, j) is values[i * cols + j], so (1, 0) of a 2 x 3 matrix
// is the fourth. The list must hold at least rows * cols numbers, as the index is not checked.
VDMatrix Make(int rows, int cols, const std::vector<double>& values, int type = 0)
{
    VDMatrix m(rows, cols, type);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m.At(i, j) = values[static_cast<size_t>(i) * cols + j];
    return m;
}

VDMatrix Product(const VDMatrix& a, const VDMatrix& b)
{
    VDMatrix r;
    VDMatrixMultiply(r, a, b);
    return r;
}

VDMatrix T(const VDMatrix& a)
{
    return VDMatrix::Transposed(a);
}

VDMatrix Identity(int n)
{
    VDMatrix m(n, n);
    m.SetIdentity();
    return m;
}

VDMatrix Diagonal(const VDMatrix& w)
{
    return w; // W is handed out as a square diagonal matrix already
}

// A shape mismatch is reported here and answered with INFINITY, so the caller's upper bound fails
// too and no entry outside the smaller matrix is read.
double MaxDifference(const VDMatrix& a, const VDMatrix& b)
{
    EXPECT_EQ(a.GetRowCount(), b.GetRowCount());
    EXPECT_EQ(a.GetColumnCount(), b.GetColumnCount());
    if (a.GetRowCount() != b.GetRowCount() || a.GetColumnCount() != b.GetColumnCount())
        return INFINITY;
    double d = 0;
    for (int i = 0; i < a.GetRowCount(); ++i)
        for (int j = 0; j < a.GetColumnCount(); ++j)
            d = std::max(d, std::fabs(a.Get(i, j) - b.Get(i, j)));
    return d;
}

// A fixed seed makes the matrix repeatable, so a failure can be run again with the same numbers.
VDMatrix Random(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1, 1);
    VDMatrix m(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m.At(i, j) = dist(gen);
    return m;
}

// A rows x cols matrix of the given rank: a product of two random factors.
VDMatrix OfRank(int rows, int cols, int rank, unsigned seed)
{
    // A product cannot have a higher rank than its inner size, so rank 5 between 8 x 5 and 5 x 8
    // makes the 8 x 8 result singular. The second seed differs so that the factors are
    // independent.
    return Product(Random(rows, rank, seed), Random(rank, cols, seed + 1));
}

struct NamedMatrix
{
    const char* name;
    VDMatrix m;
    // Set only for square matrices of full rank. Non-square entries have it false whatever their
    // rank, since Inverse raises an error for them.
    bool invertible;
};

std::vector<NamedMatrix> MatrixTable()
{
    return {
        {"sRGB to XYZ 3x3",
         Make(3, 3, {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505}, kXYZ), true},
        {"2x2", Make(2, 2, {1, 2, 3, 4}), true},
        {"1x1", Make(1, 1, {-4}), true},
        {"1x1 zero", Make(1, 1, {0}), false},
        {"singular 3x3 of ones", Make(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}), false},
        {"3x3 needing a pivot", Make(3, 3, {0, 2, 1, 1, 0, 0, 3, 1, 1}), true},
        {"8x8 random", Random(8, 8, 7), true},
        // Elimination with a zero on the diagonal: without row exchanges these
        // come out as NaN.
        {"4x4 permutation", Make(4, 4, {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}), true},
        {"4x4 with a zero first pivot", Make(4, 4, {0, 2, 1, 3, 1, 0, 2, 1, 4, 1, 0, 2, 2, 3, 1, 0}), true},
        {"8x8 rank 5", OfRank(8, 8, 5, 11), false},
        {"5x5 diagonal with a zero",
         Make(5, 5, {2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, -1}), false},
        {"rank-deficient 4x3", Make(4, 3, {1, 2, 3, 2, 4, 6, 1, 0, 1, 3, 2, 5}), false},
        {"rows < columns 2x4", Random(2, 4, 3), false},
        {"rank 1 3x2", Make(3, 2, {1, 2, 2, 4, 3, 6}), false},
        {"tall 7x3", Random(7, 3, 5), false},
        {"zero 3x3", Make(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
    };
}

void ExpectOrthonormalColumns(const VDMatrix& q, const char* what)
{
    SCOPED_TRACE(what);
    // Only T(q) * q is tested: a matrix with more rows than columns can have orthonormal columns
    // but never orthonormal rows.
    EXPECT_LT(MaxDifference(Product(T(q), q), Identity(q.GetColumnCount())), 1e-10);
}
} // namespace

TEST(VDMatrixTest, SVDReassemblesWithOrthogonalFactors)
{
    for (const NamedMatrix& c : MatrixTable())
    {
        SCOPED_TRACE(c.name);
        VDMatrix U, W, V;
        c.m.SVD(U, W, V);
        // The factors come in the reduced size: for the 7 x 3 entry k is 3, U is 7 x 3 and V is 3
        // x 3; for the 2 x 4 entry k is 2, U is 2 x 2 and V is 4 x 2.
        const int k = std::min(c.m.GetRowCount(), c.m.GetColumnCount());
        // The shapes are asserted, not just expected, because the products below raise an error
        // when the sizes do not fit.
        ASSERT_EQ(U.GetRowCount(), c.m.GetRowCount());
        ASSERT_EQ(U.GetColumnCount(), k);
        ASSERT_EQ(W.GetRowCount(), k);
        ASSERT_EQ(W.GetColumnCount(), k);
        ASSERT_EQ(V.GetRowCount(), c.m.GetColumnCount());
        ASSERT_EQ(V.GetColumnCount(), k);
        EXPECT_LT(MaxDifference(Product(Product(U, Diagonal(W)), T(V)), c.m), 1e-10);
        // This must hold for rank-deficient entries as well, even the zero matrix, where the
        // columns belonging to zero singular values are not fixed by the product.
        ExpectOrthonormalColumns(U, "U");
        ExpectOrthonormalColumns(V, "V");
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
            {
                // Singular values must not be negative, and the entries beside the diagonal must
                // be exactly 0. No order of the values is demanded.
                if (i == j)
                    EXPECT_GE(W.Get(i, i), 0.0);
                else
                    EXPECT_EQ(W.Get(i, j), 0.0);
            }
    }
}

TEST(VDMatrixTest, SingularValuesOfAKnownMatrix)
{
    // The singular values of [[3, 0], [4, 5]] are 3*sqrt(5) and sqrt(5).
    VDMatrix U, W, V;
    // T(A) * A is [[25, 20], [20, 25]] with the eigenvalues 45 and 5, whose square roots are the
    // two singular values.
    Make(2, 2, {3, 0, 4, 5}).SVD(U, W, V);
    std::vector<double> w = {W.Get(0, 0), W.Get(1, 1)};
    // Sorting keeps the test independent of the order in which the decomposition delivers the
    // values.
    std::sort(w.begin(), w.end());
    EXPECT_NEAR(w[0], std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(w[1], 3 * std::sqrt(5.0), 1e-12);
}

TEST(VDMatrixTest, PseudoInverseMeetsTheFourConditions)
{
    for (const NamedMatrix& c : MatrixTable())
    {
        SCOPED_TRACE(c.name);
        const VDMatrix& A = c.m;
        VDMatrix P;
        // Method 1 goes through the singular values. The bound 1e-10 makes those that are zero but
        // for rounding count as zero; inverting them would fill P with huge numbers.
        A.PseudoInverse(P, 1, 1e-10);
        ASSERT_EQ(P.GetRowCount(), A.GetColumnCount());
        ASSERT_EQ(P.GetColumnCount(), A.GetRowCount());
        const VDMatrix AP = Product(A, P), PA = Product(P, A);
        // The conditions are A * P * A = A, P * A * P = P, and that A * P and P * A are symmetric.
        // Just one matrix meets all four, so for an invertible A it has to be the plain inverse.
        EXPECT_LT(MaxDifference(Product(AP, A), A), 1e-9);
        EXPECT_LT(MaxDifference(Product(PA, P), P), 1e-9);
        EXPECT_LT(MaxDifference(T(AP), AP), 1e-9);
        EXPECT_LT(MaxDifference(T(PA), PA), 1e-9);
        if (c.invertible)
        {
            VDMatrix inverse;
            A.Inverse(inverse);
            EXPECT_LT(MaxDifference(P, inverse), 1e-9);
        }
    }
}

TEST(VDMatrixTest, InverseTimesMatrixIsIdentity)
{
    for (const NamedMatrix& c : MatrixTable())
    {
        if (!c.invertible)
            continue;
        SCOPED_TRACE(c.name);
        // The modes differ only in their answer to a singular matrix, so here all three must give
        // a true inverse.
        for (int mode = 0; mode < 3; ++mode)
        {
            VDMatrix inverse;
            c.m.Invert(inverse, mode);
            // The signature is dropped, even for the first entry, which carries kXYZ.
            EXPECT_EQ(inverse.GetType(), 0);
            const int n = c.m.GetRowCount();
            EXPECT_LT(MaxDifference(Product(c.m, inverse), Identity(n)), 1e-12);
            EXPECT_LT(MaxDifference(Product(inverse, c.m), Identity(n)), 1e-12);
        }
    }
}

TEST(VDMatrixTest, InverseOfTwoByTwoIsExact)
{
    VDMatrix inverse;
    Make(2, 2, {1, 2, 3, 4}, kXYZ).Inverse(inverse);
    // The determinant is 1 * 4 - 2 * 3 = -2, so the entries are 4 / -2, -2 / -2, -3 / -2 and 1 /
    // -2. All are exact in binary, which allows the comparison without a tolerance.
    EXPECT_EQ(inverse, Make(2, 2, {-2, 1, 1.5, -0.5}));
    EXPECT_EQ(inverse.GetType(), 0);
}

TEST(VDMatrixTest, InverseInPlace)
{
    for (int n : {3, 5})
    {
        VDMatrix m = Random(n, n, 21);
        // The copy shares its values with m until one of them is written, so this also shows that
        // inverting in place leaves other holders alone.
        const VDMatrix original(m);
        m.Inverse(m);
        EXPECT_LT(MaxDifference(Product(original, m), Identity(n)), 1e-12);
    }
}

// The three answers to a singular matrix.
TEST(VDMatrixTest, SingularModes)
{
    const VDMatrix ones = Make(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The result starts with content, so that an emptied result can be told from an untouched one.
    VDMatrix result = Make(1, 1, {5});
    EXPECT_EQ(ErrorCode([&] { ones.Invert(result, 0); }), VDSingularMatrixErr);
    ones.Invert(result, 1);
    EXPECT_EQ(result.GetRowCount(), 0);
    EXPECT_EQ(result.GetColumnCount(), 0);
    // Mode 2 eliminates with the pivots it finds and leaves the rest 0: after the first row of
    // ones nothing remains, so only row 0 can hold values.
    ones.Invert(result, 2);
    ASSERT_EQ(result.GetRowCount(), 3);
    for (int i = 1; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(result.Get(i, j), 0.0);
    EXPECT_EQ(result.Get(0, 0), 1.0);

    const VDMatrix diag = Make(4, 4, {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, -5});
    EXPECT_EQ(ErrorCode([&] { diag.Invert(result, 0); }), VDSingularMatrixErr);
    diag.Invert(result, 1);
    EXPECT_EQ(result.GetRowCount(), 0);
    // Mode 2 inverts 2, 4 and -5 to 0.5, 0.25 and -0.2, while the zero stays 0 instead of becoming
    // infinite.
    diag.Invert(result, 2);
    EXPECT_EQ(result, Make(4, 4, {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.2}));

    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(ErrorCode([&] { Make(2, 3, {1, 2, 3, 4, 5, 6}).Invert(result, mode); }), VDDimMismatch);

    VDMatrix empty;
    // A matrix without entries does not count as singular, even in mode 0.
    empty.Invert(result, 0);
    EXPECT_EQ(result.GetRowCount(), 0);
}

TEST(VDMatrixTest, NormalEquationsPseudoInverse)
{
    // Full rank: the normal equations give the Moore-Penrose inverse.
    const VDMatrix tall = Random(5, 3, 9);
    VDMatrix byNormal, bySVD;
    tall.PseudoInverse(byNormal, 0, 0);
    tall.PseudoInverse(bySVD, 1, 1e-12);
    EXPECT_LT(MaxDifference(byNormal, bySVD), 1e-10);
    const VDMatrix wide = Random(2, 4, 4);
    // For a 2 x 4 matrix T(A) * A is 4 x 4 but has rank 2 at most, so it has no inverse; the 2 x 2
    // product A * T(A) does.
    wide.PseudoInverse(byNormal, 0, 0);
    wide.PseudoInverse(bySVD, 1, 1e-12);
    EXPECT_LT(MaxDifference(byNormal, bySVD), 1e-10);

    // Rank 1: the singular product is inverted by elimination, without error.
    const VDMatrix rank1 = Make(3, 2, {1, 2, 2, 4, 3, 6});
    // The second column is twice the first, so T(A) * A is [[14, 28], [28, 56]] with determinant
    // 0. Only the shape of the answer is checked.
    rank1.PseudoInverse(byNormal, 0, 0);
    EXPECT_EQ(byNormal.GetRowCount(), 2);
    EXPECT_EQ(byNormal.GetColumnCount(), 3);
    rank1.PseudoInverse(bySVD, 1, 1e-6);
    EXPECT_EQ(bySVD.GetRowCount(), 2);
    EXPECT_EQ(bySVD.GetColumnCount(), 3);

    EXPECT_EQ(ErrorCode([&] { rank1.PseudoInverse(byNormal, 2, 0); }), VDArgErr);
    VDMatrix empty(0, 3);
    // Method 7 raises no error although method 2 did above, so emptiness is tested first. The copy
    // keeps 0 x 3 and is not transposed.
    empty.PseudoInverse(byNormal, 7, 0); // an empty matrix is copied, whatever the method
    EXPECT_EQ(byNormal.GetColumnCount(), 3);
}

TEST(VDMatrixTest, DecompositionReportsProgressUpToOne)
{
    RecordingProgress progress;
    VDMatrix U, W, V;
    Random(6, 4, 2).SVD(U, W, V, &progress);
    // Four columns give eight reports. The count is asserted because back() below needs at least
    // one.
    ASSERT_EQ(progress.reports.size(), 8u);
    for (size_t i = 1; i < progress.reports.size(); ++i)
        EXPECT_GT(progress.reports[i], progress.reports[i - 1]);
    EXPECT_NEAR(progress.reports.back(), 1.0, 1e-12);

    RecordingProgress pseudo;
    VDMatrix P;
    Random(3, 3, 2).PseudoInverse(P, 0, 0, &pseudo);
    EXPECT_EQ(pseudo.reports, (std::vector<double>{0.5, 1.0}));
}

TEST(VDMatrixTest, DecompositionErrors)
{
    VDMatrix U, W, V;
    // SVD takes the 2 x 4 matrix of the table, but SVDDecompose itself refuses fewer rows than
    // columns.
    EXPECT_EQ(ErrorCode([&] { Random(2, 3, 1).SVDDecompose(U, W, V); }), VDArgErr);
    // Values that are not numbers never converge; the decomposition must stop.
    VDMatrix bad = Random(4, 4, 1);
    bad.At(2, 1) = std::nan("");
    EXPECT_EQ(ErrorCode([&] { bad.SVD(U, W, V); }), VDMatrixSVDErr);
    VDMatrix(0, 4).SVD(U, W, V);
    EXPECT_EQ(U.GetRowCount(), 0);
    EXPECT_EQ(W.GetRowCount(), 0);
    EXPECT_EQ(V.GetRowCount(), 0);
}

TEST(VDMatrixTest, DecompositionIntoItself)
{
    VDMatrix A = Random(5, 3, 8);
    const VDMatrix original(A);
    VDMatrix W, V;
    // The input also receives U, so its values must be taken over before the output is written.
    A.SVD(A, W, V);
    EXPECT_LT(MaxDifference(Product(Product(A, W), T(V)), original), 1e-10);
}

TEST(VDMatrixTest, MultiplySignatureAndShapes)
{
    const VDMatrix a = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, kXYZ);
    // The product keeps a signature that both operands share, but not for a 3 x 1 result, and two
    // different signatures give 0.
    EXPECT_EQ(Product(a, a).GetType(), kXYZ);
    EXPECT_EQ(Product(a, Make(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0)).GetType(), 0);
    const VDMatrix col = Make(3, 1, {1, 1, 1}, kXYZ);
    const VDMatrix r = Product(a, col);
    EXPECT_EQ(r.GetType(), 0);
    EXPECT_EQ(r, Make(3, 1, {6, 15, 24}));
    VDMatrix out;
    EXPECT_EQ(ErrorCode([&] { VDMatrixMultiply(out, col, col); }), VDDimMismatch);

    VDMatrix b(a);
    // b still shares its storage with a at this point, so the product must go to new storage:
    // entry (0, 0) is 1 * 1 + 2 * 4 + 3 * 7 = 30, while a keeps its 1.
    b *= a; // operand and result are the same matrix
    EXPECT_EQ(b, Make(3, 3, {30, 36, 42, 66, 81, 96, 102, 126, 150}));
    EXPECT_EQ(a.Get(0, 0), 1);
    EXPECT_EQ(ErrorCode(
                  [&] {
                      // col has one column, so the operand is the 2 x 2 matrix, which does not fit
                      // behind a 3 x 3 one.
                      b *= col.GetColumnCount() == 1 ? Make(2, 2, {1, 0, 0, 1}) : b;
                  }),
              VDDimMismatch);
    VDMatrix empty;
    empty *= VDMatrix(0, 0);
    EXPECT_EQ(empty.GetRowCount(), 0);

    const VDMatrix t = T(Make(2, 3, {1, 2, 3, 4, 5, 6}, kXYZ));
    EXPECT_EQ(t, Make(3, 2, {1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(t.GetType(), 0);
}

TEST(VDMatrixTest, CopyOnWriteAndResize)
{
    VDMatrix a = Make(2, 2, {1, 2, 3, 4});
    VDMatrix copy(a);
    // Equal pointers show that copying shares the values; each way of writing used below must
    // separate the two first.
    EXPECT_EQ(copy.Values(), a.Values());
    a.Resize(3, 3);
    // Entries keep their row and column, not their place in storage: 3 stays at (1, 0), though its
    // index moves from 2 to 3. New cells are 0.
    EXPECT_EQ(a, Make(3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(copy, Make(2, 2, {1, 2, 3, 4}));

    VDMatrix b(copy);
    b.Assign(Make(1, 2, {7, 8}));
    EXPECT_EQ(copy, Make(2, 2, {1, 2, 3, 4}));
    VDMatrix c(copy);
    // At hands out a place to write to, so the separation has to happen before it returns.
    c.At(1, 1) = 9;
    EXPECT_EQ(copy.Get(1, 1), 4);
    VDMatrix d(copy);
    d.Fill(0);
    d.SetIdentity();
    EXPECT_EQ(copy.Get(0, 1), 2);
    EXPECT_EQ(ErrorCode([&] { copy.Get(2, 0); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { c.At(0, -1); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { c.Resize(-1, 2); }), VDArgErr);
    // 70000 * 70000 is 4.9e9, more than a 32-bit int holds, so the size must be computed in a
    // wider type before it is judged.
    EXPECT_EQ(ErrorCode([&] { c.Resize(70000, 70000); }), VDOutOfRange);
}

TEST(VDMatrixTest, RowsAndColumns)
{
    VDMatrix m = Make(2, 3, {1, 2, 3, 4, 5, 6}, kXYZ);
    const VDVector row = m.GetRow(1);
    EXPECT_EQ(row.GetType(), kXYZ);
    EXPECT_EQ(row.GetCount(), 3);
    EXPECT_EQ(row.Get(2), 6);
    const VDVector col = m.GetColumn(2);
    EXPECT_EQ(col.GetCount(), 2);
    EXPECT_EQ(col.Get(0), 3);
    m.SetRow(0, VDVector(3, 0, 7, 8, 9));
    m.SetColumn(0, VDVector(2, 0, -1, -2));
    EXPECT_EQ(m, Make(2, 3, {-1, 8, 9, -2, 5, 6}));
    EXPECT_EQ(ErrorCode([&] { m.GetRow(2); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { m.GetColumn(-1); }), VDIndexError);
    // The vector has two values for three columns; reading the third one fails instead of leaving
    // the row half set unnoticed.
    EXPECT_EQ(ErrorCode([&] { m.SetRow(0, VDVector(2)); }), VDIndexError);
    EXPECT_EQ(ErrorCode([&] { m.SetColumn(3, VDVector(2)); }), VDIndexError);
}

TEST(VDMatrixTest, EqualityTreatsNaNAsUnequal)
{
    VDMatrix a = Make(1, 2, {1, std::nan("")});
    // Comparing a matrix with itself must still look at the values, so shared storage is no reason
    // to answer true early.
    EXPECT_FALSE(a == a);
    EXPECT_FALSE(Make(1, 2, {1, 2}) == Make(2, 1, {1, 2}));
    EXPECT_TRUE(VDMatrix() == VDMatrix());
}

TEST(VDMatrixTest, FindPivotRow)
{
    const VDMatrix m = Make(4, 2, {1, 0, -3, 0, 3, 0, 2, 0});
    // Column 0 holds 1, -3, 3, 2: rows 1 and 2 tie with magnitude 3 and the first one wins,
    // whatever its sign.
    EXPECT_EQ(m.FindPivotRow(0), 1); // first of the tied largest magnitudes
    EXPECT_EQ(m.FindPivotRow(1), 1); // all zero: the column itself
    EXPECT_EQ(VDMatrix(0, 3).FindPivotRow(2), 2);
}

TEST(VDMatrixTest, TextFormRoundTrips)
{
    const VDMatrix m = Make(2, 3, {1.5, -2, 3.25, 4, 0.1, 6}, kXYZ);
    VDString text;
    // Bit 1 of the flags leaves out the header of rows, columns and signature; bit 2 writes each
    // row on its own line. Read takes the same flags.
    m.ToText(text, nullptr, 3);
    EXPECT_EQ(std::string(text.c_str()), "1.500000 -2.000000 3.250000 \n4.000000 0.100000 6.000000 \n");
    VDMatrix back(1, 1, 7);
    back.Read(text, 3);
    // Text without a header carries no signature, so the matrix keeps the 7 it had, while its
    // shape comes from the lines.
    EXPECT_EQ(back.GetType(), 7);
    ASSERT_EQ(back.GetRowCount(), 2);
    ASSERT_EQ(back.GetColumnCount(), 3);
    // Values are read in single precision, so 0.1 comes back as 0.1f. The other numbers here are
    // exact in both precisions.
    EXPECT_EQ(back.Get(1, 1), static_cast<double>(0.1f));

    m.ToText(text);
    // The signature is written as a plain number whose highest byte is the first character:
    // 0x58595A20 for "XYZ ".
    EXPECT_EQ(std::string(text.c_str()).substr(0, 17), "2 3 1482250784 1.");
    VDMatrix header;
    header.Read(text, 0);
    EXPECT_EQ(header.GetType(), kXYZ);
    EXPECT_EQ(header.Get(0, 2), 3.25);

    VDMatrix comma;
    // A comma between digits is a decimal point, so "1,5" is 1.5; further down, a comma followed
    // by a space separates two values.
    comma.Read("1 2 0 1,5 2,5", 0);
    EXPECT_EQ(comma, Make(1, 2, {1.5, 2.5}));
    VDMatrix keep = Make(1, 2, {0, 0}, 9);
    // With flag 1 alone the text has neither header nor line structure, so shape and signature
    // come from the matrix read into.
    keep.Read("3 4", 1);
    EXPECT_EQ(keep, Make(1, 2, {3, 4}));
    EXPECT_EQ(keep.GetType(), 9);

    VDMatrix free;
    free.Read("1, 2, 3\n4 5 6\n", 3);
    EXPECT_EQ(free, Make(2, 3, {1, 2, 3, 4, 5, 6}));
    free.Read("1 2 3 4 5 6\n7 8 9 10 11 12\n", 3);
    EXPECT_EQ(free.GetRowCount(), 2);
    // The first line sets two columns, and the six numbers then fill three rows, regardless of the
    // later line break.
    free.Read("1 2\n3 4 5 6\n", 3); // rows follow the first row's length
    EXPECT_EQ(free, Make(3, 2, {1, 2, 3, 4, 5, 6}));
}

// A header may name hundreds of millions of rows of no columns: an empty matrix, written back as
// its header alone (not a line per row) and read back the same.
TEST(VDMatrixTest, AnEmptyMatrixOfManyRowsIsWrittenAsItsHeader)
{
    VDMatrix empty;
    empty.Read("348228220 0 5", 0);
    ASSERT_EQ(empty.GetRowCount(), 348228220);
    ASSERT_EQ(empty.GetColumnCount(), 0);
    VDString text;
    empty.ToText(text, nullptr, 2);
    EXPECT_EQ(std::string(text.c_str()), "348228220 0 5 \n");
    VDMatrix back;
    back.Read(text, 0);
    EXPECT_EQ(back.GetRowCount(), 348228220);
    EXPECT_EQ(back.GetColumnCount(), 0);
    EXPECT_EQ(back.GetType(), 5);
}

TEST(VDMatrixTest, MalformedTextIsRefused)
{
    const char* bad[] = {
        "2 2",              // header short
        "2 2 0 1 2 3",      // too few values
        "2 2 0 1 2 x 4",    // not a number
        "-1 2 0",           // negative size
        "100000 100000 0 1" // a size the text cannot hold
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        VDMatrix m;
        // The 100000 x 100000 entry must give the format error as well, although Resize answers
        // too large a size with VDOutOfRange, so the size has to be held against the text first.
        EXPECT_EQ(ErrorCode([&] { m.Read(text, 0); }), VDFormatErr);
    }
    VDMatrix m;
    // The first line sets three columns, and five numbers do not fill whole rows of three.
    EXPECT_EQ(ErrorCode([&] { m.Read("1 2 3\n4 5\n", 3); }), VDFormatErr);
}

TEST(VDMatrixTest, HypotAndCheckedInt)
{
    EXPECT_EQ(VDHypot(3, 4), 5);
    EXPECT_EQ(VDHypot(-4, 3), 5);
    EXPECT_EQ(VDHypot(0, 0), 0);
    // Squaring 1e200 would overflow to infinity and squaring 1e-200 would vanish to 0, so the
    // larger side has to be scaled out first.
    EXPECT_DOUBLE_EQ(VDHypot(1e200, 1e200), std::sqrt(2.0) * 1e200);
    EXPECT_DOUBLE_EQ(VDHypot(1e-200, 1e-200), std::sqrt(2.0) * 1e-200);
    EXPECT_EQ(VDCheckedInt32(-5), -5);
    EXPECT_EQ(VDCheckedInt32(INT32_MAX), INT32_MAX);
    // The limit is widened to 64 bits before 1 is added, as the sum would overflow in 32 bits
    // before the check could see it.
    EXPECT_EQ(ErrorCode([] { VDCheckedInt32(int64_t(INT32_MAX) + 1); }), VDOutOfRange);
    EXPECT_EQ(ErrorCode([] { VDCheckedInt32(int64_t(INT32_MIN) - 1); }), VDOutOfRange);
}
