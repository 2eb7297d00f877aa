/*
 * Registers a global hotkey for a window on construction and unregisters it on destruction.
 */
#include "chrome/win32/GlobalHotkey.h"

namespace nesk {

GlobalHotkey::GlobalHotkey(HWND window, int id, const Hotkey& hotkey) : window_(window), id_(id)
{
    registered_ = RegisterHotKey(window, id, hotkey.modifiers | MOD_NOREPEAT, hotkey.key) != FALSE;
    if (!registered_)
        error_ = GetLastError();
}

GlobalHotkey::~GlobalHotkey()
{
    // No unregistering once the window is destroyed.
    if (registered_ && IsWindow(window_))
        UnregisterHotKey(window_, id_);
}

}  // namespace nesk
