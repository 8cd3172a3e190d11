#include "tools/ColorMatchModule.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <unistd.h>

#include <lcms2.h>
#include <tiffio.h>

#include "VDMessageCodes.h"
#include "icc/IccHeader.h"
#include "icc/IccProfileCheck.h"
#include "icc/IccProfileData.h"
#include "icc/LcmsHelpers.h"
#include "icc/LcmsIntents.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformClipboard.h"
#include "platform/PlatformRegularFile.h"
#include "profiles/ProfileStoreModule.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "tools/ImageReader.h"
#include "workflowengine/WorkflowSaveJob.h"
#include "settings/RecentFilesModule.h"

namespace
{
std::string FileName(const std::string& full)
{
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The line that says how far the load of the image at path is, on the page and in the status line.
VDString LoadingText(const VDString& path, int percent)
{
    return VDString::Format("Loading the image \"%s\": %d %%", FileName(path.c_str()).c_str(), percent);
}

int ReducedSide(int side, double scale)
{
    return std::max(1, int(std::lround(side * scale)));
}

double ReduceScale(int width, int height)
{
    const int longer = std::max(width, height);
    return longer > ColorMatchModule::kReducedSide ? double(ColorMatchModule::kReducedSide) / longer : 1.0;
}

void SetSize(ColorMatchModule::Image& image, int width, int height, int channels)
{
    image.width = width;
    image.height = height;
    image.channels = channels;
    const double scale = ReduceScale(width, height);
    image.reducedWidth = ReducedSide(width, scale);
    image.reducedHeight = ReducedSide(height, scale);
    image.pixels.assign(size_t(image.reducedWidth) * size_t(image.reducedHeight) * size_t(channels), 0);
}

// The file row (or column) a reduced one comes from: evenly spread, the first and last included.
int SourceIndex(int reduced, int reducedSide, int side)
{
    if (reducedSide <= 1)
        return 0;
    return int(int64_t(reduced) * (side - 1) / (reducedSide - 1));
}

// Keeps the samples of one file row in every reduced row it feeds. Rows come top down: next is
// the first reduced row not yet filled, so that each row costs the reduced rows it feeds only.
void TakeRow(ColorMatchModule::Image& image, int row, const uint8_t* samples, int& next)
{
    const size_t c = size_t(image.channels);
    while (next < image.reducedHeight && SourceIndex(next, image.reducedHeight, image.height) < row)
        ++next;
    for (; next < image.reducedHeight && SourceIndex(next, image.reducedHeight, image.height) == row; ++next)
    {
        const int r = next;
        uint8_t* out = &image.pixels[size_t(r) * size_t(image.reducedWidth) * c];
        for (int x = 0; x < image.reducedWidth; ++x)
            std::memcpy(out + size_t(x) * c,
                        samples + size_t(SourceIndex(x, image.reducedWidth, image.width)) * c, c);
    }
}

cmsUInt32Number PixelType(int channels)
{
    return channels == 1 ? TYPE_GRAY_8 : channels == 4 ? TYPE_CMYK_8 : TYPE_RGB_8;
}

const char* SpaceName(int channels)
{
    return channels == 1 ? "GRAY" : channels == 4 ? "CMYK" : "RGB";
}

void QuietCms(cmsContext, cmsUInt32Number, const char*)
{
}

cmsColorSpaceSignature SpaceOf(int channels)
{
    return channels == 1 ? cmsSigGrayData : channels == 4 ? cmsSigCmykData : cmsSigRgbData;
}

// The profile an image carries, as far as it can be used for the image's samples.
struct CarriedProfile
{
    cmsHPROFILE handle = nullptr; // open when it fits the samples; the taker closes it
    bool damaged = false;         // carried, but not readable as a profile
    std::string problem;          // the profile check's reason for a damaged one, when it gave one
    std::string space;            // of a readable one that does not fit, as its header names it
    std::string name;             // the description of a readable one
};

CarriedProfile ReadCarriedProfile(const ColorMatchModule::Image& image, cmsContext context = nullptr)
{
    CarriedProfile carried;
    if (image.profile.empty())
        return carried;
    cmsHPROFILE profile =
        OpenCheckedProfile(context, image.profile.data(), image.profile.size(), &carried.problem);
    if (!profile)
    {
        carried.damaged = true;
        return carried;
    }
    carried.name = ProfileText(profile, cmsSigProfileDescriptionTag);
    // The profile's data must be the image's own colour space: three samples of Lab are not RGB.
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    if (space == SpaceOf(image.channels))
        carried.handle = profile;
    else
    {
        std::string text = IccSignatureText(uint32_t(space));
        text.erase(text.find_last_not_of(' ') + 1);
        carried.space = text;
        cmsCloseProfile(profile);
    }
    return carried;
}

// What an RGB or gray image is taken as when it carries no profile it can be converted with; CMYK
// has none: its inks mean nothing without the profile of the press they were made for.
cmsHPROFILE AssumedProfile(int channels, cmsContext context)
{
    if (channels == 3)
        return cmsCreate_sRGBProfileTHR(context);
    if (channels != 1)
        return nullptr;
    cmsToneCurve* gamma = cmsBuildGamma(context, 2.2);
    cmsHPROFILE gray = cmsCreateGrayProfileTHR(context, cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return gray;
}

// How the page names the profile taken for AssumedProfile.
const char* AssumedName(int channels)
{
    return channels == 1 ? "gray of gamma 2.2" : "sRGB";
}

// The profile the image converts with: its own when it fits its samples, else the one assumed.
cmsHPROFILE OpenImageProfile(const ColorMatchModule::Image& image, cmsContext context = nullptr)
{
    const CarriedProfile carried = ReadCarriedProfile(image, context);
    return carried.handle ? carried.handle : AssumedProfile(image.channels, context);
}

// What the page shows as the image's embedded profile: the one the image converts with. A profile
// carried but not used is named with why, and with what converts in its place.
VDString EmbeddedProfileText(const ColorMatchModule::Image& image)
{
    const CarriedProfile carried = ReadCarriedProfile(image);
    if (carried.handle)
    {
        cmsCloseProfile(carried.handle);
        return VDString(carried.name.c_str());
    }
    if (image.profile.empty())
        return VDString();
    const char* assumed = AssumedName(image.channels);
    if (carried.damaged)
        return carried.problem.empty()
                   ? VDString::Format("damaged: %s assumed", assumed)
                   : VDString::Format("damaged (%s): %s assumed", carried.problem.c_str(), assumed);
    if (carried.name.empty())
        return VDString::Format("a %s profile does not fit the %s samples: %s assumed", carried.space.c_str(),
                                SpaceName(image.channels), assumed);
    return VDString::Format("\"%s\" (%s) does not fit the %s samples: %s assumed", carried.name.c_str(),
                            carried.space.c_str(), SpaceName(image.channels), assumed);
}

// The image's samples to the screen (sRGB) with the intent given; null when its colours are
// unknown: a CMYK image without a usable profile of its own. extraFlags: LittleCMS's, added.
cmsHTRANSFORM MakeScreenTransform(const ColorMatchModule::Image& image, int intent,
                                  cmsUInt32Number extraFlags = 0)
{
    cmsHPROFILE input = OpenImageProfile(image);
    if (!input)
        return nullptr;
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    cmsUInt32Number flags;
    const cmsUInt32Number lcmsIntent = LcmsIntentOf(intent, &flags);
    cmsHTRANSFORM transform = cmsCreateTransform(input, PixelType(image.channels), screen, TYPE_RGB_8,
                                                 lcmsIntent, flags | extraFlags);
    cmsCloseProfile(screen);
    cmsCloseProfile(input);
    return transform;
}

// Why an image whose colours cannot be shown is not taken: what it lacks, for the user.
VDString UnknownColoursText(const ColorMatchModule::Image& image)
{
    if (image.profile.empty())
        return VDString::Format("The image has no profile to convert from: a %s image is shown and converted "
                                "only with the profile it carries.",
                                SpaceName(image.channels));
    const CarriedProfile carried = ReadCarriedProfile(image);
    if (carried.handle)
    {
        cmsCloseProfile(carried.handle);
        return VDString::Format(
            "The profile the image carries gives no conversion of its %s samples: the image "
            "can be neither shown nor converted.",
            SpaceName(image.channels));
    }
    if (carried.damaged)
        return VDString::Format(
            "The profile the image carries is damaged%s%s: the image can be neither shown "
            "nor converted.",
            carried.problem.empty() ? "" : ": ", carried.problem.c_str());
    return VDString::Format("The profile the image carries does not fit its %s samples: the image can be "
                            "neither shown nor converted.",
                            SpaceName(image.channels));
}
} // namespace

struct ColorMatchModule::SaveTransform
{
    cmsHTRANSFORM toTarget = nullptr;
    cmsHTRANSFORM toLab = nullptr; // after toTarget, when the image is saved as Lab
    int channels = 0;              // of the saved image
    int deviceChannels = 0;        // of the target's device values
    uint16_t photometric = 0;
    std::vector<uint8_t> profile; // embedded in the saved image; empty for none
    VDString error;
    ~SaveTransform()
    {
        if (toTarget)
            cmsDeleteTransform(toTarget);
        if (toLab)
            cmsDeleteTransform(toLab);
    }
};

namespace
{
// The image converted to the target's device values with the chosen intent, and from there
// to Lab when asked: what the print will look like, in numbers that need no profile.
// A save on a worker thread passes a LittleCMS context of its own; the view's transforms live in
// the default one, on the main thread.
std::unique_ptr<ColorMatchModule::SaveTransform> MakeSaveTransformOf(const ColorMatchModule::Image& image,
                                                                     const std::vector<uint8_t>& bytes,
                                                                     int intent, bool lab, bool embed,
                                                                     cmsContext context = nullptr);

std::unique_ptr<ColorMatchModule::SaveTransform> MakeSaveTransform(const ColorMatchModule::Image& image,
                                                                   const std::string& targetPath, int intent,
                                                                   bool lab, bool embed,
                                                                   cmsContext context = nullptr)
{
    // The profile file itself is what gets embedded, byte for byte.
    std::vector<uint8_t> bytes;
    {
        // Only a regular file: a pipe in the profile's place must not stall the save.
        std::string contents;
        if (PlatformReadRegularFile(targetPath.c_str(), int64_t(kIccLargestProfile), contents) == 0)
            bytes.assign(contents.begin(), contents.end());
    }
    return MakeSaveTransformOf(image, bytes, intent, lab, embed, context);
}

// The same from the target profile's bytes, read before.
std::unique_ptr<ColorMatchModule::SaveTransform> MakeSaveTransformOf(const ColorMatchModule::Image& image,
                                                                     const std::vector<uint8_t>& bytes,
                                                                     int intent, bool lab, bool embed,
                                                                     cmsContext context)
{
    auto save = std::make_unique<ColorMatchModule::SaveTransform>();
    cmsHPROFILE target = bytes.empty() ? nullptr : OpenCheckedProfile(context, bytes.data(), bytes.size());
    cmsHPROFILE input = OpenImageProfile(image, context);
    if (!target || !input)
        save->error =
            !target ? "The target profile cannot be read." : "The image has no profile to convert from.";
    else
    {
        const cmsColorSpaceSignature space = cmsGetColorSpace(target);
        const int channels = space == cmsSigGrayData   ? 1
                             : space == cmsSigRgbData  ? 3
                             : space == cmsSigCmykData ? 4
                                                       : 0;
        if (channels == 0)
            save->error = "Images can be saved for gray, RGB and CMYK profiles only.";
        else
        {
            cmsUInt32Number flags;
            const cmsUInt32Number lcmsIntent = LcmsIntentOf(intent, &flags);
            save->toTarget = cmsCreateTransformTHR(context, input, PixelType(image.channels), target,
                                                   PixelType(channels), lcmsIntent, flags);
        }
        save->deviceChannels = channels;
        if (save->error.IsEmpty() && !save->toTarget)
            save->error = "Images cannot be converted to the target profile.";
        if (save->toTarget && lab)
        {
            // Lab values describe themselves; the target's profile would mislabel them.
            cmsHPROFILE labProfile = cmsCreateLab4ProfileTHR(context, nullptr);
            save->toLab = cmsCreateTransformTHR(context, target, PixelType(channels), labProfile, TYPE_Lab_8,
                                                INTENT_RELATIVE_COLORIMETRIC, 0);
            cmsCloseProfile(labProfile);
            if (!save->toLab)
                save->error = "The target profile gives no Lab values.";
            save->channels = 3;
            save->photometric = PHOTOMETRIC_ICCLAB;
        }
        else if (save->toTarget)
        {
            save->channels = channels;
            save->photometric = channels == 1   ? uint16_t(PHOTOMETRIC_MINISBLACK)
                                : channels == 3 ? uint16_t(PHOTOMETRIC_RGB)
                                                : uint16_t(PHOTOMETRIC_SEPARATED);
            if (embed)
                save->profile = std::move(bytes);
        }
    }
    if (target)
        cmsCloseProfile(target);
    if (input)
        cmsCloseProfile(input);
    return save;
}
} // namespace

// What the view shows. The target is the saved conversion itself (the image to the target's
// device values, as the save makes them) followed by those values on the screen, so that the
// preview is the saved file as a viewer shows it, not a separate proof that may differ from it.
struct ColorMatchModule::Transforms
{
    cmsHTRANSFORM source = nullptr;        // image -> screen
    std::unique_ptr<SaveTransform> device; // image -> target device values
    cmsHTRANSFORM view = nullptr;          // target device values -> screen
    int failed = -1;                       // index of the profile that gave no transform
    bool reading = false;                  // the chosen profiles are being read: no target yet
    ~Transforms()
    {
        if (source)
            cmsDeleteTransform(source);
        if (view)
            cmsDeleteTransform(view);
    }
    bool HasTarget() const { return device && device->toTarget && view; }
};

ColorMatchModule::ColorMatchModule(AppLibRouter& router) : AppLibModule(router, MsgColorMatchCreate)
{
    cmsSetLogErrorHandler(QuietCms);
}

ColorMatchModule::~ColorMatchModule() = default;

ColorMatchModule::Image ColorMatchModule::ReadImage(const std::string& path, BackgroundJob::Control* control)
{
    Image image;
    ImageRowSink sink;
    // Only the rows the reduced copy takes are decoded where the file allows.
    std::vector<bool> wanted;
    sink.begin = [&](int width, int height, int channels, const uint8_t* profile, size_t profileBytes)
    {
        if (profile && profileBytes > 0)
            image.profile.assign(profile, profile + profileBytes);
        SetSize(image, width, height, channels);
        wanted.assign(size_t(height), false);
        for (int r = 0; r < image.reducedHeight; ++r)
            wanted[size_t(SourceIndex(r, image.reducedHeight, height))] = true;
        return true;
    };
    // Every row passes here, decoded or not: the progress moves with the file, and a stop is
    // taken at the next row handed out.
    sink.wants = [&](int row)
    {
        if (!control)
            return bool(wanted[size_t(row)]);
        control->SetProgress(int(int64_t(row) * 1000 / std::max(1, image.height)));
        return control->StopRequested() || wanted[size_t(row)];
    };
    int next = 0;
    sink.row = [&](int row, const uint8_t* samples)
    {
        if (control && control->StopRequested())
            return false;
        TakeRow(image, row, samples, next);
        return true;
    };
    sink.pages = [&](int pages) { image.pages = pages; };
    image.error = ReadImageRows(path, kMaxSide, sink);
    if (!image.error.IsEmpty())
    {
        image.pixels.clear();
        image.profile.clear();
    }
    return image;
}

void ColorMatchModule::Send(int32_t code, int64_t value, const VDString& text, int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, ObjectId, value, text, value2));
}

