// The colour matrix against the same operations written plainly with fixed
// arrays (the floor): 3x3 matrix times vector and 3x3 inverse, goal at most
// twice the floor's time; and the 8x8 SVD against a plain Jacobi SVD.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BenchWork.h"
#include "VDMatrix.h"
#include "VDVector.h"

namespace
{
const double kM3[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

// Unrolls the row-major kM3 into rows and columns: i = 5 gives row 1, column 2, so 0.0722 lands
// there. BM_MatrixTimesVectorFloor indexes the same way, so both sides multiply the same matrix.
VDMatrix Matrix3()
{
    VDMatrix m(3, 3, 0);
    for (int i = 0; i < 9; ++i)
        m.At(i / 3, i % 3) = kM3[i];
    return m;
}

// The fixed seed gives the same matrix on every call, so BM_SVD8 and BM_SVD8Jacobi decompose
// identical input.
void Random8(double out[8][8])
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> dist(-1, 1);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            out[i][j] = dist(gen);
}

void BM_MatrixTimesVector(benchmark::State& state)
{
    const VDMatrix m = Matrix3();
    VDVector v(3, 0, 0.3, 0.5, 0.7);
    for (auto _ : state)
    {
        // Makes the compiler treat v as possibly changed; otherwise it could compute the product
        // once, outside the loop.
        benchmark::DoNotOptimize(v);
        // The product is made by the constructor, so creating and destroying r is part of the
        // measured time.
        VDVector r(m, v);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixTimesVector);

void BM_MatrixTimesVectorFloor(benchmark::State& state)
{
    double m[3][3];
    for (int i = 0; i < 9; ++i)
        m[i / 3][i % 3] = kM3[i];
    double v[3] = {0.3, 0.5, 0.7};
    double r[3];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(v);
        // The coefficients are hidden from the optimiser too, since with known constants the
        // products could be folded in advance.
        benchmark::DoNotOptimize(m);
        for (int i = 0; i < 3; ++i)
            r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixTimesVectorFloor);

void BM_Inverse3(benchmark::State& state)
{
    VDMatrix m = Matrix3();
    VDMatrix inverse;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m);
        m.Inverse(inverse);
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_Inverse3);

void BM_Inverse3Floor(benchmark::State& state)
{
    double m[9];
    std::copy(kM3, kM3 + 9, m);
    double r[9];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m);
        // Cofactors of the first row, with the sign of c01 already folded into its order of terms.
        // They serve twice: for the determinant and, transposed, as the first column of the
        // inverse (r[0], r[3], r[6]).
        const double c00 = m[4] * m[8] - m[5] * m[7];
        const double c01 = m[5] * m[6] - m[3] * m[8];
        const double c02 = m[3] * m[7] - m[4] * m[6];
        const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
        // For kM3 the determinant is about 0.207, so the nine divisions run in every pass.
        if (det != 0.0)
        {
            r[0] = c00 / det;
            r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
            r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
            r[3] = c01 / det;
            r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
            r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
            r[6] = c02 / det;
            r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
            r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Inverse3Floor);

void BM_SVD8(benchmark::State& state)
{
    double a[8][8];
    Random8(a);
    VDMatrix m(8, 8, 0);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            m.At(i, j) = a[i][j];
    VDMatrix U, W, V;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(m);
        m.SVD(U, W, V);
        benchmark::DoNotOptimize(U);
        benchmark::DoNotOptimize(W);
        benchmark::DoNotOptimize(V);
    }
}
BENCHMARK(BM_SVD8);

// The reference for the SVD: a different, plain method on fixed arrays, the
// one-sided Jacobi rotations of Hestenes. Column pairs of A are rotated until
// every pair is orthogonal; the column lengths are then the singular values.
constexpr int N = 8;

