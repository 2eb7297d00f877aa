// Paths as the shell's namespace knows them: absolute item identifier lists parsed from the
// desktop folder, and a folder object with the child lists of its items, which is what the
// shell's context menu is built from. Every list handed out here is owned by a UniquePidl and
// goes back to the shell allocator.
#pragma once

#include "platform/win32/WinApi.h"

#include <shlobj.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/Com.h"

namespace nesk {

// The desktop folder, or null when the shell cannot give it.
ComPtr<IShellFolder> DesktopFolder();
// The absolute identifier list of a path, or null when the desktop cannot parse it.
UniquePidl PathToIdList(const std::wstring& path);

// A zero-filled block of the shell allocator, or null; the caller frees it with that allocator.
void* ShellAlloc(size_t size);
// A list of the first item of `list` alone, or null (for null, an empty list, or no memory).
UniquePidl CloneFirstIdListItem(const ITEMIDLIST* list);
// The folder that holds the last item of an absolute list, and that item relative to it.
// False for null and for a list of fewer than two items.
bool SplitIdList(const ITEMIDLIST* list, ComPtr<IShellFolder>& folder, UniquePidl& item);

// Child identifier lists relative to one folder; each goes back to the shell allocator with
// the array.
using TPItemIDListArray = std::vector<UniquePidl>;
// The borrowed pointers of an array, in its order, as IShellFolder::GetUIObjectOf takes them.
std::vector<const ITEMIDLIST*> ItemPointers(const TPItemIDListArray& items);

// The folder and child lists the context menu of `paths` is built from:
// - a drive root first: that drive inside My Computer, alone;
// - a network server or share root first: its parent in the namespace and the root, alone;
// - otherwise the folder of the first path and one child list per path. Every path must lie
//   in that same folder and name the item found there (in any spelling the shell parses to
//   the same identifier list: 8.3 names, doubled separators); a path of another folder fails the
//   whole call (looking its name up in the first folder would put a different file with the
//   same name under the menu).
// False, with `folder` and `items` empty, when any step fails.
bool GetFolderAndItems(const std::vector<std::wstring>& paths, ComPtr<IShellFolder>& folder, TPItemIDListArray& items);

}  // namespace nesk
