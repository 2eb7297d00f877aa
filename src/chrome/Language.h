// The languages of the interface, and how the setting in Nesk.ini names them.
#pragma once

#include <optional>
#include <string>

namespace nesk {

enum class Language { Japanese, English };

// Where Nesk.ini keeps the choice; without it the language of the user's Windows decides.
inline const std::wstring kLanguageSection = L"Options";
inline const std::wstring kLanguageKey = L"Language";

// "ja" or "en" in any letter case; anything else is no choice.
std::optional<Language> LanguageFromSetting(const std::wstring& value);

}  // namespace nesk
