#include "exchange/ShortcutFiles.h"

#include <algorithm>

#include "list/TextFile.h"
#include "platform/FileSystem.h"
#include "platform/NameRules.h"
#include "platform/Probes.h"

namespace nesk {
namespace {

constexpr size_t kMaxNameLength = 128;

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

}  // namespace

std::wstring ShortcutNameFromTitle(const std::wstring& title)
{
    std::wstring name = title;
    // Firefox ends its titles in " — Mozilla Firefox", others in an en dash: the browser's name
    // goes after whichever dash comes last, as after a hyphen.
    int dash = std::max({LastCharPos(L'-', name), LastCharPos(L'\u2014', name), LastCharPos(L'\u2013', name)});
    if (dash > 3)
        name.resize(static_cast<size_t>(dash) - 2);
    // Counted in UTF-16 units as Windows counts them, but never through the middle of a pair:
    // half a pair is no character, and no file can be created with it.
    name = CutOnWholeCharacter(name, kMaxNameLength);
    for (size_t i = 0; i < name.size(); ++i)
        if (IsForbiddenInName(name[i]) || IsLoneSurrogateAt(name, i))
            name[i] = L'_';
    if (IsReservedDeviceName(name + L".url"))
        name.insert(0, L"_");
    return name;
}

std::vector<std::wstring> InternetShortcutLines(const std::wstring& address)
{
    return {L"[InternetShortcut]", L"URL=" + UpToFirstControl(address)};
}

std::wstring ReadShortcutAddress(const std::wstring& path)
{
    std::vector<std::wstring> lines;
    if (LoadTextFile(lines, path, TextEncoding::Utf16LE) < 2)
        return {};
    for (const auto& line : lines)
        if (line.size() >= 4 && AsciiUpper(line[0]) == L'U' && AsciiUpper(line[1]) == L'R' &&
            AsciiUpper(line[2]) == L'L' && line[3] == L'=')
            return line.substr(4);
    return {};
}

std::wstring ShortcutPathFor(const std::wstring& dataFolder, const std::wstring& title, const std::wstring& address)
{
    std::wstring name = ShortcutNameFromTitle(title);
    for (int number = 1;; ++number) {
        std::wstring path = dataFolder + name + (number == 1 ? L"" : L" (" + std::to_wstring(number) + L")") + L".url";
        if (!ProbeFile(path))
            return path;
        try {
            if (ReadShortcutAddress(path) == address)
                return path;
        } catch (const FileError&) {
            return path;  // locked: the write will tell, and skip the drop
        }
    }
}

std::optional<std::wstring> WriteShortcutFile(const std::wstring& dataFolder, const std::wstring& title,
                                              const std::wstring& dropped)
{
    // What is read back from the file is what decides whether an existing file is this link's.
    const std::wstring address = UpToFirstControl(dropped);
    std::wstring path = ShortcutPathFor(dataFolder, title, address);
    if (!SaveTextFile(InternetShortcutLines(address), path, TextEncoding::Utf16LE))
        return std::nullopt;
    return path;
}

}  // namespace nesk