bool ColorMatchModule::SendLists()
{
    const std::string target = Target >= 0 ? Profiles[size_t(Target)] : std::string();
    const std::string proof = Proof >= 0 ? Profiles[size_t(Proof)] : std::string();
    Profiles.clear();
    std::string names;
    if (ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>())
    {
        // Never a walk here: it goes on in idle ticks, and the lists follow when it is done.
        const ProfileStore& store = module->GetWalkedStore();
        ListedGeneration = store.GetGeneration();
        for (const StoredProfile* profile : store.GetDistinctProfiles())
        {
            const uint32_t cls = profile->data.header.deviceClass;
            if (cls != cmsSigOutputClass && cls != cmsSigDisplayClass && cls != cmsSigInputClass &&
                cls != cmsSigColorSpaceClass)
                continue;
            Profiles.push_back(profile->path);
            names += store.ShownName(*profile) + "\n";
        }
    }
    // A chosen profile that left the list is not dropped without a word: gone, or why it can no
    // longer be read.
    Target = int(KeptEntryOf(Router, Profiles, target));
    Proof = int(KeptEntryOf(Router, Profiles, proof));
    Send(MsgColorMatchTargetProfile, -5, VDString(names.c_str()));
    Send(MsgColorMatchProofProfile, -5, VDString(("none\n" + names).c_str()));
    if (Target >= 0)
        Send(MsgColorMatchTargetProfile, Target);
    Send(MsgColorMatchProofProfile, Proof + 1);
    return (Target >= 0) == !target.empty() && (Proof >= 0) == !proof.empty();
}

