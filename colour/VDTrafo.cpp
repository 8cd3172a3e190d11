/*
 * Supplies the default behaviour of a colour transform, in which the work funnels into a few
 * overridable steps. A single vector goes from Transform through TransformVector to ConvertVector,
 * and the matrix and data variants are built on Transform, so overriding ConvertVector changes
 * them too. Images take another path: TransformImage8 and TransformImage16 choose a run pattern
 * and let WalkImage call TransformPixels8 or TransformPixels16 once per run; both throw here until
 * a derived class supplies them. The colour-type variant at the end derives its channel counts
 * from type signatures.
 */
#include "VDTrafo.h"

#include <algorithm>
#include <cstring>

#include "VDColorSpace.h"
#include "VDDataBase.h"
#include "VDError.h"
#include "VDLock.h"

namespace
{
const uint32_t kMatrixProgressInterval = 200; // milliseconds
const int64_t kImageProgressInterval = 65535; // pixels

void Report(VDProgress* progress, double fraction)
{
    if (progress != nullptr)
        progress->SetProgress(fraction);
}

// The walk over an image, shared by both sample sizes. run(count, src, dst,
// srcSteps, dstSteps, progress) transforms one row or column of pixels.
template <class T, class Run>
void WalkImage(int width, int height, const T* src, T* dst, int c, int d, int srcExtra, int dstExtra, int r,
               bool singleRun, VDProgress* progress, Run run)
{
    if (c < 0 || d < 0 || srcExtra < 0 || dstExtra < 0)
        VDTHROW(VDArgErr);
    // A null buffer is accepted only where there are no channels to read or write on that side.
    if ((c > 0 && src == nullptr) || (d > 0 && dst == nullptr))
        VDTHROW(VDArgErr);
    const int srcPixel = c + srcExtra;
    const int dstPixel = d + dstExtra;
    // The products are formed in 64 bits before being narrowed, because the steps are handed on as
    // int.
    const int srcRow = VDCheckedInt32(static_cast<int64_t>(width) * srcPixel);
    const int dstRow = VDCheckedInt32(static_cast<int64_t>(width) * dstPixel);
    const int64_t total = static_cast<int64_t>(width) * height;

    // Walk arrays: built-in room for 32 channels, no allocation below that.
    VDDataPtr<const T*> sp(static_cast<uint64_t>(c));
    VDDataPtr<T*> dp(static_cast<uint64_t>(d));
    VDDataPtr<int> srcPixelSteps(static_cast<uint64_t>(c)), srcRowSteps(static_cast<uint64_t>(c));
    VDDataPtr<int> dstPixelSteps(static_cast<uint64_t>(d)), dstRowSteps(static_cast<uint64_t>(d));
    for (int k = 0; k < c; ++k)
    {
        // Each channel gets its own start pointer but the same steps, so interleaved samples look
        // like separate planes to run. With three channels and one extra sample, channel 2 starts
        // at src + 2 and advances by 4.
        sp[k] = src + k;
        srcPixelSteps[k] = srcPixel;
        srcRowSteps[k] = srcRow;
    }
    for (int k = 0; k < d; ++k)
    {
        dp[k] = dst + k;
        dstPixelSteps[k] = dstPixel;
        dstRowSteps[k] = dstRow;
    }

    // One run can cover the whole image because rows follow each other without gaps. Only this
    // path hands progress to run; the walk below reports for itself and passes null.
    if (singleRun)
    {
        run(VDCheckedInt32(total), sp.Get(), dp.Get(), srcPixelSteps.Get(), dstPixelSteps.Get(), progress);
        return;
    }

    // Consume the remaining rectangle one row or one column at a time from its
    // top-left corner, following the direction with more repeated pixels.
    const T* corner = src;
    // The rectangle still to do loses one line at its top or left per run. corner and the channel
    // pointers must move together, or the look-ahead would judge other pixels than those
    // transformed next.
    int remW = width, remH = height;
    int runsDone = 0;
    bool byRows = true;
    int64_t nextReport = 0;
    while (remW > 0 && remH > 0)
    {
        // The direction is reconsidered only every r runs, and only while more than r pixels
        // remain both ways, which keeps a look-ahead of r pixels inside the rectangle. Otherwise
        // the last direction stands.
        if (c >= 1 && runsDone % r == 0 && remH > r && remW > r)
        {
            const size_t bytes = sizeof(T) * static_cast<size_t>(c);
            // Counts the pixels equal to the corner pixel to its right and below it, comparing the
            // channels but not the extra samples. Seven repeats along the row and two down the
            // column select rows; a tie keeps the current direction.
            int alongRow = 0, alongColumn = 0;
            while (alongRow < r &&
                   std::memcmp(corner, corner + static_cast<ptrdiff_t>(alongRow + 1) * srcPixel, bytes) == 0)
                ++alongRow;
            while (alongColumn < r &&
                   std::memcmp(corner, corner + static_cast<ptrdiff_t>(alongColumn + 1) * srcRow, bytes) == 0)
                ++alongColumn;
            if (alongRow > alongColumn)
                byRows = true;
            else if (alongColumn > alongRow)
                byRows = false;
        }
        if (progress != nullptr)
        {
            // Pixels done are the total less the remaining rectangle: 100 by 50 with 100 by 30
            // left makes 2000.
            const int64_t done = total - static_cast<int64_t>(remW) * remH;
            if (done >= nextReport)
            {
                progress->SetProgress(static_cast<double>(done) / static_cast<double>(total));
                nextReport = done + kImageProgressInterval;
            }
        }
        if (byRows)
        {
            run(remW, sp.Get(), dp.Get(), srcPixelSteps.Get(), dstPixelSteps.Get(), nullptr);
            for (int k = 0; k < c; ++k)
                sp[k] += srcRow;
            for (int k = 0; k < d; ++k)
                dp[k] += dstRow;
            corner += srcRow;
            --remH;
        }
        else
        {
            // A column run uses the row distance as its pixel step; afterwards the pointers move
            // one pixel to the right.
            run(remH, sp.Get(), dp.Get(), srcRowSteps.Get(), dstRowSteps.Get(), nullptr);
            for (int k = 0; k < c; ++k)
                sp[k] += srcPixel;
            for (int k = 0; k < d; ++k)
                dp[k] += dstPixel;
            corner += srcPixel;
            --remW;
        }
        ++runsDone;
    }
}
} // namespace

