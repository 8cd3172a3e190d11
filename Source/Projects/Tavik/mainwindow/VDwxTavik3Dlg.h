// The application's main window: one frame that is also a message endpoint. It holds the top
// and bottom banners, the home button beside the book of 24 pages, the status row with Back,
// Next and Help, the launcher's slide panel and the tool objects that mirror the library's
// batch, profile-manager, updater, optimiser and colour-match objects.
//
// The class is one, its parts live in files of their own: construction (VDwxTavik3DlgCreate),
// page routing (VDwxTavik3DlgPages), commands (VDwxTavik3DlgCommands), window events
// (VDwxTavik3DlgEvents), the library's messages (VDwxTavik3DlgMessages); the workflow themes are a helper of
// their own (VDwxPageTheme).
//
// The logic of the workflow pages knows the window only as its WorkflowPageHost, and the window
// knows that logic only through its base, VDwxWorkflowPageLogic.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>

#include "VDArray.h"
#include "VDString.h"
#include "controls/VDwxScrolledWindow.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDNotificationList.h"
#include "pages/WorkflowPageHost.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "shell/VDwxFileFields.h"
#include "shell/VDwxFrame.h"
#include "shell/VDwxRecentFiles.h"
#include "tools/VDwxColorMatchObj.h"
#include "tools/VDwxDeviceLinkUpdaterObj.h"
#include "tools/VDwxORVBatchObj.h"
#include "tools/VDwxOptDeviceLinkObj.h"

class VDwx3DColorPane;
class VDwxBannerBottomPane;
class VDwxColorSelectControl;
class VDwxCustomBlackPointControl;
class VDwxPageAreaSizer;
class VDwxTavik3SlidePanel;
class VDwxWorkflowPageLogic;
struct PageGroup;
class wxBookCtrlBase;
class wxBookCtrlEvent;
class wxChildFocusEvent;
class wxDialog;
class wxFocusEvent;
class wxGridEvent;
class wxKeyEvent;
class wxHyperlinkEvent;
class wxIconizeEvent;
class wxListEvent;
class wxMenuBar;
class wxMenuItem;
class wxMaximizeEvent;
class wxSplitterEvent;
class wxScrolledWindow;
class wxWindowCreateEvent;

// The workflow name of a page ("Global" for pages outside a workflow and any other value).
VDString GetWorkflowName(int page);

class VDwxTavik3Dlg : public VDwxFrame, public WorkflowPageHost
{
public:
    // Pages of the book: the layout builds 0-18, the window appends the tool pages 19-23.
    static constexpr int kPageCount = MainPages::Count;
    // The tool pages the window appends after the layout's pages: batch, profile manager,
    // updater, the optimiser's two.
    static constexpr int kFirstToolPage = MainPages::Batch;
    static constexpr int kToolPageCount = MainPages::Count - MainPages::Batch;

    // build = false makes the frame with its members and timer bindings only.
    VDwxTavik3Dlg(wxWindow* parent, int64_t id, const wxString& title, bool build);
    ~VDwxTavik3Dlg() override;

    // Shows a page (0-23) and takes the mode flags.
    void ShowPage(int page, int mode) override;
    // The 3D view with the id; VDError 20 when there is none of its class.
    VDwx3DColorPane* Get3DColorPane(int id);
    // The colour scaling of the preferences on the view; nothing for none.
    void Apply3DColorScaling(VDwx3DColorPane* view) override;
    // Builds the page when it has not been built yet: pages are built when first shown.
    void EnsurePageBuilt(int page);
    // Makes the launcher's slide panel unless it exists (or the window is closing); the window
    // makes it right after its construction.
    void EnsureSlidePanel();
    // The page the book shows; -1 without a book.
    int GetCurrentPage() const override;
    int GetModeFlags() const override { return modeFlags; }
    // Applies the theme of the shown page to the top banner and the colour line.
    void UpdatePageBanner();
    // True when the control shows a text that names a profile: not empty and no separator
    // entry (one containing "--[").
    static bool IsProfileSelected(wxWindow* window, int controlId);