ColorMatchModule::ChosenFiles ColorMatchModule::Chosen()
{
    ChosenFiles files;
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    const int chosen[2] = {Target, Proof};
    for (int i = 0; i < 2; ++i)
    {
        if (chosen[i] < 0 || size_t(chosen[i]) >= Profiles.size())
            continue;
        files[i].path = Profiles[size_t(chosen[i])];
        if (const StoredProfile* profile = module ? module->GetStore().Find(files[i].path) : nullptr)
        {
            files[i].size = profile->size;
            files[i].modified = profile->modified;
        }
    }
    return files;
}

void ColorMatchModule::OnIdle()
{
    if (Job.IsRunning())
        PollSave();
    PollLoad();
    PollProfileRead();
    if (ObjectId == 0 || ListedGeneration < 0)
        return;
    ProfileStoreModule* module = Router.FindModule<ProfileStoreModule>();
    if (!module || ListedGeneration >= module->GetStore().GetListGeneration())
        return;
    const bool kept = SendLists();
    const ChosenFiles now = Chosen();
    const bool replaced = kept && now != ListedChosen;
    ListedChosen = now;
    if (replaced)
        ViewChanged(); // a chosen profile was replaced under its name: the views use the new one
    else if (!kept)
    {
        // A chosen profile is gone: as if the user had chosen none.
        Send(MsgCommandState, MsgColorMatchEmbedProfile, Target >= 0 ? "1" : "0");
        Send(MsgCommandState, MsgColorMatchStart, Target >= 0 && !Loaded.pixels.empty() ? "1" : "0");
        ViewChanged();
    }
}

void ColorMatchModule::SendState()
{
    if (!SendLists())
        DropTransforms();
    ListedChosen = Chosen();
    Send(MsgColorMatchIntent, Intent);
    Send(MsgColorMatchSimulation, Simulation);
    Send(MsgColorMatchModeFlags, Flags);
    const bool loaded = !Loaded.pixels.empty();
    for (int32_t code : {MsgColorMatchTargetProfile, MsgColorMatchProofProfile, MsgColorMatchIntent,
                         MsgColorMatchSimulation})
        Send(MsgCommandState, code, "1");
    Send(MsgCommandState, MsgColorMatchEmbedProfile, Target >= 0 ? "1" : "0");
    Send(MsgCommandState, MsgColorMatchStart, loaded && Target >= 0 ? "1" : "0");
    Send(MsgCommandState, MsgColorMatchStop, "0");
    // Embedding and saving images; layers are not supported by the stand-in.
    Send(MsgCommandState, MsgColorMatchModeFlags, VDString::Format("%d", 1 | 4 | 8));
}

// What a load's worker is given and leaves; the main thread reads image only after the job ended.
struct ColorMatchModule::LoadWork
{
    VDString path;
    Image image;
    bool stopped = false;
};

void ColorMatchModule::Load(const VDString& path)
{
    // A save dialog opened for the image before must not save whatever is loaded now.
    SaveReplyId = 0;
    // The refusal of the image before is not about this one, which is on its way.
    if (Refused)
    {
        Refused = false;
        Send(MsgUIError, -1, VDString(), MsgColorMatchSourceImage);
    }
    // A load under way gives way to this one: it is asked to stop and ends on its own thread.
    RetireLoad();
    auto work = std::make_shared<LoadWork>();
    work->path = path;
    auto job = std::make_unique<BackgroundJob>();
    const bool started = job->Start(
        [work](BackgroundJob::Control& control)
        {
            work->image = ReadImage(work->path.c_str(), &control);
            work->stopped = control.StopRequested();
        });
    if (!started)
    {
        Image refused;
        refused.error = "The image cannot be loaded now: no worker thread could be started.";
        FinishLoad(path, std::move(refused));
        return;
    }
    LoadJob = std::move(job);
    Loading = work;
    LoadPercent = -1;
    // Start waits for the image the page is about to name.
    Send(MsgCommandState, MsgColorMatchStart, "0");
    ShowLoadProgress(0);
}

