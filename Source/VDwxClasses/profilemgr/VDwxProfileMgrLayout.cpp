// The profile manager page keeps its proportions itself: a size or sash event marks the layout, and
// the next tick of the main window's timer recomputes the splitter's limit, the list columns and
// the wrapped information texts. Sash position and column widths live in the preferences.
#include "profilemgr/VDwxProfileMgrObj.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxProfileMgr_wdr.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "shell/VDwxPrefs.h"
#include "view3d/VDwx3DColorPane.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
const int kMinFirstColumn = 50;
// The Gamut tab's place in the notebook.
const int kGamutTab = 2;
// ControlAccessor::SetString's middle ellipsis.
const int kEllipsisMiddle = 2;

// The toolkit's metrics for a window; one it does not know counts as 0.
int Metric(wxSystemMetric metric, wxWindow* window)
{
    return std::max(0, wxSystemSettings::GetMetric(metric, window));
}

// The widest width that a stored sash position or column width may have: anything wider comes
// from a damaged or foreign preference and would push the panes or columns out of reach.
int LargestRestorableWidth()
{
    int widest = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        widest = std::max(widest, wxDisplay(i).GetGeometry().GetWidth());
    return 8 * std::max(widest, 1);
}

// A restored width is used only when it is above 0 and not beyond the largest width.
bool Restorable(int width)
{
    return width > 0 && width <= LargestRestorableWidth();
}

void SaveOrRestoreColumns(VDwxPrefs& prefs, wxListCtrl* list, const char* prefix, bool save)
{
    if (!list)
        return;
    for (int column = 0; column < list->GetColumnCount(); ++column)
    {
        const VDString key = VDString::Format("%s/Width%d", prefix, column);
        if (save)
            prefs.SetInt(key, list->GetColumnWidth(column));
        else
        {
            const int width = prefs.GetInt(key, 0);
            if (Restorable(width))
                list->SetColumnWidth(column, width);
        }
    }
}
} // namespace

int VDwxProfileMgrObj::FittedFirstColumnWidth(int listWidth, int edge, int scrollBar, int w1, int w2, int w3)
{
    const long long free = (long long)listWidth - 2LL * edge - scrollBar - w3 - w2 - w1;
    return int(std::min<long long>(std::max<long long>(free, kMinFirstColumn), INT32_MAX));
}

int VDwxProfileMgrObj::FittedValueColumnWidth(int listWidth, int edge, int scrollBar, int w0, int w1)
{
    const long long inner = (long long)listWidth - 2LL * edge - scrollBar;
    const long long difference = inner - w1 - w0;
    return int(std::min<long long>(std::max<long long>(w1 + difference, inner / 4), INT32_MAX));
}

void VDwxProfileMgrObj::OnSize(wxEvent& event)
{
    m_layoutDirty = true;
    m_fitFirstColumn = true;
    event.Skip();
}

void VDwxProfileMgrObj::OnTimer()
{
    UpdateLayout();
    ApplyFilterValue();
}

void VDwxProfileMgrObj::UpdateLayout()
{
    if (m_layoutDirty && m_page)
    {
        if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(m_page, Splitter))
        {
            if (splitter->IsSplit())
            {
                // A hidden button row asks for no width: the minimum the splitter has stays, so that
                // it never drops to 0, where a double click on the sash would take a pane away.
                if (wxSizer* buttons = PageSizer(ProfileButtonsSizer))
                {
                    const int minimum = buttons->CalcMin().x;
                    if (minimum > 0 && minimum != splitter->GetMinimumPaneSize())
                        splitter->SetMinimumPaneSize(minimum);
                }
                wxWindow* right = splitter->GetWindow2();
                const int shortfall = right ? splitter->GetMinimumPaneSize() - right->GetSize().x : 0;
                if (shortfall > 0)
                {
                    splitter->SetSashPosition(splitter->GetSashPosition() - shortfall, true);
                    splitter->UpdateSize();
                }
            }
        }

        PageControl<wxStaticText> path(m_page, PathText);
        path.SetString(m_profilePath, kEllipsisMiddle);
        if (path && path->GetContainingSizer())
            path->GetContainingSizer()->Layout();

        if (m_profileList)
        {
            const int edge = Metric(wxSYS_EDGE_X, m_profileList);
            const int scrollBar = Metric(wxSYS_VSCROLL_X, m_profileList);
            const int width = FittedFirstColumnWidth(
                m_profileList->GetSize().x, edge, scrollBar, m_profileList->GetColumnWidth(1),
                m_profileList->GetColumnWidth(2), m_profileList->GetColumnWidth(3));
            if (m_fitFirstColumn && m_profileList->GetColumnCount() > 0 &&
                width != m_profileList->GetColumnWidth(0))
            {
                m_profileList->SetColumnWidth(0, width);
                // The list's header is a window of its own that the toolkit leaves painted with
                // the old widths, over rows drawn with the new ones.
                for (wxWindow* part : m_profileList->GetChildren())
                    part->Refresh();
            }
        }
        if (m_headerList && m_headerList->GetColumnCount() > 1)
        {
            const int edge = Metric(wxSYS_EDGE_X, m_headerList);
            const int scrollBar = Metric(wxSYS_VSCROLL_X, m_headerList);
            const int w0 = m_headerList->GetColumnWidth(0);
            const int w1 = m_headerList->GetColumnWidth(1);
            const int width = FittedValueColumnWidth(m_headerList->GetSize().x, edge, scrollBar, w0, w1);
            if (width != w1)
                m_headerList->SetColumnWidth(1, width);
        }

        VDLanguage* language = VDLanguage::Get();
        SetControlTextLines(m_page, GamutInfoText,
                            language->GetText("d3DGamutInfoText", "d3DGamutInfoText", true),
                            PageSizer(GamutViewSizer));
        SetControlTextLines(m_page, WorkflowInfoText,
                            language->GetText("dWorkflowInfoText", "dWorkflowInfoText", true),
                            PageSizer(WorkflowTabSizer));
        UpdateColorantInfo();
        m_layoutDirty = false;
    }
    ApplyFilterValue();
}

