#include "profiles/IccViewerModule.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <new>
#include <sys/stat.h>

#include "VDMessageCodes.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"
#include "profiles/ProfileStoreModule.h"

namespace
{
// The reply to a save request travels in the low 32 bits of a value: the viewer's own id does not
// fit, so the request carries this small number and the pending viewer is kept.
constexpr int64_t kSaveReplyId = 0x5A5E;

struct MenuItem
{
    int32_t command;
    const char* path;
};
const MenuItem kMenu[] = {
    {IccViewerModule::kSaveAsCommand, "File/Save As..."},
    {MsgCloseWindow, "File/Close"},
    {MsgICCViewTagSignature, "Tag/Change Signature..."},
    {IccViewerModule::kSelectedTagsCommand, "Tag/Selected Tags"},
    {MsgICCViewHelp, "Help/ICC Profile Viewer Help"},
};
} // namespace

void IccViewerModule::Send(int32_t code, int64_t target, int64_t value, const std::string& text,
                           int64_t value2)
{
    Router.SendToUI(VDCommMessage(code, target, value, text.c_str(), value2));
}

struct IccViewerModule::Reading
{
    std::string path;
    std::atomic<bool> ended{false};
    // Written by the reading thread before ended, read by the owner after it.
    bool read = false;
    IccRawProfile profile;
    // What the viewer first shows, made here: a large profile's texts take their time.
    std::vector<std::string> rows;
    std::string header;
    std::string reason;
};

struct IccViewerModule::Saving
{
    int64_t viewer = 0;
    std::string path;
    // The profile as it was when the user answered the save dialog, and the edits made by then.
    std::vector<uint8_t> bytes;
    uint64_t edits = 0;
    // Set by the module when the library stops: the worker leaves the file as it was and takes
    // its temporary file away at its next chunk.
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};
    // Written by the saving thread before ended, read by the owner after it.
    int error = 0;
    const char* failedCall = nullptr;
    std::string failure; // the failure in the user's words
};

namespace
{
std::atomic<IccViewerModule::ReadHook> BeforeRead{nullptr};
} // namespace

IccViewerModule::ReadHook IccViewerModule::SetReadHook(ReadHook hook)
{
    return BeforeRead.exchange(hook);
}

void IccViewerModule::Read(Reading& reading)
{
    if (const ReadHook hook = BeforeRead.load())
        hook(reading.path);
    try
    {
        reading.read = ReadIccRawProfile(reading.path, reading.profile, &reading.reason);
        if (reading.read)
        {
            reading.rows = IccTagRows(reading.profile);
            reading.header = IccHeaderText(reading.profile);
        }
    }
    catch (const std::bad_alloc&)
    {
        reading.read = false;
        reading.reason = "cannot be held in memory";
    }
    catch (...)
    {
        reading.read = false;
        reading.reason = "cannot be read";
    }
    reading.ended.store(true, std::memory_order_release);
}

void IccViewerModule::Open(const std::string& path)
{
    auto reading = std::make_shared<Reading>();
    reading->path = path;
    Readings.push_back(reading);
    // The worker keeps the read alive: a stop, or the library's end, drops the module's share
    // and leaves a read that waits on a slow disk to end by itself.
    if (!BackgroundJob::StartUnwaited([reading] { Read(*reading); }))
        Read(*reading); // without a thread, read here
}

void IccViewerModule::Stop()
{
    for (const std::shared_ptr<Saving>& saving : Savings)
        saving->stopped.store(true, std::memory_order_relaxed);
    Savings.clear();
    Readings.clear();
    Viewers.clear();
}

void IccViewerModule::OnIdle()
{
    // Taken out before any is shown: a box runs a modal loop, in which further ticks come.
    const std::vector<std::shared_ptr<Reading>> ended = BackgroundJob::TakeEnded(Readings);
    const std::vector<std::shared_ptr<Saving>> saved = BackgroundJob::TakeEnded(Savings);
    for (const std::shared_ptr<Reading>& reading : ended)
        ShowRead(*reading);
    for (const std::shared_ptr<Saving>& saving : saved)
        ShowSaved(*saving);
}

