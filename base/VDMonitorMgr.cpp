// The display list. Only the user-interface thread uses it, so it takes no lock;
// the one shared read (the settings store) locks on its own.
#include "VDMonitorMgr.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "VDDataBase.h"
#include "VDDebugLog.h"
#include "VDError.h"
#include "VDObject.h"
#include "VDSettings.h"
#include "VDTextHelpers.h"
#include "platform/PlatformDisplays.h"

namespace
{
MonitorMgr* gMonitorMgr = nullptr;
bool gMonitorListBuilt = false;

const char* const kSimulationSetting = "MonitorSimulation";
const int kSimulationFolder = 19;
const int kMaxSimulatedDisplays = 3;
// Displays without a work area of their own leave room for a task bar this high.
const int kTaskBarHeight = 30;
// Simulated coordinates and sizes stay within this, so their sums fit an int.
const int kLargestCoordinate = 1 << 24;
// An EDID holds at least its base block.
const int kEdidBaseBlock = 128;

void ReadSimulationFiles(VDDataBase& displays, VDDataBase& controls)
{
    // A file that is not there is simply no simulation, not an error worth logging.
    try
    {
        const VDFileSpec displayFile = MonitorMgr::GetSimulationFile();
        if (!VDFileExists(displayFile))
            return;
        displays.ReadFromFile(displayFile);
        const VDFileSpec controlFile("MonitorSimulationControls.txt", kSimulationFolder);
        if (VDFileExists(controlFile))
            controls.ReadFromFile(controlFile);
    }
    catch (const VDError&)
    {
        // A missing or unreadable file simply means no simulated display.
    }
}

std::atomic<VDDisplayProvider> gDisplayProvider{nullptr};

VDRect Rect(int left, int top, int right, int bottom)
{
    return VDRect(left, top, right, bottom);
}

// The platform layer asks the installed provider through here.
bool ProvideDisplays(std::vector<PlatformDisplay>& out)
{
    const VDDisplayProvider provider = gDisplayProvider.load();
    std::vector<VDDisplayInfo> displays;
    if (!provider || !provider(displays))
        return false;
    out.clear();
    for (const VDDisplayInfo& display : displays)
    {
        PlatformDisplay entry;
        entry.left = display.monitorRect.Left;
        entry.top = display.monitorRect.Top;
        entry.right = display.monitorRect.Right;
        entry.bottom = display.monitorRect.Bottom;
        entry.workLeft = display.workRect.Left;
        entry.workTop = display.workRect.Top;
        entry.workRight = display.workRect.Right;
        entry.workBottom = display.workRect.Bottom;
        entry.primary = display.primary;
        entry.deviceName = display.deviceName.c_str();
        out.push_back(entry);
    }
    return true;
}

bool AddRealDisplay(const PlatformDisplay& display, void* context)
{
    VDDisplayInfo info;
    info.monitorRect = Rect(display.left, display.top, display.right, display.bottom);
    info.workRect = Rect(display.workLeft, display.workTop, display.workRight, display.workBottom);
    info.primary = display.primary;
    info.deviceName = VDString(display.deviceName.c_str());
    info.monitorDeviceName = VDString(display.monitorDeviceName.c_str());
    if (!display.edid.empty() && display.edid.size() <= size_t(INT32_MAX))
    {
        info.edid.SetSize(int32_t(display.edid.size()));
        std::memcpy(info.edid.GetWritableBuffer(), display.edid.data(), display.edid.size());
    }
    return static_cast<MonitorMgr*>(context)->SetEDID(info);
}
} // namespace

VDDisplayProvider VDSetDisplayProvider(VDDisplayProvider provider)
{
    const VDDisplayProvider previous = gDisplayProvider.exchange(provider);
    PlatformSetDisplayProvider(provider ? &ProvideDisplays : nullptr);
    // Another provider may see other displays: the list is read again on its next use.
    if (provider != previous)
        gMonitorListBuilt = false;
    return previous;
}

MonitorEntry::MonitorEntry()
    : Number(0), Primary(false), EDIDValid(false), Calibrated(false), ProfileObject(nullptr),
      CalibrationObject(nullptr), Values{-1, -1, -1, -1}
{
    std::memset(EDID, 0, sizeof(EDID));
}

MonitorEntry::MonitorEntry(const MonitorEntry& other)
    : Number(other.Number), MonitorRect(other.MonitorRect), WorkRect(other.WorkRect),
      DisplayDeviceName(other.DisplayDeviceName), Primary(other.Primary), EDIDValid(other.EDIDValid),
      MonitorDeviceName(other.MonitorDeviceName), Calibrated(other.Calibrated), Profile(other.Profile),
      ProfileObject(other.ProfileObject), CalibrationObject(other.CalibrationObject)
{
    std::memcpy(EDID, other.EDID, sizeof(EDID));
    std::memcpy(Values, other.Values, sizeof(Values));
    if (ProfileObject)
        ProfileObject->AddRef();
    if (CalibrationObject)
        CalibrationObject->AddRef();
}

MonitorEntry& MonitorEntry::operator=(const MonitorEntry& other)
{
    if (this == &other)
        return *this;
    // Take the new references before giving up the old ones: they may be the same objects.
    if (other.ProfileObject)
        other.ProfileObject->AddRef();
    if (other.CalibrationObject)
        other.CalibrationObject->AddRef();
    if (ProfileObject)
        ProfileObject->Release();
    if (CalibrationObject)
        CalibrationObject->Release();
    Number = other.Number;
    MonitorRect = other.MonitorRect;
    WorkRect = other.WorkRect;
    DisplayDeviceName = other.DisplayDeviceName;
    Primary = other.Primary;
    std::memcpy(EDID, other.EDID, sizeof(EDID));
    EDIDValid = other.EDIDValid;
    MonitorDeviceName = other.MonitorDeviceName;
    Calibrated = other.Calibrated;
    Profile = other.Profile;
    ProfileObject = other.ProfileObject;
    CalibrationObject = other.CalibrationObject;
    std::memcpy(Values, other.Values, sizeof(Values));
    return *this;
}

