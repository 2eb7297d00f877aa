// The file manager's own context menu for a set of paths, shown at a point of a window; the
// chosen command runs on the paths. Owner-drawn submenus work through IContextMenu2/3.
#pragma once

#include "platform/win32/WinApi.h"

#include <string>
#include <vector>

namespace nesk {

class TContextMenuEx {
public:
    std::vector<std::wstring> Files;

    // The menu for every path in Files at (x, y) in the client coordinates of `owner`; false
    // when any shell or menu call fails (then no menu is shown).
    bool DoMenuEx(HWND owner, int x, int y);
    // Files becomes the one path; false when `owner` is null.
    bool DoMenu(HWND owner, const std::wstring& path, int x, int y);
};

}  // namespace nesk
