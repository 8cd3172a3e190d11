// The workflow object engine driven with a small kind of its own, through a private router, as
// the user interface drives it: refresh order, what is announced back after a change, lists and
// configuration sets.
#include "AppLibTestSupport.h"

#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "../support/FileCallCount.h"
#include "../support/SmallDisk.h"
#include "AppLibRouter.h"
#include "icc/IccHeader.h"
#include "settings/PrefsModule.h"
#include "workflowengine/WorkflowObject.h"

using namespace applibtest;

namespace
{
const int32_t kSliderCode = 4126; // a value with a range
const int32_t kInSetCode = 4127;  // belongs to the configuration sets
const int32_t kNameCode = 4147;   // a file name
const int32_t kOptionCode = 4145; // sub-indexed by value, state in value2
const int32_t kChoiceCode = 4142; // a choice list
const int32_t kItemsCode = 4231;  // an item list

// clang-format off
constexpr WorkflowParam kParams[] = {
    {kSliderCode, nullptr, kAnyValue, KeepValue,               false, 50, 0, nullptr, nullptr, 0, 100},
    {kInSetCode,  nullptr, kAnyValue, KeepValue | InSet,       false, 7,  0, nullptr, nullptr},
    {kNameCode,   nullptr, kAnyValue, KeepText | FileNameText, false, 0,  0, "Result", nullptr},
    {kOptionCode, nullptr, 3,         KeepValue2,              false, 0,  3, nullptr, nullptr},
};
// clang-format on
constexpr WorkflowParamTable kTables[] = {{kParams, CountOf(kParams)}};

constexpr WorkflowListItem kChoiceItems[] = {{"Small", -1}, {"Medium", 0}, {"Large", -2}};
constexpr WorkflowListItem kItemItems[] = {{"sRGB", 0}, {"Coated", 0}};
constexpr WorkflowList kLists[] = {
    {kChoiceCode, ListProtocol::Choice, kChoiceItems, CountOf(kChoiceItems), 0},
    {kItemsCode, ListProtocol::Items, kItemItems, CountOf(kItemItems), 1},
};

bool SliderHigh(const WorkflowObject& object)
{
    const WorkflowParamState* state = object.FindState(kSliderCode);
    return state && state->value > 80;
}
constexpr WorkflowAvailability kAvailabilities[] = {
    {kSliderCode, 0, true, nullptr},
    {kInSetCode, 0, false, &SliderHigh},
};

constexpr WorkflowSetValue kPhotoValues[] = {{kInSetCode, nullptr, kAnyValue, 9, 0, nullptr}};
constexpr WorkflowSetDef kFactory[] = {{1, "Default", nullptr, 0}, {2, "Photo", kPhotoValues, 1}};
constexpr WorkflowSetDef kCustom[] = {{100, "Mine", nullptr, 0}, {101, "Other", nullptr, 0}};

constexpr WorkflowSaveDef kSave = {4137,
                                   kAnyValue,
                                   IccSignature('l', 'i', 'n', 'k'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   IccSignature('C', 'M', 'Y', 'K'),
                                   "test link",
                                   "Test",
                                   kNameCode,
                                   0,
                                   kStandardReportFlags};

constexpr WorkflowKind kTestKind = {4999,
                                    "Test",
                                    kTables,
                                    CountOf(kTables),
                                    kLists,
                                    CountOf(kLists),
                                    kAvailabilities,
                                    CountOf(kAvailabilities),
                                    kFactory,
                                    CountOf(kFactory),
                                    kCustom,
                                    CountOf(kCustom),
                                    1,
                                    &kSave};

const int64_t kId = (int64_t(1) << 32) + 77;

// Holds one object of the test kind and hands it what is addressed to it.
class TestObjectModule : public AppLibModule
{
public:
    explicit TestObjectModule(AppLibRouter& router) : AppLibModule(router), Object(router, kTestKind, kId) {}
    const char* GetName() const override { return "test object"; }
    bool HandleMessage(const VDCommMessage& message) override
    {
        return (message.TargetId == kId && Object.HandleMessage(message)) || Object.TakeReply(message);
    }
    void OnIdle() override { Object.OnIdle(); }
    WorkflowObject Object;
};

class WorkflowObjectTest : public AppLibTest
{
protected:
    void SetUp() override
    {
        AppLibTest::SetUp();
        router.SetUIFunc(&Receive);
        std::vector<std::unique_ptr<AppLibModule>> modules;
        // The folders of the file dialogs are kept in the preferences.
        modules.push_back(std::make_unique<PrefsModule>(router));
        modules.push_back(std::make_unique<TestObjectModule>(router));
        ASSERT_EQ(router.Init("Tavik", AppLibConfig(), std::move(modules)), 0);
        object = &router.FindModule<TestObjectModule>()->Object;
    }

    std::vector<Received> Call(int32_t code, int64_t value = 0, const char* text = "", int64_t value2 = 0)
    {
        const size_t before = Log().size();
        ++CallDepth();
        router.CallApp(code, value2, text, value, kId);
        --CallDepth();
        return std::vector<Received>(Log().begin() + static_cast<std::ptrdiff_t>(before), Log().end());
    }

    // The answer to a file dialog, and idle ticks until what the export or import it started on
    // a worker has been told (a notice, or the new set shown): what came.
    std::vector<Received> Answer(int64_t reply, const std::string& path)
    {
        const size_t before = Log().size();
        router.CallApp(MsgUIReply, 0, path.c_str(), 1, reply);
        const auto told = [&]
        {
            return std::any_of(Log().begin() + std::ptrdiff_t(before), Log().end(),
                               [](const Received& m)
                               {
                                   return m.code == MsgUIError || (m.code == MsgUIInfo && !m.text.empty()) ||
                                          (m.code == MsgWindowCommand && m.text == "Thaw");
                               });
        };
        const auto hang = std::chrono::steady_clock::now() + tavik_test::kHangLimit;
        while (!told() && std::chrono::steady_clock::now() < hang)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            router.CallApp(MsgIdle, 0, "", 0, 0);
        }
        EXPECT_TRUE(told()) << "the export or import of " << path << " was never told";
        return std::vector<Received>(Log().begin() + std::ptrdiff_t(before), Log().end());
    }

    AppLibRouter router;
    const WorkflowObject* object = nullptr;
};

struct Expected
{
    int32_t code;
    int64_t value;
    const char* text;
    int64_t value2;
};

void ExpectMessages(const std::vector<Received>& got, const std::vector<Expected>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].code, expected[i].code);
        EXPECT_EQ(got[i].value, expected[i].value);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].value2, expected[i].value2);
        EXPECT_EQ(got[i].target, kId);
        EXPECT_EQ(got[i].callDepth, 1);
    }
}

