/*
 * Exercises the base classes that apply a colour transform to single vectors, matrices and
 * interleaved images. CountingTrafo stands in for a per-colour conversion and shows how many
 * columns of a matrix are really converted. RunTrafo stands in for a per-run pixel operation: the
 * image walk calls it with channel pointers and steps, and it logs the shape of each run.
 * MakeImage and ExpectEveryPixelOnce frame those walks, the first preparing the buffers and the
 * second proving that the runs covered the image without gaps or overlaps. Both test classes keep
 * their counters between calls, so a test that transforms twice resets them first or compares the
 * total.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VDColorSpace.h"
#include "VDDataBase.h"
#include "VDError.h"
#include "VDTrafo.h"
#include "../support/ErrorCode.h"
#include "ColourTestSupport.h"

namespace
{
const int kLab = VDMakeSignature("Lab ");
const int kRGB = VDMakeSignature("RGB ");

// Doubles every value and counts its conversions.
class CountingTrafo : public VDColorTypeTrafo
{
public:
    int conversions = 0;
    int dstType = kRGB;
    int resultCount = -1; // -1: as the source

    int GetSrcType() const override { return kLab; }
    int GetDstType(int) const override { return dstType; }
    VDVector ConvertVector(const VDVector& source, VDObject**) override
    {
        ++conversions;
        VDVector r(source, 2.0);
        r.SetType(dstType);
        // The first conversion keeps the source count and later ones return resultCount values.
        // This makes two columns of one matrix disagree in length.
        if (resultCount >= 0)
            r.Resize(conversions > 1 ? resultCount : source.GetCount());
        return r;
    }
};

// Implements the per-run operations: records each run and adds 1 to every
// destination sample it reaches, so a pixel written twice shows.
class RunTrafo : public VDTrafo
{
public:
    struct Run
    {
        // Steps are counted in samples, not bytes, from one pixel of the run to the next.
        int count, srcStep, dstStep;
    };
    std::vector<Run> runs;
    int srcChannels = 3, dstChannels = 2;

    int GetSrcChannels() const override { return srcChannels; }
    int GetDstChannels(int) const override { return dstChannels; }
    bool CanTransform8Bit() const override { return true; }
    bool CanTransform16Bit() const override { return true; }

    void TransformPixels8(int count, const unsigned char* const* src, unsigned char* const* dst,
                          const int* srcStep, const int* dstStep, VDProgress*) override
    {
        Walk(count, src, dst, srcStep, dstStep);
    }
    void TransformPixels16(int count, const unsigned short* const* src, unsigned short* const* dst,
                           const int* srcStep, const int* dstStep, VDProgress*) override
    {
        Walk(count, src, dst, srcStep, dstStep);
    }

private:
    template <class T>
    void Walk(int count, const T* const* src, T* const* dst, const int* srcStep, const int* dstStep)
    {
        // The steps of channel 0 represent the whole run. With no channels there is no entry to
        // read, so 0 is recorded.
        runs.push_back({count, srcChannels ? srcStep[0] : 0, dstChannels ? dstStep[0] : 0});
        // The sum goes onto what is already in the destination. From 0, a source of 9 gives 10
        // after one visit and 20 after two. The source channel wraps around when the destination
        // has more channels than the source. The offsets are widened to ptrdiff_t before the
        // multiplication so that a long column step cannot overflow an int.
        for (int p = 0; p < count; ++p)
            for (int k = 0; k < dstChannels; ++k)
                dst[k][static_cast<ptrdiff_t>(p) * dstStep[k]] += static_cast<T>(
                    1 + src[k % srcChannels][static_cast<ptrdiff_t>(p) * srcStep[k % srcChannels]]);
    }
};

struct Image
{
    // The extras are samples per pixel that follow the colour channels in the interleaved buffers.
    int width, height, srcExtra, dstExtra;
    std::vector<unsigned char> src, dst;
};

// Every destination sample equals its source sample + 1 and the extra
// samples stay untouched: each pixel was reached exactly once.
void ExpectEveryPixelOnce(const RunTrafo& t, const Image& img)
{
    // sp and dp are the samples per pixel in source and destination, extras included.
    const int sp = t.srcChannels + img.srcExtra, dp = t.dstChannels + img.dstExtra;
    for (int p = 0; p < img.width * img.height; ++p)
    {
        for (int k = 0; k < t.dstChannels; ++k)
            ASSERT_EQ(
                img.dst[static_cast<size_t>(p) * dp + k],
                static_cast<unsigned char>(img.src[static_cast<size_t>(p) * sp + k % t.srcChannels] + 1))
                << "pixel " << p << " channel " << k;
        // MakeImage put 0xEE into these samples, so a changed value means the walk wrote past the
        // colour channels.
        for (int k = t.dstChannels; k < dp; ++k)
            ASSERT_EQ(img.dst[static_cast<size_t>(p) * dp + k], 0xEE);
    }
}

Image MakeImage(int width, int height, int srcChannels, int srcExtra, int dstChannels, int dstExtra,
                const std::function<unsigned char(int x, int y, int k)>& sample)
{
    Image img{width, height, srcExtra, dstExtra, {}, {}};
    const int sp = srcChannels + srcExtra, dp = dstChannels + dstExtra;
    img.src.assign(static_cast<size_t>(width) * height * sp, 0);
    // The colour channels must start at 0 because RunTrafo adds to them instead of overwriting.
    img.dst.assign(static_cast<size_t>(width) * height * dp, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The source extras get sample values as well, so reading one by mistake as a colour
            // channel changes the result.
            for (int k = 0; k < sp; ++k)
                img.src[(static_cast<size_t>(y) * width + x) * sp + k] = sample(x, y, k);
            for (int k = dstChannels; k < dp; ++k)
                img.dst[(static_cast<size_t>(y) * width + x) * dp + k] = 0xEE;
        }
    return img;
}
} // namespace

TEST(VDTrafoTest, Parameters)
{
    VDTrafo t;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.GetParam(i), -1);
    // Index -1 writes all seven parameters at once. It has this meaning for writing alone: reading
    // index -1 below gives the default -1, not 5.
    t.SetParam(-1, 5);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.GetParam(i), 5);
    // Indices outside -1 to 6 are ignored without an error, and the loop values stay at 5.
    t.SetParam(7, 9);
    t.SetParam(-2, 9);
    EXPECT_EQ(t.GetParam(7), -1);
    EXPECT_EQ(t.GetParam(-1), -1);
    t.SetParam(3, 8);
    EXPECT_EQ(t.GetParam(3), 8);
    EXPECT_EQ(t.GetParam(2), 5);
}

TEST(VDTrafoTest, PlainTransformIsTheIdentity)
{
    // Created with new because the reference count ends its life: it starts at 1, and the last
    // Release below brings it to 0, after which t is not used.
    VDTrafo* t = new VDTrafo;
    EXPECT_EQ(t->GetVersion(), 1);
    EXPECT_EQ(t->GetSrcChannels(), 0);
    EXPECT_EQ(t->GetDstChannels(4), 4);
    EXPECT_EQ(t->GetDstType(kLab), kLab);
    EXPECT_FALSE(t->AcceptsType(kLab));
    EXPECT_FALSE(t->CanTransform8Bit());
    EXPECT_STREQ(t->ClassName(), "VDTrafo");
    EXPECT_EQ(t->Cast("VDTrafo"), t);
    EXPECT_EQ(t->Cast("VDObject"), t);
    EXPECT_EQ(t->Cast("VDTrafoX"), nullptr);

    const VDVector source(3, kLab, 50, 10, -20);
    const VDVector r = t->Transform(source);
    EXPECT_EQ(r.GetType(), kLab);
    // The inequality of vectors ignores the signature, so the type needs its own check.
    EXPECT_FALSE(r != source);

    VDVector out;
    t->TransformData(source, out);
    EXPECT_FALSE(out != source);
    EXPECT_EQ(out.GetType(), kLab);

    VDMatrix m(3, 2, kLab);
    m.Fill(4);
    VDMatrix mo;
    t->TransformMatrixData(m, mo, nullptr);
    EXPECT_EQ(mo, m);
    EXPECT_EQ(mo.GetType(), kLab);

    EXPECT_EQ(t->AddRef(), 2);
    EXPECT_EQ(t->Release(), 1);
    EXPECT_EQ(t->Release(), 0);
}

TEST(VDTrafoTest, ColourTypeChannelsFollowTheSignatures)
{
    CountingTrafo t;
    EXPECT_EQ(t.GetSrcChannels(), 3);
    EXPECT_EQ(t.GetDstChannels(5), 3);
    // A destination type of 0 names no channel count, so the count passed in is used. With RGB or
    // CMYK set, the 5 has no influence.
    t.dstType = 0;
    EXPECT_EQ(t.GetDstChannels(5), 5);
    t.dstType = VDMakeSignature("CMYK");
    EXPECT_EQ(t.GetDstChannels(5), 4);
    EXPECT_TRUE(t.AcceptsType(0));
}

TEST(VDTrafoTest, MatrixCacheConvertsARepeatedColumnOnce)
{
    CountingTrafo t;
    VDMatrix m(3, 4, kLab);
    for (int j = 0; j < 4; ++j)
        m.SetColumn(j, VDVector(3, 0, 50, 10, 20));
    const VDMatrix r = t.TransformMatrix(m, nullptr);
    // The four columns are equal, so the result of the first serves the other three. Row 1 holds
    // 10 doubled, 20.
    EXPECT_EQ(t.conversions, 1);
    EXPECT_EQ(r.GetType(), kRGB);
    ASSERT_EQ(r.GetRowCount(), 3);
    ASSERT_EQ(r.GetColumnCount(), 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(r.Get(1, j), 20);

    // Only neighbours count: A A B A converts three times.
    t.conversions = 0;
    m.SetColumn(2, VDVector(3, 0, 1, 2, 3));
    const VDMatrix r2 = t.TransformMatrix(m, nullptr);
    EXPECT_EQ(t.conversions, 3);
    EXPECT_EQ(r2.Get(0, 2), 2);
    EXPECT_EQ(r2.Get(0, 3), 100);
}

TEST(VDTrafoTest, MatrixEdges)
{
    CountingTrafo t;
    // Without a column there is no converted result, and the matrix comes back as 0 by 0 instead
    // of 3 by 0. It still carries the destination type.
    const VDMatrix empty = t.TransformMatrix(VDMatrix(3, 0, kLab), nullptr);
    EXPECT_EQ(empty.GetRowCount(), 0);
    EXPECT_EQ(empty.GetColumnCount(), 0);
    EXPECT_EQ(empty.GetType(), kRGB);
    EXPECT_EQ(t.conversions, 0);

    // A later column result with another count than the first.
    t.resultCount = 2;
    VDMatrix m(3, 2, kLab);
    // The second column must differ from the first. If they were equal the cached result would be
    // reused, and the shorter one would never be produced.
    m.At(0, 1) = 1;
    EXPECT_EQ(ErrorCode([&] { t.TransformMatrix(m, nullptr); }), VDIndexError);
}

TEST(VDTrafoTest, WritesItsClassNameAsType)
{
    VDTrafo t;
    VDDataBase* db = new VDDataBase();
    t.WriteToDB(*db);
    EXPECT_EQ(std::string(db->FindString("Type").c_str()), "VDTrafo");
    // Nothing is compared afterwards: reading back what was just written has to pass without an
    // error.
    t.ReadFromDB(*db);
    db->Release();
}

TEST(VDTrafoTest, BaseImageRunsAreNotImplemented)
{
    VDTrafo t;
    // A plain transform has no colour channels, so with one extra sample a pixel takes one sample
    // and 20 * 20 pixels fill the 400.
    unsigned char src[400] = {0}, dst[400] = {0};
    EXPECT_EQ(ErrorCode([&] { t.TransformImage8(20, 20, src, dst, 1, 1, nullptr); }), VDUndefProc);
    unsigned short s16[400] = {0}, d16[400] = {0};
    EXPECT_EQ(ErrorCode([&] { t.TransformImage16(20, 20, s16, d16, 1, 1, nullptr); }), VDUndefProc);
    // Empty images make no run at all.
    t.TransformImage8(0, 10, src, dst, 0, 0, nullptr);
    t.TransformImage16(0, 10, s16, d16, 0, 0, nullptr);
    t.TransformImage16(1, 0, s16, d16, 0, 0, nullptr);
}

TEST(VDTrafoTest, SmallImagesAreOneRun)
{
    RunTrafo t;
    // The mask keeps samples at 127 or below, so adding 1 does not wrap.
    Image img = MakeImage(10, 10, 3, 1, 2, 1, [](int x, int y, int k) { return (x * 7 + y * 3 + k) & 0x7F; });
    t.TransformImage8(10, 10, img.src.data(), img.dst.data(), 1, 1, nullptr);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].count, 100);
    // Three channels and one extra give a source step of 4, two channels and one extra a
    // destination step of 3.
    EXPECT_EQ(t.runs[0].srcStep, 4);
    EXPECT_EQ(t.runs[0].dstStep, 3);
    ExpectEveryPixelOnce(t, img);

    t.runs.clear();
    t.TransformImage8(0, 10, img.src.data(), img.dst.data(), 1, 1, nullptr);
    EXPECT_TRUE(t.runs.empty());
}

// The walk follows the direction of repeated pixels: an image of uniform rows
// goes row by row, one of uniform columns column by column, and each run then
// covers one block of equal pixels.
TEST(VDTrafoTest, ImageWalkIsOneRunPerContiguousBlock)
{
    struct Case
    {
        const char* name;
        bool uniformRows;
    } cases[] = {{"uniform rows", true}, {"uniform columns", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunTrafo t;
        const int w = 40, h = 30;
        Image img = MakeImage(w, h, 3, 0, 2, 2,
                              [&](int x, int y, int k)
                              { return static_cast<unsigned char>((c.uniformRows ? y * 5 : x * 3) + k); });
        t.TransformImage8(w, h, img.src.data(), img.dst.data(), 0, 2, nullptr);
        ExpectEveryPixelOnce(t, img);
        // Uniform rows give 30 runs of 40 pixels with source step 3. Uniform columns give 40 runs
        // of 30 pixels, whose source step is a whole line, 3 * 40 = 120.
        ASSERT_EQ(t.runs.size(), static_cast<size_t>(c.uniformRows ? h : w));
        for (const RunTrafo::Run& run : t.runs)
        {
            EXPECT_EQ(run.count, c.uniformRows ? w : h);
            EXPECT_EQ(run.srcStep, c.uniformRows ? 3 : 3 * w);
            EXPECT_EQ(run.dstStep, c.uniformRows ? 4 : 4 * w);
        }
    }
}

TEST(VDTrafoTest, ImageWalkSwitchesDirectionAsTheImageChanges)
{
    // Left half uniform columns, right half uniform rows.
    RunTrafo t;
    // Neighbours are equal downwards for x below 30 and sideways from there on, so neither
    // direction suits the whole image.
    const int w = 60, h = 50;
    Image img = MakeImage(w, h, 3, 1, 2, 0,
                          [&](int x, int y, int k)
                          { return static_cast<unsigned char>(x < 30 ? x + k : 100 + y + k); });
    t.TransformImage8(w, h, img.src.data(), img.dst.data(), 1, 0, nullptr);
    ExpectEveryPixelOnce(t, img);
    ASSERT_FALSE(t.runs.empty());
    EXPECT_EQ(t.runs[0].count, h); // starts with columns
    bool sawRow = false;
    // Source step 4 means the run moves along a row. Along a column it would be 4 * 60 = 240.
    for (const RunTrafo::Run& run : t.runs)
        sawRow = sawRow || run.srcStep == 4;
    EXPECT_TRUE(sawRow);
}

TEST(VDTrafoTest, SixteenBitWalk)
{
    RunTrafo t;
    t.srcChannels = 1;
    t.dstChannels = 1;
    std::vector<unsigned short> src(400), dst(400, 0);
    for (int i = 0; i < 400; ++i)
        src[i] = static_cast<unsigned short>(i % 20 + 1000); // uniform columns
    t.TransformImage16(20, 20, src.data(), dst.data(), 0, 0, nullptr);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(dst[i], src[i] + 1) << i;
    // r = 10: the first choice already goes by columns.
    EXPECT_EQ(t.runs.size(), 20u);
    EXPECT_EQ(t.runs[0].count, 20);
    EXPECT_EQ(t.runs[0].srcStep, 20);

    t.runs.clear();
    // The second walk adds to the same buffer, so the sums of the first have to be cleared.
    std::fill(dst.begin(), dst.end(), 0);
    t.TransformImage16(1, 17, src.data(), dst.data(), 0, 0, nullptr);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].count, 17);
}

TEST(VDTrafoTest, ImageProgressStartsAtZero)
{
    RunTrafo t;
    RecordingProgress progress;
    Image img =
        MakeImage(30, 30, 3, 0, 2, 0, [](int x, int y, int) { return static_cast<unsigned char>(x ^ y); });
    t.TransformImage8(30, 30, img.src.data(), img.dst.data(), 0, 0, &progress);
    ASSERT_EQ(progress.reports.size(), 1u); // 900 pixels: below one report interval
    EXPECT_EQ(progress.reports[0], 0.0);

    RecordingProgress matrixProgress;
    CountingTrafo c;
    c.TransformMatrix(VDMatrix(3, 3, kLab), &matrixProgress);
    ASSERT_FALSE(matrixProgress.reports.empty());
    // A matrix ends its reports with 1.0, while the image above made a single report at the start.
    EXPECT_EQ(matrixProgress.reports.back(), 1.0);
}

TEST(VDTrafoTest, BadImageArguments)
{
    RunTrafo t;
    unsigned char buf[16] = {0};
    EXPECT_EQ(ErrorCode([&] { t.TransformImage8(2, 2, nullptr, buf, 0, 0, nullptr); }), VDArgErr);
    // A negative count of extra samples is refused as an argument error, just like a missing
    // buffer.
    EXPECT_EQ(ErrorCode([&] { t.TransformImage8(2, 2, buf, buf, -1, 0, nullptr); }), VDArgErr);
}
