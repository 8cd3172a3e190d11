// The update check's decision, settings, request, evaluation and page.
#include "shell/VDwxUpdateCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "VDCommObject.h"
#include "VDEncryption.h"
#include "VDError.h"
#include "VDMessageCodes.h"
#include "VDVersion.h"
#include "controls/VDwxUtilities.h"
#include "shell/VDwxEngine.h"
#include "shell/VDwxPrefs.h"
#include "shell/VDwxSearchProgress.h"
#include "shell/VDwxUIRequest.h"

namespace
{
// A missing value under this key also tells AskAutomaticCheck that the user was never asked, so
// WriteSettings must store a number here for both answers.
const char* const kKeyEnabled = "UpdateCheck/UpdateIntervalEnabled";
const char* const kKeyInterval = "UpdateCheck/UpdateInterval";
const char* const kKeyLastCheck = "UpdateCheck/LastUpdateCheck";
// Stands in for an empty last check date. It lies years back, so the first check is due for any
// ordinary interval.
const char* const kFirstLastCheck = "2013-01-01 00:00:00";
const char* const kDefaultHeader = "<body bgcolor='#f2f2f2' text='#002b47'>";

// The version server's base address, packed as the string files hold it.
const char* const kPackedDefaultURL = "lz]D~.Jm'+'b/wi_]#= 1]XnP73th'd,0yK |#|";

// While this is null, Now() reads the real time.
VDwxUpdateClock gClock = nullptr;
// While this is empty, RunUpdateCheck shows the dialog modally.
VDwxUpdateShowHook gShowHook;

VDDateTime Now()
{
    return gClock ? gClock() : VDDateTime::Now();
}

VDString UiText(const char* key, const char* defaultText)
{
    return VDLanguage::Get()->GetText(key, defaultText, true);
}

// The page is the version server's text, and the HTML window's parser
// descends once per element that is open: nesting of thousands overflows the
// stack. A page beyond these limits is shown as plain text instead.
const int kMaxPageBytes = 256 * 1024;
const int kMaxPageNesting = 200;

// Elements that never hold others.
bool IsVoidElement(const std::string& name)
{
    // PageNesting leaves these out because they have no closing tag to take them off its stack:
    // 201 plain "br" tags would otherwise exceed the limit of 200.
    static const char* const kVoid[] = {"br",   "hr",  "img",   "input", "meta",  "link",   "area",
                                        "base", "col", "param", "wbr",   "embed", "source", "track"};
    for (const char* v : kVoid)
        if (name == v)
            return true;
    return false;
}

// Calls onTag(name, closing, selfClosing) for each tag and onText(begin, end)
// for the text between tags; comments and declarations are skipped.
template <class TagFn, class TextFn> void ScanTags(const std::string& page, TagFn onTag, TextFn onText)
{
    // The scan goes once through the page, and i only moves forward. Text ranges can be empty, for
    // example between two adjacent tags, so onText must accept begin equal to end.
    size_t i = 0;
    const size_t n = page.size();
    while (i < n)
    {
        const size_t open = page.find('<', i);
        if (open == std::string::npos)
        {
            onText(i, n);
            return;
        }
        onText(i, open);
        if (page.compare(open, 4, "<!--") == 0)
        {
            const size_t end = page.find("-->", open + 4);
            // An unclosed comment swallows the rest of the page.
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        // The tag ends at the first ">" outside quotes.
        size_t end = open + 1;
        // Holds the quote character that is open, or 0. In <a title="x>y"> the first ">" is inside
        // quotes and does not end the tag.
        char quote = 0;
        for (; end < n; ++end)
        {
            const char c = page[end];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        // A tag that never ends is handed over as text together with its "<". This is the only way
        // a "<" reaches onText, and PlainTextPage escapes it there.
        if (end >= n)
        {
            onText(open, n);
            return;
        }
        size_t at = open + 1;
        const bool closing = page[at] == '/';
        if (closing)
            ++at;
        // The name stops at the first character that is neither letter nor digit, so <H1 class=x>
        // gives "h1". For "<!DOCTYPE ...>" it stays empty, which is how declarations are skipped.
        std::string name;
        while (at < end && (std::isalnum(static_cast<unsigned char>(page[at])) != 0))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(page[at++])));
        if (!name.empty())
            onTag(name, closing, page[end - 1] == '/');
        i = end + 1;
    }
}

// The deepest nesting of elements. An element left open counts until a
// closing tag further out ends it, as the window's parser takes it.
int PageNesting(const std::string& page)
{
    // The names of the elements open at this point, outermost first.
    std::vector<std::string> open;
    size_t deepest = 0;
    ScanTags(
        page,
        [&](const std::string& name, bool closing, bool selfClosing)
        {
            if (!closing)
            {
                if (!selfClosing && !IsVoidElement(name))
                {
                    open.push_back(name);
                    deepest = std::max(deepest, open.size());
                }
                return;
            }
            // Searches from the innermost element outwards and drops the match with everything
            // inside it. After <div><b><i>, a </b> removes both i and b and leaves div, while the
            // deepest value stays 3. A closing tag without a partner changes nothing.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k] == name)
                {
                    open.resize(k);
                    break;
                }
        },
        [](size_t, size_t) {});
    return static_cast<int>(std::min<size_t>(deepest, INT32_MAX));
}

// The text without its markup, at most kMaxPageBytes of it, in a page of our
// own: line breaks and paragraphs stay as breaks, character references as
// they are.
VDString PlainTextPage(const VDString& text)
{
    // Copied with its length, because ScanTags works on offsets into a std::string.
    const std::string source(text.c_str(), static_cast<size_t>(text.Length()));
    std::string plain;
    ScanTags(
        source,
        [&](const std::string& name, bool, bool)
        {
            // Opening and closing tags both count, so "<p>a</p>" becomes a line break, "a" and
            // another line break.
            if ((name == "br" || name == "p") && plain.size() < kMaxPageBytes)
                plain += '\n';
        },
        [&](size_t begin, size_t end)
        {
            for (size_t k = begin; k < end && plain.size() < kMaxPageBytes; ++k)
                plain += source[k] == '<' ? std::string("&lt;") : std::string(1, source[k]);
        });
    // A character cut by the limit goes whole.
    size_t lead = plain.size();
    size_t following = 0;
    while (lead > 0 && following < 3 && (static_cast<unsigned char>(plain[lead - 1]) & 0xC0) == 0x80)
    {
        --lead;
        ++following;
    }
    if (lead > 0)
    {
        const unsigned char c = static_cast<unsigned char>(plain[lead - 1]);
        // The number of continuation bytes the lead byte calls for. If the text ends in C3 alone,
        // needed is 1 and following is 0, so that byte is dropped; with C3 A9 both are 1 and the
        // character stays.
        const size_t needed = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (needed > following)
            plain.resize(lead - 1);
    }
    const VDString body(plain.c_str(), static_cast<int>(plain.size()));
    // The line breaks collected above turn into markup only here, after any "<" in the text has
    // been escaped.
    return VDString(kDefaultHeader) + body.ConvertLineEnds("<br>") + "</body>";
}

// The text as it shows in a page, never as markup.
VDString EscapeMarkup(const VDString& text)
{
    // The result is built in one pass over the source, so the "&" of an inserted "&lt;" is not
    // escaped a second time.
    std::string out;
    for (const char* c = text.c_str(); *c; ++c)
    {
        switch (*c)
        {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += *c;
        }
    }
    return VDString(out.c_str());
}

const int kPageWidth = 500;
const int kPageMargin = 10;
const int kMinPageHeight = 60;
const int kMaxPageHeight = 500;

// Pads a version to three fields ("3.2" -> "3.2.0", "3" -> "3.0.0"). Two
// appends reach three fields from any text with one; a text with an empty
// field ("3..1", ".1") never counts more, so the padding stops there.
VDString PadVersion(VDString version)
{
    // The count is taken again before each append, so "3.2" gets one ".0" and "3" gets two.
    for (int i = 0; i < 2 && version.CountTokens(false, ".-") <= 2; ++i)
        version += ".0";
    return version;
}
} // namespace

