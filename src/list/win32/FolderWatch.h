// TFolderWatch: tells a window that its list file may have changed (created, renamed, removed,
// written), from a thread of its own that waits on the system's change notification of the
// file's folder. The file is never polled while it is there; the window looks at it when the
// message arrives.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/Handles.h"

namespace nesk {

class TFolderWatch {
public:
    TFolderWatch() = default;
    ~TFolderWatch() { Stop(); }
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Posts `message` to `window` after changes in the folder of `file`; a folder that cannot be
    // watched (gone, or a share that gives no notifications) is simply not watched. Watching
    // the file already watched changes nothing.
    void Watch(HWND window, UINT message, const std::wstring& file);
    void Stop();
    // The window has taken the message: the next change posts another. Until then changes
    // only add up, so a burst of writes is one message.
    void Taken() { posted_ = false; }

private:
    static DWORD WINAPI Run(void* self);
    void Post();
    bool Open();
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::wstring file_;
    UniqueChangeNotification change_;
    UniqueHandle stop_;
    UniqueHandle thread_;
    std::atomic<bool> posted_{false};
};

}  // namespace nesk
