// The profile manager object's list as the user works with it: the filters, the header and texts
// of the selected profile, the reference profile, and the files moved to the trash, copied or
// shown in the file manager.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "AppLibShell.h"
#include "VDMessageCodes.h"
#include "icc/ProfileHeaderText.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"
#include "platform/PlatformRegularFile.h"
#include "platform/PlatformTrash.h"
#include "profiles/IccViewerModule.h"
#include "profiles/ProfileStoreModule.h"

namespace
{
const int32_t kFilterCodes[ProfileFilters::RowCount] = {MsgProfileMgrFilterRow1, MsgProfileMgrFilterRow2,
                                                        MsgProfileMgrFilterRow3, MsgProfileMgrFilterRow4,
                                                        MsgProfileMgrFilterRow5};

// Commands this stand-in does not carry out; the user interface offers none of them.
const int32_t kNotServed[] = {MsgProfileMgrReport,
                              MsgProfileMgrReferenceReport,
                              MsgProfileMgrSavePreviewProfile,
                              MsgProfileMgrSaveGrayProfile,
                              MsgProfileMgrSmoothTables,
                              MsgProfileMgrCalculateAcvCurve,
                              MsgProfileMgrCalculateXmlCurve,
                              MsgSourceProfile,
                              MsgDestinationProfile,
                              MsgProfileMgrToDeviceLink,
                              MsgProfileMgrWorkflowSource,
                              MsgProfileMgrWorkflowDestination,
                              MsgProfileMgrOutputConditionId,
                              MsgProfileMgrOutputCondition,
                              MsgProfileMgrRegistryName,
                              MsgProfileMgrWorkflowInfo,
                              MsgProfileMgrWorkflowImport};

// Most rows one selection list may name: the list itself holds no more profiles than the store.
constexpr size_t kMaxRows = ProfileStore::kMaxProfiles;

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}
} // namespace

std::string ProfileStoreModule::ShownDescription(const StoredProfile& profile) const
{
    auto edited = Texts.find(profile.path);
    return edited != Texts.end() && edited->second.hasDescription ? edited->second.description
                                                                  : profile.data.description;
}

std::string ProfileStoreModule::ShownCopyright(const StoredProfile& profile) const
{
    auto edited = Texts.find(profile.path);
    return edited != Texts.end() && edited->second.hasCopyright ? edited->second.copyright
                                                                : profile.data.copyright;
}

std::vector<const StoredProfile*> ProfileStoreModule::Refilter()
{
    std::vector<const StoredProfile*> rows;
    Listed.clear();
    for (const StoredProfile* profile : Store.GetProfiles())
    {
        if (Filters.Passes(*profile, ShownDescription(*profile), ShownCopyright(*profile)))
        {
            rows.push_back(profile);
            Listed.push_back(profile->path);
        }
    }
    return rows;
}

std::string ProfileStoreModule::PathOfRow(int64_t row) const
{
    return row >= 0 && row < int64_t(Listed.size()) ? Listed[size_t(row)] : std::string();
}

void ProfileStoreModule::SendFilters(bool withEntries)
{
    for (int row = 0; row < ProfileFilters::RowCount; ++row)
    {
        if (withEntries)
        {
            const std::vector<std::string>& entries = ProfileFilters::Entries(row);
            for (size_t i = 0; i < entries.size(); ++i)
                Send(kFilterCodes[row], int64_t(i), entries[i].c_str(), 0);
        }
        Send(kFilterCodes[row], Filters.GetEntry(row), VDString(), Filters.IsInverted(row) ? 1 : 0);
    }
}

bool ProfileStoreModule::HandleFilterMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgProfileMgrFilterRow1:
    case MsgProfileMgrFilterRow2:
    case MsgProfileMgrFilterRow3:
    case MsgProfileMgrFilterRow4:
    case MsgProfileMgrFilterRow5:
        Filters.Set(message.Code - MsgProfileMgrFilterRow1, message.Value, message.Value2 != 0,
                    message.Text.c_str());
        break;
    case MsgProfileMgrShowSimilar:
        if (message.Value == -1)
            Filters.Reset();
        else if (const StoredProfile* profile = Store.Find(PathOfRow(message.Value)))
            Filters.SetSimilarTo(profile->data.header);
        else
            return true;
        break;
    case MsgProfileMgrResetFilter:
        // The user interface has reset its search value already; it is not told again.
        Filters.Reset();
        break;
    default:
        return false;
    }
    SendFilters(false);
    SendList();
    return true;
}