void ColorMatchModule::ShowLoadProgress(int permille)
{
    const int percent = std::clamp(permille / 10, 0, 100);
    if (percent == LoadPercent || !Loading)
        return;
    LoadPercent = percent;
    Send(MsgUIInfo, -1, LoadingText(Loading->path, percent));
    UpdateBusyNotice();
}

void ColorMatchModule::RetireLoad()
{
    if (!LoadJob)
        return;
    LoadJob->RequestStop();
    Retired.push_back(std::move(LoadJob));
    Loading.reset();
    LoadPercent = -1;
}

void ColorMatchModule::StopLoad()
{
    if (!LoadJob)
        return;
    RetireLoad();
    UpdateBusyNotice();
    // The page no longer says that an image is on its way; what was loaded before stays.
    Send(MsgUIInfo, -1, VDString());
    Send(MsgCommandState, MsgColorMatchStart, Target >= 0 && !Loaded.pixels.empty() ? "1" : "0");
}

void ColorMatchModule::PollLoad()
{
    // Loads given up end on their own; their threads are joined once they have.
    for (size_t i = 0; i < Retired.size();)
    {
        int ignored = -1;
        if (Retired[i]->Poll(ignored))
            Retired.erase(Retired.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (!LoadJob)
        return;
    const BackgroundJob::Finished<LoadWork> finished = LoadJob->TakeFinished(Loading);
    if (!finished.ended)
    {
        if (finished.progress >= 0)
            ShowLoadProgress(finished.progress);
        return;
    }
    const std::shared_ptr<LoadWork>& work = finished.work;
    LoadJob.reset();
    LoadPercent = -1;
    UpdateBusyNotice();
    if (!work)
        return;
    if (finished.failed && work->image.error.IsEmpty())
        work->image.error = "The image could not be loaded.";
    FinishLoad(work->path, std::move(work->image));
}

void ColorMatchModule::FinishLoad(const VDString& path, Image image)
{
    // An image whose colours are unknown is refused as it loads, not shown as a picture it is not.
    if (image.error.IsEmpty())
    {
        // Only whether it can be made: the view's own, optimised, follows once the image is shown.
        cmsHTRANSFORM screen = MakeScreenTransform(image, Intent, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        if (screen)
            cmsDeleteTransform(screen);
        else
            image.error = UnknownColoursText(image);
    }
    if (!image.error.IsEmpty())
    {
        // The image before is given up with the refused one: Start must not convert a picture
        // the page no longer names, under a name chosen for another.
        Loaded = Image();
        LoadedPath = VDString();
        Detail.clear();
        DropTransforms();
        Warned = false;
        Send(MsgCommandState, MsgColorMatchStart, "0");
        Send(MsgImagePaneSize, 0, "0 0");
        Send(MsgColorMatchSourceImage, 0, VDString());
        Send(MsgColorMatchSourceImage, 1, VDString());
        Send(MsgColorMatchProfileName, 0, VDString());
        // The page's line no longer says that the image is loading.
        Send(MsgUIInfo, -1, VDString());
        // Tagged with the image's code: the refusal belongs beside the image's name.
        Send(MsgUIError, -1, image.error, MsgColorMatchSourceImage);
        Refused = true;
        return;
    }
    Loaded = std::move(image);
    LoadedPath = path;
    // The page drops the refusal as it is given the image's name.
    Refused = false;
    RecentFilesModule::Remember(Router, path.c_str());
    Detail.clear();
    DetailX0 = DetailY0 = DetailX1 = DetailY1 = 0;
    DropTransforms();
    Send(MsgColorMatchSourceImage, 0, path);
    Send(MsgColorMatchSourceImage, 1, SpaceName(Loaded.channels));
    Send(MsgColorMatchProfileName, 0, EmbeddedProfileText(Loaded));
    // A new image starts at its natural size, and the zoom field says so.
    ZoomPercent = 100;
    Send(MsgImagePaneZoomPercent, 0, VDString(), ZoomPercent);
    AnnounceSize();
    Send(MsgCommandState, MsgColorMatchStart, Target >= 0 ? "1" : "0");
    // What the page said about an earlier image or a failed load does not hold for this one; what
    // it must say of this one's pages does.
    Warned = false;
    Send(MsgUIInfo, -1, PagesNote());
    CheckTarget();
}

VDString ColorMatchModule::PagesNote() const
{
    return Loaded.pixels.empty() ? VDString() : PagesNote(LoadedPath.c_str(), Loaded.pages);
}

VDString ColorMatchModule::PagesNote(const std::string& path, int pages)
{
    if (pages <= 1)
        return VDString();
    const std::string name = FileName(path);
    if (pages >= kImageMaxCountedPages)
        return VDString::Format("\"%s\": only the first of %d or more pages is converted.", name.c_str(),
                                pages);
    return VDString::Format("\"%s\": only the first of %d pages is converted.", name.c_str(), pages);
}

void ColorMatchModule::DropTransforms()
{
    Cached.reset();
}

bool ColorMatchModule::MakeTransforms()
{
    if (Cached)
        return Cached->source != nullptr;
    Cached = std::make_unique<Transforms>();
    Cached->source = MakeScreenTransform(Loaded, Intent);
    if (!Cached->source)
        return false;
    // The profiles are opened from the bytes a worker read: the window's thread never waits on
    // the disk for them. Until they are read the target view shows the source.
    Cached->reading = Target >= 0 && ReadChosenProfiles(Chosen());
    const auto opened = [](const std::vector<uint8_t>& bytes)
    { return bytes.empty() ? nullptr : OpenCheckedProfile(nullptr, bytes.data(), bytes.size()); };
    cmsHPROFILE screen = cmsCreate_sRGBProfile();
    if (Target >= 0 && !Cached->reading)
    {
        Cached->device = MakeSaveTransformOf(Loaded, Held[0].bytes, Intent, false, false);
        cmsHPROFILE target = Cached->device->toTarget ? opened(Held[0].bytes) : nullptr;
        if (target)
        {
            // Paper white shows the paper's colour (absolute); otherwise the paper is the screen's
            // white, and black ink simulation keeps the printer's black, else it is mapped to the
            // screen's.
            cmsUInt32Number flags;
            const cmsUInt32Number simulation = LcmsIntentOf(Simulation, &flags);
            const cmsUInt32Number device = PixelType(Cached->device->deviceChannels);
            cmsHPROFILE proof = Proof >= 0 ? opened(Held[1].bytes) : nullptr;
            if (proof)
            {
                // The target's values as they come out on the second profile's device.
                Cached->view = cmsCreateProofingTransform(target, device, screen, TYPE_RGB_8, proof,
                                                          INTENT_RELATIVE_COLORIMETRIC, simulation,
                                                          cmsFLAGS_SOFTPROOFING | flags);
                cmsCloseProfile(proof);
                if (!Cached->view)
                    Cached->failed = Proof;
            }
            else if (Proof < 0)
                Cached->view = cmsCreateTransform(target, device, screen, TYPE_RGB_8, simulation, flags);
            else
                Cached->failed = Proof;
            cmsCloseProfile(target);
        }
        if (!Cached->view && Cached->failed < 0)
            Cached->failed = Target;
    }
    cmsCloseProfile(screen);
    return Cached->source != nullptr;
}

// What a read of the chosen profiles' files is given and leaves; the main thread reads it only
// after ended is set. Nobody waits for the read: a stop drops the module's share, and a read that
// waits on a slow disk ends by itself.
struct ColorMatchModule::ProfileReadWork
{
    ChosenFiles files;
    std::array<bool, 2> wanted{};
    std::array<std::vector<uint8_t>, 2> bytes;
    std::atomic<bool> ended{false};
};

bool ColorMatchModule::ReadChosenProfiles(const ChosenFiles& files)
{
    auto work = std::make_shared<ProfileReadWork>();
    work->files = files;
    for (size_t i = 0; i < 2; ++i)
    {
        // Bytes are held only for the profiles chosen now.
        if (files[i].path.empty())
            Held[i] = HeldProfile();
        work->wanted[i] = !files[i].path.empty() && Held[i].file != files[i];
    }
    if (!work->wanted[0] && !work->wanted[1])
        return false;
    // A read under way is let finish: its end makes the views again, which asks for what is
    // still missing then.
    if (ReadingProfiles)
        return true;
    const bool started = BackgroundJob::StartUnwaited(
        [work]
        {
            for (size_t i = 0; i < 2; ++i)
            {
                try
                {
                    std::string contents;
                    // Only a regular file: a pipe in the profile's place must not stall the read.
                    if (work->wanted[i] && PlatformReadRegularFile(work->files[i].path.c_str(),
                                                                   int64_t(kIccLargestProfile), contents) == 0)
                        work->bytes[i].assign(contents.begin(), contents.end());
                }
                catch (...)
                {
                    work->bytes[i].clear(); // unreadable
                }
            }
            work->ended.store(true, std::memory_order_release);
        });
    if (!started)
    {
        // No worker: the files count as unreadable rather than being read here.
        for (size_t i = 0; i < 2; ++i)
            if (work->wanted[i])
                Held[i] = HeldProfile{files[i], {}};
        return false;
    }
    ReadingProfiles = work;
    return true;
}

void ColorMatchModule::PollProfileRead()
{
    if (!ReadingProfiles || !ReadingProfiles->ended.load(std::memory_order_acquire))
        return;
    const std::shared_ptr<ProfileReadWork> ended = std::move(ReadingProfiles);
    ReadingProfiles.reset();
    ProfileReadWork& work = *ended;
    for (size_t i = 0; i < 2; ++i)
        if (work.wanted[i])
            Held[i] = HeldProfile{work.files[i], std::move(work.bytes[i])};
    ViewChanged();
}

void ColorMatchModule::ConvertRow(bool target, const uint8_t* samples, uint8_t* rgb, int count)
{
    if (!target || !Cached->HasTarget())
    {
        cmsDoTransform(Cached->source, samples, rgb, cmsUInt32Number(count));
        return;
    }
    DeviceRow.resize(size_t(count) * size_t(Cached->device->deviceChannels));
    cmsDoTransform(Cached->device->toTarget, samples, DeviceRow.data(), cmsUInt32Number(count));
    cmsDoTransform(Cached->view, DeviceRow.data(), rgb, cmsUInt32Number(count));
}

VDString ColorMatchModule::ProfileLabel(int index) const
{
    if (index < 0 || index >= int(Profiles.size()))
        return VDString();
    return VDString(FileName(Profiles[size_t(index)]).c_str());
}

void ColorMatchModule::ViewChanged()
{
    ListedChosen = Chosen();
    DropTransforms();
    CheckTarget();
    // The pane keeps the pictures it has until its image is announced again.
    AnnounceSize();
}

void ColorMatchModule::CheckTarget()
{
    // Without an image or a target there is nothing to convert yet.
    const bool cannot =
        !Loaded.pixels.empty() && Target >= 0 && MakeTransforms() && !Cached->reading && !Cached->HasTarget();
    if (cannot)
    {
        Send(MsgUIAlert, -1,
             VDString::Format("Images cannot be converted to the profile \"%s\"; the target view shows the "
                              "source image.",
                              ProfileLabel(Cached->failed).c_str()));
        Warned = true;
    }
    else if (Warned)
    {
        Send(MsgUIInfo, -1, PagesNote());
        Warned = false;
    }
}

void ColorMatchModule::AskSavePath(const std::string& again)
{
    if (Job.IsRunning())
    {
        Send(MsgUIAlert, -1, "An image is being saved. Wait until it is done, or stop it first.");
        return;
    }
    if (Loading)
    {
        Send(MsgUIAlert, -1, "An image is being loaded. Wait until it is shown.");
        return;
    }
    if (Loaded.pixels.empty() || Target < 0)
    {
        Send(MsgUIError, -1, "Load an image and choose a target profile before saving.");
        return;
    }
    // A conversion that cannot be made is told before the user picks a file.
    const auto save = MakeSaveTransform(Loaded, Profiles[size_t(Target)], Intent, (Flags & 4) != 0, false);
    if (!save->error.IsEmpty())
    {
        Send(MsgUIError, -1, save->error);
        return;
    }
    const std::string source = again.empty() ? std::string(LoadedPath.c_str()) : again;
    const size_t slash = source.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (again.empty() && dot != std::string::npos && dot > 0)
        name.erase(dot);
    // Tabs separate the request's fields: a name holding one must not shift them.
    std::replace(name.begin(), name.end(), '\t', ' ');
    std::replace(folder.begin(), folder.end(), '\t', ' ');
    SaveReplyId = Router.NewReplyId();
    // Title, file name, filter and folder, as the user interface's save dialog takes them.
    const std::string request = "Save Image\t" + name + (again.empty() ? "-converted.tif" : "") +
                                "\tTIFF Files (*.tif;*.tiff)|*.tif;*.tiff\t" + folder;
    Router.SendToUI(VDCommMessage(MsgUISaveFile, 0, SaveReplyId, VDString(request.c_str()), 0));
}

// What a save's worker is given and what it leaves. The main thread fills the first part before
// the job starts and reads the second only after the job has ended.
struct ColorMatchModule::SaveWork
{
    std::string path;          // the file to write
    PlatformAgreedFile agreed; // what the user agreed to at path, taken by the worker first
    std::string source;        // the image file, read again at full size
    std::string target;        // the target profile's file
    Image layout;              // the loaded image's size, channels and profile; no pixels
    int intent = VDIntentCode(VDIntent::RelativeColorimetric);
    bool lab = false, embed = false;

    int error = 0;     // 0, or the system's error number
    VDString why;      // the reason for the user: a better one than the system's, or the system's
    const char* failedCall = nullptr; // the step of the save that failed
    bool stopped = false;
};

namespace
{
// The worker's part of a save: the image read again row by row, each row converted and written
// into the temporary file that replaces the chosen one only when it is complete. A stop ends
// the walk at the next row; the temporary file then goes and what was at the path stays.
void RunSave(ColorMatchModule::SaveWork& work, BackgroundJob::Control& control)
{
    // The dialog asked before a file was replaced: what is there as the save starts, before
    // anything is read, is what the user agreed to. It is looked at here, where a slow disk holds
    // nobody.
    work.agreed = PlatformAgreeFile(work.path.c_str());
    // LittleCMS's default context is the window thread's; this save keeps to one of its own.
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    if (context)
        cmsSetLogErrorHandlerTHR(context, QuietCms);
    auto save = MakeSaveTransform(work.layout, work.target, work.intent, work.lab, work.embed, context);
    if (!save->error.IsEmpty())
    {
        work.why = save->error;
        work.error = EINVAL;
    }
    else
    {
        const int width = work.layout.width, height = work.layout.height, channels = work.layout.channels;
        const std::string& path = work.path;
        work.error = PlatformSaveAgreedWith(
            path.c_str(), work.agreed,
            [&](int fd)
            {
                // libtiff closes what it is given; the temporary file stays open for the flush.
                const int own = ::dup(fd);
                const bool big = int64_t(width) * height * save->channels > (int64_t(3) << 30);
                TIFF* tif = own >= 0 ? TIFFFdOpen(own, path.c_str(), big ? "w8" : "w") : nullptr;
                if (!tif)
                {
                    // libtiff writes the header as it opens: a full disk fails here.
                    const int why = errno != 0 ? errno : EIO;
                    if (own >= 0)
                        ::close(own);
                    return why;
                }
                std::vector<uint8_t> device(size_t(width) * 4); // the target's device values, at most CMYK
                std::vector<uint8_t> out(size_t(width) * size_t(save->channels));
                bool written = true;
                int rows = 0;
                ImageRowSink sink;
                sink.begin = [&](int w, int h, int c, const uint8_t*, size_t)
                {
                    // The file must still be the image that was loaded and checked.
                    if (w != width || h != height || c != channels)
                    {
                        work.why = "The image file changed since it was loaded; load it again.";
                        return false;
                    }
                    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
                    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
                    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
                    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(save->channels));
                    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, save->photometric);
                    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
                    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
                    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
                    if (save->photometric == PHOTOMETRIC_SEPARATED)
                        TIFFSetField(tif, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
                    if (!save->profile.empty())
                        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(save->profile.size()),
                                     save->profile.data());
                    return true;
                };
                sink.row = [&](int row, const uint8_t* samples)
                {
                    if (control.StopRequested())
                    {
                        work.stopped = true;
                        return false;
                    }
                    if (save->toLab)
                    {
                        cmsDoTransform(save->toTarget, samples, device.data(), cmsUInt32Number(width));
                        cmsDoTransform(save->toLab, device.data(), out.data(), cmsUInt32Number(width));
                    }
                    else
                        cmsDoTransform(save->toTarget, samples, out.data(), cmsUInt32Number(width));
                    if (TIFFWriteScanline(tif, out.data(), uint32_t(row), 0) < 0)
                    {
                        written = false;
                        return false;
                    }
                    ++rows;
                    // The last thousandth only once the file is complete.
                    control.SetProgress(int(std::min<int64_t>(999, int64_t(rows) * 1000 / height)));
                    return true;
                };
                const VDString readError = ReadImageRows(work.source, ColorMatchModule::kMaxSide, sink);
                if (work.why.IsEmpty())
                    work.why = readError;
                written = written && !work.stopped && work.why.IsEmpty() && rows == height && TIFFFlush(tif) == 1;
                TIFFClose(tif);
                if (work.stopped)
                    return ECANCELED;
                return written ? 0 : (work.why.IsEmpty() ? (errno != 0 ? errno : EIO) : EIO);
            },
            &work.failedCall);
        if (work.error == 0)
            control.SetProgress(1000);
        else if (work.why.IsEmpty())
            work.why = PlatformSaveFailureText(work.error, work.failedCall, work.path).c_str();
    }
    save.reset();
    if (context)
        cmsDeleteContext(context);
}
} // namespace

void ColorMatchModule::Save(const VDString& path)
{
    // The status line tells the outcome of the last save only: what it said of an earlier one
    // goes as this one starts, whatever becomes of it.
    Send(MsgUIMessageBox, MsgUIInfo, VDString(), -1);
    auto work = std::make_shared<SaveWork>();
    work->path = path.c_str();
    work->source = LoadedPath.c_str();
    work->target = Profiles[size_t(Target)];
    work->layout.width = Loaded.width;
    work->layout.height = Loaded.height;
    work->layout.channels = Loaded.channels;
    work->layout.profile = Loaded.profile;
    work->layout.pages = Loaded.pages;
    work->intent = Intent;
    work->lab = (Flags & 4) != 0;
    work->embed = (Flags & 1) != 0;
    if (!Job.Start([work](BackgroundJob::Control& control) { RunSave(*work, control); }))
    {
        Send(MsgUIError, -1, "The image cannot be saved now: no worker thread could be started.");
        return;
    }
    Saving = work;
    SentProgress = 0;
    SaveBegan = std::chrono::steady_clock::now();
    Send(MsgCommandState, MsgColorMatchStop, "1");
    Send(MsgColorMatchProgress, 0);
    UpdateBusyNotice();
}

void ColorMatchModule::UpdateBusyNotice()
{
    // The save's time taken so far and the load's progress, whichever run.
    VDString text;
    if (Saving)
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - SaveBegan).count();
        text = VDString::Format("Converting the image \"%s\": %.1f s", FileName(Saving->path).c_str(), seconds);
    }
    if (Loading && LoadPercent >= 0)
    {
        if (!text.IsEmpty())
            text += "; ";
        text += LoadingText(Loading->path, LoadPercent);
    }
    if (text == BusyShown)
        return;
    // One busy notice at a time: the one before goes as the new one comes.
    if (!BusyShown.IsEmpty())
        Send(MsgUIMessageBox, MsgUIInfo, VDString(), WorkflowSaveJob::kBusyPriority);
    BusyShown = text;
    if (!text.IsEmpty())
        Send(MsgUIMessageBox, MsgUIInfo, text, WorkflowSaveJob::kBusyPriority);
}

