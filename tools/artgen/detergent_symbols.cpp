#include "detergent_symbols.h"

#include "style.h"

namespace artgen {

namespace {

Shape Heart(glm::vec2 c, float s) {
    const float r = s * 0.25f;
    const Shape lobes = Union(Circle(c + glm::vec2(-s * 0.2f, -s * 0.16f), r),
                              Circle(c + glm::vec2(s * 0.2f, -s * 0.16f), r));
    const Shape point =
        Polygon({c + glm::vec2(-s * 0.43f, -s * 0.06f), c + glm::vec2(s * 0.43f, -s * 0.06f),
                 c + glm::vec2(0, s * 0.44f)});
    return SmoothUnion(lobes, Offset(point, -s * 0.02f), s * 0.06f);
}

Shape Drop(glm::vec2 c, float s) {
    return SmoothUnion(Circle(c + glm::vec2(0, s * 0.14f), s * 0.31f),
                       Polygon({c + glm::vec2(0, -s * 0.46f), c + glm::vec2(s * 0.25f, -s * 0.02f),
                                c + glm::vec2(-s * 0.25f, -s * 0.02f)}),
                       s * 0.08f);
}

Shape Leaf(glm::vec2 c, float s) {
    // A lens (two circles' overlap) laid diagonally, a stem at its foot and a
    // vein down its middle.
    const float R = s * 0.56f, d = s * 0.335f;
    const Shape lens = Intersect(Circle(c + glm::vec2(-d, 0), R), Circle(c + glm::vec2(d, 0), R));
    const Shape stem = Capsule(c + glm::vec2(0, s * 0.36f), c + glm::vec2(0, s * 0.5f), s * 0.05f);
    const Shape vein =
        Capsule(c + glm::vec2(0, -s * 0.3f), c + glm::vec2(0, s * 0.34f), s * 0.028f);
    return Rotate(Subtract(Union(lens, stem), vein), c, 40);
}

Shape FiveStar(glm::vec2 c, float s) {
    return Offset(Star(c + glm::vec2(0, s * 0.04f), s * 0.5f, s * 0.18f, 5), s * 0.025f);
}

Shape Moon(glm::vec2 c, float s) {
    const Shape disc = Circle(c, s * 0.43f);
    const Shape bite = Circle(c + glm::vec2(s * 0.2f, -s * 0.13f), s * 0.36f);
    return Rotate(Subtract(disc, bite), c, -10);
}

}  // namespace

Shape DetergentSymbol(int kind, glm::vec2 centre, float size) {
    switch (kind) {
        case 1:
            return Heart(centre, size);  // floral pink
        case 2:
            return Drop(centre, size);  // ocean blue
        case 3:
            return Leaf(centre, size);  // herbal green
        case 4:
            return FiveStar(centre, size);  // lemon yellow
        case 5:
            return Moon(centre, size);  // lavender purple
        default:
            return {[](glm::vec2) { return 1e9f; }, Bounds{}};
    }
}

void DrawDetergentSymbol(Canvas& c, int kind, glm::vec2 centre, float size) {
    const Shape symbol = DetergentSymbol(kind, centre, size * 0.86f);
    const float outline = size * 0.06f;
    const Shape rim = Offset(symbol, outline);
    Shadow(c, rim, Hex("#00000050"), {0, size * 0.04f}, size * 0.05f);
    Fill(c, rim, Palette::OUTLINE);
    const Bounds b = symbol.bounds;
    Fill(c, symbol, Linear({0, b.min.y}, {0, b.max.y}, Color(1.0f), Hex("#f1f5fb")));
}

}  // namespace artgen
