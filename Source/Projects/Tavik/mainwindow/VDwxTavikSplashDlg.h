// The splash window that the library asks for at start-up (MsgSplash): a borderless dialog
// above the other windows, at most one at a time, showing the splash picture with the version
// line painted over its foot. It is also the endpoint of the id the library gave it, by which
// the library closes it.
#pragma once

#include <cstdint>

#include <wx/image.h>
#include <wx/window.h>

#include "shell/VDwxDialog.h"

class VDwxTavikSplashDlg : public VDwxDialog
{
public:
    VDwxTavikSplashDlg(wxWindow* parent, int64_t id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    ~VDwxTavikSplashDlg() override;

    // The splash, made and shown on the first call: centred on the display of mainWindow
    // (display 0 without one) and painted before this returns. Later calls return the
    // existing one unchanged.
    static VDwxTavikSplashDlg* ShowInstance(wxWindow* mainWindow, int64_t id);
    static VDwxTavikSplashDlg* GetInstance();

    // A close that cannot be vetoed (the start actions' close) ends the splash even when the
    // library does not answer the close request it still gets.
    void OnClose(wxCloseEvent& event) override;
};

// The splash picture with the version line; a click asks the library to close the splash
// when the splash has an id.
class VDwxSplashPane : public wxWindow
{
public:
    // Sized to the picture of the file; a missing file gives a plain pane of kPlainSize.
    VDwxSplashPane(wxWindow* parent, wxWindowID id, int64_t targetId, const wxString& file);

    const wxImage& GetPicture() const { return picture; }
    int64_t GetTargetId() const { return targetId; }
    void Paint(wxDC& dc);

    static const wxSize kPlainSize;

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxImage picture;
    int64_t targetId;

private:
    // The picture as drawn, converted once on the first paint.
    wxBitmap shownPicture;

    wxDECLARE_EVENT_TABLE();
};
