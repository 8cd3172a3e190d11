/*
 * Exercises the parsing of tab-separated file and folder requests, the dialogs built from them,
 * and the adding of a filter's extension to a chosen path. Tables run the parsers over well-formed
 * and malformed requests; the dialog tests then pass such requests to the Show functions and read
 * the settings back from the wx dialogs. Those dialogs are children of the fixture's frame and are
 * only inspected, so no user input is needed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VDwxTestWindow.h"
#include "shell/VDwxFileDialogs.h"

namespace
{
using FileDialogTest = WxWindowTest;

// The length is passed along so that text after an embedded null would still make a comparison
// fail.
std::string Str(const VDString& s)
{
    return std::string(s.c_str(), size_t(s.Length()));
}

// Two pairs of description and patterns: filter 0 covers .icc and .icm, filter 1 is the catch-all.
const char* const kIccWildcard = "ICC profiles|*.icc;*.icm|All files|*.*";
} // namespace

TEST(VDwxFileRequests, NameWildcardFolderAndPreselectedFilter)
{
    struct Case
    {
        VDString request;
        const char* name;
        const char* wildcard;
        const char* folder;
        // -1 means no filter is preselected; the name then keeps its extension.
        int filter;
    };
    // A filter is preselected only when the wildcard has at least two pairs and one of them names
    // the extension. The index counts pairs, and the name loses its extension: pic.tif against
    // "Text|*.txt|Images|*.tif;*.png" gives "pic" and 1. "*.*" matches no extension, so chart.txt
    // stays whole with -1. With two pairs the folder gains a closing slash unless it has one; with
    // a single pair it stays as given. One field or five leave everything empty.
    const Case cases[] = {
        {VDString("x\tprofile.icc\t") + kIccWildcard + "\tC:/Data", "profile", kIccWildcard, "C:/Data/", 0},
        {VDString("x\tchart.txt\t") + kIccWildcard + "\tC:/Data", "chart.txt", kIccWildcard, "C:/Data/", -1},
        {"x\tprofile.icc\tICC profiles|*.icc\t/home/u/data", "profile.icc", "ICC profiles|*.icc",
         "/home/u/data", -1},
        {"x\tpic.tif\tText|*.txt|Images|*.tif;*.png\t/data/", "pic", "Text|*.txt|Images|*.tif;*.png",
         "/data/", 1},
        // An extension found inside a longer mask counts.
        {"x\ta.ic\tText|*.txt|Profiles|*.icc\t/d", "a", "Text|*.txt|Profiles|*.icc", "/d/", 1},
        {"x\tnoext\tText|*.txt|All|*.*\tC:\\Out\\", "noext", "Text|*.txt|All|*.*", "C:\\Out\\", -1},
        {"x\tname.icc", "name.icc", "", "", -1},
        // A description without its pattern made the toolkit assert: the unpaired field is dropped.
        {"x\tp.icc\tProfiles|*.icc|All files\t/d", "p.icc", "Profiles|*.icc", "/d", -1},
        {"x\tp.icc\tA|*.txt|Profiles|*.icc|\t/d", "p", "A|*.txt|Profiles|*.icc", "/d/", 1},
        {"x\tp.icc\tProfiles|\t/d", "p.icc", "Profiles|", "/d", -1},
        {"x\tp.icc\t*.icc\t/d", "p.icc", "*.icc", "/d", -1},
        {"x\ta.icc\tA|*.icc|B|*.*\t/d\textra", "", "", "", -1}, // five fields
        {"only one field", "", "", "", -1},
        {"", "", "", "", -1},
    };
    for (const Case& c : cases)
    {
        const VDwxFileRequest parsed = ParseFileRequest(c.request);
        EXPECT_EQ(Str(parsed.Name), c.name) << c.request.c_str();
        EXPECT_EQ(Str(parsed.Wildcard), c.wildcard) << c.request.c_str();
        EXPECT_EQ(Str(parsed.Folder), c.folder) << c.request.c_str();
        EXPECT_EQ(parsed.FilterIndex, c.filter) << c.request.c_str();
    }
}

TEST_F(FileDialogTest, FileDialogCarriesTheRequest)
{
    // The test owns the returned dialog; deleting it here also takes it off the frame's list of
    // children, so the frame will not delete it again.
    std::unique_ptr<wxFileDialog> dialog(
        ShowOpenOrSaveDialog(true, VDString("x\tprofile.icc\t") + kIccWildcard + "\t/tmp", frame));
    ASSERT_TRUE(dialog);
    // The request's first field is not a title: the dialog has the usual one of its kind.
    EXPECT_EQ(dialog->GetMessage(), "Save As");
    EXPECT_EQ(dialog->GetDirectory(), "/tmp/");
    EXPECT_EQ(dialog->GetWildcard(), kIccWildcard);
    EXPECT_EQ(dialog->GetFilterIndex(), 0);
    // Masking allows further style bits but requires every bit of the save style.
    EXPECT_EQ(dialog->GetWindowStyleFlag() & kVDSaveFileStyle, kVDSaveFileStyle);
    EXPECT_FALSE(dialog->IsShown());

    std::unique_ptr<wxFileDialog> open(ShowOpenOrSaveDialog(false, "x\ta.txt", frame));
    EXPECT_EQ(open->GetWindowStyleFlag() & kVDOpenFileStyle, kVDOpenFileStyle);
    EXPECT_FALSE(open->HasFlag(wxFD_SAVE));
    EXPECT_EQ(open->GetMessage(), "Open");

    // The empty second field means no name; its tab must stay, or the wildcard would be read as
    // the name.
    std::unique_ptr<wxFileDialog> several(
        ShowFileDialog(frame, "x\t\tAll|*.*|Text|*.txt", kVDOpenFilesStyle));
    EXPECT_TRUE(several->HasFlag(wxFD_MULTIPLE));
}

TEST_F(FileDialogTest, FolderDialogFromMessageAndFolder)
{
    struct Case
    {
        const char* request;
        const char* message;
        const char* folder;
    };
    // Unlike in a file request, a non-empty folder here gains its closing slash without any
    // wildcard; an empty one stays empty instead of becoming the root. Three fields clear both
    // values.
    const Case cases[] = {
        {"Choose the output folder\tD:/Out", "Choose the output folder", "D:/Out/"},
        {"Choose\t/tmp/", "Choose", "/tmp/"},
        {"Choose\t", "Choose", ""},
        {"Just a message", "Just a message", ""},
        {"a\tb\tc", "", ""},
    };
    for (const Case& c : cases)
    {
        const VDwxDirRequest parsed = ParseDirRequest(c.request);
        EXPECT_EQ(Str(parsed.Message), c.message) << c.request;
        EXPECT_EQ(Str(parsed.Folder), c.folder) << c.request;
        // The raw request goes in again, so the dialog's own use of the parser is covered; three
        // fields still give a dialog, with an empty message.
        std::unique_ptr<wxDirDialog> dialog(ShowDirDialog(c.request, frame));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetMessage(), c.message) << c.request;
        EXPECT_TRUE(dialog->HasFlag(wxDD_CHANGE_DIR));
        EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
        EXPECT_FALSE(dialog->IsShown());
    }
}

TEST_F(FileDialogTest, OwnFileDialogShowsTheDefaultTitle)
{
    // The given title is replaced by the one that fits the style, open or save.
    VDwxFileDialog dialog(frame, "Select a file", "/tmp", "x.icc", "ICC|*.icc", wxFD_OPEN);
    EXPECT_EQ(dialog.GetMessage(), "Open");
    VDwxFileDialog save(frame, "", "/tmp", "x.icc", "ICC|*.icc", wxFD_SAVE);
    EXPECT_EQ(save.GetMessage(), "Save As");
    EXPECT_EQ(dialog.GetWildcard(), "ICC|*.icc");
}

TEST(AddFilterExtension, TakesTheFirstPlainPatternOfTheChosenFilter)
{
    // The first description also contains patterns, which must not be counted as a filter of their
    // own. Four pairs make 0 to 3 the valid indexes; filter 0 lists two patterns and its first
    // gives .icc.
    const wxString wildcard = "Profiles (*.icc;*.icm)|*.icc;*.icm|Tables|*.txt|Any|*.*|Everything|*";
    const struct
    {
        const char* path;
        int filter;
        // Equals the path where nothing is added: an extension already there is kept even if, like
        // .old, the filter does not list it.
        const char* expected;
    } cases[] = {
        {"/a/proof", 0, "/a/proof.icc"},
        {"/a/proof", 1, "/a/proof.txt"},
        {"/a/proof", 2, "/a/proof"},  // "*.*" names no extension
        {"/a/proof", 3, "/a/proof"},  // nor does "*"
        {"/a/proof", 4, "/a/proof"},  // no such filter
        {"/a/proof", -1, "/a/proof"}, // none chosen
        {"/a/proof.icm", 0, "/a/proof.icm"},
        {"/a/proof.old", 0, "/a/proof.old"},
        {"/a.b/proof", 0, "/a.b/proof.icc"}, // a dot in the folder does not count
        {"/a/", 0, "/a/"},                   // no name at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.expected), AddFilterExtension(c.path, wildcard, c.filter))
            << c.path << " " << c.filter;
}
