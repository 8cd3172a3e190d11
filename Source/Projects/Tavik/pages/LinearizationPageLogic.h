// The linearisation pages (16 to 18): measurement data and settings set, the settings with the
// correction curves, and the save page with the curve exports.
#pragma once

#include "pages/VDwxWorkflowPageLogic.h"

class LinearizationPageLogic : public VDwxWorkflowPageLogic
{
public:
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;
    // The pages' file fields: their messages, recent files and drops.
    static file_field::Table FileFields();

    // The save flags of page 18: report 2 (10 checked); each curve format box shown sets
    // 0x40, checked ACV 0x80 and checked XML 0x100.
    int SaveFlags() const;

protected:
    page_binding::Table Bindings() const override;
    page_binding::AvailabilityTable Availabilities() const override;
    bool OnMessage(const VDCommMessage& message) override;
    bool OnControl(wxCommandEvent& event) override { return OnLinearizationDLCommand(event); }
    bool OnLinearizationDLCommand(wxCommandEvent& event);

    // The measurement file the user picks; empty when cancelled.
    virtual VDString ChooseDataFile();

private:
    void ShowStatusText(int64_t which, const VDString& text);
    void ShowPatches(const VDCommMessage& message);
    void ShowCalculation(const VDCommMessage& message);
};
