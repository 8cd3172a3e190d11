// The batch job list: the endpoint that mirrors the library's batch object. It shows the
// library's queue of jobs (type icon, space, name, state) on the batch page, enables the job
// buttons and the report and profile actions as the library reports them available for the
// selected jobs, and turns each button, context entry and selection change into a request.
// The library owns the jobs; nothing here changes a row unless the library says so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "VDCommObject.h"

class wxBitmapButton;
class wxButton;
class wxCommandEvent;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxTimerEvent;
class wxWindow;

class VDwxORVBatchObj : public VDCommObject
{
public:
    // Context entries and the request value of the one action whose request the library and
    // this page agreed on themselves (the multicolour variants: the bit of its availability).
    static constexpr int kContextStart = 32000;
    static constexpr int kContextMCVariants = 32020;
    static constexpr int64_t kRequestMCVariants = int64_t(1) << 25;
    // "Show profile in the profile manager": the library shows the job's file there.
    static constexpr int64_t kRequestShowInProfileManager = int64_t(1) << 21;

    // The action controls of the page, by slot.
    enum ActionSlot
    {
        ProfileReportPDF,
        ProfileReportXML,
        OpenReport,
        ReprofileReportPDF,
        ReprofileReportXML,
        OpenRPReport,
        PreviewProfile,
        OpenProfileIntern,
        OpenProfileExtern,
        ActionSlotCount
    };

    VDwxORVBatchObj();
    ~VDwxORVBatchObj() override;
    VDwxORVBatchObj(const VDwxORVBatchObj&) = delete;
    VDwxORVBatchObj& operator=(const VDwxORVBatchObj&) = delete;

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;

    void SetListCtrl(wxListCtrl* list) { List = list; }
    void SetJobButtons(wxButton* start, wxButton* stop, wxButton* remove);
    void SetProfileReportPDFButton(wxBitmapButton* button) { SetAction(ProfileReportPDF, button); }
    void SetProfileReportXMLButton(wxBitmapButton* button) { SetAction(ProfileReportXML, button); }
    void SetOpenReportButton(wxBitmapButton* button) { SetAction(OpenReport, button); }
    void SetReprofileReportPDFButton(wxBitmapButton* button) { SetAction(ReprofileReportPDF, button); }
    void SetReprofileReportXMLButton(wxBitmapButton* button) { SetAction(ReprofileReportXML, button); }
    void SetOpenRPReportButton(wxBitmapButton* button) { SetAction(OpenRPReport, button); }
    void SetPreviewProfileButton(wxBitmapButton* button) { SetAction(PreviewProfile, button); }
    void SetOpenProfileInternButton(wxBitmapButton* button) { SetAction(OpenProfileIntern, button); }
    void SetOpenProfileExternButton(wxBitmapButton* button) { SetAction(OpenProfileExtern, button); }
    // Finds the controls of a page built with the batch layout and hands each to its setter
    // when it is of the expected kind (none otherwise), as the main window does.
    void TakePageControls(wxWindow* page);
    // Asked before the profile manager is told to show a job's file: that takes the place of the
    // profile shown there, whose changes the user is asked about first. False keeps it.
    void SetProfileLeaveCheck(std::function<bool()> check) { ProfileLeaveCheck = std::move(check); }

    void InitPage(wxWindow* page, bool popUp);
    void HandleMessage(const VDCommMessage& message) override;
    void OnCommand(wxCommandEvent& event);
    void OnListEvent(wxListEvent& event);
    void OnIdle();
    void OnResizeTimer(wxTimerEvent& event);
    void ResizeColumns();
    void DisableActions();
    void BuildContextMenu(const VDString& text, uint64_t available);

    wxWindow* GetPage() const { return Page; }
    wxMenu* GetContextMenu() const { return ContextMenu.get(); }
    bool HasPendingRightClick() const { return PendingRightClick != nullptr; }
    bool IsXmlAllowed() const { return XmlAllowed; }

    // The state column's text for a state report.
    static VDString StateText(int64_t state, const VDString& text);

protected:
    // Shows the menu at the point of the window (tests replace it: a pop-up menu runs a loop of
    // its own).
    virtual void PopupContextMenu(wxWindow* window, wxMenu* menu, const wxPoint& point);

private:
    // A job as the list shows it.
    struct KeptJob
    {
        int64_t id = 0;
        int icon = -1;
        wxString name, space, state;
    };

    void SetAction(ActionSlot slot, wxBitmapButton* button) { Actions[slot] = button; }
    long FindJobRow(int64_t jobId) const;
    void AddJobRow(const VDCommMessage& message);
    // A row of the list for the job, with its texts.
    void ShowJob(const KeptJob& job);
    KeptJob* FindKeptJob(int64_t jobId);
    void SetAvailability(uint64_t available);
    void Send(int32_t code, int64_t value = 0, const VDString& text = VDString(), int64_t value2 = 0);
    void ReportSelection();
    void SendJobAction(int64_t request);

    // Every job the library reported and did not delete, with its texts, whether the list is
    // there or not yet: the page first shown after a run still lists that run's jobs.
    std::vector<KeptJob> Kept;
    wxWindow* Page = nullptr;
    wxListCtrl* List = nullptr;
    wxButton* StartButton = nullptr;
    wxButton* StopButton = nullptr;
    wxButton* DeleteButton = nullptr;
    wxBitmapButton* Actions[ActionSlotCount] = {};
    std::unique_ptr<wxMenu> ContextMenu;
    std::unique_ptr<wxListEvent> PendingRightClick;
    std::function<bool()> ProfileLeaveCheck;
    bool PopUp = true;
    bool XmlAllowed = false;
};
