// Toolkit utilities shared by every window.
#include "controls/VDwxUtilities.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/display.h>
#include <wx/generic/msgdlgg.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "VDError.h"
#include "VDFileSpec.h"
#include "VDLanguage.h"
#include "VDMonitorMgr.h"
#include "VDStringArray.h"
#include "controls/VDwxTakeKeyboard.h"

namespace
{
// The message box waiting to be placed: its position, and whether the
// placement is still pending (the equivalent of an installed hook).
int gMessageBoxX = -1;
int gMessageBoxY = -1;
// Set by ShowMessageBox when a position is given; cleared by the first placement and again once
// the box has closed, so that a position serves one box only.
bool gMessageBoxHookInstalled = false;

// True while RunPendingIdle is dispatching events; a handler run from there finds it set.
bool gRunPendingIdleBusy = false;

// Long messages are broken into lines of about this many average characters,
// as desktop message boxes do, so that the box grows in height, not in width.
const int kMessageLineChars = 60;

// The button that Enter presses: the one the style names as default.
int DefaultButtonId(long style)
{
    // A default flag counts only when its button is in the style too: wxNO_DEFAULT without wxNO
    // falls through to OK or Yes.
    if ((style & wxCANCEL_DEFAULT) && (style & wxCANCEL))
        return wxID_CANCEL;
    if ((style & wxNO_DEFAULT) && (style & wxNO))
        return wxID_NO;
    if (style & wxOK)
        return wxID_OK;
    if (style & wxYES)
        return wxID_YES;
    return wxID_NONE;
}

// The message dialog of ShowMessageBox: the toolkit's own dialog, placed by
// the pending position at the moment it is shown, after the toolkit has
// centred it and before it appears.
//
// Dismissing a box is never consent: Escape and the window's close button
// give Cancel, or No where there is no Cancel (the toolkit would fall back to
// the affirmative button). Enter presses the default button only: it starts
// with the focus, since a focused button takes Enter on this platform.
class PositionedMessageDialog : public wxGenericMessageDialog
{
public:
    PositionedMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, message, caption, style), Style(style)
    {
        if (style & wxCANCEL)
            SetEscapeId(wxID_CANCEL);
        else if (style & wxNO)
            SetEscapeId(wxID_NO);
    }

    // The order matters. The position is applied before the toolkit shows the box, so it appears
    // in place, and TakeKeyboardWhenShown has to come first as well because it ignores a window
    // that is already mapped. The focus is set again afterwards in case showing the box has moved
    // it. Hiding goes straight to the toolkit.
    bool Show(bool show = true) override
    {
        if (show)
            FocusDefaultButton();
        if (show && gMessageBoxHookInstalled)
            MessageBoxPositionHook(5, this);
        if (show)
            TakeKeyboardWhenShown(this);
        const bool result = wxGenericMessageDialog::Show(show);
        if (show)
            FocusDefaultButton();
        return result;
    }

private:
    void FocusDefaultButton()
    {
        wxButton* button = dynamic_cast<wxButton*>(FindWindow(DefaultButtonId(Style)));
        if (!button)
            return;
        button->SetDefault();
        button->SetFocus();
    }

    long Style;
};

// Visits the windows of the sizer and of its nested sizers in order. Spacers are passed over, and
// the children of a visited window are not entered. A null sizer does nothing.
void ForEachSizerWindow(wxSizer* sizer, const std::function<void(wxWindow*)>& action)
{
    if (!sizer)
        return;
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (item->IsWindow())
            action(item->GetWindow());
        else if (item->IsSizer())
            ForEachSizerWindow(item->GetSizer(), action);
    }
}
} // namespace

// ---- Strings and paths ---------------------------------------------------

wxString ToWxString(const VDString& text)
{
    const int length = text.Length();
    if (length == 0)
        return wxString();
    // The base library's decoder, replacing: the toolkit's own gives up on the
    // whole text at one bad byte and lets encoded surrogates through.
    std::vector<uint32_t> values(static_cast<size_t>(length));
    // The buffer has one slot for each byte, which is enough because an encoded character takes at
    // least one byte; count tells how many slots were filled.
    const int count = VDDecodeUTF8(text.c_str(), length, values.data(), VDUTF8Decoding::Replace);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    std::copy(values.begin(), values.begin() + count, wide.begin());
    return wxString(wide);
}

