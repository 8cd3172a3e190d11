// What the dialogs built from layout data share: reaching a window through a published
// sizer, taking a label from the string database, and binding a handler to a control that
// may be missing.
#pragma once

#include <cstddef>

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "VDLanguage.h"
#include "controls/VDwxUtilities.h"

namespace vdwx_dialog
{
// The window of item index of the sizer when it is of class T, else null.
template <class T> T* ItemWindow(wxSizer* sizer, size_t index)
{
    if (!sizer || index >= sizer->GetItemCount())
        return nullptr;
    return dynamic_cast<T*>(sizer->GetItem(index)->GetWindow());
}

// The window (when there is one) shows the string-database text of the key; a missing key is
// recorded with the English text.
inline void Relabel(wxWindow* window, const char* key, const char* english)
{
    if (window)
        window->SetLabel(ToWxString(VDLanguage::Get()->GetText(key, english, true)));
}

// Binds (on) or unbinds a handler of the dialog to the source's events of the type.
template <class Event, class Source, class Dialog>
void Wire(bool on, Source* source, const wxEventTypeTag<Event>& type, Dialog* dialog,
          void (Dialog::*handler)(Event&))
{
    if (!source)
        return;
    if (on)
        source->Bind(type, handler, dialog);
    else
        source->Unbind(type, handler, dialog);
}
} // namespace vdwx_dialog