VDString& VDUpdateErrorText()
{
    // The string is allocated once and never deleted, so the reference stays valid even while
    // other statics are destroyed at exit. All dialogs share it: CheckForUpdate leaves the reason
    // here and BuildPage reads it.
    static VDString* text = new VDString();
    return *text;
}

void VDwxSetUpdateCheckClock(VDwxUpdateClock clock)
{
    gClock = clock;
}

void VDwxSetUpdateCheckShowHook(VDwxUpdateShowHook hook)
{
    gShowHook = std::move(hook);
}

// The order matters: settings are loaded before the question, since that depends on them, and the
// panel and sizer exist before BuildPage, because FitToPage measures with them.
VDwxUpdateCheckDialog::VDwxUpdateCheckDialog(wxWindow* parent, VDwxPrefs* prefs, int32_t flags,
                                             const wxPoint& position, const wxSize& size)
    : wxDialog(parent, wxID_ANY, ToWxString(UiText("UpdCheckDialogTitle", "Update check")), position, size,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog"),
      RequestFlags(flags), CheckInterval(1), Prefs(prefs), ParagraphStart("<p><center><b>"),
      ParagraphEnd("</b></center></p>"), SearchThread(nullptr), PanelColour(0, 43, 71),
      LabelColour(255, 255, 255), AutoCheckEnabled(true),
      ShowAutoCheck((flags & kVDUpdateShowAutoCheck) != 0),
      ShowInterval((flags & kVDUpdateShowInterval) != 0), Panel(nullptr), Sizer(nullptr)
{
    // A passed object gets an additional reference and a null one is replaced by a new object, so
    // the destructor can release once in both cases.
    if (Prefs)
        Prefs->AddRef();
    else
        Prefs = new VDwxPrefs();
    VDwxUpdateCheckDialog::LoadSettings();

    // The user has just decided about automatic checks, so the controls for that choice are
    // switched off, whatever the flags asked for.
    if (AskAutomaticCheck())
    {
        ShowAutoCheck = false;
        ShowInterval = false;
    }

    Panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                        "panel");
    CreateControls(Panel, true, true);
    Sizer = new wxBoxSizer(wxVERTICAL);
    Sizer->Add(Panel, 1, wxEXPAND | wxALL, 0);
    SetSizer(Sizer);
    Sizer->SetSizeHints(this);
    WriteControls();
    Panel->SetBackgroundColour(PanelColour);
    UpdateIntervalControls();

    // This first page is built before any check. CheckForUpdate builds it again once its result is
    // in RequestFlags.
    BuildPage();
    Layout();
}