VDString FromWxString(const wxString& text)
{
    if (text.length() > size_t(INT_MAX))
        VDTHROW(VDOutOfRange);
    // Four bytes is the longest UTF-8 encoding of one character, so the loop can write through
    // &out[length] without growing the string.
    std::string out(text.length() * 4, '\0');
    size_t length = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        length += size_t(VDEncodeUTF8(uint32_t((*it).GetValue()), &out[length], VDUTF8Decoding::Replace));
    // The first check bounds the characters, this one the bytes: 600 million characters of four
    // bytes each pass the first but make 2.4 billion bytes, more than an int holds.
    if (length > size_t(INT_MAX))
        VDTHROW(VDOutOfRange);
    return VDString(out.data(), int(length));
}

VDString WxStringToPath(const wxString& text)
{
    // The result is the form VDFileSpec gives back, which need not equal the text passed in.
    VDFileSpec spec;
    spec.SetPath(FromWxString(text));
    return spec.GetPath();
}

// ---- Colours and fonts ---------------------------------------------------

wxColour LookupColour(const VDString& key, const VDString& defaultText)
{
    const VDString text = VDLanguage::Get()->GetText(key, defaultText, false);
    // Four numbers are looked for in both texts before three are accepted in either, so a default
    // with an alpha value wins over a found text with only three numbers. A scan that stops early
    // may already have written some channels; the one that succeeds overwrites them. If neither
    // text gives three numbers the alpha is 0, a fully transparent colour.
    int red = 255, green = 255, blue = 255, alpha = 255;
    if (std::sscanf(text.c_str(), "%d %d %d %d", &red, &green, &blue, &alpha) == 4 ||
        std::sscanf(defaultText.c_str(), "%d %d %d %d", &red, &green, &blue, &alpha) == 4)
    {
    }
    else if (std::sscanf(text.c_str(), "%d %d %d", &red, &green, &blue) == 3 ||
             std::sscanf(defaultText.c_str(), "%d %d %d", &red, &green, &blue) == 3)
        alpha = 255;
    else
        alpha = 0;
    // Only the low byte of each number counts: 256 becomes 0 and 300 becomes 44.
    return wxColour((unsigned char)(red & 0xFF), (unsigned char)(green & 0xFF), (unsigned char)(blue & 0xFF),
                    (unsigned char)(alpha & 0xFF));
}

wxFont DeriveFont(const wxFont& base, int percent, int pointSize, int family, int style, int weight,
                  int underline, const wxString& faceName)
{
    // Zero or less means "as in the base font" for the numeric arguments, but underline needs a
    // negative value for that, since 0 is a request for no underline. Without a usable base the
    // fixed defaults take over, such as 10 points.
    if (base.IsOk())
    {
        if (pointSize <= 0)
            pointSize = base.GetPointSize();
        if (family <= 0)
            family = base.GetFamily();
        if (style <= 0)
            style = base.GetStyle();
        if (weight <= 0)
            weight = base.GetNumericWeight();
        if (underline < 0)
            underline = base.GetUnderlined() ? 1 : 0;
    }
    else
    {
        if (pointSize <= 0)
            pointSize = 10;
        if (family <= 0)
            family = wxFONTFAMILY_DEFAULT;
        if (style <= 0)
            style = wxFONTSTYLE_NORMAL;
        if (weight <= 0)
            weight = wxFONTWEIGHT_NORMAL;
        if (underline < 0)
            underline = 0;
    }
    // Adding 50 rounds to the nearest whole point: 90 percent of 12 is (1080 + 50) / 100 = 11, and
    // 125 percent of 10 is 13. The percentage also applies to a size passed in by the caller.
    if (percent > 0 && percent != 100)
        pointSize = (percent * pointSize + 50) / 100;
    wxFontInfo info(pointSize);
    info.Family(wxFontFamily(family)).Style(wxFontStyle(style)).Weight(weight).Underlined(underline != 0);
    // The base font's face is not carried over; with an empty name the family decides which face
    // is used.
    if (!faceName.empty())
        info.FaceName(faceName);
    return wxFont(info);
}

