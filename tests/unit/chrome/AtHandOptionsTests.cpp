// The options that keep the window at hand, as the [Options] section of Nesk.ini holds them.
#include <gtest/gtest.h>

#include "chrome/AtHandOptions.h"
#include "fakes/FakePlatform.h"

namespace nesk::testing {
namespace {

// Short names for the modifier flags; a hotkey here is these flags OR'd together plus a key code,
// e.g. Win+Shift+N is {kWin | kShift, 'N'}.
constexpr unsigned kCtrl = kHotkeyControl, kShift = kHotkeyShift, kWin = kHotkeyWin;

TEST(AtHandOptions, ReadFromTheOptionsSection)
{
    // Each case gives the ini lines and the hotkey and edge-strip switch expected. An empty
    // Hotkey= gives no hotkey at all. Unparsable text such as Ctrl+ keeps the default.
    // EdgeStrip=yes reads as off while 2 reads as on, and keys outside [Options] count for
    // nothing.
    struct Case {
        std::vector<std::wstring> lines;
        std::optional<Hotkey> hotkey;
        bool edgeStrip;
    } cases[] = {
        {{}, kDefaultHotkey, false},
        {{L"[Options]", L"Hotkey=Win+Shift+N", L"EdgeStrip=1"}, Hotkey{kWin | kShift, 'N'}, true},
        {{L"[options]", L"hotkey=", L"edgestrip=0"}, std::nullopt, false},
        {{L"[Options]", L"Hotkey=Ctrl+", L"EdgeStrip=yes"}, kDefaultHotkey, false},
        {{L"[Window]", L"Hotkey=Ctrl+F5", L"EdgeStrip=1"}, kDefaultHotkey, false},  // another section
        {{L"[Options]", L"EdgeStrip=2"}, kDefaultHotkey, true},
    };
    // One fake platform serves every case of the loop.
    fakes::ScopedFakePlatform fake;
    for (const auto& c : cases) {
        AtHandOptions options = ReadAtHandOptions(IniFile::Parse(c.lines));
        EXPECT_EQ(options.hotkey, c.hotkey);
        EXPECT_EQ(options.edgeStrip, c.edgeStrip);
    }
}

TEST(AtHandOptions, EdgeStripSwitchIsWrittenAndReadBack)
{
    fakes::ScopedFakePlatform fake;
    IniFile ini = IniFile::Parse({L"[Window]", L"Top=5", L"[Options]", L"Hotkey=Ctrl+F9"});
    // The same IniFile is written on, then off, and read back after each.
    WriteEdgeStripOption(ini, true);
    EXPECT_TRUE(ReadAtHandOptions(ini).edgeStrip);
    WriteEdgeStripOption(ini, false);
    AtHandOptions options = ReadAtHandOptions(ini);
    EXPECT_FALSE(options.edgeStrip);
    // 0x78 is the F9 of the hand-written Ctrl+F9, so writing EdgeStrip leaves the Hotkey line and
    // the Window section as they were.
    EXPECT_EQ(options.hotkey, (Hotkey{kCtrl, 0x78}));  // the hand-written key stays
    EXPECT_EQ(ini.ReadInteger(L"Window", L"Top"), 5);
}

}  // namespace
}  // namespace nesk::testing
