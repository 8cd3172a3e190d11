// What the user does with the profile list: selections and right clicks (kept for the next idle
// round), the context menu as the library's command states make it, and the list commands of the
// menu and the buttons under the list.
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"

using namespace ProfileMgrIds;

namespace
{
// Ids of the context menu's entries.
enum ContextId
{
    kOpen = 20000,
    kShowFile = 20001,
    kDelete = 20002,
    kDuplicate = 20003,
    kShowSimilar = 20004,
    kShowAll = 20005,
    kReportPdf = 20006,
    kReportXml = 20007,
    kSavePreview = 20008,
    kSaveGray = 20009,
    kSetReference = 20010,
    kICCViewer = 20011,
    kSmooth = 20012,
    kReportRPPdf = 20013,
    kReportRPXml = 20014,
    kSetDLSource = 20015,
    kSetDLDestination = 20016,
    kSetupReprofiler = 20017,
    kCalcACV = 20018,
    kCalcXML = 20019,
    kExtract = 20020,
    kVariantAll = 20021,
    kVariant3 = 20022,
    kVariant4 = 20023,
    kVariantX = 20024,
};

// Report formats of 5335 and 5476, as the library numbers them.
constexpr int64_t kPdfReport = 14;
constexpr int64_t kXmlReport = 27;

VDString Text(const char* key, const char* fallback = nullptr)
{
    return VDLanguage::Get()->GetText(key, fallback ? fallback : key, true);
}

void Append(wxMenu& menu, int id, const VDString& text)
{
    menu.Append(id, ToWxString(text));
}

VDString ReportText(const char* key, const char* format)
{
    return Text(key) + " (" + Text(format) + ")";
}
} // namespace

void VDwxProfileMgrObj::OnListEvent(wxListEvent& event)
{
    if (event.GetId() != ProfileList)
        return;
    const wxEventType type = event.GetEventType();
    // A row that leaves the selection changes it as much as one that joins it (a Ctrl click on a
    // selected row, a plain click that keeps one of several): the footer and the library follow
    // the selection as it stands at the next idle round.
    if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_DESELECTED)
    {
        if (!m_pendingSelectEvent)
            m_pendingSelectEvent.reset(static_cast<wxListEvent*>(event.Clone()));
    }
    else if (type == wxEVT_LIST_ITEM_RIGHT_CLICK)
    {
        if (!m_pendingMenuEvent)
        {
            // The toolkit may tell of the right click before it selects the clicked row: the
            // selection is passed on now only when it is the clicked row's; otherwise the
            // selection event that follows is passed on at idle time, before the menu is built.
            const long row = event.GetIndex();
            if (row < 0 || !m_profileList || m_profileList->GetItemState(row, wxLIST_STATE_SELECTED))
            {
                SyncSelection();
                m_pendingSelectEvent.reset();
            }
            m_pendingMenuEvent.reset(static_cast<wxListEvent*>(event.Clone()));
        }
    }
    else if (type == wxEVT_LIST_ITEM_FOCUSED)
    {
        // Shift with an arrow key or a click widens or narrows the selection without a list
        // event, but moves the focused row first: the next idle round looks.
        m_focusMoved = true;
    }
    else if (type == wxEVT_LIST_COL_END_DRAG)
    {
        // The user's column width holds until the next resize.
        m_fitFirstColumn = false;
    }
}

