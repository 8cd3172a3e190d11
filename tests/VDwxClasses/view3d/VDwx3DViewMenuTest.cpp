// The context menu of the 3D view: entries, hidden keys, labels and the
// commands it runs on the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/menu.h>

#include "GLRecordingHelper.h"
#include "view3d/VDwx3DViewMenu.h"


namespace
{

class VDwx3DViewMenuTest : public ::testing::Test
{
protected:
    // The menu as "label" lines, "[x] label" for checked items, "--" for separators.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        wxMenu* m = menu.GetMenu();
        for (size_t i = 0; i < m->GetMenuItemCount(); ++i)
        {
            const wxMenuItem* item = m->FindItemByPosition(i);
            if (item->IsSeparator())
                lines.push_back("--");
            else
                lines.push_back(std::string(!item->IsCheckable() ? ""
                                            : item->IsChecked()  ? "[x] "
                                                                 : "[ ] ") +
                                item->GetItemLabelText().utf8_string());
        }
        return lines;
    }

    // Call this before Build(), which leaves the hidden entries out. InsertAt() at GetCount()
    // appends, so the keys keep the order given.
    void Hide(std::initializer_list<const char*> keys)
    {
        VDStringArray list;
        for (const char* key : keys)
            list.InsertAt(list.GetCount(), VDString(key));
        menu.SetHiddenEntries(list);
    }

    // Acts out a click on the command with this index, which is not its line number. The event
    // goes straight to RunCommand(), so no popup has to be open.
    void Choose(int index)
    {
        wxCommandEvent event(wxEVT_MENU, kGLMenuIdBase + index);
        event.SetEventObject(menu.GetMenu());
        // For a hidden or unknown index FindItem() gives null: the toggle is skipped and the
        // command still runs.
        if (wxMenuItem* item = menu.GetMenu()->FindItem(event.GetId()); item && item->IsCheckable())
            item->Toggle(); // what the toolkit does for a click
        menu.RunCommand(*r, event);
    }

    tavik_test::RecordingRenderer r;
    VDwx3DViewMenu menu;
};

TEST_F(VDwx3DViewMenuTest, FifteenEntriesInFiveGroups)
{
    menu.Build(*r);
    const std::vector<std::string> expected = {"Display mode (Spheres)",
                                               "[x] Color",
                                               "[x] Grid",
                                               "[x] Axes",
                                               "[x] Labels",
                                               "--",
                                               "Increase point size",
                                               "Decrease point size",
                                               "--",
                                               "Tracking (Hit Test)",
                                               "[x] Fill polygons",
                                               "[x] Lighting",
                                               "--",
                                               "Zoom in",
                                               "Zoom out",
                                               "--",
                                               "Increase sphere slice count",
                                               "Decrease sphere slice count",
                                               "--",
                                               "Screenshot"};
    EXPECT_EQ(expected, Lines());
    // The ids have gaps: index 20 is in use though there are 15 entries, so an id cannot be worked
    // out from a line number.
    for (int index : {0, 4, 8, 13, 20})
        EXPECT_NE(nullptr, menu.GetMenu()->FindItem(kGLMenuIdBase + index)) << index;
}

TEST_F(VDwx3DViewMenuTest, LabelsShowTheStateOfTheFirstRightClick)
{
    r->SetDisplayMode(1); // Alt+P before the first right click
    // With 0 as the second argument the named bits are switched off, as the unchecked Grid and
    // Lighting lines below show.
    r->SetOptions(kGLShowGrid | kGLLighting, 0);
    r->DoMenuCommand(13);
    menu.Build(*r);
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ("Display mode (Cubes)", lines[0]);
    EXPECT_EQ("[ ] Grid", lines[2]);
    EXPECT_EQ("Tracking (Scissor Test)", lines[9]);
    EXPECT_EQ("[ ] Lighting", lines[11]);

    // Built once: later changes do not show.
    r->SetDisplayMode(2);
    // A second Build() on a finished menu leaves the labels as they were, so the mode set just
    // above does not appear.
    menu.Build(*r);
    EXPECT_EQ("Display mode (Cubes)", Lines()[0]);
}

TEST_F(VDwx3DViewMenuTest, NoDisplayModeNoSuffix)
{
    r->SetOptions(kGLDisplayModeMask, 0);
    menu.Build(*r);
    EXPECT_EQ("Display mode", Lines()[0]);
}

