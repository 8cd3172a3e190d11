// A refresh of the device-link object in which every control of the link settings page changes:
// the library's messages, broadcast to the real main window, alternate between two sets of
// values (selections, check boxes, slider and field pairs, labels, enabled and shown states, the
// ink channels and black point). Against a hand-written page: the same page's controls in a
// plain frame, their pointers found once, set straight to what the program shows for the same
// set and laid out once (the page and each of its tabs: a notebook lays out no tab whose size
// stays). Goal: at most 2x; BM_ProgramAgainstHandWritten gives the ratio of the two in turns.
//
// Before timing, both pages are checked: each set must change the same controls in both, to the
// same states ("changed" counts them, out of "controls"; "mismatches" must be 0). BENCH_CHECK=1
// lists what differs and what stays; BENCH_PER_MESSAGE=1 prints each message's share of a refresh
// and the hand-written page's parts. BENCH_SHOWN=1 shows both windows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BenchMainWindow.h"

#include "VDCommObject.h"
#include "VDMessageCodes.h"
#include "controls/ControlAccessor.h"
#include "controls/VDwxColorSelectControl.h"
#include "controls/VDwxComboBox.h"
#include "controls/VDwxCustomBlackPointControl.h"
#include "controls/VDwxFilteredComboBox.h"
#include "layouts/VDwxTavik_wdr.h"
#include "layouts/VDwxTavik_wdr_DLIds.h"
#include "layouts/VDwxTavik_wdr_DLModeIds.h"
#include "mainwindow/VDwxTavik3Dlg.h"

namespace
{
const int64_t kObject = (int64_t(1) << 32) + 5;
const int kSettingsPage = 2;

namespace E = DLExceptionsIds;
namespace B = DLBlackGenIds;

class BenchWindow : public VDwxTavik3Dlg
{
public:
    BenchWindow() : VDwxTavik3Dlg(nullptr, 0, "Tavik", true) {}
    void SetObject(Workflow workflow, int64_t id) { workflowObjects[workflow] = id; }
};

BenchWindow* gWindow = nullptr;

// ---- The two sets of values -------------------------------------------------------------------

struct ValueSet
{
    int64_t configuration;
    const char* channelRows[4];
    int64_t activeChannels;
    int64_t autoInkSplit;
    int64_t definitionAuto;
    const char* name;
    int64_t renderingMode, intent1, intent2;
    const char* merge;
    int64_t advanced, advancedItem, grayBalance;
    int64_t exceptions, range, highlights, highlightsItem;
    int64_t blackMode;
    const char* blackMethod;
    int64_t gcrEnabled, blackStart, blackWidth, inkSaving, controlRange, compensateTac, morvex;
    const char* g7;
    int64_t avoidDotOnDot;
    const char* blackValues;
    const char* blackPoint;
    int64_t maxBlackEnabled;
    const char* blackPointNote;
    const char* maxInk;
    const char* maxBlackInk;
    int64_t multiColor, additionalProfile;
    const char* patchesLabel;
    bool available; // every availability of the refresh
};

// Every exception box on: each bit of its own, the groups' "all" bits and "any exception".
const int64_t kAllExceptions = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 7) |
                               (1 << 8) | (1 << 9) | (1 << 10) | (1 << 12) | (1 << 14) | (1 << 16) |
                               (1 << 18) | (1 << 19) | (1 << 26) | (1 << 27) | (1 << 30);

const ValueSet kSets[2] = {
    {1,
     {"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"},
     0xf,
     1,
     1,
     "New Device Link",
     0,
     0,
     1,
     "50",
     0,
     0,
     0,
     (1 << 28) | (1 << 29) | (1 << 19),
     10,
     0,
     0,
     6,
     "GCR2",
     1,
     20,
     80,
     0,
     100,
     0,
     0,
     "",
     0,
     "0 0 0 100",
     "0 0 0 95 Auto",
     1,
     "Black point from the profile",
     "300",
     "300",
     0,
     0,
     "Exceptions: 12 patches",
     true},
    {2,
     {"0 140 200\tLight Cyan", "210 20 140\tLight Magenta", "250 220 10\tGold", "60 60 60\tGray"},
     0x7,
     0,
     0,
     "Second Link",
     1,
     1,
     2,
     "70",
     10,
     1,
     5,
     kAllExceptions,
     20,
     3,
     1,
     13,
     "1.200000",
     0,
     30,
     70,
     40,
     -1,
     1,
     1,
     "G7",
     1,
     "0 0 0 90",
     "10 10 10 80 BalanceCMY",
     0,
     "Black point balanced over C, M and Y",
     "280",
     "260",
     1,
     1,
     "Exceptions: 14 patches, more to come",
     false},
};

