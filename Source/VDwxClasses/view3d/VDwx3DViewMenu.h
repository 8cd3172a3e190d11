// The context menu of the 3D colour view: up to 15 entries that end in the
// renderer's option operations. The 3D pane owns one, builds it on the first
// right click and hands it every menu command.
#pragma once

#include "VDStringArray.h"

class GLHelper;
class wxCommandEvent;
class wxMenu;

class VDwx3DViewMenu
{
public:
    VDwx3DViewMenu();
    ~VDwx3DViewMenu();
    VDwx3DViewMenu(const VDwx3DViewMenu&) = delete;
    VDwx3DViewMenu& operator=(const VDwx3DViewMenu&) = delete;

    // Keys of entries to leave out; they count only before the menu is built.
    void SetHiddenEntries(const VDStringArray& keys);
    const VDStringArray& GetHiddenEntries() const { return HiddenKeys; }

    // Builds the entries once, labelled from the renderer's state at that
    // moment; later calls do nothing.
    void Build(GLHelper& renderer);
    // Runs the entry of the event's id (id - 30000) on the renderer and
    // brings the labels and the lighting check that it changed up to date.
    void RunCommand(GLHelper& renderer, wxCommandEvent& event);

    wxMenu* GetMenu() const { return Menu; }

private:
    wxMenu* Menu;
    VDStringArray HiddenKeys;
};

// The zoom step of a mouse wheel event, in floating point: smooth scrolling
// delivers rotations far smaller than one notch.
float WheelZoomDelta(int wheelRotation);
