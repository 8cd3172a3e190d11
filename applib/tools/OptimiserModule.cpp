/*
 * Compares the measured patch colours of a chart with reference colours, and saves a copy of a
 * device link the user chooses. HandleMessage is the way in: the create message makes the object
 * id and the save job, and apart from it messages are refused until then. Load reads a chart
 * through ReadChart and SendComparison sends its patches and colour differences. The list of links
 * comes from the profile store and follows it in OnIdle, where the save job is ticked too. Saving
 * needs a loaded chart and a selected link, but the copy is built from the link, the name and the
 * ICC version alone.
 */
#include "tools/OptimiserModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "VDListSelection.h"
#include "VDMessageCodes.h"
#include "colourmath/StandInProfile.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/LcmsHelpers.h"
#include "icc/ProfileSequence.h"
#include "platform/PlatformClipboard.h"
#include "profiles/FileFolders.h"
#include "profiles/ProfileStoreModule.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "settings/RecentFilesModule.h"

namespace
{
namespace fs = std::filesystem;

// Where a CGATS table keeps the values this module reads. An index of -1 means the table has no
// such column, and Has counts a negative index as missing.
struct Columns
{
    int name = -1;
    int lab[3] = {-1, -1, -1};
    int rgb[3] = {-1, -1, -1};
    int xyz[3] = {-1, -1, -1};
};

// Looks up the columns by their CGATS names, for measurement and reference files alike. SAMPLE_ID
// wins, and SAMPLE_NAME is asked for only when there is no SAMPLE_ID.
Columns FindColumns(const IT8File& file)
{
    Columns c;
    c.name = file.Column("SAMPLE_ID");
    if (c.name < 0)
        c.name = file.Column("SAMPLE_NAME");
    const char* lab[3] = {"LAB_L", "LAB_A", "LAB_B"};
    const char* rgb[3] = {"RGB_R", "RGB_G", "RGB_B"};
    const char* xyz[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    for (int i = 0; i < 3; ++i)
    {
        c.lab[i] = file.Column(lab[i]);
        c.rgb[i] = file.Column(rgb[i]);
        c.xyz[i] = file.Column(xyz[i]);
    }
    return c;
}

// A triple counts only when it is whole: a file with LAB_L and LAB_A but no LAB_B has no Lab here,
// and ReadChart then falls back on XYZ.
bool Has(const int (&columns)[3])
{
    return columns[0] >= 0 && columns[1] >= 0 && columns[2] >= 0;
}

// sRGB device values (0..255) to D50 Lab, as the chart meant them.
class SRGBToLab
{
public:
    // LittleCMS lets profiles be closed once the transform is made, so both handles are released
    // here whether or not that worked. If a profile or the transform could not be made, Transform
    // stays null and Valid answers false. The context has to outlive this object, since the
    // transform lives in it.
    explicit SRGBToLab(cmsContext context)
    {
        cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context);
        cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
        if (srgb && lab)
            Transform = cmsCreateTransformTHR(context, srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                              INTENT_RELATIVE_COLORIMETRIC, 0);
        if (srgb)
            cmsCloseProfile(srgb);
        if (lab)
            cmsCloseProfile(lab);
    }
    ~SRGBToLab()
    {
        if (Transform)
            cmsDeleteTransform(Transform);
    }
    // The destructor deletes the transform, so a copy would delete the same handle a second time.
    SRGBToLab(const SRGBToLab&) = delete;
    SRGBToLab& operator=(const SRGBToLab&) = delete;

    bool Valid() const { return Transform != nullptr; }

    bool Convert(const double (&rgb)[3], double (&lab)[3]) const
    {
        if (!Transform)
            return false;
        // The floating-point RGB format of LittleCMS runs from 0 to 1, so 127.5 goes in as 0.5,
        // and a value past the range, such as 300, is held at 1.
        const double in[3] = {std::clamp(rgb[0] / 255.0, 0.0, 1.0), std::clamp(rgb[1] / 255.0, 0.0, 1.0),
                              std::clamp(rgb[2] / 255.0, 0.0, 1.0)};
        cmsCIELab out;
        cmsDoTransform(Transform, in, &out, 1);
        lab[0] = out.L;
        lab[1] = out.a;
        lab[2] = out.b;
        return true;
    }

private:
    cmsHTRANSFORM Transform = nullptr;
};

// The CIEDE2000 difference of two Lab colours, with the lightness, chroma and hue weights all at
// 1.
double DeltaE2000(const double (&a)[3], const double (&b)[3])
{
    const cmsCIELab x{a[0], a[1], a[2]};
    const cmsCIELab y{b[0], b[1], b[2]};
    return cmsCIE2000DeltaE(&x, &y, 1.0, 1.0, 1.0);
}

} // namespace