// The controls are read into the fields before these are written, and the preferences are released
// last because WriteSettings needs them. The child windows still exist here; the base class
// destroys them later.
VDwxUpdateCheckDialog::~VDwxUpdateCheckDialog()
{
    ReadControls();
    WriteSettings();
    StopSearchProgress();
    if (Prefs)
        Prefs->Release();
    Prefs = nullptr;
}

void VDwxUpdateCheckDialog::SetShowAutoCheck(bool show)
{
    ShowAutoCheck = show;
}

void VDwxUpdateCheckDialog::SetShowInterval(bool show)
{
    ShowInterval = show;
}

void VDwxUpdateCheckDialog::SetProductName(const VDString& name)
{
    ProductName = name;
}

bool VDwxUpdateCheckDialog::IsCheckDue()
{
    if (!AutoCheckEnabled)
        return false;
    // The replacement stays in the field, so the destructor stores it even if no check follows.
    if (LastCheck.IsEmpty())
        LastCheck = kFirstLastCheck;
    VDDateTime last;
    last.Parse(LastCheck);
    // Whole days either way; kept in 64 bits, so that no stored date, however
    // far off, wraps round into a small number.
    const int64_t seconds = std::llabs(last.SecondsBetween(Now()));
    const int64_t days = VDSecondsToDays(seconds);
    // With an interval of 7, a check 3 days ago is not due and one 7 days ago is. A date 10 days
    // in the future counts like one 10 days past. An interval of zero or less makes every check
    // due.
    return days >= CheckInterval;
}

