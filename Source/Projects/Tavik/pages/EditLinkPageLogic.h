// The edit-link pages (4 to 6): the source of the link and the editor, the colour comparison
// with the exceptions that clean colour contamination, and the save page.
#pragma once

#include "pages/VDwxWorkflowPageLogic.h"

class EditLinkPageLogic : public VDwxWorkflowPageLogic
{
public:
    // The pages' file fields: their messages, recent files and drops.
    static file_field::Table FileFields();
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;

    // 0, 1 or 2 for the first mode button that is set; -1 when none is.
    int GetEditLinkMode() const;
    void SetEditLinkSourceMode(int64_t mode, const VDString& path);
    void ShowEditLinkExceptions(bool show);
    // Words the exceptions note again and lays the area out.
    void UpdateEditLinkExceptionsInfo();
    // The save flags of page 6: preview profile 1 (5 checked), profile report 2 (10),
    // reprofiler report 16 (48), each only when its box is shown (and usable).
    int SaveFlags() const;
    // Words and wraps the information texts again for the mode that is set (none: nothing).
    void RewordInfoTexts();
    void OnWindowIconized() override { RewordInfoTexts(); }

protected:
    page_binding::Table Bindings() const override;
    page_binding::AvailabilityTable Availabilities() const override;
    bool OnMessage(const VDCommMessage& message) override;
    bool OnControl(wxCommandEvent& event) override { return OnEditLinkCommand(event); }
    bool OnEditLinkCommand(wxCommandEvent& event);
    void OnPageBuilt(wxWindow* page) override;

    // The editing program the user picks; empty when cancelled.
    virtual VDString ChooseEditor();

private:
    void ShowPatchTexts(int64_t group, const VDString& text);
    void ShowExceptionBits(int64_t bits);
    void ShowProfileList(int control, const VDCommMessage& message);
    void UpdateEditLinkInfoTexts(int mode);
    void OnEditLinkCaptionClick(wxMouseEvent& event);
    // What the exceptions caption's mouse release is bound to.
    void OnExceptionsLabelClick(wxMouseEvent& event) { OnEditLinkCaptionClick(event); }
    bool ExceptionsShown() const;
};