// Takes the links the store knows at this moment, as pairs of path and shown name. Without a store
// module the list is empty and ListedGeneration keeps its value.
std::vector<std::pair<VDString, VDString>> OptimiserModule::StoreLinks()
{
    std::vector<std::pair<VDString, VDString>> links;
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    if (!module)
        return links;
    // Never a walk inside a message: the store walks in its idle ticks and the list follows.
    const ProfileStore& store = module->GetWalkedStore();
    // OnIdle compares this number with the store's list generation and builds the list again only
    // when the store has moved past it.
    ListedGeneration = store.GetGeneration();
    for (const StoredProfile* profile : store.GetDistinctProfiles())
    {
        // Every link the store holds: one left out could not be found by its name at all. The store
        // bounds their number; the window says how many its list could not take.
        if (profile->data.header.deviceClass != VDColourSignature::LinkClass)
            continue;
        std::string shown = store.ShownName(*profile);
        // Line breaks become spaces, so that a shown name stays on one line.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        std::replace(shown.begin(), shown.end(), '\r', ' ');
        links.push_back({VDString(profile->path.c_str()), VDString(shown.c_str())});
    }
    // The order is by bytes, so "Zeta" comes before "alpha". Links of the same name keep the
    // store's order, which matters because OnIdle compares the old and new lists entry by entry.
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.second.c_str(), b.second.c_str()) < 0; });
    return links;
}

OptimiserModule::Chart OptimiserModule::ReadChart(const VDString& measurementPath,
                                                  const VDString& referencePath)
{
    // Declared before the file, so that it is destroyed after it: the IT8 handle belongs to this
    // context.
    QuietContext context;
    IT8File measured(context.Get(), measurementPath);
    return ReadChart(context, measured, measurementPath, referencePath);
}

// Turns a measurement file into patches with Lab values and, where possible, a reference for each.
// On failure the patches are empty and error holds the reason in words that continue a sentence
// about the file. Load tells a refusal by the empty patches.
OptimiserModule::Chart OptimiserModule::ReadChart(const QuietContext& context, const IT8File& measured,
                                                  const VDString& measurementPath,
                                                  const VDString& referencePath)
{
    Chart chart;
    if (!measured.Get())
    {
        chart.error = measured.Problem().empty() ? VDString("it is no readable CGATS file")
                                                 : VDString(measured.Problem().c_str());
        return chart;
    }
    const Columns columns = FindColumns(measured);
    // Lab as written; else XYZ, which instruments write on the scale of 0 to 100 (D50), as Lab.
    const bool lab = Has(columns.lab);
    if (!lab && !Has(columns.xyz))
    {
        chart.error = "it holds no Lab or XYZ values (LAB_L, LAB_A, LAB_B or XYZ_X, XYZ_Y, XYZ_Z)";
        return chart;
    }
    // The row limit is checked before the patches are allocated, so an oversized table costs no
    // memory for them.
    const std::string tooMany = measured.TooManyRows(kMaxPatches);
    if (!tooMany.empty())
    {
        chart.error = tooMany.c_str();
        return chart;
    }
    const int count = measured.Rows();
    const double rgbScale = measured.RgbScale();
    SRGBToLab toLab(context.Get());
    // The first source of a reference is the chart's own RGB, read as sRGB. A usable reference
    // file further down overwrites it.
    chart.referenced = Has(columns.rgb) && toLab.Valid();
    chart.patches.resize(size_t(count));
    std::string reason;
    for (int row = 0; row < count; ++row)
    {
        Patch& patch = chart.patches[size_t(row)];
        patch.name = columns.name >= 0 ? std::string(measured.Text(row, columns.name)) : std::string();
        // A patch without a name gets its row number counted from 1, so the first row becomes "1".
        // Searching and copying both rely on the name.
        if (patch.name.empty())
            patch.name = std::to_string(row + 1);
        double rgb[3] = {0, 0, 0};
        // One unreadable number refuses the whole chart, and that includes a bad RGB value beside
        // good Lab values. The RGB test comes first in its pair, so that missing columns are not
        // read.
        if (!measured.Numbers(row, lab ? columns.lab : columns.xyz, 3, patch.measured, reason) ||
            (Has(columns.rgb) && !measured.Numbers(row, columns.rgb, 3, rgb, reason)))
        {
            chart.patches.clear();
            chart.error = reason.c_str();
            return chart;
        }
        if (!lab)
        {
            // cmsXYZ2Lab expects a white of about 1 in Y, hence the division by 100: a Y of 50
            // becomes 0.5, which gives an L of about 76.
            const cmsCIEXYZ xyz{patch.measured[0] / 100, patch.measured[1] / 100, patch.measured[2] / 100};
            cmsCIELab converted;
            cmsXYZ2Lab(cmsD50_XYZ(), &converted, &xyz);
            patch.measured[0] = converted.L;
            patch.measured[1] = converted.a;
            patch.measured[2] = converted.b;
        }
        // Brings the file's RGB to the scale of 0 to 255 that Convert divides by.
        for (double& value : rgb)
            value *= rgbScale;
        if (chart.referenced)
            toLab.Convert(rgb, patch.reference);
    }
    // A separate reference file with Lab values for the same patches wins.
    if (!referencePath.IsEmpty() && referencePath != measurementPath)
    {
        IT8File reference(context.Get(), referencePath);
        // Until here reason is empty, because a failing row has already returned. From here on,
        // text in it means that the reference file failed.
        reason = reference.Problem();
        const Columns refColumns = FindColumns(reference);
        // Rows are paired by position and names are not compared, so the row counts have to agree.
        // A readable file without Lab, or with another count, is passed over, and the reference
        // from RGB stays if there was one.
        if (reason.empty() && reference.Get() && Has(refColumns.lab) && reference.Rows() == count)
        {
            for (int row = 0; row < count && reason.empty(); ++row)
                reference.Numbers(row, refColumns.lab, 3, chart.patches[size_t(row)].reference, reason);
            chart.referenced = true;
        }
        // By now some patches may hold values from the file and others values from RGB. The whole
        // chart is dropped, so that such a mixture is not shown.
        if (!reason.empty())
        {
            const std::string referenceName = fs::path(referencePath.c_str()).filename().string();
            chart.patches.clear();
            chart.error = VDString::Format("its reference file \"%s\" cannot be read: %s",
                                           referenceName.c_str(), reason.c_str());
            return chart;
        }
    }
    // LittleCMS answers 0 for a property that is absent. A value outside 1 to 1000 leaves columns
    // as it was, and SendComparison then works out a width of its own when that is not positive.
    const double rowLength = cmsIT8GetPropertyDbl(measured.Get(), "LGOROWLENGTH");
    if (rowLength >= 1 && rowLength <= 1000)
        chart.columns = int(rowLength);
    if (count == 0)
        chart.error = "it holds no patches";
    return chart;
}

