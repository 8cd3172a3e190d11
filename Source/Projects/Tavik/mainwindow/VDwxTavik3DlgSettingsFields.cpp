// The settings fields that pass their value to the library only when the user confirms it:
// Enter, the keypad's Enter, or leaving the field; and the preview book of the printer's
// black generation tab.
#include "mainwindow/VDwxTavik3Dlg.h"

#include <wx/app.h>
#include <wx/bookctrl.h>

#include "VDDebugLog.h"
#include "VDError.h"
#include "controls/ControlAccessor.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "layouts/VDwxTavik_wdr_ICCCMYKIds.h"
#include "layouts/VDwxTavik_wdr_ICCIds.h"
#include "pages/VDwxInkChannels.h"
#include "pages/VDwxWorkflowPageLogic.h"

namespace
{
const int kSettingsFields[] = {DLBlackGenIds::MaxInkField,       DLBlackGenIds::MaxBlackInkField,
                               DLBlackGenIds::MaxBlackField,     DLBlackGenIds::CustomBlackPoint,
                               ICCBlackGenIds::MaxInkField,      ICCBlackGenIds::MaxBlackInkField,
                               ICCBlackGenIds::MaxBlackField,    ICCBlackGenIds::CustomBlackPoint,
                               ICCRGBIds::ViewingConditionField, ICCCMYKGeneralIds::ViewingConditionField};
// Composite controls: their key events are passed on after the commit, and their child
// fields carry the events (which do not propagate to the parent).
bool IsComposite(int id)
{
    return id == DLBlackGenIds::CustomBlackPoint || id == ICCBlackGenIds::CustomBlackPoint;
}

bool IsSettingsField(int id)
{
    for (int field : kSettingsFields)
        if (field == id)
            return true;
    return false;
}

bool IsEnterKey(int keyCode)
{
    return keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
}

void ForEachFocusable(wxWindow* window, const std::function<void(wxWindow*)>& action)
{
    action(window);
    for (wxWindow* child : window->GetChildren())
        ForEachFocusable(child, action);
}
} // namespace

void VDwxTavik3Dlg::UpdateBlackSettings(int controlId)
{
    // Each black generation tab serves its own controls.
    for (Workflow workflow : {DeviceLink, PrinterProfile})
    {
        VDwxInkChannels* ink = PageLogic(workflow).GetInkChannels();
        if (ink && ink->Serves(controlId))
        {
            ink->UpdateBlackSettings(controlId);
            return;
        }
    }
}

void VDwxTavik3Dlg::CommitSettingsField(int fieldId)
{
    // The toolkit sends focus-out while the window is being taken down: nothing is committed
    // from a dying window.
    if (IsBeingDeleted() || closing || (wxTheApp && wxTheApp->IsScheduledForDestruction(this)))
        return;
    // Key and focus handlers are toolkit callbacks: no error passes through them.
    try
    {
        if (fieldId == ICCRGBIds::ViewingConditionField)
            SendIlluminantObserver(ICCRGBIds::ViewingConditionChoice);
        else if (fieldId == ICCCMYKGeneralIds::ViewingConditionField)
            SendIlluminantObserver(ICCCMYKGeneralIds::ViewingConditionChoice);
        else if (IsSettingsField(fieldId))
            UpdateBlackSettings(fieldId);
    }
    catch (const VDError& error)
    {
        VDDebugLog(0, VDString::Format("Settings field %d: %s", fieldId, error.message ? error.message : ""));
    }
    catch (...)
    {
        VDDebugLog(0, VDString::Format("Settings field %d failed", fieldId));
    }
}

void VDwxTavik3Dlg::OnSettingsFieldKey(wxKeyEvent& event)
{
    const int id = event.GetId();
    if (!IsSettingsField(id) || !IsEnterKey(event.GetKeyCode()))
    {
        event.Skip();
        return;
    }
    // The key is committed when it goes down; its character event, where one follows, only
    // takes the same way on.
    // A composite control's key, passed on by its child field, comes again to the windows
    // around it (the toolkit hands an unhandled key to the parent): only the copy of the
    // window that has the focus commits.
    if (event.GetEventType() == wxEVT_KEY_DOWN &&
        (!IsComposite(id) || event.GetEventObject() == wxWindow::FindFocus()))
        CommitSettingsField(id);
    if (IsComposite(id))
        event.Skip();
}

void VDwxTavik3Dlg::OnSettingsFieldFocusLost(wxFocusEvent& event)
{
    if (IsSettingsField(event.GetId()))
        CommitSettingsField(event.GetId());
    event.Skip();
}

void VDwxTavik3Dlg::BindSettingsFields(wxWindow* page)
{
    for (size_t i = 0; i < sizeof(kSettingsFields) / sizeof(kSettingsFields[0]); ++i)
    {
        const int id = kSettingsFields[i];
        wxWindow* field = page->GetId() == id ? page : page->FindWindow(id);
        // A field is bound once: the window completes a page and, later, panels inside it.
        if (!field || (settingsFieldsBound & (1u << i)))
            continue;
        settingsFieldsBound |= 1u << i;
        BindFieldEvents(field);
    }
}

void VDwxTavik3Dlg::BindFieldEvents(wxWindow* field)
{
    if (!field)
        return;
    const int id = field->GetId();
    // Each event is handed on as if the field itself had sent it, so that a child of a
    // composite control commits its parent.
    auto bindOn = [this, id](wxWindow* target)
    {
        const std::shared_ptr<bool> alive = settingsFieldsAlive;
        for (auto type : {wxEVT_KEY_DOWN, wxEVT_CHAR})
            target->Bind(type,
                         [this, id, alive](wxKeyEvent& event)
                         {
                             if (!*alive)
                                 return;
                             event.SetId(id);
                             OnFieldKey(event);
                         });
        target->Bind(wxEVT_KILL_FOCUS,
                     [this, id, alive](wxFocusEvent& event)
                     {
                         if (!*alive)
                         {
                             event.Skip();
                             return;
                         }
                         event.SetId(id);
                         OnFieldKillFocus(event);
                     });
    };
    if (IsComposite(id))
        ForEachFocusable(field,
                         [&](wxWindow* w)
                         {
                             if (w->AcceptsFocus() || w == field)
                                 bindOn(w);
                         });
    else
        bindOn(field);
}

void VDwxTavik3Dlg::SelectSettingsBook(int buttonId)
{
    if (auto* settingsBook = dynamic_cast<wxBookCtrlBase*>(FindWindow(ICCBlackGenIds::ViewBook)))
    {
        const size_t page = buttonId == ICCBlackGenIds::CurvesRadio ? 0 : 1;
        if (page < settingsBook->GetPageCount())
            settingsBook->ChangeSelection(page);
    }
    ControlAccessor(this, buttonId).SetBool(true);
}