void ColorMatchModule::PollSave()
{
    const BackgroundJob::Finished<SaveWork> finished = Job.TakeFinished(Saving);
    if (finished.progress > SentProgress)
    {
        SentProgress = finished.progress;
        Send(MsgColorMatchProgress, finished.progress);
    }
    if (!finished.ended)
    {
        UpdateBusyNotice();
        return;
    }
    const std::shared_ptr<SaveWork>& work = finished.work;
    // The outcome is what the status line shows next, not the time taken.
    UpdateBusyNotice();
    if (!work)
        return;
    if (finished.failed && work->error == 0)
        work->error = EIO;
    Send(MsgCommandState, MsgColorMatchStop, "0");
    Send(MsgCommandState, MsgColorMatchStart, Target >= 0 && !Loaded.pixels.empty() ? "1" : "0");
    // The file's name first: the page's line is shortened at its end.
    const std::string& full = work->path;
    const size_t slash = full.rfind('/');
    const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
    const std::string folder = slash == std::string::npos || slash == 0 ? std::string("/") : full.substr(0, slash);
    if (work->error != 0)
    {
        Send(MsgColorMatchProgress, 0);
        if (work->stopped)
        {
            const VDString stopped =
                VDString::Format("Stopped: \"%s\" was not saved in %s.", name.c_str(), folder.c_str());
            Send(MsgUIInfo, -1, stopped);
            // Said where the outcome of every save is told, as a completed one is.
            Send(MsgUIMessageBox, MsgUIInfo, stopped);
            return;
        }
        // The worker put the reason together; one that failed outright left the system's word.
        const VDString why = !work->why.IsEmpty() ? work->why : VDString(std::strerror(work->error));
        Send(MsgUIError, -1,
             VDString::Format("\"%s\" could not be saved in %s: %s", name.c_str(), folder.c_str(), why.c_str()));
        // Another wrote there after the user's answer: the user chooses again.
        if (PlatformAgreementBroken(work->failedCall))
            AskSavePath(full);
        return;
    }
    if (SentProgress < 1000)
        Send(MsgColorMatchProgress, 1000);
    // The pages left out are said again where the user looks for the outcome on the page.
    const VDString pages = PagesNote(work->source, work->layout.pages);
    Send(MsgUIInfo, -1,
         VDString::Format("Saved \"%s\" in %s.", name.c_str(), folder.c_str()) +
             (pages.IsEmpty() ? VDString() : VDString(" ") + pages));
    // The page's line may be out of sight or cut short; the main window's status line, where
    // every other workflow's save is told, gets the whole path as they give it.
    Send(MsgUIMessageBox, MsgUIInfo, VDString("Saved ") + full.c_str());
}