void VDwxProfileMgrObj::OnIdle()
{
    // The library is never called back from inside its own call: the work waits a round. Nor
    // is the selection passed on while the user is asked whether to leave the profile shown:
    // the answer decides what becomes of it.
    if (VDCommBroadcastDepth() > 0 || m_askingToLeave)
        return;
    try
    {
        // The menu waits for the selection: the library answers a selected row with the states
        // that decide the menu's entries.
        std::unique_ptr<wxListEvent> menuEvent = std::move(m_pendingMenuEvent);
        if (m_pendingSelectEvent)
        {
            // Only a busy cursor started here is ended here; one of the caller's stays.
            const bool started = !wxIsBusy();
            if (started)
                wxBeginBusyCursor();
            m_pendingSelectEvent.reset();
            SyncSelection();
            if (started && wxIsBusy())
                wxEndBusyCursor();
        }
        else if (m_focusMoved && m_profileList && !menuEvent)
        {
            m_focusMoved = false;
            if (!(ReadSelectionMark() == m_countedSelection))
                SyncSelection();
        }
        if (menuEvent)
        {
            const int id = menuEvent->GetId();
            const wxPoint at = menuEvent->GetPoint();
            menuEvent.reset();
            if (id == ProfileList && m_profileList)
                ShowContextMenu(at);
        }
    }
    catch (const VDError&)
    {
    }
    catch (const std::exception&)
    {
    }
}

void VDwxProfileMgrObj::SyncSelection()
{
    if (m_pendingMenuEvent || !m_profileList)
        return;
    if (m_profileList->GetSelectedItemCount() == 1)
    {
        const long row = m_profileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0 && row != m_shownRow && !MayLeaveProfile())
        {
            // The user stays with the profile shown: its row is the selection again (the
            // selection events this raises are not another choice of the user's).
            const long shown = m_shownRow;
            const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
            for (long i = 0; i < m_profileList->GetItemCount(); ++i)
            {
                const long state = m_profileList->GetItemState(i, both);
                if (i == shown && state != both)
                    m_profileList->SetItemState(i, both, both);
                else if (i != shown && (state & wxLIST_STATE_SELECTED))
                    m_profileList->SetItemState(i, 0, both);
            }
            if (shown >= 0 && shown < m_profileList->GetItemCount())
                m_profileList->EnsureVisible(shown);
            m_pendingSelectEvent.reset();
        }
        else if (row >= 0)
        {
            m_shownRow = row;
            SendMessage(MsgProfileMgrSelection, row);
        }
    }
    UpdateButtons();
    UpdateStatusLine();
}

VDwxProfileMgrObj::SelectionMark VDwxProfileMgrObj::ReadSelectionMark() const
{
    SelectionMark mark;
    if (!m_profileList)
        return mark;
    mark.count = m_profileList->GetSelectedItemCount();
    mark.first = m_profileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    mark.focused = m_profileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return mark;
}

