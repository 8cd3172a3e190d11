/*
 * Stores matrix values row by row in a reference-counted block and builds products, inverses,
 * pseudo-inverses, singular value decompositions and a text form on top of it. Copies take a share
 * of the block, so code that writes elements first detaches through MakeUnique or gets a private
 * block from Reshape. A matrix with no rows or no columns holds no block, and its loops run zero
 * times. PseudoInverse rests on either Invert or SVD, and SVD turns wide input into a tall problem
 * for SVDDecompose. Raw element pointers are fetched only after sizing and detaching, because both
 * can replace the block.
 */
#include "VDMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "VDError.h"
#include "VDProgress.h"
#include "VDString.h"

// Callers form rows * columns in 64 bits and pass it through here before allocating. For example,
// 65536 x 32768 gives 2147483648, one more than INT32_MAX, and throws instead of wrapping to a
// negative count.
int32_t VDCheckedInt32(int64_t value)
{
    if (value < INT32_MIN || value > INT32_MAX)
        VDTHROW(VDOutOfRange);
    return static_cast<int32_t>(value);
}

// Factors out the larger magnitude so that only a ratio of at most 1 is squared. For 3 and 4 the
// ratio is 0.75 and the result 4 * sqrt(1.5625) = 5.
double VDHypot(double a, double b)
{
    const double A = std::fabs(a);
    const double B = std::fabs(b);
    if (A > B)
    {
        const double r = B / A;
        return A * std::sqrt(1.0 + r * r);
    }
    // B is the larger magnitude here, so zero means that both are zero; dividing would give 0 / 0.
    if (B == 0.0)
        return 0.0;
    const double r = A / B;
    return B * std::sqrt(1.0 + r * r);
}