// The sets' list as it travels: emptied, the entries with their client values, the selection.
std::vector<Expected> SetList(const std::vector<std::pair<const char*, int64_t>>& entries, int64_t selected)
{
    std::vector<Expected> list{{4141, 0, "", -2}};
    for (const auto& entry : entries)
        list.push_back({4141, entry.second, entry.first, -1});
    list.push_back({4141, selected, "", 0});
    return list;
}

std::vector<Expected> Join(std::vector<std::vector<Expected>> parts)
{
    std::vector<Expected> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Availability of the sets' buttons for a factory (false) or custom (true) selection.
std::vector<Expected> SetButtons(bool custom)
{
    const char* on = custom ? "1" : "0";
    return {{3, 4141, "1", -1}, {3, 4141, "1", 0}, {3, 4141, on, 2},
            {3, 4141, on, 3},   {3, 4141, "1", 4}, {3, 4141, "1", 5}};
}

const std::vector<std::pair<const char*, int64_t>> kAllSets = {
    {"--[Factory]", -1}, {"Default", 1}, {"Photo", 2}, {"--[Custom]", -2}, {"Mine", 100}, {"Other", 101}};

TEST_F(WorkflowObjectTest, ARefreshSendsListsValuesAvailabilitiesAndLastTheBusyState)
{
    ExpectMessages(Call(MsgRefresh), Join({SetList(kAllSets, 1),
                                           {{kChoiceCode, 0, "", -2},
                                            {kChoiceCode, -1, "Small", -1},
                                            {kChoiceCode, 0, "Medium", -1},
                                            {kChoiceCode, -2, "Large", -1},
                                            {kChoiceCode, 0, "", 0},
                                            {kItemsCode, -1, "", 0},
                                            {kItemsCode, 0, "sRGB", 0},
                                            {kItemsCode, 1, "Coated", 0},
                                            {kItemsCode, 1, "", 0},
                                            {kSliderCode, 50, "", 0},
                                            {kInSetCode, 7, "", 0},
                                            {kNameCode, 0, "Result", 0},
                                            {kOptionCode, 3, "", 3},
                                            {3, kSliderCode, "1", 0},
                                            {3, kInSetCode, "0", 0}},
                                           SetButtons(false),
                                           {{3, 4137, "1", 0}, {3, 4141, "1", -2}}}));
    // Entering a page is answered the same way.
    EXPECT_EQ(Call(MsgPageEnter).size(), Call(MsgRefresh).size());
}

// A value from the user interface is kept silently; only what the library changes goes back.
TEST_F(WorkflowObjectTest, OnlyWhatTheLibraryChangesIsAnnouncedBack)
{
    struct Case
    {
        const char* what;
        int32_t code;
        int64_t value;
        const char* text;
        int64_t value2;
        std::vector<Expected> answer;
    };
    const Case cases[] = {
        {"in range", kSliderCode, 70, "", 0, {}},
        {"above the range", kSliderCode, 350, "", 0, {{kSliderCode, 100, "", 0}}},
        {"below the range", kSliderCode, -5, "", 0, {{kSliderCode, 0, "", 0}}},
        {"beyond 32 bits", kSliderCode, int64_t(1) << 40, "", 0, {{kSliderCode, 100, "", 0}}},
        {"a name being typed", kNameCode, 0, "My link ", 0, {}},
        {"a name with a folder", kNameCode, 0, "../a/b", 0, {{kNameCode, 0, "..ab", 0}}},
        {"an option", kOptionCode, 3, "", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectMessages(Call(c.code, c.value, c.text, c.value2), c.answer);
    }
    EXPECT_EQ(object->FindState(kSliderCode)->value, 100);
    EXPECT_EQ(object->FindState(kNameCode)->text, "..ab");
    EXPECT_EQ(object->FindState(kOptionCode)->value2, 0);
    // A name longer than a file name may be is cut, whole characters kept.
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xc3\xa4"; // two bytes each
    longName += std::string(100, 'x');
    const std::vector<Received> cut = Call(kNameCode, 0, longName.c_str());
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].text, longName.substr(0, 200 + 60));
}