std::vector<VDCommMessage> Refresh(const ValueSet& v)
{
    std::vector<VDCommMessage> m;
    auto add = [&](int32_t code, int64_t value, const char* text = "", int64_t value2 = 0)
    { m.push_back(VDCommMessage(code, kObject, value, text, value2)); };
    AppendConfigurationList(m, kObject, v.configuration);
    for (int row = 0; row < 4; ++row)
        add(MsgProfileOptions, 20, v.channelRows[row], row);
    add(MsgProfileChannelData, v.activeChannels, "Active", 4);
    add(MsgProfileChannelData, 0, "InkSplit");
    add(MsgProfileChannelData, v.autoInkSplit, "AutoInkSplit");
    add(MsgProfileChannelDefinition, v.definitionAuto, v.definitionAuto ? "Auto" : "", 3);
    add(MsgProfileResultName, 0, v.name);
    add(MsgDeviceLinkRenderingMode, v.renderingMode);
    add(MsgDeviceLinkIntent, v.intent1);
    add(MsgDeviceLinkMergeIntent, v.intent2, v.merge);
    add(MsgProfileAdvancedRendering, v.advanced, "", v.advancedItem);
    add(MsgProfileGrayBalance, v.grayBalance);
    add(MsgDeviceLinkExceptionMask, v.exceptions);
    add(MsgDeviceLinkPatchData, 0, v.patchesLabel, 2);
    add(MsgDeviceLinkExceptionRange, v.range);
    add(MsgProfileFirstPrintedTone, v.highlights, "", v.highlightsItem);
    add(MsgDeviceLinkBlackGeneration, v.blackMode);
    add(MsgProfileBlackGeneration, 0, v.blackMethod, v.gcrEnabled);
    add(MsgProfileBlackStart, v.blackStart);
    add(MsgProfileBlackWidth, v.blackWidth);
    add(MsgDeviceLinkInkSaving, v.inkSaving);
    add(MsgDeviceLinkBlackRange, v.controlRange);
    add(MsgDeviceLinkCompensateTotalInk, v.compensateTac);
    add(MsgDeviceLinkSharedConfiguration, v.morvex);
    add(MsgDeviceLinkG7Correction, 0, v.g7);
    add(MsgProfileOptions, 7, "", v.avoidDotOnDot);
    add(MsgProfileMultiColorMode, v.multiColor, "");
    add(MsgDeviceLinkCorrectionProfile, v.additionalProfile, "");
    add(MsgProfileBlackPoint, 2, v.blackValues, 3);
    add(MsgProfileBlackPoint, 0, v.blackPoint, v.maxBlackEnabled);
    add(MsgProfileBlackPoint, 1, v.blackPointNote);
    add(MsgProfileMaxInk, 0, v.maxInk);
    add(MsgProfileMaxBlackInk, 0, v.maxBlackInk);
    const char* on = v.available ? "1" : "0";
    const struct
    {
        int32_t code;
        int64_t sub;
        const char* state;
    } states[] = {{MsgDeviceLinkBlackGeneration, 2, on},
                  {MsgProfileOptions, 7, on},
                  {MsgDeviceLinkRenderingMode, 0, on},
                  {MsgDeviceLinkIntent, 0, on},
                  {MsgDeviceLinkMergeIntent, 0, on},
                  {MsgProfileAdvancedRendering, 0, on},
                  {MsgProfileGrayBalance, 0, on},
                  {MsgDeviceLinkExceptionRange, 0, on},
                  {MsgProfileBlackStart, 0, on},
                  {MsgProfileBlackWidth, 0, on},
                  {MsgDeviceLinkInkSaving, 0, on},
                  {MsgDeviceLinkBlackRange, 0, on},
                  {MsgDeviceLinkCompensateTotalInk, 0, on},
                  {MsgDeviceLinkSharedConfiguration, 0, on},
                  {MsgProfileMaxBlackInk, 0, on},
                  {MsgDeviceLinkExceptionMask, 0, v.available ? "1341474775" : "0"},
                  {MsgProfileConfigurations, 2, v.available ? "0" : "1"},
                  {MsgProfileConfigurations, 3, v.available ? "0" : "1"},
                  {MsgCalculateSave, 0, on},
                  {MsgProfileConfigurations, -2, "1"}};
    for (const auto& s : states)
        add(MsgCommandState, s.code, s.state, s.sub);
    return m;
}

