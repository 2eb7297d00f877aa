/*
 * Describes shapes as signed distance functions, negative inside and positive outside, together
 * with a bounding box in grid units. Builders such as Box, Circle, Stroke, Bar and Polygon make
 * shapes, and Union, Grow, Outline, Turn and Dashes combine or change them; each result captures
 * its inputs' functions by value. Canvas::Paint rasterizes a shape inside its bounding box,
 * supersampling only the pixels near an edge. Fill, Erase and Stamp blend the coverage into float
 * RGBA kept premultiplied in 0..255, and Pixels finally packs it into 32-bit pixels.
 */
#include "chrome/PictureShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nesk::shapes {
namespace {

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// Projects p onto the segment and clamps the position to the ends. Example: a=(0,0), b=(10,0),
// p=(13,4) gives h = clamp(1.3) = 1, so the distance is to (10,0), which is 5. A zero-length
// segment gives the distance to a.
float SegmentDistance(Pt p, Pt a, Pt b)
{
    const float bx = b.x - a.x, by = b.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float len2 = bx * bx + by * by;
    const float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.f, 1.f) : 0.f;
    return Length(px - bx * h, py - by * h);
}

}  // namespace

Shape Box(float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    return {[=](Pt p) {
                // The rectangle is shrunk by the radius, measured, and the radius subtracted,
                // which rounds the corners. Example without radius: box 0..10, p=(13,14) gives
                // qx=3, qy=4 and distance 5; inside, the result is the larger, negative q.
                const float qx = std::abs(p.x - cx) - hx + radius;
                const float qy = std::abs(p.y - cy) - hy + radius;
                return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
            },
            x0, y0, x1, y1};
}

