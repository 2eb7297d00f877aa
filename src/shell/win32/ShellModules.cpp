#include "shell/win32/ShellModules.h"

#include <memory>
#include <vector>

#include "platform/Lifecycle.h"
#include "platform/win32/Com.h"
#include "shell/win32/ContextMenuEx.h"

namespace nesk {
namespace {

// One initialisation per start, undone by the matching stop: a start while the modules are
// already up (a second run of the program's steps in one process, as the tests make) must
// not end the first one's.
std::vector<std::unique_ptr<ComInitialization>> gShellIdentifiersCom;
std::vector<std::unique_ptr<OleInitialization>> gContextMenuOle;

template <class Initialization>
void PopLatest(std::vector<std::unique_ptr<Initialization>>& started)
{
    if (!started.empty())
        started.pop_back();
}

}  // namespace

void StartShellIdentifiers()
{
    RecordLifeStep(LifeStep::ShellIdentifiers, true);
    gShellIdentifiersCom.push_back(std::make_unique<ComInitialization>());
}

void StopShellIdentifiers()
{
    RecordLifeStep(LifeStep::ShellIdentifiers, false);
    PopLatest(gShellIdentifiersCom);
}

void StartContextMenuModule()
{
    RecordLifeStep(LifeStep::ContextMenu, true);
    gContextMenuOle.push_back(std::make_unique<OleInitialization>());
}

void StopContextMenuModule()
{
    RecordLifeStep(LifeStep::ContextMenu, false);
    // A menu still open at shutdown: its interfaces go before OLE does.
    ReleaseShellMenuState();
    PopLatest(gContextMenuOle);
}

}  // namespace nesk