void IccViewerModule::ShowRead(Reading& reading)
{
    const std::string& path = reading.path;
    if (!reading.read)
    {
        Router.GetTrace().Note(VDString("profile viewer: ") + path.c_str() + " " + reading.reason.c_str());
        const std::string text =
            "The ICC viewer could not open \"" + std::filesystem::path(path).filename().string() +
            "\": the file " + (reading.reason.empty() ? std::string("cannot be read") : reading.reason) + ".";
        Router.SendToUI(VDCommMessage(MsgUIError, 0, 0, text.c_str()));
        return;
    }
    auto viewer = std::make_unique<Viewer>();
    viewer->profile = std::move(reading.profile);
    viewer->header = std::move(reading.header);
    viewer->id = Router.NewObjectId();
    viewer->path = path;
    Viewer& v = *viewer;
    Viewers[v.id] = std::move(viewer);

    Send(MsgICCViewOpen, 0, v.id, std::string());
    Send(MsgSetTitle, v.id, 0, "ICC Profile - " + std::filesystem::path(path).filename().string());
    for (const MenuItem& item : kMenu)
        Send(MsgViewerMenu, v.id, item.command, item.path);
    Send(MsgICCViewChoiceItem, v.id, 0, std::string());
    Send(MsgICCViewChoiceItem, v.id, 0, "Text");
    Send(MsgICCViewChoiceItem, v.id, 0, "Hex dump");
    Send(MsgICCViewChoiceSelect, v.id, TextView, std::string());
    SendRows(v, reading.rows);
    ShowTag(v, -1);
    Note(v, path + ": " + std::to_string(v.profile.tags.size()) + " tags, " +
                std::to_string(v.profile.bytes.size()) + " bytes");
}

void IccViewerModule::SendRows(Viewer& viewer, const std::vector<std::string>& rows)
{
    Send(MsgICCViewTagRow, viewer.id, 0, std::string());
    for (const std::string& row : rows)
        Send(MsgICCViewTagRow, viewer.id, 0, row);
}

void IccViewerModule::ShowChanged(Viewer& viewer)
{
    viewer.changed = true;
    ++viewer.edits;
    viewer.header = IccHeaderText(viewer.profile);
    SendRows(viewer, IccTagRows(viewer.profile));
}

void IccViewerModule::Note(Viewer& viewer, const std::string& text)
{
    Send(MsgICCViewInfoText, viewer.id, 0, text);
}

int64_t IccViewerModule::MakePage(Viewer& viewer, PageKind kind, int64_t tag)
{
    const auto key = std::make_pair(tag, int(kind));
    auto known = viewer.pageIds.find(key);
    if (known != viewer.pageIds.end())
    {
        Send(MsgICCViewShowPage, viewer.id, known->second, std::string());
        return known->second;
    }
    const int64_t pageId = Router.NewObjectId();
    viewer.pages[pageId] = Page{kind, tag};
    viewer.pageIds[key] = pageId;
    const int32_t codes[] = {MsgICCViewHeaderPage, MsgICCViewNewTextPage, MsgICCViewNewHexPage,
                             MsgICCViewNewCurvePage};
    Send(codes[kind], viewer.id, pageId, std::string());
    return pageId;
}

