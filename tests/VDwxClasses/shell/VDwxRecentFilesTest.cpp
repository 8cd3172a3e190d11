// The recent-files menu: the list fetched from the library, menu ids with and
// without "Load...", choosing, and removing entries whose files have gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/filedlg.h>
#include <wx/menu.h>

#include "FakeAppLib.h"
#include "TempFolder.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"
#include "shell/VDwxRecentFiles.h"
#include "shell/VDwxUIRequest.h"

namespace fs = std::filesystem;
using tavik_test::FakeAppLib;
using tavik_test::FakeSent;

namespace
{

// Plays the library's side of the menu: a test fills paths, and the handler installed in SetUp
// sends them back, one message each, when the menu asks for its list. The order of paths is the
// order of the entries, so an index into one is an index into the other. What the menu sends is
// read back from the fake library.
class VDwxRecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a temporary folder root would be empty and Existing would write into the working
        // folder. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(folder.path.empty());
        root = folder.path;
        library.Install();
        // The library answers a list request with one message per path,
        // addressed to the id in the request's value.
        library.OnCode(MsgRecentFilesGet,
                       [this](FakeAppLib& lib, const FakeSent& request)
                       {
                           // Counted so that a test can tell a fresh list from a menu that was
                           // reused.
                           ++listRequests;
                           // Read when the request arrives, so a test may fill or change paths
                           // after SetUp.
                           for (const std::string& path : paths)
                               lib.SendToUI(VDCommMessage(MsgRecentFilesGet, request.Value, 0, path.c_str()));
                       });
    }

    void TearDown() override
    {
        // Both hooks may refer to local variables of a test that has ended, so neither may stay
        // installed.
        VDwxSetMessageBoxHook(nullptr);
        VDwxSetRecentFilesDialogHook(nullptr);
    }

    // The unnamed stream is closed at the end of its statement, so the file is complete on disk
    // before its path is returned.
    std::string Existing(const char* name)
    {
        const fs::path path = root / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    // Gives a path only and creates nothing, so the entry points to a file that is not there.
    std::string Missing(const char* name) { return (root / name).string(); }

    // Shows the whole layout of a menu as one list, with -1 standing for a separator.
    std::vector<int> Ids(wxMenu* menu) const
    {
        std::vector<int> ids;
        for (const wxMenuItem* item : menu->GetMenuItems())
            ids.push_back(item->IsSeparator() ? -1 : item->GetId());
        return ids;
    }

    FakeAppLib library;
    TempFolder folder{"tavik-recent"};
    fs::path root;
    std::vector<std::string> paths;
    int listRequests = 0;
};

TEST_F(VDwxRecentFilesTest, ListIsAskedForWithTheMenusIdAndTheKey)
{
    paths = {Existing("a.icc"), Existing("b.icc"), Existing("c.icc")};
    VDwxRecentFilesMenu menu;
    EXPECT_EQ(-1, menu.GetListId());
    // GetListId returns a reference, so the list id is set by assigning to it. It does not change
    // the id that the request carries.
    menu.GetListId() = 10210;
    EXPECT_EQ(10210, menu.GetListId());
    menu.SetKey("InputProfiles OutputProfiles", "*.icc");
    wxMenu* built = menu.BuildMenu(false);
    const auto requests = library.SentWithCode(MsgRecentFilesGet);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0, requests[0].TargetId);
    EXPECT_EQ(menu.GetId(), requests[0].Value);
    // The menu's id is its own address, which no other menu can share while this one exists. The
    // answers are addressed to it.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&menu), requests[0].Value);
    EXPECT_EQ("InputProfiles OutputProfiles", requests[0].Text);

    // "Load...", a separator, then the file names with ids 10001 ... 10003.
    EXPECT_EQ((std::vector<int>{10000, -1, 10001, 10002, 10003}), Ids(built));
    EXPECT_EQ("Load...", built->GetLabel(10000));
    EXPECT_EQ("a.icc", built->GetLabel(10001));
    EXPECT_EQ("c.icc", built->GetLabel(10003));
    // The range runs from 10000 to 10000 plus the number of entries, both included: 10003 for
    // three.
    EXPECT_FALSE(menu.IsEntryId(9999));
    EXPECT_TRUE(menu.IsEntryId(10000));
    EXPECT_TRUE(menu.IsEntryId(10003));
    EXPECT_FALSE(menu.IsEntryId(10004));
}

