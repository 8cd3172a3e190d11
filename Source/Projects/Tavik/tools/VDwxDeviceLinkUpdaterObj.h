// The device-link updater: the endpoint that mirrors the library's updater object. The user picks
// an old and a new profile; the library lists the device links made from the old one with their
// original and updated names in a grid; the user ticks the links to rebuild, chooses new names
// (by a naming template) or overwriting (optionally after a copy), and starts the run. The object
// shows what the library sends and turns every action into a message; the library does the work.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "shell/VDwxFileFields.h"
#include "VDMessageCodes.h"
#include "VDString.h"
#include "controls/VDwxCommObject.h"

class wxCommandEvent;
class wxHyperlinkEvent;
class wxMenu;
class wxMouseEvent;
class wxSizer;

class VDwxDeviceLinkUpdaterObj : public VDwxCommObject
{
public:
    // Rows the library may ask for beyond the end of the table at once: a row index further out
    // would make the table grow by that many empty rows.
    static constexpr int64_t kMaxRowsAhead = 10000;
    // The tool page's file fields: their messages and recent files.
    static file_field::Table FileFields();
    // Profile list entries at and beyond this index are not taken (the list protocol pads up to
    // it); the line beside Start says how many were left out.
    static constexpr int64_t kMaxListEntries = 10000;

    VDwxDeviceLinkUpdaterObj(wxWindow* window = nullptr, int64_t id = 0);
    ~VDwxDeviceLinkUpdaterObj() override;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    void InitPage(wxWindow* page);
    void HandleMessage(const VDCommMessage& message) override;
    void OnCommand(wxCommandEvent& event);
    void OnNamingOption(wxHyperlinkEvent& event);
    void OnGridCellClick(wxGridEvent& event);
    void OnGridContextMenu(wxGridEvent& event);
    void OnGridMouseMotion(wxMouseEvent& event);
    void UpdateColumnWidths();
    // Mode 0: the two name columns share the width; 1: the updated name takes the rest.
    void FitColumns(int mode);
    wxWindow* GetWindow() override { return PageWindow; }
    wxWindow* GetPage() const { return PageWindow; }
    // Entries of the old and the new profile list not taken since each was last emptied.
    int64_t GetProfilesLeftOut() const;

    wxGrid* GetGrid() const { return Grid.get(); }
    bool IsRunning() const { return Running; }
    int GetNamingFlags() const { return NamingFlags; }
    int GetColumnFitMode() const { return ColumnFitMode; }
    int GetRowMessageCount() const { return int(RowMessages.size()); }
    bool IsRowChecked(int row) const;

protected:
    // The file-naming template dialog, modal, addressed to the object's id: true and the
    // template chosen when the user confirmed it.
    virtual bool RunNamingDialog(VDString& chosen);
    // Shows the grid's menu at the point (tests replace it: a pop-up runs a loop of its own).
    virtual void PopupGridMenu(wxMenu* menu, const wxPoint& point);

private:
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    void SetUpGrid();
    void ResetTable();
    void SetRow(int64_t value, const VDString& text);
    void ApplyRowColours(int row, wxGridCellAttr* invalid);
    void HandleOption(int64_t value, const VDString& text);
    void ShowCreateNew();
    void ShowOverwrite();
    void SetCopyChecked(bool checked);
    void SelectCreateNew();
    void SelectOverwrite(bool copy);
    void SendNamingOptions();
    void SetRowChecked(int row, bool checked);
    // The row's tick turned, with every other selected row when it is selected, as a click on its
    // box does; false when there is no such row to tick.
    bool ToggleTicks(int row);
    wxMenu* BuildContextMenu();
    void ShowCellToolTip(wxMouseEvent& event);
    void SetProfilesFoundText(const VDString& text);
    // The found text with what the lists left out after it.
    void ShowFoundLine();
    // Once for any number of entries left out: shown at the next idle time.
    void ShowFoundLineSoon();
    void OnColumnAutoSize(wxGridSizeEvent& event);
    void ListProtocol(int id, int64_t index, const VDString& text);
    void AppendProfileName(int id, const VDString& path);
    bool IsChecked(int id) const;
    bool ShowFilePaths();
    void EnableTemplateGroup(bool enable);
    // The template the library names the files by, in the field when it changed.
    void ShowTemplate(const VDString& text);
    // The naming dialog, and the template field after it.
    void ChooseTemplate();

    wxWindow* PageWindow = nullptr;
    wxWeakRef<wxGrid> Grid;
    // The toolkit's table reads through non-const calls.
    mutable wxGridStringTable Table;
    bool Running = false;
    int NamingFlags = 1;
    int ColumnFitMode = 0;
    VDString TemplateToolTip;
    // The template the library sent last, and whether the naming dialog is shown.
    VDString LibraryTemplate;
    bool NamingDialogShown = false;
    // Each row's message and what it says (kDLUpdaterRow...), by row index.
    struct RowMessage
    {
        VDString text;
        int note = kDLUpdaterRowLeftOut;
    };
    std::vector<RowMessage> RowMessages;
    wxSizer* TemplateSizer = nullptr;
    // The line beside Start: the text last given for it, and the entries each profile list (old,
    // new) left out. Shared with the deferred update, which may come after the object is gone.
    struct FoundLine
    {
        VDString text;
        int64_t leftOut[2] = {0, 0};
        bool pending = false;
    };
    std::shared_ptr<FoundLine> Found = std::make_shared<FoundLine>();
    // Row colours of the string database, read once with the grid.
    wxColour EvenRowColour, OddRowColour, InvalidRowColour;
};
