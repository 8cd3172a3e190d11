// One size rule for a profile on every way it comes in: a profile larger than the old limit but
// within the program's is listed by the walk, opened and shown by the viewer; a larger file is
// read nowhere, and each way says why where the user asked: the list's footer and the status line
// for the walk, a box for a file opened or dropped on a viewer.
#include "ProfileStoreTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include "IccTestProfiles.h"
#include "icc/IccHeader.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// The test sRGB profile made size bytes long by a private data tag (quickly: one write).
bool WriteProfileOfSize(const std::string& path, size_t size)
{
    const std::vector<uint8_t> small = icctest::SRGBBytes();
    if (small.empty() || size < small.size() + 4096)
        return false;
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    icctest::SetDescription(profile, "Test sRGB");
    // A dataType: its signature, four reserved bytes, the flag of binary data, then the data.
    std::vector<uint8_t> tag(size - small.size() - 12, 0);
    std::memcpy(tag.data(), "data", 4);
    tag[11] = 1;
    const bool written = cmsWriteRawTag(profile, cmsTagSignature(IccSignature('t', 'v', 'k', 'b')),
                                        tag.data(), cmsUInt32Number(tag.size()));
    return icctest::Save(profile, path) && written;
}

// A file that claims to be a profile of size bytes: a header, and a hole up to its size.
bool WriteSparseClaim(const std::string& path, uint64_t size)
{
    uint8_t header[132] = {};
    const auto put32 = [&](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            header[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    put32(0, uint32_t(size));
    put32(8, 0x04300000);
    std::memcpy(header + 12, "mntrRGB XYZ ", 12);
    std::memcpy(header + 36, "acsp", 4);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool made =
        ::write(fd, header, sizeof header) == ssize_t(sizeof header) && ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return made;
}

class ProfileSizeRuleTest : public ProfileFolderTest
{
protected:
    // The last text of the list's footer and of the status line in sent.
    static std::string Footer(const std::vector<Received>& sent)
    {
        std::string text;
        for (const Received& m : WithCode(sent, MsgProfileMgrCounts))
            if (m.value == 3)
                text = m.text;
        return text;
    }
    static std::string Status(const std::vector<Received>& sent)
    {
        std::string text;
        for (const Received& m : WithCode(sent, MsgBatchStatusText))
            text = m.text;
        return text;
    }
    // Idle ticks until a list is sent whose footer says footer; the footer last said.
    static std::string TickUntilFooter(const std::string& footer)
    {
        std::string said = "(no list sent)";
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (said != footer && std::chrono::steady_clock::now() < hang)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::vector<Received> tick = Send(MsgIdle);
            if (!WithCode(tick, MsgProfileMgrCounts).empty())
                said = Footer(tick);
        }
        return said;
    }
};

TEST_F(ProfileSizeRuleTest, AProfileIsTakenOrRefusedWithItsReasonOnEveryWay)
{
    const size_t large = 75 * 1000 * 1000; // above the old limit of 64 MB, as real profiles are
    const uint64_t huge = kIccLargestProfile + (uint64_t(44) << 20);
    const std::string tooLarge = "is too large for a profile: " + IccSizeText(huge) + ", more than the " +
                                 IccSizeText(kIccLargestProfile) + " this program reads";
    const struct
    {
        const char* what;
        const char* name;
        std::function<bool(const std::string&)> write;
        bool taken;
    } cases[] = {
        {"a real profile of 75 MB", "large.icc",
         [&](const std::string& path) { return WriteProfileOfSize(path, large); }, true},
        {"a file claiming 300 MB", "huge.icc",
         [&](const std::string& path) { return WriteSparseClaim(path, huge); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path folder = root / c.name;
        fs::create_directories(folder);
        ::setenv("TAVIK_PROFILE_DIRS", folder.c_str(), 1);
        ASSERT_TRUE(icctest::WriteSRGB((folder / "srgb.icc").string()));
        const std::string path = (folder / c.name).string();
        ASSERT_TRUE(c.write(path));
        const uint64_t size = uint64_t(fs::file_size(path));
        if (c.taken)
            ASSERT_GT(size, uint64_t(64) << 20);
        else
            ASSERT_EQ(size, huge);
        Restart();

        // The walk: listed, or named in the footer and on the status line.
        const int64_t manager = WithCode(Send(MsgProfileMgrCreate), MsgProfileMgrCreate).at(0).value;
        std::vector<Received> sent = TickUntilWalked(20);
        const std::string said = "1 file too large for a profile (over " + IccSizeText(kIccLargestProfile) +
                                 ") was not read: " + path;
        if (c.taken)
        {
            EXPECT_EQ(Rows(sent), (std::vector<std::string>{c.name, "srgb.icc"}));
            EXPECT_EQ(Footer(sent), "");
            EXPECT_EQ(Status(sent), "");
        }
        else
        {
            EXPECT_EQ(Rows(sent), std::vector<std::string>{"srgb.icc"});
            EXPECT_EQ(Footer(sent), said);
            EXPECT_EQ(Status(sent), said);
        }

        // Opened by name, as from the command line: selected, or a box with the reason.
        sent = OpenProfileFile(path);
        for (const Received& m : Send(MsgIdle))
            sent.push_back(m);
        const std::vector<Received> boxes = WithCode(sent, MsgUIError);
        if (c.taken)
        {
            EXPECT_TRUE(boxes.empty()) << boxes.at(0).text;
            ASSERT_FALSE(WithCode(sent, MsgProfileMgrSelection).empty());
            EXPECT_EQ(WithCode(sent, MsgProfileMgrSelection).back().value, 0) << "large.icc, the first row";
        }
        else
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "\"huge.icc\" was not opened: the file " + tooLarge + ".");
        }

        // The viewer: on its row, or the file dropped on a viewer open on another profile.
        if (c.taken)
        {
            sent = TickUntilSent(Send(MsgICCViewOpen, manager, 0, " 0"), MsgICCViewOpen);
            const std::vector<Received> opened = WithCode(sent, MsgICCViewOpen);
            ASSERT_EQ(opened.size(), 1u);
            const int64_t viewer = opened[0].value;
            EXPECT_EQ(WithCode(sent, MsgSetTitle, viewer).at(0).text, "ICC Profile - large.icc");
            const std::vector<Received> notes = WithCode(sent, MsgICCViewInfoText, viewer);
            ASSERT_FALSE(notes.empty());
            EXPECT_NE(notes.back().text.find(std::to_string(size) + " bytes"), std::string::npos)
                << notes.back().text;
            EXPECT_TRUE(WithCode(sent, MsgUIError).empty());
        }
        else
        {
            const std::vector<Received> opened = WithCode(
                TickUntilSent(Send(MsgICCViewOpen, manager, 0, " 0"), MsgICCViewOpen), MsgICCViewOpen);
            ASSERT_EQ(opened.size(), 1u);
            sent = TickUntilSent(Send(MsgOpenFile, opened[0].value, 0, path.c_str()), MsgUIError);
            EXPECT_TRUE(WithCode(sent, MsgICCViewOpen).empty());
            ASSERT_EQ(WithCode(sent, MsgUIError).size(), 1u);
            EXPECT_EQ(WithCode(sent, MsgUIError)[0].text,
                      "The ICC viewer could not open \"huge.icc\": the file " + tooLarge + ".");
        }
        Stop();
    }
}

TEST_F(ProfileSizeRuleTest, AFileTooLargeAddedToAWatchedFolderIsSaidUntilItGoes)
{
    ASSERT_TRUE(icctest::WriteSRGB((profiles / "srgb.icc").string()));
    Start();
    Send(MsgProfileMgrCreate);
    ASSERT_EQ(TickUntilFooter(""), "");
    const std::string path = (profiles / "huge.icc").string();
    ASSERT_TRUE(WriteSparseClaim(path, kIccLargestProfile + 1));
    const std::string said =
        "1 file too large for a profile (over " + IccSizeText(kIccLargestProfile) + ") was not read: " + path;
    EXPECT_EQ(TickUntilFooter(said), said);
    fs::remove(path);
    EXPECT_EQ(TickUntilFooter(""), "");
}

} // namespace