TEST_F(VDwxRecentFilesTest, EmptyFilterHasNoLoadItemAndEntriesStartAtTheLoadId)
{
    paths = {Existing("a.tif"), Existing("b.tif"), Existing("c.tif")};
    VDwxRecentFilesMenu menu;
    menu.SetKey("PixmapFiles", "");
    EXPECT_EQ((std::vector<int>{10000, 10001, 10002}), Ids(menu.BuildMenu(false)));
    EXPECT_EQ("a.tif", menu.GetMenu()->GetLabel(10000));
    // The range is the same without "Load...", so it reaches one id past the last entry. IsEntryId
    // accepts that id, but OnSelect refuses it and ChooseFile gives an empty file.
    EXPECT_TRUE(menu.IsEntryId(10003));
    EXPECT_FALSE(menu.OnSelect(10003));
    EXPECT_TRUE(menu.OnSelect(10002));
    // Without "Load..." the index is the id less 10000, so 10001 is the second path. With it,
    // 10001 would be the first.
    EXPECT_EQ(VDString(paths[1].c_str()), menu.ChooseFile(10001).GetPath());
    EXPECT_TRUE(menu.ChooseFile(10003).GetPath().IsEmpty());
}

TEST_F(VDwxRecentFilesTest, BuildsAskTheLibraryOnlyWhenForcedOrEmpty)
{
    paths = {Existing("a.icc")};
    VDwxRecentFilesMenu menu;
    menu.SetKey("InputProfiles", "*.icc");
    wxMenu* first = menu.BuildMenu(false);
    // The same pointer and an unchanged request count show that the first menu was handed back.
    EXPECT_EQ(first, menu.BuildMenu(false));
    EXPECT_EQ(1, listRequests);
    paths.push_back(Existing("b.icc"));
    menu.BuildMenu(true);
    EXPECT_EQ(2, listRequests);
    // Two and not three: a forced build replaces the old entries instead of adding to them.
    EXPECT_EQ(2, menu.GetEntries().GetCount());

    // The same key with a new filter keeps the menu; a new key drops it.
    wxMenu* current = menu.GetMenu();
    menu.SetKey("InputProfiles", "*.icm");
    EXPECT_EQ(current, menu.GetMenu());
    EXPECT_EQ(VDString("*.icm"), menu.GetFilter());
    menu.SetKey("OutputProfiles", "*.icm");
    EXPECT_EQ(nullptr, menu.GetMenu());
    EXPECT_EQ(2, menu.GetEntries().GetCount()) << "entries stay until the next build";
}

TEST_F(VDwxRecentFilesTest, FilterFromFileKinds)
{
    VDArray<int> kinds;
    // Looks for the first two kinds that have an extension, so the test does not depend on
    // particular kind numbers.
    for (int kind = 1; kind < 200 && kinds.GetCount() < 2; ++kind)
        if (!VDFileKindExtension(kind).IsEmpty())
            kinds.InsertAt(kinds.GetCount(), kind);
    ASSERT_EQ(2, kinds.GetCount());
    VDwxRecentFilesMenu menu;
    menu.SetKeyAndExtensions("Any", kinds);
    // Each extension becomes "*." and its name, joined by a space, which is the form SetKey takes
    // as its filter.
    EXPECT_EQ(VDString("*.") + VDFileKindExtension(kinds.GetAt(0)) + " *." +
                  VDFileKindExtension(kinds.GetAt(1)),
              menu.GetFilter());
}

// The button pressed in the message box and the number of remove messages that must follow.
struct MissingCase
{
    int answer;
    size_t removals;
};

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// copy of the test base class.
class VDwxRecentFilesMissingTest : public VDwxRecentFilesTest,
                                   public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(VDwxRecentFilesMissingTest, ChosenMissingEntryOffersRemoval)
{
    // With "Load..." at 10000, the existing file is 10001 and the missing one 10002.
    paths = {Existing("a.icc"), Missing("gone.icc")};
    VDwxRecentFilesMenu menu;
    menu.SetKey("InputProfiles", "*.icc");
    menu.BuildMenu(false);
    std::vector<std::pair<std::string, long>> boxes;
    // Answers in place of the user and keeps each message with its style, so the test can also see
    // that no box appeared.
    VDwxSetMessageBoxHook(
        [&](wxWindow* parent, const VDString& message, const VDString& caption, long style, const wxPoint&,
            const VDString&) -> int
        {
            EXPECT_EQ(nullptr, parent);
            EXPECT_EQ(VDString("Recent Files"), caption);
            boxes.emplace_back(message.c_str(), style);
            return GetParam().answer;
        });
    EXPECT_TRUE(menu.OnSelect(10000)) << "Load... may go on";
    EXPECT_TRUE(menu.OnSelect(10001));
    EXPECT_TRUE(boxes.empty());
    // False for either answer: agreeing to the removal does not make the missing file usable.
    EXPECT_FALSE(menu.OnSelect(10002));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Invalid file entry found. Should it be deleted?", boxes[0].first);
    EXPECT_EQ(long(wxYES_NO), boxes[0].second);
    const auto removed = library.SentWithCode(MsgRecentFileRemove);
    ASSERT_EQ(GetParam().removals, removed.size());
    if (!removed.empty())
    {
        // The value is the index in the list, 10002 less 10001, and the text is the full path, not
        // the name shown in the menu.
        EXPECT_EQ(1, removed[0].Value);
        EXPECT_EQ(paths[1], removed[0].Text);
    }
    EXPECT_EQ(2, menu.GetEntries().GetCount()) << "the local list is not changed";
}

