// The printer-profiling pages 7 to 11: measurement data and settings list (7), the settings of
// a CMYK or multicolour printer (8) or an RGB printer (9), the match of a reprofiled profile
// (10) and the save page with its further-processing options (11). The pages mirror the
// library's printer-profiling object; values with a plain one-to-one form travel by the
// binding table, the rest is written here.
//
// The ink channels, black point and ink limits of page 8 are the shared VDwxInkChannels; what
// only a printer has (the RGB printer's black point, the maximum black value, the
// availabilities and page 10's ink-limit group) is written here.
#pragma once

#include <map>
#include <memory>

#include <wx/filedlg.h>
#include <wx/string.h>

#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxInkChannels.h"
#include "pages/VDwxWorkflowPageLogic.h"

class PrinterPageLogic : public VDwxWorkflowPageLogic
{
public:
    // The pages' file fields: their messages, recent files and drops.
    static file_field::Table FileFields();
    PrinterPageLogic(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow);

    // The settings page of the printer: 9 for an RGB printer, 8 otherwise.
    int GetModePage() const { return modePage; }
    // The colour space of the printer's data ('????' until the library names one).
    uint32_t GetColourSpace() const { return colourSpace; }
    // Whether this logic froze the mode choice (and so may thaw it).
    bool HasFrozenModeChoice() const { return frozeModeChoice; }

    // The further-processing flag word of the save page as the controls show it now.
    int64_t FollowupFlags() const;

protected:
    page_binding::Table Bindings() const override;
    page_binding::AvailabilityTable Availabilities() const override;
    bool OnMessage(const VDCommMessage& message) override;
    bool OnControl(wxCommandEvent& event) override { return OnPrinterProfileCommand(event); }
    bool OnPrinterProfileCommand(wxCommandEvent& event);

    // The measurement file the user picks; empty when cancelled (tests answer it).
    virtual VDString ChooseMeasurementFile();
    // The dialog that asks for it, not shown yet; and the folder the next one opens in.

private:
    bool OnCommandState(const VDCommMessage& message);
    bool OnFollowupState(int sub, bool on);
    bool OnInkMessage(const VDCommMessage& message);
    bool OnInkState(int32_t code, bool on);
    void ShowRgbBlackPoint(const VDString& text);
    void ShowChannelArea();
    bool OnInkCommand(wxCommandEvent& event);
    void OnWindowCommand(const VDCommMessage& message);
    void OnProfileListItem(const VDCommMessage& message);
    void OnStatusText(const VDCommMessage& message);
    void OnPatchData(const VDCommMessage& message);
    void OnProfileMatch(const VDCommMessage& message);
    void OnReprofilerCurves(const VDCommMessage& message);
    void OnFollowupValue(const VDCommMessage& message);
    bool OnSettingsValue(const VDCommMessage& message);
    void ShowBlackGeneration(const VDCommMessage& message);
    void ShowViewingCondition(const VDString& text);
    void ShowFirstPrintedTone(const VDCommMessage& message);
    void ShowMulticolourItem(const VDCommMessage& message);
    void ShowPreview(const VDCommMessage& message);
    void ShowCorrectionUsed(int code, bool used);
    void EnablePreview(int sub, bool on);

    void Next();
    void Save();
    void LoadMeasurementFile();
    void OnFollowupCommand(int id);
    bool OnSettingsCommand(int id);
    void SendBlackGeneration();
    // A slider and field pair: the other one follows; the value goes out when it changed.
    int SyncPair(int slider, int field, int source);
    void SendOnce(int key, int32_t code, int64_t value, int64_t value2 = 0);
    void LayOutSavePage();
    bool Checked(int id) const;
    bool Offered(int id) const;
    bool Reprofiling() const;
    int ChannelCount() const;

    int modePage = MainPages::ICCCMYKMode;
    uint32_t colourSpace = 0x3F3F3F3F;
    bool frozeModeChoice = false;
    // The last value each hand-sent pair went out with: a slider reports moving and release.
    std::map<int, std::pair<int64_t, int64_t>> sent;
    // Where the measurement file dialog opens.
};

// True when the control is effectively enabled; otherwise logs the item as not enabled.
bool CheckSliderEnabled(wxWindow* window, int controlId, const VDString& itemName);
