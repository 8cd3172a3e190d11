#include "shell/VDwxUIRequest.h"

#include <memory>

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "VDDebugLog.h"
#include "VDFileAgreement.h"
#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxTreeAndStayOnTop.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxApp.h"
#include "shell/VDwxFileDialogs.h"

namespace
{

VDwxMessageBoxHook gMessageBoxHook;
VDwxModalDialogHook gModalHook;

// Holds the application timer for as long as a request is shown, however the
// showing ends.
class IdleBlock
{
public:
    IdleBlock() { VDwxApp::BlockIdle(); }
    ~IdleBlock() { VDwxApp::UnblockIdle(); }
    IdleBlock(const IdleBlock&) = delete;
    IdleBlock& operator=(const IdleBlock&) = delete;
};

// The owning window must not cover the request's box: its stay-on-top style
// is taken away while the request is shown and given back afterwards.
class StayOnTopPause
{
public:
    explicit StayOnTopPause(wxWindow* parent)
        : Window(parent), WasOnTop(parent && SetStayOnTop(parent, false))
    {
    }
    ~StayOnTopPause()
    {
        if (WasOnTop)
            SetStayOnTop(Window, true);
    }
    StayOnTopPause(const StayOnTopPause&) = delete;
    StayOnTopPause& operator=(const StayOnTopPause&) = delete;

private:
    wxWindow* Window;
    bool WasOnTop;
};

VDString Lookup(const VDString& key)
{
    return VDLanguage::Get()->GetText(key, key, true);
}

// Destroys a request's dialog once its answer has been sent.
struct DialogDeleter
{
    void operator()(wxDialog* dialog) const { delete dialog; }
};
template <class T> using DialogPtr = std::unique_ptr<T, DialogDeleter>;

struct DialogAnswer
{
    int Id = wxID_CANCEL;
    wxArrayString Paths;
    int FilterIndex = 0;
    bool PathsGiven = false;
};

DialogAnswer RunModal(wxDialog& dialog)
{
    DialogAnswer answer;
    if (gModalHook)
    {
        answer.FilterIndex = -1;
        answer.Id = gModalHook(dialog, answer.Paths, answer.FilterIndex);
        answer.PathsGiven = !answer.Paths.IsEmpty();
        return answer;
    }
    answer.Id = dialog.ShowModal();
    return answer;
}

// The path (or paths) and filter that a file dialog reports after OK.
void ReadFileDialog(wxFileDialog& dialog, DialogAnswer& answer, bool multiple)
{
    if (answer.PathsGiven)
    {
        if (answer.FilterIndex < 0)
            answer.FilterIndex = 0;
        return;
    }
    if (multiple)
        dialog.GetPaths(answer.Paths);
    else
        answer.Paths.Add(dialog.GetPath());
    answer.FilterIndex = dialog.GetFilterIndex();
}

// What was at the save dialog's path at the moment the user answered: a free name, or the file
// the user agreed to replace. The dialog closes, and the answer reaches this code, a moment later;
// a file that another program or another copy of this one saved there meanwhile is not the one
// the user agreed to.
struct AnswerMoment
{
    std::string Path;
    VDFileAgreement Agreed;
    bool Taken = false;

