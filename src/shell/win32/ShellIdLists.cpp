#include "shell/win32/ShellIdLists.h"

#include <shlwapi.h>

#include <cstring>
#include <utility>

#include "shell/IdLists.h"
#include "shell/ShellPaths.h"

namespace nesk {
namespace {

const uint8_t* Bytes(const ITEMIDLIST* list)
{
    return reinterpret_cast<const uint8_t*>(list);
}

// A name parsed in a folder, or null. ParseDisplayName takes a writable, NUL-ended buffer of
// any length; a name holding a NUL of its own is refused, since the shell would parse only
// the text before it and name another item.
UniquePidl ParseIn(IShellFolder* folder, const std::wstring& name)
{
    if (!folder || name.empty() || name.find(L'\0') != std::wstring::npos)
        return nullptr;
    std::vector<wchar_t> buffer(name.begin(), name.end());
    buffer.push_back(L'\0');
    ITEMIDLIST* list = nullptr;
    if (FAILED(folder->ParseDisplayName(nullptr, nullptr, buffer.data(), nullptr, &list, nullptr)))
        return nullptr;
    return UniquePidl(list);
}

// The folder object of an absolute list; the empty list is the desktop itself, which
// BindToObject does not give.
ComPtr<IShellFolder> BindFolder(IShellFolder* desktop, const ITEMIDLIST* absolute)
{
    if (IdListItemCount(Bytes(absolute)) == 0)
        return ComPtr<IShellFolder>::Borrow(desktop);
    ComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(absolute, nullptr, IID_IShellFolder, folder.PutVoid())))
        return nullptr;
    return folder;
}

// "C:\dir\" names the folder "C:\dir": its name is the last component, not the empty text
// after the backslash. Roots keep theirs.
std::wstring WithoutTrailingBackslashes(std::wstring path)
{
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool SamePathText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The full path the shell gives for a child of a folder, or empty.
std::wstring ParsingPath(IShellFolder* folder, const ITEMIDLIST* child)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &name)))
        return std::wstring();
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&name, child, &text)) || !text)
        return std::wstring();
    UniqueCoTaskMem<wchar_t> owned(text);
    return std::wstring(text);
}

bool SameIdList(IShellFolder* desktop, const ITEMIDLIST* a, const ITEMIDLIST* b)
{
    HRESULT order = desktop->CompareIDs(SHCIDS_CANONICALONLY, a, b);
    return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
}

// The child list, in the folder whose absolute list is `parent`, of the item `path` names; null
// when the path names no item of that folder. One item has many spellings (8.3 names, doubled
// separators, letter case), so the identifier lists decide, not the texts: the path is parsed
// whole, and what holds its last item must be that folder. The shell parses a path of
// MAX_PATH or more only cut short, onto another item, so such a path must also be spelled as
// the shell names the item found.
UniquePidl ChildOfFolder(IShellFolder* desktop, const ITEMIDLIST* parent, IShellFolder* folder, const std::wstring& path)
{
    UniquePidl whole = ParseIn(desktop, path);
    if (!whole || IdListItemCount(Bytes(whole.get())) == 0)
        return nullptr;
    UniquePidl child = CloneFirstIdListItem(ILFindLastID(whole.get()));
    if (!child || !ILRemoveLastID(whole.get()) || !SameIdList(desktop, whole.get(), parent))
        return nullptr;
    if (path.size() >= MAX_PATH && !SamePathText(ParsingPath(folder, child.get()), path))
        return nullptr;
    return child;
}

bool DriveRootInMyComputer(IShellFolder* desktop, const std::wstring& root, ComPtr<IShellFolder>& folder,
                           TPItemIDListArray& items)
{
    ITEMIDLIST* drives = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)))
        return false;
    UniquePidl ownedDrives(drives);
    ComPtr<IShellFolder> myComputer = BindFolder(desktop, ownedDrives.get());
    UniquePidl drive = ParseIn(myComputer.Get(), root);
    if (!drive)
        return false;
    folder = std::move(myComputer);
    items.push_back(std::move(drive));
    return true;
}

