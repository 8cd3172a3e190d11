// Diagnostics dialog.
#include "dialogs/VDwxDiagnosticDlg.h"

#include <algorithm>
#include <climits>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "VDError.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxUtilities.h"
#include "layouts/VDwxClasses_wdr.h"
#include "layouts/VDwxClasses_wdr_SmallIds.h"
#include "shell/VDwxPrefs.h"

namespace
{
// Value2 of the exchange: texts of a category, reset, the category list.
const int64_t kTexts = 0;
const int64_t kReset = 1;
const int64_t kCategories = 2;
const int kRefreshMs = 1000;

// A category number as the list keeps it (an int).
int CategoryOf(int64_t value)
{
    // Limits before the cast, so that a large number does not wrap to another category: 5000000000
    // becomes 2147483647.
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

VDwxDiagnosticDlg::VDwxDiagnosticDlg(int64_t endpointId, wxWindow* parent)
    : VDwxDialog(endpointId, parent, wxID_ANY, "Diagnostic", wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      mRefreshTimer(nullptr)
{
    DiagnosticDialogFunc(this, true, true);
    Fit();
    RestoreGeometry("DiagnosticDlg");
    if (wxWindow* text = FindWindow(DiagnosticIds::Text))
        SetWindowFontVariant(text, 0);

    // Asked for before the saved choice is set below, because that choice is an index into the
    // list which HandleMessage fills from the answers.
    SendToApp(VDCommMessage(MsgDiagnostic, VDCommObject::GetId(), 0, VDString(), kCategories));

    VDwxPrefs prefs;
    ControlAccessor(this, DiagnosticIds::Category).SetInt(prefs.GetInt("Diagnostic.Choice", 0));
    const bool automatic = prefs.GetInt("Diagnostic.Auto", 0) != 0;
    ControlAccessor(this, DiagnosticIds::Auto).SetBool(automatic);
    // Needs the category already chosen, since the preference key is built from the selected
    // index.
    LoadParameter();
    ControlAccessor(this, DiagnosticIds::Update).Enable(!automatic);

    // Created even when automatic mode is off, so that the check box can start it later. The
    // member is null until here, which is why Command tests it.
    mRefreshTimer = new wxTimer(this, wxID_ANY);
    if (automatic)
        mRefreshTimer->Start(kRefreshMs, wxTIMER_CONTINUOUS);
}

VDwxDiagnosticDlg::~VDwxDiagnosticDlg()
{
    // Deleting a wxTimer also stops it, so no further tick is sent to the window being destroyed.
    delete mRefreshTimer;
    mRefreshTimer = nullptr;
}

void VDwxDiagnosticDlg::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgDiagnostic)
    {
        VDwxDialog::HandleMessage(message);
        return;
    }
    ControlAccessor categories(this, DiagnosticIds::Category);
    if (message.Value2 == kCategories)
    {
        if (message.Value == -1)
        {
            categories.SetItemText(-1, VDString());
            return;
        }
        // The library's names are shown as plain list entries.
        const int index = categories.GetCount();
        categories.InsertItem(index, message.Text);
        // The library's number is kept beside the entry because it need not equal the list
        // position. SelectedCategory reads it back for requests and for matching answers.
        categories.SetItemData(index, CategoryOf(message.Value));
        return;
    }
    // A text for a category that is no longer selected is dropped, so that the collected lines do
    // not mix two categories.
    if (message.Value2 != kTexts || message.Value != SelectedCategory() || message.Text.IsEmpty())
        return;
    // The break goes between texts, not after the last one, and keeps FilterLines from reading two
    // texts as one line.
    if (!mCollectedText.IsEmpty())
        mCollectedText += "\n";
    mCollectedText += message.Text;
}

void VDwxDiagnosticDlg::OnClose(wxCloseEvent&)
{
    Close();
}

int VDwxDiagnosticDlg::SelectedIndex()
{
    return ControlAccessor(this, DiagnosticIds::Category).GetInt();
}

int VDwxDiagnosticDlg::SelectedCategory()
{
    const int index = SelectedIndex();
    // With nothing selected, category 0 is requested and matched.
    return index < 0 ? 0 : ControlAccessor(this, DiagnosticIds::Category).GetItemData(index);
}

void VDwxDiagnosticDlg::RequestTexts()
{
    const int category = SelectedCategory();
    const VDString parameter = ControlAccessor(this, DiagnosticIds::Parameter).GetString();
    // Must come before the request: HandleMessage appends to this string, and clearing it later
    // would lose answers that arrive during SendToApp. RefreshText then shows what has been
    // collected when the call returns.
    mCollectedText = VDString();
    SendToApp(VDCommMessage(MsgDiagnostic, 0, category, parameter, kTexts));
    RefreshText();
}

void VDwxDiagnosticDlg::LoadParameter()
{
    VDwxPrefs prefs;
    // The key uses the list position, not the library's category number: the fourth entry has
    // "Diagnostic.Param3". Command saves under the same key, so both must change together.
    const VDString key = VDString::Format("Diagnostic.Param%d", SelectedIndex());
    ControlAccessor(this, DiagnosticIds::Parameter).SetTranslatedString(prefs.GetString(key), VDString());
}

VDString VDwxDiagnosticDlg::FilterLines(const VDString& text, const VDString& filter)
{
    if (filter.IsEmpty())
        return text;
    VDString result;
    const char* p = text.c_str();
    const char* end = p + text.Length();
    while (p < end)
    {
        // Runs of breaks are skipped as a whole, so "\r\n" counts as one break and empty lines
        // vanish: "ab\r\n\ncd" filtered by "C" gives "cd\n".
        while (p < end && IsLineBreak(*p))
            ++p;
        const char* start = p;
        while (p < end && !IsLineBreak(*p))
            ++p;
        // True only when the text ends in line breaks; the outer loop then stops.
        if (p == start)
            continue;
        const VDString line(start, static_cast<int>(p - start));
        if (line.Find(filter, 0, true) >= 0)
        {
            result += line;
            result += "\n";
        }
    }
    return result;
}

void VDwxDiagnosticDlg::RefreshText()
{
    const VDString filter = ControlAccessor(this, DiagnosticIds::Filter).GetString().Trim(" ");
    const VDString filtered = FilterLines(mCollectedText, filter);
    // With automatic refresh this runs every second. Leaving the control alone when the filtered
    // text is the same keeps the user's selection and scroll position.
    if (filtered == mShownText)
        return;
    mShownText = filtered;
    auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(DiagnosticIds::Text));
    if (!text)
        return;
    // Appending first and cutting the old text after keeps the view from
    // jumping back to the top.
    const long caret = text->GetInsertionPoint();
    // Measured before appending, so that exactly the old text is cut. With 100 old and 80 new
    // characters, Remove(0, 100) leaves the new 80, and a caret at 90 is set to 80. Freeze and
    // Thaw hide the moment when both texts are present.
    const long oldEnd = text->GetLastPosition();
    text->Freeze();
    text->AppendText(ToWxString(filtered));
    text->Remove(0, oldEnd);
    text->SetInsertionPoint(std::min(caret, text->GetLastPosition()));
    text->Thaw();
}