INSTANTIATE_TEST_SUITE_P(Answers, VDwxRecentFilesMissingTest,
                         ::testing::Values(MissingCase{wxID_YES, 1u}, MissingCase{wxID_NO, 0u}));

TEST_F(VDwxRecentFilesTest, CleanUpListsMissingEntriesAndRemovesTheNamedOnes)
{
    // Each name carries its own index, so the missing entries are 0, 2 and 4.
    paths = {Missing("0.icc"), Existing("1.icc"), Missing("2.icc"), Existing("3.icc"), Missing("4.icc")};
    VDwxRecentFilesMenu menu;
    menu.SetKey("InputProfiles", "*.icc");
    menu.BuildMenu(false);
    // What comes back are the indexes of the entries whose files are missing, in list order, not
    // their texts.
    const VDArray<int> missing = menu.GetLabels();
    ASSERT_EQ(3, missing.GetCount());
    EXPECT_EQ(0, missing.GetAt(0));
    EXPECT_EQ(2, missing.GetAt(1));
    EXPECT_EQ(4, missing.GetAt(2));
    EXPECT_TRUE(library.SentWithCode(MsgRecentFileRemove).empty()) << "listing sends nothing";

    VDArray<int> indices;
    // With five entries, 7 and -1 are out of range and must be passed over. Naming 2 before 0
    // shows that the given order is kept.
    for (int index : {2, 7, 0, -1})
        indices.InsertAt(indices.GetCount(), index);
    // Each valid index sends one remove message and adds its path to the result, with line breaks
    // between the paths and none at the end.
    const VDString joined = menu.OpenEntries(indices);
    EXPECT_EQ(VDString((paths[2] + "\n" + paths[0]).c_str()), joined);
    const auto removed = library.SentWithCode(MsgRecentFileRemove);
    ASSERT_EQ(2u, removed.size());
    EXPECT_EQ(2, removed[0].Value);
    EXPECT_EQ(paths[2], removed[0].Text);
    EXPECT_EQ(0, removed[1].Value);
    EXPECT_EQ(0, removed[1].TargetId);
}

TEST_F(VDwxRecentFilesTest, LoadRunsTheDialogAndReportsTheChosenFile)
{
    VDwxRecentFilesMenu menu;
    menu.SetKey("InputProfiles", "*.icc *.icm");
    wxString wildcard;
    // The filter has to be read here, while the dialog exists. The path set here is what the
    // dialog counts as chosen.
    VDwxSetRecentFilesDialogHook(
        [&](wxFileDialog& dialog, wxString& path) -> int
        {
            wildcard = dialog.GetWildcard();
            path = "/profiles/chosen.icc";
            return wxID_OK;
        });
    // No menu was built: with a filter set, 10000 means "Load..." even then.
    EXPECT_EQ(VDString("/profiles/chosen.icc"), menu.ChooseFile(10000).GetPath());
    // The "*." is taken off each pattern before the dialog filter is made, so "*.icc *.icm" is
    // passed on as "icc icm".
    EXPECT_EQ(wxString::FromUTF8(VDMakeFileDialogFilter("icc icm").c_str()), wildcard);
    // The library is not told yet: the file joins the recent files when it is taken for its field.
    EXPECT_TRUE(library.SentWithCode(MsgRecentFileLoaded).empty());

    // Cancelled: an empty file.
    VDwxSetRecentFilesDialogHook([](wxFileDialog&, wxString&) { return wxID_CANCEL; });
    EXPECT_TRUE(menu.ChooseFile(10000).GetPath().IsEmpty());
    EXPECT_TRUE(library.SentWithCode(MsgRecentFileLoaded).empty());
}

TEST_F(VDwxRecentFilesTest, NoAnswerLeavesOnlyLoad)
{
    VDwxRecentFilesMenu menu;
    menu.SetKey("InputProfiles", "*.icc");
    // The list of paths is empty, so the request is made but no message comes back. The separator
    // is there even with nothing below it.
    EXPECT_EQ((std::vector<int>{10000, -1}), Ids(menu.BuildMenu(true)));
    // This would be the first entry, and with an empty list there is none to select.
    EXPECT_FALSE(menu.OnSelect(10001));
}

} // namespace
