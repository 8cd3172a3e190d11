// What the library says about the profile shown and what it offers: the command states, the
// header fields of the General tab, the texts of the Workflow and Notes tabs; and the user's edits
// of those tabs, with the pop-up menus of their "Select..." and "Import..." buttons.
#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxProfileMgr_wdrIds.h"
#include "profilemgr/VDwxProfileMgrObj.h"
#include "profilemgr/VDwxProfileMgrObjInternal.h"
#include "shell/VDwxPrompts.h"
#include "shell/VDwxUIRequest.h"

using namespace ProfileMgrIds;
using namespace profile_mgr;

namespace
{
// ControlAccessor::SetString's middle ellipsis.
const int kEllipsisMiddle = 2;

// The header list's lines: the library's field number, its fixed English name and its line.
struct HeaderField
{
    int field;
    const char* name;
};
// The position in this array is the row in the header list, independent of the field number: field
// 4 stands at index 1 and so fills row 1. Inserting or moving an entry shifts the rows of those
// after it.
const HeaderField kHeaderFields[] = {
    {1, "Size"},
    {4, "Device Class"},
    {5, "Color Space"},
    {6, "PCS"},
    {7, "Creation Date"},
    {3, "Version"},
    {14, "Rendering Intent"},
    {16, "Creator"},
    {9, "Platform"},
    {10, "Flags"},
    {11, "Manufacturer"},
    {12, "Model"},
    {13, "Attributes"},
    {15, "Illuminant"},
    {2, "CMM"},
    {17, "ID"},
};

// The Workflow tab's fields that the library fills, by code.
struct ShownText
{
    int32_t code;
    int field;
};
// HandleInfoMessage searches this table before its switch, so a code listed here never reaches a
// case there. The reference profile is left to the switch because it also sets a check box.
const ShownText kShownTexts[] = {
    {MsgProfileMgrWorkflowSource, SourceText},
    {MsgProfileMgrWorkflowDestination, DestinationText},
    {MsgProfileMgrOutputConditionId, ConditionIdText},
    {MsgProfileMgrOutputCondition, ConditionText},
    {MsgProfileMgrRegistryName, RegistryText},
    {MsgProfileMgrWorkflowInfo, InfoText},
    {MsgProfileMgrNotes, NotesText},
};

// The user's text fields and the code each sends with its text (Value as given).
struct EditedText
{
    int field;
    int32_t code;
    int64_t value;
};
// The values 18 and 19 are the numbers SetHeaderField takes for the same two fields coming back.
// For source and destination, -1 marks the text itself as the answer, where RunProfilePopup sends
// an index from 0 up for a listed choice.
const EditedText kEditedTexts[] = {
    {DescriptionText, MsgProfileMgrHeaderField, 18},
    {CopyrightText, MsgProfileMgrHeaderField, 19},
    {SourceText, MsgProfileMgrWorkflowSource, -1},
    {DestinationText, MsgProfileMgrWorkflowDestination, -1},
    {ConditionIdText, MsgProfileMgrOutputConditionId, 0},
    {ConditionText, MsgProfileMgrOutputCondition, 0},
    {InfoText, MsgProfileMgrWorkflowInfo, 0},
    {RegistryText, MsgProfileMgrRegistryName, 0},
    {NotesText, MsgProfileMgrNotes, -1},
};
} // namespace

