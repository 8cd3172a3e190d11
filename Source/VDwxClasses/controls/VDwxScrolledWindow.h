// A scrolled window whose hidden children do not trouble the toolkit when it scrolls. The
// toolkit's scroll moves every child of the window by hand, hidden ones included, and GTK answers
// each hidden one with a critical on the console ("gtk_widget_set_allocation: assertion ...
// failed") while ignoring the move, as it should. Pages hide fields that do not apply, so every
// turn of the wheel over such a page printed them. This window silences exactly that message,
// and only while it scrolls itself; every other message passes as before.
#pragma once

#include <algorithm>

#include <wx/scrolwin.h>

class VDwxScrolledWindow : public wxScrolledWindow
{
public:
    VDwxScrolledWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                       const wxString& name = "panel");

    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    // Scroll bars that show, and take their room, whenever the content does not fit: GTK's
    // overlay bars stay hidden until the pointer passes over them, so content cut off at an
    // edge looked complete.
    void ShowClassicScrollBars();

    // GetVirtualSize() for a client size the caller already has: the toolkit's answer for the
    // client size costs a style lookup, and GetVirtualSize asks it again.
    wxSize VirtualSizeFor(const wxSize& client) const
    {
        return wxSize(std::max(m_virtualSize.x, client.x), std::max(m_virtualSize.y, client.y));
    }

    // Whether the toolkit message is the one a scroll makes for a hidden child.
    static bool IsHiddenChildMove(const char* message);

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;

private:
    // Hides the bars while the size given leaves them less than the length they need, and gives
    // them back once it is large enough again.
    void FitScrollBarsTo(int width, int height);

    bool barsPutAway = false;
    // The toolkit's policies of the bars (horizontal, vertical) while they are put away.
    int keptPolicy[2] = {0, 0};
};
