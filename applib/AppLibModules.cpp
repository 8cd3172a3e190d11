// The objects of the library, one module each. A new library object (a
// workflow, the profile manager, a tool) joins by being added here.
#include "AppLibRouter.h"
#include "profiles/IccViewerModule.h"
#include "profiles/ProfileGamutModule.h"
#include "profiles/ProfileStoreModule.h"
#include "settings/GlobalsModule.h"
#include "settings/NamingModule.h"
#include "settings/PrefsModule.h"
#include "settings/RecentFilesModule.h"
#include "shell/GraphModule.h"
#include "shell/PreviewModule.h"
#include "shell/ScriptModule.h"
#include "shell/ShellModule.h"
#include "shell/SupportDataModule.h"
#include "shell/UpdateModule.h"
#include "shell/WindowModule.h"
#include "tools/BatchModule.h"
#include "tools/ColorMatchModule.h"
#include "tools/OptimiserModule.h"
#include "tools/UpdaterModule.h"
#include "workflows/WorkflowModule.h"

std::vector<std::unique_ptr<AppLibModule>> AppLibStandardModules(AppLibRouter& router)
{
    std::vector<std::unique_ptr<AppLibModule>> modules;
    // Preferences first: what they have to tell of a damaged file reaches the
    // user on the first idle tick before the start announcement, whose start
    // actions ask their own questions.
    modules.push_back(std::make_unique<PrefsModule>(router));
    // Before the shell, which answers every other window's close request: a viewer's close ends
    // its object too. It opens viewers on the profile manager's rows.
    modules.push_back(std::make_unique<IccViewerModule>(router));
    modules.push_back(std::make_unique<ShellModule>(router));
    modules.push_back(std::make_unique<RecentFilesModule>(router));
    modules.push_back(std::make_unique<UpdateModule>(router));
    modules.push_back(std::make_unique<SupportDataModule>(router));
    modules.push_back(std::make_unique<ScriptModule>(router));
    modules.push_back(std::make_unique<NamingModule>(router));
    modules.push_back(std::make_unique<PreviewModule>(router));
    // It takes the graph pane's cursor message alone, which no other module takes.
    modules.push_back(std::make_unique<GraphModule>(router));
    modules.push_back(std::make_unique<WorkflowModule>(router));
    // Window commands to a workflow object are the object's (the edit link's editor); the
    // window module keeps the geometry of every other window.
    modules.push_back(std::make_unique<WindowModule>(router));
    modules.push_back(std::make_unique<OptimiserModule>(router));
    modules.push_back(std::make_unique<ColorMatchModule>(router));
    modules.push_back(std::make_unique<ProfileStoreModule>(router));
    // After the profile manager: it draws for the profile selected there.
    modules.push_back(std::make_unique<ProfileGamutModule>(router));
    modules.push_back(std::make_unique<BatchModule>(router));
    modules.push_back(std::make_unique<UpdaterModule>(router));
    modules.push_back(std::make_unique<GlobalsModule>(router));
    return modules;
}