void ChangeWindowFont(wxWindow* window, int percent, int pointSize, int family, int style, int weight,
                      int underline, const wxString& faceName)
{
    if (!window)
        return;
    window->SetFont(
        DeriveFont(window->GetFont(), percent, pointSize, family, style, weight, underline, faceName));
}

void SetWindowFontVariant(wxWindow* window, int pointSize)
{
    if (!window)
        return;
    const wxFont current = window->GetFont();
    // The empty face name lets the fixed-width family take effect. A pointSize of zero or less
    // keeps the current size, and 100 percent leaves it unscaled.
    window->SetFont(DeriveFont(current, 100, pointSize, wxFONTFAMILY_TELETYPE, current.GetStyle(),
                               current.GetNumericWeight(), current.GetUnderlined() ? 1 : 0, wxString()));
}

void SetHyperlinkColours(wxHyperlinkCtrl* link, const wxColour& normal, const wxColour& hover,
                         const wxColour& visited, const wxColour& background)
{
    if (!link)
        return;
    if (background.IsOk())
        link->SetBackgroundColour(background);
    // Hover and visited colours apply only together with a valid normal colour, which also stands
    // in for whichever of them is not set. The background does not depend on this.
    if (normal.IsOk())
    {
        link->SetNormalColour(normal);
        link->SetHoverColour(hover.IsOk() ? hover : normal);
        link->SetVisitedColour(visited.IsOk() ? visited : normal);
    }
}

// ---- Message boxes -------------------------------------------------------

int ShowMessageBox(wxWindow* parent, const VDString& message, const VDString& caption, long style,
                   const wxPoint& position, const VDString& labels)
{
    // Drops a position left pending from an earlier call. With both coordinates at -1 nothing is
    // installed and the toolkit's placement stands.
    gMessageBoxHookInstalled = false;
    if (position.x != -1 || position.y != -1)
    {
        gMessageBoxX = position.x;
        gMessageBoxY = position.y;
        gMessageBoxHookInstalled = true;
    }

    VDString title = caption;
    if (title.IsEmpty())
    {
        title = VDLanguage::Get()->GetText("Application", VDString(), false);
        // Getting the key itself back counts as having no title, and the toolkit's standard
        // caption is used below.
        if (title == "Application")
            title = VDString();
    }

    PositionedMessageDialog dialog(
        parent, wxString(), title.IsEmpty() ? wxString(wxMessageBoxCaptionStr) : ToWxString(title), style);
    dialog.SetMessage(WrapMessageText(ToWxString(message), parent ? parent->GetFont() : wxFont()));
    // Kind::None leaves the toolkit's own button labels in place.
    const QuestionLabels custom = ReadQuestionLabels(labels, style);
    switch (custom.kind)
    {
    case QuestionLabels::Kind::YesNoCancel:
        dialog.SetYesNoCancelLabels(ToWxString(custom.first), ToWxString(custom.second), ToWxString(custom.third));
        break;
    case QuestionLabels::Kind::YesNo:
        dialog.SetYesNoLabels(ToWxString(custom.first), ToWxString(custom.second));
        break;
    case QuestionLabels::Kind::OKCancel:
        dialog.SetOKCancelLabels(ToWxString(custom.first), ToWxString(custom.second));
        break;
    case QuestionLabels::Kind::None:
        break;
    }

    const int result = dialog.ShowModal();
    // Cleared here too, in case the box never reached the hook.
    gMessageBoxHookInstalled = false;
    return result;
}

