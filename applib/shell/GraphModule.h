// Clicks in the graph panes (4332) are written to the trace. The drawings themselves go to each
// workflow's own panes through that workflow's messages, addressed to its object: a drawing
// addressed to everybody would be taken by every graph pane of every page.
#pragma once

#include "AppLibRouter.h"
#include "VDString.h"

class GraphModule : public AppLibModule
{
public:
    explicit GraphModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "graphs"; }
    bool HandleMessage(const VDCommMessage& message) override;
};