wxMenu* VDwxProfileMgrObj::BuildContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    Append(*menu, kOpen, Text("Open..."));
    Append(*menu, kShowFile, Text("Show File..."));
    menu->AppendSeparator();
    if (m_canOpenICCViewer)
    {
        Append(*menu, kICCViewer, Text("dICCViewerButton", "ICC Viewer..."));
        menu->AppendSeparator();
    }
    Append(*menu, kDelete, Text("Delete..."));
    Append(*menu, kDuplicate, Text("Duplicate..."));
    menu->AppendSeparator();
    Append(*menu, kShowSimilar, Text("Show similar"));
    Append(*menu, kShowAll, Text("Show All"));
    if (m_canSetAsReference)
    {
        menu->AppendSeparator();
        Append(*menu, kSetReference, Text("SetProfileAsReference"));
    }
    if (m_canProfileReport || m_canProfileReportRP)
        menu->AppendSeparator();
    if (m_canProfileReport)
    {
        Append(*menu, kReportPdf, ReportText("ProfileReportOption", "PDF"));
        Append(*menu, kReportXml, ReportText("ProfileReportOption", "XML"));
    }
    if (m_canProfileReportRP)
    {
        Append(*menu, kReportRPPdf, ReportText("ProfileReportRPOption", "PDF"));
        Append(*menu, kReportRPXml, ReportText("ProfileReportRPOption", "XML"));
    }
    if (m_canSetAsDLSource || m_canSetAsDLDestination || m_canSetupReprofilerDL)
        menu->AppendSeparator();
    if (m_canSetAsDLSource)
        Append(*menu, kSetDLSource, Text("SetAsDLSrc"));
    if (m_canSetAsDLDestination)
        Append(*menu, kSetDLDestination, Text("SetAsDLDst"));
    if (m_canSetupReprofilerDL)
        Append(*menu, kSetupReprofiler, Text("SetupReprofilerDL"));
    if (m_canSavePreviewProfile || m_canSaveGrayProfile || m_canSmoothProfileLUTs || m_extractMode > 0 ||
        m_multiColorVariants != 0)
        menu->AppendSeparator();
    if (m_canSavePreviewProfile)
        Append(*menu, kSavePreview, Text("SavePreviewProfile"));
    if (m_canSaveGrayProfile)
        Append(*menu, kSaveGray, Text("SaveGrayProfile"));
    if (m_canSmoothProfileLUTs)
        Append(*menu, kSmooth, Text("SmoothProfileLUTs"));
    static const char* const kExtractKeys[] = {"PMExtractSrcProfile", "PMExtractDstProfile",
                                               "PMExtractSrcAndDstProfile"};
    if (m_extractMode >= 1 && m_extractMode <= 3)
        Append(*menu, kExtract, Text(kExtractKeys[m_extractMode - 1]));
    if (m_multiColorVariants != 0)
    {
        auto variants = std::make_unique<wxMenu>();
        if (m_multiColorVariants > 1)
        {
            Append(*variants, kVariantAll, Text("SaveMCProfileVariantAllOption", "All"));
            variants->AppendSeparator();
        }
        if (m_multiColorVariants & 1)
            Append(*variants, kVariant3, Text("SaveMCProfileVariant3CLROption", "3CLR"));
        if (m_multiColorVariants & 2)
            Append(*variants, kVariant4, Text("SaveMCProfileVariant4CLROption", "4CLR"));
        if (m_multiColorVariants & 4)
            Append(*variants, kVariantX, Text("SaveMCProfileVariantCMYKXOption", "CMYK+"));
        menu->AppendSubMenu(variants.release(), ToWxString(Text("SaveMCProfileVariants")));
    }
    if (m_canCalcACVCurve || m_canCalcXMLCurve)
        menu->AppendSeparator();
    if (m_canCalcACVCurve)
        Append(*menu, kCalcACV, Text("CMCalcACVCurve"));
    if (m_canCalcXMLCurve)
        Append(*menu, kCalcXML, Text("CMCalcXMLCurve"));
    return menu.release();
}

void VDwxProfileMgrObj::ShowContextMenu(const wxPoint& at)
{
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    VDwxShowPopupMenuAt(m_profileList, *menu, at);
}

