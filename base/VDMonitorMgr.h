// The displays of the machine, for placing windows: each display's rectangle
// on the desktop, its work area, the primary flag, device names and EDID. For
// development and tests the real displays can be replaced by simulated ones
// from a text file, switched on by the setting "MonitorSimulation".
#pragma once

#include <cstdint>
#include <vector>

#include "VDArray.h"
#include "VDFileSpec.h"
#include "VDString.h"

class VDObject;

// Integer rectangle; right and bottom lie outside it.
class VDRect
{
public:
    VDRect() = default;
    VDRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom)
    {
    }

    int32_t GetLeft() const { return Left; }
    int32_t GetTop() const { return Top; }
    int32_t GetRight() const { return Right; }
    int32_t GetBottom() const { return Bottom; }
    int32_t GetWidth() const { return Right - Left; }
    int32_t GetHeight() const { return Bottom - Top; }

    bool operator==(const VDRect& other) const
    {
        return Left == other.Left && Top == other.Top && Right == other.Right && Bottom == other.Bottom;
    }
    bool operator!=(const VDRect& other) const { return !(*this == other); }

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// One display as the desktop reports it: where it sits, and the monitor
// attached to it.
struct VDDisplayInfo
{
    VDRect monitorRect;
    VDRect workRect; // the part not covered by panels and task bars
    bool primary = false;
    VDString deviceName;        // the toolkit's name of the display
    VDString monitorDeviceName; // the connector of the attached monitor; empty when unknown
    VDArray<uint8_t> edid;      // as read, possibly longer than one block; empty when none
};

// Only the user interface's toolkit knows where the displays sit on the
// desktop, and the base library knows no toolkit: the user interface installs
// a provider at start-up. It fills displays with each display's rectangles,
// primary flag and device name, in the toolkit's order, and returns false when
// they cannot be read; the monitors and their EDID are added from what the
// system knows. Returns the provider installed before; null removes it. A new
// provider makes MonitorMgr::Get read the displays again.
typedef bool (*VDDisplayProvider)(std::vector<VDDisplayInfo>& displays);
VDDisplayProvider VDSetDisplayProvider(VDDisplayProvider provider);

// One display.
class MonitorEntry
{
public:
    MonitorEntry();
    MonitorEntry(const MonitorEntry& other);
    MonitorEntry& operator=(const MonitorEntry& other);
    ~MonitorEntry();

    int Number;                 // position in the list when the entry was added
    VDRect MonitorRect;         // the display in desktop coordinates
    VDRect WorkRect;            // the part not covered by task bars
    VDString DisplayDeviceName; // "Simulated Monitor %d" for a simulated display
    bool Primary;
    unsigned char EDID[256];    // all zero when none was read
    bool EDIDValid;             // the block starts with the EDID header
    VDString MonitorDeviceName; // empty for a simulated display

    // Kept for the monitor's profile and calibration, which this program does
    // not manage: they stay at their initial values.
    bool Calibrated;
    VDFileSpec Profile;
    VDObject* ProfileObject;
    VDObject* CalibrationObject;
    int32_t Values[4];
};

class MonitorMgr
{
public:
    // The process-wide manager with an up-to-date list; made on first use and
    // kept until the process ends. Rebuilt only when "MonitorSimulation" changes.
    static MonitorMgr* Get();

    int GetCount() const { return Entries.GetCount(); }
    // VDError 7 when index is outside 0 .. count - 1.
    VDRect GetMonitorRect(int index) const;
    VDRect GetWorkRect(int index) const;
    const MonitorEntry& GetEntry(int index) const { return Entries.GetAt(index); }

    // Appends an entry with the work rectangle 30 pixels shorter than the
    // display and no EDID.
    void AddMonitor(const VDString& displayDeviceName, const VDRect& monitorRect, int number, bool primary);

    // Adds one real display with its work area, monitor device and EDID.
    // Returns true: the enumeration always goes on.
    bool SetEDID(const VDDisplayInfo& display);

    // The simulated displays, read afresh from "MonitorSimulation.txt" in the
    // maker folder of the user's application data.
    static int GetSimulatedCount();
    static VDRect GetSimulatedRect(int index);

    // The simulation file's location (special folder 19).
    static VDFileSpec GetSimulationFile();

private:
    MonitorMgr() = default;
    void Rebuild();

    VDArray<MonitorEntry> Entries;
    bool SimulationMarker = false;
};
