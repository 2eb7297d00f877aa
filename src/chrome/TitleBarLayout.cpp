/*
 * Lays out the title bar by cutting scaled button widths off its right edge in turn (close,
 * maximize, minimize, tray), leaving the rest as the caption. It then maps a point to a part: the
 * top resize edges come first unless the window is maximized, then the buttons, then the caption.
 */
#include "chrome/TitleBarLayout.h"

#include <algorithm>

namespace nesk {

Box TitleBarLayout::Of(TitlePart part) const
{
    switch (part) {
    case TitlePart::TrayButton: return tray;
    case TitlePart::MinimizeButton: return minimize;
    case TitlePart::MaximizeButton: return maximize;
    case TitlePart::CloseButton: return close;
    case TitlePart::Caption: return caption;
    default: return Box{};
    }
}

TitleBarLayout LayOutTitleBar(int clientWidth, int dpi)
{
    int width = std::max(clientWidth, 0);
    int height = ScaleForDpi(kTitleBarHeight, dpi);
    TitleBarLayout layout;
    layout.bar = {0, 0, width, height};
    int right = width;
    // Each call cuts one button off the right of what is left. The left edge clamps at 0, so in a
    // window narrower than the buttons the later ones shrink to zero width at x 0 and contain no
    // point.
    auto take = [&](int buttonWidth) {
        Box box{std::max(right - ScaleForDpi(buttonWidth, dpi), 0), 0, right, height};
        right = box.left;
        return box;
    };
    layout.close = take(kCaptionButtonWidth);
    layout.maximize = take(kCaptionButtonWidth);
    layout.minimize = take(kCaptionButtonWidth);
    layout.tray = take(kTrayButtonWidth);
    layout.caption = {0, 0, right, height};
    return layout;
}

TitlePart HitTestTitleBar(const TitleBarLayout& layout, int x, int y, bool maximized, int resizeBand)
{
    if (!layout.bar.Contains(x, y))
        return TitlePart::None;
    if (!maximized && y < resizeBand) {
        // Example: with a 4-pixel band, TopLeft is x 0 to 11, TopRight is the bar's last 12
        // pixels, and Top is everything between them.
        int corner = 3 * resizeBand;
        if (x < corner)
            return TitlePart::TopLeft;
        if (x >= layout.bar.right - corner)
            return TitlePart::TopRight;
        return TitlePart::Top;
    }
    for (TitlePart part : {TitlePart::TrayButton, TitlePart::MinimizeButton, TitlePart::MaximizeButton,
                           TitlePart::CloseButton})
        if (layout.Of(part).Contains(x, y))
            return part;
    return TitlePart::Caption;
}

}  // namespace nesk