// Packs the patches for the pane as six floats apiece: red, green and blue on a scale of 0 to 255
// for drawing, then L, a and b. The 48 characters reserved per patch are eight hex digits for each
// of the six.
VDString OptimiserModule::PatchList(const std::vector<Patch>& patches, bool reference)
{
    QuietContext context;
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context.Get(), nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context.Get());
    cmsHTRANSFORM toRgb = nullptr;
    if (lab && srgb)
        toRgb = cmsCreateTransformTHR(context.Get(), lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                      INTENT_RELATIVE_COLORIMETRIC, 0);
    std::string hex;
    hex.reserve(patches.size() * 48);
    for (const Patch& patch : patches)
    {
        const double* values = reference ? patch.reference : patch.measured;
        const cmsCIELab in{values[0], values[1], values[2]};
        double rgb[3] = {0, 0, 0};
        // Without a transform the RGB stays 0, so the patches are drawn black while their Lab
        // values still go out.
        if (toRgb)
            cmsDoTransform(toRgb, &in, rgb, 1);
        // A Lab colour outside sRGB can come back below 0 or above 1, so it is held to the range
        // before scaling.
        for (double channel : rgb)
            AppendFloat(hex, float(std::clamp(channel, 0.0, 1.0) * 255.0));
        for (double value : {values[0], values[1], values[2]})
            AppendFloat(hex, float(value));
    }
    if (toRgb)
        cmsDeleteTransform(toRgb);
    if (lab)
        cmsCloseProfile(lab);
    if (srgb)
        cmsCloseProfile(srgb);
    return VDString(hex.c_str());
}

