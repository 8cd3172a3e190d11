// The one-line version text of the splash window and the main window's bottom banner.
#pragma once

#include "VDString.h"

// "<AppName> v<AppVersion>[ build <AppVersionRelease>]; <AppCopyright>", each part from the
// string database with a default of its own; the build only when asked for.
VDString GetAppVersionText(bool withBuild);
