// The library's profile manager object: it announces itself when the user interface asks for it,
// keeps the store of the machine's profiles (walked on idle ticks), and serves the colorant tables
// of the profile the user selected: it sends the tables, takes renamed colorants and new values,
// makes a table from the profile's solids or takes one from another profile, and writes the
// tables into the file only when the user saves, through LittleCMS and an atomic replace. A file
// the user may not change answers every such command as not available; a description or
// copyright typed for it is offered for saving all the same, and the save says why it fails.
// The user interface asks about the changes of the profile shown before it leaves it (another row,
// a drop, a copy): once another profile is shown they are given up, and the file shows as it is.
// A save that gives a file with other names (hard links) its new content says that those keep
// the old one; a reference or colorant table refused from a file says why on the status line.
// The file of a profile with unsaved changes that changes on disk (another copy of the program,
// another program) is shown as it is now with the changes over it, and the user is told at once;
// its save then asks first whether the changes go over the new content, or the file is taken as it
// is (the changes given up). The changes go only into the file the user was told of: one written
// or put there after that is asked about again.
//
// Messages it takes: 5300 (create, target 0); with target 0 the page set-up's request for the list
// (5303, value 0) and the files dropped on the page (5303 value -2, 5320 value -1, 5337 value -1
// for the reference, 6 for profiles);
// with its own id 5303 (select a row, open it, show it in the file manager), 5304 (to the trash),
// 5305 (copies), 5307-5313 (filters, similar, all, reset), 5314 and 5340 (description and
// copyright, written on save; notes, kept in memory only), 5337 (reference profile), 5316, 5317,
// 5319, 5320, 5342, 7 (save) and 12151, which it answers with the state of the selected profile
// and never with 12151. What this stand-in cannot do (reports, preview and grey profiles,
// smoothing, curve exports, multicolour variants, extraction) it answers as not available.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDMessageCodes.h"
#include "platform/PlatformFileStamp.h"
#include "profiles/ProfileFilters.h"
#include "profiles/ProfileStore.h"

class ProfileStoreModule : public AppLibModule
{
public:
    explicit ProfileStoreModule(AppLibRouter& router) : AppLibModule(router, MsgProfileMgrCreate) {}

