// Displays on POSIX. The base library knows no toolkit, yet only the toolkit
// knows where the displays sit on the desktop; the user interface therefore
// installs a provider at start-up, and this layer adds what the kernel says
// about the attached monitors (their DRM connectors and EDID blocks).
#pragma once

#include <string>
#include <vector>

// One display as the desktop sees it. Rectangles are in desktop pixels; right
// and bottom lie outside the display.
struct PlatformDisplay
{
    int left = 0, top = 0, right = 0, bottom = 0;
    // The part of the display not covered by panels and task bars.
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;
    bool primary = false;
    // The toolkit's name of the display (its output name where it has one).
    std::string deviceName;
    // The DRM connector of the attached monitor (for example card0-HDMI-A-1);
    // empty when no connector could be matched to the display.
    std::string monitorDeviceName;
    // The connector's EDID file exactly as read (possibly longer than one
    // 256-byte block); empty when the connector has none.
    std::vector<unsigned char> edid;
};

// Fills displays with the displays of the desktop, in the toolkit's order.
// Returns false when the displays cannot be read.
typedef bool (*PlatformDisplayProvider)(std::vector<PlatformDisplay>& displays);

// Installs the provider (null removes it); returns the one set before.
PlatformDisplayProvider PlatformSetDisplayProvider(PlatformDisplayProvider provider);

// Reports each display once, with its connector and EDID filled in where the
// kernel knows them. The callback returns false to stop. Without a provider
// no display is reported. Returns false when the provider failed.
typedef bool (*PlatformDisplayCallback)(const PlatformDisplay& display, void* context);
bool PlatformEnumerateDisplays(PlatformDisplayCallback callback, void* context);

// One DRM connector of the kernel's display drivers.
struct PlatformDrmConnector
{
    std::string name; // folder name, for example card0-HDMI-A-1
    bool connected = false;
    std::vector<unsigned char> edid;
};

// The connectors under root (normally /sys/class/drm), sorted by name.
// Folders without a "status" file (the cards themselves) are not connectors.
std::vector<PlatformDrmConnector> PlatformReadDrmConnectors(const std::string& root);

// The folder that PlatformEnumerateDisplays reads connectors from; tests point
// it at a tree of their own. Returns the folder set before.
std::string PlatformSetDrmRoot(const std::string& root);

// Attaches connectors to displays: a display whose name is the connector's
// output name (the connector name without its "cardN-" prefix, also with an
// "-A"/"-B" type letter dropped, so HDMI-1 finds card0-HDMI-A-1) gets that
// connector; when no display could be matched by name and the number of
// connected connectors equals the number of displays, they are paired in order.
void PlatformMatchDrmConnectors(std::vector<PlatformDisplay>& displays,
                                const std::vector<PlatformDrmConnector>& connectors);