void ColorMatchModule::Stop()
{
    // Shutting down (the window closed, or the program was told to end): the save stops, its
    // temporary file goes, and the preferences, stopped after this module, are still written. A
    // save held by a slow disk holds no end: it is left to stop by itself, on its own copies, and
    // writes nothing over the old file.
    Job.StopAndWaitAtMost(BackgroundJob::kStopWait);
    Saving.reset();
    // Each load's job, running or given up, is stopped; one a slow disk holds ends by itself, as
    // it reads into its own copy only.
    RetireLoad();
    for (const std::unique_ptr<BackgroundJob>& load : Retired)
        load->StopAndWaitAtMost(BackgroundJob::kStopWait);
    Retired.clear();
    // A read of the chosen profiles is dropped, not waited for.
    ReadingProfiles.reset();
}

void ColorMatchModule::CopyTarget()
{
    if (Loaded.pixels.empty() || !MakeTransforms())
    {
        Send(MsgUIAlert, -1, "There is no image to copy.");
        return;
    }
    // The target as the view shows it, at the size of the reduced copy.
    const size_t w = size_t(Loaded.reducedWidth), h = size_t(Loaded.reducedHeight);
    std::vector<uint8_t> rgb(w * h * 3);
    const size_t c = size_t(Loaded.channels);
    for (size_t y = 0; y < h; ++y)
        ConvertRow(true, &Loaded.pixels[y * w * c], &rgb[y * w * 3], int(w));
    if (PlatformSetClipboardImage(rgb.data(), int(w), int(h)))
        Send(MsgUIInfo, -1, "The target image was copied to the clipboard.");
    else
        Send(MsgUIAlert, -1, "The clipboard cannot be reached.");
}

