/*
 * Turns an OpenGL error and a text into one log line, routes it by level to the debug log or the
 * application, and remembers the last nonzero code.
 */
#include "view3d/GLLog.h"

#include "VDCommObject.h"
#include "VDDebugLog.h"
#include "VDMessageCodes.h"

namespace
{
// Main thread only, like every OpenGL call of the view.
uint32_t gLastGLError = 0;
} // namespace

int LogGLCode(int level, const VDString& text, uint32_t errorCode)
{
    if (errorCode == 0 && text.IsEmpty())
        return 1;
    VDString line;
    if (errorCode == 0)
        line = text;
    else if (text.IsEmpty())
        line = VDString::Format("OpenGL error code = 0x%x", errorCode);
    else
        line = VDString::Format("%s: Error code = 0x%x", text.c_str(), errorCode);
    // A line without an error leaves the kept code alone, so an earlier error stays readable until
    // another replaces it or SetLastGLError resets it.
    if (errorCode != 0)
        gLastGLError = errorCode;
    if (level < 0)
    {
        VDDebugLog(0, line);
    }
    else
    {
        VDCommObject sender(0, false);
        sender.SendToApp(VDCommMessage(MsgLog, 0, level, line, 0));
    }
    return static_cast<int>(errorCode);
}

uint32_t GetLastGLError()
{
    return gLastGLError;
}

void SetLastGLError(uint32_t code)
{
    gLastGLError = code;
}
