#include "mainwindow/VDwxPageAreaSizer.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

namespace
{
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

VDwxPageAreaSizer::VDwxPageAreaSizer(wxBookCtrlBase* book) : wxBoxSizer(wxVERTICAL), book(book)
{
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
    ReadState(page);
    PageRecord& record = RecordOf(page);
    if (!record.measured || record.state != scratch)
    {
        record.best = page->GetBestSize();
        record.state = scratch;
        record.measured = true;
        record.laidOut = false;
    }
    return record.best;
}

wxSize VDwxPageAreaSizer::KnownBestSize(wxWindow* page)
{
    const PageRecord& record = RecordOf(page);
    return record.measured ? record.best : PageBestSize(page);
}

bool VDwxPageAreaSizer::IsLaidOut(wxWindow* page)
{
    const PageRecord& record = RecordOf(page);
    wxWindow* area = GetContainingWindow();
    if (!record.laidOut || page->GetSize() != record.laidOutSize ||
        (area ? area->GetSize() : wxSize()) != record.laidOutArea)
        return false;
    ReadState(page);
    return scratch == record.state;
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
}
