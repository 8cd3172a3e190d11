// The mouse wheel and the controls that hold a value (choices, combo boxes, spin fields,
// sliders): the toolkit lets the wheel change such a control's value whenever the pointer passes
// over it, so scrolling a long page changed settings on the way without the user noticing.
// While a guard lives, the wheel changes a control's value only while that control has the
// keyboard focus (the user chose it); over any other such control it scrolls the page under it.
#pragma once

#include <wx/eventfilter.h>

class wxMouseEvent;
class wxWindow;

class VDwxWheelGuard : public wxEventFilter
{
public:
    // Watches every window of the process from now on.
    VDwxWheelGuard();
    ~VDwxWheelGuard() override;
    VDwxWheelGuard(const VDwxWheelGuard&) = delete;
    VDwxWheelGuard& operator=(const VDwxWheelGuard&) = delete;

    int FilterEvent(wxEvent& event) override;

    // The control holding a value that window is (or is part of), nullptr for any other window.
    static wxWindow* ValueControlOf(wxWindow* window);
    // When the wheel event over window would change the value of a control without the focus,
    // scrolls the nearest page around it that can scroll that way instead and returns true.
    static bool Redirect(wxWindow* window, wxMouseEvent& wheel);
};