void ColorMatchModule::Resize(const VDString& text)
{
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%d %d", &w, &h) != 2 || w <= 0 || h <= 0)
        w = h = 0;
    DisplayWidth = w;
    DisplayHeight = h;
}

void ColorMatchModule::Zoom(int64_t percent)
{
    ZoomPercent = std::clamp<int64_t>(percent, kMinZoom, kMaxZoom);
    Send(MsgImagePaneZoomPercent, 0, VDString(), ZoomPercent);
    AnnounceSize();
}

void ColorMatchModule::AnnounceSize()
{
    if (Loaded.pixels.empty())
        return;
    const int64_t w = std::max<int64_t>(1, int64_t(Loaded.width) * ZoomPercent / 100);
    const int64_t h = std::max<int64_t>(1, int64_t(Loaded.height) * ZoomPercent / 100);
    Send(MsgImagePaneSize, 0, VDString::Format("%lld %lld", (long long)w, (long long)h));
}

bool ColorMatchModule::ReadDetail(int x0, int y0, int x1, int y1)
{
    if (x0 >= DetailX0 && y0 >= DetailY0 && x1 <= DetailX1 && y1 <= DetailY1 && !Detail.empty())
        return true;
    const size_t c = size_t(Loaded.channels);
    // Some room around the region asked for, so that scrolling a little reads nothing again.
    const int marginX = (x1 - x0) / 2, marginY = (y1 - y0) / 2;
    int rx0 = std::max(0, x0 - marginX), ry0 = std::max(0, y0 - marginY);
    int rx1 = std::min(Loaded.width, x1 + marginX), ry1 = std::min(Loaded.height, y1 + marginY);
    if (int64_t(rx1 - rx0) * (ry1 - ry0) * int64_t(c) > kMaxDetailBytes)
    {
        rx0 = x0, ry0 = y0, rx1 = x1, ry1 = y1;
        if (int64_t(rx1 - rx0) * (ry1 - ry0) * int64_t(c) > kMaxDetailBytes)
            return false;
    }
    std::vector<uint8_t> pixels(size_t(rx1 - rx0) * size_t(ry1 - ry0) * c, 0);
    bool same = false;
    int taken = 0;
    ImageRowSink sink;
    // The file may have changed since it was loaded: a file of another size gives no region.
    sink.begin = [&](int width, int height, int channels, const uint8_t*, size_t)
    {
        same = width == Loaded.width && height == Loaded.height && channels == Loaded.channels;
        return same;
    };
    sink.wants = [&](int row) { return row >= ry0 && row < ry1; };
    sink.row = [&](int row, const uint8_t* samples)
    {
        if (row < ry0 || row >= ry1)
            return true;
        std::memcpy(&pixels[size_t(row - ry0) * size_t(rx1 - rx0) * c], samples + size_t(rx0) * c,
                    size_t(rx1 - rx0) * c);
        return ++taken < ry1 - ry0;
    };
    const VDString error = ReadImageRows(LoadedPath.c_str(), kMaxSide, sink);
    if (!error.IsEmpty() || !same || taken != ry1 - ry0)
        return false;
    Detail = std::move(pixels);
    DetailX0 = rx0, DetailY0 = ry0, DetailX1 = rx1, DetailY1 = ry1;
    return true;
}

