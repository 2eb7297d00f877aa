// The shortcut in the user's Startup folder that opens a list when Windows starts: made with
// IShellLinkW and IPersistFile, found again by what it starts (this program's file name and
// the list's path as its argument, whatever the shortcut was renamed to), and deleted. Nothing
// goes into the registry. COM must be initialised on the calling thread.
#pragma once

#include "platform/win32/WinApi.h"

#include <optional>
#include <string>
#include <vector>

namespace nesk {

// SHGetFolderPathW(CSIDL_STARTUP), without a trailing backslash; empty when the system has
// none.
std::wstring StartupFolder();
// GetModuleFileNameW of this program, whatever its length.
std::wstring ProgramPath();

class StartupShortcut {
public:
    // `listFile` empty: the default list, started without an argument. The folder and the
    // program are for tests; the window passes only its list.
    explicit StartupShortcut(std::wstring listFile, std::wstring folder = StartupFolder(),
                             std::wstring program = ProgramPath());

    // The menu's check mark.
    bool Exists() const { return !Find().empty(); }
    // Every shortcut in the folder that starts this list with this program (by file name, so a
    // moved Nesk.exe still counts). Other programs' shortcuts are never opened: only "Nesk*.lnk".
    std::vector<std::wstring> Find() const;
    // Makes the shortcut unless one exists; its name is "Nesk.lnk" or "Nesk - <list>.lnk", with
    // " (2)" and up when another list's shortcut has the name. Answers the shortcut's path.
    // Throws ComError when the shell cannot make or save it.
    std::wstring Create() const;
    // Deletes every shortcut Find names; answers false when one of them could not be deleted.
    bool Remove() const;

private:
    std::wstring listFile_;
    std::wstring folder_;
    std::wstring program_;
};

}  // namespace nesk
