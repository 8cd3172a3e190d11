/*
 * Keeps the ink controls of one workflow in step with the library in both directions.
 * HandleMessage takes the library's profile messages, remembers the black values and channel rows
 * they bring, and updates a control mainly where its content differs. A change by the user goes
 * through UpdateBlackSettings, which reads the controls, makes ink limit, black ink and custom
 * values agree, shows what it corrected and sends the result through the host. The remembered
 * channel rows also fill the modal channel settings dialog. That dialog is shared by all instances
 * through two file-level variables, so one is open at a time and an action can wait for it to
 * close.
 */
#include "pages/VDwxInkChannels.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/slider.h>

#include "VDLanguage.h"
#include "VDMessageCodes.h"
#include "controls/ChannelSettingsList.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "dialogs/VDwxChannelSettingsDialog.h"
#include "layouts/VDwxTavik_wdr_MainIds.h"
#include "pages/VDwxPageBindings.h"

namespace
{
// The mode ReadBlackPoint gives for "Lock"; in it UpdateBlackSettings makes the channel values add
// up to the black ink.
const int kModeCustom = 3;
// Black point values of the library: 1 info text, 2 values and black channel, 4 values text.
const int64_t kInfoText = 1;
const int64_t kBlackValues = 2;
// With this value the maximum black is read at the stored black channel instead of at the fourth
// number.
const int64_t kBlackAtChannel = 3;
const int64_t kValuesText = 4;
// MsgProfileOptions carries a channel row only with this value; others are left to the caller.
const int64_t kChannelRow = 20;

// Set only while ShowModal runs, and shared by all instances.
VDwxChannelSettingsDialog* gShownDialog = nullptr;
std::function<void()> gAfterDialog;

bool IsNumberStart(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

VDString Join(const std::vector<int>& values)
{
    // Each refresh joins the black point's values again: one buffer, not a string a value.
    std::string text;
    // Room for the longest piece: a space, the eleven characters of -2147483648 and the closing
    // zero.
    char number[16];
    for (size_t i = 0; i < values.size(); ++i)
        text.append(number, size_t(std::snprintf(number, sizeof number, i ? " %d" : "%d", values[i])));
    return VDString(text.c_str(), int(text.size()));
}

VDString AutoOrManual(bool automatic)
{
    return automatic ? VDLanguage::Get()->GetText("Auto", "Auto")
                     : VDLanguage::Get()->GetText("Manual", "Manual");
}
} // namespace

VDwxInkChannels::VDwxInkChannels(WorkflowPageHost& host, WorkflowPageHost::Workflow workflow,
                                 const InkControlIds& ids)
    : host(host), window(host.PageWindow()), workflow(workflow), ids(ids)
{
}

VDwxInkChannels::~VDwxInkChannels() = default;

VDwxChannelSettingsDialog* VDwxInkChannels::ShownDialog()
{
    return gShownDialog;
}

// Runs the action at once when no dialog is open. Otherwise it waits, and only the last one given
// is kept: a second call replaces the first, and an empty action cancels it.
void VDwxInkChannels::AfterDialog(std::function<void()> action)
{
    if (gShownDialog)
        gAfterDialog = std::move(action);
    else if (action)
        action();
}

// Reads the words that start with a digit or a sign and skips the rest, so "10 x 20%" gives 10 and
// 20. A fraction is cut off ("1.9" gives 1), a lone sign counts as 0, and numbers beyond int are
// held at its ends.
std::vector<int> VDwxInkChannels::ReadNumbers(const VDString& text)
{
    std::vector<int> numbers;
    const char* p = text.c_str();
    while (*p)
    {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (!*p)
            break;
        const char* word = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            ++p;
        if (!IsNumberStart(*word))
            continue;
        const long long n = std::strtoll(word, nullptr, 10);
        numbers.push_back(int(std::clamp<long long>(n, INT_MIN, INT_MAX)));
    }
    return numbers;
}

// Splits a black point text into mode, channel values and maximum black. "0 0 0 95 Auto 300" gives
// mode 0, the values 0 0 0 95 and, unless the message value is 3, a maximum black of 95; what
// follows the keyword is not read as a channel value.
VDwxInkChannels::BlackPoint VDwxInkChannels::ReadBlackPoint(const VDString& text, int64_t value,
                                                            int blackChannel)
{
    BlackPoint point;
    int cut = -1;
    // Tested first because a text with "Lmin" may hold "Auto" or "BalanceCMY" too, which would
    // otherwise choose the mode. Those words then only mark where the values end.
    if (text.Find("Lmin") >= 0)
    {
        point.mode = 2;
        cut = std::max(text.Find("BalanceCMY"), text.Find("Auto"));
    }
    else
    {
        const struct
        {
            const char* keyword;
            int mode;
        } keywords[] = {{"Auto", 0}, {"BalanceCMY", 1}, {"Lock", 3}, {"Profile", 4}};
        // The first keyword of the table found anywhere in the text wins, not the one standing
        // first in the text.
        for (const auto& keyword : keywords)
        {
            const int at = text.Find(keyword.keyword);
            if (at >= 0)
            {
                point.mode = keyword.mode;
                cut = at;
                break;
            }
        }
    }
    // Without a keyword, or with it at the very start, the whole text is read; ReadNumbers skips
    // the keyword itself.
    point.values = ReadNumbers(cut > 0 ? text.Left(cut) : text);
    const int n = int(point.values.size());
    // A channel outside the values gives 0 rather than a read beyond them.
    if (value == kBlackAtChannel)
        point.maxBlack = blackChannel >= 0 && blackChannel < n ? point.values[size_t(blackChannel)] : 0;
    else
        point.maxBlack = n > 3 ? point.values[3] : 0;
    point.valuesText = Join(point.values);
    return point;
}

// An id of 0 means the page has no such control. The result is also null when the id belongs to a
// control of another type, so each caller tests it.
VDwxCustomBlackPointControl* VDwxInkChannels::CustomControl() const
{
    wxWindow* control = ids.customControl ? FindControlWindow(&window, ids.customControl, true) : nullptr;
    return dynamic_cast<VDwxCustomBlackPointControl*>(control);
}

VDwxColorSelectControl* VDwxInkChannels::ChannelControl() const
{
    wxWindow* control = ids.channelControl ? FindControlWindow(&window, ids.channelControl, true) : nullptr;
    return dynamic_cast<VDwxColorSelectControl*>(control);
}

bool VDwxInkChannels::Serves(int id) const
{
    const int served[] = {ids.modeChoice,        ids.maxInkSlider,     ids.maxInkField,
                          ids.maxBlackInkSlider, ids.maxBlackInkField, ids.maxBlackSlider,
                          ids.maxBlackField,     ids.customControl,    ids.channelControl};
    // Controls a page lacks have id 0 in the table, so 0 must be refused before the search or it
    // would match them.
    return id != 0 && std::find(std::begin(served), std::end(served), id) != std::end(served);
}

// Returns true when the message belongs to these controls. Options for anything but a channel row
// return false, so that other handlers can have them.
bool VDwxInkChannels::HandleMessage(const VDCommMessage& message)
{
    switch (message.Code)
    {
    case MsgProfileBlackPoint:
        OnBlackPoint(message);
        return true;
    case MsgProfileOptions:
        if (message.Value != kChannelRow)
            return false;
        OnChannelRow(message);
        return true;
    case MsgProfileMaxInk:
        OnInkLimit(ids.maxInkSlider, ids.maxInkField, ids.echoes[0], message.Text);
        return true;
    case MsgProfileMaxBlackInk:
        OnInkLimit(ids.maxBlackInkSlider, ids.maxBlackInkField, ids.echoes[1], message.Text);
        return true;
    case MsgProfileChannelData:
        if (message.Text == "Active")
        {
            if (VDwxCustomBlackPointControl* custom = CustomControl())
                custom->SetActiveMask(page_binding::ClampToInt(message.Value, INT32_MIN, INT32_MAX));
            host.SetWorkflowInkLimitRange(workflow, page_binding::ClampToInt(message.Value2, -1, 64));
            // The host is asked again about the Next button right after it got the new ink limit
            // range.
            ControlAccessor next(&window, MainIds::NextButton);
            host.EnablePageControl(MainIds::NextButton,
                                   host.CanEnableControl(MainIds::NextButton, next.IsEnabled()));
        }
        else if (message.Text == "AutoInkSplit")
            ControlAccessor(&window, ids.inkSplitText).SetString(AutoOrManual(message.Value == 1));
        return true;
    case MsgProfileChannelDefinition:
        // "Auto" changes only the shown word; the black values stored earlier stay.
        if (!message.Text.IsEmpty() && message.Text != "Auto")
            StoreBlackValues(message.Text, message.Value2);
        ControlAccessor(&window, ids.definitionText).SetString(AutoOrManual(message.Text == "Auto"));
        return true;
    default:
        return false;
    }
}

void VDwxInkChannels::StoreBlackValues(const VDString& text, int64_t channel)
{
    // A refresh repeats what the controls already have: laying them out again is the slow part.
    const int index = page_binding::ClampToInt(channel, -1, kMaxChannelRows);
    // The flag lets the very first call through even if its text and channel equal the initial
    // members; otherwise the controls would never get them.
    if (storedOnce && text == blackValuesText && index == blackChannel)
        return;
    storedOnce = true;
    blackValuesText = text;
    blackChannel = index;
    if (VDwxCustomBlackPointControl* custom = CustomControl())
        custom->SetChannelValues(text, blackChannel);
    if (VDwxColorSelectControl* channels = ChannelControl())
    {
        // The custom control gets the text as it came, this one only its numbers with single
        // spaces between them.
        channels->SetChannelStatesText(Join(ReadNumbers(text)));
        channels->GetChannelList().BlackChannel = blackChannel;
        channels->UpdateView();
    }
}

// Shows one black point message and returns its mode, or -1 for the kinds that carry none. Value 3
// relies on the black channel stored before, by value 2 or by a channel definition.
int VDwxInkChannels::OnBlackPoint(const VDCommMessage& message)
{
    if (message.Value == kInfoText)
    {
        for (int id : ids.infoTexts)
            if (id)
                ControlAccessor(&window, id).SetString(message.Text);
        return -1;
    }
    VDwxCustomBlackPointControl* custom = CustomControl();
    if (message.Value == kBlackValues)
    {
        StoreBlackValues(message.Text, message.Value2);
        return -1;
    }
    if (message.Value == kValuesText)
    {
        if (custom)
            custom->SetChannels(message.Text, blackValuesText.IsEmpty());
        return -1;
    }
    const BlackPoint point = ReadBlackPoint(message.Text, message.Value, blackChannel);
    ControlAccessor mode(&window, ids.modeChoice);
    // A page may offer fewer modes than the library knows: with four entries, mode 4 leaves the
    // choice as it is.
    if (mode.GetInt() != point.mode && point.mode < mode.GetCount())
        mode.SetInt(point.mode);
    ShowMaxBlack(point.maxBlack);
    VDwxColorSelectControl* channels = ChannelControl();
    // Compared first, so that an unchanged refresh does not redraw the control.
    if (channels && channels->GetChannelsText() != point.valuesText)
    {
        channels->SetChannelStatesText(point.valuesText);
        channels->UpdateView();
    }
    if (custom)
    {
        const bool refill = custom->GetText() != point.valuesText;
        if (refill)
            custom->SetChannels(point.valuesText, blackValuesText.IsEmpty());
        // The mode is set after the channels, and again after each refill even when it is the
        // same.
        if (refill || custom->GetMode() != point.mode)
            custom->SetMode(point.mode);
    }
    return point.mode;
}

void VDwxInkChannels::OnChannelRow(const VDCommMessage& message)
{
    // The row must extend the list or replace one of its rows: a row beyond it, or beyond the
    // most channels, is refused before any control changes.
    const int64_t row = message.Value2;
    const int64_t count = row == 0 ? 0 : int64_t(channelTexts.size());
    if (row < 0 || row > count || row >= kMaxChannelRows)
        return;
    // The controls keep what they show when row 0 starts the list again.
    const bool unchanged = row < int64_t(shownRows.size()) && shownRows[size_t(row)] == message.Text;
    if (!unchanged)
    {
        // Never shrinks: rows of a longer earlier list stay remembered while a new list is being
        // built from row 0.
        shownRows.resize(std::max(shownRows.size(), size_t(row + 1)));
        shownRows[size_t(row)] = message.Text;
    }
    VDwxCustomBlackPointControl* custom = unchanged ? nullptr : CustomControl();
    VDwxColorSelectControl* channels = unchanged ? nullptr : ChannelControl();
    if (custom)
        custom->SetChannelRow(int(row), message.Text);
    if (channels)
    {
        channels->SetChannelRow(int(row), message.Text);
        channels->UpdateView();
    }
    // The list starts over even when the controls were left alone, because OpenChannelSettings
    // counts its channels by it.
    if (row == 0)
        channelTexts.clear();
    channelTexts.insert(channelTexts.begin() + row, message.Text);
}

void VDwxInkChannels::OnInkLimit(int slider, int field, int echo, const VDString& text)
{
    const double number = text.ToDouble();
    // Limited as a double first, since converting one beyond int64_t is undefined in C++. The
    // fraction is dropped: 299.9 becomes 299.
    const int n = page_binding::ClampToInt(int64_t(std::clamp(number, -1e12, 1e12)), INT_MIN, INT_MAX);
    ShowPair(slider, field, n);
    if (echo)
        ControlAccessor(&window, echo).SetString(VDString::Format("%d", n));
}

// A slider of 0 leaves the slider alone and puts the value into the field as it is.
void VDwxInkChannels::ShowPair(int slider, int field, int value)
{
    // The field shows what the slider took, so that the two never disagree.
    const int shown = slider ? page_binding::ShownNumber(&window, slider, value) : value;
    if (field)
        page_binding::ShowNumber(&window, field, shown);
}

void VDwxInkChannels::ShowMaxBlack(int value)
{
    const int shown = page_binding::ShownNumber(&window, ids.maxBlackSlider, value);
    page_binding::ShowNumber(&window, ids.maxBlackField, shown);
    // The summary repeats what the tab shows, not the last black point text.
    if (ids.echoes[2])
        ControlAccessor(&window, ids.echoes[2]).SetString(VDString::Format("%d", shown));
}

// Reads the limit from whichever of the two controls the user changed and holds it within the
// slider's range: with a slider from 0 to 400, a typed 450 counts as 400. Without a slider the
// value is returned as read.
int VDwxInkChannels::ReadLimit(int slider, int field, bool fromField) const
{
    const int value = ControlAccessor(&window, fromField ? field : slider).GetInt();
    if (auto* control = dynamic_cast<wxSlider*>(FindControlWindow(&window, slider, true)))
        return std::clamp(value, control->GetMin(), control->GetMax());
    return value;
}

VDString VDwxInkChannels::ValuesForBlack(int black) const
{
    const VDwxCustomBlackPointControl* custom = CustomControl();
    return custom ? custom->GetValuesText(black) : VDString();
}

// Turns one change by the user into a consistent set of limits. The changed control's id decides
// which value leads and which ones follow; corrected values are shown before everything is sent to
// the host.
void VDwxInkChannels::UpdateBlackSettings(int id)
{
    if (!Serves(id))
        return;
    VDwxCustomBlackPointControl* custom = CustomControl();
    const VDwxColorSelectControl* channels = ChannelControl();

    // 1-2: the values, from the control that changed where it is one of a pair. A field may
    // hold what its slider cannot show: it counts as the slider's nearest value.
    const bool blackInkShown = ControlAccessor(&window, ids.maxBlackInkSlider).IsEffectivelyEnabled();
    const int mode = ControlAccessor(&window, ids.modeChoice).GetInt();
    int ink = ReadLimit(ids.maxInkSlider, ids.maxInkField, id == ids.maxInkField);
    // While the black ink slider is disabled the black ink has no value of its own and takes the
    // ink limit.
    int black = blackInkShown
                    ? ReadLimit(ids.maxBlackInkSlider, ids.maxBlackInkField, id == ids.maxBlackInkField)
                    : ink;
    const int kmax = ReadLimit(ids.maxBlackSlider, ids.maxBlackField, id == ids.maxBlackField);
    // Without a channel control the fourth channel counts as black; -1 means there is no black
    // channel, and the branch for the maximum black then changes no value.
    const int k = channels ? channels->GetChannelList().BlackChannel : 3;

    // 3: the custom values as they stand.
    VDString text = custom ? custom->GetText() : VDString();
    const int c = int(ReadNumbers(text).size());

    // 4: what the control changed.
    const bool inkChanged = id == ids.maxInkSlider || id == ids.maxInkField;
    const bool blackInkChanged = id == ids.maxBlackInkSlider || id == ids.maxBlackInkField;
    if (id == ids.modeChoice)
    {
        if (custom)
        {
            // The mode must be set before the values are asked for, so that they are those of the
            // new mode.
            custom->SetMode(mode);
            text = ValuesForBlack(black);
        }
    }
    else if (inkChanged || blackInkChanged)
    {
        // The limit the user changed wins; the other follows it down (ink) or up (black ink),
        // and without four custom values the two are one.
        const int value = inkChanged ? ink : black;
        const int slider = inkChanged ? ids.maxInkSlider : ids.maxBlackInkSlider;
        const int field = inkChanged ? ids.maxInkField : ids.maxBlackInkField;
        // With black ink at 320, lowering the ink to 300 brings the black ink to 300. With ink at
        // 300, raising the black ink to 350 brings the ink to 350.
        if (ink < black || c < 4)
        {
            ShowPair(inkChanged ? ids.maxBlackInkSlider : ids.maxInkSlider,
                     inkChanged ? ids.maxBlackInkField : ids.maxInkField, value);
            ink = black = value;
        }
        // A typed value moves its slider along; a moved slider only updates its field and is not
        // set again.
        ShowPair(id == field ? slider : 0, field, value);
        text = ValuesForBlack(black);
    }
    else if (id == ids.maxBlackSlider || id == ids.maxBlackField)
    {
        ShowPair(0, ids.maxBlackField, kmax);
        if (ids.echoes[2])
            ControlAccessor(&window, ids.echoes[2]).SetString(VDString::Format("%d", kmax));
        if (custom && k >= 0)
        {
            custom->SetChannelValue(k, kmax);
            text = ValuesForBlack(black);
        }
    }
    else if (custom)
        text = ValuesForBlack(black);

    // 5: the black ink lies between one and c channels full. Without custom values there is
    // no upper bound to keep; a clamped value is shown, so that shown and sent agree.
    if (c > 0)
    {
        // With four values the range is 100 to 400, so a black ink of 50 becomes 100.
        const int clamped = std::clamp(black, 100, 100 * c);
        if (clamped != black)
        {
            black = clamped;
            ShowPair(ids.maxBlackInkSlider, ids.maxBlackInkField, black);
        }
    }

    // 6: custom values must add up to the black ink.
    if (mode == kModeCustom && id != ids.modeChoice && id != ids.channelControl)
    {
        std::vector<int> v = ReadNumbers(text);
        long long s = 0;
        for (int x : v)
            s += x;
        // Only a changed limit spreads the difference over the first three channels. After other
        // changes the values stand and the black ink follows their sum below.
        if (s != black && (inkChanged || blackInkChanged) && v.size() >= 3)
        {
            // Three rounds share out what is left by 3, 2 and 1, because whole-number division and
            // full channels leave a rest. From 60 60 60 70 to 300, round one adds 16 each (sum
            // 298), round two adds 1 to two channels, and 77 77 76 70 results.
            for (int d = 3; d >= 1; --d)
            {
                const long long step = (black - s) / d;
                for (int j = 0; j < 3 && s != black; ++j)
                {
                    // The starting channel depends on the black ink, so the odd units do not fall
                    // to the same channel at each limit: 300 starts at channel 0, 301 at channel
                    // 1.
                    const int i = int(((j + black) % 3 + 3) % 3);
                    if (custom && !custom->IsChannelChecked(i))
                        continue;
                    // Keeps the channel between 0 and 100; what does not fit is left for the next
                    // channel or round.
                    const long long add = std::clamp<long long>(step, -v[size_t(i)], 100 - v[size_t(i)]);
                    v[size_t(i)] += int(add);
                    s += add;
                }
            }
            if (custom)
            {
                // The control takes the new values first, since the text to send is read back from
                // it.
                for (int i = 0; i < 3; ++i)
                    custom->SetChannelValue(i, v[size_t(i)]);
                text = ValuesForBlack(black);
            }
        }
        if (s != black)
        {
            // The values could not reach the black ink, or were not meant to, so the limit gives
            // way. Values of 100 100 100 20 against a black ink of 350 bring it to 320; a sum
            // above 400 counts as 400.
            const int limit = int(std::min<long long>(s, 400));
            if (limit != black)
            {
                ShowPair(ids.maxBlackInkSlider, ids.maxBlackInkField, limit);
                black = limit;
            }
            // The ink limit may not lie below the black ink, so it is raised with it: values
            // adding up to 300 lift an ink limit of 270 to 300.
            if (ink < limit)
            {
                ShowPair(ids.maxInkSlider, ids.maxInkField, limit);
                ink = limit;
            }
        }
    }

    // 7
    host.SendWorkflowInkLimits(workflow, text, ink, black, id == ids.modeChoice);
}

// Shows the channel settings and returns once the dialog is closed. It does nothing without a
// channel control or while another such dialog is open.
void VDwxInkChannels::OpenChannelSettings(int flags, const VDString& helpKey)
{
    VDwxColorSelectControl* channels = ChannelControl();
    if (!channels || gShownDialog)
        return;
    const int n = int(channelTexts.size());
    // The qualified call takes the control's id as a communication object, not its window id.
    auto* dialog = new VDwxChannelSettingsDialog(&window, channels->VDCommObject::GetId(), n);
    dialog->SetHelpKey(helpKey);
    // Fewer than four channels switch both automatic settings off, whatever the caller passed.
    if (n < 4)
        flags |= 3;
    const std::vector<int> values = ReadNumbers(channels->GetChannelsText());
    // A channel without a number in the control's text starts at 0.
    for (int i = 0; i < n; ++i)
        dialog->SetChannel(i, channelTexts[size_t(i)], i < int(values.size()) ? values[size_t(i)] : 0);
    if (flags & 1)
        dialog->SetAutoDefinition(false);
    if (flags & 2)
        dialog->SetAutoCombination(false);
    // Set before ShowModal, whose own event loop keeps handling events: code run from it finds the
    // dialog through ShownDialog and can queue work with AfterDialog.
    gShownDialog = dialog;
    dialog->ShowModal();
    gShownDialog = nullptr;
    dialog->Destroy();
    // What waited for the dialog runs once the handler that opened it has returned.
    if (gAfterDialog)
    {
        window.CallAfter(std::move(gAfterDialog));
        // A moved-from std::function has no defined content, so it is emptied here; otherwise a
        // later dialog might run the old action again.
        gAfterDialog = nullptr;
    }
}
