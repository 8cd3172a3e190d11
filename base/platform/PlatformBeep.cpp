#include "PlatformBeep.h"

#include <unistd.h>

void PlatformBeep(int kind)
{
    (void)kind;
    if (isatty(STDERR_FILENO))
    {
        const char bell = '\a';
        // Nothing useful can be done when the terminal refuses the byte.
        if (write(STDERR_FILENO, &bell, 1) < 0)
            return;
    }
}
