// The main window: construction, tear-down and the event table.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>

#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "layouts/VDwxTavik_wdr_ColorMatchIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "mainwindow/VDwxBannerPanes.h"
#include "mainwindow/VDwxTavik3SlidePanel.h"

// Sets up the main frame, takes it down and routes its events. The initialiser list puts the
// pointers, flags and tool objects into a known empty state, and only then may the pages be built
// on top of them. Menu, choice, check box and button events of any id share one handler, which
// tells them apart by id, while sash moves are taken from three named splitters only. Tear-down
// cuts event connections while both the child windows and the tool objects still exist.
VDwxTavik3Dlg::VDwxTavik3Dlg(wxWindow* parent, int64_t id, const wxString& title, bool build)
    : VDwxFrame(id, parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                "frame"),
      slidePanel(nullptr), book(nullptr), bottomBanner(nullptr), blackPointControlA(nullptr),
      blackPointControlB(nullptr), colourSelectControlB(nullptr), colourSelectControlA(nullptr),
      editLinkImagePane(nullptr), editLinkSourcePanes{}, created(0), deferredTimer(this), colorMatch(this, 0),
      updater(nullptr, 0), modeFlags(0), closing(false), builtToolPages(0),
      workflowObjects{}, recordHistory(true), lowestRecordedPage(0), notifications(this), statusPending(false),
      page8FirstVisit(true), busyCursors(0)
{
    // Virtual functions called during this step run this class's versions, because a derived class
    // is not yet constructed.
    if (build)
        Create();
    // Outside the condition, so an unbuilt frame also matches the destructor's unconditional
    // unbinding.
    BindTimerEvents(true);
}

// Members, tool objects included, are destroyed after this body but before the base class destroys
// the child windows. Whatever a late child event could reach must therefore be cut off here,
// starting with the settings fields' flag.
VDwxTavik3Dlg::~VDwxTavik3Dlg()
{
    *settingsFieldsAlive = false;
    BindTimerEvents(false);
    // Also runs for a frame that never built a tool page.
    UnbindToolPageEvents();
    // The windows themselves go with the window tree.
    slidePanel = nullptr;
    // From here GetCurrentPage answers -1.
    book = nullptr;
    bottomBanner = nullptr;
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavik3Dlg, VDwxFrame)
    EVT_MENU(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_CHOICE(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_COMBOBOX(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_RADIOBUTTON(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_ACTIVATE(VDwxTavik3Dlg::OnActivate)
    EVT_CHAR_HOOK(VDwxTavik3Dlg::OnCharHook)
    EVT_MOUSE_EVENTS(VDwxTavik3Dlg::OnMouse)
    EVT_MAXIMIZE(VDwxTavik3Dlg::OnMaximize)
    EVT_ICONIZE(VDwxTavik3Dlg::OnIconize)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, VDwxTavik3Dlg::OnListEvent)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, VDwxTavik3Dlg::OnListEvent)
    EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, VDwxTavik3Dlg::OnListEvent)
    EVT_LIST_ITEM_FOCUSED(ProfileMgrIds::ProfileList, VDwxTavik3Dlg::OnListEvent)
    EVT_LIST_COL_END_DRAG(ProfileMgrIds::ProfileList, VDwxTavik3Dlg::OnListEvent)
    EVT_SPLITTER_SASH_POS_CHANGED(ProfileMgrIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_SPLITTER_SASH_POS_CHANGING(ProfileMgrIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_SPLITTER_SASH_POS_CHANGED(CMIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_SPLITTER_SASH_POS_CHANGING(CMIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_SPLITTER_SASH_POS_CHANGED(ELModeIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_SPLITTER_SASH_POS_CHANGING(ELModeIds::Splitter, VDwxTavik3Dlg::OnSashPosition)
    EVT_GRID_CELL_LEFT_CLICK(VDwxTavik3Dlg::OnGridCellLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(VDwxTavik3Dlg::OnGridCellRightClick)
    EVT_BUTTON(wxID_ANY, VDwxTavik3Dlg::OnCommand)
    EVT_HYPERLINK(wxID_ANY, VDwxTavik3Dlg::OnHyperlink)
    EVT_WINDOW_CREATE(VDwxTavik3Dlg::OnCreate)
wxEND_EVENT_TABLE()
