/*
 * Builds the startup shortcut's file name and argument text from a list file's path, and tells
 * whether a shortcut's arguments name a given list. The name comes from the file name with
 * ".Nesk.log" or its last extension dropped, cut to kMaxListNameLength characters; matching trims
 * spaces and one pair of quotes, then compares A-Z without case.
 */
#include "shell/StartupShortcutNames.h"

#include <string_view>

namespace nesk {
namespace {

constexpr std::wstring_view kListExtension = L".Nesk.log";
constexpr size_t kMaxListNameLength = 100;

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring_view Unquoted(std::wstring_view text)
{
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    // One pair only, and only when both ends are quotes: a lone opening quote stays part of the
    // text.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The file name without ".Nesk.log" (as the title shows it), or without its last extension
// for a list saved under another ending.
std::wstring ListName(const std::wstring& listFile)
{
    size_t slash = listFile.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? listFile : listFile.substr(slash + 1);
    // The strict size test sends a file named just ".Nesk.log" to the last-dot rule, giving
    // ".Nesk"; dot > 0 keeps a name such as ".work" whole.
    if (name.size() > kListExtension.size() && name.ends_with(kListExtension))
        name.resize(name.size() - kListExtension.size());
    else if (size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    if (name.size() > kMaxListNameLength)
        name.resize(kMaxListNameLength);
    return name;
}

}  // namespace

std::wstring StartupShortcutFileName(const std::wstring& listFile, int copy)
{
    std::wstring name = listFile.empty() ? std::wstring(L"Nesk") : L"Nesk - " + ListName(listFile);
    // A copy of 1 or less adds nothing; copy 2 of list Work gives "Nesk - Work (2).lnk".
    if (copy > 1)
        name += L" (" + std::to_wstring(copy) + L")";
    return name + L".lnk";
}

std::wstring StartupShortcutArguments(const std::wstring& listFile)
{
    return listFile.empty() ? std::wstring() : L"\"" + listFile + L"\"";
}

bool StartupArgumentsNameList(const std::wstring& arguments, const std::wstring& listFile)
{
    std::wstring_view given = Unquoted(arguments);
    if (given.size() != listFile.size())
        return false;
    for (size_t i = 0; i < given.size(); ++i)
        if (AsciiLower(given[i]) != AsciiLower(listFile[i]))
            return false;
    return true;
}

}  // namespace nesk
