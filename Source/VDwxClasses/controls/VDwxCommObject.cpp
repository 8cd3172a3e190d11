#include "controls/VDwxCommObject.h"

#include <glib.h>

#include <wx/window.h>

#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"

VDwxCommObject::VDwxCommObject(int64_t id) : VDCommObject(id, true), GeometrySaving(false)
{
}

VDwxCommObject::~VDwxCommObject()
{
    LeaveRegistry();
}

void VDwxCommObject::LeaveRegistry()
{
    VDCommUnregister(this);
    // A window that goes keeps the place it had when it started to go.
    if (PlaceHoldTimer)
        g_source_remove(PlaceHoldTimer);
    PlaceHoldTimer = 0;
}

void VDwxCommObject::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgSetWindowValue)
        return;
    // The name is the first token; the geometry is what follows the one
    // separator that ends it.
    const VDString& text = message.Text;
    const char* p = text.c_str();
    const int length = text.Length();
    int start = 0;
    while (start < length && (p[start] == ' ' || p[start] == '\t'))
        ++start;
    int end = start;
    while (end < length && p[end] != ' ' && p[end] != '\t')
        ++end;
    const VDString name = text.Mid(start, end - start);
    const VDString geometry = end < length ? text.Mid(end + 1) : VDString();
    ApplyGeometry(name, geometry);
}

void VDwxCommObject::RefreshControlText(int controlId)
{
    wxWindow* window = GetWindow();
    if (!window)
        return;
    ControlAccessor control(window, controlId);
    const VDString text = control.GetString();
    if (text.IsEmpty())
        return;
    control.SetTranslatedString(text, text);
}
