// The shapes of the program's pictures and the canvas that covers pixels with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "chrome/PictureShapes.h"

namespace nesk::testing {
namespace {

using namespace shapes;

constexpr Rgb kWhite{255, 255, 255};

struct Picture {
    int size;
    std::vector<uint32_t> pixels;
    int Alpha(int x, int y) const { return static_cast<int>(pixels[y * size + x] >> 24); }
    int Red(int x, int y) const { return static_cast<int>(pixels[y * size + x] >> 16 & 0xFF); }
    int Green(int x, int y) const { return static_cast<int>(pixels[y * size + x] >> 8 & 0xFF); }
    int Blue(int x, int y) const { return static_cast<int>(pixels[y * size + x] & 0xFF); }
};

Picture Draw(int size, float units, const Shape& shape, Rgb colour = kWhite, bool premultiplied = false)
{
    Canvas canvas(size, units);
    canvas.Fill(shape, colour);
    return {size, canvas.Pixels(premultiplied)};
}

// Edges on grid lines give whole pixels in the exact colour, at any scale of the grid.
TEST(PictureShapes, BoxOnTheGridCoversWholePixels)
{
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const int scale = size / 16;
        const Picture p = Draw(size, 16, Box(4, 3, 12, 9), Rgb{200, 100, 50});
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool inside = x >= 4 * scale && x < 12 * scale && y >= 3 * scale && y < 9 * scale;
                ASSERT_EQ(p.Alpha(x, y), inside ? 255 : 0) << x << "," << y;
                if (inside)
                    ASSERT_TRUE(p.Red(x, y) == 200 && p.Green(x, y) == 100 && p.Blue(x, y) == 50) << x << "," << y;
                else
                    ASSERT_EQ(p.pixels[y * size + x], 0u) << x << "," << y;
            }
    }
}

// An edge through the middle of a pixel covers half of it: half alpha, and the colour kept whole
// with straight alpha or halved when premultiplied.
TEST(PictureShapes, EdgeOffTheGridIsAntialiased)
{
    const Shape box = Box(2.5f, 2, 6, 6);
    const Picture straight = Draw(8, 8, box, Rgb{200, 100, 50}, false);
    const Picture premultiplied = Draw(8, 8, box, Rgb{200, 100, 50}, true);
    for (int y = 2; y < 6; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(straight.Alpha(1, y), 0);
        EXPECT_EQ(straight.Alpha(2, y), 128);
        EXPECT_EQ(straight.Alpha(3, y), 255);
        EXPECT_EQ(straight.Red(2, y), 200);
        EXPECT_EQ(straight.Blue(2, y), 50);
        EXPECT_EQ(premultiplied.Alpha(2, y), 128);
        EXPECT_EQ(premultiplied.Red(2, y), 100);
        EXPECT_EQ(premultiplied.Blue(2, y), 25);
        EXPECT_EQ(premultiplied.Red(3, y), 200);
    }
    // A rounded corner is partly covered too, never more than the straight edge beside it.
    const Picture rounded = Draw(8, 8, Box(2, 2, 6, 6, 1.5f));
    EXPECT_GT(rounded.Alpha(2, 2), 0);
    EXPECT_LT(rounded.Alpha(2, 2), 255);
    EXPECT_EQ(rounded.Alpha(2, 4), 255);
}

