#include "chrome/win32/Texts.h"

#include <windows.h>

#include <map>
#include <utility>

namespace nesk {
namespace {

std::optional<Language> chosenLanguage;

LANGID ResourceLanguage(Language language)
{
    return language == Language::Japanese ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)
                                          : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

}  // namespace

Language SystemLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese : Language::English;
}

void SetTextLanguage(Language language)
{
    chosenLanguage = language;
}

Language TextLanguage()
{
    if (!chosenLanguage)
        chosenLanguage = SystemLanguage();
    return *chosenLanguage;
}

// LoadStringW would pick the block by the thread's UI language, not by our choice; the table
// is read directly instead. Strings are kept in blocks of 16, block n + 1 holding ids 16n to
// 16n + 15, each string a length followed by that many UTF-16 units (no terminator).
std::optional<std::wstring> LoadText(TextId id, Language language)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1),
                                  ResourceLanguage(language));
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* units = static_cast<const WCHAR*>(loaded ? LockResource(loaded) : nullptr);
    if (!units)
        return std::nullopt;
    const WCHAR* end = units + SizeofResource(module, found) / sizeof(WCHAR);
    for (unsigned index = 0; units < end; ++index) {
        size_t length = *units++;
        if (length > static_cast<size_t>(end - units))
            return std::nullopt;
        if (index == id % 16)
            return length ? std::optional<std::wstring>(std::wstring(units, length)) : std::nullopt;
        units += length;
    }
    return std::nullopt;
}

const std::wstring& Text(TextId id)
{
    // Never emptied, so a reference handed out stays good for the life of the program.
    static std::map<std::pair<Language, TextId>, std::wstring> cache;
    Language language = TextLanguage();
    auto key = std::make_pair(language, id);
    auto it = cache.find(key);
    if (it == cache.end()) {
        Language other = language == Language::Japanese ? Language::English : Language::Japanese;
        std::optional<std::wstring> text = LoadText(id, language);
        if (!text)
            text = LoadText(id, other);
        it = cache.emplace(key, text.value_or(std::wstring())).first;
    }
    return it->second;
}

}  // namespace nesk
