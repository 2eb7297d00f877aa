// The file helpers every Windows test program shares (in-process tests, the end-to-end driver
// and its tools): whole files read and written, existence, the system's temporary folder.
// They report failure by their result; each caller decides whether that fails its test.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace nesk::testfiles {

// A file, not a folder.
inline bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The whole file; nothing when it cannot be opened. Other programs may hold it open meanwhile.
inline std::optional<std::string> ReadWholeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// Replaces the file with exactly these bytes; false when it could not be written whole.
inline bool WriteWholeFile(const std::wstring& path, std::string_view bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size();
    CloseHandle(file);
    return whole;
}

// The system's temporary folder with its trailing backslash, of any length.
inline std::wstring SystemTempFolder()
{
    std::wstring folder(GetTempPathW(0, nullptr), L'\0');
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Deletes everything below `folder` (which ends in a backslash), then the folder itself; the
// `\\?\` form reaches names of any depth. A linked folder goes without what it points at.
// Never use SHFileOperationW for this: under Wine, given names longer than MAX_PATH, it
// deletes files of the current folder instead.
inline void RemoveTree(const std::wstring& folder)
{
    std::wstring root = folder.rfind(L"\\\\", 0) == 0 ? folder : L"\\\\?\\" + folder;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((root + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = root + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(path.c_str());
            else if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                RemoveDirectoryW(path.c_str());
            else
                RemoveTree(path + L"\\");
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(root.c_str());
}

}  // namespace nesk::testfiles