// Every pixel shows the share of its samples that lie inside the shape: the pixels the canvas
// settles from their centre alone (wholly inside or outside) agree with asking every sample, and
// no shape's box cuts off a part of it. Shapes reaching past the canvas are clipped. The sizes
// are multiples of 8, so no sample falls exactly on an edge at a whole or half unit, where
// rounding alone would decide.
TEST(PictureShapes, CoverageIsTheShareOfSamplesInside)
{
    struct Case {
        const char* name;
        Shape shape;
    } cases[] = {
        {"circle", Circle(12, 12, 7.3f)},
        {"diagonal stroke", Stroke({{3, 20}, {21, 4}}, 2.6f)},
        {"bent stroke", Stroke({{3.5f, 8}, {6.5f, 11}, {12, 5}}, 2.4f)},
        {"concave polygon", Polygon({{2, 2}, {20, 2}, {20, 20}, {14, 20}, {14, 8}, {2, 8}})},
        {"turned box", Turn(Box(12, 5, 14, 13), 12, 13, 14)},
        {"ring", Outline(Circle(12, 12, 8), 2.4f)},
        {"grown union", Grow(Union(Box(3, 3, 9, 9, 1), Circle(15, 15, 4)), 1.5f)},
        {"dashes", Dashes({{5, 3}, {19, 3}, {21, 10}, {21, 21}, {5, 21}}, 2, 3, 2.2f)},
        {"arc", Stroke(Arc(12, 13, 8, 38, 322), 3)},
        {"past the canvas", Circle(1, 22, 6)},
    };
    for (const Case& c : cases) {
        for (int size : {24, 16, 40}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << size);
            const float scale = size / 24.f;
            const Picture p = Draw(size, 24, c.shape);
            int covered = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    int inside = 0;
                    for (int j = 0; j < Canvas::kSamples; ++j)
                        for (int i = 0; i < Canvas::kSamples; ++i)
                            if (c.shape.d({(x + (i + 0.5f) / Canvas::kSamples) / scale,
                                           (y + (j + 0.5f) / Canvas::kSamples) / scale}) < 0)
                                ++inside;
                    const float share = float(inside) / (Canvas::kSamples * Canvas::kSamples);
                    ASSERT_EQ(p.Alpha(x, y), std::lround(255 * share)) << x << "," << y;
                    covered += inside > 0;
                }
            EXPECT_GT(covered, 0);
        }
    }
}

// A circle in the middle of the canvas comes out the same mirrored either way and across the
// diagonal, and its area is the circle's.
TEST(PictureShapes, CircleIsSymmetricAndHasItsArea)
{
    const float radius = 5.3f;
    const Picture p = Draw(16, 16, Circle(8, 8, radius));
    double area = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(p.Alpha(x, y), p.Alpha(15 - x, y)) << x << "," << y;
            ASSERT_EQ(p.Alpha(x, y), p.Alpha(x, 15 - y)) << x << "," << y;
            ASSERT_EQ(p.Alpha(x, y), p.Alpha(y, x)) << x << "," << y;
            area += p.Alpha(x, y) / 255.0;
        }
    EXPECT_NEAR(area, 3.14159265 * radius * radius, 0.5);
    EXPECT_EQ(p.Alpha(8, 8), 255);
    EXPECT_EQ(p.Alpha(0, 0), 0);
}

// A turn is clockwise on screen: an arm pointing right ends up pointing down.
TEST(PictureShapes, TurnIsClockwiseOnScreen)
{
    const Picture turned = Draw(16, 16, Turn(Box(8, 7, 14, 9), 8, 8, 90));
    const Picture expected = Draw(16, 16, Box(7, 8, 9, 14));
    EXPECT_EQ(turned.pixels, expected.pixels);
}

// A stamp clears a gap of the given width around its shape, so what lies beneath shows its
// edge as the background and not as an outline.
TEST(PictureShapes, StampClearsAGapAroundItsShape)
{
    Canvas canvas(16, 16);
    canvas.Fill(Box(0, 0, 16, 16), Rgb{100, 100, 100});
    canvas.Stamp(Box(6, 6, 10, 10), Rgb{250, 0, 0}, 2);
    const Picture p{16, canvas.Pixels(false)};
    for (int x : {3, 12})
        EXPECT_EQ(p.Alpha(x, 7), 255) << x;
    for (int x : {4, 5, 10, 11}) {
        EXPECT_EQ(p.Alpha(x, 7), 0) << x;
        EXPECT_EQ(p.Alpha(7, x), 0) << x;
    }
    EXPECT_EQ(p.Alpha(7, 7), 255);
    EXPECT_EQ(p.Red(7, 7), 250);
    EXPECT_EQ(p.Green(7, 7), 0);
    EXPECT_EQ(p.Red(2, 7), 100);
}

}  // namespace
}  // namespace nesk::testing
