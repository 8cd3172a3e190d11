// The pages of the ICC profile viewer.
#include "viewer/VDwxViewICCPanels.h"

#include <algorithm>
#include <charconv>
#include <vector>
#include <string>

#include <wx/font.h>
#include <wx/textctrl.h>

#include "VDMessageCodes.h"
#include "controls/VDwxUtilities.h"
#include "graph/VDwxGraphPane.h"
#include "layouts/VDwxViewICC_wdr.h"

// The common base of the pages: a panel that is also a message endpoint under the id the library
// chose for it. Derived pages handle their own codes first and pass the rest on to HandleMessage
// here.
wxVDViewICCPanel::wxVDViewICCPanel(wxWindow* parent, int64_t commId)
    : wxPanel(parent, wxID_ANY), VDCommObject(commId, true)
{
}

wxVDViewICCPanel::~wxVDViewICCPanel() = default;

void wxVDViewICCPanel::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgICCViewCommit)
        Commit();
}

// TextCode works in both directions: a message with this code fills the control, and Commit sends
// the edited text back under the same code.
wxVDViewICCTextPanel::wxVDViewICCTextPanel(wxWindow* parent, int64_t commId, int32_t textCode)
    : wxVDViewICCPanel(parent, commId), TextCode(textCode)
{
}

// Called from the constructors of the derived pages. The layout function has to run first, since
// it creates the text control that is looked up afterwards.
wxVDViewICCPanel* wxVDViewICCTextPanel::Build(bool richText)
{
    if (richText)
        ViewICCTextDialogFunc(this, false, true);
    else
        ViewICCDumpDialogFunc(this, false, true);
    if (wxTextCtrl* text = GetTextControl())
    {
        // Dumps line up in columns: a small fixed-pitch face, the control's other attributes kept.
        const wxFont current = text->GetFont();
        text->SetFont(wxFont(8, wxFONTFAMILY_TELETYPE, current.GetStyle(), current.GetWeight(),
                             current.GetUnderlined()));
    }
    return this;
}

wxTextCtrl* wxVDViewICCTextPanel::GetTextControl() const
{
    // Searches only inside this page, so the same control id can be used on each page of the book.
    // The result is null if the layout has no such text control, and callers test for that.
    return dynamic_cast<wxTextCtrl*>(FindWindow(ViewICCIds::PageText));
}

void wxVDViewICCTextPanel::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == TextCode)
    {
        // ChangeValue sends no text event, unlike SetValue, so text from the library is not
        // mistaken for typing.
        if (wxTextCtrl* text = GetTextControl())
            text->ChangeValue(ToWxString(message.Text));
        return;
    }
    wxVDViewICCPanel::HandleMessage(message);
}

void wxVDViewICCTextPanel::Commit()
{
    wxTextCtrl* text = GetTextControl();
    if (!text)
        return;
    // The whole text goes out, changed or not, with the page's id to tell the library which page
    // it belongs to.
    SendToApp(VDCommMessage(TextCode, GetCommId(), 0, FromWxString(text->GetValue()), 0));
}

wxVDViewICCTextDumpPanel::wxVDViewICCTextDumpPanel(wxWindow* parent, int64_t commId)
    : wxVDViewICCTextPanel(parent, commId, MsgICCViewDumpText)
{
    Build(true);
}

wxVDViewICCHexDumpPanel::wxVDViewICCHexDumpPanel(wxWindow* parent, int64_t commId)
    : wxVDViewICCTextPanel(parent, commId, MsgICCViewHexText)
{
    Build(false);
}

// Has the same layout as the hex dump page; only the message code differs.
wxVDViewICCHeaderPanel::wxVDViewICCHeaderPanel(wxWindow* parent, int64_t commId)
    : wxVDViewICCTextPanel(parent, commId, MsgICCViewHeaderText)
{
    Build(false);
}