QuestionLabels ReadQuestionLabels(const VDString& labels, long style)
{
    QuestionLabels result;
    if (labels.IsEmpty())
        return result;
    const VDString first = labels.GetToken(0, false, "|");
    const VDString second = labels.GetToken(1, false, "|");
    const VDString third = labels.GetToken(2, false, "|");
    const long yesNoCancel = wxYES | wxNO | wxCANCEL;
    const long yesNo = wxYES | wxNO;
    // The set with the most buttons is tried first, and each test needs the whole mask, not just
    // one of its bits. A style of Yes, No and Cancel with the labels "Save|Discard" fails here for
    // want of a third label and becomes YesNo, so Cancel keeps its standard label.
    if ((style & yesNoCancel) == yesNoCancel && !first.IsEmpty() && !second.IsEmpty() && !third.IsEmpty())
        result.kind = QuestionLabels::Kind::YesNoCancel;
    else if ((style & yesNo) == yesNo && !first.IsEmpty() && !second.IsEmpty())
        result.kind = QuestionLabels::Kind::YesNo;
    else if ((style & wxOK) && (style & wxCANCEL) && !first.IsEmpty() && !second.IsEmpty())
        result.kind = QuestionLabels::Kind::OKCancel;
    else
        return result;
    // Reached only when a kind was chosen: for Kind::None the label fields stay as constructed,
    // even if some tokens were present.
    result.first = first;
    result.second = second;
    if (result.kind == QuestionLabels::Kind::YesNoCancel)
        result.third = third;
    return result;
}

wxString WrapMessageText(const wxString& text, const wxFont& font)
{
    wxScreenDC dc;
    dc.SetFont(font.IsOk() ? font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // With an average character 7 pixels wide the limit is 60 * 7 = 420 pixels.
    const int widthMax = kMessageLineChars * dc.GetCharWidth();
    wxString result;
    // The '\0' turns off wxSplit's escape character. With the default backslash, a line ending in
    // one, such as a folder path, would be joined to the next line.
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t n = 0; n < lines.size(); ++n)
    {
        if (n > 0)
            result += '\n';
        // Greedy: each line takes as many words as fit; a word longer than a
        // line stands alone on its line.
        wxString line;
        const wxString& source = lines[n];
        size_t start = 0;
        // The test includes start == length, so an empty line still makes one pass and a trailing
        // space yields a last empty word that keeps the space. After the last word start is length
        // + 1, which ends the loop.
        while (start <= source.length())
        {
            size_t end = source.find(' ', start);
            if (end == wxString::npos)
                end = source.length();
            const wxString word = source.substr(start, end - start);
            const wxString candidate = line.empty() ? word : line + ' ' + word;
            // With a limit of 420, a line that would grow to 430 is written out and the word
            // starts the next one. The check for an empty line keeps an overlong first word from
            // putting a blank line before itself.
            if (!line.empty() && dc.GetTextExtent(candidate).x > widthMax)
            {
                result += line + '\n';
                line = word;
            }
            else
                line = candidate;
            start = end + 1;
        }
        result += line;
    }
    return result;
}

int MessageBoxPositionHook(int code, wxWindow* window)
{
    // Acts only on code 5, the value PositionedMessageDialog::Show passes, and only while a
    // position is pending.
    if (code != 5 || !gMessageBoxHookInstalled || !window)
        return 0;
    wxPoint place = window->GetScreenPosition();
    // Each coordinate is replaced on its own: a position of (200, -1) moves the box to x = 200 and
    // keeps the y it already had.
    if (gMessageBoxX != -1)
        place.x = gMessageBoxX;
    if (gMessageBoxY != -1)
        place.y = gMessageBoxY;
    window->Move(place);
    gMessageBoxHookInstalled = false;
    return 0;
}

// ---- Display placement ---------------------------------------------------

void CentreOnDisplay(wxWindow* window, int displayNumber)
{
    if (!window)
        return;
    MonitorMgr* monitors = MonitorMgr::Get();
    // An unknown display number leaves the window where it is.
    if (!monitors || displayNumber < 0 || displayNumber >= monitors->GetCount())
        return;
    const VDRect rect = monitors->GetMonitorRect(displayNumber);
    const wxSize size = window->GetSize();
    // Adding the edges makes the result right for displays that do not start at 0: with edges 1920
    // and 3840 and a window 400 wide, x is (5760 - 400) / 2 = 2680.
    window->Move((rect.GetLeft() + rect.GetRight() - size.x) / 2,
                 (rect.GetTop() + rect.GetBottom() - size.y) / 2);
}