const std::vector<VDCommMessage>& Answer(int set)
{
    static const std::vector<VDCommMessage> answers[2] = {Refresh(kSets[0]), Refresh(kSets[1])};
    return answers[set];
}

// What the lists offer, the same for both sets: the library sends it once.
void FillLists()
{
    const char* multiColor[] = {"CMYK", "CMYK + Red", "CMYK + Green"};
    for (int i = 0; i < 3; ++i)
        VDCommBroadcast(VDCommMessage(MsgProfileMultiColorMode, kObject, i, multiColor[i], 0));
    VDCommBroadcast(
        VDCommMessage(MsgDeviceLinkCorrectionProfile, kObject, -5, "None\nCorrection A\nCorrection B", 0));
}

void SendRefresh(int set)
{
    for (const VDCommMessage& message : Answer(set))
        VDCommBroadcast(message);
    // What the pages put off to the end of the batch (their layout) is part of the refresh.
    wxTheApp->ProcessPendingEvents();
}

// ---- What a page shows ------------------------------------------------------------------------

struct Shown
{
    wxString kind;
    int number = 0;
    wxString text;
    bool enabled = true;
    bool shown = true;
    bool operator==(const Shown& o) const
    {
        return kind == o.kind && number == o.number && text == o.text && enabled == o.enabled &&
               shown == o.shown;
    }
};

// Every control of the page by id (the layout's ids; windows made inside a control have none).
std::map<int, wxWindow*> Controls(wxWindow* page)
{
    std::map<int, wxWindow*> controls;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (child->GetId() > 0 && !controls.count(child->GetId()))
                controls[child->GetId()] = child;
            walk(child);
        }
    };
    walk(page);
    return controls;
}

Shown Read(wxWindow* window)
{
    Shown s;
    s.kind = window->GetClassInfo()->GetClassName();
    s.enabled = window->IsThisEnabled();
    s.shown = window->IsShown();
    if (auto* custom = dynamic_cast<VDwxCustomBlackPointControl*>(window))
    {
        s.number = custom->GetMode();
        s.text = wxString::FromUTF8(custom->GetText().c_str());
        return s;
    }
    if (auto* select = dynamic_cast<VDwxColorSelectControl*>(window))
    {
        s.number = select->GetChannelCount();
        s.text = wxString::FromUTF8(select->GetValuesText().c_str());
        for (int i = 0; i < select->GetChannelCount(); ++i)
            if (wxWindow* button = select->GetButton(i))
                s.text += button->GetToolTipText();
        return s;
    }
    ControlAccessor control(window);
    s.number = control.GetInt();
    s.text = wxString::FromUTF8(control.GetString().c_str());
    return s;
}

std::map<int, Shown> Snapshot(wxWindow* page)
{
    std::map<int, Shown> shown;
    for (const auto& [id, window] : Controls(page))
        shown[id] = Read(window);
    return shown;
}

// ---- The hand-written page --------------------------------------------------------------------

