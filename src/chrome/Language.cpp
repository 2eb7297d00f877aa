/*
 * Maps the stored language value to a language, lowering only ASCII letters; spaces are not
 * trimmed, so " en" is no choice.
 */
#include "chrome/Language.h"

#include <cwctype>

namespace nesk {

std::optional<Language> LanguageFromSetting(const std::wstring& value)
{
    std::wstring lower;
    for (wchar_t ch : value)
        lower.push_back(ch < 0x80 ? static_cast<wchar_t>(std::towlower(ch)) : ch);
    if (lower == L"ja")
        return Language::Japanese;
    if (lower == L"en")
        return Language::English;
    return std::nullopt;
}

}  // namespace nesk
