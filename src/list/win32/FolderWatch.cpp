#include "list/win32/FolderWatch.h"

#include "list/TextFile.h"
#include "platform/win32/Win32FileSystem.h"

namespace nesk {
namespace {

// While the file is gone its folder is not held (see Run); its coming back is looked for at
// this pace.
constexpr DWORD kGoneFileLookMs = 1000;

bool FileIsThere(const std::wstring& file)
{
    return GetFileAttributesW(ExtendedPath(file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool TFolderWatch::Open()
{
    HANDLE change = FindFirstChangeNotificationW(ExtendedPath(FolderOfPath(file_)).c_str(), FALSE,
                                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                                     FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == INVALID_HANDLE_VALUE)
        return false;
    change_.reset(change);
    return true;
}

void TFolderWatch::Watch(HWND window, UINT message, const std::wstring& file)
{
    if (thread_ && window == window_ && message == message_ && file == file_)
        return;
    Stop();
    window_ = window;
    message_ = message;
    file_ = file;
    posted_ = false;
    if (!Open())
        return;
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (stop_)
        thread_.reset(CreateThread(nullptr, 64 * 1024, Run, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread_) {
        change_.reset();
        stop_.reset();
    }
}

void TFolderWatch::Stop()
{
    if (thread_) {
        SetEvent(stop_.get());
        WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }
    change_.reset();
    stop_.reset();
    file_.clear();
}

void TFolderWatch::Post()
{
    if (!posted_.exchange(true))
        PostMessageW(window_, message_, 0, 0);
}

DWORD WINAPI TFolderWatch::Run(void* self)
{
    auto* watch = static_cast<TFolderWatch*>(self);
    for (;;) {
        if (!watch->change_) {
            // The watch's handle would keep a removed folder (a stick's, a share's) in being
            // for as long as it is open, so it is let go while the file is gone.
            if (WaitForSingleObject(watch->stop_.get(), kGoneFileLookMs) != WAIT_TIMEOUT)
                return 0;
            if (!FileIsThere(watch->file_) || !watch->Open())
                continue;
            watch->Post();
        }
        HANDLE handles[2] = {watch->stop_.get(), watch->change_.get()};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return 0;
        watch->Post();
        if (!FileIsThere(watch->file_) || !FindNextChangeNotification(handles[1]))
            watch->change_.reset();
    }
}

}  // namespace nesk
