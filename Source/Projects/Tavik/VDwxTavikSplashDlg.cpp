/*
 * Keeps one start-up window on screen until the application closes it. ShowInstance makes the
 * window on demand and forces its first painting; the constructor records it in gSplash and the
 * destructor clears that pointer, so GetInstance gives null once the window is gone. Painting runs
 * from OnPaint to Paint, and a click sends a close message to the application instead of
 * destroying the window here.
 */
#include "VDwxTavikSplashDlg.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filename.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDwxUtilities.h"

namespace
{
VDwxTavikSplashDlg* gSplash = nullptr;

const char* const kPictureFile = "Splash.png";
// Used when the picture is missing.
const wxSize kPlainSize(480, 280);
} // namespace

VDwxTavikSplashDlg::VDwxTavikSplashDlg(wxWindow* parent, int64_t id, const wxPoint& position,
                                       const wxSize& size)
    : VDwxDialog(id, parent, wxID_ANY, wxString(), position, size, wxSTAY_ON_TOP | wxBORDER_NONE)
{
    gSplash = this;
    // Tested first because wxImage logs an error for a file it cannot open. LoadFile also needs
    // the PNG handler registered; when it fails, Picture stays invalid and the plain size and
    // drawing apply.
    if (wxFileName::FileExists(kPictureFile))
        Picture.LoadFile(kPictureFile, wxBITMAP_TYPE_PNG);
    SetBackgroundColour(*wxWHITE);
    SetClientSize(Picture.IsOk() ? Picture.GetSize() : kPlainSize);
}

VDwxTavikSplashDlg::~VDwxTavikSplashDlg()
{
    // Keeps the entry of a newer window when an older one is destroyed after it.
    if (gSplash == this)
        gSplash = nullptr;
}

VDwxTavikSplashDlg* VDwxTavikSplashDlg::ShowInstance(wxWindow* mainWindow, int64_t id)
{
    if (gSplash != nullptr)
        return gSplash;
    auto* splash = new VDwxTavikSplashDlg(nullptr, id);
    int display = 0;
    if (mainWindow != nullptr)
        display = wxDisplay::GetFromWindow(mainWindow);
    // GetFromWindow gives wxNOT_FOUND (-1) for a window that lies on no display; the splash then
    // keeps its default position.
    if (display >= 0)
        CentreOnDisplay(splash, display);
    // Update repaints only what is invalid and visible, so Refresh and Show come first. Without
    // Update the painting would wait for the event loop.
    splash->Refresh(true);
    splash->Show();
    splash->Update();
    RunPendingIdle();
    return splash;
}

VDwxTavikSplashDlg* VDwxTavikSplashDlg::GetInstance()
{
    return gSplash;
}

void VDwxTavikSplashDlg::OnPaint(wxPaintEvent&)
{
    // A paint handler must create a wxPaintDC even when nothing gets drawn; on Windows the area
    // would otherwise stay invalid and paint events would repeat.
    wxPaintDC dc(this);
    try
    {
        Paint(dc);
    }
    catch (...)
    {
        // A text that cannot be had leaves the splash unpainted, nothing more.
    }
}

void VDwxTavikSplashDlg::Paint(wxDC& dc)
{
    if (Picture.IsOk())
        dc.DrawBitmap(wxBitmap(Picture), 0, 0, false);
    VDLanguage* language = VDLanguage::Get();
    const wxSize size = GetClientSize();
    dc.SetTextForeground(LookupColour("SplashTextColor", "240 240 240"));
    if (!Picture.IsOk())
    {
        // Without the picture the name stands on a plain field.
        dc.SetBrush(wxBrush(LookupColour("MainBackColor", "242 242 242")));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(wxPoint(0, 0), size);
        // The default text colour, 240 240 240, would hardly show on the default field, 242 242
        // 242. Black also stays in force for the version line below.
        dc.SetTextForeground(*wxBLACK);
        wxFont large = GetFont();
        large.SetPointSize(large.GetPointSize() * 2);
        dc.SetFont(large);
        const wxString name = ToWxString(language->GetText("AppNameFull", "Tavik", false));
        const wxSize extent = dc.GetTextExtent(name);
        dc.DrawText(name, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    dc.SetFont(GetFont());
    const VDString line =
        language->GetText("AppName", "Tavik", false) + " v" + language->GetText("AppVersion", "0.0.0", false);
    dc.DrawText(ToWxString(line), 10, size.y - 22);
}

void VDwxTavikSplashDlg::OnLeftDown(wxMouseEvent&)
{
    // Without a positive id the message could not name this window, so the click does nothing.
    if (VDCommObject::GetId() <= 0)
        return;
    try
    {
        VDCommObject sender(0, true);
        sender.SendToApp(VDCommMessage(MsgCloseWindow, VDCommObject::GetId(), 0, VDString(), 0));
    }
    catch (...)
    {
        // Nothing passes into the toolkit.
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxTavikSplashDlg, VDwxDialog)
    EVT_PAINT(VDwxTavikSplashDlg::OnPaint)
    EVT_LEFT_DOWN(VDwxTavikSplashDlg::OnLeftDown)
wxEND_EVENT_TABLE()
