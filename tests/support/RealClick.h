// A left click through the X server, as the user's mouse gives it: native handling of the control
// under the pointer takes part.
#pragma once

#include <wx/gdicmn.h>
#include <wx/uiaction.h>

#include "WxTestApp.h"

namespace tavik_test
{
// The pointer moves to the screen point and the left button is pressed and released there;
// returns once the events are handled.
inline void ClickAt(const wxPoint& onScreen)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(onScreen);
    RunPendingEvents();
    mouse.MouseClick();
    RunPendingEvents();
}
} // namespace tavik_test
