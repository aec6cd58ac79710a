// The stain game's wash corner: light garments whose cloth the stain layer
// lies over, the wash board with its zinc ribs (and the ribs showing through
// the cloth), the tiled floor, the soap bar, the start screen's hint of the
// rubbing, and two more stain shapes (a coffee ring, a grass smear).
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int GARMENT = 512;
constexpr float OUTLINE = 5.0f;

// Shading toward the edges, a mottle and a fine weave, inside `body` only.
void Weave(Canvas& c, const Shape& body, uint32_t seed, float grain) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            glm::vec4& px = c.At(x, y);
            if (px.a <= 0.0f) continue;
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float d = body(p);
            if (d > 0.0f) continue;  // the outline keeps its flat colour
            const float puff = 0.92f + 0.08f * std::clamp(-d / 40.0f, 0.0f, 1.0f);
            const float mottle = 0.97f + 0.05f * Fbm(p / 36.0f, seed, 3);
            const float weave = 1.0f + grain * std::sin(x * 2.2f) * std::sin(y * 2.2f);
            const float k = puff * mottle * weave;
            px = glm::vec4(glm::min(glm::vec3(px) * k, glm::vec3(px.a)), px.a);
        }
}

Canvas GarmentBase(const Shape& body, Color base) {
    Canvas c(GARMENT, GARMENT);
    Fill(c, Offset(body, OUTLINE), Darken(base, 0.35f));
    Fill(c, body, Linear({0, 60}, {0, 460}, Lighten(base, 0.05f), Darken(base, 0.04f)));
    return c;
}

// A white tee with a blue collar rib, cuffs and a blue chest pocket.
void Tee(ArtWriter& out) {
    const Shape torso = Offset(Polygon({{196, 78},
                                        {124, 98},
                                        {48, 172},
                                        {92, 238},
                                        {136, 212},
                                        {138, 446},
                                        {374, 446},
                                        {376, 212},
                                        {420, 238},
                                        {464, 172},
                                        {388, 98},
                                        {316, 78}}),
                               10.0f);
    const Shape body = Subtract(torso, Ellipse({256, 70}, {62, 48}));
    Canvas c = GarmentBase(body, Hex("#f1eee4"));
    const Color rib = Hex("#7fb8ea");
    Fill(c, Intersect(body, Ring({256, 70}, 58, 20)), rib);
    Fill(c, Intersect(body, Rotate(RoundRect({64, 212}, {60, 11}, 4), {64, 212}, 56)), rib);
    Fill(c, Intersect(body, Rotate(RoundRect({448, 212}, {60, 11}, 4), {448, 212}, -56)), rib);
    // A chest pocket in the rib's blue, stitched round: a print no one takes
    // for a stain.
    const Shape pocket = RoundRect({330, 200}, {34, 38}, 6);
    Fill(c, pocket, Lighten(rib, 0.55f));
    Fill(c, Intersect(pocket, RoundRect({330, 166}, {34, 5}, 1)), rib);
    Stroke(c, pocket, rib, 3);
    Dashed(c, {{150, 430}, {362, 430}}, 9, 6, 3, WithAlpha(rib, 0.8f));
    Weave(c, body, 61, 0.02f);
    out.Save(c, "Textures/Washing/tee", "white tee; alpha is the cloth (the stain game's _SubTex)");
}

// A cream kitchen apron: bib, neck strap, skirt with a striped pocket, ties.
void Apron(ArtWriter& out) {
    const Shape bib = RoundRect({256, 150}, {92, 80}, 18);
    const Shape skirt = Offset(Polygon({{150, 226}, {362, 226}, {404, 468}, {108, 468}}), 12.0f);
    const Shape strap =
        Intersect(Ring({256, 76}, 64, 14), HalfPlane({0, 96}, {0, 1}, {{0, 0}, {512, 512}}));
    const Shape ties =
        Union(Capsule({150, 236}, {52, 262}, 11), Capsule({362, 236}, {460, 262}, 11));
    const Shape body = Union({bib, skirt, strap, ties});
    Canvas c = GarmentBase(body, Hex("#fff1d2"));
    const Color red = Hex("#e85b5b");
    const Shape pocket = RoundRect({256, 360}, {78, 48}, 10);
    Fill(c, pocket, Hex("#fff8ea"));
    for (int i = 0; i < 6; ++i)
        Fill(c, Intersect(pocket, RoundRect({256, 322.0f + i * 16.0f}, {80, 4}, 1)),
             WithAlpha(red, 0.75f));
    Dashed(c, {{178, 312}, {334, 312}}, 7, 5, 2.5f, red);
    Dashed(c, {{170, 226}, {342, 226}}, 9, 6, 3, WithAlpha(red, 0.8f));
    Dashed(c, {{120, 452}, {392, 452}}, 9, 6, 3, WithAlpha(red, 0.8f));
    Weave(c, body, 71, 0.03f);
    out.Save(c, "Textures/Washing/apron",
             "cream apron; alpha is the cloth (the stain game's _SubTex)");
}

