// The device-link workflow's pages: profiles (page 1), the link settings with their Rendering,
// Exceptions and Black Generation tabs (page 2), and saving (page 3). Values that only travel
// are rows of the binding table; what has rules of its own (black generation, exceptions mask,
// merge, control range, navigation and saving) is written here, the ink channels, black point
// and ink limits are the shared VDwxInkChannels.
#pragma once

#include <memory>

#include "pages/VDwxInkChannels.h"
#include "pages/VDwxWorkflowPageLogic.h"

class DeviceLinkPageLogic : public VDwxWorkflowPageLogic
{
public:
    // The pages' file fields: their messages, recent files and drops.
    static file_field::Table FileFields();
    DeviceLinkPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow);

    // The black generation mode the page last sent or received (6: the method text decides).
    int GetBlackGenerationMode() const { return blackMode; }
    // The method text of 4125 for a GCR slider position: the amount as "%f" of position / 100 - 2.
    static VDString GcrText(int sliderValue);
    // The GCR slider position of a method text: 200 - 100 g, rounded to the nearest position.
    static int GcrPosition(const VDString& methodText);
    // The exceptions bit mask the check boxes stand for, and the boxes of a mask.
    int32_t ExceptionsMask() const;

protected:
    page_binding::Table Bindings() const override;
    page_binding::AvailabilityTable Availabilities() const override;
    bool OnMessage(const VDCommMessage& message) override;
    bool OnControl(wxCommandEvent& event) override { return OnDeviceLinkCommand(event); }
    bool OnDeviceLinkCommand(wxCommandEvent& event);
    void OnBatchEnd() override;

private:
    bool OnAvailability(const VDCommMessage& message);
    void OnNext();
    void CalculateAndSave();
    void OnBlackGenerationChoice();
    void OnBlackGenerationMethod(const VDCommMessage& message);
    void OnBlackGenerationMode(int64_t mode);
    void OfferBlackGenerationMethods(int64_t set);
    void OnExceptionBox(int id);
    void ShowExceptions(int64_t mask);
    void EnableDeviceLinkExceptions(int64_t mask);
    void SendMerge(int id);
    void OnControlRangeAuto();
    void ShowControlRange(int64_t value);
    void ShowFirstPrintedTone();
    void ShowMultiColor(const VDCommMessage& message);
    void ShowExceptionPatches(const VDCommMessage& message);
    void ShowBlackGenerationPreview(const VDString& text);
    void EnableMaxBlackControls(bool enable);
    void ApplyChannelRule();
    void EnableGcrRow(bool enable);

    int blackMode = 0;
    bool frozeList = false;
    // The colour-space names of source and destination: a refresh blanks and sets them again,
    // the labels take the last one at the end of the batch.
    VDString spaceNames[2];
    bool spaceNamesPending[2] = {false, false};
};
