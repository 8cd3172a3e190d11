/*
 * Implements a vector of doubles that carries a type signature. Short vectors live in the object's
 * own inline store; longer ones use a counted block that copies share until one of them writes.
 * values points at whichever storage is in use, so reading code need not care, while code that
 * changes existing values must first detach through MakeUnique or Resize. Arithmetic on two
 * vectors insists on equal counts, the range methods settle their bounds in NormaliseRange, and
 * the last two methods treat the vector as a sampled curve and look it up in either direction.
 */
#include "VDVector.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "VDError.h"
#include "VDMatrix.h"
#include "VDTextHelpers.h"
#include "VDStream.h"
#include "VDString.h"
#include "VDXStream.h"

// Uses as many of x, y, z and w as n asks for and fills the rest with zeros: n = 2 stores x and y,
// n = 6 stores all four and two zeros.
VDVector::VDVector(int n, int type, double x, double y, double z, double w)
    : block(nullptr), values(inlineStore), signature(type), count(0)
{
    InitStorage(n);
    const double first[4] = {x, y, z, w};
    for (int i = 0; i < n; ++i)
        values[i] = i < 4 ? first[i] : 0.0;
}

// A null source means zeros; otherwise it must hold at least n doubles.
VDVector::VDVector(int n, int type, const double* source)
    : block(nullptr), values(inlineStore), signature(type), count(0)
{
    InitStorage(n);
    if (source != nullptr)
        std::memcpy(values, source, sizeof(double) * n);
    else
        std::fill(values, values + n, 0.0);
}

// Storage for n values whose contents the caller writes at once.
VDVector::VDVector(int n, int type, Uninitialised)
    : block(nullptr), values(inlineStore), signature(type), count(0)
{
    InitStorage(n);
}

// A vector with a block is copied by taking a share, whatever its length. Inline values have to be
// copied, because a pointer into the other object's inline store would dangle once that object is
// gone.
VDVector::VDVector(const VDVector& other)
    : block(other.block), values(inlineStore), signature(other.signature), count(other.count)
{
    if (block != nullptr)
    {
        block->AddShare();
        values = block->elements;
    }
    else
        std::memcpy(inlineStore, other.values, sizeof(double) * count);
}

// Copies value by value through the VDVectorData interface, since the source need not be a
// VDVector and may store its values differently.
VDVector::VDVector(const VDVectorData& other) : block(nullptr), values(inlineStore), signature(0), count(0)
{
    const int n = other.GetCount();
    InitStorage(n);
    signature = other.GetType();
    for (int i = 0; i < n; ++i)
        values[i] = other.GetAt(i);
}

// Starts as a copy that may share v's block; Scale detaches before it multiplies, so v keeps its
// values.
VDVector::VDVector(const VDVector& v, double factor) : VDVector(v)
{
    if (factor != 1.0)
        Scale(factor);
}

void VDVector::ThrowDimMismatch()
{
    VDTHROW(VDDimMismatch);
}

// Sets up fresh storage for n values (contents undefined) on a vector that
// holds no block.
void VDVector::InitStorage(int n)
{
    // Refusing negative counts here and in Resize keeps count from ever going below zero.
    if (n < 0)
        VDTHROW(VDArgErr);
    // A vector without a block holds at most kInlineCount values, and operator= depends on that.
    // The reverse does not hold: after shrinking, a short vector may still have a block.
    if (n > kInlineCount)
    {
        block = new VDRefDataPtr<double>(static_cast<uint64_t>(n));
        values = block->elements;
    }
    else
        values = inlineStore;
    count = n;
}

// Gives up the share but leaves count as it was, with values back on an inline store that holds
// unrelated contents. The caller must set storage and count right afterwards.
void VDVector::ReleaseBlock()
{
    if (block != nullptr)
    {
        VDRefDataPtr<double>* old = block;
        block = nullptr;
        values = inlineStore;
        old->ReleaseShare();
    }
}

// The copy-on-write step, needed before any write through values; without it the write would show
// up in every vector sharing the block. Inline storage and an unshared block are left alone, so
// repeated calls are cheap. The clone is made before our share is dropped, so a failed allocation
// leaves the vector as it was.
void VDVector::MakeUnique()
{
    if (block != nullptr && block->IsShared())
    {
        VDRefDataPtr<double>* copy = block->Clone();
        block->ReleaseShare();
        block = copy;
        values = block->elements;
    }
}

