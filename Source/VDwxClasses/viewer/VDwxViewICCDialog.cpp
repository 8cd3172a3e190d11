// The ICC profile viewer window.
#include "viewer/VDwxViewICCDialog.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "VDMessageCodes.h"
#include "controls/VDwxGuardedCall.h"
#include "controls/VDwxUtilities.h"
#include "layout/VDwxBook.h"
#include "layouts/VDwxViewICC_wdr.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxDialogUtilities.h"
#include "viewer/VDwxViewICCPanels.h"

using namespace ViewICCIds;

namespace
{
constexpr long kViewerStyle =
    wxSYSTEM_MENU | wxCAPTION | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER;
// Menu commands that go to the library.
constexpr int kFirstCommand = 1;
constexpr int kLastCommand = 11999;

wxString AskSignature(wxWindow* parent)
{
    wxTextEntryDialog dialog(parent, "Enter Signature:", "Tag Signature", wxEmptyString,
                             wxOK | wxCANCEL | wxCENTRE);
    dialog.CentreOnParent();
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

// The tag rows the viewer opens with room for, below the header row.
constexpr int kOpenTagRows = 8;
// The room the viewer opens with for the tag's page below the list.
constexpr int kOpenPageHeight = 200;

// The height of one row of the tag list in its font, with the list's padding above and below
// the text, a little more than it takes so that a row's border fits too.
int TagRowHeight(wxListCtrl* tags)
{
    return tags->GetCharHeight() + 8;
}

VDwxViewICCDialog::SignaturePrompt& CurrentPrompt()
{
    static VDwxViewICCDialog::SignaturePrompt prompt = AskSignature;
    return prompt;
}
} // namespace

VDwxViewICCDialog::VDwxViewICCDialog(wxWindow* parent, int64_t commId)
    : VDwxFrame(commId, parent, wxID_ANY, "Text", wxDefaultPosition, wxDefaultSize, kViewerStyle, "frame")
{
    ViewICCDialogFunc(this, true, true);
    Book = dynamic_cast<VDwxBook*>(FindWindow(PageBook));
    // The layout's placeholder page goes: the library's pages take its place.
    if (Book && Book->GetPageCount() > 0)
        Book->DeletePage(0);
    if (wxSplitterWindow* splitter = dynamic_cast<wxSplitterWindow*>(FindWindow(Splitter)))
    {
        splitter->SetSashGravity(0.4);
        GrowForTagRows(splitter);
    }
    const wxColour dialogColour = wxDialog::GetClassDefaultAttributes().colBg;
    if (dialogColour.IsOk() && dialogColour != GetBackgroundColour())
    {
        SetBackgroundColour(dialogColour);
        Refresh();
    }
    // Filled later by the library's menu messages.
    SetMenuBar(new wxMenuBar());
    VDwxApp::AttachFileDropTarget(this, MsgOpenFile, commId, 0, 0);

    Bind(wxEVT_TEXT, &VDwxViewICCDialog::OnControl, this);
    Bind(wxEVT_BUTTON, &VDwxViewICCDialog::OnControl, this);
    Bind(wxEVT_CHOICE, &VDwxViewICCDialog::OnControl, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &VDwxViewICCDialog::OnTagSelected, this, TagList);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &VDwxViewICCDialog::OnTagActivated, this, TagList);

    SetName("ViewICCDlg");
    RestoreGeometry("ViewICCDlg");
}

VDwxViewICCDialog::~VDwxViewICCDialog() = default;

