// Information lines with their level icon.
#include "pages/VDwxStatusLine.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "controls/VDwxBitmapButton.h"
#include "controls/VDwxUtilities.h"
#include "layouts/TavikBitmaps.h"
#include "pages/VDNotificationList.h"

// The icon and the text are looked up and updated separately, so a page lacking one of the two
// windows still gets the other; only a null parent stops both. The icon window may be a bitmap
// button or a plain static bitmap, hence the two casts.
void SetInfoTextWithIcon(wxWindow* parent, int textId, int iconId, const VDString& text, const VDString& label,
                         int32_t level, int32_t width)
{
    if (!parent)
        return;
    const bool empty = text.IsEmpty();
    const wxBitmap icon = TavikBitmapsFunc(unsigned(NotificationIconId(level, empty)));
    const bool withLabel = !empty && level >= NotificationLevel::Information && level <= NotificationLevel::Error;
    const wxString shownLabel = withLabel ? ToWxString(label) : wxString();

    wxWindow* iconWindow = parent->FindWindow(iconId);
    if (auto* button = dynamic_cast<VDwxBitmapButton*>(iconWindow))
    {
        button->SetLabel(shownLabel);
        button->SetBitmap(icon);
        button->SetBitmapHover(icon);
        button->SetBitmapPressed(icon);
        // An empty box offers the keyboard nothing: Tab passes it by until a notice shows.
        button->SetKeyboardStop(!empty);
    }
    else if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(iconWindow))
    {
        bitmap->SetLabel(shownLabel);
        bitmap->SetBitmap(icon);
    }
    else
        iconWindow = nullptr;
    // A window of another type was set to null in the branch above, so it is neither laid out nor
    // repainted here.
    if (iconWindow)
    {
        // Drawn with the next paint: a synchronous update waits on the X server.
        iconWindow->Layout();
        iconWindow->Refresh();
    }

    auto* control = dynamic_cast<wxStaticText*>(parent->FindWindow(textId));
    if (!control)
        return;
    if (width < 0)
    {
        // The sizer runs first because SetShortenedLabel measures against the width the control
        // has at that moment.
        if (wxSizer* sizer = control->GetContainingSizer())
            sizer->Layout();
        SetShortenedLabel(parent, textId, text, text, 0);
    }
    else
    {
        // The order matters: the old minimum size and the cached best size belong to the previous
        // text and are dropped first, Wrap breaks the label just set, and only then does
        // GetBestSize measure the wrapped lines.
        control->SetMinSize(wxDefaultSize);
        control->InvalidateBestSize();
        control->SetLabel(ToWxString(text));
        control->Wrap(width);
        const wxSize size = control->GetBestSize();
        const int height = size.y == 0 ? -1 : size.y;
        control->SetSize(wxSize(size.x, height));
        control->SetMinSize(wxSize(size.x, height));
    }
    control->Layout();
    control->Refresh();
    control->Update();
}

void SetShortenedLabel(wxWindow* parent, int controlId, const VDString& text, const VDString& toolTip, int mode)
{
    if (!parent)
        return;
    auto* control = dynamic_cast<wxStaticText*>(parent->FindWindow(controlId));
    if (!control)
        return;
    parent->Layout();
    const int available = control->GetSize().x;
    VDString shown = text;
    int length = int(text.Length());
    // Each pass cuts the full text again, one character shorter, so ellipses never pile up. A text
    // exactly as wide as the control is still shortened: with 100 pixels available the loop goes
    // on at 100 and stops at 99. A control with no width yet skips the loop and takes the whole
    // text.
    while (length > 0 && available > 0 && control->GetTextExtent(ToWxString(shown)).x >= available)
    {
        --length;
        shown = VDEllipsize(text, length, mode == 1 ? 1 : mode == 2 ? 2 : 0);
    }
    // SetLabelText shows an ampersand in the text literally instead of taking it as a mnemonic
    // mark.
    control->SetLabelText(ToWxString(shown));
    parent->Layout();
    if (toolTip.IsEmpty())
        control->UnsetToolTip();
    else
        control->SetToolTip(ToWxString(toolTip));
}

namespace
{
bool SizerHolds(wxSizer* sizer, const wxSizer* target)
{
    if (!sizer)
        return false;
    if (sizer == target)
        return true;
    // Nested sizers are searched depth first; the target is only compared by address, so it may
    // point to a sizer that no longer exists.
    for (wxSizerItem* item : sizer->GetChildren())
        if (item->IsSizer() && SizerHolds(item->GetSizer(), target))
            return true;
    return false;
}
} // namespace

bool WindowHoldsSizer(wxWindow* window, const wxSizer* sizer)
{
    if (!window || !sizer)
        return false;
    if (SizerHolds(window->GetSizer(), sizer))
        return true;
    // Top-level children such as dialogs are skipped: their sizers do not count as part of this
    // window.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && WindowHoldsSizer(child, sizer))
            return true;
    return false;
}
