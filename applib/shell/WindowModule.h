// The library's side of the windows' geometry and help. A window answers a
// geometry query (1105, sent by a script or a later library object with the
// id to answer in its value) with 1112 "x y width height" addressed to that
// id; this module takes every such answer, keeps the last one per id and
// writes it to the trace. Help requests (1111, the window's title as text)
// are only traced: the stand-in has no help to show.
#pragma once

#include <cstdint>
#include <map>

#include "AppLibRouter.h"

class WindowModule : public AppLibModule
{
public:
    explicit WindowModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "windows"; }
    void Start() override { Geometries.clear(); }
    bool HandleMessage(const VDCommMessage& message) override;

    // The last geometry answered to id; empty when none came.
    VDString GetGeometry(int64_t id) const;

private:
    std::map<int64_t, VDString> Geometries;
};
