// What the logic of the workflow pages needs of the window that shows them. The main window
// implements it; the page logic knows the window only through it, so the two are layers: the
// window makes the page logic and hands it the library's messages and the pages' commands
// (VDwxWorkflowPageLogic), the page logic asks the window for the rest through this.
#pragma once

#include <cstdint>

#include "VDCommObject.h"
#include "VDString.h"

class VDwx3DColorPane;
class wxWindow;

class WorkflowPageHost
{
public:
    // The workflows whose library objects the window creates on their first page.
    enum Workflow
    {
        DeviceLink,
        EditLink,
        PrinterProfile,
        SaveInk,
        Linearization,
        WorkflowCount
    };
    // Bit 0 of the mode flags: printer profiling runs as reprofiling of an existing profile.
    static constexpr int kReprofilingMode = 1;
    // The most items a choice takes from the library.
    static constexpr int kMaxChoiceItems = 1000;

    virtual ~WorkflowPageHost() = default;

    // ---- Page access ----
    // The window that holds the pages: their controls are found in it by id, dialogs take it
    // as parent.
    virtual wxWindow& PageWindow() = 0;
    // The page shown; -1 before there is one.
    virtual int GetCurrentPage() const = 0;
    virtual int GetModeFlags() const = 0;
    // Busy state of the page while the library works (Back, Next and the dependent controls).
    virtual void SetPageEnabled(bool enable) = 0;
    // The window's rule for a control the busy state holds, and the enabling that respects it.
    virtual bool CanEnableControl(int controlId, bool enabled) = 0;
    virtual void EnablePageControl(int controlId, bool enable) = 0;
    virtual void EnableMenuItem(int commandId, bool enable) = 0;
    virtual void ClearStatusInfo(bool clearNotification) = 0;
    // The profile a reprofiling starts from, for the page titles.
    virtual void SetReprofilingSourceName(const VDString& name) = 0;
    // The new name of a configuration, or empty when the user cancels.
    virtual VDString AskConfigurationName(const VDString& current) = 0;
    // Remembers the text of a control; true when it differs from the one remembered (a first
    // empty text is no change).
    static bool CheckControlValueChanged(int controlId, const VDString& text);

    // ---- Showing a page ----
    // Shows a page (0-23) with the mode flags; the window keeps the history.
    virtual void ShowPage(int page, int mode) = 0;

    // ---- The library ----
    // The library id of the workflow's object; 0 while the library has named none.
    virtual int64_t GetWorkflowObject(Workflow workflow) const = 0;
    virtual void SendToLibrary(const VDCommMessage& message) = 0;
    // A question or dialog the library asks of the window itself, answered by the window's
    // request service.
    virtual void ServeUIRequest(const VDCommMessage& message) = 0;

    // ---- The settings tabs' operations the window shares between workflows ----
    // Makes black point and ink limits consistent after a change of one of the black controls
    // and sends them.
    virtual void UpdateBlackSettings(int controlId) = 0;
    virtual void SelectSettingsBook(int buttonId) = 0;
    virtual void SendIlluminantObserver(int choiceId) = 0;
    // Black point and ink limits of the workflow's black generation tab to its object (force:
    // even when unchanged), and the ink-limit sliders' range for a channel count.
    virtual void SendWorkflowInkLimits(Workflow workflow, const VDString& blackPoint, int maxInk,
                                       int maxBlackInk, bool force) = 0;
    virtual void SetWorkflowInkLimitRange(Workflow workflow, int channels) = 0;
    virtual void DrawReprofilerMatch(const VDString& values) = 0;
    // The colour scaling of the preferences on a 3D view; nothing for none.
    virtual void Apply3DColorScaling(VDwx3DColorPane* view) = 0;
};
