// The class library makes an application object on demand when a window passes
// a request on while there is none (a test without one of its own). That
// object is an endpoint of every broadcast and the toolkit's instance until it
// is deleted. While this lives it knows which application objects were there;
// when it goes it deletes those made since and gives the toolkit its instance
// back, as the end of a program would.
#pragma once

#include <algorithm>
#include <vector>

#include <wx/app.h>

#include "VDCommObject.h"
#include "shell/VDwxApp.h"

namespace tavik_test
{

class AppsMadeOnDemand
{
public:
    AppsMadeOnDemand() : Before(Registered()), Instance(wxApp::GetInstance()) {}
    ~AppsMadeOnDemand()
    {
        for (VDwxApp* app : Registered())
        {
            if (std::find(Before.begin(), Before.end(), app) != Before.end())
                continue;
            wxApp::SetInstance(Instance);
            delete app;
            wxApp::SetInstance(Instance);
        }
    }
    AppsMadeOnDemand(const AppsMadeOnDemand&) = delete;
    AppsMadeOnDemand& operator=(const AppsMadeOnDemand&) = delete;

private:
    static std::vector<VDwxApp*> Registered()
    {
        std::vector<VDwxApp*> apps;
        const VDArray<VDCommObject*>& registry = VDCommRegistry();
        for (int32_t i = 0; i < registry.GetCount(); ++i)
            if (auto* app = dynamic_cast<VDwxApp*>(registry.GetAt(i)))
                apps.push_back(app);
        return apps;
    }

    std::vector<VDwxApp*> Before;
    wxAppConsole* Instance;
};

} // namespace tavik_test
