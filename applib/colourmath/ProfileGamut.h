// Gamuts and tone curves of a profile through LittleCMS, as the profile manager shows them: the
// in-gamut test (a Lab colour is in gamut when Lab to device to Lab comes back within a delta E
// of 1), the boundary's chroma per hue, a sampled device surface, the gamut's boundary as a closed
// surface in Lab with the volumes it encloses, and the per-channel tone response.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VDRenderingIntents.h"

struct LabColour
{
    double L = 0, a = 0, b = 0;
};

// A closed surface of triangles in Lab, all of them turning the same way.
struct GamutSurface
{
    std::vector<LabColour> vertices;
    std::vector<uint32_t> triangles; // three vertex indexes each
};

// A point of the sampled device surface: its Lab and its screen colour.
struct SurfacePoint
{
    LabColour lab;
    uint8_t rgb[3] = {0, 0, 0};
};

// How far a long calculation is, from 0 to 1; it answers false when the calculation is to stop,
// which then ends early with an empty result.
typedef std::function<bool(double done)> GamutProgress;

class ProfileGamut
{
public:
    // The rendering intent as the intent choice sends it: an ICC intent, or relative
    // colorimetric with black point compensation.
    static bool IsIntent(int64_t intent)
    {
        return VDIsIccIntent(intent) || intent == VDIntentCode(VDIntent::BlackpointCompensation);
    }
    // Triangle pairs along each edge of a face of the boundary that outlines and volumes are cut from.
    static const int kBoundarySteps = 64;

    ProfileGamut();
    ~ProfileGamut();
    ProfileGamut(ProfileGamut&&) noexcept;
    ProfileGamut& operator=(ProfileGamut&&) noexcept;

    // Opens the profile at path (empty: LittleCMS's built-in sRGB) for the intent; false, and a
    // reason, when it has no way from device values to Lab and back. The gamut keeps a LittleCMS
    // context of its own, so that it may be used on any one thread at a time.
    bool Open(const std::string& path, int intent, std::string* reason);
    bool IsOpen() const;
    int Channels() const;
    uint32_t ColourSpace() const;

    // For count Lab colours: 1 where the colour is in gamut, else 0.
    void InGamut(const LabColour* colours, size_t count, uint8_t* inside) const;
    // The chroma of the gamut boundary at lightness L for each of hueCount equal hue steps from 0
    // degrees (where the boundary surface crosses that lightness); with L below 0 the largest
    // over all lightnesses.
    std::vector<double> BoundaryChroma(double lightness, int hueCount) const;
    // The surface of the device cube (every face of every channel pair), steps per edge.
    std::vector<SurfacePoint> Surface(int steps) const;
    // The response of each channel alone from 0 to 1 (others at 0): count samples of the
    // normalised change of luminance, per channel; for matrix/TRC and grey profiles their own
    // tone curves instead.
    std::vector<std::vector<double>> ToneCurves(int count) const;
    // The boundary of the colours the profile reproduces for its intent, steps triangle pairs along
    // each edge of a face. Three channels: the device cube's faces through device to Lab. More
    // channels: the faces of a Lab box around every gamut, each point through Lab to device
    // (the profile's own separation, with its black generation and ink limits) and back, which
    // lands it on the boundary. One or two channels hold no volume: an empty surface.
    GamutSurface BoundarySurface(int steps, const GamutProgress& progress = nullptr) const;
    // The boundary of kBoundarySteps, made once and kept: the 2D outline at every lightness is cut
    // from it.
    const GamutSurface& Boundary() const;
    // Gives the gamut its boundary of kBoundarySteps, made elsewhere (on another thread) for this
    // profile and intent.
    void SetBoundary(GamutSurface boundary);
    bool HasBoundary() const;
    // The names of the channels of the colour space (Red, Green, Blue; Cyan ...; Gray; Channel n).
    std::vector<std::string> ChannelNames() const;

private:
    struct State;
    std::unique_ptr<State> S;
};

struct GamutVolumes
{
    double sample = 0, reference = 0, intersection = 0, unionVolume = 0;
};

// The screen (sRGB) colours of count Lab colours, three bytes each; colours beyond sRGB clipped.
void LabToScreen(const LabColour* colours, size_t count, uint8_t* rgb);

// Volumes in cubic Lab units of the solids two surfaces enclose, their intersection and union:
// lines along b* through the centres of square cells of the given edge in L* and a* are cut
// where they cross each surface, and the parts inside (by the winding of the crossings) are
// measured exactly.
GamutVolumes CompareSurfaces(const GamutSurface& sample, const GamutSurface& reference, double cell,
                             const GamutProgress& progress = nullptr);
// The same for the gamuts of two profiles, each from its boundary surface; progress hears how far
// it is several times a second and may stop it (then all volumes are 0).
GamutVolumes CompareGamuts(const ProfileGamut& sample, const ProfileGamut& reference,
                           const GamutProgress& progress = nullptr);
