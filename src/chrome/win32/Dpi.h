// The DPI a window is shown at, and the system's sizes and fonts for it. The calls for
// per-monitor DPI came with Windows 10 1607; they are looked up so the program still starts
// where they are missing and falls back to the screen's DPI.
#pragma once

#include <windows.h>

#include "chrome/Dpi.h"

namespace nesk {

// The window's DPI (the monitor it is on, for a per-monitor aware program); the screen's
// when the system cannot tell.
int DpiOfWindow(HWND window);
// The DPI the system's metrics and fonts are given in.
int SystemDpi();

// A font of the system's non-client metrics or the icon titles, with its height for `dpi`.
LOGFONTW MenuFontForDpi(int dpi);
LOGFONTW CaptionFontForDpi(int dpi);
LOGFONTW IconTitleFontForDpi(int dpi);

// The frame a window of these styles has around its client area at `dpi`.
RECT WindowFrameForDpi(DWORD style, DWORD exStyle, int dpi);

}  // namespace nesk
