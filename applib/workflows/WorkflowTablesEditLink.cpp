// The edit-link workflow: pages 4 to 6. Its parameters are numbered from its create code:
// 4041 saves, 4044 is the size, 4045 the format, 4046 the exceptions, 4047 their range, 4049
// the name, 4050 and 4051 the profiles, 4052 the source mode, 4053 the device links.
#include <filesystem>
#include <memory>

#include <lcms2.h>

#include "VDColourSignatures.h"
#include "VDMessageCodes.h"
#include "colourmath/StandInProfile.h"
#include "tools/OptimiserModule.h"
#include "workflowengine/WorkflowObject.h"
#include "workflowengine/WorkflowTablesShared.h"
#include "settings/RecentFilesModule.h"

namespace
{
// The editor path travels as window command 0; starting the editor is command 1.
const int64_t kEditorPath = 0;
const int64_t kStartEditor = 1;
const int64_t kEditorStatus = 3;
const int64_t kChosenLink = 6;
const int64_t kChosenSpace = 7;
// Source modes: a new link in a colour space, an existing link, an already edited image.
const int64_t kNewLink = 0;
const int64_t kExistingLink = 1;
const int64_t kEditedImage = 2;
// Every exception box that the stand-in can honour (bits 0 to 11).
const char kExceptionBoxes[] = "4095";

// clang-format off
constexpr WorkflowParam kParams[] = {
    // code                     key      selector     keeps                  rows   value value2 text  empty   min  max
    {MsgWindowCommand,          nullptr, kEditorPath, KeepText,              false, 0,    0,     "",   nullptr},
    {MsgEditLinkProfileSize,    nullptr, kAnyValue,   KeepValue,             false, 0,    0,     nullptr, nullptr, -3, 2},
    {MsgEditLinkExceptionBits,  nullptr, kAnyValue,   KeepValue,             false, 0,    0,     nullptr, nullptr, 0,  0x13FF},
    {MsgEditLinkExceptionRange, nullptr, kAnyValue,   KeepValue,             false, 10,   0,     nullptr, nullptr, 0,  100},
    {MsgProfileOptions,         nullptr, 3,           KeepValue2,            false, 3,    0,     nullptr, nullptr},
    SaveNameParam(MsgEditLinkResultName, "Edited Link"),
    SaveFormatParam(MsgEditLinkProfileFormat),
};
// clang-format on

constexpr WorkflowParamTable kParamTables[] = {
    {kParams, CountOf(kParams)},
};

constexpr WorkflowListItem kSources[] = {{"sRGB", 0}, {"Coated CMYK", 0}};
constexpr WorkflowListItem kTargets[] = {{"Coated CMYK", 0}, {"Uncoated CMYK", 0}};
constexpr WorkflowListItem kLinks[] = {{"Coated to Uncoated.icc", 0}};

constexpr WorkflowList kLists[] = {
    {MsgEditLinkSourceProfiles, ListProtocol::Items, kSources, CountOf(kSources), 0},
    {MsgEditLinkTargetProfiles, ListProtocol::Items, kTargets, CountOf(kTargets), 0},
    {MsgEditLinkDeviceLinks, ListProtocol::Items, kLinks, CountOf(kLinks), -1},
};

constexpr WorkflowAvailability kAvailabilities[] = {
    {MsgEditLinkExceptionRange, 0, true, nullptr},
    {MsgProfileOptions, 3, true, nullptr},
    {MsgProfileOptions, 6, false, nullptr},
};

constexpr WorkflowSaveDef kSave = CmykSave(MsgEditLinkSave, VDColourSignature::LinkClass, "edited link",
                                           "Edited Link", MsgEditLinkResultName, MsgEditLinkProfileFormat);

// The source of the link: the mode of page 4 and what was chosen for it. The pages go on once a
// source is chosen; its colours are shown for the comparison of page 5.
class EditLinkSource : public WorkflowExtension
{
public:
    explicit EditLinkSource(WorkflowObject& object) : Object(object) {}

    bool HandleMessage(const VDCommMessage& message) override
    {
        if (message.Code == MsgEditLinkSourceMode)
        {
            Mode = message.Value >= kNewLink && message.Value <= kEditedImage ? message.Value : kNewLink;
            // The mode comes with what its list shows, when it shows something: the colour space,
            // or the link.
            if (Mode != kEditedImage && !message.Text.IsEmpty())
                Chosen[Mode] = message.Text.c_str();
            // Answered with the mode alone: the path is only for a source the page does not list yet.
            Object.Send(MsgEditLinkSourceMode, Mode);
            Announce();
            return true;
        }
        const bool space = message.Code == MsgWindowCommand && message.Value == kChosenSpace;
        const bool link = message.Code == MsgWindowCommand && message.Value == kChosenLink;
        // An image path comes with 3033, or with 12361 when it is dropped on the image pane.
        const bool image = (message.Code == MsgEditorFile || message.Code == MsgColorMatchSourceImage) &&
                           !message.Text.IsEmpty();
        if (!space && !link && !image)
            return false;
        Chosen[space ? kNewLink : link ? kExistingLink : kEditedImage] = message.Text.c_str();
        if (image)
            RecentFilesModule::Remember(Object.GetRouter(), message.Text.c_str());
        Announce();
        return true;
    }

