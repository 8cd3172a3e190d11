// The colour patches pane as a message endpoint of the application library: it reports
// the patch under the mouse, clicks and double clicks, lets the library highlight a patch,
// scroll to one and mark sets of patches with colours, and offers a context menu of patch
// commands that the library carries out. The pane keeps no data of its own beyond the
// colours of the base pane, the highlight and the marks.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "VDCommObject.h"
#include "graph/VDwxColorPatchesPane.h"

class wxMenu;

class VDwxColorPatchesExPane : public VDwxColorPatchesPane, public VDCommObject
{
public:
    // Menu flags: which context-menu entries exist.
    enum MenuFlags
    {
        MenuOn = 0x001,
        MenuEdit = 0x002,
        MenuAdd = 0x004,
        MenuDelete = 0x008,
        MenuCut = 0x010,
        MenuCopy = 0x020,
        MenuPaste = 0x040,
        MenuSpectrum = 0x080,
        MenuSetReference = 0x100,
        MenuSetSample = 0x200,
        MenuFindAndClear = 0x400,
        MenuInvert = 0x800,
        MenuAppend = 0x2000,
    };
    enum CommandIds
    {
        IdEdit = 20000,
        IdDelete = 20001,
        IdAdd = 20002,
        IdCut = 20003,
        IdCopy = 20004,
        IdPaste = 20005,
        IdSpectrum = 20006,
        IdSetReference = 20007,
        IdSetSample = 20008,
        IdClearSelection = 20009,
        IdInvertSelection = 20010,
        IdFind = 20011,
        IdAppend = 20012,
    };

    VDwxColorPatchesExPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t endpointId,
                           int styleFlags);
    ~VDwxColorPatchesExPane() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    virtual void SetHighlight(int index);
    // "r g b index index ...": exactly the listed patches carry the colour afterwards.
    virtual void SetMarks(const VDString& text);
    // The marks under the name the pages' mark messages use.
    void MarkPatches(const VDString& text) { SetMarks(text); }
    virtual void SetInteractive(bool interactive) { Interactive = interactive; }
    virtual void SetMenuFlags(int flags) { MenuFlagBits = flags; }
    virtual int GetMenuFlags() const { return MenuFlagBits; }
    virtual void SetMarkStyle(int style) { MarkStyle = style; }
    // A mark too close to the patch colour is moved away from it.
    virtual void AdjustMarkContrast(wxColour* mark, const wxColour& reference) const;
    // The outline of a patch: black or white on the highlight, the mark colour on a marked
    // patch, else the patch colour itself.
    virtual void GetMarkColour(int index, wxColour* outline) const;
    virtual void GetPatchColours(int index, wxColour* colour, wxColour* outline) const;

    void HandleMessage(const VDCommMessage& message) override;

    int GetHighlight() const { return Highlight; }
    int64_t GetEndpointId() const { return VDCommObject::GetId(); }
    bool IsSpectrumAvailable() const { return SpectrumAvailable; }
    int GetMarkCount() const { return int(MarkIndexes.size()); }
    // The mark colour of a patch; false when it carries none.
    bool GetMark(int index, wxColour* colour) const;
    wxPoint GetMenuPosition() const { return MenuPosition; }

    // The context menu of the present flags; alternative stands for a modifier held with
    // the right click (Alt, or Shift where the desktop keeps Alt+click for itself).
    virtual wxMenu* BuildContextMenu(bool alternative) const;

protected:
    void DrawPatch(wxDC& dc, int index, const wxRect& rect) override;

    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseWheel(wxMouseEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnRightDown(wxMouseEvent& event);
    virtual void OnLeftDClick(wxMouseEvent& event);
    virtual void OnMenuCommand(wxCommandEvent& event);

    // Shows the menu at the client position (the toolkit's pop-up; tests replace it).
    virtual void PopupContextMenu(wxMenu& menu, const wxPoint& position);
    // The text of "Find..."; empty when the user gives none.
    virtual wxString AskFindText();
    // Sends to the library as this pane's endpoint.
    void Send(int32_t code, int64_t value, int64_t value2, const VDString& text = VDString());
    bool IsMarked(int index) const { return MarkPosition.count(index) != 0; }
    // The patch and outline of the highlight redrawn when it lies among the shown patches.
    void RedrawHighlightChange(int previous, int next);

    int Highlight = -1;
    std::vector<int> MarkIndexes;
    std::vector<wxColour> MarkColours;
    // Position of each marked index in the two lists.
    std::unordered_map<int, size_t> MarkPosition;
    int MarkStyle = 0;
    bool Interactive = true;
    bool SpectrumAvailable = false;
    int MenuFlagBits = 0;
    wxPoint MenuPosition{-1, -1};

    wxDECLARE_EVENT_TABLE();
};
