// The look over a profile before LittleCMS reads it: profiles that LittleCMS writes itself, of
// every table type, pass and open; a small profile whose tag declares more than it holds is
// refused, from memory and from a file, with the tag named, before LittleCMS allocates for it; so
// is one whose directory places a tag past the end of the file or of the size its header declares.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lcms2.h>

#include "../support/CpuTime.h"
#include "../support/TempFolder.h"
#include "HostileProfiles.h"
#include "IccTestProfiles.h"
#include "icc/IccProfileCheck.h"

namespace
{
// Takes over the handle: the profile is closed here, so callers can pass a freshly created one
// straight in and must not use it afterwards. The first save has no buffer and yields just the
// size; the second fills a vector of that size.
std::vector<uint8_t> Saved(cmsHPROFILE profile, double version)
{
    // Set before the size is asked for, because the version decides which tag types LittleCMS
    // writes: a description becomes 'desc' in version 2 and 'mluc' in version 4, and the two
    // differ in length.
    cmsSetProfileVersion(profile, version);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Returns the handle it was given, so that the call can be nested inside Saved. LittleCMS stores
// its own copies of what is written to a tag or added to a dictionary, which is why the texts and
// the dictionary can be freed here while the profile lives on.
cmsHPROFILE WithTextsAndDictionary(cmsHPROFILE profile)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 2);
    cmsMLUsetASCII(mlu, "en", "US", "A profile");
    cmsMLUsetASCII(mlu, "de", "DE", "Ein Profil");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsWriteTag(profile, cmsSigCopyrightTag, mlu);
    cmsHANDLE dict = cmsDictAlloc(nullptr);
    // The same two-language text serves as both the display name and the display value, so the
    // dictionary carries localised texts besides its plain name and value.
    cmsDictAddEntry(dict, L"Name", L"Value", mlu, mlu);
    cmsWriteTag(profile, cmsSigMetaTag, dict);
    cmsDictFree(dict);
    cmsMLUfree(mlu);
    return profile;
}

// A device link through two profiles, which carries the profile sequence and its ids.
cmsHPROFILE Link()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Without cmsFLAGS_KEEP_SEQUENCE the transform would not remember its source profiles, and the
    // link made from it would lack the sequence tags this case is meant to cover.
    cmsHTRANSFORM transform =
        cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, cmsFLAGS_KEEP_SEQUENCE);
    cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    return link;
}

// A profile with floating-point tables: segmented curves, a matrix and a table.
cmsHPROFILE FloatTables()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsCurveSegment segments[2] = {};
    // The two segments meet at 0 and reach out to 1e22 on either side, which LittleCMS treats as
    // unbounded. Type 6 is a formula segment whose first parameter is the exponent; the other
    // parameters stay zero from the initialiser.
    segments[0].x0 = -1e22f;
    segments[0].x1 = 0;
    segments[0].Type = 6;
    segments[0].Params[0] = 1;
    segments[1].x0 = 0;
    segments[1].x1 = 1e22f;
    segments[1].Type = 6;
    segments[1].Params[0] = 2.2;
    cmsToneCurve* curve = cmsBuildSegmentedToneCurve(nullptr, 2, segments);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    // The stage copies the curves, so one curve can stand for all three channels and is freed
    // once, after the pipeline.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, curves));
    // Five grid points on three axes give 125 nodes, with three outputs 375 floats; with no table
    // passed they stay zero, as the test needs the layout and not the colours.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLutFloat(nullptr, 5, 3, 3, nullptr));
    cmsWriteTag(profile, cmsSigDToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsFreeToneCurve(curve);
    return profile;
}

