// How item texts are read as paths by the commands: our own link files and folder parts.
#pragma once

#include <optional>
#include <string>

#include "commands/ItemCommands.h"
#include "platform/FileSystem.h"

namespace nesk {

// An item naming a ".url" file directly in the data folder (`dataFolder`, canonical, ends with
// "\"), in any ASCII letter case. Decided on the path the system would open: a text with "/",
// a NUL or another control character, a stream or device part (":"), or a device name is not
// one, whatever its ends look like. Never fails: a text that is no path at all is simply not one.
bool IsShortcutItem(const std::wstring& item, const std::wstring& dataFolder);

// Whether the link file of a removed shortcut item is deleted with it: a shortcut item whose
// file is there as a plain file (no folder, no link), under the very name the item gives (not
// under an 8.3 alias, which may stand for a name that does not end in ".url").
bool MayDeleteShortcutFile(const std::wstring& item, const std::wstring& dataFolder, IFileSystem& fs);

// Whether the file of a removed item is one we saved ourselves in `ownFolder` (canonical, ends
// with "\": the clippings or the attachments of the data folder) and may go to the Recycle Bin:
// a plain file directly in that folder, under the very name the item gives, as for link files.
bool MayRecycleOwnFile(const std::wstring& item, const std::wstring& ownFolder, IFileSystem& fs);

// Whether a dropped or pasted name may become an item: not empty, no control character (a line
// break would split the item in two at the next load) and short enough for the system's path
// functions. Names that fail are left out before any path function sees them.
bool MayTakeIn(const std::wstring& name);
// The names that MayTakeIn, in their order.
std::vector<std::wstring> NamesToTakeIn(const std::vector<std::wstring>& names);

// Whether a text may be handed to the shell to open at all: not empty, not blanks only, and
// free of control characters (the shell would cut such a text at the control character and
// open something else, such as a whole drive).
bool MayOpen(const std::wstring& item);

// The text up to the last "\" or ":", dropping that "\" unless it ends a root ("C:\", "\",
// "\\"); empty when there is neither.
std::wstring FolderPart(const std::wstring& text);

// The shell's folder of all drives.
inline const std::wstring kDrivesFolder = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// What showing the folder of an existing item opens: the folder of all drives for a root
// such as "C:\", else the item's folder when it exists; nothing otherwise.
struct FolderLaunch {
    std::wstring file;
    std::wstring directory;
};
std::optional<FolderLaunch> ParentFolderLaunch(const std::wstring& item, const PathPredicate& folderExists);

}  // namespace nesk
