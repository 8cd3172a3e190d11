// Displays on POSIX: the toolkit's provider plus the kernel's DRM connectors.
#include "PlatformDisplays.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>

namespace
{
// Neither this pointer nor gDrmRoot is guarded by a lock, so they must not be changed while
// another thread enumerates displays.
PlatformDisplayProvider gDisplayProvider = nullptr;
std::string gDrmRoot = "/sys/class/drm";

// EDID files hold 128-byte blocks, at most 256 of them; anything longer is not
// an EDID and is cut there so that a strange file cannot exhaust memory.
const size_t kMaxEdidFile = 128 * 256;

// False means only that the file could not be opened. A read that fails midway still gives true
// with the bytes read so far, and data is emptied in either case.
bool ReadSmallFile(const std::string& path, std::vector<unsigned char>& data, size_t limit)
{
    data.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char chunk[4096];
    size_t got;
    // A chunk may bring more than is wanted: with a limit of 64, one read can return up to 4096
    // bytes, of which the first 64 are kept.
    while (data.size() < limit && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        data.insert(data.end(), chunk, chunk + std::min(got, limit - data.size()));
    std::fclose(file);
    return true;
}

// The output name that X and Wayland give the connector: the folder name
// without its "cardN-" prefix.
std::string OutputName(const std::string& connector)
{
    const size_t dash = connector.find('-');
    if (connector.compare(0, 4, "card") != 0 || dash == std::string::npos)
        return connector;
    return connector.substr(dash + 1);
}

// Some drivers call HDMI-A-1 simply HDMI-1: the same name without the type letter.
std::string WithoutTypeLetter(const std::string& output)
{
    const size_t first = output.find('-');
    if (first == std::string::npos)
        return output;
    const size_t second = output.find('-', first + 1);
    // Only a single character between the first two dashes is dropped: HDMI-A-1 has dashes at 4
    // and 6 and becomes HDMI-1, while DP-1 has no second dash and stays as it is.
    if (second != first + 2)
        return output;
    return output.substr(0, first) + output.substr(second);
}
} // namespace

PlatformDisplayProvider PlatformSetDisplayProvider(PlatformDisplayProvider provider)
{
    PlatformDisplayProvider previous = gDisplayProvider;
    gDisplayProvider = provider;
    return previous;
}

std::string PlatformSetDrmRoot(const std::string& root)
{
    std::string previous = gDrmRoot;
    gDrmRoot = root;
    return previous;
}

std::vector<PlatformDrmConnector> PlatformReadDrmConnectors(const std::string& root)
{
    std::vector<PlatformDrmConnector> connectors;
    DIR* folder = opendir(root.c_str());
    if (!folder)
        return connectors;
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        std::vector<unsigned char> status;
        if (!ReadSmallFile(root + "/" + name + "/status", status, 64))
            continue;
        PlatformDrmConnector connector;
        connector.name = name;
        const std::string statusText(status.begin(), status.end());
        // Comparing the first 9 characters ignores the line feed after the word and keeps
        // "disconnected" from counting.
        connector.connected = statusText.compare(0, 9, "connected") == 0;
        // The result is ignored on purpose: a connector whose EDID cannot be read is still listed,
        // with an empty block.
        ReadSmallFile(root + "/" + name + "/edid", connector.edid, kMaxEdidFile);
        connectors.push_back(std::move(connector));
    }
    closedir(folder);
    // readdir promises no order, and the pairing in PlatformMatchDrmConnectors depends on one.
    // Names compare as text, so card0-DP-10 comes before card0-DP-2.
    std::sort(connectors.begin(), connectors.end(),
              [](const PlatformDrmConnector& a, const PlatformDrmConnector& b) { return a.name < b.name; });
    return connectors;
}

void PlatformMatchDrmConnectors(std::vector<PlatformDisplay>& displays,
                                const std::vector<PlatformDrmConnector>& connectors)
{
    bool matchedByName = false;
    for (PlatformDisplay& display : displays)
    {
        if (display.deviceName.empty())
            continue;
        for (const PlatformDrmConnector& connector : connectors)
        {
            const std::string output = OutputName(connector.name);
            // The connected flag is not looked at here. When two cards have the same output name,
            // the first in the list wins.
            if (display.deviceName == output || display.deviceName == WithoutTypeLetter(output))
            {
                display.monitorDeviceName = connector.name;
                display.edid = connector.edid;
                matchedByName = true;
                break;
            }
        }
    }
    // One match shows that the toolkit's names can be trusted, so displays left over stay without
    // a connector rather than get one by position.
    if (matchedByName)
        return;

    std::vector<const PlatformDrmConnector*> connected;
    for (const PlatformDrmConnector& connector : connectors)
    {
        if (connector.connected)
            connected.push_back(&connector);
    }
    // With 2 displays and 3 connected connectors, nothing tells which one to leave out, so no
    // display gets any.
    if (connected.size() != displays.size())
        return;
    for (size_t i = 0; i < displays.size(); ++i)
    {
        displays[i].monitorDeviceName = connected[i]->name;
        displays[i].edid = connected[i]->edid;
    }
}

bool PlatformEnumerateDisplays(PlatformDisplayCallback callback, void* context)
{
    if (!gDisplayProvider)
        return true;
    std::vector<PlatformDisplay> displays;
    if (!gDisplayProvider(displays))
        return false;
    // The connectors are read afresh on every call, so a monitor plugged in since the last one is
    // seen.
    PlatformMatchDrmConnectors(displays, PlatformReadDrmConnectors(gDrmRoot));
    for (const PlatformDisplay& display : displays)
    {
        // The display lives only until this function returns, so a callback must copy what it
        // keeps. Stopping early still counts as success.
        if (!callback(display, context))
            break;
    }
    return true;
}
