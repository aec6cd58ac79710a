// Detergent icons (mix bar and buttons), the label wrap of each bottle model
// and each kind's symbol for the mix bar. Kind 0 is the catalogue's empty slot.
#include <cmath>

#include "detergent_symbols.h"
#include "game2/detergent_symbol_layout.h"
#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

namespace ds = detergent_symbol;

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

// Blends three overlapping parts into one outline: the body spans y 82 to 238, the shoulders about
// 58 to 104 and the neck 42 to 74. The overlaps give the smooth unions something to melt together.
Shape BottleShape() {
    const Shape body = RoundRect({128, 160}, {66, 78}, 34);
    const Shape shoulders = Offset(Polygon({{84, 96}, {172, 96}, {150, 66}, {106, 66}}), 8);
    const Shape neck = RoundRect({128, 58}, {26, 16}, 6);
    return SmoothUnion(SmoothUnion(body, shoulders, 18), neck, 8);
}

void Icon(ArtWriter& out, const Kind& k) {
    Canvas c(ds::ICON_SIZE, ds::ICON_SIZE);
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
        // A gloss streak down the left side, and the kind's symbol on the body.
        Fill(c, Intersect(bottle, Capsule({80, 110}, {78, 210}, 7)), WithAlpha(Color(1.0f), 0.45f),
             2);
        DrawDetergentSymbol(c, k.index, {ds::ICON_SYMBOL_X, ds::ICON_SYMBOL_Y},
                            ds::ICON_SYMBOL_SIZE);
    } else {
        Dashed(c, {{100, 168}, {156, 168}}, 12, 8, 6, WithAlpha(Color(1.0f), 0.8f));
    }
    out.Save(c, std::string("Textures/Detergent/icon_") + std::to_string(k.index),
             std::string("detergent icon: ") + k.name);
}

// The symbol as the wrap carries it: squeezed sideways (the wrap stretches
// round the bottle) and upside down (the bottle hangs to pour).
Canvas WrapSymbol(int kind) {
    constexpr int SIDE = 192;  // drawn large, then scaled to its place
    Canvas square(SIDE, SIDE);
    DrawDetergentSymbol(square, kind, {SIDE * 0.5f, SIDE * 0.5f}, SIDE * 0.96f);
    const Canvas squeezed = square.Resized(static_cast<int>(ds::WRAP_SYMBOL_WIDTH),
                                           static_cast<int>(ds::WRAP_SYMBOL_HEIGHT));
    Canvas flipped(squeezed.Width(), squeezed.Height());
    for (int y = 0; y < squeezed.Height(); ++y)
        for (int x = 0; x < squeezed.Width(); ++x)
            flipped.At(x, y) = squeezed.At(x, squeezed.Height() - 1 - y);
    return flipped;
}

void Label(ArtWriter& out, const Kind& k) {
    // Wraps around the bottle: coloured plastic, a lighter band with the
    // kind's symbol all the way round, and a few bubbles between them.
    constexpr int S = ds::WRAP_SIZE;
    Canvas c(S, S);
    Fill(c, RoundRect({128, 128}, {200, 200}, 0),
         Linear({0, 0}, {0, 256}, Lighten(k.colour, 0.1f), k.dark));
    Fill(c, RoundRect({128, 132}, {200, 54}, 0), Lighten(k.colour, 0.55f));
    Fill(c, RoundRect({128, 76}, {200, 4}, 0), k.dark);
    Fill(c, RoundRect({128, 188}, {200, 4}, 0), k.dark);
    Rng rng(static_cast<uint32_t>(k.index) * 13 + 1);
    for (int i = 0; i < ds::WRAP_SYMBOLS; ++i) {
        // Between two symbols.
        const float x = (i + 0.5f) * S / ds::WRAP_SYMBOLS;
        for (int j = 0; j < 2; ++j) {
            const glm::vec2 p(x + rng.Range(-8.0f, 8.0f), rng.Range(100.0f, 164.0f));
            const float r = rng.Range(5.0f, 9.0f);
            Stroke(c, Circle(p, r), WithAlpha(k.dark, 0.7f), 3);
            Fill(c, Circle(p + glm::vec2(-r * 0.35f, -r * 0.35f), r * 0.2f),
                 WithAlpha(k.dark, 0.7f));
        }
    }
    for (int i = 0; i < 16; ++i) {
        const float x = i * 16.0f + 8;
        Fill(c, Intersect(RoundRect({128, 128}, {200, 200}, 0), Capsule({x, 10}, {x, 60}, 2.5f)),
             WithAlpha(Color(1.0f), 0.18f));
    }
    // The first symbol sits on the seam at u = 0, half at each edge.
    const Canvas symbol = WrapSymbol(k.index);
    const int top = static_cast<int>(ds::WRAP_SYMBOL_Y - symbol.Height() * 0.5f);
    for (int i = 0; i <= ds::WRAP_SYMBOLS; ++i) {
        const float x = static_cast<float>(i) * S / ds::WRAP_SYMBOLS;
        c.Draw(symbol, static_cast<int>(x - symbol.Width() * 0.5f), top);
    }
    out.Save(c, std::string("Textures/Detergent/bottle_") + std::to_string(k.index),
             std::string("bottle label wrap: ") + k.name + ", its symbol round the band");
}

void Symbol(ArtWriter& out, const Kind& k) {
    constexpr int S = ds::PICTURE_SIZE;
    Canvas c(S, S);
    DrawDetergentSymbol(c, k.index, {S * 0.5f, S * 0.5f}, S * 0.9f);
    out.Save(c, std::string("Textures/Detergent/symbol_") + std::to_string(k.index),
             std::string("detergent symbol on the mix bar: ") + k.name);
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
        tasks.push_back([k](ArtWriter& out) {
            Icon(out, k);
            if (k.index > 0) {
                Label(out, k);
                Symbol(out, k);
            }
        });
    }
}

}  // namespace artgen