void VDwxDiagnosticDlg::OnCommand(wxCommandEvent& event)
{
    try
    {
        Command(event);
    }
    catch (const VDError&)
    {
        // Logged by the error itself; the toolkit must not see it.
    }
}

void VDwxDiagnosticDlg::Command(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    // A new category only stores the choice and loads its saved parameter. Its texts are asked for
    // by the next Update or timer tick.
    case DiagnosticIds::Category:
    {
        VDwxPrefs prefs;
        prefs.SetInt("Diagnostic.Choice", SelectedIndex());
        LoadParameter();
        break;
    }
    case DiagnosticIds::Update:
    {
        // The parameter is saved only here. Changing the category before Update replaces an edited
        // field with the stored value.
        const int index = SelectedIndex();
        VDwxPrefs prefs;
        prefs.SetInt("Diagnostic.Choice", index);
        prefs.SetString(VDString::Format("Diagnostic.Param%d", index),
                        ControlAccessor(this, DiagnosticIds::Parameter).GetString());
        RequestTexts();
        break;
    }
    case DiagnosticIds::Auto:
    {
        const bool automatic = ControlAccessor(this, DiagnosticIds::Auto).GetBool();
        ControlAccessor(this, DiagnosticIds::Update).Enable(!automatic);
        VDwxPrefs prefs;
        prefs.SetInt("Diagnostic.Auto", automatic ? 1 : 0);
        if (mRefreshTimer)
        {
            if (automatic)
                mRefreshTimer->Start(kRefreshMs, wxTIMER_CONTINUOUS);
            else
                mRefreshTimer->Stop();
        }
        break;
    }
    case DiagnosticIds::Reset:
        // The reset leaves the window's text as it is; the next request collects it anew.
        SendToApp(VDCommMessage(MsgDiagnostic, 0, 0, VDString(), kReset));
        break;
    default:
        // The event table catches buttons, choices and check boxes of every id, so events not
        // handled here must be passed on for the default handling to see them.
        event.Skip();
        break;
    }
}

// A failed request ends this tick only. The timer keeps running and the next tick asks again.
void VDwxDiagnosticDlg::OnTimer(wxTimerEvent&)
{
    try
    {
        RequestTexts();
    }
    catch (const VDError&)
    {
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(VDwxDiagnosticDlg, VDwxDialog)
    EVT_BUTTON(wxID_ANY, VDwxDiagnosticDlg::OnCommand)
    EVT_CHOICE(wxID_ANY, VDwxDiagnosticDlg::OnCommand)
    EVT_COMBOBOX(wxID_ANY, VDwxDiagnosticDlg::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VDwxDiagnosticDlg::OnCommand)
    EVT_TIMER(wxID_ANY, VDwxDiagnosticDlg::OnTimer)
wxEND_EVENT_TABLE()
