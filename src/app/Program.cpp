#include "app/Program.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "app/ComponentModules.h"
#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/StartupReport.h"
#include "chrome/Language.h"
#include "chrome/win32/Texts.h"
#include "exchange/win32/QivFormDropFiles.h"
#include "list/IniFile.h"
#include "list/ListSettings.h"
#include "platform/FileSystem.h"
#include "platform/win32/Win32Services.h"

namespace nesk {
namespace {

// The interface's language: the choice in Nesk.ini, or else the language of the user's Windows.
void ChooseTextLanguage()
{
    std::optional<Language> chosen;
    try {
        IniFile ini = IniFile::Load(DataFolder() + kDefaultSettingsFileName);
        chosen = LanguageFromSetting(ini.ReadString(kLanguageSection, kLanguageKey).value_or(std::wstring()));
    } catch (const FileError&) {
        // Held by another program right now: the system's language serves.
    }
    SetTextLanguage(chosen.value_or(SystemLanguage()));
}

}  // namespace

int RunProgram(const std::optional<std::wstring>& argument, int showCommand)
{
    InstallWin32Services();
    // A list or an item on a drive without its medium must never bring up the system's "no
    // disk" dialog; the file layer asks for this around each of its calls too, and this covers
    // what the shell and OLE do with such paths on this thread.
    SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, nullptr);
    // Before anything else of ours runs, and stopped only once the window below is gone.
    ComponentModules modules;
    if (!CreateDataFolder(L"Nesk"))
        return 0;
    ChooseTextLanguage();

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    std::unique_ptr<TMainForm> form(
        TMainForm::Create(argument.value_or(std::wstring()), argument.has_value(), showCommand));
    if (!form)
        return 0;

    StartupReport report;
    MSG message;
    for (;;) {
        // The start-up benchmark's report, once the window has shown and the queue is empty.
        if (report.Active() && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            report.Idle(form->Handle());
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        if (IsQueuedDropFilesMessage(message) || form->PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace nesk