std::vector<std::string> ProfileStoreModule::RowPaths(const VDString& rows) const
{
    std::vector<std::string> paths;
    const char* p = rows.c_str();
    while (*p && paths.size() < kMaxRows)
    {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        char* end = nullptr;
        errno = 0;
        const long long row = std::strtoll(p, &end, 10);
        if (end == p)
            break;
        p = end;
        const std::string path = errno == 0 ? PathOfRow(row) : std::string();
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    return paths;
}

std::string ProfileStoreModule::LostText(const std::string& path, bool gone, const std::string& reason)
{
    if (gone)
        return "\"" + FileName(path) + "\" is no longer there: it was taken off the list.";
    return "\"" + FileName(path) + "\" can no longer be read (the file " + reason +
           "): it was taken off the list.";
}

std::string ProfileStoreModule::RefusedText(const std::string& path, const std::string& reason)
{
    return "\"" + FileName(path) + "\" was not opened: the file " +
           (reason.empty() ? "cannot be read" : reason) + ".";
}

std::string ProfileStoreModule::LostOrLeftOutText(const std::string& path, bool gone,
                                                  const std::string& reason) const
{
    if (!gone && Store.IsLeftOut(path))
        return "\"" + FileName(path) + "\" " + reason + ".";
    return LostText(path, gone, reason);
}

std::string ProfileStoreModule::CheckLost(const std::string& path)
{
    std::string reason;
    bool gone = false;
    if (path.empty() || Store.Refresh(path, &reason, &gone))
        return std::string();
    return LostOrLeftOutText(path, gone, reason);
}

void ProfileStoreModule::Forget(const std::string& path, bool gone, const std::string& reason)
{
    Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, LostOrLeftOutText(path, gone, reason).c_str()));
    Router.GetTrace().Note(VDString("profile lost: ") + path.c_str() + " " + reason.c_str());
    // A profile left out stays counted as one: only its selection and edits go.
    if (gone || !Store.IsLeftOut(path))
        Store.Remove(path);
    Changes.erase(path);
    Texts.erase(path);
    const bool wasReference = Reference == path;
    if (wasReference)
        Reference.clear();
    const bool wasSelected = Selected == path;
    if (wasSelected)
    {
        Selected.clear();
        Current = Selection();
        LostReason = gone ? "is no longer there" : reason;
        ++ShownSerial;
    }
    if (wasSelected)
        SendSelection();
    if (wasReference)
        SendReference();
}

bool ProfileStoreModule::DropIfLost(const std::string& path)
{
    std::string reason;
    bool gone = false;
    if (path.empty() || Store.Refresh(path, &reason, &gone))
        return false;
    Forget(path, gone, reason);
    // In direct answer: the row is gone from the list the user sees before any idle tick.
    SendList();
    return true;
}

void ProfileStoreModule::ActOnRow(int64_t row, int64_t action)
{
    const std::string path = PathOfRow(row);
    if (path.empty() || DropIfLost(path))
        return;
    if (action == 2)
    {
        if (!AppLibRevealFile(path, Router.GetTrace()))
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0, "The file cannot be shown in the file manager."));
    }
    else if (action == 1)
    {
        // The desktop's program for the file; when there is none the user is told, never left
        // waiting for a window that does not come.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          VDString("The profile cannot be opened: ") +
                                              FileName(path).c_str() + " is no longer there."));
        else if (!AppLibOpenFile(path, Router.GetTrace()))
            Router.SendToUI(
                VDCommMessage(MsgUIAlert, 0, 0,
                              VDString("The profile cannot be opened: no program was found to open ") +
                                  FileName(path).c_str() + "."));
    }
}

void ProfileStoreModule::MoveToTrash(const VDString& rows)
{
    const std::vector<std::string> paths = RowPaths(rows);
    if (paths.empty())
        return;
    bool selectionGone = false;
    for (const std::string& path : paths)
    {
        if (DropIfLost(path))
            continue;
        std::string trashed;
        const int error = PlatformMoveToTrash(path, &trashed);
        if (error != 0)
        {
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          VDString("The profile could not be moved to the trash: ") +
                                              FileName(path).c_str() + " (" + std::strerror(error) + ")."));
            continue;
        }
        Router.GetTrace().Note(VDString("profile moved to the trash: ") + path.c_str() + " -> " +
                               trashed.c_str());
        Store.Remove(path);
        Changes.erase(path);
        Texts.erase(path);
        if (Reference == path)
            Reference.clear();
        if (Selected == path)
        {
            Selected.clear();
            Current = Selection();
            selectionGone = true;
        }
    }
    SendList();
    if (selectionGone)
        SendSelection();
}

