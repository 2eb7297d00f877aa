/*
 * Starts and stops the shell identifier and context menu modules: each records its life step and
 * pushes or pops its own COM or OLE initialization, so every start needs a matching stop.
 */
#include "shell/win32/ShellModules.h"

#include "platform/Lifecycle.h"
#include "platform/win32/Com.h"
#include "shell/win32/ContextMenuEx.h"

namespace nesk {
namespace {

InitializationStack<ComInitialization> gShellIdentifiersCom;
InitializationStack<OleInitialization> gContextMenuOle;

}  // namespace

void StartShellIdentifiers()
{
    RecordLifeStep(LifeStep::ShellIdentifiers, true);
    gShellIdentifiersCom.Push();
}

void StopShellIdentifiers()
{
    RecordLifeStep(LifeStep::ShellIdentifiers, false);
    gShellIdentifiersCom.Pop();
}

void StartContextMenuModule()
{
    RecordLifeStep(LifeStep::ContextMenu, true);
    gContextMenuOle.Push();
}

void StopContextMenuModule()
{
    RecordLifeStep(LifeStep::ContextMenu, false);
    // A menu still open at shutdown: its interfaces go before OLE does.
    ReleaseShellMenuState();
    gContextMenuOle.Pop();
}

}  // namespace nesk