void IccViewerModule::FillPage(Viewer& viewer, int64_t pageId)
{
    const Page& page = viewer.pages.at(pageId);
    const IccRawProfile& profile = viewer.profile;
    switch (page.kind)
    {
    case HeaderPage:
        Send(MsgICCViewHeaderText, pageId, 0, viewer.header);
        break;
    case TextPage:
        Send(MsgICCViewDumpText, pageId, 0, IccTagText(profile, size_t(page.tag)));
        break;
    case HexPage:
    {
        const IccTagEntry& tag = profile.tags[size_t(page.tag)];
        if (profile.Inside(tag))
            Send(MsgICCViewHexText, pageId, 0,
                 IccHexDump(profile.bytes.data() + tag.offset, tag.size, kHexDumpLimit));
        else
            Send(MsgICCViewHexText, pageId, 0, "The tag's data lie outside the file.");
        break;
    }
    case CurvePage:
        Send(MsgICCViewCurveClear, pageId, 0, std::string());
        Send(MsgICCViewCurveColor, pageId, 0, "0 90 160");
        Send(MsgICCViewCurve, pageId, 0, IccCurveSamples(profile, size_t(page.tag), kMaxCurvePoints));
        break;
    }
}

void IccViewerModule::ShowTag(Viewer& viewer, int64_t tag)
{
    if (tag >= int64_t(viewer.profile.tags.size()))
        return;
    PageKind kind = HeaderPage;
    if (tag >= 0)
    {
        const uint32_t type = viewer.profile.TypeOf(viewer.profile.tags[size_t(tag)]);
        if (viewer.view == HexView)
            kind = HexPage;
        else
            kind = IccIsCurveType(type) ? CurvePage : TextPage;
    }
    viewer.tag = tag;
    viewer.shown = MakePage(viewer, kind, tag);
    FillPage(viewer, viewer.shown);
}

IccViewerModule::Viewer* IccViewerModule::FindByPage(int64_t pageId, int64_t& found)
{
    for (auto& entry : Viewers)
    {
        if (entry.second->pages.count(pageId))
        {
            found = pageId;
            return entry.second.get();
        }
    }
    return nullptr;
}

bool IccViewerModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code == MsgICCViewOpen && !message.Text.IsEmpty())
    {
        ProfileStoreModule* store = Router.FindModule<ProfileStoreModule>();
        if (!store || store->GetObjectId() == 0 || message.TargetId != store->GetObjectId())
            return false;
        // The selection list: blank-separated row numbers of the list as the user sees it
        // (filtered and searched), each bounded by that list.
        VDStringArray rows;
        message.Text.SplitTokens(rows, " \t");
        int opened = 0;
        for (int i = 0; i < rows.GetCount() && opened < kMaxViewersPerRequest; ++i)
        {
            if (!rows.GetAt(i).IsInteger())
                continue;
            const std::string path = store->PathOfRow(rows.GetAt(i).ToInt());
            if (!path.empty() && !store->DropIfLost(path))
            {
                Open(path);
                ++opened;
            }
        }
        return true;
    }
    if (message.Code == MsgUIReply && message.TargetId == kSaveReplyId)
    {
        // The answer to the save question of the viewer that asked last.
        auto asking = Viewers.find(PendingSave);
        PendingSave = 0;
        // The dialog asked before a file was replaced: what is there as the worker takes the answer
        // is what the user agreed to.
        if (asking != Viewers.end() && message.Value == 1)
            SaveAs(*asking->second, message.Text.c_str());
        return true;
    }
    auto own = Viewers.find(message.TargetId);
    if (own != Viewers.end())
        return HandleViewerMessage(*own->second, message);
    int64_t pageId = 0;
    if (message.TargetId != 0)
        if (Viewer* viewer = FindByPage(message.TargetId, pageId))
            return HandlePageMessage(*viewer, pageId, message);
    return false;
}

