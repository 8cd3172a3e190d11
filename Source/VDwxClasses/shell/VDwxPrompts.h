// The two places where a page waits for the user inside one of its own handlers: a pop-up menu
// shown at the mouse and an open-file dialog. Both run a modal loop of the toolkit that a test
// under a virtual display cannot click through, so each goes through a presenter that a test
// replaces: it sees the menu or the dialog's texts and answers as the user would.
#pragma once

#include <functional>

#include <wx/string.h>

class wxMenu;
class wxPoint;
class wxWindow;

// Shows the menu on the window at the mouse position and returns when it closes. A chosen entry
// reaches the window as a menu command with the entry's id while the menu is shown, as the
// toolkit delivers it (to the window, then to its parents).
typedef std::function<void(wxWindow* window, wxMenu& menu)> VDwxPopupMenuPresenter;
void VDwxShowPopupMenu(wxWindow* window, wxMenu& menu);
// The same at a point of the window (client coordinates) instead of the mouse position.
void VDwxShowPopupMenuAt(wxWindow* window, wxMenu& menu, const wxPoint& at);
// While a presenter shows a menu: where it was asked to open (wxDefaultPosition: at the mouse).
wxPoint VDwxPopupMenuPosition();
// Installs a presenter (an empty one restores the toolkit's); returns the previous one.
VDwxPopupMenuPresenter VDwxSetPopupMenuPresenter(VDwxPopupMenuPresenter presenter);
// What a presenter does for a chosen entry: the menu command with that id, sent to the window
// the way the toolkit sends it.
void VDwxChoosePopupMenuEntry(wxWindow* window, wxMenu& menu, int id);

// The question of an open-file dialog: its parent, title and wildcard, and its window name.
struct VDwxOpenFileQuestion
{
    wxWindow* parent = nullptr;
    wxString title;
    wxString wildcard;
    wxString name;
};
// Asks for one existing file; true and the path when the user confirmed.
typedef std::function<bool(const VDwxOpenFileQuestion& question, wxString& path)> VDwxOpenFilePresenter;
bool VDwxAskOpenFile(const VDwxOpenFileQuestion& question, wxString& path);
VDwxOpenFilePresenter VDwxSetOpenFilePresenter(VDwxOpenFilePresenter presenter);