namespace
{
// The place of the dialog centred on its owner, within the owner's display's work area; false
// when it has no shown owner.
bool PlaceOnOwner(wxWindow* dialog)
{
    wxWindow* parent = dialog->GetParent();
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!owner || owner == dialog || !owner->IsShown())
        return false;
    const wxRect around = owner->GetScreenRect();
    const wxSize size = dialog->GetSize();
    wxPoint place(around.x + (around.width - size.x) / 2, around.y + (around.height - size.y) / 2);
    const int display = wxDisplay::GetFromWindow(owner);
    if (display != wxNOT_FOUND && unsigned(display) < wxDisplay::GetCount())
    {
        const wxRect work = wxDisplay(unsigned(display)).GetClientArea();
        // GetRight is the last column inside the area, hence the + 1. With a work area from 0 to
        // 1919, a dialog 500 wide centred at 1600 is pulled back to 1420. The maximum is taken
        // last, so a dialog wider than the area starts at its left edge and runs over on the
        // right; the same holds for the top.
        place.x = std::max(work.x, std::min(place.x, work.GetRight() + 1 - size.x));
        place.y = std::max(work.y, std::min(place.y, work.GetBottom() + 1 - size.y));
    }
    dialog->Move(place);
    return true;
}
} // namespace

void CentreOnOwner(wxWindow* dialog)
{
    if (!dialog)
        return;
    if (!PlaceOnOwner(dialog))
    {
        // A top-level window without a parent centres on its display.
        dialog->Centre(wxBOTH);
        return;
    }
    // The toolkit measures the texts again as it shows the dialog, and the dialog may come up
    // wider than it was centred: it is centred once more at the size it shows, unless something
    // has moved it in between.
    const wxRect centred = dialog->GetRect();
    // The handler stays bound, so every later showing makes the same check against the rectangle
    // recorded here. The event is skipped first so that other handlers still get it.
    dialog->Bind(wxEVT_SHOW,
                 [dialog, centred](wxShowEvent& event)
                 {
                     event.Skip();
                     if (!event.IsShown())
                         return;
                     // Posted rather than done at once, so that the size is read after the show
                     // event has been handled. The call is queued on the dialog itself and is
                     // dropped if the dialog is destroyed before it runs.
                     dialog->CallAfter(
                         [dialog, centred]
                         {
                             const wxRect now = dialog->GetRect();
                             if (now.GetPosition() == centred.GetPosition() &&
                                 now.GetSize() != centred.GetSize())
                                 PlaceOnOwner(dialog);
                         });
                 });
}

bool IsPointOnDisplay(int x, int y)
{
    int display = wxDisplay::GetFromPoint(wxPoint(x, y));
    // A point on no display is tested against the first one, whose area does not contain it, so
    // the answer is false. The count check below covers a system that reports no displays.
    if (display == wxNOT_FOUND)
        display = 0;
    if (unsigned(display) >= wxDisplay::GetCount())
        return false;
    // The client area leaves out panels and task bars, so a point beneath one of them counts as
    // off the display.
    return wxDisplay(unsigned(display)).GetClientArea().Contains(wxPoint(x, y));
}

void KeepOnDisplay(wxWindow* window, int x, int y, int width, int height)
{
    // Only the top left corner is tested; the rest may reach past the display. If the test fails,
    // or a size is not positive, the window keeps its present place and size.
    if (window && width > 0 && height > 0 && IsPointOnDisplay(x, y))
        window->SetSize(x, y, width, height);
}

// ---- Windows, labels and sizers ------------------------------------------