wxVDViewICCGraphPanel::wxVDViewICCGraphPanel(wxWindow* parent, int64_t commId)
    : wxVDViewICCPanel(parent, commId)
{
    // The pane shares the page's id, so the library's graph messages for the page reach it too.
    Pane = new VDwxGraphPane(this, ViewICCIds::CurvePane, wxDefaultSize, commId);
    ViewICCCurveDialogFunc(this, false, true);
    Bind(wxEVT_SIZE, &wxVDViewICCGraphPanel::OnSize, this);
}

void wxVDViewICCGraphPanel::OnSize(wxSizeEvent& event)
{
    if (Pane)
        Pane->Refresh();
    // Skipping lets the panel's default size handling run as well, which lays out its children.
    event.Skip();
}

void wxVDViewICCGraphPanel::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgICCViewCurveColor:
        // Only remembered here. It applies to the curves that follow, so the colour has to arrive
        // before its curve.
        CurveColour = message.Text;
        break;
    case MsgICCViewCurve:
        DrawCurve(message.Text);
        break;
    case MsgICCViewCurveClear:
        if (Pane)
        {
            Pane->Clear();
            // The unit range fits DrawCurve, which spreads the points over x from 0 to 1. The
            // remembered colour survives the clearing.
            Pane->SetRange(0, 0, 1, 1);
            Pane->Refresh();
        }
        break;
    default:
        wxVDViewICCPanel::HandleMessage(message);
        break;
    }
}

namespace
{
// The tokens of a curve text: separated by blanks, tabs and line ends.
std::vector<std::string> CurveTokens(const VDString& text, size_t limit)
{
    std::vector<std::string> tokens;
    const std::string source = text.c_str();
    size_t position = 0;
    // The limit ends the splitting early, so an overlong text costs no more than the points that
    // can be drawn.
    while (tokens.size() < limit)
    {
        position = source.find_first_not_of(" \t\r\n", position);
        if (position == std::string::npos)
            break;
        // The last token has no separator behind it; the search then returns npos, which min turns
        // into the text's length. The next search starts at the end, finds nothing and ends the
        // loop.
        const size_t end = std::min(source.find_first_of(" \t\r\n", position), source.size());
        tokens.push_back(source.substr(position, end - position));
        position = end;
    }
    return tokens;
}

// A number as the library writes it, with a point or a comma as decimal sign; 0 for anything else.
double CurveValue(std::string token)
{
    // from_chars ignores the locale and knows only the point, so "0,5" becomes "0.5" first. It
    // also rejects a leading plus sign, which is stepped over below.
    std::replace(token.begin(), token.end(), ',', '.');
    const char* begin = token.c_str();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const std::from_chars_result result = std::from_chars(begin, token.c_str() + token.size(), value);
    // A number too large for a double also reports an error and so counts as 0.
    return result.ec == std::errc() ? value : 0;
}
} // namespace

void wxVDViewICCGraphPanel::DrawCurve(const VDString& text)
{
    if (!Pane)
        return;
    Pane->AddCommand(VDString("c ") + CurveColour);
    // One more than the cap, because the first token is the count and not a value.
    const std::vector<std::string> tokens = CurveTokens(text, size_t(kMaxCurvePoints) + 1);
    if (tokens.empty())
        return;
    // The count comes from the message: the curve ends at the last value present, and at the cap.
    const int64_t count =
        std::min<int64_t>(int64_t(VDString(tokens[0].c_str()).ToInt()), int64_t(tokens.size()) - 1);
    // A count of zero or less draws nothing.
    for (int64_t k = 0; k < count; ++k)
    {
        // The first point is set apart because a single value would otherwise divide 0 by 0. The
        // spacing follows the clipped count: "3 0 0,5 1" gives x = 0, 0.5 and 1, while "5 0 1" has
        // only two values and gives x = 0 and 1.
        const double x = k == 0 ? 0.0 : double(k) / double(count - 1);
        const double v = CurveValue(tokens[size_t(k) + 1]);
        // The first point only places the pen, so this curve is not joined to the end of an
        // earlier one.
        if (k == 0)
            Pane->MoveTo(x, v);
        else
            Pane->LineTo(x, v);
    }
}