    // The splash goes, then the update check runs (forced from the menu) with the slide panel
    // out of the way.
    void RunUpdateCheck(bool forced);
    // Runs the update check with the product key, version and build text it reports against,
    // with this window as parent.
    virtual void StartUpdateCheck(const VDString& key, const VDString& version, const VDString& build,
                                  bool forced);

    // Closing the main window ends the application: the slide panel goes first, then the
    // library is told with MsgCloseApp instead of being asked with MsgCloseWindow.
    void OnClose(wxCloseEvent& event) override { OnCloseWindow(event); }
    void OnCloseWindow(wxCloseEvent& event);
    void OnMove(wxMoveEvent& event) override;

    // Fits the window to the monitor that shows it (minimum 1200 x 900 where the monitor allows),
    // only when that monitor changed unless forced.
    void FitToMonitor(bool force);

    wxBookCtrlBase* GetBook() const { return book; }
    // The scrolled area around the book; null before the window is built.
    wxScrolledWindow* GetPageArea() const { return pageArea; }
    VDwxTavik3SlidePanel* GetSlidePanel() const { return slidePanel; }
    VDwxBannerBottomPane* GetBottomBanner() const { return bottomBanner; }
    bool IsCreated() const { return created != 0; }

    VDwxColorMatchObj& GetColorMatch() { return colorMatch; }
    VDwxORVBatchObj& GetBatch() { return batch; }
    VDwxProfileMgrObj& GetProfileManager() { return profileManager; }
    VDwxDeviceLinkUpdaterObj& GetUpdater() { return updater; }
    VDwxOptDeviceLinkObj& GetOptimiser() { return optimiser; }

protected:
    // The construction body.
    void Create();
    // The steps of the construction body that assemble parts of the window.
    void ReplaceProfilesPage();
    void AppendToolPages();
    void BuildToolPage(int page, wxWindow* panel);
    // The profile manager page's events that the frame does not get by itself: text and slider
    // changes, focus changes and the splitter's sash moves.
    void ConnectProfileManagerPage(wxWindow* panel);
    // Focus changes inside the profile manager page go to its search value while it is shown.
    void OnChildFocus(wxChildFocusEvent& event);
    void ApplyMainBackground();
    void SetUp3DView();
    void ShowStartPage();
    // What the window adds to a page of the book once its layout is built.
    void CompletePage(wxWindow* page);
    void AssembleHomePage(wxWindow* page);
    void SizeHomeArea(wxWindow* page);
    // Slides the launcher in on the home page and out elsewhere.
    void PlaceLauncher(int page);
    void FillEditLinkPanes(wxWindow* page);
    void SetInitialStates(wxWindow* page);
    void ApplyPageBackground(wxWindow* page);
    // Puts the book into a scrolled area; the area's extent follows the page shown.
    void MakePageAreaScrollable();
    void FitPageArea();
    void SetUpGraphPanes(wxWindow* page);