// One well-formed profile: what is a string literal that names it in failure output, bytes the
// complete file.
struct Valid
{
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<Valid> ValidProfiles()
{
    std::vector<Valid> profiles;
    for (double version : {2.1, 4.3})
    {
        cmsUInt16Number values[256];
        // Squares make a rising curve that fits 16 bits: the last entry is 255 * 255 = 65025.
        for (int i = 0; i < 256; ++i)
            values[i] = cmsUInt16Number(i * i);
        cmsToneCurve* points = cmsBuildTabulatedToneCurve16(nullptr, 256, values);
        profiles.push_back({"sRGB", Saved(WithTextsAndDictionary(cmsCreate_sRGBProfile()), version)});
        profiles.push_back({"grey, table curve", Saved(cmsCreateGrayProfile(cmsD50_xyY(), points), version)});
        profiles.push_back({"Lab", Saved(cmsCreateLab4Profile(nullptr), version)});
        // LittleCMS writes this one only as version 2 (its table is version 2's 'mft2').
        if (version < 4)
            profiles.push_back({"abstract with a table",
                                Saved(cmsCreateBCHSWabstractProfile(17, 0.9, 1.1, 10, 1.1, 0, 0), version)});
        profiles.push_back(
            {"ink limiting link", Saved(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 280), version)});
        profiles.push_back({"device link with its sequence", Saved(Link(), version)});
        cmsFreeToneCurve(points);
    }
    // Added outside the version loop, since the floating-point DToB0 tag belongs to version 4.
    profiles.push_back({"floating-point tables", Saved(FloatTables(), 4.3)});
    return profiles;
}

// The stream is a temporary that is destroyed at the end of its statement, so the file is flushed
// and closed before the path is returned and a reader sees all of it. An existing file of that
// name is overwritten, which lets the loops reuse one name.
std::string WriteTo(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}
} // namespace

TEST(IccProfileCheck, ProfilesLittleCmsWritesPassAndOpen)
{
    TempFolder folder;
    for (const Valid& valid : ValidProfiles())
    {
        SCOPED_TRACE(valid.what);
        // 132 bytes are the 128-byte header and the 4-byte tag count, so anything longer has at
        // least the start of a directory. An empty result from a failed save stops here too.
        ASSERT_GT(valid.bytes.size(), 132u);
        EXPECT_EQ(IccProfileProblem(valid.bytes.data(), valid.bytes.size()), "");
        // Starts non-empty so that the check below proves a successful open clears the string.
        std::string problem = "unset";
        cmsHPROFILE profile = OpenCheckedProfile(nullptr, valid.bytes.data(), valid.bytes.size(), &problem);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(problem, "");
        EXPECT_GT(cmsGetTagCount(profile), 2);
        cmsCloseProfile(profile);
        profile = OpenCheckedProfile(nullptr, WriteTo(folder.File("valid.icc"), valid.bytes).c_str());
        EXPECT_NE(profile, nullptr);
        if (profile)
            cmsCloseProfile(profile);
    }
}

TEST(IccProfileCheck, ACountTheTagCannotHoldRefusesTheProfileBeforeLittleCmsAllocates)
{
    TempFolder folder;
    std::vector<hostile::Case> cases = hostile::Cases();
    for (hostile::Case& edge : hostile::EdgeCases())
        cases.push_back(std::move(edge));
    for (const hostile::Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = hostile::Profile({{c.tag, c.bytes}});
        ASSERT_LT(bytes.size(), 400u);
        std::string tag(c.tag);
        // Tag signatures are padded with a space to four characters, while the message gives the
        // name without it: "abc " is expected as 'abc'.
        if (tag.back() == ' ')
            tag.pop_back();
        // Started before the first check, so the one-second limit further down covers the direct
        // check and both opens together.
        const std::chrono::nanoseconds start = tavik_test::ThreadCpuTime();
        const std::string problem = IccProfileProblem(bytes.data(), bytes.size());
        EXPECT_EQ(problem, "its '" + tag + "' tag declares more data than the profile holds");

        std::string fromMemory, fromFile;
        EXPECT_EQ(OpenCheckedProfile(nullptr, bytes.data(), bytes.size(), &fromMemory), nullptr);
        EXPECT_EQ(fromMemory, problem);
        EXPECT_EQ(OpenCheckedProfile(nullptr, WriteTo(folder.File("hostile.icc"), bytes).c_str(), &fromFile),
                  nullptr);
        EXPECT_EQ(fromFile, problem);
        // The work of the checks, however busy the machine is.
        EXPECT_LT(tavik_test::ThreadCpuTime() - start, std::chrono::seconds(1));

        // Readers of one other tag still get the profile.
        cmsHPROFILE other =
            OpenCheckedProfile(nullptr, bytes.data(), bytes.size(), nullptr, hostile::Signature("wtpt"));
        EXPECT_NE(other, nullptr);
        if (other)
            cmsCloseProfile(other);
    }
}

