// What a test leaves behind for the tests after it: application endpoints that
// are still registered and so answer every later broadcast. The test mains
// take a snapshot when a test starts and compare when it ends; the test that
// leaked fails, naming what it left, and its leftovers are taken out of the
// registry so that the tests after it run as they would alone.
#pragma once

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "VDCommObject.h"

namespace tavik_test
{

class EndpointSnapshot
{
public:
    void Take()
    {
        Endpoints.clear();
        const VDArray<VDCommObject*>& registry = VDCommRegistry();
        for (int32_t i = 0; i < registry.GetCount(); ++i)
            if (registry.GetAt(i))
                Endpoints.insert(registry.GetAt(i));
    }

    // The endpoints registered since Take, described ("" when none), and
    // taken out of the registry; dispose then gets each (to delete what the
    // caller knows how to delete).
    std::string RemoveNew(const std::function<void(VDCommObject*)>& dispose = {})
    {
        std::ostringstream found;
        std::set<VDCommObject*> added;
        const VDArray<VDCommObject*>& registry = VDCommRegistry();
        for (int32_t i = 0; i < registry.GetCount(); ++i)
        {
            VDCommObject* endpoint = registry.GetAt(i);
            if (endpoint && !Endpoints.count(endpoint) && added.insert(endpoint).second)
                found << (added.size() > 1 ? ", " : "") << endpoint->ClassName() << " (id "
                      << endpoint->GetId() << ")";
        }
        for (VDCommObject* endpoint : added)
        {
            VDCommUnregister(endpoint);
            if (dispose)
                dispose(endpoint);
        }
        return found.str();
    }

private:
    std::set<const VDCommObject*> Endpoints;
};

} // namespace tavik_test