VDString VDwxUpdateCheckDialog::GetVersionURL(const VDString& name)
{
    VDString url = UiText("VersionInfoURL", "VersionInfoURL");
    // If the language text does not unpack, the built-in address is tried. If that fails too, the
    // result is empty and no file name is added.
    if (!VDUnpackText(url))
    {
        url = kPackedDefaultURL;
        if (!VDUnpackText(url))
            return VDString();
    }
    // No separator is inserted, so the unpacked base has to bring its own.
    return url + name + ".vdb";
}

void VDwxUpdateCheckDialog::LoadSettings()
{
    AutoCheckEnabled = Prefs->GetBool(kKeyEnabled, true);
    // The field's present value is the default, so the constructor must have set it (to 1) before
    // this runs.
    CheckInterval = Prefs->GetInt(kKeyInterval, CheckInterval);
    LastCheck = Prefs->GetString(kKeyLastCheck, VDString());
}

void VDwxUpdateCheckDialog::WriteSettings()
{
    if (!Prefs)
        return;
    Prefs->SetInt(kKeyEnabled, AutoCheckEnabled ? 1 : 0);
    Prefs->SetInt(kKeyInterval, CheckInterval);
    Prefs->SetString(kKeyLastCheck, LastCheck);
    // Sent after the three values are set, so that the save request covers all of them.
    Prefs->SendToApp(VDCommMessage(MsgPrefsSave, 0, 0, VDString(), 0));
}

void VDwxUpdateCheckDialog::SaveSettings()
{
    WriteSettings();
}

bool VDwxUpdateCheckDialog::AskAutomaticCheck()
{
    // WriteSettings stores 0 or 1, so -1 can only be the default for a missing key. Either stored
    // answer keeps the question from coming back.
    if (Prefs->GetInt(kKeyEnabled, -1) >= 0)
        return false;
    wxWindow* parent = GetParent() ? GetParent() : this;
    const int answer = VDwxMessageBox(
        parent, UiText("UpdAskAutoUpdateMessage", "Enable automatic update checks at program start?"),
        UiText("UpdAskAutoUpdateCaption", "Update checks at program start?"), wxYES_NO | wxICON_QUESTION);
    // Anything but Yes switches the automatic check off.
    AutoCheckEnabled = answer == wxID_YES;
    // During construction this runs before CreateControls, which is why the constructor calls
    // WriteControls again later.
    WriteControls();
    SaveSettings();
    return true;
}