Shape Circle(float cx, float cy, float r)
{
    return {[=](Pt p) { return Length(p.x - cx, p.y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape Stroke(std::vector<Pt> points, float width)
{
    // Indexes points[0], so a stroke needs at least one point. The box of the points is grown by
    // half the width.
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Pt& p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const float h = width / 2;
    return {[points = std::move(points), h](Pt p) {
                // Starting from the first point alone gives a one-point stroke a round dot, and
                // covers the case before the loop's first segment.
                float d = SegmentDistance(p, points[0], points[0]);
                for (size_t i = 1; i < points.size(); ++i)
                    d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
                return d - h;
            },
            x0 - h, y0 - h, x1 + h, y1 + h};
}

Shape Bar(Pt a, Pt b, float width)
{
    const float len = Length(b.x - a.x, b.y - a.y);
    // The point is measured in the bar's own frame. The ends are square and stop exactly at a and
    // b, unlike Stroke's round caps.
    const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const float hl = len / 2, hw = width / 2;
    return {[=](Pt p) {
                const float along = std::abs((p.x - mx) * ux + (p.y - my) * uy) - hl;
                const float across = std::abs((p.x - mx) * uy - (p.y - my) * ux) - hw;
                return Length(std::max(along, 0.f), std::max(across, 0.f)) + std::min(std::max(along, across), 0.f);
            },
            std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw};
}

Shape Polygon(std::vector<Pt> v)
{
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const Pt& p : v) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {[v = std::move(v)](Pt p) {
                float d = 1e9f;
                bool inside = false;
                // The edge from the last point back to the first closes the polygon. Crossings of
                // the rightward ray are counted, so an odd count means the point is inside, and
                // the sign of the edge distance follows from that.
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                    d = std::min(d, SegmentDistance(p, v[j], v[i]));
                    if ((v[i].y > p.y) != (v[j].y > p.y) &&
                        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            x0, y0, x1, y1};
}

std::vector<Pt> Arc(float cx, float cy, float r, float from, float to, int steps)
{
    std::vector<Pt> points;
    constexpr float rad = 3.14159265f / 180;
    for (int i = 0; i <= steps; ++i) {
        // Angles are in degrees, clockwise from straight up in y-down coordinates; steps + 1
        // points include both ends. Arc(0,0,1,0,90,2) gives (0,-1), (0.707,-0.707), (1,0).
        const float a = (from + (to - from) * i / steps) * rad;
        points.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return points;
}

Shape Union(Shape a, Shape b)
{
    return {[a = a.d, b = b.d](Pt p) { return std::min(a(p), b(p)); }, std::min(a.x0, b.x0), std::min(a.y0, b.y0),
            std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Grow(Shape a, float by)
{
    return {[a = a.d, by](Pt p) { return a(p) - by; }, a.x0 - by, a.y0 - by, a.x1 + by, a.y1 + by};
}

Shape Outline(Shape a, float width)
{
    return {[a = a.d, width](Pt p) {
                const float d = a(p);
                // Negative only inside a band `width` deep behind the edge. With width 2, d = -1
                // gives -1 (in the band), while d = -3 gives 1 (outside).
                return std::max(d, -d - width);
            },
            a.x0, a.y0, a.x1, a.y1};
}

Shape Turn(Shape a, float cx, float cy, float degrees)
{
    const float rad = degrees * 3.14159265f / 180;
    const float c = std::cos(rad), s = std::sin(rad);
    // The box becomes a square around the centre that reaches the old box's farthest corner, so
    // every turn stays inside it.
    const float r = std::max({Length(a.x0 - cx, a.y0 - cy), Length(a.x1 - cx, a.y0 - cy), Length(a.x0 - cx, a.y1 - cy),
                              Length(a.x1 - cx, a.y1 - cy)});
    return {[a = a.d, cx, cy, c, s](Pt p) {
                const float x = p.x - cx, y = p.y - cy;
                // Each point is turned back by the angle and the original shape is sampled there,
                // which turns the shape itself forward.
                return a({cx + x * c + y * s, cy - x * s + y * c});
            },
            cx - r, cy - r, cx + r, cy + r};
}

Shape Dashes(const std::vector<Pt>& path, float width, float on, float off)
{
    std::vector<Shape> pieces;
    float phase = 0;  // distance walked inside the current on/off period
    for (size_t i = 0; i < path.size(); ++i) {
        // The modulo joins the last point back to the first, so the path is closed. The phase
        // carries across corners, so a dash can run round a turn.
        const Pt a = path[i], b = path[(i + 1) % path.size()];
        const float len = Length(b.x - a.x, b.y - a.y);
        float t = 0;
        while (t < len) {
            const bool drawing = phase < on;
            // With on=2 and off=3: from phase 0 a dash runs up to 2 units; from phase 2 the gap
            // runs up to 3 more; phase then reaches 5 and resets to 0.
            const float step = std::min(len - t, (drawing ? on : on + off) - phase);
            if (drawing) {
                // Extending by half the width on both ends fills the outer corner of a turn.
                const float e0 = t == 0 ? width / 2 : 0, e1 = t + step >= len ? width / 2 : 0;
                const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
                pieces.push_back(Bar({a.x + ux * (t - e0), a.y + uy * (t - e0)},
                                     {a.x + ux * (t + step + e1), a.y + uy * (t + step + e1)}, width));
            }
            t += step;
            phase += step;
            // The tolerance resets the phase even when float sums end just short of on + off.
            if (phase >= on + off - 1e-4f)
                phase = 0;
        }
    }
    Shape all = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i)
        all = Union(all, pieces[i]);
    return all;
}

template <typename Blend>
void Canvas::Paint(const Shape& s, Blend blend)
{
    // The pixel range is the box in pixels with one extra pixel on each side, clamped to the
    // canvas.
    const int px0 = std::max(0, static_cast<int>(std::floor(s.x0 * scale_)) - 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(s.y0 * scale_)) - 1);
    const int px1 = std::min(size_, static_cast<int>(std::ceil(s.x1 * scale_)) + 1);
    const int py1 = std::min(size_, static_cast<int>(std::ceil(s.y1 * scale_)) + 1);
    // Every distance function here changes no faster than the point moves (exact distances,
    // and their minimum, maximum, shifts and turns), so a pixel whose centre lies farther
    // from the edge than any of its samples lies wholly on one side: its samples would all
    // agree, and asking them made drawing the toolbar hold up the start by tens of
    // milliseconds. The margin covers rounding.
    const float reach = 0.7072f / scale_ + 1e-3f;
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            const float centre = s.d({(x + 0.5f) / scale_, (y + 0.5f) / scale_});
            if (centre > reach)
                continue;
            if (centre < -reach) {
                // Pixels wholly inside are blended at full cover without sampling.
                blend(&rgba_[(y * size_ + x) * 4], 1.f);
                continue;
            }
            int inside = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    if (s.d({(x + (i + 0.5f) / kSamples) / scale_, (y + (j + 0.5f) / kSamples) / scale_}) < 0)
                        ++inside;
            if (inside)
                blend(&rgba_[(y * size_ + x) * 4], float(inside) / (kSamples * kSamples));
        }
    }
}

// The floats start at zero, which is fully transparent.
Canvas::Canvas(int size, float units) : size_(size), scale_(size / units), rgba_(size * size * 4)
{}

void Canvas::Fill(const Shape& s, Rgb c, float opacity)
{
    Paint(s, [&](float* px, float cover) {
        // "Over" blending on premultiplied channels. Example: an empty pixel at cover 0.5 with
        // (234,78,70) becomes (117,39,35,127.5).
        const float a = cover * opacity, keep = 1 - a;
        px[0] = c.r * a + px[0] * keep;
        px[1] = c.g * a + px[1] * keep;
        px[2] = c.b * a + px[2] * keep;
        px[3] = 255 * a + px[3] * keep;
    });
}

void Canvas::Erase(const Shape& s)
{
    Paint(s, [&](float* px, float cover) {
        // All four channels shrink by the cover, so full cover clears the pixel and partial cover
        // fades it in proportion.
        for (int k = 0; k < 4; ++k)
            px[k] *= 1 - cover;
    });
}

void Canvas::Stamp(const Shape& s, Rgb c, float gap)
{
    // Erasing first leaves a transparent ring `gap` wide around the filled shape.
    Erase(Grow(s, gap));
    Fill(s, c);
}

std::vector<uint32_t> Canvas::Pixels(bool premultiplied) const
{
    std::vector<uint32_t> out(size_ * size_);
    for (size_t i = 0; i < out.size(); ++i) {
        const float* px = &rgba_[i * 4];
        const float a = std::clamp(px[3], 0.f, 255.f);
        // Straight alpha divides the premultiplied channels by alpha / 255. With
        // (117,39,35,127.5), alpha rounds to 128 and k is 2, giving (234,78,70).
        const float k = premultiplied || a <= 0 ? 1 : 255 / a;
        auto channel = [&](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v * k, 0.f, 255.f))); };
        const uint32_t alpha = static_cast<uint32_t>(std::lround(a));
        // A zero alpha gives an all-zero pixel. Blue goes in the low byte and alpha in the high
        // byte, which is BGRA in memory on little-endian Windows.
        out[i] = alpha == 0 ? 0 : channel(px[2]) | channel(px[1]) << 8 | channel(px[0]) << 16 | alpha << 24;
    }
    return out;
}

}  // namespace nesk::shapes