// The same controls, built from the same layout into a plain frame. What each control shows for
// each set is read from the program once; Apply sets it through the control's own class.
class HandWrittenPage
{
public:
    void Build(const wxSize& size)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Reference");
        page = new wxPanel(frame);
        TavikDLCustomModeDialogFunc(page, false, true);
        page->SetSize(size);
        page->Layout();
        if (auto* tabs = dynamic_cast<wxBookCtrlBase*>(page->FindWindow(DLModeIds::Notebook)))
            for (size_t i = 0; i < tabs->GetPageCount(); ++i)
                panels.push_back(tabs->GetPage(i));
        channels = dynamic_cast<VDwxColorSelectControl*>(page->FindWindow(B::ChannelSelect));
        blackPoint = dynamic_cast<VDwxCustomBlackPointControl*>(page->FindWindow(B::CustomBlackPoint));
    }

    // The lists get the program's items; the controls the program's sets change are noted,
    // with what each shows for each set.
    void Learn(wxWindow* programPage, const std::map<int, Shown> (&shown)[2])
    {
        const std::map<int, wxWindow*> controls = Controls(page);
        for (const auto& [id, window] : Controls(programPage))
        {
            ControlAccessor from(window);
            auto found = controls.find(id);
            const bool list = from.Choice || from.ComboBox || from.ChoiceControl || from.FilteredCombo ||
                              from.OwnerDrawnCombo;
            if (found == controls.end() || !list)
                continue;
            ControlAccessor to(found->second);
            to.ClearValue();
            for (int i = 0; i < from.GetCount(); ++i)
                to.InsertItem(i, from.GetItemString(i));
        }
        for (const auto& [id, first] : shown[0])
        {
            const Shown& second = shown[1].at(id);
            auto found = controls.find(id);
            if (first == second || found == controls.end() || found->second == channels ||
                found->second == blackPoint)
                continue;
            Entry entry;
            entry.window = found->second;
            entry.target[0] = first;
            entry.target[1] = second;
            entry.value = first.number != second.number || first.text != second.text;
            entry.enable = first.enabled != second.enabled;
            entry.show = first.shown != second.shown;
            entry.check = dynamic_cast<wxCheckBox*>(entry.window);
            entry.radio = dynamic_cast<wxRadioButton*>(entry.window);
            entry.slider = dynamic_cast<wxSlider*>(entry.window);
            entry.spin = dynamic_cast<wxSpinCtrl*>(entry.window);
            entry.field = dynamic_cast<wxTextCtrl*>(entry.window);
            entry.label = dynamic_cast<wxStaticText*>(entry.window);
            entry.choice = dynamic_cast<wxChoice*>(entry.window);
            entry.combo = dynamic_cast<VDwxComboBox*>(entry.window);
            entries.push_back(entry);
        }
    }

    // Time spent in Apply's parts: the controls, the ink controls, the layout (microseconds).
    double parts[3] = {};
    bool timeParts = false;

    void Apply(int set)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const ValueSet& v = kSets[set];
        for (const Entry& e : entries)
        {
            const Shown& t = e.target[set];
            if (e.value)
            {
                if (e.check)
                    e.check->SetValue(t.number != 0);
                else if (e.radio)
                    e.radio->SetValue(t.number != 0);
                else if (e.slider)
                    e.slider->SetValue(t.number);
                else if (e.spin)
                    e.spin->SetValue(t.number);
                else if (e.field)
                    e.field->ChangeValue(t.text);
                else if (e.label)
                    e.label->SetLabel(t.text);
                else if (e.choice)
                    e.choice->SetSelection(t.number);
                else if (e.combo)
                    e.combo->SetSelection(t.number);
            }
            if (e.enable)
                e.window->Enable(t.enabled);
            if (e.show)
                e.window->Show(t.shown);
        }
        const Clock::time_point controlsDone = Clock::now();
        // The ink channels and the black point, through their own members.
        if (channels)
        {
            for (int row = 0; row < 4; ++row)
                channels->SetChannel(row, v.channelRows[row]);
            channels->GetChannelList().BlackChannel = 3;
            channels->SetValuesText(readValues(v.blackPoint));
            channels->UpdateView();
        }
        if (blackPoint)
        {
            for (int row = 0; row < 4; ++row)
                blackPoint->SetChannelRow(row, v.channelRows[row]);
            blackPoint->SetInkOrder(v.blackValues, 3);
            blackPoint->SetActiveMask(int32_t(v.activeChannels));
            blackPoint->SetChannels(readValues(v.blackPoint), false);
            blackPoint->SetMode(set == 0 ? 0 : 1);
        }
        const Clock::time_point inkDone = Clock::now();
        // The page once; its tabs too, which a notebook does not lay out when their size stays.
        page->Layout();
        for (wxWindow* panel : panels)
            panel->Layout();
        if (timeParts)
        {
            const Clock::time_point end = Clock::now();
            parts[0] += std::chrono::duration<double, std::micro>(controlsDone - start).count();
            parts[1] += std::chrono::duration<double, std::micro>(inkDone - controlsDone).count();
            parts[2] += std::chrono::duration<double, std::micro>(end - inkDone).count();
        }
    }

    wxWindow* Page() const { return page; }
    size_t Count() const { return entries.size(); }
    void Destroy() { frame->Destroy(); }