    void BindTimerEvents(bool bind);
    void OnTimer(wxTimerEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnHyperlink(wxHyperlinkEvent& event);
    void OnCreate(wxWindowCreateEvent& event);

    VDwxTavik3SlidePanel* slidePanel;
    wxBookCtrlBase* book;
    VDwxScrolledWindow* pageArea = nullptr;
    // The page area's sizer, which remembers what each page measured; owned by the area.
    VDwxPageAreaSizer* pageAreaSizer = nullptr;
    VDwxBannerBottomPane* bottomBanner;
    // The ink controls of the two black generation tabs, once their pages are built.
    VDwxCustomBlackPointControl* blackPointControlA;
    VDwxCustomBlackPointControl* blackPointControlB;
    VDwxColorSelectControl* colourSelectControlB;
    VDwxColorSelectControl* colourSelectControlA;
    VDwxRecentFilesMenu recentFiles;
    wxScrolledWindow* editLinkImagePane;
    wxWindow* editLinkSourcePanes[3];
    // Set once the window-creation events find the book complete.
    int created;
    wxTimer deferredTimer;
    VDwxColorMatchObj colorMatch;
    VDwxORVBatchObj batch;
    VDwxProfileMgrObj profileManager;
    VDwxDeviceLinkUpdaterObj updater;
    VDwxOptDeviceLinkObj optimiser;
    int modeFlags;
    // Set when the close handler starts: no launcher is made from then on.
    bool closing;
    // Bit n: tool page kFirstToolPage + n is built.
    unsigned builtToolPages;

    // ---- Menus, commands and window events ----
public:
    // The workflow page's help key for the Help command: by page, tab and mode.
    static VDString HelpKeyForPage(int page, int tab, bool reprofiling);
    // Connects the right click of the file fields that exist now to their recent-files menu.
    void BindRightClickEvents();
    // The file fields of the page's workflow or tool: its recent-files menus and drop targets.
    static file_field::Table PageFileFields(int page);
    VDwxRecentFilesMenu& GetRecentFiles() { return recentFiles; }

    // One command of the window, registered once: its id, its menu line with the shortcut, and
    // what it does (a page it starts, or its handler). The menus, their shortcuts and OnCommand
    // read the one table.
    enum class CommandMenu : uint8_t
    {
        NotInMenu,
        Navigation,
        Tools,
        Help,
    };
    // What follows the command's handler: the command goes on to the page it arrived on (as
    // itself, or as no command), or nothing more is done.
    enum class AfterCommand : uint8_t
    {
        PassOn,
        PassOnAsNothing,
        Done,
    };
    struct Command
    {
        int id;
        CommandMenu menu;
        bool separatorBefore;    // in its menu
        const char* key;         // the label's text key
        const char* defaultText; // null: the key itself
        char shortcut;           // the character after "Ctrl+", or 'F' for F1; 0: none
        int startPage;           // the page the command shows (-1: none)
        int startMode;           // with these mode flags
        void (*handler)(VDwxTavik3Dlg& window, int entryPage);
        AfterCommand after;

        constexpr Command InMenu(CommandMenu where, const char* label, char key = 0,
                                 const char* text = nullptr) const
        {
            Command command = *this;
            command.menu = where;
            command.key = label;
            command.shortcut = key;
            command.defaultText = text;
            return command;
        }
        constexpr Command AfterSeparator() const
        {
            Command command = *this;
            command.separatorBefore = true;
            return command;
        }
    };
    struct CommandList
    {
        const Command* rows;
        size_t count;
        const Command* begin() const { return rows; }
        const Command* end() const { return rows + count; }
    };
    static CommandList Commands();
    // The command with the id; null for an id that is no command of the table.
    static const Command* FindCommand(int id);

protected:
    void CreateMenuBar();
    void OnRightDown(wxMouseEvent& event);
    // Acts on a chosen entry of the recent-files menu; false when the id is none of its
    // entries or the entry was refused.
    bool OpenRecentFile(wxCommandEvent& event);
    // The object the file fields of the page give their files to.
    int64_t FileFieldTarget(int page) const;
    // The notebook (its id) of a page whose Back and Next walk its tabs first; 0 for other pages.
    static int TabbedNotebook(int page);
    // The library id of the workflow object whose first page (MainPages) is given; 0 for any
    // other page and while the library has named none.
    virtual int64_t WorkflowObjectId(int firstPage) const;
    // Passes a command on to the workflow of the page it arrived on, or to the library from
    // the home page.
    void DispatchCommand(wxCommandEvent& event, int entryPage, int id);
    void ShowPreferences();
    void SaveSupportData();
    // Runs a modal dialog with the launcher out of the way, and puts it back afterwards.
    template <class Run> void WithSlidePanelHidden(Run run);
    void OpenEditTargets();
    void OpenTestcharts();
    void OpenReadme();
    // Help menu "Sample Data": opens the sample data, or says that there is none.
    void OpenSampleData();
    void OpenHelpForPage(int page);
    // Imports, exports or cleans up the configuration sets of the page's workflow, if it has any.
    void ChangeConfigurations(int page, int command);
    void OnActivate(wxActivateEvent& event);
    // Tab from the window's last stop (Shift+Tab from its first) goes on into the open launcher:
    // its tiles are stops of the same round.
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event) override;
    void OnMouse(wxMouseEvent& event);
    void OnListEvent(wxListEvent& event);
    void OnInternalIdle() override;
    void OnMaximize(wxMaximizeEvent& event);
    // Minimised or restored: the edit-link texts wrap again and the colour match refreshes.
    void OnIconize(wxIconizeEvent& event);
    void OnSashPosition(wxSplitterEvent& event);
    // A size or sash change for the tool of the page shown (colour match, profile manager).
    void ResizePageTool(wxEvent& event);
    void OnGridCellLeftClick(wxGridEvent& event);
    void OnGridCellRightClick(wxGridEvent& event);
    void OnNotebookPageChanged(wxBookCtrlEvent& event);
    void On3DViewMenu(wxCommandEvent& event);
    // The mouse of the status text; the notebook, menu and mouse of the profile manager's 3D
    // view and the mouse of the updater's grid once their tool page is built; undone for the
    // 3D view when the window goes.
    void BindStatusTextEvents();
    void BindToolPageEvents(int page, wxWindow* panel);
    void UnbindToolPageEvents();
    // Set while the left button is held after a press that gave a command: the drag that
    // follows gives none.
    bool leftPressHandled = false;
    // ---- end of menus, commands and window events ----

