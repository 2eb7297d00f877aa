/*
 * Stands the strip flush with the monitor's right edge, full height, its width scaled to a sane
 * DPI: 144 DPI gives 6 pixels.
 */
#include "chrome/EdgeStripPlacement.h"

#include <algorithm>

#include "chrome/Dpi.h"

namespace nesk {

ScreenRect EdgeStripRect(const ScreenRect& monitor, int dpi)
{
    int width = std::clamp(ScaleForDpi(kEdgeStripWidth, SaneDpi(dpi)), 1, std::max(1, monitor.right - monitor.left));
    return ScreenRect{monitor.right - width, monitor.top, monitor.right, monitor.bottom};
}

}  // namespace nesk
