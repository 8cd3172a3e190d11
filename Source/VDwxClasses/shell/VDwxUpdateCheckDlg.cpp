// The windows of the update check: the result dialog's controls, handlers and
// layout, and the progress display shown while the version file is fetched.
#include <algorithm>

#include <wx/animate.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/imaggif.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDUtilities.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxSearchProgress.h"
#include "shell/VDwxUpdateCheck.h"

namespace
{
const int kAnimationId = 19000;
const int kProgressTextId = 19001;
const char* const kThrobberFile = "throbber.gif";

wxString UiText(const char* key, const char* defaultText)
{
    return ToWxString(VDLanguage::Get()->GetText(key, defaultText, true));
}
} // namespace

// ---- Result dialog ---------------------------------------------------------

wxSizer* VDwxUpdateCheckDialog::CreateControls(wxWindow* parent, bool fit, bool setSizer)
{
    // Four rows are stacked here: a thin strip, the page, the settings and the button. Only the
    // page has proportion 1, so it takes all the height gained when the dialog grows.
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* strip = new wxPanel(parent, kVDUpdateSpacerPanelId, wxDefaultPosition, wxSize(-1, 20),
                              wxTAB_TRAVERSAL, "panel");
    row1->Add(strip, 1, wxALIGN_CENTER, 5);
    top->Add(row1, 0, wxEXPAND, 5);

    auto* html = new wxHtmlWindow(parent, kVDUpdateHtmlId, wxDefaultPosition, wxSize(600, 500),
                                  wxHW_SCROLLBAR_AUTO, "htmlWindow");
    top->Add(html, 1, wxEXPAND | wxALL, 5);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    // The box has an empty label and its caption is the separate checkText. The two must therefore
    // be shown, hidden and enabled together, as happens further down.
    auto* check = new wxCheckBox(parent, kVDUpdateCheckBoxId, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "check");
    row2->Add(check, 0, wxALIGN_CENTER | wxALL, 5);
    auto* checkText =
        new wxStaticText(parent, wxID_ANY, UiText("UpdAutoCheckBoxText", "Enable automatic update check"),
                         wxDefaultPosition, wxDefaultSize, 0, "staticText");
    row2->Add(checkText, 0, wxALIGN_CENTER | wxALL, 0);
    // The spacer has proportion 1 and so pushes the interval controls to the right end of the row.
    row2->Add(20, 20, 1, wxALIGN_CENTER, 5);
    auto* text1 = new wxStaticText(parent, kVDUpdateIntervalText1Id,
                                   UiText("UpdAutoIntervalText1", "Check for updates every"),
                                   wxDefaultPosition, wxDefaultSize, 0, "staticText");
    row2->Add(text1, 0, wxALIGN_CENTER | wxALL, 5);
    auto* spin = new wxSpinCtrl(parent, kVDUpdateIntervalSpinId, wxString::Format("%d", CheckInterval),
                                wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, CheckInterval,
                                "wxSpinCtrl");
    // This replaces the range given to the constructor, so the control holds 1 to 365 days.
    spin->SetRange(1, 365);
    // 60 pixels wide, unless the platform's spin control needs more for its
    // buttons (narrower, the toolkit cannot lay it out).
    spin->SetInitialSize(wxSize(std::max(60, spin->GetBestSize().x), -1));
    row2->Add(spin, 0, wxALIGN_CENTER | wxALL, 5);
    auto* text2 = new wxStaticText(parent, kVDUpdateIntervalText2Id, UiText("UpdAutoIntervalText2", "days."),
                                   wxDefaultPosition, wxDefaultSize, 0, "staticText");
    row2->Add(text2, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(row2, 0, wxEXPAND, 5);

    // The way out, which Enter and Escape press as well.
    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->AddStretchSpacer(1);
    // The id matters: with no wxID_CANCEL button here, wxDialog maps Escape to its affirmative
    // button, which is wxID_OK by default.
    auto* close = new wxButton(parent, wxID_OK, UiText("Close", "Close"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    close->SetDefault();
    row3->Add(close, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(row3, 0, wxEXPAND, 5);

    // The labels are white on the dark panel. The spin control keeps the
    // platform's colours: its entry field has a light background of its own,
    // on which white digits could not be read.
    for (wxWindow* label :
         {static_cast<wxWindow*>(checkText), static_cast<wxWindow*>(text1), static_cast<wxWindow*>(text2)})
        label->SetForegroundColour(LabelColour);

    // Sizers give hidden windows no room, so with both options off only the 20 pixel spacer keeps
    // this row open.
    check->Show(ShowAutoCheck);
    check->Enable(ShowAutoCheck);
    checkText->Show(ShowAutoCheck);
    checkText->Enable(ShowAutoCheck);
    for (wxWindow* window :
         {static_cast<wxWindow*>(text1), static_cast<wxWindow*>(spin), static_cast<wxWindow*>(text2)})
    {
        window->Show(ShowInterval);
        window->Enable(ShowInterval);
    }

    // fit counts only together with setSizer. Otherwise the caller has to install the returned
    // sizer, or the controls stay without a layout.
    if (setSizer)
    {
        parent->SetSizer(top);
        if (fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// Takes the state from the check box itself, not from AutoCheckEnabled, so it gives the right
// result even before ReadControls has run.
void VDwxUpdateCheckDialog::UpdateIntervalControls()
{
    wxWindow* parent = Panel ? static_cast<wxWindow*>(Panel) : this;
    const bool on = ControlAccessor(parent, kVDUpdateCheckBoxId).GetBool();
    for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalSpinId, kVDUpdateIntervalText2Id})
        ControlAccessor(parent, id).Enable(on);
    // The labels carry a colour of their own, which the platform does not dim
    // with the control: they are dimmed here, halfway to the panel's colour.
    const wxColour back = parent->GetBackgroundColour();
    // The mean is taken per channel in int, so the sum of two bytes cannot overflow: white labels
    // (255) on a channel of 51 give (255 + 51) / 2 = 153.
    const wxColour dimmed((LabelColour.Red() + back.Red()) / 2, (LabelColour.Green() + back.Green()) / 2,
                          (LabelColour.Blue() + back.Blue()) / 2);
    for (int id : {kVDUpdateIntervalText1Id, kVDUpdateIntervalText2Id})
    {
        if (wxWindow* label = parent->FindWindow(id))
        {
            label->SetForegroundColour(on ? LabelColour : dimmed);
            label->Refresh();
        }
    }
}

// Without the panel or the check box the members keep their values, so a later save stores what
// was loaded and not the state of controls that do not exist.
void VDwxUpdateCheckDialog::ReadControls()
{
    if (!Panel || !FindWindow(kVDUpdateCheckBoxId))
        return;
    AutoCheckEnabled = ControlAccessor(Panel, kVDUpdateCheckBoxId).GetBool();
    CheckInterval = ControlAccessor(Panel, kVDUpdateIntervalSpinId).GetInt();
}

// Counterpart of ReadControls, with the same guard. It does not call UpdateIntervalControls, so
// bringing the enabled state of the interval controls in line is left to the caller.
void VDwxUpdateCheckDialog::WriteControls()
{
    if (!Panel || !FindWindow(kVDUpdateCheckBoxId))
        return;
    ControlAccessor(Panel, kVDUpdateCheckBoxId).SetBool(AutoCheckEnabled);
    ControlAccessor(Panel, kVDUpdateIntervalSpinId).SetInt(CheckInterval);
}

void VDwxUpdateCheckDialog::OnCheckBox(wxCommandEvent& event)
{
    if (event.GetId() != kVDUpdateCheckBoxId)
        return;
    // The interval is read along with the box. The spin control has no entry in the event table,
    // so a changed number reaches CheckInterval only through ReadControls.
    UpdateIntervalControls();
    ReadControls();
}

void VDwxUpdateCheckDialog::OnSize(wxSizeEvent& event)
{
    (void)event;
    // Size events can arrive while the window is still being built, before it has a sizer.
    if (!GetSizer())
        return;
    // The event is not skipped, so the default handling does not run and the layout has to be done
    // here. The panel is then stretched over the whole client area.
    Layout();
    if (Panel)
        Panel->SetSize(wxRect(GetClientAreaOrigin(), GetClientSize()));
}

void VDwxUpdateCheckDialog::OnLinkClicked(wxHtmlLinkEvent& event)
{
    // The page comes from outside: only web and mail addresses are handed to
    // the desktop, never a path, which would open (or run) a local file.
    VDOpenAddress(FromWxString(event.GetLinkInfo().GetHref()).Trim(" \t\r\n"));
}

void VDwxUpdateCheckDialog::StartSearchProgress()
{
    // A display that already exists is started again instead of being built twice. The new dialog
    // belongs to the thread object, whose destructor deletes it, so no pointer to it is kept here.
    if (!SearchThread)
    {
        auto* dialog = new VDwxSearchProgressDialog(
            VDLanguage::Get()->GetText("Searching for update ...", "Searching for update ...", true));
        SearchThread = new VDSearchVersionThread(dialog);
    }
    SearchThread->Start();
}

void VDwxUpdateCheckDialog::StopSearchProgress()
{
    if (!SearchThread)
        return;
    // The member is cleared first, so a nested or second call finds nothing to stop. Release must
    // come last: giving up the object can run its destructor, which deletes the dialog that Stop
    // still has to hide.
    VDSearchVersionThread* thread = SearchThread;
    SearchThread = nullptr;
    thread->Stop();
    thread->Wait(-1);
    thread->Release();
}

// ---- Progress display ------------------------------------------------------

VDwxSearchProgressDialog::VDwxSearchProgressDialog(const VDString& text, const wxPoint& position,
                                                   const wxSize& size)
    : wxDialog(nullptr, wxID_ANY, wxString(), position, size, wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Animation(nullptr), Background(*wxWHITE)
{
    // Image handlers are shared by the whole program and owned by wxImage, so one is added only
    // when none is registered. It has to be there before the animation is loaded.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    // The sizer is not installed yet: the text is set first, so that the fitting below measures
    // the real label and not an empty one.
    wxSizer* outer = CreateControls(this, false, false);
    SetBackgroundColour(Background);
    // Animation is null until CreateControls has run. If the file is missing or does not load, the
    // dialog simply shows its text without a moving picture.
    if (VDFileExists(VDFileSpec(kThrobberFile)) && Animation->LoadFile(kThrobberFile, wxANIMATION_TYPE_ANY))
        Animation->Play();
    ControlAccessor(this, kProgressTextId).SetTranslatedString(text, VDString());
    SetSizer(outer);
    outer->SetSizeHints(this);
    Fit();
    Layout();
    Refresh();
}

wxSizer* VDwxSearchProgressDialog::CreateControls(wxWindow* parent, bool fit, bool setSizer)
{
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* inner = new wxBoxSizer(wxHORIZONTAL);
    // Besides returning the sizer, this sets the Animation member that the constructor uses next.
    // The fixed size keeps 32 by 32 pixels for the picture.
    Animation = new wxAnimationCtrl(parent, kAnimationId, wxNullAnimation, wxDefaultPosition, wxSize(32, 32),
                                    wxBORDER_NONE, "animationctrl");
    inner->Add(Animation, 0, wxALIGN_CENTER | wxALL, 5);
    auto* label = new wxStaticText(parent, kProgressTextId, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    inner->Add(label, 0, wxALIGN_CENTER | wxALL, 5);
    outer->Add(inner, 0, wxALIGN_CENTER, 5);
    if (setSizer)
    {
        parent->SetSizer(outer);
        if (fit)
            outer->SetSizeHints(parent);
    }
    return outer;
}

VDSearchVersionThread::VDSearchVersionThread(VDwxSearchProgressDialog* dialog) : Dialog(dialog)
{
}

VDSearchVersionThread::~VDSearchVersionThread()
{
    // The dialog is deleted directly and not through Destroy, so it is gone when this destructor
    // returns. No other code may delete it.
    delete Dialog;
    Dialog = nullptr;
}

void VDSearchVersionThread::Start()
{
    if (Dialog)
    {
        Dialog->Centre(wxBOTH);
        Dialog->Show();
        // Update paints the window at once. A caller that goes on to a blocking fetch returns to
        // no event loop that could paint it.
        Dialog->Update();
    }
    VDThread::Start();
}

void VDSearchVersionThread::Stop()
{
    // The window goes away before the thread is told to stop, so it does not linger while the
    // caller waits. It is only hidden and can be shown by another Start.
    if (Dialog)
        Dialog->Hide();
    VDThread::Stop();
}

// The display is driven by Start and Stop in the caller's thread, so no window is touched from the
// worker.
void VDSearchVersionThread::Run()
{
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxUpdateCheckDialog, wxDialog)
    EVT_SIZE(VDwxUpdateCheckDialog::OnSize)
    EVT_CHECKBOX(kVDUpdateCheckBoxId, VDwxUpdateCheckDialog::OnCheckBox)
    EVT_HTML_LINK_CLICKED(kVDUpdateHtmlId, VDwxUpdateCheckDialog::OnLinkClicked)
wxEND_EVENT_TABLE()
    // clang-format on
