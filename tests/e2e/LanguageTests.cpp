// The interface's language as a user meets it: the setting in Nesk.ini, and a system whose
// language is not Japanese, seen through the message for a file that is not a list.
#include <gtest/gtest.h>

#include "e2e/Driver.h"

namespace nesk::e2e {
namespace {

using Lines = std::vector<std::wstring>;

class InterfaceLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDataFolder();
        WriteLines(DataFolder() + L"Nesk.lst", {L"C:\\default"});
        plain = TempFolder() + L"plain.txt";
        WriteLines(plain, {L"not a list"});
    }
    void TearDown() override { ResetDataFolder(); }

    // Nesk.ini as a user would write it by hand: ANSI text.
    void ChooseInIni(const char* value)
    {
        WriteBytes(DataFolder() + L"Nesk.ini", std::string("[Options]\r\nLanguage=") + value + "\r\n");
    }

    // The refusal message's caption and text, then the window's list once it is answered.
    void ExpectMessage(NeskProcess& nesk, const std::wstring& text)
    {
        MessageBoxInfo box = WaitForMessageBox(nesk.Id(), 20000);
        EXPECT_EQ(box.caption, L"Nesk");
        EXPECT_EQ(box.text, text);
        PressButton(box.window);
        EXPECT_EQ(ListItems(nesk.MainWindow()), Lines{L"C:\\default"});
        ASSERT_TRUE(nesk.Close());
    }

    std::wstring English() const { return plain + L"\r\nis not a Nesk file."; }
    std::wstring Japanese() const { return plain + L"は\r\nNeskファイルではありません。"; }

    std::wstring plain;
};

TEST_F(InterfaceLanguage, SettingChoosesTheLanguageAndKeepsTheIniAsItWas)
{
    struct Case {
        const char* value;
        bool english;
    } cases[] = {{"en", true}, {"ja", false}, {"fr", false}};  // this system speaks Japanese
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ChooseInIni(c.value);
        NeskProcess nesk(QuoteArgument(plain));
        ExpectMessage(nesk, c.english ? English() : Japanese());
        // The window writes its own settings beside the choice, which stays as written.
        std::string ini = ReadBytes(DataFolder() + L"Nesk.ini");
        EXPECT_NE(ini.find(std::string("[Options]\r\nLanguage=") + c.value + "\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("[Window]"), std::string::npos) << ini;
    }
}

TEST_F(InterfaceLanguage, EnglishSystemShowsEnglishUnlessTheSettingSaysJapanese)
{
    struct Case {
        const char* setting;  // nullptr: no Nesk.ini
        bool english;
    } cases[] = {{nullptr, true}, {"ja", false}, {"xx", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "no setting");
        ResetDataFolder();
        WriteLines(DataFolder() + L"Nesk.lst", {L"C:\\default"});
        if (c.setting)
            ChooseInIni(c.setting);
        std::unique_ptr<NeskProcess> nesk = NeskProcess::StartWithLocale("en_US.UTF-8", plain);
        ExpectMessage(*nesk, c.english ? English() : Japanese());
    }
}

}  // namespace
}  // namespace nesk::e2e
