// The library's profile viewer objects: one per opened profile, each announced to the user
// interface (4985) and then driven by its messages. The viewer lists the raw tag table, shows the
// header, a tag's text, its hex dump or its curve on pages of their own (reused when shown again),
// takes edits of text tags and hex dumps into its copy of the profile, and writes that copy to the
// file chosen ("Save As"): a new one, or one the user agreed to replace, only while it is still
// the file the user agreed to replace. The file is written on a thread of its own, with the copy
// as it was when the user answered the save dialog; the viewer is told on an idle tick after.
//
// A profile is read, and its tag table parsed, on a thread of its own: the viewer is announced
// on the idle tick after the read has ended, or a box says why the file was not opened. A stop
// leaves a read that still waits on the disk to end alone, unwaited for.
//
// Messages it takes: 4985 addressed to the profile manager object (Text: the selected rows'
// numbers); 6 (a file dropped on a viewer); and everything addressed to a viewer or to one of its
// pages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "icc/IccTagTable.h"
#include "platform/PlatformAtomicFile.h"

class IccViewerModule : public AppLibModule
{
public:
    explicit IccViewerModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "profile viewer"; }
    void Stop() override;
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;

    // Starts reading the profile for a viewer; the viewer opens, or the refusal is said, on an
    // idle tick after the read has ended.
    void Open(const std::string& path);
    // Called on the reading thread before a profile is read (tests hold or count the reads);
    // returns the hook it replaces.
    typedef void (*ReadHook)(const std::string& path);
    static ReadHook SetReadHook(ReadHook hook);

    // At most this many viewers open from one request.
    static const int kMaxViewersPerRequest = 16;
    // Bytes of a hex dump page; a longer tag is shown this far.
    static const size_t kHexDumpLimit = 64 * 1024;
    // Points of a curve page.
    static const int kMaxCurvePoints = 4096;
    // The view choice's entries.
    enum View
    {
        TextView = 0,
        HexView = 1
    };
    enum PageKind
    {
        HeaderPage,
        TextPage,
        HexPage,
        CurvePage
    };
    // Menu command of the viewer: write the profile to a new file.
    static const int32_t kSaveAsCommand = 5008;
    // Menu command of the viewer: the signatures and sizes of the tags selected in its list.
    static const int32_t kSelectedTagsCommand = 5010;
    // Most tags one selection answer names.
    static const size_t kMaxNamedTags = 8;

    size_t GetViewerCount() const { return Viewers.size(); }

private:
    struct Page
    {
        PageKind kind;
        int64_t tag; // -1 for the header
    };
    struct Viewer
    {
        int64_t id = 0;
        std::string path;
        IccRawProfile profile;
        std::string header; // the header page's text
        std::map<int64_t, Page> pages;                      // by page id
        std::map<std::pair<int64_t, int>, int64_t> pageIds; // (tag, kind) to page id
        int64_t shown = 0;                                  // page id
        int64_t tag = -1;                                   // selected tag, -1 the header
        int view = TextView;
        bool changed = false;
        uint64_t edits = 0;           // edits made since the profile was read
        std::vector<size_t> selected; // the tags the window answered for, in its order
    };

    // A profile being read, shared with its reading thread, which owns what it touches.
    struct Reading;
    static void Read(Reading& reading);
    // The read has ended: the viewer is made on what was read, or the refusal is said.
    void ShowRead(Reading& reading);
    bool HandleViewerMessage(Viewer& viewer, const VDCommMessage& message);
    bool HandlePageMessage(Viewer& viewer, int64_t pageId, const VDCommMessage& message);
    void SendRows(Viewer& viewer, const std::vector<std::string>& rows);
    // The profile was edited: its rows are made again and sent.
    void ShowChanged(Viewer& viewer);
    void ShowTag(Viewer& viewer, int64_t tag);
    int64_t MakePage(Viewer& viewer, PageKind kind, int64_t tag);
    void FillPage(Viewer& viewer, int64_t pageId);
    void Note(Viewer& viewer, const std::string& text);
    // A save of the viewer's copy as it is now, shared with the thread that writes it.
    struct Saving;
    static void Save(Saving& saving);
    void SaveAs(Viewer& viewer, const std::string& path);
    // The save has ended: the viewer, when still open, is told.
    void ShowSaved(Saving& saving);
    // The save dialog for the viewer's copy, proposing name in folder.
    void AskSaveAs(Viewer& viewer, const std::string& name, const std::string& folder);
    void AddSelectedTag(Viewer& viewer, int64_t index);
    void Send(int32_t code, int64_t target, int64_t value, const std::string& text, int64_t value2 = 0);
    Viewer* FindByPage(int64_t pageId, int64_t& found);

    std::map<int64_t, std::unique_ptr<Viewer>> Viewers;
    std::vector<std::shared_ptr<Reading>> Readings; // in the order they were asked for
    std::vector<std::shared_ptr<Saving>> Savings;   // likewise
    int64_t PendingSave = 0;                        // the viewer whose save question is open
};
