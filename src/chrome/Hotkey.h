// Global hotkeys as the settings file writes them ("Ctrl+Alt+Space", "Win+Shift+N") and as
// RegisterHotKey takes them (modifier bits and a virtual-key code).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nesk {

// The values of MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN.
constexpr unsigned kHotkeyAlt = 0x1;
constexpr unsigned kHotkeyControl = 0x2;
constexpr unsigned kHotkeyShift = 0x4;
constexpr unsigned kHotkeyWin = 0x8;

// The virtual-key codes the texts name that a test or the default refers to.
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkF12 = 0x7B;
constexpr unsigned kVkF13 = 0x7C;
constexpr unsigned kVkF24 = 0x87;

struct Hotkey {
    unsigned modifiers = 0;  // kHotkey* bits
    unsigned key = 0;        // a virtual-key code
    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

inline constexpr Hotkey kDefaultHotkey{kHotkeyControl | kHotkeyAlt, kVkSpace};

// Names are matched without regard to letter case, spaces around "+" are allowed and the
// modifiers (Ctrl or Control, Alt, Shift, Win or Windows) may come in any order. Keys: A-Z, 0-9,
// F1-F24, Space, Enter (Return), Tab, Esc (Escape), Backspace, Insert (Ins), Delete (Del),
// Home, End, PageUp (PgUp), PageDown (PgDn), Left, Up, Right, Down, Pause, Num0-Num9.
// Punctuation keys are left out on purpose: their virtual-key codes differ between keyboard
// layouts (a Japanese keyboard's "@" sits where a US one has "["), so a text would mean
// another key on another machine.
//
// Refused (nothing): an empty part, no key, two keys, a modifier twice, an unknown name, and
// a key that would steal what the user types or presses in every program: a typing key
// (letter, digit, Space, Enter, Tab, Backspace, the number pad's digits) needs Ctrl, Alt or
// Win, since Shift alone is typing too; any other key needs at least one modifier, except
// F13-F24, which no program expects and which keyboards with extra keys send.
std::optional<Hotkey> ParseHotkey(std::wstring_view text);

// Ctrl+Alt+Shift+Win+Key in this order, each named as in the list above (its first name);
// empty for a key code that has no name here.
std::wstring HotkeyText(const Hotkey& hotkey);

// The hotkey a stored value asks for: no value at all, or one that does not parse, gives the
// default; an empty (or blank) value switches the hotkey off (nothing).
std::optional<Hotkey> HotkeyFromSetting(const std::optional<std::wstring>& value);

}  // namespace nesk