namespace
{
// The sign convention of the Householder reflectors: |a| with the sign of b,
// where -0 counts as positive.
inline double SignOf(double a, double b)
{
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

void Report(VDProgress* progress, double fraction)
{
    if (progress != nullptr)
        progress->SetProgress(fraction);
}
} // namespace

// Reshape leaves new elements undefined, so the zeros are written here. A size with a zero
// dimension keeps its row and column counts but gets no block.
VDMatrix::VDMatrix(int r, int c, int type) : block(nullptr), signature(type), rows(0), columns(0)
{
    Reshape(r, c);
    if (block != nullptr)
        std::fill(block->elements, block->elements + block->count, 0.0);
}

// Skips the zero fill, so the caller must write every element before reading one.
VDMatrix::VDMatrix(int r, int c, int type, Uninitialised)
    : block(nullptr), signature(type), rows(0), columns(0)
{
    Reshape(r, c);
}

// Shares the block instead of copying values; the first writer on either side detaches through
// MakeUnique.
VDMatrix::VDMatrix(const VDMatrix& other)
    : block(other.block), signature(other.signature), rows(other.rows), columns(other.columns)
{
    if (block != nullptr)
        block->AddShare();
}

// Copies element by element through the virtual interface, since the source need not keep its
// values in a block.
VDMatrix::VDMatrix(const VDMatrixData& other)
    : block(nullptr), signature(other.GetType()), rows(0), columns(0)
{
    const int r = other.GetRowCount();
    const int c = other.GetColumnCount();
    Reshape(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            block->elements[static_cast<size_t>(i) * c + j] = other.GetAt(i, j);
}

VDMatrix::~VDMatrix()
{
    ReleaseBlock();
}

// Drops only the share. The row and column counts stay as they were, so callers that go on using
// the matrix must set block and size to match again.
void VDMatrix::ReleaseBlock()
{
    if (block != nullptr)
    {
        VDRefDataPtr<double>* old = block;
        block = nullptr;
        old->ReleaseShare();
    }
}

// Must run before any write to elements, or every matrix sharing the block would change too. It
// may move the values, so element pointers taken earlier must be fetched again.
void VDMatrix::MakeUnique()
{
    if (block != nullptr && block->IsShared())
    {
        VDRefDataPtr<double>* copy = block->Clone();
        block->ReleaseShare();
        block = copy;
    }
}

// Does not preserve values. The block is reused when it is unshared and its element count matches,
// even if the shape differs: going from 2x6 to 3x4 keeps the same 12 doubles.
void VDMatrix::Reshape(int newRows, int newColumns)
{
    if (newRows < 0 || newColumns < 0)
        VDTHROW(VDArgErr);
    const int32_t total = VDCheckedInt32(static_cast<int64_t>(newRows) * newColumns);
    if (total == 0)
        ReleaseBlock();
    else if (block == nullptr || block->IsShared() || block->count != static_cast<uint64_t>(total))
    {
        // Allocating before releasing leaves the matrix intact if the allocation throws.
        VDRefDataPtr<double>* fresh = new VDRefDataPtr<double>(static_cast<uint64_t>(total));
        ReleaseBlock();
        block = fresh;
    }
    rows = newRows;
    columns = newColumns;
}

// Also protects empty matrices: with zero rows or columns no index passes, so the callers never
// dereference a null block.
void VDMatrix::CheckIndex(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= columns)
        VDTHROW(VDIndexError);
}

void VDMatrix::Assign(const VDMatrixData& source)
{
    if (&source == this)
        return;
    // A source sharing our block keeps its share while we detach.
    const int r = source.GetRowCount();
    const int c = source.GetColumnCount();
    signature = source.GetType();
    Resize(r, c);
    // Resize returns early when the size already matches and may leave the block shared, so
    // detaching is still needed before the writes.
    MakeUnique();
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            block->elements[static_cast<size_t>(i) * c + j] = source.GetAt(i, j);
}

// Unlike Reshape, keeps the overlapping top-left part and fills the rest with zeros: 1 2 / 3 4
// resized to 3x3 becomes 1 2 0 / 3 4 0 / 0 0 0.
void VDMatrix::Resize(int newRows, int newColumns)
{
    if (newRows == rows && newColumns == columns)
        return;
    if (newRows < 0 || newColumns < 0)
        VDTHROW(VDArgErr);
    const int32_t total = VDCheckedInt32(static_cast<int64_t>(newRows) * newColumns);
    VDRefDataPtr<double>* fresh = nullptr;
    if (total > 0)
    {
        fresh = new VDRefDataPtr<double>(static_cast<uint64_t>(total));
        double* out = fresh->elements;
        // The old block is read only where both indices lie inside the old size, so a null block
        // is never touched. The old column count gives the stride for reading, the new one for
        // writing.
        for (int i = 0; i < newRows; ++i)
            for (int j = 0; j < newColumns; ++j)
                out[static_cast<size_t>(i) * newColumns + j] =
                    (i < rows && j < columns) ? block->elements[static_cast<size_t>(i) * columns + j] : 0.0;
    }
    ReleaseBlock();
    block = fresh;
    rows = newRows;
    columns = newColumns;
}

double VDMatrix::GetAt(int row, int col) const
{
    CheckIndex(row, col);
    return block->elements[static_cast<size_t>(row) * columns + col];
}

// Detaches even if the caller only reads. Use the reference at once: copying the matrix afterwards
// shares the block it points into, and a later write through it would show in both.
double& VDMatrix::At(int row, int col)
{
    CheckIndex(row, col);
    MakeUnique();
    return block->elements[static_cast<size_t>(row) * columns + col];
}

VDMatrix& VDMatrix::operator=(const VDMatrix& other)
{
    if (&other == this)
        return *this;
    // The new share is taken before the old one is released, so the count cannot reach zero when
    // both matrices already use the same block.
    if (other.block != nullptr)
        other.block->AddShare();
    ReleaseBlock();
    block = other.block;
    signature = other.signature;
    rows = other.rows;
    columns = other.columns;
    return *this;
}

// Compares size and exact values but not the signature. A NaN makes matrices unequal, even a
// matrix and itself, while 0.0 and -0.0 count as equal.
bool VDMatrix::operator==(const VDMatrix& other) const
{
    if (rows != other.rows || columns != other.columns)
        return false;
    const size_t n = static_cast<size_t>(rows) * columns;
    for (size_t i = 0; i < n; ++i)
        if (!(block->elements[i] == other.block->elements[i]))
            return false;
    return true;
}

// Expects newRows * newColumns further arguments in row order, each a double. An integer literal
// such as 1 in place of 1.0 would be fetched with the wrong type.
void VDMatrix::SetValues(int newRows, int newColumns, ...)
{
    Resize(newRows, newColumns);
    MakeUnique();
    va_list args;
    va_start(args, newColumns);
    const size_t n = static_cast<size_t>(rows) * columns;
    for (size_t i = 0; i < n; ++i)
        block->elements[i] = va_arg(args, double);
    va_end(args);
}

// Keeps the current size and signature; a matrix that is not square gets ones on its main diagonal
// only.
void VDMatrix::SetIdentity()
{
    MakeUnique();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            block->elements[static_cast<size_t>(i) * columns + j] = i == j ? 1.0 : 0.0;
}

void VDMatrix::Fill(double value)
{
    MakeUnique();
    if (block != nullptr)
        std::fill(block->elements, block->elements + static_cast<size_t>(rows) * columns, value);
}

VDVector VDMatrix::GetRow(int row) const
{
    if (row < 0 || row >= rows)
        VDTHROW(VDIndexError);
    return VDVector(columns, signature, block->elements + static_cast<size_t>(row) * columns);
}

VDVector VDMatrix::GetColumn(int col) const
{
    if (col < 0 || col >= columns)
        VDTHROW(VDIndexError);
    VDVector v(rows, signature);
    double* out = v.Data();
    for (int i = 0; i < rows; ++i)
        out[i] = block->elements[static_cast<size_t>(i) * columns + col];
    return v;
}

// A vector of the wrong length is reported as an index error as well. The test comes before
// MakeUnique, so a refused call does not detach the block.
void VDMatrix::SetRow(int row, const VDVector& v)
{
    if (row < 0 || row >= rows || v.GetCount() != columns)
        VDTHROW(VDIndexError);
    MakeUnique();
    std::memcpy(block->elements + static_cast<size_t>(row) * columns, v.Values(), sizeof(double) * columns);
}

void VDMatrix::SetColumn(int col, const VDVector& v)
{
    if (col < 0 || col >= columns || v.GetCount() != rows)
        VDTHROW(VDIndexError);
    MakeUnique();
    const double* in = v.Values();
    for (int i = 0; i < rows; ++i)
        block->elements[static_cast<size_t>(i) * columns + col] = in[i];
}

void VDMatrixMultiply(VDMatrix& result, const VDMatrix& a, const VDMatrix& b)
{
    if (a.columns != b.rows)
        VDTHROW(VDDimMismatch);
    // The signature survives only when both operands agree in shape and signature; any other
    // product is tagged 0. This and the sizes below are read before Reshape, which may change an
    // operand that is also the result.
    const int sig =
        (a.rows == b.rows && a.columns == b.columns && a.signature == b.signature) ? a.signature : 0;
    const int n = a.rows, m = b.columns, inner = a.columns;
    // Keep both operands alive and unchanged while the result is written.
    const VDMatrix left(a), right(b);
    // If the result is also an operand, the share held by left or right makes Reshape allocate a
    // new block, so x and y stay valid during the loop.
    result.Reshape(n, m);
    result.signature = sig;
    if (result.block == nullptr)
        return;
    const double* x = left.Values();
    const double* y = right.Values();
    double* out = result.block->elements;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
        {
            // With an inner dimension of 0 this sum stays 0, so the product of n x 0 and 0 x m is
            // a zero matrix.
            double s = 0.0;
            for (int k = 0; k < inner; ++k)
                s += x[static_cast<size_t>(i) * inner + k] * y[static_cast<size_t>(k) * m + j];
            out[static_cast<size_t>(i) * m + j] = s;
        }
}

VDMatrix& VDMatrix::operator*=(const VDMatrix& other)
{
    if (columns != other.rows)
        VDTHROW(VDDimMismatch);
    // A 0x0 matrix stays 0x0 here instead of taking the column count of the other operand.
    if (rows == 0 && columns == 0)
        return *this;
    VDMatrixMultiply(*this, *this, other);
    return *this;
}

// The result is tagged 0. In a 2x3 source, element (0,2) at index 2 moves to (2,0), which is index
// 2 * 2 + 0 = 4 of the 3x2 result.
VDMatrix VDMatrix::Transposed(const VDMatrix& source)
{
    VDMatrix t(source.columns, source.rows, 0, Uninitialised());
    for (int i = 0; i < source.rows; ++i)
        for (int j = 0; j < source.columns; ++j)
            t.block->elements[static_cast<size_t>(j) * source.rows + i] =
                source.block->elements[static_cast<size_t>(i) * source.columns + j];
    return t;
}

// Searches from the diagonal down, because elimination has already used the rows above. If column
// 1 holds 9, -2, 3 the answer is row 2, not row 0. When everything searched is zero it returns col
// itself, so the caller must test the element found.
int VDMatrix::FindPivotRow(int col) const
{
    if (rows == 0)
        return col;
    if (col < 0 || col >= columns)
        VDTHROW(VDIndexError);
    int best = col;
    double bestValue = 0.0;
    for (int r = col; r < rows; ++r)
    {
        const double v = std::fabs(block->elements[static_cast<size_t>(r) * columns + col]);
        if (v > bestValue)
        {
            bestValue = v;
            best = r;
        }
    }
    return best;
}

// Sizes up to 3 use cofactors, larger ones elimination. The result may be this matrix, since both
// paths finish their arithmetic in separate storage before they write to it. Singularity is an
// exact comparison with zero, so a nearly singular matrix is still inverted.
void VDMatrix::Invert(VDMatrix& result, int mode) const
{
    if (rows != columns)
        VDTHROW(VDDimMismatch);
    const int n = rows;
    if (n == 0)
    {
        result = *this;
        return;
    }
    const double* m = block->elements;
    if (n <= 3)
    {
        // Collected locally because m points into our own block, which Reshape may reuse or
        // replace when result is this matrix.
        double inv[9];
        bool ok = false;
        if (n == 1)
        {
            if (m[0] != 0.0)
            {
                inv[0] = 1.0 / m[0];
                ok = true;
            }
        }
        else if (n == 2)
        {
            const double a = m[0], b = m[1], c = m[2], d = m[3];
            // For 4 7 / 2 6 this is 6 * 4 - 2 * 7 = 10, which gives the inverse 0.6 -0.7 / -0.2
            // 0.4.
            const double det = d * a - c * b;
            if (det != 0.0)
            {
                inv[0] = d / det;
                inv[1] = -b / det;
                inv[2] = -c / det;
                inv[3] = a / det;
                ok = true;
            }
        }
        else
        {
            // The cofactors of the first row serve twice: they give the determinant, and they form
            // the first column of the inverse, which is the transposed cofactor matrix over the
            // determinant.
            const double c00 = m[4] * m[8] - m[5] * m[7];
            const double c01 = m[5] * m[6] - m[3] * m[8];
            const double c02 = m[3] * m[7] - m[4] * m[6];
            const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
            if (det != 0.0)
            {
                inv[0] = c00 / det;
                inv[1] = (m[2] * m[7] - m[1] * m[8]) / det;
                inv[2] = (m[1] * m[5] - m[2] * m[4]) / det;
                inv[3] = c01 / det;
                inv[4] = (m[0] * m[8] - m[2] * m[6]) / det;
                inv[5] = (m[2] * m[3] - m[0] * m[5]) / det;
                inv[6] = c02 / det;
                inv[7] = (m[1] * m[6] - m[0] * m[7]) / det;
                inv[8] = (m[0] * m[4] - m[1] * m[3]) / det;
                ok = true;
            }
        }
        if (ok)
        {
            result.Reshape(n, n);
            result.signature = 0;
            double* out = result.block->elements;
            if (n == 3)
                std::memcpy(out, inv, sizeof(double) * 9);
            else
                std::memcpy(out, inv, sizeof(double) * n * n);
            return;
        }
        // In mode 2 a singular small matrix falls through to the elimination below, which can
        // finish without a full set of pivots.
        if (mode != 2)
        {
            if (mode == 0)
                VDTHROW(VDSingularMatrixErr);
            result = VDMatrix();
            return;
        }
    }

    // Gauss-Jordan elimination with partial pivoting on private copies.
    VDMatrix A(n, n, 0, Uninitialised());
    std::memcpy(A.block->elements, m, sizeof(double) * n * n);
    VDMatrix R(n, n, 0, Uninitialised());
    R.SetIdentity();
    double* a = A.block->elements;
    double* r = R.block->elements;
    for (int i = 0; i < n; ++i)
    {
        const int p = A.FindPivotRow(i);
        // The pivot has the largest magnitude left in the column, so zero here means there is
        // nothing to eliminate with.
        if (a[static_cast<size_t>(p) * n + i] == 0.0)
        {
            if (mode == 2)
            {
                // Clears the matching row of the inverse and goes on. For the diagonal matrix 2, 0
                // the result is the diagonal matrix 0.5, 0.
                std::fill(r + static_cast<size_t>(i) * n, r + static_cast<size_t>(i + 1) * n, 0.0);
                continue;
            }
            if (mode == 0)
                VDTHROW(VDSingularMatrixErr);
            result = VDMatrix();
            return;
        }
        if (p != i)
        {
            // Every row operation is applied to both halves; that is what turns the identity in R
            // into the inverse while A becomes the identity.
            std::swap_ranges(a + static_cast<size_t>(i) * n, a + static_cast<size_t>(i + 1) * n,
                             a + static_cast<size_t>(p) * n);
            std::swap_ranges(r + static_cast<size_t>(i) * n, r + static_cast<size_t>(i + 1) * n,
                             r + static_cast<size_t>(p) * n);
        }
        double* ai = a + static_cast<size_t>(i) * n;
        double* ri = r + static_cast<size_t>(i) * n;
        // Copied first because the loop overwrites ai[i] with 1, and later elements would then be
        // divided by the wrong number. The factor f below is copied for the same reason.
        const double pivot = ai[i];
        for (int j = 0; j < n; ++j)
        {
            ai[j] /= pivot;
            ri[j] /= pivot;
        }
        // Clears the column above as well as below the diagonal, so no back substitution is
        // needed.
        for (int k = 0; k < n; ++k)
        {
            if (k == i)
                continue;
            double* ak = a + static_cast<size_t>(k) * n;
            double* rk = r + static_cast<size_t>(k) * n;
            const double f = ak[i];
            for (int j = 0; j < n; ++j)
            {
                ak[j] -= f * ai[j];
                rk[j] -= f * ri[j];
            }
        }
    }
    result = R;
}

void VDMatrix::PseudoInverse(VDMatrix& result, int method, double tolerance, VDProgress* progress) const
{
    if (rows == 0 || columns == 0)
    {
        result = *this;
        return;
    }
    if (method == 0)
    {
        Report(progress, 0.5);
        if (rows == columns)
            Invert(result, 2);
        else
        {
            const VDMatrix At = Transposed(*this);
            VDMatrix product, inverse;
            // Picks the smaller of the two square products: a 2x5 matrix inverts a 2x2 one. Mode 2
            // keeps a rank-deficient product from throwing. The tolerance has no effect in this
            // method.
            if (rows < columns)
            {
                VDMatrixMultiply(product, *this, At);
                product.Invert(inverse, 2);
                VDMatrixMultiply(result, At, inverse);
            }
            else
            {
                VDMatrixMultiply(product, At, *this);
                product.Invert(inverse, 2);
                VDMatrixMultiply(result, inverse, At);
            }
        }
    }
    else if (method == 1)
    {
        VDMatrix U, W, V;
        SVD(U, W, V, nullptr);
        const int k = W.rows;
        std::vector<double> w(static_cast<size_t>(k));
        double largest = 0.0;
        for (int i = 0; i < k; ++i)
        {
            w[i] = W.block->elements[static_cast<size_t>(i) * k + i];
            largest = std::max(largest, w[i]);
        }
        // With a tolerance of 1e-6 and a largest value of 200, singular values up to 2e-4 are
        // dropped. The comparison below is strict, so a zero matrix, whose threshold is 0, yields
        // zeros and no division by zero.
        const double threshold = tolerance * largest;
        for (int i = 0; i < k; ++i)
            w[i] = w[i] > threshold ? 1.0 / w[i] : 0.0;
        // V * W' * U^T, with U m x k and V n x k.
        const int m = U.rows, n = V.rows;
        const double* u = U.block->elements;
        const double* v = V.block->elements;
        // Our own values are no longer needed at this point, so result may be this matrix.
        result.Reshape(n, m);
        result.signature = 0;
        double* out = result.block->elements;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
            {
                double s = 0.0;
                for (int c = 0; c < k; ++c)
                    s += v[static_cast<size_t>(i) * k + c] * w[c] * u[static_cast<size_t>(j) * k + c];
                out[static_cast<size_t>(i) * m + j] = s;
            }
    }
    else
        VDTHROW(VDArgErr);
    Report(progress, 1.0);
}

void VDMatrix::SVD(VDMatrix& U, VDMatrix& W, VDMatrix& V, VDProgress* progress) const
{
    if (rows == 0 || columns == 0)
    {
        U = VDMatrix();
        W = VDMatrix();
        V = VDMatrix();
        return;
    }
    // A wide matrix is decomposed through its transpose. If A^T = V * W * U^T then A = U * W *
    // V^T, which is why U and V change places in the call.
    if (rows >= columns)
        SVDDecompose(U, W, V, progress);
    else
        Transposed(*this).SVDDecompose(V, W, U, progress);
}

// Needs rows >= columns and three distinct output matrices. U becomes m x n, W and V n x n; the
// diagonal of W is non-negative but not sorted. The steps are reduction to two diagonals,
// accumulation of the transformations in V and then U, and sweeps that remove the upper diagonal.
void VDMatrix::SVDDecompose(VDMatrix& U, VDMatrix& W, VDMatrix& V, VDProgress* progress) const
{
    const int m = rows, n = columns;
    if (m < n)
        VDTHROW(VDArgErr);
    // Holding a share keeps our values intact even when U, W or V is this matrix.
    const VDMatrix source(*this);
    U.Reshape(m, n);
    U.signature = source.signature;
    W.Resize(n, n);
    V.Resize(n, n);
    // Fill also detaches W and V when Resize found the size already right, so the pointers taken
    // below refer to private blocks.
    W.Fill(0.0);
    V.Fill(0.0);
    if (n == 0)
        return;
    std::memcpy(U.block->elements, source.block->elements, sizeof(double) * m * n);

    double* a = U.block->elements;
    double* v = V.block->elements;
    VDDataPtr<double> wStore(static_cast<uint64_t>(n));
    VDDataPtr<double> rvStore(static_cast<uint64_t>(std::max(m, n)));
    double* w = wStore.elements;
    double* rv1 = rvStore.elements;
    auto A = [a, n](int i, int j) -> double& { return a[static_cast<size_t>(i) * n + j]; };
    auto VV = [v, n](int i, int j) -> double& { return v[static_cast<size_t>(i) * n + j]; };
    // Progress advances n times during the reduction and n times during the diagonalisation, so
    // each step is 1 / 2n; for three columns that is 1/6.
    const double step = 1.0 / (2.0 * n);
    double done = 0.0;

    // Householder reduction to bidiagonal form.
    double g = 0.0, scale = 0.0, anorm = 0.0;
    double s, f, h, c, x, y, z;
    int l = 0, nm = 0;
    for (int i = 0; i < n; ++i)
    {
        // Each pass reflects column i to clear it below the diagonal, then row i to clear it
        // beyond the upper diagonal. The diagonal goes to w and the upper diagonal to rv1, while
        // the reflector vectors stay in A for the accumulation steps.
        l = i + 1;
        // Takes the result of the previous pass's row reflection. The first pass stores 0, which
        // the later search for a split relies on.
        rv1[i] = scale * g;
        g = s = scale = 0.0;
        if (i < m)
        {
            // Dividing by the sum of magnitudes keeps the squares below from overflowing or
            // vanishing.
            for (int k = i; k < m; ++k)
                scale += std::fabs(A(k, i));
            if (scale != 0.0)
            {
                for (int k = i; k < m; ++k)
                {
                    A(k, i) /= scale;
                    s += A(k, i) * A(k, i);
                }
                f = A(i, i);
                // Giving g the sign opposite to f makes f - g add magnitudes, which avoids
                // cancellation. For a column 3, 4 the scale is 7, f is 3/7 and g is -5/7, so w
                // receives -5.
                g = -SignOf(std::sqrt(s), f);
                h = f * g - s;
                A(i, i) = f - g;
                for (int j = l; j < n; ++j)
                {
                    s = 0.0;
                    for (int k = i; k < m; ++k)
                        s += A(k, i) * A(k, j);
                    f = s / h;
                    for (int k = i; k < m; ++k)
                        A(k, j) += f * A(k, i);
                }
                for (int k = i; k < m; ++k)
                    A(k, i) *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0.0;
        // The last column has no element to its right, so there is no row to reflect.
        if (i < m && i != n - 1)
        {
            for (int k = l; k < n; ++k)
                scale += std::fabs(A(i, k));
            if (scale != 0.0)
            {
                for (int k = l; k < n; ++k)
                {
                    A(i, k) /= scale;
                    s += A(i, k) * A(i, k);
                }
                f = A(i, l);
                g = -SignOf(std::sqrt(s), f);
                h = f * g - s;
                A(i, l) = f - g;
                // The part of rv1 from l on is scratch space here; later passes overwrite it with
                // the real upper diagonal.
                for (int k = l; k < n; ++k)
                    rv1[k] = A(i, k) / h;
                for (int j = l; j < m; ++j)
                {
                    s = 0.0;
                    for (int k = l; k < n; ++k)
                        s += A(j, k) * A(i, k);
                    for (int k = l; k < n; ++k)
                        A(j, k) += s * rv1[k];
                }
                for (int k = l; k < n; ++k)
                    A(i, k) *= scale;
            }
        }
        // This largest sum is the yardstick by which the sweeps decide that an element is
        // negligible.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
        done += step;
        Report(progress, done);
    }

    // Accumulation of the right-hand transformations.
    for (int i = n - 1; i >= 0; --i)
    {
        if (i < n - 1)
        {
            // g and l come from the pass before, for column i + 1. A zero g means that no row
            // reflector was applied, so this column of V just takes its identity values.
            if (g != 0.0)
            {
                // Two divisions avoid a possible underflow.
                for (int j = l; j < n; ++j)
                    VV(j, i) = (A(i, j) / A(i, l)) / g;
                for (int j = l; j < n; ++j)
                {
                    s = 0.0;
                    for (int k = l; k < n; ++k)
                        s += A(i, k) * VV(k, j);
                    for (int k = l; k < n; ++k)
                        VV(k, j) += s * VV(k, i);
                }
            }
            for (int j = l; j < n; ++j)
                VV(i, j) = VV(j, i) = 0.0;
        }
        VV(i, i) = 1.0;
        g = rv1[i];
        l = i;
    }

    // Accumulation of the left-hand transformations.
    for (int i = std::min(m, n) - 1; i >= 0; --i)
    {
        l = i + 1;
        g = w[i];
        // Erases what is left of the row reflectors. The accumulation of V has already used them,
        // so the two steps cannot change places.
        for (int j = l; j < n; ++j)
            A(i, j) = 0.0;
        if (g != 0.0)
        {
            g = 1.0 / g;
            for (int j = l; j < n; ++j)
            {
                s = 0.0;
                for (int k = l; k < m; ++k)
                    s += A(k, i) * A(k, j);
                f = (s / A(i, i)) * g;
                for (int k = i; k < m; ++k)
                    A(k, j) += f * A(k, i);
            }
            for (int j = i; j < m; ++j)
                A(j, i) *= g;
        }
        else
        {
            for (int j = i; j < m; ++j)
                A(j, i) = 0.0;
        }
        // Adds the identity part of the reflector. Where w[i] is zero the column was just cleared,
        // so it becomes a unit vector.
        ++A(i, i);
    }

    // Diagonalisation of the bidiagonal form by implicit-shift QR sweeps.
    for (int k = n - 1; k >= 0; --k)
    {
        // Repeats until w[k] is separated from the values before it, then moves on to the next
        // lower k.
        for (int sweeps = 0;; ++sweeps)
        {
            bool cancel = true;
            // Looks upwards for the start of an independent block ending at k. An element counts
            // as zero when adding it leaves anorm unchanged: with anorm 1, 1e-17 does and 1e-15
            // does not. A negligible rv1[l] splits directly; a negligible w[l - 1] first needs the
            // cancellation below.
            for (l = k; l >= 0; --l)
            {
                nm = l - 1;
                // rv1[0] is always 0; testing l == 0 as well keeps w[-1] out of
                // reach even when the values are not numbers.
                if (l == 0 || std::fabs(rv1[l]) + anorm == anorm)
                {
                    cancel = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm)
                    break;
            }
            if (cancel)
            {
                // Starting with c = 0 and s = 1 moves rv1[l] into f and leaves zero in its place.
                // The rotations then push f along the block, and the same rotations are applied to
                // columns nm and i of U.
                c = 0.0;
                s = 1.0;
                for (int i = l; i <= k; ++i)
                {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    // Past this test f is not zero, so h is positive and can be inverted.
                    if (std::fabs(f) + anorm == anorm)
                        break;
                    g = w[i];
                    h = VDHypot(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 0; j < m; ++j)
                    {
                        y = A(j, nm);
                        z = A(j, i);
                        A(j, nm) = y * c + z * s;
                        A(j, i) = z * c - y * s;
                    }
                }
            }
            z = w[k];
            if (l == k)
            {
                // Singular values are kept non-negative; negating the matching column of V leaves
                // the product U * W * V^T unchanged.
                if (z < 0.0)
                {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j)
                        VV(j, k) = -VV(j, k);
                }
                break;
            }
            // Gives up if the value is still coupled after 30 sweeps. W holds only zeros at that
            // point, and U and V are partly rotated.
            if (sweeps == 30)
                VDTHROW(VDMatrixSVDErr);
            x = w[l];
            nm = k - 1;
            y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            // Derives the shift from the trailing 2x2 part of the block, which speeds up
            // convergence towards w[k]. h is not zero, or the search would have stopped at l == k.
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = VDHypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
            c = s = 1.0;
            // Pushes the element that the shift creates outside the two diagonals down the block.
            // Each step rotates two columns of V, then two columns of U, to match the changes in w
            // and rv1.
            for (int j = l; j <= nm; ++j)
            {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = VDHypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 0; jj < n; ++jj)
                {
                    x = VV(jj, j);
                    z = VV(jj, i);
                    VV(jj, j) = x * c + z * s;
                    VV(jj, i) = z * c - x * s;
                }
                z = VDHypot(f, h);
                w[j] = z;
                // When z is zero any rotation will do, so the previous c and s are kept and a
                // division by zero is avoided.
                if (z != 0.0)
                {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                // Both lines must come before the loop over U, which reuses y and z as scratch.
                // They also restore x, which the loop over V has overwritten.
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 0; jj < m; ++jj)
                {
                    y = A(jj, j);
                    z = A(jj, i);
                    A(jj, j) = y * c + z * s;
                    A(jj, i) = z * c - y * s;
                }
            }
            rv1[l] = 0.0;
            // Whatever remains of the upper diagonal is left for the next sweep to test.
            rv1[k] = f;
            w[k] = x;
        }
        done += step;
        Report(progress, std::min(done, 1.0));
    }

    double* wd = W.block->elements;
    for (int i = 0; i < n; ++i)
        wd[static_cast<size_t>(i) * n + i] = w[i];
}

// With flags 0 a 2x2 identity tagged 0 becomes "2 2 0 1.000000 0.000000 0.000000 1.000000 ". A
// custom format must take exactly one double and bring its own separator, or neighbouring numbers
// run together.
void VDMatrix::ToText(VDString& result, const char* format, int flags) const
{
    std::string text;
    auto append = [&text](const VDString& piece) { text.append(piece.c_str(), piece.Length()); };
    if ((flags & 1) == 0)
    {
        append(VDString::Format("%d %d %ld ", rows, columns, static_cast<long>(signature)));
        if (flags & 2)
            text += '\n';
    }
    const char* fmt = format != nullptr ? format : "%f ";
    // A matrix without columns has no elements to write, however many rows its header names:
    // a line feed per empty row would make a few bytes of header into gigabytes of text.
    for (int i = 0; columns > 0 && i < rows; ++i)
    {
        for (int j = 0; j < columns; ++j)
            append(VDString::Format(fmt, block->elements[static_cast<size_t>(i) * columns + j]));
        if (flags & 2)
            text += '\n';
    }
    result = VDString(text.c_str());
}

// Parses either a free table, whose size follows from the text, or the form written by ToText.
// Numbers pass through float, so only about seven significant digits survive.
void VDMatrix::Read(const VDString& source, int flags)
{
    std::string text(source.c_str(), source.Length());
    const size_t length = text.size();
    MakeUnique();
    if ((flags & 3) == 3)
    {
        // Free layout: the first line fixes the column count.
        std::vector<double> numbers;
        int firstRow = 0;
        bool firstRowDone = false;
        size_t pos = 0;
        while (pos < length)
        {
            float value = 0;
            int used = 0;
            if (VDSscanf(text.c_str() + pos, "%f%n", &value, &used) < 1 || used <= 0)
                break;
            // Scanning a number also consumes the white space before it, so a line feed inside the
            // consumed span marks the first number of a new line. In "1 2 3\n4 5 6" the fourth
            // scan takes "\n4", which fixes the row length at 3.
            const bool lineFeed = std::memchr(text.data() + pos, '\n', static_cast<size_t>(used)) != nullptr;
            if (!firstRowDone)
            {
                if (lineFeed && firstRow > 0)
                    firstRowDone = true;
                else
                    ++firstRow;
            }
            numbers.push_back(static_cast<double>(value));
            pos += static_cast<size_t>(used);
            // Commas separate numbers in this layout, whereas the other layout reads them as
            // decimal points.
            while (pos < length && (text[pos] == ' ' || text[pos] == ','))
                ++pos;
        }
        const int count = static_cast<int>(numbers.size());
        // The numbers must fill whole rows: six with a first row of 3 make two rows, seven are
        // refused. Later line feeds are not checked against the row length.
        if (firstRow > 0 && count % firstRow != 0)
            VDTHROW(VDFormatErr);
        const int newRows = firstRow > 0 ? count / firstRow : 0;
        Resize(0, 0);
        Reshape(newRows, firstRow);
        if (count > 0)
            std::memcpy(block->elements, numbers.data(), sizeof(double) * count);
        return;
    }

    std::replace(text.begin(), text.end(), ',', '.');
    size_t pos = 0;
    // Without a header the present size and signature stay, so the caller must size the matrix
    // before reading.
    if ((flags & 1) == 0)
    {
        int r = 0, c = 0, sig = 0, used = 0;
        if (VDSscanf(text.c_str(), "%d%d%d%n", &r, &c, &sig, &used) < 3)
            VDTHROW(VDFormatErr);
        if (r < 0 || c < 0)
            VDTHROW(VDFormatErr);
        // Every value takes at least one character: a size beyond the text
        // cannot be filled and is refused before anything is allocated.
        if (static_cast<int64_t>(r) * c > static_cast<int64_t>(length))
            VDTHROW(VDFormatErr);
        Resize(r, c);
        MakeUnique();
        signature = sig;
        pos = static_cast<size_t>(used);
    }
    const size_t total = static_cast<size_t>(rows) * columns;
    for (size_t i = 0; i < total; ++i)
    {
        // Too few numbers is an error, raised after the header's size and the values read so far
        // have replaced the old contents. Text beyond the last element is ignored.
        if (pos >= length)
            VDTHROW(VDFormatErr);
        float value = 0;
        int used = 0;
        if (VDSscanf(text.c_str() + pos, "%f%n", &value, &used) < 1 || used <= 0)
            VDTHROW(VDFormatErr);
        block->elements[i] = static_cast<double>(value);
        pos += static_cast<size_t>(used);
    }
}
