// The library's drawings for the graph panes of the workflow pages. When the
// user interface asks for a workflow that has graph panes, the panes get the
// stand-in's drawing for that workflow (message 4331, addressed to every pane
// that mirrors no library object): first "clear", then the script, then
// "show". The request itself is left to the workflow's own module. Clicks in a
// graph (4332) are written to the trace.
#pragma once

#include "AppLibRouter.h"
#include "VDString.h"

class GraphModule : public AppLibModule
{
public:
    explicit GraphModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "graphs"; }
    bool HandleMessage(const VDCommMessage& message) override;

    enum class Subject
    {
        None,
        ToneCurves,  // linearisation
        GamutSlice,  // device link
        GamutLevels, // printer profiling
        InkSaving,   // ink-saving link
    };
    // The drawing of each workflow create request; None for the others.
    static Subject SubjectOfCreateRequest(int32_t code);
    // The subject's script; empty for None. Made once and kept.
    static const VDString& Script(Subject subject);
    // Sends the subject's drawing to the graph panes.
    void Show(Subject subject);
};
