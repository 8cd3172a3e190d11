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
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxStatusLine.h"
#include "shell/VDwxUIRequest.h"

namespace
{
// Looks a key up in the current language. Without a default of its own the key is handed over as
// the default too, so Text("Error") asks for the key "Error" with "Error" to fall back on.
VDString Text(const char* key, const char* defaultText = nullptr)
{
    return VDLanguage::Get()->GetText(key, defaultText ? defaultText : key);
}

// A text equal to this marker empties the information line of the workflow shown. It is compared
// as a whole, so a longer text that merely contains it counts as an ordinary message.
const char* const kDeleteInfoMarker = "%DELETE_DEVICELINK_INFO%";
} // namespace

// A chain of early exits: the three box values first, then display texts on the save pages, then
// messages without a target. What is left is sorted by the target's object and by whether that
// object's page is shown. Past the boxes, value is read as a notification level, and value2 tells
// what the text is about.
void VDwxTavik3Dlg::HandleMessageBox(const VDCommMessage& message)
{
    const int value = message.GetValueInt();
    const int value2 = message.GetValue2();
    const VDString& text = message.Text;
    const int page = GetCurrentPage();
    // The workflow whose page is shown (WorkflowCount for none).
    const Workflow shown = WorkflowOfPage(page);

    // A value of -1001, for example, opens a box with the caption "Warning" in the current
    // language and the warning icon, whatever the target or page. Any value not in the table goes
    // on to the tests below.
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
    // Tested before the target, so on these four pages a display text becomes an alert at busy
    // priority whichever object it names; its own level in value is not used.
    if (value2 == MsgDisplayText && (page == MainPages::DLSave || page == MainPages::ELSave ||
                                     page == MainPages::ICCSave || page == MainPages::SISave))
    {
        AddNotification(text, NotificationLevel::Alert, kBusyPriority);
        return;
    }
    const int64_t target = message.TargetId;
    // This must come before the comparisons with workflowObjects: a workflow that has no object
    // yet holds 0 there and would match a message without a target.
    if (target == 0)
    {
        AddNotification(message);
        return;
    }

    // The two workflows with an information line of their own beside their profiles.
    auto infoLine = [&](int textId, int iconId, bool withPreview) {
        // The two sentences are recognised by their translation, so the sender must use the same
        // language table. The same sentence in another language ends up as a plain notification.
        if (text == Text("DLInfoTextReprofilerDLCombi") || text == Text("DLInfoTextIncompleteProfileSelection"))
            SetInfoTextWithIcon(this, textId, iconId, text, VDString(), value, -1);
        else if (text == kDeleteInfoMarker)
            SetInfoTextWithIcon(this, textId, iconId, VDString(), VDString(), -1, -1);
        else if (withPreview && value2 == MsgProfileBlackPreview)
        {
            if (value == NotificationLevel::Alert)
                SetPageAlertText(text, value);
            else
                SetPageInfoText(text, value);
        }
        else
            AddNotification(message);
    };

    // Errors are the level that gets through from a workflow whose page is not shown; in the
    // workflow branches below, lesser levels are dropped there, apart from the two look-up results
    // on the profile manager's page.
    const bool hiddenError = value == NotificationLevel::Error;
    if (target == workflowObjects[DeviceLink])
    {
        if (shown == DeviceLink)
            infoLine(DLProfilesIds::InfoText, DLProfilesIds::InfoIcon, true);
        else if (page == MainPages::ProfileManager)
        {
            // The manager's page works with the device link object's profiles, so a failed search
            // for a match is told there at any level.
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
        if (shown == SaveInk)
        {
            // Tolerance texts belong to the settings on the page and go to its information line;
            // the rest become notifications.
            if (value2 == MsgSaveInkTolerance)
                SetPageInfoText(text, value);
            else
                AddNotification(message);
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[EditLink])
    {
        if (shown == EditLink)
            infoLine(ELSettingsIds::InfoText, ELSettingsIds::InfoIcon, false);
        else if (hiddenError)
            AddNotification(message);
    }
    else if (target == workflowObjects[PrinterProfile])
    {
        if (shown == PrinterProfile)
        {
            if (value2 == MsgProfileBlackPreview)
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
        if (shown == Linearization)
        {
            if (value2 == MsgLinearizeGraph)
                SetInfoTextWithIcon(this, LINSettingsIds::InfoText, LINSettingsIds::InfoIcon, text,
                                    VDString(), value, 360);
            else
                AddNotification(text, value, value2);
            // The new text can need another size, so the curves are laid out again, but only while
            // this window holds the sizer, since the global pointer alone does not tell that.
            if (WindowHoldsSizer(this, LINSettingsCurvesSizer))
                LINSettingsCurvesSizer->Layout();
        }
        else if (hiddenError)
            AddNotification(message);
    }
    else if (updater.GetId() != 0 && target == updater.GetId())
    {
        // The updater's notices tell how its run went: the run goes on while the user looks at
        // other pages (the Batch page most of all), and its outcome reaches the user there.
        AddNotification(text, value, value2, GetWorkflowName(MainPages::DLUpdater));
    }
    else
        AddNotification(message);
}
