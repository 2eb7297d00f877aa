// Drop handles, clipboard file lists, a bare test form and file trees for the drop tests.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/DropFilesBlock.h"
#include "support/TestFiles.h"

namespace nesk::testing {

// A global memory block holding exactly `bytes`, as a program hands it over as a drop handle.
inline HGLOBAL GlobalFromBytes(const std::vector<uint8_t>& bytes)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!handle)
        return nullptr;
    std::memcpy(GlobalLock(handle), bytes.data(), bytes.size());
    GlobalUnlock(handle);
    return handle;
}

inline HGLOBAL MakeDropHandle(const std::vector<std::wstring>& names, DropPoint point = {})
{
    return GlobalFromBytes(BuildDropFiles(names, point));
}

// Wine mirrors the clipboard to X in the background, and on a loaded machine what a test has
// just put there was seen gone when the window read it. So the content is put again until it
// is still there a moment later.
// Wine's own clipboard manager opens the clipboard for a moment after every change.
inline bool OpenClipboardSoon()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

inline void PutOnClipboard(UINT format, const std::function<HANDLE()>& make)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(OpenClipboardSoon());
        EmptyClipboard();
        SetClipboardData(format, make());
        CloseClipboard();
        Sleep(100);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        // Read, not only listed: a format Wine took back from X is listed but may not render.
        ASSERT_TRUE(OpenClipboardSoon());
        HANDLE data = GetClipboardData(format);
        bool kept = data && GlobalSize(data) > 0;
        CloseClipboard();
        if (kept)
            return;
    }
    FAIL() << "the clipboard does not keep what the test puts on it";
}

// Puts a file list on the clipboard as the file manager's copy command does.
inline void PutFilesOnClipboard(const std::vector<std::wstring>& names)
{
    PutOnClipboard(CF_HDROP, [&] { return MakeDropHandle(names); });
}

inline void PutTextOnClipboard(const std::wstring& text)
{
    PutOnClipboard(CF_UNICODETEXT, [&]() -> HANDLE {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::memcpy(GlobalLock(handle), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(handle);
        return handle;
    });
}

// A plain top-level window of its own class; its procedure does nothing of its own.
inline HWND CreateTestForm(int width = 400, int height = 300)
{
    static const wchar_t* className = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TDropTestForm";
        RegisterClassExW(&windowClass);
        return L"TDropTestForm";
    }();
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, className, L"drop test", WS_OVERLAPPEDWINDOW, 100, 100, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A folder under the temporary folder, emptied first.
inline std::wstring FreshFolder(const std::wstring& name)
{
    std::wstring folder = testfiles::SystemTempFolder() + name;
    testfiles::RemoveTree(folder + L"\\");
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline void MakeFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create a test file";
    CloseHandle(file);
}

inline void MakeFolder(const std::wstring& path)
{
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
}

}  // namespace nesk::testing
