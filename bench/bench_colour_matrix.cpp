// The colour matrix against the same operations written plainly with fixed
// arrays (the floor): 3x3 matrix times vector, 3x3 inverse, 8x8 SVD.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "VDMatrix.h"
#include "VDVector.h"

namespace
{
const double kM3[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

VDMatrix Matrix3()
{
    VDMatrix m(3, 3, 0);
    for (int i = 0; i < 9; ++i)
        m.At(i / 3, i % 3) = kM3[i];
    return m;
}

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
        benchmark::DoNotOptimize(v);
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
        const double c00 = m[4] * m[8] - m[5] * m[7];
        const double c01 = m[5] * m[6] - m[3] * m[8];
        const double c02 = m[3] * m[7] - m[4] * m[6];
        const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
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

// The same Golub-Reinsch decomposition on fixed arrays, n = m = 8.
constexpr int N = 8;

inline double Sign(double a, double b)
{
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

inline double Hypot(double a, double b)
{
    const double A = std::fabs(a), B = std::fabs(b);
    if (A > B)
        return A * std::sqrt(1.0 + (B / A) * (B / A));
    return B == 0.0 ? 0.0 : B * std::sqrt(1.0 + (A / B) * (A / B));
}

bool FixedSVD(double a[N][N], double w[N], double v[N][N])
{
    double rv1[N];
    double g = 0, scale = 0, anorm = 0, s, f, h, c, x, y, z;
    int l = 0, nm = 0;
    for (int i = 0; i < N; ++i)
    {
        l = i + 1;
        rv1[i] = scale * g;
        g = s = scale = 0;
        for (int k = i; k < N; ++k)
            scale += std::fabs(a[k][i]);
        if (scale != 0)
        {
            for (int k = i; k < N; ++k)
            {
                a[k][i] /= scale;
                s += a[k][i] * a[k][i];
            }
            f = a[i][i];
            g = -Sign(std::sqrt(s), f);
            h = f * g - s;
            a[i][i] = f - g;
            for (int j = l; j < N; ++j)
            {
                s = 0;
                for (int k = i; k < N; ++k)
                    s += a[k][i] * a[k][j];
                f = s / h;
                for (int k = i; k < N; ++k)
                    a[k][j] += f * a[k][i];
            }
            for (int k = i; k < N; ++k)
                a[k][i] *= scale;
        }
        w[i] = scale * g;
        g = s = scale = 0;
        if (i != N - 1)
        {
            for (int k = l; k < N; ++k)
                scale += std::fabs(a[i][k]);
            if (scale != 0)
            {
                for (int k = l; k < N; ++k)
                {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                f = a[i][l];
                g = -Sign(std::sqrt(s), f);
                h = f * g - s;
                a[i][l] = f - g;
                for (int k = l; k < N; ++k)
                    rv1[k] = a[i][k] / h;
                for (int j = l; j < N; ++j)
                {
                    s = 0;
                    for (int k = l; k < N; ++k)
                        s += a[j][k] * a[i][k];
                    for (int k = l; k < N; ++k)
                        a[j][k] += s * rv1[k];
                }
                for (int k = l; k < N; ++k)
                    a[i][k] *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    for (int i = N - 1; i >= 0; --i)
    {
        if (i < N - 1)
        {
            if (g != 0)
            {
                for (int j = l; j < N; ++j)
                    v[j][i] = (a[i][j] / a[i][l]) / g;
                for (int j = l; j < N; ++j)
                {
                    s = 0;
                    for (int k = l; k < N; ++k)
                        s += a[i][k] * v[k][j];
                    for (int k = l; k < N; ++k)
                        v[k][j] += s * v[k][i];
                }
            }
            for (int j = l; j < N; ++j)
                v[i][j] = v[j][i] = 0;
        }
        v[i][i] = 1;
        g = rv1[i];
        l = i;
    }
    for (int i = N - 1; i >= 0; --i)
    {
        l = i + 1;
        g = w[i];
        for (int j = l; j < N; ++j)
            a[i][j] = 0;
        if (g != 0)
        {
            g = 1 / g;
            for (int j = l; j < N; ++j)
            {
                s = 0;
                for (int k = l; k < N; ++k)
                    s += a[k][i] * a[k][j];
                f = (s / a[i][i]) * g;
                for (int k = i; k < N; ++k)
                    a[k][j] += f * a[k][i];
            }
            for (int j = i; j < N; ++j)
                a[j][i] *= g;
        }
        else
            for (int j = i; j < N; ++j)
                a[j][i] = 0;
        ++a[i][i];
    }
    for (int k = N - 1; k >= 0; --k)
    {
        for (int its = 0;; ++its)
        {
            bool flag = true;
            for (l = k; l >= 0; --l)
            {
                nm = l - 1;
                if (l == 0 || std::fabs(rv1[l]) + anorm == anorm)
                {
                    flag = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm)
                    break;
            }
            if (flag)
            {
                c = 0;
                s = 1;
                for (int i = l; i <= k; ++i)
                {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm)
                        break;
                    g = w[i];
                    h = Hypot(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    for (int j = 0; j < N; ++j)
                    {
                        y = a[j][nm];
                        z = a[j][i];
                        a[j][nm] = y * c + z * s;
                        a[j][i] = z * c - y * s;
                    }
                }
            }
            z = w[k];
            if (l == k)
            {
                if (z < 0)
                {
                    w[k] = -z;
                    for (int j = 0; j < N; ++j)
                        v[j][k] = -v[j][k];
                }
                break;
            }
            if (its == 30)
                return false;
            x = w[l];
            nm = k - 1;
            y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = Hypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
            c = s = 1;
            for (int j = l; j <= nm; ++j)
            {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Hypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 0; jj < N; ++jj)
                {
                    x = v[jj][j];
                    z = v[jj][i];
                    v[jj][j] = x * c + z * s;
                    v[jj][i] = z * c - x * s;
                }
                z = Hypot(f, h);
                w[j] = z;
                if (z != 0)
                {
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 0; jj < N; ++jj)
                {
                    y = a[jj][j];
                    z = a[jj][i];
                    a[jj][j] = y * c + z * s;
                    a[jj][i] = z * c - y * s;
                }
            }
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return true;
}

void BM_SVD8Floor(benchmark::State& state)
{
    double source[8][8];
    Random8(source);
    double a[8][8], w[8], v[8][8];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(source);
        std::copy(&source[0][0], &source[0][0] + 64, &a[0][0]);
        const bool ok = FixedSVD(a, w, v);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_SVD8Floor);
} // namespace

BENCHMARK_MAIN();
