// The library's colour-match tool. It loads a TIFF or JPEG image with the profile it carries,
// keeps a reduced copy of it (so that a view of a large image costs what a view of a small one
// does), and serves the image pane the source and the target as they would print on the chosen
// profile, converted with LittleCMS for the rectangle the pane asks for only. Saving converts
// the file itself, row by row, to the target profile and writes a TIFF in its place, on a worker
// thread: the idle ticks move the page's gauge, Start while it runs stops it, and the outcome is
// told on the page's line and, as for every workflow's save, in the status line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppLibRouter.h"
#include "VDRenderingIntents.h"
#include "VDString.h"
#include "jobs/BackgroundJob.h"
#include "platform/PlatformAtomicFile.h"

class ColorMatchModule : public AppLibModule
{
public:
    // The reduced copy's longer side at most; smaller images are kept whole.
    static constexpr int kReducedSide = 2048;
    // Largest image accepted (either side) and largest pixel request served.
    static constexpr int kMaxSide = 100000;
    static constexpr int64_t kMaxRequestBytes = int64_t(256) << 20;
    // The zoom in percent, as far as the page's zoom field goes.
    static constexpr int64_t kMinZoom = 10, kMaxZoom = 1000;
    // The most that a region of the file read at full size for a close view may hold.
    static constexpr int64_t kMaxDetailBytes = int64_t(64) << 20;

    struct Image
    {
        int width = 0, height = 0; // of the file
        int channels = 0;          // 1 gray, 3 RGB, 4 CMYK
        int reducedWidth = 0, reducedHeight = 0;
        std::vector<uint8_t> pixels;  // the reduced copy, interleaved 8-bit samples
        std::vector<uint8_t> profile; // embedded ICC profile, empty when none
        int pages = 1;                // in the file; only the first is read and converted
        VDString error;               // why the file gave no image
    };

    // The conversion of a save (LittleCMS handles and the saved image's layout).
    struct SaveTransform;
    // What a save's worker thread is given and leaves.
    struct SaveWork;

    explicit ColorMatchModule(AppLibRouter& router);
    ~ColorMatchModule() override;

    const char* GetName() const override { return "colour match"; }
    bool HandleMessage(const VDCommMessage& message) override;
    void OnIdle() override;
    void Stop() override;

    // Reads a TIFF or JPEG file into a reduced copy; the kind is told by the file's first bytes.
    // With a job's control, the read tells its progress there and ends early when asked to stop.
    static Image ReadImage(const std::string& path, BackgroundJob::Control* control = nullptr);

    const Image& GetImage() const { return Loaded; }

private:
    struct Transforms;

