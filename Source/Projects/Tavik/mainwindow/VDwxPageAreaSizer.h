// The sizer of the main window's scrolled page area. The book in it needs the room of the page it
// shows, asked afresh at each layout, so that a page that grows after it is shown (a text wrapped
// to its width takes more lines) makes the area scroll further instead of being squeezed; the
// book's own best size would be that of its largest page built so far.
//
// Measuring a page asks every control on it for its size, and the toolkit lays out each text for
// that. The sizer remembers what each page measured, and whether the page was laid out since, for
// as long as the page stays as it was: a page switch to a page that did not change costs neither.
//
// Whether a page stayed as it was is known without visiting its windows while nothing on it
// changed: the toolkit clears a page's cached best size whenever a window on it changes its
// minimum or best size (a new text, font or minimum, a new control), and the sizer hears of
// every window shown, hidden or destroyed. Only after such a change are the page's windows read
// again, to tell a real change from one that was taken back.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/sizer.h>

class wxBookCtrlBase;

class VDwxPageAreaSizer : public wxBoxSizer
{
public:
    explicit VDwxPageAreaSizer(wxBookCtrlBase* book);
    ~VDwxPageAreaSizer() override;
    VDwxPageAreaSizer(const VDwxPageAreaSizer&) = delete;
    VDwxPageAreaSizer& operator=(const VDwxPageAreaSizer&) = delete;

    wxSize CalcMin() override;

    // The page's best size. It is measured again only when a window on the page was shown or
    // hidden, added or removed, or changed its minimum or best size since it was last measured.
    wxSize PageBestSize(wxWindow* page);
    // The best size the page measured last, without looking whether it changed since (measured
    // now if it never was): what a page about to be shown is first given, before IsLaidOut tells
    // whether it needs more.
    wxSize KnownBestSize(wxWindow* page);
    // True when the page was laid out (MarkLaidOut) at the size it has now, in an area of the size
    // it has now, and nothing on it changed since.
    bool IsLaidOut(wxWindow* page);
    void MarkLaidOut(wxWindow* page);
    // Fits the area's scrolled extent to the page, again as long as a scroll bar that came or went
    // changed the room the area has (a bar for the width takes height, and the other way round).
    void FitArea();
    // While set, the area is fitted to this page instead of the book's current page: the page
    // about to be selected, which then gets the size it needs as it is shown.
    void SetComingPage(wxWindow* page) { comingPage = page; }

private:
    // What the page's layout depends on: each window on it with its shown state, minimum size
    // and, for a window without a sizer of its own, its best size, which the toolkit keeps until
    // the window changes. Hidden windows count with their state alone.
    void ReadState(wxWindow* page);

    struct PageRecord
    {
        std::vector<std::intptr_t> state;
        bool measured = false;
        wxSize best;
        bool laidOut = false;
        wxSize laidOutSize;
        // The area's outer size: with the page's size it gives the scroll bars, and so the room.
        wxSize laidOutArea;
        // A window on the page was shown, hidden or destroyed since the state was read.
        bool touched = true;
    };
    PageRecord& RecordOf(wxWindow* page);
    // True when nothing on the page can have changed since its state was last read: no window
    // on it shown, hidden or destroyed, and its cached best size still holds the sizer's mark.
    bool Untouched(wxWindow* page, const PageRecord& record) const;
    // Marks the page as read just now.
    void Arm(wxWindow* page, PageRecord& record);

    // What the toolkit says of the windows that are shown, hidden or destroyed.
    class ChangeWatch;
    friend class ChangeWatch;
    void WindowChanged(wxWindow* window, bool destroyed);

    wxBookCtrlBase* book;
    wxWindow* comingPage = nullptr;
    std::unordered_map<const wxWindow*, PageRecord> records;
    std::vector<std::intptr_t> scratch;
    // Last: it stops listening before the records go.
    std::unique_ptr<ChangeWatch> watch;
};