private:
    struct Entry
    {
        wxWindow* window = nullptr;
        Shown target[2];
        bool value = false, enable = false, show = false;
        wxCheckBox* check = nullptr;
        wxRadioButton* radio = nullptr;
        wxSlider* slider = nullptr;
        wxSpinCtrl* spin = nullptr;
        wxTextCtrl* field = nullptr;
        wxStaticText* label = nullptr;
        wxChoice* choice = nullptr;
        VDwxComboBox* combo = nullptr;
    };

    // The numbers of a black point text, before its keyword.
    static VDString readValues(const char* text)
    {
        const char* end = text;
        while (*end == ' ' || (*end >= '0' && *end <= '9'))
            ++end;
        while (end > text && end[-1] == ' ')
            --end;
        return VDString(text, int(end - text));
    }

    wxFrame* frame = nullptr;
    wxWindow* page = nullptr;
    std::vector<wxWindow*> panels;
    VDwxColorSelectControl* channels = nullptr;
    VDwxCustomBlackPointControl* blackPoint = nullptr;
    std::vector<Entry> entries;
};

HandWrittenPage gReference;
wxWindow* gPage = nullptr;
size_t gControls = 0, gChanged = 0, gMismatches = 0;

// The controls the sets change in the program, and where the hand-written page shows otherwise.
void Check(const std::map<int, Shown> (&program)[2], bool list)
{
    gControls = program[0].size();
    std::map<int, Shown> reference[2];
    for (int set = 0; set < 2; ++set)
    {
        gReference.Apply(set);
        wxTheApp->ProcessPendingEvents();
        reference[set] = Snapshot(gReference.Page());
    }
    for (const auto& [id, first] : program[0])
    {
        const Shown& second = program[1].at(id);
        const bool changed = !(first == second);
        gChanged += changed ? 1 : 0;
        if (list && !changed)
            std::printf("unchanged %d %s\n", id, first.kind.utf8_str().data());
        auto refFirst = reference[0].find(id);
        auto refSecond = reference[1].find(id);
        if (refFirst == reference[0].end() || refSecond == reference[1].end())
        {
            ++gMismatches;
            continue;
        }
        const bool refChanged = !(refFirst->second == refSecond->second);
        // Where the set changes the control, the two pages must agree on what changes.
        bool same = changed == refChanged;
        for (int set = 0; set < 2 && same && changed; ++set)
        {
            const Shown& p = program[set].at(id);
            const Shown& r = set == 0 ? refFirst->second : refSecond->second;
            same = (first.number == second.number || p.number == r.number) &&
                   (first.text == second.text || p.text == r.text) &&
                   (first.enabled == second.enabled || p.enabled == r.enabled) &&
                   (first.shown == second.shown || p.shown == r.shown);
        }
        if (same)
            continue;
        ++gMismatches;
        if (list)
            for (int set = 0; set < 2; ++set)
            {
                const Shown& p = program[set].at(id);
                const Shown& r = set == 0 ? refFirst->second : refSecond->second;
                std::printf("set %d id %d %s: program %d '%s' %d %d, reference %d '%s' %d %d\n", set, id,
                            p.kind.utf8_str().data(), p.number, p.text.utf8_str().data(), p.enabled, p.shown,
                            r.number, r.text.utf8_str().data(), r.enabled, r.shown);
            }
    }
}

void Counters(benchmark::State& state)
{
    state.counters["controls"] = double(gControls);
    state.counters["changed"] = double(gChanged);
    state.counters["mismatches"] = double(gMismatches);
    // A refresh that changed no control, or a reference that shows other states, times another job.
    bench_work::Check(state, gChanged > 0 && gMismatches == 0,
                      "the refresh changed no control, or the hand-written page disagrees");
}

void BM_ChangeEveryControl(benchmark::State& state)
{
    int set = 0;
    for (auto _ : state)
    {
        set = 1 - set;
        SendRefresh(set);
    }
    // Both sets, once each, when the count was odd: the next run starts from the same values.
    if (set == 1)
        SendRefresh(0);
    Counters(state);
    state.counters["messages"] = double(Answer(0).size());
}
BENCHMARK(BM_ChangeEveryControl);

void BM_HandWrittenPage(benchmark::State& state)
{
    int set = 0;
    for (auto _ : state)
    {
        set = 1 - set;
        gReference.Apply(set);
        wxTheApp->ProcessPendingEvents();
    }
    if (set == 1)
        gReference.Apply(0);
    Counters(state);
    state.counters["set_by_hand"] = double(gReference.Count());
}
BENCHMARK(BM_HandWrittenPage);