void AddHelpAccelerator(wxWindow* window)
{
    if (!window)
        return;
    wxAcceleratorEntry entry(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    // This replaces whatever accelerator table the window had. F1 then arrives as a command event
    // with wxID_HELP.
    window->SetAcceleratorTable(wxAcceleratorTable(1, &entry));
}

void SetCompositedStyle(wxWindow*, bool)
{
}

void RefreshOnSize(wxWindow* window, wxSizeEvent& event)
{
    if (window)
        window->Refresh(false);
    // Skipping lets the window's default size handling, such as sizer layout, still run.
    event.Skip();
}

wxSize MeasureWrappedText(wxWindow* window, const VDString& text, int wrapWidth, int windowHeight)
{
    // Lines are counted from the newlines rather than from the tokens, so blank lines add to the
    // height however SplitTokens treats them. The window must not be null, as it does the
    // measuring.
    int lineCount = text.IsEmpty() ? 0 : 1;
    for (int i = 0; i < text.Length(); ++i)
    {
        if (text.c_str()[i] == '\n')
            ++lineCount;
    }
    VDStringArray lines;
    text.SplitTokens(lines, "\n");
    int widest = 0, tallest = 0, lastHeight = 0;
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const wxSize extent = window->GetTextExtent(ToWxString(lines.GetAt(i)));
        // A window without width yet has no wrap width: dividing by half a
        // pixel would only add lines that no wrapping makes.
        if (wrapWidth > 0 && extent.x >= wrapWidth)
            lineCount += int(extent.x / (wrapWidth + 0.5));
        widest = std::max(widest, extent.x);
        tallest = std::max(tallest, extent.y);
        lastHeight = extent.y;
    }
    const int width = wrapWidth > 0 ? wrapWidth : widest;
    // The height is an estimate from the last line's height times the line count. For a window
    // without height only the tallest single line is given.
    const int height = windowHeight > 0 ? lastHeight * lineCount : tallest;
    return wxSize(width, height);
}

void SetWrappedLabel(wxWindow* parent, int id, const VDString& text, wxSizer* sizer)
{
    if (!parent)
        return;
    // A descendant only: the toolkit's search would also take the parent.
    wxWindow* window = nullptr;
    for (wxWindowList::compatibility_iterator node = parent->GetChildren().GetFirst(); node && !window;
         node = node->GetNext())
        window = node->GetData()->FindWindow(id);
    if (!window)
        return;
    // An empty text means that the label already shown is measured and wrapped again.
    VDString label = text.IsEmpty() ? FromWxString(window->GetLabel()) : text;
    label = label.ConvertLineEnds("\n");

    const wxSize size = window->GetSize();
    const int textWidth = window->GetTextExtent(ToWxString(label)).x;
    // Wraps at the present width, unless the text is wider than the window and a maximum width is
    // set that the text reaches. With a width of 100 and a text of 300, a maximum of 200 wraps at
    // 200, but a maximum of 400 leaves it at 100.
    int wrapWidth = size.x;
    const int maxWidth = window->GetMaxWidth();
    if (textWidth > size.x && maxWidth > 0 && maxWidth <= textWidth)
        wrapWidth = maxWidth;
    const wxSize needed = MeasureWrappedText(window, label, wrapWidth, size.y);

    wxSize finalSize = needed;
    if (wxStaticText* staticText = VDwxKindOf<wxStaticText>(window))
    {
        staticText->SetLabel(ToWxString(label));
        staticText->SetSize(needed);
        // Drops the old minimum so that it does not hold the control at an earlier size. Wrap with
        // -1 breaks no lines, and the size is read only afterwards because wrapping can change it.
        staticText->SetMinSize(wxDefaultSize);
        staticText->Wrap(textWidth > needed.x ? needed.x : -1);
        finalSize = staticText->GetSize();
    }
    else
    {
        window->SetLabel(ToWxString(label));
        window->SetSize(needed);
    }
    // The sizer goes by the minimum size, so it has to be set before Layout.
    window->SetMinSize(finalSize);
    window->SetInitialSize(finalSize);

    // The caller's sizer takes precedence; the fallback is the sizer that the labelled window
    // itself owns, not the one it sits in.
    wxSizer* layoutSizer = sizer ? sizer : window->GetSizer();
    if (layoutSizer)
        layoutSizer->Layout();
}

void EnableSizerItems(wxSizer* sizer, bool enable)
{
    ForEachSizerWindow(sizer, [enable](wxWindow* window) { window->Enable(enable); });
}

void SetSizerBackgroundColour(wxSizer* sizer, const wxColour& colour)
{
    ForEachSizerWindow(sizer, [&colour](wxWindow* window) { window->SetBackgroundColour(colour); });
}

void SetSizerForegroundColour(wxSizer* sizer, const wxColour& colour)
{
    ForEachSizerWindow(sizer, [&colour](wxWindow* window) { window->SetForegroundColour(colour); });
}

void RunPendingIdle()
{
    // Handlers run by the yield can call this again; the nested call returns at once instead of
    // dispatching events recursively.
    if (gRunPendingIdleBusy)
        return;
    gRunPendingIdleBusy = true;
    wxYieldIfNeeded();
    gRunPendingIdleBusy = false;
}