// Writes the marked patches, or all the others, as a small CGATS table. With nothing marked,
// asking for the unmarked ones gives the whole chart.
VDString OptimiserModule::CopyText(const std::vector<Patch>& patches, const std::vector<int>& marked,
                                   bool wantMarked, bool reference)
{
    // One flag per patch makes the lookup direct. An index listed twice does no harm, and one
    // outside the chart is ignored.
    std::vector<char> isMarked(patches.size(), 0);
    for (int index : marked)
    {
        if (index >= 0 && size_t(index) < patches.size())
            isMarked[size_t(index)] = 1;
    }
    std::string rows;
    int count = 0;
    for (size_t i = 0; i < patches.size(); ++i)
    {
        if (bool(isMarked[i]) != wantMarked)
            continue;
        const double* lab = reference ? patches[i].reference : patches[i].measured;
        rows += VDString::Format("%s\t%.2f\t%.2f\t%.2f\n", patches[i].name.c_str(), lab[0], lab[1], lab[2])
                    .c_str();
        ++count;
    }
    // The rows are gathered first because NUMBER_OF_SETS stands ahead of them and has to give
    // their exact count.
    std::string text = "CGATS.17\nORIGINATOR \"Tavik\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\n";
    text += "NUMBER_OF_SETS " + std::to_string(count) + "\nBEGIN_DATA\n" + rows + "END_DATA\n";
    return VDString(text.c_str());
}

// Makes a plain file name of what the user typed: "../a:b" first becomes ".._a_b" and then,
// without its leading dots, "_a_b". Separators are replaced, so the name cannot lead into another
// folder.
VDString OptimiserModule::SafeFileName(const VDString& name)
{
    std::string safe;
    for (const char* c = name.c_str(); *c; ++c)
    {
        // Compared as unsigned, the bytes of UTF-8 letters are 128 and above and pass. Where char
        // is signed they would be negative, count as below 32 and turn into underscores.
        const unsigned char ch = static_cast<unsigned char>(*c);
        safe += (ch < 32 || ch == '/' || ch == '\\' || ch == ':') ? '_' : char(ch);
    }
    while (!safe.empty() && (safe.front() == '.' || safe.front() == ' '))
        safe.erase(safe.begin());
    // A name that was empty, or held nothing but dots and spaces, gets this one instead.
    if (safe.empty())
        safe = "Optimised link";
    if (safe.size() > 200)
        safe.resize(200);
    return VDString(safe.c_str());
}

void OptimiserModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

// Unlike Send, this goes to target 0 with the id as its value: the UI has to learn the id before
// it can address the object.
void OptimiserModule::Announce()
{
    Router.SendToUI(VDCommMessage(MsgDLIterationCreate, 0, ObjectId));
}

void OptimiserModule::SendLinks(const std::vector<std::pair<VDString, VDString>>& links)
{
    // The folders may have changed since the last look: the chosen link is found again by its
    // path, and one that left the list is said to be gone, with no other link in its place.
    const std::string chosen =
        Selected >= 0 && size_t(Selected) < Links.size() ? Links[size_t(Selected)].first.c_str() : "";
    // The chosen path was copied out above, because this assignment replaces the entry it came
    // from.
    Links = links;
    std::vector<std::string> paths;
    paths.reserve(Links.size());
    for (const auto& link : Links)
        paths.push_back(link.first.c_str());
    Selected = int(KeptEntryOf(Router, paths, chosen));
    // Once set, this stays set through later updates until the user picks a link, and it keeps the
    // first entry from being selected below. If the chosen link vanishes and three others remain,
    // Selected is -1 and the page gets the empty selection text.
    LinkGone = LinkGone || (!chosen.empty() && Selected < 0);
    Send(MsgDLIterationDeviceLink, -1);
    // The number sent with a name is its index in Links. HandleMessage reads the same number back
    // when the user chooses, so both sides need the same order.
    for (size_t i = 0; i < Links.size(); ++i)
        Send(MsgDLIterationDeviceLink, int64_t(i), Links[i].second);
    // Until the user chooses, the list shows an entry as soon as it has one: that entry is the
    // chosen link, so that what the page shows and what is saved agree.
    if (Selected < 0 && !LinkGone && !Links.empty())
        Selected = 0;
    if (Selected >= 0)
    {
        Send(MsgDLIterationDeviceLink, Selected);
        Send(MsgDLIterationResultName, 0, ResultName());
    }
    else if (!Links.empty())
        Send(MsgDLIterationDeviceLink, -1, kEmptySelectionText);
}

