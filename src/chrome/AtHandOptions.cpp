/*
 * Reads the hotkey and edge-strip options from the Options section and writes the edge-strip
 * switch back as "1" or "0"; a missing EdgeStrip reads as off.
 */
#include "chrome/AtHandOptions.h"

namespace nesk {

AtHandOptions ReadAtHandOptions(const IniFile& ini)
{
    AtHandOptions options;
    options.hotkey = HotkeyFromSetting(ini.ReadString(kOptionsSection, kHotkeyKey));
    options.edgeStrip = ini.ReadInteger(kOptionsSection, kEdgeStripKey).value_or(0) != 0;
    return options;
}

void WriteEdgeStripOption(IniFile& ini, bool on)
{
    ini.WriteString(kOptionsSection, kEdgeStripKey, on ? L"1" : L"0");
}

}  // namespace nesk