struct ProfileStoreModule::Copying
{
    struct Copy
    {
        std::string source;
        // Written by the worker before ended.
        bool lost = false, gone = false; // the row's file is no profile any more, or not there
        std::string lostReason;
        int readError = 0;  // the row's file could not be read for its copy
        std::string target; // the name taken, or the last one tried
        int error = 0;
        std::string failure; // the failure in the user's words
        std::shared_ptr<const ProfileStore::Examination> written; // the copy as the worker found it
    };
    std::vector<Copy> copies; // in the order of the rows
    // The last copy written, read as a chosen row is (shownRead: it could be).
    bool shownRead = false;
    Selection shown;
    std::atomic<bool> ended{false};
};

void ProfileStoreModule::Duplicate(const VDString& rows)
{
    auto copying = std::make_shared<Copying>();
    for (const std::string& path : RowPaths(rows))
    {
        Copying::Copy copy;
        copy.source = path;
        copying->copies.push_back(std::move(copy));
    }
    if (copying->copies.empty())
        return;
    Copyings.push_back(copying);
    // The worker keeps the copies alive: a stop leaves them to end by themselves.
    if (!BackgroundJob::StartUnwaited([copying] { WriteCopies(*copying); }))
        WriteCopies(*copying); // without a thread, written here
}

void ProfileStoreModule::WriteCopies(Copying& copying)
{
    Copying::Copy* last = nullptr;
    for (Copying::Copy& copy : copying.copies)
    {
        try
        {
            // The row's file must still be a profile, as for whatever the user does with a row.
            struct stat info;
            copy.gone = ::stat(copy.source.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
            if (!copy.gone)
                ProfileStore::ExamineOnAnyThread(copy.source, &copy.lostReason);
            if (copy.gone || !copy.lostReason.empty())
            {
                copy.lost = true;
                continue;
            }
            std::string bytes;
            copy.readError = PlatformReadRegularFile(copy.source.c_str(), int64_t(kIccLargestProfile), bytes);
            if (copy.readError != 0)
                continue;
            const std::filesystem::path source(copy.source);
            const std::string stem = source.stem().string();
            const std::string extension = source.extension().string();
            // "name copy.icc", else "name copy 2.icc" and on: an existing file is never replaced.
            // The copy is written as every save is, beside its name and renamed into place, so
            // that a failure leaves no part of it.
            int error = EEXIST;
            const char* failedCall = nullptr;
            for (int n = 1; n < 1000 && error == EEXIST; ++n)
            {
                copy.target = (source.parent_path() /
                               (stem + " copy" + (n > 1 ? " " + std::to_string(n) : "") + extension))
                                  .string();
                failedCall = nullptr;
                error = PlatformCreateFileLike(copy.target.c_str(), bytes.data(), bytes.size(),
                                               copy.source.c_str(), &failedCall);
            }
            copy.error = error;
            // The text looks at where links lead: made here as well.
            if (error != 0)
                copy.failure = PlatformSaveFailureText(error, failedCall, copy.target);
            else
            {
                copy.written = ProfileStore::ExamineOnAnyThread(copy.target);
                last = &copy;
            }
        }
        catch (...)
        {
            copy.error = EIO;
            copy.failure = "the copy could not be written";
        }
    }
    if (last)
    {
        try
        {
            std::string problem;
            bool gone = false;
            copying.shownRead = ReadSelection(last->target, copying.shown, problem, gone);
        }
        catch (...)
        {
            copying.shownRead = false;
        }
    }
    copying.ended.store(true, std::memory_order_release);
}

void ProfileStoreModule::ShowCopies()
{
    // Taken out before any is told: a box runs a modal loop, in which further ticks come.
    for (const std::shared_ptr<Copying>& copying : BackgroundJob::TakeEnded(Copyings))
        ShowCopied(*copying);
}

void ProfileStoreModule::ShowCopied(Copying& copying)
{
    // What was found of the rows' files is told first, row by row, as before any copy is said.
    bool failed = false;
    for (const Copying::Copy& copy : copying.copies)
    {
        if (copy.lost)
        {
            Forget(copy.source, copy.gone, copy.lostReason);
            SendList();
        }
        else if (copy.readError != 0)
        {
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          VDString("The profile could not be copied: ") +
                                              FileName(copy.source).c_str() + " cannot be read (" +
                                              std::strerror(copy.readError) + ")."));
            failed = true; // its line stays beside the outcome
        }
    }
    std::string last, lastSource;
    int copied = 0;
    for (const Copying::Copy& copy : copying.copies)
    {
        if (copy.lost || copy.readError != 0)
            continue;
        if (copy.error != 0)
        {
            Router.GetTrace().Note(VDString("profile not copied: ") + copy.source.c_str() + " -> " +
                                   copy.target.c_str());
            Router.SendToUI(VDCommMessage(MsgUIAlert, 0, 0,
                                          VDString("The profile ") + FileName(copy.source).c_str() +
                                              " could not be copied: " + copy.failure.c_str() + "."));
            failed = true;
            continue;
        }
        last = copy.target;
        lastSource = copy.source;
        ++copied;
        ListExamined(last, copy.written);
    }
    if (last.empty())
        return;
    // The outcome is said; a failure line of an earlier copy goes with it (an empty notice empties
    // the status line's list), one of this request stays beside it.
    if (!failed)
        Router.SendToUI(VDCommMessage(MsgUIInfo, 0, 0, VDString()));
    Router.SendToUI(VDCommMessage(MsgUIInfo, 0, 0,
                                  copied == 1 ? VDString("The profile ") + FileName(lastSource).c_str() +
                                                    " was copied to " + FileName(last).c_str() + "."
                                              : VDString::Format("%d profiles were copied, the last to %s.",
                                                                 copied, FileName(last).c_str())));
    // The copy is shown: the user interface asked about the changes of the profile shown first.
    if (last != Selected)
        GiveUpEdits(Selected);
    // The copy is what the user sees now, not a row chosen before.
    Choosing.reset();
    const StoredProfile* lastListed = Store.Find(last);
    if (copying.shownRead && lastListed && lastListed->size == copying.shown.stamp.size &&
        lastListed->modified == copying.shown.stamp.modified)
        ShowSelection(last, std::move(copying.shown), true);
    else
        StartRead(last, ReadRoute::Show); // changed since it was written: read again
    SendList();
}