void OptimiserModule::SendState()
{
    // The store's links now; its walk and its watch go on in idle ticks and the list follows them.
    SendLinks(StoreLinks());
    SendInformation();
    Send(MsgProfileSize, 0);
    Send(MsgProfileFormat, Version4 ? kFormatV4 : 0);
    Send(MsgProfileOptions, 3, VDString(), 0);
    Send(MsgCommandState, MsgDLIterationPreserveExceptions, "1", 1);
    Send(MsgCommandState, MsgDLIterationResultName, Selected >= 0 ? "1" : "0");
    const bool loaded = !Loaded.patches.empty();
    Send(MsgCommandState, MsgDLIterationReferencePatches, loaded ? "1" : "0");
    Send(MsgCommandState, MsgDLIterationMeasuredPatches, loaded ? "1" : "0");
    Send(MsgCommandState, MsgCalculateSave, CanSave() ? "1" : "0");
}

void OptimiserModule::Refresh()
{
    SendState();
    // The same message AnnounceBusy sends, so that a refreshed page learns whether a save is
    // running.
    Send(MsgCommandState, MsgProfileConfigurations, Job && Job->IsBusy() ? "0" : "1", -2);
}

// Replaces the chart shown, or clears it when the path is empty. The file is read with the
// reference path set at that moment.
void OptimiserModule::Load(const VDString& measurementPath)
{
    if (measurementPath.IsEmpty())
    {
        MeasurementPath = VDString();
        // This keeps the reference that belongs to the chart shown, so that a later refusal has
        // something to return to.
        LoadedReferencePath = ReferencePath;
        Marked.clear();
        Loaded = Chart();
        SendComparison();
        return;
    }
    // Read into a local chart, so that Loaded is untouched if the file is refused.
    Chart chart = ReadChart(measurementPath, ReferencePath);
    if (chart.patches.empty())
    {
        // A refused file changes nothing: the chart shown stays, with the reference it was read
        // with, and the file is not offered again among the recent ones.
        ReferencePath = LoadedReferencePath;
        Send(MsgUIError, 0,
             MeasurementFileRefusal(measurementPath,
                                    chart.error.IsEmpty() ? "it holds no patches" : chart.error.c_str()),
             kMeasurementRefusalPriority);
        return;
    }
    // A refusal of an earlier file is no longer what the page shows.
    Send(MsgUIError, 0, VDString(), kMeasurementRefusalPriority);
    MeasurementPath = measurementPath;
    LoadedReferencePath = ReferencePath;
    // The marks are indexes into the old chart and would point at unrelated patches in the new
    // one.
    Marked.clear();
    Loaded = std::move(chart);
    RecentFilesModule::Remember(Router, measurementPath.c_str());
    SendComparison();
}

// Sends everything the page shows about the loaded chart: both patch lists, the file name, the
// figures and the button states. It serves an empty chart too, which clears the page.
void OptimiserModule::SendComparison()
{
    const std::vector<Patch>& patches = Loaded.patches;
    const bool loaded = !patches.empty();
    const bool compared = loaded && Loaded.referenced;
    const int count = int(patches.size());
    int columns = Loaded.columns;
    if (columns <= 0)
        columns = std::max(1, int(std::ceil(std::sqrt(count * 1.5))));
    const VDString measuredPatches = loaded ? PatchList(patches, false) : VDString();
    // The column count travels negated in the value of the message.
    Send(MsgDLIterationMeasuredPatches, -columns, measuredPatches);
    // The pane draws a patch only with a reference beside it: a chart without one gives its own
    // colours with the reference half hidden, so that no colour stands for a reference.
    Send(MsgDLIterationReferencePatches, loaded && !compared ? 0 : 1,
         compared ? PatchList(patches, true) : measuredPatches);
    Send(MsgPatchUpdate, 0, VDString());
    VDString shown;
    if (loaded)
        shown = VDString(fs::path(MeasurementPath.c_str()).filename().string().c_str());
    Send(MsgColorSpaceList, 0, shown);
    // Starting at -1 lets even a first patch with a difference of 0 become the worst, so
    // worstIndex is valid whenever there is a comparison.
    double sum = 0, worst = -1;
    int worstIndex = -1;
    // Without a reference the loop does not run. A comparison implies at least one patch, so the
    // average below does not divide by 0.
    for (int i = 0; compared && i < count; ++i)
    {
        const double difference = DeltaE2000(patches[size_t(i)].measured, patches[size_t(i)].reference);
        sum += difference;
        if (difference > worst)
        {
            worst = difference;
            worstIndex = i;
        }
    }
    Send(MsgStatusText, 0, loaded ? VDString::Format("%d", count) : VDString("0"));
    Send(MsgStatusText, 1, loaded ? VDString::Format("%d", count) : VDString("0"));
    if (loaded || !Links.empty())
    {
        Send(MsgStatusText, 2, "Average dE 2000");
        Send(MsgStatusText, 3, "Maximum dE 2000");
        Send(MsgStatusText, 4,
             compared ? VDString::Format("%.2f", sum / count) : VDString(loaded ? kNoReferenceText : "-"));
        Send(MsgStatusText, 5,
             compared ? VDString::Format("%.2f (%s)", worst, patches[size_t(worstIndex)].name.c_str())
                      : VDString("-"));
    }
    else
        SendInformation();
    Send(MsgCommandState, MsgDLIterationReferencePatches, loaded ? "1" : "0");
    Send(MsgCommandState, MsgDLIterationMeasuredPatches, loaded ? "1" : "0");
    Send(MsgCommandState, MsgCalculateSave, CanSave() ? "1" : "0");
}

