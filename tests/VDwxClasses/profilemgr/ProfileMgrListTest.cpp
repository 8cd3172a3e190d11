// The profile list as the library fills it: rows with their positions, the selection the library
// asks for, and the counts under the list.
#include <wx/button.h>
#include <wx/listctrl.h>

#include "ProfileMgrTestSupport.h"

using namespace profile_mgr_test;
using namespace ProfileMgrIds;

namespace
{
class ProfileListTest : public ProfileMgrPageTest
{
protected:
    wxListCtrl& List() { return *h.Find<wxListCtrl>(ProfileList); }

    void Fill(const std::vector<std::string>& names)
    {
        Send(MsgProfileMgrRows, 0);
        for (const std::string& name : names)
            Send(MsgProfileMgrRows, 0, (name + "\tmntr\tRGB\tXYZ").c_str());
    }

    std::vector<long> Selected()
    {
        std::vector<long> rows;
        long i = -1;
        while ((i = List().GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0)
            rows.push_back(i);
        return rows;
    }
};
} // namespace

TEST_F(ProfileListTest, RowsFillTheColumnsInOrderAndCarryTheirPosition)
{
    Send(MsgProfileMgrRows, 0, "old.icc\tprtr\tCMYK\tLab");
    Send(MsgProfileMgrRows, 0); // an empty row empties the list first
    Send(MsgProfileMgrRows, 0, "a.icc\tmntr\tRGB\tXYZ");
    Send(MsgProfileMgrRows, 0, "b.icc\t\tGRAY"); // an empty field keeps its column
    Send(MsgProfileMgrRows, 0, "c.icc\tlink\tRGB\tCMYK\textra\tmore");
    ASSERT_EQ(List().GetItemCount(), 3);
    const char* expected[3][4] = {
        {"a.icc", "mntr", "RGB", "XYZ"}, {"b.icc", "", "GRAY", ""}, {"c.icc", "link", "RGB", "CMYK"}};
    for (long row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(List().GetItemText(row, column), expected[row][column]) << row << "," << column;
    }
    // Each row's data is its position: the selection list names the rows so.
    List().SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    List().SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    int count = 0;
    EXPECT_STREQ(object.GetSelectionList(count).c_str(), " 0 2");
    EXPECT_EQ(count, 2);
}

TEST_F(ProfileListTest, TheLibrarySelectsARowByPositionOrByNameAndTheButtonsFollow)
{
    Fill({"a.icc", "b.icc", "Printer.icc", "d.icc", "e.icc"});
    struct Case
    {
        int64_t value;
        const char* name;
        std::vector<long> selected;
    };
    const Case cases[] = {
        {2, "", {2}},
        {-1, "d.ICC", {3}},                // by name, case ignored
        {-1, "nothing.icc", {3}},          // unknown: the selection stays
        {-1, "d", {3}},                    // a name is whole, not a beginning
        {(int64_t(1) << 32) + 1, "", {3}}, // beyond 32 bits is not row 1
        {99, "", {3}},
        {0, "", {0}},
    };
    Send(MsgProfileMgrCounts, 1, "", 5);
    Send(MsgProfileMgrCounts, 2, "", 5);
    for (const Case& c : cases)
    {
        Send(MsgProfileMgrSelection, c.value, c.name);
        EXPECT_EQ(Selected(), c.selected) << c.value << " " << c.name;
        EXPECT_TRUE(h.Find<wxButton>(DeleteButton)->IsEnabled());
        // The footer counts the row the library chose, as it counts the user's.
        EXPECT_EQ(h.Shows(StatusText), "Profiles: 5 found, 1 selected") << c.value << " " << c.name;
    }
    // A selection of several rows by the user is brought back to the library's one row.
    List().SetItemState(4, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Send(MsgProfileMgrSelection, 1);
    EXPECT_EQ(Selected(), std::vector<long>{1});
}

// Two folders hold a profile of one name: the library selects its row by position, then the page
// is asked for by the name the list shows. The row it chose stays highlighted, whichever of the
// namesakes it is; a name no selected row shows picks the first row of that name.
TEST_F(ProfileListTest, ASelectionByNameKeepsTheNamesakeTheLibraryChose)
{
    Fill({"a.icc", "same.icc", "same.icc", "z.icc"});
    const struct
    {
        int64_t row;      // the library's selection by position
        const char* name; // then by name
        long highlighted;
    } cases[] = {
        {2, "/second/same.icc", 2},
        {1, "/first/same.icc", 1},
        {3, "/first/same.icc", 1},
    };
    for (const auto& c : cases)
    {
        Send(MsgProfileMgrSelection, c.row);
        Send(MsgProfileMgrSelection, -1, c.name);
        EXPECT_EQ(Selected(), std::vector<long>{c.highlighted}) << c.row << " " << c.name;
    }
}

TEST_F(ProfileListTest, AnUnknownNameStillRunsTheLayoutPassAndTheButtonUpdate)
{
    Fill({"a.icc", "b.icc"});
    EXPECT_FALSE(h.Find<wxButton>(OpenButton)->IsEnabled());
    List().SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); // behind the object's back
    Send(MsgProfileMgrSelection, -1, "unknown.icc");
    EXPECT_EQ(Selected(), std::vector<long>{1});
    EXPECT_TRUE(h.Find<wxButton>(OpenButton)->IsEnabled());
    EXPECT_FALSE(object.IsLayoutDirty()) << "the pass ran and cleared the mark";
}

TEST_F(ProfileListTest, CountsRebuildTheStatusLineOnlyWhenTheyChange)
{
    Fill({"a.icc", "b.icc", "c.icc"});
    Send(MsgProfileMgrCounts, 1, "", 12);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 0 listed");
    Send(MsgProfileMgrCounts, 2, "", 3);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 3 listed");

    // The same count again leaves the line alone, even when the selection changed meanwhile.
    List().SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Send(MsgProfileMgrCounts, 2, "", 3);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 3 listed");
    Send(MsgProfileMgrCounts, 2, "", 12);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 12 found, 1 selected");
    h.Find<wxWindow>(Splitter)->GetParent()->Layout();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(h.Screenshot("ProfileMgrListFilled"));
    Send(MsgProfileMgrCounts, 7, "", 99); // another Value: ignored
    EXPECT_EQ(object.GetFoundCount(), 12);
    EXPECT_EQ(object.GetListedCount(), 12);
    Send(MsgProfileMgrCounts, 1, "", int64_t(1) << 40); // clamped, never wrapped to 0
    EXPECT_EQ(object.GetFoundCount(), INT32_MAX);
}

// The library's own words on what its list left out follow the counts, and go when it says none.
TEST_F(ProfileListTest, WhatTheLibraryLeftOutFollowsTheCounts)
{
    Fill({"a.icc", "b.icc"});
    Send(MsgProfileMgrCounts, 1, "", 2);
    Send(MsgProfileMgrCounts, 2, "", 2);
    const char* notice = "3 profiles left out: only the first 2 are listed; 1 folder could not be read: "
                         "/srv/icc (permission denied)";
    Send(MsgProfileMgrCounts, 3, notice);
    EXPECT_EQ(h.Shows(StatusText), std::string("Profiles: 2 found; ") + notice);
    EXPECT_STREQ(object.GetLeftOutNotice().c_str(), notice);

    // The same words again leave the line alone; none clear them.
    List().SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Send(MsgProfileMgrCounts, 3, notice);
    EXPECT_EQ(h.Shows(StatusText), std::string("Profiles: 2 found; ") + notice);
    Send(MsgProfileMgrCounts, 3, "");
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 2 found, 1 selected");
}

TEST_F(ProfileListTest, RowsBeyondTheBoundAreLeftOutAndTheStatusLineSaysSo)
{
    const long bound = VDwxProfileMgrObj::kMaxProfileRows;
    Send(MsgProfileMgrRows, 0);
    for (long i = 0; i < bound + 3; ++i)
        Send(MsgProfileMgrRows, 0, VDString::Format("P%ld.icc\tprtr\tCMYK\tLab", i));
    Send(MsgProfileMgrCounts, 1, "", bound + 3);
    Send(MsgProfileMgrCounts, 2, "", bound + 3);
    EXPECT_EQ(List().GetItemCount(), bound);
    EXPECT_EQ(List().GetItemText(bound - 1), VDString::Format("P%ld.icc", bound - 1).c_str());
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 100003 found; only the first 100000 are listed");
    h.Find<wxWindow>(Splitter)->GetParent()->Layout();
    tavik_test::RunPendingEvents();
    EXPECT_TRUE(h.Screenshot("ProfileMgrListBeyondTheBound"));

    // A new fill within the bound is whole again, and the line says no more than the counts.
    Fill({"a.icc", "b.icc"});
    Send(MsgProfileMgrCounts, 1, "", 2);
    Send(MsgProfileMgrCounts, 2, "", 2);
    EXPECT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 2 found");
}

TEST(ProfileStatusFormat, OnlyFormatsWithExactlyTheExpectedCountsAreFilled)
{
    struct Case
    {
        const char* format;
        int found, listed, selected;
        const char* expected; // empty: the format is refused
    };
    const Case cases[] = {
        {"Profile: %d gefunden", 4, 4, 0, "Profile: 4 gefunden"},
        {"%d / %d (100%%)", 4, 1, 0, "4 / 1 (100%)"},
        {"%d, %d, %d", 4, 1, 1, "4, 1, 1"},
        {"%d found, %d selected", 5, 5, 2, "5 found, 2 selected"},
        {"%s%s%n", 4, 1, 1, ""},
        {"%d %s", 4, 1, 0, ""},
        {"%d", 4, 1, 0, ""},       // too few conversions
        {"%d %d %d", 4, 4, 0, ""}, // too many
        {"%ld found", 4, 4, 0, ""},
        {"trailing %", 4, 4, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(VDwxProfileMgrObj::FormatStatusLine(c.format, c.found, c.listed, c.selected).c_str(),
                     c.expected)
            << c.format;
}

class HostileStatusTest : public ProfileMgrPageTest
{
protected:
    void BeforeBuild() override
    {
        VDLanguage::Get()->AddStringText("ProfilesFoundListed =\n{\n\teng = %s%s%n\n}\n", true);
    }
};

TEST_F(HostileStatusTest, AHostileTranslationFallsBackToTheDefaultFormat)
{
    Send(MsgProfileMgrCounts, 1, "", 4);
    Send(MsgProfileMgrCounts, 2, "", 1);
    EXPECT_EQ(h.Shows(StatusText), "Profiles: 4 found, 1 listed");
}
