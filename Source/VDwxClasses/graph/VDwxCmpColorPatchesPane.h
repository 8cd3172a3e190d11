// Two colour sets compared patch by patch: each patch is split along its diagonal from the
// top right to the bottom left corner, the upper left triangle in the measured (patch)
// colour and the lower right one in the reference colour. It can drive a colour swatch
// among its siblings that shows both colours of the highlighted patch at a larger size,
// and it offers a context menu that asks the library to copy marked or unmarked data.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/VDwxColorPatchesExPane.h"

class VDwxColorPane;

class VDwxCmpColorPatchesPane : public VDwxColorPatchesExPane
{
public:
    enum CopyCommandIds
    {
        IdCopyMarkedReference = 20020,
        IdCopyMarkedSample = 20021,
        IdCopyUnmarkedReference = 20022,
        IdCopyUnmarkedSample = 20023,
    };
    enum CopyMenuFlags
    {
        MenuReferenceEntries = 0x400,
        MenuSampleEntries = 0x800,
    };

    VDwxCmpColorPatchesPane(wxWindow* parent, wxWindowID id, const wxSize& size, int64_t endpointId);
    ~VDwxCmpColorPatchesPane() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // The smaller of the patch count and the reference count.
    int GetPatchCount() const override;
    // The patch count as the pages read it: pairs of sample and reference patches.
    int GetPairCount() const { return GetPatchCount(); }

    virtual void SetColourPaneId(int id) { ColourPaneId = id; }
    // The window that shows the highlighted patch's colours, as the main window names it.
    void SetInfoWindowId(int id) { SetColourPaneId(id); }
    // Dropped unless it holds as many colours as there are patches.
    virtual void SetOverlayData(const VDString& list);
    virtual wxColour GetOverlayColour(int index) const;
    virtual void GetOverlayMarkColour(int index, wxColour* outline) const;
    virtual void ClearOverlayData();
    virtual void SetReferenceData(const VDString& list);
    virtual wxColour GetReferenceColour(int index) const;
    virtual void GetReferenceMarkColour(int index, wxColour* outline) const;
    virtual void ClearReferenceData();
    virtual int GetReferenceCount() const { return ReferenceCount; }
    virtual void SetShowReference(bool show) { ShowReference = show; }
    virtual bool GetShowReference() const { return ShowReference; }

    void SetHighlight(int index) override;
    void HandleMessage(const VDCommMessage& message) override;
    wxMenu* BuildContextMenu(bool alternative) const override;

    int GetColourPaneId() const { return ColourPaneId; }
    int GetOverlayCount() const { return OverlayCount; }

protected:
    virtual void DrawUpperTriangle(wxDC& dc, const wxRect& rect, const wxColour& fill,
                                   const wxColour& outline);
    virtual void DrawLowerTriangle(wxDC& dc, const wxRect& rect, const wxColour& fill,
                                   const wxColour& outline);
    void DrawPatch(wxDC& dc, int index, const wxRect& rect) override;
    void OnMenuCommand(wxCommandEvent& event) override;

private:
    // The linked swatch when the id names a sibling that is one; null otherwise.
    VDwxColorPane* LinkedSwatch() const;
    void DrawTriangle(wxDC& dc, const wxRect& rect, const wxPoint (&outer)[3], const wxPoint (&inner)[3],
                      const wxColour& fill, const wxColour& outline);

    std::vector<unsigned char> ReferenceColours;
    int ReferenceCount = 0;
    bool ShowReference = true;
    std::vector<unsigned char> OverlayColours;
    int OverlayCount = 0;
    int ColourPaneId = 0;

    wxDECLARE_EVENT_TABLE();
};
