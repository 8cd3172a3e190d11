// The logic of one workflow's pages in the main window: it mirrors the library's workflow
// object. The main window routes the object's messages to HandleMessage and the commands of
// the workflow's pages to OnCommand, and is reached back only as the WorkflowPageHost that
// made the logic; the page's values move by its binding tables
// (VDwxPageBindings.h), and a derived class writes by hand only what is real behaviour:
//
//     class DeviceLinkPageLogic : public VDwxWorkflowPageLogic
//     {
//         page_binding::Table Bindings() const override { return page_binding::MakeTable(kRows); }
//         page_binding::AvailabilityTable Availabilities() const override { ... }
//         bool OnMessage(const VDCommMessage& message) override;   // true: handled
//         bool OnControl(wxCommandEvent& event) override;          // true: handled
//     };
//
// Order of a library message: OnMessage, then (unless it handled the message) the shared
// configuration availabilities, the availability table and the binding table. Order of a
// command: dropped while a library message is broadcast (the library's own values must not
// echo back); OnControl; then (unless it handled the command) the binding table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

#include "VDCommObject.h"
#include "VDString.h"
#include "pages/VDwxListRefills.h"
#include "pages/VDwxPageBindings.h"
#include "pages/WorkflowPageHost.h"
#include "shell/VDwxFileFields.h"

class ControlAccessor;
class VDwxInkChannels;
struct InkControlIds;
class wxCommandEvent;
class wxWindow;

namespace page_binding
{
// The Format and Size choices of the pages that save a profile: "Auto" and "Medium" of the
// size both send 0, and 0 and 2 show "Medium".
inline constexpr MappedCode kProfileFormatCodes[] = {{0, 0, true}, {0, 2, false}, {1, 4, true}};
inline constexpr MappedCode kProfileSizeCodes[] = {{2, 0, true},  {2, 2, false}, {0, 0, true},
                                                   {1, -1, true}, {3, -2, true}, {4, -3, true}};
} // namespace page_binding

class VDwxWorkflowPageLogic
{
public:
    VDwxWorkflowPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow);
    virtual ~VDwxWorkflowPageLogic();
    VDwxWorkflowPageLogic(const VDwxWorkflowPageLogic&) = delete;
    VDwxWorkflowPageLogic& operator=(const VDwxWorkflowPageLogic&) = delete;

    void HandleMessage(const VDCommMessage& message);
    void OnCommand(wxCommandEvent& event);
    // A page of the workflow was built (pages are built when first shown): bind what needs
    // binding, set what the page starts with.
    virtual void OnPageBuilt(wxWindow* page);

    WorkflowPageHost::Workflow GetWorkflow() const { return workflow; }
    // The library's id of the workflow object; 0 before it is announced.
    int64_t ObjectId() const;
    // Whether the workflow keeps configuration sets (the shared availability of 4141).
    virtual bool KeepsConfigurations() const;
    // The ink channels, black point and ink limits of the workflow's black generation tab;
    // null for a workflow without one.
    VDwxInkChannels* GetInkChannels() { return ink.get(); }
    // The window was minimised or restored: texts wrapped to the page's width wrap again.
    virtual void OnWindowIconized();

protected:
    virtual page_binding::Table Bindings() const;
    virtual page_binding::AvailabilityTable Availabilities() const;
    // Hand-written handling first; true when the message needs nothing more.
    virtual bool OnMessage(const VDCommMessage& message);
    // Hand-written handling of a command first; true when the table must not send.
    virtual bool OnControl(wxCommandEvent& event);

    // Sends to the workflow object (nothing before the object exists).
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    // The main window's control with the id (an empty accessor when there is none).
    ControlAccessor Control(int id) const;
    // Enables a control for the library; while the page is busy a control that the busy
    // state holds keeps the new state for afterwards.
    void EnableControl(int id, bool enable, bool withCanEnable = false);
    // The window's control with the id, found once and remembered (null when there is none).
    wxWindow* FindControl(int id) const;
    // Lays out the container of the control once the current batch of messages is through:
    // a refresh shows or relabels many controls of one page, which is laid out once.
    void LayOut(int id);
    // Runs the layouts put off so far, now.
    void LayOutNow();
    // Has OnBatchEnd and the layouts run once the current batch of messages is through.
    void FinishBatchLater();
    // The end of a batch of messages, before its layouts: what waited for the batch is applied.
    virtual void OnBatchEnd();
    // The binding table of this workflow moves a message into the page / a change out.
    bool ReceiveBound(const VDCommMessage& message);
    bool SendBound(int control, int eventType);

    // Configuration sets (4141): deletes the selected set of the list and selects the
    // nearest valid set above it, else below it, else none; renames it after asking.
    void DeleteConfiguration(int listId);
    void RenameConfiguration(int listId);

    // The workflow's black generation tab, with its controls.
    void UseInkChannels(const InkControlIds& ids);

    WorkflowPageHost& host;
    // The window that holds the pages (the host's).
    wxWindow& window;
    const WorkflowPageHost::Workflow workflow;
    std::unique_ptr<VDwxInkChannels> ink;

private:
    // A configuration list's message (code 4141), applied as a difference.
    void UpdateChoiceFromMessage(int id, const VDCommMessage& message);

    VDwxListRefills refills;
    std::vector<wxWeakRef<wxWindow>> pendingLayouts;
    bool layoutPosted = false;
    // The value each numeric control last exchanged with the library: a slider reports the
    // same position more than once (moving, then released), which goes out once.
    std::map<int, int64_t> exchanged;
};

// Makes the logic of a workflow's pages: the workflow's own class where one exists, else the
// shared part alone.
VDwxWorkflowPageLogic* MakeWorkflowPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow);
// The file fields of a workflow's pages, declared by the workflow's page logic.
file_field::Table WorkflowFileFields(WorkflowPageHost::Workflow workflow);
