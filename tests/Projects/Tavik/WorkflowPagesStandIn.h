// The main window as far as its workflow pages go, for tests and benchmarks of the pages before
// the main window class builds them: its body layout with all workflow pages, the banners it
// creates first, the device-link profiles pane that it puts on page 1, the three first-step
// panes of the edited-link page, filled and hidden, and the device-link iteration's save page,
// one of the tool pages it appends to the book.
#pragma once

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "layouts/VDwxICCCreatorDlg_wdr.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"

namespace tavik_test
{
inline wxFrame* NewWorkflowPagesWindow()
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tavik", wxPoint(0, 0), wxSize(1240, 880));
    for (int id : {MainIds::TopBanner, MainIds::BottomBanner})
    {
        wxPanel* banner = new wxPanel(frame, id, wxDefaultPosition, wxSize(-1, 40));
        banner->SetMinSize(wxSize(-1, 40));
        banner->SetBackgroundColour(wxColour(0, 43, 71));
    }
    frame->SetSizer(TavikMainDialogFunc(frame, false, false));
    wxBookCtrlBase* book = dynamic_cast<wxBookCtrlBase*>(frame->FindWindow(MainIds::PageBook));
    TavikDLProfilesDialogFunc(book->GetPage(MainPages::DLProfiles), false, true);
    wxPanel* iterationSave = new wxPanel(book, wxID_ANY);
    VDwxOptDLSaveDialogFunc(iterationSave, false, true);
    book->AddPage(iterationSave, "DLOptimizerSave");
    const LayoutFunction firstSteps[] = {TavikELCreateNewDialogFunc, TavikELExistingDialogFunc,
                                         TavikELFromImageDialogFunc};
    const int firstStepPanes[] = {ELModeIds::CreateNewPanel, ELModeIds::ExistingPanel,
                                  ELModeIds::FromImagePanel};
    for (int i = 0; i < 3; ++i)
    {
        wxWindow* pane = frame->FindWindow(firstStepPanes[i]);
        firstSteps[i](pane, true, true);
        pane->Hide();
    }
    frame->Layout();
    return frame;
}
} // namespace tavik_test
