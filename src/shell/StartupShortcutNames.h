// What the shortcut that starts a list with Windows is called and what it passes to the
// program. Each list gets its own, so two lists can each start: "Nesk.lnk" starts the default
// list (no argument), "Nesk - Work.lnk" starts "...\Work.Nesk.log" (its quoted path).
#pragma once

#include <string>

namespace nesk {

// `listFile` empty: the default list. `copy` 2 and up adds " (2)" and so on, for a name that a
// shortcut of another list with the same file name already holds. List names are cut to keep
// the shortcut's path clear of the old path limit.
std::wstring StartupShortcutFileName(const std::wstring& listFile, int copy = 1);

// The program's command line after its own name: nothing for the default list, else the
// list's path in quotes.
std::wstring StartupShortcutArguments(const std::wstring& listFile);

// Whether a shortcut's arguments start this list: quotes around them do not count, nor does
// the letter case of A-Z (the file system ignores it and a path may be typed either way).
bool StartupArgumentsNameList(const std::wstring& arguments, const std::wstring& listFile);

}  // namespace nesk