void VDwxProfileMgrObj::SendForRows(bool firstOnly,
                                    const std::function<VDCommMessage(long row, const VDString& name)>& make)
{
    if (!m_profileList)
        return;
    // The rows are read first: a message may change the list while it is handled.
    std::vector<std::pair<long, VDString>> rows;
    long i = -1;
    while ((i = m_profileList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0)
    {
        rows.emplace_back(i, FromWxString(m_profileList->GetItemText(i)));
        if (firstOnly)
            break;
    }
    for (const auto& [row, name] : rows)
        SendToApp(make(row, name));
}

void VDwxProfileMgrObj::SendSelectionAfterQuestion(int32_t code, const char* questionKey,
                                                   const char* question, const char* captionKey,
                                                   const char* caption)
{
    int count = 0;
    const VDString list = GetSelectionList(count);
    if (count == 0)
        return;
    if (count > 1)
    {
        VDString text = Text(questionKey, question);
        text = text.ReplaceAll("%1", VDString::Format("%d", count));
        if (VDwxMessageBox(nullptr, text, Text(captionKey, caption), wxYES_NO | wxICON_QUESTION) != wxID_YES)
            return;
    }
    SendMessage(code, 0, list);
}

bool VDwxProfileMgrObj::HandleListCommand(int id)
{
    switch (id)
    {
    case OpenButton:
        id = kOpen;
        break;
    case RevealButton:
        id = kShowFile;
        break;
    case DeleteButton:
        id = kDelete;
        break;
    case ReferenceButton:
        id = kSetReference;
        break;
    default:
        if (id < kOpen || id > kVariantX)
            return false;
        break;
    }

    const int64_t own = GetId();
    // Each selected row (false) or the first one (true), with Value = the row's position.
    auto rows = [this](bool firstOnly, int32_t code, int64_t value2 = 0)
    {
        SendForRows(firstOnly, [this, code, value2](long row, const VDString&)
                    { return VDCommMessage(code, GetId(), row, VDString(), value2); });
    };
    auto report = [this, own](int32_t code, int64_t format)
    {
        SendForRows(false, [own, code, format](long row, const VDString& name)
                    { return VDCommMessage(code, own, row, VDFileSpec(name).GetBaseName(), format); });
    };
    // The device-link workflow's codes go to every endpoint, with the row's name as a path.
    auto toAll = [this](int32_t code, int64_t value)
    {
        SendForRows(true, [code, value](long, const VDString& name)
                    { return VDCommMessage(code, 0, value, VDFileSpec(name).GetPath(), 0); });
    };

    switch (id)
    {
    case kOpen:
        rows(false, MsgProfileMgrSelection, 1);
        break;
    case kShowFile:
        rows(true, MsgProfileMgrSelection, 2);
        break;
    case kDelete:
        SendSelectionAfterQuestion(MsgProfileMgrDelete, "ProfileMgrDelete",
                                   "Do you really want to move %1 profiles into the trash?",
                                   "ProfileMgrDeleteDialogCaption", "Delete selected files");
        break;
    case kDuplicate:
        // The copy made last is shown then: the profile shown is left.
        if (!MayLeaveProfile())
            break;
        SendSelectionAfterQuestion(MsgProfileMgrDuplicate, "ProfileMgrDuplicate",
                                   "Do you really want to duplicate %1 profiles?",
                                   "ProfileMgrDuplicateDialogCaption", "Duplicate selected files");
        break;
    case kShowSimilar:
        rows(true, MsgProfileMgrShowSimilar);
        break;
    case kShowAll:
        SendMessage(MsgProfileMgrShowSimilar, -1);
        break;
    case kReportPdf:
        report(MsgProfileMgrReport, kPdfReport);
        break;
    case kReportXml:
        report(MsgProfileMgrReport, kXmlReport);
        break;
    case kSavePreview:
        rows(false, MsgProfileMgrSavePreviewProfile);
        break;
    case kSaveGray:
        rows(false, MsgProfileMgrSaveGrayProfile);
        break;
    case kSetReference:
        rows(true, MsgProfileMgrReferenceProfile);
        break;
    case kICCViewer:
    {
        int count = 0;
        const VDString list = GetSelectionList(count);
        if (count > 0)
            SendMessage(MsgICCViewOpen, 0, list);
        break;
    }
    case kSmooth:
        rows(true, MsgProfileMgrSmoothTables);
        break;
    case kReportRPPdf:
        report(MsgProfileMgrReferenceReport, kPdfReport);
        break;
    case kReportRPXml:
        report(MsgProfileMgrReferenceReport, kXmlReport);
        break;
    case kSetDLSource:
        toAll(MsgSourceProfile, -1);
        break;
    case kSetDLDestination:
        toAll(MsgDestinationProfile, -1);
        break;
    case kSetupReprofiler:
        toAll(MsgProfileMgrToDeviceLink, 0);
        break;
    case kCalcACV:
        rows(true, MsgProfileMgrCalculateAcvCurve);
        break;
    case kCalcXML:
        rows(true, MsgProfileMgrCalculateXmlCurve);
        break;
    case kExtract:
        rows(true, MsgProfileMgrExtract);
        break;
    case kVariantAll:
        rows(false, MsgProfileMgrMultiColorVariants, 7);
        break;
    case kVariant3:
        rows(false, MsgProfileMgrMultiColorVariants, 1);
        break;
    case kVariant4:
        rows(false, MsgProfileMgrMultiColorVariants, 2);
        break;
    case kVariantX:
        rows(false, MsgProfileMgrMultiColorVariants, 4);
        break;
    default:
        break;
    }
    return true;
}
