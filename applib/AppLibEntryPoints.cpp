// The six exported entry points, all served by one process-wide router.
#include "AppLibExport.h"
#include "AppLibRouter.h"
#include "VDError.h"

namespace
{

AppLibRouter& TheRouter()
{
    // Destroyed when the module is unloaded or the process ends; a library
    // that was never de-initialised writes its preferences then.
    static AppLibRouter router;
    return router;
}

} // namespace

extern "C"
{

    int32_t AppInit(const char* appName)
    {
        try
        {
            return TheRouter().Init(appName, AppLibConfig::FromEnvironment());
        }
        catch (...)
        {
            return VDUnexpectedErr;
        }
    }

    int32_t AppDeInit()
    {
        try
        {
            TheRouter().DeInit();
        }
        catch (...)
        {
        }
        return 0;
    }

    int32_t SetUICommFunc(VDCommCallFunc function)
    {
        TheRouter().SetUIFunc(function);
        return 0;
    }

    int32_t CallUI(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
    {
        try
        {
            return TheRouter().SendToUI(
                VDCommMessage(code, targetId, value, VDString(text ? text : ""), value2));
        }
        catch (...)
        {
            return 0;
        }
    }

    int32_t SetAppCommFunc(VDCommCallFunc function)
    {
        TheRouter().SetAppCommFunc(function);
        return 0;
    }

    int32_t CallApp(int32_t code, int64_t value2, const char* text, int64_t value, int64_t targetId)
    {
        return TheRouter().CallApp(code, value2, text, value, targetId);
    }

} // extern "C"