void VDVector::Assign(const VDVectorData& source)
{
    if (&source == this)
        return;
    // A source that shares our block keeps its own share while we detach,
    // so it stays readable throughout.
    const int n = source.GetCount();
    signature = source.GetType();
    Resize(n);
    MakeUnique();
    for (int i = 0; i < n; ++i)
        values[i] = source.GetAt(i);
}

void VDVector::Resize(int newCount)
{
    if (newCount < 0)
        VDTHROW(VDArgErr);
    // Capacity is the length of the block, not count: a vector with a 20-value block that is cut
    // to 5 can grow back to 20 within it.
    const bool fits =
        block != nullptr ? static_cast<uint64_t>(newCount) <= block->count : newCount <= kInlineCount;
    if (!fits)
    {
        // New storage: keep what fits and zero the rest.
        const int keep = std::min(count, newCount);
        VDRefDataPtr<double>* fresh = nullptr;
        double* target = inlineStore;
        if (newCount > kInlineCount)
        {
            // Allocating comes before any change, so a failure leaves the vector intact. The old
            // values must also be copied before ReleaseBlock, which may free them.
            fresh = new VDRefDataPtr<double>(static_cast<uint64_t>(newCount));
            target = fresh->elements;
        }
        if (target != values && keep > 0)
            std::memmove(target, values, sizeof(double) * keep);
        std::fill(target + keep, target + newCount, 0.0);
        ReleaseBlock();
        block = fresh;
        values = target;
        count = newCount;
        return;
    }
    // Detaching even when shrinking means that after Resize the storage belongs to this vector
    // alone, whichever path was taken, and callers can write at once.
    MakeUnique();
    // The added tail may still hold values from before an earlier shrink, so it has to be cleared.
    if (newCount > count)
        std::fill(values + std::max(count, 0), values + newCount, 0.0);
    count = newCount;
}

double VDVector::GetAt(int i) const
{
    if (i < 0 || i >= count)
        VDTHROW(VDIndexError);
    return values[i];
}

// Detaches even if the caller only reads, since the reference permits writing. Use the reference
// at once: a later Resize can move the values, and a later copy shares the block it points into.
double& VDVector::At(int i)
{
    if (i < 0 || i >= count)
        VDTHROW(VDIndexError);
    MakeUnique();
    return values[i];
}

// Exactly n further arguments must follow, each of type double. They are read back as doubles, so
// passing 1 instead of 1.0 is undefined behaviour.
void VDVector::SetValues(int n, ...)
{
    Resize(n);
    MakeUnique();
    va_list args;
    va_start(args, n);
    for (int i = 0; i < n; ++i)
        values[i] = va_arg(args, double);
    va_end(args);
}

void VDVector::Set(int n, const double* source)
{
    if (n > 0 && source == nullptr)
        VDTHROW(VDArgErr);
    Resize(n);
    MakeUnique();
    // memmove allows source to overlap this vector's own values.
    if (n > 0)
        std::memmove(values, source, sizeof(double) * n);
}

void VDVector::CopyTo(double* out) const
{
    if (count > 0 && out == nullptr)
        VDTHROW(VDArgErr);
    if (count > 0)
        std::memcpy(out, values, sizeof(double) * count);
}

namespace
{
// Each value scaled into a sample between its pair of bounds.
template <class Sample, class Scale>
void ToSamples(const VDVector& v, Sample* out, const VDVector& lo, const VDVector& hi, Scale scale)
{
    // Each value has its own pair of bounds, so both bound vectors must match the count exactly.
    const int n = v.GetCount();
    if (out == nullptr || lo.GetCount() != n || hi.GetCount() != n)
        VDTHROW(VDArgErr);
    const double *x = v.Values(), *l = lo.Values(), *h = hi.Values();
    for (int i = 0; i < n; ++i)
        out[i] = scale(x[i], l[i], h[i]);
}

// v becomes one value per pair of bounds, each sample scaled back between them.
template <class Sample, class Scale>
void FromSamples(VDVector& v, const Sample* in, const VDVector& lo, const VDVector& hi, Scale scale)
{
    if (in == nullptr || lo.GetCount() != hi.GetCount())
        VDTHROW(VDArgErr);
    // lo or hi may be this very vector: keep private copies of the bounds.
    const VDVector l(lo), h(hi);
    // The bounds decide the new count, so the vector may have any length beforehand; in must
    // supply that many samples.
    const int n = l.GetCount();
    v.Resize(n);
    double* x = v.Data();
    const double *lv = l.Values(), *hv = h.Values();
    for (int i = 0; i < n; ++i)
        x[i] = scale(in[i], lv[i], hv[i]);
}
} // namespace

