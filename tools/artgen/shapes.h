#pragma once
// Signed-distance shapes in pixel units (negative inside) and the fills that
// turn them into anti-aliased paint. Every shape carries its bounds so fills
// only visit the pixels it can touch.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "canvas.h"

namespace artgen {

struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    Bounds Grown(float r) const { return {min - r, max + r}; }
    Bounds Union(const Bounds& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    Bounds Intersection(const Bounds& o) const {
        return {glm::max(min, o.min), glm::min(max, o.max)};
    }
};

struct Shape {
    std::function<float(glm::vec2)> distance;
    Bounds bounds;
    float operator()(glm::vec2 p) const { return distance(p); }
};

using Paint = std::function<Color(glm::vec2)>;

// --- primitives
Shape Circle(glm::vec2 center, float radius);
Shape Ellipse(glm::vec2 center, glm::vec2 radii);
Shape RoundRect(glm::vec2 center, glm::vec2 halfSize, float radius);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
Shape Polygon(std::vector<glm::vec2> points);
Shape Star(glm::vec2 center, float outer, float inner, int points, float rotationDeg = -90.0f);
Shape Ring(glm::vec2 center, float radius, float thickness);
Shape HalfPlane(glm::vec2 point, glm::vec2 outwardNormal, Bounds bounds);
// A distance grid (row-major, in pixels of the grid) placed with its top-left
// at `origin` and scaled by `scale` (grid pixels -> canvas pixels).
Shape Field(std::shared_ptr<const std::vector<float>> field, int width, int height,
            glm::vec2 origin, float scale);

// --- combinations
Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape SmoothUnion(const Shape& a, const Shape& b, float k);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Offset(const Shape& a, float grow);  // grow > 0 fattens, rounds corners
Shape Translate(const Shape& a, glm::vec2 by);
Shape Rotate(const Shape& a, glm::vec2 pivot, float degrees);
Shape Scale(const Shape& a, glm::vec2 pivot, float factor);
// Wobbles the edge by `amount` pixels of smooth noise (hand-drawn look).
Shape Wobble(const Shape& a, float amount, float frequency, uint32_t seed);

// --- paints
Paint Solid(Color c);
Paint Linear(glm::vec2 from, glm::vec2 to, Color c0, Color c1);
Paint Linear3(glm::vec2 from, glm::vec2 to, Color c0, Color c1, Color c2);
Paint Radial(glm::vec2 center, float radius, Color inner, Color outer);

// --- fills
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float softness = 1.0f);
void Fill(Canvas& canvas, const Shape& shape, Color color, float softness = 1.0f);
// Band of the given width centred on the edge.
void Stroke(Canvas& canvas, const Shape& shape, Color color, float width, float softness = 1.0f);
// Soft blurred copy of the shape, offset (drop shadows, glows).
void Shadow(Canvas& canvas, const Shape& shape, Color color, glm::vec2 offset, float blur);

// The casual-game "sticker" look: dark outline, filled body, a soft shade at
// the bottom and a glossy highlight near the top.
struct StickerStyle {
    Color fill{1.0f};
    Color fillBottom{-1.0f};  // gradient end; negative: a darker fill
    Color outline = Hex("#3b2a4a");
    float outlineWidth = 6.0f;
    float shadowOffset = 6.0f;  // drop shadow below the outline; 0 = none
    Color shadowColor = Hex("#00000040");
    float gloss = 0.45f;  // highlight strength, 0 = none
};
void Sticker(Canvas& canvas, const Shape& shape, const StickerStyle& style);

}  // namespace artgen

namespace artgen {

// Stitches: dashes of `dash` pixels with `gap` between, along a polyline.
void Dashed(Canvas& canvas, const std::vector<glm::vec2>& points, float dash, float gap,
            float width, Color color, bool closed = false);
// Points of a quadratic Bezier, for curved stitch lines.
std::vector<glm::vec2> Curve(glm::vec2 a, glm::vec2 control, glm::vec2 b, int segments = 24);

}  // namespace artgen

namespace artgen {

// Evaluates a costly shape once per pixel of `area` (clipped to the canvas
// size) and returns a cheap lookup of the result, for shapes drawn in several
// layers (outlines, shadows, fills).
Shape Bake(const Shape& shape, int canvasWidth, int canvasHeight, float margin);

}  // namespace artgen