bool NetworkRoot(const std::wstring& root, ComPtr<IShellFolder>& folder, TPItemIDListArray& items)
{
    UniquePidl absolute = PathToIdList(root);
    UniquePidl last;
    if (!SplitIdList(absolute.get(), folder, last))
        return false;
    items.push_back(std::move(last));
    return true;
}

bool ItemsOfOneFolder(IShellFolder* desktop, const std::vector<std::wstring>& paths, ComPtr<IShellFolder>& folder,
                      TPItemIDListArray& items)
{
    std::wstring first = WithoutTrailingBackslashes(paths.front());
    std::wstring parentPath = ParentFolderPath(first);
    UniquePidl parent = ParseIn(desktop, parentPath);
    if (!parent)
        return false;
    ComPtr<IShellFolder> parentFolder = BindFolder(desktop, parent.get());
    if (!parentFolder)
        return false;
    for (const std::wstring& original : paths) {
        std::wstring path = WithoutTrailingBackslashes(original);
        // The item must be the one the path names. Looked up by its name in the first folder, a
        // path of another folder would give a same-named file there, and a shell that cuts a
        // long path short inside finds an item by the shorter name: the menu must act on neither.
        UniquePidl child = ChildOfFolder(desktop, parent.get(), parentFolder.Get(), path);
        if (!child)
            return false;
        items.push_back(std::move(child));
    }
    folder = std::move(parentFolder);
    return true;
}

}  // namespace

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
    return ParseIn(desktop.Get(), path);
}

void* ShellAlloc(size_t size)
{
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Put())) || !allocator)
        return nullptr;
    void* block = allocator->Alloc(size);
    if (block)
        std::memset(block, 0, size);
    return block;
}

UniquePidl CloneFirstIdListItem(const ITEMIDLIST* list)
{
    if (!list || IdListItemCount(Bytes(list)) == 0)
        return nullptr;
    size_t size = list->mkid.cb;
    // The zero-filled tail is the terminator.
    auto* clone = static_cast<ITEMIDLIST*>(ShellAlloc(size + 2));
    if (!clone)
        return nullptr;
    std::memcpy(clone, list, size);
    return UniquePidl(clone);
}

bool SplitIdList(const ITEMIDLIST* list, ComPtr<IShellFolder>& folder, UniquePidl& item)
{
    folder.Reset();
    item.reset();
    if (!list || IdListItemCount(Bytes(list)) < 2)
        return false;
    ComPtr<IShellFolder> parent;
    const ITEMIDLIST* last = nullptr;
    if (FAILED(SHBindToParent(list, IID_IShellFolder, parent.PutVoid(), &last)) || !parent || !last)
        return false;
    UniquePidl clone = CloneFirstIdListItem(last);
    if (!clone)
        return false;
    folder = std::move(parent);
    item = std::move(clone);
    return true;
}

std::vector<const ITEMIDLIST*> ItemPointers(const TPItemIDListArray& items)
{
    std::vector<const ITEMIDLIST*> pointers;
    pointers.reserve(items.size());
    for (const UniquePidl& item : items)
        pointers.push_back(item.get());
    return pointers;
}

bool GetFolderAndItems(const std::vector<std::wstring>& spelled, ComPtr<IShellFolder>& folder, TPItemIDListArray& items)
{
    folder.Reset();
    items.clear();
    ComPtr<IShellFolder> desktop = DesktopFolder();
    if (!desktop || spelled.empty())
        return false;
    std::vector<std::wstring> paths;
    paths.reserve(spelled.size());
    for (const std::wstring& path : spelled)
        paths.push_back(WithSingleSeparators(path));
    const std::wstring& first = paths.front();
    bool found = false;
    if (IsDriveRoot(first))
        found = DriveRootInMyComputer(desktop.Get(), first, folder, items);
    else if (IsUncServerRoot(first) || IsUncShareRoot(first))
        found = NetworkRoot(first, folder, items);
    else
        found = ItemsOfOneFolder(desktop.Get(), paths, folder, items);
    if (!found) {
        folder.Reset();
        items.clear();
    }
    return found;
}

}  // namespace nesk