void JacobiSVD(double a[N][N], double w[N], double v[N][N])
{
    // V starts as the identity and takes every rotation that A takes, so the original A times V
    // equals the current a throughout.
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            v[i][j] = i == j ? 1.0 : 0.0;
    // A sweep that rotates nothing ends the loop; 60 is only the upper bound.
    for (int sweep = 0; sweep < 60; ++sweep)
    {
        bool rotated = false;
        for (int p = 0; p < N - 1; ++p)
        {
            for (int q = p + 1; q < N; ++q)
            {
                // Squared lengths of columns p and q, and their dot product, which the rotation
                // must bring to zero.
                double alpha = 0, beta = 0, gamma = 0;
                for (int i = 0; i < N; ++i)
                {
                    alpha += a[i][p] * a[i][p];
                    beta += a[i][q] * a[i][q];
                    gamma += a[i][p] * a[i][q];
                }
                // The test is relative to the column lengths. It also skips gamma == 0, including
                // zero columns, which keeps the division by gamma below defined.
                if (std::fabs(gamma) <= 1e-15 * std::sqrt(alpha * beta))
                    continue;
                rotated = true;
                // t is the smaller root of t*t + 2*zeta*t - 1 = 0, so the angle stays within 45
                // degrees. With alpha 1, beta 4, gamma 1: zeta = 1.5, t = 0.303, and the new dot
                // product is proportional to 1 - t*t - 3*t = 0.
                const double zeta = (beta - alpha) / (2.0 * gamma);
                const double t = (zeta >= 0 ? 1.0 : -1.0) / (std::fabs(zeta) + std::sqrt(1.0 + zeta * zeta));
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = c * t;
                for (int i = 0; i < N; ++i)
                {
                    // Both old values are saved first, because the second assignment still needs
                    // the old a[i][p].
                    const double ap = a[i][p], aq = a[i][q];
                    a[i][p] = c * ap - s * aq;
                    a[i][q] = s * ap + c * aq;
                    const double vp = v[i][p], vq = v[i][q];
                    v[i][p] = c * vp - s * vq;
                    v[i][q] = s * vp + c * vq;
                }
            }
        }
        if (!rotated)
            break;
    }
    // Dividing by the lengths leaves U in a. A zero column stays zero instead of being divided by
    // zero. The values in w keep column order, unsorted.
    for (int j = 0; j < N; ++j)
    {
        double norm = 0;
        for (int i = 0; i < N; ++i)
            norm += a[i][j] * a[i][j];
        w[j] = std::sqrt(norm);
        if (w[j] > 0)
            for (int i = 0; i < N; ++i)
                a[i][j] /= w[j];
    }
}

void BM_SVD8Jacobi(benchmark::State& state)
{
    double source[8][8];
    Random8(source);
    double a[8][8], w[8], v[8][8];

    // The reference must find the same singular values as the product code.
    std::copy(&source[0][0], &source[0][0] + 64, &a[0][0]);
    JacobiSVD(a, w, v);
    VDMatrix m(8, 8, 0), U, W, V;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            m.At(i, j) = source[i][j];
    m.SVD(U, W, V);
    std::vector<double> ours, reference(w, w + 8);
    // Reads the singular values from the diagonal if W is 8x8, otherwise from its first column.
    for (int i = 0; i < 8; ++i)
        ours.push_back(W.GetRowCount() == 8 && W.GetColumnCount() == 8 ? W.Get(i, i) : W.Get(i, 0));
    // The two methods may order the values differently, so both lists are sorted before they are
    // compared pairwise.
    std::sort(ours.begin(), ours.end());
    std::sort(reference.begin(), reference.end());
    for (int i = 0; i < 8; ++i)
    {
        // The tolerance is near absolute for small values and relative for large ones: a reference
        // of 3 allows 4e-9. A disagreement returns before the timing loop.
        if (!bench_work::Check(state, std::fabs(ours[i] - reference[i]) <= 1e-9 * (1 + reference[i]),
                               "the reference SVD disagrees with the product's"))
            return;
    }

    for (auto _ : state)
    {
        benchmark::DoNotOptimize(source);
        // JacobiSVD overwrites its input with U, so each pass needs a fresh copy; without it,
        // later passes would start from orthogonal columns. The copy of 64 doubles counts in the
        // time.
        std::copy(&source[0][0], &source[0][0] + 64, &a[0][0]);
        JacobiSVD(a, w, v);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_SVD8Jacobi);
} // namespace

int main(int argc, char** argv)
{
    return bench_work::RunSpecified(argc, argv);
}
