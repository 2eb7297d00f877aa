/*
 * Translates between hotkey texts and modifier bits plus virtual-key codes. ParseHotkey splits the
 * text at each "+", matches every trimmed part against the modifier table or, through FindKey, a
 * key name, then applies AllowedWith's rule on which keys need which modifiers. HotkeyText runs
 * the other way, through KeyName and the first four modifier entries. HotkeyFromSetting sits on
 * top of ParseHotkey and turns a stored value into the hotkey to register, falling back to the
 * default. The two tables are shared by both directions, so the order of their entries decides the
 * printed names.
 */
#include "chrome/Hotkey.h"

#include <array>

namespace nesk {
namespace {

struct Modifier {
    std::wstring_view name;
    unsigned bit;
};

// Printing order first; aliases after the name that is printed.
constexpr std::array kModifiers{
    Modifier{L"Ctrl", kHotkeyControl},  Modifier{L"Alt", kHotkeyAlt},   Modifier{L"Shift", kHotkeyShift},
    Modifier{L"Win", kHotkeyWin},       Modifier{L"Control", kHotkeyControl}, Modifier{L"Windows", kHotkeyWin},
};

struct NamedKey {
    std::wstring_view name;
    unsigned key;
    bool typing;
};

// Keys with a word for a name; the printed name of a code is its first entry.
constexpr std::array kNamedKeys{
    NamedKey{L"Space", kVkSpace, true},  NamedKey{L"Enter", kVkReturn, true}, NamedKey{L"Return", kVkReturn, true},
    NamedKey{L"Tab", 0x09, true},        NamedKey{L"Backspace", 0x08, true},  NamedKey{L"Esc", 0x1B, false},
    NamedKey{L"Escape", 0x1B, false},    NamedKey{L"Insert", 0x2D, false},    NamedKey{L"Ins", 0x2D, false},
    NamedKey{L"Delete", 0x2E, false},    NamedKey{L"Del", 0x2E, false},       NamedKey{L"Home", 0x24, false},
    NamedKey{L"End", 0x23, false},       NamedKey{L"PageUp", 0x21, false},    NamedKey{L"PgUp", 0x21, false},
    NamedKey{L"PageDown", 0x22, false},  NamedKey{L"PgDn", 0x22, false},      NamedKey{L"Left", 0x25, false},
    NamedKey{L"Up", 0x26, false},        NamedKey{L"Right", 0x27, false},     NamedKey{L"Down", 0x28, false},
    NamedKey{L"Pause", 0x13, false},
};

constexpr unsigned kVkNumpad0 = 0x60;

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::wstring_view Trimmed(std::wstring_view part)
{
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!part.empty() && blank(part.front()))
        part.remove_prefix(1);
    while (!part.empty() && blank(part.back()))
        part.remove_suffix(1);
    return part;
}

// "1".."24" after a prefix, without leading zeros.
std::optional<unsigned> SmallNumber(std::wstring_view digits, unsigned highest)
{
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == L'0'))
        return std::nullopt;
    unsigned value = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value <= highest ? std::optional<unsigned>(value) : std::nullopt;
}

std::optional<NamedKey> FindKey(std::wstring_view name)
{
    // A single character is a letter or digit whose virtual-key code equals its upper-case ASCII
    // code: "q" gives 0x51. A lone "F" is handled here, as the letter.
    if (name.size() == 1) {
        wchar_t c = AsciiLower(name[0]);
        if (c >= L'a' && c <= L'z')
            return NamedKey{{}, static_cast<unsigned>(c - L'a' + L'A'), true};
        if (c >= L'0' && c <= L'9')
            return NamedKey{{}, static_cast<unsigned>(c), true};
        return std::nullopt;
    }
    // "F13" gives kVkF1 + 12 = 0x7C; "F25" fails SmallNumber and then matches nothing in the later
    // branches.
    if (AsciiLower(name[0]) == L'f')
        if (std::optional<unsigned> n = SmallNumber(name.substr(1), 24); n && *n >= 1)
            return NamedKey{{}, kVkF1 + *n - 1, false};
    // Exactly four characters, so "Num7" gives 0x60 + 7 = 0x67 while "Num10" is refused.
    if (name.size() == 4 && SameName(name.substr(0, 3), L"Num"))
        if (std::optional<unsigned> n = SmallNumber(name.substr(3), 9))
            return NamedKey{{}, kVkNumpad0 + *n, true};
    for (const NamedKey& key : kNamedKeys)
        if (SameName(name, key.name))
            return key;
    return std::nullopt;
}

