// Detergent icons (mix bar and buttons) and the label wrap of each bottle
// model. Kind 0 is the catalogue's empty slot.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

// Paints an icon for each detergent kind and a label wrap for those with an index above 0.
// GenerateDetergents pushes one task per kind, which runs Icon and then, where needed, Label. Kind
// 0 takes the same path through Icon but with faded colours and a dashed line in place of the
// label. The index forms the file names and seeds the label's bubbles, so renumbering a kind
// renames its pictures and moves its bubbles.
struct Kind {
    int index;
    const char* name;
    Color colour;
    Color dark;
};

constexpr float PI = 3.14159265358979f;

// Blends three overlapping parts into one outline: the body spans y 82 to 238, the shoulders about
// 58 to 104 and the neck 42 to 74. The overlaps give the smooth unions something to melt together.
Shape BottleShape() {
    const Shape body = RoundRect({128, 160}, {66, 78}, 34);
    const Shape shoulders = Offset(Polygon({{84, 96}, {172, 96}, {150, 66}, {106, 66}}), 8);
    const Shape neck = RoundRect({128, 58}, {26, 16}, 6);
    return SmoothUnion(SmoothUnion(body, shoulders, 18), neck, 8);
}

// All measures scale with s, and the drop reaches 0.42 s above and below `at`. At s = 64 that is
// about 27 px each way, which fits the icon's label of 84 px height.
void DrawDropIcon(Canvas& c, glm::vec2 at, float s, Color colour) {
    const Shape drop =
        SmoothUnion(Circle(at + glm::vec2(0, s * 0.12f), s * 0.3f),
                    Polygon({at + glm::vec2(0, -s * 0.42f), at + glm::vec2(s * 0.22f, -s * 0.02f),
                             at + glm::vec2(-s * 0.22f, -s * 0.02f)}),
                    s * 0.08f);
    Fill(c, drop,
         Linear(at - glm::vec2(0, s * 0.4f), at + glm::vec2(0, s * 0.4f), Lighten(colour, 0.2f),
                colour));
    Fill(c,
         Rotate(Ellipse(at + glm::vec2(-s * 0.1f, s * 0.08f), {s * 0.05f, s * 0.1f}),
                at + glm::vec2(-s * 0.1f, s * 0.08f), 20),
         WithAlpha(Color(1.0f), 0.9f));
}

void Icon(ArtWriter& out, const Kind& k) {
    Canvas c(256, 256);
    const Shape bottle = BottleShape();
    const bool empty = k.index == 0;
    Sticker(c, bottle,
            {.fill = empty ? WithAlpha(k.colour, 0.55f) : k.colour,
             .fillBottom = empty ? WithAlpha(k.dark, 0.55f) : k.dark,
             .outline = empty ? WithAlpha(Palette::OUTLINE, 0.5f) : Palette::OUTLINE,
             .outlineWidth = 7,
             .shadowOffset = empty ? 0.0f : 7.0f,
             .gloss = 0.35f});
    // Cap.
    Sticker(c, RoundRect({128, 34}, {34, 15}, 8),
            {.fill = empty ? Hex("#d5d9e0") : Hex("#ffffff"),
             .fillBottom = empty ? Hex("#b9bec8") : Hex("#dfe6f2"),
             .outline = empty ? WithAlpha(Palette::OUTLINE, 0.5f) : Palette::OUTLINE,
             .outlineWidth = 6,
             .shadowOffset = 0,
             .gloss = 0.4f});
    if (!empty) {
        // Label with a droplet, and a gloss streak down the left side.
        const Shape label = RoundRect({128, 168}, {44, 42}, 16);
        Fill(c, label, Hex("#ffffff"));
        Stroke(c, label, WithAlpha(k.dark, 0.6f), 3);
        DrawDropIcon(c, {128, 172}, 64, k.colour);
        // Intersecting with the bottle keeps the streak from spilling past its outline. It is
        // drawn after the label because it slightly overlaps the label's left edge at x 84.
        Fill(c, Intersect(bottle, Capsule({80, 110}, {78, 210}, 7)), WithAlpha(Color(1.0f), 0.45f),
             2);
    } else {
        Dashed(c, {{100, 168}, {156, 168}}, 12, 8, 6, WithAlpha(Color(1.0f), 0.8f));
    }
    out.Save(c, std::string("Textures/Detergent/icon_") + std::to_string(k.index),
             std::string("detergent icon: ") + k.name);
}

void Label(ArtWriter& out, const Kind& k) {
    // Wraps around the bottle: coloured plastic, a white band with bubbles.
    Canvas c(256, 256);
    // The half-size of 200 pushes the rectangle far past the canvas, so its smoothed edges never
    // show.
    Fill(c, RoundRect({128, 128}, {200, 200}, 0),
         Linear({0, 0}, {0, 256}, Lighten(k.colour, 0.1f), k.dark));
    Fill(c, RoundRect({128, 132}, {200, 54}, 0), Hex("#ffffff"));
    // Covers y 72 to 80 while the white band starts at 78, so the stripe hides the band's edge;
    // the lower stripe does the same.
    Fill(c, RoundRect({128, 76}, {200, 4}, 0), k.dark);
    Fill(c, RoundRect({128, 188}, {200, 4}, 0), k.dark);
    Rng rng(static_cast<uint32_t>(k.index) * 13 + 1);
    for (int i = 0; i < 9; ++i) {
        // Centres from 96 to 168 with radii up to 16 keep the circles between y 80 and 184,
        // exactly the gap between the dark stripes.
        const glm::vec2 p(rng.Range(10.0f, 246.0f), rng.Range(96.0f, 168.0f));
        const float r = rng.Range(6.0f, 16.0f);
        Stroke(c, Circle(p, r), WithAlpha(k.colour, 0.8f), 3);
        Fill(c, Circle(p + glm::vec2(-r * 0.35f, -r * 0.35f), r * 0.2f), WithAlpha(k.colour, 0.8f));
    }
    for (int i = 0; i < 16; ++i) {
        // Ribs sit at x 8, 24, up to 248. The half step at each side keeps the 16 px spacing
        // unbroken where the wrap meets itself.
        const float x = i * 16.0f + 8;
        Fill(c, Intersect(RoundRect({128, 128}, {200, 200}, 0), Capsule({x, 10}, {x, 60}, 2.5f)),
             WithAlpha(Color(1.0f), 0.18f));
    }
    (void)PI;
    out.Save(c, std::string("Textures/Detergent/bottle_") + std::to_string(k.index),
             std::string("bottle label wrap: ") + k.name);
}

}  // namespace

void GenerateDetergents(Tasks& tasks) {
    const Kind kinds[] = {
        {0, "empty slot", Hex("#e9edf3"), Hex("#c5ccd8")},
        {1, "pink", Hex("#ff6fb0"), Hex("#e0358a")},
        {2, "blue", Hex("#4fb8ff"), Hex("#1f7fe0")},
        {3, "green", Hex("#7ee05a"), Hex("#33a83c")},
        {4, "yellow", Hex("#ffd23f"), Hex("#e5a312")},
        {5, "purple", Hex("#a872ff"), Hex("#6d3fd6")},
    };
    for (const Kind& k : kinds) {
        // Copies the kind, since the array is gone once this function returns.
        tasks.push_back([k](ArtWriter& out) {
            Icon(out, k);
            if (k.index > 0) Label(out, k);
        });
    }
}

}  // namespace artgen