// Hiding both point size entries empties a whole group and hiding the screenshot empties the last
// one, so a separator goes with each. 20 lines less 4 entries and 2 separators leave 14.
TEST_F(VDwx3DViewMenuTest, HiddenEntriesLeaveNoDoubleOrTrailingSeparators)
{
    Hide({"3DIncPointSize", "3DDecPointSize", "3DScreenshot", "3DColor"});
    menu.Build(*r);
    const std::vector<std::string> expected = {"Display mode (Spheres)",
                                               "[x] Grid",
                                               "[x] Axes",
                                               "[x] Labels",
                                               "--",
                                               "Tracking (Hit Test)",
                                               "[x] Fill polygons",
                                               "[x] Lighting",
                                               "--",
                                               "Zoom in",
                                               "Zoom out",
                                               "--",
                                               "Increase sphere slice count",
                                               "Decrease sphere slice count"};
    EXPECT_EQ(expected, Lines());
}

TEST_F(VDwx3DViewMenuTest, EveryKeyHiddenLeavesAnEmptyMenu)
{
    VDStringArray all;
    for (int i = 0; i < kGLMenuEntryCount; ++i)
        if (const char* key = GLHelper::GetMenuCommandKey(i))
            all.InsertAt(all.GetCount(), VDString(key));
    menu.SetHiddenEntries(all);
    menu.Build(*r);
    EXPECT_TRUE(Lines().empty());

    // The commands still work through the keys and messages.
    r->DoMenuCommand(8);
    EXPECT_EQ(0u, r->GetOptions() & kGLShowGrid);
}

TEST_F(VDwx3DViewMenuTest, DisplayModeEntryStepsAndIsRelabelled)
{
    menu.Build(*r);
    // Running the command rewrites the label in place; a second Build() would not refresh it.
    Choose(0);
    EXPECT_EQ(kGLDisplayPoints, r->GetOptions() & kGLDisplayModeMask);
    EXPECT_EQ("Display mode (Points)", Lines()[0]);
    Choose(0);
    EXPECT_EQ("Display mode (Cubes)", Lines()[0]);
}

// One click changes two lines. Shading goes from colour only to lighting only, so Color loses its
// check through the toggle in Choose(), while the menu itself has to set the check on Lighting.
TEST_F(VDwx3DViewMenuTest, ColourStepsTheShadingAndUpdatesLighting)
{
    r->SetShadingMode(2); // colour only
    menu.Build(*r);
    ASSERT_EQ("[x] Color", Lines()[1]);
    ASSERT_EQ("[ ] Lighting", Lines()[11]);
    Choose(4); // colour only -> lighting only
    EXPECT_EQ(kGLLighting, r->GetOptions() & (kGLUseColour | kGLLighting));
    EXPECT_EQ("[x] Lighting", Lines()[11]);
    EXPECT_EQ("[ ] Color", Lines()[1]) << "the colour check follows the click";
}

TEST_F(VDwx3DViewMenuTest, TrackingEntryIsRelabelled)
{
    menu.Build(*r);
    Choose(13);
    EXPECT_NE(0u, r->GetOptions() & kGLScissorPick);
    EXPECT_EQ("Tracking (Scissor Test)", Lines()[9]);
}

TEST_F(VDwx3DViewMenuTest, CommandsRunEvenForHiddenOrUnknownEntries)
{
    Hide({"3DGrid"});
    menu.Build(*r);
    Choose(8);
    EXPECT_EQ(0u, r->GetOptions() & kGLShowGrid);
    // Index 45 stands for an unknown entry. It still costs exactly one scene build, so the count
    // is taken just before it.
    const int builds = r->SceneBuilds;
    Choose(45);
    EXPECT_EQ(builds + 1, r->SceneBuilds);
}

// The factor is 0.002 per wheel unit: 12 gives 0.024 and a full notch of -120 gives -0.24.
// Counting whole notches of 120 first would turn 12 into 0 and lose the small steps.
TEST(VDwx3DViewWheel, SmallSmoothScrollStepsStillZoom)
{
    EXPECT_FLOAT_EQ(0.024f, WheelZoomDelta(12));
    EXPECT_FLOAT_EQ(-0.24f, WheelZoomDelta(-120));
    EXPECT_EQ(0.0f, WheelZoomDelta(0));
}

} // namespace
