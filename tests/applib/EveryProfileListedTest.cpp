// The lists of the device-link, ink-saving and optimiser objects offer every profile of their kind
// that the folders hold: with more of a kind than a screenful, the last by name (the one a user
// types to find) is listed and can be chosen, by its entry and by its file.
#include "AppLibTestSupport.h"

#include <lcms2.h>

#include "IccTestProfiles.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
const int64_t kRgb = 0x52474220, kCmyk = 0x434D594B;
// Of each kind: more than a list of a couple of hundred entries holds.
constexpr int kPerKind = 201;

// The lines of a list the library sent as one text (list operation -5).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int64_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : int64_t(found - lines.begin());
}

class EveryProfileListedTest : public ProfileFolderTest
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        const fs::path made = root / "made";
        fs::create_directories(made);
        ASSERT_TRUE(icctest::WriteDisplay((made / "rgb.icc").string(), "RGB", 2.2));
        ASSERT_TRUE(icctest::WriteCMYKPrinter((made / "cmyk.icc").string(), false));
        ASSERT_TRUE(icctest::WriteDeviceLink((made / "link.icc").string()));
        const struct
        {
            const char* kind;
            const char* last;
        } kKinds[] = {{"rgb", "Zulu last RGB"}, {"cmyk", "Zulu last CMYK"}, {"link", "Zulu last link"}};
        for (const auto& kind : kKinds)
            ASSERT_TRUE(icctest::WriteNumberedCopies((made / (std::string(kind.kind) + ".icc")).string(),
                                                     profiles.string(), kind.kind, kPerKind, kind.last));
        Start();
    }

    std::string Path(const std::string& kind) const
    {
        return (profiles / ("zz-last-" + kind + ".icc")).string();
    }

    // The object, with the page shown and the folders walked in idle ticks; the messages of both.
    int64_t Open(int32_t createCode, std::vector<Received>& sent)
    {
        const int64_t id = CreatedObject(createCode);
        EXPECT_NE(id, 0);
        sent = Send(MsgRefresh, id);
        const std::vector<Received> walked = TickUntilWalked(20);
        sent.insert(sent.end(), walked.begin(), walked.end());
        return id;
    }

    // The last list of the code that the messages refill.
    static std::vector<std::string> LastList(const std::vector<Received>& messages, int32_t code)
    {
        std::vector<std::string> lines;
        for (const Received& m : messages)
            if (m.code == code && m.value == -5)
                lines = Lines(m.text);
        return lines;
    }

    // The last selection of the code in the messages; -1 when none.
    static int64_t LastSelection(const std::vector<Received>& messages, int32_t code)
    {
        int64_t selection = -1;
        for (const Received& m : messages)
            if (m.code == code && m.value >= 0)
                selection = m.value;
        return selection;
    }
};

TEST_F(EveryProfileListedTest, DeviceLinkListsOfferTheLastProfileOfEachSpaceAndTheLastCorrection)
{
    std::vector<Received> shown;
    const int64_t id = Open(MsgDeviceLinkCreate, shown);
    const std::vector<std::string> lines = LastList(shown, MsgSourceProfile);
    // Two headings and two stand-in profiles with every profile of both spaces.
    EXPECT_EQ(lines.size(), size_t(4 + 2 * kPerKind));
    EXPECT_EQ(lines, LastList(shown, MsgDestinationProfile));
    const struct
    {
        int32_t code;
        const char* name;
        const char* kind;
        int64_t space;
    } kChoices[] = {{MsgSourceProfile, "Zulu last RGB", "rgb", kRgb},
                    {MsgDestinationProfile, "Zulu last CMYK", "cmyk", kCmyk}};
    for (const auto& choice : kChoices)
    {
        SCOPED_TRACE(choice.name);
        const int64_t index = IndexOf(lines, choice.name);
        ASSERT_GE(index, 0);
        // Chosen in the list, and as a file (a recent file, or one dropped on the list).
        for (const auto& answer :
             {WithCode(Send(choice.code, id, index), choice.code),
              WithCode(Send(choice.code, id, -1, Path(choice.kind).c_str()), choice.code)})
        {
            ASSERT_EQ(answer.size(), 1u);
            EXPECT_EQ(answer[0].value, index);
            EXPECT_EQ(answer[0].value2, choice.space);
        }
    }
    EXPECT_TRUE(WithCode(Log(), MsgUIError).empty()) << WithCode(Log(), MsgUIError)[0].text;

    // Every link that keeps its colour space corrects: "None" and all of them.
    const std::vector<std::string> corrections = LastList(shown, MsgDeviceLinkCorrectionProfile);
    EXPECT_EQ(corrections.size(), size_t(1 + kPerKind));
    const int64_t correction = IndexOf(corrections, "Zulu last link");
    ASSERT_GT(correction, 0);
    Send(MsgDeviceLinkCorrectionProfile, id, correction);
    EXPECT_EQ(LastSelection(Send(MsgRefresh, id), MsgDeviceLinkCorrectionProfile), correction);
}

TEST_F(EveryProfileListedTest, InkSavingOffersTheLastPrinterProfile)
{
    std::vector<Received> shown;
    const int64_t id = Open(MsgSaveInkCreate, shown);
    const std::vector<std::string> lines = LastList(shown, MsgSourceProfile);
    // The stand-in's three printers and every CMYK printer profile.
    EXPECT_EQ(lines.size(), size_t(3 + kPerKind));
    const int64_t index = IndexOf(lines, "Zulu last CMYK");
    ASSERT_GE(index, 0);
    Send(MsgSourceProfile, id, index);
    EXPECT_EQ(LastSelection(Send(MsgRefresh, id), MsgSourceProfile), index);
}

TEST_F(EveryProfileListedTest, TheOptimiserOffersTheLastLink)
{
    std::vector<Received> shown;
    const int64_t id = Open(MsgDLIterationCreate, shown);
    std::vector<std::string> links;
    for (const Received& m : shown)
        if (m.code == MsgDLIterationDeviceLink && m.value == -1)
            links.clear();
        else if (m.code == MsgDLIterationDeviceLink && m.value >= 0 && !m.text.empty())
        {
            links.resize(std::max(links.size(), size_t(m.value + 1)));
            links[size_t(m.value)] = m.text;
        }
    EXPECT_EQ(links.size(), size_t(kPerKind));
    const int64_t index = IndexOf(links, "Zulu last link");
    ASSERT_GE(index, 0);
    const auto named = WithCode(Send(MsgDLIterationDeviceLink, id, index), MsgDLIterationResultName);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].text, "zz-last-link optimised");
}
} // namespace