bool IsRunPendingIdleBusy()
{
    // Lets a handler find out that it is running inside RunPendingIdle's yield.
    return gRunPendingIdleBusy;
}

// ---- Built-in 16 x 16 pictures -------------------------------------------

namespace
{
struct Icon16
{
    // Rows from the top down with three bytes for each pixel, 768 in all: the layout wxImage
    // reads.
    unsigned char rgb[16 * 16 * 3];
};

// The seven pictures of the job list, drawn at compile time so that they live
// in constant data like a picture compiled into the program.
constexpr Icon16 DrawIcon16(int index)
{
    Icon16 icon{};
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            unsigned char r = 255, g = 255, b = 255;
            // Coordinates are doubled so that the centre, which falls between pixels 7 and 8, is a
            // whole number: x = 7 gives -1 and x = 8 gives 1. The disc's limit of 13 therefore
            // means a radius of 6.5 pixels, and rows 7 and 8 are filled from x = 2 to x = 13.
            const int dx = 2 * x - 15, dy = 2 * y - 15;
            const bool disc = dx * dx + dy * dy <= 13 * 13;
            switch (index)
            {
            case 0: // waiting: grey disc
                if (disc)
                    r = g = b = 160;
                break;
            case 1: // running: blue triangle pointing right
                // The allowed height shrinks by one pixel at top and bottom with each column: at x
                // = 4 the limit is 17, so the whole column is filled, and at x = 12 it is 1, which
                // leaves rows 7 and 8 as the tip.
                if (x >= 4 && x <= 12 && (dy < 0 ? -dy : dy) <= 2 * (12 - x) + 1)
                    r = 30, g = 90, b = 200;
                break;
            case 2: // done: green tick
                // The long stroke climbs from rows 8 and 9 at x = 5 to rows 0 and 1 at x = 13; the
                // short one below falls from rows 5 and 6 at x = 2 to rows 9 and 10 at x = 6,
                // where the two join.
                if ((y == 16 - x - 2 || y == 15 - x - 2) && x >= 5 && x <= 13)
                    r = 20, g = 150, b = 40;
                else if ((y == x + 3 || y == x + 4) && x >= 2 && x <= 6)
                    r = 20, g = 150, b = 40;
                break;
            case 3: // failed: red cross
                // Two diagonals, each two pixels wide in a row, cut off two pixels from the
                // border.
                if ((x == y || x == y + 1 || x == 15 - y || x == 16 - y) && x >= 2 && x <= 13 && y >= 2 &&
                    y <= 13)
                    r = 200, g = 30, b = 30;
                break;
            case 4: // paused: two dark bars
                if (y >= 3 && y <= 12 && ((x >= 4 && x <= 6) || (x >= 9 && x <= 11)))
                    r = g = b = 70;
                break;
            case 5: // warning: orange disc
                if (disc)
                    r = 240, g = 150, b = 20;
                break;
            case 6: // cancelled: framed grey box
                if (x == 2 || x == 13 || y == 2 || y == 13)
                    r = g = b = 90;
                else if (x > 2 && x < 13 && y > 2 && y < 13)
                    r = g = b = 210;
                break;
            default:
                break;
            }
            // The pixel at x = 3, y = 2 starts at byte (32 + 3) * 3 = 105.
            const int at = (y * 16 + x) * 3;
            icon.rgb[at] = r;
            icon.rgb[at + 1] = g;
            icon.rgb[at + 2] = b;
        }
    }
    return icon;
}

// The length has to agree with the cases of DrawIcon16 and with the bound in MakeBuiltinIcon16.
constexpr Icon16 kBuiltinIcons16[7] = {DrawIcon16(0), DrawIcon16(1), DrawIcon16(2), DrawIcon16(3),
                                       DrawIcon16(4), DrawIcon16(5), DrawIcon16(6)};
} // namespace

wxBitmap MakeBuiltinIcon16(unsigned int index)
{
    if (index >= 7)
        return wxNullBitmap;
    // The image only reads the constant data (static data: never freed or written).
    wxImage image(16, 16, const_cast<unsigned char*>(kBuiltinIcons16[index].rgb), true);
    return wxBitmap(image);
}