TEST(IccProfileCheck, ATagReachingPastTheEndOfTheFileOrTheDeclaredSizeRefusesTheProfile)
{
    TempFolder folder;
    std::vector<icctest::DamagedProfile> cases = icctest::TagsPastTheEnd();
    const std::vector<uint8_t> srgb = icctest::SRGBBytes();
    ASSERT_GT(srgb.size(), 132u);
    // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits: inside the file.
    cases.push_back({"rTRC whose end wraps in 32 bits", "rTRC", srgb});
    // False would mean that the profile has no rTRC entry and the case was left undamaged.
    ASSERT_TRUE(icctest::SetTagEntry(cases.back().bytes, "rTRC", 0xFFFFFFF0u, 0x20));
    // The file is whole, but its header declares it 4 bytes shorter: the last tag passes that end.
    {
        std::vector<uint8_t> cut = srgb;
        uint32_t lastEnd = 0;
        std::string last;
        const uint32_t count =
            uint32_t(cut[128]) << 24 | uint32_t(cut[129]) << 16 | uint32_t(cut[130]) << 8 | cut[131];
        for (uint32_t i = 0; i < count; ++i)
        {
            // Directory entries follow the tag count at byte 132 and take 12 bytes: signature,
            // offset and size, four bytes each and big-endian. Entry 2, for example, starts at
            // byte 156.
            const uint8_t* e = &cut[132 + 12 * size_t(i)];
            const uint32_t end = (uint32_t(e[4]) << 24 | uint32_t(e[5]) << 16 | uint32_t(e[6]) << 8 | e[7]) +
                                 (uint32_t(e[8]) << 24 | uint32_t(e[9]) << 16 | uint32_t(e[10]) << 8 | e[11]);
            // Several entries may share one block of data. The strict comparison keeps the first
            // of those that end last, and that is the tag the refusal is expected to name.
            if (end > lastEnd)
                lastEnd = end, last.assign(reinterpret_cast<const char*>(e), 4);
        }
        // Makes the declared size exactly 4 bytes less than the file. It also stops an empty
        // directory, where lastEnd would still be 0 and the subtraction below would wrap.
        ASSERT_EQ(lastEnd, cut.size()) << "the test profile ends with its last tag";
        // The header's first four bytes hold the profile size, high byte first. A lastEnd of 3144
        // would be stored as 3140, the bytes 00 00 0C 44, while the vector keeps its full length.
        for (int i = 0; i < 4; ++i)
            cut[size_t(i)] = uint8_t((lastEnd - 4) >> (24 - 8 * i));
        cases.push_back({"the header's size 4 bytes short of the last tag", last, cut});
    }
    // The baseline: the same bytes pass before the edits, so the refusals below come from the
    // changed fields.
    EXPECT_EQ(IccProfileProblem(srgb.data(), srgb.size()), "") << "the intact profile";
    for (const icctest::DamagedProfile& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string reason = "its '" + c.tag + "' tag reaches past the end of the profile";
        EXPECT_EQ(IccProfileProblem(c.bytes.data(), c.bytes.size()), reason);
        std::string fromMemory, fromFile;
        EXPECT_EQ(OpenCheckedProfile(nullptr, c.bytes.data(), c.bytes.size(), &fromMemory), nullptr);
        EXPECT_EQ(fromMemory, reason);
        EXPECT_EQ(
            OpenCheckedProfile(nullptr, WriteTo(folder.File("damaged.icc"), c.bytes).c_str(), &fromFile),
            nullptr);
        EXPECT_EQ(fromFile, reason);
        // A reader of one intact tag still gets the profile.
        cmsHPROFILE other =
            OpenCheckedProfile(nullptr, c.bytes.data(), c.bytes.size(), nullptr, hostile::Signature("wtpt"));
        EXPECT_NE(other, nullptr);
        if (other)
            cmsCloseProfile(other);
    }
}

TEST(IccProfileCheck, OnlyRegularFilesAreOpened)
{
    TempFolder folder;
    std::string problem;
    EXPECT_EQ(OpenCheckedProfile(nullptr, folder.File(".").c_str(), &problem), nullptr);
    EXPECT_NE(problem.find("no regular file"), std::string::npos);
    // For a missing file just the null result is checked, not the wording of the problem.
    EXPECT_EQ(OpenCheckedProfile(nullptr, folder.File("missing.icc").c_str(), &problem), nullptr);
}
