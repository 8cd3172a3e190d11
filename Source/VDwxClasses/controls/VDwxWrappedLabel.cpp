#include "controls/VDwxWrappedLabel.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace
{
// What the label was asked to show and what it showed after wrapping; kept on the label.
class WrapState : public wxClientData
{
public:
    wxString text;  // as a label takes it, mnemonic markers escaped
    wxString shown; // the text with its line breaks
    int width = -1;
    bool layoutPending = false;
    bool wrapping = false;
    // While the pane is laid out for the label's new height: a wider label then (the pane's
    // scroll bar went away again, say) keeps its lines, which still fit, so that wrapping and
    // laying out cannot call each other back and forth.
    bool settling = false;
    // The least height the label had before it was first wrapped (-1 for none): its lines never
    // make it lower than its place in the layout was made for.
    int floor = -1;
};

WrapState* StateOf(wxStaticText* label)
{
    return dynamic_cast<WrapState*>(label->GetClientObject());
}

// Below this width a pane is still being laid out: the label waits for its real width.
constexpr int kNarrowest = 40;

void Rewrap(wxStaticText* label, WrapState& state, int width)
{
    state.width = width;
    state.wrapping = true;
    label->SetLabel(state.text);
    if (width >= kNarrowest)
        label->Wrap(width);
    state.shown = label->GetLabel();
    state.wrapping = false;
    // The label's height is what its lines need; its width stays what the layout gave it, so the
    // text never widens its pane.
    // The toolkit counts the label's own least height in what it measures, so the height set
    // for more lines is let go while these are measured: fewer lines give a lower label again.
    const wxSize minimum = label->GetMinSize();
    label->SetMinSize(wxSize(minimum.x, state.floor));
    label->InvalidateBestSize();
    const int height = std::max(label->GetBestSize().y, state.floor);
    label->SetMinSize(minimum);
    label->InvalidateBestSize();
    if (minimum.y == height)
        return;
    label->SetMinSize(wxSize(minimum.x, height));
    // The pane places the taller or lower label at the next idle time, once for any number of
    // labels and changes.
    if (state.layoutPending || !label->GetParent())
        return;
    state.layoutPending = true;
    wxWeakRef<wxStaticText> weak(label);
    label->CallAfter(
        [weak]
        {
            if (!weak)
                return;
            WrapState* s = StateOf(weak.get());
            if (!s)
                return;
            s->layoutPending = false;
            s->settling = true;
            // Every pane up to the window lays out again, through windows that place their
            // children themselves (a splitter, a book); a scrolled area takes the new height as
            // more to scroll, so that the panes around the label keep their own size.
            for (wxWindow* w = weak->GetParent(); w; w = w->GetParent())
            {
                if (dynamic_cast<wxScrollHelperBase*>(w))
                {
                    w->FitInside();
                    break;
                }
                if (w->GetSizer())
                    w->Layout();
                if (w->IsTopLevel())
                    break;
            }
            if (weak)
                s->settling = false;
        });
}

void OnLabelSize(wxSizeEvent& event)
{
    event.Skip();
    auto* label = dynamic_cast<wxStaticText*>(event.GetEventObject());
    WrapState* state = label ? StateOf(label) : nullptr;
    if (!state || state->wrapping)
        return;
    // A text put on the label by other means is the one to wrap from now on.
    if (label->GetLabel() != state->shown)
        state->text = label->GetLabel();
    else if (event.GetSize().x == state->width || (state->settling && event.GetSize().x > state->width))
        return;
    Rewrap(label, *state, event.GetSize().x);
}
} // namespace

void SetWrappedLabel(wxStaticText* label, const wxString& text)
{
    if (!label)
        return;
    WrapState* state = StateOf(label);
    if (!state)
    {
        state = new WrapState;
        state->floor = label->GetMinSize().y;
        label->SetClientObject(state);
        // Only the sizer sizes the label: a new text must not stretch it to one long line.
        label->SetWindowStyleFlag(label->GetWindowStyleFlag() | wxST_NO_AUTORESIZE);
        label->Bind(wxEVT_SIZE, &OnLabelSize);
    }
    const wxString wanted = wxControl::EscapeMnemonics(text);
    // The same text at the same width is shown already: nothing to lay out again.
    if (wanted == state->text && label->GetSize().x == state->width && label->GetLabel() == state->shown)
        return;
    state->text = wanted;
    Rewrap(label, *state, label->GetSize().x);
}