namespace
{
// The link's colours as a link of the other ICC version: its table as it is where that version's
// table types hold it, else sampled by LittleCMS.
cmsHPROFILE InOtherVersion(cmsContext context, cmsHPROFILE link, bool version4)
{
    // A transform of the link alone, with 16-bit values in the link's own colour spaces.
    // Optimisation is off so that LittleCMS does not rebuild the table before it is written out.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(
        context, link, cmsFormatterForColorspaceOfProfile(link, 2, FALSE), nullptr,
        cmsFormatterForPCSOfProfile(link, 2, FALSE), cmsGetHeaderRenderingIntent(link),
        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (!transform)
        return nullptr;
    // The result is a profile of its own, which the caller closes, so the transform can go at
    // once. Null means that the conversion failed.
    cmsHPROFILE converted = cmsTransform2DeviceLink(transform, version4 ? 4.3 : 2.1, 0);
    cmsDeleteTransform(transform);
    return converted;
}
} // namespace

// Runs on the save job's worker thread, so it takes what it needs as arguments and works in a
// LittleCMS context of its own. On success bytes holds the finished profile, otherwise reason says
// what failed.
bool OptimiserModule::CopyLink(const std::string& path, const VDString& name, bool version4,
                               std::vector<uint8_t>& bytes, std::string& reason)
{
    QuietContext context;
    cmsHPROFILE chosen = OpenCheckedProfile(context.Get(), path.c_str());
    if (!chosen)
    {
        reason = "the chosen device link cannot be read";
        return false;
    }
    // The optimised link comes from the same profiles as the chosen one.
    ProfileSequence sequence = ReadProfileSequence(chosen);
    // A link that names no source profiles is entered as the one member of its own sequence.
    if (!sequence)
        sequence = SequenceOfProfiles(context.Get(), &chosen, 1);
    cmsHPROFILE link = chosen;
    // The encoded version holds the major number in its top byte: 4.3 is 0x4300000 and 2.1 is
    // 0x2100000. The link is converted only when it stands on the other side of version 4,
    // otherwise the opened profile itself is changed in memory and written out.
    if ((cmsGetEncodedICCversion(chosen) >= 0x4000000) != version4)
        link = InOtherVersion(context.Get(), chosen, version4);
    const std::string description = std::string(name.c_str()) + " (an unchanged copy of " +
                                    fs::path(path).filename().string() + ", " + kStandInProfileMark + ")";
    cmsUInt32Number size = 0;
    // The chain stops at the first failure, so a failed conversion, which leaves link null, does
    // not reach the tag writers.
    const bool described = link && sequence && WriteTextTag(link, cmsSigProfileDescriptionTag, description) &&
                           WriteProfileSequence(link, *sequence);
    // Version 2 has no profile ID: those bytes of its header stay zero.
    if (link && !version4)
    {
        cmsUInt8Number none[16] = {};
        cmsSetHeaderProfileID(link, none);
    }
    // The profile ID is a checksum of the profile, so it is computed after the tags are written.
    // The save without a buffer only asks for the size, and the second one below fills the bytes.
    const bool written = described && (!version4 || cmsMD5computeID(link)) &&
                         cmsSaveProfileToMem(link, nullptr, &size) && size > 0;
    if (written)
    {
        bytes.resize(size);
        cmsSaveProfileToMem(link, bytes.data(), &size);
    }
    // Without a conversion both names hold the same handle, which must be closed once.
    if (link && link != chosen)
        cmsCloseProfile(link);
    cmsCloseProfile(chosen);
    if (!written)
        reason = "LittleCMS could not write the copy of the device link";
    return written;
}

// Suggests a name from the link's file: "Press A.icc" gives "Press A optimised". It is empty while
// no link is selected.
VDString OptimiserModule::ResultName() const
{
    if (Selected < 0 || size_t(Selected) >= Links.size())
        return VDString();
    return VDString(fs::path(Links[size_t(Selected)].first.c_str()).stem().string().c_str()) + " optimised";
}

