/*
 * Text-only tests and splits on backslash-separated Windows paths, with no file-system calls: root
 * kinds are told apart by counting backslashes after one trailing backslash is dropped, runs of
 * separators are collapsed, and paths are cut at their last backslash.
 */
#include "shell/ShellPaths.h"

#include <algorithm>

namespace nesk {
namespace {

std::wstring WithoutOneTrailingBackslash(const std::wstring& path)
{
    // Only one is dropped: "\\srv\\" becomes "\\srv\", whose three backslashes keep it from
    // counting as a server root.
    return !path.empty() && path.back() == L'\\' ? path.substr(0, path.size() - 1) : path;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool IsDriveRoot(const std::wstring& path)
{
    if (path.size() != 3)
        return false;
    wchar_t letter = path[0];
    bool ascii = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    return ascii && path[1] == L':' && path[2] == L'\\';
}

size_t CountBackslashes(const std::wstring& path)
{
    return static_cast<size_t>(std::count(path.begin(), path.end(), L'\\'));
}

bool IsUncServerRoot(const std::wstring& path)
{
    std::wstring text = WithoutOneTrailingBackslash(path);
    // Example: "\\srv\" becomes "\\srv", size 5 with only its two leading backslashes, so it is a
    // server root.
    return text.size() >= 3 && StartsWith(text, L"\\\\") && CountBackslashes(text) == 2;
}

bool IsUncShareRoot(const std::wstring& path)
{
    std::wstring text = WithoutOneTrailingBackslash(path);
    return text.size() >= 5 && StartsWith(text, L"\\\\") && CountBackslashes(text) == 3 &&
           !StartsWith(text, L"\\\\\\");
}

std::wstring WithSingleSeparators(const std::wstring& path)
{
    std::wstring single;
    single.reserve(path.size());
    // The two that open a network path are copied as they are; after them a backslash is kept only
    // when the text built so far does not already end in one, so "C:\a\\b" gives "C:\a\b".
    size_t start = StartsWith(path, L"\\\\") ? 2 : 0;
    single.append(path, 0, start);
    for (size_t i = start; i < path.size(); ++i)
        if (path[i] != L'\\' || single.empty() || single.back() != L'\\' || single.size() <= start)
            single += path[i];
    return single;
}

std::wstring ParentFolderPath(const std::wstring& path)
{
    size_t last = path.rfind(L'\\');
    if (last == std::wstring::npos)
        return std::wstring();
    // "C:\a.txt" lies in "C:\", which the namespace only knows with its backslash.
    if (last == 2 && path[1] == L':')
        return path.substr(0, 3);
    return path.substr(0, last);
}

std::wstring LastPathComponent(const std::wstring& path)
{
    size_t last = path.rfind(L'\\');
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

std::wstring FolderWithBackslash(const std::wstring& path)
{
    size_t last = path.rfind(L'\\');
    // Example: "C:\dir\a.txt" gives "C:\dir\", and "a.txt" gives empty text.
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

}  // namespace nesk
