// Sizes at 96 DPI scaled for other screens, and the title bar laid out at them.
#include <gtest/gtest.h>

#include "chrome/Dpi.h"
#include "chrome/TitleBarLayout.h"
#include "commands/Zoom.h"

namespace nesk::testing {
namespace {

// Each case is pixels × dpi / 96, rounded half away from zero: 38 at 144 gives 57, 1 at 144 gives
// 1.5 → 2, -5 at 144 gives -7.5 → -8, and -1 at 120 gives -1.25 → -1.
TEST(Dpi, SizesScaleAndRoundToTheNearestPixel)
{
    struct Case {
        int pixels, dpi, scaled;
    } cases[] = {
        {38, 96, 38},  {38, 144, 57}, {38, 192, 76}, {46, 144, 69}, {58, 120, 73},  // 72.5 rounds up
        {1, 144, 2},   {1, 120, 1},   {5, 144, 8},   {24, 168, 42}, {0, 192, 0},
        {-5, 144, -8}, {-1, 120, -1}, {32, 72, 24},  {20, 125, 26},
        {1000000, 960, 10000000},  // no overflow on the way
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

// The pairs 47/48 and 960/961 bracket the range of DPIs kept as given; any other value becomes 96.
TEST(Dpi, UnusableDpisFallBackTo96)
{
    for (int dpi : {0, -144, 47, 961, 65535})
        EXPECT_EQ(SaneDpi(dpi), 96) << dpi;
    for (int dpi : {48, 96, 120, 144, 192, 288, 960})
        EXPECT_EQ(SaneDpi(dpi), dpi);
}

// At every DPI the close button ends at the window's right edge. The other caption buttons and the
// tray button line up leftwards, and the caption ends where the tray button begins.
TEST(Dpi, TitleBarAtHigherDpisIsTheSameBarScaled)
{
    for (int dpi : {96, 120, 144, 192}) {
        TitleBarLayout layout = LayOutTitleBar(1600, dpi);
        SCOPED_TRACE(dpi);
        EXPECT_EQ(layout.bar.bottom, ScaleForDpi(kTitleBarHeight, dpi));
        EXPECT_EQ(layout.close.right, 1600);
        EXPECT_EQ(layout.close.right - layout.close.left, ScaleForDpi(kCaptionButtonWidth, dpi));
        EXPECT_EQ(layout.maximize.right, layout.close.left);
        EXPECT_EQ(layout.minimize.right - layout.minimize.left, ScaleForDpi(kCaptionButtonWidth, dpi));
        EXPECT_EQ(layout.tray.right - layout.tray.left, ScaleForDpi(kTrayButtonWidth, dpi));
        EXPECT_EQ(layout.caption.right, layout.tray.left);
        EXPECT_EQ(HitTestTitleBar(layout, 1599, layout.bar.bottom - 1, false, 4), TitlePart::CloseButton);
        // bar.bottom is exclusive: the row at bottom - 1 still hits the close button, the row at
        // bottom hits nothing.
        EXPECT_EQ(HitTestTitleBar(layout, 1599, layout.bar.bottom, false, 4), TitlePart::None);
    }
    // At 192 DPI each width doubles: a 46-pixel caption button becomes 92, so close starts at 800
    // - 92 = 708. Three such buttons and a 116-pixel tray button put the tray at 800 - 276 - 116 =
    // 408.
    TitleBarLayout layout = LayOutTitleBar(800, 192);
    EXPECT_EQ(layout.close.left, 708);
    EXPECT_EQ(layout.tray.left, 800 - 3 * 92 - 116);
}

// At 144 DPI only 20 scales to 30 (19 gives 29, 21 gives 32), and at 192 only 40 doubles to 80, so
// the 9- and 18-point rows are 20 and 40 pixels at 96 DPI.
TEST(Dpi, RowHeightsScaleWhileFontSizesStayInPoints)
{
    // The zoom steps are points; only the pixels of a row follow the screen.
    EXPECT_EQ(ScaleForDpi(RowHeightForFontSize(9), 144), 30);
    EXPECT_EQ(ScaleForDpi(RowHeightForFontSize(13), 144), 44);  // 28.6 → 29 at 96, then 43.5 → 44
    EXPECT_EQ(ScaleForDpi(RowHeightForFontSize(18), 192), 80);
}

}  // namespace
}  // namespace nesk::testing