// A child's pale pink dress with puff sleeves, white dots and a sash.
void Dress(ArtWriter& out) {
    const Shape bodice = Offset(Polygon({{200, 70}, {312, 70}, {330, 230}, {182, 230}}), 14.0f);
    const Shape skirt = Offset(Polygon({{186, 222}, {326, 222}, {446, 462}, {66, 462}}), 16.0f);
    const Shape sleeves = Union(Ellipse({168, 104}, {52, 40}), Ellipse({344, 104}, {52, 40}));
    const Shape neck = Ellipse({256, 62}, {48, 34});
    const Shape body = Subtract(SmoothUnion(Union(bodice, skirt), sleeves, 14), neck);
    Canvas c = GarmentBase(body, Hex("#ffd6e3"));
    Rng rng(19);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 10; ++col) {
            const glm::vec2 p(70.0f + col * 42.0f + (row % 2) * 21.0f, 90.0f + row * 44.0f);
            if (body(p) > -8) continue;
            Fill(c, Circle(p, rng.Range(6.0f, 8.0f)), Hex("#fffafc"));
        }
    Fill(c, Intersect(body, RoundRect({256, 232}, {150, 16}, 6)), Hex("#ff8fb1"));
    Sticker(c, Union(Ellipse({236, 232}, {20, 14}), Ellipse({276, 232}, {20, 14})),
            {.fill = Hex("#ff8fb1"),
             .outline = Hex("#c2185b"),
             .outlineWidth = 3,
             .shadowOffset = 0,
             .gloss = 0.3f});
    Weave(c, body, 83, 0.025f);
    out.Save(c, "Textures/Washing/dress",
             "pink dress; alpha is the cloth (the stain game's _SubTex)");
}

// The garment lies over the board's ribs: soft ridges across it, and a weave.
void ClothRibs(ArtWriter& out) {
    constexpr int SIZE = 256;
    constexpr float RIBS = 14.0f;  // across the garment's height
    Canvas n(SIZE, SIZE);
    auto height = [&](float x, float y) {
        return 2.2f * std::sin(y / SIZE * RIBS * 2 * PI) +
               0.25f * std::sin(x * 2.2f) * std::sin(y * 2.2f);
    };
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float dx = (height(x + 1.0f, y) - height(x - 1.0f, y)) * 0.5f;
            const float dy = (height(x, y + 1.0f) - height(x, y - 1.0f)) * 0.5f;
            // Image rows run downward; tangent-space y points up the picture.
            const glm::vec3 normal = glm::normalize(glm::vec3(-dx, dy, 1.0f));
            n.Set(x, y, Color(normal * 0.5f + 0.5f, 1.0f));
        }
    out.Save(n, "Textures/Washing/cloth_ribs_normal",
             "tangent-space ridges of the board under the cloth", 3);
}

// The wash board from above: a wooden frame with a deep top board and a long
// panel of zinc ribs, and the ribs' normal map. u along the board's width.
// At 64 texels a unit it covers the 8 × 16.4 board of the stain scene, which
// is big enough that the ribs fill any portrait screen around the garment and
// the top board shows under the display on tall ones.
constexpr int BOARD_W = 512, BOARD_H = 1050;
constexpr float FRAME = 38.0f, HEADER = 180.0f;

bool InPanel(float x, float y) {
    return x > FRAME && x < BOARD_W - FRAME && y > HEADER && y < BOARD_H - FRAME;
}

