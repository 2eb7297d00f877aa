// Where the strip that opens the window during a drag stands: along the right edge of a
// monitor, over its whole height, a few pixels wide at that monitor's DPI.
#pragma once

#include "chrome/Placement.h"

namespace nesk {

// At 96 DPI. Wide enough to be met by a pointer pushed against the edge at speed, narrow
// enough to leave the scroll bar of a maximized window usable as a drop place during a drag.
constexpr int kEdgeStripWidth = 4;

// The monitor's rectangle (not its work area: a taskbar on the right still leaves the
// screen's last pixels to push against) and its DPI; never wider than the monitor.
ScreenRect EdgeStripRect(const ScreenRect& monitor, int dpi);

}  // namespace nesk