    const char* GetName() const override { return "profile manager"; }
    void Start() override;
    void Stop() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Files of the walk taken in per idle tick (the walk's worker examines them).
    static const int kFilesPerTick = 2000;
    // The status line's words while a walk runs: "Looking for profiles: 1,240 found".
    static std::string WalkingText(size_t found);

    ProfileStore& GetStore() { return Store; }
    // Whether the pages' lists are still being filled: a walk runs, or a burst of changes has not
    // reached them yet. A profile they lack may then be offered a moment later.
    bool IsFillingLists() const
    {
        return Store.IsScanning() || Store.GetListGeneration() != Store.GetGeneration();
    }
    // A notice that a profile cannot be chosen yet was told: it is taken away once the lists are
    // filled, when it is no longer true.
    void NoteFillingNoticeTold() { FillingNoticeTold = true; }
    // The store as other modules' profile lists use it: a walk is started when none has been
    // made, and it goes on in this module's idle ticks, a few files at a time, never inside a
    // message. A list shows what GetProfiles() holds now and shows it again when GetGeneration()
    // changes.
    ProfileStore& GetWalkedStore();
    // The store's folders: the default ones and those a profile or link was saved to outside them
    // (FileFolders). folder joins them now, and a walk that was made is made again (not once the
    // module has stopped: the session is ending, and the next one walks it from the start).
    void WalkAlso(const std::string& folder);
    const std::string& GetSelectedPath() const { return Selected; }
    // The profile at path becomes the list's selection, as a row the user clicks: a file the
    // store has is selected where it is, another joins the list as a dropped one does. The
    // changes of the profile shown before are given up: the user was asked about them.
    void ShowProfile(const std::string& path);
    const ProfileFilters& GetFilters() const { return Filters; }
    // The paths of the list's rows as last sent: a row number from the user interface indexes
    // this. (Paths, not profiles: the store is shared, and a walk elsewhere renews its profiles.)
    const std::vector<std::string>& GetListedPaths() const { return Listed; }
    // The path of a row of the list; empty for a row outside it.
    std::string PathOfRow(int64_t row) const;
    // The reference profile's path; empty: none.
    const std::string& GetReferencePath() const { return Reference; }
    // What the user acts on must still be a profile: when the file at path is gone (moved away,
    // removed, no longer a regular file) or can no longer be read, the user is told which, its
    // row leaves the list and it is no longer selected, edited or the reference, and true is
    // returned: the caller then shows and touches nothing. False when the file is a profile; the
    // list then holds what it is now (a replaced file is examined again).
    bool DropIfLost(const std::string& path);
    // The file at path looked at again as DropIfLost does, the list following it, but nothing
    // else done: empty when it is a profile, else what the user is told of it.
    std::string CheckLost(const std::string& path);
    // What the user is told of a file that is gone, or (gone false) can no longer be read for
    // reason ("is not an ICC profile").
    static std::string LostText(const std::string& path, bool gone = true, const std::string& reason = {});
    // What the user is told of a file asked to be opened that is refused for reason.
    static std::string RefusedText(const std::string& path, const std::string& reason);
    // The same for what Refresh said of path: a readable profile past the store's limit is said
    // to be left out, never to be unreadable.
    std::string LostOrLeftOutText(const std::string& path, bool gone, const std::string& reason) const;
    // After the list changed (and before what is shown is used): the selected profile and the
    // reference follow their files: a renamed file keeps its selection under its new path, a
    // replaced one shows its new data, and one gone or no longer readable is said and no longer
    // shown.
    void FollowFiles();
    // Changes whenever the profile the tabs show changes: another one selected, its file
    // replaced or renamed, or none selected any more.
    uint64_t GetShownSerial() const { return ShownSerial; }
    // Why nothing is selected any more ("is no longer there"); empty when the user chose so.
    const std::string& GetLostReason() const { return LostReason; }

private:
    // What the user changed of one profile, kept until it is saved.
    struct Edits
    {
        IccColorantTable tables[2];
        bool changed[2] = {false, false};
    };
    // Texts the user changed of one profile: the description and copyright until they are saved,
    // the notes for as long as the library runs.
    struct TextEdits
    {
        bool hasDescription = false, hasCopyright = false;
        std::string description, copyright, notes;
    };
    struct Selection
    {
        IccProfileData data; // with the tables as the file has them
        bool writable = false;
        std::vector<std::string> sources[2]; // paths of the profiles offered for each table
        // The file as it was read: a file put in its place, or this one renamed, is told apart.
        PlatformFileStamp stamp;
        int64_t changed = 0; // the file's status change, in nanoseconds
    };
    // How a profile to show came: a row chosen, a file dropped on the list, opened by name, shown
    // from another page (ShowProfile), or the file shown written anew by a save.
    enum class ReadRoute
    {
        Row,
        Drop,
        Open,
        Show,
        Saved
    };
    // A chosen file being read, shared with its worker, which owns what it touches until ended.
    struct SelectionRead;
    // The file's part of a selection (what Select reads); false with why, and whether it is gone.
    static bool ReadSelection(const std::string& path, Selection& next, std::string& problem, bool& gone);
    // The selection of path, read already, shown: the rest of Select.
    void ShowSelection(const std::string& path, Selection next, bool tellChange);

    // The default folders and those a profile or link was saved to (FileFolders).
    std::vector<std::string> FoldersToWalk();
    bool HandleOwnMessage(const VDCommMessage& message);
    bool HandleBroadcast(const VDCommMessage& message);
    void Send(int32_t code, int64_t value, const VDString& text, int64_t value2);
    // A file dropped or shown by path joins the list and is selected, or is refused with its
    // reason. The user interface asked about the changes of the profile shown before it sent the
    // file, so they are given up when another file is shown (after Yes none are left).
    void AddAndSelect(const std::string& path);
    // The changes held for path are given up (its notes stay).
    void GiveUpEdits(const std::string& path);
    // What a refusal of a file the user chose says, on the status line at the next idle tick.
    void TellRefusal(const std::string& text);
    // False, with the reason, when the file is no profile that can be read. The file selected
    // already that changed on disk under unsaved changes is marked so (ChangedUnderEdits) and, with
    // tellChange, the user told.
    bool Select(const std::string& path, std::string* reason = nullptr, bool tellChange = true);
    // A row the user clicked: the file is read on a worker, so that the click returns at once
    // whatever the disk's speed, and the profile is shown on the idle tick after the read (Select's
    // showing, or why it cannot be shown). A later choice leaves an earlier read unshown, and a
    // stop leaves a read that waits on the disk to end by itself.
    void ChooseRow(const std::string& path);
    // The file at path read on a worker as a chosen row is, whatever the route; a file that joins
    // the list is examined there for it as well. It supersedes the choice before it.
    void StartRead(const std::string& path, ReadRoute route, int attempt = 0);
    void ShowChosen();
    // A file dropped, opened, shown by path or saved, read: it joins the list and is selected, or
    // is refused with its reason.
    void ShowAdded(SelectionRead& reading);
    // A file a worker examined joins the list (Store.AddExamined).
    const StoredProfile* ListExamined(const std::string& path,
                                      const std::shared_ptr<const ProfileStore::Examination>& examined);
    // The same for a file a later choice superseded: listed, or (opened) its refusal told.
    void TakeInUnchosen(const SelectionRead& reading);
    // The selection, edits and reference of a file that is gone or damaged are dropped and the
    // details cleared; the user is told so.
    void Forget(const std::string& path, bool gone, const std::string& reason);
    void SendSelection();
    // A profile opened or dropped that cannot be listed: nothing stays selected, and the details
    // name the file and say why.
    void ShowRefused(const std::string& path, const std::string& reason);
    // The list rows ("" first, then "name<TAB>class<TAB>colour space<TAB>PCS" in store order),
    // the found and listed counts, what the store left out, and the selected profile's row.
    void SendList();
    void SendTable(int table);
    // The list as the filters pass it (positions are the rows the user interface counts); the
    // paths are kept, the profiles are valid until the store changes.
    std::vector<const StoredProfile*> Refilter();
    // Each filter row's state, with its entries first when withEntries.
    void SendFilters(bool withEntries);
    bool HandleFilterMessage(const VDCommMessage& message);
    // 5303 with Value2 1 or 2, 5304, 5305: what the user does with listed files.
    void ActOnRow(int64_t row, int64_t action);
    void MoveToTrash(const VDString& rows);
    // The rows' files are read and their copies written on a worker; each copy is listed, and the
    // last read and selected, on the idle tick after the worker has ended.
    void Duplicate(const VDString& rows);
    struct Copying;
    static void WriteCopies(Copying& copying);
    void ShowCopies();
    void ShowCopied(Copying& copying);
    // The listed profiles named by a selection list (" 0 3 7"); unknown rows are dropped.
    std::vector<std::string> RowPaths(const VDString& rows) const;
    void SendDetails();
    // The states of the commands on a listed row, whichever it is (the context menu's entries).
    void SendRowStates();
    void SendReference();
    void EditText(int32_t code, int64_t which, const VDString& text);
    std::string ShownDescription(const StoredProfile& profile) const;
    std::string ShownCopyright(const StoredProfile& profile) const;
    void SendStates();
    // The table as the user sees it: edited or as the file has it.
    IccColorantTable& Table(int table);
    bool CanCreate(int table) const;
    bool CanLoad(int table) const;
    bool IsDirty() const;
    void Rename(int table, int64_t row, const VDString& name);
    void SetValues(int table, int64_t row, const VDString& text);
    void Create(int table);
    void Load(int table, int64_t index, const VDString& path);
    void Save();
    // FollowFiles on a worker, for the idle ticks: the files are looked at and read there, and what
    // was found taken on a later tick (a selection shown since is left as it is).
    struct FollowRead;
    void StartFollow();
    // The changes, texts and reference of the selected file renamed from one path to another go
    // with it.
    void FollowRename(const std::string& from, const std::string& to);
    void TakeFollow();
    // The selected file looked at again now: true when it is still the file shown.
    bool ShownFileUnchanged() const;
    // The selected file's change on disk is shown now, its unsaved changes over it, and (tell) the
    // user is told of a change under them (Select). False when it can no longer be shown (the user is told
    // why).
    bool FollowChangedFile(bool tell);
    // The changes written into the file shown, or why not said. False, with nothing written, when
    // another file came at its path meanwhile.
    bool WriteChanges(const std::string& name);
    // Save asks about the new content of a file changed under the user's changes: 1 the changes
    // go over it, 0 the file is taken as it is, -1 nothing is done.
    int AskAboutChangedFile(const std::string& name);

    // The selected profile's file changed on disk while it held unsaved changes, and the user was
    // told: its save asks before the changes go over the new content.
    bool ChangedUnderEdits = false;
    // The question about it waiting for its answer (MsgUIReply to AskReply).
    int64_t AskReply = 0;
    int64_t AskAnswer = -1;

    ProfileStore Store;
    bool ScanWanted = false;
    bool Stopped = false;
    std::string StatusShown; // what this module last put on the status line
    bool FillingNoticeTold = false;
    std::string Selected;    // path of the selected profile; empty: none
    // The file last opened or dropped that could not be listed, and why, while nothing is
    // selected: shown again when the page is shown (a file opened at start comes before it).
    std::string RefusedPath, RefusedReason;
    Selection Current;
    std::shared_ptr<SelectionRead> Choosing; // the profile chosen last, while its file is read
    // Files asked to join the list (dropped, opened, shown, saved), while they are read: one that a
    // later choice superseded is listed all the same, or its refusal told, but not shown.
    std::vector<std::shared_ptr<SelectionRead>> Adding;
    std::shared_ptr<FollowRead> Following; // the selection's and the reference's files being looked at
    // Reads of one choice at most, while its file changes between the worker's two looks.
    static constexpr int kMostReads = 4;
    std::vector<std::shared_ptr<Copying>> Copyings; // copies being written, in the order asked for
    std::map<std::string, Edits> Changes;
    int IntentEntry = 0; // 0 relative, 1 absolute colorimetric
    ProfileFilters Filters;
    std::vector<std::string> Listed; // paths of what passes the filters, in store order
    bool FilterEntriesSent = false;
    std::map<std::string, TextEdits> Texts; // by path
    std::string Reference;                  // path of the reference profile; empty: none
    uint64_t ShownSerial = 0;
    int FollowedGeneration = 0; // the store's list the selection last followed
    int SentGeneration = -1;    // the store's list the rows last sent showed
    bool ListWanted = false;    // the list changed since the rows were last sent
    bool FollowWanted = false;
    std::string LostReason;
    // Files asked to be opened and refused: what the user is told of each on the next idle tick,
    // of no more than kMaxRefusalsTold of them.
    static constexpr size_t kMaxRefusalsTold = 8;
    std::vector<std::string> RefusalsToTell;
    size_t OpensSinceTick = 0; // files asked to be opened since the last idle tick
};