void VDwxViewICCDialog::GrowForTagRows(wxSplitterWindow* splitter)
{
    wxListCtrl* tags = GetTagList();
    wxWindow* top = splitter->GetWindow1();
    wxWindow* bottom = splitter->GetWindow2();
    wxSizer* sizer = GetSizer();
    if (!tags || !top || !bottom || !sizer)
        return;
    // The fitted layout leaves the list room for a row or two. The window opens taller by what
    // the header row and the first tags lack, the page below keeping room of its own; the user
    // may still make it smaller, down to the layout's size.
    const wxSize fitted = sizer->ComputeFittingClientSize(this);
    const int fittedSplitter = splitter->GetBestSize().y;
    tags->SetMinSize(wxSize(-1, 2 * tags->GetCharHeight() + (kOpenTagRows + 1) * TagRowHeight(tags)));
    top->InvalidateBestSize();
    const int topHeight = top->GetBestSize().y;
    tags->SetMinSize(wxDefaultSize);
    top->InvalidateBestSize();
    splitter->InvalidateBestSize();
    const int bottomHeight = std::max(bottom->GetBestSize().y, kOpenPageHeight);
    const int height = fitted.y - fittedSplitter + topHeight + splitter->GetSashSize() + bottomHeight;
    if (height <= GetClientSize().y)
        return;
    SetClientSize(std::max(fitted.x, GetClientSize().x), height);
    splitter->SetSashPosition(topHeight);
}

VDwxViewICCDialog* VDwxViewICCDialog::Open(int64_t commId)
{
    VDwxViewICCDialog* viewer = new VDwxViewICCDialog(nullptr, commId);
    viewer->Show();
    return viewer;
}

VDwxViewICCDialog::SignaturePrompt VDwxViewICCDialog::SetSignaturePrompt(SignaturePrompt prompt)
{
    SignaturePrompt previous = CurrentPrompt();
    CurrentPrompt() = prompt ? prompt : SignaturePrompt(AskSignature);
    return previous;
}

wxListCtrl* VDwxViewICCDialog::GetTagList() const
{
    return dynamic_cast<wxListCtrl*>(FindWindow(TagList));
}

void VDwxViewICCDialog::Send(int32_t code, int64_t value, const VDString& text)
{
    SendToApp(VDCommMessage(code, VDCommObject::GetId(), value, text, 0));
}

void VDwxViewICCDialog::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgViewerMenu:
        if (message.Value != MsgICCViewHeaderPage && message.Value >= kFirstCommand &&
            message.Value <= kLastCommand)
        {
            try
            {
                AppendMenuItemByPath(GetMenuBar(), int(message.Value), message.Text, -1, VDString());
            }
            catch (const VDError&)
            {
                // A path without a menu name ("/Item") names no menu: the error has logged
                // itself, and the other endpoints still get the message.
            }
        }
        break;
    case MsgICCViewTagRow:
        AddTagRow(message.Text);
        break;
    case MsgICCViewNewTextPage:
        AddPage(new wxVDViewICCTextDumpPanel(Book, message.Value));
        break;
    case MsgICCViewNewHexPage:
        AddPage(new wxVDViewICCHexDumpPanel(Book, message.Value));
        break;
    case MsgICCViewHeaderPage:
        AddPage(new wxVDViewICCHeaderPanel(Book, message.Value));
        break;
    case MsgICCViewNewCurvePage:
    case MsgICCViewNewCurvePage2:
        AddPage(new wxVDViewICCGraphPanel(Book, message.Value));
        break;
    case MsgICCViewShowPage:
        ShowPage(message.Value);
        break;
    case MsgICCViewChoiceItem:
        if (wxChoice* choice = dynamic_cast<wxChoice*>(FindWindow(ViewChoice)))
        {
            if (message.Text.IsEmpty())
                choice->Clear();
            else
                choice->Append(ToWxString(message.Text));
        }
        break;
    case MsgICCViewChoiceSelect:
        if (wxChoice* choice = dynamic_cast<wxChoice*>(FindWindow(ViewChoice)))
        {
            if (message.Value >= -1 && message.Value < int64_t(choice->GetCount()))
                choice->SetSelection(int(message.Value));
        }
        break;
    case MsgICCViewSelectedRows:
        AnswerSelectedRows(message.Value);
        break;
    case MsgICCViewInfoText:
        if (wxTextCtrl* info = dynamic_cast<wxTextCtrl*>(FindWindow(InfoLine)))
            info->ChangeValue(ToWxString(message.Text));
        break;
    default:
        VDwxFrame::HandleMessage(message);
        break;
    }
}

