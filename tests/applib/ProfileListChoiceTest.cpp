// Every profile list outside the device-link pages, changed under the user in a watched folder: a
// profile added before the chosen one and another removed keep the choice on its file; the chosen
// file replaced by a profile the list does not offer, or removed, is said truthfully, and no other
// profile is chosen in its place.
#include "AppLibTestSupport.h"

#include <functional>

#include "IccTestProfiles.h"
#include "VDListSelection.h"

using namespace applibtest;
namespace fs = std::filesystem;

namespace
{
// How a list reaches the page: as one text of lines (-5), or entry by entry (-1 clears, an entry
// with its text sets it, one without selects it); the selection may come with another code.
enum class Protocol
{
    Lines,
    Entries,
};

struct ListCase
{
    const char* what;
    int32_t create;
    int32_t listCode;
    int32_t selectCode;
    int64_t list;   // value2 of the list's messages; -1: any
    int64_t offset; // entries before the profiles ("none")
    Protocol protocol;
    bool links; // a list of device links; the others list printer profiles
    std::function<std::vector<Received>(int64_t object)> open;
    std::function<void(int64_t object, int64_t entry)> choose;
};

const ListCase kLists[] = {
    {"iteration link", MsgDLIterationCreate, MsgDLIterationDeviceLink, MsgDLIterationDeviceLink, -1, 0,
     Protocol::Entries, true, [](int64_t id) { return Send(MsgRefresh, id); },
     [](int64_t id, int64_t entry) { Send(MsgDLIterationDeviceLink, id, entry); }},
    {"colour match target", MsgColorMatchCreate, MsgColorMatchTargetProfile, MsgColorMatchTargetProfile, -1, 0,
     Protocol::Lines, false, [](int64_t id) { return Send(MsgRefresh, id); },
     [](int64_t id, int64_t entry) { Send(MsgColorMatchTargetProfile, id, entry); }},
    {"colour match proof", MsgColorMatchCreate, MsgColorMatchProofProfile, MsgColorMatchProofProfile, -1, 1,
     Protocol::Lines, false, [](int64_t id) { return Send(MsgRefresh, id); },
     [](int64_t id, int64_t entry) { Send(MsgColorMatchProofProfile, id, entry); }},
    {"printer profile", MsgPrinterProfileCreate, MsgProfileListItem, MsgPrinterPageValue, -1, 0,
     Protocol::Entries, false, [](int64_t id) { return Send(MsgRefresh, id); },
     // The list is the reprofiling mode's.
     [](int64_t id, int64_t entry) { Send(MsgPrinterPageValue, id, entry, "", 1); }},
    {"recalculate old", MsgDLUpdaterCreate, MsgDLUpdaterLists, MsgDLUpdaterLists, 0, 0, Protocol::Entries, false,
     [](int64_t id) { return Send(MsgDLUpdaterLists, id, 0, "", 0); },
     [](int64_t id, int64_t entry) { Send(MsgDLUpdaterOptions, id, 2, std::to_string(entry).c_str()); }},
    {"recalculate new", MsgDLUpdaterCreate, MsgDLUpdaterLists, MsgDLUpdaterLists, 2, 0, Protocol::Entries, false,
     [](int64_t id) { return Send(MsgDLUpdaterLists, id, 0, "", 0); },
     [](int64_t id, int64_t entry) { Send(MsgDLUpdaterOptions, id, 3, std::to_string(entry).c_str()); }},
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.what;
}

class ProfileListChoiceTest : public ProfileFolderTest, public ::testing::WithParamInterface<ListCase>
{
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        sources = root / "sources";
        fs::create_directories(sources);
        ASSERT_TRUE(icctest::WriteSRGB((sources / "screen.icc").string()));
        ASSERT_TRUE(icctest::WriteLargeCMYKPrinter((sources / "press.icc").string(), "Source press", 0.8, 5, 9));
    }

    // A profile the list offers, under the description, in the watched folder.
    bool WriteOffered(const char* file, const char* description, double cap)
    {
        const std::string path = (profiles / file).string();
        if (GetParam().links)
            return icctest::WriteLink(path, {(sources / "screen.icc").string(), (sources / "press.icc").string()},
                                      description);
        return icctest::WriteLargeCMYKPrinter(path, description, cap, 5, 9);
    }

    // A profile of a kind the list does not offer, written in the file's place.
    bool WriteOther(const char* file)
    {
        const std::string path = (profiles / file).string();
        if (GetParam().links)
            return icctest::WriteLargeCMYKPrinter(path, "No link", 0.5, 5, 9);
        return icctest::WriteLink(path, {(sources / "screen.icc").string(), (sources / "press.icc").string()},
                                  "No printer");
    }

