/*
 * Character and name tests for Windows file names and paths. OwnFileName combines them in a fixed
 * order: it replaces forbidden characters and lone surrogates first, then fixes names of dots
 * only, then prefixes device names, so each later check sees the already-replaced text.
 * IsLoneSurrogateAt and CutOnWholeCharacter treat pairs specially only when wchar_t is 16 bits
 * wide.
 */
#include "platform/NameRules.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace nesk {
namespace {

// Only a-z are changed; every other letter stays as it is.
wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The superscript digits one to three: Windows keeps COM¹ and LPT² as it keeps COM1 and LPT2.
bool IsDeviceDigit(wchar_t c) { return (c >= L'1' && c <= L'9') || c == 0x00B9 || c == 0x00B2 || c == 0x00B3; }

// Each unit goes through the unsigned form of its type, so a std::string byte from 0x80 to 0xFF is
// taken as that value and never counts as a control.
template <typename S>
S CutAtControl(const S& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (IsControlCharacter(static_cast<wchar_t>(static_cast<std::make_unsigned_t<typename S::value_type>>(text[i]))))
            return text.substr(0, i);
    return text;
}

}  // namespace

bool FitsPathLimit(const std::wstring& text)
{
    // Strict, because the limit counts the NUL: 32766 units fit and 32767 do not.
    return text.size() < kMaxPathUnits;
}

bool IsControlCharacter(wchar_t c)
{
    return static_cast<uint32_t>(c) < 0x20 || c == 0x7F;
}

bool IsControlInName(wchar_t c)
{
    return static_cast<uint32_t>(c) < 0x20;
}

bool IsForbiddenInName(wchar_t c)
{
    return IsControlInName(c) || std::wstring_view(L"\"*/:<>?\\|").find(c) != std::wstring_view::npos;
}

bool IsReservedDeviceName(const std::wstring& name)
{
    std::wstring stem = name.substr(0, name.find(L'.'));
    // Blanks at the end of the stem are dropped, so "CON .txt" and "con " both count.
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L'.'))
        stem.pop_back();
    for (auto& c : stem)
        c = AsciiUpper(c);
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" ||
        stem == L"CONOUT$")
        return true;
    // Exactly four characters: "COM1" counts, "COM0" and "COM10" do not.
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && IsDeviceDigit(stem[3]);
}

std::wstring OwnFileName(const std::wstring& name)
{
    std::wstring own = name;
    for (size_t i = 0; i < own.size(); ++i)
        if (IsForbiddenInName(own[i]) || IsLoneSurrogateAt(own, i))
            own[i] = L'_';
    // Dots only, or nothing: ".." becomes "__" and an empty name becomes "_".
    if (own.find_first_not_of(L'.') == std::wstring::npos)
        own.assign(own.size() + (own.empty() ? 1 : 0), L'_');
    // The prefix turns "nul.txt" into "_nul.txt", whose stem "_NUL" is no device name.
    if (IsReservedDeviceName(own))
        own.insert(0, L"_");
    return own;
}

std::wstring UpToFirstControl(const std::wstring& text) { return CutAtControl(text); }
std::string UpToFirstControl(const std::string& text) { return CutAtControl(text); }

bool IsLoneSurrogateAt(const std::wstring& text, size_t at)
{
    wchar_t c = text[at];
    if constexpr (sizeof(wchar_t) == 2) {
        if (IsHighSurrogate(c))
            return at + 1 >= text.size() || !IsLowSurrogate(text[at + 1]);
        if (IsLowSurrogate(c))
            return at == 0 || !IsHighSurrogate(text[at - 1]);
        return false;
    } else {
        return IsHighSurrogate(c) || IsLowSurrogate(c);
    }
}

std::wstring CutOnWholeCharacter(const std::wstring& text, size_t units)
{
    if (text.size() <= units)
        return text;
    // Backs off only when the cut falls between a high and a low surrogate: cutting a text that
    // starts with a pair at 1 unit gives an empty text.
    if (sizeof(wchar_t) == 2 && units > 0 && IsHighSurrogate(text[units - 1]) && IsLowSurrogate(text[units]))
        --units;
    return text.substr(0, units);
}

}  // namespace nesk
