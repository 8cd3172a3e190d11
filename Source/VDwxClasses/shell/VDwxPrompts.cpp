/*
 * Routes pop-up menus and open-file questions through two replaceable function objects, each kept
 * in a function-local static that starts as the toolkit's own version. The point where a menu
 * opens is no argument of the presenter: it travels through a third static, set just around the
 * call and read back through VDwxPopupMenuPosition.
 */
#include "shell/VDwxPrompts.h"

#include <wx/menu.h>
#include <wx/window.h>

#include "shell/VDwxFileDialogs.h"

namespace
{
// Where the next menu of the toolkit's presenter opens; the default position is the mouse's.
wxPoint& MenuPosition()
{
    static wxPoint position = wxDefaultPosition;
    return position;
}

void ToolkitPopupMenu(wxWindow* window, wxMenu& menu)
{
    window->PopupMenu(&menu, MenuPosition());
}

bool ToolkitOpenFile(const VDwxOpenFileQuestion& question, wxString& path)
{
    VDwxFileDialog dialog(question.parent, question.title, wxEmptyString, wxEmptyString, question.wildcard,
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                          question.name.empty() ? wxString(wxFileDialogNameStr) : question.name);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's path as it was.
    path = dialog.GetPath();
    return !path.empty();
}

VDwxPopupMenuPresenter& MenuPresenter()
{
    static VDwxPopupMenuPresenter presenter = ToolkitPopupMenu;
    return presenter;
}

VDwxOpenFilePresenter& FilePresenter()
{
    static VDwxOpenFilePresenter presenter = ToolkitOpenFile;
    return presenter;
}
} // namespace

void VDwxShowPopupMenu(wxWindow* window, wxMenu& menu)
{
    if (window)
        MenuPresenter()(window, menu);
}

void VDwxShowPopupMenuAt(wxWindow* window, wxMenu& menu, const wxPoint& at)
{
    if (!window)
        return;
    // Must be set before the presenter runs and put back afterwards; otherwise the next
    // VDwxShowPopupMenu would open at this point instead of at the mouse.
    MenuPosition() = at;
    MenuPresenter()(window, menu);
    MenuPosition() = wxDefaultPosition;
}

wxPoint VDwxPopupMenuPosition()
{
    return MenuPosition();
}

VDwxPopupMenuPresenter VDwxSetPopupMenuPresenter(VDwxPopupMenuPresenter presenter)
{
    VDwxPopupMenuPresenter previous = MenuPresenter();
    // Calling an empty std::function throws, so an empty argument becomes the toolkit's presenter
    // and the stored one can be called without a test.
    MenuPresenter() = presenter ? std::move(presenter) : VDwxPopupMenuPresenter(ToolkitPopupMenu);
    return previous;
}

void VDwxChoosePopupMenuEntry(wxWindow* window, wxMenu& menu, int id)
{
    if (!window)
        return;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&menu);
    window->HandleWindowEvent(event);
}

bool VDwxAskOpenFile(const VDwxOpenFileQuestion& question, wxString& path)
{
    return FilePresenter()(question, path);
}

VDwxOpenFilePresenter VDwxSetOpenFilePresenter(VDwxOpenFilePresenter presenter)
{
    VDwxOpenFilePresenter previous = FilePresenter();
    FilePresenter() = presenter ? std::move(presenter) : VDwxOpenFilePresenter(ToolkitOpenFile);
    return previous;
}