void VDVector::To16Bit(unsigned short* out, const VDVector& lo, const VDVector& hi) const
{
    ToSamples(*this, out, lo, hi, VDScaleTo16Bit);
}

void VDVector::From16Bit(const unsigned short* in, const VDVector& lo, const VDVector& hi)
{
    FromSamples(*this, in, lo, hi, VDScaleFrom16Bit);
}

void VDVector::To8Bit(unsigned char* out, const VDVector& lo, const VDVector& hi) const
{
    ToSamples(*this, out, lo, hi, VDScaleTo8Bit);
}

void VDVector::From8Bit(const unsigned char* in, const VDVector& lo, const VDVector& hi)
{
    FromSamples(*this, in, lo, hi, VDScaleFrom8Bit);
}

// The default format ends in a blank that separates the values, and the trailing blanks are
// trimmed at the end: 1 and 2 give "1.000000 2.000000". A given separator goes between values
// only, in addition to whatever the format adds.
void VDVector::ToText(VDString& result, const char* format, const char* separator) const
{
    std::string text;
    const char* fmt = format != nullptr ? format : "%f ";
    for (int i = 0; i < count; ++i)
    {
        if (separator != nullptr && i > 0)
            text += separator;
        VDString one = VDString::Format(fmt, values[i]);
        text.append(one.c_str(), one.Length());
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    result = VDString(text.c_str());
}

void VDVector::ReadValues(const VDString& source)
{
    std::string text(source.c_str(), source.Length());
    // A comma counts as a decimal mark, not as a separator: "1,5 2" reads as 1.5 and 2.
    std::replace(text.begin(), text.end(), ',', '.');
    Resize(0);
    MakeUnique();
    const size_t length = text.size();
    size_t consumed = 0;
    while (consumed < length)
    {
        float value = 0;
        int used = 0;
        // %n tells how many characters the number took, leading blanks included, and so how far to
        // move on. Text that is not a number ends the loop and keeps what was read: "1 2 x 3"
        // gives two values.
        if (VDSscanf(text.c_str() + consumed, "%f%n", &value, &used) < 1 || used <= 0)
            break;
        consumed += static_cast<size_t>(used);
        Resize(count + 1);
        values[count - 1] = static_cast<double>(value);
    }
}

namespace
{
const int kTokenSize = 64;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

// Parses the layout that Write produces. DIM and TYPE may come in either order, each followed by
// its number, and other words before BEGIN_DATA are skipped. The vector itself stays unchanged
// until BEGIN_DATA is reached.
void VDVector::Read(VDStream& stream)
{
    VDXStream text(&stream, false);
    char token[kTokenSize];
    int n = 0;
    int sig = 0;
    bool inData = false;
    int index = 0;
    // A value or count that is pending after DIM or TYPE.
    enum
    {
        kNone,
        kDim,
        kType
    } pending = kNone;
    for (;;)
    {
        char delimiter = 0;
        text.ReadToken(token, kTokenSize, &delimiter, false);
        if (token[0] == '#')
        {
            // If the comment token already ended at the line break, reading a line now would
            // swallow the next one.
            if (!IsLineEnd(delimiter))
                text.ReadLine(nullptr, 1 << 30);
            continue;
        }
        if (!inData)
        {
            // The stream ended before the data block: nothing more will come.
            if (token[0] == 0)
                VDTHROW(VDArgErr);
            if (pending != kNone)
            {
                const long long v = std::strtoll(token, nullptr, 10);
                // The signature passes through uint32_t so that its 32 bits survive whether it was
                // written signed or unsigned: 4294967295 and -1 both give -1.
                if (pending == kDim)
                    n = VDCheckedInt32(v);
                else
                    sig = static_cast<int>(static_cast<uint32_t>(v));
                pending = kNone;
            }
            else if (VDStricmp(token, "DIM") == 0)
                pending = kDim;
            else if (VDStricmp(token, "TYPE") == 0)
                pending = kType;
            else if (VDStricmp(token, "BEGIN_DATA") == 0)
            {
                // n is still 0 if no DIM came first, so the size has to be stated before the data.
                if (n <= 0)
                    VDTHROW(VDArgErr);
                Resize(n);
                MakeUnique();
                signature = sig;
                inData = true;
            }
            continue;
        }
        if (VDStricmp(token, "END_DATA") == 0)
            return;
        // Refuses more values than DIM announced, which would otherwise be written past the
        // storage.
        if (index >= count)
            VDTHROW(VDIndexError);
        values[index++] = VDAtof(token);
    }
}

// A tab follows each value, so a caller's format needs no separator of its own. The default format
// keeps six decimals, so values read back can differ slightly from those written.
void VDVector::Write(VDStream& stream, const char* format) const
{
    auto put = [&stream](const VDString& piece) { stream.Write(piece.c_str(), piece.Length(), nullptr); };
    put(VDString::Format("DIM %2d\n", count));
    put(VDString::Format("TYPE %ld\n", static_cast<long>(signature)));
    put(VDString("BEGIN_DATA\n"));
    const char* fmt = format != nullptr ? format : "%f";
    for (int i = 0; i < count; ++i)
    {
        put(VDString::Format(fmt, values[i]));
        put(VDString("\t"));
    }
    put(VDString("\nEND_DATA\n"));
}

VDVector& VDVector::operator=(const VDVector& other)
{
    if (&other == this)
        return *this;
    if (other.block != nullptr)
    {
        other.block->AddShare();
        VDRefDataPtr<double>* shared = other.block;
        ReleaseBlock();
        block = shared;
        values = block->elements;
    }
    else
    {
        // Checked before ReleaseBlock, so that a throw leaves this vector unchanged and the copy
        // below cannot overrun the inline store.
        if (other.count > kInlineCount)
            VDTHROW(VDBufferTooSmall);
        ReleaseBlock();
        std::memcpy(inlineStore, other.values, sizeof(double) * other.count);
    }
    count = other.count;
    signature = other.signature;
    return *this;
}

// Compares counts and raw bytes and ignores the signature. 0.0 and -0.0 therefore differ, while
// NaNs with the same bits match. VDTrafo::TransformMatrix uses this to spot repeated columns,
// where a needless difference merely costs one more conversion.
bool VDVector::operator!=(const VDVector& other) const
{
    if (count != other.count)
        return true;
    // Equal pointers mean the same object or a shared block, so the values need no scan.
    if (values == other.values || count < 1)
        return false;
    return std::memcmp(values, other.values, sizeof(double) * count) != 0;
}

VDVector VDVector::Sum(const VDVector& a, const VDVector& b)
{
    if (a.count != b.count)
        VDTHROW(VDDimMismatch);
    // The result takes a's signature; b's is neither compared nor used. Difference does the same.
    VDVector r(a.count, a.signature, Uninitialised());
    for (int i = 0; i < a.count; ++i)
        r.values[i] = a.values[i] + b.values[i];
    return r;
}

VDVector VDVector::Difference(const VDVector& a, const VDVector& b)
{
    if (a.count != b.count)
        VDTHROW(VDDimMismatch);
    VDVector r(a.count, a.signature, Uninitialised());
    for (int i = 0; i < a.count; ++i)
        r.values[i] = a.values[i] - b.values[i];
    return r;
}

// Multiplies value by value and keeps a's signature; Dot gives the scalar product.
VDVector operator*(const VDVector& a, const VDVector& b)
{
    if (a.GetCount() != b.GetCount())
        VDTHROW(VDDimMismatch);
    VDVector r(a);
    double* out = r.Data();
    const double* y = b.Values();
    for (int i = 0; i < r.GetCount(); ++i)
        out[i] *= y[i];
    return r;
}

VDVector operator/(const VDVector& a, const VDVector& b)
{
    if (a.GetCount() != b.GetCount())
        VDTHROW(VDDimMismatch);
    const double* y = b.Values();
    // All divisors are examined first, so a zero throws before the result is even created.
    for (int i = 0; i < b.GetCount(); ++i)
        if (y[i] == 0.0)
            VDTHROW(VDDivZero);
    VDVector r(a);
    double* out = r.Data();
    y = b.Values();
    for (int i = 0; i < r.GetCount(); ++i)
        out[i] /= y[i];
    return r;
}

VDVector operator*(double factor, const VDVector& v)
{
    return VDVector(v, factor);
}

double VDVector::Dot(const VDVector& a, const VDVector& b)
{
    if (a.count != b.count)
        VDTHROW(VDDimMismatch);
    double s = 0.0;
    for (int i = 0; i < a.count; ++i)
        s += a.values[i] * b.values[i];
    return s;
}

// Euclidean distance: (1, 2) and (4, 6) give the square root of 9 + 16, which is 5.
double VDVector::Distance(const VDVector& a, const VDVector& b)
{
    if (a.count != b.count)
        VDTHROW(VDDimMismatch);
    double s = 0.0;
    for (int i = 0; i < a.count; ++i)
    {
        const double d = a.values[i] - b.values[i];
        s += d * d;
    }
    return std::sqrt(s);
}

VDVector& VDVector::operator+=(const VDVector& b)
{
    if (count != b.count)
        VDTHROW(VDDimMismatch);
    if (&b == this)
    {
        Scale(2.0);
        return *this;
    }
    // If b shares our block, it keeps the old one and its values while we write to the clone.
    MakeUnique();
    for (int i = 0; i < count; ++i)
        values[i] += b.values[i];
    return *this;
}

void VDVector::Scale(double factor)
{
    // Leaving before MakeUnique spares a shared block a pointless clone.
    if (factor == 1.0)
        return;
    MakeUnique();
    for (int i = 0; i < count; ++i)
        values[i] *= factor;
}

VDVector& VDVector::operator/=(double factor)
{
    if (factor == 1.0)
        return *this;
    if (factor == 0.0)
        VDTHROW(VDDivZero);
    MakeUnique();
    for (int i = 0; i < count; ++i)
        values[i] /= factor;
    return *this;
}

// Raises the magnitude to x and keeps the sign, so negative values never reach pow with a
// fractional exponent: -4 with x = 0.5 gives -2, and -3 with x = 2 gives -9. Zeros stay zero for
// every exponent, even 0 or a negative one.
VDVector VDVector::SignedPower(double x) const
{
    VDVector r(*this);
    if (x == 1.0)
        return r;
    double* out = r.Data();
    for (int i = 0; i < count; ++i)
    {
        const double a = out[i];
        if (a == 0.0)
            continue;
        if (x == 2.0)
            out[i] = std::fabs(a) * a;
        else if (x == 0.0)
            out[i] = a > 0.0 ? 1.0 : -1.0;
        else
            out[i] = a > 0.0 ? std::pow(a, x) : -std::pow(-a, x);
    }
    return r;
}

// Turns a negative first into the start and a negative last into the end, so (-1, -1) on four
// values becomes 0 to 3. False means the whole of an empty vector was asked for, and each caller
// decides what that yields; any other range outside the vector throws.
bool VDVector::NormaliseRange(int& first, int& last) const
{
    if (count == 0 && first < 0 && last < 0)
        return false;
    if (first < 0)
        first = 0;
    if (last < 0)
        last = count - 1;
    if (last >= count || last < first)
        VDTHROW(VDIndexError);
    return true;
}

double VDVector::SumInRange(int first, int last) const
{
    if (!NormaliseRange(first, last))
        return 0.0;
    double s = 0.0;
    for (int i = first; i <= last; ++i)
        s += values[i];
    return s;
}

double VDVector::SumSquaresInRange(int first, int last) const
{
    if (!NormaliseRange(first, last))
        return 0.0;
    double s = 0.0;
    for (int i = first; i <= last; ++i)
        s += values[i] * values[i];
    return s;
}

double VDVector::MeanInRange(int first, int last) const
{
    // An empty vector has no mean, so this throws where the sums return 0. Otherwise the bounds
    // are now explicit, and SumInRange takes them unchanged.
    if (!NormaliseRange(first, last))
        VDTHROW(VDDimMismatch);
    return SumInRange(first, last) / (last - first + 1);
}

double VDVector::MaxInRange(int first, int last) const
{
    if (!NormaliseRange(first, last))
        VDTHROW(VDDimMismatch);
    // Starting from an element of the range rather than from 0 gives the right answer when all
    // values are negative.
    double m = values[first];
    for (int i = first + 1; i <= last; ++i)
        if (values[i] > m)
            m = values[i];
    return m;
}

double VDVector::MinInRange(int first, int last) const
{
    if (!NormaliseRange(first, last))
        VDTHROW(VDDimMismatch);
    double m = values[first];
    for (int i = first + 1; i <= last; ++i)
        if (values[i] < m)
            m = values[i];
    return m;
}

void VDVector::FillRange(double value, int first, int last)
{
    if (!NormaliseRange(first, last))
        return;
    // Detaching waits until the range is accepted, so a bad range throws without cloning anything.
    MakeUnique();
    for (int i = first; i <= last; ++i)
        values[i] = value;
}

void VDVector::ClampRange(double lo, double hi, int first, int last)
{
    if (!NormaliseRange(first, last))
        return;
    MakeUnique();
    for (int i = first; i <= last; ++i)
    {
        // The lower bound is tested first and settles the value, so with crossed bounds 3 clamped
        // to lo 5 and hi 4 becomes 5.
        if (values[i] < lo)
            values[i] = lo;
        else if (values[i] > hi)
            values[i] = hi;
    }
}

void VDVector::ClampToVectors(const VDVector& lo, const VDVector& hi, int first, int last)
{
    if (!NormaliseRange(first, last))
        return;
    const VDVector l(lo), h(hi);
    MakeUnique();
    for (int i = first; i <= last; ++i)
    {
        // A bound vector shorter than the range leaves the later values unlimited on that side.
        // Both tests run in turn, so with crossed bounds the upper one wins: 3 with lo 5 and hi 4
        // becomes 4.
        if (i < l.count && values[i] < l.values[i])
            values[i] = l.values[i];
        if (i < h.count && values[i] > h.values[i])
            values[i] = h.values[i];
    }
}

// Reads the values as a curve sampled evenly over 0 to 1, with linear interpolation between
// samples and the end values outside. With five values, t = 0.3 gives s = 1.2, hence 0.8 *
// values[1] + 0.2 * values[2]. An empty vector acts as the identity.
double VDVector::ValueAtPosition(double t) const
{
    const int n = count;
    if (n < 1)
        return t;
    if (n == 1 || t <= 0.0)
        return values[0];
    if (t >= 1.0)
        return values[n - 1];
    const double s = (n - 1) * t;
    // Also catches a position that is not a number before it meets a cast.
    if (!(s >= 0.0 && s < n - 1))
        VDTHROW(VDIndexError);
    // s is below n - 1 here, so k + 1 is still a valid index.
    const int k = static_cast<int>(s);
    const double f = s - k;
    return (1.0 - f) * values[k] + f * values[k + 1];
}

// The inverse of ValueAtPosition: finds where between 0 and 1 the curve takes the value x. The
// values should rise or fall steadily, since the direction is judged from the two ends alone and
// the search halves the range on that basis.
double VDVector::FindPosition(double x) const
{
    const int n = count;
    if (n < 1)
        return x;
    if (n == 1)
        return values[0];
    const bool rising = values[0] < values[n - 1];
    if (rising)
    {
        if (x <= values[0])
            return 0.0;
        if (x >= values[n - 1])
            return 1.0;
    }
    else
    {
        if (x >= values[0])
            return 0.0;
        if (x <= values[n - 1])
            return 1.0;
    }
    // The search keeps x between its two ends: values[lo] <= x < values[hi] when rising,
    // values[lo] > x >= values[hi] when falling. The end values therefore differ, even where the
    // curve has flat stretches.
    int lo = 0, hi = n - 1;
    while (hi > lo + 1)
    {
        const int mid = (lo + hi) / 2;
        if (rising ? x < values[mid] : x >= values[mid])
            hi = mid;
        else
            lo = mid;
    }
    // Interpolates between the positions of the two neighbours. For 0, 10, 40 and x = 25 the
    // search ends at lo = 1 and hi = 2, positions 0.5 and 1, which gives 0.75.
    return VDInterpolate(values[lo], static_cast<double>(lo) / (n - 1), values[hi],
                         static_cast<double>(hi) / (n - 1), x);
}