    // ---- Dispatcher, navigation, status line, notifications, message boxes ----
public:
    // Accepts what is addressed to the window, its workflows and its tool objects.
    bool AcceptMessage(const VDCommMessage& message) override;
    void HandleMessage(const VDCommMessage& message) override;
    void RouteWorkflowMessage(const VDCommMessage& message);
    // A message addressed to the workflow's object, to its page logic's handler.
    void HandleWorkflowMessage(Workflow workflow, const VDCommMessage& message);
    // MsgRefresh to the object, for a positive id only.
    void SendRefresh(int64_t engineId);
    int64_t GetWorkflowObject(Workflow workflow) const override { return workflowObjects[workflow]; }
    // Whether the id is one of the workflow objects the library announced, the iteration's included.
    bool IsWorkflowObjectId(int64_t id) const;

    // The newest history entry's page (mode bit 0 from its bit 8); the home page when empty.
    int PopPageHistory();
    const VDArray<int32_t>& GetPageHistory() const { return pageHistory; }
    // Whether page changes are recorded (the command handler clears it for Back).
    void SetRecordHistory(bool record) { recordHistory = record; }
    void RefreshCurrentPage();
    void ClearStatusInfo(bool clearNotification) override;
    void SetStatusText(const wxString& text, int field = 0) override;
    void SetPageInfoText(const VDString& text, int level);
    void SetPageAlertText(const VDString& text, int level);
    void SetReprofilingSourceName(const VDString& name) override { reprofilingSourceName = name; }

    // The notice is filed under the workflow of the page shown, or under the one named.
    void AddNotification(const VDString& text, int32_t level, int32_t priority,
                         const VDString& workflow = VDString());
    void AddNotification(const VDCommMessage& message);
    VDNotificationList& GetNotifications() { return notifications; }
    // The deferred-update timer's work after a tick: per-page chores and the status line.
    void OnDeferredTick();
    bool IsStatusPending() const { return statusPending; }