VDTrafo::VDTrafo()
{
    // Parameters start at -1, which is also what GetParam answers for an index out of range, so a
    // caller cannot tell the two cases apart.
    std::fill(params, params + kParamCount, -1);
}

VDTrafo::~VDTrafo() = default;

VDCastBase* VDTrafo::Cast(const char* className)
{
    if (IsClassName(className, "VDTrafo"))
        return this;
    return VDObject::Cast(className);
}

const char* VDTrafo::ClassName() const
{
    return "VDTrafo";
}

int32_t VDTrafo::Release()
{
    return VDObject::Release();
}

int VDTrafo::GetVersion() const
{
    return 1;
}

int VDTrafo::GetSrcChannels() const
{
    return 0;
}

int VDTrafo::GetDstChannels(int fallback) const
{
    return fallback;
}

int VDTrafo::GetSrcType() const
{
    return 0;
}

int VDTrafo::GetDstType(int srcType) const
{
    return srcType;
}

bool VDTrafo::AcceptsType(int) const
{
    return false;
}

VDVector VDTrafo::TransformVector(const VDVector& source, VDObject** created)
{
    return ConvertVector(source, created);
}

// Destroys whatever object TransformVector hands back through created, on return as well as on an
// exception, so a caller who wants just the vector owns nothing. created must start as null
// because the base ConvertVector leaves it alone.
VDVector VDTrafo::Transform(const VDVector& source)
{
    VDVector result;
    VDObject* created = nullptr;
    try
    {
        result = TransformVector(source, &created);
    }
    catch (...)
    {
        delete created;
        throw;
    }
    delete created;
    return result;
}

VDMatrix VDTrafo::TransformMatrix(const VDMatrix& source, VDProgress* progress)
{
    VDMatrix result;
    const int sig = source.GetType();
    const int columns = source.GetColumnCount();
    // Without a column to convert, the result's signature can only come from GetDstType.
    if (columns == 0)
    {
        result.SetType(GetDstType(sig));
        Report(progress, 1.0);
        return result;
    }
    VDVector previous = source.GetColumn(0);
    previous.SetType(sig);
    VDVector converted = Transform(previous);
    // The first converted column fixes the row count and signature of the whole result, which is
    // why it is handled before the loop.
    result.Resize(converted.GetCount(), columns);
    result.SetType(converted.GetType());
    result.SetColumn(0, converted);

    uint32_t clock = VDClock();
    for (int i = 1; i < columns; ++i)
    {
        if (progress != nullptr && VDClockElapsed(clock) > kMatrixProgressInterval)
        {
            // The divisor is at least 1, since the loop body runs only with two or more columns.
            progress->SetProgress(static_cast<double>(i) / (columns - 1));
            clock = VDClock();
        }
        VDVector column = source.GetColumn(i);
        column.SetType(sig);
        // Neighbouring columns often repeat a colour: convert only changes.
        if (column != previous)
        {
            // previous is the last column converted, so the columns A A B A cost three
            // conversions.
            converted = Transform(column);
            previous = column;
        }
        result.SetColumn(i, converted);
    }
    Report(progress, 1.0);
    return result;
}

