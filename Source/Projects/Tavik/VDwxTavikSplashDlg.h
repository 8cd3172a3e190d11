// The splash window that the library asks for at start-up (MsgSplash): a
// borderless dialog above the other windows, at most one at a time. It is also
// the endpoint of the id the library gave it, by which the library closes it.
#pragma once

#include <cstdint>

#include <wx/dialog.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "VDwxDialog.h"

class VDwxTavikSplashDlg : public VDwxDialog
{
public:
    VDwxTavikSplashDlg(wxWindow* parent, int64_t id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~VDwxTavikSplashDlg() override;

    // The splash, made and shown on the first call: centred on the display of
    // mainWindow (display 0 without one) and painted before this returns.
    // Later calls return the existing one unchanged.
    static VDwxTavikSplashDlg* ShowInstance(wxWindow* mainWindow, int64_t id);
    static VDwxTavikSplashDlg* GetInstance();

protected:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

private:
    void Paint(wxDC& dc);

    wxImage Picture;

    wxDECLARE_EVENT_TABLE();
};
