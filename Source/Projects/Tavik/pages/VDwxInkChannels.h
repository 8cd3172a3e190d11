// The ink channels, the black point and the ink limits of a black generation tab, which the
// device-link and the printer workflow share: each has its own controls (named by an
// InkControlIds) and its own state (the channel descriptions, the black values text and the
// black channel index), and both follow the same rules:
// - the library's announcements (4128 black point, 4145/20 channel rows, 4151/4152 ink limits,
//   4159 channel data, 4160 channel definition) are shown on the tab;
// - a change of one black control (UpdateBlackSettings) makes black point and ink limits
//   consistent and sends them;
// - the channel settings dialog is opened with the tab's channels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "VDCommObject.h"
#include "VDString.h"
#include "pages/WorkflowPageHost.h"

class VDwxChannelSettingsDialog;
class VDwxColorSelectControl;
class VDwxCustomBlackPointControl;
class wxWindow;

// The controls of one black generation tab; 0 where the tab has none.
struct InkControlIds
{
    int modeChoice;
    int maxInkSlider, maxInkField;
    int maxBlackInkSlider, maxBlackInkField;
    int maxBlackSlider, maxBlackField;
    int customControl;
    int channelControl;
    int definitionText; // "Auto" / "Manual" of the channel definition
    int inkSplitText;   // "Auto" / "Manual" of the ink split
    int infoTexts[3];   // the black point's info text (4128 value 1)
    int echoes[3];      // texts that repeat maximum ink, maximum black ink, maximum black
};

// The ink controls of a black-generation tab: the device-link and printer tabs name them alike
// in their own id namespaces. The page adds the info texts and echoes it has.
#define BLACK_GEN_INK_IDS(ids, ...)                                                                          \
    InkControlIds                                                                                            \
    {                                                                                                        \
        ids::BlackPointChoice, ids::MaxInkSlider, ids::MaxInkField, ids::MaxBlackInkSlider,                  \
            ids::MaxBlackInkField, ids::MaxBlackSlider, ids::MaxBlackField, ids::CustomBlackPoint,           \
            ids::ChannelSelect, ids::DefinitionValue, ids::CombinableValue, __VA_ARGS__                      \
    }

class VDwxInkChannels
{
public:
    // The workflow's black point and ink limits go to its object and the ink-limit sliders'
    // range follows the channel count, both by the host.
    VDwxInkChannels(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow, const InkControlIds& ids);
    ~VDwxInkChannels();
    VDwxInkChannels(const VDwxInkChannels&) = delete;
    VDwxInkChannels& operator=(const VDwxInkChannels&) = delete;

    const InkControlIds& Ids() const { return ids; }
    // Whether UpdateBlackSettings serves the control.
    bool Serves(int controlId) const;

    // The library's messages; false when the message is none of these.
    bool HandleMessage(const VDCommMessage& message);
    // 4128 with a black point text: the mode it selected, -1 for the other values of 4128.
    int OnBlackPoint(const VDCommMessage& message);

    // The maximum black on the tab's pair and on the texts that repeat it, whoever set it.
    void ShowMaxBlack(int value);

    // Makes black point and ink limits consistent after the user changed the control and
    // sends them.
    void UpdateBlackSettings(int controlId);
    // Shows the channel settings dialog modally: flag bit 0 turns the automatic channel
    // definition off, bit 1 the automatic combination. Nothing without a channel control.
    void OpenChannelSettings(int flags, const VDString& helpKey);

    const std::vector<VDString>& GetChannelTexts() const { return channelTexts; }
    const VDString& GetBlackValuesText() const { return blackValuesText; }
    int GetBlackChannel() const { return blackChannel; }

    // The channel settings dialog being shown, of whichever tab; null when none is.
    static VDwxChannelSettingsDialog* ShownDialog();
    // Runs the action once the shown channel settings dialog has gone (after its caller's
    // handler returned); at once when none is shown.
    static void AfterDialog(std::function<void()> action);

    // A black point text read: its mode (0 Auto, 1 Balance-CMY, 2 Darkest, 3 Custom,
    // 4 Destination Profile), the channel values before the keyword and the maximum black:
    // for value 3 the value at the black channel, else the fourth (0 where there is none).
    struct BlackPoint
    {
        int mode = 0;
        std::vector<int> values;
        int maxBlack = 0;
        VDString valuesText; // the values, one blank between
    };
    static BlackPoint ReadBlackPoint(const VDString& text, int64_t value, int blackChannel);
    // The numbers of a blank-separated text (words that are no numbers are left out; numbers
    // beyond int are clamped).
    static std::vector<int> ReadNumbers(const VDString& text);

    // The most channel rows the library may describe.
    static const int kMaxChannelRows = 12;

private:
    VDwxCustomBlackPointControl* CustomControl() const;
    VDwxColorSelectControl* ChannelControl() const;
    void StoreBlackValues(const VDString& text, int64_t channel);
    void OnChannelRow(const VDCommMessage& message);
    void OnInkLimit(int slider, int field, int echo, const VDString& text);
    // The value of a slider or its field, clamped to the slider's range.
    int ReadLimit(int slider, int field, bool fromField) const;
    void ShowPair(int slider, int field, int value);
    VDString ValuesForBlack(int black) const;

    WorkflowPageHost& host;
    wxWindow& window;
    const WorkflowPageHost::Workflow workflow;
    const InkControlIds ids;
    std::vector<VDString> channelTexts;
    VDString blackValuesText;
    int blackChannel = 3;
    bool storedOnce = false;
    std::vector<VDString> shownRows;
};