void ColorMatchModule::Fill(const VDCommMessage& message)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(message.Text.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0 || x < 0 ||
        y < 0 || message.Value == 0 || int64_t(w) * h * 3 > kMaxRequestBytes)
        return;
    if (Loaded.pixels.empty() || !MakeTransforms())
        return;
    const bool target = message.Value2 != 2;
    uint8_t* out = reinterpret_cast<uint8_t*>(static_cast<intptr_t>(message.Value));
    // Display pixels map to the reduced copy; without a display size the natural size is the display.
    const int64_t dw = DisplayWidth > 0 ? DisplayWidth : Loaded.width;
    const int64_t dh = DisplayHeight > 0 ? DisplayHeight : Loaded.height;
    const size_t c = size_t(Loaded.channels);
    // A view larger than the reduced copy shows the file's own pixels, each as large as the zoom
    // makes it: at 100 % one image pixel is one screen pixel.
    const bool close = (dw > Loaded.reducedWidth || dh > Loaded.reducedHeight) &&
                       (Loaded.reducedWidth < Loaded.width || Loaded.reducedHeight < Loaded.height);
    auto fileX = [&](int64_t i) { return std::min<int64_t>(Loaded.width - 1, (int64_t(x) + i) * Loaded.width / dw); };
    auto fileY = [&](int64_t j) { return std::min<int64_t>(Loaded.height - 1, (int64_t(y) + j) * Loaded.height / dh); };
    const bool detail = close && ReadDetail(int(fileX(0)), int(fileY(0)), int(fileX(w - 1)) + 1, int(fileY(h - 1)) + 1);
    std::vector<uint8_t> row(size_t(w) * c);
    for (int j = 0; j < h; ++j)
    {
        if (detail)
        {
            const uint8_t* line =
                &Detail[size_t(fileY(j) - DetailY0) * size_t(DetailX1 - DetailX0) * c];
            for (int i = 0; i < w; ++i)
                std::memcpy(&row[size_t(i) * c], line + size_t(fileX(i) - DetailX0) * c, c);
        }
        else
        {
            const int64_t sy =
                std::min<int64_t>(Loaded.reducedHeight - 1, (int64_t(y) + j) * Loaded.reducedHeight / dh);
            const uint8_t* line = &Loaded.pixels[size_t(sy) * size_t(Loaded.reducedWidth) * c];
            for (int i = 0; i < w; ++i)
            {
                const int64_t sx =
                    std::min<int64_t>(Loaded.reducedWidth - 1, (int64_t(x) + i) * Loaded.reducedWidth / dw);
                std::memcpy(&row[size_t(i) * c], line + size_t(sx) * c, c);
            }
        }
        ConvertRow(target, row.data(), out + size_t(j) * size_t(w) * 3, w);
    }
}

bool ColorMatchModule::HandleMessage(const VDCommMessage& message)
{
    const int32_t code = message.Code;
    if (code == MsgColorMatchCreate && message.TargetId == 0)
    {
        const bool first = ObjectId == 0;
        if (first)
            ObjectId = Router.NewObjectId();
        Router.SendToUI(VDCommMessage(MsgColorMatchCreate, 0, ObjectId));
        if (first)
            SendState();
        return true;
    }
    if (ObjectId == 0)
        return false;
    // Files dropped before the object is known to the page come with target 0.
    if (code == MsgColorMatchSourceImage && message.TargetId == 0)
    {
        Load(message.Text);
        return true;
    }
    // The save dialog's answer: 1 and the path chosen, or 0 when the user cancelled.
    if (code == MsgUIReply && SaveReplyId != 0 && message.TargetId == SaveReplyId)
    {
        SaveReplyId = 0;
        if (message.Value == 1 && !message.Text.IsEmpty() && !Loaded.pixels.empty() && Target >= 0 &&
            !Job.IsRunning() && !Loading)
            Save(message.Text);
        return true;
    }
    if (message.TargetId != ObjectId)
        return false;
    switch (code)
    {
    case MsgRefresh:
        SendState();
        return true;
    case MsgColorMatchSourceImage:
        Load(message.Text);
        return true;
    case MsgColorMatchTargetProfile:
        Target = message.Value >= 0 && message.Value < int64_t(Profiles.size()) ? int(message.Value) : -1;
        Send(MsgCommandState, MsgColorMatchEmbedProfile, Target >= 0 ? "1" : "0");
        Send(MsgCommandState, MsgColorMatchStart, Target >= 0 && !Loaded.pixels.empty() ? "1" : "0");
        ViewChanged();
        return true;
    case MsgColorMatchProofProfile:
        // Entry 0 is "none" and comes as -1; entry n is profile n - 1.
        Proof = message.Value >= 1 && message.Value <= int64_t(Profiles.size()) ? int(message.Value - 1) : -1;
        ViewChanged();
        return true;
    case MsgColorMatchIntent:
        Intent = message.Value == VDIntentCode(VDIntent::BlackpointCompensation)
                     ? VDIntentCode(VDIntent::BlackpointCompensation)
                     : int(std::clamp<int64_t>(message.Value, VDIntentCode(VDIntent::Perceptual),
                                               VDIntentCode(VDIntent::AbsoluteColorimetric)));
        ViewChanged();
        return true;
    case MsgColorMatchSimulation:
        if (message.Value == VDIntentCode(VDIntent::RelativeColorimetric) ||
            message.Value == VDIntentCode(VDIntent::AbsoluteColorimetric) ||
            message.Value == VDIntentCode(VDIntent::BlackpointCompensation))
            Simulation = int(message.Value);
        Send(MsgColorMatchSimulation, Simulation);
        ViewChanged();
        return true;
    case MsgColorMatchModeFlags:
        // Embedding and Lab are taken; layers (bit 1) are not, so "Save Image" stays.
        Flags = int(message.Value & 5);
        Send(MsgColorMatchModeFlags, Flags);
        return true;
    case MsgColorMatchLayerFile:
        // Start in "Save Image" mode; "Select Layer File" in the layer mode this library lacks.
        if (Flags & 2)
            Send(MsgUIAlert, 0, "Layers are not supported by this library.");
        else
            AskSavePath();
        return true;
    case MsgColorMatchStop:
        // Start while running: the save stops at its next row, and the idle tick tells the page.
        if (Job.IsRunning())
            Job.RequestStop();
        return true;
    case MsgColorMatchStartWithLayer:
        Send(MsgUIAlert, 0, "Layers are not supported by this library.");
        return true;
    case MsgColorMatchPageShown:
        // The page was left (value 0): an image on its way is no longer awaited.
        if (message.Value == 0)
            StopLoad();
        return true;
    case MsgImagePanePointer:
        if (message.Value2 == 7)
            CopyTarget();
        return true;
    case MsgImagePaneSize:
        Resize(message.Text);
        return true;
    case MsgImagePanePixels:
        Fill(message);
        return true;
    case MsgImagePaneZoomPercent:
        Zoom(message.Value2);
        return true;
    default:
        return false;
    }
}