    void HandleMessageBox(const VDCommMessage& message);
    void HandleLinearizationDLMessage(const VDCommMessage& message);
    // Page operations the workflow pages share: the page's
    // controls off while the library works, a menu item's state.
    void EnableMenuItem(int commandId, bool enable) override;

protected:
    // The page logic's message handlers; the workflow pages fill them in.
    virtual void HandleDeviceLinkMessage(const VDCommMessage& message);
    virtual void HandleEditLinkMessage(const VDCommMessage& message);
    virtual void HandlePrinterProfileMessage(const VDCommMessage& message);
    virtual void HandleSaveInkMessage(const VDCommMessage& message);
    virtual void HandleDLIterationMessage(const VDCommMessage& message);
    // The steps of HandleMessage. A close that must wait for the channel settings dialog to end;
    // true when it was put off.
    bool DeferCloseForDialog(const VDCommMessage& message);
    // The window's own codes: command states, notices, message boxes, create answers; true when
    // the message needs nothing more.
    bool HandleWindowMessage(const VDCommMessage& message);
    void ApplyCommandState(const VDCommMessage& message);
    // A create answer of a workflow object: the object announced, or its first page shown again.
    void AnswerWorkflowCreation(const VDCommMessage& message);
    // The message goes to what serves the page shown, else to the workflows that take it unasked.
    void RouteToShownPage(const VDCommMessage& message);
    // True when what serves the page's group took the message.
    bool ServePageMessage(const PageGroup& group, const VDCommMessage& message);
    // Pages 22 and 23: Next and Save are the window's; the optimiser object serves the rest.
    void OnDLIterationCommand(wxCommandEvent& event);
    void SaveIteratedLink();
    // Sends a create request (target 0) unless one for the same code is still on its way: an
    // answer that shows the page again must not ask again without end.
    void RequestCreation(int32_t code, bool busyCursor);
    bool IsCreationInFlight(int32_t code) const;
    // What showing a page does beyond the book: the work of its group (PageGroups.h).
    void DoPageWork(int page);
    // One per group: the library object made on the group's first page, Back and Next, the
    // library told of the page.
    void EnterHomePage(int page, const PageGroup& group);
    void EnterDeviceLinkPage(int page, const PageGroup& group);
    void EnterEditLinkPage(int page, const PageGroup& group);
    void EnterPrinterPage(int page, const PageGroup& group);
    void EnterSaveInkPage(int page, const PageGroup& group);
    void EnterColorMatchPage(int page, const PageGroup& group);
    void EnterLinearizationPage(int page, const PageGroup& group);
    void EnterBatchPage(int page, const PageGroup& group);
    void EnterProfileManagerPage(int page, const PageGroup& group);
    void EnterUpdaterPage(int page, const PageGroup& group);
    void EnterIterationPage(int page, const PageGroup& group);
    void AnnounceWorkflowObject(Workflow workflow, int64_t id);
    // Files dropped on the workflow's controls inside the window go to its object (nothing
    // before the object is announced).
    void AttachDropTargets(Workflow workflow, wxWindow* within);
    void UpdateMenuEntryFromCommandState(int command, bool enabled);
    void HandleLanguageChange(const VDString& text);

    int64_t workflowObjects[WorkflowCount];
    bool recordHistory;
    VDArray<int32_t> pageHistory;
    wxMenuItem* FindMenuItem(wxMenuBar* bar, int id);
    // Menu items a page change enables, each with the place in the menu bar of the menu that
    // held it when last found.
    std::vector<std::pair<int, size_t>> menuOfItem;
    int lowestRecordedPage;
    VDString reprofilingSourceName;
    VDNotificationList notifications;
    bool statusPending;
    wxString lastStatusText;
    bool page8FirstVisit;
    // Create codes now being sent; their answers arrive during the send.
    std::vector<int32_t> creationsInFlight;
    int busyCursors;
    // The controls SetPageEnabled turned off, with the state each had.
    std::vector<std::pair<wxWeakRef<wxWindow>, bool>> disabledControls;

    // ---- Workflow pages: routing to the page logic, shared operations, page values ----
public:
    // The logic of a workflow's pages (made on first use).
    VDwxWorkflowPageLogic& PageLogic(Workflow workflow);
    // The workflow whose pages the page is; WorkflowCount for any other page.
    static Workflow WorkflowOfPage(int page);
    // Builds every page of the page's workflow: the library's refresh announces the values of
    // all of them at once.
    void EnsureWorkflowPagesBuilt(int page);
    // What the window adds to a workflow page once it is built: validators, the settings
    // fields' commit handlers, view options, the page logic's own setup.
    void CompleteWorkflowPage(wxWindow* page);

