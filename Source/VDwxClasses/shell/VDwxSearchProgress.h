// The progress display of the update check: a small borderless window with an
// animation and a text, shown and hidden by the start and stop of a thread
// object whose body does nothing. The window belongs to the user-interface
// thread; it is painted before the request so that it shows while the
// user-interface thread waits inside the library call.
#pragma once

#include <wx/dialog.h>

#include "VDString.h"
#include "VDThread.h"

class wxAnimationCtrl;
class wxSizer;

class VDwxSearchProgressDialog : public wxDialog
{
public:
    VDwxSearchProgressDialog(const VDString& text, const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize);

    virtual wxSizer* CreateControls(wxWindow* parent, bool fit, bool setSizer);

    wxAnimationCtrl* GetAnimation() const { return Animation; }

private:
    wxAnimationCtrl* Animation;
    wxColour Background;
};

class VDSearchVersionThread : public VDThread
{
public:
    // Takes ownership of the progress dialog (may be null).
    explicit VDSearchVersionThread(VDwxSearchProgressDialog* dialog);
    // Deletes the progress dialog.
    ~VDSearchVersionThread() override;

    // Centres, shows and paints the progress dialog, then starts the thread.
    void Start() override;
    // Hides the progress dialog, then asks the thread to stop.
    void Stop() override;

    VDwxSearchProgressDialog* GetDialog() const { return Dialog; }

protected:
    void Run() override;

private:
    VDwxSearchProgressDialog* Dialog;
};