TEST_F(WorkflowObjectTest, ListSelectionsNameAnExistingEntryOrAreIgnored)
{
    struct Case
    {
        int32_t code;
        int64_t value;
        int64_t selected;
    };
    const Case cases[] = {
        {kChoiceCode, -2, -2},                     // a client value of the list
        {kChoiceCode, 5, -2},                      // none: ignored
        {kChoiceCode, (int64_t(1) << 32) - 2, -2}, // -2 in 32 bits is another value
        {kItemsCode, 0, 0},                        // an index
        {kItemsCode, 2, 0},                        // past the end
        {kItemsCode, -1, 0},                       // no index
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(Call(c.code, c.value).empty());
        EXPECT_EQ(object->GetListSelection(c.code), c.selected);
    }
}

TEST_F(WorkflowObjectTest, SelectingASetBringsItsValuesBackAndCustomSetsKeepChanges)
{
    // A factory set with a value of its own.
    ExpectMessages(Call(4141, 2), Join({{{kInSetCode, 9, "", 0}}, SetButtons(false)}));
    // A change while a factory set is chosen is not kept in it.
    EXPECT_TRUE(Call(kInSetCode, 20).empty());
    ExpectMessages(Call(4141, 2), Join({{{kInSetCode, 9, "", 0}}, SetButtons(false)}));
    // A custom set keeps what changes while it is chosen.
    ExpectMessages(Call(4141, 100), Join({{{kInSetCode, 7, "", 0}}, SetButtons(true)}));
    EXPECT_TRUE(Call(kInSetCode, 33).empty());
    Call(4141, 1);
    ExpectMessages(Call(4141, 100), Join({{{kInSetCode, 33, "", 0}}, SetButtons(true)}));
    // Parameters outside the sets stay as they are.
    EXPECT_EQ(object->FindState(kSliderCode)->value, 50);
    // Unknown ids, group headers and operations the sets do not serve change nothing.
    for (int64_t id : {int64_t(3), int64_t(-1), int64_t(-2), (int64_t(1) << 32) + 100})
        EXPECT_TRUE(Call(4141, id).empty()) << id;
    EXPECT_TRUE(Call(4141, -1, "", 7).empty());
    EXPECT_EQ(object->GetSets().GetSelectedId(), 100);
}

