// Hotkey texts as the settings file holds them: what parses, what prints, and which texts are
// refused so the default holds.
#include <gtest/gtest.h>

#include "chrome/Hotkey.h"

namespace nesk::testing {
namespace {

constexpr unsigned kCtrl = kHotkeyControl, kAlt = kHotkeyAlt, kShift = kHotkeyShift, kWin = kHotkeyWin;

TEST(Hotkey, TextsParseAndPrintInTheCanonicalOrder)
{
    struct Case {
        const wchar_t* text;
        Hotkey hotkey;
        const wchar_t* printed;
    } cases[] = {
        {L"Ctrl+Alt+Space", {kCtrl | kAlt, 0x20}, L"Ctrl+Alt+Space"},
        {L"Win+Shift+N", {kWin | kShift, 'N'}, L"Shift+Win+N"},
        {L"Ctrl+F12", {kCtrl, 0x7B}, L"Ctrl+F12"},
        {L"Alt+Shift+1", {kAlt | kShift, '1'}, L"Alt+Shift+1"},
        {L"ctrl+alt+space", {kCtrl | kAlt, 0x20}, L"Ctrl+Alt+Space"},
        {L"  Shift + Control +  alt+ x ", {kCtrl | kAlt | kShift, 'X'}, L"Ctrl+Alt+Shift+X"},
        {L"WINDOWS+Z", {kWin, 'Z'}, L"Win+Z"},
        {L"Alt+Return", {kAlt, 0x0D}, L"Alt+Enter"},
        {L"Ctrl+Escape", {kCtrl, 0x1B}, L"Ctrl+Esc"},
        {L"Shift+F1", {kShift, 0x70}, L"Shift+F1"},
        {L"Shift+PgDn", {kShift, 0x22}, L"Shift+PageDown"},
        {L"Ctrl+Alt+Del", {kCtrl | kAlt, 0x2E}, L"Ctrl+Alt+Delete"},
        {L"Win+num7", {kWin, 0x67}, L"Win+Num7"},
        {L"Ctrl+Shift+Alt+Win+F24", {kCtrl | kAlt | kShift | kWin, 0x87}, L"Ctrl+Alt+Shift+Win+F24"},
        {L"F13", {0, 0x7C}, L"F13"},  // a key no program expects may stand alone
        {L"Ctrl+Pause", {kCtrl, 0x13}, L"Ctrl+Pause"},
        {L"Alt+Tab", {kAlt, 0x09}, L"Alt+Tab"},  // the system refuses to register it, not the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
        std::optional<Hotkey> parsed = ParseHotkey(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->modifiers, c.hotkey.modifiers);
        EXPECT_EQ(parsed->key, c.hotkey.key);
        EXPECT_EQ(HotkeyText(*parsed), c.printed);
        EXPECT_EQ(ParseHotkey(HotkeyText(*parsed)), parsed);
    }
}

TEST(Hotkey, BadTextsAreRefused)
{
    for (const wchar_t* text : {
             L"", L"   ", L"Ctrl", L"Ctrl+Alt", L"Shift+Win",      // no key
             L"Ctrl+A+B", L"Ctrl+F1+F2", L"Alt+Space+Space",     // two keys
             L"Ctrl+Ctrl+A", L"Control+Ctrl+A",                  // a modifier twice
             L"Ctrl++A", L"Ctrl+", L"+A", L"Ctrl+Alt+",          // an empty part
             L"Ctrl+Foo", L"Hyper+A", L"Ctrl+F0", L"Ctrl+F25", L"Ctrl+F01", L"Ctrl+Num10",
             L"Ctrl+AB", L"Ctrl+@", L"Ctrl+[", L"Ctrl+Ä", L"Ctrl-Alt-Space", L"Ctrl,A",
             L"A", L"1", L"Space", L"Enter", L"Num5",            // typing keys alone
             L"Shift+A", L"Shift+Space", L"Shift+9", L"Shift+Tab",  // Shift alone is typing too
             L"F1", L"F12", L"Esc", L"Delete", L"Home", L"Left",    // keys every program uses
         }) {
        EXPECT_FALSE(ParseHotkey(text)) << ::testing::PrintToString(std::wstring(text));
    }
}

TEST(Hotkey, StoredValueGivesTheDefaultOffOrTheKey)
{
    EXPECT_EQ(HotkeyFromSetting(std::nullopt), kDefaultHotkey);
    EXPECT_EQ(HotkeyText(kDefaultHotkey), L"Ctrl+Alt+Space");
    EXPECT_EQ(HotkeyFromSetting(L"Ctrl+Shift+K"), (Hotkey{kCtrl | kShift, 'K'}));
    EXPECT_EQ(HotkeyFromSetting(L""), std::nullopt);
    EXPECT_EQ(HotkeyFromSetting(L"  "), std::nullopt);
    for (const wchar_t* bad : {L"Ctrl", L"Q", L"Ctrl+Nope", L"Shift+A"})
        EXPECT_EQ(HotkeyFromSetting(bad), kDefaultHotkey);
}

TEST(Hotkey, PrintsNothingForACodeWithoutAName)
{
    EXPECT_EQ(HotkeyText(Hotkey{kCtrl, 0xBA}), L"");  // a layout's punctuation key
    EXPECT_EQ(HotkeyText(Hotkey{kCtrl, 0}), L"");
}

}  // namespace
}  // namespace nesk::testing