void VDTrafo::TransformData(const VDVectorData& in, VDVectorData& out)
{
    // The input is copied and the result finished before out is written, so in and out may be the
    // same object, and an exception in Transform leaves out untouched.
    const VDVector source(in);
    const VDVector result = Transform(source);
    out.Assign(result);
}

void VDTrafo::TransformMatrixData(const VDMatrixData& in, VDMatrixData& out, VDProgress* progress)
{
    const VDMatrix source(in);
    const VDMatrix result = TransformMatrix(source, progress);
    out.Assign(result);
}

void VDTrafo::ReadFromDB(const VDDataBase&)
{
}

void VDTrafo::WriteToDB(VDDataBase& db)
{
    // ClassName is virtual, so a derived transform is recorded under its own name. The parameters
    // are not stored here.
    db.SetString("Type", ClassName());
}

int VDTrafo::GetParam(int index) const
{
    if (index < 0 || index >= kParamCount)
        return -1;
    return params[index];
}

void VDTrafo::SetParam(int index, int value)
{
    if (index == -1)
        std::fill(params, params + kParamCount, value);
    else if (index >= 0 && index < kParamCount)
        params[index] = value;
}

bool VDTrafo::CanTransform8Bit() const
{
    return false;
}

void VDTrafo::TransformImage8(int width, int height, const unsigned char* src, unsigned char* dst,
                              int srcExtra, int dstExtra, VDProgress* progress)
{
    if (width < 1 || height < 1)
        return;
    // r serves as both look-ahead and interval between direction checks. With a shorter side below
    // 20 it is at most 1 and the image goes as a single run, which also keeps a zero r out of the
    // modulo in WalkImage: 300 by 15 gives 1, 300 by 40 gives 4.
    const int r = std::min(width, height) / 10;
    WalkImage<unsigned char>(
        width, height, src, dst, GetSrcChannels(), GetDstChannels(0), srcExtra, dstExtra, r, r <= 1, progress,
        [this](int count, const unsigned char* const* s, unsigned char* const* t, const int* ss,
               const int* ts, VDProgress* p) { TransformPixels8(count, s, t, ss, ts, p); });
}

void VDTrafo::TransformPixels8(int, const unsigned char* const*, unsigned char* const*, const int*,
                               const int*, VDProgress*)
{
    VDTHROW(VDUndefProc);
}

bool VDTrafo::CanTransform16Bit() const
{
    return false;
}

void VDTrafo::TransformImage16(int width, int height, const unsigned short* src, unsigned short* dst,
                               int srcExtra, int dstExtra, VDProgress* progress)
{
    // An empty image needs no run at all, not even an empty one.
    if (width < 1 || height < 1)
        return;
    const bool singleRun = width == 1 || height == 1;
    int r = std::min(width, height) / 10;
    // Small images are walked too, so r needs a floor: 60 by 80 gives 6 and is raised to 10. If a
    // side has 10 pixels or fewer, the look-ahead never happens and the walk goes by rows.
    if (r < 11)
        r = 10;
    WalkImage<unsigned short>(width, height, src, dst, GetSrcChannels(), GetDstChannels(0), srcExtra,
                              dstExtra, r, singleRun, progress,
                              [this](int count, const unsigned short* const* s, unsigned short* const* t,
                                     const int* ss, const int* ts, VDProgress* p)
                              { TransformPixels16(count, s, t, ss, ts, p); });
}

void VDTrafo::TransformPixels16(int, const unsigned short* const*, unsigned short* const*, const int*,
                                const int*, VDProgress*)
{
    VDTHROW(VDUndefProc);
}

VDVector VDTrafo::ConvertVector(const VDVector& source, VDObject**)
{
    return source;
}

int VDColorTypeTrafo::GetSrcChannels() const
{
    return VDColorSpaceChannels(GetSrcType());
}

int VDColorTypeTrafo::GetDstChannels(int fallback) const
{
    // A destination type of 0 names no colour space to count channels for, so the caller's
    // fallback decides.
    const int d = GetDstType(GetSrcType());
    return d != 0 ? VDColorSpaceChannels(d) : fallback;
}

bool VDColorTypeTrafo::AcceptsType(int) const
{
    return true;
}
