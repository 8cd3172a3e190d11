// The profile manager object: construction, the library's messages and the dispatch of the page's
// commands. The page set-up, the colorant tables and the layout upkeep have files of their own.
#include "profilemgr/VDwxProfileMgrObj.h"

#include <algorithm>
#include <exception>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "VDError.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layout/LayoutBuilder.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "shell/VDwxPrompts.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

VDwxProfileMgrObj::VDwxProfileMgrObj() : VDCommObject(0, true)
{
}

VDwxProfileMgrObj::~VDwxProfileMgrObj() = default;

void VDwxProfileMgrObj::SendMessage(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    SendToApp(VDCommMessage(code, GetId(), value, text, value2));
}

wxSizer* VDwxProfileMgrObj::PageSizer(wxSizer* published) const
{
    return tavik_layout::TakePublishedSizer(m_page, published);
}

void VDwxProfileMgrObj::HandleMessage(const VDCommMessage& message)
{
    // Until the page is set up there is nothing to show: every message is dropped.
    if (!m_page)
        return;
    try
    {
        switch (message.Code)
        {
        case MsgCommandState:
            HandleCommandState(message);
            break;
        case MsgProfileMgrCounts:
            SetProfileCount(message.Value, message.Value2, message.Text);
            break;
        case MsgProfileMgrRows:
            AddProfileRow(message.Text);
            break;
        case MsgProfileMgrSelection:
            SelectProfileRow(message.Value, message.Text);
            break;
        case MsgCloseApp:
            SaveOrRestoreLayout(true);
            break;
        case MsgProfileMgrColorantRows:
        case MsgProfileMgrColorantName:
        case MsgProfileMgrColorantPCS:
        case MsgProfileMgrColorantColor:
        case MsgProfileMgrColorantChoices:
        case MsgProfileMgrOutputColorantChoices:
        case MsgProfileMgrColorantChoiceEntry:
            HandleColorantMessage(message);
            break;
        case MsgRefresh:
            if (GetId() != 0)
                SendMessage(MsgRefresh);
            break;
        default:
            if (!HandleGamutMessage(message) && !HandleFilterMessage(message) && !HandleInfoMessage(message))
                VDCommObject::HandleMessage(message);
            break;
        }
    }
    catch (const VDError&)
    {
        // The error has logged itself; the other endpoints still get the message.
    }
    catch (const std::exception&)
    {
    }
}

void VDwxProfileMgrObj::OnCommand(wxCommandEvent& event)
{
    // Controls that the library's messages change raise events too; those never go back.
    if (!m_page || VDCommBroadcastDepth() > 0)
        return;
    try
    {
        const int id = event.GetId();
        if (id >= PopupFirst && id <= PopupLast)
        {
            // An entry of the pop-up menu being shown: its caller reads the choice.
            m_popupChoice = id - PopupFirst;
            return;
        }
        if (HandleGamutCommand(event) || HandleColorantCommand(event) || HandleListCommand(id) ||
            HandleFilterCommand(event) || HandleInfoCommand(event))
            return;
        // Any other control of the page: its id is the library's command.
        SendMessage(id);
    }
    catch (const VDError&)
    {
    }
    catch (const std::exception&)
    {
    }
}

wxMenu* VDwxProfileMgrObj::BuildSourceMenu(const VDStringArray& sources, const VDString& firstEntry)
{
    const int count = std::min(sources.GetCount(), kMaxSources);
    wxMenu* menu = new wxMenu();
    const VDString first = VDLanguage::Get()->GetText(firstEntry, firstEntry, true);
    menu->Append(PopupFirst + count, ToWxString(first));
    menu->AppendSeparator();
    for (int i = 0; i < count; ++i)
    {
        // A name is shown as it is: no mnemonic from "&", no accelerator from a tab.
        const VDString name = EscapeAmpersands(sources.GetAt(i).ReplaceChar('\t', ' '));
        menu->Append(PopupFirst + i, ToWxString(name));
    }
    return menu;
}

int VDwxProfileMgrObj::ShowSourceMenu(const VDStringArray& sources, const VDString& firstEntry)
{
    std::unique_ptr<wxMenu> menu(BuildSourceMenu(sources, firstEntry));
    m_popupChoice = -1;
    VDwxShowPopupMenu(m_page, *menu);
    return m_popupChoice;
}
