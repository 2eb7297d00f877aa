// Where the drag strip stands for a monitor and its DPI.
#include <gtest/gtest.h>

#include "chrome/EdgeStripPlacement.h"

namespace nesk::testing {
namespace {

TEST(EdgeStripPlacement, RightEdgeOfTheMonitorAtItsDpi)
{
    struct Case {
        ScreenRect monitor;
        int dpi;
        ScreenRect strip;
    } cases[] = {
        {{0, 0, 1920, 1080}, 96, {1916, 0, 1920, 1080}},
        {{0, 0, 1920, 1080}, 144, {1914, 0, 1920, 1080}},
        {{0, 0, 3840, 2160}, 192, {3832, 0, 3840, 2160}},
        {{0, 0, 1366, 768}, 120, {1361, 0, 1366, 768}},
        // Two monitors side by side: each has its own strip at its own DPI.
        {{0, 0, 2560, 1440}, 144, {2554, 0, 2560, 1440}},
        {{2560, 200, 4480, 1280}, 96, {4476, 200, 4480, 1280}},
        // A monitor left of the primary one has negative coordinates.
        {{-1280, -300, 0, 724}, 120, {-5, -300, 0, 724}},
        // An unusable DPI counts as 96; a monitor narrower than the strip is covered whole.
        {{0, 0, 800, 600}, 0, {796, 0, 800, 600}},
        {{0, 0, 3, 600}, 192, {0, 0, 3, 600}},
    };
    for (const auto& c : cases) {
        ScreenRect strip = EdgeStripRect(c.monitor, c.dpi);
        SCOPED_TRACE(::testing::Message() << c.monitor.left << "," << c.monitor.right << " at " << c.dpi);
        EXPECT_EQ(strip.left, c.strip.left);
        EXPECT_EQ(strip.top, c.strip.top);
        EXPECT_EQ(strip.right, c.strip.right);
        EXPECT_EQ(strip.bottom, c.strip.bottom);
    }
}

}  // namespace
}  // namespace nesk::testing
