#include "shell/win32/ShellIdLists.h"

#include <vector>

namespace nesk {

ComPtr<IShellFolder> DesktopFolder()
{
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Put())))
        return nullptr;
    return desktop;
}

UniquePidl PathToIdList(const std::wstring& path)
{
    ComPtr<IShellFolder> desktop = DesktopFolder();
    if (!desktop)
        return nullptr;
    // ParseDisplayName takes a writable buffer.
    std::vector<wchar_t> name(path.begin(), path.end());
    name.push_back(L'\0');
    ITEMIDLIST* list = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &list, nullptr)))
        return nullptr;
    return UniquePidl(list);
}

}  // namespace nesk
