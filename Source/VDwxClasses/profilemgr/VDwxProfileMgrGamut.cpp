// The profile manager object's Curves and Gamut tabs: the library's curves for the curve graph,
// the 2D gamut outline, the 3D gamut's points and scene, the rendering intent and the slice, and
// the gamut comparison with the reference profile.
#include <cmath>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "VDRenderingIntents.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"
#include "controls/VDwxWrappedLabel.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileCompareDlg.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "view3d/VDwx3DColorPane.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
// The intent choice's entries are the ICC intents by their codes, then "Blackpoint Compensation".
constexpr int kBlackpointEntry = 5;
// The 2D gamut graph's range in a* and b*.
constexpr double kABRange = 120;
} // namespace

void VDwxProfileMgrObj::BindGamutControls()
{
    // Sliders raise no command the main window routes: the page hands them here itself.
    if (!m_page)
        return;
    m_page->Bind(wxEVT_SLIDER,
                 [this](wxCommandEvent& event)
                 {
                     if (event.GetId() == Gamut2DSlider || event.GetId() == ZoomSlider)
                         OnCommand(event);
                     else
                         event.Skip();
                 });
}

bool VDwxProfileMgrObj::HandleGamutMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case Msg3DPointData:
        if (m_gamut3DPane)
        {
            m_gamut3DPane->SetColorSpace(uint32_t(message.Value2));
            m_gamut3DPane->SetPointData(message.Text);
            PageControl<wxSlider>(m_page, ZoomSlider).SetInt(int(m_gamut3DPane->GetZoom()));
        }
        return true;
    case MsgStatusText:
        // A reason why no gamut can be shown runs over several lines of the pane's width.
        SetWrappedLabel(FindPageControl<wxStaticText>(m_page, Gamut3DText), ToWxString(message.Text));
        return true;
    case MsgGraphCommand:
        // The pane takes broadcasts itself (its endpoint id is 0): only the object's own go through here.
        if (message.TargetId != 0 && message.TargetId == GetId())
            if (VDwxGraphPane* curves = FindPageControl<VDwxGraphPane>(m_page, CurvePane))
                curves->AddCommand(message.Text);
        return true;
    case MsgProfileMgrCurveChoice:
    {
        PageControl<wxChoice> choice(m_page, CurveChoice);
        if (!choice)
            return true;
        const bool wasEmpty = choice.GetCount() == 0;
        const VDString text =
            message.Text.IsEmpty() ? VDString() : VDLanguage::Get()->GetText(message.Text, message.Text);
        choice.SetItemText(message.Value, text);
        if (wasEmpty && choice.GetCount() > 0)
            choice.SetSelection(0);
        return true;
    }
    case MsgGamutSlicePosition:
    {
        PageControl<wxSlider> slider(m_page, Gamut2DSlider);
        PageControl<wxCheckBox> projection(m_page, ProjectionCheck);
        if (message.Value < 0)
        {
            slider.Enable(false);
            projection.SetBool(true);
        }
        else
        {
            slider.SetInt(ClampToInt(message.Value));
            slider.Enable(true);
            projection.SetBool(false);
        }
        return true;
    }
    case MsgGamutGraph2D:
        if (m_gamut2DPane && message.Value == -1)
        {
            m_gamut2DPane->Clear();
            m_gamut2DPane->SetRange(-kABRange, -kABRange, kABRange, kABRange);
        }
        else if (m_gamut2DPane && message.Value == -2)
        {
            m_gamut2DPane->AddCommand(message.Text);
            m_gamut2DPane->Redraw();
        }
        return true;
    case MsgGamutScene3D:
        if (m_gamut3DPane)
        {
            m_gamut3DPane->SetColorSpace(uint32_t(message.Value2));
            m_gamut3DPane->SetSceneScript(message.Text);
        }
        return true;
    case MsgGamutIntent:
        PageControl<wxChoice>(m_page, IntentChoice)
            .SetSelection(message.Value2 == VDIntentCode(VDIntent::BlackpointCompensation)
                              ? kBlackpointEntry
                              : ClampToInt(message.Value2));
        return true;
    case MsgGamutComparison:
        if (!message.Text.IsEmpty())
            ShowComparison(message.Text);
        return true;
    default:
        return false;
    }
}

void VDwxProfileMgrObj::ShowComparison(const VDString& text)
{
    VDwxProfileCompareDlg dialog(m_page);
    dialog.SetComparison(text);
    // Its size for the texts it now holds first, so that it is centred at the size it shows.
    if (wxSizer* sizer = dialog.GetSizer())
        sizer->Fit(&dialog);
    CentreOnOwner(&dialog);
    dialog.ShowModal();
}

bool VDwxProfileMgrObj::HandleGamutCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case CompareButton:
        SendMessage(MsgGamutComparison, -1, VDString(), -1);
        return true;
    case Gamut2DSlider:
        SendMessage(MsgGamutSlicePosition, PageControl<wxSlider>(m_page, Gamut2DSlider).GetInt());
        return true;
    case ProjectionCheck:
        SendMessage(MsgGamutSlicePosition, PageControl<wxCheckBox>(m_page, ProjectionCheck).GetBool()
                                               ? -1
                                               : PageControl<wxSlider>(m_page, Gamut2DSlider).GetInt());
        return true;
    case IntentChoice:
    {
        const int entry = PageControl<wxChoice>(m_page, IntentChoice).GetInt();
        SendMessage(MsgGamutIntent, -2, VDString(),
                    entry == kBlackpointEntry ? VDIntentCode(VDIntent::BlackpointCompensation) : entry);
        return true;
    }
    case CurveChoice:
        SendMessage(MsgProfileMgrCurveChoice, PageControl<wxChoice>(m_page, CurveChoice).GetInt());
        return true;
    case ZoomSlider:
        if (m_gamut3DPane)
            m_gamut3DPane->SetZoom(float(PageControl<wxSlider>(m_page, ZoomSlider).GetInt()));
        return true;
    case Radio2D:
    case Radio3D:
        if (wxBookCtrlBase* book = FindPageControl<wxBookCtrlBase>(m_page, GamutBook))
            book->SetSelection(event.GetId() == Radio2D ? 1 : 0);
        return true;
    default:
        return false;
    }
}
