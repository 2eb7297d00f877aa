#include "app/DataFolder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32FileSystem.h"

namespace nesk {
namespace {

std::wstring dataFolder;

bool FolderExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(ExtendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void EnsureFolder(const std::wstring& path)
{
    if (!FolderExists(path))
        CreateDirectoryW(ExtendedPath(path).c_str(), nullptr);
}

// The per-user roaming application data folder, whatever its length (the older
// SHGetFolderPathW stops at MAX_PATH); empty when the shell cannot say.
std::wstring RoamingAppData()
{
    PWSTR path = nullptr;
    HRESULT got = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    UniqueCoTaskMem<wchar_t> owned(path);  // to be freed even when the call fails
    return SUCCEEDED(got) && path ? std::wstring(path) : std::wstring();
}

}  // namespace

bool CreateDataFolder(const std::wstring& name)
{
    QuietCriticalErrors quiet;
    // Without an answer from the shell the path would be relative to wherever we were started,
    // and our files would land in a random folder: better not to start at all.
    std::wstring path = RoamingAppData();
    if (path.empty())
        return false;
    path += L"\\Lark Project";
    EnsureFolder(path);
    path += L"\\" + name;
    EnsureFolder(path);
    if (!FolderExists(path))
        return false;
    dataFolder = path + L"\\";
    return true;
}

const std::wstring& DataFolder()
{
    return dataFolder;
}

}  // namespace nesk
