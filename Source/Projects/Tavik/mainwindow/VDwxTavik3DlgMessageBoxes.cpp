// The library's message-box requests: a box, an information line on the sender's page, or a
// notice in the status line.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <wx/sizer.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_ELIds.h"
#include "layouts/VDwxTavik_wdr_LINIds.h"
#include "pages/VDwxStatusLine.h"
#include "shell/VDwxUIRequest.h"

namespace
{
bool InRange(int page, int first, int last)
{
    return page >= first && page <= last;
}

VDString Text(const char* key, const char* defaultText = nullptr)
{
    return VDLanguage::Get()->GetText(key, defaultText ? defaultText : key);
}

const char* const kDeleteInfoMarker = "%DELETE_DEVICELINK_INFO%";
} // namespace

void VDwxTavik3Dlg::HandleMessageBox(const VDCommMessage& message)
{
    const int value = message.GetValueInt();
    const int value2 = message.GetValue2();
    const VDString& text = message.Text;
    const int page = GetCurrentPage();

    const struct
    {
        int value;
        const char* caption;
        long style;
    } boxes[] = {{-1002, "Error", wxICON_ERROR}, {-1001, "Warning", wxICON_WARNING}, {-1000, "Information", wxICON_INFORMATION}};
    for (const auto& box : boxes)
    {
        if (box.value == value)
        {
            VDwxMessageBox(this, text, Text(box.caption), box.style);
            return;
        }
    }
    if (value2 == MsgDisplayText && (page == 3 || page == 6 || page == 11 || page == 14))
    {
        AddNotification(text, NotificationLevel::Alert, kBusyPriority);
        return;
    }
    const int64_t target = message.TargetId;
    if (target == 0)
    {
        AddNotification(message);
        return;
    }

    // The two workflows with an information line of their own beside their profiles.
    auto infoLine = [&](int textId, int iconId, bool withPreview) {
        if (text == Text("DLInfoTextReprofilerDLCombi") || text == Text("DLInfoTextIncompleteProfileSelection"))
            SetInfoTextWithIcon(this, textId, iconId, text, VDString(), value, -1);
        else if (text == kDeleteInfoMarker)
            SetInfoTextWithIcon(this, textId, iconId, VDString(), VDString(), -1, -1);
        else if (withPreview && value2 == MsgProfileParam33)
        {
            if (value == NotificationLevel::Alert)
                SetPageAlertText(text, value);
            else
                SetPageInfoText(text, value);
        }
        else
            AddNotification(message);
    };

    const bool hiddenError = value == NotificationLevel::Error;
    if (target == workflowObjects[DeviceLink])
    {
        if (InRange(page, 1, 3))
            infoLine(DLProfilesIds::InfoText, DLProfilesIds::InfoIcon, true);
        else if (page == 20)
        {
            if (text == Text("AlertNoDstProfileFound", "No matching destination profile found!") ||
                text == Text("AlertNoSrcProfileFound", "No matching source profile found!"))
                AddNotification(text, value, value2);
            else if (hiddenError)
                AddNotification(message);
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[SaveInk])
    {
        if (InRange(page, 12, 14))
        {
            if (value2 == MsgSaveInkParam3)
                SetPageInfoText(text, value);
            else
                AddNotification(message);
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[EditLink])
    {
        if (InRange(page, 4, 6))
            infoLine(ELSettingsIds::InfoText, ELSettingsIds::InfoIcon, false);
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[PrinterProfile])
    {
        if (InRange(page, 7, 11))
        {
            if (value2 == MsgProfileParam33)
            {
                if (value == NotificationLevel::Alert)
                    SetPageAlertText(text, value);
                else
                    SetPageInfoText(text, value);
            }
            else
                AddNotification(text, value, value2);
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[Linearization])
    {
        if (InRange(page, 16, 18))
        {
            if (value2 == MsgLinearizeGraph)
                SetInfoTextWithIcon(this, LINSettingsIds::InfoText, LINSettingsIds::InfoIcon, text, VDString(), value,
                                    360);
            else
                AddNotification(text, value, value2);
            if (WindowHoldsSizer(this, LINSettingsCurvesSizer))
                LINSettingsCurvesSizer->Layout();
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (updater.GetId() != 0 && target == updater.GetId())
    {
        if (page == 21)
            AddNotification(text, value, value2);
        else if (hiddenError)
            AddNotification(message);
    }
    else
        AddNotification(message);
}