bool IccViewerModule::HandleViewerMessage(Viewer& viewer, const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgICCViewTagSelected:
        ShowTag(viewer, message.Value >= 0 ? message.Value : int64_t(viewer.profile.tags.size()));
        return true;
    case MsgICCViewHeaderPage:
        ShowTag(viewer, -1);
        return true;
    case MsgICCViewChoiceSelect:
        viewer.view = message.Value == HexView ? HexView : TextView;
        if (viewer.tag >= 0)
            ShowTag(viewer, viewer.tag);
        return true;
    case MsgICCViewCommit:
    {
        auto page = viewer.pages.find(viewer.shown);
        if (page == viewer.pages.end())
            return true;
        if (page->second.kind == TextPage || page->second.kind == HexPage)
            Send(MsgICCViewCommit, viewer.shown, 0, std::string()); // the page sends its text back
        else if (page->second.kind == HeaderPage)
            Note(viewer,
                 "The header is not changed here: it follows from the tags when the profile is saved.");
        else
            Note(viewer, "Curves are shown only; change a curve through its hex dump.");
        return true;
    }
    case MsgICCViewTagSignature:
    {
        const std::string signature = message.Text.c_str();
        if (message.Value < 0 || !IccRenameTag(viewer.profile, size_t(message.Value), signature))
        {
            Note(viewer, "A tag signature is four printable characters.");
            return true;
        }
        ShowChanged(viewer);
        Note(viewer, "Signature changed to '" + signature + "'; use Save As to keep the change.");
        return true;
    }
    case kSaveAsCommand:
        AskSaveAs(viewer, std::filesystem::path(viewer.path).stem().string() + "-edited.icc",
                  std::filesystem::path(viewer.path).parent_path().string());
        return true;
    case kSelectedTagsCommand:
        // The window answers with one reply per selected tag row, addressed to the viewer.
        viewer.selected.clear();
        Note(viewer, "No tag is selected.");
        Send(MsgICCViewSelectedRows, viewer.id, viewer.id, std::string());
        return true;
    case MsgUIReply:
        AddSelectedTag(viewer, message.Value);
        return true;
    case MsgCloseWindow:
    {
        const int64_t id = viewer.id;
        Send(MsgCloseWindow, id, 0, std::string());
        Viewers.erase(id);
        return true;
    }
    case MsgOpenFile:
        if (!message.Text.IsEmpty())
            Open(message.Text.c_str());
        return true;
    case MsgIdle:
    case MsgICCViewHelp:
        return true;
    default:
        return false;
    }
}

bool IccViewerModule::HandlePageMessage(Viewer& viewer, int64_t pageId, const VDCommMessage& message)
{
    const Page page = viewer.pages.at(pageId);
    const std::string text = message.Text.c_str();
    switch (message.Code)
    {
    case MsgICCViewDumpText:
    {
        const uint32_t type = viewer.profile.TypeOf(viewer.profile.tags[size_t(page.tag)]);
        std::vector<uint8_t> tag;
        if (!IccEncodeText(type, text, tag) || !IccReplaceTag(viewer.profile, size_t(page.tag), tag))
        {
            Note(viewer, "Only text tags take a changed text; change other tags through their hex dump.");
            return true;
        }
        ShowChanged(viewer);
        Note(viewer, "Text changed; use Save As to keep the change.");
        return true;
    }
    case MsgICCViewHexText:
    {
        std::vector<uint8_t> tag;
        if (!ParseIccHexDump(text, tag) || tag.size() < 8)
        {
            Note(viewer, "The hex dump could not be read (or was shortened): nothing changed.");
            return true;
        }
        if (!IccReplaceTag(viewer.profile, size_t(page.tag), tag))
        {
            Note(viewer, "The tag could not be replaced.");
            return true;
        }
        ShowChanged(viewer);
        Note(viewer, "Tag data changed; use Save As to keep the change.");
        return true;
    }
    case MsgICCViewHeaderText:
        Note(viewer, "The header is not changed here: it follows from the tags when the profile is saved.");
        return true;
    default:
        return false;
    }
}

