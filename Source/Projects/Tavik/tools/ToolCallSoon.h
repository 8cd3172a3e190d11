// A tool object's line redrawn once at the next idle time, however many messages asked for it
// before then: a list of thousands of entries changes the line with each one.
#pragma once

#include <memory>

#include <wx/weakref.h>
#include <wx/window.h>

// Calls show once, after the events waiting now, unless a call is pending already (state's
// pending). Nothing is called once the window or the state has gone: the object that owns the
// state, which show belongs to, lives as long as the state does.
template <typename State, typename Show>
void ToolCallSoon(wxWindow* window, const std::shared_ptr<State>& state, Show show)
{
    if (!window || !state || state->pending)
        return;
    state->pending = true;
    wxWeakRef<wxWindow> shown(window);
    std::weak_ptr<State> kept = state;
    window->CallAfter(
        [shown, kept, show]
        {
            const std::shared_ptr<State> alive = kept.lock();
            if (!alive || !shown)
                return;
            alive->pending = false;
            show();
        });
}