    void Take(const std::string& path)
    {
        Path = path;
        Agreed = VDTakeFileAgreement(path.c_str());
        Taken = true;
    }
    // A name found free, without another look at the disk.
    void TakeFree(const std::string& path)
    {
        Path = path;
        Agreed = VDFileAgreement();
        Taken = true;
    }
};

#ifdef __WXGTK__
// The toolkit asks about replacing a file it finds at the name: the user's Replace agrees to the
// file as it is then.
GtkFileChooserConfirmation TakeReplaceMoment(GtkFileChooser* chooser, gpointer data)
{
    if (gchar* name = gtk_file_chooser_get_filename(chooser))
    {
        static_cast<AnswerMoment*>(data)->Take(name);
        g_free(name);
    }
    return GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM;
}

// The dialog's final answer. Where the toolkit asked nothing, it found the name free when it
// looked, which may be a moment before this answer comes: the user chose a free name, whatever
// has landed there since.
void TakeAnswerMoment(GtkDialog* dialog, gint response, gpointer data)
{
    if (response != GTK_RESPONSE_ACCEPT && response != GTK_RESPONSE_OK)
        return;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gchar* name = gtk_file_chooser_get_filename(chooser);
    if (!name)
        return;
    auto* moment = static_cast<AnswerMoment*>(data);
    // Where the user agreed to replace the file, the agreement is already taken.
    if (!moment->Taken || moment->Path != name)
    {
        if (gtk_file_chooser_get_do_overwrite_confirmation(chooser))
            moment->TakeFree(name);
        else
            moment->Take(name);
    }
    g_free(name);
}
#endif

// A name typed without extension gets the chosen filter's. The dialog asked
// about replacing only the name as typed, so replacing a file of the completed
// name is asked here; No goes back to the dialog.
bool ConfirmSavePath(wxWindow* parent, const wxFileDialog& dialog, DialogAnswer& answer, AnswerMoment& moment)
{
    const wxString typed = answer.Paths[0];
    const wxString completed = AddFilterExtension(typed, dialog.GetWildcard(), answer.FilterIndex);
    answer.Paths[0] = completed;
    if (completed == typed)
        return true;
    const std::string path = WxStringToPath(completed).c_str();
    // Found free: the user chose a free name.
    moment.Take(path);
    if (!moment.Agreed.exists)
        return true;
    const VDString question = Lookup("'%1' already exists. Do you want to replace it?")
                                  .ReplaceAll("%1", FromWxString(wxFileName(completed).GetFullName()));
    if (VDwxMessageBox(parent, question, Lookup("Alert"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) != wxID_YES)
        return false;
    // The file as it is when the user agrees.
    moment.Take(path);
    return true;
}

// Whether the path still holds what the user agreed to when answering; if not, the user is told,
// and the dialog comes again.
bool AnswerStillHolds(wxWindow* parent, const wxString& path, const AnswerMoment& moment)
{
    const std::string chosen = WxStringToPath(path).c_str();
    if (!moment.Taken || moment.Path != chosen)
        return true;
    const VDFileAgreement now = VDTakeFileAgreement(chosen.c_str());
    if (now == moment.Agreed)
        return true;
    const VDString text =
        Lookup(moment.Agreed.exists ? "'%1' changed meanwhile, after you agreed to replace it. Choose the name again."
                                    : "'%1' came meanwhile, after its name was chosen as a free one. Choose the "
                                      "name again.")
            .ReplaceAll("%1", FromWxString(wxFileName(path).GetFullName()));
    VDwxMessageBox(parent, text, Lookup("Alert"), wxOK | wxICON_WARNING);
    return false;
}

// The kind of box a request asks for: a message box request (1017) names it in its value.
int32_t RequestKind(const VDCommMessage& request)
{
    if (request.Code == MsgUIMessageBox && request.Value >= MsgUIInfo && request.Value <= MsgUIError)
        return static_cast<int32_t>(request.Value);
    return request.Code;
}

} // namespace

VDString RequestBoxText(const VDCommMessage& request)
{
    const int32_t kind = RequestKind(request);
    if (kind != MsgUIInfo && kind != MsgUIAlert && kind != MsgUIError)
        return VDString();
    VDString text = request.Text;
    if (text.IsEmpty() && request.Value >= 10000 && request.Value <= 19998)
        text = VDString::Format("%d", static_cast<int>(request.Value));
    return (request.Value2 & 1) != 0 ? VDLanguage::Get()->TranslateText(text) : Lookup(text);
}

bool TellRequestOnStandardError(const VDCommMessage& request)
{
    const int32_t kind = RequestKind(request);
    if (kind != MsgUIInfo && kind != MsgUIAlert && kind != MsgUIError)
        return false;
    // One line: a sentence the box would wrap stays whole.
    const VDString text = RequestBoxText(request).ReplaceAll("\r", " ").ReplaceAll("\n", " ");
    if (!text.IsEmpty())
        VDDebugWrite(0, text.c_str());
    return true;
}

int VDwxMessageBox(wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint& position, const VDString& labels)
{
    if (auto* app = dynamic_cast<VDwxApp*>(wxTheApp))
        app->MakeWayForBox();
    if (gMessageBoxHook)
        return gMessageBoxHook(parent, message, caption, style, position, labels);
    return ShowMessageBox(parent, message, caption, style, position, labels);
}

void VDwxSetMessageBoxHook(VDwxMessageBoxHook hook)
{
    gMessageBoxHook = std::move(hook);
}

int VDwxRunFileDialog(wxFileDialog& dialog, wxString& path)
{
    DialogAnswer answer = RunModal(dialog);
    if (answer.Id == wxID_OK)
        path = answer.PathsGiven ? answer.Paths[0] : dialog.GetPath();
    return answer.Id;
}

void VDwxSetModalDialogHook(VDwxModalDialogHook hook)
{
    gModalHook = std::move(hook);
}

bool ShowRequestMessageBox(wxWindow* parent, const VDString& text, int kind, const wxPoint& position,
                           bool translate, bool keyWithArguments)
{
    IdleBlock block;
    VDString message = text;
    if (translate)
        message = keyWithArguments ? VDLanguage::Get()->TranslateText(text) : Lookup(text);

    switch (kind)
    {
    case MsgUIInfo:
    case MsgUIAlert:
    case MsgUIError:
    {
        if (message.IsEmpty())
            return false;
        const char* caption = kind == MsgUIInfo ? "Information" : kind == MsgUIAlert ? "Alert" : "Error";
        const long icon = kind == MsgUIInfo    ? wxICON_INFORMATION
                          : kind == MsgUIAlert ? wxICON_WARNING
                                               : wxICON_ERROR;
        VDwxMessageBox(parent, message, Lookup(caption), wxOK | icon, position);
        return false;
    }
    case MsgUIQuestion:
        return VDwxMessageBox(parent, message, Lookup("Question"), wxYES_NO | wxICON_QUESTION, position) ==
               wxID_YES;
    case MsgUIQuestionVariant + 1:
        return VDwxMessageBox(parent, message, Lookup("Question"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                              position) == wxID_YES;
    case MsgUIQuestionButtons:
        return VDwxMessageBox(parent, message, Lookup("Question"), wxOK | wxCANCEL | wxICON_QUESTION,
                              position) == wxID_OK;
    case MsgUIQuestionVariant + 5:
        return VDwxMessageBox(parent, message, Lookup("Alert"),
                              wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, position) == wxID_OK;
    default:
        return false;
    }
}

int32_t ShowRequestQuestionBox(wxWindow* parent, const VDString& text, int kind, const wxPoint& position,
                               bool translate)
{
    IdleBlock block;
    const VDString source = translate ? Lookup(text) : text;
    VDStringArray fields;
    source.Split(fields, '\t');
    const VDString message = fields.GetCount() > 0 ? fields.GetAt(0) : VDString();
    VDString caption = fields.GetCount() > 1 ? fields.GetAt(1) : VDString();
    const VDString labels = fields.GetCount() > 2 ? fields.GetAt(2) : VDString();
    if (caption.IsEmpty())
        caption = Lookup(kind == MsgUIQuestionVariant + 5 ? "Alert" : "Question");

    switch (kind)
    {
    case MsgUIQuestionButtons:
    case MsgUIQuestionVariant + 5:
    {
        const long icon = kind == MsgUIQuestionButtons ? wxICON_QUESTION : wxICON_WARNING;
        const long buttons =
            labels.IsEmpty() ? (wxOK | wxCANCEL | wxCANCEL_DEFAULT) : (wxYES_NO | wxNO_DEFAULT);
        const int id = VDwxMessageBox(parent, message, caption, buttons | icon, position, labels);
        if (id == wxID_OK || id == wxID_YES)
            return 1;
        if (id == wxID_CANCEL || id == wxID_NO)
            return -1;
        return 0;
    }
    case MsgUIQuestionVariant + 2:
    case MsgUIQuestionVariant + 3:
    case MsgUIQuestionVariant + 4:
    {
        long style = wxYES_NO | wxCANCEL | wxICON_QUESTION;
        if (kind == MsgUIQuestionVariant + 3)
            style |= wxNO_DEFAULT;
        else if (kind == MsgUIQuestionVariant + 4)
            style |= wxCANCEL_DEFAULT;
        const int id = VDwxMessageBox(parent, message, caption, style, position, labels);
        if (id == wxID_YES)
            return 1;
        if (id == wxID_NO)
            return 0;
        return -1;
    }
    default:
        return -1;
    }
}

void VDwxApp::OnUIRequest(const VDCommMessage& request, wxWindow* parent)
{
    MakeWayForBox();
    IdleBlock block;
    StayOnTopPause pause(parent);

    const int32_t kind = RequestKind(request);
    // The id to answer travels in the value's low 32 bits, as a signed number.
    const int64_t replyTo = request.GetValueInt();
    auto reply = [&](int64_t value, const VDString& text, int64_t value2)
    { SendToApp(VDCommMessage(MsgUIReply, replyTo, value, text, value2)); };

    switch (kind)
    {
    case MsgUIInfo:
    case MsgUIAlert:
    case MsgUIError:
        ShowRequestMessageBox(parent, RequestBoxText(request), kind, wxDefaultPosition, false, false);
        break;
    case MsgUIQuestion:
    case MsgUIQuestionVariant + 1:
        reply(ShowRequestMessageBox(parent, request.Text, kind, wxDefaultPosition, true, false) ? 1 : 0,
              VDString(), 0);
        break;
    case MsgUIQuestionButtons:
    case MsgUIQuestionVariant + 2:
    case MsgUIQuestionVariant + 3:
    case MsgUIQuestionVariant + 4:
    case MsgUIQuestionVariant + 5:
        reply(ShowRequestQuestionBox(parent, request.Text, kind, wxDefaultPosition, true), VDString(), 0);
        break;
    case MsgUISaveFile:
    case MsgUIOpenFile:
    case MsgUIOpenFiles:
    {
        const bool multiple = kind == MsgUIOpenFiles;
        DialogPtr<wxFileDialog> dialog(
            multiple ? ShowFileDialog(parent, request.Text, kVDOpenFilesStyle)
                     : ShowOpenOrSaveDialog(kind == MsgUISaveFile, request.Text, parent));
        DialogAnswer answer;
        AnswerMoment moment;
#ifdef __WXGTK__
        gulong momentHandlers[2] = {0, 0};
        if (dialog && kind == MsgUISaveFile && GTK_IS_FILE_CHOOSER(dialog->GetHandle()))
        {
            momentHandlers[0] = g_signal_connect(dialog->GetHandle(), "confirm-overwrite",
                                                 G_CALLBACK(TakeReplaceMoment), &moment);
            momentHandlers[1] =
                g_signal_connect(dialog->GetHandle(), "response", G_CALLBACK(TakeAnswerMoment), &moment);
        }
#endif
        bool chosen = false;
        while (dialog)
        {
            moment.Taken = false;
            answer = RunModal(*dialog);
            if (answer.Id != wxID_OK)
                break;
            ReadFileDialog(*dialog, answer, multiple);
            if (kind != MsgUISaveFile || answer.Paths.IsEmpty())
            {
                chosen = true;
                break;
            }
            if (!ConfirmSavePath(parent, *dialog, answer, moment))
                continue;
            if (AnswerStillHolds(parent, answer.Paths[0], moment))
            {
                chosen = true;
                break;
            }
            // Asked again where the user chose.
            const wxFileName chosenName(answer.Paths[0]);
            dialog->SetDirectory(chosenName.GetPath());
            dialog->SetFilename(chosenName.GetFullName());
        }
#ifdef __WXGTK__
        for (const gulong handler : momentHandlers)
            if (handler != 0)
                g_signal_handler_disconnect(dialog->GetHandle(), handler);
#endif
        if (!chosen)
        {
            reply(0, VDString(), 0);
            break;
        }
        VDString paths;
        for (size_t i = 0; i < answer.Paths.GetCount(); ++i)
        {
            if (i > 0)
                paths += ";";
            paths += WxStringToPath(answer.Paths[i]);
        }
        reply(1, paths, answer.FilterIndex);
        break;
    }
    case MsgUIList:
    {
        VDStringArray entries;
        request.Text.Split(entries, '\t');
        // Title, header and a column of choices that fits a screen: thousands of fields (a
        // library's mistake) would take the toolkit minutes to lay out, and their ids would run
        // into other controls'.
        const int32_t kMostEntries = 2 + 100;
        if (entries.GetCount() > kMostEntries)
            entries.SetSize(kMostEntries);
        for (int32_t i = 0; i < entries.GetCount(); ++i)
            entries.ElementAt(i) = LabelText(Lookup(entries.GetAt(i)));
        DialogPtr<VDwxRadioBoxDialog> dialog(
            new VDwxRadioBoxDialog(parent, entries, "test box", request.GetValue2(), wxSize(300, -1)));
        dialog->Centre(wxBOTH);
        const DialogAnswer answer = RunModal(*dialog);
        if (answer.Id == wxID_OK)
            reply(1, dialog->GetSelectionText(), dialog->GetSelection());
        else
            reply(0, VDString(), 0);
        break;
    }
    case MsgUISelectFolder:
    {
        DialogPtr<wxDirDialog> dialog(ShowDirDialog(request.Text, parent));
        DialogAnswer answer;
        if (dialog)
            answer = RunModal(*dialog);
        if (!dialog || answer.Id != wxID_OK)
        {
            reply(0, VDString(), 0);
            break;
        }
        const wxString folder = answer.PathsGiven ? answer.Paths[0] : dialog->GetPath();
        reply(1, WxStringToPath(folder), 0);
        break;
    }
    default:
        break;
    }
}

// ---- Choice dialog ---------------------------------------------------------

VDwxRadioBoxDialog::VDwxRadioBoxDialog(wxWindow* parent, const VDStringArray& entries, const VDString& title,
                                       int32_t initial, const wxSize& size, const wxPoint& position)
    : wxDialog(parent, wxID_ANY, ToWxString(title), position, size, wxDEFAULT_DIALOG_STYLE, "dialog"),
      FirstId(1000), Selection(-1), Initial(initial), SelectionText()
{
    if (Initial < 0 || Initial >= entries.GetCount())
        Initial = 0;
    CreateControls(this, entries);
    // No "Icon16": this platform has no icon resources, so the window
    // manager's icon stands, as for every window of the program.
}

void VDwxRadioBoxDialog::CreateControls(wxWindow* parent, const VDStringArray& entries)
{
    if (entries.GetCount() > 0)
        SetTitle(ToWxString(entries.GetAt(0)));

    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, wxString());
    if (entries.GetCount() > 1)
        box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, ToWxString(entries.GetAt(1))), 0, wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxRadioButton* first = nullptr;
    int32_t count = 0;
    for (int32_t i = 2; i < entries.GetCount(); ++i)
    {
        const VDString& entry = entries.GetAt(i);
        if (entry == "AddSeparator")
        {
            column->Add(new wxStaticLine(box->GetStaticBox(), wxID_ANY), 0, wxALL | wxEXPAND, 5);
            continue;
        }
        if (entry == "AddBitmap")
            continue;
        auto* button = new wxRadioButton(box->GetStaticBox(), FirstId + count, ToWxString(entry),
                                         wxDefaultPosition, wxDefaultSize, count == 0 ? wxRB_GROUP : 0);
        if (count == 0)
            first = button;
        if (count == Initial)
        {
            button->SetValue(true);
            Selection = count;
            SelectionText = entry;
        }
        column->Add(button, 0, wxALL, 5);
        ++count;
    }
    // A group of radio buttons always has one switched on here; when the
    // initial index names none, the first one is on and is what OK reports.
    if (Selection < 0 && first != nullptr)
    {
        first->SetValue(true);
        Selection = 0;
        SelectionText = FromWxString(first->GetLabel());
    }
    box->Add(column, 0, wxALL | wxEXPAND, 5);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxALL | wxEXPAND, 5);
    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    for (int id : {wxID_OK, wxID_CANCEL})
    {
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id)))
            button->SetLabel(ToWxString(Lookup(FromWxString(button->GetLabelText()))));
    }
    top->Add(buttons, 0, wxALL | wxEXPAND, 5);
    SetSizer(top);
    // The size given at construction only stands until the dialog is fitted.
    top->SetSizeHints(this);
}

void VDwxRadioBoxDialog::OnRadioButton(wxCommandEvent& event)
{
    Selection = event.GetId() - FirstId;
    SelectionText = ControlAccessor(this, event.GetId()).GetString();
}

int32_t VDwxRadioBoxDialog::GetSelection() const
{
    return Selection;
}

VDString VDwxRadioBoxDialog::GetSelectionText() const
{
    return SelectionText;
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxRadioBoxDialog, wxDialog)
    EVT_RADIOBUTTON(wxID_ANY, VDwxRadioBoxDialog::OnRadioButton)
wxEND_EVENT_TABLE()