MonitorEntry::~MonitorEntry()
{
    if (ProfileObject)
        ProfileObject->Release();
    if (CalibrationObject)
        CalibrationObject->Release();
}

MonitorMgr* MonitorMgr::Get()
{
    if (!gMonitorMgr)
        gMonitorMgr = new MonitorMgr();

    const bool simulate = VDGetSettingBool(kSimulationSetting, false, true);
    if (simulate && !gMonitorMgr->SimulationMarker)
    {
        gMonitorMgr->SimulationMarker = true;
        gMonitorListBuilt = false;
    }
    else if (!simulate && gMonitorMgr->SimulationMarker)
    {
        gMonitorMgr->SimulationMarker = false;
        gMonitorListBuilt = false;
    }

    if (!gMonitorListBuilt)
    {
        gMonitorMgr->Rebuild();
        gMonitorListBuilt = true;
    }
    return gMonitorMgr;
}

void MonitorMgr::Rebuild()
{
    Entries.Clear();
    if (SimulationMarker)
    {
        const int count = GetSimulatedCount();
        for (int i = 0; i < count; ++i)
            AddMonitor(VDString::Format("Simulated Monitor %d", i), GetSimulatedRect(i), i, i == 0);
    }
    else
        PlatformEnumerateDisplays(&AddRealDisplay, this);
}

VDRect MonitorMgr::GetMonitorRect(int index) const
{
    return Entries.GetAt(index).MonitorRect;
}

VDRect MonitorMgr::GetWorkRect(int index) const
{
    return Entries.GetAt(index).WorkRect;
}

void MonitorMgr::AddMonitor(const VDString& displayDeviceName, const VDRect& monitorRect, int number,
                            bool primary)
{
    MonitorEntry entry;
    entry.DisplayDeviceName = displayDeviceName;
    entry.MonitorRect = monitorRect;
    entry.WorkRect =
        VDRect(monitorRect.Left, monitorRect.Top, monitorRect.Right, monitorRect.Bottom - kTaskBarHeight);
    entry.Number = number;
    entry.Primary = primary;
    Entries.InsertAt(Entries.GetCount(), entry);
}

bool MonitorMgr::SetEDID(const VDDisplayInfo& display)
{
    const int index = GetCount();
    AddMonitor(display.deviceName, display.monitorRect, index, display.primary);
    MonitorEntry& entry = Entries.ElementAt(index);
    entry.WorkRect = display.workRect;
    entry.MonitorDeviceName = display.monitorDeviceName;

    // Only a single 256-byte block is kept; a longer value (with further
    // extension blocks) is not taken at all, nor is one shorter than the base
    // block (a cut file, whose header the zeros after it could complete).
    unsigned char block[256] = {};
    const int edidLength = display.edid.GetCount();
    if (edidLength >= kEdidBaseBlock && size_t(edidLength) <= sizeof(block))
        std::memcpy(block, &display.edid.GetAt(0), size_t(edidLength));

    static const unsigned char kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    if (std::memcmp(block, kHeader, sizeof(kHeader)) == 0)
    {
        std::memcpy(entry.EDID, block, sizeof(block));
        entry.EDIDValid = true;
    }
    else
    {
        VDDebugPrintf(14, "MonitorMgr::SetEDID for monitor index '%d' failed due to invalid EDID", index);
        if (VDDebugIsEnabled(15))
            VDDebugPrintf(15, "-> %s", VDHexDump(block, sizeof(block)).c_str());
    }
    return true;
}

VDFileSpec MonitorMgr::GetSimulationFile()
{
    return VDFileSpec("MonitorSimulation.txt", kSimulationFolder);
}

int MonitorMgr::GetSimulatedCount()
{
    VDDataBase displays, controls;
    ReadSimulationFiles(displays, controls);
    int count = 0;
    while (count < kMaxSimulatedDisplays)
    {
        const VDString value = displays.FindString(VDString::Format("Display%d", count));
        if (value.IsEmpty() || !displays.HasKey(value))
            break;
        ++count;
    }
    return count;
}

VDRect MonitorMgr::GetSimulatedRect(int index)
{
    VDDataBase displays, controls;
    ReadSimulationFiles(displays, controls);
    const VDString key = displays.FindString(VDString::Format("Rect%d", index));
    const VDString fallback = VDString::Format("%d 0 960 1024", 1280 * index);
    const VDString text = key.IsEmpty() ? fallback : displays.FindString(key, fallback);
    // Left and top, then width and height: the default texts place displays
    // 1280 pixels apart, which only reads sensibly with a size in the last two.
    // The file may hold any numbers: each is kept within a range far beyond any
    // desktop, so that edges, sizes and the work area below never overflow.
    const auto number = [&text](int index)
    {
        const int value = text.GetToken(index, false, " \t").ToInt();
        return std::min(std::max(value, -kLargestCoordinate), kLargestCoordinate);
    };
    const int left = number(0);
    const int top = number(1);
    const int width = number(2);
    const int height = number(3);
    return VDRect(left, top, left + width, top + height);
}
