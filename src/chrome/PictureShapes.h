// The shapes the program's own pictures are drawn from, and the canvas that covers pixels with
// them.
//
// Every shape is described by a signed distance function (negative inside) in a design grid
// (32 units for toolbar pictures, 16 for the tray drawing). The canvas supersamples each pixel,
// so edges that lie on the grid come out as hard pixel edges and everything else is
// antialiased. Shapes that overlap are separated by erasing a thin gap around the upper one
// rather than outlining it, which keeps the pictures flat and lets the toolbar's own background
// show through.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nesk::shapes {

struct Pt {
    float x, y;
};

struct Rgb {
    float r, g, b;
};

using Sdf = std::function<float(Pt)>;

// A shape: its distance function and a box that holds every point inside it.
struct Shape {
    Sdf d;
    float x0, y0, x1, y1;
};

Shape Box(float x0, float y0, float x1, float y1, float radius = 0);
Shape Circle(float cx, float cy, float r);
// A stroke of the given width along connected points, with round caps and joins.
Shape Stroke(std::vector<Pt> points, float width);
// A straight stroke with square-cut ends, for dashes.
Shape Bar(Pt a, Pt b, float width);
// Exact signed distance to a simple polygon (inside by the even-odd rule).
Shape Polygon(std::vector<Pt> v);
// Points along a circular arc; angles in degrees, clockwise from twelve o'clock.
std::vector<Pt> Arc(float cx, float cy, float r, float from, float to, int steps = 48);
Shape Union(Shape a, Shape b);
Shape Grow(Shape a, float by);
// The band of the given width just inside a shape's edge: its outline, drawn inward so that an
// outline on grid lines stays on whole pixels.
Shape Outline(Shape a, float width);
// Turns a shape by the given degrees (clockwise on screen) around a point.
Shape Turn(Shape a, float cx, float cy, float degrees);
// Square-cut dashes along a closed path; a dash that meets a corner turns it.
Shape Dashes(const std::vector<Pt>& path, float width, float on, float off);

// A premultiplied RGBA canvas of size x size pixels showing `units` x `units` of the design grid.
class Canvas {
public:
    static constexpr int kSamples = 6;  // per axis, so 36 coverage levels

    Canvas(int size, float units);

    int Size() const { return size_; }

    void Fill(const Shape& s, Rgb c, float opacity = 1);
    void Erase(const Shape& s);
    // Clears a gap around the shape, then fills it.
    void Stamp(const Shape& s, Rgb c, float gap = 1.5f);

    // Top-down BGRA pixels, premultiplied or with straight alpha.
    std::vector<uint32_t> Pixels(bool premultiplied) const;

private:
    template <typename Blend>
    void Paint(const Shape& s, Blend blend);

    int size_;
    float scale_;
    std::vector<float> rgba_;
};

}  // namespace nesk::shapes