// Value names the command whose state is reported, and Value2 carries a detail for some of them. A
// state goes straight to the controls, into a member, or both. Text other than exactly "1", empty
// text included, counts as unavailable.
void VDwxProfileMgrObj::HandleCommandState(const VDCommMessage& message)
{
    const bool available = message.Text == "1";
    const int64_t command = message.Value;
    // Each id is used only with the class it has on this page.
    auto enable = [this, available](std::initializer_list<int> ids)
    {
        for (int id : ids)
        {
            // These six ids are reached as text controls and every other id as a button. An id of
            // a third class passed to this lambda would need a branch of its own.
            if (id == SourceText || id == DestinationText || id == ConditionIdText || id == ConditionText ||
                id == RegistryText || id == InfoText)
                PageControl<wxTextCtrl>(m_page, id).Enable(available);
            else
                PageControl<wxButton>(m_page, id).Enable(available);
        }
    };
    switch (command)
    {
    case MsgProfileMgrCommand:
        // The library offers saving only while there is something to save, so this state doubles
        // as the mark of unsaved changes that MayLeaveProfile reads before and after its question.
        m_unsavedChanges = available;
        enable({SaveButton});
        break;
    case MsgSourceProfile:
        m_canSetAsDLSource = available;
        break;
    case MsgDestinationProfile:
        m_canSetAsDLDestination = available;
        break;
    case MsgICCViewOpen:
        m_canOpenICCViewer = available;
        break;
    case MsgProfileMgrCreateColorantTable:
        // Value2 tells which of the two tables is meant, so one command code serves two buttons,
        // and a message changes only the button of its own table.
        enable({IsOutputTable(message.Value2) ? CreateOutputTableButton : CreateTableButton});
        break;
    case MsgProfileMgrLoadColorantTable:
        enable({IsOutputTable(message.Value2) ? LoadOutputTableButton : LoadTableButton});
        break;
    case MsgProfileMgrWorkflowSource:
        enable({SourceText, SourceButton});
        break;
    case MsgProfileMgrWorkflowDestination:
        enable({DestinationText, DestinationButton});
        break;
    case MsgProfileMgrOutputConditionId:
        enable({ConditionIdText});
        break;
    case MsgProfileMgrOutputCondition:
        enable({ConditionText});
        break;
    case MsgProfileMgrRegistryName:
        enable({RegistryText});
        break;
    case MsgProfileMgrWorkflowInfo:
        enable({InfoText});
        break;
    case MsgProfileMgrWorkflowImport:
        enable({ImportButton});
        break;
    case MsgProfileMgrReport:
        m_canProfileReport = available;
        break;
    case MsgProfileMgrSavePreviewProfile:
        m_canSavePreviewProfile = available;
        break;
    case MsgProfileMgrReferenceProfile:
        m_canSetAsReference = available;
        enable({ReferenceButton});
        break;
    case MsgProfileMgrCalculateAcvCurve:
        m_canCalcACVCurve = available;
        break;
    case MsgProfileMgrCalculateXmlCurve:
        m_canCalcXMLCurve = available;
        break;
    case MsgProfileMgrExtract:
        m_extractMode = ClampToInt(message.Value2);
        break;
    case MsgProfileMgrMultiColorVariants:
        // An unavailable command stores 0 whatever Value2 holds, so the number alone tells whether
        // there are variants.
        m_multiColorVariants = available ? ClampToInt(message.Value2) : 0;
        break;
    case MsgProfileMgrToDeviceLink:
        m_canSetupReprofilerDL = available;
        break;
    case MsgProfileMgrReferenceReport:
        m_canProfileReportRP = available;
        break;
    case MsgGamutComparison:
        enable({CompareButton});
        break;
    case MsgProfileMgrSaveGrayProfile:
        m_canSaveGrayProfile = available;
        break;
    case MsgProfileMgrSmoothTables:
        m_canSmoothProfileLUTs = available;
        break;
    default:
        break;
    }
}

// Returns true once the code is one of those handled here, even if the message changed nothing,
// such as a choice beyond the limit; false leaves the message to the caller.
bool VDwxProfileMgrObj::HandleInfoMessage(const VDCommMessage& message)
{
    for (const ShownText& shown : kShownTexts)
    {
        if (shown.code == message.Code)
        {
            ControlAccessor(m_page, shown.field).SetTranslatedLabel(message.Text, VDString());
            return true;
        }
    }
    switch (message.Code)
    {
    case MsgProfileMgrHeaderField:
        SetHeaderField(message.Value, message.Text);
        return true;
    case MsgProfileMgrSourceChoices:
    case MsgProfileMgrDestinationChoices:
    case MsgProfileMgrImportChoices:
    {
        // The reference makes the lines below change the member list itself. The order of arrival
        // must be kept, since RunProfilePopup later answers with the index of an entry in this
        // list.
        VDStringArray& choices = message.Code == MsgProfileMgrSourceChoices ? m_sourceProfileChoices
                                 : message.Code == MsgProfileMgrDestinationChoices
                                     ? m_destinationProfileChoices
                                     : m_importChoices;
        // A Value of -1 empties the list, and any other Value appends Text as one entry. Once
        // kMaxSources entries are held, further ones are dropped, which leaves the indexes of the
        // kept ones as they are.
        if (message.Value == -1)
            choices.Clear();
        else if (choices.GetCount() < kMaxSources)
            choices.InsertAt(choices.GetCount(), message.Text);
        return true;
    }
    case MsgProfileMgrReferenceProfile:
        ControlAccessor(m_page, ReferenceText).SetTranslatedLabel(message.Text, VDString());
        PageControl<wxCheckBox>(m_page, ReferenceCheck).SetBool(message.Value != 0);
        return true;
    default:
        return false;
    }
}