void ProfileStoreModule::EditText(int32_t code, int64_t which, const VDString& text)
{
    if (Selected.empty() || DropIfLost(Selected))
        return;
    TextEdits& edits = Texts[Selected];
    if (code == MsgProfileMgrNotes && which == -1)
        edits.notes = text.c_str();
    else if (code == MsgProfileMgrHeaderField && which == 18)
    {
        edits.description = text.c_str();
        edits.hasDescription = true;
    }
    else if (code == MsgProfileMgrHeaderField && which == 19)
    {
        edits.copyright = text.c_str();
        edits.hasCopyright = true;
    }
    else
        return;
    // The description and copyright are written by "Save...".
    if (code == MsgProfileMgrHeaderField)
        SendStates();
}

void ProfileStoreModule::SendReference()
{
    Send(MsgProfileMgrReferenceProfile, Reference.empty() ? 0 : 1, FileName(Reference).c_str(), 0);
}

void ProfileStoreModule::SendDetails()
{
    const StoredProfile* profile = Store.Find(Selected);
    if (!profile)
    {
        // No profile is selected (the one shown was deleted): the details go blank, the path
        // of a file that is gone included.
        for (const auto& field : IccHeaderFieldTexts(IccHeader()))
            Send(MsgProfileMgrHeaderField, field.first, VDString(), 0);
        for (int field : {18, 19, 20})
            Send(MsgProfileMgrHeaderField, field, VDString(), 0);
        Send(MsgProfileMgrNotes, 0, VDString(), 0);
        return;
    }
    for (const auto& [field, text] : IccHeaderFieldTexts(Current.data.header))
        Send(MsgProfileMgrHeaderField, field, text.c_str(), 0);
    Send(MsgProfileMgrHeaderField, 18, ShownDescription(*profile).c_str(), 0);
    Send(MsgProfileMgrHeaderField, 19, ShownCopyright(*profile).c_str(), 0);
    Send(MsgProfileMgrHeaderField, 20, Selected.c_str(), 0);
    for (int32_t code = MsgProfileMgrWorkflowSource; code <= MsgProfileMgrWorkflowInfo; ++code)
        Send(code, 0, VDString(), 0);
    auto notes = Texts.find(Selected);
    Send(MsgProfileMgrNotes, 0, notes != Texts.end() ? notes->second.notes.c_str() : "", 0);
    SendReference();
    SendRowStates();
}

void ProfileStoreModule::SendRowStates()
{
    for (int32_t command : kNotServed)
        Send(MsgCommandState, command, "0", 0);
    // Every listed profile can be shown in the viewer; the state goes with every selection, so the
    // context menu offers the same entries whichever row, and however often, the user picks.
    Send(MsgCommandState, MsgICCViewOpen, Router.FindModule<IccViewerModule>() ? "1" : "0", 0);
    Send(MsgCommandState, MsgProfileMgrExtract, "0", 0);
    Send(MsgCommandState, MsgProfileMgrMultiColorVariants, "0", 0);
    Send(MsgCommandState, MsgProfileMgrReferenceProfile, "1", 0);
}
