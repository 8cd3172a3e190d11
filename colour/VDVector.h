// The value type of the colour mathematics: a short array of doubles tagged
// with a colour-space signature. Up to 8 values live inside the object; longer
// contents move to a shared block that is copied only when a sharer writes.
#pragma once

#include <cstdint>

#include "VDDataPtr.h"

class VDString;
class VDStream;
class VDMatrix;

// What the transforms accept wherever any vector-like object will do.
class VDVectorData
{
public:
    virtual ~VDVectorData() = default;
    virtual void Assign(const VDVectorData& source) = 0;
    virtual int GetCount() const = 0;
    virtual void Resize(int count) = 0;
    virtual double GetAt(int i) const = 0;
    virtual double& At(int i) = 0;
    virtual int GetType() const = 0;
    virtual void SetType(int signature) = 0;
};

class VDVector : public VDVectorData
{
public:
    enum
    {
        kInlineCount = 8
    };

    VDVector(int count = 0, int type = 0, double x = 0, double y = 0, double z = 0, double w = 0);
    VDVector(int count, int type, const double* values);
    VDVector(const VDVector& other);
    explicit VDVector(const VDVectorData& other);
    VDVector(const VDVector& v, double factor);
    // The product m * v: m's row count and signature (defined in VDMatrix.h).
    inline VDVector(const VDMatrix& m, const VDVector& v);

    // Inline: short vectors are made and dropped by the million, and most
    // hold no block.
    ~VDVector() override
    {
        if (block != nullptr)
            ReleaseBlock();
    }
    void Assign(const VDVectorData& source) override;
    // Final: the conversions ask for these once per colour, and a call that
    // needs no table look-up costs nothing.
    int GetCount() const final { return count; }
    void Resize(int newCount) override;
    double GetAt(int i) const override;
    double& At(int i) override;
    int GetType() const final { return signature; }
    void SetType(int type) final { signature = type; }
    virtual void SetValues(int n, ...);
    virtual void Set(int n, const double* source);
    virtual void CopyTo(double* out) const;
    virtual void To16Bit(unsigned short* out, const VDVector& lo, const VDVector& hi) const;
    virtual void From16Bit(const unsigned short* in, const VDVector& lo, const VDVector& hi);
    virtual void To8Bit(unsigned char* out, const VDVector& lo, const VDVector& hi) const;
    virtual void From8Bit(const unsigned char* in, const VDVector& lo, const VDVector& hi);
    virtual void ToText(VDString& result, const char* format = nullptr,
                        const char* separator = nullptr) const;
    virtual void ReadValues(const VDString& text);
    virtual void Read(VDStream& stream);
    virtual void Write(VDStream& stream, const char* format = nullptr) const;

    VDVector& operator=(const VDVector& other);
    bool operator!=(const VDVector& other) const;

    double Get(int i) const { return GetAt(i); }
    double& operator[](int i) { return At(i); }

    static VDVector Sum(const VDVector& a, const VDVector& b);
    static VDVector Difference(const VDVector& a, const VDVector& b);
    static double Dot(const VDVector& a, const VDVector& b);
    static double Distance(const VDVector& a, const VDVector& b);

    VDVector& operator+=(const VDVector& b);
    void Scale(double factor);
    VDVector& operator/=(double factor);
    VDVector SignedPower(double x) const;

    // Range operations: a negative first means 0, a negative last count-1.
    double SumInRange(int first = -1, int last = -1) const;
    double SumSquaresInRange(int first = -1, int last = -1) const;
    double MeanInRange(int first = -1, int last = -1) const;
    double MaxInRange(int first = -1, int last = -1) const;
    double MinInRange(int first = -1, int last = -1) const;
    void FillRange(double value, int first = -1, int last = -1);
    void ClampRange(double lo, double hi, int first = -1, int last = -1);
    void ClampToVectors(const VDVector& lo, const VDVector& hi, int first = -1, int last = -1);

    // The values as a curve sampled at equal steps over 0..1.
    double ValueAtPosition(double t) const;
    double FindPosition(double x) const;

    // Brings the values into the nominal range of the signature's space.
    void ClipToRange(double tolerance);

    // Gives this vector a block of its own when another vector shares it.
    void MakeUnique();

    // Direct access for the colour mathematics' inner loops; valid until the
    // next resize. Data() makes the storage this vector's own first.
    const double* Values() const { return values; }
    double* Data()
    {
        MakeUnique();
        return values;
    }
    bool IsShared() const { return block != nullptr && block->IsShared(); }

private:
    void InitStorage(int n);
    void ReleaseBlock();
    // Normalises a range; returns false for the empty vector with default bounds.
    bool NormaliseRange(int& first, int& last) const;
    struct Uninitialised
    {
    };
    // Storage for n values that the caller fills at once.
    VDVector(int n, int type, Uninitialised);

    [[noreturn]] static void ThrowDimMismatch();

    VDRefDataPtr<double>* block;
    double* values;
    int signature;
    int count;
    double inlineStore[kInlineCount];
};

VDVector operator*(double factor, const VDVector& v);
VDVector operator*(const VDVector& a, const VDVector& b);
VDVector operator/(const VDVector& a, const VDVector& b);
