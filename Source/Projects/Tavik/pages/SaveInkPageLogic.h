// The ink-saving pages (12 to 14): the printer profile and the settings set, the settings of
// the ink saving (black point and ink limits, black generation, tolerance, what is preserved,
// custom exceptions) and the save page.
#pragma once

#include "pages/VDwxWorkflowPageLogic.h"

class SaveInkPageLogic : public VDwxWorkflowPageLogic
{
public:
    using VDwxWorkflowPageLogic::VDwxWorkflowPageLogic;
    // The pages' file fields: their messages, recent files and drops.
    static file_field::Table FileFields();

    // The black point and maximum ink of a 4151 text: "<ink> Auto", "<ink> BalanceCMY" or
    // "<ink> Profile" (black point 0, 1, 2); the ink is limited to 0 to 400.
    struct BlackPoint
    {
        int blackPoint;
        int maxInk;
    };
    static BlackPoint ParseBlackPoint(const VDString& text);
    const VDString& GetCustomExceptions() const { return customExceptions; }

protected:
    page_binding::Table Bindings() const override;
    page_binding::AvailabilityTable Availabilities() const override;
    bool OnMessage(const VDCommMessage& message) override;
    bool OnControl(wxCommandEvent& event) override { return OnSaveInkCommand(event); }
    bool OnSaveInkCommand(wxCommandEvent& event);

    // Lets the user edit the custom exceptions; false when cancelled.
    virtual bool EditCustomExceptions(VDString& text);

private:
    void ShowBlackPoint(const VDString& text);
    void SendBlackPoint(int controlId);
    void ShowTolerance(double tolerance);
    void ShowPreserveBits(int64_t bits);

    VDString customExceptions;
    bool frozeSets = false;
};