// Depends on the chart, the selection and the job, so the places that change one of them send the
// save button's state again.
bool OptimiserModule::CanSave() const
{
    return !Loaded.patches.empty() && Selected >= 0 && !(Job && Job->IsBusy());
}

void OptimiserModule::AnnounceBusy(bool busy)
{
    Send(MsgCommandState, MsgProfileConfigurations, busy ? "0" : "1", -2);
    Send(MsgCommandState, MsgCalculateSave, CanSave() ? "1" : "0");
}

void OptimiserModule::Save(const VDString& name, int64_t flags)
{
    if (Selected < 0 || size_t(Selected) >= Links.size())
    {
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "Choose a device link first."));
        return;
    }
    // Path, name and version are copied here, so a change on the page during the save does not
    // reach the worker. The first function captures no this for the same reason.
    const std::string source = Links[size_t(Selected)].first.c_str();
    const VDString safe = SafeFileName(name);
    const bool version4 = Version4;
    // The copy is made on a worker thread from these copies of the choice.
    const bool started = Job->Start(
        safe, "optimised device link",
        [source, safe, version4](const VDString& target, std::vector<uint8_t>& bytes, std::string& reason)
        {
            std::error_code error;
            // Compares the files themselves and not the spelling of their paths, so a symbolic
            // link to the source is caught as well. If the target does not exist yet the answer is
            // false, and the error code keeps that from throwing.
            if (fs::equivalent(source, target.c_str(), error))
            {
                reason = "the result would replace the device link itself";
                return false;
            }
            return CopyLink(source, safe, version4, bytes, reason);
        },
        nullptr,
        [this, flags](const std::string&)
        {
            // The save page's report box, said as on every other save page.
            if (flags & kStandardReportFlags)
                Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, WorkflowObject::kNoReportText));
        });
    if (!started)
        Send(MsgUIAlert, 0, "The optimised device link is still being saved: save again when it is done.");
}

// Ends a running save and waits for its worker. Before the create message there is no job and
// nothing to do.
void OptimiserModule::Stop()
{
    if (Job)
        Job->StopAndWait();
}

void OptimiserModule::SendInformation()
{
    // The rows show the comparison's figures; with no chart and no link to choose, they say why
    // the list is empty and how a link gets there.
    if (!Loaded.patches.empty())
        return;
    if (!Links.empty())
    {
        Send(MsgStatusText, 2, "Average dE 2000");
        Send(MsgStatusText, 3, "Maximum dE 2000");
        Send(MsgStatusText, 4, "-");
        Send(MsgStatusText, 5, "-");
        return;
    }
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    // Remembers that the hint speaks of a walk still under way, so that OnIdle knows to replace it
    // when the walk ends without a link.
    HintWalking = module && module->GetStore().IsScanning();
    Send(MsgStatusText, 2, "Device links");
    Send(MsgStatusText, 3, "Adding one");
    Send(MsgStatusText, 4,
         HintWalking ? VDString("Looking in the profile folders...")
                     : VDString(("None found in " + (module ? module->GetStore().DescribeFolders()
                                                           : std::string("any profile folder")))
                                    .c_str()));
    Send(MsgStatusText, 5, "Save one on the Device Link pages into a folder above: it shows here at once.");
}

// Moves the save job on and then brings the list of links up to date if the store has changed.
void OptimiserModule::OnIdle()
{
    if (Job)
        Job->Tick();
    if (ObjectId == 0)
        return;
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    // A negative generation means that no list has been taken from the store yet. StoreLinks below
    // moves the number on, so a change that touches no link does not keep rebuilding the list.
    if (!module || ListedGeneration < 0 || ListedGeneration >= module->GetStore().GetListGeneration())
        return;
    const std::vector<std::pair<VDString, VDString>> links = StoreLinks();
    if (links == Links)
    {
        // The walk that was under way when the hint went out has finished without a link.
        if (Links.empty() && HintWalking && !module->GetStore().IsScanning())
            SendInformation();
        return;
    }
    const bool wasEmpty = Links.empty();
    SendLinks(links);
    // The rows change between the hint and the figures only when the list becomes empty or stops
    // being so. With a chart loaded, SendInformation leaves them alone.
    if (wasEmpty != Links.empty())
        SendInformation();
    Send(MsgCommandState, MsgDLIterationResultName, Selected >= 0 ? "1" : "0");
    Send(MsgCommandState, MsgCalculateSave, CanSave() ? "1" : "0");
}

