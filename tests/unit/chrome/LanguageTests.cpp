// The language setting of Nesk.ini: which values choose a language, and where it is read.
#include <gtest/gtest.h>

#include "chrome/Language.h"
#include "fakes/FakePlatform.h"
#include "list/IniFile.h"

namespace nesk::testing {
namespace {

TEST(Language, OnlyJaAndEnChoose)
{
    struct Case {
        const wchar_t* value;
        std::optional<Language> language;
    } cases[] = {
        {L"ja", Language::Japanese}, {L"en", Language::English}, {L"JA", Language::Japanese},
        {L"En", Language::English},  {L"", std::nullopt},        {L"jp", std::nullopt},
        {L"english", std::nullopt},  {L"en-US", std::nullopt},   {L"ja ", std::nullopt},
        {L"e", std::nullopt},        {L"0", std::nullopt},
        // Letters that fold to "en" or "ja" only outside ASCII are no choice.
        {L"\xFF45n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromSetting(c.value), c.language) << c.value;
}

// Section and key names compare through the platform's collation.
class LanguageIni : public fakes::FakePlatformTest {};

TEST_F(LanguageIni, ReadFromTheOptionsSectionOfNeskIni)
{
    struct Case {
        std::vector<std::wstring> lines;
        std::optional<Language> language;
    } cases[] = {
        {{L"[Options]", L"Language=en"}, Language::English},
        {{L"[Window]", L"Top=1", L"[options]", L"language = ja "}, Language::Japanese},
        {{L"[Window]", L"Language=en"}, std::nullopt},
        {{L"[Options]", L";Language=en"}, std::nullopt},
        {{L"[Options]", L"Language=fr"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::Parse(c.lines);
        std::optional<std::wstring> value = ini.ReadString(kLanguageSection, kLanguageKey);
        EXPECT_EQ(value ? LanguageFromSetting(*value) : std::nullopt, c.language)
            << (c.lines.empty() ? L"" : c.lines.back());
    }
}

}  // namespace
}  // namespace nesk::testing