    void SendState();
    // The profile lists from the profile manager's walk, the choices kept with their profiles;
    // false when a chosen profile left the list.
    bool SendLists();
    // The files of the chosen target and proof profiles as the store knows them: a file replaced
    // under its name is told apart by its size and time.
    struct ChosenFile
    {
        std::string path;
        uint64_t size = 0;
        int64_t modified = 0;
        bool operator==(const ChosenFile& other) const
        {
            return path == other.path && size == other.size && modified == other.modified;
        }
        bool operator!=(const ChosenFile& other) const { return !(*this == other); }
    };
    using ChosenFiles = std::array<ChosenFile, 2>;
    ChosenFiles Chosen();
    // Starts reading the image on a worker; the idle ticks tell its progress and show it when read.
    void Load(const VDString& path);
    // Each idle tick: the running load's progress, or the image once read; loads given up are
    // joined once they have ended.
    void PollLoad();
    // Shows a read image, or tells why the file gave none.
    void FinishLoad(const VDString& path, Image image);
    void ShowLoadProgress(int permille);
    // What the page's line says of the loaded image's pages beyond the first; empty for one page.
    VDString PagesNote() const;
    static VDString PagesNote(const std::string& path, int pages);
    // The running load is asked to stop and no longer awaited (a new one replaces it).
    void RetireLoad();
    // As RetireLoad, and the page is told that nothing is on its way (the page was left).
    void StopLoad();
    void Fill(const VDCommMessage& message);
    // A region of the file at its own size, for a view that shows the image larger than its
    // reduced copy: read from the file when the region asked for lies outside the one kept.
    // False when the region is too large for the budget or the file no longer gives it.
    bool ReadDetail(int x0, int y0, int x1, int y1);
    void Resize(const VDString& text);
    void Zoom(int64_t percent);
    // The image's size at the zoom, to the pane, which then asks for its pixels again.
    void AnnounceSize();
    // After a profile, the intent or the simulation changed.
    void ViewChanged();
    // Rebuilt after the image, the profiles, the intent or the simulation changed.
    void DropTransforms();
    bool MakeTransforms();
    // One row of the image to screen colours: the source, or the target as it is saved.
    void ConvertRow(bool target, const uint8_t* samples, uint8_t* rgb, int count);
    // Builds the view's transforms and says so on the page when the target cannot be shown.
    void CheckTarget();
    // Start in "Save Image" mode: asks for the file (MsgUISaveFile) and saves on the answer.
    // again: the path chosen before, proposed when the user is asked again.
    void AskSavePath(const std::string& again = std::string());
    // Starts the save of the loaded image to path on the worker thread; it writes only over
    // what the user agreed to there (a free name, or that file).
    void Save(const VDString& path);
    // Each idle tick while a save runs: its progress to the gauge, and its outcome once it ended.
    void PollSave();
    // The status line's busy notice: how long the running save has taken so far and how far the
    // running load is; taken away when neither runs.
    void UpdateBusyNotice();
    void CopyTarget();
    VDString ProfileLabel(int index) const;
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);

    std::vector<std::string> Profiles; // paths of the first list; the second is "none" and these
    int ListedGeneration = -1;         // the walk Profiles came from; -1 none yet
    ChosenFiles ListedChosen;          // the chosen files as the views last used them
    int Target = -1;                   // index into Profiles
    int Proof = -1;                    // index into Profiles, -1 for none
    int Intent = VDIntentCode(VDIntent::RelativeColorimetric); // an ICC intent or black point compensation
    // The proof's intent: relative keeps the black ink, absolute the paper white, black point
    // compensation neither.
    int Simulation = VDIntentCode(VDIntent::RelativeColorimetric);
    int Flags = 1;                     // 12373 bits: 0 embed the target profile, 2 convert to Lab
    Image Loaded;
    VDString LoadedPath;
    int DisplayWidth = 0, DisplayHeight = 0;
    // The region of the file kept at full size (file pixels, right and bottom excluded).
    int DetailX0 = 0, DetailY0 = 0, DetailX1 = 0, DetailY1 = 0;
    std::vector<uint8_t> Detail;
    int64_t ZoomPercent = 100;
    std::unique_ptr<Transforms> Cached;
    // The chosen profiles' bytes, read on a worker: the views are made from them, so that a
    // choice never waits on the disk. Each is held for the file as chosen; another is read anew.
    struct HeldProfile
    {
        ChosenFile file;
        std::vector<uint8_t> bytes; // empty when the file could not be read
    };
    std::array<HeldProfile, 2> Held;
    struct ProfileReadWork;
    // Starts reading the chosen files not held (unless a read runs); false when all are held.
    bool ReadChosenProfiles(const ChosenFiles& files);
    // Each idle tick while a read runs: the views are made again once it has ended.
    void PollProfileRead();
    std::shared_ptr<ProfileReadWork> ReadingProfiles; // the read under way, if any
    std::vector<uint8_t> DeviceRow; // a row of target device values on its way to the screen
    bool Warned = false;            // the page shows that the target cannot be converted to
    bool Refused = false;           // the page shows why the last image chosen was refused
    int64_t SaveReplyId = 0;        // the save dialog's answer awaited under this id; 0 none
    BackgroundJob Job;              // the running save, if any
    std::shared_ptr<SaveWork> Saving;
    int SentProgress = 0;           // the gauge's value as last sent during a save
    std::chrono::steady_clock::time_point SaveBegan;
    VDString BusyShown;             // the status line's busy notice; empty when none
    struct LoadWork;
    std::unique_ptr<BackgroundJob> LoadJob; // the running load, if any
    std::shared_ptr<LoadWork> Loading;
    int LoadPercent = -1;                   // as last told; -1 none yet
    std::vector<std::unique_ptr<BackgroundJob>> Retired; // loads given up, until their threads end
};
