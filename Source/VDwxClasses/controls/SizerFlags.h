#pragma once
// Which of a layout row's sizer flags take effect in a given sizer. The layout engine and the
// controls that lay out their own children both add items this way, so the toolkit never
// sees a combination it warns about.

class wxSizer;

namespace tavik_layout
{
// The flags with which an item is really added to the sizer: those of the table without
// the ones that have no effect in that sizer.
int EffectiveSizerFlags(const wxSizer* sizer, int flags);
} // namespace tavik_layout
