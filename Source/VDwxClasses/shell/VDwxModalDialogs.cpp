#include "shell/VDwxModalDialogs.h"

#include <algorithm>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

namespace
{

class ModalDialogWatch : public wxModalDialogHook
{
public:
    // Dialogs that have been shown modally, as long as they exist, the one shown last at the end:
    // of those still waiting, the last runs the innermost loop.
    std::vector<wxWeakRef<wxDialog>> Shown;
    // The ones a cancel ended, until their owners have destroyed them.
    std::vector<wxWeakRef<wxDialog>> Cancelled;

    void Forget()
    {
        const auto gone = [](const wxWeakRef<wxDialog>& dialog) { return !dialog; };
        Shown.erase(std::remove_if(Shown.begin(), Shown.end(), gone), Shown.end());
        Cancelled.erase(std::remove_if(Cancelled.begin(), Cancelled.end(), gone), Cancelled.end());
    }

    bool Knows(const std::vector<wxWeakRef<wxDialog>>& list, const wxDialog* dialog) const
    {
        return std::any_of(list.begin(), list.end(),
                           [dialog](const wxWeakRef<wxDialog>& known) { return known.get() == dialog; });
    }

protected:
    // A file dialog passes here twice, as itself and as a dialog. One shown again (a Save As that
    // its owner shows once more after a question) runs the newest loop.
    int Enter(wxDialog* dialog) override
    {
        Forget();
        if (!dialog)
            return wxID_NONE;
        Shown.erase(std::remove_if(Shown.begin(), Shown.end(),
                                   [dialog](const wxWeakRef<wxDialog>& known)
                                   { return known.get() == dialog; }),
                    Shown.end());
        Shown.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Kept for the whole process: the toolkit's hook list holds it to its end.
ModalDialogWatch* gWatch = nullptr;

// A dialog that waits for its answer.
void Cancel(wxDialog* dialog)
{
    dialog->EndModal(wxID_CANCEL);
    if (!gWatch->Knows(gWatch->Cancelled, dialog))
        gWatch->Cancelled.emplace_back(dialog);
}

// GTK's own modal dialogs (run by GTK inside a chooser's loop, with no toolkit object) answer
// Cancel: the question before a file is replaced then leaves its chooser open, which is
// cancelled in its turn. The toolkit's dialogs are left to the toolkit.
bool CancelNativeDialogs()
{
    std::vector<GtkWidget*> native;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next)
    {
        GtkWidget* widget = GTK_WIDGET(node->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) &&
            gtk_window_get_modal(GTK_WINDOW(widget)))
            native.push_back(widget);
    }
    g_list_free(windows);
    for (const wxWeakRef<wxDialog>& dialog : gWatch->Shown)
        if (dialog)
            native.erase(std::remove(native.begin(), native.end(), dialog->GetHandle()), native.end());
    for (wxWindow* window : wxTopLevelWindows)
        native.erase(std::remove(native.begin(), native.end(), window->GetHandle()), native.end());
    for (GtkWidget* widget : native)
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    return !native.empty();
}

} // namespace

void VDwxWatchModalDialogs()
{
    if (gWatch)
        return;
    gWatch = new ModalDialogWatch;
    gWatch->Register();
}

bool VDwxCancelModalDialogs()
{
    VDwxWatchModalDialogs();
    gWatch->Forget();
    bool waiting = CancelNativeDialogs();
    // Only the innermost loop can end: a dialog below it that was told to end would stay in its
    // loop, its answer never taken, while the windows under it went. So the newest dialog that
    // waits is cancelled; the ones below follow, one a call, once the loops above theirs have
    // returned. A modal dialog that never passed the hook comes last.
    wxDialog* innermost = nullptr;
    for (auto known = gWatch->Shown.rbegin(); known != gWatch->Shown.rend() && !innermost; ++known)
        if (*known && (*known)->IsModal())
            innermost = known->get();
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); !innermost && dialog && dialog->IsModal())
            innermost = dialog;
    if (innermost)
    {
        Cancel(innermost);
        waiting = true;
    }
    gWatch->Forget();
    return waiting || !gWatch->Cancelled.empty();
}
