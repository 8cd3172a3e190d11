// The device-link optimiser: the endpoint that mirrors the library's optimiser object. It
// builds the optimiser page, shows what the library sends (the device links, the loaded
// data, the patch counter and information rows, reference and measured patches in the
// comparison pane, the save settings) and turns each action on the two pages into a
// message to the library object. It holds no colour data itself.
#pragma once

#include <cstdint>
#include <memory>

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
    // pads up to the index it is given. The message row says how many were left out.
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

    // Device links sent since the list was last cleared that it could not take.
    int64_t GetLinksLeftOut() const { return Message->leftOut; }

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
    // One entry of the device-link list, or a link past its end counted.
    void ListLink(int64_t index, const VDString& text);
    // The message row: the library's information and what the list left out after it. The row,
    // hidden at set-up, is shown while something is left out.
    void ShowMessageRow();
    // Once for any number of links left out: shown at the next idle time.
    void ShowMessageRowSoon();

    wxWindow* ParentWindow = nullptr;
    // The optimiser page InitPage built.
    wxWindow* Page = nullptr;
    // The message row's state; shared with the deferred update, which may come after the object
    // is gone.
    struct MessageRow
    {
        VDString info;
        int64_t leftOut = 0;
        bool pending = false;
        bool shownForLeftOut = false;
    };
    std::shared_ptr<MessageRow> Message = std::make_shared<MessageRow>();
};
