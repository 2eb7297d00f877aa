// The file manager's own context menu for a set of paths, shown at a point of a window; the
// chosen command runs on the paths. Owner-drawn submenus work through IContextMenu2/3.
#pragma once

#include "platform/win32/WinApi.h"

#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "shell/ContextMenuFlags.h"
#include "shell/win32/ShellIdLists.h"

namespace nesk {

class TContextMenuEx {
public:
    std::vector<std::wstring> Files;
    TcmQueryFlags Flags{TcmQueryFlag::qfNormal};

    // The menu for every path in Files at (x, y) in the client coordinates of `owner`; false
    // when any shell or menu call fails (then no menu is shown).
    bool DoMenuEx(HWND owner, int x, int y);
    // Files becomes the one path; false when `owner` is null.
    bool DoMenu(HWND owner, const std::wstring& path, int x, int y);
    // The menu for the children `items` of `folder` at `screenPoint`; true when a command was
    // chosen and the shell ran it. False at once while another menu is open.
    bool ContextMenu(HWND owner, IShellFolder* folder, const TPItemIDListArray& items, POINT screenPoint);
};

// A shell menu object with its commands filled into a popup menu, not shown yet.
struct ShellMenu {
    ComPtr<IContextMenu> handler;
    UniqueHmenu popup;
    // What QueryContextMenu answered: one more than the largest command offset it used.
    UINT commandCount = 0;
};
// Commands are numbered from 1, so that TrackPopupMenu's 0 means "dismissed".
inline constexpr UINT kFirstShellCommand = 1;
inline constexpr UINT kLastShellCommand = 0x7FFF;
std::optional<ShellMenu> QueryShellMenu(HWND owner, IShellFolder* folder, const TPItemIDListArray& items, UINT flags);

// While a shell menu is open, the owner window's procedure is replaced by one that hands the
// owner-drawn menu messages to the menu object (IContextMenu3, else IContextMenu2) and
// everything else to the saved procedure. The scope puts the saved procedure back and lets go
// of the interfaces however it is left. One at a time: a second one installs nothing.
class MenuMessageForwarding {
public:
    MenuMessageForwarding(HWND owner, const ComPtr<IContextMenu>& handler);
    ~MenuMessageForwarding();
    MenuMessageForwarding(const MenuMessageForwarding&) = delete;
    MenuMessageForwarding& operator=(const MenuMessageForwarding&) = delete;

    // False when the object has neither interface, another menu is open, or the window's
    // procedure could not be replaced.
    bool Installed() const { return installed_; }

private:
    bool installed_ = false;
    unsigned generation_ = 0;
};

// Whether a shell menu is open (its interfaces held, the owner's procedure replaced).
bool ShellMenuOpen();
// Lets go of the menu interfaces still held and puts a replaced procedure back, for the
// module's shutdown.
void ReleaseShellMenuState();

}  // namespace nesk
