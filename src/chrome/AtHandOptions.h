// The options that keep the window at hand, read from and written to the [Options] section
// of the data folder's Nesk.ini: the global hotkey and the screen-edge strip during drags.
#pragma once

#include <optional>
#include <string>

#include "chrome/Hotkey.h"
#include "list/IniFile.h"

namespace nesk {

inline const std::wstring kOptionsSection = L"Options";
inline const std::wstring kHotkeyKey = L"Hotkey";
inline const std::wstring kEdgeStripKey = L"EdgeStrip";

struct AtHandOptions {
    std::optional<Hotkey> hotkey = kDefaultHotkey;  // nothing: switched off
    bool edgeStrip = false;  // off unless asked for: a strip that pops a window up must be wanted
};

// Hotkey: missing or unreadable text gives Ctrl+Alt+Space, an empty text switches it off.
// EdgeStrip: a number, not 0 for on; anything else reads as off.
AtHandOptions ReadAtHandOptions(const IniFile& ini);

// The menu's switch; the hotkey is only ever written by hand.
void WriteEdgeStripOption(IniFile& ini, bool on);

}  // namespace nesk