// ---- Freezing ------------------------------------------------------------

VDwxFreezeHelper::VDwxFreezeHelper(wxWindow* window, int childId, bool active)
    : Window(window), Active(active)
{
    // An entry in Ids switches SetFrozen from the window itself to the children with those ids.
    Ids.InsertAt(0, childId);
    if (Active)
        SetFrozen(true);
}

VDwxFreezeHelper::VDwxFreezeHelper(wxWindow* window, bool active) : Window(window), Active(active)
{
    if (Active)
        SetFrozen(true);
}

VDwxFreezeHelper::~VDwxFreezeHelper()
{
    // Children are looked up by id again here, so one destroyed in the meantime is simply not
    // found.
    if (Active && Window)
        SetFrozen(false);
}

void VDwxFreezeHelper::Refreeze()
{
    // Freezes targets that were thawed, or created under the same id, since the last call; those
    // still frozen are left as they are.
    if (Active)
        SetFrozen(true);
}

void VDwxFreezeHelper::SetFrozen(bool freeze)
{
    if (!Window)
        return;
    auto apply = [freeze](wxWindow* target)
    {
        if (!target || target->IsTopLevel())
            return;
        // The toolkit counts nested freezes. Testing IsFrozen keeps repeated Refreeze calls from
        // adding levels that the single Thaw at the end would not undo.
        if (freeze && !target->IsFrozen())
            target->Freeze();
        else if (!freeze && target->IsFrozen())
            target->Thaw();
    };
    if (Ids.GetCount() == 0)
        apply(Window);
    else
    {
        for (int i = 0; i < Ids.GetCount(); ++i)
            apply(Window->FindWindow(Ids.GetAt(i)));
    }
}

// ---- Transparent static text ---------------------------------------------

MakeStaticTextTransparentEvtHandler::MakeStaticTextTransparentEvtHandler(wxStaticText* text)
    : StaticText(text), PreviousHandler(text ? text->GetEventHandler() : nullptr)
{
}

// Paints the text itself and forwards everything else to PreviousHandler. That pointer is taken at
// construction, so the object has to be created before it is pushed on the window; created
// afterwards from the top of the chain, it could forward to the wrong handler.
bool MakeStaticTextTransparentEvtHandler::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_PAINT && StaticText)
    {
        // A paint event needs a wxPaintDC on the window even for simple drawing, as it marks the
        // area as painted. Returning true keeps the control's own painting, with its background,
        // from running.
        wxPaintDC dc(StaticText);
        dc.SetFont(StaticText->GetFont());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(StaticText->GetLabel(), 0, 0);
        return true;
    }
    // A local copy, because the member is gone once the handler has deleted itself.
    wxEvtHandler* previous = PreviousHandler;
    // Destroy events can also come up from child windows, so the event object is compared. Because
    // of the delete below, the handler has to be allocated with new and must not be deleted by its
    // creator once this has run.
    if (event.GetEventType() == wxEVT_DESTROY && StaticText && event.GetEventObject() == StaticText)
    {
        // The toolkit insists that a window is destroyed with its own handler
        // in place: step out of the chain and go.
        StaticText->RemoveEventHandler(this);
        const bool handled = previous ? previous->ProcessEvent(event) : false;
        delete this;
        return handled;
    }
    return previous ? previous->ProcessEvent(event) : false;
}

bool IsSeparatorItem(const VDString& text)
{
    if (text.IsEmpty())
        return false;
    // A text for which VDFileSpec reports a file kind is an entry, not a separator, even if its
    // name fits one of the patterns.
    if (VDFileSpec(text).GetFileKind() != 0)
        return false;
    return text.MatchWildcard("--[*]--*") || text.MatchWildcard("- * -*") || text.MatchWildcard("----*");
}

void DrawFocusRing(wxDC& dc, const wxSize& size)
{
    const int width = 2;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), width));
    // A pen two pixels wide is centred on the outline, so the rectangle is moved in by one to stay
    // in view. For a size of 100 by 20 it is drawn at (1, 1) with 99 by 19, which puts the right
    // edge on column 99.
    dc.DrawRectangle(width / 2, width / 2, size.x - width + 1, size.y - width + 1);
}
