// Event handlers of the controls run their bodies through this, so that no error passes back
// into the toolkit: the event's work stays undone and the program goes on.
#pragma once

#include <exception>

#include <wx/log.h>

#include "VDError.h"

template <class Body> void VDwxGuardedCall(Body&& body) noexcept
{
    try
    {
        body();
    }
    catch (const VDError& error)
    {
        // The error has logged itself.
        (void)error;
    }
    catch (const std::exception& error)
    {
        wxLogDebug("event handler failed: %s", error.what());
    }
    catch (...)
    {
        wxLogDebug("event handler failed");
    }
}