int32_t VDwxUpdateCheckDialog::CheckForUpdate(const VDString& url, const VDString& version,
                                              const VDString& build)
{
    int32_t result = 0;
    VDString answer;
    try
    {
        // Not due and not forced returns 0 before any request is sent; RunUpdateCheck then shows
        // no dialog.
        if (!IsCheckDue() && !(RequestFlags & kVDUpdateForced))
            return 0;
        StartSearchProgress();
        const VDCommMessage reply = SendRequestAndCollect(VDCommMessage(MsgFetchURL, 0, 0, url, 0));
        answer = reply.Text;
        if (reply.Value == kVDFetchNotMade)
        {
            // The library looked nothing up: no result to show, only why, and no check to remember.
            VDUpdateErrorText() = answer;
            // The flag and the error text have to be set before BuildPage, which takes both from
            // there.
            RequestFlags |= kVDUpdateNotChecked;
            BuildPage();
            StopSearchProgress();
            return kVDUpdateNotChecked;
        }
        if (answer.IsEmpty())
        {
            VDUpdateErrorText() = UiText("UpdNoVersionFileErrText", "No version info file available!");
            result = kVDUpdateNoVersionInfo;
        }
        else
        {
            VersionInfo.SetOption(1);
            VersionInfo.AddStringText(answer, true);
            VersionInfo.SelectLanguage();
            VDString serverVersion = VersionInfo.GetText("Version", "0", true);
            const VDString serverBuild = VersionInfo.GetText("Build", VDString(), true);
            // Without a separate build, it is taken from the version text as passed in, before
            // filtering.
            const VDString runningBuild = build.IsEmpty() ? version.GetToken(3, false, ".-") : build;
            VDString runningVersion = version.FilterChars("dab", true);
            serverVersion = serverVersion.FilterChars("dab", true);
            if (serverVersion.IsEmpty())
                result = kVDUpdateNoVersionInfo;
            else
            {
                runningVersion = PadVersion(runningVersion);
                serverVersion = PadVersion(serverVersion);
                const VDVersion running(runningVersion + "." + runningBuild);
                const VDVersion server(serverVersion + "." + serverBuild);
                // An equal or newer running version counts as up to date.
                result = running < server ? kVDUpdateAvailable : kVDUpdateUpToDate;
            }
        }
    }
    catch (...)
    {
        result = kVDUpdateError;
        // The answer is still empty if the request itself threw, and holds the fetched text if
        // evaluating it did.
        VDUpdateErrorText() = answer;
    }
    RequestFlags |= result;
    // Failed checks are remembered too, so the next automatic one waits out the interval. Only the
    // field changes here; the destructor writes it to the preferences, even for a dialog that was
    // never shown.
    LastCheck = Now().ToText();
    BuildPage();
    StopSearchProgress();
    return result;
}

void VDwxUpdateCheckDialog::BuildPage()
{
    // Header and footer come from the version information in every case. The text does so only
    // when an update is available or no result is set; the other branches replace it.
    Header = VersionInfo.GetText("Header", kDefaultHeader, true);
    Text = VersionInfo.GetText("Text", VDString(), true);
    Footer = VersionInfo.GetText("Footer", VDString(), true);
    VDString title;
    if (RequestFlags & kVDUpdateNotChecked)
    {
        title = UiText("UpdCheckDialogTitle", "Update check");
        Text = ParagraphStart + UiText("UpdNotCheckedText", "No update check was made.") + ParagraphEnd;
        // The reason is plain words, so it is escaped before it joins the markup.
        if (!VDUpdateErrorText().IsEmpty())
            Text += "<p><center>" + EscapeMarkup(VDUpdateErrorText()) + "</center></p>";
    }
    else if (RequestFlags & kVDUpdateNoVersionInfo)
    {
        title = UiText("UpdUnexpectedErrCaption", "Warning");
        // ShowPage turns the "\n" into a line break in the page.
        Text = ParagraphStart + UiText("UpdUnexpectedErrText", "An error has occurred.") + "\n" +
               VDUpdateErrorText() + ParagraphEnd;
    }
    else if (RequestFlags & kVDUpdateError)
    {
        title = UiText("UpdConnErrCaption", "Connection error");
        Text =
            ParagraphStart +
            UiText("UpdConnErrText", "Could not connect to version server. Please check your connection.") +
            ParagraphEnd;
    }
    else if (RequestFlags & kVDUpdateUpToDate)
    {
        title = UiText("UpdLatestVersionCaption", "Info");
        Text = ParagraphStart + UiText("UpdLatestVersionText", "Your version is up-to-date.") + ParagraphEnd;
    }
    else if (RequestFlags & kVDUpdateAvailable)
    {
        // Version "3.3" with build "120" gives "Update available! New version: 3.3 120".
        title = UiText("UpdNewVersionCaption", "Update available! New version: ") +
                VersionInfo.GetText("Version", VDString(), true);
        const VDString serverBuild = VersionInfo.GetText("Build", VDString(), true);
        if (!serverBuild.IsEmpty())
            title += " " + serverBuild;
        const VDString release = VersionInfo.GetText("Release", VDString(), true);
        if (!release.IsEmpty())
            title += " " + release;
    }
    SetTitle(ToWxString(title));
    ShowPage();
}