    void Remember(const std::vector<Received>& sent)
    {
        const ListCase& c = GetParam();
        for (const Received& r : sent)
        {
            if (r.code == MsgUIAlert)
                alerts.push_back(r.text);
            if (r.target != object || (c.list >= 0 && r.value2 != c.list))
                continue;
            if (r.code == c.listCode && c.protocol == Protocol::Lines && r.value == -5)
            {
                entries.clear();
                std::istringstream in(r.text);
                for (std::string line; std::getline(in, line);)
                    entries.push_back(line);
                chosen = -1;
            }
            else if (r.code == c.listCode && c.protocol == Protocol::Entries && r.value >= 0 && !r.text.empty())
            {
                entries.resize(std::max(entries.size(), size_t(r.value) + 1));
                entries[size_t(r.value)] = r.text;
            }
            else if (r.code == c.listCode && c.protocol == Protocol::Entries && r.value == -1 && r.text.empty())
            {
                entries.clear();
                chosen = -1;
            }
            else if (r.code == c.selectCode && r.value == -1 && r.text == kEmptySelectionText)
                chosen = -1;
            else if (r.code == c.selectCode && r.value >= 0 && r.text.empty())
                chosen = r.value;
        }
    }

    int64_t EntryOf(const std::string& text) const
    {
        const auto found = std::find(entries.begin(), entries.end(), text);
        return found == entries.end() ? -1 : int64_t(found - entries.begin());
    }

    // What the list shows chosen; empty for none (the proof's "none" included).
    std::string Chosen() const
    {
        return chosen >= GetParam().offset && chosen < int64_t(entries.size()) ? entries[size_t(chosen)]
                                                                               : std::string();
    }

    // The entry of the text chosen as the user chooses it.
    void Choose(const std::string& text)
    {
        const int64_t entry = EntryOf(text);
        ASSERT_GE(entry, 0) << text << " is not listed: " << ::testing::PrintToString(entries);
        GetParam().choose(object, entry);
        chosen = entry;
    }

    // Idle ticks until the watched folder's changes have reached the list (the list shows, or no
    // longer shows, the entry), and a few more for what follows them.
    void Settle(const std::string& entry, bool listed)
    {
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while ((EntryOf(entry) >= 0) != listed && std::chrono::steady_clock::now() < hang)
        {
            Remember(Send(MsgIdle));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (UntilWalked tick(10); tick.More();)
            Remember(Send(MsgIdle));
    }

    fs::path sources;
    int64_t object = 0;
    std::vector<std::string> entries;
    int64_t chosen = -1;
    std::vector<std::string> alerts;
};
} // namespace

TEST_P(ProfileListChoiceTest, TheChoiceFollowsItsFileAndItsLossIsSaid)
{
    const ListCase& c = GetParam();
    // Recalculate's old list shows its first entry chosen until the user chooses another.
    ASSERT_TRUE(WriteOffered("b.icc", "B profile", 0.9));
    ASSERT_TRUE(WriteOffered("bb.icc", "BB profile", 0.85));
    ASSERT_TRUE(WriteOffered("c.icc", "C profile", 0.8));
    ASSERT_TRUE(WriteOffered("d.icc", "D profile", 0.7));
    Start();
    for (const Received& m : Send(c.create))
        if (m.code == c.create)
            object = m.value;
    ASSERT_NE(object, 0);
    Remember(Send(MsgIdle));
    Remember(c.open(object));
    // The lists show profiles by their descriptions, Recalculate's by their file names.
    const bool byFile = c.create == MsgDLUpdaterCreate;
    const auto shown = [byFile](const char* file, const char* description)
    { return std::string(byFile ? file : description); };
    Settle(shown("d.icc", "D profile"), true);
    Choose(shown("c.icc", "C profile"));
    Remember(Send(MsgIdle));
    ASSERT_EQ(Chosen(), shown("c.icc", "C profile"));

    // A profile that sorts first comes, one before the choice goes: the choice stays with its file.
    ASSERT_TRUE(WriteOffered("a.icc", "A profile", 0.6));
    fs::remove(profiles / "bb.icc");
    Settle(shown("a.icc", "A profile"), true);
    Settle(shown("bb.icc", "BB profile"), false);
    ASSERT_GE(EntryOf(shown("a.icc", "A profile")), 0) << "the new profile is not listed";
    ASSERT_LT(EntryOf(shown("bb.icc", "BB profile")), 0) << "the removed profile is still listed";
    EXPECT_EQ(Chosen(), shown("c.icc", "C profile")) << "the choice moved to another profile";
    EXPECT_TRUE(alerts.empty()) << alerts.front();

    // The chosen file becomes a profile the list does not offer: said, and nothing is chosen.
    alerts.clear();
    ASSERT_TRUE(WriteOther("c.icc"));
    Settle(shown("c.icc", "C profile"), false);
    ASSERT_LT(EntryOf(shown("c.icc", "C profile")), 0) << "the replaced profile is still listed";
    EXPECT_EQ(Chosen(), "") << "another profile took the place of the one that left";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "\"c.icc\" can no longer be read (the file is no longer a profile this list offers): it "
                         "was taken off the list.");

    // The chosen file removed: said, and nothing is chosen.
    Choose(shown("d.icc", "D profile"));
    alerts.clear();
    fs::remove(profiles / "d.icc");
    Settle(shown("d.icc", "D profile"), false);
    EXPECT_EQ(Chosen(), "") << "another profile took the place of the one that went";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "\"d.icc\" is no longer there: it was taken off the list.");
    // The page shown again: still none.
    Remember(Send(MsgRefresh, object));
    Remember(Send(MsgIdle));
    EXPECT_EQ(Chosen(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryList, ProfileListChoiceTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });
