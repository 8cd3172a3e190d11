// The user interface's side of the profile manager: the message endpoint that mirrors the
// application library's profile-manager object and drives the controls of the profile manager page.
// The library owns the profiles and every computation; this object shows what the library sends
// and sends back what the user does.
//
// The main window owns one instance, gives it the library's id when the library announces the
// object, hands it the page once (InitPage) and, while the page is shown, passes it the page's
// commands, list events, size and sash events and its timer's ticks. Every control is found under
// the page by id each time it is used, and used only after a check of its real class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "shell/VDwxFileFields.h"
#include "VDCommObject.h"
#include "VDStringArray.h"

class VDwxVirtualListCtrl;
class wxChildFocusEvent;
class wxCommandEvent;
class wxEvent;
class wxListCtrl;
class wxListEvent;
class wxMouseEvent;
class wxBookCtrlEvent;
class wxMenu;
class wxPoint;
class wxSizer;
class wxWindow;
class VDwxGraphPane;
class VDwx3DColorPane;

class VDwxProfileMgrObj : public VDCommObject
{
public:
    VDwxProfileMgrObj();
    ~VDwxProfileMgrObj() override;
    // The tool page's file fields: their messages and recent files.
    static file_field::Table FileFields();

    // ---- Messages from the library ----
    void HandleMessage(const VDCommMessage& message) override;
    // The sash position and column widths to the preferences. The window's close writes them
    // before it asks for the save, so that a save that fails is told over the standing window.
    void SaveLayout() { SaveOrRestoreLayout(true); }

    // ---- Page set-up ----
    // Keeps the page, builds the colorant tables and the list columns, gives the controls their
    // texts, colours and drop targets, restores the stored layout and asks for the profile list.
    void InitPage(wxWindow* page);
    // Tab titles, labels, group titles, choice entries and tool tips from the string database.
    void SetPageTexts();
    // Appends the grid of one colorant table (rows of number, name, PCS value and swatch) to the
    // sizer; its window becomes every control's parent. VDError 20 without a sizer or window.
    void CreateColorantTable(wxSizer* sizer, bool output, int rows);

    // ---- What the user does ----
    void OnCommand(wxCommandEvent& event);
    // A selection or right click of the profile list is kept for the next idle round; a column
    // drag keeps the user's widths.
    void OnListEvent(wxListEvent& event);
    // Every idle round of the main window: passes a kept selection on (busy cursor meanwhile) and
    // shows the context menu of a kept right click. Nothing while the library's messages are
    // being delivered.
    void OnIdle();
    // One selected row is told to the library; buttons and status line follow any selection.
    // Another row than the profile shown is told only once the user may leave that profile
    // (MayLeaveProfile); otherwise the shown profile's row is selected again.
    void SyncSelection();
    // The profile shown holds changes that are not written (the library offers "Save..."): the
    // user is asked whether to save them into the profile first. True when the user may go on:
    // nothing to save, the profile written, or the changes declined (the file stays as it is);
    // false for Cancel, and when the save failed (the library says why and keeps the changes).
    bool MayLeaveProfile();
    bool HasUnsavedChanges() const { return m_unsavedChanges; }
    // A control of the main window received the focus: the search value's placeholder gives way
    // to an empty field and comes back when the field is left empty.
    void OnFilterValueFocus(wxChildFocusEvent& event);
    // The reset button: the library resets its filters, the search value shows its placeholder.
    void ResetFilter();
    // The context menu of the profile list as the library's command states make it; the caller
    // owns it.
    wxMenu* BuildContextMenu() const;
    // One line of the General tab's header list (name in column 0, value in column 1); lines
    // before it are made empty as needed.
    void SetHeaderRow(int row, const VDString& name, const VDString& value);

    // ---- Layout upkeep ----
    // A size or sash event: the next pass recomputes the layout and column 0 takes the free width again.
    void OnSize(wxEvent& event);
    // The main window's timer ticked.
    void OnTimer();
    void UpdateLayout();
    void UpdateColorantInfo();
    // A mouse event of the 3D gamut view: a zoom by the user moves the zoom slider with it.
    void On3DPaneEvent(wxMouseEvent& event);
    // A notebook page change: opening the Gamut tab gives the 3D view the keyboard focus.
    void Forward3DPaneEvent(wxBookCtrlEvent& event);
    // Sash position and column widths to (true) or from (false) the preferences.
    void SaveOrRestoreLayout(bool save);
    void UpdateButtons();
    // The counts under the list, from the string database's format for the case at hand.
    void UpdateStatusLine();
    // " <data>" for every selected row, in list order; count receives their number.
    VDString GetSelectionList(int& count) const;
    // A status-line format filled with the counts it takes for the case (found differs from
    // listed, some selected); empty when its conversions are not exactly those "%d"s.
    static VDString FormatStatusLine(const VDString& format, int found, int listed, int selected);
    // Sends the search value when it changed since it was last sent.
    void ApplyFilterValue();

