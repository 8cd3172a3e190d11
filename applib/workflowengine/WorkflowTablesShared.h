// What several workflows share: the channel description of the printing workflows, the
// configuration sets that every workflow starts with, and the black generation graph of the
// printer and the device link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VDColourSignatures.h"
#include "icc/IccHeader.h"
#include "workflowengine/WorkflowKind.h"

class AppLibRouter;
class ProfileStore;
class VDCommMessage;
class WorkflowObject;

// The channels of a CMYK printer (4145 value 20 rows, 4159, 4160).
extern const WorkflowParam kChannelParams[5];

// The configuration sets every workflow starts with: "Default" (1) and "Photo" (2) in the factory
// group, "My Setting" (100) in the custom group.
extern const WorkflowSetDef kStandardFactorySets[2];
extern const WorkflowSetDef kStandardCustomSets[1];
constexpr int64_t kStandardInitialSet = 1;

// The name of the result, as the save page's name field shows it.
constexpr WorkflowParam SaveNameParam(int32_t code, const char* initialName)
{
    return WorkflowParam{code, nullptr,     kAnyValue, KeepText | FileNameText, false, 0,
                         0,    initialName, nullptr};
}

// The format of the result: 0 (also 2) ICC v2, 4 ICC v4.
constexpr WorkflowParam SaveFormatParam(int32_t code)
{
    return WorkflowParam{code, nullptr, kAnyValue, KeepValue, false, 0, 0, nullptr, nullptr, 0, 4};
}

// What the save request of code writes: a CMYK device link, or a CMYK printer profile.
constexpr WorkflowSaveDef CmykSave(int32_t code, uint32_t deviceClass, const char* what, const char* fileName,
                                   int32_t nameCode, int32_t formatCode,
                                   int64_t reportFlags = kStandardReportFlags)
{
    const uint32_t pcs =
        deviceClass == VDColourSignature::PrinterClass ? VDColourSignature::Lab : VDColourSignature::Cmyk;
    return WorkflowSaveDef{code,     kAnyValue,  deviceClass, VDColourSignature::Cmyk, pcs, what, fileName,
                           nameCode, formatCode, reportFlags};
}

// A workflow that starts with the standard configuration sets.
constexpr WorkflowKind
StandardWorkflow(int32_t createCode, const char* name, const WorkflowParamTable* tables, size_t tableCount,
                 const WorkflowSaveDef* save, const WorkflowList* lists = nullptr, size_t listCount = 0,
                 const WorkflowAvailability* availabilities = nullptr, size_t availabilityCount = 0)
{
    return WorkflowKind{createCode,
                        name,
                        tables,
                        tableCount,
                        lists,
                        listCount,
                        availabilities,
                        availabilityCount,
                        kStandardFactorySets,
                        CountOf(kStandardFactorySets),
                        kStandardCustomSets,
                        CountOf(kStandardCustomSets),
                        kStandardInitialSet,
                        save};
}

// The black generation tab's graph (4153): black along the neutral axis from the method, black
// start and width the object holds now, or from change when it changes one of them; then a line
// that says the same in words.
void AnnounceBlackGenerationCurves(WorkflowObject& object, const VDCommMessage* change);

// The profile manager's walk of the machine's profiles, started when none has been made; it goes on
// in idle ticks. Null without the profile manager.
ProfileStore* WalkedProfileStore(WorkflowObject& object);
// A workflow that lists the walk's profiles notes, as it lists them, the walk's generation they
// were made from, and on its idle tick shows them again once the walk has moved on.
void NoteListedWalk(WorkflowObject& object, const ProfileStore* store);
bool ListedWalkMovedOn(WorkflowObject& object, const ProfileStore* store);
// A profile of the walk's list, chosen, is kept among the recent files by the class the walk read:
// a choice reads nothing (a file the walk does not list is not kept).
void RememberListedProfile(WorkflowObject& object, const std::string& path);

// The entry of a file given by its path (dropped on a profile list, loaded or chosen among its
// recent files) among the files the list shows, by its exact path: a file of the same name in
// another folder is another file. -1 after the user was told that the list does not offer it.
int64_t ListedEntryOf(WorkflowObject& object, const std::vector<std::string>& paths, const std::string& path);

// What the user is told of a chosen profile whose file left the list: gone, no longer readable (and
// why), or no longer a profile the list offers.
std::string LostChoiceText(AppLibRouter& router, const std::string& path);
std::string LostChoiceText(WorkflowObject& object, const std::string& path);

// The entry of a choice after its list was made again: the chosen file's place among the paths
// listed now, so that a profile added or removed before it never puts another in its place. -1
// when nothing was chosen, or when the file left the list; the user is then told why
// (LostChoiceText) and the caller chooses nothing in its place.
int64_t KeptEntryOf(AppLibRouter& router, const std::vector<std::string>& paths, const std::string& chosen);
