// The keyboard in the toolkit's slider. With its end labels the slider is a box around the scale
// that takes the keys, and the toolkit watches the box: it never learns that the slider has the
// focus (no focus events, no window found with the focus). And the theme shows nothing while the
// slider has the keyboard. This watches the scale itself and gives it the frame in the highlight
// colour that the owner-drawn controls draw around themselves.
#pragma once

class wxSlider;

namespace VDwxSliderFocus
{
// For as long as the slider lives; the frame is drawn inside the scale's own area, so the layout
// does not move when the focus comes or goes.
void Install(wxSlider* slider);
} // namespace VDwxSliderFocus
