// One global hotkey held by a window for the life of this object: WM_HOTKEY with the id
// arrives at the window when the key is pressed anywhere in the session.
//
// Only one window in the session can hold a combination: RegisterHotKey refuses a second
// registration of it from any thread or process (ERROR_HOTKEY_ALREADY_REGISTERED). That
// refusal is what makes the first Nesk window the only one that answers the key, and what
// leaves a window without the key, quietly, when another program holds it. Measured under
// Wine 8.0 as on Windows: a second window of the same thread and a second process are both
// refused with 1409; once the first unregisters, a new process gets the key; WM_HOTKEY
// arrives for keys sent with SendInput, whichever window has the focus; MOD_NOREPEAT is
// accepted.
#pragma once

#include "platform/win32/WinApi.h"

#include "chrome/Hotkey.h"

namespace nesk {

class GlobalHotkey {
public:
    // Tries to register at once; holding the key down does not repeat WM_HOTKEY.
    GlobalHotkey(HWND window, int id, const Hotkey& hotkey);
    ~GlobalHotkey();
    GlobalHotkey(const GlobalHotkey&) = delete;
    GlobalHotkey& operator=(const GlobalHotkey&) = delete;

    // False when the system refused the key: held by another Nesk window or another program,
    // or reserved (Win+L, F12 alone on Windows).
    bool Registered() const { return registered_; }
    // GetLastError of a refused registration (ERROR_HOTKEY_ALREADY_REGISTERED when held).
    DWORD Error() const { return error_; }
    int Id() const { return id_; }

private:
    HWND window_;
    int id_;
    bool registered_ = false;
    DWORD error_ = 0;
};

}  // namespace nesk