    void Refresh() override
    {
        Object.Send(MsgEditLinkSourceMode, Mode);
        SendPatches();
    }

    bool CanSave() const override { return !Chosen[Mode].empty(); }

    // The colour space of the result: that of a new link, else CMYK.
    uint32_t Space() const
    {
        const std::string& chosen = Chosen[kNewLink];
        if (Mode != kNewLink || chosen == "CMYK")
            return VDColourSignature::Cmyk;
        return chosen == "RGB" ? VDColourSignature::Rgb : 0;
    }

private:
    void Announce()
    {
        SendPatches();
        Object.AnnounceSaveState();
    }

    // A few colours of the source as patches, the same before and after: the stand-in starts no
    // editor, so nothing has changed them.
    void SendPatches()
    {
        std::vector<OptimiserModule::Patch> patches;
        if (CanSave())
        {
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
            cmsHTRANSFORM toLab = srgb && lab
                                      ? cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL,
                                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                                      : nullptr;
            static const uint8_t kColours[][3] = {{255, 255, 255}, {192, 192, 192}, {128, 128, 128},
                                                  {0, 0, 0},       {0, 160, 227},   {229, 0, 126},
                                                  {255, 237, 0},   {35, 31, 32},    {220, 40, 40},
                                                  {40, 170, 70},   {40, 60, 200},   {230, 180, 150}};
            for (size_t i = 0; toLab && i < std::size(kColours); ++i)
            {
                OptimiserModule::Patch patch;
                patch.name = "P" + std::to_string(i + 1);
                cmsDoTransform(toLab, kColours[i], patch.reference, 1);
                std::copy(patch.reference, patch.reference + 3, patch.measured);
                patches.push_back(patch);
            }
            if (toLab)
                cmsDeleteTransform(toLab);
            if (lab)
                cmsCloseProfile(lab);
            if (srgb)
                cmsCloseProfile(srgb);
        }
        const bool shown = !patches.empty();
        Object.Send(MsgPatchReference, 1, shown ? OptimiserModule::PatchList(patches, true) : VDString());
        Object.Send(Msg3DPointData, -4, shown ? OptimiserModule::PatchList(patches, false) : VDString());
    }

    WorkflowObject& Object;
    int64_t Mode = kNewLink;
    std::string Chosen[3];
};

std::unique_ptr<WorkflowExtension> MakeSource(AppLibRouter&, WorkflowObject& object)
{
    return std::make_unique<EditLinkSource>(object);
}

WorkflowResultMaker MakeLink(const WorkflowObject& object, const VDString& name, bool version4)
{
    const auto* source = static_cast<const EditLinkSource*>(object.GetExtension());
    const uint32_t space = source ? source->Space() : VDColourSignature::Cmyk;
    const StandInProfileSpec spec{VDColourSignature::LinkClass, space, space, version4, name.c_str()};
    return [spec](std::vector<uint8_t>& bytes, std::string& reason)
    {
        if (spec.colourSpace == 0)
        {
            reason = "the stand-in makes edited links in CMYK and RGB only";
            return false;
        }
        return MakeStandInProfile(spec, bytes, reason);
    };
}

bool Answer(WorkflowObject& object, const VDCommMessage& message)
{
    if (message.Code == MsgRefresh || message.Code == MsgPageEnter)
    {
        // The boxes' availability is a bit mask, which the tables' "1"/"0" cannot say; the
        // refresh ends with the busy state, as every workflow's does.
        object.Send(MsgCommandState, MsgEditLinkExceptionBits, kExceptionBoxes);
        object.Refresh();
        return true;
    }
    if (message.Code == MsgWindowCommand && message.Value == kStartEditor)
    {
        object.Send(MsgWindowCommand, kEditorStatus, "No editor in the stand-in");
        return true;
    }
    // The stand-in shows no dialog of its own to open an edited image: it says so. An image path
    // that reaches it all the same (3033 with the path) is taken as the source.
    if (message.Code == MsgEditorFile && message.Text.IsEmpty())
    {
        object.GetRouter().SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                                  "The stand-in application library opens no edited images: "
                                                  "choose a colour space or a device link."));
        return true;
    }
    // The image action (4) needs nothing of the stand-in; the choices of the first page are the
    // source's.
    if (message.Code == MsgWindowCommand && message.Value != kEditorPath && message.Value != kChosenLink &&
        message.Value != kChosenSpace)
    {
        object.GetRouter().GetTrace().Message("taken without effect", message);
        return true;
    }
    return false;
}

WorkflowKind EditLinkKind()
{
    WorkflowKind kind =
        StandardWorkflow(MsgEditLinkCreate, "EditLink", kParamTables, CountOf(kParamTables), &kSave, kLists,
                         CountOf(kLists), kAvailabilities, CountOf(kAvailabilities));
    static const WorkflowHooks hooks = {Answer, nullptr, MakeLink};
    kind.hooks = &hooks;
    return WithExtension(kind, MakeSource);
}
} // namespace

const WorkflowKind kEditLinkWorkflow = EditLinkKind();
