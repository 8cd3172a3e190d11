/*
 * Builds the view's context menu from one table and carries its commands to the renderer. Build
 * walks the table in order and turns the renderer's option bits into check marks and into the
 * names in parentheses. RunCommand goes the other way: it takes the table index out of the event's
 * id, lets the renderer act, then reads the options again and corrects the texts that depend on
 * them. The menu keeps no state of its own, so the renderer's options decide what it shows.
 */
#include "view3d/VDwx3DViewMenu.h"

#include <wx/menu.h>

#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"
#include "view3d/GLHelper.h"

namespace
{

struct EntryText
{
    // Serves as menu id offset, as key lookup number and as the renderer's command number, so
    // renumbering an entry changes what it does.
    int Index;
    const char* Default;
    uint32_t CheckBit; // 0: a normal entry
};

// In menu order; the indexes 1 to 3 and 5 to 7 have no entry.
const EntryText kEntries[] = {
    {0, "Display mode", 0},
    {4, "Color", kGLUseColour},
    {8, "Grid", kGLShowGrid},
    {9, "Axes", kGLShowAxes},
    {10, "Labels", kGLShowLabels},
    {11, "Increase point size", 0},
    {12, "Decrease point size", 0},
    {13, "Tracking", 0},
    {14, "Fill polygons", kGLFillPolygons},
    {15, "Lighting", kGLLighting},
    {16, "Zoom in", 0},
    {17, "Zoom out", 0},
    {18, "Increase sphere slice count", 0},
    {19, "Decrease sphere slice count", 0},
    {20, "Screenshot", 0},
};

// These repeat indexes of the table above and must change together with it.
const int kDisplayEntry = 0;
const int kColorEntry = 4;
const int kTrackingEntry = 13;
const int kLightingEntry = 15;
const float kWheelStepsPerZoomUnit = 500.0f;

bool SeparatorBefore(int index)
{
    return index == 11 || index == 13 || index == 16 || index == 18 || index == 20;
}

VDString Text(const char* key, const char* defaultText)
{
    return VDLanguage::Get()->GetText(key, defaultText, true);
}

// The display mode's name: at build time under the plain keys, after a
// command under the "3DDisplay..." ones.
VDString DisplayModeName(uint32_t options, bool afterCommand)
{
    // The first bit set wins. With none set the name is empty, and WithSuffix then leaves out the
    // parentheses.
    if (options & kGLDisplayPoints)
        return Text(afterCommand ? "3DDisplayPoints" : "3DPoints", "Points");
    if (options & kGLDisplayCubes)
        return Text(afterCommand ? "3DDisplayCubes" : "3DCubes", "Cubes");
    if (options & kGLDisplaySpheres)
        return Text(afterCommand ? "3DDisplaySpheres" : "3DSpheres", "Spheres");
    return VDString();
}

VDString TrackingName(uint32_t options)
{
    return (options & kGLScissorPick) ? Text("3DScissorTest", "Scissor Test") : Text("3DHitTest", "Hit Test");
}

VDString WithSuffix(const VDString& label, const VDString& name)
{
    return name.IsEmpty() ? label : label + VDString::Format(" (%s)", name.c_str());
}

} // namespace

VDwx3DViewMenu::VDwx3DViewMenu() : Menu(new wxMenu)
{
}

VDwx3DViewMenu::~VDwx3DViewMenu()
{
    // Showing a popup menu does not pass on its ownership, so it is deleted here.
    delete Menu;
}

void VDwx3DViewMenu::SetHiddenEntries(const VDStringArray& keys)
{
    HiddenKeys = keys;
}

void VDwx3DViewMenu::Build(GLHelper& renderer)
{
    if (Menu->GetMenuItemCount() > 0)
        return;
    const uint32_t options = renderer.GetOptions();
    for (const EntryText& entry : kEntries)
    {
        const size_t count = Menu->GetMenuItemCount();
        // Runs before the hidden check, so a group keeps its separator when its first entry is
        // hidden: without 11, the line still stands above 12. With 11 and 12 both hidden, the test
        // on the last item stops a second line before 13.
        if (SeparatorBefore(entry.Index) && count > 0 && !Menu->FindItemByPosition(count - 1)->IsSeparator())
            Menu->AppendSeparator();
        const char* key = GLHelper::GetMenuCommandKey(entry.Index);
        if (HiddenKeys.Find(VDString(key)) >= 0)
            continue;
        VDString label = Text(key, entry.Default);
        if (entry.Index == kDisplayEntry)
            label = WithSuffix(label, DisplayModeName(options, false));
        else if (entry.Index == kTrackingEntry)
            label = WithSuffix(label, TrackingName(options));
        const int id = kGLMenuIdBase + entry.Index;
        if (entry.CheckBit != 0)
            Menu->AppendCheckItem(id, ToWxString(label))->Check((options & entry.CheckBit) != 0);
        else
            Menu->Append(id, ToWxString(label));
    }
    // Hiding the last entry, 20, leaves the separator added for it at the end.
    const size_t count = Menu->GetMenuItemCount();
    if (count > 0 && Menu->FindItemByPosition(count - 1)->IsSeparator())
        Menu->Destroy(Menu->FindItemByPosition(count - 1));
}

void VDwx3DViewMenu::RunCommand(GLHelper& renderer, wxCommandEvent& event)
{
    const int index = event.GetId() - kGLMenuIdBase;
    renderer.DoMenuCommand(index);
    const uint32_t options = renderer.GetOptions();
    // Null when the entry was hidden; the renderer has run the command all the same.
    wxMenuItem* item = Menu->FindItem(event.GetId());
    if (index == kDisplayEntry && item)
        item->SetItemLabel(ToWxString(
            WithSuffix(Text("3DDisplayModeToggle", "Display mode"), DisplayModeName(options, true))));
    else if (index == kColorEntry)
    {
        // A click flips only the clicked item's own check, so a lighting change that came with the
        // colour command has to be copied here.
        if (wxMenuItem* lighting = Menu->FindItem(kGLMenuIdBase + kLightingEntry))
            lighting->Check((options & kGLLighting) != 0);
    }
    else if (index == kTrackingEntry && item)
        item->SetItemLabel(ToWxString(WithSuffix(Text("3DTrackingMode", "Tracking"), TrackingName(options))));
}

float WheelZoomDelta(int wheelRotation)
{
    // The cast keeps the fraction: a rotation of 120 gives 0.24, where an integer division would
    // give 0.
    return static_cast<float>(wheelRotation) / kWheelStepsPerZoomUnit;
}