void VDwxUpdateCheckDialog::ShowPage()
{
    wxHtmlWindow* html = VDwxKindOf<wxHtmlWindow>(FindWindow(kVDUpdateHtmlId));
    // Without the HTML window nothing is shown and PageText keeps its former value.
    if (!html)
        return;
    // The header may or may not bring its own body tag; exactly this case decides whether one is
    // put in front.
    VDString page = Header.Find("<body") >= 0 ? Header : "<body>" + Header;
    page += Text.ConvertLineEnds("<br>");
    page += Footer;
    if (page.Find("</body>") < 0)
        page += "</body>";
    // The length is tested first, so an oversized page is not scanned for nesting. The fallback
    // uses Text alone and drops header and footer.
    if (page.Length() > kMaxPageBytes ||
        PageNesting(std::string(page.c_str(), static_cast<size_t>(page.Length()))) > kMaxPageNesting)
        page = PlainTextPage(Text);
    PageText = page;
    html->SetPage(ToWxString(page));
    FitToPage(html);
}

void VDwxUpdateCheckDialog::FitToPage(wxHtmlWindow* html)
{
    // The dialog is as tall as its page needs, up to the room a long page gets.
    wxHtmlContainerCell* cell = html->GetInternalRepresentation();
    if (!cell || !Sizer)
        return;
    // A cell height of 30 gives 50 with margins and is raised to 60; 200 gives 220; 900 gives 920
    // and is cut to 500.
    const int height =
        std::min(std::max(cell->GetHeight() + 2 * kPageMargin, kMinPageHeight), kMaxPageHeight);
    html->SetMinSize(wxSize(kPageWidth, height));
    // The panel's hints were taken from the page's first size: they are taken again.
    if (Panel && Panel->GetSizer())
        Panel->GetSizer()->SetSizeHints(Panel);
    // The panel's hints come first because the dialog's sizer computes its minimum from the panel.
    Sizer->SetSizeHints(this);
    Fit();
}

bool RunUpdateCheck(const VDString& name, const VDString& version, const VDString& build, bool forced,
                    wxWindow* parent)
{
    // Created on the heap because Destroy, not delete, ends a wxWidgets dialog. With null
    // preferences it makes its own, and its constructor may already ask the question about
    // automatic checks.
    auto* dialog =
        new VDwxUpdateCheckDialog(parent, nullptr, (forced ? kVDUpdateForced : 0) | kVDUpdateShowAutoCheck);
    dialog->SetProductName(name);
    const VDString url = dialog->GetVersionURL(name);
    const int32_t result = dialog->CheckForUpdate(url, version, build);
    // An automatic check stays silent when the program is up to date, no version information was
    // found or no lookup was made. A forced one shows every outcome.
    if ((result & (kVDUpdateAvailable | kVDUpdateError)) || forced)
    {
        dialog->CentreOnParent(wxBOTH);
        // Enter and Escape close it like every other dialog.
        if (wxWindow* close = dialog->FindWindow(wxID_OK))
            close->SetFocus();
        if (gShowHook)
            gShowHook(*dialog);
        else
            dialog->ShowModal();
    }
    // This is the outcome of Destroy, not of the check. The dialog's destructor then saves the
    // settings and the check date.
    return dialog->Destroy();
}