void VDwxViewICCDialog::AddTagRow(const VDString& text)
{
    wxListCtrl* list = GetTagList();
    if (!list)
        return;
    if (text.IsEmpty())
    {
        list->DeleteAllItems();
        return;
    }
    const int columns = list->GetColumnCount();
    long rows = list->GetItemCount();
    if (rows == 0)
    {
        const long header = list->InsertItem(0, wxEmptyString);
        list->SetItemData(header, 0);
        if (columns > 1)
            list->SetItem(header, 1, "header");
        rows = 1;
    }
    VDStringArray fields;
    text.Split(fields, '\t');
    long row = -1;
    for (int i = 0; i < fields.GetCount() && i + 1 < columns; ++i)
    {
        if (i == 0)
        {
            row = list->InsertItem(rows, wxString::Format("%2ld", rows));
            list->SetItemData(row, rows);
        }
        list->SetItem(row, i + 1, ToWxString(fields.GetAt(i)));
    }
}

void VDwxViewICCDialog::AddPage(wxVDViewICCPanel* page)
{
    if (!Book)
    {
        page->Destroy();
        return;
    }
    Book->AddPage(page, wxEmptyString, true);
    Book->SetSelection(Book->GetPageCount() - 1);
    Pages.push_back(page);
}

void VDwxViewICCDialog::ShowPage(int64_t commId)
{
    for (size_t i = 0; i < Pages.size(); ++i)
    {
        if (Pages[i]->GetCommId() == commId)
        {
            if (Book && i < Book->GetPageCount())
                Book->SetSelection(i);
            return;
        }
    }
}

void VDwxViewICCDialog::AnswerSelectedRows(int64_t answerTo)
{
    wxListCtrl* list = GetTagList();
    if (!list)
        return;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        // The header row stands for no tag: the walk ends there.
        if (row < 1)
            break;
        SendToApp(VDCommMessage(MsgUIReply, answerTo, int64_t(list->GetItemData(row)) - 1, VDString(), 0));
    }
}

void VDwxViewICCDialog::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() >= kFirstCommand && event.GetId() <= kLastCommand)
        OnMenuCommand(event);
    else
        VDwxFrame::OnMenu(event);
}

void VDwxViewICCDialog::OnMenuCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id < kFirstCommand || id > kLastCommand)
    {
        VDwxFrame::OnMenuCommand(event);
        return;
    }
    VDwxGuardedCall(
        [&]
        {
            if (id == MsgICCViewTagSignature)
            {
                PromptTagSignature();
                Send(MsgIdle, 0);
                return;
            }
            if (id == MsgICCViewHelp)
                RequestHelp("ICC-Profile Window");
            Send(id, 0);
            // The help opens here as the main window's does, or a box on this window says why
            // it cannot: a request the library only records would leave the user without a word.
            if (id == MsgICCViewHelp)
                OpenHelpTopic("ICCViewerHelp", "GeneralHelp", false, this);
        });
}

void VDwxViewICCDialog::OnControl(wxCommandEvent& event)
{
    // The events of every other control end here.
    VDwxGuardedCall(
        [&]
        {
            if (event.GetId() == ViewChoice && event.GetEventType() == wxEVT_CHOICE)
                Send(MsgICCViewChoiceSelect, event.GetSelection());
            else if (event.GetId() == CommitButton && event.GetEventType() == wxEVT_BUTTON)
                Send(MsgICCViewCommit, 0);
        });
}

void VDwxViewICCDialog::OnTagSelected(wxListEvent& event)
{
    VDwxGuardedCall(
        [&]
        {
            const int64_t number = int64_t(event.GetData());
            if (event.GetIndex() < 1 || number < 1)
                Send(MsgICCViewHeaderPage, 0);
            else
                Send(MsgICCViewTagSelected, number - 1);
        });
}

void VDwxViewICCDialog::OnTagActivated(wxListEvent& event)
{
    if (event.GetIndex() >= 1)
        VDwxGuardedCall([&] { PromptTagSignature(); });
}

void VDwxViewICCDialog::PromptTagSignature()
{
    wxListCtrl* list = GetTagList();
    if (!list)
        return;
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 1)
        return;
    const int64_t number = int64_t(list->GetItemData(row));
    if (number < 1)
        return;
    const wxString signature = CurrentPrompt()(this);
    if (!signature.empty())
        Send(MsgICCViewTagSignature, number - 1, FromWxString(signature));
}