// The two in turns, each refresh against the hand-written page's with the same set: a machine
// whose load changes between two benchmarks shifts both sides alike. "ratio" is the median of
// the pairs' ratios.
void BM_ProgramAgainstHandWritten(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double program = 0, reference = 0;
    int set = 0;
    for (auto _ : state)
    {
        set = 1 - set;
        const Clock::time_point start = Clock::now();
        SendRefresh(set);
        const Clock::time_point between = Clock::now();
        gReference.Apply(set);
        wxTheApp->ProcessPendingEvents();
        const Clock::time_point end = Clock::now();
        const double p = std::chrono::duration<double, std::micro>(between - start).count();
        const double r = std::chrono::duration<double, std::micro>(end - between).count();
        program += p;
        reference += r;
        ratios.push_back(p / r);
    }
    if (set == 1)
    {
        SendRefresh(0);
        gReference.Apply(0);
    }
    std::sort(ratios.begin(), ratios.end());
    Counters(state);
    const double n = double(ratios.size());
    state.counters["program_us"] = program / n;
    state.counters["reference_us"] = reference / n;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_ProgramAgainstHandWritten);
} // namespace

int main(int argc, char** argv)
{
    bench_toolkit::KeepOutputWhereCallerSaid(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!StartMainWindowToolkit(argc, argv, "bench_device_link_change_all"))
        return 1;
    // The reference first: building a page publishes its sizers for the page texts, which must
    // end up with the program's page.
    gReference.Build(wxSize(1200, 800));
    gWindow = new BenchWindow;
    gWindow->SetObject(VDwxTavik3Dlg::DeviceLink, kObject);
    gWindow->ShowPage(kSettingsPage, 0);
    auto* notebook = gWindow->FindWindow(DLModeIds::Notebook);
    gPage = notebook ? notebook->GetParent() : nullptr;
    if (!gPage)
    {
        std::fprintf(stderr, "bench_device_link_change_all: the settings page was not built\n");
        return 1;
    }
    gReference.Page()->SetSize(gPage->GetSize());
    if (std::getenv("BENCH_SHOWN"))
    {
        gWindow->Show();
        gReference.Page()->GetParent()->Show();
    }
    FillLists();
    std::map<int, Shown> program[2];
    for (int round = 0; round < 2; ++round)
        for (int set = 0; set < 2; ++set)
        {
            SendRefresh(set);
            program[set] = Snapshot(gPage);
        }
    gReference.Learn(gPage, program);
    Check(program, std::getenv("BENCH_CHECK") != nullptr);
    SendRefresh(0);
    gReference.Apply(0);
    // BENCH_PER_MESSAGE=1: each message's share of a refresh, to see where the time goes.
    if (std::getenv("BENCH_PER_MESSAGE"))
    {
        std::vector<double> spent(Answer(0).size());
        double layout = 0;
        for (int round = 0; round < 60; ++round)
        {
            const int set = 1 - round % 2;
            for (size_t i = 0; i < Answer(set).size(); ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                VDCommBroadcast(Answer(set)[i]);
                spent[i] +=
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count();
            }
            const auto start = std::chrono::steady_clock::now();
            wxTheApp->ProcessPendingEvents();
            layout +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        double total = 0;
        for (double t : spent)
            total += t / 60;
        std::printf("messages in all: %.1f us\n", total);
        for (size_t i = 0; i < Answer(0).size(); ++i)
            std::printf("%d %lld %lld %s: %.1f us\n", Answer(0)[i].Code, (long long)Answer(0)[i].Value,
                        (long long)Answer(0)[i].Value2, Answer(0)[i].Text.c_str(), spent[i] / 60);
        std::printf("pending events (layout): %.1f us\n", layout / 60);
        gReference.timeParts = true;
        for (int round = 0; round < 60; ++round)
            gReference.Apply(1 - round % 2);
        gReference.timeParts = false;
        std::printf("hand-written: controls %.1f us, ink controls %.1f us, layout %.1f us\n",
                    gReference.parts[0] / 60, gReference.parts[1] / 60, gReference.parts[2] / 60);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gReference.Destroy();
    StopMainWindowToolkit(gWindow);
    return bench_toolkit::ExitCode();
}
