/*
 * Shows a start-up window and takes it down again on request. ShowInstance builds the dialog and
 * paints it before returning; the constructor notes the dialog in gSplash and the destructor
 * removes the note, so a later call can build a new one. The pane inside loads its picture once
 * and paints it, or a plain field with the product name, under the version line. Closing goes by
 * request: a click sends a message with the id, and OnClose closes the dialog itself only when the
 * close event cannot be vetoed.
 */
#include "mainwindow/VDwxTavikSplashDlg.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxScaledImageWindow.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_LauncherIds.h"
#include "mainwindow/VDwxVersionText.h"

namespace
{
// Does not own the dialog; set by the constructor and reset by the destructor, so it never
// outlives the window it points to.
VDwxTavikSplashDlg* gSplash = nullptr;

// The version line's distance from the picture's foot.
const int kLineFromFoot = 22;
} // namespace

// Serves both as the pane's size and as the painted field's size, so the field fills the pane
// exactly.
const wxSize VDwxSplashPane::kPlainSize(480, 280);

// ---- Splash dialog ---------------------------------------------------------

VDwxTavikSplashDlg::VDwxTavikSplashDlg(wxWindow* parent, int64_t id, const wxPoint& position,
                                       const wxSize& size)
    : VDwxDialog(id, parent, wxID_ANY, wxString(), position, size, wxSTAY_ON_TOP | wxBORDER_NONE)
{
    gSplash = this;
    auto* pane = new VDwxSplashPane(this, SplashIds::Pane, id, "Splash.png");
    pane->Refresh();
    TavikSplashDialogFunc(this, true, true);
}

VDwxTavikSplashDlg::~VDwxTavikSplashDlg()
{
    // Another splash built directly would have taken over the pointer; the older one must not
    // clear it on its way out.
    if (gSplash == this)
        gSplash = nullptr;
}

VDwxTavikSplashDlg* VDwxTavikSplashDlg::ShowInstance(wxWindow* mainWindow, int64_t id)
{
    if (gSplash != nullptr)
        return gSplash;
    auto* splash = new VDwxTavikSplashDlg(nullptr, id);
    // GetFromWindow gives a negative number for a window that lies on no display; the splash is
    // then not centred.
    const int display = mainWindow != nullptr ? wxDisplay::GetFromWindow(mainWindow) : 0;
    if (display >= 0)
        CentreOnDisplay(splash, display);
    splash->Refresh(true);
    splash->Show();
    // Refresh only marks the window as dirty; Update paints it now, without waiting for the event
    // loop.
    splash->Update();
    RunPendingIdle();
    return splash;
}

VDwxTavikSplashDlg* VDwxTavikSplashDlg::GetInstance()
{
    return gSplash;
}

void VDwxTavikSplashDlg::OnClose(wxCloseEvent& event)
{
    // Asks the library (or, without an id, closes at once); the library may close the
    // splash during the request already.
    OnCloseRequest(event);
    // A close that can be vetoed waits for the answer to the request, and a dialog already queued
    // for deletion must not be closed again.
    if (!event.CanVeto() && !(wxTheApp && wxTheApp->IsScheduledForDestruction(this)))
        Close();
}

// ---- Splash pane -----------------------------------------------------------

VDwxSplashPane::VDwxSplashPane(wxWindow* parent, wxWindowID id, int64_t target, const wxString& file)
    : targetId(target)
{
    // Set before Create, and required by wxAutoBufferedPaintDC, which expects a window that paints
    // its whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, 0);
    picture = VDwxLoadPngQuietly(file);
    const wxSize size = picture.IsOk() ? picture.GetSize() : kPlainSize;
    SetMinSize(size);
    SetSize(size);
    SetBackgroundColour(wxColour(255, 255, 255, 255));
}

void VDwxSplashPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    try
    {
        Paint(dc);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the splash stays as painted so far.
    }
}

void VDwxSplashPane::Paint(wxDC& dc)
{
    wxSize size = kPlainSize;
    if (picture.IsOk())
    {
        size = picture.GetSize();
        if (!shownPicture.IsOk())
            shownPicture = wxBitmap(picture);
        dc.DrawBitmap(shownPicture, 0, 0, false);
    }
    else
    {
        // Without its picture the splash is a plain field in the banners' colour with the
        // product name in its middle.
        const wxColour field = LookupColour("TopBannerBackColor", "0 43 71");
        dc.SetPen(wxPen(field));
        dc.SetBrush(wxBrush(field));
        dc.DrawRectangle(wxPoint(0, 0), size);
        dc.SetTextForeground(LookupColour("TopBannerTextColor", "240 240 240"));
        dc.SetFont(
            DeriveFont(GetFont(), 200, 0, wxFONTFAMILY_DEFAULT, 0, wxFONTWEIGHT_BOLD, -1, wxEmptyString));
        const wxString name = ToWxString(VDLanguage::Get()->GetText("AppNameFull", "Tavik"));
        const wxSize extent = dc.GetTextExtent(name);
        // Half the free space on each side: a text of 200 by 30 in the 480 by 280 field starts at
        // (140, 125).
        dc.DrawText(name, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    dc.SetTextForeground(LookupColour("SplashTextColor", "240 240 240"));
    dc.SetFont(DeriveFont(GetFont(), 80, 0, wxFONTFAMILY_DEFAULT, 0, 0, -1, wxEmptyString));
    dc.DrawText(ToWxString(GetAppVersionText(true)), 10, size.y - kLineFromFoot);
}

void VDwxSplashPane::OnSize(wxSizeEvent& event)
{
    RefreshOnSize(this, event);
}

void VDwxSplashPane::OnLeftDown(wxMouseEvent&)
{
    if (targetId <= 0)
        return;
    try
    {
        VDCommObject sender(0, true);
        sender.SendToApp(VDCommMessage(MsgCloseWindow, targetId, 0, VDString(), 0));
    }
    catch (const VDError&)
    {
        // Logged by the error itself; nothing passes into the toolkit.
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxSplashPane, wxWindow)
    EVT_PAINT(VDwxSplashPane::OnPaint)
    EVT_SIZE(VDwxSplashPane::OnSize)
    EVT_LEFT_DOWN(VDwxSplashPane::OnLeftDown)
wxEND_EVENT_TABLE()
