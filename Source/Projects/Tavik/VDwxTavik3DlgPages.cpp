// The main window's page routing: which page the book shows, the launcher and the Back and
// Next buttons around it, and the page's colour theme.
#include "VDwxTavik3Dlg.h"

#include <wx/bookctrl.h>

#include "ControlAccessor.h"
#include "LayoutBuilder.h"
#include "VDwxPageTheme.h"
#include "VDwxTavik3SlidePanel.h"
#include "VDwxTavik_wdr_MainIds.h"

namespace
{
const int kHomePage = 0;
const int kBatchPage = 19;
const int kProfileManagerPage = 20;
} // namespace

int VDwxTavik3Dlg::GetCurrentPage() const
{
    return book ? book->GetSelection() : -1;
}

void VDwxTavik3Dlg::ShowPage(int page, int mode)
{
    if (!book || page < 0 || size_t(page) >= book->GetPageCount())
        return;
    modeFlags = mode;
    EnsurePageBuilt(page);
    book->SetSelection(size_t(page));
    if (wxWindow* banner = FindWindow(MainIds::TopBanner))
    {
        banner->Refresh(false);
        banner->Update();
    }

    const bool navigation = page != kHomePage && page != kBatchPage && page != kProfileManagerPage;
    ControlAccessor(this, MainIds::BackButton).Show(navigation);
    ControlAccessor(this, MainIds::NextButton).Show(navigation);

    PlaceLauncher(page);

    UpdatePageBanner();
    Layout();
    Refresh(true);
}

void VDwxTavik3Dlg::PlaceLauncher(int page)
{
    // The launcher lies open on the home page and slides away on the workflow pages, where a
    // click on one of its buttons slides it out first.
    if (!slidePanel)
        return;
    slidePanel->Slide(page == kHomePage);
    slidePanel->SetCloseOnCommand(page != kHomePage);
    if (page == kHomePage)
        slidePanel->RequestParentFocus();
}

void VDwxTavik3Dlg::EnsurePageBuilt(int page)
{
    if (!book || page < 0 || size_t(page) >= book->GetPageCount())
        return;
    wxWindow* panel = book->GetPage(size_t(page));
    const int tool = page - kFirstToolPage;
    if (tool >= 0 && tool < kToolPageCount && !(builtToolPages & (1u << tool)))
    {
        builtToolPages |= 1u << tool;
        BuildToolPage(page, panel);
        CompletePage(panel);
    }
    else if (tavik_layout::BuildDeferredPage(panel))
        CompletePage(panel);
}

void VDwxTavik3Dlg::UpdatePageBanner()
{
    VDwxApplyPageTheme(this, GetCurrentPage(), (modeFlags & kReprofilingMode) != 0);
}

bool VDwxTavik3Dlg::IsProfileSelected(wxWindow* window, int controlId)
{
    const VDString text = ControlAccessor(window, controlId).GetString();
    return !text.IsEmpty() && text.Find("--[", 0, false) < 0;
}
