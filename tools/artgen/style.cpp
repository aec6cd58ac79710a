#include "style.h"

#include <cmath>

namespace artgen {

namespace Styles {
TextStyle Sunny() {
    return {Hex("#fff27a"), Hex("#ffae00"), Hex("#ffffff"), 7, Hex("#b34700")};
}
TextStyle Leaf() {
    return {Hex("#d4ff8a"), Hex("#2fb344"), Hex("#ffffff"), 7, Hex("#155e2a")};
}
TextStyle Candy() {
    return {Hex("#ffd1ea"), Hex("#ff3d8b"), Hex("#ffffff"), 7, Hex("#7a1655")};
}
TextStyle Sky() {
    return {Hex("#c9f2ff"), Hex("#2a8cf0"), Hex("#ffffff"), 7, Hex("#14407a")};
}
TextStyle Tangerine() {
    return {Hex("#ffe0a0"), Hex("#ff7a1a"), Hex("#ffffff"), 7, Hex("#8a3000")};
}
TextStyle Grape() {
    return {Hex("#ecd9ff"), Hex("#9747ff"), Hex("#ffffff"), 7, Hex("#3e1a7a")};
}
TextStyle Rain() {
    TextStyle s{Hex("#e6edf5"), Hex("#8aa0b8"), Hex("#ffffff"), 6, Hex("#3d4c63")};
    s.gloss = 0.25f;
    return s;
}
TextStyle Logo() {
    TextStyle s{Hex("#bff0ff"), Hex("#1f7ae0"), Hex("#ffffff"), 14, Hex("#15306b")};
    s.outerWidth = 16;
    s.shadow = 14;
    return s;
}
TextStyle LogoWarm() {
    TextStyle s{Hex("#fff3a0"), Hex("#ff8a1f"), Hex("#ffffff"), 14, Hex("#15306b")};
    s.outerWidth = 16;
    s.shadow = 14;
    return s;
}
TextStyle Label() {
    TextStyle s{Hex("#ffffff"), Hex("#f1f4ff"), Hex("#ffffff"), 0, Hex("#00000000")};
    s.outerWidth = 5;
    s.shadow = 3;
    s.gloss = 0.0f;
    return s;
}
}  // namespace Styles

Bounds InkBounds(const Shape& shape) {
    Bounds ink;
    const Bounds b = shape.bounds;
    for (float y = b.min.y; y <= b.max.y; y += 2.0f)
        for (float x = b.min.x; x <= b.max.x; x += 2.0f)
            if (shape({x, y}) < 0.0f) ink = ink.Union({{x, y}, {x, y}});
    return ink;
}

void DrawStyledText(Canvas& c, const Shape& source, const TextStyle& s) {
    const float rim = s.innerWidth + s.outerWidth;
    const Shape text = Bake(source, c.Width(), c.Height(), rim + s.shadow * 2 + 4);
    const Bounds ink = InkBounds(text);
    if (ink.max.y < ink.min.y) return;
    if (s.shadow > 0.0f)
        Shadow(c, Offset(text, rim), WithAlpha(Darken(s.outer, 0.3f), 0.45f * s.outer.a + 0.2f),
               {0.0f, s.shadow}, s.shadow);
    if (s.outer.a > 0.0f) Fill(c, Offset(text, rim), s.outer);
    if (s.innerWidth > 0.0f) Fill(c, Offset(text, s.innerWidth), s.inner);
    Fill(c, text, Linear({0, ink.min.y}, {0, ink.max.y}, s.top, s.bottom));
    if (s.gloss > 0.0f) {
        const float h = ink.max.y - ink.min.y;
        const Shape upper = Intersect(Offset(text, -h * 0.05f),
                                      HalfPlane({0, ink.min.y + h * 0.46f}, {0, 1}, text.bounds));
        Fill(c, upper,
             Linear({0, ink.min.y}, {0, ink.min.y + h * 0.46f}, WithAlpha(Color(1.0f), s.gloss),
                    WithAlpha(Color(1.0f), s.gloss * 0.15f)),
             1.5f);
    }
}

bool FitsCanvas(const Shape& text, const TextStyle& s, int width, int height) {
    const float rim = s.innerWidth + s.outerWidth;
    const glm::vec2 shadow(0.0f, s.shadow);
    auto clear = [&](glm::vec2 p) {
        return text(p) > rim + 1.0f &&
               (s.shadow <= 0.0f || text(p - shadow) > rim + s.shadow * 0.5f);
    };
    for (int x = 0; x < width; ++x)
        if (!clear({x + 0.5f, 0.5f}) || !clear({x + 0.5f, height - 0.5f})) return false;
    for (int y = 0; y < height; ++y)
        if (!clear({0.5f, y + 0.5f}) || !clear({width - 0.5f, y + 0.5f})) return false;
    return true;
}

void DrawBubble(Canvas& c, glm::vec2 p, float r, float opacity) {
    Fill(c, Circle(p, r),
         Radial(p, r, WithAlpha(Hex("#e8f8ff"), 0.18f * opacity),
                WithAlpha(Hex("#bfe9ff"), 0.5f * opacity)));
    Stroke(c, Circle(p, r - r * 0.04f), WithAlpha(Hex("#ffffff"), 0.85f * opacity),
           std::max(1.5f, r * 0.08f));
    // A hint of soap-film colour on one side.
    Fill(c, Intersect(Ring(p, r * 0.86f, r * 0.12f), HalfPlane(p, {1, 1}, Circle(p, r).bounds)),
         WithAlpha(Hex("#ffb3e6"), 0.35f * opacity), 2.0f);
    Fill(c, Ellipse(p + glm::vec2(-r * 0.38f, -r * 0.42f), glm::vec2(r * 0.26f, r * 0.16f)),
         WithAlpha(Color(1.0f), 0.9f * opacity), 1.5f);
    Fill(c, Circle(p + glm::vec2(r * 0.42f, r * 0.36f), r * 0.08f),
         WithAlpha(Color(1.0f), 0.7f * opacity));
}

void DrawCloud(Canvas& c, glm::vec2 p, float w, float opacity) {
    const float u = w / 10.0f;
    const Shape cloud =
        Union({Circle(p + glm::vec2(-2.6f * u, 0.6f * u), 2.2f * u),
               Circle(p + glm::vec2(0.0f, -0.8f * u), 3.0f * u),
               Circle(p + glm::vec2(2.8f * u, 0.4f * u), 2.4f * u),
               RoundRect(p + glm::vec2(0, 1.6f * u), {4.8f * u, 1.6f * u}, 1.6f * u)});
    Fill(c, cloud,
         Linear(p - glm::vec2(0, 3.8f * u), p + glm::vec2(0, 3.2f * u),
                WithAlpha(Color(1.0f), opacity), WithAlpha(Hex("#dcecff"), opacity)),
         2.0f);
}

}  // namespace artgen