    // The pop-up menu of a list of table or profile sources: the first entry (its text looked up
    // with itself as key) has the id after the last source, then a separator, then one entry per
    // source with the first pop-up id plus its index. The caller owns the menu.
    static wxMenu* BuildSourceMenu(const VDStringArray& sources, const VDString& firstEntry);

    // The arithmetic of the layout pass: the width column 0 of the profile list takes (the free
    // width of a list W wide with edges E and a scroll bar V beside columns 1 to 3, at least 50),
    // and the width of the header list's value column (its share of the inner width, at least a
    // quarter of it).
    static int FittedFirstColumnWidth(int listWidth, int edge, int scrollBar, int w1, int w2, int w3);
    static int FittedValueColumnWidth(int listWidth, int edge, int scrollBar, int w0, int w1);

    // ---- State, for the page's owner and for tests ----
    wxWindow* GetPage() const { return m_page; }
    const VDStringArray& GetColorantTableChoices() const { return m_colorantTableChoices; }
    const VDStringArray& GetOutputColorantTableChoices() const { return m_outputColorantTableChoices; }
    int32_t GetFoundCount() const { return m_foundCount; }
    int32_t GetListedCount() const { return m_listedCount; }
    const VDString& GetLeftOutNotice() const { return m_leftOutNotice; }
    // The most rows the list takes; the status line says when more came.
    static constexpr long kMaxProfileRows = 100000;
    int32_t GetPopupChoice() const { return m_popupChoice; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    bool GetFitFirstColumn() const { return m_fitFirstColumn; }
    const wxColour& GetFilterActiveColour() const { return m_filterActiveColour; }
    const wxColour& GetFilterInactiveColour() const { return m_filterInactiveColour; }
    int32_t GetSelectedCount() const { return m_selectedCount; }
    const VDString& GetProfilePath() const { return m_profilePath; }
    bool IsFilterValuePending() const { return m_filterValuePending; }
    bool HasPendingListEvents() const { return m_pendingMenuEvent || m_pendingSelectEvent; }

private:
    void HandleCommandState(const VDCommMessage& message);
    // The Curves and Gamut tabs and the gamut comparison (their own file); false for other codes.
    bool HandleGamutMessage(const VDCommMessage& message);
    bool HandleGamutCommand(wxCommandEvent& event);
    void BindGamutControls();
    void ShowComparison(const VDString& text);
    // The filter rows (5307-5311), the header fields (5314) and the texts of the Workflow and
    // Notes tabs: true when the code was one of theirs.
    bool HandleFilterMessage(const VDCommMessage& message);
    bool HandleInfoMessage(const VDCommMessage& message);
    void SetHeaderField(int64_t field, const VDString& value);
    // The page's commands by group; true when the id was the group's.
    bool HandleListCommand(int id);
    bool HandleFilterCommand(wxCommandEvent& event);
    bool HandleInfoCommand(wxCommandEvent& event);
    // The placeholder of the empty search value.
    static VDString FilterPlaceholder();
    // A message for each selected row, or for the first one only; Value is the row's position.
    void SendForRows(bool firstOnly,
                     const std::function<VDCommMessage(long row, const VDString& name)>& make);
    // Delete and duplicate: several rows are sent only after the user agrees.
    void SendSelectionAfterQuestion(int32_t code, const char* questionKey, const char* question,
                                    const char* captionKey, const char* caption);
    void ShowContextMenu(const wxPoint& at);
    // Pop-up of a Workflow tab button: a listed entry or a file chosen in the dialog.
    void RunProfilePopup(int button);
    void AddProfileRow(const VDString& text);
    // A cell of the profile list when the list is virtual (the rows are kept here).
    wxString ProfileRowText(long row, long column) const;
    // The item data of a row: its position in a virtual list, the stored data otherwise.
    long ProfileRowData(long row) const;
    void SelectProfileRow(int64_t value, const VDString& name);
    // which 1 and 2: the found and listed counts; 3: the library's own words on what it left out
    // (text, empty for nothing), which follow the counts on the status line.
    void SetProfileCount(int64_t which, int64_t count, const VDString& text = VDString());
    void HandleColorantMessage(const VDCommMessage& message);
    bool HandleColorantCommand(wxCommandEvent& event);
    void ShowColorantRows(int64_t tag, int64_t count);
    void LoadColorantTable(bool output);
    int ShowSourceMenu(const VDStringArray& sources, const VDString& firstEntry);
    void SetSwatchColour(int id, const wxColour& colour);
    void SetSwatchColourText(int id, const VDString& text);
    void SendMessage(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    // The page's own published sizer, or null.
    wxSizer* PageSizer(wxSizer* published) const;
    void SetUpLabels();
    void SetUp3DView();
    void AttachDropTargets();
    VDString ColorantInfoLine() const;

    // Members, in the order of their meaning: the page and its controls (not owned), the list
    // events waiting for the idle handler, the pop-up sources, flags of what the library offers,
    // layout state, colours and counts.
    wxWindow* m_page = nullptr;
    wxListCtrl* m_profileList = nullptr;
    wxListCtrl* m_headerList = nullptr;
    std::unique_ptr<wxListEvent> m_pendingMenuEvent;
    std::unique_ptr<wxListEvent> m_pendingSelectEvent;
    // The selection as the footer last counted it. The toolkit changes it without a list event
    // too (Shift with an arrow key selects a range), after it moved the focused row: the idle
    // round after such a move finds the change here. Looking at the list costs a walk of its
    // rows, which the rounds without a move are spared.
    struct SelectionMark
    {
        long count = 0;
        long first = -1;
        long focused = -1;
        bool operator==(const SelectionMark& other) const
        {
            return count == other.count && first == other.first && focused == other.focused;
        }
    };
    SelectionMark ReadSelectionMark() const;
    SelectionMark m_countedSelection;
    bool m_focusMoved = false; // since the footer counted
    wxWindow* m_tabBook = nullptr;
    VDwxGraphPane* m_gamut2DPane = nullptr;
    VDwx3DColorPane* m_gamut3DPane = nullptr;
    VDStringArray m_sourceProfileChoices;
    VDStringArray m_destinationProfileChoices;
    VDStringArray m_importChoices;
    VDStringArray m_colorantTableChoices;
    VDStringArray m_outputColorantTableChoices;
    int32_t m_popupChoice = 0;
    int32_t m_extractMode = 0;
    int32_t m_multiColorVariants = 0;
    bool m_canProfileReport = false;
    bool m_canProfileReportRP = false;
    bool m_canSavePreviewProfile = false;
    bool m_canSaveGrayProfile = false;
    bool m_canSmoothProfileLUTs = false;
    bool m_canOpenICCViewer = false;
    bool m_canSetAsReference = false;
    bool m_canSetAsDLSource = false;
    bool m_canSetAsDLDestination = false;
    bool m_canSetupReprofilerDL = false;
    bool m_canCalcACVCurve = false;
    bool m_canCalcXMLCurve = false;
    bool m_layoutDirty = false;
    bool m_filterValuePending = false;
    bool m_fitFirstColumn = true;
    wxColour m_filterActiveColour;
    wxColour m_filterInactiveColour;
    int32_t m_foundCount = 0;
    int32_t m_listedCount = 0;
    int32_t m_selectedCount = 0;
    VDString m_profilePath;
    // The rows of a virtual profile list, each its text as the library sent it (tab-separated).
    std::vector<VDString> m_profileRows;
    // The profile list when it is virtual (it is the same window as m_profileList).
    VDwxVirtualListCtrl* m_virtualRows = nullptr;
    // Rows came beyond the list's bound since it was last emptied and were left out.
    bool m_rowsDropped = false;
    // What the library's list left out, in its words ("1 folder could not be read: ...").
    VDString m_leftOutNotice;
    // The row of the profile shown, as last told to or by the library; -1: none, or not listed.
    long m_shownRow = -1;
    // The library offers "Save...": the profile shown has changes that are not written.
    bool m_unsavedChanges = false;
    // The question of MayLeaveProfile waits for the user's answer: the idle rounds its box runs
    // must not see the row the user chose as another choice and ask again over it.
    bool m_askingToLeave = false;
};
