// Monitor list inputs: the simulation file (displays and their rectangles as
// "left top width height" texts) and an EDID file of a display's connector.
// At most three simulated displays; every rectangle computed without overflow
// (the undefined-behaviour checks watch the sums); an EDID is taken only whole.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "FuzzScratch.h"
#include "VDDataBase.h"
#include "VDMonitorMgr.h"
#include "VDSettings.h"
#include "platform/PlatformDebugOutput.h"
#include "platform/PlatformDisplays.h"

namespace
{

// Fixed answer for the display provider, so a run does not depend on the machine's own screens.
// The device name matches the connector folder made at start-up, where the EDID file lies.
bool OneDisplay(std::vector<VDDisplayInfo>& displays)
{
    VDDisplayInfo display;
    display.deviceName = "HDMI-A-1";
    display.monitorRect = VDRect(0, 0, 1920, 1080);
    display.workRect = VDRect(0, 30, 1920, 1080);
    display.primary = true;
    // Replaces whatever the list held, so repeated calls still give one display.
    displays.assign(1, display);
    return true;
}

void SetSimulation(bool on)
{
    VDGetSettingBool("MonitorSimulation", false, true);
    // Held until the function returns, so the write to the settings happens under their mutex.
    std::lock_guard<std::recursive_mutex> lock(*VDGetSettingsMutex());
    VDGetSettingsDataBase()->SetBool("MonitorSimulation", on);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PlatformSetDebugOutputSink([](const char*, size_t) {});
    const std::string& root = fuzz_support::ScratchFolder();
    // Parents come before children, as mkdir makes one level only.
    mkdir((root + "/config").c_str(), 0700);
    mkdir((root + "/drm").c_str(), 0700);
    mkdir((root + "/drm/card0-HDMI-A-1").c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    // Ten bytes are the nine letters and the line feed, without the terminating zero.
    fuzz_support::WriteFile(root + "/drm/card0-HDMI-A-1/status",
                            reinterpret_cast<const uint8_t*>("connected\n"), 10);
    PlatformSetDrmRoot(root + "/drm");
    VDSetDisplayProvider(&OneDisplay);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16))
        return 0;
    // The first zero byte parts the text from the EDID. With 10 bytes and a zero at index 3, the
    // text is bytes 0 to 2 and the EDID the 6 bytes from index 4. Without a zero all is text and
    // the EDID is empty.
    const void* split = std::memchr(data, 0, size);
    const size_t textSize = split ? static_cast<size_t>(static_cast<const uint8_t*>(split) - data) : size;
    const uint8_t* edid = data + (split ? textSize + 1 : size);
    const size_t edidSize = size - (split ? textSize + 1 : size);

    const VDString file = MonitorMgr::GetSimulationFile().GetPath();
    fuzz_support::WriteFile(std::string(file.c_str()), data, textSize);
    // Written even when empty, as the check below expects this run's EDID and not the last one's.
    fuzz_support::WriteFile(fuzz_support::ScratchFolder() + "/drm/card0-HDMI-A-1/edid", edid, edidSize);

    const int count = MonitorMgr::GetSimulatedCount();
    if (count < 0 || count > 3)
        std::abort();
    // Runs to count itself, so an index one past the last display is tried too.
    for (int i = 0; i <= count; ++i)
        (void)MonitorMgr::GetSimulatedRect(i);

    // The simulated list, then the real one with the connector's EDID.
    SetSimulation(true);
    MonitorMgr* simulated = MonitorMgr::Get();
    if (simulated->GetCount() != (count ? count : 0) && simulated->GetCount() > 3)
        std::abort();
    SetSimulation(false);
    // With the simulation off the list must come from OneDisplay, whatever the simulation text
    // says.
    MonitorMgr* real = MonitorMgr::Get();
    if (real->GetCount() != 1)
        std::abort();
    const MonitorEntry& entry = real->GetEntry(0);
    static const unsigned char kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // The length is tested first, so the header comparison never reads past a short EDID. Lengths
    // 128 and 256 pass, 127 and 257 do not.
    const bool whole = edidSize >= 128 && edidSize <= 256 && std::memcmp(edid, kHeader, 8) == 0;
    if (entry.EDIDValid != whole)
        std::abort();
    if (whole && std::memcmp(entry.EDID, edid, edidSize) != 0)
        std::abort();
    return 0;
}