void VDwxProfileMgrObj::SetHeaderField(int64_t field, const VDString& value)
{
    // Fields found in the table become rows of the header list. The numbers 18 to 20 have controls
    // of their own further down, and an unknown number is ignored.
    for (size_t row = 0; row < sizeof kHeaderFields / sizeof kHeaderFields[0]; ++row)
    {
        if (kHeaderFields[row].field == field)
        {
            SetHeaderRow(int(row), kHeaderFields[row].name, value);
            return;
        }
    }
    if (field == 18)
        ControlAccessor(m_page, DescriptionText).SetTranslatedLabel(value, VDString());
    else if (field == 19)
        ControlAccessor(m_page, CopyrightText).SetTranslatedLabel(value, VDString());
    else if (field == 20)
    {
        // The full path is kept because the control gets a shortened one: UpdateLayout shortens it
        // afresh for a new width, and MayLeaveProfile takes the file name from it.
        m_profilePath = value;
        ControlAccessor(m_page, PathText).SetString(m_profilePath, kEllipsisMiddle);
        m_page->Layout();
    }
}

void VDwxProfileMgrObj::SetHeaderRow(int row, const VDString& name, const VDString& value)
{
    if (!m_headerList || row < 0)
        return;
    // Fields may arrive in any order, so missing rows before the wanted one are added blank. With
    // an empty list and row 3, this adds rows 0, 1 and 2, and the insertion below adds row 3; a
    // later field 4 then finds row 1 and only replaces its texts.
    for (long n = m_headerList->GetItemCount(); n < row; ++n)
    {
        const long added = m_headerList->InsertItem(n, wxString());
        if (added >= 0)
            m_headerList->SetItemData(added, n);
    }
    if (row < m_headerList->GetItemCount())
        m_headerList->SetItemText(row, ToWxString(name));
    else
    {
        const long added = m_headerList->InsertItem(row, ToWxString(name));
        if (added < 0)
            return;
        m_headerList->SetItemData(added, row);
    }
    if (m_headerList->GetColumnCount() > 1)
        m_headerList->SetItem(row, 1, ToWxString(value));
}

// Returns true when the event came from one of these controls. Text is read from the control, not
// from the event, so the library gets the field's whole current content.
bool VDwxProfileMgrObj::HandleInfoCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    for (const EditedText& edited : kEditedTexts)
    {
        if (edited.field == id)
        {
            SendMessage(edited.code, edited.value, PageControl<wxTextCtrl>(m_page, id).GetString());
            return true;
        }
    }
    switch (id)
    {
    case ReferenceCheck:
        // The tick travels as a negative value, -1 for set and -2 for cleared.
        SendMessage(MsgProfileMgrReferenceProfile, PageControl<wxCheckBox>(m_page, id).GetBool() ? -1 : -2);
        return true;
    case SaveButton:
        SendMessage(MsgProfileMgrCommand);
        return true;
    case SourceButton:
    case DestinationButton:
    case ImportButton:
        RunProfilePopup(id);
        return true;
    default:
        return false;
    }
}