void WashBoard(ArtWriter& out) {
    Canvas c(BOARD_W, BOARD_H);
    Canvas n(BOARD_W, BOARD_H, Color(0.5f, 0.5f, 1.0f, 1.0f));
    const Color light = Hex("#d9a066"), dark = Hex("#a8693a");
    const Color zincHi = Hex("#b7c3cc"), zincLo = Hex("#7a8894");
    constexpr float RIB = 23.0f;
    for (int y = 0; y < BOARD_H; ++y)
        for (int x = 0; x < BOARD_W; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (InPanel(fx, fy)) {
                // Each rib catches the light on its upper flank.
                const float phase = std::fmod(fy - HEADER, RIB) / RIB;
                const float slope = std::cos(phase * 2 * PI);
                const float shine = 0.5f + 0.5f * std::sin(phase * 2 * PI);
                Color col = Mix(zincLo, zincHi, 0.3f + 0.45f * shine);
                col = Mix(col, Hex("#c9d3da"), 0.2f * Fbm({fx / 40.0f, fy / 12.0f}, 5, 3));
                c.Set(x, y, col);
                n.Set(
                    x, y,
                    Color(glm::normalize(glm::vec3(0.0f, 0.5f * slope, 1.0f)) * 0.5f + 0.5f, 1.0f));
                continue;
            }
            const bool rail = x < FRAME || x >= BOARD_W - FRAME;
            const float grain =
                rail ? Fbm({fx / 7.0f, fy / 70.0f}, 9, 4) : Fbm({fx / 70.0f, fy / 7.0f}, 13, 4);
            Color col = Mix(light, dark, 0.2f + 0.55f * grain);
            // Bevel toward the panel and the outer edge.
            const float edge = std::min({fx, BOARD_W - fx, fy, BOARD_H - fy});
            if (edge < 6.0f) col = Darken(col, 0.25f);
            c.Set(x, y, col);
        }
    // Screws at the corners of the panel and a carved oval on the top board.
    for (glm::vec2 p :
         {glm::vec2(FRAME / 2, HEADER + 20), glm::vec2(BOARD_W - FRAME / 2, HEADER + 20),
          glm::vec2(FRAME / 2, BOARD_H - FRAME - 20),
          glm::vec2(BOARD_W - FRAME / 2, BOARD_H - FRAME - 20)}) {
        Fill(c, Circle(p, 9), Hex("#7b8791"));
        Fill(c, Capsule(p - glm::vec2(5, 0), p + glm::vec2(5, 0), 1.6f), Hex("#4b555e"));
    }
    Fill(c, Ellipse({BOARD_W / 2.0f, 96}, {110, 30}), WithAlpha(Darken(dark, 0.2f), 0.35f));
    Stroke(c, Ellipse({BOARD_W / 2.0f, 96}, {110, 30}), WithAlpha(Darken(dark, 0.4f), 0.6f), 3);
    out.Save(c, "Textures/Washing/washboard", "wash board from above: wooden frame, zinc ribs");
    out.Save(n, "Textures/Washing/washboard_normal", "tangent-space ribs of the wash board", 3);
}

// Glossy pale aqua floor tiles, 2 × 2 per picture, tiling.
void Tiles(ArtWriter& out) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int tx = x % 128, ty = y % 128;
            if (tx < 4 || ty < 4) {
                c.Set(x, y, Hex("#eef3f1"));  // grout
                continue;
            }
            const float tone = Fbm({x / 50.0f, y / 50.0f}, 3 + (x / 128) * 2 + (y / 128), 3, 0);
            Color col = Mix(Hex("#a9dcd6"), Hex("#8fcdc6"), tone);
            const float shine = std::exp(-std::pow((tx - ty - 10) / 26.0f, 2.0f));
            col = Mix(col, Hex("#ffffff"), 0.18f * shine);
            c.Set(x, y, col);
        }
    out.Save(c, "Textures/Washing/tiles", "aqua floor tiles, tiles");
}

// Pink soap with paler marbling.
void Soap(ArtWriter& out) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p(x / 256.0f, y / 256.0f);
            const float swirl = std::sin((p.x * 3.0f + Fbm(p * 4.0f, 31, 4, 4) * 3.5f) * 2 * PI);
            const float vein = std::exp(-swirl * swirl * 12.0f);
            c.Set(x, y, Mix(Hex("#ff8cba"), Hex("#ffe1ee"), 0.15f + 0.55f * vein));
        }
    out.Save(c, "Textures/Washing/soap", "pink marbled soap");
}