std::wstring KeyName(unsigned key)
{
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9'))
        return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= kVkF1 && key <= kVkF24)
        return L"F" + std::to_wstring(key - kVkF1 + 1);
    if (key >= kVkNumpad0 && key <= kVkNumpad0 + 9)
        return L"Num" + std::to_wstring(key - kVkNumpad0);
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return std::wstring(named.name);
    return {};
}

bool AllowedWith(const NamedKey& key, unsigned modifiers)
{
    // Shift alone does not count for a typing key: "Shift+A" has modifiers 0x4, which masked with
    // 0xB gives 0, so it is refused; "Ctrl+A" passes. A non-typing key needs any modifier, so
    // "Esc" alone is refused and "F13" alone passes.
    if (key.typing)
        return (modifiers & (kHotkeyControl | kHotkeyAlt | kHotkeyWin)) != 0;
    return modifiers != 0 || (key.key >= kVkF13 && key.key <= kVkF24);
}

}  // namespace

std::optional<Hotkey> ParseHotkey(std::wstring_view text)
{
    unsigned modifiers = 0;
    std::optional<NamedKey> key;
    for (;;) {
        // Each part must be non-empty after trimming, so "Ctrl++A", a leading "+" or a trailing
        // "+" all give nothing.
        size_t plus = text.find(L'+');
        std::wstring_view part = Trimmed(text.substr(0, plus));
        if (part.empty())
            return std::nullopt;
        const Modifier* modifier = nullptr;
        for (const Modifier& candidate : kModifiers)
            if (SameName(part, candidate.name))
                modifier = &candidate;
        if (modifier) {
            // Aliases share a bit, so "Ctrl+Control+A" counts as a modifier given twice.
            if (modifiers & modifier->bit)
                return std::nullopt;
            modifiers |= modifier->bit;
        } else {
            if (key)
                return std::nullopt;
            key = FindKey(part);
            if (!key)
                return std::nullopt;
        }
        if (plus == std::wstring_view::npos)
            break;
        // Trace of " ctrl + alt + space": "ctrl" sets 0x2, "alt" sets 0x1, "space" is the key, so
        // the result is {0x3, 0x20}.
        text.remove_prefix(plus + 1);
    }
    if (!key || !AllowedWith(*key, modifiers))
        return std::nullopt;
    return Hotkey{modifiers, key->key};
}

std::wstring HotkeyText(const Hotkey& hotkey)
{
    // The key name is checked first so that an unnamed code gives an empty text instead of a
    // dangling "Ctrl+". Example: {0xC, 'N'} prints "Shift+Win+N".
    std::wstring key = KeyName(hotkey.key);
    if (key.empty())
        return {};
    std::wstring text;
    for (size_t i = 0; i < 4; ++i)
        if (hotkey.modifiers & kModifiers[i].bit)
            text.append(kModifiers[i].name).append(L"+");
    return text + key;
}

std::optional<Hotkey> HotkeyFromSetting(const std::optional<std::wstring>& value)
{
    if (!value)
        return kDefaultHotkey;
    // A value of only spaces or tabs is blank and switches the hotkey off. A value that fails to
    // parse, such as "Shift+A", gives the default.
    if (Trimmed(*value).empty())
        return std::nullopt;
    return ParseHotkey(*value).value_or(kDefaultHotkey);
}

}  // namespace nesk