// The configuration dialogs open in the documents folder first, then where the last
// configuration was put or found; both name their kind and offer every file as the second choice.
TEST_F(WorkflowObjectTest, ConfigurationDialogsOpenInTheDocumentsThenInTheLastFolder)
{
    const std::filesystem::path documents = root / "documents", sets = root / "sets";
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(sets);
    const tavik_test::EnvironmentScope documentsSetting("XDG_DOCUMENTS_DIR", documents.string());
    const std::string filter = "Tavik configurations (*.tcfg)|*.tcfg|All files|*";
    Call(4141, 100);
    const std::vector<Received> firstOpen = Call(4141, -1, "", 5);
    ASSERT_EQ(firstOpen.size(), 1u);
    EXPECT_EQ(firstOpen[0].text, "\t\t" + filter + "\t" + documents.string());
    router.CallApp(MsgUIReply, 0, "", 0, firstOpen[0].value); // cancelled: nothing remembered
    const std::vector<Received> firstSave = Call(4141, -1, "", 4);
    ASSERT_EQ(firstSave.size(), 1u);
    EXPECT_EQ(firstSave[0].text, "\tMine.tcfg\t" + filter + "\t" + documents.string());
    Answer(firstSave[0].value, (sets / "mine.tcfg").string());
    ASSERT_TRUE(std::filesystem::is_regular_file(sets / "mine.tcfg"));
    for (int request : {5, 4})
    {
        const std::vector<Received> again = Call(4141, -1, "", request);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].text.substr(again[0].text.rfind('\t') + 1), sets.string()) << request;
        router.CallApp(MsgUIReply, 0, "", 0, again[0].value);
    }
}

// Export asks for a file through the save dialog request and writes the chosen set there; import
// asks through the open dialog request and adds the file's set as a new custom set, selected.
TEST_F(WorkflowObjectTest, ASetIsExportedToAFileAndImportedAsANewCustomSet)
{
    Call(4141, 100);
    Call(kInSetCode, 42);
    const std::vector<Received> asked = Call(4141, -1, "", 4);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, MsgUISaveFile);
    EXPECT_EQ(asked[0].text.find("\tMine.tcfg\t"), 0u) << asked[0].text;
    const std::filesystem::path file = root / "mine.tcfg";
    // Written and read on a worker: a slow disk holds no window.
    const auto onWorkerOnly = [&file](const tavik_test::FileCallCount& calls)
    {
        for (const std::string& call : calls.Calls())
            EXPECT_EQ(call.find(file.string()), std::string::npos) << call << " on the window's thread";
    };
    {
        tavik_test::FileCallCount calls;
        Answer(asked[0].value, file.string());
        onWorkerOnly(calls);
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const std::string written = ReadFile(file);
    EXPECT_EQ(written.rfind("TavikConfiguration 1\nName\tMine\n", 0), 0u) << written;
    EXPECT_NE(written.find("\t42\t"), std::string::npos) << written;
    // A second answer to the same question is no answer.
    Call(kInSetCode, 5);
    router.CallApp(MsgUIReply, 0, (root / "again.tcfg").c_str(), 1, asked[0].value);
    EXPECT_FALSE(std::filesystem::exists(root / "again.tcfg"));

    // Import: the value comes back in a new set named after the file's, next to the one taken.
    const std::vector<Received> open = Call(4141, -1, "", 5);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].code, MsgUIOpenFile);
    std::vector<Received> imported;
    {
        tavik_test::FileCallCount calls;
        imported = Answer(open[0].value, file.string());
        onWorkerOnly(calls);
    }
    EXPECT_EQ(object->GetSets().GetSelected()->name, "Mine 2");
    EXPECT_FALSE(object->GetSets().GetSelected()->factory);
    EXPECT_EQ(object->FindState(kInSetCode)->value, 42);
    bool listed = false, announced = false;
    for (const Received& m : imported)
    {
        listed = listed || (m.code == 4141 && m.text == "Mine 2" && m.value2 == -1);
        announced = announced || (m.code == kInSetCode && m.value == 42);
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(announced);

    // Files that are no configuration are refused with the reason, and nothing changes.
    const struct
    {
        const char* name;
        std::string content;
    } bad[] = {{"other.txt", "CGATS.17\n"}, {"big.tcfg", "TavikConfiguration 1\n" + std::string(70000, 'x')}};
    for (const auto& b : bad)
    {
        WriteFile(root / b.name, b.content);
        const std::vector<Received> again = Call(4141, -1, "", 5);
        ASSERT_EQ(again.size(), 1u);
        const std::vector<Received> answer = Answer(again[0].value, (root / b.name).string());
        ASSERT_EQ(answer.size(), 1u) << b.name;
        EXPECT_EQ(answer[0].code, MsgUIError) << b.name;
        EXPECT_EQ(object->GetSets().GetSelected()->name, "Mine 2");
    }
    // A pipe is refused without waiting for a writer.
    const std::filesystem::path pipe = root / "pipe.tcfg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<Received> third = Call(4141, -1, "", 5);
    const std::vector<Received> refused = Answer(third.at(0).value, pipe.string());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].code, MsgUIError);
}

