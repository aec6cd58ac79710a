// Emoji pictures for the grade effects and the catch effect: happy and
// cheering faces for good grades, sad ones for poor grades. Taken from the
// colour emoji font; drawn faces stand in when the font is missing.
#include <cmath>
#include <cstdio>

#include "generators.h"
#include "shapes.h"
#include "text.h"

namespace artgen {

namespace {

constexpr int SIZE = 128;

struct EmojiEntry {
    const char* name;
    uint32_t codepoint;
    bool happy = false;
};

constexpr EmojiEntry GOOD[] = {
    {"good_grin", 0x1F604},   {"good_laugh", 0x1F606},  {"good_hearts", 0x1F60D},
    {"good_stars", 0x1F929},  {"good_party", 0x1F973},  {"good_smile", 0x1F60A},
    {"good_thumbs", 0x1F44D}, {"good_popper", 0x1F389},
};
constexpr EmojiEntry BAD[] = {
    {"bad_cry", 0x1F622},   {"bad_sob", 0x1F62D},          {"bad_dizzy", 0x1F635},
    {"bad_weary", 0x1F629}, {"bad_disappointed", 0x1F61E}, {"bad_confounded", 0x1F616},
};

// A round face in the same spirit as the font's, for builds without it.
Canvas DrawnFace(bool happy, int variant) {
    Canvas c(SIZE, SIZE);
    const glm::vec2 centre(64, 64);
    Fill(c, Circle(centre, 58), Radial({54, 44}, 80, Hex("#ffe066"), Hex("#f9a825")));
    Stroke(c, Circle(centre, 58), Hex("#e08a00"), 3);
    const float eyeY = happy ? 52.0f : 56.0f;
    for (float x : {44.0f, 84.0f}) {
        if (happy && variant % 2 == 0) {
            // Smiling closed eyes: little arches.
            Fill(c,
                 Intersect(
                     Ring({x, eyeY + 6}, 10, 5),
                     HalfPlane({x, eyeY + 4}, {0, 1}, {{x - 16, eyeY - 10}, {x + 16, eyeY + 20}})),
                 Hex("#5d3a00"));
        } else {
            Fill(c, Ellipse({x, eyeY}, {6, 9}), Hex("#5d3a00"));
        }
    }
    if (happy) {
        const Shape mouth =
            Intersect(Circle({64, 70}, 30), HalfPlane({64, 74}, {0, -1}, {{30, 70}, {98, 104}}));
        Fill(c, mouth, Hex("#7a2e00"));
        Fill(c, Intersect(mouth, Circle({64, 108}, 16)), Hex("#ff6f91"));
    } else {
        Fill(c,
             Intersect(Ring({64, 104}, 22, 6), HalfPlane({64, 100}, {0, 1}, {{36, 78}, {92, 110}})),
             Hex("#5d3a00"));
        // A tear.
        Fill(c, SmoothUnion(Circle({88, 78}, 8), Capsule({88, 64}, {88, 70}, 1), 6),
             Hex("#4fc3f7"));
    }
    return c;
}

Canvas DrawnHand() {
    Canvas c(192, 192);
    const Shape hand = Union({Capsule({96, 40}, {96, 110}, 18), RoundRect({104, 136}, {44, 36}, 22),
                              Capsule({62, 122}, {48, 100}, 14)});
    Sticker(c, hand, {.fill = Hex("#ffd29c"), .outline = Hex("#8a4b14"), .outlineWidth = 5});
    return c;
}

void Save(ArtWriter& out, const EmojiEntry& e, int variant) {
    std::optional<Canvas> picture = Fonts::Get().Emoji(e.codepoint, SIZE);
    if (!picture) {
        std::fprintf(stderr, "artgen: no colour emoji U+%X, drawing a face\n", e.codepoint);
        picture = DrawnFace(e.happy, variant);
    }
    char note[64];
    std::snprintf(note, sizeof note, "%s grade emoji U+%X", e.happy ? "good" : "poor", e.codepoint);
    out.Save(*picture, std::string("Textures/Emoji/") + e.name, note);
}

}  // namespace

void GenerateEmoji(Tasks& tasks) {
    int i = 0;
    for (EmojiEntry e : GOOD) {
        e.happy = true;
        tasks.push_back([e, i](ArtWriter& out) { Save(out, e, i); });
        ++i;
    }
    for (EmojiEntry e : BAD) {
        e.happy = false;
        tasks.push_back([e, i](ArtWriter& out) { Save(out, e, i); });
        ++i;
    }
    // The start views' hint: a pointing hand.
    tasks.push_back([](ArtWriter& out) {
        std::optional<Canvas> hand = Fonts::Get().Emoji(0x1F446, 192);
        if (!hand) hand = DrawnHand();
        out.Save(*hand, "Textures/UI/guide_hand", "start-view hint: pointing hand");
    });
}

}  // namespace artgen
