#pragma once
// Axis-aligned rectangles (screen, viewport, texture space) and boxes (mesh bounds).
#include <algorithm>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax();
    }
    bool Overlaps(const Rect& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const Rect&) const = default;
};

// Integer pixel rectangle; an empty one has width or height 0.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    int XMax() const { return x + width; }
    int YMax() const { return y + height; }
    // Smallest rectangle holding both (an empty operand is ignored).
    static RectInt Union(const RectInt& a, const RectInt& b) {
        if (a.IsEmpty()) return b;
        if (b.IsEmpty()) return a;
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        int x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static RectInt Intersect(const RectInt& a, const RectInt& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const RectInt&) const = default;
};

// Axis-aligned box given by centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) {
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    // The box around this one after a transform.
    Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
