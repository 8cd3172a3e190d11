// The device-link optimiser: the endpoint that mirrors the library's optimiser object. It
// builds the optimiser page, shows what the library sends (the device links, the loaded
// data, the patch counter and information rows, reference and measured patches in the
// comparison pane, the save settings) and turns each action on the two pages into a
// message to the library object. It holds no colour data itself.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "shell/VDwxFileFields.h"
#include "VDCommObject.h"

class wxCommandEvent;
class wxWindow;
class VDwxCmpColorPatchesPane;

class VDwxOptDeviceLinkObj : public VDCommObject
{
public:
    // Device-link list entries beyond this index are not taken: the list's item protocol
    // pads up to the index it is given.
    static constexpr int kMaxListEntries = 10000;
    // The tool page's file fields: their messages and recent files.
    static file_field::Table FileFields();

    VDwxOptDeviceLinkObj();
    ~VDwxOptDeviceLinkObj() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    // The window under which the controls of both pages are found.
    void SetParentWindow(wxWindow* window) { ParentWindow = window; }
    wxWindow* GetParentWindow() const { return ParentWindow; }
    // Builds and prepares the optimiser page in page (the parent window when null).
    void InitPage(wxWindow* page, int kind);
    // Takes the library object's id; the comparison pane answers to it too.
    void SetEngineObject(int64_t id);

    void HandleMessage(const VDCommMessage& message) override;
    void OnCommand(wxCommandEvent& event);

protected:
    // The file the user picks for Load...; empty when cancelled.
    virtual wxString ChooseFile();

private:
    // The comparison pane when the control is one (placeholders are windows of other kinds).
    VDwxCmpColorPatchesPane* ComparisonPane() const;
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    void UpdatePane(const VDCommMessage& message);
    void LayoutInfoGrid();
    bool IsChecked(int id) const;

    wxWindow* ParentWindow = nullptr;
    // The optimiser page InitPage built.
    wxWindow* Page = nullptr;
};