    // Busy state of the page while the library works: Back, Next and the page's dependent
    // controls follow CanEnableControl; the dependent controls get their own state back.
    void SetPageEnabled(bool enable) override;
    bool IsPageBusy() const { return pageBusy; }
    bool CanEnableControl(int controlId, bool enabled) override;
    // Enables a control for the library; a control that the busy state holds keeps the new
    // state for when the page is enabled again.
    void EnablePageControl(int controlId, bool enable) override;
    void LoadViewOptions();

    // Validators of the page text fields (of the given page only, or of all built pages).
    void InitValidators(wxWindow* root = nullptr);
    void SetDeviceLinkInkLimitRange(int channels);
    void SetPrinterInkLimitRange(int channels);
    void SendDeviceLinkInkLimits(const VDString& blackPoint, int maxInk, int maxBlackInk, bool force);
    void SendPrinterInkLimits(const VDString& blackPoint, int maxInk, int maxBlackInk, bool force);
    void SendIlluminantObserver(int choiceId) override;
    // The new name of a configuration, or empty when the user cancels.
    VDString AskConfigurationName(const VDString& current) override;
    // The name proposed for a configuration: without " (edited)" and " (imported)".
    static VDString CleanConfigurationName(const VDString& current);
    // The prompt of AskConfigurationName, proposing the cleaned name.
    static wxDialog* NewConfigurationNameDialog(wxWindow* parent, const VDString& current);
    void DrawReprofilerMatch(const VDString& values) override;

    // The settings fields that pass their value on Enter, keypad Enter or focus loss.
    void OnSettingsFieldKey(wxKeyEvent& event);
    void OnSettingsFieldFocusLost(wxFocusEvent& event);
    // The names the field binding uses.
    void OnFieldKey(wxKeyEvent& event) { OnSettingsFieldKey(event); }
    void OnFieldKillFocus(wxFocusEvent& event) { OnSettingsFieldFocusLost(event); }
    void SelectSettingsBook(int buttonId) override;
    // Makes black point and ink limits consistent after a change of one of the black
    // controls and sends them; the black generation pages fill it in.
    void UpdateBlackSettings(int controlId) override;
    // The texts of a save page's "Further processing" group (pages 3, 6, 11, 14, 18 and 23;
    // any other page is VDError 1): report labels carry the report format of the preferences.
    void UpdateFollowupActions(int page);

    // What the page logic asks of the window and the window has under another name.
    wxWindow& PageWindow() override { return *this; }
    void SendToLibrary(const VDCommMessage& message) override { SendToApp(message); }
    void ServeUIRequest(const VDCommMessage& message) override { VDwxFrame::HandleMessage(message); }
    void SendWorkflowInkLimits(Workflow workflow, const VDString& blackPoint, int maxInk, int maxBlackInk,
                               bool force) override;
    void SetWorkflowInkLimitRange(Workflow workflow, int channels) override;

protected:
    // Makes the logic of a workflow's pages (tests put their own in).
    virtual VDwxWorkflowPageLogic* CreatePageLogic(Workflow workflow);
    void CommitSettingsField(int fieldId);
    void BindSettingsFields(wxWindow* page);
    // Hands a field's Enter and focus loss (of its inner fields, for a composite control) to
    // OnFieldKey and OnFieldKillFocus.
    void BindFieldEvents(wxWindow* field);
    struct PageLogicDeleter
    {
        void operator()(VDwxWorkflowPageLogic* logic) const;
    };
    std::unique_ptr<VDwxWorkflowPageLogic, PageLogicDeleter> pageLogics[WorkflowCount];
    // Set while SetPageEnabled holds the page disabled.
    bool pageBusy = false;
    bool busyCursorShown = false;
    // Bit per view-option row that has been applied.
    unsigned viewOptionsLoaded = 0;
    // Bit per settings field whose commit handlers are bound.
    unsigned settingsFieldsBound = 0;
    // False once the window's own destructor has run: the fields' handlers (bound on the fields,
    // which the base class destroys later, with focus-out events on the way) then do nothing.
    std::shared_ptr<bool> settingsFieldsAlive = std::make_shared<bool>(true);
    // ---- end of workflow pages ----

private:
    wxDECLARE_EVENT_TABLE();
};
