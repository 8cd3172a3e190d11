#include "mainwindow/VDwxPageAreaSizer.h"

#include <wx/bookctrl.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

namespace
{
// Left in a page's cached best size once its state was read. The toolkit replaces it whenever a
// window on the page, or the page, changes its minimum or best size, and whenever someone asks
// the page for its best size; either way the page is read again. Not a size the toolkit could
// take for a cached one: a page with no sizer of its own would be measured all the same.
const wxSize kReadMark(-1, -2);

// The cached best size is kept for the toolkit's own use; reading it tells whether the toolkit
// replaced the mark.
struct CachedBestSize : wxWindowBase
{
    static wxSize Of(const wxWindowBase* window) { return window->*(&CachedBestSize::m_bestSizeCache); }
};

void AppendState(wxWindow* window, std::vector<std::intptr_t>& state)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        state.push_back(reinterpret_cast<std::intptr_t>(child));
        // The window's own flag, which every Show and Hide sets: the toolkit's answer also asks
        // the window's parent (a notebook hides the pages it does not show), at many times the
        // cost, and a change of it changes no layout of this page.
        if (!child->wxWindowBase::IsShown())
        {
            state.push_back(0);
            continue;
        }
        state.push_back(1);
        const wxSize minimum = child->GetMinSize();
        state.push_back(minimum.x);
        state.push_back(minimum.y);
        // A window with a sizer measures its children anew each time it is asked: its children
        // stand for it.
        if (!child->GetSizer())
        {
            const wxSize best = child->GetBestSize();
            state.push_back(best.x);
            state.push_back(best.y);
        }
        AppendState(child, state);
        // The end of the child's children: the same windows in another tree read differently.
        state.push_back(-1);
    }
}
} // namespace

// Hears of every window shown, hidden or destroyed in the program (the toolkit tells only the
// window itself), and tells the sizer; every event goes on as it came.
class VDwxPageAreaSizer::ChangeWatch : public wxEventFilter
{
public:
    explicit ChangeWatch(VDwxPageAreaSizer& sizer) : sizer(sizer) { wxEvtHandler::AddFilter(this); }
    ~ChangeWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_SHOW || type == wxEVT_DESTROY || type == wxEVT_CREATE)
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                sizer.WindowChanged(window, type == wxEVT_DESTROY);
        return Event_Skip;
    }

private:
    VDwxPageAreaSizer& sizer;
};

VDwxPageAreaSizer::VDwxPageAreaSizer(wxBookCtrlBase* book)
    : wxBoxSizer(wxVERTICAL), book(book), watch(std::make_unique<ChangeWatch>(*this))
{
}

VDwxPageAreaSizer::~VDwxPageAreaSizer() = default;

void VDwxPageAreaSizer::WindowChanged(wxWindow* window, bool destroyed)
{
    if (records.empty())
        return;
    for (wxWindow* inner = window; inner && !inner->IsTopLevel(); inner = inner->GetParent())
    {
        if (inner->GetParent() != book)
            continue;
        auto record = records.find(inner);
        if (record == records.end())
            return;
        if (inner != window)
            record->second.touched = true;
        // A page shown or hidden by the book is no change on it; one destroyed leaves its address
        // to windows to come.
        else if (destroyed)
            records.erase(record);
        return;
    }
}

bool VDwxPageAreaSizer::Untouched(wxWindow* page, const PageRecord& record) const
{
    return !record.touched && CachedBestSize::Of(page) == kReadMark;
}

void VDwxPageAreaSizer::Arm(wxWindow* page, PageRecord& record)
{
    record.touched = false;
    page->CacheBestSize(kReadMark);
}

wxSize VDwxPageAreaSizer::CalcMin()
{
    if (wxWindow* shown = comingPage ? comingPage : book->GetCurrentPage())
        book->SetMinSize(book->CalcSizeFromPage(PageBestSize(shown)));
    return wxBoxSizer::CalcMin();
}

void VDwxPageAreaSizer::FitArea()
{
    wxWindow* area = GetContainingWindow();
    if (!area)
        return;
    area->FitInside();
    for (int pass = 0; pass < 2 && area->GetBestVirtualSize() != area->GetVirtualSize(); ++pass)
        area->FitInside();
}

void VDwxPageAreaSizer::ReadState(wxWindow* page)
{
    scratch.clear();
    AppendState(page, scratch);
}

VDwxPageAreaSizer::PageRecord& VDwxPageAreaSizer::RecordOf(wxWindow* page)
{
    return records[page];
}

wxSize VDwxPageAreaSizer::PageBestSize(wxWindow* page)
{
    PageRecord& record = RecordOf(page);
    if (record.measured && Untouched(page, record))
        return record.best;
    ReadState(page);
    if (!record.measured || record.state != scratch)
    {
        record.best = page->GetBestSize();
        record.state = scratch;
        record.measured = true;
        record.laidOut = false;
    }
    Arm(page, record);
    return record.best;
}

wxSize VDwxPageAreaSizer::KnownBestSize(wxWindow* page)
{
    const PageRecord& record = RecordOf(page);
    return record.measured ? record.best : PageBestSize(page);
}

bool VDwxPageAreaSizer::IsLaidOut(wxWindow* page)
{
    PageRecord& record = RecordOf(page);
    wxWindow* area = GetContainingWindow();
    if (!record.laidOut || page->GetSize() != record.laidOutSize ||
        (area ? area->GetSize() : wxSize()) != record.laidOutArea)
        return false;
    if (Untouched(page, record))
        return true;
    ReadState(page);
    if (scratch != record.state)
        return false;
    // Changed and changed back, or only asked for its size: as it was.
    Arm(page, record);
    return true;
}

void VDwxPageAreaSizer::MarkLaidOut(wxWindow* page)
{
    ReadState(page);
    PageRecord& record = RecordOf(page);
    if (record.state != scratch)
    {
        record.state = scratch;
        record.measured = false;
    }
    wxWindow* area = GetContainingWindow();
    record.laidOut = true;
    record.laidOutSize = page->GetSize();
    record.laidOutArea = area ? area->GetSize() : wxSize();
    Arm(page, record);
}
