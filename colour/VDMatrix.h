// Row-major matrix of doubles tagged with a colour-space signature, with the
// linear algebra of the colour mathematics. Values live in a shared
// copy-on-write block, so matrices pass and return by value cheaply.
#pragma once

#include <cstdint>

#include "VDDataPtr.h"
#include "VDVector.h"

class VDString;
class VDProgress;

// What the transforms accept wherever any matrix-like object will do.
class VDMatrixData
{
public:
    virtual ~VDMatrixData() = default;
    virtual void Assign(const VDMatrixData& source) = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual void Resize(int rows, int columns) = 0;
    virtual double GetAt(int row, int col) const = 0;
    virtual double& At(int row, int col) = 0;
    virtual int GetType() const = 0;
    virtual void SetType(int signature) = 0;
};

class VDMatrix : public VDMatrixData
{
public:
    VDMatrix(int rows = 0, int columns = 0, int type = 0);
    VDMatrix(const VDMatrix& other);
    explicit VDMatrix(const VDMatrixData& other);

    ~VDMatrix() override;
    void Assign(const VDMatrixData& source) override;
    int GetRowCount() const override { return rows; }
    int GetColumnCount() const override { return columns; }
    void Resize(int newRows, int newColumns) override;
    double GetAt(int row, int col) const override;
    double& At(int row, int col) override;
    int GetType() const override { return signature; }
    void SetType(int type) override { signature = type; }
    // flags bit 0: no header; bit 1: a line feed after the header and after each row.
    virtual void ToText(VDString& result, const char* format = nullptr, int flags = 0) const;
    // flags 3: free layout (rows by line feeds); otherwise the text form of ToText.
    virtual void Read(const VDString& text, int flags = 0);

    VDMatrix& operator=(const VDMatrix& other);
    bool operator==(const VDMatrix& other) const;

    double Get(int row, int col) const { return GetAt(row, col); }
    void SetValues(int newRows, int newColumns, ...);
    void SetIdentity();
    void Fill(double value);
    VDVector GetRow(int row) const;
    VDVector GetColumn(int col) const;
    void SetRow(int row, const VDVector& v);
    void SetColumn(int col, const VDVector& v);

    VDMatrix& operator*=(const VDMatrix& other);
    static VDMatrix Transposed(const VDMatrix& source);

    // mode 0: VDError 24 when singular; mode 1: an empty result when singular;
    // mode 2: elimination that leaves a zero row for each column without pivot.
    void Inverse(VDMatrix& result) const { Invert(result, 0); }
    void Invert(VDMatrix& result, int mode) const;
    // method 0: normal equations; method 1: singular values above
    // tolerance * the largest one.
    void PseudoInverse(VDMatrix& result, int method, double tolerance, VDProgress* progress = nullptr) const;
    // this = U * W * V^T for any shape.
    void SVD(VDMatrix& U, VDMatrix& W, VDMatrix& V, VDProgress* progress = nullptr) const;
    // Golub-Reinsch for rows >= columns.
    void SVDDecompose(VDMatrix& U, VDMatrix& W, VDMatrix& V, VDProgress* progress = nullptr) const;
    int FindPivotRow(int col) const;

    void MakeUnique();

    // Direct row-major access for inner loops; valid until the next resize.
    const double* Values() const { return block != nullptr ? block->elements : nullptr; }
    double* Data()
    {
        MakeUnique();
        return block != nullptr ? block->elements : nullptr;
    }

private:
    struct Uninitialised
    {
    };
    VDMatrix(int rows, int columns, int type, Uninitialised);
    // Gives this matrix the size with a private block whose values the caller
    // overwrites entirely; reuses the block when that is possible.
    void Reshape(int newRows, int newColumns);
    void ReleaseBlock();
    void CheckIndex(int row, int col) const;

    VDRefDataPtr<double>* block;
    int signature;
    int rows;
    int columns;

    friend void VDMatrixMultiply(VDMatrix& result, const VDMatrix& a, const VDMatrix& b);
};

void VDMatrixMultiply(VDMatrix& result, const VDMatrix& a, const VDMatrix& b);

// sqrt(a*a + b*b) without overflow or destructive underflow.
double VDHypot(double a, double b);

// The value as a 32-bit int; VDError 51 when it does not fit.
int32_t VDCheckedInt32(int64_t value);

// Inline because 3x3 conversions of single colours are the hot path of the
// colour transforms.
inline VDVector::VDVector(const VDMatrix& m, const VDVector& v)
    : block(nullptr), values(inlineStore), signature(m.VDMatrix::GetType()), count(0)
{
    const int rows = m.VDMatrix::GetRowCount();
    const int cols = m.VDMatrix::GetColumnCount();
    if (cols != v.count)
        ThrowDimMismatch();
    const double* a = m.Values();
    const double* x = v.values;
    if (rows == 3 && cols == 3)
    {
        count = 3;
        const double x0 = x[0], x1 = x[1], x2 = x[2];
        // Summed from 0 like the general loop, so that signs of zero agree.
        inlineStore[0] = 0.0 + a[0] * x0 + a[1] * x1 + a[2] * x2;
        inlineStore[1] = 0.0 + a[3] * x0 + a[4] * x1 + a[5] * x2;
        inlineStore[2] = 0.0 + a[6] * x0 + a[7] * x1 + a[8] * x2;
        return;
    }
    InitStorage(rows);
    for (int i = 0; i < rows; ++i)
    {
        double s = 0.0;
        const double* row = a + static_cast<size_t>(i) * cols;
        for (int j = 0; j < cols; ++j)
            s += row[j] * x[j];
        values[i] = s;
    }
}
