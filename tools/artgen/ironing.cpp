// The ironing game's room: the board's cover, the floor under it, the iron's
// shell, wisps of steam, and the start screen's hint of the ironing path.
#include <cmath>

#include "generators.h"
#include "noise.h"
#include "shapes.h"
#include "style.h"

namespace artgen {

namespace {

constexpr float PI = 3.14159265358979f;

// Cotton cover: soft blue gingham with tiny white dots, tiles seamlessly.
void BoardCover(ArtWriter& out) {
    constexpr int SIZE = 512;
    Canvas c(SIZE, SIZE, Hex("#cfe2f8"));
    const Color stripe = WithAlpha(Hex("#5f95dc"), 0.5f);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const bool bx = (x / 32) % 2 == 0, by = (y / 32) % 2 == 0;
            const float k = (bx ? 1.0f : 0.0f) + (by ? 1.0f : 0.0f);
            if (k > 0) c.Blend(x, y, stripe, 0.55f * k);
            const float weave = 0.5f + 0.5f * std::sin(x * 2.1f) * std::sin(y * 2.1f);
            c.Blend(x, y, Color(1, 1, 1, 1), 0.05f * weave);
        }
    for (int y = 16; y < SIZE; y += 64)
        for (int x = 16; x < SIZE; x += 64)
            Fill(c, Circle({x + 0.5f, y + 0.5f}, 4.0f), Hex("#ffffff"));
    out.Save(c, "Textures/Ironing/board_cover", "ironing board cover, gingham, tiles");
}

// Warm wooden floorboards, tiling.
void Floor(ArtWriter& out) {
    constexpr int SIZE = 512;
    Canvas c(SIZE, SIZE);
    const Color light = Hex("#d9a86c"), dark = Hex("#b97f45");
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int plank = x / 128;
            const float tone = 0.5f + 0.5f * std::sin(plank * 2.7f + 1.3f);
            const float grain =
                Fbm(glm::vec2(x / 9.0f, y / 90.0f) + glm::vec2(plank * 13.0f, 0), 5 + plank, 4);
            Color col = Mix(light, dark, 0.25f + 0.35f * tone + 0.4f * grain);
            if (x % 128 < 3) col = Darken(dark, 0.35f);  // the gap between planks
            c.Set(x, y, col);
        }
    out.Save(c, "Textures/Ironing/floor", "wooden floorboards, tiles");
}

// The iron's plastic shell: mint with a glossy band.
void IronShell(ArtWriter& out) {
    constexpr int SIZE = 256;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float t = y / static_cast<float>(SIZE);
            Color col = Mix(Hex("#5fe0c4"), Hex("#2aa98f"), t);
            const float band = std::exp(-std::pow((x - SIZE * 0.35f) / 18.0f, 2.0f));
            col = Mix(col, Hex("#ffffff"), 0.45f * band);
            c.Set(x, y, col);
        }
    out.Save(c, "Textures/Ironing/iron_shell", "iron shell, mint with a highlight");
}

// A soft, lumpy wisp of steam, white.
void Steam(ArtWriter& out) {
    constexpr int SIZE = 128;
    Canvas c(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p((x + 0.5f) / SIZE * 2 - 1, (y + 0.5f) / SIZE * 2 - 1);
            const float r = glm::length(p);
            const float lumps = 0.75f + 0.35f * Fbm(p * 2.5f + glm::vec2(3.1f, 1.7f), 91, 4);
            const float a = std::clamp((lumps - r) / 0.45f, 0.0f, 1.0f);
            if (a > 0) c.Set(x, y, Color(1, 1, 1, a * a * 0.9f));
        }
    out.Save(c, "Textures/Ironing/steam", "steam wisp, white");
}

// The hint: a dashed zig-zag path over a faint garment outline, arrow at the end.
void HintPath(ArtWriter& out) {
    constexpr int W = 640, H = 380;
    Canvas c(W, H);
    Fill(c, RoundRect({W / 2.0f, H / 2.0f}, {300, 170}, 40), WithAlpha(Hex("#ffffff"), 0.35f));
    std::vector<glm::vec2> path;
    for (int row = 0; row < 4; ++row) {
        const float y = 70.0f + row * 80.0f;
        const bool right = row % 2 == 0;
        path.push_back({right ? 80.0f : 560.0f, y});
        path.push_back({right ? 560.0f : 80.0f, y});
    }
    Dashed(c, path, 26, 16, 12, Palette::OUTLINE);
    Dashed(c, path, 26, 16, 7, Palette::YELLOW);
    const glm::vec2 tip = path.back();
    const float a = PI;  // the last pass runs to the left
    const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
    Sticker(c, Polygon({tip + d * 34.0f, tip + n * 26.0f, tip - n * 26.0f}),
            {.fill = Palette::YELLOW,
             .outline = Palette::OUTLINE,
             .outlineWidth = 5,
             .shadowOffset = 0,
             .gloss = 0.2f});
    out.Save(c, "Textures/Ironing/hint_path", "hint: the iron's passes over the garment");
}

}  // namespace

void GenerateIroning(Tasks& tasks) {
    tasks.push_back(BoardCover);
    tasks.push_back(Floor);
    tasks.push_back(IronShell);
    tasks.push_back(Steam);
    tasks.push_back(HintPath);
}

}  // namespace artgen
