// The toolkit's view of the displays, handed to the base library's monitor
// list, which knows no toolkit. The application installs it at start-up.
#pragma once

// Makes the monitor list read the displays through wxDisplay.
void VDwxInstallDisplayProvider();