// Answers true for a message it has dealt with. The order of the tests matters: the create
// message, the save job's replies and dropped files are taken before the target is compared with
// this object's id.
bool OptimiserModule::HandleMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    if (code == MsgDLIterationCreate && message.TargetId == 0)
    {
        // A second create message makes no new object, it only announces the existing id again.
        if (ObjectId == 0)
        {
            ObjectId = Router.NewObjectId();
            Job = std::make_unique<WorkflowSaveJob>(Router, ObjectId,
                                                    [this](bool busy) { AnnounceBusy(busy); });
            Job->SetFolderKind(FileFolders::kDeviceLinks);
            // The id has to be known to the UI before SendState, whose messages are addressed with
            // it.
            Announce();
            SendState();
        }
        else
        {
            Announce();
        }
        return true;
    }
    if (ObjectId == 0)
        return false;
    if (code == MsgUIReply)
        return Job->TakeReply(message);
    // Files dropped on the page go out before the object is announced, with target 0.
    if (code == MsgDLIterationMeasurementFile && message.TargetId == 0)
    {
        Load(message.Text);
        return true;
    }
    if (message.TargetId != ObjectId)
        return false;
    switch (code)
    {
    case MsgDLIterationSourceProfile:
    case MsgDLIterationDestinationProfile:
        Selected = -1;
        return true;
    case MsgDLIterationDeviceLink:
        // An index outside the current list is ignored, and the selection stays as it was.
        if (message.Value >= 0 && message.Value < int64_t(Links.size()))
        {
            Selected = int(message.Value);
            // The user has chosen anew, so the loss of an earlier link no longer matters.
            LinkGone = false;
            Send(MsgDLIterationResultName, 0, ResultName());
            Send(MsgCommandState, MsgDLIterationResultName, "1");
            Send(MsgCommandState, MsgCalculateSave, CanSave() ? "1" : "0");
        }
        return true;
    case MsgDLIterationReferenceFile:
        // Only noted here: the path takes effect the next time a measurement file is loaded.
        ReferencePath = message.Text;
        return true;
    case MsgDLIterationMeasurementFile:
        Load(message.Text);
        return true;
    case MsgProfileFormat:
        // 4 is version 4; 0 and 2 are version 2; other values leave the choice as it is.
        if (message.Value == kFormatV4 || message.Value == 0 || message.Value == 2)
            Version4 = message.Value == kFormatV4;
        return true;
    case MsgDLIterationPreserveExceptions:
    case MsgProfileSize:
    case MsgProfileOptions:
        return true;
    case MsgRefresh:
        Refresh();
        return true;
    case MsgPageAction:
        Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "No measuring instrument is connected."));
        return true;
    case MsgPatchData:
        // Hover, click and drag move the highlight; the pane waits for this answer.
        if (message.Value2 <= 1)
            Send(MsgPatchData, message.Value);
        return true;
    case MsgPatchFind:
    {
        const std::string wanted = message.Text.c_str();
        // Upper and lower case are not told apart, and where several patches share a name the
        // first one is found.
        for (size_t i = 0; i < Loaded.patches.size(); ++i)
        {
            if (strcasecmp(Loaded.patches[i].name.c_str(), wanted.c_str()) == 0)
            {
                // The patch found replaces the earlier marks, so the copy commands now treat it as
                // the one marked patch.
                Marked = {int(i)};
                Send(MsgWindowCommand, 0, VDString::Format("ScrollToPatch %d", int(i)));
                Send(MsgPatchUpdate, 0, VDString::Format("255 0 0 %d", int(i)));
                return true;
            }
        }
        Router.SendToUI(VDCommMessage(MsgUIInfo, 0, 0, VDString("No patch is named ") + message.Text + "."));
        return true;
    }
    case MsgWindowCommand:
    {
        const VDString command = message.Text;
        const bool reference = command == "CopyMarkedReferenceData" || command == "CopyUnmarkedReferenceData";
        const bool sample = command == "CopyMarkedSampleData" || command == "CopyUnmarkedSampleData";
        // Other window commands are left unhandled by answering false.
        if (!reference && !sample)
            return false;
        const bool marked = command == "CopyMarkedReferenceData" || command == "CopyMarkedSampleData";
        const VDString text = CopyText(Loaded.patches, Marked, marked, reference);
        // Without a clipboard the command still counts as handled, and only the trace tells of it.
        if (!PlatformSetClipboardText(text.c_str()))
            Router.GetTrace().Note("no clipboard for " + command);
        return true;
    }
    case MsgCalculateSave:
        Save(message.Text, message.Value2);
        return true;
    default:
        return false;
    }
}