VDString VDwxProfileMgrObj::ColorantInfoLine() const
{
    VDLanguage* language = VDLanguage::Get();
    return language->GetText("dColorantTableInfoText", "dColorantTableInfoText", true) + " " +
           language->GetText("dColorantTableInfoText2", "dColorantTableInfoText2", true);
}

void VDwxProfileMgrObj::UpdateColorantInfo()
{
    if (!m_page)
        return;
    wxSizer* tab = PageSizer(ColorantTabSizer);
    SetControlTextLines(m_page, ColorantInfoText, ColorantInfoLine(), tab);
    wxScrolledWindow* window = FindPageControl<wxScrolledWindow>(m_page, ColorantWindow);
    if (!window)
        return;
    const int scrollBar = Metric(wxSYS_VSCROLL_X, window);
    window->SetVirtualSize(window->GetBestVirtualSize());
    const int width = window->GetClientSize().x;
    int height = 0;
    if (tab)
    {
        tab->FitInside(window);
        height = tab->GetSize().y;
    }
    // The tables follow the tab's width: the tab scrolls vertically only.
    window->SetVirtualSize(std::max(0, width - scrollBar), height);
}

void VDwxProfileMgrObj::SaveOrRestoreLayout(bool save)
{
    if (!m_page)
        return;
    VDwxPrefs prefs;
    if (wxSplitterWindow* splitter = FindPageControl<wxSplitterWindow>(m_page, Splitter))
    {
        if (save)
            prefs.SetInt("ProfileMgr/MainSlashPos", splitter->GetSashPosition());
        else
        {
            const int position = prefs.GetInt("ProfileMgr/MainSlashPos", 0);
            if (Restorable(position))
                splitter->SetSashPosition(position, true);
        }
    }
    SaveOrRestoreColumns(prefs, m_profileList, "ProfileMgr/ProfileList", save);
    SaveOrRestoreColumns(prefs, m_headerList, "ProfileMgr/HeaderList", save);
}

void VDwxProfileMgrObj::On3DPaneEvent(wxMouseEvent& event)
{
    // Ctrl with the mouse, the right button and the wheel zoom the view. The view zooms on this
    // very event after it has been here: the slider reads the zoom once the event is through, so
    // that it shows the zoom the view has (and keeps), not the one before the step.
    if (m_gamut3DPane && (event.ControlDown() || event.RightIsDown() || event.RightDown() ||
                          event.GetEventType() == wxEVT_MOUSEWHEEL))
    {
        VDwx3DColorPane* pane = m_gamut3DPane;
        const wxWeakRef<wxWindow> paneAlive(pane);
        const wxWeakRef<wxSlider> slider(FindPageControl<wxSlider>(m_page, ZoomSlider));
        if (slider)
            pane->CallAfter(
                [pane, paneAlive, slider]
                {
                    if (paneAlive && slider)
                        ControlAccessor(slider.get()).SetInt(int(pane->GetZoom()));
                });
    }
    event.Skip();
}

void VDwxProfileMgrObj::Forward3DPaneEvent(wxBookCtrlEvent& event)
{
    if (event.GetSelection() == kGamutTab && m_gamut3DPane && !m_gamut3DPane->HasFocus())
        m_gamut3DPane->SetFocus();
    event.Skip();
}

void VDwxProfileMgrObj::UpdateButtons()
{
    if (!m_page)
        return;
    if (m_profileList)
    {
        const bool selected = m_profileList->GetSelectedItemCount() > 0;
        for (int id : {DeleteButton, OpenButton, RevealButton})
            ControlAccessor(m_page, id).Enable(selected);
        // The description belongs to the one profile shown: with none (or several) selected a
        // typed text would have no owner, and the empty field must not take the focus either.
        const bool oneShown = m_profileList->GetSelectedItemCount() == 1;
        wxWindow* description = m_page->FindWindow(DescriptionText);
        if (description && !oneShown && wxWindow::FindFocus() == description)
            m_profileList->SetFocus(); // a disabled field would keep the keys it has
        ControlAccessor(m_page, DescriptionText).Enable(oneShown);
    }
    // The search value is typed only for the search entries 1 to 6.
    const int entry = PageControl<wxChoice>(m_page, SearchChoice).GetInt();
    PageControl<wxTextCtrl>(m_page, SearchValue).Enable(entry >= 1 && entry <= 6);
}

void VDwxProfileMgrObj::ApplyFilterValue()
{
    // Only a value changed since it was last sent goes out: otherwise every layout pass, which
    // follows every selection of the library, would have the library filter again.
    if (!m_filterValuePending || !m_page)
        return;
    m_filterValuePending = false;
    const VDString value = PageControl<wxTextCtrl>(m_page, SearchValue).GetString();
    if (value == FilterPlaceholder())
        return;
    SendMessage(MsgProfileMgrFilterRow5, PageControl<wxChoice>(m_page, SearchChoice).GetInt(), value,
                PageControl<wxCheckBox>(m_page, SearchInvert).GetInt());
}