// An export that cannot be written whole leaves no part of a new file and a configuration that was
// there byte for byte, and says why: a full disk, whether the name is new or taken, and a
// file-size limit, which stops the write part-way.
TEST_F(WorkflowObjectTest, AnExportThatCannotBeWrittenWholeLeavesTheOldFileAndNoPartOfANewOne)
{
    tavik_test::SmallDisk disk(root / "disk");
    if (!disk.Why().empty())
        GTEST_SKIP() << disk.Why();
    const std::string old = "TavikConfiguration 1\nName\tOld\n";
    WriteFile(disk.Path() / "kept.tcfg", old);
    Call(4141, 100);
    Call(kInSetCode, 42);
    const struct
    {
        const char* what;
        const char* name;
        bool full;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    } cases[] = {
        {"a new file on a full disk", "new.tcfg", true, 0, "there is no space left on the disk for "},
        {"over a configuration on a full disk", "kept.tcfg", true, 0,
         "there is no space left on the disk for "},
        {"over a configuration, past the file-size limit", "kept.tcfg", false, 16, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = (disk.Path() / c.name).string();
        const std::string reason =
            c.sizeLimit ? path + " would be larger than the file-size limit allows" : c.reason + path;
        if (c.full)
            disk.FillLeaving(0);
        const std::vector<Received> asked = Call(4141, -1, "", 4);
        ASSERT_EQ(asked.size(), 1u);
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = c.sizeLimit ? c.sizeLimit : before.rlim_cur;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        // The worker writes while the limit holds: it is the process's.
        const std::vector<Received> answer = Answer(asked[0].value, path);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        const std::vector<Received> errors = WithCode(answer, MsgUIError);
        EXPECT_EQ(errors.size(), 1u);
        if (!errors.empty())
        {
            EXPECT_EQ(errors[0].text, "The configuration was not exported: " + reason + ".");
        }
        EXPECT_EQ(disk.Names(), std::vector<std::string>{"kept.tcfg"});
        EXPECT_EQ(ReadFile(disk.Path() / "kept.tcfg"), old);
        disk.Empty();
    }
    // With room the export takes the name.
    const std::vector<Received> asked = Call(4141, -1, "", 4);
    ASSERT_EQ(asked.size(), 1u);
    Answer(asked[0].value, (disk.Path() / "kept.tcfg").string());
    EXPECT_NE(ReadFile(disk.Path() / "kept.tcfg").find("\t42\t"), std::string::npos);
}

// An export after one that failed is said, and the failure's line goes with the empty notice before
// it (the status line keeps an error in front of every later notice otherwise).
TEST_F(WorkflowObjectTest, AnExportAfterAFailedOneIsSaidAndTakesTheFailureAway)
{
    Call(4141, 100);
    const std::vector<Received> first = Call(4141, -1, "", 4);
    ASSERT_EQ(first.size(), 1u);
    const std::string missing = (root / "no such folder" / "mine.tcfg").string();
    const std::vector<Received> failed = Answer(first[0].value, missing);
    ASSERT_EQ(WithCode(failed, MsgUIError).size(), 1u);

    const std::vector<Received> second = Call(4141, -1, "", 4);
    ASSERT_EQ(second.size(), 1u);
    const std::string path = (root / "mine.tcfg").string();
    const std::vector<Received> answer = Answer(second[0].value, path);
    EXPECT_TRUE(WithCode(answer, MsgUIError).empty());
    const std::vector<Received> infos = WithCode(answer, MsgUIInfo);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].text, "");
    EXPECT_EQ(infos[0].value2, 0);
    EXPECT_EQ(infos[1].text, "Exported the configuration \"Mine\" to " + path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Cleanup Configurations (2010): custom sets that repeat a set above them go, and the user is
// told which in a box; with nothing to remove the box says so.
TEST_F(WorkflowObjectTest, CleanupRemovesCustomSetsThatRepeatAnotherAndSaysWhich)
{
    auto box = [](const std::vector<Received>& messages)
    {
        const std::vector<Received> boxes = WithCode(messages, MsgUIMessageBox);
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.empty())
            return std::string();
        EXPECT_EQ(boxes[0].value, -1000); // an information box
        return boxes[0].text;
    };
    // "Mine" keeps a value of its own; "Other" repeats the factory "Default".
    Call(4141, 100);
    Call(kInSetCode, 42);
    const std::vector<Received> cleaned = Call(MsgCleanupConfigurations);
    EXPECT_EQ(box(cleaned), "Removed 1 configuration that repeated the settings of another one: \"Other\".");
    std::vector<std::string> names;
    for (const WorkflowConfigSets::Set& set : object->GetSets().GetSets())
        names.push_back(set.name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Photo", "Mine"}));
    // The list the page shows is sent again, and the chosen set stays chosen.
    EXPECT_FALSE(WithCode(cleaned, 4141).empty());
    EXPECT_EQ(object->GetSets().GetSelectedId(), 100);

    // Nothing repeats any more: nothing goes, and the box says why.
    EXPECT_EQ(box(Call(MsgCleanupConfigurations)),
              "Nothing to clean up: no custom configuration repeats the settings of another one.");
    EXPECT_EQ(object->GetSets().GetSets().size(), 3u);
}

TEST_F(WorkflowObjectTest, FactorySetsRefuseDeleteAndRenameAndTheListStays)
{
    Call(4141, 2);
    ExpectMessages(Call(4141, 2, "", 2), {{3, 4141, "0", 2}});
    ExpectMessages(Call(4141, 0, "Mine too", 3), {{3, 4141, "0", 3}});
    ExpectMessages(Call(4141, 1, "", 2), {{3, 4141, "0", 2}});
    EXPECT_EQ(object->GetSets().GetSets().size(), 4u);
    EXPECT_EQ(object->GetSets().Find(2)->name, "Photo");
    // Deleting a set nobody has changes nothing.
    EXPECT_TRUE(Call(4141, 555, "", 2).empty());
}

TEST_F(WorkflowObjectTest, RenameAndDeleteSendTheListAgainBetweenFreezeAndThaw)
{
    Call(4141, 101);
    // Renaming the chosen custom set: the name is cleaned, blanks at the ends dropped.
    ExpectMessages(Call(4141, 0, "  Night / Day\t ", 3), Join({{{MsgWindowCommand, 0, "Freeze", 0}},
                                                               SetList({{"--[Factory]", -1},
                                                                        {"Default", 1},
                                                                        {"Photo", 2},
                                                                        {"--[Custom]", -2},
                                                                        {"Mine", 100},
                                                                        {"Night  Day", 101}},
                                                                       101),
                                                               {{MsgWindowCommand, 0, "Thaw", 0}},
                                                               SetButtons(true)}));
    // A name of nothing but blanks is no name.
    EXPECT_TRUE(Call(4141, 0, "   ", 3).empty());

    // Deleting the chosen set chooses the nearest one above it.
    ExpectMessages(
        Call(4141, 101, "", 2),
        Join({{{MsgWindowCommand, 0, "Freeze", 0}},
              SetList({{"--[Factory]", -1}, {"Default", 1}, {"Photo", 2}, {"--[Custom]", -2}, {"Mine", 100}},
                      100),
              {{MsgWindowCommand, 0, "Thaw", 0}, {kInSetCode, 7, "", 0}},
              SetButtons(true)}));
    // The first custom set's nearest above is the last factory set; an empty group loses its header.
    ExpectMessages(Call(4141, 100, "", 2),
                   Join({{{MsgWindowCommand, 0, "Freeze", 0}},
                         SetList({{"--[Factory]", -1}, {"Default", 1}, {"Photo", 2}}, 2),
                         {{MsgWindowCommand, 0, "Thaw", 0}, {kInSetCode, 9, "", 0}},
                         SetButtons(false)}));
    // The user interface's select of the deleted set, which follows a delete, is ignored.
    EXPECT_TRUE(Call(4141, 100).empty());
}

TEST_F(WorkflowObjectTest, DeletingASetThatIsNotChosenKeepsTheChoice)
{
    Call(4141, 101);
    const std::vector<Received> answer = Call(4141, 100, "", 2);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(object->GetSets().GetSelectedId(), 101);
    // No values change, so none are announced.
    for (const Received& m : answer)
        EXPECT_NE(m.code, kInSetCode);
}

} // namespace
