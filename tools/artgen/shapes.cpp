/*
 * Draws antialiased shapes described by signed distance: negative inside, zero on the edge,
 * positive outside, in pixels. A Shape pairs such a function with bounds, and combinators such as
 * Union or Rotate wrap existing shapes in new ones. Nothing is painted until Fill walks the
 * bounds, turns the distance at each pixel centre into coverage and blends in the Paint's colour.
 * Stroke, Shadow, Sticker and Dashed all end in Fill. Bounds must enclose everything visible,
 * since pixels outside them are not visited.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;

Bounds Box(glm::vec2 center, glm::vec2 half) {
    return {center - half, center + half};
}

// Visits the bounds plus a one pixel border, clipped to the canvas. A shape wholly off the canvas
// gives an empty range, so f isn't called.
void ForPixels(Canvas& canvas, const Bounds& b, const std::function<void(int, int)>& f) {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.min.y)) - 1);
    const int x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(b.max.x)) + 1);
    const int y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(b.max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) f(x, y);
}

// The edge itself gets half coverage, and the ramp is softness wide. With softness 2, distance -1
// gives 1, 0 gives 0.5 and 1 gives 0. The lower limit avoids dividing by zero.
float Coverage(float d, float softness) {
    const float s = std::max(softness, 1e-3f);
    return std::clamp(0.5f - d / s, 0.0f, 1.0f);
}

}  // namespace

Shape Circle(glm::vec2 c, float r) {
    return {[c, r](glm::vec2 p) { return glm::length(p - c) - r; }, Box(c, glm::vec2(r))};
}

Shape Ellipse(glm::vec2 c, glm::vec2 radii) {
    return {[c, radii](glm::vec2 p) {
                // Distance estimate: exact on the axes, close enough elsewhere for AA.
                const glm::vec2 q = (p - c) / radii;
                const float k = glm::length(q);
                // At the centre the gradient below would be 0 / 0, so the distance to the nearest
                // edge is returned directly.
                if (k < 1e-6f) return -std::min(radii.x, radii.y);
                const glm::vec2 grad = q / (radii * k);
                return (k - 1.0f) / std::max(glm::length(grad), 1e-6f) / 1.0f;
            },
            Box(c, radii)};
}

Shape RoundRect(glm::vec2 c, glm::vec2 half, float r) {
    // A radius larger than half the shorter side would break the shape, so it is capped; an
    // oversized r gives a pill.
    r = std::min({r, half.x, half.y});
    return {[c, half, r](glm::vec2 p) {
                // abs folds the four corners into one. For half {10, 5} and r 2, a point 13 to the
                // right has q = (5, -3), and the next line gives 5 + 0 - 2 = 3, its distance from
                // the side at 10.
                const glm::vec2 q = glm::abs(p - c) - half + r;
                return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            Box(c, half)};
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float r) {
    Bounds bounds{glm::min(a, b) - r, glm::max(a, b) + r};
    return {[a, b, r](glm::vec2 p) {
                const glm::vec2 pa = p - a;
                const glm::vec2 ba = b - a;
                // h is the nearest spot along the segment, held between its ends, which makes the
                // caps round. If a equals b, the floor under the division leaves a plain circle.
                const float h =
                    std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
                return glm::length(pa - ba * h) - r;
            },
            bounds};
}

// Needs at least one point, because the distance search starts from v[0]. The outline closes
// itself from the last point to the first. The points sit behind a shared pointer, so copying the
// Shape into other shapes doesn't copy the list.
Shape Polygon(std::vector<glm::vec2> v) {
    Bounds bounds;
    for (auto& p : v) bounds = bounds.Union({p, p});
    auto pts = std::make_shared<std::vector<glm::vec2>>(std::move(v));
    return {[pts](glm::vec2 p) {
                const auto& v = *pts;
                const size_t n = v.size();
                float d = glm::dot(p - v[0], p - v[0]);
                float s = 1.0f;
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const glm::vec2 e = v[j] - v[i];
                    const glm::vec2 w = p - v[i];
                    const glm::vec2 b =
                        w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f,
                                           1.0f);
                    d = std::min(d, glm::dot(b, b));
                    const bool c1 = p.y >= v[i].y;
                    const bool c2 = p.y < v[j].y;
                    const bool c3 = e.x * w.y > e.y * w.x;
                    // Flips the sign for each edge crossed by a horizontal ray from p; an odd
                    // number of crossings means inside. Pairing >= with < counts a shared corner
                    // once, and testing both all true and all false lets the points run in either
                    // direction.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            bounds};
}

// Alternates tips and notches 180 / n degrees apart: n = 5 gives ten points, 36 degrees apart. The
// first tip lies at rotationDeg, where -90 points up because y grows downwards.
Shape Star(glm::vec2 c, float outer, float inner, int n, float rotationDeg) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n * 2; ++i) {
        const float a = (rotationDeg + 180.0f * i / n) * PI / 180.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Polygon(std::move(pts));
}

// t is the full thickness, centred on r: radius 10 with t 4 covers 8 to 12.
Shape Ring(glm::vec2 c, float r, float t) {
    return {[c, r, t](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; },
            Box(c, glm::vec2(r + t))};
}

// n points out of the filled side. A half plane has no end, so the caller's bounds decide how much
// of it gets drawn.
Shape HalfPlane(glm::vec2 point, glm::vec2 n, Bounds bounds) {
    n = glm::normalize(n);
    return {[point, n](glm::vec2 p) { return glm::dot(p - point, n); }, bounds};
}

Shape Field(std::shared_ptr<const std::vector<float>> field, int w, int h, glm::vec2 origin,
            float scale) {
    Bounds bounds{origin, origin + glm::vec2(w, h) * scale};
    return {[field, w, h, origin, scale](glm::vec2 p) {
                // Samples belong to cell centres, so half a cell is taken off before blending the
                // four nearest. The stored distances are in grid cells and are multiplied by scale
                // below.
                const glm::vec2 g = (p - origin) / scale - 0.5f;
                const float fx = std::clamp(g.x, 0.0f, w - 1.0f);
                const float fy = std::clamp(g.y, 0.0f, h - 1.0f);
                const int x0 = static_cast<int>(fx);
                const int y0 = static_cast<int>(fy);
                const int x1 = std::min(x0 + 1, w - 1);
                const int y1 = std::min(y0 + 1, h - 1);
                const float tx = fx - x0;
                const float ty = fy - y0;
                const auto& f = *field;
                auto at = [&](int x, int y) { return f[static_cast<size_t>(y) * w + x]; };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                float d = (top + (bottom - top) * ty) * scale;
                // Outside the grid: keep growing with the distance to it.
                const glm::vec2 outside = glm::max(
                    glm::abs(g - glm::clamp(g, glm::vec2(0.0f), glm::vec2(w - 1, h - 1))), 0.0f);
                return d + glm::length(outside) * scale;
            },
            bounds};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[a, b](glm::vec2 p) { return std::min(a(p), b(p)); }, a.bounds.Union(b.bounds)};
}

Shape Union(const std::vector<Shape>& shapes) {
    Bounds bounds;
    for (auto& s : shapes) bounds = bounds.Union(s.bounds);
    return {[shapes](glm::vec2 p) {
                // An empty list keeps this huge distance everywhere and so covers nothing.
                float d = 1e9f;
                for (auto& s : shapes) d = std::min(d, s(p));
                return d;
            },
            bounds};
}

// Blends the two distances where they differ by less than k, which must be above zero. Where they
// are equal, h is 0.5 and the result drops by k / 4, filling the crease. Further apart it is the
// plain minimum.
Shape SmoothUnion(const Shape& a, const Shape& b, float k) {
    return {[a, b, k](glm::vec2 p) {
                const float d1 = a(p);
                const float d2 = b(p);
                const float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
                return glm::mix(d2, d1, h) - k * h * (1.0f - h);
            },
            a.bounds.Union(b.bounds).Grown(k)};
}

Shape Intersect(const Shape& a, const Shape& b) {
    return {[a, b](glm::vec2 p) { return std::max(a(p), b(p)); }, a.bounds.Intersection(b.bounds)};
}

Shape Subtract(const Shape& a, const Shape& b) {
    // Negating b swaps its inside and outside, so the result is a without b. Cutting can't enlarge
    // a, so its bounds still hold.
    return {[a, b](glm::vec2 p) { return std::max(a(p), -b(p)); }, a.bounds};
}

Shape Offset(const Shape& a, float grow) {
    // A negative grow shrinks the shape but keeps the old bounds, which are merely larger than
    // needed.
    return {[a, grow](glm::vec2 p) { return a(p) - grow; }, a.bounds.Grown(std::max(grow, 0.0f))};
}

Shape Translate(const Shape& a, glm::vec2 by) {
    return {[a, by](glm::vec2 p) { return a(p - by); }, {a.bounds.min + by, a.bounds.max + by}};
}

Shape Rotate(const Shape& a, glm::vec2 pivot, float degrees) {
    const float r = degrees * PI / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // Bounds of the rotated box corners.
    Bounds bounds;
    const glm::vec2 corners[4] = {a.bounds.min,
                                  {a.bounds.max.x, a.bounds.min.y},
                                  a.bounds.max,
                                  {a.bounds.min.x, a.bounds.max.y}};
    for (auto q : corners) {
        const glm::vec2 d = q - pivot;
        const glm::vec2 w = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        bounds = bounds.Union({w, w});
    }
    // Turns the sample point backwards by the same angle and asks the unrotated shape. Positive
    // degrees look clockwise, as y grows downwards.
    return {[a, pivot, c, s](glm::vec2 p) {
                const glm::vec2 d = p - pivot;
                return a(pivot + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
            },
            bounds};
}

Shape Scale(const Shape& a, glm::vec2 pivot, float f) {
    // Dividing the point by f alone would also rescale the distances. Multiplying the result by f
    // returns them to pixels, so outlines and soft edges keep their width at any size. f must be
    // above zero.
    return {[a, pivot, f](glm::vec2 p) { return a(pivot + (p - pivot) / f) * f; },
            {pivot + (a.bounds.min - pivot) * f, pivot + (a.bounds.max - pivot) * f}};
}

Shape Wobble(const Shape& a, float amount, float frequency, uint32_t seed) {
    return {[a, amount, frequency, seed](glm::vec2 p) {
                // Noise stretched to -1..1 shifts the distance by at most amount, which is why the
                // bounds grow by that much.
                return a(p) + amount * (ValueNoise(p * frequency, seed) * 2.0f - 1.0f);
            },
            a.bounds.Grown(amount)};
}

Paint Solid(Color c) {
    return [c](glm::vec2) { return c; };
}

Paint Linear(glm::vec2 from, glm::vec2 to, Color c0, Color c1) {
    const glm::vec2 d = to - from;
    const float len2 = std::max(glm::dot(d, d), 1e-6f);
    return [=](glm::vec2 p) {
        // t is how far p lies along the line from start to end; beyond either end the colour stays
        // constant.
        const float t = std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f);
        return Mix(c0, c1, t);
    };
}

Paint Linear3(glm::vec2 from, glm::vec2 to, Color c0, Color c1, Color c2) {
    const glm::vec2 d = to - from;
    const float len2 = std::max(glm::dot(d, d), 1e-6f);
    return [=](glm::vec2 p) {
        const float t = std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f);
        // c1 sits at the midpoint, and each half is stretched to 0..1: t = 0.75 is an even mix of
        // c1 and c2.
        return t < 0.5f ? Mix(c0, c1, t * 2.0f) : Mix(c1, c2, t * 2.0f - 1.0f);
    };
}

Paint Radial(glm::vec2 center, float radius, Color inner, Color outer) {
    return [=](glm::vec2 p) {
        return Mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f));
    };
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float softness) {
    // Coverage reaches half the softness beyond the edge, so the bounds are widened or a blurred
    // edge would be cut off square.
    ForPixels(canvas, shape.bounds.Grown(softness), [&](int x, int y) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        const float cov = Coverage(shape(p), softness);
        if (cov > 0.0f) canvas.Blend(x, y, paint(p), cov);
    });
}

void Fill(Canvas& canvas, const Shape& shape, Color color, float softness) {
    Fill(canvas, shape, Solid(color), softness);
}

// The line is centred on the edge: width 6 paints 3 px inside and 3 px outside the shape.
void Stroke(Canvas& canvas, const Shape& shape, Color color, float width, float softness) {
    const float half = width * 0.5f;
    Shape band{[shape, half](glm::vec2 p) { return std::abs(shape(p)) - half; },
               shape.bounds.Grown(half)};
    Fill(canvas, band, color, softness);
}

void Shadow(Canvas& canvas, const Shape& shape, Color color, glm::vec2 offset, float blur) {
    Fill(canvas, Translate(shape, offset), color, std::max(1.0f, blur));
}

// Layers must go shadow, outline, fill, gloss. The outline is the whole shape grown by
// outlineWidth, and the fill then covers all but its rim.
void Sticker(Canvas& canvas, const Shape& shape, const StickerStyle& st) {
    const Shape outer = Offset(shape, st.outlineWidth);
    if (st.shadowOffset > 0.0f)
        Shadow(canvas, outer, st.shadowColor, {0.0f, st.shadowOffset}, st.shadowOffset * 1.5f);
    Fill(canvas, outer, st.outline);
    const float top = shape.bounds.min.y;
    const float bottom = shape.bounds.max.y;
    // A negative red marks fillBottom as not set, and a darker shade of the fill is used instead.
    const Color fillBottom = st.fillBottom.r < 0.0f ? Darken(st.fill, 0.18f) : st.fillBottom;
    Fill(canvas, shape, Linear({0, top}, {0, bottom}, st.fill, fillBottom));
    if (st.gloss > 0.0f) {
        // Highlight: the shape shrunk and pushed up, faded downward.
        const float h = bottom - top;
        // On a box with h = 100 and outlineWidth 5, the first part is inset by 9, and the second
        // is inset by 8 and raised by 14. Their overlap starts 9 below the top and ends 22 above
        // the bottom.
        const Shape gloss = Intersect(Offset(shape, -st.outlineWidth * 0.6f - h * 0.06f),
                                      Translate(Offset(shape, -h * 0.08f), {0.0f, -h * 0.14f}));
        Fill(canvas, gloss,
             Linear({0, top}, {0, top + h * 0.55f}, WithAlpha(Color(1.0f), st.gloss),
                    WithAlpha(Color(1.0f), 0.0f)),
             1.5f);
    }
}

}  // namespace artgen

namespace artgen {

void Dashed(Canvas& canvas, const std::vector<glm::vec2>& pts, float dash, float gap, float width,
            Color color, bool closed) {
    if (pts.size() < 2) return;
    std::vector<glm::vec2> path = pts;
    if (closed) path.push_back(pts.front());
    // Carried across corners so the pattern doesn't restart at each point. With dash 26 and gap
    // 16, a first segment of 480 ends 18 into a dash, and the next segment draws the remaining 8.
    // The round caps add half the width at both ends of each piece.
    float along = 0.0f;  // position in the dash pattern
    const float period = dash + gap;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a = path[i];
        const glm::vec2 b = path[i + 1];
        const float len = glm::length(b - a);
        // Repeated points have no direction, and normalising them would divide by zero.
        if (len <= 1e-4f) continue;
        const glm::vec2 dir = (b - a) / len;
        float t = 0.0f;
        while (t < len) {
            const float phase = std::fmod(along, period);
            if (phase < dash) {
                const float run = std::min(dash - phase, len - t);
                Fill(canvas, Capsule(a + dir * t, a + dir * (t + run), width * 0.5f), color);
                t += run;
                along += run;
            } else {
                const float run = std::min(period - phase, len - t);
                t += run;
                along += run;
            }
        }
    }
}

// A quadratic Bezier from a to b; c pulls the line towards itself, and the midpoint is a / 4 + c /
// 2 + b / 4. Returns segments + 1 points, both ends included, so segments must be at least 1.
std::vector<glm::vec2> Curve(glm::vec2 a, glm::vec2 c, glm::vec2 b, int segments) {
    std::vector<glm::vec2> out;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b);
    }
    return out;
}

}  // namespace artgen

namespace artgen {

// Evaluates a costly shape once per pixel and returns a grid lookup in its place. Samples are only
// taken within the cw x ch canvas, so bake after moving a shape to its final spot. margin adds
// true distances around the shape for later strokes or offsets; past the grid, Field only
// estimates them.
Shape Bake(const Shape& shape, int cw, int ch, float margin) {
    const Bounds b = shape.bounds.Grown(margin);
    const int x0 = std::clamp(static_cast<int>(std::floor(b.min.x)) - 2, 0, cw);
    const int y0 = std::clamp(static_cast<int>(std::floor(b.min.y)) - 2, 0, ch);
    const int x1 = std::clamp(static_cast<int>(std::ceil(b.max.x)) + 2, 0, cw);
    const int y1 = std::clamp(static_cast<int>(std::ceil(b.max.y)) + 2, 0, ch);
    // Keeps at least one cell, so Field has something to read when the shape lies off the canvas.
    const int w = std::max(1, x1 - x0);
    const int h = std::max(1, y1 - y0);
    auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            (*grid)[static_cast<size_t>(y) * w + x] = shape({x0 + x + 0.5f, y0 + y + 0.5f});
    Shape baked = Field(grid, w, h, {static_cast<float>(x0), static_cast<float>(y0)}, 1.0f);
    // Field reports the whole padded grid as its bounds. Sticker and others measure from the
    // bounds, so the shape's own are put back.
    baked.bounds = shape.bounds;
    return baked;
}

}  // namespace artgen