void IccViewerModule::AddSelectedTag(Viewer& viewer, int64_t index)
{
    if (index < 0 || index >= int64_t(viewer.profile.tags.size()) ||
        std::find(viewer.selected.begin(), viewer.selected.end(), size_t(index)) != viewer.selected.end())
        return;
    viewer.selected.push_back(size_t(index));
    uint64_t bytes = 0;
    std::string names;
    for (size_t i = 0; i < viewer.selected.size(); ++i)
    {
        const IccTagEntry& tag = viewer.profile.tags[viewer.selected[i]];
        bytes += tag.size;
        if (i < kMaxNamedTags)
        {
            // A signature from the file is shown printable only.
            names += (i ? ", " : "") + IccSignatureChars(tag.signature, '?');
        }
        else if (i == kMaxNamedTags)
            names += ", ...";
    }
    const size_t count = viewer.selected.size();
    Note(viewer, std::to_string(count) + (count == 1 ? " tag selected (" : " tags selected (") + names +
                     "), " + std::to_string(bytes) + " bytes.");
}

void IccViewerModule::AskSaveAs(Viewer& viewer, const std::string& name, const std::string& folder)
{
    const std::string request =
        std::string("\t") + name + "\tICC profiles (*.icc;*.icm)|*.icc;*.icm\t" + folder + "/";
    PendingSave = viewer.id;
    Send(MsgUISaveFile, viewer.id, kSaveReplyId, request);
}

void IccViewerModule::Save(Saving& saving)
{
    try
    {
        // What is at the name as the answer is taken is what the user agreed to: a free name or
        // that file.
        const PlatformAgreedFile agreed = PlatformAgreeFile(saving.path.c_str());
        // A free name is taken only while it is free, a file the user agreed to replace is
        // replaced only while it is still that file; nothing is written through a link to another
        // user's file.
        saving.error = PlatformSaveAgreed(saving.path.c_str(), agreed, saving.bytes.data(), saving.bytes.size(),
                                          &saving.failedCall,
                                          [&saving] { return saving.stopped.load(std::memory_order_relaxed); });
        // The text looks at where links lead: made here as well.
        if (saving.error != 0)
            saving.failure = PlatformSaveFailureText(saving.error, saving.failedCall, saving.path);
    }
    catch (...)
    {
        saving.error = EIO;
        saving.failedCall = nullptr;
        saving.failure = "the file " + saving.path + " could not be written";
    }
    saving.ended.store(true, std::memory_order_release);
}

void IccViewerModule::SaveAs(Viewer& viewer, const std::string& path)
{
    if (path.empty())
    {
        Note(viewer, "Not saved: " + PlatformSaveFailureText(ENOENT, nullptr, path) + ".");
        return;
    }
    auto saving = std::make_shared<Saving>();
    saving->viewer = viewer.id;
    saving->path = path;
    saving->bytes = viewer.profile.bytes;
    saving->edits = viewer.edits;
    Savings.push_back(saving);
    // The worker keeps the save alive: a stop, or the library's end, leaves it to end by itself.
    if (!BackgroundJob::StartUnwaited([saving] { Save(*saving); }))
        Save(*saving); // without a thread, written here
}

void IccViewerModule::ShowSaved(Saving& saving)
{
    auto own = Viewers.find(saving.viewer);
    if (own == Viewers.end())
    {
        // The viewer was closed meanwhile: there is nobody to tell.
        Router.GetTrace().Note(VDString("profile viewer: save of a closed viewer ended: ") +
                               saving.path.c_str() + (saving.error == 0 ? " written" : " not written"));
        return;
    }
    Viewer& viewer = *own->second;
    if (saving.error != 0)
    {
        Note(viewer, "Not saved: " + saving.failure + ".");
        // Another wrote there after the user's answer: the user chooses again.
        if (PlatformAgreementBroken(saving.failedCall))
        {
            const std::filesystem::path chosen(saving.path);
            AskSaveAs(viewer, chosen.filename().string(), chosen.parent_path().string());
        }
        return;
    }
    // An edit made while the file was written is not in it.
    if (viewer.edits == saving.edits)
        viewer.changed = false;
    Note(viewer, "Saved as " + saving.path);
}