// The hint: a brown stain on a pale cloth patch, the soap's loops around it.
void HintScrub(ArtWriter& out) {
    constexpr int W = 640, H = 380;
    Canvas c(W, H);
    Fill(c, RoundRect({W / 2.0f, H / 2.0f}, {300, 170}, 40), WithAlpha(Hex("#ffffff"), 0.4f));
    Fill(c, Wobble(Ellipse({300, 196}, {92, 64}), 8, 0.05f, 5), WithAlpha(Hex("#7a4a24"), 0.8f));
    Fill(c, Circle({410, 130}, 10), WithAlpha(Hex("#7a4a24"), 0.8f));
    Fill(c, Circle({190, 270}, 7), WithAlpha(Hex("#7a4a24"), 0.8f));
    // Loops that rub across the stain from left to right.
    std::vector<glm::vec2> path;
    for (int i = 0; i <= 180; ++i) {
        const float t = i / 180.0f;
        const float a = t * 3.5f * 2 * PI;
        path.push_back({130.0f + t * 380.0f + 58.0f * std::cos(a), 196.0f + 88.0f * std::sin(a)});
    }
    Dashed(c, path, 24, 14, 12, Palette::OUTLINE);
    Dashed(c, path, 24, 14, 7, Palette::YELLOW);
    const glm::vec2 tip = path.back(), from = path[path.size() - 4];
    const glm::vec2 d = glm::normalize(tip - from), nrm(-d.y, d.x);
    Sticker(c, Polygon({tip + d * 34.0f, tip + nrm * 26.0f, tip - nrm * 26.0f}),
            {.fill = Palette::YELLOW,
             .outline = Palette::OUTLINE,
             .outlineWidth = 5,
             .shadowOffset = 0,
             .gloss = 0.2f});
    out.Save(c, "Textures/Washing/hint_scrub", "hint: the soap's loops over a stain");
}

// A stain brush: white, its shape and density in alpha.
void SaveStain(ArtWriter& out, const char* name, const std::function<float(glm::vec2)>& alpha) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float a = std::clamp(alpha(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            if (a > 0.0f) c.Set(x, y, Color(1, 1, 1, a));
        }
    out.Save(c, std::string("Textures/Stains/") + name, "stain brush: white, shape in alpha");
}

// A coffee cup's ring: a dark dried rim, a paler pool inside and a drip.
void CoffeeRing(ArtWriter& out) {
    const Shape pool =
        Wobble(Union(Circle({128, 122}, 84), Capsule({150, 190}, {162, 236}, 13)), 3.0f, 0.05f, 7);
    SaveStain(out, "stain_ring", [pool](glm::vec2 p) {
        const float d = pool(p);
        if (d > 1.0f) return 0.0f;
        const float edge = std::clamp(0.5f - d, 0.0f, 1.0f);
        const float rim = std::exp(-std::max(-d, 0.0f) / 5.0f);
        const float inside = 0.52f + 0.12f * Fbm(p / 18.0f, 77, 3);
        return edge * std::min(1.0f, inside + 0.45f * rim);
    });
}

// A grass smear: a few green streaks dragged one way, fading at their tails.
void GrassStreak(ArtWriter& out) {
    struct Streak {
        glm::vec2 a, b;
        float width;
    };
    const Streak streaks[] = {{{40, 112}, {214, 92}, 18},
                              {{56, 140}, {226, 126}, 14},
                              {{70, 164}, {200, 156}, 11},
                              {{48, 88}, {170, 70}, 8}};
    SaveStain(out, "stain_streak", [streaks](glm::vec2 p) {
        float a = 0.0f;
        for (const Streak& s : streaks) {
            const glm::vec2 ba = s.b - s.a;
            const float t = std::clamp(glm::dot(p - s.a, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
            const float wob = 3.0f * (Fbm(p / 14.0f, 55, 2) - 0.5f);
            const float dist = glm::length(p - (s.a + ba * t)) + wob;
            const float w = s.width * (1.1f - 0.5f * t);
            const float cover = std::clamp((w - dist) / 3.0f, 0.0f, 1.0f);
            const float fibre = 0.75f + 0.25f * ValueNoise({p.x / 30.0f, p.y / 2.5f}, 66);
            a = std::max(a, cover * fibre * (1.0f - 0.35f * t));
        }
        return a;
    });
}

}  // namespace

void GenerateWashing(Tasks& tasks) {
    tasks.push_back(Tee);
    tasks.push_back(Apron);
    tasks.push_back(Dress);
    tasks.push_back(ClothRibs);
    tasks.push_back(WashBoard);
    tasks.push_back(Tiles);
    tasks.push_back(Soap);
    tasks.push_back(HintScrub);
    tasks.push_back(CoffeeRing);
    tasks.push_back(GrassStreak);
}

}  // namespace artgen
