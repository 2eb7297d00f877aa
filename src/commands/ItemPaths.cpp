/*
 * Checks item texts, each a path, before the list acts on them: whether an item is a .url link
 * file in the data folder, whether a file may be deleted or recycled, which dropped names may be
 * taken in, and which folder to open for an item. Names are first checked against NameRules; the
 * delete checks then ask the IFileSystem, refusing folders, reparse points, and any found name
 * that differs from the item beyond ASCII case. Only A to Z are folded, so names that differ in
 * the case of other letters never match.
 */
#include "commands/ItemPaths.h"

#include "platform/NameRules.h"

namespace nesk {
namespace {

wchar_t AsciiLower(wchar_t ch)
{
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

bool EqualAsciiIgnoreCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

}  // namespace

bool IsShortcutItem(const std::wstring& item, const std::wstring& dataFolder)
{
    size_t slash = item.rfind(L'\\');
    if (slash == std::wstring::npos)
        return false;
    // The folder part of "X:\name" is the root "X:\" itself; either way the text up to and
    // including the last backslash is what must equal the data folder.
    std::wstring folder = item.substr(0, slash + 1);
    std::wstring name = item.substr(slash + 1);
    // The name must be one plain file name: the system would resolve "/" and ".." into
    // another folder, stop at a NUL, and open a stream or a device after ":".
    for (wchar_t ch : name)
        if (IsForbiddenInName(ch) || ch == L'\0')
            return false;
    if (IsReservedDeviceName(name))
        return false;
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    // For example, "C:\data\Home.URL" with data folder "c:\Data\" gives folder "C:\data\" and
    // extension ".URL"; both match ignoring ASCII case, so the item counts.
    return EqualAsciiIgnoreCase(name.substr(dot), L".url") && EqualAsciiIgnoreCase(folder, dataFolder);
}

bool MayDeleteShortcutFile(const std::wstring& item, const std::wstring& dataFolder, IFileSystem& fs)
{
    if (!IsShortcutItem(item, dataFolder))
        return false;
    AttributeResult attributes = fs.GetAttributes(item);
    if (!attributes.ok || (attributes.attributes & (kAttrDirectory | kAttrReparsePoint)))
        return false;
    // Since IsShortcutItem matched the folder at the data folder's length,
    // item.substr(dataFolder.size()) is exactly the name, and the name the search reports must
    // equal it.
    FindResult found = fs.FindFirst(item);
    return found.found && !(found.attributes & (kAttrDirectory | kAttrReparsePoint)) &&
           EqualAsciiIgnoreCase(found.name, item.substr(dataFolder.size()));
}

bool MayRecycleOwnFile(const std::wstring& item, const std::wstring& ownFolder, IFileSystem& fs)
{
    // The item must be longer than the folder and begin with it. For "C:\Own\" and "C:\Own\a.txt"
    // the rest is "a.txt".
    if (ownFolder.empty() || item.size() <= ownFolder.size() || !EqualAsciiIgnoreCase(item.substr(0, ownFolder.size()), ownFolder))
        return false;
    std::wstring name = item.substr(ownFolder.size());
    for (wchar_t ch : name)
        if (IsForbiddenInName(ch) || ch == L'\0')
            return false;
    // A name made only of dots, such as ".." or ".", is refused.
    if (IsReservedDeviceName(name) || name.find_first_not_of(L'.') == std::wstring::npos)
        return false;
    AttributeResult attributes = fs.GetAttributes(item);
    if (!attributes.ok || (attributes.attributes & (kAttrDirectory | kAttrReparsePoint)))
        return false;
    FindResult found = fs.FindFirst(item);
    return found.found && !(found.attributes & (kAttrDirectory | kAttrReparsePoint)) &&
           EqualAsciiIgnoreCase(found.name, name);
}

bool MayTakeIn(const std::wstring& name)
{
    // Empty names and names over the path limit are refused, as are names holding a NUL or a
    // control character.
    if (name.empty() || !FitsPathLimit(name))
        return false;
    for (wchar_t ch : name)
        if (ch == L'\0' || IsControlInName(ch))
            return false;
    return true;
}

std::vector<std::wstring> NamesToTakeIn(const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> taken;
    taken.reserve(names.size());
    for (const auto& name : names)
        if (MayTakeIn(name))
            taken.push_back(name);
    return taken;
}

bool MayOpen(const std::wstring& item)
{
    // Empty or all-space texts open nothing, and neither does any text with a unit below 32.
    if (item.find_first_not_of(L' ') == std::wstring::npos)
        return false;
    for (wchar_t ch : item)
        if (ch < 32)
            return false;
    return true;
}

std::wstring FolderPart(const std::wstring& text)
{
    size_t last = text.find_last_of(L"\\:");
    if (last == std::wstring::npos)
        return std::wstring();
    // The last backslash or colon ends the folder. Examples: "C:\a\b" gives "C:\a", "C:\a" gives
    // "C:\", "C:x" gives "C:", and "\a" gives "\".
    bool keepsSeparator = text[last] != L'\\' || last == 0 || text[last - 1] == L':' || text[last - 1] == L'\\';
    return text.substr(0, keepsSeparator ? last + 1 : last);
}

std::optional<FolderLaunch> ParentFolderLaunch(const std::wstring& item, const PathPredicate& folderExists)
{
    // A text ending in a backslash, such as a drive root, opens kDrivesFolder, paired with that
    // folder's own folder part.
    if (!item.empty() && item.back() == L'\\')
        return FolderLaunch{kDrivesFolder, FolderPart(kDrivesFolder)};
    std::wstring target = FolderPart(item);
    // When the parent folder does not exist, there is nothing to open.
    if (!folderExists(target))
        return std::nullopt;
    return FolderLaunch{target, FolderPart(target)};
}

}  // namespace nesk
