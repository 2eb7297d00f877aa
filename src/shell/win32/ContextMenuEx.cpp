#include "shell/win32/ContextMenuEx.h"

#include <utility>

#include "platform/win32/Guarded.h"

namespace nesk {
namespace {

// The one open menu: the interfaces its owner-drawn items are drawn through and the owner
// procedure that was replaced.
struct OpenShellMenu {
    ComPtr<IContextMenu3> menu3;
    ComPtr<IContextMenu2> menu2;
    HWND owner = nullptr;
    WNDPROC saved = nullptr;
    // Which installation this is, so that a scope whose menu the shutdown step already let go
    // of cannot tear down a later one.
    unsigned generation = 0;
};
OpenShellMenu gOpenMenu;
unsigned gLastGeneration = 0;

// The messages the menu object answers. The owner's own owner-drawn controls (the list)
// send WM_DRAWITEM and WM_MEASUREITEM too, and those stay with the owner; WM_MENUCHAR is
// understood only through IContextMenu3.
bool IsForMenuObject(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
        return lParam && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU;
    case WM_MEASUREITEM:
        return lParam && reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU;
    case WM_INITMENUPOPUP:
        return true;
    case WM_MENUCHAR:
        return static_cast<bool>(gOpenMenu.menu3);
    default:
        return false;
    }
}

LRESULT CALLBACK ForwardMenuMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (IsForMenuObject(message, lParam)) {
            if (gOpenMenu.menu3) {
                // HandleMenuMsg2's answer matters for WM_MENUCHAR: it picks the item a key
                // stands for.
                LRESULT answer = 0;
                if (SUCCEEDED(gOpenMenu.menu3->HandleMenuMsg2(message, wParam, lParam, &answer)))
                    return answer;
                return 0;
            }
            if (gOpenMenu.menu2) {
                gOpenMenu.menu2->HandleMenuMsg(message, wParam, lParam);
                return 0;
            }
        }
        if (gOpenMenu.saved)
            return CallWindowProcW(gOpenMenu.saved, window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

void PutBackAndRelease()
{
    OpenShellMenu open = std::exchange(gOpenMenu, OpenShellMenu{});
    if (open.owner && open.saved && IsWindow(open.owner))
        SetWindowLongPtrW(open.owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(open.saved));
    // `open` lets go of the interfaces here, after the procedure no longer reaches them.
}

}  // namespace

MenuMessageForwarding::MenuMessageForwarding(HWND owner, const ComPtr<IContextMenu>& handler)
{
    if (ShellMenuOpen() || !owner || !IsWindow(owner) || !handler)
        return;
    OpenShellMenu open;
    open.menu3 = handler.As<IContextMenu3>();
    if (!open.menu3)
        open.menu2 = handler.As<IContextMenu2>();
    if (!open.menu3 && !open.menu2)
        return;
    open.owner = owner;
    open.generation = generation_ = ++gLastGeneration;
    open.saved = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC));
    if (!open.saved)
        return;
    // In place before the switch: the first forwarded message may come at once.
    gOpenMenu = std::move(open);
    SetLastError(0);
    if (SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForwardMenuMessages)) == 0 &&
        GetLastError() != 0) {
        gOpenMenu = OpenShellMenu{};
        return;
    }
    installed_ = true;
}

MenuMessageForwarding::~MenuMessageForwarding()
{
    if (installed_ && ShellMenuOpen() && gOpenMenu.generation == generation_)
        PutBackAndRelease();
}

bool ShellMenuOpen()
{
    return gOpenMenu.owner != nullptr;
}

void ReleaseShellMenuState()
{
    PutBackAndRelease();
}

std::optional<ShellMenu> QueryShellMenu(HWND owner, IShellFolder* folder, const TPItemIDListArray& items, UINT flags)
{
    if (!owner || !folder || items.empty())
        return std::nullopt;
    std::vector<const ITEMIDLIST*> pointers = ItemPointers(items);
    for (const ITEMIDLIST* item : pointers)
        if (!item)
            return std::nullopt;
    ShellMenu menu;
    if (FAILED(folder->GetUIObjectOf(owner, static_cast<UINT>(pointers.size()), pointers.data(), IID_IContextMenu,
                                     nullptr, menu.handler.PutVoid())) ||
        !menu.handler)
        return std::nullopt;
    menu.popup.reset(CreatePopupMenu());
    if (!menu.popup)
        return std::nullopt;
    HRESULT filled = menu.handler->QueryContextMenu(menu.popup.get(), 0, kFirstShellCommand, kLastShellCommand, flags);
    if (FAILED(filled))
        return std::nullopt;
    menu.commandCount = HRESULT_CODE(filled);
    return menu;
}

bool TContextMenuEx::DoMenuEx(HWND owner, int x, int y)
{
    if (!owner || !IsWindow(owner) || Files.empty() || ShellMenuOpen())
        return false;
    ComPtr<IShellFolder> folder;
    TPItemIDListArray items;
    if (!GetFolderAndItems(Files, folder, items))
        return false;
    POINT point{x, y};
    if (!ClientToScreen(owner, &point))
        return false;
    return ContextMenu(owner, folder.Get(), items, point);
}

bool TContextMenuEx::DoMenu(HWND owner, const std::wstring& path, int x, int y)
{
    Files.assign(1, path);
    if (!owner)
        return false;
    return DoMenuEx(owner, x, y);
}

bool TContextMenuEx::ContextMenu(HWND owner, IShellFolder* folder, const TPItemIDListArray& items, POINT screenPoint)
{
    if (!owner || !folder || items.empty() || ShellMenuOpen())
        return false;
    std::optional<ShellMenu> menu = QueryShellMenu(owner, folder, items, QueryContextMenuBits(Flags));
    if (!menu)
        return false;
    UINT chosen = 0;
    {
        MenuMessageForwarding forwarding(owner, menu->handler);
        if (!forwarding.Installed())
            return false;
        chosen = static_cast<UINT>(TrackPopupMenu(menu->popup.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x,
                                                  screenPoint.y, 0, owner, nullptr));
    }
    if (chosen < kFirstShellCommand)
        return false;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(chosen - kFirstShellCommand);
    invoke.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->handler->InvokeCommand(&invoke));
}

}  // namespace nesk