// True means the caller may go on: there is no page, nothing is unsaved, the user declined to
// save, or the save went through. Cancel, or a save that leaves changes behind, gives false and
// the profile should stay shown.
bool VDwxProfileMgrObj::MayLeaveProfile()
{
    if (!m_page || !m_unsavedChanges)
        return true;
    // Asked already: the open question decides.
    if (m_askingToLeave)
        return false;
    VDLanguage* language = VDLanguage::Get();
    const std::string path = m_profilePath.c_str();
    // Only the part after the last slash is shown in the question: "/profiles/press/a.icc" gives
    // "a.icc". A path without a slash is used whole.
    const size_t slash = path.rfind('/');
    const VDString name(slash == std::string::npos ? path.c_str() : path.substr(slash + 1).c_str());
    const VDString question =
        language
            ->GetText("ProfileMgrUnsavedChanges",
                      "The changes to the profile %1 are not saved. Save them into the profile now?", true)
            .ReplaceAll("%1", name);
    // Over the main window: the question may come while another page is shown.
    struct Asking
    {
        bool& flag;
        explicit Asking(bool& f) : flag(f) { flag = true; }
        // The destructor clears the flag however the block is left, also by an exception; a flag
        // left set would refuse every later attempt to leave a changed profile.
        ~Asking() { flag = false; }
    };
    int answer = wxID_CANCEL;
    {
        // The flag is set only while the box is open. The message box runs its own event loop, so
        // another attempt to leave can arrive meanwhile and must not open a second question.
        const Asking asking(m_askingToLeave);
        answer = VDwxMessageBox(wxGetTopLevelParent(m_page), question,
                                language->GetText("ProfileMgrUnsavedChangesCaption", "Unsaved changes", true),
                                wxYES_NO | wxCANCEL | wxICON_QUESTION);
    }
    if (answer == wxID_NO)
        return true;
    if (answer != wxID_YES)
        return false;
    // The library writes the profile during the call and then no longer offers "Save...";
    // a save that failed leaves it offered.
    SendMessage(MsgProfileMgrCommand);
    // The member is read anew here, since HandleCommandState may have changed it during the call
    // above.
    return !m_unsavedChanges;
}

// Shows the menu of one button and sends the result: a listed choice goes out as its index with
// empty text, a file picked in the dialog as -1 with its path. Dismissing the menu or the dialog
// sends nothing.
void VDwxProfileMgrObj::RunProfilePopup(int button)
{
    struct Popup
    {
        int button;
        const VDStringArray* choices;
        const char* firstEntry;
        const char* title;
        const char* wildcard;
        int field; // 0: none
        int32_t code;
    };
    // The table is built on each call because its entries point at this object's own choice lists.
    const Popup popups[] = {
        {SourceButton, &m_sourceProfileChoices, "Other profile...", "Select source profile",
         "ICC Profiles (*.icc)|*.icc", SourceText, MsgProfileMgrWorkflowSource},
        {DestinationButton, &m_destinationProfileChoices, "Other profile...", "Select destination profile",
         "ICC Profiles (*.icc)|*.icc", DestinationText, MsgProfileMgrWorkflowDestination},
        {ImportButton, &m_importChoices, "Other file...", "Select file",
         "ICC Profiles and PDF Files|*.icc;*.pdf|ICC Profiles (*.icc)|*.icc|PDF Files (*.pdf)|*.pdf", 0,
         MsgProfileMgrWorkflowImport},
    };
    const Popup* popup = nullptr;
    for (const Popup& p : popups)
    {
        if (p.button == button)
            popup = &p;
    }
    if (!popup)
        return;
    // The entry that opens the file dialog has the index just past the listed choices. With three
    // choices, 0 to 2 pick one of them, 3 asks for a file, and any other result ends the method.
    const int count = std::min(popup->choices->GetCount(), kMaxSources);
    const int choice = ShowSourceMenu(*popup->choices, popup->firstEntry);
    if (choice < 0 || choice > count)
        return;
    VDString text;
    int64_t value = choice;
    if (choice == count)
    {
        VDLanguage* language = VDLanguage::Get();
        VDwxOpenFileQuestion question;
        question.parent = m_page;
        // The English text serves both as the key of the translation and as the fallback.
        question.title = ToWxString(language->GetText(popup->title, popup->title, true));
        question.wildcard = ToWxString(language->GetText(popup->wildcard, popup->wildcard, true));
        wxString path;
        if (!VDwxAskOpenFile(question, path))
            return;
        text = FromWxString(path);
        value = -1;
    }
    // The field's own text event (outside any broadcast) tells the library the new text first.
    if (popup->field != 0)
        PageControl<wxTextCtrl>(m_page, popup->field)
            .SetString(value == -1 ? text : popup->choices->GetAt(choice));
    // Picking entry 1 of the source menu thus sends two messages: -1 with the entry's text by way
    // of HandleInfoCommand, then 1 with empty text from here. In the other order the typed text
    // would come last and override the choice. An import has no field and sends only this one.
    SendMessage(popup->code, value, text);
}
